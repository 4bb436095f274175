// Controller input: the request tables from a port's record, the stick to
// the active man, set-piece routing, latches, flick timings, camera presets
// and the routine stick's edges.
#include "game/actions/ActionRequest.h"
#include "game/actions/ActionUpdate.h"
#include "game/actions/ManAction.h"
#include "game/control/ActiveMan.h"
#include "game/control/PadInput.h"
#include "game/control/PadSlot.h"
#include "game/data/MatchInfo.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchHost.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "game/shell/FloorHooks.h"
#include "game/world/camera/View.h"
#include "tests/support/ActionScene.h"

#include <gtest/gtest.h>

namespace {

uint64_t g_now;
uint64_t TestClock() { return g_now; }

class PadInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FloorHooks_Install();
        MatchHost host{};
        host.padTimeMs = TestClock;
        MatchHost_Set(&host);
        g_now = 1000;
        View_SetCamera(0);
        SetPieceState_Reset();
        MatchInfo_ResetPorts();
        MatchInfo_SetPort(0, 0, 0, 0);
        MatchInfo_SetPort(1, 1, 0, 0);
        PadSlot_Init();
        ActiveMan_Init();
        PadInput_Init();
        ActionRequest_ClearButtonsDown();
        for (int b = 0; b < 20; b++) ActionRequest_SetLatch(b, 0);
    }
    void TearDown() override
    {
        MatchHost_Set(nullptr);
        View_SetCamera(0);
        MatchInfo_ResetPorts();
        PadSlot_Init();
        ActiveMan_Init();
    }
    static MatchPadRecord Stick(float x, float y)
    {
        MatchPadRecord r{};
        r.amount[16] = x;
        r.amount[17] = y;
        return r;
    }
    static const Vector4 *StickOf(int team, int man) { return ManAction_GetStick(ActionScene::Man(team, man)); }
    ActionScene scene;
};

TEST_F(PadInputTest, StickReachesThePortsActiveManCameraTurned)
{
    MatchPadRecord r = Stick(0.5f, 0.25f);
    PadInput_UpdatePad(&r, 0);
    EXPECT_FLOAT_EQ(StickOf(0, 10)->x, 0.5f);
    EXPECT_FLOAT_EQ(StickOf(0, 10)->z, -0.25f); // up the stick is -z
    EXPECT_FLOAT_EQ(ManAction_GetDirection(ActionScene::Man(0, 10))->x, 0.5f);
    EXPECT_FLOAT_EQ(StickOf(1, 10)->x, 0.0f); // the other side's man is untouched

    // A digital direction beats a weaker stick; on equal size the stick wins.
    r = Stick(0.3f, 0.0f);
    r.amount[0] = 0.9f; // left
    PadInput_UpdatePad(&r, 0);
    EXPECT_FLOAT_EQ(StickOf(0, 10)->x, -0.9f);
    r.amount[0] = 0.3f;
    PadInput_UpdatePad(&r, 0);
    EXPECT_FLOAT_EQ(StickOf(0, 10)->x, 0.3f);

    // A turned camera swaps the axes with a sign change.
    View_SetCamera(8);
    r = Stick(1.0f, 0.0f);
    PadInput_UpdatePad(&r, 0);
    EXPECT_FLOAT_EQ(StickOf(0, 10)->x, 0.0f);
    EXPECT_FLOAT_EQ(StickOf(0, 10)->z, -1.0f);
}

TEST_F(PadInputTest, CameraPresetsThatTurnTheStick)
{
    for (int preset = 0; preset < 32; preset++) {
        View_SetCamera(preset);
        float x = 9, y = 9;
        PadInput_RotateForCamera(0.25f, 0.5f, &x, &y);
        const bool turned = preset == 7 || preset == 8 || preset == 9 || preset == 14 || preset == 29;
        EXPECT_FLOAT_EQ(x, turned ? -0.5f : 0.25f) << preset;
        EXPECT_FLOAT_EQ(y, turned ? 0.25f : 0.5f) << preset;
    }
}

