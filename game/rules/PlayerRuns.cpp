#include "game/rules/PlayerRuns.h"

#include "game/shell/ServiceLog.h"

void PlayerRuns_Init() { ServiceLog_Record("PlayerRuns_Init", 0); }
void PlayerRuns_Reset() { ServiceLog_Record("PlayerRuns_Reset", 0); }
void PlayerRuns_ResetB() { ServiceLog_Record("PlayerRuns_ResetB", 0); }
void PlayerRuns_Update() { ServiceLog_Record("PlayerRuns_Update", 0); }
