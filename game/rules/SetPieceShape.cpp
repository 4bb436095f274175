#include "game/rules/SetPieceShape.h"

#include "game/match/MatchEntities.h"

namespace {
int s_started, s_active;
} // namespace

void SetPieceShape_Start(int, int) { s_started = 1; }
void SetPieceShape_Begin()
{
    if (s_started) s_active = 1;
}
void SetPieceShape_End() { s_started = s_active = 0; }
int SetPieceShape_IsActive() { return s_active; }
void SetPieceShape_OnKickTaken() { s_active = 0; }
int SetPieceShape_GetManTarget(ManRef, Vector4 *) { return 0; }
