#include "game/ai/RunTarget.h"

void RunTarget_Init() {}
void RunTarget_InitPadOverrides() {}
void RunTarget_Reset() {}
void RunTarget_ResetPadOverrides() {}
void RunTarget_Update() {}
