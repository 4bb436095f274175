// The presentation director: scene choice, the scenes as built, the steps'
// end rules and the scene ends, driven through its public functions and the
// real match phase, screen transition and frame timing.
#include "game/presentation/Presentation.h"

#include "game/control/ActiveMan.h"
#include "game/data/MatchInfo.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchHost.h"
#include "game/match/MatchPhase.h"
#include "game/match/SetPieceState.h"
#include "game/presentation/replay/Replay.h"
#include "game/rules/RefDecision.h"
#include "game/world/screen/Transition.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

int g_gameState = 2;
int g_enteredManagement;
const PresentationShellHooks kShell = {
    [] { return g_gameState; },
    [] { g_enteredManagement++; },
    nullptr,
    nullptr,
};

MatchPadRecord SkipRecord()
{
    MatchPadRecord r{};
    r.pressed[4] = 1; // action word 24
    return r;
}

class PresentationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MatchEntities_Reset();
        MatchInfo_ResetPorts();
        ActiveMan_Init();
        MatchPhase_Reset();
        SetPieceState_SetSceneSkipped(0);
        Replay_Reset();
        TransitionToIdle();
        g_gameState = 2;
        g_enteredManagement = 0;
        Presentation_SetShellHooks(&kShell);
        Presentation_Init();
    }
    void TearDown() override
    {
        Presentation_SetShellHooks(nullptr);
        MatchInfo_ResetPorts();
        ActiveMan_Init();
        MatchPhase_Reset();
        TransitionToIdle();
        Presentation_Init();
    }
    static void TransitionToIdle()
    {
        Transition_Cover();
        Transition_Finish();
        Transition_Finish();
    }
    // A stoppage under way (entered in an earlier frame).
    static void InStoppage()
    {
        MatchPhase_SetState(MATCHSTATE_STOPPAGE);
        MatchPhase_ClearEnteredFlags();
    }
    static void HumanSide()
    {
        ActiveMan_SetSlots(0, 1, 1); // one human slot on side 0
        ASSERT_EQ(ActiveMan_IsCpuOnlyMatch(), 0);
        Presentation_Init();
    }
    // One frame as the match handler runs the director and the transition.
    static void Frame(int skip = 0)
    {
        if (skip) {
            const MatchPadRecord r = SkipRecord();
            Presentation_HandlePadInput(&r, 0);
        }
        // The handler's order: the replay's frame (which ends a replay that has
        // no frames to play) before the director's.
        Replay_Update();
        Presentation_LatchStoppage();
        Presentation_Update();
        Transition_Update();
        MatchPhase_ClearEnteredFlags(); // as the phase's frame end does
    }
    // Frames until the scene ends or `cap` frames ran; the frames run.
    static int RunScene(int cap)
    {
        int frames = 0;
        while (Presentation_IsSceneRunning() && frames < cap) {
            Frame();
            frames++;
        }
        return frames;
    }
    static int FramesFor(int ms) { return ms / FrameTiming_GetMsPerFrame(); }
};

