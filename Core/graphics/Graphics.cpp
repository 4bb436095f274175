/*
 * Owns the graphics device and what lives with it: display modes, presentation parameters, frame
 * pacing, the copy of an off-screen target to the back buffer and a vertical-blank callback, all
 * in one static state. Graphics_CreateDirect3D makes the device object and Graphics_Init then
 * creates the device; Graphics_DeInit and Graphics_ReleaseDirect3D undo these in reverse. Reset
 * and lost-device recovery both drop the surfaces and run the lost hooks before the device is
 * reset, then retake the surfaces and run the reset hooks. A worker thread marks blanks as
 * pending, and Graphics_ServiceVBlank runs the callback on its caller's thread.
 */
#include "Core/graphics/Graphics.h"

#include "Core/graphics/RenderState.h"
#include "Core/graphics/Shader.h"
#include "Core/graphics/Texture.h"
#include "Core/graphics/Viewport.h"
#include "Core/system/Clock.h"
#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/System.h"
#include "platform/os/OsClock.h"
#include "platform/os/OsCriticalSection.h"
#include "platform/os/OsEvent.h"
#include "platform/os/OsThread.h"
#include "platform/os/OsWindow.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Modes are asked for in each of these formats, but EnumerateModes keeps only those reported as
// X8R8G8B8 or R5G6B5.
const uint32_t kModeFormats[] = {GPU_FMT_X8R8G8B8, GPU_FMT_A8R8G8B8, GPU_FMT_A2R10G10B10,
                                 GPU_FMT_X1R5G5B5, GPU_FMT_A1R5G5B5, GPU_FMT_R5G6B5};

// Must match GPU_FVF_XYZRHW | GPU_FVF_TEX1: a position already in screen pixels, then one pair of
// texture coordinates. Its size is also the stride given for the quads.
struct QuadVertex {
    float x, y, z, rhw, u, v;
};

struct State {
    GpuDevice *gpu;
    // A device object handed in by Graphics_UseDeviceObject, waiting for Graphics_CreateDirect3D
    // to take it over.
    GpuDevice *pendingGpu;
    int direct3DCreated;
    int initialised;
    GraphicsParams params;
    GpuPresentParams present;
    uint32_t createFlags;
    GpuCaps caps;
    GpuDisplayMode desktop;
    int32_t adapterCount;
    GraphicsAdapter *adapters;
    uint32_t deviceType;
    GpuSurface *backBuffer;
    GpuSurface *depthStencil;
    // The depth buffer made by hand for multisampling, where the automatic one is switched off.
    GpuSurface *msDepth;
    GraphicsRect client;
    // The buffers last bound through this module, kept to skip repeated device calls.
    GpuVertexBuffer *streams[8];
    GpuIndexBuffer *indices;
    float aspect;

    // frame
    uint64_t lastPresent;
    uint32_t lateFrames;
    float frameTime;
    int32_t frameRate;
    // Grows only in full screen; Graphics_FlipToFirstBuffer takes it modulo the length of the
    // buffer chain.
    uint32_t presentCount;
    int sceneOpen;
    int32_t drawingMark;
    TextureRecord *screenTargets[2];
    // The slot the next copy reads: 1 after an intermediate copy into slot 1, and 0 again once a
    // quad has gone to the back buffer.
    int copyIndex;
    GpuVertexBuffer *quads[2];
    // Nonzero until this frame's screen target has been copied to the back buffer.
    int newFrame;
    ShaderRecord *screenShader;

    // vertical blank
    OsEvent *vblank;
    OsEvent *stopVBlank;
    OsEvent *stopTimer;
    OsThread *worker;
    OsThread *timer;
    // Held for changes to callback, busy and pending while the worker is running.
    OsCriticalSection *section;
    GraphicsVBlankCallback callback;
    int busy;
    int pending;
    std::atomic<uint32_t> vblankCount;
};
State s;
// Set only on the thread that is running the callback. It lets Graphics_SetVBlankCallback tell a
// call from inside the callback, which must not wait for itself, from a call on another thread.
thread_local int t_inVBlankCallback = 0;

// Display formats carry no alpha, so device queries need the format of the same layout without it.
// Other formats pass through unchanged.
uint32_t Opaque(uint32_t format)
{
    if (format == GPU_FMT_A8R8G8B8) return GPU_FMT_X8R8G8B8;
    if (format == GPU_FMT_A1R5G5B5) return GPU_FMT_X1R5G5B5;
    return format;
}

// Stores the client size with its origin moved to 0, 0: a window from x = 100 to x = 740 gives 0
// to 640. Without a window rectangle the requested size is used.
void ReadClientRect()
{
    OsWindow *w = OsWindow_Get();
    int l = 0, t = 0, r = 0, b = 0;
    if (w && OsWindow_GetRect(w, &l, &t, &r, &b)) {
        s.client = GraphicsRect{0, 0, r - l, b - t};
    } else {
        s.client = GraphicsRect{0, 0, (int32_t)s.params.width, (int32_t)s.params.height};
    }
}

// Usable modes sort first, which lets EnumerateModes cut the list at the first unusable one.
int ModeOrder(const DisplayMode &a, const DisplayMode &b)
{
    if (a.usable != b.usable) return a.usable ? -1 : 1;
    if (a.width != b.width) return a.width < b.width ? -1 : 1;
    if (a.height != b.height) return a.height < b.height ? -1 : 1;
    if (a.refreshRate != b.refreshRate) return a.refreshRate < b.refreshRate ? -1 : 1;
    if (a.format != b.format) return a.format < b.format ? -1 : 1;
    return 0;
}

// Counts the modes of all formats to make one allocation, fills and sorts it, then trims it to the
// usable ones. Without modes or memory the count stays 0, and the accessors go by that count.
void EnumerateModes(int adapter)
{
    GraphicsAdapter &ad = s.adapters[adapter];
    s.gpu->GetAdapterIdentifier(adapter, &ad.identifier);
    int total = 0;
    // A negative count is taken as none, so it cannot shrink the total.
    for (uint32_t f : kModeFormats) total += std::max(0, s.gpu->GetAdapterModeCount(adapter, f));
    ad.modeCount = 0;
    ad.modes = nullptr;
    if (total == 0) return;
    ad.modes = (DisplayMode *)Heap_Alloc((uint32_t)(sizeof(DisplayMode) * (uint32_t)total));
    if (!ad.modes) return;
    memset(ad.modes, 0, sizeof(DisplayMode) * (size_t)total);
    GpuCaps caps;
    s.gpu->GetDeviceCaps(adapter, GPU_DEVTYPE_HAL, &caps);
    int n = 0;
    for (uint32_t f : kModeFormats) {
        int count = s.gpu->GetAdapterModeCount(adapter, f);
        // The count is asked for a second time here; the bound on n keeps a larger answer from
        // running past the allocation.
        for (int i = 0; i < count && n < total; ++i, ++n) {
            GpuDisplayMode m{};
            DisplayMode &e = ad.modes[n];
            e.usable = 0;
            // Skipping still advances n, so the entry stays in the list as unusable and sorts to
            // the back.
            if (s.gpu->EnumAdapterModes(adapter, f, i, &m) != GPU_OK) continue;
            int ok = s.gpu->CheckDeviceType(adapter, GPU_DEVTYPE_HAL, m.format, m.format, 0) == GPU_OK;
            if (ok && m.width >= 640 && m.height >= 480 &&
                (m.format == GPU_FMT_X8R8G8B8 || m.format == GPU_FMT_R5G6B5)) {
                e.width = m.width;
                e.height = m.height;
                e.format = m.format;
                e.refreshRate = m.refreshRate;
                e.usable = 1;
            }
        }
    }
    std::stable_sort(ad.modes, ad.modes + n, [](const DisplayMode &a, const DisplayMode &b) { return ModeOrder(a, b) < 0; });
    int usable = 0;
    while (usable < n && ad.modes[usable].usable) ++usable;
    // Graphics_GetMode checks its index against this count, so it must cover only the entries that
    // are kept.
    ad.modeCount = usable;
    if (usable == 0) {
        Heap_Free(ad.modes);
        ad.modes = nullptr;
    } else if (usable < total) {
        Heap_Shrink(ad.modes, (uint32_t)(sizeof(DisplayMode) * (uint32_t)usable));
    }
}

