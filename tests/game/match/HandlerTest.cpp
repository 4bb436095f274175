#include "game/match/Handler.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/characters/Man.h"
#include "game/match/FootballerModels.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/shell/MatchFlow.h"
#include "game/match/MatchTick.h"
#include "game/devtools/MatchDevTool.h"
#include "game/shell/ServiceLog.h"
#include "game/common/Tweak.h"
#include "tests/Core/math/MathTestSupport.h"

namespace {

// When a list entry runs: A always, F first start / keepDebug 0 only,
// R restart / keepDebug 1 only.
struct Entry {
    char when;
    const char *name;
};

const Entry kInitList[] = {
    {'A', "RestartRole_Init"}, {'F', "DebugMenu.ToggleAnimSelectionEditor"}, {'F', "Challenge_Init"},
    {'F', "TackleAnim_Init"}, {'F', "TackleOutcome_Init"}, {'F', "PitchGeom_InitPosts"},
    {'A', "ChallengeAngle_Init"}, {'A', "Situation_Init"}, {'A', "FrameTiming_Init"}, {'A', "MatchTick_Reset"},
    {'A', "PadSlot_Init"}, {'A', "MatchEntities_InitMatch"}, {'A', "ManAction_Init"}, {'A', "ActionRequest_Init"},
    {'A', "BallParams_Reset"}, {'A', "CareerPlayer_Start"}, {'A', "AIDifficulty_InitDebugItem"},
    {'A', "Ball_Reset"}, {'A', "Handler_ResetMen"}, {'A', "TeamStats_Reset"}, {'A', "Substitution_Init"},
    {'A', "Condition_Reset"}, {'A', "Presentation_InitMatchValues"}, {'A', "Ball_ComputePhysicsConstants"},
    {'A', "GoalFrame_Init"}, {'A', "Heading_InitTuning"}, {'A', "AnimProp_Init"}, {'A', "Possession_Init"},
    {'A', "MatchEntities_ResetTuningValues"},
    {'F', "BallIntercept_Init"}, {'F', "InterceptPlan_Init"}, {'F', "CallForBall_Init"},
    {'R', "BallIntercept_Restart"}, {'R', "InterceptPlan_Restart"},
    {'R', "CallForBall_Restart"},
    {'A', "ActiveMan_Init"}, {'A', "KickExec_InitA"}, {'A', "KickExec_InitB"}, {'A', "KickExec_InitC"},
    {'A', "PlayerMarker_Init"}, {'A', "Run_InitA"}, {'F', "Run_InitB"}, {'A', "Run_InitC"}, {'A', "Run_InitD"},
    {'A', "PassTarget_Init"}, {'A', "PassTarget_InitB"}, {'A', "KickExec_InitD"}, {'A', "Support_Init"},
    {'A', "ActionAnimData_Init"}, {'A', "KickAction_Init"}, {'A', "KickAction_InitHook"}, {'A', "TeamAction_Init"},
    {'A', "KickAction_InitB"}, {'A', "PassChoice_Init"}, {'A', "TeamAction_InitHook"}, {'A', "ActionUpdate_Init"},
    {'A', "ActionTimer_Init"},
    {'F', "ActionTimer_InitB"}, {'F', "AISchedule_Init"}, {'F', "AISchedule_InitB"}, {'F', "AISupport_Init"},
    {'R', "ActionTimer_Restart"}, {'R', "AISchedule_Restart"}, {'R', "AISupport_Restart"},
    {'R', "AISchedule_RestartB"},
    {'A', "Attributes_Init"}, {'A', "ManState_Init"}, {'F', "ActionAttr_Init"}, {'R', "Challenge_Setup"},
    {'R', "TackleAnim_RestartHook"}, {'R', "Challenge_RestartHook"}, {'R', "ActionAttr_Restart"},
    {'A', "RefFollowUp_Init"}, {'A', "PlayerAI_InitA"}, {'A', "PlayerAI_InitB"}, {'A', "PlayerAI_InitC"},
    {'A', "PlayerAI_InitD"}, {'A', "PlayerAI_InitE"}, {'A', "OnBallEval_Init"}, {'A', "PowerBar_Init"},
    {'A', "Man_SetAnimStep"}, {'A', "BallPath_Init"}, {'A', "BallGuide_Init"}, {'A', "Threat_Init"},
    {'A', "TeamShape_Init"},
    {'A', "SetPieceKick_Init"}, {'A', "SetPieceDistrib_Init"}, {'A', "SetPieceTaker_InitA"},
    {'A', "SetPieceTaker_InitB"}, {'A', "SetPieceTuning_Init"}, {'A', "SetPieceTaker_Reset"},
    {'A', "ShortPass_Init"}, {'A', "SetPieceTaker_InitC"}, {'A', "MoveInstr_Init"}, {'A', "TargetZone_Init"},
    {'A', "SetPiecePosHelper_Init"}, {'A', "TargetZoneSupport_Init"},
    {'A', "TeamShape_InitB"}, {'A', "TeamPosition_Init"}, {'A', "RunTarget_Init"}, {'A', "OffBallIdle_Init"},
    {'A', "MoveChoice_Init"}, {'A', "CallForBall_InitB"}, {'A', "MarkHelper_Init"}, {'A', "PitchZone_Init"},
    {'A', "Restart_Init"}, {'A', "RefDecision_Init"}, {'A', "PitchGrid_Init"}, {'A', "Offside_Init"},
    {'A', "MenCollision_Init"},
    {'A', "MatchClock_Init"}, {'A', "Angle_Init"}, {'A', "GameRandom_ResetSequence"}, {'A', "Handler_SetupClock"},
    {'A', "SpaceAroundHolder_Init"}, {'A', "Pressure_Init"}, {'A', "PossSituation_Init"}, {'A', "PossStage_Init"},
    {'A', "PossSituation_InitB"}, {'A', "PossPipeline_Init"}, {'A', "PossBrain_Init"}, {'A', "TeamShape_InitC"},
    {'A', "PossPipeline_InitB"}, {'A', "CpuControl_Init"}, {'A', "CallForBall_InitC"}, {'A', "ClosingDown_Init"},
    {'A', "GKIntercept_Init"}, {'A', "GKMode_Init"}, {'A', "GKPosition_Init"}, {'A', "GKGoalMouth_Init"},
    {'A', "GKDistribution_Init"}, {'A', "SetPieceSeq_Init"}, {'A', "FreeKickWall_Init"},
    {'A', "SetPiecePos_Init"}, {'A', "PlayerRuns_Init"}, {'A', "MarkRunners_Init"}, {'A', "SetPieceStart_Init"},
    {'A', "SetPieceTaking_Init"}, {'A', "GKRecover_Init"}, {'A', "ActionAnimData_InitB"}, {'A', "GKAttr_Init"},
    {'A', "GKState_Init"}, {'A', "GKReach_Init"}, {'A', "GKShotWatch_Init"}, {'A', "GKPlan_Init"},
    {'A', "GKSaveDecision_Init"}, {'A', "GKAction_Init"}, {'A', "GKSaveHierarchy_Init"}, {'A', "GKCaption_Init"},
    {'A', "RunTarget_InitB"}, {'A', "CpuSubs_Init"}, {'A', "TargetZoneSupport_InitB"}, {'A', "GKSave_Init"},
    {'A', "SetPieceMarking_Init"}, {'A', "CpuPad_Init"},
    {'A', "TeamFocus_Start"},
    {'A', "ManFlags_StartHook"}, {'A', "KickExec_StartHook"}, {'A', "PowerBar_StartHook"}, {'A', "Run_InitE"},
    {'A', "Aftertouch_Init"}, {'A', "Support_InitB"}, {'A', "GKCover_Init"},
};

const Entry kResetList[] = {
    {'A', "CareerPlayer_Reset"}, {'A', "RestartRole_Reset"}, {'A', "BallPath_Disable"},
    {'A', "BallGuide_Cancel"}, {'A', "TeamShape_Reset"}, {'A', "CpuPad_Reset"}, {'A', "TeamPosition_Reset"},
    {'A', "ActionRequest_Reset"}, {'A', "ActionRequest_ResetB"}, {'A', "RunTarget_Reset"},
    {'A', "OffBallIdle_Reset"}, {'A', "MoveChoice_Reset"}, {'A', "CallForBall_Reset"}, {'A', "MarkHelper_Reset"},
    {'A', "PitchZone_Reset"}, {'A', "Threat_Reset"}, {'A', "PossSituation_Reset"}, {'A', "PossStage_Reset"},
    {'A', "TeamShape_Reset"}, {'A', "PossStage_Reset"}, {'A', "PossPipeline_Reset"}, {'A', "PossPipeline_ResetB"},
    {'A', "PossPipeline_ResetC"}, {'A', "TeamStats_Reset"}, {'A', "MatchClock_Reset"}, {'A', "GKPosition_Reset"},
    {'A', "GKGoalMouth_Reset"}, {'A', "GKMode_Reset"}, {'A', "GKGoalMouth_ResetB"}, {'A', "PlayerRuns_Reset"},
    {'A', "SetPiecePos_Reset"}, {'A', "FreeKickWall_Reset"}, {'A', "SetPiecePos_ResetB"},
    {'A', "PlayerRuns_ResetB"}, {'A', "MarkRunners_Reset"}, {'A', "GKPlan_Reset"}, {'A', "GKSaveDecision_Reset"},
    {'A', "GKShotWatch_Reset"}, {'A', "GKRecover_Reset"}, {'A', "GKShotWatch_ResetB"},
    {'A', "GKSaveHierarchy_Reset"}, {'A', "GKReach_Reset"}, {'A', "RunTarget_ResetB"}, {'A', "AIDifficulty_Reset"},
    {'A', "TargetZoneSupport_Reset"}, {'A', "ActionAnimData_Reset"}, {'A', "GKState_Reset"},
    {'A', "GKRecover_ResetB"}, {'A', "GKIntercept_Reset"}, {'A', "TargetZoneSupport_ResetB"},
    {'A', "RefFollowUp_Reset"}, {'A', "TeamFocus_Stop"}, {'A', "SetPieceDistrib_Reset"},
    {'A', "SetPieceKick_Reset"}, {'A', "SetPieceTuning_Reset"}, {'A', "SetPieceTaker_ResetB"},
    {'A', "SetPieceTaker_ResetC"}, {'A', "SetPieceTaker_ResetD"}, {'A', "ShortPass_Reset"},
    {'A', "MoveInstr_Reset"}, {'A', "TargetZone_Reset"}, {'A', "SetPiecePosHelper_Reset"},
    {'A', "SetPieceMarking_Reset"}, {'A', "GKSave_Reset"}, {'A', "ActionUpdate_Reset"}, {'A', "PassChoice_Reset"},
    {'F', "TackleEditor_Reset"}, {'F', "TackleAnim_Reset"}, {'A', "ChallengeReport_Reset"},
    {'A', "Situation_ResetHook"},
    {'F', "ActionTimer_Reset"}, {'F', "TackleAnim_ResetB"}, {'F', "TackleOutcome_Reset"},
    {'F', "Challenge_Reset"}, {'F', "Challenge_ResetB"}, {'F', "Challenge_ResetC"}, {'F', "CallForBall_ResetB"},
    {'F', "BallIntercept_Reset"}, {'F', "InterceptPlan_Reset"}, {'F', "Run_Reset"}, {'F', "ActionTimer_ResetB"},
    {'F', "AISchedule_Reset"}, {'F', "AISchedule_ResetB"}, {'F', "AISupport_Reset"},
    {'A', "ActionAttr_Hook"}, {'A', "ManFlags_ResetHook"}, {'A', "KickExec_Reset"},
};

// One ordinary tick (no restart entry, nobody on the ball); per-man steps
// appear once (runs of the same step over the men are folded).
const char *const kTickOrder[] = {
    // prepare
    "Restart_FrameStart", "MatchEntities_FrameStart", "KickAction_FrameStart", "ManAnim_FrameStart",
    "AISchedule_FrameStart", "PlayerAI_FrameStart", "MenCollision_SetOption", "FrameTiming_CheckChange",
    "HumanControl_CountDown",
    // logic
    "ActionRequest_Update", "Aftertouch_Update", "GKShotWatch_FrameStep", "GKCover_Update", "GKPlan_Update",
    "GKRecover_Update", "GKShotWatch_Update", "Threat_Update", "SetPieceSeq_Update", "TeamShape_Update",
    "TeamPosition_Update", "RunTarget_Update", "OffBallIdle_Update", "PlayerRuns_Update", "MarkRunners_Update",
    "MarkHelper_Update", "PossSituation_Update", "PossStage_Update", "SpaceAroundHolder_Update",
    "TeamShape_UpdateB", "PossBrain_UpdateHolder", "ClosingDown_Update", "CpuControl_Update", "GKState_Update",
    "GKIntercept_Update", "GKMode_Update", "GKPosition_Update", "SetPieceTaker_Update", "SetPieceKick_Update",
    "SetPieceTaker_UpdateB", "SetPieceTaker_UpdateC", "ShortPass_Update", "MoveInstr_Update", "TargetZone_Update",
    "TargetZone_Hook", "SetPieceDistrib_Update", "TargetZoneSupport_Update", "TargetZoneSupport_UpdateB",
    "GKSave_Update", "ActionUpdate_UpdateTeamActions", "ActionUpdate_UpdateAll", "ActionUpdate_UpdateTeams",
    "AISchedule_Update", "ActionExec_Update",
    // men
    "Footballer_FrameStep", "ManAnim_Step", "ManAction_UpdateDeferred", "ManSkeleton_Update", "HeadLoad_Update",
    "PitchGrid_Update", "MenCollision_PushApart", "MenCollision_KeepInBounds", "KickExec_UpdateMarker",
    // ball
    "GKShotWatch_BallStep", "Ball_ClearMotionChanged", "GoalFrame_FrameReset", "BallContact_Update",
    "MenCollision_TestBall", "GoalFrame_Test", "StadiumCollision_Test", "BallPath_Predict",
    "Possession_UpdateBallDistances",
    // rules
    "Restart_Tick", "Offside_Update", "BallContact_OnRebound", "RefDecision_Bookkeeping", "RefFollowUp_Update",
    "Restart_Decide", "Possession_Update", "Selection_UpdateArrows", "BallIntercept_Update",
    "HumanControl_SlotStep", "TeamFocus_Update", "MatchClock_Tick", "TeamStats_Update", "PowerBar_Update",
    "MatchTick_Advance", "MatchEntities_PublishTouchEvents", "CareerPlayer_Update", "TeamRoles_Update",
    "Support_UpdateGrid",
};

const char *const kRenderOrder[] = {
    "Handler_Render", "NonPlayer_ResetVisibility", "Environment_SetCutsceneCamera", "View_Select",
    "Environment_RenderOpaque", "BallModel_Update", "BallModel_RenderShadows", "Environment_RenderFootballers",
    "BallModel_Render", "Environment_RenderTransparent", "Selection_RenderMarkers", "GKCover_RenderDebug",
    "RefDecision_RenderDebug", "Replay_RenderDebugText",
};

// The log's names that belong to `names`, in order, with runs of one name
// folded into one.
std::vector<std::string> Logged(const std::set<std::string> &names)
{
    std::vector<std::string> out;
    for (int i = 0; i < ServiceLog_GetCount(); i++) {
        std::string n = ServiceLog_GetName(i);
        if (!names.count(n)) continue;
        if (!out.empty() && out.back() == n) continue;
        out.push_back(n);
    }
    return out;
}

std::vector<std::string> Expected(const Entry *list, size_t count, char skip)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < count; i++) {
        if (list[i].when == skip) continue;
        if (!out.empty() && out.back() == list[i].name) continue;
        out.push_back(list[i].name);
    }
    return out;
}

