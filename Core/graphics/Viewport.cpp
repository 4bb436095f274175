/*
 * Keeps a pool of viewports, each a rectangle with a colour and a depth surface, and binds the
 * chosen one to the device. Setting a rectangle or target changes just the record; Viewport_Select
 * later binds the surfaces that differ from the last bound ones and sets the clipped rectangle.
 * Records hold counted references to their surfaces, taken with Hold or TopLevel and given back
 * with Drop. A lost device drops them, and the reset code rebuilds them from the targets and sizes
 * kept in the records. Viewport_Init must come first, as it makes the default viewport that
 * Resolve puts in place of null.
 */
#include "Core/graphics/Viewport.h"

#include "Core/graphics/Graphics.h"
#include "Core/graphics/Texture.h"
#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/NodePool.h"
#include "Core/system/System.h"
#include "platform/os/OsMessageBox.h"

#include <cstring>

namespace {

// Texture creation flag of a render target.
constexpr uint32_t kRenderTargetTexture = 0x02;

// boundColour and boundDepth are plain copies of the last bound pointers, without a reference.
// They serve for comparison, and null forces the next Viewport_Select to bind again.
struct State {
    int initialised;
    ViewportParams params;
    NodePool pool;
    void *memory;
    ViewportRecord *defaultViewport;
    ViewportRecord *current;
    GpuSurface *boundColour;
    GpuSurface *boundDepth;
    int fakeMultisampleMade;
};
State s;

GpuDevice *Dev() { return Graphics_HasDevice() ? Graphics_GetDevice() : nullptr; }

// Gives null only while there is no default viewport, which is why callers still test the result.
ViewportRecord *Resolve(ViewportRecord *v) { return v ? v : s.defaultViewport; }

// Makes a slot share a surface. The new reference is taken before the old one is released, so
// storing the surface a slot already holds cannot bring its count to zero in between.
void Hold(GpuSurface *&slot, GpuSurface *surface)
{
    GpuDevice *d = Graphics_GetDevice();
    if (surface && d) d->AddRef(surface);
    if (slot && d) d->Release(slot);
    slot = surface;
}

// Gives back the slot's reference and empties it, so a second call does nothing.
void Drop(GpuSurface *&slot)
{
    if (slot) {
        if (GpuDevice *d = Graphics_GetDevice()) d->Release(slot);
    }
    slot = nullptr;
}

// The top level of a texture (a new reference), or its kept surface for a
// multisampled target without a device texture.
GpuSurface *TopLevel(TextureRecord *t)
{
    if (!t) return nullptr;
    GpuDevice *d = Dev();
    if (!d) return nullptr;
    if (t->deviceTexture) {
        GpuSurface *top = nullptr;
        d->GetSurfaceLevel(t->deviceTexture, 0, 0, &top);
        return top;
    }
    // The extra reference makes both paths alike: the caller owns what it gets and stores it
    // without Hold.
    if (t->surface) d->AddRef(t->surface);
    return t->surface;
}

int IsScreenTarget(const TextureRecord *t)
{
    return t && (t == Graphics_GetScreenTarget(0) || t == Graphics_GetScreenTarget(1));
}

// Records the rectangle as parts of the drawing area, so that a device reset can scale it to a new
// size. With a width of 1280, x 320 and width 640 become 0.25 and 0.5. An area of zero size gives
// 0 instead of a division by zero.
void SetFractions(ViewportRecord *v)
{
    float w = (float)Graphics_GetWidth(), h = (float)Graphics_GetHeight();
    v->fracX = w > 0 ? (float)v->x / w : 0.0f;
    v->fracY = h > 0 ? (float)v->y / h : 0.0f;
    v->fracWidth = w > 0 ? (float)v->width / w : 0.0f;
    v->fracHeight = h > 0 ? (float)v->height / h : 0.0f;
}

// Creates a depth surface from the size, format and sample type kept in the record. Without a
// device the slot stays null, and the reset hook tries again.
void MakeOwnDepth(ViewportRecord *v)
{
    Drop(v->depthSurface);
    GpuDevice *d = Dev();
    if (!d) return;
    GraphicsParams gp;
    Graphics_GetParams(&gp);
    d->CreateDepthStencilSurface(v->depthWidth, v->depthHeight, v->depthFormat, v->depthMultiSample,
                                 v->depthMultiSample ? gp.multiSampleQuality : 0, 0, &v->depthSurface);
}

// Drops the surface references but keeps the render targets, depth textures and depth sizes, from
// which OnDeviceResetHook gets the surfaces back.
void OnDeviceLost()
{
    for (void *n = NodePool_First(&s.pool); n; n = NodePool_Next(n)) {
        ViewportRecord *v = (ViewportRecord *)n;
        Drop(v->colourSurface);
        Drop(v->depthSurface);
    }
    s.boundColour = s.boundDepth = nullptr;
}

// Restores rectangles and surfaces after a reset. The colour surface of a swap chain viewport is
// left alone, since it has to be supplied through Viewport_SetSwapChainSurfaces.
void OnDeviceResetHook()
{
    uint32_t w = Graphics_GetWidth(), h = Graphics_GetHeight();
    for (void *n = NodePool_First(&s.pool); n; n = NodePool_Next(n)) {
        ViewportRecord *v = (ViewportRecord *)n;
        if (v->followsScreen) {
            // The fractions are not recomputed here, so rounding does not build up over several
            // resets. Fractions 0.25 and 0.5 on a new width of 1920 give x 480 and width 960.
            v->x = (int32_t)(v->fracX * (float)w);
            v->y = (int32_t)(v->fracY * (float)h);
            v->width = (int32_t)(v->fracWidth * (float)w);
            v->height = (int32_t)(v->fracHeight * (float)h);
            if (v->height > 0) v->aspect = (float)v->width * Graphics_GetAspectFactor() / (float)v->height;
        }
        if (!v->swapChain) {
            if (v->renderTarget) {
                // TopLevel already returns an owned reference, so it replaces the old one
                // directly; Hold would count it twice.
                GpuSurface *top = TopLevel(v->renderTarget);
                Drop(v->colourSurface);
                v->colourSurface = top;
            } else {
                Hold(v->colourSurface, Graphics_GetBackBuffer());
            }
        }
        if (!v->ownDepth) {
            // A viewport without its own depth follows the device's depth surface. One with its
            // own is rebuilt only if its slot is empty, from the depth texture if it has one,
            // otherwise from the stored size.
            if (!v->swapChain) Hold(v->depthSurface, Graphics_GetDepthStencil());
        } else if (!v->depthSurface) {
            if (v->depthTexture) v->depthSurface = TopLevel(v->depthTexture);
            else MakeOwnDepth(v);
        }
    }
}

// Null for other codes, which makes the caller show no message.
const char *SurfaceErrorText(int result)
{
    switch (result) {
    case GPU_ERR_OUT_OF_MEMORY: return "E_OUTOFMEMORY";
    case GPU_ERR_OUT_OF_VIDEO_MEMORY: return "D3DERR_OUTOFVIDEOMEMORY";
    case GPU_ERR_NOT_AVAILABLE: return "D3DERR_NOTAVAILABLE";
    case GPU_ERR_INVALID_CALL: return "D3DERR_INVALIDCALL";
    default: return nullptr;
    }
}

} // namespace

