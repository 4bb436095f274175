/*
 * Feeds hand-made and compressed ZQPK blocks to Decompress_Block, compares what comes out, and
 * checks the bit reader on its own. ZqpkBitWriter makes the bit stream, ChunkWriter_ZqpkBlock adds
 * the declared size and the field widths, and Expand turns the result into a string. The fixture
 * counts used heap blocks in SetUp and again in TearDown, so a test that keeps an output block or
 * a reader fails there.
 */
#include "Core/file/Decompress.h"
#include "Core/system/Heap.h"
#include "tools/common/ChunkWriter.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class DecompressTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestEngine_Start();
        Decompress_Init(nullptr);
        // Taken after Decompress_Init, so that what the module itself keeps is not counted as a
        // leak.
        usedBlocks = Heap_GetStats(0, 1)->usedBlocks;
    }
    void TearDown() override
    {
        EXPECT_EQ(Heap_GetStats(0, 1)->usedBlocks, usedBlocks);
        TestEngine_Stop();
    }
    // Expands a block; "<null>" when refused.
    static std::string Expand(const std::vector<uint8_t> &block, uint32_t *outLength = nullptr)
    {
        uint32_t len = 0xDEAD;
        uint8_t *out = Decompress_Block(block.data(), (uint32_t)block.size(), &len);
        if (outLength) *outLength = len;
        // Refusal has its own text because a valid block may expand to an empty string. A returned
        // block belongs to the caller, so it is copied and then given back to the heap.
        if (!out) return "<null>";
        std::string s((const char *)out, len);
        Heap_Free(out);
        return s;
    }
    uint32_t usedBlocks = 0;
};

TEST_F(DecompressTest, EndMarkerAloneGivesNothing)
{
    for (uint32_t declared : {0u, 0u, 1u}) {
        ZqpkBitWriter w;
        w.End(12);
        uint32_t len = 99;
        std::vector<uint8_t> block = ChunkWriter_ZqpkBlock(declared, 12, 4, w.bytes);
        EXPECT_EQ(Expand(block, &len), "");
        EXPECT_EQ(len, 0u);
    }
}

TEST_F(DecompressTest, LiteralsAndCopyLengths)
{
    ZqpkBitWriter w;
    w.Literal('x');
    w.Literal('y');
    w.Match(1, 0, 12, 4); // B = 1: N = 0 copies 2 bytes
    w.End(12);
    EXPECT_EQ(Expand(ChunkWriter_ZqpkBlock(4, 12, 4, w.bytes)), "xyxy");

    // Copies of N + B + 1 bytes, B = (I + L + 1) / 9, running over the
    // bytes they write (window position 1 holds the first literal).
    struct Case {
        uint32_t indexBits, lengthBits, n, copied;
    } cases[] = {
        {12, 4, 0, 2},  {12, 4, 15, 17}, {8, 1, 1, 3},   {4, 3, 0, 1},
        {4, 3, 7, 8},   {16, 11, 5, 9},  {16, 16, 0, 4}, {1, 0, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "I=" << c.indexBits << " L=" << c.lengthBits << " N=" << c.n);
        ZqpkBitWriter m;
        m.Literal('q');
        // Just one byte lies behind the copy, so each byte written becomes the source of the next.
        // For I = 16, L = 11 and N = 5, B is 28 / 9 = 3, and 5 + 3 + 1 = 9 bytes follow the
        // literal.
        m.Match(1, c.n, c.indexBits, c.lengthBits);
        m.End(c.indexBits);
        uint32_t len = 0;
        EXPECT_EQ(Expand(ChunkWriter_ZqpkBlock(1 + c.copied, c.indexBits, c.lengthBits, m.bytes), &len),
                  std::string(1 + c.copied, 'q'));
        EXPECT_EQ(len, 1 + c.copied);
    }
}

TEST_F(DecompressTest, WindowStartsZeroed)
{
    ZqpkBitWriter w;
    w.Match(100, 1, 12, 4);
    w.End(12);
    EXPECT_EQ(Expand(ChunkWriter_ZqpkBlock(3, 12, 4, w.bytes)), std::string(3, '\0'));
}

TEST_F(DecompressTest, RoundTripsThroughTheWindow)
{
    std::string text;
    // Each round adds at least 12 characters, so the text has 4800 or more. That is beyond the
    // 4096 positions a 12-bit index can name, so the window has to be reused.
    for (int i = 0; i < 400; i++) text += "ball " + std::to_string(i % 17) + (i % 5 ? " pitch " : " goal\n");
    std::string noise;
    uint32_t x = 12345;
    for (int i = 0; i < 700; i++) {
        x = x * 1103515245u + 12345u;
        noise += (char)((x >> 16) % 6 + 'a');
    }
    struct Case {
        const std::string *data;
        uint32_t indexBits, lengthBits;
    } cases[] = {{&text, 12, 4}, {&text, 4, 2}, {&noise, 5, 3}, {&noise, 10, 6}, {&text, 16, 8}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "I=" << c.indexBits << " L=" << c.lengthBits);
        std::vector<uint8_t> block =
            ChunkWriter_ZqpkCompress((const uint8_t *)c.data->data(), c.data->size(), c.indexBits, c.lengthBits);
        EXPECT_EQ(Expand(block), *c.data);
    }
}

