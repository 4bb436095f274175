// Stands in for the selectable buttons until they are built: a gadget that
// can take the focus, with its four links (gadget ids) and the operations
// the screen and panel call; each does nothing and reports false here, the
// built families override them.
#pragma once
#include "game/ui/gadgets/Gadget.h"

enum SelectableLink { SELECTLINK_UP = 0, SELECTLINK_DOWN, SELECTLINK_LEFT, SELECTLINK_RIGHT, SELECTLINK_COUNT };

struct SelectableButton : Gadget {
    int32_t links[SELECTLINK_COUNT] = {-1, -1, -1, -1};
    // The script's "popupresult": the answer a popup gives when this gadget
    // is selected in it (0 none).
    int32_t popupResult = 0;

    SelectableButton *AsSelectable() override;
    // True when the gadget used the direction itself (the focus stays).
    virtual bool OnUpPressed();
    virtual bool OnDownPressed();
    virtual bool OnLeftPressed();
    virtual bool OnRightPressed();
    // The screen's delete input.
    virtual bool OnDelete();
    // True makes the screen keep itself instead of going back.
    virtual bool OnBack();
    virtual void OnFocus();
    // The press animation, then the select operation (the gadget's handler).
    virtual void Press();
    virtual void OnSelect();
    // A click on the left (right) value arrow: the value steps that way.
    virtual void StepLeft();
    virtual void StepRight();
    // Stores the hash of the named gadget as the link in that direction.
    void SetLink(int direction, const char *gadgetName);
};

// A button that cycles an index through `count` entries with left and right;
// it reads no script links, so the panel never moves the focus for it.
struct ListButton : SelectableButton {
    int32_t count = 0; // set by the screen that uses it
    int32_t index = 0;

    // Index 0 becomes count - 1, any other goes down by one (count 0: -1).
    void Previous();
    // Below count - 1 goes up by one, otherwise back to 0.
    void Next();
    int32_t GetIndex() const { return index; }
    // The left and right inputs step the index and keep the focus.
    bool OnLeftPressed() override;
    bool OnRightPressed() override;
};