// With null params it only returns the tag.
int32_t Viewport_GetDefaults(ViewportParams *params)
{
    int32_t tag = System_GetModuleTag("Viewport.cpp");
    if (params) {
        params->tag = tag;
        params->count = 8;
    }
    return tag;
}

int Viewport_Init(ViewportParams *params)
{
    memset(&s, 0, sizeof s);
    if (params) s.params = *params;
    else Viewport_GetDefaults(&s.params);
    // A count of zero or less would give an empty pool, without room even for the default
    // viewport.
    if (s.params.count <= 0) s.params.count = 8;
    s.memory = Heap_Alloc((uint32_t)(sizeof(ViewportRecord) * (uint32_t)s.params.count));
    if (!s.memory) return 1;
    NodePool_Init(&s.pool, (uint32_t)s.params.count, sizeof(ViewportRecord), s.memory, 0);
    System_AddDeviceHooks(OnDeviceLost, OnDeviceResetHook);
    System_SetViewportResetHook(Viewport_OnDeviceReset);
    // Set before Viewport_Create, which refuses to work otherwise. The default viewport must in
    // turn exist before Viewport_SetupScreenTarget, which returns at once without it.
    s.initialised = 1;
    s.defaultViewport = Viewport_Create();
    Viewport_SetupScreenTarget();
    s.current = s.defaultViewport;
    Destruct_Push(Destruct_GetMainStack(), Viewport_DeInit);
    return 0;
}

