// The capsule shadow buffer: soft-edged ground capsules, one per limb
// segment, gathered as triangles and drawn in one batch.
#pragma once
#include "Core/math/MathFunctions.h"

struct Blitter3DTriangle;

// One capsule's triangles into the buffer; 0, or 1 when the buffer is full
// (nothing is added).
int Capsule_Build(const Vector4 *p1, const Vector4 *p2, const float *halfWidths);
// Draws and empties the buffer.
void Capsule_Flush();
// The buffer's triangles (for the preview and tests).
int Capsule_GetTriangles(const Blitter3DTriangle **out);
// Empties the buffer without drawing it.
void Capsule_Reset();
