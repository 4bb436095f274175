// The developer tweak screen over a page table built here: page titles and
// their scrolling, a page's items bound to their variables, the tints
// against the tweak snapshot, the time-stamp line and the ways back.
#include "Core/text/Language.h"
#include "game/common/FeString.h"
#include "game/common/Tweak.h"
#include "game/common/TweakMenu.h"
#include "game/screens/Debug.h"
#include "game/ui/gadgets/SettingButton.h"
#include "game/ui/gadgets/TextBox.h"
#include "tests/game/screens/ScreenTestSupport.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Storage for the integer items of the first page. Pages registers item i with the address of
// element i, so the table points straight at these variables. Elements 1 and 2 stay unbound,
// because those items use g_floats[1] and g_toggle instead.
int32_t g_ints[TWEAK_ITEMS_PER_PAGE];
float g_floats[TWEAK_ITEMS_PER_PAGE];
int32_t g_toggle;
// Indexed by page number, then by item, so page 1 binds g_otherPages[1][0] and g_otherPages[1][1].
// Row 0 is not bound, as page 0 has its own variables.
int32_t g_otherPages[TWEAK_MAX_PAGES][2]; // the items of pages after the first

// A script runner that reports success without calling the entry function it is given.
// Tweak_RunScript can then complete without a value being changed, which leaves the current values
// as the snapshot the tint test compares with.
bool RunNothing(const char *, uint32_t, const char *, TweakEntryFn) { return true; }

// An empty screen stack gives an empty string, so a test can compare the result as text without
// checking for null.
const char *Current()
{
    Screen *s = ScreenStack_GetCurrentScreen();
    return s ? s->name : "";
}

// A test first calls Pages to fill the tweak table, then Enter to bind and push the screen, then
// Input or a gadget's own handler to drive it. SetUp builds the two panels under the gadget names
// the screen is bound by: the menu of page titles and the list of one page's items.
class DebugScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestEngine_Start(16u << 20);
        // This has to be read before TweakMenu_Reset empties the table. It tells TearDown whether
        // the process had registered pages that later tests may expect to find again.
        hadPages = TweakMenu_GetPageCount() > 0;
        Tweak_ResetValues();
        TweakMenu_Reset();
        screens.Make({"Base", "Debug"});
        menu = screens.AddPanel("Debug", "DebugMenu");
        // The loop runs up to and including DEBUG_BACK_ROW, so the row that leaves the screen is
        // built as one more title after the page rows.
        for (int i = 0; i <= DEBUG_BACK_ROW; i++) titles[i] = screens.Add<SelectableButton>(menu, Name("MenuTitles", i).c_str());
        menuUp = screens.Add<SelectableButton>(menu, "UpArrow");
        menuDown = screens.Add<SelectableButton>(menu, "DownArrow");
        info = screens.Add<TextBox>(menu, "Info");
        pages = screens.AddPanel("Debug", "DebugPages");
        for (int i = 0; i < DEBUG_ITEM_ROWS; i++) items[i] = screens.Add<SettingButton>(pages, Name("MenuPages", i).c_str());
        pagesUp = screens.Add<SelectableButton>(pages, "UpArrow");
        pagesDown = screens.Add<SelectableButton>(pages, "DownArrow");
        screen = Screen_FindByName("Debug");
    }
    void TearDown() override
    {
        screens.Free();
        // The tint test registers a hooks struct that lives on its own stack, so the registration
        // is dropped here, before another test can run a script through it.
        Tweak_SetHooks(nullptr);
        Tweak_ResetValues();
        TweakMenu_Reset();
        // The reset above also removed what was registered before the test, so the full set of
        // pages is put back if there was one.
        if (hadPages) TweakMenu_RegisterAll();
        TestEngine_Stop();
    }
    // Builds the name of a gadget in a repeated column. Row 0 has the bare name and later rows
    // carry a two-digit suffix: "MenuTitles" with row 3 gives "MenuTitles_00_03".
    static std::string Name(const char *first, int row)
    {
        if (row == 0) return first;
        char name[40];
        std::snprintf(name, sizeof name, "%s_00_%02d", first, row);
        return name;
    }
    // `count` pages: page 0 holds `itemsOnFirst` items (ints, but a float
    // second and a toggle third), every other page two ints of its own.
    void Pages(int count, int itemsOnFirst = 3)
    {
        for (int p = 0; p < count; p++) {
            char title[24];
            std::snprintf(title, sizeof title, "Page %d", p);
            TweakMenu_AddPage(title);
            // Pages after the first get two integers stepping by 1 from 0 to 10 and skip the mixed
            // items below. That gives the tests a page with fewer items than rows.
            if (p > 0) {
                TweakMenu_AddInt("Item 0", &g_otherPages[p][0], 0, 10, 1, nullptr);
                TweakMenu_AddInt("Item 1", &g_otherPages[p][1], 0, 10, 1, nullptr);
                continue;
            }
            // The item number also indexes g_ints and g_floats, so itemsOnFirst must not exceed
            // TWEAK_ITEMS_PER_PAGE.
            for (int i = 0; i < itemsOnFirst; i++) {
                char label[24];
                std::snprintf(label, sizeof label, "Item %d", i);
                if (i == 1) TweakMenu_AddFloat(label, &g_floats[i], 0.0f, 1.0f, 0.25f, nullptr);
                else if (i == 2) TweakMenu_AddToggle(label, &g_toggle, nullptr);
                else TweakMenu_AddInt(label, &g_ints[i], 0, 10, 2, nullptr);
            }
        }
        // The variables are set again on each call, so a test that rebuilds the table in a loop
        // starts from the same numbers. An integer item of page 0 starts at 4 with a step of 2, so
        // one press to the right makes it 6.
        for (int32_t &v : g_ints) v = 4;
        for (auto &page : g_otherPages) page[0] = page[1] = 0;
        for (float &v : g_floats) v = 0.5f;
        g_toggle = 0;
    }
    // Binding comes before the push, so the gadgets have their handlers when the screen is
    // entered. Port 0 is then given the title list, as the tests send their input through that
    // port. A failed ASSERT in here ends this helper but not the test that called it.
    void Enter()
    {
        Debug_Bind(screen);
        ASSERT_NE(ScreenStack_Push("Debug"), nullptr);
        screen->SetPortPanel(menu, 0);
    }
    // Hands a code straight to the screen's filter for port 0. The tests see 0 when the screen has
    // dealt with the code and 1 when it leaves it alone, as for a select on an arrow.
    int Input(int code) { return Debug_FilterInput(screen, 0, code); }
    ScreenSet screens;
    Screen *screen = nullptr;
    Panel *menu = nullptr, *pages = nullptr;
    SelectableButton *titles[DEBUG_BACK_ROW + 1] = {};
    SettingButton *items[DEBUG_ITEM_ROWS] = {};
    SelectableButton *menuUp = nullptr, *menuDown = nullptr, *pagesUp = nullptr, *pagesDown = nullptr;
    TextBox *info = nullptr;
    bool hadPages = false;
};

