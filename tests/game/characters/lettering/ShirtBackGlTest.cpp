// Shirt lettering on the OpenGL device, headless: a close man's name and
// number drawn into the shared "SHIRTBACK" target in his lettering colours,
// and a distant man's own shirt back holding them in level 0 with averaged
// mips, drawn from the texture. The target is kept as
// "test-output/ShirtBack.bmp" in the build tree for a person to look at.

#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "Core/graphics/Blitter2D.h"
#include "Core/graphics/DDS_Parser.h"
#include "Core/graphics/Graphics.h"
#include "Core/graphics/Palette.h"
#include "Core/graphics/Texture.h"
#include "Core/graphics/Viewport.h"
#include "Core/system/System.h"
#include "Core/text/Font.h"
#include "game/characters/Kit.h"
#include "game/characters/Man.h"
#include "game/characters/TextTexture.h"
#include "game/common/FileWrapper.h"
#include "tests/support/GlFixture.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestPaths.h"
#include "tools/character/KitFontWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

// Draws shirt lettering through the OpenGL device and compares single pixels with known colours.
// SetUp writes the font archive, starts engine, device and kit module, and gives one man a flat
// one-colour shirt back. One test renders into the shared target and copies it back to memory; the
// other composes a separate texture, reads its levels directly and then draws it on screen. Both
// use the layout that SetUp stores in the man, so changing the name, number or fixture fonts moves
// the checked coordinates.
constexpr uint32_t kBase = 0x3366CCu;
// The number fill is one step below the name fill because the number palette blends 255/256 of the
// way from outline to fill: 240 * 255 / 256 = 239, which is 0xEF.
constexpr uint32_t kFill = 0xF0F0F0u, kOutline = 0x000000u, kNumberFill = 0xEFEFEFu;

class ShirtBackGl : public ::testing::Test {
protected:
    TestTempDir data;
    std::unique_ptr<Man> man = std::make_unique<Man>();
    // Borrowed from Man_GetKit in SetUp; the fixture does not free it.
    Kit *kit = nullptr;

