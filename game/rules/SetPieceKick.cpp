#include "game/rules/SetPieceKick.h"

#include "game/shell/ServiceLog.h"

void SetPieceKick_Init() { ServiceLog_Record("SetPieceKick_Init", 0); }
void SetPieceKick_Reset() { ServiceLog_Record("SetPieceKick_Reset", 0); }
void SetPieceKick_Update() { ServiceLog_Record("SetPieceKick_Update", 0); }
