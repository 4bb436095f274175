#include "game/characters/ManAnim.h"

int ManAnim_GetAnimId(const Man *) { return -1; }
float ManAnim_GetElapsed(const Man *) { return 0.0f; }
float ManAnim_GetFrame(const Man *) { return 0.0f; }

#include "game/shell/ServiceLog.h"

void ManAnim_PlayDefault(Man *, int a1, int) { ServiceLog_Record("ManAnim_PlayDefault", a1); }
void ManAnim_FrameStart(Man *) { ServiceLog_Record("ManAnim_FrameStart", 0); }
void ManAnim_ControlGained(Man *) { ServiceLog_Record("ManAnim_ControlGained", 0); }
void ManAnim_Touched(Man *) { ServiceLog_Record("ManAnim_Touched", 0); }
void ManAnim_RestartStep(Man *, int a1) { ServiceLog_Record("ManAnim_RestartStep", a1); }
void ManAnim_Step(Man *) { ServiceLog_Record("ManAnim_Step", 0); }
void ManAnim_HeldStep(Man *) { ServiceLog_Record("ManAnim_HeldStep", 0); }
