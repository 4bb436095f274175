#include "game/actions/PowerKick.h"

void PowerKick_StartPass(Footballer *) {}
