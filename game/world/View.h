// The match cameras: presets, the active view and its per-frame update.
#pragma once

// Camera system start-up (presets and the debug fly camera) and shutdown.
void View_Init();
void View_DeInit();
// The camera system's reset at program start-up.
void View_StartupReset();
// Selects a camera preset unless locked; returns the previous index.
int View_SetCamera(int index);
void View_Update();

// The index of the camera target of that name; -1 when none.
int View_FindTarget(const char *name);

// Per-match entries and steps called by the match handler (least form:
// each records its call).
void View_ResetSideOffset();
void View_SetMatchCameraStyle(int a0);
void View_SetAspect(int a0);
void View_Select();
void View_FrameStep();
int View_DebugFlyHasPad();

struct Vector4;
// Gives a camera target its data (position and direction); index -1 is ignored.
void View_SetTarget(int index, const Vector4 *position, const Vector4 *direction);
// The engine camera of the active view (least form: the preset index).
int View_GetCamera();
