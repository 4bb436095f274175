/*
 * Joins modules that do not call each other directly, by handing each one function pointers into
 * the others. FloorHooks_Install does it in one straight pass with no branches: it fills a hook
 * record on its own stack, passes its address to the module that will make the calls, and goes on
 * to the next. The small functions above it are adapters, used where a hook needs another
 * signature, a field out of a record, or a few calls in a fixed order. Control comes back through
 * them later, when a module calls a hook it was given. The state kept here is the tackle editor's
 * menu and its title.
 */
#include "game/shell/FloorHooks.h"
#include "game/characters/Man.h"
#include "game/shell/MatchHooks.h"
#include "game/shell/MatchFlow.h"
#include "game/match/TeamMgmt.h"

#include "game/actions/ActionHooks.h"
#include "game/actions/Rumble.h"
#include "game/ai/CallForBall.h"
#include "game/ai/Intercept.h"
#include "game/ai/PitchZone.h"
#include "game/ai/PlayerAI.h"
#include "game/ai/TeamShape.h"
#include "game/characters/ManBlend.h"
#include "game/characters/ManReplay.h"
#include "game/control/ActiveMan.h"
#include "game/control/Aftertouch.h"
#include "game/control/Challenge.h"
#include "game/control/OnBallEval.h"
#include "game/control/PadInput.h"
#include "game/control/PadSlot.h"
#include "game/control/PassTarget.h"
#include "game/control/PowerBar.h"
#include "game/control/Selection.h"
#include "game/control/SetPieceButtons.h"
#include "game/control/ShotAim.h"
#include "game/control/Slide.h"
#include "Core/scene/Camera.h"
#include "game/ai/Threat.h"
#include "game/control/Support.h"
#include "game/control/Tackle.h"
#include "game/control/TackleEditor.h"
#include "game/control/TackleOutcome.h"
#include "game/data/CustomSquad.h"
#include "game/data/EditTables.h"
#include "game/data/Formation.h"
#include "game/devtools/DevMenu.h"
#include "game/devtools/GKTestBed.h"
#include "game/data/GameData.h"
#include "game/data/SquadPick.h"
#include "game/data/TeamSheet.h"
#include "game/data/Scenario.h"
#include "game/data/WorldDb.h"
#include "game/keeper/GKAction.h"
#include "game/keeper/GKHooks.h"
#include "game/keeper/GKPenaltyDive.h"
#include "game/keeper/GKPosition.h"
#include "game/keeper/GKPlan.h"
#include "game/keeper/GKRecover.h"
#include "game/keeper/GKSave.h"
#include "game/keeper/GKSaveDecision.h"
#include "game/keeper/GKShotWatch.h"
#include "game/match/Ball.h"
#include "game/match/Geom.h"
#include "game/match/GoalFrame.h"
#include "game/match/MatchStats.h"
#include "game/match/MenCollision.h"
#include "game/match/SetPieceState.h"
#include "game/match/StadiumCollision.h"
#include "game/match/Substitution.h"
#include "game/presentation/BallPathDisplay.h"
#include "game/presentation/Audio.h"
#include "game/presentation/cutscene/Cutscene.h"
#include "game/presentation/KeeperHold.h"
#include "game/presentation/hud/Hud.h"
#include "game/presentation/Presentation.h"
#include "game/presentation/replay/Replay.h"
#include "game/rules/ChallengeEval.h"
#include "game/rules/ChallengeReport.h"
#include "game/rules/Offside.h"
#include "game/rules/PlayerRuns.h"
#include "game/rules/RefereeHooks.h"
#include "game/rules/Restart.h"
#include "game/rules/SetPieceKick.h"
#include "game/rules/SetPiecePos.h"
#include "game/rules/SetPieceStart.h"
#include "game/rules/FreeKickWall.h"
#include "game/rules/StoppageReaction.h"
#include "game/screens/CustomTeam.h"
#include "game/ui/TextResource.h"
#include "game/ui/layout/LayoutMenu.h"
#include "game/ui/menu/PadMap.h"
#include "game/world/environment/BallModel.h"
#include "game/world/environment/GoalNets.h"
#include "game/world/camera/CameraBehaviour.h"
#include "game/world/camera/View.h"
#include "game/world/environment/Environment.h"
#include "game/world/environment/LightingSetup.h"
#include "game/world/environment/Stadium.h"
#include "game/world/fx/FxEditor.h"
#include "game/screens/CustPlayEd.h"
#include "game/screens/FePreview.h"

