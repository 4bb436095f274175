/*
 * Edits Latin-1 text in place, shortens names to a pixel width, rewrites palette entries and does
 * small bit work on addresses and floats. The helpers hold no state, so calls need no order among
 * themselves. Text routines work on bytes up to the terminator, and the reversals share one
 * half-open range swap. The palette routines take their entry count from the size class, or from
 * the range the caller gives, and write through the Palette calls.
 */
#include "game/common/Util.h"

#include "Core/graphics/Palette.h"
#include "Core/graphics/Texture.h"
#include "Core/text/Font.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

int IsLetter(uint8_t c)
{
    // In Latin-1 the letters start at 0xC0, except 0xD7 and 0xF7, the multiplication and division
    // signs.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

// The test on c comes first because strchr also finds the terminator, which would make a zero byte
// count as a vowel.
int IsVowel(char c) { return c && strchr("aeiouAEIOU", c) != nullptr; }

void Reverse(char *first, char *last) // [first, last)
{
    // Stops when none or one character is left, so empty ranges are accepted.
    while (first + 1 < last) {
        char t = *first;
        *first++ = *--last;
        *last = t;
    }
}

int32_t PaletteEntries(const PaletteRecord *palette) { return palette->sizeClass ? 256 : 16; }

int TooWide(const char *text, const FontRecord *font, float maxWidth)
{
    return Font_GetStringWidth(font, text, nullptr) > maxWidth;
}

} // namespace

int Util_Format(char *buffer, uint32_t size, const char *format, ...)
{
    if (!format) return 0;
    va_list args;
    va_start(args, format);
    int n = vsnprintf(buffer, size, format, args);
    va_end(args);
    // An oversized result is cut at size - 1. Testing size first keeps the index from wrapping
    // when it is 0.
    if (size && (n < 0 || (uint32_t)n >= size)) buffer[size - 1] = 0;
    return n;
}

char *Util_CopyString(char *dst, const char *src, uint32_t size)
{
    if (!size) return dst;
    // strncpy writes no terminator when src has size or more characters, so the last byte is set
    // afterwards and at most size - 1 characters survive.
    strncpy(dst, src ? src : "", size);
    dst[size - 1] = 0;
    return dst;
}

int Util_IsEmptyString(const char *text) { return !text || !text[0]; }

int Util_HasNonSpace(const char *text)
{
    for (const char *p = text; p && *p; ++p)
        if (*p != ' ' && *p != '\t' && *p != '\n') return 1;
    return 0;
}

void Util_ToUpperLatin1(char *text)
{
    // Read as unsigned bytes: with a signed char the values from 0x80 up would be negative and
    // miss the accented ranges.
    for (uint8_t *p = (uint8_t *)text; p && *p; ++p) {
        uint8_t c = *p;
        // Capitals lie 0x20 below their small letters in both ranges, so 0xE9 becomes 0xC9.
        if (c >= 'a' && c <= 'z') *p = (uint8_t)(c - 0x20);
        else if ((c >= 0xE0 && c <= 0xF6) || (c >= 0xF8 && c <= 0xFE)) *p = (uint8_t)(c - 0x20);
        else if (c == 0xFF) *p = 0x9F;
    }
}

char Util_ToLowerAscii(char c) { return c >= 'A' && c <= 'Z' ? (char)(c + 32) : c; }

void Util_ToLowerLatin1(char *text)
{
    for (uint8_t *p = (uint8_t *)text; p && *p; ++p) {
        uint8_t c = *p;
        if (c >= 'A' && c <= 'Z') *p = (uint8_t)(c + 0x20);
        else if ((c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xDE)) *p = (uint8_t)(c + 0x20);
        else if (c == 0x9F) *p = 0xFF;
    }
}

void Util_StripAccents(char *text)
{
    for (uint8_t *p = (uint8_t *)text; p && *p; ++p) {
        uint8_t c = *p;
        char r = 0;
        switch (c) {
        case 0xC1: case 0xC4: case 0xC5: r = 'A'; break;
        case 0xC7: r = 'C'; break;
        case 0xC9: r = 'E'; break;
        case 0xD1: r = 'N'; break;
        case 0xD3: case 0xD6: r = 'O'; break;
        case 0xD7: case 0xE7: r = 'c'; break;
        case 0xDA: case 0xDC: r = 'U'; break;
        case 0xDF: r = 's'; break;
        case 0xF1: r = 'n'; break;
        case 0xF2: case 0xF3: case 0xF4: case 0xF6: case 0xF8: r = 'o'; break;
        case 0xFF: r = 'y'; break;
        default:
            if (c >= 0xE0 && c <= 0xE5) r = 'a';
            else if (c >= 0xE8 && c <= 0xEB) r = 'e';
            else if (c >= 0xEC && c <= 0xEF) r = 'i';
            else if (c >= 0xF9 && c <= 0xFC) r = 'u';
        }
        // r is still 0 for a byte that has no replacement, and that byte stays as it was.
        if (r) *p = (uint8_t)r;
    }
}

void Util_ReverseString(char *text)
{
    if (text) Reverse(text, text + strlen(text));
}

// The stop character itself does not move: "abc def" with a blank becomes "cba def", and the
// answer points at 'd'. Calling again from there handles the next piece.
char *Util_ReverseUpTo(char *text, char ch)
{
    char *end = text;
    while (*end && *end != ch) ++end;
    Reverse(text, end);
    return *end ? end + 1 : end;
}

