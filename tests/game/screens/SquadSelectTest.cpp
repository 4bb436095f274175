// The squad selection on a world of two clubs: the formation table, the row
// layout and its neighbour links, exchanges, the confirmations before a
// match and the halves during one.
#include "game/common/Tweak.h"
#include "game/data/Competition.h"
#include "game/data/GameData.h"
#include "game/data/SquadPick.h"
#include "game/data/TeamSheet.h"
#include "game/screens/PreMatchV.h"
#include "game/screens/SquadSelect.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/gadgets/GameGadget.h"
#include "game/ui/menu/PadMap.h"
#include "tests/game/screens/ScreenTestSupport.h"
#include "tests/support/ScriptedPads.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace {

// The size given to the "BackBox" of both pitches and to SquadSelect_RowPoint; the two must agree,
// or the expected places would not match the rows on the screen. At this size the formation
// table's coordinates come through unscaled: the 4-4-2 keeper stands at 15, 112 in both.
constexpr float kPitchW = 300.0f, kPitchH = 224.0f;
// AddRows uses the position in this array as the SQUADCOL_ number, so the order must follow those
// constants.
const char *const kColumns[SQUADSELECT_COLUMNS] = {"PNum",  "PName", "PType",   "PStars",  "PRed1",
                                                   "PRed2", "PRed3", "PYellow", "PInjury", "OnOff"};

