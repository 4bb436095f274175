// The in-game team-management state on the layout-menu runtime: actions go
// through Layout_HandleAction to the handlers the state binds on each side's
// list; the team sheets are the game's own (default sheets: side x 100 +
// index), read by the match's team-management tables.
#include "game/data/Competition.h"
#include "game/data/MatchInfo.h"
#include "game/data/TeamSheet.h"
#include "game/match/Condition.h"
#include "game/match/TeamMgmt.h"
#include "game/screens/TeamMgmt.h"
#include "game/screens/TeamMgmtKeys.h"
#include "game/shell/MatchHooks.h"
#include "game/ui/layout/Layout.h"
#include "game/ui/layout/LayoutDriver.h"
#include "game/ui/layout/LayoutMenu.h"
#include "game/ui/layout/PanelTween.h"
#include "game/ui/layout/Text.h"
#include "game/ui/menu/Menu.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class TeamMgmtState : public ::testing::Test {
protected:
    void SetUp() override
    {
        Text_Init();
        PanelTween_Enable();
        Layout_Init();
        Layout_SetActivePort(0);
        MatchHooks_Install();
        TeamSheet_Init();
        TeamSheet_ResetDefaults();
        TeamSheet_SetInMatch(0);
        for (int side = 0; side < 2; side++) TeamSheet_SetCaptainIndex(side, 3);
        if (!MatchInfo_Exists()) MatchInfo_Create();
        MatchInfo_ResetPorts();
    }
    void TearDown() override
    {
        TeamMgmt_DeInit();
        TeamMgmt_SetEntryMode(TEAMMGMT_MODE_DEFAULT);
        TeamSheet_SetInMatch(0);
        Layout_Shutdown();
        Text_DeInit();
    }
    // Humans: port 0 plays side 0; with two, port 1 plays side 1.
    void Start(int humans)
    {
        MatchInfo_SetPort(0, 0, 0, 0);
        if (humans == 2) MatchInfo_SetPort(1, 1, 0, 1);
        ASSERT_EQ(TeamMgmt_Init(), 0);
    }
    void Act(int side, int action)
    {
        Layout_HandleAction(TeamMgmt_GetSidePort(side), action, 1.0f, LAYOUT_PAGE_ID_MENU, LAYOUT_ACTION_NONE);
    }
    int Cursor(int side) { return Layout_GetItemValue(TeamMgmt_GetSideList(side)); }
    // Moves the side's list cursor to a row with the runtime's own moves.
    void MoveTo(int side, int row)
    {
        for (int guard = 0; guard < 40 && Cursor(side) != row; guard++)
            Act(side, Cursor(side) < row ? LAYOUT_ACTION_DOWN : LAYOUT_ACTION_UP);
        ASSERT_EQ(Cursor(side), row);
    }
    void Pick(int side, int row)
    {
        MoveTo(side, row);
        Act(side, LAYOUT_ACTION_SELECT);
    }
};

TEST_F(TeamMgmtState, InitFindsThePortsAndStartsEachSideInItsPanelWithoutCommitting)
{
    Start(1);
    EXPECT_EQ(TeamMgmt_GetSidePort(0), 0);
    EXPECT_EQ(TeamMgmt_GetSidePort(1), TEAMMGMT_NO_PORT);
    EXPECT_EQ(TeamMgmt_GetSidePanel(0), TEAMMGMT_PANEL_MENU);
    EXPECT_EQ(TeamMgmt_GetSidePanel(1), TEAMMGMT_PANEL_READY);
    // Outside a match the menu's first entry puts the cursor on "ready".
    EXPECT_EQ(Cursor(0), TEAMMGMT_MENU_READY);
    // Init leaves the state running: the update's readiness test decides.
    EXPECT_EQ(TeamMgmt_IsStateActive(), 1);
    EXPECT_EQ(TeamMgmt_IsCommitPending(), 0);
    EXPECT_EQ(TeamSheet_GetTeamMgmtWord(), 1);
    // The computer side reached the ready panel but is not ready.
    EXPECT_EQ(TeamMgmt_IsSideReady(1), 0);
    TeamMgmt_Update();
    EXPECT_EQ(TeamMgmt_IsStateActive(), 1);
}

TEST_F(TeamMgmtState, BackTwiceOnTheMenuReachesReadyAndTheCommitFollowsOnTheNextUpdate)
{
    Start(1);
    MoveTo(0, TEAMMGMT_MENU_CAPTAIN);
    Act(0, LAYOUT_ACTION_BACK);
    EXPECT_EQ(Cursor(0), TEAMMGMT_MENU_READY); // first back: the cursor to entry 10
    EXPECT_EQ(TeamMgmt_GetSidePanel(0), TEAMMGMT_PANEL_MENU);
    Act(0, LAYOUT_ACTION_BACK);
    EXPECT_EQ(TeamMgmt_GetSidePanel(0), TEAMMGMT_PANEL_READY);
    EXPECT_EQ(TeamMgmt_IsSideReady(0), 1);
    TeamMgmt_Update();
    EXPECT_EQ(TeamMgmt_IsCommitPending(), 1);
    EXPECT_EQ(TeamMgmt_IsStateActive(), 1);
    TeamMgmt_Update();
    EXPECT_EQ(TeamMgmt_IsStateActive(), 0);
    EXPECT_EQ(TeamSheet_GetTeamMgmtWord(), 0);
    // Panel switches are ignored once the commit is under way.
    TeamMgmt_SwitchPanel(0, TEAMMGMT_PANEL_MENU);
    EXPECT_EQ(TeamMgmt_GetSidePanel(0), TEAMMGMT_PANEL_READY);
}

