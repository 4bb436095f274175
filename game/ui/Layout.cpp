/*
 * Keeps the menu page in fixed static tables, so nothing is allocated and item pointers keep their
 * address, though Layout_CreatePage empties what they point to. Layout_AddItemFromRecord packs
 * several small fields into one word with shifts and masks, and the accessors read or replace one
 * field without touching its neighbours. Focus is stored apart from the items, per port, and
 * Layout_FocusKey changes that of the port last chosen with Layout_SetActivePort. Sprites outlive
 * a page: Layout_CreatePage leaves them, and Layout_ResetSprites drops them.
 */
#include "game/ui/Layout.h"

#include "Core/graphics/Texture.h"

#include <cstring>

namespace {
int s_initialised;
}

void Layout_Init() { s_initialised = 1; }
void Layout_Shutdown() { s_initialised = 0; }
int Layout_IsInitialised() { return s_initialised; }
int Layout_GetPrimaryPort() { return 0; }

namespace {
int s_activePort;
}

void Layout_SetActivePort(int port)
{
    // A port out of range leaves the old one in place, so Layout_FocusKey can index s_focus with
    // s_activePort unchecked.
    if (port >= 0 && port < 4) s_activePort = port;
}

int Layout_GetActivePort() { return s_activePort; }

namespace {
LayoutItem s_items[LAYOUT_ITEM_SLOTS];
int s_itemCount;
// Each port needs its own entry here: one left out would start as 0, which passes for a real key.
int32_t s_focus[LAYOUT_PORTS] = {LAYOUT_NONE_KEY, LAYOUT_NONE_KEY, LAYOUT_NONE_KEY, LAYOUT_NONE_KEY};

constexpr int kSprites = 256;
struct Sprite {
    float x, y, w, h;
    int32_t group;
};
Sprite s_sprites[kSprites];
int s_spriteCount;

int32_t KeyOf(uint32_t word0)
{
    // Sign-extends the 17-bit key: -1 is stored as 0x1FFFF, has bit 16 set and comes back as
    // 131071 - 131072 = -1. LAYOUT_NONE_KEY lies below 0x10000 and so stays positive.
    int32_t key = (int32_t)(word0 & 0x1FFFFu);
    return key & 0x10000 ? key - 0x20000 : key;
}
} // namespace

void Layout_CreatePage()
{
    std::memset(s_items, 0, sizeof s_items);
    s_itemCount = 0;
    for (int32_t &f : s_focus) f = LAYOUT_NONE_KEY;
}

int Layout_AddItemFromRecord(int32_t key, int type, int code, int visibleRows, int layer, float x, float y,
                             int elementCount, const int32_t *elementPairs)
{
    if (s_itemCount >= LAYOUT_ITEM_SLOTS - 1) return 1;
    if (elementCount < 0 || !elementPairs) elementCount = 0;
    // 63 is the most the six-bit count in shape can hold; a larger count would lose its high bits
    // there and overrun elements in the loop below.
    if (elementCount > LAYOUT_MAX_ELEMENTS) elementCount = LAYOUT_MAX_ELEMENTS;
    LayoutItem &item = s_items[s_itemCount++];
    std::memset(&item, 0, sizeof item);
    // Key 5 with type 3 gives 0x5 | 0x60000 | 0x2000000 = 0x2060005; the last term puts 1 in the
    // group bits.
    item.word0 = ((uint32_t)key & 0x1FFFFu) | ((uint32_t)type & 0xFFu) << 17 | 1u << 25;
    // The 3 starts the item active and selectable. The code takes bits 22 to 27, which leaves the
    // port in bits 28 to 31 at 0 until Layout_SetItemPort.
    item.flags = 3u | ((uint32_t)layer & 0x3Fu) << 10 | ((uint32_t)code & 0x3Fu) << 22;
    item.chosenRow = -1;
    // 4 visible rows and 2 elements pack to 4 | 2 << 6 = 132.
    item.shape = (uint16_t)(((unsigned)visibleRows & 0x3Fu) | ((unsigned)elementCount & 0x3Fu) << 6);
    item.x = x;
    item.y = y;
    // Bits 5 to 15, the sprite index, stay 0 here; only the kind and the group or text block id
    // come from the pair.
    for (int i = 0; i < elementCount; i++)
        item.elements[i] = ((uint32_t)elementPairs[2 * i] & 0x1Fu) | ((uint32_t)elementPairs[2 * i + 1] & 0xFFFFu) << 16;
    return 0;
}

