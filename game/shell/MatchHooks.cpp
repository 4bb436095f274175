#include "game/shell/MatchHooks.h"

#include "game/actions/ActionHooks.h"
#include "game/ai/CallForBall.h"
#include "game/ai/Intercept.h"
#include "game/ai/PitchZone.h"
#include "game/ai/PlayerAI.h"
#include "game/ai/PlayerAIMove.h"
#include "game/ai/PlayerAIThink.h"
#include "game/control/ActiveMan.h"
#include "game/control/Aftertouch.h"
#include "game/control/Challenge.h"
#include "game/control/OnBallEval.h"
#include "game/control/PadSlot.h"
#include "game/control/PassTarget.h"
#include "game/control/PowerBar.h"
#include "game/control/Selection.h"
#include "game/control/SetPieceButtons.h"
#include "game/control/ShotAim.h"
#include "game/control/Slide.h"
#include "game/control/Support.h"
#include "game/control/Tackle.h"
#include "game/control/TackleOutcome.h"
#include "game/keeper/GKAction.h"
#include "game/keeper/GKDistribution.h"
#include "game/keeper/GKMode.h"
#include "game/keeper/GKPlan.h"
#include "game/keeper/GKRecover.h"
#include "game/keeper/GKSave.h"
#include "game/keeper/GKSaveDecision.h"
#include "game/keeper/GKShotWatch.h"
#include "game/presentation/Audio.h"
#include "game/presentation/Cutscene.h"
#include "game/presentation/CutsceneActor.h"
#include "game/rules/ChallengeReport.h"
#include "game/rules/Offside.h"
#include "game/rules/PlayerRuns.h"
#include "game/rules/RefereeHooks.h"
#include "game/rules/Restart.h"
#include "game/rules/SetPieceAnim.h"
#include "game/rules/SetPiecePos.h"
#include "game/rules/SetPieceStart.h"
#include "game/rules/SetPieceWall.h"

namespace {
int ReadReach(const Footballer *f, Vector4 *outPoint, float *outTimeToReach)
{
    const PlayerAIRecord *r = PlayerAI_GetRecord(f);
    if (!r) return 0;
    *outPoint = r->reachPoint;
    *outTimeToReach = r->timeToReach;
    return 1;
}
void SetThought(const Footballer *f, int thought)
{
    if (PlayerAIRecord *r = PlayerAI_GetRecord(f)) r->thought = thought;
}
int HasThought(const Footballer *f)
{
    const PlayerAIRecord *r = PlayerAI_GetRecord(f);
    return r ? r->thought : 0;
}
} // namespace

