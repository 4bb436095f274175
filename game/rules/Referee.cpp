/*
 * Forwards each request straight to the Restart controller and keeps no state of its own.
 */
#include "game/rules/Referee.h"

#include "game/rules/Restart.h"

void Referee_PreparePeriod(int period) { Restart_BeginShootout(period); }

void Referee_PlanCpuSubstitutions() { Restart_DoCpuSubstitutions(); }
void Referee_ApplyPendingRemovalA() { Restart_RemoveSentOffMan(); }
void Referee_ApplyPendingRemovalB() { Restart_RemoveInjuredMan(); }
