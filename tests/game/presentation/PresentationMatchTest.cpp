// The presentation director in a custom-boot computer match over the
// build's default data set: a scripted goal gives the goal scene (its pause
// first, play frozen but for the pause's wind-down, its cutscene, then the
// restart), substitutions queued in play give the substitution scene with
// its cutscene after the next stoppage's own, the half-time interval of a computer match lasts its
// 30 s and leads to period 2 with ends changed, and full time ends the
// match through the full-time scene. Over the GL match harness and the
// build's cutscene archive: two national teams open with the line-up
// cutscene, a goal's scene plays the goal cutscene with the scorer staged,
// an offside's scene draws the referee.
#include <gtest/gtest.h>

#include "Core/file/File.h"
#include "Core/scene/Camera.h"
#include "Core/math/MathFunctions.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"
#include "game/match/Substitution.h"
#include "game/match/TeamStats.h"
#include "game/characters/Man.h"
#include "game/characters/NonPlayer.h"
#include "game/data/GameSettings.h"
#include "game/match/FootballerModels.h"
#include "game/presentation/CutsceneDirector.h"
#include "game/presentation/cutscene/Cutscene.h"
#include "game/rules/Offside.h"
#include "game/rules/SetPieceSeq.h"
#include "game/presentation/Presentation.h"
#include "game/rules/RefDecision.h"
#include "game/shell/Core.h"
#include "game/shell/GameHooks.h"
#include "game/shell/Main.h"
#include "game/shell/MatchFlow.h"
#include "game/world/camera/View.h"
#include "game/world/screen/Transition.h"
#include "tests/support/GlFixture.h"
#include "tests/support/BallScript.h"
#include "tests/support/GlMatchRun.h"
#include "tests/support/MatchRun.h"
#include "tests/support/ScriptedPads.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestPaths.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string BuiltData() { return TestPaths_BuildFile("bin/data"); }

class PresentationMatchTest : public ::testing::Test {
  protected:
    TestTempDir data;
    TestTempDir user;
    bool started = false;
    // Controller ports given to sides (0: a computer match).
    virtual int Players() const { return 0; }

    void SetUp() override
    {
        ASSERT_TRUE(MatchRun_PrepareFolders(data, user, Players())) << "the default data set is missing: " << BuiltData();
        started = true;
        MatchRun_StartEngine(data.path);
        const std::string bin = BuiltData().substr(0, BuiltData().rfind('/'));
        ASSERT_EQ(access((bin + "/libVectaCPU.so").c_str(), R_OK), 0) << "the maths libraries are missing: " << bin;
        setenv("TW_VECTA_DIR", bin.c_str(), 1);
        MathFunctionsParams math;
        MathFunctions_GetDefaults(&math);
        ASSERT_EQ(MathFunctions_Init(&math), 0);
    }
    void TearDown() override
    {
        if (started) {
            // The referee's last decision outlives the match; the director's
            // own tests in this program start from none yet.
            RefDecision_Init();
            Main_GameShutdown();
            Core_SetReady(0);
            TestEngine_Stop();
        }
        MathFunctions_DeInit();
        File_SetDataFolder(nullptr);
        unsetenv("TW_VECTA_DIR");
        unsetenv("TW_DOCUMENTS_DIR");
        unsetenv("TW_CONFIG_DIR");
    }
};

void Step() { ASSERT_EQ(Main_GameFrame(), 0); }

// Frames until play runs. A human side's kick-off waits for its button: the
// pass is tapped on port 0 while the port takes the restart (a computer
// match has no pad there, so nothing is pressed).
void UntilInPlay()
{
    for (int i = 0; i < 3000 && !(MatchPhase_GetState() == MATCHSTATE_IN_PLAY && !MatchPhase_JustEnteredPlay()); i++) {
        ScriptedPads_ClearActions();
        if (i % 2 == 0) ScriptedPads_PassAtRestarts(0);
        Step();
    }
    ScriptedPads_ClearActions();
    ASSERT_EQ(MatchPhase_GetState(), MATCHSTATE_IN_PLAY);
}


