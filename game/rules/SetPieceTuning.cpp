#include "game/rules/SetPieceTuning.h"

#include "game/shell/ServiceLog.h"

void SetPieceTuning_Init() { ServiceLog_Record("SetPieceTuning_Init", 0); }
void SetPieceTuning_Reset() { ServiceLog_Record("SetPieceTuning_Reset", 0); }
