#include "game/shell/Main.h"

#include <cstdio>

#include "Core/file/File.h"
#include "Core/file/FileQueue.h"
#include "Core/graphics/Viewport.h"
#include "Core/input/Controller.h"
#include "Core/system/CRand.h"
#include "Core/system/System.h"
#include "game/characters/Kit.h"
#include "game/characters/Man.h"
#include "game/data/EventQueue.h"
#include "game/data/GameData.h"
#include "game/data/SaveGame.h"
#include "game/data/Scenario.h"
#include "game/data/WorldDb.h"
#include "game/presentation/Audio.h"
#include "game/presentation/hud/Hud.h"
#include "game/screens/MatchOverlay.h"
#include "game/screens/SaveFlow.h"
#include "game/screens/StartScrn.h"
#include "game/data/CustomSquad.h"
#include "game/loop/Handler.h"
#include "game/shell/Core.h"
#include "game/shell/FloorHooks.h"
#include "game/shell/GameHooks.h"
#include "game/devtools/CustomBoot.h"
#include "game/common/ConfigPc.h"
#include "game/common/FileTable.h"
#include "game/common/FileWrapper.h"
#include "game/common/Ini.h"
#include "game/common/Platform.h"
#include "game/common/TweakMenu.h"
#include "game/common/VersionInfo.h"
#include "game/shell/MatchFlow.h"
#include "game/common/MemCheck.h"
#include "game/shell/AviGrab.h"
#include "game/shell/ScreenGrab.h"
#include "game/shell/Video.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/layout/Layout.h"
#include "game/ui/menu/Menu.h"
#include "game/ui/menu/PadMap.h"
#include "game/ui/layout/Text.h"
#include "game/ui/TextResource.h"
#include "game/world/camera/View.h"
#include "game/world/fx/FxManager.h"
#include "game/world/screen/DepthOfField.h"
#include "game/shell/StateRender.h"
#include "platform/os/OsClock.h"
#include "platform/os/OsMessageBox.h"
#include "platform/os/OsWindow.h"

namespace {

int s_frameLimit;
int s_frameCount;
int s_screenGrabOn;

// One record per named section of the start-up.
MemCheckSection s_mainSection;
MemCheckSection s_iniSection;
MemCheckSection s_gameDataSection;
MemCheckSection s_textResourceSection;
MemCheckSection s_languageSetSection;
MemCheckSection s_textSection;
MemCheckSection s_audioSection;
MemCheckSection s_manSection;
MemCheckSection s_kitSection;
MemCheckSection s_menuInitSection;
MemCheckSection s_menuLoadSection;
MemCheckSection s_matchSection;

// A frame of opaque black outside the frame loop.
void DrawBlackFrame()
{
    Core_BeginScene();
    if (Viewport_IsInitialised()) {
        Viewport_Select(Viewport_GetDefault());
        Viewport_Clear(1, 0xFF000000u);
    }
    Core_EndScene();
}

// A frame the save flow draws while it waits (a loop inside a frame of the
// main loop): like every frame, it steps the effect clock first.
void DrawWaitingFrame()
{
    FxManager_UpdateTime();
    StateRender_Update();
}

// The registry language as the launcher settings give it (-1 for none);
// only 0 to 4 have string tables, anything else starts in English.
int StartLanguage(int registryLanguage)
{
    return registryLanguage >= 0 && registryLanguage <= 4 ? registryLanguage : 0;
}

} // namespace

int Main_CheckEngineVersion(const CoreVersion *version)
{
    if (version && version->major == 2 && version->minor == 8 && version->revision == 0)
        return 1;
    OsMessageBox_Show("Version error.\nExiting application\n", "Error", OSBOX_ERROR_OK);
    return 0;
}

void Main_SeedRandom(int seed)
{
    CRand_Seed(seed == -1 ? OsClock_GetTickCount() : (uint32_t)seed);
}

