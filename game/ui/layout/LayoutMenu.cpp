/*
 * Holds the single menu page: items are built from records, sorted and linked for navigation,
 * focused per port, and driven by actions that change values, run handlers and move focus. The
 * page, a registry of keys and the screen's callback table are static state. Items sit in slots
 * parallel to the registry, and looking up an unknown key takes a slot. A page is created first,
 * then its items are added, Layout_LinkPage orders them, and handlers and focus follow; after that
 * Layout_HandleAction does the work. Two histories remember focus and screen ids.
 */
#include "game/ui/layout/LayoutMenu.h"

#include "Core/graphics/RenderState.h"
#include "Core/system/FileLog.h"
#include "Core/text/Font.h"
#include "game/presentation/Audio.h"
#include "game/ui/layout/Layout.h"
#include "game/ui/layout/LayoutItem.h"
#include "game/ui/layout/PanelTween.h"
#include "game/ui/layout/Text.h"
#include "game/ui/menu/MenuInput.h"
#include "game/ui/menu/MenuNav.h"

#include <cstdio>
#include <cstring>
#include <utility>

void Layout_Report(const char *text)
{
    // Longer text is cut: 185 characters fit beside the prefix, the newline and the end mark, and
    // a cut line loses its newline.
    char line[200];
    std::snprintf(line, sizeof line, "Layout menu: %s\n", text);
    if (FileLog_IsInitialised()) FileLog_Write(line);
    std::fputs(line, stderr);
}

