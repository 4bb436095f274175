/*
 * Connects modules that must not call each other directly by filling tables of function pointers
 * and handing each table to the module that will call through it. The receivers are chiefly the
 * match modules, and the functions come from the AI, actions, animation, team data, camera, replay
 * and presentation code. Where a function already has the shape the table wants, it is bound by
 * name; where it does not, a small adapter or lambda reorders arguments, supplies defaults or
 * reads a record field. A module can use these functions only after MatchHooks_Install has run, so
 * the install has to come before the first call through a table.
 */
#include "game/shell/MatchHooks.h"

#include "game/actions/ActionRequest.h"
#include "game/actions/ActionTimer.h"
#include "game/actions/AnimProp.h"
#include "game/actions/KickExec.h"
#include "game/actions/ManAction.h"
#include "game/actions/ManState.h"
#include "game/actions/TeamAction.h"
#include "game/ai/AISchedule.h"
#include "game/ai/CpuPad.h"
#include "game/ai/PitchZone.h"
#include "game/ai/PlayerAI.h"
#include "game/ai/TeamShape.h"
#include "game/characters/AnimBank.h"
#include "game/characters/AnimFlags.h"
#include "game/characters/AnimInfo.h"
#include "game/characters/Man.h"
#include "game/characters/ManAnim.h"
#include "game/characters/ManSwap.h"
#include "game/control/ActiveMan.h"
#include "game/control/Aftertouch.h"
#include "game/control/PassTarget.h"
#include "game/control/PowerBar.h"
#include "game/control/Selection.h"
#include "game/data/GameSettings.h"
#include "game/data/CareerPlayer.h"
#include "game/data/Competition.h"
#include "game/data/CustomSquad.h"
#include "game/data/MatchInfo.h"
#include "game/data/MatchPlayer.h"
#include "game/data/TeamSheet.h"
#include "game/data/WorldDb.h"
#include "game/data/Formation.h"
#include "Core/text/Font.h"
#include "game/keeper/GKAction.h"
#include "game/keeper/GKPlan.h"
#include "game/keeper/GKReach.h"
#include "game/keeper/GKState.h"
#include "game/match/Attributes.h"
#include "game/match/Ball.h"
#include "game/match/BallGuide.h"
#include "game/match/BallPath.h"
#include "game/match/Footballer.h"
#include "game/match/FootballerAnim.h"
#include "game/match/FrameTiming.h"
#include "game/match/Geom.h"
#include "game/match/GoalFrame.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchStats.h"
#include "game/match/Mechanics.h"
#include "game/match/MenCollision.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "game/match/StadiumCollision.h"
#include "game/match/ReplayControl.h"
#include "game/match/ShootoutQuery.h"
#include "game/match/Substitution.h"
#include "game/match/TeamFocus.h"
#include "game/match/TeamMgmt.h"
#include "game/match/TeamStats.h"
#include "game/presentation/cutscene/Cutscene.h"
#include "game/presentation/Presentation.h"
#include "game/presentation/replay/Replay.h"
#include "game/rules/BallOut.h"
#include "game/rules/ChallengeReport.h"
#include "game/rules/FoulReport.h"
#include "game/rules/Restart.h"
#include "game/rules/SetPieceStart.h"
#include "game/rules/Shootout.h"
#include "game/shell/MatchFlow.h"
#include "game/ui/TextResource.h"
#include "game/world/environment/BallModel.h"
#include "game/world/environment/GoalNets.h"
#include "game/world/camera/View.h"
#include "game/world/environment/Stadium.h"

#include <cstring>