// Rebuilds the whole record from the stored parameters and the client rectangle, so in windowed
// mode ReadClientRect must have run first.
void BuildPresentParams()
{
    GpuPresentParams &p = s.present;
    memset(&p, 0, sizeof p);
    if (!s.params.windowed) {
        p.backBufferWidth = s.params.width;
        p.backBufferHeight = s.params.height;
        p.fullScreenRefreshRate = s.params.refreshRate;
        // Only full screen sets the refresh rate and interval. Windowed modes keep the zeros from
        // the memset, and Direct3D 9 requires a refresh rate of 0 there.
        p.presentationInterval = s.params.presentationInterval;
    } else if (s.params.windowedUsesSize) {
        p.backBufferWidth = s.params.width;
        p.backBufferHeight = s.params.height;
    } else {
        p.backBufferWidth = (uint32_t)(s.client.right - s.client.left);
        p.backBufferHeight = (uint32_t)(s.client.bottom - s.client.top);
    }
    p.backBufferFormat = s.params.backBufferFormat;
    p.backBufferCount = s.params.backBufferCount;
    // Direct3D 9 allows multisampling only with the discard swap effect.
    p.swapEffect = GPU_SWAP_DISCARD;
    p.multiSampleType = s.params.multiSampleType;
    p.multiSampleQuality = s.params.multiSampleQuality;
    p.deviceWindow = OsWindow_Get();
    p.windowed = s.params.windowed;
    p.enableAutoDepthStencil = s.params.depthStencilFormat != 0;
    p.autoDepthStencilFormat = s.params.depthStencilFormat;
}

// Takes the pointer by reference and clears it, so releasing the same surface field twice does
// nothing the second time.
void ReleaseSurface(GpuSurface *&surface)
{
    if (surface && s.gpu) s.gpu->Release(surface);
    surface = nullptr;
}

// The get calls hand out references that are held until ReleaseSurface, so the old ones go first.
// With multisampling, MakeMultisampledDepth must run before this for the depth surface fetched
// here to be the one it bound.
void TakeDefaultSurfaces()
{
    ReleaseSurface(s.backBuffer);
    ReleaseSurface(s.depthStencil);
    s.gpu->GetBackBuffer(0, 0, &s.backBuffer);
    s.gpu->GetDepthStencilSurface(&s.depthStencil);
}

// Forgets the bindings without touching the device, so the next non-null buffer is sent even if it
// was bound before.
void ClearCaches()
{
    memset(s.streams, 0, sizeof s.streams);
    s.indices = nullptr;
}

// Checks the stored parameters rather than an argument; this is why Graphics_Reset stores the new
// ones first and puts the old ones back on failure. The first failed check decides the result.
int CheckAll(int adapter)
{
    if (s.gpu->CheckDeviceType(adapter, s.deviceType, Opaque(s.params.backBufferFormat), s.params.backBufferFormat,
                               s.params.windowed) != GPU_OK)
        return GRAPHICS_BAD_BACK_BUFFER_FORMAT;
    // No automatic depth buffer asked: nothing to check.
    if (s.params.depthStencilFormat != 0 &&
        !Graphics_CheckDepthFormat(adapter, s.params.depthStencilFormat, s.params.backBufferFormat))
        return GRAPHICS_BAD_DEPTH_FORMAT;
    if (s.gpu->CheckDeviceMultiSampleType(adapter, s.deviceType, s.params.backBufferFormat, s.params.windowed,
                                          s.params.multiSampleType, nullptr) != GPU_OK)
        return GRAPHICS_BAD_MULTISAMPLE;
    return GRAPHICS_OK;
}

// The depth buffer must have the same multisample settings as the colour target. Its size comes
// from the present parameters, so BuildPresentParams has to run before this.
void MakeMultisampledDepth()
{
    ReleaseSurface(s.msDepth);
    s.gpu->CreateDepthStencilSurface(s.present.backBufferWidth, s.present.backBufferHeight,
                                     s.params.depthStencilFormat, s.params.multiSampleType,
                                     s.params.multiSampleQuality, 0, &s.msDepth);
    s.gpu->SetDepthStencilSurface(s.msDepth);
}

// Builds two quads: the first maps the chosen part of the screen target onto the screen, the
// second covers a whole target for the copy from slot 0 to slot 1. The parameters are passed in
// because Graphics_Reset calls this before storing its new ones.
void BuildQuads(const GraphicsParams &p)
{
    for (auto &q : s.quads) {
        if (q) s.gpu->Release(q);
        q = nullptr;
    }
    // Without a screen target both quads stay null.
    if (!p.useScreenTarget || !p.screenTargetWidth || !p.screenTargetHeight) return;
    float sx = 1.0f / (float)p.screenTargetWidth, sy = 1.0f / (float)p.screenTargetHeight;
    float w = (float)p.width, h = (float)p.height;
    // Direct3D 9 puts pixel centres at whole coordinates and texel centres at halves, hence the
    // half texel. With a target 1024 wide, offset 0 and screen width 640, u runs from 0.5 / 1024
    // to 640.5 / 1024.
    float u0 = ((float)p.screenTargetX + 0.5f) * sx, u1 = ((float)p.screenTargetX + w + 0.5f) * sx;
    float v0 = ((float)p.screenTargetY + 0.5f) * sy, v1 = ((float)p.screenTargetY + h + 0.5f) * sy;
    float tw = (float)p.screenTargetWidth, th = (float)p.screenTargetHeight;
    // Strip order: (right, top), (right, bottom), (left, top), (left, bottom).
    QuadVertex a[4] = {{w, 0, 1, 1, u1, v0}, {w, h, 1, 1, u1, v1}, {0, 0, 1, 1, u0, v0}, {0, h, 1, 1, u0, v1}};
    QuadVertex b[4] = {{tw, 0, 1, 1, 1, 0}, {tw, th, 1, 1, 1, 1}, {0, 0, 1, 1, 0, 0}, {0, th, 1, 1, 0, 1}};
    const QuadVertex *src[2] = {a, b};
    for (int i = 0; i < 2; ++i) {
        // Managed buffers survive a device reset, so the quads need rebuilding only when the sizes
        // change.
        if (s.gpu->CreateVertexBuffer(sizeof a, GPU_USAGE_WRITEONLY, GPU_FVF_XYZRHW | GPU_FVF_TEX1, GPU_POOL_MANAGED,
                                      &s.quads[i]) != GPU_OK)
            continue;
        void *dst = nullptr;
        if (s.gpu->LockVertexBuffer(s.quads[i], 0, sizeof a, &dst, 0) == GPU_OK) {
            memcpy(dst, src[i], sizeof a);
            s.gpu->UnlockVertexBuffer(s.quads[i]);
        }
    }
}

