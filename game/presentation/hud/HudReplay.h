// The replay screen (HUD state 2): letterbox bars, the caption naming the
// man the replay camera follows, a progress bar, the goal time of a goal
// replay and, in matches of round kind 3, a row of replay-control buttons.
#pragma once

constexpr int HUD_REPLAY_ICONS = 14;
constexpr int HUD_REPLAY_PLAY_PAUSE = 2;
constexpr int HUD_REPLAY_GOAL_ONLY_ICON = 12;
constexpr int HUD_REPLAY_LAST_ICON = 13;
constexpr int HUD_ROUND_REPLAY_CONTROLS = 3;
// Camera presets the caption reads.
constexpr int HUD_CAMERA_FOLLOW = 16;
constexpr int HUD_CAMERA_PLAIN = 22;

void HudReplay_Create();
void HudReplay_Destroy(void (*onDone)());
void HudReplay_Update();
// 1 once the letterbox bars have slid into place.
int HudReplay_IsLetterboxIn();
// The goal time text of the last goal ("%02d:00" of its minute).
void Hud_FormatGoalTime(int minute, char out[16]);

// The replay-control row: the buttons are icons 0 to 11, icon 12 only for a
// goal replay, then icon 13; returns the count (14 or 13).
int Hud_ReplayControlsBuild(int goalReplay, int out[HUD_REPLAY_ICONS]);
int Hud_ReplayControlsGetCount();
int Hud_ReplayControlsGetSelected();
// Selects a button (outside 0..count-1 nothing): its icon's highlight
// shows, every other icon's hides. Nothing without a set-up row.
void Hud_ReplayControlsSelect(int button);
// Non-zero: the play/pause button takes its playing look; 0 its paused
// look. Nothing without a set-up row.
void Hud_ReplayPlayPauseIcon(int playing);
