#include "game/ai/PossPipeline.h"

void PossPipeline_Init() {}
void PossPipeline_InitHook() {}
void PossPipeline_Reset() {}
void PossPipeline_ResetHook() {}
void PossPipeline_ResetContexts() {}
