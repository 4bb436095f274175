// Key texts through the front end's string tables, core key numbers and the
// engine's own table registry.
#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "Core/system/Heap.h"
#include "Core/system/System.h"
#include "Core/text/Language.h"
#include "game/shell/GameHooks.h"
#include "game/ui/TextResource.h"
#include "game/common/FeString.h"
#include "tools/common/BigWriter.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// A ".loc" member: n, n keys, n texts, UTF-16 (bytes above 0x7F as
// themselves, plus the units given as \x01 = U+2019 and \x02 = U+2013).
std::string Loc(const std::vector<std::pair<std::string, std::string>> &pairs)
{
    // Four bytes for the pair count, filled in below with the low byte first.
    std::string out(4, '\0');
    uint32_t n = (uint32_t)pairs.size();
    for (int i = 0; i < 4; ++i) out[i] = (char)(n >> (8 * i));
    // Appends one text as 16-bit units, low byte first, closed by a zero unit. An empty text is
    // therefore just two zero bytes.
    auto put = [&](const std::string &s) {
        for (unsigned char c : s) {
            uint16_t u = c == 1 ? 0x2019 : c == 2 ? 0x2013 : c;
            out += (char)(u & 0xFF);
            out += (char)(u >> 8);
        }
        out += std::string(2, '\0');
    };
    // All keys come before all texts, so a text belongs to a key by position alone and both loops
    // must keep the same order.
    for (auto &p : pairs) put(p.first);
    for (auto &p : pairs) put(p.second);
    return out;
}

// Runs the engine on a temporary data folder. No table is loaded by SetUp: a test writes its
// archive first and then calls FeString_LoadTables, so it can also check the state before loading.
class LanguageTest : public ::testing::Test {
protected:
    TestTempDir dir;
    void SetUp() override
    {
        TestEngine_Start();
        File_SetDataFolder(dir.path.c_str());
        File_Init(nullptr);
        BigFile_Init(nullptr);
        System_SetFileRoot(FILE_ROOT_DATA);
        ASSERT_EQ(Language_Init(nullptr), 0);
        GameHooks_Install(); // the tables read the game's language setting
    }
    void TearDown() override
    {
        // The tables are given back while the engine is still running, before TestEngine_Stop.
        FeString_FreeTables();
        TestEngine_Stop();
        // The folder path belongs to dir, which dies with the fixture, so the setting is cleared
        // first.
        File_SetDataFolder(nullptr);
    }
    void WriteTables(const std::vector<BigWriterEntry> &members)
    {
        std::vector<uint8_t> image = BigWriter_Build(members);
        // A failed ASSERT leaves only this helper, not the calling test, which would go on and
        // load tables from a missing archive.
        ASSERT_TRUE(TestWriteFile(dir.File("frontend/strings/lang.big"), image.data(), image.size()));
    }
    void WriteStandardTables()
    {
        WriteTables({
            {"engGLOBAL.loc", Loc({{"STR_YES", "Yes"}, {"STR_ONLYGLOBAL", "Global"}, {"STR_EMPTYALL", ""}})},
            {"engFRONTEND.loc", Loc({{"STR_YES", "Yes please"},
                                     {"STR_EMPTYHERE", "\0"},
                                     {"STR_PC_MESSAGE_DELETESUCESS_HD", "Deleted"},
                                     {"STR_QUOTE", "It\x01s a \x02 b"}})},
            {"engPLATFORM.loc", Loc({{"STR_EMPTYHERE", "From platform"}, {"STR_PLATONLY", "Plat"}})},
        });
        FeString_LoadTables();
    }
};

TEST_F(LanguageTest, KeysResolveWithTheirFallbacks)
{
    WriteStandardTables();
    // Tables 0, 1 and 2 are GLOBAL, FRONTEND and PLATFORM. The asked table comes first, then
    // PLATFORM, then GLOBAL: STR_YES gives "Yes please" from table 1, but "Yes" from 7, as
    // PLATFORM lacks it. The typographic apostrophe and dash of STR_QUOTE come back as plain ones.
    struct Case {
        const char *key;
        int table;
        const char *expect;
    } cases[] = {
        {"STR_YES", 1, "Yes please"},
        {"STR_YES", 0, "Yes"},
        {"str_yes", 1, "Yes please"},         // keys ignore case
        {"STR_ONLYGLOBAL", 1, "Global"},      // GLOBAL answers for any table
        {"STR_ONLYGLOBAL", 2, "Global"},
        {"STR_PLATONLY", 1, "Plat"},          // missing in FRONTEND: PLATFORM
        {"STR_MISSING", 1, "!!String Not Found!!"},
        {"STR_EMPTYALL", 1, " "},             // an empty text is stored as one space
        {"STR_QUOTE", 1, "It's a - b"},
        {"STR_YES", 7, "Yes"},                // an unknown table: PLATFORM, then GLOBAL
    };
    for (const Case &c : cases) EXPECT_STREQ(Language_GetString(c.key, c.table), c.expect) << c.key;
}

TEST_F(LanguageTest, EmptyTextFallsToPlatform)
{
    // A text that exists but is empty is passed over for PLATFORM's.
    static const char *answer;
    // The lookup is a plain function pointer, so the lambda cannot capture. That is why answer is
    // static.
    Language_SetLookup([](const char *key, int table) -> const char * {
        if (!strcmp(key, "K")) return table == 2 ? "platform" : "";
        return answer;
    });
    answer = nullptr;
    EXPECT_STREQ(Language_GetString("K", 1), "platform");
    EXPECT_STREQ(Language_GetString("other", 1), "!!String Not Found!!");
    // An empty answer from every table counts as missing, just like the null one above.
    answer = "";
    EXPECT_STREQ(Language_GetString("other", 1), "!!String Not Found!!");
}