TEST_F(PresentationTest, SceneChoiceByPreviousStatePeriodAndCode)
{
    struct Case {
        int prev, period, code, scene;
    } cases[] = {
        {MATCHSTATE_IDLE, 1, 0, PRESSCENE_MATCH_START},
        {MATCHSTATE_IDLE, 2, 0, PRESSCENE_PERIOD_START},
        {MATCHSTATE_IDLE, 4, 0, PRESSCENE_PERIOD_START},
        {MATCHSTATE_IDLE, 5, 0, PRESSCENE_BEFORE_SHOOTOUT},
        {MATCHSTATE_IDLE, 6, 0, PRESSCENE_NONE},
        {MATCHSTATE_IN_PLAY, 1, REFCODE_SHOOTOUT_GOAL, PRESSCENE_SHOOTOUT_GOAL},
        {MATCHSTATE_IN_PLAY, 5, REFCODE_SHOOTOUT_DECIDED, PRESSCENE_SHOOTOUT_WON},
        {MATCHSTATE_IN_PLAY, 5, REFCODE_SHOOTOUT_MISS, PRESSCENE_SHOOTOUT_MISS},
        {MATCHSTATE_IN_PLAY, 1, REFCODE_FREE_KICK, PRESSCENE_FREE_KICK},
        {MATCHSTATE_IN_PLAY, 1, REFCODE_OFFSIDE, PRESSCENE_OFFSIDE},
        {MATCHSTATE_IN_PLAY, 1, REFCODE_PENALTY, PRESSCENE_FREE_KICK},
        {MATCHSTATE_IN_PLAY, 1, REFCODE_GOAL_KICK, PRESSCENE_GOAL_KICK},
        {MATCHSTATE_IN_PLAY, 1, REFCODE_CORNER, PRESSCENE_CORNER},
        {MATCHSTATE_IN_PLAY, 1, REFCODE_GOAL, PRESSCENE_GOAL},
        {MATCHSTATE_IN_PLAY, 1, REFCODE_THROW_IN, PRESSCENE_THROW_IN},
        {MATCHSTATE_IN_PLAY, 1, REFCODE_KEEPER_HOLDS, PRESSCENE_KEEPER_HOLDS},
        {MATCHSTATE_IN_PLAY, 1, REFCODE_PERIOD_START, PRESSCENE_NONE},
        {MATCHSTATE_IN_PLAY, 1, REFCODE_HALF_TIME, PRESSCENE_HALF_TIME},
        {MATCHSTATE_IN_PLAY, 2, REFCODE_EXTRA_TIME, PRESSCENE_BEFORE_EXTRA_TIME},
        {MATCHSTATE_IN_PLAY, 3, REFCODE_EXTRA_TIME_SECOND_HALF, PRESSCENE_EXTRA_TIME_INTERVAL},
        {MATCHSTATE_IN_PLAY, 2, REFCODE_SHOOTOUT_FOLLOWS, PRESSCENE_BEFORE_SHOOTOUT},
        {MATCHSTATE_IN_PLAY, 2, REFCODE_FINAL_WHISTLE, PRESSCENE_MATCH_OVER},
        {MATCHSTATE_IN_PLAY, 3, REFCODE_GOLDEN_GOAL, PRESSCENE_MATCH_DECIDED},
        {MATCHSTATE_IN_PLAY, 1, REFCODE_NONE_YET, PRESSCENE_NONE},
        {5, 1, REFCODE_GOAL, PRESSCENE_THROW_IN}, // a scenario start: always the throw-in
        {MATCHSTATE_STOPPAGE, 1, REFCODE_GOAL, PRESSCENE_NONE},
        {MATCHSTATE_RESTART_PENDING, 1, REFCODE_GOAL, PRESSCENE_NONE},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Presentation_SceneFor(c.prev, c.period, c.code), c.scene) << c.prev << " " << c.period << " " << c.code;
}

