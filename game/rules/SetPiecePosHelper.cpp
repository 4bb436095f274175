#include "game/rules/SetPiecePosHelper.h"

#include "game/shell/ServiceLog.h"

void SetPiecePosHelper_Init() { ServiceLog_Record("SetPiecePosHelper_Init", 0); }
void SetPiecePosHelper_Reset() { ServiceLog_Record("SetPiecePosHelper_Reset", 0); }
