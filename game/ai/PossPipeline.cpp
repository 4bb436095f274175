#include "game/ai/PossPipeline.h"

#include "game/shell/ServiceLog.h"

void PossPipeline_Init() { ServiceLog_Record("PossPipeline_Init", 0); }
void PossPipeline_InitB() { ServiceLog_Record("PossPipeline_InitB", 0); }
void PossPipeline_Reset() { ServiceLog_Record("PossPipeline_Reset", 0); }
void PossPipeline_ResetB() { ServiceLog_Record("PossPipeline_ResetB", 0); }
void PossPipeline_ResetC() { ServiceLog_Record("PossPipeline_ResetC", 0); }
