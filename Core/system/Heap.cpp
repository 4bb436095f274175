#include "Core/system/Heap.h"

#include "Core/system/Destruct.h"
#include "Core/system/System.h"

#include <cstdlib>
#include <cstring>

// Block headers keep the 16-byte layout of a 32-bit build: four 32-bit words,
// with links stored as byte offsets from the arena start (NIL for none), so
// block sizes and the arithmetic on them stay the same on a 64-bit build.
namespace {
constexpr uint32_t FREE_MARK = 0x12345678u;
constexpr uint32_t FILLER = 0xFFFFFFFFu;
constexpr uint32_t NIL = 0xFFFFFFFFu;
constexpr int32_t DEFAULT_ARENA = 0x2000000;

struct Peak {
    uint32_t bytes, freeCount, usedCount;
};

struct HeapState {
    HeapParams params;
    void *raw;
    uint8_t *base;
    uint32_t size;
    uint32_t U, H, G;
    uint32_t freeHead, usedHead;
    uint32_t bytesAllocated, freeCount, usedCount;
    Peak peak;
    int allocCounting, freeCounting;
    int32_t allocTotal, freeTotal;
    uint32_t cursor;
    HeapHook hook;
    HeapTrack1Entry *track1;
    HeapTrack2Entry *track2;
    uint32_t track1Cap, track2Cap;
    HeapStats stats;
    int32_t debugValue;
    int debug;
    int initialised;
};
HeapState s;

inline uint32_t *W(uint32_t off) { return reinterpret_cast<uint32_t *>(s.base + off); }
inline uint32_t RoundUp(uint32_t v, uint32_t a) { return (v + a - 1) / a * a; }

void Error(int32_t code) { Heap_ReportError(code); }

void UpdatePeak()
{
    uint32_t over = s.H + 2 * s.G;
    uint64_t now = (uint64_t)(s.freeCount + s.usedCount) * over + s.bytesAllocated;
    uint64_t then = (uint64_t)(s.peak.freeCount + s.peak.usedCount) * over + s.peak.bytes;
    if (now > then) s.peak = Peak{s.bytesAllocated, s.freeCount, s.usedCount};
}

// Free list: word 0 mark, word 1 size, word 2 next, word 3 previous.
void FreeUnlink(uint32_t b)
{
    uint32_t next = W(b)[2], prev = W(b)[3];
    if (prev != NIL) W(prev)[2] = next;
    else s.freeHead = next;
    if (next != NIL) W(next)[3] = prev;
}

void FreePushFront(uint32_t b)
{
    W(b)[0] = FREE_MARK;
    W(b)[2] = s.freeHead;
    W(b)[3] = NIL;
    if (s.freeHead != NIL) W(s.freeHead)[3] = b;
    s.freeHead = b;
}

// `nb` takes the free-list place of `old`.
void FreeReplace(uint32_t old, uint32_t nb)
{
    uint32_t next = W(old)[2], prev = W(old)[3];
    W(nb)[0] = FREE_MARK;
    W(nb)[2] = next;
    W(nb)[3] = prev;
    if (prev != NIL) W(prev)[2] = nb;
    else s.freeHead = nb;
    if (next != NIL) W(next)[3] = nb;
}

// Used list: word 0 requested size, word 1 block size, word 2 next, word 3 previous.
void UsedPushFront(uint32_t b)
{
    W(b)[2] = s.usedHead;
    W(b)[3] = NIL;
    if (s.usedHead != NIL) W(s.usedHead)[3] = b;
    s.usedHead = b;
}

void UsedUnlink(uint32_t b)
{
    uint32_t next = W(b)[2], prev = W(b)[3];
    if (prev != NIL) W(prev)[2] = next;
    else s.usedHead = next;
    if (next != NIL) W(next)[3] = prev;
    if (s.cursor == b) s.cursor = NIL;
}

bool IsUsed(uint32_t b)
{
    for (uint32_t u = s.usedHead; u != NIL; u = W(u)[2])
        if (u == b) return true;
    return false;
}

// Finds the header of the block whose data starts at `p`: steps back over
// the 0xFF filler of aligned blocks. Returns NIL when `p` cannot be a block.
uint32_t HeaderOf(const void *p, uint32_t *padding)
{
    uintptr_t addr = (uintptr_t)p;
    uintptr_t lo = (uintptr_t)s.base, hi = lo + s.size;
    if (addr < lo + s.H + s.G || addr > hi || (addr - lo) % s.U) return NIL;
    uint32_t h = (uint32_t)(addr - lo) - s.G - s.H;
    uint32_t pad = 0;
    while (*W(h) == FILLER) {
        if (h < s.H) return NIL;
        h -= s.H;
        pad += s.H;
    }
    if (padding) *padding = pad;
    return h;
}

void AfterAlloc(uint32_t requested, uint32_t rounded)
{
    s.bytesAllocated += rounded;
    UpdatePeak();
    if (s.allocCounting) s.allocTotal += (int32_t)requested;
    if (s.hook) s.hook();
}

void *AllocHighImpl(uint32_t size, uint32_t alignment)
{
    if (!s.initialised) return nullptr;
    if (size == 0) { Error(HEAP_ERR_ZERO_SIZE); return nullptr; }
    if (size > s.size) { Error(HEAP_ERR_TOO_LARGE); return nullptr; }
    uint32_t R = RoundUp(size, s.U);
    uint32_t best = NIL, bestExtra = 0;
    for (uint32_t b = s.freeHead; b != NIL; b = W(b)[2]) {
        uint32_t bsize = W(b)[1];
        uint32_t extra = 0;
        if (alignment) {
            uint64_t end = (uint64_t)(uintptr_t)(s.base + b + bsize) - s.G - R;
            extra = (uint32_t)(end % alignment);
        }
        if ((uint64_t)bsize < (uint64_t)2 * s.G + s.H + extra + R) continue;
        if (best == NIL || b > best) { best = b; bestExtra = extra; }
    }
    if (best == NIL) { Error(HEAP_ERR_NO_BLOCK); return nullptr; }
    uint32_t E = s.H + 2 * s.G + bestExtra + R;
    uint32_t bsize = W(best)[1];
    uint32_t used;
    if (bsize == E) {
        FreeUnlink(best);
        s.freeCount--;
        used = best;
    } else {
        W(best)[1] = bsize - E;
        used = best + bsize - E;
    }
    W(used)[0] = size;
    W(used)[1] = E;
    UsedPushFront(used);
    s.usedCount++;
    // The spare bytes after aligned data are counted with the block, since
    // a free gives back everything between the header and the block end.
    AfterAlloc(size, R + bestExtra);
    return s.base + used + s.H + s.G;
}

void Track(HeapStats *st)
{
    st->track1Count = 0;
    st->track2Count = 0;
    // Labels only exist in the 32-byte header layout.
    if (s.H != 32) return;
    if (s.track1 && s.track1Cap) {
        for (uint32_t b = s.usedHead; b != NIL; b = W(b)[2]) {
            const char *label = reinterpret_cast<const char *>(s.base + b + 16);
            uint32_t word = W(b)[7];
            uint32_t line = word & 0xFFFFF;
            uint32_t i = 0;
            int cmp = 1;
            for (; i < st->track1Count; i++) {
                cmp = strncmp(s.track1[i].label, label, 12);
                if (cmp == 0) cmp = (int)(s.track1[i].labelWord & 0xFFFFF) - (int)line;
                if (cmp >= 0) break;
            }
            if (i < st->track1Count && cmp == 0) {
                s.track1[i].blockCount++;
                s.track1[i].requestedBytes += W(b)[0];
                s.track1[i].blockBytes += W(b)[1];
                continue;
            }
            if (st->track1Count >= s.track1Cap) continue;
            memmove(&s.track1[i + 1], &s.track1[i], (st->track1Count - i) * sizeof(HeapTrack1Entry));
            s.track1[i] = HeapTrack1Entry{label, word, 1, W(b)[0], W(b)[1]};
            st->track1Count++;
        }
    }
    if (s.track2 && s.track2Cap) {
        for (uint32_t b = s.usedHead; b != NIL; b = W(b)[2]) {
            uint32_t above = NIL;
            for (uint32_t u = s.usedHead; u != NIL; u = W(u)[2])
                if (u > b && (above == NIL || u < above)) above = u;
            if (above == NIL || above == b + W(b)[1]) continue;
            if (st->track2Count >= s.track2Cap) break;
            s.track2[st->track2Count++] = HeapTrack2Entry{
                above - b,
                reinterpret_cast<const char *>(s.base + b + 16), W(b)[7] & 0xFFFFF, W(b)[0],
                reinterpret_cast<const char *>(s.base + above + 16), W(above)[7] & 0xFFFFF, W(above)[0]};
        }
    }
    st->track1 = st->track1Count ? s.track1 : nullptr;
    st->track2 = st->track2Count ? s.track2 : nullptr;
}

void Heap_DeInit()
{
    if (s.raw) std::free(s.raw);
    s.raw = nullptr;
    s.base = nullptr;
    s.track1 = nullptr;
    s.track2 = nullptr;
    s.initialised = 0;
}
} // namespace

