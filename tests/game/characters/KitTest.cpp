// Kits from fixture kit data: the kit table, the parts each style loads from
// the pattern archive by design, the team colours in palette entries 0..2
// (keeper colours for the keeper styles), rebuilds, the lettering colours,
// the body models' kit, boot and glove slots, and the four kits of a match.
#include "game/characters/Kit.h"

#include "game/characters/BodyLoad.h"
#include "game/characters/Man.h"
#include "game/characters/Morph.h"

#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "Core/graphics/DDS_Parser.h"
#include "Core/graphics/Palette.h"
#include "Core/scene/NodeModel.h"
#include "Core/scene/Skin.h"
#include "Core/scene/Smodel.h"
#include "Core/system/Heap.h"
#include "game/common/FileWrapper.h"
#include "game/data/MatchInfo.h"
#include "game/data/WorldDb.h"
#include "Core/text/Font.h"
#include "tests/game/characters/CharacterDataFixture.h"
#include "tests/Core/text/PcfBuilder.h"
#include "tools/common/DdsWriter.h"
#include "tools/character/KitWriter.h"

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Writes small made-up kit tables and archives to the test data folder, runs the kit code on them
// and compares the resulting textures, palettes, body models and match kits with values worked out
// here. The records that go to disk also serve as the expected values, while separate helpers
// repeat the pixel and colour rules. The fixtures build on one another: files, models and match
// info first, then the body archive, then loaded bodies for whole matches. Start-up reads the data
// files, so a test writes them before Kit_Init or passes a table straight to Kit_LoadTable.
// Teardown frees bodies before the kits whose textures they show.
constexpr int kHome = 101, kAway = 202;
constexpr int kShirtDesigns = 4, kShortsDesigns = 3, kBigShirt = 3;

// Home: first strip shirt design 2, shorts design 3; second strip shirt
// design 1, shorts 2. Away: first strip shirt design 0, second design 3
// (the 32 x 32 one).
KitWriterRecord HomeRecord()
{
    KitWriterRecord r;
    r.teamId = kHome;
    // Values run in the order shirt design, three shirt colours, shorts design, two shorts
    // colours, two sock colours. The colours are indices that Colour turns into ARGB values, not
    // colours themselves.
    r.strips[0] = {2, {2, 11, 24}, 3, {1, 7}, {12, 1}};
    r.strips[1] = {1, {20, 4, 7}, 2, {33, 34}, {35, 0}};
    return r;
}

KitWriterRecord AwayRecord()
{
    KitWriterRecord r;
    r.teamId = kAway;
    r.strips[0] = {0, {16, 1, 7}, 1, {7, 7}, {16, 16}};
    r.strips[1] = {kBigShirt, {11, 20, 3}, 2, {5, 6}, {8, 9}};
    return r;
}

uint32_t Colour(int index) { return WorldDb_GetKitColour(index); }
// What the part colouring writes for the second and third colours.
uint32_t Second(uint32_t c)
{
    // Red moves by one so that a second colour equal to the first still gets a palette entry of
    // its own: 0xff000000 becomes 0xff010000. A full red byte steps down instead, 0xffff0000 to
    // 0xfffe0000, so the step can't carry into alpha.
    const uint32_t red = (c >> 16) & 0xff;
    return (c & 0xff00ffffu) | (red == 0xff ? red - 1 : red + 1) << 16;
}
uint32_t Third(uint32_t c)
{
    // The stepped red byte lands in the green byte and replaces the green that was there; red
    // itself stays. So 0xff708090 gives 0xff707190, and 0xffff7777, whose red is full, gives
    // 0xfffffe77.
    const uint32_t red = (c >> 16) & 0xff;
    return (c & 0xffff00ffu) | ((red == 0xff ? red - 1 : red + 1) & 0xff) << 8;
}

// Reads one palette colour of a texture. A texture without a palette yields 0xdeadbeef, which
// makes the comparison fail with a recognisable value instead of reading through null.
uint32_t Entry(TextureRecord *t, int i)
{
    PaletteRecord *p = Texture_GetPalette(t);
    return p ? Palette_GetColours(p)[i] : 0xdeadbeefu;
}

// The palette indices KitWriter_Pattern draws for a part and design.
std::vector<uint8_t> PatternIndices(int part, int design, uint32_t size = 16)
{
    std::vector<uint8_t> out((size_t)size * size);
    // The first three pixels of the top row are 0, 1 and 2; the rest are slanted bands four pixels
    // wide whose slope depends on the design and whose offset depends on the part. For part 6,
    // design 2, the pixel x = 0, y = 1 is ((0 + 3 * 1 + 6) / 4) % 4 = 2. Two designs of one part
    // therefore differ in their pixels, so a wrong archive entry shows up.
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x)
            out[(size_t)y * size + x] =
                y == 0 && x < 3 ? (uint8_t)x : (uint8_t)(((x + (uint32_t)(design + 1) * y + (uint32_t)part) / 4) % 4);
    return out;
}

// Copies the top level's palette indices, one byte per pixel, so that they outlive a later reload
// of the same texture. Without index data the result is empty, which fails against a pattern.
std::vector<uint8_t> Indices(TextureRecord *t)
{
    const uint8_t *p = (const uint8_t *)Texture_GetIndexData(t, 0);
    if (!p) return {};
    return std::vector<uint8_t>(p, p + (size_t)Texture_GetWidth(t) * Texture_GetHeight(t));
}

std::string Name(TextureRecord *t)
{
    // One byte more than the longest name, all zero, so the text is terminated even at full
    // length.
    char text[TEXTURE_NAME_LENGTH + 1] = {};
    if (!Texture_GetName(t, text)) return "(none)";
    // Archive lookups leave entry names in lower case.
    for (char &c : text)
        if (c >= 'a' && c <= 'z') c = (char)(c - 32);
    return text;
}

// Finds a texture slot by its exact name across the body's skins and returns what the first match
// holds. Null without a recorded failure means the slot exists but is empty, which some tests
// expect; a missing slot records a failure as well.
TextureRecord *SlotTexture(SmodelRecord *body, const char *slotName)
{
    for (uint32_t k = 0; k < Smodel_GetSkinCount(body); ++k) {
        SkinRecord *mesh = Smodel_GetSkin(body, k);
        for (uint32_t t = 0; mesh && t < Skin_GetTextureCount(mesh); ++t)
            if (!strcmp(Skin_GetTextureName(mesh, t), slotName)) return Skin_GetTexture(mesh, t);
    }
    ADD_FAILURE() << "no slot " << slotName;
    return nullptr;
}

// Sets up the engine services but leaves Kit_Init to the test, because what start-up loads and
// reports depends on the files written before it.
class KitTest : public CharacterDataFixture {
protected:
    // Kits that teardown destroys. Kit_Destroy clears the pointer it is given and accepts a null
    // one, so a test may destroy an element in place and leave the empty entry here.
    std::vector<Kit *> kits;

