// Front-end sprites: named rectangles of textures from
// "frontend\textures.big", declared by the script "frontend\sprites.lua" as
// the global table `sprites`, with a hotspot, an optional frame grid and
// mirroring. Load-on-demand sprites get their texture only when asked.
#pragma once
#include "Core/graphics/Blitter2D.h"

#include <cstdint>

struct TextureRecord;

enum { FESPRITE_NAME_SIZE = 32, FESPRITE_TEXTURE_KEY = 15, FESPRITE_SPARE = 10 };

struct FeSpriteRecord {
    uint8_t uvGiven;
    Blitter2DSprite draw; // colour, texture coordinates, screen rectangle, depth
    TextureRecord *texture;
    char name[FESPRITE_NAME_SIZE];
    char textureName[FESPRITE_NAME_SIZE];
    char highlightName[FESPRITE_NAME_SIZE];
    uint32_t colour;
    float uv[4]; // pixels, in the order a, c, b, d of the script's {a, b, c, d}
    float baseU, baseV;
    float frameWidth, frameHeight;
    float hotspotX, hotspotY;
    uint8_t loadOnDemand;
    uint16_t frameCount;
    uint8_t secondFrame;
    uint8_t framesPerRow;
    uint8_t xMirror, yMirror;
    int32_t textureOption; // 1: the texture is loaded with option 0x4000
};

// Runs "frontend\sprites.lua" (open script host) and builds the table from
// `sprites` with textures from "frontend\textures.big". 0 when the table
// was built; 1 when the script or the archive is missing.
int FeSprite_LoadAll();
// Releases every texture and frees the table.
void FeSprite_FreeAll();
// First sprite named exactly `name` (case-sensitive); null when absent.
FeSpriteRecord *FeSprite_Find(const char *name);
// The next spare record, named; null when the table is full.
FeSpriteRecord *FeSprite_Add(const char *name);
int32_t FeSprite_GetCount();
int32_t FeSprite_GetCapacity();
// Load and release of a (load-on-demand) sprite's texture by name.
void FeSprite_LoadTexture(const char *name);
void FeSprite_UnloadTexture(const char *name);
// Loads the record's texture from "frontend\textures.big" when it has none,
// then sets its coordinates (uv rectangle or the whole texture) and size.
void FeSprite_LoadOnDemand(FeSpriteRecord *sprite);
// Drops the record's texture (destroyed once no other sprite shares it);
// the record keeps its settings and can load again.
void FeSprite_ReleaseTexture(FeSpriteRecord *sprite);

// ---- one record
void FeSprite_Reset(FeSpriteRecord *sprite);
// Shares the live texture of the name's first 15 characters, or reads
// "<name>.dds" (from the open archive, or as a plain file under `prefix`).
// True when the record has a texture.
bool FeSprite_LoadSpriteTexture(FeSpriteRecord *sprite, const char *textureName, bool fromArchive,
                                const char *prefix);
// Opens `archive` (closing any open one), loads the record's texture from
// it and closes it; a null archive reads the plain file.
bool FeSprite_LoadSpriteTextureFromArchive(FeSpriteRecord *sprite, const char *archive);
// From the uv rectangle (fromRect) or from the base corner and frame size.
void FeSprite_SetUV(FeSpriteRecord *sprite, bool fromRect);
// Frame size from the coordinates and texture; the rectangle follows.
void FeSprite_UpdateSize(FeSpriteRecord *sprite);
void FeSprite_SetX(FeSpriteRecord *sprite, float x);
void FeSprite_SetY(FeSpriteRecord *sprite, float y);
void FeSprite_SetPosition(FeSpriteRecord *sprite, float x, float y);
void FeSprite_SetHighlightName(FeSpriteRecord *sprite, const char *name);
// The four texture coordinates (0..1) with the base corner at (uLeft, vTop);
// the frame size and rectangle follow the texture.
void FeSprite_SetTextureRect(FeSpriteRecord *sprite, float uLeft, float vTop, float uRight, float vBottom);
// The four texture coordinates only: base corner and size stay.
void FeSprite_SetTextureCoords(FeSpriteRecord *sprite, float uLeft, float vTop, float uRight, float vBottom);
// The colour it is drawn with (bytes, kept as ARGB).
void FeSprite_SetColour(FeSpriteRecord *sprite, int r, int g, int b, int a);
// The sprite's own colour, as the sprite table gives it (bytes, ARGB).
void FeSprite_SetDefaultColour(FeSpriteRecord *sprite, int r, int g, int b, int a);
// Pixel size of the loaded texture; 0 without one.
float FeSprite_GetTextureWidth(const FeSpriteRecord *sprite);
float FeSprite_GetTextureHeight(const FeSpriteRecord *sprite);
// Draws the record as it is (nothing without a texture).
void FeSprite_Draw(FeSpriteRecord *sprite);
// Draws frame n of the grid (n <= 0: the sprite as is), mirrored as set;
// the record's coordinates are the same afterwards.
void FeSprite_DrawFrame(FeSpriteRecord *sprite, int32_t n);
