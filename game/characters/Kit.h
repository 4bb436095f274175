// Stands in for the team kits until they are built: the start-up reads no
// kit data and makes no render targets, a kit is a record of what was asked
// for with no textures, and no team offers a choice of sleeve styles.
#pragma once

#include <cstdint>

// Kit data and kit render targets (start-up) and their shutdown.
void Kit_Init();
void Kit_DeInit();
// 1 from Kit_Init to Kit_DeInit.
int Kit_IsInitialised();

struct PaletteRecord;
struct TextureRecord;

enum { KIT_PARTS = 14 };

// One made kit. The lettering fields (shirt back, colours, heights, number
// palette) are read by the shirt lettering; the team, choice and two-letter
// name ("HM", "HG", "AM", "AG") are this stand-in's own bookkeeping.
struct Kit {
    TextureRecord *shirtBackTexture;
    uint32_t numberColour1, numberColour2;
    uint32_t nameColour1, nameColour2; // colour and outline colour of the name
    TextureRecord *partTextures[KIT_PARTS];
    int32_t archedName;   // 1: the name is drawn along an arc
    int32_t nameHeight;   // 26
    int32_t numberHeight; // 82
    PaletteRecord *numberPalette;
    TextureRecord *distanceTextures[2];
    void *distanceObjects[2];
    PaletteRecord *distancePalettes[2][2];
    PaletteRecord *distanceLevelPalettes[2][5];
    int32_t shared; // a training kit on the shared textures
    int32_t style;  // 0..4
    int32_t strip;  // 1 first strip, 0 second strip
    uint32_t colourCaches[3][KIT_PARTS];
    int32_t distanceLevel;
    int32_t teamId;
    int32_t kitChoice;
    char name[3];
    int32_t inUse;
};

// Makes a team's kit of one style into *out; 0 on success, 1 when no record
// is left (then *out is null).
int Kit_Create(Kit **out, int teamId, int kitChoice, int strip, int style, const char *name);
// Releases a kit made by Kit_Create and clears the pointer; null is ignored.
void Kit_Destroy(Kit **kit);
// 1 when the team's kit of that choice and strip comes in the style (no
// team's does until the kit data is read).
int Kit_HasStyle(int teamId, int kitChoice, int strip, int style);
// Kits made and not yet destroyed.
int Kit_GetLiveCount();

struct Man;
// Per-man kit work: nothing is composited while no kit has textures.
void Kit_ApplyToModel(Kit *kit, void *model);
void Kit_ApplyBootsAndGloves(Man *man, int teamId, int headId);
void Kit_SetShirtBackTexture(void *model, void *texture);