// Height over width, scaled so that a 4:3 display gives 1; 1920 x 1080 gives 0.5625 * 1.3333 =
// 0.75. A width of 0 also gives 1.
float AspectFromDisplay()
{
    if (s.params.windowed) return s.desktop.width ? (float)s.desktop.height / (float)s.desktop.width * 1.3333334f : 1.0f;
    return s.params.width ? (float)s.params.height / (float)s.params.width * 1.3333334f : 1.0f;
}

// Blocks until the device can be reset, then resets it with the stored
// present parameters.
void WaitAndReset()
{
    for (;;) {
        fputs("Lost device\n", stderr);
        // A device that is still lost cannot be reset, so it is polled once a second. Any other
        // answer goes on to the reset, and a failed reset starts the loop again; there is no time
        // limit.
        int level;
        while ((level = s.gpu->TestCooperativeLevel()) == GPU_ERR_DEVICE_LOST) OsClock_Sleep(1000);
        if (s.gpu->Reset(&s.present) == GPU_OK) return;
        OsClock_Sleep(1000);
    }
}

// A Direct3D 9 reset fails while default-pool resources are still held, so the surfaces and
// whatever the lost hooks give up must go first. The reset hooks run last, when the surfaces and
// caches are ready for them.
void RecoverLostDevice()
{
    ReleaseSurface(s.backBuffer);
    ReleaseSurface(s.depthStencil);
    System_RunDeviceLostHooks();
    ReleaseSurface(s.msDepth);
    WaitAndReset();
    if (s.params.multiSampleType) MakeMultisampledDepth();
    TakeDefaultSurfaces();
    ClearCaches();
    s.presentCount = 0;
    System_RunDeviceResetHooks();
}

// ---- vertical blank
void VBlankWorker(void *)
{
    for (;;) {
        // StopVBlank sets the stop event before it signals this one, so the wait ends and the next
        // line sees the stop.
        OsEvent_Wait(s.vblank, OS_WAIT_INFINITE);
        if (OsEvent_Wait(s.stopVBlank, 0)) return;
        OsCriticalSection_Enter(s.section);
        // A blank that arrives while the callback runs is counted but not queued. Pending is a
        // flag, so several blanks that nobody serviced lead to one callback.
        if (!s.busy) s.pending = 1;
        OsCriticalSection_Leave(s.section);
        s.vblankCount++;
    }
}

void VBlankTimer(void *)
{
    // Stands in for the 20 ms system timer: it only signals "VBlank".
    while (!OsEvent_Wait(s.stopTimer, 20)) OsEvent_Set(s.vblank);
}

// The events and the section must exist before the worker that uses them. The timer is left to the
// first Graphics_SetVBlankCallback, so until then no blanks are signalled or counted.
void StartVBlank()
{
    s.vblank = OsEvent_Create(0, 0);
    s.stopVBlank = OsEvent_Create(0, 0);
    s.stopTimer = OsEvent_Create(0, 0);
    s.section = OsCriticalSection_Create();
    s.callback = nullptr;
    s.busy = 0;
    s.pending = 0;
    s.vblankCount = 0;
    s.worker = OsThread_Create(VBlankWorker, nullptr);
    s.timer = nullptr;
}

// The order matters: the callback is cleared and waited for, the timer is joined so that it
// signals no more, the worker is woken and joined, and only then are the events and the section
// destroyed.
void StopVBlank()
{
    // The section doubles as the mark that the vertical-blank part is running, so a second stop
    // does nothing.
    if (!s.section) return;
    Graphics_SetVBlankCallback(nullptr);
    if (s.timer) {
        OsEvent_Set(s.stopTimer);
        OsThread_Join(s.timer);
        s.timer = nullptr;
    }
    if (s.worker) {
        OsEvent_Set(s.stopVBlank);
        OsEvent_Set(s.vblank);
        OsThread_Join(s.worker);
        s.worker = nullptr;
    }
    OsEvent_Destroy(s.vblank);
    OsEvent_Destroy(s.stopVBlank);
    OsEvent_Destroy(s.stopTimer);
    OsCriticalSection_Destroy(s.section);
    s.vblank = s.stopVBlank = s.stopTimer = nullptr;
    s.section = nullptr;
}

} // namespace

// ---------------------------------------------------------------- lifecycle

void Graphics_GetDefaults(GraphicsParams *p)
{
    // The window rectangle is the one field kept from the caller's record; everything else is
    // cleared or set below.
    GraphicsRect keep = p->windowRect;
    memset(p, 0, sizeof *p);
    p->windowRect = keep;
    p->tag = System_GetModuleTag("Graphics.cpp");
    p->width = 640;
    p->height = 480;
    p->backBufferFormat = GPU_FMT_A8R8G8B8;
    p->depthStencilFormat = GPU_FMT_D16;
    p->backBufferCount = 1;
}

// Takes ownership: a different device object that was still waiting is destroyed. The new one is
// used by the next Graphics_CreateDirect3D that has to make a device object.
void Graphics_UseDeviceObject(GpuDevice *device)
{
    if (s.pendingGpu && s.pendingGpu != device) GpuDevice_Destroy(s.pendingGpu);
    s.pendingGpu = device;
}

// Makes the device object and lists the modes of its adapters; no rendering device exists yet.
// GRAPHICS_NO_USABLE_MODE still leaves the object created and registered for release.
int Graphics_CreateDirect3D()
{
    if (s.direct3DCreated) return GRAPHICS_OK;
    s.gpu = s.pendingGpu ? s.pendingGpu : GpuDevice_Create(GpuDevice_DefaultBackend());
    s.pendingGpu = nullptr;
    if (!s.gpu) return GRAPHICS_NO_DEVICE_OBJECT;
    s.deviceType = GPU_DEVTYPE_HAL;
    s.gpu->GetAdapterDisplayMode(0, &s.desktop);
    s.adapterCount = s.gpu->GetAdapterCount();
    s.adapters = nullptr;
    if (s.adapterCount > 0) {
        s.adapters = (GraphicsAdapter *)Heap_Alloc((uint32_t)(sizeof(GraphicsAdapter) * (uint32_t)s.adapterCount));
        // Without memory there are no adapters, and Graphics_Init then refuses every adapter
        // number.
        if (!s.adapters) s.adapterCount = 0;
        else memset(s.adapters, 0, sizeof(GraphicsAdapter) * (size_t)s.adapterCount);
    }
    int any = 0;
    for (int i = 0; i < s.adapterCount; ++i) {
        EnumerateModes(i);
        any |= s.adapters[i].modeCount > 0;
    }
    s.drawingMark = 0;
    s.lastPresent = 0;
    s.lateFrames = 0;
    // Pushed before Graphics_Init pushes Graphics_DeInit, so a last-in, first-out unwind releases
    // the device before the object it came from.
    Destruct_Push(Destruct_GetMainStack(), Graphics_ReleaseDirect3D);
    s.direct3DCreated = 1;
    return any ? GRAPHICS_OK : GRAPHICS_NO_USABLE_MODE;
}

