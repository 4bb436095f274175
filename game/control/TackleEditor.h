// The anim selection editor's debug menu item: its first use sets the
// editor flag, puts the editor's menu up in the developer menu and starts
// the fly camera over the pitch; the next use takes it all back and
// selects camera preset 1. The menu and the camera sit above the user
// control, so they are reached through hooks the shell installs.
#pragma once
#include "Core/math/MathFunctions.h"

struct TackleEditorHooks {
    // The developer menu: installs the editor's menu record and shows the
    // display, answering the record that was installed before; takes the
    // display down and reinstalls that record.
    void *(*menuShowEditor)();
    void (*menuRestore)(void *saved);
    // The view's debug fly camera and the camera presets.
    void (*viewStartDebugFly)();
    void (*viewStopDebugFly)();
    void (*viewSetDebugFlyPosition)(const Vector4 *position);
    int (*viewSetCamera)(int index);
};

// Installs the hooks (null clears them; every call is then skipped).
void TackleEditor_SetHooks(const TackleEditorHooks *hooks);

// "Toggle Anim Selection Editor" in debug bank 1, bound to pad button 6;
// added once per program (a second call does nothing).
constexpr int TACKLEEDITOR_DEBUG_BANK = 1;
constexpr int TACKLEEDITOR_PAD_BUTTON = 6;
constexpr int TACKLEEDITOR_CAMERA_PRESET = 1;
void TackleEditor_AddDebugItem();
// The item's debug menu id, -1 before it is added.
int TackleEditor_GetDebugItem();

// The item's action: switches the editor on or off.
void TackleEditor_Toggle();
// 1 while the editor is on.
int TackleEditor_IsOn();
// Switches the editor off without touching the camera (a fresh match).
void TackleEditor_Reset();