void Viewport_DeInit()
{
    if (!s.initialised) return;
    // The hooks go first, so that none can walk the pool once its memory is freed.
    System_RemoveDeviceHooks(OnDeviceLost, OnDeviceResetHook);
    System_SetViewportResetHook(nullptr);
    // Takes the first node until none is left, as each pass frees it. Viewport_Destroy would not
    // do here: it refuses the default viewport, and the loop would never end.
    while (void *n = NodePool_First(&s.pool)) {
        ViewportRecord *v = (ViewportRecord *)n;
        Drop(v->colourSurface);
        Drop(v->depthSurface);
        NodePool_Free(&s.pool, v);
    }
    Heap_Free(s.memory);
    memset(&s, 0, sizeof s);
}

int Viewport_IsInitialised() { return s.initialised; }

ViewportRecord *Viewport_Create()
{
    if (!s.initialised) return nullptr;
    ViewportRecord *v = (ViewportRecord *)NodePool_Alloc(&s.pool, nullptr);
    if (!v) return nullptr;
    // The link lies inside the record, so it is saved around the memset that clears the other
    // fields.
    ViewportRecord *link = v->next;
    memset(v, 0, sizeof *v);
    v->next = link;
    Hold(v->colourSurface, Graphics_GetBackBuffer());
    Hold(v->depthSurface, Graphics_GetDepthStencil());
    v->followsScreen = 1;
    GraphicsParams gp;
    Graphics_GetParams(&gp);
    // The default viewport itself skips this, since s.defaultViewport is still null while it is
    // being created. Later viewports start on the default's target and depth surface when a screen
    // target is in use.
    if (gp.useScreenTarget && s.defaultViewport && s.defaultViewport != v) {
        Viewport_CopyRenderTarget(v, s.defaultViewport);
        Viewport_ShareDepthBuffer(v, s.defaultViewport);
    }
    Viewport_SetRect(v, 0, 0, (int32_t)Graphics_GetWidth(), (int32_t)Graphics_GetHeight());
    return v;
}

void Viewport_Destroy(ViewportRecord *v)
{
    // The default viewport cannot be destroyed, because null arguments, orphaned children and the
    // current selection fall back on it.
    if (!v || !s.initialised || v == s.defaultViewport) return;
    Drop(v->colourSurface);
    Drop(v->depthSurface);
    if (s.current == v) s.current = s.defaultViewport;
    // Children would otherwise keep a pointer to a freed node. With a null parent they clip to the
    // default viewport.
    for (void *n = NodePool_First(&s.pool); n; n = NodePool_Next(n))
        if (((ViewportRecord *)n)->parent == v) ((ViewportRecord *)n)->parent = nullptr;
    NodePool_Free(&s.pool, v);
}

ViewportRecord *Viewport_GetCurrent() { return s.current; }
ViewportRecord *Viewport_GetDefault() { return s.defaultViewport; }

