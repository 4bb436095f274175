/*
 * Passes each step of a match to ServiceLog_Record under the step's own name and keeps no state.
 * The number recorded is 0, except that the cutscene camera step passes on its argument.
 */
#include "game/world/Environment.h"

#include "game/shell/ServiceLog.h"

void Environment_Init() { ServiceLog_Record("Environment_Init", 0); }
void Environment_DeInit() { ServiceLog_Record("Environment_DeInit", 0); }
void Environment_Update() { ServiceLog_Record("Environment_Update", 0); }
void Environment_RenderOpaque() { ServiceLog_Record("Environment_RenderOpaque", 0); }
void Environment_RenderFootballers() { ServiceLog_Record("Environment_RenderFootballers", 0); }
void Environment_RenderTransparent() { ServiceLog_Record("Environment_RenderTransparent", 0); }
void Environment_SetCutsceneCamera(int a0) { ServiceLog_Record("Environment_SetCutsceneCamera", a0); }
