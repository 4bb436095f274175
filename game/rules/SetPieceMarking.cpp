#include "game/rules/SetPieceMarking.h"

#include "game/shell/ServiceLog.h"

void SetPieceMarking_Init() { ServiceLog_Record("SetPieceMarking_Init", 0); }
void SetPieceMarking_Reset() { ServiceLog_Record("SetPieceMarking_Reset", 0); }
