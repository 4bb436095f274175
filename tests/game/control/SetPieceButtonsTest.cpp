// The set-piece buttons: each event of the taking controller goes, by the
// restart type and by who holds the controller, to its set-piece operation;
// some presses are consumed.
#include "game/common/Tweak.h"
#include "game/control/SetPieceButtons.h"
#include "game/match/MatchEntities.h"
#include "game/match/SetPieceState.h"
#include "game/rules/BallInHands.h"
#include "game/rules/KickOffTake.h"
#include "game/rules/PenaltyTake.h"
#include "game/rules/SetPieceTake.h"
#include "tests/support/ActionScene.h"

#include <gtest/gtest.h>
#include <initializer_list>

namespace {

// Checks where each set-piece button event is routed, by comparing SetPieceButtons_Lookup with a
// hand-written table of the expected cells. The sweep asks Find for every combination of event,
// restart type and role it covers, and takes a missing cell to mean no operation and nothing
// consumed. The later tests cover the "Show ball" tweak, the role worked out for a man, and the
// handlers, which read the current restart from SetPieceState instead of taking it as an argument.
// That state and g_tweak are global, so the fixture sets them before each test and resets them
// afterwards.
constexpr int T = SETPIECEROLE_TAKER_SIDE;
constexpr int K = SETPIECEROLE_DEFENDING_KEEPER;
constexpr int O = SETPIECEROLE_DEFENDING_OUTFIELD;

using ButtonOp = void (*)(Footballer *);
using StickOp = void (*)(Footballer *, const Vector4 *);

// One filled cell: the event at the listed restart types for the listed
// roles. Every cell not listed is empty and not consumed.
struct Cell {
    int event;
    // The list is a view of its elements, so copying a named list into a row does not copy the
    // numbers. The named lists must therefore stay at namespace scope, where they live as long as
    // the table.
    std::initializer_list<int> types;
    std::initializer_list<int> roles;
    // At most one of button and stick is set in a row. Both are null where a press is swallowed
    // without an operation, as for PRESS_PASS at type 10.
    ButtonOp button;
    StickOp stick;
    // Independent of the operation: a cell may run something and still leave the press unconsumed,
    // which is the common case here.
    int consumed;
};

const std::initializer_list<int> kBar = {2, 3, 4, 5, 6};
// Types 2 and 4 are in kBar but not here, so button 7 is expected to do nothing for them.
const std::initializer_list<int> kAlt = {3, 5, 6};
const std::initializer_list<int> kAll = {T, K, O};

// Type 7 is the one type whose rows differ by role. A role left out there is a real expectation:
// an outfield defender has no cell for PRESS_SHOOT but does have one for HOLD_SHOOT. Rows must not
// overlap in event, type and role, because Find stops at the first match and a second row would
// never be compared. PRESS_PASS is split between type 4 and the other kBar types since just type 4
// consumes the press.
const Cell kTable[] = {
    // Button 5.
    {SETPIECEBUTTON_PRESS_SHOOT, {1}, kAll, KickOffTake_OnPress, nullptr, 1},
    {SETPIECEBUTTON_PRESS_SHOOT, kBar, kAll, SetPieceTake_OnKickPress, nullptr, 0},
    {SETPIECEBUTTON_PRESS_SHOOT, {7}, {T}, PenaltyTake_OnPress, nullptr, 0},
    {SETPIECEBUTTON_PRESS_SHOOT, {7}, {K}, PenaltyTake_KeeperPickZone, nullptr, 0},
    {SETPIECEBUTTON_PRESS_SHOOT, {8}, kAll, BallInHands_OnKickPress, nullptr, 0},
    {SETPIECEBUTTON_HOLD_SHOOT, kBar, kAll, SetPieceTake_OnKickHeld, nullptr, 0},
    {SETPIECEBUTTON_HOLD_SHOOT, {7}, {T, O}, PenaltyTake_OnHeld, nullptr, 0},
    {SETPIECEBUTTON_HOLD_SHOOT, {7}, {K}, PenaltyTake_KeeperHoldZone, nullptr, 0},
    {SETPIECEBUTTON_RELEASE_SHOOT, kBar, kAll, SetPieceTake_OnKickRelease, nullptr, 0},
    {SETPIECEBUTTON_RELEASE_SHOOT, {7}, {T, O}, PenaltyTake_Shoot, nullptr, 0},
    // Button 6.
    {SETPIECEBUTTON_PRESS_PASS, {1}, kAll, KickOffTake_OnPress, nullptr, 1},
    {SETPIECEBUTTON_PRESS_PASS, {2, 3, 5, 6}, kAll, SetPieceTake_OnPassPress, nullptr, 0},
    {SETPIECEBUTTON_PRESS_PASS, {4}, kAll, SetPieceTake_OnPassPress, nullptr, 1},
    {SETPIECEBUTTON_PRESS_PASS, {7}, {K}, PenaltyTake_KeeperPickZone, nullptr, 0},
    {SETPIECEBUTTON_PRESS_PASS, {8}, kAll, BallInHands_OnPassPress, nullptr, 1},
    {SETPIECEBUTTON_PRESS_PASS, {10}, kAll, nullptr, nullptr, 1},
    {SETPIECEBUTTON_HOLD_PASS, {7}, {K}, PenaltyTake_KeeperHoldZone, nullptr, 0},
    // Button 4.
    {SETPIECEBUTTON_HOLD_FOURTH, {7}, {K}, PenaltyTake_KeeperHoldZone, nullptr, 0},
    // Button 7.
    {SETPIECEBUTTON_PRESS_ALTERNATIVE, kAlt, kAll, SetPieceTake_OnAltPress, nullptr, 0},
    {SETPIECEBUTTON_PRESS_ALTERNATIVE, {7}, {T, O}, PenaltyTake_OnPress, nullptr, 0},
    {SETPIECEBUTTON_PRESS_ALTERNATIVE, {7}, {K}, PenaltyTake_KeeperPickZone, nullptr, 0},
    {SETPIECEBUTTON_HOLD_ALTERNATIVE, kAlt, kAll, SetPieceTake_OnAltHeld, nullptr, 0},
    {SETPIECEBUTTON_HOLD_ALTERNATIVE, {7}, {T, O}, PenaltyTake_OnHeld, nullptr, 0},
    {SETPIECEBUTTON_HOLD_ALTERNATIVE, {7}, {K}, PenaltyTake_KeeperHoldZone, nullptr, 0},
    {SETPIECEBUTTON_RELEASE_ALTERNATIVE, kAlt, kAll, SetPieceTake_OnAltRelease, nullptr, 0},
    // Sticks ("Show ball" on for the right one).
    {SETPIECEBUTTON_LEFT_STICK, kBar, kAll, nullptr, SetPieceTake_OnStick, 0},
    {SETPIECEBUTTON_LEFT_STICK, {7}, {T, O}, nullptr, PenaltyTake_OnStick, 0},
    {SETPIECEBUTTON_LEFT_STICK, {7}, {K}, nullptr, PenaltyTake_KeeperStick, 0},
    {SETPIECEBUTTON_LEFT_STICK, {8}, kAll, nullptr, BallInHands_OnStick, 0},
    {SETPIECEBUTTON_RIGHT_STICK, kBar, kAll, nullptr, SetPieceTake_OnSecondStick, 0},
};

bool Has(std::initializer_list<int> list, int v)
{
    for (int x : list)
        if (x == v) return true;
    return false;
}

// Returns null when no row covers the combination, which the sweep reads as an empty, unconsumed
// cell.
const Cell *Find(int event, int type, int role)
{
    for (const Cell &c : kTable)
        if (c.event == event && Has(c.types, type) && Has(c.roles, role)) return &c;
    return nullptr;
}

class SetPieceButtonsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetPieceState_Reset();
        // The RIGHT_STICK row of the table holds with this tweak on; with it off the lookup gives
        // no stick operation.
        g_tweak.showBall = 1;
    }
    void TearDown() override
    {
        SetPieceState_Reset();
        // Undoes showBall, which one test sets to 0, so that later tests in the same process do
        // not inherit it.
        Tweak_ResetValues();
    }
    // A set piece of the type taken by side 0.
    static void Restart(int type)
    {
        // RoleOf and the handlers read these values, so call this before them. The team is set
        // back to 0 each time, which also undoes a test's own change of the taking side.
        SetPieceState_SetInProgress(1);
        SetPieceState_SetRestartType(type);
        SetPieceState_SetTeam(0);
    }
    ActionScene scene;
};

