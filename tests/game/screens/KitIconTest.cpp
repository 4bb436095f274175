// The shirt icons' frames for kit values, and the shoot-out board's frames
// from the values it is handed, which must show the same shirt.
#include "game/characters/Kit.h"
#include "game/screens/KitIcon.h"
#include "game/screens/Penalty.h"

#include <gtest/gtest.h>

namespace {

KitStrip Strip(int design)
{
    KitStrip kit{};
    kit.shirtDesign = design;
    return kit;
}

TEST(KitIconTest, FramesStartAtOneAndSkipTheMissingValue)
{
    const int cases[][2] = {{-3, 0}, {0, 0}, {1, 0}, {2, 1}, {21, 20}, {22, 20}, {23, 21}, {30, 28}};
    for (const auto &c : cases) {
        const KitStrip kit = Strip(c[0]);
        EXPECT_EQ(KitIcon_Frame(&kit), c[1]) << c[0];
    }
    EXPECT_EQ(KitIcon_Frame(nullptr), 0);
    EXPECT_EQ(KitIcon_BoardValue(nullptr), 0);
}

TEST(KitIconTest, TheShootOutBoardShowsTheIconsShirt)
{
    for (int design = 0; design <= 40; design++) {
        const KitStrip home = Strip(design), away = Strip(40 - design);
        Penalty_SetKitFrames(KitIcon_BoardValue(&home), KitIcon_BoardValue(&away));
        EXPECT_EQ(Penalty_GetKitFrame(0), KitIcon_Frame(&home)) << design;
        EXPECT_EQ(Penalty_GetKitFrame(1), KitIcon_Frame(&away)) << 40 - design;
    }
}

} // namespace
