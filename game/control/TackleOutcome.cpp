#include "game/control/TackleOutcome.h"

void TackleOutcome_Init() {}
void TackleOutcome_Reset() {}
