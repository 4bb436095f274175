#include "game/rules/SetPieceTaking.h"

#include "game/shell/ServiceLog.h"

void SetPieceTaking_Init() { ServiceLog_Record("SetPieceTaking_Init", 0); }
