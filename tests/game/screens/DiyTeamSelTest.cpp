// The do-it-yourself team grid on panels built in code over a world of 24
// clubs in one list: the mini grid's shapes and slots, picks and a full
// grid, "RANDOM", "DONE" and the competition it starts for each kind.
#include "Core/system/Random.h"
#include "game/data/Competition.h"
#include "game/data/GameData.h"
#include "game/data/WorldDb.h"
#include "game/screens/DIY.h"
#include "game/screens/CustomTeam.h"
#include "game/screens/DIYTeamSel.h"
#include "game/ui/frontend/Popup.h"
#include "game/ui/gadgets/GameGadget.h"
#include "game/ui/gadgets/SettingButton.h"
#include "tests/game/screens/ScreenTestSupport.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <strings.h>
#include <vector>
#include <string>

namespace {

// More than the 16 of the largest cup filled here, but fewer than the 32 slots of a full grid, so
// a random fill can run out of clubs.
constexpr int kClubs = 24;

// SetUp builds the grid's panels and binds the screen, but does not push it. Open writes the
// shared set-up, pushes the screen and selects the club list, so it has to be called before boxes
// are pressed.
class DiyTeamSel : public ::testing::Test {
protected:
    // SetUp runs after the object has been constructed, so a derived fixture can override this to
    // get a world of another size.
    virtual int Clubs() const { return kClubs; }
    void SetUp() override
    {
        clubs.Start(Clubs());
        // The generator is shared by the whole process and may have been started by an earlier
        // test, so it is set up once. The seed below is applied for each test and makes the random
        // fills repeatable.
        if (!Random_IsInitialised()) {
            RandomParams p;
            Random_GetDefaults(&p);
            Random_Init(&p);
        }
        Random_Seed(0, 1234);
        Competition_Reset();
        // "League" and "CupIntro" are there because DONE opens one of them after starting a
        // competition.
        screens.Make({"Base", "DIYTeamSel", "League", "CupIntro"});
        Panel *list = screens.AddPanel("DIYTeamSel", "TeamList");
        // The team boxes fill rows of three, with the column first in the name. Box 5 is column 2
        // of row 1, "TeamBox_02_01".
        for (int i = 0; i < DIYTEAMSEL_PAGE; i++) boxes[i] = screens.Add<SelectableButton>(list, Cell("TeamBox", i % 3, i / 3).c_str());
        Panel *type = screens.AddPanel("DIYTeamSel", "DIYSelType");
        teamType = screens.Add<SettingButton>(type, "TeamType");
        screens.Add<SettingButton>(type, "Region");
        screens.Add<SettingButton>(type, "Country");
        screens.Add<SettingButton>(type, "Competition");
        Panel *mini = screens.AddPanel("DIYTeamSel", "DIYMiniBox");
        // The mini boxes run down columns of eleven instead, so slot 11 is the top of the second
        // column, "SmallBox_01_00".
        for (int i = 0; i < DIYTEAMSEL_MINI_SLOTS; i++)
            minis[i] = screens.Add<SelectableButton>(mini, Cell("SmallBox", i / 11, i % 11).c_str());
        Panel *button = screens.AddPanel("DIYTeamSel", "DIYButton");
        title = screens.Add<TextBox>(button, "Title");
        Panel *bar = screens.AddPanel("DIYTeamSel", "Tooltip");
        for (const char *t : {"T0", "T1", "T2", "T3"}) screens.Add<SelectableButton>(bar, t);
        screen = Screen_FindByName("DIYTeamSel");
        DIYTeamSel_Bind(screen);
    }
    void TearDown() override
    {
        screens.Free();
        clubs.Stop();
    }
    // Column 0 of row 0 has the bare name; any other cell has both numbers added in two digits.
    static std::string Cell(const char *name, int c, int r)
    {
        if (c == 0 && r == 0) return name;
        char cell[48];
        std::snprintf(cell, sizeof cell, "%s_%02d_%02d", name, c, r);
        return cell;
    }
    // The set-up as a rules screen leaves it, the club list chosen.
    void Open(int kind, int teams, int custom = 0)
    {
        // Clears the picks of an earlier pass, since a test may open the grid more than once.
        DIYTeamSel_ResetState();
        DiySetup *d = DIY_GetSetup();
        d->name = "Grid Cup";
        d->kind = kind;
        d->teamCount = teams;
        // A tournament is split into two groups, so 8 teams make 4 per group. The other kinds use
        // 1 for both words.
        d->groupCount = kind == DIY_KIND_TOURNAMENT ? 2 : 1;
        d->teamsPerGroup = kind == DIY_KIND_TOURNAMENT ? teams / 2 : 1;
        d->leagueLegs = 1, d->otherLegs = 1, d->qualifiers = kind == DIY_KIND_TOURNAMENT ? 2 : 1;
        d->custom = custom;
        ASSERT_EQ(ScreenStack_Push("DIYTeamSel"), screen);
        // The choice is set and its handler then run by hand, so that the list on the boxes is the
        // list of clubs.
        teamType->SetSelectedItem(DIY_TEAMTYPE_CLUB);
        DIYTeamSel_OnChoiceChanged();
    }
    // Returns the number of picks and, if a pointer is given, how many of them are human.
    int Picks(int *humans = nullptr)
    {
        int32_t n = 0, h = 0;
        DIYTeamSel_GetPicks(&n, &h);
        if (humans) *humans = h;
        return n;
    }

