#include "game/actions/KickAction.h"

void KickAction_Init() {}
void KickAction_InitHook() {}
void KickAction_InitB() {}
void KickAction_Reset() {}
void KickAction_FrameStart() {}
void KickAction_RestartReset() {}
