// The layout drawing on the OpenGL device, headless: sprites and lines by
// draw layer, mirrored, clipped and scrolled by their panel layer's viewport,
// moved and faded by its tween and capped in alpha; a list with the focus
// pulse and its scroll bar, a slider; text items short, long, wrapped,
// upper-cased, shadowed, outlined and cross-faded; and the DEBUG MENU page of
// the generated layout file. The window is 640 x 512: a layout unit a pixel.
#include "Core/graphics/Blitter2D.h"
#include "Core/graphics/DDS_Parser.h"
#include "Core/graphics/Graphics.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Texture.h"
#include "Core/graphics/Viewport.h"
#include "game/common/DebugMenu.h"
#include "game/devtools/DebugMenuScreen.h"
#include "game/ui/hsd/HsdFile.h"
#include "game/ui/layout/Layout.h"
#include "game/ui/layout/LayoutItem.h"
#include "game/ui/layout/PanelTween.h"
#include "game/ui/layout/Text.h"
#include "tests/support/GlFixture.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestFonts.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kBack = 0x202020u;
constexpr uint32_t kWhite = 0xFFFFFFu, kRed = 0xFF0000u, kBlue = 0x0000FFu, kGreen = 0x00FF00u;

class LayoutDrawGl : public ::testing::Test {
protected:
    TestTempDir dir;
    TextureRecord *redBlue = nullptr, *white = nullptr;
    std::vector<uint32_t> frame;

    void SetUp() override
    {
        TestEngine_Start(32u << 20);
        GlFixtureOptions o;
        o.width = 640;
        o.height = 512;
        std::string error;
        ASSERT_EQ(GlFixture_Start(o, &error), 0) << error;
        Blitter2D_SetPixelOffset(-0.5f, -0.5f);
        DDS_Parser_Init(nullptr);
        ASSERT_EQ(TestFonts_Start(dir.path), 0);
        const uint32_t rb[2] = {0xFFFF0000u, 0xFF0000FFu};
        redBlue = Texture_CreateFromImage("lay_rb", 2, 1, GPU_FMT_A8R8G8B8, 1, 0, rb, sizeof rb, 0);
        std::vector<uint32_t> w(16, 0xFFFFFFFFu);
        white = Texture_CreateFromImage("lay_white", 4, 4, GPU_FMT_A8R8G8B8, 1, 0, w.data(), 64, 0);
        ASSERT_NE(redBlue, nullptr);
        ASSERT_NE(white, nullptr);
        Texture_SetFilter(redBlue, GPU_TEXF_POINT, GPU_TEXF_POINT, GPU_TEXF_NONE);
        Layout_Init();
        Layout_CreatePage();
        PanelTween_Enable();
        Text_Init();
        Layout_SetHighlightMode(0);
    }
    void TearDown() override
    {
        Text_DeInit();
        Layout_Shutdown();
        TestFonts_Stop();
        TestEngine_Stop();
    }
    // One frame of every draw layer, sprites and lines then texts, as the
    // layout menu draws them: the depth test passes throughout.
    void Draw()
    {
        Viewport_ClearAll(0xFF000000u | kBack);
        Graphics_BeginScene();
        Text_BuildDrawLists();
        RenderState_SetZFunc(GPU_CMP_ALWAYS);
        for (int layer = 0; layer < LAYOUT_DRAW_LAYERS; layer++) {
            Layout_DrawLayer(layer, -1);
            Text_DrawLayer(layer, -1);
        }
        RenderState_SetZFunc(GPU_CMP_LESSEQUAL);
        Graphics_EndScene();
        frame = GlFixture_ReadBackBuffer();
        ASSERT_EQ(frame.size(), 640u * 512u);
    }
    uint32_t At(int x, int y) const { return frame[(size_t)y * 640 + (size_t)x] & 0xFFFFFFu; }
    int Grey(int x, int y) const { return (int)(At(x, y) & 0xFF); }
    int Sprite(TextureRecord *t, float x, float y, float w, float h, int32_t group, int drawLayer, int panelLayer)
    {
        const int slot = Layout_AddSprite(t, 0, x, y, w, h, (float)t->width, (float)t->height, group, drawLayer,
                                          panelLayer, LAYOUT_NO_INSTANCE);
        Layout_SetSpriteColour(slot, 0xFFFFFFFFu);
        return slot;
    }
    static bool Near(int value, int expected, int tolerance = 4) { return std::abs(value - expected) <= tolerance; }
};

