#include "game/ai/PlayerAI.h"

PlayerAIRecord *PlayerAI_GetRecord(const Footballer *) { return nullptr; }

Footballer *PlayerAI_GetBallRaceWinner() { return nullptr; }

int PlayerAI_GetReleaseFrame(const Footballer *) { return 0; }

void PlayerAI_InitAll() {}
void PlayerAI_ClearBallRace() {}
void PlayerAI_ClearAfterTouchLatch() {}
void PlayerAI_ClearPlanStamps() {}
void PlayerAI_ClearPassReceivers() {}
void PlayerAI_FrameStart() {}
void PlayerAI_RestartReset() {}
void PlayerAI_InitFrameConstants() {}
void PlayerAI_ControlGained() {}

int PlayerAI_HandOverAction(ActionPlan *, Footballer *, int) { return 1452; }
