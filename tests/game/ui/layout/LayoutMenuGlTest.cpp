// The layout menu in the running game, on the OpenGL device: the program's
// start loads the menu data; the DEBUG MENU page is shown from its scene,
// opened with its frame callback, driven by the layout menu's frame with a
// screen callback table and scripted menu actions, and drawn by its layered
// render on the generated pack textures; a list pages with its scroll bar; a
// group placed twice draws twice; closing clears the page's drawing.
#include "Core/graphics/Graphics.h"
#include "Core/graphics/Viewport.h"
#include "game/common/DebugMenu.h"
#include "game/devtools/DebugMenuScreen.h"
#include "game/ui/layout/Layout.h"
#include "game/ui/layout/PanelTween.h"
#include "game/ui/layout/Text.h"
#include "game/ui/menu/PadMap.h"
#include "game/ui/menu/MenuNav.h"
#include "tests/support/GlFixture.h"
#include "tests/support/GlMatchRun.h"
#include "tests/support/ScriptedPads.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kPort = 1;
constexpr uint32_t kHighlight = 0xFFD020u; // colour 2 of the generated sets

struct Screen {
    uint32_t width = 640, height = 480;
    std::vector<uint32_t> frame;

    void Draw()
    {
        Viewport_ClearAll(0xFF000000u);
        Graphics_BeginScene();
        Layout_RenderMenu();
        Graphics_EndScene();
        frame = GlFixture_ReadBackBuffer();
    }
    // The pixel under a layout point.
    uint32_t At(float x, float y) const
    {
        const uint32_t px = (uint32_t)(x * (float)width / 640.0f), py = (uint32_t)(y * (float)height / 512.0f);
        if (frame.size() != (size_t)width * height || px >= width || py >= height) return 0xDEADBEEFu;
        return frame[(size_t)py * width + px] & 0xFFFFFFu;
    }
    // Pixels near a colour in a layout rectangle.
    int Count(float x0, float y0, float x1, float y1, uint32_t rgb) const
    {
        int n = 0;
        for (float y = y0; y < y1; y += 0.5f)
            for (float x = x0; x < x1; x += 0.5f) {
                const uint32_t c = At(x, y);
                bool near = true;
                for (int s = 0; s < 24; s += 8) near = near && std::abs((int)(c >> s & 0xFF) - (int)(rgb >> s & 0xFF)) <= 12;
                n += near;
            }
        return n;
    }
};

std::vector<int> g_screenCalls;
void FrameEntry() { g_screenCalls.push_back(4); }
void CloseEntry() { g_screenCalls.push_back(3); }

void Frame(Screen &screen, int count = 1)
{
    for (int i = 0; i < count; i++) {
        Layout_UpdateMenu();
        screen.Draw();
    }
}

// One press of a menu slot on the scripted port, then its release.
void Press(Screen &screen, int slot)
{
    ScriptedPads_Press(kPort, slot);
    Frame(screen);
    ScriptedPads_Release(kPort, slot);
    Frame(screen);
}

void RunDebugMenu(Screen &screen)
{
    // What the start-up loaded.
    ASSERT_EQ(Layout_IsMenuDataLoaded(), 1);
    EXPECT_EQ(Layout_GetMenuSceneCount(), 15);
    EXPECT_EQ(Layout_GetPageElementCount(), 1);
    EXPECT_EQ(Layout_GetColourEntryCount(), 5);
    EXPECT_EQ(Layout_GetPaletteColour(2) & 0xFFFFFFu, kHighlight);
    EXPECT_EQ(Layout_GetPaletteColour(0), 0xFF101825u); // the "eng" edition's set 5
    EXPECT_EQ(Layout_GetPackFirstSlot(LAYOUT_PASS_GENERIC, LAYOUT_PACK_GEN), 40);
    EXPECT_EQ(Layout_GetPackCount(LAYOUT_PASS_GENERIC, LAYOUT_PACK_GEN), 150);
    EXPECT_EQ(Layout_GetPackFirstSlot(LAYOUT_PASS_EDITION, LAYOUT_PACK_FE), 246);

    // A page of its own on port 1, the generic "gen" pack's textures.
    Layout_CloseMenu();
    Layout_CreatePage();
    ScriptedPads_Install();
    ScriptedPads_Connect(kPort, 1);
    Layout_SetActivePort(kPort);
    Layout_SetHighlightMode(1);
    Layout_LoadTexturePack(LAYOUT_PASS_GENERIC, LAYOUT_PACK_GEN);
    ASSERT_NE(Layout_GetPackTexture(LAYOUT_FALLBACK_SLOT), nullptr);
    PanelTween_ShowAllNow();
    PanelTween_ActivateAll();

    ASSERT_EQ(Layout_ShowScene(10), 0);
    ASSERT_EQ(Layout_AddRecordInstance(0, 0, 0, 0, 0), 0); // the frame, its title and counter
    ASSERT_EQ(Layout_AddRecordInstance(2, 0, 0, 20, 20), 0);
    ASSERT_EQ(Layout_AddRecordInstance(2, 300, 400, 21, 21), 0);
    DebugMenu_Reset();
    for (const char *t : {"first", "second", "third", "fourth"}) DebugMenu_AddItem(0, t);
    DebugMenuScreen_OpenBank0();
    Layout_SetFrameCallback(DebugMenuScreen_Refresh);
    LayoutScreenCallbacks table{};
    table.entries[LAYOUT_SCREEN_CB_FRAME] = FrameEntry;
    table.entries[LAYOUT_SCREEN_CB_CLOSE] = CloseEntry;
    Layout_SetScreenCallbacks(&table);
    g_screenCalls.clear();
    Frame(screen, 10);
    EXPECT_EQ(g_screenCalls.size(), 10u);

    // The cursor row (row 2, y 240) shows the first item; the focused row
    // pulses towards the port's highlight colour: at the pulse's top the text
    // is that colour, drawn over the cursor bar.
    EXPECT_EQ(Layout_GetPortFocus(kPort), 40276);
    EXPECT_STREQ(Text_GetItemString(10979, 0), "FIRST");
    Layout_RestartPulse(kPort);
    Frame(screen);
    EXPECT_GT(screen.Count(140, 236, 260, 258, kHighlight), 10);
    EXPECT_EQ(screen.Count(140, 276, 260, 298, kHighlight), 0); // row 3: not focused
    EXPECT_STREQ(Text_GetItemString(10007, 0), "DEBUG ITEM 1 OF 4");

    // Down runs the bound handler: the next item comes under the cursor.
    Press(screen, 3);
    EXPECT_EQ(DebugMenuScreen_GetSelected(), 1);
    EXPECT_STREQ(Text_GetItemString(10979, 0), "SECOND");
    EXPECT_STREQ(Text_GetItemString(10007, 0), "DEBUG ITEM 2 OF 4");
    Press(screen, 3);
    Press(screen, 2);
    EXPECT_EQ(DebugMenuScreen_GetSelected(), 1);
    EXPECT_EQ(Layout_GetPortFocus(kPort), 40276); // the other rows cannot take focus

    // The group placed twice draws twice, each on its own panel layer.
    const uint32_t inside1 = screen.At(60, 50), inside2 = screen.At(360, 450);
    EXPECT_NE(inside1, 0u);
    EXPECT_EQ(inside1, inside2);
    EXPECT_EQ(screen.At(600, 10), 0u);
    PanelTween_HideLayerNow(21);
    Frame(screen);
    EXPECT_EQ(screen.At(360, 450), 0u);
    EXPECT_EQ(screen.At(60, 50), inside1);

    // Closing: the screen's close entry, then no sprites, texts or table.
    Layout_CloseMenu();
    EXPECT_EQ(g_screenCalls.back(), 3);
    EXPECT_EQ(Layout_GetSpriteCount(), 0);
    EXPECT_EQ(Text_GetItemCount(), 0);
    EXPECT_EQ(Layout_GetScreenCallbacks(), nullptr);
    Frame(screen);
    EXPECT_EQ(screen.Count(0, 0, 640, 512, kHighlight), 0);
    DebugMenu_Reset();
}

