#include "game/ai/PossStage.h"

void PossStage_Init(int) {}
void PossStage_Reset(int) {}
void PossStage_Update() {}
