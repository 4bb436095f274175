/*
 * Copies display choices from the settings store into a page state and back. GraphicsPage_Init
 * clears the state and fills it from adapter 0's modes and the store. GraphicsPage_SetDefaults
 * then changes that state alone, and GraphicsPage_Ok writes it out. The `shown` flag links the two
 * ends: Init sets it last, and Ok does nothing without it.
 */
#include "launcher/GraphicsPage.h"

#include "launcher/Settings.h"

#include "Core/graphics/Graphics.h"
#include "platform/gpu/GpuDevice.h"

#include <cstdio>
#include <cstring>

void GraphicsPage_BuildResolutionList(GraphicsPageState *page, const DisplayMode *modes, int count)
{
    page->entryCount = 0;
    page->selected = -1;
    for (int i = 0; modes && i < count; i++) {
        const DisplayMode &m = modes[i];
        if (m.format != GPU_FMT_X8R8G8B8)
            continue;
        int found = -1;
        for (int e = 0; e < page->entryCount; e++) {
            if (page->entries[e].width == m.width && page->entries[e].height == m.height) {
                found = e;
                break;
            }
        }
        if (found >= 0) {
            // A stored 50 Hz entry gives way to 60 Hz, but not to 75 Hz; a 75 Hz entry that came
            // first stays, since 60 is not higher.
            if (!(page->entries[found].refreshRate < m.refreshRate && m.refreshRate <= 60))
                continue;
            // The size moves to the end with the better rate.
            std::memmove(&page->entries[found], &page->entries[found + 1],
                         sizeof(GraphicsPageEntry) * (size_t)(page->entryCount - found - 1));
            page->entryCount--;
            // Later entries have slid down by one, so the selection must follow them. If the
            // removed entry was selected, the size test below selects its replacement again.
            if (page->selected == found)
                page->selected = -1;
            else if (page->selected > found)
                page->selected--;
        }
        // A replacement always fits, because its old entry has just been removed.
        if (page->entryCount >= GRAPHICS_PAGE_MAX_ENTRIES)
            continue;
        GraphicsPageEntry *e = &page->entries[page->entryCount];
        e->width = m.width;
        e->height = m.height;
        e->format = m.format;
        e->refreshRate = m.refreshRate;
        if ((int32_t)m.width == Settings_GetResX() && (int32_t)m.height == Settings_GetResY())
            page->selected = page->entryCount;
        page->entryCount++;
    }
}

void GraphicsPage_Init(GraphicsPageState *page, int32_t maxQuality)
{
    std::memset(page, 0, sizeof(*page));
    int32_t count = Graphics_GetModeCount(0);
    const DisplayMode *first = count > 0 ? Graphics_GetMode(0, 0) : nullptr;
    GraphicsPage_BuildResolutionList(page, first, first ? count : 0);
    page->highDetail = Settings_GetOption(SETTINGS_OPT_HIGH_DETAIL) ? 1 : 0;
    page->maxQuality = maxQuality < 0 ? 0 : maxQuality;
    int32_t q = Settings_GetMultisampleQuality();
    // Clamped to the trackbar's range: with maxQuality 4, a stored 6 becomes 4 and a stored -1
    // becomes 0.
    page->quality = q < 0 ? 0 : q > page->maxQuality ? page->maxQuality : q;
    page->shown = 1;
}

void GraphicsPage_Ok(const GraphicsPageState *page)
{
    if (!page->shown)
        return;
    if (page->selected >= 0 && page->selected < page->entryCount) {
        const GraphicsPageEntry &e = page->entries[page->selected];
        Settings_SetRefresh((int32_t)e.refreshRate);
        Settings_SetResX((int32_t)e.width);
        Settings_SetResY((int32_t)e.height);
    }
    // One check box drives every option, so different stored values are levelled here.
    for (int i = 0; i < SETTINGS_OPTION_COUNT; i++)
        Settings_SetOption(i, page->highDetail ? 1 : 0);
    Settings_SetMultisampleQuality(page->quality);
}

void GraphicsPage_SetDefaults(GraphicsPageState *page, int lowEndCard)
{
    page->quality = 0;
    for (int e = 0; e < page->entryCount; e++) {
        if (page->entries[e].width == 640 && page->entries[e].height == 480) {
            // When the list has no such size, the earlier selection stays.
            page->selected = e;
            break;
        }
    }
    page->highDetail = lowEndCard ? 0 : 1;
}

void GraphicsPage_EntryText(const GraphicsPageEntry *entry, char *out, int outSize)
{
    std::snprintf(out, (size_t)outSize, "%i x %i", (int)entry->width, (int)entry->height);
}
