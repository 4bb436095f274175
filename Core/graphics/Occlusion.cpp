/*
 * Counts visible pixels through device occlusion queries held in a fixed pool of records. A caller
 * creates a record, issues begin and end around its draws, then polls until the state turns ready
 * and reads the result. The shared state s owns the pool and its memory, so Occlusion_Init must
 * come before Occlusion_Create. The two device hooks walk the same pool, so a record stays valid
 * across a device loss while its device object comes and goes.
 */
#include "Core/graphics/Occlusion.h"

#include "Core/graphics/Graphics.h"
#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/NodePool.h"
#include "Core/system/System.h"

#include <cstring>

namespace {

struct State {
    int initialised;
    OcclusionParams params;
    NodePool pool;
    void *memory;
};
State s;

GpuDevice *Dev() { return Graphics_HasDevice() ? Graphics_GetDevice() : nullptr; }

// The handle is cleared even without a device, so a second call finds null and releases nothing.
void ReleaseQuery(OcclusionQuery *q)
{
    GpuDevice *d = Dev();
    if (q->query && d) d->Release(q->query);
    q->query = nullptr;
}

void OnDeviceLost()
{
    for (void *n = NodePool_First(&s.pool); n; n = NodePool_Next(n)) ReleaseQuery((OcclusionQuery *)n);
}

void OnDeviceReset()
{
    GpuDevice *d = Dev();
    for (void *n = NodePool_First(&s.pool); n; n = NodePool_Next(n)) {
        OcclusionQuery *q = (OcclusionQuery *)n;
        q->result = 0;
        q->state = OCCLUSION_IDLE;
        // Does nothing when OnDeviceLost has already run; otherwise it frees the old object before
        // CreateQuery overwrites the handle.
        ReleaseQuery(q);
        if (d) d->CreateQuery(GPU_QUERY_OCCLUSION, &q->query);
    }
}

} // namespace

int32_t Occlusion_GetDefaults(OcclusionParams *params)
{
    int32_t tag = System_GetModuleTag("Occlusion.cpp");
    if (params) {
        params->capacity = 8;
        params->tag = tag;
    }
    return tag;
}

int Occlusion_Init(OcclusionParams *params)
{
    if (s.initialised) Occlusion_DeInit();
    memset(&s, 0, sizeof s);
    if (params) s.params = *params;
    else Occlusion_GetDefaults(&s.params);
    // A negative capacity would turn into a huge unsigned count. At 0 no memory is taken and the
    // pool stays empty.
    if (s.params.capacity < 0) s.params.capacity = 0;
    uint32_t capacity = (uint32_t)s.params.capacity;
    if (capacity) {
        s.memory = Heap_Alloc(capacity * (uint32_t)sizeof(OcclusionQuery));
        if (!s.memory) return 1;
    }
    NodePool_Init(&s.pool, capacity, sizeof(OcclusionQuery), s.memory, 0);
    System_AddDeviceHooks(OnDeviceLost, OnDeviceReset);
    Destruct_Push(Destruct_GetMainStack(), Occlusion_DeInit);
    s.initialised = 1;
    return 0;
}

// The loop needs initialised still set: Occlusion_Destroy returns early without it, the first
// record would stay and the loop would not end.
void Occlusion_DeInit()
{
    if (!s.initialised) return;
    while (void *n = NodePool_First(&s.pool)) Occlusion_Destroy((OcclusionQuery *)n);
    Heap_FreeIfNotNull(s.memory);
    System_RemoveDeviceHooks(OnDeviceLost, OnDeviceReset);
    memset(&s, 0, sizeof s);
}

int Occlusion_IsInitialised() { return s.initialised; }

OcclusionQuery *Occlusion_Create()
{
    GpuDevice *d = Dev();
    if (!s.initialised || !d) return nullptr;
    OcclusionQuery *q = (OcclusionQuery *)NodePool_Alloc(&s.pool, nullptr);
    if (!q) return nullptr;
    q->query = nullptr;
    q->result = 0;
    q->state = OCCLUSION_IDLE;
    if (d->CreateQuery(GPU_QUERY_OCCLUSION, &q->query) == GPU_ERR_NOT_AVAILABLE) {
        q->query = nullptr;
        NodePool_Free(&s.pool, q);
        return nullptr;
    }
    return q;
}

void Occlusion_Destroy(OcclusionQuery *q)
{
    if (!q || !s.initialised) return;
    ReleaseQuery(q);
    NodePool_Free(&s.pool, q);
}

// q must not be null here, nor in Occlusion_End and Occlusion_Poll.
void Occlusion_Begin(OcclusionQuery *q)
{
    GpuDevice *d = Dev();
    q->result = 0;
    if (q->query && d) d->IssueQuery(q->query, GPU_ISSUE_BEGIN);
    q->state = OCCLUSION_BEGUN;
}

void Occlusion_End(OcclusionQuery *q)
{
    GpuDevice *d = Dev();
    if (q->query && d) d->IssueQuery(q->query, GPU_ISSUE_END);
    q->result = 0;
    q->state = OCCLUSION_WAITING;
}

uint32_t Occlusion_Poll(OcclusionQuery *q)
{
    GpuDevice *d = Dev();
    // A query lost with the device stays waiting until the reset renews it.
    if (q->state == OCCLUSION_WAITING && q->query && d) {
        uint32_t pixels = 0;
        // Any answer but GPU_OK leaves the state waiting, so the caller polls again later.
        if (d->GetQueryData(q->query, &pixels, 4, GPU_GETDATA_FLUSH) == GPU_OK) {
            q->result = pixels;
            q->state = OCCLUSION_READY;
        }
    }
    return q->state;
}

uint32_t Occlusion_GetResult(const OcclusionQuery *q) { return q->result; }