    TestClubWorld clubs;
    ScreenSet screens;
    Screen *screen = nullptr;
    SelectableButton *boxes[DIYTEAMSEL_PAGE] = {};
    SelectableButton *minis[DIYTEAMSEL_MINI_SLOTS] = {};
    SettingButton *teamType = nullptr;
    TextBox *title = nullptr;
};

TEST(DiyTeamSelGrid, MiniGridShapesAndTheTwoColumnSkip)
{
    const struct {
        // A column holds up to 11 boxes. Up to 22 teams are split evenly over one or two columns,
        // so 14 makes 2 x 7, whereas a larger number uses three columns of 11 that need not be
        // full.
        int n, columns, rows;
    } shapes[] = {{2, 1, 2}, {11, 1, 11}, {12, 2, 6}, {14, 2, 7}, {22, 2, 11}, {24, 3, 11}, {32, 3, 11}};
    for (const auto &c : shapes) {
        int columns = 0, rows = 0;
        DIYTeamSel_MiniShape(c.n, &columns, &rows);
        EXPECT_EQ(columns, c.columns) << c.n;
        EXPECT_EQ(rows, c.rows) << c.n;
    }
    // 14 teams: two columns of 7; the second column's first box shows pick 7.
    EXPECT_EQ(DIYTeamSel_MiniSlotToPick(6, 14), 6);
    // Slots are numbered by the full column of 11. With 14 teams slots 7 to 10 lie below the first
    // column's seven boxes and show nothing. Slot 11 starts the second column with pick 7, and
    // slot 17 ends it with pick 13.
    EXPECT_EQ(DIYTeamSel_MiniSlotToPick(7, 14), -1);
    EXPECT_EQ(DIYTeamSel_MiniSlotToPick(11, 14), 7);
    EXPECT_EQ(DIYTeamSel_MiniSlotToPick(17, 14), 13);
    // Three columns are filled without a gap, so slot and pick are the same number.
    EXPECT_EQ(DIYTeamSel_MiniSlotToPick(23, 24), 23);
    EXPECT_EQ(DIYTeamSel_MiniSlotToPick(5, 8), 5);
}

TEST_F(DiyTeamSel, PressesAddToggleAndRemoveAndAFullGridTakesNoMore)
{
    Open(DIY_KIND_LEAGUE, 4);
    // The text is checked for null before it is searched. The spaces around the 4 keep a longer
    // number containing that digit from matching.
    EXPECT_EQ(title->text ? std::string(title->text).find(" 4 ") != std::string::npos : false, true) << title->text;
    int32_t listed = 0;
    DIYTeamSel_GetClubList(&listed);
    EXPECT_EQ(listed, kClubs);
    // The first press on a club adds it as a computer side. A second press makes it human and a
    // third removes it.
    for (int i = 0; i < 4; i++) DIYTeamSel_OnTeamPressed(boxes[i]);
    EXPECT_EQ(Picks(), 4);
    EXPECT_EQ(boxes[0]->colour, DIYTEAMSEL_COMPUTER_COLOUR);
    DIYTeamSel_OnTeamPressed(boxes[9]); // full: nothing
    EXPECT_EQ(Picks(), 4);
    int humans = 0;
    DIYTeamSel_OnTeamPressed(boxes[1]);
    Picks(&humans);
    EXPECT_EQ(humans, 1);
    EXPECT_EQ(boxes[1]->colour, DIYTEAMSEL_HUMAN_COLOUR);
    EXPECT_EQ(minis[1]->colour, DIYTEAMSEL_HUMAN_COLOUR);
    // Four teams need mini boxes 0 to 3; box 4 and beyond have no slot to show.
    EXPECT_FALSE(minis[3]->IsHidden());
    EXPECT_TRUE(minis[4]->IsHidden());
    DIYTeamSel_OnTeamPressed(boxes[1]); // human: removed, the others move up
    EXPECT_EQ(Picks(&humans), 3);
    EXPECT_EQ(humans, 0);
    int32_t n = 0;
    const DiyGridPick *p = DIYTeamSel_GetPicks(&n, nullptr);
    const int32_t *list = DIYTeamSel_GetClubList(nullptr);
    // The picks came from list entries 0 to 3. With entry 1 gone, the pick made from entry 2 has
    // moved up into its place.
    EXPECT_EQ(p[1].clubId, list[2]);
    DIYTeamSel_OnMiniPressed(minis[0]); // computer to human by its mini box
    Picks(&humans);
    EXPECT_EQ(humans, 1);
}

TEST_F(DiyTeamSel, RandomFillsOnlyTheEmptySlotsWithoutRepeats)
{
    Open(DIY_KIND_CUP, 16);
    // Two presses on the same box leave one human pick in the grid. The random fill must keep it
    // in front and add computer sides after it.
    DIYTeamSel_OnTeamPressed(boxes[5]);
    DIYTeamSel_OnTeamPressed(boxes[5]);
    const int32_t first = DIYTeamSel_GetClubList(nullptr)[5];
    DIYTeamSel_FillRandom(nullptr);
    int32_t n = 0, humans = 0;
    const DiyGridPick *p = DIYTeamSel_GetPicks(&n, &humans);
    ASSERT_EQ(n, 16);
    EXPECT_EQ(humans, 1);
    EXPECT_EQ(p[0].clubId, first);
    std::set<int32_t> ids;
    for (int i = 0; i < n; i++) ids.insert(p[i].clubId);
    // A set drops duplicates, so 16 different ids mean that no club was drawn twice.
    EXPECT_EQ(ids.size(), 16u);
    // Every club picked: a larger grid stops with what there is.
    DIY_GetSetup()->teamCount = 32;
    // The grid now asks for 32 while 16 of the 24 clubs are already taken. The fill adds the
    // remaining eight and has to end there instead of drawing on.
    DIYTeamSel_FillRandom(nullptr);
    EXPECT_EQ(Picks(), kClubs);
}

TEST_F(DiyTeamSel, DoneNeedsAHumanAndAFullGrid)
{
    Open(DIY_KIND_LEAGUE, 4);
    DIYTeamSel_OnTeamPressed(boxes[0]);
    DIYTeamSel_OnTeamPressed(boxes[0]);
    // There is a human by now, but just one of four slots is filled, so a popup is requested and
    // the grid stays open.
    DIYTeamSel_OnDone(nullptr);
    EXPECT_EQ(Popup_GetRequestKind(), DIYTEAMSEL_POPUP_DONE);
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("DIYTeamSel"));
    // Opening the request clears it from the pending state, so the next check can see only a new
    // one.
    Popup_OpenPending();
    DIYTeamSel_OnTeamPressed(boxes[0]); // removed again: no human
    for (int i = 0; i < 4; i++) DIYTeamSel_OnTeamPressed(boxes[i]);
    // The grid is full this time, but with four computer sides, so the missing human alone is
    // enough to hold it back.
    DIYTeamSel_OnDone(nullptr);
    EXPECT_TRUE(Popup_IsPending());
    Popup_OpenPending();
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("DIYTeamSel"));
}

