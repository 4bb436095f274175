#include "game/ai/PossPipeline.h"

void PossPipeline_Init() {}
void PossPipeline_InitB() {}
void PossPipeline_Reset() {}
void PossPipeline_ResetB() {}
void PossPipeline_ResetC() {}
