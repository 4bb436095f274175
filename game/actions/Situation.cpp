#include "game/actions/Situation.h"

void Situation_Init() {}
void Situation_ResetHook() {}
