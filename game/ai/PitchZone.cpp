#include "game/ai/PitchZone.h"

#include "game/match/PitchGeom.h"

#include <cmath>

int PitchZone_IsIn(int zone, const Vector4 *p, int attackSign)
{
    if (!p) return 0;
    const float s = attackSign < 0 ? -1.0f : 1.0f;
    const bool plusHalf = p->x >= 0.0f;
    switch (zone) {
    case 6: return s * p->x > 30.0f && std::fabs(p->z) > 9.22f ? 1 : 0;
    case 32: return PitchGeom_IsInsidePitch(p);
    case 33: return PitchGeom_IsInsidePitch(p) ? 0 : 1;
    case 34: return plusHalf == (s < 0.0f) ? 1 : 0;
    case 35: return plusHalf == (s > 0.0f) ? 1 : 0;
    default: return 0;
    }
}

int PitchZone_GetThird(const Vector4 *position, int attackSign)
{
    const float x = position->x * static_cast<float>(attackSign);
    if (x > 17.486666f) return 0;
    if (x < -17.486666f) return 2;
    return 1;
}

void PitchZone_Init() {}
void PitchZone_Reset() {}
void PitchZone_Update() {}
int PitchZone_IsOn() { return 0; }
