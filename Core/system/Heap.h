// The engine arena: one block from the C run time, handed out best-fit from
// the bottom (pools, long-lived records) or from the top (whole files).
// Not thread-safe: only the main thread allocates.
#pragma once
#include <cstdint>

typedef void (*HeapErrorCallback)(int32_t code, int32_t userValue);
typedef void (*HeapHook)();

struct HeapParams {
    int32_t tag;
    uint32_t arenaSize;      // default 0x2000000; the game asks for 0x8000000
    uint32_t flags;          // bit 2 tracking table 1, bit 3 tracking table 2
    int32_t alignMode;       // 1: 32-byte unit, anything else 16
    int32_t track1Capacity;  // default 256
    int32_t track2Capacity;  // default 256
    HeapErrorCallback errorCallback;
    int32_t userValue;
};

enum HeapError {
    HEAP_ERR_ZERO_SIZE = 0,
    HEAP_ERR_TOO_LARGE = 1,
    HEAP_ERR_NO_BLOCK = 2,
    HEAP_ERR_FREE_NULL = 3,
    HEAP_ERR_FREE_NOT_LIVE = 4,
    HEAP_ERR_FREE_OUTSIDE = 5,
    HEAP_ERR_SHRINK_NULL = 6,
    HEAP_ERR_SHRINK_NOT_LIVE = 7,
    HEAP_ERR_SHRINK_SIZE = 8,
};

// Results of Heap_Check: the first inconsistency found.
enum HeapCheck {
    HEAP_CHECK_OK = 0,
    HEAP_CHECK_NOT_INITIALISED = 1,
    HEAP_CHECK_BLOCK_START = 2, // a block start is not marked used or free, or is marked both
    HEAP_CHECK_BLOCK_SIZE = 3,  // a block size does not tile the arena
    HEAP_CHECK_FREE_BLOCK = 4,  // a free block without its mark or end size
    HEAP_CHECK_UNMERGED = 5,    // two free blocks side by side
    HEAP_CHECK_USED_BLOCK = 6,  // a used block asks for more than it holds
    HEAP_CHECK_COUNTS = 7,      // block counts or bytes allocated disagree with the blocks
    HEAP_CHECK_MAPS = 8,        // a start mark where no block starts, or a summary bit missing
    HEAP_CHECK_FREE_LIST = 9,   // the free lists do not hold each free block once, by size
    HEAP_CHECK_USED_LIST = 10,  // the used list does not hold each used block once
};

struct HeapTrack1Entry {
    const char *label;
    uint32_t labelWord;
    uint32_t blockCount;
    uint32_t requestedBytes;
    uint32_t blockBytes;
};

struct HeapTrack2Entry {
    uint32_t distance;
    const char *lowerLabel;
    uint32_t lowerLine;
    uint32_t lowerSize;
    const char *upperLabel;
    uint32_t upperLine;
    uint32_t upperSize;
};

struct HeapStats {
    uint32_t usableSize;
    uint32_t bytesInUse;
    // The used blocks alone with their headers: unlike bytesInUse it does not
    // move when frees merge or split the free list.
    uint32_t usedBlockBytes;
    uint32_t peakBytesInUse;
    uint32_t usedBlocks;
    uint32_t freeBlocks;
    uint32_t largestFree;
    uint32_t largestUsed;
    uint32_t track1Count;
    HeapTrack1Entry *track1;
    uint32_t track2Count;
    HeapTrack2Entry *track2;
};

struct HeapAllocationInfo {
    uint32_t requestedSize;
    uint32_t blockSize;
    uint32_t offset; // of the block from the arena start, in bytes (the heap map draws by it)
};

int32_t Heap_GetDefaults(HeapParams *params);
void Heap_Init(HeapParams *params);
int Heap_IsInitialised();

void *Heap_Alloc(uint32_t size);
void *Heap_AllocAligned(uint32_t size, uint32_t alignment);
void *Heap_AllocAligned32(uint32_t size);
void *Heap_AllocHigh(uint32_t size);
void *Heap_AllocHighAligned(uint32_t size, uint32_t alignment);
void Heap_Free(void *pointer);
void Heap_FreeIfNotNull(void *pointer);
void Heap_Shrink(void *pointer, uint32_t newSize);

// Null when not initialised; skipWalks non-zero reports the largest blocks
// and the tracking tables as 0.
HeapStats *Heap_GetStats(int flag, int skipWalks);

// Walks the whole arena block by block and checks it against the used list,
// the free lists and the counters (slow: for tests and debugging).
// HEAP_CHECK_OK when they all agree.
int Heap_Check();

int Heap_FirstAllocation(HeapAllocationInfo *out);
int Heap_NextAllocation(HeapAllocationInfo *out);
int Heap_PrevAllocation(HeapAllocationInfo *out);
void Heap_CurrentAllocation(HeapAllocationInfo *out);

void Heap_BeginAllocCount();
void Heap_EndAllocCount();
int32_t Heap_GetAllocCount();
void Heap_BeginFreeCount();
void Heap_EndFreeCount();
int32_t Heap_GetFreeCount();

void Heap_SetErrorCallback(HeapErrorCallback callback, int32_t userValue);
void Heap_SetFlags(uint32_t flags);
uint32_t Heap_GetFlags();
void Heap_ReportError(int32_t code);
// Called after every successful allocation, free and shrink (heap viewer).
void Heap_SetAllocHook(HeapHook hook);

void Heap_SetDebugValue(int32_t value);
void Heap_EnableDebug();
void Heap_DisableDebug();

// True when `pointer` lies inside the arena (the game's global operator
// delete uses it to tell arena blocks from C run-time ones).
int Heap_Contains(const void *pointer);
