// A custom-boot match over the build's default data set, scripted through
// the referee's decisions to full time.
#include <gtest/gtest.h>

#include "Core/file/File.h"
#include "Core/math/MathFunctions.h"
#include "game/match/Ball.h"
#include "game/match/BallPath.h"
#include "game/match/MatchClock.h"
#include "platform/os/OsClock.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "game/presentation/Presentation.h"
#include "game/presentation/replay/Replay.h"
#include "game/rules/BallOut.h"
#include "game/rules/FoulSource.h"
#include "game/rules/Offside.h"
#include "game/screens/Dummy.h"
#include "game/match/TeamStats.h"
#include "game/match/TeamStats.h"
#include "game/rules/RefDecision.h"
#include "game/rules/Restart.h"
#include "game/shell/Core.h"
#include "game/shell/GameHooks.h"
#include "game/match/Footballer.h"
#include "game/shell/Main.h"
#include "game/shell/MatchFlow.h"
#include "tests/support/BallScript.h"
#include "tests/support/MatchRun.h"
#include "tests/support/ScriptedPads.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestPaths.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

std::string BuiltData() { return TestPaths_BuildFile("bin/data"); }

class RefereeMatchTest : public ::testing::Test {
protected:
    TestTempDir data;
    TestTempDir user;
    bool started = false;

    void SetUp() override
    {
        ASSERT_TRUE(MatchRun_PrepareFolders(data, user, 1)) << "the default data set is missing: " << BuiltData();
        started = true;
        // The game's millisecond clock moves 20 ms a frame (Step), as at the
        // match's pace: the men's timers must not depend on how fast this
        // machine runs the frames.
        OsClock_SetFake(1, 1000000, 1000000);
        MatchRun_StartEngine(data.path);
        // The men and the ball move through the maths library: without it
        // the match does not tick.
        const std::string bin = BuiltData().substr(0, BuiltData().rfind('/'));
        ASSERT_EQ(access((bin + "/libVectaCPU.so").c_str(), R_OK), 0) << "the maths libraries are missing: " << bin;
        setenv("TW_VECTA_DIR", bin.c_str(), 1);
        MathFunctionsParams math;
        MathFunctions_GetDefaults(&math);
        ASSERT_EQ(MathFunctions_Init(&math), 0);
    }
    void TearDown() override
    {
        ScriptedPads_Remove();
        if (started) {
            Main_GameShutdown();
            Core_SetReady(0);
            TestEngine_Stop();
        }
        MathFunctions_DeInit();
        OsClock_SetFake(0);
        File_SetDataFolder(nullptr);
        unsetenv("TW_VECTA_DIR");
        unsetenv("TW_DOCUMENTS_DIR");
        unsetenv("TW_CONFIG_DIR");
    }
};

struct FrameSeen {
    int code, state, kind, type, team, restart;
};

FrameSeen Step()
{
    OsClock_AdvanceFake(20000);
    EXPECT_EQ(Main_GameFrame(), 0);
    const RefereeDecision *d = Restart_GetDecision();
    return FrameSeen{RefDecision_GetCode(), MatchPhase_GetState(), d->kind, d->ballOutType, d->team, d->restartType};
}

// Frames until play has resumed: a period's kick-off waits while the men
// walk to their places, up to 40 s. Port 0 takes its side's restarts with
// the pass button.
void UntilInPlay()
{
    for (int i = 0; i < 2000 && !(MatchPhase_GetState() == MATCHSTATE_IN_PLAY && !MatchPhase_JustEnteredPlay()); i++) {
        ScriptedPads_ClearActions();
        ScriptedPads_PassAtRestarts(0);
        Step();
    }
    ScriptedPads_ClearActions();
    ASSERT_EQ(MatchPhase_GetState(), MATCHSTATE_IN_PLAY);
}

// Frames until play has resumed after a break, holding the skip: with a
// human side the half-time interval waits for it before the hand-off; then
// the period's kick-off waits for the walk to the places, up to 40 s.
void UntilInPlaySkipping()
{
    constexpr int kSkipSlot = 4; // the presentation's skip, action word 24
    ScriptedPads_Press(0, kSkipSlot);
    for (int i = 0; i < 2600 && !(MatchPhase_GetState() == MATCHSTATE_IN_PLAY && !MatchPhase_JustEnteredPlay()); i++) {
        Step();
        if (MatchPhase_GetState() != MATCHSTATE_STOPPAGE) ScriptedPads_ClearActions();
    }
    ScriptedPads_ClearActions();
    ASSERT_EQ(MatchPhase_GetState(), MATCHSTATE_IN_PLAY);
}

void Place(float x, float y, float z)
{
    Vector4 p = {x, y, z, 1.0f};
    Ball_Place(MatchEntities_GetBall(), &p);
}

// The ball lies at `from` for a frame, then is found at `to`.
FrameSeen Cross(const Vector4 &from, const Vector4 &to)
{
    Place(from.x, from.y, from.z);
    Step();
    Place(to.x, to.y, to.z);
    return Step();
}