// The mode lists hang off the adapter records, so they are freed before the array. Pointers and
// counts are cleared, which makes a second call harmless.
void Graphics_ReleaseDirect3D()
{
    for (int i = 0; i < s.adapterCount; ++i) Heap_FreeIfNotNull(s.adapters[i].modes);
    Heap_FreeIfNotNull(s.adapters);
    s.adapters = nullptr;
    s.adapterCount = 0;
    if (s.gpu) GpuDevice_Destroy(s.gpu);
    s.gpu = nullptr;
    s.direct3DCreated = 0;
}

// Validates first and creates second: the module counts as initialised only after the device,
// quads and vertical-blank thread have been set up. Null selects the defaults.
int Graphics_Init(GraphicsParams *params)
{
    if (params) s.params = *params;
    else Graphics_GetDefaults(&s.params);
    if (!s.direct3DCreated) {
        int r = Graphics_CreateDirect3D();
        if (r) return r;
    }
    if (s.params.windowed) ReadClientRect();
    BuildPresentParams();

    int adapter = s.params.adapter;
    // The adapter number is checked before it goes into any device query below.
    if (adapter < 0 || adapter >= s.adapterCount) return GRAPHICS_NO_SUCH_ADAPTER;
    s.deviceType = GPU_DEVTYPE_HAL;
    s.gpu->GetDeviceCaps(adapter, s.deviceType, &s.caps);
    int check = CheckAll(adapter);
    if (check) return check;
    // Asking for pixel shaders is only a wish; the stored flag is cleared when the hardware has
    // none, and Graphics_UsePixelShaders reports the result.
    if (GpuCaps_ShaderMajor(s.caps.pixelShaderVersion) < 1) s.params.usePixelShaders = 0;
    if (s.params.useReferenceDevice) {
        s.deviceType = GPU_DEVTYPE_REF;
        s.gpu->GetDeviceCaps(adapter, s.deviceType, &s.caps);
    }
    uint32_t flags;
    // Software processing if forced or if the hardware cannot transform, mixed if it can but lacks
    // the vertex shaders asked for, and hardware otherwise.
    if (s.params.forceSoftwareVertexProcessing) flags = GPU_CREATE_SOFTWARE_VP;
    else if (s.caps.devCaps & GPU_DEVCAPS_HWTRANSFORMANDLIGHT)
        flags = s.params.useVertexShaders && GpuCaps_ShaderMajor(s.caps.vertexShaderVersion) < 1 ? GPU_CREATE_MIXED_VP
                                                                                              : GPU_CREATE_HARDWARE_VP;
    else flags = GPU_CREATE_SOFTWARE_VP;
    if (flags != GPU_CREATE_MIXED_VP && (s.caps.devCaps & GPU_DEVCAPS_PUREDEVICE)) flags |= GPU_CREATE_PUREDEVICE;
    s.createFlags = flags;

    int result;
    if (s.params.multiSampleType) {
        // The depth buffer is made by hand once the device exists, so the automatic one is
        // switched off.
        s.present.enableAutoDepthStencil = 0;
        result = s.gpu->CreateDevice(adapter, s.deviceType, flags, &s.present);
        if (result == GPU_OK) {
            MakeMultisampledDepth();
            s.gpu->SetRenderState(GPU_RS_MULTISAMPLEANTIALIAS, 1);
        }
    } else {
        result = s.gpu->CreateDevice(adapter, s.deviceType, flags, &s.present);
        if (result == GPU_OK) s.gpu->SetRenderState(GPU_RS_MULTISAMPLEANTIALIAS, 0);
    }
    if (result == GPU_ERR_OUT_OF_VIDEO_MEMORY) return GRAPHICS_OUT_OF_VIDEO_MEMORY;
    if (result != GPU_OK) return GRAPHICS_CREATE_FAILED;

    // Render states belong to the device, so a newly created one has to be given them.
    if (RenderState_IsInitialised()) RenderState_InitDeviceStates();
    TakeDefaultSurfaces();
    ClearCaches();
    s.presentCount = 0;
    Destruct_Push(Destruct_GetMainStack(), Graphics_DeInit);
    s.aspect = AspectFromDisplay();
    s.newFrame = 1;
    BuildQuads(s.params);
    StartVBlank();
    // Null when the shader module is not up; Graphics_CopyScreenTarget then sets the vertex format
    // itself.
    s.screenShader = Shader_IsInitialised() ? Shader_CreateFixedFunction(1, GPU_FVF_XYZRHW | GPU_FVF_TEX1) : nullptr;
    s.initialised = 1;
    return GRAPHICS_OK;
}

// Stops the threads first, unbinds the buffers, releases the surfaces and then the device. The
// device object and the mode lists stay, so Graphics_Init can follow without listing the modes
// again.
void Graphics_DeInit()
{
    if (!s.initialised) return;
    StopVBlank();
    if (s.gpu->HasDevice()) {
        s.gpu->SetStreamSource(0, nullptr, 0, 32);
        s.gpu->SetIndices(nullptr);
    }
    ClearCaches();
    for (auto &q : s.quads) {
        if (q) s.gpu->Release(q);
        q = nullptr;
    }
    ReleaseSurface(s.msDepth);
    ReleaseSurface(s.depthStencil);
    ReleaseSurface(s.backBuffer);
    s.gpu->ReleaseDevice();
    s.screenTargets[0] = s.screenTargets[1] = nullptr;
    s.screenShader = nullptr;
    s.sceneOpen = 0;
    s.initialised = 0;
}

