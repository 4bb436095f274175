/*
 * Holds the match handler to its order of work: the init, reset, tick and render steps by name,
 * the condition for each module step, and then what a start, a tick, a frame or a teardown changes
 * in the match. A step that is added, moved or renamed must change in the tables here too. The
 * fixture starts the engine, puts a fake front end behind the host record and starts the modules;
 * the tests then drive the handler and read the ball, the clock, the tick counter and the fake's
 * counters. Some also build the men, the cameras and the environment and take them down again.
 */
#include "game/match/Handler.h"

#include <gtest/gtest.h>

#include "game/common/ConfigPc.h"
#include "game/data/MatchInfo.h"
#include "game/shell/FloorHooks.h"
#include "game/world/environment/Environment.h"

#include <cmath>
#include <string>
#include <vector>

#include "game/actions/Run.h"
#include "game/characters/Man.h"
#include "game/characters/NonPlayer.h"
#include "game/common/Tweak.h"
#include "game/devtools/MatchDevTool.h"
#include "Core/file/INIFile.h"
#include "game/match/Ball.h"
#include "game/match/Possession.h"
#include "game/world/camera/View.h"
#include "game/match/Footballer.h"
#include "game/match/FootballerModels.h"
#include "game/match/HandlerLists.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchHost.h"
#include "game/match/MatchPhase.h"
#include "game/match/MatchTick.h"
#include "game/match/StadiumCollision.h"
#include "game/world/environment/Stadium.h"
#include "game/match/TeamStats.h"
#include "tests/Core/math/MathTestSupport.h"

