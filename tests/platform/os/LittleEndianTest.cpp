/*
 * Checks that multi-byte values are read and written low byte first at odd addresses too, and that
 * the bounded read answers zero instead of reading outside its buffer.
 */
#include "platform/os/LittleEndian.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

// Some bytes have the top bit set, so a read that sign-extended them would give a wrong value.
const uint8_t kBytes[] = {0x01, 0x02, 0x03, 0x84, 0x05, 0x06, 0x07, 0x88, 0xFF};

TEST(LittleEndianTest, ReadsLowByteFirstAtAnyAddress)
{
    EXPECT_EQ(LittleEndian_U16(kBytes), 0x0201u);
    EXPECT_EQ(LittleEndian_U16(kBytes + 3), 0x0584u);
    EXPECT_EQ(LittleEndian_U32(kBytes), 0x84030201u);
    EXPECT_EQ(LittleEndian_U32(kBytes + 1), 0x05840302u); // unaligned
    EXPECT_EQ(LittleEndian_U64(kBytes), 0x8807060584030201ull);
}

TEST(LittleEndianTest, WritesReadBack)
{
    // Offsets 1 and 5 are odd, and byte 0 must stay zero.
    uint8_t b[7] = {};
    LittleEndian_Put32(b + 1, 0xDEADBEEFu);
    LittleEndian_Put16(b + 5, 0xC0DEu);
    const uint8_t want[7] = {0x00, 0xEF, 0xBE, 0xAD, 0xDE, 0xDE, 0xC0};
    EXPECT_EQ(memcmp(b, want, sizeof b), 0);
    EXPECT_EQ(LittleEndian_U32(b + 1), 0xDEADBEEFu);
    EXPECT_EQ(LittleEndian_U16(b + 5), 0xC0DEu);
}

TEST(LittleEndianTest, BoundedReadGivesZeroForAWordNotWhollyInside)
{
    struct Case { size_t size, at; uint32_t want; };
    const Case cases[] = {
        {9, 0, 0x84030201u},
        {9, 5, 0xFF880706u},  // the last whole word
        {9, 6, 0},            // one byte short
        {9, 9, 0},            // at the end
        {9, 10, 0},           // past the end
        {3, 0, 0},            // buffer shorter than a word
        {9, SIZE_MAX - 1, 0}, // at + 4 would wrap
    };
    // SIZE_MAX - 1 plus 4 wraps to 2, which a plain at + 4 <= size test would accept.
    for (const Case &c : cases)
        EXPECT_EQ(LittleEndian_U32In(kBytes, c.size, c.at), c.want) << "size " << c.size << " at " << c.at;
    EXPECT_EQ(LittleEndian_U32In(nullptr, 9, 0), 0u);
}

} // namespace
