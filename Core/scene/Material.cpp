/*
 * Keeps a pool of reference-counted surface materials and turns one into device state before
 * something is drawn. Each material holds layers of texture, coordinate source and transform, plus
 * shaders, constants and a colour; Material_Apply sends them stage by stage and Material_End puts
 * the stages back. All calls share one static state, which Material_Init must set up before any
 * material can be created. It holds the pool, a default material for null arguments, the current
 * material of a lock and a cache of sent stage matrices. Materials come from Material_Create,
 * Material_Copy or a checked blob record, and Material_FindDuplicate lets equal ones be shared.
 */
#include "Core/scene/Material.h"

#include "Core/graphics/CubeMap.h"
#include "Core/graphics/Graphics.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Shader.h"
#include "Core/graphics/Texture.h"
#include "Core/graphics/VolumeTexture.h"
#include "Core/math/MathFunctions.h"
#include "Core/scene/Camera.h"
#include "Core/scene/PreProc.h"
#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/NodePool.h"
#include "Core/system/System.h"
#include "platform/os/LittleEndian.h"

#include <cstring>
#include <strings.h>

static_assert(sizeof(MaterialLayer) % 16 == 0, "layers are compared whole");

namespace {

struct MaterialState {
    MaterialParams params;
    NodePool pool;
    void *memory;
    MaterialRecord *defaultMaterial;
    MaterialRecord *current;
    int locked;
    // The matrix last sent for each stage, which SendTransform compares against to skip repeated
    // sends.
    Matrix stageTransform[8];
    int initialised;
};

MaterialState s;

// A reset device has lost its matrices, so the cache must be forgotten too. A zeroed entry does
// not match an identity or rotation matrix, so the next SendTransform goes through.
void OnDeviceReset() { memset(s.stageTransform, 0, sizeof s.stageTransform); }

// The memset also clears padding and the texture pointers, which matters because Material_Equal
// compares layers byte by byte. Pointers held by the layer are dropped without being released.
void DefaultLayer(MaterialLayer *layer)
{
    memset(layer, 0, sizeof *layer);
    layer->coordinates = MATERIAL_COORDS_DEFAULT;
    MathFunctions_MatrixIdentity(&layer->transform);
}

// Layer memory is freed only when the material owns it, but the pointers are cleared either way,
// so a second call does nothing. It must run before the record goes back to the pool, since it
// reads the record.
void FreeLayers(MaterialRecord *m)
{
    for (int i = 0; i < MATERIAL_MAX_LAYERS; ++i) {
        if (m->layers[i] && m->ownsMemory) Heap_Free(m->layers[i]);
        m->layers[i] = nullptr;
    }
}

void SendTransform(int stage, const Matrix &transform, int vertexShader)
{
    // The cache has eight entries, so stage 7 and everything above it share the last one.
    int slot = stage < 8 ? stage : 7;
    if (memcmp(&s.stageTransform[slot], &transform, sizeof transform) == 0) return;
    s.stageTransform[slot] = transform;
    if (vertexShader) {
        // Each matrix fills four registers: stage 0 takes c35 to c38, stage 1 starts at c39, stage
        // 2 at c43, and stage 3 and up write from c47. That ends at c50, right below the
        // material's own vertex constants at c51.
        static const int kRegisters[4] = {35, 39, 43, 47};
        Matrix t;
        Camera_MatrixTranspose(&t, &transform);
        Shader_SetConstants(1, kRegisters[stage < 3 ? stage : 3], t.m, 4);
    } else if (GpuDevice *d = Graphics_GetDevice()) {
        d->SetTransform(GPU_TS_TEXTURE0 + (uint32_t)stage, transform.m);
    }
}

// The inverse of the view rotation: its transpose, translation dropped.
void ViewRotationInverse(Matrix *out)
{
    // Without a current camera there is no view to undo, so reflections stay in camera space.
    CameraRecord *c = Camera_GetCurrent();
    if (!c) {
        MathFunctions_MatrixIdentity(out);
        return;
    }
    Camera_MatrixTranspose(out, Camera_GetViewMatrix(c));
    // Transposing moves the view's translation from elements 12 to 14 into 3, 7 and 11, so those
    // are cleared along with the bottom row. The result is a true inverse only while the view's
    // 3x3 part is a pure rotation without scale.
    out->m[3] = out->m[7] = out->m[11] = 0.0f;
    out->m[12] = out->m[13] = out->m[14] = 0.0f;
    out->m[15] = 1.0f;
}

// Binds the layer's texture to stage i, then sets up its coordinates and bump matrix. The texture
// is chosen in order: a cube map if the coordinates ask for one and it exists, else a volume, else
// the plain texture. A cube layer without a cube map therefore falls through to the other two.
void ApplyLayer(MaterialRecord *m, int i)
{
    MaterialLayer *layer = m->layers[i];
    if (!layer) return;
    if (layer->coordinates == MATERIAL_COORDS_CUBE && layer->cubeMap) {
        CubeMapRecord *cube = layer->cubeMap;
        // The cube map is bound straight on the device, past Texture_Set, so the texture module
        // must first drop what it remembers about this stage. Otherwise a later Texture_Set could
        // take the old texture as still bound.
        Texture_InvalidateStage(i);
        if (GpuDevice *d = Graphics_GetDevice()) d->SetTexture(i, CubeMap_GetDeviceTexture(cube));
        uint32_t a1, a2, op, mag, min, mip, u, v;
        RenderState_SetMipMapLodBias(i, CubeMap_GetLodBias(cube));
        CubeMap_GetAlphaOp(cube, &a1, &a2, &op);
        RenderState_SetAlphaOp(i, op), RenderState_SetAlphaArg1(i, a1), RenderState_SetAlphaArg2(i, a2);
        CubeMap_GetColourOp(cube, &a1, &a2, &op);
        RenderState_SetColorOp(i, op), RenderState_SetColorArg1(i, a1), RenderState_SetColorArg2(i, a2);
        CubeMap_GetFilter(cube, &mag, &min, &mip);
        RenderState_SetMagFilter(i, mag), RenderState_SetMinFilter(i, min), RenderState_SetMipFilter(i, mip);
        CubeMap_GetAddressMode(cube, &u, &v);
        RenderState_SetAddressU(i, u), RenderState_SetAddressV(i, v);
        RenderState_SetBorderColor(i, CubeMap_GetBorderColour(cube));
    } else if (layer->volume) {
        VolumeTexture_Set(layer->volume, i);
    } else {
        Texture_Set(layer->texture, i);
    }
    if (m->vertexShader) {
        RenderState_SetTexCoordIndex(i, (uint32_t)i);
        // A cube layer's transform is rewritten from the current camera on every apply, so a
        // matrix the caller stored there does not survive. It turns camera-space reflection
        // vectors back to world space.
        if (layer->coordinates == MATERIAL_COORDS_CUBE) ViewRotationInverse(&layer->transform);
        SendTransform(i, layer->transform, 1);
    } else {
        // The fixed-function path. The flags say how many transformed coordinates the stage uses,
        // or disable the transform, and the index picks a vertex coordinate set or a generated
        // source. MATERIAL_COORDS_OWN keeps set i for stage i, while the default case makes the
        // stage read set 0.
        uint32_t index = (uint32_t)i, flags = GPU_TTFF_DISABLE;
        switch (layer->coordinates) {
        case MATERIAL_COORDS_OWN: break;
        case MATERIAL_COORDS_REFLECTION: index = GPU_TCI_CAMERASPACEREFLECTIONVECTOR, flags = 2; break;
        // Three coordinates are produced from the camera-space position, and the projected flag
        // divides the first two by the third.
        case MATERIAL_COORDS_PROJECTED: index = GPU_TCI_CAMERASPACEPOSITION, flags = 3 | GPU_TTFF_PROJECTED; break;
        case MATERIAL_COORDS_CUBE: index = GPU_TCI_CAMERASPACEREFLECTIONVECTOR, flags = 3; break;
        default: index = 0; break;
        }
        RenderState_SetTextureTransformFlags(i, flags);
        RenderState_SetTexCoordIndex(i, index);
        if (layer->coordinates == MATERIAL_COORDS_CUBE) ViewRotationInverse(&layer->transform);
        SendTransform(i, layer->transform, 0);
    }
    RenderState_SetBumpEnvMat00(i, layer->bumpEnv[0]);
    RenderState_SetBumpEnvMat01(i, layer->bumpEnv[1]);
    RenderState_SetBumpEnvMat10(i, layer->bumpEnv[2]);
    RenderState_SetBumpEnvMat11(i, layer->bumpEnv[3]);
}

// Materials and layers of a blob are read with the mesh that uses them; the
// table entries only have to be whole records.
void *CheckBlobMaterial(const PreProcImage *image, uint32_t offset)
{
    // 432 bytes is the stored size of a material: the extra texture names start at 368 and fill
    // the rest.
    return PreProc_InData(image, offset, 432) ? image->data + offset : nullptr;
}

void *CheckBlobLayer(const PreProcImage *image, uint32_t offset)
{
    return PreProc_InData(image, offset, 128) ? image->data + offset : nullptr;
}

// A blob's shader pointer names a 28-byte shader record {link, is-vertex,
// flags, handle, declaration, code, fixed-function}. Only fixed-function
// records can come back to life: a vertex one is the built-in shader of its
// vertex format, a pixel one means no pixel shader. Bytecode shaders are not
// stored with their size, so such a record is refused. 1 with *out, or 0.
int ReadBlobShader(const PreProcImage *image, uint32_t at, int isVertex, ShaderRecord **out)
{
    // The argument at is the offset of the pointer field, not of the shader record. A null pointer
    // is valid and succeeds with *out left null.
    uint32_t record = 0;
    *out = nullptr;
    if (!PreProc_ReadPointer(image, at, &record)) return 0;
    if (!record) return 1;
    if (!PreProc_InData(image, record, 28) || record % 4) return 0;
    if (PreProc_ReadU32(image, record + 4) != (uint32_t)isVertex || PreProc_ReadU32(image, record + 24) != 1) return 0;
    if (!isVertex) return 1;
    // For a fixed-function record the handle word holds a vertex format code, which picks one of
    // the three built-in shaders.
    switch (PreProc_ReadU32(image, record + 12)) {
    case GPU_FVF_XYZ | GPU_FVF_NORMAL | GPU_FVF_DIFFUSE | GPU_FVF_TEX1: *out = gShaderFvfMesh; break;
    case GPU_FVF_XYZ | GPU_FVF_DIFFUSE | GPU_FVF_TEX1: *out = gShaderFvfWorld; break;
    case GPU_FVF_XYZRHW | GPU_FVF_DIFFUSE | GPU_FVF_TEX1: *out = gShaderFvfScreen; break;
    default: return 0;
    }
    // The built-in shaders must already exist when a blob is read; if the global is still null,
    // the record is refused.
    return *out != nullptr;
}

} // namespace

