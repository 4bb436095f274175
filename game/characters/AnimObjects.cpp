#include "game/characters/AnimObjects.h"

void AnimObjects_Init(int) {}
void AnimObjects_DeInit() {}