// One scene as the frames show it: its id, the step kinds in the order they
// ran (each once), and how long each ran in milliseconds.
struct SceneSeen {
    int scene = PRESSCENE_NONE;
    std::vector<int> kinds;
    std::vector<int> ms;
    int frames = 0;
};

// Frames from the stoppage until the scene named ends (or a cap); a scene
// that follows it (substitutions) is left running.
SceneSeen WatchScene(int scene, int capFrames)
{
    SceneSeen seen;
    int lastIndex = -2;
    for (int i = 0; i < capFrames; i++) {
        Step();
        const int now = Presentation_GetScene();
        if (seen.scene == PRESSCENE_NONE) {
            if (now != scene) continue;
            seen.scene = now;
        } else if (now != scene) {
            break;
        }
        seen.frames++;
        const int kind = Presentation_GetStepKind();
        const int index = Presentation_GetStepIndex();
        if (index != lastIndex && kind != 0) {
            seen.kinds.push_back(kind);
            seen.ms.push_back(0);
            lastIndex = index;
        }
        if (!seen.ms.empty()) seen.ms.back() += FrameTiming_GetMsPerFrame();
    }
    return seen;
}

TEST_F(PresentationMatchTest, StoppageScenesCarryAComputerMatchToFullTime)
{
    Main_GameInitialise();
    GameHooks_Install();
    Step();
    ASSERT_EQ(MatchFlow_GetState(), MATCHFLOW_MATCH_RUNNING);
    UntilInPlay();
    const int s0 = MatchEntities_GetAttackSign(0);
    const float r = Ball_GetRadius();

    // A goal for team 0: the goal scene's pause winds play down for its
    // 2000 ms (no skip in a computer match); the goal cutscene and the
    // replay follow when they can play; then team 1 kicks off.
    BallScript_TouchBy(0, 9);
    BallScript_PlaceStill(s0 * 52.0f, 1.0f, 1);
    Step();
    BallScript_PlaceStill(s0 * 53.0f, 1.0f, 1);
    const SceneSeen goal = WatchScene(PRESSCENE_GOAL, 2000);
    EXPECT_EQ(RefDecision_GetLastCode(), REFCODE_GOAL);
    ASSERT_EQ(goal.scene, PRESSCENE_GOAL);
    ASSERT_FALSE(goal.kinds.empty());
    EXPECT_EQ(goal.kinds[0], PRESSTEP_PAUSE);
    EXPECT_GE(goal.ms[0], 2000);
    EXPECT_LE(goal.ms[0], 2000 + 3 * FrameTiming_GetMsPerFrame());
    for (int k : goal.kinds) EXPECT_TRUE(k == PRESSTEP_PAUSE || k == PRESSTEP_CUTSCENE || k == PRESSTEP_REPLAY) << k;
    ASSERT_GE(goal.kinds.size(), 2u);
    EXPECT_EQ(goal.kinds[1], PRESSTEP_CUTSCENE);
    EXPECT_EQ(Presentation_GetScene(), PRESSCENE_NONE);
    UntilInPlay();

    // Substitutions queued in play are made at the next stoppage's end and
    // shown in a scene of their own (one substitution cutscene each), which
    // takes over that stoppage's restart; the scene ends with its cutscene.
    const int doneBefore = Substitution_CountDone(0);
    Substitution_AddPending(0, 7, 12);
    BallScript_TouchBy(0, 5);
    BallScript_PlaceStill(10, r, 34.5f);
    Step();
    BallScript_PlaceStill(10, r, 35.5f);
    const SceneSeen throwIn = WatchScene(PRESSCENE_THROW_IN, 2000);
    ASSERT_EQ(throwIn.scene, PRESSCENE_THROW_IN);
    ASSERT_EQ(throwIn.kinds.size(), 1u);
    EXPECT_EQ(throwIn.kinds[0], PRESSTEP_PAUSE);
    EXPECT_GT(Substitution_CountDone(0), doneBefore);
    EXPECT_EQ(Cutscene_GetEvent(), CUTEVENT_SUBSTITUTION);
    const SceneSeen substitution = WatchScene(PRESSCENE_SUBSTITUTIONS, 2000);
    ASSERT_EQ(substitution.scene, PRESSCENE_SUBSTITUTIONS);
    EXPECT_NE(std::find(substitution.kinds.begin(), substitution.kinds.end(), PRESSTEP_CUTSCENE), substitution.kinds.end());
    EXPECT_EQ(std::string(Cutscene_GetName()).substr(0, 3), "05_");
    EXPECT_EQ(Presentation_GetScene(), PRESSCENE_NONE);
    EXPECT_EQ(Presentation_AreSubstitutionsPending(), 0);
    UntilInPlay();

    // Half time: the pause, then the interval of a computer match for its
    // 30 s, no hand-off; then period 2 with the ends changed.
    MatchClock_SetElapsedMs(MatchClock_GetClockLengthMs() / 2 - 200);
    BallScript_PlaceStill(0, r, 0);
    const SceneSeen half = WatchScene(PRESSCENE_HALF_TIME, 4000);
    ASSERT_EQ(half.scene, PRESSCENE_HALF_TIME);
    ASSERT_EQ(half.kinds.size(), 2u);
    EXPECT_EQ(half.kinds[0], PRESSTEP_PAUSE);
    EXPECT_EQ(half.kinds[1], PRESSTEP_INTERVAL);
    EXPECT_GT(half.ms[1], 30000);
    EXPECT_LE(half.ms[1], 30000 + 3 * FrameTiming_GetMsPerFrame());
    UntilInPlay();
    EXPECT_EQ(MatchPhase_GetPeriod(), 2);
    EXPECT_EQ(MatchEntities_GetAttackSign(0), -s0);

    // Full time: the full-time scene ends the match.
    MatchClock_SetElapsedMs(MatchClock_GetClockLengthMs() - 200);
    BallScript_PlaceStill(0, r, 0);
    const SceneSeen full = WatchScene(PRESSCENE_MATCH_OVER, 4000);
    ASSERT_EQ(full.scene, PRESSCENE_MATCH_OVER);
    EXPECT_TRUE(MatchPhase_IsMatchOver());
    EXPECT_EQ(MatchPhase_GetState(), MATCHSTATE_IDLE);
}

