// The preset competition team selection on panels built in code over a
// small competition table: the kind codes, the grid and its pages, human
// picks and their memory, "CLEAR", the reward rows and "CONTINUE".
#include "Core/text/Language.h"
#include "game/data/Competition.h"
#include "game/data/EditTables.h"
#include "game/data/GameData.h"
#include "game/data/WorldDb.h"
#include "game/screens/CustomTeam.h"
#include "game/screens/TeamSelect.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Popup.h"
#include "game/ui/gadgets/GameGadget.h"
#include "game/ui/gadgets/SettingButton.h"
#include "tests/game/screens/ScreenTestSupport.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <strings.h>
#include <string>
#include <vector>

namespace {

// Thirty clubs are more than one grid page: 24 fill page 0 and the other 6 go to page 1.
constexpr int kClubs = 30;

// Copies the bytes instead of storing through a cast pointer, so the target offset needs no
// alignment. The value lands in the host's byte order.
void Put32(uint8_t *p, int32_t v) { std::memcpy(p, &v, 4); }
// Stops at 15 characters. The name fields are 16 bytes wide in an image that starts out zeroed, so
// the last byte stays zero and ends the text.
void PutName(uint8_t *p, const char *text) { std::strncpy(reinterpret_cast<char *>(p), text, 15); }

class TeamSelectTest : public ::testing::Test {
protected:
    // The competition image the tests edit in place. An edit made after SetUp is followed by
    // another Install before the screen is opened.
    std::vector<uint8_t> comps = std::vector<uint8_t>(EDITTABLES_COMPS_BYTES, 0);
    // Six heads of 196 bytes take up 6 * 196 = 1176 bytes, which is where the countries begin. A
    // head is a 16-byte name followed by a 180-byte entry, laid out like the entries that Club
    // returns: the team count is at 16 + 20 = 36 here and at 20 there.
    uint8_t *Head(int i) { return comps.data() + i * 196; }
    // A country is 1844 bytes: 944 bytes that start with its name and counts, then five club
    // entries of 180 bytes each (944 + 900 = 1844).
    uint8_t *Country(int c) { return comps.data() + 1176 + c * 1844; }
    // The index must stay below 5, since a sixth entry would already lie in the next country.
    uint8_t *Club(int c, int i) { return Country(c) + 944 + i * 180; }

