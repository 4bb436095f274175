#include "game/rules/ChallengeEval.h"

void ChallengeEval_ResetArmed() {}
void ChallengeEval_ClearActiveMen() {}
int ChallengeEval_RunEvaluation() { return 0; }
int ChallengeEval_CheckKickContact() { return 0; }

void ChallengeEval_UpdateReports()
{
    // Nothing resolved leaves both reports as they are.
    if (!ChallengeEval_RunEvaluation() && !ChallengeEval_CheckKickContact()) return;
}

#include "game/match/Ball.h"
#include "game/match/Footballer.h"

#include <cmath>

float ChallengeEval_GetParam(int index)
{
    static const float kParams[CHALLENGEEVAL_PARAMS] = {0.0f, 4.0f, 5.0f, 9.0f, 12.0f, 5.0f};
    if (index < 0 || index >= CHALLENGEEVAL_PARAMS) return 0.0f;
    return index == 0 ? Ball_GetRadius() : kParams[index];
}

float ChallengeEval_GetDistance(const Footballer *a, const Footballer *b)
{
    if (!a || !b) return 0.0f;
    const Vector4 *p = Footballer_GetPosition(a), *q = Footballer_GetPosition(b);
    const float dx = p->x - q->x, dz = p->z - q->z;
    return std::sqrt(dx * dx + dz * dz);
}
