// The do-it-yourself rules screens on panels built in code: the cup's legs,
// the tournament's groups, what every entry resets, the name box and the
// set-up words "DONE" writes for each kind.
#include "Core/system/CRand.h"
#include "Core/text/Language.h"
#include "game/data/Competition.h"
#include "game/data/GameData.h"
#include "game/screens/DIY.h"
#include "game/screens/DIYCup.h"
#include "game/screens/DIYLeague.h"
#include "game/screens/DIYSel.h"
#include "game/screens/DIYTour.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/gadgets/EditableBox.h"
#include "game/ui/gadgets/SettingButton.h"
#include "tests/game/screens/ScreenTestSupport.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <strings.h>
#include <string>

namespace {

// One row of data per rules screen, so that Open can build any of the three from the same code.
// The first setting's gadget is called by the name in `first`, and the later ones add a number to
// it.
struct RulesScreen {
    const char *name;
    const char *first;
    int settings;
    void (*bind)(Screen *);
    void (*setCustom)(int);
};
const RulesScreen kLeague = {"DIYLeague", "LeagueRules", 2, DIYLeague_Bind, DIYLeague_SetCustom};
const RulesScreen kCup = {"DIYCup", "CupRules", 2, DIYCup_Bind, DIYCup_SetCustom};
// The tournament's five settings are, in order, the team count, the groups, the teams per group,
// the legs and the qualifiers. The tests address them by that index.
const RulesScreen kTour = {"DIYTour", "TourRules", 5, DIYTour_Bind, DIYTour_SetCustom};

class DiyRules : public ::testing::Test {
protected:
    void SetUp() override
    {
        clubs.Start(8);
        Competition_Reset();
    }
    void TearDown() override
    {
        // The screens go before the club world they were opened over.
        screens.Free();
        clubs.Stop();
    }
    // The screen with its rules panel (a status text under each tournament
    // setting) and footer; pushed.
    void Open(const RulesScreen &r, int custom = 0)
    {
        // "DIYTeamSel" is made along with the rules screen because the DONE handlers lead there.
        // "Base" lies underneath, so that back has somewhere to return to.
        screens.Make({"Base", r.name, "DIYTeamSel"});
        titleBox = screens.Add<PlainBox>(screens.AddPanel(r.name, "Header"), "TitleBox");
        Panel *rule = screens.AddPanel(r.name, "Rule");
        screens.Add<PlainBox>(rule, "TableBox");
        box = screens.Add<EditableSettingButton>(rule, "EditBox");
        // A test may call Open more than once, and the pointers from an earlier pass belong to
        // screens that have been freed.
        settings.clear();
        status.clear();
        for (int i = 0; i < r.settings; i++) {
            // Setting 0 has the bare name and setting 2 of the tournament becomes
            // "TourRules_00_02", the names the screen's bind looks for.
            std::string n = i == 0 ? r.first : std::string(r.first) + "_00_0" + std::to_string(i);
            settings.push_back(screens.Add<SettingButton>(rule, n.c_str()));
            status.push_back(screens.Add<TextBox>(rule, i == 0 ? "SB_TourRules_1" : ("SB_TourRules_1_00_0" + std::to_string(i)).c_str()));
        }
        Panel *bar = screens.AddPanel(r.name, "Tooltip");
        for (const char *t : {"T0", "T1", "T2", "T3"}) screens.Add<SelectableButton>(bar, t);
        screen = Screen_FindByName(r.name);
        // The screen is bound and given its custom flag before the push, since entering it already
        // uses both.
        r.bind(screen);
        r.setCustom(custom);
        rulePanel = rule;
        ASSERT_EQ(ScreenStack_Push(r.name), screen);
    }
    // Selecting an item from code is followed by the change callback by hand, as a player's key
    // press would cause it. Lists that depend on this setting are rebuilt in the callback, so
    // without it they would keep their old items.
    void Step(SettingButton *g, int item)
    {
        g->SetSelectedItem(item);
        if (g->changeCallback) g->changeCallback();
    }
    // Starts editing by pressing the focused box and then feeds the characters one by one into its
    // buffer. The box is left in editing mode, which the test of DONE while typing relies on;
    // Confirm ends it.
    void Type(const char *text)
    {
        rulePanel->SetFocus(box);
        box->Press();
        ASSERT_TRUE(box->IsEditing());
        for (const char *c = text; *c; c++) box->editBox.buffer.TypeCharacter(*c);
    }
    // The second press ends the editing, and the select handler then lets the screen take over the
    // name.
    void Confirm()
    {
        box->Press();
        box->selectHandler(box);
    }
    // The label of the selected item, which the tests compare in place of an index.
    const char *Item(SettingButton *g) { return g->items[g->selectedItem]; }

