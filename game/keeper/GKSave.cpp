#include "game/keeper/GKSave.h"

void GKSave_Init() {}
void GKSave_Reset() {}
void GKSave_Update() {}

void GKSave_TakeChain(ActionPlan *, Footballer *) {}

namespace {
GKSaveListEntry s_saveList[GKSAVE_LIST_SIZE];
} // namespace

const GKSaveListEntry *GKSave_GetSaveList() { return s_saveList; }
int GKSave_IsSaving(int) { return 0; }
