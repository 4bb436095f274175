/*
 * Turns boxes, rays, matrix axes and vertex normals into coloured line segments and hands them to
 * Blitter3D_DrawLines. The box and ray helpers build their lines on the stack, while the normal
 * drawing gathers them in one shared static batch, so two such calls must not overlap. The model
 * version walks a node's meshes and sends each shape through the shape version. Drawing does not
 * test the initialised flag; that flag only guards the registration of the shutdown call.
 */
#include "Core/graphics/GraphicsDebug.h"

#include "Core/graphics/Blitter3D.h"
#include "Core/scene/NodeModel.h"
#include "Core/scene/TSshape.h"
#include "Core/system/Destruct.h"
#include "Core/system/System.h"

#include <algorithm>
#include <cstring>

namespace {

struct State {
    int initialised;
    Blitter3DLine batch[GRAPHICSDEBUG_BATCH];
};
State s;

// Fourth components of the inputs are ignored: both ends are written as points with w = 1, and
// both get the same colour.
void SetLine(Blitter3DLine *l, const Vector4 &a, const Vector4 &b, uint32_t colour)
{
    *l = Blitter3DLine{};
    l->end1[0] = a.x, l->end1[1] = a.y, l->end1[2] = a.z, l->end1[3] = 1;
    l->end2[0] = b.x, l->end2[1] = b.y, l->end2[2] = b.z, l->end2[3] = 1;
    l->colour1 = l->colour2 = colour;
}

void OneLine(const Vector4 &a, const Vector4 &b, uint32_t colour)
{
    Blitter3DLine l;
    SetLine(&l, a, b, colour);
    Blitter3D_DrawLines(&l, 1);
}

} // namespace

int32_t GraphicsDebug_GetDefaults(GraphicsDebugParams *params)
{
    const int32_t tag = System_GetModuleTag("GraphicsDebug.cpp");
    if (params) params->tag = tag;
    return tag;
}

void GraphicsDebug_Init(GraphicsDebugParams *)
{
    // Without this test a repeated call would push GraphicsDebug_DeInit onto the destruct stack
    // again.
    if (s.initialised) return;
    Destruct_Push(Destruct_GetMainStack(), GraphicsDebug_DeInit);
    s.initialised = 1;
}

void GraphicsDebug_DeInit() { s.initialised = 0; }

int GraphicsDebug_IsInitialised() { return s.initialised; }

