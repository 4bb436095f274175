// The main menu: back and the menu modes, the buttons' sections and
// screens, the cheat names, the cursor's side.
#include "Core/file/LittleEndian.h"
#include "game/data/Competition.h"
#include "game/data/DataEdit.h"
#include "game/data/EditTables.h"
#include "game/data/EventQueue.h"
#include "game/data/GameData.h"
#include "game/screens/ContSelect.h"
#include "game/screens/DIYSel.h"
#include "game/screens/Friendly.h"
#include "game/screens/TeamSelect.h"
#include "game/screens/TestScreen.h"
#include "game/ui/frontend/FrontEnd.h"
#include "tests/game/screens/ScreenTestSupport.h"
#include "tests/support/TestWorld.h"
#include "tools/worlddb/EditTablesWriter.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Tests of the main menu, the screen named "TestScreen". The fixture builds a world, the screen
// and its gadgets anew for each test; the tests then call the menu's filter, update and button
// handlers directly and read the outcome from the screen stack, the menu section, the event queue
// or the gadgets. Menu mode, the career flag, ScoreEntrySwitch and the progress block are global,
// so SetUp resets the first three and the cheat test the last. The cursor test is plain arithmetic
// and needs no fixture. The names here are gadget ids, and the status boxes use them with "SB_" in
// front.
const char *const kButtons[] = {"Friendly", "Retro_Turfo", "Preset_Competition", "DIY_Competition", "Custom_Career",
                                "Name_Editor", "Options", "Extras", "Load"};

// buttons[i], status[i] and kButtons[i] belong together. googletest makes a new fixture object for
// each test, so the vectors start empty; their pointers must not be used after TearDown frees the
// screens.
class MainMenuTest : public ::testing::Test {
protected:
    // The raw tables are written before the world starts, so that they are there to be loaded.
    // TestScreen_Bind comes last because it gives the buttons their handlers and so needs them in
    // place.
    void SetUp() override
    {
        TestWorld_MakePlayers(&attrib, &names, 2, {0});
        EditCompsSpec comps;
        // Five for each country, so that index 4, which the cheat name test writes to, lies within
        // the count.
        for (EditCountrySpec &c : comps.countries) c.clubCount = 5;
        world.WriteRaw("SPUTBL.DAT", EditTablesWriter_Spu(EditSpuSpec()));
        world.WriteRaw("COMPS.DAT", EditTablesWriter_Comps(comps));
        world.Start(&attrib, &names);
        // These settings live outside the fixture and would otherwise carry over from one test to
        // the next.
        Competition_Reset();
        TestScreen_SetMenuMode(MENUMODE_SHOWN);
        TestScreen_SetReturnToCareer(0);
        ScoreEntrySwitch = 0;
        screens.Make({"Base", "TestScreen", "Friendly", "TeamSelect", "DIYSel", "Options", "NameEdMenu", "LoadCust",
                      "MatchScore", "ManageCust"});
        Panel *menu = screens.AddPanel("TestScreen", "Menu");
        for (const char *b : kButtons) {
            buttons.push_back(screens.Add<SelectableButton>(menu, b));
            status.push_back(screens.Add<TextBox>(menu, (std::string("SB_") + b).c_str()));
        }
        menuScreen = Screen_FindByName("TestScreen");
        TestScreen_Bind(menuScreen);
    }
    void TearDown() override
    {
        screens.Free();
        world.Stop();
    }
    // Address of a name inside the loaded competitions table, for a test to overwrite in place.
    // Entry 4 of country 3 is the country base plus 3 country records, plus 944, plus 4 entries,
    // plus 4. Neither index is checked, and the table must be loaded.
    uint8_t *CompName(int country, int entry)
    {
        return DataEdit_GetCompsTable() + EDITTABLES_COUNTRY_BASE + country * EDITTABLES_COUNTRY_BYTES + 944 +
               entry * EDITTABLES_CLUBCOMP_BYTES + 4;
    }
    WorldAttribSpec attrib;
    WorldNamesSpec names;
    TestWorld world;
    ScreenSet screens;
    std::vector<SelectableButton *> buttons;
    std::vector<TextBox *> status;
    Screen *menuScreen = nullptr;
};

