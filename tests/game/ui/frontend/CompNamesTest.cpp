/*
 * Checks that the name keys in a competition image are replaced by texts from the string tables.
 * The fixture writes a small English string archive to a temporary folder and loads it. The test
 * puts keys into a zeroed image, hands that to the edit tables, runs the localising call and reads
 * the names back from the table. The tables must be loaded and the image set before that call. The
 * edit tables are shared, so teardown constructs them afresh.
 */
#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "Core/system/System.h"
#include "game/common/FeString.h"
#include "game/data/EditTables.h"
#include "game/ui/frontend/FrontEnd.h"
#include "tools/common/BigWriter.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {
// Builds a string member: the count in four little-endian bytes, then all the keys, then all the
// texts in the same order. An empty text is just its two zero bytes.
std::string Loc(const std::vector<std::pair<std::string, std::string>> &pairs)
{
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i) out[i] = (char)(pairs.size() >> (8 * i));
    auto put = [&](const std::string &s) {
        for (char c : s) out += c, out += '\0';
        out += std::string(2, '\0');
    };
    for (auto &p : pairs) put(p.first);
    for (auto &p : pairs) put(p.second);
    return out;
}

// Goes through unsigned so that negative counts shift cleanly: -7 is stored as F9 FF FF FF.
void Put32(uint8_t *p, int32_t v)
{
    for (int i = 0; i < 4; i++) p[i] = (uint8_t)((uint32_t)v >> (8 * i));
}

// Fills the 16 bytes, with zeros after a short key. A name of 16 characters has no terminator,
// which is why Name() stops at 16 by itself.
void PutName(uint8_t *field, const char *key) { std::strncpy((char *)field, key, 16); }

std::string Name(const uint8_t *field) { return std::string((const char *)field, strnlen((const char *)field, 16)); }

class CompNames : public ::testing::Test {
protected:
    TestTempDir dir;
    std::vector<uint8_t> comps = std::vector<uint8_t>(EDITTABLES_COMPS_BYTES, 0);
    void SetUp() override
    {
        TestEngine_Start();
        File_SetDataFolder(dir.path.c_str());
        File_Init(nullptr);
        BigFile_Init(nullptr);
        System_SetFileRoot(FILE_ROOT_DATA);
        // C_EMPTY is in two members with different texts, so the result tells which one wins.
        std::vector<uint8_t> image = BigWriter_Build({
            {"engGLOBAL.loc", Loc({{"C_GLOBAL", "From global"}})},
            {"engFRONTEND.loc", Loc({{"C_FRONT", "Front"}, {"C_EMPTY", ""}, {"C_LONG", "A name longer than sixteen"}})},
            {"engPLATFORM.loc", Loc({{"C_EMPTY", "Platform"}, {"C_PLAT", "Plat"}})},
        });
        ASSERT_TRUE(TestWriteFile(dir.File("frontend/strings/lang.big"), image.data(), image.size()));
        FeString_LoadTables();
    }
    void TearDown() override
    {
        EditTables_Construct(EditTables_Get());
        FeString_FreeTables();
        TestEngine_Stop();
        File_SetDataFolder(nullptr);
    }
    // Groups start at byte 1192 and lie 1844 apart; group 8 begins at 1192 + 8 * 1844 = 15944.
    uint8_t *Group(int g) { return comps.data() + 1192 + g * 1844; }
};
} // namespace

TEST_F(CompNames, NameKeysBecomeTextsFromFrontEndThenPlatformElseNotFound)
{
    struct Case {
        uint32_t offset; // of the name field
        const char *key;
        const char *text;
    };
    const Case cases[] = {
        {16 + 4, "C_FRONT", "Front"},
        {16 + 196 + 4, "C_EMPTY", " "}, // the tables store an empty text as one space
        {16 + 2 * 196 + 4, "C_GLOBAL", "From global"},
        {16 + 3 * 196 + 4, "C_PLAT", "Plat"},
        {16 + 4 * 196 + 4, "C_LONG", "A name longer th"}, // cut to 16
        {16 + 5 * 196 + 4, "C_NONE", "!!String Not Fou"},
        {1192 + 928 + 4, "C_FRONT", "Front"},            // group 0, first list
        {1192 + 8 + 184 + 4, "C_PLAT", "Plat"},          // group 0, second list entry 1
        {1192 + 1844 * 8 + 928 + 4, "C_FRONT", "Front"}, // group 8
    };
    for (const Case &c : cases) PutName(comps.data() + c.offset, c.key);
    // A group opens with two counts: the first for the list at byte 928, the second for the list
    // at byte 8. Group 0 needs 2 in the second so that entry 1 is reached.
    Put32(Group(0), 1);
    Put32(Group(0) + 4, 2);
    Put32(Group(8), 1);
    // Entries past a group's counts keep their keys; a damaged count
    // reaches no further than the list's five entries.
    PutName(Group(1) + 928 + 4, "C_FRONT");
    // Entries of the first list are 180 bytes apart, so following a count of 1000 would run far
    // past the group's 1844 bytes.
    Put32(Group(2), 1000);
    Put32(Group(2) + 4, -7);
    for (int i = 0; i < 5; i++) PutName(Group(2) + 928 + 180 * i + 4, "C_PLAT");

    EditTables *t = EditTables_Get();
    std::vector<uint8_t> spu(EDITTABLES_SPU_BYTES, 0);
    ASSERT_EQ(EditTables_SetImages(t, nullptr, 0, spu.data(), spu.size(), comps.data(), comps.size()), 1);
    FrontEnd_LocaliseCompetitionNames();
    const uint8_t *table = EditTables_GetCompsTable(t);
    ASSERT_NE(table, nullptr);
    for (const Case &c : cases) EXPECT_EQ(Name(table + c.offset), c.text) << c.key;
    EXPECT_EQ(Name(table + 1192 + 1844 + 928 + 4), "C_FRONT");
    for (int i = 0; i < 5; i++) EXPECT_EQ(Name(table + 1192 + 2 * 1844 + 928 + 180 * i + 4), "Plat") << i;
    EXPECT_EQ(Name(table + 1192 + 3 * 1844 + 8 + 4), ""); // nothing spilled into the next group
}
