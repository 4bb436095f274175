#include "game/characters/BodyLoad.h"

namespace {
int s_initialised;
}

void BodyLoad_Init(int) { s_initialised = 1; }
void BodyLoad_DeInit() { s_initialised = 0; }
int BodyLoad_IsInitialised() { return s_initialised; }
