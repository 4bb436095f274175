/*
 * Runs a small state machine that passes control between the match and the menus, driven by
 * messages on two event queues. Menu_Update repeats steps of the current mode inside one call: a
 * step that returns 0 asks for another, so queued notices are worked off before the frame ends. A
 * notice read in game mode can switch to menu mode; the way back goes through the closing mode,
 * which posts its result first and gives up the input one step later. Menu_Init must run before
 * the first update, since it sets the starting mode and starts the music and mouse input.
 */
#include "game/ui/menu/Menu.h"

#include "game/characters/BodyLoad.h"
#include "game/characters/HeadLoad.h"
#include "game/characters/Man.h"
#include "game/common/Platform.h"
#include "game/data/Competition.h"
#include "game/data/GameData.h"
#include "game/data/CustomSquad.h"
#include "game/data/EventQueue.h"
#include "game/data/MatchInfo.h"
#include "game/presentation/Audio.h"
#include "game/presentation/cutscene/Cutscene.h"
#include "game/screens/PauseMen.h"
#include "game/ui/layout/Layout.h"
#include "game/ui/menu/MenuNav.h"
#include "game/ui/menu/PadMap.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/menu/FeMusic.h"
#include "game/ui/menu/MenuInput.h"
#include "game/ui/menu/MenuResources.h"
#include "game/common/RenderState.h"

namespace {
// The countdown has meaning in closing mode alone; StartClosing sets it each time.
struct State {
    int initialised;
    int mode;
    int countdown;
};
State s;
MenuHooks s_hooks;

// With a countdown of 1, the next pass of Menu_Update takes it to 0 and leaves menu mode at once.
// A higher number would hold the menus closed for that many passes, all inside the same call.
void StartClosing(int result)
{
    s.mode = MENU_MODE_CLOSING;
    s.countdown = 1;
    EventQueue_Post(EVENTQ_REQUESTS, result);
}

void EnterMenuStopRumble()
{
    Menu_EnterMenuMode();
    PadMap_StopAllRumble();
}

// One step of the menus' own frame (mode 1).
int FrontEndStep()
{
    int result;
    // A notice replaces the sound update for this step. Its result is 0 unless it ends the menu
    // frame, so Menu_Update comes straight back for the next one; notices other than the two
    // tested here are taken off the queue without effect.
    if (EventQueue_HasEvents(EVENTQ_NOTICES)) {
        EventPair pair = {0, 0};
        EventQueue_Pop(EVENTQ_NOTICES, &pair);
        result = pair.message == NOTICE_END_MENU_FRAME ? 1 : 0;
        if (pair.message == NOTICE_LEFT_MATCH) Menu_ResetLayoutMenu();
    } else {
        FeMusic_UpdateSound();
        result = 1;
    }
    // Ports and front end are stepped on every pass, so they advance once more for each queued
    // notice.
    MenuNav_PollPorts();
    FrontEnd_Update();
    return result;
}

void ActOnNotice(const EventPair &pair)
{
    switch (pair.message) {
    case NOTICE_ENTER_MENU:
        Menu_EnterMenuMode();
        break;
    case NOTICE_PAUSE_MENU: {
        EnterMenuStopRumble();
        PauseMen_SetFlag(pair.parameter);
        // The flag is taken before the call below, because the pause menu is told whether an
        // archive was loaded when the pause came.
        int unloaded = Cutscene_IsArchiveLoaded() ? 1 : 0;
        if (unloaded) Cutscene_LoadArchive(0);
        PauseMen_SetResult(unloaded);
        // The statistics screen keeps the pause to itself.
        if (!ScreenStack_IsCurrentScreenNamed("MatchStats")) ScreenStack_Push("PauseMen");
        break;
    }
    case NOTICE_PAUSE_NO_CHECK:
        Menu_EnterMenuMode();
        Layout_SetActivePort(pair.parameter);
        PadMap_StopAllRumble();
        break;
    case NOTICE_END_OF_MATCH:
    case NOTICE_RECORD_RESULT:
    case NOTICE_REPLAY_STOPPED:
        // Menu mode comes first: recording the result ends by asking to leave the match, and the
        // menus then already own the input.
        EnterMenuStopRumble();
        Menu_RecordMatchResult();
        break;
    case NOTICE_LAYOUT_PORT:
        EnterMenuStopRumble();
        Layout_SetActivePort(pair.parameter);
        break;
    case NOTICE_TEAM_MANAGEMENT:
        EnterMenuStopRumble();
        // This overrides the menu mode set one line earlier with closing mode, so the next pass
        // hands the input back to the game.
        Menu_ReturnToGame(REQUEST_RESUME);
        break;
    case NOTICE_LEFT_MATCH:
        Menu_ResetLayoutMenu();
        break;
    default:
        break;
    }
}

} // namespace

// One step of the watch over the match (mode 0).
int Menu_UpdatePauseFlow()
{
    int result = 1;
    if (EventQueue_HasEvents(EVENTQ_NOTICES)) {
        EventPair pair = {0, 0};
        EventQueue_Pop(EVENTQ_NOTICES, &pair);
        ActOnNotice(pair);
        // Reporting 0 makes Menu_Update run another step, which sees any mode the notice has just
        // set.
        result = 0;
    }
    MenuNav_PollPorts();
    FrontEnd_Update();
    return result;
}

// Install the hooks before Menu_Init, which calls resetFlow once and does not come back to it.
void Menu_SetHooks(const MenuHooks *hooks) { s_hooks = hooks ? *hooks : MenuHooks{}; }

