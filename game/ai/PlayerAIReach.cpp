#include "game/ai/PlayerAIReach.h"

int PlayerAI_PlanChase(Footballer *, PlayerAIRecord *) { return 0; }
int PlayerAI_PlanFirstTouch(Footballer *, PlayerAIRecord *, int) { return 2; }
int PlayerAI_PlanReceive(PlayerAIRecord *, Footballer *) { return 0; }
int PlayerAI_PlanBySearch(Footballer *, PlayerAIRecord *, int, int) { return 0; }
