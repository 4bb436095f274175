#include "game/rules/RefDecision.h"

int RefDecision_HasFirstKickOff() { return 0; }

void RefDecision_Init() {}
void RefDecision_Bookkeeping() {}
void RefDecision_RestartReset() {}
void RefDecision_RenderDebug() {}
