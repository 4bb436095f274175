// The default data's sprites, fonts and string tables through the game's own
// loaders: a sprite frame and a line of text on the OpenGL device, headless,
// and every text key in every language.
#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "Core/graphics/Blitter2D.h"
#include "Core/graphics/DDS_Parser.h"
#include "Core/graphics/Graphics.h"
#include "Core/graphics/Palette.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Shader.h"
#include "Core/graphics/Texture.h"
#include "Core/graphics/Viewport.h"
#include "Core/system/System.h"
#include "Core/text/Font.h"
#include "Core/text/Language.h"
#include "game/shell/GameHooks.h"
#include "game/data/GameSettings.h"
#include "game/ui/TextResource.h"
#include "game/ui/frontend/FeSprite.h"
#include "game/ui/frontend/ScriptHost.h"
#include "tools/common/DdsWriter.h"
#include "tests/support/GlFixture.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

const uint32_t kWidth = 320, kHeight = 256; // half the layout: 2 units a pixel
// Opaque dark grey. Pixels are compared without their alpha, so tests mask this with 0xFFFFFF too.
const uint32_t kBack = 0xFF202020u;

// Points the file layer at the data folder of the build. The three archives are checked first, so
// absent data is reported by name here and not as a puzzling load failure later on.
void StartFiles()
{
    const std::string data = TestPaths_BuildFile("bin/data");
    ASSERT_FALSE(TestReadFile(data + "/frontend/textures.big").empty()) << "the build makes the sprite textures";
    ASSERT_FALSE(TestReadFile(data + "/frontend/fonts.big").empty()) << "the build makes the fonts";
    ASSERT_FALSE(TestReadFile(data + "/frontend/strings/lang.big").empty()) << "the build makes the string tables";
    File_SetDataFolder(data.c_str());
    File_Init(nullptr);
    BigFile_Init(nullptr);
    System_SetFileRoot(FILE_ROOT_DATA);
}

class DefaultTextGl : public ::testing::Test {
protected:
    // The last frame read back, row by row with kWidth pixels to a row. At() looks into this copy,
    // so ReadFrame() has to follow each drawing before a pixel is tested. Layout point (120, 120)
    // is pixel (60, 60), index 60 * 320 + 60 = 19260.
    std::vector<uint32_t> frame;
    // The engine comes up first and the device second, since the parser, blitter, viewport and
    // font set-up build on them. A device that fails to start gives a non-zero result and its
    // reason in error.
    void SetUp() override
    {
        TestEngine_Start(32u << 20);
        GlFixtureOptions o;
        o.width = kWidth;
        o.height = kHeight;
        o.palettes = true;
        std::string error;
        ASSERT_EQ(GlFixture_Start(o, &error), 0) << error;
        DDS_Parser_Init(nullptr);
        Blitter2D_SetPixelOffset(-0.5f, -0.5f);
        Viewport_Select(nullptr);
        ASSERT_EQ(Font_Init(nullptr), 0);
        StartFiles();
    }
    // Sprites and text resources are released while the engine still runs; stopping it comes last.
    void TearDown() override
    {
        FeSprite_FreeAll();
        TextResource_DeInit();
        File_SetDataFolder(nullptr);
        TestEngine_Stop();
    }
    void ReadFrame()
    {
        frame = GlFixture_ReadBackBuffer();
    }
    // The pixel holding layout point (x, y), without its alpha.
    uint32_t At(float x, float y) { return frame[(uint32_t)(y / 2) * kWidth + (uint32_t)(x / 2)] & 0xFFFFFFu; }
};