TEST_F(SetPieceButtonsTest, EveryEventGoesToItsOperationByRestartTypeAndRole)
{
    int filled = 0;
    // Types run from -1 to 12, wider than the table, so that types without a row, such as 0, 9 and
    // 11, are checked to be empty too. That makes 14 types by 3 roles, or 42 lookups per event.
    for (int event = 0; event < SETPIECEBUTTON_EVENTS; event++)
        for (int type = -1; type <= 12; type++)
            for (int role : {T, K, O}) {
                const SetPieceButtonOp op = SetPieceButtons_Lookup(event, type, role);
                const Cell *c = Find(event, type, role);
                const ButtonOp button = c ? c->button : nullptr;
                const StickOp stick = c ? c->stick : nullptr;
                const int consumed = c ? c->consumed : 0;
                EXPECT_EQ(op.button, button) << "event " << event << " type " << type << " role " << role;
                EXPECT_EQ(op.stick, stick) << "event " << event << " type " << type << " role " << role;
                EXPECT_EQ(op.consumed, consumed) << "event " << event << " type " << type << " role " << role;
                if (c) filled++;
            }
    // Guards against a sweep in which Find matched no row at all.
    EXPECT_GT(filled, 0);
    // Events outside the table are empty.
    for (int event : {-1, (int)SETPIECEBUTTON_EVENTS}) {
        // A corner taken by the taker's side has filled cells for valid events, so an empty answer
        // here comes from the event index, one below the first and one past the last.
        const SetPieceButtonOp op = SetPieceButtons_Lookup(event, RESTART_CORNER, T);
        EXPECT_EQ(op.button, nullptr);
        EXPECT_EQ(op.stick, nullptr);
        EXPECT_EQ(op.consumed, 0);
    }
}

