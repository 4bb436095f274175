// The running CRC against a bit-at-a-time reference: every length around
// the fast paths' 16-, 64- and 256-byte steps, every start alignment, running
// values carried across calls, and the standard check value.
#include "Core/file/Crc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

uint32_t BitwiseCrc(uint32_t crc, const uint8_t *p, size_t n)
{
    while (n--) {
        crc ^= *p++;
        for (int k = 0; k < 8; k++) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return crc;
}

std::vector<uint8_t> RandomBytes(size_t n, uint32_t seed)
{
    std::mt19937 rng(seed);
    std::vector<uint8_t> v(n);
    for (auto &b : v) b = (uint8_t)rng();
    return v;
}

TEST(CrcTest, TheStandardCheckValue)
{
    const char *text = "123456789";
    EXPECT_EQ(~Crc_Update(0xFFFFFFFFu, text, std::strlen(text)), 0xCBF43926u);
    EXPECT_EQ(Crc_Update(0x1234u, text, 0), 0x1234u);
}

TEST(CrcTest, EveryLengthAndAlignmentMatchesTheBitwiseSum)
{
    // Up to two 256-byte steps with every tail of 64- and 16-byte steps.
    const std::vector<uint8_t> data = RandomBytes(800, 7);
    for (size_t offset = 0; offset < 16; offset++)
        for (size_t n = 0; n + offset <= 736; n++) {
            const uint32_t start = 0x9E3779B9u * (uint32_t)(n + 1);
            ASSERT_EQ(Crc_Update(start, data.data() + offset, n), BitwiseCrc(start, data.data() + offset, n))
                << "offset " << offset << ", length " << n;
        }
}

TEST(CrcTest, AWholeSaveFileInUnevenRunsMatchesTheBitwiseSum)
{
    const std::vector<uint8_t> data = RandomBytes(86016 + 13, 11);
    const uint32_t whole = BitwiseCrc(0xFFFFFFFFu, data.data(), data.size());
    EXPECT_EQ(Crc_Update(0xFFFFFFFFu, data.data(), data.size()), whole);
    // Carried from run to run as the save signatures do.
    uint32_t crc = 0xFFFFFFFFu;
    size_t at = 0;
    for (size_t run : {1u, 63u, 64u, 65u, 4095u, 20000u, 127u})
        if (at + run <= data.size()) {
            crc = Crc_Update(crc, data.data() + at, run);
            at += run;
        }
    crc = Crc_Update(crc, data.data() + at, data.size() - at);
    EXPECT_EQ(crc, whole);
}

} // namespace
