/*
 * Exercises a reader for files made of tagged chunks: a 16-byte header, a table of 16-byte
 * entries, then the chunk data. The fixture builds a good image of four chunks and lets the
 * importer point into it without copying, so the vector must outlive the importer and keep its
 * buffer. Tests read chunks by index, by cursor and by tag, then damage the image or a copy of it
 * and check that reads outside the bytes are refused. String tables are checked both through the
 * importer and on chunk records built by hand.
 */
#include "Core/file/TagImporter.h"
#include "tools/common/ChunkWriter.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Leaves out the terminator, so a chunk's size equals the number of characters.
std::vector<uint8_t> Bytes(const char *s) { return std::vector<uint8_t>(s, s + strlen(s)); }

// Stores the value in place, low byte first. The vector is not resized, so an importer that points
// into it stays usable and sees the change. The caller must make sure that four bytes exist at
// that position.
void SetU32(std::vector<uint8_t> &image, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; i++) image[at + i] = (uint8_t)(v >> (8 * i));
}

class TagImporterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestEngine_Start();
        TagImporter_Init(nullptr);
        // Each item gives tag, version and data. Tag 3 appears twice, at indices 0 and 2, so that
        // searches have a duplicate to deal with.
        image = ChunkWriter_Zrbq({
            {3, 100, Bytes("first")},
            {5, 101, Bytes("middle chunk")},
            {3, 102, Bytes("third!!")},
            {4, 100, ChunkWriter_StringTable({"alpha", "be", "gam"})},
        });
        TagImporter_Begin(&im, image.data(), (uint32_t)image.size());
    }
    void TearDown() override { TestEngine_Stop(); }
    std::vector<uint8_t> image;
    TagImporter im;
};

TEST_F(TagImporterTest, ReadsHeaderAndChunks)
{
    EXPECT_TRUE(TagImporter_IsInitialised());
    EXPECT_EQ(TagImporter_IsValid(&im), 1);
    EXPECT_EQ(TagImporter_GetCount(&im), 4u);
    EXPECT_EQ(im.table, image.data() + 16);
    // The table ends at 16 + 4 * 16 = 80, where the chunk data starts.
    EXPECT_EQ(TagImporter_GetTableEnd(&im), image.data() + 16 + 4 * 16);

    TagChunk c;
    ASSERT_EQ(TagImporter_GetChunk(&im, &c, 1), 1);
    EXPECT_EQ(c.tag, 5u);
    EXPECT_EQ(c.version, 101u);
    EXPECT_EQ(c.size, 12u);
    EXPECT_EQ(std::string((const char *)c.data, c.size), "middle chunk");
    // Chunk 0 holds five bytes but takes up eight, because the data is padded. Chunk 1 therefore
    // starts at 80 + 8 = 88.
    EXPECT_EQ(c.data, image.data() + 16 + 64 + 8);

    // A walk with the cursor.
    std::vector<uint32_t> tags;
    for (TagImporter_Rewind(&im); !TagImporter_AtEnd(&im); TagImporter_Next(&im)) {
        ASSERT_EQ(TagImporter_GetCurrent(&im, &c), 1);
        tags.push_back(c.tag);
    }
    EXPECT_EQ(tags, (std::vector<uint32_t>{3, 5, 3, 4}));
    // The walk left the cursor on the count, where there is no current chunk.
    EXPECT_EQ(TagImporter_GetCurrent(&im, &c), 0);
}

TEST_F(TagImporterTest, SearchesByTag)
{
    TagChunk c;
    ASSERT_EQ(TagImporter_FindChunk(&im, &c, 3), 1);
    EXPECT_EQ(c.version, 100u); // the first one, index 0
    EXPECT_EQ(std::string((const char *)c.data, c.size), "first");
    EXPECT_EQ(TagImporter_FindChunk(&im, &c, 9), 0);
    EXPECT_EQ(c.data, nullptr);

    TagImporter_Rewind(&im);
    // The search starts after the current entry. From index 0, itself tag 3, it goes to 2, and
    // from there to 4, the count, as no match is left. A match under the cursor has to be read
    // before moving on.
    TagImporter_NextWithTag(&im, 3);
    EXPECT_EQ(im.cursor, 2u);
    TagImporter_NextWithTag(&im, 3);
    EXPECT_EQ(im.cursor, 4u);
    EXPECT_EQ(TagImporter_AtEnd(&im), 1);
    // At the end it stays there.
    TagImporter_NextWithTag(&im, 3);
    EXPECT_EQ(im.cursor, 4u);
    TagImporter_Rewind(&im);
    TagImporter_NextWithTag(&im, 4);
    EXPECT_EQ(im.cursor, 3u);
}

TEST_F(TagImporterTest, VersionAndMagic)
{
    // The version is at byte 4 of the header, and 100 is the accepted one. The importer is not
    // started again, so the check must read the image at each call.
    SetU32(image, 4, 101);
    EXPECT_EQ(TagImporter_IsValid(&im), 0);
    // Still searched.
    TagChunk c;
    EXPECT_EQ(TagImporter_FindChunk(&im, &c, 5), 1);
    // Puts the good version back, so that only the magic can cause the next failure.
    SetU32(image, 4, 100);
    image[0] = 'X';
    EXPECT_EQ(TagImporter_IsValid(&im), 0);
}

