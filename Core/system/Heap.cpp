#include "Core/system/Heap.h"

#include "Core/system/Destruct.h"
#include "Core/system/System.h"
#include "platform/os/OsMemory.h"

#include <bit>
#include <cstdlib>
#include <cstring>

// Block headers keep the 16-byte layout of a 32-bit build: four 32-bit words,
// with links stored as byte offsets from the arena start (NIL for none), so
// block sizes and the arithmetic on them stay the same on a 64-bit build.
//
// Allocation and free take constant time for the sizes records use, however
// many blocks the arena holds:
// - Two side bitmaps with one bit per unit mark where used blocks and free
//   blocks start. A pointer is known to be a live block from its header's
//   bit, and the block that follows any block is known free from its bit.
// - A free block repeats its size in the word 12 bytes before its end (in a
//   16-byte block that is the header's own size word), so the free block
//   ending where a block starts is found from that block's start.
// - Free blocks are kept in lists by size (word 2 next, word 3 previous):
//   one list per size up to EXACT_CLASSES units, then 32 lists per power of
//   two. A bitmap of the non-empty lists gives the first list that can hold
//   a request. Every block of an exact-size list is a best fit, and the one
//   most recently put in the list is taken; a list spanning several sizes is
//   searched for its smallest fitting block (first in list order on a tie).
//   So the size chosen is always the smallest a search of every free block
//   would choose; only the choice among free blocks of that same size is
//   this order's.
// - The free-start bitmap has summary levels (a bit for each word that may
//   be non-empty), so the highest free block that holds a top allocation is
//   found walking down from the arena's end, visiting only the free blocks
//   above it.
namespace {
constexpr uint32_t FREE_MARK = 0x12345678u;
constexpr uint32_t FILLER = 0xFFFFFFFFu;
constexpr uint32_t NIL = 0xFFFFFFFFu;
constexpr int32_t DEFAULT_ARENA = 0x2000000;
// Guard bytes around each block's data: the bound-checking mode that would
// set them is not offered, but the block arithmetic keeps their place.
constexpr uint32_t G = 0;

constexpr uint32_t EXACT_LOG2 = 10;
constexpr uint32_t EXACT_CLASSES = 1u << EXACT_LOG2;
constexpr uint32_t SUB_LOG2 = 5;
// Block sizes in units fit in 32 bits: a group of lists for each power of
// two from 2^EXACT_LOG2 to 2^31.
constexpr uint32_t CLASS_COUNT = EXACT_CLASSES + ((32 - EXACT_LOG2) << SUB_LOG2);
constexpr uint32_t CLASS_WORDS = (CLASS_COUNT + 63) / 64;
static_assert(CLASS_WORDS <= 64, "one summary word covers the list bitmap");
// Levels of the free-start bitmap: a 4 GB arena of 16-byte units needs five.
constexpr uint32_t MAX_LEVELS = 6;

struct Peak {
    uint32_t bytes, freeCount, usedCount;
};

struct HeapState {
    HeapParams params;
    void *raw;
    uint8_t *base;
    uint32_t size;
    uint32_t U, H;
    uint32_t unitShift;
    uint32_t usedHead;
    uint32_t bytesAllocated, freeCount, usedCount;
    Peak peak;
    uint64_t peakMeasure;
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
    // Side maps, one bit per unit, in one block from the C run time: used
    // block starts, then free block starts and their summary levels (level
    // n + 1 has a bit for each word of level n that may be non-empty; the
    // top level is one word).
    uint64_t *maps;
    uint64_t *usedMap;
    uint64_t *freeMap[MAX_LEVELS];
    uint32_t mapWords[MAX_LEVELS];
    uint32_t levels;
    // Size lists: head of each, and which are non-empty (with a summary word).
    uint32_t classHead[CLASS_COUNT];
    uint64_t classBits[CLASS_WORDS];
    uint64_t classSum;
};
HeapState s;

inline bool InArena(const void *pointer)
{
    uintptr_t p = (uintptr_t)pointer, lo = (uintptr_t)s.base;
    return s.base && p >= lo && p < lo + s.size;
}

inline uint32_t *W(uint32_t off) { return reinterpret_cast<uint32_t *>(s.base + off); }
inline uint32_t RoundUpUnit(uint32_t v) { return (v + s.U - 1) & ~(s.U - 1); }

// Bytes from `addr` up to the next multiple of `a` (0 when aligned); the
// alignments asked for are nearly always powers of two.
inline uint32_t GapTo(uintptr_t addr, uint32_t a)
{
    if ((a & (a - 1)) == 0) return (uint32_t)(-addr & (a - 1));
    return (uint32_t)((a - addr % a) % a);
}

void Error(int32_t code) { Heap_ReportError(code); }

void UpdatePeak()
{
    uint32_t bytes = s.bytesAllocated, freeCount = s.freeCount, usedCount = s.usedCount;
    uint64_t now = (uint64_t)(freeCount + usedCount) * (s.H + 2 * G) + bytes;
    if (now > s.peakMeasure) {
        s.peakMeasure = now;
        s.peak = Peak{bytes, freeCount, usedCount};
    }
}

// --- side maps ---

inline bool MapTest(const uint64_t *map, uint32_t off)
{
    uint32_t u = off >> s.unitShift;
    return (map[u >> 6] >> (u & 63)) & 1;
}

inline bool IsUsedStart(uint32_t off) { return MapTest(s.usedMap, off); }
inline bool IsFreeStart(uint32_t off) { return MapTest(s.freeMap[0], off); }

inline void UsedMark(uint32_t off)
{
    uint32_t u = off >> s.unitShift;
    s.usedMap[u >> 6] |= 1ull << (u & 63);
}

inline void UsedClear(uint32_t off)
{
    uint32_t u = off >> s.unitShift;
    s.usedMap[u >> 6] &= ~(1ull << (u & 63));
}

// The summary levels are hints: a bit is set whenever the word below it
// gains a bit, but only cleared when a search finds that word empty. So a
// free-block mark or clear costs a word or two, and the search pays for the
// stale hints it meets, once each.
inline void FreeMark(uint32_t off)
{
    uint32_t u = off >> s.unitShift;
    for (uint32_t l = 0; l < s.levels; l++, u >>= 6) {
        uint64_t &word = s.freeMap[l][u >> 6];
        uint64_t was = word;
        word = was | 1ull << (u & 63);
        if (was) break; // the levels above already have their hint
    }
}

inline void FreeClear(uint32_t off)
{
    uint32_t u = off >> s.unitShift;
    s.freeMap[0][u >> 6] &= ~(1ull << (u & 63));
}

inline uint64_t BitsUpTo(uint32_t bit) { return ~0ull >> (63 - bit); }
inline uint32_t HighBit(uint64_t bits) { return 63 - (uint32_t)std::countl_zero(bits); }

// The start of the highest free block that starts below `limit` (bytes), or NIL.
uint32_t FreeStartBelow(uint32_t limit)
{
    uint32_t pos = limit >> s.unitShift, l = 0;
    for (;;) {
        // Up the levels until a word holds a bit below `pos`.
        uint32_t index;
        for (;;) {
            if (pos == 0) return NIL;
            uint32_t i = pos - 1;
            uint64_t bits = s.freeMap[l][i >> 6] & BitsUpTo(i & 63);
            if (bits) {
                index = (i & ~63u) + HighBit(bits);
                break;
            }
            if (++l == s.levels) return NIL;
            pos = i >> 6;
        }
        // Down, taking the highest bit of each word; a hint over an empty
        // word is cleared and the search goes on below it at that level.
        while (l > 0) {
            uint64_t word = s.freeMap[l - 1][index];
            if (!word) {
                s.freeMap[l][index >> 6] &= ~(1ull << (index & 63));
                break;
            }
            l--;
            index = (index << 6) + HighBit(word);
        }
        if (l == 0) return index << s.unitShift;
        pos = index;
    }
}

// --- size lists ---
// Free block: word 0 mark, word 1 size, word 2 next, word 3 previous (in its
// size's list); the size again 12 bytes before the block's end.

inline uint32_t ClassOf(uint32_t bytes)
{
    uint32_t n = bytes >> s.unitShift;
    if (n < EXACT_CLASSES) return n;
    uint32_t top = HighBit(n);
    uint32_t sub = (n >> (top - SUB_LOG2)) & ((1u << SUB_LOG2) - 1);
    return EXACT_CLASSES + ((top - EXACT_LOG2) << SUB_LOG2) + sub;
}

inline bool ClassIsExact(uint32_t c) { return c < EXACT_CLASSES; }

// The first non-empty list at or above `c`, or CLASS_COUNT.
uint32_t ClassAtOrAbove(uint32_t c)
{
    if (c >= CLASS_COUNT) return CLASS_COUNT;
    uint32_t w = c >> 6;
    uint64_t bits = s.classBits[w] & (~0ull << (c & 63));
    if (!bits) {
        uint64_t sum = w + 1 < 64 ? s.classSum & (~0ull << (w + 1)) : 0;
        if (!sum) return CLASS_COUNT;
        w = (uint32_t)std::countr_zero(sum);
        bits = s.classBits[w];
    }
    return (w << 6) + (uint32_t)std::countr_zero(bits);
}

inline uint32_t &FootOf(uint32_t b, uint32_t size) { return *reinterpret_cast<uint32_t *>(s.base + b + size - 12); }

inline uint64_t ClassBit(uint32_t c) { return 1ull << (c & 63); }

// Marks list `c` empty or non-empty in the list bitmap and its summary.
inline void ClassMark(uint32_t c, bool nonEmpty)
{
    uint64_t &word = s.classBits[c >> 6];
    if (nonEmpty) {
        word |= ClassBit(c);
        s.classSum |= 1ull << (c >> 6);
    } else {
        word &= ~ClassBit(c);
        if (!word) s.classSum &= ~(1ull << (c >> 6));
    }
}

// Links `b` at the head of list `c`; true when the list was empty.
inline bool ClassLink(uint32_t c, uint32_t b)
{
    uint32_t head = s.classHead[c];
    W(b)[2] = head;
    W(b)[3] = NIL;
    s.classHead[c] = b;
    if (head == NIL) return true;
    W(head)[3] = b;
    return false;
}

// Unlinks `b` from list `c`, its words staying as they are; true when the
// list is left empty.
inline bool ClassUnlink(uint32_t c, uint32_t b)
{
    uint32_t next = W(b)[2], prev = W(b)[3];
    if (next != NIL) W(next)[3] = prev;
    if (prev != NIL) {
        W(prev)[2] = next;
        return false;
    }
    s.classHead[c] = next;
    return next == NIL;
}

// Makes [b, b + size) a free block at the head of its size's list.
void FreeInsert(uint32_t b, uint32_t size)
{
    W(b)[0] = FREE_MARK;
    W(b)[1] = size;
    FootOf(b, size) = size;
    uint32_t c = ClassOf(size);
    if (ClassLink(c, b)) ClassMark(c, true);
    FreeMark(b);
}

// Takes free block `b` out of its list; its words stay as they are.
void FreeRemove(uint32_t b)
{
    uint32_t c = ClassOf(W(b)[1]);
    if (ClassUnlink(c, b)) ClassMark(c, false);
    FreeClear(b);
}

// Free block `b` becomes the free block [nb, nb + size), which covers
// whatever of `b` is still free. It keeps its place in its list when the new
// size belongs to the same list; otherwise it goes to the new list's head.
inline void FreeReshape(uint32_t b, uint32_t nb, uint32_t size)
{
    uint32_t c = ClassOf(size), old = ClassOf(W(b)[1]);
    if (c != old) {
        bool emptied = ClassUnlink(old, b);
        bool filled = ClassLink(c, nb);
        if ((old ^ c) < 64) {
            // Both lists in one bitmap word, which stays non-empty: one
            // update and no summary change.
            if (emptied | filled) {
                uint64_t &word = s.classBits[c >> 6];
                word = (word & ~(emptied ? ClassBit(old) : 0)) | (filled ? ClassBit(c) : 0);
            }
        } else {
            if (emptied) ClassMark(old, false);
            if (filled) ClassMark(c, true);
        }
    } else if (nb != b) {
        uint32_t next = W(b)[2], prev = W(b)[3];
        W(nb)[2] = next;
        W(nb)[3] = prev;
        if (next != NIL) W(next)[3] = nb;
        if (prev != NIL) W(prev)[2] = nb;
        else s.classHead[c] = nb;
    }
    if (nb != b) {
        // Marked before the old start is cleared: both usually share a map
        // word, which then never empties and the summary levels stay as
        // they are.
        FreeMark(nb);
        FreeClear(b);
    }
    W(nb)[0] = FREE_MARK;
    W(nb)[1] = size;
    FootOf(nb, size) = size;
}

// The free block that ends where block `b` starts, or NIL.
uint32_t FreeBlockBelow(uint32_t b)
{
    if (b == 0) return NIL;
    uint32_t size = *reinterpret_cast<const uint32_t *>(s.base + b - 12);
    if (size == 0 || size > b || (size & (s.U - 1))) return NIL;
    uint32_t p = b - size;
    return IsFreeStart(p) && W(p)[1] == size ? p : NIL;
}

// The free block that starts at `end`, or NIL.
inline uint32_t FreeBlockAt(uint32_t end) { return end < s.size && IsFreeStart(end) ? end : NIL; }

// A freed range this large gives its pages back to the system: a file read
// whole, or a pool dropped, would otherwise stay resident in the arena for
// the rest of the run though nothing uses it. Smaller frees keep theirs, so
// blocks freed and taken again every frame are not faulted in anew.
constexpr uint32_t GIVE_BACK_MIN = 256 * 1024;

// Gives back the whole pages of [from, to) that lie inside free block
// [fb, fb + fsize), keeping the block's header and foot.
void GiveBackPages(uint32_t fb, uint32_t fsize, uint32_t from, uint32_t to)
{
    uint32_t lo = from > fb + s.H ? from : fb + s.H;
    uint32_t hi = to < fb + fsize - s.H ? to : fb + fsize - s.H;
    if (hi <= lo || hi - lo < GIVE_BACK_MIN) return;
    OsMemory_Discard(s.base + lo, hi - lo);
}

// --- used list ---
// Used block: word 0 requested size, word 1 block size, word 2 next, word 3 previous.
void UsedPushFront(uint32_t b)
{
    W(b)[2] = s.usedHead;
    W(b)[3] = NIL;
    if (s.usedHead != NIL) W(s.usedHead)[3] = b;
    s.usedHead = b;
    UsedMark(b);
}

void UsedUnlink(uint32_t b)
{
    uint32_t next = W(b)[2], prev = W(b)[3];
    if (prev != NIL) W(prev)[2] = next;
    else s.usedHead = next;
    if (next != NIL) W(next)[3] = prev;
    if (s.cursor == b) s.cursor = NIL;
    UsedClear(b);
}

// Finds the header of the block whose data starts at `p`: steps back over
// the 0xFF filler of aligned blocks. Returns NIL unless that header starts a
// live block.
uint32_t HeaderOf(const void *p, uint32_t *padding)
{
    uintptr_t addr = (uintptr_t)p;
    uintptr_t lo = (uintptr_t)s.base, hi = lo + s.size;
    if (addr < lo + s.H + G || addr > hi || ((addr - lo) & (s.U - 1))) return NIL;
    uint32_t h = (uint32_t)(addr - lo) - G - s.H;
    uint32_t pad = 0;
    while (*W(h) == FILLER) {
        if (h < s.H) return NIL;
        h -= s.H;
        pad += s.H;
    }
    if (!IsUsedStart(h)) return NIL;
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
    uint32_t R = RoundUpUnit(size);
    uint32_t best = NIL, bestExtra = 0;
    // Downwards from the arena's end: the first block that holds the request
    // is the highest one.
    for (uint32_t b = FreeStartBelow(s.size); b != NIL; b = FreeStartBelow(b)) {
        uint32_t bsize = W(b)[1];
        uint32_t extra = 0;
        if (alignment) {
            uint64_t end = (uint64_t)(uintptr_t)(s.base + b + bsize) - G - R;
            extra = (alignment & (alignment - 1)) == 0 ? (uint32_t)(end & (alignment - 1))
                                                       : (uint32_t)(end % alignment);
        }
        if ((uint64_t)bsize < (uint64_t)2 * G + s.H + extra + R) continue;
        best = b;
        bestExtra = extra;
        break;
    }
    if (best == NIL) { Error(HEAP_ERR_NO_BLOCK); return nullptr; }
    uint32_t E = s.H + 2 * G + bestExtra + R;
    uint32_t bsize = W(best)[1];
    uint32_t used;
    if (bsize == E) {
        FreeRemove(best);
        s.freeCount--;
        used = best;
    } else {
        FreeReshape(best, best, bsize - E);
        used = best + bsize - E;
    }
    W(used)[0] = size;
    W(used)[1] = E;
    UsedPushFront(used);
    s.usedCount++;
    // The spare bytes after aligned data are counted with the block, since
    // a free gives back everything between the header and the block end.
    AfterAlloc(size, R + bestExtra);
    return s.base + used + s.H + G;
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
    std::free(s.raw);
    std::free(s.maps);
    s.raw = nullptr;
    s.base = nullptr;
    s.maps = nullptr;
    s.usedMap = nullptr;
    s.levels = 0;
    s.track1 = nullptr;
    s.track2 = nullptr;
    s.initialised = 0;
}

// Takes the side maps from the C run time for an arena of `units` units.
bool MapsCreate(uint32_t units)
{
    uint32_t words = (units + 63) / 64;
    size_t total = words; // the used map
    s.levels = 0;
    for (uint32_t w = words;; w = (w + 63) / 64) {
        s.mapWords[s.levels++] = w;
        total += w;
        if (w == 1) break;
    }
    s.maps = static_cast<uint64_t *>(std::calloc(total, sizeof(uint64_t)));
    if (!s.maps) return false;
    s.usedMap = s.maps;
    uint64_t *next = s.maps + words;
    for (uint32_t l = 0; l < s.levels; l++) {
        s.freeMap[l] = next;
        next += s.mapWords[l];
    }
    return true;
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
    s.unitShift = p.alignMode == 1 ? 5 : 4;
    s.H = s.U;
    s.size = p.arenaSize / s.U * s.U;
    if (s.size == 0) return;
    s.raw = std::calloc((size_t)p.arenaSize + s.U - 1, 1);
    if (!s.raw || !MapsCreate(s.size >> s.unitShift)) {
        Heap_DeInit();
        return;
    }
    uintptr_t start = ((uintptr_t)s.raw + s.U - 1) / s.U * s.U;
    s.base = reinterpret_cast<uint8_t *>(start);
    s.usedHead = NIL;
    s.cursor = NIL;
    for (uint32_t &head : s.classHead) head = NIL;
    FreeInsert(0, s.size);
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
    uint32_t A = RoundUpUnit(alignment > s.H ? alignment : s.H);
    uint32_t R = RoundUpUnit(size);
    uint64_t exact = (uint64_t)2 * G + s.H + R;

    // A free block of exactly the size needed whose data lands aligned is
    // taken whole. With the unit alignment every block's data is aligned, so
    // that is the head of the size's list.
    if (exact <= s.size) {
        for (uint32_t b = s.classHead[ClassOf((uint32_t)exact)]; b != NIL; b = W(b)[2]) {
            if (W(b)[1] != exact || (A != s.U && GapTo((uintptr_t)(s.base + b) + G + s.H, A))) continue;
            FreeRemove(b);
            s.freeCount--;
            W(b)[0] = size;
            UsedPushFront(b);
            s.usedCount++;
            AfterAlloc(size, R);
            return s.base + b + G + s.H;
        }
    }

    // Otherwise the smallest block with room for the header, the data and
    // any alignment padding is split; its rest stays free.
    uint64_t need = (uint64_t)4 * G + s.H + R + A;
    uint32_t cand = NIL;
    if (need <= s.size) {
        for (uint32_t c = ClassAtOrAbove(ClassOf((uint32_t)need)); c < CLASS_COUNT; c = ClassAtOrAbove(c + 1)) {
            if (ClassIsExact(c)) {
                cand = s.classHead[c];
                break;
            }
            for (uint32_t b = s.classHead[c]; b != NIL; b = W(b)[2])
                if (W(b)[1] >= need && (cand == NIL || W(b)[1] < W(cand)[1])) cand = b;
            if (cand != NIL) break;
        }
    }
    if (cand == NIL) { Error(HEAP_ERR_NO_BLOCK); return nullptr; }
    uint32_t P = A == s.U ? 0 : GapTo((uintptr_t)(s.base + cand) + G + s.H, A);
    uint32_t usedPart = s.H + 2 * G + P + R;
    FreeReshape(cand, cand + usedPart, W(cand)[1] - usedPart);
    if (P) memset(s.base + cand, 0xFF, G + s.H + P);
    W(cand)[0] = size;
    W(cand)[1] = usedPart;
    UsedPushFront(cand);
    s.usedCount++;
    AfterAlloc(size, R);
    return s.base + cand + G + s.H + P;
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
    if (!InArena(pointer)) { Error(HEAP_ERR_FREE_OUTSIDE); return; }
    uint32_t P = 0;
    uint32_t b = HeaderOf(pointer, &P);
    if (b == NIL) { Error(HEAP_ERR_FREE_NOT_LIVE); return; }
    if (s.freeCounting) s.freeTotal += (int32_t)W(b)[0];
    UsedUnlink(b);
    uint32_t size = W(b)[1];
    s.bytesAllocated -= size - 2 * G - s.H - P;
    s.usedCount--;
    const uint32_t freedAt = b, freedEnd = b + size;

    // Merge with a free block ending where this one starts and with one
    // starting where it ends; an absorbed header's word 0 is cleared.
    uint32_t below = FreeBlockBelow(b);
    uint32_t above = FreeBlockAt(b + size);
    if (below != NIL) {
        W(b)[0] = 0;
        size += W(below)[1];
        if (above != NIL) {
            size += W(above)[1];
            FreeRemove(above);
            W(above)[0] = 0;
            s.freeCount--;
        }
        FreeReshape(below, below, size);
        GiveBackPages(below, size, freedAt, freedEnd);
    } else if (above != NIL) {
        size += W(above)[1];
        FreeReshape(above, b, size);
        W(above)[0] = 0;
        GiveBackPages(b, size, freedAt, freedEnd);
    } else {
        FreeInsert(b, size);
        s.freeCount++;
        GiveBackPages(b, size, freedAt, freedEnd);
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
    uint32_t b = InArena(pointer) ? HeaderOf(pointer, &P) : NIL;
    if (b == NIL) { Error(HEAP_ERR_SHRINK_NOT_LIVE); return; }
    uint32_t requested = W(b)[0];
    if (newSize > requested || newSize < 4) { Error(HEAP_ERR_SHRINK_SIZE); return; }
    uint32_t N = s.H + 2 * G + P + ((newSize + s.U) & ~(s.U - 1));
    uint32_t bsize = W(b)[1];
    if (N < bsize) {
        uint32_t tail = bsize - N;
        s.bytesAllocated -= tail;
        W(b)[1] = N;
        if (s.H == 32) W(b)[7] |= 1u << 28;
        // The tail joins a free block that starts at the old end, taking
        // its place, or becomes a free block of its own.
        uint32_t above = FreeBlockAt(b + bsize);
        if (above != NIL) {
            const uint32_t merged = tail + W(above)[1];
            FreeReshape(above, b + N, merged);
            W(above)[0] = 0;
            GiveBackPages(b + N, merged, b + N, b + bsize);
        } else {
            FreeInsert(b + N, tail);
            s.freeCount++;
            GiveBackPages(b + N, tail, b + N, b + bsize);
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
    uint32_t over = s.H + 2 * G;
    st.usableSize = s.size;
    st.bytesInUse = s.bytesAllocated + over * (s.usedCount + s.freeCount);
    st.usedBlockBytes = s.bytesAllocated + over * s.usedCount;
    st.peakBytesInUse = s.peak.bytes + over * (s.peak.freeCount + s.peak.usedCount);
    st.usedBlocks = s.usedCount;
    st.freeBlocks = s.freeCount;
    st.largestFree = st.largestUsed = 0;
    st.track1Count = st.track2Count = 0;
    st.track1 = nullptr;
    st.track2 = nullptr;
    if (!skipWalks) {
        // The largest free block is in the highest non-empty size list.
        if (s.classSum) {
            uint32_t w = HighBit(s.classSum);
            uint32_t c = (w << 6) + HighBit(s.classBits[w]);
            for (uint32_t b = s.classHead[c]; b != NIL; b = W(b)[2])
                if (W(b)[1] > st.largestFree) st.largestFree = W(b)[1];
        }
        for (uint32_t b = s.usedHead; b != NIL; b = W(b)[2])
            if (W(b)[1] > st.largestUsed) st.largestUsed = W(b)[1];
        Track(&st);
    }
    return &st;
}

int Heap_Check()
{
    if (!s.initialised) return HEAP_CHECK_NOT_INITIALISED;
    // Block by block: the blocks tile the arena, each start is marked in
    // exactly one map, a free block carries its mark and end size, is
    // linked into its size's list and never touches another free block.
    uint32_t freeSeen = 0, usedSeen = 0;
    uint64_t usedData = 0;
    bool lastFree = false;
    uint32_t off = 0;
    while (off < s.size) {
        bool used = IsUsedStart(off), free = IsFreeStart(off);
        if (used == free) return HEAP_CHECK_BLOCK_START;
        uint32_t size = W(off)[1];
        if (size < s.U || (size & (s.U - 1)) || size > s.size - off) return HEAP_CHECK_BLOCK_SIZE;
        if (free) {
            if (W(off)[0] != FREE_MARK || FootOf(off, size) != size) return HEAP_CHECK_FREE_BLOCK;
            if (lastFree) return HEAP_CHECK_UNMERGED;
            uint32_t prev = W(off)[3];
            if (prev == NIL ? s.classHead[ClassOf(size)] != off : prev >= s.size || W(prev)[2] != off)
                return HEAP_CHECK_FREE_LIST;
            freeSeen++;
        } else {
            if (W(off)[0] > size - s.H - 2 * G) return HEAP_CHECK_USED_BLOCK;
            usedData += size - s.H - 2 * G;
            usedSeen++;
        }
        lastFree = free;
        off += size;
    }
    if (freeSeen != s.freeCount || usedSeen != s.usedCount || s.bytesAllocated > usedData)
        return HEAP_CHECK_COUNTS;

    // No mark where no block starts: the maps hold one bit per block seen,
    // and every non-empty word has its summary bit (a set bit over an empty
    // word is a hint the next search clears).
    uint32_t usedBits = 0, freeBits = 0;
    for (uint32_t w = 0; w < s.mapWords[0]; w++) {
        usedBits += (uint32_t)std::popcount(s.usedMap[w]);
        freeBits += (uint32_t)std::popcount(s.freeMap[0][w]);
    }
    if (usedBits != usedSeen || freeBits != freeSeen) return HEAP_CHECK_MAPS;
    for (uint32_t l = 0; l + 1 < s.levels; l++)
        for (uint32_t w = 0; w < s.mapWords[l]; w++)
            if (s.freeMap[l][w] && !((s.freeMap[l + 1][w >> 6] >> (w & 63)) & 1)) return HEAP_CHECK_MAPS;

    // The size lists hold every free block once, each in its size's list,
    // linked both ways; the list bitmap marks the non-empty ones.
    uint32_t listed = 0;
    for (uint32_t c = 0; c < CLASS_COUNT; c++) {
        bool bit = (s.classBits[c >> 6] >> (c & 63)) & 1;
        if (bit != (s.classHead[c] != NIL)) return HEAP_CHECK_FREE_LIST;
        uint32_t prev = NIL;
        for (uint32_t b = s.classHead[c]; b != NIL; prev = b, b = W(b)[2]) {
            if (++listed > s.freeCount) return HEAP_CHECK_FREE_LIST;
            if (b >= s.size || !IsFreeStart(b) || ClassOf(W(b)[1]) != c || W(b)[3] != prev)
                return HEAP_CHECK_FREE_LIST;
        }
    }
    for (uint32_t w = 0; w < CLASS_WORDS; w++)
        if (((s.classSum >> w) & 1) != (s.classBits[w] != 0)) return HEAP_CHECK_FREE_LIST;
    if (listed != s.freeCount) return HEAP_CHECK_FREE_LIST;

    // The used list: every live block once, linked both ways.
    uint32_t walked = 0, prev = NIL;
    for (uint32_t b = s.usedHead; b != NIL; prev = b, b = W(b)[2]) {
        if (++walked > s.usedCount) return HEAP_CHECK_USED_LIST;
        if (b >= s.size || !IsUsedStart(b) || W(b)[3] != prev) return HEAP_CHECK_USED_LIST;
    }
    if (walked != s.usedCount) return HEAP_CHECK_USED_LIST;
    return HEAP_CHECK_OK;
}

static int Report(uint32_t b, HeapAllocationInfo *out)
{
    if (b == NIL) return 0;
    if (out) *out = HeapAllocationInfo{W(b)[0], W(b)[1], b};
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
    if (!Report(s.initialised ? s.cursor : NIL, out) && out) *out = HeapAllocationInfo{0, 0, 0};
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

int Heap_Contains(const void *pointer) { return InArena(pointer); }