    void SetUp() override
    {
        clubs.Start(kClubs);
        // Head 0: every club, a cup (kind code 0), rewarding ball 3.
        for (int i = 0; i < 6; i++) Put32(Head(i) + 16, -1);
        PutName(Head(0), "EUROPE");
        // Replaces the -1 that the loop above put in every head. Heads 1 to 5 keep it.
        Put32(Head(0) + 16, 10);
        PutName(Head(0) + 20, "Turfwise Cup");
        Put32(Head(0) + 36, kClubs);
        // The reward is a pair, first the kind and then the number within that kind. The reward
        // test expects it as the text BALL_3.
        Put32(Head(0) + 40, REWARD_BALL), Put32(Head(0) + 44, 3);
        // The list has room for 32 ids, from 48 up to 48 + 4 * 32 = 176, where the next fields
        // start. The 30 clubs leave its last two slots zero.
        for (int i = 0; i < kClubs; i++) Put32(Head(0) + 48 + 4 * i, TestWorld_Club(i));
        Put32(Head(0) + 176, 0), Put32(Head(0) + 180, 1);
        PutName(Head(1), "AFRICA");
        // Country 0: a league of four (legs 2) rewarding shirt 2, a cup of eight.
        PutName(Country(0), "COUNTRY_0");
        // The number of club competitions the country offers. It has to match the entries filled
        // in below, as the screen takes its competition items from it.
        Put32(Country(0) + 16, 2);
        // The entry's own id. The league test expects it back as the prize id in the started
        // competition's rules.
        Put32(Club(0, 0), 11);
        PutName(Club(0, 0) + 4, "Harbour League");
        Put32(Club(0, 0) + 20, 4);
        Put32(Club(0, 0) + 24, REWARD_SHIRT), Put32(Club(0, 0) + 28, 2);
        // These four clubs and the cup's eight further down do not overlap, so a changed selection
        // shows in the ids as well as in the count.
        for (int i = 0; i < 4; i++) Put32(Club(0, 0) + 32 + 4 * i, TestWorld_Club(i));
        Put32(Club(0, 0) + 160, 2), Put32(Club(0, 0) + 164, 1), Put32(Club(0, 0) + 168, 4), Put32(Club(0, 0) + 172, 1),
            Put32(Club(0, 0) + 176, 2);
        Put32(Club(0, 1), 12);
        PutName(Club(0, 1) + 4, "Harbour Cup");
        Put32(Club(0, 1) + 20, 8);
        Put32(Club(0, 1) + 24, 99); // no reward kind
        for (int i = 0; i < 8; i++) Put32(Club(0, 1) + 32 + 4 * i, TestWorld_Club(10 + i));
        Put32(Club(0, 1) + 160, 1), Put32(Club(0, 1) + 164, 1), Put32(Club(0, 1) + 176, 1);
        Install();
        // The last choice, the rewards and the competition are global and outlive a test. Without
        // these resets an earlier test's league and human team could be chosen again when the next
        // one opens the screen.
        GameData::ResetLastMatchChoice();
        FrontEnd_ResetRewards();
        Competition_Reset();
        MakeScreen();
    }
    // Installs the competition image beside an empty second image of the expected size and no
    // first one. A failed assertion leaves only this helper, so the calling test would run on
    // after reporting it.
    void Install()
    {
        std::vector<uint8_t> spu(EDITTABLES_SPU_BYTES, 0);
        ASSERT_EQ(EditTables_SetImages(EditTables_Get(), nullptr, 0, spu.data(), spu.size(), comps.data(), comps.size()), 1);
    }
    // Undoes SetUp from the top down: the screens go first, then the tables are put back to their
    // constructed state, and the club world they refer to stops last.
    void TearDown() override
    {
        screens.Free();
        EditTables_Construct(EditTables_Get());
        clubs.Stop();
    }
    void MakeScreen()
    {
        // League and CupIntro are here because "CONTINUE" moves on to one of them. They need no
        // panels, as the tests only ask for the current screen's name.
        screens.Make({"Base", "TeamSelect", "League", "CupIntro"});
        Panel *header = screens.AddPanel("TeamSelect", "Header");
        screens.Add<TextBox>(header, "TitleText");
        type = screens.AddPanel("TeamSelect", "TeamSelType");
        teamType = screens.Add<SettingButton>(type, "TeamType");
        region = screens.Add<SettingButton>(type, "Region");
        country = screens.Add<SettingButton>(type, "Country");
        competition = screens.Add<SettingButton>(type, "Competition");
        for (const char *t : {"UnlockText1", "UnlockText2", "UnlockText3", "UnlockText4", "UnlockText5"})
            texts.push_back(screens.Add<TextBox>(type, t));
        unlockSpr = screens.Add<PlainBox>(type, "UnlockSpr");
        screens.Add<PlainBox>(type, "StarGraphic");
        screens.Add<PlainBox>(type, "CupGraphic");
        screens.Add<StarsBox>(type, "UnlockStars");
        list = screens.AddPanel("TeamSelect", "TeamList");
        // The first box has a bare name and the others carry column and row in a grid three wide:
        // box 5 is TeamBox_02_01, from 5 % 3 = 2 and 5 / 3 = 1. The star boxes follow the same
        // scheme, so a box and its stars share an index.
        for (int i = 0; i < TEAMSELECT_PAGE; i++) {
            char name[32];
            if (i == 0) std::snprintf(name, sizeof name, "TeamBox");
            else std::snprintf(name, sizeof name, "TeamBox_%02d_%02d", i % 3, i / 3);
            boxes[i] = screens.Add<SelectableButton>(list, name);
        }
        for (int i = 0; i < TEAMSELECT_PAGE; i++) {
            char name[32];
            if (i == 0) std::snprintf(name, sizeof name, "StarBox");
            else std::snprintf(name, sizeof name, "StarBox_%02d_%02d", i % 3, i / 3);
            stars[i] = screens.Add<StarsBox>(list, name);
        }
        screens.Add<PlainBox>(list, "BGBox");
        screens.Add<PlainBox>(list, "Shadowbox");
        Panel *arrows = screens.AddPanel("TeamSelect", "ArrowUpDown");
        up = screens.Add<SelectableButton>(arrows, "UpArrow");
        down = screens.Add<SelectableButton>(arrows, "DownArrow");
        Panel *bar = screens.AddPanel("TeamSelect", "Tooltip");
        for (const char *t : {"T0", "T1", "T2", "T3"}) screens.Add<SelectableButton>(bar, t);
        screen = Screen_FindByName("TeamSelect");
        // Binding comes last, when all the panels and gadgets added above are in place.
        TeamSelect_Bind(screen);
    }
    // Opens the screen as the preset competition mode does. A nonzero custom value asks for custom
    // mode, which needs a custom team selected beforehand.
    void Open(int custom = 0)
    {
        // Value initialisation zeroes the fields that are not set below.
        TeamSelectSetup setup{};
        setup.title = "PRESET COMPETITION";
        setup.headerKey = "PRESET_TITLE";
        setup.mode = TEAMSELECT_MODE_PRESET;
        setup.word4 = 1;
        setup.custom = custom;
        TeamSelect_Setup(&setup);
        ASSERT_EQ(ScreenStack_Push("TeamSelect"), screen);
    }
    // Stands in for a player's step on a setting. The handler gets no gadget, so the new item has
    // to be in place before the call.
    void Step(SettingButton *g, int item)
    {
        g->SetSelectedItem(item);
        TeamSelect_OnSettingChanged();
    }
    int Humans()
    {
        int32_t count = 0, humans = 0;
        TeamSelect_GetPicks(&count, &humans);
        return humans;
    }
    int Shown()
    {
        int n = 0;
        for (SelectableButton *b : boxes) n += b->IsHidden() ? 0 : 1;
        return n;
    }

