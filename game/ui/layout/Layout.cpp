/*
 * Keeps a fixed table of 2D sprites and lines and draws it one draw layer at a time. Adding a
 * sprite fills a slot and queues it in its draw layer's list; drawing walks that list, then the
 * lines, selects the viewport of each one's panel layer, adds the viewport shift and panel tween
 * offset, caps the alpha and calls the blitter. Panel layers also let whole groups be moved, grown
 * or hidden together. Menu items name sprite groups and text blocks, which are lit with a per-port
 * pulse that should be advanced before the visuals are updated. The table must be created before
 * anything is added.
 */
#include "game/ui/layout/Layout.h"

#include "Core/graphics/Colour.h"
#include "Core/graphics/Palette.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Texture.h"
#include "Core/graphics/Viewport.h"
#include "Core/system/Clock.h"
#include "game/ui/layout/PanelTween.h"
#include "game/ui/layout/Text.h"

#include <cmath>

#include "Core/graphics/Texture.h"

#include <cstring>
#include <utility>

// ---- sprite table -------------------------------------------------------------

namespace {

constexpr int kGroups = LAYOUT_GROUP_LAST - LAYOUT_GROUP_FIRST + 1;

// Each count is one past the highest slot in reach, not the number of live entries, so loops
// bounded by it must still test the in-use bit.
struct SpriteTable {
    int32_t spriteCount;
    int32_t lineCount;
    LayoutSprite sprites[LAYOUT_SPRITE_SLOTS];
    LayoutLine lines[LAYOUT_LINE_SLOTS];
};

SpriteTable s_tableStorage;
// Null until Layout_CreateSpriteTable and again after Layout_FreeSpriteTable. It only ever points
// at the static storage above, so creating and freeing the table allocate nothing.
SpriteTable *s_table;
// First slot of each group, indexed by group id minus LAYOUT_GROUP_FIRST; a reset sets every entry
// to -1, meaning the group has no sprite.
int16_t s_groupFirst[kGroups];
// Slots per draw layer in the order they were added, which is also the order they are drawn in.
int16_t s_drawList[LAYOUT_DRAW_LAYERS][LAYOUT_DRAW_LIST_SIZE];
int32_t s_drawCount[LAYOUT_DRAW_LAYERS];
// Set by the first sprite or line of a draw layer and kept until a reset, so that drawing can
// leave an unused layer at once.
int32_t s_layerUsed[LAYOUT_DRAW_LAYERS];

// Null for a missing table or a slot out of range. The in-use bit is not tested, so a freed slot
// can still be read and written through the accessors.
LayoutSprite *Sprite(int slot) { return s_table && slot >= 0 && slot < LAYOUT_SPRITE_SLOTS ? &s_table->sprites[slot] : nullptr; }
LayoutLine *Line(int line) { return s_table && line >= 0 && line < LAYOUT_LINE_SLOTS ? &s_table->lines[line] : nullptr; }

// The layers are 7-bit fields packed into word0 beside the instance, colour entry and flag bits;
// the shift binds tighter than the mask.
int DrawLayerOf(const LayoutSprite *s) { return (int)(s->word0 >> LAYOUT_SPRITE_DRAW_LAYER_SHIFT & 0x7Fu); }
int PanelLayerOf(const LayoutSprite *s) { return (int)(s->word0 >> LAYOUT_SPRITE_PANEL_LAYER_SHIFT & 0x7Fu); }
int LineDrawLayer(const LayoutLine *l) { return l->flags & LAYOUT_LINE_DRAW_LAYER_MASK; }
int LinePanelLayer(const LayoutLine *l) { return l->flags >> LAYOUT_LINE_PANEL_LAYER_SHIFT & 0x7F; }

bool GroupInRange(int32_t group) { return group >= LAYOUT_GROUP_FIRST && group <= LAYOUT_GROUP_LAST; }

uint32_t WithAlpha(uint32_t argb, int alpha) { return (argb & 0x00FFFFFFu) | (uint32_t)(alpha & 0xFF) << 24; }

// Takes the bytes in the order red, green, blue, alpha: 11 22 33 80 in hex becomes 0x80112233.
uint32_t BytesToArgb(const uint8_t *rgba)
{
    return (uint32_t)rgba[3] << 24 | (uint32_t)rgba[0] << 16 | (uint32_t)rgba[1] << 8 | rgba[2];
}

// A sprite beyond the list's size keeps its slot and can still be edited, but it is neither drawn
// nor hit, since both walk this list.
void AppendToDrawList(int layer, int slot)
{
    if (layer < 0 || layer >= LAYOUT_DRAW_LAYERS) return;
    s_layerUsed[layer] = 1;
    if (s_drawCount[layer] < LAYOUT_DRAW_LIST_SIZE) s_drawList[layer][s_drawCount[layer]++] = (int16_t)slot;
}

// Builds a fresh word with the visible and in-use bits set. Each value is cut to its field, so a
// panel layer of 130 would be stored as 2.
uint32_t Word0(int instance, int drawLayer, int panelLayer, int colourEntry)
{
    return ((uint32_t)instance & LAYOUT_SPRITE_INSTANCE_MASK) | ((uint32_t)drawLayer & 0x7Fu) << LAYOUT_SPRITE_DRAW_LAYER_SHIFT |
           ((uint32_t)panelLayer & 0x7Fu) << LAYOUT_SPRITE_PANEL_LAYER_SHIFT |
           ((uint32_t)colourEntry & 0x1FFu) << LAYOUT_SPRITE_COLOUR_SHIFT | LAYOUT_SPRITE_VISIBLE | LAYOUT_SPRITE_IN_USE;
}

} // namespace

void Layout_CreateSpriteTable()
{
    s_table = &s_tableStorage;
    Layout_ResetSprites();
}

void Layout_FreeSpriteTable() { s_table = nullptr; }
int Layout_IsSpriteTableReady() { return s_table != nullptr; }

// Empties the draw lists and group starts even without a table. In the table only the in-use bits
// and counts are cleared; old coordinates and textures stay until a slot is filled again.
void Layout_ResetSprites()
{
    for (int16_t &g : s_groupFirst) g = -1;
    for (int i = 0; i < LAYOUT_DRAW_LAYERS; i++) s_drawCount[i] = s_layerUsed[i] = 0;
    if (!s_table) return;
    for (LayoutSprite &s : s_table->sprites) s.word0 &= ~LAYOUT_SPRITE_IN_USE;
    for (LayoutLine &l : s_table->lines) l.flags &= (uint16_t)~LAYOUT_LINE_IN_USE;
    s_table->spriteCount = 0;
    s_table->lineCount = 0;
}

