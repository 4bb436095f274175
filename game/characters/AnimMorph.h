// Morph tracks of the bank's slots: the face morphs an animation plays.
#pragma once
#include "game/characters/AnimBank.h"

#include <cstdint>

// The in-memory reader (takes the heap block it then owns, or refuses and
// frees it). 0 on success.
int AnimMorph_Parse(void *image, uint32_t size, const char *name);

int AnimMorph_Load(int frontEnd);
void AnimMorph_Free();
// The slot's morph track set (no data when the slot has none); none
// outside the loaded slots.
const MorphTrackSet *AnimMorph_Get(int slot);
