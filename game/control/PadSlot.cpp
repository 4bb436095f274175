#include "game/control/PadSlot.h"

#include "game/shell/ServiceLog.h"

int PadSlot_IsActive(int port) { return ServiceLog_Answer("PadSlot_IsActive", port, 0); }

void PadSlot_Init() { ServiceLog_Record("PadSlot_Init", 0); }
