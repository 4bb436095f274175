// The arena's allocation paths: best fit from the bottom, whole blocks from
// the top, and free with coalescing, at the game's arena size.
#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/System.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {
void StartArena()
{
    Destruct_Init(nullptr);
    SystemParams sp;
    System_GetDefaults(&sp);
    System_Init(&sp);
    HeapParams hp;
    Heap_GetDefaults(&hp);
    hp.arenaSize = 0x8000000;
    hp.alignMode = 0;
    Heap_Init(&hp);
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
} // namespace