// A competition of two clubs with a full selection screen, built without a script. The arrays are
// indexed by side, 0 for home and 1 for away. SetUp leaves the home side to the user on port 0 and
// the away side to the computer; a test that wants it otherwise calls SetHuman before Open.
class SquadSelectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        world.Start(2);
        TeamSheet_Init();
        FrontEnd_CreateSquadPicks();
        // SquadPick gets its picks through this function, so the picks are created first.
        SquadPick_SetSource(FrontEnd_GetSquadPick);
        Competition_Construct(GameData::GetCompetition());
        CompetitionRules rules;
        Competition_InitRules(&rules);
        rules.kind = 0;
        rules.teamCount = 2;
        rules.groupCount = 1;
        rules.teams[0] = {TestWorld_Club(0), 1};
        rules.teams[1] = {TestWorld_Club(1), 1};
        rules.displayType = 0;
        ASSERT_EQ(Competition_Start(GameData::GetCompetition(), &rules), 0);
        // Set on the competition itself after the start, not in the local rules that were passed
        // in.
        GameData::GetCompetition()->rules.nextHumanClub = TestWorld_Club(0);
        FrontEnd_SetSideTeam(0, TestWorld_Club(0));
        FrontEnd_SetSideTeam(1, TestWorld_Club(1));
        ScriptedPads_Install();
        // Ports 0 and 1 are connected, 2 and 3 are not, which is enough for one user on either
        // side.
        for (int p = 0; p < 4; p++) ScriptedPads_Connect(p, p < 2 ? 1 : 0);
        SetHuman(0, 0);
        SetHuman(1, -1);

        // "Base" is the screen that going back must reach, and "PreMatchV" the one that opens when
        // both sides are done.
        screens.Make({"Base", "SquadSelect", "PreMatchV"});
        const char *sides[2][7] = {{"HomePlyrs", "HomeSubs", "HPlayerInfo", "HomeWaiting", "PitchL", "HomeFormation", "HomeTooltip"},
                                   {"AwayPlyrs", "AwaySubs", "APlayerInfo", "AwayWaiting", "PitchR", "AwayFormation", "AwayTooltip"}};
        for (int s = 0; s < 2; s++) {
            AddRows(screens.AddPanel("SquadSelect", sides[s][0]), SQUADSELECT_ELEVEN);
            AddRows(screens.AddPanel("SquadSelect", sides[s][1]), SQUADSELECT_SUBS);
            Panel *info = screens.AddPanel("SquadSelect", sides[s][2]);
            for (const char *n : {"OffPlayerName", "OnPlayerName"}) screens.Add<TextBox>(info, n);
            screens.Add<PlainBox>(info, "OverallBox");
            // Both sides use the same gadget names; what tells them apart is the panel,
            // "HPlayerInfo" or "APlayerInfo".
            ok[s] = screens.Add<SelectableButton>(info, "OKBoxHome");
            screens.Add<PlainBox>(info, "OKBoxHomeShad");
            arrows[s] = screens.Add<PlainBox>(info, "LArrow");
            screens.Add<PlainBox>(info, "RArrow");
            waiting[s] = screens.AddPanel("SquadSelect", sides[s][3]);
            screens.Add<PlainBox>(waiting[s], "WaitBox");
            screens.Add<TextBox>(waiting[s], "WaitText");
            pitch[s] = screens.AddPanel("SquadSelect", sides[s][4]);
            PlainBox *back = screens.Add<PlainBox>(pitch[s], "BackBox");
            // The box needs a size, since a width of 0 makes SquadSelect_RowPoint place nothing.
            back->SetSize(kPitchW, kPitchH);
            Panel *form = screens.AddPanel("SquadSelect", sides[s][5]);
            screens.Add<TextBox>(form, "TVTBox");
            formation[s] = screens.Add<TextBox>(form, "FormChooser");
            Panel *bar = screens.AddPanel("SquadSelect", sides[s][6]);
            for (int i = 0; i < 4; i++) {
                char name[8];
                std::snprintf(name, sizeof name, "T%d", i);
                bars[s][i] = screens.Add<SelectableButton>(bar, name);
            }
        }
        screens.MakePopups();
        screen = Screen_FindByName("SquadSelect");
        // Bound once the panels, their gadgets and the popups are in place.
        SquadSelect_Bind(screen);
        // Both ratings start at zero, so that a value found after the confirmation was written by
        // it.
        Tweak_SetTeamRating(0, 0.0f);
        Tweak_SetTeamRating(1, 0.0f);
    }
    void TearDown() override
    {
        screens.Free();
        ScriptedPads_Remove();
        FrontEnd_FreeSquadPicks();
        // The tests that open the screen during a match must not leave that state to the next one.
        TeamSheet_SetInMatch(0);
        Competition_Reset();
        world.Stop();
    }
    // Row gadgets as the script's grid makes them: "Player", "Player_00_01", ...
    void AddRows(Panel *panel, int rows)
    {
        for (int r = 0; r < rows; r++) {
            char name[32];
            if (r == 0) std::snprintf(name, sizeof name, "Player");
            else std::snprintf(name, sizeof name, "Player_00_%02d", r);
            screens.Add<SelectableButton>(panel, name);
        }
        for (int c = 0; c < SQUADSELECT_COLUMNS; c++)
            for (int r = 0; r < rows; r++) {
                char name[32];
                if (r == 0) std::snprintf(name, sizeof name, "%s", kColumns[c]);
                else std::snprintf(name, sizeof name, "%s_00_%02d", kColumns[c], r);
                // The stars get a StarsBox, the marks from SQUADCOL_RED1 on plain boxes and the
                // columns before them texts. The casts give the three branches the common type
                // Gadget, which the conditional operator needs.
                Gadget *g = c == SQUADCOL_STARS ? static_cast<Gadget *>(screens.Add<StarsBox>(panel, name))
                            : c >= SQUADCOL_RED1 ? static_cast<Gadget *>(screens.Add<PlainBox>(panel, name))
                                                 : static_cast<Gadget *>(screens.Add<TextBox>(panel, name));
                // Only row 0 gets a place, x = 2 + c and y = 1, so column 3 sits at 5, 1. The
                // offset must carry over to the other rows, which the placement test checks with
                // the name column.
                if (r == 0) g->SetPosition(2.0f + (float)c, 1.0f); // the first row's scripted place
            }
    }
    // A port of -1 gives the side to the computer. The side's second player slot is emptied in
    // both cases, so a side has one user at most.
    void SetHuman(int side, int port)
    {
        FrontEnd_SetSideControl(side, port >= 0 ? 1 : 0);
        FrontEnd_SetSidePlayerPort(side, 0, port);
        FrontEnd_SetSidePlayerPort(side, 1, -1);
    }
    // The opened word has one byte for a side: 1 opens the home half alone, 0x0101 opens both. The
    // assertion at the end leaves this helper and not the calling test.
    void Open(int inMatch = 0, int opened = 0)
    {
        int32_t options[SQUADSELECT_OPTION_WORDS] = {};
        options[SQUADSELECT_OPT_IN_MATCH] = inMatch;
        options[SQUADSELECT_OPT_ORIGIN] = 1;
        options[SQUADSELECT_OPT_OPENED] = opened;
        SquadSelect_SetOptions(options);
        ASSERT_EQ(ScreenStack_Push("SquadSelect"), screen);
    }
    SquadPick *Pick(int side) { return FrontEnd_GetSquadPick(side); }
    TestClubWorld world;
    ScreenSet screens;
    SelectableButton *ok[2] = {};
    PlainBox *arrows[2] = {};
    Panel *waiting[2] = {}, *pitch[2] = {};
    TextBox *formation[2] = {};
    SelectableButton *bars[2][4] = {};
    Screen *screen = nullptr;
};

