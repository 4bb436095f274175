#include "game/presentation/CutsceneDirector.h"

void CutsceneDirector_Start() {}
void CutsceneDirector_End() {}
void CutsceneDirector_Enable() {}
