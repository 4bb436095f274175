#include "game/ai/AISchedule.h"

#include "game/shell/ServiceLog.h"

void AISchedule_PostEvent(int event) { ServiceLog_Record("AISchedule_PostEvent", event); }

void AISchedule_Init() { ServiceLog_Record("AISchedule_Init", 0); }
void AISchedule_InitB() { ServiceLog_Record("AISchedule_InitB", 0); }
void AISchedule_Restart() { ServiceLog_Record("AISchedule_Restart", 0); }
void AISchedule_RestartB() { ServiceLog_Record("AISchedule_RestartB", 0); }
void AISchedule_FrameStart() { ServiceLog_Record("AISchedule_FrameStart", 0); }
void AISchedule_RestartReset() { ServiceLog_Record("AISchedule_RestartReset", 0); }
void AISchedule_Update() { ServiceLog_Record("AISchedule_Update", 0); }
void AISchedule_Reset() { ServiceLog_Record("AISchedule_Reset", 0); }
void AISchedule_ResetB() { ServiceLog_Record("AISchedule_ResetB", 0); }
