#include "game/ai/PlayerAI.h"

PlayerAIRecord *PlayerAI_GetRecord(const Footballer *) { return nullptr; }

int PlayerAI_GetReleaseFrame(const Footballer *) { return 0; }
