#include "game/ui/frontend/Panel.h"

#include "game/common/FeString.h"
#include "game/presentation/Audio.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/gadgets/SelectableButton.h"
#include "game/ui/gadgets/TextBox.h"

#include <cstdio>
#include <cstring>

namespace {
bool CanTakeFocus(const Gadget *g) { return !g->IsHidden() && !g->IsDisabled(); }
} // namespace

void Panel::Clear()
{
    std::memset(static_cast<void *>(this), 0, sizeof *this);
    focus = -1;
    for (int32_t &link : links) link = -1;
    for (int32_t &r : resultMap) r = -1;
    result = -1;
    hitTestable = 1;
}

void Panel::GetContentBounds(float *right, float *left, float *bottom, float *top)
{
    float l = 1000.0f, t = 1000.0f, r = -1000.0f, b = -1000.0f;
    for (int i = 0; i < gadgetCount; i++) {
        const Gadget *g = gadgets[i];
        if (g->x < l) l = g->x;
        if (g->y < t) t = g->y;
        if (g->x + g->width > r) r = g->x + g->width;
        if (g->y + g->height > b) b = g->y + g->height;
    }
    if (right) *right = r;
    if (left) *left = l;
    if (bottom) *bottom = b;
    if (top) *top = t;
}

bool Panel::ContentContains(float x, float y)
{
    float r, l, b, t;
    GetContentBounds(&r, &l, &b, &t);
    return x >= l && x <= r && y >= t && y <= b;
}

void Panel::SetName(const char *text)
{
    std::snprintf(name, SCREEN_NAME_LENGTH, "%s", text ? text : "");
    id = FeString_Hash(name);
}

int Panel::AddGadget(Gadget *gadget)
{
    if (!gadget || gadgetCount >= PANEL_GADGETS) return 1;
    gadgets[gadgetCount++] = gadget;
    return 0;
}

Gadget *Panel::FindGadgetById(int32_t gadgetId)
{
    for (int i = 0; i < gadgetCount; i++)
        if (gadgets[i]->id == (uint32_t)gadgetId) return gadgets[i];
    return nullptr;
}

Gadget *Panel::FindGadget(const char *gadgetName) { return gadgetName ? FindGadgetById(FeString_Hash(gadgetName)) : nullptr; }

Gadget *Panel::GetFocused() { return focus >= 0 && focus < gadgetCount ? gadgets[focus] : nullptr; }

SelectableButton *Panel::GetFocusedSelectable()
{
    Gadget *g = GetFocused();
    return Gadget_AsSelectable(g);
}

void Panel::SetFocus(Gadget *gadget)
{
    SelectableButton *button = Gadget_AsSelectable(gadget);
    if (!button) return;
    for (int i = 0; i < gadgetCount; i++) {
        if (gadgets[i] != gadget) continue;
        if (i != focus) button->OnFocus();
        focus = i;
        return;
    }
}

int Panel::EnsureFocus()
{
    Gadget *g = GetFocused();
    if (!g || CanTakeFocus(g)) return 0;
    for (int i = focus + 1; i < gadgetCount; i++) {
        if (!CanTakeFocus(gadgets[i]) || !Gadget_AsSelectable(gadgets[i])) continue;
        SetFocus(gadgets[i]);
        return 0;
    }
    return 1;
}

bool Panel::HasNoSelectableGadget()
{
    for (int i = 0; i < gadgetCount; i++)
        if (Gadget_AsSelectable(gadgets[i]) && !gadgets[i]->IsDisabled()) return false;
    return true;
}

int Panel::FocusMove(int direction)
{
    SelectableButton *focused = GetFocusedSelectable();
    if (!focused) return 1;
    const int sound = direction == PANELDIR_LEFT || direction == PANELDIR_RIGHT ? 1 : 0;
    bool used = direction == PANELDIR_UP     ? focused->OnUpPressed()
                : direction == PANELDIR_DOWN ? focused->OnDownPressed()
                : direction == PANELDIR_LEFT ? focused->OnLeftPressed()
                                             : focused->OnRightPressed();
    if (used) {
        Audio_PlaySound(sound);
        return 0;
    }
    // A ring of hidden or disabled gadgets linking to each other ends the
    // walk after every gadget was tried once.
    SelectableButton *g = focused;
    for (int steps = 0; steps < gadgetCount; steps++) {
        // The link operation: a family that steps a value with left and
        // right does so here and answers no neighbour.
        const uint32_t linked = direction == PANELDIR_UP     ? g->GetUpId()
                                : direction == PANELDIR_DOWN ? g->GetDownId()
                                : direction == PANELDIR_LEFT ? g->GetLeftId()
                                                             : g->GetRightId();
        Gadget *next = linked ? FindGadgetById((int32_t)linked) : nullptr;
        SelectableButton *nextButton = Gadget_AsSelectable(next);
        if (!nextButton) return 1;
        if (!CanTakeFocus(next)) {
            g = nextButton;
            continue;
        }
        Audio_PlaySound(sound);
        SetFocus(next);
        return 0;
    }
    return 1;
}

void Panel::SetLink(int direction, const char *panelName)
{
    if (direction >= 0 && direction < PANELDIR_COUNT) links[direction] = panelName ? FeString_Hash(panelName) : -1;
}

void Panel::Select()
{
    SelectableButton *g = GetFocusedSelectable();
    if (!g) return;
    const int32_t answer = g->GetPopupResult();
    g->Press();
    g->OnSelect();
    if (answer == 0) return;
    if (stackedPopup) {
        result = answer;
        ScreenStack_Pop(1);
    } else if (inlinePopup) {
        result = answer;
        Exit();
    }
}
