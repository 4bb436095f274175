// Developer overlays in the match scene: lines, boxes, prisms, arcs, sectors
// and crosses, coloured along their segments by an effect (solid,
// alternating, gradient, fade, rainbow) and placed at an anchor (the ball, a
// footballer, a goal or a point). Everything is drawn at once through the 3D
// blitter; nothing persists between frames. Labels and pointers, which need
// the front end's fonts and the ball's model, are in
// game/devtools/DebugAnnotate.h.
#pragma once
#include <cstdint>

#include "game/match/DebugColour.h"
#include "game/match/MatchEntities.h"

struct Vector4;
struct Matrix;
struct Blitter3DLine;

enum DebugAnchorKind : int32_t {
    DEBUGANCHOR_BALL = 0,
    DEBUGANCHOR_MAN = 1,
    DEBUGANCHOR_GOAL_LEFT = 2,  // x = -52.46
    DEBUGANCHOR_GOAL_RIGHT = 3, // x = +52.46
    DEBUGANCHOR_POINT = 4,
};

struct DebugAnchor {
    int32_t kind;
    ManRef man;
    const Vector4 *point;
};

struct DebugArc {
    float start, sweep, radius; // radians, radians, metres
    DebugColour effect;
};

struct DebugCross {
    float x, y, z, size;
    DebugColour effect;
    int32_t perSegment; // each line drawn as a full line with the effect
};

constexpr int DEBUGDRAW_MAX_ARC_SEGMENTS = 500;

DebugColour DebugDraw_SetSolidColour(DebugColour *record, uint32_t colour);
DebugColour DebugDraw_SetAlternatingColour(DebugColour *record, uint32_t colourA, uint32_t colourB, int32_t parameter);
DebugColour DebugDraw_SetGradientColour(DebugColour *record, uint32_t colourA, uint32_t colourB, int32_t parameter);
DebugColour DebugDraw_SetFadeColour(DebugColour *record, uint32_t colour, int32_t parameter);
DebugColour DebugDraw_SetRainbowColour(DebugColour *record, int32_t parameter);

// The anchor's position (w = 1); the origin for an unknown kind.
void DebugDraw_ResolveAnchor(const DebugAnchor *anchor, Vector4 *out);

void DebugDraw_Line(const Vector4 *from, const Vector4 *to, const DebugColour *effect);
void DebugDraw_LineWithShadow(const Vector4 *from, const Vector4 *to, const DebugColour *effect);
void DebugDraw_Box(const Vector4 *centre, const Vector4 *size, const DebugColour *effect);
void DebugDraw_BoxAtAnchor(const DebugAnchor *anchor, const Vector4 *size, const DebugColour *effect);
void DebugDraw_Prism(const Vector4 corners[3], float height, const DebugColour *effect);
void DebugDraw_GroundArc(const DebugAnchor *anchor, const DebugArc *arc);
void DebugDraw_ArcAtAnchorHeight(const DebugAnchor *anchor, const DebugArc *arc);
void DebugDraw_SectorEdges(const DebugAnchor *anchor, const DebugArc *arc);
void DebugDraw_GroundCross(const DebugCross *cross);

void DebugDraw_VerticalArc(const Vector4 *position, const DebugArc *arc);
// flags: 1 the 12 edges in the edge colour, 2 the 6 faces in the face colour.
void DebugDraw_OrientedBox(const Matrix *matrix, const Vector4 *minimum, const Vector4 *maximum, uint32_t faceColour,
                           uint32_t edgeColour, int32_t flags);
void DebugDraw_BallScreenDisc(uint32_t colour, float height);
void DebugDraw_TexturedQuad(uint32_t colour);

// The lines of the last batch sent to the blitter (the module's own buffer).
int32_t DebugDraw_GetLastBatch(const Blitter3DLine **lines);
