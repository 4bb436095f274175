#include "game/ai/ActionAttr.h"

#include "game/shell/ServiceLog.h"

void ActionAttr_Init() { ServiceLog_Record("ActionAttr_Init", 0); }
void ActionAttr_Restart() { ServiceLog_Record("ActionAttr_Restart", 0); }
void ActionAttr_Hook() { ServiceLog_Record("ActionAttr_Hook", 0); }
