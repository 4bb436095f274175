#include "game/data/Formation.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(Formation, RolesFlanksAndFamilies)
{
    EXPECT_EQ(Formation_GetSlotRole(0, 9), 9);
    EXPECT_EQ(Formation_GetSlotRole(13, 0), 16);
    EXPECT_EQ(Formation_GetSlotRole(0, 11), 16);
    EXPECT_EQ(Formation_GetSlotRole(12, 5), 0);
    struct Case {
        int formation, slot, flank;
    } flanks[] = {{0, 1, 2}, {0, 4, 0}, {0, 2, 1}, {0, 5, 2}, {0, 8, 0}, {1, 7, 2}, {1, 10, 0}, {13, 1, 1}, {0, -1, 1}};
    for (const Case &c : flanks) EXPECT_EQ(Formation_GetSlotFlank(c.formation, c.slot), c.flank) << c.formation << " " << c.slot;
    EXPECT_EQ(Formation_RoleMatches(4, 11), 1);
    EXPECT_EQ(Formation_RoleMatches(4, 15), 1);
    EXPECT_EQ(Formation_RoleMatches(6, 15), 0);
    EXPECT_EQ(Formation_RoleMatches(2, 12), 1);
    EXPECT_EQ(Formation_RoleMatches(7, 7), 1);
    EXPECT_EQ(Formation_RoleMatches(7, 16), 0);
    EXPECT_EQ(Formation_CountRoles(0, 14), 4);  // 4-4-2: four midfielders
    EXPECT_EQ(Formation_CountRoles(7, 12), 4);  // 6-3-1: three centre backs and a sweeper
    EXPECT_EQ(Formation_CountRoles(13, 0), 0);
}

TEST(Formation, NamesAndCustomText)
{
    EXPECT_STREQ(Formation_GetName(0), "4-4-2");
    EXPECT_STREQ(Formation_GetName(10), "SWP");
    EXPECT_EQ(Formation_GetName(13), nullptr);
    EXPECT_STREQ(Formation_GetName(12), "STR_CUSTOMFORMATION");
    Formation_SetTextLookup([](const char *key) -> const char * { return std::strcmp(key, "STR_CUSTOMFORMATION") ? nullptr : "OWN"; });
    EXPECT_STREQ(Formation_GetName(12), "OWN");
    Formation_SetTextLookup(nullptr);
}

TEST(Formation, DiagramLayout)
{
    FormationDiagramPoint p[11];
    Formation_GetDiagramLayout(0, p);
    const float back[4] = {0.2f, 0.4f, 0.6f, 0.8f};
    for (int i = 0; i < 4; i++) {
        EXPECT_FLOAT_EQ(p[1 + i].across, back[i]) << i;
        EXPECT_FLOAT_EQ(p[1 + i].depth, 0.3f);
    }
    EXPECT_FLOAT_EQ(p[9].across, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(p[10].across, 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(p[10].depth, 0.7f);
    EXPECT_FLOAT_EQ(p[0].depth, 0.05f);
    EXPECT_FLOAT_EQ(p[0].across, 0.5f);
}

TEST(Formation, PositionTableSizeAndEntries)
{
    Formation_FreePositions();
    EXPECT_EQ(Formation_GetPositionEntry(0, 0), nullptr);
    std::vector<uint8_t> image(FORMATION_POSITION_BYTES);
    image[(171 * 11 + 10) * 12] = 0x5A;
    EXPECT_EQ(Formation_SetPositionImage(image.data(), FORMATION_POSITION_BYTES - 1), 2);
    EXPECT_EQ(Formation_GetPositionEntry(0, 0), nullptr);
    EXPECT_EQ(Formation_SetPositionImage(image.data(), FORMATION_POSITION_BYTES), 0);
    ASSERT_NE(Formation_GetPositionEntry(171, 10), nullptr);
    EXPECT_EQ(Formation_GetPositionEntry(171, 10)[0], 0x5A);
    EXPECT_EQ(Formation_GetPositionEntry(172, 0), nullptr);
    EXPECT_EQ(Formation_GetPositionEntry(0, 11), nullptr);
    Formation_FreePositions();
    EXPECT_EQ(Formation_GetPositionEntry(0, 0), nullptr);
}

} // namespace
