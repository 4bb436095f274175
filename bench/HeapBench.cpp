// The arena's allocation paths: best fit from the bottom, whole blocks from
// the top, and free with coalescing, at the game's arena size.
#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/System.h"

#include "BenchEngine.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {
void StartArena()
{
    BenchEngine_StartHeap(0x8000000, 0);
}

void StopArena() { Destruct_Run(Destruct_GetMainStack()); }

// Alloc/free pairs over an arena with `range(0)` live blocks left in it.
void BM_AllocFree(benchmark::State &state)
{
    StartArena();
    std::vector<void *> live;
    for (int i = 0; i < state.range(0); i++) {
        live.push_back(Heap_Alloc(64 + (i % 7) * 48));
        if (i % 3 == 0) Heap_Free(live.back()), live.pop_back();
    }
    for (auto _ : state) {
        void *p = Heap_Alloc(256);
        benchmark::DoNotOptimize(p);
        Heap_Free(p);
    }
    StopArena();
}
BENCHMARK(BM_AllocFree)->Arg(16)->Arg(256)->Arg(2048);

void BM_AllocHighFree(benchmark::State &state)
{
    StartArena();
    for (auto _ : state) {
        void *p = Heap_AllocHigh(1 << 20);
        benchmark::DoNotOptimize(p);
        Heap_Free(p);
    }
    StopArena();
}
BENCHMARK(BM_AllocHighFree);

// Oldest first: `range(0)` blocks stay live; each step frees the oldest and
// allocates a new one, as records made and dropped in turn do (animation
// blends, AI lists). Sizes follow one fixed pseudo-random sequence of small
// records, 24 to 520 bytes, so the arena and the C library see the same
// requests.
uint32_t NextSize(uint32_t &seed)
{
    seed = seed * 1103515245u + 12345u;
    return 24 + ((seed >> 16) % 32) * 16;
}

template <void *(*Alloc)(uint32_t), void (*Release)(void *)>
void OldestFirst(benchmark::State &state)
{
    const size_t count = (size_t)state.range(0);
    std::vector<void *> ring(count);
    uint32_t seed = 1;
    for (void *&p : ring) p = Alloc(NextSize(seed));
    size_t oldest = 0;
    for (auto _ : state) {
        Release(ring[oldest]);
        ring[oldest] = Alloc(NextSize(seed));
        benchmark::DoNotOptimize(ring[oldest]);
        if (++oldest == count) oldest = 0;
    }
    for (void *p : ring) Release(p);
}

void *ArenaAlloc(uint32_t size) { return Heap_Alloc(size); }
void ArenaFree(void *p) { Heap_Free(p); }
void *LibcAlloc(uint32_t size) { return std::malloc(size); }
void LibcFree(void *p) { std::free(p); }

void BM_OldestFirstArena(benchmark::State &state)
{
    StartArena();
    OldestFirst<ArenaAlloc, ArenaFree>(state);
    StopArena();
}

void BM_OldestFirstGlibc(benchmark::State &state) { OldestFirst<LibcAlloc, LibcFree>(state); }

// Each count runs the arena and then the C library, so the two sit side by
// side in one run's report.
const int g_oldestFirst = [] {
    for (int count : {16, 256, 2048, 20000}) {
        benchmark::RegisterBenchmark("BM_OldestFirst/arena", BM_OldestFirstArena)->Arg(count);
        benchmark::RegisterBenchmark("BM_OldestFirst/glibc", BM_OldestFirstGlibc)->Arg(count);
    }
    return 0;
}();
} // namespace
