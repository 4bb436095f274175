#include "game/world/BallModel.h"

#include "game/shell/Tweak.h"

namespace {
constexpr float kDefaultRadius = 0.11f;
}

void BallModel_GetRadius(float *outRadius, int scaled)
{
    if (!outRadius) return;
    *outRadius = scaled ? kDefaultRadius * g_tweak.ballRenderSize : kDefaultRadius;
}
