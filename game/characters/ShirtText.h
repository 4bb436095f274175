// Names and numbers on shirt backs. Close men share one 256 x 256 render
// target, "SHIRTBACK", redrawn for each of them just before he is drawn;
// distant men carry a texture of their own, composed once on the processor
// (base shirt back, name, number, box-filtered mips). The three shirt fonts
// of "kits\fonts\KitFonts.big" (names, numbers with a palettised glyph
// texture that each kit recolours, narrow names) live here too.
#pragma once
#include "Core/graphics/Blitter2D.h"

#include <cstdint>

struct FontRecord;
struct Kit;
struct Man;
struct PaletteRecord;
struct TextureRecord;
struct ViewportRecord;

enum {
    SHIRTTEXT_FONT_NAME = 0,
    SHIRTTEXT_FONT_NUMBER = 1,
    SHIRTTEXT_FONT_NARROW = 2,
    SHIRTTEXT_FONTS = 3,
    SHIRTTEXT_TARGET_SIZE = 256,
    SHIRTTEXT_LEVELS = 7,
};

// A Man's kit name and number state: where his lettering goes on the
// 256 x 256 shirt back, and the plain bar drawn instead of the name.
struct ManShirtText {
    FontRecord *nameFont; // font 0, or font 2 when the name is too wide
    int32_t nameFontId;
    float nameX, nameY;
    float numberX, numberY;
    Blitter2DRect nameBar;
};

// Module state for the kit start-up: the "SHIRTBACK" target with its
// viewport and depth buffer, the shirt fonts, the number font's base
// palette. Missing or damaged kit fonts are reported once; the lettering
// then draws nothing. Shutdown releases everything.
void ShirtText_Init();
void ShirtText_Shutdown();
int ShirtText_IsInitialised();
// The fonts from a whole "KitFonts.big" image (read by ShirtText_Init):
// those loaded before are freed first; a font whose entries are missing or
// refused is reported and left out. Answers the fonts loaded.
int ShirtText_LoadFonts(const void *image, uint32_t size);
void ShirtText_FreeFonts();
TextureRecord *ShirtText_GetTarget();
ViewportRecord *ShirtText_GetViewport();
// Font 0..2, null when not loaded.
FontRecord *ShirtText_GetFont(int index);
// Reports of missing or refused kit fonts (stderr and the file log).
int ShirtText_GetReportCount();
const char *ShirtText_GetLastReport();

// Lettering colour 0..35 of the kit colour table; 0xff000000 otherwise.
uint32_t Kit_GetTextColour(int index);
// The kit's number and name colours for the club, strip and style, and its
// number palette (made once per kit) filled from them through the number
// font's base palette.
void Kit_SetTextColours(Kit *kit, int teamId, int strip, int style);
// A kit's number palette released (the number font gets its base palette
// back when it holds the kit's); for the kit's destruction.
void ShirtText_ReleaseKitPalette(Kit *kit);

// The number text of a shirt number: "0".."99"; empty for any other number.
const char *Kit_GetNumberText(int number);

// Lays out the Man's name and number on the shirt back of his kit.
void Kit_LayoutShirtText(Man *man);
// Redraws the shared "SHIRTBACK" target for a close Man: his kit's shirt
// back, then his name (or the name bar for a man drawn further than level
// 1) and number. Nothing for a man without a kit or with a shared kit.
void Kit_RenderShirtBack(Man *man);
// The Man's own shirt back ("BS0".."BS999"): `texture`, or a new 256 x 256
// A8R8G8B8 texture of 7 levels when null. The composing runs as a
// background task while background loading is on, else at once. Null when
// there is no kit or no texture can be made.
TextureRecord *Kit_CreateShirtBackTexture(Man *man, Kit *kit, TextureRecord *texture);

// The composing of a shirt back; the job is freed by Kit_ComposeShirtBack.
struct ShirtBackJob {
    Man *man;
    Kit *kit;
    TextureRecord *texture;
};
void Kit_ComposeShirtBack(ShirtBackJob *job);

// Box filter from level b of the source into level a of the destination:
// each destination pixel averages its share of the source per channel,
// alpha 255. A palettised source is read through its palette. 0 when done;
// 1 when a level is missing, cannot be opened, or the destination level is
// larger than the source level in either direction.
int Kit_Downsample(TextureRecord *dest, int destLevel, TextureRecord *source, int sourceLevel);
