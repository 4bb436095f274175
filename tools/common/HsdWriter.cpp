/*
 * Serialises the plain structs into bytes in one front-to-back pass: each list is written as a
 * 32-bit count followed by its records, with no offsets or terminators, so a reader must know each
 * record's size to reach the next list. HsdWriter_Build lays down the file header, then runs
 * groups and scenes through HsdWriter_BuildPayload, which must finish first because its length
 * goes into the record header ahead of it. List order and record sizes are therefore part of the
 * format.
 */
#include "HsdWriter.h"

#include <algorithm>

namespace {

void Put32(std::vector<uint8_t> &b, uint32_t v)
{
    for (int i = 0; i < 4; i++) b.push_back((uint8_t)(v >> (8 * i)));
}

void Put16(std::vector<uint8_t> &b, uint16_t v)
{
    b.push_back((uint8_t)v);
    b.push_back((uint8_t)(v >> 8));
}

// Keeps the low `bits` bits, so negatives become two's complement and larger values wrap instead
// of spilling into neighbouring fields: Field(-1, 11, 7) gives 0x7FF << 7 = 0x3FF80. `bits` must
// stay below 32 for the shift to be defined.
uint32_t Field(int v, int bits, int at) { return ((uint32_t)v & ((1u << bits) - 1u)) << at; }

void Zeros(std::vector<uint8_t> &b, size_t n) { b.insert(b.end(), n, 0); }

} // namespace

std::vector<uint8_t> HsdWriter_BuildPayload(const HsdWriterPayload &p)
{
    std::vector<uint8_t> b;
    Put32(b, (uint32_t)p.refs.size());
    for (const HsdWriterGroupRef &r : p.refs) {
        Put32(b, Field(r.bucket, 7, 0) | Field(r.x, 11, 7) | Field(r.y, 11, 18));
        Put32(b, Field(r.layer, 5, 0));
        Put32(b, r.group);
    }
    Put32(b, (uint32_t)p.texts.size());
    for (const HsdWriterText &t : p.texts) {
        Put32(b, Field(t.stringNumber, 16, 0) | Field(t.bucket, 6, 16) | Field(t.printFlags, 7, 22) | Field(t.font, 3, 29));
        Put32(b, Field(t.x, 11, 0) | Field(t.y, 11, 11) | Field(t.letterSpacing, 7, 25));
        Put32(b, Field(t.maxWidth, 10, 0) | Field(t.layer, 5, 10) | Field(t.scale, 10, 15) | Field(t.shadow, 2, 25) |
                     Field(t.onDemand, 1, 27) | Field(t.outline, 1, 28));
        Put32(b, Field(t.repeat, 8, 0) | Field(t.stepX, 10, 8) | Field(t.stepY, 10, 18));
        Put32(b, t.key);
        Put16(b, t.colour);
        b.push_back(t.alpha);
        // Padding that rounds the text record up to 24 bytes.
        b.push_back(0);
    }
    std::vector<HsdWriterElement> elements = p.elements;
    // Compares just the 22 key bits that get stored; equal keys keep the caller's order.
    std::stable_sort(elements.begin(), elements.end(),
                     [](const HsdWriterElement &a, const HsdWriterElement &c) { return (a.key & 0x3FFFFFu) < (c.key & 0x3FFFFFu); });
    Put32(b, (uint32_t)elements.size());
    for (const HsdWriterElement &e : elements) {
        Put32(b, Field(e.bucket, 6, 0) | Field(e.x, 10, 6) | Field(e.y, 10, 16) | Field(e.onDemand, 1, 26) | Field(e.layer, 5, 27));
        Put16(b, e.texture);
        Put16(b, e.colourEntry);
        Put16(b, (uint16_t)e.width);
        Put16(b, (uint16_t)e.height);
        Put32(b, Field(e.texLeft, 10, 0) | Field(e.texTop, 10, 10) | Field(e.texWidth, 10, 20));
        Put32(b, Field(e.texHeight, 10, 0) | Field((int)e.key, 22, 10));
    }
    Put32(b, (uint32_t)p.eightWordRecords);
    Zeros(b, 32u * (size_t)p.eightWordRecords);
    Put32(b, (uint32_t)p.fourWordRecords);
    Zeros(b, 16u * (size_t)p.fourWordRecords);
    Put32(b, (uint32_t)p.pageElements.size());
    for (const HsdWriterPageElement &e : p.pageElements) {
        const size_t at = b.size();
        // The masks match the field widths below, so the record's length agrees with the counts
        // stored in it. Kinds 2 and 3 give 88 + 128 + 216 = 432 bytes.
        Zeros(b, 88u + 64u * (size_t)(e.firstKind & 31) + 72u * (size_t)(e.secondKind & 63));
        const uint32_t w = Field(e.secondKind, 6, 16) | Field(e.firstKind, 5, 22);
        // Patches the counts over the zeros at byte 80; kinds 2 and 3 give 0x00830000.
        for (int i = 0; i < 4; i++) b[at + 80 + i] = (uint8_t)(w >> (8 * i));
    }
    Put32(b, (uint32_t)p.nineWordRecords);
    Zeros(b, 36u * (size_t)p.nineWordRecords);
    Put32(b, (uint32_t)p.menuItems.size());
    for (const HsdWriterMenuItem &m : p.menuItems) {
        Put32(b, Field(m.type, 4, 0) | Field(m.rowPitch, 10, 6) | Field(m.panelLayer, 5, 17) | Field(m.visibleRows, 6, 22));
        Put32(b, (uint32_t)m.pairs.size());
        Put32(b, m.key & 0x1FFFFu);
        for (const auto &pair : m.pairs) {
            Put32(b, pair.first);
            Put32(b, pair.second);
        }
    }
    return b;
}

std::vector<uint8_t> HsdWriter_Build(const HsdWriterFile &file)
{
    std::vector<uint8_t> b = {'H', 'S', 'D', 0};
    Zeros(b, 36);
    auto records = [&b](const std::vector<HsdWriterPayload> &list) {
        Put32(b, (uint32_t)list.size());
        for (const HsdWriterPayload &p : list) {
            const std::vector<uint8_t> payload = HsdWriter_BuildPayload(p);
            // The byte length sits in bits 4 to 19 and excludes this 12-byte record header. An
            // empty payload is still eight zero counts, 32 bytes, stored as 0x200.
            Put32(b, ((uint32_t)payload.size() & 0xFFFFu) << 4);
            Zeros(b, 8);
            b.insert(b.end(), payload.begin(), payload.end());
        }
    };
    records(file.groups);
    records(file.scenes);
    Put32(b, (uint32_t)file.colours.size());
    for (const HsdWriterColourEntry &c : file.colours)
        for (int i = 0; i < 4; i++) {
            Put16(b, c.colour[i]);
            b.push_back(c.alpha[i]);
            b.push_back(0);
        }
    return b;
}
