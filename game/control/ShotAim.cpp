#include "game/control/ShotAim.h"

float ShotAim_GetTuning(int i)
{
    // The ball-distance threshold of the first-time shot waiters.
    return i == 84 ? 15.0f : 0.0f;
}