int32_t Material_GetDefaults(MaterialParams *params)
{
    int32_t tag = System_GetModuleTag("Material.cpp");
    if (params) {
        params->count = 512;
        params->tag = tag;
    }
    return tag;
}

// Returns 0, or 1 when the pool or the default material cannot be made. A second call shuts the
// module down first, so materials from before it become invalid.
int Material_Init(MaterialParams *params)
{
    if (s.initialised) Material_DeInit();
    memset(&s, 0, sizeof s);
    if (params) s.params = *params;
    else Material_GetDefaults(&s.params);
    if (s.params.count <= 0) s.params.count = 512;
    // One extra record keeps the whole requested count for callers: 512 asked for gives 513
    // records.
    uint32_t count = (uint32_t)s.params.count + 1; // and the default material
    s.memory = Heap_AllocAligned(count * (uint32_t)sizeof(MaterialRecord), 16);
    if (!s.memory) return 1;
    memset(s.memory, 0, count * sizeof(MaterialRecord));
    NodePool_Init(&s.pool, count, sizeof(MaterialRecord), s.memory, 0);
    System_AddDeviceHooks(nullptr, OnDeviceReset);
    PreProc_SetRestoreCallback(PREPROC_MATERIAL, CheckBlobMaterial);
    PreProc_SetRestoreCallback(PREPROC_MATERIAL_TEXTURE, CheckBlobLayer);
    Destruct_Push(Destruct_GetMainStack(), Material_DeInit);
    // This must be set before the next line, because Material_Create refuses to work until the
    // module is initialised.
    s.initialised = 1;
    s.defaultMaterial = Material_Create(1);
    return s.defaultMaterial ? 0 : 1;
}

