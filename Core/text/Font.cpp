/*
 * Draws text from a glyph texture and a binary glyph file, and measures and aligns it. Font_Create
 * checks the file and unpacks it into a glyph table, which a pooled record points to; the record
 * also caches scaled sizes that Rescale must refresh when a scale or table size changes. Printing
 * and measuring walk the text with the same Pen, so kerning, tabs and line breaks agree between
 * them. The print functions switch on alpha test and blend, send quads in batches and put the old
 * states back. Font_Init comes first, and Font_DeInit destroys the remaining fonts before freeing
 * their memory.
 */
#include "Core/text/Font.h"

#include "Core/graphics/Blitter2D.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Texture.h"
#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/NodePool.h"
#include "Core/system/System.h"
#include "platform/os/LittleEndian.h"

#include <cmath>
#include <cstring>

namespace {

// snap lives here too, so Font_Init and Font_DeInit both clear it; the draw flag has to be set
// after Font_Init to last.
struct State {
    int initialised;
    FontParams params;
    NodePool pool;
    void *memory;
    int snap;
};
State s;

// Derives the cached pixel sizes from the unscaled table values. fixedAdvance is not among them,
// as Font_SetStyle scales it itself. With a glyph height of 16, a line gap of 2 and a y scale of
// 2, lineHeight is 36.
void Rescale(FontRecord *f)
{
    const FontGlyphTable *t = f->table;
    f->spaceWidth = (float)t->spaceWidth * f->xScale;
    f->tabWidth = (float)t->tabWidth * f->xScale;
    f->letterSpacing = (float)t->letterSpacing * f->xScale;
    f->scaledTexWidth = f->xScale * (float)Texture_GetWidth(f->texture);
    f->scaledTexHeight = f->yScale * (float)Texture_GetHeight(f->texture);
    f->lineHeight = f->yScale * (float)(t->glyphHeight + t->lineGap);
}

// The glyph drawn for a character, or null when neither it nor the default
// character has one.
const FontGlyph *GlyphOf(const FontRecord *f, uint8_t c)
{
    const FontGlyphTable *t = f->table;
    int16_t g = t->charMap[c];
    if (g < 0) g = t->charMap[t->defaultChar];
    return g < 0 ? nullptr : &t->glyphs[g];
}

float Kerning(const FontRecord *f, const FontGlyph *prev, uint8_t c)
{
    if (!prev || (f->flags & FONT_FIXED_ADVANCE)) return 0.0f;
    for (uint32_t i = 0; i < prev->kernCount; ++i)
        if (prev->kern[i].next == c) return (float)prev->kern[i].adjust * f->xScale;
    return 0.0f;
}

// Glyph edges are fractions of the texture: a span of 16/256 on a 256-texel texture with an x
// scale of 2 gives 0.0625 x 512 = 32 pixels.
float GlyphWidth(const FontRecord *f, const FontGlyph *g) { return (g->right - g->left) * f->scaledTexWidth; }
float GlyphHeight(const FontRecord *f, const FontGlyph *g) { return (g->bottom - g->top) * f->scaledTexHeight; }

// A line ends at a newline or at the two characters '\' 'n'; answers the
// length of the line break at p (0 when there is none).
int LineBreakAt(const char *p)
{
    if (p[0] == '\n') return 1;
    if (p[0] == '\\' && p[1] == 'n') return 2;
    return 0;
}

// Moves to the next stop strictly after pos, so a pen already on a stop still advances: with tabs
// of 28, 10 goes to 28 and 28 goes to 56. A tab width of zero or less leaves the pen in place,
// which also avoids a division by zero.
float NextTab(float pos, float tab)
{
    if (tab <= 0.0f) return pos;
    return tab * (std::floor(pos / tab) + 1.0f);
}

// One step of the pen over a line. Kind of the character just passed.
enum StepKind { STEP_END, STEP_BREAK, STEP_SPACE, STEP_GLYPH, STEP_NONE };

struct Pen {
    const FontRecord *font;
    const char *p;
    const FontGlyph *prev; // for kerning: spaces and tabs keep it
    float pos;             // distance from the line's start
    // Filled for STEP_GLYPH:
    const FontGlyph *glyph;
    float glyphX; // where the glyph starts (kerning included)
    int spacingAdded; // the last step added the letter spacing
};

void PenStart(Pen *pen, const FontRecord *f, const char *text)
{
    memset(pen, 0, sizeof *pen);
    pen->font = f;
    pen->p = text;
}

// Consumes one character or line break and reports its kind. At the terminator nothing moves, so
// pos still holds the last line's width; after a break pos is already zero, so a caller wanting
// the finished line's width must read it before the step. A character without a glyph gives
// STEP_NONE and takes no width.
StepKind PenStep(Pen *pen)
{
    const FontRecord *f = pen->font;
    const char *p = pen->p;
    if (!*p) return STEP_END;
    if (int n = LineBreakAt(p)) {
        pen->p += n;
        pen->pos = 0.0f;
        pen->prev = nullptr;
        pen->spacingAdded = 0;
        return STEP_BREAK;
    }
    uint8_t c = (uint8_t)*p;
    pen->p++;
    int fixed = (f->flags & FONT_FIXED_ADVANCE) != 0;
    if (c == ' ') {
        pen->pos += fixed ? f->fixedAdvance + f->letterSpacing : f->spaceWidth;
        pen->spacingAdded = fixed;
        return STEP_SPACE;
    }
    if (c == '\t') {
        pen->pos = NextTab(pen->pos, f->tabWidth);
        pen->spacingAdded = 0;
        return STEP_SPACE;
    }
    const FontGlyph *g = GlyphOf(f, c);
    if (!g) return STEP_NONE;
    pen->glyph = g;
    if (fixed) {
        pen->glyphX = pen->pos;
        pen->pos += f->fixedAdvance + f->letterSpacing;
    } else {
        pen->glyphX = pen->pos + Kerning(f, pen->prev, c);
        pen->pos = pen->glyphX + GlyphWidth(f, g) + f->letterSpacing;
    }
    pen->prev = g;
    pen->spacingAdded = 1;
    return STEP_GLYPH;
}

// Width of the line starting at `text` for alignment: the letter spacing
// after the last glyph is not counted.
float LineWidthForAlign(const FontRecord *f, const char *text)
{
    Pen pen;
    PenStart(&pen, f, text);
    float width = 0.0f;
    int spacing = 0;
    for (;;) {
        StepKind k = PenStep(&pen);
        if (k == STEP_END || k == STEP_BREAK) break;
        width = pen.pos;
        spacing = pen.spacingAdded;
    }
    // Glyph widths 8 and 6 with a spacing of 1 put the pen at 16, and the line counts as 15. A
    // line ending in a tab or a proportional space has no trailing spacing to remove.
    return spacing ? width - f->letterSpacing : width;
}

// Places the line so that x is its left edge, centre or right edge. FONT_LEFT wins over
// FONT_HCENTRE, and neither flag means right-aligned. The width stops at the first break, so
// callers ask again for each line.
float AlignedX(const FontRecord *f, const char *line, float x, uint32_t flags)
{
    if (flags & FONT_LEFT) return x;
    float w = LineWidthForAlign(f, line);
    if (flags & FONT_HCENTRE) return x - w * 0.5f;
    return x - w;
}

int CountBreaks(const char *text)
{
    int n = 0;
    for (const char *p = text; *p;) {
        if (int b = LineBreakAt(p)) {
            ++n;
            p += b;
        } else {
            ++p;
        }
    }
    return n;
}

// Top of the first line for the vertical flags.
float FirstTop(const FontRecord *f, const char *text, float y, uint32_t flags)
{
    if (flags & FONT_TOP) return y;
    // Block height without a gap under the last line: at a y scale of 1, glyph height 16, line
    // height 18 and two breaks give 16 + 36 = 52. Without FONT_TOP or FONT_VCENTRE, y is the
    // bottom of this block.
    float h = f->yScale * (float)f->table->glyphHeight + f->lineHeight * (float)CountBreaks(text);
    return y - ((flags & FONT_VCENTRE) ? h * 0.5f : h);
}

float Snap(float v) { return (float)(int32_t)(v + 0.5f); }

} // namespace

