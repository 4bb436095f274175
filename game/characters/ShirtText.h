// Names and numbers on shirt backs. Close men share the kit's 256 x 256
// render target, "SHIRTBACK", redrawn for each of them just before he is
// drawn; distant men carry a texture of their own, composed once on the
// processor (base shirt back, name, number, box-filtered mips). The kit
// start-up owns the target, the three shirt fonts and the number font's base
// palette; each kit carries its lettering colours and number palette.
#pragma once
#include "Core/graphics/Blitter2D.h"

#include <cstdint>

struct FontRecord;
struct Kit;
struct Man;
struct TextureRecord;

enum {
    SHIRTTEXT_FONT_NAME = 0,
    SHIRTTEXT_FONT_NUMBER = 1,
    SHIRTTEXT_FONT_NARROW = 2,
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

// The composing of a shirt back; a queued job's slot is given back by
// Kit_ComposeShirtBack (a job of the caller's own is left alone).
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
