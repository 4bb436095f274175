/*
 * Carries a match from the front end through play, pause and leaving, as a state machine stepped
 * from the main frame. MatchFlow_Update takes requests from EVENTQ_REQUESTS and acts on them by
 * state, and news for the front end goes out on EVENTQ_NOTICES. The functions share s_state, which
 * setters and the replay hook can also change from outside. States are compared by range, so the
 * order of their values matters. Match::Init has to run before the first update, as it installs
 * the front end's answers to the match.
 */
#include "game/shell/MatchFlow.h"

#include "game/shell/FrontEndHost.h"

#include "game/control/ActiveMan.h"
#include "game/control/PadSlot.h"
#include "game/data/Competition.h"
#include "game/data/EventQueue.h"
#include "game/data/GameData.h"
#include "game/data/GameSettings.h"
#include "game/data/MatchInfo.h"
#include "game/data/SquadPick.h"
#include "game/loop/Handler.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Substitution.h"
#include "game/match/TeamStats.h"
#include "game/presentation/audio/AudioDirector.h"
#include "game/presentation/cutscene/Cutscene.h"
#include "game/presentation/hud/Hud.h"
#include "game/presentation/Presentation.h"
#include "game/presentation/replay/Replay.h"
#include "game/rules/Restart.h"
#include "game/screens/Dummy.h"
#include "game/match/TeamMgmt.h"
#include "game/common/MatchDevTool.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/layout/Layout.h"
#include "game/ui/layout/LayoutData.h"
#include "game/ui/menu/MenuNav.h"
#include "game/ui/menu/PadMap.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/world/camera/View.h"
#include "game/shell/StateRender.h"
#include "game/world/screen/Transition.h"

