/*
 * Drives the debug menu screen against the live layout, text and panel modules instead of mocks.
 * The tests fill the menu's item banks, either through the screen's own development lines or by
 * hand, open a bank, and then read the result back from item texts, panel layers and layout rows.
 * Button presses are simulated by running an item's action directly or by calling the handler held
 * on a row. The modules keep their state globally, so the fixture resets the menu before and after
 * each test.
 */
#include "game/devtools/DebugMenuScreen.h"

#include <gtest/gtest.h>

#include <string>

#include "game/presentation/replay/Replay.h"
#include "game/ui/layout/Layout.h"
#include "game/ui/layout/PanelTween.h"
#include "game/ui/layout/Text.h"
#include "game/world/environment/Pitch2.h"
#include "tests/support/TestEngine.h"

namespace {

class DebugMenuScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestEngine_Start();
        DebugMenu_Reset();
        Layout_Init();
        Layout_CreatePage();
        Text_Init();
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: text goes first and the engine last.
        Text_DeInit();
        DebugMenu_Reset();
        TestEngine_Stop();
    }

    // The action handler the layout holds for the active port.
    static LayoutHandler Handler(int32_t key, int action)
    {
        // Null means either that no such item exists or that nothing is bound to the action, so a
        // test that calls the result at once needs both in place.
        LayoutItem *item = Layout_GetItem(key);
        return item ? item->handlers[Layout_GetActivePort()][action] : nullptr;
    }

    // The five rows of bank 0's screen as layout items.
    static void AddBank0Rows()
    {
        // Keys run from 40274 to 40278; the middle one, 40276, is the cursor row.
        for (int r = 0; r < 5; ++r) Layout_AddItemFromRecord(40274 + r, 0, 0, 1, 0, 0, 0, 0, nullptr);
    }
};

TEST_F(DebugMenuScreenTest, DevelopmentLinesAndTheToolLine)
{
    DebugMenuScreen_Start();
    EXPECT_TRUE(DebugMenuScreen_IsActive());
    EXPECT_STREQ(DebugMenu_GetItemText(0), "< Match >");
    EXPECT_STREQ(DebugMenu_GetItemText(1), "< Change SKU to  >");
    EXPECT_STREQ(DebugMenu_GetItemText(2), "Player Editor Tool");
    // Item indexes run across banks: bank 1 begins at 64, so its 16 lines end at 79, the "Toggle
    // OSD" line.
    EXPECT_STREQ(DebugMenu_GetItemText(64), "Toggle FlyView");
    // The depth-of-field lines come between the pitch line and "Toggle OSD".
    EXPECT_STREQ(DebugMenu_GetItemText(71), "Depth of Field - Disabled");
    EXPECT_STREQ(DebugMenu_GetItemText(78), "Depth of field - Blur level 0");
    EXPECT_STREQ(DebugMenu_GetItemText(79), "Toggle OSD");
    EXPECT_EQ(DebugMenu_CountInUse(0), 3);
    EXPECT_EQ(DebugMenu_CountInUse(1), 16);

    DebugMenu_RunAction(0, 1);
    EXPECT_STREQ(DebugMenu_GetItemText(0), "< AI Test Bed >");
    // Action 1 steps forward and action 0 back. The second step back goes past "< Match >" to
    // choice 6, so the line wraps instead of stopping.
    DebugMenu_RunAction(0, 0);
    EXPECT_STREQ(DebugMenu_GetItemText(0), "< Match >");
    DebugMenu_RunAction(0, 0);
    EXPECT_STREQ(DebugMenu_GetItemText(0), "< View Tool >");
    EXPECT_EQ(DebugMenuScreen_GetToolChoice(), 6);

    DebugMenu_RunAction(66, 6);
    EXPECT_STREQ(DebugMenu_GetItemText(66), "Development Buttons : On");
    DebugMenu_RunAction(66, 6);
    EXPECT_STREQ(DebugMenu_GetItemText(66), "Development Buttons : Off");

    // Both switches live outside the menu, so the test compares against their values on entry and
    // toggles them back afterwards.
    const int interpolation = ReplayCursor_IsInterpolationOn(), wear = Pitch2_IsWearOn();
    DebugMenu_RunAction(69, 6);
    DebugMenu_RunAction(70, 6);
    EXPECT_NE(ReplayCursor_IsInterpolationOn(), interpolation);
    EXPECT_NE(Pitch2_IsWearOn(), wear);
    ReplayCursor_ToggleInterpolation();
    Pitch2_ToggleWear();

    // Building again starts from empty banks.
    DebugMenu_AddItem(0, "extra");
    DebugMenuScreen_BuildDevItems();
    EXPECT_EQ(DebugMenu_CountInUse(0), 3);
    EXPECT_STREQ(DebugMenu_GetItemText(0), "< Match >");
}