TEST_F(PadInputTest, NothingReachesAManOutsidePlayOrFromAnEmptySlot)
{
    MatchPadRecord r = Stick(1.0f, 0.0f);
    MatchPhase_SetState(MATCHSTATE_STOPPAGE);
    PadInput_UpdatePad(&r, 0);
    EXPECT_FLOAT_EQ(StickOf(0, 10)->x, 0.0f);
    MatchPhase_SetState(MATCHSTATE_IN_PLAY);

    // An empty slot reads man 10 for its other readers but drives nobody.
    ActiveMan_Assign(0, 0, -1);
    ASSERT_EQ(ActiveMan_GetMan(0, 0), 10);
    PadInput_UpdatePad(&r, 0);
    EXPECT_FLOAT_EQ(StickOf(0, 10)->x, 0.0f);
    // The request tables are refreshed all the same.
    r.held[6] = 1;
    PadInput_UpdatePad(&r, 0);
    EXPECT_EQ(ActionRequest_IsButtonDown(6), 1);

    // A port without a slot is not mapped at all.
    MatchPadRecord idle{};
    PadInput_UpdatePad(&idle, 2);
    EXPECT_EQ(ActionRequest_IsButtonDown(6), 1);
}

TEST_F(PadInputTest, OnlyTheTakingPortsAreHeardAtASetPiece)
{
    SetPieceState_SetInProgress(1);
    SetPieceState_SetRestartType(RESTART_FREE_KICK);
    SetPieceState_SetTeam(0);
    MatchPadRecord r = Stick(1.0f, 0.0f);
    r.pressed[6] = r.held[6] = 1;
    // A heard press reaches the set-piece requester, which frees the button's
    // latch; an unheard port keeps its latch.
    auto latchAfterPress = [&](int port) {
        ActionRequest_SetLatch(6, 1);
        PadInput_SaveLatches(port);
        PadInput_UpdatePad(&r, port);
        return ActionRequest_IsLatched(6);
    };
    // Side 0's free kick with a computer taker: nobody is heard.
    EXPECT_EQ(latchAfterPress(0), 1);
    EXPECT_EQ(latchAfterPress(1), 1);
    EXPECT_FLOAT_EQ(StickOf(0, 10)->x, 0.0f);
    EXPECT_FLOAT_EQ(StickOf(1, 10)->x, 0.0f);
    // The human taker's port (side 0's controller slot 0) is heard.
    SetPieceState_SetTakerPadSlot(0);
    EXPECT_EQ(latchAfterPress(1), 1);
    EXPECT_EQ(latchAfterPress(0), 0);
    // Set-piece sticks go to the taker's requester, never to the run.
    EXPECT_FLOAT_EQ(StickOf(1, 10)->x, 0.0f);
    EXPECT_FLOAT_EQ(StickOf(0, 10)->x, 0.0f);
    SetPieceState_SetInProgress(0);
}

TEST_F(PadInputTest, SetPiecePadsByTakerAndPenaltyKeeper)
{
    struct Case {
        int type, team, taker, defender, port0, port1;
    } cases[] = {
        {RESTART_FREE_KICK, -1, 0, -1, 0, 0}, // no set-piece team
        {RESTART_FREE_KICK, 0, -1, -1, 0, 0},
        {RESTART_FREE_KICK, 0, 0, -1, 1, 0},
        {RESTART_FREE_KICK, 1, 0, -1, 0, 1},
        {RESTART_FREE_KICK, 0, 0, 0, 1, 0}, // the keeper only at a penalty
        {RESTART_PENALTY, 0, 0, 0, 1, 1},
        {RESTART_PENALTY, 0, -1, 0, 0, 1},
        {RESTART_PENALTY, 1, 0, -1, 0, 1},
    };
    for (const Case &c : cases) {
        SetPieceState_Reset();
        SetPieceState_SetRestartType(c.type);
        SetPieceState_SetTeam(c.team);
        SetPieceState_SetTakerPadSlot(c.taker);
        SetPieceState_SetDefenderPadSlot(c.defender);
        SCOPED_TRACE(testing::Message() << c.type << " " << c.team << " " << c.taker << " " << c.defender);
        EXPECT_EQ(PadInput_IsSetPiecePad(0), c.port0);
        EXPECT_EQ(PadInput_IsSetPiecePad(1), c.port1);
    }
    // The taker's port may not switch routines at corners, free kicks and
    // penalties.
    SetPieceState_Reset();
    SetPieceState_SetInProgress(1);
    SetPieceState_SetTeam(0);
    SetPieceState_SetTakerPadSlot(0);
    for (int type : {3, 5, 6, 7}) {
        SetPieceState_SetRestartType(type);
        EXPECT_EQ(PadInput_CanSwitchRoutine(0), 0) << type;
        EXPECT_EQ(PadInput_CanSwitchRoutine(1), 1) << type;
    }
    SetPieceState_SetRestartType(RESTART_THROW_IN);
    EXPECT_EQ(PadInput_CanSwitchRoutine(0), 1);
    SetPieceState_SetInProgress(0);
}