TEST_F(DefaultTextGl, SpriteFrameMirroredAndTextWhereMeasured)
{
    // The script host is needed just while the sprites load, so it is closed again before anything
    // is drawn.
    ScriptHost_Open();
    ASSERT_EQ(FeSprite_LoadAll(), 0);
    ScriptHost_Close();
    TextResource_Init();
    FontRecord *font = TextResource_GetDefaultFont();
    ASSERT_NE(font, nullptr) << "SwissLi_13";

    // "LeftArrow": the right arrow mirrored, a grid of two frames; frame 1 is
    // the highlighted (yellow) arrow. 8 x 8 texels drawn 8 layout units each.
    FeSpriteRecord *arrow = FeSprite_Find("LeftArrow");
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(arrow->texture, nullptr);
    // Point sampling keeps neighbouring texels from blending, so the colours below can be compared
    // exactly.
    Texture_SetFilter(arrow->texture, GPU_TEXF_POINT, GPU_TEXF_POINT, GPU_TEXF_NONE);
    FeSprite_SetPosition(arrow, 40, 40);
    EXPECT_FLOAT_EQ(arrow->draw.xRight - arrow->draw.xLeft, 8);
    // Stretches the 8 unit sprite to 64 units by moving its far corners. A texel then covers 4 x 4
    // pixels, and its middle is well away from its edges.
    arrow->draw.xRight = 40 + 64;
    arrow->draw.yBottom = 40 + 64;
    // Compared byte for byte after the draw: showing frame 1 must not leave that frame's
    // coordinates behind in the sprite.
    Blitter2DSprite kept = arrow->draw;

    const char *text = "Kick off";
    float h = 0, w = Font_GetStringWidth(font, text, &h);
    ASSERT_GT(w, 0);
    Viewport_ClearAll(kBack);
    Graphics_BeginScene();
    FeSprite_DrawFrame(arrow, 1);
    Font_PrintEx(font, text, 200, 300, FONT_LEFT | FONT_TOP, 0xFFFF0000u, 1.0f);
    Graphics_EndScene();
    ReadFrame();
    EXPECT_EQ(std::memcmp(&kept, &arrow->draw, sizeof kept), 0);

    // Texel (1, 2) of the arrow is its fill; mirrored it lands at column 6.
    auto texel = [&](int tx, int ty) { return At(40 + 8 * tx + 4, 40 + 8 * ty + 4); };
    // Column 1 of 8 mirrors to 7 - 1 = 6. The sample point is (40 + 48 + 4, 40 + 16 + 4) = (92,
    // 60), which is pixel (46, 30).
    EXPECT_EQ(texel(6, 2), 0xFFD020u);
    EXPECT_EQ(texel(7, 0), 0x000000u); // the outline, mirrored to the right edge
    // An arrow drawn unmirrored would show its fill here; mirrored, the background shows through.
    EXPECT_EQ(texel(1, 2), kBack & 0xFFFFFFu);

    // The text's ink lies inside its measured box.
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    // Starts at pixel row 100, layout y 200. The arrow ends at y 104 and the text begins at 300,
    // so what differs from the background here is ink of the text.
    for (int y = 100; y < (int)kHeight; ++y)
        for (int x = 0; x < (int)kWidth; ++x)
            if ((frame[y * kWidth + x] & 0xFFFFFFu) != (kBack & 0xFFFFFFu)) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    // maxX is still -1 if no ink was found at all.
    ASSERT_GE(maxX, 0);
    // Pixels are two layout units wide, so the slack of 2 allows one pixel of rounding at each
    // side.
    EXPECT_GE(minX * 2.0f, 200 - 2);
    // The + 1 turns the last inked column into its right edge before scaling to layout units.
    EXPECT_LE((maxX + 1) * 2.0f, 200 + w + 2);
    // The ink must also come within 12 units of the measured end, or a line cut short would pass.
    EXPECT_GT((maxX + 1) * 2.0f, 200 + w - 12);
    EXPECT_GE(minY * 2.0f, 300 - 2);
    EXPECT_LE((maxY + 1) * 2.0f, 300 + h + 2);
}