int32_t Font_GetDefaults(FontParams *params)
{
    int32_t tag = System_GetModuleTag("Font.cpp");
    if (params) {
        params->maxFonts = 8;
        params->tag = tag;
    }
    return tag;
}

// Returns 0 on success and 1 when the memory is refused. A second call first tears down the old
// fonts, so FontRecord pointers obtained earlier must not be used afterwards.
int Font_Init(FontParams *params)
{
    if (s.initialised) Font_DeInit();
    memset(&s, 0, sizeof s);
    if (params) s.params = *params;
    else Font_GetDefaults(&s.params);
    if (s.params.maxFonts <= 0) s.params.maxFonts = 1;
    uint32_t bytes = (uint32_t)s.params.maxFonts * (uint32_t)sizeof(FontRecord);
    s.memory = Heap_Alloc(bytes);
    if (!s.memory) return 1;
    memset(s.memory, 0, bytes);
    NodePool_Init(&s.pool, (uint32_t)s.params.maxFonts, sizeof(FontRecord), s.memory, 0);
    Destruct_Push(Destruct_GetMainStack(), Font_DeInit);
    s.initialised = 1;
    return 0;
}

void Font_DeInit()
{
    if (!s.initialised) return;
    // Font_Destroy gives the node back to the pool, so the loop ends once no font is left.
    while (void *n = NodePool_First(&s.pool)) {
        FontRecord *f = (FontRecord *)n;
        Font_Destroy(&f);
    }
    Heap_Free(s.memory);
    memset(&s, 0, sizeof s);
}

