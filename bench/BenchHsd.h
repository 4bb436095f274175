// What the HUD element-layer benchmarks share: the engine on the recording
// device with the bench font as the front end's "SwissLi_13", the teardown,
// and the measured frame (tweens kept running, update, draw; optionally every
// element and text found by its key first, as the panels' per-frame fill
// does). Header only, as BenchEngine.h.
#pragma once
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

#include <cstdint>
#include <functional>
#include <vector>

// The engine, the 2D blitter and the font; false (with the reason given to
// the benchmark) when something is missing.
inline bool BenchHsd_Open(benchmark::State &state)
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
    HsdUi_Init();
    HsdText_Init();
    return true;
}

inline void BenchHsd_Stop()
{
    HsdTween_KillAll();
    HsdText_DeInit();
    HsdUi_DeInit();
    HsdUi_ParseLayout(nullptr, 0);
    FeFont_FreeAll();
    BenchEngine_Stop();
}

// The timed loop: `keepTweens` remakes the tweens that ended; with the key
// lists each element and text is looked up before the update and draw.
inline void BenchHsd_Frames(benchmark::State &state, int tweens, const std::function<void(std::vector<int> &)> &keepTweens,
                            const std::vector<uint32_t> *elementKeys = nullptr,
                            const std::vector<uint32_t> *textKeys = nullptr)
{
    std::vector<int> slots((size_t)tweens, -1);
    for (auto _ : state) {
        keepTweens(slots);
        if (elementKeys && textKeys) {
            int found = 0;
            for (uint32_t key : *elementKeys) found += HsdUi_FindElement(key) >= 0;
            for (uint32_t key : *textKeys) found += HsdText_FindByKey(key) != HSD_NO_TEXT;
            benchmark::DoNotOptimize(found);
        }
        HsdUi_Update();
        HsdUi_Render();
    }
    state.counters["tweens"] = HsdTween_GetLiveCount();
}
