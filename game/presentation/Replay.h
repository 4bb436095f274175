// Replays: recording, playback and the replay controls.
#pragma once

// The replay mode: 0 none, 1 highlight, 2 user replay, 3 offside check,
// 5 set piece, 6 goal.
int Replay_IsActive();
// Ends the running replay and tells the game state through the stopped hook.
void Replay_Stop();
// The game state that hears of a stopped replay sits above this module: the
// game installs the call at start-up (null: nobody is told).
typedef void (*ReplayStoppedHook)();
void Replay_SetStoppedHook(ReplayStoppedHook hook);
void Replay_StartUserReplay(int port);
void Replay_TogglePause();
// Clears the replay's request word.
void Replay_ClearRequest();
// 1 when a user replay may start now.
int Replay_CanStartUserReplay();
// The replay camera's state (2: playback under user control).
int Replay_GetCameraState();
// Sets the replay-control panel to its first pair of button pictures.
void Replay_ResetControlButtons();

#include "Core/math/MathFunctions.h"
#include <cstdint>

// The ball's last contact (ground, goal frame, men) as the replay keeps it.
struct ReplayBallContact {
    Matrix matrix;        // the ball's orientation at the contact
    Matrix contactMatrix; // the ball's contact matrix
    Vector4 point;
    Vector4 velocity;
    float t;              // part of the frame before the contact
    float sidespin;
    float topspin;
    int32_t flag;
    int32_t valid;        // 1 once written
};
// The replay's ball-contact record.
ReplayBallContact *Replay_GetBallContactRecord();

// Ends any replay, re-enables recording as a new sequence, resets the
// replay camera.
void Replay_Reset();
// Switches frame recording; switching on starts a new sequence.
void Replay_SetRecording(int on);

// Per-match entries and steps called by the match handler (least form:
// each records its call).
void Replay_Init();
void Replay_InitRecorder();
void Replay_DeInit();
void Replay_Update();
void Replay_RenderOverlay();
void Replay_RenderDebugText();