TEST(SquadSelectTables, FormationsCycleThroughTheirNames)
{
    const char *names[SQUADSELECT_FORMATIONS] = {"6-3-1", "5-4-1", "5-3-2", "5-2-3", "4-5-1", "SWP",
                                                 "4-4-2", "4-3-3", "4-2-4", "3-5-2", "3-4-3", "3-3-4"};
    // The walk follows NextFormation instead of counting, so it checks the names and their order
    // together. Twelve steps from 0 must end at 0 again.
    int f = 0;
    for (int i = 0; i < SQUADSELECT_FORMATIONS; i++) {
        EXPECT_STREQ(SquadSelect_GetFormationName(f), names[i]);
        f = SquadSelect_NextFormation(f);
    }
    EXPECT_EQ(f, 0);
    EXPECT_EQ(SquadSelect_NextFormation(11), 0);
    // Twelve formations give the indices 0 to 11. Outside them the name is an empty string, while
    // the points are null.
    EXPECT_STREQ(SquadSelect_GetFormationName(12), "");
    EXPECT_EQ(SquadSelect_GetFormationPoints(-1), nullptr);
}

TEST(SquadSelectTables, RowPointsAreNormalisedMirroredAndOffset)
{
    // At home the place is x - 150, y - 7; away it is mirrored on both axes, 300 - x + 130 and 224
    // - y - 11. The keeper at 15, 112 thus goes to -135, 105 at home and to 415, 101 away. The
    // last case does the same for a forward at 258, 19: 172, 194.
    const struct {
        int side, formation, entry;
        float x, y;
    } cases[] = {
        {0, 6, 0, 15.0f - 150.0f, 112.0f - 7.0f},                 // the home keeper
        {1, 6, 0, 300.0f - 15.0f + 150.0f - 20.0f, 112.0f - 11.0f}, // the away keeper, mirrored
        {0, 0, 1, 105.0f - 150.0f, 19.0f - 7.0f},
        {1, 11, 7, 300.0f - 258.0f + 130.0f, 224.0f - 19.0f - 11.0f},
    };
    for (const auto &c : cases) {
        const SquadSelectPoint p = SquadSelect_RowPoint(c.side, c.formation, c.entry, kPitchW, kPitchH);
        EXPECT_NEAR(p.x, c.x, 1e-3f) << c.side << " " << c.formation << " " << c.entry;
        EXPECT_NEAR(p.y, c.y, 1e-3f) << c.side << " " << c.formation << " " << c.entry;
    }
    // A box without size places nothing.
    const SquadSelectPoint none = SquadSelect_RowPoint(0, 6, 0, 0.0f, kPitchH);
    EXPECT_EQ(none.x, 0.0f);
}

