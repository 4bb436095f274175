/*
 * Turns a change code for an item into visible state by walking the item's packed element words
 * and setting the colour, visibility or position of the sprites they name.
 * LayoutItem_GetChangeCallback picks the callback for a type, and LayoutMenu.cpp stores it in the
 * item at build time and calls it on focus moves, value changes and the refresh of focused items.
 * The callbacks keep no state of their own, so repeated calls with the same code are expected.
 */
#include "game/ui/layout/LayoutItem.h"

namespace {

// An element word holds the kind in its low 5 bits and the id in its upper 16: 0x00070003 is kind
// 3 with id 7.
int Kind(uint32_t e) { return (int)(e & 0x1Fu); }
int32_t Id(uint32_t e) { return (int32_t)(e >> 16); }
int Port(const LayoutItem *item) { return (int)(item->flags >> 28 & 0xFu); }

bool HasKind(const LayoutItem *item, int kind)
{
    for (int i = 0; i < Layout_GetElementCount(item); i++)
        if (Kind(item->elements[i]) == kind) return true;
    return false;
}

// The last element of a kind's first sprite; -1 when there is none.
int LastSpriteOfKind(const LayoutItem *item, int kind)
{
    int slot = -1;
    for (int i = 0; i < Layout_GetElementCount(item); i++)
        if (Kind(item->elements[i]) == kind) slot = Layout_GetSpriteIndex(Id(item->elements[i]), 0);
    return slot;
}

void ShowKind(const LayoutItem *item, int kind, int row, bool on)
{
    for (int i = 0; i < Layout_GetElementCount(item); i++)
        if (Kind(item->elements[i]) == kind) Layout_SetSpriteVisible(Layout_GetSpriteIndex(Id(item->elements[i]), row), on);
}

} // namespace

void LayoutItem_OnButtonEvent(LayoutItem *item, int code)
{
    if (!item) return;
    // Codes other than these two leave a button alone. While the highlight mode is 0, a focused
    // button takes colour 6 instead of its port's colour.
    if (code == LAYOUT_CHANGE_FOCUSED)
        Layout_UpdateItemVisuals(item, Layout_GetHighlightMode() != 0 ? Layout_GetHighlightColour(Port(item)) : 6, 1, 0, 0);
    else if (code == LAYOUT_CHANGE_UNFOCUSED)
        Layout_UpdateItemVisuals(item, 3, 0, 1, 0);
}

void LayoutItem_OnCounterEvent(LayoutItem *item, int code)
{
    if (!item) return;
    if (code == LAYOUT_CHANGE_FOCUSED) Layout_UpdateItemVisuals(item, Layout_GetHighlightColour(Port(item)), 1, 0, 0);
    else if (code == LAYOUT_CHANGE_UNFOCUSED) Layout_UpdateItemVisuals(item, 3, 0, 1, 0);
    if (Layout_GetElementCount(item) < 32 && HasKind(item, LAYOUT_ELEM_TRACK)) Layout_UpdateScrollBar(item);
}

void LayoutItem_OnSliderEvent(LayoutItem *item, int code)
{
    if (!item) return;
    // The counter look is applied first, even when the slider has no knob sprite to move.
    LayoutItem_OnCounterEvent(item, code);
    const int knob = LastSpriteOfKind(item, LAYOUT_ELEM_KNOB);
    const int track = LastSpriteOfKind(item, LAYOUT_ELEM_TRACK_SPRITE);
    float tx, ty, tw, th;
    if (knob < 0 || Layout_GetSpritePosition(track, &tx, &ty) != 0) return;
    Layout_GetSpriteSize(track, &tw, &th);
    // A slider of one position keeps its knob at the track's start.
    const int steps = item->counterMax - 1;
    // Values run from 0 to counterMax - 1, so the last one puts the knob on the track's last
    // pixel. With counterMax 5, value 2 and a track at 100 of width 201, the fraction is 0.5 and
    // the knob goes to x 200.
    const float fraction = steps > 0 ? (float)item->counterValue / (float)steps : 0.0f;
    Layout_SetSpriteX(knob, tx + fraction * (tw - 1.0f));
}

void LayoutItem_OnListEvent(LayoutItem *item, int code)
{
    if (!item) return;
    const int visible = (int)(item->shape & 0x3Fu);
    const int port = Port(item);
    for (int i = 0; i < visible; i++) {
        // i counts places on screen and topRow + i rows of the list: with topRow 3 and value 5,
        // place 2 lights up. A code other than LAYOUT_CHANGE_FOCUSED lights none.
        const bool lit = code == LAYOUT_CHANGE_FOCUSED && item->topRow + i == item->value;
        Layout_UpdateItemVisuals(item, lit ? Layout_GetHighlightColour(port) : 3, lit, !lit, i);
        ShowKind(item, LAYOUT_ELEM_ROW_HIGHLIGHT, i, lit);
        // The chosen mark does not depend on focus.
        ShowKind(item, LAYOUT_ELEM_ROW_CHOSEN, i, item->topRow + i == item->chosenRow);
    }
    const bool focused = code == LAYOUT_CHANGE_FOCUSED;
    ShowKind(item, LAYOUT_ELEM_BACK, 0, focused);
    ShowKind(item, LAYOUT_ELEM_FORWARD, 0, focused);
    ShowKind(item, LAYOUT_ELEM_FOCUS_ON, 0, focused);
    ShowKind(item, LAYOUT_ELEM_BACK_DIM, 0, !focused);
    ShowKind(item, LAYOUT_ELEM_FORWARD_DIM, 0, !focused);
    ShowKind(item, LAYOUT_ELEM_FOCUS_OFF, 0, !focused);
    if (HasKind(item, LAYOUT_ELEM_TRACK)) Layout_UpdateScrollBar(item);
}

LayoutItemChange LayoutItem_GetChangeCallback(int type)
{
    switch (type) {
    case LAYOUT_ITEM_BUTTON: return LayoutItem_OnButtonEvent;
    case LAYOUT_ITEM_COUNTER:
    case LAYOUT_ITEM_WRAP_COUNTER: return LayoutItem_OnCounterEvent;
    case LAYOUT_ITEM_SLIDER: return LayoutItem_OnSliderEvent;
    case LAYOUT_ITEM_LIST: return LayoutItem_OnListEvent;
    // Null is a valid answer, since Change in LayoutMenu.cpp tests for it before calling.
    default: return nullptr;
    }
}
