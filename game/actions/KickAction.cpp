#include "game/actions/KickAction.h"

void KickAction_Init() {}
void KickAction_InitHook() {}
void KickAction_ResetTouchRecords() {}
void KickAction_Reset() {}
void KickAction_FrameStart() {}
void KickAction_RestartReset() {}
