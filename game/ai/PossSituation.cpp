#include "game/ai/PossSituation.h"

#include "game/shell/ServiceLog.h"

void PossSituation_Init() { ServiceLog_Record("PossSituation_Init", 0); }
void PossSituation_InitB() { ServiceLog_Record("PossSituation_InitB", 0); }
void PossSituation_Reset() { ServiceLog_Record("PossSituation_Reset", 0); }
void PossSituation_Update() { ServiceLog_Record("PossSituation_Update", 0); }
