/*
 * Keeps a fixed array of page records and appends labelled items to it. Adding a page raises the
 * count and items then go to the last page counted, so a page must be added before its items.
 * Neither registering function here empties the table itself.
 */
#include "game/common/TweakMenu.h"

#include "game/common/Tweak.h"

#include <cstdio>
#include <cstring>

namespace {
TweakPage s_pages[TWEAK_PAGE_RECORDS];
int32_t s_pageCount;
int s_registered;

TweakItem *NextItem(const char *label)
{
    if (s_pageCount == 0) return nullptr;
    TweakPage &page = s_pages[s_pageCount - 1];
    if (page.count >= TWEAK_ITEMS_PER_PAGE) return nullptr;
    TweakItem *item = &page.items[page.count++];
    // A label longer than 63 characters is cut to fit its terminator.
    std::snprintf(item->label, sizeof item->label, "%s", label ? label : "");
    // With all three pointers null first, the one the caller then sets tells the item's kind.
    item->toggleVar = nullptr;
    item->floatVar = nullptr;
    item->intVar = nullptr;
    return item;
}
} // namespace

void TweakMenu_AddPage(const char *title)
{
    // A refused page leaves the 44th as the last one, so items added next still go there.
    if (s_pageCount >= TWEAK_MAX_PAGES) return;
    std::snprintf(s_pages[s_pageCount].title, sizeof s_pages[0].title, "%s", title ? title : "");
    s_pageCount++;
}

void TweakMenu_AddInt(const char *label, int32_t *var, int32_t min, int32_t max, int32_t step, TweakCallback cb)
{
    TweakItem *item = NextItem(label);
    if (!item) return;
    item->intVar = var;
    item->intMin = min;
    item->intMax = max;
    item->intStep = step;
    item->callback = cb;
}

void TweakMenu_AddFloat(const char *label, float *var, float min, float max, float step, TweakCallback cb)
{
    TweakItem *item = NextItem(label);
    if (!item) return;
    item->floatVar = var;
    item->floatMin = min;
    item->floatMax = max;
    item->floatStep = step;
    item->callback = cb;
}

void TweakMenu_AddToggle(const char *label, int32_t *var, TweakCallback cb)
{
    TweakItem *item = NextItem(label);
    if (!item) return;
    item->toggleVar = var;
    item->callback = cb;
}

TweakPage *TweakMenu_GetPages() { return s_pages; }
int32_t TweakMenu_GetPageCount() { return s_pageCount; }

void TweakMenu_RegisterAll()
{
    s_registered = 1;
    Tweak_RegisterAll();
}

void TweakMenu_RegisterAllAgain() { Tweak_RegisterAll(); }
int TweakMenu_IsRegistered() { return s_registered; }
void TweakMenu_ClearRegistered() { s_registered = 0; }

void TweakMenu_Reset()
{
    // The registered flag is separate and keeps its value here.
    std::memset(s_pages, 0, sizeof s_pages);
    s_pageCount = 0;
}
