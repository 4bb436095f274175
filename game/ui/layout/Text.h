// Layout text items: the strings of the layout menus (labels, list rows, long
// paragraphs), each with its position, font, scale, alignment, colour, panel
// layer and draw layer. Items are grouped into blocks named by a block key
// (10000..11884); item n of block k is the n-th item of the block's run.
// Short texts live in the item's own slot, texts of 48 characters or more in
// one of 16 long-text slots; a changed text may cross-fade over 7 frames.
#pragma once
#include <cstdint>

constexpr int TEXT_ITEMS = 1280;
constexpr int TEXT_ADD_LIMIT = 1279; // the most that layout entries create
constexpr int TEXT_BLOCK_RESERVE = 10;
constexpr int32_t TEXT_BLOCK_FIRST = 10000;
constexpr int32_t TEXT_BLOCK_LAST = 11884;
constexpr int32_t TEXT_NO_BLOCK = 11885;
constexpr int TEXT_EXTRA_BLOCKS = 8; // layout blocks keyed outside 10000..11884
constexpr int TEXT_SHORT_LIMIT = 48; // texts this long or longer take a long-text slot
constexpr int TEXT_SLOT_CHARS = 96;
constexpr int TEXT_LONG_SLOTS = 16;
constexpr int TEXT_LONG_CHARS = 1500;
constexpr int TEXT_EFFECT_FRAMES = 7;
constexpr int TEXT_LIST_SIZE = 256;
constexpr int TEXT_DRAW_LAYERS = 32;
constexpr uint32_t TEXT_DEFAULT_COLOUR = 0xFFF0F0F0u;

// Alignment values the layout uses (print flags of the font printer).
constexpr int TEXT_ALIGN_LEFT_TOP = 17;
constexpr int TEXT_ALIGN_CENTRE = 18;
constexpr int TEXT_ALIGN_RIGHT = 20;

// Flag word fields.
constexpr uint32_t TEXT_FLAG_ALIGN_MASK = 0x3FFu;
constexpr int TEXT_FLAG_SHADOW_SHIFT = 10; // 4 bits
constexpr uint32_t TEXT_FLAG_OUTLINE = 1u << 14;
constexpr int TEXT_FLAG_SPACING_SHIFT = 15; // 3 bits
constexpr int TEXT_FLAG_FONT_SHIFT = 18;    // 4 bits
constexpr uint32_t TEXT_FLAG_VISIBLE = 1u << 22;
constexpr uint32_t TEXT_FLAG_CHANGING = 1u << 23;
constexpr uint32_t TEXT_FLAG_OVERRIDE = 1u << 24;
constexpr uint32_t TEXT_FLAG_LONG = 1u << 25;
constexpr int TEXT_FLAG_LONG_SLOT_SHIFT = 26; // 5 bits

struct LayoutTextItem {
    float scale; // percent
    float x, y;
    uint32_t colourRef;   // bits 0-15 colour-set index, 16-23 alpha
    uint8_t override[4];  // R, G, B, A
    uint32_t flags;
    int16_t drawLayer;
    uint8_t panelLayer;
    uint8_t instance;     // 0xFF: none
    int16_t blockKey;
    uint8_t effectCounter;
    uint8_t effectLength;
    int32_t wrapWidth;    // 0: no wrapping
};

void Text_Init();
void Text_DeInit();
// 1 from Text_Init to Text_DeInit.
int Text_IsInitialised();
// No items, no blocks, every long-text slot free, draw lists empty.
void Text_Reset();

// Appends an item for a layout entry; its index, or -1 once 1,279 exist.
int Text_AddFromLayout(int32_t textKey, int alignment, int shadowOffset, int outline, int letterSpacing, float scale,
                       int font, float x, float y, int drawLayer, int panelLayer, uint32_t colourRef, int instance,
                       int32_t wrapWidth);

