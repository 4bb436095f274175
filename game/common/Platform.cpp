/*
 * Answers the game's platform calls with empty hooks, constants or a forward to the texture
 * module, and keeps the state for walking a shape part by part. A walk runs Platform_MeshOpen,
 * then Platform_MeshNextPart until it returns nonzero, then Platform_MeshClose. There is one
 * shared walk record, so two walks cannot be interleaved.
 */
#include "game/common/Platform.h"

#include "Core/scene/TSshape.h"
#include "Core/graphics/Texture.h"

namespace {

struct MeshWalk {
    TSshape *handle;
    uint32_t vertexCount;
    int32_t partRead; // a part has been read since the open
};

struct PlatformState {
    int32_t pendingMessage;
    MeshWalk mesh;
};

PlatformState s = {};

} // namespace

// ---- hooks

void Platform_TextureHook(TextureRecord *) {}
void Platform_PreFilterHook(TextureRecord *) {}
void Platform_TextureGroupHook(int32_t) {}
void Platform_TextureReleaseHook(TextureRecord *) {}
void Platform_PitchHookA() {}
void Platform_PitchHookB() {}
void Platform_LoadingHookA() {}
void Platform_LoadingHookB() {}
void Platform_FrameHook() {}
void Platform_ShutdownHook() {}
void Platform_CaptureHook() {}

int32_t Platform_GetTextureGroup() { return 0; }
int Platform_HasVariableUpdateRate() { return 0; }
float Platform_GetUpdateRateScale() { return 1.0f; }
int Platform_MeshFlagA(TSshape *, int32_t) { return 0; }
int Platform_MeshFlagB(TSshape *) { return 0; }

void Platform_SetTextureFilter(TextureRecord *texture, int32_t minFilter, int32_t magFilter, int32_t mipFilter)
{
    // Texture_SetFilter is given the magnifying mode before the minifying one, the reverse of this
    // function's own order.
    if (texture)
        Texture_SetFilter(texture, (uint32_t)magFilter, (uint32_t)minFilter, (uint32_t)mipFilter);
}

void Platform_ClearPendingMessage() { s.pendingMessage = 0; }
int32_t Platform_GetPendingMessage() { return s.pendingMessage; }

// ---- mesh walk

int Platform_MeshOpen(TSshape *shape)
{
    s.mesh.vertexCount = 0;
    s.mesh.partRead = 0;
    if (TSshape_Open(shape) != 0) {
        // With a null handle the next Platform_MeshNextPart returns 1 at once.
        s.mesh.handle = nullptr;
        return 2;
    }
    s.mesh.handle = shape;
    return 0;
}

int Platform_MeshNextPart()
{
    if (!s.mesh.handle)
        return 1;
    // The first call does not advance, since opening already stands on the first part. A shape of
    // two parts gives 0, 0, then 1.
    if (s.mesh.partRead && !TSshape_NextPart())
        return 1;
    s.mesh.partRead = 1;
    s.mesh.vertexCount = TSshape_GetVertexCount();
    return 0;
}

void Platform_MeshGetVertexCount(uint32_t *out)
{
    if (out)
        *out = s.mesh.vertexCount;
}

void Platform_MeshGetHandle(TSshape **out)
{
    if (out)
        *out = s.mesh.handle;
}

// Replaces the handle alone; the vertex count and the partRead mark keep their values.
void Platform_MeshSetHandle(TSshape *handle) { s.mesh.handle = handle; }

void Platform_MeshClose()
{
    TSshape_Close();
    s.mesh.handle = nullptr;
    s.mesh.partRead = 0;
}

namespace {
int s_menuInputMode;
}

void Platform_SetMenuInputMode(int on) { s_menuInputMode = on ? 1 : 0; }
int Platform_GetMenuInputMode() { return s_menuInputMode; }
