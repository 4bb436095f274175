/*
 * Builds a match, runs it frame by frame, draws it and takes it down, mostly by calling the other
 * modules in a fixed order. Handler_Init loads the data and starts the modules, and Handler_DeInit
 * undoes this. On each frame Handler_Update reads the pads, works out the frame's flags, runs one
 * tick of preparation, logic, physics and rules if allowed, and then updates camera, sound and
 * screens; Handler_Render draws the result. The flags and switches in the shared state decide
 * which of these parts run. A restart is only requested from outside and is carried out inside a
 * later update.
 */
#include "game/match/Handler.h"

#include <cmath>

#include "Core/file/File.h"
#include "Core/graphics/Viewport.h"
#include "Core/math/MathFunctions.h"
#include "Core/system/CRand.h"
#include "game/actions/ActionAnimData.h"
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
#include "game/actions/PlayerMarker.h"
#include "game/actions/Receive.h"
#include "game/actions/Run.h"
#include "game/actions/Situation.h"
#include "game/actions/TeamAction.h"
#include "game/ai/AIDifficulty.h"
#include "game/ai/AISchedule.h"
#include "game/ai/AISupport.h"
#include "game/ai/ActionAttr.h"
#include "game/ai/BallIntercept.h"
#include "game/ai/CallForBall.h"
#include "game/ai/ClosingDown.h"
#include "game/ai/CpuControl.h"
#include "game/ai/CpuPad.h"
#include "game/ai/CpuSubs.h"
#include "game/ai/InterceptPlan.h"
#include "game/ai/MarkHelper.h"
#include "game/ai/MarkRunners.h"
#include "game/ai/OffBallIdle.h"
#include "game/ai/PitchZone.h"
#include "game/ai/PlayerAI.h"
#include "game/ai/PossBrain.h"
#include "game/ai/PossPipeline.h"
#include "game/ai/PossSituation.h"
#include "game/ai/PossStage.h"
#include "game/ai/Pressure.h"
#include "game/ai/RunTarget.h"
#include "game/ai/SpaceAroundHolder.h"
#include "game/ai/TeamPosition.h"
#include "game/ai/TeamRoles.h"
#include "game/ai/TeamShape.h"
#include "game/ai/Threat.h"
#include "game/characters/AnimBank.h"
#include "game/characters/AnimFlags.h"
#include "game/characters/AnimObjects.h"
#include "game/characters/HeadLoad.h"
#include "game/characters/Man.h"
#include "game/characters/ManAnim.h"
#include "game/characters/ManBlend.h"
#include "game/characters/ManSkeleton.h"
#include "game/characters/NonPlayer.h"
#include "game/control/ActionExec.h"
#include "game/control/ActiveMan.h"
#include "game/control/Aftertouch.h"
#include "game/control/Challenge.h"
#include "game/control/HumanControl.h"
#include "game/control/OnBallEval.h"
#include "game/control/PadInput.h"
#include "game/control/PadSlot.h"
#include "game/control/PassTarget.h"
#include "game/control/PowerBar.h"
#include "game/control/RestartRole.h"
#include "game/control/Selection.h"
#include "game/control/Support.h"
#include "game/control/TackleAnim.h"
#include "game/control/TackleEditor.h"
#include "game/control/TackleOutcome.h"
#include "game/data/Competition.h"
#include "game/data/Formation.h"
#include "game/data/GameSettings.h"
#include "game/data/MatchInfo.h"
#include "game/data/MatchPlayer.h"
#include "game/data/TeamSheet.h"
#include "game/data/WorldDb.h"
#include "game/keeper/GKAction.h"
#include "game/keeper/GKAttr.h"
#include "game/keeper/GKCaption.h"
#include "game/keeper/GKCover.h"
#include "game/keeper/GKDistribution.h"
#include "game/keeper/GKGoalMouth.h"
#include "game/keeper/GKIntercept.h"
#include "game/keeper/GKMode.h"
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
#include "game/match/Ball.h"
#include "game/match/BallGuide.h"
#include "game/match/BallParams.h"
#include "game/match/BallPath.h"
#include "game/match/BodyCollision.h"
#include "game/match/CareerPlayer.h"
#include "game/match/Condition.h"
#include "game/match/CrowdMood.h"
#include "game/match/Footballer.h"
#include "game/match/FootballerModels.h"
#include "game/match/FrameTiming.h"
#include "game/match/GameRandom.h"
#include "game/match/GoalFrame.h"
#include "game/match/Heading.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/MatchScenario.h"
#include "game/match/MatchStats.h"
#include "game/match/MatchTick.h"
#include "game/match/Mechanics.h"
#include "game/match/MenCollision.h"
#include "game/match/PitchGeom.h"
#include "game/match/PitchGrid.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "game/match/StadiumCollision.h"
#include "game/match/Substitution.h"
#include "game/match/TeamFocus.h"
#include "game/match/TeamStats.h"
#include "game/presentation/Audio.h"
#include "game/presentation/AudioDirector.h"
#include "game/presentation/Cutscene.h"
#include "game/presentation/CutsceneDirector.h"
#include "game/presentation/Hud.h"
#include "game/presentation/Presentation.h"
#include "game/presentation/Replay.h"
#include "game/rules/ChallengeAngle.h"
#include "game/rules/ChallengeReport.h"
#include "game/rules/FreeKickWall.h"
#include "game/rules/MoveInstr.h"
#include "game/rules/Offside.h"
#include "game/rules/PlayerRuns.h"
#include "game/rules/RefDecision.h"
#include "game/rules/RefFollowUp.h"
#include "game/rules/Restart.h"
#include "game/rules/SetPieceDistrib.h"
#include "game/rules/SetPieceKick.h"
#include "game/rules/SetPieceMarking.h"
#include "game/rules/SetPiecePos.h"
#include "game/rules/SetPiecePosHelper.h"
#include "game/rules/SetPieceSeq.h"
#include "game/rules/SetPieceStart.h"
#include "game/rules/SetPieceTaker.h"
#include "game/rules/SetPieceTaking.h"
#include "game/rules/SetPieceTuning.h"
#include "game/rules/ShortPass.h"
#include "game/rules/Shootout.h"
#include "game/rules/TargetZone.h"
#include "game/rules/TargetZoneSupport.h"
#include "game/screens/TeamMgmt.h"
#include "game/common/ConfigPc.h"
#include "game/devtools/CustomBoot.h"
#include "game/devtools/DebugMenu.h"
#include "game/common/FileWrapper.h"
#include "game/devtools/GKTestBed.h"
#include "game/devtools/MatchDevTool.h"
#include "game/common/MemCheck.h"
#include "game/shell/ServiceLog.h"
#include "game/common/Tweak.h"
#include "game/common/VersionInfo.h"
#include "game/ui/Layout.h"
#include "game/ui/PadMap.h"
#include "game/ui/ScreenStack.h"
#include "game/world/BallModel.h"
#include "game/world/DepthOfField.h"
#include "game/world/Environment.h"
#include "game/world/StateRender.h"
#include "game/world/Transition.h"
#include "game/world/View.h"
#include "game/shell/MatchFlow.h"

