// The layout menus' drawing: the layout sprites and lines with their 32 draw
// lists, the 32 panel-layer viewports, the focus pulse, the visuals of the
// items' elements and their scroll bars. The runtime (items, focus, actions)
// is LayoutMenu.h, the data they draw with LayoutData.h and the frame loop
// LayoutDriver.h; this header offers all of them.
#pragma once
#include "Core/graphics/Blitter2D.h"

#include <cstdint>

#include "game/ui/layout/LayoutData.h"
#include "game/ui/layout/LayoutMenu.h"
#include "game/ui/layout/LayoutDriver.h"

// ---- layout sprites and lines ---------------------------------------------------

struct TextureRecord;
struct ViewportRecord;

constexpr int LAYOUT_SPRITE_SLOTS = 1880;
constexpr int LAYOUT_SPRITE_ADD_LIMIT = 1879; // adds stop here
constexpr int LAYOUT_LINE_SLOTS = 360;
constexpr int LAYOUT_DRAW_LAYERS = 32;
constexpr int LAYOUT_DRAW_LIST_SIZE = 768;
constexpr int LAYOUT_PANEL_LAYERS = 32;
constexpr int32_t LAYOUT_GROUP_FIRST = 20000;
constexpr int32_t LAYOUT_GROUP_LAST = 27961;
constexpr int LAYOUT_NO_INSTANCE = 31;
constexpr float LAYOUT_SPACE_WIDTH = 640.0f;
constexpr float LAYOUT_SPACE_HEIGHT = 512.0f;

// Word 0 of a layout sprite.
constexpr uint32_t LAYOUT_SPRITE_INSTANCE_MASK = 0x1Fu;
constexpr int LAYOUT_SPRITE_DRAW_LAYER_SHIFT = 5;   // 7 bits
constexpr int LAYOUT_SPRITE_PANEL_LAYER_SHIFT = 12; // 7 bits
constexpr int LAYOUT_SPRITE_COLOUR_SHIFT = 19;      // 9 bits
constexpr uint32_t LAYOUT_SPRITE_VISIBLE = 1u << 28;
constexpr uint32_t LAYOUT_SPRITE_IN_USE = 1u << 29;

// Flag word of a line.
constexpr uint16_t LAYOUT_LINE_DRAW_LAYER_MASK = 0x7Fu;
constexpr int LAYOUT_LINE_PANEL_LAYER_SHIFT = 7;
constexpr uint16_t LAYOUT_LINE_IN_USE = 1u << 14;
constexpr uint16_t LAYOUT_LINE_VISIBLE = 1u << 15;

// Panel-layer viewport modes.
enum { LAYOUT_VIEWPORT_SCROLL = 1, LAYOUT_VIEWPORT_CLIP = 2 };

struct LayoutSprite {
    uint32_t word0;
    TextureRecord *texture;
    Blitter2DShadedSprite draw; // corner colours, u0 u1 v0 v1, x0 x1 y0 y1, z
};

struct LayoutLine {
    uint16_t flags;
    Blitter2DLine draw;
};

struct LayoutRect {
    float x, y, w, h;
};

void Layout_CreateSpriteTable();
void Layout_FreeSpriteTable();
int Layout_IsSpriteTableReady();
// Group table to -1, every sprite and line free, draw lists empty.
void Layout_ResetSprites();
// Appends a sprite (slot = the sprite count; -1 at 1,879 sprites). Corners
// from the colour entry; a negative width or height mirrors the sprite.
// Group ids outside 20000..27961 are kept out of the group table.
int Layout_AddSprite(TextureRecord *texture, int colourEntry, float x, float y, float width, float height,
                     float texelWidth, float texelHeight, int32_t groupId, int drawLayer, int panelLayer,
                     int instance);
// The first free slot: the whole texture, white opaque; -1 when full.
int Layout_AddImage(TextureRecord *texture, float x, float y, int drawLayer, int panelLayer);
int Layout_AddImageWithAlpha(TextureRecord *texture, int alpha, float x, float y, int drawLayer, int panelLayer);
// Copies a sprite into the next slot, on another draw layer unless -1;
// returns the new slot or -1.
int Layout_CopySprite(int slot, int drawLayer);
void Layout_FreeSprite(int slot);
// The group's first slot plus n; -1 for a group never added.
int Layout_GetSpriteIndex(int32_t groupId, int n);
// The record, null for a bad slot.
LayoutSprite *Layout_GetSprite(int slot);
int Layout_GetSpriteCount();
// Getters: 0, or 1 with zeros out for a bad slot.
int Layout_GetSpritePosition(int slot, float *x, float *y);
void Layout_SetSpritePosition(int slot, float x, float y);
void Layout_SetSpriteX(int slot, float x);
void Layout_OffsetSprite(int slot, float dx, float dy);
int Layout_GetSpriteSize(int slot, float *width, float *height);
void Layout_SetSpriteSize(int slot, float width, float height);
void Layout_GetSpriteUV(int slot, float *u0, float *v0, float *u1, float *v1);
void Layout_SetSpriteUV(int slot, float u0, float v0, float u1, float v1);
void Layout_FlipSpriteUV(int slot, int flipV, int flipU);
void Layout_SetSpriteVisible(int slot, int visible);
void Layout_SetSpriteAlpha(int slot, int alpha);
int Layout_GetSpriteAlpha(int slot);
void Layout_SetSpriteColour(int slot, uint32_t argb);
uint32_t Layout_GetSpriteColour(int slot);
void Layout_SetSpriteColourBytes(int slot, const uint8_t *rgba);
TextureRecord *Layout_GetSpriteTexture(int slot);
void Layout_SetSpriteTexture(int slot, TextureRecord *texture);
int Layout_GetSpriteDrawLayer(int slot);
int Layout_GetSpritePanelLayer(int slot);
void Layout_SetSpritePanelLayer(int slot, int panelLayer);
int Layout_GetSpriteColourEntry(int slot);
// Group b's first sprite takes group a's first sprite's texture.
void Layout_CopySpriteTexture(int32_t groupA, int32_t groupB);
// The last visible sprite in the draw lists holding the point: its slot, and
// its draw layer, list position and instance; -1 everywhere when none.
int Layout_HitTestSprites(float x, float y, int *drawLayer, int *listPosition, int *instance, int *instance2);

