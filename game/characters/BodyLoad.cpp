#include "game/characters/BodyLoad.h"

namespace {
int s_initialised;
}

void BodyLoad_Init(int) { s_initialised = 1; }
void BodyLoad_DeInit() { s_initialised = 0; }
int BodyLoad_IsInitialised() { return s_initialised; }

void BodyLoad_LoadBodyType(int) {}
void BodyLoad_LoadSkinTextures(int, int) {}
void *BodyLoad_CreateBody(int, int) { return nullptr; }
void *BodyLoad_FindBone(void *, const char *, int *outIndex)
{
    if (outIndex) *outIndex = -1;
    return nullptr;
}