namespace {

// Short names keep the tables readable: A runs at every start or reset, F at the first build only,
// R at a restart in place only, and D at a reset that does not keep the debug tools.
constexpr HandlerWhen A = HANDLER_ALWAYS;
constexpr HandlerWhen F = HANDLER_FIRST_START;
constexpr HandlerWhen R = HANDLER_RESTART;
constexpr HandlerWhen D = HANDLER_DEBUG_RESET;

// One row of an expected list. The place of the row counts as much as its content, because the
// lists are compared index by index.
struct Expected {
    HandlerWhen when;
    const char *name;
};

// Some modules have one row for the build and another for a restart, such as Intercept_Init and
// Intercept_Restart, so one of the two runs at each start. ActionAttr_Build and MoveChoice_Init
// stand here under both conditions: on a restart ActionAttr_Build runs only after Challenge_Setup
// and the two restart hooks.
const Expected kInitList[] = {
    {A, "RestartRole_Init"}, {F, "AnimSelectionEditor_AddDebugItem"}, {F, "Challenge_Init"},
    {F, "TackleAnim_Init"}, {F, "TackleOutcome_Init"}, {F, "PitchGeom_InitPosts"},
    {A, "ChallengeAngle_Init"}, {A, "Situation_Init"}, {A, "FrameTiming_Init"}, {A, "MatchTick_Reset"},
    {A, "PadSlot_Init"}, {A, "PadInput_Init"}, {A, "MatchEntities_InitMatch"}, {A, "ManAction_Init"},
    {A, "ActionRequest_Init"}, {A, "BallParams_Reset"}, {A, "CareerPlayer_Start"}, {A, "Difficulty_Init"},
    {A, "Ball_Reset"}, {A, "Handler_ResetMen"}, {A, "TeamStats_Reset"}, {A, "Substitution_Init"},
    {A, "Condition_Reset"}, {A, "Presentation_InitMatchValues"}, {A, "Ball_ComputePhysicsConstants"},
    {A, "GoalFrame_Init"}, {A, "StadiumCollision_Init"}, {A, "Heading_InitTuning"}, {A, "AnimProp_Init"}, {A, "Possession_Init"},
    {A, "MatchEntities_ResetTuningValues"},
    {F, "AnimFlags_Init"}, {F, "Intercept_Init"}, {A, "FlightTable_Build"}, {A, "ContactWindows_Init"},
    {F, "InterceptPlan_Init"}, {F, "CallForBall_Init"},
    {R, "AnimFlags_Restart"}, {R, "Intercept_Restart"}, {R, "InterceptPlan_Restart"},
    {R, "CallForBall_Restart"},
    {A, "ActiveMan_Init"}, {A, "KickExec_Init"}, {A, "PowerKick_Init"}, {A, "RestartKick_Init"},
    {A, "PlayerMarker_Init"}, {A, "Run_ResetTurnBudget"}, {F, "Run_ClearSprintTurnMode"}, {A, "Run_InitStepTables"}, {A, "Run_BuildTurnTables"},
    {A, "PassTarget_Init"}, {A, "ShotAim_Init"}, {A, "KickExec_InitHook"}, {A, "Support_Init"},
    {A, "ActionAnimData_Init"}, {A, "KickAction_Init"}, {A, "KickAction_InitHook"}, {A, "BallContact_Init"}, {A, "TeamAction_Init"},
    {A, "KickAction_ResetTouchRecords"}, {A, "PassChoice_Init"}, {A, "TeamAction_InitHook"}, {A, "ActionUpdate_Init"},
    {A, "ActionTimer_Init"},
    {F, "ActionTimer_InitPassFlags"}, {F, "AISchedule_Init"}, {F, "AISchedule_InitThinkOrder"}, {F, "AISupport_Init"},
    {R, "ActionTimer_Restart"}, {R, "AISchedule_Restart"}, {R, "AISupport_Restart"},
    {R, "AISchedule_RestartThinkOrder"},
    {A, "Attributes_Init"}, {A, "ManState_Init"}, {F, "ActionAttr_Build"}, {R, "Challenge_Setup"},
    {R, "TackleAnim_RestartHook"}, {R, "Challenge_RestartHook"}, {R, "ActionAttr_Build"},
    {A, "PlayerAI_InitAll"}, {A, "PlayerAI_ClearBallRace"}, {A, "PlayerAI_ClearAfterTouchLatch"},
    {A, "PlayerAI_ClearPlanStamps"}, {A, "PlayerAI_ClearPassReceivers"}, {A, "OnBallEval_Init"}, {A, "PowerBar_Init"},
    {A, "Man_SetAnimStep"}, {A, "BallPath_Init"}, {A, "BallGuide_Init"}, {A, "Threat_Init"},
    {A, "TeamShape_Init"},
    {A, "SetPieceKick_Init"}, {A, "SetPieceDistrib_Init"}, {A, "SetPieceTaker_InitCross"},
    {A, "SetPieceTaker_InitShot"}, {A, "SetPieceTuning_Init"}, {A, "SetPieceTaker_Reset"},
    {A, "ShortPass_Init"}, {A, "SetPieceTaker_InitFlags"}, {A, "MoveInstr_Init"}, {A, "TargetZone_Init"},
    {A, "SetPiecePosHelper_Init"}, {A, "TargetZoneSupport_Init"},
    {A, "TeamShape_InitRecords"}, {A, "TeamPosition_Init"}, {A, "RunTarget_Init"}, {A, "OffBallIdle_Init"},
    {F, "MoveChoice_Init"}, {R, "MoveChoice_Init"}, {A, "CallForBall_InitCallers"}, {A, "MarkHelper_Init"},
    {A, "PitchZone_Init"},
    {A, "Restart_Init"}, {A, "RefDecision_Init"}, {A, "PitchGrid_Init"}, {A, "Offside_Init"},
    {A, "MenCollision_Init"},
    {A, "MatchClock_Init"}, {A, "Angle_Init"}, {A, "GameRandom_ResetSequence"}, {A, "Handler_SetupClock"},
    {A, "SpaceAroundHolder_Init"}, {A, "Pressure_Init"}, {A, "PossSituation_Init"}, {A, "PossStage_Init"},
    {A, "PossSituation_InitDirectionTable"}, {A, "PossPipeline_Init"}, {A, "PossessorBrain_Init"}, {A, "TeamShape_ResetBrainWatch"},
    {A, "PossPipeline_InitHook"}, {A, "TacticsSwap_Init"}, {A, "CallForBall_InitHook"}, {A, "CpuDefend_Init"},
    {A, "GKIntercept_Init"}, {A, "GKMode_Init"}, {A, "GKPosition_Init"}, {A, "GKGoalMouth_Init"},
    {A, "GKDistribution_Init"}, {A, "SetPieceSeq_Init"}, {A, "FreeKickWall_Init"},
    {A, "SetPiecePos_Init"}, {A, "PlayerRuns_Init"}, {A, "MarkRunners_Init"}, {A, "SetPieceStart_Init"},
    {A, "SetPieceTaking_Init"}, {A, "GKRecover_Init"}, {A, "ActionAnimData_InitHook"}, {A, "GKAttr_Init"},
    {A, "GKState_Init"}, {A, "GKReach_Init"}, {A, "GKShotWatch_Init"}, {A, "GKPlan_Init"},
    {A, "GKSaveDecision_Init"}, {A, "GKAction_Init"}, {A, "GKSaveHierarchy_Init"}, {A, "GKCaption_Init"},
    {A, "RunTarget_InitPadOverrides"}, {A, "CpuSubs_Init"}, {A, "TargetZoneSupport_InitHook"}, {A, "GKSave_Init"},
    {A, "SetPieceMarking_Init"}, {A, "CpuPad_Init"},
    {A, "TeamFocus_Start"}, {A, "Handler_SetupPracticeMen"},
    {A, "ManFlags_StartHook"}, {A, "KickExec_StartHook"}, {A, "PowerBar_StartHook"}, {A, "Run_ResetLooseTouchTimers"},
    {A, "Aftertouch_Init"}, {A, "Support_InitHook"}, {A, "GKCover_Init"},
};

// TeamShape_Reset and PossStage_Reset each stand here twice, and both rows are expected. The D
// rows number 18, a figure that the reset test uses when it counts the steps, so adding or
// removing one means changing it there.
const Expected kResetList[] = {
    {A, "CareerPlayer_Reset"}, {A, "RestartRole_Reset"}, {A, "BallPath_Disable"},
    {A, "BallGuide_Cancel"}, {A, "TeamShape_Reset"}, {A, "CpuPad_Reset"}, {A, "TeamPosition_Reset"},
    {A, "ActionRequest_Reset"}, {A, "ActionRequest_BufferReset"}, {A, "RunTarget_Reset"},
    {A, "OffBallIdle_Reset"}, {A, "MoveChoice_Reset"}, {A, "CallForBall_Reset"}, {A, "MarkHelper_Reset"},
    {A, "PitchZone_Reset"}, {A, "Threat_Reset"}, {A, "PossSituation_Reset"}, {A, "PossStage_Reset"},
    {A, "TeamShape_Reset"}, {A, "PossStage_Reset"}, {A, "PossPipeline_Reset"}, {A, "PossPipeline_ResetHook"},
    {A, "PossPipeline_ResetContexts"}, {A, "TeamStats_Reset"}, {A, "MatchClock_Reset"}, {A, "GKPosition_Reset"},
    {A, "GKGoalMouth_Reset"}, {A, "GKMode_Reset"}, {A, "GKGoalMouth_ClearRushes"}, {A, "PlayerRuns_Reset"},
    {A, "SetPiecePos_Reset"}, {A, "FreeKickWall_Reset"}, {A, "SetPiecePos_ClearSequenceStartFlag"},
    {A, "PlayerRuns_DeInit"}, {A, "MarkRunners_Reset"}, {A, "GKPlan_Reset"}, {A, "GKSaveDecision_Reset"},
    {A, "GKShotWatch_Reset"}, {A, "GKRecover_Reset"}, {A, "GKShotWatch_ResetAll"},
    {A, "GKSaveHierarchy_Reset"}, {A, "GKReach_Reset"}, {A, "RunTarget_ResetPadOverrides"}, {A, "Difficulty_Reset"},
    {A, "TargetZoneSupport_Reset"}, {A, "ActionAnimData_Reset"}, {A, "GKState_Reset"},
    {A, "GKRecover_ClearRequests"}, {A, "GKIntercept_Reset"}, {A, "TargetZoneSupport_ResetHook"},
    {A, "TeamFocus_Stop"}, {A, "SetPieceDistrib_Reset"},
    {A, "SetPieceKick_Reset"}, {A, "SetPieceTuning_Reset"}, {A, "SetPieceTaker_ResetCross"},
    {A, "SetPieceTaker_ResetShot"}, {A, "SetPieceTaker_ClearFlags"}, {A, "ShortPass_Reset"},
    {A, "MoveInstr_Reset"}, {A, "TargetZone_Reset"}, {A, "SetPiecePosHelper_Reset"},
    {A, "SetPieceMarking_Reset"}, {A, "GKSave_Reset"}, {A, "ActionUpdate_Reset"}, {A, "PassChoice_Reset"},
    {D, "TackleEditor_Reset"}, {D, "TackleAnim_Reset"}, {A, "ChallengeReport_Reset"},
    {A, "Situation_ResetHook"},
    {D, "AnimFlags_Reset"}, {D, "ActionTimer_Reset"}, {D, "TackleAnim_ClearRegistrations"}, {D, "TackleOutcome_Reset"},
    {D, "Challenge_Reset"}, {D, "Challenge_ResetSlide"}, {D, "Challenge_ResetAnimData"}, {D, "CallForBall_ResetCallers"},
    {D, "Intercept_Reset"}, {D, "ContactWindows_Reset"}, {D, "InterceptPlan_Reset"}, {D, "Run_Reset"}, {D, "ActionTimer_ResetPassFlags"},
    {D, "AISchedule_Reset"}, {D, "AISchedule_ResetThinkOrder"}, {D, "AISupport_Reset"},
    {A, "ActionAttr_Reset"}, {A, "ManFlags_ResetHook"}, {A, "KickExec_Reset"}, {A, "StadiumCollision_Reset"},
};

// The tick's parts and the render, list by list.
const std::vector<std::string> kTickList = {"Run_SetHoldCounter",  "Run_UpdateLooseTouchTimers",
                                            "Handler_TickPrepare", "Handler_TickLogic",
                                            "Handler_TickPhysics", "Handler_TickRules"};
// Clears what belongs to a single frame before the logic part sets it anew.
// Handler_TickRestartEntry and Handler_RefreshFrameConstants have lists of their own below.
// FrameTiming_CheckChange comes after the refresh, so a change it finds reaches the constants one
// tick later.
const std::vector<std::string> kPrepareList = {
    "Restart_FrameStart", "MatchEntities_FrameStart", "KickAction_FrameStart", "FootballerAnim_ResetFrame",
    "ManState_ResetThoughtFlags", "AISchedule_FrameStart", "PlayerAI_StartFrame",
    "FootballerAnim_ClearPlayState", "MatchEntities_ClearChaserFlag", "TeamRoles_OnControlGained",
    "PossessorBrain_ControlGained", "GKPlan_ControlGained", "PlayerAI_ControlGained", "FootballerAnim_ClearRequests",
    "Handler_TickRestartEntry", "Restart_OnPhase",
    "Handler_SetTickSwitches", "MenCollision_SetOption", "Handler_RefreshFrameConstants",
    "FrameTiming_CheckChange", "HumanControl_CountDown", "Handler_SetupPracticeMen",
};
// Runs in the tick that enters a restart and in no other. Ball_ClearTouchMode is the step whose
// effect the restart test reads to tell whether the list ran.
const std::vector<std::string> kRestartEntryList = {
    "SetPieceState_GetRestartType", "FootballerAnim_ClearActionState", "Ball_ClearTouchMode", "ActionTimer_FrameStart",
    "CallForBall_RestartReset", "TeamShape_RestartReset", "TeamShape_ResetBrainWatch", "GKAttr_RestartReset",
    "GKMode_RestartReset", "GKRecover_RestartReset", "GKPosition_RestartReset", "GKIntercept_RestartReset",
    "InterceptPlan_RestartReset", "OffBallIdle_RestartReset", "TeamPosition_RestartReset",
    "PossessorBrain_ResetAll", "GKPlan_RestartReset", "GKShotWatch_RestartReset", "KickAction_RestartReset",
    "ManState_RestartReset", "PlayerAI_RestartReset", "AISchedule_RestartReset", "Offside_ResetAtRestart",
    "GKCover_RestartReset", "Restart_OnPhase", "ManAnim_PlayDefault",
};
// These steps depend on the length of a tick and are repeated after the frame timing has changed.
// A module start counts as such a change, which is why some tests run one tick before they measure
// anything.
const std::vector<std::string> kFrameConstantsList = {
    "Man_SetAnimStep", "Ball_ComputePhysicsConstants", "Heading_InitTuning", "Presentation_InitFrameConstants",
    "BallParams_Reset", "GKPlan_InitFrameConstants", "OnBallEval_ResetFrame", "PlayerAI_InitFrameConstants",
    "MenCollision_InitFrameConstants",
};
// Requests are updated before the AI and actions after it, so what the AI decides can be taken up
// within the same tick.
const std::vector<std::string> kLogicList = {
    "ActionRequest_Update", "Aftertouch_Update", "ActionRequest_UpdateBuffered", "PassTarget_UpdateForHolder",
    "PassChoice_UpdateCandidates", "Handler_UpdateAI", "ActionUpdate_UpdateTeamActions", "ActionUpdate_UpdateAll",
    "ActionUpdate_UpdateTeams", "AISchedule_Update", "Presentation_Tick", "SetPieceStart_Tick",
    "ActionExec_Update",
};
// The keepers' shot watch and plan come before the team's shape and runs, the possession steps
// follow, and the keepers' state, mode and position come after those.
const std::vector<std::string> kAIList = {
    "GKShotWatch_FrameStep", "GKCover_Update", "GKPlan_Update", "GKRecover_Update", "GKShotWatch_Update",
    "Threat_Update", "SetPieceSeq_Update", "TeamShape_Update", "TeamPosition_Update", "RunTarget_Update",
    "OffBallIdle_Update", "PlayerRuns_Update", "MarkRunners_Update", "MarkHelper_Update",
    "PossSituation_Update", "PossStage_Update", "SpaceAroundHolder_Update", "TeamShape_UpdateBrainWatch",
    "PossessorBrain_Update", "CpuDefend_UpdateAll", "CpuPad_UpdateAll", "GKState_Update", "GKIntercept_Update",
    "GKMode_Update", "GKPosition_Update", "TacticsSwap_Update", "SetPieceTaker_Update", "SetPieceKick_Update",
    "SetPieceTaker_UpdateCross", "SetPieceTaker_UpdateShot", "ShortPass_Update", "MoveInstr_Update",
    "TargetZone_Update", "TargetZone_Hook", "SetPieceDistrib_Update", "TargetZoneSupport_Update",
    "TargetZoneSupport_UpdateHook", "GKSave_Update",
};
// The distances come last, when both the men and the ball have moved, so they belong to the tick's
// final positions.
const std::vector<std::string> kPhysicsList = {"Handler_TickMen", "Handler_TickBall",
                                               "Possession_UpdateBallDistances"};
const std::vector<std::string> kMenList = {
    "Footballer_FrameStep", "FootballerAnim_BeginStep", "ActionTimer_UpdateMan", "FootballerAnim_EndStep", "Man_UpdateAllDetail",
    "PitchGrid_Update", "MenCollision_PushApart", "MenCollision_KeepInBounds", "KickExec_UpdateMarker",
    "KickAction_UpdateManLookFlag",
};
// The ball is tested against the men, the goal frame and the stadium before its path is predicted,
// so the prediction starts from the motion that a bounce has left.
const std::vector<std::string> kBallList = {
    "GKShotWatch_BallStep", "Ball_ClearMotionChanged", "GoalFrame_FrameReset", "BallContact_Update",
    "MenCollision_TestBall", "GoalFrame_Test", "StadiumCollision_Test", "Possession_OnWoodwork",
    "GKPlan_ResetTeam", "BallPath_Predict",
};
// The tick counter moves on inside this list and not at its end: steps before MatchTick_Advance
// see the old number, while the touch events, the power bar and the others after it see the new
// one. The counter therefore goes on when physics is switched off.
const std::vector<std::string> kRulesList = {
    "Restart_Update", "Offside_Update", "BallContact_OnRebound", "RefDecision_Update", "PenaltyKick_Update",
    "Restart_CountGoal", "Possession_Update", "Selection_UpdateArrows", "Intercept_Update",
    "ActiveMan_Update", "TeamFocus_Update", "MatchClock_Tick", "TeamStats_Update",
    "MatchTick_Advance", "MatchEntities_PublishTouchEvents", "PowerBar_Update", "CallForBall_Validate", "CareerPlayer_Update", "TeamRoles_Update",
    "Support_UpdateGrid",
};
// The active men are made visible before Environment_RenderMen draws them, and transparent parts
// follow the opaque ones and the ball. Cutscene_Render is expected twice, once before the men and
// once after them.
const std::vector<std::string> kRenderList = {
    "Viewport_Select", "Handler_UpdateCutsceneCamera", "NonPlayer_HideAll",
    "Environment_SetStoppageView", "View_Select", "Environment_RenderOpaque", "Cutscene_Render",
    "BallModel_Update", "BallModel_RenderShadows", "ShowActiveMen", "Environment_RenderMen",
    "Cutscene_Render", "BallModel_Render", "Environment_RenderTransparent", "Selection_RenderMarkers",
    "GKCover_RenderDebug", "PeriodEnd_DrawDebug", "Replay_RenderOverlay", "SetPieceState_IsInProgress",
    "AnimObjects_RenderAll", "Replay_RenderDebugText", "MatchTestBeds_Render",
};

// Copies the names so that one comparison covers a whole list and a failure prints both. A list
// with a count of 0 gives an empty vector, and its steps are not read.
std::vector<std::string> Names(HandlerFrameList list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.count; i++) out.push_back(list.steps[i].name);
    return out;
}