    // Calls SceneFixture::SetUp directly and then starts files and models itself; the body loader,
    // fonts and match info follow once those are up.
    void SetUp() override
    {
        SceneFixture::SetUp();
        StartFiles();
        StartModels();
        BodyLoad_Init();
        ASSERT_EQ(Font_Init(nullptr), 0);
        MatchInfo_Create();
    }
    void TearDown() override
    {
        // Kits go before Kit_Shutdown, while the kit code's shared state still exists.
        for (Kit *&k : kits) Kit_Destroy(&k);
        // The colour mode outlives a kit, so a test that forces keeper colours would otherwise
        // change the palettes expected by the next one.
        Kit_SetKeeperColourMode(0, 0);
        Kit_Shutdown();
        MatchInfo_Free();
        BodyLoad_FreeMatchBodies();
        BodyLoad_CloseArchive();
        Morph_FreeWork();
        FileWrapper_DeInit();
        SceneFixture::TearDown();
        File_SetDataFolder(nullptr);
    }
    // Packs the entries into one archive and writes it below the data folder. An ASSERT inside a
    // helper leaves just the helper, so after a failed write the test runs on with the failure
    // recorded.
    void WriteBig(const std::string &path, const std::vector<BigWriterEntry> &entries)
    {
        const std::vector<uint8_t> image = BigWriter_Build(entries);
        ASSERT_TRUE(TestWriteFile(data.File(path), image.data(), image.size()));
    }
    void WriteTable(const std::vector<KitWriterRecord> &records)
    {
        const std::vector<uint8_t> table = KitWriter_Table(records);
        ASSERT_TRUE(TestWriteFile(data.File("worlddat/KITS.DAT"), table.data(), table.size()));
    }
    void WriteKitData(bool common = true)
    {
        // Designs and colours used by the two records are found in this archive, and shirt design
        // 3 is given the larger picture. Passing false leaves out the common archive, and with it
        // the default gloves and the boot pictures.
        WriteTable({HomeRecord(), AwayRecord()});
        WriteBig("kits/kits.big", KitWriter_KitArchive(kShirtDesigns, kShortsDesigns, kBigShirt));
        if (common) WriteBig("kits/common.big", KitWriter_CommonArchive("101\n202\n"));
    }
    // Three shirt fonts; the number font's glyph picture uses three colours
    // whose red bytes are 0, 0x80 and 0xff (palette entries 0..2).
    void WriteFonts()
    {
        PcfDesc d;
        d.glyphs.push_back({'1', 0, 0, 4, 4, {}});
        const std::vector<uint8_t> pcf = PcfBuild(d);
        // The picture is full red except for its first two pixels, so the three shades appear in
        // the order 0, 0x80, 0xff. The middle shade also has alpha 0x80, which lets a test tell
        // whether a recoloured entry kept the font's alpha or took the gradient's.
        std::vector<uint32_t> px(8 * 8, 0xffff0000u);
        px[0] = 0xff000000u;
        px[1] = 0x80800000u;
        const std::vector<uint8_t> numbers = DdsWriter_Write(41, 8, 8, px.data(), 1, 1);
        const std::string p(pcf.begin(), pcf.end()), n(numbers.begin(), numbers.end());
        WriteBig("kits/fonts/KitFonts.big",
                 {{"NAMES.PCF", p}, {"NAMES", n}, {"NUMBERS.PCF", p}, {"NUMBERS", n}, {"NARROW.PCF", p}, {"NARROW", n}});
    }
    // Creates a kit and hands it to teardown. Here strip 1 means the record's strips[0] and strip
    // 0 means strips[1], the reverse of the numbering that MatchInfo and ManLoadParams use. The
    // name is the prefix of the part textures: "HM" gives "HMSHIR_F".
    Kit *Make(int team, int strip, int style, const char *name = "HM")
    {
        Kit *k = nullptr;
        EXPECT_EQ(Kit_Create(&k, team, -1, strip, style, name), 0);
        kits.push_back(k);
        return k;
    }
    // Number of textures in use across the whole pool. Tests compare it before and after a step,
    // so the baseline has to be taken after start-up has loaded its own textures.
    static uint32_t Textures() { return Texture_GetPoolStats()->usedCount; }
    static uint32_t Bytes() { return Heap_GetStats(0, 1)->bytesInUse; }
};

// ---------------------------------------------------------------- the table

TEST_F(KitTest, TableIsReadOnlyAtItsExactSizeWithEveryFieldInPlace)
{
    KitWriterRecord r;
    r.teamId = -7;
    // The eighteen values count up in file order, so a swapped or shifted field shows as a wrong
    // number at its own index. The record sits second in the table, which also checks the distance
    // from one record to the next.
    r.strips[0] = {1, {2, 3, 4}, 5, {6, 7}, {8, 9}};
    r.strips[1] = {10, {11, 12, 13}, 14, {15, 16}, {17, 18}};
    std::vector<uint8_t> image = KitWriter_Table({KitWriterRecord{}, r});
    static KitRecord table[KIT_RECORDS];
    ASSERT_EQ(Kit_ReadTable(image.data(), (uint32_t)image.size(), table), 0);
    const KitRecord &got = table[1];
    EXPECT_EQ(got.teamId, -7);
    const int32_t words[18] = {got.strips[0].shirtDesign, got.strips[0].shirt[0],  got.strips[0].shirt[1],
                               got.strips[0].shirt[2],    got.strips[0].shortsDesign, got.strips[0].shorts[0],
                               got.strips[0].shorts[1],   got.strips[0].socks[0],  got.strips[0].socks[1],
                               got.strips[1].shirtDesign, got.strips[1].shirt[0],  got.strips[1].shirt[1],
                               got.strips[1].shirt[2],    got.strips[1].shortsDesign, got.strips[1].shorts[0],
                               got.strips[1].shorts[1],   got.strips[1].socks[0],  got.strips[1].socks[1]};
    for (int i = 0; i < 18; ++i) EXPECT_EQ(words[i], i + 1) << i;

    // A table is 370 records of 76 bytes, 28120 in total. The sizes tried are nothing, one byte
    // short, one record too many and a single record. The buffer is kept one byte longer than the
    // size passed, so the refusal rests on the size argument and data() points at real memory even
    // for size 0.
    for (uint32_t size : {0u, 28119u, 28196u, 76u}) {
        image.resize(size + 1);
        EXPECT_EQ(Kit_ReadTable(image.data(), size, table), 1) << size;
    }
}

// Each start-up names a missing or refused table again; a missing training
// archive is named at each shared kit; the fonts, the common archive and
// the pattern archive are named once in the program's life.
TEST_F(KitTest, ReportsKeepTheirWordsAndOnlyTheArchivesAreNamedOnce)
{
    Kit_Init(); // nothing written: no fonts, common archive, table or patterns
    EXPECT_STREQ(Kit_GetLastReport(), "kits: \"worlddat\\KITS.DAT\" missing; every team wears the plain kit");
    EXPECT_EQ(Kit_OpenArchive(), 1);
    // The first start-up has used up the once-only reports, whichever test ran before this one.
    // From here a further start-up may add exactly one report, the one for the table.
    int reports = Kit_GetReportCount();
    Kit_Init();
    EXPECT_EQ(Kit_GetReportCount(), reports + 1) << Kit_GetLastReport();
    EXPECT_EQ(Kit_OpenArchive(), 1);
    EXPECT_EQ(Kit_GetReportCount(), reports + 1) << Kit_GetLastReport();

    std::vector<uint8_t> image = KitWriter_Table({HomeRecord()});
    // One byte short gives 28119 bytes, which is refused with a different report from the one for
    // a missing table.
    image.pop_back();
    ASSERT_TRUE(TestWriteFile(data.File("worlddat/KITS.DAT"), image.data(), image.size()));
    Kit_Init();
    EXPECT_STREQ(Kit_GetLastReport(), "kits: \"worlddat\\KITS.DAT\" refused: not 370 records of 76 bytes");

    // The shared kit is still created without its archive. Both rounds must add a report, unlike
    // the archives that are named once.
    for (int round = 0; round < 2; ++round) {
        reports = Kit_GetReportCount();
        Kit *k = nullptr;
        ASSERT_EQ(Kit_CreateShared(&k, 1, KIT_STYLE_TRAINING), 0);
        kits.push_back(k);
        EXPECT_EQ(Kit_GetReportCount(), reports + 1) << round;
        EXPECT_STREQ(Kit_GetLastReport(), "kits: \"kits\\training.big\" missing") << round;
        // Leaves a null pointer in the list, which teardown passes to Kit_Destroy without effect.
        Kit_Destroy(&kits.back());
    }
}