namespace {
int32_t s_state;
// Kept after the match resumes, because REQUEST_RESUME_REPLAY starts the user replay for the port
// that paused.
int32_t s_pausePort;
int32_t s_initialised;

// A pause would cut into something that must finish first.
int PauseBlocked()
{
    return Cutscene_IsPlaying() || Presentation_IsStepRunning() || Transition_GetState() != 0;
}

void PauseNow(int port, int notice)
{
    // The paused state lasts until the end of the current or next MatchFlow_Update, which turns it
    // into front-end-over-match, where the menus' resume requests are handled.
    s_state = MATCHFLOW_MATCH_PAUSED;
    AudioDirector_Pause();
    EventQueue_Push(EVENTQ_NOTICES, notice, port);
    s_pausePort = port;
    PadMap_SetPortInUse(port, 1);
}

// The match torn down and the front end told; shared by leaving on request
// and leaving from state 4.
// The UI packs the match's HUD draws from: the generic "gen" and "osd"
// packs and the edition's "gen", "load" and "osd".
void LoadInGamePacks()
{
    constexpr int kGeneric = 0, kEdition = 1, kGen = 1, kLoad = 2, kOsd = 3;
    // Each pair is passed on as it stands, so the calls are (0,1), (0,3), (1,1), (1,2) and (1,3).
    const int packs[][2] = {{kGeneric, kGen}, {kGeneric, kOsd}, {kEdition, kGen}, {kEdition, kLoad}, {kEdition, kOsd}};
    for (const auto &p : packs) Layout_LoadTexturePack(p[0], p[1]);
}

void TearDownMatch()
{
    Hud_Stop();
    PadMap_ClearPortsInUse();
    PadMap_ClearPortAssignments();
    StateRender_SetState(STATERENDER_POST_MATCH, nullptr);
    GameSettings_SetDirty(0);
    Handler_DeInit();
    // Posted last, so the match is already down when the front end takes the notice.
    EventQueue_Post(EVENTQ_NOTICES, NOTICE_LEFT_MATCH);
}

// Requests handled in the front-end states. 1 ends this frame's request
// handling, 0 goes on with the next request (or the first match update).
int HandleFrontEnd()
{
    if (!EventQueue_HasEvents(EVENTQ_REQUESTS))
        return 1;
    EventPair pair = {0, 0};
    EventQueue_Pop(EVENTQ_REQUESTS, &pair);
    switch (pair.message) {
    case REQUEST_LEAVE_MATCH:
        MatchFlow_LeaveMatch();
        return 1;
    case REQUEST_START_MATCH: {
        MenuNav_PollPorts();
        FrontEnd_Update();
        Screen *screen = ScreenStack_GetCurrentScreen();
        if (screen && Screen_IsLaunchPending(screen)) {
            // The screen is not ready to launch yet: ask again next frame
            // (asking again within this frame could spin for ever).
            EventQueue_Post(EVENTQ_REQUESTS, REQUEST_START_MATCH);
            return 1;
        }
        MatchFlow_StartMatch();
        PadMap_Update();
        AudioDirector_Resume();
        MatchEntities_LoadTeamTactics();
        // With the state now running, the loop in MatchFlow_Update goes round again, and once the
        // queue is empty the first match step falls in this same frame.
        return 0;
    }
    case REQUEST_RESUME:
        s_state = MATCHFLOW_MATCH_RUNNING;
        PadMap_Update();
        AudioDirector_Resume();
        MatchEntities_LoadTeamTactics();
        if (Replay_IsActive())
            Replay_Stop();
        return 0;
    case REQUEST_RESTART:
        // The match is restarted without a new Handler_Init. Both squads are committed and written
        // to the team sheets before Competition_Restart, so the restart finds the chosen line-ups
        // in place.
        s_state = MATCHFLOW_MATCH_RUNNING;
        Presentation_StartDefaultTransition();
        Substitution_ResetSlots(0);
        Substitution_ResetSlots(1);
        for (int side = 0; side < 2; side++) {
            SquadPick *pick = FrontEnd_GetSquadPick(side);
            SquadPick_CommitSelection(pick);
            SquadPick_ApplyToTeamSheet(pick, 1);
        }
        Competition_Restart(GameData::GetCompetition());
        Handler_SetFrameMode(1);
        PadMap_Update();
        AudioDirector_Resume();
        return 0;
    case REQUEST_RESUME_REPLAY:
        s_state = MATCHFLOW_MATCH_RUNNING;
        if (Replay_IsActive())
            Replay_Stop();
        AudioDirector_Resume();
        Replay_StartUserReplay(s_pausePort);
        PadMap_Update();
        return 0;
    // Unlike REQUEST_RESUME, this neither reloads the tactics nor stops an active replay.
    case REQUEST_RESUME_PLAIN:
        s_state = MATCHFLOW_MATCH_RUNNING;
        AudioDirector_Resume();
        PadMap_Update();
        return 0;
    default:
        return 0;
    }
}

// Requests handled in the match states; with none left the match steps.
int HandleMatch()
{
    // One request is taken per call. Leaving and the user replay end the frame without a match
    // step; another message is dropped and the loop calls again. With only REQUEST_RESUME queued,
    // the first pass discards it and the second steps the match.
    if (EventQueue_HasEvents(EVENTQ_REQUESTS)) {
        EventPair pair = {0, 0};
        EventQueue_Pop(EVENTQ_REQUESTS, &pair);
        if (pair.message == REQUEST_LEAVE_MATCH) {
            MatchFlow_LeaveMatch();
            return 1;
        }
        if (pair.message == REQUEST_USER_REPLAY) {
            Replay_StartUserReplay(Layout_GetPrimaryPort());
            Replay_ClearRequest();
            return 1;
        }
        return 0;
    }
    MatchFlow_UpdateMatch();
    Hud_Update();
    return 1;
}

} // namespace

namespace Match {
void Init()
{
    s_state = MATCHFLOW_FRONT_END;
    s_pausePort = 0;
    s_initialised = 1;
    FrontEndHost_Install();
}
} // namespace Match