TEST_F(MainMenuTest, BackIsSwallowedAndOtherModesSwallowEverything)
{
    // passed is the filter's return value: 1 lets the input go on, 0 swallows it.
    const struct {
        int mode, code, passed;
    } cases[] = {{0, SCREENINPUT_BACK, 0},   {0, SCREENINPUT_SELECT, 1}, {0, SCREENINPUT_UP, 1},
                 {1, SCREENINPUT_SELECT, 0}, {1, SCREENINPUT_DOWN, 0},   {2, SCREENINPUT_SELECT, 0}};
    for (const auto &c : cases) {
        TestScreen_SetMenuMode(c.mode);
        EXPECT_EQ(TestScreen_FilterInput(menuScreen, 0, c.code), c.passed) << c.mode << " " << c.code;
    }
}

TEST_F(MainMenuTest, MenuModesHideAndShowTheButtons)
{
    TestScreen_SetMenuMode(MENUMODE_HIDDEN);
    TestScreen_OnUpdate(menuScreen);
    for (size_t i = 0; i < buttons.size(); i++) {
        EXPECT_TRUE(buttons[i]->IsHidden()) << kButtons[i];
        EXPECT_TRUE(status[i]->IsHidden()) << kButtons[i];
    }
    // Another mode leaves them as they are.
    TestScreen_SetMenuMode(5);
    TestScreen_OnUpdate(menuScreen);
    // The buttons were hidden before mode 5 was set, so still being hidden shows that an unknown
    // mode does not fall back to showing them.
    EXPECT_TRUE(buttons[0]->IsHidden());
    TestScreen_SetMenuMode(MENUMODE_SHOWN);
    TestScreen_OnUpdate(menuScreen);
    for (size_t i = 0; i < buttons.size(); i++) {
        EXPECT_FALSE(buttons[i]->IsHidden()) << kButtons[i];
        EXPECT_FALSE(status[i]->IsHidden()) << kButtons[i];
    }
    // After a career match the next frame goes back to the career, once.
    TestScreen_SetReturnToCareer(1);
    TestScreen_OnUpdate(menuScreen);
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("ManageCust"));
    // The flag drops to 0 as it is used; otherwise each later frame would leave the menu again.
    EXPECT_EQ(TestScreen_GetReturnToCareer(), 0);
}

TEST_F(MainMenuTest, EnteringWithACompetitionLoadedGoesOnToTheScore)
{
    ASSERT_EQ(ScreenStack_Push("TestScreen"), menuScreen);
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("TestScreen"));
    EXPECT_STREQ(menuScreen->GetBackgroundName(), "m_men_bg");
    EXPECT_EQ(TestScreen_GetCursorVisible(), 1);
    ScreenStack_Pop(1);
    // Setting a kind, even 0, makes the competition count as loaded, so the same push now ends on
    // another screen.
    Competition_SetKind(0);
    ScreenStack_Push("TestScreen");
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("MatchScore"));
}

TEST_F(MainMenuTest, EachButtonChoosesItsSectionAndScreen)
{
    // A section of -1 marks a button that leaves the menu section alone. The 7 set before each
    // call tells an untouched section from a written one.
    const struct {
        SelectableHandler handler;
        int section;
        const char *screen;
    } cases[] = {{TestScreen_OnFriendly, MENUSECTION_FRIENDLY, "Friendly"},
                 {TestScreen_OnPresetCompetition, -1, "TeamSelect"},
                 {TestScreen_OnDiyCompetition, MENUSECTION_DIY, "DIYSel"},
                 {TestScreen_OnOptions, MENUSECTION_OPTIONS, "Options"},
                 {TestScreen_OnNameEditor, MENUSECTION_NAME_EDITOR, "NameEdMenu"},
                 {TestScreen_OnCustomCareer, MENUSECTION_SAVES, "LoadCust"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.screen);
        // A fresh stack for each handler, so the screen found afterwards cannot be left over from
        // the round before.
        ScreenStack_Reset();
        ScreenStack_Push("Base");
        ScreenStack_Push("TestScreen");
        FrontEnd_SetMenuSection(7);
        c.handler(nullptr);
        EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed(c.screen));
        EXPECT_EQ(FrontEnd_GetMenuSection(), c.section < 0 ? 7 : c.section);
        EXPECT_EQ(TestScreen_GetCursorVisible(), 0);
    }
    EXPECT_STREQ(ContSelect_GetMatchChoice()->title, "PRESET COMPETITION"); // the last set-up handed on
    EXPECT_STREQ(TeamSelect_GetSetup()->headerKey, "PRESET_TITLE");
    EXPECT_EQ(TeamSelect_GetSetup()->word4, 1);
    EXPECT_EQ(DIYSel_GetCustom(), 0);
    // The saved-game buttons hand the flow on and stay on the menu.
    for (SelectableHandler h : {TestScreen_OnRetro, TestScreen_OnLoad}) {
        ScreenStack_Reset();
        ScreenStack_Push("Base");
        ScreenStack_Push("TestScreen");
        h(nullptr);
        EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("TestScreen"));
        EXPECT_EQ(FrontEnd_GetMenuSection(), MENUSECTION_SAVES);
        EXPECT_EQ(TestScreen_GetCursorVisible(), 1);
    }
    // The binder gave every button its handler.
    for (SelectableButton *b : buttons) EXPECT_NE(b->selectHandler, nullptr);
}