TEST_F(DebugMenuScreenTest, EnteringShowsTheBanksPanels)
{
    PanelTween_ResetAll();
    // Layer 7 has to start inactive, or its fade-in could not be told from a layer already shown.
    PanelTween_SetLayerActive(7, 0);
    AddBank0Rows();
    DebugMenuScreen_OpenBank0();
    // Layer 7 fades in, layer 11 fades out; layer 0 was shown already.
    EXPECT_EQ(PanelTween_IsLayerActive(0), 1);
    EXPECT_EQ(PanelTween_IsLayerActive(7), 1);
    EXPECT_EQ(PanelTween_IsLayerActive(11), 0);
    EXPECT_EQ(PanelTween_IsRunning(7), 1);
    EXPECT_EQ(PanelTween_IsRunning(11), 1);
    EXPECT_EQ(PanelTween_IsRunning(0), 0);
    DebugMenuScreen_Close();

    // Bank 1's rows take the full override alpha.
    DebugMenuScreen_OpenBank1();
    for (int32_t key : {11447, 11455, 11474, 11475}) {
        const LayoutTextItem *t = Text_GetItemRecord(key, 0);
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->flags & TEXT_FLAG_OVERRIDE) << key;
        EXPECT_EQ(Text_GetItemAlpha(key, 0), 255) << key;
    }
}

TEST_F(DebugMenuScreenTest, ScreenPagesThroughTheBankAndRoutesTheSelectedBindings)
{
    // Static, so that the captureless lambdas can reach the counters; zeroed by hand because a
    // static is initialised only once per process, even if the test repeats.
    static int ran[3];
    ran[0] = ran[1] = ran[2] = 0;
    DebugMenu_BindButton(DebugMenu_AddItem(0, "first"), 6, [] { ++ran[0]; });
    DebugMenu_BindButton(DebugMenu_AddItem(0, "second"), 6, [] { ++ran[1]; });
    DebugMenu_BindButton(DebugMenu_AddItem(0, "third"), 6, [] { ++ran[2]; });
    AddBank0Rows();

    DebugMenuScreen_OpenBank0();
    ASSERT_TRUE(DebugMenuScreen_IsOpen());
    EXPECT_STREQ(Text_GetItemString(10985, 0), "DEBUG MENU");
    EXPECT_EQ(Layout_GetPortFocus(Layout_GetActivePort()), 40276);
    EXPECT_TRUE(Layout_GetItem(40276)->flags & 2u);
    EXPECT_FALSE(Layout_GetItem(40275)->flags & 2u);

    DebugMenuScreen_Refresh();
    // Row 2 shows the selected item and its neighbours follow in order: with item 0 selected, row
    // 1 would be item -1 and stays blank, while row 3 shows item 1.
    EXPECT_EQ(std::string(DebugMenuScreen_GetRowText(1)), "");
    EXPECT_EQ(std::string(DebugMenuScreen_GetRowText(2)), "first");
    EXPECT_EQ(std::string(DebugMenuScreen_GetRowText(3)), "second");
    // Row texts cross-fade in, upper-cased.
    EXPECT_STREQ(Text_GetItemString(10979, 0), "FIRST");
    EXPECT_EQ(Text_IsItemChanging(10979, 0), -1);

    // The cursor row carries the selected line's bindings.
    Handler(40276, 6)();
    EXPECT_EQ(ran[0], 1);

    Handler(40276, 14)(); // page down from the first: the last of three
    EXPECT_EQ(DebugMenuScreen_GetSelected(), 2);
    DebugMenuScreen_Refresh();
    // The counter is one-based: selected index 2 reads as item 3.
    EXPECT_STREQ(DebugMenuScreen_GetCounterText(), "Debug item 3 of 3");
    EXPECT_EQ(std::string(DebugMenuScreen_GetRowText(2)), "third");
    // The handler is fetched again after the move, as the same row and action must now run the
    // third item's binding.
    Handler(40276, 6)();
    EXPECT_EQ(ran[2], 1);
    EXPECT_EQ(ran[1], 0);

    Handler(40276, 3)(); // next at the end stays
    EXPECT_EQ(DebugMenuScreen_GetSelected(), 2);
    Handler(40276, 11)(); // page up stops at 0
    EXPECT_EQ(DebugMenuScreen_GetSelected(), 0);

    Handler(40274, 8)(); // close from any row
    EXPECT_FALSE(DebugMenuScreen_IsOpen());
    EXPECT_EQ(Handler(40276, 6), nullptr);
    EXPECT_STREQ(Text_GetItemString(10007, 0), "");
}

} // namespace