void MatchHooks_Install()
{
    ActionHooks hooks = {};
    hooks.callForBallGetCaller = CallForBall_GetCaller;
    hooks.callForBallGetLongMaxDistance = CallForBall_GetLongMaxDistance;
    hooks.callForBallGetLongMinDistance = CallForBall_GetLongMinDistance;
    hooks.callForBallMake = CallForBall_Make;
    hooks.interceptGetBestStep = Intercept_GetBestStep;
    hooks.interceptGetTeamBestSlot = Intercept_GetTeamBestSlot;
    hooks.interceptGetTeamBestStep = Intercept_GetTeamBestStep;
    hooks.interceptIsInPath = Intercept_IsInPath;
    hooks.pitchZoneIsIn = PitchZone_IsIn;
    hooks.playerAIDropStalePlay = PlayerAI_DropStalePlay;
    hooks.playerAIGetLookTarget = PlayerAI_GetLookTarget;
    hooks.playerAIHandOverAction = PlayerAI_HandOverAction;
    hooks.playerAIIsReachable = PlayerAI_IsReachable;
    hooks.playerAIResetForHolder = PlayerAI_ResetForHolder;
    hooks.playerAIResetForState = PlayerAI_ResetForState;
    hooks.playerAIResetMan = PlayerAI_ResetMan;
    hooks.playerAIUpdatePathFacts = PlayerAI_UpdatePathFacts;
    hooks.playerAIExecuteMove = PlayerAI_ExecuteMove;
    hooks.playerAIAfterTouchThink = PlayerAI_AfterTouchThink;
    hooks.playerAIChaseThink = PlayerAI_ChaseThink;
    hooks.playerAIHolderThink = PlayerAI_HolderThink;
    hooks.playerAIOneTwoThink = PlayerAI_OneTwoThink;
    hooks.playerAIPickFirstTouchTarget = PlayerAI_PickFirstTouchTarget;
    hooks.playerAIReceiverThink = PlayerAI_ReceiverThink;
    hooks.activeManGetControlMode = ActiveMan_GetControlMode;
    hooks.activeManGetMan = ActiveMan_GetMan;
    hooks.activeManGetSlotCount = ActiveMan_GetSlotCount;
    hooks.activeManGetSlotOfFootballer = ActiveMan_GetSlotOfFootballer;
    hooks.activeManGetSlotOfMan = ActiveMan_GetSlotOfMan;
    hooks.activeManIsHumanControlled = ActiveMan_IsHumanControlled;
    hooks.activeManIsUserControlled = ActiveMan_IsUserControlled;
    hooks.activeManLockSlot = ActiveMan_LockSlot;
    hooks.aftertouchArm = Aftertouch_Arm;
    hooks.aftertouchStart = Aftertouch_Start;
    hooks.challengeGetTuning = Challenge_GetTuning;
    hooks.challengePassesEdgeTest = Challenge_PassesEdgeTest;
    hooks.challengeSetup = static_cast<int (*)(ActionPlan *, BallState *, Footballer *)>(Challenge_Setup);
    hooks.onBallEvalClearQueuedSettle = OnBallEval_ClearQueuedSettle;
    hooks.onBallEvalGetLandingPoint = OnBallEval_GetLandingPoint;
    hooks.onBallEvalGetQueuedSettle = OnBallEval_GetQueuedSettle;
    hooks.onBallEvalGetTargetPoint = OnBallEval_GetTargetPoint;
    hooks.onBallEvalGetTuning = OnBallEval_GetTuning;
    hooks.onBallEvalIsOptionAnim = OnBallEval_IsOptionAnim;
    hooks.onBallEvalResetLanding = OnBallEval_ResetLanding;
    hooks.padSlotGetTeam = PadSlot_GetTeam;
    hooks.padSlotIsActive = PadSlot_IsActive;
    hooks.passTargetBuildFans = PassTarget_BuildFans;
    hooks.passTargetChoosePassAnim = PassTarget_ChoosePassAnim;
    hooks.passTargetChooseReceiver = PassTarget_ChooseReceiver;
    hooks.passTargetClassifyReceiver = PassTarget_ClassifyReceiver;
    hooks.passTargetCollectObstacles = PassTarget_CollectObstacles;
    hooks.passTargetExecPass = PassTarget_ExecPass;
    hooks.passTargetFindGap = PassTarget_FindGap;
    hooks.passTargetGetReceiver = PassTarget_GetReceiver;
    hooks.passTargetGetTuning = PassTarget_GetTuning;
    hooks.passTargetHasReceiver = PassTarget_HasReceiver;
    hooks.passTargetMakePassLine = PassTarget_MakePassLine;
    hooks.passTargetRandomSpread = PassTarget_RandomSpread;
    hooks.passTargetSectorForDirection = PassTarget_SectorForDirection;
    hooks.passTargetSetTuning = PassTarget_SetTuning;
    hooks.passTargetStartPass = PassTarget_StartPass;
    hooks.passTargetUpdateForHolder = PassTarget_UpdateForHolder;
    hooks.powerBarConsumeRelease = PowerBar_ConsumeRelease;
    hooks.powerBarGetButton = PowerBar_GetButton;
    hooks.powerBarGetHeading = PowerBar_GetHeading;
    hooks.powerBarGetKickVariant = PowerBar_GetKickVariant;
    hooks.powerBarGetPower = PowerBar_GetPower;
    hooks.powerBarHasReachedMax = PowerBar_HasReachedMax;
    hooks.powerBarIsCharging = PowerBar_IsCharging;
    hooks.powerBarIsReleased = PowerBar_IsReleased;
    hooks.powerBarIsShown = PowerBar_IsShown;
    hooks.powerBarIsWaitingRelease = PowerBar_IsWaitingRelease;
    hooks.powerBarPress = PowerBar_Press;
    hooks.powerBarRelease = PowerBar_Release;
    hooks.powerBarReset = PowerBar_Reset;
    hooks.powerBarSetKickVariant = PowerBar_SetKickVariant;
    hooks.powerBarSetPower = PowerBar_SetPower;
    hooks.powerBarTakeHeading = PowerBar_TakeHeading;
    hooks.selectionDisallowMan = Selection_DisallowMan;
    hooks.selectionFindRecordOfFootballer = Selection_FindRecordOfFootballer;
    hooks.selectionFindTeamFlag9 = Selection_FindTeamFlag9;
    hooks.selectionGetDisallowFrames = Selection_GetDisallowFrames;
    hooks.selectionGetSelectedMan = Selection_GetSelectedMan;
    hooks.selectionGetTargetPoint = Selection_GetTargetPoint;
    hooks.selectionIsControlled = Selection_IsControlled;
    hooks.selectionMarkChallenge = Selection_MarkChallenge;
    hooks.selectionNextCandidate = Selection_NextCandidate;
    hooks.selectionSetStickAngle = Selection_SetStickAngle;
    hooks.selectionSideHasRecord = Selection_SideHasRecord;
    hooks.selectionSwitchTo = Selection_SwitchTo;
    hooks.setPieceButtonsHold4 = SetPieceButtons_Hold4;
    hooks.setPieceButtonsHold5 = SetPieceButtons_Hold5;
    hooks.setPieceButtonsHold6 = SetPieceButtons_Hold6;
    hooks.setPieceButtonsHold7 = SetPieceButtons_Hold7;
    hooks.setPieceButtonsLeftStick = SetPieceButtons_LeftStick;
    hooks.setPieceButtonsPress4 = SetPieceButtons_Press4;
    hooks.setPieceButtonsPress5 = SetPieceButtons_Press5;
    hooks.setPieceButtonsPress6 = SetPieceButtons_Press6;
    hooks.setPieceButtonsPress7 = SetPieceButtons_Press7;
    hooks.setPieceButtonsRelease5 = SetPieceButtons_Release5;
    hooks.setPieceButtonsRelease7 = SetPieceButtons_Release7;
    hooks.setPieceButtonsRightStick = SetPieceButtons_RightStick;
    hooks.shotAimAimShot = ShotAim_AimShot;
    hooks.shotAimComputeTarget = ShotAim_ComputeTarget;
    hooks.shotAimGetTuning = ShotAim_GetTuning;
    hooks.slideSetup = Slide_Setup;
    hooks.supportGetActiveMan = Support_GetActiveMan;
    hooks.supportIsSupporter = Support_IsSupporter;
    hooks.tackleCheckStanding = Tackle_CheckStanding;
    hooks.tackleTakePlan = Tackle_TakePlan;
    hooks.tackleOutcomeRecordTackle = TackleOutcome_RecordTackle;
    hooks.gkActionIsSaveAnim = GKAction_IsSaveAnim;
    hooks.gkActionPrepareContact = GKAction_PrepareContact;
    hooks.gkDistributionTakeChain = GKDistribution_TakeChain;
    hooks.gkModeLatchKeeperModes = GKMode_LatchKeeperModes;
    hooks.gkPlanHasCandidate = GKPlan_HasCandidate;
    hooks.gkPlanTakeChain = GKPlan_TakeChain;
    hooks.gkRecoverTakeChain = GKRecover_TakeChain;
    hooks.gkSaveGetSaveList = GKSave_GetSaveList;
    hooks.gkSaveIsSaving = GKSave_IsSaving;
    hooks.gkSaveTakeChain = GKSave_TakeChain;
    hooks.gkSaveDecisionNoteKick = GKSaveDecision_NoteKick;
    hooks.gkShotWatchOnShot = GKShotWatch_OnShot;
    hooks.audioIsSoundPlaying = Audio_IsSoundPlaying;
    hooks.audioPlaySound = Audio_PlaySound;
    hooks.cutsceneIsPlaying = Cutscene_IsPlaying;
    hooks.cutsceneActorStep = CutsceneActor_Step;
    hooks.cutsceneActorTurn = CutsceneActor_Turn;
    hooks.challengeReportClearDeflection = ChallengeReport_ClearDeflection;
    hooks.challengeReportGetDeflection = ChallengeReport_GetDeflection;
    hooks.challengeReportGetReactionAnim = ChallengeReport_GetReactionAnim;
    hooks.offsideGetDefenceLineX = Offside_GetDefenceLineX;
    hooks.offsideIsInOffsidePosition = Offside_IsInOffsidePosition;
    hooks.playerRunsHasRun = PlayerRuns_HasRun;
    hooks.playerRunsHasSetPieceRun = PlayerRuns_HasSetPieceRun;
    hooks.refereeHooksDrawDebugText = RefereeHooks_DrawDebugText;
    hooks.restartGetDecision = Restart_GetDecision;
    hooks.restartHasDecision = Restart_HasDecision;
    hooks.setPieceAnimIdle = SetPieceAnim_Idle;
    hooks.setPieceAnimKick = SetPieceAnim_Kick;
    hooks.setPieceAnimRunUp = SetPieceAnim_RunUp;
    hooks.setPieceAnimStep245 = SetPieceAnim_Step245;
    hooks.setPieceAnimStep248 = SetPieceAnim_Step248;
    hooks.setPieceAnimStep249 = SetPieceAnim_Step249;
    hooks.setPieceAnimStep250 = SetPieceAnim_Step250;
    hooks.setPieceAnimStep255 = SetPieceAnim_Step255;
    hooks.setPieceAnimStep256 = SetPieceAnim_Step256;
    hooks.setPiecePosMemberAnim = SetPiecePos_MemberAnim;
    hooks.setPieceStartOnTaken = SetPieceStart_OnTaken;
    hooks.setPieceStartSwitchRestart = SetPieceStart_SwitchRestart;
    hooks.setPieceWallMemberAnim = SetPieceWall_MemberAnim;
    hooks.playerAIReadReach = ReadReach;
    hooks.playerAISetThought = SetThought;
    hooks.playerAIHasThought = HasThought;
    ActionHooks_Set(&hooks);
}
