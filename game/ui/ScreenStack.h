// The front end's stack of script-described screens.
#pragma once

struct Screen {
    int id;
};

// The topmost screen (not a popup), or null when none.
Screen *ScreenStack_GetCurrentScreen();
// 1 while the screen still prepares a match launch it has asked for.
int Screen_IsLaunchPending(Screen *screen);

// Enters a script-described screen by name ("MatchStats", ...).
void ScreenStack_Push(const char *name);
// 1 when the screen is the one of that name (least form: scripted).
int Screen_IsNamed(const Screen *screen, const char *name);
