#include "game/loop/Handler.h"

#include <chrono>
#include <cstdio>

#include "Core/scene/Camera.h"
#include "Core/file/File.h"
#include "Core/math/MathFunctions.h"
#include "Core/system/CRand.h"
#include "Core/graphics/Graphics.h"
#include "Core/graphics/Viewport.h"
#include "Core/system/FileLog.h"
#include "game/actions/ActionRequest.h"
#include "game/actions/ManAction.h"
#include "game/actions/ManFlags.h"
#include "game/actions/Receive.h"
#include "game/actions/Rumble.h"
#include "game/characters/AnimBank.h"
#include "game/characters/AnimObjects.h"
#include "game/characters/BodyLoad.h"
#include "game/characters/ColourReduce.h"
#include "game/characters/HeadLoad.h"
#include "game/characters/Man.h"
#include "game/characters/ManAnim.h"
#include "game/characters/ManBlend.h"
#include "game/characters/Kit.h"
#include "game/characters/NonPlayer.h"
#include "game/common/ConfigPc.h"
#include "game/common/FileWrapper.h"
#include "game/common/MemCheck.h"
#include "game/common/VersionInfo.h"
#include "game/control/ActiveMan.h"
#include "game/control/HumanControl.h"
#include "game/control/PadInput.h"
#include "game/control/PadSlot.h"
#include "game/control/TackleAnim.h"
#include "game/data/Competition.h"
#include "game/data/Formation.h"
#include "game/data/GameSettings.h"
#include "game/data/MatchInfo.h"
#include "game/data/MatchPlayer.h"
#include "game/data/TeamSheet.h"
#include "game/match/FrameTiming.h"
#include "game/data/WorldDb.h"
#include "game/devtools/CustomBoot.h"
#include "game/devtools/GKTestBed.h"
#include "game/devtools/MatchTestBeds.h"
#include "game/common/MatchDevTool.h"
#include "game/keeper/GKGoalMouth.h"
#include "game/match/Ball.h"
#include "game/match/BodyCollision.h"
#include "game/data/CareerPlayer.h"
#include "game/presentation/CrowdMood.h"
#include "game/match/Footballer.h"
#include "game/match/FootballerModels.h"
#include "game/loop/HandlerLists.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchHost.h"
#include "game/match/MatchPhase.h"
#include "game/data/MatchScenario.h"
#include "game/match/MatchStats.h"
#include "game/match/Mechanics.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "game/match/Substitution.h"
#include "game/match/TeamFocus.h"
#include "game/match/TeamStats.h"
#include "game/presentation/Audio.h"
#include "game/presentation/audio/AudioDirector.h"
#include "game/ui/menu/FeMusic.h"
#include "game/presentation/cutscene/Cutscene.h"
#include "game/presentation/CutsceneDirector.h"
#include "game/presentation/hud/Hud.h"
#include "game/presentation/hud/HudPanels.h"
#include "game/presentation/Presentation.h"
#include "game/presentation/replay/Replay.h"
#include "game/rules/Restart.h"
#include "game/rules/SetPieceStart.h"
#include "game/world/environment/BallModel.h"
#include "game/world/camera/CameraPreset.h"
#include "game/world/camera/CameraView.h"
#include "game/world/camera/View.h"
#include "game/world/environment/Environment.h"
#include "game/world/screen/DepthOfField.h"
#include "game/common/RenderState.h"
#include "game/world/screen/Transition.h"

#include <cstring>
#include <cmath>

