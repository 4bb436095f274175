/*
 * Counts frames in which the ball lies still in open play with nobody on it and, after enough of
 * them, hands it to the nearest active man of one side, the sides taking turns.
 */
#include "tests/support/DeadBall.h"

#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"
#include "game/rules/SetPieceStart.h"

#include <cmath>

void DeadBall_Update(DeadBallHook *hook)
{
    BallState *ball = MatchEntities_GetBall();
    if (!hook || !ball) return;
    const Vector4 &v = ball->velocity;
    const bool dead = MatchPhase_GetState() == MATCHSTATE_IN_PLAY && !Possession_HasHolder() &&
                      !Possession_HasContactMan() && fabsf(v.x) + fabsf(v.y) + fabsf(v.z) < 1e-4f;
    // One frame that is not dead restarts the count, so the wait must be unbroken.
    hook->stillFrames = dead ? hook->stillFrames + 1 : 0;
    if (hook->stillFrames < DEADBALL_WAIT_FRAMES) return;
    hook->stillFrames = 0;
    const int team = hook->nextSide;
    // The turn passes before the search, so a side with nobody active loses it and the other waits
    // a full count.
    hook->nextSide ^= 1;
    Footballer *best = nullptr;
    float bestD = 0.0f;
    for (int slot = 1; slot < 11; slot++) {
        Footballer *f = MatchEntities_GetManChecked(team, slot);
        if (!f || !MatchEntities_IsManActive(team, slot)) continue;
        const Vector4 *p = Footballer_GetPosition(f);
        const float dx = p->x - ball->position.x, dz = p->z - ball->position.z;
        // Squared distance is enough for comparing; on a tie the lower slot stays.
        const float d = dx * dx + dz * dz;
        if (!best || d < bestD) best = f, bestD = d;
    }
    if (!best) return;
    const Vector4 *p = Footballer_GetPosition(best);
    const float h = Footballer_GetHeading(best);
    const Vector4 feet = {p->x + 0.3f * cosf(h), Ball_GetRadius(), p->z + 0.3f * sinf(h), 1.0f};
    Ball_Reset(ball, &feet);
    Possession_GiveBallTo(best);
    // The kick-off that was never taken counts as taken: the match
    // behaviours its layer switched off come back.
    SetPieceStart_OnTaken();
    hook->handed++;
}
