// Cutscene clip relocation and morph key binding: every offset and count
// checked against the member; the parts and key lists point inside it.
#include "game/characters/AnimClip.h"
#include "game/characters/MorphKeys.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Stores the low byte first whatever the host's byte order. The buffer grows only when the word
// would not fit, so the same helper overwrites a header field or appends at the end.
void Put32(std::vector<uint8_t> &b, size_t at, uint32_t v)
{
    if (b.size() < at + 4) b.resize(at + 4);
    for (int k = 0; k < 4; k++) b[at + k] = (uint8_t)(v >> (8 * k));
}

// Header as the tests build it: the length at byte 0, part offsets from byte 8, one word each.
// Words 4 to 7 and offsets not given stay zero.
std::vector<uint8_t> Clip(uint32_t lengthMs, std::vector<uint32_t> offsets, size_t size)
{
    std::vector<uint8_t> b(size, 0);
    Put32(b, 0, lengthMs);
    for (size_t k = 0; k < offsets.size(); k++) Put32(b, 8 + 4 * k, offsets[k]);
    // Cuts off whatever Put32 may have added, so the member is exactly the size the case asks for.
    b.resize(size);
    return b;
}

} // namespace

TEST(AnimClipTest, OffsetsBecomeAddressesInsideTheMemberOrTheClipIsRefused)
{
    struct Case {
        uint32_t lengthMs;
        std::vector<uint32_t> offsets;
        size_t size;
        int result;
    } cases[] = {
        {800, {32, 0, 40, 0, 0, 60}, 64, ANIMCLIP_OK},
        {800, {}, 32, ANIMCLIP_OK},
        {0, {32}, 64, ANIMCLIP_NO_LENGTH},
        {800, {}, 31, ANIMCLIP_SHORT},
        {800, {16}, 64, ANIMCLIP_BAD_OFFSET},     // inside the header
        {800, {32, 64}, 64, ANIMCLIP_BAD_OFFSET}, // at the end
        {800, {40, 32}, 64, ANIMCLIP_BAD_OFFSET}, // out of order
    };
    for (const Case &c : cases) {
        const std::vector<uint8_t> b = Clip(c.lengthMs, c.offsets, c.size);
        AnimClipRelocated r;
        EXPECT_EQ(AnimClip_Relocate(b.data(), (uint32_t)b.size(), &r), c.result) << c.size;
        if (c.result != ANIMCLIP_OK) {
            // r starts uninitialised, so a refusal has to write the result as well.
            EXPECT_EQ(r.lengthMs, 0u);
            continue;
        }
        EXPECT_EQ(r.lengthMs, c.lengthMs);
        for (size_t k = 0; k < ANIMCLIP_PARTS; k++) {
            // A zero offset marks an absent part and must come out as null, not as the member's
            // start.
            const uint32_t at = k < c.offsets.size() ? c.offsets[k] : 0;
            EXPECT_EQ(r.parts[k], at ? b.data() + at : nullptr) << k;
        }
    }
    const std::vector<uint8_t> b = Clip(800, {32, 0, 40, 0, 0, 60}, 64);
    AnimClipRelocated r;
    ASSERT_EQ(AnimClip_Relocate(b.data(), 64, &r), ANIMCLIP_OK);
    // A part runs to the next non-zero offset, the last one to the member's end: 40 - 32 = 8, 60 -
    // 40 = 20, 64 - 60 = 4.
    EXPECT_EQ(r.partSizes[0], 8u);
    EXPECT_EQ(r.partSizes[2], 20u);
    EXPECT_EQ(r.partSizes[5], 4u);
}

TEST(AnimClipTest, MorphKeysBindTheFirstEntryOfEachKindBelow35)
{
    std::vector<uint8_t> b;
    auto entry = [&](uint32_t kind, uint32_t count) {
        const size_t at = b.size();
        Put32(b, at, kind);
        Put32(b, at + 4, count);
        b.resize(at + 8 + count * MORPHKEYS_KEY_SIZE, 0);
    };
    entry(3, 2);
    entry(40, 1); // not a kind the table has
    entry(3, 5);  // the first of a kind stays
    entry(34, 0);
    MorphKeyTable t;
    ASSERT_EQ(MorphKeys_Bind(b.data(), (uint32_t)b.size(), &t), MORPHKEYS_OK);
    // Kinds 3 and 34 count; kind 40 and the second entry of kind 3 do not.
    EXPECT_EQ(t.bound, 2);
    EXPECT_EQ(t.kinds[3].keys, b.data() + 8);
    EXPECT_EQ(t.kinds[3].count, 2u);
    // An entry without keys is still bound, which tells it apart from an absent kind.
    EXPECT_NE(t.kinds[34].keys, nullptr);
    EXPECT_EQ(t.kinds[0].keys, nullptr);
    // Keys past the member: refused, the entries before it kept.
    entry(7, 3);
    // One byte less cuts into the last of the three keys.
    EXPECT_EQ(MorphKeys_Bind(b.data(), (uint32_t)b.size() - 1, &t), MORPHKEYS_TRUNCATED);
    EXPECT_EQ(t.kinds[7].keys, nullptr);
    EXPECT_EQ(MorphKeys_Bind(nullptr, 0, &t), MORPHKEYS_OK);
    EXPECT_EQ(t.bound, 0);
}