TEST_F(TagImporterTest, EmptyFile)
{
    std::vector<uint8_t> empty = ChunkWriter_Zrbq({});
    TagImporter_Begin(&im, empty.data(), (uint32_t)empty.size());
    EXPECT_EQ(TagImporter_IsValid(&im), 1);
    EXPECT_EQ(TagImporter_GetCount(&im), 0u);
    EXPECT_EQ(TagImporter_AtEnd(&im), 1);
    TagChunk c;
    // Tag 0 must not match anything when the table has no entries.
    EXPECT_EQ(TagImporter_FindChunk(&im, &c, 0), 0);
    TagImporter_NextWithTag(&im, 0);
    EXPECT_EQ(im.cursor, 0u);
    EXPECT_EQ(TagImporter_GetTableEnd(&im), empty.data() + 16);
}

TEST_F(TagImporterTest, RefusesWhatLeavesTheImage)
{
    const size_t entry1 = 16 + 16; // table entry of chunk 1
    // Within an entry the offset is at byte 8 and the size at byte 12. In the wrapping case,
    // 0xFFFFFFF8 plus the chunk's size of 12 gives 4 in 32 bits, which looks inside the image
    // unless the check allows for overflow.
    struct Case {
        const char *what;
        size_t at;
        uint32_t value;
    } cases[] = {
        {"offset past the end", entry1 + 8, 0x10000},
        {"size past the end", entry1 + 12, 0x10000},
        {"offset + size wraps", entry1 + 8, 0xFFFFFFF8u},
        {"size one too many", entry1 + 12, 0},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        std::vector<uint8_t> bad = image;
        if (strcmp(k.what, "size one too many") == 0) {
            // Two bytes are enough for the offset, as this image is far smaller than 64 KB.
            uint32_t offset = bad[entry1 + 8] | (bad[entry1 + 9] << 8);
            // Offsets count from the start of the image, so its size minus the offset fits exactly
            // and one more is the smallest size to refuse.
            SetU32(bad, entry1 + 12, (uint32_t)bad.size() - offset + 1);
        } else {
            SetU32(bad, k.at, k.value);
        }
        TagImporter b;
        TagImporter_Begin(&b, bad.data(), (uint32_t)bad.size());
        // Validity covers the header and the room for the table, not the entries, so a bad chunk
        // is found only when it is read.
        EXPECT_EQ(TagImporter_IsValid(&b), 1);
        TagChunk c;
        c.data = bad.data();
        EXPECT_EQ(TagImporter_GetChunk(&b, &c, 1), 0);
        EXPECT_EQ(c.data, nullptr);
        EXPECT_EQ(c.size, 0u);
        // The tag matches, but a chunk that cannot be read does not count as found.
        EXPECT_EQ(TagImporter_FindChunk(&b, &c, 5), 0);
        // The other chunks still read.
        EXPECT_EQ(TagImporter_GetChunk(&b, &c, 2), 1);
    }

    // A chunk that ends exactly at the end of the image is fine.
    std::vector<uint8_t> exact = image;
    uint32_t offset = exact[entry1 + 8] | (exact[entry1 + 9] << 8);
    // The stretched chunk now runs over the data of chunks 2 and 3. Only the image's end limits
    // it, not its neighbours.
    SetU32(exact, entry1 + 12, (uint32_t)exact.size() - offset);
    TagImporter e;
    TagImporter_Begin(&e, exact.data(), (uint32_t)exact.size());
    TagChunk c;
    EXPECT_EQ(TagImporter_GetChunk(&e, &c, 1), 1);
    EXPECT_EQ(c.data + c.size, exact.data() + exact.size());

    // Indices at or past the count.
    EXPECT_EQ(TagImporter_GetChunk(&im, &c, 4), 0);
    EXPECT_EQ(TagImporter_GetChunk(&im, &c, 0xFFFFFFFFu), 0);
}

TEST_F(TagImporterTest, RefusesShortHeadersAndTables)
{
    // A count whose table does not fit: no chunks at all.
    std::vector<uint8_t> bad = image;
    // The count is at byte 8. Dividing the bytes after the header by 16 gives the most entries
    // that could fit, so one more is the smallest count to refuse.
    SetU32(bad, 8, (uint32_t)(bad.size() - 16) / 16 + 1);
    TagImporter b;
    TagImporter_Begin(&b, bad.data(), (uint32_t)bad.size());
    EXPECT_EQ(TagImporter_IsValid(&b), 0);
    EXPECT_EQ(TagImporter_GetCount(&b), 0u);
    TagChunk c;
    EXPECT_EQ(TagImporter_FindChunk(&b, &c, 3), 0);
    EXPECT_EQ(TagImporter_AtEnd(&b), 1);
    // Multiplied by 16 this gives 0x100000010, which is cut to 16 in 32 bits and would pass for a
    // table of one entry.
    SetU32(bad, 8, 0x10000001u); // 16 x N wraps in 32 bits
    EXPECT_EQ(TagImporter_GetCount(&b), 0u);

    // Headers shorter than 16 bytes.
    for (uint32_t size : {0u, 4u, 15u}) {
        // Sizes 4 and 15 still hold the right magic, so the length must be checked as well. The
        // copy lasts for one pass only, and b is started again before its next use.
        std::vector<uint8_t> shortImage(image.begin(), image.begin() + size);
        TagImporter_Begin(&b, shortImage.data(), size);
        EXPECT_EQ(TagImporter_IsValid(&b), 0);
        EXPECT_EQ(TagImporter_GetCount(&b), 0u);
        EXPECT_EQ(TagImporter_FindChunk(&b, &c, 3), 0);
    }
    // A table cut short by one byte.
    TagImporter_Begin(&b, image.data(), 16 + 4 * 16 - 1);
    // The header and four entries need 80 bytes, and 79 were given.
    EXPECT_EQ(TagImporter_IsValid(&b), 0);
    EXPECT_EQ(TagImporter_GetCount(&b), 0u);
}

