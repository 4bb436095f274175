// Further swap chains, each with its own depth-stencil surface, for drawing
// into other windows. Their device objects are released on device loss and
// made again from the kept description on reset.
#pragma once
#include <cstdint>

struct GpuSwapChain;
struct GpuSurface;
struct OsWindow;

struct SwapChainParams {
    int32_t tag;
    int32_t capacity; // 0
};

struct SwapChainDesc {
    uint32_t width;
    uint32_t height;
    uint32_t backBufferFormat;
    uint32_t depthStencilFormat;
    uint32_t backBufferCount;
    uint32_t windowed;
    uint32_t presentationInterval;
    uint32_t multiSampleType;
    uint32_t refreshRate;
    OsWindow *window;
};

struct SwapChainRecord {
    SwapChainRecord *poolLink;
    GpuSwapChain *swapChain; // null while lost or when creation failed
    GpuSurface *depthSurface;
    SwapChainDesc desc;
};

int32_t SwapChain_GetDefaults(SwapChainParams *params);
// 0, or 1 when the pool memory cannot be had. Pushes SwapChain_DeInit.
int SwapChain_Init(SwapChainParams *params);
void SwapChain_DeInit();
int SwapChain_IsInitialised();

// A record with the description copied and its objects made (a failed
// creation leaves a pointer null); null when the pool is empty.
SwapChainRecord *SwapChain_Create(const SwapChainDesc *desc);
void SwapChain_Destroy(SwapChainRecord *record);
// Back buffer 0 / the depth surface, each with a new reference (null while
// the objects are missing).
GpuSurface *SwapChain_GetBackBuffer(SwapChainRecord *record);
GpuSurface *SwapChain_GetDepthSurface(SwapChainRecord *record);
// Presents; the result goes through the graphics device-result check (a
// lost device starts the recovery). Returns the device's answer.
int SwapChain_Present(SwapChainRecord *record);
