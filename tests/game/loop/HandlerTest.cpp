/*
 * Pins down which steps the match handler runs, in what order and under which condition, then
 * checks what those steps do to a real match state. Expected tables for the module start, the
 * module reset, the tick's parts and the render are compared row by row with the lists
 * HandlerLists returns. The behaviour tests go through Handler_Tick, Handler_Update and
 * Handler_Render, with a fake front end behind the MatchHost record to answer for pads and the
 * statistics screen. Match state lives in module globals, so the fixture starts the modules afresh
 * before each test and the tests unload the models they load. Changing a step in a handler list
 * means changing the matching row here.
 */
#include "game/loop/Handler.h"

#include <gtest/gtest.h>

#include "game/common/ConfigPc.h"
#include "game/data/Competition.h"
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
#include "game/common/MatchDevTool.h"
#include "Core/file/INIFile.h"
#include "game/match/Ball.h"
#include "game/match/Possession.h"
#include "game/world/camera/View.h"
#include "game/match/Footballer.h"
#include "game/match/FootballerModels.h"
#include "game/loop/HandlerLists.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchHost.h"
#include "game/match/MatchPhase.h"
#include "game/match/MatchTick.h"
#include "game/match/StadiumCollision.h"
#include "game/world/environment/Stadium.h"
#include "game/match/TeamStats.h"
#include "Core/graphics/Viewport.h"
#include "game/actions/ActionAnim.h"
#include "game/actions/ActionAnimData.h"
#include "game/actions/ActionAttr.h"
#include "game/actions/ActionExec.h"
#include "game/actions/ActionRequest.h"
#include "game/actions/ActionTimer.h"
#include "game/actions/ActionUpdate.h"
#include "game/actions/AnimProp.h"
#include "game/actions/BallContact.h"
#include "game/actions/KickAction.h"
#include "game/actions/KickExec.h"
#include "game/actions/ManAction.h"
#include "game/actions/ManFlags.h"
#include "game/actions/ManState.h"
#include "game/actions/MoveChoice.h"
#include "game/actions/PassChoice.h"
#include "game/actions/ActionMarker.h"
#include "game/actions/Rumble.h"
#include "game/actions/PowerKick.h"
#include "game/actions/RestartKick.h"
#include "game/actions/Situation.h"
#include "game/actions/TeamAction.h"
#include "game/ai/AISchedule.h"
#include "game/ai/AISupport.h"
#include "game/ai/ContactWindows.h"
#include "game/ai/FlightTable.h"
#include "game/ai/Intercept.h"
#include "game/ai/CallForBall.h"
#include "game/ai/CpuDefend.h"
#include "game/ai/CpuPad.h"
#include "game/match/CpuSubs.h"
#include "game/ai/Difficulty.h"
#include "game/ai/InterceptPlan.h"
#include "game/ai/MarkRunners.h"
#include "game/ai/IdleMen.h"
#include "game/ai/PitchZone.h"
#include "game/ai/PlayerAI.h"
#include "game/ai/PossSituation.h"
#include "game/ai/PossStage.h"
#include "game/ai/DribbleMoves.h"
#include "game/ai/PossessorBrain.h"
#include "game/ai/Pressure.h"
#include "game/ai/RunTarget.h"
#include "game/ai/SpaceSectors.h"
#include "game/ai/BrainWatch.h"
#include "game/ai/HolderWatch.h"
#include "game/ai/KickoffPlan.h"
#include "game/ai/TacticsSwap.h"
#include "game/ai/TeamPosition.h"
#include "game/ai/TeamRoles.h"
#include "game/ai/TeamShape.h"
#include "game/ai/Threat.h"
#include "game/ai/ZoneAI.h"
#include "game/characters/AnimFlags.h"
#include "game/characters/AnimObjects.h"
#include "game/match/FootballerAnim.h"
#include "game/characters/ManAnim.h"
#include "game/control/ActiveMan.h"
#include "game/control/Aftertouch.h"
#include "game/control/Challenge.h"
#include "game/control/HumanControl.h"
#include "game/control/PadInput.h"
#include "game/control/OnBallEval.h"
#include "game/actions/Shield.h"
#include "game/control/PadSlot.h"
#include "game/control/PassTarget.h"
#include "game/control/PowerBar.h"
#include "game/control/RestartRole.h"
#include "game/control/Selection.h"
#include "game/control/SetPieceButtons.h"
#include "game/control/ShotAim.h"
#include "game/control/Support.h"
#include "game/presentation/hud/HudPanels.h"
#include "game/control/Slide.h"
#include "game/control/Tackle.h"
#include "game/control/TackleAnim.h"
#include "game/control/TackleEditor.h"
#include "game/control/TackleOutcome.h"
#include "game/devtools/GKTestBed.h"
#include "game/devtools/MatchTestBeds.h"
#include "game/keeper/GKAction.h"
#include "game/keeper/GKAttr.h"
#include "game/keeper/GKCaption.h"
#include "game/keeper/GKCover.h"
#include "game/keeper/GKDistribution.h"
#include "game/keeper/GKGoalMouth.h"
#include "game/keeper/GKIntercept.h"
#include "game/keeper/GKMode.h"
#include "game/keeper/GKPenaltyDive.h"
#include "game/keeper/GKPlan.h"
#include "game/keeper/GKPosition.h"
#include "game/keeper/GKReach.h"
#include "game/keeper/GKRecover.h"
#include "game/keeper/GKSave.h"
#include "game/keeper/GKSaveDecision.h"
#include "game/keeper/GKSaveHierarchy.h"
#include "game/keeper/GKShotWatch.h"
#include "game/keeper/GKState.h"
#include "game/match/Angle.h"
#include "game/match/Attributes.h"
#include "game/match/BallGuide.h"
#include "game/match/BallParams.h"
#include "game/match/BallPath.h"
#include "game/data/CareerPlayer.h"
#include "game/match/Condition.h"
#include "game/match/FrameTiming.h"
#include "game/match/GameRandom.h"
#include "game/match/GoalFrame.h"
#include "game/match/Heading.h"
#include "game/match/MenCollision.h"
#include "game/match/PitchGeom.h"
#include "game/match/PitchGrid.h"
#include "game/match/SetPieceState.h"
#include "game/match/Substitution.h"
#include "game/match/TeamFocus.h"
#include "game/presentation/cutscene/Cutscene.h"
#include "game/presentation/Presentation.h"
#include "game/presentation/replay/Replay.h"
#include "game/rules/ChallengeEval.h"
#include "game/rules/ChallengeReport.h"
#include "game/rules/FreeKickWall.h"
#include "game/rules/IncidentalMove.h"
#include "game/rules/Offside.h"
#include "game/rules/PenaltyKick.h"
#include "game/rules/PeriodEnd.h"
#include "game/rules/PlayerRuns.h"
#include "game/rules/RefDecision.h"
#include "game/rules/Restart.h"
#include "game/rules/SetPieceDistrib.h"
#include "game/rules/PenaltyDive.h"
#include "game/rules/SetPieceExec.h"
#include "game/rules/SetPieceMarkerPairs.h"
#include "game/rules/SetPiecePos.h"
#include "game/rules/StoppageReaction.h"
#include "game/rules/SetPieceSeq.h"
#include "game/rules/SetPieceStart.h"
#include "game/rules/SetPieceTaker.h"
#include "game/rules/SetPieceTaking.h"
#include "game/rules/SetPieceAITuning.h"
#include "game/rules/Discipline.h"
#include "game/rules/Shootout.h"
#include "game/rules/SetPieceShortPass.h"
#include "game/rules/TargetZone.h"
#include "game/rules/SetPieceKickSnapshot.h"
#include "game/rules/SetPieceRelax.h"
#include "game/rules/SetPieceShape.h"
#include "game/world/environment/BallModel.h"
#include "game/world/environment/Crowd.h"
#include "tests/Core/math/MathTestSupport.h"