TEST_F(RefereeMatchTest, DecisionsCarryTheMatchToFullTime)
{
    Main_GameInitialise();
    GameHooks_Install();
    ScriptedPads_Install();
    ScriptedPads_Connect(0, 1);
    const float r = Ball_GetRadius();

    // The first period starts in the match's first frame: a kick-off for
    // team 0.
    FrameSeen f = Step();
    ASSERT_EQ(MatchFlow_GetState(), MATCHFLOW_MATCH_RUNNING);
    EXPECT_EQ(f.code, 12);
    EXPECT_EQ(f.restart, 10);
    EXPECT_EQ(f.team, 0);
    EXPECT_EQ(Restart_IsFirstKickOff(), 1);
    EXPECT_EQ(SetPieceState_GetTeam(), 0);
    UntilInPlay();
    EXPECT_TRUE(MatchClock_IsRunning());
    const int s0 = MatchEntities_GetAttackSign(0);

    // Touchline: a throw-in for the other team than the last toucher's, in
    // the frame the ball is found out.
    BallScript_TouchBy(0, 5);
    f = Cross({10, r, 34.5f, 1}, {10, r, 35.5f, 1});
    EXPECT_EQ(f.code, 10);
    EXPECT_EQ(f.kind, 1);
    EXPECT_EQ(f.type, BALLOUT_THROW_IN);
    EXPECT_EQ(f.team, 1);
    EXPECT_EQ(f.restart, 4);
    EXPECT_EQ(Step().state, MATCHSTATE_STOPPAGE);
    UntilInPlay();
    // The throw-in is placed beyond the line (the computer's thrower has
    // it in play by now: the restart's spot tells); a throw that never
    // enters the pitch is still called.
    Vector4 spot;
    SetPieceState_GetBallSpot(&spot);
    EXPECT_GT(spot.z, 34.8025f + Ball_GetPitchMargin());
    BallScript_TouchBy(1, 4);
    Place(spot.x, r, spot.z + 1.5f);
    f = Step();
    EXPECT_EQ(f.code, 10);
    EXPECT_EQ(f.team, 0);
    UntilInPlay();

    // Over the goal line team 0 attacks: a goal kick; over its own: a corner.
    BallScript_TouchBy(0, 5);
    f = Cross({s0 * 52.0f, r, 10, 1}, {s0 * 53.0f, r, 10, 1});
    EXPECT_EQ(f.code, 7);
    EXPECT_EQ(f.team, 1);
    EXPECT_EQ(f.restart, 2);
    UntilInPlay();
    BallScript_TouchBy(0, 5);
    f = Cross({-s0 * 52.0f, r, -10, 1}, {-s0 * 53.0f, r, -10, 1});
    EXPECT_EQ(f.code, 8);
    EXPECT_EQ(f.team, 1);
    EXPECT_EQ(f.restart, 3);
    UntilInPlay();

    // Goal mouth: a goal for team 0, counted; team 1 kicks off.
    BallScript_TouchBy(0, 9);
    f = Cross({s0 * 52.0f, 1.0f, 1, 1}, {s0 * 53.0f, 1.0f, 1, 1});
    EXPECT_EQ(f.code, 9);
    EXPECT_EQ(f.team, 0);
    EXPECT_EQ(f.restart, 1);
    EXPECT_EQ(SetPieceState_GetTeam(), 1);
    EXPECT_EQ(TeamStats_GetGoals(0), 1);
    EXPECT_EQ(TeamStats_GetGoals(1), 0);
    UntilInPlay();

    // Over the bar by less than a metre: a goal kick and a close miss.
    BallScript_TouchBy(0, 9);
    f = Cross({s0 * 52.0f, 2.8f, 1, 1}, {s0 * 53.0f, 2.8f, 1, 1});
    EXPECT_EQ(f.code, 7);
    EXPECT_EQ(ReplayDirector_IsNearMiss(), 1);
    EXPECT_EQ(TeamStats_GetGoals(0), 1);
    UntilInPlay();

    // Past the corner flag over both lines in one frame: a throw-in.
    BallScript_TouchBy(1, 3);
    f = Cross({s0 * 52.2f, r, 34.6f, 1}, {s0 * 53.2f, r, 35.6f, 1});
    EXPECT_EQ(f.code, 10);
    EXPECT_EQ(f.team, 0);
    UntilInPlay();

    // Offside: two of team 1 stand deep in their half, so team 0's line lies
    // 20 m into it; team 0's man 9 stands 3 m beyond it when man 6 plays the
    // ball forward, and then gets it. The whistle waits the delay for his
    // distance. The rest of team 1 stands upfield of them, wherever the
    // throw-in put them.
    const float lineX = s0 * 20.0f, runnerX = s0 * 23.0f;
    auto pose = [&]() {
        for (int s = 1; s < 11; s++) {
            if (s == 2) continue;
            const Vector4 up = {s0 * 8.0f, 0, -30.0f + 5.0f * (float)s, 1};
            Footballer_SetPosition(MatchEntities_GetMan(1, s), &up);
        }
        const Vector4 deep = {s0 * 30.0f, 0, -5, 1}, second = {lineX, 0, -8, 1}, runner = {runnerX, 0, 5, 1};
        Footballer_SetPosition(MatchEntities_GetMan(1, 0), &deep);
        Footballer_SetPosition(MatchEntities_GetMan(1, 2), &second);
        Footballer_SetPosition(MatchEntities_GetMan(0, 9), &runner);
    };
    pose();
    Step();
    pose();
    // Nobody holds the ball when man 6 plays it (the throw-in's taker was
    // given it).
    Possession_Reset();
    Place(s0 * 5.0f, r, 5);
    Vector4 v = {s0 * 1.0f, 0, 0, 0};
    Ball_SetVelocity(MatchEntities_GetBall(), &v);
    BallScript_TouchBy(0, 6);
    TeamStats_RecordKick(MatchEntities_GetMan(0, 6), 1);
    Step();
    pose();
    f = Step();
    // The posed defender may have run on for the one frame since.
    EXPECT_NEAR(Offside_GetLineX(0), lineX, 0.2f);
    EXPECT_GE(Offside_GetCandidateCount(0), 1);
    // The ball reaches him at rest where he stands.
    pose();
    Place(runnerX, r, 5);
    BallScript_TouchBy(0, 9);
    int heldFrames = -1, frames = 0;
    for (; frames < 200; frames++) {
        pose();
        if ((f = Step()).code != 0) break;
        EXPECT_EQ(f.state, MATCHSTATE_IN_PLAY);
        if (Restart_IsOffsideHeld()) heldFrames++;
    }
    ASSERT_EQ(f.code, 5) << "no offside whistle";
    int kind = -1, team = -1, slot = -1;
    EXPECT_EQ(Dummy_GetLastIncident(&kind, &team, &slot), 1);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(team, 0);
    EXPECT_EQ(slot, 9);
    // Held while the delay for his distance runs: 1500 ms level with the
    // line, 60 ms less per whole metre beyond it.
    EXPECT_GE(Offside_GetLastDistance(), 2.5f);
    const int delay = 1500 - 60 * (int)Offside_GetLastDistance();
    EXPECT_EQ(heldFrames, delay / 20) << "distance " << Offside_GetLastDistance();
    EXPECT_EQ(f.kind, 3);
    EXPECT_EQ(f.team, 1);
    EXPECT_EQ(Restart_GetDecision()->foulType, 3);
    EXPECT_EQ(f.restart, FoulSource_IsNear() ? 5 : 6);
    EXPECT_EQ(Offside_IsArmed(), 1);
    UntilInPlay();

    // End of the first half: the clock near its end, the ball in the middle.
    const int32_t half = MatchClock_GetClockLengthMs() / 2;
    MatchClock_SetElapsedMs(half - 200);
    Place(0, r, 0);
    for (frames = 0; frames < 20000 && (f = Step()).code != 13; frames++) {}
    ASSERT_EQ(f.code, 13) << "no half-time whistle";
    EXPECT_EQ(f.kind, 2);
    EXPECT_EQ(f.restart, 11);
    EXPECT_EQ(f.team, 1); // the second period's kick-off
    EXPECT_EQ(Restart_GetPeriodEndResult(), 2);
    EXPECT_FALSE(MatchClock_IsRunning());
    UntilInPlaySkipping();
    EXPECT_EQ(MatchPhase_GetPeriod(), 2);
    EXPECT_EQ(MatchEntities_GetAttackSign(0), -s0);
    // Taken, the period's kick-off goes on as a kick-off after a goal.
    EXPECT_EQ(SetPieceState_GetRestartType(), RESTART_KICKOFF_AFTER_GOAL);
    EXPECT_TRUE(MatchClock_IsRunning());
    EXPECT_FALSE(MatchClock_IsFirstHalf());

    // Full time with team 0 ahead: the final whistle decides the match.
    MatchClock_SetElapsedMs(MatchClock_GetClockLengthMs() - 200);
    Place(0, r, 0);
    // The ball may still go out before the whistle: port 0 takes its side's
    // restarts meanwhile.
    for (frames = 0; frames < 20000; frames++) {
        ScriptedPads_ClearActions();
        ScriptedPads_PassAtRestarts(0);
        if ((f = Step()).code == 17) break;
    }
    ScriptedPads_ClearActions();
    ASSERT_EQ(f.code, 17) << "no final whistle";
    EXPECT_EQ(Restart_IsMatchDecided(), 1);
    EXPECT_FALSE(MatchPhase_IsMatchOver());
    // The full-time scene plays its pause, then ends the match and takes
    // the phase to idle.
    EXPECT_EQ(Step().state, MATCHSTATE_STOPPAGE);
    EXPECT_EQ(Presentation_GetScene(), PRESSCENE_MATCH_OVER);
    for (frames = 0; frames < 300 && !MatchPhase_IsMatchOver(); frames++) Step();
    EXPECT_TRUE(MatchPhase_IsMatchOver());
    EXPECT_EQ(Presentation_GetScene(), PRESSCENE_NONE);
    EXPECT_EQ(MatchPhase_GetState(), MATCHSTATE_IDLE);
}

} // namespace
