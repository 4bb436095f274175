/*
 * Keeps the layout's text items in one packed array and prints them by draw layer. Callers name an
 * item by block key and number n: the block's first record index plus n leads to the item, and a
 * block without records gets some reserved on the way. The characters lie under the same index in
 * the short slots, or in a small pool for long texts. Text_BuildDrawLists files the visible items
 * by layer and Text_DrawLayer prints from those lists, so lists must be built before drawing and
 * again after an item is removed.
 */
#include "game/ui/layout/Text.h"

#include "Core/graphics/Viewport.h"
#include "Core/text/Font.h"
#include "Core/text/Language.h"
#include "game/common/Util.h"
#include "game/ui/TextResource.h"
#include "game/ui/layout/Layout.h"
#include "game/ui/layout/PanelTween.h"

#include <cstring>

namespace {

constexpr int kBlocks = TEXT_BLOCK_LAST - TEXT_BLOCK_FIRST + 1;
// An instance of -1 stored as a byte is also 0xFF, so items added with -1 are the ones
// Text_DrawLayer prints for a negative instance.
constexpr uint8_t kNoInstance = 0xFF;

struct TextSlot {
    char text[TEXT_SLOT_CHARS]; // 0-47 current text, 48-95 the previous one during a change
    int32_t length;             // length + 1
};

// The link runs both ways: owner names the item, and the item's flags hold the slot number. Both
// ends must change together.
struct LongSlot {
    char text[TEXT_LONG_CHARS];
    int32_t owner; // item index, -1 free
};

int s_initialised;
LayoutTextItem s_items[TEXT_ITEMS];
TextSlot s_slots[TEXT_ITEMS];
// Records 0 to s_count - 1 are in use, without gaps; what lies above is stale until InitRecord
// writes it.
int s_count;
LongSlot s_long[TEXT_LONG_SLOTS];
int16_t s_blockFirst[kBlocks];
// Blocks the layout file names by a key outside the table (the start-up
// loading text): found by key, made only by a layout entry.
struct ExtraBlock {
    int32_t key; // TEXT_NO_BLOCK: free
    int16_t first;
};
ExtraBlock s_extra[TEXT_EXTRA_BLOCKS];
// The lists hold item indices, not pointers, so they go out of date when records move.
int16_t s_lists[TEXT_DRAW_LAYERS][TEXT_LIST_SIZE];
int s_listCount[TEXT_DRAW_LAYERS];
// Set when an item is put on the layer and cleared only by a full reset, so 1 means the layer may
// have text, not that it does.
int s_hasText[TEXT_DRAW_LAYERS];
char s_work[TEXT_LONG_CHARS];
char s_wrapNew[TEXT_LONG_CHARS];
char s_wrapOld[TEXT_SLOT_CHARS];
// Remembers the last scale given to each font. A style set on the same font by other code goes
// unnoticed here.
float s_appliedScale[TEXTRESOURCE_FONT_SLOTS];
bool s_ready;

bool ValidKey(int32_t key) { return key >= TEXT_BLOCK_FIRST && key <= TEXT_BLOCK_LAST; }

// A key the item record can hold that is neither in the table nor "no text".
bool ExtraKey(int32_t key)
{
    // The record stores its key in 16 bits. A wider key would come back changed, as 70000 would
    // return as 4464, and could not be found again.
    return !ValidKey(key) && key != TEXT_NO_BLOCK && key >= INT16_MIN && key <= INT16_MAX;
}

ExtraBlock *FindExtra(int32_t key)
{
    if (!ExtraKey(key)) return nullptr;
    for (ExtraBlock &b : s_extra)
        if (b.key == key) return &b;
    return nullptr;
}

// The slot holding the block's first record index (-1 when the block has no
// records), or null for a key no block can have.
int16_t *FirstOf(int32_t key)
{
    if (ValidKey(key)) return &s_blockFirst[key - TEXT_BLOCK_FIRST];
    ExtraBlock *b = FindExtra(key);
    return b ? &b->first : nullptr;
}

void Clear()
{
    // 0 is a real record index, so an empty block needs -1. Zeroed static storage would point
    // every block at record 0, which is why EnsureReady runs this before first use.
    for (int16_t &b : s_blockFirst) b = -1;
    for (ExtraBlock &b : s_extra) b = ExtraBlock{TEXT_NO_BLOCK, -1};
    for (int i = 0; i < TEXT_DRAW_LAYERS; i++) s_listCount[i] = s_hasText[i] = 0;
    for (int i = 0; i < TEXT_ITEMS; i++) {
        s_slots[i].text[0] = 0;
        s_slots[i].length = 1;
    }
    for (LongSlot &l : s_long) {
        l.owner = -1;
        l.text[0] = 0;
    }
    // No ordinary scale is -1, so the first ApplyFont for each font sets the style.
    for (float &f : s_appliedScale) f = -1.0f;
    s_count = 0;
    s_ready = true;
}

void EnsureReady()
{
    if (!s_ready) Clear();
}

int LongSlotOf(const LayoutTextItem &t) { return (int)(t.flags >> TEXT_FLAG_LONG_SLOT_SHIFT & 0x1Fu); }

char *TextOf(int index)
{
    const LayoutTextItem &t = s_items[index];
    // The slot field has five bits and can name slots up to 31, so it is checked against the pool
    // size before use.
    if ((t.flags & TEXT_FLAG_LONG) && LongSlotOf(t) < TEXT_LONG_SLOTS) return s_long[LongSlotOf(t)].text;
    return s_slots[index].text;
}

// Frees the pool slot and unlinks the item. The short slot is not written, so TextOf then returns
// whatever that last held; a caller with a new text stores it afterwards.
void ReleaseLong(int index)
{
    LayoutTextItem &t = s_items[index];
    if (!(t.flags & TEXT_FLAG_LONG)) return;
    const int slot = LongSlotOf(t);
    if (slot < TEXT_LONG_SLOTS) s_long[slot].owner = -1;
    t.flags &= ~(TEXT_FLAG_LONG | 0x1Fu << TEXT_FLAG_LONG_SLOT_SHIFT);
}

void InitRecord(int index, int32_t key)
{
    LayoutTextItem &t = s_items[index];
    t = LayoutTextItem{};
    t.scale = 100.0f;
    // The visible flag is left out: a reserved record stays out of the draw lists until it is
    // switched on, while Text_AddFromLayout sets the flag itself.
    t.flags = TEXT_ALIGN_LEFT_TOP;
    t.drawLayer = 0;
    t.instance = kNoInstance;
    t.blockKey = (int16_t)key;
    t.effectLength = TEXT_EFFECT_FRAMES;
    s_slots[index].text[0] = 0;
    s_slots[index].length = 1;
}

// Reserves the block's 10 records when it has none; false when the key is
// outside the table or fewer than 10 records are left.
bool Reserve(int32_t key)
{
    EnsureReady();
    int16_t *first = FirstOf(key);
    if (!first) return false;
    // A block that already has records is never enlarged, however few the layout gave it.
    if (*first >= 0) return true;
    if (s_count + TEXT_BLOCK_RESERVE > TEXT_ITEMS) return false;
    *first = (int16_t)s_count;
    // All records are taken in one go at the end of the array, so they lie side by side as IndexOf
    // needs.
    for (int i = 0; i < TEXT_BLOCK_RESERVE; i++) InitRecord(s_count + i, key);
    s_count += TEXT_BLOCK_RESERVE;
    return true;
}

// Even a plain read comes through here and may therefore reserve records. n is held against the
// total item count, not the block's size: with a block of 3 records starting at 20, n = 3 gives
// record 23, so the caller has to keep n inside the block.
int IndexOf(int32_t key, int n)
{
    if (!Reserve(key)) return -1;
    const int index = *FirstOf(key) + n;
    return n >= 0 && index < s_count ? index : -1;
}

// The pointer is for use at once: removing an item shifts the later records down beneath it.
LayoutTextItem *Item(int32_t key, int n)
{
    const int i = IndexOf(key, n);
    return i < 0 ? nullptr : &s_items[i];
}

// Writes at most capacity - 1 characters and a terminator; a null source gives an empty text.
// capacity must be at least 1.
void CopyBounded(char *to, const char *from, int capacity)
{
    int i = 0;
    for (; from && from[i] && i < capacity - 1; i++) to[i] = from[i];
    to[i] = 0;
}

bool EqualIgnoringCase(const char *a, const char *b)
{
    // Both sides are copied because the upper-casing works in place. Characters beyond
    // TEXT_SLOT_CHARS do not take part in the comparison.
    char ua[TEXT_SLOT_CHARS + 1], ub[TEXT_SLOT_CHARS + 1];
    CopyBounded(ua, a, sizeof ua);
    CopyBounded(ub, b, sizeof ub);
    Util_ToUpperLatin1(ua);
    Util_ToUpperLatin1(ub);
    return std::strcmp(ua, ub) == 0;
}

int FontIndex(const LayoutTextItem &t) { return (int)(t.flags >> TEXT_FLAG_FONT_SHIFT & 0xFu); }

// The item's font at the item's scale, set only when it changed.
FontRecord *ApplyFont(const LayoutTextItem &t)
{
    const int index = FontIndex(t);
    FontRecord *font = TextResource_GetFont(index);
    if (!font) return nullptr;
    // The font field goes up to 15, which may lie beyond the cache. Such an index is clamped to
    // the last entry, and its style is set on every call.
    const int cache = index < TEXTRESOURCE_FONT_SLOTS ? index : TEXTRESOURCE_FONT_SLOTS - 1;
    if (s_appliedScale[cache] != t.scale || index >= TEXTRESOURCE_FONT_SLOTS) {
        // Scales are percentages: 85 becomes 0.85 for both width and height.
        Font_SetStyle(font, FONT_BILINEAR, 1.0f, t.scale * 0.01f, t.scale * 0.01f);
        s_appliedScale[cache] = t.scale;
    }
    return font;
}

// Leaves the item's scale set on the font as a side effect. Only the first TEXT_SHORT_LIMIT - 1
// characters are measured, and a missing font or text gives 0 for both sizes.
float Measure(const LayoutTextItem &t, const char *text, float *height)
{
    if (height) *height = 0.0f;
    FontRecord *font = ApplyFont(t);
    if (!font || !text) return 0.0f;
    char shortText[TEXT_SHORT_LIMIT];
    CopyBounded(shortText, text, sizeof shortText);
    return Font_GetStringWidth(font, shortText, height);
}

// Replaces the top byte: 0xFF102030 with alpha 0x80 becomes 0x80102030. Alpha is masked rather
// than clamped, so 256 would give 0.
uint32_t WithAlpha(uint32_t argb, int alpha) { return (argb & 0x00FFFFFFu) | (uint32_t)(alpha & 0xFF) << 24; }

} // namespace