int Layout_GetItemCount() { return s_itemCount; }

LayoutItem *Layout_GetItem(int32_t key)
{
    // Adding does not refuse a key already present: the first item with it is found here, and a
    // later one is reached only by index.
    for (int i = 0; i < s_itemCount; i++)
        if (KeyOf(s_items[i].word0) == key) return &s_items[i];
    return nullptr;
}

LayoutItem *Layout_GetItemByIndex(int index) { return index >= 0 && index < s_itemCount ? &s_items[index] : nullptr; }
int32_t Layout_GetItemKey(const LayoutItem *item) { return item ? KeyOf(item->word0) : LAYOUT_NONE_KEY; }
int Layout_GetItemType(const LayoutItem *item) { return item ? (int)(item->word0 >> 17 & 0xFFu) : -1; }

int Layout_GetItemLayer(int32_t key)
{
    LayoutItem *item = Layout_GetItem(key);
    return item ? (int)(item->flags >> 10 & 0x3Fu) : 0;
}

int Layout_GetItemFlag2(int32_t key)
{
    LayoutItem *item = Layout_GetItem(key);
    return item ? (int)(item->flags >> 2 & 1u) : 0;
}

void Layout_SetItemFlag2(int32_t key, int on)
{
    if (LayoutItem *item = Layout_GetItem(key)) item->flags = on ? item->flags | 4u : item->flags & ~4u;
}

int Layout_GetElementCount(const LayoutItem *item) { return item ? (int)(item->shape >> 6 & 0x3Fu) : 0; }

void Layout_SetElementCount(LayoutItem *item, int count)
{
    if (!item || count < 0 || count > LAYOUT_MAX_ELEMENTS) return;
    // Raising the count brings in elements that the add left zeroed, unless they were written
    // since; the visible rows in the low six bits are kept.
    item->shape = (uint16_t)((item->shape & 0x3Fu) | (unsigned)count << 6);
}

int Layout_GetListRows(int32_t key)
{
    LayoutItem *item = Layout_GetItem(key);
    return item ? (int)(item->shape & 0x3Fu) : 0;
}

void Layout_SetListRows(int32_t key, int rows)
{
    // Only the low six bits of rows are kept, so 64 is stored as 0; the element count above them
    // is untouched.
    if (LayoutItem *item = Layout_GetItem(key)) item->shape = (uint16_t)((item->shape & ~0x3Fu) | ((unsigned)rows & 0x3Fu));
}

int Layout_GetListCount(int32_t key)
{
    LayoutItem *item = Layout_GetItem(key);
    return item ? item->rowCount : 0;
}

void Layout_SetListCount(int32_t key, int count)
{
    // The field is a signed byte, so counts above 127 do not survive: 200 reads back as -56. The
    // top row and the item value are narrowed in the same way.
    if (LayoutItem *item = Layout_GetItem(key)) item->rowCount = (int8_t)count;
}

int Layout_GetListTop(int32_t key)
{
    LayoutItem *item = Layout_GetItem(key);
    return item ? item->topRow : 0;
}

void Layout_SetListTop(int32_t key, int row)
{
    if (LayoutItem *item = Layout_GetItem(key)) item->topRow = (int8_t)row;
}

int Layout_GetItemValue(int32_t key)
{
    LayoutItem *item = Layout_GetItem(key);
    return item ? item->value : 0;
}

void Layout_SetItemValue(int32_t key, int value)
{
    if (LayoutItem *item = Layout_GetItem(key)) item->value = (int8_t)value;
}

int Layout_GetCounterValue(int32_t key)
{
    LayoutItem *item = Layout_GetItem(key);
    return item ? item->counterValue : 0;
}

void Layout_SetCounterValue(int32_t key, int value)
{
    if (LayoutItem *item = Layout_GetItem(key)) item->counterValue = (int16_t)value;
}