TEST_F(TeamMgmtState, TwoHumanSidesCommitOnlyOnceBothAreReady)
{
    Start(2);
    EXPECT_EQ(TeamMgmt_GetSidePort(1), 1);
    EXPECT_EQ(TeamMgmt_GetSidePanel(1), TEAMMGMT_PANEL_MENU);
    TeamMgmt_SwitchPanel(0, TEAMMGMT_PANEL_READY);
    for (int i = 0; i < 3; i++) TeamMgmt_Update();
    EXPECT_EQ(TeamMgmt_IsCommitPending(), 0);
    EXPECT_EQ(TeamMgmt_IsStateActive(), 1);
    // Back on the ready panel returns to the menu and clears the marks.
    Act(0, LAYOUT_ACTION_BACK);
    EXPECT_EQ(TeamMgmt_GetSidePanel(0), TEAMMGMT_PANEL_MENU);
    EXPECT_EQ(TeamMgmt_IsSideReady(0), 0);
    TeamMgmt_SwitchPanel(1, TEAMMGMT_PANEL_READY);
    TeamMgmt_Update();
    EXPECT_EQ(TeamMgmt_IsCommitPending(), 0);
    TeamMgmt_SwitchPanel(0, TEAMMGMT_PANEL_READY);
    TeamMgmt_Update();
    EXPECT_EQ(TeamMgmt_IsCommitPending(), 1);
    TeamMgmt_Update();
    EXPECT_EQ(TeamMgmt_IsStateActive(), 0);
}

TEST_F(TeamMgmtState, OutsideAMatchTwoPicksSwapRowsTheCaptainFollowsAndTheCommitWritesTheSheet)
{
    Start(1);
    const int captain = TeamMgmt_GetCaptainRow(0);
    const int other = captain == 1 ? 2 : 1;
    const int32_t idCaptain = TeamMgmt_GetRowPlayer(0, captain), idOther = TeamMgmt_GetRowPlayer(0, other);
    Pick(0, TEAMMGMT_MENU_LINEUP);
    ASSERT_EQ(TeamMgmt_GetSidePanel(0), TEAMMGMT_PANEL_LINEUP);
    Pick(0, captain);
    EXPECT_EQ(TeamMgmt_GetFirstPick(0), captain);
    // Back undoes the first pick and stays on the panel.
    Act(0, LAYOUT_ACTION_BACK);
    EXPECT_EQ(TeamMgmt_GetFirstPick(0), -1);
    EXPECT_EQ(TeamMgmt_GetSidePanel(0), TEAMMGMT_PANEL_LINEUP);
    Pick(0, captain);
    Pick(0, other);
    EXPECT_EQ(TeamMgmt_GetFirstPick(0), -1);
    EXPECT_EQ(TeamMgmt_GetRowPlayer(0, captain), idOther);
    EXPECT_EQ(TeamMgmt_GetRowPlayer(0, other), idCaptain);
    EXPECT_EQ(TeamMgmt_GetCaptainRow(0), other);
    // Back leaves the panel for the menu, then on to ready: the commit.
    Act(0, LAYOUT_ACTION_BACK);
    ASSERT_EQ(TeamMgmt_GetSidePanel(0), TEAMMGMT_PANEL_MENU);
    TeamMgmt_SwitchPanel(0, TEAMMGMT_PANEL_READY);
    TeamMgmt_Update();
    TeamMgmt_Update();
    ASSERT_EQ(TeamMgmt_IsStateActive(), 0);
    EXPECT_EQ(TeamSheet_GetCaptain(0), idCaptain);
    int32_t lineup[16];
    TeamSheet_GetLineup(0, lineup);
    int atCaptain = -1, atOther = -1;
    for (int i = 0; i < 16; i++) {
        if (lineup[i] == idCaptain) atCaptain = i;
        if (lineup[i] == idOther) atOther = i;
    }
    EXPECT_EQ(atCaptain, TeamMgmt_SlotToRow(0, other));
    EXPECT_EQ(atOther, TeamMgmt_SlotToRow(0, captain));
    // The computer side was never marked for commit: its sheet is as it was.
    EXPECT_EQ(TeamSheet_GetPlayer(1, 0), 100);
}

