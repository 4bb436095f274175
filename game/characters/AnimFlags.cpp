#include "game/characters/AnimFlags.h"

void AnimFlags_Init() {}
void AnimFlags_Restart() {}
void AnimFlags_Reset() {}
