// One frame of the friendly team choice on the default data and the
// recording device (call log off): the screen's own per-frame step and the
// draw of both preview rows (budget: under 0.5 ms over the empty frame),
// beside the empty front-end frame (every screen's transition stepped). The
// counter "rebuilds" is the preview rows' new appearances per frame: an
// unchanged frame takes none.
#include "BenchEngine.h"

#include "game/screens/FePreview.h"
#include "game/screens/Friendly.h"
#include "game/shell/GameHooks.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "tests/support/MatchRun.h"

#include <string>

namespace {

Screen *Start(benchmark::State &state)
{
    const std::string folder = MatchRun_BuiltData();
    if (folder.empty()) {
        state.SkipWithError("the default data set has not been built");
        return nullptr;
    }
    BenchEngineParams b;
    b.dataFolder = folder.c_str();
    b.arenaSize = 64u << 20;
    if (!BenchEngine_Open(state, b, "no recording device")) return nullptr;
    GpuNull_SetLogging(Graphics_GetDevice(), 0);
    GameHooks_Install();
    FrontEnd_Init();
    FriendlySetup setup{};
    setup.title = "FRIENDLY";
    setup.headerKey = "FRIENDLY_CAPS";
    setup.mode = 2;
    Friendly_Setup(&setup);
    Screen *screen = ScreenStack_Push("Friendly");
    if (!screen) {
        state.SkipWithError("no friendly screen");
        FrontEnd_Shutdown();
        BenchEngine_Stop();
        return nullptr;
    }
    for (int i = 0; i < 30; i++) Screen_UpdateAll(FRONTEND_STEP);
    return screen;
}

void Stop()
{
    FrontEnd_Shutdown();
    BenchEngine_Stop();
}

void BM_FriendlyFrame_ScreenWork(benchmark::State &state)
{
    Screen *screen = Start(state);
    if (!screen) return;
    const int before = FePreview_GetRebuildCount(0) + FePreview_GetRebuildCount(1);
    for (auto _ : state) {
        Screen_UpdateAll(FRONTEND_STEP);
        Friendly_OnUpdate(screen);
        Friendly_DrawPreview(screen);
    }
    const int after = FePreview_GetRebuildCount(0) + FePreview_GetRebuildCount(1);
    state.counters["rebuilds"] = benchmark::Counter((double)(after - before), benchmark::Counter::kAvgIterations);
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