// Port 0 plays side 0 with a scripted pad.
class PresentationHumanMatchTest : public PresentationMatchTest {
  protected:
    int Players() const override { return 1; }
    void TearDown() override
    {
        ScriptedPads_Remove();
        PresentationMatchTest::TearDown();
    }
};

// The pad's skip button (controller configuration 0).
constexpr int kSkipAction = 4;

// With a human side the half-time interval has no length: it waits for the
// player. The skip pressed on his pad, through the game's own pad path,
// ends it behind the covering transition; the hand-off to the team
// management follows (which hands back at once), then period 2 with the
// ends changed.
TEST_F(PresentationHumanMatchTest, HalfTimeWaitsForThePlayersSkipThenHandsOff)
{
    Main_GameInitialise();
    GameHooks_Install();
    ScriptedPads_Install();
    ScriptedPads_Connect(0, 1);
    Step();
    ASSERT_EQ(MatchFlow_GetState(), MATCHFLOW_MATCH_RUNNING);
    UntilInPlay();
    const int s0 = MatchEntities_GetAttackSign(0);
    const PresentationSceneRecord *half = Presentation_GetSceneRecord(PRESSCENE_HALF_TIME);
    ASSERT_NE(half, nullptr);
    ASSERT_EQ(half->stepCount, 3);
    EXPECT_EQ(half->steps[1].kind, PRESSTEP_INTERVAL);
    EXPECT_EQ(half->steps[1].durationMs, 0);
    EXPECT_EQ(half->steps[2].kind, PRESSTEP_HAND_OFF);

    MatchClock_SetElapsedMs(MatchClock_GetClockLengthMs() / 2 - 200);
    BallScript_PlaceStill(0, Ball_GetRadius(), 0);
    for (int i = 0; i < 2000 && Presentation_GetStepKind() != PRESSTEP_INTERVAL; i++) Step();
    ASSERT_EQ(Presentation_GetScene(), PRESSCENE_HALF_TIME);
    ASSERT_EQ(Presentation_GetStepKind(), PRESSTEP_INTERVAL);
    // A minute of the interval: nothing ends it but the player.
    for (int i = 0; i < 60000 / FrameTiming_GetMsPerFrame(); i++) Step();
    EXPECT_EQ(Presentation_GetScene(), PRESSCENE_HALF_TIME);
    EXPECT_EQ(Presentation_GetStepKind(), PRESSTEP_INTERVAL);
    EXPECT_EQ(MatchPhase_GetPeriod(), 1);

    ScriptedPads_Press(0, kSkipAction);
    Step();
    ScriptedPads_ClearActions();
    std::vector<int> kinds;
    for (int i = 0; i < 500 && Presentation_GetScene() == PRESSCENE_HALF_TIME; i++) {
        const int kind = Presentation_GetStepKind();
        if (kinds.empty() || kinds.back() != kind) kinds.push_back(kind);
        Step();
    }
    EXPECT_NE(Presentation_GetScene(), PRESSCENE_HALF_TIME) << "the skip did not end the interval";
    EXPECT_EQ(kinds.front(), PRESSTEP_INTERVAL);
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), PRESSTEP_HAND_OFF), kinds.end()) << "no hand-off";
    UntilInPlay();
    EXPECT_EQ(MatchPhase_GetPeriod(), 2);
    EXPECT_EQ(MatchEntities_GetAttackSign(0), -s0);
}

