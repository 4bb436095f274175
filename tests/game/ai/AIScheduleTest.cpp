/*
 * Builds small match scenes by hand, runs the AI scheduler on them and checks which mode it picks,
 * which men get a brain state and in what order they think. The fixture puts possession, touches
 * and the ball in place, usually as events of the frame before, and the tests then call one
 * scheduler step or a whole Frame(). The match modules are global and carry state from call to
 * call, so SetUp initialises them in a fixed order and TearDown stops them. Table tests repeat
 * both for each row. The later tests use a derived fixture that sets each man's intercept index,
 * which decides the short list.
 */
#include "game/ai/AISchedule.h"
#include "game/ai/Intercept.h"

#include "game/actions/ActionUpdate.h"
#include "game/actions/ManAction.h"
#include "game/actions/ManFlags.h"
#include "game/actions/ManState.h"
#include "game/ai/PlayerAI.h"
#include "game/common/Tweak.h"
#include "game/control/ActiveMan.h"
#include "game/control/PadSlot.h"
#include "game/control/Selection.h"
#include "game/data/MatchInfo.h"
#include "game/data/TeamSheet.h"
#include "game/match/Ball.h"
#include "game/match/BallPath.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"
#include "game/shell/FloorHooks.h"
#include "tests/Core/math/MathTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

Footballer *Man(int team, int slot) { return MatchEntities_GetMan(team, slot); }

// Two computer teams on their halves, the ball at rest at the centre spot,
// nobody in a brain state, AI mode 6, the match in play.
class AIScheduleTest : public testing::Test {
protected:
    // The table tests start a fresh scene for each case: a scene still
    // running is stopped first, and a second stop does nothing.
    bool running = false;
    // Runs before each test and again by hand for table rows and second scenes. A failed ASSERT
    // leaves this function at once, but running is already true by then, so TearDown still does
    // its stops.
    void SetUp() override
    {
        FloorHooks_Install();
        if (running) TearDown();
        running = true;
        Tweak_ResetValues();
        TeamSheet_ResetDefaults();
        MatchInfo_ResetPorts();
        PadSlot_Init();
        MatchEntities_InitMatch();
        for (int t = 0; t < 2; t++)
            for (int m = 0; m < 11; m++)
                Footballer_Reset(Man(t, m), ManRef{t, m}, t ? 5.0f + m : -5.0f - m, 0.0f, (float)m);
        MathTest_Start();
        ASSERT_EQ(ManFlags_Start(), 0);
        ManFlags_Load();
        ActiveMan_Init();
        // Man 10 is the assigned man on both teams. PadManWhoHoldsADirection relies on that
        // number, while the human team test assigns man 6 instead, with 1 as the last argument of
        // SetSlots.
        for (int t = 0; t < 2; t++) {
            ActiveMan_SetSlots(t, 1, 0);
            ActiveMan_Assign(t, 0, 10);
        }
        ManAction_Init();
        Selection_Init();
        ActionUpdate_Init();
        FrameTiming_Init();
        BallPath_Init();
        // PlaceBall also predicts the ball's path, so it has to follow BallPath_Init.
        PlaceBall(0.0f, 0.0f);
        *MatchEntities_GetKickRecord(0) = KickRecord{};
        Possession_Init();
        MatchPhase_Reset();
        // The scheduler acts only in certain match states. Without this call Frame() could leave
        // the mode at AIMODE_NONE and let nobody think, as the idle and stoppage test shows.
        MatchPhase_SetState(MATCHSTATE_IN_PLAY);
        PlayerAI_InitAll();
        ManState_Init();
        Intercept_Init();
        // Tests count on what this leaves behind: mode AIMODE_NONE, and team 0 due to think first.
        AISchedule_Init();
    }
    // The framework calls this after the test body even when a table loop has already called it
    // for its last row. The flag turns that extra call into a return, so nothing is stopped twice.
    void TearDown() override
    {
        if (!running) return;
        running = false;
        ManFlags_Stop();
        TestEngine_Stop();
        // Some tests write to g_tweak, for instance looseBallFixup, so the values are put back for
        // whatever runs next in the same process.
        Tweak_ResetValues();
    }