MatchFlowState MatchFlow_GetState() { return (MatchFlowState)s_state; }
void MatchFlow_SetMatchRunning() { s_state = MATCHFLOW_MATCH_RUNNING; }
void MatchFlow_SetFrontEndOverMatch() { s_state = MATCHFLOW_FRONT_END_OVER_MATCH; }
void MatchFlow_SetLeavingMatch() { s_state = MATCHFLOW_LEAVING_MATCH; }

void MatchFlow_Reset()
{
    // Unlike Match::Init, this leaves s_initialised and the installed host alone.
    s_state = MATCHFLOW_FRONT_END;
    s_pausePort = 0;
}

int MatchFlow_IsInitialised() { return s_initialised; }
void MatchFlow_ClearInitialised() { s_initialised = 0; }
int MatchFlow_GetPausePort() { return s_pausePort; }

void MatchFlow_Update()
{
    int goOn = 1;
    while (s_state >= MATCHFLOW_FRONT_END && s_state <= MATCHFLOW_MATCH_PAUSED) {
        if (s_state <= MATCHFLOW_FRONT_END_OVER_MATCH) {
            if (HandleFrontEnd() == 1)
                goOn = 0;
            Hud_Update();
            if (!goOn)
                break;
        } else {
            if (HandleMatch() == 1)
                break;
            if (!goOn)
                break;
        }
    }
    // Leaving is carried out after the loop, so Handler_DeInit does not run in the middle of a
    // match step that asked for it.
    if (s_state == MATCHFLOW_LEAVING_MATCH) {
        s_state = MATCHFLOW_FRONT_END;
        TearDownMatch();
    } else if (s_state == MATCHFLOW_MATCH_PAUSED) {
        // From the next update on HandleFrontEnd is in charge and the match stands still, though
        // MatchFlow_RenderMatch goes on drawing it.
        s_state = MATCHFLOW_FRONT_END_OVER_MATCH;
    }
}

void MatchFlow_StartMatch()
{
    // Set first, so that code asking for the state during Handler_Init already sees a running
    // match. The packs are loaded before Hud_Start because the HUD draws from them.
    s_state = MATCHFLOW_MATCH_RUNNING;
    Handler_Init();
    Hud_ResetState();
    Hud_InitMatchInfo();
    LoadInGamePacks();
    Hud_Start();
}

void MatchFlow_LeaveMatch()
{
    s_state = MATCHFLOW_FRONT_END;
    TearDownMatch();
}

void MatchFlow_LeaveAfterSave()
{
    // Only the match itself is taken down: unlike TearDownMatch, this leaves the state, HUD, ports
    // and render state as they are.
    GameSettings_SetDirty(0);
    Handler_DeInit();
    EventQueue_Post(EVENTQ_NOTICES, NOTICE_LEFT_MATCH);
}

void MatchFlow_Pause(int port)
{
    // A blocked pause is dropped, not remembered; the player has to press again.
    if (PauseBlocked())
        return;
    PauseNow(port, NOTICE_PAUSE_MENU);
}

void MatchFlow_PauseNoCheck(int port) { PauseNow(port, NOTICE_PAUSE_NO_CHECK); }

void MatchFlow_ReplayStopped()
{
    // Skips the paused state, so if this is called before Handler_Update within a match step, that
    // step is left out.
    s_state = MATCHFLOW_FRONT_END_OVER_MATCH;
    EventQueue_Push(EVENTQ_NOTICES, NOTICE_REPLAY_STOPPED, 0);
}

void MatchFlow_OpenTeamManagement()
{
    s_state = MATCHFLOW_MATCH_PAUSED;
    AudioDirector_Pause();
    // The port goes only into the notice; s_pausePort keeps the port of the last PauseNow.
    EventQueue_Push(EVENTQ_NOTICES, NOTICE_TEAM_MANAGEMENT, MatchInfo_GetFirstUsedPort());
}

void MatchFlow_EnterTeamManagement() {}

void MatchFlow_ResetManagementSides() { MatchFlow_PrepareTeamManagement(); }

