// String tables: the ".loc" decoder, lookups with the GLOBAL fallback,
// language prefixes, the name hash and the Latin-1 upper case.
#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "Core/system/Heap.h"
#include "Core/system/System.h"
#include "Core/text/Language.h"
#include "game/common/FeString.h"
#include "tools/common/BigWriter.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// A ".loc" image of UTF-16 units given as 16-bit values per string.
std::string LocUnits(const std::vector<std::u16string> &keys, const std::vector<std::u16string> &texts)
{
    // The image is a 32-bit little-endian count, then the keys, then the texts, each ended by a
    // zero unit. One pair "A", "a" takes 4 + 4 + 4 = 12 bytes.
    std::string out(4, '\0');
    uint32_t n = (uint32_t)keys.size();
    for (int i = 0; i < 4; ++i) out[i] = (char)(n >> (8 * i));
    auto put = [&](const std::u16string &s) {
        // Each unit goes out low byte first, whatever the byte order of the machine.
        for (char16_t u : s) out += (char)(u & 0xFF), out += (char)(u >> 8);
        out += std::string(2, '\0');
    };
    for (auto &k : keys) put(k);
    for (auto &t : texts) put(t);
    return out;
}

std::string Loc(const std::vector<std::pair<std::string, std::string>> &pairs)
{
    std::vector<std::u16string> k, t;
    for (auto &p : pairs) {
        // Each byte is widened to one unit, which is right for the plain ASCII the callers pass;
        // other characters go through LocUnits.
        k.emplace_back(p.first.begin(), p.first.end());
        t.emplace_back(p.second.begin(), p.second.end());
    }
    return LocUnits(k, t);
}

struct Decoded {
    int result;
    std::vector<std::string> strings;
};

Decoded Decode(const std::string &image, uint32_t blockSize = 256, uint32_t maxEntries = 10)
{
    // The fill of x keeps leftover zeros from passing for terminators that the decoder failed to
    // write.
    std::vector<char> block(blockSize, 'x');
    uint32_t n = 0;
    Decoded d;
    d.result = FeString_Decode(block.data(), blockSize, (const uint8_t *)image.data(), (uint32_t)image.size(),
                               maxEntries, &n);
    // The strings start after the first four bytes of the block: n keys, then n texts, packed one
    // behind the other.
    const char *p = block.data() + 4;
    for (uint32_t i = 0; i < 2 * n; ++i, p += strlen(p) + 1) d.strings.push_back(p);
    return d;
}

TEST(FeStringDecode, ConvertsKeysAndTexts)
{
    // Texts: x, empty, a curly quote and an en dash, a high Latin-1 unit and
    // a unit above 0xFF (its low byte). The key holds a left quote.
    Decoded d = Decode(LocUnits({u"A", u"B", u"K\u2018"}, {u"x", u"", u"It\u2019s a \u2013 b\u00E9\u0141"}));
    ASSERT_EQ(d.result, FESTRING_OK);
    // The empty text comes out as a single space. 0x41 is written as an escape because an A right
    // after \xE9 would be read as part of that hexadecimal number.
    EXPECT_EQ(d.strings, (std::vector<std::string>{"A", "B", "K'", "x", " ", "It's a - b\xE9\x41"}));
}

TEST(FeStringDecode, RefusesDamagedImages)
{
    std::string good = Loc({{"A", "a"}, {"B", "b"}});
    // The good image has 20 bytes: 4 for the count and 4 for each of four strings. Cutting it at
    // 12 leaves the keys and no texts. Decoded it needs 4 + 4 * 2 = 12 bytes, so a block of 11 is
    // refused and one of 12 is just enough.
    struct Case {
        const char *what;
        std::string image;
        uint32_t blockSize, maxEntries;
        int result;
    } cases[] = {
        {"empty", "", 256, 10, FESTRING_TRUNCATED},
        {"short header", std::string(3, '\0'), 256, 10, FESTRING_TRUNCATED},
        {"odd size", good + "x", 256, 10, FESTRING_ODD_SIZE},
        {"cut strings", good.substr(0, 12), 256, 10, FESTRING_TRUNCATED},
        {"too many", good, 256, 1, FESTRING_TOO_MANY},
        {"huge count", std::string("\xFF\xFF\xFF\xFF", 4), 256, 10, FESTRING_TOO_MANY},
        {"block too small", good, 11, 10, FESTRING_TOO_LONG},
        {"exact block", good, 4 + 8, 10, FESTRING_OK},
        {"no entries", std::string(4, '\0'), 4, 0, FESTRING_OK},
    };
    for (const Case &c : cases) EXPECT_EQ(Decode(c.image, c.blockSize, c.maxEntries).result, c.result) << c.what;
}

TEST(FeStringDecode, LastUnitAlwaysEndsAString)
{
    // The final text lacks its terminator: the file's last unit ends it.
    std::string image = Loc({{"A", "xy"}});
    // The image shrinks from 14 to 12 bytes, and the y becomes the last unit. It is taken as the
    // end of the string, which leaves "x".
    image.resize(image.size() - 2);
    Decoded d = Decode(image);
    ASSERT_EQ(d.result, FESTRING_OK);
    EXPECT_EQ(d.strings, (std::vector<std::string>{"A", "x"}));
}

