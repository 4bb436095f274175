#include "game/control/TackleOutcome.h"

#include "game/shell/ServiceLog.h"

void TackleOutcome_Init() { ServiceLog_Record("TackleOutcome_Init", 0); }
void TackleOutcome_Reset() { ServiceLog_Record("TackleOutcome_Reset", 0); }
