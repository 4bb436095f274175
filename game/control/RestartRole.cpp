#include "game/control/RestartRole.h"

#include "game/shell/ServiceLog.h"

void RestartRole_Init() { ServiceLog_Record("RestartRole_Init", 0); }
void RestartRole_Reset() { ServiceLog_Record("RestartRole_Reset", 0); }
void RestartRole_Hook() { ServiceLog_Record("RestartRole_Hook", 0); }