// Appends at the end of the table instead of looking for a freed slot. Sprites of one group added
// one after another therefore get consecutive slots, which Layout_GetSpriteIndex relies on.
// Returns -1 when there is no table or the limit is reached.
int Layout_AddSprite(TextureRecord *texture, int colourEntry, float x, float y, float width, float height,
                     float texelWidth, float texelHeight, int32_t groupId, int drawLayer, int panelLayer, int instance)
{
    if (!s_table || s_table->spriteCount >= LAYOUT_SPRITE_ADD_LIMIT) return -1;
    const int slot = s_table->spriteCount;
    LayoutSprite &s = s_table->sprites[slot];
    for (int c = 0; c < 4; c++) s.draw.colour[c] = Layout_GetCornerColour(colourEntry, c);
    s.texture = texture;
    // A missing texture or a zero side counts as 1, which avoids a division by zero. The texel
    // size becomes a fraction of the texture: 32 texels of a 128-wide texture give uRight = 0.25.
    const float tw = texture && texture->width ? (float)texture->width : 1.0f;
    const float th = texture && texture->height ? (float)texture->height : 1.0f;
    s.draw.uLeft = 0.0f;
    s.draw.uRight = texelWidth / tw;
    s.draw.vTop = 0.0f;
    s.draw.vBottom = texelHeight / th;
    s.draw.xLeft = x;
    s.draw.xRight = x + width;
    s.draw.yTop = y;
    s.draw.yBottom = y + height;
    // A negative width means mirrored. With x = 100 and width = -20 the edges come out as 100 and
    // 80; swapping them gives 80..100, and the texture edges and the left and right corner colours
    // must swap too so that each stays with its own side.
    if (width < 0.0f) {
        std::swap(s.draw.xLeft, s.draw.xRight);
        std::swap(s.draw.uLeft, s.draw.uRight);
        std::swap(s.draw.colour[0], s.draw.colour[1]);
        std::swap(s.draw.colour[2], s.draw.colour[3]);
    }
    // The same for height: the top corners are colours 0 and 1 and the bottom ones 2 and 3, so the
    // swap pairs 0 with 2 and 1 with 3.
    if (height < 0.0f) {
        std::swap(s.draw.yTop, s.draw.yBottom);
        std::swap(s.draw.vTop, s.draw.vBottom);
        std::swap(s.draw.colour[0], s.draw.colour[2]);
        std::swap(s.draw.colour[1], s.draw.colour[3]);
    }
    s.draw.z = Layout_GetLayerDepth(drawLayer);
    s.word0 = Word0(instance, drawLayer, panelLayer, colourEntry);
    s_table->spriteCount = slot + 1;
    // Ids outside the table's range name no group: they never index it.
    if (GroupInRange(groupId) && s_groupFirst[groupId - LAYOUT_GROUP_FIRST] < 0)
        s_groupFirst[groupId - LAYOUT_GROUP_FIRST] = (int16_t)slot;
    AppendToDrawList(drawLayer, slot);
    return slot;
}

// Takes the lowest free slot, so it reuses freed ones. The image is drawn white at the texture's
// full size and belongs to no group; the returned slot is the only way to reach it.
int Layout_AddImage(TextureRecord *texture, float x, float y, int drawLayer, int panelLayer)
{
    if (!s_table) return -1;
    int slot = 0;
    while (slot < LAYOUT_SPRITE_ADD_LIMIT && (s_table->sprites[slot].word0 & LAYOUT_SPRITE_IN_USE)) slot++;
    if (slot >= LAYOUT_SPRITE_ADD_LIMIT) return -1;
    LayoutSprite &s = s_table->sprites[slot];
    const float w = texture ? (float)texture->width : 0.0f, h = texture ? (float)texture->height : 0.0f;
    s.texture = texture;
    s.draw = Blitter2DShadedSprite{{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}, 0, 1, 0, 1, x, x + w, y, y + h,
                                   Layout_GetLayerDepth(drawLayer)};
    s.word0 = Word0(LAYOUT_NO_INSTANCE, drawLayer, panelLayer, 0);
    // The count grows only when the slot lies past the current end; filling a gap must not lower
    // it.
    if (slot >= s_table->spriteCount) s_table->spriteCount = slot + 1;
    AppendToDrawList(drawLayer, slot);
    return slot;
}

int Layout_AddImageWithAlpha(TextureRecord *texture, int alpha, float x, float y, int drawLayer, int panelLayer)
{
    int slot = Layout_AddImage(texture, x, y, drawLayer, panelLayer);
    if (slot >= 0) Layout_SetSpriteColour(slot, WithAlpha(0xFFFFFFFFu, alpha));
    return slot;
}

// Copies the whole record, including panel layer, instance, colours and flags. A negative
// drawLayer keeps the source's layer; otherwise the layer bits and the depth derived from them
// change together. The copy is not entered as the start of any group.
int Layout_CopySprite(int slot, int drawLayer)
{
    LayoutSprite *from = Sprite(slot);
    if (!from || s_table->spriteCount >= LAYOUT_SPRITE_ADD_LIMIT) return -1;
    const int to = s_table->spriteCount++;
    LayoutSprite &s = s_table->sprites[to];
    s = *from;
    if (drawLayer >= 0) {
        s.word0 = (s.word0 & ~(0x7Fu << LAYOUT_SPRITE_DRAW_LAYER_SHIFT)) |
                  ((uint32_t)drawLayer & 0x7Fu) << LAYOUT_SPRITE_DRAW_LAYER_SHIFT;
        s.draw.z = Layout_GetLayerDepth(drawLayer);
    }
    AppendToDrawList(DrawLayerOf(&s), to);
    return to;
}

// Only the in-use bit is cleared. Drawing, hit testing and the panel loops skip the slot because
// of that bit, and the sprite count does not shrink.
void Layout_FreeSprite(int slot)
{
    if (LayoutSprite *s = Sprite(slot)) s->word0 &= ~LAYOUT_SPRITE_IN_USE;
}

// Row n of a group is its first slot plus n. Nothing checks n against the group's length, so the
// caller must stay within the sprites it added for that group.
int Layout_GetSpriteIndex(int32_t groupId, int n)
{
    if (!GroupInRange(groupId)) return -1;
    int first = s_groupFirst[groupId - LAYOUT_GROUP_FIRST];
    return first < 0 ? -1 : first + n;
}

LayoutSprite *Layout_GetSprite(int slot) { return Sprite(slot); }
int Layout_GetSpriteCount() { return s_table ? s_table->spriteCount : 0; }

int Layout_GetSpritePosition(int slot, float *x, float *y)
{
    LayoutSprite *s = Sprite(slot);
    if (x) *x = s ? s->draw.xLeft : 0.0f;
    if (y) *y = s ? s->draw.yTop : 0.0f;
    return s ? 0 : 1;
}

void Layout_SetSpritePosition(int slot, float x, float y)
{
    LayoutSprite *s = Sprite(slot);
    if (!s) return;
    // The far edges are moved first, because they need the old near edges to keep the size: 10..30
    // moved to 50 gives 70 for the right edge, then 50 for the left.
    s->draw.xRight += x - s->draw.xLeft;
    s->draw.yBottom += y - s->draw.yTop;
    s->draw.xLeft = x;
    s->draw.yTop = y;
}

void Layout_SetSpriteX(int slot, float x)
{
    LayoutSprite *s = Sprite(slot);
    if (!s) return;
    s->draw.xRight += x - s->draw.xLeft;
    s->draw.xLeft = x;
}

void Layout_OffsetSprite(int slot, float dx, float dy)
{
    LayoutSprite *s = Sprite(slot);
    if (!s) return;
    s->draw.xLeft += dx;
    s->draw.xRight += dx;
    s->draw.yTop += dy;
    s->draw.yBottom += dy;
}

int Layout_GetSpriteSize(int slot, float *width, float *height)
{
    LayoutSprite *s = Sprite(slot);
    if (width) *width = s ? s->draw.xRight - s->draw.xLeft : 0.0f;
    if (height) *height = s ? s->draw.yBottom - s->draw.yTop : 0.0f;
    return s ? 0 : 1;
}

// Resizes from the left and top edges, which stay put. A negative size leaves the edges reversed
// rather than mirroring the sprite as Layout_AddSprite does.
void Layout_SetSpriteSize(int slot, float width, float height)
{
    if (LayoutSprite *s = Sprite(slot)) {
        s->draw.xRight = s->draw.xLeft + width;
        s->draw.yBottom = s->draw.yTop + height;
    }
}