namespace {

// One-letter forms of the step conditions, to keep the tables narrow. A runs at every start and
// every reset, F only at the first start, R only at a restart in place, and D only at a reset that
// does not keep the debug tools.
constexpr HandlerWhen A = HANDLER_ALWAYS;
constexpr HandlerWhen F = HANDLER_FIRST_START;
constexpr HandlerWhen R = HANDLER_RESTART;
constexpr HandlerWhen D = HANDLER_DEBUG_RESET;

// Each row as the handler must run it: the name says which module function
// the step stands for, the function is the one it really runs (the module's
// own or the list's step that calls it with its arguments).
struct Expected {
    HandlerWhen when;
    const char *name;
    // A plain function without arguments, compared by address. A module function that needs
    // arguments therefore appears under its own name but with the HandlerLists_ wrapper that calls
    // it.
    void (*run)();
};

// Compared by index, so moving a row is a failure as much as losing one. Names are not unique:
// DribbleMoves_Init stands twice and runs twice per start, ActionAttr_Build has one row for the
// first start and one for a restart, and MoveChoice_Init has a different wrapper for each.
// Handler_SetupClock comes after MatchClock_Init because it sets the length on a clock that has
// just been initialised.
const Expected kInitList[] = {
    {A, "RestartRole_Init", RestartRole_Init},
    {F, "TackleAnim_Init", HandlerLists_InitTackleAnim}, {F, "Tackle_Init", Tackle_Init},
    {F, "Challenge_Init", Challenge_Init}, {F, "Slide_Init", Slide_Init},
    {F, "Challenge_InitAnimData", Challenge_InitAnimData}, {F, "TackleOutcome_Init", TackleOutcome_Init}, {F, "PitchGeom_InitPosts", PitchGeom_InitPosts},
    {A, "ChallengeEval_Init", ChallengeEval_Init}, {A, "Situation_Init", Situation_Init},
    {A, "FrameTiming_Init", FrameTiming_Init}, {A, "MatchTick_Reset", MatchTick_Reset},
    {A, "PadSlot_Init", PadSlot_Init}, {A, "PadInput_Init", PadInput_Init},
    {A, "MatchEntities_InitMatch", MatchEntities_InitMatch}, {A, "ManAction_Init", ManAction_Init},
    {A, "ActionRequest_Init", ActionRequest_Init}, {A, "BallParams_Reset", BallParams_Reset},
    {A, "CareerPlayer_Start", CareerPlayer_Start}, {A, "Difficulty_Init", Difficulty_Init},
    {A, "Ball_Reset", HandlerLists_ResetBallOnCentreSpot}, {A, "Handler_ResetMen", Handler_ResetMen},
    {A, "TeamStats_Reset", TeamStats_Reset}, {A, "Substitution_Init", Substitution_Init},
    {A, "Condition_Reset", Condition_Reset}, {A, "Gravity_ResetB", Gravity_ResetB},
    {A, "Ball_ComputePhysicsConstants", HandlerLists_ComputeBallPhysicsConstants},
    {A, "GoalFrame_Init", GoalFrame_Init}, {A, "StadiumCollision_Init", StadiumCollision_Init},
    {A, "Heading_InitTuning", Heading_InitTuning}, {A, "AnimProp_Init", AnimProp_Init},
    {A, "Possession_Init", Possession_Init},
    {A, "MatchEntities_ResetTuningValues", MatchEntities_ResetTuningValues},
    {F, "AnimFlags_Init", AnimFlags_Init}, {F, "Intercept_Init", Intercept_Init},
    {A, "FlightTable_Build", FlightTable_Build}, {A, "ContactWindows_Init", ContactWindows_Init},
    {F, "InterceptPlan_Init", InterceptPlan_Init}, {F, "CallForBall_Init", CallForBall_Init},
    {R, "AnimFlags_Restart", AnimFlags_Restart}, {R, "Intercept_Restart", Intercept_Restart},
    {R, "InterceptPlan_Restart", InterceptPlan_Restart}, {R, "CallForBall_Restart", CallForBall_Restart},
    {A, "ActiveMan_Init", ActiveMan_Init}, {A, "KickExec_Init", KickExec_Init},
    {A, "PowerKick_Init", PowerKick_Init}, {A, "RestartKick_Init", RestartKick_Init},
    {A, "ActionMarker_Init", ActionMarker_Init}, {A, "Rumble_Init", Rumble_Init},
    {A, "SetPieceButtons_Init", SetPieceButtons_Init}, {A, "Run_ResetTurnBudget", Run_ResetTurnBudget},
    {F, "Run_ClearSprintTurnMode", Run_ClearSprintTurnMode}, {A, "Run_InitStepTables", Run_InitStepTables},
    {A, "Run_BuildTurnTables", Run_BuildTurnTables}, {A, "PassTarget_Init", PassTarget_Init},
    {A, "ShotAim_Init", ShotAim_Init}, {A, "KickExec_InitHook", KickExec_InitHook},
    {A, "Support_Init", Support_Init}, {A, "ActionAnimData_Init", ActionAnimData_Init},
    {A, "KickAction_Init", KickAction_Init}, {A, "KickAction_InitHook", KickAction_InitHook},
    {A, "BallContact_Init", HandlerLists_InitBallContact}, {A, "TeamAction_Init", TeamAction_Init},
    {A, "KickAction_ResetTouchRecords", KickAction_ResetTouchRecords}, {A, "PassChoice_Init", PassChoice_Init},
    {A, "TeamAction_InitHook", TeamAction_InitHook}, {A, "ActionUpdate_Init", ActionUpdate_Init},
    {A, "ActionTimer_Init", ActionTimer_Init}, {F, "ActionTimer_InitPassFlags", ActionTimer_InitPassFlags},
    {F, "AISchedule_Init", AISchedule_Init}, {F, "AISchedule_InitThinkOrder", AISchedule_InitThinkOrder},
    {F, "AISupport_Init", AISupport_Init}, {R, "ActionTimer_Restart", ActionTimer_Restart},
    {R, "AISchedule_Restart", AISchedule_Restart}, {R, "AISupport_Restart", AISupport_Restart},
    {R, "AISchedule_RestartThinkOrder", AISchedule_RestartThinkOrder}, {A, "Attributes_Init", Attributes_Init},
    {A, "ManState_Init", ManState_Init}, {F, "ActionAttr_Build", ActionAttr_Build},
    {R, "TackleAnim_RestartHook", TackleAnim_RestartHook}, {R, "Challenge_RestartHook", Challenge_RestartHook},
    {R, "ActionAttr_Build", ActionAttr_Build}, {A, "PlayerAI_InitAll", PlayerAI_InitAll},
    {A, "PlayerAI_ClearBallRace", PlayerAI_ClearBallRace},
    {A, "PlayerAI_ClearAfterTouchLatch", PlayerAI_ClearAfterTouchLatch},
    {A, "PlayerAI_ClearPlanStamps", PlayerAI_ClearPlanStamps},
    {A, "PlayerAI_ClearPassReceivers", PlayerAI_ClearPassReceivers}, {A, "OnBallEval_Init", OnBallEval_Init},
    {A, "PowerBar_Init", PowerBar_Init}, {A, "Man_SetAnimStep", HandlerLists_SetManAnimStepFromFrameTiming},
    {A, "BallPath_Init", BallPath_Init}, {A, "BallGuide_Init", BallGuide_Init},
    {A, "Threat_Init", Threat_Init}, {A, "TeamShape_Init", TeamShape_Init},
    {A, "SetPieceExec_Init", SetPieceExec_Init}, {A, "PenaltyDive_Init", PenaltyDive_Init},
    {A, "SetPieceDistrib_Init", SetPieceDistrib_Init},
    {A, "SetPieceTaker_InitCross", SetPieceTaker_InitCross},
    {A, "SetPieceTaker_InitShot", SetPieceTaker_InitShot}, {A, "SetPieceAITuning_Init", SetPieceAITuning_Init},
    {A, "SetPieceTaker_Reset", SetPieceTaker_Reset}, {A, "SetPieceShortPass_Init", SetPieceShortPass_Init},
    {A, "SetPieceTaker_InitFlags", SetPieceTaker_InitFlags}, {A, "IncidentalMove_Init", IncidentalMove_Init},
    {A, "SetPieceShape_Init", SetPieceShape_Init}, {A, "StoppageReaction_Init", StoppageReaction_Init},
    {A, "SetPieceRelax_Init", SetPieceRelax_Init}, {A, "TeamShape_InitRecords", TeamShape_InitRecords},
    {A, "TeamRoles_Init", TeamRoles_Init},
    {A, "TeamPosition_Init", TeamPosition_Init}, {A, "RunTarget_Init", RunTarget_Init},
    {A, "IdleMen_Init", IdleMen_Init}, {F, "MoveChoice_Init", HandlerLists_InitMoveChoiceAtFirstStart},
    {R, "MoveChoice_Init", HandlerLists_InitMoveChoiceAtRestart},
    {A, "CallForBall_InitCallers", CallForBall_InitCallers}, {A, "ZoneAI_Init", ZoneAI_Init},
    {A, "PitchZone_Init", PitchZone_Init}, {A, "Restart_Init", Restart_Init},
    {A, "Discipline_InitMatch", Discipline_InitMatch},
    {A, "RefDecision_Init", RefDecision_Init}, {A, "PitchGrid_Init", PitchGrid_Init},
    {A, "Offside_Init", Offside_Init}, {A, "MenCollision_Init", MenCollision_Init},
    {A, "MatchClock_Init", MatchClock_Init}, {A, "Angle_Init", Angle_Init},
    {A, "GameRandom_ResetSequence", GameRandom_ResetSequence}, {A, "GameRandom_SeedMatchDraws", GameRandom_SeedMatchDraws},
    {A, "Handler_SetupClock", Handler_SetupClock},
    {A, "SpaceSectors_Init", SpaceSectors_Init}, {A, "HolderWatch_Init", HolderWatch_Init}, {A, "Pressure_Init", Pressure_Init},
    {A, "PossSituation_Init", PossSituation_Init}, {A, "PossStage_Init", HandlerLists_InitPossessorStages},
    {A, "PossSituation_InitDirectionTable", PossSituation_InitDirectionTable},
    {A, "DribbleMoves_Init", DribbleMoves_Init}, {A, "PossessorBrain_Init", PossessorBrain_Init},
    {A, "KickoffPlan_Reset", KickoffPlan_Reset},
    {A, "BrainWatch_Init", BrainWatch_Init},
    {A, "DribbleMoves_Init", DribbleMoves_Init}, {A, "TacticsSwap_Init", TacticsSwap_Init},
    {A, "CallForBall_InitHook", CallForBall_InitHook}, {A, "CpuDefend_Init", CpuDefend_Init},
    {A, "GKIntercept_Init", GKIntercept_Init}, {A, "GKMode_Init", GKMode_Init},
    {A, "GKPosition_Init", GKPosition_Init}, {A, "GKGoalMouth_Init", GKGoalMouth_Init},
    {A, "GKDistribution_Init", GKDistribution_Init}, {A, "SetPieceSeq_Init", SetPieceSeq_Init},
    {A, "FreeKickWall_Stop", FreeKickWall_Stop}, {A, "SetPiecePos_Init", SetPiecePos_Init},
    {A, "PlayerRuns_Init", PlayerRuns_Init}, {A, "MarkRunners_Init", MarkRunners_Init},
    {A, "SetPieceStart_Init", SetPieceStart_Init}, {A, "SetPieceTaking_Init", SetPieceTaking_Init},
    {A, "GKRecover_Init", GKRecover_Init}, {A, "ActionAnimData_InitHook", ActionAnimData_InitHook},
    {A, "GKAttr_Init", GKAttr_Init}, {A, "GKState_Init", GKState_Init}, {A, "GKReach_Init", GKReach_Init},
    {A, "GKShotWatch_Init", GKShotWatch_Init}, {A, "GKPlan_Init", GKPlan_Init},
    {A, "GKPenaltyDive_Init", GKPenaltyDive_Init},
    {A, "GKSaveDecision_Init", GKSaveDecision_Init}, {A, "GKAction_Init", GKAction_Init},
    {A, "GKSaveHierarchy_Init", GKSaveHierarchy_Init}, {A, "GKCaption_Init", GKCaption_Init},
    {A, "CpuSubs_Init", CpuSubs_Init},
    {A, "SetPieceKickSnapshot_Init", SetPieceKickSnapshot_Init}, {A, "GKSave_Init", GKSave_Init},
    {A, "SetPieceMarkerPairs_Init", SetPieceMarkerPairs_Init}, {A, "CpuPad_Init", CpuPad_Init},
    {A, "TeamFocus_Start", TeamFocus_Start},
    {A, "Handler_SetupPracticeMen", HandlerLists_SetupPracticeMenAtStart},
    {A, "ManFlags_StartHook", ManFlags_StartHook}, {A, "KickExec_StartHook", KickExec_StartHook},
    {A, "PowerBar_StartHook", PowerBar_StartHook}, {A, "Run_ResetLooseTouchTimers", Run_ResetLooseTouchTimers},
    {A, "Aftertouch_Init", Aftertouch_Init}, {A, "Support_InitHook", Support_InitHook},
    {A, "GKCover_Init", GKCover_Init},
};

// Only A and D rows occur here, and the 18 D rows are the ones a reset can leave out.
// TeamShape_Reset stands twice on purpose of order: PossStage_Reset runs once before the second
// shape reset and once after it, through two different wrappers, so the two PossStage rows cannot
// be merged.
const Expected kResetList[] = {
    {A, "CareerPlayer_Reset", CareerPlayer_Reset}, {A, "RestartRole_Reset", RestartRole_Reset},
    {A, "BallPath_Disable", BallPath_Disable}, {A, "BallGuide_Cancel", BallGuide_Cancel},
    {A, "TeamShape_Reset", TeamShape_Reset}, {A, "CpuPad_Reset", CpuPad_Reset},
    {A, "ActionRequest_Reset", ActionRequest_Reset},
    {A, "ActionRequest_BufferReset", ActionRequest_BufferReset}, {A, "MoveChoice_Reset", MoveChoice_Reset},
    {A, "CallForBall_Reset", CallForBall_Reset}, {A, "ZoneAI_Reset", ZoneAI_Reset},
    {A, "TeamRoles_Reset", TeamRoles_Reset},
    {A, "PitchZone_Reset", PitchZone_Reset}, {A, "Threat_Reset", Threat_Reset},
    {A, "PossSituation_Reset", PossSituation_Reset},
    {A, "PossStage_Reset", HandlerLists_ResetPossessorStagesBeforeShape},
    {A, "TeamShape_Reset", TeamShape_Reset},
    {A, "PossStage_Reset", HandlerLists_ResetPossessorStagesAfterShape},
    {A, "PossessorBrain_ResetAll", PossessorBrain_ResetAll}, {A, "TeamStats_Reset", TeamStats_Reset},
    {A, "MatchClock_Reset", MatchClock_Reset}, {A, "GKPosition_Reset", GKPosition_Reset},
    {A, "GKGoalMouth_Reset", GKGoalMouth_Reset}, {A, "GKMode_Reset", GKMode_Reset},
    {A, "GKGoalMouth_ClearRushes", GKGoalMouth_ClearRushes}, {A, "PlayerRuns_Reset", PlayerRuns_Reset},
    {A, "SetPiecePos_DeInit", SetPiecePos_DeInit}, {A, "FreeKickWall_Stop", FreeKickWall_Stop},
    {A, "SetPiecePos_ClearSequenceStartFlag", SetPiecePos_ClearSequenceStartFlag},
    {A, "PlayerRuns_DeInit", PlayerRuns_DeInit}, {A, "MarkRunners_ResetAll", MarkRunners_ResetAll},
    {A, "GKPlan_Reset", GKPlan_Reset}, {A, "GKSaveDecision_Reset", GKSaveDecision_Reset},
    {A, "GKShotWatch_Reset", GKShotWatch_Reset}, {A, "GKRecover_Reset", GKRecover_Reset},
    {A, "GKShotWatch_ResetAll", GKShotWatch_ResetAll}, {A, "GKSaveHierarchy_DeInit", GKSaveHierarchy_DeInit},
    {A, "GKReach_Reset", GKReach_Reset},
    {A, "Difficulty_Reset", Difficulty_Reset}, {A, "SetPieceRelax_Reset", SetPieceRelax_Reset},
    {A, "ActionAnimData_Reset", ActionAnimData_Reset}, {A, "GKState_Reset", GKState_Reset},
    {A, "GKRecover_ClearRequests", GKRecover_ClearRequests}, {A, "GKIntercept_Reset", GKIntercept_Reset},
    {A, "GKCaption_Reset", GKCaption_Reset},
    {A, "SetPieceKickSnapshot_Reset", SetPieceKickSnapshot_Reset}, {A, "TeamFocus_Stop", TeamFocus_Stop},
    {A, "SetPieceDistrib_Reset", SetPieceDistrib_Reset}, {A, "SetPieceExec_Shutdown", SetPieceExec_Shutdown},
    {A, "PenaltyDive_DeInit", PenaltyDive_DeInit},
    {A, "SetPieceAITuning_Shutdown", SetPieceAITuning_Shutdown},
    {A, "SetPieceTaker_ResetCross", SetPieceTaker_ResetCross},
    {A, "SetPieceTaker_ResetShot", SetPieceTaker_ResetShot},
    {A, "SetPieceTaker_ClearFlags", SetPieceTaker_ClearFlags}, {A, "SetPieceShortPass_Shutdown", SetPieceShortPass_Shutdown},
    {A, "IncidentalMove_DeInit", IncidentalMove_DeInit}, {A, "SetPieceShape_DeInit", SetPieceShape_DeInit},
    {A, "StoppageReaction_DeInit", StoppageReaction_DeInit},
    {A, "SetPieceMarkerPairs_Reset", SetPieceMarkerPairs_Reset}, {A, "GKSave_Reset", GKSave_Reset},
    {A, "ActionUpdate_Reset", ActionUpdate_Reset}, {A, "Shield_Reset", Shield_Reset},
    {A, "PassChoice_Reset", PassChoice_Reset},
    {D, "TackleEditor_Reset", TackleEditor_Reset}, {D, "TackleAnim_Reset", TackleAnim_Reset},
    {A, "ChallengeEval_ResetAll", ChallengeEval_ResetAll}, {A, "ChallengeEval_DeInit", ChallengeEval_DeInit}, {A, "SetPieceButtons_Reset", SetPieceButtons_Reset},
    {A, "Rumble_DeInit", Rumble_DeInit}, {A, "Situation_ResetHook", Situation_ResetHook},
    {D, "AnimFlags_Reset", AnimFlags_Reset}, {D, "ActionTimer_Reset", ActionTimer_Reset},
    {D, "Tackle_Reset", Tackle_Reset},
    {D, "TackleOutcome_Reset", TackleOutcome_Reset}, {D, "Challenge_Reset", Challenge_Reset},
    {D, "Challenge_ResetSlide", Challenge_ResetSlide}, {D, "Challenge_ResetAnimData", Challenge_ResetAnimData},
    {D, "CallForBall_ResetCallers", CallForBall_ResetCallers}, {D, "Intercept_Reset", Intercept_Reset},
    {D, "ContactWindows_Reset", ContactWindows_Reset}, {D, "InterceptPlan_Reset", InterceptPlan_Reset},
    {D, "Run_Reset", Run_Reset}, {D, "ActionTimer_ResetPassFlags", ActionTimer_ResetPassFlags},
    {D, "AISchedule_Reset", AISchedule_Reset}, {D, "AISchedule_ResetThinkOrder", AISchedule_ResetThinkOrder},
    {D, "AISupport_Reset", AISupport_Reset}, {A, "ActionAttr_Reset", ActionAttr_Reset},
    {A, "ManFlags_ResetHook", ManFlags_ResetHook}, {A, "KickExec_Reset", KickExec_Reset},
    {A, "StadiumCollision_Reset", StadiumCollision_Reset},
};

// The tick's parts and the render, list by list: name, function, condition
// (null: always).

const std::vector<HandlerFrameStep> kTickList = {
    {"Run_SetHoldCounter", HandlerLists_RefreshHoldCounters, Run_IsHoldSwitchOn},
    {"Run_UpdateLooseTouchTimers", Run_UpdateLooseTouchTimers, nullptr},
    {"Handler_TickPrepare", Handler_TickPrepare, nullptr}, {"Handler_TickLogic", Handler_TickLogic, nullptr},
    {"Handler_TickPhysics", Handler_TickPhysics, HandlerLists_PhysicsOn},
    {"Handler_TickRules", Handler_TickRules, nullptr},
};

// Rows with a condition react to something that has just happened: control gained, the ball
// touched, a phase entered or the frame time changed. Handler_RefreshFrameConstants stands ahead
// of FrameTiming_CheckChange, so its condition is asked before the check runs. Restart_OnPhase is
// here for the entry into play; its call for the entry into a restart is in the restart entry
// list.
const std::vector<HandlerFrameStep> kPrepareList = {
    {"Restart_FrameStart", Restart_FrameStart, nullptr},
    {"MatchEntities_FrameStart", MatchEntities_FrameStart, nullptr},
    {"KickAction_FrameStart", KickAction_FrameStart, nullptr},
    {"FootballerAnim_ResetFrame", HandlerLists_ResetEachMansFrame, nullptr},
    {"ManState_ResetThoughtFlags", ManState_ResetThoughtFlags, nullptr},
    {"AISchedule_FrameStart", AISchedule_FrameStart, nullptr},
    {"PlayerAI_StartFrame", PlayerAI_StartFrame, nullptr},
    {"FootballerAnim_ClearPlayState", HandlerLists_ClearEachMansPlayState, MatchEntities_WasControlGained},
    {"MatchEntities_ClearChaserFlag", HandlerLists_ClearChaserOfTeamInPossession, MatchEntities_WasControlGained},
    {"PossessorBrain_ControlGained", PossessorBrain_ControlGained, MatchEntities_WasControlGained},
    {"GKPlan_ControlGained", GKPlan_ControlGained, MatchEntities_WasControlGained},
    {"PlayerAI_ControlGained", PlayerAI_ControlGained, MatchEntities_WasControlGained},
    {"FootballerAnim_ClearRequests", HandlerLists_ClearEachMansRequests, MatchEntities_WasBallTouched},
    {"Handler_TickRestartEntry", Handler_TickRestartEntry, MatchPhase_JustEnteredRestart},
    {"Restart_OnPhase", Restart_OnPhase, MatchPhase_JustEnteredPlay},
    {"Handler_SetTickSwitches", Handler_SetTickSwitches, nullptr},
    {"MenCollision_SetOption", HandlerLists_SetMenCollisionForPlay, nullptr},
    {"Handler_RefreshFrameConstants", Handler_RefreshFrameConstants, FrameTiming_HasChanged},
    {"FrameTiming_CheckChange", FrameTiming_CheckChange, nullptr},
    {"HumanControl_CountDown", HumanControl_CountDown, nullptr},
    {"Handler_SetupPracticeMen", HandlerLists_SetupPracticeMenFromTick, nullptr},
};

// Clean-up for the one tick that enters a restart. The entered restart is read first, and the last
// row depends on it: the restart animation is played only when that restart places the men.
// Several rows reuse functions of the start and reset lists, such as KickoffPlan_Reset,
// HolderWatch_Init and PossessorBrain_ResetAll, so a change to one of those also acts in the
// middle of a match.
const std::vector<HandlerFrameStep> kRestartEntryList = {
    {"SetPieceState_GetRestartType", HandlerLists_ReadEnteredRestart, nullptr},
    {"FootballerAnim_ClearActionState", HandlerLists_ClearEachMansActionState, nullptr},
    {"Ball_ClearTouchMode", HandlerLists_ClearBallTouchMode, nullptr},
    {"ActionTimer_FrameStart", ActionTimer_FrameStart, nullptr},
    {"CallForBall_RestartReset", CallForBall_RestartReset, nullptr},
    {"TeamRoles_Tick", TeamRoles_Tick, nullptr},
    {"TeamShape_RestartReset", TeamShape_RestartReset, nullptr},
    {"KickoffPlan_Reset", KickoffPlan_Reset, nullptr},
    {"BrainWatch_Init", BrainWatch_Init, nullptr},
    {"GKAttr_OnRestart", GKAttr_OnRestart, nullptr},
    {"GKMode_OnRestart", GKMode_OnRestart, nullptr},
    {"GKRecover_RestartReset", GKRecover_RestartReset, nullptr},
    {"GKPosition_OnRestart", GKPosition_OnRestart, nullptr},
    {"GKIntercept_OnRestart", GKIntercept_OnRestart, nullptr},
    {"GKCaption_OnRestart", GKCaption_OnRestart, nullptr},
    {"InterceptPlan_RestartReset", InterceptPlan_RestartReset, nullptr},
    {"IdleMen_ResetTargets", IdleMen_ResetTargets, nullptr},
    {"TeamPosition_ResetForRestart", TeamPosition_ResetForRestart, nullptr},
    {"PossessorBrain_ResetAll", PossessorBrain_ResetAll, nullptr},
    {"HolderWatch_Init", HolderWatch_Init, nullptr},
    {"GKPlan_RestartReset", GKPlan_RestartReset, nullptr},
    {"GKShotWatch_ResetAll", GKShotWatch_ResetAll, nullptr},
    {"KickAction_RestartReset", KickAction_RestartReset, nullptr},
    {"ManState_RestartReset", ManState_RestartReset, nullptr},
    {"PlayerAI_RestartReset", PlayerAI_RestartReset, nullptr},
    {"AISchedule_RestartReset", AISchedule_RestartReset, nullptr},
    {"Offside_ResetAtRestart", Offside_ResetAtRestart, nullptr},
    {"GKCover_Init", GKCover_Init, nullptr}, {"Restart_OnPhase", Restart_OnPhase, nullptr},
    {"ManAnim_PlayDefault", HandlerLists_EachManPlaysRestartAnim, HandlerLists_EnteredRestartPlacesMen},
};

// Values that depend on the length of a frame. The first five rows also stand in the init list, so
// they are worked out at a module start and again when the frame time changes; the other four
// belong to this list alone.
const std::vector<HandlerFrameStep> kFrameConstantsList = {
    {"Man_SetAnimStep", HandlerLists_SetManAnimStepFromFrameTiming, nullptr},
    {"Ball_ComputePhysicsConstants", HandlerLists_ComputeBallPhysicsConstants, nullptr},
    {"Heading_InitTuning", Heading_InitTuning, nullptr},
    {"Gravity_ResetB", Gravity_ResetB, nullptr},
    {"BallParams_Reset", BallParams_Reset, nullptr},
    {"GKPlan_InitFrameConstants", GKPlan_InitFrameConstants, nullptr},
    {"OnBallEval_ResetFrame", OnBallEval_ResetFrame, nullptr},
    {"PlayerAI_InitFrameConstants", PlayerAI_InitFrameConstants, nullptr},
    {"MenCollision_Prepare", MenCollision_Prepare, nullptr},
};

// No row here is unconditional: the tick always calls the logic part, and each step decides for
// itself whether it runs. The order carries data forward: requests come first, then the holder's
// pass targets and candidates, then the AI, the action updates and, at the end, the execution of
// each man's action.
const std::vector<HandlerFrameStep> kLogicList = {
    {"ActionRequest_Update", ActionRequest_Update, HandlerLists_LogicOn},
    {"Aftertouch_Update", Aftertouch_Update, HandlerLists_LogicOn},
    {"ActionRequest_UpdateBuffered", ActionRequest_UpdateBuffered, HandlerLists_LogicOnWithBufferedRequests},
    {"PassTarget_UpdateForHolder", HandlerLists_UpdatePassTargetsForHolder, HandlerLists_LogicOnWithBallHeld},
    {"PassChoice_UpdateCandidates", HandlerLists_UpdatePassCandidatesForHolder, HandlerLists_LogicOnWithBallHeld},
    {"Handler_UpdateAI", Handler_UpdateAI, HandlerLists_PlayGoesOn},
    {"ActionUpdate_UpdateTeamActions", ActionUpdate_UpdateTeamActions, HandlerLists_ActionsOn},
    {"ActionUpdate_UpdateAll", ActionUpdate_UpdateAll, HandlerLists_ActionsOn},
    {"ActionUpdate_UpdateTeams", ActionUpdate_UpdateTeams, HandlerLists_ActionsOn},
    {"AISchedule_Update", AISchedule_Update, HandlerLists_ActionsOn},
    {"Presentation_InterruptMenAnimations", Presentation_InterruptMenAnimations, HandlerLists_PresentationStepOn},
    {"SetPieceStart_Update", SetPieceStart_Update, HandlerLists_SetPieceTakerOn},
    {"ActionExec_Update", HandlerLists_ExecuteEachMansAction, HandlerLists_PlayGoesOn},
};

// Forty steps, of which only TacticsSwap_Update and GKSave_Update have a condition of their own.
// The rest run whenever the list does, so a module that should pause has to check that inside its
// own update.
const std::vector<HandlerFrameStep> kAIList = {
    {"GKShotWatch_Update", GKShotWatch_Update, nullptr}, {"GKAttr_Update", GKAttr_Update, nullptr},
    {"GKPlan_Update", GKPlan_Update, nullptr}, {"GKRecover_Update", GKRecover_Update, nullptr},
    {"GKShotWatch_Expire", GKShotWatch_Expire, nullptr}, {"Threat_Update", Threat_Update, nullptr},
    {"SetPieceSeq_Update", SetPieceSeq_Update, nullptr}, {"TeamShape_Update", TeamShape_Update, nullptr},
    {"TeamPosition_Update", TeamPosition_Update, nullptr}, {"RunTarget_Update", RunTarget_Update, nullptr},
    {"IdleMen_Update", IdleMen_Update, nullptr}, {"PlayerRuns_Update", PlayerRuns_Update, nullptr},
    {"MarkRunners_Update", MarkRunners_Update, nullptr}, {"ZoneAI_Update", ZoneAI_Update, nullptr},
    {"HolderWatch_Update", HolderWatch_Update, nullptr}, {"KickoffPlan_Update", KickoffPlan_Update, nullptr},
    {"SpaceSectors_Update", SpaceSectors_Update, nullptr},
    {"BrainWatch_Update", BrainWatch_Update, nullptr},
    {"PossessorBrain_Update", PossessorBrain_Update, nullptr},
    {"CpuDefend_UpdateAll", CpuDefend_UpdateAll, nullptr}, {"CpuPad_UpdateAll", CpuPad_UpdateAll, nullptr},
    {"GKState_Update", GKState_Update, nullptr}, {"GKIntercept_Update", GKIntercept_Update, nullptr},
    {"GKMode_Update", GKMode_Update, nullptr}, {"GKPenaltyDive_UpdateAll", GKPenaltyDive_UpdateAll, nullptr},
    {"GKPosition_Update", GKPosition_Update, nullptr},
    {"TacticsSwap_Update", TacticsSwap_Update, TacticsSwap_IsOn},
    {"SetPieceTaker_Update", SetPieceTaker_Update, nullptr},
    {"SetPieceExec_Update", HandlerLists_UpdateSetPieceExec, nullptr},
    {"PenaltyDive_Update", PenaltyDive_Update, nullptr},
    {"SetPieceTaker_UpdateCross", SetPieceTaker_UpdateCross, nullptr},
    {"SetPieceTaker_UpdateShot", SetPieceTaker_UpdateShot, nullptr},
    {"SetPieceShortPass_Update", SetPieceShortPass_Update, nullptr}, {"IncidentalMove_Update", IncidentalMove_Update, nullptr},
    {"SetPieceShape_Update", SetPieceShape_Update, nullptr}, {"TargetZone_Hook", TargetZone_Hook, nullptr},
    {"SetPieceDistrib_Update", SetPieceDistrib_Update, nullptr},
    {"SetPieceKickSnapshot_Update", SetPieceKickSnapshot_Update, nullptr},
    {"SetPieceRelax_Update", SetPieceRelax_Update, nullptr},
    {"GKSave_Update", GKSave_Update, HandlerLists_KeeperFreeOfTestBed},
};

// Men move before the ball, and the distances between them are taken last, so they belong to the
// places both have at the end of the step. The tick list runs this part only while
// HandlerLists_PhysicsOn agrees.
const std::vector<HandlerFrameStep> kPhysicsList = {
    {"Handler_TickMen", Handler_TickMen, nullptr}, {"Handler_TickBall", Handler_TickBall, nullptr},
    {"Possession_UpdateBallDistances", Possession_UpdateBallDistances, nullptr},
};

// The steps over the men are separate passes: one step finishes for the men before the next one
// begins. The character step stands between FootballerAnim_BeginStep and FootballerAnim_EndStep,
// and the wrapper of the latter takes the root motion that the step has produced, so these three
// have to stay in this order.
const std::vector<HandlerFrameStep> kMenList = {
    {"Footballer_FrameStep", HandlerLists_StepEachFootballer, nullptr},
    {"FootballerAnim_BeginStep", HandlerLists_PlaceEachMan, nullptr},
    {"ActionTimer_UpdateMan", HandlerLists_StepEachMansCharacter, nullptr},
    {"FootballerAnim_EndStep", HandlerLists_TakeEachMansRootMotion, nullptr},
    {"Man_UpdateAllDetail", Man_UpdateAllDetail, nullptr}, {"PitchGrid_Update", PitchGrid_Update, nullptr},
    {"MenCollision_PushApart", MenCollision_PushApart, nullptr},
    {"MenCollision_KeepInBounds", MenCollision_KeepInBounds, nullptr},
    {"KickExec_UpdateMarker", HandlerLists_UpdateEachMansKickMarker, nullptr},
    {"KickAction_UpdateManLookFlag", HandlerLists_UpdateEachMansLookFlag, nullptr},
};

// The goal frame is reset before the ball is tested against it, and the two rows that depend on
// GoalFrame_WasHitThisFrame come after the test, so they react to a hit of this tick and not of
// the last one. The path is predicted at the end, from the motion the collisions have left.
const std::vector<HandlerFrameStep> kBallList = {
    {"GKShotWatch_BallStep", GKShotWatch_BallStep, nullptr},
    {"Ball_ClearMotionChanged", HandlerLists_ClearBallMotionChanged, nullptr},
    {"GoalFrame_FrameReset", HandlerLists_ResetGoalFrame, nullptr},
    {"BallContact_Update", HandlerLists_UpdateBallContact, HandlerLists_BallUpdateAllowed},
    {"MenCollision_TestBall", HandlerLists_TestBallAgainstMen, nullptr},
    {"GoalFrame_Test", HandlerLists_TestBallAgainstGoalFrame, nullptr},
    {"StadiumCollision_Test", HandlerLists_TestBallAgainstStadium, nullptr},
    {"Possession_OnWoodwork", Possession_OnWoodwork, GoalFrame_WasHitThisFrame},
    {"GKPlan_ResetTeam", HandlerLists_ResetBothKeeperPlans, GoalFrame_WasHitThisFrame},
    {"BallPath_Predict", HandlerLists_PredictBallPath, nullptr},
};

// Without conditions, so the rules run in every tick that is not held, even with the physics off.
// MatchTick_Advance stands in the middle: the clock and the team statistics still see the old tick
// number, while the steps from MatchEntities_PublishTouchEvents on see the new one.
const std::vector<HandlerFrameStep> kRulesList = {
    {"Restart_Update", Restart_Update, nullptr}, {"Offside_Update", Offside_Update, nullptr},
    {"BallContact_OnRebound", HandlerLists_ReboundBallContact, nullptr},
    {"RefDecision_Update", RefDecision_Update, nullptr}, {"PenaltyKick_Update", PenaltyKick_Update, nullptr},
    {"Restart_CountGoal", Restart_CountGoal, nullptr}, {"Possession_Update", Possession_Update, nullptr},
    {"Selection_UpdateArrows", Selection_UpdateArrows, nullptr},
    {"Intercept_Update", Intercept_Update, nullptr}, {"ActiveMan_Update", ActiveMan_Update, nullptr},
    {"TeamFocus_Update", TeamFocus_Update, nullptr}, {"MatchClock_Tick", MatchClock_Tick, nullptr},
    {"TeamStats_Update", TeamStats_Update, nullptr}, {"MatchTick_Advance", MatchTick_Advance, nullptr},
    {"MatchEntities_PublishTouchEvents", MatchEntities_PublishTouchEvents, nullptr},
    {"PowerBar_Update", PowerBar_Update, nullptr}, {"CallForBall_Validate", CallForBall_Validate, nullptr},
    {"CareerPlayer_Update", CareerPlayer_Update, nullptr},
    {"Support_UpdateGrid", Support_UpdateGrid, nullptr},
    {"SetPieceButtons_Tick", SetPieceButtons_Tick, nullptr},
};

// Cutscene_Render has two rows with different functions, one before the ball and the men and one
// after the men; only the function tells them apart. The transparent parts of the environment come
// after the opaque ones, the men and the ball, because blended surfaces need what lies behind them
// to be drawn already. Labels, debug drawings and the replay overlay follow on top.
const std::vector<HandlerFrameStep> kRenderList = {
    {"Viewport_Select", HandlerLists_SelectDefaultViewport, Viewport_IsInitialised},
    {"Handler_UpdateCutsceneCamera", Handler_UpdateCutsceneCamera, nullptr},
    {"NonPlayer_HideAll", NonPlayer_HideAll, HandlerLists_NoCutsceneView},
    {"Environment_SetStoppageView", HandlerLists_GiveStoppageViewToEnvironment, nullptr},
    {"View_Select", HandlerLists_SelectView, nullptr},
    {"Environment_RenderOpaque", HandlerLists_RenderEnvironmentOpaque, nullptr},
    {"Cutscene_Render", HandlerLists_DrawCutsceneStagedMen, Cutscene_IsPlaying},
    {"BallModel_Update", BallModel_Update, HandlerLists_NoCutscene},
    {"BallModel_RenderShadows", BallModel_RenderShadows, HandlerLists_NoCutscene},
    {"ShowActiveMen", HandlerLists_ShowActiveMensModels, HandlerLists_MenModelsFollowTheStore},
    {"Environment_RenderMen", HandlerLists_RenderEnvironmentMen, nullptr},
    {"Cutscene_Render", HandlerLists_DrawCutsceneSecondPass, Cutscene_IsPlaying},
    {"BallModel_Render", BallModel_Render, HandlerLists_BallShown},
    {"Environment_RenderTransparent", HandlerLists_RenderEnvironmentTransparent, nullptr},
    {"Selection_RenderMarkers", Selection_RenderMarkers, nullptr},
    {"Hud_DrawPlayerLabels", Hud_DrawPlayerLabels, nullptr},
    {"ActionMarker_RenderHook", ActionMarker_RenderHook, nullptr},
    {"Support_DrawDebug", Support_DrawDebug, nullptr},
    {"Support_DrawBallIntoSpace", Support_DrawBallIntoSpace, nullptr},
    {"Support_DrawFormationRadar", Support_DrawFormationRadar, nullptr},
    {"Support_DrawAttackDefendLines", Support_DrawAttackDefendLines, nullptr},
    {"GKCover_DrawDebug", GKCover_DrawDebug, HandlerLists_GoalieMovementShown},
    {"PeriodEnd_DrawDebug", PeriodEnd_DrawDebug, RefDecision_IsDisplayOn},
    {"Replay_DrawOverlay", Replay_DrawOverlay, Replay_IsActive},
    {"SetPieceState_IsInProgress", HandlerLists_QuerySetPieceState, Replay_IsActive},
    {"AnimObjects_RenderAll", AnimObjects_RenderAll, nullptr},
    {"UserReplay_DrawDebugText", UserReplay_DrawDebugText, nullptr},
    {"Cutscene_DrawName", Cutscene_DrawName, Cutscene_IsPlaying},
    {"MatchTestBeds_Render", MatchTestBeds_Render, nullptr},
};


// A row's name, function and condition against the expected one.
void ExpectSameStep(const HandlerFrameStep &got, const HandlerFrameStep &want, int list, int i)
{
    // Compares the text and not the pointer, since the two tables may hold separate copies of the
    // same literal.
    EXPECT_STREQ(got.name, want.name) << "list " << list << " step " << i;
    EXPECT_EQ(got.run, want.run) << "list " << list << " step " << i << " (" << want.name
                                 << ") runs another function";
    // Conditions are compared by address as well. A null one matches only null, so a row that
    // became conditional fails here even if its condition would always be true.
    EXPECT_EQ(got.when, want.when) << "list " << list << " step " << i << " (" << want.name
                                   << ") has another condition";
}

// The front end as a test plays it: the match asks it through the host
// record; the test reads what the match told it.
struct FakeFrontEnd {
    int matchRunning;
    // One value answers both port questions, the single port's and that of the used ports
    // together, so setting it to 0 makes the pads look unplugged for a whole update.
    int portsConnected;
    int statsScreenCurrent;
    int statsScreenPushes;
    int pendingCleared;
};
FakeFrontEnd g_front;

// Filled by position in the order of MatchHost's members. The lambdas read g_front at each call,
// so a test can change an answer between two updates without setting the host again.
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

// Gives each test freshly started modules on a fake front end. The men's models are not loaded
// here; a test that needs them calls Handler_LoadMen or Handler_Init and unloads them itself.
class HandlerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FloorHooks_Install();
        MathTest_Start();
        // Tuning values and the developer tool are global, and some steps depend on them, so both
        // go back to their defaults before the modules start.
        Tweak_ResetValues();
        MatchDevTool_SetTool(0);
        // The setting a match has with no competition record; an earlier test
        // in this program may have reset the record to its own default.
        Competition_SetMatchLength(4);
        // The ports start out connected; with a 0 there, each Handler_Update would hold the tick.
        g_front = FakeFrontEnd{0, 1, 0, 0, 0};
        MatchHost_Set(&kFakeHost);
        // Has to come after the setting above: Handler_SetupClock is one of the init steps, and it
        // turns setting 4 into a clock of 5 minutes.
        Handler_StartModules();
    }
    void TearDown() override
    {
        MatchHost_Set(nullptr);
        MatchDevTool_SetTool(0);
        // The hold switch and the developer tool are turned on by single tests and are put back
        // here, so that a test that stops early cannot leave them on for the next one.
        Run_SetHoldSwitch(0);
        TestEngine_Stop();
    }

    // A ball off the centre spot and a match record that the init and reset
    // lists put back: goals, clock, tick counter, restart request.
    static void DirtyTheMatch()
    {
        // Clearly off the centre spot on each axis, so a reset that misses one coordinate shows.
        const Vector4 away = {12.0f, 3.0f, -7.0f, 1.0f};
        Ball_Reset(MatchEntities_GetBall(), &away);
        TeamStats_AddGoal(0, 0, 0, 0);
        TeamStats_AddGoal(1, 0, 0, 0);
        // The values only have to differ from those of a started match: another clock length, some
        // elapsed time, a tick count of 77 and a pending restart request.
        MatchClock_Setup(1000, 2000, 0);
        MatchClock_SetElapsedMs(750);
        MatchTick_Set(77);
        Handler_SetFrameMode(1);
        // The ball last seen outside the stadium's outer box.
        static const StadiumCollisionModel outer{{-60, 0, -40, 1}, {60, 20, 40, 1}, nullptr, 0, nullptr, 0};
        // The outer box reaches from -60 to 60 in x. The model is static, so the pointer handed
        // over stays valid after this call.
        Stadium_SetCollisionModels(nullptr, 0, &outer);
        // A ball of its own, not the match's: the outside state is kept by StadiumCollision, and
        // the match ball should stay where it was put above.
        BallState out{};
        const Vector4 from = {59.0f, 1.0f, 0.0f, 1.0f};
        Ball_Reset(&out, &from);
        // The step goes from x = 59 to x = 61 and so crosses the wall at 60. The reference
        // position is the start of the movement and the position its end.
        out.referencePosition = from;
        out.position = Vector4{61.0f, 1.0f, 0.0f, 1.0f};
        StadiumCollision_Test(&out);
        // The model is taken away again so later ticks do not collide with it. The outside state
        // does not go with it, as the next line checks, and is left for the init or reset list to
        // clear.
        Stadium_SetCollisionModels(nullptr, 0, nullptr);
        // A fatal assertion in a helper returns from the helper only; the calling test would go
        // on.
        ASSERT_EQ(StadiumCollision_IsBallOutside(), 1);
    }
};