namespace {

// After Layout_LinkPage, index i names the same item in nav, items and s.keys. Slots from
// itemCount up are unbuilt, though keys used early may already hold them.
struct LayoutPage {
    int32_t itemCount;
    int32_t focus[LAYOUT_PORTS];
    LayoutNavEntry nav[LAYOUT_ITEM_SLOTS];
    LayoutItem items[LAYOUT_ITEM_SLOTS];
    int32_t lastAction;
    float lastActionValue;
    // -1 means an empty history; otherwise this is the index of the newest record.
    int32_t historyIndex;
    LayoutHistoryRecord history[LAYOUT_HISTORY_RECORDS];
};

struct ScreenIdState {
    int32_t current;
    int32_t second;
    const LayoutScreenCallbacks *callbacks;
    int32_t top;
    int32_t ids[LAYOUT_SCREEN_IDS];
};

// Settings and registries that live outside the page. Layout_CreatePage empties the key registry
// and the text areas but leaves the active port, highlight colours, sounds and list wrapping as
// they are, so those carry over from page to page.
struct MenuState {
    int initialised;
    int pageValid;
    int activePort;
    int defaultFocusIndex;
    int listWrap;
    int navSounds;
    int highlight[LAYOUT_PORTS];
    int paging[LAYOUT_PORTS];
    int historyTracking;
    int32_t keys[LAYOUT_ITEM_SLOTS];
    int keyCount;
    LayoutTextArea areas[LAYOUT_TEXT_AREAS];
    int areaCount;
    // The focused item's value while Layout_HandleAction runs it, -1 otherwise.
    int currentValue;
    int hasScreenState;
    ScreenIdState screen;
};

LayoutPage s_pageStorage;
// Null while no page exists. It points at the static storage, so a new page allocates nothing, and
// an old item pointer stays in valid memory but may show another item.
LayoutPage *s_page;
MenuState s = {0, 0, 0, 0, 0, 1, {2, 2, 2, 2}, {1, 1, 1, 1}, 0, {}, 0, {}, 0, -1, 0, {}};

// A key is a signed 17-bit number, -65536 to 65535, with bit 16 as the sign: 0x1FFFF reads as
// 131071 - 131072 = -1.
int32_t KeyOf(uint32_t word0)
{
    int32_t key = (int32_t)(word0 & 0x1FFFFu);
    return key & 0x10000 ? key - 0x20000 : key;
}

// word0 packs the key in bits 0 to 16, the type in 17 to 24 and the group in 25 to 31.
int TypeOf(const LayoutItem *item) { return (int)(item->word0 >> 17 & 0xFFu); }
int GroupOf(const LayoutItem *item) { return (int)(item->word0 >> 25 & 0x7Fu); }
int PortOf(const LayoutItem *item) { return (int)(item->flags >> LAYOUT_FLAG_PORT_SHIFT & 0xFu); }
int LayerOf(const LayoutItem *item) { return (int)(item->flags >> LAYOUT_FLAG_LAYER_SHIFT & 0x3Fu); }
int VisibleRows(const LayoutItem *item) { return item->shape & 0x3F; }
bool ValidPort(int port) { return port >= 0 && port < LAYOUT_PORTS; }

// The registry slot of a key, -1 when it is not registered.
int FindKey(int32_t key)
{
    // The first match wins, which matters when two items share a key. Nothing is registered here,
    // so checks such as Acceptable use this lookup to leave the registry alone.
    for (int i = 0; i < s.keyCount; i++)
        if (s.keys[i] == key) return i;
    return -1;
}

// The key's slot, registering it when new; -1 when the registry is full.
int SlotOf(int32_t key)
{
    const int found = FindKey(key);
    if (found >= 0) return found;
    // The none key names no item: it never takes a slot.
    if (key == LAYOUT_NONE_KEY) return -1;
    if (s.keyCount >= LAYOUT_ITEM_SLOTS) {
        char text[96];
        std::snprintf(text, sizeof text, "key %d refused: the page already uses 16 keys", key);
        Layout_Report(text);
        return -1;
    }
    s.keys[s.keyCount] = key;
    return s.keyCount++;
}

// Null without a page or when no slot can be given. An unknown key is registered and gets an
// unbuilt slot, so even a getter called with a wrong key uses up one of the 16. What is set on an
// unbuilt item is wiped when the item is built.
LayoutItem *Item(int32_t key)
{
    if (!s_page) return nullptr;
    const int slot = SlotOf(key);
    return slot >= 0 ? &s_page->items[slot] : nullptr;
}

// Makes slot n (the next built slot) the key's: a key used before its item
// was built brings its slot along; a key already in slot n for another,
// unbuilt item moves that item out of the way. 0, or 1 when the registry
// has no room.
int ClaimSlot(int32_t key, int n)
{
    int j = FindKey(key);
    if (j >= n) {
        if (j != n) {
            // Key and item swap together to keep the two arrays parallel. With n = 2 and keys A,
            // B, C, D, claiming D gives A, B, D, C.
            std::swap(s.keys[j], s.keys[n]);
            std::swap(s_page->items[j], s_page->items[n]);
        }
        return 0;
    }
    // Not registered, or registered to a built item (a second item of the
    // same key: lookups keep finding the first).
    if (n < s.keyCount) {
        if (s.keyCount >= LAYOUT_ITEM_SLOTS) {
            char text[96];
            std::snprintf(text, sizeof text, "item %d refused: the page already uses 16 keys", key);
            Layout_Report(text);
            return 1;
        }
        // The key waiting in slot n moves to the end of the registry with its item. With n = 2 and
        // keys A, B, C, claiming D gives A, B, D, C and a count of four.
        s.keys[s.keyCount] = s.keys[n];
        s_page->items[s.keyCount] = s_page->items[n];
        s.keyCount++;
    } else {
        s.keyCount = n + 1;
    }
    s.keys[n] = key;
    return 0;
}

bool CanBuild()
{
    if (!s_page) return false;
    if (s_page->itemCount >= LAYOUT_ITEM_BUILD_LIMIT) {
        Layout_Report("item refused: the page holds 15 items");
        return false;
    }
    return true;
}

// Gives an item the sounds, consumed actions and change callback of its type. The caller stores
// layer, code and port in the flags beforehand, because this function adds to them. fromElement
// marks items from packed records, where the list and the slider are the types that start with
// consumed directions.
void SetTypeDefaults(LayoutItem &item, int type, bool fromElement)
{
    uint32_t f = item.flags | LAYOUT_FLAG_ACTIVE | LAYOUT_FLAG_SELECTABLE;
    const uint32_t sounds = LAYOUT_FLAG_ALWAYS_SOUND | LAYOUT_FLAG_SELECT_SOUND4 | LAYOUT_FLAG_HORIZONTAL_SOUND |
                            LAYOUT_FLAG_VERTICAL_SOUND | LAYOUT_FLAG_SELECT_SOUND2;
    // The five sound bits are cleared first, so the type alone decides them.
    f &= ~sounds;
    if (type == LAYOUT_ITEM_LIST) f |= LAYOUT_FLAG_VERTICAL_SOUND;
    else if (type <= LAYOUT_ITEM_HANDLER)
        f |= LAYOUT_FLAG_SELECT_SOUND4 | LAYOUT_FLAG_HORIZONTAL_SOUND | LAYOUT_FLAG_VERTICAL_SOUND;
    uint32_t consumed = 0;
    if (type == LAYOUT_ITEM_LIST) consumed = LAYOUT_CONSUME_UP | LAYOUT_CONSUME_DOWN;
    else if (type < LAYOUT_ITEM_STATIC) {
        if (!fromElement) consumed = 15;
        else if (type == LAYOUT_ITEM_SLIDER) consumed = LAYOUT_CONSUME_LEFT | LAYOUT_CONSUME_RIGHT;
    }
    f = (f & ~(0x3Fu << LAYOUT_FLAG_CONSUMED_SHIFT)) | consumed << LAYOUT_FLAG_CONSUMED_SHIFT;
    item.flags = f;
    item.changeCallback = LayoutItem_GetChangeCallback(type);
}

void ClearItem(LayoutItem &item)
{
    std::memset(&item, 0, sizeof item);
    // -1 means that no row is chosen; the zero fill would mark the first row.
    item.chosenRow = -1;
    item.spareA = -1;
    item.spareC = 1;
}

void Change(LayoutItem *item, int code)
{
    // Null from a failed lookup and items without a callback are passed over, so callers need no
    // test of their own.
    if (item && item->changeCallback) item->changeCallback(item, code);
}

void SetFlag(int32_t key, uint32_t bit, int on)
{
    if (LayoutItem *item = Item(key)) item->flags = on ? item->flags | bit : item->flags & ~bit;
}

int GetFlag(int32_t key, uint32_t bit)
{
    LayoutItem *item = Item(key);
    return item && (item->flags & bit) ? 1 : 0;
}

LayoutItem *FocusItem(int port)
{
    if (!s_page || !ValidPort(port) || s_page->focus[port] == LAYOUT_NONE_KEY) return nullptr;
    return Item(s_page->focus[port]);
}

// Whatever is not left, right or up counts as down, so callers must pass one of the four
// directions.
int32_t Neighbour(const LayoutNavEntry *e, int direction)
{
    switch (direction) {
    case LAYOUT_ACTION_LEFT: return e->left;
    case LAYOUT_ACTION_RIGHT: return e->right;
    case LAYOUT_ACTION_UP: return e->up;
    default: return e->down;
    }
}

// Decides whether a port's focus may land on a key: it must belong to a built item that is
// selectable, assigned to this port and on a layer whose panel is active. The item's own active
// flag is not consulted.
bool Acceptable(int32_t key, int port)
{
    if (key == LAYOUT_NONE_KEY) return false;
    const int slot = FindKey(key);
    if (slot < 0 || slot >= s_page->itemCount) return false;
    const LayoutItem &item = s_page->items[slot];
    return (item.flags & LAYOUT_FLAG_SELECTABLE) && PortOf(&item) == port && PanelTween_IsLayerActive(LayerOf(&item));
}

// Follows one direction's links from `start` to the first acceptable key.
int32_t Walk(int port, int32_t start, int direction)
{
    int32_t key = start;
    // Unacceptable items are passed through and do not end the walk. The step count ends loops
    // that do not lead back to start, such as A to B to C to B, which the tests for a self link
    // and for start would miss.
    for (int steps = 0; steps <= LAYOUT_ITEM_SLOTS; steps++) {
        const LayoutNavEntry *e = Layout_FindNavEntry(key);
        if (!e) return LAYOUT_NONE_KEY;
        const int32_t next = Neighbour(e, direction);
        if (next == LAYOUT_NONE_KEY || next == key || next == start) return LAYOUT_NONE_KEY;
        if (Acceptable(next, port)) return next;
        key = next;
    }
    return LAYOUT_NONE_KEY;
}

// Picks the two keys that Layout_SearchFocus treats as one side-by-side pair. Pages 25 to 27 and
// 30 to 36 use a pair of their own.
void SpecialPair(int pageId, int32_t *k1, int32_t *k2)
{
    const bool special = (pageId >= 25 && pageId <= 27) || (pageId >= 30 && pageId <= 36);
    *k1 = special ? LAYOUT_SPECIAL_K1 : LAYOUT_PLAIN_K1;
    *k2 = special ? LAYOUT_SPECIAL_K2 : LAYOUT_PLAIN_K2;
}

// Tells from the six consumed bits in the flags whether the item claims this action. Actions
// without a case, such as back, are not claimed, so the driver does not hold them back.
bool Consumes(const LayoutItem *item, int action)
{
    const uint32_t c = item->flags >> LAYOUT_FLAG_CONSUMED_SHIFT & 0x3Fu;
    const uint32_t sel = c & LAYOUT_CONSUME_SELECT;
    switch (action) {
    case LAYOUT_ACTION_LEFT: return c & LAYOUT_CONSUME_LEFT;
    case LAYOUT_ACTION_RIGHT: return c & LAYOUT_CONSUME_RIGHT;
    case LAYOUT_ACTION_UP: return c & LAYOUT_CONSUME_UP;
    case LAYOUT_ACTION_DOWN: return c & LAYOUT_CONSUME_DOWN;
    case LAYOUT_ACTION_SELECT: return sel;
    case LAYOUT_ACTION_UP_RIGHT: return (c & LAYOUT_CONSUME_LEFT) || sel;
    case LAYOUT_ACTION_DOWN_RIGHT: return (c & LAYOUT_CONSUME_RIGHT) || sel;
    case LAYOUT_ACTION_DOWN_LEFT: return (c & LAYOUT_CONSUME_UP) || sel;
    case LAYOUT_ACTION_UP_LEFT: return (c & LAYOUT_CONSUME_DOWN) || sel;
    default: return false;
    }
}

// Handlers are looked up by the port that pressed, not by the item's own port, so one item can
// react differently per port. An empty entry or an action out of range does nothing.
void CallHandler(LayoutItem *item, int port, int action)
{
    if (ValidPort(port) && action >= 0 && action < LAYOUT_ACTIONS && item->handlers[port][action])
        item->handlers[port][action]();
}

// Row movement of a list; true when the row or the top changed.
bool MoveListRow(LayoutItem *item, int action)
{
    const int count = item->rowCount;
    const int visible = VisibleRows(item);
    const int row = item->value, top = item->topRow;
    // The move is worked out on copies, so the comparison at the end can tell whether something
    // changed. A press against an end that does not wrap returns false.
    int next = row, newTop = top;
    if (action == LAYOUT_ACTION_DOWN) {
        next = row + 1;
        if (next >= count) {
            if (s.listWrap) next = newTop = 0;
            else next = count > 0 ? count - 1 : 0;
        } else if (next - top == visible) {
            // The window scrolls by one when the row steps past its lower edge: with 4 visible
            // rows, top 2 and row 5, down gives row 6 and top 3.
            newTop = top + 1;
        }
    } else if (action == LAYOUT_ACTION_UP) {
        next = row - 1;
        if (next < 0) {
            if (s.listWrap) {
                next = count > 0 ? count - 1 : 0;
                // This is the last full window: 10 rows with 4 visible put the top at 6. A list
                // shorter than its window stays at top 0.
                newTop = count < visible ? 0 : count - visible;
            } else {
                next = 0;
            }
        } else if (next < top) {
            newTop = top - 1;
        }
    } else if (action == LAYOUT_ACTION_LEFT) {
        // Left and right jump to the first and the last row, provided the item's paging flag is
        // set.
        if (!(item->flags & LAYOUT_FLAG_PAGING)) return false;
        next = newTop = 0;
    } else if (action == LAYOUT_ACTION_RIGHT) {
        if (!(item->flags & LAYOUT_FLAG_PAGING)) return false;
        next = count > 0 ? count - 1 : 0;
        newTop = count < visible ? 0 : count - visible;
    } else {
        return false;
    }
    const bool changed = next != row || newTop != top;
    // Row and top are stored in 8 signed bits, so 127 is the highest row a list can address.
    item->value = (int8_t)next;
    item->topRow = (int8_t)newTop;
    return changed;
}

// Serves the choice of sound before the row moves. List wrapping is not considered, so at an end
// the answer is no even when the row will wrap; LAYOUT_FLAG_ALWAYS_SOUND gives such a list the
// move sound.
bool ListCanMove(const LayoutItem *item, int action)
{
    return action == LAYOUT_ACTION_DOWN ? item->value < item->rowCount - 1 : item->value > 0;
}

// The top value is counterMax - 1: with counterMax 5, right is possible from 3 but not from 4.
bool CounterCanMove(const LayoutItem *item, int action)
{
    return action == LAYOUT_ACTION_RIGHT ? item->counterValue < item->counterMax - 1 : item->counterValue > 0;
}

} // namespace