TEST_F(KitTest, TableOfAnotherSizeLeavesEveryTeamOnThePlainKit)
{
    std::vector<uint8_t> image = KitWriter_Table({HomeRecord()});
    // One record too many. The file's content is valid up to that point, so the home team's record
    // would be found if the loader accepted a longer file.
    image.resize(image.size() + 76);
    ASSERT_TRUE(TestWriteFile(data.File("worlddat/KITS.DAT"), image.data(), image.size()));
    WriteBig("kits/kits.big", KitWriter_KitArchive(kShirtDesigns, kShortsDesigns));
    const int reports = Kit_GetReportCount();
    Kit_Init();
    EXPECT_GT(Kit_GetReportCount(), reports);
    EXPECT_EQ(Kit_GetRecord(kHome), nullptr);
    // A refused file leaves zeroed records behind, so team id 0 matches one while a real id finds
    // nothing. The kit then falls back to design 1 in colour 7, as the last two checks show.
    ASSERT_NE(Kit_GetRecord(0), nullptr); // the zero table
    Kit *k = Make(kHome, 1, 4);
    EXPECT_EQ(Entry(k->parts[6], 0), Colour(7));
    EXPECT_EQ(Entry(k->parts[6], 3), KitWriter_DesignMarker(1));
}

TEST_F(KitTest, RecordLookupComparesTheFullTeamId)
{
    // The record for 4464 comes first, since 70000 - 65536 = 4464: a lookup that compared 16 bits
    // would stop there when asked for 70000. The second table holds 4464 alone, so 70000 must then
    // find nothing.
    KitWriterRecord low, high;
    low.teamId = 4464; // 70000's low 16 bits
    high.teamId = 70000;
    std::vector<uint8_t> image = KitWriter_Table({low, high});
    ASSERT_EQ(Kit_LoadTable(image.data(), (uint32_t)image.size()), 0);
    ASSERT_NE(Kit_GetRecord(70000), nullptr);
    EXPECT_EQ(Kit_GetRecord(70000)->teamId, 70000);
    EXPECT_EQ(Kit_GetRecord(4464)->teamId, 4464);
    image = KitWriter_Table({low});
    ASSERT_EQ(Kit_LoadTable(image.data(), (uint32_t)image.size()), 0);
    EXPECT_EQ(Kit_GetRecord(70000), nullptr);
    // A custom team id looks only at the custom teams (none are built).
    low.teamId = -2;
    image = KitWriter_Table({low});
    ASSERT_EQ(Kit_LoadTable(image.data(), (uint32_t)image.size()), 0);
    EXPECT_EQ(Kit_GetRecord(-2), nullptr);
    // -65538 has the same low 16 bits as -2, so it checks the full comparison for negative ids
    // too.
    EXPECT_EQ(Kit_GetRecord(-65538), nullptr);
}

// ---------------------------------------------------------------- parts

TEST_F(KitTest, EachStyleLoadsItsPartsNamedAfterTheKit)
{
    WriteKitData();
    Kit_Init();
    struct Case {
        int style;
        const char *parts; // '1' loaded, by part index
    } cases[] = {{0, "11111111001111"}, {1, "11111111110000"}, {2, "01111111000000"},
                 {3, "01111111001111"}, {4, "01111111110000"}};
    static const char *const suffix[KIT_PARTS] = {"GLOVE",  "SOCK_L", "SOCK_R", "SHOR_L", "SHOR_R",
                                                  "COLLAR", "SHIR_F", "SHIR_B", "SLEV_L", "SLEV_R",
                                                  "SLV_LB", "SLV_LT", "SLV_RB", "SLV_RT"};
    for (const Case &c : cases) {
        // The masks show two alternatives for parts 8 to 13: styles 1 and 4 load 8 and 9, styles 0
        // and 3 load 10 to 13, and style 2 loads neither. Part 0, the glove, belongs to styles 0
        // and 1, the keeper styles.
        Kit *k = Make(kHome, 1, c.style, "AG");
        ASSERT_NE(k, nullptr);
        for (int p = 0; p < KIT_PARTS; ++p) {
            EXPECT_EQ(k->parts[p] != nullptr, c.parts[p] == '1') << "style " << c.style << " part " << p;
            if (k->parts[p]) {
                EXPECT_EQ(Name(k->parts[p]), std::string("AG") + suffix[p]);
            }
        }
        // shirtBack points at the same texture as part 7 and is not a second copy.
        EXPECT_EQ(k->shirtBack, k->parts[7]);
        EXPECT_EQ(Kit_GetShirtBackTexture(k), k->parts[7]);
        EXPECT_EQ(k->archedName, 1);
        EXPECT_EQ(k->nameHeight, 26);
        EXPECT_EQ(k->numberHeight, 82);
        EXPECT_EQ(k->distanceLevel, -1);
    }
}

TEST_F(KitTest, PartsComeFromTheirDesignsEntries)
{
    WriteKitData();
    Kit_Init();
    // Home first strip: shirt design 2, shorts design 3, socks always 1.
    Kit *k = Make(kHome, 1, 3);
    for (int p = 1; p < KIT_PARTS; ++p) {
        if (!k->parts[p]) continue;
        // Parts 5 and up follow the shirt design, parts 3 and 4 the shorts design, parts 1 and 2
        // take design 1 whatever the record says. Pixels and palette marker are checked
        // separately, because a reload can change one without the other.
        const int design = p >= 5 ? 2 : p >= 3 ? 3 : 1;
        EXPECT_EQ(Indices(k->parts[p]), PatternIndices(p, design)) << p;
        EXPECT_EQ(Entry(k->parts[p], 3), KitWriter_DesignMarker(design)) << p;
    }
    // Shirt design 0 lives in entries 24..32.
    Kit *away = Make(kAway, 1, 4, "AM");
    EXPECT_EQ(Indices(away->parts[8]), PatternIndices(8, 0));
}

TEST_F(KitTest, ClubColoursFillEntriesZeroToTwoOfEveryPart)
{
    WriteKitData();
    Kit_Init();
    struct Case {
        int strip, style;
        const KitWriterStrip *block;
        bool keeper;
    };
    const KitWriterRecord home = HomeRecord();
    // Keepers always wear the first strip's designs and colours.
    const Case cases[] = {{1, 4, &home.strips[0], false}, {0, 3, &home.strips[1], false},
                          {1, 0, &home.strips[0], true},  {0, 1, &home.strips[0], true}};
    // Keeper colours are the index plus 2, with 2 and 4 sent to 16 and 18, and 34 and 35 wrapped
    // to 2 and 3. The home shirt {2, 11, 24} becomes {16, 13, 26}. The remap applies to the index,
    // before the colour is looked up and stepped.
    auto keeper = [](int v) { return v < 34 ? (v == 2 ? 16 : v == 4 ? 18 : v + 2) : v == 34 ? 2 : v == 35 ? 3 : v; };
    for (const Case &c : cases) {
        Kit *k = Make(kHome, c.strip, c.style);
        auto col = [&](int v) { return Colour(c.keeper ? keeper(v) : v); };
        const KitWriterStrip &b = *c.block;
        for (int p : {5, 6, 7, 8, 9, 10, 11, 12, 13}) {
            if (!k->parts[p]) continue;
            EXPECT_EQ(Entry(k->parts[p], 0), col(b.shirt[0])) << c.style << " " << p;
            EXPECT_EQ(Entry(k->parts[p], 1), Second(col(b.shirt[1]))) << c.style << " " << p;
            EXPECT_EQ(Entry(k->parts[p], 2), Third(col(b.shirt[2]))) << c.style << " " << p;
            // Entry 3 keeps the marker from the archive, which shows both which design was loaded
            // and that the colouring stops after entry 2.
            EXPECT_EQ(Entry(k->parts[p], 3), KitWriter_DesignMarker(b.shirtDesign)) << c.style << " " << p;
        }
        for (int p : {3, 4}) {
            EXPECT_EQ(Entry(k->parts[p], 0), col(b.shorts[0])) << c.style;
            EXPECT_EQ(Entry(k->parts[p], 1), Second(col(b.shorts[1]))) << c.style;
            // Shorts have two colours in the record, so the third entry comes from plain white:
            // Third(0xffffffff) is 0xfffffeff.
            EXPECT_EQ(Entry(k->parts[p], 2), Third(0xffffffffu)) << c.style;
        }
        for (int p : {1, 2}) {
            EXPECT_EQ(Entry(k->parts[p], 0), col(b.socks[0])) << c.style;
            EXPECT_EQ(Entry(k->parts[p], 1), Second(col(b.socks[1]))) << c.style;
            // Socks have two colours as well, but here the second one is used again for the third
            // entry, stepped in green instead of red.
            EXPECT_EQ(Entry(k->parts[p], 2), Third(col(b.socks[1]))) << c.style;
        }
    }
}