TEST_F(HandlerTest, InitListHasItsOrderAndEachStepItsStart)
{
    const HandlerModuleList list = HandlerLists_InitModules();
    // Fatal because the loop below indexes both tables with the same number; with different
    // lengths it would read past the end of one of them.
    ASSERT_EQ(list.count, (int)std::size(kInitList));
    for (int i = 0; i < list.count; i++) {
        EXPECT_STREQ(list.steps[i].name, kInitList[i].name) << "step " << i;
        EXPECT_EQ(list.steps[i].when, kInitList[i].when) << list.steps[i].name;
        // The function is checked besides the name, because a row could keep its name and yet call
        // another wrapper.
        EXPECT_EQ(list.steps[i].run, kInitList[i].run)
            << "step " << i << " (" << kInitList[i].name << ") runs another function";
    }
    // First-start steps run only at the build, restart steps only at a
    // restart in place, the others at both.
    for (int firstStart : {1, 0}) {
        // The names are collected in order and compared as whole sequences, which also catches a
        // step that runs twice or at the wrong start. The expected side filters by condition on
        // its own and does not call HandlerLists_RunsAtInit, so the function is not checked
        // against itself.
        std::vector<std::string> runs, expected;
        for (int i = 0; i < list.count; i++)
            if (HandlerLists_RunsAtInit(list.steps[i].when, firstStart)) runs.push_back(list.steps[i].name);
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
        EXPECT_EQ(list.steps[i].run, kResetList[i].run)
            << "step " << i << " (" << kResetList[i].name << ") runs another function";
    }
    for (int keepDebug : {0, 1}) {
        int runs = 0, debugRuns = 0;
        for (int i = 0; i < list.count; i++) {
            // The filter under test decides what is skipped; the counts below show that it drops
            // the D rows and no others.
            if (!HandlerLists_RunsAtReset(list.steps[i].when, keepDebug)) continue;
            runs++;
            if (list.steps[i].when == D) debugRuns++;
        }
        // 18 is the number of D rows in kResetList. A new debug row has to be counted here as well
        // as added to the table.
        EXPECT_EQ(debugRuns, keepDebug ? 0 : 18) << "keep debug " << keepDebug;
        EXPECT_EQ(runs, keepDebug ? list.count - 18 : list.count) << "keep debug " << keepDebug;
    }
}

