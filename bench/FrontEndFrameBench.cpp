// One front-end frame of the default data on the recording device with its
// call log off: every screen updated and the current one (the main menu)
// drawn by its walk over panel layers and gadget layers (budget: under
// 1 ms), beside one pass over the same gadgets sorted by layer beforehand
// (the layer walk may take at most 1.5 times that pass).
#include "BenchEngine.h"

#include "game/shell/GameHooks.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/gadgets/Gadget.h"
#include "tests/support/MatchRun.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

Screen *Start(benchmark::State &state, std::string &folder)
{
    folder = MatchRun_BuiltData();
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
    Screen *menu = ScreenStack_Push("TestScreen");
    if (!menu) {
        state.SkipWithError("no main menu");
        FrontEnd_Shutdown();
        BenchEngine_Stop();
        return nullptr;
    }
    for (int i = 0; i < 30; i++) Screen_UpdateAll(FRONTEND_STEP);
    return menu;
}

void Stop()
{
    FrontEnd_Shutdown();
    BenchEngine_Stop();
}

void BM_FrontEndFrame_LayerWalk(benchmark::State &state)
{
    std::string folder;
    Screen *menu = Start(state, folder);
    if (!menu) return;
    for (auto _ : state) {
        Screen_UpdateAll(FRONTEND_STEP);
        menu->Draw();
    }
    Stop();
}
BENCHMARK(BM_FrontEndFrame_LayerWalk)->Unit(benchmark::kMicrosecond);

// The same gadgets, sorted once by panel layer and gadget layer, drawn in
// one pass after the same update.
void BM_FrontEndFrame_PresortedPass(benchmark::State &state)
{
    std::string folder;
    Screen *menu = Start(state, folder);
    if (!menu) return;
    struct Item {
        Panel *panel;
        Gadget *gadget;
        int key;
    };
    std::vector<Item> items;
    for (int i = 0; i < menu->panelRecordCount; i++) {
        Panel *p = menu->panels[i];
        for (int g = 0; g < p->gadgetCount; g++)
            if (!p->gadgets[g]->IsHidden()) items.push_back({p, p->gadgets[g], p->layer * PANEL_LAYERS + p->gadgets[g]->layer});
    }
    std::stable_sort(items.begin(), items.end(), [](const Item &a, const Item &b) { return a.key < b.key; });
    for (auto _ : state) {
        Screen_UpdateAll(FRONTEND_STEP);
        for (const Item &it : items) {
            float ox = 0.0f, oy = 0.0f;
            it.panel->GetOrigin(&ox, &oy);
            // The active panel's focused gadget shows its focused face, as in the walk.
            const bool focused = it.gadget == it.panel->GetFocused() && menu->IsPortPanel(it.panel);
            it.gadget->Draw(focused ? GADGET_STATE_FOCUSED : -1, ox, oy, it.panel->layer, it.panel->scale, it.panel->alpha,
                            it.panel->colourScale, menu->colour);
        }
    }
    Stop();
}
BENCHMARK(BM_FrontEndFrame_PresortedPass)->Unit(benchmark::kMicrosecond);

} // namespace