int Font_IsInitialised() { return s.initialised; }

// Checks the map indexes and kerning ranges before allocating, so a bad file returns null with
// nothing to release. The texture is borrowed: only its pointer is stored, it must outlive the
// font's use, and Font_Destroy does not free it.
FontRecord *Font_Create(const void *pcf, uint32_t size, TextureRecord *texture)
{
    if (!s.initialised || !pcf || !texture || size < FONT_PCF_HEADER) return nullptr;
    const uint8_t *d = (const uint8_t *)pcf;
    uint32_t count = LittleEndian_U32(d + 4);
    // The glyph entries must lie inside the file (and the index fit the map).
    if (count > 0x7FFF || (uint64_t)FONT_PCF_HEADER + (uint64_t)count * FONT_PCF_GLYPH > size) return nullptr;
    uint32_t texW = Texture_GetWidth(texture), texH = Texture_GetHeight(texture);
    if (!texW || !texH) return nullptr;

    int16_t map[256];
    for (int c = 0; c < 256; ++c) {
        int16_t g = (int16_t)LittleEndian_U16(d + 24 + 2 * c);
        // -1 marks a character without a glyph; other values must index an existing entry, because
        // GlyphOf uses them unchecked.
        if (g < -1 || (g >= 0 && (uint32_t)g >= count)) return nullptr;
        map[c] = g;
    }
    uint32_t pairTotal = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t *e = d + FONT_PCF_HEADER + FONT_PCF_GLYPH * i;
        uint32_t pairs = e[9], offset = LittleEndian_U32(e + 12);
        if (pairs && (uint64_t)offset + 4ull * pairs > size) return nullptr;
        pairTotal += pairs;
    }

    // The table and its glyph array share one allocation, with the glyphs right behind the table,
    // so freeing the table frees both. The kerning pairs sit in a second block, which Font_Destroy
    // must free first because the table holds its pointer.
    uint32_t tableBytes = (uint32_t)sizeof(FontGlyphTable) + count * (uint32_t)sizeof(FontGlyph);
    FontGlyphTable *t = (FontGlyphTable *)Heap_Alloc(tableBytes);
    if (!t) return nullptr;
    memset(t, 0, tableBytes);
    FontKernPair *kern = nullptr;
    if (pairTotal) {
        kern = (FontKernPair *)Heap_Alloc(pairTotal * (uint32_t)sizeof(FontKernPair));
        if (!kern) {
            Heap_Free(t);
            return nullptr;
        }
    }
    FontRecord *f = (FontRecord *)NodePool_Alloc(&s.pool, nullptr);
    if (!f) {
        Heap_FreeIfNotNull(kern);
        Heap_Free(t);
        return nullptr;
    }

    t->format = 3;
    t->glyphCount = count;
    t->glyphHeight = LittleEndian_U32(d + 8);
    t->spaceWidth = LittleEndian_U32(d + 12);
    t->tabWidth = 7 * t->spaceWidth;
    t->letterSpacing = LittleEndian_U32(d + 16);
    t->lineGap = LittleEndian_U32(d + 20);
    // Character 0 ends a string and is never printed itself, which leaves its map entry free to
    // name the fallback glyph until Font_SetDefaultChar picks another.
    t->defaultChar = 0;
    memcpy(t->charMap, map, sizeof map);
    t->glyphs = (FontGlyph *)(t + 1);
    t->kernBlock = kern;
    uint32_t used = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t *e = d + FONT_PCF_HEADER + FONT_PCF_GLYPH * i;
        uint32_t x = LittleEndian_U16(e), y = LittleEndian_U16(e + 2), w = LittleEndian_U16(e + 4), h = LittleEndian_U16(e + 6);
        FontGlyph *g = &t->glyphs[i];
        g->left = (float)x / (float)texW;
        g->top = (float)y / (float)texH;
        g->right = (float)(x + w) / (float)texW;
        g->bottom = (float)(y + h) / (float)texH;
        if (w > t->widest) t->widest = w;
        uint32_t pairs = e[9], offset = LittleEndian_U32(e + 12);
        g->kernCount = pairs;
        // A glyph's pairs are a slice of the shared kern block, and used is where the next slice
        // begins. With 2 pairs for glyph 0 and 3 for glyph 1, their slices begin at 0 and 2.
        g->kern = pairs ? kern + used : nullptr;
        for (uint32_t k = 0; k < pairs; ++k) {
            const uint8_t *kp = d + offset + 4 * k;
            kern[used + k].next = kp[0];
            kern[used + k].adjust = (int16_t)LittleEndian_U16(kp + 2);
        }
        used += pairs;
    }

    // The record came from the pool with its next link in place, so the link is carried across the
    // clear.
    FontRecord *link = f->next;
    memset(f, 0, sizeof *f);
    f->next = link;
    f->texture = texture;
    f->table = t;
    f->flags = 0;
    f->xScale = f->yScale = 1.0f;
    f->fixedAdvance = (float)t->widest;
    Rescale(f);
    return f;
}

