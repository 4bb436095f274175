// Developer annotations in the match scene over the debug drawings of
// game/match/DebugDraw.h: a text label and a pointer line at an anchor.
#pragma once
#include <cstdint>

#include "game/match/DebugDraw.h"

struct DebugLabel {
    const char *text;
    float dx, dy; // screen offset in the 640 x 480 layout
    uint32_t colour;
};

struct DebugPointer {
    float offset[3];
    int32_t raise; // start above the anchor: ball radius, 1.0 for a man, 1.25 for a goal
    DebugColour effect;
};

// The label's text in the label font at the anchor's screen position.
void DebugAnnotate_AnchorLabel(const DebugAnchor *anchor, const DebugLabel *label);
// A shadowed line from the anchor (raised as the pointer asks) by the offset.
void DebugAnnotate_AnchorPointer(const DebugAnchor *anchor, const DebugPointer *pointer);
