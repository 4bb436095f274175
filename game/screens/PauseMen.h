// Stands in for the pause menu screen until it is built: it keeps the port
// that paused the match and whether the cutscene archive was unloaded.
#pragma once

void PauseMen_SetFlag(int port);
int PauseMen_GetFlag();
void PauseMen_SetResult(int value);
int PauseMen_GetResult();
