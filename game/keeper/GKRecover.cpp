#include "game/keeper/GKRecover.h"

void GKRecover_Init() {}
void GKRecover_Reset() {}
void GKRecover_ClearRequests() {}
void GKRecover_RestartReset() {}
void GKRecover_Update() {}

void GKRecover_TakeChain(ActionPlan *, Footballer *) {}
