/*
 * Turns debug shapes into coloured 3D lines, quads and 2D screen rows for the blitters. Line
 * shapes are gathered in one static batch: Begin empties it, Add appends and Flush draws it.
 * Shapes of several segments either take one colour per segment from the DebugColour sequence or
 * draw each segment through DebugDraw_Line, which spreads the whole effect along that one line.
 * Because DebugDraw_Line restarts the shared batch itself, it must not be called between another
 * shape's Add and Flush.
 */
#include "game/match/DebugDraw.h"

#include "Core/graphics/Blitter2D.h"
#include "Core/graphics/Blitter3D.h"
#include "Core/math/MathFunctions.h"
#include "Core/scene/Camera.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"

#include <cmath>
#include <cstring>

namespace {

constexpr float kGoalX = 52.46f;
constexpr float kGroundY = 0.1f;
constexpr float kArcStep = 0.05f;
constexpr uint32_t kShadow = 0x5A000000u;
constexpr uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu;
constexpr int kMaxDiscRows = 500;

struct DebugDrawState {
    Blitter3DLine lines[DEBUGDRAW_MAX_ARC_SEGMENTS];
    int32_t lineCount;
};
DebugDrawState s;

Vector4 Point(float x, float y, float z) { return Vector4{x, y, z, 1.0f}; }

// Both ends get w = 1 whatever the inputs hold, so callers may pass vectors whose w is not set.
Blitter3DLine MakeLine(const Vector4 &from, const Vector4 &to, uint32_t c1, uint32_t c2)
{
    Blitter3DLine l{};
    l.end1[0] = from.x, l.end1[1] = from.y, l.end1[2] = from.z, l.end1[3] = 1.0f;
    l.end2[0] = to.x, l.end2[1] = to.y, l.end2[2] = to.z, l.end2[3] = 1.0f;
    l.colour1 = c1;
    l.colour2 = c2;
    return l;
}

void Begin() { s.lineCount = 0; }

void Add(const Vector4 &from, const Vector4 &to, uint32_t c1, uint32_t c2)
{
    // Lines beyond the capacity are dropped, so a batch never writes past the array.
    if (s.lineCount < DEBUGDRAW_MAX_ARC_SEGMENTS) s.lines[s.lineCount++] = MakeLine(from, to, c1, c2);
}

// The count is kept after drawing, which is what lets DebugDraw_GetLastBatch report the lines
// until the next Begin.
void Flush()
{
    if (s.lineCount > 0) Blitter3D_DrawLines(s.lines, static_cast<uint32_t>(s.lineCount));
}

// Draws the segments (pairs of points) with the sequence's colours, each as
// a plain line or, when `full` is set, as a whole line with the effect.
void Segments(const Vector4 (*pairs)[2], int32_t count, const DebugColour *effect, bool full)
{
    // Restarts the shared colour sequence for this shape. In full mode its colours go unused, as
    // DebugDraw_Line reads the effect directly.
    DebugColour_Begin(effect, count);
    if (full) {
        for (int32_t i = 0; i < count; ++i) DebugDraw_Line(&pairs[i][0], &pairs[i][1], effect);
        return;
    }
    Begin();
    for (int32_t i = 0; i < count; ++i) {
        uint32_t c = DebugColour_Next(nullptr);
        Add(pairs[i][0], pairs[i][1], c, c);
    }
    Flush();
}

// Segments of an arc from start to end in 0.05 rad steps, at least one and
// never more than the segment cap (a NaN or huge sweep included).
int32_t ArcSteps(float start, float end)
{
    // The small slack keeps a whole number of steps whole: a quotient that rounds to 19.9999 still
    // truncates to 20.
    const float steps = (end - start) / kArcStep + 1e-3f;
    // Written as a negated test so that NaN, which fails every comparison, also ends here, as does
    // an end before the start.
    if (!(steps >= 1.0f)) return 1;
    // Must come before the cast, since converting a float too large for int32_t is undefined.
    if (steps >= static_cast<float>(DEBUGDRAW_MAX_ARC_SEGMENTS)) return DEBUGDRAW_MAX_ARC_SEGMENTS;
    return static_cast<int32_t>(steps);
}

// The arc's points on a circle around `centre` at height y, in 0.05 rad steps
// from the start to start + sweep + 0.05.
void Arc(const Vector4 &centre, float y, const DebugArc *arc)
{
    const float end = arc->start + arc->sweep + kArcStep;
    const int32_t steps = ArcSteps(arc->start, end);
    // The colour ramp spans the arc's whole 0.05 rad steps, without the rounding slack.
    const float span = (end - arc->start) * 20.0f;
    // The order of the tests guards the cast: a span below 1 or NaN gives one colour, and a span
    // not below the step count, infinity included, gives the step count instead of being
    // converted.
    DebugColour_Begin(&arc->effect, span >= 1.0f ? (span < (float)steps ? (int32_t)span : steps) : 1);
    // Only 1 means full lines here, unlike the boxes and prisms, which take any non-zero value.
    // That leaves 2 free to ask for a gradient that runs up and back down along the arc.
    const bool full = arc->effect.parameter == 1;
    Begin();
    Vector4 previous{};
    for (int32_t k = 0; k <= steps; ++k) {
        float angle = arc->start + kArcStep * static_cast<float>(k);
        Vector4 p = Point(centre.x + std::cos(angle) * arc->radius, y, centre.z + std::sin(angle) * arc->radius);
        // The first point only opens the arc; a segment needs a previous point, so k from 0 to
        // steps yields exactly `steps` segments.
        if (k > 0) {
            if (full) {
                DebugDraw_Line(&previous, &p, &arc->effect);
            } else {
                uint32_t c = DebugColour_Next(nullptr);
                Add(previous, p, c, c);
            }
        }
        previous = p;
    }
    // In full mode DebugDraw_Line has already drawn each segment and left the last one in the
    // batch, so a flush here would draw that one twice.
    if (!full) Flush();
}

} // namespace