// ---- creation and teardown ----------------------------------------------------

void Layout_Init()
{
    // Replacing the screen state drops a callback table left from earlier use without calling it.
    s.screen = ScreenIdState{LAYOUT_DEFAULT_SCREEN_ID, LAYOUT_DEFAULT_SCREEN_ID, nullptr, -1, {}};
    s.hasScreenState = 1;
    s.activePort = 0;
    s.defaultFocusIndex = 0;
    s.listWrap = 0;
    s.navSounds = 1;
    s.historyTracking = 0;
    for (int p = 0; p < LAYOUT_PORTS; p++) {
        s.highlight[p] = LAYOUT_DEFAULT_HIGHLIGHT;
        s.paging[p] = 1;
    }
    MenuNav_Init();
    Layout_CreatePage();
    Layout_CreateSpriteTable();
    Layout_InitLayerViewports();
    s.initialised = 1;
}

void Layout_Shutdown()
{
    // The shutdown callback runs first, while page, texts and sprites still exist. hasScreenState
    // is cleared further down, so a second call does not notify the screen again.
    if (s.hasScreenState) Layout_CallScreenCallback(LAYOUT_SCREEN_CB_SHUTDOWN);
    if (Text_IsInitialised()) Text_Reset();
    Layout_FreePage();
    MenuNav_DeInit();
    Layout_SetPageDefinitions(nullptr, 0, nullptr, 0);
    s.hasScreenState = 0;
    s.screen.callbacks = nullptr;
    Layout_DestroyLayerViewports();
    Layout_FreeSpriteTable();
    s.initialised = 0;
}

int Layout_IsInitialised() { return s.initialised; }

void Layout_CreatePage()
{
    s_page = &s_pageStorage;
    std::memset(s_page, 0, sizeof *s_page);
    // After the zero fill a focus or link would read as key 0, which can be a real item, so both
    // are set to the none key explicitly.
    for (int32_t &f : s_page->focus) f = LAYOUT_NONE_KEY;
    for (LayoutNavEntry &e : s_page->nav) e = LayoutNavEntry{LAYOUT_NONE_KEY, LAYOUT_NONE_KEY, LAYOUT_NONE_KEY,
                                                             LAYOUT_NONE_KEY, LAYOUT_NONE_KEY};
    s_page->lastAction = LAYOUT_ACTION_NONE;
    s_page->historyIndex = -1;
    // Keys and text areas belong to the page and are forgotten with it.
    s.keyCount = 0;
    s.areaCount = 0;
    s.currentValue = -1;
    s.pageValid = 1;
    Layout_RestartPulse(-1);
    Layout_SetHighlightMode(0);
}

void Layout_FreePage()
{
    // The storage itself stays. Functions that need the page test s_page and give their empty
    // answer from here on, while text areas remain readable until the next Layout_CreatePage.
    s_page = nullptr;
    s.pageValid = 0;
    s.keyCount = 0;
}

int Layout_IsPageValid() { return s.pageValid; }

void Layout_Render()
{
    Text_BuildDrawLists();
    for (int layer = 0; layer < LAYOUT_DRAW_LAYERS; layer++) {
        Layout_DrawLayer(layer, -1);
        // The depth test is opened for the texts and set to less-or-equal for the next layer's
        // sprites, whereas Layout_RenderMenu keeps it open throughout.
        RenderState_SetZFunc(LAYOUT_DEPTH_ALWAYS);
        const int flag = Font_SetDrawFlag(1);
        Text_DrawLayer(layer, -1);
        Font_SetDrawFlag(flag);
        RenderState_SetZFunc(LAYOUT_DEPTH_LESS_EQUAL);
    }
    // Layout_UpdateMenu calls the frame callback as well, so using both in one frame runs it
    // twice.
    Layout_CallScreenCallback(LAYOUT_SCREEN_CB_FRAME);
}

void Layout_ResetDrawing()
{
    Layout_ResetSprites();
    if (Text_IsInitialised()) Text_Reset();
    Layout_DestroyLayerViewports();
}

void Layout_SetGroupVisible(int panelLayer, int on)
{
    // Sprites, texts and items of a layer change together. Otherwise a hidden panel's focused item
    // would still have its highlight refreshed.
    Layout_SetPanelVisible(panelLayer, on);
    Text_SetVisibleByLayer(panelLayer, on);
    Layout_SetLayerItemsActive(panelLayer, on);
}

// ---- items and page ---------------------------------------------------------------

int Layout_AddItemFromRecord(int32_t key, int type, int code, int visibleRows, int layer, float x, float y,
                             int elementCount, const int32_t *elementPairs)
{
    if (!CanBuild()) return 1;
    const int n = s_page->itemCount;
    // The slot is claimed before the item is written, so a refusal builds nothing and leaves the
    // item count as it was.
    if (ClaimSlot(key, n) != 0) return 1;
    if (elementCount < 0 || !elementPairs) elementCount = 0;
    // The count has six bits in shape, which limits an item to 63 elements; the rest of the list
    // is dropped with a report.
    if (elementCount > LAYOUT_MAX_ELEMENTS) {
        char text[96];
        std::snprintf(text, sizeof text, "item %d keeps 63 of its %d elements", key, elementCount);
        Layout_Report(text);
        elementCount = LAYOUT_MAX_ELEMENTS;
    }
    LayoutItem &item = s_page->items[n];
    ClearItem(item);
    // Items built this way go into group 1, while packed elements bring their own group.
    item.word0 = ((uint32_t)key & 0x1FFFFu) | ((uint32_t)type & 0xFFu) << 17 | 1u << 25;
    item.flags = ((uint32_t)layer & 0x3Fu) << LAYOUT_FLAG_LAYER_SHIFT | ((uint32_t)code & 0x3Fu) << LAYOUT_FLAG_CODE_SHIFT |
                 ((uint32_t)s.activePort & 0xFu) << LAYOUT_FLAG_PORT_SHIFT;
    // Visible rows take bits 0 to 5 and the element count bits 6 to 11: 5 rows and 3 elements give
    // 5 + 3 * 64 = 197.
    item.shape = (uint16_t)(((unsigned)visibleRows & 0x3Fu) | ((unsigned)elementCount & 0x3Fu) << 6);
    item.x = x;
    item.y = y;
    // elementPairs is a flat list of kind and id: the pair 3, 7 becomes 0x00070003.
    for (int i = 0; i < elementCount; i++)
        item.elements[i] = ((uint32_t)elementPairs[2 * i] & 0x1Fu) | ((uint32_t)elementPairs[2 * i + 1] & 0xFFFFu) << 16;
    SetTypeDefaults(item, type, false);
    item.flags |= LAYOUT_FLAG_ACTIVE;
    // The item has no navigation entry until Layout_LinkPage runs, so the focus search does not
    // find it yet.
    s_page->itemCount = n + 1;
    return 0;
}

namespace {
// Assembles the bytes as little-endian, whatever the host's byte order or the record's alignment.
uint32_t Get32(const uint8_t *p) { return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24; }
// An 11-bit two's complement number, -1024 to 1023: 0x7FF gives 2047 - 2048 = -1.
int Signed11(uint32_t v) { return (int)(v & 0x7FFu) - ((v & 0x400u) ? 0x800 : 0); }
} // namespace

int Layout_AddItemFromElement(const uint8_t *record, int xOffset, int yOffset)
{
    if (!record || !CanBuild()) return 1;
    // The record must hold at least 12 bytes. The first word carries the key, the second the type,
    // group and layer, and the third the position and code.
    const uint32_t w0 = Get32(record), w1 = Get32(record + 4), w2 = Get32(record + 8);
    int32_t key = (int32_t)(w0 & 0x1FFFFu);
    if (key & 0x10000) key -= 0x20000;
    const int type = (int)(w1 & 0xFu), group = (int)(w1 >> 4 & 0x3Fu), layer = (int)(w1 >> 10 & 0x1Fu);
    const int n = s_page->itemCount;
    if (ClaimSlot(key, n) != 0) return 1;
    LayoutItem &item = s_page->items[n];
    ClearItem(item);
    item.word0 = ((uint32_t)key & 0x1FFFFu) | (uint32_t)type << 17 | (uint32_t)group << 25;
    item.flags = (uint32_t)layer << LAYOUT_FLAG_LAYER_SHIFT | (w2 >> 22 & 0x3Fu) << LAYOUT_FLAG_CODE_SHIFT |
                 ((uint32_t)s.activePort & 0xFu) << LAYOUT_FLAG_PORT_SHIFT;
    // The lowest 11 bits of the third word are x and the next 11 are y, both relative to the given
    // offsets. The item starts without elements or visible rows; Layout_SetElementCount and
    // Layout_SetListRows set those counts later.
    item.x = (float)(xOffset + Signed11(w2));
    item.y = (float)(yOffset + Signed11(w2 >> 11));
    SetTypeDefaults(item, type, true);
    item.flags |= LAYOUT_FLAG_ACTIVE;
    s_page->itemCount = n + 1;
    return 0;
}