// The front end as a test plays it: the match asks it through the host
// record; the test reads what the match told it.
struct FakeFrontEnd {
    int matchRunning;
    // Answers both questions about pads, the one for a single port and the one for all ports in
    // use.
    int portsConnected;
    int statsScreenCurrent;
    int statsScreenPushes;
    // Counts how often the match asked to drop the pending substitutions. A restart in place does
    // so and a plain module start does not, so the tests use it to tell that a restart took place.
    int pendingCleared;
};
FakeFrontEnd g_front;

// The entries are given by position and must follow the order of the members of MatchHost. The
// lambdas capture nothing, since they have to become plain function pointers; that is why their
// state lives in the global g_front. Null entries fall back to the host's defaults.
const MatchHost kFakeHost = {
    [] { return g_front.matchRunning; },
    [] { return 0; },
    [](int) { return g_front.portsConnected; },
    [] { return g_front.portsConnected; },
    nullptr,
    [] { return g_front.statsScreenCurrent; },
    [] { g_front.statsScreenPushes++; },
    [] { g_front.pendingCleared++; },
    nullptr,
    nullptr,    nullptr,
    nullptr,
};

// Gives each test a started set of modules with the pads connected, no match running in the front
// end and no dev tool chosen.
class HandlerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FloorHooks_Install();
        MathTest_Start();
        Tweak_ResetValues();
        MatchDevTool_SetTool(0);
        // Refilled for each test, so that the counts start at 0. The ports are connected because
        // Handler_Update holds the simulation otherwise.
        g_front = FakeFrontEnd{0, 1, 0, 0, 0};
        MatchHost_Set(&kFakeHost);
        // Comes last, since the module start acts on the dev tool set above. A test that needs
        // another tool at the start must choose it and start the modules again.
        Handler_StartModules();
    }
    void TearDown() override
    {
        // The host, the tool and the hold switch are global and would carry over into the next
        // test.
        MatchHost_Set(nullptr);
        MatchDevTool_SetTool(0);
        Run_SetHoldSwitch(0);
        TestEngine_Stop();
    }

    // A ball off the centre spot and a match record that the init and reset
    // lists put back: goals, clock, tick counter, restart request.
    static void DirtyTheMatch()
    {
        const Vector4 away = {12.0f, 3.0f, -7.0f, 1.0f};
        Ball_Reset(MatchEntities_GetBall(), &away);
        TeamStats_AddGoal(0, 0, 0, 0);
        TeamStats_AddGoal(1, 0, 0, 0);
        // Neither the lengths nor the elapsed 750 ms match what a start sets, so a value that was
        // left alone cannot pass for one that was put back.
        MatchClock_Setup(1000, 2000, 0);
        MatchClock_SetElapsedMs(750);
        MatchTick_Set(77);
        Handler_SetFrameMode(1);
        // The ball last seen outside the stadium's outer box.
        static const StadiumCollisionModel outer{{-60, 0, -40, 1}, {60, 20, 40, 1}, nullptr, 0, nullptr, 0};
        Stadium_SetCollisionModels(nullptr, 0, &outer);
        // A ball of its own crosses the wall at x = 60, from 59 to 61. The match's ball stays
        // where it was put above.
        BallState out{};
        const Vector4 from = {59.0f, 1.0f, 0.0f, 1.0f};
        Ball_Reset(&out, &from);
        out.referencePosition = from;
        out.position = Vector4{61.0f, 1.0f, 0.0f, 1.0f};
        StadiumCollision_Test(&out);
        // Taken away again so that the steps under test do not meet this box; the note that the
        // ball is outside stays, as the next line makes sure.
        Stadium_SetCollisionModels(nullptr, 0, nullptr);
        // A failed ASSERT leaves only this helper, not the test that called it, which then goes on
        // with a match that was not fully dirtied.
        ASSERT_EQ(StadiumCollision_IsBallOutside(), 1);
    }
};

