// Stands in for the pause menu screen until it is built: it keeps the port
// that paused the match, whether the cutscene archive was unloaded and
// whether leaving the match returns to the custom career.
#pragma once

void PauseMen_SetFlag(int port);
int PauseMen_GetFlag();
// The pausing port, read by the screens over the paused match.
int PauseMen_GetPort();
void PauseMen_SetResult(int value);
int PauseMen_GetResult();
// The origin of the match (1: a custom-team career) for the way out.
void PauseMen_SetReturnToCareer(int origin);
int PauseMen_GetReturnToCareer();
