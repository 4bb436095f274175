#include "game/rules/KickAim.h"

#include "game/actions/BallContact.h"
#include "game/match/Ball.h"

void KickAim_BallAfterKick(const KickParams *kick, const Vector4 *position, float t, BallState *out)
{
    if (!kick || !position || !out) return;
    BallState ball{};
    Ball_Reset(&ball, position);
    Ball_SetNoEvents(&ball, 1);
    Ball_SetNoGuide(&ball, 1);
    BallContact_PredictKick(t, &ball, kick, out);
}