    // Sets the ball's centre one radius above height 0 and predicts its path from there. A test
    // that changes the velocity afterwards must call BallPath_Predict itself, or the path is still
    // that of the resting ball.
    static void PlaceBall(float x, float z)
    {
        const Vector4 p = {x, Ball_GetRadius(), z, 1.0f};
        Ball_Reset(MatchEntities_GetBall(), &p);
        BallPath_Predict(MatchEntities_GetBall());
    }
    // The man holds the ball, his touch flags as a controlled touch leaves them.
    static Footballer *Hold(int team, int slot, bool touchFlags = true)
    {
        // The possession frame is closed before the flags are written, so the scheduler sees a man
        // who already had the ball, with exactly these flags. Passing false gives a holder who is
        // not in control, which keeps AIMODE_HOLDER from being chosen when another rule is under
        // test.
        Footballer *f = Man(team, slot);
        Possession_GiveBallTo(f);
        Possession_EndFrame();
        Footballer_SetTouchFlags(f, touchFlags, touchFlags);
        return f;
    }
    // The man touched the ball with a kind in the previous frame.
    static void Touched(int team, int slot, int kind)
    {
        // The kind goes in before the touch is reported, and EndFrame then makes it a touch of the
        // previous frame.
        Footballer_SetTouchKind(Man(team, slot), kind);
        Possession_OnTouch(Man(team, slot));
        Possession_EndFrame();
    }
    // One scheduler frame: the start, the thought flags cleared, then the update with decisions
    // and thinks. It does not close the possession frame, so a test that wants a touch, pass or
    // deflection to grow older calls Possession_EndFrame between two frames.
    static void Frame()
    {
        AISchedule_FrameStart();
        ManState_ResetThoughtFlags();
        AISchedule_Update();
    }
    static int State(int team, int slot) { return Footballer_GetBrainState(Man(team, slot)); }
    // The place in the vector is the man's slot, so a whole team can be compared with one list of
    // eleven states.
    static std::vector<int> StatesOf(int team)
    {
        std::vector<int> v;
        for (int m = 0; m < 11; m++) v.push_back(State(team, m));
        return v;
    }
};

// --- Mode decision -------------------------------------------------------

TEST_F(AIScheduleTest, PassStartedLastFrameToAManIsModeTwo)
{
    // The holder's touch flags are down, so the pass alone can decide the mode. EndFrame makes it
    // last frame's pass, and only DecideMode runs, so no assigner or think takes part.
    Hold(0, 5, false);
    Possession_StartPass(ManRef{0, 5}, ManRef{0, 9}, 0);
    Possession_EndFrame();
    AISchedule_DecideMode();
    EXPECT_EQ(AISchedule_GetMode(), AIMODE_PASS);
    EXPECT_EQ(AISchedule_ModeChanged(), 1);
}

// Each row changes one thing in the scene of the test above: the receiver's frame flag, the pass
// kind, or the target. Slot 5 is the passer himself, and a pass aimed at its own passer is how a
// pass into space is written.
TEST_F(AIScheduleTest, PassIsNotModeTwoWhenItsReceiverYieldedOrItIsAnotherKindOrIntoSpace)
{
    struct Case {
        const char *what;
        int kind;
        int targetSlot;
        int frameFlag;
    } cases[] = {
        {"receiver yielded in a collision", 0, 9, 1},
        {"pass kind 1", 1, 9, 0},
        {"pass into space", 0, 5, 0},
    };
    for (const Case &c : cases) {
        SetUp();
        Hold(0, 5, false);
        Footballer_SetFrameFlag(Man(0, 9), c.frameFlag);
        Possession_StartPass(ManRef{0, 5}, ManRef{0, c.targetSlot}, c.kind);
        Possession_EndFrame();
        AISchedule_DecideMode();
        EXPECT_NE(AISchedule_GetMode(), AIMODE_PASS) << c.what;
        TearDown();
    }
}

TEST_F(AIScheduleTest, HolderInControlIsModeOneUnlessADeflectionInterrupts)
{
    Hold(1, 7);
    AISchedule_DecideMode();
    EXPECT_EQ(AISchedule_GetMode(), AIMODE_HOLDER);

    SetUp();
    Hold(1, 7);
    Possession_OnDeflection(Man(0, 3));
    Possession_EndFrame();
    // The flags are raised again after the second EndFrame, so this holder is in control just as
    // in the first scene and the deflection is the only difference.
    Footballer_SetTouchFlags(Man(1, 7), 1, 1);
    AISchedule_DecideMode();
    // The deflection makes the ball loose instead.
    EXPECT_EQ(AISchedule_GetMode(), AIMODE_LOOSE);
}

TEST_F(AIScheduleTest, BallBeingPlayedIsModeZeroOnlyWhenNotAlreadyZero)
{
    // A holder whose touch is a kind 6 touch outside mode 1.
    Footballer *h = Hold(0, 4, false);
    // Kind 6 gives AIMODE_PLAYED here because the mode before was not AIMODE_HOLDER. From
    // AIMODE_HOLDER the same kind leaves the mode alone, as the last row of the next test shows.
    Footballer_SetTouchKind(h, 6);
    AISchedule_DecideMode();
    EXPECT_EQ(AISchedule_GetMode(), AIMODE_PLAYED);
    // Sticky: the same situation next frame raises no change.
    AISchedule_FrameStart();
    AISchedule_DecideMode();
    EXPECT_EQ(AISchedule_GetMode(), AIMODE_PLAYED);
    EXPECT_EQ(AISchedule_ModeChanged(), 0);
}

