// The colour effects of the developer overlays: a solid colour, two
// alternating colours, a gradient, a fade or a rainbow along the segments of
// a primitive.
#pragma once
#include <cstdint>

enum DebugColourKind : int32_t {
    DEBUGCOLOUR_SOLID = 0,
    DEBUGCOLOUR_ALTERNATING = 1,
    DEBUGCOLOUR_GRADIENT = 2,
    DEBUGCOLOUR_FADE = 3,
    DEBUGCOLOUR_RAINBOW = 4,
};

struct DebugColour {
    int32_t kind;
    // Gradient: 2 runs up and back down. Shapes: non-zero (arcs: 1) draws
    // every segment as a full line with the effect.
    int32_t parameter;
    uint32_t colourA, colourB; // ARGB
};

// The colour sequence of a multi-segment primitive (n >= 1 segments).
void DebugColour_Begin(const DebugColour *effect, int32_t n);
uint32_t DebugColour_Next(uint32_t *out);
