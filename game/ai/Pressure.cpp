#include "game/ai/Pressure.h"

#include "game/shell/ServiceLog.h"

void Pressure_Init() { ServiceLog_Record("Pressure_Init", 0); }
