#include "game/characters/NonPlayer.h"

#include "game/shell/ServiceLog.h"

void NonPlayer_StartLoading() { ServiceLog_Record("NonPlayer_StartLoading", 0); }
void NonPlayer_Load() { ServiceLog_Record("NonPlayer_Load", 0); }
void NonPlayer_Release() { ServiceLog_Record("NonPlayer_Release", 0); }
void NonPlayer_ResetVisibility() { ServiceLog_Record("NonPlayer_ResetVisibility", 0); }
