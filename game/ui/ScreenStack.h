// Stands in for the front end's stack of script-described screens until it
// is built: the stack holds one screen, which a push renames; it keeps the
// screen's name and its launch-pending word.
#pragma once

constexpr int SCREEN_NAME_LENGTH = 32;

struct Screen {
    int id;                        // counts the screens entered
    char name[SCREEN_NAME_LENGTH]; // "" before the first push
    int launchPending;             // 1 while a match launch it asked for is being prepared
};

// The topmost screen (not a popup), or null when none.
Screen *ScreenStack_GetCurrentScreen();
// 1 while the screen still prepares a match launch it has asked for.
int Screen_IsLaunchPending(Screen *screen);
void Screen_SetLaunchPending(Screen *screen, int pending);

// Enters a script-described screen by name ("MatchStats", ...).
void ScreenStack_Push(const char *name);
// 1 when the screen is the one of that name.
int Screen_IsNamed(const Screen *screen, const char *name);