// The match harness presses the skip for a test that does not (a human
// side's full match must still reach full time).
TEST_F(PresentationHumanMatchTest, TheHarnessAnswersAWaitingInterval)
{
    Main_GameInitialise();
    GameHooks_Install();
    // The pad is there for the side's kick-off only: the skip is never pressed.
    ScriptedPads_Install();
    ScriptedPads_Connect(0, 1);
    Step();
    UntilInPlay();
    MatchClock_SetElapsedMs(MatchClock_GetClockLengthMs() / 2 - 200);
    BallScript_PlaceStill(0, Ball_GetRadius(), 0);
    int answered = 0;
    for (int i = 0; i < 3000 && MatchPhase_GetPeriod() == 1; i++) {
        Step();
        answered += MatchRun_AnswerInterval();
    }
    EXPECT_GT(answered, 0);
    EXPECT_EQ(MatchPhase_GetPeriod(), 2);
}

// ---- the cutscenes, drawn -----------------------------------------------------------

// The club group of national teams.
constexpr int kNationalGroup = 8;

// How many of a team's eleven the playing cutscene has staged.
int StagedMen(int team)
{
    int n = 0;
    for (int slot = 0; slot < 11; slot++) n += Cutscene_IsManStaged(FootballerModels_Get(ManRef{team, slot}));
    return n;
}

// The share of pixels two pictures of one size differ in.
double Differing(const std::vector<uint32_t> &a, const std::vector<uint32_t> &b)
{
    if (a.empty() || a.size() != b.size()) return 0.0;
    size_t n = 0;
    for (size_t i = 0; i < a.size(); i++) n += (a[i] & 0xFFFFFFu) != (b[i] & 0xFFFFFFu);
    return (double)n / (double)a.size();
}

bool IsLineUp() { return Cutscene_IsPlaying() && strcmp(Cutscene_GetName(), "34_01.cut") == 0; }