void Text_Init()
{
    Text_Reset();
    // The mark is only reported by Text_IsInitialised; the other functions do not test it.
    s_initialised = 1;
}

void Text_DeInit()
{
    Text_Reset();
    s_initialised = 0;
}

int Text_IsInitialised() { return s_initialised; }
void Text_Reset() { Clear(); }

int Text_AddFromLayout(int32_t textKey, int alignment, int shadowOffset, int outline, int letterSpacing, float scale,
                       int font, float x, float y, int drawLayer, int panelLayer, uint32_t colourRef, int instance,
                       int32_t wrapWidth)
{
    EnsureReady();
    if (s_count >= TEXT_ADD_LIMIT) return -1;
    const int index = s_count;
    InitRecord(index, textKey);
    LayoutTextItem &t = s_items[index];
    t.scale = scale;
    t.x = x;
    t.y = y;
    // Each value is masked to its field, so it wraps instead of spilling into the next one: shadow
    // and font keep 0 to 15, letter spacing 0 to 7.
    t.flags = ((uint32_t)alignment & TEXT_FLAG_ALIGN_MASK) | ((uint32_t)shadowOffset & 0xFu) << TEXT_FLAG_SHADOW_SHIFT |
              (outline ? TEXT_FLAG_OUTLINE : 0u) | ((uint32_t)letterSpacing & 7u) << TEXT_FLAG_SPACING_SHIFT |
              ((uint32_t)font & 0xFu) << TEXT_FLAG_FONT_SHIFT | TEXT_FLAG_VISIBLE;
    t.drawLayer = (int16_t)drawLayer;
    t.panelLayer = (uint8_t)panelLayer;
    t.instance = (uint8_t)instance;
    t.wrapWidth = wrapWidth;
    t.colourRef = colourRef;
    // The low 16 bits of colourRef pick the palette entry and the next 8 are the alpha: 0x00800005
    // is entry 5 at alpha 0x80. The result goes into the override bytes without setting the
    // override flag, so the colour getters have an answer and changing one byte later keeps the
    // other three.
    const uint32_t colour = WithAlpha(Layout_GetPaletteColour((int)(colourRef & 0xFFFFu)), (int)(colourRef >> 16 & 0xFFu));
    t.override[0] = (uint8_t)(colour >> 16);
    t.override[1] = (uint8_t)(colour >> 8);
    t.override[2] = (uint8_t)colour;
    t.override[3] = (uint8_t)(colour >> 24);
    if (drawLayer >= 0 && drawLayer < TEXT_DRAW_LAYERS) s_hasText[drawLayer] = 1;
    if (ExtraKey(textKey) && !FindExtra(textKey)) {
        // A free entry, or none: the item then stays unaddressed, as a
        // block that no longer fits in the table.
        for (ExtraBlock &b : s_extra)
            if (b.key == TEXT_NO_BLOCK) {
                b = ExtraBlock{textKey, -1};
                break;
            }
    }
    // Only the first item of a block is noted. The others are reached by counting on from it, so a
    // block's items must be added one after another.
    if (int16_t *first = FirstOf(textKey); first && *first < 0) *first = (int16_t)index;
    s_count++;
    return index;
}