TEST_F(DecompressTest, StopsAtTheDeclaredSize)
{
    ZqpkBitWriter w;
    w.Literal('a');
    // One literal and 17 copied bytes make 18, and 'b' is the nineteenth. With a declared size of
    // 5 the copy stops after 4 of its 17 bytes.
    w.Match(1, 15, 12, 4); // 17 more
    w.Literal('b');
    w.End(12);
    uint32_t len = 0;
    // The output block holds exactly the declared size; nothing is written past it.
    EXPECT_EQ(Expand(ChunkWriter_ZqpkBlock(5, 12, 4, w.bytes), &len), "aaaaa");
    EXPECT_EQ(len, 5u);
    std::string whole(18, 'a');
    whole += 'b';
    EXPECT_EQ(Expand(ChunkWriter_ZqpkBlock(19, 12, 4, w.bytes), &len), whole);
    // A stream shorter than its declared size gives what it has.
    EXPECT_EQ(Expand(ChunkWriter_ZqpkBlock(25, 12, 4, w.bytes), &len), whole);
    EXPECT_EQ(len, 19u);
}

TEST_F(DecompressTest, RefusesBadBlocks)
{
    ZqpkBitWriter w;
    w.Literal('a');
    w.End(12);
    std::vector<uint8_t> good = ChunkWriter_ZqpkBlock(1, 12, 4, w.bytes);
    ASSERT_EQ(Expand(good), "a");

    std::vector<uint8_t> magic = good;
    magic[3] = 'Q';
    EXPECT_EQ(Expand(magic), "<null>");
    for (size_t n : {0, 4, 19}) {
        std::vector<uint8_t> cut(good.begin(), good.begin() + n);
        EXPECT_EQ(Expand(cut), "<null>");
    }
    EXPECT_EQ(Decompress_Block(nullptr, 100, nullptr), nullptr);

    // Widths outside what the decoder takes.
    for (auto [i, l] : {std::pair{0u, 4u}, {17u, 4u}, {12u, 17u}, {0xFFFFFFFFu, 4u}}) {
        // In 32 bits 0xFFFFFFFF + 4 + 1 is 4, so a B worked out before the widths are checked
        // would look ordinary.
        EXPECT_EQ(Expand(ChunkWriter_ZqpkBlock(1, i, l, w.bytes)), "<null>");
    }
    // A declared size the stream can never reach.
    EXPECT_EQ(Expand(ChunkWriter_ZqpkBlock(0x7FFFFFF0u, 12, 4, w.bytes)), "<null>");
    EXPECT_EQ(Expand(ChunkWriter_ZqpkBlock(0xFFFFFFFFu, 16, 16, w.bytes)), "<null>");

    // A stream that runs out before its end marker.
    ZqpkBitWriter t;
    // Both literals can be decoded, but without an end marker the whole block is refused. A stream
    // that ends properly and is merely shorter than declared is accepted above.
    t.Literal('a');
    t.Literal('b');
    std::vector<uint8_t> truncated = ChunkWriter_ZqpkBlock(10, 12, 4, t.bytes);
    EXPECT_EQ(Expand(truncated), "<null>");
    ZqpkBitWriter m;
    m.Literal('a');
    m.Put(0, 1);
    m.Put(1, 12); // a match whose length field is missing
    EXPECT_EQ(Expand(ChunkWriter_ZqpkBlock(10, 12, 4, m.bytes)), "<null>");
}

TEST_F(DecompressTest, BitReaderReadsHighBitsFirst)
{
    const uint8_t data[2] = {0xA5, 0x0F};
    DecompressReader *r = Decompress_CreateReader(data, 2);
    ASSERT_NE(r, nullptr);
    // The bits are 1010 0101 0000 1111. Reads of 4, 8, 1 and 3 bits use them up, and the second
    // crosses the byte border: 0101 0000 is 0x50.
    EXPECT_EQ(Decompress_ReadBits(4, r), 0xAu);
    EXPECT_EQ(Decompress_ReadBits(8, r), 0x50u);
    EXPECT_EQ(Decompress_ReadBit(r), 1);
    EXPECT_EQ(Decompress_ReadBits(3, r), 7u);
    EXPECT_EQ(r->overrun, 0);
    // A read past the end gives 0, which is also a valid bit, so overrun has to be checked to tell
    // them apart.
    EXPECT_EQ(Decompress_ReadBit(r), 0);
    EXPECT_EQ(r->overrun, 1);
    Decompress_FreeReader(r);
}

} // namespace