int32_t Heap_GetDefaults(HeapParams *params)
{
    int32_t tag = System_GetModuleTag("Heap.cpp");
    if (params) {
        params->tag = tag;
        params->arenaSize = DEFAULT_ARENA;
        params->flags = 0;
        params->alignMode = 1;
        params->track1Capacity = 256;
        params->track2Capacity = 256;
        params->errorCallback = nullptr;
        params->userValue = 0;
    }
    return tag;
}

void Heap_Init(HeapParams *params)
{
    HeapParams p;
    if (params) p = *params;
    else Heap_GetDefaults(&p);
    s = HeapState{};
    s.params = p;
    s.track1Cap = (p.flags & 4) ? (uint32_t)p.track1Capacity : 0;
    s.track2Cap = (p.flags & 8) ? (uint32_t)p.track2Capacity : 0;
    s.U = p.alignMode == 1 ? 32 : 16;
    s.H = s.U;
    s.G = 0;
    s.raw = std::calloc((size_t)p.arenaSize + s.U - 1, 1);
    if (!s.raw) return;
    uintptr_t start = ((uintptr_t)s.raw + s.U - 1) / s.U * s.U;
    s.base = reinterpret_cast<uint8_t *>(start);
    s.size = p.arenaSize / s.U * s.U;
    s.freeHead = 0;
    s.usedHead = NIL;
    s.cursor = NIL;
    W(0)[0] = FREE_MARK;
    W(0)[1] = s.size;
    W(0)[2] = NIL;
    W(0)[3] = NIL;
    s.freeCount = 1;
    Destruct_Push(Destruct_GetMainStack(), Heap_DeInit);
    s.initialised = 1;
    if (s.track1Cap)
        s.track1 = static_cast<HeapTrack1Entry *>(Heap_AllocAligned(s.track1Cap * sizeof(HeapTrack1Entry), s.U));
    if (s.track2Cap)
        s.track2 = static_cast<HeapTrack2Entry *>(Heap_AllocAligned(s.track2Cap * sizeof(HeapTrack2Entry), s.U));
    s.hook = nullptr;
}

