#include "game/rules/StoppageReaction.h"

#include "game/match/MatchEntities.h"

int StoppageReaction_IsEnlisted(ManRef) { return 0; }
