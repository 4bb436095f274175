// Small shared helpers: bounded string copy and formatting, Latin-1 case
// conversion and accent stripping, name shortening to a width, palette
// colour ramps, pointer alignment and float cleaning. Texts are Latin-1.
#pragma once
#include <cstdint>

struct FontRecord;
struct PaletteRecord;
struct TextureRecord;

// vsnprintf into buffer; a null format writes nothing and gives 0. A result
// that is negative or does not fit (size not 0) leaves buffer[size - 1] = 0.
// Returns the formatter's result.
int Util_Format(char *buffer, uint32_t size, const char *format, ...) __attribute__((format(printf, 3, 4)));
// Copies at most `size` characters and sets dst[size - 1] to 0; size 0
// writes nothing. Returns dst.
char *Util_CopyString(char *dst, const char *src, uint32_t size);
// 1 for a null or empty text.
int Util_IsEmptyString(const char *text);
// 1 when the text holds a character other than space, tab and newline.
int Util_HasNonSpace(const char *text);
// In place. Lower-case Latin-1 letters to capitals; 0xFF becomes 0x9F, 0xF7 stays.
void Util_ToUpperLatin1(char *text);
// In place, the inverse of Util_ToUpperLatin1.
void Util_ToLowerLatin1(char *text);
// ASCII capitals to lower case; every other byte as it is (for matching
// file and material names).
char Util_ToLowerAscii(char c);
// In place: accented letters to their plain letters (for sorting names).
void Util_StripAccents(char *text);
void Util_ReverseString(char *text);
// Reverses the characters before the first `ch` (or the end); answers the
// position after the stop character (the end when there is none).
char *Util_ReverseUpTo(char *text, char ch);
// Reverses the order of the space-separated words.
void Util_ReverseWords(char *text);
// Shortens a name in place until it is at most maxWidth wide in the font:
// the surname alone, vowel runs to an apostrophe, then letters cut from the
// end before a '.'.
void Util_FitName(char *text, const FontRecord *font, float maxWidth);
void *Util_Identity(void *p);
// Sets the first 32-bit word to 0; returns p.
void *Util_ClearWord(void *p);

// Sets the alpha byte of every entry of the texture's palette (256 or 16).
void Util_SetPaletteAlpha(TextureRecord *texture, uint8_t alpha);
// Entries first..last run per channel from colourA to colourB (truncated).
void Util_SetPaletteRamp(PaletteRecord *palette, int32_t first, int32_t last, uint32_t colourA, uint32_t colourB);
// Copies the source's colours (256 or 16) into the texture's palette.
void Util_CopyPaletteColours(TextureRecord *texture, const PaletteRecord *source);
// Red, green and blue plus delta, clamped to 0..255; the result is opaque.
uint32_t Util_AddBrightness(uint32_t colour, int32_t delta);

// The next multiple of `alignment` strictly above the address (an address
// below the alignment is answered as it is); 0 when the alignment is not a
// power of two or the address is 0.
uintptr_t Util_AlignUp(uintptr_t address, uintptr_t alignment);
// A denormal float becomes 0.
void Util_FlushDenormal(float *value);
int Util_IsDenormal(const float *value);
