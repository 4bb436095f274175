#include "game/rules/RefDecision.h"

namespace {
int s_firstKickOff;
}

int RefDecision_HasFirstKickOff() { return s_firstKickOff; }
void RefDecision_SetFirstKickOff(int awarded) { s_firstKickOff = awarded ? 1 : 0; }

void RefDecision_Init() { s_firstKickOff = 0; }
void RefDecision_Bookkeeping() {}
void RefDecision_RestartReset() {}
void RefDecision_RenderDebug() {}
