#include "game/ui/MenuNav.h"

void MenuNav_PollPorts() {}
int MenuNav_GetPortAction(int) { return MENUNAV_NO_ACTION; }
