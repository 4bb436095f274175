#include "game/ui/Layout.h"

#include "game/shell/ServiceLog.h"

void Layout_Init() { ServiceLog_Record("Layout_Init", 0); }
int Layout_GetPrimaryPort() { return 0; }