// Like the other setters, returns the effect by value and also stores it when a record is given,
// so null is allowed. The parameter is 0, which keeps shapes on the one-colour-per-segment path.
DebugColour DebugDraw_SetSolidColour(DebugColour *record, uint32_t colour)
{
    DebugColour c{DEBUGCOLOUR_SOLID, 0, colour, 0};
    if (record) *record = c;
    return c;
}

DebugColour DebugDraw_SetAlternatingColour(DebugColour *record, uint32_t colourA, uint32_t colourB, int32_t parameter)
{
    DebugColour c{DEBUGCOLOUR_ALTERNATING, parameter, colourA, colourB};
    if (record) *record = c;
    return c;
}

DebugColour DebugDraw_SetGradientColour(DebugColour *record, uint32_t colourA, uint32_t colourB, int32_t parameter)
{
    DebugColour c{DEBUGCOLOUR_GRADIENT, parameter, colourA, colourB};
    if (record) *record = c;
    return c;
}

DebugColour DebugDraw_SetFadeColour(DebugColour *record, uint32_t colour, int32_t parameter)
{
    DebugColour c{DEBUGCOLOUR_FADE, parameter, colour, 0};
    if (record) *record = c;
    return c;
}

DebugColour DebugDraw_SetRainbowColour(DebugColour *record, int32_t parameter)
{
    DebugColour c{DEBUGCOLOUR_RAINBOW, parameter, 0, 0};
    if (record) *record = c;
    return c;
}

// The origin is written first and stays the answer for a null anchor, an unknown kind, a missing
// ball or man, or a null point. The output is therefore always a full point with w = 1.
void DebugDraw_ResolveAnchor(const DebugAnchor *anchor, Vector4 *out)
{
    *out = Point(0, 0, 0);
    if (!anchor) return;
    switch (anchor->kind) {
    case DEBUGANCHOR_BALL:
        if (BallState *ball = Ball_GetBall()) {
            *out = *Ball_GetPosition(ball);
            out->w = 1.0f;
        }
        break;
    case DEBUGANCHOR_MAN:
        // The slot is checked before the lookup, so an anchor holding a stale or unset man falls
        // back to the origin.
        if (MatchEntities_IsValidSlot(anchor->man.team, anchor->man.slot)) {
            if (Footballer *man = MatchEntities_GetManByRef(anchor->man)) {
                *out = man->position;
                out->w = 1.0f;
            }
        }
        break;
    case DEBUGANCHOR_GOAL_LEFT: *out = Point(-kGoalX, 0, 0); break;
    case DEBUGANCHOR_GOAL_RIGHT: *out = Point(kGoalX, 0, 0); break;
    case DEBUGANCHOR_POINT:
        if (anchor->point) {
            *out = *anchor->point;
            out->w = 1.0f;
        }
        break;
    default: break;
    }
}

