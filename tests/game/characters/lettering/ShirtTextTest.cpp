// Shirt lettering on the recording device: lettering colours by club, strip
// and style with the number palette, the layout of names and numbers, the
// composed shirt backs with their mip chain, the box filter, and the kit
// fonts missing.

#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "Core/graphics/Blitter2D.h"
#include "Core/system/Heap.h"
#include "Core/system/System.h"
#include "Core/text/Font.h"
#include "game/characters/Kit.h"
#include "game/characters/Man.h"
#include "game/characters/TextTexture.h"
#include "game/common/FileWrapper.h"
#include "tests/Core/graphics/TextureFixture.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestWorld.h"
#include "tools/character/KitFontWriter.h"

#include <memory>
#include <string>

namespace {

// ---- lettering colours ----------------------------------------------------------

class LetteringColours : public ::testing::Test {
protected:
    TestWorld world;
    void SetUp() override
    {
        WorldAttribSpec attrib;
        WorldNamesSpec names;
        WorldDbWriter_AddSurname(&names, "Nobody");
        attrib.clubs.reserve(8); // the references below stay valid
        auto club = [&](int16_t id) -> WorldClubSpec & {
            WorldClubSpec c;
            c.id = id;
            attrib.clubs.push_back(c);
            return attrib.clubs.back();
        };
        // Each block of four distinct: number 1, number 2, name 1, name 2.
        WorldClubSpec &a = club(100);
        const int8_t bytes[16] = {2, 3, 4, 5, 11, 12, 13, 14, 21, 22, 23, 24, 26, 27, 28, 29};
        for (int i = 0; i < 16; ++i) a.kitValues[5 + i] = bytes[i];
        WorldClubSpec &b = club(101); // one unknown byte
        for (int i = 5; i < 21; ++i) b.kitValues[i] = 2;
        b.kitValues[12] = -1;
        b.kitValues[5] = 40; // past the table
        WorldClubSpec &c = club(102); // equal number and name colours
        for (int i = 5; i < 21; ++i) c.kitValues[i] = 12;
        club(6075);
        club(6206);
        world.Start(&attrib, &names);
        ASSERT_EQ(Palette_Init(nullptr), 0);
    }
    void TearDown() override { world.Stop(); }
};

TEST_F(LetteringColours, ByStyleAndStripFromTheClubsBytes)
{
    struct Case {
        int team, strip, style;
        uint32_t number1, number2, name1, name2;
    } cases[] = {
        {100, 1, 3, 0xffff0000, 0xff00ff00, 0xff980020, 0xffa02058}, // bytes 5..8
        {100, 1, 4, 0xffff0000, 0xff00ff00, 0xff980020, 0xffa02058},
        {100, 1, 2, 0xffff0000, 0xff00ff00, 0xff980020, 0xffa02058}, // training letters like outfield
        {100, 0, 3, 0xff081890, 0xff1838b8, 0xff6088e8, 0xffa0c0e8}, // bytes 9..12
        {100, 1, 0, 0xffd86820, 0xffd89020, 0xffd8b820, 0xffe0e040}, // keeper, bytes 13..16
        {100, 0, 1, 0xff085850, 0xff488080, 0xff108010, 0xff48a030}, // keeper, bytes 17..20
        // An unknown byte in the block: 1, 7, 1, 7 for all four.
        {101, 0, 3, 0xfff0f0f0, 0xff000000, 0xfff0f0f0, 0xff000000},
        // A byte past the table is black; equal pairs lose their second colour's alpha.
        {101, 1, 3, 0xff000000, 0xffff0000, 0xffff0000, 0x00ff0000},
        {102, 0, 4, 0xff1838b8, 0x001838b8, 0xff1838b8, 0x001838b8},
        // No record (and an id past 16 bits): 1, 7, 1, 7.
        {70000, 1, 3, 0xfff0f0f0, 0xff000000, 0xfff0f0f0, 0xff000000},
        // A custom team's fixed bytes: 8 for outfield strip 1, 14 for keepers.
        {-3, 1, 3, 0xff686868, 0x00686868, 0xff686868, 0x00686868},
        {-3, 0, 0, 0xffa0c0e8, 0x00a0c0e8, 0xffa0c0e8, 0x00a0c0e8},
        // The two clubs with fixed lettering, and the same clubs outside their case.
        {6075, 0, 3, 0xffeeccc9, 0x00eeccc9, 0xffeeccc9, 0x00eeccc9},
        {6075, 0, 4, 0xffeeccc9, 0x00eeccc9, 0xffeeccc9, 0x00eeccc9},
        // (Their records hold zero bytes: colour 0 four times.)
        {6075, 1, 3, 0xff0000ff, 0x000000ff, 0xff0000ff, 0x000000ff},
        {6075, 0, 0, 0xff0000ff, 0x000000ff, 0xff0000ff, 0x000000ff},
        {6206, 1, 4, 0xff2b91c4, 0xff1b1d34, 0xff2b91c4, 0xff1b1d34},
        {6206, 0, 4, 0xff0000ff, 0x000000ff, 0xff0000ff, 0x000000ff},
    };
    for (const Case &c : cases) {
        Kit kit{};
        Kit_SetTextColours(&kit, c.team, c.strip, c.style);
        const std::string what = std::to_string(c.team) + " strip " + std::to_string(c.strip) + " style " +
                                 std::to_string(c.style);
        EXPECT_EQ(kit.numberColour1, c.number1) << what;
        EXPECT_EQ(kit.numberColour2, c.number2) << what;
        EXPECT_EQ(kit.nameColour1, c.name1) << what;
        EXPECT_EQ(kit.nameColour2, c.name2) << what;
        EXPECT_NE(kit.numberPalette, nullptr) << what;
        Kit_ReleaseNumberPalette(&kit);
        EXPECT_EQ(kit.numberPalette, nullptr);
    }
}

TEST_F(LetteringColours, ColourTableEndsAtThirtyFive)
{
    EXPECT_EQ(Kit_GetTextColour(0), 0xff0000ffu);
    EXPECT_EQ(Kit_GetTextColour(1), 0xfff0f0f0u);
    EXPECT_EQ(Kit_GetTextColour(20), 0xfff0f0f0u);
    EXPECT_EQ(Kit_GetTextColour(35), 0xffff91ffu);
    EXPECT_EQ(Kit_GetTextColour(36), 0xff000000u);
    EXPECT_EQ(Kit_GetTextColour(-1), 0xff000000u);
}

TEST_F(LetteringColours, NumberTextsStopAtNinetyNine)
{
    EXPECT_STREQ(Kit_GetNumberText(0), "0");
    EXPECT_STREQ(Kit_GetNumberText(7), "7");
    EXPECT_STREQ(Kit_GetNumberText(99), "99");
    EXPECT_STREQ(Kit_GetNumberText(100), "");
    EXPECT_STREQ(Kit_GetNumberText(101), "");
    EXPECT_STREQ(Kit_GetNumberText(-1), "");
}

// ---- the module on fixture fonts ---------------------------------------------------

constexpr uint32_t kBase = 0xFF3366CCu;

class ShirtTextTest : public TextureFixture {
protected:
    TestTempDir data;
    std::unique_ptr<Man> man = std::make_unique<Man>();
    TextureRecord *base = nullptr;

