#include "game/world/environment/Environment.h"

void Environment_Init() {}
void Environment_DeInit() {}
void Environment_Update() {}
void Environment_RenderOpaque() {}
void Environment_RenderFootballers() {}
void Environment_RenderTransparent() {}
void Environment_SetCutsceneCamera(int) {}
int Environment_IsPitchWearOn() { return 1; }
