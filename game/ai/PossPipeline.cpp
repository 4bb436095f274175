/*
 * Routes both init entries to one dribble table setup; of the resets, only
 * PossPipeline_ResetContexts does work.
 */
#include "game/ai/PossPipeline.h"

#include "game/ai/DribbleMoves.h"
#include "game/ai/PossessorBrain.h"

void PossPipeline_Init() { DribbleMoves_Init(); }
void PossPipeline_InitHook() { DribbleMoves_Init(); }
void PossPipeline_Reset() {}
void PossPipeline_ResetHook() {}
void PossPipeline_ResetContexts() { PossessorBrain_ResetAll(); }