int Heap_IsInitialised() { return s.initialised; }

void *Heap_Alloc(uint32_t size) { return Heap_AllocAligned(size, s.U); }

void *Heap_AllocAligned(uint32_t size, uint32_t alignment)
{
    if (!s.initialised) return nullptr;
    if (size == 0) { Error(HEAP_ERR_ZERO_SIZE); return nullptr; }
    if (size > s.size) { Error(HEAP_ERR_TOO_LARGE); return nullptr; }
    uint32_t A = RoundUp(alignment > s.H ? alignment : s.H, s.U);
    uint32_t R = RoundUp(size, s.U);
    uint32_t cand = NIL;
    for (uint32_t b = s.freeHead; b != NIL; b = W(b)[2]) {
        uint32_t bsize = W(b)[1];
        uintptr_t data = (uintptr_t)(s.base + b) + s.G + s.H;
        if (bsize - 2 * s.G - s.H == R && data % A == 0) {
            FreeUnlink(b);
            s.freeCount--;
            W(b)[0] = size;
            W(b)[1] = bsize;
            UsedPushFront(b);
            s.usedCount++;
            AfterAlloc(size, R);
            return s.base + b + s.G + s.H;
        }
        if ((uint64_t)bsize >= (uint64_t)4 * s.G + s.H + R + A && (cand == NIL || bsize < W(cand)[1]))
            cand = b;
    }
    if (cand == NIL) { Error(HEAP_ERR_NO_BLOCK); return nullptr; }
    uintptr_t data = (uintptr_t)(s.base + cand) + s.G + s.H;
    uint32_t P = (uint32_t)((A - data % A) % A);
    uint32_t usedPart = s.H + 2 * s.G + P + R;
    uint32_t bsize = W(cand)[1];
    uint32_t rest = cand + usedPart;
    W(rest)[1] = bsize - usedPart;
    FreeReplace(cand, rest);
    if (P) memset(s.base + cand, 0xFF, s.G + s.H + P);
    W(cand)[0] = size;
    W(cand)[1] = usedPart;
    UsedPushFront(cand);
    s.usedCount++;
    AfterAlloc(size, R);
    return s.base + cand + s.G + s.H + P;
}

