#include "game/actions/ActionAnimData.h"

#include "Core/math/MathFunctions.h"

void ActionAnimData_Init() {}
void ActionAnimData_BuildOptionRecords() {}
void ActionAnimData_Reset() {}

int ActionAnimData_ClampToReachScaled(int, int, float, Vector4 *) { return 0; }
void ActionAnimData_GetScaledCorner(int, int, Vector4 *out)
{
    if (out) *out = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
}
void ActionAnimData_GetAngleLimits(int, float out[4])
{
    out[0] = -MATHFUNCTIONS_PI / 2.0f;
    out[1] = MATHFUNCTIONS_PI / 2.0f;
    out[2] = -MATHFUNCTIONS_PI / 4.0f;
    out[3] = MATHFUNCTIONS_PI / 4.0f;
}