TEST_F(SetPieceButtonsTest, ShowBallOffLeavesTheRightStickWithNothing)
{
    // Set after SetUp has run, so the lookup has to follow the current value of the tweak.
    g_tweak.showBall = 0;
    for (int type = 0; type <= 12; type++)
        EXPECT_EQ(SetPieceButtons_Lookup(SETPIECEBUTTON_RIGHT_STICK, type, T).stick, nullptr) << type;
    // The left stick keeps its operation, which shows that the tweak does not empty both sticks.
    EXPECT_EQ(SetPieceButtons_Lookup(SETPIECEBUTTON_LEFT_STICK, RESTART_CORNER, T).stick, SetPieceTake_OnStick);
}

TEST_F(SetPieceButtonsTest, OnlyAPenaltyTellsTheDefendingKeeperAndOutfieldMenApart)
{
    Footballer *taker = ActionScene::Man(0, 9);
    Footballer *ownKeeper = ActionScene::Man(0, 0);
    Footballer *keeper = ActionScene::Man(1, 0);
    Footballer *defender = ActionScene::Man(1, 4);
    Restart(RESTART_PENALTY);
    EXPECT_EQ(SetPieceButtons_RoleOf(taker), T);
    EXPECT_EQ(SetPieceButtons_RoleOf(ownKeeper), T);
    EXPECT_EQ(SetPieceButtons_RoleOf(keeper), K);
    EXPECT_EQ(SetPieceButtons_RoleOf(defender), O);
    // No man counts as the taking side, which is why a press without a man can still be consumed
    // at a kick-off.
    EXPECT_EQ(SetPieceButtons_RoleOf(nullptr), T);
    SetPieceState_SetTeam(1); // side 1 takes it: the roles turn round
    EXPECT_EQ(SetPieceButtons_RoleOf(ownKeeper), K);
    EXPECT_EQ(SetPieceButtons_RoleOf(taker), O);
    EXPECT_EQ(SetPieceButtons_RoleOf(keeper), T);
    for (int type : {RESTART_CORNER, RESTART_KEEPER_HOLDS, RESTART_KICKOFF_AFTER_GOAL}) {
        Restart(type);
        // Side 0 takes these restarts, so at a penalty the same two men would be the defending
        // keeper and an outfield defender. Here both get the taker's role.
        EXPECT_EQ(SetPieceButtons_RoleOf(keeper), T) << type;
        EXPECT_EQ(SetPieceButtons_RoleOf(defender), T) << type;
    }
}

