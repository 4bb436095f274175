// Stands in for the layout menu until it is built: its primary and active
// ports, one page of items (key, type, flags, list and counter fields,
// elements, per-port action handlers), the focus of each port and the layout
// sprites' rectangles by group. Items are found by key; the navigation,
// drawing and sounds of the real menu are not here.
#pragma once
#include <cstdint>

void Layout_Init();
// The menus' shutdown: the layout runtime is no longer initialised.
void Layout_Shutdown();
int Layout_IsInitialised();
// The layout menu's primary port (0 to 3).
int Layout_GetPrimaryPort();
// The port that drives the layout menu (0 to 3).
void Layout_SetActivePort(int port);
int Layout_GetActivePort();

constexpr int32_t LAYOUT_NONE_KEY = 40579; // no item, no focus
constexpr int LAYOUT_ITEM_SLOTS = 16;      // the builders stop at 15 items
constexpr int LAYOUT_PORTS = 4;
constexpr int LAYOUT_ACTIONS = 22;
constexpr int LAYOUT_MAX_ELEMENTS = 63;

typedef void (*LayoutHandler)();
struct LayoutItem;
// An item's own mouse handling; answers a menu action or 22.
typedef int (*LayoutMouseHandler)(LayoutItem *item);

struct LayoutItem {
    uint32_t word0;      // key bits 0-16 (signed), type bits 17-24, group bits 25-31
    uint32_t flags;      // bit 0 active, 1 selectable, 2 exclusive, 10-15 layer, 28-31 port
    int8_t value;        // counters and buttons: the value; lists: the highlighted row
    int8_t chosenRow;
    int8_t topRow;       // first visible row of a list
    int8_t rowCount;
    uint16_t shape;      // visible rows bits 0-5, element count bits 6-11
    int16_t counterMax, counterValue;
    float x, y;
    uint32_t elements[LAYOUT_MAX_ELEMENTS]; // kind bits 0-4, sprite index 5-15, group or text block 16-31
    LayoutHandler handlers[LAYOUT_PORTS][LAYOUT_ACTIONS];
    // What the menus' mouse keeps per item.
    int32_t mouseEnabled;
    LayoutMouseHandler mouseHandler;
    int32_t mouseWords[2];
};

// Empties the page: no items, no focus on any port.
void Layout_CreatePage();
// Appends an item; `elementPairs` holds `elementCount` pairs {kind, group or
// text block id}. 0, or 1 when the page holds 15 items already.
int Layout_AddItemFromRecord(int32_t key, int type, int code, int visibleRows, int layer, float x, float y,
                             int elementCount, const int32_t *elementPairs);
int Layout_GetItemCount();
// Null when no item has the key.
LayoutItem *Layout_GetItem(int32_t key);
LayoutItem *Layout_GetItemByIndex(int index);
int32_t Layout_GetItemKey(const LayoutItem *item);
int Layout_GetItemType(const LayoutItem *item);
int Layout_GetItemLayer(int32_t key);
int Layout_GetItemFlag2(int32_t key);
void Layout_SetItemFlag2(int32_t key, int on);
int Layout_GetElementCount(const LayoutItem *item);
void Layout_SetElementCount(LayoutItem *item, int count);
int Layout_GetListRows(int32_t key);
void Layout_SetListRows(int32_t key, int rows);
int Layout_GetListCount(int32_t key);
void Layout_SetListCount(int32_t key, int count);
int Layout_GetListTop(int32_t key);
void Layout_SetListTop(int32_t key, int row);
int Layout_GetItemValue(int32_t key);
void Layout_SetItemValue(int32_t key, int value);
int Layout_GetCounterValue(int32_t key);
void Layout_SetCounterValue(int32_t key, int value);
int Layout_GetCounterMax(int32_t key);
void Layout_SetCounterMax(int32_t key, int value);
void Layout_SetItemPort(int32_t key, int port);
void Layout_SetPortActionHandler(int32_t key, int port, int action, LayoutHandler handler);

int32_t Layout_GetPortFocus(int port);
// The active port's focus becomes the key (the none key does nothing);
// returns the focus before.
int32_t Layout_FocusKey(int32_t key);
// The feedback sound of an action on an item; nothing is heard here.
void Layout_PlayNavSound(LayoutItem *item, int action, int source);

// Layout sprites: rectangles in layout units, numbered in order of adding;
// a group's sprites follow its first one. -1 when the table is full.
int Layout_AddSprite(float x, float y, float width, float height, int32_t groupId);
void Layout_ResetSprites();
// The group's first slot plus n; -1 for a group never added.
int Layout_GetSpriteIndex(int32_t groupId, int n);
// 0, or 1 (zeros out) for a bad slot.
int Layout_GetSpritePosition(int slot, float *x, float *y);
int Layout_GetSpriteSize(int slot, float *width, float *height);

// UI texture packs: the five parts ("fe", "gen", "load", "osd", "tr") of the
// generic pass 0 and the edition's pass 1. Nothing loads them yet, so every
// pack's slot run is empty.
constexpr int LAYOUT_PACK_PARTS = 5;
constexpr int LAYOUT_PACK_SLOTS = 277;
struct TextureRecord;
// Destroys every texture of the pack's slot run; nothing for a bad pass or part.
void Layout_FreeTexturePack(int pass, int part);
// The texture in a global slot; null when its pack or image was not loaded.
TextureRecord *Layout_GetPackTexture(int slot);