// Frees the layers of each material still in the pool, whatever its reference count, then the pool
// memory itself. The final memset clears the initialised flag, so a repeated call from the
// destruct stack returns at once.
void Material_DeInit()
{
    if (!s.initialised) return;
    for (void *n = NodePool_First(&s.pool); n; n = NodePool_Next(n)) FreeLayers((MaterialRecord *)n);
    System_RemoveDeviceHooks(nullptr, OnDeviceReset);
    Heap_Free(s.memory);
    memset(&s, 0, sizeof s);
}

int Material_IsInitialised() { return s.initialised; }
MaterialRecord *Material_GetDefault() { return s.defaultMaterial; }
// The default material is in the pool as well, so it is taken off the count.
uint32_t Material_GetUsedCount() { return s.initialised ? NodePool_GetUsedCount(&s.pool) - 1 : 0; }

// Returns a material with one reference and default layers, or null when the module is not
// initialised, the layer count is too high, or the pool or heap runs out. Zero layers are allowed.
MaterialRecord *Material_Create(uint32_t layerCount)
{
    if (!s.initialised || layerCount > MATERIAL_MAX_LAYERS) return nullptr;
    MaterialRecord *m = (MaterialRecord *)NodePool_Alloc(&s.pool, nullptr);
    if (!m) return nullptr;
    // The pool keeps its link inside the record, so it has to survive the memset or walking the
    // pool would break.
    MaterialRecord *link = m->poolLink;
    memset(m, 0, sizeof *m);
    m->poolLink = link;
    m->references = 1;
    m->layerCount = layerCount;
    m->colour = 0xFF000000u;
    // Set before the layers are allocated, because FreeLayers frees nothing for a material that
    // does not own its memory, and the failure path below relies on it.
    m->ownsMemory = 1;
    for (uint32_t i = 0; i < layerCount; ++i) {
        m->layers[i] = (MaterialLayer *)Heap_AllocAligned(sizeof(MaterialLayer), 16);
        if (!m->layers[i]) {
            FreeLayers(m);
            NodePool_Free(&s.pool, m);
            return nullptr;
        }
        DefaultLayer(m->layers[i]);
    }
    return m;
}