// Lines: the first free record (-1 when none), coloured from the palette.
int Layout_AddLine(int paletteColour, int alpha, float x0, float x1, float y0, float y1, int drawLayer,
                   int panelLayer);
int Layout_AddOpaqueLine(int paletteColour, float x0, float x1, float y0, float y1, int drawLayer, int panelLayer);
LayoutLine *Layout_GetLine(int line);
void Layout_SetLineColour(int line, const uint8_t *rgba);
void Layout_SetLineVisible(int line, int on);
void Layout_SetLineCoords(int line, float x0, float x1, float y0, float y1);
void Layout_SetLineY(int line, float y);
void Layout_FreeLine(int line);
// Moves every later record down by one; the last becomes free.
void Layout_RemoveLine(int line);

// Everything of one panel layer (sprites in use and lines).
void Layout_SetPanelVisible(int panelLayer, int on);
void Layout_OffsetPanel(int panelLayer, float dx, float dy);
void Layout_GrowPanel(int panelLayer, float dx, float dy);
void Layout_SetPanelPosition(int panelLayer, float x, float y);
void Layout_MovePanelTo(int panelLayer, float x, float y);

// Panel-layer viewports (pixels after the blitter's scale).
void Layout_InitLayerViewports();
// Scaled and truncated; a size that scales to 0 keeps its unscaled value and
// one still 0 or less creates nothing.
void Layout_CreateLayerViewport(int layer, float x, float y, float w, float h, int mode);
void Layout_CreateLayerViewportFromRect(int layer, const LayoutRect *rect, int mode);
void Layout_MoveLayerViewportBy(int layer, int dx, int dy);
void Layout_MoveLayerViewportTo(int layer, float x, float y);
void Layout_SetLayerViewportSize(int layer, float w, float h);
void Layout_GrowLayerViewport(int layer, float w, float h);
void Layout_GetLayerViewportOrigin(int layer, int *x, int *y);
void Layout_GetLayerViewportSize(int layer, int *w, int *h);
void Layout_GetLayerScroll(int layer, int *x, int *y);
ViewportRecord *Layout_GetLayerViewport(int layer);
int Layout_GetLayerViewportMode(int layer);
void Layout_DestroyLayerViewport(int layer);
void Layout_DestroyLayerViewports();
void Layout_SetDefaultLayerViewport(ViewportRecord *viewport);
void Layout_SetLayerAlphaCap(int layer, int cap);
int Layout_GetLayerAlphaCap(int layer);
float Layout_GetLayerDepth(int drawLayer);
// Selects a panel layer's viewport for drawing; answers its origin minus
// scroll as the shift (in *dx, *dy) and 0, or 1 when it has no area.
int Layout_SelectLayerViewport(int layer, float *dx, float *dy);

// Draws one draw list's sprites and then its lines, on their panel layers'
// viewports, tween offsets and alphas (instance -1: those of no instance).
void Layout_DrawLayer(int drawLayer, int instance);

// ---- focus highlight and items' visuals -------------------------------------

constexpr int LAYOUT_PULSE_PERIOD_MS = 750;
constexpr int LAYOUT_PULSE_RESTART_MS = 200;

// Element kinds that the visuals and scroll bars name.
enum {
    LAYOUT_ELEM_BACK = 0,
    LAYOUT_ELEM_BACK_DIM = 1,
    LAYOUT_ELEM_FORWARD = 2,
    LAYOUT_ELEM_FORWARD_DIM = 3,
    LAYOUT_ELEM_ROW_HIGHLIGHT = 4,
    LAYOUT_ELEM_ROW_CHOSEN = 5,
    LAYOUT_ELEM_TEXT = 6,
    LAYOUT_ELEM_FOCUS_ON = 7,
    LAYOUT_ELEM_FOCUS_OFF = 8,
    LAYOUT_ELEM_KNOB = 9,
    LAYOUT_ELEM_TRACK_SPRITE = 10,
    LAYOUT_ELEM_TRACK = 13,
    LAYOUT_ELEM_THUMB_START = 14,
    LAYOUT_ELEM_THUMB_END = 15,
    LAYOUT_ELEM_THUMB_MIDDLE = 16,
};

constexpr uint32_t LAYOUT_ITEM_STEADY_FLAG = 1u << 7; // no pulsing highlight

void Layout_SetHighlightMode(int mode);
int Layout_GetHighlightMode();
// The port's clock (or all four for -1) to 200 ms.
void Layout_RestartPulse(int port);
// Advances every clock by the milliseconds since the last call.
void Layout_UpdatePulse();
// As Layout_UpdatePulse with the elapsed time given.
void Layout_AdvancePulse(int elapsedMs);
// The port's pulse 0..1 (-1: the active port).
float Layout_GetPulse(int port);
void Layout_UpdateItemVisuals(LayoutItem *item, int colour, int highlighted, int unhighlighted, int row);
void Layout_UpdateScrollBar(LayoutItem *item);
void Layout_PlaceArrowsAroundText(int32_t itemKey, int32_t textBlock, int textNumber);
void Layout_ChainTextAndSprites(int32_t textBlockA, int32_t textBlockB, int spriteC, int spriteD);
