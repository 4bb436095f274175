/*
 * Answers questions about the camera from a few static values: the selected preset index, the
 * debug fly flags and position, and one fixed view record. The values are independent, and the
 * functions here work whether or not View_Init has run. The remaining steps are empty.
 */
#include "game/world/View.h"

#include "Core/math/MathFunctions.h"

namespace {
int s_initialised;
int s_camera;
int s_debugFlyHasPad;
int s_debugFlyOn;
Vector4 s_debugFlyPosition;
} // namespace

void View_PreInit() {}
void View_Init() { s_initialised = 1; }
void View_DeInit() { s_initialised = 0; }
int View_IsInitialised() { return s_initialised; }

int View_SetCamera(int index)
{
    int previous = s_camera;
    // The index is stored without a range check, so View_IsMatchCamera tests both ends of its
    // range.
    s_camera = index;
    return previous;
}

void View_Update() {}

int View_FindTarget(const char *) { return -1; }

void View_ResetSideOffset() {}
void View_SetMatchCameraStyle(int) {}
void View_SetAspect(int) {}
void View_Select() {}
void View_FrameStep() {}
int View_DebugFlyHasPad() { return s_debugFlyHasPad; }
void View_SetDebugFlyHasPad(int flag) { s_debugFlyHasPad = flag ? 1 : 0; }

void View_SetTarget(int, const Vector4 *, const Vector4 *) {}
int View_GetCamera() { return s_camera; }

struct ViewRecord {
    Vector4 direction;
};

namespace {
// w is 0 because this is a direction, not a point. The record is static, so View_GetActive does
// not return null.
ViewRecord s_view = {{0.0f, 0.0f, 1.0f, 0.0f}};
} // namespace

ViewRecord *View_GetActive() { return &s_view; }

void View_GetDirection(const ViewRecord *view, Vector4 *out)
{
    // A null view gets the direction of the one built-in view.
    if (out) *out = view ? view->direction : s_view.direction;
}

// Only this flag changes; the preset index is kept, so it still applies after View_StopDebugFly.
void View_StartDebugFly() { s_debugFlyOn = 1; }
void View_StopDebugFly() { s_debugFlyOn = 0; }
int View_IsDebugFlyOn() { return s_debugFlyOn; }
void View_SetDebugFlyPosition(const Vector4 *position)
{
    if (position) s_debugFlyPosition = *position;
}
void View_GetDebugFlyPosition(Vector4 *out)
{
    if (out) *out = s_debugFlyPosition;
}

int View_IsMatchCamera() { return (s_camera >= 0 && s_camera <= 9) || s_camera == 29 || s_camera == 30; }
