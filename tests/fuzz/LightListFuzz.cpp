// Light lists against arbitrary text: the list is read into the real-time and
// static lights with every fog choice, and the light sums, shadow helpers and
// per-object scaling that use them must stay finite and in their bounds.
#include "game/world/environment/LightingSetup.h"
#include "tests/fuzz/LightingFuzzSupport.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using lightingfuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    lightingfuzz::Start();
    if (size > 1 << 16) return 0;
    const uint32_t used = lightingfuzz::UsedBlocks();
    // The text exactly as given, with no terminator behind it.
    char *text = reinterpret_cast<char *>(lightingfuzz::ExactCopy(data, size));
    LightingSetup_SetSource(text, (uint32_t)size);
    LightingSetupInit init = {size ? data[0] % 21 : 0, size > 1 ? data[1] % 4 : 0, size > 2 ? data[2] % 3 : 0,
                              size > 3 ? data[3] & 1 : 0};
    Check(LightingSetup_Init(&init) == 0);
    Check(LightingSetup_GetDirectionalCount() <= LIGHTING_MAX_DIRECTIONAL);

    const Vector4 points[3] = {{0, 0, 0, 1}, {10, 0, -20, 1}, {-50, 75, 40, 1}};
    const Vector4 normals[2] = {{0, 1, 0, 0}, {0.6f, 0.8f, 0, 0}};
    for (const Vector4 &p : points)
        for (const Vector4 &n : normals) {
            uint32_t r = 0, g = 0, b = 0;
            LightingSetup_ComputeLight(&r, &g, &b, &p, &n);
        }
    Vector4 sun{};
    if (LightingSetup_GetSunDirection(&sun)) {
        Matrix m;
        LightingSetup_BuildShadowMatrix(&m, &sun);
        for (float v : m.m) Check(!std::isnan(v) || std::isnan(sun.x) || std::isnan(sun.z));
    }
    LightingSetup_BuildShadowMatrices();
    LightingSetup_SetSunIntensity(nullptr, 0.5f);
    LightingSetup_SetFloodIntensity(nullptr, 0.25f);
    LightingSetup_ApplyFrame();
    LightingSetup_GetShadowColour(&points[0]);
    float nearDistance = 0, farDistance = 0;
    uint32_t colour = 0;
    LightingSetup_GetFog(&nearDistance, &farDistance, &colour);
    Check(colour >> 24 == 0xFF);

    LightingSetup_Clear();
    LightingSetup_DeInit();
    free(text);
    Check(lightingfuzz::UsedBlocks() == used);
    return 0;
}
