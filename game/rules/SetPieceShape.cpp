#include "game/rules/SetPieceShape.h"

#include "game/match/MatchEntities.h"

int SetPieceShape_GetManTarget(ManRef, Vector4 *) { return 0; }