TEST_F(HandlerTest, TickAndRenderListsHaveTheirOrder)
{
    // Ties each list id to its expected table. The id is passed on to the messages, so a failure
    // names the list and the step.
    const struct {
        int id;
        const std::vector<HandlerFrameStep> *steps;
    } cases[] = {
        {HANDLER_LIST_TICK, &kTickList},         {HANDLER_LIST_PREPARE, &kPrepareList},
        {HANDLER_LIST_RESTART_ENTRY, &kRestartEntryList}, {HANDLER_LIST_FRAME_CONSTANTS, &kFrameConstantsList},
        {HANDLER_LIST_LOGIC, &kLogicList},       {HANDLER_LIST_AI, &kAIList},
        {HANDLER_LIST_PHYSICS, &kPhysicsList},   {HANDLER_LIST_MEN, &kMenList},
        {HANDLER_LIST_BALL, &kBallList},         {HANDLER_LIST_RULES, &kRulesList},
        {HANDLER_LIST_RENDER, &kRenderList},
    };
    // Makes sure no list goes unchecked: a new list id raises the count and fails here until the
    // list has its own expected table.
    ASSERT_EQ(std::size(cases), (size_t)HANDLER_FRAME_LIST_COUNT);
    for (const auto &c : cases) {
        const HandlerFrameList list = HandlerLists_Frame(c.id);
        // Fatal for the same reason as in the other list tests: the loop indexes both sides.
        ASSERT_EQ(list.count, (int)c.steps->size()) << "list " << c.id;
        for (int i = 0; i < list.count; i++) ExpectSameStep(list.steps[i], (*c.steps)[i], c.id, i);
    }
    // An id outside the range, on either side, gives an empty list, so a loop over its count
    // simply does nothing.
    EXPECT_EQ(HandlerLists_Frame(HANDLER_FRAME_LIST_COUNT).count, 0);
    EXPECT_EQ(HandlerLists_Frame(-1).count, 0);
}

