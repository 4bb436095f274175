// Builds animation chunks ("ANK ", "ANP ", "AND ", "ANM ") in memory for the
// animation tests, the loaders' fuzz target and the benchmarks.
#pragma once
#include "Core/anim/Anim.h"
#include "platform/os/LittleEndian.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Lays out each chunk by appending little-endian words to a byte vector: a four-character tag, a
// four-character version, then header fields and payload. The builders call the small Put helpers
// in file order, so the order of the calls is the layout. Key chunks write their tracks one after
// another, rotations before translations, with no track count; only the bone ranges are stored,
// and nothing checks that the tracks passed in agree with them.
struct AnkKey {
    uint32_t start, end;
    float x, y, z, w;
};

struct AnkTrack {
    std::vector<AnkKey> rotations;
    std::vector<AnkKey> translations;
};

struct AnpTrack {
    std::vector<uint32_t> rotations; // packed words
    std::vector<uint32_t> translations;
};

struct AnmTrackFrame {
    float r[4];
    float t[4];
};

inline void AnimChunk_Put32(std::vector<uint8_t> &out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back((uint8_t)(v >> (8 * i)));
}

inline void AnimChunk_PutF(std::vector<uint8_t> &out, float v)
{
    // The bit pattern is copied, not the value converted: 1.0f becomes 0x3F800000 and lands as 00
    // 00 80 3F.
    uint32_t bits;
    memcpy(&bits, &v, 4);
    AnimChunk_Put32(out, bits);
}

inline void AnimChunk_PutText(std::vector<uint8_t> &out, const char *four)
{
    // Exactly four characters are read and no terminator is added, so the trailing space in a tag
    // such as "ANK " counts.
    for (int i = 0; i < 4; ++i) out.push_back((uint8_t)four[i]);
}

// Overwrites four characters at `at`.
inline void AnimChunk_SetText(std::vector<uint8_t> &out, size_t at, const char *four)
{
    // Replaces in place and never grows the vector, so `at` + 3 must already be inside it; `at` 4
    // reaches the version of a finished chunk.
    for (int i = 0; i < 4; ++i) out[at + i] = (uint8_t)four[i];
}

inline void AnimChunk_PutRanges(std::vector<uint8_t> &out, const std::vector<BoneRange> &ranges)
{
    AnimChunk_Put32(out, (uint32_t)ranges.size());
    // First bone in the low half, last bone in the high half: {0, 1} gives 0x00010000.
    for (const BoneRange &r : ranges) AnimChunk_Put32(out, (uint32_t)r.first | (uint32_t)r.last << 16);
}

inline std::vector<uint8_t> AnimChunk_Ank(uint32_t duration, const std::vector<BoneRange> &ranges,
                                          const std::vector<AnkTrack> &tracks, const char *version = "1.00")
{
    std::vector<uint8_t> out;
    AnimChunk_PutText(out, "ANK ");
    AnimChunk_PutText(out, version);
    AnimChunk_Put32(out, duration);
    AnimChunk_PutRanges(out, ranges);
    // A list without keys still writes its zero count. One range and one track with a single
    // rotation make 20 + 4 + 24 + 4 = 52 bytes.
    for (const AnkTrack &t : tracks)
        for (const std::vector<AnkKey> *keys : {&t.rotations, &t.translations}) {
            AnimChunk_Put32(out, (uint32_t)keys->size());
            for (const AnkKey &k : *keys) {
                AnimChunk_Put32(out, k.start);
                AnimChunk_Put32(out, k.end);
                AnimChunk_PutF(out, k.x);
                AnimChunk_PutF(out, k.y);
                AnimChunk_PutF(out, k.z);
                AnimChunk_PutF(out, k.w);
            }
        }
    return out;
}

// The index keeps the low 18 bits and the frame gets the 14 above them: frame 2, index 5 gives
// 0x80005. Frames from 16384 up lose their high bits.
inline uint32_t AnimChunk_PackedKey(uint32_t frame, uint32_t index) { return frame << 18 | (index & 0x3FFFF); }

// Packed keys; with `second` every key is followed by a second word.
inline std::vector<uint8_t> AnimChunk_Anp(uint32_t duration, const std::vector<BoneRange> &ranges,
                                          const std::vector<AnpTrack> &tracks, bool second = false)
{
    std::vector<uint8_t> out;
    AnimChunk_PutText(out, "ANP ");
    AnimChunk_PutText(out, "1.00");
    AnimChunk_Put32(out, duration);
    AnimChunk_Put32(out, second ? 1u : 0u);
    AnimChunk_PutRanges(out, ranges);
    for (const AnpTrack &t : tracks)
        for (const std::vector<uint32_t> *keys : {&t.rotations, &t.translations}) {
            AnimChunk_Put32(out, (uint32_t)keys->size());
            for (uint32_t k : *keys) {
                AnimChunk_Put32(out, k);
                // The same filler after every key: a reader that ignores the header flag would
                // take it for a key.
                if (second) AnimChunk_Put32(out, 0xDEADBEEF);
            }
        }
    return out;
}