// Works in four steps: clip the rectangle, settle which screen surface applies, bind changed
// surfaces, then set the device viewport. The record's own rectangle is never altered by the
// clipping.
void Viewport_Select(ViewportRecord *viewport)
{
    ViewportRecord *v = Resolve(viewport);
    GpuDevice *d = Dev();
    if (!v || !d) return;
    int32_t left = v->x, top = v->y, right = v->x + v->width, bottom = v->y + v->height;
    // Clips edges, not sizes: in a parent 640 wide at x 0, a child at x 600 with width 100 has its
    // right edge cut from 700 to 640, leaving 40. Only the direct parent counts, not the parent's
    // parent. A child wholly outside ends with right below left, which becomes width 0 further
    // down.
    if (v->clipToParent) {
        ViewportRecord *p = Resolve(v->parent);
        int32_t pl = p->x, pt = p->y, pr = p->x + p->width, pb = p->y + p->height;
        if (left < pl) left = pl;
        if (top < pt) top = pt;
        if (right > pr) right = pr;
        if (bottom > pb) bottom = pb;
        if (left < 0) left = 0;
        if (top < 0) top = 0;
        if (right < 0) right = 0;
        if (bottom < 0) bottom = 0;
    }
    s.current = v;

    int toScreen = Viewport_DrawsToScreen(v);
    // The choice between back buffer and screen target is made anew at each selection, because the
    // setting or the copied state may have changed since the last one. A viewport on a texture of
    // its own is not touched.
    if (toScreen) {
        GraphicsParams gp;
        Graphics_GetParams(&gp);
        if (!gp.useScreenTarget || Graphics_IsScreenTargetCopied()) {
            if (IsScreenTarget(v->renderTarget)) {
                v->renderTarget = nullptr;
                Hold(v->colourSurface, Graphics_GetBackBuffer());
            }
        } else {
            TextureRecord *target = Graphics_GetScreenTarget(0);
            if (target && v->renderTarget != target) {
                v->renderTarget = target;
                GpuSurface *surface = TopLevel(target);
                Drop(v->colourSurface);
                v->colourSurface = surface;
            }
        }
    }

    // A null colour surface leaves the bound target in place, whereas a null depth surface is
    // passed on and unbinds depth.
    int rebound = 0;
    if (v->colourSurface && v->colourSurface != s.boundColour) {
        d->SetRenderTarget(0, v->colourSurface);
        s.boundColour = v->colourSurface;
        rebound = 1;
    }
    if (v->depthSurface != s.boundDepth) {
        d->SetDepthStencilSurface(v->depthSurface);
        s.boundDepth = v->depthSurface;
        rebound = 1;
    }

    GpuViewport now;
    d->GetViewport(&now);
    uint32_t w = (uint32_t)(right > left ? right - left : 0), h = (uint32_t)(bottom > top ? bottom - top : 0);
    // The device call is skipped if nothing changed. After a rebind the viewport is set even when
    // the numbers match, so it does not depend on what binding did to it.
    if (!rebound && now.x == (uint32_t)left && now.y == (uint32_t)top && now.width == w && now.height == h &&
        now.minZ == 0.0f && now.maxZ == 1.0f)
        return;

    // Keep the rectangle inside what it draws on: the drawing area for the
    // screen, the colour surface itself for any other target.
    uint32_t limitW, limitH;
    if (toScreen) {
        limitW = Graphics_GetWidth();
        limitH = Graphics_GetHeight();
    } else {
        // The zeroed description gives limits of 0 if there is no colour surface.
        GpuSurfaceDesc desc{};
        if (v->colourSurface) d->GetSurfaceDesc(v->colourSurface, &desc);
        limitW = desc.width;
        limitH = desc.height;
    }
    // With left 100, width 600 and a limit of 640, the width becomes 540. A left edge at or past
    // the limit gives 0, as the subtraction would wrap below zero.
    if ((uint32_t)left + w > limitW) w = limitW > (uint32_t)left ? limitW - (uint32_t)left : 0;
    if ((uint32_t)top + h > limitH) h = limitH > (uint32_t)top ? limitH - (uint32_t)top : 0;
    GpuViewport vp{(uint32_t)left, (uint32_t)top, w, h, 0.0f, 1.0f};
    d->SetViewport(&vp);
}

// Stores the rectangle and its fractions; the device sees it at the next Viewport_Select. It also
// resets the projection scale, so Viewport_SetProjectionScale has to be called after it. With an
// aspect factor of 1, 1280 by 720 gives about 1.78, and a zero height gives 1.
void Viewport_SetRect(ViewportRecord *viewport, int32_t x, int32_t y, int32_t width, int32_t height)
{
    ViewportRecord *v = Resolve(viewport);
    if (!v) return;
    v->x = x;
    v->y = y;
    v->width = width;
    v->height = height;
    SetFractions(v);
    v->xScale = 1.0f;
    v->aspect = height ? (float)width * Graphics_GetAspectFactor() / (float)height : 1.0f;
}

