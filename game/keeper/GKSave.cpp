#include "game/keeper/GKSave.h"

void GKSave_Init() {}
void GKSave_Reset() {}
void GKSave_Update() {}

int GKSave_IsSaving(int) { return 0; }