// Puts the built items in reading order and rebuilds the navigation entries from it. Call it after
// the last item is added: it moves items between slots, so LayoutItem pointers taken earlier may
// then name other items, and it discards links made with Layout_SetNavLink.
void Layout_LinkPage(int linkRows, int anyRow, int linkColumns, int anyColumn)
{
    if (!s_page) return;
    const int count = s_page->itemCount;
    LayoutItem *items = s_page->items;
    // Insertion sort by y, then x; a static item never wins a tie on x.
    for (int i = 1; i < count; i++) {
        // An item moves forward while it belongs before its neighbour. Items that compare equal
        // are not swapped and keep the order in which they were added.
        for (int j = i; j > 0; j--) {
            const LayoutItem &a = items[j - 1], &b = items[j];
            bool before = b.y < a.y;
            if (b.y == a.y) {
                if (b.x != a.x) before = b.x < a.x;
                else before = TypeOf(&a) == LAYOUT_ITEM_STATIC && TypeOf(&b) != LAYOUT_ITEM_STATIC;
            }
            if (!before) break;
            std::swap(items[j - 1], items[j]);
        }
    }
    // The registry follows the slots; keys registered past the built items
    // keep their own slots.
    for (int i = 0; i < count; i++) s.keys[i] = KeyOf(items[i].word0);
    // Entries past the built items get the none key, so an item added later does not inherit an
    // old link.
    for (int i = 0; i < LAYOUT_ITEM_SLOTS; i++)
        s_page->nav[i] = LayoutNavEntry{i < count ? s.keys[i] : LAYOUT_NONE_KEY, LAYOUT_NONE_KEY, LAYOUT_NONE_KEY,
                                        LAYOUT_NONE_KEY, LAYOUT_NONE_KEY};
    if (count == 0) return;
    for (int i = 0; i < count; i++) {
        LayoutNavEntry &e = s_page->nav[i];
        // The order is treated as a ring, so the item before the first is the last. On a page of
        // one item both neighbours are the item itself, which Walk takes as a dead end.
        const int prev = i == 0 ? count - 1 : i - 1, next = i == count - 1 ? 0 : i + 1;
        if (linkRows) {
            e.left = s_page->nav[prev].key;
            e.right = s_page->nav[next].key;
            if (!anyRow) {
                // A row is made of items whose y is exactly equal. Without anyRow the links stop
                // at the ends of the row.
                if (items[prev].y != items[i].y) e.left = LAYOUT_NONE_KEY;
                if (items[next].y != items[i].y) e.right = LAYOUT_NONE_KEY;
            }
        }
        if (linkColumns) {
            e.up = s_page->nav[prev].key;
            e.down = s_page->nav[next].key;
            if (!anyColumn) {
                // Up and down lead to the neighbour in reading order if it lies in another row.
                // With A and B side by side above C, B has C below and C has B above; A has
                // nothing below, and C above through the ring.
                if (items[prev].y == items[i].y) e.up = LAYOUT_NONE_KEY;
                if (items[next].y == items[i].y) e.down = LAYOUT_NONE_KEY;
            }
        }
    }
}

int Layout_GetItemCount() { return s_page ? s_page->itemCount : 0; }
// An unknown key is registered by this call. Layout_GetItemByIndex does not register, and it also
// hands out unbuilt slots.
LayoutItem *Layout_GetItem(int32_t key) { return Item(key); }

LayoutItem *Layout_GetItemByIndex(int index)
{
    return s_page && index >= 0 && index < LAYOUT_ITEM_SLOTS ? &s_page->items[index] : nullptr;
}

int32_t Layout_GetItemKey(const LayoutItem *item) { return item ? KeyOf(item->word0) : LAYOUT_NONE_KEY; }
int Layout_GetItemType(const LayoutItem *item) { return item ? TypeOf(item) : -1; }
int Layout_GetElementCount(const LayoutItem *item) { return item ? (int)(item->shape >> 6 & 0x3Fu) : 0; }

void Layout_SetElementCount(LayoutItem *item, int count)
{
    if (!item) return;
    if (count < 0 || count > LAYOUT_MAX_ELEMENTS) {
        Layout_Report("element count refused: an item holds at most 63 elements");
        return;
    }
    // The visible rows in the low six bits are kept, and the element words themselves are not
    // touched.
    item->shape = (uint16_t)((item->shape & 0x3Fu) | (unsigned)count << 6);
}

// Looks among the entries of built items. Where a key occurs twice the last entry wins, while
// FindKey finds the first.
LayoutNavEntry *Layout_FindNavEntry(int32_t key)
{
    if (!s_page) return nullptr;
    LayoutNavEntry *found = nullptr;
    for (int i = 0; i < s_page->itemCount; i++)
        if (s_page->nav[i].key == key) found = &s_page->nav[i];
    return found;
}

// Changes one link after Layout_LinkPage; a key without an entry is ignored. The target is not
// checked here, because Walk tests it when the focus moves.
void Layout_SetNavLink(int32_t key, int direction, int32_t target)
{
    LayoutNavEntry *e = Layout_FindNavEntry(key);
    if (!e) return;
    switch (direction) {
    case LAYOUT_ACTION_LEFT: e->left = target; break;
    case LAYOUT_ACTION_RIGHT: e->right = target; break;
    case LAYOUT_ACTION_UP: e->up = target; break;
    case LAYOUT_ACTION_DOWN: e->down = target; break;
    default: break;
    }
}

void Layout_GetItemPosition(int32_t key, float *x, float *y)
{
    LayoutItem *item = Item(key);
    if (x) *x = item ? item->x : 0.0f;
    if (y) *y = item ? item->y : 0.0f;
}

void Layout_SetItemPosition(int32_t key, float x, float y)
{
    // The navigation links keep the order of the old position until Layout_LinkPage runs again.
    if (LayoutItem *item = Item(key)) {
        item->x = x;
        item->y = y;
    }
}

int Layout_IsItemActive(int32_t key) { return GetFlag(key, LAYOUT_FLAG_ACTIVE); }
void Layout_SetItemActive(int32_t key, int on) { SetFlag(key, LAYOUT_FLAG_ACTIVE, on); }
// Enabled means the selectable flag, which the focus search requires. Active is a separate flag,
// tested by the refresh of focused items.
int Layout_IsItemEnabled(int32_t key) { return GetFlag(key, LAYOUT_FLAG_SELECTABLE); }
void Layout_SetItemEnabled(int32_t key, int on) { SetFlag(key, LAYOUT_FLAG_SELECTABLE, on); }
int Layout_GetItemFlag2(int32_t key) { return GetFlag(key, LAYOUT_FLAG_ALWAYS_SOUND); }
int Layout_GetItemFlag3(int32_t key) { return GetFlag(key, LAYOUT_FLAG_SELECT_SOUND4); }
int Layout_GetItemFlag4(int32_t key) { return GetFlag(key, LAYOUT_FLAG_HORIZONTAL_SOUND); }
int Layout_GetItemFlag5(int32_t key) { return GetFlag(key, LAYOUT_FLAG_VERTICAL_SOUND); }
int Layout_GetItemFlag6(int32_t key) { return GetFlag(key, LAYOUT_FLAG_SELECT_SOUND2); }
void Layout_SetItemFlag2(int32_t key, int on) { SetFlag(key, LAYOUT_FLAG_ALWAYS_SOUND, on); }
void Layout_SetItemFlag3(int32_t key, int on) { SetFlag(key, LAYOUT_FLAG_SELECT_SOUND4, on); }
void Layout_SetItemFlag4(int32_t key, int on) { SetFlag(key, LAYOUT_FLAG_HORIZONTAL_SOUND, on); }
void Layout_SetItemFlag5(int32_t key, int on) { SetFlag(key, LAYOUT_FLAG_VERTICAL_SOUND, on); }
void Layout_SetItemFlag6(int32_t key, int on) { SetFlag(key, LAYOUT_FLAG_SELECT_SOUND2, on); }
void Layout_SetItemFlag7(int32_t key, int on) { SetFlag(key, LAYOUT_FLAG_SPARE, on); }