int Graphics_Reset(GraphicsParams *params)
{
    if (!s.initialised || !params) return GRAPHICS_CREATE_FAILED;
    // Moves rendering back to the back buffer, so that a screen target is no longer bound when its
    // surface is released further down.
    s.gpu->SetRenderTarget(0, s.backBuffer);
    BuildQuads(*params);
    System_RunDeviceLostHooks();
    ReleaseSurface(s.backBuffer);
    ReleaseSurface(s.depthStencil);

    int wasWindowed = s.params.windowed;
    // Kept so that a failed check can put everything back.
    GraphicsParams old = s.params;
    GraphicsParams &p = s.params;
    // Only the fields copied here can change in a reset. The others, such as shader use, the
    // reference device and the presentation interval, keep their stored values.
    p.width = params->width;
    p.height = params->height;
    p.backBufferFormat = params->backBufferFormat;
    p.refreshRate = params->refreshRate;
    p.depthStencilFormat = params->depthStencilFormat;
    p.backBufferCount = params->backBufferCount;
    p.multiSampleType = params->multiSampleType;
    p.multiSampleQuality = params->multiSampleQuality;
    p.adapter = params->adapter;
    p.windowRect = params->windowRect;
    p.windowed = params->windowed;
    p.windowedUsesSize = params->windowedUsesSize;
    p.screenTargetWidth = params->screenTargetWidth;
    p.screenTargetHeight = params->screenTargetHeight;
    p.screenTargetX = params->screenTargetX;
    p.screenTargetY = params->screenTargetY;
    p.useScreenTarget = params->useScreenTarget;

    if (wasWindowed != p.windowed) {
        if (OsWindow *w = OsWindow_Get()) {
            OsWindow_SetBordered(w, p.windowed);
            if (p.windowed) {
                int top = 0, left = 0;
                OsWindow_GetBorders(w, &top, &left, nullptr, nullptr);
                // The window rectangle is the outer frame, so the borders are added to reach the
                // client corner: left 100 with a border of 8 gives 108. Graphics_UpdateWindowRect
                // does the reverse.
                OsWindow_SetPosition(w, p.windowRect.left + left, p.windowRect.top + top);
                OsWindow_Show(w);
            }
        }
        s.aspect = AspectFromDisplay();
    }
    // Read after the border change, which can alter the client size, and before the present
    // parameters that depend on it.
    if (p.windowed) ReadClientRect();
    BuildPresentParams();
    // A failed check leaves the device as it was: the old record, its
    // surfaces taken back, so drawing goes on in the old mode.
    int check = CheckAll(p.adapter);
    if (check) {
        s.params = old;
        if (s.params.windowed) ReadClientRect();
        BuildPresentParams();
        // The quads were already rebuilt for the refused parameters, so they are built again for
        // the old ones.
        BuildQuads(s.params);
        s.aspect = AspectFromDisplay();
        TakeDefaultSurfaces();
        ClearCaches();
        System_RunDeviceResetHooks();
        return check;
    }
    // The surface of the screen target has to be gone before the reset; the release also clears
    // the pointer in the texture record.
    if (s.screenTargets[0]) ReleaseSurface(s.screenTargets[0]->surface);
    ReleaseSurface(s.msDepth);
    // BuildPresentParams has just set this again from the depth format.
    if (p.multiSampleType) s.present.enableAutoDepthStencil = 0;
    // A first failure turns into waiting and retrying until a reset succeeds, so past this point
    // no error is returned.
    if (s.gpu->Reset(&s.present) != GPU_OK) WaitAndReset();
    if (p.multiSampleType) MakeMultisampledDepth();
    // A reset puts render states back to their defaults, so this one is written again.
    RenderState_ForceSet(GPU_RS_MULTISAMPLEANTIALIAS, p.multiSampleType ? 1 : 0);
    TakeDefaultSurfaces();
    ClearCaches();
    System_RunDeviceResetHooks();
    System_RunPostResetCallbacks();
    return GRAPHICS_OK;
}

// Starts from the current parameters, so whatever the mode does not define stays as it is. The
// result is always a full-screen request.
int Graphics_SelectMode(int adapter, int mode)
{
    const DisplayMode *m = Graphics_GetMode(adapter, mode);
    if (!m) return GRAPHICS_NO_SUCH_ADAPTER;
    GraphicsParams p = s.params;
    p.width = m->width;
    p.height = m->height;
    p.backBufferFormat = m->format;
    p.refreshRate = m->refreshRate;
    p.adapter = adapter;
    p.windowed = 0;
    return Graphics_Reset(&p);
}

int Graphics_IsInitialised() { return s.initialised; }
int Graphics_HasDevice() { return s.gpu && s.gpu->HasDevice(); }
void Graphics_GetParams(GraphicsParams *out) { if (out) *out = s.params; }
// Stores the record only; the device and its present parameters are left alone.
void Graphics_SetParams(const GraphicsParams *in) { if (in) s.params = *in; }

// ---------------------------------------------------------------- caches

void Graphics_SetVertexStream(int stream, GpuVertexBuffer *buffer, uint32_t stride)
{
    // A buffer already recorded for the stream is not sent again, so code that binds around this
    // cache has to call Graphics_ClearDeviceCaches afterwards.
    if (stream < 0 || stream >= 8 || s.streams[stream] == buffer) return;
    s.streams[stream] = buffer;
    if (Graphics_HasDevice()) s.gpu->SetStreamSource(stream, buffer, 0, stride);
}

// Returns the previous buffer so that a caller can restore it.
GpuIndexBuffer *Graphics_SetIndices(GpuIndexBuffer *buffer)
{
    GpuIndexBuffer *previous = s.indices;
    if (previous == buffer) return previous;
    s.indices = buffer;
    if (Graphics_HasDevice()) s.gpu->SetIndices(buffer);
    return previous;
}

int Graphics_SetRenderTarget(int index, GpuSurface *surface)
{
    return Graphics_HasDevice() ? s.gpu->SetRenderTarget(index, surface) : GPU_ERR_INVALID_CALL;
}

void Graphics_ClearDeviceCaches() { ClearCaches(); }

// ---------------------------------------------------------------- queries

GpuDevice *Graphics_GetDevice() { return s.gpu; }
// One object serves both as the device and as the Direct3D interface.
GpuDevice *Graphics_GetDirect3D() { return s.gpu; }

// Follows the same cases as BuildPresentParams, so width and height agree with the back buffer
// that was asked for.
uint32_t Graphics_GetWidth()
{
    if (!s.params.windowed || s.params.windowedUsesSize) return s.params.width;
    return (uint32_t)(s.client.right - s.client.left);
}

uint32_t Graphics_GetHeight()
{
    if (!s.params.windowed || s.params.windowedUsesSize) return s.params.height;
    return (uint32_t)(s.client.bottom - s.client.top);
}

uint32_t Graphics_GetDisplayWidth() { return s.params.windowed ? s.desktop.width : s.params.width; }
uint32_t Graphics_GetDisplayHeight() { return s.params.windowed ? s.desktop.height : s.params.height; }

// Asks the window on each call, so it follows a window that has moved; the stored client rectangle
// has its origin at 0, 0.
int32_t Graphics_GetClientX()
{
    if (!s.params.windowed) return 0;
    int l = 0, t = 0, r = 0, b = 0;
    OsWindow *w = OsWindow_Get();
    return w && OsWindow_GetRect(w, &l, &t, &r, &b) ? l : 0;
}

int32_t Graphics_GetClientY()
{
    if (!s.params.windowed) return 0;
    int l = 0, t = 0, r = 0, b = 0;
    OsWindow *w = OsWindow_Get();
    return w && OsWindow_GetRect(w, &l, &t, &r, &b) ? t : 0;
}