TEST_F(TeamMgmtState, InAMatchAFourthSubstitutionIsCancelled)
{
    TeamSheet_SetInMatch(1);
    Start(1);
    TeamMgmt_SwitchPanel(0, TEAMMGMT_PANEL_LINEUP);
    for (int n = 0; n < 3; n++) {
        Pick(0, 1 + n);  // on the pitch
        Pick(0, 11 + n); // from the bench
    }
    EXPECT_EQ(TeamMgmt_CountPendingSubstitutions(0), 3);
    const TeamMgmtSubEntry *e = TeamMgmt_GetSubstitutionEntry(0, 1);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->offRow, 2);
    EXPECT_EQ(e->onRow, 12);
    // A pitch row already part of a pending substitution does not pair again.
    Pick(0, 14);
    Pick(0, 4);
    EXPECT_EQ(TeamMgmt_CountPendingSubstitutions(0), 3);
    EXPECT_EQ(TeamMgmt_GetFirstPick(0), -1);
    // Two pitch rows swap, and the pending entry follows its row.
    Pick(0, 2);
    Pick(0, 5);
    e = TeamMgmt_GetSubstitutionEntry(0, 1);
    EXPECT_EQ(e->offRow, 5);
    // Action 7 on a row frees the entry that names it.
    MoveTo(0, 12);
    Act(0, 7);
    EXPECT_EQ(TeamMgmt_CountPendingSubstitutions(0), 2);
}

TEST_F(TeamMgmtState, FormationPanelPreviewsBackUndoesThePreviewAndASecondBackLeaves)
{
    Start(1);
    const int kept = TeamMgmt_GetActivePanel(0);
    Pick(0, TEAMMGMT_MENU_FORMATION);
    ASSERT_EQ(TeamMgmt_GetSidePanel(0), TEAMMGMT_PANEL_FORMATION);
    EXPECT_EQ(Cursor(0), kept + 2);
    Act(0, LAYOUT_ACTION_DOWN);
    EXPECT_EQ(TeamMgmt_GetActivePanel(0), kept + 1); // previewed
    Act(0, LAYOUT_ACTION_BACK);
    EXPECT_EQ(TeamMgmt_GetActivePanel(0), kept);
    EXPECT_EQ(TeamMgmt_GetSidePanel(0), TEAMMGMT_PANEL_FORMATION);
    Act(0, LAYOUT_ACTION_BACK);
    EXPECT_EQ(TeamMgmt_GetSidePanel(0), TEAMMGMT_PANEL_MENU);
    EXPECT_EQ(Cursor(0), TEAMMGMT_MENU_FORMATION);
    // Select keeps the entry; item 1 is the custom formation.
    Pick(0, TEAMMGMT_MENU_FORMATION);
    Pick(0, 1);
    EXPECT_EQ(TeamMgmt_GetActivePanel(0), 12);
    // Action 7 puts the team sheet's formation back.
    Act(0, 7);
    EXPECT_EQ(TeamMgmt_GetActivePanel(0), TeamSheet_GetFormation(0));
}

TEST_F(TeamMgmtState, TheWarningPageCursorRestsOnlyOnItsLastTwoEntries)
{
    Start(1);
    Pick(0, TEAMMGMT_MENU_WARNING);
    ASSERT_EQ(TeamMgmt_GetSideSubState(0), TEAMMGMT_SUB_WARNING);
    EXPECT_EQ(Cursor(0), 4);
    Act(0, LAYOUT_ACTION_UP);
    EXPECT_EQ(Cursor(0), 3);
    Act(0, LAYOUT_ACTION_UP); // onto entry 2: jumps to 4
    EXPECT_EQ(Cursor(0), 4);
    // Entry 4 only returns to the main page.
    Act(0, LAYOUT_ACTION_SELECT);
    EXPECT_EQ(TeamMgmt_GetSideSubState(0), TEAMMGMT_SUB_MAIN);
    EXPECT_EQ(Cursor(0), TEAMMGMT_MENU_WARNING);
}

TEST_F(TeamMgmtState, RevertPutsTheSideBackToItsTeamSheet)
{
    Start(1);
    const int32_t first = TeamMgmt_GetRowPlayer(0, 1);
    TeamMgmt_SwitchPanel(0, TEAMMGMT_PANEL_LINEUP);
    Pick(0, 1);
    Pick(0, 2);
    ASSERT_NE(TeamMgmt_GetRowPlayer(0, 1), first);
    Act(0, LAYOUT_ACTION_BACK);
    Pick(0, TEAMMGMT_MENU_CAPTAIN);
    Pick(0, 8);
    EXPECT_EQ(TeamMgmt_GetCaptainRow(0), 8);
    Act(0, LAYOUT_ACTION_BACK);
    Pick(0, TEAMMGMT_MENU_WARNING);
    Act(0, LAYOUT_ACTION_UP);
    Act(0, LAYOUT_ACTION_SELECT); // entry 3: revert
    EXPECT_EQ(TeamMgmt_GetRowPlayer(0, 1), first);
    EXPECT_EQ(TeamMgmt_GetCaptainRow(0), TeamMgmt_RowToSlot(0, 3)); // sheet index 3's row
}