TEST_F(AIScheduleTest, HolderLeavesModeOneForZeroOnlyOutOfStateThirtyTwoWithAPlainTouch)
{
    // The first two rows meet all the conditions for leaving: brain state not 32, touch enable 0,
    // and touch kind 10 or 0. The other three rows each break one of them, by state 32, by touch
    // enable 1 or by kind 6, and the mode stays.
    struct Case {
        int brain, touchEnable, kind, expect;
    } cases[] = {
        {0, 0, 10, AIMODE_PLAYED},
        {0, 0, 0, AIMODE_PLAYED},
        {32, 0, 10, AIMODE_HOLDER},
        {0, 1, 10, AIMODE_HOLDER},
        {0, 0, 6, AIMODE_HOLDER},
    };
    for (const Case &c : cases) {
        SetUp();
        Footballer *h = Hold(0, 4, false);
        AISchedule_SetMode(AIMODE_HOLDER);
        AISchedule_FrameStart();
        Footballer_SetBrainState(h, c.brain);
        Footballer_SetTouchEnable(h, c.touchEnable);
        Footballer_SetTouchKind(h, c.kind);
        AISchedule_DecideMode();
        EXPECT_EQ(AISchedule_GetMode(), c.expect) << c.brain << " " << c.touchEnable << " " << c.kind;
        TearDown();
    }
}

TEST_F(AIScheduleTest, TouchOfKindSevenIsModeFour)
{
    Touched(1, 8, 7);
    AISchedule_DecideMode();
    EXPECT_EQ(AISchedule_GetMode(), AIMODE_AFTER_TOUCH);
}

TEST_F(AIScheduleTest, HighKickThatRisesIsModeThree)
{
    // A lofted ball from the centre spot.
    BallState *ball = MatchEntities_GetBall();
    const Vector4 v = {0.4f, 0.35f, 0.0f, 0.0f};
    Ball_SetVelocity(ball, &v);
    BallPath_Predict(ball);
    // The path facts come from the predicted path, so the order is velocity, prediction, facts.
    // They are not refreshed for the second half, where the path still rises and only the kick
    // kind has changed.
    PlayerAI_UpdatePathFacts();
    ASSERT_EQ(PlayerAI_PathRisesAbove2(), 1);
    MatchEntities_GetKickRecord(0)->lastKickKind = 9;
    Touched(0, 6, 5);
    AISchedule_DecideMode();
    EXPECT_EQ(AISchedule_GetMode(), AIMODE_HIGH_BALL);

    // Without the high kick kind the same touch (a pass touch, kind 5) makes
    // the ball loose.
    MatchEntities_GetKickRecord(0)->lastKickKind = 4;
    AISchedule_SetMode(AIMODE_NONE);
    Touched(0, 6, 5);
    AISchedule_DecideMode();
    EXPECT_EQ(AISchedule_GetMode(), AIMODE_LOOSE);
}

TEST_F(AIScheduleTest, WithNoConditionMetTheModePersists)
{
    for (int mode : {AIMODE_LOOSE, AIMODE_NONE}) {
        AISchedule_SetMode(mode);
        // A new frame starts after the hand-set mode, so ModeChanged answers for DecideMode and
        // not for SetMode.
        AISchedule_FrameStart();
        AISchedule_DecideMode();
        EXPECT_EQ(AISchedule_GetMode(), mode);
        EXPECT_EQ(AISchedule_ModeChanged(), 0);
    }
}

TEST_F(AIScheduleTest, PassInFlightStaysModeTwoUntilTouchedThenTheLostBallIsLoose)
{
    Hold(0, 5, false);
    Possession_StartPass(ManRef{0, 5}, ManRef{0, 9}, 0);
    Possession_EndFrame();
    Frame();
    ASSERT_EQ(AISchedule_GetMode(), AIMODE_PASS);
    ASSERT_EQ(State(0, 9), BRAIN_RECEIVER);
    // The kick leaves the passer: a pass touch keeps the pass going. The
    // receiver can reach the ball (this scene has no animations to plan
    // with: his reach plan is given him), so his think keeps his state.
    Touched(0, 5, 1);
    PlayerAIRecord *r = PlayerAI_GetRecord(Man(0, 9));
    r->reachable = 1;
    r->reachIndex = 40;
    // Forty path steps turned into milliseconds, so that the index and the time of his plan agree.
    // His target is the spot where he already stands.
    r->timeToReach = 40.0f * FrameTiming_GetFrameMs();
    r->planKind = 8;
    r->reachPoint = r->moveTarget = *Footballer_GetPosition(Man(0, 9));
    Frame();
    EXPECT_EQ(AISchedule_GetMode(), AIMODE_PASS);
    Possession_EndFrame();
    Frame();
    EXPECT_EQ(AISchedule_GetMode(), AIMODE_PASS);
    EXPECT_EQ(State(0, 9), BRAIN_RECEIVER);
    // An opponent touches it: nobody has it now.
    Touched(1, 3, 4);
    // Touched has already closed one frame and this closes another, so the opponent's touch is two
    // frames old when the scheduler runs, and the pass must still be given up.
    Possession_EndFrame();
    Frame();
    EXPECT_EQ(AISchedule_GetMode(), AIMODE_LOOSE);
}