// Stores the text in the short slot or, from TEXT_SHORT_LIMIT characters on, in a pool slot. The
// text appears at once, without the blend that Text_ChangeItemText starts.
void Text_SetItemText(int32_t blockKey, int n, const char *text, int, int keepCase)
{
    if (blockKey == TEXT_NO_BLOCK) return;
    // Bounded: a longer text is cut to the work buffer.
    CopyBounded(s_work, text, TEXT_LONG_CHARS);
    if (!keepCase) Util_ToUpperLatin1(s_work);
    const int index = IndexOf(blockKey, n);
    if (index < 0) return;
    LayoutTextItem &t = s_items[index];
    const int length = (int)std::strlen(s_work);
    // A text below the limit fits the first half of the slot, so the second half, which holds the
    // old text of a change, is not touched.
    if (length < TEXT_SHORT_LIMIT) {
        ReleaseLong(index);
        CopyBounded(s_slots[index].text, s_work, TEXT_SLOT_CHARS);
    } else {
        // An item that already has a long slot writes into it again instead of taking a second
        // one.
        int slot = (t.flags & TEXT_FLAG_LONG) ? LongSlotOf(t) : -1;
        if (slot < 0 && !Text_FindFreeLongSlot(&slot)) return; // no room: the old text stays
        s_long[slot].owner = index;
        t.flags = (t.flags & ~(0x1Fu << TEXT_FLAG_LONG_SLOT_SHIFT)) | TEXT_FLAG_LONG |
                  (uint32_t)slot << TEXT_FLAG_LONG_SLOT_SHIFT;
        CopyBounded(s_long[slot].text, s_work, TEXT_LONG_CHARS);
    }
    s_slots[index].length = length + 1;
}

