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

// The stadium module's set-up record (14 words): the board set 0..6 (-1 no
// boards) and ten board slots, then the conditions.
struct StadiumParams {
    int32_t word0;
    int32_t boardSet;
    int32_t slots[10];
    int32_t weather;
    int32_t timeOfDay;
};
static_assert(sizeof(StadiumParams) == 14 * 4, "the stadium's set-up record is 14 words");

// Entry 0 of the resident and of the set-up condition pack.
void Stadium_SetSources(const void *resident, uint32_t residentSize, const void *setup, uint32_t setupSize);
int Stadium_Reset(const StadiumParams *params);
int Stadium_Load(int stadium);
void Stadium_PrepareNodes();
void Stadium_AttachShadowTexture();
void Stadium_Update();
void Stadium_Cull(int fullStadium);
void Stadium_RenderGroup(int group);
void Stadium_RenderDepthMask();
void Stadium_RenderShadow();
void Stadium_RenderSpecialSurfaces();
void Stadium_Unload();
void Stadium_FreeViews();

// The light pick's source: the shadow node's box and the shadow texture.
struct StadiumShadowMap {
    Vector4 minimum, maximum;
    uint32_t width, height;
    const uint8_t *texels;   // width x height bytes, half that (rounded up) when fourBit
    const uint32_t *palette; // ARGB
    uint32_t paletteCount;
    int32_t fourBit;         // two texels a byte, low nibble first
};
// 1 with the map when the loaded stadium has a shadow node and texture.
int Stadium_GetShadow(StadiumShadowMap *out);
