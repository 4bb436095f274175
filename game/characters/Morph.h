// Morph requests and their application, shared by bodies, heads and the
// non-player characters: a base shape (converted point shape) plus weighted
// morph targets (converted point shapes of offsets), blended in 16-bit
// fixed point into a work buffer and written into a skin's CPU vertices
// through a remap list (one shape point per vertex, ended by -1).
#pragma once
#include <cstdint>

struct SkinRecord;
struct SmodelRecord;
struct Vector4;

// Six face choices, thirty sliders and 35 animation weights fit at once.
constexpr int MORPH_MAX_PAIRS = 71;

struct MorphPair {
    const void *target;
    float weight;
};

struct MorphRequest {
    const int32_t *remap;
    int32_t remapCount; // entries before the -1
    const void *base;
    MorphPair pairs[MORPH_MAX_PAIRS];
    int32_t count;
};

// The work buffer (16 bytes + 10,000 points), taken at the Man module's
// start-up and given back at its shutdown.
int Morph_AllocWork();
void Morph_FreeWork();
int Morph_HasWork();
// The shared work buffer, or null before Morph_AllocWork.
void *Morph_GetWork();

void Morph_Clear(MorphRequest *request);
// Appends (target, weight); -1 for a null target or a full request.
int Morph_Push(MorphRequest *request, const void *target, float weight);
void Morph_SetWeight(MorphRequest *request, int index, float weight);

// The base shape's points into `work` (a shape-sized block of up to 10,000
// points), then each pair with a nonzero weight: a = trunc(weight x 256),
// point[index] += (a x d) / 256 truncated, for every record of the target.
// Records naming a point past the base are skipped. 0, or 1 when the base
// is missing or larger than the buffer.
int Morph_Blend(void *work, const MorphRequest *request);
// Vertex j of the skin's CPU copy takes the work point remap[j] / 16, for
// j below the remap count and the vertex count; marks the skin dirty.
void Morph_WriteMesh(SkinRecord *skin, const void *work, const int32_t *remap, int32_t remapCount);
// Blend into the shared work buffer and write skin `meshIndex` of the model.
// Nothing without a base shape or a work buffer.
void Morph_Apply(SmodelRecord *model, const MorphRequest *request, int meshIndex);
void Morph_ApplyFirstMesh(SmodelRecord *model, const MorphRequest *request);
// Point `index` of a shape as floats (w = 1); nothing when out of range.
void Morph_GetBaseVertex(Vector4 *out, int index, const void *shape);
// A heap copy of a converted shape (n x 8 + 32 bytes); null without memory.
void *Morph_CopyShape(const void *shape);
// Nine body weights to 0.
void Morph_ClearWeights(float *weights);