TEST_F(LayoutDrawGl, SpritesAndLinesByLayerViewportTweenAndCap)
{
    // Draw layer 3 over draw layer 1, whatever their depths; the second
    // sprite's negative width mirrors its texture (blue on the left).
    Sprite(redBlue, 40, 40, 80, 40, 20000, 3, 0);
    Sprite(redBlue, 100, 40, -80, 40, 20001, 1, 0);
    // Panel layer 2 clips to (200, 100) 100 x 60 and scrolls with its viewport.
    Sprite(white, 150, 110, 120, 40, 20002, 0, 2);
    Layout_CreateLayerViewport(2, 200, 100, 100, 60, LAYOUT_VIEWPORT_SCROLL);
    // Panel layer 4 is moved by its tween.
    Sprite(white, 400, 300, 40, 40, 20003, 0, 4);
    PanelTween_SetX(4, 60);
    // Panel layer 5 fades in: 3 of 7 steps.
    Sprite(white, 40, 300, 40, 40, 20004, 0, 5);
    PanelTween_HideLayerNow(5);
    PanelTween_Show(5, nullptr);
    for (int i = 0; i < 3; i++) PanelTween_Update();
    // Panel layer 6: alpha 200 capped at 128, tween alpha 0.5: drawn at 64.
    const int capped = Sprite(white, 120, 300, 40, 40, 20005, 0, 6);
    Layout_SetSpriteAlpha(capped, 200);
    Layout_SetLayerAlphaCap(6, 128);
    PanelTweenRequest half;
    PanelTween_InitRequest(&half);
    half.slot = 6;
    half.startAlpha = half.targetAlpha = 0.5f;
    half.durationMs = 10000;
    PanelTween_Start(&half);
    // A green line on draw layer 2, and one on the tweened layer.
    const int line = Layout_AddOpaqueLine(0, 20, 300, 200, 200, 2, 0);
    const uint8_t green[4] = {0, 255, 0, 255};
    Layout_SetLineColour(line, green);
    const int moved = Layout_AddOpaqueLine(0, 400, 440, 400, 400, 2, 4);
    Layout_SetLineColour(moved, green);

    Draw();
    EXPECT_EQ(At(30, 60), kBlue); // the mirrored sprite alone
    EXPECT_EQ(At(50, 60), kRed);  // layer 3's left half over the mirrored blue
    EXPECT_EQ(At(90, 60), kBlue);
    EXPECT_EQ(At(110, 60), kBlue);
    EXPECT_EQ(At(130, 60), kBack);
    // Clipped to the viewport.
    EXPECT_EQ(At(190, 120), kBack);
    EXPECT_EQ(At(250, 120), kWhite);
    EXPECT_EQ(At(275, 120), kBack);
    EXPECT_EQ(At(310, 120), kBack);
    // Tween offset.
    EXPECT_EQ(At(420, 320), kBack);
    EXPECT_EQ(At(480, 320), kWhite);
    // Fade at 3/7 and the capped alpha 64, over the background.
    EXPECT_TRUE(Near(Grey(60, 320), 0x20 + (255 - 0x20) * 3 / 7)) << Grey(60, 320);
    EXPECT_TRUE(Near(Grey(140, 320), 0x20 + (255 - 0x20) * 64 / 255)) << Grey(140, 320);
    EXPECT_EQ(Layout_GetSpriteAlpha(capped), 200); // put back after drawing
    // Lines.
    EXPECT_TRUE(At(100, 200) == kGreen || At(100, 199) == kGreen);
    EXPECT_TRUE(At(470, 400) == kGreen || At(470, 399) == kGreen);

    // Moving the viewport 40 units right moves the clip and scrolls the content.
    Layout_MoveLayerViewportBy(2, 40, 0);
    Draw();
    EXPECT_EQ(At(230, 120), kBack);
    EXPECT_EQ(At(300, 120), kWhite); // the sprite now ends at 270 + 40
    EXPECT_EQ(At(320, 120), kBack);
    // A hidden layer draws nothing.
    PanelTween_HideLayerNow(4);
    Draw();
    EXPECT_EQ(At(480, 320), kBack);
}