TEST(SquadSelectTables, NeighboursWeighTheDistanceAcross)
{
    // 4-4-2: the keeper's right neighbour is the nearer of two tied backs,
    // the earlier one; he has no left neighbour.
    SquadSelectPoint points[SQUADSELECT_ELEVEN];
    for (int i = 0; i < SQUADSELECT_ELEVEN; i++) points[i] = SquadSelect_GetFormationPoints(6)[i];
    int links[SQUADSELECT_ELEVEN][4];
    SquadSelect_FindNeighbours(points, links);
    // The keeper stands at 15, 112 and backs 2 and 3 at y 81 and 143, both 31 across from him.
    // With equal distances the lower index wins.
    EXPECT_EQ(links[0][SELECTLINK_RIGHT], 2);
    EXPECT_EQ(links[0][SELECTLINK_LEFT], -1);
    // The same two backs are his neighbours up and down, because y grows downwards: 81 lies above
    // 112 and 143 below.
    EXPECT_EQ(links[0][SELECTLINK_UP], 2);
    EXPECT_EQ(links[0][SELECTLINK_DOWN], 3);
    // Back 1 is at the top edge, y 19, so nobody lies above him and the link is -1.
    EXPECT_EQ(links[1][SELECTLINK_UP], -1);
    EXPECT_EQ(links[1][SELECTLINK_DOWN], 2);
    EXPECT_EQ(links[1][SELECTLINK_RIGHT], 5);
    // The across weight: along 10 and across 10 (20.5) loses to along 20 and across 0.
    SquadSelectPoint made[SQUADSELECT_ELEVEN] = {{0, 0}, {10, 10}, {20, 0}};
    // The other eight go far to the left, at x -103 to -110, so none of them can be a neighbour to
    // the right of entry 0.
    for (int i = 3; i < SQUADSELECT_ELEVEN; i++) made[i] = {-100.0f - (float)i, -100.0f};
    SquadSelect_FindNeighbours(made, links);
    EXPECT_EQ(links[0][SELECTLINK_RIGHT], 2);
    // Moved from 20 to 20.6, entry 2 is now just farther than the 20.5 of the diagonal entry 1, so
    // the choice flips. The two checks hold the weight between narrow bounds.
    made[2] = {20.6f, 0};
    SquadSelect_FindNeighbours(made, links);
    EXPECT_EQ(links[0][SELECTLINK_RIGHT], 1);
}

TEST(SquadSelectTables, NormalisingRanksTheDistinctValues)
{
    SquadSelectPoint points[SQUADSELECT_ELEVEN];
    // Copied first, because the points are normalised in place and the formation table must stay
    // as it is.
    for (int i = 0; i < SQUADSELECT_ELEVEN; i++) points[i] = SquadSelect_GetFormationPoints(6)[i];
    SquadSelect_NormalisePoints(points);
    // x: 15, 74, 166, 258 (four values); y: 19, 81, 112, 143, 205 (five).
    EXPECT_FLOAT_EQ(points[0].x, 0.0f);
    EXPECT_FLOAT_EQ(points[1].x, 0.25f);
    EXPECT_FLOAT_EQ(points[10].x, 0.75f);
    EXPECT_FLOAT_EQ(points[0].y, 0.4f);
    EXPECT_FLOAT_EQ(points[4].y, 0.8f);
}

