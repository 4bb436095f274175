// Meshes: indexed triangle strips in a vertex buffer and a 16-bit index
// buffer, divided into parts of one material each. Built from a model file's
// mesh record (checked against the record's bytes) or restored from a
// pre-processed blob. A mesh that needs more than 65535 indices, or a model's
// list of meshes, is a chain linked by `next`.
#pragma once
#include "Core/math/MathFunctions.h"
#include "platform/gpu/GpuDevice.h"
#include <cstdint>

struct MaterialRecord;
struct PreProcImage;
struct TextureRecord;
struct TSshape;

constexpr uint32_t TSSHAPE_NAME_LENGTH = 16;
constexpr uint32_t TSSHAPE_MAX_CONSTANTS = 8;
constexpr uint32_t TSSHAPE_SOURCE_VERTEX_SIZE = 36; // model-file vertex
constexpr uint32_t TSSHAPE_RECORD_HEADER = 48;

enum TSshapeFlags : uint32_t {
    TSSHAPE_DIRTY = 1,          // device buffers must be filled before the next draw
    TSSHAPE_KEEP_ARRAYS = 2,    // keep the CPU arrays after filling
    TSSHAPE_TANGENT_FRAME = 4,
    TSSHAPE_LIT = 8,
    TSSHAPE_BATCHED = 0x20,
    TSSHAPE_NO_SHARING = 0x40,
};

// Build flags of the model loaders.
enum TSshapeBuild : uint32_t {
    TSSHAPE_BUILD_LIT = 1,
    TSSHAPE_BUILD_KEEP_ARRAYS = 2,
    TSSHAPE_BUILD_TANGENT_FRAME = 4,
    TSSHAPE_BUILD_SHARE_MATERIALS = 0x20,
    TSSHAPE_BUILD_NO_SHARING = 0x40,
    TSSHAPE_BUILD_SKIP_FLAGGED = 0x100,
};

enum TSshapeResult {
    TSSHAPE_OK = 0,
    TSSHAPE_NOT_INITIALISED = 1,
    TSSHAPE_BAD_RECORD = 2,    // the record's counts, offsets or indices do not fit its bytes
    TSSHAPE_BAD_MATERIAL = 3,  // a material id or definition does not fit its chunk
    TSSHAPE_OUT_OF_MEMORY = 4, // pool, heap or a fixed table is used up
    TSSHAPE_NO_DEVICE = 5,
};

struct TSshapeParams {
    int32_t tag;
    int32_t meshCount;        // 1024
    int32_t materialSlots;    // 32
    int32_t textureNameSlots; // 64
    int32_t joinStrips;       // 1
    int32_t batchRecords;     // 2
};

constexpr uint32_t TSSHAPE_BATCH_MESHES = 1280;

// Shared holder of a device buffer or a CPU array.
struct TSshapeHolder {
    void *object;
    uint32_t references;
    uint32_t owned;
};

// A holder of `object` with one reference, owned; null for a null object.
TSshapeHolder *TSshape_NewHolder(void *object);
void TSshape_HolderAddRef(TSshapeHolder *holder);
// Drops one reference. At 0 it returns the object for the caller to release
// and frees the holder when it is owned; otherwise null.
void *TSshape_HolderRelease(TSshapeHolder *holder);

struct TSshapeSourceVertex {
    float x, y, z;
    float nx, ny, nz;
    uint32_t colour; // ARGB
    float u, v;
};

struct TSshapeStrip {
    uint32_t firstIndex;
    uint32_t indexCount;
    uint32_t minVertex;
    uint32_t maxVertex;
};

typedef void (*TSshapePartCallback)(TSshape *mesh, int part);

struct TSshapePart {
    MaterialRecord *material;
    uint32_t stripCount;
    TSshapeStrip *strips;
    TSshapePartCallback callback;
};