// Value chunk: translations (x, y, z) at 32, then the rotations as 16-bit
// integers at the offset stored at 24.
inline std::vector<uint8_t> AnimChunk_And(const std::vector<std::vector<int16_t>> &rotations,
                                          const std::vector<std::vector<float>> &translations)
{
    std::vector<uint8_t> out;
    AnimChunk_PutText(out, "AND ");
    AnimChunk_PutText(out, "1.00");
    // Tag and version fill 8 bytes; the rest of the 32-byte header is zeroed here so that the
    // offset at 24 can be patched in later.
    out.resize(32, 0);
    for (const auto &t : translations)
        for (int i = 0; i < 3; ++i) AnimChunk_PutF(out, t[i]);
    // Must stay between the two loops, since the size at this moment is where the rotations begin:
    // two translations give 32 + 2 x 12 = 56.
    LittleEndian_Put32(out.data() + 24, (uint32_t)out.size());
    for (const auto &r : rotations)
        for (int i = 0; i < 4; ++i) {
            // Low byte first, two's complement: -2 is 0xFFFE and is written as FE FF.
            out.push_back((uint8_t)((uint16_t)r[i] & 0xFF));
            out.push_back((uint8_t)((uint16_t)r[i] >> 8));
        }
    return out;
}

// The older form's keys: start, end, value index and (with controls) control index.
struct AnpFloatKey {
    uint32_t start, end, value, control;
};
struct AnpFloatTrack {
    std::vector<AnpFloatKey> rotations, translations;
};

inline std::vector<uint8_t> AnimChunk_AnpFloat(uint32_t duration, const std::vector<BoneRange> &ranges,
                                               const std::vector<AnpFloatTrack> &tracks, bool controls)
{
    std::vector<uint8_t> out;
    AnimChunk_PutText(out, "ANP ");
    AnimChunk_PutText(out, "1.00");
    AnimChunk_Put32(out, duration);
    AnimChunk_Put32(out, controls ? 1u : 0u);
    AnimChunk_PutRanges(out, ranges);
    for (const AnpFloatTrack &t : tracks)
        for (const std::vector<AnpFloatKey> *keys : {&t.rotations, &t.translations}) {
            AnimChunk_Put32(out, (uint32_t)keys->size());
            for (const AnpFloatKey &k : *keys) {
                AnimChunk_Put32(out, k.start);
                AnimChunk_Put32(out, k.end);
                AnimChunk_Put32(out, k.value);
                // A key takes 16 bytes with controls and 12 without; the header word written from
                // the same flag tells the reader which.
                if (controls) AnimChunk_Put32(out, k.control);
            }
        }
    return out;
}

// The older form's value chunk: entries of four floats from offset 32.
inline std::vector<uint8_t> AnimChunk_AndFloat(const std::vector<std::vector<float>> &entries)
{
    std::vector<uint8_t> out;
    AnimChunk_PutText(out, "AND ");
    AnimChunk_PutText(out, "1.00");
    // The word at 24 stays zero here, because this form has a single table of entries and no
    // second offset to store.
    out.resize(32, 0);
    for (const auto &e : entries)
        for (int i = 0; i < 4; ++i) AnimChunk_PutF(out, e[i]);
    return out;
}

// frames[f][track]
inline std::vector<uint8_t> AnimChunk_Anm(float period, const std::vector<BoneRange> &ranges,
                                          const std::vector<std::vector<AnmTrackFrame>> &frames)
{
    std::vector<uint8_t> out;
    AnimChunk_PutText(out, "ANM ");
    AnimChunk_PutText(out, "1.00");
    AnimChunk_PutF(out, period);
    AnimChunk_PutRanges(out, ranges);
    // The frame count comes after the ranges, and each track of a frame then takes 32 bytes. One
    // range with three frames of two tracks gives 24 + 192 = 216 bytes.
    AnimChunk_Put32(out, (uint32_t)frames.size());
    for (const auto &f : frames)
        for (const AnmTrackFrame &t : f) {
            for (float v : t.r) AnimChunk_PutF(out, v);
            for (float v : t.t) AnimChunk_PutF(out, v);
        }
    return out;
}
