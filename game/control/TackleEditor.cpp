#include "game/control/TackleEditor.h"

#include "game/shell/ServiceLog.h"

void TackleEditor_Reset() { ServiceLog_Record("TackleEditor_Reset", 0); }
int TackleEditor_IsOpen() { return ServiceLog_Answer("TackleEditor_IsOpen", 0, 0); }
