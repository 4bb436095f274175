/*
 * Follows textures from creation or loading through upload and binding to loss and reset, on the
 * recording device. A texture keeps copies of its levels in memory; Texture_Set uploads them when
 * needed, and the tests then read the device's pixels back to compare. Paletted images keep their
 * indices apart and are expanded to true colour, so a palette change only shows after a refresh.
 * Some fixtures narrow the device capabilities before start to check what creation refuses. The
 * remaining tests cover level sizes, the pool limit, normal maps and screenshots.
 */
#include "TextureFixture.h"

#include "Core/system/Heap.h"

#include <cmath>
#include <cstring>

namespace {

class TextureTest : public TextureFixture {};

TEST_F(TextureTest, NamesAreAtMostSixteenCharactersAndFoundIgnoringCase)
{
    // Seventeen characters are refused, not cut short; the next line uses sixteen, the longest
    // name allowed.
    EXPECT_EQ(Texture_Create("abcdefghijklmnopq", 4, 4, GPU_FMT_A8R8G8B8, 1, 0), nullptr);
    TextureRecord *t = Texture_Create("abcdefghijklmnop", 4, 4, GPU_FMT_A8R8G8B8, 1, 0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(Texture_Find("ABCDEFGHIJKLMNOP"), t);
    // Differs only in case from a live name and is refused for that. The flag on the next call
    // lifts this check and gives a second, separate record.
    EXPECT_EQ(Texture_Create("ABCdefghijklmnop", 4, 4, GPU_FMT_A8R8G8B8, 1, 0), nullptr);
    TextureRecord *again = Texture_Create("ABCdefghijklmnop", 4, 4, GPU_FMT_A8R8G8B8, 1, TEXTURE_ALLOW_DUPLICATE);
    EXPECT_NE(again, nullptr);
    EXPECT_NE(again, t);
    // Room for sixteen characters and the terminating zero.
    char name[17];
    EXPECT_EQ(Texture_GetName(t, name), 1);
    EXPECT_STREQ(name, "abcdefghijklmnop");
    EXPECT_EQ(Texture_GetName(nullptr, name), 0);
}

// The name is looked up before the image is read, so the three garbage bytes do no harm while
// "Pointer" is live. Under a new name the same bytes have to be read, and the load fails.
TEST_F(TextureTest, LoadOfALiveNameReturnsItWithoutReadingTheImage)
{
    TextureRecord *t = Texture_Create("Pointer", 4, 4, GPU_FMT_A8R8G8B8, 1, 0);
    const uint8_t garbage[3] = {1, 2, 3};
    EXPECT_EQ(Texture_Load(garbage, sizeof garbage, "POINTER", 0, 0, 0), t);
    EXPECT_EQ(Texture_Load(garbage, sizeof garbage, "other", 0, 0, 0), nullptr);
}

TEST_F(TextureTest, P8IsAtrueColourTextureRefilledFromItsPalette)
{
    TextureRecord *t = Texture_Create("kit", 4, 2, GPU_FMT_P8, 1, 0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->format, (uint32_t)GPU_FMT_A8R8G8B8);
    EXPECT_EQ(t->sourceFormat, (uint32_t)GPU_FMT_P8);
    PaletteRecord *p = Texture_GetPalette(t);
    ASSERT_NE(p, nullptr);
    uint8_t *idx = (uint8_t *)Texture_GetIndexData(t, 0);
    ASSERT_NE(idx, nullptr);
    // The indices alternate 0, 1, 0, 1, so pixel 0 shows palette entry 0 and pixel 7 shows entry
    // 1.
    for (int i = 0; i < 8; ++i) idx[i] = (uint8_t)(i & 1);
    Palette_SetEntry(p, 0, 0xFF102030u);
    Palette_SetEntry(p, 1, 0x80405060u);
    Texture_Set(t, 0);
    std::vector<uint32_t> px = DeviceLevel32(t);
    ASSERT_EQ(px.size(), 8u);
    EXPECT_EQ(px[0], 0xFF102030u);
    EXPECT_EQ(px[7], 0x80405060u);
    // The texture notes the palette version it was filled from; a difference between the two marks
    // its pixels as out of date.
    EXPECT_EQ(t->paletteVersion, p->version);
    // A palette change recolours at the next set, and only then.
    Palette_SetEntry(p, 1, 0xFFFFFFFFu);
    EXPECT_EQ(DeviceLevel32(t)[1], 0x80405060u);
    Texture_Set(t, 0);
    EXPECT_EQ(DeviceLevel32(t)[1], 0xFFFFFFFFu);
    // Refreshing every texture at once does the same.
    Palette_SetEntry(p, 0, 0xFF000001u);
    Texture_RefreshAllFromPalettes();
    EXPECT_EQ(DeviceLevel32(t)[0], 0xFF000001u);
}

TEST_F(TextureTest, SharedPaletteRecoloursEveryTexture)
{
    PaletteRecord *shared = Palette_Create(1);
    TextureRecord *a = Texture_CreateFromImage("a", 4, 4, GPU_FMT_P8, 1, 0, nullptr, 0, 0);
    ASSERT_EQ(a, nullptr); // no data and no 0x04 flag: refused
    // The image holds 256 palette entries of four bytes, then one index byte for each of the 16
    // pixels.
    std::vector<uint8_t> image(1024 + 16, 0);
    image[4 * 1 + 0] = 0xFF; // entry 1 red
    image[4 * 1 + 3] = 0xFF;
    for (int i = 0; i < 16; ++i) image[1024 + i] = 1;
    a = Texture_CreateFromImage("a", 4, 4, GPU_FMT_P8, 1, TEXTURE_KEEP_COPIES, image.data(), (uint32_t)image.size(), 0);
    ASSERT_NE(a, nullptr);
    // Palette bytes in the image run red, green, blue, alpha, while the texture stores ARGB words.
    // Bytes FF 00 00 FF therefore become 0xFFFF0000.
    EXPECT_EQ(((uint32_t *)Texture_GetLevelData(a, 0))[0], 0xFFFF0000u);
    // Attaching to a texture that has a palette copies the colours across.
    Palette_SetEntry(shared, 1, 0xFF00FF00u);
    Texture_SetPalette(a, shared);
    Texture_Set(a, 0);
    EXPECT_EQ(DeviceLevel32(a)[5], 0xFF00FF00u);
    Palette_Release(shared);
}

TEST_F(TextureTest, ImageDataMustHoldEveryLevel)
{
    // Two levels need 4 * 4 * 4 + 2 * 2 * 4 = 80 bytes, and the buffer is one short at 79.
    std::vector<uint8_t> data(4 * 4 * 4 + 2 * 2 * 4 - 1, 0x7F);
    EXPECT_EQ(Texture_CreateFromImage("short", 4, 4, GPU_FMT_A8R8G8B8, 2, 0, data.data(), (uint32_t)data.size(), 0),
              nullptr);
    // A refused image must leave no record behind, or its name would block the later attempts.
    EXPECT_EQ(Texture_Find("short"), nullptr);
    data.push_back(0x7F);
    // The buffer now has exactly 80 bytes, but with 1 as the last argument they are still not
    // enough. With 0 they are.
    EXPECT_EQ(Texture_CreateFromImage("short", 4, 4, GPU_FMT_A8R8G8B8, 2, 0, data.data(), (uint32_t)data.size(), 1),
              nullptr);
    EXPECT_NE(Texture_CreateFromImage("short", 4, 4, GPU_FMT_A8R8G8B8, 2, 0, data.data(), (uint32_t)data.size(), 0),
              nullptr);
}

TEST_F(TextureTest, Dxt1OfFourByFourBecomesTrueColour)
{
    uint32_t argb[16];
    // The upper two rows are red and the lower two blue, so the single block holds both of its end
    // colours.
    for (int i = 0; i < 16; ++i) argb[i] = i < 8 ? 0xFFFF0000u : 0xFF0000FFu;
    std::vector<uint8_t> blocks = DdsWriter_EncodeDxt(DDSW_DXT1, 4, 4, argb);
    TextureRecord *t = Texture_CreateFromImage("dxt", 4, 4, GPU_FMT_DXT1, 1, TEXTURE_KEEP_COPIES, blocks.data(),
                                               (uint32_t)blocks.size(), 0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->format, (uint32_t)GPU_FMT_A8R8G8B8);
    const uint32_t *level = (const uint32_t *)Texture_GetLevelData(t, 0);
    // DXT1 keeps five bits of red and blue. 255 becomes 31, and decoding shifts it back to 31 * 8
    // = 248, or 0xF8, without filling the low bits.
    EXPECT_EQ(level[0], 0xFFF80000u);
    EXPECT_EQ(level[15], 0xFF0000F8u);
}

// Base for tests on a device with limited texture capabilities. They have to be set in Configure,
// because the device is already running when a test body begins.
class TextureCapsTest : public TextureFixture {
protected:
    uint32_t caps = 0;
    void Configure() override { config.caps.textureCaps = caps; }
};

class TexturePow2Test : public TextureCapsTest {
protected:
    void Configure() override
    {
        config.caps.textureCaps = GPU_PTEXCAPS_ALPHA | GPU_PTEXCAPS_MIPMAP | GPU_PTEXCAPS_POW2;
    }
};

TEST_F(TexturePow2Test, NonPowerOfTwoIsRefused)
{
    EXPECT_EQ(Texture_Create("odd", 100, 64, GPU_FMT_A8R8G8B8, 1, 0), nullptr);
    EXPECT_NE(Texture_Create("even", 128, 64, GPU_FMT_A8R8G8B8, 1, 0), nullptr);
}

class TextureConditionalTest : public TextureCapsTest {
protected:
    void Configure() override
    {
        config.caps.textureCaps =
            GPU_PTEXCAPS_ALPHA | GPU_PTEXCAPS_MIPMAP | GPU_PTEXCAPS_POW2 | GPU_PTEXCAPS_NONPOW2CONDITIONAL;
    }
};

// With the conditional flag a 100 pixel wide texture is allowed, but its minifying and mip filters
// are brought down to point. Magnifying stays linear.
TEST_F(TextureConditionalTest, NonPowerOfTwoGetsPointFilters)
{
    TextureRecord *t = Texture_Create("odd", 100, 64, GPU_FMT_A8R8G8B8, 1, 0);
    ASSERT_NE(t, nullptr);
    uint32_t mag = 0, min = 0, mip = 0;
    Texture_GetFilter(t, &mag, &min, &mip);
    EXPECT_EQ(mag, (uint32_t)GPU_TEXF_LINEAR);
    EXPECT_EQ(min, (uint32_t)GPU_TEXF_POINT);
    EXPECT_EQ(mip, (uint32_t)GPU_TEXF_POINT);
}

class TextureNoMipTest : public TextureCapsTest {
protected:
    // The square-only flag stands alone, so the device offers neither mip levels nor alpha
    // textures.
    void Configure() override { config.caps.textureCaps = GPU_PTEXCAPS_SQUAREONLY; }
};

// Each refused texture breaks one rule: two levels, unequal sides, or an alpha format. The last
// breaks none and is accepted.
TEST_F(TextureNoMipTest, CapabilitiesRefuseLevelsSidesAndAlpha)
{
    EXPECT_EQ(Texture_Create("mips", 8, 8, GPU_FMT_X8R8G8B8, 2, 0), nullptr);
    EXPECT_EQ(Texture_Create("wide", 16, 8, GPU_FMT_X8R8G8B8, 1, 0), nullptr);
    EXPECT_EQ(Texture_Create("alpha", 8, 8, GPU_FMT_A8R8G8B8, 1, 0), nullptr);
    EXPECT_NE(Texture_Create("plain", 8, 8, GPU_FMT_X8R8G8B8, 1, 0), nullptr);
}

TEST_F(TextureTest, ClearingAStageTakesTheBlendFromTheLastFilledStage)
{
    TextureRecord *t0 = Texture_Create("t0", 4, 4, GPU_FMT_A8R8G8B8, 1, 0);
    TextureRecord *t1 = Texture_Create("t1", 4, 4, GPU_FMT_A8R8G8B8, 1, 0);
    TextureRecord *t2 = Texture_Create("t2", 4, 4, GPU_FMT_A8R8G8B8, 1, 0);
    Texture_SetBlend(t0, GPU_BLEND_ONE, GPU_BLEND_ZERO, GPU_BLENDOP_ADD);
    Texture_Set(t0, 0);
    Texture_Set(t2, 2);
    // Sets a source blend that belongs to none of the textures, to show whether clearing the stage
    // overwrites it.
    RenderState_SetSrcBlend(GPU_BLEND_DESTCOLOR);
    // Stage 1 is empty, so the blend comes from t0 on stage 0: the source blend goes back to ONE.
    // The cleared stage also has both of its operations disabled.
    Texture_Set(nullptr, 2);
    EXPECT_EQ(DeviceRenderState(GPU_RS_SRCBLEND), (uint32_t)GPU_BLEND_ONE);
    EXPECT_EQ(RenderState_GetTextureStageState(2, GPU_TSS_COLOROP), (uint32_t)GPU_TOP_DISABLE);
    EXPECT_EQ(RenderState_GetTextureStageState(2, GPU_TSS_ALPHAOP), (uint32_t)GPU_TOP_DISABLE);

    // Stage 1 is now filled with t1, which was given no blend here. Clearing stage 2 then leaves
    // the source blend as it was set by hand.
    Texture_Set(t1, 1);
    Texture_Set(t2, 2);
    RenderState_SetSrcBlend(GPU_BLEND_DESTCOLOR);
    Texture_Set(nullptr, 2);
    EXPECT_EQ(DeviceRenderState(GPU_RS_SRCBLEND), (uint32_t)GPU_BLEND_DESTCOLOR);
}

TEST_F(TextureTest, DisabledStagesAreLeftAlone)
{
    TextureRecord *t = Texture_Create("t", 4, 4, GPU_FMT_A8R8G8B8, 1, 0);
    Texture_EnableStages(0);
    EXPECT_EQ(Texture_AllStagesEnabled(), 0);
    // The log is emptied after the stages are switched off, so any call left in it would come from
    // the two sets below.
    GpuNull_ClearLog(gpu);
    Texture_Set(t, 0);
    Texture_Set(nullptr, 1);
    EXPECT_EQ(GpuNull_GetLog(gpu).size(), 0u);
    // The switch comes first and the stage second: this turns stage 0 back on. The set ignored
    // earlier was not remembered as a binding, so the same texture is bound now.
    Texture_EnableStage(1, 0);
    Texture_Set(t, 0);
    EXPECT_EQ(Count("SetTexture 0"), 1);
    // Setting it again while clean and bound makes no bind.
    Texture_Set(t, 0);
    EXPECT_EQ(Count("SetTexture 0"), 1);
}

// The first set uploads the levels and then frees the copies in memory, after which
// Texture_GetLevelData returns null. Code that wants to read or change pixels later has to create
// the texture with TEXTURE_KEEP_COPIES.
TEST_F(TextureTest, UploadFreesTheCopiesUnlessKept)
{
    TextureRecord *freed = Texture_Create("freed", 8, 8, GPU_FMT_A8R8G8B8, 2, 0);
    TextureRecord *kept = Texture_Create("kept", 8, 8, GPU_FMT_A8R8G8B8, 2, TEXTURE_KEEP_COPIES);
    ASSERT_NE(Texture_GetLevelData(freed, 1), nullptr);
    ((uint32_t *)Texture_GetLevelData(freed, 0))[9] = 0x12345678u;
    Texture_Set(freed, 0);
    Texture_Set(kept, 1);
    EXPECT_EQ(Texture_GetLevelData(freed, 0), nullptr);
    EXPECT_NE(Texture_GetLevelData(kept, 1), nullptr);
    // The pixel written before the set is on the device although its copy is gone.
    EXPECT_EQ(DeviceLevel32(freed)[9], 0x12345678u);
    EXPECT_EQ(freed->dirty, 0);
}

// The loss hooks release the device textures of render targets and dynamic textures, and the reset
// hooks make them again. A managed texture keeps the same device object throughout.
TEST_F(TextureTest, RenderTargetsComeBackAfterAReset)
{
    TextureRecord *rt = Texture_Create("rt", 64, 32, GPU_FMT_A8R8G8B8, 3, TEXTURE_RENDER_TARGET);
    TextureRecord *dyn = Texture_Create("dyn", 16, 16, GPU_FMT_A8R8G8B8, 3, TEXTURE_DYNAMIC);
    TextureRecord *managed = Texture_Create("man", 16, 16, GPU_FMT_A8R8G8B8, 3, 0);
    ASSERT_NE(rt, nullptr);
    // Three levels were asked for, but a render target gets one.
    EXPECT_EQ(rt->levelCount, 1u);
    GpuTexture *before = managed->deviceTexture;
    System_RunDeviceLostHooks();
    EXPECT_EQ(rt->deviceTexture, nullptr);
    EXPECT_EQ(dyn->deviceTexture, nullptr);
    EXPECT_EQ(managed->deviceTexture, before);
    System_RunDeviceResetHooks();
    ASSERT_NE(rt->deviceTexture, nullptr);
    ASSERT_NE(dyn->deviceTexture, nullptr);
    // The dynamic texture was also asked for with three levels, and its new device texture has
    // one.
    EXPECT_EQ(gpu->GetLevelCount(dyn->deviceTexture), 1);
}

TEST_F(TextureTest, LevelSizes)
{
    struct Case { uint32_t format, w, h, level, size; };
    // Sizes are in bytes, with each side halved per level but never below 1. A8R8G8B8 at 8 x 4 is
    // 128; its level 3 is 1 x 1 and takes 4. DXT1 counts blocks of 4 x 4 pixels at 8 bytes: 8 x 8
    // is four blocks, or 32, and the 2 x 2 level still takes a whole block.
    const Case cases[] = {
        {GPU_FMT_A8R8G8B8, 8, 4, 0, 128}, {GPU_FMT_A8R8G8B8, 8, 4, 3, 4},  {GPU_FMT_R5G6B5, 8, 4, 1, 16},
        {GPU_FMT_DXT1, 8, 8, 0, 32},      {GPU_FMT_DXT1, 8, 8, 2, 8},      {GPU_FMT_DXT5, 6, 6, 0, 16},
        {GPU_FMT_P8, 5, 3, 0, 15},        {TEXTURE_FMT_YUY2, 8, 2, 0, 8},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Texture_LevelSize(c.format, c.w, c.h, c.level), c.size) << c.format << " level " << c.level;
}

TEST_F(TextureTest, PoolRunsOutWithAResult)
{
    // The fixture has already started the module with its defaults, so it is shut down before the
    // smaller pool is set up.
    Texture_DeInit();
    TextureParams params;
    Texture_GetDefaults(&params);
    params.count = 2;
    ASSERT_EQ(Texture_Init(&params), 0);
    EXPECT_NE(Texture_Create("a", 4, 4, GPU_FMT_A8R8G8B8, 1, 0), nullptr);
    EXPECT_NE(Texture_Create("b", 4, 4, GPU_FMT_A8R8G8B8, 1, 0), nullptr);
    EXPECT_EQ(Texture_Create("c", 4, 4, GPU_FMT_A8R8G8B8, 1, 0), nullptr);
    // The refused third texture does not raise the high-water mark.
    EXPECT_EQ(Texture_GetPoolStats()->highWater, 2u);
}

// Heights rise by 100 per column and are equal down each column, so the normal leans left and has
// no vertical part.
TEST_F(TextureTest, HeightMapBecomesANormalMapAtUpload)
{
    TextureRecord *t = Texture_Create("bump", 3, 3, GPU_FMT_A8R8G8B8, 1, TEXTURE_NORMAL_MAP | TEXTURE_KEEP_COPIES);
    ASSERT_NE(t, nullptr);
    uint32_t *px = (uint32_t *)Texture_GetLevelData(t, 0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) px[y * 3 + x] = (uint32_t)(x * 100) << 16; // height in red
    Texture_Upload(t);
    // The slope adds up three rows of right minus left, each 200 / 255, and divides by 6, giving
    // about -0.392. Normalised with z = 1 and mapped from -1..1 to 0..255, red is 80 and blue 246.
    // Green is 127, the middle value cut to an integer.
    float nx = -(3 * 200 / 255.0f) / 6.0f, nz = 1.0f;
    float len = std::sqrt(nx * nx + nz * nz);
    uint32_t expect = 0xFF000000u | (uint32_t)(int)((nx / len + 1) * 127.5f) << 16 | 127u << 8 |
                      (uint32_t)(int)((nz / len + 1) * 127.5f);
    EXPECT_EQ(DeviceLevel32(t)[4], expect);
    // At the border the missing column is the pixel's own.
    float bx = -(3 * 100 / 255.0f) / 6.0f, blen = std::sqrt(bx * bx + 1);
    EXPECT_EQ(DeviceLevel32(t)[3] >> 16 & 0xFF, (uint32_t)(int)((bx / blen + 1) * 127.5f));
}

// The file is a 14-byte header and a 40-byte information block, 54 bytes together, followed by
// three bytes per pixel.
TEST_F(TextureTest, ScreenshotIsATwentyFourBitBitmap)
{
    uint8_t *bmp = nullptr;
    uint32_t size = 0;
    ASSERT_EQ(Texture_MakeScreenshotBmp(&bmp, &size), 0);
    // Windowed: the desktop's size (1024 x 768 on the recording device).
    EXPECT_EQ(size, 1024u * 768u * 3u + 54u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(bmp[10], 54);
    EXPECT_EQ(bmp[14], 40);
    // Header fields are little-endian; the low two bytes are enough for a width of 1024.
    EXPECT_EQ(bmp[18] | bmp[19] << 8, 1024);
    EXPECT_EQ(bmp[28], 24);
    // The buffer belongs to the caller, who has to give it back to the heap.
    Heap_Free(bmp);
}

// Rows of a 24-bit bitmap are padded to whole words: 1366 pixels take
// 4098 bytes and two of padding.
class OddWidthScreenshotTest : public TextureFixture {
protected:
    void Configure() override
    {
        // The width is set before the device starts, since a windowed screenshot takes the
        // desktop's size. Four rows are enough to show the padding and keep the picture small.
        config.desktop.width = 1366;
        config.desktop.height = 4;
    }
};

TEST_F(OddWidthScreenshotTest, RowsArePaddedToWholeWords)
{
    uint8_t *bmp = nullptr;
    uint32_t size = 0;
    ASSERT_EQ(Texture_MakeScreenshotBmp(&bmp, &size), 0);
    // Four rows of 4100 bytes and 54 bytes of headers make 16454.
    EXPECT_EQ(size, 4100u * 4u + 54u);
    // The size stored in the header must count the padding too, or it would disagree with the
    // buffer's length.
    EXPECT_EQ((uint32_t)(bmp[2] | bmp[3] << 8 | bmp[4] << 16 | bmp[5] << 24), size);
    EXPECT_EQ(bmp[18] | bmp[19] << 8, 1366);
    EXPECT_EQ(bmp[22], 4);
    Heap_Free(bmp);
}

} // namespace
