// Fast byte compressor for recorded match frames: LZ77 with a 12-bit hash,
// a 16-bit control word per 16 items, copies of 3..18 bytes up to 4095 back
// and runs of 16..4111 equal bytes. Multi-byte fields are big-endian.
//
// Block layout: byte 0 is the method (LZ_METHOD_COMPRESSED or
// LZ_METHOD_STORED); a stored block is followed by the input unchanged.
#pragma once
#include <cstdint>

constexpr uint8_t LZ_METHOD_COMPRESSED = 0x40;
constexpr uint8_t LZ_METHOD_STORED = 0x80;

// Bytes `dst` must hold for any input of `length` bytes.
constexpr uint32_t Lz_MaxCompressedSize(uint32_t length) { return length + 32; }

// Compresses `length` bytes; returns the block length (at most length + 1:
// input that does not shrink is stored). Not re-entrant (shared hash table).
uint32_t Lz_Compress(uint8_t *dst, const uint8_t *src, uint32_t length);

// Decodes a block into `dst` (capacity `dstSize`); returns the number of
// bytes written, or -1 when the block is corrupt or would not fit.
int32_t Lz_Decompress(uint8_t *dst, uint32_t dstSize, const uint8_t *src, uint32_t srcLength);