TEST_F(HandlerTest, InitListHasItsOrderAndEachStepItsStart)
{
    const HandlerModuleList list = HandlerLists_InitModules();
    // An ASSERT because the loop uses the same index in both lists and would read past the shorter
    // one.
    ASSERT_EQ(list.count, (int)std::size(kInitList));
    for (int i = 0; i < list.count; i++) {
        EXPECT_STREQ(list.steps[i].name, kInitList[i].name) << "step " << i;
        EXPECT_EQ(list.steps[i].when, kInitList[i].when) << list.steps[i].name;
    }
    // First-start steps run only at the build, restart steps only at a
    // restart in place, the others at both.
    for (int firstStart : {1, 0}) {
        std::vector<std::string> runs, expected;
        for (int i = 0; i < list.count; i++)
            if (HandlerLists_RunsAtInit(list.steps[i].when, firstStart)) runs.push_back(list.steps[i].name);
        // The expected steps are picked from the table by the plain rule, A plus either F or R,
        // and must come out in the same order as those chosen by HandlerLists_RunsAtInit.
        for (const Expected &e : kInitList)
            if (e.when == A || e.when == (firstStart ? F : R)) expected.push_back(e.name);
        EXPECT_EQ(runs, expected) << "first start " << firstStart;
    }
}