void Layout_GetSpriteUV(int slot, float *u0, float *v0, float *u1, float *v1)
{
    LayoutSprite *s = Sprite(slot);
    if (u0) *u0 = s ? s->draw.uLeft : 0.0f;
    if (v0) *v0 = s ? s->draw.vTop : 0.0f;
    if (u1) *u1 = s ? s->draw.uRight : 0.0f;
    if (v1) *v1 = s ? s->draw.vBottom : 0.0f;
}

void Layout_SetSpriteUV(int slot, float u0, float v0, float u1, float v1)
{
    if (LayoutSprite *s = Sprite(slot)) {
        s->draw.uLeft = u0;
        s->draw.vTop = v0;
        s->draw.uRight = u1;
        s->draw.vBottom = v1;
    }
}

// Swaps the texture edges in place, so a second call with the same arguments undoes the first.
// Note that the vertical flag comes before the horizontal one.
void Layout_FlipSpriteUV(int slot, int flipV, int flipU)
{
    LayoutSprite *s = Sprite(slot);
    if (!s) return;
    if (flipV) std::swap(s->draw.vTop, s->draw.vBottom);
    if (flipU) std::swap(s->draw.uLeft, s->draw.uRight);
}

void Layout_SetSpriteVisible(int slot, int visible)
{
    if (LayoutSprite *s = Sprite(slot))
        s->word0 = visible ? s->word0 | LAYOUT_SPRITE_VISIBLE : s->word0 & ~LAYOUT_SPRITE_VISIBLE;
}

void Layout_SetSpriteAlpha(int slot, int alpha)
{
    if (LayoutSprite *s = Sprite(slot))
        for (uint32_t &c : s->draw.colour) c = WithAlpha(c, alpha);
}

int Layout_GetSpriteAlpha(int slot)
{
    // Reads the last corner only; when the corners have different alphas, the other three are not
    // reflected.
    LayoutSprite *s = Sprite(slot);
    return s ? (int)(s->draw.colour[3] >> 24) : 0;
}

void Layout_SetSpriteColour(int slot, uint32_t argb)
{
    if (LayoutSprite *s = Sprite(slot))
        for (uint32_t &c : s->draw.colour) c = argb;
}

uint32_t Layout_GetSpriteColour(int slot)
{
    LayoutSprite *s = Sprite(slot);
    return s ? s->draw.colour[0] : 0u;
}

void Layout_SetSpriteColourBytes(int slot, const uint8_t *rgba)
{
    if (rgba) Layout_SetSpriteColour(slot, BytesToArgb(rgba));
}

TextureRecord *Layout_GetSpriteTexture(int slot)
{
    LayoutSprite *s = Sprite(slot);
    return s ? s->texture : nullptr;
}

void Layout_SetSpriteTexture(int slot, TextureRecord *texture)
{
    if (LayoutSprite *s = Sprite(slot)) s->texture = texture;
}

int Layout_GetSpriteDrawLayer(int slot)
{
    LayoutSprite *s = Sprite(slot);
    return s ? DrawLayerOf(s) : -1;
}

int Layout_GetSpritePanelLayer(int slot)
{
    LayoutSprite *s = Sprite(slot);
    return s ? PanelLayerOf(s) : -1;
}

void Layout_SetSpritePanelLayer(int slot, int panelLayer)
{
    if (LayoutSprite *s = Sprite(slot))
        s->word0 = (s->word0 & ~(0x7Fu << LAYOUT_SPRITE_PANEL_LAYER_SHIFT)) |
                   ((uint32_t)panelLayer & 0x7Fu) << LAYOUT_SPRITE_PANEL_LAYER_SHIFT;
}

int Layout_GetSpriteColourEntry(int slot)
{
    LayoutSprite *s = Sprite(slot);
    return s ? (int)(s->word0 >> LAYOUT_SPRITE_COLOUR_SHIFT & 0x1FFu) : -1;
}

// Hands the texture of the first sprite of group A to the first sprite of group B. B keeps its own
// texture coordinates, size and colours, and nothing happens if either group is empty.
void Layout_CopySpriteTexture(int32_t groupA, int32_t groupB)
{
    LayoutSprite *a = Sprite(Layout_GetSpriteIndex(groupA, 0));
    LayoutSprite *b = Sprite(Layout_GetSpriteIndex(groupB, 0));
    if (a && b) b->texture = a->texture;
}

// Walks the layers upwards and each list in drawing order, letting later hits replace earlier
// ones, so the result is the matching sprite drawn last in the highest layer. Stored coordinates
// are tested, without panel tween offsets or viewport shifts. With no hit, the slot and every
// output are -1.
int Layout_HitTestSprites(float x, float y, int *drawLayer, int *listPosition, int *instance, int *instance2)
{
    int hitSlot = -1, hitLayer = -1, hitPos = -1, hitInstance = -1;
    if (s_table) {
        for (int layer = 0; layer < LAYOUT_DRAW_LAYERS; layer++) {
            for (int i = 0; i < s_drawCount[layer]; i++) {
                const LayoutSprite &s = s_table->sprites[s_drawList[layer][i]];
                if ((s.word0 & (LAYOUT_SPRITE_VISIBLE | LAYOUT_SPRITE_IN_USE)) !=
                    (LAYOUT_SPRITE_VISIBLE | LAYOUT_SPRITE_IN_USE))
                    continue;
                // Sorted because a sprite resized with a negative size has its edges reversed.
                // Points exactly on an edge count as inside.
                const float x0 = std::fmin(s.draw.xLeft, s.draw.xRight), x1 = std::fmax(s.draw.xLeft, s.draw.xRight);
                const float y0 = std::fmin(s.draw.yTop, s.draw.yBottom), y1 = std::fmax(s.draw.yTop, s.draw.yBottom);
                if (x < x0 || x > x1 || y < y0 || y > y1) continue;
                hitSlot = s_drawList[layer][i];
                hitLayer = layer;
                hitPos = i;
                hitInstance = (int)(s.word0 & LAYOUT_SPRITE_INSTANCE_MASK);
            }
        }
    }
    if (drawLayer) *drawLayer = hitLayer;
    if (listPosition) *listPosition = hitPos;
    if (instance) *instance = hitInstance;
    if (instance2) *instance2 = hitInstance;
    return hitSlot;
}

// ---- lines -------------------------------------------------------------------

int Layout_AddLine(int paletteColour, int alpha, float x0, float x1, float y0, float y1, int drawLayer, int panelLayer)
{
    // Lines are taken from the first free slot and get no draw list; drawing scans the whole line
    // table for a matching draw layer.
    if (!s_table) return -1;
    int line = 0;
    while (line < LAYOUT_LINE_SLOTS && (s_table->lines[line].flags & LAYOUT_LINE_IN_USE)) line++;
    if (line >= LAYOUT_LINE_SLOTS) return -1;
    const uint8_t *rgba = Palette_GetColourBytes(paletteColour);
    uint8_t bytes[4] = {0, 0, 0, 0};
    // Only the three colour bytes come from the palette; alpha is the caller's. A palette number
    // without bytes gives black.
    if (rgba) std::memcpy(bytes, rgba, 3);
    bytes[3] = (uint8_t)alpha;
    const uint32_t colour = BytesToArgb(bytes);
    const float z = Layout_GetLayerDepth(drawLayer);
    LayoutLine &l = s_table->lines[line];
    l.draw = Blitter2DLine{colour, colour, x0, x1, y0, y1, z, z};
    l.flags = (uint16_t)(((unsigned)drawLayer & LAYOUT_LINE_DRAW_LAYER_MASK) |
                         ((unsigned)panelLayer & 0x7Fu) << LAYOUT_LINE_PANEL_LAYER_SHIFT | LAYOUT_LINE_IN_USE |
                         LAYOUT_LINE_VISIBLE);
    if (line >= s_table->lineCount) s_table->lineCount = line + 1;
    // Without this mark a draw layer holding only lines would be skipped by Layout_DrawLayer.
    if (drawLayer >= 0 && drawLayer < LAYOUT_DRAW_LAYERS) s_layerUsed[drawLayer] = 1;
    return line;
}

