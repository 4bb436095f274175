// Flat models: a chain of single-mesh models whose vertices were put into
// model space when they were built, drawn with the identity world matrix.
#pragma once
#include "Core/file/TagImporter.h"
#include "Core/math/MathFunctions.h"
#include <cstdint>

struct TSshape;

struct FModelParams {
    int32_t tag;
    int32_t models;      // 512
    int32_t meshRecords; // per file, 512
};

struct PreProcImage;

struct FModelRecord {
    FModelRecord *poolLink;
    uint32_t clipMode;
    uint32_t lighting; // 255 lit, 0 unlit
    FModelRecord *next;
    Vector4 boxMin;
    Vector4 boxMax;
    TSshape *mesh;
    uint32_t id;         // the node entry's id word
    uint32_t entryFlags; // bit 31 back-face culling
    uint32_t index;      // entry index in the file
    uint32_t ownsRecord;
};

int32_t FModel_GetDefaults(FModelParams *params);
// 0, or 1 when memory cannot be allocated.
int FModel_Init(FModelParams *params);
void FModel_DeInit();
int FModel_IsInitialised();

FModelRecord *FModel_Create();
// The last model built (its next field leads to the earlier ones); null on
// bad data or a full pool (nothing stays allocated then).
FModelRecord *FModel_LoadFromChunks(uint8_t *image, uint32_t size, uint32_t buildFlags);
FModelRecord *FModel_Build(const TagChunk *textureNames, const TagChunk *meshes, const TagChunk *nodes,
                           const TagChunk *materials, const TagChunk *materialIds, uint32_t buildFlags);
// One model (its next field is 0).
// The chain of flat models stored in a checked blob at `offset`, as new
// pool records; meshes the table restored are taken over (the table no
// longer holds them), others are read. Null when a record is inconsistent
// (no mesh, a loop, out of the data) or memory runs out.
FModelRecord *FModel_ReadBlob(PreProcImage *image, uint32_t offset);
FModelRecord *FModel_Copy(FModelRecord *model, int shareArrays, int shareMaterials);
// Returns the next model.
FModelRecord *FModel_Destroy(FModelRecord *model);
FModelRecord *FModel_GetNext(FModelRecord *model);
void FModel_SetNext(FModelRecord *model, FModelRecord *next, FModelRecord **old);
uint32_t FModel_GetCount(FModelRecord *chain);
FModelRecord *FModel_GetNth(FModelRecord *chain, uint32_t n); // null when the chain is shorter
TSshape *FModel_GetShape(FModelRecord *model);
void FModel_GetBounds(const FModelRecord *model, Vector4 *min, Vector4 *max);
void FModel_GetCentre(const FModelRecord *model, Vector4 *out);
uint32_t FModel_GetFlags(const FModelRecord *model);
uint32_t FModel_GetRenderFlags(const FModelRecord *model);
uint32_t FModel_GetIndex(const FModelRecord *model);
void FModel_SetClipMode(FModelRecord *model, uint32_t mode);
uint32_t FModel_GetClipMode(const FModelRecord *model);
void FModel_SetLighting(FModelRecord *model, uint32_t value);
uint32_t FModel_GetLighting(const FModelRecord *model);
void FModel_ScaleTexCoords(FModelRecord *model, float uDefault, float vDefault, float uScale, float vScale);
void FModel_Draw(FModelRecord *model);
void FModel_DrawList(FModelRecord **models, uint32_t count);
