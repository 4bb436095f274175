#include "game/actions/MoveChoice.h"

#include "game/shell/ServiceLog.h"

void MoveChoice_Init(int a0) { ServiceLog_Record("MoveChoice_Init", a0); }
void MoveChoice_Reset() { ServiceLog_Record("MoveChoice_Reset", 0); }