int Layout_AddOpaqueLine(int paletteColour, float x0, float x1, float y0, float y1, int drawLayer, int panelLayer)
{
    return Layout_AddLine(paletteColour, 255, x0, x1, y0, y1, drawLayer, panelLayer);
}

LayoutLine *Layout_GetLine(int line) { return Line(line); }

void Layout_SetLineColour(int line, const uint8_t *rgba)
{
    LayoutLine *l = Line(line);
    if (l && rgba) l->draw.colour0 = l->draw.colour1 = BytesToArgb(rgba);
}

void Layout_SetLineVisible(int line, int on)
{
    if (LayoutLine *l = Line(line))
        l->flags = on ? (uint16_t)(l->flags | LAYOUT_LINE_VISIBLE) : (uint16_t)(l->flags & ~LAYOUT_LINE_VISIBLE);
}

void Layout_SetLineCoords(int line, float x0, float x1, float y0, float y1)
{
    if (LayoutLine *l = Line(line)) {
        l->draw.x0 = x0;
        l->draw.x1 = x1;
        l->draw.y0 = y0;
        l->draw.y1 = y1;
    }
}

void Layout_SetLineY(int line, float y)
{
    if (LayoutLine *l = Line(line)) {
        // The second end is worked out while y0 is still the old value, which keeps the slope: 10
        // to 14 moved to 50 becomes 50 to 54.
        l->draw.y1 = y + (l->draw.y1 - l->draw.y0);
        l->draw.y0 = y;
    }
}

void Layout_FreeLine(int line)
{
    if (LayoutLine *l = Line(line)) l->flags &= (uint16_t)~LAYOUT_LINE_IN_USE;
}

void Layout_RemoveLine(int line)
{
    if (!Line(line)) return;
    for (int i = line; i + 1 < LAYOUT_LINE_SLOTS; i++) s_table->lines[i] = s_table->lines[i + 1];
    s_table->lines[LAYOUT_LINE_SLOTS - 1].flags = 0;
    if (s_table->lineCount > line) s_table->lineCount--;
}

// ---- panel groups --------------------------------------------------------------

namespace {

// Calls back for each in-use sprite, then each in-use line, of one panel layer. Hidden entries are
// included, so a panel can be moved while hidden and shown again in the right place.
template <typename SpriteFn, typename LineFn> void ForPanel(int panelLayer, SpriteFn onSprite, LineFn onLine)
{
    if (!s_table) return;
    for (int i = 0; i < s_table->spriteCount; i++) {
        LayoutSprite &s = s_table->sprites[i];
        if ((s.word0 & LAYOUT_SPRITE_IN_USE) && PanelLayerOf(&s) == panelLayer) onSprite(s);
    }
    for (int i = 0; i < s_table->lineCount; i++) {
        LayoutLine &l = s_table->lines[i];
        if ((l.flags & LAYOUT_LINE_IN_USE) && LinePanelLayer(&l) == panelLayer) onLine(l);
    }
}

} // namespace

void Layout_SetPanelVisible(int panelLayer, int on)
{
    ForPanel(
        panelLayer,
        [on](LayoutSprite &s) { s.word0 = on ? s.word0 | LAYOUT_SPRITE_VISIBLE : s.word0 & ~LAYOUT_SPRITE_VISIBLE; },
        [on](LayoutLine &l) {
            l.flags = on ? (uint16_t)(l.flags | LAYOUT_LINE_VISIBLE) : (uint16_t)(l.flags & ~LAYOUT_LINE_VISIBLE);
        });
}

void Layout_OffsetPanel(int panelLayer, float dx, float dy)
{
    ForPanel(
        panelLayer,
        [=](LayoutSprite &s) {
            s.draw.xLeft += dx;
            s.draw.xRight += dx;
            s.draw.yTop += dy;
            s.draw.yBottom += dy;
        },
        [=](LayoutLine &l) {
            l.draw.x0 += dx;
            l.draw.x1 += dx;
            l.draw.y0 += dy;
            l.draw.y1 += dy;
        });
}

// Moves only the right and bottom edges, and for lines only the second end, so the top-left
// corners stay where they are and everything in the panel grows by the same amount.
void Layout_GrowPanel(int panelLayer, float dx, float dy)
{
    ForPanel(
        panelLayer,
        [=](LayoutSprite &s) {
            s.draw.xRight += dx;
            s.draw.yBottom += dy;
        },
        [=](LayoutLine &l) {
            l.draw.x1 += dx;
            l.draw.y1 += dy;
        });
}

// Puts the top-left corner of every sprite and the first end of every line at the same point,
// keeping their sizes. The arrangement inside the panel is lost; use Layout_MovePanelTo to keep
// it.
void Layout_SetPanelPosition(int panelLayer, float x, float y)
{
    ForPanel(
        panelLayer,
        [=](LayoutSprite &s) {
            s.draw.xRight += x - s.draw.xLeft;
            s.draw.yBottom += y - s.draw.yTop;
            s.draw.xLeft = x;
            s.draw.yTop = y;
        },
        [=](LayoutLine &l) {
            l.draw.x1 += x - l.draw.x0;
            l.draw.y1 += y - l.draw.y0;
            l.draw.x0 = x;
            l.draw.y0 = y;
        });
}

void Layout_MovePanelTo(int panelLayer, float x, float y)
{
    // First pass: find the panel's top-left corner. Lines may run in either direction, so both
    // ends are compared.
    float minX = LAYOUT_SPACE_WIDTH, minY = LAYOUT_SPACE_HEIGHT;
    ForPanel(
        panelLayer,
        [&](LayoutSprite &s) {
            minX = std::fmin(minX, s.draw.xLeft);
            minY = std::fmin(minY, s.draw.yTop);
        },
        [&](LayoutLine &l) {
            minX = std::fmin(minX, std::fmin(l.draw.x0, l.draw.x1));
            minY = std::fmin(minY, std::fmin(l.draw.y0, l.draw.y1));
        });
    // Second pass: one common offset keeps the arrangement. Sprites at x 50 and 80 moved to 100
    // are shifted by 50 and end at 100 and 130. An empty panel has nothing to shift.
    Layout_OffsetPanel(panelLayer, x - minX, y - minY);
}

// ---- panel-layer viewports -------------------------------------------------------