void Main_SetFrameLimit(int frames) { s_frameLimit = frames > 0 ? frames : 0; }
int Main_GetFrameCount() { return s_frameCount; }

void Main_GameInitialise()
{
    // The lower modules' calls up, before any of them runs.
    FloorHooks_Install();

    // Seed the random generator from the clock; open the start-up memory section.
    CRand_Seed(OsClock_GetTickCount());
    MemCheck_BeginSection(&s_mainSection, "Main_GameInitialise");

    // The version record (with the launcher settings and the display mode);
    // reading its build, version, SKU, platform and media marks them as read,
    // so late changes can no longer alter them.
    VersionInfo_Load();
    int32_t buildNumber = 0, versionMajor = 0, versionMinor = 0, sku = 0, platform = 0, media = -1;
    VersionInfo_GetBuild(&buildNumber);
    VersionInfo_GetVersion(&versionMajor, &versionMinor);
    VersionInfo_GetSku(&sku);
    VersionInfo_GetPlatform(&platform);
    VersionInfo_GetMedia(&media);

    // The developer settings file.
    MemCheck_BeginSection(&s_iniSection, "Ini_Init");
    Ini_Init();
    MemCheck_EndSection(&s_iniSection);

    // The file wrappers' trace switches from the developer settings.
    for (int i = 0; i < FILEWRAPPER_TRACE_SWITCHES; i++) {
        int32_t value = 0;
        Ini_GetIntDefault(&value, FileWrapper_GetTraceSwitchName(i), "res", 0);
        FileWrapper_SetTraceSwitch(i, value == 1);
    }

    // Only a hard-disk installation writes its developer settings back.
    if (media != 2)
        Ini_SetSaveEnabled(0);

    // Save-game warnings; no platform message pending.
    SaveGame_InitWarn();
    Platform_ClearPendingMessage();
    // The save flow is the save layer's front end: its popups, progress and
    // the frame drawn while a save waits.
    {
        SaveFlowHooks hooks{};
        hooks.frameStep = DrawWaitingFrame;
        SaveFlow_SetHooks(&hooks);
        SaveFlow_Install();
    }

    // Game data, then the text resources in the start language and the
    // check of every club of the world database.
    MemCheck_BeginSection(&s_gameDataSection, "GameData::Init");
    GameData::Init();
    int32_t skuValue = 0;
    VersionInfo_GetSkuValue(&skuValue);
    MemCheck_EndSection(&s_gameDataSection);
    MemCheck_BeginSection(&s_textResourceSection, "TextResource_Init");
    TextResource_Init();
    TextResource_SetLanguage(StartLanguage(ConfigPc_GetRegistryLanguage()));
    WorldDb_CheckAllClubs();
    MemCheck_EndSection(&s_textResourceSection);
    // The match core's scenario record starts as the reset scenario, inactive.
    Scenario_ResetHeld();

    // Controller ports on; depth of field and the match overlay's timers reset.
    PadMap_SetReady();
    DepthOfField_Init();
    MatchOverlay_ResetTimers();

    // The language's text, the text system, the front-end layout, the
    // cameras' start-up values, the controllers' timers and port map.
    MemCheck_BeginSection(&s_languageSetSection, "TextResource_LanguageSet");
    TextResource_LanguageSet();
    MemCheck_EndSection(&s_languageSetSection);
    MemCheck_BeginSection(&s_textSection, "Text_Init");
    Text_Init();
    MemCheck_EndSection(&s_textSection);
    Layout_Init();
    // The layout menus' file, colour set and packs; the HUD reads the same file.
    Layout_LoadMenuData();
    Hud_Init();
    View_PreInit();
    PadMap_InitTimers();
    PadMap_Init(ConfigPc_GetPlayers());

    // Game audio.
    MemCheck_BeginSection(&s_audioSection, "Audio::Audio_Init");
    Audio::Audio_Init();
    MemCheck_EndSection(&s_audioSection);

    // The custom-boot switch.
    CustomBoot_ReadEnabled();
    const int customBoot = CustomBoot_IsEnabled();

    // Both buffers black.
    DrawBlackFrame();
    DrawBlackFrame();

    // The intro videos.
    Video_Reset();
    if (!customBoot) {
        Controller_Update();
        Video_PlayFullScreen(FILEID_VIDEO_STING, 0, 1);
        DrawBlackFrame();
        Video_PlayFullScreen(FILEID_VIDEO_ATTRACT, 0, 1);
    }

    // The render dispatcher, showing the splash picture.
    StateRender_Init();
    StartScrn_LoadSplashPicture(1);
    StartScrn_DrawSplashPicture(1);
    StateRender_SetState(STATERENDER_LOAD_AT_START, nullptr);

    // Cameras (the camera behaviours and targets are registered here with
    // the camera system), then the tweak variables.
    View_Init();
    View_BuildPresets();
    View_ReleaseIni();
    TweakMenu_RegisterAll();

    // Footballers, kits and the audio streams.
    MemCheck_BeginSection(&s_manSection, "Man_Init");
    Man_Init();
    MemCheck_EndSection(&s_manSection);
    MemCheck_BeginSection(&s_kitSection, "Kit_Init");
    Kit_Init();
    MemCheck_EndSection(&s_kitSection);
    Audio_InitStreams();

    // The front end's permanent data; its temporary-data section stays empty.
    MemCheck_BeginSection(&s_menuInitSection, "Menu_Init (Permenant Data)");
    Menu_Init();
    MemCheck_EndSection(&s_menuInitSection);
    MemCheck_BeginSection(&s_menuLoadSection, "Menu_Load (Temporary data)");
    MemCheck_EndSection(&s_menuLoadSection);

    // The game state (which also installs the front end's answers to the match).
    MemCheck_BeginSection(&s_matchSection, "Match::Init");
    Match::Init();
    MemCheck_EndSection(&s_matchSection);

    // Frames may run; the window is active.
    Core_SetReady(1);
    Core_SetInactive(0);

    // Screen-grab and AVI-grab set-up.
    s_screenGrabOn = ScreenGrab_Init();
    AviGrab_Init();
    // Heap check; the start-up memory section closes.
    MemCheck_HeapCheck(1);
    MemCheck_EndSection(&s_mainSection);

    // A first controller poll, then the custom boot straight into a match,
    // or the front end.
    PadMap_Update();
    if (customBoot) {
        CustomSquad_OpenHeadArchive();
        CustomSquad_CreateDefaultTeams();
        CustomSquad_BackupAll();
        CustomSquad_CloseHeadArchive();
        CustomBoot_Start();
        // Into the match as the front end would ask for it.
        EventQueue_Post(EVENTQ_REQUESTS, REQUEST_START_MATCH);
    } else {
        Menu_StartFrontEnd();
    }
}

