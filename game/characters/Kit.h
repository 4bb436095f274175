// Team kits. A kit part is a palettised pattern texture from "kits\kits.big"
// picked by design number; its palette entries 0..2 are replaced by the
// team's colours. Designs and colours come from "worlddat\KITS.DAT" (370
// records of 76 bytes) or from the record a custom team carries. A match
// makes four kits ("HM", "HG", "AM", "AG") and points the body models'
// kit slots at their part textures; boots and gloves come from
// "kits\common.big". The start-up also makes the "SHIRTBACK" render target
// and the three shirt fonts the shirt lettering draws with.
#pragma once

#include "Core/graphics/Blitter2D.h"

#include <cstdint>

struct FontRecord;
struct Man;
struct PaletteRecord;
struct SmodelRecord;
struct TextureRecord;
struct ViewportRecord;

constexpr int KIT_PARTS = 14;
constexpr int KIT_RECORDS = 370;
constexpr int KIT_RECORD_BYTES = 76;
constexpr uint32_t KIT_FILE_BYTES = KIT_RECORDS * KIT_RECORD_BYTES; // 28,120
constexpr int KIT_SHARED_TEXTURES = 15;
constexpr int KIT_FONTS = 3;

// Kit styles: 0 keeper long sleeves, 1 keeper short sleeves, 2 training,
// 3 outfield long sleeves, 4 outfield short sleeves.
enum : int { KIT_STYLE_KEEPER_LONG = 0, KIT_STYLE_KEEPER_SHORT = 1, KIT_STYLE_TRAINING = 2,
             KIT_STYLE_LONG = 3, KIT_STYLE_SHORT = 4 };

// The sleeves a club's finished kits come with.
enum : int { KIT_SLEEVES_LONG = 0, KIT_SLEEVES_SHORT = 1, KIT_SLEEVES_BOTH = 2 };

// One strip of a KITS.DAT record: shirt design and colours, shorts design
// and colours, sock colours (colours are kit colour indices 0..35).
struct KitStrip {
    int32_t shirtDesign;
    int32_t shirt[3];
    int32_t shortsDesign;
    int32_t shorts[2];
    int32_t socks[2];
};

// A KITS.DAT record as read (the file's layout is little-endian words:
// team id, then the first and the second strip's nine words each).
struct KitRecord {
    int32_t teamId;
    KitStrip strips[2]; // [0] first strip, [1] second strip
};

// One composited kit.
struct Kit {
    TextureRecord *shirtBack;           // the part 7 texture once built
    uint32_t numberColour1, numberColour2; // shirt number lettering
    uint32_t nameColour1, nameColour2;     // shirt name and its outline
    TextureRecord *parts[KIT_PARTS];    // null for parts the style does not load
    int32_t archedName;                 // 1: the name is drawn along an arc
    int32_t nameHeight;                 // y of the name on the 256 x 256 shirt back
    int32_t numberHeight;               // y of the number
    PaletteRecord *numberPalette;       // the number font's palette in this kit's colours
    TextureRecord *distanceTextures[2]; // distance fading; nothing fills these
    void *distanceObjects[2];
    PaletteRecord *distanceBasePalettes[2][2];
    PaletteRecord *distancePalettes[2][5];
    int32_t shared;                     // 1: a training kit on the shared textures
    int32_t style;                      // 0..4
    int32_t strip;                      // 1 first strip, 0 second strip
    uint32_t colourCache[3][KIT_PARTS]; // the colours last written into each part's palette
    int32_t distanceLevel;              // last distance level applied; -1 at creation
};

// Start-up: the "SHIRTBACK" target and its viewport, the shirt fonts,
// "kits\common.big" and KITS.DAT (read only at exactly 28,120 bytes).
// Missing fonts or common textures are reported once; the game runs on.
void Kit_Init();
void Kit_Shutdown();
// 1 from Kit_Init to Kit_Shutdown.
int Kit_IsInitialised();
// The three shirt fonts from a whole "KitFonts.big" image (Kit_Init reads
// the file through it): those held before are freed first; a font whose
// entries are missing or refused is reported and left out. The number
// font's palette becomes the base number palette. Answers the fonts loaded.
int Kit_LoadFonts(const void *image, uint32_t size);
void Kit_FreeFonts();

// Reads a KITS.DAT image into 370 records; 0, or 1 (nothing written) when
// it is not exactly 28,120 bytes.
int Kit_ReadTable(const void *data, uint32_t size, KitRecord out[KIT_RECORDS]);
// Replaces the held table from an image (the rules of Kit_ReadTable; a
// refused image leaves the table zero). 0 when taken.
int Kit_LoadTable(const void *data, uint32_t size);
// The record of a team: custom teams (below -1) their own record, null
// when none; others the first record whose id equals the full id.
const KitRecord *Kit_GetRecord(int32_t teamId);

// A new kit into *out (null on refusal): lettering colours, colour caches,
// then Kit_Build. 0, or 1 when memory runs out.
int Kit_Create(Kit **out, int32_t teamId, int32_t kitChoice, int32_t strip, int32_t style, const char *name);
// (Re)builds a kit for its strip: designs and colours from the team's
// record (keeper colours for styles 0..2 or the colour mode override), the
// parts of the style loaded (pixels into existing textures on a rebuild)
// and coloured.
void Kit_Build(Kit *kit, int32_t teamId, const char *name, int32_t style);
// Releases the kit's textures and palettes, frees it and clears the pointer.
void Kit_Destroy(Kit **kit);
// Kits made and not yet destroyed.
int Kit_GetLiveCount();

