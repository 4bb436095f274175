// The change callbacks of the layout menu's items: how an item's elements
// look when it gains focus (code 2) or loses it or is placed (code 3).
#pragma once
#include "game/ui/layout/Layout.h"

// Buttons (type 0).
void LayoutItem_OnButtonEvent(LayoutItem *item, int code);
// Counters (types 1 and 2), then the scroll bar.
void LayoutItem_OnCounterEvent(LayoutItem *item, int code);
// Sliders (type 3): as counters, then the knob along its track.
void LayoutItem_OnSliderEvent(LayoutItem *item, int code);
// Lists (type 4): each visible row, the markers, then the scroll bar.
void LayoutItem_OnListEvent(LayoutItem *item, int code);
// The callback of an item type; null for types 5 and above.
typedef void (*LayoutItemChange)(LayoutItem *item, int code);
LayoutItemChange LayoutItem_GetChangeCallback(int type);
