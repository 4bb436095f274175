/*
 * Draws a textured dome around the camera. Sky_Init takes the dome model and one image from the
 * archive, puts the image on every material and marks the sky loaded only when both are there;
 * otherwise it frees what it took and reports. Sky_Render moves the dome to the eye each frame and
 * puts back the camera and depth settings it changes. Calling Sky_Init again frees the earlier sky
 * first, and Sky_DeInit frees it and compares the memory sections of both calls.
 */
#include "game/world/environment/Sky.h"

#include "game/common/DataReport.h"
#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Texture.h"
#include "Core/scene/Camera.h"
#include "Core/scene/Material.h"
#include "Core/scene/ModelBlob.h"
#include "Core/scene/NodeModel.h"
#include "Core/scene/TSshape.h"
#include "Core/system/FileLog.h"
#include "Core/system/Heap.h"
#include "game/common/BigFileWrapper.h"
#include "game/common/FileWrapper.h"
#include "game/common/MemCheck.h"

namespace {

constexpr const char *ARCHIVE = "environ\\skies.big";
constexpr const char *TEXTURE_NAME = "SKYTEX";

struct SkyState {
    SkyParams params = SKY_DEFAULT_PARAMS;
    ModelBlob model;
    TextureRecord *texture;
    int loaded;
};
SkyState s;
MemCheckSection s_initSection, s_deinitSection;

void Report(const char *text)
{
    if (FileLog_IsInitialised()) FileLog_Write(text);
}

// Copes with a half-built sky, so Sky_Init also uses it to clean up after a failure.
void Free()
{
    ModelBlob_Free(&s.model);
    if (s.texture) Texture_Destroy(s.texture);
    s.texture = nullptr;
    s.loaded = 0;
}

} // namespace

// Entry 0 is the model, so images start at 1: weather 2 at time 1 gives 2 + 3 + 1 = 6. Null
// parameters mean the defaults, and nothing is range-checked here; Sky_Init does that.
int Sky_GetImageEntry(const SkyParams *p)
{
    const SkyParams q = p ? *p : SKY_DEFAULT_PARAMS;
    if (q.stadium == SKY_OWN_SKY_STADIUM) return SKY_STADIUM_TEN_ENTRY;
    return q.weather + 3 * q.timeOfDay + 1;
}

int Sky_Init(const SkyParams *params)
{
    MemCheck_BeginSection(&s_initSection, "Sky_Init");
    if (s.loaded) Free();
    s.params = params ? *params : SKY_DEFAULT_PARAMS;
    uint32_t size = 0;
    void *image = File_Exists(ARCHIVE) ? FileWrapper_LoadFile(ARCHIVE, &size, 1) : nullptr;
    const int entry = Sky_GetImageEntry(&s.params);
    const uint32_t count = image ? BigFile_MemGetCount(image, size) : 0;
    // Conditions outside the archive's range find no image.
    if (entry >= 1 && (uint32_t)entry < count) {
        const void *data = BigFile_MemGetData(image, size, entry);
        // If the name is already taken no texture is made, and the load then ends as not loaded.
        // That way Free destroys only a texture created here.
        if (data && !Texture_Find(TEXTURE_NAME))
            s.texture = BigFileWrapper_CreateTexture(data, BigFile_MemGetSize(image, size, entry), 0, TEXTURE_NAME,
                                                     TEXTURE_NAME, -1, 0);
        const void *blob = BigFile_MemGetData(image, size, SKY_MODEL_ENTRY);
        if (s.texture && blob &&
            ModelBlob_LoadNodeModel(blob, BigFile_MemGetSize(image, size, SKY_MODEL_ENTRY), &s.model) == 0 &&
            s.model.nodeModel) {
            for (ModelNode *n = NodeModel_GetRootNode(s.model.nodeModel); n; n = NodeModel_GetNextNode(n))
                for (MeshInstance *m = NodeModel_GetNodeMesh(n); m; m = NodeModel_GetNextMesh(m)) {
                    TSshape *shape = NodeModel_GetMeshShape(m);
                    const uint32_t materials = shape ? TSshape_GetMaterialCount(shape) : 0;
                    for (uint32_t i = 0; i < materials; ++i) TSshape_SetMaterialTexture(shape, i, 0, s.texture);
                    NodeModel_SetMeshClipMode(m, 1);
                    NodeModel_SetMeshLighting(m, 0);
                }
            s.loaded = 1;
        }
    }
    if (image) Heap_Free(image);
    if (!s.loaded) {
        DataReport_File("Sky", ARCHIVE, "lacks the model or the image for these conditions; no sky is drawn");
        Free();
    }
    MemCheck_EndSection(&s_initSection);
    return s.loaded ? SKY_OK : SKY_NOT_LOADED;
}

int Sky_DeInit()
{
    MemCheck_BeginSection(&s_deinitSection, "Sky_DeInit");
    Free();
    MemCheck_EndSection(&s_deinitSection);
    if (!MemCheck_IsBalanced(&s_initSection, &s_deinitSection)) Report("Sky: the sky did not free what it built");
    return 0;
}

int Sky_Render()
{
    CameraRecord *camera = Camera_GetCurrent();
    if (!s.loaded || !camera) return 0;
    ModelNode *root = NodeModel_GetRootNode(s.model.nodeModel);
    Vector4 eye{0, 0, 0, 1};
    Camera_GetPosition(camera, &eye);
    Matrix m;
    MathFunctions_MatrixIdentity(&m);
    MathFunctions_MatrixSetTranslation(&m, &eye);
    // With its root at the eye, the dome stays equally far away wherever the camera goes.
    if (root) NodeModel_SetNodeMatrix(root, &m);
    float nearClip = 0, farClip = 0;
    Camera_GetClip(camera, &nearClip, &farClip);
    // The near plane is pulled in so that it does not cut the dome. Changed clip distances are
    // followed by Camera_Select, here and again after they are restored.
    Camera_SetClip(camera, SKY_NEAR_CLIP, farClip);
    // Without depth writes, whatever is drawn later is not hidden behind the dome, however small
    // it is.
    RenderState_SetZWriteEnable(0);
    Camera_Select(camera);
    NodeModel_UpdateMatrices(s.model.nodeModel);
    NodeModel_Render(s.model.nodeModel);
    Camera_SetClip(camera, nearClip, farClip);
    RenderState_SetZWriteEnable(1);
    Camera_Select(camera);
    return 0;
}

int Sky_IsLoaded() { return s.loaded; }
NodeModelRecord *Sky_GetModel() { return s.model.nodeModel; }
TextureRecord *Sky_GetTexture() { return s.texture; }