TEST_F(PresentationTest, ScenesAsBuiltForCpuOnlyAndHumanMatches)
{
    struct Step {
        int kind, event, flags, duration;
    };
    struct Case {
        int human, scene;
        std::vector<Step> steps;
        int end, periodAdvance;
    } cases[] = {
        {0, PRESSCENE_MATCH_START, {}, PRESEND_ADVANCE, 0},
        {0, PRESSCENE_PERIOD_START, {}, PRESEND_ADVANCE, 0},
        {0, PRESSCENE_GOAL_KICK, {{3, 0, 0x280a, 2000}, {2, 0, 0x880, 0}}, PRESEND_ADVANCE, 0},
        {0, PRESSCENE_THROW_IN, {{3, 0, 0x280a, 2000}}, PRESEND_ADVANCE, 0},
        {0, PRESSCENE_GOAL, {{3, 0, 0x280a, 2000}, {1, 31, 0x2803, 0}, {2, 0, 0x840, 0}}, PRESEND_ADVANCE, 0},
        {0, PRESSCENE_HALF_TIME, {{3, 0, 0x280a, 2000}, {5, 35, 0x90a, 30000}}, PRESEND_ADVANCE, 1},
        {1, PRESSCENE_HALF_TIME, {{3, 0, 0x280a, 2000}, {5, 35, 0x902, 0}, {8, 0, 0, 0}}, PRESEND_ADVANCE, 1},
        {0, PRESSCENE_BEFORE_EXTRA_TIME, {{3, 0, 0x280a, 2000}, {5, 35, 0x90a, 10000}}, PRESEND_ADVANCE, 1},
        {1, PRESSCENE_EXTRA_TIME_INTERVAL, {{3, 0, 0x280a, 4000}, {8, 0, 0, 0}}, PRESEND_ADVANCE, 0},
        {0, PRESSCENE_EXTRA_TIME_INTERVAL, {{3, 0, 0x280a, 4000}}, PRESEND_ADVANCE, 0},
        {0, PRESSCENE_BEFORE_SHOOTOUT, {{3, 0, 0x280a, 2000}, {8, 0, 0, 0}}, PRESEND_ADVANCE, 1},
        {0, PRESSCENE_SHOOTOUT_GOAL, {{3, 0, 0x280a, 2000}, {1, 13, 0x2803, 0}}, PRESEND_ADVANCE, 0},
        {0, PRESSCENE_FREE_KICK,
         {{3, 0, 0x80a, 2000}, {1, 16, 0x2803, 0}, {2, 0, 0x820, 0}, {1, 18, 0x2803, 0}},
         PRESEND_ADVANCE,
         0},
        {0, PRESSCENE_OFFSIDE, {{3, 0, 0x280a, 2000}, {1, 17, 0x2803, 0}, {2, 0, 0x810, 0}}, PRESEND_ADVANCE, 0},
        {0, PRESSCENE_KEEPER_HOLDS, {}, PRESEND_ADVANCE, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "scene " << c.scene << " human " << c.human);
        if (c.human) HumanSide();
        else {
            MatchInfo_ResetPorts();
            ActiveMan_Init();
            Presentation_Init();
        }
        const PresentationSceneRecord *sc = Presentation_GetSceneRecord(c.scene);
        ASSERT_NE(sc, nullptr);
        ASSERT_EQ(sc->stepCount, (int)c.steps.size());
        for (int i = 0; i < sc->stepCount; i++) {
            EXPECT_EQ(sc->steps[i].kind, c.steps[i].kind) << i;
            EXPECT_EQ(sc->steps[i].event, c.steps[i].event) << i;
            EXPECT_EQ(sc->steps[i].flags, c.steps[i].flags) << i;
            EXPECT_EQ(sc->steps[i].durationMs, c.steps[i].duration) << i;
            EXPECT_EQ(sc->steps[i].cue, -1) << i;
        }
        EXPECT_EQ(sc->endTransition, c.end);
        EXPECT_EQ(sc->periodAdvance, c.periodAdvance);
    }
    // Only the half-time and extra-time intervals read the skip themselves.
    EXPECT_NE(Presentation_GetSceneRecord(PRESSCENE_HALF_TIME)->inputHandler, nullptr);
    EXPECT_NE(Presentation_GetSceneRecord(PRESSCENE_BEFORE_EXTRA_TIME)->inputHandler, nullptr);
    EXPECT_EQ(Presentation_GetSceneRecord(PRESSCENE_GOAL)->inputHandler, nullptr);
    // Scene 0 records one mark: the step count minus one.
    EXPECT_EQ(Presentation_GetSceneRecord(PRESSCENE_MATCH_START)->markCount, 1);
    EXPECT_EQ(Presentation_GetSceneRecord(PRESSCENE_MATCH_START)->marks[0], -1);
}

TEST_F(PresentationTest, OnlyPauseStepsLetTheMatchTickOn)
{
    for (int kind = 0; kind <= 8; kind++) {
        const int pause = kind == PRESSTEP_PAUSE;
        EXPECT_EQ(Presentation_GetKindTickSwitch(kind), pause) << kind;
        EXPECT_EQ(Presentation_GetKindLogicSwitch(kind), pause) << kind;
        EXPECT_EQ(Presentation_GetKindActionsSwitch(kind), 0) << kind;
        EXPECT_EQ(Presentation_GetKindMenSwitch(kind), pause) << kind;
    }
    EXPECT_EQ(Presentation_GetKindTickSwitch(-1), 0);
    EXPECT_EQ(Presentation_GetKindTickSwitch(9), 0);
}