void RunList(Screen &screen)
{
    // The sample page: a list of six rows, four visible, with a scroll bar.
    Layout_CreatePage();
    Layout_SetActivePort(kPort);
    PanelTween_ShowAllNow();
    PanelTween_ActivateAll();
    ASSERT_EQ(Layout_ShowScene(6), 0);
    LayoutScreenCallbacks table{};
    Layout_SetScreenCallbacks(&table);
    Layout_SetListCount(40600, 6);
    Layout_SetPortFocus(kPort, 40600);
    Frame(screen, 2);
    const int thumb = Layout_GetSpriteIndex(21304, 0);
    float x0 = 0, top0 = 0, x1 = 0, top1 = 0;
    Layout_GetSpritePosition(thumb, &x0, &top0);
    for (int i = 0; i < 5; i++) Press(screen, 3);
    EXPECT_EQ(Layout_GetItem(40600)->value, 5);
    EXPECT_EQ(Layout_GetListTop(40600), 2);
    Layout_GetSpritePosition(thumb, &x1, &top1);
    EXPECT_GT(top1, top0); // the thumb moved down its track
    // Left and right page to the ends once paging is on.
    Layout_SetItemPaging(1, 40600);
    Press(screen, 0);
    EXPECT_EQ(Layout_GetItem(40600)->value, 0);
    EXPECT_EQ(Layout_GetListTop(40600), 0);
    Layout_GetSpritePosition(thumb, &x1, &top1);
    EXPECT_FLOAT_EQ(top1, top0);
    Press(screen, 1);
    EXPECT_EQ(Layout_GetListTop(40600), 2);
    // The counter clamps; the slider's knob follows its value.
    Layout_SetCounterMax(40610, 3);
    Layout_SetPortFocus(kPort, 40610);
    for (int i = 0; i < 4; i++) Press(screen, 1);
    EXPECT_EQ(Layout_GetCounterValue(40610), 2);
    // A consumed press is held back until it is released: no repeats.
    ScriptedPads_Press(kPort, 0);
    Frame(screen);
    EXPECT_EQ(MenuNav_GetSuppress(kPort), 1);
    Frame(screen, 20);
    EXPECT_EQ(Layout_GetCounterValue(40610), 1);
    ScriptedPads_Release(kPort, 0);
    Frame(screen);
    EXPECT_EQ(MenuNav_GetSuppress(kPort), 0);
    Layout_CloseMenu();
    ScriptedPads_Remove();
}

TEST(LayoutMenuGl, TheDebugMenuPageRunsInTheGame)
{
    GlMatchRunOptions options;
    options.maxFrames = 2;
    bool ran = false;
    std::string error;
    const GlMatchRunResult r = GlMatchRun_Play(
        options,
        [&](int frame, int after) {
            if (frame != 0 || !after) return;
            ran = true;
            Screen screen;
            GraphicsParams gp;
            Graphics_GetParams(&gp);
            screen.width = gp.width;
            screen.height = gp.height;
            RunDebugMenu(screen);
            RunList(screen);
        },
        &error);
    ASSERT_EQ(r.engineStarted, 1) << error;
    EXPECT_TRUE(ran);
}

} // namespace