namespace {

// State of one panel layer. The viewport belongs to this record and is destroyed with it; scroll
// is counted in viewport pixels, and cap is the highest alpha its sprites and lines may have, with
// 255 meaning no limit.
struct LayerViewport {
    ViewportRecord *viewport;
    int32_t mode;
    int32_t scrollX, scrollY;
    int32_t cap;
};

LayerViewport s_viewports[LAYOUT_PANEL_LAYERS] = {};
// Used by layers without a viewport of their own. It is borrowed: nothing here destroys it.
ViewportRecord *s_defaultViewport;
bool s_viewportsCleared;

bool ValidLayer(int layer) { return layer >= 0 && layer < LAYOUT_PANEL_LAYERS; }

// Also puts mode, scroll and alpha cap back to their defaults. The pointer is simply dropped if
// the viewport system is no longer running.
void ClearViewport(LayerViewport &v)
{
    if (v.viewport && Viewport_IsInitialised()) Viewport_Destroy(v.viewport);
    v = LayerViewport{nullptr, LAYOUT_VIEWPORT_CLIP, 0, 0, 255};
}

// Layers start as after Layout_InitLayerViewports.
void EnsureViewports()
{
    // The zeroed static array would mean an alpha cap of 0, making everything invisible, so the
    // defaults must be in place before a mode or cap is used.
    if (s_viewportsCleared) return;
    for (LayerViewport &v : s_viewports) v = LayerViewport{nullptr, LAYOUT_VIEWPORT_CLIP, 0, 0, 255};
    s_viewportsCleared = true;
}

void Scale(float *sx, float *sy)
{
    *sx = *sy = 1.0f;
    if (Blitter2D_IsInitialised()) Blitter2D_GetScale(sx, sy);
}

// Layout units to pixels, truncated; a size that scales to 0 keeps its own.
int ScaledSize(float v, float scale)
{
    // For example 1 unit at scale 0.5 truncates to 0 and is kept as 1 pixel, so thin areas do not
    // vanish. A size of 0 still gives 0.
    int r = (int)(v * scale);
    return r == 0 ? (int)v : r;
}

} // namespace

// Forgets the viewport pointers without destroying them, so viewports still held by the layers
// have to be released with Layout_DestroyLayerViewports beforehand.
void Layout_InitLayerViewports()
{
    s_viewportsCleared = true;
    for (LayerViewport &v : s_viewports) v = LayerViewport{nullptr, LAYOUT_VIEWPORT_CLIP, 0, 0, 255};
    s_defaultViewport = nullptr;
}

// Replaces the layer's viewport with one given in layout units. Clearing the old one resets the
// alpha cap to 255, so set the cap after this call, not before.
void Layout_CreateLayerViewport(int layer, float x, float y, float w, float h, int mode)
{
    if (!ValidLayer(layer) || !Viewport_IsInitialised()) return;
    EnsureViewports();
    float sx, sy;
    Scale(&sx, &sy);
    const int pw = ScaledSize(w, sx), ph = ScaledSize(h, sy);
    // Tested before the old viewport is cleared: a rejected size leaves the layer as it was.
    if (pw <= 0 || ph <= 0) return;
    LayerViewport &v = s_viewports[layer];
    ClearViewport(v);
    v.viewport = Viewport_Create();
    if (v.viewport) Viewport_SetRect(v.viewport, (int32_t)(x * sx), (int32_t)(y * sy), pw, ph);
    v.mode = mode;
}

void Layout_CreateLayerViewportFromRect(int layer, const LayoutRect *rect, int mode)
{
    if (rect) Layout_CreateLayerViewport(layer, rect->x, rect->y, rect->w, rect->h, mode);
}

// Takes pixels, unlike Layout_MoveLayerViewportTo, which takes layout units.
void Layout_MoveLayerViewportBy(int layer, int dx, int dy)
{
    if (!ValidLayer(layer) || !s_viewports[layer].viewport) return;
    LayerViewport &v = s_viewports[layer];
    int32_t x, y, w, h;
    Viewport_GetRect(v.viewport, &x, &y, &w, &h);
    Viewport_SetRect(v.viewport, x + dx, y + dy, w, h);
    // The shift used for drawing is scroll minus viewport position, so adding the same step to
    // both leaves the shift unchanged. In the other mode the shift changes against the move.
    if (v.mode == LAYOUT_VIEWPORT_SCROLL) {
        v.scrollX += dx;
        v.scrollY += dy;
    }
}

void Layout_MoveLayerViewportTo(int layer, float x, float y)
{
    if (!ValidLayer(layer) || !s_viewports[layer].viewport) return;
    float sx, sy;
    Scale(&sx, &sy);
    int32_t ox, oy, w, h;
    Viewport_GetRect(s_viewports[layer].viewport, &ox, &oy, &w, &h);
    // Goes through the relative move so that scroll is kept in step. With scale 1.5, x = 100
    // becomes pixel 150, and a viewport now at 120 moves by 30.
    Layout_MoveLayerViewportBy(layer, (int)(x * sx) - ox, (int)(y * sy) - oy);
}

// Truncates without the one-pixel rescue used at creation, so a small size can come out as 0.
void Layout_SetLayerViewportSize(int layer, float w, float h)
{
    if (!ValidLayer(layer) || !s_viewports[layer].viewport) return;
    float sx, sy;
    Scale(&sx, &sy);
    int32_t x, y, ow, oh;
    Viewport_GetRect(s_viewports[layer].viewport, &x, &y, &ow, &oh);
    Viewport_SetRect(s_viewports[layer].viewport, x, y, (int32_t)(w * sx), (int32_t)(h * sy));
}

// Adds to the current pixel size, so negative amounts shrink the viewport. The increments are
// truncated separately, and many small ones can add up to less than one large one.
void Layout_GrowLayerViewport(int layer, float w, float h)
{
    if (!ValidLayer(layer) || !s_viewports[layer].viewport) return;
    float sx, sy;
    Scale(&sx, &sy);
    int32_t x, y, ow, oh;
    Viewport_GetRect(s_viewports[layer].viewport, &x, &y, &ow, &oh);
    Viewport_SetRect(s_viewports[layer].viewport, x, y, ow + (int32_t)(w * sx), oh + (int32_t)(h * sy));
}

// Reports the layer's own viewport only; the default viewport is not consulted and gives 0, 0.
void Layout_GetLayerViewportOrigin(int layer, int *x, int *y)
{
    int32_t vx = 0, vy = 0, w, h;
    if (ValidLayer(layer) && s_viewports[layer].viewport) Viewport_GetRect(s_viewports[layer].viewport, &vx, &vy, &w, &h);
    if (x) *x = vx;
    if (y) *y = vy;
}

void Layout_GetLayerViewportSize(int layer, int *w, int *h)
{
    int32_t x, y, vw = 0, vh = 0;
    if (ValidLayer(layer) && s_viewports[layer].viewport) Viewport_GetRect(s_viewports[layer].viewport, &x, &y, &vw, &vh);
    if (w) *w = vw;
    if (h) *h = vh;
}

void Layout_GetLayerScroll(int layer, int *x, int *y)
{
    const bool scrolls = ValidLayer(layer) && s_viewports[layer].mode == LAYOUT_VIEWPORT_SCROLL;
    if (x) *x = scrolls ? s_viewports[layer].scrollX : 0;
    if (y) *y = scrolls ? s_viewports[layer].scrollY : 0;
}

// The layer's own viewport, else the default, which may be null.
ViewportRecord *Layout_GetLayerViewport(int layer)
{
    if (ValidLayer(layer) && s_viewports[layer].viewport) return s_viewports[layer].viewport;
    return s_defaultViewport;
}

int Layout_GetLayerViewportMode(int layer)
{
    EnsureViewports();
    return ValidLayer(layer) ? s_viewports[layer].mode : LAYOUT_VIEWPORT_CLIP;
}

void Layout_DestroyLayerViewport(int layer)
{
    if (ValidLayer(layer)) ClearViewport(s_viewports[layer]);
}

// The records are back at their defaults afterwards, hence the flag. The default viewport stays
// set.
void Layout_DestroyLayerViewports()
{
    for (LayerViewport &v : s_viewports) ClearViewport(v);
    s_viewportsCleared = true;
    // One of the viewports just destroyed may still be the selected one.
    if (Viewport_IsInitialised()) Viewport_Select(nullptr);
}

void Layout_SetDefaultLayerViewport(ViewportRecord *viewport) { s_defaultViewport = viewport; }