namespace {

constexpr int kCameraTargets = 4;
constexpr float kPi = 3.14159265f;
constexpr float kHalfPi = 1.57079633f;
constexpr int kStatsDelayFrames = 15;
constexpr int kRestartAnim = 908;
const char *const kCameraTargetNames[kCameraTargets] = {"Ball", "Player", "Ball Pos Pla", "Ball Focal Point"};

struct HandlerState {
    int32_t built;
    int32_t cameraTargets[kCameraTargets];
    int32_t switches[HANDLER_SWITCH_COUNT];
    int32_t restartRequested;
    int32_t simulate;
    int32_t updateReplay;
    int32_t followCamera;
    int32_t audioDirectorOn;
    int32_t restartNow;
    int32_t statsScreenShown;
    int32_t statsDelay;
    uint32_t padState;
    int32_t cutsceneCamera;
    int32_t mechanicsLoaded;
};
HandlerState s = {0, {-1, -1, -1, -1}, {}, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

MemCheckSection s_initSection;
MemCheckSection s_deinitSection;
MemCheckSection s_loadMenSection;
MemCheckSection s_unloadSection;

bool PositioningTestBed() { return GKTestBed_IsPositioning() != 0; }

// A software rasteriser builds each shader and state variant the first time
// a draw meets it, which can hold a frame up for seconds on a busy machine.
// So the match's frame is drawn once, unseen, at the end of the build while
// the loading screen still shows: only drawing state moves (levels of
// detail, culling, the shirt backs), nothing of the match.
void WarmUpDraws()
{
    if (!Graphics_HasDevice() || !Viewport_IsInitialised()) return;
    GpuDevice *d = Graphics_GetDevice();
    if (!d) return;
    constexpr uint32_t kBlack = 0xFF000000u;
    uint32_t before = 0, after = 0;
    uint64_t buildBefore = 0, buildAfter = 0;
    // A device that builds no shader programs (the null device) has nothing
    // to warm up.
    if (d->GetProgramStats(&before, &buildBefore) != GPU_OK) return;
    const auto start = std::chrono::steady_clock::now();
    Graphics_BeginScene();
    Viewport_Select(nullptr);
    Viewport_ClearAll(kBlack);
    Handler_Render();
    // Nothing of it may show if a present came before the next frame's clear.
    Viewport_Select(nullptr);
    Viewport_ClearAll(kBlack);
    Graphics_EndScene();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    d->GetProgramStats(&after, &buildAfter);
    char line[160];
    snprintf(line, sizeof line, "Match warm-up: %u shader variants built (%.1f ms compiling), frame drawn in %.1f ms\n",
             after - before, (double)(buildAfter - buildBefore) / 1000.0, ms);
    FileLog_DebugOutput(line);
}

bool Switch(int kind) { return Handler_GetUpdateSwitch(kind) != 0; }

bool DeveloperToolTakesOver() { return GKTestBed_IsPositioning() != 0; }

void RunFrameList(int id)
{
    const HandlerFrameList list = HandlerLists_Frame(id);
    for (int i = 0; i < list.count; i++) {
        const HandlerFrameStep &step = list.steps[i];
        if (!step.when || step.when()) step.run();
    }
}

template <typename Fn>
void ForEachActiveMan(Fn fn)
{
    ManIterator it;
    for (Footballer *f = MatchEntities_FirstActiveMan(&it); f; f = MatchEntities_NextActiveMan(&it)) fn(f);
}

// Kick-off rest place of a man: team 0 at x = +50, team 1 at x = -50, the
// outfield men spread along z, the goalkeeper at z = -15.
void RestPlace(int team, int slot, float *x, float *z)
{
    *x = team == 0 ? 50.0f : -50.0f;
    *z = slot == 0 ? -15.0f : (float)(slot * 2 - 10);
}

int AnimObjectsMode(int competitionKind, int roundKind)
{
    switch (competitionKind) {
    case COMPETITION_LEAGUE: return 1;
    case COMPETITION_CUP: return 0;
    case COMPETITION_SEASON: return roundKind == ROUND_LEAGUE ? 3 : 2;
    default: return ANIMOBJECTS_DEFAULT_VARIANT;
    }
}

// The Man module's settings for this match: the two clubs, both sides in
// their first strips (a custom team takes kit choice 21), default animation
// 39 until every Man is built, and the frame timing's animation step.
void LoadManModule()
{
    ManLoadParams params;
    Man_GetDefaultLoadParams(&params);
    params.homeTeamId = TeamSheet_GetClubId(0);
    params.awayTeamId = TeamSheet_GetClubId(1);
    params.homeStrip = params.awayStrip = 0;
    if (params.homeTeamId <= -2 && params.homeTeamId >= -11) params.homeKitChoice = 21;
    if (params.awayTeamId <= -2 && params.awayTeamId >= -11) params.awayKitChoice = 21;
    params.defaultAnim = 39;
    params.animStep = FrameTiming_GetFrameMsInt();
    Man_Load(&params);
}

// The heads of both sides' squads, built before their men are created.
TeamHeads s_teamHeads[2];

void BuildHeads()
{
    memset(s_teamHeads, 0, sizeof s_teamHeads);
    for (TeamHeads &t : s_teamHeads)
        for (ManAppearance &r : t.heads) r.headId = -1;
    if (!HeadLoad_IsArchiveOpen()) return;
    ColourReduce_Begin();
    for (int team = 0; team < 2; team++) {
        int32_t keys[1 + HEADLOAD_TEAM_HEADS];
        keys[0] = 0;
        for (int slot = 0; slot < HEADLOAD_TEAM_HEADS; slot++) {
            const int32_t id = slot < 16 ? MatchPlayer_GetPlayerId(team, slot) : -1;
            const int32_t key = id == -1 ? -1 : WorldDb_GetPlayerKey(id);
            keys[1 + slot] = key == 0 ? -1 : key;
        }
        HeadLoad_BuildTeamHeads(&s_teamHeads[team], keys, team);
    }
    ColourReduce_End();
}

void CreateMen()
{
    BuildHeads();
    for (int team = 0; team < 2; team++) {
        for (int slot = 0; slot < 16; slot++) {
            ManDesc desc;
            Man_InitDesc(&desc);
            desc.team = team;
            desc.squadIndex = slot;
            desc.playerId = MatchPlayer_GetPlayerId(team, slot);
            const bool keeper = slot == 0 || (slot > 10 && WorldDb_GetPlayerPosition(desc.playerId, 0) == 0 &&
                                              desc.playerId > 0);
            desc.kind = keeper ? (team == 0 ? 1 : 3) : (team == 0 ? 0 : 2);
            desc.shirtNumber = slot + 1;
            const ManAppearance *head = &s_teamHeads[team].heads[slot];
            Man *man = Man_Create(&desc, head->headId != -1 ? head : nullptr);
            if (slot < 11) {
                FootballerModels_Set(ManRef{team, slot}, man);
            } else {
                FootballerModels_SetBench(team, slot - 11, man);
                if (man) {
                    Man_SetPosition(man, 0.0f, 0.0f, 0.0f);
                    man->visible = 0;
                }
            }
        }
    }
}

// Every active man's action-request frame start, then the request and
// restart controllers' frame starts; a restart request lives for one frame.
void FrameStartMenSteps()
{
    ForEachActiveMan([](Footballer *f) { ManAction_FrameReset(f); });
    ActionRequest_ClearCallLocks();
    Restart_FrameStart();
    Restart_ClearRequest();
}

} // namespace

// ---- build and teardown ------------------------------------------------------

void Handler_PrepareTeams()
{
    if (MatchScenario_IsActive()) MatchScenario_Apply(MSS_FORMATIONS);
    TeamSheet_SetInMatch(0);
    if (Competition_GetKind() == COMPETITION_REPLAY) {
        // The preset table is data; without it the sheets fill the players.
        TeamSheet_FillMatchPlayers();
        return;
    }
    if (Competition_GetKind() == COMPETITION_PRACTICE) TeamSheet_EnsureGoalkeepers();
    TeamSheet_FillMatchPlayers();
}

int Handler_Init()
{
    // The build's memory section, on an empty section list.
    MemCheck_ResetList();
    MemCheck_BeginSection(&s_initSection, "Handler_Init");
    if (FeMusic_GetState() == FEMUSIC_DEBUG_STOPPED) FeMusic_MatchBuilt();
    // The match data loads in the background while the loading screen draws.
    FileWrapper_BeginBackground();
    // Team sheets backed up, the users' sheets stored with the competition.
    const int competitionKind = Competition_GetKind();
    const int roundKind = MatchInfo_GetRoundKind();
    TeamSheet_BackupBoth();
    for (int side = 1; side >= 0; side--) Competition_SaveUserTeamSheet(TeamSheet_GetClubId(side), side);
    TeamSheet_SetInMatch(1);
    // The match's animation bank.
    int32_t skuValue = 0;
    VersionInfo_GetSkuValue(&skuValue);
    AnimBank_Load(0);
    // Match audio and the camera set-up.
    Audio_SetGameMode(1, 0, 0);
    View_ResetSideOffset();
    View_SetMatchCameraStyle(GameSettings_GetCameraOption());
    View_SetAspect(GameSettings_IsWidescreen());
    // Formation positions, match statistics, human control.
    Formation_LoadPositions();
    MatchStats_Reset();
    HumanControl_Reset();
    // The environment: the launcher's graphics options, the clubs and the venue.
    EnvironmentParams environment;
    Environment_GetDefaultParams(&environment);
    environment.stadiumShadowOn = ConfigPc_IsOptionEnabled(1);
    environment.scoreboardOn = ConfigPc_IsOptionEnabled(2);
    environment.playerShadowOn = ConfigPc_IsOptionEnabled(3);
    environment.pitchWearOn = ConfigPc_IsOptionEnabled(4);
    environment.homeClub = MatchInfo_GetHomeClub();
    environment.awayClub = MatchInfo_GetAwayClub();
    environment.timeOfDay = MatchInfo_GetTimeOfDay();
    environment.weather = MatchInfo_GetWeather();
    environment.stadium = MatchInfo_GetStadium();
    // The men, the environment, the ball model, the receive module.
    FootballerModels_Reset();
    Handler_LoadMen();
    Environment_Init(&environment);
    BallModelParams ball;
    BallModel_GetDefaultParams(&ball);
    ball.design = BallModel_GetDesign();
    BallModel_Load(&ball);
    Receive_Start();
    // Per-man flags and the goal mouth.
    ManFlags_Start();
    GKGoalMouth_Start();
    // The modules start and the match enters its first stoppage.
    Handler_StartMatch();
    // Every man on the pitch starts in the restart stance (match tool 7
    // places its men itself).
    if (!MatchDevTool_IsTool7()) {
        MatchEntities_BindMen();
        ForEachActiveMan([](Footballer *f) {
            Man *man = Footballer_GetMan(f);
            ManAnim_PlayDefault(man, MANANIM_MODE_NOW, kRestartAnim);
            Man_Update(man);
        });
    }
    // The camera targets, looked up by name and given their first data.
    Man_SetSpecularPower(1);
    for (int i = 0; i < kCameraTargets; i++) s.cameraTargets[i] = View_FindTarget(kCameraTargetNames[i]);
    Handler_UpdateCameraTargets();
    View_Update();
    // Body collisions and cutscenes; no cutscene director for round kind 14
    // or competition kind 1.
    BodyCollision_Init();
    Cutscene_Init();
    CutsceneDirector_Reset();
    Cutscene_SetEnabled(roundKind != 14 && competitionKind != 1 ? 1 : 0);
    // The animated scene objects of the competition.
    AnimObjectsParams animObjects;
    animObjects.variant = AnimObjectsMode(competitionKind, roundKind);
    AnimObjects_Init(&animObjects);
    // In-match animation bank, two-legged tie, screen transition, render state.
    AnimBank_SetInMatch(1);
    Handler_SetupTwoLegTie();
    Transition_Init();
    RenderState_Set(STATERENDER_REFRESH_PALETTES, nullptr);
    // The mechanics tables and the cutscene archive.
    Handler_LoadMechanics();
    Cutscene_LoadArchive(1);
    // A scenario's build steps.
    if (MatchScenario_IsActive()) MatchScenario_Apply(MSS_SUBSTITUTES | MSS_SCORE | MSS_SENT_OFF | MSS_BOOKED | MSS_INJURED);
    // The screen transition covers the loading screen and lifts.
    Transition_Start();
    Transition_Cover();
    Transition_Finish();
    // Foreground loading again; the build's memory section closes.
    FileWrapper_EndBackground();
    MemCheck_EndSection(&s_initSection);
    MemCheck_Report();
    s.built = 1;
    s.restartNow = 0;
    s.padState = 0;
    WarmUpDraws();
    return 0;
}

int Handler_DeInit()
{
    // The mechanics tables and the cutscene archive released.
    Handler_FreeMechanics();
    Cutscene_LoadArchive(0);
    MemCheck_BeginSection(&s_deinitSection, "Handler_DeInit");
    // Screen transition, animation bank and scene objects, cutscenes.
    Transition_Free();
    AnimBank_SetInMatch(0);
    AnimBank_Unload();
    AnimObjects_DeInit();
    CutsceneDirector_Reset();
    Cutscene_DeInit();
    // Every module reset, the debug tools too; replay, team focus, audio director.
    Handler_ResetModules(0);
    MatchDevTool_EndMatch();
    MatchTestBeds_EndMatch();
    Replay_DeInit();
    TeamFocus_Stop();
    AudioDirector_DeInit();
    // The men, the environment, the ball model and the team sheets' flags.
    ManFlags_Stop();
    GKGoalMouth_Stop();
    BodyCollision_DeInit();
    Environment_DeInit();
    Handler_Unload();
    Receive_End();
    Formation_FreePositions();
    TeamSheet_ResetMatchFlags(1);
    TeamSheet_ResetMatchFlags(0);
    BallModel_Unload();
    // Audio back to the front end; match players and aspect released.
    Audio_StopAllVoices();
    Audio_StopAllChannels();
    Audio_SetGameMode(0, -1, -1);
    MatchPlayer_ClearUsed();
    View_SetAspect(0);
    // A scenario's applied flags cleared.
    if (MatchScenario_WasStarted()) MatchScenario_Stop();
    if (MatchScenario_WasStartedWith()) MatchScenario_StopWith();
    // Not built any more; the teardown's section must balance the build's.
    s.built = 0;
    MemCheck_HeapCheck(0);
    MemCheck_EndSection(&s_deinitSection);
    return MemCheck_IsBalanced(&s_initSection, &s_deinitSection);
}

int Handler_IsBuilt() { return s.built; }

void Handler_StartMatch()
{
    // The developer match tools for this round and these human sides.
    MatchDevTool_ReadSettings();
    MatchDevTool_SetFromRoundKind(MatchInfo_GetRoundKind());
    MatchDevTool_SetHumanSides(MatchInfo_GetHumanTeams());
    Presentation_SetStatsShown(0);
    // The module init list at first start, the switch defaults.
    Handler_StartModules();
    // The tool's test bed sets up its men once the modules are in place.
    MatchTestBeds_StartMatch();
    // Replay recorder, cutscene player, audio director (no commentary in
    // keeper practice).
    Replay_InitRecorder();
    Cutscene_Reset();
    AudioDirector_Init(MatchEntities_IsKeeperPractice() == 1 ? 2 : 3);
    // Team focus, replay, presentation, match phase, HUD panels.
    TeamFocus_Start();
    Replay_Init();
    Presentation_Init();
    MatchPhase_Reset();
    Hud_InitPanels();
    // The match enters its first stoppage.
    MatchPhase_RequestTransition(MATCHTRANSITION_TO_STOPPAGE);
    MatchPhase_Update();
}

void Handler_RestartMatch()
{
    // A set piece in progress is completed; cutscene and audio director stop.
    if (SetPieceState_IsInProgress()) SetPieceStart_OnTaken();
    Cutscene_Stop();
    AudioDirector_DeInit();
    // The module reset list, keeping the debug tools.
    Handler_ResetModules(1);
    // Team sheets, match players and squad models as before the match.
    TeamSheet_RestoreBoth();
    TeamSheet_FillMatchPlayers();
    Substitution_RestoreModels();
    // The module init list again, then the per-match services.
    Handler_RestartModules();
    HumanControl_Reset();
    AudioDirector_Init(MatchEntities_IsKeeperPractice() == 1 ? 2 : 3);
    MatchStats_Reset();
    Cutscene_Reset();
    Replay_Reset();
    Presentation_Init();
    MatchPhase_Reset();
    // A scenario's restart steps.
    if (MatchScenario_IsActive())
        MatchScenario_Apply(MSS_SUBSTITUTES | MSS_SCORE | MSS_SENT_OFF | MSS_BOOKED | MSS_INJURED | MSS_FORMATIONS);
    // The first stoppage again, and the men's frame start.
    MatchPhase_RequestTransition(MATCHTRANSITION_TO_STOPPAGE);
    MatchPhase_Update();
    MatchPhase_ClearPendingTransition();
    FrameStartMenSteps();
    s.restartNow = 0;
    s.padState = 0;
}

void Handler_EndMatch()
{
    Handler_ResetModules(0);
    MatchDevTool_EndMatch();
    MatchTestBeds_EndMatch();
    Replay_DeInit();
    TeamFocus_Stop();
    AudioDirector_DeInit();
}

void Handler_InitModules(int firstStart)
{
    const HandlerModuleList list = HandlerLists_InitModules();
    for (int i = 0; i < list.count; i++)
        if (HandlerLists_RunsAtInit(list.steps[i].when, firstStart)) list.steps[i].run();
    s.restartRequested = 0;
}

void Handler_StartModules()
{
    Handler_InitModules(1);
    Handler_SetSwitchDefaults();
}

void Handler_RestartModules()
{
    Handler_InitModules(0);
    Handler_SetSwitchDefaults();
    MatchHost_Get()->clearPendingSubstitutions();
}

void Handler_ResetModules(int keepDebug)
{
    const HandlerModuleList list = HandlerLists_ResetModules();
    for (int i = 0; i < list.count; i++)
        if (HandlerLists_RunsAtReset(list.steps[i].when, keepDebug)) list.steps[i].run();
}

void Handler_SetFrameMode(int value) { s.restartRequested = value; }

int Handler_GetFrameMode() { return s.restartRequested; }

void Handler_LoadMen()
{
    MemCheck_BeginSection(&s_loadMenSection, "Handler_LoadMen : Man_Create AND ManBlend_CreateSmodelsInGame");
    // The shared head and body parts; the non-player characters start afresh.
    HeadLoad_OpenArchive();
    BodyLoad_OpenArchive();
    BodyLoad_LoadShared();
    HeadLoad_LoadGenericParts();
    NonPlayer_Reset();
    if (MatchInfo_GetRoundKind() == ROUND_HEAD_VIEWER) {
        // The head viewer creates no footballers.
        LoadManModule();
        ManIterator it;
        for (int ok = MatchEntities_FirstRef(&it); ok; ok = MatchEntities_NextRef(&it))
            MatchEntities_SetManActive(ManRef{it.team, it.slot}, 0);
        BodyLoad_CloseArchive();
        HeadLoad_CloseArchive();
    } else {
        // The men's shared models (every skin and body type, so substitutes
        // and the non-player characters find them), the 2 x 16 men, then
        // the heads and the non-player characters.
        LoadManModule();
        // The non-players dress by the weather and by whether a team plays in black.
        const int weather = MatchInfo_GetWeather();
        NonPlayer_SetSideChoice(0, weather, 0);
        NonPlayer_SetSideChoice(0, weather, 1);
        NonPlayer_SetBlackKit(Kit_TeamWearsBlack());
        NonPlayer_LoadModels();
        ManLoadParams params;
        Man_GetLoadParams(&params);
        for (int skin = 0; skin < 15; skin++) BodyLoad_LoadSkinTextures(skin, params.training);
        for (int type = 0; type < 6; type++) BodyLoad_LoadBodyType(type);
        CreateMen();
        BodyLoad_CloseArchive();
        // The non-player characters build their level-0 heads from the
        // saved head parts once the archive's room is given back.
        HeadLoad_SaveLevel0Parts();
        HeadLoad_CloseArchive();
        HeadLoad_CompactLevel0Parts();
        NonPlayer_Load();
        HeadLoad_FreeLevel0Parts();
    }
    MemCheck_EndSection(&s_loadMenSection);
    Man_SetDefaultAnim(kRestartAnim);
}

int Handler_Unload()
{
    MemCheck_BeginSection(&s_unloadSection, "Handler_Unload : Man_Create AND ManBlend_CreateSmodelsInGame");
    NonPlayer_Unload();
    NonPlayer_ClearLoaded();
    for (int team = 0; team < 2; team++) {
        for (int slot = 0; slot < 16; slot++) {
            Man *man;
            if (slot < 11) {
                man = FootballerModels_Get(ManRef{team, slot});
                FootballerModels_Set(ManRef{team, slot}, nullptr);
            } else {
                man = FootballerModels_GetBench(team, slot - 11);
                FootballerModels_SetBench(team, slot - 11, nullptr);
            }
            Man_Destroy(man);
        }
    }
    BodyLoad_FreeMatchBodies();
    HeadLoad_FreeMatchHeads();
    Man_UnLoad();
    MemCheck_EndSection(&s_unloadSection);
    return MemCheck_IsBalanced(&s_loadMenSection, &s_unloadSection);
}

void Handler_ResetMen()
{
    ManIterator it;
    for (Footballer *f = MatchEntities_FirstMan(&it); f; f = MatchEntities_NextMan(&it)) {
        // The walk's own place names the man: a man never reset has no id yet.
        const int team = it.team;
        const int slot = it.slot;
        float x = 0.0f, z = 0.0f;
        RestPlace(team, slot, &x, &z);
        Footballer_Reset(f, ManRef{team, slot}, x, 0.0f, z);
    }
}

void Handler_LoadMechanics()
{
    // Without the file layer (tools and tests that build a match from code)
    // there are no tables to read.
    if (!File_IsInitialised() || s.mechanicsLoaded) return;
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

void Handler_SetSwitchDefaults()
{
    for (int kind = 0; kind < HANDLER_SWITCH_COUNT; kind++) s.switches[kind] = 1;
    s.switches[HANDLER_SWITCH_PRESENTATION] = 0;
}

void Handler_SetUpdateSwitch(int kind, int value)
{
    if (kind < 0 || kind >= HANDLER_SWITCH_COUNT) return;
    s.switches[kind] = value;
}

int Handler_GetUpdateSwitch(int kind)
{
    if (kind < 0 || kind >= HANDLER_SWITCH_COUNT) return 0;
    if (PositioningTestBed()) return 0;
    return s.switches[kind];
}

int Handler_MatchLengthMinutes(int setting)
{
    static const int32_t kMinutes[4] = {5, 10, 15, 20};
    return setting >= 0 && setting < 4 ? kMinutes[setting] : 5;
}

void Handler_SetupClock()
{
    const int32_t clockMs = MatchClock_TimeToMs(0, Handler_MatchLengthMinutes(Competition_GetMatchLength()), 0);
    const int32_t gameMs = MatchClock_TimeToMs(0, 90, 0);
    MatchClock_Setup(clockMs, gameMs, MatchEntities_IsKeeperPractice() ? 1 : 0);
}

void Handler_SetupPracticeMen(int fromTick)
{
    // Only practice (tool 5) and the shot tool (tool 11) thin the teams out.
    if (!MatchDevTool_IsTool5() && !MatchDevTool_IsTool11()) return;
    MatchEntities_SetKeeperPractice(1);
    const int forced = CustomBoot_GetForceNumPlayersPerTeam();
    const int menB = MatchEntities_GetMenCount(1);
    const int keepB = forced ? CustomBoot_GetPlayersTeamB() : 0;
    for (int slot = 1; slot < menB - keepB && slot < 11; slot++) MatchEntities_SetManActive(ManRef{1, slot}, 0);
    if (forced) {
        const int menA = MatchEntities_GetMenCount(0);
        const int keepA = CustomBoot_GetPlayersTeamA();
        for (int slot = menA - keepA + 1; slot < menA && slot < 11; slot++) {
            if (slot >= 1) MatchEntities_SetManActive(ManRef{0, slot}, 0);
        }
    }
    if (!fromTick) {
        MatchClock_Setup(0x7FFFFFFF, 0x7FFFFFFF, 1);
        MatchClock_Start();
    }
}

void Handler_SetupTwoLegTie()
{
    int home = 0, away = 0;
    if (Competition_GetFirstLegScores(Competition_GetRound(MatchInfo_GetRound()), MatchInfo_GetFixture(), &home, &away)) {
        TeamStats_SetPreviousLegGoals(1, home);
        TeamStats_SetPreviousLegGoals(0, away);
        TeamStats_SetTwoLegTie(1);
    } else {
        TeamStats_SetTwoLegTie(0);
    }
}

// ---- per frame -------------------------------------------------------------

void Handler_FrameStartMen()
{
    MatchEntities_BuildActiveList();
    FrameStartMenSteps();
}

void Handler_Update()
{
    const MatchHost *host = MatchHost_Get();
    // The phase's pending transition cleared; the men's frame start.
    MatchPhase_ClearPendingTransition();
    Handler_FrameStartMen();
    // Controllers, the frame's flags, the men's morph weights.
    Handler_UpdateControllers();
    MatchTestBeds_Update();
    Handler_ComputeFrameFlags();
    ManBlend_UpdateAll();
    // A requested restart comes first, then at most one tick.
    if (s.simulate) {
        if (s.restartNow) {
            s.switches[HANDLER_SWITCH_TICK] = 1;
            Presentation_SetEnabled(PRESSWITCH_MASTER, 1);
            Presentation_SetEnabled(PRESSWITCH_CUTSCENES, 0);
            Handler_RestartMatch();
            Handler_SetupTwoLegTie();
        }
        Handler_Tick();
        Rumble_Update();
        View_UpdateFrameTime();
    }
    // The replay records, and the ball model follows the ball.
    if (s.simulate) {
        if (s.updateReplay) Replay_Update();
        BallState *ball = MatchEntities_GetBall();
        BallModel_SetPosition(Ball_GetPosition(ball));
        BallModel_SetMatrix(Ball_GetOrientation(ball));
    }
    // The cameras.
    if (s.followCamera) Handler_UpdateCameraTargets();
    if (s.built) {
        View_Update();
        if (CameraRecord *camera = View_GetCamera()) Camera_Select(camera);
    }
    // Crowd and environment.
    if (s.simulate) {
        CrowdMood_Update();
        Environment_Update();
    }
    // Audio director, receive module, match statistics.
    AudioDirector_Update(s.audioDirectorOn);
    Receive_Update();
    MatchStats_Update();
    // Whether the statistics may show; presentation and transition frame steps.
    s.statsScreenShown =
        MatchPhase_GetState() == MATCHSTATE_STOPPAGE && Presentation_IsStatsScene() && Presentation_GetStatsShown() ? 1 : 0;
    Presentation_LatchStoppage();
    Transition_Update();
    // The statistics screen waits 15 frames before it is pushed.
    if (s.simulate && !Replay_IsActive() && host->isMatchRunning()) {
        if (!Presentation_IsStatsScene() || Presentation_GetStatsShown()) {
            s.statsDelay = 0;
            Presentation_Update();
        } else if (!host->isStatsScreenCurrent()) {
            s.statsDelay++;
            if (s.statsDelay > kStatsDelayFrames) {
                Presentation_SetStatsShown(0);
                host->showStatsScreen();
                s.statsDelay = 0;
            }
        }
    }
    // Depth of field; the match phase last.
    DepthOfField_Update();
    if (s.simulate) MatchPhase_Update();
}

void Handler_ComputeFrameFlags()
{
    const int connected = MatchHost_Get()->areUsedPortsConnected();
    const int editorOpen = TackleAnim_IsEditorOn();
    const int replay = Replay_IsActive();
    s.simulate = ((!View_DebugFlyHasPad() && connected) || editorOpen) ? 1 : 0;

    int tick = 1;
    if (!connected || editorOpen) {
        tick = 0;
    } else if (replay || Cutscene_IsPlaying() || DeveloperToolTakesOver()) {
        tick = 0;
    } else if (MatchPhase_GetState() == MATCHSTATE_STOPPAGE && Presentation_IsSceneRunning()) {
        tick = Presentation_GetKindTickSwitch(Presentation_GetStepKind());
    }
    s.switches[HANDLER_SWITCH_TICK] = tick;

    s.updateReplay = 1;
    s.followCamera = replay != REPLAY_SET_PIECE ? 1 : 0;
    s.audioDirectorOn = DeveloperToolTakesOver() || MatchEntities_IsKeeperPractice() ? 0 : 1;
    s.restartNow = s.restartRequested && !replay ? 1 : 0;

    if (Cutscene_IsPlaying()) Cutscene_SetPaused(connected ? 0 : 1);
    Presentation_SetEnabled(PRESSWITCH_MASTER, s.simulate);
    Presentation_SetEnabled(PRESSWITCH_CUTSCENES, s.simulate && Cutscene_IsEnabled() ? 1 : 0);
}

void Handler_UpdateControllers()
{
    const MatchHost *host = MatchHost_Get();
    // Developer modes decide whether the match reads the pads.
    const int primaryConnected = host->isPortConnected(host->primaryPort());
    const bool readsPads = !MatchDevTool_IsTool1() && !View_DebugFlyHasPad();
    // Playing slots read their pads; in a CPU-only match every port does
    // while the play is stopped.
    if (host->areUsedPortsConnected() && readsPads) {
        const bool cpuOnly = ActiveMan_IsCpuOnlyMatch() != 0;
        const bool stopped = MatchPhase_GetState() == MATCHSTATE_STOPPAGE || Replay_IsActive();
        for (int port = 0; port < 4; port++) {
            const bool playing = PadSlot_IsActive(port) != 0;
            if (!playing && !(cpuOnly && stopped)) continue;
            host->takePortActions(port);
            MatchPadRecord record;
            host->getPortRecord(port, &record);
            PadInput_UpdatePad(&record, port);
            if (playing) HumanControl_SetRequestSource(port);
        }
    }
    // The debug fly camera steers from its port's record.
    if (View_IsDebugFlyOn()) {
        MatchPadRecord records[4];
        for (int port = 0; port < 4; port++) host->getPortRecord(port, &records[port]);
        View_SteerDebugFly(records);
    }
    // The primary pad drives the developer test beds that are on.
    if (primaryConnected) {
        host->takePortActions(host->primaryPort());
        MatchPadRecord record;
        host->getPortRecord(host->primaryPort(), &record);
        MatchTestBeds_RoutePads(&record);
    }
}

namespace {
// A footballer as a camera target: his position, and his rotation with the
// yaw turned into the cameras' convention.
void FootballerTarget(const Footballer *f, Vector4 out[2])
{
    out[0] = f->position;
    out[1] = Vector4{f->rotation.xAngle, -f->rotation.yaw - kHalfPi, f->rotation.zAngle, f->rotation.w};
}
} // namespace

void Handler_UpdateCameraTargets()
{
    BallState *ball = MatchEntities_GetBall();
    const Vector4 ballData[2] = {ball->position, ball->positionExtra};
    View_SetTarget(s.cameraTargets[0], ballData);

    Footballer *holder = Possession_HasHolder() ? Possession_GetHolder() : nullptr;
    Vector4 playerData[2];
    if (holder) {
        FootballerTarget(holder, playerData);
        View_SetTarget(s.cameraTargets[1], playerData);
    }

    // "Ball Pos Pla": the holder, the career player in his focus mode, else the ball.
    const Vector4 *pla = ballData;
    Vector4 careerData[2];
    Footballer *career = CareerPlayer_GetFocusMode() == 1 ? CareerPlayer_GetMan() : nullptr;
    const int replay = Replay_IsActive();
    if (replay == REPLAY_USER || replay == REPLAY_OFFSIDE_CHECK) {
        pla = ballData;
    } else if (career) {
        FootballerTarget(career, careerData);
        pla = careerData;
    } else if (holder) {
        pla = playerData;
    }
    View_SetTarget(s.cameraTargets[2], pla);

    // "Ball Focal Point": the yaw from the ball to the point the current
    // preset's camera looks through.
    Vector4 through{0.0f, 0.0f, 0.0f, 0.0f};
    CameraPreset *preset = nullptr;
    View_GetCurrentPreset(&preset);
    if (const CameraView *view = CameraPreset_GetView(preset)) {
        through = view->position;
        through.x += view->direction.x;
        through.y += view->direction.y;
        through.z += view->direction.z;
    }
    const float dx = through.x - ball->position.x, dz = through.z - ball->position.z;
    float yaw = std::fabs(dx) <= 1.1920929e-7f ? 0.0f : std::atan(dz / dx) - kHalfPi;
    if (std::fabs(dx) > 1.1920929e-7f && through.x < ball->position.x) yaw -= kPi;
    const Vector4 focal[2] = {ball->position, Vector4{0.0f, yaw, 0.0f, 0.0f}};
    View_SetTarget(s.cameraTargets[3], focal);

    const Vector4 lo{ball->position.x - 0.2f, ball->position.y - 0.2f, ball->position.z - 0.2f, 1.0f};
    const Vector4 hi{ball->position.x + 0.2f, ball->position.y + 0.2f, ball->position.z + 0.2f, 1.0f};
    View_RecordBallBox(&lo, &hi);
}

void Handler_Tick()
{
    // One draw per tick keeps the generator's sequence tied to the ticks.
    CRand_Next();
    // The men and the ball move through the maths library; a match built
    // without it, as by tools and tests that start only the engine bottom,
    // does not tick.
    if (PositioningTestBed() || !Switch(HANDLER_SWITCH_TICK) || !MathFunctions_IsInitialised()) return;
    RunFrameList(HANDLER_LIST_TICK);
}

void Handler_TickPrepare() { RunFrameList(HANDLER_LIST_PREPARE); }

void Handler_TickRestartEntry() { RunFrameList(HANDLER_LIST_RESTART_ENTRY); }

void Handler_SetTickSwitches()
{
    // A presentation scene in a stoppage sets the logic, action and
    // presentation switches for its step; otherwise play goes on.
    if (MatchPhase_GetState() == MATCHSTATE_STOPPAGE && Presentation_IsSceneRunning()) {
        const int kind = Presentation_GetStepKind();
        s.switches[HANDLER_SWITCH_LOGIC] = Presentation_GetKindLogicSwitch(kind);
        s.switches[HANDLER_SWITCH_ACTIONS] = Presentation_GetKindActionsSwitch(kind);
        s.switches[HANDLER_SWITCH_PRESENTATION] = Presentation_GetKindMenSwitch(kind);
    } else {
        s.switches[HANDLER_SWITCH_LOGIC] = 1;
        s.switches[HANDLER_SWITCH_ACTIONS] = 1;
        s.switches[HANDLER_SWITCH_PRESENTATION] = 0;
    }
    s.switches[HANDLER_SWITCH_SETPIECE] = SetPieceState_IsInProgress() ? 1 : 0;
}

void Handler_RefreshFrameConstants() { RunFrameList(HANDLER_LIST_FRAME_CONSTANTS); }

void Handler_TickLogic()
{
    if (PositioningTestBed()) return;
    RunFrameList(HANDLER_LIST_LOGIC);
}

void Handler_UpdateAI()
{
    if (PositioningTestBed() || !Switch(HANDLER_SWITCH_AI)) return;
    RunFrameList(HANDLER_LIST_AI);
}

void Handler_TickPhysics() { RunFrameList(HANDLER_LIST_PHYSICS); }
void Handler_TickMen() { RunFrameList(HANDLER_LIST_MEN); }
void Handler_TickBall() { RunFrameList(HANDLER_LIST_BALL); }
void Handler_TickRules() { RunFrameList(HANDLER_LIST_RULES); }

void Handler_Render() { RunFrameList(HANDLER_LIST_RENDER); }

void Handler_UpdateCutsceneCamera()
{
    // The stoppage-scene flag: set while the presentation director shows a
    // scene whose cutscene plays (the cameras then take the cutscene's
    // view), cleared whenever the match is not running.
    s.cutsceneCamera = MatchHost_Get()->isMatchRunning() && Presentation_GetScene() != PRESSCENE_NONE && Cutscene_IsPlaying() ? 1 : 0;
}

int Handler_GetCutsceneCamera() { return s.cutsceneCamera; }

int Handler_IsSimulating() { return s.simulate; }
int Handler_IsRestartNow() { return s.restartNow; }
int Handler_IsFollowingCamera() { return s.followCamera; }
int Handler_IsAudioDirectorOn() { return s.audioDirectorOn; }
int Handler_IsStatsScreenShown() { return s.statsScreenShown; }
int Handler_GetStatsDelay() { return s.statsDelay; }
int Handler_GetCameraTarget(int which) { return which >= 0 && which < kCameraTargets ? s.cameraTargets[which] : -1; }
