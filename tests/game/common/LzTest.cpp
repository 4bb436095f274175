/*
 * Checks the block compressor and the CRC-32 routine against fixed bytes and by round trip. A
 * block starts with a method byte, 0x40 for packed items under control words or 0x80 for a stored
 * copy, and decompression returns the output length or -1. The fixed blocks pin the format itself,
 * which a round trip alone would not notice changing.
 */
#include "game/common/Crc32.h"
#include "game/common/Lz.h"

#include <gtest/gtest.h>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {
// Sizes the buffer for the worst case first, then cuts it to the length the compressor reports.
std::vector<uint8_t> Compress(const std::vector<uint8_t> &in)
{
    std::vector<uint8_t> out(Lz_MaxCompressedSize((uint32_t)in.size()));
    uint32_t n = Lz_Compress(out.data(), in.data(), (uint32_t)in.size());
    out.resize(n);
    return out;
}

std::vector<uint8_t> Bytes(const std::string &s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// The standard fixes the sequence of mt19937 for a given seed, so these bytes are the same on
// every run and platform.
std::vector<uint8_t> Noise(size_t n, uint32_t seed)
{
    std::mt19937 r(seed);
    std::vector<uint8_t> v(n);
    for (auto &b : v) b = (uint8_t)r();
    return v;
}
} // namespace

TEST(Lz, RoundTripsAndStaysWithinOneByteOfTheInput)
{
    std::string text;
    for (int i = 0; i < 200; i++) text += "the ball goes to the keeper " + std::to_string(i % 7) + "; ";
    std::vector<uint8_t> mixed = Noise(3000, 7);
    // Puts 1500 equal bytes between 500 and 1000 bytes of noise, so one input mixes both kinds.
    std::fill(mixed.begin() + 500, mixed.begin() + 2000, 0x55);
    std::vector<std::vector<uint8_t>> inputs = {
        {}, {0x42}, {1, 2}, std::vector<uint8_t>(100, 0xAB), std::vector<uint8_t>(9000, 0),
        Bytes(text), Noise(777, 1), mixed, Bytes("abcabcabcabcabcabcabcabcabcabcabcabcx"),
    };
    for (size_t k = 0; k < inputs.size(); k++) {
        const auto &in = inputs[k];
        std::vector<uint8_t> block = Compress(in);
        ASSERT_LE(block.size(), in.size() + 1) << k;
        // One byte more than needed: output that runs too long by one shows as a wrong length.
        std::vector<uint8_t> back(in.size() + 1);
        int32_t n = Lz_Decompress(back.data(), (uint32_t)back.size(), block.data(), (uint32_t)block.size());
        // Must stop the test on failure, since resizing to a returned -1 would ask for an enormous
        // vector.
        ASSERT_EQ(n, (int32_t)in.size()) << k;
        back.resize(n);
        EXPECT_EQ(back, in) << k;
    }
}

TEST(Lz, ExactBlocks)
{
    EXPECT_EQ(Compress({}), (std::vector<uint8_t>{0x80}));
    // 100 equal bytes: one run item under one control word.
    EXPECT_EQ(Compress(std::vector<uint8_t>(100, 0x3C)),
              (std::vector<uint8_t>{0x40, 0x80, 0x00, 0x00, 0x00, 0x54, 0x3C}));
    // Noise comes back stored.
    std::vector<uint8_t> noise = Noise(256, 3);
    std::vector<uint8_t> block = Compress(noise);
    // Has to hold before the comparison below, which reads 256 bytes from the second one on.
    ASSERT_EQ(block.size(), 257u);
    EXPECT_EQ(block[0], 0x80);
    EXPECT_TRUE(std::equal(noise.begin(), noise.end(), block.begin() + 1));
    // A repeated phrase becomes literals then one copy item (offset 3, 18 bytes).
    std::vector<uint8_t> rep = Compress(Bytes("abcabcabcabcabcabcabc"));
    // Three literals and 18 copied bytes give back the 21 bytes of input.
    EXPECT_EQ(rep, (std::vector<uint8_t>{0x40, 0x10, 0x00, 'a', 'b', 'c', 0x00, 0x3F}));
}

TEST(Lz, OverlappingCopyRepeatsItsOwnOutput)
{
    // literal 'a', then a copy with offset 1 and length 18
    const uint8_t block[] = {0x40, 0x40, 0x00, 'a', 0x00, 0x1F};
    uint8_t out[32];
    // The copy is longer than its offset, so it reads bytes it has just written: 1 literal + 18
    // copied = 19.
    ASSERT_EQ(Lz_Decompress(out, sizeof out, block, sizeof block), 19);
    EXPECT_EQ(std::string((char *)out, 19), std::string(19, 'a'));
}

TEST(Lz, CorruptOrOversizedBlocksAreRefused)
{
    uint8_t out[64];
    struct Case {
        const char *what;
        std::vector<uint8_t> block;
        // The capacity passed to the decompressor, at most the 64 bytes of out. The run row would
        // produce 100 bytes, and the stored row has 4 bytes for a room of 3.
        uint32_t room;
    } cases[] = {
        {"empty", {}, 64},
        {"unknown method", {0x41, 0, 0}, 64},
        {"copy before the start", {0x40, 0x80, 0x00, 0x00, 0x10}, 64},
        {"copy cut short", {0x40, 0x40, 0x00, 'a', 0x00}, 64},
        {"run cut short", {0x40, 0x80, 0x00, 0x00, 0x00, 0x54}, 64},
        {"run larger than the room", {0x40, 0x80, 0x00, 0x00, 0x00, 0x54, 1}, 64},
        {"stored larger than the room", {0x80, 1, 2, 3, 4}, 3},
        {"control word cut short", {0x40, 0x80}, 64},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Lz_Decompress(out, c.room, c.block.data(), (uint32_t)c.block.size()), -1) << c.what;
}

TEST(Crc32, StandardCheckValue)
{
    // The digits 1 to 9 are the customary check input for CRC-32. The length is passed separately,
    // so the terminating zero is not counted.
    EXPECT_EQ(Crc32_Compute("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(Crc32_Compute("", 0), 0u);
    EXPECT_EQ(Crc32_Compute("a", 1), 0xE8B7BE43u);
}