namespace {

constexpr int kCameraTargets = 4;
// The count must pass this value, so the screen is pushed on the sixteenth waiting frame.
constexpr int kStatsDelayFrames = 15;
constexpr int kHoldFrames = 25;
// The animation the men are put into when a match is built and at restarts of types 1 to 7.
// Handler_LoadMen also makes it the default.
constexpr int kRestartAnim = 908;
// The order is fixed: Handler_UpdateCameraTargets addresses the targets by their index in this
// list.
const char *const kCameraTargetNames[kCameraTargets] = {"Ball", "Player", "Ball Pos Pla", "Ball Focal Point"};

// Most of these flags are worked out afresh in Handler_ComputeFrameFlags and hold for the rest of
// that frame.
struct HandlerState {
    // Set as the last part of the build and cleared in teardown. Handler_Update leaves the view
    // alone while it is 0.
    int32_t built;
    // Ids found by name in Handler_Init, -1 before that.
    int32_t cameraTargets[kCameraTargets];
    int32_t switches[HANDLER_SWITCH_COUNT];
    // Stays set until Handler_InitModules clears it, so a request made during a replay waits for
    // the replay to end.
    int32_t restartRequested;
    int32_t simulate;
    int32_t updateReplay;
    int32_t followCamera;
    int32_t audioDirectorOn;
    // The request as granted for this frame. Handler_RestartMatch clears it.
    int32_t restartNow;
    int32_t statsScreenShown;
    int32_t statsDelay;
    uint32_t padState;
    int32_t cutsceneCamera;
    // Set only after the distance table was allocated, so Handler_FreeMechanics knows whether
    // there is one to free.
    int32_t mechanicsLoaded;
};
HandlerState s = {0, {-1, -1, -1, -1}, {}, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// Kept between calls because the sections are compared in pairs later: build with teardown, and
// loading the men with unloading them.
MemCheckSection s_initSection;
MemCheckSection s_deinitSection;
MemCheckSection s_loadMenSection;
MemCheckSection s_unloadSection;

// The steps taken by fully built match modules are noted in the service
// log too, so that the order of the lists can be checked as a whole.
void Note(const char *name) { ServiceLog_Record(name, 0); }

bool PositioningTestBed() { return GKTestBed_IsPositioning() != 0; }

// Finishes one step for all active men before the caller goes on, so consecutive calls act as
// separate passes.
template <typename Fn>
void ForEachActiveMan(Fn fn)
{
    ManIterator it;
    for (Footballer *f = MatchEntities_FirstActiveMan(&it); f; f = MatchEntities_NextActiveMan(&it)) fn(f);
}

void ClearKickRecord()
{
    // A missing record is passed over; otherwise all its fields go back to their defaults.
    KickRecord *record = MatchEntities_GetKickRecord(0);
    if (record) *record = KickRecord{};
}

// Kick-off rest place of a man: team 0 at x = +50, team 1 at x = -50, the
// outfield men spread along z, the goalkeeper at z = -15.
void RestPlace(int team, int slot, float *x, float *z)
{
    *x = team == 0 ? 50.0f : -50.0f;
    *z = slot == 0 ? -15.0f : (float)(slot * 2 - 10);
}

// The round kind matters for competition kind 4 alone, where round 2 gives 3 and other rounds give
// 2. Kinds not listed give -1.
int AnimObjectsMode(int competitionKind, int roundKind)
{
    switch (competitionKind) {
    case 2: return 1;
    case 3: return 0;
    case 4: return roundKind == 2 ? 3 : 2;
    case 5: return 4;
    default: return -1;
    }
}

// Makes sixteen men a team: slots 0 to 10 go to the footballers' models, slots 11 to 15 to bench
// places 0 to 4.
void CreateMen()
{
    for (int team = 0; team < 2; team++) {
        for (int slot = 0; slot < 16; slot++) {
            ManDesc desc;
            Man_InitDesc(&desc);
            desc.team = team;
            desc.slot = slot;
            desc.playerId = MatchPlayer_GetPlayerId(team, slot);
            // Slot 0 counts as a goalkeeper whoever fills it. A man on the bench counts only if he
            // has a positive player id and his first position in the database is 0.
            const bool keeper = slot == 0 || (slot > 10 && WorldDb_GetPlayerPosition(desc.playerId, 0) == 0 &&
                                              desc.playerId > 0);
            // Kits 0 and 1 are team 0's outfield men and goalkeeper, 2 and 3 the same for team 1.
            // A reserve goalkeeper of team 1 gets 3.
            desc.kit = keeper ? (team == 0 ? 1 : 3) : (team == 0 ? 0 : 2);
            desc.shirtNumber = slot + 1;
            Man *man = Man_Create(&desc);
            if (slot < 11) {
                FootballerModels_Set(ManRef{team, slot}, man);
            } else {
                FootballerModels_SetBench(team, slot - 11, man);
                // Men on the bench are created up front but stay hidden until needed. Creation may
                // give no man, so the pointer is tested before it is written through.
                if (man) {
                    Man_SetPosition(man, 0.0f, 0.0f, 0.0f);
                    man->visible = 0;
                }
            }
        }
    }
}

// Every active man's action-request frame start, then the request and
// restart controllers' frame starts.
void FrameStartMenSteps()
{
    ForEachActiveMan([](Footballer *f) { ActionRequest_FrameStart(f); });
    // The men's own requests start their frame first, then the controllers that work across all
    // men.
    ActionRequest_BeginFrame();
    Restart_FrameStart();
}

} // namespace

// ---- build and teardown ------------------------------------------------------

void Handler_PrepareTeams()
{
    if (MatchScenario_IsActive()) MatchScenario_Apply(0x80);
    TeamSheet_SetInMatch(0);
    if (Competition_GetKind() == 1) {
        // The preset table is data; without it the sheets fill the players.
        TeamSheet_FillMatchPlayers();
        return;
    }
    // Has to come before the fill, so that the match players are taken from sheets that already
    // have their goalkeepers.
    if (Competition_GetKind() == 7) TeamSheet_EnsureGoalkeepers();
    TeamSheet_FillMatchPlayers();
}

// The order matters in several places: models are reset before the men fill them, modules start
// before the men are bound, and the two-leg scores go in after the team statistics were reset. Its
// result is always 0.
int Handler_Init()
{
    ServiceLog_Record("Handler_Init", 0);
    // 1
    MemCheck_ResetList();
    // Covers the whole build and is closed near the end. Handler_DeInit compares it with its own
    // section.
    MemCheck_BeginSection(&s_initSection, "Handler_Init");
    // 2: the match data loads in the background while the loading screen draws.
    FileWrapper_BeginBackground();
    // 3
    const int competitionKind = Competition_GetKind();
    const int roundKind = MatchInfo_GetRoundKind();
    // The backup is what Handler_RestartMatch restores, so it has to be taken before the match can
    // change the sheets.
    TeamSheet_Backup();
    for (int side = 1; side >= 0; side--) Competition_SaveUserTeamSheet(TeamSheet_GetClubId(side), side);
    TeamSheet_SetInMatch(1);
    // 4
    int32_t skuValue = 0;
    VersionInfo_GetSkuValue(&skuValue);
    AnimBank_Load(0);
    // 5
    Audio_SetGameMode(1, 0, 0);
    View_ResetSideOffset();
    View_SetMatchCameraStyle(GameSettings_GetCameraOption());
    View_SetAspect(GameSettings_IsWidescreen());
    // 6
    Formation_LoadPositions();
    Note("MatchStats_Reset");
    MatchStats_Reset();
    HumanControl_Reset();
    // 7: the environment's options from the launcher settings.
    for (int option = 1; option <= 4; option++) ConfigPc_IsOptionEnabled(option);
    // 8
    FootballerModels_Reset();
    // Fills the model table just reset; a reset after this point would lose the men.
    Handler_LoadMen();
    Environment_Init();
    BallModel_Load();
    Receive_Start();
    // 9
    ManFlags_Start();
    GKGoalMouth_Start();
    // 10
    Handler_StartMatch();
    // 11
    if (!MatchDevTool_IsTool7()) {
        // Comes after Handler_StartMatch, whose module start resets the footballers. The men then
        // get a pose and one update, so they stand properly before the first tick.
        MatchEntities_BindMen();
        ForEachActiveMan([](Footballer *f) {
            Man *man = Footballer_GetMan(f);
            ManAnim_PlayDefault(man, 1, kRestartAnim);
            Man_Update(man);
        });
    }
    // 12
    Man_SetSpecularPower(1);
    // The ids must be known before Handler_UpdateCameraTargets runs, as it writes through them.
    for (int i = 0; i < kCameraTargets; i++) s.cameraTargets[i] = View_FindTarget(kCameraTargetNames[i]);
    Handler_UpdateCameraTargets();
    // Called directly because Handler_Update's own view step waits for the built flag, which is
    // still to be set.
    View_Update();
    // 13
    BodyCollision_Init();
    Cutscene_Init();
    CutsceneDirector_Start();
    // Round kind 14 and competition kind 1 start the director without enabling it.
    if (roundKind != 14 && competitionKind != 1) CutsceneDirector_Enable();
    // 14
    AnimObjects_Init(AnimObjectsMode(competitionKind, roundKind));
    // 15
    AnimBank_SetInMatch(1);
    // Must follow Handler_StartMatch, because starting the modules resets the team statistics that
    // take these scores.
    Handler_SetupTwoLegTie();
    Transition_Reset();
    StateRender_SetState(8, nullptr);
    // 16
    Handler_LoadMechanics();
    Cutscene_LoadArchive(1);
    // 17
    if (MatchScenario_IsActive()) MatchScenario_Apply(0x7A);
    // 18
    Transition_StartCovering();
    // Jumps straight to the covered state and then uncovers, so the match appears through the
    // transition without a covering phase first.
    Transition_JumpCovered();
    Transition_StartUncovering();
    // 19
    FileWrapper_EndBackground();
    MemCheck_EndSection(&s_initSection);
    MemCheck_Report();
    // Last, when everything the frame functions use has been set up.
    s.built = 1;
    s.restartNow = 0;
    s.padState = 0;
    return 0;
}

// Takes the match down: first the users of the data, then the men, the environment and the models.
// The result tells whether the memory sections of build and teardown balance.
int Handler_DeInit()
{
    ServiceLog_Record("Handler_DeInit", 0);
    // 1
    Handler_FreeMechanics();
    Cutscene_LoadArchive(0);
    MemCheck_BeginSection(&s_deinitSection, "Handler_DeInit");
    // 2
    Transition_Free();
    AnimBank_SetInMatch(0);
    AnimBank_Unload();
    AnimObjects_DeInit();
    CutsceneDirector_End();
    Cutscene_DeInit();
    // 3
    Handler_ResetModules(0);
    MatchDevTool_EndMatch();
    Replay_DeInit();
    Note("TeamFocus_Stop");
    TeamFocus_Stop();
    AudioDirector_DeInit();
    // 4
    ManFlags_Stop();
    GKGoalMouth_End();
    BodyCollision_DeInit();
    Environment_DeInit();
    // The men go after Handler_ResetModules has reset the modules that worked with them.
    Handler_Unload();
    Receive_End();
    Formation_FreePositions();
    TeamSheet_ResetMatchFlags(1);
    TeamSheet_ResetMatchFlags(0);
    BallModel_Unload();
    // 5
    Audio_StopAllVoices();
    Audio_StopStreams();
    Audio_SetGameMode(0, -1, -1);
    MatchPlayer_ClearUsed();
    View_SetAspect(0);
    // 6
    if (MatchScenario_WasStarted()) MatchScenario_Stop();
    // A scenario can have been started in two ways, each with its own flag and its own stop, so
    // both are tested.
    if (MatchScenario_WasStartedWith()) MatchScenario_StopWith();
    // 7
    s.built = 0;
    MemCheck_HeapCheck(0);
    MemCheck_EndSection(&s_deinitSection);
    return MemCheck_IsBalanced(&s_initSection, &s_deinitSection);
}

int Handler_IsBuilt() { return s.built; }

// Brings a loaded match to its kick-off state. The men and their models must already exist, as
// nothing here loads them.
void Handler_StartMatch()
{
    // 1
    MatchDevTool_ReadSettings();
    MatchDevTool_SetFromRoundKind(MatchInfo_GetRoundKind());
    // The developer tool settings come before the modules start, because starting them already
    // asks which tool is on.
    MatchDevTool_SetHumanSides(MatchInfo_GetHumanTeams());
    Presentation_SetStatsShown(0);
    // 2
    Handler_StartModules();
    // 3
    Replay_InitRecorder();
    Cutscene_Reset();
    // Keeper practice uses mode 2, any other match 3. The practice flag is settled while the
    // modules start, so this has to come after them.
    AudioDirector_Init(MatchEntities_IsKeeperPractice() == 1 ? 2 : 3);
    // 4
    Note("TeamFocus_Start");
    TeamFocus_Start();
    Replay_Init();
    Presentation_Init();
    Note("MatchPhase_Reset");
    MatchPhase_Reset();
    Hud_InitPanels();
    // 5: the match enters its first stoppage.
    MatchPhase_RequestTransition(1);
    // Carries out the requested transition at once, so the match is already in its stoppage when
    // the first frame comes.
    MatchPhase_Update();
}

// Starts the same match again without reloading men or models. Handler_Update calls it in the
// middle of a frame, just before the tick, which is why it repeats the frame-start steps at its
// end.
void Handler_RestartMatch()
{
    // 1
    if (SetPieceState_IsInProgress()) SetPieceStart_OnTaken();
    // A running cutscene and the audio director belong to the match being abandoned, so they stop
    // before the modules are reset.
    Cutscene_Stop();
    AudioDirector_DeInit();
    // 2
    Handler_ResetModules(1);
    // 3
    TeamSheet_Restore();
    // Fills the players from the sheets just restored from the backup, which takes back changes
    // made during the match. The models follow, and only then do the modules start again.
    TeamSheet_FillMatchPlayers();
    Substitution_RestoreModels();
    // 4
    Handler_RestartModules();
    HumanControl_Reset();
    AudioDirector_Init(MatchEntities_IsKeeperPractice() == 1 ? 2 : 3);
    MatchStats_Reset();
    Cutscene_Reset();
    Replay_Reset();
    Presentation_Init();
    MatchPhase_Reset();
    // 5
    if (MatchScenario_IsActive()) MatchScenario_Apply(0xFA);
    // 6
    MatchPhase_RequestTransition(1);
    // As in Handler_StartMatch, the stoppage is entered at once. The pending mark is then cleared,
    // as Handler_Update does at the start of a frame.
    MatchPhase_Update();
    MatchPhase_ClearPendingTransition();
    // Handler_Update ran these steps before the restart, and the module reset has since undone
    // them.
    FrameStartMenSteps();
    // The grant has been used. The request itself was cleared at the end of Handler_InitModules,
    // so the next frame does not restart again.
    s.restartNow = 0;
    s.padState = 0;
}

// Ends play but keeps men, models and environment loaded; Handler_DeInit is the one that frees
// them.
void Handler_EndMatch()
{
    Handler_ResetModules(0);
    MatchDevTool_EndMatch();
    Replay_DeInit();
    TeamFocus_Stop();
    AudioDirector_DeInit();
}

// Starts all match modules. With firstStart 0 it takes the restart variants of the modules that
// Handler_ResetModules(1) left alone; the rest start the same way both times.
void Handler_InitModules(int firstStart)
{
    const int first = firstStart ? 1 : 0;
    // 1
    RestartRole_Init();
    // 2
    if (first) {
        // The debug menu item "Toggle Anim Selection Editor" with argument 8.
        ServiceLog_Record("DebugMenu.ToggleAnimSelectionEditor", 8);
        Challenge_Init();
        TackleAnim_Init();
        TackleOutcome_Init();
        Note("PitchGeom_InitPosts");
        PitchGeom_InitPosts();
    }
    // 3
    ChallengeAngle_Init();
    Situation_Init();
    // 4
    Note("FrameTiming_Init");
    // Ahead of the other modules because the frame time is read further down, for the animation
    // step.
    FrameTiming_Init();
    Note("MatchTick_Reset");
    MatchTick_Reset();
    PadSlot_Init();
    Note("MatchEntities_InitMatch");
    MatchEntities_InitMatch();
    ManAction_Init();
    ActionRequest_Init();
    Note("BallParams_Reset");
    BallParams_Reset();
    Note("CareerPlayer_Start");
    CareerPlayer_Start();
    AIDifficulty_InitDebugItem();
    // 5
    Note("Ball_Reset");
    // The centre spot, with the ball's centre one radius up so that it rests on the ground at y 0.
    const Vector4 spot = {0.0f, Ball_GetRadius(), 0.0f, 1.0f};
    Ball_Reset(MatchEntities_GetBall(), &spot);
    ClearKickRecord();
    // 6
    Handler_ResetMen();
    Note("TeamStats_Reset");
    TeamStats_Reset();
    Note("Substitution_Init");
    Substitution_Init();
    Note("Condition_Reset");
    Condition_Reset();
    Presentation_InitMatchValues();
    Note("Ball_ComputePhysicsConstants");
    // Constants that depend on the frame time. RefreshFrameConstants works them out again when
    // that time changes.
    Ball_ComputePhysicsConstants();
    GoalFrame_Init();
    Note("Heading_InitTuning");
    Heading_InitTuning();
    AnimProp_Init();
    Note("Possession_Init");
    Possession_Init();
    Note("MatchEntities_ResetTuningValues");
    MatchEntities_ResetTuningValues();
    // 7
    if (first) {
        AnimFlags_Init();
        BallIntercept_Init();
        InterceptPlan_Init();
        CallForBall_Init();
    } else {
        // After a restart these four were not reset, so they get their restart call in place of a
        // full start.
        AnimFlags_Restart();
        BallIntercept_Restart();
        InterceptPlan_Restart();
        CallForBall_Restart();
    }
    // 8
    ActiveMan_Init();
    KickExec_InitA();
    KickExec_InitB();
    KickExec_InitC();
    PlayerMarker_Init();
    Run_InitA();
    if (first) Run_InitB();
    Run_InitC();
    Run_InitD();
    PassTarget_Init();
    PassTarget_InitB();
    KickExec_InitD();
    Support_Init();
    ActionAnimData_Init();
    KickAction_Init();
    KickAction_InitHook();
    TeamAction_Init();
    KickAction_InitB();
    PassChoice_Init();
    TeamAction_InitHook();
    ActionUpdate_Init();
    ActionTimer_Init();
    // 9
    if (first) {
        ActionTimer_InitB();
        AISchedule_Init();
        AISchedule_InitB();
        AISupport_Init();
    } else {
        ActionTimer_Restart();
        AISchedule_Restart();
        AISupport_Restart();
        AISchedule_RestartB();
    }
    // 10
    Note("Attributes_Init");
    Attributes_Init();
    ManState_Init();
    if (first) {
        ActionAttr_Init();
    } else {
        // The challenge and tackle modules had their full start in the first build, which a
        // restart skips, so they are only set up again here.
        Challenge_Setup(1);
        TackleAnim_RestartHook();
        Challenge_RestartHook();
        ActionAttr_Restart();
    }
    // 11
    RefFollowUp_Init();
    PlayerAI_InitA();
    PlayerAI_InitB();
    PlayerAI_InitC();
    PlayerAI_InitD();
    PlayerAI_InitE();
    OnBallEval_Init();
    PowerBar_Init();
    // Takes the frame time that FrameTiming_Init prepared above.
    Man_SetAnimStep(FrameTiming_GetDt());
    Note("BallPath_Init");
    BallPath_Init();
    Note("BallGuide_Init");
    BallGuide_Init();
    Threat_Init();
    TeamShape_Init();
    // 12
    SetPieceKick_Init();
    SetPieceDistrib_Init();
    SetPieceTaker_InitA();
    SetPieceTaker_InitB();
    SetPieceTuning_Init();
    SetPieceTaker_Reset();
    ShortPass_Init();
    SetPieceTaker_InitC();
    MoveInstr_Init();
    TargetZone_Init();
    SetPiecePosHelper_Init();
    TargetZoneSupport_Init();
    // 13
    TeamShape_InitB();
    TeamPosition_Init();
    RunTarget_Init();
    OffBallIdle_Init();
    // The module is told which case it is: 0 for the first start, 1 for a restart.
    MoveChoice_Init(first ? 0 : 1);
    CallForBall_InitB();
    MarkHelper_Init();
    PitchZone_Init();
    // 14
    Restart_Init();
    RefDecision_Init();
    Note("PitchGrid_Init");
    PitchGrid_Init();
    Offside_Init();
    MenCollision_Init();
    // 15
    Note("MatchClock_Init");
    MatchClock_Init();
    Note("Angle_Init");
    Angle_Init();
    Note("GameRandom_ResetSequence");
    GameRandom_ResetSequence();
    // Needs the clock started above. In practice the lengths set here are replaced further down by
    // Handler_SetupPracticeMen.
    Handler_SetupClock();
    // 16: the CPU possessor brain.
    SpaceAroundHolder_Init();
    Pressure_Init();
    PossSituation_Init();
    for (int stage = 0; stage < 13; stage++) PossStage_Init(stage);
    PossSituation_InitB();
    PossPipeline_Init();
    PossBrain_Init();
    TeamShape_InitC();
    PossPipeline_InitB();
    CpuControl_Init();
    CallForBall_InitC();
    ClosingDown_Init();
    // 17: goalkeepers and set pieces.
    GKIntercept_Init();
    GKMode_Init();
    GKPosition_Init();
    GKGoalMouth_Init();
    GKDistribution_Init();
    SetPieceSeq_Init();
    FreeKickWall_Init();
    SetPiecePos_Init();
    PlayerRuns_Init();
    MarkRunners_Init();
    SetPieceStart_Init();
    SetPieceTaking_Init();
    GKRecover_Init();
    ActionAnimData_InitB();
    GKAttr_Init();
    GKState_Init();
    GKReach_Init();
    GKShotWatch_Init();
    GKPlan_Init();
    GKSaveDecision_Init();
    GKAction_Init();
    GKSaveHierarchy_Init();
    GKCaption_Init();
    RunTarget_InitB();
    CpuSubs_Init();
    TargetZoneSupport_InitB();
    GKSave_Init();
    SetPieceMarking_Init();
    CpuPad_Init();
    // 18
    Note("TeamFocus_Start");
    TeamFocus_Start();
    // Late on purpose: the men and the clock must be in place before men are taken out and the
    // clock is given its practice length.
    Handler_SetupPracticeMen(0);
    // 19
    ManFlags_StartHook();
    KickExec_StartHook();
    PowerBar_StartHook();
    Run_InitE();
    Aftertouch_Init();
    Support_InitB();
    GKCover_Init();
    // Answers the restart request. Left set, it would start the match again on the next frame
    // without a replay.
    s.restartRequested = 0;
}

void Handler_StartModules()
{
    Handler_InitModules(1);
    Handler_SetSwitchDefaults();
}

// Also drops team-management changes still waiting, so they are not applied to the new match.
void Handler_RestartModules()
{
    Handler_InitModules(0);
    Handler_SetSwitchDefaults();
    TeamMgmt_ClearPending();
}

// With keepDebug 1, as on a restart, the two guarded groups keep their state and
// Handler_InitModules(0) calls their restart variants. With 0 all of them are reset, as at the end
// of a match.
void Handler_ResetModules(int keepDebug)
{
    Note("CareerPlayer_Reset");
    CareerPlayer_Reset();
    RestartRole_Reset();
    Note("BallPath_Disable");
    BallPath_Disable();
    Note("BallGuide_Cancel");
    BallGuide_Cancel();
    TeamShape_Reset();
    CpuPad_Reset();
    TeamPosition_Reset();
    ActionRequest_Reset();
    ActionRequest_ResetB();
    RunTarget_Reset();
    OffBallIdle_Reset();
    MoveChoice_Reset();
    CallForBall_Reset();
    MarkHelper_Reset();
    PitchZone_Reset();
    Threat_Reset();
    PossSituation_Reset();
    // The reset order follows the stage numbers, and number 6 is given to the team shape instead.
    for (int stage = 0; stage < 12; stage++) {
        // The shape takes its turn among the stage modules.
        if (stage == 6) TeamShape_Reset();
        else PossStage_Reset(stage);
    }
    PossPipeline_Reset();
    PossPipeline_ResetB();
    PossPipeline_ResetC();
    Note("TeamStats_Reset");
    TeamStats_Reset();
    Note("MatchClock_Reset");
    MatchClock_Reset();
    GKPosition_Reset();
    GKGoalMouth_Reset();
    GKMode_Reset();
    GKGoalMouth_ResetB();
    PlayerRuns_Reset();
    SetPiecePos_Reset();
    FreeKickWall_Reset();
    SetPiecePos_ResetB();
    PlayerRuns_ResetB();
    MarkRunners_Reset();
    GKPlan_Reset();
    GKSaveDecision_Reset();
    GKShotWatch_Reset();
    GKRecover_Reset();
    GKShotWatch_ResetB();
    GKSaveHierarchy_Reset();
    GKReach_Reset();
    RunTarget_ResetB();
    AIDifficulty_Reset();
    TargetZoneSupport_Reset();
    ActionAnimData_Reset();
    GKState_Reset();
    GKRecover_ResetB();
    GKIntercept_Reset();
    TargetZoneSupport_ResetB();
    RefFollowUp_Reset();
    Note("TeamFocus_Stop");
    TeamFocus_Stop();
    SetPieceDistrib_Reset();
    SetPieceKick_Reset();
    SetPieceTuning_Reset();
    SetPieceTaker_ResetB();
    SetPieceTaker_ResetC();
    SetPieceTaker_ResetD();
    ShortPass_Reset();
    MoveInstr_Reset();
    TargetZone_Reset();
    SetPiecePosHelper_Reset();
    SetPieceMarking_Reset();
    GKSave_Reset();
    ActionUpdate_Reset();
    PassChoice_Reset();
    if (!keepDebug) {
        TackleEditor_Reset();
        TackleAnim_Reset();
    }
    ChallengeReport_Reset();
    Situation_ResetHook();
    // Must match the first-start branches of Handler_InitModules. A module reset here on a restart
    // would get only its restart call and miss its full start.
    if (!keepDebug) {
        AnimFlags_Reset();
        ActionTimer_Reset();
        TackleAnim_ResetB();
        TackleOutcome_Reset();
        Challenge_Reset();
        Challenge_ResetB();
        Challenge_ResetC();
        CallForBall_ResetB();
        BallIntercept_Reset();
        InterceptPlan_Reset();
        Run_Reset();
        ActionTimer_ResetB();
        AISchedule_Reset();
        AISchedule_ResetB();
        AISupport_Reset();
    }
    ActionAttr_Hook();
    ManFlags_ResetHook();
    KickExec_Reset();
}

// Only stores the request; any value but 0 counts. Handler_Update restarts the match on a frame
// that simulates while no replay is active.
void Handler_SetFrameMode(int value)
{
    ServiceLog_Record("Handler_SetFrameMode", value);
    s.restartRequested = value;
}

int Handler_GetFrameMode() { return s.restartRequested; }

// The models are made while the head archives are open and finished after these are closed.
// Loading is measured so that Handler_Unload can check that it frees the same amount.
void Handler_LoadMen()
{
    // 1
    MemCheck_BeginSection(&s_loadMenSection, "Handler_LoadMen : Man_Create AND ManBlend_CreateSmodelsInGame");
    // 2
    HeadLoad_OpenArchives();
    HeadLoad_LoadShared();
    NonPlayer_StartLoading();
    // In this round kind all references are marked inactive, so the loops over active men find
    // nobody.
    if (MatchInfo_GetRoundKind() == 13) {
        // 3: the head viewer creates no footballers.
        Man_Load();
        ManIterator it;
        for (int ok = MatchEntities_FirstRef(&it); ok; ok = MatchEntities_NextRef(&it))
            MatchEntities_SetManActive(ManRef{it.team, it.slot}, 0);
        HeadLoad_CloseArchives();
    } else {
        // 4 - 6
        Man_Load();
        // Has to stay between opening and closing the head archives.
        CreateMen();
        HeadLoad_CloseArchives();
        HeadLoad_Finish();
        NonPlayer_Load();
    }
    // 7
    MemCheck_EndSection(&s_loadMenSection);
    Man_SetDefaultAnim(kRestartAnim);
}

// The reverse of Handler_LoadMen for the men; the result tells whether the two memory sections
// balance.
int Handler_Unload()
{
    MemCheck_BeginSection(&s_unloadSection, "Handler_Unload : Man_Create AND ManBlend_CreateSmodelsInGame");
    for (int team = 0; team < 2; team++) {
        for (int slot = 0; slot < 16; slot++) {
            Man *man;
            if (slot < 11) {
                man = FootballerModels_Get(ManRef{team, slot});
                // The table entry is emptied before the man is destroyed, so nobody can fetch a
                // dead man from it.
                FootballerModels_Set(ManRef{team, slot}, nullptr);
            } else {
                man = FootballerModels_GetBench(team, slot - 11);
                FootballerModels_SetBench(team, slot - 11, nullptr);
            }
            Man_Destroy(man);
        }
    }
    NonPlayer_Release();
    Man_ReleaseMatchData();
    MemCheck_EndSection(&s_unloadSection);
    return MemCheck_IsBalanced(&s_loadMenSection, &s_unloadSection);
}

void Handler_ResetMen()
{
    Note("Handler_ResetMen");
    ManIterator it;
    // Walks all footballers, not just the active ones, so men taken out earlier are put back in
    // place too.
    for (Footballer *f = MatchEntities_FirstMan(&it); f; f = MatchEntities_NextMan(&it)) {
        const int team = Footballer_GetTeam(f);
        const int slot = Footballer_GetSlot(f);
        float x = 0.0f, z = 0.0f;
        // An outfield man's z is twice his slot less 10: slot 1 stands at -8, slot 5 at 0 and slot
        // 10 at 10.
        RestPlace(team, slot, &x, &z);
        Footballer_Reset(f, ManRef{team, slot}, x, 0.0f, z);
    }
}

void Handler_LoadMechanics()
{
    // Without the file layer (tools and tests that build a match from code)
    // there are no tables to read.
    if (!File_IsInitialised() || s.mechanicsLoaded) return;
    // A result other than 0 means the table was not allocated. The loaded mark then stays 0 and
    // Handler_FreeMechanics has nothing to do.
    if (Mechanics_AllocDistanceTable() != 0) return;
    Mechanics_Load();
    s.mechanicsLoaded = 1;
}

void Handler_FreeMechanics()
{
    if (!s.mechanicsLoaded) return;
    Mechanics_FreeDistanceTable();
    s.mechanicsLoaded = 0;
}

// Everything runs by default except the presentation tick, which Handler_TickPrepare turns on only
// for the steps of a stoppage.
void Handler_SetSwitchDefaults()
{
    for (int kind = 0; kind < HANDLER_SWITCH_COUNT; kind++) s.switches[kind] = 1;
    s.switches[HANDLER_SWITCH_PRESENTATION] = 0;
}

// A kind out of range is ignored. Several switches are worked out again on each frame or tick, so
// a value set here may not last.
void Handler_SetUpdateSwitch(int kind, int value)
{
    if (kind < 0 || kind >= HANDLER_SWITCH_COUNT) return;
    s.switches[kind] = value;
}

int Handler_GetUpdateSwitch(int kind)
{
    if (kind < 0 || kind >= HANDLER_SWITCH_COUNT) return 0;
    // Under the positioning test bed all switches read as off, while the stored values stay as
    // they are for later.
    if (PositioningTestBed()) return 0;
    return s.switches[kind];
}

// Setting 2 gives 15 minutes. A setting outside 0 to 3 falls back to 5.
int Handler_MatchLengthMinutes(int setting)
{
    static const int32_t kMinutes[4] = {5, 10, 15, 20};
    return setting >= 0 && setting < 4 ? kMinutes[setting] : 5;
}

// Gives the clock two lengths: the playing time from the settings, and the 90 minutes the match
// stands for. A setting of 1 pairs 10 minutes with those 90.
void Handler_SetupClock()
{
    Note("Handler_SetupClock");
    const int32_t clockMs = MatchClock_TimeToMs(0, Handler_MatchLengthMinutes(Competition_GetMatchLength()), 0);
    const int32_t gameMs = MatchClock_TimeToMs(0, 90, 0);
    MatchClock_Setup(clockMs, gameMs, MatchEntities_IsKeeperPractice() ? 1 : 0);
}

// Called once with 0 when the modules start and again with 1 on each tick, which keeps the chosen
// men out if something made them active again.
void Handler_SetupPracticeMen(int fromTick)
{
    // Only practice (tool 5) and the shot tool (tool 11) thin the teams out.
    if (!MatchDevTool_IsTool5() && !MatchDevTool_IsTool11()) return;
    MatchEntities_SetKeeperPractice(1);
    const int forced = CustomBoot_GetForceNumPlayersPerTeam();
    const int menB = MatchEntities_GetMenCount(1);
    const int keepB = forced ? CustomBoot_GetPlayersTeamB() : 0;
    // Keeps the goalkeeper and the last keepB men of team 1. With 11 men and 3 to keep, slots 1 to
    // 7 go out and 8 to 10 stay. Without forced numbers all outfield men go.
    for (int slot = 1; slot < menB - keepB && slot < 11; slot++) MatchEntities_SetManActive(ManRef{1, slot}, 0);
    if (forced) {
        const int menA = MatchEntities_GetMenCount(0);
        const int keepA = CustomBoot_GetPlayersTeamA();
        for (int slot = menA - keepA + 1; slot < menA && slot < 11; slot++) {
            if (slot >= 1) MatchEntities_SetManActive(ManRef{0, slot}, 0);
        }
    }
    if (!fromTick) {
        // The largest lengths an int can hold, so that practice does not run out of time. Done
        // only at the start, because doing it on each tick would start the clock over and over.
        MatchClock_Setup(0x7FFFFFFF, 0x7FFFFFFF, 1);
        MatchClock_Start();
    }
}

void Handler_SetupTwoLegTie()
{
    int home = 0, away = 0;
    if (Competition_GetFirstLegScores(0, 0, &home, &away)) {
        // The sides are crossed: the home goals of the first leg go to team 1 and the away goals
        // to team 0. A first leg of 2-1 gives team 1 two goals and team 0 one.
        TeamStats_SetPreviousLegGoals(1, home);
        TeamStats_SetPreviousLegGoals(0, away);
        TeamStats_SetTwoLegTie(1);
    } else {
        // Set in both branches, so an earlier tie leaves no mark on this match.
        TeamStats_SetTwoLegTie(0);
    }
}

// ---- per frame -------------------------------------------------------------

namespace {

PadActionRecord s_padRecords[4];

// Reads through Handler_GetUpdateSwitch rather than the array, so the test bed's override applies
// to the tick as well.
bool Switch(int kind) { return Handler_GetUpdateSwitch(kind) != 0; }

bool DeveloperToolTakesOver() { return GKTestBed_IsPositioning() != 0; }

// Runs when a restart has just been entered: men and ball are cleared of what they were doing,
// then the modules drop their state from open play.
void RestartEntry()
{
    const int restartType = SetPieceState_GetRestartType();
    const int awarded = SetPieceState_GetTeam();
    // The keeper of the team awarded a goal kick or a keeper's free kick
    // keeps his stance; everybody else is reset.
    ForEachActiveMan([&](Footballer *f) {
        // Types 8 and 9 are the two restarts a goalkeeper takes himself. The test needs slot 0 and
        // the awarded team, so the other goalkeeper is reset like everyone else.
        const bool keeperRestart = (restartType == 8 || restartType == 9) && Footballer_GetSlot(f) == 0 &&
                                   Footballer_GetTeam(f) == awarded;
        ManAnim_RestartStep(Footballer_GetMan(f), keeperRestart ? 0 : 1);
    });
    Note("Ball_ClearTouchMode");
    Ball_ClearTouchMode(MatchEntities_GetBall());
    ActionTimer_RestartReset();
    CallForBall_RestartReset();
    TeamShape_RestartReset();
    TeamShape_RestartResetB();
    GKAttr_RestartReset();
    GKMode_RestartReset();
    GKRecover_RestartReset();
    GKPosition_RestartReset();
    GKIntercept_RestartReset();
    InterceptPlan_RestartReset();
    OffBallIdle_RestartReset();
    TeamPosition_RestartReset();
    PossBrain_RestartReset();
    GKPlan_RestartReset();
    GKShotWatch_RestartReset();
    KickAction_RestartReset();
    ManState_RestartReset();
    PlayerAI_RestartReset();
    AISchedule_RestartReset();
    Offside_RestartReset();
    RefDecision_RestartReset();
    GKCover_RestartReset();
    // Comes after the resets, so the restart begins from cleared modules.
    Restart_Tick();
    // Types 8 and 9 are left out, otherwise the goalkeeper's stance kept above would be
    // overwritten here.
    if (restartType >= 1 && restartType <= 7)
        ForEachActiveMan([](Footballer *f) { ManAnim_PlayDefault(Footballer_GetMan(f), 1, kRestartAnim); });
}

// Everything that depends on the frame time, in dependency order.
void RefreshFrameConstants()
{
    Man_SetAnimStep(FrameTiming_GetDt());
    Note("Ball_ComputePhysicsConstants");
    Ball_ComputePhysicsConstants();
    Note("Heading_InitTuning");
    Heading_InitTuning();
    Presentation_InitFrameConstants();
    Note("BallParams_Reset");
    BallParams_Reset();
    GKPlan_InitFrameConstants();
    OnBallEval_ResetFrame();
    PlayerAI_InitFrameConstants();
    MenCollision_InitFrameConstants();
}

} // namespace

// The list comes first because the steps after it loop over the active men.
void Handler_FrameStartMen()
{
    Note("MatchEntities_BuildActiveList");
    MatchEntities_BuildActiveList();
    FrameStartMenSteps();
}

// Runs once a frame. The parts under the simulate flag stop when a pad is missing or the free
// camera holds one, while view, sound and presentation go on.
void Handler_Update()
{
    ServiceLog_Record("Handler_Update", 0);
    // 1
    Note("MatchPhase_ClearPendingTransition");
    MatchPhase_ClearPendingTransition();
    Handler_FrameStartMen();
    // 2 - 4
    Handler_UpdateControllers();
    // Settles the flags that the rest of the frame goes by, so it must come before their first
    // use.
    Handler_ComputeFrameFlags();
    ManBlend_UpdateAll();
    // 5
    if (s.simulate) {
        if (s.restartNow) {
            // The flags were worked out before the restart and may have stopped the tick or set a
            // pause. Both are lifted so the new match ticks in this very frame.
            s.switches[HANDLER_SWITCH_TICK] = 1;
            Presentation_SetPause(0, 0);
            Presentation_SetPause(1, 0);
            Handler_RestartMatch();
            // The restart reset the team statistics, so the first-leg scores have to be put in
            // again.
            Handler_SetupTwoLegTie();
        }
        Handler_Tick();
        View_FrameStep();
    }
    // 7: the ball model follows the ball.
    if (s.simulate) {
        if (s.updateReplay) Replay_Update();
        // Follows the ball's state whenever the frame simulates, even with the tick switched off,
        // as in a replay.
        BallState *ball = MatchEntities_GetBall();
        BallModel_SetPosition(Ball_GetPosition(ball));
        BallModel_SetMatrix(Ball_GetOrientation(ball));
    }
    // 8 - 9
    if (s.followCamera) Handler_UpdateCameraTargets();
    if (s.built) View_Update();
    // 10
    if (s.simulate) {
        Note("CrowdMood_Update");
        CrowdMood_Update();
        Environment_Update();
    }
    // 12
    AudioDirector_Update(s.audioDirectorOn);
    Receive_Update();
    Note("MatchStats_Update");
    MatchStats_Update();
    // 13
    s.statsScreenShown = MatchPhase_GetState() == 1 && Presentation_StatsMayShow() ? 1 : 0;
    Presentation_FrameStep();
    Transition_Update();
    // 14: the statistics screen waits 15 frames before it is pushed.
    if (s.simulate && !Replay_IsActive() && MatchFlow_GetState() == MATCHFLOW_MATCH_RUNNING) {
        // Presentation_Update runs only while no statistics request is waiting. An unserved
        // request holds it back until the screen has been pushed.
        if (!Presentation_HasStatsRequest() || Presentation_IsStatsRequestServed()) {
            s.statsDelay = 0;
            Presentation_Update();
        } else if (!Screen_IsNamed(ScreenStack_GetCurrentScreen(), "MatchStats")) {
            s.statsDelay++;
            // The counter starts again after the push, so a later request gets its full wait.
            if (s.statsDelay > kStatsDelayFrames) {
                Presentation_SetStatsShown(0);
                ScreenStack_Push("MatchStats");
                s.statsDelay = 0;
            }
        }
    }
    // 15 - 16
    DepthOfField_Update();
    if (s.simulate) {
        Note("MatchPhase_Update");
        // Last in the frame, so changes of phase asked for during the tick take effect together
        // after everything else has run on the old phase.
        MatchPhase_Update();
    }
}

// Works out what this frame may do from pads, tools, replay and cutscene. It overwrites the tick
// switch each time, so a value set from outside lasts only until the next frame.
void Handler_ComputeFrameFlags()
{
    const int connected = PadMap_AreUsedPortsConnected();
    const int editorOpen = TackleEditor_IsOpen();
    const int replay = Replay_IsActive();
    // An open tackle editor keeps the frame simulating even without pads, but the tick below is
    // still stopped for it.
    s.simulate = ((!View_DebugFlyHasPad() && connected) || editorOpen) ? 1 : 0;

    int tick = 1;
    // The first case that fits decides. A lost pad or the editor stops the tick, then a replay, a
    // cutscene or the test bed; only in a stoppage step does the presentation choose, except for
    // step kind 20.
    if (!connected || editorOpen) {
        tick = 0;
    } else if (replay || Cutscene_IsPlaying() || DeveloperToolTakesOver()) {
        tick = 0;
    } else if (MatchPhase_GetState() == 1 && Presentation_IsStepRunning() && Presentation_GetStepKind() != 20) {
        tick = Presentation_GetTickSwitch();
    }
    s.switches[HANDLER_SWITCH_TICK] = tick;

    s.updateReplay = 1;
    // In replay state 5 the camera targets stay where they were.
    s.followCamera = replay != 5 ? 1 : 0;
    s.audioDirectorOn = DeveloperToolTakesOver() || MatchEntities_IsKeeperPractice() ? 0 : 1;
    // Granted only outside a replay; until then the request stays stored.
    s.restartNow = s.restartRequested && !replay ? 1 : 0;

    // A cutscene does not go through the tick, so it has to be paused and resumed here when a pad
    // is pulled out or put back.
    if (Cutscene_IsPlaying()) {
        if (connected) Cutscene_Resume();
        else Cutscene_Pause();
    }
    // Both pauses are the opposite of the simulate flag and are written on each frame, so they
    // lift by themselves once the pads are back.
    Presentation_SetPause(0, s.simulate ? 0 : 1);
    Presentation_SetPause(1, s.simulate ? 0 : 1);
}

void Handler_UpdateControllers()
{
    // 1: developer modes decide whether the match reads the pads.
    const int primary = Layout_GetPrimaryPort();
    const int primaryConnected = PadMap_IsPortConnected(primary);
    const bool readsPads = !MatchDevTool_IsTool1() && !View_DebugFlyHasPad();
    // 2
    if (PadMap_AreUsedPortsConnected() && readsPads) {
        // Without human players no port counts as playing. Pads are then read only in a stoppage
        // or a replay.
        const bool cpuOnly = ActiveMan_IsCpuOnlyMatch() != 0;
        const bool stopped = MatchPhase_GetState() == 1 || Replay_IsActive();
        for (int port = 0; port < 4; port++) {
            const bool playing = PadSlot_IsActive(port) != 0;
            if (!playing && !(cpuOnly && stopped)) continue;
            PadMap_GetActionRecord(&s_padRecords[port], port);
            PadInput_UpdatePad(port);
            // A port read merely in a match without human players does not become a source of
            // player requests.
            if (playing) HumanControl_SetRequestSource(port);
        }
    }
    // 3
    if (primaryConnected && GKTestBed_IsActive()) GKTestBed_PadStep();
}

void Handler_UpdateCameraTargets()
{
    BallState *ball = MatchEntities_GetBall();
    const Vector4 ballPos = *Ball_GetPosition(ball);
    const Vector4 *velocity = Ball_GetVelocity(ball);
    // Only the motion along the ground counts as heading, so a bouncing ball does not tilt it.
    Vector4 heading = {velocity->x, 0.0f, velocity->z, 0.0f};

    Footballer *holder = Possession_GetHolder();
    // With nobody in possession the player target falls back to the ball.
    const Vector4 playerPos = holder ? *Footballer_GetLocation(holder) : ballPos;
    View_SetTarget(s.cameraTargets[1], &playerPos, &heading);
    View_SetTarget(s.cameraTargets[0], &ballPos, &heading);
    View_SetTarget(s.cameraTargets[2], &ballPos, &heading);

    Vector4 focal = ballPos;
    Footballer *career = CareerPlayer_GetFocusMode() ? CareerPlayer_GetMan() : nullptr;
    // Order of preference for the focal point: the ball in replay state 2, then the career man if
    // his focus mode is on, then the man with the ball, then the ball.
    if (Replay_IsActive() == 2) focal = ballPos;
    else if (career) focal = *Footballer_GetLocation(career);
    else if (holder) focal = playerPos;
    View_SetTarget(s.cameraTargets[3], &focal, &heading);
}

void Handler_Tick()
{
    // 1: one draw per tick keeps the generator's sequence tied to the ticks.
    CRand_Next();
    // 2 (the men and the ball move through the maths library; a match built
    //    without it, as by tools and tests that start only the engine
    //    bottom, does not tick)
    if (PositioningTestBed() || !Switch(HANDLER_SWITCH_TICK) || !MathFunctions_IsInitialised()) return;
    // 3
    if (Run_IsHoldSwitchOn()) {
        // A fresh trigger loads the counter with 25; otherwise it falls by one a tick and stops at
        // 0.
        for (int i = 0; i < 2; i++) {
            if (Run_TakeHoldTrigger(i)) Run_SetHoldCounter(i, kHoldFrames);
            else if (Run_GetHoldCounter(i) > 0) Run_SetHoldCounter(i, Run_GetHoldCounter(i) - 1);
        }
    }
    // 4 - 5
    Handler_TickPrepare();
    // Relies on Handler_TickPrepare, which has just set the switches it reads.
    Handler_TickLogic();
    // 7
    if (Switch(HANDLER_SWITCH_PHYSICS)) Handler_TickPhysics();
    // 8
    Handler_TickRules();
}

// Starts the tick: it passes on the events of the last one, resets for a new restart and sets the
// switches that the later parts read.
void Handler_TickPrepare()
{
    // 1: frame start.
    Restart_FrameStart();
    Note("MatchEntities_FrameStart");
    MatchEntities_FrameStart();
    KickAction_FrameStart();
    ForEachActiveMan([](Footballer *f) { ManAnim_FrameStart(Footballer_GetMan(f)); });
    AISchedule_FrameStart();
    PlayerAI_FrameStart();
    // 2: events published by the previous tick.
    if (MatchEntities_WasControlGained()) {
        ForEachActiveMan([](Footballer *f) { ManAnim_ControlGained(Footballer_GetMan(f)); });
        const int team = Possession_GetTeam();
        // Possession may belong to neither team, and then there is no chaser flag to clear.
        if (team == 0 || team == 1) MatchEntities_ClearChaserFlag(team);
        TeamRoles_OnControlGained();
        PossBrain_ControlGained();
        GKPlan_ControlGained();
        PlayerAI_ControlGained();
    }
    if (MatchEntities_WasBallTouched())
        ForEachActiveMan([](Footballer *f) { ManAnim_Touched(Footballer_GetMan(f)); });
    // 3
    if (MatchPhase_JustEnteredRestart()) RestartEntry();
    // 4: switches for this tick.
    if (MatchPhase_GetState() == 1 && Presentation_IsStepRunning()) {
        // During a stoppage step the presentation decides each switch in this range. The loop
        // needs the switch kinds from logic to presentation to be numbered without gaps.
        for (int kind = HANDLER_SWITCH_LOGIC; kind <= HANDLER_SWITCH_PRESENTATION; kind++)
            s.switches[kind] = Presentation_GetSwitch(kind);
    } else {
        // In open play these are put back on each tick, so nothing a stoppage step switched off
        // stays off.
        s.switches[HANDLER_SWITCH_LOGIC] = 1;
        s.switches[HANDLER_SWITCH_ACTIONS] = 1;
        s.switches[HANDLER_SWITCH_PRESENTATION] = 0;
    }
    s.switches[HANDLER_SWITCH_SETPIECE] = SetPieceState_IsInProgress() ? 1 : 0;
    MenCollision_SetOption(1, MatchPhase_GetState() == 3 ? 1 : 0);
    // 5
    if (FrameTiming_HasChanged()) RefreshFrameConstants();
    // 6
    Note("FrameTiming_CheckChange");
    FrameTiming_CheckChange();
    HumanControl_CountDown();
    // Repeated here to keep men out of practice; the argument 1 leaves the running clock alone.
    Handler_SetupPracticeMen(1);
}

void Handler_TickLogic()
{
    if (PositioningTestBed()) return;
    // Read once, since the presentation tick in between could change the switches. Both halves of
    // the logic then go by the same answer.
    const bool logic = Switch(HANDLER_SWITCH_LOGIC);
    if (logic) {
        // 1 - 2
        ActionRequest_Update();
        Aftertouch_Update();
        // Buffered requests are handled after the new ones of this tick.
        if (ActionRequest_HasBuffered()) ActionRequest_UpdateBuffered();
        Footballer *holder = Possession_GetHolder();
        if (holder) {
            PassTarget_UpdateForHolder(holder);
            PassChoice_UpdateCandidates(holder);
        }
        // 3: once the shoot-out is decided nobody plays any more.
        if (MatchPhase_GetPeriod() == 5 && Shootout_IsOver()) return;
        // 4 - 5
        Handler_UpdateAI();
        // The team and player actions come after the AI, so choices made there are acted on in the
        // same tick.
        if (Switch(HANDLER_SWITCH_ACTIONS)) {
            ActionUpdate_UpdateTeamActions();
            ActionUpdate_UpdateAll();
            ActionUpdate_UpdateTeams();
            AISchedule_Update();
        }
    }
    // 6
    if (Switch(HANDLER_SWITCH_PRESENTATION)) Presentation_Tick();
    // The presentation tick above runs even with the logic off, as a stoppage step may want. Set
    // pieces and the men's actions do not.
    if (!logic) return;
    // 7 - 8
    if (Switch(HANDLER_SWITCH_SETPIECE)) SetPieceStart_Tick();
    // Carries out the actions last, when requests, AI and set pieces have all had their say.
    ForEachActiveMan([](Footballer *f) { ActionExec_Update(f); });
}

// A chain in which later modules can build on what earlier ones found in the same tick, so the
// order is part of the behaviour. The goalkeepers come in parts: plans first, their states after
// the team's movement, saves at the end.
void Handler_UpdateAI()
{
    if (PositioningTestBed() || !Switch(HANDLER_SWITCH_AI)) return;
    // 1: goalkeepers first.
    GKShotWatch_FrameStep();
    GKCover_Update();
    GKPlan_Update();
    GKRecover_Update();
    GKShotWatch_Update();
    // 2
    Threat_Update();
    SetPieceSeq_Update();
    TeamShape_Update();
    TeamPosition_Update();
    RunTarget_Update();
    OffBallIdle_Update();
    PlayerRuns_Update();
    MarkRunners_Update();
    MarkHelper_Update();
    PossSituation_Update();
    PossStage_Update();
    SpaceAroundHolder_Update();
    TeamShape_UpdateB();
    PossBrain_UpdateHolder();
    ClosingDown_Update();
    CpuControl_Update();
    // 3
    GKState_Update();
    GKIntercept_Update();
    GKMode_Update();
    GKPosition_Update();
    // 4
    if (PitchZone_IsOn()) PitchZone_Update();
    // 5: set-piece AI.
    SetPieceTaker_Update();
    SetPieceKick_Update();
    SetPieceTaker_UpdateB();
    SetPieceTaker_UpdateC();
    ShortPass_Update();
    MoveInstr_Update();
    TargetZone_Update();
    TargetZone_Hook();
    SetPieceDistrib_Update();
    TargetZoneSupport_Update();
    TargetZoneSupport_UpdateB();
    // 6
    if (!GKTestBed_HoldsKeeper()) GKSave_Update();
}

// Men move before the ball, so the ball meets them where they are now. The distances are measured
// last, from the new places of both.
void Handler_TickPhysics()
{
    Handler_TickMen();
    Handler_TickBall();
    Note("Possession_UpdateBallDistances");
    Possession_UpdateBallDistances();
}

// Made of separate passes, so all men have finished one step before anyone begins the next and
// nobody meets a mixture of old and new places.
void Handler_TickMen()
{
    // 1
    ForEachActiveMan([](Footballer *f) {
        Note("Footballer_FrameStep");
        Footballer_FrameStep(f);
    });
    // 2
    ForEachActiveMan([](Footballer *f) { ManAnim_Step(Footballer_GetMan(f)); });
    ForEachActiveMan([](Footballer *f) { ManAction_UpdateDeferred(f); });
    ForEachActiveMan([](Footballer *f) { ManSkeleton_Update(Footballer_GetMan(f)); });
    HeadLoad_Update();
    // 3
    Note("PitchGrid_Update");
    // The grid is updated once the men have moved, then overlapping men are pushed apart. The
    // bounds come after that, because a push can send a man over them.
    PitchGrid_Update();
    MenCollision_PushApart();
    MenCollision_KeepInBounds();
    // 4
    ForEachActiveMan([](Footballer *f) { KickExec_UpdateMarker(f); });
}

void Handler_TickBall()
{
    BallState *ball = MatchEntities_GetBall();
    KickRecord *record = MatchEntities_GetKickRecord(0);
    // 1
    GKShotWatch_BallStep();
    Note("Ball_ClearMotionChanged");
    // Cleared before contacts and collisions, which set it again, as the goal frame does on a hit.
    // Afterwards it speaks for this tick alone.
    Ball_ClearMotionChanged(ball);
    GoalFrame_FrameReset();
    // 2
    if (g_tweak.allowBallUpdate) {
        Note("BallContact_Update");
        BallContact_Update(record, ball);
    }
    // 3
    MenCollision_TestBall();
    GoalFrame_Test();
    // After the goal frame, so it works with a ball already turned back by wood or net.
    StadiumCollision_Test();
    // 4
    if (GoalFrame_WasHitThisFrame()) {
        // Only posts and bar count here, not the net. The ball has a new direction, so both
        // goalkeepers' plans are dropped.
        Note("Possession_OnWoodwork");
        Possession_OnWoodwork();
        GKPlan_ResetTeam(0);
        GKPlan_ResetTeam(1);
    }
    // 5
    Note("BallPath_Predict");
    // Has to be last: a path predicted before the contacts and collisions would be that of a ball
    // that has since been turned.
    BallPath_Predict(ball);
}

// Judges what the logic and physics of this tick have done. It runs even with the physics switched
// off.
void Handler_TickRules()
{
    BallState *ball = MatchEntities_GetBall();
    // 1
    Restart_Tick();
    Offside_Update();
    Note("BallContact_OnRebound");
    BallContact_OnRebound(MatchEntities_GetKickRecord(0), ball);
    RefDecision_Bookkeeping();
    RefFollowUp_Update();
    // After offside and the referee have looked at the tick, so the decision can take in what they
    // found.
    Restart_Decide();
    // 2
    Note("Possession_Update");
    Possession_Update();
    Selection_UpdateArrows();
    BallIntercept_Update();
    HumanControl_SlotStep();
    Note("TeamFocus_Update");
    TeamFocus_Update();
    // 3
    Note("MatchClock_Tick");
    MatchClock_Tick();
    Note("TeamStats_Update");
    TeamStats_Update();
    PowerBar_Update();
    Note("MatchTick_Advance");
    MatchTick_Advance();
    Note("MatchEntities_PublishTouchEvents");
    // Publishes the touches gathered in this tick. Handler_TickPrepare reads them at the start of
    // the next one.
    MatchEntities_PublishTouchEvents();
    Note("CareerPlayer_Update");
    CareerPlayer_Update();
    TeamRoles_Update();
    Support_UpdateGrid();
}

// Draws in layers: the opaque surroundings, shadows, men and ball, then the transparent parts,
// then markers and overlays.
void Handler_Render()
{
    ServiceLog_Record("Handler_Render", 0);
    // 1
    if (Viewport_IsInitialised()) Viewport_Select(Viewport_GetDefault());
    // 2
    if (MatchFlow_GetState() != MATCHFLOW_MATCH_RUNNING) s.cutsceneCamera = 0;
    const int cutscene = Cutscene_IsPlaying();
    if (!s.cutsceneCamera && !cutscene) NonPlayer_ResetVisibility();
    Environment_SetCutsceneCamera(s.cutsceneCamera);
    // 3
    View_Select();
    Environment_RenderOpaque();
    // 4
    if (cutscene) {
        // The cutscene draws in two passes, this one before the footballers and the other, with 0,
        // after them.
        Cutscene_Render(1);
    } else {
        BallModel_Update();
        BallModel_RenderShadows();
    }
    // 5
    if (!MatchDevTool_IsTool7()) {
        ManIterator it;
        for (Footballer *f = MatchEntities_FirstActiveMan(&it); f; f = MatchEntities_NextActiveMan(&it)) {
            Man *man = Footballer_GetMan(f);
            // Set afresh on each frame from the active state, so a man taken out disappears
            // without anyone hiding his model.
            if (man) man->visible = MatchEntities_IsManActive(Footballer_GetTeam(f), Footballer_GetSlot(f));
        }
    }
    // 6 - 8
    Environment_RenderFootballers();
    // The ball can be hidden by the stadium collision, but a replay shows it regardless, since it
    // plays an earlier moment.
    if (cutscene) Cutscene_Render(0);
    else if (!StadiumCollision_IsBallHidden() || Replay_IsActive()) BallModel_Render();
    // After men and ball, so that what shows through the transparent parts is already drawn.
    Environment_RenderTransparent();
    // 9 - 10
    Selection_RenderMarkers();
    GKCover_RenderDebug();
    RefDecision_RenderDebug();
    // 11 - 12
    if (Replay_IsActive()) {
        // Drawn near the end, so that the overlay lies over the whole picture.
        Replay_RenderOverlay();
        SetPieceState_IsInProgress();
    }
    Replay_RenderDebugText();
}

// Like the flag readers after it, this gives the value last worked out, so before the first update
// of a match it may be an old one.
int Handler_IsSimulating() { return s.simulate; }
int Handler_IsRestartNow() { return s.restartNow; }
int Handler_IsFollowingCamera() { return s.followCamera; }
int Handler_IsAudioDirectorOn() { return s.audioDirectorOn; }
int Handler_IsStatsScreenShown() { return s.statsScreenShown; }
int Handler_GetStatsDelay() { return s.statsDelay; }
// Gives -1 for an index out of range, the same value an id has before Handler_Init has looked it
// up.
int Handler_GetCameraTarget(int which) { return which >= 0 && which < kCameraTargets ? s.cameraTargets[which] : -1; }
