#include "game/ai/PlayerAIThink.h"

void PlayerAI_ChaseThink(Footballer *) {}
void PlayerAI_ReceiverThink(Footballer *) {}
void PlayerAI_FirstTouchThink(Footballer *) {}
void PlayerAI_HolderThink(Footballer *) {}
void PlayerAI_OneTwoThink(Footballer *, int) {}
void PlayerAI_AfterTouchThink(Footballer *) {}
void PlayerAI_PickFirstTouchTarget(Footballer *) {}
