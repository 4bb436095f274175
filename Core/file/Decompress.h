// Expander of "ZQPK" blocks: an LZSS bit stream with a sliding window whose
// index and length widths are given in the block header.
//
// Block (little-endian 32-bit words): "ZQPK", a word not read, the
// decompressed size, the index width I (window of 2^I bytes), the length
// width L, then the bit stream from byte 20. Bits are read most significant
// first. Flag 1: a literal byte of 8 bits. Flag 0: a window position P of I
// bits; P = 0 ends the stream, otherwise a length N of L bits follows and
// N + B + 1 bytes are copied one at a time from window position P on, with
// B = (I + L + 1) / 9. The window starts zeroed with the write position at 1.
//
// The decoder never reads past the given input and never writes more than
// the declared size.
#pragma once
#include <cstdint>

constexpr uint32_t DECOMPRESS_HEADER_SIZE = 20;
// Widths accepted: a 64 KB window at most and lengths of up to 16 bits.
constexpr uint32_t DECOMPRESS_MAX_INDEX_BITS = 16;
constexpr uint32_t DECOMPRESS_MAX_LENGTH_BITS = 16;

struct DecompressReader {
    const uint8_t *next; // next byte to load
    uint32_t mask;       // bit of `current` read next; 128 loads a new byte
    uint32_t current;
    const uint8_t *end;  // first byte past the input
    int32_t overrun;     // set when a bit past the input was asked for (read as 0)
};

int32_t Decompress_GetDefaults(int32_t *outTag);
void Decompress_Init(int32_t *tag);
int Decompress_IsInitialised();
void Decompress_DeInit();

// Expands a block of blockSize bytes into a new block from the top of the
// arena (the caller frees it); the bytes produced go to outLength (may be
// null). Null when the magic is wrong, the header or widths are
// impossible, the declared size cannot come from the stream, the stream
// runs past the block before its end marker, or memory runs out. Decoding
// stops at the declared size.
uint8_t *Decompress_Block(const uint8_t *block, uint32_t blockSize, uint32_t *outLength);

// A bit reader over `size` bytes at `data` (from the arena); null when
// memory runs out.
DecompressReader *Decompress_CreateReader(const uint8_t *data, uint32_t size);
void Decompress_FreeReader(DecompressReader *reader);
// The next bit (0 or 1); past the end of the input it answers 0 and sets
// the reader's overrun flag.
int Decompress_ReadBit(DecompressReader *reader);
// `count` bits (at most 32), the first read being the highest.
uint32_t Decompress_ReadBits(uint32_t count, DecompressReader *reader);
// Decodes the stream with the given widths into destination (capacity
// bytes at most): the bytes written, or -1 when the stream ran past its
// input or the window could not be had.
int32_t Decompress_Decode(DecompressReader *reader, uint8_t *destination, uint32_t capacity,
                          uint32_t indexBits, uint32_t lengthBits);