void DebugDraw_Line(const Vector4 *from, const Vector4 *to, const DebugColour *effect)
{
    if (!from || !to || !effect) return;
    const Vector4 &f = *from, &t = *to;
    Begin();
    switch (effect->kind) {
    case DEBUGCOLOUR_SOLID: Add(f, t, effect->colourA, effect->colourA); break;
    case DEBUGCOLOUR_ALTERNATING: {
        // One twentieth of the line. A line of 10 metres gets pieces of 0.5, with colour A on the
        // even ones. Each end is computed from the start point, so neighbouring pieces meet and
        // rounding errors do not add up.
        const float dx = (t.x - f.x) * 0.05f, dy = (t.y - f.y) * 0.05f, dz = (t.z - f.z) * 0.05f;
        for (int i = 0; i < 20; ++i) {
            uint32_t c = (i & 1) ? effect->colourB : effect->colourA;
            Add(Point(f.x + dx * i, f.y + dy * i, f.z + dz * i),
                Point(f.x + dx * (i + 1), f.y + dy * (i + 1), f.z + dz * (i + 1)), c, c);
        }
        break;
    }
    case DEBUGCOLOUR_GRADIENT: Add(f, t, effect->colourA, effect->colourB); break;
    // The far end keeps the same red, green and blue and drops only its alpha to 0.
    case DEBUGCOLOUR_FADE: Add(f, t, effect->colourA, effect->colourA & 0x00FFFFFFu); break;
    case DEBUGCOLOUR_RAINBOW: {
        // Red appears at both ends so that three equal pieces close the colour circle; each piece
        // starts with the colour the one before ended on.
        const uint32_t colours[4] = {kRed, kGreen, kBlue, kRed};
        for (int i = 0; i < 3; ++i) {
            float a = i / 3.0f, b = (i + 1) / 3.0f;
            Add(Point(f.x + (t.x - f.x) * a, f.y + (t.y - f.y) * a, f.z + (t.z - f.z) * a),
                Point(f.x + (t.x - f.x) * b, f.y + (t.y - f.y) * b, f.z + (t.z - f.z) * b), colours[i],
                colours[i + 1]);
        }
        break;
    }
    // Nothing is drawn for an unknown kind, and the batch stays empty because Begin has already
    // run.
    default: return;
    }
    Flush();
}

// The shadow is the same line with both heights replaced by kGroundY. It goes out as a second
// batch, so DebugDraw_GetLastBatch then reports the shadow and not the line itself.
void DebugDraw_LineWithShadow(const Vector4 *from, const Vector4 *to, const DebugColour *effect)
{
    if (!from || !to || !effect) return;
    DebugDraw_Line(from, to, effect);
    Begin();
    // A fading line gets a shadow that fades with it: the far end has zero alpha.
    Add(Point(from->x, kGroundY, from->z), Point(to->x, kGroundY, to->z), kShadow,
        effect->kind == DEBUGCOLOUR_FADE ? 0x00000000u : kShadow);
    Flush();
}

void DebugDraw_Box(const Vector4 *centre, const Vector4 *size, const DebugColour *effect)
{
    if (!centre || !size || !effect) return;
    const float x0 = centre->x - size->x / 2, x1 = centre->x + size->x / 2;
    const float y0 = centre->y - size->y / 2, y1 = centre->y + size->y / 2;
    const float z0 = centre->z - size->z / 2, z1 = centre->z + size->z / 2;
    const Vector4 b[4] = {Point(x0, y0, z0), Point(x1, y0, z0), Point(x1, y0, z1), Point(x0, y0, z1)};
    const Vector4 t[4] = {Point(x0, y1, z0), Point(x1, y1, z0), Point(x1, y1, z1), Point(x0, y1, z1)};
    Vector4 edges[12][2];
    for (int i = 0; i < 4; ++i) {
        // Edges 0 to 3 are the bottom ring, 4 to 7 the top ring and 8 to 11 the uprights. Colours
        // are handed out in this order, so a gradient runs from the bottom ring through the top to
        // the uprights. The modulo joins the last corner back to the first.
        edges[i][0] = b[i], edges[i][1] = b[(i + 1) % 4];
        edges[4 + i][0] = t[i], edges[4 + i][1] = t[(i + 1) % 4];
        edges[8 + i][0] = b[i], edges[8 + i][1] = t[i];
    }
    Segments(edges, 12, effect, effect->parameter != 0);
}