TEST_F(MainMenuTest, ExtrasEndsTheProgram)
{
    // Empties queue 2 first, so the event found below must come from the handler.
    while (EventQueue_HasEvents(2)) {
        EventPair p{};
        EventQueue_Pop(2, &p);
    }
    TestScreen_OnExtras(nullptr);
    ASSERT_EQ(EventQueue_HasEvents(2), 1);
    EventPair p{};
    EventQueue_Pop(2, &p);
    EXPECT_EQ(p.message, PROGRAM_QUIT);
}

TEST_F(MainMenuTest, CheatNamesMatchExactlyAndOnlyInTheirEntries)
{
    ASSERT_NE(DataEdit_GetCompsTable(), nullptr);
    uint8_t *progress = FrontEnd_GetProgressBlock();
    ASSERT_NE(progress, nullptr);
    FrontEnd_ResetRewards();
    // A trailing blank, and the first name in a fifth entry: nothing.
    std::memcpy(CompName(2, 0), "Pindlecorvat ", 14);
    // The lengths include the closing zero: 12 letters and the zero make 13.
    std::memcpy(CompName(3, 4), "Pindlecorvat", 13);
    // Differs from the name that works below only in its small k, so case counts too.
    std::memcpy(CompName(4, 4), "kelp By A Drum", 15);
    TestScreen_CheckCheatNames();
    EXPECT_EQ(ScoreEntrySwitch, 0);
    EXPECT_EQ(LittleEndian_U32(progress), 0u);
    // The near misses stay in the table, so the switch can only come from this exact name. The
    // progress word has to stay 0, as it belongs to the other name.
    std::memcpy(CompName(2, 0), "Pindlecorvat", 13);
    TestScreen_CheckCheatNames();
    EXPECT_EQ(ScoreEntrySwitch, 1);
    EXPECT_EQ(LittleEndian_U32(progress), 0u);
    std::memcpy(CompName(8, 4), "Kelp By A Drum", 15);
    TestScreen_CheckCheatNames();
    EXPECT_EQ(LittleEndian_U32(progress), 1u);
}

TEST(MainMenuCursor, TheCursorGoesRightAndMirroredOnlyPast256)
{
    // At x = 256 the cursor is on the left: 256 - 12 = 244, and 244 + 8 = 252. At 257 it goes past
    // the width of 100: left is 257 + 100 + 12.5 = 369.5 and right is 25 less, 344.5. A left edge
    // greater than the right one is what mirrors the picture.
    const struct {
        float x;
        float left, right;
    } cases[] = {{256.0f, 244.0f, 252.0f}, {257.0f, 257.0f + 100.0f + 12.5f, 257.0f + 100.0f + 12.5f - 25.0f},
                 {40.0f, 28.0f, 36.0f}};
    for (const auto &c : cases) {
        float left = 0, right = 0, top = 0;
        TestScreen_CursorRect(c.x, 50.0f, 100.0f, 8.0f, &left, &right, &top);
        EXPECT_FLOAT_EQ(left, c.left) << c.x;
        EXPECT_FLOAT_EQ(right, c.right) << c.x;
        EXPECT_FLOAT_EQ(top, 43.0f);
    }
}

} // namespace