TEST_F(HandlerTest, ResetListHasItsOrderAndKeepsTheDebugToolsWhenAsked)
{
    const HandlerModuleList list = HandlerLists_ResetModules();
    ASSERT_EQ(list.count, (int)std::size(kResetList));
    for (int i = 0; i < list.count; i++) {
        EXPECT_STREQ(list.steps[i].name, kResetList[i].name) << "step " << i;
        EXPECT_EQ(list.steps[i].when, kResetList[i].when) << list.steps[i].name;
    }
    // The same list is counted twice: without keeping the tools every row runs, with them the 18
    // debug rows drop out and nothing else does.
    for (int keepDebug : {0, 1}) {
        int runs = 0, debugRuns = 0;
        for (int i = 0; i < list.count; i++) {
            if (!HandlerLists_RunsAtReset(list.steps[i].when, keepDebug)) continue;
            runs++;
            if (list.steps[i].when == D) debugRuns++;
        }
        EXPECT_EQ(debugRuns, keepDebug ? 0 : 18) << "keep debug " << keepDebug;
        EXPECT_EQ(runs, keepDebug ? list.count - 18 : list.count) << "keep debug " << keepDebug;
    }
}

TEST_F(HandlerTest, TickAndRenderListsHaveTheirOrder)
{
    const struct {
        int id;
        const std::vector<std::string> *names;
    } cases[] = {
        {HANDLER_LIST_TICK, &kTickList},         {HANDLER_LIST_PREPARE, &kPrepareList},
        {HANDLER_LIST_RESTART_ENTRY, &kRestartEntryList}, {HANDLER_LIST_FRAME_CONSTANTS, &kFrameConstantsList},
        {HANDLER_LIST_LOGIC, &kLogicList},       {HANDLER_LIST_AI, &kAIList},
        {HANDLER_LIST_PHYSICS, &kPhysicsList},   {HANDLER_LIST_MEN, &kMenList},
        {HANDLER_LIST_BALL, &kBallList},         {HANDLER_LIST_RULES, &kRulesList},
        {HANDLER_LIST_RENDER, &kRenderList},
    };
    // Makes sure that each frame list has a row here: a new list id raises the count and fails the
    // test until its expected names are added.
    ASSERT_EQ(std::size(cases), (size_t)HANDLER_FRAME_LIST_COUNT);
    for (const auto &c : cases) EXPECT_EQ(Names(HandlerLists_Frame(c.id)), *c.names) << "list " << c.id;
    // An id one past the end or below 0 gives an empty list instead of a read outside the table.
    EXPECT_EQ(HandlerLists_Frame(HANDLER_FRAME_LIST_COUNT).count, 0);
    EXPECT_EQ(HandlerLists_Frame(-1).count, 0);
}

TEST_F(HandlerTest, InitListPutsTheMatchBackOnFirstStartAndOnRestart)
{
    // The match is dirtied again in each round, since the first init has already put everything
    // back and would hide a restart that does nothing.
    for (int firstStart : {1, 0}) {
        DirtyTheMatch();
        Handler_InitModules(firstStart);
        const Vector4 *ball = Ball_GetPosition(MatchEntities_GetBall());
        EXPECT_EQ(ball->x, 0.0f);
        // The ball rests on the ground, so its centre lies one radius above it.
        EXPECT_EQ(ball->y, Ball_GetRadius());
        EXPECT_EQ(ball->z, 0.0f);
        EXPECT_EQ(TeamStats_GetGoals(0) + TeamStats_GetGoals(1), 0);
        EXPECT_EQ(MatchClock_GetElapsedMs(), 0);
        EXPECT_EQ(MatchClock_GetClockLengthMs(), 5 * 60000); // no competition record: 5 minutes
        EXPECT_EQ(MatchTick_Get(), 0u);
        EXPECT_EQ(Handler_GetFrameMode(), 0) << "every module start clears the restart request";
        EXPECT_EQ(StadiumCollision_IsBallOutside(), 0);
    }
}

TEST_F(HandlerTest, KeeperPracticeLeavesTeamBItsKeeperAndAnUnlimitedRunningClock)
{
    // The tool has to be chosen before the modules start again, as the start is what takes the men
    // out and sets the clock.
    MatchDevTool_SetTool(5);
    Handler_StartModules();
    EXPECT_EQ(MatchEntities_IsKeeperPractice(), 1);
    EXPECT_EQ(MatchEntities_IsManActive(1, 0), 1);
    // Checks team 1 from slot 1 on, up to the team's size or the first eleven slots, whichever
    // ends sooner; slot 0 is the keeper, who stays.
    for (int slot = 1; slot < MatchEntities_GetMenCount(1) && slot < 11; slot++)
        EXPECT_EQ(MatchEntities_IsManActive(1, slot), 0) << "slot " << slot;
    // The other team keeps its outfield men.
    EXPECT_EQ(MatchEntities_IsManActive(0, 5), 1);
    // The largest 32-bit signed number stands for a clock without an end.
    EXPECT_EQ(MatchClock_GetClockLengthMs(), 0x7FFFFFFF);
    EXPECT_EQ(MatchClock_IsRunning(), 1);
}

TEST_F(HandlerTest, ResetListClearsTheMatchRecordWithOrWithoutTheDebugTools)
{
    // Both kinds of reset must clear the goals, the clock and the outside flag, because their
    // steps are A rows and do not depend on the debug tools.
    for (int keepDebug : {0, 1}) {
        DirtyTheMatch();
        Handler_ResetModules(keepDebug);
        EXPECT_EQ(TeamStats_GetGoals(0) + TeamStats_GetGoals(1), 0) << "keep debug " << keepDebug;
        EXPECT_EQ(MatchClock_GetElapsedMs(), 0) << "keep debug " << keepDebug;
        EXPECT_EQ(StadiumCollision_IsBallOutside(), 0) << "keep debug " << keepDebug;
    }
}

TEST_F(HandlerTest, TickAdvancesTheMatchOnceAndMovesTheBall)
{
    // The active list is built by hand here, since Handler_Tick is called directly and not through
    // Handler_Update, which rebuilds it.
    MatchEntities_BuildActiveList();
    ASSERT_GT(MatchEntities_GetActiveCount(), 0);
    Handler_Tick(); // settles the frame-time change of the module start
    const Vector4 high = {0.0f, 5.0f, 0.0f, 1.0f};
    Ball_Reset(MatchEntities_GetBall(), &high);
    const uint64_t before = MatchTick_Get();
    Handler_Tick();
    EXPECT_EQ(MatchTick_Get(), before + 1);
    // Released above the ground, the ball falls in the physics part.
    EXPECT_LT(Ball_GetPosition(MatchEntities_GetBall())->y, 5.0f);
}