TEST_F(TeamMgmtState, CaptainTakersAndMarkingListsSkipTheKeeperAndCommitToTheSheet)
{
    Start(1);
    // Captain: the selected row; action 7 restores the sheet's captain.
    Pick(0, TEAMMGMT_MENU_CAPTAIN);
    Pick(0, 7);
    EXPECT_EQ(TeamMgmt_GetCaptainRow(0), 7);
    // Takers: kind 4 (penalty), its list's cursor skips the keeper's row 0.
    Act(0, LAYOUT_ACTION_BACK);
    Pick(0, TEAMMGMT_MENU_TAKERS);
    Pick(0, 4);
    ASSERT_EQ(TeamMgmt_GetSideSubState(0), TEAMMGMT_SUB_TAKER_LIST);
    MoveTo(0, 1);
    Act(0, LAYOUT_ACTION_UP);
    EXPECT_EQ(Cursor(0), 1);
    MoveTo(0, 9);
    Act(0, LAYOUT_ACTION_SELECT);
    EXPECT_EQ(TeamMgmt_GetTakerRow(0, 4), 9);
    Act(0, LAYOUT_ACTION_BACK);
    Act(0, LAYOUT_ACTION_BACK);
    // Marking: row 5 marks the opponent on row 3, then row 6 takes the same
    // opponent away from him.
    Pick(0, TEAMMGMT_MENU_MARKING);
    Pick(0, 5);
    Pick(0, 3);
    const int32_t opponent = TeamMgmt_GetRowPlayer(1, 3);
    EXPECT_EQ(TeamMgmt_GetMarkPair(0, 5)->marked, opponent);
    Pick(0, 6);
    Pick(0, 3);
    EXPECT_EQ(TeamMgmt_GetMarkPair(0, 6)->marked, opponent);
    EXPECT_EQ(TeamMgmt_GetMarkPair(0, 5)->marked, -1);
    Act(0, LAYOUT_ACTION_BACK);
    TeamMgmt_SwitchPanel(0, TEAMMGMT_PANEL_READY);
    TeamMgmt_Update();
    TeamMgmt_Update();
    ASSERT_EQ(TeamMgmt_IsStateActive(), 0);
    EXPECT_EQ(TeamSheet_GetCaptain(0), TeamMgmt_GetRowPlayer(0, 7));
    EXPECT_EQ(TeamSheet_GetTaker(0, 4), TeamMgmt_SlotToRow(0, 9));
    const int slot6 = TeamMgmt_SlotToRow(0, 6); // the sheet slot row 6 shows
    EXPECT_EQ(TeamSheet_GetSlotPairMarked(0, slot6), opponent);
}

TEST_F(TeamMgmtState, SetPlayStickPushesPickTheLargerAxisAndXOnEqualSizes)
{
    struct Case {
        float x, y;
        int slot;
    } cases[] = {
        {0.0f, 0.0f, -1},  {0.2f, -0.2f, -1}, {0.0f, 0.5f, 0}, {-0.5f, 0.0f, 1}, {0.5f, 0.0f, 2},
        {0.0f, -0.5f, 3},  {0.5f, 0.5f, 2},   {-0.5f, -0.5f, 1}, {0.3f, -0.9f, 3}, {0.21f, 0.0f, 2},
    };
    for (const Case &c : cases) EXPECT_EQ(TeamMgmt_StickSlot(c.x, c.y), c.slot) << c.x << "," << c.y;
}

TEST_F(TeamMgmtState, SetPlayAlternativeFormationsWrapAndASelectionWaitsForItsDirection)
{
    Start(1);
    Pick(0, TEAMMGMT_MENU_SET_PLAYS);
    ASSERT_EQ(TeamMgmt_GetSidePanel(0), TEAMMGMT_PANEL_SET_PLAYS);
    MoveTo(0, 7);
    TeamMgmt_SetAltFormation(0, 0, 0);
    Act(0, LAYOUT_ACTION_LEFT);
    EXPECT_EQ(TeamMgmt_GetAltFormation(0, 0), 12);
    Act(0, LAYOUT_ACTION_RIGHT);
    EXPECT_EQ(TeamMgmt_GetAltFormation(0, 0), 0);
    Pick(0, 5);
    EXPECT_EQ(TeamMgmt_GetWaitingRoutine(0), 5);
    // Back on the set-play panel returns to the menu at once, cursor on 3.
    Act(0, LAYOUT_ACTION_BACK);
    EXPECT_EQ(TeamMgmt_GetSidePanel(0), TEAMMGMT_PANEL_MENU);
    EXPECT_EQ(Cursor(0), TEAMMGMT_MENU_SET_PLAYS);
    EXPECT_EQ(TeamMgmt_GetWaitingRoutine(0), -1);
}

TEST_F(TeamMgmtState, DeinitDoesNothingBeforeInitAndClearsTheSidesAfter)
{
    TeamMgmt_UpdateSide(0);
    ASSERT_EQ(TeamMgmt_IsSideActive(0), 1);
    TeamMgmt_DeInit();
    EXPECT_EQ(TeamMgmt_IsSideActive(0), 1);
    Start(1);
    TeamMgmt_DeInit();
    EXPECT_EQ(TeamMgmt_IsSideActive(0), 0);
    EXPECT_EQ(TeamMgmt_IsSideActive(1), 0);
}

