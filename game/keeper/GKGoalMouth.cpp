#include "game/keeper/GKGoalMouth.h"

#include "Core/math/MathFunctions.h"
#include "game/match/Angle.h"
#include "game/match/BallTypes.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"

#include <cmath>

void GKGoalMouth_Init() {}
void GKGoalMouth_Reset() {}
void GKGoalMouth_ClearRushes() {}
void GKGoalMouth_Start() {}
void GKGoalMouth_End() {}

int GKGoalMouth_CanChallengeHolder(int team)
{
    const Footballer *holder = Possession_GetHolder();
    if (!holder || Footballer_GetTeam(holder) == team) return 1;
    const Footballer *keeper = MatchEntities_GetMan(team, 0);
    const BallState *ball = MatchEntities_GetBall();
    if (!keeper || !ball) return 0;
    const Vector4 *h = Footballer_GetPosition(holder);
    const Vector4 *k = Footballer_GetPosition(keeper);
    Vector4 facing{};
    Angle_ToUnitVector(&facing, Footballer_GetEndHeading(holder));
    const float tx = k->x - h->x, tz = k->z - h->z;
    const float len = sqrtf(tx * tx + tz * tz);
    // A keeper on the holder's spot counts as faced.
    float dot = len > 0.0f ? (facing.x * tx + facing.z * tz) / len : 1.0f;
    if (dot > 1.0f) dot = 1.0f;
    if (dot < -1.0f) dot = -1.0f;
    const float a = acosf(dot);
    float factor = 0.0f;
    for (const GKChallengeRow &row : GKGOALMOUTH_CHALLENGE_TABLE) {
        if (row.angleLimit > a) {
            factor = row.factor;
            break;
        }
    }
    const float bx = ball->position.x - k->x, bz = ball->position.z - k->z;
    return sqrtf(bx * bx + bz * bz) < GKGOALMOUTH_CHALLENGE_DISTANCE * factor ? 1 : 0;
}