TEST_F(LayoutDrawGl, ListRowsWithThePulseAScrollBarAndASlider)
{
    // Three visible rows of eight: highlight bars, a track with a thumb.
    for (int r = 0; r < 3; r++) {
        const int bar = Sprite(white, 40, 100 + 30.0f * r, 200, 24, 20100, 0, 0);
        Layout_SetSpriteVisible(bar, 0);
    }
    const int track = Sprite(white, 260, 100, 12, 90, 20113, 0, 0);
    Layout_SetSpriteColour(track, 0xFF606060u);
    Sprite(white, 260, 100, 12, 6, 20114, 1, 0);
    Sprite(white, 260, 100, 12, 6, 20115, 1, 0);
    Sprite(white, 260, 100, 12, 6, 20116, 1, 0);
    const int32_t pairs[] = {4, 20100, 13, 20113, 14, 20114, 15, 20115, 16, 20116};
    ASSERT_EQ(Layout_AddItemFromRecord(1, LAYOUT_ITEM_LIST, 0, 3, 0, 0, 0, 5, pairs), 0);
    LayoutItem *list = Layout_GetItem(1);
    list->rowCount = 8;
    list->topRow = 5; // the last three rows
    list->value = 6;  // highlighted: visible row 1
    Layout_RestartPulse(-1);
    LayoutItem_OnListEvent(list, LAYOUT_CHANGE_FOCUSED);
    Draw();
    EXPECT_EQ(At(100, 112), kBack);
    EXPECT_EQ(At(100, 142), kWhite);
    EXPECT_EQ(At(100, 172), kBack);
    // Thumb 34 long (3/8 of 90) at the end of the track: 156 to 190.
    EXPECT_EQ(At(266, 150), 0x606060u);
    EXPECT_EQ(At(266, 160), kWhite);
    EXPECT_EQ(At(266, 187), kWhite);
    // The pulse dims the highlight late in its cycle.
    Layout_AdvancePulse(460); // clock 660: pulse 2 - 10 x 0.38^2
    LayoutItem_OnListEvent(list, LAYOUT_CHANGE_FOCUSED);
    Draw();
    const int expected = 0x20 + (255 - 0x20) * (int)(Layout_GetPulse(0) * 255.0f) / 255;
    EXPECT_TRUE(Near(Grey(100, 142), expected)) << Grey(100, 142) << " " << expected;
    // Scrolling to the top moves the thumb to the track's start.
    list->topRow = 0;
    list->value = 0;
    LayoutItem_OnListEvent(list, LAYOUT_CHANGE_FOCUSED);
    Draw();
    EXPECT_EQ(At(266, 110), kWhite);
    EXPECT_EQ(At(266, 150), 0x606060u);

    // A slider of 11 positions at 5: the knob half-way along its track.
    Layout_SetHighlightMode(2); // steady: the knob keeps its own colour
    const int sliderTrack = Sprite(white, 40, 400, 201, 10, 20210, 0, 0);
    Layout_SetSpriteColour(sliderTrack, 0xFF606060u);
    Sprite(white, 0, 395, 8, 20, 20209, 1, 0);
    const int32_t sliderPairs[] = {9, 20209, 10, 20210};
    ASSERT_EQ(Layout_AddItemFromRecord(2, LAYOUT_ITEM_SLIDER, 0, 0, 0, 0, 0, 2, sliderPairs), 0);
    LayoutItem *slider = Layout_GetItem(2);
    slider->counterMax = 11;
    slider->counterValue = 5;
    LayoutItem_OnSliderEvent(slider, LAYOUT_CHANGE_FOCUSED);
    Draw();
    EXPECT_EQ(At(144, 405), kWhite);
    EXPECT_EQ(At(60, 405), 0x606060u);
    EXPECT_EQ(At(4, 405), kBack);
}