// Starts a blend from the old text to the new one, with the old copied into the second half of the
// short slot. A new text too long for half a slot is set directly instead. A null oldText means
// the text the item has now.
void Text_ChangeItemText(int32_t blockKey, int n, const char *oldText, const char *newText)
{
    if (!newText) newText = "";
    if ((int)std::strlen(newText) >= TEXT_SHORT_LIMIT) {
        Text_SetItemText(blockKey, n, newText, 0, 0);
        return;
    }
    const int index = IndexOf(blockKey, n);
    if (index < 0) return;
    char old[TEXT_SLOT_CHARS];
    // Copied before the release, because TextOf may point into the long slot that is about to be
    // given up.
    CopyBounded(old, oldText ? oldText : TextOf(index), sizeof old);
    ReleaseLong(index);
    // Texts that differ only in case start no blend, since the new one would be upper-cased
    // anyway.
    if (EqualIgnoringCase(old, newText)) return;
    LayoutTextItem &t = s_items[index];
    t.effectLength = TEXT_EFFECT_FRAMES;
    t.effectCounter = 0;
    t.flags |= TEXT_FLAG_CHANGING;
    TextSlot &slot = s_slots[index];
    CopyBounded(slot.text + TEXT_SHORT_LIMIT, old, TEXT_SHORT_LIMIT);
    CopyBounded(slot.text, newText, TEXT_SHORT_LIMIT);
    Util_ToUpperLatin1(slot.text);
    slot.length = (int32_t)std::strlen(slot.text) + 1;
}

void Text_GetItemText(int32_t blockKey, int n, char *buffer, int size)
{
    if (!buffer || size <= 0) return;
    const int index = IndexOf(blockKey, n);
    CopyBounded(buffer, index < 0 ? "" : TextOf(index), size);
}

// Returns the item's own buffer, not a copy: the content changes with the next text set on the
// item, and removing an item can move another text into it.
const char *Text_GetItemString(int32_t blockKey, int n)
{
    const int index = IndexOf(blockKey, n);
    return index < 0 ? "" : TextOf(index);
}

// Text_DrawLayer does not look at the visible flag, so a change here shows only after the next
// Text_BuildDrawLists.
void Text_SetVisibleByLayer(int panelLayer, int on)
{
    for (int i = 0; i < s_count; i++)
        if (s_items[i].panelLayer == panelLayer)
            s_items[i].flags = on ? s_items[i].flags | TEXT_FLAG_VISIBLE : s_items[i].flags & ~TEXT_FLAG_VISIBLE;
}

void Text_SetItemVisible(int32_t blockKey, int on, int n)
{
    if (LayoutTextItem *t = Item(blockKey, n)) t->flags = on ? t->flags | TEXT_FLAG_VISIBLE : t->flags & ~TEXT_FLAG_VISIBLE;
}

int Text_IsItemVisible(int32_t blockKey, int n)
{
    LayoutTextItem *t = Item(blockKey, n);
    return t && (t->flags & TEXT_FLAG_VISIBLE) ? 1 : 0;
}

// Changes the stored positions for good, unlike a panel tween, whose offset is only added while
// drawing.
void Text_OffsetPanel(int panelLayer, float dx, float dy)
{
    for (int i = 0; i < s_count; i++)
        if (s_items[i].panelLayer == panelLayer) {
            s_items[i].x += dx;
            s_items[i].y += dy;
        }
}

LayoutTextItem *Text_GetItemRecord(int32_t blockKey, int n) { return Item(blockKey, n); }
int Text_GetItemIndex(int32_t blockKey, int n) { return IndexOf(blockKey, n); }
int Text_GetItemCount() { return s_count; }
int Text_EnsureBlock(int32_t blockKey) { return Reserve(blockKey) ? 1 : 0; }
int Text_EnsureItem(int32_t blockKey, int n) { return IndexOf(blockKey, n) >= 0 ? 1 : 0; }

float Text_GetItemX(int32_t blockKey, int n)
{
    LayoutTextItem *t = Item(blockKey, n);
    return t ? t->x : 0.0f;
}

float Text_GetItemY(int32_t blockKey, int n)
{
    LayoutTextItem *t = Item(blockKey, n);
    return t ? t->y : 0.0f;
}

void Text_SetItemX(int32_t blockKey, int n, float x)
{
    if (LayoutTextItem *t = Item(blockKey, n)) t->x = x;
}

void Text_SetItemPosition(int32_t blockKey, int n, float x, float y)
{
    if (LayoutTextItem *t = Item(blockKey, n)) {
        t->x = x;
        t->y = y;
    }
}

