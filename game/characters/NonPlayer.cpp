#include "game/characters/NonPlayer.h"

void NonPlayer_StartLoading() {}
void NonPlayer_Load() {}
void NonPlayer_Release() {}
void NonPlayer_ResetVisibility() {}

namespace {
int s_flag;
}

void NonPlayer_SetFlag(int flag) { s_flag = flag; }
int NonPlayer_GetFlag() { return s_flag; }
void Morph_AllocWork() {}
void Morph_FreeWork() {}
void Man_ApplyBodyMorphs(Man *, int, const float *) {}
