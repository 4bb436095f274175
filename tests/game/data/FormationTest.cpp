/*
 * Checks the formation data from static lookups up to positions that depend on the match. The
 * first group covers roles, flanks, names, the diagram and the replaceable position table, which
 * need no match. The second group sets attack directions, possession, ball position and restart
 * state, then asks for a slot's target or depth offset. Those settings are shared by the whole
 * program, so the tests reset them at the start and put possession and the restart or tweak values
 * back at the end.
 */
#include "game/data/Formation.h"

#include "Core/math/MathFunctions.h"
#include "game/common/Tweak.h"
#include "game/data/TeamSheet.h"
#include "game/match/Ball.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "game/shell/FloorHooks.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(Formation, RolesFlanksAndFamilies)
{
    EXPECT_EQ(Formation_GetSlotRole(0, 9), 9);
    // Role 16 is the answer for a formation or a slot outside the tables: formation 13 here, slot
    // 11 on the next line.
    EXPECT_EQ(Formation_GetSlotRole(13, 0), 16);
    EXPECT_EQ(Formation_GetSlotRole(0, 11), 16);
    EXPECT_EQ(Formation_GetSlotRole(12, 5), 0);
    struct Case {
        int formation, slot, flank;
    } flanks[] = {{0, 1, 2}, {0, 4, 0}, {0, 2, 1}, {0, 5, 2}, {0, 8, 0}, {1, 7, 2}, {1, 10, 0}, {13, 1, 1}, {0, -1, 1}};
    // Flank 1 is a real value, as for slot 2 of formation 0, and also the fallback for formation
    // 13 and slot -1.
    for (const Case &c : flanks) EXPECT_EQ(Formation_GetSlotFlank(c.formation, c.slot), c.flank) << c.formation << " " << c.slot;
    // The second argument may be a single role or a code for a group of roles: role 4 belongs to
    // both 11 and 15, while 7 matches itself.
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
    // With no text lookup installed, the custom formation's name comes back as its text key.
    EXPECT_STREQ(Formation_GetName(12), "STR_CUSTOMFORMATION");
    Formation_SetTextLookup([](const char *key) -> const char * { return std::strcmp(key, "STR_CUSTOMFORMATION") ? nullptr : "OWN"; });
    EXPECT_STREQ(Formation_GetName(12), "OWN");
    // The lookup is global, so it is removed before another test asks for names.
    Formation_SetTextLookup(nullptr);
}

