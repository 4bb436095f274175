#include "game/characters/ManAnim.h"

int ManAnim_GetAnimId(const Man *) { return -1; }
float ManAnim_GetElapsed(const Man *) { return 0.0f; }
float ManAnim_GetFrame(const Man *) { return 0.0f; }

void ManAnim_PlayDefault(Man *, int, int) {}
void ManAnim_FrameStart(Man *) {}
void ManAnim_ControlGained(Man *) {}
void ManAnim_Touched(Man *) {}
void ManAnim_RestartStep(Man *, int) {}
void ManAnim_Step(Man *) {}
void ManAnim_HeldStep(Man *) {}