void Font_Destroy(FontRecord **font)
{
    if (!font || !*font) return;
    FontRecord *f = *font;
    if (f->table) {
        Heap_FreeIfNotNull(f->table->kernBlock);
        Heap_Free(f->table);
        f->table = nullptr;
    }
    f->texture = nullptr;
    NodePool_Free(&s.pool, f);
    *font = nullptr;
}

void Font_SetStyle(FontRecord *font, uint32_t flags, float fixedAdvance, float xScale, float yScale)
{
    if (!font) return;
    font->flags = flags;
    // The advance is raised to at least 1 before scaling, and the scaled value is stored: 10 at an
    // x scale of 2 becomes 20, which is also what Font_GetStyle reports.
    if (fixedAdvance < 1.0f) fixedAdvance = 1.0f;
    font->fixedAdvance = fixedAdvance * xScale;
    font->xScale = xScale;
    font->yScale = yScale;
    uint32_t filter = (flags & FONT_BILINEAR) ? GPU_TEXF_LINEAR : GPU_TEXF_POINT;
    Texture_SetFilter(font->texture, filter, filter, GPU_TEXF_NONE);
    Rescale(font);
}

void Font_GetStyle(const FontRecord *font, uint32_t *flags, float *fixedAdvance, float *xScale, float *yScale)
{
    if (!font) return;
    if (flags) *flags = font->flags;
    if (fixedAdvance) *fixedAdvance = font->fixedAdvance;
    if (xScale) *xScale = font->xScale;
    if (yScale) *yScale = font->yScale;
}

