// Skins: matrix-palette skinned meshes drawn by the toon shaders. A skin is
// split into texture slots; each slot's triangles are grouped into batches
// that reference at most 16 bones, whose palette matrices are uploaded to
// registers c32..c95 before the batch's joined strip is drawn. Each vertex
// carries up to three bone influences. The toon look comes from a ramp
// texture on stage 1, looked up by the lighting term: "ToonWhite", or
// "ToonHair" when one slot is drawn alone.
#pragma once
#include "Core/scene/TSshape.h"
#include <cstdint>

struct PreProcImage;
struct SkeletonRecord;
struct ShaderRecord;
struct ShaderSet;
struct TextureRecord;

constexpr uint32_t SKIN_MAX_PALETTE = 16;
constexpr uint32_t SKIN_NAME_FIELD = 20;
constexpr uint32_t SKIN_PALETTE_REGISTER = 32;

struct SkinParams {
    int32_t tag;
    int32_t skins;        // 128
    int32_t buildStrips;  // 16384: strips one skin record may hold
    int32_t textureNames; // 64
};

enum SkinFlags : uint32_t {
    SKIN_DIRTY = 1,       // device buffers must be filled
    SKIN_KEEP_ARRAYS = 2, // keep the CPU arrays after filling
    SKIN_NORMALS = 8,     // vertices carry normals (48-byte layout)
};

// The CPU copy of a vertex.
struct SkinVertex {
    float x, y, z;
    float nx, ny, nz;
    float weight[3];
    int32_t slot[3]; // palette slot in the batch, -1 when unused
    uint32_t colour; // ARGB
    float u, v;
};

struct SkinStrip {
    uint32_t minVertex;
    uint32_t maxVertex;
    uint32_t firstIndex;
    uint32_t indexCount;
};

struct SkinBatch {
    uint32_t stripCount;
    uint32_t stripsFilled;
    SkinStrip *strips;
    uint32_t paletteSize;
    uint32_t palette[SKIN_MAX_PALETTE]; // bone indices of the skeleton
    uint32_t owned;
    // The batch's strips joined by degenerate triangles into one strip that
    // the index buffer holds after the skin's own indices, so a batch is one
    // draw; count 0 when the batch draws its strips one by one.
    SkinStrip joined;
};

struct SkinSlot {
    TextureRecord *texture;
    char name[SKIN_NAME_FIELD];
    uint32_t batchCount;
    TSshapeHolder *batches; // SkinBatch array, shared by copies
};

struct SkinRecord {
    SkinRecord *poolLink;
    uint32_t slotCount;
    SkinSlot *slots;
    uint32_t vertexCount;
    TSshapeHolder *vertexBuffer; // GpuVertexBuffer
    TSshapeHolder *indexBuffer;  // GpuIndexBuffer
    TSshapeHolder *vertexData;   // SkinVertex array
    TSshapeHolder *indexData;    // uint16_t array
    SkinVertex *vertices;
    uint16_t *indices;
    uint32_t indexCount;
    uint32_t flags;
    uint32_t references;
    uint32_t ownsMemory;
};

enum SkinResult {
    SKIN_OK = 0,
    SKIN_NOT_INITIALISED = 1,
    SKIN_BAD_RECORD = 2,
    SKIN_OUT_OF_MEMORY = 3,
};

int32_t Skin_GetDefaults(SkinParams *params);
// 0, or 1 when memory cannot be allocated. Loads the toon resources when it can.
int Skin_Init(SkinParams *params);
void Skin_DeInit();
int Skin_IsInitialised();
uint32_t Skin_GetUsedCount();

SkinRecord *Skin_Alloc();
// SKIN_OK or SKIN_BAD_RECORD.
int Skin_LoadTextureNames(const uint8_t *chunk, uint32_t size);
// The skins of a skins chunk as a new array of *count pointers (free the
// array with Heap_Free; each skin holds one reference). Null with *result
// set when a record does not fit its bytes, names a texture past the table,
// or the pool, heap or build table runs out (nothing stays allocated).
SkinRecord **Skin_BuildFromChunk(const uint8_t *chunk, uint32_t size, uint32_t buildFlags, uint32_t *count,
                                 int *result);
