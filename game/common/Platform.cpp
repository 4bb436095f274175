#include "game/common/Platform.h"

#include "Core/graphics/Blitter2D.h"
#include "Core/graphics/Cursor.h"
#include "Core/graphics/Graphics.h"
#include "Core/scene/TSshape.h"
#include "Core/graphics/Texture.h"
#include "Core/graphics/Viewport.h"
#include "game/common/ConfigPc.h"

namespace {

struct MeshWalk {
    TSshape *handle;
    uint32_t vertexCount;
    int32_t partRead; // a part has been read since the open
};

struct PlatformState {
    int32_t pendingMessage;
    MeshWalk mesh;
    TextureRecord *renderTarget;
    int32_t cursorVisible;
    DisplayPointerHook pointerInUse;
};

PlatformState s = {};

constexpr uint32_t kRenderTargetSize = 128;
constexpr uint32_t kRenderTargetFormat = GPU_FMT_A8R8G8B8;

// Where a windowed game puts its client area.
constexpr int32_t kWindowLeft = 50;
constexpr int32_t kWindowTop = 20;

constexpr uint32_t kMinScreenTargetWidth = 640;
constexpr uint32_t kMinScreenTargetHeight = 512;

// A mode the adapter lists for full screen (any refresh rate when 0 is
// asked). Without a mode list (no device yet) any positive size passes.
int IsListedMode(int adapter, uint32_t width, uint32_t height, uint32_t refresh)
{
    int32_t count = Graphics_GetModeCount(adapter);
    if (count <= 0)
        return 1;
    for (int32_t i = 0; i < count; i++) {
        const DisplayMode *mode = Graphics_GetMode(adapter, i);
        if (mode && mode->width == width && mode->height == height && (refresh == 0 || mode->refreshRate == refresh))
            return 1;
    }
    return 0;
}

int SameMode(const GraphicsParams &a, const GraphicsParams &b)
{
    return a.width == b.width && a.height == b.height && a.refreshRate == b.refreshRate &&
           a.multiSampleType == b.multiSampleType && a.multiSampleQuality == b.multiSampleQuality &&
           a.windowed == b.windowed && a.screenTargetX == b.screenTargetX && a.screenTargetY == b.screenTargetY;
}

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
    if (texture)
        Texture_SetFilter(texture, (uint32_t)magFilter, (uint32_t)minFilter, (uint32_t)mipFilter);
}

TextureRecord *Display_CreateCompressedTexture(const DisplayImageRecord *record, const void *data, uint32_t flags)
{
    if (!record || !data)
        return nullptr;
    static const uint32_t kDxt[5] = {GPU_FMT_DXT1, GPU_FMT_DXT2, GPU_FMT_DXT3, GPU_FMT_DXT4, GPU_FMT_DXT5};
    uint32_t format = (record->kind >= 1 && record->kind <= 5) ? kDxt[record->kind - 1] : 41u;
    return Texture_CreateFromImage(record->name, record->width, record->height, format, record->levels, flags, data,
                                   record->dataSize, 0);
}

void Platform_ClearPendingMessage() { s.pendingMessage = 0; }
int32_t Platform_GetPendingMessage() { return s.pendingMessage; }

// ---- mesh walk

