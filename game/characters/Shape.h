// Point shapes: the point lists of bodies, heads and morph targets. On disk
// a shape is a point count n, a size word (16 + 16n or 32 + 16n), 8 unread
// bytes, then n records of 16 bytes {float x, y, z; u32 whose low half is
// the index of the point a morph target moves}. Converted in place, the two
// header words stay and n records of 8 bytes follow from offset 16: int16
// x, y, z in sixteenths (value x 16 + 0.5, truncated) and the int16 index.
#pragma once
#include <cstdint>

constexpr uint32_t SHAPE_HEADER = 16;
constexpr uint32_t SHAPE_MAX_POINTS = 10000;

struct ShapePoint {
    int16_t x, y, z;
    int16_t index;
};

// Converts `size` bytes in place; 1 on success. Refused (0, the bytes left
// as they were): fewer than 16 bytes, a size word other than the two forms,
// or a size word past the block. A coordinate outside the int16 range is
// clamped to it (NaN to 0).
int Shape_ConvertInPlace(uint8_t *block, uint32_t size);
// The same on a heap block: the block, or null with the block freed.
void *Shape_Convert(void *block, uint32_t size);
// A heap copy of an entry, converted; null when refused or out of memory.
void *Shape_LoadCopy(const void *entry, uint32_t size);

// The converted shape's point count, and point i (false past the end).
uint32_t Shape_GetCount(const void *shape);
bool Shape_GetPoint(const void *shape, uint32_t i, ShapePoint *out);
void Shape_SetPoint(void *shape, uint32_t i, const ShapePoint &p);

// Entries of a remap list before its -1 within `size` bytes, or -1 when the
// list has no end marker inside them.
int32_t Shape_RemapCount(const void *list, uint32_t size);
// A heap copy of a remap list (unchanged); null when it has no end marker.
void *Shape_LoadRemap(const void *entry, uint32_t size);
