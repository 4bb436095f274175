#include "game/ai/AISchedule.h"

void AISchedule_PostEvent(int) {}

void AISchedule_Init() {}
void AISchedule_InitB() {}
void AISchedule_Restart() {}
void AISchedule_RestartB() {}
void AISchedule_FrameStart() {}
void AISchedule_RestartReset() {}
void AISchedule_Update() {}
void AISchedule_Reset() {}
void AISchedule_ResetB() {}
