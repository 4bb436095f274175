/*
 * Keeps one static screen record that each push overwrites in place, so a pointer fetched earlier
 * shows the new name and id after the next push.
 */
#include "game/ui/ScreenStack.h"

#include <cstdio>
#include <cstring>

namespace {
Screen s_frontScreen;
}

Screen *ScreenStack_GetCurrentScreen() { return &s_frontScreen; }

int Screen_IsLaunchPending(Screen *screen) { return screen ? screen->launchPending : 0; }

void Screen_SetLaunchPending(Screen *screen, int pending)
{
    if (screen) screen->launchPending = pending ? 1 : 0;
}

void ScreenStack_Push(const char *name)
{
    s_frontScreen.id++;
    snprintf(s_frontScreen.name, sizeof(s_frontScreen.name), "%s", name ? name : "");
    // A launch asked for by the previous screen must not read as pending on the new one.
    s_frontScreen.launchPending = 0;
}

int Screen_IsNamed(const Screen *screen, const char *name)
{
    return screen && name && strcmp(screen->name, name) == 0 ? 1 : 0;
}