    TestClubWorld clubs;
    ScreenSet screens;
    // These pointers refer to gadgets made through the screen set, so they must not be used once
    // TearDown has freed it.
    Screen *screen = nullptr;
    Panel *type = nullptr, *list = nullptr;
    SettingButton *teamType = nullptr, *region = nullptr, *country = nullptr, *competition = nullptr;
    std::vector<TextBox *> texts;
    PlainBox *unlockSpr = nullptr;
    SelectableButton *boxes[TEAMSELECT_PAGE] = {};
    StarsBox *stars[TEAMSELECT_PAGE] = {};
    SelectableButton *up = nullptr, *down = nullptr;
};

// Codes 0 and 1 both mean a cup, and the fixture uses each: 0 for the head's cup and 1 for the
// country's. Codes outside 0 to 2 give no kind, on the negative side too.
TEST(TeamSelectKinds, KindCodesStartCupsLeaguesOrNothing)
{
    const struct {
        int32_t code, kind;
    } cases[] = {{0, COMPETITION_CUP}, {1, COMPETITION_CUP}, {2, COMPETITION_LEAGUE},
                 {3, COMPETITION_NONE}, {-1, COMPETITION_NONE}, {99, COMPETITION_NONE}};
    for (const auto &c : cases) EXPECT_EQ(TeamSelect_KindFromCode(c.code), c.kind) << c.code;
}

TEST_F(TeamSelectTest, TheFirstCompetitionShowsItsTeamsSortedAsComputerTeams)
{
    Open();
    int32_t n = 0;
    const int32_t *teams = TeamSelect_GetTeamList(&n);
    ASSERT_EQ(n, kClubs);
    // Compares neighbours without regard to case and lets equal names pass, so the order among
    // clubs of the same name is left open.
    for (int i = 1; i < n; i++) EXPECT_LE(strcasecmp(WorldDb_GetClubName(teams[i - 1]), WorldDb_GetClubName(teams[i])), 0);
    EXPECT_EQ(Humans(), 0);
    EXPECT_EQ(Shown(), TEAMSELECT_PAGE);
    EXPECT_STREQ(boxes[0]->text, WorldDb_GetClubName(teams[0]));
    // The menu's second colour marks a computer team; a human team gets TEAMSELECT_HUMAN_COLOUR.
    EXPECT_EQ(boxes[0]->colour, FrontEnd_GetMenuColour2());
    EXPECT_STREQ(competition->items[competition->selectedItem], "Turfwise Cup");
    // The players' stars are below 1 in a world without category ranges:
    // every mean is a whole number, never negative.
    for (StarsBox *st : stars) EXPECT_GE(st->value, 0.0f);
}

TEST_F(TeamSelectTest, PagesPast24WithTheArrowsAndAtTheGridEdges)
{
    Open();
    EXPECT_TRUE(up->IsHidden());
    EXPECT_FALSE(down->IsHidden());
    // The input filter is called for port 0, so that port has to be on the team list before its
    // focused box can count as a grid edge.
    screen->SetPortPanel(list, 0);
    // Box 22 is in column 22 % 3 = 1 of row 7. Paging down keeps the column and lands in the top
    // row, so the focus is expected on box 1.
    list->SetFocus(boxes[TEAMSELECT_PAGE - 2]); // last row, middle column
    // A result of 0 means the filter used the press up itself; 1 leaves it to the ordinary
    // navigation.
    EXPECT_EQ(screen->inputFilter(screen, 0, SCREENINPUT_DOWN), 0);
    EXPECT_EQ(TeamSelect_GetPage(), 1);
    EXPECT_EQ(Shown(), kClubs - TEAMSELECT_PAGE);
    EXPECT_EQ(list->GetFocused(), boxes[1]);
    EXPECT_FALSE(up->IsHidden());
    EXPECT_TRUE(down->IsHidden());
    // No further page: down on the last page is plain navigation.
    list->SetFocus(boxes[3]);
    EXPECT_EQ(screen->inputFilter(screen, 0, SCREENINPUT_DOWN), 1);
    // The way back keeps the column too: box 2 is at the top right, and going up a page ends on
    // box 23, at the bottom right (23 % 3 = 2).
    list->SetFocus(boxes[2]);
    EXPECT_EQ(screen->inputFilter(screen, 0, SCREENINPUT_UP), 0);
    EXPECT_EQ(TeamSelect_GetPage(), 0);
    EXPECT_EQ(list->GetFocused(), boxes[TEAMSELECT_PAGE - 1]);
    // Each direction is called once more than there are pages to turn, to show that the page stops
    // at 1 and at 0 instead of running past the ends.
    TeamSelect_PageDown(nullptr);
    TeamSelect_PageDown(nullptr);
    EXPECT_EQ(TeamSelect_GetPage(), 1);
    TeamSelect_PageUp(nullptr);
    TeamSelect_PageUp(nullptr);
    EXPECT_EQ(TeamSelect_GetPage(), 0);
}

TEST_F(TeamSelectTest, TogglesClearAndANewCompetitionClearsTheHumans)
{
    Open();
    TeamSelect_OnTeamPressed(boxes[0]);
    TeamSelect_OnTeamPressed(boxes[5]);
    EXPECT_EQ(Humans(), 2);
    EXPECT_EQ(boxes[0]->colour, TEAMSELECT_HUMAN_COLOUR);
    // A second press on the same box takes the human back, while the pick on box 0 stays.
    TeamSelect_OnTeamPressed(boxes[5]);
    EXPECT_EQ(Humans(), 1);
    EXPECT_EQ(boxes[5]->colour, FrontEnd_GetMenuColour2());
    TeamSelect_OnClear(nullptr);
    EXPECT_EQ(Humans(), 0);
    EXPECT_EQ(boxes[0]->colour, FrontEnd_GetMenuColour2());
    // Picks a human again so that the change of team type has something to clear. The same is done
    // before the competition step below.
    TeamSelect_OnTeamPressed(boxes[0]);
    Step(teamType, TEAMSELECT_CLUB);
    EXPECT_EQ(Humans(), 0);
    int32_t n = 0;
    TeamSelect_GetTeamList(&n);
    EXPECT_EQ(n, 4);
    EXPECT_STREQ(competition->items[0], "Harbour League");
    TeamSelect_OnTeamPressed(boxes[1]);
    Step(competition, 1);
    EXPECT_EQ(Humans(), 0);
    TeamSelect_GetTeamList(&n);
    EXPECT_EQ(n, 8);
}

TEST_F(TeamSelectTest, ContinueNeedsAHumanThenStartsTheLeagueAndIsRememberedNextTime)
{
    Open();
    Step(teamType, TEAMSELECT_CLUB);
    // With no human picked, "CONTINUE" only leaves a popup request pending and the team selection
    // stays the current screen.
    TeamSelect_OnContinue(nullptr);
    EXPECT_TRUE(Popup_IsPending());
    EXPECT_EQ(Popup_GetRequestKind(), TEAMSELECT_POPUP_ONE_HUMAN);
    EXPECT_STREQ(Popup_GetRequestLayout(), "Popup_OK");
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("TeamSelect"));
    // Takes up the pending request, so that the next "CONTINUE" starts without one waiting.
    Popup_OpenPending();
    int32_t n = 0;
    const int32_t *teams = TeamSelect_GetTeamList(&n);
    // The id is kept by value because it is compared again after the screen has been left and
    // reopened.
    const int32_t human = teams[2];
    TeamSelect_OnTeamPressed(boxes[2]);
    TeamSelect_OnContinue(nullptr);
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("League"));
    // The rules are built from the table entry: its team count, id and name come back here, and
    // the display type is the mode passed in by Open.
    const Competition *c = GameData::GetCompetition();
    EXPECT_EQ(c->rules.kind, COMPETITION_LEAGUE);
    EXPECT_EQ(c->rules.teamCount, 4);
    EXPECT_EQ(c->rules.legs, 2);
    EXPECT_EQ(c->rules.prizeId, 11);
    EXPECT_EQ(c->rules.displayType, TEAMSELECT_MODE_PRESET);
    EXPECT_STREQ(c->rules.name, "Harbour League");
    EXPECT_EQ(TeamSelect_GetSetup()->competition, GameData::GetCompetition());
    // The remembered choice is an array of words. Box 2 was pressed, so word 2 holds that club,
    // and word 35 holds the team type. The second Open below depends on this memory.
    const int32_t *w = GameData::GetLastMatchChoice()->words;
    EXPECT_EQ(w[2], human);
    EXPECT_EQ(w[37], 1);
    EXPECT_EQ(w[38], 1);
    EXPECT_EQ(w[35], TEAMSELECT_CLUB);
    // Back and in again: the league and its human team are chosen again.
    ScreenStack_Pop(1);
    // Two pops are needed, one for the League screen that "CONTINUE" opened and one for the team
    // selection itself.
    ScreenStack_Pop(1);
    Open();
    EXPECT_EQ(TeamSelect_GetChoice()->teamType, TEAMSELECT_CLUB);
    EXPECT_EQ(TeamSelect_GetChoice()->competition, 0);
    EXPECT_EQ(Humans(), 1);
    int32_t count = 0;
    const TeamSelectPick *picks = TeamSelect_GetPicks(&count, nullptr);
    // Checks both directions for each pick: the remembered club must be human and the others must
    // not be, which the count of one alone would not show.
    for (int i = 0; i < count; i++) EXPECT_EQ(picks[i].state == TEAMSELECT_HUMAN, picks[i].clubId == human);
}

