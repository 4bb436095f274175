// The layout menu runtime: one page of at most 15 items (buttons, counters,
// lists, static elements) addressed by key, a focus item per controller port,
// neighbour links between the items, the menu actions routed to the focused
// item with their feedback sounds and the screen's handlers, a page history,
// a screen-id history and the text areas of a page.
//
// Keys are bound to item slots through a registry of 16 keys. The registry is
// rebuilt with each page and kept equal to the slots after linking, so a key
// always names the slot its item sits in; a 17th key is refused and reported.
#pragma once
#include <cstdint>

constexpr int32_t LAYOUT_NONE_KEY = 40579; // no item, no focus, no link
constexpr int LAYOUT_ITEM_SLOTS = 16;      // the builders stop at 15 items
constexpr int LAYOUT_ITEM_BUILD_LIMIT = 15;
constexpr int LAYOUT_PORTS = 4;
constexpr int LAYOUT_ACTIONS = 22;
constexpr int LAYOUT_MAX_ELEMENTS = 63;
constexpr int LAYOUT_HISTORY_RECORDS = 12;
constexpr int LAYOUT_SCREEN_IDS = 12;
constexpr int LAYOUT_DEFAULT_SCREEN_ID = 266;
constexpr int LAYOUT_TEXT_AREAS = 15;
constexpr int LAYOUT_DEFAULT_HIGHLIGHT = 2;
constexpr int LAYOUT_BAD_PORT_HIGHLIGHT = 6;
constexpr int LAYOUT_ALL_HIGHLIGHT = 58;
constexpr int LAYOUT_WORK_AREA_BYTES = 1024;

// Menu actions (the menu navigation's codes).
enum {
    LAYOUT_ACTION_LEFT = 0,
    LAYOUT_ACTION_RIGHT = 1,
    LAYOUT_ACTION_UP = 2,
    LAYOUT_ACTION_DOWN = 3,
    LAYOUT_ACTION_BACK = 5,
    LAYOUT_ACTION_SELECT = 6,
    LAYOUT_ACTION_BACK2 = 8,
    LAYOUT_ACTION_SELECT2 = 9,
    // The diagonals the menu navigation makes of two directions at once.
    LAYOUT_ACTION_UP_RIGHT = 16,
    LAYOUT_ACTION_DOWN_RIGHT = 17,
    LAYOUT_ACTION_DOWN_LEFT = 18,
    LAYOUT_ACTION_UP_LEFT = 19,
    LAYOUT_ACTION_NONE = 22,
};

// Item types (word 0 bits 17-24).
enum {
    LAYOUT_ITEM_BUTTON = 0,
    LAYOUT_ITEM_COUNTER = 1,
    LAYOUT_ITEM_WRAP_COUNTER = 2,
    LAYOUT_ITEM_SLIDER = 3,
    LAYOUT_ITEM_LIST = 4,
    LAYOUT_ITEM_HANDLER = 5,
    LAYOUT_ITEM_STATIC = 6,
};

// Callback codes: focus callbacks get 0 and 1, change callbacks 2, 3 and 10.
enum {
    LAYOUT_FOCUS_GAINED = 0,
    LAYOUT_FOCUS_LOST = 1,
    LAYOUT_CHANGE_FOCUSED = 2,
    LAYOUT_CHANGE_UNFOCUSED = 3,
    LAYOUT_CHANGE_VALUE = 10,
};

// Flag word bits.
constexpr uint32_t LAYOUT_FLAG_ACTIVE = 1u << 0;
constexpr uint32_t LAYOUT_FLAG_SELECTABLE = 1u << 1;
constexpr uint32_t LAYOUT_FLAG_ALWAYS_SOUND = 1u << 2;
constexpr uint32_t LAYOUT_FLAG_SELECT_SOUND4 = 1u << 3;
constexpr uint32_t LAYOUT_FLAG_HORIZONTAL_SOUND = 1u << 4;
constexpr uint32_t LAYOUT_FLAG_VERTICAL_SOUND = 1u << 5;
constexpr uint32_t LAYOUT_FLAG_SELECT_SOUND2 = 1u << 6;
constexpr uint32_t LAYOUT_FLAG_SPARE = 1u << 7;
constexpr uint32_t LAYOUT_FLAG_PAGING = 1u << 8;
constexpr uint32_t LAYOUT_FLAG_OVERRIDE = 1u << 9;
constexpr int LAYOUT_FLAG_LAYER_SHIFT = 10;    // 6 bits
constexpr int LAYOUT_FLAG_CONSUMED_SHIFT = 16; // 6 bits
constexpr int LAYOUT_FLAG_CODE_SHIFT = 22;     // 6 bits
constexpr int LAYOUT_FLAG_PORT_SHIFT = 28;     // 4 bits
// Consumed-action bits (of the 6-bit field).
enum {
    LAYOUT_CONSUME_LEFT = 1,
    LAYOUT_CONSUME_RIGHT = 2,
    LAYOUT_CONSUME_UP = 4,
    LAYOUT_CONSUME_DOWN = 8,
    LAYOUT_CONSUME_SELECT = 16,
};

