#include "game/screens/Options.h"

#include "game/data/GameSettings.h"

namespace {
int s_arrows[4];
}

void Options_SetPortArrows(int port, int arrowMode)
{
    if (port >= 0 && port < 4) s_arrows[port] = arrowMode;
}

int Options_GetPortArrows(int port) { return port >= 0 && port < 4 ? s_arrows[port] : 0; }

int Options_GetPlayerArrows() { return GameSettings_GetPlayerArrows(); }

int Options_GetScoreDisplay() { return GameSettings_GetScoreDisplay(); }