TEST_F(HandlerTest, InitListPutsTheMatchBackOnFirstStartAndOnRestart)
{
    for (int firstStart : {1, 0}) {
        // Inside the loop, because the first pass cleans everything; without it the restart pass
        // would be checking a match that is already clean.
        DirtyTheMatch();
        Handler_InitModules(firstStart);
        const Vector4 *ball = Ball_GetPosition(MatchEntities_GetBall());
        EXPECT_EQ(ball->x, 0.0f);
        // The position is the ball's centre, so a ball lying on the ground at y = 0 has its centre
        // one radius above it.
        EXPECT_EQ(ball->y, Ball_GetRadius());
        EXPECT_EQ(ball->z, 0.0f);
        // Each team was given one goal, so the sum was 2 before the start and is 0 only when both
        // have been cleared.
        EXPECT_EQ(TeamStats_GetGoals(0) + TeamStats_GetGoals(1), 0);
        EXPECT_EQ(MatchClock_GetElapsedMs(), 0);
        EXPECT_EQ(MatchClock_GetClockLengthMs(), 5 * 60000); // no competition record: 5 minutes
        EXPECT_EQ(MatchTick_Get(), 0u);
        EXPECT_EQ(Handler_GetFrameMode(), 0) << "every module start clears the restart request";
        // Clearing the outside state here matters because the ball is back on the centre spot,
        // inside the box.
        EXPECT_EQ(StadiumCollision_IsBallOutside(), 0);
    }
}