// Grows the client rectangle by the borders to get the outer frame, the form in which
// Graphics_Reset expects it.
void Graphics_UpdateWindowRect()
{
    OsWindow *w = OsWindow_Get();
    int l = 0, t = 0, r = 0, b = 0;
    if (!w || !OsWindow_GetRect(w, &l, &t, &r, &b)) return;
    int top = 0, left = 0, bottom = 0, right = 0;
    OsWindow_GetBorders(w, &top, &left, &bottom, &right);
    s.params.windowRect = GraphicsRect{l - left, t - top, r + right, b + bottom};
}

uint32_t Graphics_GetBackBufferFormat() { return s.params.backBufferFormat; }
uint32_t Graphics_GetOpaqueBackBufferFormat() { return Opaque(s.params.backBufferFormat); }
uint32_t Graphics_GetRefreshRate() { return s.params.windowed ? s.desktop.refreshRate : s.params.refreshRate; }
int32_t Graphics_GetAdapter() { return s.params.adapter; }
int32_t Graphics_GetAdapterCount() { return s.adapterCount; }

int Graphics_GetAdapterCaps(GpuCaps *out, int adapter)
{
    if (!s.gpu || !out) return 1;
    return s.gpu->GetDeviceCaps(adapter, s.deviceType ? s.deviceType : GPU_DEVTYPE_HAL, out) == GPU_OK ? 0 : 1;
}

const GpuCaps *Graphics_GetCaps() { return &s.caps; }
const GpuDisplayMode *Graphics_GetDesktopMode() { return &s.desktop; }

GraphicsAdapter *Graphics_GetAdapterRecord(int adapter)
{
    return adapter >= 0 && adapter < s.adapterCount ? &s.adapters[adapter] : nullptr;
}

int32_t Graphics_GetModeCount(int adapter)
{
    GraphicsAdapter *a = Graphics_GetAdapterRecord(adapter);
    return a ? a->modeCount : 0;
}

// The modes are the usable ones, ordered by width, height, refresh rate and format. The pointer
// goes into the adapter's list and is valid until Graphics_ReleaseDirect3D.
const DisplayMode *Graphics_GetMode(int adapter, int index)
{
    GraphicsAdapter *a = Graphics_GetAdapterRecord(adapter);
    if (!a || index < 0 || index >= a->modeCount) return nullptr;
    return &a->modes[index];
}

int Graphics_IsMultisampled() { return s.params.multiSampleType != 0; }
int Graphics_UseVertexShaders() { return s.params.useVertexShaders; }
int Graphics_UsePixelShaders() { return s.params.usePixelShaders; }

// Asks two things: whether the depth format exists at all under this display format, and whether
// it can be paired with the render target format.
int Graphics_CheckDepthFormat(int adapter, uint32_t depthFormat, uint32_t renderTargetFormat)
{
    if (!s.gpu) return 0;
    uint32_t display = Opaque(renderTargetFormat);
    if (s.gpu->CheckDeviceFormat(adapter, s.deviceType, display, GPU_USAGE_DEPTHSTENCIL, GPU_RTYPE_SURFACE,
                                 depthFormat) != GPU_OK)
        return 0;
    return s.gpu->CheckDepthStencilMatch(adapter, s.deviceType, display, renderTargetFormat, depthFormat) == GPU_OK;
}

int Graphics_CheckMode(int adapter, uint32_t format, int windowed)
{
    return s.gpu && s.gpu->CheckDeviceType(adapter, GPU_DEVTYPE_HAL, Opaque(format), format, windowed) == GPU_OK;
}

int Graphics_CheckMultiSample(int adapter, uint32_t format, int windowed, uint32_t type)
{
    return s.gpu &&
           s.gpu->CheckDeviceMultiSampleType(adapter, GPU_DEVTYPE_HAL, format, windowed, type, nullptr) == GPU_OK;
}

void Graphics_AdjustPair(float *, float *) {}

void Graphics_EvictManagedResources()
{
    if (Graphics_HasDevice()) s.gpu->EvictManagedResources();
}

int Graphics_CapsIsPureDevice(const GpuCaps *caps) { return caps && (caps->devCaps & GPU_DEVCAPS_PUREDEVICE) ? 1 : 0; }
int Graphics_CapsPixelShaderMajor(const GpuCaps *caps) { return caps ? GpuCaps_ShaderMajor(caps->pixelShaderVersion) : 0; }
float Graphics_Pow(float a, float b) { return powf(a, b); }

const char *Graphics_GetErrorName(int result)
{
    switch (result) {
    case GPU_OK: return "D3D_OK";
    case GPU_ERR_OUT_OF_VIDEO_MEMORY: return "D3DERR_OUTOFVIDEOMEMORY";
    case GPU_ERR_WRONG_TEXTURE_FORMAT: return "D3DERR_WRONGTEXTUREFORMAT";
    case GPU_ERR_UNSUPPORTED_COLOR_OPERATION: return "D3DERR_UNSUPPORTEDCOLOROPERATION";
    case GPU_ERR_UNSUPPORTED_COLOR_ARG: return "D3DERR_UNSUPPORTEDCOLORARG";
    case GPU_ERR_UNSUPPORTED_ALPHA_OPERATION: return "D3DERR_UNSUPPORTEDALPHAOPERATION";
    case GPU_ERR_UNSUPPORTED_ALPHA_ARG: return "D3DERR_UNSUPPORTEDALPHAARG";
    case GPU_ERR_TOO_MANY_OPERATIONS: return "D3DERR_TOOMANYOPERATIONS";
    case GPU_ERR_CONFLICTING_TEXTURE_FILTER: return "D3DERR_CONFLICTINGTEXTUREFILTER";
    case GPU_ERR_UNSUPPORTED_FACTOR_VALUE: return "D3DERR_UNSUPPORTEDFACTORVALUE";
    case GPU_ERR_CONFLICTING_RENDER_STATE: return "D3DERR_CONFLICTINGRENDERSTATE";
    case GPU_ERR_UNSUPPORTED_TEXTURE_FILTER: return "D3DERR_UNSUPPORTEDTEXTUREFILTER";
    case GPU_ERR_CONFLICTING_TEXTURE_PALETTE: return "D3DERR_CONFLICTINGTEXTUREPALETTE";
    case GPU_ERR_DRIVER_INTERNAL: return "D3DERR_DRIVERINTERNALERROR";
    case GPU_ERR_NOT_FOUND: return "D3DERR_NOTFOUND";
    case GPU_ERR_MORE_DATA: return "D3DERR_MOREDATA";
    case GPU_ERR_DEVICE_LOST: return "D3DERR_DEVICELOST";
    case GPU_ERR_DEVICE_NOT_RESET: return "D3DERR_DEVICENOTRESET";
    case GPU_ERR_NOT_AVAILABLE: return "D3DERR_NOTAVAILABLE";
    case GPU_ERR_INVALID_DEVICE: return "D3DERR_INVALIDDEVICE";
    case GPU_ERR_INVALID_CALL: return "D3DERR_INVALIDCALL";
    default: return "GENERIC ERROR";
    }
}

GpuSurface *Graphics_GetBackBuffer() { return s.backBuffer; }
GpuSurface *Graphics_GetDepthStencil() { return s.depthStencil; }
float Graphics_GetAspectFactor() { return s.aspect; }