void Text_OffsetItem(int32_t blockKey, int n, float dx, float dy)
{
    if (LayoutTextItem *t = Item(blockKey, n)) {
        t->x += dx;
        t->y += dy;
    }
}

float Text_GetItemScale(int32_t blockKey, int n)
{
    LayoutTextItem *t = Item(blockKey, n);
    return t ? t->scale : 0.0f;
}

void Text_SetItemScale(int32_t blockKey, int n, float percent)
{
    if (LayoutTextItem *t = Item(blockKey, n)) t->scale = percent;
}

int Text_GetItemFont(int32_t blockKey, int n)
{
    LayoutTextItem *t = Item(blockKey, n);
    return t ? FontIndex(*t) : 0;
}

void Text_SetItemFont(int32_t blockKey, int n, int font)
{
    if (LayoutTextItem *t = Item(blockKey, n))
        t->flags = (t->flags & ~(0xFu << TEXT_FLAG_FONT_SHIFT)) | ((uint32_t)font & 0xFu) << TEXT_FLAG_FONT_SHIFT;
}

// Sets the item's scale on its font, so a caller can then measure or print with that font in the
// same size. A missing item also returns 0, the same as font 0.
int Text_ApplyItemFontScale(int32_t blockKey, int n)
{
    LayoutTextItem *t = Item(blockKey, n);
    if (!t) return 0;
    ApplyFont(*t);
    return FontIndex(*t);
}

int Text_GetItemAlignment(int32_t blockKey, int n)
{
    LayoutTextItem *t = Item(blockKey, n);
    if (!t) return 0;
    // Signed 10-bit field.
    const int v = (int)(t->flags & TEXT_FLAG_ALIGN_MASK);
    // Bit 9 is the sign: 0x3FF reads as 1023 - 1024 = -1.
    return v & 0x200 ? v - 0x400 : v;
}

void Text_SetItemAlignment(int32_t blockKey, int n, int value)
{
    if (LayoutTextItem *t = Item(blockKey, n)) t->flags = (t->flags & ~TEXT_FLAG_ALIGN_MASK) | ((uint32_t)value & TEXT_FLAG_ALIGN_MASK);
}

int Text_GetItemLetterSpacing(int32_t blockKey, int n)
{
    LayoutTextItem *t = Item(blockKey, n);
    return t ? (int)(t->flags >> TEXT_FLAG_SPACING_SHIFT & 7u) : 0;
}

int32_t Text_GetItemWrapWidth(int32_t blockKey, int n)
{
    LayoutTextItem *t = Item(blockKey, n);
    return t ? t->wrapWidth : 0;
}

int Text_GetItemPanelLayer(int32_t blockKey, int n)
{
    LayoutTextItem *t = Item(blockKey, n);
    return t ? t->panelLayer : 0;
}

void Text_SetItemPanelLayer(int panelLayer, int32_t blockKey, int n)
{
    if (LayoutTextItem *t = Item(blockKey, n)) t->panelLayer = (uint8_t)panelLayer;
}

void Text_SetItemDrawLayer(int32_t blockKey, int n, int drawLayer)
{
    LayoutTextItem *t = Item(blockKey, n);
    if (!t) return;
    t->drawLayer = (int16_t)drawLayer;
    // Without this mark Text_DrawLayer would leave early on a layer that had no text before. The
    // mark of the former layer stays.
    if (drawLayer >= 0 && drawLayer < TEXT_DRAW_LAYERS) s_hasText[drawLayer] = 1;
}

int Text_IsItemChanging(int32_t blockKey, int n)
{
    LayoutTextItem *t = Item(blockKey, n);
    return t && (t->flags & TEXT_FLAG_CHANGING) ? -1 : 0;
}

void Text_GetItemColourEntry(int32_t blockKey, int n, uint32_t *out)
{
    LayoutTextItem *t = Item(blockKey, n);
    if (out) *out = t ? t->colourRef : 0u;
}

namespace {
int OverrideByte(int32_t key, int n, int b)
{
    LayoutTextItem *t = Item(key, n);
    return t ? t->override[b] : 0;
}

// Turns the override on, so the other three bytes take effect too, with the values they last held.
void SetOverrideByte(int32_t key, int n, int b, int value)
{
    if (LayoutTextItem *t = Item(key, n)) {
        t->override[b] = (uint8_t)value;
        t->flags |= TEXT_FLAG_OVERRIDE;
    }
}
} // namespace

int Text_GetItemRed(int32_t blockKey, int n) { return OverrideByte(blockKey, n, 0); }
int Text_GetItemGreen(int32_t blockKey, int n) { return OverrideByte(blockKey, n, 1); }
int Text_GetItemBlue(int32_t blockKey, int n) { return OverrideByte(blockKey, n, 2); }
int Text_GetItemAlpha(int32_t blockKey, int n) { return OverrideByte(blockKey, n, 3); }
void Text_SetItemRed(int32_t blockKey, int n, int value) { SetOverrideByte(blockKey, n, 0, value); }
void Text_SetItemGreen(int32_t blockKey, int n, int value) { SetOverrideByte(blockKey, n, 1, value); }
void Text_SetItemBlue(int32_t blockKey, int n, int value) { SetOverrideByte(blockKey, n, 2, value); }
// Byte 3 is the alpha: this call changes the opacity and leaves red, green and blue alone.
void Text_SetItemColour(int32_t blockKey, int n, int value) { SetOverrideByte(blockKey, n, 3, value); }

