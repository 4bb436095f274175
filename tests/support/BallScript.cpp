/*
 * Puts the match ball, its last toucher and the pass count into a chosen state by calling the
 * match modules directly, with no man acting.
 */
#include "tests/support/BallScript.h"

#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"
#include "game/match/TeamStats.h"

void BallScript_PlaceStill(float x, float y, float z)
{
    Vector4 p = {x, y, z, 1.0f};
    Ball_Place(MatchEntities_GetBall(), &p);
    const Vector4 still = {0, 0, 0, 0};
    Ball_SetVelocity(MatchEntities_GetBall(), &still);
}

void BallScript_TouchBy(int team, int slot)
{
    Footballer *f = MatchEntities_GetMan(team, slot);
    Footballer_SetTouchKind(f, 9);
    Possession_OnTouch(f);
}

void BallScript_PassFrom(int team, int slot, float x, float y, float z, float speedX)
{
    // Possession is cleared before the touch, which it would otherwise wipe; likewise the speed is
    // set after PlaceStill, which zeroes it.
    Possession_Reset();
    BallScript_PlaceStill(x, y, z);
    const Vector4 v = {speedX, 0, 0, 0};
    Ball_SetVelocity(MatchEntities_GetBall(), &v);
    BallScript_TouchBy(team, slot);
    TeamStats_RecordKick(MatchEntities_GetMan(team, slot), KICKKIND_PASS);
}