void *Heap_AllocAligned32(uint32_t size)
{
    if (size == 0) return nullptr;
    return Heap_AllocAligned(size, 32);
}

void *Heap_AllocHigh(uint32_t size) { return AllocHighImpl(size, 0); }
void *Heap_AllocHighAligned(uint32_t size, uint32_t alignment) { return AllocHighImpl(size, alignment); }

void Heap_Free(void *pointer)
{
    if (!s.initialised) return;
    if (!pointer) { Error(HEAP_ERR_FREE_NULL); return; }
    if (!Heap_Contains(pointer)) { Error(HEAP_ERR_FREE_OUTSIDE); return; }
    uint32_t P = 0;
    uint32_t b = HeaderOf(pointer, &P);
    if (b == NIL || !IsUsed(b)) { Error(HEAP_ERR_FREE_NOT_LIVE); return; }
    if (s.freeCounting) s.freeTotal += (int32_t)W(b)[0];
    UsedUnlink(b);
    uint32_t bsize = W(b)[1];
    s.bytesAllocated -= bsize - 2 * s.G - s.H - P;
    s.usedCount--;

    // Merge down into a free block that ends where this one starts.
    uint32_t merged = NIL;
    for (uint32_t f = s.freeHead; f != NIL; f = W(f)[2]) {
        if (f + W(f)[1] == b) { merged = f; break; }
    }
    if (merged != NIL) {
        W(merged)[1] += bsize;
        W(b)[0] = 0;
    } else {
        merged = b;
        W(b)[1] = bsize;
        FreePushFront(b);
        s.freeCount++;
    }
    // Merge up with a free block that starts where the merged one ends.
    uint32_t end = merged + W(merged)[1];
    if (end < s.size && W(end)[0] == FREE_MARK) {
        for (uint32_t f = s.freeHead; f != NIL; f = W(f)[2]) {
            if (f == end) {
                W(merged)[1] += W(f)[1];
                FreeUnlink(f);
                W(f)[0] = 0;
                s.freeCount--;
                break;
            }
        }
    }
    UpdatePeak();
    if (s.hook) s.hook();
}

void Heap_FreeIfNotNull(void *pointer)
{
    if (pointer) Heap_Free(pointer);
}

void Heap_Shrink(void *pointer, uint32_t newSize)
{
    if (!s.initialised) return;
    if (!pointer) { Error(HEAP_ERR_SHRINK_NULL); return; }
    uint32_t P = 0;
    uint32_t b = Heap_Contains(pointer) ? HeaderOf(pointer, &P) : NIL;
    if (b == NIL || !IsUsed(b)) { Error(HEAP_ERR_SHRINK_NOT_LIVE); return; }
    uint32_t requested = W(b)[0];
    if (newSize > requested || newSize < 4) { Error(HEAP_ERR_SHRINK_SIZE); return; }
    uint32_t N = s.H + 2 * s.G + P + (newSize + s.U) / s.U * s.U;
    uint32_t bsize = W(b)[1];
    if (N < bsize) {
        uint32_t tail = bsize - N;
        s.bytesAllocated -= tail;
        W(b)[1] = N;
        if (s.H == 32) W(b)[7] |= 1u << 28;
        uint32_t t = b + N;
        uint32_t oldEnd = b + bsize;
        bool merged = false;
        if (oldEnd < s.size && W(oldEnd)[0] == FREE_MARK) {
            for (uint32_t f = s.freeHead; f != NIL; f = W(f)[2]) {
                if (f == oldEnd) {
                    W(t)[1] = tail + W(f)[1];
                    FreeReplace(f, t);
                    W(f)[0] = 0;
                    merged = true;
                    break;
                }
            }
        }
        if (!merged) {
            W(t)[1] = tail;
            FreePushFront(t);
            s.freeCount++;
        }
    }
    if (s.allocCounting) s.allocTotal -= (int32_t)(requested - newSize);
    W(b)[0] = newSize;
    if (s.hook) s.hook();
}