void Layout_SetItemPaging(int on, int32_t key)
{
    // The none key stands for the whole page: the flag then changes on each built item.
    if (key != LAYOUT_NONE_KEY) {
        SetFlag(key, LAYOUT_FLAG_PAGING, on);
        return;
    }
    if (!s_page) return;
    for (int i = 0; i < s_page->itemCount; i++) {
        uint32_t &f = s_page->items[i].flags;
        f = on ? f | LAYOUT_FLAG_PAGING : f & ~LAYOUT_FLAG_PAGING;
    }
}

void Layout_SetActionOverride(int32_t key, int on) { SetFlag(key, LAYOUT_FLAG_OVERRIDE, on); }

int Layout_GetItemLayer(int32_t key)
{
    LayoutItem *item = Item(key);
    return item ? LayerOf(item) : 0;
}

void Layout_SetLayerItemsActive(int layer, int on)
{
    if (!s_page) return;
    for (int i = 0; i < s_page->itemCount; i++) {
        LayoutItem &item = s_page->items[i];
        if (LayerOf(&item) == layer) item.flags = on ? item.flags | LAYOUT_FLAG_ACTIVE : item.flags & ~LAYOUT_FLAG_ACTIVE;
    }
}

int Layout_GetConsumedActions(int32_t key)
{
    LayoutItem *item = Item(key);
    return item ? (int)(item->flags >> LAYOUT_FLAG_CONSUMED_SHIFT & 0x3Fu) : 0;
}

void Layout_AddConsumedActions(int32_t key, int mask)
{
    // Bits are added to those already set. To replace the set, call Layout_ClearConsumedActions
    // first.
    if (LayoutItem *item = Item(key)) item->flags |= ((uint32_t)mask & 0x3Fu) << LAYOUT_FLAG_CONSUMED_SHIFT;
}

void Layout_ClearConsumedActions(int32_t key)
{
    if (LayoutItem *item = Item(key)) item->flags &= ~(0x3Fu << LAYOUT_FLAG_CONSUMED_SHIFT);
}

void Layout_SetItemPort(int32_t key, int port)
{
    // The port occupies the top four flag bits, and the mask keeps the 28 below. Stored handlers
    // do not move to the new port.
    if (LayoutItem *item = Item(key))
        item->flags = (item->flags & 0x0FFFFFFFu) | ((uint32_t)port & 0xFu) << LAYOUT_FLAG_PORT_SHIFT;
}

void Layout_SetAllItemsPort(int port)
{
    if (!s_page) return;
    // Unbuilt slots are covered too, but an item built later takes its port from s.activePort.
    for (LayoutItem &item : s_page->items)
        item.flags = (item.flags & 0x0FFFFFFFu) | ((uint32_t)port & 0xFu) << LAYOUT_FLAG_PORT_SHIFT;
}

int Layout_IsItemOnPort(int32_t key, int port)
{
    LayoutItem *item = Item(key);
    return item && PortOf(item) == port ? 1 : 0;
}

int Layout_GetItemValue(int32_t key)
{
    LayoutItem *item = Item(key);
    return item ? item->value : 0;
}

void Layout_SetItemValue(int32_t key, int value)
{
    if (LayoutItem *item = Item(key)) {
        // The value is cut to 8 bits and not checked against the row count.
        item->value = (int8_t)value;
        Change(item, LAYOUT_CHANGE_VALUE);
    }
}

int Layout_GetCounterValue(int32_t key)
{
    LayoutItem *item = Item(key);
    return item ? item->counterValue : 0;
}

void Layout_SetCounterValue(int32_t key, int value)
{
    if (LayoutItem *item = Item(key)) {
        // The value is not clamped to counterMax. A slider's callback recomputes the knob from
        // both numbers, so value and maximum can be set in either order.
        item->counterValue = (int16_t)value;
        Change(item, LAYOUT_CHANGE_VALUE);
    }
}

int Layout_GetCounterMax(int32_t key)
{
    LayoutItem *item = Item(key);
    return item ? item->counterMax : 0;
}

void Layout_SetCounterMax(int32_t key, int value)
{
    if (LayoutItem *item = Item(key)) {
        item->counterMax = (int16_t)value;
        Change(item, LAYOUT_CHANGE_VALUE);
    }
}

int Layout_GetListCursor(int32_t key)
{
    LayoutItem *item = Item(key);
    return item ? item->chosenRow : -1;
}

void Layout_SetListCursor(int32_t key, int row)
{
    LayoutItem *item = Item(key);
    if (!item) return;
    // This sets the chosen row; the highlighted row, item->value, stays where it was.
    item->chosenRow = (int8_t)row;
    const int visible = VisibleRows(item);
    // Scrolls so that the row becomes the last visible one: row 6 with 4 visible rows gives top 3.
    if (row >= visible) item->topRow = (int8_t)(row - visible + 1);
}

int Layout_GetListTop(int32_t key)
{
    LayoutItem *item = Item(key);
    return item ? item->topRow : 0;
}

void Layout_SetListTop(int32_t key, int row)
{
    // No change callback runs here, so the look follows when the item is next refreshed.
    if (LayoutItem *item = Item(key)) item->topRow = (int8_t)row;
}

int Layout_GetListCount(int32_t key)
{
    LayoutItem *item = Item(key);
    return item ? item->rowCount : 0;
}

void Layout_SetListCount(int32_t key, int count)
{
    if (LayoutItem *item = Item(key)) {
        item->rowCount = (int8_t)count;
        Change(item, LAYOUT_CHANGE_VALUE);
    }
}

int Layout_GetListRows(int32_t key)
{
    LayoutItem *item = Item(key);
    return item ? VisibleRows(item) : 0;
}

void Layout_SetListRows(int32_t key, int rows)
{
    if (LayoutItem *item = Item(key)) {
        // The upper bits keep the element count, and the row count is cut to six bits, 63 at most.
        item->shape = (uint16_t)((item->shape & ~0x3Fu) | ((unsigned)rows & 0x3Fu));
        Change(item, LAYOUT_CHANGE_VALUE);
    }
}

void Layout_SetItemAlpha(int32_t key, int alpha)
{
    LayoutItem *item = Item(key);
    if (!item) return;
    for (int i = 0; i < Layout_GetElementCount(item); i++) {
        const uint32_t e = item->elements[i];
        // Texts are not sprites and are skipped. The sprite number is read from bits 5 to 15 of
        // the element word, not looked up through the id in its upper half as in LayoutItem.cpp.
        if ((e & 0x1Fu) == LAYOUT_ELEM_TEXT) continue;
        Layout_SetSpriteAlpha((int)(e >> 5 & 0x7FFu), alpha);
    }
}

// ---- focus and ports ------------------------------------------------------------------

int32_t Layout_GetPortFocus(int port) { return s_page && ValidPort(port) ? s_page->focus[port] : LAYOUT_NONE_KEY; }
int Layout_IsPortFocus(int port, int32_t key) { return Layout_GetPortFocus(port) == key ? 1 : 0; }
int Layout_IsActivePortFocus(int32_t key) { return Layout_IsPortFocus(s.activePort, key); }

// Moves a port's focus and tells both items. The old item hears of it while the focus still names
// it, the new one after the field is written, so a callback that asks for the focus gets the
// matching key. Setting the key that already has focus repeats the callbacks but does not restart
// the pulse.
void Layout_SetPortFocus(int port, int32_t key)
{
    if (!s_page || !ValidPort(port)) return;
    const int32_t previous = s_page->focus[port];
    if (previous != LAYOUT_NONE_KEY) {
        if (LayoutItem *old = Item(previous)) {
            if (old->focusCallback) old->focusCallback(old, LAYOUT_FOCUS_LOST);
            Change(old, LAYOUT_CHANGE_UNFOCUSED);
        }
    }
    s_page->focus[port] = key;
    if (key == LAYOUT_NONE_KEY) return;
    LayoutItem *item = Item(key);
    if (!item) return;
    // An item that is not selectable can still be given focus directly. It then gets the focused
    // change code, but no focus callback and no pulse.
    if (item->flags & LAYOUT_FLAG_SELECTABLE) {
        if (item->focusCallback) item->focusCallback(item, LAYOUT_FOCUS_GAINED);
        if (key != previous) Layout_RestartPulse(PortOf(item) & 3);
    }
    Change(item, LAYOUT_CHANGE_FOCUSED);
}

int32_t Layout_FocusKey(int32_t key)
{
    if (!s_page) return LAYOUT_NONE_KEY;
    const int32_t previous = s_page->focus[s.activePort];
    // The none key changes nothing, so passing it is a way to read the active port's focus.
    if (key != LAYOUT_NONE_KEY) Layout_SetPortFocus(s.activePort, key);
    return previous;
}

