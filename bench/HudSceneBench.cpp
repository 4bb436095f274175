// One frame of the match HUD's in-play scene as the game builds it: the
// generated layout file's scene 14 with every element and text of it made
// and every layer shown, 40 tweens running, updated and drawn on the
// recording device (budget: under 0.2 ms), beside the same frame finding
// each element and text by its key first, as the panels' per-frame fill does.
#include "BenchHsd.h"

#include "game/presentation/hud/Hud.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestPaths.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kTweens = 40;

std::string g_file;
std::vector<uint32_t> g_elementKeys, g_textKeys;

void Keys(HsdPayload payload)
{
    HsdListView v;
    if (HsdFile_GetList(payload, HSD_LIST_ELEMENTS, &v) == 0)
        for (uint32_t i = 0; i < v.count; i++)
            g_elementKeys.push_back(HsdFile_RecordKey(HSD_LIST_ELEMENTS, v.first + i * HSD_ELEMENT_DEF_SIZE));
    if (HsdFile_GetList(payload, HSD_LIST_TEXTS, &v) == 0)
        for (uint32_t i = 0; i < v.count; i++)
            g_textKeys.push_back(HsdFile_RecordKey(HSD_LIST_TEXTS, v.first + i * HSD_TEXT_DEF_SIZE));
}

bool Build(benchmark::State &state)
{
    if (!BenchHsd_Open(state)) return false;
    g_file = TestReadFile(TestPaths_BuildFile("bin/data/hsd/HSDExpNw.bin"));
    if (g_file.empty() || HsdUi_ParseLayout(g_file.data(), (uint32_t)g_file.size()) != HSD_OK) {
        state.SkipWithError("the build's layout file is not registered");
        return false;
    }
    HsdUi_LoadScene(HUD_SCENE_PLAY);
    g_elementKeys.clear();
    g_textKeys.clear();
    Keys(HsdUi_GetScenePayload(HUD_SCENE_PLAY));
    // Every panel: each element made (or found, when the scene built it) and
    // each text made with a text, every layer shown.
    for (uint32_t key : g_elementKeys)
        if (HsdUi_FindElement(key) < 0) HsdUi_CreateElement(key, HSD_DEFINITION_TEXTURE);
    char text[32];
    for (size_t i = 0; i < g_textKeys.size(); i++) {
        std::snprintf(text, sizeof text, i % 3 ? "PLAYER %02d" : "45:%02d", (int)i);
        uint16_t t = HsdText_FindByKey(g_textKeys[i]);
        if (t == HSD_NO_TEXT) t = HsdText_Create(g_textKeys[i]);
        HsdText_SetText(t, text);
    }
    for (int layer = 0; layer < HSD_LAYERS; layer++) HsdUi_ShowLayer(layer);
    return true;
}

// Keeps 40 tweens running over the scene's elements and texts: those that
// ended are made again.
void KeepTweens(std::vector<int> &slots)
{
    for (size_t i = 0; i < slots.size(); i++) {
        if (HsdTween_IsLive(slots[i])) continue;
        const uint32_t element = g_elementKeys[i * 3 % g_elementKeys.size()];
        const uint32_t text = g_textKeys[i % g_textKeys.size()];
        switch (i % 4) {
        case 0: slots[i] = HsdTween_CreateFade(HSD_TWEEN_ELEMENT, element, HSD_FADE_IN, 2000, nullptr, nullptr); break;
        case 1:
            slots[i] = HsdTween_CreatePosition(HSD_TWEEN_ELEMENT, element, g_elementKeys[0],
                                               HSD_TWEEN_X | HSD_TWEEN_Y | HSD_TWEEN_REVERSE, 2000, nullptr, nullptr);
            break;
        case 2: slots[i] = HsdTween_CreateFade(HSD_TWEEN_TEXT, text, HSD_FADE_IN, 2000, nullptr, nullptr); break;
        default: slots[i] = HsdTween_CreateGrow(element, element, HSD_TWEEN_X, 2000, nullptr, nullptr); break;
        }
        HsdTween_Start(slots[i]);
    }
}

void BM_HudPlaySceneFrame(benchmark::State &state)
{
    if (!Build(state)) return;
    BenchHsd_Frames(state, kTweens, KeepTweens);
    state.counters["elements"] = HsdUi_GetElementCount();
    state.counters["texts"] = (double)g_textKeys.size();
    BenchHsd_Stop();
}
BENCHMARK(BM_HudPlaySceneFrame)->Unit(benchmark::kMicrosecond);

void BM_HudPlaySceneFrameFindingByKey(benchmark::State &state)
{
    if (!Build(state)) return;
    BenchHsd_Frames(state, kTweens, KeepTweens, &g_elementKeys, &g_textKeys);
    BenchHsd_Stop();
}
BENCHMARK(BM_HudPlaySceneFrameFindingByKey)->Unit(benchmark::kMicrosecond);

} // namespace