TEST_F(LanguageTest, NothingIsFoundBeforeTheTablesLoad)
{
    EXPECT_STREQ(Language_GetString("STR_YES", 1), "!!String Not Found!!");
    // 177 is a valid number whose text is absent, so the answer is the missing-text one and not
    // the bad-index one.
    EXPECT_STREQ(Language_GetCoreString(177), "!!String Not Found!!");
    // A missing archive leaves every table empty.
    FeString_LoadTables();
    EXPECT_STREQ(Language_GetString("STR_YES", 1), "!!String Not Found!!");
}

TEST_F(LanguageTest, CoreNumbersInAndOutOfRange)
{
    WriteStandardTables();
    EXPECT_STREQ(Language_GetCoreKey(0), "STR_TITLE_SELECTFILE");
    EXPECT_STREQ(Language_GetCoreKey(163), "STR_YES");
    // Core numbers turn into a key first, and the key is then looked up in FRONTEND: GLOBAL would
    // have said "Yes".
    EXPECT_STREQ(Language_GetCoreString(163), "Yes please");
    EXPECT_STREQ(Language_GetCoreString(311), "Deleted");
    // The second number decides the text here; 99 does not show in the answer.
    EXPECT_STREQ(Language_GetCoreStringAlt(99, 311), "Deleted");
    // 312 is the first number past the end, since 311 still answers above. INT32_MIN has no
    // positive counterpart in 32 bits, so a range check through the absolute value would miss it.
    for (int32_t bad : {312, 1000, -1, -312, INT32_MIN}) {
        EXPECT_STREQ(Language_GetCoreString(bad), "<BAD STRING INDEX>") << bad;
        EXPECT_EQ(Language_GetCoreKey(bad), nullptr);
    }
    // Every core key must fit a 128-byte buffer together with its terminator.
    for (int32_t i = 0; i < LANGUAGE_CORE_COUNT; ++i) EXPECT_LT(strlen(Language_GetCoreKey(i)), 128u);
}

TEST_F(LanguageTest, OtherLanguagesReadTheirOwnMembers)
{
    WriteTables({{"engGLOBAL.loc", Loc({{"STR_YES", "Yes"}})}, {"gerGLOBAL.loc", Loc({{"STR_YES", "Ja"}})}});
    // The language has to be set before loading, because it selects which members are read: 4
    // takes the "ger" ones. No gerFRONTEND exists, so table 1 falls back to GLOBAL.
    TextResource_SetLanguage(4);
    FeString_LoadTables();
    EXPECT_STREQ(Language_GetString("STR_YES", 1), "Ja");
    // Back to 0, the language whose "eng" members the other tests write.
    TextResource_SetLanguage(0);
}

TEST_F(LanguageTest, DamagedMembersLeaveTablesEmpty)
{
    std::string huge = Loc({{"STR_YES", "Yes"}});
    // Changes the low byte of the count from 1 to 255, while the data still holds a single pair.
    huge[0] = (char)0xFF; // more entries than the table holds
    // Twelve bytes are the count and the four units of "STR_", so the data ends inside the first
    // key, before any terminator. The PLATFORM member below is shorter than the count itself.
    std::string cut = Loc({{"STR_A", "a"}, {"STR_B", "b"}}).substr(0, 12);
    WriteTables({{"engGLOBAL.loc", huge}, {"engFRONTEND.loc", cut}, {"engPLATFORM.loc", std::string(3, 'x')}});
    FeString_LoadTables();
    EXPECT_STREQ(Language_GetString("STR_YES", 1), "!!String Not Found!!");
    EXPECT_STREQ(Language_GetString("STR_A", 1), "!!String Not Found!!");
}

TEST_F(LanguageTest, TableRegistryHasFixedRoom)
{
    std::vector<void *> tables;
    for (int i = 0; i < 9; ++i) {
        uint8_t *t = (uint8_t *)Heap_Alloc(16);
        memset(t, 0, 16);
        // Each table gets a different count, so Language_GetStringCount tells which one is
        // current: tables[2] answers 3.
        t[8] = (uint8_t)(i + 1); // string count
        tables.push_back(t);
    }
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Language_AddTable(tables[i]), tables[i]);
    // Adding a table also makes it current, so the count is that of the eighth.
    EXPECT_EQ(Language_GetStringCount(), 8u);
    EXPECT_EQ(Language_AddTable(tables[8]), nullptr);
    EXPECT_EQ(Language_GetStringCount(), 8u); // the current table is kept
    EXPECT_EQ(Language_SetCurrent(tables[2]), 1);
    EXPECT_EQ(Language_GetStringCount(), 3u);
    // tables[8] was refused above, and a table that is not registered cannot be made current.
    EXPECT_EQ(Language_SetCurrent(tables[8]), 0);
    EXPECT_EQ(Language_SetCurrent(nullptr), 0);
    EXPECT_EQ(Language_ReAddTable(tables[2]), 1);
    EXPECT_EQ(Language_FreeTable(tables[2]), 1);
    // No other registered table steps in when one is freed.
    EXPECT_EQ(Language_HasCurrent(), 0);
    EXPECT_EQ(Language_FreeTable(nullptr), 0);
    EXPECT_EQ(Language_AddTable(tables[8]), tables[8]); // the freed slot is used again
    // tables[2] was freed above and must not be freed twice.
    for (int i = 0; i < 9; ++i)
        if (i != 2) Language_FreeTable(tables[i]);
}

TEST_F(LanguageTest, LanguageIdIsKept)
{
    Language_SetLanguageId(3);
    EXPECT_EQ(Language_GetLanguageId(), 3);
}

} // namespace