TEST_F(HandlerTest, KeeperPracticeLeavesTeamBItsKeeperAndAnUnlimitedRunningClock)
{
    MatchDevTool_SetTool(5);
    // SetUp has already started the modules with tool 0. The choice of active men and the clock
    // length are made at the start, so it has to run again with the new tool set.
    Handler_StartModules();
    EXPECT_EQ(MatchEntities_IsKeeperPractice(), 1);
    EXPECT_EQ(MatchEntities_IsManActive(1, 0), 1);
    // Slot 0 is the keeper and is checked above. The loop ends at the men the team really has or
    // at slot 11, whichever comes first, so the bench is not asked about.
    for (int slot = 1; slot < MatchEntities_GetMenCount(1) && slot < 11; slot++)
        EXPECT_EQ(MatchEntities_IsManActive(1, slot), 0) << "slot " << slot;
    // One man of the other side as a sample: the practice thins out only the keeper's team.
    EXPECT_EQ(MatchEntities_IsManActive(0, 5), 1);
    // The largest signed 32-bit number. Taken as milliseconds it is nearly 25 days, so the clock
    // never reaches its end in a practice session.
    EXPECT_EQ(MatchClock_GetClockLengthMs(), 0x7FFFFFFF);
    EXPECT_EQ(MatchClock_IsRunning(), 1);
}

TEST_F(HandlerTest, ResetListClearsTheMatchRecordWithOrWithoutTheDebugTools)
{
    for (int keepDebug : {0, 1}) {
        DirtyTheMatch();
        // The goals, the clock and the outside state are cleared by TeamStats_Reset,
        // MatchClock_Reset and StadiumCollision_Reset, which are A rows, so keeping the debug
        // tools must make no difference. The ball's position and the tick counter have no row in
        // the reset list and are not checked.
        Handler_ResetModules(keepDebug);
        EXPECT_EQ(TeamStats_GetGoals(0) + TeamStats_GetGoals(1), 0) << "keep debug " << keepDebug;
        EXPECT_EQ(MatchClock_GetElapsedMs(), 0) << "keep debug " << keepDebug;
        EXPECT_EQ(StadiumCollision_IsBallOutside(), 0) << "keep debug " << keepDebug;
    }
}

TEST_F(HandlerTest, TickAdvancesTheMatchOnceAndMovesTheBall)
{
    // The per-man steps walk the active list, so it has to be built before a tick means anything;
    // Handler_Update rebuilds it on its own, Handler_Tick does not.
    MatchEntities_BuildActiveList();
    ASSERT_GT(MatchEntities_GetActiveCount(), 0);
    Handler_Tick(); // settles the frame-time change of the module start
    const Vector4 high = {0.0f, 5.0f, 0.0f, 1.0f};
    // Placed after the settling tick, which would otherwise already have moved it.
    Ball_Reset(MatchEntities_GetBall(), &high);
    const uint64_t before = MatchTick_Get();
    Handler_Tick();
    // Exactly one more per call, so a second MatchTick_Advance in the lists would show here.
    EXPECT_EQ(MatchTick_Get(), before + 1);
    // Released above the ground, the ball falls in the physics part.
    EXPECT_LT(Ball_GetPosition(MatchEntities_GetBall())->y, 5.0f);
}

TEST_F(HandlerTest, SwitchesGateTheTickAndItsPhysics)
{
    MatchEntities_BuildActiveList();
    // The same settling tick as above, so that the following ones differ only in their switches.
    Handler_Tick();
    const Vector4 high = {0.0f, 5.0f, 0.0f, 1.0f};

    // Physics off: the ball hangs, the rules still count the tick.
    Ball_Reset(MatchEntities_GetBall(), &high);
    Handler_SetUpdateSwitch(HANDLER_SWITCH_PHYSICS, 0);
    uint64_t before = MatchTick_Get();
    Handler_Tick();
    // Compared exactly: with the physics part skipped nothing writes the position, so no rounding
    // can come in.
    EXPECT_EQ(Ball_GetPosition(MatchEntities_GetBall())->y, 5.0f);
    EXPECT_EQ(MatchTick_Get(), before + 1);

    // The whole tick off: nothing of it runs.
    Handler_SetUpdateSwitch(HANDLER_SWITCH_PHYSICS, 1);
    // The physics switch is back on first, so that a ball that still hangs can only be due to the
    // tick switch.
    Handler_SetUpdateSwitch(HANDLER_SWITCH_TICK, 0);
    before = MatchTick_Get();
    Handler_Tick();
    // Here the counter stands still too, unlike with the physics off, because the rules part is
    // inside the held tick.
    EXPECT_EQ(MatchTick_Get(), before);
    EXPECT_EQ(Ball_GetPosition(MatchEntities_GetBall())->y, 5.0f);
}