// Points the model's kit slots at the kit's part textures ("SHIR_B" at the
// "SHIRTBACK" target; "GLOVE" without a kit glove at the default glove).
void Kit_ApplyToModel(Kit *kit, SmodelRecord *model);
// Every slot named "SHIR_B" (from its third character) gets the texture.
void Kit_SetShirtBackTexture(SmodelRecord *model, TextureRecord *texture);
// Boots and gloves for the Man's three bodies: a custom player's own
// colours, else his boot colour and the default gloves.
void Kit_ApplyBootsAndGloves(Man *man, int32_t teamId, int32_t playerId);
// The first boot (glove) slot gets boot colour 0..9 (glove colour 0..5);
// 1 when a slot was found.
int Kit_ApplyBootTexture(SmodelRecord *model, int colour);
int Kit_ApplyGloveTexture(SmodelRecord *model, int colour);

// Whether the team's kit comes in the style; out-of-range choices answer
// as a club without finished kits.
int Kit_HasStyle(int32_t teamId, int32_t kitChoice, int32_t strip, int32_t style);

// The match's home and away chosen strip blocks (null without a record).
const KitStrip *Kit_GetTeamAColours();
const KitStrip *Kit_GetTeamBColours();
// Shirt colour 1 of each side's chosen strip as ARGB (0 without a record).
void Kit_GetTeamShirtColours(uint32_t *home, uint32_t *away);
// Case 0..3 (home first/second strip against away first/second): 1 when
// the two share a shirt colour.
int Kit_Clash(int kase);
// 1 when either side's chosen strip has shirt colour 1 black (7).
int Kit_TeamWearsBlack();

// 1 when the strip changed.
int Kit_SetStrip(Kit *kit, int32_t strip);
void Kit_SetKeeperColourMode(int32_t unused, int32_t flag);
int32_t Kit_GetKeeperColourMode();

// Palette entries 0..2 of a part (the second colour's red and the third's
// green nudged so the three stay distinct); nothing when unchanged.
void Kit_SetPartColours(Kit *kit, int part, uint32_t c0, uint32_t c1, uint32_t c2);
// As above with equal neighbours reordered.
void Kit_SetPartColoursDistinct(Kit *kit, int part, uint32_t a, uint32_t b, uint32_t c);
void Kit_SetShirtColours(Kit *kit, const uint32_t colours[3]);
void Kit_SetShortsColours(Kit *kit, const uint32_t colours[3]);
void Kit_SetSockColours(Kit *kit, const uint32_t colours[2]);
void Kit_LoadShirt(Kit *kit, int32_t design, const char *name);
void Kit_LoadShorts(Kit *kit, int32_t design, const char *name);
void Kit_LoadSocks(Kit *kit, int32_t design, const char *name);
void Kit_LoadPart(Kit *kit, int part, int32_t design, const char *name);
// "kits\kits.big" held in memory around a build; 0, or 1 when missing.
int Kit_OpenArchive();
void Kit_CloseArchive();
int Kit_IsArchiveOpen();
// Archive entry of a part for design n (-1 for a part out of range).
int Kit_PartEntry(int part, int32_t design);
// Whether the style loads the part.
int Kit_StyleLoadsPart(int style, int part);

TextureRecord *Kit_GetShirtBackTexture(const Kit *kit);
// The lettering colour table (0xff000000 outside 0..35).
uint32_t Kit_GetTextColour(int index);
void Kit_SetTextColours(Kit *kit, int32_t teamId, int32_t strip, int32_t style);
// The kit's number palette released (the number font gets its base colours
// back when it shows others); Kit_Destroy does this.
void Kit_ReleaseNumberPalette(Kit *kit);
void Kit_SelectDistancePalette(Kit *kit, int index, float factor);

// Training kits on the shared textures of "kits\training.big".
int Kit_CreateShared(Kit **out, int32_t strip, int32_t style);

// What the start-up made, for the shirt lettering.
TextureRecord *Kit_GetShirtBackTarget();
ViewportRecord *Kit_GetShirtBackViewport();
FontRecord *Kit_GetFont(int index);
// The number font's palette as loaded (256 colours).
const uint32_t *Kit_GetBaseNumberPalette();
// A "kits\common.big" texture by name (case ignored), null when absent.
TextureRecord *Kit_FindCommonTexture(const char *name);
// The text list of "kits\common.big" entry 0 and its size.
const char *Kit_GetClubList(uint32_t *size);

// Reports of missing or refused kit data (stderr and the file log).
int Kit_GetReportCount();
const char *Kit_GetLastReport();

// Names and numbers on shirt backs. Close men share the kit's 256 x 256
// render target, "SHIRTBACK", redrawn for each of them just before he is
// drawn; distant men carry a texture of their own, composed once on the
// processor (base shirt back, name, number, box-filtered mips). The kit
// start-up owns the target, the three shirt fonts and the number font's base
// palette; each kit carries its lettering colours and number palette.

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
