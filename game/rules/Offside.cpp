#include "game/rules/Offside.h"

#include "game/shell/ServiceLog.h"

void Offside_Init() { ServiceLog_Record("Offside_Init", 0); }
void Offside_Update() { ServiceLog_Record("Offside_Update", 0); }
void Offside_RestartReset() { ServiceLog_Record("Offside_RestartReset", 0); }
