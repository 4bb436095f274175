// Mersenne Twister generators with a per-generator output mask.
#pragma once
#include <cstdint>

struct RandomParams {
    int32_t tag;
    int32_t generatorCount; // default 1
    uint32_t seed;          // default 0x12345678
    uint32_t mask;          // default 0xFFFF
};

struct RandomGenerator {
    uint32_t seed;
    uint32_t mask;
    uint32_t state[624];
    uint32_t index; // 624: reload before the next output; 625: never seeded
};

int32_t Random_GetDefaults(RandomParams *params);
void Random_Init(RandomParams *params);
int Random_IsInitialised();
uint32_t Random_Get(int g);
uint32_t Random_Next(int g);
void Random_Seed(int g, uint32_t seed);
void Random_Reseed(int g);
void Random_SetMask(int g, uint32_t mask);
uint32_t Random_GetMask(int g);
