#include "game/ai/PlayerAI.h"

PlayerAIRecord *PlayerAI_GetRecord(const Footballer *) { return nullptr; }

int PlayerAI_GetReleaseFrame(const Footballer *) { return 0; }

void PlayerAI_InitA() {}
void PlayerAI_InitB() {}
void PlayerAI_InitC() {}
void PlayerAI_InitD() {}
void PlayerAI_InitE() {}
void PlayerAI_FrameStart() {}
void PlayerAI_RestartReset() {}
void PlayerAI_InitFrameConstants() {}
void PlayerAI_ControlGained() {}