int Platform_MeshOpen(TSshape *shape)
{
    s.mesh.vertexCount = 0;
    s.mesh.partRead = 0;
    if (TSshape_Open(shape) != 0) {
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

void Platform_MeshSetHandle(TSshape *handle) { s.mesh.handle = handle; }

void Platform_MeshClose()
{
    TSshape_Close();
    s.mesh.handle = nullptr;
    s.mesh.partRead = 0;
}

// ---- shared render target

TextureRecord *RenderTarget_Create()
{
    s.renderTarget = Texture_Create("RenderTarget", kRenderTargetSize, kRenderTargetSize, kRenderTargetFormat, 1,
                                    TEXTURE_RENDER_TARGET);
    if (s.renderTarget)
        Platform_SetTextureFilter(s.renderTarget, 2, 1, 1);
    return s.renderTarget;
}

TextureRecord *RenderTarget_Get() { return s.renderTarget; }

void RenderTarget_Release()
{
    if (s.renderTarget)
        Texture_Destroy(s.renderTarget);
    s.renderTarget = nullptr;
}

// ---- display

uint32_t Display_RoundUpPow2(uint32_t n)
{
    if (n == 0)
        return 0;
    uint32_t high = 1u << (31 - __builtin_clz(n));
    if (high == n)
        return n;
    // Past the top bit there is no larger power of two to give.
    return high == 0x80000000u ? high : high << 1;
}

void Display_SizeScreenTarget(GraphicsParams *params)
{
    if (!params || !params->useScreenTarget)
        return;
    uint32_t w = params->width > kMinScreenTargetWidth ? params->width : kMinScreenTargetWidth;
    uint32_t h = params->height > kMinScreenTargetHeight ? params->height : kMinScreenTargetHeight;
    const GpuCaps *caps = Graphics_GetCaps();
    uint32_t textureCaps = caps ? caps->textureCaps : 0;
    int square = (textureCaps & GPU_PTEXCAPS_SQUAREONLY) != 0;
    if ((textureCaps & GPU_PTEXCAPS_POW2) && !(textureCaps & GPU_PTEXCAPS_NONPOW2CONDITIONAL)) {
        w = Display_RoundUpPow2(w);
        h = Display_RoundUpPow2(h);
    }
    if (square) {
        uint32_t side = w > h ? w : h;
        w = side;
        h = side;
    }
    params->screenTargetWidth = w;
    params->screenTargetHeight = h;
}

void Display_ApplyConfig()
{
    const DisplayConfig *display = ConfigPc_GetDisplay();
    GraphicsParams params;
    Graphics_GetParams(&params);
    const GraphicsParams previous = params;

    // A missing file or a hand-edited mode the adapter does not offer would
    // otherwise reset the device to a size it cannot show.
    uint32_t width = (uint32_t)CONFIGPC_DEFAULT_RES_X;
    uint32_t height = (uint32_t)CONFIGPC_DEFAULT_RES_Y;
    uint32_t refresh = (uint32_t)CONFIGPC_DEFAULT_REFRESH;
    if (display->resX > 0 && display->resY > 0 && display->refresh >= 0 &&
        (params.windowed || IsListedMode(params.adapter, (uint32_t)display->resX, (uint32_t)display->resY,
                                         (uint32_t)display->refresh))) {
        width = (uint32_t)display->resX;
        height = (uint32_t)display->resY;
        refresh = (uint32_t)display->refresh;
    }
    int32_t quality = display->multisampleQuality > 0 ? display->multisampleQuality : 0;
    uint32_t sampleType = quality > 0 ? 1u : 0u;
    uint32_t sampleQuality = quality > 0 ? (uint32_t)(quality - 1) : 0u;

    if (width != params.width || height != params.height || refresh != params.refreshRate ||
        params.screenTargetX != 0 || params.screenTargetY != 0 || sampleType != params.multiSampleType ||
        sampleQuality != params.multiSampleQuality) {
        params.width = width;
        params.height = height;
        params.refreshRate = refresh;
        params.multiSampleType = sampleType;
        params.multiSampleQuality = sampleQuality;
        params.screenTargetX = 0;
        params.screenTargetY = 0;
        Display_SizeScreenTarget(&params);
        if (params.windowed) {
            params.windowRect.left = kWindowLeft;
            params.windowRect.top = kWindowTop;
            params.windowRect.right = kWindowLeft + (int32_t)width;
            params.windowRect.bottom = kWindowTop + (int32_t)height;
        }
        if (Graphics_IsInitialised()) {
            if (Graphics_Reset(&params) != GRAPHICS_OK) {
                // Never run on in a half-applied mode: put the old one back
                // unless the device already kept it.
                GraphicsParams now;
                Graphics_GetParams(&now);
                if (!SameMode(now, previous)) {
                    GraphicsParams restore = previous;
                    Graphics_Reset(&restore);
                }
            }
        } else {
            // No device yet: the mode is taken when it is created.
            Graphics_SetParams(&params);
        }
    }

    GraphicsParams used;
    Graphics_GetParams(&used);
    if (Viewport_IsInitialised())
        Viewport_SetRect(nullptr, 0, 0, (int32_t)Graphics_GetWidth(), (int32_t)Graphics_GetHeight());
    Blitter2D_SetScale((float)used.width * 0.0015625f, (float)used.height * 0.001953125f);
}

int Display_SetCursorVisible(int flag)
{
    int previous = s.cursorVisible;
    flag = flag ? 1 : 0;
    if (flag != previous) {
        s.cursorVisible = flag;
        if (s.pointerInUse)
            s.pointerInUse(flag);
        Cursor_Show(flag);
    }
    return previous;
}

void Display_SetPointerInUseHook(DisplayPointerHook hook) { s.pointerInUse = hook; }

int Display_GetSizeClass()
{
    const DisplayConfig *display = ConfigPc_GetDisplay();
    return display->resX > 640 || display->resY > 480 ? 2 : 1;
}

namespace {
int s_menuInputMode;
}

void Platform_SetMenuInputMode(int on) { s_menuInputMode = on ? 1 : 0; }
int Platform_GetMenuInputMode() { return s_menuInputMode; }
