#include "game/world/View.h"

#include "game/shell/ServiceLog.h"

namespace {
int s_camera;
}

void View_Init() { ServiceLog_Record("View_Init", 0); }
void View_DeInit() { ServiceLog_Record("View_DeInit", 0); }
void View_StartupReset() { ServiceLog_Record("View_StartupReset", 0); }

int View_SetCamera(int index)
{
    ServiceLog_Record("View_SetCamera", index);
    int previous = s_camera;
    s_camera = index;
    return previous;
}

void View_Update() { ServiceLog_Record("View_Update", 0); }

int View_FindTarget(const char *) { return -1; }

void View_ResetSideOffset() { ServiceLog_Record("View_ResetSideOffset", 0); }
void View_SetMatchCameraStyle(int a0) { ServiceLog_Record("View_SetMatchCameraStyle", a0); }
void View_SetAspect(int a0) { ServiceLog_Record("View_SetAspect", a0); }
void View_Select() { ServiceLog_Record("View_Select", 0); }
void View_FrameStep() { ServiceLog_Record("View_FrameStep", 0); }
int View_DebugFlyHasPad() { return ServiceLog_Answer("View_DebugFlyHasPad", 0, 0); }

void View_SetTarget(int index, const Vector4 *, const Vector4 *)
{
    if (index >= 0) ServiceLog_Record("View_SetTarget", index);
}
int View_GetCamera() { return s_camera; }
