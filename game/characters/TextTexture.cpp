/*
 * Draws bitmap-font text into a texture by copying and blending glyph pixels on the processor.
 * TextTexture_LockLevel gives one view of a level, whether its pixels come from the texture's kept
 * copy or from a device lock, and TextTexture_UnlockLevel must close it so that writes reach the
 * device. TextTexture_Draw opens the glyph texture, then the target, and moves a pen along the
 * string, sampling the nearest glyph pixel for each target pixel. Palettised glyphs are read
 * directly from their indices and need no lock.
 */
#include "game/characters/TextTexture.h"

#include "Core/graphics/Graphics.h"
#include "Core/graphics/Palette.h"
#include "Core/graphics/Texture.h"
#include "Core/text/Font.h"

#include <cstring>

namespace {

uint32_t Dim(uint32_t size, int level)
{
    // A level never shrinks below one pixel: a side of 4 at level 3 shifts to 0 and is returned as
    // 1.
    uint32_t v = size >> level;
    return v ? v : 1;
}

int Is32Bit(uint32_t format) { return format == GPU_FMT_A8R8G8B8 || format == GPU_FMT_X8R8G8B8; }

// The glyph texture as the drawing reads it: indices through a palette, or
// 32-bit pixels.
struct GlyphSource {
    const uint8_t *indices;
    const uint32_t *colours;
    int nibbles; // 4-bit indices, low nibble first
    TextTextureLevel level;
    uint32_t width, height;
};

int OpenGlyphs(TextureRecord *t, GlyphSource *g)
{
    // Zeroing leaves level.pixels null, so closing the level is harmless when the glyphs turn out
    // to be palettised and nothing was locked.
    memset(g, 0, sizeof *g);
    g->width = Texture_GetWidth(t);
    g->height = Texture_GetHeight(t);
    if (!g->width || !g->height) return 1;
    PaletteRecord *palette = Texture_GetPalette(t);
    const uint8_t *indices = (const uint8_t *)Texture_GetIndexData(t, 0);
    if (Texture_GetSourceFormat(t) == GPU_FMT_P8 && indices && palette) {
        g->indices = indices;
        g->colours = Palette_GetColours(palette);
        // A palette size of 0 selects the 4-bit reading in GlyphPixel.
        g->nibbles = Palette_GetSize(palette) == 0;
        return 0;
    }
    return TextTexture_LockLevel(t, 0, 0, &g->level);
}

uint32_t GlyphPixel(const GlyphSource *g, uint32_t row, uint32_t col)
{
    // Index rows are packed without padding, so one running number finds the pixel. With 4-bit
    // indices pixel 5 is in byte 2, and being odd it takes the high nibble.
    const uint32_t p = row * g->width + col;
    if (g->indices) {
        uint32_t index = g->nibbles ? (g->indices[p >> 1] >> ((p & 1) * 4)) & 0xF : g->indices[p];
        return g->colours[index];
    }
    return g->level.pixels[(size_t)row * g->level.pitch + col];
}

// Kerning of the glyph drawn before toward character c, in layout units.
float KernAmount(const FontRecord *f, const FontGlyph *prev, uint8_t c)
{
    // The first matching pair wins; a pair that is not listed needs no adjustment.
    for (uint32_t i = 0; i < prev->kernCount; ++i)
        if (prev->kern[i].next == c) return (float)prev->kern[i].adjust * f->xScale;
    return 0.0f;
}

const FontGlyph *GlyphOf(const FontRecord *f, uint8_t c)
{
    const FontGlyphTable *t = f->table;
    // A negative map entry means the font has no such character, and the default character stands
    // in. The result is null if that is missing too or the number lies past the glyph table.
    int16_t g = t->charMap[c];
    if (g < 0) g = t->charMap[t->defaultChar];
    return g < 0 || (uint32_t)g >= t->glyphCount ? nullptr : &t->glyphs[g];
}

// Truncation toward zero held to lo..hi (also for values no integer holds).
int32_t TruncIn(float v, int32_t lo, int32_t hi)
{
    // Written as a negated comparison so that NaN also ends up at lo instead of reaching the cast.
    if (!(v > (float)lo)) return lo;
    if (v >= (float)hi) return hi;
    return (int32_t)v;
}

uint32_t Clamp(int32_t v, uint32_t size)
{
    if (v < 0) return 0;
    return (uint32_t)v >= size ? size - 1 : (uint32_t)v;
}

} // namespace