TEST_F(DefaultTextGl, FrameFiveOfFourPerRowIsTheSecondOfTheSecondRow)
{
    // A 16 x 8 sheet of eight 4 x 4 cells, each its own colour; the sprite is
    // the first cell, four frames a row.
    std::vector<uint32_t> px(16 * 8);
    // Red rises and green falls with n, so no two cells share a colour and both channels stay
    // within a byte for 0 to 7. Cell 5 has red 170 and green 100: 0xFFAA6440.
    auto cell = [](int n) { return 0xFF000000u | (uint32_t)(n * 30 + 20) << 16 | (uint32_t)(200 - n * 20) << 8 | 0x40u; };
    // The cell number is row * 4 + column: pixel (5, 6) lies in row 1, column 1, so it belongs to
    // cell 5.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) px[y * 16 + x] = cell((y / 4) * 4 + x / 4);
    std::vector<uint8_t> dds = DdsWriter_Write(21, 16, 8, px.data(), 1, 1);
    FeSpriteRecord r;
    FeSprite_Reset(&r);
    r.texture = Texture_Load(dds.data(), (uint32_t)dds.size(), "cells", 0, 0, 0);
    ASSERT_NE(r.texture, nullptr);
    Texture_SetFilter(r.texture, GPU_TEXF_POINT, GPU_TEXF_POINT, GPU_TEXF_NONE);
    // The first cell in texels, from 0 to 4 both across and down. The other frames are found by
    // stepping on from it.
    r.uv[0] = 0, r.uv[1] = 4, r.uv[2] = 0, r.uv[3] = 4;
    r.uvGiven = 1;
    r.framesPerRow = 4;
    FeSprite_SetUV(&r, true);
    FeSprite_UpdateSize(&r);
    EXPECT_FLOAT_EQ(r.frameWidth, 4);
    struct Case {
        int frame;
        int cell;
    } cases[] = {{0, 0}, {1, 1}, {3, 3}, {5, 5}, {7, 7}};
    // Frame 5 is column 5 % 4 = 1 of row 5 / 4 = 1. Frames 3 and 7 are the ends of the two rows,
    // where a wrong wrap would show.
    for (const Case &c : cases) {
        FeSprite_SetPosition(&r, 100, 100);
        // The frame covers 100 to 140 both ways, so (120, 120) is its middle.
        r.draw.xRight = r.draw.yBottom = 140;
        Viewport_ClearAll(kBack);
        Graphics_BeginScene();
        FeSprite_DrawFrame(&r, c.frame);
        Graphics_EndScene();
        ReadFrame();
        EXPECT_EQ(At(120, 120), cell(c.cell) & 0xFFFFFFu) << c.frame;
    }
}