TEST_F(HandlerTest, SwitchesGateTheTickAndItsPhysics)
{
    MatchEntities_BuildActiveList();
    Handler_Tick();
    const Vector4 high = {0.0f, 5.0f, 0.0f, 1.0f};

    // Physics off: the ball hangs, the rules still count the tick.
    Ball_Reset(MatchEntities_GetBall(), &high);
    // Only the physics part is held. The counter is advanced by the rules part, so it still goes
    // up by one.
    Handler_SetUpdateSwitch(HANDLER_SWITCH_PHYSICS, 0);
    uint64_t before = MatchTick_Get();
    Handler_Tick();
    EXPECT_EQ(Ball_GetPosition(MatchEntities_GetBall())->y, 5.0f);
    EXPECT_EQ(MatchTick_Get(), before + 1);

    // The whole tick off: nothing of it runs.
    Handler_SetUpdateSwitch(HANDLER_SWITCH_PHYSICS, 1);
    Handler_SetUpdateSwitch(HANDLER_SWITCH_TICK, 0);
    before = MatchTick_Get();
    Handler_Tick();
    EXPECT_EQ(MatchTick_Get(), before);
    EXPECT_EQ(Ball_GetPosition(MatchEntities_GetBall())->y, 5.0f);
}

TEST_F(HandlerTest, HoldCountersAreRefreshedOnlyWhileTheHoldSwitchIsOn)
{
    MatchEntities_BuildActiveList();
    Run_SetHoldCounter(0, 0);
    Run_SetHoldCounter(1, 3);
    // The trigger is raised once, before a tick with the switch off. That tick leaves both
    // counters alone, and the trigger is still standing when the switch goes on.
    Run_RaiseHoldTrigger(0);
    Handler_Tick();
    EXPECT_EQ(Run_GetHoldCounter(0), 0);
    EXPECT_EQ(Run_GetHoldCounter(1), 3);

    Run_SetHoldSwitch(1);
    Handler_Tick();
    // The waiting trigger sets counter 0 to 25, while counter 1, without a trigger, goes down from
    // 3 to 2. In the next tick the trigger is used up and both count down.
    EXPECT_EQ(Run_GetHoldCounter(0), 25);
    EXPECT_EQ(Run_GetHoldCounter(1), 2);
    Handler_Tick();
    EXPECT_EQ(Run_GetHoldCounter(0), 24);
    EXPECT_EQ(Run_GetHoldCounter(1), 1);
}

// A loose touch marked during one tick keeps its team's timer running for
// the next 25 ticks, whether or not the hold switch is on.
TEST_F(HandlerTest, LooseTouchTimersRunWithTheTick)
{
    MatchEntities_BuildActiveList();
    Run_ResetLooseTouchTimers();
    Run_MarkLooseTouch(1);
    // Marking alone does not start the timer; the next tick takes the mark up.
    EXPECT_EQ(Run_IsLooseTouchActive(1), 0);
    int ticks = 0;
    // The tick has to come before the test, as the timer is not yet running at this point. The
    // limit of 100 ends the loop if the timer should never run out.
    do {
        Handler_Tick();
        ticks++;
    } while (Run_IsLooseTouchActive(1) && ticks < 100);
    // The first tick takes up the mark and starts the timer, and the 25 after it run it down: 1 +
    // 25 = 26.
    EXPECT_EQ(ticks, 26);
    EXPECT_EQ(Run_IsLooseTouchActive(0), 0);
    Run_ResetLooseTouchTimers();
}

TEST_F(HandlerTest, RestartEntryRunsOnlyInTheTickThatEntersTheRestart)
{
    MatchEntities_BuildActiveList();
    MatchPhase_Reset();
    // A request alone does not change the phase; the update after it carries it out. This leads to
    // the stoppage from which a restart can be entered.
    MatchPhase_RequestTransition(1);
    MatchPhase_Update();
    BallState *ball = MatchEntities_GetBall();
    // Serves as a mark: a restart entry sets the mode to 0, so a 2 after the tick shows that the
    // list did not run.
    Ball_SetTouchMode(ball, 2);
    Handler_Tick();
    EXPECT_EQ(Ball_GetTouchMode(ball), 2) << "no restart entered";

    MatchPhase_RequestTransition(3); // stoppage -> restart pending
    MatchPhase_Update();
    // Without this the next tick would have no reason to run the entry list, and the check after
    // it would say nothing about the list.
    ASSERT_TRUE(MatchPhase_JustEnteredRestart());
    Handler_Tick();
    EXPECT_EQ(Ball_GetTouchMode(ball), 0);
}

TEST_F(HandlerTest, RenderShowsTheActiveMenUnlessTool7PlacesThem)
{
    // The order matters: the men are loaded, then bound to their footballers, and only then is the
    // list built from which the first one is taken.
    FootballerModels_Reset();
    Handler_LoadMen();
    MatchEntities_BindMen();
    MatchEntities_BuildActiveList();
    ManIterator it;
    Footballer *first = MatchEntities_FirstActiveMan(&it);
    ASSERT_NE(first, nullptr);
    Man *man = Footballer_GetMan(first);
    ASSERT_NE(man, nullptr);

    // Hidden by hand, so that only the render can have made him visible again.
    man->visible = 0;
    Handler_Render();
    EXPECT_EQ(man->visible, 1);

    // With tool 7 the render leaves the flag as it finds it, and the man stays hidden.
    MatchDevTool_SetTool(7);
    man->visible = 0;
    Handler_Render();
    EXPECT_EQ(man->visible, 0);
    // Frees the men, so the pointer taken above must not be used after this line.
    EXPECT_EQ(Handler_Unload(), 1);
}

TEST_F(HandlerTest, SwitchDefaultsAfterAModuleStart)
{
    // Switch 3 is the only one that starts off. Each switch is first turned to the opposite of its
    // default, so one that the restart forgets will show.
    const int defaults[HANDLER_SWITCH_COUNT] = {1, 1, 1, 0, 1, 1, 1, 1};
    for (int kind = 0; kind < HANDLER_SWITCH_COUNT; kind++) Handler_SetUpdateSwitch(kind, 1 - defaults[kind]);
    Handler_RestartModules();
    for (int kind = 0; kind < HANDLER_SWITCH_COUNT; kind++) EXPECT_EQ(Handler_GetUpdateSwitch(kind), defaults[kind]);
    // A restart in place also clears the team management's pending substitutions.
    EXPECT_EQ(g_front.pendingCleared, 1);
    Handler_StartModules();
    // The count stays at 1: a module start leaves the pending substitutions alone, unlike the
    // restart above.
    EXPECT_EQ(g_front.pendingCleared, 1);
    // The tables are bounded.
    Handler_SetUpdateSwitch(-1, 5);
    // Writes outside the table are dropped and reads outside it give 0, so the 5 does not come
    // back. Camera targets answer -1 instead.
    Handler_SetUpdateSwitch(HANDLER_SWITCH_COUNT, 5);
    EXPECT_EQ(Handler_GetUpdateSwitch(-1), 0);
    EXPECT_EQ(Handler_GetUpdateSwitch(HANDLER_SWITCH_COUNT), 0);
    EXPECT_EQ(Handler_GetCameraTarget(-1), -1);
    EXPECT_EQ(Handler_GetCameraTarget(4), -1);
}