template <size_t N>
std::set<std::string> Names(const Entry (&list)[N])
{
    std::set<std::string> s;
    for (const Entry &e : list) s.insert(e.name);
    return s;
}

template <size_t N>
std::vector<std::string> Vec(const char *const (&list)[N])
{
    return std::vector<std::string>(list, list + N);
}

class HandlerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MathTest_Start();
        Tweak_ResetValues();
        MatchDevTool_SetTool(0);
        ServiceLog_SetEnabled(1);
        ServiceLog_Clear();
        // The log holds 1024 records: keep the lists' own steps visible.
        Handler_StartModules();
        ServiceLog_Clear();
    }
    void TearDown() override
    {
        ServiceLog_Clear();
        ServiceLog_SetEnabled(0);
        TestEngine_Stop();
    }
};

TEST_F(HandlerTest, InitListRunsInItsOrderOnFirstStartAndOnRestart)
{
    const struct {
        int firstStart;
        char skipped;
    } cases[] = {{1, 'R'}, {0, 'F'}};
    for (const auto &c : cases) {
        ServiceLog_Clear();
        Handler_InitModules(c.firstStart);
        EXPECT_EQ(Logged(Names(kInitList)), Expected(kInitList, std::size(kInitList), c.skipped))
            << "first start " << c.firstStart;
        EXPECT_EQ(ServiceLog_CountOf("PossStage_Init"), 13);
        EXPECT_EQ(ServiceLog_GetArgument(ServiceLog_IndexOf("MoveChoice_Init", 0)), c.firstStart ? 0 : 1);
    }
}

