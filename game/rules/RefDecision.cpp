#include "game/rules/RefDecision.h"

#include "game/shell/ServiceLog.h"

int RefDecision_HasFirstKickOff() { return ServiceLog_Answer("RefDecision_HasFirstKickOff", 0, 0); }

void RefDecision_Init() { ServiceLog_Record("RefDecision_Init", 0); }
void RefDecision_Bookkeeping() { ServiceLog_Record("RefDecision_Bookkeeping", 0); }
void RefDecision_RestartReset() { ServiceLog_Record("RefDecision_RestartReset", 0); }
void RefDecision_RenderDebug() { ServiceLog_Record("RefDecision_RenderDebug", 0); }