TEST_F(DiyTeamSel, DoneStartsEachKindAndOpensItsScreen)
{
    const struct {
        int kind, teams;
        // A tournament is started as a cup, so its kind differs from the one in the set-up.
        int32_t competitionKind;
        const char *opens;
    } cases[] = {{DIY_KIND_LEAGUE, 8, COMPETITION_LEAGUE, "League"},
                 {DIY_KIND_CUP, 8, COMPETITION_CUP, "CupIntro"},
                 {DIY_KIND_TOURNAMENT, 8, COMPETITION_CUP, "CupIntro"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        while (!ScreenStack_IsCurrentScreenNamed("Base")) ScreenStack_Pop(1);
        Open(c.kind, c.teams);
        DIYTeamSel_FillRandom(nullptr);
        // The random fill adds computer sides, and DONE asks for a human. Pressing the first mini
        // box turns that pick into one.
        DIYTeamSel_OnMiniPressed(minis[0]);
        DIYTeamSel_OnDone(nullptr);
        EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed(c.opens));
        const Competition *comp = GameData::GetCompetition();
        EXPECT_EQ(comp->rules.kind, c.competitionKind);
        EXPECT_EQ(comp->rules.teamCount, c.teams);
        EXPECT_EQ(comp->rules.displayType, DIY_DISPLAY_TYPE);
        EXPECT_EQ(comp->rules.prizeId, DIY_PRIZE);
        EXPECT_STREQ(comp->rules.name, "Grid Cup");
        EXPECT_EQ(Competition_GetTeamCount(), c.teams);
    }
}

