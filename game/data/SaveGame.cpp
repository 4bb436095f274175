#include "game/data/SaveGame.h"

void SaveGame_InitWarn() {}
void SaveGame_ClearActive() {}
void SaveGame_Shutdown() {}