// On a lost device this blocks until recovery is complete, yet still returns the original code, so
// the caller can tell that its call was lost.
int Graphics_CheckDeviceResult(int result)
{
    if (result == GPU_ERR_DEVICE_LOST && s.initialised) RecoverLostDevice();
    return result;
}

// ---------------------------------------------------------------- gamma

void Graphics_SetGamma(int calibrate, float gamma)
{
    // Written as a negation so that a NaN ends up at 0.5 as well.
    if (!(gamma >= 0.5f)) gamma = 0.5f;
    if (gamma > 6.0f) gamma = 6.0f;
    GpuGammaRamp ramp;
    for (int i = 0; i < 256; ++i) {
        // A hair above the exact value so that gamma 1 gives i x 257 despite rounding.
        double v = pow((double)i / 255.0, 1.0 / (double)gamma) * 65535.0 + 1e-6;
        // Truncates to 16 bits: with gamma 2, entry 64 is sqrt(64 / 255) * 65535 = 32831.
        uint16_t e = v >= 65535.0 ? 65535 : (uint16_t)v;
        ramp.red[i] = ramp.green[i] = ramp.blue[i] = e;
    }
    if (Graphics_HasDevice()) s.gpu->SetGammaRamp(0, calibrate ? 1 : 0, &ramp);
}

// ---------------------------------------------------------------- frame

int Graphics_BeginScene()
{
    if (!Graphics_HasDevice()) return GPU_ERR_INVALID_CALL;
    int r = s.gpu->BeginScene();
    // Set only when the device accepted the scene, whereas Graphics_EndScene clears it whatever
    // the device answers.
    if (r == GPU_OK) s.sceneOpen = 1;
    return r;
}

int Graphics_EndScene()
{
    if (!Graphics_HasDevice()) return GPU_ERR_INVALID_CALL;
    s.sceneOpen = 0;
    return s.gpu->EndScene();
}

int Graphics_IsSceneOpen() { return s.sceneOpen; }

// Holds the pace at 50 frames a second, then copies the screen target and presents. Inside an open
// scene it still waits, clears the caches and runs the frame hooks, but neither copies nor
// presents.
void Graphics_Present()
{
    if (!s.initialised) return;
    if (!s.params.windowed) s.presentCount++;
    uint64_t frequency = Clock_GetFrequency();
    uint64_t now = Clock_GetCounter();
    if (s.lastPresent) {
        float threshold = 0.02f * (float)frequency;
        // Unsigned subtraction of the low 32 bits stays right across a wrap: from 0xFFFFFFF0 to
        // 0x10 is 0x20 counts.
        float elapsed = (float)(uint32_t)((uint32_t)now - (uint32_t)s.lastPresent);
        // A frame that took longer than the pace: the next deadline counts
        // from this present, so the lost time is not made up.
        if (elapsed > threshold) s.lateFrames++;
        // Sleep through most of the wait and spin only the last stretch, so
        // an idle frame does not burn a core yet the pace stays exact (a
        // sleep can overshoot by a scheduler tick; the spin cannot).
        float margin = 0.0015f * (float)frequency;
        float perMs = (float)frequency / 1000.0f;
        while (elapsed < threshold) {
            float left = threshold - elapsed;
            // At 10,000,000 counts a second with 5 ms left, (50000 - 15000) / 10000 gives a sleep
            // of 3 ms, and the loop then measures again.
            if (left > margin + perMs && perMs > 0.0f) Clock_Sleep((uint32_t)((left - margin) / perMs));
            now = Clock_GetCounter();
            elapsed = (float)(uint32_t)((uint32_t)now - (uint32_t)s.lastPresent);
        }
    }
    // The reported frame time is the nominal fiftieth of a second, not a measurement. The
    // fallbacks cover a clock frequency of 0 or one too small to divide.
    uint64_t step = frequency / 50;
    s.frameTime = frequency ? (float)((double)step / (double)frequency) : 0.02f;
    float rate = s.frameTime > 0.0f ? 1.0f / s.frameTime : 50.0f;
    s.frameRate = (int32_t)rate;
    // The cast truncates, so this rounds to the nearest whole rate: 49.9 becomes 50.
    if (rate - (float)s.frameRate > 0.5f) s.frameRate++;
    s.lastPresent = now;

    if (!s.sceneOpen) {
        // Does nothing if the frame was already copied. It must run before newFrame is set again
        // for the next frame.
        Graphics_CopyScreenTarget(1);
        // An intermediate copy may have made slot 1 the default target, so the next frame is
        // pointed back at slot 0.
        if (s.screenTargets[0] && Viewport_IsInitialised()) Viewport_SetDefaultRenderTarget(s.screenTargets[0]);
        s.newFrame = 1;
        Graphics_CheckDeviceResult(s.gpu->Present());
    }
    // Makes the next frame bind its buffers afresh.
    ClearCaches();
    System_RunFrameHooks();
}

// Presents until the count is a multiple of the chain length, which is the back buffers plus the
// front one. With one back buffer and a count of 5, one more present reaches 6. A lost device ends
// the loop, since recovery has set the count to 0.
void Graphics_FlipToFirstBuffer()
{
    if (s.params.windowed || !Graphics_HasDevice()) return;
    uint32_t cycle = s.params.backBufferCount + 1;
    while (s.presentCount % cycle != 0) {
        s.presentCount++;
        if (Graphics_CheckDeviceResult(s.gpu->Present()) == GPU_ERR_DEVICE_LOST) break;
    }
}

uint32_t Graphics_GetLateFrameCount() { return s.lateFrames; }

float Graphics_GetFrameTime(int32_t *frameRate)
{
    if (frameRate) *frameRate = s.frameRate;
    return s.frameTime;
}

void Graphics_SetDrawingMark(int32_t value) { s.drawingMark = value; }
int32_t Graphics_GetDrawingMark() { return s.drawingMark; }

// ---------------------------------------------------------------- screen target