// Feedback sounds of the menu navigation.
enum {
    LAYOUT_SOUND_MOVE = 0,
    LAYOUT_SOUND_CHANGE = 1,
    LAYOUT_SOUND_END = 2,
    LAYOUT_SOUND_SELECT = 4,
    LAYOUT_SOUND_HANDLER_MOVE = 6,
    LAYOUT_SOUND_BACK = 7,
    LAYOUT_SOUND_NONE = -1,
};
constexpr int LAYOUT_PAGE_ID_MENU = 41; // the page id of the layout menu's own frame
// The key pair that moves skip between (K1, K2): the special pair on pages
// 25 to 27 and 30 to 36, the plain pair elsewhere.
constexpr int32_t LAYOUT_SPECIAL_K1 = 110, LAYOUT_SPECIAL_K2 = 111;
constexpr int32_t LAYOUT_PLAIN_K1 = 1, LAYOUT_PLAIN_K2 = 2;
// Group refresh modes.
enum { LAYOUT_REFRESH_FOCUSED = 0, LAYOUT_REFRESH_NOTHING = 1, LAYOUT_REFRESH_OUTLINE = 2 };
constexpr int LAYOUT_ITEM_GROUPS = 32;

typedef void (*LayoutHandler)();
struct LayoutItem;
typedef void (*LayoutItemCallback)(LayoutItem *item, int code);
// An item's own mouse handling; answers a menu action or 22.
typedef int (*LayoutMouseHandler)(LayoutItem *item);

struct LayoutItem {
    uint32_t word0; // key bits 0-16 (signed), type bits 17-24, group bits 25-31
    uint32_t flags; // see the LAYOUT_FLAG_ bits
    int8_t value;   // counters and buttons: the value; lists: the highlighted row
    int8_t chosenRow;
    int8_t topRow; // first visible row of a list
    int8_t rowCount;
    uint16_t shape; // visible rows bits 0-5, element count bits 6-11
    int16_t counterMax, counterValue;
    float x, y;
    uint32_t elements[LAYOUT_MAX_ELEMENTS]; // kind bits 0-4, sprite index 5-15, group or text block 16-31
    LayoutHandler handlers[LAYOUT_PORTS][LAYOUT_ACTIONS];
    LayoutItemCallback focusCallback;
    LayoutItemCallback changeCallback;
    uint8_t workArea[LAYOUT_WORK_AREA_BYTES];
    uint8_t area20[20];
    int32_t spareA; // -1 from the builders
    int32_t spareB; // 0
    int32_t spareC; // 1
    // What the menus' mouse keeps per item.
    int32_t mouseEnabled;
    LayoutMouseHandler mouseHandler;
    int32_t mouseWords[2];
};

struct LayoutNavEntry {
    int32_t key, up, down, left, right;
};

struct LayoutHistoryRecord {
    int32_t itemCount;
    int32_t focus[LAYOUT_PORTS];
    int32_t selectable[LAYOUT_ITEM_SLOTS];
    int32_t row, chosenRow, topRow;
    LayoutHandler onPop;
};

struct LayoutTextArea {
    int32_t x, y, width, height, group, layer, key;
};

// A problem with the layout data or a refused limit, to the log and stderr.
void Layout_Report(const char *text);

// ---- creation and teardown ----------------------------------------------------

// State record, menu navigation, page, timer; also the sprite table and the
// layer viewports of the drawing side.
void Layout_Init();
// Third screen callback, text items reset, page freed, navigation down.
void Layout_Shutdown();
int Layout_IsInitialised();
// A page with every default: no items, no focus, an empty key registry.
void Layout_CreatePage();
void Layout_FreePage();
int Layout_IsPageValid();
// Sprites and texts of draw layers 0..31, then the fifth screen callback.
void Layout_Render();
// Sprites, text items and layer viewports reset; the screen viewport selected.
void Layout_ResetDrawing();
// The panel, its text items and the items of the layer together.
void Layout_SetGroupVisible(int panelLayer, int on);

