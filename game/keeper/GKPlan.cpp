#include "game/keeper/GKPlan.h"

void GKPlan_Init() {}
void GKPlan_Reset() {}
void GKPlan_Update() {}
void GKPlan_ResetTeam(int) {}
void GKPlan_RestartReset() {}
void GKPlan_ControlGained() {}
void GKPlan_InitFrameConstants() {}

void GKPlan_TakeChain(ActionPlan *, Footballer *) {}
int GKPlan_HasCandidate(int) { return 0; }
