/*
 * Keeps the replay state in file-level variables behind small accessors: the running mode, the
 * controller port that started it, the pause and request values, and the last ball position and
 * matrix. A start sets the mode, which then stands until Replay_Stop or Replay_Reset clears it.
 * Two callbacks tie it to the rest of the game: a rule that decides whether a user replay may
 * start, and a hook told of each stop.
 */
#include "game/presentation/Replay.h"

#include "game/data/SaveGame.h"

namespace {
ReplayStoppedHook s_stoppedHook;
int s_mode;
int s_startPort = -1;
int s_recording;
int s_request;
int s_userPaused;
ReplayUserReplayRule s_userReplayRule;
ReplayBallContact s_ballContact;
int s_interpolation = 1; // smooth replays unless a developer turns it off
Vector4 s_ballPosition = {0, 0, 0, 1};
Matrix s_ballMatrix = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
} // namespace

void Replay_SetStoppedHook(ReplayStoppedHook hook) { s_stoppedHook = hook; }

int Replay_IsActive() { return s_mode; }
int Replay_UsesDirectorCamera() { return s_mode ? 1 : 0; }

void Replay_Stop()
{
    s_mode = REPLAY_NONE;
    s_startPort = -1;
    s_userPaused = 0;
    // Called last, so the hook already sees no mode, no start port and no pause.
    if (s_stoppedHook) s_stoppedHook();
}

void Replay_StartUserReplay(int port)
{
    // A refused request changes nothing, so a replay already running keeps its mode and port.
    // Until a rule is installed the answer is 0 and no user replay starts.
    if (!Replay_IsUserReplayAllowed()) return;
    s_mode = REPLAY_USER;
    s_startPort = port;
    s_userPaused = 0;
}

int Replay_GetStartPort() { return s_startPort; }

void Replay_StartGoal(int)
{
    s_mode = REPLAY_GOAL;
    // -1 means that no controller started the replay.
    s_startPort = -1;
}

void Replay_TogglePause() { s_userPaused = !s_userPaused; }
int Replay_IsUserPaused() { return s_userPaused; }
float Replay_GetAnimationRate() { return 1.0f; }
void Replay_SetRequest(int request) { s_request = request; }
int Replay_GetRequest() { return s_request; }
void Replay_ClearRequest() { s_request = 0; }

void Replay_SetUserReplayRule(ReplayUserReplayRule rule) { s_userReplayRule = rule; }
int Replay_IsUserReplayAllowed() { return s_userReplayRule ? s_userReplayRule() : 0; }
int Replay_GetCameraState() { return 0; }
float Replay_GetProgress() { return 0.0f; }
int Replay_GetCameraTeam() { return -1; }
int Replay_GetCameraSlot() { return -1; }
void Replay_DrawOffsideLine() {}

ReplayBallContact *Replay_GetBallContactRecord() { return &s_ballContact; }

// Clears what Replay_Stop clears and the recording flag too, but does not call the stopped hook.
// The request, the user replay rule and the ball contact record are kept.
void Replay_Reset()
{
    s_mode = REPLAY_NONE;
    s_startPort = -1;
    s_userPaused = 0;
    s_recording = 0;
}

void Replay_SetRecording(int on) { s_recording = on ? 1 : 0; }
void Replay_NoteSetPieceTaken() {}
int Replay_IsRecording() { return s_recording; }

void Replay_Init() { Replay_Reset(); }
void Replay_InitRecorder()
{
    s_ballPosition = {0, 0, 0, 1};
    MathFunctions_MatrixIdentity(&s_ballMatrix);
}

void Replay_SetBallPosition(const Vector4 *position)
{
    // A null pointer leaves the stored position as it was.
    if (position) s_ballPosition = *position;
}
void Replay_GetBallPosition(Vector4 *out)
{
    if (out) *out = s_ballPosition;
}
void Replay_SetBallMatrix(const Matrix *matrix)
{
    if (matrix) s_ballMatrix = *matrix;
}
void Replay_GetBallMatrix(Matrix *out)
{
    if (out) *out = s_ballMatrix;
}
void Replay_DeInit() { Replay_Reset(); }
void Replay_Update() {}
void Replay_RenderOverlay() {}
void Replay_RenderDebugText() {}

namespace {
int s_closeMiss, s_keeperTouch;
}

void Replay_SetCloseMiss(int flag) { s_closeMiss = flag ? 1 : 0; }
int Replay_IsCloseMiss() { return s_closeMiss; }
void Replay_SetKeeperTouch(int flag) { s_keeperTouch = flag ? 1 : 0; }
int Replay_IsKeeperTouch() { return s_keeperTouch; }

int Replay_AllocSaveBuffer(SaveBuffer *save) { return SaveGame_AllocBuffer(save, REPLAY_SAVE_BYTES); }

void Replay_HandleInput(const MatchPadRecord *, int) {}

int Replay_ToggleInterpolation()
{
    s_interpolation = !s_interpolation;
    return s_interpolation;
}

int Replay_IsInterpolationOn() { return s_interpolation; }

void Replay_StartOffsideCheck() {}
void Replay_StartSetPiece() {}
void Replay_StartHighlight() {}
