// The layout menu's outside data from arbitrary bytes: the menu data's parse
// and the instantiation of every scene and group of a file it accepts, the
// colour-set reader for every set, and page definitions built from the same
// bytes as both tables. Nothing may read past the buffer or crash, whatever
// the counts say.
#include "game/ui/layout/Layout.h"
#include "game/ui/layout/PanelTween.h"
#include "game/ui/layout/Text.h"
#include "tests/support/TestEngine.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool started = false;
    if (!started) {
        TestEngine_Start();
        Text_Init();
        PanelTween_Enable();
        Layout_Init();
        started = true;
    }
    // Exact-size copies so the sanitizers see any read past the bytes.
    std::vector<uint8_t> file(data, data + size);
    if (Layout_ParseMenuData(file.data(), (uint32_t)file.size()) == 0) {
        if (Layout_GetMenuSceneCount() > 15 || Layout_GetColourEntryCount() > LAYOUT_COLOUR_ENTRY_LIMIT) std::abort();
        for (int scene = 0; scene < Layout_GetMenuSceneCount(); scene++) {
            Layout_CreatePage();
            Layout_ShowScene(scene);
            if (Layout_GetItemCount() > LAYOUT_ITEM_BUILD_LIMIT) std::abort();
        }
        for (int group = 0; group < Layout_GetMenuGroupCount(); group++) Layout_AddRecordInstance(group, 5, 5, 3, 4);
        for (int i = 0; i < Layout_GetPageElementCount(); i++) Layout_GetElementPart(Layout_GetSceneElement(70000 + i), 0);
        Layout_CloseMenu();
        Layout_ReleaseMenuData();
    }
    for (int set = -1; set <= LAYOUT_COLOUR_SETS; set++) Layout_ReadColourSet(file.data(), (uint32_t)file.size(), set);
    std::vector<uint8_t> defs(data, data + size), scenes(data, data + size);
    Layout_SetPageDefinitions(defs.data(), (uint32_t)defs.size(), scenes.data(), (uint32_t)scenes.size());
    Layout_CreatePage();
    for (int i = 0; i < 4; i++) {
        Layout_BuildPageFromScene(i);
        Layout_BuildPageFromDefinition(i, 1000, -1000);
    }
    if (Layout_GetItemCount() > LAYOUT_ITEM_BUILD_LIMIT || Layout_GetTextAreaCount() > LAYOUT_TEXT_AREAS) std::abort();
    Layout_SetPageDefinitions(nullptr, 0, nullptr, 0);
    Layout_ResetDrawing();
    return 0;
}
