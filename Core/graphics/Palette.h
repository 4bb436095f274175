// Palettes: reference-counted tables of 256 ARGB colours for palettised
// textures. Each carries a version that rises with every changed colour, so
// textures made from indices know when to convert again, and one of the
// device's 256 texture-palette numbers.
#pragma once
#include <cstdint>

struct PaletteParams {
    int32_t tag;
    int32_t count; // pool size (default 256; at least 256 are kept)
};

struct PaletteRecord {
    PaletteRecord *next;
    int32_t sizeClass; // 1: 256 entries, 0: 16 entries
    int32_t refCount;
    uint32_t *colours; // 256 ARGB colours
    uint32_t deviceNumber;
    int32_t changed;   // the device copy must be uploaded before the next selection
    uint32_t version;  // 1 .. 65536, never 0
};

// A colour-table description for Palette_CreateFromClut: the entries are the
// `count` RGBA quads from data + 16 on, stored from index `first`.
struct PaletteClut {
    const uint8_t *data;
    int32_t kind; // 4: a 16-entry table
    int32_t first;
    int32_t count;
};

int32_t Palette_GetDefaults(PaletteParams *params);
// 0 on success, 1 when the pool cannot be allocated.
int Palette_Init(PaletteParams *params);
void Palette_DeInit();
int Palette_IsInitialised();

// A new palette (reference count 1, marked changed, version 1, colours not
// cleared) with the first free device number (0, shared, when all are taken).
// Null when the pool or the arena is full.
PaletteRecord *Palette_Create(int32_t sizeClass);
void Palette_AddRef(PaletteRecord *palette);
// Drops one reference; at 0 the palette is destroyed. Returns the references left.
int32_t Palette_Release(PaletteRecord *palette);
// Destroys the palette whatever its count.
void Palette_Destroy(PaletteRecord *palette);
// A new palette of the same size class holding a copy of the colours.
PaletteRecord *Palette_Clone(const PaletteRecord *palette);
// From a colour-table description; the alpha byte of each quad with its top bit
// set becomes 255, others are doubled. Null on a bad description.
PaletteRecord *Palette_CreateFromClut(const PaletteClut *clut);

int32_t Palette_GetSize(const PaletteRecord *palette);
uint32_t *Palette_GetColours(PaletteRecord *palette);
uint32_t Palette_GetVersion(const PaletteRecord *palette);
// Stores a colour that differs from the held one, marks the palette changed
// and raises its version. Indices outside 0..255 are ignored.
void Palette_SetEntry(PaletteRecord *palette, int32_t index, uint32_t colour);
void Palette_SetEntries(PaletteRecord *palette, int32_t first, int32_t count, const uint32_t *colours);
// Entries first..last interpolated per channel from colourFirst to colourLast.
void Palette_SetRamp(PaletteRecord *palette, int32_t first, int32_t last, uint32_t colourFirst, uint32_t colourLast);
void Palette_SetDirty(PaletteRecord *palette);
// Sends the 256 colours to the device palette deviceNumber.
void Palette_Upload(PaletteRecord *palette);
// Uploads when changed, then makes deviceNumber the current device palette.
void Palette_Select(PaletteRecord *palette, int32_t stage);
// Marks and returns the first free device number; 0 when none is free.
uint32_t Palette_AllocNumber();

// Colour-word helpers.
uint32_t Palette_SetAlpha(uint32_t colour, uint32_t alpha);
uint32_t Palette_GetRed(uint32_t colour);
uint32_t Palette_GetGreen(uint32_t colour);
uint32_t Palette_GetBlue(uint32_t colour);
uint32_t Palette_GetAlpha(uint32_t colour);

// The layout drawing's 65-colour palette, taken from the palette texture
// "ge_pal". Colours are kept as four bytes red, green, blue, alpha; packed
// colours are ARGB.
enum { PALETTE_COLOURS = 65 };
// Copies the first 65 entries of the texture "ge_pal"'s palette (as far as
// it has them); nothing when the texture or its palette is missing.
void Palette_Load();
// The colour's four bytes; null for an index outside 0..64.
uint8_t *Palette_GetColourBytes(int32_t index);
// Packed ARGB; 0 for an index outside 0..64.
uint32_t Palette_GetColour(int32_t index);
// Copies the four bytes; nothing for a null destination or a bad index.
void Palette_CopyColour(uint8_t *destination, int32_t index);
// Colour_Lerp of palette colours i and j (a bad index counts as colour 0).
uint32_t Palette_LerpColours(int32_t i, int32_t j, float t);
