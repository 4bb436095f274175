#include "game/keeper/GKSave.h"

#include "game/shell/ServiceLog.h"

void GKSave_Init() { ServiceLog_Record("GKSave_Init", 0); }
void GKSave_Reset() { ServiceLog_Record("GKSave_Reset", 0); }
void GKSave_Update() { ServiceLog_Record("GKSave_Update", 0); }
