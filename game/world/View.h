// Stands in for the match cameras until they are built: no presets or views
// are made. The camera system keeps its initialised flag, the preset index
// last selected (standing for the active view's camera) and whether the
// debug fly camera takes the controller; it knows no camera targets.
#pragma once

// Early in the start-up, before the camera system's start-up.
void View_PreInit();
// Camera system start-up (presets and the debug fly camera) and shutdown.
void View_Init();
void View_DeInit();
// 1 from View_Init to View_DeInit.
int View_IsInitialised();
// Selects a camera preset; returns the previous index.
int View_SetCamera(int index);
// Per frame.
void View_Update();

// The index of the camera target of that name; -1 when none.
int View_FindTarget(const char *name);

// The match's camera style (0 or 1), the display aspect (1 widescreen), the
// side offset reset, making the active camera current and the per-frame
// step of the match cameras.
void View_ResetSideOffset();
void View_SetMatchCameraStyle(int style);
void View_SetAspect(int widescreen);
void View_Select();
void View_FrameStep();
// 1 while the debug fly camera takes the controller.
int View_DebugFlyHasPad();
void View_SetDebugFlyHasPad(int flag);

struct Vector4;
struct ViewRecord;
// The active view and its look direction; with no views built the one view
// looks along +z.
ViewRecord *View_GetActive();
void View_GetDirection(const ViewRecord *view, Vector4 *out);
// The debug fly camera: on, off (the current preset applies again), its place.
void View_StartDebugFly();
void View_StopDebugFly();
int View_IsDebugFlyOn();
void View_SetDebugFlyPosition(const Vector4 *position);
void View_GetDebugFlyPosition(Vector4 *out);
// Gives a camera target its data (position and direction); index -1 is ignored.
void View_SetTarget(int index, const Vector4 *position, const Vector4 *direction);
// The engine camera of the active view: the preset index last selected.
int View_GetCamera();
// 1 when the current preset is a match camera (0 to 9, 29 or 30).
int View_IsMatchCamera();