TEST_F(HandlerTest, ClockLengthFollowsTheMatchLengthSetting)
{
    // Settings 0 to 3 give 5, 10, 15 and 20 minutes. Any other number tried here, below 0 or above
    // 3, falls back to 5.
    const int cases[][2] = {{0, 5}, {1, 10}, {2, 15}, {3, 20}, {4, 5}, {-1, 5}, {7, 5}};
    for (const auto &c : cases) EXPECT_EQ(Handler_MatchLengthMinutes(c[0]), c[1]) << "setting " << c[0];
    // Without a competition record the setting is 4: a 5-minute clock for
    // 90 game minutes.
    MatchClock_Init();
    // Sets lengths that differ from the expected ones, so the 5 minutes below must come from
    // Handler_SetupClock.
    MatchClock_Setup(1000, 2000, 0);
    Handler_SetupClock();
    EXPECT_EQ(MatchClock_GetClockLengthMs(), 5 * 60000);
    EXPECT_EQ(MatchClock_GetFullTimeSeconds(), 90 * 60);
}

TEST_F(HandlerTest, DisconnectedPadsHoldTheSimulationButNotTheFrame)
{
    MatchEntities_BuildActiveList();
    const int men = MatchEntities_GetActiveCount();
    MatchPhase_Reset();
    ASSERT_EQ(MatchPhase_GetState(), 0);
    g_front.portsConnected = 0;
    // Taking a man out does not shorten the active list by itself; the count drops when the update
    // rebuilds it.
    MatchEntities_SetManActive(ManRef{0, 3}, 0);
    // Left waiting on purpose of the check below: while the simulation is held, the update drops
    // the request and the phase stays 0.
    MatchPhase_RequestTransition(1);
    const uint64_t before = MatchTick_Get();
    Handler_Update();
    EXPECT_EQ(Handler_IsSimulating(), 0);
    // The update drives the tick switch itself, so a value set by hand does not outlast the next
    // frame.
    EXPECT_EQ(Handler_GetUpdateSwitch(HANDLER_SWITCH_TICK), 0);
    EXPECT_EQ(MatchTick_Get(), before);
    // The frame itself ran: the active men rebuilt, the transition dropped.
    EXPECT_EQ(MatchEntities_GetActiveCount(), men - 1);
    EXPECT_EQ(MatchPhase_GetState(), 0);

    g_front.portsConnected = 1;
    // The same call turns the switch back on and runs one tick, with nothing to be reset after the
    // pads return.
    Handler_Update();
    EXPECT_EQ(Handler_IsSimulating(), 1);
    EXPECT_EQ(Handler_GetUpdateSwitch(HANDLER_SWITCH_TICK), 1);
    EXPECT_EQ(MatchTick_Get(), before + 1);
}

TEST_F(HandlerTest, RestartRequestHappensAtTheNextSimulatingUpdate)
{
    // Frame mode 1 is the request to restart.
    Handler_SetFrameMode(1);
    g_front.portsConnected = 0;
    Handler_Update();
    EXPECT_EQ(g_front.pendingCleared, 0);
    // The request is kept while the pads are out, not lost as a phase transition is.
    EXPECT_EQ(Handler_GetFrameMode(), 1);

    g_front.portsConnected = 1;
    // Far from 0, so that the 1 below can only come from a counter that was reset and then
    // advanced once.
    MatchTick_Set(100);
    Handler_Update();
    EXPECT_EQ(g_front.pendingCleared, 1);
    EXPECT_EQ(Handler_GetFrameMode(), 0);
    // The restart comes before the tick of that frame: the counter starts
    // again and that frame's tick is its first.
    EXPECT_EQ(MatchTick_Get(), 1u);
    EXPECT_EQ(Handler_IsRestartNow(), 0);
}

TEST_F(HandlerTest, StatisticsScreenIsNeverPushedWithoutARequest)
{
    g_front.matchRunning = 1;
    // Several frames, since the push depends on a delay that could still be running after the
    // first.
    for (int frame = 0; frame < 20; frame++) Handler_Update();
    EXPECT_EQ(g_front.statsScreenPushes, 0);
    EXPECT_EQ(Handler_GetStatsDelay(), 0);
}

TEST(MatchHostTest, AbsentFrontEndAnswersItsDefaultsAndNullEntriesKeepThem)
{
    MatchHost_Set(nullptr);
    // Without a front end there is still a record to call, so callers need no null check. Its
    // defaults let a match run alone: the ports in use count as connected, while a single port
    // does not.
    const MatchHost *host = MatchHost_Get();
    EXPECT_EQ(host->isMatchRunning(), 0);
    EXPECT_EQ(host->primaryPort(), 0);
    EXPECT_EQ(host->isPortConnected(0), 0);
    EXPECT_EQ(host->areUsedPortsConnected(), 1);
    EXPECT_EQ(host->isStatsScreenCurrent(), 0);
    // These three have nothing to answer; the calls need only return.
    host->takePortActions(0);
    host->showStatsScreen();
    host->clearPendingSubstitutions();

    // Every entry but one is null. The null ones are still called below, which works only if they
    // were filled with the defaults.
    MatchHost partial = {};
    partial.isMatchRunning = [] { return 1; };
    MatchHost_Set(&partial);
    EXPECT_EQ(MatchHost_Get()->isMatchRunning(), 1);
    EXPECT_EQ(MatchHost_Get()->areUsedPortsConnected(), 1);
    MatchHost_Set(nullptr);
    EXPECT_EQ(MatchHost_Get()->isMatchRunning(), 0);
}

TEST(MatchTickTest, HasReachedComparesAllSixtyFourBits)
{
    // The counter stands at high word 1, low word 5. {0xFFFFFFFF, 0} is reached although its low
    // word is larger, and {0, 2} is not although its low word is smaller: comparing the low words
    // alone would get both wrong. An equal number counts as reached.
    MatchTick_Set((1ull << 32) + 5);
    const struct {
        uint32_t low, high;
        int reached;
    } cases[] = {{6, 0, 1}, {0xFFFFFFFFu, 0, 1}, {4, 1, 1}, {5, 1, 1}, {6, 1, 0}, {0, 2, 0}, {0, 0, 1}};
    for (const auto &c : cases) EXPECT_EQ(MatchTick_HasReached(c.low, c.high), c.reached) << c.low << ":" << c.high;
}

