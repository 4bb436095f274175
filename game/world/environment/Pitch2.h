// The pitch: four layered grass models whose textures come from the grass
// archive of the mowing pattern and time of day (base grass, mowing stripes
// through the destination alpha, two wear layers whose palettes move from
// fresh to worn grass minute by minute).
#pragma once
#include <cstdint>

constexpr int PITCH2_LAYERS = 4;
constexpr int PITCH2_PATTERNS = 8;
constexpr int PITCH2_ENTRIES_PER_PATTERN = 20;

enum Pitch2Result {
    PITCH2_OK = 0,
    PITCH2_NO_ARCHIVE = 1,     // a pitch archive is missing or not a BIGF image
    PITCH2_PATTERN_MISSING = 2, // the grass archive lacks the pattern: pattern 0 drawn instead
    PITCH2_BAD_ENTRY = 3,       // a texture or model entry was refused
};

// Layer switches to 1; the wear switch from the environment's pitch-wear word.
void Pitch2_Reset();
// Loads masks, grass and wear textures, palettes and layer models for the
// conditions, then rebuilds the wear in full. A result other than 0 is
// reported; what did load is kept and drawn.
int Pitch2_Init(int weather, int timeOfDay, int stadium);
// Wear step for the shown match minute; every frame. 0.
int Pitch2_Update(int minute);
// Draws layer 0..3 with that layer's colour writes. 0.
int Pitch2_RenderLayer(int layer);
// Frees all Pitch2_Init made. Safe when nothing is loaded.
void Pitch2_DeInit();

// The mowing pattern of the next match (the front end) and in force.
void Pitch2_SetPattern(int pattern);
int Pitch2_GetPattern();
// The pattern whose grass entries were loaded (0 after a fallback).
int Pitch2_GetLoadedPattern();
// The first grass-archive entry of a pattern and time of day: 20 p (+10 at night).
int Pitch2_GetGrassEntry(int pattern, int timeOfDay);
// The colour-write mask (bit 0 red .. bit 3 alpha) of a layer; 0 for no layer.
uint32_t Pitch2_GetColourMask(int layer);
// A layer's switch (1 drawn).
void Pitch2_SetLayerOn(int layer, int on);
int Pitch2_IsLayerOn(int layer);
// Whether the layer's model was loaded.
int Pitch2_HasLayerModel(int layer);
// 1 when every material of the layer's model has textures that all blend
// one, zero, add: the layer covers what lies under it, so it can be drawn
// with blending off for the same picture. 0 without a model or with any
// untextured or blending material.
int Pitch2_IsLayerOpaque(int layer);

// Wear debug hooks: an override percentage applied over all entries at each
// update (percent < 0 ends it), and the full-wear flag, which forces minute
// 90; toggling it refreshes the pitch at once. Answers the new flag.
void Pitch2_SetWearOverride(int percent);
int Pitch2_ToggleWear();
int Pitch2_IsWearOn();

// Wear state for the tests and the debug display.
float Pitch2_GetWear();
int Pitch2_GetPaletteCursor();
int Pitch2_GetLastMinute();
// The live 256 colours of wear texture P (0) or Q (1); fresh P, worn P,
// fresh Q, worn Q are 2..5.
const uint32_t *Pitch2_GetPalette(int which);
