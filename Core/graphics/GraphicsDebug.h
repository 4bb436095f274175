// Debugging lines through the 3D line blitter: boxes, rays, vectors, matrix
// axes and vertex normals. Lines are batched 256 to a blitter call.
#pragma once
#include "Core/math/MathFunctions.h"
#include <cstdint>

struct TSshape;
struct ModelNode;

constexpr uint32_t GRAPHICSDEBUG_BATCH = 256;
constexpr uint32_t GRAPHICSDEBUG_BOX_EDGES = 12;

struct GraphicsDebugParams {
    int32_t tag;
};

int32_t GraphicsDebug_GetDefaults(GraphicsDebugParams *params);
// Pushes GraphicsDebug_DeInit on the main shutdown stack.
void GraphicsDebug_Init(GraphicsDebugParams *params);
void GraphicsDebug_DeInit();
int GraphicsDebug_IsInitialised();

// The axis-aligned box spanned by the two corners (in any order): 12 lines
// in one blitter call.
void GraphicsDebug_DrawBox(const Vector4 *a, const Vector4 *b, uint32_t colour);
// The axis-aligned box around eight points.
void GraphicsDebug_DrawBoxCorners(const Vector4 *corners, uint32_t colour);
// From the origin along the normalised direction, length long.
void GraphicsDebug_DrawRay(const Vector4 *origin, const Vector4 *direction, float length, uint32_t colour);
// From the origin to origin + direction x scale.
void GraphicsDebug_DrawVector(const Vector4 *origin, const Vector4 *direction, float scale, uint32_t colour);
// Rays from the translation along the first three rows.
void GraphicsDebug_DrawMatrixAxes(const Matrix *matrix, float length, uint32_t colourX, uint32_t colourY,
                                  uint32_t colourZ);
// A line per vertex along its normal (through the matrix when given). The
// vertex count, or 0 when the vertices cannot be locked.
int32_t GraphicsDebug_DrawShapeNormals(TSshape *shape, const Matrix *matrix, float length, uint32_t colour);
// Every mesh of the node through its world matrix; the summed counts.
int32_t GraphicsDebug_DrawModelNormals(ModelNode *node, float length, uint32_t colour);
