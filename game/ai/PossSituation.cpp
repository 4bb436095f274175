#include "game/ai/PossSituation.h"

void PossSituation_Init() {}
void PossSituation_InitB() {}
void PossSituation_Reset() {}
void PossSituation_Update() {}
