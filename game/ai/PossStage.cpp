#include "game/ai/PossStage.h"

#include "game/shell/ServiceLog.h"

void PossStage_Init(int a0) { ServiceLog_Record("PossStage_Init", a0); }
void PossStage_Reset(int a0) { ServiceLog_Record("PossStage_Reset", a0); }
void PossStage_Update() { ServiceLog_Record("PossStage_Update", 0); }