// Cutscenes on (the settings' cutscene option), whatever a saved profile says.
GlMatchRunOptions CutsceneRun(int clubGroup, int maxFrames)
{
    GlMatchRunOptions o;
    o.clubGroup = clubGroup;
    o.maxFrames = maxFrames;
    o.beforeFirstFrame = [] { GameSettings_SetOptionAt28(1); };
    return o;
}

// Two national teams: the match opens with the line-up cutscene, both teams
// staged in front of the cutscene camera, which shows another picture than
// the match camera's; it plays to its end node; then the kick-off is staged.
TEST(PresentationMatchGlTest, NationalTeamsOpenWithTheLineUpCutsceneThenTheKickOff)
{
    int introFrames = 0, lineUpFrames = 0, staged[2] = {0, 0};
    int32_t lastClockMs = -1, lastRemainingMs = -1;
    bool ended = false, kickOff = false;
    std::vector<uint32_t> cutscenePicture, matchPicture;
    std::string error;
    const GlMatchRunResult r = GlMatchRun_Play(CutsceneRun(kNationalGroup, 900), [&](int, int after) {
        if (!after || kickOff) return;
        if (Presentation_GetScene() == PRESSCENE_MATCH_START && Presentation_GetStepKind() == PRESSTEP_INTRO) introFrames++;
        if (IsLineUp()) {
            lineUpFrames++;
            lastClockMs = Cutscene_GetClockMs();
            lastRemainingMs = Cutscene_GetRemainingMs();
            if (lineUpFrames == 30) {
                staged[0] = StagedMen(0);
                staged[1] = StagedMen(1);
                cutscenePicture = GlFixture_ReadBackBuffer();
            }
            return;
        }
        if (lineUpFrames == 0) return;
        ended = true;
        // The kick-off staged, the cover lifted from the picture.
        if (MatchPhase_GetState() == MATCHSTATE_RESTART_PENDING && SetPieceSeq_GetStage() != SETPIECESEQ_STOPPED &&
            Transition_GetState() == TRANSITION_IDLE) {
            kickOff = true;
            matchPicture = GlFixture_ReadBackBuffer();
        }
    }, &error);
    ASSERT_EQ(r.engineStarted, 1) << error;
    ASSERT_EQ(r.started, 1) << error;
    EXPECT_GT(introFrames, 0) << "no intro step";
    ASSERT_GT(lineUpFrames, 30) << "the line-up cutscene did not play";
    EXPECT_EQ(staged[0], 11);
    EXPECT_EQ(staged[1], 11);
    // Played to its end node: its last frame was within a frame of it.
    EXPECT_LE(lastRemainingMs, 2 * FrameTiming_GetMsPerFrame());
    EXPECT_GT(lastClockMs, 2000);
    EXPECT_TRUE(ended);
    ASSERT_TRUE(kickOff) << "no kick-off staged after the line-up";
    EXPECT_GT(Differing(cutscenePicture, matchPicture), 0.2);
}