TEST_F(DefaultTextGl, ScreenPicturesAndTeamKitsOfTheirOwn)
{
    ScriptHost_Open();
    ASSERT_EQ(FeSprite_LoadAll(), 0);
    ScriptHost_Close();
    struct Case {
        const char *name;
        float width, height;
    } cases[] = {{"KitsAnim", 16, 16},    {"KitsAnim1", 16, 16},   {"PC_Keys", 48, 24},     {"PC_ContPad", 48, 24},
                 {"LittleMan", 8, 16},    {"FullTime", 16, 16},    {"ExtraTime", 16, 16},   {"FullTimeBig", 48, 48},
                 {"ExtraTimeBig", 48, 48}};
    for (const Case &c : cases) {
        FeSpriteRecord *r = FeSprite_Find(c.name);
        ASSERT_NE(r, nullptr) << c.name;
        ASSERT_NE(r->texture, nullptr) << c.name;
        EXPECT_FLOAT_EQ(r->frameWidth, c.width) << c.name;
        EXPECT_FLOAT_EQ(r->frameHeight, c.height) << c.name;
    }

    // Each team's shirt has a palette of its own whose entries 10 and 14 are
    // the kit's second and first colours: recolouring one leaves the other.
    FeSpriteRecord *home = FeSprite_Find("KitsAnim"), *away = FeSprite_Find("KitsAnim1");
    // Two sprites sharing one texture would also share its palette, and the recolouring below
    // could not tell the teams apart.
    ASSERT_NE(home->texture, away->texture);
    PaletteRecord *homePalette = Texture_GetPalette(home->texture), *awayPalette = Texture_GetPalette(away->texture);
    ASSERT_NE(homePalette, nullptr);
    ASSERT_NE(awayPalette, nullptr);
    EXPECT_EQ(Palette_GetColours(homePalette)[10], 0xFF1030C0u);
    EXPECT_EQ(Palette_GetColours(homePalette)[14], 0xFFC01010u);
    // Changed after loading and before drawing, so the home shirt has to be drawn from the
    // palette's present entries, while the away shirt keeps its loaded red.
    Palette_SetEntry(homePalette, 14, 0xFF20E020u);
    uint32_t seen[2];
    FeSpriteRecord *shirts[2] = {home, away};
    for (int i = 0; i < 2; ++i) {
        FeSpriteRecord *r = shirts[i];
        Texture_SetFilter(r->texture, GPU_TEXF_POINT, GPU_TEXF_POINT, GPU_TEXF_NONE);
        FeSprite_SetPosition(r, 100, 100);
        r->draw.xRight = r->draw.yBottom = 164; // 16 texels, 4 units each
        Viewport_ClearAll(kBack);
        Graphics_BeginScene();
        FeSprite_DrawFrame(r, 8); // a plain shirt: the body in the first colour
        Graphics_EndScene();
        ReadFrame();
        // The middle of texel (8, 10): 100 + 8 * 4 + 2 = 134 across and 100 + 10 * 4 + 2 = 142
        // down, which is pixel (67, 71).
        seen[i] = At(100 + 8 * 4 + 2, 100 + 10 * 4 + 2);
    }
    EXPECT_EQ(seen[0], 0x20E020u);
    EXPECT_EQ(seen[1], 0xC01010u);
}

// Reads tables without drawing, so it starts the engine and files itself and needs no OpenGL
// device.
TEST(DefaultStrings, EveryKeyResolvesInEveryLanguage)
{
    TestEngine_Start(32u << 20);
    StartFiles();
    ASSERT_EQ(Language_Init(nullptr), 0);
    GameHooks_Install(); // the tables read the game's language setting
    static const char *const kMenuKeys[] = {"PRESS_RETURN", "HALF", "TIME", "FULL", "EXTRA", "1ST", "2ND", "PTS",
                                            "DIRECTIND", "ONALLTIME", "Player1"};
    // Language 0, English, comes last so that the two texts checked after the loop are the English
    // ones. Each step is also a change from the language before it, which is what makes the first
    // call load.
    for (int language : {1, 2, 3, 4, 0}) {
        EXPECT_EQ(TextResource_SetLanguage(language), 1) << language;
        EXPECT_EQ(TextResource_SetLanguage(language), 0) << language; // loaded once
        // The core strings are fetched by index and the menu keys by name. Both ways answer a
        // missing text with the same "not found" marker, so a gap in a table shows as that marker
        // and not as a null.
        for (int32_t i = 0; i < LANGUAGE_CORE_COUNT; ++i)
            EXPECT_STRNE(Language_GetCoreString(i), "!!String Not Found!!") << Language_GetCoreKey(i) << language;
        for (const char *key : kMenuKeys)
            EXPECT_STRNE(Language_GetString(key, LANGUAGE_FRONTEND), "!!String Not Found!!") << key << language;
    }
    EXPECT_STREQ(Language_GetString("STR_YES", LANGUAGE_FRONTEND), "Yes");
    EXPECT_STREQ(Language_GetString("STR_PC_MESSAGE_CONTROLLEROUT", LANGUAGE_FRONTEND),
                 "Controller disconnected.\nReconnect it to continue.");
    TextResource_DeInit();
    GameSettings_SetLanguage(0);
    File_SetDataFolder(nullptr);
    TestEngine_Stop();
}

} // namespace