TEST_F(DebugScreenTest, TitlesListThePagesAndTheInfoLineSaysNoTweaksWereLoaded)
{
    Pages(5);
    Enter();
    // With five pages, rows 0 to 4 show "Page 0" to "Page 4" and the remaining title rows must be
    // hidden.
    for (int row = 0; row < DEBUG_TITLE_ROWS; row++) {
        EXPECT_EQ(titles[row]->IsHidden(), row >= 5) << row;
        if (row < 5) {
            EXPECT_EQ(std::string(titles[row]->GetText()), "Page " + std::to_string(row));
        }
    }
    EXPECT_STREQ(info->GetText(), "Tweaks File Not Loaded!");
    // Gadget links are held as hashes of names. Moving down from the lower arrow has to land on
    // row 17, the row that leaves the screen.
    EXPECT_EQ(menuDown->downId, (uint32_t)FeString_Hash("MenuTitles_00_17"));
    EXPECT_EQ(titles[DEBUG_BACK_ROW]->colour, DEBUG_BACK_ROW_BOX);
    EXPECT_EQ(Debug_GetPage(), DEBUG_NO_PAGE);
    EXPECT_TRUE(pages->IsVisible() == false);
}

TEST_F(DebugScreenTest, SeventeenPagesOrFewerNeverScrollAndMoreScrollBySeventeen)
{
    // The counts sit around the page size of 17 rows: 17 just fits, 18 needs one scroll step and
    // 35 needs two.
    for (int count : {17, 18, 35}) {
        SCOPED_TRACE(count);
        TweakMenu_Reset();
        Pages(count);
        Enter();
        // Titles scroll by a whole block of rows, so the limit is a division: 18 / 17 gives 1 and
        // 35 / 17 gives 2. The count that fits exactly is treated apart, since 17 / 17 would give
        // 1.
        const int max = count > DEBUG_TITLE_ROWS ? count / DEBUG_TITLE_ROWS : 0;
        EXPECT_EQ(Debug_GetPageScrollMax(), max);
        // Four presses are more than the largest limit here, 2, so this also shows that the scroll
        // stops at its end. The same holds for the way back up to 0.
        for (int i = 0; i < 4; i++) menuDown->selectHandler(menuDown);
        EXPECT_EQ(Debug_GetPageScroll(), max);
        if (max > 0) {
            // At 35 pages the last block starts with "Page 34" in row 0, and row 1 is the first
            // one left empty. At 18 pages the block starts with "Page 17".
            EXPECT_EQ(std::string(titles[0]->GetText()), "Page " + std::to_string(DEBUG_TITLE_ROWS * max));
            EXPECT_EQ(titles[count - DEBUG_TITLE_ROWS * max]->IsHidden(), true);
        }
        for (int i = 0; i < 4; i++) menuUp->selectHandler(menuUp);
        EXPECT_EQ(Debug_GetPageScroll(), 0);
        // The screen is popped so that the next count can push it afresh through Enter.
        ScreenStack_Pop(1);
    }
}