TEST_F(SquadSelectTest, BeforeAMatchTheElevensArePickedAndPlaced)
{
    Open();
    for (int side = 0; side < 2; side++) {
        const int f = SquadSelect_GetSideFormation(side);
        ASSERT_GE(f, 0);
        ASSERT_LT(f, SQUADSELECT_FORMATIONS);
        // An entry of -1 would mean that the first slot was left without a player.
        EXPECT_EQ(SquadPick_GetEntry(Pick(side), 0) == -1, false);
        for (int i = 0; i < SQUADSELECT_ELEVEN; i++) {
            // The expected place comes from the same function that the table tests check with
            // fixed numbers.
            const SquadSelectPoint p = SquadSelect_RowPoint(side, f, i, kPitchW, kPitchH);
            SelectableButton *row = SquadSelect_GetRow(side, 0, i);
            ASSERT_NE(row, nullptr);
            EXPECT_FLOAT_EQ(row->x, p.x) << side << " " << i;
            EXPECT_FLOAT_EQ(row->y, p.y) << side << " " << i;
            // Columns keep their scripted offset from the row.
            Gadget *name = SquadSelect_GetColumn(side, 0, i, SQUADCOL_NAME);
            // The row's place plus the scripted offset of row 0, which must hold for all eleven
            // rows.
            EXPECT_FLOAT_EQ(name->x, p.x + 2.0f + (float)SQUADCOL_NAME);
            TextBox *number = dynamic_cast<TextBox *>(SquadSelect_GetColumn(side, 0, i, SQUADCOL_NUMBER));
            EXPECT_STRNE(number->GetText(), "");
        }
    }
    EXPECT_STREQ(screen->GetBackgroundName(), "squad_sel");
    // The home side is the user's: confirm box shown; the away side waits.
    EXPECT_FALSE(ok[0]->IsHidden());
    // A side without a user counts as done from the start: no confirm box, and its waiting panel
    // is open.
    EXPECT_TRUE(ok[1]->IsHidden());
    EXPECT_EQ(SquadSelect_IsSideDone(0), 0);
    EXPECT_EQ(SquadSelect_IsSideDone(1), 1);
    EXPECT_NE(waiting[1]->state, PANELITEM_CLOSED);
    EXPECT_EQ(waiting[0]->state, PANELITEM_CLOSED);
    // The user's ports start on the eleven; the confirm box waits focused below.
    EXPECT_EQ(screen->GetPortPanelRecord(0), screen->FindPanel("HomePlyrs"));
    EXPECT_EQ(screen->FindPanel("HPlayerInfo")->GetFocused(), ok[0]);
    EXPECT_FALSE(bars[0][3]->IsHidden());
    EXPECT_TRUE(bars[1][1]->IsHidden());
}

TEST_F(SquadSelectTest, TheFormationChangeCyclesAndMovesTheRows)
{
    Open();
    const int before = SquadSelect_GetSideFormation(0);
    const int32_t keeper = SquadPick_GetEntry(Pick(0), 0);
    SquadSelect_ChangeFormation(0);
    const int after = SquadSelect_GetSideFormation(0);
    // The step must also reach the pick, since the formation is kept there as well as on the
    // screen. Entry 0 stays the same man through the change.
    EXPECT_EQ(after, SquadSelect_NextFormation(before));
    EXPECT_EQ(SquadPick_GetFormation(Pick(0)), after);
    EXPECT_EQ(SquadPick_GetEntry(Pick(0), 0), keeper);
    // Row 5 stands for the others: its x must already be the one of the new formation, without
    // entering the screen again.
    const SquadSelectPoint p = SquadSelect_RowPoint(0, after, 5, kPitchW, kPitchH);
    EXPECT_FLOAT_EQ(SquadSelect_GetRow(0, 0, 5)->x, p.x);
    EXPECT_NE(std::strstr(formation[0]->GetText(), ": "), nullptr);
    // The computer's side cannot change.
    const int away = SquadSelect_GetSideFormation(1);
    SquadSelect_ChangeFormation(1);
    EXPECT_EQ(SquadSelect_GetSideFormation(1), away);
}

