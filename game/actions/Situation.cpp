#include "game/actions/Situation.h"

#include "game/shell/ServiceLog.h"

void Situation_Init() { ServiceLog_Record("Situation_Init", 0); }
void Situation_ResetHook() { ServiceLog_Record("Situation_ResetHook", 0); }
