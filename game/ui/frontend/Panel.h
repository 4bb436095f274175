// Stands in for the script-described panels until they are built: a panel
// of a screen holds its gadgets, the focused one, and the names (as hashes)
// of its neighbours in the four directions; focus moves follow the gadgets'
// links and skip hidden or disabled gadgets.
#pragma once
#include "game/ui/frontend/Screen.h"

struct Gadget;
struct SelectableButton;

constexpr int PANEL_GADGETS = 32;

enum PanelDirection { PANELDIR_UP = 0, PANELDIR_DOWN, PANELDIR_LEFT, PANELDIR_RIGHT, PANELDIR_COUNT };

struct Panel : PanelItem {
    Gadget *gadgets[PANEL_GADGETS];
    int32_t gadgetCount;
    int32_t focus; // index of the focused gadget, -1 none
    int32_t links[PANELDIR_COUNT]; // neighbour panel ids, -1 none
    uint8_t unfocusable; // set by a binder
    uint8_t closed;      // finished closing
    uint8_t hitTestable; // 0 keeps the pointer from finding the panel's gadgets
    uint8_t inlinePopup; // a popup drawn inside its screen, not stacked on it

    // Empty, unnamed, no focus, no links, hit-testable.
    void Clear();
    void SetName(const char *text);
    // 0, or 1 when the panel is full or the gadget null. The panel does not own it.
    int AddGadget(Gadget *gadget);
    Gadget *FindGadgetById(int32_t id);
    Gadget *FindGadget(const char *name);
    Gadget *GetFocused();
    // The focused gadget when it is selectable, else null.
    SelectableButton *GetFocusedSelectable();
    // Nothing for null or a gadget that is not selectable or not in the panel.
    void SetFocus(Gadget *gadget);
    // 0 when the focused gadget can take focus (or nothing is focused); else
    // the focus skips forward past disabled or hidden gadgets, 1 when none remains.
    int EnsureFocus();
    bool HasNoSelectableGadget();
    // The union of the gadget rectangles (hidden ones included); with no
    // gadgets the minima stay 1000 and the maxima -1000, so nothing is inside.
    void GetContentBounds(float *right, float *left, float *bottom, float *top);
    bool ContentContains(float x, float y);
    // 1 when nothing happened (the screen then tries the neighbouring panel),
    // 0 when the focus moved or the gadget used the input.
    int FocusMove(int direction);
    int FocusUp() { return FocusMove(PANELDIR_UP); }
    int FocusDown() { return FocusMove(PANELDIR_DOWN); }
    int FocusLeft() { return FocusMove(PANELDIR_LEFT); }
    int FocusRight() { return FocusMove(PANELDIR_RIGHT); }
    // The focused selectable gadget is pressed and selected; in a popup a
    // gadget with a popup result answers it: a stacked popup then leaves the
    // stack, an inline one exits. Nothing without a focused selectable gadget.
    void Select();
    // Stores the hash of the named panel as the neighbour in that direction.
    void SetLink(int direction, const char *panelName);
};
