#include "game/ai/PlayerAI.h"

PlayerAIRecord *PlayerAI_GetRecord(const Footballer *) { return nullptr; }