void Menu_Init()
{
    HeadLoad_Init(0);
    BodyLoad_Init(0);
    s.initialised = 1;
    s.mode = MENU_MODE_MENU;
    Platform_SetMenuInputMode(1);
    if (s_hooks.resetFlow) s_hooks.resetFlow();
    FrontEnd_CreateSquadPicks();
    PadMap_WaitForPort(Layout_GetActivePort());
    FeMusic_Init();
    MenuInput_Init();
}

int Menu_IsInitialised() { return s.initialised; }
void Menu_Load() {}

void Menu_StartFrontEnd()
{
    // The head archive stays open just while the default teams are built and backed up; the backup
    // comes second so that it covers them.
    CustomSquad_OpenHeadArchive();
    CustomSquad_CreateDefaultTeams();
    CustomSquad_BackupAll();
    CustomSquad_CloseHeadArchive();
    FrontEnd_Init();
    Man_SetSpecularPower(0);
}

int Menu_Update()
{
    for (;;) {
        int result = 0;
        switch (s.mode) {
        case MENU_MODE_CLOSING:
            // Leaving gives result 0, so the loop goes on in game mode within the same call and
            // the match side gets its first step without losing a frame.
            if (--s.countdown <= 0) Menu_LeaveMenuMode();
            break;
        case MENU_MODE_MENU:
            result = FrontEndStep();
            break;
        case MENU_MODE_GAME:
            result = Menu_UpdatePauseFlow();
            break;
        default:
            return s.mode - 2;
        }
        if (result != 0) return result;
    }
}

void Menu_EnterMenuMode()
{
    s.mode = MENU_MODE_MENU;
    Platform_SetMenuInputMode(1);
}

void Menu_LeaveMenuMode()
{
    s.mode = MENU_MODE_GAME;
    Platform_SetMenuInputMode(0);
}

int Menu_GetMode() { return s.mode; }

void Menu_ReturnToGame(int result)
{
    StartClosing(result);
    Audio_ResumeStreams();
}

void Menu_ReturnToGameDefault() { Menu_ReturnToGame(REQUEST_RESUME_PLAIN); }

void Menu_QuitMatchToMenu()
{
    RenderState_Set(STATERENDER_LOAD_FOR_MENUS, nullptr);
    Competition_SetChangedFlag(1);
    StartClosing(2);
    Audio_StopAllVoices();
    Audio_ReleaseBanks();
}

void Menu_RecordMatchResult()
{
    int kind = Competition_GetKind();
    // Replays and practice leave the competition untouched but still ask to leave the match below.
    if (kind != COMPETITION_REPLAY && kind != COMPETITION_PRACTICE) {
        uint8_t *round = Competition_GetRound(MatchInfo_GetRound());
        Competition_RecordResult(round, MatchInfo_GetFixture());
        // The other fixtures are simulated before the completeness test, so that their results
        // count towards it. A single match has none to simulate.
        if (kind != COMPETITION_SINGLE_MATCH) Competition_SimulateCpuFixtures(0);
        if (Competition_IsRoundComplete(round)) Competition_AdvanceRound(GameData::GetCompetition());
    }
    if (s_hooks.requestLeaveMatch) s_hooks.requestLeaveMatch();
    else EventQueue_Post(EVENTQ_REQUESTS, REQUEST_LEAVE_MATCH);
}

void Menu_ResetLayoutMenu()
{
    Layout_SetActivePort(Layout_GetPrimaryPort());
    Man_SetSpecularPower(0);
    if (s_hooks.returnToFrontEnd) s_hooks.returnToFrontEnd();
}

void Menu_Render() { FrontEnd_Render(); }

void Menu_Shutdown()
{
    // Heads and bodies are released last and in the reverse of the order Menu_Init set them up.
    FeMusic_DeInit();
    Layout_Shutdown();
    MenuResources_FreeAll();
    for (int part = 0; part < LAYOUT_PACK_PARTS; part++) Layout_FreeTexturePack(0, part);
    BodyLoad_DeInit();
    HeadLoad_DeInit();
    s.initialised = 0;
}

// Platform hooks: entry points that other platforms fill; here they do
// nothing or answer 0.
void Menu_OnMatchSetupChanged() {}
void Menu_OnMatchStart() {}
void Menu_HudNotify() {}
int Menu_HudQuery() { return 0; }
void Menu_OnSaveList() {}
int Menu_StoreCareerStats() { return 0; }
void Menu_OnSave() {}
void Menu_OnReturnToFrontEnd() {}
void Menu_OnShutdown() {}
void Menu_OnTeamMgmtOpen() {}
void Menu_OnTeamMgmtClose() {}
void Menu_OnTeamMgmtNotice(int) {}
void Menu_OnCustomBoot() {}
void Menu_OnStartupStep() {}
const char *Menu_GetPlatformName() { return "fe_pm_g01"; }

void Menu_AdjustFloat(float *value, float step, float minimum, float maximum, MenuAdjustFloatCallback callback)
{
    if (!value) return;
    // The callback runs after the clamped value is stored, even when clamping left it unchanged.
    // For example 0.9 with step 0.2 and range 0 to 1 stores 1.0.
    float v = *value + step;
    *value = v < minimum ? minimum : v > maximum ? maximum : v;
    if (callback) callback(value, step, minimum, maximum);
}

void Menu_AdjustInt(int *value, int step, int minimum, int maximum, MenuAdjustIntCallback callback)
{
    if (!value) return;
    // Same rule for whole numbers: 5 with step 3 and range 0 to 7 gives 8, stored as 7.
    int v = *value + step;
    *value = v < minimum ? minimum : v > maximum ? maximum : v;
    if (callback) callback(value, step, minimum, maximum);
}
