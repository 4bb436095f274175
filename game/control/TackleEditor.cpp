#include "game/control/TackleEditor.h"

#include "game/common/DebugMenu.h"

#include <cstring>

namespace {

struct State {
    TackleEditorHooks hooks;
    int hasHooks;
    int on;
    int item;
    void *savedMenu;
};
State s = {{}, 0, 0, -1, nullptr};

constexpr const char *kText = "Toggle Anim Selection Editor";
// A fixed look over the centre circle from the side.
constexpr Vector4 kFlyPosition = {0.0f, 8.0f, -25.0f, 1.0f};

} // namespace

void TackleEditor_SetHooks(const TackleEditorHooks *hooks)
{
    s.hasHooks = hooks != nullptr;
    s.hooks = hooks ? *hooks : TackleEditorHooks{};
}

void TackleEditor_AddDebugItem()
{
    // Once per program: the item stays while the debug menu keeps it (a
    // cleared menu may have given its number to another line since).
    if (s.item >= 0 && DebugMenu_IsItemInUse(s.item) && std::strcmp(DebugMenu_GetItemText(s.item), kText) == 0) return;
    s.item = DebugMenu_AddItem(TACKLEEDITOR_DEBUG_BANK, kText);
    if (s.item >= 0) DebugMenu_BindButton(s.item, TACKLEEDITOR_PAD_BUTTON, TackleEditor_Toggle);
}

int TackleEditor_GetDebugItem() { return s.item; }

void TackleEditor_Toggle()
{
    const TackleEditorHooks &h = s.hooks;
    if (!s.on) {
        s.on = 1;
        if (h.menuShowEditor) s.savedMenu = h.menuShowEditor();
        if (h.viewStartDebugFly) h.viewStartDebugFly();
        if (h.viewSetDebugFlyPosition) h.viewSetDebugFlyPosition(&kFlyPosition);
        return;
    }
    s.on = 0;
    if (h.menuRestore) h.menuRestore(s.savedMenu);
    s.savedMenu = nullptr;
    if (h.viewStopDebugFly) h.viewStopDebugFly();
    if (h.viewSetCamera) h.viewSetCamera(TACKLEEDITOR_CAMERA_PRESET);
}

int TackleEditor_IsOn() { return s.on; }

void TackleEditor_Reset() { s.on = 0; }