TEST_F(AIScheduleTest, HolderBallLooseTestNeedsDistanceAndTheBallBehindHim)
{
    // The man stands at the origin and heading 0 faces +x, so a ball at x = 2 is ahead of him at
    // heading 0 and behind him at 3.14159. Both conditions are needed: the last row has the ball
    // behind him, but at 0.8 m it is still his.
    struct Case {
        float bx, bz;
        float heading;
        int loose;
    } cases[] = {
        {2.0f, 0.0f, 3.14159f, 1}, // 2 m behind him
        {2.0f, 0.0f, 0.0f, 0},     // 2 m ahead
        {0.8f, 0.0f, 3.14159f, 0}, // behind but within 1 m
    };
    for (const Case &c : cases) {
        SetUp();
        Footballer *h = Hold(0, 4, false);
        const Vector4 at = {0.0f, 0.0f, 0.0f, 1.0f};
        Footballer_SetPosition(h, &at);
        Footballer_SetHeading(h, c.heading);
        PlaceBall(c.bx, c.bz);
        AISchedule_SetMode(AIMODE_HOLDER);
        EXPECT_EQ(AISchedule_IsBallLoose(), c.loose) << c.bx << " " << c.heading;
        TearDown();
    }
}

// --- Team modes ----------------------------------------------------------

TEST_F(AIScheduleTest, TeamModesFollowTheAIMode)
{
    // Team 1 made the last touch in every row, so the 0 and 4 of the after-touch rows mean that
    // team 1 is the one still playing the ball. That pair needs the fixup off or the ball in the
    // air; on the ground with the fixup on, both teams get 5. In AIMODE_PASS the holder's team
    // gets 2 and the other 5, so holder team 1 gives 5 and 2.
    struct Case {
        int mode;
        int holderTeam; // -1 none
        int fixup;
        float ballHeight;
        int team0, team1;
    } cases[] = {
        {AIMODE_PLAYED, -1, 1, 0.0f, 0, 0},
        {AIMODE_HOLDER, 1, 1, 0.0f, 0, 1},
        {AIMODE_HOLDER, 0, 1, 0.0f, 1, 0},
        {AIMODE_PASS, 1, 1, 0.0f, 5, 2},
        {AIMODE_PASS, -1, 1, 0.0f, 2, 5}, // nobody in possession: team 0 passes
        {AIMODE_HIGH_BALL, -1, 1, 0.0f, 3, 3},
        {AIMODE_AFTER_TOUCH, -1, 1, 0.0f, 5, 5},  // on the ground with the fixup
        {AIMODE_AFTER_TOUCH, -1, 0, 0.0f, 0, 4},  // the last toucher's team
        {AIMODE_AFTER_TOUCH, -1, 1, 3.0f, 0, 4},  // in the air
        {AIMODE_LOOSE, -1, 1, 0.0f, 5, 5},
        {AIMODE_NONE, -1, 1, 0.0f, 6, 6},
    };
    for (const Case &c : cases) {
        SetUp();
        g_tweak.looseBallFixup = c.fixup;
        Touched(1, 2, 7);
        // Done after the touch, so this team has possession while team 1 stays the last toucher.
        // The flags are down because only the team matters here.
        if (c.holderTeam >= 0) Hold(c.holderTeam, 6, false);
        Ball_SetOnGround(MatchEntities_GetBall(), c.ballHeight == 0.0f);
        if (c.ballHeight > 0.0f) {
            const Vector4 up = {0.0f, c.ballHeight, 0.0f, 1.0f};
            Ball_Reset(MatchEntities_GetBall(), &up);
            const Vector4 v = {0.0f, 0.1f, 0.0f, 0.0f};
            Ball_SetVelocity(MatchEntities_GetBall(), &v);
        }
        // The mode is set directly and DecideMode is never called, so the row's mode stands
        // whatever the ball and the touch would have suggested.
        AISchedule_SetMode(c.mode);
        AISchedule_SetTeamModes();
        EXPECT_EQ(AISchedule_GetTeamMode(0), c.team0) << "mode " << c.mode << " fixup " << c.fixup;
        EXPECT_EQ(AISchedule_GetTeamMode(1), c.team1) << "mode " << c.mode << " fixup " << c.fixup;
        TearDown();
    }
}

// --- Mode-change clears --------------------------------------------------

TEST_F(AIScheduleTest, ModeChangeClearsEveryBrainStateBeforeTheAssigners)
{
    // The mode goes from AIMODE_NONE to AIMODE_HOLDER within the one Frame(). States are planted
    // on both teams first, and a reach flag on man 8, to show that the clear covers opponents and
    // team mates alike and takes the reach flag too.
    Hold(0, 5);
    Footballer_SetBrainState(Man(1, 3), BRAIN_SHORT_LIST);
    Footballer_SetBrainState(Man(0, 8), BRAIN_LOOSE);
    PlayerAI_SetReachable(Man(0, 8), 1);
    Frame();
    ASSERT_EQ(AISchedule_GetMode(), AIMODE_HOLDER);
    EXPECT_EQ(State(1, 3), 0);
    EXPECT_EQ(State(0, 8), 0);
    EXPECT_EQ(PlayerAI_IsReachable(Man(0, 8)), 0);
    // The holder's assigner ran after the clear.
    EXPECT_EQ(State(0, 5), BRAIN_HOLDER);
}

