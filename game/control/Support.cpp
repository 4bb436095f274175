#include "game/control/Support.h"

#include "game/shell/ServiceLog.h"

void Support_Init() { ServiceLog_Record("Support_Init", 0); }
void Support_InitB() { ServiceLog_Record("Support_InitB", 0); }
void Support_Hook() { ServiceLog_Record("Support_Hook", 0); }
void Support_UpdateGrid() { ServiceLog_Record("Support_UpdateGrid", 0); }
