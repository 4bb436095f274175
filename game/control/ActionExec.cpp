#include "game/control/ActionExec.h"

#include "game/shell/ServiceLog.h"

void ActionExec_Update(Footballer *) { ServiceLog_Record("ActionExec_Update", 0); }
