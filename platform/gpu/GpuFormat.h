// Pixel formats (the GPU_FMT_ codes of the drawing device): sizes and
// kinds, shared by the backends and the engine.
#pragma once
#include "platform/gpu/GpuDevice.h"

#include <cstdint>

// Bytes per pixel of an uncompressed format (0 for compressed and unknown ones).
uint32_t GpuFormat_BytesPerPixel(uint32_t format);
int GpuFormat_IsDepth(uint32_t format);
int GpuFormat_IsCompressed(uint32_t format);
// Byte size of one row (of 4x4 blocks for compressed formats) and the number of rows.
uint32_t GpuFormat_RowBytes(uint32_t format, uint32_t width);
uint32_t GpuFormat_RowCount(uint32_t format, uint32_t height);