// Gives each input index its own team and compares a keeper with an outfield kit of that team. The
// inputs cover the plain step, the two exceptions, and both sides of the wrap at 34.
TEST_F(KitTest, KeeperColourHandlingRemapsEachIndex)
{
    struct Case {
        int in, out;
    } cases[] = {{0, 2}, {1, 3}, {2, 16}, {4, 18}, {31, 33}, {33, 35}, {34, 2}, {35, 3}};
    std::vector<KitWriterRecord> records;
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        KitWriterRecord r;
        r.teamId = 500 + (int)i;
        r.strips[0].shirt[0] = cases[i].in;
        records.push_back(r);
    }
    WriteTable(records);
    WriteBig("kits/kits.big", KitWriter_KitArchive(kShirtDesigns, kShortsDesigns));
    Kit_Init();
    for (size_t i = 0; i < records.size(); ++i) {
        Kit *keeper = Make(500 + (int)i, 1, 1, "HG");
        Kit *outfield = Make(500 + (int)i, 1, 4);
        EXPECT_EQ(Entry(keeper->parts[6], 0), Colour(cases[i].out)) << cases[i].in;
        EXPECT_EQ(Entry(outfield->parts[6], 0), Colour(cases[i].in)) << cases[i].in;
    }
    // The colour mode override puts outfield kits in keeper colours too.
    Kit_SetKeeperColourMode(0, 1);
    EXPECT_EQ(Kit_GetKeeperColourMode(), 1);
    // Team 500 has shirt colour 0, so the forced outfield kit shows colour 2, as its keeper does.
    // The mode is set before the kit is made because the colours are chosen while it is built.
    Kit *forced = Make(500, 1, 4);
    EXPECT_EQ(Entry(forced->parts[6], 0), Colour(2));
}

TEST_F(KitTest, TeamWithoutARecordWearsDesignOneInBlackOrKeeperPink)
{
    WriteKitData();
    Kit_Init();
    Kit *outfield = Make(999, 1, 4);
    Kit *keeper = Make(999, 1, 0, "HG");
    EXPECT_EQ(Indices(outfield->parts[6]), PatternIndices(6, 1));
    EXPECT_EQ(Entry(outfield->parts[6], 0), Colour(7));
    EXPECT_EQ(Entry(outfield->parts[3], 1), Second(Colour(7)));
    // The remap of 7 would be 9, so 35 shows that a keeper without a record has a default colour
    // of his own and not a remapped black.
    EXPECT_EQ(Entry(keeper->parts[6], 0), Colour(35));
    EXPECT_EQ(Entry(keeper->parts[1], 0), Colour(35));
}

// Checks design numbers far above and below what the archive holds, including INT_MAX, for which a
// plain multiplication to an entry index would overflow. A bad design empties the parts that
// depend on it and leaves the others: socks still load for the home team, and shorts for the away
// team.
TEST_F(KitTest, DesignsPastTheArchiveLoadNothingAndAreReported)
{
    KitWriterRecord r = HomeRecord();
    r.strips[0].shirtDesign = 50;
    r.strips[0].shortsDesign = INT_MAX;
    KitWriterRecord negative = AwayRecord();
    negative.strips[0].shirtDesign = -40;
    WriteTable({r, negative});
    WriteBig("kits/kits.big", KitWriter_KitArchive(kShirtDesigns, kShortsDesigns));
    Kit_Init();
    const int reports = Kit_GetReportCount();
    Kit *k = Make(kHome, 1, 3);
    for (int p = 3; p < KIT_PARTS; ++p) EXPECT_EQ(k->parts[p], nullptr) << p;
    EXPECT_NE(k->parts[1], nullptr); // socks are design 1
    EXPECT_GT(Kit_GetReportCount(), reports);
    EXPECT_NE(std::string(Kit_GetLastReport()).find("design"), std::string::npos);
    Kit *n = Make(kAway, 1, 4);
    EXPECT_EQ(n->parts[6], nullptr);
    EXPECT_NE(n->parts[3], nullptr);
}

TEST_F(KitTest, UnreadablePatternIsReportedAndLeavesThePartBare)
{
    WriteTable({HomeRecord()});
    std::vector<BigWriterEntry> archive = KitWriter_KitArchive(kShirtDesigns, kShortsDesigns);
    // Spoils a single entry, the shirt front of design 2. Exactly one more report, naming that
    // part, and a loaded part 7 show that one bad picture does not stop the rest of the kit.
    archive[(size_t)Kit_PartEntry(6, 2)].data = "not a picture at all";
    WriteBig("kits/kits.big", archive);
    Kit_Init();
    const int reports = Kit_GetReportCount();
    Kit *k = Make(kHome, 1, 4);
    EXPECT_EQ(k->parts[6], nullptr);
    EXPECT_NE(k->parts[7], nullptr);
    EXPECT_EQ(Kit_GetReportCount(), reports + 1);
    EXPECT_NE(std::string(Kit_GetLastReport()).find("SHIR_F"), std::string::npos);
}

// ---------------------------------------------------------------- rebuilds and colour caches

TEST_F(KitTest, RebuildWithNewColoursRewritesOnlyPalettes)
{
    WriteKitData();
    Kit_Init();
    Kit *k = Make(kHome, 1, 4);
    TextureRecord *before[KIT_PARTS];
    // Remembers the texture pointers. With the same team, style and designs, a rebuild must keep
    // these objects, since body models may hold them in their slots.
    memcpy(before, k->parts, sizeof before);
    const uint32_t textures = Textures();
    KitWriterRecord changed = HomeRecord();
    changed.strips[0].shirt[0] = 28;
    changed.strips[0].socks[1] = 22;
    const std::vector<uint8_t> table = KitWriter_Table({changed, AwayRecord()});
    // Swaps the table under a living kit. The kit keeps its old colours until Kit_Build reads the
    // record again.
    ASSERT_EQ(Kit_LoadTable(table.data(), (uint32_t)table.size()), 0);
    Kit_Build(k, kHome, "HM", 4);
    EXPECT_EQ(Textures(), textures);
    for (int p = 0; p < KIT_PARTS; ++p) EXPECT_EQ(k->parts[p], before[p]) << p;
    EXPECT_EQ(Entry(k->parts[6], 0), Colour(28));
    EXPECT_EQ(Entry(k->parts[2], 1), Second(Colour(22)));
    EXPECT_EQ(Indices(k->parts[6]), PatternIndices(6, 2));
}

