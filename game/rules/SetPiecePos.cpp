#include "game/rules/SetPiecePos.h"

#include "game/shell/ServiceLog.h"

void SetPiecePos_Init() { ServiceLog_Record("SetPiecePos_Init", 0); }
void SetPiecePos_Reset() { ServiceLog_Record("SetPiecePos_Reset", 0); }
void SetPiecePos_ResetB() { ServiceLog_Record("SetPiecePos_ResetB", 0); }
