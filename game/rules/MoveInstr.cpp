#include "game/rules/MoveInstr.h"

#include "game/shell/ServiceLog.h"

void MoveInstr_Init() { ServiceLog_Record("MoveInstr_Init", 0); }
void MoveInstr_Reset() { ServiceLog_Record("MoveInstr_Reset", 0); }
void MoveInstr_Update() { ServiceLog_Record("MoveInstr_Update", 0); }