    void SetUp() override
    {
        TextureFixture::SetUp();
        ASSERT_EQ(Blitter2D_Init(nullptr), 0);
        ASSERT_EQ(Font_Init(nullptr), 0);
        File_SetDataFolder(data.path.c_str());
        File_Init(nullptr);
        BigFile_Init(nullptr);
        System_SetFileRoot(FILE_ROOT_DATA);
        FileWrapper_Init(nullptr);
        memset(man.get(), 0, sizeof(Man));
        man->kit = 0;
        strcpy(man->desc.name, "AB");
        man->desc.shirtNumber = 7;
    }
    void TearDown() override
    {
        Man_UnLoad();
        Kit_Shutdown();
        FileWrapper_DeInit();
        TextureFixture::TearDown();
        File_SetDataFolder(nullptr);
    }
    void WriteFonts(const std::vector<BigWriterEntry> &entries)
    {
        const std::vector<uint8_t> image = BigWriter_Build(entries);
        ASSERT_TRUE(TestWriteFile(data.File("kits/fonts/KitFonts.big"), image.data(), image.size()));
    }
    // The fonts, the kits of both sides and a plain palettised shirt back on the home main kit.
    Kit *Start(bool fonts = true)
    {
        if (fonts) WriteFonts(KitFontWriter_FixtureArchive());
        Kit_Init();
        ManLoadParams p;
        Man_GetDefaultLoadParams(&p);
        p.homeStrip = p.awayStrip = 0;
        Man_Load(&p);
        Kit *kit = Man_GetKit(man.get());
        EXPECT_NE(kit, nullptr);
        if (!kit) return nullptr;
        base = Texture_Create("HMSHIR_B", 256, 256, GPU_FMT_P8, 1, 0);
        EXPECT_NE(base, nullptr);
        Palette_SetEntry(Texture_GetPalette(base), 1, kBase);
        memset(Texture_GetIndexData(base, 0), 1, 256 * 256);
        kit->shirtBack = base;
        return kit;
    }
    static std::vector<uint32_t> Level(TextureRecord *t, int level)
    {
        TextTextureLevel l;
        std::vector<uint32_t> out;
        EXPECT_EQ(TextTexture_LockLevel(t, level, 0, &l), 0);
        for (uint32_t y = 0; y < l.height; ++y)
            for (uint32_t x = 0; x < l.width; ++x) out.push_back(l.pixels[y * l.pitch + x]);
        TextTexture_UnlockLevel(&l);
        return out;
    }
    static void FillLevel(TextureRecord *t, int level, const std::vector<uint32_t> &pixels)
    {
        TextTextureLevel l;
        ASSERT_EQ(TextTexture_LockLevel(t, level, 1, &l), 0);
        for (uint32_t y = 0; y < l.height; ++y)
            for (uint32_t x = 0; x < l.width; ++x) l.pixels[y * l.pitch + x] = pixels[y * l.width + x];
        TextTexture_UnlockLevel(&l);
    }
};

TEST_F(ShirtTextTest, InitMakesTheTargetAndLoadsThreeFonts)
{
    Start();
    TextureRecord *target = Kit_GetShirtBackTarget();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(Texture_GetWidth(target), 256u);
    EXPECT_EQ(Texture_GetHeight(target), 256u);
    EXPECT_EQ(Texture_GetLevelCount(target), 1u);
    EXPECT_TRUE(Texture_GetFlags(target) & TEXTURE_RENDER_TARGET);
    ASSERT_NE(Kit_GetShirtBackViewport(), nullptr);
    EXPECT_EQ(Viewport_GetRenderTarget(Kit_GetShirtBackViewport()), target);
    for (int k = 0; k < KIT_FONTS; ++k) ASSERT_NE(Kit_GetFont(k), nullptr) << k;
    EXPECT_FLOAT_EQ(Font_GetStringWidth(Kit_GetFont(0), "AB", nullptr), 14.0f);
    EXPECT_FLOAT_EQ(Font_GetStringWidth(Kit_GetFont(2), "AB", nullptr), 8.0f);
    EXPECT_EQ(Texture_GetSourceFormat(Kit_GetFont(1)->texture), (uint32_t)GPU_FMT_P8);
}

TEST_F(ShirtTextTest, DefaultDataFontsLoadAndLetterAShirt)
{
    const std::string built = TestReadFile(TestPaths_BuildFile("bin/data/kits/fonts/KitFonts.big"));
    ASSERT_FALSE(built.empty()) << "the default data's kit fonts were not built";
    ASSERT_TRUE(TestWriteFile(data.File("kits/fonts/KitFonts.big"), built.data(), built.size()));
    Kit *kit = Start(false);
    ASSERT_NE(kit, nullptr);
    for (int k = 0; k < KIT_FONTS; ++k) ASSERT_NE(Kit_GetFont(k), nullptr) << k;
    EXPECT_EQ(Texture_GetSourceFormat(Kit_GetFont(1)->texture), (uint32_t)GPU_FMT_P8);
    strcpy(man->desc.name, "OKONKWO");
    man->desc.shirtNumber = 10;
    Kit_LayoutShirtText(man.get());
    EXPECT_EQ(man->shirtText.nameFont, Kit_GetFont(0));
    EXPECT_GT(man->shirtText.nameBar.xRight - man->shirtText.nameBar.xLeft, 40.0f);
    strcpy(man->desc.name, "VANDERSTRAATEN-OKONKWO");
    Kit_LayoutShirtText(man.get());
    EXPECT_EQ(man->shirtText.nameFont, Kit_GetFont(2));
    TextureRecord *t = Kit_CreateShirtBackTexture(man.get(), kit, nullptr);
    ASSERT_NE(t, nullptr);
    // Something of the number lands in its colours, and the corners keep the base.
    const std::vector<uint32_t> top = Level(t, 0);
    int number = 0;
    for (int y = 82; y < 120; ++y)
        for (int x = 100; x < 156; ++x) number += top[(size_t)y * 256 + x] == 0xffefefefu;
    EXPECT_GT(number, 20);
    EXPECT_EQ(top[0], kBase);
    Texture_Destroy(t);
}

TEST_F(ShirtTextTest, LayoutCentresNameAndNumberAndNarrowsLongNames)
{
    Start();
    struct Case {
        const char *name;
        int number;
        FontRecord *font;
        float nameX, nameY, barRight, numberX;
    } cases[] = {
        // "AB": 2 x (6 + 1) = 14 wide; "7": 8 + 1 = 9.
        {"AB", 7, Kit_GetFont(0), 121, 26, 135, 124},
        // 21 letters: 147, still font 0.
        {"ABCDEFGHIJKLMNOPQRSTU", 10, Kit_GetFont(0), 55, 26, 202, 119},
        // 22 letters: 154 in font 0, so font 2 (4 a letter: 88), 12 lower.
        {"ABCDEFGHIJKLMNOPQRSTUV", 99, Kit_GetFont(2), 84, 38, 172, 119},
        // 100 prints nothing; an odd width halves toward zero.
        {"A", 100, Kit_GetFont(0), 125, 26, 132, 128},
    };
    for (const Case &c : cases) {
        strcpy(man->desc.name, c.name);
        man->desc.shirtNumber = c.number;
        Kit_LayoutShirtText(man.get());
        const ManShirtText &l = man->shirtText;
        EXPECT_EQ(l.nameFont, c.font) << c.name;
        EXPECT_EQ(l.nameFontId, c.font == Kit_GetFont(2) ? 2 : 0) << c.name;
        EXPECT_FLOAT_EQ(l.nameX, c.nameX) << c.name;
        EXPECT_FLOAT_EQ(l.nameY, c.nameY) << c.name;
        EXPECT_FLOAT_EQ(l.nameBar.xLeft, c.nameX) << c.name;
        EXPECT_FLOAT_EQ(l.nameBar.xRight, c.barRight) << c.name;
        EXPECT_FLOAT_EQ(l.nameBar.yTop, c.nameY) << c.name;
        EXPECT_FLOAT_EQ(l.nameBar.yBottom, c.nameY + 8) << c.name;
        EXPECT_EQ(l.nameBar.colour[3], Man_GetKit(man.get())->nameColour1) << c.name;
        EXPECT_FLOAT_EQ(l.numberX, c.numberX) << c.name;
        EXPECT_FLOAT_EQ(l.numberY, 82) << c.name;
    }
}

// Averages of 2 x 2 boxes, alpha 255.
std::vector<uint32_t> Halve(const std::vector<uint32_t> &p, uint32_t w)
{
    const uint32_t h = (uint32_t)p.size() / w;
    std::vector<uint32_t> out;
    for (uint32_t y = 0; y < h / 2; ++y)
        for (uint32_t x = 0; x < w / 2; ++x) {
            uint32_t sum[3] = {};
            for (uint32_t k = 0; k < 4; ++k) {
                const uint32_t c = p[(2 * y + k / 2) * w + 2 * x + k % 2];
                for (int ch = 0; ch < 3; ++ch) sum[ch] += c >> (8 * ch) & 0xFF;
            }
            out.push_back(0xFF000000u | (sum[2] / 4) << 16 | (sum[1] / 4) << 8 | sum[0] / 4);
        }
    return out;
}

TEST_F(ShirtTextTest, ComposedShirtBackHoldsNameNumberAndAveragedMips)
{
    Kit *kit = Start();
    ASSERT_NE(kit, nullptr);
    // No club record: name and number in colour 1 (0xf0f0f0) outlined in colour 7 (black).
    ASSERT_EQ(kit->nameColour1, 0xfff0f0f0u);
    ASSERT_EQ(kit->nameColour2, 0xff000000u);
    Kit_LayoutShirtText(man.get());
    TextureRecord *t = Kit_CreateShirtBackTexture(man.get(), kit, nullptr);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(Texture_GetLevelCount(t), 7u);
    EXPECT_EQ(Texture_GetFormat(t), (uint32_t)GPU_FMT_A8R8G8B8);
    const std::vector<uint32_t> top = Level(t, 0);
    auto at = [&](int x, int y) { return top[(size_t)y * 256 + x]; };
    EXPECT_EQ(at(0, 0), kBase);
    EXPECT_EQ(at(255, 255), kBase);
    // "A" fills 121..126 x 26..33; the outline copies sit one pixel either way.
    EXPECT_EQ(at(123, 29), 0xfff0f0f0u);
    EXPECT_EQ(at(120, 25), 0xff000000u);
    EXPECT_EQ(at(127, 34), 0xff000000u);
    EXPECT_EQ(at(119, 29), kBase);
    // "7" at 124..131 x 82..93: the glyph's edge takes number colour 2, its inside
    // number colour 1 through the kit's number palette.
    EXPECT_EQ(at(124, 82), 0xff000000u);
    EXPECT_EQ(at(127, 87), 0xffefefefu);
    EXPECT_EQ(at(123, 87), kBase);
    EXPECT_EQ(at(127, 94), kBase);
    // Every level is the box average of the one above.
    std::vector<uint32_t> above = top;
    for (int level = 1; level < 7; ++level) {
        const uint32_t w = 256u >> (level - 1);
        const std::vector<uint32_t> here = Level(t, level);
        EXPECT_EQ(here, Halve(above, w)) << level;
        above = here;
    }
    Texture_Destroy(t);
}

TEST_F(ShirtTextTest, ComposingWaitsForTheBackgroundLoading)
{
    Kit *kit = Start();
    ASSERT_NE(kit, nullptr);
    Kit_LayoutShirtText(man.get());
    FileWrapper_BeginBackground();
    TextureRecord *t = Kit_CreateShirtBackTexture(man.get(), kit, nullptr);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(FileWrapper_GetQueuedTaskCount(), 1);
    EXPECT_NE(Level(t, 0)[0], kBase);
    FileWrapper_EndBackground();
    EXPECT_EQ(Level(t, 0)[0], kBase);
    EXPECT_EQ(Level(t, 6)[0], kBase);
    // A given texture is filled again under a new name; none without a kit.
    EXPECT_EQ(Kit_CreateShirtBackTexture(man.get(), kit, t), t);
    EXPECT_EQ(Kit_CreateShirtBackTexture(man.get(), nullptr, nullptr), nullptr);
    Texture_Destroy(t);
}

TEST_F(ShirtTextTest, QueuedComposingsTakeNoArenaBlocksAndOverflowComposesAtOnce)
{
    Kit *kit = Start();
    ASSERT_NE(kit, nullptr);
    Kit_LayoutShirtText(man.get());
    FileWrapper_BeginBackground();
    // One more than a whole pool of men.
    std::vector<TextureRecord *> made;
    for (int i = 0; i <= MAN_POOL_SIZE; ++i) {
        made.push_back(Kit_CreateShirtBackTexture(man.get(), kit, nullptr));
        ASSERT_NE(made.back(), nullptr) << i;
    }
    // Whatever the queue cannot hold composes at once.
    EXPECT_GT(FileWrapper_GetQueuedTaskCount(), 0);
    EXPECT_LE(FileWrapper_GetQueuedTaskCount(), MAN_POOL_SIZE);
    EXPECT_NE(Level(made.front(), 0)[0], kBase);
    EXPECT_EQ(Level(made.back(), 0)[0], kBase);
    // The queued work gives back exactly what it took: nothing.
    const uint32_t blocks = Heap_GetStats(0, 1)->usedBlocks;
    FileWrapper_EndBackground();
    EXPECT_EQ(Heap_GetStats(0, 1)->usedBlocks, blocks);
    for (TextureRecord *t : made) EXPECT_EQ(Level(t, 6)[0], kBase);
    // The slots are free again.
    FileWrapper_BeginBackground();
    TextureRecord *again = Kit_CreateShirtBackTexture(man.get(), kit, made.front());
    EXPECT_EQ(FileWrapper_GetQueuedTaskCount(), 1);
    FileWrapper_EndBackground();
    EXPECT_EQ(again, made.front());
    for (TextureRecord *t : made) Texture_Destroy(t);
}

TEST_F(ShirtTextTest, ShirtBackNamesCountToAThousandAndRepeat)
{
    Kit *kit = Start();
    ASSERT_NE(kit, nullptr);
    char name[TEXTURE_NAME_LENGTH + 1], again[TEXTURE_NAME_LENGTH + 1];
    TextureRecord *first = Kit_CreateShirtBackTexture(man.get(), kit, nullptr);
    ASSERT_TRUE(Texture_GetName(first, name));
    // "BS" and the count so far, below a thousand.
    ASSERT_EQ(strncmp(name, "BS", 2), 0) << name;
    const int n = atoi(name + 2);
    EXPECT_GE(n, 0);
    EXPECT_LT(n, 1000);
    TextureRecord *given = Texture_Create("given", 4, 4, GPU_FMT_A8R8G8B8, 1, TEXTURE_NO_COPIES);
    TextureRecord *next = Kit_CreateShirtBackTexture(man.get(), kit, nullptr);
    ASSERT_TRUE(Texture_GetName(next, again));
    EXPECT_EQ(atoi(again + 2), (n + 1) % 1000);
    for (int i = 2; i < 1000; ++i) Kit_CreateShirtBackTexture(man.get(), kit, given);
    // A thousand later the name comes round again and must not be refused.
    TextureRecord *round = Kit_CreateShirtBackTexture(man.get(), kit, nullptr);
    ASSERT_NE(round, nullptr);
    ASSERT_TRUE(Texture_GetName(round, again));
    EXPECT_STREQ(again, name);
    Texture_Destroy(first);
    Texture_Destroy(next);
    Texture_Destroy(round);
}

TEST_F(ShirtTextTest, NumberFontTakesEachKitsPaletteAndGetsItsOwnBack)
{
    Kit *kit = Start();
    ASSERT_NE(kit, nullptr);
    TextureRecord *glyphs = Kit_GetFont(1)->texture;
    const uint32_t *held = Palette_GetColours(Texture_GetPalette(glyphs));
    const std::vector<uint32_t> original(held, held + 256);
    // The fixture's number picture: transparent, outline (red 0) and fill (red 255).
    int outline = -1, fill = -1;
    for (int j = 0; j < 256; ++j) {
        if (original[(size_t)j] == 0xFF000000u && outline < 0) outline = j;
        if (original[(size_t)j] == 0xFFFFFFFFu && fill < 0) fill = j;
    }
    ASSERT_GE(outline, 0);
    ASSERT_GE(fill, 0);
    // Two colours (0xf0f0f0 and black): the outline takes colour 2, the fill
    // colour 1 (255/256 of the way).
    Kit two{};
    Kit_SetTextColours(&two, 70000, 1, 3);
    ASSERT_NE(two.numberPalette, nullptr);
    const uint32_t *p = Palette_GetColours(two.numberPalette);
    EXPECT_EQ(p[outline], 0xff000000u);
    EXPECT_EQ(p[fill], 0xffefefefu);
    // Single-coloured: the outline vanishes (alpha 0), the fill stays nearly opaque.
    Kit one{};
    Kit_SetTextColours(&one, -3, 1, 3);
    const uint32_t *q = Palette_GetColours(one.numberPalette);
    EXPECT_EQ(q[outline] >> 24, 0u);
    EXPECT_EQ(q[fill], 0xfe686868u);

    Kit_LayoutShirtText(man.get());
    Kit tmp = *kit;
    tmp.numberPalette = one.numberPalette;
    TextureRecord *t = Kit_CreateShirtBackTexture(man.get(), &tmp, nullptr);
    EXPECT_EQ(Palette_GetColours(Texture_GetPalette(glyphs))[fill], q[fill]);
    // Releasing the palette the font holds gives the font its own colours back.
    Kit_ReleaseNumberPalette(&one);
    const uint32_t *now = Palette_GetColours(Texture_GetPalette(glyphs));
    EXPECT_EQ(std::vector<uint32_t>(now, now + 256), original);
    Kit_ReleaseNumberPalette(&two);
    Texture_Destroy(t);
}

TEST_F(ShirtTextTest, DownsampleAveragesItsShareAndRefusesToStretch)
{
    TextureRecord *src = Texture_Create("src", 6, 6, GPU_FMT_A8R8G8B8, 1, TEXTURE_NO_COPIES);
    TextureRecord *dst = Texture_Create("dst", 4, 4, GPU_FMT_A8R8G8B8, 2, TEXTURE_NO_COPIES);
    ASSERT_NE(src, nullptr);
    ASSERT_NE(dst, nullptr);
    std::vector<uint32_t> pixels(36);
    for (uint32_t i = 0; i < 36; ++i) pixels[i] = (i % 6) << 16 | (i / 6) * 10 << 8 | 0x40000000u; // alpha 0x40
    FillLevel(src, 0, pixels);
    ASSERT_EQ(Kit_Downsample(dst, 0, src, 0), 0);
    // Columns 0..3 take source columns [0], [1, 2], [3], [4, 5]; rows likewise.
    const std::vector<uint32_t> out = Level(dst, 0);
    const uint32_t red[4] = {0, 1, 3, 4}, green[4] = {0, 15, 30, 45};
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 4; ++x)
            EXPECT_EQ(out[y * 4 + x], 0xFF000000u | red[x] << 16 | green[y] << 8) << x << "," << y;
    // Into level 1 (2 x 2) of the destination from its own level 0.
    ASSERT_EQ(Kit_Downsample(dst, 1, dst, 0), 0);
    EXPECT_EQ(Level(dst, 1)[0], 0xFF000000u | 0u << 16 | 7u << 8);