// A scenario start presents the throw-in: a 2000 ms pause that ends by its
// timer behind the covering transition, then the phase moves on.
TEST_F(PresentationTest, ThrowInPauseEndsByItsTimerThenAdvancesThePhase)
{
    MatchPhase_InitForScenario();
    Frame();
    ASSERT_EQ(Presentation_GetScene(), PRESSCENE_THROW_IN);
    EXPECT_EQ(Presentation_GetStepKind(), PRESSTEP_PAUSE);
    EXPECT_EQ(Presentation_GetStepState(), PRESSTATE_RUNNING_CUTSCENE);
    EXPECT_EQ(Presentation_IsStepRunning(), 0);
    int coveringSeen = 0, frames = 1;
    while (Presentation_IsSceneRunning() && frames < 200) {
        Frame();
        frames++;
        coveringSeen |= Transition_GetState() == TRANSITION_COVERING;
    }
    EXPECT_EQ(Presentation_GetScene(), PRESSCENE_NONE);
    // Past 2000 ms by its own timer.
    EXPECT_GE(frames, FramesFor(2000));
    EXPECT_LE(frames, FramesFor(2000) + 3);
    EXPECT_EQ(coveringSeen, 1) << "the transition covers the end of the step";
    EXPECT_NE(Transition_GetState(), TRANSITION_COVERED) << "the screen uncovers at the scene end";
    EXPECT_EQ(MatchPhase_GetPendingTransition(), MATCHTRANSITION_ADVANCE);
    EXPECT_EQ(Presentation_GetStepState(), PRESSTATE_IDLE);
    EXPECT_EQ(Presentation_GetStepIndex(), -1);
    EXPECT_EQ(SetPieceState_IsSceneSkipped(), 0);
}

TEST_F(PresentationTest, SkipCountsOnlyAfterASecondAndEndsBehindTheCover)
{
    MatchPhase_InitForScenario();
    Frame();
    ASSERT_EQ(Presentation_GetScene(), PRESSCENE_THROW_IN);
    // Before 1000 ms the skip is ignored.
    for (int i = 0; i < 10; i++) Frame(1);
    EXPECT_EQ(Presentation_GetScene(), PRESSCENE_THROW_IN);
    EXPECT_EQ(Transition_GetState(), TRANSITION_IDLE);
    EXPECT_EQ(SetPieceState_IsSceneSkipped(), 0);
    while (Presentation_GetStepTimerMs() <= 1000) Frame();
    // After it, one press starts the cover and marks the scene skipped; the
    // step ends once the screen is covered, though the press is not repeated.
    const int skippedAt = Presentation_GetStepTimerMs();
    Frame(1);
    EXPECT_EQ(Transition_GetState(), TRANSITION_COVERING);
    EXPECT_EQ(SetPieceState_IsSceneSkipped(), 1);
    EXPECT_EQ(Presentation_GetScene(), PRESSCENE_THROW_IN);
    const int frames = RunScene(100);
    EXPECT_EQ(Presentation_GetScene(), PRESSCENE_NONE);
    EXPECT_LT(skippedAt + (frames + 1) * FrameTiming_GetMsPerFrame(), 2000) << "ended by the skip, not by the timer";
    EXPECT_EQ(MatchPhase_GetPendingTransition(), MATCHTRANSITION_ADVANCE);
}