// A list of 40 clubs shows the first 32 by name.
class DiyTeamSelLongList : public DiyTeamSel {
protected:
    // Eight more clubs than the list can hold.
    int Clubs() const override { return 40; }
};

TEST_F(DiyTeamSelLongList, ALongerListShowsItsFirst32ByName)
{
    Open(DIY_KIND_LEAGUE, 4);
    int32_t n = 0;
    const int32_t *list = DIYTeamSel_GetClubList(&n);
    ASSERT_EQ(n, DIYTEAMSEL_LIST_CAPACITY);
    std::vector<std::string> names;
    // The expected order is worked out from the world's own names, sorted without regard to case.
    // Names are compared instead of ids, because clubs with equal names could stand in either
    // order.
    for (int i = 0; i < 40; i++) names.push_back(WorldDb_GetClubName(TestWorld_Club(i)));
    std::sort(names.begin(), names.end(), [](const std::string &a, const std::string &b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
    for (int i = 0; i < n; i++) EXPECT_EQ(strcasecmp(WorldDb_GetClubName(list[i]), names[i].c_str()), 0) << i;
    DIYTeamSel_OnTeamPressed(boxes[0]);
    EXPECT_EQ(Picks(), 1);
}

} // namespace

namespace {
// Custom mode: the custom team joins as a human pick and no press takes it
// out; a computer pick pressed leaves the grid.
TEST_F(DiyTeamSel, TheCustomTeamIsAHumanPickThatNeverLeaves)
{
    // The custom team has to be selected before the grid opens, as it is entering in custom mode
    // that puts it among the picks.
    CustomTeam_SetSelectedIndex(CUSTOMTEAM_FIRST_ID);
    Open(DIY_KIND_LEAGUE, 4, 1);
    int humans = 0;
    ASSERT_EQ(Picks(&humans), 1);
    EXPECT_EQ(humans, 1);
    EXPECT_EQ(DIYTeamSel_GetPicks(nullptr, nullptr)[0].clubId, CUSTOMTEAM_FIRST_ID);
    // Outside custom mode a press on a human pick would remove it. Here the custom team has to
    // stay, as the count shows.
    DIYTeamSel_OnMiniPressed(minis[0]);
    EXPECT_EQ(Picks(&humans), 1);
    EXPECT_EQ(humans, 1);
    DIYTeamSel_OnTeamPressed(boxes[0]);
    DIYTeamSel_OnTeamPressed(boxes[1]);
    EXPECT_EQ(Picks(&humans), 3);
    EXPECT_EQ(humans, 1);
    // In custom mode a computer pick does not turn human when pressed but leaves at once: three
    // picks become two, with the same one human.
    DIYTeamSel_OnMiniPressed(minis[1]); // a computer pick: out
    EXPECT_EQ(Picks(&humans), 2);
    DIYTeamSel_OnMiniPressed(minis[0]);
    EXPECT_EQ(Picks(&humans), 2);
    EXPECT_EQ(DIYTeamSel_GetPicks(nullptr, nullptr)[0].clubId, CUSTOMTEAM_FIRST_ID);
    // The selection outlives the screen, so it is cleared for the tests that follow.
    CustomTeam_SetSelectedIndex(CUSTOMTEAM_NONE_SELECTED);
}
} // namespace
