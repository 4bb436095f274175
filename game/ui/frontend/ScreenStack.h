// The screen stack: the screens and stacked popups the player sees, the top
// entry being the one entered, resumed and left. Entry 0 (the start screen)
// is never popped. The stack owns nothing: screens live in the screens table
// and popups inside their screen.
#pragma once
#include <cstdint>

struct PanelItem;
struct Screen;

constexpr int SCREENSTACK_CAPACITY = 50;

// The input codes the front end sends to the current screen.
enum ScreenInputCode : int32_t {
    SCREENINPUT_LEFT = 0,
    SCREENINPUT_RIGHT = 1,
    SCREENINPUT_UP = 2,
    SCREENINPUT_DOWN = 3,
    SCREENINPUT_SELECT = 4,
    SCREENINPUT_BACK = 5,
    SCREENINPUT_MOUSE_SELECT = 6,
    SCREENINPUT_DELETE = 7,
    SCREENINPUT_NONE = -1,
};

void ScreenStack_Reset();
// Pushes the named screen (the old top is covered); null when no screen has
// that name or the stack is full (reported).
Screen *ScreenStack_Push(const char *name);
Screen *ScreenStack_PushById(int32_t id);
// Opens a popup on the current screen and pushes it; null when it did not open.
PanelItem *ScreenStack_PushPopup(const char *layout, int resultKind, int port);
// Pops entries (each exited) down to and including the newest screen, then
// pushes and enters the named screen; null when no screen has that name.
Screen *ScreenStack_Replace(const char *name);
// Pops min(count, top) entries; the base is never popped. The screen below a
// popped screen is resumed; below a popped popup nothing happens.
void ScreenStack_Pop(int count);
// Back to the named screen (pushed when it is not on the stack).
Screen *ScreenStack_GoBack(const char *name);
// Back to the named screen, or, when it is not on the stack, empties the
// stack and pushes it.
void ScreenStack_GoBackOrPush(const char *name);
PanelItem *ScreenStack_GetTop();
int ScreenStack_GetDepth();
PanelItem *ScreenStack_GetEntry(int index);
// The highest entry that is a screen; popups never count.
Screen *ScreenStack_GetCurrentScreen();
Screen *ScreenStack_GetScreenBelow(int n);
// The named screen when it is an entry below the top, else null.
Screen *ScreenStack_FindOnStack(const char *name);
int ScreenStack_IsCurrentScreenNamed(const char *text);
bool ScreenStack_IsCurrentScreenBusy();
// Pushes refused because the stack was full, since start-up.
int ScreenStack_GetRefusedPushes();
