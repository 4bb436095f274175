#include "game/control/ShotAim.h"

#include "game/match/Footballer.h"

void ShotAim_ComputeTarget(const Footballer *f, ShotAimTarget *out, int)
{
    if (!out) return;
    *out = ShotAimTarget{};
    out->direction = f ? Footballer_GetHeading(f) : 0.0f;
    out->point = Vector4{0, 0, 0, 1};
}

int ShotAim_AimShot(ActionPlan *, BallState *, Footballer *, int, float, int, float, const ShotAimTarget *, int)
{
    return 1452;
}

float ShotAim_GetTuning(int i)
{
    // The ball-distance threshold of the first-time shot waiters.
    return i == 84 ? 15.0f : 0.0f;
}
