#include "game/ui/gadgets/SelectableButton.h"

#include "game/common/FeString.h"

SelectableButton *SelectableButton::AsSelectable() { return this; }
bool SelectableButton::OnUpPressed() { return false; }
bool SelectableButton::OnDownPressed() { return false; }
bool SelectableButton::OnLeftPressed() { return false; }
bool SelectableButton::OnRightPressed() { return false; }
bool SelectableButton::OnDelete() { return false; }
bool SelectableButton::OnBack() { return false; }
void SelectableButton::OnFocus() {}
void SelectableButton::Press() {}
void SelectableButton::OnSelect() {}
void SelectableButton::StepLeft() {}
void SelectableButton::StepRight() {}

void SelectableButton::SetLink(int direction, const char *gadgetName)
{
    if (direction >= 0 && direction < SELECTLINK_COUNT) links[direction] = gadgetName ? FeString_Hash(gadgetName) : -1;
}

void ListButton::Previous() { index = index == 0 ? count - 1 : index - 1; }
void ListButton::Next() { index = index < count - 1 ? index + 1 : 0; }

bool ListButton::OnLeftPressed()
{
    Previous();
    return true;
}

bool ListButton::OnRightPressed()
{
    Next();
    return true;
}
