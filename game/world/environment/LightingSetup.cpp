#include "game/world/environment/LightingSetup.h"

#include "Core/scene/Light.h"

void LightingSetup_StartUp(const int pair[2])
{
    // The engine's light pool; the light-slot lists come with the match lighting.
    LightParams light;
    Light_GetDefaults(&light);
    light.count = pair ? pair[0] : 32;
    Light_Init(&light);
}

void LightingSetup_Release() {}

void LightingSetup_ComputeLight(uint32_t *outR, uint32_t *outG, uint32_t *outB, const Vector4 *, const Vector4 *)
{
    *outR = *outG = *outB = 0;
}

int LightingSetup_RegisterModel(void *, int, const Vector4 *) { return 1; }
