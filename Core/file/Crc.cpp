#include "Core/file/Crc.h"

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

} // namespace

uint32_t Crc_Update(uint32_t crc, const void *data, size_t length)
{
    const uint8_t *p = static_cast<const uint8_t *>(data);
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
