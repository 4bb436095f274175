// The replay module: switches frame recording and tags the recorded frames
// with what happened, starts the automatic replays the presentation director
// asks for (highlight, set piece, goal, offside check) and the user replay a
// player requests, plays them through the playback cursor, stops them and
// restores the live match exactly as it was, handles the controllers during
// replays and draws the blinking replay marker.
#pragma once

#include "game/presentation/replay/ReplayCursor.h"
#include "game/presentation/replay/ReplayDirector.h"
#include "game/presentation/replay/ReplayRecorder.h"
#include "game/presentation/replay/ReplayStore.h"
#include "game/presentation/replay/UserReplay.h"
#include "game/presentation/replay/OffsideCheck.h"

#include <cstdint>

// Size of the replay store's saveable payload (save kind "Replays").
constexpr uint32_t REPLAY_SAVE_BYTES = REPLAY_PAYLOAD_BYTES;

enum ReplayMode {
    REPLAY_NONE = 0,
    REPLAY_HIGHLIGHT = 1,
    REPLAY_USER = 2,
    REPLAY_OFFSIDE_CHECK = 3,
    REPLAY_SET_PIECE = 5,
    REPLAY_GOAL = 6,
    REPLAY_LAST_MODE = 6,
};

// ---- lifecycle ----------------------------------------------------------------
// Per match (the handler's start): the set-piece note cleared, the store,
// the offside line, a reset and the director; the debug-menu item once.
void Replay_Init();
// Ends any replay without restoring (mode 0), empties the store unless a
// loaded replay is viewed, frees the input, switches recording off and marks
// the next recording as a new sequence.
void Replay_Reset();
void Replay_DeInit();
// Per frame: steps the running replay, or records a frame in play.
void Replay_Update();
struct MatchPadRecord;
// A controller's action record while a replay runs (claiming the replay's
// input, the keys and buttons of each mode).
void Replay_HandleInput(const MatchPadRecord *record, int port);

// ---- control --------------------------------------------------------------------
// Switching on from off marks the next stored frame as a sequence start.
void Replay_SetRecording(int on);
int Replay_IsRecording();
// A restart other than the keeper holding the ball was taken: the next
// stored frame is tagged.
void Replay_NoteSetPieceTaken();
void Replay_StartHighlight();
// 0 (nothing started) unless a card 1..3 was shown, the decision was a
// penalty or the foul injured a man.
int Replay_StartSetPiece();
void Replay_StartGoal(int team);
void Replay_StartOffsideCheck();
// Starts the user replay for the port when a user replay is allowed now.
void Replay_StartUserReplay(int port);
// Switches a running automatic replay to the user replay at its position.
void Replay_SwitchToUser();
// Ends the current replay: in the replay viewer back to the front end;
// otherwise the camera and, when saved, the live match restored, mode 0,
// the clock running.
void Replay_Stop();
void Replay_StopFromMenu();
// Whether stopping restores the saved live state; the previous value.
int Replay_SetRestoreOnStop(int flag);
// The marker's blink value 0..1 (a 1000 ms triangle wave).
float Replay_GetOverlayBlink();

// ---- queries --------------------------------------------------------------------
// The ReplayMode in force (0: none), so it also answers "a replay runs".
int Replay_IsActive();
int Replay_GetMode();
int Replay_IsUserReplay();
// 0 without a replay; 1 in user and offside-check replays; otherwise 1
// unless the director's shot keeps the match camera style.
int Replay_UsesDirectorCamera();
// The port owning the replay input; -1 when none.
int Replay_GetStartPort();
int Replay_IsPortOwned();
int Replay_IsGoalReplay();
int Replay_WasPlayed();
float Replay_GetProgress();
int Replay_IsUserPaused();
// 1 without a replay; else the cursor speed, 0 at the start going back or at
// the end going forward (the animation and effect clocks read it).
float Replay_GetAnimationRate();
// The match clock's played seconds less the part of a second still to play.
float Replay_GetPlayedClockSeconds();
// Not while a restart is pending, at a period's kick-off, in a period-end
// pause, after a half ended, with "MatchStats" current (the front end's
// rule) or in a shoot-out.
int Replay_IsUserReplayAllowed();
// The start progress found by the last start scan (0..1).
float Replay_GetStartProgress();

// The front end's part of the user-replay rule ("MatchStats" is not the
// current screen), installed by the shell: null allows no user replay.
typedef int (*ReplayUserReplayRule)();
void Replay_SetUserReplayRule(ReplayUserReplayRule rule);
// Leaving the replay viewer (competition kind 1) goes back to the front end,
// which sits above this module: the shell installs the call.
typedef void (*ReplayStoppedHook)();
void Replay_SetStoppedHook(ReplayStoppedHook hook);
// The shell's user-replay request word.
void Replay_SetRequest(int request);
int Replay_GetRequest();
void Replay_ClearRequest();

// The marker sprite "Rep_R" is a front-end sprite: the shell installs its
// lookup and drawing (none installed: no marker is drawn).
struct ReplayOverlayHooks {
    void *(*findSprite)(const char *name);
    // Draws the sprite at (x, y) of the 640 x 512 space with the alpha (0..255).
    void (*drawSprite)(void *sprite, float x, float y, int alpha);
    // Prints a debug line at (x, y) in the front end's font 3, colour FFF0F0F0.
    void (*printDebug)(float x, float y, const char *text);
};
// The hooks installed (all null when none).
const ReplayOverlayHooks *Replay_GetOverlayHooks();
void Replay_SetOverlayHooks(const ReplayOverlayHooks *hooks);
// The blinking marker, last in the match render, while a replay runs.
void Replay_DrawOverlay();

// The offside line of an offside-check replay, from the opaque pass.
void Replay_DrawOffsideLine();
