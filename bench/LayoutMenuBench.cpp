// The layout menu's frame on the recording device: a page with eight record
// instances of a group spread over the 32 draw layers, drawn by
// Layout_RenderMenu (each layer, then every draw layer of each instance
// placed on it; budget: under 0.5 ms a frame), beside drawing each draw layer
// once for all instances together.
#include "BenchEngine.h"

#include "Core/graphics/Blitter2D.h"
#include "Core/graphics/RenderState.h"
#include "game/ui/layout/Layout.h"
#include "game/ui/layout/PanelTween.h"
#include "game/ui/layout/Text.h"
#include "tools/common/HsdWriter.h"

#include <vector>

namespace {

constexpr int kInstances = 8;
constexpr int kSpritesPerInstance = 64;
constexpr int kTextsPerGroup = 8;

std::vector<uint8_t> g_file;

bool Build(benchmark::State &state)
{
    if (!BenchEngine_Open(state, BenchEngineParams{}, "no recording device")) return false;
    GpuNull_SetLogging(Graphics_GetDevice(), 0);
    Blitter2D_Init(nullptr);
    TextureRecord *sprite = Texture_Create("bench_menu", 32, 32, GPU_FMT_A8R8G8B8, 1, 0);
    if (!sprite) {
        state.SkipWithError("no texture");
        return false;
    }
    Layout_Init();
    PanelTween_Enable();
    PanelTween_ShowAllNow();
    Text_Init();
    // Group 0: a panel's texts (its sprites come from the packs, which the
    // recording device has none of, so they are added below by instance).
    HsdWriterFile f;
    f.groups.resize(1);
    f.scenes.resize(15);
    for (int i = 0; i < kTextsPerGroup; i++) {
        HsdWriterText t;
        t.key = 10000 + (uint32_t)i;
        t.x = 10;
        t.y = 12 * i;
        t.bucket = i * 4;
        f.groups[0].texts.push_back(t);
    }
    g_file = HsdWriter_Build(f);
    if (Layout_ParseMenuData(g_file.data(), (uint32_t)g_file.size()) != 0) {
        state.SkipWithError("layout file refused");
        return false;
    }
    for (int n = 0; n < kInstances; n++) {
        Layout_AddRecordInstance(0, 60 * n, 40 * n, n * 4, n);
        for (int i = 0; i < kSpritesPerInstance; i++)
            Layout_AddSprite(sprite, 0, (float)(60 * n + i % 8 * 6), (float)(40 * n + i / 8 * 5), 5, 4, 32, 32,
                             LAYOUT_GROUP_FIRST + n * kSpritesPerInstance + i, i % LAYOUT_DRAW_LAYERS, n, n);
    }
    return true;
}

void Stop()
{
    Layout_CloseMenu();
    Layout_ReleaseMenuData();
    Text_DeInit();
    Layout_Shutdown();
    BenchEngine_Stop();
}

void BM_LayoutMenuRender(benchmark::State &state)
{
    if (!Build(state)) return;
    for (auto _ : state) Layout_RenderMenu();
    Stop();
}
BENCHMARK(BM_LayoutMenuRender)->Unit(benchmark::kMicrosecond);

// Each draw layer once, every instance's sprites and texts in it together:
// no per-layer walk of the instance lists.
void BM_LayoutMenuEachLayerOnceForAllInstances(benchmark::State &state)
{
    if (!Build(state)) return;
    for (auto _ : state) {
        Text_BuildDrawLists();
        RenderState_SetZFunc(LAYOUT_DEPTH_ALWAYS);
        for (int layer = 0; layer < LAYOUT_DRAW_LAYERS; layer++) {
            Layout_DrawLayer(layer, -1);
            Text_DrawLayer(layer, -1);
            for (int n = 0; n < kInstances; n++) {
                Layout_DrawLayer(layer, n);
                Text_DrawLayer(layer, n);
            }
        }
        RenderState_SetZFunc(LAYOUT_DEPTH_LESS_EQUAL);
    }
    Stop();
}
BENCHMARK(BM_LayoutMenuEachLayerOnceForAllInstances)->Unit(benchmark::kMicrosecond);

} // namespace
