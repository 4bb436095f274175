/*
 * Answers every formation query with 0, whichever team is asked about.
 */
#include "game/ai/CpuSubs.h"

int CpuSubs_HasFormationChange(int) { return 0; }
int CpuSubs_GetFormationChange(int) { return 0; }

void CpuSubs_Init() {}
