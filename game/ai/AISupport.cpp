#include "game/ai/AISupport.h"

#include "game/shell/ServiceLog.h"

void AISupport_Init() { ServiceLog_Record("AISupport_Init", 0); }
void AISupport_Restart() { ServiceLog_Record("AISupport_Restart", 0); }
void AISupport_Reset() { ServiceLog_Record("AISupport_Reset", 0); }