    void SetUp() override
    {
        // The archive has to be on disk before Kit_Init runs, since the kit fonts are loaded from
        // it.
        const std::vector<uint8_t> image = BigWriter_Build(KitFontWriter_FixtureArchive());
        ASSERT_TRUE(TestWriteFile(data.File("kits/fonts/KitFonts.big"), image.data(), image.size()));
        TestEngine_Start(64u << 20);
        File_SetDataFolder(data.path.c_str());
        File_Init(nullptr);
        BigFile_Init(nullptr);
        System_SetFileRoot(FILE_ROOT_DATA);
        FileWrapper_Init(nullptr);
        GlFixtureOptions o;
        o.width = 640;
        o.height = 512;
        o.palettes = true;
        std::string error;
        ASSERT_EQ(GlFixture_Start(o, &error), 0) << error;
        DDS_Parser_Init(nullptr);
        ASSERT_EQ(Font_Init(nullptr), 0);
        Kit_Init();
        ASSERT_NE(Kit_GetShirtBackTarget(), nullptr);
        ManLoadParams p;
        Man_GetDefaultLoadParams(&p);
        p.homeStrip = p.awayStrip = 0;
        Man_Load(&p);
        // Zeroing comes before the name, number and layout are filled in, because it would wipe
        // all three.
        memset(man.get(), 0, sizeof(Man));
        man->kit = 0;
        strcpy(man->desc.name, "AB");
        man->desc.shirtNumber = 7;
        kit = Man_GetKit(man.get());
        ASSERT_NE(kit, nullptr);
        // A plain palettised shirt back, as the kit archive's patterns are.
        TextureRecord *base = Texture_Create("HMSHIR_B", 256, 256, GPU_FMT_P8, 1, 0);
        ASSERT_NE(base, nullptr);
        Palette_SetEntry(Texture_GetPalette(base), 1, 0xFF000000u | kBase);
        // Every index is 1, so the whole shirt shows palette entry 1, the base colour. Entry and
        // indices are both written before the refresh.
        memset(Texture_GetIndexData(base, 0), 1, 256 * 256);
        Texture_RefreshFromPalette(base);
        kit->shirtBack = base;
        // Comes last because it needs the fonts, the kit and the man's name and number. "AB" is 14
        // wide, so it starts at 128 - 7 = 121.
        Kit_LayoutShirtText(man.get());
    }
    void TearDown() override
    {
        Man_UnLoad();
        Kit_Shutdown();
        FileWrapper_DeInit();
        TestEngine_Stop();
        File_SetDataFolder(nullptr);
    }
    // The shared target's pixels (0x00RRGGBB), row 0 at the top.
    static std::vector<uint32_t> ReadTarget()
    {
        std::vector<uint32_t> out;
        GpuDevice *d = Graphics_GetDevice();
        GpuSurface *level = nullptr, *sys = nullptr;
        if (d->GetSurfaceLevel(Texture_GetDeviceTexture(Kit_GetShirtBackTarget()), 0, 0, &level) != GPU_OK || !level)
            return out;
        if (d->CreateOffscreenPlainSurface(256, 256, GPU_FMT_A8R8G8B8, GPU_POOL_SYSTEMMEM, &sys) == GPU_OK && sys) {
            d->GetRenderTargetData(level, sys);
            GpuLockedBox box{};
            if (d->LockSurface(sys, nullptr, &box, GPU_LOCK_READONLY) == GPU_OK) {
                for (uint32_t y = 0; y < 256; ++y)
                    for (uint32_t x = 0; x < 256; ++x)
                        out.push_back(((const uint32_t *)((const uint8_t *)box.bits + y * box.rowPitch))[x] &
                                      0xFFFFFFu);
                d->UnlockSurface(sys);
            }
            d->Release(sys);
        }
        d->Release(level);
        return out;
    }
    static void Save(const std::vector<uint32_t> &p, const char *file)
    {
        namespace fs = std::filesystem;
        std::string relative = "test-output/";
        relative.append(file);
        const std::string path = TestPaths_BuildFile(relative);
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream out(path, std::ios::binary);
        // A row is 256 * 3 = 768 bytes, already a multiple of four, so BMP needs no row padding.
        // The total is 54 + 196608 = 196662.
        const uint32_t size = 54 + 256 * 256 * 3;
        uint8_t h[54] = {'B', 'M'};
        // Copies bytes because offsets such as 2 and 10 are not aligned for a 32-bit write.
        auto put = [&](int at, uint32_t v) { memcpy(h + at, &v, 4); };
        put(2, size), put(10, 54), put(14, 40), put(18, 256), put(22, 256), put(34, 256 * 256 * 3);
        h[26] = 1, h[28] = 24;
        out.write((const char *)h, 54);
        // A positive height in the header means the rows are stored bottom first, so the last row
        // is written first.
        for (int y = 255; y >= 0; --y)
            for (int x = 0; x < 256; ++x) {
                const uint32_t c = p[(size_t)y * 256 + x];
                const char bgr[3] = {(char)(c & 0xFF), (char)(c >> 8 & 0xFF), (char)(c >> 16 & 0xFF)};
                out.write(bgr, 3);
            }
    }
};

TEST_F(ShirtBackGl, CloseManIsLetteredOnTheSharedTarget)
{
    kit->archedName = 0;
    man->lod = 0;
    Kit_RenderShirtBack(man.get());
    std::vector<uint32_t> p = ReadTarget();
    ASSERT_EQ(p.size(), 256u * 256u);
    Save(p, "ShirtBack.bmp");
    // Captures p by reference, so the same lambda reads the new pixels after each later
    // ReadTarget.
    auto at = [&](int x, int y) { return p[(size_t)y * 256 + x]; };
    EXPECT_EQ(at(0, 0), kBase);
    EXPECT_EQ(at(255, 255), kBase);
    EXPECT_EQ(at(200, 150), kBase);
    // "AB" from (121, 26) in name colour 1 over its outline copies in colour 2.
    EXPECT_EQ(at(123, 29), kFill);
    EXPECT_EQ(at(131, 32), kFill);
    EXPECT_EQ(at(120, 25), kOutline);
    EXPECT_EQ(at(134, 34), kOutline);
    EXPECT_EQ(at(119, 29), kBase);
    // "7" from (124, 82): edge in number colour 2, inside in colour 1.
    EXPECT_EQ(at(124, 82), kOutline);
    EXPECT_EQ(at(127, 87), kNumberFill);
    EXPECT_EQ(at(123, 87), kBase);
    EXPECT_EQ(at(127, 94), kBase);

    // The arched name is centred on the shirt's middle, near the same height.
    kit->archedName = 1;
    Kit_RenderShirtBack(man.get());
    p = ReadTarget();
    int lettered = 0, left = 256, right = -1;
    for (int y = 20; y < 40; ++y)
        for (int x = 100; x < 156; ++x)
            if (at(x, y) == kFill) {
                ++lettered;
                left = std::min(left, x);
                right = std::max(right, x);
            }
    // This count guards the centre check below: with no pixel found, left 256 and right -1 would
    // average 127.5 and still pass.
    EXPECT_GT(lettered, 40);
    EXPECT_NEAR((left + right) / 2.0, 128.0, 2.0);
    EXPECT_EQ(at(127, 87), kNumberFill);
    // A man further than level 1 gets a plain bar in name colour 1 instead.
    man->lod = 2;
    Kit_RenderShirtBack(man.get());
    p = ReadTarget();
    // Column 127 is the gap between "A" (121..126) and "B" (from 128), so name fill here means a
    // bar and not letters.
    EXPECT_EQ(at(127, 29), kFill);
    EXPECT_EQ(at(121, 26), kFill);
    EXPECT_EQ(at(120, 29), kBase);
    // The bar is 8 high from 26, so its last row is 33 and row 34 is shirt again.
    EXPECT_EQ(at(127, 34), kBase);
}