TEST_F(TagImporterTest, StringTableWalk)
{
    EXPECT_EQ(TagImporter_WalkStringTables(&im), 0);
    // The image has no chunk with tag 7, so there is nothing to report.
    EXPECT_EQ(TagImporter_WalkTag7Chunks(&im), 0);

    std::vector<uint8_t> table = ChunkWriter_StringTable({"alpha", "be"});
    std::vector<uint8_t> tooMany = table;
    // Raises the low byte of the count from two to three, while the table still holds two names.
    tooMany[0] = 3;
    std::vector<uint8_t> unterminated = table;
    // Together with the loop below, strips the trailing zeros, so the last name ends at its final
    // letter with no terminator.
    unterminated.pop_back();
    while (unterminated.back() == 0) unterminated.pop_back();
    for (const std::vector<uint8_t> &bad : {tooMany, unterminated, std::vector<uint8_t>{1, 0}}) {
        std::vector<uint8_t> file = ChunkWriter_Zrbq({{4, 100, bad}});
        TagImporter b;
        TagImporter_Begin(&b, file.data(), (uint32_t)file.size());
        // The chunk is cut at its declared size, padding aside.
        EXPECT_EQ(TagImporter_WalkStringTables(&b), 1);
    }
    // Other versions are not walked.
    std::vector<uint8_t> other = ChunkWriter_Zrbq({{4, 99, tooMany}});
    TagImporter o;
    TagImporter_Begin(&o, other.data(), (uint32_t)other.size());
    EXPECT_EQ(TagImporter_WalkStringTables(&o), 0);
}

TEST_F(TagImporterTest, NamesOfAStringTableChunk)
{
    TagChunk c;
    ASSERT_EQ(TagImporter_FindChunk(&im, &c, TAGIMPORTER_TAG_STRINGS), 1);
    EXPECT_STREQ(Chunk_GetFirst(&c), "alpha");
    const char *want[] = {"alpha", "be", "gam"};
    for (uint32_t i = 0; i < 3; i++) EXPECT_STREQ(Chunk_GetName(&c, i), want[i]) << i;
    EXPECT_EQ(Chunk_GetName(&c, 3), nullptr);
    EXPECT_EQ(Chunk_GetName(&c, 0xFFFFFFFFu), nullptr);
    EXPECT_EQ(Chunk_GetName(nullptr, 0), nullptr);
    // Items past the chunk's bytes are not named: a count beyond the items,
    // a last name cut before its terminator, a chunk too short for a count.
    std::vector<uint8_t> table = ChunkWriter_StringTable({"alpha", "be"});
    std::vector<uint8_t> tooMany = table;
    tooMany[0] = 3;
    // Names need only the record's size and data, so no importer is involved. Index 2 is below the
    // false count of three, but no third name lies within the bytes.
    TagChunk more{4, 100, (uint32_t)tooMany.size(), tooMany.data()};
    EXPECT_STREQ(Chunk_GetName(&more, 1), "be");
    EXPECT_EQ(Chunk_GetName(&more, 2), nullptr);
    std::vector<uint8_t> cut = table;
    while (cut.back() == 0) cut.pop_back();
    TagChunk shortName{4, 100, (uint32_t)cut.size(), cut.data()};
    EXPECT_STREQ(Chunk_GetFirst(&shortName), "alpha");
    EXPECT_EQ(Chunk_GetName(&shortName, 1), nullptr);
    uint8_t two[2] = {1, 0};
    TagChunk tiny{4, 100, 2, two};
    EXPECT_EQ(Chunk_GetFirst(&tiny), nullptr);
}

TEST_F(TagImporterTest, ClearZeroesTheRecord)
{
    // A cleared record can still be queried: with no image it has no chunks and is not valid.
    TagImporter_Clear(&im);
    EXPECT_EQ(im.image, nullptr);
    EXPECT_EQ(im.table, nullptr);
    EXPECT_EQ(im.cursor, 0u);
    EXPECT_EQ(TagImporter_GetCount(&im), 0u);
    EXPECT_EQ(TagImporter_IsValid(&im), 0);
}

} // namespace