int Main_GameFrame()
{
    // Finished file reads are handed over, unless a video plays.
    if (!Video_IsPlaying()) {
        File_PollAsync();
        FileQueue_Poll();
    }
    // Screen and video grabbing (a grabbed frame may skip the updates below).
    int suppressed = 0;
    if (s_screenGrabOn) suppressed = ScreenGrab_Update();
    AviGrab_Update();

    // The quit message ends the frame before controllers or front end.
    if (EventQueue_HasEvents(EVENTQ_PROGRAM)) {
        EventPair pair = {0, 0};
        EventQueue_Pop(EVENTQ_PROGRAM, &pair);
        if (pair.message == PROGRAM_QUIT)
            return 1;
    }

    // Controllers.
    PadMap_Update();

    // The effect clock, then menus, the game state with the match, audio.
    // The clock steps here, once a frame, for whichever runs the effects:
    // the match, or the menus over a suspended one. (A custom-boot match runs
    // with the menus in their own mode all along: a step of theirs and one
    // of the match's would both fall in every frame.)
    if (!suppressed) {
        FxManager_UpdateTime();
        Menu_Update();
        MatchFlow_Update();
        Audio_UpdateStreams();
        Audio_Update();
        Platform_FrameHook();
    }

    // Draw the frame.
    StateRender_Update();
    return 0;
}

