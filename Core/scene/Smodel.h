// Skinned models: one skeleton and a list of skins under a world matrix,
// drawn as one character. Skins and skeletons are shared by reference count,
// so copies per player and swaps of kits, heads and hair cost little.
#pragma once
#include "Core/file/TagImporter.h"
#include "Core/math/MathFunctions.h"
#include <cstdint>

struct GpuCaps;
struct PreProcImage;
struct SkinRecord;
struct SkeletonRecord;
struct ShaderRecord;
struct ShaderSet;

struct SmodelParams {
    int32_t tag;
    int32_t models; // 64
};

struct SmodelRecord {
    SmodelRecord *poolLink;
    uint32_t skinCount;
    SkinRecord **skins; // entries may be null
    uint32_t skinsOwned;
    uint32_t clipMode;
    uint32_t lighting; // 255 lit, 0 unlit
    SkeletonRecord *skeleton;
    Matrix world;
    uint32_t scaled;
    uint32_t ownsRecord;
};

int32_t Smodel_GetDefaults(SmodelParams *params);
// Starts the skeleton and skin modules with their defaults when they are
// not running. 0, or 1 when memory cannot be allocated.
int Smodel_Init(SmodelParams *params);
void Smodel_DeInit();
int Smodel_IsInitialised();
uint32_t Smodel_GetUsedCount();

// Null when the pool is used up.
SmodelRecord *Smodel_Create();
// Null when a chunk is bad (nothing stays allocated).
SmodelRecord *Smodel_Build(const TagChunk *textureNames, const TagChunk *skeletonChunk, const TagChunk *skinsChunk,
                           uint32_t buildFlags);
SmodelRecord *Smodel_LoadFromChunks(uint8_t *image, uint32_t size, uint32_t buildFlags);
// A skinned model stored in a checked blob at `offset` whose typed objects
// were restored: skins the table restored are shared (one more reference),
// others and the skeleton are read. A new pool record; null when its bytes
// are inconsistent or memory runs out.
SmodelRecord *Smodel_ReadBlob(const PreProcImage *image, uint32_t offset);
// Relocates a whole blob of `size` bytes (the block the entry was read into),
// restores its skins and reads the model at its start. Null with *result a
// PreProcResult when refused; the block holds no live object afterwards.
SmodelRecord *Smodel_LoadFromBlob(uint8_t *blob, uint32_t size, int *result);
SmodelRecord *Smodel_Copy(SmodelRecord *model, int shareArrays);
void Smodel_Destroy(SmodelRecord *model);

uint32_t Smodel_GetSkinCount(const SmodelRecord *model);
SkinRecord *Smodel_GetSkin(const SmodelRecord *model, uint32_t index);
void Smodel_SetSkin(SmodelRecord *model, uint32_t index, SkinRecord *skin);
// 0, or 1 when the new array cannot be allocated (nothing changes then).
int Smodel_SetSkinCount(SmodelRecord *model, uint32_t count);
SkeletonRecord *Smodel_GetSkeleton(const SmodelRecord *model);
void Smodel_SetSkeleton(SmodelRecord *model, SkeletonRecord *skeleton);
void Smodel_SetMatrix(SmodelRecord *model, const Matrix *matrix);
Matrix *Smodel_GetMatrix(SmodelRecord *model);
void Smodel_SetClipMode(SmodelRecord *model, uint32_t mode);
uint32_t Smodel_GetClipMode(const SmodelRecord *model);
void Smodel_SetLighting(SmodelRecord *model, uint32_t value);
uint32_t Smodel_GetLighting(const SmodelRecord *model);
void Smodel_SetScaled(SmodelRecord *model, int scaled);
int Smodel_IsScaled(const SmodelRecord *model);

void Smodel_Draw(SmodelRecord *model, int updatePose);
void Smodel_DrawSkinSlot(SmodelRecord *model, uint32_t skinIndex, uint32_t slot, int updatePose);
void Smodel_DrawWithShaders(SmodelRecord *model, int updatePose, ShaderSet *shaderSet, ShaderRecord *pixelShader);
uint32_t Smodel_GetMaxTextureStages(const GpuCaps *caps);