struct TSshape {
    TSshape *poolLink;
    TSshape *next;
    uint32_t partCount;
    TSshapePart *parts;
    TSshapeHolder *vertexBuffer; // GpuVertexBuffer
    TSshapeHolder *indexBuffer;  // GpuIndexBuffer
    float *binormals;
    float *tangents;
    float *frameNormals;
    TSshapeHolder *vertexData; // TSshapeSourceVertex array
    TSshapeHolder *indexData;  // uint16_t array
    uint32_t indexCount;
    uint32_t flags;
    uint32_t pixelConstantCount;
    Vector4 pixelConstants[TSSHAPE_MAX_CONSTANTS];
    uint32_t stripCount;
    uint32_t vertexCount;
    uint32_t baseVertex;
    uint32_t ownsMemory;
};

struct TSshapePoolStats {
    uint32_t capacity;
    uint32_t used;
    uint32_t highWater;
};

// Material builder: the material of strip `strip` of a mesh record (a new
// reference), or null for none. Sets *bad when the record's material data is
// inconsistent.
struct TSshapeMaterialSource {
    int32_t textureIndex; // the mesh record's texture, -1 for none
    const uint8_t *definitions; // chunk bytes or null
    uint32_t definitionsSize;
    const uint8_t *ids;         // the mesh's id record or null
    uint32_t idsSize;
};
typedef MaterialRecord *(*TSshapeMaterialBuilder)(const TSshapeMaterialSource *source, uint32_t strip, int *bad);

int32_t TSshape_GetDefaults(TSshapeParams *params);
// 0, or 1 when memory cannot be allocated.
int TSshape_Init(TSshapeParams *params);
void TSshape_DeInit();
int TSshape_IsInitialised();
const TSshapePoolStats *TSshape_GetPoolStats();

TSshape *TSshape_Alloc();
// Fills the texture table from a texture-name chunk: each name reduced to its
// base (after the last '\' or '/', before the first '.', at most 16
// characters) and looked up. TSSHAPE_OK or TSSHAPE_BAD_RECORD.
int TSshape_LoadTextureNames(const uint8_t *chunk, uint32_t size);
uint32_t TSshape_GetTextureNameCount();
const char *TSshape_GetTextureName(uint32_t index);
TextureRecord *TSshape_GetTableTexture(uint32_t index);
// Reduces a path to its base name (out holds 17 bytes).
void TSshape_BaseName(const char *path, char *out);
// The mesh record `index` of a mesh chunk: TSSHAPE_OK with its bytes, or
// TSSHAPE_BAD_RECORD when the chunk does not hold it whole.
int TSshape_FindMeshRecord(const uint8_t *chunk, uint32_t size, uint32_t index, const uint8_t **record,
                           uint32_t *recordSize);
// Fills `first` (chaining further meshes) from a mesh record. Material
// definitions and the mesh's id record are optional. On failure the chain
// is left empty and nothing stays allocated.
int TSshape_Build(TSshape *first, const uint8_t *record, uint32_t recordSize, const uint8_t *definitions,
                  uint32_t definitionsSize, const uint8_t *ids, uint32_t idsSize, const Matrix *matrix, Vector4 *min,
                  Vector4 *max, uint32_t buildFlags);
// A copy of a whole chain: CPU arrays shared (reference counted) or copied,
// left out when the source does not keep them; materials shared or
// duplicated. The copy has buffers of its own when the source keeps its
// arrays and they are not shared; otherwise it shares the source's. Null
// when the pool or the heap runs out (nothing stays allocated).
TSshape *TSshape_Copy(TSshape *source, int shareArrays, int shareMaterials);
void TSshape_Destroy(TSshape *mesh);
void TSshape_SetMaterialCallback(TSshapeMaterialBuilder fn);
void TSshape_SetLayerKindEnabled(int index, int on);
int TSshape_IsLayerKindEnabled(int index);

// Draws one mesh of a chain (callers walk the chain).
void TSshape_Draw(TSshape *mesh, int clipMode, int lighting);
void TSshape_Bind(TSshape *mesh);
void TSshape_SetOverrideMaterial(MaterialRecord *material);
void TSshape_SetPixelConstants(TSshape *chain, const Vector4 *vectors, uint32_t count);
const Vector4 *TSshape_GetPixelConstants(TSshape *mesh, uint32_t *count);