TEST_F(HandlerTest, ResetListRunsInItsOrderWithAndWithoutTheDebugTools)
{
    const struct {
        int keepDebug;
        char skipped;
    } cases[] = {{0, 'R'}, {1, 'F'}};
    for (const auto &c : cases) {
        ServiceLog_Clear();
        Handler_ResetModules(c.keepDebug);
        EXPECT_EQ(Logged(Names(kResetList)), Expected(kResetList, std::size(kResetList), c.skipped))
            << "keep debug " << c.keepDebug;
        EXPECT_EQ(ServiceLog_CountOf("PossStage_Reset"), 11);
    }
}

TEST_F(HandlerTest, TickRunsItsPartsInOrder)
{
    MatchEntities_BuildActiveList();
    ASSERT_GT(MatchEntities_GetActiveCount(), 0);
    Handler_Tick(); // settles the frame-time change of the module start
    ServiceLog_Clear();
    const uint64_t before = MatchTick_Get();
    Handler_Tick();
    const std::vector<std::string> order = Vec(kTickOrder);
    EXPECT_EQ(Logged(std::set<std::string>(order.begin(), order.end())), order);
    EXPECT_EQ(MatchTick_Get(), before + 1);
    EXPECT_EQ(ServiceLog_CountOf("ActionExec_Update"), MatchEntities_GetActiveCount());
}