// Makes an independent material with its own layers and one reference. Shaders and textures are
// shared by pointer.
MaterialRecord *Material_Copy(const MaterialRecord *material)
{
    if (!material) return nullptr;
    MaterialRecord *m = Material_Create(material->layerCount);
    if (!m) return nullptr;
    // The whole-record assignment below overwrites the pool link and the layer pointers, so both
    // are saved first and put back after. Without that, the copy would share the source's layers
    // and both would free them.
    MaterialRecord *link = m->poolLink;
    MaterialLayer *layers[MATERIAL_MAX_LAYERS];
    memcpy(layers, m->layers, sizeof layers);
    *m = *material;
    m->poolLink = link;
    m->references = 1;
    // The source may not own its memory, but the copy's layers come from the heap and its record
    // from the pool, so it does.
    m->ownsMemory = 1;
    memcpy(m->layers, layers, sizeof layers);
    for (uint32_t i = 0; i < m->layerCount; ++i)
        if (material->layers[i]) *m->layers[i] = *material->layers[i];
    return m;
}

void Material_AddRef(MaterialRecord *material)
{
    if (material && s.initialised) ++material->references;
}

void Material_Release(MaterialRecord *material)
{
    // After the module's shutdown its records are gone: meshes shut down
    // later have nothing left to release.
    if (!material || !s.initialised || material->references == 0) return;
    // Only the last reference goes further: a count of 2 drops to 1 and returns here, while 1
    // drops to 0 and continues.
    if (--material->references) return;
    if (s.current == material) s.current = nullptr;
    if (material->ownsMemory) Material_Destroy(material);
}