TEST_F(PadInputTest, HoldTimesButtonsDownAndPortLatches)
{
    MatchPadRecord r{};
    r.held[4] = 1;
    r.held[9] = 1;
    for (int frame = 1; frame <= 3; frame++) {
        PadInput_UpdatePad(&r, 0);
        EXPECT_FLOAT_EQ(PadInput_GetHoldTime(0, 4), 28.0f * frame);
        EXPECT_FLOAT_EQ(ActionRequest_GetHoldTime(4), 28.0f * frame);
    }
    EXPECT_FLOAT_EQ(ActionRequest_GetHoldTime(9), 0.0f); // not a timed button
    EXPECT_EQ(ActionRequest_IsButtonDown(9), 1);
    r.held[4] = 0;
    PadInput_UpdatePad(&r, 0);
    EXPECT_FLOAT_EQ(PadInput_GetHoldTime(0, 4), 0.0f);
    EXPECT_EQ(ActionRequest_IsButtonDown(4), 0);

    // The request module latches button 4 on port 0 (an action used the
    // press); port 1's tables are loaded with its own latches, and port 0
    // keeps its latch through held frames until the next press.
    r = MatchPadRecord{};
    r.pressed[4] = r.held[4] = 1;
    PadInput_UpdatePad(&r, 0);
    ActionRequest_SetLatch(4, 1);
    PadInput_SaveLatches(0);
    MatchPadRecord idle{};
    PadInput_UpdatePad(&idle, 1);
    EXPECT_EQ(ActionRequest_IsLatched(4), 0);
    r.pressed[4] = 0;
    PadInput_UpdatePad(&r, 0);
    EXPECT_EQ(ActionRequest_IsLatched(4), 1);
    r.pressed[4] = 1;
    PadInput_UpdatePad(&r, 0);
    EXPECT_EQ(ActionRequest_IsLatched(4), 0);
}

TEST_F(PadInputTest, InputSwitchedOffMapsNothing)
{
    PadSlot_SetInputEnabled(0);
    MatchPadRecord r = Stick(1.0f, 0.0f);
    r.held[6] = 1;
    PadInput_UpdatePad(&r, 0);
    EXPECT_EQ(ActionRequest_IsButtonDown(6), 0);
    EXPECT_FLOAT_EQ(StickOf(0, 10)->x, 0.0f);
}