namespace {
// A restart taken starts play again: the replay tags the frame and records
// from here (the set-piece kick switches recording on).
void ReplaySetPieceTaken()
{
    Replay_SetRecording(1);
    Replay_NoteSetPieceTaken();
}

// The adapters reach into records of the modules above the match.

void SheetSetSubstitution(int side, int i, int32_t row, int32_t value, int32_t state)
{
    // The initialiser is positional, so row, value and state must stay in the order in which
    // TeamSheetSubstitution declares its members. All three are passed as int32_t, so a swapped
    // pair would still compile and would store the wrong data. The hook takes plain integers,
    // which keeps the record type out of its signature.
    const TeamSheetSubstitution entry = {row, value, state};
    TeamSheet_SetSubstitution(side, i, &entry);
}

void DrawBoardText(int font, float x, float y, uint32_t flags, uint32_t colour, const char *text)
{
    // The caller names a font by number and the record is looked up on each call. A number with no
    // record draws nothing and reports nothing. The text is the last argument of the hook but the
    // second of Font_Print, so the two lists can't be matched by position.
    if (FontRecord *f = TextResource_GetFont(font)) Font_Print(f, text, x, y, flags, colour);
}

// Both sides have taken their five kicks.
int ShootoutPastFiveEach() { return Shootout_GetKicksTaken(0) >= 5 && Shootout_GetKicksTaken(1) >= 5; }

// Zeroes one component, the y of motion[1], and leaves the rest of the man's motion data as it
// was. FootballerAnim gets this through its table because the action is a plain field write with
// no function of its own to bind.
void DiscardAnimTurn(Man *man) { man->motion[1].y = 0.0f; }

// Answers with two results from one set of play parameters: the working info as a whole, and the
// single word that follows it. Both outputs are written on every path and neither pointer is
// tested, so the caller must pass two valid ones.
void PlayedAnim(Man *man, AnimInfoCopy *working, uint32_t *adjusted)
{
    AnimPlayParams play;
    // When the man has no play parameters to give, the defaults are filled in instead. Without
    // this the two copies below would read an uninitialised local.
    if (!ManAnim_GetPlayParams(man, &play)) AnimPlayParams_Init(&play);
    *working = play.working;
    // The first play word after the working info.
    memcpy(adjusted, &play.xScale, sizeof *adjusted);
}

// The slot in man->current picks the animation, so the answer changes as soon as the man moves on
// to another slot. The lookup's result is passed back unchanged along with the filled record.
int CurrentAnimInfo(const Man *man, AnimInfo *out) { return AnimInfo_GetBySlot(out, man->current.slot); }

void ClearAIMoveScales(Footballer *f)
{
    PlayerAIRecord *ai = PlayerAI_GetRecord(f);
    // Only the set mark is cleared; the scale values beside it keep their old contents, so they
    // mean nothing until the mark is set again. A footballer with no AI record is skipped, which
    // lets the caller use this on anyone.
    if (ai) ai->moveScales.set = 0;
}

// Returns 1 and the frame only when the footballer has an AI record and that record is marked
// reachable. With reachable set and reachIndex 12, the caller gets 1 and 12; with reachable 0 it
// gets 0, even if reachIndex still holds 12.
int AIReachFrame(const Footballer *f, int32_t *frame)
{
    const PlayerAIRecord *r = PlayerAI_GetRecord(f);
    // This exit leaves *frame untouched, so a caller has to test the return value before it reads
    // the frame.
    if (!r || !r->reachable) return 0;
    // A null frame is allowed and turns the call into a plain yes or no question.
    if (frame) *frame = r->reachIndex;
    return 1;
}

void PlayBallTaken(Footballer *holder)
{
    // The clear comes first so that it acts on what was pending before and not on the request
    // posted on the next line.
    ManAction_ClearPending(holder);
    ManAction_PostRequest(holder, ACTION_BALL_TAKEN);
    // A null pointer with length 0 gives the request an empty parameter block. It follows the
    // post, so the parameters are set with the new request already in place.
    ManAction_SetParams(holder, nullptr, 0);
}

} // namespace

