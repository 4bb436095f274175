/*
 * Blends weighted offset shapes onto a base shape and writes the result into a skin's vertices. A
 * caller fills a MorphRequest with Morph_Push, then Morph_Apply blends it into the one shared work
 * buffer and copies that to the mesh through the remap list. Morph_AllocWork must have succeeded
 * first, otherwise Morph_Apply does nothing.
 */
#include "game/characters/Morph.h"

#include "Core/math/MathFunctions.h"
#include "Core/scene/Skin.h"
#include "Core/scene/Smodel.h"
#include "Core/system/Heap.h"
#include "game/characters/Shape.h"

#include <cstring>

namespace {
void *s_work;
} // namespace

int Morph_AllocWork()
{
    // A repeated call keeps the existing buffer and still reports 0; 1 means the allocation
    // failed.
    if (!s_work) s_work = Heap_Alloc(SHAPE_HEADER + 8 * SHAPE_MAX_POINTS);
    return s_work ? 0 : 1;
}

void Morph_FreeWork()
{
    if (s_work) Heap_Free(s_work);
    s_work = nullptr;
}

int Morph_HasWork() { return s_work != nullptr; }
void *Morph_GetWork() { return s_work; }

void Morph_Clear(MorphRequest *request)
{
    // Only the count is reset; the base and remap stay set for the next round of pushes.
    if (request) request->count = 0;
}

int Morph_Push(MorphRequest *request, const void *target, float weight)
{
    if (!request || !target || request->count < 0 || request->count >= MORPH_MAX_PAIRS) return -1;
    request->pairs[request->count] = MorphPair{target, weight};
    // The returned index is the one Morph_SetWeight takes, and it stays valid until the request is
    // cleared.
    return request->count++;
}

void Morph_SetWeight(MorphRequest *request, int index, float weight)
{
    if (request && index >= 0 && index < request->count) request->pairs[index].weight = weight;
}

int Morph_Blend(void *work, const MorphRequest *request)
{
    if (!work || !request || !request->base) return 1;
    const uint32_t n = Shape_GetCount(request->base);
    // The work buffer holds SHAPE_MAX_POINTS points, so a larger base would write past its end.
    if (n > SHAPE_MAX_POINTS) return 1;
    memcpy(work, request->base, SHAPE_HEADER + 8 * (size_t)n);
    ShapePoint *points = (ShapePoint *)((uint8_t *)work + SHAPE_HEADER);
    for (int i = 0; i < request->count && i < MORPH_MAX_PAIRS; ++i) {
        const MorphPair &pair = request->pairs[i];
        if (!pair.target || pair.weight == 0.0f) continue;
        // Weights become 8-bit fractions: 0.5 gives 128, and an offset of -3 then adds -384 / 256
        // = -1, cut toward zero. Weights smaller than 1/256 add nothing.
        const int32_t a = (int32_t)(pair.weight * 256.0f);
        const uint32_t m = Shape_GetCount(pair.target);
        for (uint32_t r = 0; r < m; ++r) {
            ShapePoint d;
            Shape_GetPoint(pair.target, r, &d);
            // Indices are unsigned 16-bit on disk; one past the base names nothing.
            const uint32_t index = (uint16_t)d.index;
            if (index >= n) continue;
            ShapePoint &p = points[index];
            p.x = (int16_t)(p.x + (a * d.x) / 256);
            p.y = (int16_t)(p.y + (a * d.y) / 256);
            p.z = (int16_t)(p.z + (a * d.z) / 256);
        }
    }
    return 0;
}

void Morph_WriteMesh(SkinRecord *skin, const void *work, const int32_t *remap, int32_t remapCount)
{
    // The vertex calls below name no skin and act on the opened one, so every successful open must
    // reach Skin_Close.
    if (!skin || !work || !remap || Skin_Open(skin) != 0) return;
    const uint32_t n = Shape_GetCount(work);
    const ShapePoint *points = (const ShapePoint *)((const uint8_t *)work + SHAPE_HEADER);
    const uint32_t vertices = Skin_GetVertexCount();
    for (int32_t j = 0; j < remapCount && (uint32_t)j < vertices; ++j) {
        const int32_t index = remap[j];
        SkinVertex *v = Skin_GetVertex((uint32_t)j);
        // A remap entry of -1, or one past the shape's points, leaves that vertex as it was.
        if (index < 0 || (uint32_t)index >= n || !v) continue;
        v->x = (float)points[index].x / 16.0f;
        v->y = (float)points[index].y / 16.0f;
        v->z = (float)points[index].z / 16.0f;
    }
    Skin_MarkDirty();
    Skin_Close();
}

void Morph_Apply(SmodelRecord *model, const MorphRequest *request, int meshIndex)
{
    if (!model || !request || !request->base || !s_work || meshIndex < 0) return;
    SkinRecord *skin = Smodel_GetSkin(model, (uint32_t)meshIndex);
    // Each call overwrites the shared buffer, so the mesh is written at once, before another blend
    // can replace the result.
    if (!skin || Morph_Blend(s_work, request) != 0) return;
    Morph_WriteMesh(skin, s_work, request->remap, request->remapCount);
}

void Morph_ApplyFirstMesh(SmodelRecord *model, const MorphRequest *request) { Morph_Apply(model, request, 0); }

void Morph_GetBaseVertex(Vector4 *out, int index, const void *shape)
{
    ShapePoint p;
    if (!out || index < 0 || !Shape_GetPoint(shape, (uint32_t)index, &p)) return;
    *out = Vector4{(float)p.x / 16.0f, (float)p.y / 16.0f, (float)p.z / 16.0f, 1.0f};
}

void *Morph_CopyShape(const void *shape)
{
    if (!shape) return nullptr;
    const uint32_t n = Shape_GetCount(shape);
    if (n > SHAPE_MAX_POINTS) return nullptr;
    // Sixteen bytes more than the header and points need: 100 points take 832 bytes, of which 816
    // are copied and the rest stay zero from the memset.
    const uint32_t size = n * 8 + 32;
    void *copy = Heap_Alloc(size);
    if (!copy) return nullptr;
    memset(copy, 0, size);
    memcpy(copy, shape, SHAPE_HEADER + 8 * (size_t)n);
    return copy;
}

void Morph_ClearWeights(float *weights)
{
    // The caller's array must hold at least nine floats.
    if (weights) memset(weights, 0, 9 * sizeof(float));
}