void Font_SetLetterSpacing(FontRecord *font, uint32_t pixels)
{
    if (!font) return;
    font->table->letterSpacing = pixels;
    Rescale(font);
}

uint32_t Font_GetLetterSpacing(const FontRecord *font) { return font ? font->table->letterSpacing : 0; }

void Font_SetTabWidth(FontRecord *font, uint32_t pixels)
{
    if (!font) return;
    font->table->tabWidth = pixels;
    Rescale(font);
}

uint32_t Font_GetTabWidth(const FontRecord *font) { return font ? font->table->tabWidth : 0; }

void Font_SetDefaultChar(FontRecord *font, uint8_t character)
{
    if (font) font->table->defaultChar = character;
}

int Font_SetDrawFlag(int flag)
{
    int previous = s.snap;
    s.snap = flag;
    return previous;
}

int Font_GetDrawFlag() { return s.snap; }

// Unlike the width used for alignment, the result includes the letter spacing after a line's last
// glyph. The height counts a gap only between lines, and a trailing break counts as one more line.
float Font_GetStringWidth(const FontRecord *font, const char *text, float *height)
{
    if (height) *height = 0.0f;
    if (!font || !text) return 0.0f;
    Pen pen;
    PenStart(&pen, font, text);
    float widest = 0.0f;
    int lines = 1;
    for (;;) {
        float before = pen.pos;
        StepKind k = PenStep(&pen);
        if (k == STEP_END) break;
        if (k == STEP_BREAK) {
            if (before > widest) widest = before;
            ++lines;
        }
    }
    if (pen.pos > widest) widest = pen.pos;
    if (height) {
        const FontGlyphTable *t = font->table;
        *height = font->yScale * ((float)t->glyphHeight * (float)lines + (float)t->lineGap * (float)(lines - 1));
    }
    return widest;
}

float Font_Print(const FontRecord *font, const char *text, float x, float y, uint32_t flags, uint32_t colour)
{
    return Font_PrintEx(font, text, x, y, flags, colour, 1.0f);
}

// Returns the y just below the last line, ready for the next call: two lines of height 18 printed
// with FONT_TOP at y 100 return 136. Null or empty text returns y unchanged and touches no render
// state.
float Font_PrintEx(const FontRecord *font, const char *text, float x, float y, uint32_t flags, uint32_t colour,
                   float depth)
{
    if (!font || !text || !*text) return y;
    uint32_t oldTest = RenderState_SetAlphaTestEnable(1);
    uint32_t oldBlend = RenderState_SetAlphaBlendEnable(1);
    Texture_Set(font->texture, 0);

    Blitter2DShadedSprite batch[FONT_BATCH];
    int32_t n = 0;
    float top = FirstTop(font, text, y, flags);
    float lineX = AlignedX(font, text, x, flags);
    float z = 1.0f - depth;
    Pen pen;
    PenStart(&pen, font, text);
    for (;;) {
        StepKind k = PenStep(&pen);
        if (k == STEP_END) break;
        if (k == STEP_BREAK) {
            lineX = AlignedX(font, pen.p, x, flags);
            top += font->lineHeight;
            continue;
        }
        if (k != STEP_GLYPH) continue;
        const FontGlyph *g = pen.glyph;
        float left = lineX + pen.glyphX, width = GlyphWidth(font, g);
        // Only the quad is rounded, not the pen, so rounding errors do not add up along the line.
        if (s.snap) {
            left = Snap(left);
            width = Snap(width);
        }
        Blitter2DShadedSprite &q = batch[n++];
        for (int c = 0; c < 4; ++c) q.colour[c] = colour;
        q.uLeft = g->left;
        q.uRight = g->right;
        q.vTop = g->top;
        q.vBottom = g->bottom;
        q.xLeft = left;
        q.xRight = left + width;
        q.yTop = top;
        q.yBottom = top + GlyphHeight(font, g);
        q.z = z;
        if (n == FONT_BATCH) {
            Blitter2D_DrawShadedSprites(batch, n);
            n = 0;
        }
    }
    if (n) Blitter2D_DrawShadedSprites(batch, n);

    RenderState_SetAlphaBlendEnable(oldBlend);
    RenderState_SetAlphaTestEnable(oldTest);
    return top + font->lineHeight;
}