// A skin stored in a checked blob at `offset`, as a new skin with one
// reference and device buffers of its own (slot textures found by their
// stored names); null when its bytes are inconsistent or memory runs out.
SkinRecord *Skin_ReadBlob(const PreProcImage *image, uint32_t offset);
// While set, skins read from blobs take their vertex and index arrays from
// this separate vertex part: the skin record's two array words are plain
// offsets into it (not fixups), checked against `size`. Null clears it.
void Skin_SetVertexPart(const uint8_t *data, uint32_t size);
// Only for skins that keep their arrays; null otherwise.
SkinRecord *Skin_Copy(SkinRecord *skin, int shareArrays);
void Skin_AddRef(SkinRecord *skin);
// Remaining references; destroys the skin at 0.
uint32_t Skin_Release(SkinRecord *skin);

uint32_t Skin_GetTextureCount(const SkinRecord *skin);
TextureRecord *Skin_GetTexture(const SkinRecord *skin, uint32_t slot);
void Skin_SetTexture(SkinRecord *skin, uint32_t slot, TextureRecord *texture);
const char *Skin_GetTextureName(const SkinRecord *skin, uint32_t slot);
void Skin_SetTextureName(SkinRecord *skin, uint32_t slot, const char *text);

// The skinned model has set the world matrix, lights and palette already.
void Skin_Draw(SkinRecord *skin, int clipMode, int lighting, SkeletonRecord *skeleton);
void Skin_DrawSlot(SkinRecord *skin, int clipMode, int lighting, SkeletonRecord *skeleton, uint32_t slot);
void Skin_DrawWithShaders(SkinRecord *skin, int clipMode, int lighting, SkeletonRecord *skeleton, ShaderSet *shaderSet,
                          ShaderRecord *pixelShader, TextureRecord *stage1Texture);
void Skin_Bind(SkinRecord *skin);

// Open and edit one skin's CPU copy.
int Skin_Open(SkinRecord *skin);
void Skin_Close();
uint32_t Skin_GetVertexCount();
SkinVertex *Skin_GetVertex(uint32_t i);
uint32_t Skin_GetIndexCount();
uint32_t Skin_GetIndex(uint32_t i);
uint32_t Skin_FindSlotOfIndex(uint32_t position);
void Skin_MarkDirty();

void Skin_SetDrawParams(uint32_t a, uint32_t b);
void Skin_ClearDrawParams();
void Skin_GetDrawParams(uint32_t *a, uint32_t *b);

// Pass switches set by the character drawing code.
void Skin_SetShadowPass(int on);
int Skin_IsShadowPass();
void Skin_SetOutlinePass(int on);
int Skin_IsOutlinePass();
// The skin of a skinned model's third entry is hair: its slots without a
// texture are not drawn.
void Skin_SetHairPass(int on);
// The developer black-line switch and the scene's light limit for skins
// (the game's tweak values).
void Skin_SetBlackLine(int on);
int Skin_GetBlackLine();
void Skin_SetSceneLightCount(int count); // 3
int Skin_GetSceneLightCount();
// 1 once the shaders and ramps are loaded; loads them when not yet.
int Skin_LoadToonResources();
TextureRecord *Skin_GetToonTexture(int hair);
// Destroys the two ramps and clears the loaded flag, so the next draw (or
// Skin_LoadToonResources) reads "toon\toon.big" again; the shaders stay.
void Skin_UnloadToonResources();

TSshapeHolder *Skin_NewHolder(void *object);
void Skin_HolderAddRef(TSshapeHolder *holder);
void *Skin_HolderRelease(TSshapeHolder *holder);
// The n-th vertex after `vertex` in a skin record's vertex list (which
// ends at `end`); null when it would run past it.
const uint8_t *Skin_SkipVertices(const uint8_t *vertex, uint32_t n, const uint8_t *end);
int Skin_FindPaletteSlot(const SkinBatch *batch, uint32_t bone);
// Sum over the record's strips of min(3, influences) of their vertices; 0
// for a record that does not fit.
uint32_t Skin_CountStripBoneEntries(const uint8_t *record, uint32_t size);
