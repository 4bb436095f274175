// Writers of small fixtures for the engine's binary readers: "ZRBQ" tagged
// chunk images and "ZQPK" compressed blocks (a bit writer for hand-made
// streams and a plain LZSS compressor).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct ChunkWriterChunk {
    uint32_t tag;
    uint32_t version;
    std::vector<uint8_t> data;
};

// Little-endian 32-bit word appended to `out`.
void ChunkWriter_PutU32(std::vector<uint8_t> &out, uint32_t v);

// A whole chunk file: "ZRBQ", version, N, a spare word, the table, then the
// chunks' bytes in order (each starting at a multiple of 4).
std::vector<uint8_t> ChunkWriter_Zrbq(const std::vector<ChunkWriterChunk> &chunks, uint32_t version = 100);

// A string-table chunk's bytes: item count, then per item 8 bytes (two
// words) and the name, padded to a multiple of 4 from the item start.
std::vector<uint8_t> ChunkWriter_StringTable(const std::vector<const char *> &names);

// Bits most significant first, bytes in order; the last byte is padded
// with zero bits.
struct ZqpkBitWriter {
    std::vector<uint8_t> bytes;
    uint32_t bitsUsed = 0; // in the last byte

    void Put(uint32_t value, uint32_t bits);
    void Literal(uint8_t byte);
    // A match from window position `position` with length field `n`.
    void Match(uint32_t position, uint32_t n, uint32_t indexBits, uint32_t lengthBits);
    // The end marker: a 0 flag and I zero bits.
    void End(uint32_t indexBits);
};

// Header ("ZQPK", 0, declared size, I, L) followed by the stream.
std::vector<uint8_t> ChunkWriter_ZqpkBlock(uint32_t declaredSize, uint32_t indexBits, uint32_t lengthBits,
                                           const std::vector<uint8_t> &stream);

// Compresses `size` bytes into a whole block (greedy longest match).
std::vector<uint8_t> ChunkWriter_ZqpkCompress(const uint8_t *data, size_t size, uint32_t indexBits = 12,
                                              uint32_t lengthBits = 4);