namespace {
// The cast turns the match flow's state into a plain int, so the presentation's gameState hook can
// carry it without knowing the state type.
int GameState() { return (int)MatchFlow_GetState(); }
void CraneStick(int port, float *outAcross, float *outAlong)
{
    // The record is local and has no value until PadMap_GetActionRecord fills it, so that call has
    // to come before the two reads. Entries 18 and 19 of the amounts are the across and along
    // values. Both out pointers are written without a test, so the caller must pass real
    // addresses.
    PadActionRecord record;
    PadMap_GetActionRecord(&record, port);
    *outAcross = record.amount[18];
    *outAlong = record.amount[19];
}

// Lets the actions read two fields of a man's AI record without touching the record itself. The
// result tells whether the outputs count: 1 means both were written, 0 means the man has no record
// and both still hold whatever the caller had in them. A caller that ignores the result must
// therefore set them beforehand.
int ReadReach(const Footballer *f, Vector4 *outPoint, float *outTimeToReach)
{
    // The record is looked up afresh on each call and the pointer is not kept, so nothing here
    // depends on how long a record lives.
    const PlayerAIRecord *r = PlayerAI_GetRecord(f);
    if (!r) return 0;
    *outPoint = r->reachPoint;
    *outTimeToReach = r->timeToReach;
    return 1;
}
// Stores the thought in the man's AI record. With no record the value is dropped and the caller is
// not told, so a later HasThought for that man gives 0.
void SetThought(const Footballer *f, int thought)
{
    if (PlayerAIRecord *r = PlayerAI_GetRecord(f)) r->thought = thought;
}
// Returns the stored thought itself rather than a plain yes or no. After SetThought(f, 3) on a man
// with a record this gives 3, which a caller may test as true or compare with a given thought. A
// result of 0 has two meanings: the thought is 0, or the man has no record.
int HasThought(const Footballer *f)
{
    const PlayerAIRecord *r = PlayerAI_GetRecord(f);
    return r ? r->thought : 0;
}

// The anim selection editor's menu: a title and no entries yet.
char s_editorTitle[] = "Anim Selection Editor";
// Has static storage because ShowTackleEditorMenu hands its address to the menu system, which goes
// on using it after that call has returned. The values after the title are given by position, so
// they must follow the order of the members in DevMenu.
DevMenu s_editorMenu = {s_editorTitle, nullptr, nullptr, 0, 0, 0, nullptr, 0};
// Puts the editor's menu in place of the current one and returns the menu that was there. The
// caller holds that pointer, as nothing is remembered here, and gives it back to RestoreMenu when
// the editor closes. It travels as void pointer, so the tackle editor need not know the DevMenu
// type.
void *ShowTackleEditorMenu()
{
    // Must be read before DevMenu_SetCurrent changes the slot. Read afterwards, it would give the
    // editor's own menu, and RestoreMenu would then put that back instead of the earlier one. For
    // the same reason a second show without a restore between returns the editor's menu, and the
    // first saved pointer is the one to keep.
    DevMenu *saved = *DevMenu_GetCurrentSlot();
    DevMenu_SetCurrent(&s_editorMenu);
    DevMenu_SetVisible(1);
    return saved;
}
// Undoes ShowTackleEditorMenu and must be given the pointer that call returned, since the cast
// back to DevMenu is not checked at run time.
void RestoreMenu(void *saved)
{
    // The menu is hidden before the slot changes, the reverse of the order used to show it, so the
    // visible flag is already off when the earlier menu becomes current.
    DevMenu_SetVisible(0);
    DevMenu_SetCurrent(static_cast<DevMenu *>(saved));
}
} // namespace

namespace {
// The effects editor reads the layout menu's primary port.
int ReadFxEditorInput(FxEditorInput *out)
{
    PadActionRecord record;
    // The port is asked for on every read, so the editor follows the primary port if it changes.
    PadMap_GetActionRecord(&record, Layout_GetPrimaryPort());
    // The comma joins both copies into one statement, which keeps them both inside the loop
    // without braces. Both arrays of the pad record need at least FXEDITOR_SLOTS entries, and so
    // do the two in the output.
    for (int i = 0; i < FXEDITOR_SLOTS; i++) out->held[i] = record.held[i], out->pressed[i] = record.pressed[i];
    // The result is 0 on every call and carries no news of the pad; the answer is in the output
    // record.
    return 0;
}
} // namespace

