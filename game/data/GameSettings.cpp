#include "game/data/GameSettings.h"

#include "game/shell/ServiceLog.h"

void GameSettings_SetDirty(int marker) { ServiceLog_Record("GameSettings_SetDirty", marker); }
int GameSettings_GetOptionAt8() { return ServiceLog_Answer("GameSettings_GetOptionAt8", 0, 0); }
void GameSettings_SetOptionAt8(int value) { ServiceLog_Record("GameSettings_SetOptionAt8", value); }

int GameSettings_GetCameraOption() { return ServiceLog_Answer("GameSettings_GetCameraOption", 0, 0); }
int GameSettings_IsWidescreen() { return ServiceLog_Answer("GameSettings_IsWidescreen", 0, 0); }