// Values are clamped to 0..255. The cap lasts until the layer's viewport is created again,
// destroyed or initialised.
void Layout_SetLayerAlphaCap(int layer, int cap)
{
    EnsureViewports();
    if (ValidLayer(layer)) s_viewports[layer].cap = cap < 0 ? 0 : cap > 255 ? 255 : cap;
}

int Layout_GetLayerAlphaCap(int layer)
{
    EnsureViewports();
    return ValidLayer(layer) ? s_viewports[layer].cap : 0;
}

// Higher draw layers get a smaller depth, in steps of 0.025: layer 0 is at 0.9 and layer 4 at 0.8.
float Layout_GetLayerDepth(int drawLayer) { return 0.9f - (float)drawLayer * 0.025f; }

// Selects the viewport for a panel layer and returns the shift to add to coordinates. Returns 1,
// with nothing selected and no shift, when the viewport has no area, in which case the caller must
// not draw.
int Layout_SelectLayerViewport(int layer, float *dx, float *dy)
{
    float shiftX = 0.0f, shiftY = 0.0f;
    int result = 0;
    ViewportRecord *vp = Layout_GetLayerViewport(layer);
    if (vp && Viewport_IsInitialised()) {
        int32_t x, y, w, h;
        Viewport_GetRect(vp, &x, &y, &w, &h);
        if (w <= 0 || h <= 0) {
            result = 1;
        } else {
            Viewport_Select(vp);
            int sx, sy;
            Layout_GetLayerScroll(layer, &sx, &sy);
            // With the viewport at x = 40 and no scroll the shift is -40. Moving it by 10 gives
            // -50, or still -40 when the layer scrolls and the scroll has become 10.
            shiftX = (float)(sx - x);
            shiftY = (float)(sy - y);
        }
    } else if (Viewport_IsInitialised()) {
        Viewport_Select(nullptr);
    }
    if (dx) *dx = shiftX;
    if (dy) *dy = shiftY;
    return result;
}

// ---- drawing -------------------------------------------------------------------------

namespace {

// The cap is applied before the tween: alpha 255 with cap 128 and tween alpha 0.5 gives 64, not
// 127.
uint32_t CappedAlpha(uint32_t colour, int cap, float tweenAlpha)
{
    int a = (int)(colour >> 24);
    if (a > cap) a = cap;
    return WithAlpha(colour, (int)(tweenAlpha * (float)a));
}

} // namespace

// Draws the sprites of one instance in list order, then all lines of the layer. Lines carry no
// instance, so they are drawn whichever instance is asked for; a negative instance picks the
// sprites stored with LAYOUT_NO_INSTANCE.
void Layout_DrawLayer(int drawLayer, int instance)
{
    if (!s_table || drawLayer < 0 || drawLayer >= LAYOUT_DRAW_LAYERS || !s_layerUsed[drawLayer]) return;
    EnsureViewports();
    const uint32_t wanted = instance < 0 ? (uint32_t)LAYOUT_NO_INSTANCE : (uint32_t)instance;
    // With the depth test always passing, drawing order alone decides what covers what. The old
    // function is put back at the end, so no return may be added in between.
    const uint32_t oldZFunc = RenderState_SetZFunc(GPU_CMP_ALWAYS);
    // Panel layers are read from 7 bits and are never negative, so -1 forces a selection for the
    // first entry. The lines below carry on with the same state.
    int lastPanel = -1, lastMode = -1;
    bool selected = false, skipPanel = false;
    float shiftX = 0.0f, shiftY = 0.0f;

    // Selects the panel layer's viewport when it changes; false when the
    // layer's viewport has no area.
    auto selectPanel = [&](int panel) {
        const int mode = ValidLayer(panel) ? s_viewports[panel].mode : LAYOUT_VIEWPORT_CLIP;
        if (panel != lastPanel || mode != lastMode) {
            lastPanel = panel;
            lastMode = mode;
            // The result is remembered, so further entries of a panel without area are skipped
            // without asking again.
            skipPanel = Layout_SelectLayerViewport(panel, &shiftX, &shiftY) != 0;
            selected = true;
        }
        return !skipPanel;
    };

    for (int i = 0; i < s_drawCount[drawLayer]; i++) {
        LayoutSprite &s = s_table->sprites[s_drawList[drawLayer][i]];
        const int panel = PanelLayerOf(&s);
        if ((s.word0 & LAYOUT_SPRITE_INSTANCE_MASK) != wanted) continue;
        if ((s.word0 & (LAYOUT_SPRITE_VISIBLE | LAYOUT_SPRITE_IN_USE)) != (LAYOUT_SPRITE_VISIBLE | LAYOUT_SPRITE_IN_USE)) continue;
        if (!PanelTween_IsVisible(panel) || !s.texture) continue;
        if (!selectPanel(panel)) continue;
        // The table entry is shifted and faded in place for the blitter and restored after the
        // draw; otherwise the offsets and alpha would build up from frame to frame.
        const Blitter2DShadedSprite kept = s.draw;
        const float dx = shiftX + (float)PanelTween_GetX(panel), dy = shiftY + (float)PanelTween_GetY(panel);
        const float alpha = PanelTween_GetAlpha(panel);
        const int cap = Layout_GetLayerAlphaCap(panel);
        s.draw.xLeft += dx;
        s.draw.xRight += dx;
        s.draw.yTop += dy;
        s.draw.yBottom += dy;
        for (uint32_t &c : s.draw.colour) c = CappedAlpha(c, cap, alpha);
        Texture_Set(s.texture, 0);
        Blitter2D_DrawShadedSprites(&s.draw, 1);
        s.draw = kept;
    }

    bool untextured = false;
    for (int i = 0; i < s_table->lineCount; i++) {
        LayoutLine &l = s_table->lines[i];
        if ((l.flags & (LAYOUT_LINE_IN_USE | LAYOUT_LINE_VISIBLE)) != (LAYOUT_LINE_IN_USE | LAYOUT_LINE_VISIBLE)) continue;
        const int panel = LinePanelLayer(&l);
        if (LineDrawLayer(&l) != drawLayer || !PanelTween_IsVisible(panel)) continue;
        if (!selectPanel(panel)) continue;
        // The texture is cleared once, and only if a line is really drawn. Sprites come first, so
        // nothing sets a texture again before the lines are done.
        if (!untextured) {
            Texture_Set(nullptr, 0);
            untextured = true;
        }
        Blitter2DLine d = l.draw;
        const float dx = shiftX + (float)PanelTween_GetX(panel), dy = shiftY + (float)PanelTween_GetY(panel);
        const float alpha = PanelTween_GetAlpha(panel);
        const int cap = Layout_GetLayerAlphaCap(panel);
        d.x0 += dx;
        d.x1 += dx;
        d.y0 += dy;
        d.y1 += dy;
        d.colour0 = CappedAlpha(d.colour0, cap, alpha);
        d.colour1 = CappedAlpha(d.colour1, cap, alpha);
        Blitter2D_DrawLines(&d, 1);
    }
    RenderState_SetZFunc(oldZFunc);
    // Leaves no panel's clipping behind for whatever is drawn next.
    if (selected && Viewport_IsInitialised()) Viewport_Select(nullptr);
}

// ---- focus pulse ------------------------------------------------------------------------