// Each output may be null, and none is written if there is no viewport.
void Viewport_GetRect(ViewportRecord *viewport, int32_t *x, int32_t *y, int32_t *width, int32_t *height)
{
    ViewportRecord *v = Resolve(viewport);
    if (!v) return;
    if (x) *x = v->x;
    if (y) *y = v->y;
    if (width) *width = v->width;
    if (height) *height = v->height;
}

// A viewport cannot be its own parent. A null parent is allowed and makes clipping use the default
// viewport.
void Viewport_SetParent(ViewportRecord *viewport, ViewportRecord *parent, int32_t clipToParent)
{
    ViewportRecord *v = Resolve(viewport);
    if (!v || parent == v) return;
    v->parent = parent;
    v->clipToParent = clipToParent;
}

ViewportRecord *Viewport_GetParent(ViewportRecord *viewport, int32_t *clipToParent)
{
    ViewportRecord *v = Resolve(viewport);
    if (!v) return nullptr;
    if (clipToParent) *clipToParent = v->clipToParent;
    return v->parent;
}

// For a viewport that follows the screen, a device reset computes the aspect again and replaces
// the value set here.
void Viewport_SetProjectionScale(ViewportRecord *viewport, float xScale, float aspect)
{
    ViewportRecord *v = Resolve(viewport);
    if (!v) return;
    v->xScale = xScale;
    v->aspect = aspect;
}

void Viewport_GetProjectionScale(ViewportRecord *viewport, float *xScale, float *aspect)
{
    ViewportRecord *v = Resolve(viewport);
    if (!v) return;
    if (xScale) *xScale = v->xScale;
    if (aspect) *aspect = v->aspect;
}

// Points the viewport at a texture, or at the back buffer for null. It leaves any swap chain and
// stops following the screen, so later resets no longer rescale its rectangle. The depth surface
// stays as it was, and the texture pointer is kept without a reference of its own.
void Viewport_SetRenderTarget(ViewportRecord *viewport, TextureRecord *texture)
{
    ViewportRecord *v = Resolve(viewport);
    if (!v) return;
    Drop(v->colourSurface);
    v->colourSurface = texture ? TopLevel(texture) : nullptr;
    if (!texture) Hold(v->colourSurface, Graphics_GetBackBuffer());
    v->renderTarget = texture;
    v->swapChain = nullptr;
    v->followsScreen = 0;
}

void Viewport_SetDefaultRenderTarget(TextureRecord *texture) { Viewport_SetRenderTarget(nullptr, texture); }

// Here null stands for the default only in `other`; a null `viewport` does nothing. If both
// already share a target, the surface and the followsScreen mark are left alone.
void Viewport_CopyRenderTarget(ViewportRecord *viewport, ViewportRecord *other)
{
    ViewportRecord *o = Resolve(other);
    if (!viewport || !o || viewport == o) return;
    if (viewport->renderTarget != o->renderTarget) Viewport_SetRenderTarget(viewport, o->renderTarget);
}

TextureRecord *Viewport_GetRenderTarget(ViewportRecord *viewport)
{
    ViewportRecord *v = Resolve(viewport);
    return v ? v->renderTarget : nullptr;
}

// Takes its own reference, so the caller keeps and releases its own.
void Viewport_SetColourSurface(ViewportRecord *viewport, GpuSurface *surface)
{
    ViewportRecord *v = Resolve(viewport);
    if (!v) return;
    Hold(v->colourSurface, surface);
    v->followsScreen = 0;
}

void Viewport_CreateDepthBuffer(ViewportRecord *viewport, uint32_t width, uint32_t height, uint32_t format,
                                uint32_t multiSampleType)
{
    ViewportRecord *v = Resolve(viewport);
    if (!v) return;
    // The description is stored before the surface is made, since MakeOwnDepth reads it now and
    // again after a device loss. A depth texture left in place would win over it in the reset
    // hook.
    v->ownDepth = 1;
    v->depthTexture = nullptr;
    v->depthWidth = width;
    v->depthHeight = height;
    v->depthFormat = format;
    v->depthMultiSample = multiSampleType;
    MakeOwnDepth(v);
    v->followsScreen = 0;
}

