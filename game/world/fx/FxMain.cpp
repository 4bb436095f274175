#include "game/world/fx/FxMain.h"

#include "game/world/FxManager.h"

void FxMain_Init() { FxManager_ResetForMatch(); }
void FxMain_Update() {}
void FxMain_DeInit() { FxManager_DeInit(); }
void FxMain_RenderParticles() {}
void FxMain_RenderLate() {}
