#include "game/characters/HeadLoad.h"

namespace {
int s_initialised;
}

void HeadLoad_Init(int) { s_initialised = 1; }
void HeadLoad_DeInit() { s_initialised = 0; }
int HeadLoad_IsInitialised() { return s_initialised; }

void HeadLoad_Update() {}
void HeadLoad_OpenArchives() {}
void HeadLoad_CloseArchives() {}
void HeadLoad_LoadShared() {}
void HeadLoad_Finish() {}

void *HeadLoad_CreateHead(void *, int, int) { return nullptr; }
void HeadLoad_ApplyHeadTextures(void *, void *, void *) {}
void HeadLoad_ReleaseHair(void *, int) {}
void *HeadLoad_GetEyeball() { return nullptr; }
void Man_AttachHeadAndHair(Man *) {}