// The line-up's skip: pressed in its first second it is not taken; pressed
// after it the step ends (behind its covering transition) and the kick-off
// follows long before the cutscene's end.
TEST(PresentationMatchGlTest, TheLineUpEndsOnASkipAfterItsFirstSecond)
{
    int lineUpFrames = 0, afterEarlySkip = 0;
    int32_t skippedAtMs = -1, endedAtMs = -1;
    bool kickOff = false;
    std::string error;
    const GlMatchRunResult r = GlMatchRun_Play(CutsceneRun(kNationalGroup, 900), [&](int, int after) {
        if (kickOff) return;
        if (!after) {
            if (!IsLineUp()) return;
            // Early: half a second in; then again once past a second.
            if (Cutscene_GetClockMs() >= 500 && Cutscene_GetClockMs() < 500 + FrameTiming_GetMsPerFrame()) MatchRun_PressSkip();
            if (Cutscene_GetClockMs() >= 1500 && skippedAtMs < 0) {
                skippedAtMs = Cutscene_GetClockMs();
                MatchRun_PressSkip();
            }
            return;
        }
        if (IsLineUp()) {
            lineUpFrames++;
            if (Cutscene_GetClockMs() >= 500 && Cutscene_GetClockMs() < 1500) afterEarlySkip++;
            endedAtMs = Cutscene_GetClockMs();
            return;
        }
        if (lineUpFrames > 0 && MatchPhase_GetState() == MATCHSTATE_RESTART_PENDING) kickOff = true;
    }, &error);
    ASSERT_EQ(r.engineStarted, 1) << error;
    ASSERT_GT(lineUpFrames, 0) << "the line-up cutscene did not play";
    // The early skip left it playing to the second one.
    EXPECT_GT(afterEarlySkip, 10);
    ASSERT_GE(skippedAtMs, 1500);
    EXPECT_LT(endedAtMs, 4000) << "the skip did not end it";
    EXPECT_TRUE(kickOff);
}

// A goal: scene 5 plays the goal cutscene with the scorer staged in it.
TEST(PresentationMatchGlTest, AGoalPlaysTheGoalCutsceneWithTheScorerStaged)
{
    int phase = 0, tries = 0, waited = 0, goalFrames = 0, scorerStaged = 0, scorerFocused = 0, s0 = 1;
    char name[24] = "";
    std::string error;
    const GlMatchRunResult r = GlMatchRun_Play(CutsceneRun(-1, 1200), [&](int, int after) {
        // Man 9 of team 0 puts the ball over the line in open play; tried
        // again while no goal follows (the kick-off's own play may take
        // the ball first).
        if (phase == 0 && !after && MatchRun_IsOpenPlay() && tries < 5) {
            s0 = MatchEntities_GetAttackSign(0);
            BallScript_TouchBy(0, 9);
            BallScript_PlaceStill(s0 * 52.0f, 1.0f, 1);
            phase = 1;
            tries++;
            return;
        }
        if (phase == 1 && !after) {
            BallScript_PlaceStill(s0 * 53.0f, 1.0f, 1);
            phase = 2;
            waited = 0;
            return;
        }
        if (phase != 2 || !after) return;
        if (Presentation_GetScene() == PRESSCENE_NONE && goalFrames == 0 && ++waited > 50 && MatchRun_IsOpenPlay()) {
            phase = 0;
            return;
        }
        if (Presentation_GetScene() != PRESSCENE_GOAL || !Cutscene_IsPlaying()) return;
        goalFrames++;
        snprintf(name, sizeof name, "%s", Cutscene_GetName());
        const ManRef *focus = Cutscene_GetFocus();
        if (goalFrames == 20 && focus) {
            scorerFocused = focus->team == 0 && focus->slot == 9;
            scorerStaged = Cutscene_IsManStaged(FootballerModels_Get(*focus));
        }
    }, &error);
    ASSERT_EQ(r.engineStarted, 1) << error;
    ASSERT_GT(tries, 0) << "play never ran";
    ASSERT_GT(goalFrames, 20) << "no goal cutscene";
    EXPECT_TRUE(strncmp(name, "33_", 3) == 0 || strncmp(name, "11_", 3) == 0) << name;
    EXPECT_TRUE(scorerFocused);
    EXPECT_TRUE(scorerStaged);
}

