#include "game/actions/ActionTimer.h"

#include "game/shell/ServiceLog.h"

void ActionTimer_Init() { ServiceLog_Record("ActionTimer_Init", 0); }
void ActionTimer_InitB() { ServiceLog_Record("ActionTimer_InitB", 0); }
void ActionTimer_Restart() { ServiceLog_Record("ActionTimer_Restart", 0); }
void ActionTimer_Reset() { ServiceLog_Record("ActionTimer_Reset", 0); }
void ActionTimer_ResetB() { ServiceLog_Record("ActionTimer_ResetB", 0); }
void ActionTimer_RestartReset() { ServiceLog_Record("ActionTimer_RestartReset", 0); }