    // A palettised source is read through its palette.
    TextureRecord *p8 = Texture_Create("p8", 2, 2, GPU_FMT_P8, 1, 0);
    ASSERT_NE(p8, nullptr);
    Palette_SetEntry(Texture_GetPalette(p8), 3, 0x00C8C8C8u);
    Palette_SetEntry(Texture_GetPalette(p8), 4, 0x00000000u);
    uint8_t *idx = (uint8_t *)Texture_GetIndexData(p8, 0);
    idx[0] = idx[3] = 3;
    idx[1] = idx[2] = 4;
    ASSERT_EQ(Kit_Downsample(dst, 1, p8, 0), 0);
    EXPECT_EQ(Level(dst, 1), (std::vector<uint32_t>{0xFFC8C8C8u, 0xFF000000u, 0xFF000000u, 0xFFC8C8C8u}));
    TextureRecord *one = Texture_Create("one", 1, 1, GPU_FMT_A8R8G8B8, 1, TEXTURE_NO_COPIES);
    ASSERT_EQ(Kit_Downsample(one, 0, p8, 0), 0);
    EXPECT_EQ(Level(one, 0)[0], 0xFF646464u);

    // Refused: a larger destination either way, and levels that are not there.
    const std::vector<uint32_t> before = Level(dst, 0);
    TextureRecord *wide = Texture_Create("wide", 8, 2, GPU_FMT_A8R8G8B8, 1, TEXTURE_NO_COPIES);
    EXPECT_EQ(Kit_Downsample(dst, 0, p8, 0), 1);
    EXPECT_EQ(Kit_Downsample(wide, 0, src, 0), 1);
    EXPECT_EQ(Kit_Downsample(dst, 2, src, 0), 1);
    EXPECT_EQ(Kit_Downsample(dst, 0, src, 1), 1);
    EXPECT_EQ(Kit_Downsample(dst, 0, nullptr, 0), 1);
    EXPECT_EQ(Level(dst, 0), before);
}

