// The user replay camera: runs the replay a player controls from the replay
// screen. It steps the cursor, lets the player cycle the camera views,
// follow the ball or any player, zoom, pause, rewind and change the speed,
// and feeds the camera system's "Replay Camera" target.
#pragma once

#include <cstdint>

enum UserReplayState : int32_t {
    USERREPLAY_OFF = 0,
    USERREPLAY_PLAYING = 1,
    USERREPLAY_PAUSED = 2,
};
constexpr int USERREPLAY_VIEWS = 6;
constexpr int USERREPLAY_START_PRESET = 22;
constexpr int USERREPLAY_FOLLOW_PRESET = 16;

// The "Replay Camera" target looked up; state off.
void ReplayCamera_Init();
// The current preset remembered, preset 22 at zoom 2, the view turned to
// the team that touched the ball last, the cursor opened at the first frame.
void UserReplay_Start();
// With at least 2 frames and asked: the newest frame posed; state off.
void UserReplay_Stop(int poseLast);
// 1 while not finished.
int UserReplay_Step();
void UserReplay_NextView();
void UserReplay_PreviousView();
void UserReplay_SelectPlayer(int backwards);
void UserReplay_Zoom(int in);
void UserReplay_SetSpeed(float x);
void UserReplay_Rewind();
void Replay_TogglePause();
int UserReplay_IsPaused();
int UserReplay_IsActive();
int UserReplay_GetState();
int UserReplay_GetView();
// The followed man (-1 team while the camera follows no man).
void Replay_GetCameraTeam(int *team, int *man);
int Replay_GetCameraTeam();
int Replay_GetCameraSlot();
// The followed man's debug lines, while the replay debug text is on.
void UserReplay_DrawDebugText();
void UserReplay_SetDebugText(int on);
int UserReplay_IsDebugTextOn();
// The replay screen hears when the camera selection changes (0 before, 1
// after): the shell installs the call (none: nobody is told).
void UserReplay_SetMenuStateHook(void (*hook)(int state));