TEST_F(TeamSelectTest, ACupGoesToItsIntroduction)
{
    Open();
    Step(teamType, TEAMSELECT_CLUB);
    // Item 1 is the country's cup of eight. A cup leads to CupIntro, where a league goes straight
    // to League.
    Step(competition, 1);
    TeamSelect_OnTeamPressed(boxes[0]);
    TeamSelect_OnContinue(nullptr);
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("CupIntro"));
    EXPECT_EQ(GameData::GetCompetition()->rules.kind, COMPETITION_CUP);
}

TEST_F(TeamSelectTest, TheRewardRowsShowTheKindItsNameAndTheWonFrame)
{
    Open();
    EXPECT_STREQ(texts[0]->text, Language_GetString("WIN_REWARD", LANGUAGE_FRONTEND));
    EXPECT_STREQ(texts[1]->text, Language_GetString("BALL", LANGUAGE_FRONTEND));
    EXPECT_FALSE(unlockSpr->IsHidden());
    EXPECT_EQ(unlockSpr->currentFrame, TEAMSELECT_FRAME_BALL);
    EXPECT_STREQ(texts[3]->text, Language_GetString("BALL_3", LANGUAGE_FRONTEND));
    // Changing the value does not redraw the rows, so ShowReward is called by hand. The won
    // picture is the frame right after the plain one.
    FrontEnd_SetRewardValue(1);
    TeamSelect_ShowReward();
    EXPECT_EQ(unlockSpr->currentFrame, TEAMSELECT_FRAME_BALL + 1);
    EXPECT_STREQ(texts[0]->text, Language_GetString("WON", LANGUAGE_FRONTEND));
    Step(teamType, TEAMSELECT_CLUB);
    // The shirt shows its plain frame although the ball was just marked as won, so the mark does
    // not carry over to another reward.
    EXPECT_EQ(unlockSpr->currentFrame, TEAMSELECT_FRAME_SHIRT);
    Step(competition, 1); // a kind outside the table: nothing shown
    EXPECT_TRUE(unlockSpr->IsHidden());
    EXPECT_TRUE(texts[1]->IsHidden());
}

