// The debug fly camera: a free camera a developer steers with the keyboard
// and one controller port, enabled by the developer setting "DebugFlyView"
// of section "Fly". While it is on it renders in place of the current
// preset. Also the camera-editor hooks, which do nothing in this game.
#pragma once
#include "Core/math/MathFunctions.h"

struct CameraView;
struct MatchPadRecord;

// The 32-byte state block: position, then pitch, yaw, a third angle and a
// fourth word (both 0).
struct DebugFlyState {
    Vector4 position;
    Vector4 angles;
};

// Start-up steps of the camera system: the debug view is created (and
// destroyed at its shutdown); the setting is read and the "Fly" target
// registered when it is on.
void View_CreateDebugView();
void View_FreeDebugCamera();
void View_SetUpDebugFly();

void View_StartDebugFly();
void View_StopDebugFly();
int View_IsDebugFlyOn();
CameraView *View_GetDebugView();
int View_DebugFlyHasPad();
void View_SetDebugFlyHasPad(int flag);
void View_SetDebugFlyPosition(const Vector4 *position);
void View_SetDebugFlyState(const DebugFlyState *state);
const DebugFlyState *View_GetDebugFlyState();
// Change callback of the "Toggle FreeCam" debug switch.
void View_OnToggleFreeCam();
// Once per frame while the fly camera is on, before View_Update.
void View_SteerDebugFly(const MatchPadRecord records[4]);
void View_UpdateDebugFly();

// Camera-editor hooks: nothing in this game; the match keeps the pads.
void View_EditorUpdate();
void View_EditorFlush();
void View_EditorHandlePads(const MatchPadRecord records[4]);
int View_EditorOwnsPadA();
int View_EditorOwnsPadB();
