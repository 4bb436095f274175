/*
 * Wraps the shared C-style generator for uniform floats and steps through a fixed ten-digit table
 * for repeatable values. The sequence helpers share one position, so a call to one shifts what the
 * others return next.
 */
#include "game/match/GameRandom.h"

#include "Core/system/CRand.h"
#include "Core/system/Random.h"
#include "game/match/Geom.h"

#include <cmath>

namespace {
constexpr int32_t kSequence[10] = {3, 6, 0, 1, 8, 9, 5, 2, 7, 4};
int s_index;
} // namespace

float GameRandom_Float(float low, float high) { return Geom_RandFloat(low, high); }
void GameRandom_ResetSequence() { s_index = 0; }
void GameRandom_SeedMatchDraws()
{
    if (Random_IsInitialised()) Random_Seed(0, (uint32_t)CRand_Next());
}

void GameRandom_SetSequenceIndex(int i) { s_index = ((i % 10) + 10) % 10; }

int32_t GameRandom_NextSequenceValue()
{
    int32_t v = kSequence[s_index];
    s_index = (s_index + 1) % 10;
    return v;
}

float GameRandom_SequenceUnit() { return (float)GameRandom_NextSequenceValue() / 10.0f; }

// The unit value stops at 0.9, so n itself is not reached: digit 9 with n 5 gives 4.
int32_t GameRandom_SequenceInt(int32_t n) { return (int32_t)std::floor((float)GameRandom_NextSequenceValue() / 10.0f * (float)n); }

int32_t GameRandom_SequenceRange(int32_t low, int32_t high)
{
    return low + (int32_t)std::floor((float)GameRandom_NextSequenceValue() / 10.0f * (float)(high - low));
}