TEST_F(SquadSelectTest, ExchangesSwapEntriesAndTheCaptainFollows)
{
    Open();
    SquadPick *p = Pick(0);
    const int32_t a = SquadPick_GetEntry(p, 0), b = SquadPick_GetEntry(p, 4);
    // The arguments are side, list and row, with list 0 for the eleven and 1 for the substitutes.
    // The first call holds the row and shows the arrows, the second one swaps the two entries and
    // lets go.
    SquadSelect_ActivateRow(0, 0, 0);
    EXPECT_EQ(SquadSelect_GetPickRow(0), 0);
    EXPECT_FALSE(arrows[0]->IsHidden());
    SquadSelect_ActivateRow(0, 0, 4);
    EXPECT_EQ(SquadPick_GetEntry(p, 0), b);
    EXPECT_EQ(SquadPick_GetEntry(p, 4), a);
    EXPECT_EQ(p->keeperIndex, 4); // the man who started in slot 0
    EXPECT_TRUE(arrows[0]->IsHidden());
    EXPECT_EQ(SquadSelect_GetPickRow(0), -1);
    // The same row twice drops the pick.
    SquadSelect_ActivateRow(0, 0, 3);
    // Entry 4 is checked again below, to show that dropping a pick swaps nothing.
    SquadSelect_ActivateRow(0, 0, 3);
    EXPECT_EQ(SquadSelect_GetPickRow(0), -1);
    EXPECT_EQ(SquadPick_GetEntry(p, 4), a);
    // A substitute comes on for one of the eleven.
    const int32_t sub = SquadPick_GetEntry(p, 11 + 2), starter = SquadPick_GetEntry(p, 7);
    SquadSelect_ActivateRow(0, 1, 2);
    SquadSelect_ActivateRow(0, 0, 7);
    EXPECT_EQ(SquadPick_GetEntry(p, 7), sub);
    EXPECT_EQ(SquadPick_GetEntry(p, 13), starter);
    // Two substitutes swap order.
    const int32_t s0 = SquadPick_GetEntry(p, 11), s1 = SquadPick_GetEntry(p, 12);
    SquadSelect_ActivateRow(0, 1, 0);
    SquadSelect_ActivateRow(0, 1, 1);
    EXPECT_EQ(SquadPick_GetEntry(p, 11), s1);
    EXPECT_EQ(SquadPick_GetEntry(p, 12), s0);
    // Anyone with a dismissal state is never exchanged.
    SquadPick_SetSuspension(p, 14, 1);
    const int32_t suspended = SquadPick_GetEntry(p, 14), held = SquadPick_GetEntry(p, 2);
    SquadSelect_ActivateRow(0, 1, 3);
    SquadSelect_ActivateRow(0, 0, 2);
    EXPECT_EQ(SquadPick_GetEntry(p, 14), suspended);
    EXPECT_EQ(SquadPick_GetEntry(p, 2), held);
}

TEST_F(SquadSelectTest, AnInjuredStarterStopsTheConfirmationWithAPopupAtItsSide)
{
    SetHuman(1, 1);
    Open();
    for (int side = 0; side < 2; side++) {
        // Entry 3 is one of the eleven, and an injured man there is enough to refuse the
        // confirmation: the side stays open and its own popup comes up.
        SquadPick_SetInjured(Pick(side), 3, 1);
        SquadSelect_ConfirmSide(side);
        EXPECT_EQ(SquadSelect_IsSideDone(side), 0);
        EXPECT_EQ(SquadSelect_GetSidePopupId(side), side == 0 ? SQUADSELECT_POPUP_INJURY_HOME : SQUADSELECT_POPUP_INJURY_AWAY);
        Panel *popup = SquadSelect_GetSidePopup(side);
        ASSERT_NE(popup, nullptr);
        EXPECT_FLOAT_EQ(popup->x, side == 0 ? SQUADSELECT_POPUP_HOME_X : SQUADSELECT_POPUP_AWAY_X);
        EXPECT_FLOAT_EQ(popup->y, SQUADSELECT_POPUP_Y);
        // Only one popup a side.
        SquadSelect_ConfirmSide(side);
        // The same pointer shows that the second confirmation opened no new popup.
        EXPECT_EQ(SquadSelect_GetSidePopup(side), popup);
    }
    // Closed, the side gets its panel back; the injury marks show.
    screen->RemoveInlinePopup(SquadSelect_GetSidePopup(0));
    EXPECT_EQ(SquadSelect_GetSidePopupId(0), 0);
    EXPECT_EQ(screen->GetPortPanelRecord(0), screen->FindPanel("HPlayerInfo"));
    EXPECT_FALSE(SquadSelect_GetColumn(0, 0, 3, SQUADCOL_INJURY)->IsHidden());
    // The injury mark takes the place of the player type, so one of the two columns is hidden.
    EXPECT_TRUE(SquadSelect_GetColumn(0, 0, 3, SQUADCOL_TYPE)->IsHidden());
}