    TestClubWorld clubs;
    ScreenSet screens;
    Screen *screen = nullptr;
    Panel *rulePanel = nullptr;
    EditableSettingButton *box = nullptr;
    PlainBox *titleBox = nullptr;
    std::vector<SettingButton *> settings;
    // Runs parallel to the settings: entry i is the status text under setting i.
    std::vector<TextBox *> status;
};

TEST_F(DiyRules, ACupOfTwoOffersOneLegAndLargerCupsTwo)
{
    Open(kCup);
    SettingButton *teams = settings[0], *legs = settings[1];
    EXPECT_STREQ(Item(teams), "8");
    ASSERT_EQ(legs->itemCount, 2);
    // Two legs are chosen first, so that shrinking the list leaves the selection past its end.
    // Going to a cup of two must then bring the selection back to item 0.
    Step(legs, 1);
    Step(teams, 0);
    EXPECT_EQ(legs->itemCount, 1);
    EXPECT_EQ(legs->selectedItem, 0);
    // A larger cup gets the second leg back as a choice.
    Step(teams, 4);
    EXPECT_EQ(legs->itemCount, 2);
    // "RANDOM" never gives a cup of two a second leg.
    CRand_Seed(7);
    // The fixed seed makes the sixty draws repeatable. Whatever team count comes up, the selected
    // leg must exist in its list, and a cup of two must be left with one leg.
    for (int i = 0; i < 60; i++) {
        DIYCup_OnRandom(nullptr);
        if (teams->selectedItem == 0) {
            EXPECT_EQ(legs->itemCount, 1);
        }
        EXPECT_LT(legs->selectedItem, legs->itemCount);
    }
}

TEST_F(DiyRules, TournamentGroupsKeepTheProductWithin32)
{
    Open(kTour);
    SettingButton *groups = settings[1], *perGroup = settings[2];
    EXPECT_STREQ(Item(groups), "4");
    EXPECT_STREQ(Item(perGroup), "4");
    EXPECT_STREQ(Item(settings[0]), "16");
    // Item 2 is 8 teams per group, and with 4 groups that makes 32, the largest total allowed.
    Step(perGroup, 2); // 4 x 8
    EXPECT_STREQ(Item(settings[0]), "32");
    // Eight groups leave room for 4 teams each, as 8 x 4 = 32. The list is cut to two items ending
    // in "4", and the selection, which pointed at the removed 8, goes to item 0.
    Step(groups, 2); // 8 groups: 8 per group would be 64
    ASSERT_EQ(perGroup->itemCount, 2);
    EXPECT_STREQ(perGroup->items[1], "4");
    EXPECT_EQ(perGroup->selectedItem, 0);
    // Walks through each pair the screen offers. The inner limit is read again for each group
    // count, because stepping the groups rebuilds the second list.
    for (int g = 0; g < groups->itemCount; g++) {
        Step(groups, g);
        for (int p = 0; p < perGroup->itemCount; p++) {
            Step(perGroup, p);
            EXPECT_LE(std::atoi(Item(settings[0])), 32);
            // The team count is not chosen but worked out, so it has to match the product after
            // each step.
            EXPECT_EQ(std::atoi(Item(settings[0])), std::atoi(Item(groups)) * std::atoi(Item(perGroup)));
        }
    }
    // The team count has one item: shown greyed, its status text hidden.
    EXPECT_EQ(settings[0]->GetState(), GADGET_STATE_DISABLED);
    EXPECT_TRUE(status[0]->IsHidden());
    EXPECT_NE(settings[1]->GetState(), GADGET_STATE_DISABLED);
    EXPECT_FALSE(status[1]->IsHidden());
}

TEST_F(DiyRules, EveryTournamentEntryStartsAtFourGroupsOfFourKeepingTheLegs)
{
    Open(kTour);
    // Each later check needs a setting that was moved off its starting value, or a name that was
    // typed, so that a reset can be told from something that never changed.
    Step(settings[1], 2);
    Step(settings[3], 1);
    Step(settings[4], 0);
    Type("RIVALS");
    Confirm();
    // The handler is called directly, as if the screen had been entered again without being
    // rebuilt.
    DIYTour_OnEnter(screen);
    EXPECT_STREQ(Item(settings[1]), "4");
    EXPECT_STREQ(Item(settings[2]), "4");
    EXPECT_STREQ(Item(settings[0]), "16");
    // The qualifiers were set to 1 and return to 2, whereas the legs below stay at the 2 that was
    // chosen before the entry.
    EXPECT_STREQ(Item(settings[4]), "2");
    EXPECT_STREQ(Item(settings[3]), "2"); // legs kept
    EXPECT_STREQ(box->FormatValue(true), Language_GetString("DEFAULT", LANGUAGE_FRONTEND));
}

TEST_F(DiyRules, DoneWritesTheSetUpWordsOfEachKind)
{
    // The screen, the item chosen for its settings, and the set-up expected once DONE has run.
    struct Case {
        const RulesScreen *screen;
        int items[5];
        DiySetup want;
    } cases[] = {
        {&kCup, {3, 1}, {}},
        {&kLeague, {11, 1}, {}},
        {&kTour, {0, 0, 1, 0, 0}, {}},
    };
    // Cup item 3 is 16 teams and item 1 is two legs. The cup's legs go into otherLegs, while
    // leagueLegs stays at 1.
    cases[0].want.kind = DIY_KIND_CUP, cases[0].want.teamCount = 16, cases[0].want.groupCount = 1;
    cases[0].want.teamsPerGroup = 1, cases[0].want.leagueLegs = 1, cases[0].want.qualifiers = 1, cases[0].want.otherLegs = 2;
    // League item 11 is 24 teams. Here the two legs go into leagueLegs and otherLegs stays at 1,
    // the reverse of the cup.
    cases[1].want.kind = DIY_KIND_LEAGUE, cases[1].want.teamCount = 24, cases[1].want.groupCount = 1;
    cases[1].want.teamsPerGroup = 1, cases[1].want.leagueLegs = 2, cases[1].want.qualifiers = 1, cases[1].want.otherLegs = 1;
    // 2 groups of 4, one leg, one qualifier: the other legs copy the league legs.
    cases[2].want.kind = DIY_KIND_TOURNAMENT, cases[2].want.teamCount = 8, cases[2].want.groupCount = 2;
    cases[2].want.teamsPerGroup = 4, cases[2].want.leagueLegs = 1, cases[2].want.qualifiers = 1, cases[2].want.otherLegs = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.screen->name);
        DiySetup *setup = DIY_GetSetup();
        // Both words are given a value that is not 0, so the zeros checked below prove that they
        // were reset on the way to the team grid.
        setup->teamType = setup->country = 5;
        Open(*c.screen, 1);
        if (c.screen == &kTour) {
            // The tournament is stepped setting by setting, leaving out the team count: that
            // follows from 2 groups of 4, which makes 8. The groups go first because they decide
            // which sizes the next list offers.
            Step(settings[1], 0);
            Step(settings[2], 1);
            Step(settings[3], 0);
            Step(settings[4], 0);
        } else {
            for (int i = 0; i < c.screen->settings; i++) Step(settings[i], c.items[i]);
        }
        // The case holds the address of one of the three screen constants, so comparing pointers
        // is enough to pick the DONE handler of its kind.
        c.screen == &kCup ? DIYCup_OnDone(nullptr) : c.screen == &kLeague ? DIYLeague_OnDone(nullptr) : DIYTour_OnDone(nullptr);
        EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("DIYTeamSel"));
        EXPECT_EQ(setup->kind, c.want.kind);
        EXPECT_EQ(setup->teamCount, c.want.teamCount);
        EXPECT_EQ(setup->groupCount, c.want.groupCount);
        EXPECT_EQ(setup->teamsPerGroup, c.want.teamsPerGroup);
        EXPECT_EQ(setup->leagueLegs, c.want.leagueLegs);
        EXPECT_EQ(setup->qualifiers, c.want.qualifiers);
        EXPECT_EQ(setup->otherLegs, c.want.otherLegs);
        EXPECT_EQ(setup->custom, 1);
        EXPECT_EQ(setup->teamType, 0); // the grid's choice was reset
        EXPECT_EQ(setup->country, 0);
        EXPECT_EQ(setup->editTables, GameData::GetEditTables());
        EXPECT_EQ(setup->headerKey, nullptr);
        EXPECT_STREQ(setup->name, Language_GetString("DEFAULT", LANGUAGE_FRONTEND));
        // The next case builds its own screens, so this set is released at the end of each pass.
        screens.Free();
    }
}