TEST_F(TeamMgmtState, RowNamesTakeTheInitialAndTheUpperCasedSurnameWithinTheirLimits)
{
    struct Case {
        const char *first, *surname, *expect;
    } cases[] = {
        {"Aldo", "Brenner", "A.BRENNER"},
        {"", "Brenner", "BRENNER"},
        {" X", "Brenner", "BRENNER"},
        {"Aldo", "Vandermeerschenko", "A.VANDERMEERSCHEN"}, // surname cut to 15
        {nullptr, "van Dijkstra", "VAN DIJKSTRA"},
    };
    for (const Case &c : cases) {
        char out[32];
        TeamMgmt_FormatRowName(c.first, c.surname, out, (int)sizeof out);
        EXPECT_STREQ(out, c.expect) << c.surname;
    }
    // Fitting: shortened from the end with a "." until it fits.
    char name[32] = "A.LONGNAME";
    TeamMgmt_FitName(name, 6.0f, [](const char *t, void *) { return (float)std::strlen(t); }, nullptr);
    EXPECT_STREQ(name, "A.LON.");
    char fits[32] = "A.B";
    TeamMgmt_FitName(fits, 6.0f, [](const char *t, void *) { return (float)std::strlen(t); }, nullptr);
    EXPECT_STREQ(fits, "A.B");
}

} // namespace

namespace {

// In a match, bench man 12 sent off and bench man 13 injured: which rows a
// first pick leaves selectable.
TEST_F(TeamMgmtState, InAMatchTheFirstPickDecidesWhichRowsAreSelectable)
{
    TeamSheet_SetInMatch(1);
    Condition_Reset();
    Condition_SendOff(0, 12);
    Condition_SetInjury(0, 13, TEAMMGMT_INJURED);
    Start(1);
    ASSERT_EQ(TeamMgmt_GetRowSuspension(0, 12), TEAMMGMT_SENT_OFF);
    ASSERT_EQ(TeamMgmt_GetRowInjury(0, 13), TEAMMGMT_INJURED);
    TeamMgmt_SwitchPanel(0, TEAMMGMT_PANEL_LINEUP);
    struct Case {
        int pick;
        int row11, row12, row13, row1;
    } cases[] = {
        {0, 1, 0, 0, 1},  // the keeper: no one sent off or injured
        {11, 1, 0, 1, 1}, // a bench pick: the injured bench row may pair, not the one sent off
        {1, 1, 1, 0, 1},  // a pitch pick: not the injured bench row
    };
    for (const Case &c : cases) {
        Pick(0, c.pick);
        ASSERT_EQ(TeamMgmt_GetFirstPick(0), c.pick);
        EXPECT_EQ(TeamMgmt_IsRowSelectable(0, 11), c.row11) << c.pick;
        EXPECT_EQ(TeamMgmt_IsRowSelectable(0, 12), c.row12) << c.pick;
        EXPECT_EQ(TeamMgmt_IsRowSelectable(0, 13), c.row13) << c.pick;
        EXPECT_EQ(TeamMgmt_IsRowSelectable(0, 1), c.row1) << c.pick;
        Act(0, LAYOUT_ACTION_BACK); // undo the pick
    }
    // A row that is not selectable refuses the pick; the cursor goes back
    // to the first pick.
    Pick(0, 0);
    Pick(0, 12);
    EXPECT_EQ(TeamMgmt_GetFirstPick(0), 0);
    EXPECT_EQ(Cursor(0), 0);
    Condition_Reset();
}

} // namespace

namespace {

// A custom practice (competition kind 7) needs the competition record of a
// loaded world.
class TeamMgmtPractice : public TeamMgmtState {
protected:
    void SetUp() override
    {
        world.Start(2);
        TeamMgmtState::SetUp();
        ASSERT_EQ(Competition_SetKind(TEAMMGMT_KIND_PRACTICE), 1);
        ASSERT_EQ(Competition_GetKind(), TEAMMGMT_KIND_PRACTICE);
    }
    void TearDown() override
    {
        TeamMgmtState::TearDown();
        Competition_SetKind(0);
        world.Stop();
    }
    TestClubWorld world;
};

TEST_F(TeamMgmtPractice, TheOtherSidesLayersGoAndTheMenuSkipsMarking)
{
    Start(1);
    // Side 0 has the port: side 1's layers (the even ones) are hidden.
    for (int layer = 2; layer <= 22; layer += 2) EXPECT_EQ(PanelTween_IsVisible(layer), 0) << layer;
    EXPECT_EQ(PanelTween_IsVisible(TmKeys_FrameLayer(0)), 1);
    EXPECT_STRNE(Text_GetItemString(TmKeys_PracticeText(0), 0), "");
    EXPECT_STREQ(Text_GetItemString(TmKeys_PracticeText(1), 0), "");
    // The main page's cursor steps over entry 7 both ways.
    MoveTo(0, TEAMMGMT_MENU_CAPTAIN);
    Act(0, LAYOUT_ACTION_DOWN);
    Act(0, LAYOUT_ACTION_DOWN);
    EXPECT_EQ(Cursor(0), TEAMMGMT_MENU_CONFIRM);
    Act(0, LAYOUT_ACTION_UP);
    EXPECT_EQ(Cursor(0), TEAMMGMT_MENU_TAKERS);
}

TEST_F(TeamMgmtState, EachPanelShowsItsOwnLayerAndHidesTheSidesOthers)
{
    Start(2);
    for (int panel : {TEAMMGMT_PANEL_LINEUP, TEAMMGMT_PANEL_FORMATION, TEAMMGMT_PANEL_SET_PLAYS, TEAMMGMT_PANEL_MENU}) {
        TeamMgmt_SwitchPanel(0, panel);
        for (int p = 0; p < TMKEYS_PANELS; p++) {
            if (p == TEAMMGMT_PANEL_ORDER) continue; // the order panel sets no layers
            EXPECT_EQ(PanelTween_IsVisible(TmKeys_PanelLayer(p, 0)), p == panel ? 1 : 0) << panel << "/" << p;
        }
        // Side 1 stays on its menu panel.
        EXPECT_EQ(PanelTween_IsVisible(TmKeys_PanelLayer(TEAMMGMT_PANEL_MENU, 1)), 1) << panel;
    }
    // Outside a match the menu panel also shows the details layers 27 and 28.
    EXPECT_EQ(PanelTween_IsVisible(TmKeys_DetailsLayer(0)), 1);
    EXPECT_EQ(PanelTween_IsVisible(TmKeys_DetailsLayer(1)), 1);
}

} // namespace

