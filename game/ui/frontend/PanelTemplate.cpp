#include "game/ui/frontend/PanelTemplate.h"

#include "Core/file/BigFile.h"
#include "Core/system/Heap.h"
#include "game/common/FeString.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScriptHost.h"

#include <cstdlib>
#include <strings.h>

namespace {

PanelItem *s_templates;
int32_t s_templateCount;

// The "resultmap" button names that carry an input code.
struct ResultButton {
    const char *name;
    int code;
};
const ResultButton kResultButtons[] = {{"BACK", 5}, {"F1", 6}, {"F2", 7}, {"SELECT", 4}};

void ReadResultMap(PanelItem *item)
{
    const char *texts[22];
    int32_t n = 0;
    if (!ScriptHost_GetStrings("resultmap", 0, texts, 22, &n)) return;
    if (n > 22) n = 22;
    for (int i = 0; i + 1 < n; i += 2) {
        if (!texts[i] || !texts[i + 1]) continue;
        for (const ResultButton &b : kResultButtons)
            if (strcasecmp(texts[i], b.name) == 0) item->resultMap[b.code] = (int32_t)std::strtol(texts[i + 1], nullptr, 10);
    }
}

} // namespace

int PanelTemplate_LoadAll()
{
    PanelTemplate_FreeAll();
    uint32_t count = 0;
    if (BigFile_Open("frontend\\panels.big", &count, 0) != 0) return -1;
    s_templates = Screen_AllocTable<PanelItem>(count);
    s_templateCount = s_templates ? (int32_t)count : 0;
    for (int32_t i = 0; i < s_templateCount; i++) {
        PanelItem *item = &s_templates[i];
        for (int32_t &r : item->resultMap) r = -1;
        char name[SCREEN_NAME_LENGTH];
        Screen_ReadMemberName(i, name);
        if (!Screen_RunMemberScript(i, name)) continue;
        Screen_SetItemName(item, name);
        ReadResultMap(item);
        ScriptHost_Pop(1);
    }
    BigFile_Close();
    return 0;
}

void PanelTemplate_FreeAll()
{
    Heap_FreeIfNotNull(s_templates);
    s_templates = nullptr;
    s_templateCount = 0;
}

int PanelTemplate_GetCount() { return s_templateCount; }

const PanelItem *PanelTemplate_Find(const char *name)
{
    int32_t id = name ? FeString_Hash(name) : 0;
    for (int i = 0; id && i < s_templateCount; i++)
        if (s_templates[i].id == id) return &s_templates[i];
    return nullptr;
}
