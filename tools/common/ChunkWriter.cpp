/*
 * Builds byte images for two formats by appending to vectors. A chunk file has its table before
 * the data, so offsets are worked out ahead and the later padding has to match them. A compressed
 * block goes through a bit writer: the compressor emits literals and matches, closes with the end
 * marker and wraps the bits in a header. Streams put together by hand can be wrapped by the same
 * block function.
 */
#include "tools/common/ChunkWriter.h"

#include <cstring>

void ChunkWriter_PutU32(std::vector<uint8_t> &out, uint32_t v)
{
    for (int i = 0; i < 4; i++) out.push_back((uint8_t)(v >> (8 * i)));
}

std::vector<uint8_t> ChunkWriter_Zrbq(const std::vector<ChunkWriterChunk> &chunks, uint32_t version)
{
    std::vector<uint8_t> out;
    out.insert(out.end(), {'Z', 'R', 'B', 'Q'});
    ChunkWriter_PutU32(out, version);
    ChunkWriter_PutU32(out, (uint32_t)chunks.size());
    ChunkWriter_PutU32(out, 0);
    uint32_t offset = 16 + 16 * (uint32_t)chunks.size();
    for (const ChunkWriterChunk &c : chunks) {
        ChunkWriter_PutU32(out, c.tag);
        ChunkWriter_PutU32(out, c.version);
        ChunkWriter_PutU32(out, offset);
        ChunkWriter_PutU32(out, (uint32_t)c.data.size());
        // The table keeps the true size while the offset moves on by the padded one: with two
        // chunks, the first of 5 bytes, the offsets are 48 and 56.
        offset += ((uint32_t)c.data.size() + 3u) & ~3u;
    }
    for (const ChunkWriterChunk &c : chunks) {
        out.insert(out.end(), c.data.begin(), c.data.end());
        while (out.size() % 4) out.push_back(0);
    }
    return out;
}

std::vector<uint8_t> ChunkWriter_StringTable(const std::vector<const char *> &names)
{
    std::vector<uint8_t> out;
    ChunkWriter_PutU32(out, (uint32_t)names.size());
    for (size_t i = 0; i < names.size(); i++) {
        size_t start = out.size();
        ChunkWriter_PutU32(out, (uint32_t)i);
        ChunkWriter_PutU32(out, 0);
        out.insert(out.end(), names[i], names[i] + strlen(names[i]) + 1);
        while ((out.size() - start) % 4) out.push_back(0);
    }
    return out;
}

void ZqpkBitWriter::Put(uint32_t value, uint32_t bits)
{
    // Bits above the given width are dropped. A new byte is opened when bitsUsed is 0, so 5 in 3
    // bits on an empty writer gives 0xA0.
    for (uint32_t i = bits; i-- > 0;) {
        if (bitsUsed == 0) bytes.push_back(0);
        if ((value >> i) & 1u) bytes.back() |= (uint8_t)(0x80u >> bitsUsed);
        bitsUsed = (bitsUsed + 1) & 7u;
    }
}

void ZqpkBitWriter::Literal(uint8_t byte)
{
    Put(1, 1);
    Put(byte, 8);
}

// Position 0 must not be passed: a 0 flag followed by a zero position is the end marker.
void ZqpkBitWriter::Match(uint32_t position, uint32_t n, uint32_t indexBits, uint32_t lengthBits)
{
    Put(0, 1);
    Put(position, indexBits);
    Put(n, lengthBits);
}

void ZqpkBitWriter::End(uint32_t indexBits)
{
    Put(0, 1);
    Put(0, indexBits);
}

std::vector<uint8_t> ChunkWriter_ZqpkBlock(uint32_t declaredSize, uint32_t indexBits, uint32_t lengthBits,
                                           const std::vector<uint8_t> &stream)
{
    std::vector<uint8_t> out;
    out.insert(out.end(), {'Z', 'Q', 'P', 'K'});
    ChunkWriter_PutU32(out, 0);
    ChunkWriter_PutU32(out, declaredSize);
    ChunkWriter_PutU32(out, indexBits);
    ChunkWriter_PutU32(out, lengthBits);
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}

std::vector<uint8_t> ChunkWriter_ZqpkCompress(const uint8_t *data, size_t size, uint32_t indexBits, uint32_t lengthBits)
{
    const size_t window = (size_t)1 << indexBits;
    // A match costs 1 + I + L bits and a literal 9, so a match pays only when longer than extra.
    // With I = 12 and L = 4 it costs 17 bits, extra is 1, and lengths 2..17 are stored as 0..15.
    const size_t extra = (indexBits + lengthBits + 1) / 9;
    const size_t minMatch = extra + 1;
    const size_t maxMatch = ((size_t)1 << lengthBits) - 1 + extra + 1;
    ZqpkBitWriter w;
    size_t pos = 0;
    while (pos < size) {
        size_t bestLen = 0, bestSrc = 0;
        // Output byte s sits at window position (s + 1) mod 2^I until it is
        // overwritten 2^I bytes later; position 0 is the end marker.
        size_t from = pos >= window - 1 ? pos - (window - 1) : 0;
        for (size_t s = from; s < pos; s++) {
            if (((s + 1) & (window - 1)) == 0) continue;
            // The source may run past pos into bytes the match itself produces: after one literal,
            // a run of equal bytes is copied from pos - 1.
            size_t len = 0;
            while (len < maxMatch && pos + len < size && data[s + len] == data[pos + len]) len++;
            if (len > bestLen) {
                bestLen = len;
                bestSrc = s;
            }
        }
        if (bestLen >= minMatch) {
            w.Match((uint32_t)((bestSrc + 1) & (window - 1)), (uint32_t)(bestLen - minMatch), indexBits, lengthBits);
            pos += bestLen;
        } else {
            w.Literal(data[pos]);
            pos++;
        }
    }
    w.End(indexBits);
    return ChunkWriter_ZqpkBlock((uint32_t)size, indexBits, lengthBits, w.bytes);
}
