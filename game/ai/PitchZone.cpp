#include "game/ai/PitchZone.h"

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