TEST_F(DiyRules, DoneWhileTypingDoesNothingAndNamesKeepFourteenCharacters)
{
    Open(kLeague);
    // Twenty letters are typed, and the name keeps the first fourteen, A to N.
    Type("ABCDEFGHIJKLMNOPQRST");
    // The box is still being edited, so DONE must leave the player on this screen. The same call
    // goes through once the name has been confirmed.
    DIYLeague_OnDone(nullptr);
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("DIYLeague"));
    Confirm();
    // The box's own rules set the case; the length is the screen's.
    EXPECT_EQ(strcasecmp(box->FormatValue(true), "ABCDEFGHIJKLMN"), 0) << box->FormatValue(true);
    DIYLeague_OnDone(nullptr);
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("DIYTeamSel"));
    EXPECT_EQ(strcasecmp(DIY_GetSetup()->name, "ABCDEFGHIJKLMN"), 0);
}

// A name full of format directives (as the data editor or a save may hold)
// reaches the competition as it stands.
TEST_F(DiyRules, TheNameIsCopiedIntoTheCompetitionAsText)
{
    Open(kCup);
    Step(settings[0], 1); // 4 teams
    DIYCup_OnDone(nullptr);
    // The name is put into the set-up directly, bypassing the name box and its rules. Using it as
    // a printf format would change or consume the percent sequences, so the comparison below shows
    // that they were copied as plain characters.
    DIY_GetSetup()->name = "%s%n%d%x";
    DiyPick picks[4];
    // Four different clubs fill the cup of four, the first one played by a human.
    for (int i = 0; i < 4; i++) picks[i] = {TestWorld_Club(i), i == 0};
    EXPECT_EQ(DIY_StartCompetition(picks, 4), COMPSTART_OK);
    EXPECT_STREQ(GameData::GetCompetition()->rules.name, "%s%n%d%x");
    EXPECT_EQ(DIY_GetSetup()->competition, GameData::GetCompetition());
}