TEST_F(DebugScreenTest, EighteenItemsOrFewerNeverScroll)
{
    // Items scroll by one row, unlike the titles, so the limit is the number of items that do not
    // fit. With 18 rows, 18 items give 0, 19 give 1 and 30 give 12.
    for (int count : {18, 19, 30}) {
        SCOPED_TRACE(count);
        TweakMenu_Reset();
        Pages(2, count);
        Enter();
        menu->SetFocus(titles[0]);
        EXPECT_EQ(Input(SCREENINPUT_SELECT), 0);
        ASSERT_EQ(Debug_GetPage(), 0);
        EXPECT_EQ(Debug_GetItemScrollMax(), count - DEBUG_ITEM_ROWS);
        // Twenty presses exceed the largest limit of 12, so the scroll has to stop there. With 30
        // items the bottom row then shows "Item 29".
        for (int i = 0; i < 20; i++) pagesDown->selectHandler(pagesDown);
        EXPECT_EQ(Debug_GetItemScroll(), count - DEBUG_ITEM_ROWS);
        EXPECT_STREQ(items[DEBUG_ITEM_ROWS - 1]->GetText(), ("Item " + std::to_string(count - 1)).c_str());
        // Back closes the open page before the screen is popped. A page still chosen would be
        // opened again on the next entry, and the next count must start from the title list.
        Input(SCREENINPUT_BACK);
        ScreenStack_Pop(1);
    }
}

TEST_F(DebugScreenTest, APageOpensItsItemsBoundToTheirVariablesAndBackTwiceLeaves)
{
    Pages(3);
    Enter();
    // Select acts on the title that has the focus, so the focus decides which page opens.
    menu->SetFocus(titles[1]);
    EXPECT_EQ(Input(SCREENINPUT_SELECT), 0);
    EXPECT_EQ(Debug_GetPage(), 1);
    EXPECT_TRUE(pages->IsVisible());
    // Opening a page also hands the port over to the item list, so that left and right reach the
    // items. Closing it gives the port back to the menu, which is checked further down.
    EXPECT_EQ(screen->GetPortPanelRecord(0), pages);
    EXPECT_EQ(titles[1]->colour, DEBUG_TITLE_HIGHLIGHT);
    EXPECT_STREQ(items[0]->GetText(), "Item 0");
    EXPECT_STREQ(items[1]->GetText(), "Item 1");
    EXPECT_TRUE(items[2]->IsHidden());
    EXPECT_EQ(items[0]->boundInt, &g_otherPages[1][0]);
    // Values step by their own steps inside their bounds, wrapping at the ends.
    EXPECT_EQ(Input(SCREENINPUT_RIGHT), 0);
    EXPECT_EQ(g_otherPages[1][0], 1);
    // The value is 1 after the first press, so nine more take it to the upper bound of 10. The
    // press after that wraps round to 0.
    for (int i = 0; i < 9; i++) Input(SCREENINPUT_RIGHT);
    EXPECT_EQ(g_otherPages[1][0], 10);
    Input(SCREENINPUT_RIGHT);
    EXPECT_EQ(g_otherPages[1][0], 0);
    // The second item shares the page but has its own variable, which must not have moved.
    EXPECT_EQ(g_otherPages[1][1], 0);

    // The highlight is kept for comparison, so the check after back needs no knowledge of the
    // colour the title returns to.
    const uint32_t before = titles[1]->colour;
    EXPECT_EQ(Input(SCREENINPUT_BACK), 0);
    EXPECT_EQ(Debug_GetPage(), DEBUG_NO_PAGE);
    EXPECT_NE(titles[1]->colour, before);
    EXPECT_EQ(screen->GetPortPanelRecord(0), menu);
    EXPECT_STREQ(Current(), "Debug");
    // With no page open, the same back code leaves the screen itself.
    EXPECT_EQ(Input(SCREENINPUT_BACK), 0);
    EXPECT_STREQ(Current(), "Base");
}

