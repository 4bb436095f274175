/*
 * Serialises the edit-table specs into fixed-size little-endian images. Each builder allocates its
 * whole image zeroed, then stores fields at offsets worked out from record strides, so bytes it
 * skips stay zero. No offset is checked against the image size, so sizes, strides and offsets must
 * change together. The competition builder uses the same club-list and tail helpers for its three
 * record layouts.
 */
#include "tools/worlddb/EditTablesWriter.h"

#include <cstring>

#include "platform/os/LittleEndian.h"

namespace {
void Put32(std::vector<uint8_t> &out, size_t at, int32_t v) { LittleEndian_Put32(out.data() + at, (uint32_t)v); }

// Copies all 16 bytes and adds no terminator, so a 16-character text fills its field.
void PutText(std::vector<uint8_t> &out, size_t at, const char text[16]) { std::memcpy(out.data() + at, text, 16); }

void PutTail(std::vector<uint8_t> &out, size_t at, const EditCompSpec &c)
{
    // Array order is file order. These 20 bytes close each competition record: 176 + 20 = 196, 164
    // + 20 = 184, 160 + 20 = 180.
    const int32_t v[5] = {c.kind, c.groups, c.perGroup, c.qualifiers, c.legs};
    for (int i = 0; i < 5; i++) Put32(out, at + 4 * i, v[i]);
}

void PutClubs(std::vector<uint8_t> &out, size_t at, const EditCompSpec &c)
{
    for (int i = 0; i < 32; i++) Put32(out, at + 4 * i, c.clubs[i]);
}
} // namespace

std::vector<uint8_t> EditTablesWriter_Psc(const EditPscSpec &spec)
{
    // The pairs take 21 * 22 * 8 = 3696 bytes; the last 40 stay zero.
    std::vector<uint8_t> out(3736, 0);
    for (int c = 0; c < 21; c++)
        for (int k = 0; k < 22; k++) {
            // Category 2, entry 3 is pair 2 * 22 + 3 = 47, so its minimum lands at 376 and its
            // maximum at 380.
            Put32(out, (c * 22 + k) * 8, spec.ranges[c][k][0]);
            Put32(out, (c * 22 + k) * 8 + 4, spec.ranges[c][k][1]);
        }
    return out;
}

std::vector<uint8_t> EditTablesWriter_Spu(const EditSpuSpec &spec)
{
    std::vector<uint8_t> out(2400, 0);
    for (int r = 0; r < 16; r++)
        for (int w = 0; w < 6; w++) Put32(out, (r * 6 + w) * 4, spec.rows[r][w]);
    // Styles start behind the 16 * 6 * 4 = 384 bytes of rows, and their 2016 bytes end exactly at
    // 2400.
    for (int s = 0; s < 8; s++)
        for (int c = 0; c < 21; c++)
            for (int j = 0; j < 3; j++) Put32(out, 384 + ((s * 21 + c) * 3 + j) * 4, spec.styles[s][c][j]);
    return out;
}

std::vector<uint8_t> EditTablesWriter_Comps(const EditCompsSpec &spec)
{
    std::vector<uint8_t> out(17772, 0);
    for (int h = 0; h < 6; h++) {
        const size_t at = (size_t)h * 196;
        const EditCompSpec &c = spec.head[h];
        PutText(out, at, c.regionKey);
        Put32(out, at + 16, c.id);
        PutText(out, at + 20, c.name);
        Put32(out, at + 36, c.teamCount);
        Put32(out, at + 40, c.a);
        Put32(out, at + 44, c.b);
        PutClubs(out, at + 48, c);
        PutTail(out, at + 176, c);
    }
    for (int k = 0; k < 9; k++) {
        // Countries follow the 6 * 196 = 1176 head bytes. Each takes 24 + 5 * 184 + 5 * 180 =
        // 1844.
        const size_t base = 1176 + (size_t)k * 1844;
        const EditCountrySpec &country = spec.countries[k];
        PutText(out, base, country.key);
        Put32(out, base + 16, country.clubCount);
        Put32(out, base + 20, country.careerCount);
        for (int i = 0; i < 5; i++) {
            const size_t at = base + 24 + (size_t)i * 184;
            const EditCompSpec &c = country.career[i];
            Put32(out, at, c.id);
            PutText(out, at + 4, c.name);
            Put32(out, at + 20, c.teamCount);
            Put32(out, at + 24, c.a);
            Put32(out, at + 28, c.b);
            // Career records alone carry this field, which moves their club list from 32 to 36.
            Put32(out, at + 32, c.upgradeCode);
            PutClubs(out, at + 36, c);
            PutTail(out, at + 164, c);
        }
        for (int i = 0; i < 5; i++) {
            const size_t at = base + 944 + (size_t)i * 180;
            const EditCompSpec &c = country.club[i];
            Put32(out, at, c.id);
            PutText(out, at + 4, c.name);
            Put32(out, at + 20, c.teamCount);
            Put32(out, at + 24, c.a);
            Put32(out, at + 28, c.b);
            PutClubs(out, at + 32, c);
            PutTail(out, at + 160, c);
        }
    }
    return out;
}