TEST_F(HandlerTest, RenderDrawsInOrder)
{
    Handler_Render();
    const std::vector<std::string> order = Vec(kRenderOrder);
    EXPECT_EQ(Logged(std::set<std::string>(order.begin(), order.end())), order);
}

TEST_F(HandlerTest, SwitchDefaultsAfterAModuleStart)
{
    const int defaults[HANDLER_SWITCH_COUNT] = {1, 1, 1, 0, 1, 1, 1, 1};
    for (int kind = 0; kind < HANDLER_SWITCH_COUNT; kind++) Handler_SetUpdateSwitch(kind, 1 - defaults[kind]);
    Handler_RestartModules();
    for (int kind = 0; kind < HANDLER_SWITCH_COUNT; kind++) EXPECT_EQ(Handler_GetUpdateSwitch(kind), defaults[kind]);
    EXPECT_EQ(ServiceLog_CountOf("TeamMgmt_ClearPending"), 1);
    // The tables are bounded.
    Handler_SetUpdateSwitch(-1, 5);
    Handler_SetUpdateSwitch(HANDLER_SWITCH_COUNT, 5);
    EXPECT_EQ(Handler_GetUpdateSwitch(-1), 0);
    EXPECT_EQ(Handler_GetUpdateSwitch(HANDLER_SWITCH_COUNT), 0);
    EXPECT_EQ(Handler_GetCameraTarget(-1), -1);
    EXPECT_EQ(Handler_GetCameraTarget(4), -1);
    // While the goalkeeper test bed positions, every switch reads 0.
    ServiceLog_SetAnswer("GKTestBed_IsPositioning", 0, 1);
    for (int kind = 0; kind < HANDLER_SWITCH_COUNT; kind++) EXPECT_EQ(Handler_GetUpdateSwitch(kind), 0);
}