TEST_F(HandlerTest, HoldCountersAreRefreshedOnlyWhileTheHoldSwitchIsOn)
{
    MatchEntities_BuildActiveList();
    // The two counters start in different states, one empty with its trigger raised and one still
    // running, so one tick shows both what loads a counter and what counts it down.
    Run_SetHoldCounter(0, 0);
    Run_SetHoldCounter(1, 3);
    Run_RaiseHoldTrigger(0);
    Handler_Tick();
    // With the switch off neither happens: the raised trigger does not load counter 0, and counter
    // 1 keeps its 3.
    EXPECT_EQ(Run_GetHoldCounter(0), 0);
    EXPECT_EQ(Run_GetHoldCounter(1), 3);

    Run_SetHoldSwitch(1);
    Handler_Tick();
    // The trigger raised earlier is still honoured once the switch is on. Counter 0 is loaded with
    // 25, while counter 1 goes from 3 to 2 in the same tick.
    EXPECT_EQ(Run_GetHoldCounter(0), 25);
    EXPECT_EQ(Run_GetHoldCounter(1), 2);
    Handler_Tick();
    // Counts on from 25 to 24, so the trigger loads the counter once and not again in each tick.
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
    // Marking a touch only records it; the timer starts with the next tick, in
    // Run_UpdateLooseTouchTimers.
    EXPECT_EQ(Run_IsLooseTouchActive(1), 0);
    int ticks = 0;
    // The body has to run before the test, since the timer reads inactive until the first tick and
    // a plain while would end at once. The limit of 100 ends the loop if the timer never runs out.
    do {
        Handler_Tick();
        ticks++;
    } while (Run_IsLooseTouchActive(1) && ticks < 100);
    // The first tick takes up the mark and starts the timer at 25, and ticks 2 to 26 count it
    // down, so it first reads inactive after the 26th.
    EXPECT_EQ(ticks, 26);
    // The timers are separate per team: the mark for team 1 must not start the one for team 0.
    EXPECT_EQ(Run_IsLooseTouchActive(0), 0);
    Run_ResetLooseTouchTimers();
}

TEST_F(HandlerTest, RestartEntryRunsOnlyInTheTickThatEntersTheRestart)
{
    MatchEntities_BuildActiveList();
    MatchPhase_Reset();
    // A request alone changes nothing; MatchPhase_Update carries it out. State 1 is a stoppage,
    // and entering it is not yet the entry into a restart.
    MatchPhase_RequestTransition(1);
    MatchPhase_Update();
    BallState *ball = MatchEntities_GetBall();
    // Serves as a marker: Ball_ClearTouchMode is one of the restart entry steps, so the mode goes
    // back to 0 only when that list has run.
    Ball_SetTouchMode(ball, 2);
    Handler_Tick();
    EXPECT_EQ(Ball_GetTouchMode(ball), 2) << "no restart entered";

    MatchPhase_RequestTransition(3); // stoppage -> restart pending
    MatchPhase_Update();
    // Fatal, since without the entry into the restart the tick below would show nothing.
    ASSERT_TRUE(MatchPhase_JustEnteredRestart());
    Handler_Tick();
    EXPECT_EQ(Ball_GetTouchMode(ball), 0);
}

TEST_F(HandlerTest, RenderShowsTheActiveMenUnlessTool7PlacesThem)
{
    FootballerModels_Reset();
    // The models are loaded first, then bound to the footballers, and the active list is built
    // last. Without the binding Footballer_GetMan would have no model to give.
    Handler_LoadMen();
    MatchEntities_BindMen();
    MatchEntities_BuildActiveList();
    ManIterator it;
    Footballer *first = MatchEntities_FirstActiveMan(&it);
    ASSERT_NE(first, nullptr);
    Man *man = Footballer_GetMan(first);
    ASSERT_NE(man, nullptr);

    // Hidden by hand, so the 1 after the render can only come from the step that shows the active
    // men.
    man->visible = 0;
    Handler_Render();
    EXPECT_EQ(man->visible, 1);

    // With tool 7 the step's condition fails and the render leaves visibility as it finds it, so
    // the tool can decide which men are seen.
    MatchDevTool_SetTool(7);
    man->visible = 0;
    Handler_Render();
    EXPECT_EQ(man->visible, 0);
    // The models outlive the fixture, and other tests count the live men, so they have to be
    // unloaded here.
    EXPECT_EQ(Handler_Unload(), 1);
}

TEST_F(HandlerTest, SwitchDefaultsAfterAModuleStart)
{
    // Seven switches start on and only index 3 starts off; it is the presentation switch, which
    // also reads 0 after a full build.
    const int defaults[HANDLER_SWITCH_COUNT] = {1, 1, 1, 0, 1, 1, 1, 1};
    // Sets each switch to the opposite of its default, so one that the start forgets cannot pass
    // by chance.
    for (int kind = 0; kind < HANDLER_SWITCH_COUNT; kind++) Handler_SetUpdateSwitch(kind, 1 - defaults[kind]);
    Handler_RestartModules();
    for (int kind = 0; kind < HANDLER_SWITCH_COUNT; kind++) EXPECT_EQ(Handler_GetUpdateSwitch(kind), defaults[kind]);
    // A restart in place also clears the team management's pending substitutions.
    EXPECT_EQ(g_front.pendingCleared, 1);
    // Building the modules anew does not clear the substitutions, so the count stays at 1; that
    // belongs to the restart in place alone.
    Handler_StartModules();
    EXPECT_EQ(g_front.pendingCleared, 1);
    // The tables are bounded.
    Handler_SetUpdateSwitch(-1, 5);
    Handler_SetUpdateSwitch(HANDLER_SWITCH_COUNT, 5);
    EXPECT_EQ(Handler_GetUpdateSwitch(-1), 0);
    EXPECT_EQ(Handler_GetUpdateSwitch(HANDLER_SWITCH_COUNT), 0);
    // Camera targets answer -1 for an index out of range, because 0 could be a real target.
    EXPECT_EQ(Handler_GetCameraTarget(-1), -1);
    EXPECT_EQ(Handler_GetCameraTarget(4), -1);
}

TEST_F(HandlerTest, ClockLengthFollowsTheMatchLengthSetting)
{
    // Settings 0 to 3 give five minutes more each, so setting n lasts 5 * (n + 1) minutes.
    // Everything else, the 4 of a match without a record as well as -1 and 7, falls back to 5
    // minutes.
    const int cases[][2] = {{0, 5}, {1, 10}, {2, 15}, {3, 20}, {4, 5}, {-1, 5}, {7, 5}};
    for (const auto &c : cases) EXPECT_EQ(Handler_MatchLengthMinutes(c[0]), c[1]) << "setting " << c[0];
    // Without a competition record the setting is 4: a 5-minute clock for
    // 90 game minutes.
    MatchClock_Init();
    // Puts in other values first, so the lengths checked below must come from Handler_SetupClock.
    MatchClock_Setup(1000, 2000, 0);
    Handler_SetupClock();
    EXPECT_EQ(MatchClock_GetClockLengthMs(), 5 * 60000);
    // 90 * 60 is 5400 game seconds against 300 real ones, so in this match 18 game seconds pass in
    // each real second.
    EXPECT_EQ(MatchClock_GetFullTimeSeconds(), 90 * 60);
}

TEST_F(HandlerTest, DisconnectedPadsHoldTheSimulationButNotTheFrame)
{
    MatchEntities_BuildActiveList();
    // Counted before a man is taken out, as the reference for the rebuilt list.
    const int men = MatchEntities_GetActiveCount();
    MatchPhase_Reset();
    ASSERT_EQ(MatchPhase_GetState(), 0);
    g_front.portsConnected = 0;
    // Taking a man out does not touch the list that is already built; the count drops only when
    // the frame rebuilds it.
    MatchEntities_SetManActive(ManRef{0, 3}, 0);
    // A transition asked for just before the hold. It has to be dropped and not kept, or the phase
    // would jump once the pads are back.
    MatchPhase_RequestTransition(1);
    const uint64_t before = MatchTick_Get();
    Handler_Update();
    EXPECT_EQ(Handler_IsSimulating(), 0);
    // The hold works through the tick switch, which Handler_Update sets anew in each frame; this
    // is why the reconnected frame below reads 1 again without a call to set it.
    EXPECT_EQ(Handler_GetUpdateSwitch(HANDLER_SWITCH_TICK), 0);
    EXPECT_EQ(MatchTick_Get(), before);
    // The frame itself ran: the active men rebuilt, the transition dropped.
    EXPECT_EQ(MatchEntities_GetActiveCount(), men - 1);
    EXPECT_EQ(MatchPhase_GetState(), 0);

    g_front.portsConnected = 1;
    Handler_Update();
    EXPECT_EQ(Handler_IsSimulating(), 1);
    EXPECT_EQ(Handler_GetUpdateSwitch(HANDLER_SWITCH_TICK), 1);
    // One tick for the frame that resumes: the frame that was held is not made up for.
    EXPECT_EQ(MatchTick_Get(), before + 1);
}

TEST_F(HandlerTest, RestartRequestHappensAtTheNextSimulatingUpdate)
{
    Handler_SetFrameMode(1);
    g_front.portsConnected = 0;
    Handler_Update();
    EXPECT_EQ(g_front.pendingCleared, 0);
    // The request is kept while the simulation is held, so it is late but not lost.
    EXPECT_EQ(Handler_GetFrameMode(), 1);

    g_front.portsConnected = 1;
    // Makes the order readable from the counter. A restart before the tick leaves 1, one after the
    // tick would leave 0, and no restart at all would leave 101.
    MatchTick_Set(100);
    Handler_Update();
    EXPECT_EQ(g_front.pendingCleared, 1);
    EXPECT_EQ(Handler_GetFrameMode(), 0);
    // The restart comes before the tick of that frame: the counter starts
    // again and that frame's tick is its first.
    EXPECT_EQ(MatchTick_Get(), 1u);
    // The restart mark lasts only for the update that performs the restart; a caller that asks
    // afterwards reads 0.
    EXPECT_EQ(Handler_IsRestartNow(), 0);
}

