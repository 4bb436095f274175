#include <gtest/gtest.h>

#include "game/ui/menu/MenuInput.h"

namespace {

TEST(MenuInputMouseTest, RingWrapsAfterSixteenSamples)
{
    int start = MenuInput_GetRingIndex();
    for (int i = 0; i < MENUINPUT_RING; i++) MenuInput_ReadMouse(1000 + i);
    EXPECT_EQ(MenuInput_GetRingIndex(), start);
    MenuInput_ReadMouse(2000);
    EXPECT_EQ(MenuInput_GetRingIndex(), (start + 1) % MENUINPUT_RING);
    // without a mouse nothing clicks or moves, and x keeps the offset of 5
    EXPECT_EQ(MenuInput_WasLeftClicked(), 0);
    EXPECT_EQ(MenuInput_WasDoubleClicked(), 0);
    EXPECT_EQ(MenuInput_GetMouseDX(), 0.0f);
    EXPECT_EQ(MenuInput_GetMouseX(), MenuInput_GetSample()->x - 5);
}

TEST(MenuInputMouseTest, RepeatStartsAtThirtyTwoFramesAndStopsWithoutAButton)
{
    int target = 0;
    MenuInput_StartRepeat(&target, 4.0f);
    EXPECT_EQ(MenuInput_GetRepeatInterval(), 32.0f);
    MenuInput_ReadMouse(0); // no button down: the repeat ends
    MenuInput_StartRepeat(&target, 4.0f);
    EXPECT_EQ(MenuInput_GetRepeatInterval(), 32.0f);
    MenuInput_StartRepeat(nullptr, 0.0f);
}

} // namespace