HeapStats *Heap_GetStats(int, int skipWalks)
{
    if (!s.initialised) return nullptr;
    HeapStats &st = s.stats;
    uint32_t over = s.H + 2 * s.G;
    st.usableSize = s.size;
    st.bytesInUse = s.bytesAllocated + over * (s.usedCount + s.freeCount);
    st.peakBytesInUse = s.peak.bytes + over * (s.peak.freeCount + s.peak.usedCount);
    st.usedBlocks = s.usedCount;
    st.freeBlocks = s.freeCount;
    st.largestFree = st.largestUsed = 0;
    st.track1Count = st.track2Count = 0;
    st.track1 = nullptr;
    st.track2 = nullptr;
    if (!skipWalks) {
        for (uint32_t b = s.freeHead; b != NIL; b = W(b)[2])
            if (W(b)[1] > st.largestFree) st.largestFree = W(b)[1];
        for (uint32_t b = s.usedHead; b != NIL; b = W(b)[2])
            if (W(b)[1] > st.largestUsed) st.largestUsed = W(b)[1];
        Track(&st);
    }
    return &st;
}

static int Report(uint32_t b, HeapAllocationInfo *out)
{
    if (b == NIL) return 0;
    if (out) *out = HeapAllocationInfo{W(b)[0], W(b)[1]};
    return 1;
}

int Heap_FirstAllocation(HeapAllocationInfo *out)
{
    if (!s.initialised) return 0;
    s.cursor = s.usedHead;
    return Report(s.cursor, out);
}

int Heap_NextAllocation(HeapAllocationInfo *out)
{
    if (!s.initialised || s.cursor == NIL) return 0;
    s.cursor = W(s.cursor)[2];
    return Report(s.cursor, out);
}

int Heap_PrevAllocation(HeapAllocationInfo *out)
{
    if (!s.initialised || s.cursor == NIL) return 0;
    s.cursor = W(s.cursor)[3];
    return Report(s.cursor, out);
}

void Heap_CurrentAllocation(HeapAllocationInfo *out)
{
    if (!Report(s.initialised ? s.cursor : NIL, out) && out) *out = HeapAllocationInfo{0, 0};
}

void Heap_BeginAllocCount() { s.allocTotal = 0; s.allocCounting = 1; }
void Heap_EndAllocCount() { s.allocCounting = 0; }
int32_t Heap_GetAllocCount() { return s.allocTotal; }
void Heap_BeginFreeCount() { s.freeTotal = 0; s.freeCounting = 1; }
void Heap_EndFreeCount() { s.freeCounting = 0; }
int32_t Heap_GetFreeCount() { return s.freeTotal; }

void Heap_SetErrorCallback(HeapErrorCallback callback, int32_t userValue)
{
    s.params.errorCallback = callback;
    s.params.userValue = userValue;
}

void Heap_SetFlags(uint32_t flags) { s.params.flags = flags; }
uint32_t Heap_GetFlags() { return s.params.flags; }

void Heap_ReportError(int32_t code)
{
    if (s.params.errorCallback) s.params.errorCallback(code, s.params.userValue);
}

void Heap_SetAllocHook(HeapHook hook) { s.hook = hook; }
void Heap_SetDebugValue(int32_t value) { s.debugValue = value; }
void Heap_EnableDebug() { s.debug = 1; }
void Heap_DisableDebug() { s.debug = 0; }

int Heap_Contains(const void *pointer)
{
    if (!s.base) return 0;
    uintptr_t p = (uintptr_t)pointer, lo = (uintptr_t)s.base;
    return p >= lo && p < lo + s.size;
}
