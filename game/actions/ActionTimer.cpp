#include "game/actions/ActionTimer.h"

void ActionTimer_Init() {}
void ActionTimer_InitB() {}
void ActionTimer_Restart() {}
void ActionTimer_Reset() {}
void ActionTimer_ResetB() {}
void ActionTimer_RestartReset() {}