namespace {

int s_highlightMode;
int32_t s_pulseClock[LAYOUT_PORTS];
float s_pulse[LAYOUT_PORTS];
// Time of the last Layout_UpdatePulse, meaningful only once s_pulseTimed is set.
uint64_t s_lastPulseMs;
bool s_pulseTimed;

// Turns the phase into a brightness with flat ends: p runs from -0.5 to 0.5 over a period and the
// parabola is clamped to 0..1. At a tenth of the period p = -0.4 and the result is 2 - 1.6 = 0.4;
// at the middle it is 2, clamped to 1; at the start it is -0.5, clamped to 0.
float PulseAt(int32_t clock)
{
    const float p = (float)(clock % LAYOUT_PULSE_PERIOD_MS) / (float)LAYOUT_PULSE_PERIOD_MS - 0.5f;
    const float v = 2.0f - 10.0f * p * p;
    return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v;
}

} // namespace

void Layout_SetHighlightMode(int mode) { s_highlightMode = mode; }
int Layout_GetHighlightMode() { return s_highlightMode; }

// Sets one port, or all of them when port is negative, back to a fixed phase and recomputes the
// pulse at once, so readers need not wait for the next update.
void Layout_RestartPulse(int port)
{
    for (int p = 0; p < LAYOUT_PORTS; p++) {
        if (port >= 0 && p != port) continue;
        s_pulseClock[p] = LAYOUT_PULSE_RESTART_MS;
        s_pulse[p] = PulseAt(s_pulseClock[p]);
    }
}

void Layout_AdvancePulse(int elapsedMs)
{
    for (int p = 0; p < LAYOUT_PORTS; p++) {
        // Wrapped at whole periods so the clock never overflows.
        s_pulseClock[p] = (int32_t)(((int64_t)s_pulseClock[p] + (elapsedMs > 0 ? elapsedMs : 0)) % (LAYOUT_PULSE_PERIOD_MS * 1000));
        s_pulse[p] = PulseAt(s_pulseClock[p]);
    }
}

void Layout_UpdatePulse()
{
    const uint64_t now = Clock_GetMilliseconds();
    // The first call has no earlier time to compare with and counts as no time passed.
    const int elapsed = s_pulseTimed ? (int)(now - s_lastPulseMs) : 0;
    s_lastPulseMs = now;
    s_pulseTimed = true;
    Layout_AdvancePulse(elapsed);
}

// A negative port means the active one. If the resulting port is out of range, the pulse is 0.
float Layout_GetPulse(int port)
{
    if (port < 0) port = Layout_GetActivePort();
    return port >= 0 && port < LAYOUT_PORTS ? s_pulse[port] : 0.0f;
}

// ---- item visuals ---------------------------------------------------------------------

namespace {

// An item's element packs its kind into the low 5 bits and the id of a sprite group or text block
// into the high 16: 0x00120003 is kind 3, id 0x12.
int ElementKind(uint32_t e) { return (int)(e & 0x1Fu); }
int32_t ElementId(uint32_t e) { return (int32_t)(e >> 16); }
// The port field has four bits but is cut to 0..3, so a stored 5 reads as port 1.
int ItemPortOf(const LayoutItem *item) { return (int)(item->flags >> 28 & 0xFu) & 3; }
// Only highlight modes 0 and 1 pulse, and an item can opt out with its steady flag.
bool Pulsing(const LayoutItem *item)
{
    return (s_highlightMode == 0 || s_highlightMode == 1) && !(item->flags & LAYOUT_ITEM_STEADY_FLAG);
}

void ShowSprite(uint32_t e, int row, bool on) { Layout_SetSpriteVisible(Layout_GetSpriteIndex(ElementId(e), row), on); }

} // namespace

// Brings the sprites and text of one row in line with its highlight state. Elements that belong to
// the whole item, such as arrows and focus marks, are handled for row 0 only, so that calls for
// other rows do not undo them.
void Layout_UpdateItemVisuals(LayoutItem *item, int colour, int highlighted, int unhighlighted, int row)
{
    if (!item) return;
    const int type = Layout_GetItemType(item);
    const int port = ItemPortOf(item);
    const int pulsingAlpha = Pulsing(item) ? (int)(Layout_GetPulse(port) * 255.0f) : 255;
    const bool h = highlighted != 0, u = unhighlighted != 0;
    for (int i = 0; i < Layout_GetElementCount(item); i++) {
        const uint32_t e = item->elements[i];
        const int32_t id = ElementId(e);
        switch (ElementKind(e)) {
        case LAYOUT_ELEM_BACK:
        case LAYOUT_ELEM_FORWARD: {
            if (row != 0) break;
            // A counter with maximum 5 runs from 0 to 4: back is possible from 1 up, forward up to
            // 3.
            const bool canMove = ElementKind(e) == LAYOUT_ELEM_BACK ? item->counterValue > 0
                                                                    : item->counterValue < item->counterMax - 1;
            // A wrapping counter can move at both ends, so its arrows stay lit while highlighted.
            const bool lit = h && (canMove || type == LAYOUT_ITEM_WRAP_COUNTER);
            const int slot = Layout_GetSpriteIndex(id, 0);
            // List arrows are shown solid; those of other items follow the pulse. The alpha is
            // left alone when the arrow is about to be hidden.
            if (lit) Layout_SetSpriteAlpha(slot, type == LAYOUT_ITEM_LIST ? 255 : pulsingAlpha);
            Layout_SetSpriteVisible(slot, lit);
            break;
        }
        case LAYOUT_ELEM_BACK_DIM:
        case LAYOUT_ELEM_FORWARD_DIM:
            if (row == 0) ShowSprite(e, 0, true);
            break;
        case LAYOUT_ELEM_ROW_HIGHLIGHT: {
            const int slot = Layout_GetSpriteIndex(id, row);
            Layout_SetSpriteAlpha(slot, h ? pulsingAlpha : 255);
            Layout_SetSpriteVisible(slot, h);
            break;
        }
        case LAYOUT_ELEM_ROW_CHOSEN:
            ShowSprite(e, row, h);
            break;
        case LAYOUT_ELEM_TEXT:
            if (h && Pulsing(item)) {
                // The low 16 bits of the entry are a palette number and bits 16 to 23 its alpha:
                // 0x00800005 is colour 5 at alpha 0x80. The colour is blended towards the
                // highlight colour, but the text's own alpha is kept.
                uint32_t ref = 0;
                Text_GetItemColourEntry(id, row, &ref);
                const uint32_t own = Layout_GetPaletteColour((int)(ref & 0xFFFFu));
                const uint32_t lerped = Colour_Lerp(own, Layout_GetPaletteColour(colour), Layout_GetPulse(port));
                Text_SetItemOverrideColour(id, row, WithAlpha(lerped, (int)(ref >> 16 & 0xFFu)));
            } else {
                // The override outlives the call, so it has to be removed once the row is no
                // longer highlighted or pulsing.
                Text_ClearItemOverride(id, row);
            }
            break;
        case LAYOUT_ELEM_FOCUS_ON:
            if (row == 0) ShowSprite(e, 0, h);
            break;
        case LAYOUT_ELEM_FOCUS_OFF:
            if (row == 0) ShowSprite(e, 0, u);
            break;
        case LAYOUT_ELEM_KNOB:
        case LAYOUT_ELEM_TRACK_SPRITE:
            // Follows the highlight mode alone: neither the row's highlight nor the item's steady
            // flag is considered here. The blend replaces the alpha of the sprite as well.
            if (s_highlightMode == 0 || s_highlightMode == 1)
                Layout_SetSpriteColour(Layout_GetSpriteIndex(id, row),
                                       Colour_Lerp(Layout_GetPaletteColour(3), Layout_GetPaletteColour(colour),
                                                   Layout_GetPulse(port)));
            break;
        default:
            break;
        }
    }
}

