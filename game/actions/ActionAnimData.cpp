#include "game/actions/ActionAnimData.h"

#include "game/shell/ServiceLog.h"

void ActionAnimData_Init() { ServiceLog_Record("ActionAnimData_Init", 0); }
void ActionAnimData_InitB() { ServiceLog_Record("ActionAnimData_InitB", 0); }
void ActionAnimData_Reset() { ServiceLog_Record("ActionAnimData_Reset", 0); }
