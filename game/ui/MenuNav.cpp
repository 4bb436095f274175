/*
 * Stores one suppress flag per port, as 0 or 1; MenuNav_GetPortAction does not consult it.
 */
#include "game/ui/MenuNav.h"

namespace {
int s_suppress[4];
}

void MenuNav_PollPorts() {}
int MenuNav_GetPortAction(int) { return MENUNAV_NO_ACTION; }

void MenuNav_SetSuppress(int port, int on)
{
    if (port >= 0 && port < 4) s_suppress[port] = on ? 1 : 0;
}

int MenuNav_GetSuppress(int port) { return port >= 0 && port < 4 ? s_suppress[port] : 0; }
