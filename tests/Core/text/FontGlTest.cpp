// Text drawn on the OpenGL device, headless: the pixels of a string fall
// where the measuring functions say.
#include "tests/Core/text/PcfBuilder.h"

#include "Core/file/BigFile.h"
#include "Core/graphics/Blitter2D.h"
#include "Core/graphics/DDS_Parser.h"
#include "Core/graphics/Graphics.h"
#include "Core/graphics/Palette.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Shader.h"
#include "Core/graphics/Texture.h"
#include "Core/graphics/Viewport.h"
#include "Core/text/Font.h"
#include "tools/common/DdsWriter.h"
#include "tests/support/GlFixture.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const uint32_t kWidth = 320, kHeight = 256; // half the layout: 2 units a pixel
const uint32_t kBack = 0xFF202020u, kInk = 0xFFFF0000u;

class FontGl : public ::testing::Test {
protected:
    FontRecord *font = nullptr;
    std::vector<uint32_t> frame;

    void SetUp() override
    {
        TestEngine_Start();
        GlFixtureOptions o;
        o.width = kWidth;
        o.height = kHeight;
        o.palettes = true;
        std::string error;
        ASSERT_EQ(GlFixture_Start(o, &error), 0) << error;
        DDS_Parser_Init(nullptr);
        Blitter2D_SetPixelOffset(-0.5f, -0.5f);
        Viewport_Select(nullptr);
        Viewport_ClearAll(kBack);
        ASSERT_EQ(Font_Init(nullptr), 0);

        // A 32 x 16 atlas of solid blocks: 'I' 4 x 8 texels, 'M' 8 x 8, 'o' 6 x 8
        // with its bottom half clear, so a glyph's own shape shows.
        std::vector<uint32_t> px(32 * 16, 0x00FFFFFFu);
        auto fill = [&](uint32_t x0, uint32_t y0, uint32_t w, uint32_t h) {
            for (uint32_t y = y0; y < y0 + h; ++y)
                for (uint32_t x = x0; x < x0 + w; ++x) px[y * 32 + x] = 0xFFFFFFFFu;
        };
        fill(0, 0, 4, 8);
        fill(8, 0, 8, 8);
        fill(20, 0, 6, 4);
        std::vector<uint8_t> dds = DdsWriter_Write(21, 32, 16, px.data(), 1, 1);
        TextureRecord *t = Texture_Load(dds.data(), (uint32_t)dds.size(), "glyphs", 0, 0, 0);
        ASSERT_NE(t, nullptr);
        PcfDesc d;
        d.space = 6;
        d.letterSpacing = 2;
        d.lineGap = 4;
        d.glyphs = {{'I', 0, 0, 4, 8, {{'M', -2}}}, {'M', 8, 0, 8, 8, {}}, {'o', 20, 0, 6, 8, {}}};
        std::vector<uint8_t> pcf = PcfBuild(d);
        font = Font_Create(pcf.data(), (uint32_t)pcf.size(), t);
        ASSERT_NE(font, nullptr);
        // At scale 2 a texel spans two layout units, that is one pixel, so
        // glyph edges land on pixel edges.
        Font_SetStyle(font, 0, 1, 2, 2);
    }
    void TearDown() override { TestEngine_Stop(); }

    void Draw(const char *text, float x, float y, uint32_t flags)
    {
        Graphics_BeginScene();
        Font_PrintEx(font, text, x, y, flags, kInk, 1.0f);
        Graphics_EndScene();
        ReadFrame();
    }
    void ReadFrame()
    {
        frame = GlFixture_ReadBackBuffer();
    }
    // The pixel holding layout point (x, y).
    uint32_t At(float x, float y) { return frame[(uint32_t)(y / 2) * kWidth + (uint32_t)(x / 2)]; }
    // The inked box in layout units (pixel edges times 2); false when nothing is inked.
    bool InkBox(float *x0, float *y0, float *x1, float *y1)
    {
        int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
        for (int y = 0; y < (int)kHeight; ++y)
            for (int x = 0; x < (int)kWidth; ++x)
                if (frame[y * kWidth + x] == kInk) {
                    minX = std::min(minX, x), maxX = std::max(maxX, x);
                    minY = std::min(minY, y), maxY = std::max(maxY, y);
                }
        if (maxX < 0) return false;
        *x0 = minX * 2.0f, *y0 = minY * 2.0f, *x1 = (maxX + 1) * 2.0f, *y1 = (maxY + 1) * 2.0f;
        return true;
    }
};

TEST_F(FontGl, InkCoversTheMeasuredBoxForEveryAnchor)
{
    // Width with spacing after the last glyph; the ink stops before it.
    float h = 0;
    float w = Font_GetStringWidth(font, "IMo", &h) - 2 * 2; // letter spacing 2 at x scale 2
    ASSERT_FLOAT_EQ(w, 8 + 4 - 4 + 16 + 4 + 12);            // kerning (I, M, -2) at scale 2
    ASSERT_FLOAT_EQ(h, 16);
    struct Case {
        uint32_t flags;
        float left, top; // where the box should start for the point (200, 100)
    } cases[] = {
        {FONT_LEFT | FONT_TOP, 200, 100},
        {0, 200 - w, 100 - h},                         // bottom-right corner at the point
        {FONT_HCENTRE | FONT_VCENTRE, 200 - w / 2, 100 - h / 2},
        {FONT_LEFT, 200, 100 - h},
    };
    for (const Case &c : cases) {
        Viewport_ClearAll(kBack);
        Draw("IMo", 200, 100, c.flags);
        float x0, y0, x1, y1;
        ASSERT_TRUE(InkBox(&x0, &y0, &x1, &y1)) << c.flags;
        EXPECT_NEAR(x0, c.left, 2.0f) << c.flags;
        EXPECT_NEAR(x1, c.left + w, 2.0f) << c.flags;
        EXPECT_NEAR(y0, c.top, 2.0f) << c.flags;
        EXPECT_NEAR(y1, c.top + h, 2.0f) << c.flags;
    }
}

