#include "game/ai/AISchedule.h"

#include "game/shell/ServiceLog.h"

void AISchedule_PostEvent(int event) { ServiceLog_Record("AISchedule_PostEvent", event); }
