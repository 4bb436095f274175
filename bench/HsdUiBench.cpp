// One frame of the HUD's element layer on the recording device: a scene of
// 11 placed groups and its own definitions (about 200 elements and 70 texts,
// every layer shown, two layers clipped) with 40 tweens running, updated and
// drawn (budget: under 0.2 ms), beside the same frame finding each element
// and text by its key first.
#include "BenchEngine.h"
#include "BenchFont.h"

#include "Core/graphics/Blitter2D.h"
#include "Core/text/Font.h"
#include "game/match/FrameTiming.h"
#include "game/ui/TextResource.h"
#include "game/ui/frontend/FeFont.h"
#include "game/ui/hsd/HsdText.h"
#include "game/ui/hsd/HsdTween.h"
#include "game/ui/hsd/HsdUi.h"
#include "tools/common/HsdWriter.h"

#include <cstdio>
#include <vector>

namespace {

constexpr int kScene = 14;
constexpr int kTweens = 40;
constexpr int kGroupElements = 12;
constexpr int kGroupTexts = 4;
constexpr int kSceneElements = 70;
constexpr int kSceneTexts = 26;


std::vector<uint8_t> g_file;
std::vector<uint32_t> g_elementKeys, g_textKeys;

HsdWriterFile Layout()
{
    HsdWriterFile f;
    f.groups.resize(HSD_MAX_GROUPS);
    uint32_t key = 1;
    for (int g = 0; g < HSD_MAX_GROUPS; g++) {
        for (int i = 0; i < kGroupElements; i++) {
            HsdWriterElement e;
            e.key = key++;
            e.x = i * 20;
            e.y = g * 30;
            e.width = 18;
            e.height = 12;
            e.bucket = i % 4;
            e.texture = 4000;
            f.groups[g].elements.push_back(e);
            g_elementKeys.push_back(e.key);
        }
        for (int i = 0; i < kGroupTexts; i++) {
            HsdWriterText t;
            t.key = 5000 + key++;
            t.x = i * 60;
            t.y = g * 30;
            t.bucket = 8;
            t.shadow = i % 2;
            t.outline = i == 3;
            f.groups[g].texts.push_back(t);
            g_textKeys.push_back(t.key);
        }
    }
    f.scenes.resize(HSD_SCENES);
    HsdWriterPayload &s = f.scenes[kScene];
    for (int g = 0; g < HSD_MAX_GROUPS; g++) {
        HsdWriterGroupRef r;
        r.group = (uint32_t)g;
        r.x = 10 * g;
        r.y = 5 * g;
        r.layer = g + 1;
        r.bucket = g % 3;
        s.refs.push_back(r);
    }
    for (int i = 0; i < kSceneElements; i++) {
        HsdWriterElement e;
        e.key = key++;
        e.x = i % 10 * 60;
        e.y = 350 + i / 10 * 20;
        e.width = i % 7 ? 50 : -50;
        e.height = 16;
        e.layer = 12 + i % 8;
        e.bucket = 4 + i % 6;
        e.texture = 4000;
        s.elements.push_back(e);
        g_elementKeys.push_back(e.key);
    }
    for (int i = 0; i < kSceneTexts; i++) {
        HsdWriterText t;
        t.key = 5000 + key++;
        t.x = i % 6 * 100;
        t.y = 300 + i / 6 * 14;
        t.layer = 20 + i % 4;
        t.bucket = 12;
        t.maxWidth = 90;
        s.texts.push_back(t);
        g_textKeys.push_back(t.key);
    }
    f.colours.resize(1);
    return f;
}

bool Build(benchmark::State &state)
{
    if (!BenchEngine_Open(state, BenchEngineParams{}, "no recording device")) return false;
    GpuNull_SetLogging(Graphics_GetDevice(), 0);
    Blitter2D_Init(nullptr);
    Font_Init(nullptr);
    TextureRecord *glyphs = Texture_Create("bench_glyphs", 128, 64, GPU_FMT_A8R8G8B8, 1, 0);
    const std::vector<uint8_t> pcf = BenchFont_Pcf();
    FontRecord *font = Font_Create(pcf.data(), (uint32_t)pcf.size(), glyphs);
    if (!glyphs || !font || FeFont_AllocAll(1) != 0) {
        state.SkipWithError("no font");
        return false;
    }
    FeFont_SetEntryName(FeFont_GetEntry(0), "SwissLi_13");
    FeFont_SetEntryFont(FeFont_GetEntry(0), font);
    TextResource_SetDefaultFont("SwissLi_13");
    FrameTiming_Init();

    g_elementKeys.clear();
    g_textKeys.clear();
    g_file = HsdWriter_Build(Layout());
    HsdUi_Init();
    HsdText_Init();
    if (HsdUi_ParseLayout(g_file.data(), (uint32_t)g_file.size()) != HSD_OK) {
        state.SkipWithError("layout not registered");
        return false;
    }
    HsdUi_LoadScene(kScene);
    for (int layer = 0; layer < HSD_LAYERS; layer++) HsdUi_ShowLayer(layer);
    HsdUi_SetLayerClip(3, 1, 0.0f, 400.0f, 0.0f, 300.0f);
    HsdUi_SetLayerClip(14, 1, 100.0f, 640.0f, 300.0f, 512.0f);
    char text[32];
    for (size_t i = 0; i < g_textKeys.size(); i++) {
        std::snprintf(text, sizeof text, i % 3 ? "PLAYER %03d" : "SCORER %02d 45 MINS", (int)i);
        HsdText_SetText(HsdText_FindByKey(g_textKeys[i]), text);
    }
    return true;
}

void Stop()
{
    HsdText_DeInit();
    HsdUi_DeInit();
    HsdUi_ParseLayout(nullptr, 0);
    FeFont_FreeAll();
    BenchEngine_Stop();
}

// Keeps 40 tweens running: those that ended are made again.
void KeepTweens(std::vector<int> &slots)
{
    for (size_t i = 0; i < slots.size(); i++) {
        if (HsdTween_IsLive(slots[i])) continue;
        const uint32_t key = g_elementKeys[i * 3 % g_elementKeys.size()];
        slots[i] = i % 2 ? HsdTween_CreateFade(HSD_TWEEN_ELEMENT, key, HSD_FADE_IN, 2000, nullptr, nullptr)
                         : HsdTween_CreatePosition(HSD_TWEEN_ELEMENT, key, g_elementKeys[0],
                                                   HSD_TWEEN_X | HSD_TWEEN_Y | HSD_TWEEN_REVERSE, 2000, nullptr, nullptr);
        HsdTween_Start(slots[i]);
    }
}

void BM_HsdFrame(benchmark::State &state)
{
    if (!Build(state)) return;
    std::vector<int> slots(kTweens, -1);
    for (auto _ : state) {
        KeepTweens(slots);
        HsdUi_Update();
        HsdUi_Render();
    }
    state.counters["tweens"] = HsdTween_GetLiveCount();
    Stop();
}
BENCHMARK(BM_HsdFrame)->Unit(benchmark::kMicrosecond);

// The same frame with each element and text found by its key first.
void BM_HsdFrameFindingByKey(benchmark::State &state)
{
    if (!Build(state)) return;
    std::vector<int> slots(kTweens, -1);
    for (auto _ : state) {
        KeepTweens(slots);
        int found = 0;
        for (uint32_t key : g_elementKeys) found += HsdUi_FindElement(key) >= 0;
        for (uint32_t key : g_textKeys) found += HsdText_FindByKey(key) != HSD_NO_TEXT;
        benchmark::DoNotOptimize(found);
        HsdUi_Update();
        HsdUi_Render();
    }
    Stop();
}
BENCHMARK(BM_HsdFrameFindingByKey)->Unit(benchmark::kMicrosecond);

} // namespace