int TextTexture_LockLevel(TextureRecord *t, int level, int write, TextTextureLevel *out)
{
    if (!out) return 1;
    // Cleared before the checks, so after a failure pixels is null and the level can still be
    // passed to TextTexture_UnlockLevel.
    memset(out, 0, sizeof *out);
    if (!t || level < 0 || (uint32_t)level >= Texture_GetLevelCount(t) || !Is32Bit(Texture_GetFormat(t))) return 1;
    out->texture = t;
    out->level = level;
    out->width = Dim(Texture_GetWidth(t), level);
    out->height = Dim(Texture_GetHeight(t), level);
    out->write = write;
    // The kept copy is preferred and has rows packed at the level's width; the device is asked
    // only when there is none.
    if (void *copy = Texture_GetLevelData(t, level)) {
        out->pixels = (uint32_t *)copy;
        out->pitch = out->width;
        return 0;
    }
    GpuDevice *d = Graphics_HasDevice() ? Graphics_GetDevice() : nullptr;
    GpuTexture *dev = Texture_GetDeviceTexture(t);
    GpuLockedBox box{};
    if (!d || !dev || d->LockTexture(dev, 0, level, nullptr, &box, write ? 0u : (uint32_t)GPU_LOCK_READONLY) != GPU_OK)
        return 1;
    // A null address or a row shorter than the level's width, which includes a negative pitch, is
    // unusable. The lock did succeed, so it is released before reporting failure.
    if (!box.bits || box.rowPitch < (int32_t)(out->width * 4)) {
        d->UnlockTexture(dev, 0, level);
        return 1;
    }
    out->pixels = (uint32_t *)box.bits;
    // Bytes become words: a row pitch of 1024 gives 256.
    out->pitch = (uint32_t)box.rowPitch / 4;
    out->deviceLocked = 1;
    return 0;
}

void TextTexture_UnlockLevel(TextTextureLevel *l)
{
    if (!l || !l->pixels) return;
    if (l->deviceLocked) {
        GpuDevice *d = Graphics_HasDevice() ? Graphics_GetDevice() : nullptr;
        if (d) d->UnlockTexture(Texture_GetDeviceTexture(l->texture), 0, l->level);
    } else if (l->write) {
        // The kept copy goes to the device at the next use.
        Texture_SetDirty(l->texture);
    }
    // With pixels null, a second close of the same level does nothing.
    l->pixels = nullptr;
}