// The two points may be any opposite corners, since the minimum and maximum are sorted out per
// axis.
void GraphicsDebug_DrawBox(const Vector4 *a, const Vector4 *b, uint32_t colour)
{
    if (!a || !b) return;
    const float lo[3] = {std::min(a->x, b->x), std::min(a->y, b->y), std::min(a->z, b->z)};
    const float hi[3] = {std::max(a->x, b->x), std::max(a->y, b->y), std::max(a->z, b->z)};
    // Corner k takes the maximum on axis i when bit i of k is set.
    Vector4 c[8];
    for (int k = 0; k < 8; ++k)
        c[k] = Vector4{(k & 1) ? hi[0] : lo[0], (k & 2) ? hi[1] : lo[1], (k & 4) ? hi[2] : lo[2], 1};
    // The two corner numbers of an edge differ in exactly one bit: four edges along x, then four
    // along y, then four along z. Corner 5 (binary 101) has the high x, low y and high z, so edge
    // {1, 5} runs along z.
    static const int edges[GRAPHICSDEBUG_BOX_EDGES][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                                          {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    Blitter3DLine lines[GRAPHICSDEBUG_BOX_EDGES];
    for (uint32_t e = 0; e < GRAPHICSDEBUG_BOX_EDGES; ++e) SetLine(&lines[e], c[edges[e][0]], c[edges[e][1]], colour);
    Blitter3D_DrawLines(lines, GRAPHICSDEBUG_BOX_EDGES);
}

// Reads exactly eight corners and draws the axis-aligned box around them, so a rotated box appears
// as its larger enclosing box.
void GraphicsDebug_DrawBoxCorners(const Vector4 *corners, uint32_t colour)
{
    if (!corners) return;
    Vector4 lo = corners[0], hi = corners[0];
    for (int i = 1; i < 8; ++i) {
        lo.x = std::min(lo.x, corners[i].x), lo.y = std::min(lo.y, corners[i].y), lo.z = std::min(lo.z, corners[i].z);
        hi.x = std::max(hi.x, corners[i].x), hi.y = std::max(hi.y, corners[i].y), hi.z = std::max(hi.z, corners[i].z);
    }
    GraphicsDebug_DrawBox(&lo, &hi, colour);
}

// Length is a distance, whatever the size of direction: (3, 4, 0) with length 10 ends (6, 8, 0)
// from the origin.
void GraphicsDebug_DrawRay(const Vector4 *origin, const Vector4 *direction, float length, uint32_t colour)
{
    if (!origin || !direction) return;
    Vector4 d{direction->x, direction->y, direction->z, 0}, unit;
    VectaDLL_Vector4Normalise(&unit, &d);
    const Vector4 end{origin->x + unit.x * length, origin->y + unit.y * length, origin->z + unit.z * length, 1};
    OneLine(*origin, end, colour);
}

// Keeps the magnitude of direction, unlike GraphicsDebug_DrawRay: (3, 4, 0) with scale 10 ends
// (30, 40, 0) away.
void GraphicsDebug_DrawVector(const Vector4 *origin, const Vector4 *direction, float scale, uint32_t colour)
{
    if (!origin || !direction) return;
    const Vector4 end{origin->x + direction->x * scale, origin->y + direction->y * scale,
                      origin->z + direction->z * scale, 1};
    OneLine(*origin, end, colour);
}

void GraphicsDebug_DrawMatrixAxes(const Matrix *m, float length, uint32_t colourX, uint32_t colourY,
                                  uint32_t colourZ)
{
    if (!m) return;
    const Vector4 origin{m->m[12], m->m[13], m->m[14], 1};
    const uint32_t colours[3] = {colourX, colourY, colourZ};
    for (int r = 0; r < 3; ++r) {
        // Rows 0 to 2 hold the axes and row 3 the position. Scale in the matrix does not show,
        // because the ray normalises each axis.
        const Vector4 axis{m->m[4 * r], m->m[4 * r + 1], m->m[4 * r + 2], 0};
        GraphicsDebug_DrawRay(&origin, &axis, length, colours[r]);
    }
}

int32_t GraphicsDebug_DrawShapeNormals(TSshape *shape, const Matrix *matrix, float length, uint32_t colour)
{
    // A failed lock returns before anything needs unlocking; past this point the function must
    // reach TSshape_UnlockVertices.
    if (!shape || TSshape_LockVertices(shape) != 0) return 0;
    const uint32_t count = TSshape_GetVertexCount();
    uint32_t n = 0;
    for (uint32_t i = 0; i < count; ++i) {
        TSshapeSourceVertex v;
        if (TSshape_GetVertex(&v, i) != 0) continue;
        // With w = 0 the normal takes the matrix's rotation and scale but not its translation. It
        // is not normalised again, so a scaling matrix also scales the drawn length.
        Vector4 p{v.x, v.y, v.z, 1}, nrm{v.nx, v.ny, v.nz, 0};
        if (matrix) {
            Vector4 tp, tn;
            VectaDLL_Vector4ApplyMatrix(&tp, &p, matrix);
            VectaDLL_Vector4ApplyMatrix(&tn, &nrm, matrix);
            p = tp, nrm = tn;
        }
        const Vector4 end{p.x + nrm.x * length, p.y + nrm.y * length, p.z + nrm.z * length, 1};
        SetLine(&s.batch[n++], p, end, colour);
        // Flushing as soon as the batch fills keeps n a valid index for the next vertex; the
        // remainder is drawn after the loop.
        if (n == GRAPHICSDEBUG_BATCH) {
            Blitter3D_DrawLines(s.batch, n);
            n = 0;
        }
    }
    if (n) Blitter3D_DrawLines(s.batch, n);
    TSshape_UnlockVertices();
    // Counts the shape's vertices, including those skipped because TSshape_GetVertex failed.
    return (int32_t)count;
}

// The node's single world matrix serves all its meshes, and a mesh whose shape is null or cannot
// be locked adds 0 to the total.
int32_t GraphicsDebug_DrawModelNormals(ModelNode *node, float length, uint32_t colour)
{
    if (!node) return 0;
    int32_t total = 0;
    const Matrix *world = NodeModel_GetNodeWorldMatrix(node);
    for (MeshInstance *m = NodeModel_GetNodeMesh(node); m; m = NodeModel_GetNextMesh(m))
        total += GraphicsDebug_DrawShapeNormals(NodeModel_GetMeshShape(m), world, length, colour);
    return total;
}