TEST(MatchTickTest, AdvanceAndAddCarryIntoTheHighWord)
{
    // The low word is full, so one more tick must carry into the high word.
    MatchTick_Set(0xFFFFFFFFull);
    MatchTick_Advance();
    EXPECT_EQ(MatchTick_Get(), 1ull << 32);
    // The arguments are the low and high words of the number to add: 2^32 + (2^32 - 1) + 2^32 = 3
    // x 2^32 - 1.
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
            // -1 is neither a team nor a bench place, so the checks below show that the search
            // wrote both.
            int t = -1, b = -1;
            ManRef ref = {-1, -1};
            EXPECT_EQ(FootballerModels_FindOnBench(&t, &b, man), 1);
            EXPECT_EQ(t, team);
            EXPECT_EQ(b, bench);
            // The two searches exclude each other: a man on the bench is not reported as being on
            // the pitch.
            EXPECT_EQ(FootballerModels_FindOnPitch(&ref, man), 0);
            EXPECT_EQ(man->visible, 0);
        }
        Man *keeper = FootballerModels_Get(ManRef{team, 0});
        ASSERT_NE(keeper, nullptr);
        // The kits are numbered across both teams, and the keeper's is 2 x team + 1.
        EXPECT_EQ(keeper->kit, team == 0 ? 1 : 3);
    }
    // The footballers and the non-players, who start hidden.
    EXPECT_EQ(Man_GetLiveCount(), 32 + NONPLAYER_COUNT);
    for (int i = 0; i < NONPLAYER_COUNT; i++) {
        ASSERT_NE(NonPlayer_GetMan(i), nullptr);
        EXPECT_EQ(NonPlayer_GetMan(i)->visible, 0);
    }
    // Unloading also empties the tables, so a later lookup gives null and not the address of a
    // freed man.
    EXPECT_EQ(Handler_Unload(), 1);
    EXPECT_EQ(NonPlayer_GetMan(0), nullptr);
    EXPECT_EQ(NonPlayer_IsLoaded(), 0);
    EXPECT_EQ(Man_GetLiveCount(), 0);
    EXPECT_EQ(FootballerModels_GetBench(0, 0), nullptr);
}

TEST_F(HandlerTest, BuildAndTeardownLeaveNothingBehind)
{
    FootballerModels_Reset();
    // Success is 0 here but 1 for Handler_DeInit and Handler_Unload, so the results must not be
    // tested alike.
    EXPECT_EQ(Handler_Init(), 0);
    EXPECT_EQ(Handler_IsBuilt(), 1);
    // 32 footballers are 16 a team, 5 of them on the bench, and the non-players come on top.
    EXPECT_EQ(Man_GetLiveCount(), 32 + NONPLAYER_COUNT);
    // The match starts in its first stoppage with every switch at its default.
    EXPECT_EQ(MatchPhase_GetState(), 1);
    EXPECT_EQ(Handler_GetUpdateSwitch(HANDLER_SWITCH_PRESENTATION), 0);
    EXPECT_EQ(Handler_DeInit(), 1);
    EXPECT_EQ(Handler_IsBuilt(), 0);
    EXPECT_EQ(Man_GetLiveCount(), 0);
}

TEST_F(HandlerTest, CameraTargetsTakeTheBallAndTheYawToTheCurrentCamera)
{
    // The views are set up before the handler is built and taken down after it, as the camera
    // targets are looked up by name among them.
    INIFile_Init(nullptr);
    View_Init();
    View_BuildPresets();
    FootballerModels_Reset();
    ASSERT_EQ(Handler_Init(), 0);
    // Makes sure that nobody holds the ball, on which the second target below depends.
    Possession_Reset();
    const Vector4 spot = {12.0f, 3.0f, -7.0f, 1.0f};
    BallState *ball = MatchEntities_GetBall();
    Ball_Reset(ball, &spot);
    Handler_UpdateCameraTargets();
    // A target fills two vectors: the first is checked here as a position, the second as the
    // ball's extra values or, for the focal point, as angles.
    Vector4 data[2];
    View_GetTarget(View_FindTarget("Ball"), data);
    EXPECT_EQ(data[0].x, 12.0f);
    EXPECT_EQ(data[0].z, -7.0f);
    EXPECT_EQ(data[1].x, ball->positionExtra.x);
    // Nobody holds the ball: "Ball Pos Pla" is the ball.
    View_GetTarget(View_FindTarget("Ball Pos Pla"), data);
    EXPECT_EQ(data[0].x, 12.0f);
    // The yaw toward the point the current camera looks through, (0, 0, 1)
    // for a preset that has not moved yet; a further pi since it lies on
    // the ball's -x side.
    View_GetTarget(View_FindTarget("Ball Focal Point"), data);
    // From the ball at (12, -7) to (0, 1) the offset is -12 in x and 8 in z, which gives atan(8 /
    // -12) = -0.588; less pi/2 and less pi that is about -5.3. The angle is not wrapped into one
    // turn.
    EXPECT_NEAR(data[1].y, std::atan(8.0f / -12.0f) - 1.5707964f - 3.1415927f, 1e-5f);
    EXPECT_EQ(data[1].x, 0.0f);
    // The ball's box went into the ring.
    const Vector4 *box = View_GetBallBox((View_GetBallBoxIndex() + VIEW_BALL_BOXES - 1) % VIEW_BALL_BOXES);
    // The box reaches 0.2 to each side of the ball: 12 - 0.2 for the lower x and 3 + 0.2 for the
    // upper y.
    EXPECT_FLOAT_EQ(box[0].x, 11.8f);
    EXPECT_FLOAT_EQ(box[1].y, 3.2f);
    EXPECT_EQ(Handler_DeInit(), 1);
    View_DeInit();
}

TEST_F(HandlerTest, EnvironmentIsBuiltForTheMatchVenueClubsAndGraphicsOptions)
{
    // The record must exist and be filled before Handler_Init, which builds the environment from
    // it. The five numbers all differ, so two values swapped on the way would show.
    MatchInfo_Create();
    MatchInfo_SetVenue(3, 2, 1);
    MatchInfo_SetHomeClub(5);
    MatchInfo_SetAwayClub(9);
    FootballerModels_Reset();
    ASSERT_EQ(Handler_Init(), 0);
    ASSERT_EQ(Environment_IsBuilt(), 1);
    const EnvironmentParams *p = Environment_GetParams();
    EXPECT_EQ(p->stadium, 3);
    EXPECT_EQ(p->weather, 2);
    EXPECT_EQ(p->timeOfDay, 1);
    EXPECT_EQ(p->homeClub, 5);
    EXPECT_EQ(p->awayClub, 9);
    // Compared with the configuration and not with fixed numbers, since the options depend on the
    // settings in force. The option numbers 1 to 4 must stay matched to these four switches.
    EXPECT_EQ(p->stadiumShadowOn, ConfigPc_IsOptionEnabled(1));
    EXPECT_EQ(p->scoreboardOn, ConfigPc_IsOptionEnabled(2));
    EXPECT_EQ(p->playerShadowOn, ConfigPc_IsOptionEnabled(3));
    EXPECT_EQ(p->pitchWearOn, ConfigPc_IsOptionEnabled(4));
    // The other switches keep their defaults.
    EXPECT_EQ(p->stadiumOn + p->crowdOn + p->pitchOn + p->skyOn + p->menOn + p->effectsOn + p->lightingOn, 7);
    EXPECT_EQ(Handler_DeInit(), 1);
    EXPECT_EQ(Environment_IsBuilt(), 0);
    // Freed only after the teardown, so the record outlives the match that was built from it.
    MatchInfo_Free();
}

} // namespace
