// One frame of the HUD's element layer on the recording device: a scene of
// 11 placed groups and its own definitions (about 200 elements and 70 texts,
// every layer shown, two layers clipped) with 40 tweens running, updated and
// drawn (budget: under 0.2 ms), beside the same frame finding each element
// and text by its key first.
#include "BenchHsd.h"

#include "tools/common/HsdWriter.h"

#include <cstdio>
#include <vector>

namespace {

// Builds a HUD layout in memory, parses it, loads its scene and times frames with and without key
// lookups. Layout records each key it hands out in two shared lists. Build sets the texts through
// them, KeepTweens picks its targets from them, and the second benchmark passes them on for the
// lookups, so Build must succeed before any frame runs.
constexpr int kScene = 14;
constexpr int kTweens = 40;
// With 11 groups these counts give 11 * 12 + 70 = 202 elements and 11 * 4 + 26 = 70 texts.
constexpr int kGroupElements = 12;
constexpr int kGroupTexts = 4;
constexpr int kSceneElements = 70;
constexpr int kSceneTexts = 26;


std::vector<uint8_t> g_file;
std::vector<uint32_t> g_elementKeys, g_textKeys;

// Elements and texts draw on one counter and texts add 5000, so no key repeats: group 0 has
// elements 1 to 12 and texts 5013 to 5016, and group 1 starts at 17. The key lists are appended
// to, so they must be empty beforehand.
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
        // Group placements take layers 1 to 11, the scene's own elements 12 to 19 and its texts 20
        // to 23.
        r.layer = g + 1;
        r.bucket = g % 3;
        s.refs.push_back(r);
    }
    for (int i = 0; i < kSceneElements; i++) {
        HsdWriterElement e;
        e.key = key++;
        e.x = i % 10 * 60;
        e.y = 350 + i / 10 * 20;
        // Every seventh element, ten of the 70, gets a negative width.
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
    if (!BenchHsd_Open(state)) return false;
    // The benchmark library may call a benchmark function more than once; without clearing, keys
    // from an earlier call would stay in the lists as duplicates.
    g_elementKeys.clear();
    g_textKeys.clear();
    g_file = HsdWriter_Build(Layout());
    if (HsdUi_ParseLayout(g_file.data(), (uint32_t)g_file.size()) != HSD_OK) {
        state.SkipWithError("layout not registered");
        return false;
    }
    HsdUi_LoadScene(kScene);
    for (int layer = 0; layer < HSD_LAYERS; layer++) HsdUi_ShowLayer(layer);
    // Layer 3 is the placement of group 2; layer 14 below holds the scene elements with i % 8 ==
    // 2.
    HsdUi_SetLayerClip(3, 1, 0.0f, 400.0f, 0.0f, 300.0f);
    HsdUi_SetLayerClip(14, 1, 100.0f, 640.0f, 300.0f, 512.0f);
    char text[32];
    for (size_t i = 0; i < g_textKeys.size(); i++) {
        std::snprintf(text, sizeof text, i % 3 ? "PLAYER %03d" : "SCORER %02d 45 MINS", (int)i);
        HsdText_SetText(HsdText_FindByKey(g_textKeys[i]), text);
    }
    return true;
}

// Keeps 40 tweens running: those that ended are made again.
void KeepTweens(std::vector<int> &slots)
{
    for (size_t i = 0; i < slots.size(); i++) {
        if (HsdTween_IsLive(slots[i])) continue;
        // Slot 39 takes index 117 of 202, so the 40 slots each get a different element.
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
    BenchHsd_Frames(state, kTweens, KeepTweens);
    BenchHsd_Stop();
}
BENCHMARK(BM_HsdFrame)->Unit(benchmark::kMicrosecond);

// The same frame with each element and text found by its key first.
void BM_HsdFrameFindingByKey(benchmark::State &state)
{
    if (!Build(state)) return;
    // The key lists are the only difference from BM_HsdFrame, so the gap between the two times is
    // the cost of the lookups.
    BenchHsd_Frames(state, kTweens, KeepTweens, &g_elementKeys, &g_textKeys);
    BenchHsd_Stop();
}
BENCHMARK(BM_HsdFrameFindingByKey)->Unit(benchmark::kMicrosecond);

} // namespace