void DebugDraw_BoxAtAnchor(const DebugAnchor *anchor, const Vector4 *size, const DebugColour *effect)
{
    if (!size) return;
    Vector4 centre;
    DebugDraw_ResolveAnchor(anchor, &centre);
    // Lifts the centre by half the height so that the box stands on the anchor: at height 0 with a
    // size of 2 it reaches from 0 to 2.
    centre.y += size->y / 2;
    DebugDraw_Box(&centre, size, effect);
}

void DebugDraw_Prism(const Vector4 corners[3], float height, const DebugColour *effect)
{
    if (!corners || !effect) return;
    Vector4 up[3];
    for (int i = 0; i < 3; ++i) up[i] = Point(corners[i].x, corners[i].y + height, corners[i].z);
    Vector4 edges[9][2];
    for (int i = 0; i < 3; ++i) {
        // Edges 0 to 2 are the base, 3 to 5 the uprights and 6 to 8 the top, which is also the
        // order of the colours.
        edges[i][0] = Point(corners[i].x, corners[i].y, corners[i].z);
        edges[i][1] = Point(corners[(i + 1) % 3].x, corners[(i + 1) % 3].y, corners[(i + 1) % 3].z);
        edges[3 + i][0] = edges[i][0], edges[3 + i][1] = up[i];
        edges[6 + i][0] = up[i], edges[6 + i][1] = up[(i + 1) % 3];
    }
    Segments(edges, 9, effect, effect->parameter != 0);
}

void DebugDraw_GroundArc(const DebugAnchor *anchor, const DebugArc *arc)
{
    if (!arc) return;
    Vector4 centre;
    DebugDraw_ResolveAnchor(anchor, &centre);
    Arc(centre, kGroundY, arc);
}

void DebugDraw_ArcAtAnchorHeight(const DebugAnchor *anchor, const DebugArc *arc)
{
    if (!arc) return;
    Vector4 centre;
    DebugDraw_ResolveAnchor(anchor, &centre);
    Arc(centre, centre.y, arc);
}

void DebugDraw_SectorEdges(const DebugAnchor *anchor, const DebugArc *arc)
{
    if (!arc) return;
    Vector4 c;
    DebugDraw_ResolveAnchor(anchor, &c);
    const Vector4 from = Point(c.x, kGroundY, c.z);
    // Only the two straight sides are drawn here; the curved side is the work of
    // DebugDraw_GroundArc with the same record.
    const float angles[2] = {arc->start, arc->start + arc->sweep};
    Vector4 ends[2];
    for (int i = 0; i < 2; ++i)
        ends[i] = Point(c.x + std::cos(angles[i]) * arc->radius, kGroundY, c.z + std::sin(angles[i]) * arc->radius);
    if (arc->effect.parameter != 0) {
        for (const Vector4 &e : ends) DebugDraw_Line(&from, &e, &arc->effect);
        return;
    }
    Begin();
    // Without full lines both sides are plain colour A, whatever the effect's kind.
    for (const Vector4 &e : ends) Add(from, e, arc->effect.colourA, arc->effect.colourA);
    Flush();
}

void DebugDraw_GroundCross(const DebugCross *cross)
{
    if (!cross) return;
    const float x = cross->x, y = cross->y, z = cross->z, d = cross->size;
    const Vector4 lines[2][2] = {{Point(x - d, y, z - d), Point(x + d, y, z + d)},
                                 {Point(x - d, y, z + d), Point(x + d, y, z - d)}};
    // The cross has its own switch for full lines, so the effect's parameter is free for the
    // gradient's turn.
    Segments(lines, 2, &cross->effect, cross->perSegment != 0);
}

void DebugDraw_VerticalArc(const Vector4 *position, const DebugArc *arc)
{
    if (!position || !arc) return;
    // The quarter turn makes angle 0 point straight up; growing angles then lean towards negative
    // z. The arc lies in the plane of constant x through the position.
    const float start = arc->start + 1.5707964f;
    const float end = start + arc->sweep + kArcStep;
    const int32_t steps = ArcSteps(start, end);
    DebugColour_Begin(&arc->effect, steps);
    Begin();
    Vector4 previous{};
    for (int32_t k = 0; k <= steps; ++k) {
        float angle = start + kArcStep * static_cast<float>(k);
        Vector4 p = Point(position->x, position->y + std::sin(angle) * arc->radius,
                          position->z + std::cos(angle) * arc->radius);
        if (k > 0) {
            uint32_t c = DebugColour_Next(nullptr);
            Add(previous, p, c, c);
        }
        previous = p;
    }
    Flush();
}

