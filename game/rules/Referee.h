// What presentation asks of the referee between periods.
#pragma once

// Prepares the period about to start: for the shoot-out (period 5) the
// controller enters shoot-out mode and its first kick is set up.
void Referee_PreparePeriod(int period);
// Every computer-controlled team plans its substitutions.
void Referee_PlanCpuSubstitutions();
// The men waiting to leave the pitch: the one sent off (A) and the injured
// one (B) are removed.
void Referee_ApplyPendingRemovalA();
void Referee_ApplyPendingRemovalB();