TEST_F(FontGl, GlyphsSitWhereThePenPutsThem)
{
    Draw("I M\\no", 100, 100, FONT_LEFT | FONT_TOP);
    // I: 100..108; a space of 12 keeps the pair: M at 108 + 4 + 12 - 4 = 120..136.
    EXPECT_EQ(At(104, 108), kInk);
    EXPECT_EQ(At(113, 108), kBack); // the gap
    EXPECT_EQ(At(122, 104), kInk);
    EXPECT_EQ(At(134, 114), kInk);
    EXPECT_EQ(At(138, 108), kBack);
    // The second line starts a line height (16 + 8) lower; 'o' is inked only
    // in its top half.
    EXPECT_EQ(At(104, 126), kInk);
    EXPECT_EQ(At(104, 134), kBack);
    EXPECT_EQ(At(114, 126), kBack);
}

TEST_F(FontGl, RotatedQuarterTurnStandsTheTextUp)
{
    Graphics_BeginScene();
    Font_PrintRotated(font, "MM", 300, 300, FONT_LEFT | FONT_TOP, kInk, 1.0f, Font_DegreesToRadians(90));
    Graphics_EndScene();
    ReadFrame();
    float x0, y0, x1, y1;
    ASSERT_TRUE(InkBox(&x0, &y0, &x1, &y1));
    // Turned by +90 degrees the text runs upwards from (300, 300) and its
    // lines grow to the right.
    EXPECT_NEAR(x0, 300, 2.5f);
    EXPECT_NEAR(x1, 300 + 16, 4.5f);
    EXPECT_NEAR(y1, 300, 2.5f);
    EXPECT_NEAR(y0, 300 - Font_GetStringWidth(font, "MM", nullptr), 4.5f);
}

// The default data's front-end fonts, made by the build
// (<build>/bin/data/frontend/fonts.big); empty when they are missing.
std::vector<uint8_t> ReadBuiltFonts()
{
    std::ifstream in(TestPaths_BuildFile("bin/data/frontend/fonts.big"), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST_F(FontGl, GeneratedFontsInkInsideTheirMeasuredBox)
{
    std::vector<uint8_t> big = ReadBuiltFonts();
    ASSERT_FALSE(big.empty()) << "the build makes bin/data/frontend/fonts.big";
    uint32_t size = (uint32_t)big.size();
    for (const char *name : {"SwissLi_13", "Swiss_20"}) {
        std::string dds = std::string(name) + ".dds", pcf = std::string(name) + ".pcf";
        int32_t di = BigFile_MemFind(big.data(), size, dds.c_str());
        int32_t pi = BigFile_MemFind(big.data(), size, pcf.c_str());
        ASSERT_GE(di, 0) << name;
        ASSERT_GE(pi, 0) << name;
        TextureRecord *t = Texture_Load(BigFile_MemGetData(big.data(), size, di), BigFile_MemGetSize(big.data(), size, di),
                                        name, 0, 0, 0);
        ASSERT_NE(t, nullptr) << name;
        FontRecord *f = Font_Create(BigFile_MemGetData(big.data(), size, pi), BigFile_MemGetSize(big.data(), size, pi), t);
        ASSERT_NE(f, nullptr) << name;
        Font_SetStyle(f, 0, 1, 2, 2); // a texel a pixel

        const char *text = "Wolf AVery (Jaguar)\nTy\xE9";
        float h = 0, w = Font_GetStringWidth(f, text, &h);
        Viewport_ClearAll(kBack);
        Graphics_BeginScene();
        Font_PrintEx(f, text, 40, 60, FONT_LEFT | FONT_TOP, kInk, 1.0f);
        Graphics_EndScene();
        ReadFrame();
        // Any touched pixel counts as ink (edges are blended).
        int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
        for (int y = 0; y < (int)kHeight; ++y)
            for (int x = 0; x < (int)kWidth; ++x)
                if (frame[y * kWidth + x] != kBack) {
                    minX = std::min(minX, x), maxX = std::max(maxX, x);
                    minY = std::min(minY, y), maxY = std::max(maxY, y);
                }
        ASSERT_GE(maxX, 0) << name;
        // In layout units; a pixel is 2 units.
        EXPECT_GE(minX * 2.0f, 40 - 2) << name;
        EXPECT_LE((maxX + 1) * 2.0f, 40 + w + 2) << name;
        EXPECT_GT((maxX + 1) * 2.0f, 40 + w - 12) << name; // the ink reaches the measured end
        EXPECT_GE(minY * 2.0f, 60 - 2) << name;
        EXPECT_LE((maxY + 1) * 2.0f, 60 + h + 2) << name;
        EXPECT_GT((maxY + 1) * 2.0f, 60 + h / 2) << name; // the second line is drawn
        Font_Destroy(&f);
        Texture_Destroy(t);
    }
}

} // namespace
