#include "game/presentation/CutsceneDirector.h"

#include "game/shell/ServiceLog.h"

void CutsceneDirector_Start() { ServiceLog_Record("CutsceneDirector_Start", 0); }
void CutsceneDirector_End() { ServiceLog_Record("CutsceneDirector_End", 0); }
void CutsceneDirector_Enable() { ServiceLog_Record("CutsceneDirector_Enable", 0); }