// Destroys the material at once, whatever its reference count; Material_Release is the call for
// shared ones. The current pointer is cleared so that Material_Unlock does not use a freed record.
// A material that does not own its memory only has its layer pointers cleared.
void Material_Destroy(MaterialRecord *material)
{
    if (!material || !s.initialised) return;
    if (s.current == material) s.current = nullptr;
    FreeLayers(material);
    if (material->ownsMemory) NodePool_Free(&s.pool, material);
}

namespace {

// Two missing names are the same, one missing name is not, and case is ignored.
int SameName(const char *a, const char *b)
{
    if (!a || !b) return a == b;
    return strcasecmp(a, b) == 0;
}

} // namespace

// Compares what affects drawing, not reference counts or ownership. Shaders and textures are equal
// only as the same pointer, and floats are compared by their bits, so 0.0 and -0.0 differ.
int Material_Equal(const MaterialRecord *a, const MaterialRecord *b)
{
    if (a == b) return 1;
    if (!a || !b) return 0;
    if (a->layerCount != b->layerCount || a->vertexShader != b->vertexShader || a->pixelShader != b->pixelShader ||
        a->colour != b->colour || a->vertexConstantCount != b->vertexConstantCount ||
        a->pixelConstantCount != b->pixelConstantCount)
        return 0;
    for (uint32_t i = 0; i < a->layerCount; ++i) {
        const MaterialLayer *la = a->layers[i], *lb = b->layers[i];
        if (!la || !lb) {
            if (la != lb) return 0;
            continue;
        }
        // Names are not compared: the same texture may be named differently.
        // A layer whose texture is still to come (none yet, only a name) is
        // another matter: two such layers become one only when they wait
        // for the same name, or a texture set later on one model's layer
        // would show on every model that shares the material.
        if (!la->texture && !lb->texture && !SameName(la->textureName, lb->textureName)) return 0;
        // Local copies allow the name pointers to be blanked, so that memcmp can cover the rest of
        // the layer without changing either material.
        MaterialLayer ca = *la, cb = *lb;
        ca.textureName = cb.textureName = nullptr;
        if (memcmp(&ca, &cb, sizeof ca) != 0) return 0;
    }
    // The counts were found equal above, so a's count bounds both arrays. Entries beyond the count
    // are ignored.
    if (memcmp(a->vertexConstants, b->vertexConstants, a->vertexConstantCount * sizeof(Vector4)) != 0) return 0;
    if (memcmp(a->pixelConstants, b->pixelConstants, a->pixelConstantCount * sizeof(Vector4)) != 0) return 0;
    return memcmp(a->extraTextures, b->extraTextures, sizeof a->extraTextures) == 0;
}

// Looks through the pool for another material equal to this one, leaving out the default material.
// No reference is added for the caller, who must call Material_AddRef to keep the result.
MaterialRecord *Material_FindDuplicate(const MaterialRecord *material)
{
    if (!s.initialised || !material) return nullptr;
    for (void *n = NodePool_First(&s.pool); n; n = NodePool_Next(n)) {
        MaterialRecord *m = (MaterialRecord *)n;
        if (m != material && m != s.defaultMaterial && Material_Equal(m, material)) return m;
    }
    return nullptr;
}

MaterialLayer *Material_GetLayer(MaterialRecord *material, int index)
{
    if (!material || index < 0 || index >= (int)material->layerCount) return nullptr;
    return material->layers[index];
}

void Material_ResetLayer(MaterialLayer *layer)
{
    if (layer) DefaultLayer(layer);
}

