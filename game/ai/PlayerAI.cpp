#include "game/ai/PlayerAI.h"

PlayerAIRecord *PlayerAI_GetRecord(const Footballer *) { return nullptr; }

int PlayerAI_GetReleaseFrame(const Footballer *) { return 0; }

#include "game/shell/ServiceLog.h"

void PlayerAI_InitA() { ServiceLog_Record("PlayerAI_InitA", 0); }
void PlayerAI_InitB() { ServiceLog_Record("PlayerAI_InitB", 0); }
void PlayerAI_InitC() { ServiceLog_Record("PlayerAI_InitC", 0); }
void PlayerAI_InitD() { ServiceLog_Record("PlayerAI_InitD", 0); }
void PlayerAI_InitE() { ServiceLog_Record("PlayerAI_InitE", 0); }
void PlayerAI_FrameStart() { ServiceLog_Record("PlayerAI_FrameStart", 0); }
void PlayerAI_RestartReset() { ServiceLog_Record("PlayerAI_RestartReset", 0); }
void PlayerAI_InitFrameConstants() { ServiceLog_Record("PlayerAI_InitFrameConstants", 0); }
void PlayerAI_ControlGained() { ServiceLog_Record("PlayerAI_ControlGained", 0); }