TEST_F(LayoutDrawGl, TextItemsShortLongWrappedShadowedOutlinedAndCrossFaded)
{
    auto add = [](int32_t key, float x, float y, int shadow, int outline, float scale, int32_t wrap) {
        Text_AddFromLayout(key, TEXT_ALIGN_LEFT_TOP, shadow, outline, 0, scale, 0, x, y, 0, 0, 0x00FF0000u, -1, wrap);
        Text_SetItemOverrideColour(key, 0, 0xFFFFFFFFu);
    };
    // Upper-cased: "ab" draws as two 6-unit capitals at scale 200 (24 units).
    add(10100, 40, 40, 0, 0, 200.0f, 0);
    Text_SetItemText(10100, 0, "ab", 0, 0);
    add(10101, 40, 100, 4, 0, 200.0f, 0); // shadow 4 units down and right
    Text_SetItemText(10101, 0, "A", 0, 0);
    add(10102, 200, 100, 0, 1, 200.0f, 0); // outline
    Text_SetItemText(10102, 0, "A", 0, 0);
    // A long text wrapped at 100 units: lines of at most 16 capitals.
    add(10103, 40, 200, 0, 0, 100.0f, 100);
    const std::string words = "word word word word word word word word word word word word";
    Text_SetItemText(10103, 0, words.c_str(), 0, 0);
    ASSERT_TRUE(Text_GetItemRecord(10103, 0)->flags & TEXT_FLAG_LONG);
    // Centred and right-aligned texts.
    Text_AddFromLayout(10105, TEXT_ALIGN_CENTRE, 0, 0, 0, 100.0f, 0, 500, 40, 0, 0, 0x00FF0000u, -1, 0);
    Text_SetItemOverrideColour(10105, 0, 0xFFFFFFFFu);
    Text_SetItemText(10105, 0, "AAAA", 0, 0);
    Text_AddFromLayout(10106, TEXT_ALIGN_RIGHT, 0, 0, 0, 100.0f, 0, 500, 60, 0, 0, 0x00FF0000u, -1, 0);
    Text_SetItemOverrideColour(10106, 0, 0xFFFFFFFFu);
    Text_SetItemText(10106, 0, "AAAA", 0, 0);
    Draw();

    EXPECT_EQ(At(60, 48), kWhite); // the second capital
    EXPECT_EQ(At(68, 48), kBack);
    EXPECT_EQ(At(46, 108), kWhite);
    EXPECT_LT(Grey(54, 118), 0x10); // the shadow, beyond the glyph
    EXPECT_EQ(Grey(46, 112), 0xFF); // the glyph over its shadow
    EXPECT_LT(Grey(199, 108), 0x10); // the outline's left edge
    EXPECT_EQ(At(196, 108), kBack);
    // Wrapped: further lines 10 units apart, none running on to the width
    // of the whole text (354 units).
    EXPECT_EQ(At(42, 204), kWhite);
    EXPECT_EQ(At(42, 214), kWhite);
    EXPECT_EQ(At(42, 224), kWhite);
    int beyond = 0;
    for (int x = 200; x < 400 && !beyond; x++)
        if (At(x, 204) != kBack) beyond = x;
    EXPECT_EQ(beyond, 0);
    // Centred on 500 (488..512) and right-aligned to 500 (476..500).
    EXPECT_EQ(At(490, 44), kWhite);
    EXPECT_EQ(At(486, 44), kBack);
    EXPECT_EQ(At(510, 44), kWhite);
    EXPECT_EQ(At(478, 64), kWhite);
    EXPECT_EQ(At(502, 64), kBack);

    // A changed text cross-fades over 7 frames: "AAAA" to "AA" at x 300.
    Text_AddFromLayout(10104, TEXT_ALIGN_LEFT_TOP, 0, 0, 0, 100.0f, 0, 300, 300, 0, 0, 0x00FF0000u, -1, 0);
    Text_SetItemOverrideColour(10104, 0, 0xFFFFFFFFu);
    Text_SetItemText(10104, 0, "AAAA", 0, 0);
    Text_ChangeItemText(10104, 0, nullptr, "AA");
    std::vector<int> fading;
    for (int f = 0; f < 8; f++) {
        Draw();
        fading.push_back(Grey(315, 304)); // the old text's third capital
    }
    EXPECT_EQ(fading[0], 0xFF);
    for (int f = 1; f < 7; f++) {
        EXPECT_LT(fading[f], fading[f - 1]) << f;
        EXPECT_TRUE(Near(fading[f], 0x20 + (255 - 0x20) * (7 - f) / 7)) << f << " " << fading[f];
    }
    EXPECT_EQ(fading[7], 0x20);
    EXPECT_EQ(Text_IsItemChanging(10104, 0), 0);
    EXPECT_EQ(At(304, 304), kWhite);
}