// These accessors do not check for a null material, and the shader setters store the pointer
// without taking a reference.
void Material_SetVertexShader(MaterialRecord *material, ShaderRecord *shader) { material->vertexShader = shader; }
ShaderRecord *Material_GetVertexShader(const MaterialRecord *material) { return material->vertexShader; }
void Material_SetPixelShader(MaterialRecord *material, ShaderRecord *shader) { material->pixelShader = shader; }
ShaderRecord *Material_GetPixelShader(const MaterialRecord *material) { return material->pixelShader; }
void Material_SetColour(MaterialRecord *material, uint32_t colour) { material->colour = colour; }
uint32_t Material_GetColour(const MaterialRecord *material) { return material->colour; }

// Returns the count after the call, so the first vector gives 1 and sits at index 0. When the
// array is full the vector is dropped and the count comes back unchanged.
uint32_t Material_AddVertexConstant(MaterialRecord *material, const Vector4 *vector)
{
    if (material->vertexConstantCount < MATERIAL_MAX_CONSTANTS)
        material->vertexConstants[material->vertexConstantCount++] = *vector;
    return material->vertexConstantCount;
}

// Replaces a constant that was added before; it cannot extend the list. Returns 0, or 1 when
// refused.
int Material_SetVertexConstant(MaterialRecord *material, int index, const Vector4 *vector)
{
    if (!material || !vector || index < 0 || (uint32_t)index >= material->vertexConstantCount) return 1;
    material->vertexConstants[index] = *vector;
    return 0;
}

uint32_t Material_GetVertexConstantCount(const MaterialRecord *material) { return material->vertexConstantCount; }

const Vector4 *Material_GetVertexConstant(const MaterialRecord *material, int index)
{
    // The limit is the array's capacity, not the count, so an index that was never added gives a
    // pointer to an unused slot rather than null.
    return index >= 0 && index < MATERIAL_MAX_CONSTANTS ? &material->vertexConstants[index] : nullptr;
}

uint32_t Material_AddPixelConstant(MaterialRecord *material, const Vector4 *vector)
{
    if (material->pixelConstantCount < MATERIAL_MAX_CONSTANTS)
        material->pixelConstants[material->pixelConstantCount++] = *vector;
    return material->pixelConstantCount;
}

uint32_t Material_GetPixelConstantCount(const MaterialRecord *material) { return material->pixelConstantCount; }

const Vector4 *Material_GetPixelConstant(const MaterialRecord *material, int index)
{
    return index >= 0 && index < MATERIAL_MAX_CONSTANTS ? &material->pixelConstants[index] : nullptr;
}

// A slot out of range is ignored. Material_Apply does not bind these textures; it only goes
// through the layers.
void Material_SetExtraTexture(MaterialRecord *material, int slot, TextureRecord *texture)
{
    if (slot >= 0 && slot < MATERIAL_EXTRA_TEXTURES) material->extraTextures[slot] = texture;
}

TextureRecord *Material_GetExtraTexture(const MaterialRecord *material, int slot)
{
    return slot >= 0 && slot < MATERIAL_EXTRA_TEXTURES ? material->extraTextures[slot] : nullptr;
}

// Sends the colour, constants and layers, but does not select the shaders. The previous material
// is used only for its layer count: going from three layers to one unbinds stages 1 and 2, and
// with a null previous they stay as they were.
void Material_Apply(MaterialRecord *material, const MaterialRecord *previous)
{
    MaterialRecord *m = material ? material : s.defaultMaterial;
    if (!m) return;
    RenderState_SetTextureFactor(m->colour);
    // The material's vertex constants start at c51, after the stage matrices, and its pixel
    // constants at c0. They are sent only if the matching shader is set.
    if (m->vertexShader && m->vertexConstantCount)
        Shader_SetConstants(1, 51, &m->vertexConstants[0].x, (int)m->vertexConstantCount);
    if (m->pixelShader && m->pixelConstantCount)
        Shader_SetConstants(0, 0, &m->pixelConstants[0].x, (int)m->pixelConstantCount);
    for (uint32_t i = 0; i < m->layerCount; ++i) ApplyLayer(m, (int)i);
    if (previous)
        for (uint32_t i = m->layerCount; i < previous->layerCount; ++i) Texture_Set(nullptr, (int)i);
}