TEST_F(DebugScreenTest, TheEighteenthTitleLeavesAndArrowsAreNotPages)
{
    Pages(3);
    Enter();
    menu->SetFocus(menuDown);
    // The arrow has the focus here and stands for no page, so the filter passes the code on with 1
    // and no page is opened.
    EXPECT_EQ(Input(SCREENINPUT_SELECT), 1);
    EXPECT_EQ(Debug_GetPage(), DEBUG_NO_PAGE);
    // Choosing the back row through the same function the page titles use pops the screen instead
    // of opening a page.
    Debug_ChoosePage(titles[DEBUG_BACK_ROW]);
    EXPECT_STREQ(Current(), "Base");
}

TEST_F(DebugScreenTest, EachKindIsBoundWithItsOwnBounds)
{
    Pages(1);
    Enter();
    menu->SetFocus(titles[0]);
    Input(SCREENINPUT_SELECT);
    EXPECT_EQ(items[0]->boundInt, &g_ints[0]);
    EXPECT_EQ(items[0]->step, 2.0f);
    EXPECT_EQ(items[0]->maximum, 10.0f);
    EXPECT_EQ(items[1]->boundFloat, &g_floats[1]);
    EXPECT_EQ(items[1]->step, 0.25f);
    EXPECT_EQ(items[1]->maximum, 1.0f);
    EXPECT_EQ(items[2]->boundToggle, &g_toggle);
    // Left and right change the focused item. One step down takes the float from 0.5 to 0.25, and
    // one press to the right turns the toggle from 0 to 1.
    pages->SetFocus(items[1]);
    Input(SCREENINPUT_LEFT);
    EXPECT_EQ(g_floats[1], 0.25f);
    pages->SetFocus(items[2]);
    Input(SCREENINPUT_RIGHT);
    EXPECT_EQ(g_toggle, 1);
}

TEST_F(DebugScreenTest, ChangedValuesAreTintedOnlyAgainstASnapshot)
{
    Pages(2);
    Enter();
    menu->SetFocus(titles[0]);
    Input(SCREENINPUT_SELECT);
    Input(SCREENINPUT_RIGHT); // item 0 of page 0 moves, with no snapshot
    EXPECT_EQ(items[0]->colour, DEBUG_ITEM_PLAIN);
    EXPECT_EQ(titles[0]->textColour, DEBUG_TITLE_PLAIN);

    TweakHooks hooks{};
    hooks.runScript = RunNothing;
    Tweak_SetHooks(&hooks);
    // A successful run gives the values something to be compared with. Item 0 stands at 6 by now,
    // having moved once from 4, and 6 becomes the unchanged value.
    ASSERT_TRUE(Tweak_RunScript(TweakMenu_GetPages(), "-", 1));
    // The item goes from 6 to 8 and differs from the snapshot. Its row and the title of its page
    // are tinted, while the neighbouring item and the other page stay plain.
    Input(SCREENINPUT_RIGHT);
    EXPECT_EQ(items[0]->colour, DEBUG_ITEM_CHANGED);
    EXPECT_EQ(items[1]->colour, DEBUG_ITEM_PLAIN);
    EXPECT_EQ(titles[0]->textColour, DEBUG_TITLE_CHANGED);
    EXPECT_EQ(titles[1]->textColour, DEBUG_TITLE_PLAIN);
    // Returning to 6 removes both tints, so they follow the comparison of values and not the fact
    // that a key was pressed.
    Input(SCREENINPUT_LEFT);
    EXPECT_EQ(items[0]->colour, DEBUG_ITEM_PLAIN);
    EXPECT_EQ(titles[0]->textColour, DEBUG_TITLE_PLAIN);
}

TEST_F(DebugScreenTest, ReenteringReopensTheRememberedPage)
{
    Pages(3);
    Enter();
    menu->SetFocus(titles[2]);
    Input(SCREENINPUT_SELECT);
    // The enter handler is called directly while page 2 is still open. It must keep that choice
    // and highlight the title again instead of falling back to the bare list.
    Debug_OnEnter(screen);
    EXPECT_EQ(Debug_GetPage(), 2);
    EXPECT_EQ(titles[2]->colour, DEBUG_TITLE_HIGHLIGHT);
}

} // namespace
