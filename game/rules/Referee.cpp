#include "game/rules/Referee.h"

#include "game/rules/Restart.h"

void Referee_PreparePeriod(int period) { Restart_BeginShootout(period); }