void Graphics_CopyScreenTarget(int toBackBuffer)
{
    // Draws the current source slot as one textured quad, saving the states it changes and
    // restoring them at the end. Nonzero toBackBuffer makes the frame's final copy; 0 makes an
    // intermediate copy into slot 1, which the final copy then reads.
    TextureRecord *target = s.screenTargets[s.copyIndex];
    if (!s.params.useScreenTarget || !target || !s.newFrame || !Graphics_HasDevice()) return;
    if (!toBackBuffer && !s.screenTargets[1]) return;
    if (s.params.multiSampleType) {
        // With multisampling the screen area is copied straight to the back buffer, whichever copy
        // was asked for, and no quad is drawn.
        GpuRect r{0, 0, (int32_t)s.params.width, (int32_t)s.params.height};
        s.gpu->StretchRect(target->surface, &r, s.backBuffer, &r, GPU_TEXF_NONE);
        Viewport_SetColourTarget(s.backBuffer);
        s.newFrame = 0;
        return;
    }
    // Each of these calls returns the previous value, which is kept for the restore below.
    uint32_t msaa = RenderState_Swap(GPU_RS_MULTISAMPLEANTIALIAS, 0);
    uint32_t alphaTest = RenderState_SetAlphaTestEnable(0);
    uint32_t blend = RenderState_SetAlphaBlendEnable(0);
    uint32_t cull = RenderState_SetCullMode(GPU_CULL_NONE);
    uint32_t colorOp = RenderState_SetColorOp(0, GPU_TOP_SELECTARG1);
    uint32_t alphaOp = RenderState_SetAlphaOp(0, GPU_TOP_SELECTARG1);
    uint32_t colorArg = RenderState_SetColorArg1(0, GPU_TA_TEXTURE);
    uint32_t alphaArg = RenderState_SetAlphaArg1(0, GPU_TA_TEXTURE);
    Shader_Select(nullptr, 0);
    if (s.screenShader) Shader_Select(s.screenShader, 0);
    else s.gpu->SetFVF(GPU_FVF_XYZRHW | GPU_FVF_TEX1);
    Texture_Set(target, 0);
    GpuViewport kept;
    // Direct3D 9 resets the viewport when the render target changes. The intermediate copy puts
    // this one back, since drawing goes on afterwards.
    s.gpu->GetViewport(&kept);
    if (toBackBuffer) {
        Graphics_SetVertexStream(0, s.quads[0], sizeof(QuadVertex));
        Viewport_SetColourTarget(s.backBuffer);
        s.copyIndex = 0;
    } else {
        Graphics_SetVertexStream(0, s.quads[1], sizeof(QuadVertex));
        Viewport_SetDefaultRenderTarget(s.screenTargets[1]);
        GpuSurface *top = nullptr;
        if (s.screenTargets[1]->deviceTexture) s.gpu->GetSurfaceLevel(s.screenTargets[1]->deviceTexture, 0, 0, &top);
        if (top) {
            Viewport_SetColourTarget(top);
            // Drops the reference that GetSurfaceLevel handed out.
            s.gpu->Release(top);
        }
        s.copyIndex = 1;
        s.gpu->SetViewport(&kept);
    }
    uint32_t zEnable = RenderState_SetZEnable(0);
    uint32_t zWrite = RenderState_SetZWriteEnable(0);
    int opened = 0;
    // Drawing has to happen inside a scene. One is opened only if none is open, and only that one
    // is closed again, so the caller's scene goes on.
    if (!s.sceneOpen) opened = Graphics_BeginScene() == GPU_OK;
    s.gpu->DrawPrimitive(GPU_PT_TRIANGLESTRIP, 0, 2);
    if (opened) Graphics_EndScene();
    // An intermediate copy leaves the flag set, because the final copy is still to come.
    if (toBackBuffer) s.newFrame = 0;
    RenderState_SetZEnable(zEnable);
    RenderState_SetZWriteEnable(zWrite);
    RenderState_SetColorOp(0, colorOp);
    RenderState_SetAlphaOp(0, alphaOp);
    RenderState_SetColorArg1(0, colorArg);
    RenderState_SetAlphaArg1(0, alphaArg);
    RenderState_SetCullMode(cull);
    RenderState_SetAlphaBlendEnable(blend);
    RenderState_SetAlphaTestEnable(alphaTest);
    RenderState_Swap(GPU_RS_MULTISAMPLEANTIALIAS, msaa);
}

// Without a screen target there is nothing to copy, which counts as done.
int Graphics_IsScreenTargetCopied()
{
    if (!s.params.useScreenTarget) return 1;
    return s.newFrame ? 0 : 1;
}

// Keeps only the pointer; Graphics_DeInit empties the slots without destroying the textures. Slots
// other than 0 and 1 are ignored.
void Graphics_SetScreenTarget(int slot, TextureRecord *texture)
{
    if (slot >= 0 && slot < 2) s.screenTargets[slot] = texture;
}

TextureRecord *Graphics_GetScreenTarget(int slot) { return slot >= 0 && slot < 2 ? s.screenTargets[slot] : nullptr; }

// A screen target that has a device texture can be sampled and is returned as it is. One with only
// a surface is copied into the grab texture, which is returned instead. Null when slot 0 is empty.
TextureRecord *Graphics_CopyBackBufferToTexture()
{
    TextureRecord *target = s.screenTargets[0];
    if (target && !target->deviceTexture) {
        TextureRecord *grab = Texture_GetGrabTexture();
        if (grab && grab->deviceTexture && target->surface && Graphics_HasDevice()) {
            GpuSurface *dst = nullptr;
            if (s.gpu->GetSurfaceLevel(grab->deviceTexture, 0, 0, &dst) == GPU_OK) {
                s.gpu->StretchRect(target->surface, nullptr, dst, nullptr, GPU_TEXF_NONE);
                s.gpu->Release(dst);
            }
        }
        return grab;
    }
    return target;
}

// ---------------------------------------------------------------- vertical blank

void Graphics_SetVBlankCallback(GraphicsVBlankCallback callback)
{
    // Clearing the callback returns only after a running one has finished, so the caller may then
    // free what it used. A clear from inside the callback is the exception.
    if (!s.section) return;
    if (callback) {
        OsCriticalSection_Enter(s.section);
        s.callback = callback;
        OsCriticalSection_Leave(s.section);
        // One timer for the module's life: setting a callback again must not
        // add a second source of vertical blanks.
        if (!s.timer) s.timer = OsThread_Create(VBlankTimer, nullptr);
        return;
    }
    OsCriticalSection_Enter(s.section);
    s.callback = nullptr;
    // Drops a blank nobody serviced, so that a callback set later does not start with an old one.
    s.pending = 0;
    OsCriticalSection_Leave(s.section);
    // Called from inside the callback itself: it returns to us, no wait.
    if (t_inVBlankCallback) return;
    for (;;) {
        // The section is left between looks, because Graphics_ServiceVBlank needs it to clear
        // busy.
        OsCriticalSection_Enter(s.section);
        int busy = s.busy;
        OsCriticalSection_Leave(s.section);
        if (!busy) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

GraphicsVBlankCallback Graphics_GetVBlankCallback() { return s.callback; }

// Runs the callback on the calling thread, at most once for each pending mark, and returns 1 if it
// ran. A second caller gets 0 while the first is still inside the callback.
int Graphics_ServiceVBlank()
{
    if (!s.section) return 0;
    OsCriticalSection_Enter(s.section);
    if (!s.pending || s.busy || !s.callback) {
        OsCriticalSection_Leave(s.section);
        return 0;
    }
    s.pending = 0;
    s.busy = 1;
    GraphicsVBlankCallback cb = s.callback;
    // The callback runs outside the section, so it may itself call Graphics_SetVBlankCallback, and
    // the worker is not held up. The pointer was copied first because it can be changed as soon as
    // the section is free.
    OsCriticalSection_Leave(s.section);
    t_inVBlankCallback = 1;
    cb();
    t_inVBlankCallback = 0;
    OsCriticalSection_Enter(s.section);
    s.busy = 0;
    OsCriticalSection_Leave(s.section);
    return 1;
}

// Counts the blanks the worker has seen, including those that led to no callback.
uint32_t Graphics_GetVBlankCount() { return s.vblankCount.load(); }