TEST_F(AIScheduleTest, LooseAfterAPassReleasesTheHolderAndEndsThePass)
{
    Hold(0, 5, false);
    Possession_StartPass(ManRef{0, 5}, ManRef{0, 9}, 0);
    Possession_EndFrame();
    Frame();
    ASSERT_EQ(AISchedule_GetMode(), AIMODE_PASS);
    // The passer still counts as the holder while the pass has not been kicked. That is why going
    // loose has three things to undo: the pass, the holder and the receiver's state.
    ASSERT_EQ(Possession_HasHolder(), 1);
    // A challenge deflects it: loose.
    Possession_OnDeflection(Man(1, 3));
    Possession_EndFrame();
    Frame();
    EXPECT_EQ(AISchedule_GetMode(), AIMODE_LOOSE);
    EXPECT_EQ(Possession_IsPassInFlight(), 0);
    EXPECT_EQ(Possession_HasHolder(), 0);
    EXPECT_EQ(State(0, 9), 0);
}

TEST_F(AIScheduleTest, HolderOverrideTurnsModeOneLooseAndClearsTheHolder)
{
    Footballer *h = Hold(0, 5);
    Frame();
    ASSERT_EQ(AISchedule_GetMode(), AIMODE_HOLDER);
    ASSERT_EQ(State(0, 5), BRAIN_HOLDER);
    // The holder's team mate asks for the ball with his flag B up.
    AISchedule_FrameStart();
    Footballer_SetTouchFlags(h, 1, 1);
    Man(0, 7)->requestBits = 2;
    Footballer_SetActionFlagB(Man(0, 7), 1);
    AISchedule_Update();
    EXPECT_EQ(AISchedule_GetMode(), AIMODE_LOOSE);
    EXPECT_EQ(Possession_HasHolder(), 0);
    EXPECT_EQ(Possession_HasTeamPossession(), 0);
    EXPECT_EQ(State(0, 5), 0);
    // This frame's team modes stay those of mode 1.
    EXPECT_EQ(AISchedule_GetTeamMode(0), 1);
    EXPECT_EQ(AISchedule_GetTeamMode(1), 0);
}

// --- Assigners -----------------------------------------------------------

TEST_F(AIScheduleTest, HolderEntersThirtyTwoUnlessBusyOrHisFlagIsOff)
{
    struct Case {
        const char *what;
        int reaction;
        int flag0;
        int expect;
    } cases[] = {
        {"free holder", 0, 1, BRAIN_HOLDER},
        {"reaction pending", 1, 1, 0},
        {"flag 0 off", 0, 0, 0},
    };
    for (const Case &c : cases) {
        SetUp();
        Footballer *h = Hold(0, 5);
        if (c.reaction) Footballer_SetReaction(h, 2);
        // Written in every row, also when it is 1, so the result does not hang on what
        // ManFlags_Load put there.
        ManFlags_Set(0, 5, 0, c.flag0);
        Frame();
        EXPECT_EQ(State(0, 5), c.expect) << c.what;
        if (c.expect) {
            EXPECT_EQ(Footballer_GetBrainSubState(h), 1) << c.what;
        }
        TearDown();
    }
}

TEST_F(AIScheduleTest, ReceiverEntersStateOneTheFrameAfterThePassAndTheOtherTeamChases)
{
    Hold(0, 5, false);
    // A starting value other than 17, so the check below proves that entering the receiver state
    // writes the option.
    Footballer_SetPlayOption(Man(0, 9), 3);
    Possession_StartPass(ManRef{0, 5}, ManRef{0, 9}, 0);
    Possession_EndFrame();
    // Brings the interception facts up to date with the ball before the scheduler runs, since the
    // defenders' chase is chosen from them.
    Intercept_Update();
    Frame();
    EXPECT_EQ(State(0, 9), BRAIN_RECEIVER);
    // Entered with sub-state 1; his think then runs him while the pass flies.
    EXPECT_EQ(Footballer_GetBrainSubState(Man(0, 9)), 2);
    EXPECT_EQ(Footballer_GetPlayOption(Man(0, 9)), 17);
    EXPECT_EQ(AISchedule_GetTeamMode(0), 2);
    // The defending team is in the loose-ball mode, but nobody goes before
    // the ball has left the passer.
    EXPECT_EQ(AISchedule_GetTeamMode(1), 5);
    EXPECT_EQ(StatesOf(1), std::vector<int>(11, 0));
    // The kick: the defenders chase while the receiver runs.
    Touched(0, 5, 1);
    Frame();
    EXPECT_EQ(AISchedule_GetMode(), AIMODE_PASS);
    EXPECT_EQ(State(0, 9), BRAIN_RECEIVER);
    int chasers = 0;
    for (int s : StatesOf(1)) chasers += s != 0;
    EXPECT_GT(chasers, 0);
}