// Damaged counts stay within the lists: 40 teams show the entry's 32, a
// country claiming 9 competitions offers 5.
TEST_F(TeamSelectTest, DamagedCountsStayWithinTheLists)
{
    // Forty ids from offset 48 would end at 208, past the head's 196 bytes. The count is cut to
    // the 32 slots, and the two that SetUp left zero are still counted.
    Put32(Head(0) + 36, 40);
    // Only five entries fit in a country, so a sixth would be read from the next country's bytes.
    Put32(Country(0) + 16, 9);
    Install();
    Open();
    int32_t n = 0;
    TeamSelect_GetTeamList(&n);
    EXPECT_EQ(n, TEAMSELECT_TEAMS);
    Step(teamType, TEAMSELECT_CLUB);
    EXPECT_EQ(competition->itemCount, TEAMSELECT_COUNTRY_COMPS);
    EXPECT_EQ(TeamSelect_CountryEntryCount(comps.data(), EDITTABLES_COMP_CLUB, 0), TEAMSELECT_COUNTRY_COMPS);
    TeamSelectEntry e;
    // Index 6 is the first past the six heads. The next two calls try a country number outside the
    // table and a null image, and each must be refused.
    EXPECT_FALSE(TeamSelect_ReadEntry(comps.data(), EDITTABLES_COMP_HEAD, 0, 6, &e));
    EXPECT_FALSE(TeamSelect_ReadEntry(comps.data(), EDITTABLES_COMP_CLUB, 9, 0, &e));
    EXPECT_FALSE(TeamSelect_ReadEntry(nullptr, EDITTABLES_COMP_CLUB, 0, 0, &e));
}

} // namespace

