/*
 * Every entry has an empty body, so call order changes nothing.
 */
#include "game/ai/PossBrain.h"

void PossBrain_Init() {}
void PossBrain_Reset() {}
void PossBrain_ControlGained() {}
void PossBrain_Update() {}
void PossBrain_UpdateHolder() {}
void PossBrain_RestartReset() {}