TEST_F(HandlerTest, ClockLengthFollowsTheMatchLengthSetting)
{
    const int cases[][2] = {{0, 5}, {1, 10}, {2, 15}, {3, 20}, {4, 5}, {-1, 5}, {7, 5}};
    for (const auto &c : cases) {
        ServiceLog_SetAnswer("Competition_GetMatchLength", 0, c[0]);
        MatchClock_Init();
        Handler_SetupClock();
        EXPECT_EQ(MatchClock_GetClockLengthMs(), c[1] * 60000) << "setting " << c[0];
        EXPECT_EQ(Handler_MatchLengthMinutes(c[0]), c[1]);
    }
}

TEST_F(HandlerTest, WithTheTickSwitchOffNoTickModuleRunsButTheFrameDoes)
{
    ServiceLog_SetAnswer("Cutscene_IsPlaying", 0, 1); // a cutscene holds the tick
    const uint64_t before = MatchTick_Get();
    Handler_Update();
    EXPECT_EQ(Handler_IsSimulating(), 1);
    EXPECT_EQ(Handler_GetUpdateSwitch(HANDLER_SWITCH_TICK), 0);
    EXPECT_EQ(MatchTick_Get(), before);
    for (const char *tickStep : {"MatchEntities_FrameStart", "ActionRequest_Update", "Footballer_FrameStep",
                                 "BallPath_Predict", "MatchClock_Tick", "MatchTick_Advance"})
        EXPECT_EQ(ServiceLog_CountOf(tickStep), 0) << tickStep;
    for (const char *frameStep : {"View_FrameStep", "Environment_Update", "MatchStats_Update",
                                  "Presentation_FrameStep", "Transition_Update", "MatchPhase_Update"})
        EXPECT_EQ(ServiceLog_CountOf(frameStep), 1) << frameStep;
}