TEST_F(SquadSelectTest, BothSidesConfirmedWriteTheSheetsAndOpenThePreMatchScreen)
{
    SetHuman(1, 1);
    Open();
    SquadPick *home = Pick(0);
    // The first substitute comes on for entry 9, so the sheet written later must show the change
    // and not the eleven picked at the start.
    SquadSelect_ActivateRow(0, 1, 0);
    SquadSelect_ActivateRow(0, 0, 9);
    const int32_t nine = SquadPick_GetEntry(home, 9);
    SquadSelect_ConfirmSide(0);
    EXPECT_EQ(SquadSelect_IsSideDone(0), 1);
    EXPECT_NE(waiting[0]->state, PANELITEM_CLOSED);
    // A side that is done has no panel for its port, yet the screen stays until the other side
    // confirms too.
    EXPECT_EQ(screen->GetPortPanelRecord(0), nullptr);
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("SquadSelect"));
    SquadSelect_ConfirmSide(1);
    EXPECT_EQ(SquadSelect_IsAllDone(), 1);
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("PreMatchV"));
    EXPECT_EQ(TeamSheet_GetPlayer(0, 9), nine);
    // The confirmed eleven is also stored in the pick, apart from the team sheet, and must hold
    // the same exchange.
    EXPECT_EQ(home->pendingStored, 1);
    EXPECT_EQ(home->pendingEleven[9], nine);
    EXPECT_FLOAT_EQ(Tweak_GetTeamRating(0), (float)SquadPick_GetTeamStars(home));
    EXPECT_FLOAT_EQ(Tweak_GetTeamRating(1), (float)SquadPick_GetTeamStars(Pick(1)));
    // The origin is the 1 that Open put in the options, and the display type is the 0 from the
    // competition's rules.
    EXPECT_EQ(PreMatchV_GetMatchRecord()->origin, 1);
    EXPECT_EQ(PreMatchV_GetMatchRecord()->displayType, 0);
}

TEST_F(SquadSelectTest, BackBeforeAMatchReturnsToTheConditions)
{
    Open();
    // The filter answers 1 to let a code through and 0 when it has dealt with it, as it does here
    // by going back itself.
    EXPECT_EQ(SquadSelect_InputFilter(screen, 0, SCREENINPUT_SELECT), 1);
    EXPECT_EQ(SquadSelect_InputFilter(screen, 0, SCREENINPUT_BACK), 0);
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("Base"));
}

TEST_F(SquadSelectTest, TheKeyboardOnTheAwaySideKeepsThePointerThere)
{
    const int keyboard = 0;
    // Fails only if port 1 is a keyboard and port 0 is not. The home side plays on port 1 here, so
    // the keyboard would then be on the wrong side.
    ASSERT_TRUE(PadMap_IsKeyboardPort(keyboard) || !PadMap_IsKeyboardPort(1));
    SetHuman(0, 1);
    SetHuman(1, keyboard);
    Open();
    const bool awayKeys = PadMap_IsKeyboardPort(keyboard) != 0;
    // With the keyboard on the away side the home rows take no pointer hits. Where port 0 is no
    // keyboard, both lists stay open to the pointer.
    EXPECT_EQ(screen->FindPanel("HomePlyrs")->hitTestable, awayKeys ? 0 : 1);
    EXPECT_EQ(screen->FindPanel("AwayPlyrs")->hitTestable, 1);
}

