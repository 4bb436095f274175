#include "game/ai/AISchedule.h"

namespace {
int s_mode = 6;
int s_modeChanged;
} // namespace

void AISchedule_PostEvent(int event)
{
    s_mode = event;
    s_modeChanged = 1;
}

int AISchedule_GetMode() { return s_mode; }
int AISchedule_ModeChanged() { return s_modeChanged; }

void AISchedule_Init()
{
    s_mode = 6;
    s_modeChanged = 0;
}
void AISchedule_InitThinkOrder() {}
void AISchedule_Restart() {}
void AISchedule_RestartThinkOrder() {}
void AISchedule_FrameStart() { s_modeChanged = 0; }
void AISchedule_RestartReset() {}
void AISchedule_Update() {}
void AISchedule_Reset() {}
void AISchedule_ResetThinkOrder() {}