TEST_F(HandlerTest, RestartRequestHappensAtTheNextSimulatingUpdateWithoutReplay)
{
    Handler_SetFrameMode(1);
    ServiceLog_SetAnswer("Replay_IsActive", 0, 2);
    Handler_Update();
    EXPECT_EQ(ServiceLog_CountOf("TeamMgmt_ClearPending"), 0);
    EXPECT_EQ(Handler_GetFrameMode(), 1);

    ServiceLog_Clear();
    ServiceLog_SetAnswer("Replay_IsActive", 0, 0);
    Handler_Update();
    EXPECT_EQ(ServiceLog_CountOf("TeamMgmt_ClearPending"), 1);
    EXPECT_EQ(Handler_GetFrameMode(), 0);
    // The restart comes before the tick of that frame.
    EXPECT_LT(ServiceLog_IndexOf("TeamMgmt_ClearPending", 0), ServiceLog_IndexOf("MatchTick_Advance", 0));
    EXPECT_EQ(Handler_IsRestartNow(), 0);
}

TEST_F(HandlerTest, RestartEntryResetsEveryManBeforeTheLogic)
{
    MatchEntities_BuildActiveList();
    MatchPhase_Reset();
    MatchPhase_RequestTransition(1);
    MatchPhase_Update();
    MatchPhase_RequestTransition(3); // stoppage -> restart pending
    MatchPhase_Update();
    ASSERT_TRUE(MatchPhase_JustEnteredRestart());
    ServiceLog_Clear();
    Handler_Tick();
    const int men = MatchEntities_GetActiveCount();
    EXPECT_EQ(ServiceLog_CountOf("ManAnim_RestartStep"), men);
    EXPECT_EQ(ServiceLog_CountOf("GKCover_RestartReset"), 1);
    EXPECT_LT(ServiceLog_IndexOf("GKCover_RestartReset", 0), ServiceLog_IndexOf("ActionRequest_Update", 0));
}