int Occurrences(const std::string &text, const std::string &what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST_F(ShirtTextTest, MissingFontsAreReportedOnceAndTheShirtStillComposes)
{
    // Named once a run: the first start reports it (unless an earlier test of
    // this process did), a second start says nothing.
    ::testing::internal::CaptureStderr();
    Kit *kit = Start(false);
    const std::string first = ::testing::internal::GetCapturedStderr();
    ASSERT_NE(kit, nullptr);
    EXPECT_LE(Occurrences(first, "KitFonts.big\" missing"), 1);
    ::testing::internal::CaptureStderr();
    Man_UnLoad();
    Texture_Destroy(base);
    Kit_Shutdown();
    kit = Start(false);
    EXPECT_EQ(Occurrences(::testing::internal::GetCapturedStderr(), "KitFonts.big\" missing"), 0);
    ASSERT_NE(kit, nullptr);
    EXPECT_NE(Kit_GetShirtBackTarget(), nullptr);
    for (int k = 0; k < KIT_FONTS; ++k) EXPECT_EQ(Kit_GetFont(k), nullptr);
    Kit_LayoutShirtText(man.get());
    EXPECT_FLOAT_EQ(man->shirtText.nameX, 128);
    TextureRecord *t = Kit_CreateShirtBackTexture(man.get(), kit, nullptr);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(Level(t, 0), std::vector<uint32_t>(256 * 256, kBase));
    EXPECT_EQ(Level(t, 6), std::vector<uint32_t>(16, kBase));
    Kit_RenderShirtBack(man.get());
    Texture_Destroy(t);
}

TEST_F(ShirtTextTest, DamagedFontArchivesAreRefused)
{
    struct Case {
        const char *what;
        std::vector<BigWriterEntry> entries;
        int fonts;
    } cases[] = {
        {"five entries: the narrow font's picture missing", {}, 2},
        {"font 1 description cut short", {}, 2},
        {"font 2 picture not an image", {}, 2},
    };
    std::vector<BigWriterEntry> good = KitFontWriter_FixtureArchive();
    cases[0].entries.assign(good.begin(), good.begin() + 5);
    cases[1].entries = good;
    cases[1].entries[2].data.resize(100);
    cases[2].entries = good;
    cases[2].entries[5].data = "not a picture";
    const uint32_t textures = Texture_GetPoolStats()->usedCount;
    for (const Case &c : cases) {
        const int reports = Kit_GetReportCount();
        // An exact-size copy so the sanitizers see any read past the image.
        const std::vector<uint8_t> image = BigWriter_Build(c.entries);
        EXPECT_EQ(Kit_LoadFonts(image.data(), (uint32_t)image.size()), c.fonts) << c.what;
        int loaded = 0;
        for (int k = 0; k < KIT_FONTS; ++k) loaded += Kit_GetFont(k) != nullptr;
        EXPECT_EQ(loaded, c.fonts) << c.what;
        EXPECT_GT(Kit_GetReportCount(), reports) << c.what;
        EXPECT_NE(std::string(Kit_GetLastReport()).find("KitFonts.big"), std::string::npos) << c.what;
        Kit_FreeFonts();
        // A refused font leaves no texture behind.
        EXPECT_EQ(Texture_GetPoolStats()->usedCount, textures) << c.what;
    }
}

TEST_F(ShirtTextTest, RenderingLeavesViewportAndStatesAsFound)
{
    Kit *kit = Start();
    ASSERT_NE(kit, nullptr);
    Kit_LayoutShirtText(man.get());
    ViewportRecord *before = Viewport_GetCurrent();
    RenderState_SetZFunc(GPU_CMP_LESSEQUAL);
    RenderState_SetAlphaRef(0x40);
    GpuNull_ClearLog(gpu);
    for (int lod : {0, 2}) {
        man->lod = lod;
        Kit_RenderShirtBack(man.get());
        EXPECT_EQ(Viewport_GetCurrent(), before);
        EXPECT_EQ(RenderState_GetValue(GPU_RS_ZFUNC), (uint32_t)GPU_CMP_LESSEQUAL);
        EXPECT_EQ(RenderState_SetAlphaRef(0x40), 0x40u);
    }
    EXPECT_GT(Count("Draw"), 0);
    // A shared training kit draws nothing.
    kit->shared = 1;
    GpuNull_ClearLog(gpu);
    Kit_RenderShirtBack(man.get());
    EXPECT_EQ(Count("Draw"), 0);
}

} // namespace
