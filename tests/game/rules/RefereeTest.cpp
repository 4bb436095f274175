// The referee's sources, gathering, held offside, requests, codes and
// period ends, driven through their public functions on a hand-set match.
#include "game/rules/BallOut.h"
#include "game/rules/FoulSource.h"
#include "game/rules/Offside.h"
#include "game/rules/PenaltyKick.h"
#include "game/rules/PeriodEnd.h"
#include "game/rules/RefDecision.h"
#include "game/rules/RefSource.h"
#include "game/rules/RefereeHooks.h"
#include "game/rules/Restart.h"
#include "tests/game/rules/RefereeFixture.h"

#include "game/common/Tweak.h"
#include "game/match/Ball.h"
#include "game/match/BallPath.h"
#include "game/match/BallTypes.h"
#include "game/match/Footballer.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "game/match/TeamStats.h"

#include <gtest/gtest.h>

namespace {

// Sets men, touches, kick records and the clock directly, runs either one detector or a whole
// referee frame, and checks the answer. Ball-out, foul and period-end sources are gathered into
// one RefereeDecision, which Restart maps to a restart type and RefDecision to a code; an offside
// is held back first, and a decision once made blocks new requests. The table tests reuse one
// match for their cases, so the loops reset what an earlier case could leave behind.
int g_closeMiss = -1;

class RefereeTest : public RefereeFixture {
protected:
    void SetUp() override
    {
        RefereeFixture::SetUp();
        RefereeHooks hooks = {};
        hooks.setCloseMiss = [](int flag) { g_closeMiss = flag; };
        RefereeHooks_Set(&hooks);
        // -1 means the hook has not been called; 0 and 1 are both real answers.
        g_closeMiss = -1;
    }
    void TearDown() override { RefereeHooks_Set(nullptr); }