TEST_F(HandlerTest, StatisticsScreenIsPushedAfterFifteenFramesOfDelay)
{
    MatchFlow_SetMatchRunning();
    ServiceLog_SetAnswer("Presentation_HasStatsRequest", 0, 1);
    for (int frame = 1; frame <= 15; frame++) Handler_Update();
    EXPECT_EQ(ServiceLog_CountOf("ScreenStack_Push"), 0);
    EXPECT_EQ(Handler_GetStatsDelay(), 15);
    ServiceLog_Clear(); // the log keeps only its first records
    ServiceLog_SetAnswer("Presentation_HasStatsRequest", 0, 1);
    Handler_Update();
    EXPECT_EQ(ServiceLog_CountOf("ScreenStack_Push"), 1);
    EXPECT_EQ(Handler_GetStatsDelay(), 0);
    EXPECT_LT(ServiceLog_IndexOf("Presentation_SetStatsShown", 0), ServiceLog_IndexOf("ScreenStack_Push", 0));

    // Already on the statistics screen: no second push.
    ServiceLog_Clear();
    ServiceLog_SetAnswer("Presentation_HasStatsRequest", 0, 1);
    ServiceLog_SetAnswer("Screen_IsNamed", 0, 1);
    for (int frame = 0; frame < 20; frame++) Handler_Update();
    EXPECT_EQ(Handler_GetStatsDelay(), 0);
    EXPECT_EQ(ServiceLog_CountOf("ScreenStack_Push"), 0);
    MatchFlow_Reset();
}

TEST(MatchTickTest, HasReachedComparesAllSixtyFourBits)
{
    MatchTick_Set((1ull << 32) + 5);
    const struct {
        uint32_t low, high;
        int reached;
    } cases[] = {{6, 0, 1}, {0xFFFFFFFFu, 0, 1}, {4, 1, 1}, {5, 1, 1}, {6, 1, 0}, {0, 2, 0}, {0, 0, 1}};
    for (const auto &c : cases) EXPECT_EQ(MatchTick_HasReached(c.low, c.high), c.reached) << c.low << ":" << c.high;
}

TEST(MatchTickTest, AdvanceAndAddCarryIntoTheHighWord)
{
    MatchTick_Set(0xFFFFFFFFull);
    MatchTick_Advance();
    EXPECT_EQ(MatchTick_Get(), 1ull << 32);
    EXPECT_EQ(MatchTick_Add(0xFFFFFFFFu, 1), (1ull << 32) + 0xFFFFFFFFull + (1ull << 32));
    MatchTick_Reset();
    EXPECT_EQ(MatchTick_Get(), 0u);
    EXPECT_EQ(MatchTick_HasReached(1, 0), 0);
}

TEST_F(HandlerTest, BenchMenAreFoundOnTheBenchAndNotOnThePitch)
{
    FootballerModels_Reset();
    Handler_LoadMen();
    for (int team = 0; team < 2; team++) {
        for (int bench = 0; bench < 5; bench++) {
            Man *man = FootballerModels_GetBench(team, bench);
            ASSERT_NE(man, nullptr);
            int t = -1, b = -1;
            ManRef ref = {-1, -1};
            EXPECT_EQ(FootballerModels_FindOnBench(&t, &b, man), 1);
            EXPECT_EQ(t, team);
            EXPECT_EQ(b, bench);
            EXPECT_EQ(FootballerModels_FindOnPitch(&ref, man), 0);
            EXPECT_EQ(man->visible, 0);
        }
        Man *keeper = FootballerModels_Get(ManRef{team, 0});
        ASSERT_NE(keeper, nullptr);
        EXPECT_EQ(keeper->kit, team == 0 ? 1 : 3);
    }
    EXPECT_EQ(Man_GetLiveCount(), 32);
    EXPECT_EQ(Handler_Unload(), 1);
    EXPECT_EQ(Man_GetLiveCount(), 0);
    EXPECT_EQ(FootballerModels_GetBench(0, 0), nullptr);
}

TEST_F(HandlerTest, BuildAndTeardownLeaveNothingBehind)
{
    FootballerModels_Reset();
    EXPECT_EQ(Handler_Init(), 0);
    EXPECT_EQ(Handler_IsBuilt(), 1);
    EXPECT_EQ(Man_GetLiveCount(), 32);
    // The match starts in its first stoppage with every switch at its default.
    EXPECT_EQ(Handler_GetUpdateSwitch(HANDLER_SWITCH_PRESENTATION), 0);
    EXPECT_EQ(Handler_DeInit(), 1);
    EXPECT_EQ(Handler_IsBuilt(), 0);
    EXPECT_EQ(Man_GetLiveCount(), 0);
}

} // namespace
