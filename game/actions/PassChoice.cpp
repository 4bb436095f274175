#include "game/actions/PassChoice.h"

#include "game/shell/ServiceLog.h"

void PassChoice_Init() { ServiceLog_Record("PassChoice_Init", 0); }
void PassChoice_Reset() { ServiceLog_Record("PassChoice_Reset", 0); }
void PassChoice_UpdateCandidates(Footballer *) { ServiceLog_Record("PassChoice_UpdateCandidates", 0); }