TEST_F(PresentationTest, SwitchesSkipStepKindsAndTheMasterSwitchEndsTheScene)
{
    InStoppage();
    // The replay switch off: the goal kick is its pause alone.
    Presentation_SetEnabled(PRESSWITCH_REPLAYS, 0);
    Presentation_StartScene(PRESSCENE_GOAL_KICK);
    EXPECT_EQ(Presentation_GetStepKind(), PRESSTEP_PAUSE);
    RunScene(200);
    EXPECT_EQ(Presentation_GetScene(), PRESSCENE_NONE);

    // The pause switch off too: nothing left, the scene ends at once and
    // still moves the phase on.
    MatchPhase_ClearPendingTransition();
    Presentation_SetEnabled(PRESSWITCH_PAUSES, 0);
    Presentation_StartScene(PRESSCENE_GOAL_KICK);
    EXPECT_EQ(Presentation_GetScene(), PRESSCENE_NONE);
    EXPECT_EQ(MatchPhase_GetPendingTransition(), MATCHTRANSITION_ADVANCE);

    // The master switch off ends a running scene on its next advance.
    Presentation_SetEnabled(PRESSWITCH_PAUSES, 1);
    Presentation_SetEnabled(PRESSWITCH_REPLAYS, 1);
    Presentation_StartScene(PRESSCENE_GOAL_KICK);
    ASSERT_EQ(Presentation_GetStepKind(), PRESSTEP_PAUSE);
    Presentation_SetEnabled(PRESSWITCH_MASTER, 0);
    Presentation_AdvanceStep();
    EXPECT_EQ(Presentation_GetScene(), PRESSCENE_NONE);
}

// A replay step with 0x800 waits, once no replay runs, for its transition
// to cover the screen; one without it ends as soon as no replay runs.
TEST_F(PresentationTest, ReplayStepsEndByTheReplayAndTheCover)
{
    InStoppage();
    Presentation_SetEnabled(PRESSWITCH_PAUSES, 0);
    Presentation_StartScene(PRESSCENE_GOAL_KICK); // replay 0x880
    ASSERT_EQ(Presentation_GetStepKind(), PRESSTEP_REPLAY);
    Frame();
    EXPECT_EQ(Presentation_GetScene(), PRESSCENE_GOAL_KICK);
    EXPECT_EQ(Transition_GetState(), TRANSITION_COVERING);
    const int frames = RunScene(100);
    EXPECT_EQ(Presentation_GetScene(), PRESSCENE_NONE);
    EXPECT_GT(frames, 1);

    // The offside replay (0x810) without a replay running.
    Presentation_SetEnabled(PRESSWITCH_CUTSCENES, 0);
    TransitionToIdle();
    Presentation_StartScene(PRESSCENE_OFFSIDE);
    ASSERT_EQ(Presentation_GetStepKind(), PRESSTEP_REPLAY);
    RunScene(100);
    EXPECT_EQ(Presentation_GetScene(), PRESSCENE_NONE);
}

TEST_F(PresentationTest, CpuOnlyHalfTimeEndsAfterThirtySecondsAndAdvancesThePeriod)
{
    ASSERT_EQ(ActiveMan_IsCpuOnlyMatch(), 1);
    InStoppage();
    MatchPhase_SetPeriod(1);
    const int sign = MatchEntities_GetAttackSign(0);
    Presentation_SetEnabled(PRESSWITCH_PAUSES, 0);
    Presentation_StartScene(PRESSCENE_HALF_TIME);
    ASSERT_EQ(Presentation_GetStepKind(), PRESSTEP_INTERVAL);
    Frame();
    // No interval cutscene plays: the step runs on the director's camera and
    // the match stays frozen.
    EXPECT_EQ(Presentation_IsStepRunning(), 1);
    EXPECT_EQ(Presentation_GetPreviousCamera() != PRESENTATION_CAMERA_PRESET, true);
    const int frames = RunScene(2000);
    EXPECT_EQ(Presentation_GetScene(), PRESSCENE_NONE);
    EXPECT_GE(frames, FramesFor(30000) - 2);
    EXPECT_LE(frames, FramesFor(30000) + 2);
    EXPECT_EQ(MatchPhase_GetPeriod(), 2);
    EXPECT_EQ(MatchEntities_GetAttackSign(0), -sign) << "ends changed";
    EXPECT_EQ(MatchPhase_GetPendingTransition(), MATCHTRANSITION_ADVANCE);
}

