// Materials: up to four texture layers (one per stage) with their coordinate
// source and transform, optional shaders with their constants, a texture
// factor colour and twelve extra effect textures. Reference counted and
// shared between mesh parts whose materials are equal.
#pragma once
#include "Core/math/MathFunctions.h"
#include <cstdint>

struct ShaderRecord;
struct TextureRecord;
struct VolumeTextureRecord;
struct CubeMapRecord;
struct PreProcImage;

constexpr int MATERIAL_MAX_LAYERS = 4;
constexpr int MATERIAL_MAX_CONSTANTS = 8;
constexpr int MATERIAL_EXTRA_TEXTURES = 12;

// Coordinate kinds of a layer.
enum MaterialCoords {
    MATERIAL_COORDS_OWN = 0,
    MATERIAL_COORDS_REFLECTION = 1,
    MATERIAL_COORDS_PROJECTED = 2,
    MATERIAL_COORDS_CUBE = 3,
    MATERIAL_COORDS_DEFAULT = 4,
};

struct MaterialParams {
    int32_t count; // materials in the pool (default 512)
    int32_t tag;
};

// Compared byte for byte by Material_Equal: keep it free of padding.
struct MaterialLayer {
    TextureRecord *texture;
    const char *textureName;
    VolumeTextureRecord *volume;
    uint32_t coordinates;
    float bumpEnv[4]; // 00, 01, 10, 11
    CubeMapRecord *cubeMap;
    uint32_t spare[3];
    Matrix transform;
};

struct MaterialRecord {
    MaterialRecord *poolLink;
    uint32_t references;
    uint32_t layerCount;
    ShaderRecord *vertexShader;
    ShaderRecord *pixelShader;
    uint32_t colour;
    uint32_t pixelConstantCount;
    Vector4 pixelConstants[MATERIAL_MAX_CONSTANTS];
    uint32_t vertexConstantCount;
    Vector4 vertexConstants[MATERIAL_MAX_CONSTANTS];
    MaterialLayer *layers[MATERIAL_MAX_LAYERS];
    TextureRecord *extraTextures[MATERIAL_EXTRA_TEXTURES];
    const char *extraTextureNames[MATERIAL_EXTRA_TEXTURES];
    uint32_t ownsMemory;
};

int32_t Material_GetDefaults(MaterialParams *params);
// 0, or 1 when the pool cannot be allocated.
int Material_Init(MaterialParams *params);
void Material_DeInit();
int Material_IsInitialised();
MaterialRecord *Material_GetDefault();

// A material of layerCount (0 to 4) default layers; null when the pool or
// the heap is used up or the count is out of range.
MaterialRecord *Material_Create(uint32_t layerCount);
MaterialRecord *Material_Copy(const MaterialRecord *material);
void Material_AddRef(MaterialRecord *material);
void Material_Release(MaterialRecord *material);
void Material_Destroy(MaterialRecord *material);
int Material_Equal(const MaterialRecord *a, const MaterialRecord *b);
// Another material in use equal to this one, or null.
MaterialRecord *Material_FindDuplicate(const MaterialRecord *material);
// Materials in use.
uint32_t Material_GetUsedCount();

MaterialLayer *Material_GetLayer(MaterialRecord *material, int index);
void Material_ResetLayer(MaterialLayer *layer);
void Material_SetVertexShader(MaterialRecord *material, ShaderRecord *shader);
ShaderRecord *Material_GetVertexShader(const MaterialRecord *material);
void Material_SetPixelShader(MaterialRecord *material, ShaderRecord *shader);
ShaderRecord *Material_GetPixelShader(const MaterialRecord *material);
void Material_SetColour(MaterialRecord *material, uint32_t colour);
uint32_t Material_GetColour(const MaterialRecord *material);
// New count; the count stays at 8 once full.
uint32_t Material_AddVertexConstant(MaterialRecord *material, const Vector4 *vector);
// Replaces vertex constant `index`; 0, or 1 when the material has no such constant.
int Material_SetVertexConstant(MaterialRecord *material, int index, const Vector4 *vector);
uint32_t Material_GetVertexConstantCount(const MaterialRecord *material);
const Vector4 *Material_GetVertexConstant(const MaterialRecord *material, int index);
uint32_t Material_AddPixelConstant(MaterialRecord *material, const Vector4 *vector);
uint32_t Material_GetPixelConstantCount(const MaterialRecord *material);
const Vector4 *Material_GetPixelConstant(const MaterialRecord *material, int index);
void Material_SetExtraTexture(MaterialRecord *material, int slot, TextureRecord *texture);
TextureRecord *Material_GetExtraTexture(const MaterialRecord *material, int slot);

// Applies a material (null = the default) after `previous` (stages the
// previous one used past this one's layers are unbound).
void Material_Apply(MaterialRecord *material, const MaterialRecord *previous);
void Material_End(const MaterialRecord *material);
void Material_Lock();
void Material_Unlock();
int Material_IsLocked();
MaterialRecord *Material_GetCurrent();
void Material_SetCurrent(MaterialRecord *material);

// Model-file helpers over the material chunks (bytes of the chunk, checked):
// the material-id record of a mesh and the definition record of an id, as a
// pointer into the chunk with the record's size in bytes; null when the chunk
// does not hold it whole.
const uint8_t *Material_FindIdRecord(const uint8_t *chunk, uint32_t chunkSize, uint32_t meshIndex, uint32_t *recordSize);
const uint8_t *Material_FindDefinition(const uint8_t *chunk, uint32_t chunkSize, uint32_t id, uint32_t *recordSize);

// Reads a blob material record (432 bytes, its layer records and texture
// names) into a new pool material; textures are found by name. Fixed-function
// shader records come back as the built-in shader of their vertex format (a
// pixel one as no pixel shader). Null when a count or offset does not fit
// the image, or for a bytecode shader record.
MaterialRecord *Material_ReadBlob(const PreProcImage *image, uint32_t offset);
