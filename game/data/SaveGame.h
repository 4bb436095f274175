// Stands in for the save-game files until they are built: there is no save
// to warn about, no active save and nothing to shut down.
#pragma once

// Start-up warning state, the active save and shutdown.
void SaveGame_InitWarn();
void SaveGame_ClearActive();
void SaveGame_Shutdown();
