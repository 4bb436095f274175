// The set-piece kick aim's ball-flight probes. Only the probe the keeper's
// shot watch needs is here so far: the ball just after a kick.
#pragma once
#include "Core/math/MathFunctions.h"

struct BallState;
struct KickParams;

// A zeroed ball placed at the position and marked as a simulation copy,
// then the ball at fraction t of the first frame after the kick (kick, one
// ball step, interpolation). Nothing for a null argument.
void KickAim_BallAfterKick(const KickParams *kick, const Vector4 *position, float t, BallState *out);