TEST(FeStringNames, HashOfEmptyShortAndHighByteNames)
{
    EXPECT_EQ(FeString_Hash(""), 0);
    EXPECT_EQ(FeString_Hash(nullptr), 0);
    EXPECT_EQ(FeString_Hash("A"), 65);
    // Each step multiplies by 16 and adds the next byte: 65 * 16 + 66 = 1106.
    EXPECT_EQ(FeString_Hash("AB"), 1106);
    // Bytes count as signed: 0xE9 adds -23.
    EXPECT_EQ(FeString_Hash("\xE9"), (int32_t)(0xFFFFFFE9u & 0x0FFFFFFFu) ^ 0xF0);
    // The top four bits are folded back into the lower ones and cleared, so the hash stays within
    // 28 bits and is not negative.
    for (const char *name : {"StartScrn", "A much longer screen name", "\xFF\xFE\xFD\xFC\xFB\xFA\xF9\xF8"})
        EXPECT_EQ(FeString_Hash(name) & ~0x0FFFFFFF, 0) << name;
}

TEST(FeStringNames, UpperCaseKeeps247)
{
    // 224, 247 and 254 drop by 32 just as the ASCII letters do. 255 stays, since its upper case
    // has no place in Latin-1.
    struct Case {
        int in, out;
    } cases[] = {{'a', 'A'}, {'z', 'Z'}, {'A', 'A'}, {'0', '0'}, {224, 192}, {247, 215}, {254, 222}, {255, 255}};
    for (const Case &c : cases) EXPECT_EQ(FeString_ToUpperChar(c.in), c.out) << c.in;
    char out[8];
    FeString_ToUpper(out, "ab\xE9z");
    EXPECT_STREQ(out, "AB\xC9Z");
}

TEST(FeStringNames, LanguageSettingPicksThePrefix)
{
    struct Case {
        int32_t setting;
        const char *prefix;
    } cases[] = {{0, "eng"}, {1, "fre"}, {2, "ita"}, {3, "spa"}, {4, "ger"}, {5, "eng"}, {6, "eng"}, {-1, "eng"}};
    for (const Case &c : cases)
        EXPECT_STREQ(FeString_GetLanguagePrefix(FeString_PrefixIndexForLanguage(c.setting)), c.prefix) << c.setting;
    // A prefix index is not a language setting: index 1 is "jpn", while setting 1 is "fre".
    // Settings have to go through FeString_PrefixIndexForLanguage first. An index outside the
    // table gives "eng".
    EXPECT_STREQ(FeString_GetLanguagePrefix(1), "jpn");
    EXPECT_STREQ(FeString_GetLanguagePrefix(6), "eng");
    EXPECT_STREQ(FeString_GetLanguagePrefix(-3), "eng");
}

// Lives outside the fixture because the hook is a lambda without captures and cannot reach a
// member.
int32_t s_language;

class FeStringTables_ : public ::testing::Test {
protected:
    TestTempDir dir;
    void SetUp() override
    {
        TestEngine_Start();
        File_SetDataFolder(dir.path.c_str());
        File_Init(nullptr);
        BigFile_Init(nullptr);
        System_SetFileRoot(FILE_ROOT_DATA);
        s_language = 0;
        FeStringHooks hooks = {};
        hooks.language = [] { return s_language; };
        FeString_SetHooks(&hooks);
    }
    void TearDown() override
    {
        // The tables are freed while the engine still runs, and the hooks are taken out so that
        // later tests do not call them.
        FeString_FreeTables();
        FeString_SetHooks(nullptr);
        TestEngine_Stop();
        File_SetDataFolder(nullptr);
    }
    void WriteTables(const std::vector<BigWriterEntry> &members)
    {
        std::vector<uint8_t> image = BigWriter_Build(members);
        ASSERT_TRUE(TestWriteFile(dir.File("frontend/strings/lang.big"), image.data(), image.size()));
    }
};

