#include "game/ai/TeamPosition.h"

#include "game/shell/ServiceLog.h"

void TeamPosition_Init() { ServiceLog_Record("TeamPosition_Init", 0); }
void TeamPosition_Reset() { ServiceLog_Record("TeamPosition_Reset", 0); }
void TeamPosition_Update() { ServiceLog_Record("TeamPosition_Update", 0); }
void TeamPosition_RestartReset() { ServiceLog_Record("TeamPosition_RestartReset", 0); }