    static void PlaceMan(int team, int slot, float x, float z)
    {
        Vector4 p = {x, 0, z, 1};
        Footballer_SetPosition(MatchEntities_GetMan(team, slot), &p);
    }
    // Makes the man the last toucher, whom the ball-out rules and the offside check go by. The
    // touch kind is set on him before the touch is reported.
    static void Touch(int team, int slot)
    {
        Footballer *f = MatchEntities_GetMan(team, slot);
        Footballer_SetTouchKind(f, 9);
        Possession_OnTouch(f);
    }
    // The ball found at `to` after lying at `from`; the detection run.
    static void Move(Vector4 from, Vector4 to)
    {
        BallState *ball = MatchEntities_GetBall();
        Ball_Place(ball, &from);
        Ball_SavePosition(ball);
        Ball_Place(ball, &to);
        BallOut_ClearFlag();
        BallOut_Update();
    }
    // One referee frame as the handler runs it.
    static void Frame()
    {
        // Restart_Update makes the decision, so the code, the penalty's outcome and the goal count
        // follow it. The clock ticks last, which lets the steps before it work with the same time.
        Restart_FrameStart();
        Restart_Update();
        Offside_Update();
        RefDecision_Update();
        PenaltyKick_Update();
        Restart_CountGoal();
        MatchClock_Tick();
    }
};

// ---- ball out ---------------------------------------------------------------

TEST_F(RefereeTest, BallOutClassifiesByLineKickKindAndLastToucher)
{
    const float r = 0.11f;
    // The goal line is at 52.46, yet 52.51 is still in: an exit needs a margin. Throw-ins go
    // against the last toucher. Wide of the goal, an attacker's touch gives a goal kick and a
    // defender's a corner. In the goal mouth, kind 17 off a defender is a goal only with the kick
    // flag; kind 18 gives no goal in its three cases, and a corner when nobody touched the ball.
    // Over both lines at once, the throw-in wins.
    struct Case {
        const char *what;
        float fx, fy, fz, tx, ty, tz;
        int toucherTeam; // -1 none
        int kickKind, kickFlag;
        int out, type, team;
    } cases[] = {
        {"inside the margin", 52.0f, r, 0, 52.51f, r, 0, 0, 0, 0, 0, 0, 0},
        {"touchline", 10, r, 34, 10, r, 35.5f, 0, 0, 0, 1, BALLOUT_THROW_IN, 1},
        {"touchline, team 1 last", 10, r, -34, 10, r, -35.5f, 1, 0, 0, 1, BALLOUT_THROW_IN, 0},
        {"goal line attacked by the toucher", 52, r, 10, 53, r, 10, 0, 0, 0, 1, BALLOUT_GOAL_KICK, 1},
        {"own goal line of the toucher", -52, r, 10, -53, r, 10, 0, 0, 0, 1, BALLOUT_CORNER, 1},
        {"goal", 52, 1, 1, 53, 1, 1, 0, 3, 0, 1, BALLOUT_GOAL, 0},
        {"kind 17 off a defender", 52, 1, 1, 53, 1, 1, 1, 17, 0, 1, BALLOUT_CORNER, 0},
        {"kind 17 off an attacker", 52, 1, 1, 53, 1, 1, 0, 17, 0, 1, BALLOUT_GOAL, 0},
        {"kind 17 with the kick flag", 52, 1, 1, 53, 1, 1, 1, 17, 1, 1, BALLOUT_GOAL, 0},
        {"kind 18 off a defender", 52, 1, 1, 53, 1, 1, 1, 18, 0, 1, BALLOUT_CORNER, 0},
        {"kind 18 off an attacker", 52, 1, 1, 53, 1, 1, 0, 18, 0, 1, BALLOUT_GOAL_KICK, 1},
        {"kind 18, nobody", 52, 1, 1, 53, 1, 1, -1, 18, 0, 1, BALLOUT_CORNER, 0},
        {"over the bar", 52, 2.8f, 1, 53, 2.8f, 1, 0, 0, 0, 1, BALLOUT_GOAL_KICK, 1},
        {"both lines at the flag", 52.2f, r, 34.6f, 53.2f, r, 35.6f, 0, 0, 0, 1, BALLOUT_THROW_IN, 1},
        {"already out: no new exit", 53, r, 10, 54, r, 10, 0, 0, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Forgets the last toucher, which the case with -1 relies on: team 0 touched the ball in
        // the one before it.
        Possession_Init();
        if (c.toucherTeam >= 0) Touch(c.toucherTeam, 5);
        KickRecord *k = MatchEntities_GetKickRecord(0);
        k->lastKickKind = c.kickKind;
        k->kickFlag = c.kickFlag;
        // The lines are those team 0 attacks toward +x; mirror for the other sign.
        Move({a0 * c.fx, c.fy, c.fz, 1}, {a0 * c.tx, c.ty, c.tz, 1});
        EXPECT_EQ(BallOut_IsOut(), c.out);
        if (!c.out) continue;
        EXPECT_EQ(BallOut_GetType(), c.type);
        EXPECT_EQ(BallOut_GetTeam(), c.team);
        // The signs belong to the pitch, not to the attack: with a0 = -1, a table x of 53 is a
        // ball at -53 and the sign is -1.
        EXPECT_EQ(BallOut_GetXSign(), c.tx * a0 >= 0 ? 1 : -1);
        EXPECT_EQ(BallOut_GetZSign(), c.tz >= 0 ? 1 : -1);
    }
}

TEST_F(RefereeTest, CloseMissAndKeeperHolding)
{
    Touch(0, 5);
    Move({a0 * 52.0f, 2.8f, 1, 1}, {a0 * 53.0f, 2.8f, 1, 1});
    EXPECT_EQ(g_closeMiss, 1);
    Move({a0 * 52.0f, 4.0f, 1, 1}, {a0 * 53.0f, 4.0f, 1, 1});
    EXPECT_EQ(g_closeMiss, 0);
    // A keeper holding the ball: type 5 every frame, whatever the crossing.
    MatchEntities_SetKeeperHolding(MatchEntities_GetMan(1, 0));
    Move({0, 0.11f, 0, 1}, {1, 0.11f, 0, 1});
    EXPECT_EQ(BallOut_IsOut(), 1);
    EXPECT_EQ(BallOut_GetType(), BALLOUT_KEEPER_HOLDS);
    EXPECT_EQ(BallOut_GetTeam(), 1);
    Move({10, 0.11f, 34, 1}, {10, 0.11f, 36, 1});
    EXPECT_EQ(BallOut_GetType(), BALLOUT_KEEPER_HOLDS);
}

TEST_F(RefereeTest, ThrowInThatNeverEntersThePitchIsCalled)
{
    // The restart placed the ball beyond the touchline; play resumes.
    BallState *ball = MatchEntities_GetBall();
    Vector4 spot = {10, 0.11f, 35.06f, 1};
    Ball_Place(ball, &spot);
    Ball_SavePosition(ball);
    // Each request is followed by an update that carries it out before the next is made. The last
    // one leads into play and raises the just-entered flag.
    MatchPhase_RequestTransition(1);
    MatchPhase_Update();
    MatchPhase_RequestTransition(3);
    MatchPhase_Update();
    MatchPhase_RequestTransition(4);
    MatchPhase_Update();
    ASSERT_TRUE(MatchPhase_JustEnteredPlay());
    BallOut_ClearFlag();
    BallOut_Update();
    EXPECT_EQ(BallOut_IsOut(), 0); // still lying on its spot
    MatchPhase_ClearEnteredFlags();
    Touch(1, 4);
    Vector4 thrown = {11, 0.5f, 36.0f, 1};
    // The old and the new point both lie outside, where the normal rule finds no new exit. Here
    // the ball has left its spot since play began, and that is enough to call a throw-in against
    // team 1, who touched it.
    Ball_Place(ball, &thrown);
    BallOut_ClearFlag();
    BallOut_Update();
    EXPECT_EQ(BallOut_IsOut(), 1);
    EXPECT_EQ(BallOut_GetType(), BALLOUT_THROW_IN);
    EXPECT_EQ(BallOut_GetTeam(), 0);
}

// ---- gathering, mapping and codes --------------------------------------------

TEST_F(RefereeTest, PeriodEndWinsOverBallOutAndAFoulIsIgnored)
{
    BallOut_SetFlag(1);
    BallOut_SetType(BALLOUT_CORNER);
    BallOut_SetTeam(1);
    PeriodEnd_SetFlag(1);
    PeriodEnd_SetType(2);
    FoulSource_SetFlag(1);
    FoulSource_SetType(3);
    FoulSource_SetTeam(0);
    // Zeroed so that a field the gathering leaves alone reads 0: foulType stays 0 although a foul
    // of type 3 was reported.
    RefereeDecision d = {};
    RefSource_Gather(&d);
    EXPECT_EQ(d.made, 1);
    EXPECT_EQ(d.kind, 2);
    EXPECT_EQ(d.periodType, 2);
    EXPECT_EQ(d.ballOutType, BALLOUT_CORNER); // kept from the ball-out source
    EXPECT_EQ(d.foulType, 0);
    EXPECT_EQ(RefSource_IsHeld(), 0);
}

// A long throw chosen at an earlier throw-in never carries over to one
// awarded outside the attacking third.
TEST_F(RefereeTest, AThrowInOutsideTheAttackingThirdIsNeverALongThrow)
{
    for (float x : {0.0f, -30.0f, 10.0f}) {
        SCOPED_TRACE(x);
        SetPieceState_SetThrowerPlacedAtContact(1);
        const Vector4 crossing = {a0 * x, 0.0f, 34.8025f, 1.0f};
        BallOut_SetCrossing(&crossing);
        RefereeDecision d = {1, DECISION_BALL_OUT, BALLOUT_THROW_IN, 0, 0, 0, 0};
        EXPECT_EQ(Restart_MapDecision(&d), RESTART_THROW_IN);
        EXPECT_EQ(SetPieceState_IsThrowerPlacedAtContact(), 0);
    }
}

TEST_F(RefereeTest, MappingCodesAndClasses)
{
    // A foul's restart depends on its type and nearness: type 1 gives 5 when near and 6 when not,
    // type 2 gives 7. Period type 1 gives restart 10 and type 3 gives 1. Kind 4 maps to 0.
    struct Case {
        int kind, ballOut, period, foul, near;
        int restart, code;
    } cases[] = {
        {1, 1, 0, 0, 0, 2, 7},  {1, 2, 0, 0, 0, 3, 8},  {1, 3, 0, 0, 0, 1, 9},  {1, 4, 0, 0, 0, 4, 10},
        {1, 5, 0, 0, 0, 8, 11}, {2, 0, 1, 0, 0, 10, 12}, {2, 0, 3, 0, 0, 1, 12}, {3, 0, 0, 1, 1, 5, 4},
        {3, 0, 0, 1, 0, 6, 4},  {3, 0, 0, 3, 1, 5, 5},  {3, 0, 0, 2, 0, 7, 6},  {4, 0, 0, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        RefereeDecision d = {1, c.kind, c.ballOut, c.period, c.foul, 0, 0};
        Vector4 spot = {c.near ? a0 * 30.0f : 0.0f, 0, 0, 1};
        FoulSource_UpdateNear(&spot, 0);
        EXPECT_EQ(Restart_MapDecision(&d), c.restart) << c.kind << " " << c.ballOut << c.period << c.foul;
    }
    const int classes[20] = {0, 4, 4, 4, 3, 3, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 1, 4};
    for (int code = 0; code < 20; code++) EXPECT_EQ(RefDecision_GetClass(code), classes[code]) << code;
    const int rules[8] = {5, 1, 2, 3, 4, 0, 0, 0};
    for (int action = 0; action < 8; action++) EXPECT_EQ(RefDecision_TieBreakFromAction(action), rules[action]);
}

TEST_F(RefereeTest, RequestsInjectEachKindAndAreRefusedWhileLatched)
{
    // Kinds 1 and 2 both inject foul type 1. Kind 4, the throw-in, is awarded to the other team
    // than the one named: asked for team 0, it goes to team 1. The remaining kinds go to the team
    // named.
    struct Case {
        int kind, team;
        int decisionKind, subType, awarded, restart, code;
    } cases[] = {
        {1, 0, 3, 1, 0, 6, 4}, {2, 1, 3, 1, 1, 6, 4},         {3, 0, 1, BALLOUT_CORNER, 0, 3, 8},
        {4, 0, 1, BALLOUT_THROW_IN, 1, 4, 10},                {6, 1, 3, 2, 1, 7, 6},
        {7, 1, 1, BALLOUT_GOAL_KICK, 1, 2, 7},                {8, 1, 1, BALLOUT_GOAL, 1, 1, 9},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        // Drops the decision of the case before, which would otherwise make this request be
        // refused.
        Restart_Init();
        Vector4 spot = {0, 0, 0, 1};
        Restart_Request(c.kind, c.team, 1, a0, &spot);
        EXPECT_EQ(Restart_GetRequest()->pending, 1);
        Frame();
        const RefereeDecision *d = Restart_GetDecision();
        EXPECT_EQ(d->kind, c.decisionKind);
        EXPECT_EQ(d->kind == 1 ? d->ballOutType : d->foulType, c.subType);
        EXPECT_EQ(d->team, c.awarded);
        EXPECT_EQ(d->restartType, c.restart);
        EXPECT_EQ(RefDecision_GetCode(), c.code);
        EXPECT_EQ(MatchPhase_GetPendingTransition(), 5);
        // Refused until the restart has started, though the spot is kept.
        Restart_ClearRequest();
        Vector4 other = {7, 0, 7, 1};
        Restart_Request(1, 0, 1, 1, &other);
        EXPECT_EQ(Restart_GetRequest()->pending, 0);
        EXPECT_EQ(Restart_GetRequest()->spot.x, 7.0f);
    }
    // An end-of-period request in the first half: half time.
    Restart_Init();
    MatchPhase_SetPeriod(1);
    Restart_Request(5, 0, 1, 1, nullptr);
    Frame();
    EXPECT_EQ(RefDecision_GetCode(), 13);
    EXPECT_EQ(Restart_GetDecision()->restartType, 11);
    EXPECT_EQ(Restart_IsPeriodTransition(), 1);
    // A set piece in progress refuses requests too.
    Restart_Init();
    SetPieceState_SetInProgress(1);
    Restart_Request(3, 0, 1, 1, nullptr);
    EXPECT_EQ(Restart_GetRequest()->pending, 0);
    SetPieceState_SetInProgress(0);
}

// ---- held offside -------------------------------------------------------------

TEST_F(RefereeTest, OffsideDelayByDistanceThenByTheTweak)
{
    const int saved = g_tweak.offsideDelay;
    RefSource_Reset();
    // The delay loses 60 ms for each whole metre: 10.5 m gives 1500 - 600 = 900 and 24.9 m gives
    // 1500 - 1440 = 60. From 25 m on it stays 0, and a negative distance counts as 0 m.
    const float metres[] = {0.0f, 0.9f, 1.0f, 10.5f, 24.9f, 25.0f, 40.0f, -3.0f};
    const int delays[] = {1500, 1500, 1440, 900, 60, 0, 0, 1500};
    for (int i = 0; i < 8; i++) EXPECT_EQ(RefSource_GetOffsideDelay(metres[i]), delays[i]) << metres[i];
    g_tweak.offsideDelay = 3000;
    RefSource_OnOffsideDelayTweak();
    for (float m : metres) EXPECT_EQ(RefSource_GetOffsideDelay(m), 3000) << m;
    // Changed back to its default, it still sets both delays.
    g_tweak.offsideDelay = saved;
    RefSource_OnOffsideDelayTweak();
    for (float m : metres) EXPECT_EQ(RefSource_GetOffsideDelay(m), saved) << m;
    RefSource_Reset();
}

TEST_F(RefereeTest, BallOutDuringTheHoldGivesTheOffsideAtOnce)
{
    Restart_FrameStart();
    FoulSource_SetFlag(1);
    FoulSource_SetType(3);
    FoulSource_SetTeam(1);
    Restart_Update();
    RefDecision_Update();
    EXPECT_EQ(RefSource_IsHeld(), 1);
    EXPECT_EQ(Restart_IsOffsideWhistlePending(), 1);
    EXPECT_EQ(Restart_HasDecision(), 0);
    EXPECT_EQ(Offside_IsArmed(), 0);
    // Ten ticks of 20 ms are 200 ms, well inside the 1500 ms given for a distance under one metre.
    for (int i = 0; i < 10; i++) {
        Frame();
        EXPECT_EQ(RefDecision_GetCode(), 0);
    }
    // Requests wait while the decision is held.
    Restart_Request(3, 0, 1, 1, nullptr);
    EXPECT_EQ(Restart_GetRequest()->pending, 0);
    Touch(0, 5);
    Move({10, 0.11f, 34, 1}, {10, 0.11f, 36, 1});
    // Move has already run the ball-out detection. The exit ends the hold at once, and the result
    // is the offside, not the throw-in: kind 3, code 5.
    Restart_Update();
    RefDecision_Update();
    EXPECT_EQ(RefDecision_GetCode(), 5);
    EXPECT_EQ(Restart_GetDecision()->kind, 3);
    EXPECT_EQ(Restart_GetDecision()->team, 1);
    EXPECT_EQ(RefSource_IsHeld(), 0);
    EXPECT_EQ(Offside_IsArmed(), 1);
}

// ---- offside lines and candidates ---------------------------------------------

TEST_F(RefereeTest, OffsideLineNeedsTwoOpponents)
{
    // Leaves team 1 with slot 0 alone; the active list has to be rebuilt afterwards to match.
    for (int s = 1; s < 11; s++) MatchEntities_SetManActive(ManRef{1, s}, 0);
    MatchEntities_BuildActiveList();
    Offside_Update();
    // Without a second opponent the line is put at 20 times 52.46 = 1049.2, far off the pitch, so
    // even a man at 40 m becomes no candidate.
    EXPECT_FLOAT_EQ(Offside_GetLineDistance(0), 1049.2f);
    EXPECT_EQ(Offside_IsInOffsidePosition(0, 9), 1);
    PlaceMan(0, 9, a0 * 40.0f, 0);
    Touch(0, 5);
    // Takes in the touch, so that Offside_Update in the same frame finds the new toucher.
    Possession_Update();
    Offside_Update();
    EXPECT_EQ(Offside_GetCandidateCount(0), 0);
}

TEST_F(RefereeTest, CandidatesAtATouchAndTheirExpiry)
{
    // No path predicted: the ball is taken to reach the line.
    BallPath_Init();
    // Slot 0 stands deepest at 45 and the others at -30. That leaves slot 2, which each case
    // moves, as the second last man and so as the line.
    PlaceMan(1, 0, a0 * 45.0f, 0);
    for (int slot = 3; slot < 11; slot++) PlaceMan(1, slot, a0 * -30.0f, 0);
    PlaceMan(1, 1, a0 * -30.0f, 0);
    // The gap is runnerX - lineX: 0.3 + 0.3 = 0.6 m makes a candidate, 0.1 + 0.3 = 0.4 m does not.
    // Kind 16 is exempt while the restart type is 2; with type 0 it counts like a pass.
    struct Case {
        const char *what;
        float lineX, runnerX;
        int kickKind, restartType;
        int candidates;
    } cases[] = {
        {"5 m beyond, pass", -5.0f, 5.0f, 1, 0, 1},
        {"0.6 m beyond", -0.3f, 0.3f, 1, 0, 1},
        {"0.4 m beyond: inside the margin", -0.3f, 0.1f, 1, 0, 0},
        {"a line ahead of the centre", 20.0f, 23.0f, 1, 0, 1},
        {"goal kick's kind 16", -5.0f, 5.0f, 16, 2, 0},
        {"kind 16 in open play", -5.0f, 5.0f, 16, 0, 1},
        {"no kick yet", -5.0f, 5.0f, 32, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Offside_Reset();
        PlaceMan(1, 2, a0 * c.lineX, 0);
        PlaceMan(0, 9, a0 * c.runnerX, 5);
        TeamStats_Reset();
        if (c.kickKind != 32) TeamStats_RecordKick(MatchEntities_GetMan(0, 6), c.kickKind);
        SetPieceState_SetRestartType(c.restartType);
        Touch(0, 6);
        Possession_Update();
        Offside_Update();
        EXPECT_NEAR(Offside_GetLineX(0), a0 * c.lineX, 1e-4f);
        EXPECT_EQ(Offside_GetCandidateCount(0), c.candidates);
    }
    // A runner back onside leaves the list; an empty list is switched off.
    Offside_Reset();
    SetPieceState_SetRestartType(0);
    PlaceMan(1, 2, a0 * -5.0f, 0);
    PlaceMan(0, 9, a0 * 5.0f, 5);
    TeamStats_RecordKick(MatchEntities_GetMan(0, 6), 1);
    Touch(0, 6);
    Possession_Update();
    Offside_Update();
    ASSERT_EQ(Offside_GetCandidateCount(0), 1);
    // This is 3 m behind the line at -5. No new touch is made, so the update only re-examines the
    // existing list.
    PlaceMan(0, 9, a0 * -8.0f, 5);
    Possession_Update();
    Offside_Update();
    EXPECT_EQ(Offside_IsListActive(0), 0);
    // A list lapses after ten seconds.
    PlaceMan(0, 9, a0 * 5.0f, 5);
    Touch(0, 6);
    Possession_Update();
    Offside_Update();
    ASSERT_EQ(Offside_IsListActive(0), 1);
    // At 20 ms a tick, 501 ticks are 10,020 ms, just over the ten seconds. The runner is still
    // beyond the line, so only the time can end the list.
    for (int i = 0; i < 501; i++) MatchClock_Tick();
    Possession_Update();
    Offside_Update();
    EXPECT_EQ(Offside_IsListActive(0), 0);
}

TEST_F(RefereeTest, ALineInTheTeamsOwnHalfStillCatchesAManFarBeyondIt)
{
    // Team 1's men deep in team 0's half: the line lies in team 0's own half.
    PlaceMan(1, 0, -a0 * 20.0f, 0);
    PlaceMan(1, 2, -a0 * 10.0f, 0);
    for (int s = 3; s < 11; s++) PlaceMan(1, s, -a0 * 30.0f, 0);
    Offside_Update();
    ASSERT_NEAR(Offside_GetLineX(0), -a0 * 10.0f, 1e-4f);
    for (int s = 1; s < 11; s++) PlaceMan(0, s, -a0 * 40.0f, 0);
    PlaceMan(0, 9, a0 * 5.0f, 5); // 15 m beyond, though nearer the centre than the line
    BallPath_Init();
    Vector4 ball = {-a0 * 30.0f, 0.11f, 0, 1};
    Ball_Place(MatchEntities_GetBall(), &ball);
    TeamStats_RecordKick(MatchEntities_GetMan(0, 6), 1);
    Touch(0, 6);
    Possession_Update();
    Offside_Update();
    EXPECT_EQ(Offside_GetCandidateCount(0), 1);
}

// ---- end of a period ----------------------------------------------------------

TEST_F(RefereeTest, SafeToEndThresholds)
{
    const int32_t half = MatchClock_GetClockLengthMs() / 2;
    // Over is in seconds. At -40 not even a ball out ends the period; at -20 it does. At 20 a ball
    // in play must be in the middle third, 52.46 / 3 = 17.487, so 17.48 passes and 17.5 fails; at
    // 120 the bound lies between 32 and 33. At 400 the speed decides, whatever the position or the
    // note: 0.3 passes, 0.5 fails.
    struct Case {
        int over;
        float ballX;
        int note;
        float speed;
        int safe;
    } cases[] = {
        {-40, 0, 1, 0, 0},    {-20, 0, 0, 0, 0},  {-20, 40, 1, 0, 1},  {20, 0, 0, 0, 1},   {20, 17.5f, 0, 0, 0},
        {20, -17.48f, 0, 0, 1}, {20, 40, 1, 0, 1}, {120, 32.0f, 0, 0, 1}, {120, -33.0f, 0, 0, 0}, {120, 40, 1, 0, 1},
        {400, 40, 0, 0.3f, 1}, {400, 0, 1, 0.5f, 0},
    };
    for (const Case &c : cases) {
        // Over is counted from the end of the stoppage time drawn so far.
        MatchClock_SetElapsedMs(half + MatchClock_GetStoppageMs() + c.over * 1000);
        BallState *ball = MatchEntities_GetBall();
        Vector4 p = {c.ballX, 0.11f, 0, 1};
        Ball_Place(ball, &p);
        ball->speed = c.speed;
        PeriodEnd_ClearFlag();
        if (c.note) PeriodEnd_NoteBallOut();
        EXPECT_EQ(PeriodEnd_IsSafeToEnd(), c.safe) << c.over << " " << c.ballX << " " << c.note << " " << c.speed;
    }
}

TEST_F(RefereeTest, PeriodEndResultsPerRule)
{
    // The result is the next period to play, or the current one if the match is decided. With
    // level scores after period 2, rules 1 to 3 give 3, rule 4 goes straight to 5, and rules 0 and
    // 5 let the draw stand. After period 3, a 1-0 lead ends the match under rule 3, but rule 1
    // plays on to 4.
    struct Case {
        int period, rule, goals0, goals1;
        int result, decided, transition;
    } cases[] = {
        {1, 0, 0, 0, 2, 0, 1}, {2, 0, 0, 0, 2, 1, 0}, {2, 1, 1, 0, 2, 1, 0}, {2, 1, 1, 1, 3, 0, 1},
        {2, 2, 0, 0, 3, 0, 1}, {2, 3, 2, 2, 3, 0, 1}, {2, 4, 0, 0, 5, 0, 1}, {2, 5, 0, 0, 2, 1, 0},
        {3, 3, 1, 0, 3, 1, 0}, {3, 3, 1, 1, 4, 0, 1}, {3, 1, 1, 0, 4, 0, 1}, {4, 1, 2, 1, 4, 1, 0},
        {4, 1, 1, 1, 5, 0, 1},
    };
    for (const Case &c : cases) {
        Restart_Init();
        TeamStats_Reset();
        for (int g = 0; g < c.goals0; g++) TeamStats_AddGoal(0, 0, 0, 0);
        for (int g = 0; g < c.goals1; g++) TeamStats_AddGoal(1, 0, 0, 0);
        RefDecision_SetTieBreakRule(c.rule);
        MatchPhase_SetPeriod(c.period);
        // Running beforehand, so the last check can show that a transition stops the clock and a
        // decided match leaves it running.
        MatchClock_Start();
        EXPECT_EQ(Restart_EvaluatePeriodEnd(), c.result) << c.period << " rule " << c.rule;
        EXPECT_EQ(Restart_IsMatchDecided(), c.decided) << c.period << " rule " << c.rule;
        EXPECT_EQ(Restart_IsPeriodTransition(), c.transition) << c.period << " rule " << c.rule;
        EXPECT_EQ(MatchClock_IsRunning(), c.transition ? 0 : 1);
    }
}

TEST_F(RefereeTest, GoldenGoalDecidesAndSilencesThePeriodEnd)
{
    RefDecision_SetTieBreakRule(2);
    MatchPhase_SetPeriod(3);
    Restart_Request(8, 0, 1, 1, nullptr); // a goal for team 0
    Frame();
    EXPECT_EQ(RefDecision_GetCode(), 18);
    EXPECT_EQ(Restart_IsMatchDecided(), 1);
    RefereeDecision d = {};
    // Leaves the period end as the only source; it is passed over because the match is already
    // decided.
    BallOut_ClearFlag();
    PeriodEnd_SetFlag(1);
    PeriodEnd_SetType(2);
    RefSource_Gather(&d);
    EXPECT_EQ(d.made, 0);
}

TEST_F(RefereeTest, PenaltyInPlayScoredWithinThreeSeconds)
{
    // A goal 2 s after the kick counts as scored from the penalty; one after 5 s does not, nor
    // does a corner after 1 s.
    struct Case {
        int afterMs, request;
        int scored;
    } cases[] = {{2000, 8, 1}, {5000, 8, 0}, {1000, 3, 0}};
    for (const Case &c : cases) {
        Restart_Init();
        PenaltyKick_Reset();
        MatchClock_SetElapsedMs(600000);
        PenaltyKick_Start(0, 9, 10);
        MatchClock_SetElapsedMs(600000 + c.afterMs);
        // A frame without a decision keeps the tracking, even 5 s after the kick. The next frame
        // brings a decision and ends it, scored or not.
        Frame();
        EXPECT_EQ(PenaltyKick_IsTracking(nullptr, nullptr), 1); // no decision yet
        Restart_Request(c.request, 0, 1, 1, nullptr);
        Frame();
        EXPECT_EQ(PenaltyKick_WasScored(), c.scored) << c.afterMs;
        EXPECT_EQ(PenaltyKick_IsTracking(nullptr, nullptr), 0);
    }
}

} // namespace