int TextTexture_Draw(TextureRecord *texture, float layoutWidth, float layoutHeight, const FontRecord *font,
                     const char *text, float x, float y, uint32_t colour)
{
    if (!texture || !font || !font->table || !font->texture || !text) return 1;
    // The negated form turns away NaN along with zero and negative sizes, before the divisions
    // below.
    if (!(layoutWidth > 0.0f) || !(layoutHeight > 0.0f)) return 1;
    const uint32_t ca = colour >> 24, cr = colour >> 16 & 0xFF, cg = colour >> 8 & 0xFF, cb = colour & 0xFF;
    GlyphSource glyphs;
    if (OpenGlyphs(font->texture, &glyphs)) return 1;
    TextTextureLevel target;
    if (TextTexture_LockLevel(texture, 0, 1, &target)) {
        TextTexture_UnlockLevel(&glyphs.level);
        return 1;
    }
    // Layout units become target pixels: a 256-unit layout on a 128-pixel texture gives a scale of
    // 0.5. The pen cx is kept in target pixels from here on.
    const float sx = (float)target.width / layoutWidth;
    const float sy = (float)target.height / layoutHeight;
    const int fixed = (font->flags & FONT_FIXED_ADVANCE) != 0;
    float cx = x * sx;
    const float top = y * sy;
    const FontGlyph *prev = nullptr;
    for (const char *p = text; *p; ++p) {
        const uint8_t c = (uint8_t)*p;
        if (c == ' ') {
            // A space only moves the pen. prev is left as it was, so the next glyph is kerned
            // against the one before the space.
            cx += sx * (fixed ? font->letterSpacing + font->fixedAdvance : font->spaceWidth);
            continue;
        }
        const FontGlyph *g = GlyphOf(font, c);
        // A character with no glyph at all is dropped without moving the pen.
        if (!g) continue;
        const float kern = prev && !fixed ? KernAmount(font, prev, c) : 0.0f;
        const float left = cx + kern * sx;
        // Glyph edges are fractions of the glyph texture; scaledTexWidth turns their difference
        // into a width in layout units.
        const float gw = (g->right - g->left) * font->scaledTexWidth;
        const float right = left + sx * gw;
        const float bottom = (g->bottom - g->top) * font->scaledTexHeight * sy + top;
        // A glyph with no area has nothing to draw (and would divide by zero).
        if (right > left && bottom > top) {
            const float du = (g->right - g->left) / (right - left);
            const float dv = (g->bottom - g->top) / (bottom - top);
            // First column and row rounded, last ones truncated; columns past
            // either edge are left out, never wrapped into the next row.
            const int32_t w = (int32_t)target.width, h = (int32_t)target.height;
            // For a glyph from 10.4 to 18.7, 10.9 is cut to 10 and 18.7 to 18, so columns 10 to 17
            // are drawn.
            const int32_t i0 = TruncIn(left + 0.5f, 0, w), i1 = TruncIn(right, 0, w);
            const int32_t j0 = TruncIn(top + 0.5f, 0, h), j1 = TruncIn(bottom, 0, h);
            for (int32_t j = j0; j < j1; ++j) {
                const float v = g->top + ((float)j - top) * dv;
                // Rounding the first row down can place it slightly above the glyph's top, giving
                // a coordinate just outside the texture; Clamp brings it back to the edge row.
                // Columns are treated the same way.
                const uint32_t row = Clamp((int32_t)(v * (float)glyphs.height), glyphs.height);
                uint32_t *out = target.pixels + (size_t)j * target.pitch;
                for (int32_t i = i0; i < i1; ++i) {
                    const float u = g->left + ((float)i - left) * du;
                    const uint32_t col = Clamp((int32_t)(u * (float)glyphs.width), glyphs.width);
                    const uint32_t src = GlyphPixel(&glyphs, row, col);
                    const uint32_t a = (src >> 24) * ca / 255;
                    const uint32_t d = out[i];
                    // The glyph's share is at most a and the old pixel's at most 255 - a, so the
                    // sum fits in 8 bits and cannot spill into the next channel. With a = 128, a
                    // full white glyph over 100 gives 128 + 49 = 177.
                    const uint32_t r = a * ((src >> 16 & 0xFF) * cr / 255) / 255 + (255 - a) * (d >> 16 & 0xFF) / 255;
                    const uint32_t gg = a * ((src >> 8 & 0xFF) * cg / 255) / 255 + (255 - a) * (d >> 8 & 0xFF) / 255;
                    const uint32_t b = a * ((src & 0xFF) * cb / 255) / 255 + (255 - a) * (d & 0xFF) / 255;
                    out[i] = 0xFF000000u | r << 16 | gg << 8 | b;
                }
            }
        }
        // The advance starts from left, which includes the kerning, so an adjustment shifts the
        // rest of the string too.
        cx = left + sx * ((fixed ? font->fixedAdvance : gw) + font->letterSpacing);
        prev = g;
    }
    TextTexture_UnlockLevel(&target);
    TextTexture_UnlockLevel(&glyphs.level);
    return 0;
}