// Lays the text out in fractions of the block's width W and height H, with the anchor at the
// origin, then scales back and rotates each corner about (x, y). y grows downward, so a positive
// angle turns the text anticlockwise: after a quarter turn, left-aligned text runs from y up to y
// - W. At most FONT_BATCH glyphs are drawn. The returned y takes no account of the rotation.
float Font_PrintRotated(const FontRecord *font, const char *text, float x, float y, uint32_t flags,
                        uint32_t colour, float depth, float angle)
{
    if (!font || !text || !*text) return y;
    float H = 0.0f;
    float W = Font_GetStringWidth(font, text, &H);
    if (W <= 0.0f || H <= 0.0f) return y;
    float startX = (flags & FONT_LEFT) ? 0.0f : (flags & FONT_HCENTRE) ? -0.5f : -1.0f;
    float py = (flags & FONT_TOP) ? 0.0f : (flags & FONT_VCENTRE) ? -0.5f : -1.0f;
    float ca = std::cos(angle), sa = std::sin(angle);
    float texelU = 1.0f / (float)Texture_GetWidth(font->texture);
    float texelV = 1.0f / (float)Texture_GetHeight(font->texture);
    float z = 1.0f - depth;

    uint32_t oldTest = RenderState_SetAlphaTestEnable(1);
    uint32_t oldBlend = RenderState_SetAlphaBlendEnable(1);
    Texture_Set(font->texture, 0);

    Blitter2DQuad batch[FONT_BATCH];
    int32_t n = 0;
    Pen pen;
    PenStart(&pen, font, text);
    while (n < FONT_BATCH) {
        StepKind k = PenStep(&pen);
        if (k == STEP_END) break;
        if (k == STEP_BREAK) {
            py += font->lineHeight / H;
            continue;
        }
        if (k != STEP_GLYPH) continue;
        const FontGlyph *g = pen.glyph;
        float px = startX + pen.glyphX / W;
        // The quad grows by one pixel to the right and downward, while the texture coordinates
        // below take in one more texel.
        float pw = (GlyphWidth(font, g) + 1.0f) / W, ph = (GlyphHeight(font, g) + 1.0f) / H;
        const float cx[4] = {px, px + pw, px, px + pw};
        const float cy[4] = {py, py, py + ph, py + ph};
        Blitter2DQuad &q = batch[n++];
        for (int c = 0; c < 4; ++c) {
            q.colour[c] = colour;
            q.x[c] = x + cx[c] * W * ca + cy[c] * H * sa;
            q.y[c] = y - cx[c] * W * sa + cy[c] * H * ca;
        }
        q.u[0] = q.u[2] = g->left;
        q.u[1] = q.u[3] = g->right + texelU;
        q.v[0] = q.v[1] = g->top;
        q.v[2] = q.v[3] = g->bottom + texelV;
        q.z = z;
    }
    if (n) Blitter2D_DrawQuads(batch, n);

    RenderState_SetAlphaBlendEnable(oldBlend);
    RenderState_SetAlphaTestEnable(oldTest);
    return y + py * H + font->lineHeight;
}

