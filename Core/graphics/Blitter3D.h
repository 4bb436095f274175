// Immediate world-space drawing from caller arrays: points, lines,
// triangles, textured triangles, quads, a linked strip, and camera-facing
// quads that the facing vertex shader expands around their centres. Vertices
// go into dynamic buffers that wrap (with a discard) when full; facing quads
// can be sorted back to front and share one basis upload per rotation.
#pragma once
#include "Core/math/MathFunctions.h"
#include "platform/gpu/GpuDevice.h"
#include <cstdint>

constexpr uint32_t BLITTER3D_MAX_BUFFER = 0x10000;

struct Blitter3DParams {
    int32_t tag;
    int32_t worldBufferSize;  // 0x4000
    int32_t facingBufferSize; // 8192
    const void *pShaderData;  // the facing-quad vertex shader, or null (no facing quads)
    uint32_t shaderDataSize;
};

extern Blitter3DParams gBlitter3DConfig;

// Caller records (positions as x, y, z with a spare word).
struct Blitter3DPoint {
    float position[4];
    uint32_t colour;
    uint32_t spare[3];
};
struct Blitter3DLine {
    float end1[4];
    float end2[4];
    uint32_t colour1, colour2;
    uint32_t spare[2];
};
struct Blitter3DTriangle {
    float corner[3][4];
    uint32_t colour[3];
    uint32_t spare;
};
struct Blitter3DTexturedTriangle {
    float corner[3][4];
    float u[3];
    float v[3];
    uint32_t colour[3];
};
struct Blitter3DQuad {
    float corner[4][4];
    float u[4];
    float v[4];
    uint32_t colour[4];
};
struct Blitter3DWorldVertex {
    float x, y, z;
    uint32_t colour; // ARGB
    float u, v;
};
struct Blitter3DStripNode {
    Blitter3DWorldVertex vertex;
    uint32_t spare;
    Blitter3DStripNode *next;
};
struct Blitter3DFacingQuad {
    float centre[4];
    float offset[4][4]; // corner offsets 1 to 4
    float u1, u2, v1, v2;
    uint32_t colour;
    float angle;    // about the view axis, radians
    float distance; // squared distance to the camera, written when sorting
    uint32_t spare;
};
static_assert(sizeof(Blitter3DPoint) == 32 && sizeof(Blitter3DLine) == 48 && sizeof(Blitter3DTriangle) == 64 &&
                  sizeof(Blitter3DTexturedTriangle) == 84 && sizeof(Blitter3DQuad) == 112 &&
                  sizeof(Blitter3DWorldVertex) == 24 && sizeof(Blitter3DFacingQuad) == 112,
              "caller record sizes");

int32_t Blitter3D_GetDefaults(Blitter3DParams *params);
// 0, or 1 when memory cannot be allocated. Sizes above 65536 are cut.
int Blitter3D_Init(Blitter3DParams *params);
void Blitter3D_DeInit();
int Blitter3D_IsInitialised();

// A call whose vertices exceed the whole buffer draws nothing.
void Blitter3D_DrawPoints(const Blitter3DPoint *records, uint32_t count);
void Blitter3D_DrawLines(const Blitter3DLine *records, uint32_t count);
void Blitter3D_DrawTriangles(const Blitter3DTriangle *records, uint32_t count);
void Blitter3D_DrawTexturedTriangles(const Blitter3DTexturedTriangle *records, uint32_t count);
void Blitter3D_DrawQuads(const Blitter3DQuad *records, uint32_t count);
void Blitter3D_DrawStripList(const Blitter3DStripNode *first, uint32_t count);
void Blitter3D_DrawFacingQuads(Blitter3DFacingQuad *records, uint32_t count);

void Blitter3D_SetFacingBasis(const Vector4 *up);
const Matrix *Blitter3D_GetFacingBasis();
void Blitter3D_SetSorting(int on);
int Blitter3D_IsSorting();
// 1 radix sort (allocates its work array), anything else comparison sort.
void Blitter3D_SetSortMode(int mode);
int Blitter3D_GetSortMode();
// Write positions (for tests and tools).
uint32_t Blitter3D_GetWorldPosition();
void Blitter3D_SetWorldPosition(uint32_t position);
uint32_t Blitter3D_GetWorldBufferSize();

int Blitter3D_CapsHasHardwareTnL(const GpuCaps *caps);
int Blitter3D_CapsVertexShaderMajor(const GpuCaps *caps);