TEST_F(DiyRules, BackLeavesTheRulesScreen)
{
    Open(kLeague);
    // The filter is called through the pointer that binding stored on the screen. The 0 says that
    // back was consumed, and the screen has been popped.
    EXPECT_EQ(screen->inputFilter(screen, 0, SCREENINPUT_BACK), 0);
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("Base"));
}

// The kind choice hands its custom flag to the rules screen its button opens:
// both titles take the career colour; back keeps the menu's section.
TEST_F(DiyRules, TheKindChoicePassesTheCareerFlagOn)
{
    // The flag is tried as 1 first and then as 0, so the second pass also shows that an earlier
    // career choice does not stick.
    for (int custom : {1, 0}) {
        SCOPED_TRACE(custom);
        screens.Make({"Base", "DIYSel"});
        PlainBox *selTitle = screens.Add<PlainBox>(screens.AddPanel("DIYSel", "Header"), "TitleBox");
        Panel *diy = screens.AddPanel("DIYSel", "DIY");
        // The button is named "Friendly", but it is the one whose handler leads to the league
        // rules.
        SelectableButton *league = screens.Add<SelectableButton>(diy, "Friendly");
        screens.Add<SelectableButton>(diy, "Preset_Competition");
        screens.Add<SelectableButton>(diy, "DIY_Competition");
        Screen *sel = Screen_FindByName("DIYSel");
        DIYSel_Bind(sel);
        DIYSel_SetCustom(custom);
        ScreenStack_Push("DIYSel");
        // With the flag set, the title takes the colour of the career section; without it, the
        // colour of the current menu. The same value is expected on the rules screen afterwards.
        const uint32_t want = custom ? FrontEnd_GetSectionColour(DIY_CAREER_SECTION, 0) : FrontEnd_GetMenuColour();
        EXPECT_EQ(selTitle->colour, want);
        EXPECT_EQ(diy->GetFocused(), league);
        ASSERT_NE(league->selectHandler, nullptr);
        // Running the handler passes the flag to the league screen, which is built further down.
        // The test does not call DIYLeague_SetCustom itself, so the later title colour can come
        // from nowhere else.
        league->selectHandler(league);
        EXPECT_EQ(sel->inputFilter(sel, 0, SCREENINPUT_BACK), 0);
        EXPECT_EQ(FrontEnd_GetMenuSection(), DIY_SECTION);
        screens.Free();
        // The league's rules screen now opens with that flag.
        screens.Make({"Base", "DIYLeague", "DIYTeamSel"});
        titleBox = screens.Add<PlainBox>(screens.AddPanel("DIYLeague", "Header"), "TitleBox");
        screens.AddPanel("DIYLeague", "Rule");
        Screen *rules = Screen_FindByName("DIYLeague");
        DIYLeague_Bind(rules);
        ScreenStack_Push("DIYLeague");
        EXPECT_EQ(titleBox->colour, want);
        // DONE copies the flag into the shared set-up, the last stage on its way to the team grid.
        DIYLeague_OnDone(nullptr);
        EXPECT_EQ(DIY_GetSetup()->custom, custom);
        screens.Free();
    }
}

} // namespace
