/*
 * Keeps skinned models in a fixed pool and builds, copies, edits and draws them. A model joins an
 * array of skin references, one skeleton reference, a world matrix and draw settings; it comes
 * from tagged chunks, from a relocated blob, from another model or empty. Drawing first sets up
 * lights, world matrix and pose, then hands each skin to the skin module along with the skeleton.
 * The pool and flags live in one static state, so Smodel_Init must succeed before a model can be
 * created. References taken by a model are given back in Smodel_Destroy.
 */
#include "Core/scene/Smodel.h"

#include "Core/graphics/Graphics.h"
#include "Core/graphics/RenderState.h"
#include "Core/math/MathFunctions.h"
#include "Core/scene/Camera.h"
#include "Core/scene/Light.h"
#include "Core/scene/PreProc.h"
#include "Core/scene/Skeleton.h"
#include "Core/scene/Skin.h"
#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/NodePool.h"
#include "Core/system/System.h"

#include <cstring>

namespace {

// All zero means not initialised. The pool's nodes lie inside `memory`, so that block must outlive
// every model.
struct SmodelState {
    SmodelParams params;
    NodePool pool;
    void *memory;
    int initialised;
};

SmodelState s;

// Hands out a zeroed record with an identity world, clip mode 1 and lighting 255. Null when the
// module is not initialised or the pool is used up. The array starts null with skinCount 0, so
// Smodel_Destroy can take the record at any later stage of building.
SmodelRecord *NewModel()
{
    if (!s.initialised) return nullptr;
    SmodelRecord *m = (SmodelRecord *)NodePool_Alloc(&s.pool, nullptr);
    if (!m) return nullptr;
    // The pool's link lives inside the record, so it is saved across the memset and put back.
    void *link = m->poolLink;
    memset(m, 0, sizeof *m);
    m->poolLink = (SmodelRecord *)link;
    m->clipMode = 1;
    m->lighting = 255;
    MathFunctions_MatrixIdentity(&m->world);
    m->ownsRecord = 1;
    return m;
}

// Lights, world matrix, pose and software processing common to every draw;
// returns whether software processing was switched on.
int Prepare(SmodelRecord *m, int updatePose, int resetTransforms)
{
    // 255 is the value that turns on scene lighting; with other values the light state is left as
    // it stands.
    if (m->lighting == 255) {
        Light_Apply(0);
        Light_SetObjectMatrix(&m->world, (int)m->scaled, 0);
    }
    Camera_SetWorldMatrix(&m->world, 0);
    if (updatePose && m->skeleton) Skeleton_UpdatePose(m->skeleton);
    const GpuCaps *caps = Graphics_GetCaps();
    // Goes on only for a device with hardware transform and lighting whose vertex shader major
    // version is 0. A version 1 device, or one without that capability, returns 0 and keeps its
    // processing mode.
    if (!caps || !(caps->devCaps & GPU_DEVCAPS_HWTRANSFORMANDLIGHT) || GpuCaps_ShaderMajor(caps->vertexShaderVersion) >= 1)
        return 0;
    // The caller must switch this back off after its draws when 1 is returned.
    RenderState_SetSoftwareVertexProcessing(1);
    if (resetTransforms) {
        // Stages are capped at 8: a device reporting 4 clears 0 to 3, one reporting 16 clears 0 to
        // 7.
        uint32_t stages = caps->maxSimultaneousTextures < 8 ? caps->maxSimultaneousTextures : 8;
        for (uint32_t st = 0; st < stages; ++st) RenderState_SetTextureTransformFlags((int)st, 0);
    }
    return 1;
}

} // namespace

int32_t Smodel_GetDefaults(SmodelParams *params)
{
    int32_t tag = System_GetModuleTag("Smodel.cpp");
    if (params) {
        params->tag = tag;
        params->models = 64;
    }
    return tag;
}

