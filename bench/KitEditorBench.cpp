// The kit editor's frame on the default data with the preview running on
// the recording device, as the game starts it: the editor's per-frame step
// and the kit textures brought up to date from their palettes (what the
// preview's draw does for the kit). Held still, the frame rebuilds no kit
// texture ("palette writes" counts the kit palettes rewritten per frame) and must
// cost under 5 % of a frame whose shirt colour changed.
#include "BenchFrontEnd.h"

#include "Core/graphics/Texture.h"
#include "game/characters/Kit.h"
#include "game/characters/Man.h"
#include "game/screens/FePreview.h"
#include "game/screens/KitEditor.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/gadgets/SettingButton.h"

#include <string>

namespace {

Kit *PreviewKit()
{
    Man *man = FePreview_GetModel(0);
    return man ? Man_GetKit(man) : nullptr;
}

// The sum of the kit parts' palette versions: it moves with every rewrite.
uint32_t KitPaletteVersions()
{
    uint32_t sum = 0;
    Kit *kit = PreviewKit();
    for (int p = 0; kit && p < KIT_PARTS; p++)
        if (kit->parts[p] && Texture_GetPalette(kit->parts[p])) sum += Palette_GetVersion(Texture_GetPalette(kit->parts[p]));
    return sum;
}

void Stop() { BenchFrontEnd_Stop(); }

void Frame(Screen *editor)
{
    KitEditor_OnUpdate(editor);
    Texture_RefreshAllFromPalettes();
}

Screen *Start(benchmark::State &state)
{
    if (!BenchFrontEnd_Start(state)) return nullptr;
    KitEditor_SetMode(KITEDITOR_MODE_TEAM);
    Screen *editor = ScreenStack_Push("KitEditor");
    if (!editor || !KitEditor_GetSetting(KITSET_SHIRT_COLOUR1) || !PreviewKit()) {
        state.SkipWithError("no kit editor screen or no preview kit");
        Stop();
        return nullptr;
    }
    // Plain style 5 shows both shirt colours.
    KitEditor_GetSetting(KITSET_SHIRT_STYLE)->SetSelectedItem(4);
    for (int i = 0; i < 30; i++) Frame(editor);
    return editor;
}

void BM_KitEditorFrame_Unchanged(benchmark::State &state)
{
    Screen *editor = Start(state);
    if (!editor) return;
    const uint32_t before = KitPaletteVersions();
    for (auto _ : state) Frame(editor);
    state.counters["palette writes"] =
        benchmark::Counter((double)(KitPaletteVersions() - before), benchmark::Counter::kAvgIterations);
    Stop();
}
BENCHMARK(BM_KitEditorFrame_Unchanged)->Unit(benchmark::kMicrosecond);

void BM_KitEditorFrame_ShirtColourChanged(benchmark::State &state)
{
    Screen *editor = Start(state);
    if (!editor) return;
    SettingButton *colour = KitEditor_GetSetting(KITSET_SHIRT_COLOUR1);
    const uint32_t before = KitPaletteVersions();
    int item = 0;
    for (auto _ : state) {
        item = item == 3 ? 4 : 3;
        colour->SetSelectedItem(item);
        Frame(editor);
    }
    state.counters["palette writes"] =
        benchmark::Counter((double)(KitPaletteVersions() - before), benchmark::Counter::kAvgIterations);
    Stop();
}
BENCHMARK(BM_KitEditorFrame_ShirtColourChanged)->Unit(benchmark::kMicrosecond);

} // namespace