TEST_F(HandlerTest, StatisticsScreenIsNeverPushedWithoutARequest)
{
    // The match runs and the screen is not open, so the missing request is the only thing that
    // keeps it from being pushed. Twenty frames are more than the delay needs.
    g_front.matchRunning = 1;
    for (int frame = 0; frame < 20; frame++) Handler_Update();
    EXPECT_EQ(g_front.statsScreenPushes, 0);
    EXPECT_EQ(Handler_GetStatsDelay(), 0);
}

TEST(MatchHostTest, AbsentFrontEndAnswersItsDefaultsAndNullEntriesKeepThem)
{
    // Runs without the fixture, so it removes a host that may be left from elsewhere before asking
    // for the defaults.
    MatchHost_Set(nullptr);
    const MatchHost *host = MatchHost_Get();
    EXPECT_EQ(host->isMatchRunning(), 0);
    EXPECT_EQ(host->primaryPort(), 0);
    EXPECT_EQ(host->isPortConnected(0), 0);
    // This default is 1 although a single port answers 0: with no front end there are no used
    // ports to miss, and a 0 would hold the simulation for good.
    EXPECT_EQ(host->areUsedPortsConnected(), 1);
    EXPECT_EQ(host->isStatsScreenCurrent(), 0);
    // These three have no expectation; the calls only have to return, which shows that the default
    // record has a function in each of them and callers need not test for null.
    host->takePortActions(0);
    host->showStatsScreen();
    host->clearPendingSubstitutions();

    // Zeroed, so the entries that are not set below are null and have to be filled from the
    // defaults, as the 1 from areUsedPortsConnected shows.
    MatchHost partial = {};
    partial.isMatchRunning = [] { return 1; };
    MatchHost_Set(&partial);
    EXPECT_EQ(MatchHost_Get()->isMatchRunning(), 1);
    EXPECT_EQ(MatchHost_Get()->areUsedPortsConnected(), 1);
    // The partial record is a local variable, so the host is taken away before it goes out of
    // scope.
    MatchHost_Set(nullptr);
    EXPECT_EQ(MatchHost_Get()->isMatchRunning(), 0);
}

TEST(MatchTickTest, HasReachedComparesAllSixtyFourBits)
{
    // High word 1, low word 5. A comparison of the low words alone would be wrong for several of
    // the cases below.
    MatchTick_Set((1ull << 32) + 5);
    const struct {
        uint32_t low, high;
        int reached;
    } cases[] = {{6, 0, 1}, {0xFFFFFFFFu, 0, 1}, {4, 1, 1}, {5, 1, 1}, {6, 1, 0}, {0, 2, 0}, {0, 0, 1}};
    // The target 6:0 is long past although its low word 6 is greater than 5. 5:1 is the current
    // tick and counts as reached, 6:1 is one tick ahead, and 0:2 is not reached although its low
    // word is smaller.
    for (const auto &c : cases) EXPECT_EQ(MatchTick_HasReached(c.low, c.high), c.reached) << c.low << ":" << c.high;
}

TEST(MatchTickTest, AdvanceAndAddCarryIntoTheHighWord)
{
    // The last value of the low word: one more tick has to carry into the high word and give 2^32,
    // not 0.
    MatchTick_Set(0xFFFFFFFFull);
    MatchTick_Advance();
    EXPECT_EQ(MatchTick_Get(), 1ull << 32);
    // The arguments are the low and high word of the amount to add. From 2^32, adding 1 in the
    // high word and 0xFFFFFFFF in the low word gives 3 * 2^32 - 1, or 12884901887.
    EXPECT_EQ(MatchTick_Add(0xFFFFFFFFu, 1), (1ull << 32) + 0xFFFFFFFFull + (1ull << 32));
    MatchTick_Reset();
    EXPECT_EQ(MatchTick_Get(), 0u);
    // Right after a reset the counter is 0, so a target of 1 is still ahead.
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
            // Started at -1, which is no valid team or seat, so the values checked below must have
            // been written by the search.
            int t = -1, b = -1;
            ManRef ref = {-1, -1};
            EXPECT_EQ(FootballerModels_FindOnBench(&t, &b, man), 1);
            EXPECT_EQ(t, team);
            EXPECT_EQ(b, bench);
            // The two searches exclude each other: a man on the bench must not be found among
            // those on the pitch, or he could be treated as both.
            EXPECT_EQ(FootballerModels_FindOnPitch(&ref, man), 0);
            EXPECT_EQ(man->visible, 0);
        }
        Man *keeper = FootballerModels_Get(ManRef{team, 0});
        ASSERT_NE(keeper, nullptr);
        // The keepers wear kits of their own: 1 for team 0 and 3 for team 1.
        EXPECT_EQ(keeper->kit, team == 0 ? 1 : 3);
    }
    // The footballers and the non-players, who start hidden.
    EXPECT_EQ(Man_GetLiveCount(), 32 + NONPLAYER_COUNT);
    for (int i = 0; i < NONPLAYER_COUNT; i++) {
        ASSERT_NE(NonPlayer_GetMan(i), nullptr);
        EXPECT_EQ(NonPlayer_GetMan(i)->visible, 0);
    }
    EXPECT_EQ(Handler_Unload(), 1);
    // After the unload the lookups answer null instead of a pointer to a man that no longer
    // exists, so callers can ask at any time.
    EXPECT_EQ(NonPlayer_GetMan(0), nullptr);
    EXPECT_EQ(NonPlayer_IsLoaded(), 0);
    EXPECT_EQ(Man_GetLiveCount(), 0);
    EXPECT_EQ(FootballerModels_GetBench(0, 0), nullptr);
}

TEST_F(HandlerTest, BuildAndTeardownLeaveNothingBehind)
{
    // Forgets what an earlier test left in the model store before the build fills it.
    FootballerModels_Reset();
    // The return values differ: a successful build answers 0, while DeInit and Unload answer 1 on
    // success.
    EXPECT_EQ(Handler_Init(), 0);
    EXPECT_EQ(Handler_IsBuilt(), 1);
    // The same count as after Handler_LoadMen alone, so the full build loads the men once and not
    // twice.
    EXPECT_EQ(Man_GetLiveCount(), 32 + NONPLAYER_COUNT);
    // The match starts in its first stoppage with every switch at its default.
    EXPECT_EQ(MatchPhase_GetState(), 1);
    EXPECT_EQ(Handler_GetUpdateSwitch(HANDLER_SWITCH_PRESENTATION), 0);
    EXPECT_EQ(Handler_DeInit(), 1);
    EXPECT_EQ(Handler_IsBuilt(), 0);
    // Back to no live men at all, the non-players included.
    EXPECT_EQ(Man_GetLiveCount(), 0);
}

TEST_F(HandlerTest, CameraTargetsTakeTheBallAndTheYawToTheCurrentCamera)
{
    INIFile_Init(nullptr);
    // The views and their presets are made before the handler, because the targets are looked up
    // by name in them and the current camera comes from a preset.
    View_Init();
    View_BuildPresets();
    FootballerModels_Reset();
    ASSERT_EQ(Handler_Init(), 0);
    // Without a holder the targets that follow a player fall back to the ball, which the check of
    // "Ball Pos Pla" relies on.
    Possession_Reset();
    const Vector4 spot = {12.0f, 3.0f, -7.0f, 1.0f};
    BallState *ball = MatchEntities_GetBall();
    Ball_Reset(ball, &spot);
    Handler_UpdateCameraTargets();
    // A target has two vectors. For the ball the first is its position and the second starts with
    // the position's extra value.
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
    // From the ball at (12, 3, -7) to the point (0, 0, 1) the way is -12 in x and 8 in z. atan(8 /
    // -12) is about -0.588; less half a pi that is -2.159, and less a further pi -5.300. The
    // height plays no part in the yaw, and the angle is not brought back into one turn.
    EXPECT_NEAR(data[1].y, std::atan(8.0f / -12.0f) - 1.5707964f - 3.1415927f, 1e-5f);
    EXPECT_EQ(data[1].x, 0.0f);
    // The ball's box went into the ring.
    const Vector4 *box = View_GetBallBox((View_GetBallBoxIndex() + VIEW_BALL_BOXES - 1) % VIEW_BALL_BOXES);
    // The first vector is the lower corner and the second the upper one, each 0.2 from the centre:
    // 12 - 0.2 in x and 3 + 0.2 in y. These sums are not exact in floating point, so the check
    // allows a small rounding difference.
    EXPECT_FLOAT_EQ(box[0].x, 11.8f);
    EXPECT_FLOAT_EQ(box[1].y, 3.2f);
    EXPECT_EQ(Handler_DeInit(), 1);
    View_DeInit();
}

TEST_F(HandlerTest, EnvironmentIsBuiltForTheMatchVenueClubsAndGraphicsOptions)
{
    // The match record has to be filled before Handler_Init, which builds the environment from it.
    MatchInfo_Create();
    // Venue and club numbers are all different, so two parameters swapped on the way to the
    // environment would be noticed.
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
    // Compared with the current options and not with fixed values, so the test holds whatever the
    // configuration on this machine says. Options 1 to 4 have to reach the right parameter each.
    EXPECT_EQ(p->stadiumShadowOn, ConfigPc_IsOptionEnabled(1));
    EXPECT_EQ(p->scoreboardOn, ConfigPc_IsOptionEnabled(2));
    EXPECT_EQ(p->playerShadowOn, ConfigPc_IsOptionEnabled(3));
    EXPECT_EQ(p->pitchWearOn, ConfigPc_IsOptionEnabled(4));
    // The other switches keep their defaults; the crowd's stays on only
    // when its stands and textures could be built.
    EXPECT_EQ(p->stadiumOn + p->pitchOn + p->skyOn + p->menOn + p->effectsOn + p->lightingOn, 6);
    // Compared with what the crowd itself reports, because its assets may be absent where the
    // tests run.
    EXPECT_EQ(p->crowdOn, Crowd_IsBuilt());
    EXPECT_EQ(Handler_DeInit(), 1);
    EXPECT_EQ(Environment_IsBuilt(), 0);
    // The match record was made by this test, not by the handler, so tearing the handler down does
    // not free it.
    MatchInfo_Free();
}

} // namespace
