#include "game/ui/MenuNav.h"

#include "game/shell/ServiceLog.h"

void MenuNav_PollPorts() { ServiceLog_Record("MenuNav_PollPorts", 0); }
int MenuNav_GetPortAction(int) { return MENUNAV_NO_ACTION; }
