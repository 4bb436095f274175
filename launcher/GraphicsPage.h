// The graphics page's state and steps, apart from its window: the resolution
// list (one entry per screen size of the adapter's X8R8G8B8 modes), the
// high-detail switch and the antialiasing level, taken from the settings
// store when the page opens and given back to it only by the OK step.
#pragma once
#include <cstdint>

struct DisplayMode;

constexpr int GRAPHICS_PAGE_MAX_ENTRIES = 128;

struct GraphicsPageEntry {
    uint32_t width, height, format, refreshRate;
};

struct GraphicsPageState {
    GraphicsPageEntry entries[GRAPHICS_PAGE_MAX_ENTRIES];
    int32_t entryCount;
    int32_t selected;     // entry index, -1 none
    int32_t highDetail;   // the check box, 0 or 1
    int32_t quality;      // the trackbar's position
    int32_t maxQuality;   // the trackbar's range is 0..maxQuality
    int32_t shown;        // 1 once the page was opened during this use of the sheet
};

// Builds the list from `count` modes in the engine's order and selects the
// entry of the store's size. A same-size mode replaces its entry (which moves
// to the end) when its refresh rate is higher and at most 60 Hz; other
// formats are skipped. Modes past the capacity are dropped.
void GraphicsPage_BuildResolutionList(GraphicsPageState *page, const DisplayMode *modes, int count);
// The page's opening: the list from adapter 0's modes, the check box from
// the store's high-detail option, the trackbar from its antialiasing level.
void GraphicsPage_Init(GraphicsPageState *page, int32_t maxQuality);
// The apply step when the sheet is saved: resolution and refresh from the
// selected entry (kept when none is selected), all six options from the
// check box, the antialiasing level from the trackbar. Does nothing when the
// page was never shown.
void GraphicsPage_Ok(const GraphicsPageState *page);
// "Set Defaults": trackbar 0, the first 640 x 480 entry, high detail unless
// the card is low-end. Touches only the page.
void GraphicsPage_SetDefaults(GraphicsPageState *page, int lowEndCard);
// "%i x %i" of an entry.
void GraphicsPage_EntryText(const GraphicsPageEntry *entry, char *out, int outSize);
