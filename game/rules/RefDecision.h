// The referee's decision codes. Stands in for the referee until the laws of
// the game are built: the per-match entries do nothing and the first
// kick-off counts as awarded only once it is set.
#pragma once

// 1 once the referee has awarded the first kick-off of the match.
int RefDecision_HasFirstKickOff();
// Marks the match's first kick-off as awarded (1) or not yet (0).
void RefDecision_SetFirstKickOff(int awarded);

// Match-module init: the first kick-off not yet awarded.
void RefDecision_Init();
void RefDecision_Bookkeeping();
void RefDecision_RestartReset();
void RefDecision_RenderDebug();
