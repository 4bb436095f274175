#include "game/ui/ScreenStack.h"

#include "game/shell/ServiceLog.h"

namespace {
Screen s_frontScreen;
}

Screen *ScreenStack_GetCurrentScreen() { return &s_frontScreen; }

int Screen_IsLaunchPending(Screen *)
{
    ServiceLog_Record("Screen_IsLaunchPending", 0);
    return ServiceLog_Answer("Screen_IsLaunchPending", 0, 0);
}

#include "game/shell/ServiceLog.h"

void ScreenStack_Push(const char *) { ServiceLog_Record("ScreenStack_Push", 0); }
int Screen_IsNamed(const Screen *screen, const char *) { return screen ? ServiceLog_Answer("Screen_IsNamed", screen->id, 0) : 0; }
