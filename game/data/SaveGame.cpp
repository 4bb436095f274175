#include "game/data/SaveGame.h"

#include "game/shell/ServiceLog.h"

void SaveGame_InitWarn() { ServiceLog_Record("SaveGame_InitWarn", 0); }
void SaveGame_ClearActive() { ServiceLog_Record("SaveGame_ClearActive", 0); }
void SaveGame_Shutdown() { ServiceLog_Record("SaveGame_Shutdown", 0); }
