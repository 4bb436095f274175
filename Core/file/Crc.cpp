#include "Core/file/Crc.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define CRC_HAVE_CLMUL 1
#include <immintrin.h>
#endif

namespace {

// Eight tables: table k advances a byte that is followed by k more, so eight
// bytes are folded per step (the save signatures run over whole files).
struct CrcTable {
    uint32_t entry[8][256];
    constexpr CrcTable() : entry{}
    {
        for (uint32_t i = 0; i < 256; i++) {
            uint32_t c = i;
            for (int k = 0; k < 8; k++) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entry[0][i] = c;
        }
        for (uint32_t i = 0; i < 256; i++)
            for (int t = 1; t < 8; t++) entry[t][i] = entry[0][entry[t - 1][i] & 0xFF] ^ (entry[t - 1][i] >> 8);
    }
};
constexpr CrcTable kTable;

uint32_t TableUpdate(uint32_t crc, const uint8_t *p, size_t length)
{
    const auto &t = kTable.entry;
    while (length >= 8) {
        // Explicit little-endian assembly: the result never depends on the host.
        const uint32_t lo = crc ^ ((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24);
        const uint32_t hi = (uint32_t)p[4] | (uint32_t)p[5] << 8 | (uint32_t)p[6] << 16 | (uint32_t)p[7] << 24;
        crc = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^
              t[3][hi & 0xFF] ^ t[2][(hi >> 8) & 0xFF] ^ t[1][(hi >> 16) & 0xFF] ^ t[0][hi >> 24];
        p += 8;
        length -= 8;
    }
    for (; length; length--) crc = t[0][(crc ^ *p++) & 0xFF] ^ (crc >> 8);
    return crc;
}

#ifdef CRC_HAVE_CLMUL
// Carry-less multiplication folding: four 16-byte lanes are folded 64 bytes
// ahead at a time, then into one lane, which is reduced to 32 bits (Barrett).
// The constants are powers of x modulo the polynomial, bit-reflected:
// x^(4*128+32), x^(4*128-32) for the four-lane fold, x^(128+32), x^(128-32)
// for the one-lane fold, x^64 for the 64-to-32 step, then the polynomial and
// its Barrett quotient. `length` is at least 64 and a multiple of 16.
#define CRC_CLMUL_TARGET __attribute__((target("pclmul,sse4.1")))

CRC_CLMUL_TARGET inline __m128i load(const uint8_t *q) { return _mm_loadu_si128(reinterpret_cast<const __m128i *>(q)); }

// x's two halves carried forward by the pair of powers in k, added to next.
CRC_CLMUL_TARGET inline __m128i fold(__m128i x, __m128i k, __m128i next)
{
    return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11)), next);
}

// Four lanes (x1 first) folded into one, then any 16-byte blocks left, then
// reduced to the 32-bit remainder.
CRC_CLMUL_TARGET uint32_t FoldTail(__m128i x1, __m128i x2, __m128i x3, __m128i x4, const uint8_t *p, size_t length)
{
    const __m128i k3k4 = _mm_set_epi64x(0x00ccaa009e, 0x01751997d0);
    const __m128i k5 = _mm_set_epi64x(0, 0x0163cd6124);
    const __m128i poly = _mm_set_epi64x(0x01f7011641, 0x01db710641);
    x1 = fold(x1, k3k4, x2);
    x1 = fold(x1, k3k4, x3);
    x1 = fold(x1, k3k4, x4);
    for (; length >= 16; p += 16, length -= 16) x1 = fold(x1, k3k4, load(p));

    // 128 bits to 64.
    const __m128i low32 = _mm_setr_epi32(-1, 0, -1, 0);
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), _mm_clmulepi64_si128(x1, k3k4, 0x10));
    // 64 to 32.
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 4), _mm_clmulepi64_si128(_mm_and_si128(x1, low32), k5, 0x00));
    // Barrett reduction.
    __m128i q = _mm_clmulepi64_si128(_mm_and_si128(x1, low32), poly, 0x10);
    q = _mm_clmulepi64_si128(_mm_and_si128(q, low32), poly, 0x00);
    return (uint32_t)_mm_extract_epi32(_mm_xor_si128(x1, q), 1);
}

CRC_CLMUL_TARGET uint32_t FoldUpdate(uint32_t crc, const uint8_t *p, size_t length)
{
    const __m128i k1k2 = _mm_set_epi64x(0x01c6e41596, 0x0154442bd4);
    __m128i x1 = _mm_xor_si128(load(p), _mm_cvtsi32_si128((int)crc));
    __m128i x2 = load(p + 16), x3 = load(p + 32), x4 = load(p + 48);
    p += 64;
    length -= 64;
    for (; length >= 64; p += 64, length -= 64) {
        x1 = fold(x1, k1k2, load(p));
        x2 = fold(x2, k1k2, load(p + 16));
        x3 = fold(x3, k1k2, load(p + 32));
        x4 = fold(x4, k1k2, load(p + 48));
    }
    return FoldTail(x1, x2, x3, x4, p, length);
}

// The same folding with four 128-bit lanes to each 512-bit register, where
// the processor has the wide multiply: four registers are folded 256 bytes
// ahead at a time (x^(2048+32), x^(2048-32)), then onto each other 64 bytes
// apart (the four-lane powers above), and the last register's lanes finish
// as above. `length` is at least 256 and a multiple of 16.
#define CRC_WIDE_TARGET __attribute__((target("vpclmulqdq,avx512f,pclmul,sse4.1")))

CRC_WIDE_TARGET inline __m512i load512(const uint8_t *q) { return _mm512_loadu_si512(q); }