void Text_SetItemOverrideColour(int32_t blockKey, int n, uint32_t argb)
{
    // Reorders to red, green, blue, alpha: 0x80FF2010 becomes FF, 20, 10, 80.
    const uint8_t rgba[4] = {(uint8_t)(argb >> 16), (uint8_t)(argb >> 8), (uint8_t)argb, (uint8_t)(argb >> 24)};
    Text_SetItemColourBytes(blockKey, n, rgba);
}

void Text_SetItemColourBytes(int32_t blockKey, int n, const uint8_t *rgba)
{
    LayoutTextItem *t = Item(blockKey, n);
    if (!t || !rgba) return;
    std::memcpy(t->override, rgba, 4);
    t->flags |= TEXT_FLAG_OVERRIDE;
}

void Text_GetItemColourBytes(int32_t blockKey, int n, uint32_t *out)
{
    if (!out) return;
    LayoutTextItem *t = Item(blockKey, n);
    *out = 0;
    // The bytes are copied in memory order, red first, so the number is not in the ARGB form that
    // Text_SetItemOverrideColour takes.
    if (t) std::memcpy(out, t->override, 4);
}

void Text_ClearItemOverride(int32_t blockKey, int n)
{
    // The bytes stay behind: the getters still return them, and the shadow alpha in Text_DrawLayer
    // still uses the last one.
    if (LayoutTextItem *t = Item(blockKey, n)) t->flags &= ~TEXT_FLAG_OVERRIDE;
}

float Text_GetItemWidth(int32_t blockKey, int n)
{
    const int index = IndexOf(blockKey, n);
    return index < 0 ? 0.0f : Measure(s_items[index], s_slots[index].text, nullptr);
}

void Text_GetItemExtent(int32_t blockKey, int n, float *width, float *height)
{
    const int index = IndexOf(blockKey, n);
    float h = 0.0f, w = index < 0 ? 0.0f : Measure(s_items[index], s_slots[index].text, &h);
    if (width) *width = w;
    if (height) *height = h;
}

// Finds the left and right edges from the anchor x. With x = 100 and a width of 40, centred text
// spans 80 to 120, right-aligned 60 to 100 and anything else 100 to 140. Panel offsets are not
// included.
void Text_GetItemSpan(int32_t blockKey, int n, float *left, float *right)
{
    const float w = Text_GetItemWidth(blockKey, n);
    float l = Text_GetItemX(blockKey, n);
    const int align = Text_GetItemAlignment(blockKey, n);
    if (align == TEXT_ALIGN_CENTRE) l -= w * 0.5f;
    else if (align == TEXT_ALIGN_RIGHT) l -= w;
    if (left) *left = l;
    if (right) *right = l + w;
}

void Text_GetPositionAfterString(int32_t stringIndex, int32_t blockKey, int n, float *x, float *y)
{
    LayoutTextItem *t = Item(blockKey, n);
    float w = 0.0f;
    if (t) {
        FontRecord *font = ApplyFont(*t);
        const char *s = Language_GetCoreString(stringIndex);
        if (font && s) w = Font_GetStringWidth(font, s, nullptr);
    }
    // Leaves a gap of 5 after the string: an item at x = 20 and a string 60 wide give 85. The
    // string is measured in the item's font and scale; without an item the result is 5 and 0.
    if (x) *x = (t ? t->x : 0.0f) + w + 5.0f;
    if (y) *y = t ? t->y : 0.0f;
}

void Text_PlaceAfterString(int32_t stringIndex, int32_t blockA, int nA, int32_t blockB, int nB)
{
    float x, y;
    Text_GetPositionAfterString(stringIndex, blockA, nA, &x, &y);
    Text_SetItemPosition(blockB, nB, x, y);
}

void Text_PlaceAfterItem(int32_t blockA, int nA, int32_t blockB, int nB)
{
    Text_SetItemPosition(blockB, nB, Text_GetItemX(blockA, nA) + Text_GetItemWidth(blockA, nA) + 5.0f,
                         Text_GetItemY(blockA, nA));
}

// Searches the lists of the last Text_BuildDrawLists, so hidden items are not hit. The first match
// wins: lower draw layers come first, then earlier records. Stored positions are used, without
// viewport shift or tween offset.
int32_t Text_HitTest(float x, float y)
{
    for (int layer = 0; layer < TEXT_DRAW_LAYERS; layer++) {
        for (int i = 0; i < s_listCount[layer]; i++) {
            const LayoutTextItem &t = s_items[s_lists[layer][i]];
            const int16_t *at = FirstOf(t.blockKey);
            const int first = at ? *at : -1;
            if (first < 0) continue;
            float h = 0.0f, w = Measure(s_items[first], s_slots[first].text, &h);
            if (x >= t.x && x <= t.x + w && y >= t.y && y <= t.y + h) return t.blockKey;
        }
    }
    return TEXT_NO_BLOCK;
}