TEST_F(KitTest, StripChangeReloadsPixelsIntoTheHeldTextures)
{
    WriteKitData();
    Kit_Init();
    Kit *k = Make(kHome, 1, 4);
    TextureRecord *front = k->parts[6];
    const uint32_t textures = Textures();
    // Returns 1 when the strip changes and 0 when it is already set. Kit_Build then loads the
    // designs and colours of the new strip into the textures the kit already has.
    EXPECT_EQ(Kit_SetStrip(k, 0), 1);
    EXPECT_EQ(Kit_SetStrip(k, 0), 0);
    Kit_Build(k, kHome, "HM", 4);
    EXPECT_EQ(Textures(), textures);
    EXPECT_EQ(k->parts[6], front);
    EXPECT_EQ(Name(front), "HMSHIR_F");
    // Second strip: shirt design 1, shorts design 2.
    EXPECT_EQ(Indices(front), PatternIndices(6, 1));
    EXPECT_EQ(Indices(k->parts[3]), PatternIndices(3, 2));
    EXPECT_EQ(Entry(front, 3), KitWriter_DesignMarker(1));
    EXPECT_EQ(Entry(front, 0), Colour(20));
    const uint8_t *level1 = (const uint8_t *)Texture_GetIndexData(front, 1);
    ASSERT_NE(level1, nullptr);

    // A design of another size keeps the held pixels but takes its palette.
    Kit *away = Make(kAway, 1, 4, "AM");
    const std::vector<uint8_t> first = Indices(away->parts[6]);
    // The away shirt goes from design 0 at 16 x 16 to design 3 at 32 x 32, which doesn't fit the
    // held texture. The pixels stay those of design 0 while marker and colours become those of
    // design 3.
    Kit_SetStrip(away, 0);
    Kit_Build(away, kAway, "AM", 4);
    EXPECT_EQ(Texture_GetWidth(away->parts[6]), 16u);
    EXPECT_EQ(Indices(away->parts[6]), first);
    EXPECT_EQ(Entry(away->parts[6], 3), KitWriter_DesignMarker(kBigShirt));
    EXPECT_EQ(Entry(away->parts[6], 0), Colour(11));
}

TEST_F(KitTest, ColourCachesSkipUnchangedWritesUntilAPartReloads)
{
    WriteKitData();
    Kit_Init();
    Kit *k = Make(kHome, 1, 4);
    PaletteRecord *palette = Texture_GetPalette(k->parts[6]);
    ASSERT_NE(palette, nullptr);
    Kit_SetPartColours(k, 6, 0xff102030u, 0xff405060u, 0xff708090u);
    // The palette's version changes with a write, so an equal version before and after a call
    // proves that nothing was written, which the colours alone could not show.
    const uint32_t version = Palette_GetVersion(palette);
    // The cache is indexed by colour and then by part, and holds the values as written, after the
    // step: red 0x40 becomes 0x41 in the second colour, and red 0x70 puts 0x71 into the green byte
    // of the third.
    EXPECT_EQ(k->colourCache[0][6], 0xff102030u);
    EXPECT_EQ(k->colourCache[1][6], 0xff415060u);
    EXPECT_EQ(k->colourCache[2][6], 0xff707190u);
    // Someone else's write to the palette is not undone by an equal request.
    Palette_SetEntry(palette, 0, 0xff000001u);
    const uint32_t foreign = Palette_GetVersion(palette);
    Kit_SetPartColours(k, 6, 0xff102030u, 0xff405060u, 0xff708090u);
    EXPECT_EQ(Palette_GetVersion(palette), foreign);
    EXPECT_NE(foreign, version);
    // Reloading the part forces the next write.
    Kit_LoadPart(k, 6, 2, "HM");
    Kit_SetPartColours(k, 6, 0xff102030u, 0xff405060u, 0xff708090u);
    EXPECT_EQ(Entry(k->parts[6], 0), 0xff102030u);
    // A part the style does not load is skipped whole.
    Kit_SetPartColours(k, 10, 1, 2, 3);
    EXPECT_EQ(k->colourCache[0][10], KITWRITER_SHADES[0]);
}

TEST_F(KitTest, SecondAndThirdColoursAreNudgedAndOnlyDistinctReorders)
{
    WriteKitData();
    Kit_Init();
    Kit *k = Make(kHome, 1, 4);
    // Plain colouring passes equal colours through unchanged.
    Kit_SetPartColours(k, 6, 0xff000000u, 0xff000000u, 0xff000000u);
    EXPECT_EQ(Entry(k->parts[6], 0), 0xff000000u);
    EXPECT_EQ(Entry(k->parts[6], 1), 0xff010000u);
    EXPECT_EQ(Entry(k->parts[6], 2), 0xff000100u);
    Kit_SetPartColours(k, 6, 0xffff0000u, 0xffff0000u, 0xffff7777u);
    EXPECT_EQ(Entry(k->parts[6], 1), 0xfffe0000u);
    EXPECT_EQ(Entry(k->parts[6], 2), 0xfffffe77u);
    struct Order {
        // When the first two colours are equal, the third takes the second place as well: 1, 1, 3
        // becomes 1, 3, 3. When the last two are equal, the first two swap: 1, 2, 2 becomes 2, 1,
        // 2. Three different or three equal colours keep their order. The step is applied after
        // this reordering.
        uint32_t a, b, c, e0, e1, e2;
    } orders[] = {{1, 1, 3, 1, 3, 3}, {1, 2, 2, 2, 1, 2}, {1, 2, 3, 1, 2, 3}, {5, 5, 5, 5, 5, 5}};
    for (const Order &o : orders) {
        const uint32_t base = 0xff000000u;
        Kit_SetPartColoursDistinct(k, 6, base | o.a << 16, base | o.b << 16, base | o.c << 16);
        EXPECT_EQ(Entry(k->parts[6], 0), base | o.e0 << 16) << o.a << o.b << o.c;
        EXPECT_EQ(Entry(k->parts[6], 1), Second(base | o.e1 << 16)) << o.a << o.b << o.c;
        EXPECT_EQ(Entry(k->parts[6], 2), Third(base | o.e2 << 16)) << o.a << o.b << o.c;
    }
}

// ---------------------------------------------------------------- lettering colours

TEST_F(KitTest, LetteringColoursByClubStripAndStyle)
{
    WriteKitData();
    Kit_Init();
    // The usual lettering is white with black as its second colour. Rows whose second colour has
    // the first one's RGB with alpha 0 stand for single-coloured lettering.
    const uint32_t white = Kit_GetTextColour(1), black = Kit_GetTextColour(7);
    struct Case {
        int team, strip, style;
        uint32_t n1, n2, m1, m2;
    } cases[] = {
        // no club record: 1, 7, 1, 7
        {kHome, 1, 4, white, black, white, black},
        {kHome, 0, 0, white, black, white, black},
        // the custom teams' defaults: base 5 -> 8, 8, 8, 8; base 17 -> 14 x 4
        {-2, 1, 3, 0xff686868u, 0x00686868u, 0xff686868u, 0x00686868u},
        {-2, 0, 1, 0xffa0c0e8u, 0x00a0c0e8u, 0xffa0c0e8u, 0x00a0c0e8u},
        // base 9: 20 x 4
        {-2, 0, 4, 0xfff0f0f0u, 0x00f0f0f0u, 0xfff0f0f0u, 0x00f0f0f0u},
        // the two clubs with lettering of their own
        {6075, 0, 3, 0xffeeccc9u, 0x00eeccc9u, 0xffeeccc9u, 0x00eeccc9u},
        {6075, 1, 3, white, black, white, black},
        {6075, 0, 0, white, black, white, black},
        {6206, 1, 4, 0xff2b91c4u, 0xff1b1d34u, 0xff2b91c4u, 0xff1b1d34u},
        {6206, 0, 4, white, black, white, black},
    };
    // The clubs with their own lettering are also tried with the other strip, and 6075 with
    // another style too; those rows must fall back to white and black.
    for (const Case &c : cases) {
        Kit *k = Make(c.team, c.strip, c.style);
        EXPECT_EQ(k->numberColour1, c.n1) << c.team << " " << c.strip << " " << c.style;
        EXPECT_EQ(k->numberColour2, c.n2) << c.team << " " << c.strip << " " << c.style;
        EXPECT_EQ(k->nameColour1, c.m1) << c.team << " " << c.strip << " " << c.style;
        EXPECT_EQ(k->nameColour2, c.m2) << c.team << " " << c.strip << " " << c.style;
    }
    EXPECT_EQ(Kit_GetTextColour(20), 0xfff0f0f0u);
    // Indices 36 and -1 have no lettering colour and are answered with opaque black.
    EXPECT_EQ(Kit_GetTextColour(36), 0xff000000u);
    EXPECT_EQ(Kit_GetTextColour(-1), 0xff000000u);
}