TEST_F(AIScheduleTest, BusyReceiverLosesHisState)
{
    Hold(0, 5, false);
    Possession_StartPass(ManRef{0, 5}, ManRef{0, 9}, 0);
    Possession_EndFrame();
    Frame();
    ASSERT_EQ(State(0, 9), BRAIN_RECEIVER);
    Footballer_SetReaction(Man(0, 9), 1);
    // Ages the pass by a frame. The mode stays AIMODE_PASS on its own, so the lost state comes
    // from the pending reaction and not from a clear on a mode change.
    Possession_EndFrame();
    Frame();
    EXPECT_EQ(AISchedule_GetMode(), AIMODE_PASS);
    EXPECT_EQ(State(0, 9), 0);
}

TEST_F(AIScheduleTest, LastToucherOfKindSevenEntersAfterTouch)
{
    // With the fixup on, a ball on the ground would give both teams mode 5 in place of 0 and 4,
    // and the toucher's own team mode is what this test needs.
    g_tweak.looseBallFixup = 0;
    Touched(1, 8, 7);
    Frame();
    ASSERT_EQ(AISchedule_GetMode(), AIMODE_AFTER_TOUCH);
    EXPECT_EQ(State(1, 8), BRAIN_AFTER_TOUCH);
    EXPECT_EQ(Footballer_GetBrainSubState(Man(1, 8)), 0);
    // Next frame, no touch: he keeps it while the mode lasts.
    Possession_EndFrame();
    Frame();
    EXPECT_EQ(AISchedule_GetMode(), AIMODE_AFTER_TOUCH);
    EXPECT_EQ(State(1, 8), BRAIN_AFTER_TOUCH);
    // Out of 512 the after-touch episode is loose.
    Footballer_SetBrainState(Man(1, 8), 0);
    Frame();
    EXPECT_EQ(AISchedule_GetMode(), AIMODE_LOOSE);
}

TEST_F(AIScheduleTest, ComputerTeamWithTheInterceptionPickSendsItsInterceptionMan)
{
    // A ball lofted so high that its predicted path ends in the air: the
    // interception module's man is the chaser (state 256), one a team.
    const Vector4 v = {0.05f, 0.6f, 0.0f, 0.0f};
    Ball_SetVelocity(MatchEntities_GetBall(), &v);
    BallPath_Predict(MatchEntities_GetBall());
    AISchedule_SetMode(AIMODE_LOOSE);
    // The picks are made from the new path, so this follows the prediction. The two ASSERTs below
    // stop the test on a negative pick before it is used as a slot number.
    ActionUpdate_UpdateInterceptMen();
    const int im0 = ActionUpdate_GetInterceptMan(0), im1 = ActionUpdate_GetInterceptMan(1);
    ASSERT_GE(im0, 0);
    ASSERT_GE(im1, 0);
    Frame();
    EXPECT_EQ(AISchedule_IsInterceptPickInUse(), 1);
    EXPECT_EQ(State(0, im0), BRAIN_CHASER);
    EXPECT_EQ(State(1, im1), BRAIN_CHASER);
    int chasers = 0;
    for (int t = 0; t < 2; t++)
        for (int s : StatesOf(t)) chasers += s != 0;
    EXPECT_EQ(chasers, 2);
    // The think list holds him (no reach plan yet), and he thinks first.
    const TeamThinkList *l = AISchedule_GetThinkList(0);
    ASSERT_EQ(l->count, 1);
    EXPECT_EQ(l->slots[l->chosen], im0);
    EXPECT_EQ(AISchedule_GetThinkOrder(0, 0), Man(0, im0));
}

// A ball at rest: playable along its whole path, so the short list of the
// four men nearest its path decides (state 1024), and they think first, in
// list order.
class ShortListTest : public AIScheduleTest {
protected:
    // Gives all men known indices in place of the computed ones. A base of 100 plus the slot keeps
    // every man behind those set by hand, and a zero input vector means that nobody is holding a
    // direction.
    void SetUp() override
    {
        AIScheduleTest::SetUp();
        // The interception facts of the resting ball; each man's step is
        // then set by hand.
        Intercept_Update();
        const Vector4 centred = {0.0f, 0.0f, 0.0f, 0.0f};
        for (int t = 0; t < 2; t++)
            for (int m = 0; m < 11; m++) {
                Footballer_SetInterceptIndex(Man(t, m), 100 + m);
                Footballer_SetInputSector(Man(t, m), &centred);
            }
        // Team 0's nearest four become 2, 7, 9 and 4. Men 2 and 7 tie at 10 and the lower slot
        // goes first. Team 1 keeps its base values 100 to 110, so its four are slots 0 to 3.
        for (auto [m, i] : {std::pair{2, 10}, {7, 10}, {9, 20}, {4, 30}}) Footballer_SetInterceptIndex(Man(0, m), i);
        AISchedule_SetMode(AIMODE_LOOSE);
    }
};