// The generated file's DEBUG MENU scene placed as sprites and text items,
// then filled by the DEBUG MENU screen itself.
TEST_F(LayoutDrawGl, TheGeneratedDebugMenuPage)
{
    const std::string data = TestReadFile(TestPaths_BuildFile("bin/data/hsd/HSDExpNw.bin"));
    ASSERT_FALSE(data.empty()) << "the build generates the layout file";
    HsdFile file;
    ASSERT_EQ(HsdFile_Open(&file, data.data(), (uint32_t)data.size(), 1), HSD_OK);
    ASSERT_EQ(file.sceneCount, 15u);
    const HsdPayload scene = HsdFile_GetScene(&file, 10);
    auto place = [&](HsdPayload p, int ox, int oy, int layer) {
        HsdListView v;
        ASSERT_EQ(HsdFile_GetList(p, HSD_LIST_ELEMENTS, &v), 0);
        for (uint32_t i = 0; i < v.count; i++) {
            const HsdElementDef e = HsdFile_ReadElement(v.first + i * HSD_ELEMENT_DEF_SIZE);
            ASSERT_GE(Layout_AddSprite(white, e.colourEntry, (float)(e.x + ox), (float)(e.y + oy), e.width, e.height, 4, 4,
                                       LAYOUT_GROUP_FIRST + (int32_t)e.key, e.bucket, layer < 0 ? e.layer : layer,
                                       LAYOUT_NO_INSTANCE),
                      0);
        }
        ASSERT_EQ(HsdFile_GetList(p, HSD_LIST_TEXTS, &v), 0);
        for (uint32_t i = 0; i < v.count; i++) {
            const HsdTextDef t = HsdFile_ReadText(v.first + i * HSD_TEXT_DEF_SIZE);
            ASSERT_GE(Text_AddFromLayout((int32_t)t.key, t.printFlags, t.shadow, t.outline, t.letterSpacing & 7,
                                         (float)t.scale, t.font, (float)(t.x + ox), (float)(t.y + oy), t.bucket,
                                         layer < 0 ? t.layer : layer, t.colour | (uint32_t)t.alpha << 16, -1, t.maxWidth),
                      0);
        }
    };
    HsdListView refs;
    ASSERT_EQ(HsdFile_GetList(scene, HSD_LIST_GROUP_REFS, &refs), 0);
    for (uint32_t i = 0; i < refs.count; i++) {
        const HsdGroupRef r = HsdFile_ReadGroupRef(refs.first + i * HSD_GROUP_REF_SIZE);
        place(HsdFile_GetGroup(&file, r.group), r.x, r.y, r.layer);
    }
    place(scene, 0, 0, -1);

    // The colour sets are not loaded: everything is the before-load orange.
    // The frame is made dark here so that the texts show against it.
    Layout_SetSpriteColour(Layout_GetSpriteIndex(LAYOUT_GROUP_FIRST + 1001, 0), 0xFF000040u);
    Layout_SetSpriteColour(Layout_GetSpriteIndex(LAYOUT_GROUP_FIRST + 1002, 0), 0xFF000080u);
    DebugMenu_Reset();
    DebugMenu_AddItem(0, "first");
    DebugMenu_AddItem(0, "second");
    PanelTween_HideAllNow();
    PanelTween_ShowLayerNow(0);
    DebugMenuScreen_OpenBank0();
    for (int f = 0; f < 8; f++) PanelTween_Update();
    DebugMenuScreen_Refresh();
    for (int f = 0; f < 8; f++) Draw();

    const uint32_t orange = LAYOUT_UNLOADED_COLOUR & 0xFFFFFFu;
    EXPECT_EQ(At(130, 300), 0x000040u);  // the frame
    EXPECT_EQ(At(130, 110), 0x000080u);  // the title bar
    EXPECT_EQ(At(30, 300), kBack);
    // "DEBUG MENU": ten 6-unit glyphs (a space among them) centred on 320.
    EXPECT_EQ(At(320 - 30 + 2, 104), orange);
    EXPECT_EQ(At(320 - 30 - 3, 104), 0x000080u);
    // The cursor row (row 2, y 240) shows "FIRST" over its bar; row 3 "SECOND".
    EXPECT_EQ(Text_GetItemString(10979, 0), std::string("FIRST"));
    EXPECT_EQ(At(142, 244), orange);
    EXPECT_EQ(At(142 + 5 * 6 + 3, 244), orange); // "FIRST" over the cursor bar: bar and text both orange
    EXPECT_EQ(At(142, 284), orange);             // "SECOND"
    EXPECT_EQ(At(142 + 6 * 6 + 3, 284), 0x000040u);
    // The counter at the bottom.
    EXPECT_EQ(Text_GetItemString(10007, 0), std::string("DEBUG ITEM 1 OF 2"));
    EXPECT_EQ(At(320, 394), orange);
    DebugMenu_Reset();
}

} // namespace