TEST_F(KitTest, NumberPaletteRecoloursTheFontsShadesByTheirRedByte)
{
    WriteKitData();
    WriteFonts();
    Kit_Init();
    ASSERT_NE(Kit_GetFont(1), nullptr);
    ASSERT_NE(Kit_GetBaseNumberPalette(), nullptr);
    EXPECT_EQ(Kit_GetBaseNumberPalette()[1], 0x80800000u);
    struct Case {
        int team, strip, style;
        uint32_t e0, e1, e2;
    } cases[] = {
        // white over black: G[i] = 0xf0 x i / 256 per channel, the shade's alpha kept
        {kHome, 1, 4, 0xff000000u, 0x80787878u, 0xffefefefu},
        // a single-coloured number takes the gradient's alpha too
        {6075, 0, 3, 0x00eeccc9u, 0x7feeccc9u, 0xfeeeccc9u},
    };
    for (const Case &c : cases) {
        Kit *k = Make(c.team, c.strip, c.style);
        ASSERT_NE(k->numberPalette, nullptr);
        const uint32_t *colours = Palette_GetColours(k->numberPalette);
        EXPECT_EQ(colours[0], c.e0) << c.team;
        EXPECT_EQ(colours[1], c.e1) << c.team;
        EXPECT_EQ(colours[2], c.e2) << c.team;
    }
    // A kit that leaves its colours on the number font gives the font its own back.
    PaletteRecord *font = Texture_GetPalette(Kit_GetFont(1)->texture);
    ASSERT_NE(font, nullptr);
    // Puts the first kit's colours on the font's palette, as if its number had just been drawn.
    // Destroying that kit must then restore the font's base colours.
    Palette_SetEntries(font, 0, 256, Palette_GetColours(kits[0]->numberPalette));
    Kit_Destroy(&kits[0]);
    EXPECT_EQ(Palette_GetColours(font)[1], 0x80800000u);
    EXPECT_EQ(Palette_GetColours(font)[2], 0xffff0000u);
}

// Neither start-up nor kit creation fails without the font archive: parts load and the lettering
// colours are still chosen, while font and base palette stay null.
TEST_F(KitTest, MissingFontsLeaveTheKitsWhole)
{
    WriteKitData();
    Kit_Init();
    EXPECT_EQ(Kit_GetFont(0), nullptr);
    EXPECT_EQ(Kit_GetBaseNumberPalette(), nullptr);
    Kit *k = Make(kHome, 1, 4);
    EXPECT_NE(k->parts[6], nullptr);
    EXPECT_EQ(k->numberColour1, Kit_GetTextColour(1));
}

TEST_F(KitTest, SharedTrainingKitsHoldOneSetOfTexturesBetweenThem)
{
    WriteKitData();
    std::vector<BigWriterEntry> training;
    const std::vector<uint8_t> pic = CharWriter_FlatPicture(8, 8, 0xff336699u);
    // One entry takes the name of a body slot and the others have names that match none, so the
    // checks below tell which slots the shared kit fills and with which entry.
    for (int i = 0; i < KIT_SHARED_TEXTURES; ++i)
        training.push_back({i == 4 ? std::string("__SHIR_F") : "TRAIN" + std::to_string(i),
                            std::string(pic.begin(), pic.end())});
    WriteBig("kits/training.big", training);
    WriteBig("players/body/body44.b64", KitWriter_BodyArchive());
    ASSERT_EQ(BodyLoad_OpenArchive(), 0);
    Kit_Init();
    // Taken after start-up, so the differences count the shared set alone. The first kit loads it,
    // the second adds nothing, and it is released with the last of the two.
    const uint32_t textures = Textures();
    Kit *a = nullptr, *b = nullptr;
    ASSERT_EQ(Kit_CreateShared(&a, 1, 2), 0);
    EXPECT_EQ(Textures(), textures + KIT_SHARED_TEXTURES);
    ASSERT_EQ(Kit_CreateShared(&b, 1, 2), 0);
    EXPECT_EQ(Textures(), textures + KIT_SHARED_TEXTURES);
    EXPECT_EQ(a->shared, 1);
    SmodelRecord *body = BodyLoad_CreateBody(2, 0);
    ASSERT_NE(body, nullptr);
    Kit_ApplyToModel(a, body);
    EXPECT_EQ(Name(SlotTexture(body, "HGGLOVE")), "TRAIN1");
    EXPECT_EQ(Name(SlotTexture(body, "__SHIR_F")), "__SHIR_F");
    EXPECT_EQ(Name(SlotTexture(body, "BOOT")), "BOOT");
    // The body goes first because its slots still show the shared textures.
    Smodel_Destroy(body);
    Kit_Destroy(&a);
    EXPECT_EQ(Textures(), textures + KIT_SHARED_TEXTURES);
    Kit_Destroy(&b);
    EXPECT_EQ(Textures(), textures);
}

TEST_F(KitTest, DistanceLevelsOnlyRise)
{
    WriteKitData();
    Kit_Init();
    Kit *k = Make(kHome, 1, 4);
    struct Case {
        int index;
        float factor;
        int level;
    } cases[] = {{0, 0.6f, 2}, {0, 0.3f, 2}, {1, 0.75f, 3}, {0, 9.0f, 4}, {2, 0.0f, 4}, {-1, 0.0f, 4}};
    for (const Case &c : cases) {
        Kit_SelectDistancePalette(k, c.index, c.factor);
        EXPECT_EQ(k->distanceLevel, c.level) << c.index << " " << c.factor;
    }
}

// ---------------------------------------------------------------- styles and clashes

TEST_F(KitTest, StylesOfferedByKitChoice)
{
    // In a mask, position is the style and '1' means offered. Style 1 is refused in each row, and
    // choices inside the table, such as 0 and 22, also refuse style 2.
    struct Case {
        int choice;
        const char *styles; // styles 0..4
    } cases[] = {
        {-1, "10111"}, // not an edition club
        {0, "10011"},  {22, "10011"}, {21, "10011"},
        // out of the table: answered as a club without finished kits
        {23, "10111"}, {1000, "10111"}, {-5, "10111"}, {INT_MIN, "10111"},
    };
    for (const Case &c : cases)
        for (int style = 0; style < 5; ++style)
            EXPECT_EQ(Kit_HasStyle(kHome, c.choice, 1, style), c.styles[style] == '1') << c.choice << " " << style;
    EXPECT_EQ(Kit_HasStyle(kHome, 0, 1, 5), 0);
}

TEST_F(KitTest, ClashCasesCompareTheChosenStripsShirtColours)
{
    KitWriterRecord home = HomeRecord(), away = AwayRecord();
    // Home wears 3/4 or 5/6, away 9/4 or 5/10. Case 0, both first strips, shares colour 4, and
    // case 3, both second strips, shares colour 5. The mixed pairs have a match only through a
    // third shirt colour, such as the 7 in home's second and away's first strip, and that does not
    // count as a clash.
    home.strips[0].shirt[0] = 3, home.strips[0].shirt[1] = 4;
    home.strips[1].shirt[0] = 5, home.strips[1].shirt[1] = 6;
    away.strips[0].shirt[0] = 9, away.strips[0].shirt[1] = 4; // clashes with home first
    away.strips[1].shirt[0] = 5, away.strips[1].shirt[1] = 10; // clashes with home second
    std::vector<uint8_t> table = KitWriter_Table({home, away});
    ASSERT_EQ(Kit_LoadTable(table.data(), (uint32_t)table.size()), 0);
    MatchInfo_SetHomeClub(kHome);
    MatchInfo_SetAwayClub(kAway);
    EXPECT_EQ(Kit_Clash(0), 1);
    EXPECT_EQ(Kit_Clash(1), 0);
    EXPECT_EQ(Kit_Clash(2), 0);
    EXPECT_EQ(Kit_Clash(3), 1);
    // The same team never clashes with its own second strip in case 1.
    MatchInfo_SetAwayClub(kHome);
    EXPECT_EQ(Kit_Clash(1), 0);
    EXPECT_EQ(Kit_Clash(0), 1);
    // A side without a record: no clash, no colours.
    MatchInfo_SetAwayClub(999);
    EXPECT_EQ(Kit_Clash(0), 0);
    EXPECT_EQ(Kit_GetTeamBColours(), nullptr);
}