// Most records start as = {}, which leaves a member without its own default at null or zero until
// a line below assigns it. A member added to a hook struct therefore still compiles when it is
// forgotten here, and stays null. The records are locals, so the addresses passed are good only
// until this function returns.
void FloorHooks_Install()
{
    // Filled by position, unlike the records assigned member by member below, so the two functions
    // must stay in the order RumbleHooks declares them.
    const RumbleHooks rumble = {PadMap_Rumble, PadMap_GetTimeMs};
    Rumble_SetHooks(&rumble);
    // The match: one installer sets each match module's whole record.
    MatchHooks_Install();

    // The characters.
    ManBlendHooks blend = {};
    // The same Replay_IsActive also goes to the pad input and the selection further down, so these
    // modules share one answer on whether a replay is running.
    blend.replayActive = Replay_IsActive;
    ManBlend_SetHooks(&blend);

    // Gives the men's replay code a way to read the ball's matrix and to set its position and
    // matrix through the replay module.
    ManReplayHooks replay = {};
    replay.getBallMatrix = Replay_GetBallMatrix;
    replay.setBallPosition = Replay_SetBallPosition;
    replay.setBallMatrix = Replay_SetBallMatrix;
    ManReplay_SetHooks(&replay);

    ManDrawHooks draw = {};
    draw.cutscenePlaying = Cutscene_IsPlaying;
    draw.cutsceneHasMan = Cutscene_IsManStaged;
    draw.cutsceneManPosition = Cutscene_GetStagedPosition;
    draw.buildShadowMatrix = LightingSetup_BuildShadowMatrix;
    draw.shadowColour = LightingSetup_GetShadowColour;
    draw.floodlit = LightingSetup_IsFloodlit;
    // A plain number among function pointers: it is fixed when the record is filled, while the
    // direction of a floodlight is asked for through the next hook at the time of drawing.
    draw.floodlightCount = LIGHTING_FLOODLIGHTS;
    draw.floodlightDir = LightingSetup_GetFloodlightDir;
    draw.sunDirection = LightingSetup_GetSunDirection;
    draw.playerLight = LightingSetup_GetPlayerLight;
    draw.applyPreviewLighting = LightingSetup_ApplyPreview;
    draw.sampleShadowMap = Environment_SampleShadowMap;
    draw.applyObjectLight = Environment_ApplyObjectLight;
    draw.shadowDetail = Environment_GetShadowDetail;
    draw.playerShadowOn = Environment_IsPlayerShadowOn;
    draw.lightingIndices = Environment_GetLightingIndices;
    Man_SetDrawHooks(&draw);

    // The game data.
    GameDataHooks data = {};
    // Saved replays get their buffer from the replay store, so the game data code does not need to
    // know where that memory comes from.
    data.allocReplaySave = ReplayStore_AllocSaveBuffer;
    GameData::SetHooks(&data);

    WorldDbHooks world = {};
    world.stadiumIsTraining = Stadium_IsTraining;
    WorldDb_SetHooks(&world);
    // A single function needs no record, so it is passed straight to its setter, as with the
    // custom team and position group queries below.
    Scenario_SetStadiumMap(Stadium_MapEditionStadium);

    // The custom squads' default players take the player editor's look;
    // the edit tables rank the custom team the career works on.
    CustomSquadLookHooks look = {};
    look.applyClasses = CustPlayEd_ApplyClasses;
    look.applyLook = FePreview_ApplyLook;
    CustomSquad_SetLookHooks(&look);
    EditTables_SetCustomTeamQuery(CustomTeam_GetSelectedIndex);

    Formation_SetGroupQuery(TeamShape_GetPositionGroup);

    // The squad pick and the team sheet after it change the line-up through the same TeamShape
    // functions for setting a slot and rebuilding, so both work on one shape. A change to either
    // function's signature must suit both records.
    SquadPickShapeHooks pickShape = {};
    pickShape.manInSlot = TeamShape_GetManInSlot;
    pickShape.slotOf = TeamShape_GetSlot;
    pickShape.setSlot = TeamShape_SetSlot;
    pickShape.rebuild = TeamShape_Rebuild;
    SquadPick_SetShapeHooks(&pickShape);

    TeamSheetShapeHooks sheetShape = {};
    sheetShape.manInSlot = TeamShape_GetManInSlot;
    // The sheet also asks for the first and last man of a line, which the squad pick does not; the
    // squad pick instead asks for a man's slot.
    sheetShape.lineFirstMan = TeamShape_GetLineFirstMan;
    sheetShape.lineLastMan = TeamShape_GetLineLastMan;
    sheetShape.setSlot = TeamShape_SetSlot;
    sheetShape.rebuild = TeamShape_Rebuild;
    TeamSheet_SetShapeHooks(&sheetShape);

    // The actions.
    ActionHooks actions = {};
    // Each member is named after the module and function that usually answers it, so most lines
    // can be checked by comparing the two sides. The order of the assignments does not matter,
    // because the record is handed over only after the last one. The lines where the names differ,
    // or where a wrapper stands in, have their own notes.
    actions.callForBallGetCaller = CallForBall_GetCaller;
    actions.callForBallGetLongMaxDistance = CallForBall_GetLongMaxDistance;
    actions.callForBallGetLongMinDistance = CallForBall_GetLongMinDistance;
    actions.callForBallMake = CallForBall_Make;
    actions.interceptGetBestStep = Intercept_GetBestStep;
    actions.interceptGetTeamBestSlot = Intercept_GetTeamBestSlot;
    actions.interceptGetTeamBestStep = Intercept_GetTeamBestStep;
    actions.interceptIsInPath = Intercept_IsInPath;
    actions.pitchZoneIsIn = PitchZone_IsIn;
    actions.playerAIDropStalePlay = PlayerAI_DropStalePlay;
    actions.playerAIGetLookTarget = PlayerAI_GetLookTarget;
    actions.playerAIHandOverAction = PlayerAI_HandOverAction;
    actions.playerAIIsReachable = PlayerAI_IsReachable;
    actions.playerAIGetBallRaceWinner = PlayerAI_GetBallRaceWinner;
    actions.playerAIGetReachIndex = PlayerAI_GetReachIndex;
    actions.playerAIGetLeadChaser = PlayerAI_GetLeadChaser;
    actions.playerAIResetForHolder = PlayerAI_ResetForHolder;
    actions.playerAIResetForState = PlayerAI_ResetForState;
    actions.playerAIResetMan = PlayerAI_ResetMan;
    actions.playerAIUpdatePathFacts = PlayerAI_UpdatePathFacts;
    actions.playerAIExecuteMove = PlayerAI_ExecuteMove;
    actions.playerAIAfterTouchThink = PlayerAI_AfterTouchThink;
    actions.playerAIChaseThink = PlayerAI_ChaseThink;
    actions.playerAIHolderThink = PlayerAI_HolderThink;
    actions.playerAIOneTwoThink = PlayerAI_OneTwoThink;
    actions.playerAIPickFirstTouchTarget = PlayerAI_PickFirstTouchTarget;
    actions.playerAIReceiverThink = PlayerAI_ReceiverThink;
    actions.activeManGetControlMode = ActiveMan_GetControlMode;
    actions.activeManGetMan = ActiveMan_GetMan;
    actions.activeManGetSlotCount = ActiveMan_GetSlotCount;
    actions.activeManGetSlotOfFootballer = ActiveMan_GetSlotOfFootballer;
    actions.activeManGetSlotOfMan = ActiveMan_GetSlotOfMan;
    actions.activeManFindBestCandidate = ActiveMan_FindBestCandidate;
    actions.activeManIsHumanControlled = ActiveMan_IsHumanControlled;
    actions.activeManIsUserControlled = ActiveMan_IsUserControlled;
    actions.activeManLockSlot = ActiveMan_LockSlot;
    actions.aftertouchArm = Aftertouch_Arm;
    actions.aftertouchStart = Aftertouch_Start;
    actions.challengeGetTuning = Challenge_GetTuning;
    actions.challengePassesEdgeTest = Challenge_PassesEdgeTest;
    // The cast spells out the exact parameters wanted, which picks that form of Challenge_Setup if
    // there are several. A change to those parameters then stops the build here.
    actions.challengeSetup = static_cast<int (*)(ActionPlan *, BallState *, Footballer *)>(Challenge_Setup);
    actions.onBallEvalClearQueuedSettle = OnBallEval_ClearQueuedSettle;
    actions.onBallEvalGetLandingPoint = OnBallEval_GetLandingPoint;
    actions.onBallEvalGetQueuedSettle = OnBallEval_GetQueuedSettle;
    actions.onBallEvalGetTargetPoint = OnBallEval_GetTargetPoint;
    actions.onBallEvalGetTuning = OnBallEval_GetTuning;
    actions.onBallEvalIsOptionAnim = OnBallEval_IsOptionAnim;
    actions.onBallEvalResetLanding = OnBallEval_ResetLanding;
    actions.padSlotGetTeam = PadSlot_GetTeam;
    actions.padSlotIsActive = PadSlot_IsActive;
    actions.padSlotGetTeamPad = PadSlot_GetTeamPad;
    actions.passTargetBuildFans = PassTarget_BuildFans;
    actions.passTargetChoosePassAnim = PassTarget_ChoosePassAnim;
    actions.passTargetChooseReceiver = PassTarget_ChooseReceiver;
    actions.passTargetClassifyReceiver = PassTarget_ClassifyReceiver;
    actions.passTargetCollectObstacles = PassTarget_CollectObstacles;
    actions.passTargetExecPass = PassTarget_ExecPass;
    actions.passTargetFindGap = PassTarget_FindGap;
    actions.passTargetGetReceiver = PassTarget_GetReceiver;
    actions.passTargetGetTuning = PassTarget_GetTuning;
    actions.passTargetHasReceiver = PassTarget_HasReceiver;
    actions.passTargetMakePassLine = PassTarget_MakePassLine;
    actions.passTargetRandomSpread = PassTarget_RandomSpread;
    actions.passTargetSectorForDirection = PassTarget_SectorForDirection;
    actions.passTargetSetTuning = PassTarget_SetTuning;
    actions.passTargetStartPass = PassTarget_StartPass;
    actions.passTargetUpdateForHolder = PassTarget_UpdateForHolder;
    actions.powerBarConsumeRelease = PowerBar_ConsumeRelease;
    actions.powerBarGetButton = PowerBar_GetButton;
    actions.powerBarGetHeading = PowerBar_GetHeading;
    actions.powerBarGetKickVariant = PowerBar_GetKickVariant;
    actions.powerBarGetPower = PowerBar_GetPower;
    actions.powerBarHasReachedMax = PowerBar_HasReachedMax;
    actions.powerBarIsCharging = PowerBar_IsCharging;
    actions.powerBarIsReleased = PowerBar_IsReleased;
    actions.powerBarIsShown = PowerBar_IsShown;
    actions.powerBarIsWaitingRelease = PowerBar_IsWaitingRelease;
    actions.powerBarPress = PowerBar_Press;
    actions.powerBarRelease = PowerBar_Release;
    actions.powerBarReset = PowerBar_Reset;
    actions.powerBarSetKickVariant = PowerBar_SetKickVariant;
    actions.powerBarSetPower = PowerBar_SetPower;
    actions.powerBarTakeHeading = PowerBar_TakeHeading;
    actions.selectionDisallowMan = Selection_DisallowMan;
    actions.selectionFindRecordOfFootballer = Selection_FindRecordOfFootballer;
    actions.selectionFindTeamFlag9 = Selection_FindTeamFlag9;
    actions.selectionGetDisallowFrames = Selection_GetDisallowFrames;
    actions.selectionGetSelectedMan = Selection_GetSelectedMan;
    actions.selectionGetTargetPoint = Selection_GetTargetPoint;
    actions.selectionIsControlled = Selection_IsControlled;
    actions.selectionMarkChallenge = Selection_MarkChallenge;
    actions.selectionNextCandidate = Selection_NextCandidate;
    actions.selectionSetStickAngle = Selection_SetStickAngle;
    actions.selectionSideHasRecord = Selection_SideHasRecord;
    actions.selectionSwitchTo = Selection_SwitchTo;
    actions.setPieceButtonsHold4 = SetPieceButtons_Hold4;
    actions.setPieceButtonsHold5 = SetPieceButtons_Hold5;
    actions.setPieceButtonsHold6 = SetPieceButtons_Hold6;
    actions.setPieceButtonsHold7 = SetPieceButtons_Hold7;
    actions.setPieceButtonsLeftStick = SetPieceButtons_LeftStick;
    actions.setPieceButtonsPress4 = SetPieceButtons_Press4;
    actions.setPieceButtonsPress5 = SetPieceButtons_Press5;
    actions.setPieceButtonsPress6 = SetPieceButtons_Press6;
    actions.setPieceButtonsPress7 = SetPieceButtons_Press7;
    // Release is wired for buttons 5 and 7, while hold and press are wired for 4 to 7.
    actions.setPieceButtonsRelease5 = SetPieceButtons_Release5;
    actions.setPieceButtonsRelease7 = SetPieceButtons_Release7;
    actions.setPieceButtonsRightStick = SetPieceButtons_RightStick;
    actions.shotAimAimShot = ShotAim_AimShot;
    actions.shotAimComputeTarget = ShotAim_ComputeTarget;
    actions.shotAimGetTuning = ShotAim_GetTuning;
    actions.slideSetup = Slide_Setup;
    actions.supportIsSupporterSlot = Support_IsSupporterSlot;
    actions.supportIsSupporter = Support_IsSupporter;
    actions.supportGetSpotForMan = Support_GetSpotForMan;
    actions.tackleCheckStanding = Tackle_CheckStanding;
    actions.tackleUpdateMan = Tackle_UpdateMan;
    actions.challengeEvalGetDistance = ChallengeEval_GetDistance;
    actions.tackleTakePlan = Tackle_TakePlan;
    actions.tackleOutcomeRecordTackle = TackleOutcome_RecordTackle;
    actions.gkActionIsSaveAnim = GKAction_IsSaveAnim;
    actions.gkActionGetSaveAnimInfo = GKAction_GetSaveAnimInfo;
    actions.gkActionPrepareContact = GKAction_PrepareContact;
    actions.gkPenaltyDiveTakeChain = GKPenaltyDive_TakeChain;
    actions.gkPositionRefreshKeeperModes = GKPosition_RefreshKeeperModes;
    // The member's name and the function differ: what the actions get is GKPlan_IsKeeperBusy's
    // answer, so read it as the keeper being busy.
    actions.gkPlanHasCandidate = GKPlan_IsKeeperBusy;
    actions.gkPlanTakeChain = GKPlan_TakeChain;
    actions.gkRecoverTakeChain = GKRecover_TakeChain;
    actions.gkSaveIsSaving = GKSave_IsSaving;
    actions.gkSaveTakeChain = GKSave_TakeChain;
    actions.gkSaveDecisionNoteKick = GKSaveDecision_NoteKick;
    actions.gkShotWatchOnShot = GKShotWatch_OnShot;
    actions.audioIsSoundPlaying = Audio_IsSoundPlaying;
    // The wrapper fits Audio_PlaySound to a hook that takes one int and returns nothing. It
    // captures nothing, which is what lets it turn into a plain function pointer.
    actions.audioPlaySound = [](int key) { Audio_PlaySound(key); };
    actions.cutsceneIsPlaying = Cutscene_IsPlaying;
    actions.keeperHoldPosture = KeeperHold_Posture;
    actions.keeperHoldTurn = KeeperHold_Turn;
    actions.challengeReportClearDeflection = ChallengeReport_ClearDeflection;
    actions.challengeReportGetDeflection = ChallengeReport_GetDeflection;
    actions.challengeReportGetReactionMove = ChallengeReport_GetReactionMove;
    actions.offsideGetDefenceLineX = Offside_GetDefenceLineX;
    actions.offsideIsInOffsidePosition = Offside_IsInOffsidePosition;
    actions.playerRunsHasRun = PlayerRuns_HasRun;
    actions.playerRunsHasSetPieceRun = PlayerRuns_HasSetPieceRun;
    actions.refereeHooksDrawDebugText = RefereeHooks_DrawDebugText;
    actions.restartGetDecision = Restart_GetDecision;
    actions.restartHasDecision = Restart_HasDecision;
    actions.setPieceKickSideStep = SetPieceKick_SideStep;
    actions.setPieceKickStand = SetPieceKick_Stand;
    actions.setPieceKickPenaltyReady = SetPieceKick_PenaltyReady;
    actions.setPieceKickKick = SetPieceKick_Kick;
    actions.setPieceKickThrowerTurn = SetPieceKick_ThrowerTurn;
    actions.setPieceKickThrowRunUp = SetPieceKick_ThrowRunUp;
    actions.setPieceKickKeeperBounce = SetPieceKick_KeeperBounce;
    actions.setPieceKickRestless = SetPieceKick_Restless;
    actions.setPieceKickWalkToBall = SetPieceKick_WalkToBall;
    // Answered by the stoppage reaction module, although the member is named after the set piece
    // positions; look there when following this call.
    actions.setPiecePosMemberAnim = StoppageReaction_Execute;
    actions.setPieceStartOnTaken = SetPieceStart_OnTaken;
    actions.setPieceStartSwitchRestart = SetPieceStart_SwitchRestart;
    actions.setPieceStartPopTargetManFlag = SetPieceStart_PopTargetManFlag;
    actions.freeKickWallExecute = FreeKickWall_Execute;
    // These three go to the adapters at the top of the file, which cope with a man who has no AI
    // record, so the actions need no null test of their own for it.
    actions.playerAIReadReach = ReadReach;
    actions.playerAISetThought = SetThought;
    actions.playerAIHasThought = HasThought;
    // Comes after the whole record is filled; a member assigned below this line would change only
    // the local copy here.
    ActionHooks_Set(&actions);

    // The controls.
    PadInputHooks pad = {};
    // The pad input gets both a question and a handler for the presentation and for the replay: it
    // can ask for the scene or whether a replay is active, and pass the input on to the matching
    // handler.
    pad.presentationScene = Presentation_GetScene;
    pad.presentationInput = Presentation_HandlePadInput;
    pad.replayActive = Replay_IsActive;
    pad.replayStartPort = Replay_GetStartPort;
    pad.replayInput = Replay_HandleInput;
    pad.cameraIndex = View_GetCameraIndex;
    PadInput_SetHooks(&pad);

    // The presentation's hand-off to the team management.
    PresentationShellHooks shell = {};
    // Uses the adapter above rather than MatchFlow_GetState itself, since the state is handed over
    // as an int.
    shell.gameState = GameState;
    shell.enterTeamManagement = MatchFlow_EnterTeamManagement;
    shell.resetManagementSides = MatchFlow_ResetManagementSides;
    shell.sortAvailable = TeamMgmt_SortAvailable;
    Presentation_SetShellHooks(&shell);

    SelectionHooks selection = {};
    selection.replayActive = Replay_IsActive;
    selection.cutscenePlaying = Cutscene_IsPlaying;
    selection.presentationStepRunning = Presentation_IsStepRunning;
    selection.drawManNameLabel = Hud_DrawManNameLabel;
    Selection_SetHooks(&selection);

    TackleEditorHooks editor = {};
    // These two belong together: the pointer returned by the first is the argument the second
    // needs.
    editor.menuShowEditor = ShowTackleEditorMenu;
    editor.menuRestore = RestoreMenu;
    editor.viewStartDebugFly = View_StartDebugFly;
    editor.viewStopDebugFly = View_StopDebugFly;
    editor.viewSetDebugFlyPosition = View_SetDebugFlyPosition;
    editor.viewSetCamera = View_SetCamera;
    TackleEditor_SetHooks(&editor);

    // The keepers.
    GKHooks keeper = {};
    keeper.testBedActive = GKTestBed_IsActive;
    keeper.testBedQuery = GKTestBed_Query;
    // Wired to BallPathDisplay_Reset, so follow that function, not the member's name, to see what
    // gets cleared.
    keeper.pathDisplayClearRange = BallPathDisplay_Reset;
    GKHooks_Set(&keeper);

    // The world and the presentation.
    CameraBehaviour_SetStickHook(CraneStick);
    Hud_SetFontSource(TextResource_GetFont);
    // Also filled by position: the font source first, then the input reader.
    const FxEditorHooks fxEditor = {TextResource_GetFont, ReadFxEditorInput};
    FxEditor_SetHooks(&fxEditor);
    // Function pointers with different return types do not convert to each other, even where the
    // returned pointers would. The wrapper makes that conversion on the returned value, so the
    // hook gives out a font that its user can only read.
    const SupportDrawHooks supportDraw = {[](int index) -> const FontRecord * { return TextResource_GetFont(index); }};
    Support_SetDrawHooks(&supportDraw);
    // The same font wrapper, with the current camera as the second member. The camera is passed as
    // a function, so it is looked up when the drawing asks for it and not fixed here.
    const ThreatDrawHooks threatDraw = {[](int index) -> const FontRecord * { return TextResource_GetFont(index); },
                                        Camera_GetCurrent};
    Threat_SetDrawHooks(&threatDraw);
}