namespace {

TEST_F(TeamMgmtState, AStickPushAssignsTheWaitingSetPlayAndSwapsItWithItsOldSlot)
{
    Start(1);
    const int routines[4] = {0, 1, 2, 3};
    for (int d = 0; d < 4; d++) TeamMgmt_SetRoutine(0, d, routines[d]);
    Pick(0, TEAMMGMT_MENU_SET_PLAYS);
    EXPECT_EQ(TeamMgmt_PushStick(0, 1.0f, 0.0f), -1); // nothing waits
    Pick(0, 1);                                      // routine 1 (slot 1's) waits
    EXPECT_EQ(TeamMgmt_PushStick(0, 0.2f, 0.1f), -1); // inside the threshold
    EXPECT_EQ(TeamMgmt_GetWaitingRoutine(0), 1);
    // Equal axes: x decides, positive x is slot 2; slot 1 takes slot 2's 2.
    EXPECT_EQ(TeamMgmt_PushStick(0, 0.6f, -0.6f), 2);
    EXPECT_EQ(TeamMgmt_GetWaitingRoutine(0), -1);
    EXPECT_EQ(TeamMgmt_GetRoutine(0, 2), 1);
    EXPECT_EQ(TeamMgmt_GetRoutine(0, 1), 2);
    // An alternative formation's switch (entry 8) to slot 3 (negative y).
    Pick(0, 8);
    EXPECT_EQ(TeamMgmt_PushStick(0, 0.1f, -0.9f), 3);
    EXPECT_EQ(TeamMgmt_GetRoutine(0, 3), 8);
    EXPECT_EQ(TeamMgmt_GetRoutine(0, 0), 0);
    // The set-play commit writes the four routines to the sheet.
    Act(0, LAYOUT_ACTION_BACK);
    TeamMgmt_SwitchPanel(0, TEAMMGMT_PANEL_READY);
    TeamMgmt_Update();
    TeamMgmt_Update();
    const int expect[4] = {0, 2, 1, 8};
    for (int d = 0; d < 4; d++) EXPECT_EQ(TeamSheet_GetRoutine(0, d), expect[d]) << d;
}

TEST_F(TeamMgmtState, TakersFollowSwapsOfOutfieldPitchRowsButNotSwapsWithTheKeeper)
{
    Start(1);
    Pick(0, TEAMMGMT_MENU_TAKERS);
    Pick(0, 4);
    Pick(0, 5); // the penalty taker on row 5
    Act(0, LAYOUT_ACTION_BACK);
    Act(0, LAYOUT_ACTION_BACK);
    Pick(0, TEAMMGMT_MENU_CAPTAIN);
    Pick(0, 5); // and the captain
    Act(0, LAYOUT_ACTION_BACK);
    Act(0, LAYOUT_ACTION_BACK);
    TeamMgmt_SwitchPanel(0, TEAMMGMT_PANEL_LINEUP);
    Pick(0, 5);
    Pick(0, 7);
    EXPECT_EQ(TeamMgmt_GetTakerRow(0, 4), 7);
    EXPECT_EQ(TeamMgmt_GetCaptainRow(0), 7);
    // With the keeper's row the captain follows, the takers stay.
    Pick(0, 0);
    Pick(0, 7);
    EXPECT_EQ(TeamMgmt_GetCaptainRow(0), 0);
    EXPECT_EQ(TeamMgmt_GetTakerRow(0, 4), 7);
}

TEST_F(TeamMgmtState, SwapsCarryTheSheetIndexEachRowWasLoadedFromAndFormationChangesLeaveIt)
{
    Start(1);
    // As loaded, each row's index is where its player stands in the sheet.
    for (int row = 0; row < TEAMMGMT_ROWS; row++)
        EXPECT_EQ(TeamSheet_GetPlayer(0, TeamMgmt_GetRowSheetIndex(0, row)), TeamMgmt_GetRowPlayer(0, row)) << row;
    const int before2 = TeamMgmt_GetRowSheetIndex(0, 2), before6 = TeamMgmt_GetRowSheetIndex(0, 6);
    const int before12 = TeamMgmt_GetRowSheetIndex(0, 12);
    TeamMgmt_SwitchPanel(0, TEAMMGMT_PANEL_LINEUP);
    Pick(0, 2);
    Pick(0, 6);
    Pick(0, 6);
    Pick(0, 12); // a pitch row with a bench row
    EXPECT_EQ(TeamMgmt_GetRowSheetIndex(0, 2), before6);
    EXPECT_EQ(TeamMgmt_GetRowSheetIndex(0, 6), before12);
    EXPECT_EQ(TeamMgmt_GetRowSheetIndex(0, 12), before2);
    // Another formation lays the rows out again but each row keeps the
    // index its player came from.
    Act(0, LAYOUT_ACTION_BACK);
    Pick(0, TEAMMGMT_MENU_FORMATION);
    const int kept = TeamMgmt_GetActivePanel(0);
    const int other = kept == 0 ? 1 : 0;
    Pick(0, other + 2);
    ASSERT_EQ(TeamMgmt_GetActivePanel(0), other);
    for (int row = 0; row < TEAMMGMT_ROWS; row++)
        EXPECT_EQ(TeamSheet_GetPlayer(0, TeamMgmt_GetRowSheetIndex(0, row)), TeamMgmt_GetRowPlayer(0, row)) << row;
    // A revert loads the indices afresh with the rows.
    Act(0, LAYOUT_ACTION_BACK);
    Act(0, LAYOUT_ACTION_BACK);
    ASSERT_EQ(TeamMgmt_GetSidePanel(0), TEAMMGMT_PANEL_MENU);
    Pick(0, TEAMMGMT_MENU_WARNING);
    Act(0, LAYOUT_ACTION_UP);
    Act(0, LAYOUT_ACTION_SELECT);
    EXPECT_EQ(TeamMgmt_GetRowSheetIndex(0, 12), 12);
    for (int row = 0; row < TEAMMGMT_ROWS; row++)
        EXPECT_EQ(TeamSheet_GetPlayer(0, TeamMgmt_GetRowSheetIndex(0, row)), TeamMgmt_GetRowPlayer(0, row)) << row;
    EXPECT_EQ(TeamMgmt_GetRowSheetIndex(0, TEAMMGMT_ROWS), -1);
    EXPECT_EQ(TeamMgmt_GetRowSheetIndex(2, 0), -1);
}

// The line-up commit writes the rows to the sheet in the order the chosen
// formation gives them; the captain and takers are written for the places
// their players then hold, not the places they were loaded from.
TEST_F(TeamMgmtState, AfterSwapsAndAnotherFormationTheCommitKeepsTheCaptainAndTakersWithTheirPlayers)
{
    Start(1);
    const int captain = TeamMgmt_GetCaptainRow(0);
    const int other = captain == 4 ? 5 : 4;
    const int32_t idCaptain = TeamMgmt_GetRowPlayer(0, captain);
    Pick(0, TEAMMGMT_MENU_TAKERS);
    Pick(0, 0);
    Pick(0, captain); // the first kind's taker is the captain
    Act(0, LAYOUT_ACTION_BACK);
    Act(0, LAYOUT_ACTION_BACK);
    TeamMgmt_SwitchPanel(0, TEAMMGMT_PANEL_LINEUP);
    Pick(0, captain);
    Pick(0, other);
    ASSERT_EQ(TeamMgmt_GetCaptainRow(0), other);
    ASSERT_EQ(TeamMgmt_GetTakerRow(0, 0), other);
    Act(0, LAYOUT_ACTION_BACK);
    Pick(0, TEAMMGMT_MENU_FORMATION);
    const int chosen = TeamMgmt_GetActivePanel(0) == 3 ? 4 : 3;
    Pick(0, chosen + 2);
    ASSERT_EQ(TeamMgmt_GetActivePanel(0), chosen);
    TeamMgmt_SwitchPanel(0, TEAMMGMT_PANEL_READY);
    TeamMgmt_Update();
    TeamMgmt_Update();
    ASSERT_EQ(TeamMgmt_IsStateActive(), 0);
    EXPECT_EQ(TeamSheet_GetFormation(0), chosen);
    EXPECT_EQ(TeamSheet_GetCaptain(0), idCaptain);
    EXPECT_EQ(TeamSheet_GetPlayer(0, TeamSheet_GetTaker(0, 0)), idCaptain);
}

TEST_F(TeamMgmtState, TheCustomFormationsPositionsEntryClearsTheElevensPositionValues)
{
    Start(1);
    for (int side = 0; side < 2; side++)
        for (int slot = 0; slot < TEAMMGMT_PITCH_ROWS; slot++) {
            TeamSheet_SetSlotTacticA(side, slot, 0.5f);
            TeamSheet_SetSlotTacticB(side, slot, -0.5f);
        }
    Pick(0, TEAMMGMT_MENU_CUSTOM);
    ASSERT_EQ(TeamMgmt_GetSideSubState(0), TEAMMGMT_SUB_CUSTOM);
    // The base entry leaves them.
    Pick(0, 1);
    Act(0, LAYOUT_ACTION_BACK);
    ASSERT_EQ(TeamMgmt_GetSideSubState(0), TEAMMGMT_SUB_CUSTOM);
    EXPECT_NE(TeamSheet_GetSlotTacticA(0, 4), 0.0f);
    Pick(0, 0);
    EXPECT_EQ(TeamMgmt_GetSideSubState(0), TEAMMGMT_SUB_CUSTOM_PLAYERS);
    for (int slot = 0; slot < TEAMMGMT_PITCH_ROWS; slot++) {
        EXPECT_EQ(TeamSheet_GetSlotTacticA(0, slot), 0.0f) << slot;
        EXPECT_EQ(TeamSheet_GetSlotTacticB(0, slot), 0.0f) << slot;
        // The other side's stay.
        EXPECT_NE(TeamSheet_GetSlotTacticA(1, slot), 0.0f) << slot;
        EXPECT_NE(TeamSheet_GetSlotTacticB(1, slot), 0.0f) << slot;
    }
}

TEST_F(TeamMgmtState, TheCustomFormationsBaseListPreviewsAndBackRestoresTheBase)
{
    Start(1);
    TeamSheet_SetBaseFormation(0, 3);
    Pick(0, TEAMMGMT_MENU_CUSTOM);
    EXPECT_EQ(TeamMgmt_GetActivePanel(0), 12);
    ASSERT_EQ(TeamMgmt_GetSideSubState(0), TEAMMGMT_SUB_CUSTOM);
    Pick(0, 1);
    ASSERT_EQ(TeamMgmt_GetSideSubState(0), TEAMMGMT_SUB_CUSTOM_BASE);
    EXPECT_EQ(Cursor(0), 0); // the current base first
    MoveTo(0, 6);           // formation 5
    EXPECT_EQ(TeamSheet_GetBaseFormation(0), 5);
    EXPECT_EQ(TeamMgmt_GetFormation(0), 5);
    Act(0, LAYOUT_ACTION_BACK);
    EXPECT_EQ(TeamSheet_GetBaseFormation(0), 3);
    EXPECT_EQ(TeamMgmt_GetFormation(0), 3);
    // Select keeps the previewed base.
    Pick(0, 1);
    Pick(0, 9);
    EXPECT_EQ(TeamSheet_GetBaseFormation(0), 8);
    EXPECT_EQ(TeamMgmt_GetSideSubState(0), TEAMMGMT_SUB_CUSTOM);
}

} // namespace

