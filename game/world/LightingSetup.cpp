#include "game/world/LightingSetup.h"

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
