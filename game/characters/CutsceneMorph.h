// The cutscene morph tracks: the named face morphs the cutscenes play.
#pragma once
#include "game/characters/AnimBank.h"

#include <cstdint>

// The in-memory reader (takes the heap block it then owns, or refuses and
// frees it). 0 on success.
int CutsceneMorph_Parse(void *image, uint32_t size, const char *name);

int CutsceneMorph_Load();
void CutsceneMorph_Free();
int CutsceneMorph_GetCount();
int CutsceneMorph_GetIndex(int i);
const char *CutsceneMorph_GetName(int i);
const MorphTrackSet *CutsceneMorph_Get(int i);