TEST_F(SetPieceButtonsTest, HandlersReportTheConsumedPressesOfTheCurrentRestart)
{
    Footballer *taker = ActionScene::Man(0, 9);
    // Expected return values of the four press handlers: 1 when the press is consumed, 0 when it
    // is left for others.
    struct Case {
        int type;
        int press4, press5, press6, press7;
    };
    // The ones repeat the consumed column of kTable. Button 5 is consumed at one restart, button 6
    // at four, and buttons 4 and 7 at none.
    const Case cases[] = {
        {RESTART_NONE, 0, 0, 0, 0},
        {RESTART_KICKOFF_AFTER_GOAL, 0, 1, 1, 0},
        {RESTART_GOAL_KICK, 0, 0, 0, 0},
        {RESTART_CORNER, 0, 0, 0, 0},
        {RESTART_THROW_IN, 0, 0, 1, 0},
        {RESTART_FREE_KICK_NEAR, 0, 0, 0, 0},
        {RESTART_FREE_KICK, 0, 0, 0, 0},
        {RESTART_PENALTY, 0, 0, 0, 0},
        {RESTART_KEEPER_HOLDS, 0, 0, 1, 0},
        {9, 0, 0, 0, 0},
        {RESTART_KICKOFF_PERIOD, 0, 0, 1, 0},
        {RESTART_KICKOFF_PERIOD_2, 0, 0, 0, 0},
    };
    const Vector4 stick = {1.0f, 0.0f, 0.0f, 0.0f};
    for (const Case &c : cases) {
        Restart(c.type);
        EXPECT_EQ(SetPieceButtons_Press4(taker), c.press4) << c.type;
        EXPECT_EQ(SetPieceButtons_Press5(taker), c.press5) << c.type;
        EXPECT_EQ(SetPieceButtons_Press6(taker), c.press6) << c.type;
        EXPECT_EQ(SetPieceButtons_Press7(taker), c.press7) << c.type;
        // The other events run their operation and report nothing.
        SetPieceButtons_Hold4(taker);
        SetPieceButtons_Hold5(taker);
        SetPieceButtons_Release5(taker);
        SetPieceButtons_Hold6(taker);
        SetPieceButtons_Hold7(taker);
        SetPieceButtons_Release7(taker);
        SetPieceButtons_LeftStick(taker, &stick);
        SetPieceButtons_RightStick(taker, &stick);
    }
    // A controller without a man, or a stick event without a stick, is safe.
    Restart(RESTART_KICKOFF_AFTER_GOAL);
    // The null man takes the taker's role, so the kick-off cell still applies and its consumed
    // value of 1 comes back.
    EXPECT_EQ(SetPieceButtons_Press5(nullptr), 1);
    Restart(RESTART_CORNER);
    // There is nothing to compare for these two calls; the test passes if they return.
    SetPieceButtons_LeftStick(taker, nullptr);
    SetPieceButtons_LeftStick(nullptr, &stick);
}

} // namespace