uint32_t TSshape_GetMaterialCount(TSshape *chain);
MaterialRecord *TSshape_GetMaterial(TSshape *chain, uint32_t index);
void TSshape_SetMaterial(TSshape *chain, uint32_t index, MaterialRecord *material);
// A layer's texture and name of material `index` of the chain (null past the end).
TextureRecord *TSshape_GetMaterialTexture(TSshape *chain, uint32_t index, int layer);
const char *TSshape_GetMaterialTextureName(TSshape *chain, uint32_t index, int layer);
void TSshape_SetMaterialTexture(TSshape *chain, uint32_t index, int layer, TextureRecord *texture);
TextureRecord *TSshape_GetPartExtraTexture(TSshape *mesh, uint32_t part, int slot);
// Setting one clears its stored name.
void TSshape_SetPartExtraTexture(TSshape *mesh, uint32_t part, int slot, TextureRecord *texture);
TSshapePartCallback TSshape_GetPartCallback(TSshape *mesh, uint32_t part);
void TSshape_SetPartCallback(TSshape *mesh, uint32_t part, TSshapePartCallback fn);
uint32_t TSshape_GetStripTotal(TSshape *chain);
uint32_t TSshape_GetVertexTotal(TSshape *chain);
uint32_t TSshape_GetTriangleTotal(TSshape *chain);
void TSshape_GetBounds(TSshape *chain, Vector4 *min, Vector4 *max, int wholeChain);

// Opens a mesh for reading: 0, or 1 for a null mesh.
int TSshape_Open(TSshape *mesh);
// Moves to the next mesh of the open chain: 1, or 0 at the end (or when
// nothing is open).
int TSshape_NextPart();
// The open mesh's vertex count; 0 when nothing is open.
uint32_t TSshape_GetVertexCount();
uint32_t TSshape_GetIndexCount();
// Index i of the open mesh's CPU copy (0 past the end or without one).
uint32_t TSshape_GetIndex(uint32_t i);
const TSshapeSourceVertex *TSshape_GetSourceVertex(uint32_t i);
const uint16_t *TSshape_GetIndexData();
const TSshapeSourceVertex *TSshape_GetVertexData();
// The part whose strips hold index position i of the open mesh; 0 when none.
uint32_t TSshape_FindPartOfIndex(uint32_t i);
void TSshape_MarkDirty();
void TSshape_Close();

// Vertex access through the device buffer, one mesh at a time: locks the
// mesh's vertices (from its base vertex in a batch's shared buffer) and
// opens the mesh; 0, or 1 for a null mesh, one without a vertex buffer, a
// failed lock or another mesh already locked.
int TSshape_LockVertices(TSshape *mesh);
// Vertex i of the locked mesh as a source vertex: position, colour, u, v;
// the normal of a lit vertex, of a tangent-frame vertex its frame normal,
// and 0 for a plain one. 0, or 1 past the end or with nothing locked.
int TSshape_GetVertex(TSshapeSourceVertex *out, uint32_t i);
// Writes position, colour, u, v (and the normal of a lit vertex); 0 or 1.
int TSshape_SetVertex(uint32_t i, const TSshapeSourceVertex *vertex);
void TSshape_UnlockVertices();

// Reads the blob mesh record at `offset` and the meshes chained to it by
// their next pointers (with their parts, strips, arrays and materials) into
// a native chain with device buffers; null when any count, offset or index
// does not fit the image, or the chain loops. The restore callback of blob
// objects of type 3.
void *TSshape_ReadBlobMesh(const PreProcImage *image, uint32_t offset);

// Blob support: a mesh record restored from a blob gets its device buffers;
// between batch begin and end the meshes restored (the listed ones and
// those chained to them, in order) share one vertex buffer, each from its
// base vertex. When no batch record is free they get buffers of their own.
void TSshape_Restore(TSshape *mesh);
void TSshape_BatchBegin(const PreProcImage *image, const uint32_t *meshOffsets, uint32_t meshCount);
void TSshape_BatchEnd();
// Batch records in use (each holds one shared vertex buffer).
uint32_t TSshape_GetBatchCount();
