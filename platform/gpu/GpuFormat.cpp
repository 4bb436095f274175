/*
 * Answers size and kind questions about pixel formats without keeping any state. Row size times
 * row count gives the bytes of one image, and both count 4x4 blocks instead of pixels for
 * compressed formats.
 */
#include "platform/gpu/GpuFormat.h"

uint32_t GpuFormat_BytesPerPixel(uint32_t format)
{
    switch (format) {
    case GPU_FMT_R8G8B8: return 3;
    case GPU_FMT_A8R8G8B8: case GPU_FMT_X8R8G8B8: case GPU_FMT_A2R10G10B10:
    case GPU_FMT_D32: case GPU_FMT_D24S8: case GPU_FMT_D24X8: case GPU_FMT_R32F:
    case GPU_FMT_INDEX32:
        return 4;
    case GPU_FMT_R5G6B5: case GPU_FMT_X1R5G5B5: case GPU_FMT_A1R5G5B5: case GPU_FMT_A4R4G4B4:
    case GPU_FMT_D16: case GPU_FMT_R16F: case GPU_FMT_INDEX16:
        return 2;
    case GPU_FMT_A8: case GPU_FMT_P8: case GPU_FMT_L8: return 1;
    case GPU_FMT_A16B16G16R16F: return 8;
    case GPU_FMT_A32B32G32R32F: return 16;
    default: return 0;
    }
}

int GpuFormat_IsDepth(uint32_t format)
{
    return format == GPU_FMT_D16 || format == GPU_FMT_D24S8 || format == GPU_FMT_D24X8 || format == GPU_FMT_D32;
}

int GpuFormat_IsCompressed(uint32_t format)
{
    return format == GPU_FMT_DXT1 || format == GPU_FMT_DXT2 || format == GPU_FMT_DXT3 ||
           format == GPU_FMT_DXT4 || format == GPU_FMT_DXT5;
}

uint32_t GpuFormat_RowBytes(uint32_t format, uint32_t width)
{
    if (GpuFormat_IsCompressed(format)) {
        // Rounds up to whole blocks: width 5 gives 8 / 4 = 2 blocks, so 16 bytes in DXT1 and 32 in
        // the others.
        uint32_t blocks = (width + 3) / 4;
        // Even width 0 takes one block.
        if (blocks == 0) blocks = 1;
        return blocks * (format == GPU_FMT_DXT1 ? 8u : 16u);
    }
    // Gives 0 for an unknown format.
    return width * GpuFormat_BytesPerPixel(format);
}

uint32_t GpuFormat_RowCount(uint32_t format, uint32_t height)
{
    if (GpuFormat_IsCompressed(format)) {
        // Height 5 makes 2 block rows.
        uint32_t rows = (height + 3) / 4;
        return rows ? rows : 1;
    }
    return height;
}