TEST_F(ShortListTest, NearestFourEnterTheShortListStateAndThinkFirst)
{
    Frame();
    EXPECT_EQ(AISchedule_IsInterceptPickInUse(), 0);
    const std::vector<int> expect = {0, 0, 1024, 0, 1024, 0, 0, 1024, 0, 1024, 0};
    EXPECT_EQ(StatesOf(0), expect);
    const TeamThinkList *l = AISchedule_GetThinkList(0);
    ASSERT_EQ(l->count, 4);
    EXPECT_EQ(l->chosen, 0);
    // The four short-list men by rising index, then the others by slot, which here is also the
    // order of their indices.
    const int order[11] = {2, 7, 9, 4, 0, 1, 3, 5, 6, 8, 10};
    for (int i = 0; i < 11; i++) EXPECT_EQ(AISchedule_GetThinkOrder(0, i), Man(0, order[i])) << i;
    // Team 1: slots 0 to 3 are its nearest.
    const std::vector<int> expect1 = {1024, 1024, 1024, 1024, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(StatesOf(1), expect1);
}

// Man 10 has index 110, far outside the nearest four, so only the stick brings him in. He takes no
// place from them: man 4, the last of the four, keeps his state, and the list grows to 1 + 4 = 5.
TEST_F(ShortListTest, PadManWhoHoldsADirectionChasesOutsideTheShortList)
{
    const Vector4 stick = {1.0f, 0.0f, 0.0f, 0.0f};
    Footballer_SetInputSector(Man(0, 10), &stick);
    Frame();
    EXPECT_EQ(State(0, 10), BRAIN_HUMAN_CHASER);
    EXPECT_EQ(State(0, 4), BRAIN_SHORT_LIST);
    // He is on the think list before the short list's men.
    const TeamThinkList *l = AISchedule_GetThinkList(0);
    ASSERT_EQ(l->count, 5);
    EXPECT_EQ(l->slots[0], 10);
}

TEST_F(ShortListTest, ManWhoLeavesTheShortListIsNotGivenTheStateAgain)
{
    Frame();
    ASSERT_EQ(State(0, 4), 1024);
    // The four lowest indices are now man 5 at 5, men 2 and 7 at 10 and man 9 at 20. Man 4 at 120
    // drops out and man 5 heads the list.
    Footballer_SetInterceptIndex(Man(0, 4), 120);
    Footballer_SetInterceptIndex(Man(0, 5), 5);
    Frame();
    EXPECT_EQ(State(0, 5), 1024);
    const TeamThinkList *l = AISchedule_GetThinkList(0);
    ASSERT_EQ(l->count, 4);
    EXPECT_EQ(l->slots[0], 5);
    for (int i = 0; i < l->count; i++) EXPECT_NE(l->slots[i], 4);
}

TEST_F(ShortListTest, HumanTeamGivesTheStateOnlyToItsControlledMan)
{
    ActiveMan_SetSlots(0, 1, 1);
    ActiveMan_Assign(0, 0, 6);
    // Man 2 has the lowest index and is given the short-list state in advance. He must still end
    // at 0, because on a human team only the controlled man 6 is sent.
    Footballer_SetBrainState(Man(0, 2), BRAIN_SHORT_LIST);
    AISchedule_FrameStart();
    AISchedule_Update();
    const std::vector<int> expect = {0, 0, 0, 0, 0, 0, 2048, 0, 0, 0, 0};
    EXPECT_EQ(StatesOf(0), expect);
    // He has no reach plan yet: he is on the think list.
    const TeamThinkList *l = AISchedule_GetThinkList(0);
    ASSERT_EQ(l->count, 1);
    EXPECT_EQ(l->slots[0], 6);
}

TEST_F(ShortListTest, DeflectionAtTheStartOfTheEpisodeLeavesTheThinkListsEmpty)
{
    // Starting from AIMODE_PASS makes this the frame in which the mode turns loose. On it the pick
    // is not made yet, so the lists have count 0 and chosen -1; a reader of the list must check
    // for -1 before using it as an index.
    AISchedule_SetMode(AIMODE_PASS);
    Possession_OnDeflection(Man(1, 3));
    Possession_EndFrame();
    Frame();
    ASSERT_EQ(AISchedule_GetMode(), AIMODE_LOOSE);
    EXPECT_EQ(AISchedule_IsLoosePickComputed(), 0);
    for (int t = 0; t < 2; t++) {
        EXPECT_EQ(AISchedule_GetThinkList(t)->count, 0);
        EXPECT_EQ(AISchedule_GetThinkList(t)->chosen, -1);
        EXPECT_EQ(StatesOf(t), std::vector<int>(11, 0));
    }
    // Next frame the episode's rule is decided and the chasers go.
    Possession_EndFrame();
    Frame();
    EXPECT_EQ(AISchedule_IsLoosePickComputed(), 1);
    EXPECT_EQ(AISchedule_GetThinkList(0)->count, 4);
}

TEST_F(ShortListTest, NobodyIsGivenAStateWhileAPassTravelsUntouched)
{
    Hold(1, 5, false);
    Possession_StartPass(ManRef{1, 5}, ManRef{1, 5}, 0); // into space
    // With no holder and no touch since the pass began, the ball is free but still on its way, and
    // team 0 must wait although its short-list indices are set.
    Possession_ClearHolder();
    Possession_EndFrame();
    Frame();
    EXPECT_EQ(StatesOf(0), std::vector<int>(11, 0));
}

// --- Think order and thinks ----------------------------------------------

TEST_F(AIScheduleTest, OutsideTeamModeFiveEveryManThinksByInterceptIndex)
{
    for (int t = 0; t < 2; t++)
        for (int m = 0; m < 11; m++) Footballer_SetInterceptIndex(Man(t, m), 50);
    // Men 4 and 9 tie at 3 and go first, the lower slot ahead. The men at 50 follow by slot, and
    // man 0 at 200 comes last, so slot order alone would fail this test.
    Footballer_SetInterceptIndex(Man(1, 9), 3);
    Footballer_SetInterceptIndex(Man(1, 0), 200);
    Footballer_SetInterceptIndex(Man(1, 4), 3);
    Frame();
    ASSERT_EQ(AISchedule_GetTeamMode(1), AIMODE_NONE);
    const int order[11] = {4, 9, 1, 2, 3, 5, 6, 7, 8, 10, 0};
    for (int i = 0; i < 11; i++) EXPECT_EQ(AISchedule_GetThinkOrder(1, i), Man(1, order[i])) << i;
    for (int t = 0; t < 2; t++)
        for (int m = 0; m < 11; m++) EXPECT_EQ(ManState_HasThought(Man(t, m)), 1);
}

TEST_F(AIScheduleTest, TheTeamThatThinksFirstAlternatesEveryFrame)
{
    std::vector<int> first;
    for (int i = 0; i < 4; i++) {
        // Read before the frame runs, because the update moves the turn to the other team.
        first.push_back(AISchedule_GetTeamOrder());
        Frame();
    }
    EXPECT_EQ(first, (std::vector<int>{0, 1, 0, 1}));
}

TEST_F(AIScheduleTest, OutsideRestartPendingAndInPlayNothingChangesAndNobodyThinks)
{
    for (int state : {MATCHSTATE_IDLE, MATCHSTATE_STOPPAGE}) {
        SetUp();
        MatchPhase_SetState(state);
        // In play this holder would give AIMODE_HOLDER and enter its brain state. Here the mode,
        // the planted state of man 2 and the team order must all stay as they were.
        Hold(0, 5);
        Footballer_SetBrainState(Man(1, 2), BRAIN_SHORT_LIST);
        Frame();
        EXPECT_EQ(AISchedule_GetMode(), AIMODE_NONE);
        EXPECT_EQ(State(0, 5), 0);
        EXPECT_EQ(State(1, 2), BRAIN_SHORT_LIST);
        EXPECT_EQ(ManState_HasThought(Man(0, 5)), 0);
        EXPECT_EQ(AISchedule_GetTeamOrder(), 0);
        TearDown();
    }
}

TEST_F(AIScheduleTest, RestartResetsTheModeToNoneWithoutAChange)
{
    AISchedule_SetMode(AIMODE_HOLDER);
    AISchedule_FrameStart();
    AISchedule_RestartReset();
    EXPECT_EQ(AISchedule_GetMode(), AIMODE_NONE);
    // A reported change would count as a mode change, and those wipe brain states, so the reset
    // has to stay silent.
    EXPECT_EQ(AISchedule_ModeChanged(), 0);
}

TEST_F(AIScheduleTest, BusyTest)
{
    struct Case {
        const char *what;
        int reaction, collision, expect;
    } cases[] = {
        {"idle", 0, 0, 0},
        {"reaction pending", 1, 0, 1},
        {"collision, animation not finishing", 0, 1, 1},
    };
    for (const Case &c : cases) {
        Footballer *f = Man(1, 4);
        Footballer_Reset(f, ManRef{1, 4}, 0.0f, 0.0f, 0.0f);
        if (c.reaction) Footballer_SetReaction(f, 3);
        Footballer_SetCollisionFlag(f, c.collision);
        // The arguments are slot, then team, the reverse of Man(team, slot): IsManBusy(4, 1) asks
        // about Man(1, 4).
        EXPECT_EQ(AISchedule_IsManBusy(4, 1), c.expect) << c.what;
    }
    // Slots run from 0 to 10 and teams from 0 to 1. A slot or team past the end is answered with
    // 0, not busy.
    EXPECT_EQ(AISchedule_IsManBusy(11, 0), 0);
    EXPECT_EQ(AISchedule_IsManBusy(0, 2), 0);
}

} // namespace
