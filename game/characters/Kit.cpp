#include "game/characters/Kit.h"

namespace {
int s_initialised;
}

void Kit_Init() { s_initialised = 1; }
void Kit_DeInit() { s_initialised = 0; }
int Kit_IsInitialised() { return s_initialised; }

void Kit_ApplyToModel(int, void *) {}
void Kit_ApplyBootsAndGloves(Man *, int, int) {}
void Kit_LayoutShirtText(Man *) {}
void *Kit_CreateShirtBackTexture(Man *) { return nullptr; }
void Kit_SetShirtBackTexture(void *, void *) {}
