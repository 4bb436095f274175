#include "game/control/PadInput.h"

#include "game/shell/ServiceLog.h"

void PadInput_UpdatePad(int a0) { ServiceLog_Record("PadInput_UpdatePad", a0); }