// Each word is reversed on its own, then the whole text, which puts the letters right again: "ab
// cd" becomes "ba dc", then "cd ab".
void Util_ReverseWords(char *text)
{
    if (!text) return;
    for (char *p = text; *p;) {
        char *q = p;
        while (*q && *q != ' ') ++q;
        Reverse(p, q);
        p = *q ? q + 1 : q;
    }
    Util_ReverseString(text);
}

// A text that already fits is left whole, first name included. Otherwise the work is done on a
// local copy, measured again after each cut so that no more is removed than the width needs.
void Util_FitName(char *text, const FontRecord *font, float maxWidth)
{
    if (!text || !font || !TooWide(text, font, maxWidth)) return;
    char name[256];
    const char *space = strrchr(text, ' ');
    Util_CopyString(name, space ? space + 1 : text, sizeof name);

    // Vowel runs after the first letter become an apostrophe, the longest
    // first; a run that ends the name is kept so it still reads as the name.
    while (TooWide(name, font, maxWidth)) {
        int len = (int)strlen(name), best = -1, bestLen = 0;
        for (int i = 1; i < len;) {
            if (!IsVowel(name[i])) {
                ++i;
                continue;
            }
            int j = i;
            while (j < len && IsVowel(name[j])) ++j;
            // Only a longer run replaces the best one, so the first of equal runs is taken.
            // "Beaumont" becomes "B'mont", and if still too wide "B'm'nt".
            if (j < len && j - i > bestLen) {
                best = i;
                bestLen = j - i;
            }
            i = j;
        }
        if (best < 0) break;
        name[best] = '\'';
        // The added 1 moves the terminator along with the tail.
        memmove(name + best + 1, name + best + bestLen, (size_t)(len - best - bestLen + 1));
    }
    // Then letters go from the end, the name ending in '.'.
    while (TooWide(name, font, maxWidth)) {
        // Steps back until the character before the new '.' is a letter, so no apostrophe stands
        // before it. "Smith" goes to "Smi.", "Sm." and "S."; there the loop ends, even if that is
        // still too wide.
        int p = (int)strlen(name) - 1;
        while (p >= 2 && !IsLetter((uint8_t)name[p - 2])) --p;
        if (p < 2) break;
        name[p - 1] = '.';
        name[p] = 0;
    }
    // Fits in the caller's buffer because no step above makes the name longer than the text it
    // came from.
    strcpy(text, name);
}

void *Util_Identity(void *p) { return p; }

void *Util_ClearWord(void *p)
{
    if (p) memset(p, 0, 4);
    return p;
}

void Util_SetPaletteAlpha(TextureRecord *texture, uint8_t alpha)
{
    PaletteRecord *palette = texture ? Texture_GetPalette(texture) : nullptr;
    if (!palette) return;
    uint32_t *colours = Palette_GetColours(palette);
    for (int32_t i = 0; i < PaletteEntries(palette); ++i)
        Palette_SetEntry(palette, i, (colours[i] & 0x00FFFFFFu) | (uint32_t)alpha << 24);
}

void Util_SetPaletteRamp(PaletteRecord *palette, int32_t first, int32_t last, uint32_t colourA, uint32_t colourB)
{
    if (!palette || last < first) return;
    int32_t span = last - first;
    for (int32_t i = 0; i <= span; ++i) {
        uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            // Signed values are needed because a channel may fall. Over a span of 2, 0 to 255
            // gives 127 in the middle and 255 to 0 gives 128.
            int32_t a = (int32_t)(colourA >> shift & 0xFF), b = (int32_t)(colourB >> shift & 0xFF);
            // A one-entry ramp is the first colour.
            int32_t v = span ? a + i * (b - a) / span : a;
            out |= (uint32_t)(v & 0xFF) << shift;
        }
        Palette_SetEntry(palette, first + i, out);
    }
}

void Util_CopyPaletteColours(TextureRecord *texture, const PaletteRecord *source)
{
    PaletteRecord *palette = texture ? Texture_GetPalette(texture) : nullptr;
    if (!palette || !source) return;
    int32_t n = PaletteEntries(source);
    Palette_SetEntries(palette, 0, n, source->colours);
}

uint32_t Util_AddBrightness(uint32_t colour, int32_t delta)
{
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        int32_t v = (int32_t)(colour >> shift & 0xFF) + delta;
        // 0xF0 plus 0x20 is 272 and is held at 255, so no carry reaches the next channel.
        v = v < 0 ? 0 : v > 255 ? 255 : v;
        out |= (uint32_t)v << shift;
    }
    return out;
}

uintptr_t Util_AlignUp(uintptr_t address, uintptr_t alignment)
{
    if (!alignment || (alignment & (alignment - 1)) || !address) return 0;
    if (address < alignment) return address;
    // Adds a whole alignment, so an aligned address moves too: with 16, both 0x1000 and 0x1001
    // give 0x1010.
    return (address + alignment) & ~(alignment - 1);
}

void Util_FlushDenormal(float *value)
{
    if (value && Util_IsDenormal(value)) *value = 0.0f;
}

int Util_IsDenormal(const float *value)
{
    uint32_t bits;
    memcpy(&bits, value, 4);
    // Exponent bits all zero with a non-zero fraction mark a denormal; plain zero, of either sign,
    // fails the second test. The pointer must not be null here.
    return (bits & 0x7F800000u) == 0 && (bits & 0x007FFFFFu) != 0;
}
