// Depth-of-field settings: defaults, clamps of stored and cutscene values,
// and the debug lines' steps within their bounds.
#include "game/world/screen/DepthOfField.h"

#include "game/common/DebugMenu.h"
#include "game/presentation/cutscene/Cutscene.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestCutscene.h"

#include <gtest/gtest.h>

#include <string>

namespace {

DepthOfFieldParams Params()
{
    DepthOfFieldParams p{};
    DepthOfField_GetParams(&p.nearMaximum, &p.nearMinimum, &p.farMinimum, &p.farMaximum, &p.nearAlpha, &p.farAlpha,
                           &p.blurLevel);
    return p;
}

class DepthOfFieldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestEngine_Start(); // the cutscene archive's directory and buffers
        DebugMenu_Reset();
        DepthOfField_Init();
    }
    void TearDown() override
    {
        Cutscene_Stop();
        Cutscene_LoadArchive(0);
        DepthOfField_DeInit();
        DebugMenu_Reset();
        TestEngine_Stop();
    }
    // Runs the line's left (0) or right (1) action n times.
    static void Press(int line, int action, int n)
    {
        for (int i = 0; i < n; i++) ASSERT_EQ(DebugMenu_RunAction(DepthOfField_GetDebugItem(line), action), 1);
    }
    static std::string Text(int line) { return DebugMenu_GetItemText(DepthOfField_GetDebugItem(line)); }
};

TEST_F(DepthOfFieldTest, StartsDisabledWithItsDefaults)
{
    EXPECT_EQ(DepthOfField_IsInitialised(), 1);
    EXPECT_EQ(DepthOfField_IsEnabled(), 0);
    DepthOfFieldParams p = Params();
    EXPECT_EQ(p.nearMaximum, 0.5f);
    EXPECT_EQ(p.nearMinimum, 1.5f);
    EXPECT_EQ(p.farMinimum, 10.0f);
    EXPECT_EQ(p.farMaximum, 20.0f);
    EXPECT_EQ(p.nearAlpha, 1.0f);
    EXPECT_EQ(p.farAlpha, 1.0f);
    EXPECT_EQ(p.blurLevel, 0);
    EXPECT_EQ(DepthOfField_GetScreenTexture(), nullptr);
    DepthOfField_DeInit();
    EXPECT_EQ(DepthOfField_IsInitialised(), 0);
}

TEST_F(DepthOfFieldTest, BlurLevelIsKeptWithinZeroToFour)
{
    const int levels[][2] = {{9, 4}, {4, 4}, {2, 2}, {0, 0}, {-1, 0}, {-2000000000, 0}};
    for (const auto &l : levels) {
        DepthOfField_SetParams(1, 2, 3, 4, 0.5f, 0.25f, l[0]);
        EXPECT_EQ(Params().blurLevel, l[1]) << l[0];
    }
    EXPECT_EQ(Params().farAlpha, 0.25f);
}

TEST_F(DepthOfFieldTest, CutsceneEventsSwitchTheEffectAndStoreTheirSettings)
{
    DepthOfFieldParams event = {1, 2, 3, 4, 0.5f, 0.5f, -3}; // cutscene data with a negative level
    DepthOfField_CutsceneEvent(2, &event);
    EXPECT_EQ(DepthOfField_IsEnabled(), 1);
    EXPECT_EQ(Params().nearMinimum, 2.0f);
    EXPECT_EQ(Params().blurLevel, 0);
    // Not playing a cutscene: not active.
    EXPECT_EQ(DepthOfField_IsActiveInCutscene(), 0);
    ASSERT_TRUE(TestCutscene_Play(1));
    EXPECT_EQ(DepthOfField_IsActiveInCutscene(), 1);
    // Mode 0 switches it off and keeps the settings.
    DepthOfFieldParams other = {9, 9, 9, 9, 0, 0, 1};
    DepthOfField_CutsceneEvent(0, &other);
    EXPECT_EQ(DepthOfField_IsEnabled(), 0);
    EXPECT_EQ(DepthOfField_IsActiveInCutscene(), 0);
    EXPECT_EQ(Params().nearMinimum, 2.0f);
    // A negative mode stores but leaves it off.
    DepthOfField_CutsceneEvent(-1, &other);
    EXPECT_EQ(DepthOfField_IsEnabled(), 0);
    EXPECT_EQ(Params().nearMinimum, 9.0f);
    EXPECT_EQ(DepthOfField_SetEnabled(1), 1);
    EXPECT_EQ(DepthOfField_IsActiveInCutscene(), 1);
}

TEST_F(DepthOfFieldTest, DebugLinesStepTheirValuesWithinTheirBounds)
{
    DepthOfField_AddDebugItems();
    for (int i = 0; i < 8; i++) ASSERT_GE(DepthOfField_GetDebugItem(i), 0) << i;
    EXPECT_EQ(DebugMenu_CountInUse(1), 8);
    EXPECT_EQ(Text(0), "Depth of Field - Disabled");
    EXPECT_EQ(Text(1), "Depth of field - Near Maximum 0.500000 metres");
    EXPECT_EQ(Text(7), "Depth of field - Blur level 0");

    Press(0, 1, 1);
    EXPECT_EQ(DepthOfField_IsEnabled(), 1);
    EXPECT_EQ(Text(0), "Depth of Field - Enabled");
    Press(0, 0, 1);
    EXPECT_EQ(DepthOfField_IsEnabled(), 0);

    // Near maximum rises to near minimum and stops there; down to 0.
    Press(1, 1, 2);
    EXPECT_EQ(Text(1), "Depth of field - Near Maximum 1.000000 metres");
    Press(1, 1, 10);
    EXPECT_EQ(Params().nearMaximum, 1.5f);
    Press(1, 0, 20);
    EXPECT_EQ(Params().nearMaximum, 0.0f);
    // Near minimum stays between near maximum and far minimum.
    Press(2, 0, 20);
    EXPECT_EQ(Params().nearMinimum, 0.0f);
    Press(2, 1, 100);
    EXPECT_EQ(Params().nearMinimum, 10.0f);
    // Far minimum between near minimum and far maximum.
    Press(3, 1, 100);
    EXPECT_EQ(Params().farMinimum, 20.0f);
    Press(3, 0, 100);
    EXPECT_EQ(Params().farMinimum, 10.0f);
    // Far maximum has no upper bound; its lower one is far minimum.
    Press(4, 1, 100);
    EXPECT_EQ(Params().farMaximum, 70.0f);
    Press(4, 0, 200);
    EXPECT_EQ(Params().farMaximum, 10.0f);
    // Alphas in steps of 1/255 within 0..1.
    Press(5, 1, 3);
    EXPECT_EQ(Params().nearAlpha, 1.0f);
    Press(5, 0, 1);
    EXPECT_NEAR(Params().nearAlpha, 254.0f / 255.0f, 1e-6);
    Press(6, 0, 300);
    EXPECT_EQ(Params().farAlpha, 0.0f);
    EXPECT_EQ(Text(6), "Depth of field - Far Alpha 0.000000");
    // Blur level 0..4.
    Press(7, 1, 9);
    EXPECT_EQ(Params().blurLevel, 4);
    EXPECT_EQ(Text(7), "Depth of field - Blur level 4");
    Press(7, 0, 9);
    EXPECT_EQ(Params().blurLevel, 0);
}

} // namespace
