#include "game/keeper/GKRecover.h"

#include "game/keeper/GKAction.h"

void GKRecover_Init() { GKAction_MeasureKeyedSaves(); }
void GKRecover_Reset() {}
void GKRecover_ClearRequests() {}
void GKRecover_RestartReset() {}
void GKRecover_Update() {}

void GKRecover_TakeChain(ActionPlan *, Footballer *) {}
