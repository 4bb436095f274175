// The kit editor's frame on the default data with the preview running on
// the recording device: the editor's per-frame step and the kit textures
// brought up to date from their palettes. Held still, the frame rebuilds no
// kit texture and must cost under 5 % of a frame whose shirt colour changed.
#include "BenchEngine.h"

#include "Core/graphics/Texture.h"
#include "game/screens/KitEditor.h"
#include "game/shell/GameHooks.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/gadgets/SettingButton.h"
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
    KitEditor_SetMode(KITEDITOR_MODE_TEAM);
    Screen *editor = ScreenStack_Push("KitEditor");
    if (!editor || !KitEditor_GetSetting(KITSET_SHIRT_COLOUR1)) {
        state.SkipWithError("no kit editor screen");
        FrontEnd_Shutdown();
        BenchEngine_Stop();
        return nullptr;
    }
    // Plain style 5 shows both shirt colours.
    KitEditor_GetSetting(KITSET_SHIRT_STYLE)->SetSelectedItem(4);
    for (int i = 0; i < 30; i++) {
        KitEditor_OnUpdate(editor);
        Texture_RefreshAllFromPalettes();
    }
    return editor;
}

void Stop()
{
    FrontEnd_Shutdown();
    BenchEngine_Stop();
}

void BM_KitEditorFrame_Unchanged(benchmark::State &state)
{
    Screen *editor = Start(state);
    if (!editor) return;
    for (auto _ : state) {
        KitEditor_OnUpdate(editor);
        Texture_RefreshAllFromPalettes();
    }
    Stop();
}
BENCHMARK(BM_KitEditorFrame_Unchanged)->Unit(benchmark::kMicrosecond);

void BM_KitEditorFrame_ShirtColourChanged(benchmark::State &state)
{
    Screen *editor = Start(state);
    if (!editor) return;
    SettingButton *colour = KitEditor_GetSetting(KITSET_SHIRT_COLOUR1);
    int item = 0;
    for (auto _ : state) {
        item = item == 3 ? 4 : 3;
        colour->SetSelectedItem(item);
        KitEditor_OnUpdate(editor);
        Texture_RefreshAllFromPalettes();
    }
    Stop();
}
BENCHMARK(BM_KitEditorFrame_ShirtColourChanged)->Unit(benchmark::kMicrosecond);

} // namespace