TEST_F(PresentationTest, HumanHalfTimeWaitsForTheSkipThenHandsOffUntilTheMatchRunsAgain)
{
    HumanSide();
    InStoppage();
    MatchPhase_SetPeriod(1);
    Presentation_SetEnabled(PRESSWITCH_PAUSES, 0);
    Presentation_StartScene(PRESSCENE_HALF_TIME);
    ASSERT_EQ(Presentation_GetStepKind(), PRESSTEP_INTERVAL);
    for (int i = 0; i < FramesFor(40000); i++) Frame();
    EXPECT_EQ(Presentation_GetStepKind(), PRESSTEP_INTERVAL) << "no timer ends a human side's interval";
    // The scene's own input handler raises the skip; the step ends behind
    // the cover.
    Frame(1);
    for (int i = 0; i < 60 && Presentation_GetStepKind() == PRESSTEP_INTERVAL; i++) Frame();
    ASSERT_EQ(Presentation_GetStepKind(), PRESSTEP_HAND_OFF);
    // The hand-off: with an active port the team management is entered; the
    // step waits for the game to run the match again.
    EXPECT_EQ(g_enteredManagement, MatchInfo_CountActivePorts() != 0 ? 1 : 0);
    g_gameState = 3;
    for (int i = 0; i < 10; i++) Frame();
    EXPECT_EQ(Presentation_GetStepKind(), PRESSTEP_HAND_OFF);
    g_gameState = 2;
    Frame();
    EXPECT_EQ(Presentation_GetScene(), PRESSCENE_NONE);
    EXPECT_EQ(MatchPhase_GetPeriod(), 2);
}

TEST_F(PresentationTest, SubstitutionsMadeAtTheSceneEndStartTheSubstitutionScene)
{
    InStoppage();
    // Substitutions reported while the goal kick runs are pending.
    Presentation_StartScene(PRESSCENE_GOAL_KICK);
    Presentation_NoteSubstitutions(2);
    EXPECT_EQ(Presentation_AreSubstitutionsPending(), 1);
    Presentation_EndScene();
    // Scene 19 followed a scene with steps: no pause, one cutscene 19 per
    // substitution; none can play, so it ends at once with its transition.
    const PresentationSceneRecord *sc = Presentation_GetSceneRecord(PRESSCENE_SUBSTITUTIONS);
    ASSERT_EQ(sc->stepCount, 2);
    for (int i = 0; i < 2; i++) {
        EXPECT_EQ(sc->steps[i].kind, PRESSTEP_CUTSCENE);
        EXPECT_EQ(sc->steps[i].event, PRESEVENT_SUBSTITUTION);
        EXPECT_EQ(sc->steps[i].flags, 0x1801);
    }
    EXPECT_EQ(sc->endTransition, PRESEND_ADVANCE);
    EXPECT_EQ(Presentation_GetScene(), PRESSCENE_NONE);
    EXPECT_EQ(Presentation_AreSubstitutionsPending(), 0);
    EXPECT_EQ(MatchPhase_GetPendingTransition(), MATCHTRANSITION_ADVANCE);

    // After a scene without steps, scene 19 opens with a pause.
    Presentation_StartScene(PRESSCENE_KEEPER_HOLDS);
    EXPECT_EQ(Presentation_GetScene(), PRESSCENE_NONE);
    Presentation_NoteSubstitutions(1);
    Presentation_SetEnabled(PRESSWITCH_PAUSES, 0);
    Presentation_SetEnabled(PRESSWITCH_REPLAYS, 0);
    Presentation_StartScene(PRESSCENE_PERIOD_START);
    sc = Presentation_GetSceneRecord(PRESSCENE_SUBSTITUTIONS);
    ASSERT_EQ(sc->stepCount, 2);
    EXPECT_EQ(sc->steps[0].kind, PRESSTEP_PAUSE);
    EXPECT_EQ(sc->steps[0].durationMs, 2000);
}

TEST_F(PresentationTest, SubstitutionsAreNotPendingInTheIntervalsOrWhenNoneWereMade)
{
    Presentation_NoteSubstitutions(0);
    EXPECT_EQ(Presentation_AreSubstitutionsPending(), 0);
    InStoppage();
    for (int scene : {PRESSCENE_HALF_TIME, PRESSCENE_BEFORE_EXTRA_TIME, PRESSCENE_EXTRA_TIME_INTERVAL}) {
        Presentation_StartScene(scene);
        ASSERT_EQ(Presentation_GetScene(), scene);
        Presentation_NoteSubstitutions(3);
        EXPECT_EQ(Presentation_GetSubstitutionCount(), 3);
        EXPECT_EQ(Presentation_AreSubstitutionsPending(), 0) << scene;
        Presentation_Init();
    }
}

