// Viewports: where drawing goes. A pixel rectangle of a colour surface with a
// depth-stencil surface, drawing to the screen (back buffer or screen
// target), a render-target texture, a swap chain or a depth texture.
// Selecting one binds its surfaces and sets the device viewport, clipped to
// its parent and to the target. One default viewport always exists.
#pragma once
#include "platform/gpu/GpuDevice.h"

#include <cstdint>

struct TextureRecord;
struct SwapChainRecord;

struct ViewportParams {
    int32_t tag;
    int32_t count; // pool size (default 8)
};

struct ViewportRecord {
    ViewportRecord *next;
    ViewportRecord *parent;
    int32_t x, y, width, height;
    float xScale, aspect;
    int32_t clipToParent;
    float fracX, fracY, fracWidth, fracHeight;
    TextureRecord *renderTarget;
    TextureRecord *depthTexture;
    SwapChainRecord *swapChain;
    int32_t ownDepth;
    uint32_t depthWidth, depthHeight, depthFormat, depthMultiSample;
    GpuSurface *colourSurface;
    GpuSurface *depthSurface;
    int32_t followsScreen;
};

int32_t Viewport_GetDefaults(ViewportParams *params);
// Result 0, 1 when the pool cannot be allocated.
int Viewport_Init(ViewportParams *params);
void Viewport_DeInit();
int Viewport_IsInitialised();

// A new viewport over the drawing area (null when the pool is full).
ViewportRecord *Viewport_Create();
void Viewport_Destroy(ViewportRecord *viewport);
ViewportRecord *Viewport_GetCurrent();
ViewportRecord *Viewport_GetDefault();
// Binds the viewport's surfaces and sets the device viewport (null = default).
void Viewport_Select(ViewportRecord *viewport);

void Viewport_SetRect(ViewportRecord *viewport, int32_t x, int32_t y, int32_t width, int32_t height);
void Viewport_GetRect(ViewportRecord *viewport, int32_t *x, int32_t *y, int32_t *width, int32_t *height);
void Viewport_SetParent(ViewportRecord *viewport, ViewportRecord *parent, int32_t clipToParent);
ViewportRecord *Viewport_GetParent(ViewportRecord *viewport, int32_t *clipToParent);
void Viewport_SetProjectionScale(ViewportRecord *viewport, float xScale, float aspect);
void Viewport_GetProjectionScale(ViewportRecord *viewport, float *xScale, float *aspect);

void Viewport_SetRenderTarget(ViewportRecord *viewport, TextureRecord *texture);
void Viewport_SetDefaultRenderTarget(TextureRecord *texture);
void Viewport_CopyRenderTarget(ViewportRecord *viewport, ViewportRecord *other);
TextureRecord *Viewport_GetRenderTarget(ViewportRecord *viewport);
void Viewport_SetColourSurface(ViewportRecord *viewport, GpuSurface *surface);
void Viewport_CreateDepthBuffer(ViewportRecord *viewport, uint32_t width, uint32_t height, uint32_t format,
                                uint32_t multiSampleType);
void Viewport_SetDepthSurface(ViewportRecord *viewport, GpuSurface *surface);
void Viewport_SetDepthTexture(ViewportRecord *viewport, TextureRecord *texture);
void Viewport_ShareDepthBuffer(ViewportRecord *viewport, ViewportRecord *other);
// Colour and depth surfaces of a swap chain (given with a reference each, taken over).
void Viewport_SetSwapChainSurfaces(ViewportRecord *viewport, SwapChainRecord *swapChain, GpuSurface *colour,
                                   GpuSurface *depth);
// Binds a colour surface as render target 0 unless it is bound already.
void Viewport_SetColourTarget(GpuSurface *surface);
int Viewport_DrawsToScreen(ViewportRecord *viewport);

// Clears the current viewport's rectangle: bit 0 colour, bit 1 depth (1.0)
// with stencil (0), bit 2 stencil (0).
void Viewport_Clear(uint32_t flags, uint32_t colour);
void Viewport_ClearAll(uint32_t colour);
// The rectangle draws are cut to while the scissor test is on
// (RenderState_SetScissorTestEnable), in target pixels, right and bottom
// exclusive. Clears ignore it.
void Viewport_SetScissorRect(int32_t left, int32_t top, int32_t right, int32_t bottom);

void Viewport_SetupScreenTarget();
void Viewport_OnDeviceReset();