// Returns 0 on success and 1 on failure. A repeated call tears the module down first, destroying
// every model still in use. The skeleton and skin modules are started here when needed, because
// models are built from their objects.
int Smodel_Init(SmodelParams *params)
{
    if (s.initialised) Smodel_DeInit();
    if (!Skeleton_IsInitialised() && Skeleton_Init(nullptr) != 0) return 1;
    if (!Skin_IsInitialised() && Skin_Init(nullptr) != 0) return 1;
    memset(&s, 0, sizeof s);
    if (params) s.params = *params;
    else Smodel_GetDefaults(&s.params);
    // Zero or negative counts from the caller fall back to 64, which keeps the unsigned conversion
    // below in range.
    if (s.params.models <= 0) s.params.models = 64;
    const uint32_t count = (uint32_t)s.params.models;
    s.memory = Heap_AllocAligned(count * (uint32_t)sizeof(SmodelRecord), 16);
    if (!s.memory) return 1;
    memset(s.memory, 0, count * sizeof(SmodelRecord));
    NodePool_Init(&s.pool, count, sizeof(SmodelRecord), s.memory, 0);
    s.initialised = 1;
    Destruct_Push(Destruct_GetMainStack(), Smodel_DeInit);
    return 0;
}

void Smodel_DeInit()
{
    if (!s.initialised) return;
    while (SmodelRecord *m = (SmodelRecord *)NodePool_First(&s.pool)) {
        // Smodel_Destroy returns a record to the pool only when this is set; without it the same
        // first record would come back forever.
        m->ownsRecord = 1;
        Smodel_Destroy(m);
    }
    Heap_FreeIfNotNull(s.memory);
    memset(&s, 0, sizeof s);
}

int Smodel_IsInitialised() { return s.initialised; }
uint32_t Smodel_GetUsedCount() { return s.initialised ? NodePool_GetUsedCount(&s.pool) : 0; }

SmodelRecord *Smodel_Create() { return NewModel(); }

// Builds in dependency order: texture names, skeleton, skins, then the record. Null is returned
// when any step fails, with the skeleton and skins made so far released.
SmodelRecord *Smodel_Build(const TagChunk *textureNames, const TagChunk *skeletonChunk, const TagChunk *skinsChunk,
                           uint32_t buildFlags)
{
    if (!s.initialised || !textureNames || !skeletonChunk || !skinsChunk) return nullptr;
    // Must come before the skins are built, since their records refer to textures through this
    // table.
    if (Skin_LoadTextureNames(textureNames->data, textureNames->size) != SKIN_OK) return nullptr;
    SkeletonRecord *skeleton = Skeleton_CreateFromChunk(skeletonChunk->data, skeletonChunk->size);
    if (!skeleton) return nullptr;
    uint32_t count = 0;
    int result = 0;
    SkinRecord **skins = Skin_BuildFromChunk(skinsChunk->data, skinsChunk->size, buildFlags, &count, &result);
    SmodelRecord *m = skins ? NewModel() : nullptr;
    if (!m) {
        for (uint32_t i = 0; skins && i < count; ++i) Skin_Release(skins[i]);
        Heap_FreeIfNotNull(skins);
        Skeleton_Release(skeleton);
        return nullptr;
    }
    // The array and the single reference on each skin pass to the model, as does the new
    // skeleton's reference, so none is added here.
    m->skins = skins;
    m->skinCount = count;
    m->skinsOwned = 1;
    m->skeleton = skeleton;
    // Bit 0 of the build flags selects scene lighting, so flags 3 give 255 and flags 2 give 0.
    m->lighting = (buildFlags & 1) ? 255 : 0;
    return m;
}

// Needs all three chunks, ids 4, 10 and 12; if one is absent, nothing has been allocated yet and
// null is returned.
SmodelRecord *Smodel_LoadFromChunks(uint8_t *image, uint32_t size, uint32_t buildFlags)
{
    if (!image) return nullptr;
    TagImporter importer;
    TagImporter_Begin(&importer, image, size);
    if (!TagImporter_IsValid(&importer)) return nullptr;
    TagChunk names, skeleton, skins;
    if (!TagImporter_FindChunk(&importer, &names, 4) || !TagImporter_FindChunk(&importer, &skeleton, 10) ||
        !TagImporter_FindChunk(&importer, &skins, 12))
        return nullptr;
    return Smodel_Build(&names, &skeleton, &skins, buildFlags);
}

