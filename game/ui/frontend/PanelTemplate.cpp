/*
 * Loads the panel templates: it runs each script of "frontend\panels.big" and turns the table that
 * script leaves behind into one record holding a name, a tooltip line, a popup result map and a
 * size. PanelTemplate_LoadAll opens the archive, allocates one record per member and passes the
 * successful ones to BuildTemplate, which ends by letting the screen dispatch bind handlers. The
 * records sit in a single block that lookups search by name. Popups and screens copy from these
 * templates, so they have to be loaded before either is built.
 */
#include "game/ui/frontend/PanelTemplate.h"

#include "game/common/DataReport.h"
#include "Core/file/BigFile.h"
#include "Core/system/Heap.h"
#include "Core/system/Runtime.h"
#include "game/common/FeString.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/ScreenDispatch.h"
#include "game/ui/frontend/ScriptHost.h"
#include "game/ui/gadgets/Tooltip.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

PanelTemplate *s_templates;
int32_t s_templateCount;
PanelTemplate *s_current;

// The "resultmap" button names that carry an input code.
struct ResultButton {
    const char *name;
    int code;
};
// The code is the index into resultMap that the button's answer is stored under.
const ResultButton kResultButtons[] = {{"BACK", 5}, {"F1", 6}, {"F2", 7}, {"SELECT", 4}};

void ReadResultMap(PanelItem *item)
{
    const char *texts[22];
    int32_t n = 0;
    // The script lists alternating names and answers: "BACK", "0", "SELECT", "1" gives
    // resultMap[5] = 0 and resultMap[4] = 1. An odd last entry and unknown names are ignored, and
    // an answer that is not a number reads as 0.
    if (!ScriptHost_GetStrings("resultmap", 0, texts, 22, &n)) return;
    if (n > 22) n = 22;
    for (int i = 0; i + 1 < n; i += 2) {
        if (!texts[i] || !texts[i + 1]) continue;
        for (const ResultButton &b : kResultButtons)
            if (strcasecmp(texts[i], b.name) == 0) item->resultMap[b.code] = (int32_t)std::strtol(texts[i + 1], nullptr, 10);
    }
}

// Template i from the table on top of the script stack.
void BuildTemplate(PanelTemplate *t, const char *name)
{
    // Published through PanelTemplate_GetCurrent while this template is being built;
    // PanelTemplate_LoadAll clears it at the end.
    s_current = t;
    PanelTemplate_SetName(t, name);
    int32_t lines = 0;
    if (ScriptHost_PushPath("tooltips", &lines, 0)) {
        t->tooltipsId = Tooltip_ReadLine(1);
        t->hasTooltipLine = 1;
        t->tooltipLine = t->tooltipsId;
    }
    // Popped whether or not "tooltips" was found, like the other pushes in this code.
    ScriptHost_Pop(1);
    ReadResultMap(t);
    float wh[2];
    int32_t n = 0;
    if (ScriptHost_GetNumbers("wh", 0, wh, 2, &n) && n == 2) {
        t->width = wh[0], t->height = wh[1];
        t->sized = 1;
    }
    // Comes last, so the binding sees the name, result map and size already filled in.
    ScreenDispatch_BindTemplate(t);
}

} // namespace

int PanelTemplate_AllocAll(int count)
{
    PanelTemplate_FreeAll();
    if (count <= 0) return 0;
    s_templates = Screen_AllocTable<PanelTemplate>((uint32_t)count);
    if (!s_templates) return -1;
    s_templateCount = count;
    for (int i = 0; i < count; i++) {
        PanelTemplate *t = &s_templates[i];
        t->Reset();
        t->tooltipsId = -1;
        t->tooltipLine = -1;
        // -1 means the code gives no answer; Screen::ApplyPopupResultMap tests for it.
        for (int32_t &r : t->resultMap) r = -1;
    }
    return 0;
}

int PanelTemplate_LoadAll()
{
    PanelTemplate_FreeAll();
    uint32_t count = 0;
    if (BigFile_Open("frontend\\panels.big", &count, 0) != 0 || count == 0) {
        if (BigFile_IsOpen()) BigFile_Close();
        DataReport_File("Front end", "frontend\\panels.big", "refused: not an archive of scripts");
        return -1;
    }
    PanelTemplate_AllocAll((int)count);
    for (int32_t i = 0; i < s_templateCount; i++) {
        char name[SCREEN_NAME_LENGTH];
        Screen_ReadMemberName(i, name);
        if (!Screen_RunMemberScript(i, name)) {
            char message[160];
            std::snprintf(message, sizeof message, "Error in lua script '%s' of frontend\\panels.big", name);
            Runtime_Report(message, 1);
            continue; // an unnamed template no lookup finds
        }
        BuildTemplate(&s_templates[i], name);
        ScriptHost_Pop(1);
    }
    s_current = nullptr;
    BigFile_Close();
    return 0;
}

void PanelTemplate_FreeAll()
{
    // Ends the life of each pointer that Find, GetByIndex or GetCurrent handed out.
    Heap_FreeIfNotNull(s_templates);
    s_templates = nullptr;
    s_templateCount = 0;
    s_current = nullptr;
}

int PanelTemplate_GetCount() { return s_templateCount; }
PanelTemplate *PanelTemplate_GetByIndex(int index) { return index >= 0 && index < s_templateCount ? &s_templates[index] : nullptr; }

PanelTemplate *PanelTemplate_Find(const char *name)
{
    if (!name || !name[0]) return nullptr;
    for (int i = 0; i < s_templateCount; i++)
        if (s_templates[i].name[0] && std::strcmp(s_templates[i].name, name) == 0) return &s_templates[i];
    return nullptr;
}

PanelTemplate *PanelTemplate_GetCurrent() { return s_current; }
void PanelTemplate_SetCurrent(PanelTemplate *panelTemplate) { s_current = panelTemplate; }

void PanelTemplate_SetName(PanelTemplate *panelTemplate, const char *name)
{
    if (!panelTemplate) return;
    // Keeps at most 19 characters plus the terminator. The id is hashed from the shortened name,
    // so it matches what is stored, but a lookup with the longer name fails.
    std::snprintf(panelTemplate->name, PANELTEMPLATE_NAME_LENGTH, "%s", name ? name : "");
    panelTemplate->id = FeString_Hash(panelTemplate->name);
}