void Layout_RefreshFocus()
{
    if (!s_page) return;
    bool had[LAYOUT_PORTS];
    // An existing focus is kept, and had is updated along the way, so a port without one gets the
    // first selectable item of its own and no second.
    for (int p = 0; p < LAYOUT_PORTS; p++) had[p] = s_page->focus[p] != LAYOUT_NONE_KEY;
    bool otherPort = false;
    for (int i = 0; i < s_page->itemCount; i++) {
        LayoutItem *item = Item(s_page->nav[i].key);
        if (item && PortOf(item) != s.activePort) otherPort = true;
    }
    // Once an item belongs to a port other than the active one, ports look for items of their own.
    // Otherwise the active port takes the default index, counted in the order that Layout_LinkPage
    // produced.
    if (otherPort) {
        for (int i = 0; i < s_page->itemCount; i++) {
            LayoutItem *item = Item(s_page->nav[i].key);
            if (!item || !(item->flags & LAYOUT_FLAG_SELECTABLE)) continue;
            const int port = PortOf(item);
            if (ValidPort(port) && !had[port]) {
                Layout_SetPortFocus(port, s_page->nav[i].key);
                had[port] = true;
            }
        }
    } else if (s_page->itemCount > 0 && !had[s.activePort] && s.defaultFocusIndex >= 0 &&
               s.defaultFocusIndex < s_page->itemCount) {
        Layout_SetPortFocus(s.activePort, s_page->nav[s.defaultFocusIndex].key);
    }
}

void Layout_SetDefaultFocusIndex(int index) { s.defaultFocusIndex = index; }
int Layout_GetActivePort() { return s.activePort; }

void Layout_SetActivePort(int port)
{
    // An invalid port falls back to the primary one and leaves the items' ports unchanged, while a
    // valid one takes over the items as well.
    if (!ValidPort(port)) {
        s.activePort = Layout_GetPrimaryPort();
        return;
    }
    s.activePort = port;
    Layout_SetAllItemsPort(port);
}

int Layout_GetPrimaryPort() { return 0; }
void Layout_SetListWrap(int on) { s.listWrap = on; }
void Layout_SetNavSounds(int on) { s.navSounds = on; }

// Switches row movement for the lists of a port as a whole: at 0, Layout_HandleAction moves the
// row in no direction. The paging flag of an item is separate and concerns left and right.
void Layout_SetListPaging(int port, int on)
{
    if (ValidPort(port)) s.paging[port] = on;
}

int Layout_GetHighlightColour(int port) { return ValidPort(port) ? s.highlight[port] : LAYOUT_BAD_PORT_HIGHLIGHT; }

void Layout_SetHighlightColour(int port, int colour)
{
    if (ValidPort(port)) s.highlight[port] = colour;
}

void Layout_SetAllHighlightColours()
{
    for (int &h : s.highlight) h = LAYOUT_ALL_HIGHLIGHT;
}

// ---- handlers and callbacks -----------------------------------------------------------

void Layout_SetActionHandler(int32_t key, int action, LayoutHandler handler)
{
    LayoutItem *item = Item(key);
    // The handler is filed under the port the item has now. If the item is given another port
    // later, presses from that port do not find it, so assign the port first.
    if (item && action >= 0 && action < LAYOUT_ACTIONS) item->handlers[PortOf(item) & 3][action] = handler;
}

void Layout_SetPortActionHandler(int32_t key, int port, int action, LayoutHandler handler)
{
    LayoutItem *item = Item(key);
    if (item && ValidPort(port) && action >= 0 && action < LAYOUT_ACTIONS) item->handlers[port][action] = handler;
}

LayoutHandler Layout_GetActionHandler(int32_t key, int action)
{
    LayoutItem *item = Item(key);
    return item && action >= 0 && action < LAYOUT_ACTIONS ? item->handlers[PortOf(item) & 3][action] : nullptr;
}

void Layout_InvokeActionHandler(int32_t key, int action)
{
    if (LayoutHandler h = Layout_GetActionHandler(key, action)) h();
}

void Layout_ClearActionHandler(int port, int action)
{
    if (!s_page || !ValidPort(port) || action < 0 || action >= LAYOUT_ACTIONS) return;
    // Unbuilt slots are cleared as well as built items.
    for (LayoutItem &item : s_page->items) item.handlers[port][action] = nullptr;
}

void Layout_SetBackHandler(int32_t, LayoutHandler handler)
{
    if (!s_page) return;
    // The key is not used: the handler goes to the item in slot 0, which after Layout_LinkPage is
    // the first in reading order. A handler set before linking stays with its item when the sort
    // moves it.
    LayoutItem &first = s_page->items[0];
    first.handlers[PortOf(&first) & 3][LAYOUT_ACTION_BACK] = handler;
    first.handlers[PortOf(&first) & 3][LAYOUT_ACTION_BACK2] = handler;
}

void Layout_SetSelectHandler(int32_t, LayoutHandler handler)
{
    // As in Layout_SetBackHandler, the key is not used and slot 0 receives the handler.
    if (!s_page) return;
    LayoutItem &first = s_page->items[0];
    first.handlers[PortOf(&first) & 3][LAYOUT_ACTION_SELECT] = handler;
    first.handlers[PortOf(&first) & 3][LAYOUT_ACTION_SELECT2] = handler;
}

void Layout_SetFocusCallback(int32_t key, LayoutItemCallback callback)
{
    if (LayoutItem *item = Item(key)) item->focusCallback = callback;
}

void Layout_CallFocusCallback(int32_t key, int code)
{
    LayoutItem *item = Item(key);
    if (item && item->focusCallback) item->focusCallback(item, code);
}

void Layout_CallChangeCallback(int32_t key, int code) { Change(Item(key), code); }

// Runs one port's action through the item it has in focus: sound, value change, handler, then
// focus movement. Returns 0 when the item consumes the action, and 1 when it does not or when
// there is no page or focus; the driver uses this to hold a press back. The driver also calls it
// on idle frames, with the none action.
int Layout_HandleAction(int port, int action, float value, int pageId, int alternative)
{
    if (!s_page) return 1;
    s_page->lastAction = action;
    s_page->lastActionValue = value;
    LayoutItem *item = FocusItem(port);
    if (!item) return 1;
    // An item with the override flag takes the alternative action, for which the driver passes the
    // port's diagonal, in place of the plain one. It also replaces the recorded last action.
    if ((item->flags & LAYOUT_FLAG_OVERRIDE) && alternative != LAYOUT_ACTION_NONE) {
        action = alternative;
        s_page->lastAction = action;
    }
    const bool own = PortOf(item) == port;
    if (own && s.navSounds) {
        // The sound is chosen before the value or row changes, because the choice depends on
        // whether there is still room to move.
        Layout_PlayNavSound(item, action, pageId);
        Audio_Update();
    }
    // Handlers can read the value from before the action through Layout_GetCurrentItemValue; for a
    // list, item->value is already the new row by then.
    s.currentValue = item->value;
    const bool horizontal = action == LAYOUT_ACTION_LEFT || action == LAYOUT_ACTION_RIGHT;
    const bool direction = horizontal || action == LAYOUT_ACTION_UP || action == LAYOUT_ACTION_DOWN;
    switch (TypeOf(item)) {
    case LAYOUT_ITEM_BUTTON:
        // A press from a port that does not own the item still reaches the handler, but makes no
        // sound and moves no focus. The selectable flag is tested after the handler, which may
        // have disabled the item.
        CallHandler(item, port, action);
        if (own && (item->flags & LAYOUT_FLAG_SELECTABLE)) Layout_MoveFocus(port, action, pageId);
        break;
    case LAYOUT_ITEM_COUNTER:
    case LAYOUT_ITEM_SLIDER:
        if (action == LAYOUT_ACTION_RIGHT) {
            // Stops at counterMax - 1: with counterMax 5, value 4 goes to 5 and back to 4. A
            // maximum of 0 keeps the value at 0.
            if (++item->counterValue >= item->counterMax)
                item->counterValue = (int16_t)(item->counterMax > 0 ? item->counterMax - 1 : 0);
        } else if (action == LAYOUT_ACTION_LEFT) {
            if (--item->counterValue < 0) item->counterValue = 0;
        }
        // The handler runs after the step and so reads the new value. No change callback is called
        // here; the driver's refresh of focused items updates the look later in the same frame.
        CallHandler(item, port, action);
        if (own) Layout_MoveFocus(port, action, pageId);
        break;
    case LAYOUT_ITEM_WRAP_COUNTER:
        if (action == LAYOUT_ACTION_RIGHT) {
            // The ends meet here: with counterMax 5, right from 4 gives 0 and left from 0 gives 4.
            if (++item->counterValue >= item->counterMax) item->counterValue = 0;
        } else if (action == LAYOUT_ACTION_LEFT) {
            if (--item->counterValue < 0) item->counterValue = (int16_t)(item->counterMax > 0 ? item->counterMax - 1 : 0);
        }
        CallHandler(item, port, action);
        if (own) Layout_MoveFocus(port, action, pageId);
        break;
    case LAYOUT_ITEM_HANDLER:
        CallHandler(item, port, action);
        if (own) Layout_MoveFocus(port, action, pageId);
        break;
    case LAYOUT_ITEM_LIST: {
        const int itemPort = PortOf(item) & 3;
        // A list keeps the focus: directions move its row, and Layout_MoveFocus is not called. The
        // pulse restarts when something moved, so pressing on at an end leaves it running.
        if (direction && s.paging[itemPort] && MoveListRow(item, action)) Layout_RestartPulse(itemPort);
        // The row is recorded as chosen before the handler runs, so the handler can read it with
        // Layout_GetListCursor.
        if (action == LAYOUT_ACTION_SELECT) item->chosenRow = item->value;
        CallHandler(item, port, action);
        break;
    }
    default: break;
    }
    s.currentValue = -1;
    return Consumes(item, action) ? 0 : 1;
}