// Skins and skeleton are copied through their own modules, and `shareArrays` is passed on for the
// skins. A skin that Skin_Copy turns down leaves a null entry, which the draw functions skip, so
// the indices of the others stay the same.
SmodelRecord *Smodel_Copy(SmodelRecord *src, int shareArrays)
{
    if (!src) return nullptr;
    SmodelRecord *m = NewModel();
    if (!m) return nullptr;
    if (src->skinCount) {
        m->skins = (SkinRecord **)Heap_Alloc(src->skinCount * (uint32_t)sizeof(SkinRecord *));
        if (!m->skins) {
            Smodel_Destroy(m);
            return nullptr;
        }
        memset(m->skins, 0, src->skinCount * sizeof(SkinRecord *));
        m->skinsOwned = 1;
        m->skinCount = src->skinCount;
        for (uint32_t i = 0; i < src->skinCount; ++i)
            if (src->skins[i]) m->skins[i] = Skin_Copy(src->skins[i], shareArrays);
    }
    m->clipMode = src->clipMode;
    m->lighting = src->lighting;
    m->world = src->world;
    m->scaled = src->scaled;
    m->skeleton = src->skeleton ? Skeleton_Copy(src->skeleton) : nullptr;
    return m;
}

// Releases the skeleton and skins, frees the array when the model owns it, then returns a pool
// record to the pool. Pointers and count are cleared on the way, so a record that is not
// pool-owned is left empty.
void Smodel_Destroy(SmodelRecord *m)
{
    if (!m) return;
    if (m->skeleton) Skeleton_Release(m->skeleton);
    m->skeleton = nullptr;
    for (uint32_t i = 0; m->skins && i < m->skinCount; ++i)
        if (m->skins[i]) Skin_Release(m->skins[i]);
    if (m->ownsRecord || m->skinsOwned) Heap_FreeIfNotNull(m->skins);
    m->skins = nullptr;
    m->skinCount = 0;
    if (m->ownsRecord && s.initialised) {
        // Cleared before the record goes back, so the freed node no longer claims ownership.
        m->ownsRecord = 0;
        NodePool_Free(&s.pool, m);
    }
}

uint32_t Smodel_GetSkinCount(const SmodelRecord *m) { return m ? m->skinCount : 0; }
SkinRecord *Smodel_GetSkin(const SmodelRecord *m, uint32_t index) { return m && index < m->skinCount ? m->skins[index] : nullptr; }

// The model takes its own reference and the caller keeps theirs. Setting the skin already there
// returns early, which avoids releasing its last reference before adding a new one.
void Smodel_SetSkin(SmodelRecord *m, uint32_t index, SkinRecord *skin)
{
    if (!m || index >= m->skinCount || m->skins[index] == skin) return;
    if (m->skins[index]) Skin_Release(m->skins[index]);
    m->skins[index] = skin;
    if (skin) Skin_AddRef(skin);
}

// Returns 0, or 1 with the model unchanged when allocation fails, because the new array is made
// first. Going from 3 to 2 moves entries 0 and 1 with their references and releases entry 2;
// growing fills the new entries with null.
int Smodel_SetSkinCount(SmodelRecord *m, uint32_t count)
{
    if (!m) return 1;
    SkinRecord **skins = count ? (SkinRecord **)Heap_Alloc(count * (uint32_t)sizeof(SkinRecord *)) : nullptr;
    if (count && !skins) return 1;
    for (uint32_t i = 0; i < count; ++i) skins[i] = i < m->skinCount ? m->skins[i] : nullptr;
    for (uint32_t i = count; i < m->skinCount; ++i)
        if (m->skins[i]) Skin_Release(m->skins[i]);
    if (m->ownsRecord || m->skinsOwned) Heap_FreeIfNotNull(m->skins);
    m->skins = skins;
    m->skinCount = count;
    m->skinsOwned = 1;
    return 0;
}

