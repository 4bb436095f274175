// Software text drawing: a string of a bitmap font drawn into level 0 of a
// 32-bit texture on the processor, with kerning, fixed advance and alpha
// blending, for textures composed once (a man's own shirt back) rather than
// drawn every frame. Also the processor's view of a texture level that the
// shirt compositing shares.
#pragma once
#include <cstdint>

struct TextureRecord;
struct FontRecord;

// A level's 32-bit pixels for the processor (0xAARRGGBB words, rows `pitch`
// words apart): the texture's own copy when it keeps one, else the device
// texture locked.
struct TextTextureLevel {
    TextureRecord *texture;
    int level;
    uint32_t *pixels;
    uint32_t width, height;
    uint32_t pitch;   // words per row
    int deviceLocked; // unlock through the device
    int write;
};

// 0 with the level open; 1 for a texture or level that is not there, a
// format other than A8R8G8B8/X8R8G8B8, or a device that refuses the lock.
int TextTexture_LockLevel(TextureRecord *texture, int level, int write, TextTextureLevel *out);
// Closes the level; written pixels go to the device.
void TextTexture_UnlockLevel(TextTextureLevel *level);

// Draws `text` with `font` into level 0 of `texture`, the position (x, y)
// given in a layout of layoutWidth x layoutHeight units scaled onto the
// texture. The glyphs' alpha times the colour's alpha blends the glyph
// colour times `colour` over the texture; the texture's alpha becomes 255
// wherever a glyph touches. Glyph texture: palettised (8-bit indices, or
// 4-bit low nibble first with a 16-entry palette) or 32-bit. Pixels outside
// the texture are never written and glyph reads stay inside the glyph
// texture. 0 when drawn; 1 for missing arguments, a layout size that is not
// positive, or a texture that cannot be opened.
int TextTexture_Draw(TextureRecord *texture, float layoutWidth, float layoutHeight, const FontRecord *font,
                     const char *text, float x, float y, uint32_t colour);
