/*
 * Runs a set of independent pseudo-random sequences, each holding its own state words, seed and
 * output mask. An output is taken from the state and scrambled, and the state is regenerated in
 * bulk once its 624 words are used up. Public calls go through one index check, so a bad index or
 * a call before setup yields 0 or does nothing.
 */
#include "Core/system/Random.h"

#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/System.h"

namespace {
constexpr int N = 624;
constexpr int M = 397;
constexpr uint32_t NEVER_SEEDED = 625;

struct RandomState {
    RandomParams params;
    RandomGenerator *gens;
    int count;
    int initialised;
};
RandomState s;

void SeedState(RandomGenerator *g, uint32_t seed)
{
    // Forcing the seed odd keeps all the words odd, since 69069 is odd too, so the state cannot be
    // all zero. Seeds 4 and 5 therefore give the same sequence.
    g->state[0] = seed | 1u;
    for (int i = 1; i < N; i++) g->state[i] = g->state[i - 1] * 69069u;
    g->index = N;
}

void Reload(RandomGenerator *g)
{
    for (int k = 0; k < N; k++) {
        // The update works in place and wraps around: from k = 227 on, the word at k + M is one
        // already renewed in this pass, so the loop order matters.
        uint32_t y = (g->state[k] & 0x80000000u) | (g->state[(k + 1) % N] & 0x7FFFFFFFu);
        g->state[k] = g->state[(k + M) % N] ^ (y >> 1) ^ ((y & 1u) ? 0x9908B0DFu : 0u);
    }
    g->index = 0;
}

uint32_t NextOf(RandomGenerator *g)
{
    if (g->index >= N) {
        if (g->index == NEVER_SEEDED) SeedState(g, 4357);
        Reload(g);
    }
    uint32_t y = g->state[g->index++];
    // These shifts scramble only the returned copy; the stored word stays as the next reload needs
    // it.
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

RandomGenerator *Gen(int g)
{
    if (!s.initialised || g < 0 || g >= s.count) return nullptr;
    return &s.gens[g];
}

void Random_DeInit()
{
    Heap_FreeIfNotNull(s.gens);
    s.gens = nullptr;
    s.count = 0;
    s.initialised = 0;
}
} // namespace

int32_t Random_GetDefaults(RandomParams *params)
{
    int32_t tag = System_GetModuleTag("Random.cpp");
    if (params) {
        params->tag = tag;
        params->generatorCount = 1;
        params->seed = 0x12345678u;
        params->mask = 0xFFFFu;
    }
    return tag;
}

void Random_Init(RandomParams *params)
{
    RandomParams p;
    if (params) p = *params;
    else Random_GetDefaults(&p);
    if (p.generatorCount < 1) p.generatorCount = 1;
    s = RandomState{};
    s.params = p;
    s.gens = static_cast<RandomGenerator *>(Heap_Alloc((uint32_t)(sizeof(RandomGenerator) * p.generatorCount)));
    // On a failed allocation count and initialised stay 0, so lookups return null and the getters
    // return 0.
    if (!s.gens) return;
    s.count = p.generatorCount;
    for (int i = 0; i < s.count; i++) {
        s.gens[i].mask = p.mask;
        s.gens[i].index = NEVER_SEEDED;
    }
    s.gens[0].seed = p.seed;
    SeedState(&s.gens[0], p.seed);
    // Further generators take their seed words from generator 0's output, so
    // each one runs a sequence of its own.
    for (int i = 1; i < s.count; i++) s.gens[i].seed = NextOf(&s.gens[0]);
    // Drawing the seeds advanced generator 0, so it is seeded again along with the rest. Its
    // sequence is then the same whatever the number of generators.
    if (s.count > 1)
        for (int i = 0; i < s.count; i++) SeedState(&s.gens[i], s.gens[i].seed);
    Destruct_Push(Destruct_GetMainStack(), Random_DeInit);
    s.initialised = 1;
}

int Random_IsInitialised() { return s.initialised; }

uint32_t Random_Get(int g)
{
    RandomGenerator *r = Gen(g);
    // The mask keeps chosen bits: with 0xFFFF, an output of 0x12345678 becomes 0x5678.
    return r ? NextOf(r) & r->mask : 0;
}

uint32_t Random_Next(int g)
{
    RandomGenerator *r = Gen(g);
    return r ? NextOf(r) : 0;
}

void Random_Seed(int g, uint32_t seed)
{
    RandomGenerator *r = Gen(g);
    if (!r) return;
    r->seed = seed;
    SeedState(r, seed);
}

void Random_Reseed(int g)
{
    RandomGenerator *r = Gen(g);
    // Restarts the sequence from the stored seed, so the same outputs follow again.
    if (r) SeedState(r, r->seed);
}

void Random_SetMask(int g, uint32_t mask)
{
    RandomGenerator *r = Gen(g);
    if (r) r->mask = mask;
}

uint32_t Random_GetMask(int g)
{
    RandomGenerator *r = Gen(g);
    return r ? r->mask : 0;
}
