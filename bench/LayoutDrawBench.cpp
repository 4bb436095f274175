// One frame of the layout menus on the recording device: 32 draw layers
// holding 1,500 sprites and 300 text items, drawn by draw list with the
// viewport selected when the panel layer changes (budget: under 1 ms), beside
// the naive way of selecting each sprite's viewport before drawing it.
#include "BenchEngine.h"
#include "BenchFont.h"

#include "Core/graphics/Blitter2D.h"
#include "Core/text/Font.h"
#include "game/ui/TextResource.h"
#include "game/ui/frontend/FeFont.h"
#include "game/ui/layout/Layout.h"
#include "game/ui/layout/PanelTween.h"
#include "game/ui/layout/Text.h"

#include <cstdio>
#include <vector>

namespace {

// Build fills the scene once from these counts and both benchmarks draw that same scene, so a
// changed count moves both timings and they stay comparable.
constexpr int kSprites = 1500;
constexpr int kTexts = 300;
constexpr int kPanelsWithViewports = 6;


bool Build(benchmark::State &state)
{
    if (!BenchEngine_Open(state, BenchEngineParams{}, "no recording device")) return false;
    // Call logging goes off before the first draw, so the timings do not include the device
    // writing its log.
    GpuNull_SetLogging(Graphics_GetDevice(), 0);
    Blitter2D_Init(nullptr);
    Font_Init(nullptr);
    TextureRecord *glyphs = Texture_Create("bench_glyphs", 128, 64, GPU_FMT_A8R8G8B8, 1, 0);
    TextureRecord *sprite = Texture_Create("bench_sprite", 64, 64, GPU_FMT_A8R8G8B8, 1, 0);
    const std::vector<uint8_t> pcf = BenchFont_Pcf();
    FontRecord *font = Font_Create(pcf.data(), (uint32_t)pcf.size(), glyphs);
    if (!glyphs || !sprite || !font || FeFont_AllocAll(1) != 0) {
        state.SkipWithError("no font");
        return false;
    }
    // The default font is looked up by name, so the name given to this entry and the one passed to
    // TextResource_SetDefaultFont must stay the same string.
    FeFont_SetEntryName(FeFont_GetEntry(0), "SwissLi_13");
    FeFont_SetEntryFont(FeFont_GetEntry(0), font);
    TextResource_SetDefaultFont("SwissLi_13");

    Layout_Init();
    PanelTween_Enable();
    Text_Init();
    // The viewports go on panel layers 0, 5, 10, 15, 20 and 25, clipping for even p and scrolling
    // for odd: p = 3 puts a scrolling one on layer 15 at (60, 30).
    for (int p = 0; p < kPanelsWithViewports; p++)
        Layout_CreateLayerViewport(p * 5, 20.0f * p, 10.0f * p, 400, 300, p % 2 ? LAYOUT_VIEWPORT_SCROLL : LAYOUT_VIEWPORT_CLIP);
    for (int i = 0; i < kSprites; i++) {
        // Runs of ten sprites share a panel layer, as a panel's pieces do.
        const int drawLayer = i % LAYOUT_DRAW_LAYERS, panel = i / 10 % LAYOUT_PANEL_LAYERS;
        // Rows of forty, 16 across and 12 down, so the 24 by 16 sprites overlap. Sprite 75 lands
        // at (560, 12) in draw layer 11; the next in that draw layer is 107, so i / 10 jumps from
        // 7 to 10 between them.
        Layout_AddSprite(sprite, 0, (float)(i % 40 * 16), (float)(i / 40 * 12), 24, 16, 64, 64, LAYOUT_GROUP_FIRST + i,
                         drawLayer, panel, LAYOUT_NO_INSTANCE);
    }
    char text[32];
    for (int i = 0; i < kTexts; i++) {
        // Ten items share a key: text 37 is item 7 of the fourth key. The item number i % 10
        // relies on a key's items being added in sequence.
        const int32_t key = TEXT_BLOCK_FIRST + i / 10;
        Text_AddFromLayout(key, TEXT_ALIGN_LEFT_TOP, i % 3 == 0 ? 2 : 0, i % 5 == 0, 0, 100.0f, 0, (float)(i % 8 * 80),
                           (float)(i / 8 * 13), i % LAYOUT_DRAW_LAYERS, i / 10 % LAYOUT_PANEL_LAYERS, 0x00FF0001u, -1, 0);
        std::snprintf(text, sizeof text, "PLAYER %03d", i);
        Text_SetItemText(key, i % 10, text, 0, 1);
    }
    return true;
}

// Takes things down in the reverse of Build's order, with the engine last because the rest was set
// up on top of it.
void Stop()
{
    Text_DeInit();
    Layout_Shutdown();
    FeFont_FreeAll();
    BenchEngine_Stop();
}

void BM_LayoutFrame(benchmark::State &state)
{
    if (!Build(state)) return;
    for (auto _ : state) {
        // The text lists are built once per frame, ahead of the layer loop that draws from them.
        Text_BuildDrawLists();
        for (int layer = 0; layer < LAYOUT_DRAW_LAYERS; layer++) {
            // The -1 asks for what belongs to no record instance, which is how Build added the
            // sprites.
            Layout_DrawLayer(layer, -1);
            Text_DrawLayer(layer, -1);
        }
    }
    Stop();
}
BENCHMARK(BM_LayoutFrame)->Unit(benchmark::kMicrosecond);

// The same frame with every sprite's viewport selected before it is drawn.
void BM_LayoutFrameSelectingEachSprite(benchmark::State &state)
{
    if (!Build(state)) return;
    std::vector<std::vector<int>> byLayer(LAYOUT_DRAW_LAYERS);
    // Slots are sorted into draw layers before the timed loop, so the comparison is not charged
    // for finding them.
    for (int slot = 0; slot < Layout_GetSpriteCount(); slot++) byLayer[Layout_GetSpriteDrawLayer(slot)].push_back(slot);
    for (auto _ : state) {
        Text_BuildDrawLists();
        for (int layer = 0; layer < LAYOUT_DRAW_LAYERS; layer++) {
            for (int slot : byLayer[layer]) {
                LayoutSprite *s = Layout_GetSprite(slot);
                const int panel = Layout_GetSpritePanelLayer(slot);
                float dx, dy;
                if (Layout_SelectLayerViewport(panel, &dx, &dy) != 0) continue;
                // The offsets are added to a copy; adding them to the sprite itself would push it
                // further along with each frame.
                Blitter2DShadedSprite d = s->draw;
                dx += (float)PanelTween_GetX(panel);
                dy += (float)PanelTween_GetY(panel);
                d.xLeft += dx;
                d.xRight += dx;
                d.yTop += dy;
                d.yBottom += dy;
                Texture_Set(s->texture, 0);
                Blitter2D_DrawShadedSprites(&d, 1);
            }
            Text_DrawLayer(layer, -1);
        }
        // Drops whichever viewport the frame left selected, so the next one does not begin with
        // it.
        Viewport_Select(nullptr);
    }
    Stop();
}
BENCHMARK(BM_LayoutFrameSelectingEachSprite)->Unit(benchmark::kMicrosecond);

} // namespace
