#include "game/ai/PitchZone.h"

int PitchZone_GetThird(const Vector4 *position, int attackSign)
{
    const float x = position->x * static_cast<float>(attackSign);
    if (x > 17.486666f) return 0;
    if (x < -17.486666f) return 2;
    return 1;
}

#include "game/shell/ServiceLog.h"

void PitchZone_Init() { ServiceLog_Record("PitchZone_Init", 0); }
void PitchZone_Reset() { ServiceLog_Record("PitchZone_Reset", 0); }
void PitchZone_Update() { ServiceLog_Record("PitchZone_Update", 0); }
int PitchZone_IsOn() { return ServiceLog_Answer("PitchZone_IsOn", 0, 0); }
