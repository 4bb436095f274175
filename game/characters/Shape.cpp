/*
 * Turns point records of floats into packed 16-bit points inside the same block, and reads or
 * changes the result by index. Shape_LoadCopy copies an entry to the heap and hands it to
 * Shape_Convert, which checks and packs it through Shape_ConvertInPlace. The point accessors work
 * on converted blocks only, as they step 8 bytes a record. Remap lists are checked and copied
 * apart from this.
 */
#include "game/characters/Shape.h"

#include "Core/file/LittleEndian.h"
#include "Core/system/Heap.h"

#include <cmath>
#include <cstring>

namespace {

int16_t Fixed(float f)
{
    // NaN and the range are settled before the cast, since converting a float the integer cannot
    // hold is undefined. 2.25 becomes 36.5 and is stored as 36.
    if (std::isnan(f)) return 0;
    const float v = f * 16.0f + 0.5f;
    // Truncation toward zero, held to the 16-bit range.
    if (v >= 32767.0f) return 32767;
    if (v <= -32768.0f) return -32768;
    return (int16_t)(int32_t)v;
}

} // namespace

int Shape_ConvertInPlace(uint8_t *block, uint32_t size)
{
    if (!block || size < SHAPE_HEADER) return 0;
    const uint32_t n = LittleEndian_U32(block), word = LittleEndian_U32(block + 4);
    // Both forms are checked in 64 bits: a huge n must not wrap into a match.
    const uint64_t a = 16ull + 16ull * n, b = 32ull + 16ull * n;
    // For 100 points the size word must be 1616 or 1632. Either way the records end at 16 + 16n,
    // so word <= size keeps the reads below inside the block.
    if ((word != a && word != b) || word > size) return 0;
    for (uint32_t i = 0; i < n; ++i) {
        const uint8_t *src = block + 16 + 16 * (size_t)i;
        // The whole record is read into p before the write, because record 0 lands on its own
        // source bytes.
        const ShapePoint p{Fixed(LittleEndian_F32(src)), Fixed(LittleEndian_F32(src + 4)), Fixed(LittleEndian_F32(src + 8)),
                           (int16_t)LittleEndian_U16(src + 12)};
        // Record i is written at 16 + 8i, never past record i's own bytes.
        memcpy(block + 16 + 8 * (size_t)i, &p, sizeof p);
    }
    return 1;
}

void *Shape_Convert(void *block, uint32_t size)
{
    if (!block) return nullptr;
    if (!Shape_ConvertInPlace((uint8_t *)block, size)) {
        Heap_Free(block);
        return nullptr;
    }
    return block;
}

void *Shape_LoadCopy(const void *entry, uint32_t size)
{
    if (!entry || size < SHAPE_HEADER) return nullptr;
    void *block = Heap_Alloc(size);
    if (!block) return nullptr;
    memcpy(block, entry, size);
    // On refusal Shape_Convert has freed the copy already, so nothing is left to release here.
    return Shape_Convert(block, size);
}

uint32_t Shape_GetCount(const void *shape)
{
    uint32_t n = 0;
    if (shape) memcpy(&n, shape, 4);
    return n;
}

bool Shape_GetPoint(const void *shape, uint32_t i, ShapePoint *out)
{
    if (!shape || i >= Shape_GetCount(shape)) return false;
    memcpy(out, (const uint8_t *)shape + 16 + 8 * (size_t)i, sizeof *out);
    return true;
}

void Shape_SetPoint(void *shape, uint32_t i, const ShapePoint &p)
{
    if (shape && i < Shape_GetCount(shape)) memcpy((uint8_t *)shape + 16 + 8 * (size_t)i, &p, sizeof p);
}

int32_t Shape_RemapCount(const void *list, uint32_t size)
{
    const uint8_t *p = (const uint8_t *)list;
    if (!p) return -1;
    for (uint32_t i = 0; 4 * (uint64_t)i + 4 <= size; ++i)
        if ((int32_t)LittleEndian_U32(p + 4 * i) == -1) return (int32_t)i;
    return -1;
}

void *Shape_LoadRemap(const void *entry, uint32_t size)
{
    if (Shape_RemapCount(entry, size) < 0) return nullptr;
    void *block = Heap_Alloc(size);
    if (block) memcpy(block, entry, size);
    return block;
}