// Closes the gap by moving the later records and their texts down one, then corrects whatever
// refers to records by index. With one block at 0 to 2 and another from 3, removing record 1 makes
// the second start at 2.
void Text_RemoveItem(int index)
{
    EnsureReady();
    if (index < 0 || index >= s_count) return;
    // Released while the index still names this record; after the shift it would name its
    // neighbour. The key is saved for the same reason.
    ReleaseLong(index);
    const int16_t key = s_items[index].blockKey;
    for (int i = index; i + 1 < s_count; i++) {
        s_items[i] = s_items[i + 1];
        s_slots[i] = s_slots[i + 1];
    }
    s_count--;
    // Later records moved down by one: so do their blocks and long-text owners.
    for (int16_t &first : s_blockFirst)
        if (first > index) first--;
    for (ExtraBlock &b : s_extra)
        if (b.first > index) b.first--;
    // A first index equal to the removed one stays valid if the record that moved in has the same
    // key. Otherwise the block has lost its last item and goes back to -1.
    if (int16_t *first = FirstOf(key); first && *first == index && (index >= s_count || s_items[index].blockKey != key)) {
        *first = -1;
        // The layout's last item of an outside key went: so does its entry.
        if (ExtraBlock *b = FindExtra(key)) *b = ExtraBlock{TEXT_NO_BLOCK, -1};
    }
    // The slot number moved along inside each item's flags, so only the owner index needs
    // correcting.
    for (LongSlot &l : s_long)
        if (l.owner > index) l.owner--;
    // The lists hold the old indices, so they are emptied; nothing is drawn or hit until they are
    // built again.
    for (int l = 0; l < TEXT_DRAW_LAYERS; l++) s_listCount[l] = 0;
}

void Text_RemoveItemAt(int32_t blockKey, int n)
{
    const int index = IndexOf(blockKey, n);
    if (index >= 0) Text_RemoveItem(index);
}

// Only finds a slot and does not claim it: the caller must set owner, or the next search returns
// the same one. A null index just asks whether there is room.
int Text_FindFreeLongSlot(int *index)
{
    EnsureReady();
    for (int i = 0; i < TEXT_LONG_SLOTS; i++)
        if (s_long[i].owner < 0) {
            if (index) *index = i;
            return 1;
        }
    return 0;
}

void Text_ReleaseLongSlots()
{
    for (int i = 0; i < TEXT_LONG_SLOTS; i++) {
        const int owner = s_long[i].owner;
        // Unlinks the owning item as well, so its flags do not go on naming a slot that another
        // item may take.
        if (owner >= 0 && owner < s_count) ReleaseLong(owner);
        s_long[i].owner = -1;
    }
}

void Text_BuildDrawLists()
{
    EnsureReady();
    for (int &c : s_listCount) c = 0;
    for (int i = 0; i < s_count; i++) {
        const LayoutTextItem &t = s_items[i];
        // The panel test goes by alpha, not by the active flag, so texts on a layer that is fading
        // out are still listed.
        if (!(t.flags & TEXT_FLAG_VISIBLE) || !PanelTween_IsVisible(t.panelLayer)) continue;
        if (t.drawLayer < 0 || t.drawLayer >= TEXT_DRAW_LAYERS) continue;
        // Items beyond TEXT_LIST_SIZE are left out for this build. Record order is kept and
        // becomes the printing order.
        if (s_listCount[t.drawLayer] < TEXT_LIST_SIZE) s_lists[t.drawLayer][s_listCount[t.drawLayer]++] = (int16_t)i;
    }
}

int Text_GetDrawListCount(int drawLayer)
{
    return drawLayer >= 0 && drawLayer < TEXT_DRAW_LAYERS ? s_listCount[drawLayer] : 0;
}

namespace {

void Print(FontRecord *font, const char *text, float x, float y, uint32_t flags, uint32_t colour, float depth)
{
    if (text && text[0]) Font_PrintEx(font, text, x, y, flags, colour, depth);
}

// The capped alpha: limited by the layer's cap unless a shadowed text sits
// on a capped layer, then times the tween alpha.
int LayerAlpha(int alpha, int cap, bool shadowed, float tweenAlpha)
{
    // With alpha 255, a cap of 128 and a tween alpha of 0.5, a plain text gets 64 and a shadowed
    // one 127.
    if (!(shadowed && cap < 255) && alpha > cap) alpha = cap;
    return (int)((float)alpha * tweenAlpha);
}

} // namespace