namespace {

// Entry mode 4: the sides with a port start on the order panel; its back goes
// to the ready panel, and the commit only captures the slot order before
// handing control back to the game.
TEST_F(TeamMgmtState, EntryModeFourOrdersTheElevenCapturesTheSlotOrderAndReturnsToTheGame)
{
    TeamMgmt_SetEntryMode(TEAMMGMT_MODE_ORDER);
    Start(1);
    EXPECT_EQ(TeamMgmt_GetSidePanel(0), TEAMMGMT_PANEL_ORDER);
    EXPECT_EQ(TeamMgmt_GetSidePanel(1), TEAMMGMT_PANEL_READY);
    EXPECT_EQ(TeamMgmt_IsSideDirty(0), 0); // the order panel re-sorted it
    EXPECT_EQ(TeamMgmt_IsSideDirty(1), 1);
    int32_t before[16];
    TeamSheet_GetLineup(0, before);
    Act(0, LAYOUT_ACTION_BACK);
    ASSERT_EQ(TeamMgmt_GetSidePanel(0), TEAMMGMT_PANEL_READY);
    // Back on the ready panel goes to the order panel in this mode.
    Act(0, LAYOUT_ACTION_BACK);
    EXPECT_EQ(TeamMgmt_GetSidePanel(0), TEAMMGMT_PANEL_ORDER);
    Act(0, LAYOUT_ACTION_BACK);
    TeamMgmt_Update();
    TeamMgmt_Update();
    EXPECT_EQ(TeamMgmt_IsStateActive(), 0);
    EXPECT_EQ(Menu_GetMode(), MENU_MODE_CLOSING);
    for (int slot = 0; slot < 11; slot++)
        EXPECT_EQ(TeamMgmt_GetCapturedSlotPlayer(0, slot), TeamMgmt_GetRowPlayer(0, TeamMgmt_RowToSlot(0, slot))) << slot;
    int32_t after[16];
    TeamSheet_GetLineup(0, after);
    for (int i = 0; i < 16; i++) EXPECT_EQ(after[i], before[i]) << i;
    TeamMgmt_SetEntryMode(TEAMMGMT_MODE_DEFAULT);
    Menu_EnterMenuMode();
}

} // namespace