TEST_F(SquadSelectTest, InAMatchAFourthSubstitutionAndAReturnAreRefused)
{
    SetHuman(1, 1);
    // The match part needs a selection confirmed before it, so the screen first runs through as it
    // would before kick-off, then opens again with the in-match option.
    Open(0);
    SquadSelect_ConfirmSide(0);
    SquadSelect_ConfirmSide(1);
    ScreenStack_GoBack("Base");
    Open(1, 1);
    ASSERT_EQ(SquadSelect_IsSideOpened(0), 1);
    // The away half was not asked for in the opened word, so it counts as done at once.
    ASSERT_EQ(SquadSelect_IsSideOpened(1), 0);
    EXPECT_EQ(SquadSelect_IsSideDone(1), 1);
    SquadPick *p = Pick(0);
    // A substituted man does not come back.
    SquadPick_SetSubstitutedOff(p, 11, 1);
    const int32_t out = SquadPick_GetEntry(p, 11), starter = SquadPick_GetEntry(p, 6);
    // Substitute row 0 is entry 11, the man just marked as taken off, so the exchange with a
    // starter must change nothing.
    SquadSelect_ActivateRow(0, 1, 0);
    SquadSelect_ActivateRow(0, 0, 6);
    EXPECT_EQ(SquadPick_GetEntry(p, 6), starter);
    EXPECT_EQ(SquadPick_GetEntry(p, 11), out);
    // Three made: a named substitute may not come on.
    SquadPick_SetSubstitutedOff(p, 12, 1);
    SquadPick_SetSubstitutedOff(p, 13, 1);
    // Entries 11 to 13 are now marked as taken off. Entry 14 has not been used, so it is the count
    // of three that refuses him.
    const int32_t named = SquadPick_GetEntry(p, 14);
    SquadSelect_ActivateRow(0, 1, 3);
    SquadSelect_ActivateRow(0, 0, 6);
    EXPECT_EQ(SquadPick_GetEntry(p, 14), named);
    EXPECT_EQ(SquadPick_GetEntry(p, 6), starter);
    SquadSelect_FillRows(0);
    // The states change when the rows are filled again. Row 4 is entry 15, which this test never
    // touched, yet it is disabled because no substitution is left.
    EXPECT_EQ(SquadSelect_GetRow(0, 1, 4)->GetState(), GADGET_STATE_DISABLED);
}

TEST_F(SquadSelectTest, InAMatchBackClosesOrAsksAndCancelRestoresTheBackup)
{
    SetHuman(1, 1);
    Open(0);
    SquadSelect_ConfirmSide(0);
    SquadSelect_ConfirmSide(1);
    ScreenStack_GoBack("Base");
    Open(1, 0x0101);
    SquadPick *p = Pick(0);
    // Unchanged: back closes the half at once.
    EXPECT_EQ(SquadSelect_InputFilter(screen, 1, SCREENINPUT_BACK), 0);
    EXPECT_EQ(SquadSelect_IsSideDone(1), 1);
    EXPECT_EQ(SquadSelect_GetSidePopupId(1), 0);
    // Changed: back asks; "No" gives the panel back, "Yes" drops the changes.
    const int32_t a = SquadPick_GetEntry(p, 1), b = SquadPick_GetEntry(p, 2);
    SquadSelect_ActivateRow(0, 0, 1);
    SquadSelect_ActivateRow(0, 0, 2);
    ASSERT_EQ(SquadPick_GetEntry(p, 1), b);
    EXPECT_EQ(SquadSelect_InputFilter(screen, 0, SCREENINPUT_BACK), 0);
    EXPECT_EQ(SquadSelect_GetSidePopupId(0), SQUADSELECT_POPUP_CANCEL_HOME);
    // Back again closes the question.
    EXPECT_EQ(SquadSelect_InputFilter(screen, 0, SCREENINPUT_BACK), 0);
    EXPECT_EQ(SquadSelect_GetSidePopupId(0), 0);
    EXPECT_EQ(SquadSelect_IsSideDone(0), 0);
    // The question was closed by the second back, so it is asked again before it is answered.
    SquadSelect_InputFilter(screen, 0, SCREENINPUT_BACK);
    // The result 1 stands for "Yes". The side is cancelled and done at once, but its entries are
    // put back later, on a frame.
    SquadSelect_OnPopupResult(screen, SQUADSELECT_POPUP_CANCEL_HOME, 1);
    EXPECT_EQ(SquadSelect_IsSideCancelled(0), 1);
    EXPECT_EQ(SquadSelect_IsSideDone(0), 1);
    // Once the pitch has closed the backup is back.
    pitch[0]->state = PANELITEM_CLOSED;
    SquadSelect_OnFrame(screen);
    EXPECT_EQ(SquadPick_GetEntry(p, 1), a);
    EXPECT_EQ(SquadPick_GetEntry(p, 2), b);
}

} // namespace