// Uses a given depth surface and notes its description. After a device loss the reset hook creates
// a new surface of the same size, format and sample type rather than finding the given one again.
void Viewport_SetDepthSurface(ViewportRecord *viewport, GpuSurface *surface)
{
    ViewportRecord *v = Resolve(viewport);
    if (!v) return;
    Hold(v->depthSurface, surface);
    v->ownDepth = 1;
    v->depthTexture = nullptr;
    GpuSurfaceDesc desc{};
    if (surface && Graphics_GetDevice()) Graphics_GetDevice()->GetSurfaceDesc(surface, &desc);
    v->depthWidth = desc.width;
    v->depthHeight = desc.height;
    v->depthFormat = desc.format;
    v->depthMultiSample = desc.multiSampleType;
}

void Viewport_SetDepthTexture(ViewportRecord *viewport, TextureRecord *texture)
{
    ViewportRecord *v = Resolve(viewport);
    if (!v) return;
    // The new surface is fetched before the old one is dropped, so setting the same texture again
    // is harmless.
    GpuSurface *top = TopLevel(texture);
    Drop(v->depthSurface);
    v->depthSurface = top;
    v->depthTexture = texture;
    v->ownDepth = 1;
}

// Both viewports then hold a reference to one surface. ownDepth is not set, so the sharing does
// not outlive a device reset by itself; Viewport_OnDeviceReset renews it for the screen target.
void Viewport_ShareDepthBuffer(ViewportRecord *viewport, ViewportRecord *other)
{
    ViewportRecord *o = Resolve(other);
    if (!viewport || !o || viewport == o) return;
    Hold(viewport->depthSurface, o->depthSurface);
}

void Viewport_SetSwapChainSurfaces(ViewportRecord *viewport, SwapChainRecord *swapChain, GpuSurface *colour,
                                   GpuSurface *depth)
{
    ViewportRecord *v = Resolve(viewport);
    if (!v) return;
    Drop(v->colourSurface);
    Drop(v->depthSurface);
    // Stored without Hold, because the caller's references pass to the viewport.
    v->colourSurface = colour;
    v->depthSurface = depth;
    v->swapChain = swapChain;
    v->renderTarget = nullptr;
    v->followsScreen = 0;
}

// Does not change the current viewport. As boundColour is updated, the next Viewport_Select
// notices the difference and binds its own surface again.
void Viewport_SetColourTarget(GpuSurface *surface)
{
    GpuDevice *d = Dev();
    if (!d || !surface || surface == s.boundColour) return;
    d->SetRenderTarget(0, surface);
    s.boundColour = surface;
}

// A null render target counts as the screen, as does either of the two screen targets.
int Viewport_DrawsToScreen(ViewportRecord *viewport)
{
    ViewportRecord *v = Resolve(viewport);
    if (!v) return 1;
    return !v->renderTarget || IsScreenTarget(v->renderTarget);
}

// Acts on whatever is bound to the device, so the viewport has to be selected first. Flags 3 clear
// colour, depth and stencil; flags 4 clear stencil and leave depth alone; flags without a known
// bit make no call.
void Viewport_Clear(uint32_t flags, uint32_t colour)
{
    GpuDevice *d = Dev();
    if (!d) return;
    uint32_t f = 0;
    if (flags & 1) f |= GPU_CLEAR_TARGET;
    if (flags & 2) f |= GPU_CLEAR_ZBUFFER | GPU_CLEAR_STENCIL;
    if (flags & 4) f |= GPU_CLEAR_STENCIL;
    if (f) d->Clear(0, nullptr, f, colour, 1.0f, 0);
}

void Viewport_SetScissorRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    GpuDevice *d = Dev();
    if (!d) return;
    const GpuRect r{left, top, right, bottom};
    d->SetScissorRect(&r);
}

