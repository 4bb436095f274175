#include "game/rules/SetPieceSeq.h"

#include "game/shell/ServiceLog.h"

void SetPieceSeq_Init() { ServiceLog_Record("SetPieceSeq_Init", 0); }
void SetPieceSeq_Update() { ServiceLog_Record("SetPieceSeq_Update", 0); }
