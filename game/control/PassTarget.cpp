#include "game/control/PassTarget.h"

void PassTarget_RetargetMan(Footballer *) {}

float PassTarget_GetDefaultLoft() { return 0.0174533f; }

#include "game/shell/ServiceLog.h"

void PassTarget_Init() { ServiceLog_Record("PassTarget_Init", 0); }
void PassTarget_InitB() { ServiceLog_Record("PassTarget_InitB", 0); }
void PassTarget_UpdateForHolder(Footballer *) { ServiceLog_Record("PassTarget_UpdateForHolder", 0); }
