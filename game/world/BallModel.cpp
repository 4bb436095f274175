/*
 * Holds the ball's last position and chosen design for other code to read back, and derives its
 * radius; the load, update and render calls do nothing.
 */
#include "game/world/BallModel.h"

#include "Core/math/MathFunctions.h"
#include "game/common/Tweak.h"
#include "game/match/Ball.h"

void BallModel_GetRadius(float *outRadius, int scaled)
{
    if (!outRadius) return;
    *outRadius = scaled ? BALL_RADIUS * g_tweak.ballRenderSize : BALL_RADIUS;
}

void BallModel_Load() {}
void BallModel_Unload() {}
void BallModel_Update() {}
void BallModel_RenderShadows() {}
void BallModel_Render() {}

namespace {
// Reads as the origin, with w 1, until a position is set.
Vector4 s_position = {0.0f, 0.0f, 0.0f, 1.0f};
}

void BallModel_SetPosition(const Vector4 *position)
{
    // A null position keeps the previous one.
    if (position) s_position = *position;
}
void BallModel_GetPosition(Vector4 *out) { *out = s_position; }
void BallModel_SetMatrix(const Matrix *) {}

namespace {
int s_design;
}

void BallModel_SetDesign(int design) { s_design = design; }
int BallModel_GetDesign() { return s_design; }