TEST_F(PadInputTest, FlickTimings)
{
    struct Step {
        uint64_t t;
        float x, y;
        int result;
    };
    struct Case {
        const char *what;
        std::vector<Step> steps;
    } cases[] = {
        {"push, release, push: a double flick 300 ms after the second push",
         {{0, 1, 0, 0}, {50, 0, 0, 0}, {100, 1, 0, 0}, {300, 1, 0, 0}, {401, 1, 0, 1}}},
        {"push, release, push, release: reported 300 ms after the release",
         {{0, 1, 0, 0}, {50, 0, 0, 0}, {100, 1, 0, 0}, {150, 0, 0, 0}, {450, 0, 0, 0}, {451, 0, 0, 1}}},
        {"push, release, push, release, push: a triple flick at once",
         {{0, 1, 0, 0}, {50, 0, 0, 0}, {100, 1, 0, 0}, {150, 0, 0, 0}, {200, 1, 0, 2}}},
        {"a push held too long is no flick",
         {{0, 1, 0, 0}, {301, 1, 0, 0}, {350, 0, 0, 0}, {400, 1, 0, 0}, {800, 1, 0, 0}}},
        {"a late second push starts afresh",
         {{0, 1, 0, 0}, {50, 0, 0, 0}, {351, 0, 0, 0}, {400, 1, 0, 0}, {450, 0, 0, 0}, {500, 1, 0, 0}, {801, 1, 0, 1}}},
        {"another direction on the second push starts again",
         {{0, 1, 0, 0}, {50, 0, 0, 0}, {100, 0, 1, 0}, {150, 0, 0, 0}, {200, 0, 1, 0}, {501, 0, 1, 1}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PadInput_Init();
        for (const Step &s : c.steps) {
            g_now = 10000 + s.t;
            EXPECT_EQ(PadInput_DetectFlick(0, s.x, s.y), s.result) << s.t;
        }
    }
    // Held in one direction after a reset, no new flick until centred.
    PadInput_Init();
    g_now = 20000;
    EXPECT_EQ(PadInput_DetectFlick(0, 1, 0), 0);
    g_now += 400;
    EXPECT_EQ(PadInput_DetectFlick(0, 1, 0), 0); // back to state 0, sector kept
    g_now += 10;
    EXPECT_EQ(PadInput_DetectFlick(0, 1, 0), 0);
    g_now += 10;
    EXPECT_EQ(PadInput_DetectFlick(0, 0, 0), 0); // state 0 remembers the centre
    g_now += 10;
    EXPECT_EQ(PadInput_DetectFlick(0, 1, 0), 0);
    g_now += 10;
    EXPECT_EQ(PadInput_DetectFlick(0, 0, 0), 0);
    g_now += 10;
    EXPECT_EQ(PadInput_DetectFlick(0, 1, 0), 0);
    g_now += 301;
    EXPECT_EQ(PadInput_DetectFlick(0, 1, 0), 1);
}

TEST_F(PadInputTest, RoutineStickEdges)
{
    // Steps: the truncated 2 x value + 0.5; -0.5 gives 0, -0.75 gives -1.
    struct Case {
        float rx, ry;
        int fires;
    } cases[] = {{0.25f, 0.0f, 1}, {0.2f, 0.0f, 0}, {-0.5f, 0.0f, 0}, {-0.75f, 0.0f, 1}, {0.0f, 0.3f, 1}, {0.0f, -0.76f, 1}};
    for (const Case &c : cases) {
        PadInput_Init();
        MatchEntities_ChooseRoutines();
        MatchPadRecord r{};
        r.amount[18] = c.rx;
        r.amount[19] = c.ry;
        const int before = MatchEntities_GetActiveRoutine(0);
        PadInput_UpdatePad(&r, 0);
        const int after = MatchEntities_GetActiveRoutine(0);
        EXPECT_EQ(after != before, c.fires == 1) << c.rx << " " << c.ry;
        // Held there: no second switch.
        PadInput_UpdatePad(&r, 0);
        EXPECT_EQ(MatchEntities_GetActiveRoutine(0), after);
        MatchEntities_ApplyRoutine(0, after); // toggles back off
    }
    // The penalty shoot-out allows no switching.
    MatchPhase_SetPeriod(5);
    EXPECT_EQ(PadInput_CanSwitchRoutine(0), 0);
    MatchPhase_SetPeriod(0);
    EXPECT_EQ(PadInput_CanSwitchRoutine(-1), 1);
}

} // namespace

namespace {

TEST_F(PadInputTest, TheWatchedPortFeedsTheStickRotation)
{
    // Outside play, so only the gesture reads the stick (it is watched in
    // every match state).
    MatchPhase_SetState(MATCHSTATE_IDLE);
    ActionUpdate_Reset();
    ActionUpdate_Init();
    // A quarter turn at a time: right, down, left, up (stick y down is +).
    const float turn[][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    ActionUpdate_WatchRotation(1);
    for (const auto &t : turn) {
        MatchPadRecord r = Stick(t[0], t[1]);
        PadInput_UpdatePad(&r, 0); // not the watched port
    }
    ActionRotation rot;
    ActionUpdate_ReadRotation(&rot);
    EXPECT_EQ(rot.count, 0);

    ActionUpdate_WatchRotation(0);
    for (const auto &t : turn) {
        MatchPadRecord r = Stick(t[0], t[1]);
        PadInput_UpdatePad(&r, 0);
    }
    ActionUpdate_ReadRotation(&rot);
    EXPECT_EQ(rot.done, 1);
    EXPECT_GE(rot.count, 3);
    // A digital direction counts like the stick.
    ActionUpdate_WatchRotation(0);
    const int dirs[] = {1, 3, 0, 2}; // right, down, left, up
    for (int d : dirs) {
        MatchPadRecord r{};
        r.amount[d] = 1.0f;
        PadInput_UpdatePad(&r, 0);
    }
    ActionUpdate_ReadRotation(&rot);
    EXPECT_EQ(rot.done, 1);
    MatchPhase_Reset();
    PadInput_Init(); // no pushed stick left for the selection's reads
    ActionUpdate_Reset();
    ActionUpdate_Init(); // no finished gesture left for the power bar
}

} // namespace