void Main_GameShutdown()
{
    // A match still built when the program ends (the custom boot has no
    // front end to leave it) is torn down before the modules it uses.
    if (Handler_IsBuilt())
        Handler_DeInit();
    Menu_Shutdown();
    // The pad map's clock goes before the timer module that holds it.
    PadMap_DeInitTimers();
    MatchFlow_ClearInitialised();
    Hud_DeInit();
    Layout_UnloadMenuData();
    FrontEnd_Shutdown();
    FrontEnd_FreeSquadPicks();
    SaveGame_Shutdown();
    View_DeInit();
    // Every voice stopped, then the banks, the crowd stream and the chant
    // index released before the engine that holds them goes.
    Audio_StopAllVoices();
    Audio_StopAllChannels();
    Audio_ReleaseBanks();
    Audio_OpenMatchStream(AUDIO_STREAM_CLOSE);
    Audio_CloseChantIndex();
    Audio_DeInit();
    Text_DeInit();
    TextResource_DeInit();
    GameData::DeInit();
    DepthOfField_DeInit();
    Video_Release();
    PadMap_ClearReady();
    SaveGame_ClearActive();
    Ini_DeInit();
    Platform_ShutdownHook();
    StateRender_DeInit();
    Man_ShutDown();
    Kit_Shutdown();
    FrontEnd_FreeResourceTable();
}

int WinMain(void *instance, void *, const char *, int)
{
    GameHooks_Install();
    CoreVersion version = {0, 0, 0, 0};
    System_GetVersion(&version);
    if (!Main_CheckEngineVersion(&version))
        return 0;

    CoreStartup startup = {};
    startup.instance = instance;
    snprintf(startup.appName, sizeof(startup.appName), "%s", "Turfwise Soccer");
    if (!Core_Initialise(&startup)) {
        // A second copy of the game answered by the player is no failure;
        // one that nobody answered (no display, a box the display refused,
        // or a signal took the box down) ends with a failure code so a
        // script or service sees it.
        if (Core_GetStartupFailure() == CORE_STARTUP_ALREADY_RUNNING) {
            OsMessageBox_Show("Application already running", "Error", OSBOX_ERROR_OK);
            return OsMessageBox_WasAnswered() && !OsWindow_HasQuitSignal() ? 0 : 1;
        }
        OsMessageBox_Show("The game could not start: the window could not be made", "Error", OSBOX_ERROR_OK);
        return 1;
    }
    Main_GameInitialise();

    s_frameCount = 0;
    int result = 0;
    while (result == 0) {
        CRand_Next();
        OsMessage message;
        int got;
        if (Core_IsInactive()) {
            got = 1;
            if (!OsWindow_GetMessage(&message))
                break;
        } else {
            got = OsWindow_PeekMessage(&message);
        }
        if (got) {
            if (message.kind == OSMSG_QUIT)
                break;
            OsWindow_DispatchMessage(&message);
            if (message.kind == OSMSG_CHAR)
                FrontEnd_PushChar((int)message.wParam);
        } else if (!Core_IsInactive() && Core_IsReady()) {
            result = Main_GameFrame();
            s_frameCount++;
            if (s_frameLimit > 0 && s_frameCount == s_frameLimit)
                EventQueue_Post(EVENTQ_PROGRAM, PROGRAM_QUIT);
        }
    }

    Main_GameShutdown();
    Core_Shutdown();

    OsMessage message = {nullptr, OSMSG_QUIT, 0, 0};
    while (OsWindow_GetMessage(&message)) {
    }
    return (int)message.wParam;
}