void MatchFlow_PrepareTeamManagement()
{
    for (int side = 0; side < 2; side++) {
        // Each side is reset before the team sheet is loaded into it, and its slot order is
        // captured only after the update.
        TeamMgmt_LoadFormation(side);
        TeamMgmt_ResetSide(side);
        TeamMgmt_MarkSideDirty(side);
        TeamMgmt_LoadSideFromTeamSheet(side);
        TeamMgmt_UpdateSide(side);
        TeamMgmt_CaptureSlotOrder(side);
        TeamMgmt_ClearSideActive(side);
    }
}

void MatchFlow_UpdateMatch()
{
    if ((!Replay_IsActive() && Restart_IsFirstKickOff()) || MatchDevTool_IsTool7()) {
        int cpuOnly = ActiveMan_IsCpuOnlyMatch();
        int handled = 0;
        for (int port = 0; port < PADMAP_PORTS && !handled; port++) {
            if (PadMap_IsPortConnected(port)) {
                // Only pads of active slots count, except in a CPU-only match, where any connected
                // pad may pause.
                if (!PadSlot_IsActive(port) && !cpuOnly)
                    continue;
                PadActionRecord actions;
                PadMap_GetActionRecord(&actions, port);
                if (Cutscene_IsLoading())
                    continue;
                if (actions.pressed[PADACTION_PAUSE] && Dummy_GetState() == 0) {
                    MatchFlow_Pause(port);
                    // Set even when the pause was blocked: either way no further port is looked at
                    // in this frame.
                    handled = 1;
                }
                // The replay answers to the button's release, and not for a port that pressed
                // pause in the same frame.
                if (actions.released[PADACTION_USER_REPLAY] && !handled && !Replay_IsActive() && !PauseBlocked() &&
                    Replay_IsUserReplayAllowed()) {
                    s_state = MATCHFLOW_MATCH_RUNNING;
                    Replay_StartUserReplay(port);
                }
                if (!Replay_IsActive() && !Cutscene_IsPlaying()) {
                    if (actions.pressed[PADACTION_OVERLAY_TOGGLE])
                        GameSettings_SetOptionAt8(!GameSettings_GetOptionAt8());
                    if (actions.pressed[PADACTION_SIDE_MARKER])
                        Dummy_ToggleSideMarker(port);
                }
            } else if (PadSlot_IsActive(port)) {
                // The pad of a playing slot was unplugged.
                if (!PauseBlocked())
                    PauseNow(port, NOTICE_PAUSE_MENU);
                // While a pause is blocked nothing is stored, but the missing pad is found again
                // next frame and pauses then.
                handled = 1;
            }
        }
    }
    // A pause taken above has set the paused state, not this one, so the match still makes its
    // step in that frame.
    if (s_state != MATCHFLOW_FRONT_END_OVER_MATCH)
        Handler_Update();
    if (MatchPhase_IsMatchOver())
        MatchFlow_EndMatch();
}

void MatchFlow_EndMatch()
{
    AudioDirector_Pause();
    s_state = MATCHFLOW_MATCH_PAUSED;
    TeamStats_CommitResult();
    int drawn = 0;
    // Without a winner the shootout decides: goals of 4 and 3 give 0, equal goals such as 0 and 0
    // give 1.
    if (TeamStats_GetWinner() < 0)
        drawn = TeamStats_GetShootoutGoals(1) == TeamStats_GetShootoutGoals(0) ? 1 : 0;
    View_SetCamera(28);
    View_Update();
    EventQueue_Push(EVENTQ_NOTICES, NOTICE_END_OF_MATCH, drawn);
}

void MatchFlow_RenderMatch()
{
    if (s_state < MATCHFLOW_FRONT_END_OVER_MATCH || s_state > MATCHFLOW_MATCH_PAUSED)
        return;
    // The transition is drawn last so that it covers both the match and the HUD.
    Handler_Render();
    Hud_Render();
    Transition_Render();
}
