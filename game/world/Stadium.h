// Stands in for the stadium module until it is built: no stadium of the set
// is a training ground, and the stadium's collision models (boards, walls,
// stands and the outer box) are whatever its loader hands over, none at first.
#pragma once
#include <cstdint>

#include "Core/math/MathFunctions.h"

// 1 when the stadium number names a training ground; always 0.
int Stadium_IsTraining(int32_t stadium);

// A collision model: its bounding box and its first mesh's triangles as a
// strip of vertex indices.
struct StadiumCollisionModel {
    Vector4 minimum, maximum;
    const Vector4 *vertices;
    int32_t vertexCount;
    const uint16_t *strip;
    int32_t stripCount;
};

// The loader's hand-over: `count` models (kept by pointer) and the outer
// model (null: none). Clear with (null, 0, null).
void Stadium_SetCollisionModels(const StadiumCollisionModel *models, int32_t count,
                                const StadiumCollisionModel *outer);
int32_t Stadium_GetCollisionModelCount();
const StadiumCollisionModel *Stadium_GetCollisionModel(int32_t index);
const StadiumCollisionModel *Stadium_GetOuterModel();