// ---- items and page ---------------------------------------------------------------

// `elementPairs` holds `elementCount` pairs {kind, group or text block id}.
// 0, or 1 when refused (15 items, or no registry room for the key).
int Layout_AddItemFromRecord(int32_t key, int type, int code, int visibleRows, int layer, float x, float y,
                             int elementCount, const int32_t *elementPairs);
// From a 52-byte page element record, at an offset; 0 or 1 as above.
int Layout_AddItemFromElement(const uint8_t *record, int xOffset, int yOffset);
void Layout_LinkPage(int linkRows, int anyRow, int linkColumns, int anyColumn);
int Layout_GetItemCount();
// The item of the key's slot (registering the key); null when refused.
LayoutItem *Layout_GetItem(int32_t key);
LayoutItem *Layout_GetItemByIndex(int index);
int32_t Layout_GetItemKey(const LayoutItem *item);
int Layout_GetItemType(const LayoutItem *item);
int Layout_GetElementCount(const LayoutItem *item);
void Layout_SetElementCount(LayoutItem *item, int count);
// The last entry with the key, or null.
LayoutNavEntry *Layout_FindNavEntry(int32_t key);
// Direction 0 left, 1 right, 2 up, 3 down.
void Layout_SetNavLink(int32_t key, int direction, int32_t target);
void Layout_GetItemPosition(int32_t key, float *x, float *y);
void Layout_SetItemPosition(int32_t key, float x, float y);
int Layout_IsItemActive(int32_t key);
void Layout_SetItemActive(int32_t key, int on);
int Layout_IsItemEnabled(int32_t key);
void Layout_SetItemEnabled(int32_t key, int on);
int Layout_GetItemFlag2(int32_t key);
int Layout_GetItemFlag3(int32_t key);
int Layout_GetItemFlag4(int32_t key);
int Layout_GetItemFlag5(int32_t key);
int Layout_GetItemFlag6(int32_t key);
void Layout_SetItemFlag2(int32_t key, int on);
void Layout_SetItemFlag3(int32_t key, int on);
void Layout_SetItemFlag4(int32_t key, int on);
void Layout_SetItemFlag5(int32_t key, int on);
void Layout_SetItemFlag6(int32_t key, int on);
void Layout_SetItemFlag7(int32_t key, int on);
// Flag bit 8 of the key's item, or of every item for the none key.
void Layout_SetItemPaging(int on, int32_t key);
void Layout_SetActionOverride(int32_t key, int on);
int Layout_GetItemLayer(int32_t key);
void Layout_SetLayerItemsActive(int layer, int on);
int Layout_GetConsumedActions(int32_t key);
void Layout_AddConsumedActions(int32_t key, int mask);
void Layout_ClearConsumedActions(int32_t key);
void Layout_SetItemPort(int32_t key, int port);
void Layout_SetAllItemsPort(int port);
int Layout_IsItemOnPort(int32_t key, int port);
// Setters below call the change callback with 10 (list cursor and top excepted).
int Layout_GetItemValue(int32_t key);
void Layout_SetItemValue(int32_t key, int value);
int Layout_GetCounterValue(int32_t key);
void Layout_SetCounterValue(int32_t key, int value);
int Layout_GetCounterMax(int32_t key);
void Layout_SetCounterMax(int32_t key, int value);
int Layout_GetListCursor(int32_t key);
// A row at or past the visible rows also moves the top row so it shows.
void Layout_SetListCursor(int32_t key, int row);
int Layout_GetListTop(int32_t key);
void Layout_SetListTop(int32_t key, int row);
int Layout_GetListCount(int32_t key);
void Layout_SetListCount(int32_t key, int count);
int Layout_GetListRows(int32_t key);
void Layout_SetListRows(int32_t key, int rows);
void Layout_SetItemAlpha(int32_t key, int alpha);

// ---- focus and ports ------------------------------------------------------------------