int Layout_GetCounterMax(int32_t key)
{
    LayoutItem *item = Layout_GetItem(key);
    return item ? item->counterMax : 0;
}

void Layout_SetCounterMax(int32_t key, int value)
{
    if (LayoutItem *item = Layout_GetItem(key)) item->counterMax = (int16_t)value;
}

void Layout_SetItemPort(int32_t key, int port)
{
    if (LayoutItem *item = Layout_GetItem(key))
        item->flags = (item->flags & 0x0FFFFFFFu) | ((uint32_t)port & 0xFu) << 28;
}

void Layout_SetPortActionHandler(int32_t key, int port, int action, LayoutHandler handler)
{
    LayoutItem *item = Layout_GetItem(key);
    // A null handler is accepted and empties the entry, the state in which a new item starts.
    if (item && port >= 0 && port < LAYOUT_PORTS && action >= 0 && action < LAYOUT_ACTIONS)
        item->handlers[port][action] = handler;
}

int32_t Layout_GetPortFocus(int port) { return port >= 0 && port < LAYOUT_PORTS ? s_focus[port] : LAYOUT_NONE_KEY; }

int32_t Layout_FocusKey(int32_t key)
{
    int32_t previous = s_focus[s_activePort];
    // The key is not looked up on the page, so focus can name an item that does not exist.
    if (key != LAYOUT_NONE_KEY) s_focus[s_activePort] = key;
    return previous;
}

void Layout_PlayNavSound(LayoutItem *, int, int) {}

int Layout_AddSprite(float x, float y, float width, float height, int32_t groupId)
{
    if (s_spriteCount >= kSprites) return -1;
    s_sprites[s_spriteCount] = Sprite{x, y, width, height, groupId};
    return s_spriteCount++;
}

void Layout_ResetSprites() { s_spriteCount = 0; }

int Layout_GetSpriteIndex(int32_t groupId, int n)
{
    for (int i = 0; i < s_spriteCount; i++)
        if (s_sprites[i].group == groupId) return i + n;
    return -1;
}

int Layout_GetSpritePosition(int slot, float *x, float *y)
{
    bool ok = slot >= 0 && slot < s_spriteCount;
    if (x) *x = ok ? s_sprites[slot].x : 0.0f;
    if (y) *y = ok ? s_sprites[slot].y : 0.0f;
    return ok ? 0 : 1;
}

int Layout_GetSpriteSize(int slot, float *width, float *height)
{
    bool ok = slot >= 0 && slot < s_spriteCount;
    if (width) *width = ok ? s_sprites[slot].w : 0.0f;
    if (height) *height = ok ? s_sprites[slot].h : 0.0f;
    return ok ? 0 : 1;
}

namespace {
TextureRecord *s_packSlots[LAYOUT_PACK_SLOTS];
// Per pack (pass x 5 + part): first slot and count; -1 when not loaded.
int16_t s_packFirst[2 * LAYOUT_PACK_PARTS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
int16_t s_packCount[2 * LAYOUT_PACK_PARTS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
} // namespace

void Layout_FreeTexturePack(int pass, int part)
{
    if (pass < 0 || pass > 1 || part < 0 || part >= LAYOUT_PACK_PARTS) return;
    // Pass 1, part 2 is pack 1 * 5 + 2 = 7.
    int pack = pass * LAYOUT_PACK_PARTS + part;
    // A pack that is not loaded has count -1, so the loop does not run.
    for (int i = 0; i < s_packCount[pack]; i++) {
        int slot = s_packFirst[pack] + i;
        if (slot < 0 || slot >= LAYOUT_PACK_SLOTS || !s_packSlots[slot]) continue;
        Texture_Destroy(s_packSlots[slot]);
        // Clearing the slot keeps a second call from destroying the texture again and makes
        // Layout_GetPackTexture answer null.
        s_packSlots[slot] = nullptr;
    }
}

TextureRecord *Layout_GetPackTexture(int slot) { return slot >= 0 && slot < LAYOUT_PACK_SLOTS ? s_packSlots[slot] : nullptr; }
