// The save-game files: start-up warning state, the active save and shutdown.
#pragma once

void SaveGame_InitWarn();
void SaveGame_ClearActive();
void SaveGame_Shutdown();
