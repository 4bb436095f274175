/*
 * Packs bytes into groups of up to sixteen items behind a two-byte control word, and unpacks them
 * again. A clear flag bit is a literal, a set one a back reference or a run of one repeated byte.
 * The first byte of the output names the method, and Lz_Compress falls back to a plain copy when
 * packing does not pay. The hash table is shared and cleared per call, so two compressions must
 * not overlap.
 */
#include "game/common/Lz.h"

#include <cstring>

namespace {
uint32_t s_table[4096];

constexpr uint32_t MAX_RUN = 4111;
constexpr uint32_t MAX_COPY = 18;
constexpr uint32_t MAX_OFFSET = 4095;

inline void PutControl(uint8_t *dst, uint32_t at, uint32_t bits)
{
    dst[at] = (uint8_t)(bits >> 8);
    dst[at + 1] = (uint8_t)bits;
}

inline uint32_t HashSlot(const uint8_t *p)
{
    int32_t h = (int32_t)((((uint32_t)p[0] << 4) ^ p[1]) << 4 ^ p[2]);
    int32_t product = (int32_t)((uint32_t)h * 0xFFFF9E5Fu);
    return (uint32_t)(product >> 4) & 0xFFF;
}
} // namespace

// Give dst room for length plus 6 bytes: the size is tested only between items, and the last pass
// can still add a control word and a four-byte run.
uint32_t Lz_Compress(uint8_t *dst, const uint8_t *src, uint32_t length)
{
    std::memset(s_table, 0, sizeof s_table);
    dst[0] = LZ_METHOD_COMPRESSED;
    uint32_t control = 1, out = 3, bits = 0, items = 0, i = 0;
    while (i < length && out <= length) {
        if (items == 16) {
            PutControl(dst, control, bits);
            control = out;
            out += 2;
            items = 0;
            bits = 0;
        }
        items++;
        bits <<= 1;
        if (i + 1 < length) {
            uint32_t run = 1;
            while (i + run < length && run < MAX_RUN && src[i + run] == src[i]) run++;
            if (run > 15) {
                // A run of 300 is stored as 284, or 0x11C: bytes 0, 1, 0x1C, then the repeated
                // value. The zero offset marks it as a run.
                dst[out++] = 0;
                dst[out++] = (uint8_t)(((run - 16) >> 8) & 15);
                dst[out++] = (uint8_t)((run - 16) & 0xFF);
                dst[out++] = src[i];
                bits |= 1;
                i += run;
                continue;
            }
        }
        if (i + 2 < length) {
            uint32_t slot = HashSlot(src + i);
            uint32_t cand = s_table[slot];
            s_table[slot] = i;
            // An unused slot also reads as position 0, which does not matter because the bytes are
            // compared next.
            if (cand != i && i - cand <= MAX_OFFSET) {
                uint32_t n = 0;
                while (n < MAX_COPY && i + n < length && src[cand + n] == src[i + n]) n++;
                if (n >= 3) {
                    // Distance 5 with 4 bytes gives 81, stored as 0x00 0x51; the reader gets 5 and
                    // 1 + 3 back.
                    uint32_t value = (i - cand) * 16 + (n - 3);
                    dst[out++] = (uint8_t)(value >> 8);
                    dst[out++] = (uint8_t)value;
                    bits |= 1;
                    i += n;
                    continue;
                }
            }
        }
        dst[out++] = src[i++];
    }
    // Left-aligns a short last group: flags 1, 0, 1 become 0xA000, since the reader takes the top
    // bit first.
    PutControl(dst, control, (bits << (16 - items)) & 0xFFFF);
    if (out <= length) return out;
    dst[0] = LZ_METHOD_STORED;
    if (length) std::memmove(dst + 1, src, length);
    return length + 1;
}

int32_t Lz_Decompress(uint8_t *dst, uint32_t dstSize, const uint8_t *src, uint32_t srcLength)
{
    if (srcLength == 0) return -1;
    if (src[0] == LZ_METHOD_STORED) {
        uint32_t n = srcLength - 1;
        if (n > dstSize) return -1;
        if (n) std::memcpy(dst, src + 1, n);
        return (int32_t)n;
    }
    if (src[0] != LZ_METHOD_COMPRESSED) return -1;
    uint32_t in = 1, out = 0, bits = 0, items = 16;
    while (in < srcLength) {
        if (items == 16) {
            if (in + 2 > srcLength) return -1;
            bits = (uint32_t)src[in] << 8 | src[in + 1];
            in += 2;
            items = 0;
            if (in == srcLength) break; // an empty last group
        }
        items++;
        uint32_t bit = bits & 0x8000;
        bits <<= 1;
        if (!bit) {
            if (out >= dstSize) return -1;
            dst[out++] = src[in++];
            continue;
        }
        if (in + 2 > srcLength) return -1;
        uint32_t offset = (uint32_t)src[in] * 16 + (src[in + 1] >> 4);
        if (offset == 0) {
            if (in + 4 > srcLength) return -1;
            uint32_t run = (uint32_t)src[in + 1] * 256 + src[in + 2] + 16;
            // out never exceeds dstSize, so the subtraction cannot wrap.
            if (run > dstSize - out) return -1;
            std::memset(dst + out, src[in + 3], run);
            out += run;
            in += 4;
            continue;
        }
        uint32_t n = (src[in + 1] & 15u) + 3;
        in += 2;
        if (offset > out || n > dstSize - out) return -1;
        // One byte at a time: an overlapping copy repeats what it just wrote.
        for (uint32_t k = 0; k < n; k++, out++) dst[out] = dst[out - offset];
    }
    return (int32_t)out;
}