TEST(Formation, DiagramLayout)
{
    FormationDiagramPoint p[11];
    Formation_GetDiagramLayout(0, p);
    // A line of n players is spread at i / (n + 1) across the pitch: four backs stand at 1/5 to
    // 4/5, two strikers at 1/3 and 2/3.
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
    // Starting from a freed table keeps the null check independent of what ran before.
    Formation_FreePositions();
    EXPECT_EQ(Formation_GetPositionEntry(0, 0), nullptr);
    std::vector<uint8_t> image(FORMATION_POSITION_BYTES);
    // Entries are 12 bytes, 11 to a row. Row 171, slot 10 is the last one and starts at byte (171
    // * 11 + 10) * 12 = 22692.
    image[(171 * 11 + 10) * 12] = 0x5A;
    // An image one byte short is refused with 2, and the table stays empty.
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

namespace {

// The side in possession with the ball past x = 10 m in its attack
// direction pushes its strikers 4 m and its midfielders 3 m on; no push at
// 9 m, for the other side, or during a kick-off.
TEST(FormationTargets, SlotTargetsByPhaseAndKickOff)
{
    TeamSheet_ResetDefaults(); // formation 0, "4-4-2"
    Possession_Init();
    SetPieceState_Reset();
    // Opposite signs make side 0 attack towards -x and side 1 towards +x.
    MatchEntities_SetAttackSign(0, -1);
    MatchEntities_SetAttackSign(1, 1);
    Footballer *holder = MatchEntities_GetMan(0, 9);
    Possession_GiveBallTo(holder);
    ASSERT_EQ(Possession_HasTeamPossession(), 1);
    ASSERT_EQ(Possession_GetTeam(), 0);
    auto place = [](float x) {
        Vector4 at = {x, 0.0f, 0.0f, 1.0f};
        Ball_Place(MatchEntities_GetBall(), &at);
    };
    Vector4 out;
    place(-10.0f); // 10 m past halfway for a side attacking towards -x
    struct Case {
        int slot;
        // Pushes are in metres divided by 52.46, so 4 m is about 0.076. They come out positive
        // although side 0 attacks towards -x, so x here counts along the attack direction.
        float x;
    } cases[] = {{9, 4.0f / 52.46f}, {10, 4.0f / 52.46f}, {6, 3.0f / 52.46f}, {5, 3.0f / 52.46f}, {1, 0.0f}, {0, 0.0f}};
    for (const Case &c : cases) {
        EXPECT_EQ(Formation_GetSlotTarget(&out, 0, c.slot), 1) << c.slot;
        EXPECT_FLOAT_EQ(out.x, c.x) << c.slot;
        EXPECT_FLOAT_EQ(out.z, 0.0f);
    }
    // The side without the ball, and the holder's side at 9 m: no push.
    EXPECT_EQ(Formation_GetSlotTarget(&out, 1, 9), 1);
    EXPECT_FLOAT_EQ(out.x, 0.0f);
    place(-9.0f);
    EXPECT_EQ(Formation_GetSlotTarget(&out, 0, 9), 1);
    EXPECT_FLOAT_EQ(out.x, 0.0f);
    // A kick-off in progress: nothing written, 0.
    place(-10.0f);
    SetPieceState_SetInProgress(1);
    for (int type : {1, 10, 11}) {
        SetPieceState_SetRestartType(type);
        // The 5 is a marker: reading 0 afterwards shows that x was cleared although the call
        // returned 0.
        out.x = 5.0f;
        EXPECT_EQ(Formation_GetSlotTarget(&out, 0, 9), 0) << type;
        EXPECT_FLOAT_EQ(out.x, 0.0f);
    }
    SetPieceState_SetRestartType(2); // a goal kick does not stop the push
    EXPECT_EQ(Formation_GetSlotTarget(&out, 0, 9), 1);
    EXPECT_FLOAT_EQ(out.x, 4.0f / 52.46f);
    SetPieceState_Reset();
    // No such footballer.
    EXPECT_EQ(Formation_GetSlotTarget(&out, 0, 11), 0);
    Possession_Init();
}

TEST(FormationTargets, DepthFromTheGroupsTweakVariables)
{
    FloorHooks_Install(); // the groups come from the team shape
    TeamSheet_ResetDefaults();
    Possession_Init();
    MatchEntities_SetFormation(0, 0, 0);
    g_tweak.attOnBall = 0.5f;
    g_tweak.attOffBall = 0.25f;
    g_tweak.fbOffBall = 0.0f;
    Vector4 out;
    // Without the ball: minus the "OFF BALL" value; strikers are group 10.
    EXPECT_EQ(Formation_GetSlotDepth(&out, 0, 9), 1);
    // The factor 0.019062143 is 1 / 52.46, so a tweak value of 0.25 gives about -0.0048 without
    // the ball.
    EXPECT_FLOAT_EQ(out.x, -0.25f * 0.019062143f);
    // The full backs' value was set to 0 above, and a depth of zero is reported as 0, the same
    // answer as for the goalkeeper.
    EXPECT_EQ(Formation_GetSlotDepth(&out, 0, 1), 0); // full back: 0
    EXPECT_EQ(Formation_GetSlotDepth(&out, 0, 0), 0); // the goalkeeper has none
    Possession_GiveBallTo(MatchEntities_GetMan(0, 9));
    EXPECT_EQ(Formation_GetSlotDepth(&out, 0, 9), 1);
    EXPECT_FLOAT_EQ(out.x, 0.5f * 0.019062143f);
    // The tweak values are global and would otherwise carry over into later tests.
    Tweak_ResetValues();
    Possession_Init();
    EXPECT_EQ(Formation_IsPhase(0, 10.0f, 1.0f), 1);
    EXPECT_EQ(Formation_IsPhase(0, -10.0f, 1.0f), 0);
    EXPECT_EQ(Formation_IsPhase(1, 0.0f, 1.0f), 1);
    EXPECT_EQ(Formation_IsPhase(2, 30.0f, -1.0f), 1);
    EXPECT_EQ(Formation_IsPhase(3, 30.0f, -1.0f), 0);
}

} // namespace