SkeletonRecord *Smodel_GetSkeleton(const SmodelRecord *m) { return m ? m->skeleton : nullptr; }

// Same ownership rule as Smodel_SetSkin; null detaches the skeleton.
void Smodel_SetSkeleton(SmodelRecord *m, SkeletonRecord *skeleton)
{
    if (!m || m->skeleton == skeleton) return;
    if (m->skeleton) Skeleton_Release(m->skeleton);
    m->skeleton = skeleton;
    if (skeleton) Skeleton_AddRef(skeleton);
}

// These plain accessors dereference the model directly and need a non-null one.
void Smodel_SetMatrix(SmodelRecord *m, const Matrix *matrix) { m->world = *matrix; }
Matrix *Smodel_GetMatrix(SmodelRecord *m) { return &m->world; }
void Smodel_SetClipMode(SmodelRecord *m, uint32_t mode) { m->clipMode = mode; }
uint32_t Smodel_GetClipMode(const SmodelRecord *m) { return m->clipMode; }
void Smodel_SetLighting(SmodelRecord *m, uint32_t value) { m->lighting = value; }
uint32_t Smodel_GetLighting(const SmodelRecord *m) { return m->lighting; }
void Smodel_SetScaled(SmodelRecord *m, int scaled) { m->scaled = scaled ? 1 : 0; }
int Smodel_IsScaled(const SmodelRecord *m) { return (int)m->scaled; }

void Smodel_Draw(SmodelRecord *m, int updatePose)
{
    if (!m) return;
    // With the black line on, the model is drawn twice, the second time with the outline switch
    // set. Shadow passes stay at one.
    const int passes = Skin_GetBlackLine() && !Skin_IsShadowPass() ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        Skin_SetOutlinePass(pass == 1);
        // The pose is updated in the first pass at most; the second reuses it.
        const int software = Prepare(m, updatePose && pass == 0, 1);
        for (uint32_t i = 0; i < m->skinCount; ++i) {
            if (!m->skins[i]) continue;
            // The skin at index 2 is the hair. The switch is global, so it is set for every skin
            // and cleared after the loop.
            Skin_SetHairPass(i == 2);
            Skin_Draw(m->skins[i], (int)m->clipMode, (int)m->lighting, m->skeleton);
        }
        Skin_SetHairPass(0);
        if (software) RenderState_SetSoftwareVertexProcessing(0);
    }
    Skin_SetOutlinePass(0);
}

void Smodel_DrawSkinSlot(SmodelRecord *m, uint32_t skinIndex, uint32_t slot, int updatePose)
{
    // Also covers a null model and an index out of range, so `m` can be used freely below.
    SkinRecord *skin = Smodel_GetSkin(m, skinIndex);
    if (!skin || slot >= Skin_GetTextureCount(skin)) return;
    const int software = Prepare(m, updatePose, 0);
    Skin_DrawSlot(skin, (int)m->clipMode, (int)m->lighting, m->skeleton, slot);
    if (software) RenderState_SetSoftwareVertexProcessing(0);
}

void Smodel_DrawWithShaders(SmodelRecord *m, int updatePose, ShaderSet *shaderSet, ShaderRecord *pixelShader)
{
    if (!m) return;
    const int software = Prepare(m, updatePose, 0);
    for (uint32_t i = 0; i < m->skinCount; ++i)
        if (m->skins[i])
            Skin_DrawWithShaders(m->skins[i], (int)m->clipMode, (int)m->lighting, m->skeleton, shaderSet, pixelShader,
                                 nullptr);
    if (software) RenderState_SetSoftwareVertexProcessing(0);
}

uint32_t Smodel_GetMaxTextureStages(const GpuCaps *caps) { return caps ? caps->maxSimultaneousTextures : 0; }

