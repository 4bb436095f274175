// Stands in for the sky until it is built: no sky model is loaded or drawn.
#pragma once
#include <cstdint>

struct SkyParams {
    int32_t weather;
    int32_t timeOfDay;
    int32_t stadium;
};
// 0.
int Sky_Init(const SkyParams *params);
int Sky_DeInit();
// First thing the opaque pass draws after the lights.
int Sky_Render();