// An offside: scene 17 plays the offside cutscene, which stages and draws
// the referee (an extra character), who is not seen in open play.
TEST(PresentationMatchGlTest, AnOffsidePlaysTheOffsideCutsceneWithTheReferee)
{
    int phase = 0, tries = 0, waited = 0, offsideFrames = 0, refereeStaged = 0, refereeShown = 0, refereeOnScreen = 0;
    int refereeSeenInPlay = 0, openPlayFrames = 0, s0 = 1;
    char name[24] = "";
    const float r = 0.11f;
    // Team 1's line 20 m into its half, team 0's man 9 3 m beyond it.
    auto pose = [&]() {
        const float lineX = s0 * 20.0f, runnerX = s0 * 23.0f;
        for (int slot = 1; slot < 11; slot++) {
            if (slot == 2) continue;
            const Vector4 up = {s0 * 8.0f, 0, -30.0f + 5.0f * (float)slot, 1};
            Footballer_SetPosition(MatchEntities_GetMan(1, slot), &up);
        }
        const Vector4 deep = {s0 * 30.0f, 0, -5, 1}, second = {lineX, 0, -8, 1}, runner = {runnerX, 0, 5, 1};
        Footballer_SetPosition(MatchEntities_GetMan(1, 0), &deep);
        Footballer_SetPosition(MatchEntities_GetMan(1, 2), &second);
        Footballer_SetPosition(MatchEntities_GetMan(0, 9), &runner);
    };
    std::string error;
    const GlMatchRunResult run = GlMatchRun_Play(CutsceneRun(-1, 1500), [&](int, int after) {
        Man *referee = NonPlayer_GetMan(0);
        if (!after) {
            switch (phase) {
            case 0:
                if (!MatchRun_IsOpenPlay() || tries >= 3) return;
                s0 = MatchEntities_GetAttackSign(0);
                tries++;
                pose();
                phase = 1;
                return;
            case 1: {
                // Man 6 plays the ball forward, nobody holding it.
                pose();
                BallScript_PassFrom(0, 6, s0 * 5.0f, r, 5, s0 * 1.0f);
                phase = 2;
                return;
            }
            case 2:
                pose();
                phase = 3;
                return;
            case 3:
                // The ball reaches man 9 where he stands.
                pose();
                BallScript_PlaceStill(s0 * 23.0f, r, 5);
                BallScript_TouchBy(0, 9);
                phase = 4;
                waited = 0;
                return;
            case 4:
                if (Presentation_GetScene() != PRESSCENE_NONE) {
                    phase = 5;
                    return;
                }
                pose();
                if (++waited > 200) phase = 0;
                return;
            default: return;
            }
        }
        // Open play before any scene: the referee is not drawn.
        if (phase <= 4 && Presentation_GetScene() == PRESSCENE_NONE && MatchPhase_GetState() == MATCHSTATE_IN_PLAY && referee) {
            openPlayFrames++;
            refereeSeenInPlay += referee->visible != 0;
        }
        if (Presentation_GetScene() != PRESSCENE_OFFSIDE || !Cutscene_IsPlaying() || !referee) return;
        offsideFrames++;
        snprintf(name, sizeof name, "%s", Cutscene_GetName());
        if (offsideFrames == 20) {
            refereeStaged = Cutscene_IsManStaged(referee);
            refereeShown = referee->visible != 0;
            Vector4 at = referee->position, screen{};
            at.y += 1.0f;
            if (CameraRecord *camera = View_GetCamera()) {
                Camera_ProjectToScreen(camera, &screen, &at);
                refereeOnScreen = screen.z > 0.0f && screen.x >= 0.0f && screen.x < (float)GlFixture_Width() &&
                                  screen.y >= 0.0f && screen.y < (float)GlFixture_Height();
            }
        }
    }, &error);
    ASSERT_EQ(run.engineStarted, 1) << error;
    ASSERT_GT(tries, 0) << "play never ran";
    ASSERT_GT(offsideFrames, 20) << "no offside cutscene (" << RefDecision_GetLastCode() << ")";
    EXPECT_STREQ(name, "28_03.cut");
    EXPECT_TRUE(refereeStaged);
    EXPECT_TRUE(refereeShown);
    EXPECT_TRUE(refereeOnScreen);
    EXPECT_GT(openPlayFrames, 5);
    EXPECT_EQ(refereeSeenInPlay, 0);
}
} // namespace