SmodelRecord *Smodel_ReadBlob(const PreProcImage *image, uint32_t offset)
{
    constexpr uint32_t RECORD = 112;
    if (!s.initialised || !PreProc_InData(image, offset, RECORD) || offset % 4) return nullptr;
    // The record holds the skin count at +4, the skin array pointer at +8, clip mode at +16,
    // lighting at +20, the skeleton pointer at +24, sixteen floats from +32 to +95 and the scaled
    // word at +96.
    const uint32_t count = PreProc_ReadU32(image, offset + 4);
    uint32_t skinsAt = 0, skeletonAt = 0;
    if (!PreProc_ReadPointer(image, offset + 8, &skinsAt) || !PreProc_ReadPointer(image, offset + 24, &skeletonAt))
        return nullptr;
    // The 64-bit product guards the 32-bit one: a count of 0x40000000 would wrap to 0 bytes and
    // pass the range check.
    if (count && (!skinsAt || (uint64_t)count * 4 > 0xFFFFFFFFu || !PreProc_InData(image, skinsAt, count * 4)))
        return nullptr;
    SmodelRecord *m = NewModel();
    if (!m) return nullptr;
    int ok = Smodel_SetSkinCount(m, count) == 0;
    for (uint32_t i = 0; ok && i < count; ++i) {
        uint32_t at = 0;
        if (!PreProc_ReadPointer(image, skinsAt + 4 * i, &at)) {
            ok = 0;
            break;
        }
        if (!at) continue;
        // A skin the table restored already is shared, not read twice.
        SkinRecord *skin = (SkinRecord *)PreProc_FindObject(image, at, PREPROC_SKIN);
        if (skin) Skin_AddRef(skin);
        else skin = Skin_ReadBlob(image, at);
        // Stored before the check, so on failure Smodel_Destroy releases the skins read so far.
        m->skins[i] = skin;
        ok = skin != nullptr;
    }
    if (ok && skeletonAt) {
        m->skeleton = Skeleton_ReadBlob(image, skeletonAt);
        ok = m->skeleton != nullptr;
    }
    if (!ok) {
        Smodel_Destroy(m);
        return nullptr;
    }
    m->clipMode = PreProc_ReadU32(image, offset + 16);
    m->lighting = PreProc_ReadU32(image, offset + 20);
    for (int i = 0; i < 16; ++i) m->world.m[i] = PreProc_ReadF32(image, offset + 32 + 4 * i);
    m->scaled = PreProc_ReadU32(image, offset + 96) ? 1 : 0;
    return m;
}

// The model record sits at offset 0 of the blob. `result` may be null; it receives the status on
// every path.
SmodelRecord *Smodel_LoadFromBlob(uint8_t *blob, uint32_t size, int *result)
{
    int dummy = 0;
    int &r = result ? *result : dummy;
    r = PREPROC_BAD_IMAGE;
    if (!s.initialised || !blob) return nullptr;
    PreProcImage image;
    memset(&image, 0, sizeof image);
    r = PreProc_Relocate(blob, size, &image);
    if (r != PREPROC_OK) return nullptr;
    // A skinned model's blob holds skins and their slots only; anything else
    // would be restored with nobody to free it.
    for (uint32_t i = 0; i < image.objectCount; ++i) {
        // Table entries are 8 bytes with the type in the second word, so entry 3's type is at +28.
        const uint32_t type = PreProc_ReadU32(&image, image.objectTable + 8 * i + 4);
        if (type != PREPROC_SKIN && type != PREPROC_SKIN_TEXTURE) {
            PreProc_Release(&image);
            r = PREPROC_BAD_OBJECT;
            return nullptr;
        }
    }
    r = PreProc_CreateObjects(&image, 0);
    SmodelRecord *m = r == PREPROC_OK ? Smodel_ReadBlob(&image, 0) : nullptr;
    // A null model here also covers a full pool or failed allocation, reported with the same code.
    if (r == PREPROC_OK && !m) r = PREPROC_BAD_OBJECT;
    // The model holds its own references to the skins it took.
    for (uint32_t i = 0; image.objects && i < image.objectCount; ++i)
        if (image.types[i] == PREPROC_SKIN && image.objects[i]) Skin_Release((SkinRecord *)image.objects[i]);
    PreProc_Release(&image);
    return m;
}