TEST_F(ShirtBackGl, DistantManCarriesHisOwnMippedShirtBack)
{
    man->lod = 1;
    // With no texture passed in, a new one is made, which the test destroys at the end. No
    // background loading is open, so it is composed before the call returns.
    TextureRecord *t = Kit_CreateShirtBackTexture(man.get(), kit, nullptr);
    ASSERT_NE(t, nullptr);
    auto level = [&](int l) {
        TextTextureLevel lv;
        std::vector<uint32_t> out;
        EXPECT_EQ(TextTexture_LockLevel(t, l, 0, &lv), 0);
        // Here pitch counts pixels, unlike rowPitch in ReadTarget.
        for (uint32_t y = 0; y < lv.height; ++y)
            for (uint32_t x = 0; x < lv.width; ++x) out.push_back(lv.pixels[y * lv.pitch + x]);
        TextTexture_UnlockLevel(&lv);
        return out;
    };
    const std::vector<uint32_t> top = level(0);
    EXPECT_EQ(top[29 * 256 + 123], 0xFF000000u | kFill);
    EXPECT_EQ(top[87 * 256 + 127], 0xFF000000u | kNumberFill);
    EXPECT_EQ(top[0], 0xFF000000u | kBase);
    // Level 1 pixel (61, 14) averages level 0's (122..123, 28..29): all name fill.
    const std::vector<uint32_t> one = level(1);
    EXPECT_EQ(one[14 * 128 + 61], 0xFF000000u | kFill);
    // (60, 12) covers (120..121, 24..25): base, outline and fill mixed.
    uint32_t sum[3] = {};
    // k / 2 picks the row and k % 2 the column of the 2 x 2 box. Each channel is summed apart and
    // its quarter truncated, as the filter does.
    for (int k = 0; k < 4; ++k) {
        const uint32_t c = top[(size_t)(24 + k / 2) * 256 + 120 + k % 2];
        for (int ch = 0; ch < 3; ++ch) sum[ch] += c >> (8 * ch) & 0xFF;
    }
    EXPECT_EQ(one[12 * 128 + 60], 0xFF000000u | (sum[2] / 4) << 16 | (sum[1] / 4) << 8 | sum[0] / 4);
    // Level 6 is 4 x 4, so its first pixel covers level 0's top left 64 x 64, well clear of the
    // lettering.
    EXPECT_EQ(level(6)[0] & 0xFFFFFFu, kBase);

    // The device draws what was composed: the texture put 1:1 on the screen.
    Texture_SetFilter(t, GPU_TEXF_POINT, GPU_TEXF_POINT, GPU_TEXF_POINT);
    Viewport_Clear(1, 0xFF000000u);
    Texture_Set(t, 0);
    Blitter2DSprite sprite{0xFFFFFFFFu, 0, 1, 0, 1, 0, 256, 0, 256, 0};
    Blitter2D_DrawSprites(&sprite, 1);
    EXPECT_EQ(GlFixture_Pixel(123, 29), kFill);
    EXPECT_EQ(GlFixture_Pixel(127, 87), kNumberFill);
    // The screen was cleared to black, so the base colour here shows that the sprite's plain area
    // was drawn too.
    EXPECT_EQ(GlFixture_Pixel(10, 200), kBase);
    Texture_Destroy(t);
}

} // namespace