// Sizes and places the thumb of a scroll bar. Lists run vertically and measure in rows; other
// items run horizontally with one visible step out of counterMax. The thumb's three pieces are set
// from the track sprite's rectangle, so the track must be in place first.
void Layout_UpdateScrollBar(LayoutItem *item)
{
    if (!item) return;
    const bool list = Layout_GetItemType(item) == LAYOUT_ITEM_LIST;
    int total = list ? item->rowCount : item->counterMax;
    int position = list ? item->topRow : item->counterValue;
    int visible = list ? (int)(item->shape & 0x3Fu) : 1;
    // Afterwards visible is at most total, so the difference used for the fraction below cannot be
    // negative.
    if (visible > total) visible = total;
    if (total <= 0 || visible <= 0) return;

    int track = -1, startCap = -1, endCap = -1, middle = -1;
    // Indexed directly by element kind, so the two arrows and their dim forms must keep the kind
    // values 0 to 3.
    uint32_t markers[4] = {0, 0, 0, 0};
    bool hasMarker[4] = {false, false, false, false};
    for (int i = 0; i < Layout_GetElementCount(item); i++) {
        const uint32_t e = item->elements[i];
        const int slot = Layout_GetSpriteIndex(ElementId(e), 0);
        switch (ElementKind(e)) {
        case LAYOUT_ELEM_TRACK: track = slot; break;
        case LAYOUT_ELEM_THUMB_START: startCap = slot; break;
        case LAYOUT_ELEM_THUMB_END: endCap = slot; break;
        case LAYOUT_ELEM_THUMB_MIDDLE: middle = slot; break;
        case LAYOUT_ELEM_BACK:
        case LAYOUT_ELEM_BACK_DIM:
        case LAYOUT_ELEM_FORWARD:
        case LAYOUT_ELEM_FORWARD_DIM:
            markers[ElementKind(e)] = e;
            hasMarker[ElementKind(e)] = true;
            break;
        default: break;
        }
    }
    auto mark = [&](int kind, bool on) {
        if (hasMarker[kind]) ShowSprite(markers[kind], 0, on);
    };
    const bool fits = visible >= total;
    // Everything is visible, so there is nowhere to scroll and both arrows give way to their dim
    // forms.
    if (fits) {
        mark(0, false), mark(2, false), mark(1, true), mark(3, true);
    } else if (position == 0) {
        mark(0, false), mark(1, true), mark(2, true), mark(3, false);
    } else if (position == total - visible) {
        mark(2, false), mark(3, true), mark(0, true), mark(1, false);
    }
    if (track < 0 || !Sprite(track)) return;

    float tx, ty, tw, th;
    Layout_GetSpritePosition(track, &tx, &ty);
    Layout_GetSpriteSize(track, &tw, &th);
    const float trackStart = list ? ty : tx, trackLength = list ? th : tw;
    // Example: a track at 100, 200 long, with 5 of 20 rows visible at top row 6 and caps of 8. The
    // length is 50, the fraction 6 / 15 = 0.4 and the travel 150 * 0.4 = 60, so the start cap goes
    // to 160, the middle to 168 with length 34, and the end cap to 202.
    float length = std::round((float)visible / (float)total * trackLength);
    // When everything fits, total - visible is 0 and must not be divided by.
    const float fraction = fits ? 0.0f : (float)position / (float)(total - visible);
    float cw = 0.0f, ch = 0.0f;
    // The start cap's size stands for both caps; without a start cap it is 0.
    Layout_GetSpriteSize(startCap, &cw, &ch);
    const float cap = list ? ch : cw;
    // Keeps room for both caps and at least one unit of middle: caps of 8 give a minimum of 17,
    // even when the proportional length would be 2.
    if (length < 2.0f * cap + 1.0f) length = 2.0f * cap + 1.0f;
    const float travel = (trackLength - length) * fraction;
    auto roundUp = [](float v) { return std::floor(v + 0.5f); };
    const float start = roundUp(trackStart + travel);
    const float mid = roundUp(trackStart + travel + cap);
    const float midLength = roundUp(length - 2.0f * cap);
    // Built from the rounded middle instead of being rounded on its own, so no gap or overlap
    // appears between the middle and the end cap.
    const float end = mid + midLength;
    // Moves a piece along the bar only and keeps its other coordinate. Pieces the item does not
    // have are skipped.
    auto place = [&](int slot, float at) {
        float x, y;
        if (Layout_GetSpritePosition(slot, &x, &y) != 0) return;
        if (list) Layout_SetSpritePosition(slot, x, at);
        else Layout_SetSpritePosition(slot, at, y);
    };
    place(startCap, start);
    place(middle, mid);
    place(endCap, end);
    float mw, mh;
    if (Layout_GetSpriteSize(middle, &mw, &mh) == 0) {
        if (list) Layout_SetSpriteSize(middle, mw, midLength);
        else Layout_SetSpriteSize(middle, midLength, mh);
    }
}

// Sets the item's arrows 2 units outside the text's current span, so call it again after the text
// changes.
void Layout_PlaceArrowsAroundText(int32_t itemKey, int32_t textBlock, int textNumber)
{
    LayoutItem *item = Layout_GetItem(itemKey);
    if (!item) return;
    const int align = Text_GetItemAlignment(textBlock, textNumber);
    // Centred text places the arrows on both sides, right-aligned text only the one on its left,
    // and left-aligned text only the one on its right.
    const bool left = align == TEXT_ALIGN_CENTRE || align == TEXT_ALIGN_RIGHT;
    const bool right = align == TEXT_ALIGN_CENTRE || align == TEXT_ALIGN_LEFT_TOP;
    if (!left && !right) return;
    float l, r;
    Text_GetItemSpan(textBlock, textNumber, &l, &r);
    for (int i = 0; i < Layout_GetElementCount(item); i++) {
        const uint32_t e = item->elements[i];
        const int kind = ElementKind(e);
        const int slot = Layout_GetSpriteIndex(ElementId(e), 0);
        float w, h;
        if (Layout_GetSpriteSize(slot, &w, &h) != 0) continue;
        // The sprite's width is taken off so that its right edge faces the text: with text
        // starting at 100 and a width of 16, x becomes 82 and the arrow ends at 98.
        if (left && (kind == LAYOUT_ELEM_BACK || kind == LAYOUT_ELEM_BACK_DIM)) Layout_SetSpriteX(slot, l - 2.0f - w);
        if (right && (kind == LAYOUT_ELEM_FORWARD || kind == LAYOUT_ELEM_FORWARD_DIM)) Layout_SetSpriteX(slot, r + 2.0f);
    }
}

// Lays out text A, sprite C, text B and sprite D in a row with gaps of 10, 2 and 2. Without block
// A, sprite C stays where it is and anchors the rest. If A ends at 100 and C is 20 wide, C goes to
// 110 and B to 132.
void Layout_ChainTextAndSprites(int32_t textBlockA, int32_t textBlockB, int spriteC, int spriteD)
{
    float cx, cy, cw, ch;
    if (Layout_GetSpritePosition(spriteC, &cx, &cy) != 0) return;
    Layout_GetSpriteSize(spriteC, &cw, &ch);
    if (textBlockA != TEXT_NO_BLOCK) {
        float l, r;
        Text_GetItemSpan(textBlockA, 0, &l, &r);
        cx = r + 10.0f;
        Layout_SetSpriteX(spriteC, cx);
    }
    Text_SetItemX(textBlockB, 0, cx + cw + 2.0f);
    float l, r;
    // The span has to be read after text B is moved, since sprite D follows its new right edge.
    Text_GetItemSpan(textBlockB, 0, &l, &r);
    Layout_SetSpriteX(spriteD, r + 2.0f);
}
