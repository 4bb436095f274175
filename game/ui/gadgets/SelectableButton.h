// Stands in for the selectable buttons until they are built: a gadget that
// can take the focus, with its four links (gadget ids) and the operations
// the screen and panel call; each does nothing and reports false here, the
// built families override them.
#pragma once
#include "game/ui/gadgets/Gadget.h"

enum SelectableLink { SELECTLINK_UP = 0, SELECTLINK_DOWN, SELECTLINK_LEFT, SELECTLINK_RIGHT, SELECTLINK_COUNT };

struct SelectableButton : Gadget {
    int32_t links[SELECTLINK_COUNT] = {-1, -1, -1, -1};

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
    // A click on the left (right) value arrow: the value steps that way.
    virtual void StepLeft();
    virtual void StepRight();
    // Stores the hash of the named gadget as the link in that direction.
    void SetLink(int direction, const char *gadgetName);
};
