#include "game/characters/Kit.h"

namespace {
int s_initialised;
}

void Kit_Init() { s_initialised = 1; }
void Kit_DeInit() { s_initialised = 0; }
int Kit_IsInitialised() { return s_initialised; }
