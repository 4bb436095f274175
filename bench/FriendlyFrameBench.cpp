// One frame of the friendly team choice on the default data and the
// recording device (call log off): the screen's own per-frame step and the
// draw of both preview rows (budget: under 0.5 ms over the empty frame),
// beside the empty front-end frame (every screen's transition stepped), with
// the preview's two footballers built as the game builds them. The counters
// "rebuilds", "kits" and "faces" are the preview rows' new appearances, kit
// builds and face builds per frame: an unchanged frame takes none.
#include "BenchFrontEnd.h"

#include "game/characters/Kit.h"
#include "game/characters/Man.h"
#include "game/screens/FePreview.h"
#include "game/screens/Friendly.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"

#include <string>

namespace {

Screen *Start(benchmark::State &state)
{
    if (!BenchFrontEnd_Start(state)) return nullptr;
    FriendlySetup setup{};
    setup.title = "FRIENDLY";
    setup.headerKey = "FRIENDLY_CAPS";
    setup.mode = 2;
    Friendly_Setup(&setup);
    Screen *screen = ScreenStack_Push("Friendly");
    if (!screen) {
        state.SkipWithError("no friendly screen");
        BenchFrontEnd_Stop();
        return nullptr;
    }
    for (int i = 0; i < 30; i++) Screen_UpdateAll(FRONTEND_STEP);
    return screen;
}

void Stop() { BenchFrontEnd_Stop(); }

void BM_FriendlyFrame_ScreenWork(benchmark::State &state)
{
    Screen *screen = Start(state);
    if (!screen) return;
    if (!FePreview_GetModel(0) || !FePreview_GetModel(1)) {
        state.SkipWithError("the preview built no footballers");
        Stop();
        return;
    }
    const int before = FePreview_GetRebuildCount(0) + FePreview_GetRebuildCount(1);
    const int kits = FePreview_GetKitBuilds();
    const int faces = FePreview_GetFaceBuilds(0) + FePreview_GetFaceBuilds(1);
    for (auto _ : state) {
        Screen_UpdateAll(FRONTEND_STEP);
        Friendly_OnUpdate(screen);
        Friendly_DrawPreview(screen);
    }
    const int after = FePreview_GetRebuildCount(0) + FePreview_GetRebuildCount(1);
    state.counters["rebuilds"] = benchmark::Counter((double)(after - before), benchmark::Counter::kAvgIterations);
    state.counters["kits"] = benchmark::Counter((double)(FePreview_GetKitBuilds() - kits), benchmark::Counter::kAvgIterations);
    state.counters["faces"] = benchmark::Counter(
        (double)(FePreview_GetFaceBuilds(0) + FePreview_GetFaceBuilds(1) - faces), benchmark::Counter::kAvgIterations);
    Stop();
}
BENCHMARK(BM_FriendlyFrame_ScreenWork)->Unit(benchmark::kMicrosecond);

void BM_FriendlyFrame_EmptyFrontEndFrame(benchmark::State &state)
{
    Screen *screen = Start(state);
    if (!screen) return;
    for (auto _ : state) Screen_UpdateAll(FRONTEND_STEP);
    Stop();
}
BENCHMARK(BM_FriendlyFrame_EmptyFrontEndFrame)->Unit(benchmark::kMicrosecond);

} // namespace
