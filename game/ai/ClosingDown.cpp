#include "game/ai/ClosingDown.h"

#include "game/shell/ServiceLog.h"

void ClosingDown_Init() { ServiceLog_Record("ClosingDown_Init", 0); }
void ClosingDown_Update() { ServiceLog_Record("ClosingDown_Update", 0); }
