// The top-level game state: front end, front end over a suspended match,
// match running, match paused, leaving the match. Front end and match never
// call each other for these changes: they exchange integer messages on the
// event queues (queue 1 requests to the game, queue 0 notices to the front
// end, queue 2 the quit message).
#pragma once
#include "game/data/EventQueue.h"

enum MatchFlowState {
    MATCHFLOW_FRONT_END = 0,
    MATCHFLOW_FRONT_END_OVER_MATCH = 1,
    MATCHFLOW_MATCH_RUNNING = 2,
    MATCHFLOW_MATCH_PAUSED = 3,
    MATCHFLOW_LEAVING_MATCH = 4,
};

// Controller actions read by the pause check.
enum : int {
    PADACTION_SIDE_MARKER = 4,
    PADACTION_OVERLAY_TOGGLE = 7,
    PADACTION_USER_REPLAY = 8,
    PADACTION_PAUSE = 9,
};

namespace Match {
// Start-up: state 0, pause port 0, initialised flag set.
void Init();
} // namespace Match

MatchFlowState MatchFlow_GetState();
// State 2 (in-match screens closing).
void MatchFlow_SetMatchRunning();
// State 1 (in-match overlay screens).
void MatchFlow_SetFrontEndOverMatch();
// State 4: the match is torn down at the end of this frame's dispatcher.
void MatchFlow_SetLeavingMatch();
// State 0, pause port 0.
void MatchFlow_Reset();
int MatchFlow_IsInitialised();
void MatchFlow_ClearInitialised();
// The controller port that last paused the match.
int MatchFlow_GetPausePort();

// The per-frame dispatcher (once per frame from the main loop).
void MatchFlow_Update();
// State 2, builds the match, resets the HUD for it.
void MatchFlow_StartMatch();
// State 0, ports released, match torn down, notice 19.
void MatchFlow_LeaveMatch();
// Completion of the settings save when leaving: match torn down, notice 19.
void MatchFlow_LeaveAfterSave();
// Pauses for `port` (notice 3) unless a cutscene, a presentation step or a
// screen transition is running.
void MatchFlow_Pause(int port);
// The same with notice 6 and without the checks.
void MatchFlow_PauseNoCheck(int port);
// A replay was stopped from its controls: state 1, notice 20.
void MatchFlow_ReplayStopped();
// The presentation director opens the in-match team management: state 3,
// notice 10 with the first controller port in use.
void MatchFlow_OpenTeamManagement();
void MatchFlow_PrepareTeamManagement();
// The presentation's hand-off to the in-game team management. The
// management screens are not built, so it hands back at once: the match
// stays running and the hand-off step ends.
void MatchFlow_EnterTeamManagement();
// Both sides' management state reset (lists, tactics, takers).
void MatchFlow_ResetManagementSides();
// The pause check and the match step.
void MatchFlow_UpdateMatch();
// The end-of-match step: result committed, notice 7 (1 for a level match
// with equal shoot-out goals, else 0).
void MatchFlow_EndMatch();
// Draws the match, the HUD and the screen transition in states 1 to 3.
void MatchFlow_RenderMatch();