// Same effect as Viewport_Clear with flags 3.
void Viewport_ClearAll(uint32_t colour)
{
    if (GpuDevice *d = Dev()) d->Clear(0, nullptr, GPU_CLEAR_TARGET | GPU_CLEAR_ZBUFFER | GPU_CLEAR_STENCIL, colour, 1.0f, 0);
}

// Builds the texture that stands in for the back buffer and gives it to the default viewport with
// a matching depth buffer. If screen targets are off or the texture cannot be made, the default
// viewport gets the back buffer surface.
void Viewport_SetupScreenTarget()
{
    ViewportRecord *def = s.defaultViewport;
    GpuDevice *d = Dev();
    if (!def || !d) return;
    GraphicsParams gp;
    Graphics_GetParams(&gp);
    if (!gp.useScreenTarget || !Texture_IsInitialised()) {
        Hold(def->colourSurface, Graphics_GetBackBuffer());
        return;
    }
    if (TextureRecord *old = Texture_Find("vp0_rt")) {
        // Cleared before the texture is destroyed, so the default viewport does not keep a dead
        // pointer.
        if (def->renderTarget == old) def->renderTarget = nullptr;
        Texture_Destroy(old);
    }
    TextureRecord *t = Texture_Create("vp0_rt", gp.screenTargetWidth, gp.screenTargetHeight, gp.backBufferFormat, 1,
                                      kRenderTargetTexture);
    if (!t) {
        Hold(def->colourSurface, Graphics_GetBackBuffer());
        return;
    }
    // A Direct3D 9 texture cannot be multisampled, so the record's device texture gives way to a
    // multisampled surface. TopLevel finds no device texture then and returns this surface.
    if (Graphics_IsMultisampled()) {
        if (t->deviceTexture) d->Release(t->deviceTexture);
        t->deviceTexture = nullptr;
        if (t->surface) d->Release(t->surface);
        t->surface = nullptr;
        int r = d->CreateRenderTarget(gp.screenTargetWidth, gp.screenTargetHeight, gp.backBufferFormat,
                                      gp.multiSampleType, gp.multiSampleQuality, 0, &t->surface);
        if (r != GPU_OK) {
            if (const char *text = SurfaceErrorText(r)) OsMessageBox_Show(text, "Error", OSBOX_ERROR_OK);
        }
        // The ordinary texture for grabbing is made once; later resets skip it until Viewport_Init
        // clears the mark.
        if (!s.fakeMultisampleMade) {
            s.fakeMultisampleMade = 1;
            Texture_SetGrabTexture(Texture_Create("Fake M-samp RT", gp.screenTargetWidth, gp.screenTargetHeight,
                                                  gp.backBufferFormat, 1, kRenderTargetTexture));
        }
    }
    // The surface must be in place by now, as Viewport_SetRenderTarget fetches it. The depth
    // buffer uses the same size and sample type as the colour surface, which have to agree to be
    // used together.
    Graphics_SetScreenTarget(0, t);
    Viewport_SetRenderTarget(def, t);
    Viewport_CreateDepthBuffer(def, gp.screenTargetWidth, gp.screenTargetHeight, gp.depthStencilFormat,
                               gp.multiSampleType);
    Graphics_SetParams(&gp);
}

// Makes the screen target first, since the other viewports copy the default's target and depth
// surface. Those with their own depth or a swap chain are passed over.
void Viewport_OnDeviceReset()
{
    Viewport_SetupScreenTarget();
    GraphicsParams gp;
    Graphics_GetParams(&gp);
    ViewportRecord *def = s.defaultViewport;
    for (void *n = NodePool_First(&s.pool); n; n = NodePool_Next(n)) {
        ViewportRecord *v = (ViewportRecord *)n;
        if (v->ownDepth || v->swapChain) continue;
        if (gp.useScreenTarget && def && def->depthSurface && v != def) {
            Viewport_CopyRenderTarget(v, def);
            Viewport_ShareDepthBuffer(v, def);
        }
    }
    // The old pointers mean nothing after a reset, and null makes the next selection bind its
    // surfaces.
    s.boundColour = s.boundDepth = nullptr;
}