// Operations on (block key, n) reserve the block's 10 items on first use.
// Keys outside 10000..11884 are ignored (getters answer 0), as is a block
// that no longer fits in the table, unless a layout entry made items under
// that key (up to 8 such keys, each within 16 bits, 11885 never): those
// items are addressed like any block's.
// Upper-cases (Latin-1) unless keepCase; texts longer than 1,499 characters
// are cut.
void Text_SetItemText(int32_t blockKey, int n, const char *text, int spare, int keepCase);
// Cross-fades from old (null: the current text) to new over 7 frames unless
// they are equal ignoring case; long new texts are set at once.
void Text_ChangeItemText(int32_t blockKey, int n, const char *oldText, const char *newText);
// Copies at most size - 1 characters, always terminated.
void Text_GetItemText(int32_t blockKey, int n, char *buffer, int size);
// The item's current text ("" for a bad item).
const char *Text_GetItemString(int32_t blockKey, int n);
void Text_SetVisibleByLayer(int panelLayer, int on);
void Text_SetItemVisible(int32_t blockKey, int on, int n);
int Text_IsItemVisible(int32_t blockKey, int n);
void Text_OffsetPanel(int panelLayer, float dx, float dy);
LayoutTextItem *Text_GetItemRecord(int32_t blockKey, int n);
int Text_GetItemIndex(int32_t blockKey, int n);
int Text_GetItemCount();
int Text_EnsureBlock(int32_t blockKey);
int Text_EnsureItem(int32_t blockKey, int n);
float Text_GetItemX(int32_t blockKey, int n);
float Text_GetItemY(int32_t blockKey, int n);
void Text_SetItemX(int32_t blockKey, int n, float x);
void Text_SetItemPosition(int32_t blockKey, int n, float x, float y);
void Text_OffsetItem(int32_t blockKey, int n, float dx, float dy);
float Text_GetItemScale(int32_t blockKey, int n);
void Text_SetItemScale(int32_t blockKey, int n, float percent);
int Text_GetItemFont(int32_t blockKey, int n);
void Text_SetItemFont(int32_t blockKey, int n, int font);
// Bilinear filtering at the item's scale; the font index.
int Text_ApplyItemFontScale(int32_t blockKey, int n);
int Text_GetItemAlignment(int32_t blockKey, int n);
void Text_SetItemAlignment(int32_t blockKey, int n, int value);
int Text_GetItemLetterSpacing(int32_t blockKey, int n);
int32_t Text_GetItemWrapWidth(int32_t blockKey, int n);
int Text_GetItemPanelLayer(int32_t blockKey, int n);
void Text_SetItemPanelLayer(int panelLayer, int32_t blockKey, int n);
void Text_SetItemDrawLayer(int32_t blockKey, int n, int drawLayer);
// -1 while the change effect runs, else 0.
int Text_IsItemChanging(int32_t blockKey, int n);
void Text_GetItemColourEntry(int32_t blockKey, int n, uint32_t *out);
int Text_GetItemRed(int32_t blockKey, int n);
int Text_GetItemGreen(int32_t blockKey, int n);
int Text_GetItemBlue(int32_t blockKey, int n);
int Text_GetItemAlpha(int32_t blockKey, int n);
void Text_SetItemRed(int32_t blockKey, int n, int value);
void Text_SetItemGreen(int32_t blockKey, int n, int value);
void Text_SetItemBlue(int32_t blockKey, int n, int value);
// The override alpha byte.
void Text_SetItemColour(int32_t blockKey, int n, int value);
void Text_SetItemOverrideColour(int32_t blockKey, int n, uint32_t argb);
void Text_SetItemColourBytes(int32_t blockKey, int n, const uint8_t *rgba);
void Text_GetItemColourBytes(int32_t blockKey, int n, uint32_t *out);
void Text_ClearItemOverride(int32_t blockKey, int n);
// Width (and height) of the item's short text in its font at its scale.
float Text_GetItemWidth(int32_t blockKey, int n);
void Text_GetItemExtent(int32_t blockKey, int n, float *width, float *height);
// left = x, less half the width when centred (18) or all of it when
// right-aligned (20); right = left + width.
void Text_GetItemSpan(int32_t blockKey, int n, float *left, float *right);
void Text_GetPositionAfterString(int32_t stringIndex, int32_t blockKey, int n, float *x, float *y);
void Text_PlaceAfterString(int32_t stringIndex, int32_t blockA, int nA, int32_t blockB, int nB);
void Text_PlaceAfterItem(int32_t blockA, int nA, int32_t blockB, int nB);
// The block key of the first listed item holding the point; 11885 when none.
int32_t Text_HitTest(float x, float y);
// Removes the record, keeping the block table and long-text owners right.
void Text_RemoveItem(int index);
void Text_RemoveItemAt(int32_t blockKey, int n);
int Text_FindFreeLongSlot(int *index);
void Text_ReleaseLongSlots();
// Rebuilds the 32 per-draw-layer lists of visible items on visible layers.
void Text_BuildDrawLists();
int Text_GetDrawListCount(int drawLayer);
// Draws a draw layer's listed items of that instance (-1: none).
void Text_DrawLayer(int drawLayer, int instance);
