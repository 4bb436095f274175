// HSD layout files from arbitrary bytes through the HUD's element layer: a
// file that registers is loaded scene by scene, every element and text of it
// (and of the groups) is created by key with a text set, tweens are run on
// them, and each scene is updated and drawn on the recording device. Nothing
// may read outside the file or the scene block, and every created element is
// found again by its key.
#include "Core/graphics/Blitter2D.h"
#include "game/match/FrameTiming.h"
#include "game/ui/hsd/HsdFile.h"
#include "game/ui/hsd/HsdText.h"
#include "game/ui/hsd/HsdTween.h"
#include "game/ui/hsd/HsdUi.h"
#include "tests/fuzz/support/SceneFuzzSupport.h"
#include "tests/support/TestFonts.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void Start()
{
    static bool started = false;
    if (started) return;
    started = true;
    SceneFuzz_Start();
    Blitter2DParams p;
    Blitter2D_GetDefaults(&p);
    if (Blitter2D_Init(&p) != 0) abort();
    DDS_Parser_Init(nullptr);
    static TestTempDir fonts;
    if (TestFonts_Start(fonts.path) != 0) abort();
    static const FrameTimingHooks timing = {[] { return 100; }}; // normal game speed
    FrameTiming_SetHooks(&timing);
    FrameTiming_Init();
    HsdUi_Init();
    HsdText_Init();
}

// The keys of a payload's element and text definitions.
void Keys(HsdPayload payload, std::vector<uint32_t> *elements, std::vector<uint32_t> *texts)
{
    HsdListView v;
    if (HsdFile_GetList(payload, HSD_LIST_ELEMENTS, &v) == 0)
        for (uint32_t i = 0; i < v.count; i++)
            elements->push_back(HsdFile_RecordKey(HSD_LIST_ELEMENTS, v.first + i * HSD_ELEMENT_DEF_SIZE));
    if (HsdFile_GetList(payload, HSD_LIST_TEXTS, &v) == 0)
        for (uint32_t i = 0; i < v.count; i++)
            texts->push_back(HsdFile_RecordKey(HSD_LIST_TEXTS, v.first + i * HSD_TEXT_DEF_SIZE));
}

void RunScene(int scene)
{
    HsdUi_LoadScene(scene);
    if (HsdUi_GetCurrentScene() != scene) abort();
    std::vector<uint32_t> elements, texts;
    Keys(HsdUi_GetScenePayload(scene), &elements, &texts);
    for (int g = 0; g < HsdUi_GetGroupCount(); g++) Keys(HsdUi_GetGroupPayload(g), &elements, &texts);
    for (int layer = 0; layer < HSD_LAYERS; layer++) HsdUi_ShowLayer(layer);
    HsdUi_SetLayerClip(1, 1, 10.0f, 700.0f, -5.0f, 100.0f);
    for (uint32_t key : elements) {
        const int index = HsdUi_CreateElement(key, HSD_DEFINITION_TEXTURE);
        if (index >= 0 && HsdUi_FindElement(key) < 0) abort();
        HsdUi_SetElementScale(index, 0.5f, HSD_SCALE_CENTRED);
        HsdTween_Start(HsdTween_CreateGrow(key, elements.front(), HSD_TWEEN_X, 56, nullptr, nullptr));
        HsdTween_Start(HsdTween_CreateFade(HSD_TWEEN_ELEMENT, key, HSD_FADE_IN, 28, nullptr, nullptr));
    }
    for (uint32_t key : texts) {
        const uint16_t index = HsdText_CreateWithText(key, "SOME WORDS TO WRAP AT THE WIDTH");
        if (index != HSD_NO_TEXT && HsdText_FindByKey(key) == HSD_NO_TEXT) abort();
        HsdTween_Start(HsdTween_CreatePosition(HSD_TWEEN_TEXT, key, key, HSD_TWEEN_FROM_TEXT | HSD_TWEEN_X, 56,
                                               nullptr, nullptr));
    }
    HsdTransitionDesc d;
    HsdUi_InitTransitionDesc(&d);
    d.layer = 1;
    d.duration = 56.0f;
    d.targetAlpha = 0;
    d.targetClipLeft = 0.0f;
    d.targetClipRight = 640.0f;
    d.targetClipTop = 0.0f;
    d.targetClipBottom = 512.0f;
    HsdUi_StartTransition(&d);
    for (int frame = 0; frame < 4; frame++) {
        HsdUi_Update();
        HsdUi_Render();
    }
    if (HsdUi_GetBlockUsed() > HSD_BLOCK_SIZE || HsdTween_GetArenaUsed() > HSD_TWEEN_ARENA) abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Start();
    // An exact-size copy so the sanitizers see any read past the file.
    std::vector<uint8_t> file(data, data + size);
    HsdUi_ParseLayout(file.data(), (uint32_t)file.size());
    for (int s = 0; s < HsdUi_GetSceneCount(); s++) RunScene(s);
    // Keep no pointer into the freed copy.
    HsdTween_KillAll();
    HsdUi_Reset();
    HsdUi_ParseLayout(nullptr, 0);
    return 0;
}