namespace {
// Custom mode plays the chosen country's career competitions: the custom
// team takes the place of the entry's custom club, is always human, and
// neither a press nor "CLEAR" makes it a computer team.
TEST_F(TeamSelectTest, TheCustomTeamTakesItsPlaceAndStaysHuman)
{
    // The career competitions have their own count at 20, just after the club count, and their
    // entries start at 24.
    Put32(Country(0) + 20, 1);
    uint8_t *career = Country(0) + 24;
    Put32(career, 40);
    PutName(career + 4, "Coast Shield");
    Put32(career + 20, 4);
    Put32(career + 24, TestWorld_Club(2)); // the custom team plays in its place
    // The team list starts at 36 here, not at 32 as in a club entry, because the custom club's id
    // is an extra word ahead of it.
    for (int i = 0; i < 4; i++) Put32(career + 36 + 4 * i, TestWorld_Club(i));
    Install();
    // The selected custom team is global state, and it is set before the screen opens and builds
    // its team list.
    CustomTeam_SetSelectedIndex(CUSTOMTEAM_FIRST_ID);
    Open(1);
    Step(teamType, TEAMSELECT_CLUB);
    int32_t n = 0;
    const int32_t *teams = TeamSelect_GetTeamList(&n);
    ASSERT_EQ(n, 4);
    // Copied so that the checks below work on the list as it was at this point.
    const std::vector<int32_t> list(teams, teams + n);
    // The custom team must be in and club 2 out, with the count still 4: it replaces the club and
    // is not added to the list.
    EXPECT_NE(std::find(list.begin(), list.end(), CUSTOMTEAM_FIRST_ID), list.end());
    EXPECT_EQ(std::find(list.begin(), list.end(), TestWorld_Club(2)), list.end());
    EXPECT_EQ(Humans(), 1);
    // Presses all 24 boxes, including those beyond the four teams. The three ordinary clubs turn
    // human and "CLEAR" turns them back, so a single human must remain.
    for (SelectableButton *b : boxes) TeamSelect_OnTeamPressed(b);
    TeamSelect_OnClear(nullptr);
    int32_t count = 0, humans = 0;
    const TeamSelectPick *picks = TeamSelect_GetPicks(&count, &humans);
    EXPECT_EQ(humans, 1);
    for (int i = 0; i < count; i++)
        EXPECT_EQ(picks[i].state == TEAMSELECT_HUMAN, picks[i].clubId == CUSTOMTEAM_FIRST_ID) << i;
    // SetUp does not reset the selected custom team, so the test puts it back itself.
    CustomTeam_SetSelectedIndex(CUSTOMTEAM_NONE_SELECTED);
}
} // namespace
