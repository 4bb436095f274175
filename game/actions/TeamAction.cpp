#include "game/actions/TeamAction.h"

#include "Core/math/MathFunctions.h"

#include <cmath>

void TeamAction_Init() {}
void TeamAction_InitHook() {}
void TeamAction_Update() {}

void TeamAction_RotateByAngle(Vector4 *dst, const Vector4 *src, float angle)
{
    if (!dst || !src) return;
    const float c = cosf(angle), s = sinf(angle);
    const Vector4 v = *src;
    dst->x = v.x * c + v.z * s;
    dst->y = v.y;
    dst->z = -v.x * s + v.z * c;
    dst->w = v.w;
}
