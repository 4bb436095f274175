// The referee's decisions.
#pragma once

// 1 once the referee has awarded the first kick-off of the match.
int RefDecision_HasFirstKickOff();

// Per-match entries and steps called by the match handler (least form:
// each records its call).
void RefDecision_Init();
void RefDecision_Bookkeeping();
void RefDecision_RestartReset();
void RefDecision_RenderDebug();
