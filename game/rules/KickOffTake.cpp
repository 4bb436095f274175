#include "game/rules/KickOffTake.h"

void KickOffTake_OnPress(Footballer *) {}
