#include "game/screens/MatchOverlay.h"

#include "game/shell/ServiceLog.h"

void MatchOverlay_ResetTimers() { ServiceLog_Record("MatchOverlay_ResetTimers", 0); }