float Font_PrintRotatedDefault(const FontRecord *font, const char *text, float x, float y, uint32_t flags,
                               uint32_t colour, float angle)
{
    return Font_PrintRotated(font, text, x, y, flags, colour, 1.0f, angle);
}

// Bends a line round a circle centred at (x, y + radius). Distance along the line becomes an angle
// when divided by the radius of the glyph's lower edge: with radius 100 and glyph height 20 that
// is 80, so 40 pixels along gives 0.5 radians. At distance 0 the lower corner lies at y + 20,
// straight above the centre.
float Font_PrintArc(const FontRecord *font, const char *text, float x, float y, uint32_t flags, uint32_t colour,
                    float depth, float radius)
{
    if (!font || !text || !*text) return y;
    uint32_t oldTest = RenderState_SetAlphaTestEnable(1);
    uint32_t oldBlend = RenderState_SetAlphaBlendEnable(1);
    Texture_Set(font->texture, 0);

    Blitter2DQuad batch[FONT_BATCH];
    int32_t n = 0;
    float z = 1.0f - depth;
    float lineStart = AlignedX(font, text, x, flags) - x;
    Pen pen;
    PenStart(&pen, font, text);
    // Only FONT_BATCH quads fit: the rest of a longer text is dropped.
    while (n < FONT_BATCH) {
        StepKind k = PenStep(&pen);
        if (k == STEP_END) break;
        if (k == STEP_BREAK) {
            lineStart = AlignedX(font, pen.p, x, flags) - x;
            continue;
        }
        if (k != STEP_GLYPH) continue;
        const FontGlyph *g = pen.glyph;
        float w = GlyphWidth(font, g), h = GlyphHeight(font, g);
        float r = radius - h;
        // A zero width would divide by zero below, and a glyph as tall as the radius has no circle
        // left to stand on, so both are skipped.
        if (w <= 0.0f || r <= 0.0f) continue;
        float p = lineStart + pen.glyphX;
        float a = p / r, b = (p + w) / r;
        float blx = x + r * std::sin(a), bly = y + radius - r * std::cos(a);
        float brx = x + r * std::sin(b), bry = y + radius - r * std::cos(b);
        float dx = brx - blx, dy = bry - bly;
        // The chord (dx, dy) turned a quarter and scaled by h / w leads from the lower edge to the
        // upper one: for an almost flat arc, dx = w and dy = 0 give (0, -h).
        float ox = h * dy / w, oy = -h * dx / w;
        Blitter2DQuad &q = batch[n++];
        for (int c = 0; c < 4; ++c) q.colour[c] = colour;
        q.x[2] = blx;
        q.y[2] = bly;
        q.x[3] = brx;
        q.y[3] = bry;
        q.x[0] = blx + ox;
        q.y[0] = bly + oy;
        q.x[1] = brx + ox;
        q.y[1] = bry + oy;
        q.u[0] = q.u[2] = g->left;
        q.u[1] = q.u[3] = g->right;
        q.v[0] = q.v[1] = g->top;
        q.v[2] = q.v[3] = g->bottom;
        q.z = z;
    }
    if (n) Blitter2D_DrawQuads(batch, n);

    RenderState_SetAlphaBlendEnable(oldBlend);
    RenderState_SetAlphaTestEnable(oldTest);
    return FirstTop(font, text, y, flags) + font->lineHeight * (float)(CountBreaks(text) + 1);
}

// Fixes depth at 1, which gives z = 0, and passes value on as the arc's radius.
float Font_PrintFromRecord(const FontRecord *font, const char *text, float x, float y, uint32_t flags,
                           uint32_t colour, float value)
{
    return Font_PrintArc(font, text, x, y, flags, colour, 1.0f, value);
}

float Font_DegreesToRadians(float degrees) { return degrees * 0.017453292f; }
