/*
 * Manages additional swap chains as pooled records, each pairing a chain with a depth surface
 * built from one stored description. SwapChain_Init registers hooks with the system: on device
 * loss they release the objects of every record, and on reset they build them again, so a record
 * pointer stays valid while its objects come and go. Callers therefore have to expect null
 * surfaces and a refused present between the two.
 */
#include "Core/graphics/SwapChain.h"

#include "Core/graphics/Graphics.h"
#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/NodePool.h"
#include "Core/system/System.h"

#include <cstring>

namespace {

struct State {
    int initialised;
    SwapChainParams params;
    NodePool pool;
    void *memory;
};
State s;

// Null stands for "no device at the moment", which the functions below treat as a normal state.
GpuDevice *Dev() { return Graphics_HasDevice() ? Graphics_GetDevice() : nullptr; }

void ReleaseObjects(SwapChainRecord *r)
{
    GpuDevice *d = Dev();
    if (d) {
        if (r->depthSurface) d->Release(r->depthSurface);
        if (r->swapChain) d->Release(r->swapChain);
    }
    // The pointers are cleared even without a device, so nothing stale is left for a later release
    // or present.
    r->depthSurface = nullptr;
    r->swapChain = nullptr;
}

// Results are not examined: a failed creation leaves its pointer null.
void CreateObjects(SwapChainRecord *r)
{
    GpuDevice *d = Dev();
    // Without a device the record just stays empty; the reset hook tries again later.
    if (!d) return;
    const SwapChainDesc &desc = r->desc;
    GpuPresentParams p{};
    p.backBufferWidth = desc.width;
    p.backBufferHeight = desc.height;
    p.backBufferFormat = desc.backBufferFormat;
    p.backBufferCount = desc.backBufferCount;
    p.multiSampleType = desc.multiSampleType;
    p.multiSampleQuality = 0;
    p.swapEffect = GPU_SWAP_DISCARD;
    p.deviceWindow = desc.window;
    p.windowed = (int32_t)desc.windowed;
    // No automatic depth buffer, because a separate one is made below with the same size and
    // multisample type.
    p.enableAutoDepthStencil = 0;
    p.flags = 0;
    p.fullScreenRefreshRate = desc.refreshRate;
    p.presentationInterval = desc.presentationInterval;
    if (d->CreateAdditionalSwapChain(&p, &r->swapChain) != GPU_OK) r->swapChain = nullptr;
    // Tried even when the chain failed, so a record may hold one object without the other.
    if (d->CreateDepthStencilSurface(desc.width, desc.height, desc.depthStencilFormat, desc.multiSampleType, 0, 0,
                                     &r->depthSurface) != GPU_OK)
        r->depthSurface = nullptr;
}

void OnDeviceLost()
{
    for (void *n = NodePool_First(&s.pool); n; n = NodePool_Next(n)) ReleaseObjects((SwapChainRecord *)n);
}

void OnDeviceReset()
{
    for (void *n = NodePool_First(&s.pool); n; n = NodePool_Next(n)) {
        SwapChainRecord *r = (SwapChainRecord *)n;
        // Releasing first covers a reset that no loss came before; otherwise the old objects would
        // be overwritten and leak.
        ReleaseObjects(r);
        CreateObjects(r);
    }
}

} // namespace

int32_t SwapChain_GetDefaults(SwapChainParams *params)
{
    int32_t tag = System_GetModuleTag("SwapChain.cpp");
    if (params) {
        params->tag = tag;
        params->capacity = 0;
    }
    return tag;
}

int SwapChain_Init(SwapChainParams *params)
{
    // A second call destroys all existing records, so pointers to them become invalid.
    if (s.initialised) SwapChain_DeInit();
    memset(&s, 0, sizeof s);
    if (params) s.params = *params;
    else SwapChain_GetDefaults(&s.params);
    if (s.params.capacity < 0) s.params.capacity = 0;
    uint32_t capacity = (uint32_t)s.params.capacity;
    // With capacity 0 no memory is requested, and the pool starts without nodes.
    if (capacity) {
        s.memory = Heap_Alloc(capacity * (uint32_t)sizeof(SwapChainRecord));
        if (!s.memory) return 1;
    }
    NodePool_Init(&s.pool, capacity, sizeof(SwapChainRecord), s.memory, 0);
    System_AddDeviceHooks(OnDeviceLost, OnDeviceReset);
    Destruct_Push(Destruct_GetMainStack(), SwapChain_DeInit);
    s.initialised = 1;
    return 0;
}

void SwapChain_DeInit()
{
    if (!s.initialised) return;
    // The hooks go first so that no device event walks a pool being taken apart. The loop then
    // takes the first record again and again, since each destroy frees it.
    System_RemoveDeviceHooks(OnDeviceLost, OnDeviceReset);
    while (void *n = NodePool_First(&s.pool)) SwapChain_Destroy((SwapChainRecord *)n);
    Heap_FreeIfNotNull(s.memory);
    memset(&s, 0, sizeof s);
}

int SwapChain_IsInitialised() { return s.initialised; }

SwapChainRecord *SwapChain_Create(const SwapChainDesc *desc)
{
    if (!s.initialised || !desc) return nullptr;
    SwapChainRecord *r = (SwapChainRecord *)NodePool_Alloc(&s.pool, nullptr);
    if (!r) return nullptr;
    // CreateObjects may return without touching these pointers, so they need a defined value
    // first.
    r->swapChain = nullptr;
    r->depthSurface = nullptr;
    r->desc = *desc;
    CreateObjects(r);
    return r;
}

void SwapChain_Destroy(SwapChainRecord *r)
{
    if (!r || !s.initialised) return;
    ReleaseObjects(r);
    NodePool_Free(&s.pool, r);
}

GpuSurface *SwapChain_GetBackBuffer(SwapChainRecord *r)
{
    GpuDevice *d = Dev();
    GpuSurface *out = nullptr;
    if (r && r->swapChain && d && d->GetSwapChainBackBuffer(r->swapChain, 0, &out) != GPU_OK) out = nullptr;
    return out;
}

GpuSurface *SwapChain_GetDepthSurface(SwapChainRecord *r)
{
    GpuDevice *d = Dev();
    if (!r || !r->depthSurface || !d) return nullptr;
    // The caller owns this extra reference and has to release it.
    d->AddRef(r->depthSurface);
    return r->depthSurface;
}

int SwapChain_Present(SwapChainRecord *r)
{
    GpuDevice *d = Dev();
    if (!r || !r->swapChain || !d) return GPU_ERR_INVALID_CALL;
    return Graphics_CheckDeviceResult(d->PresentSwapChain(r->swapChain));
}
