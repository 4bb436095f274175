#include "game/world/BallModel.h"

#include "game/common/Tweak.h"

namespace {
constexpr float kDefaultRadius = 0.11f;
}

void BallModel_GetRadius(float *outRadius, int scaled)
{
    if (!outRadius) return;
    *outRadius = scaled ? kDefaultRadius * g_tweak.ballRenderSize : kDefaultRadius;
}

#include "game/shell/ServiceLog.h"

void BallModel_Load() { ServiceLog_Record("BallModel_Load", 0); }
void BallModel_Unload() { ServiceLog_Record("BallModel_Unload", 0); }
void BallModel_Update() { ServiceLog_Record("BallModel_Update", 0); }
void BallModel_RenderShadows() { ServiceLog_Record("BallModel_RenderShadows", 0); }
void BallModel_Render() { ServiceLog_Record("BallModel_Render", 0); }

void BallModel_SetPosition(const Vector4 *) { ServiceLog_Record("BallModel_SetPosition", 0); }
void BallModel_SetMatrix(const Matrix *) { ServiceLog_Record("BallModel_SetMatrix", 0); }
