// Bitmap fonts: a glyph texture plus a ".pcf" description that places each
// character's glyph in the texture, with space, tab, letter spacing, line gap
// and kerning pairs. Text is measured and drawn as batches of textured quads
// through the 2D blitter: aligned in lines, turned about a point, or bent
// along a circle. Characters are bytes (Latin-1).
#pragma once
#include <cstdint>

struct TextureRecord;

struct FontParams {
    int32_t maxFonts; // pool size (default 8)
    int32_t tag;
};

// Print flags.
enum FontPrintFlags : uint32_t {
    FONT_LEFT = 0x01,    // x is the left edge
    FONT_HCENTRE = 0x02, // x is the centre (without either: the right edge)
    FONT_TOP = 0x10,     // y is the top
    FONT_VCENTRE = 0x20, // y is the middle (without either: the bottom)
};

// Style flags.
enum FontStyleFlags : uint32_t {
    FONT_FIXED_ADVANCE = 0x01, // every glyph takes the same width, no kerning
    FONT_BILINEAR = 0x02,      // linear texture filtering (else point)
};

enum { FONT_BATCH = 256, FONT_PCF_HEADER = 536, FONT_PCF_GLYPH = 16 };

struct FontKernPair {
    uint8_t next;   // the character that follows
    int16_t adjust; // pixels added between this glyph and it
};

struct FontGlyph {
    float left, top, right, bottom; // texture coordinates
    uint32_t kernCount;
    const FontKernPair *kern;
};

struct FontGlyphTable {
    uint32_t format; // 3
    uint32_t glyphCount;
    uint32_t widest;
    uint32_t glyphHeight;
    uint32_t spaceWidth;
    uint32_t tabWidth;
    uint32_t letterSpacing;
    uint32_t lineGap;
    uint8_t defaultChar; // drawn for characters without a glyph
    int16_t charMap[256];
    FontGlyph *glyphs;
    FontKernPair *kernBlock; // every glyph's pairs, one block
};

struct FontRecord {
    FontRecord *next;
    TextureRecord *texture; // owned by the caller
    FontGlyphTable *table;  // owned
    uint32_t flags;
    float fixedAdvance; // already times the x scale
    float xScale, yScale;
    float spaceWidth, tabWidth, letterSpacing; // table values times the x scale
    float scaledTexWidth, scaledTexHeight;
    float lineHeight;
};

int32_t Font_GetDefaults(FontParams *params);
// Null: the defaults. 0 on success, 1 when the pool memory cannot be had.
int Font_Init(FontParams *params);
// Destroys every font still alive and frees the pool.
void Font_DeInit();
int Font_IsInitialised();

// A font from a ".pcf" description of `size` bytes (it may be freed
// afterwards) and its glyph texture. Null when the module is not running,
// the pool is full, the description is short or inconsistent (glyph count,
// character map or kerning pairs reaching past the file) or memory runs out.
FontRecord *Font_Create(const void *pcf, uint32_t size, TextureRecord *texture);
// Frees the font (not its texture) and clears the caller's pointer.
void Font_Destroy(FontRecord **font);

// Stores flags, fixed advance (at least 1, then times xScale) and scales,
// sets the texture's filter and recomputes the scaled metrics.
void Font_SetStyle(FontRecord *font, uint32_t flags, float fixedAdvance, float xScale, float yScale);
// Each output may be null.
void Font_GetStyle(const FontRecord *font, uint32_t *flags, float *fixedAdvance, float *xScale, float *yScale);
// Pixel values of the description; the scaled values follow.
void Font_SetLetterSpacing(FontRecord *font, uint32_t pixels);
uint32_t Font_GetLetterSpacing(const FontRecord *font);
void Font_SetTabWidth(FontRecord *font, uint32_t pixels);
uint32_t Font_GetTabWidth(const FontRecord *font);
void Font_SetDefaultChar(FontRecord *font, uint8_t character);

// The snap-to-pixels flag for drawing; answers the previous value.
int Font_SetDrawFlag(int flag);
int Font_GetDrawFlag();

// Width of the widest line (letter spacing counted after every glyph);
// the height of all lines when `height` is given.
float Font_GetStringWidth(const FontRecord *font, const char *text, float *height);

// Draws at depth 1.0.
float Font_Print(const FontRecord *font, const char *text, float x, float y, uint32_t flags, uint32_t colour);
// Draws aligned by `flags`; answers the y below the last line (y itself for
// an empty text).
float Font_PrintEx(const FontRecord *font, const char *text, float x, float y, uint32_t flags, uint32_t colour,
                   float depth);
// Draws the text turned by `angle` radians about (x, y); at most 256 glyphs.
float Font_PrintRotated(const FontRecord *font, const char *text, float x, float y, uint32_t flags,
                        uint32_t colour, float depth, float angle);
float Font_PrintRotatedDefault(const FontRecord *font, const char *text, float x, float y, uint32_t flags,
                               uint32_t colour, float angle);
// Draws the text along a circle of `radius` whose top is at (x, y); at most
// 256 glyphs, the rest is dropped.
float Font_PrintArc(const FontRecord *font, const char *text, float x, float y, uint32_t flags, uint32_t colour,
                    float depth, float radius);
// The text-record form: the arc at depth 1.0 with `value` as its radius.
float Font_PrintFromRecord(const FontRecord *font, const char *text, float x, float y, uint32_t flags,
                           uint32_t colour, float value);

float Font_DegreesToRadians(float degrees);
