#include "game/ui/Layout.h"

namespace {
int s_initialised;
}

void Layout_Init() { s_initialised = 1; }
void Layout_Shutdown() { s_initialised = 0; }
int Layout_IsInitialised() { return s_initialised; }
int Layout_GetPrimaryPort() { return 0; }

namespace {
int s_activePort;
}

void Layout_SetActivePort(int port)
{
    if (port >= 0 && port < 4) s_activePort = port;
}

int Layout_GetActivePort() { return s_activePort; }