// Finds where a direction would lead without moving the focus, so the choice of sound can use it
// as a trial. The keys k1 and k2 act as one row with k1 on the left: right from k1 gives k2 and
// left from k2 gives k1, whatever their links say, if the target is acceptable.
int32_t Layout_SearchFocus(int port, int32_t start, int action, int pageId)
{
    if (!s_page || start == LAYOUT_NONE_KEY) return LAYOUT_NONE_KEY;
    int32_t k1, k2;
    SpecialPair(pageId, &k1, &k2);
    const LayoutNavEntry *e = Layout_FindNavEntry(start);
    if (!e) return LAYOUT_NONE_KEY;
    switch (action) {
    case LAYOUT_ACTION_LEFT:
        if (start == k2) return Acceptable(k1, port) ? k1 : LAYOUT_NONE_KEY;
        return Walk(port, start, LAYOUT_ACTION_LEFT);
    case LAYOUT_ACTION_RIGHT:
        if (start == k1) return Acceptable(k2, port) ? k2 : LAYOUT_NONE_KEY;
        return Walk(port, start, LAYOUT_ACTION_RIGHT);
    case LAYOUT_ACTION_UP:
        // In a column X, k1, k2, Y, up from Y lands on k1 and not on k2, while up from k2 passes
        // k1 and gives X.
        if (e->up == k2 && Acceptable(k2, port)) return k1;
        if (e->up == k1) {
            const LayoutNavEntry *k1Entry = Layout_FindNavEntry(k1);
            return k1Entry ? k1Entry->up : LAYOUT_NONE_KEY;
        }
        return Walk(port, start, LAYOUT_ACTION_UP);
    case LAYOUT_ACTION_DOWN:
        // In the same column, down from k1 starts the walk at k2 and so reaches Y, not the other
        // half of the pair.
        if (start == k1 && e->down == k2) return Walk(port, k2, LAYOUT_ACTION_DOWN);
        return Walk(port, start, LAYOUT_ACTION_DOWN);
    default: return LAYOUT_NONE_KEY;
    }
}

void Layout_MoveFocus(int port, int action, int pageId)
{
    // The range test relies on the directions having consecutive codes from left to down. Other
    // actions, such as select, leave the focus alone.
    if (action < LAYOUT_ACTION_LEFT || action > LAYOUT_ACTION_DOWN || !ValidPort(port) || !s_page) return;
    const int32_t key = Layout_SearchFocus(port, s_page->focus[port], action, pageId);
    if (key != LAYOUT_NONE_KEY) Layout_SetPortFocus(port, key);
}

int Layout_GetCurrentItemValue() { return s.currentValue; }

void Layout_RefreshGroup(int mode, int group)
{
    if (!s_page || mode == LAYOUT_REFRESH_NOTHING) return;
    for (int i = 0; i < s_page->itemCount; i++) {
        LayoutItem &item = s_page->items[i];
        if (GroupOf(&item) != group) continue;
        // Sending the focused code again makes the item's callback apply its present colour and
        // value, which is how changes made by Layout_HandleAction become visible.
        if (mode == LAYOUT_REFRESH_FOCUSED) {
            if (!(item.flags & LAYOUT_FLAG_ACTIVE)) continue;
            const int32_t key = KeyOf(item.word0);
            bool focused = false;
            // An item that several ports have in focus is still refreshed once.
            for (int p = 0; p < LAYOUT_PORTS; p++) focused = focused || s_page->focus[p] == key;
            if (focused) Change(&item, LAYOUT_CHANGE_FOCUSED);
        } else if (mode == LAYOUT_REFRESH_OUTLINE && PanelTween_IsLayerActive(LayerOf(&item))) {
            MenuInput_DrawItemOutline(&item);
        }
    }
}

int Layout_GetLastAction() { return s_page ? s_page->lastAction : LAYOUT_ACTION_NONE; }
float Layout_GetLastActionValue() { return s_page ? s_page->lastActionValue : 0.0f; }

// Picks the sound for an action from the item's type, its sound flags and whether the action would
// have an effect. It changes no state and must run before the action is applied. Both out pointers
// may be null.
int Layout_ChooseNavSound(LayoutItem *item, int action, int pageId, int *pitchIndex, int *repeatable)
{
    int sound = LAYOUT_SOUND_NONE, pitch = 0, repeat = 0;
    if (item) {
        const int type = TypeOf(item);
        const uint32_t f = item->flags;
        const int32_t key = KeyOf(item->word0);
        const int port = PortOf(item) & 3;
        if ((action == LAYOUT_ACTION_UP || action == LAYOUT_ACTION_DOWN) && (f & LAYOUT_FLAG_VERTICAL_SOUND)) {
            if (type == LAYOUT_ITEM_LIST) {
                sound = ListCanMove(item, action) || (f & LAYOUT_FLAG_ALWAYS_SOUND) ? LAYOUT_SOUND_MOVE : LAYOUT_SOUND_END;
                repeat = 1;
            } else {
                const int32_t to = Layout_SearchFocus(port, key, action, pageId);
                // A press with nowhere to go stays silent.
                if (to != LAYOUT_NONE_KEY && to != key) {
                    if (type == LAYOUT_ITEM_BUTTON) sound = LAYOUT_SOUND_MOVE, pitch = 1;
                    else if (type == LAYOUT_ITEM_HANDLER) sound = LAYOUT_SOUND_HANDLER_MOVE, pitch = 1;
                    else sound = LAYOUT_SOUND_MOVE;
                }
            }
        } else if ((action == LAYOUT_ACTION_LEFT || action == LAYOUT_ACTION_RIGHT) &&
                   (f & LAYOUT_FLAG_HORIZONTAL_SOUND)) {
            if (type == LAYOUT_ITEM_BUTTON || type == LAYOUT_ITEM_HANDLER) {
                const int32_t to = Layout_SearchFocus(port, key, action, pageId);
                if (to != LAYOUT_NONE_KEY && to != key) sound = LAYOUT_SOUND_CHANGE, pitch = 1;
            } else if (type == LAYOUT_ITEM_COUNTER) {
                sound = CounterCanMove(item, action) || (f & LAYOUT_FLAG_ALWAYS_SOUND) ? LAYOUT_SOUND_CHANGE : LAYOUT_SOUND_END;
                repeat = 1;
            } else if (type == LAYOUT_ITEM_SLIDER) {
                // Unlike a counter, a slider does not look at LAYOUT_FLAG_ALWAYS_SOUND and gives
                // the end sound at its ends.
                sound = CounterCanMove(item, action) ? LAYOUT_SOUND_CHANGE : LAYOUT_SOUND_END;
                repeat = 1;
            } else if (type == LAYOUT_ITEM_WRAP_COUNTER || type == LAYOUT_ITEM_LIST) {
                sound = LAYOUT_SOUND_CHANGE;
                repeat = 1;
            }
        } else if (action == LAYOUT_ACTION_SELECT) {
            if (f & LAYOUT_FLAG_SELECT_SOUND4) sound = LAYOUT_SOUND_SELECT;
            // Tested second, so this one wins when both select flags are set.
            if (f & LAYOUT_FLAG_SELECT_SOUND2) sound = LAYOUT_SOUND_END;
        }
    }
    if (pitchIndex) *pitchIndex = pitch;
    if (repeatable) *repeatable = repeat;
    return sound;
}