TEST_F(KitTest, ChosenStripsGiveShirtColoursAndTheBlackKit)
{
    KitWriterRecord home = HomeRecord(), away = AwayRecord();
    home.strips[1].shirt[0] = 7;
    std::vector<uint8_t> table = KitWriter_Table({home, away});
    ASSERT_EQ(Kit_LoadTable(table.data(), (uint32_t)table.size()), 0);
    MatchInfo_SetHomeClub(kHome);
    MatchInfo_SetAwayClub(kAway);
    // Here 0 selects strips[0] and 1 selects strips[1], unlike the strip argument of Kit_Create.
    MatchInfo_SetHomeKit(0);
    MatchInfo_SetAwayKit(1);
    uint32_t a = 0, b = 0;
    Kit_GetTeamShirtColours(&a, &b);
    EXPECT_EQ(a, Colour(home.strips[0].shirt[0]));
    EXPECT_EQ(b, Colour(away.strips[1].shirt[0]));
    EXPECT_EQ(Kit_GetTeamAColours()->shirtDesign, home.strips[0].shirtDesign);
    EXPECT_EQ(Kit_TeamWearsBlack(), 0);
    // The second home strip has shirt colour 7, which is what counts as black; its other shirt
    // colours play no part in this check.
    MatchInfo_SetHomeKit(1);
    EXPECT_EQ(Kit_TeamWearsBlack(), 1);
    MatchInfo_SetHomeClub(999);
    // Either output pointer may be null. A team without a record writes 0 and doesn't leave the
    // earlier value in place.
    Kit_GetTeamShirtColours(&a, nullptr);
    EXPECT_EQ(a, 0u);
    EXPECT_EQ(Kit_GetTeamAColours(), nullptr);
}

// ---------------------------------------------------------------- models

class KitBodyTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        WriteBig("players/body/body44.b64", KitWriter_BodyArchive());
        ASSERT_EQ(BodyLoad_OpenArchive(), 0);
    }
    // Bodies that teardown destroys before it frees the kits, whose textures their slots may still
    // show.
    std::vector<SmodelRecord *> bodies;
    SmodelRecord *Body(int type, int level = 0)
    {
        SmodelRecord *b = BodyLoad_CreateBody(type, level);
        EXPECT_NE(b, nullptr);
        bodies.push_back(b);
        return b;
    }
    void TearDown() override
    {
        for (SmodelRecord *b : bodies) Smodel_Destroy(b);
        KitTest::TearDown();
    }
};

TEST_F(KitBodyTest, KitSlotsMatchPartNamesFromTheirThirdCharacter)
{
    WriteKitData();
    Kit_Init();
    ASSERT_NE(Kit_GetShirtBackTarget(), nullptr);
    Kit *keeper = Make(kHome, 1, 0, "HG");
    Kit *outfield = Make(kHome, 1, 4);
    SmodelRecord *a = Body(0), *b = Body(0);
    Kit_ApplyToModel(keeper, a);
    Kit_ApplyToModel(outfield, b);
    // The slots begin with "__" and the parts with "HG" or "HM", so one body takes kits of either
    // prefix. The back slot is the exception: it gets the shared back target, not the kit's part
    // 7, until Kit_SetShirtBackTexture replaces it.
    EXPECT_EQ(SlotTexture(a, "__SHIR_F"), keeper->parts[6]);
    EXPECT_EQ(SlotTexture(a, "__SHIR_B"), Kit_GetShirtBackTarget());
    EXPECT_EQ(SlotTexture(a, "__COLLAR"), keeper->parts[5]);
    EXPECT_EQ(SlotTexture(a, "__SLV_LT"), keeper->parts[11]);
    EXPECT_EQ(SlotTexture(a, "__SLV_RB"), keeper->parts[12]);
    EXPECT_EQ(SlotTexture(a, "__SHOR_R"), keeper->parts[4]);
    EXPECT_EQ(SlotTexture(a, "__SOCK_L"), keeper->parts[1]);
    EXPECT_EQ(SlotTexture(a, "HGGLOVE"), keeper->parts[0]);
    // A kit without the part: no texture, but gloves fall back to the default.
    EXPECT_EQ(SlotTexture(b, "__SLV_LT"), nullptr);
    EXPECT_EQ(SlotTexture(b, "HGGLOVE"), Kit_FindCommonTexture("GLOVE"));
    ASSERT_NE(Kit_FindCommonTexture("GLOVE"), nullptr);
    // Other slots are left alone.
    EXPECT_EQ(SlotTexture(a, "BOOT"), SlotTexture(Body(0), "BOOT"));
    Kit_SetShirtBackTexture(a, keeper->parts[7]);
    EXPECT_EQ(SlotTexture(a, "__SHIR_B"), keeper->parts[7]);
    EXPECT_EQ(SlotTexture(a, "__SHIR_F"), keeper->parts[6]);
}

TEST_F(KitBodyTest, BootAndGloveSlotsAreFoundAgainAfterRecolouring)
{
    WriteKitData();
    Kit_Init();
    SmodelRecord *keeper = Body(1), *outfield = Body(3);
    // After the first call the slot holds a texture with another name, B_BLUE. The second call
    // must still find the slot, so the search can't depend on the name of the texture in it.
    EXPECT_EQ(Kit_ApplyBootTexture(keeper, 3), 1);
    EXPECT_EQ(Name(SlotTexture(keeper, "BOOT")), "B_BLUE");
    EXPECT_EQ(Kit_ApplyBootTexture(keeper, 5), 1);
    EXPECT_EQ(Name(SlotTexture(keeper, "BOOT")), "B_GOLD");
    EXPECT_EQ(Kit_ApplyGloveTexture(keeper, 2), 1);
    EXPECT_EQ(Name(SlotTexture(keeper, "HGGLOVE")), "GLOVGREN");
    EXPECT_EQ(Kit_ApplyGloveTexture(keeper, 4), 1);
    EXPECT_EQ(Name(SlotTexture(keeper, "HGGLOVE")), "GLOVRED");
    // A result of 0 means nothing was applied: this body type takes no gloves, and the indices
    // below are outside the valid range.
    EXPECT_EQ(Kit_ApplyGloveTexture(outfield, 2), 0);
    for (int bad : {-1, 10}) EXPECT_EQ(Kit_ApplyBootTexture(keeper, bad), 0);
    EXPECT_EQ(Kit_ApplyGloveTexture(keeper, 6), 0);
}

TEST_F(KitBodyTest, MissingCommonTexturesAreReportedOnceAndLeaveBootsAlone)
{
    WriteKitData(false);
    Kit_Init();
    // The first start-up spends the once-only reports, if no earlier test did. A full shutdown
    // must not make them available again, so the second start-up adds none.
    Kit_Shutdown();
    const int reports = Kit_GetReportCount();
    Kit_Init();
    EXPECT_EQ(Kit_GetReportCount(), reports);
    SmodelRecord *body = Body(0);
    TextureRecord *boot = SlotTexture(body, "BOOT");
    // The result is 1 although there is no boot picture: it tells that the slot and index were
    // valid, not that the texture changed.
    EXPECT_EQ(Kit_ApplyBootTexture(body, 3), 1);
    EXPECT_EQ(SlotTexture(body, "BOOT"), boot);
    Kit *outfield = Make(kHome, 1, 4);
    Kit_ApplyToModel(outfield, body);
    // Without the common archive there is no default glove to fall back on, so an outfield kit
    // leaves the slot empty.
    EXPECT_EQ(SlotTexture(body, "HGGLOVE"), nullptr);
    EXPECT_EQ(SlotTexture(body, "__SHIR_F"), outfield->parts[6]);
}

