// Front-end fonts from "frontend\fonts.big", the text resources' fonts and
// language, and wrapping text to a width.
#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "Core/system/System.h"
#include "Core/text/Font.h"
#include "Core/text/Language.h"
#include "game/shell/GameHooks.h"
#include "game/data/GameSettings.h"
#include "game/ui/TextResource.h"
#include "game/ui/frontend/FeFont.h"
#include "tests/Core/graphics/TextureFixture.h"
#include "tests/Core/text/PcfBuilder.h"
#include "tools/common/BigWriter.h"

#include <string>
#include <vector>

namespace {

// An all-white 32 x 16 texture, returned as a string because archive members are given as strings
// here.
std::string Dds()
{
    std::vector<uint32_t> px(32 * 16, 0xFFFFFFFFu);
    std::vector<uint8_t> f = DdsWriter_Write(21, 32, 16, px.data(), 1, 1);
    return std::string(f.begin(), f.end());
}

// A font with just the glyphs 'a' and 'b', which is why most of the wrapping cases are spelled
// with these two letters.
std::string Pcf()
{
    PcfDesc d;
    d.glyphs = {{'a', 0, 0, 6, 8, {}}, {'b', 8, 0, 4, 8, {}}};
    std::vector<uint8_t> f = PcfBuild(d);
    return std::string(f.begin(), f.end());
}

// A loc member with one key.
std::string Loc1(const std::string &key, const std::string &text)
{
    // The key count, 1, as four little-endian bytes. The explicit length is needed because the
    // literal holds zero bytes. Key and text follow with two bytes a character, low byte first,
    // and a two-byte zero at the end: "STR_YES" takes 16 bytes and "Ja" takes 6, so that member is
    // 26 bytes long.
    std::string out("\x01\0\0\0", 4);
    for (const std::string *s : {&key, &text}) {
        for (char c : *s) out += c, out += '\0';
        out += std::string(2, '\0');
    }
    return out;
}

// Gives each test an empty temporary data folder. A test writes the archives it needs with
// WriteFonts() or WriteStrings() and then calls the loader, which reads them from there.
class TextResourceTest : public TextureFixture {
protected:
    TestTempDir dir;
    void SetUp() override
    {
        TextureFixture::SetUp();
        ASSERT_EQ(Font_Init(nullptr), 0);
        File_SetDataFolder(dir.path.c_str());
        File_Init(nullptr);
        BigFile_Init(nullptr);
        System_SetFileRoot(FILE_ROOT_DATA);
        ASSERT_EQ(Language_Init(nullptr), 0);
        GameHooks_Install(); // the tables read the game's language setting
    }
    // Text resources go first, while what the base fixture set up is still there. The language
    // setting is put back to 0 because it is kept outside the fixture and would carry over into
    // the next test.
    void TearDown() override
    {
        TextResource_DeInit();
        GameSettings_SetLanguage(0);
        File_SetDataFolder(nullptr);
        TextureFixture::TearDown();
    }
    void WriteFonts(const std::vector<BigWriterEntry> &members)
    {
        std::vector<uint8_t> big = BigWriter_Build(members);
        ASSERT_TRUE(TestWriteFile(dir.File("frontend/fonts.big"), big.data(), big.size()));
    }
    void WriteStrings(const std::vector<BigWriterEntry> &members)
    {
        std::vector<uint8_t> big = BigWriter_Build(members);
        ASSERT_TRUE(TestWriteFile(dir.File("frontend/strings/lang.big"), big.data(), big.size()));
    }
};

TEST_F(TextResourceTest, FontsPairByTheirDdsMembersInArchiveOrder)
{
    // Big.DDS pairs although its extension is in capitals and its partner comes two members later.
    // The order of the .dds members sets the order of the entries, and readme.txt is passed over.
    WriteFonts({{"Small.dds", Dds()}, {"Small.pcf", Pcf()}, {"Big.DDS", Dds()}, {"Lonely.dds", Dds()},
                {"Big.pcf", Pcf()}, {"readme.txt", "x"}});
    ASSERT_EQ(FeFont_LoadAll(), 0);
    ASSERT_EQ(FeFont_GetCount(), 2); // Lonely has no partner
    EXPECT_STREQ(FeFont_GetEntry(0)->name, "Small");
    EXPECT_STREQ(FeFont_GetEntry(1)->name, "Big");
    FeFontEntry *big = FeFont_Find("Big");
    ASSERT_NE(big, nullptr);
    uint32_t flags = 0;
    Font_GetStyle(big->font, &flags, nullptr, nullptr, nullptr);
    EXPECT_EQ(flags, (uint32_t)FONT_BILINEAR);
    EXPECT_EQ(FeFont_Find("big"), nullptr); // names compare exactly
    EXPECT_EQ(FeFont_Find("Lonely"), nullptr);
    EXPECT_FALSE(BigFile_IsOpen());
    // A second load keeps what is there.
    FontRecord *before = big->font;
    // Loading again succeeds without making new fonts, so font pointers taken earlier stay good.
    ASSERT_EQ(FeFont_LoadAll(), 0);
    EXPECT_EQ(FeFont_GetCount(), 2);
    EXPECT_EQ(FeFont_Find("Big")->font, before);
}

TEST_F(TextResourceTest, MoreTexturesThanEntriesStopAtTheTable)
{
    // Four members give two entries; three textures share one ".pcf".
    WriteFonts({{"A.dds", Dds()}, {"A.1.dds", Dds()}, {"A.2.dds", Dds()}, {"A.pcf", Pcf()}});
    // The table is sized at half the member count, 4 / 2 = 2, so the third texture finds no free
    // entry. Loading stops there and still reports success.
    ASSERT_EQ(FeFont_LoadAll(), 0);
    EXPECT_EQ(FeFont_GetCount(), 2);
    FeFont_FreeAll();
    EXPECT_EQ(FeFont_GetCount(), 0);
    // Freeing the fonts has to release their textures as well, not just empty the table.
    EXPECT_EQ(Texture_Find("A"), nullptr);
}

TEST_F(TextResourceTest, EntryNamesAreCutToNineteen)
{
    ASSERT_EQ(FeFont_AllocAll(1), 0);
    FeFontEntry e{};
    FeFont_SetEntryName(&e, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // S is the nineteenth letter; the rest of the alphabet is dropped and the name still ends in a
    // terminator.
    EXPECT_STREQ(FeFont_GetEntryName(&e), "ABCDEFGHIJKLMNOPQRS");
    FeFont_ClearEntry(&e);
    EXPECT_STREQ(FeFont_GetEntryName(&e), "");
}

TEST_F(TextResourceTest, EverySlotGivesTheDefaultFont)
{
    WriteFonts({{"Swiss_20.dds", Dds()}, {"Swiss_20.pcf", Pcf()}, {"SwissLi_13.dds", Dds()},
                {"SwissLi_13.pcf", Pcf()}});
    // Loads the fonts as well, so the archive must be written before it. The default is picked by
    // name: Swiss_20 comes first in the archive, yet SwissLi_13 is chosen.
    TextResource_Init();
    EXPECT_EQ(TextResource_IsInitialised(), 1);
    FontRecord *def = TextResource_GetDefaultFont();
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def, FeFont_Find("SwissLi_13")->font);
    // Indices below and beyond the slots get the default font too, not null.
    for (int i : {-1, 0, 3, 6, 7, 100}) EXPECT_EQ(TextResource_GetFont(i), def) << i;
    TextResource_SetDefaultFont("Swiss_20");
    EXPECT_EQ(TextResource_GetFont(2), FeFont_Find("Swiss_20")->font);
    // An unknown name leaves the present default in place, so the slots never fall back to null
    // here.
    TextResource_SetDefaultFont("NoSuchFont"); // kept
    EXPECT_EQ(TextResource_GetFont(2), FeFont_Find("Swiss_20")->font);
    TextResource_DeInit();
    EXPECT_EQ(TextResource_IsInitialised(), 0);
}

TEST_F(TextResourceTest, LanguageLoadsOncePerChange)
{
    WriteStrings({{"engGLOBAL.loc", Loc1("STR_YES", "Yes")}, {"gerGLOBAL.loc", Loc1("STR_YES", "Ja")}});
    // 1 means the tables were loaded, 0 that the language was already the current one. Language 4
    // reads the "ger" member.
    EXPECT_EQ(TextResource_SetLanguage(4), 1);
    EXPECT_STREQ(Language_GetString("STR_YES", 1), "Ja");
    EXPECT_EQ(TextResource_SetLanguage(4), 0);
    EXPECT_EQ(TextResource_GetLanguage(), 4);
    // -1 is stored as 0, in the text resources and in the settings alike, so the call with 0 below
    // finds nothing to change.
    EXPECT_EQ(TextResource_SetLanguage(-1), 1); // -1 is English
    EXPECT_EQ(TextResource_GetLanguage(), 0);
    EXPECT_EQ(GameSettings_GetLanguage(), 0);
    EXPECT_STREQ(Language_GetString("STR_YES", 1), "Yes");
    EXPECT_EQ(TextResource_SetLanguage(0), 0);
    // The settings turn 9 into 0, which is already loaded, hence 0 and no second load.
    EXPECT_EQ(TextResource_SetLanguage(9), 0); // kept as English by the settings
}

class WrapTest : public TextResourceTest {
protected:
    FontRecord *font = nullptr;
    // The font archive is written before TextResource_Init(), which reads it.
    void SetUp() override
    {
        TextResourceTest::SetUp();
        WriteFonts({{"SwissLi_13.dds", Dds()}, {"SwissLi_13.pcf", Pcf()}});
        TextResource_Init();
        font = TextResource_GetDefaultFont();
        ASSERT_NE(font, nullptr);
    }
    // Limits are measured with the font under test, so the cases do not depend on its exact glyph
    // widths.
    float W(const char *t) { return Font_GetStringWidth(font, t, nullptr); }
};

TEST_F(WrapTest, BreaksAtSpacesToTheWidth)
{
    // A line may be exactly as wide as the limit: "aa bb" fits W("aa bb"), and the space before
    // "ab" becomes the line break. The break replaces the space, so the text keeps its length. The
    // result counts breaks, not lines: three lines give 2.
    struct Case {
        const char *text;
        float width;
        const char *expect;
        int32_t breaks;
    } cases[] = {
        {"aa bb ab", W("aa bb"), "aa bb\nab", 1},
        {"aa bb ab", W("aa bb") + 0.5f, "aa bb\nab", 1},
        {"a b a b a b", W("a b"), "a b\na b\na b", 2},
        {"short", 1000, "short", 0},
        {"aaaaaaaa bb", W("aa"), "aaaaaaaa\nbb", 1}, // the long word stays whole
        {"aaaaaaaaaa", W("aa"), "aaaaaaaaaa", 0},
    };
    for (const Case &c : cases) {
        char buffer[64];
        EXPECT_EQ(TextResource_WrapText(buffer, c.text, c.width, font, sizeof buffer), c.breaks) << c.text;
        EXPECT_STREQ(buffer, c.expect) << c.text;
    }
}

TEST_F(WrapTest, BadArgumentsGiveAnEmptyBuffer)
{
    // Eight bytes hold seven characters and the terminator: "abcdefgh" is refused whole, not cut,
    // while "abcdefg" just fits.
    char buffer[8];
    struct Case {
        const char *what;
        const char *text;
        float width;
        bool withFont;
        int32_t capacity;
    } cases[] = {
        {"null text", nullptr, 100, true, 8},
        {"zero width", "ab", 0, true, 8},
        {"negative width", "ab", -5, true, 8},
        {"null font", "ab", 100, false, 8},
        {"no room for the terminator", "abcdefgh", 100, true, 8},
        {"capacity below the length", "abcdefgh", 100, true, 3},
    };
    for (const Case &c : cases) {
        // Filled beforehand so that an empty result proves the call wrote the terminator. The
        // return value cannot show it, since 0 also means text that needed no break.
        std::strcpy(buffer, "junk");
        EXPECT_EQ(TextResource_WrapText(buffer, c.text, c.width, c.withFont ? font : nullptr, c.capacity), 0) << c.what;
        EXPECT_STREQ(buffer, "") << c.what;
    }
    EXPECT_EQ(TextResource_WrapText(nullptr, "ab", 100, font, 8), 0);
    EXPECT_EQ(TextResource_WrapText(buffer, "abcdefg", 100, font, 8), 0);
    EXPECT_STREQ(buffer, "abcdefg"); // exactly room for it
}

} // namespace