// Every field is named: a field left out is a -Wextra warning, not a null
// call found later.
void MatchHooks_Install()
{
    // The tables declared static const outlive this function, so a pointer handed to a setter
    // stays valid for the rest of the run, and installing twice passes the same tables again.
    // Designated initialisers have to follow the order in which the struct declares its fields, so
    // a new hook goes at the matching place in the list and not simply at the end.
    static const SubstitutionHooks substitution = {
        .noteSubstitutions = Presentation_NoteSubstitutions,
        .resetReplay = Replay_Reset,
        .setReplayRecording = Replay_SetRecording,
        .teamShapeManInSlot = TeamShape_GetManInSlot,
        .teamShapeRebuild = TeamShape_Rebuild,
        .matchPlayerPlayerId = MatchPlayer_GetPlayerId,
        .matchPlayerSwapSlots = MatchPlayer_SwapSlots,
        .teamSheetApplySubstitution = TeamSheet_ApplySubstitution,
        .worldDbPlayerPosition = WorldDb_GetPlayerPosition,
        .keeperReachRebuildTeam = GKReach_RebuildTeam,
        .manIsKeeperKit = ManSwap_IsKeeperKit,
        .manExchangeKits = ManSwap_ExchangeKits,
        .manTakeOver = ManSwap_TakeOver,
        .manTradePlaces = ManSwap_TradePlaces,
        .manSetVisible = Man_SetVisible,
        .manPlayerId = ManSwap_GetPlayerId,
    };
    Substitution_SetHooks(&substitution);
    // Nearly everything here is bound straight to the team sheet, the world database or the team
    // shape. The exceptions to watch are sheetSetSubstitution and drawText, which go through the
    // adapters above, and closeBoard, which changes the game state: closing the board puts the
    // match flow in state 2. Note also that sheetRebuildShape and shapeRebuild are separate
    // functions in separate modules.
    static const TeamMgmtHooks teamMgmt = {
        .isMatchLoaded = TeamSheet_IsInMatch,
        .sheetPlayer = TeamSheet_GetPlayer,
        .sheetEntryCount = TeamSheet_GetEntryCount,
        .sheetSetPlayer = TeamSheet_SetPlayer,
        .sheetFormation = TeamSheet_GetFormation,
        .sheetBaseFormation = TeamSheet_GetBaseFormation,
        .sheetSetFormation = TeamSheet_SetFormation,
        .sheetSetBaseFormation = TeamSheet_SetBaseFormation,
        .sheetSuspensionState = TeamSheet_GetSuspensionState,
        .sheetInjuryState = TeamSheet_GetInjuryState,
        .sheetSlotPairOwn = TeamSheet_GetSlotPairOwn,
        .sheetSlotPairMarked = TeamSheet_GetSlotPairMarked,
        .sheetSetSlotRoleOption = TeamSheet_SetSlotRoleOption,
        .sheetRoutine = TeamSheet_GetRoutine,
        .sheetSetRoutine = TeamSheet_SetRoutine,
        .sheetAltFormation = TeamSheet_GetAltFormation,
        .sheetSetAltFormation = TeamSheet_SetAltFormation,
        .sheetSyncBench = TeamSheet_SyncBench,
        .sheetRebuildShape = TeamSheet_RebuildShape,
        .sheetSetSubstitution = SheetSetSubstitution,
        .playerShirt = WorldDb_GetPlayerShirt,
        .playerAttribute = WorldDb_GetPlayerAttribute,
        .playerPosition = WorldDb_GetPlayerPosition,
        .playerFirstName = WorldDb_GetPlayerFirstName,
        .playerSurname = WorldDb_GetPlayerSurname,
        .formationName = Formation_GetName,
        .shapeManInSlot = TeamShape_GetManInSlot,
        .shapeSetSlot = TeamShape_SetSlot,
        .shapeRebuild = TeamShape_Rebuild,
        .matchPlayerId = MatchPlayer_GetPlayerId,
        .drawText = DrawBoardText,
        .closeBoard = MatchFlow_SetMatchRunning,
    };
    TeamMgmt_SetHooks(&teamMgmt);
    // The isOverAlt test looks at kicks taken and not at goals. It uses >= on both sides, so
    // counts of 5 and 4 give 0, while 5 and 5 already give 1, and 6 and 5 give 1 as well.
    static const ShootoutQuery shootout = {
        .lastResult = Shootout_GetLastResult,
        .isOverAlt = ShootoutPastFiveEach,
    };
    ShootoutQuery_Set(&shootout);
    // The replay screen's controls drive the user replay camera.
    ReplayControl replay = {};
    // The struct starts zeroed and is filled by assignment, so the missing-field warning does not
    // apply here: a field added to ReplayControl stays null until a line for it is added to this
    // list. The entries come from two sets of functions, Replay_ for the state, pause and stop,
    // and UserReplay_ for rewind, speed and view.
    replay.startPort = Replay_GetStartPort;
    replay.progress = Replay_GetProgress;
    replay.cameraTeam = Replay_GetCameraTeam;
    replay.stopFromMenu = Replay_StopFromMenu;
    replay.restart = UserReplay_Rewind;
    replay.togglePause = Replay_TogglePause;
    replay.setPlaybackSpeed = UserReplay_SetSpeed;
    replay.cameraNext = UserReplay_NextView;
    replay.cameraPrevious = UserReplay_PreviousView;
    replay.zoomStep = UserReplay_Zoom;
    replay.followPlayer = UserReplay_SelectPlayer;
    ReplayControl_Set(&replay);
    static const GeomHooks geom = {
        .cameraIndex = View_GetCameraIndex,
    };
    Geom_SetHooks(&geom);
    static const GoalFrameHooks goalFrame = {
        .netImpact = GoalNets_AddImpact,
    };
    GoalFrame_SetHooks(&goalFrame);
    static const StadiumCollisionHooks stadiumCollision = {
        .modelCount = Stadium_GetCollisionModelCount,
        .model = Stadium_GetCollisionModel,
        .outerModel = Stadium_GetOuterModel,
    };
    StadiumCollision_SetHooks(&stadiumCollision);
    static const AttributesHooks attributes = {
        .matchPlayerAttribute = MatchPlayer_GetAttribute,
        .matchPlayerFoot = MatchPlayer_GetFoot,
    };
    Attributes_SetHooks(&attributes);
    // Aftertouch_IsActive is also bound in the set-piece state and team statistics tables, so a
    // change to what it returns reaches all three modules.
    static const BallHooks ball = {
        .modelRadius = BallModel_GetRadius,
        .contactRecord = Replay_GetBallContactRecord,
        .aftertouchIsActive = Aftertouch_IsActive,
        .aftertouchOnKick = Aftertouch_OnKick,
        .gravityPerFrame = Gravity_GetPerFrame,
    };
    Ball_SetHooks(&ball);
    static const BallGuideHooks ballGuide = {
        .manAnimElapsed = ManAnim_GetElapsed,
    };
    BallGuide_SetHooks(&ballGuide);
    // The path code gets animation data from several sources: the bank for length and info,
    // AnimInfo for the contact frame, and ManAnim for the animation and frame a man is on now. The
    // AI supplies the release frame.
    static const BallPathHooks ballPath = {
        .animPropFlag6 = AnimProp_Flag6,
        .playerAIReleaseFrame = PlayerAI_GetReleaseFrame,
        .animBankLength = AnimBank_GetLength,
        .animBankCopyInfo = AnimBank_CopyInfo,
        .animInfoContactFrame = AnimInfo_GetContactFrame,
        .manAnimAnimId = ManAnim_GetAnimId,
        .manAnimFrame = ManAnim_GetFrame,
    };
    BallPath_SetHooks(&ballPath);
    // The clearAIMoveScales entry goes through the adapter, so Footballer can drop the scales
    // without knowing the AI record's layout or whether the man has one.
    static const FootballerHooks footballer = {
        .actionTimerSetContactEvent = ActionTimer_SetContactEvent,
        .animPropIsCurrentFlag4OrFresh = AnimProp_IsCurrentFlag4OrFresh,
        .manSetFacing = Man_SetFacing,
        .passTargetUpdateForFrameStep = PassTarget_UpdateForFrameStep,
        .selectionFlag1 = Selection_GetFlag1,
        .clearAIMoveScales = ClearAIMoveScales,
    };
    Footballer_SetHooks(&footballer);
    static const ManAnimHooks manAnim = {.playMove = ActionTimer_PlayEntry};
    ManAnim_SetHooks(&manAnim);
    // The last three entries are adapters, since what they offer is a field or part of a record
    // and not an existing function. Some field names differ from the function behind them, for
    // instance selectionIsTeamMateOfControlled, which is answered by
    // Selection_HasNoRecordButTeamHas, so search for the bound function when tracing a call.
    static const FootballerAnimHooks footballerAnim = {
        .actionRequestClearTurnRequest = ActionRequest_ClearTurnRequest,
        .actionRequestPossessionSwitch = ActionRequest_GetPossessionSwitch,
        .actionRequestReceiveTurnSwitch = ActionRequest_GetReceiveTurnSwitch,
        .actionRequestIsHumanControlled = ActionRequest_IsHumanControlled,
        .actionTimerPlayEntryAnim = ActionTimer_PlayEntryAnim,
        .footballerApplyContactClass = Footballer_ApplyContactClass,
        .manAnimStartMove = ManAnim_StartMove,
        .animPropResolveId = AnimProp_ResolveId,
        .animPropValue2 = AnimProp_Value2,
        .teamActionRotateByAngle = TeamAction_RotateByAngle,
        .cpuPadIsEnabled = CpuPad_IsEnabled,
        .playerAIFacingTarget = PlayerAI_GetFacingTarget,
        .animFlagsDirectionMirrored = AnimFlags_GetDirectionMirrored,
        .animFlagsValue84 = AnimFlags_GetValue84,
        .animFlagsTest = AnimFlags_Test,
        .animBankCopyInfo = AnimBank_CopyInfo,
        .animInfoContactOffset = AnimInfo_GetContactOffset,
        .animInfoDisplacement = AnimInfo_GetDisplacement,
        .animInfoSecondContactOffset = AnimInfo_GetSecondContactOffset,
        .animInfoTurn = AnimInfo_GetTurn,
        .animInfoReset = AnimInfo_Reset,
        .animInfoSetFacingOverride = AnimInfo_SetFacingOverride,
        .manApplyVelocity = Man_ApplyVelocity,
        .manCopyPosition = Man_CopyPosition,
        .manAnchorFacing = Man_GetAnchorFacing,
        .manAnchorPosition = Man_GetAnchorPosition,
        .manFacing = Man_GetFacing,
        .manHeight = Man_GetHeight,
        .manMoveTo = Man_MoveTo,
        .manQuantiseAngle = Man_QuantiseAngle,
        .manSetFacing = Man_SetFacing,
        .manAnimAnimId = ManAnim_GetAnimId,
        .manAnimHasStarted = ManAnim_HasStarted,
        .manAnimIsFinishing = ManAnim_IsFinishing,
        .manAnimPlay = ManAnim_Play,
        .manAnimCopy = ManAnim_GetCopy,
        .manAnimElapsed = ManAnim_GetElapsed,
        .selectionFlag1 = Selection_GetFlag1,
        .selectionFlag9 = Selection_GetFlag9,
        .selectionIsTeamMateOfControlled = Selection_HasNoRecordButTeamHas,
        .competitionKind = Competition_GetKind,
        .competitionMatchLength = Competition_GetMatchLength,
        .matchPlayerAttribute = MatchPlayer_GetAttribute,
        .discardAnimTurn = DiscardAnimTurn,
        .playedAnim = PlayedAnim,
        .currentAnimInfo = CurrentAnimInfo,
    };
    FootballerAnim_SetHooks(&footballerAnim);
    static const FrameTimingHooks frameTiming = {
        .matchInfoGameSpeed = MatchInfo_GetGameSpeed,
    };
    FrameTiming_SetHooks(&frameTiming);
    // The team sheet is reached here for reading and also for writing: teamSheetSetFormation and
    // teamSheetSetRoutine change the same sheet that the getters read and that team management
    // edits through its own table.
    static const MatchEntitiesHooks matchEntities = {
        .teamShapeMenBySlot = TeamShape_GetMenBySlot,
        .teamShapeIsSlotMapInForce = TeamShape_IsSlotMapInForce,
        .matchInfoPortEntry = MatchInfo_GetPortEntry,
        .teamSheetAltFormation = TeamSheet_GetAltFormation,
        .teamSheetBaseFormation = TeamSheet_GetBaseFormation,
        .teamSheetFormation = TeamSheet_GetFormation,
        .teamSheetPlayer = TeamSheet_GetPlayer,
        .teamSheetRoutine = TeamSheet_GetRoutine,
        .teamSheetSlotPairMarked = TeamSheet_GetSlotPairMarked,
        .teamSheetSlotRoleOption = TeamSheet_GetSlotRoleOption,
        .teamSheetSlotTacticA = TeamSheet_GetSlotTacticA,
        .teamSheetSlotTacticB = TeamSheet_GetSlotTacticB,
        .teamSheetTaker = TeamSheet_GetTaker,
        .teamSheetSetFormation = TeamSheet_SetFormation,
        .teamSheetSetRoutine = TeamSheet_SetRoutine,
    };
    MatchEntities_SetHooks(&matchEntities);
    static const MatchStatsHooks matchStats = {
        .replayActive = Replay_IsActive,
        .cutscenePlaying = Cutscene_IsPlaying,
        .restartDecisionKind = Restart_GetDecisionKind,
    };
    MatchStats_SetHooks(&matchStats);
    static const MechanicsHooks mechanics = {
        .animPropResolveId = AnimProp_ResolveId,
    };
    Mechanics_SetHooks(&mechanics);
    // The aiReachFrame entry returns its frame through a pointer that is written only on success,
    // so the collision code must check the result first. The keeperPlanResetTeam entry changes
    // keeper state, unlike the queries around it.
    static const MenCollisionHooks menCollision = {
        .cutscenePlaying = Cutscene_IsPlaying,
        .aiScheduleMode = AISchedule_GetMode,
        .playerAIBallRaceWinner = PlayerAI_GetBallRaceWinner,
        .manBodyModel = Man_GetBodyModel,
        .keeperPlanResetTeam = GKPlan_ResetTeam,
        .keeperStateFlag = GKState_GetFlag,
        .careerPlayerIs = CareerPlayer_Is,
        .careerPlayerFocusMode = CareerPlayer_GetFocusMode,
        .aiReachFrame = AIReachFrame,
    };
    MenCollision_SetHooks(&menCollision);
    // The playBallTaken entry replaces the holder's pending action with the ball-taken request, so
    // a call through it discards whatever that man had waiting.
    static const PossessionHooks possession = {
        .animPropFlag57 = AnimProp_Flag57,
        .animPropFlag6 = AnimProp_Flag6,
        .animPropIsCurrentFinishing = AnimProp_IsCurrentFinishing,
        .playBallTaken = PlayBallTaken,
        .manStateFindManWithBrainState = ManState_FindManWithBrainState,
        .aiScheduleSetMode = AISchedule_SetMode,
        .activeManSlotOfMan = ActiveMan_GetSlotOfMan,
        .selectionClearDisallowReason = Selection_ClearDisallowReason,
        .selectionDisallowMan = Selection_DisallowMan,
        .keeperActionIsSaveAnim = GKAction_IsSaveAnim,
    };
    Possession_SetHooks(&possession);
    static const SetPieceStateHooks setPieceState = {
        .findViewTarget = View_FindTarget,
        .kickExecSetSetPieceAim = KickExec_SetSetPieceAim,
        .aftertouchKind = Aftertouch_GetKind,
        .aftertouchIsActive = Aftertouch_IsActive,
        .powerBarPower = PowerBar_GetPower,
        .ballOutZSign = BallOut_GetZSign,
        .shootoutIsActive = Shootout_IsActive,
    };
    SetPieceState_SetHooks(&setPieceState);
    // The replayNoteSetPieceStart entry is bound to the adapter and not to
    // Replay_NoteSetPieceTaken. Binding that function directly would still tag the frame but would
    // no longer switch recording on.
    static const SetPieceStartHooks setPieceStart = {
        .replayIsActive = Replay_IsActive,
        .replayNoteSetPieceStart = ReplaySetPieceTaken,
        .viewSetCamera = View_SetCamera,
        .viewSetZoom = View_SetZoom,
        .viewSetRotation = View_SetRotation,
        .viewSetTarget = View_SetTarget,
        .viewResetSideOffset = View_ResetSideOffset,
        .viewSetMatchCameraStyle = View_SetMatchCameraStyle,
        .cameraOption = GameSettings_GetCameraOption,
    };
    SetPieceStart_SetHooks(&setPieceStart);
    static const TeamFocusHooks teamFocus = {
        .activeManNearestToBall = ActiveMan_GetNearestToBall,
    };
    TeamFocus_SetHooks(&teamFocus);
    // The two lambdas for injury and fitness drop any value the competition functions return and
    // fix the argument list to what the hook passes. They capture nothing, which is what lets them
    // convert to plain function pointers; a capture would stop this from compiling.
    static const TeamStatsHooks teamStats = {
        .pitchZoneThird = PitchZone_GetThird,
        .activeManSlotCount = ActiveMan_GetSlotCount,
        .activeManSlotOfMan = ActiveMan_GetSlotOfMan,
        .aftertouchIsActive = Aftertouch_IsActive,
        .competitionAddAppearance = Competition_AddAppearance,
        .competitionAddPlayerBookings = Competition_RecordBooking,
        .competitionAddPlayerCard = Competition_AddPlayerCard,
        .competitionAddPlayerGoals = Competition_AddPlayerGoals,
        .competitionKind = Competition_GetKind,
        .competitionGiveRandomInjury = [](int32_t playerId) { Competition_GiveRandomInjury(playerId); },
        .competitionSetPlayerFitness = [](int32_t playerId, int32_t fitness) { Competition_SetPlayerFitness(playerId, fitness); },
        .customSquadAddCareerStat = CustomSquad_AddCareerStat,
        .matchInfoAddMatchEvent = MatchInfo_AddMatchEvent,
        .matchInfoCommitFixture = MatchInfo_CommitFixture,
        .matchInfoFixture = MatchInfo_GetFixture,
        .matchInfoRoundStage =
            [] {
                const uint8_t *round = Competition_GetRound(MatchInfo_GetRound());
                // With no record for the current round the stage falls back to STAGE_GROUP, so the
                // statistics always get a stage. Otherwise one byte of the record is widened to
                // int, so a stored 3 comes back as 3. Both branches are cast to int, which also
                // makes int the lambda's return type.
                return round ? (int)round[ROUND_BYTE_STAGE] : (int)STAGE_GROUP;
            },
        .matchInfoResetFixtureEvents = MatchInfo_ResetFixtureEvents,
        .matchPlayerCountUsed = MatchPlayer_CountUsed,
        .matchPlayerAttribute = MatchPlayer_GetAttribute,
        .matchPlayerPlayerId = MatchPlayer_GetPlayerId,
        .matchPlayerRecordIndex = MatchPlayer_GetRecordIndex,
        .matchPlayerSquadIndex = MatchPlayer_GetSquadIndex,
        .challengeReportHasChallenge = ChallengeReport_HasChallenge,
        .challengeReportOpponent = ChallengeReport_GetOpponent,
        .challengeReportChallenger = ChallengeReport_GetChallenger,
        .challengeReportIsCleanTackle = ChallengeReport_IsCleanTackle,
        .foulReportInjury = FoulReport_GetInjury,
        .foulReportOffender = FoulReport_GetOffender,
        .foulReportVictim = FoulReport_GetVictim,
        .foulReportIsFoul = FoulReport_IsFoul,
        .shootoutGoals = Shootout_GetGoals,
        .shootoutIsActive = Shootout_IsActive,
    };
    TeamStats_SetHooks(&teamStats);
    // A conceded competition match reaches the match statistics.
    static const CompetitionMatchStatsHooks competitionStats = {
        .aggregateGoals = TeamStats_GetAggregateGoals,
        .addGoal = [](int team) { TeamStats_AddGoal(team, 0, 0, 0); },
        .computePercentages = TeamStats_ComputePercentages,
        .commitResult = TeamStats_CommitResult,
    };
    // This table runs the other way from the team statistics one: here the competition code
    // receives functions of the match statistics, so the two modules can call each other without
    // direct calls. Its addGoal passes zeros for the last three arguments, so a goal added this
    // way carries no detail beyond the team.
    Competition_SetMatchStatsHooks(&competitionStats);
}
