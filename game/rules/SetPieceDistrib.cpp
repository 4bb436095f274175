#include "game/rules/SetPieceDistrib.h"

#include "game/shell/ServiceLog.h"

void SetPieceDistrib_Init() { ServiceLog_Record("SetPieceDistrib_Init", 0); }
void SetPieceDistrib_Reset() { ServiceLog_Record("SetPieceDistrib_Reset", 0); }
void SetPieceDistrib_Update() { ServiceLog_Record("SetPieceDistrib_Update", 0); }