TEST_F(KitBodyTest, DestroyReleasesEveryTextureAndBlockOnce)
{
    WriteKitData();
    Kit_Init();
    const uint32_t textures = Textures(), bytes = Bytes();
    Kit *k = Make(kHome, 1, 0, "HG");
    // Takes the kit out of teardown's hands; the test destroys it through its own pointer.
    kits.clear();
    EXPECT_EQ(Kit_GetLiveCount(), 1);
    // A texture held in two slots is destroyed once.
    k->parts[9] = k->parts[8] = k->parts[6];
    k->parts[6] = nullptr;
    Kit_Destroy(&k);
    EXPECT_EQ(k, nullptr);
    EXPECT_EQ(Kit_GetLiveCount(), 0);
    EXPECT_EQ(Textures(), textures);
    EXPECT_EQ(Bytes(), bytes);
    // Destroying again through the cleared pointer, or passing no pointer at all, does nothing.
    Kit_Destroy(&k);
    Kit_Destroy(nullptr);
}

// ---------------------------------------------------------------- a match's kits

class KitMatchTest : public KitBodyTest {
protected:
    void SetUp() override
    {
        KitBodyTest::SetUp();
        WriteKitData();
        Kit_Init();
        BodyLoad_LoadShared();
        for (int s = 0; s < 15; ++s) BodyLoad_LoadSkinTextures(s, 1);
        for (int t = 0; t < 6; ++t) BodyLoad_LoadBodyType(t);
    }
    void TearDown() override
    {
        // Runs before the base teardown frees the bodies and kits. A test may already have
        // unloaded, so a repeated call has to be harmless.
        Man_UnLoad();
        KitBodyTest::TearDown();
    }
};

TEST_F(KitMatchTest, FourKitsDressTheMenAndUnloadBalancesTheLoad)
{
    // Baselines from before Man_Load. After the men are destroyed and Man_UnLoad has run, both
    // must be reached again.
    const uint32_t textures = Textures(), bytes = Bytes();
    ManLoadParams p;
    Man_GetDefaultLoadParams(&p);
    p.homeTeamId = kHome;
    p.awayTeamId = kAway;
    p.homeStrip = 0;
    p.awayStrip = 1;
    Man_Load(&p);
    EXPECT_EQ(Kit_GetLiveCount(), 4);
    const KitWriterRecord home = HomeRecord(), away = AwayRecord();
    struct Case {
        // Kinds 0 and 1 are the home outfield player and keeper, 2 and 3 the away ones. The away
        // side plays in its second strip, yet its keeper is expected in the first, with 16, 1, 7
        // remapped to 18, 3, 9.
        int kind;
        const KitWriterStrip *block;
        bool keeper;
        int boots;
    } cases[] = {{0, &home.strips[0], false, 3},
                 {1, &home.strips[0], true, 10},
                 {2, &away.strips[1], false, 8},
                 {3, &away.strips[0], true, 0}};
    auto keeperIndex = [](int v) { return v < 34 ? (v == 2 ? 16 : v == 4 ? 18 : v + 2) : v == 34 ? 2 : v == 35 ? 3 : v; };
    std::vector<Man *> men;
    for (const Case &c : cases) {
        ManDesc d;
        Man_InitDesc(&d);
        d.kind = c.kind;
        ManAppearance look{};
        // Both boot fields get the same number, so the check doesn't depend on which side the man
        // plays for.
        look.homeBoots = look.awayBoots = c.boots;
        look.headId = 1;
        Man *man = Man_Create(&d, &look);
        ASSERT_NE(man, nullptr);
        men.push_back(man);
        EXPECT_EQ(man->kit, c.kind);
        auto col = [&](int v) { return Colour(c.keeper ? keeperIndex(v) : v); };
        // The three detail levels are separate bodies with slots of their own, so a kit applied to
        // the nearest one alone would fail here.
        for (int level = 0; level < 3; ++level) {
            SmodelRecord *body = (SmodelRecord *)man->bodies[level];
            ASSERT_NE(body, nullptr);
            TextureRecord *front = SlotTexture(body, "__SHIR_F");
            ASSERT_NE(front, nullptr) << c.kind;
            EXPECT_EQ(Name(front), std::string(c.kind < 2 ? "H" : "A") + (c.keeper ? "G" : "M") + "SHIR_F");
            EXPECT_EQ(Entry(front, 0), col(c.block->shirt[0])) << c.kind;
            EXPECT_EQ(Entry(front, 1), Second(col(c.block->shirt[1]))) << c.kind;
            EXPECT_EQ(Entry(front, 2), Third(col(c.block->shirt[2]))) << c.kind;
            EXPECT_EQ(Entry(SlotTexture(body, "__SHOR_L"), 0), col(c.block->shorts[0])) << c.kind;
            EXPECT_EQ(Entry(SlotTexture(body, "__SOCK_R"), 0), col(c.block->socks[0])) << c.kind;
            const std::string boot = Name(SlotTexture(body, "BOOT"));
            const char *expectBoot = c.boots == 3 ? "B_BLUE" : c.boots == 8 ? "B_WHITE" : c.boots == 0 ? "B_BLK" : "";
            if (c.boots == 10) {
                // Boot 10 is outside the range of Kit_ApplyBootTexture, so the slot keeps a
                // texture whose name does not begin with "B_". Asking rfind to search at position
                // 0 makes it a prefix test.
                EXPECT_NE(boot.rfind("B_", 0), 0u) << c.kind;
            } else {
                EXPECT_EQ(boot, expectBoot) << c.kind;
            }
            if (c.keeper) {
                EXPECT_EQ(Name(SlotTexture(body, "HGGLOVE")), std::string(c.kind < 2 ? "H" : "A") + "GGLOVE");
            }
        }
        EXPECT_EQ(SlotTexture((SmodelRecord *)man->bodies[0], "__SHIR_B"), Kit_GetShirtBackTarget());
    }
    // The men go before Man_UnLoad, since their bodies still show textures of the four kits.
    for (Man *m : men) Man_Destroy(m);
    Man_UnLoad();
    EXPECT_EQ(Kit_GetLiveCount(), 0);
    EXPECT_EQ(Textures(), textures);
    EXPECT_EQ(Bytes(), bytes);
}

TEST_F(KitMatchTest, SideWithoutAStripGetsNoKitAndItsMenStillDress)
{
    ManLoadParams p;
    Man_GetDefaultLoadParams(&p);
    p.homeTeamId = kHome;
    p.homeStrip = 0;
    // A record has strips 0 and 1, so 2 selects none. The away side then gets neither its outfield
    // nor its keeper kit, and the two live kits are the home side's.
    p.awayStrip = 2;
    Man_Load(&p);
    EXPECT_EQ(Kit_GetLiveCount(), 2);
    ManDesc d;
    Man_InitDesc(&d);
    d.kind = 2;
    ManAppearance look{};
    look.awayBoots = 6;
    Man *man = Man_Create(&d, &look);
    ASSERT_NE(man, nullptr);
    // -1 marks a man without a kit. His boots come from the common archive and not from a kit, so
    // they are still applied.
    EXPECT_EQ(man->kit, -1);
    EXPECT_EQ(Name(SlotTexture((SmodelRecord *)man->bodies[0], "BOOT")), "B_RED");
    Man_Destroy(man);
}

} // namespace