TEST_F(PresentationTest, StatisticsScenesAndTheirShownFlag)
{
    InStoppage();
    Presentation_BuildMatchOverScene();
    const PresentationSceneRecord *sc = Presentation_GetSceneRecord(PRESSCENE_MATCH_OVER);
    ASSERT_EQ(sc->stepCount, 1);
    EXPECT_EQ(sc->steps[0].durationMs, 1000);
    EXPECT_EQ(sc->steps[0].flags, 0x808);
    EXPECT_EQ(sc->endTransition, PRESEND_TO_IDLE);
    Presentation_StartScene(PRESSCENE_MATCH_OVER);
    EXPECT_EQ(Presentation_IsStatsScene(), 1);
    EXPECT_EQ(Presentation_GetStatsShown(), 0);
    Presentation_SetStatsShown(1);
    RunScene(100);
    EXPECT_EQ(Presentation_GetScene(), PRESSCENE_NONE);
    EXPECT_EQ(Presentation_IsStatsScene(), 0);
    EXPECT_EQ(MatchPhase_IsMatchOver(), 1);
    EXPECT_EQ(MatchPhase_GetPendingTransition(), MATCHTRANSITION_TO_IDLE);
}

TEST_F(PresentationTest, StoppageLatchIsSetOnEntryAndClearedOutOfTheStoppage)
{
    MatchPhase_SetState(MATCHSTATE_IN_PLAY);
    MatchPhase_RequestTransition(MATCHTRANSITION_TO_STOPPAGE);
    MatchPhase_Update();
    ASSERT_EQ(MatchPhase_JustEnteredStoppage(), 1);
    Presentation_LatchStoppage();
    // No decision yet (code 19): no scene, and the latch is consumed.
    Presentation_Update();
    EXPECT_EQ(Presentation_GetScene(), PRESSCENE_NONE);
    // A stoppage without a scene still moves the match on.
    EXPECT_EQ(MatchPhase_GetPendingTransition(), MATCHTRANSITION_ADVANCE);
    MatchPhase_Update(); // the entered flag goes, the phase advances
    EXPECT_EQ(MatchPhase_GetState(), MATCHSTATE_RESTART_PENDING);
    Presentation_LatchStoppage();
    Presentation_Update();
    EXPECT_EQ(Presentation_GetScene(), PRESSCENE_NONE);
}

TEST_F(PresentationTest, GravityPerFrameFromTheFrameTime)
{
    Gravity_ResetB();
    EXPECT_FLOAT_EQ(Gravity_Get(), 10.34f);
    const float step = FrameTiming_GetDt() * 0.71428573f;
    EXPECT_FLOAT_EQ(Gravity_GetPerFrame(), step * step * 10.34f);
    EXPECT_NEAR(Gravity_GetPerFrame(), 0.004136f, 1e-6f);
    Gravity_Reset();
    EXPECT_FLOAT_EQ(Gravity_GetPerFrame(), step * step * 10.34f);
}

} // namespace

namespace {

// Before the shoot-out: the hand-off, then period 5; with no shoot-out set
// up the match ends there rather than wait in a stoppage.
TEST_F(PresentationTest, ShootoutSceneWithNoShootoutEndsTheMatch)
{
    InStoppage();
    MatchPhase_SetPeriod(4);
    Presentation_SetEnabled(PRESSWITCH_PAUSES, 0);
    Presentation_StartScene(PRESSCENE_BEFORE_SHOOTOUT);
    ASSERT_EQ(Presentation_GetStepKind(), PRESSTEP_HAND_OFF);
    RunScene(10);
    EXPECT_EQ(Presentation_GetScene(), PRESSCENE_NONE);
    EXPECT_EQ(MatchPhase_GetPeriod(), 5);
    EXPECT_EQ(MatchPhase_IsMatchOver(), 1);
    EXPECT_EQ(MatchPhase_GetPendingTransition(), MATCHTRANSITION_TO_IDLE);
}

} // namespace
