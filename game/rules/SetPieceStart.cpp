#include "game/rules/SetPieceStart.h"

#include "game/shell/ServiceLog.h"

void SetPieceStart_Init() { ServiceLog_Record("SetPieceStart_Init", 0); }
void SetPieceStart_Tick() { ServiceLog_Record("SetPieceStart_Tick", 0); }
void SetPieceStart_OnTaken() { ServiceLog_Record("SetPieceStart_OnTaken", 0); }
