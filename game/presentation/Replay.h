// Stands in for the replays (frame store, recorder, playback, replay
// controls) until they are built: no frame is stored and nothing is played
// back. The module keeps the replay mode with the port owning a user replay,
// the recording switch, the request word and the user's pause; whether a
// user replay may start is asked of an installed rule, and with none
// installed (the match state it reads is not built) no user replay starts.
#pragma once

#include "Core/math/MathFunctions.h"
#include "game/match/Ball.h"
#include <cstdint>

struct SaveBuffer;

// Size of the replay store's saveable buffer (save kind "Replays").
constexpr uint32_t REPLAY_SAVE_BYTES = 319232;
// Allocates the zeroed replay buffer into `save` (a start-up step of the
// game data); 0, or the save layer's error when there is no room.
int Replay_AllocSaveBuffer(SaveBuffer *save);

enum ReplayMode {
    REPLAY_NONE = 0,
    REPLAY_HIGHLIGHT = 1,
    REPLAY_USER = 2,
    REPLAY_OFFSIDE_CHECK = 3,
    REPLAY_SET_PIECE = 5,
    REPLAY_GOAL = 6,
};

// The ReplayMode in force.
int Replay_IsActive();
// 1 while the replay drives the camera unsmoothed: user and offside-check
// replays, and any other replay (no director shot keeps the match camera).
// 0 without a replay.
int Replay_UsesDirectorCamera();
// Ends the running replay (mode 0) and tells the game state through the
// stopped hook.
void Replay_Stop();
// The game state that hears of a stopped replay sits above this module: the
// game installs the call at start-up (null: nobody is told).
typedef void (*ReplayStoppedHook)();
void Replay_SetStoppedHook(ReplayStoppedHook hook);
// Starts the user replay for the port (mode 2, the port owns the replay
// input) when a user replay is allowed now; otherwise nothing.
void Replay_StartUserReplay(int port);
// The port owning the replay input; -1 when none.
int Replay_GetStartPort();
// Starts the goal replay for the team (mode 6).
void Replay_StartGoal(int team);
// The automatic replays of the presentation director: offside check, set
// piece and highlight. No frame is stored yet, so none starts.
void Replay_StartOffsideCheck();
void Replay_StartSetPiece();
void Replay_StartHighlight();
// Toggles the user's pause of the playback.
void Replay_TogglePause();
int Replay_IsUserPaused();
// Animation rate of the playback: 1 outside replays; no playback runs yet,
// so it is always 1.
float Replay_GetAnimationRate();
// The replay's request word, set by the replay controls; cleared once the
// game has taken the request.
void Replay_SetRequest(int request);
int Replay_GetRequest();
void Replay_ClearRequest();

// The rule that allows a user replay now (1) or not (0).
typedef int (*ReplayUserReplayRule)();
// Installs the rule; null removes it (no user replay is allowed).
void Replay_SetUserReplayRule(ReplayUserReplayRule rule);
// 1 when a user replay may start now.
int Replay_IsUserReplayAllowed();
// The replay camera's state.
constexpr int REPLAYCAMERA_USER = 2; // playback under user control
int Replay_GetCameraState();
// The playback's progress 0..1; no playback runs yet, so 0.
float Replay_GetProgress();
// The team and slot of the man the replay camera follows; -1 (no team)
// until the replay camera picks one.
int Replay_GetCameraTeam();
int Replay_GetCameraSlot();
// The offside line of an offside-check replay, from the opaque pass; no
// offside-check replay stores frames yet, so nothing is drawn.
void Replay_DrawOffsideLine();

// The replay's ball-contact record.
ReplayBallContact *Replay_GetBallContactRecord();

// The replay ball: the position and orientation a replayed frame gives the
// ball; posing a man from a record takes them over while his animation holds
// the ball. Both start at rest (identity, origin) with the recorder.
void Replay_SetBallPosition(const Vector4 *position);
void Replay_GetBallPosition(Vector4 *out);
void Replay_SetBallMatrix(const Matrix *matrix);
void Replay_GetBallMatrix(Matrix *out);

// Ends any replay (mode 0, no port owns the input) and switches recording
// off, so that the next recording starts a new sequence.
void Replay_Reset();
// Switches frame recording; switching on starts a new sequence.
void Replay_SetRecording(int on);
int Replay_IsRecording();
// A set piece started: where a goal replay from it would begin (nothing is
// recorded yet, so nothing to note).
void Replay_NoteSetPieceTaken();
// The last ball out over a goal line: a close miss, and a miss the keeper
// touched (the replay's choice of scene).
void Replay_SetCloseMiss(int flag);
int Replay_IsCloseMiss();
void Replay_SetKeeperTouch(int flag);
int Replay_IsKeeperTouch();

// Per match: start (a reset), the recorder's start and the teardown (mode
// 0, recording off); per frame: the update and the overlay and debug text
// drawn while a replay runs.
// The smooth replay interpolation switch; the toggle answers the new state.
int Replay_ToggleInterpolation();
int Replay_IsInterpolationOn();

void Replay_Init();
void Replay_InitRecorder();
void Replay_DeInit();
void Replay_Update();
void Replay_RenderOverlay();
void Replay_RenderDebugText();

struct MatchPadRecord;
// A controller's raw record while a replay runs; the replay takes no
// controller input yet.
void Replay_HandleInput(const MatchPadRecord *record, int port);
