// What presentation asks of the referee between periods.
#pragma once

// Prepares the period about to start: for the shoot-out (period 5) the
// controller enters shoot-out mode and its first kick is set up.
void Referee_PreparePeriod(int period);
