// Writes DDS images for fixtures and the default data: uncompressed 8-bit
// palettised, 16-bit and 32-bit images and DXT1, DXT3 and DXT5 with a simple
// block encoder, each with an optional chain of mip levels.
#pragma once
#include <cstdint>
#include <vector>

// Formats by their device numbers: 21 A8R8G8B8, 22 X8R8G8B8, 23 R5G6B5,
// 24 X1R5G5B5, 25 A1R5G5B5, 26 A4R4G4B4, 41 P8 and the DXT codes.
constexpr uint32_t DDSW_DXT1 = 0x31545844;
constexpr uint32_t DDSW_DXT2 = 0x32545844;
constexpr uint32_t DDSW_DXT3 = 0x33545844;
constexpr uint32_t DDSW_DXT4 = 0x34545844;
constexpr uint32_t DDSW_DXT5 = 0x35545844;

// A 128-byte header: size fields, mip count, FourCC or bit count and masks.
std::vector<uint8_t> DdsWriter_Header(uint32_t width, uint32_t height, uint32_t mipCount, uint32_t fourcc,
                                      uint32_t bits, uint32_t rMask, uint32_t gMask, uint32_t bMask, uint32_t aMask);

// A whole file from ARGB pixels (width x height, rows top to bottom). The
// header's mip count is `mipCount`; `levels` levels are written (each
// halving, sampled from the one before). For P8 the colours are taken in
// order of first use (at most 256) into the palette.
std::vector<uint8_t> DdsWriter_Write(uint32_t format, uint32_t width, uint32_t height, const uint32_t *argb,
                                     uint32_t mipCount, uint32_t levels);

// Encoders used by DdsWriter_Write; each returns the blocks of one level
// (max(1, w/4) x max(1, h/4) blocks).
std::vector<uint8_t> DdsWriter_EncodeDxt(uint32_t format, uint32_t width, uint32_t height, const uint32_t *argb);
// Packs ARGB into a 16-bit format (23, 24, 25, 26).
uint16_t DdsWriter_Pack16(uint32_t format, uint32_t argb);
