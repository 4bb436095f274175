#include "game/ai/RunTarget.h"

void RunTarget_Init() {}
void RunTarget_InitB() {}
void RunTarget_Reset() {}
void RunTarget_ResetB() {}
void RunTarget_Update() {}