void Layout_PlayNavSound(LayoutItem *item, int action, int source)
{
    int pitch = 0, repeatable = 0;
    const int sound = Layout_ChooseNavSound(item, action, source, &pitch, &repeatable);
    if (sound == LAYOUT_SOUND_NONE) return;
    // Sounds of lists and counters are not started while the same one still plays, so a held
    // direction does not pile them up.
    if (repeatable && Audio_IsSoundPlaying(sound)) return;
    SoundPlayParams params;
    Audio_GetSoundParams(sound, &params);
    // The pitch replaces the stored parameter even when it is 0.
    params.pitchVariation = pitch;
    Audio_PlayVoice(sound, &params);
}

// ---- history ------------------------------------------------------------------------------

int Layout_PushHistory(LayoutHandler onPop)
{
    if (!s_page) return 1;
    if (s_page->historyIndex >= LAYOUT_HISTORY_RECORDS - 1) {
        Layout_Report("page history full: a 13th record is refused");
        return 1;
    }
    LayoutHistoryRecord &r = s_page->history[++s_page->historyIndex];
    // An earlier push may have used this record, so it is reset before it is filled.
    r = LayoutHistoryRecord{};
    r.itemCount = s_page->itemCount;
    r.row = r.chosenRow = r.topRow = -1;
    for (int p = 0; p < LAYOUT_PORTS; p++) r.focus[p] = s_page->focus[p];
    for (int i = 0; i < s_page->itemCount; i++) r.selectable[i] = (s_page->items[i].flags & LAYOUT_FLAG_SELECTABLE) ? 1 : 0;
    // A record holds one set of list rows. When several ports have a list in focus, the rows of
    // the highest port are kept; with none, they stay at -1.
    for (int p = 0; p < LAYOUT_PORTS; p++) {
        if (s_page->focus[p] == LAYOUT_NONE_KEY) continue;
        const int slot = FindKey(s_page->focus[p]);
        if (slot < 0) continue;
        const LayoutItem &item = s_page->items[slot];
        if (TypeOf(&item) != LAYOUT_ITEM_LIST) continue;
        r.row = item.value;
        r.chosenRow = item.chosenRow;
        r.topRow = item.topRow;
    }
    r.onPop = onPop;
    return 0;
}

void Layout_PopHistory(int restore)
{
    if (!s_page || s_page->historyIndex < 0) return;
    LayoutHistoryRecord &r = s_page->history[s_page->historyIndex];
    // The pop function runs before the focus is restored, so changes it makes to items are in
    // place when the saved keys get focus. historyIndex still names this record, so
    // Layout_GetSavedListTop can be used from inside it.
    if (r.onPop) r.onPop();
    if (restore) {
        for (int p = 0; p < LAYOUT_PORTS; p++) {
            Layout_SetPortFocus(p, r.focus[p]);
            if (r.focus[p] == LAYOUT_NONE_KEY) continue;
            LayoutItem *item = Item(r.focus[p]);
            if (!item || TypeOf(item) != LAYOUT_ITEM_LIST) continue;
            item->value = (int8_t)r.row;
            item->chosenRow = (int8_t)r.chosenRow;
            item->topRow = (int8_t)r.topRow;
            // Layout_SetPortFocus may have sent this code already, but with the earlier rows. The
            // second call lets the callback see the restored ones.
            if (item->focusCallback) item->focusCallback(item, LAYOUT_FOCUS_GAINED);
        }
        Audio_PlaySound(LAYOUT_SOUND_BACK);
    }
    r.onPop = nullptr;
    s_page->historyIndex--;
}

void Layout_PopHistoryRestore() { Layout_PopHistory(1); }

void Layout_ClearHistory()
{
    // The pop functions of the dropped records are not called.
    if (s_page) s_page->historyIndex = -1;
}

int Layout_GetHistoryIndex() { return s_page ? s_page->historyIndex : -1; }

int Layout_GetSavedListTop()
{
    if (!s_page || s_page->historyIndex < 0) return -1;
    const LayoutHistoryRecord &r = s_page->history[s_page->historyIndex];
    const int32_t key = r.focus[Layout_GetPrimaryPort()];
    if (key == LAYOUT_NONE_KEY) return -1;
    LayoutItem *item = Item(key);
    // The type is checked on the present page, so a saved key that no longer names a list gives
    // -1.
    return item && TypeOf(item) == LAYOUT_ITEM_LIST ? r.topRow : -1;
}

void Layout_SetHistoryTracking(int on) { s.historyTracking = on; }

void Layout_SaveItemEnabledInHistory(int32_t key, int value)
{
    if (!s.historyTracking || !s_page || s_page->historyIndex < 0) return;
    // The flags are saved by slot, so the entry matches the item as long as Layout_LinkPage has
    // not reordered the slots since the push.
    const int slot = SlotOf(key);
    if (slot >= 0) s_page->history[s_page->historyIndex].selectable[slot] = value;
}

int Layout_GetScreenId() { return s.hasScreenState ? s.screen.current : LAYOUT_DEFAULT_SCREEN_ID; }

int Layout_PushScreenId()
{
    if (!s.hasScreenState) return 1;
    if (s.screen.top >= LAYOUT_SCREEN_IDS - 1) {
        Layout_Report("screen-id history full: a 13th id is refused");
        return 1;
    }
    // The stored id also remains the current one.
    s.screen.ids[++s.screen.top] = s.screen.current;
    return 0;
}

int Layout_PopScreenId(int playSound)
{
    if (!s.hasScreenState || s.screen.top < 0) return LAYOUT_DEFAULT_SCREEN_ID;
    // The id is handed to the caller, and s.screen.current is not changed here.
    const int id = s.screen.ids[s.screen.top--];
    if (playSound) Audio_PlaySound(LAYOUT_SOUND_BACK);
    return id;
}

int Layout_PeekScreenId(int n)
{
    // n counts back from the newest id, starting at 1: with three stored, 1 reads ids[2], 3 reads
    // ids[0] and 4 gives the default id.
    if (!s.hasScreenState || n < 1 || s.screen.top - (n - 1) < 0) return LAYOUT_DEFAULT_SCREEN_ID;
    return s.screen.ids[s.screen.top - (n - 1)];
}

void Layout_ClearScreenIds() { s.screen.top = -1; }

// The timer pool is small (a match uses nearly all of it): the runtime reads
// the layout menu's one timer rather than holding a second.
uint32_t Layout_GetElapsedMs() { return Layout_GetMenuElapsedMs(); }

// ---- text areas -------------------------------------------------------------------------------

void Layout_AddTextArea(const uint8_t *record, int xOffset, int yOffset)
{
    if (!record) return;
    if (s.areaCount >= LAYOUT_TEXT_AREAS) {
        Layout_Report("text area refused: the page holds 15");
        return;
    }
    // The record must reach to byte 35, further than Layout_AddItemFromElement reads. Key and
    // position use the same bits as there.
    const uint32_t w0 = Get32(record), w1 = Get32(record + 4), w2 = Get32(record + 8), w8 = Get32(record + 32);
    int32_t key = (int32_t)(w0 & 0x1FFFFu);
    if (key & 0x10000) key -= 0x20000;
    s.areas[s.areaCount++] = LayoutTextArea{xOffset + Signed11(w2), yOffset + Signed11(w2 >> 11), (int32_t)(w8 >> 10 & 0x3FFu),
                                            (int32_t)(w8 & 0x3FFu), (int32_t)(w1 >> 4 & 0x3Fu), (int32_t)(w1 >> 10 & 0x1Fu),
                                            key};
}

int Layout_GetTextArea(int32_t key, LayoutTextArea *out)
{
    // The first area with the key wins. out may be null, which turns the call into a plain test.
    for (int i = 0; i < s.areaCount; i++)
        if (s.areas[i].key == key) {
            if (out) *out = s.areas[i];
            return 1;
        }
    return 0;
}

int Layout_GetTextAreaCount() { return s.areaCount; }

// ---- screen callbacks -----------------------------------------------------------------------------

void Layout_SetScreenCallbacks(const LayoutScreenCallbacks *table) { s.screen.callbacks = table; }
// While this is null, Layout_UpdateMenu passes no actions to the page. The setter keeps the
// caller's pointer without copying the table, so the table must stay alive while installed.
const LayoutScreenCallbacks *Layout_GetScreenCallbacks() { return s.screen.callbacks; }

void Layout_CallScreenCallback(int index)
{
    // An index outside the six entries or an empty entry is skipped. The table pointer is read
    // once, so an entry may install another table while it runs.
    const LayoutScreenCallbacks *t = s.screen.callbacks;
    if (t && index >= 0 && index < 6 && t->entries[index]) t->entries[index]();
}