void Material_End(const MaterialRecord *material)
{
    const MaterialRecord *m = material ? material : s.defaultMaterial;
    if (!m) return;
    for (uint32_t i = 0; i < m->layerCount; ++i) {
        // Stage 0 keeps its texture; only the higher stages are unbound. For fixed-function
        // materials the coordinate index returns to the stage's own set, undoing a generated
        // source chosen by ApplyLayer.
        if (i > 0) Texture_Set(nullptr, (int)i);
        if (!m->vertexShader) RenderState_SetTexCoordIndex((int)i, i);
    }
}

// Starts a run of draws with no current material, so Material_Unlock ends only one that was set
// during the lock.
void Material_Lock()
{
    s.locked = 1;
    s.current = nullptr;
}

void Material_Unlock()
{
    // The current material is used here without a reference being held, which is why
    // Material_Release and Material_Destroy clear the pointer when it goes away.
    if (s.current) {
        Material_End(s.current);
        if (s.current->pixelShader) Shader_Select(gShaderNullPixel, 0);
    }
    s.locked = 0;
    s.current = nullptr;
}

int Material_IsLocked() { return s.locked; }
MaterialRecord *Material_GetCurrent() { return s.current; }
void Material_SetCurrent(MaterialRecord *material) { s.current = material; }

const uint8_t *Material_FindIdRecord(const uint8_t *chunk, uint32_t chunkSize, uint32_t meshIndex, uint32_t *recordSize)
{
    // A leading word, then one record per mesh, each starting with its size.
    if (!chunk || chunkSize < 4) return nullptr;
    uint32_t at = 4;
    for (uint32_t i = 0;; ++i) {
        if (chunkSize - at < 4) return nullptr;
        uint32_t size = LittleEndian_U32(chunk + at);
        // A size of at least 12 makes the walk advance, and one within the remaining bytes keeps
        // at from passing chunkSize, so the unsigned subtraction above cannot wrap. With records
        // of 12 and 16 bytes, mesh 1 is found at offset 16.
        if (size < 12 || size > chunkSize - at || size % 4) return nullptr;
        if (i == meshIndex) {
            if (recordSize) *recordSize = size;
            return chunk + at;
        }
        at += size;
    }
}

const uint8_t *Material_FindDefinition(const uint8_t *chunk, uint32_t chunkSize, uint32_t id, uint32_t *recordSize)
{
    // A leading word, then records {entry count, size, entries of 16 bytes}.
    if (!chunk || chunkSize < 4) return nullptr;
    uint32_t at = 4;
    for (uint32_t i = 0;; ++i) {
        if (chunkSize - at < 8) return nullptr;
        uint32_t count = LittleEndian_U32(chunk + at), size = LittleEndian_U32(chunk + at + 4);
        // The entry count is checked by division because count * 16 could overflow. A record of 40
        // bytes has room for (40 - 8) / 16 = 2 entries. The id is the record's position in the
        // chunk, not a stored value.
        if (size < 8 || size > chunkSize - at || size % 4 || count > (size - 8) / 16) return nullptr;
        if (i == id) {
            if (recordSize) *recordSize = size;
            return chunk + at;
        }
        at += size;
    }
}

