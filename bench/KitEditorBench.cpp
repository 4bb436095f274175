// The kit editor's frame on the default data with the preview running on
// the recording device, as the game starts it: the editor's per-frame step
// and the kit textures brought up to date from their palettes (what the
// preview's draw does for the kit). Held still, the frame rebuilds no kit
// texture ("palette writes" counts the kit palettes rewritten per frame) and must
// cost under 5 % of a frame whose shirt colour changed.
#include "BenchEngine.h"

#include "Core/graphics/DDS_Parser.h"
#include "Core/graphics/Palette.h"
#include "Core/graphics/Texture.h"
#include "Core/scene/Camera.h"
#include "Core/scene/Light.h"
#include "Core/scene/Material.h"
#include "Core/scene/NodeModel.h"
#include "Core/scene/PreProc.h"
#include "Core/scene/Smodel.h"
#include "Core/scene/TSshape.h"
#include "game/characters/BodyLoad.h"
#include "game/characters/HeadLoad.h"
#include "game/characters/Kit.h"
#include "game/characters/Man.h"
#include "game/screens/FePreview.h"
#include "game/screens/KitEditor.h"
#include "game/shell/GameHooks.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/gadgets/SettingButton.h"
#include "tests/support/MatchRun.h"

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

void Stop()
{
    FrontEnd_Shutdown();
    BodyLoad_DeInit();
    HeadLoad_DeInit();
    Kit_Shutdown();
    Man_ShutDown();
    BenchEngine_Stop();
}

void Frame(Screen *editor)
{
    KitEditor_OnUpdate(editor);
    Texture_RefreshAllFromPalettes();
}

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
    // The scene and the footballers' modules, as the game starts them.
    if (!Camera_IsInitialised()) Camera_Init(nullptr);
    if (!Light_IsInitialised()) Light_Init(nullptr);
    if (!Palette_IsInitialised()) Palette_Init(nullptr);
    if (!DDS_Parser_IsInitialised()) DDS_Parser_Init(nullptr);
    if (!PreProc_IsInitialised()) PreProc_Init(nullptr);
    if (!Material_IsInitialised()) Material_Init(nullptr);
    if (!TSshape_IsInitialised()) TSshape_Init(nullptr);
    if (!Smodel_IsInitialised()) Smodel_Init(nullptr);
    if (!NodeModel_IsInitialised()) NodeModel_Init(nullptr);
    Man_Init();
    Kit_Init();
    HeadLoad_Init(0);
    BodyLoad_Init(0);
    FrontEnd_Init();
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
