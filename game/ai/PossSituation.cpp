#include "game/ai/PossSituation.h"

void PossSituation_Init() {}
void PossSituation_InitDirectionTable() {}
void PossSituation_Reset() {}
void PossSituation_Update() {}