TEST_F(FeStringTables_, LookupFallsBackToGlobal)
{
    WriteTables({{"engGLOBAL.loc", Loc({{"STR_YES", "Yes"}, {"STR_G", "Global"}})},
                 {"engFRONTEND.loc", Loc({{"STR_YES", "Yes please"}})}});
    FeString_LoadTables();
    FeStringTables *t = FeString_GetTables();
    EXPECT_EQ(t->loaded, 1);
    // The key is found in spite of its case. Table 0 is GLOBAL, 1 is FRONTEND and 2 is PLATFORM;
    // the named table is searched before GLOBAL.
    EXPECT_STREQ(FeString_Lookup(t, "str_yes", 1), "Yes please");
    EXPECT_STREQ(FeString_Lookup(t, "STR_G", 1), "Global");
    EXPECT_STREQ(FeString_Lookup(t, "STR_G", 2), "Global"); // PLATFORM missing: empty
    // A table number out of range is served from GLOBAL, so the text is "Yes" and not "Yes
    // please".
    EXPECT_STREQ(FeString_Lookup(t, "STR_YES", 9), "Yes");
    EXPECT_EQ(FeString_Lookup(t, "STR_NONE", 1), nullptr);
    EXPECT_EQ(FeString_Lookup(t, nullptr, 1), nullptr);
    char out[5];
    EXPECT_TRUE(FeString_LookupInto(t, "STR_YES", out, sizeof out, 1));
    // Five bytes hold four characters and the terminator. A text cut short still counts as found.
    EXPECT_STREQ(out, "Yes ");
    EXPECT_FALSE(FeString_LookupInto(t, "STR_NONE", out, sizeof out, 1));
    // The engine's key lookup reaches the same record.
    EXPECT_STREQ(Language_GetString("STR_YES", 1), "Yes please");
}

TEST_F(FeStringTables_, RefusedMemberFallsBackWhole)
{
    // FRONTEND's text is larger than its block; PLATFORM is odd-sized.
    std::string big(140000, 'a');
    WriteTables({{"engGLOBAL.loc", Loc({{"STR_K", "global"}})},
                 {"engFRONTEND.loc", Loc({{"STR_K", "front"}, {"STR_BIG", big}})},
                 {"engPLATFORM.loc", Loc({{"STR_K", "plat"}}) + "z"}});
    FeString_LoadTables();
    FeStringTables *t = FeString_GetTables();
    // One oversized text refuses the whole member, so STR_K, which would have fitted, comes from
    // GLOBAL as well.
    EXPECT_STREQ(FeString_Lookup(t, "STR_K", 1), "global");
    EXPECT_EQ(FeString_Lookup(t, "STR_BIG", 1), nullptr);
    EXPECT_STREQ(FeString_Lookup(t, "STR_K", 2), "global");
}

TEST_F(FeStringTables_, LanguageChangeReloadsExistingTables)
{
    WriteTables({{"engGLOBAL.loc", Loc({{"STR_YES", "Yes"}})},
                 {"gerGLOBAL.loc", Loc({{"STR_YES", "Ja"}})},
                 {"freFRONTEND.loc", Loc({{"STR_YES", "Oui"}})}});
    s_language = 4;
    FeString_LoadTables();
    FeStringTables *t = FeString_GetTables();
    EXPECT_STREQ(FeString_Lookup(t, "STR_YES", 1), "Ja");
    // Takes a prefix index, hence the conversion from setting 1. The reload replaces the German
    // tables and does not merge with them: "Ja" must be gone from GLOBAL.
    FeString_SetLanguage(t, FeString_PrefixIndexForLanguage(1));
    EXPECT_STREQ(FeString_Lookup(t, "STR_YES", 1), "Oui");
    EXPECT_EQ(FeString_Lookup(t, "STR_YES", 0), nullptr); // no freGLOBAL
    EXPECT_FALSE(BigFile_IsOpen());
}

// Members served by the program's reader; the names it is asked for.
std::vector<std::pair<std::string, std::string>> s_served;
std::vector<std::string> s_asked;

// Stands in for the program's file reader. The block comes from the engine heap and passes to the
// caller, which has to free it; null means that there is no such member.
void *ServeMember(const char *name, uint32_t *outSize)
{
    s_asked.emplace_back(name);
    for (auto &m : s_served) {
        if (m.first != name) continue;
        void *block = Heap_AllocHigh((uint32_t)m.second.size());
        std::memcpy(block, m.second.data(), m.second.size());
        *outSize = (uint32_t)m.second.size();
        return block;
    }
    return nullptr;
}

TEST_F(FeStringTables_, MembersComeThroughTheProgramsReader)
{
    // The archive only has to open; the reader hands out the members.
    WriteTables({{"unused.loc", Loc({{"STR_X", "archive"}})}});
    s_served = {{"itaGLOBAL.loc", Loc({{"STR_YES", "Si"}})},
                {"itaPLATFORM.loc", Loc({{"STR_PC", "Pc"}}) + "z"}};
    // The list outlives a single test, so old requests have to go before the order is compared.
    s_asked.clear();
    FeStringHooks hooks = {};
    hooks.language = [] { return (int32_t)2; };
    hooks.readFile = ServeMember;
    FeString_SetHooks(&hooks);
    FeString_LoadTables();
    FeStringTables *t = FeString_GetTables();
    // One request per table, in table order. A missing FRONTEND does not stop the request for
    // PLATFORM.
    EXPECT_EQ(s_asked, (std::vector<std::string>{"itaGLOBAL.loc", "itaFRONTEND.loc", "itaPLATFORM.loc"}));
    EXPECT_STREQ(FeString_Lookup(t, "STR_YES", 1), "Si");
    EXPECT_EQ(FeString_Lookup(t, "STR_PC", 2), nullptr); // odd-sized: refused, its block freed
    EXPECT_FALSE(BigFile_IsOpen());
}

} // namespace
