// 2D blitter: screen-space points, lines, rectangles, sprites, quads and
// triangles described in the 640 x 512 layout. Each call turns its records
// into pre-transformed vertices in one shared dynamic vertex buffer (and, for
// four-cornered shapes, one shared 16-bit index buffer) and draws them with
// one draw call; a call larger than the buffers is drawn in several parts.
#pragma once
#include "platform/gpu/GpuDevice.h"

#include <cstdint>

struct ShaderRecord;
struct ViewportRecord;

struct Blitter2DParams {
    int32_t vertexCount; // shared buffer capacity (default 16384; cut to 65536; 0: no buffers)
    int32_t tag;
};

// Pre-transformed position, diffuse colour, one texture pair (format 0x144).
struct Blitter2DVertex {
    float x, y, z, rhw;
    uint32_t colour;
    float u, v;
};
static_assert(sizeof(Blitter2DVertex) == 28, "vertex stride");

// Corner order: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right.
struct Blitter2DPoint {
    uint32_t colour;
    float x, y, z;
};
struct Blitter2DLine {
    uint32_t colour0, colour1;
    float x0, x1, y0, y1, z0, z1;
};
struct Blitter2DRect {
    uint32_t colour[4];
    float xLeft, xRight, yTop, yBottom, z;
};
struct Blitter2DSprite {
    uint32_t colour;
    float uLeft, uRight, vTop, vBottom;
    float xLeft, xRight, yTop, yBottom, z;
};
struct Blitter2DShadedSprite {
    uint32_t colour[4];
    float uLeft, uRight, vTop, vBottom;
    float xLeft, xRight, yTop, yBottom, z;
};
struct Blitter2DPlainQuad {
    uint32_t colour[4];
    float x[4], y[4], z;
};
struct Blitter2DQuad {
    uint32_t colour[4];
    float u[4], v[4], x[4], y[4], z;
};
struct Blitter2DTriangle {
    uint32_t colour[3];
    float x[3], y[3], z;
};
struct Blitter2DTexturedTriangle {
    uint32_t colour[3];
    float u[3], v[3], x[3], y[3], z;
};

int32_t Blitter2D_GetDefaults(Blitter2DParams *params);
// Null: the defaults. 0 on success.
int Blitter2D_Init(Blitter2DParams *params);
void Blitter2D_DeInit();
int Blitter2D_IsInitialised();

// Each draws `count` records with one draw call per part that fits the
// buffers. Untextured kinds clear texture stage 0; textured kinds draw with
// whatever texture stage 0 holds.
void Blitter2D_DrawPoints(const Blitter2DPoint *records, int32_t count);
void Blitter2D_DrawLines(const Blitter2DLine *records, int32_t count);
void Blitter2D_DrawRects(const Blitter2DRect *records, int32_t count);
void Blitter2D_DrawSprites(const Blitter2DSprite *records, int32_t count);
void Blitter2D_DrawShadedSprites(const Blitter2DShadedSprite *records, int32_t count);
void Blitter2D_DrawPlainQuads(const Blitter2DPlainQuad *records, int32_t count);
void Blitter2D_DrawQuads(const Blitter2DQuad *records, int32_t count);
void Blitter2D_DrawTriangles(const Blitter2DTriangle *records, int32_t count);
void Blitter2D_DrawTexturedTriangles(const Blitter2DTexturedTriangle *records, int32_t count);

// The layout scale (start 1, 1), applied while the current viewport draws to
// the screen. GetScale gives the scale in force: the layout scale, or 1, 1
// for a render-target viewport.
void Blitter2D_SetScale(float xScale, float yScale);
void Blitter2D_GetScale(float *xScale, float *yScale);
float Blitter2D_GetXScale();
float Blitter2D_GetYScale();
// A constant added to every screen position (start 0, 0).
void Blitter2D_SetPixelOffset(float dx, float dy);
void Blitter2D_GetPixelOffset(float *dx, float *dy);

// Small helpers.
void Blitter2D_UseShader(ShaderRecord *shader);
int Blitter2D_LockVertexBuffer(GpuVertexBuffer *buffer, uint32_t offset, uint32_t size, void **out, uint32_t flags);
float Blitter2D_ToViewportX(const ViewportRecord *viewport, float x);
float Blitter2D_ToViewportY(const ViewportRecord *viewport, float y);
