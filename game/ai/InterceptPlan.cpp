/*
 * Holds four empty functions, so calling them changes no state.
 */
#include "game/ai/InterceptPlan.h"

void InterceptPlan_Init() {}
void InterceptPlan_Restart() {}
void InterceptPlan_Reset() {}
void InterceptPlan_RestartReset() {}
