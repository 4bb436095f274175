#include "game/keeper/GKSave.h"

void GKSave_Init() {}
void GKSave_Reset() {}
void GKSave_Update() {}

void GKSave_TakeChain(ActionPlan *, Footballer *) {}

int GKSave_IsSaving(int) { return 0; }