int32_t Layout_GetPortFocus(int port);
int Layout_IsPortFocus(int port, int32_t key);
int Layout_IsActivePortFocus(int32_t key);
void Layout_SetPortFocus(int port, int32_t key);
// The active port's focus becomes the key (the none key does nothing);
// returns the focus before.
int32_t Layout_FocusKey(int32_t key);
void Layout_RefreshFocus();
void Layout_SetDefaultFocusIndex(int index);
int Layout_GetActivePort();
// Stamps the port into every item; outside 0..3 the primary port returns
// without stamping.
void Layout_SetActivePort(int port);
int Layout_GetPrimaryPort();
void Layout_SetListWrap(int on);
void Layout_SetNavSounds(int on);
void Layout_SetListPaging(int port, int on);
// Per-port highlight colour index into the colour set (default 2; 6 for a
// port outside 0..3).
int Layout_GetHighlightColour(int port);
void Layout_SetHighlightColour(int port, int colour);
void Layout_SetAllHighlightColours();

// ---- handlers and callbacks -----------------------------------------------------------

void Layout_SetActionHandler(int32_t key, int action, LayoutHandler handler);
void Layout_SetPortActionHandler(int32_t key, int port, int action, LayoutHandler handler);
LayoutHandler Layout_GetActionHandler(int32_t key, int action);
void Layout_InvokeActionHandler(int32_t key, int action);
void Layout_ClearActionHandler(int port, int action);
// Actions 5 and 8 (back) or 6 and 9 (select) of the page's first item.
void Layout_SetBackHandler(int32_t key, LayoutHandler handler);
void Layout_SetSelectHandler(int32_t key, LayoutHandler handler);
void Layout_SetFocusCallback(int32_t key, LayoutItemCallback callback);
void Layout_CallFocusCallback(int32_t key, int code);
void Layout_CallChangeCallback(int32_t key, int code);
// 1 when the action was not consumed, 0 when it was.
int Layout_HandleAction(int port, int action, float value, int pageId, int alternative);
void Layout_MoveFocus(int port, int action, int pageId);
// The key a move from `key` in a direction (0..3) lands on; none when none.
int32_t Layout_SearchFocus(int port, int32_t key, int action, int pageId);
// The value byte of the item whose action runs (-1 outside a handler).
int Layout_GetCurrentItemValue();
// Mode 0: change callback 2 on focused active items of the group; mode 2:
// the mouse outlines; mode 1 nothing.
void Layout_RefreshGroup(int mode, int group);
int Layout_GetLastAction();
float Layout_GetLastActionValue();

// The feedback sound an action on the port's own item calls for, and its
// pitch-variation index; LAYOUT_SOUND_NONE when none. `repeatable` is 1 for
// the row and counter choices that a still-playing sound skips.
int Layout_ChooseNavSound(LayoutItem *item, int action, int pageId, int *pitchIndex, int *repeatable);
// Plays the action's feedback sound; `source` is the page id.
void Layout_PlayNavSound(LayoutItem *item, int action, int source);

// ---- history ------------------------------------------------------------------------------

// 0, or 1 when 12 records are stored (reported).
int Layout_PushHistory(LayoutHandler onPop);
void Layout_PopHistory(int restore);
void Layout_PopHistoryRestore();
void Layout_ClearHistory();
int Layout_GetHistoryIndex();
int Layout_GetSavedListTop();
void Layout_SetHistoryTracking(int on);
void Layout_SaveItemEnabledInHistory(int32_t key, int value);
int Layout_GetScreenId();
// 0, or 1 when 12 ids are stored (reported).
int Layout_PushScreenId();
int Layout_PopScreenId(int playSound);
// The id n-1 places below the top; 266 when fewer than n are stored.
int Layout_PeekScreenId(int n);
void Layout_ClearScreenIds();
uint32_t Layout_GetElapsedMs();

// ---- text areas -------------------------------------------------------------------------------

void Layout_AddTextArea(const uint8_t *record, int xOffset, int yOffset);
// 1 with the first area of the key copied, 0 (nothing copied) when none.
int Layout_GetTextArea(int32_t key, LayoutTextArea *out);
int Layout_GetTextAreaCount();

// ---- the screen callback table (installed by the driver) ---------------------------------

struct LayoutScreenCallbacks {
    LayoutHandler entries[6];
};
// Index of the entries the runtime and the driver call.
enum {
    LAYOUT_SCREEN_CB_SHUTDOWN = 2,
    LAYOUT_SCREEN_CB_CLOSE = 3,
    LAYOUT_SCREEN_CB_FRAME = 4,
    LAYOUT_SCREEN_CB_DRAWN = 5,
};
void Layout_SetScreenCallbacks(const LayoutScreenCallbacks *table);
const LayoutScreenCallbacks *Layout_GetScreenCallbacks();
// Calls an entry when the table and the entry are set.
void Layout_CallScreenCallback(int index);