void DebugDraw_OrientedBox(const Matrix *matrix, const Vector4 *minimum, const Vector4 *maximum, uint32_t faceColour,
                           uint32_t edgeColour, int32_t flags)
{
    if (!matrix || !minimum || !maximum) return;
    Vector4 c[8];
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the corner: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 is
        // maximum x, minimum y, maximum z. The edge and face tables below depend on this
        // numbering.
        Vector4 local = Point(i & 1 ? maximum->x : minimum->x, i & 2 ? maximum->y : minimum->y,
                              i & 4 ? maximum->z : minimum->z);
        Camera_TransformPoint(&c[i], &local, matrix);
    }
    if (flags & 1) {
        // Each pair differs in exactly one bit, so it joins two corners along one axis of the box.
        static const int kEdges[12][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}, {4, 5}, {5, 7},
                                          {7, 6}, {6, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
        Begin();
        for (const auto &e : kEdges) Add(c[e[0]], c[e[1]], edgeColour, edgeColour);
        Flush();
    }
    if (flags & 2) {
        // Corners are listed around the face, as in 0, 1, 3, 2. In plain counting order the quad's
        // outline would cross itself.
        static const int kFaces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                         {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
        Blitter3DQuad quads[6]{};
        for (int f = 0; f < 6; ++f)
            for (int k = 0; k < 4; ++k) {
                const Vector4 &p = c[kFaces[f][k]];
                quads[f].corner[k][0] = p.x, quads[f].corner[k][1] = p.y, quads[f].corner[k][2] = p.z;
                quads[f].corner[k][3] = 1.0f;
                quads[f].u[k] = (k == 1 || k == 2) ? 1.0f : 0.0f;
                quads[f].v[k] = k >= 2 ? 1.0f : 0.0f;
                quads[f].colour[k] = faceColour;
            }
        Blitter3D_DrawQuads(quads, 6);
    }
}

void DebugDraw_BallScreenDisc(uint32_t colour, float height)
{
    CameraRecord *camera = Camera_GetCurrent();
    BallState *ball = Ball_GetBall();
    if (!camera || !ball) return;
    Vector4 centre = *Ball_GetPosition(ball), top = centre;
    centre.w = top.w = 1.0f;
    top.y += height;
    Vector4 sc, st;
    Camera_ProjectToScreen(camera, &sc, &centre);
    Camera_ProjectToScreen(camera, &st, &top);
    // The disc's size on screen comes from projecting a second point `height` above the ball, so
    // it shrinks with distance as the ball does.
    int32_t radius = static_cast<int32_t>(std::fabs(sc.y - st.y));
    if (radius > kMaxDiscRows / 2) radius = kMaxDiscRows / 2;
    static Blitter2DLine rows[kMaxDiscRows];
    int32_t n = 0;
    // The row limit matters at the largest radius: -250 to 250 would be 501 rows, one more than
    // the array holds.
    for (int32_t dy = -radius; dy <= radius && n < kMaxDiscRows; ++dy) {
        // Half the width of the circle at this row: with radius 5 and dy 3 it is 4. dy never
        // exceeds the radius, so the root is never taken of a negative number.
        float half = std::sqrt(static_cast<float>(radius * radius - dy * dy));
        rows[n++] = Blitter2DLine{colour, colour, sc.x - half, sc.x + half, sc.y + dy, sc.y + dy, 0.0f, 0.0f};
    }
    if (n > 0) Blitter2D_DrawLines(rows, n);
}

void DebugDraw_TexturedQuad(uint32_t colour)
{
    // A metre square on the ground at the centre spot, over the current texture.
    Blitter3DQuad q{};
    const float xs[4] = {-0.5f, 0.5f, 0.5f, -0.5f}, zs[4] = {-0.5f, -0.5f, 0.5f, 0.5f};
    for (int k = 0; k < 4; ++k) {
        q.corner[k][0] = xs[k], q.corner[k][1] = kGroundY, q.corner[k][2] = zs[k], q.corner[k][3] = 1.0f;
        // Moves the corner range of -0.5 to 0.5 to 0 to 1, so the square shows the texture exactly
        // once.
        q.u[k] = xs[k] + 0.5f;
        q.v[k] = zs[k] + 0.5f;
        q.colour[k] = colour;
    }
    Blitter3D_DrawQuads(&q, 1);
}

// Hands out the static batch itself, not a copy, so the next line shape overwrites what the
// pointer shows. Quads and the screen disc do not pass through it.
int32_t DebugDraw_GetLastBatch(const Blitter3DLine **lines)
{
    if (lines) *lines = s.lines;
    return s.lineCount;
}