CRC_WIDE_TARGET inline __m512i fold512(__m512i x, __m512i k, __m512i next)
{
    return _mm512_ternarylogic_epi64(_mm512_clmulepi64_epi128(x, k, 0x00), _mm512_clmulepi64_epi128(x, k, 0x11), next,
                                     0x96);
}

CRC_WIDE_TARGET uint32_t WideFoldUpdate(uint32_t crc, const uint8_t *p, size_t length)
{
    const __m512i k256 = _mm512_set_epi64(0x01322d1430, 0x011542778a, 0x01322d1430, 0x011542778a, 0x01322d1430,
                                          0x011542778a, 0x01322d1430, 0x011542778a);
    const __m512i k64 = _mm512_set_epi64(0x01c6e41596, 0x0154442bd4, 0x01c6e41596, 0x0154442bd4, 0x01c6e41596,
                                         0x0154442bd4, 0x01c6e41596, 0x0154442bd4);
    __m512i z0 = _mm512_xor_si512(load512(p), _mm512_zextsi128_si512(_mm_cvtsi32_si128((int)crc)));
    __m512i z1 = load512(p + 64), z2 = load512(p + 128), z3 = load512(p + 192);
    p += 256;
    length -= 256;
    for (; length >= 256; p += 256, length -= 256) {
        z0 = fold512(z0, k256, load512(p));
        z1 = fold512(z1, k256, load512(p + 64));
        z2 = fold512(z2, k256, load512(p + 128));
        z3 = fold512(z3, k256, load512(p + 192));
    }
    z1 = fold512(z0, k64, z1);
    z2 = fold512(z1, k64, z2);
    z3 = fold512(z2, k64, z3);
    for (; length >= 64; p += 64, length -= 64) z3 = fold512(z3, k64, load512(p));
    // Zeroing extracts: the plain ones make GCC warn of their unset fill.
    return FoldTail(_mm512_maskz_extracti32x4_epi32(0xF, z3, 0), _mm512_maskz_extracti32x4_epi32(0xF, z3, 1),
                    _mm512_maskz_extracti32x4_epi32(0xF, z3, 2), _mm512_maskz_extracti32x4_epi32(0xF, z3, 3), p, length);
}

// The same folding on 256-bit registers, two 16-byte lanes each, for the
// processors that have the wide multiply without the 512-bit registers:
// four registers are folded 128 bytes ahead at a time (x^(1024+32),
// x^(1024-32)), the first two onto the last two 64 bytes on (the four-lane
// powers), and those four lanes finish as above. `length` is at least 128
// and a multiple of 16.
#define CRC_YMM_TARGET __attribute__((target("vpclmulqdq,avx2,pclmul,sse4.1")))

CRC_YMM_TARGET inline __m256i load256(const uint8_t *q) { return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(q)); }

CRC_YMM_TARGET inline __m256i fold256(__m256i x, __m256i k, __m256i next)
{
    return _mm256_xor_si256(_mm256_xor_si256(_mm256_clmulepi64_epi128(x, k, 0x00), _mm256_clmulepi64_epi128(x, k, 0x11)),
                            next);
}

CRC_YMM_TARGET uint32_t YmmFoldUpdate(uint32_t crc, const uint8_t *p, size_t length)
{
    const __m256i k128 = _mm256_set_epi64x(0x014a7fe880, 0x01e88ef372, 0x014a7fe880, 0x01e88ef372);
    const __m256i k64 = _mm256_set_epi64x(0x01c6e41596, 0x0154442bd4, 0x01c6e41596, 0x0154442bd4);
    __m256i y0 = _mm256_xor_si256(load256(p), _mm256_setr_epi32((int)crc, 0, 0, 0, 0, 0, 0, 0));
    __m256i y1 = load256(p + 32), y2 = load256(p + 64), y3 = load256(p + 96);
    p += 128;
    length -= 128;
    for (; length >= 128; p += 128, length -= 128) {
        y0 = fold256(y0, k128, load256(p));
        y1 = fold256(y1, k128, load256(p + 32));
        y2 = fold256(y2, k128, load256(p + 64));
        y3 = fold256(y3, k128, load256(p + 96));
    }
    y2 = fold256(y0, k64, y2);
    y3 = fold256(y1, k64, y3);
    return FoldTail(_mm256_castsi256_si128(y2), _mm256_extracti128_si256(y2, 1), _mm256_castsi256_si128(y3),
                    _mm256_extracti128_si256(y3, 1), p, length);
}

bool HaveClmul()
{
    static const bool have = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return have;
}

bool HaveWideClmul()
{
    static const bool have = HaveClmul() && __builtin_cpu_supports("vpclmulqdq") && __builtin_cpu_supports("avx512f");
    return have;
}

bool HaveYmmClmul()
{
    static const bool have = HaveClmul() && __builtin_cpu_supports("vpclmulqdq") && __builtin_cpu_supports("avx2");
    return have;
}
#endif

} // namespace

uint32_t Crc_Update(uint32_t crc, const void *data, size_t length)
{
    const uint8_t *p = static_cast<const uint8_t *>(data);
#ifdef CRC_HAVE_CLMUL
    if (length >= 64 && HaveClmul()) {
        const size_t whole = length & ~(size_t)15;
        if (whole >= 256 && HaveWideClmul()) crc = WideFoldUpdate(crc, p, whole);
        else if (whole >= 128 && HaveYmmClmul()) crc = YmmFoldUpdate(crc, p, whole);
        else crc = FoldUpdate(crc, p, whole);
        p += whole;
        length -= whole;
    }
#endif
    return TableUpdate(crc, p, length);
}