// Prints the listed items of one draw layer that belong to the given instance: selects the panel's
// viewport, wraps the text, works out colour and alpha, then prints shadow, outline and text. It
// also moves running text changes forward by one frame.
void Text_DrawLayer(int drawLayer, int instance)
{
    if (drawLayer < 0 || drawLayer >= TEXT_DRAW_LAYERS || !s_hasText[drawLayer]) return;
    const uint8_t wanted = instance < 0 ? kNoInstance : (uint8_t)instance;
    // No panel layer is -1, so the first matching item selects its viewport. After that the
    // selection is repeated only when the panel layer differs from the previous item's.
    int lastPanel = -1;
    bool skip = false, selected = false;
    float shiftX = 0.0f, shiftY = 0.0f;
    const float depth = (float)drawLayer / 32.0f;
    for (int i = 0; i < s_listCount[drawLayer]; i++) {
        const int index = s_lists[drawLayer][i];
        LayoutTextItem &t = s_items[index];
        if (t.instance != wanted) continue;
        if (t.panelLayer != lastPanel) {
            lastPanel = t.panelLayer;
            skip = Layout_SelectLayerViewport(t.panelLayer, &shiftX, &shiftY) != 0;
            selected = true;
        }
        if (skip) continue;
        FontRecord *font = ApplyFont(t);
        if (!font) continue;
        Font_SetLetterSpacing(font, t.flags >> TEXT_FLAG_SPACING_SHIFT & 7u);

        const bool changing = (t.flags & TEXT_FLAG_CHANGING) != 0;
        const char *now = TextOf(index);
        const char *before = s_slots[index].text + TEXT_SHORT_LIMIT;
        if (t.wrapWidth > 0) {
            const bool isLong = (t.flags & TEXT_FLAG_LONG) != 0;
            // During a change each text has only half of the short slot, so the old and the new
            // one are both wrapped within TEXT_SHORT_LIMIT.
            const int capacity = changing ? TEXT_SHORT_LIMIT : isLong ? TEXT_LONG_CHARS : TEXT_SLOT_CHARS;
            TextResource_WrapText(s_wrapNew, now, (float)t.wrapWidth, font, capacity);
            now = s_wrapNew;
            if (changing) {
                TextResource_WrapText(s_wrapOld, before, (float)t.wrapWidth, font, TEXT_SHORT_LIMIT);
                before = s_wrapOld;
            }
        }

        const float tweenAlpha = PanelTween_GetAlpha(t.panelLayer);
        const int cap = Layout_GetLayerAlphaCap(t.panelLayer);
        const int shadowOffset = (int)(t.flags >> TEXT_FLAG_SHADOW_SHIFT & 0xFu);
        const float x = t.x + shiftX + (float)PanelTween_GetX(t.panelLayer);
        const float y = t.y + shiftY + (float)PanelTween_GetY(t.panelLayer);
        const uint32_t flags = t.flags & TEXT_FLAG_ALIGN_MASK;

        uint32_t colour;
        // An override comes first, then the palette colour. An alpha byte of 0 in colourRef means
        // no palette colour was given, and the default is used.
        if (t.flags & TEXT_FLAG_OVERRIDE)
            colour = (uint32_t)t.override[3] << 24 | (uint32_t)t.override[0] << 16 | (uint32_t)t.override[1] << 8 | t.override[2];
        else if (t.colourRef >> 16 & 0xFFu)
            colour = WithAlpha(Layout_GetPaletteColour((int)(t.colourRef & 0xFFFFu)), (int)(t.colourRef >> 16 & 0xFFu));
        else
            colour = TEXT_DEFAULT_COLOUR;
        const int alpha = LayerAlpha((int)(colour >> 24), cap, shadowOffset != 0, tweenAlpha);
        // The shadow is a little weaker than the text: an alpha of 255 gives 220, and 128 gives
        // 110.
        const int shadowAlpha = LayerAlpha(t.override[3] * 220 / 255, cap, shadowOffset != 0, tweenAlpha);

        // Old and new texts of a change share the frame by the effect's progress.
        const float newShare = changing ? (float)t.effectCounter / (float)(t.effectLength ? t.effectLength : 1) : 1.0f;
        // Shadow and outline are printed before the text, which then lies on top. share scales the
        // alpha of all of them, so a fading text takes its shadow along.
        auto drawText = [&](const char *text, float share) {
            // Only the alpha byte is filled, which leaves the colour black.
            const uint32_t black = (uint32_t)(int)((float)shadowAlpha * share) << 24;
            if (shadowOffset) Print(font, text, x + (float)shadowOffset, y + (float)shadowOffset, flags, black, depth);
            if (t.flags & TEXT_FLAG_OUTLINE) {
                Print(font, text, x - 1.0f, y, flags, black, depth);
                Print(font, text, x + 1.0f, y, flags, black, depth);
                Print(font, text, x, y - 1.0f, flags, black, depth);
                Print(font, text, x, y + 1.0f, flags, black, depth);
            }
            Print(font, text, x, y, flags, WithAlpha(colour, (int)((float)alpha * share)), depth);
        };
        if (changing) {
            // The counter is read before it is raised, so the first frame shows only the old text.
            // At 3 of 12 frames the old text has 0.75 of its alpha and the new one 0.25.
            drawText(before, 1.0f - newShare);
            drawText(now, newShare);
            // The change advances only when the item is drawn: it stands still while the item is
            // out of the lists or its panel is skipped.
            if (++t.effectCounter >= t.effectLength) t.flags &= ~TEXT_FLAG_CHANGING;
        } else {
            drawText(now, 1.0f);
        }
    }
    if (selected && Viewport_IsInitialised()) Viewport_Select(nullptr);
}
