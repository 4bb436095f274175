#include "game/rules/RefDecision.h"

#include "game/shell/ServiceLog.h"

int RefDecision_HasFirstKickOff() { return ServiceLog_Answer("RefDecision_HasFirstKickOff", 0, 0); }
