#include "game/characters/NonPlayer.h"

void NonPlayer_StartLoading() {}
void NonPlayer_Load() {}
void NonPlayer_Release() {}
void NonPlayer_ResetVisibility() {}
