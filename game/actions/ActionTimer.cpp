#include "game/actions/ActionTimer.h"

void ActionTimer_Init() {}
void ActionTimer_InitPassFlags() {}
void ActionTimer_Restart() {}
void ActionTimer_Reset() {}
void ActionTimer_ResetPassFlags() {}
void ActionTimer_RestartReset() {}