// Builds a live material from a blob record, or returns null if any part of it is invalid. The
// caller receives one reference.
MaterialRecord *Material_ReadBlob(const PreProcImage *image, uint32_t offset)
{
    if (!PreProc_InData(image, offset, 432)) return nullptr;
    uint32_t layers = PreProc_ReadU32(image, offset + 8);
    uint32_t pixelCount = PreProc_ReadU32(image, offset + 24), vertexCount = PreProc_ReadU32(image, offset + 160);
    // The limits also have to fit the stored layout. Pixel constants run from 32 to the vertex
    // count at 160, room for 8 vectors; vertex constants run from 176 to 304, again 8; layer
    // pointers run from 304 to 368, room for 16.
    if (layers > MATERIAL_MAX_LAYERS || pixelCount > MATERIAL_MAX_CONSTANTS || vertexCount > MATERIAL_MAX_CONSTANTS)
        return nullptr;
    ShaderRecord *vertexShader = nullptr, *pixelShader = nullptr;
    if (!ReadBlobShader(image, offset + 12, 1, &vertexShader) || !ReadBlobShader(image, offset + 16, 0, &pixelShader))
        return nullptr;
    // All layer offsets are checked before the material is created, so these early returns have
    // nothing to free. Each accepted offset is non-zero, which the reading loop below depends on.
    uint32_t layerAt[MATERIAL_MAX_LAYERS] = {};
    for (uint32_t i = 0; i < layers; ++i)
        if (!PreProc_ReadPointer(image, offset + 304 + 4 * i, &layerAt[i]) || !layerAt[i] ||
            !PreProc_InData(image, layerAt[i], 128))
            return nullptr;
    MaterialRecord *m = Material_Create(layers);
    if (!m) return nullptr;
    m->vertexShader = vertexShader;
    m->pixelShader = pixelShader;
    m->colour = PreProc_ReadU32(image, offset + 20);
    m->pixelConstantCount = pixelCount;
    m->vertexConstantCount = vertexCount;
    // Both arrays are filled as flat runs of floats, four to a vector, so i = 5 is the y of the
    // second vector. Unused entries are read as well.
    for (uint32_t i = 0; i < 4 * MATERIAL_MAX_CONSTANTS; ++i) {
        (&m->pixelConstants[0].x)[i] = PreProc_ReadF32(image, offset + 32 + 4 * i);
        (&m->vertexConstants[0].x)[i] = PreProc_ReadF32(image, offset + 176 + 4 * i);
    }
    for (uint32_t i = 0; i < layers; ++i) {
        MaterialLayer *layer = m->layers[i];
        uint32_t at = layerAt[i], name = 0;
        if (!PreProc_ReadPointer(image, at + 4, &name)) break;
        layer->textureName = name ? PreProc_ReadString(image, name) : nullptr;
        if (name && !layer->textureName) break;
        // If the texture is not found, the layer keeps only its name, the waiting state that
        // Material_Equal treats specially.
        if (layer->textureName) layer->texture = Texture_Find(layer->textureName);
        layer->coordinates = PreProc_ReadU32(image, at + 12);
        for (int k = 0; k < 4; ++k) layer->bumpEnv[k] = PreProc_ReadF32(image, at + 16 + 4 * k);
        for (int k = 0; k < 16; ++k) layer->transform.m[k] = PreProc_ReadF32(image, at + 48 + 4 * k);
        // Zero marks a layer as completely read. A break above leaves this entry and the later
        // ones non-zero, so if layer 1 of 3 fails, entries 1 and 2 remain and the next loop
        // rejects the material.
        layerAt[i] = 0;
    }
    for (uint32_t i = 0; i < layers; ++i)
        if (layerAt[i]) {
            // The new material has a single reference, so this release destroys it together with
            // its layers.
            Material_Release(m);
            return nullptr;
        }
    for (int slot = 0; slot < MATERIAL_EXTRA_TEXTURES; ++slot) {
        uint32_t name = 0;
        if (!PreProc_ReadPointer(image, offset + 368 + 4 * slot, &name)) {
            Material_Release(m);
            return nullptr;
        }
        // A null name pointer means an empty slot, whereas a pointer or string that cannot be read
        // rejects the whole material.
        if (!name) continue;
        m->extraTextureNames[slot] = PreProc_ReadString(image, name);
        if (!m->extraTextureNames[slot]) {
            Material_Release(m);
            return nullptr;
        }
        m->extraTextures[slot] = Texture_Find(m->extraTextureNames[slot]);
    }
    return m;
}
