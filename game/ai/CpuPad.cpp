#include "game/ai/CpuPad.h"

#include "game/shell/ServiceLog.h"

void CpuPad_Init() { ServiceLog_Record("CpuPad_Init", 0); }
void CpuPad_Reset() { ServiceLog_Record("CpuPad_Reset", 0); }
