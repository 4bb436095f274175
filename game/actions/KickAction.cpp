#include "game/actions/KickAction.h"

#include "game/shell/ServiceLog.h"

void KickAction_Init() { ServiceLog_Record("KickAction_Init", 0); }
void KickAction_InitHook() { ServiceLog_Record("KickAction_InitHook", 0); }
void KickAction_InitB() { ServiceLog_Record("KickAction_InitB", 0); }
void KickAction_Reset() { ServiceLog_Record("KickAction_Reset", 0); }
void KickAction_FrameStart() { ServiceLog_Record("KickAction_FrameStart", 0); }
void KickAction_RestartReset() { ServiceLog_Record("KickAction_RestartReset", 0); }
