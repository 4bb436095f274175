// The engine's kernel started as the game starts it: each module's init in
// order, with the game's capacities, and one run of the shutdown stack taking
// them down in exact reverse order.
#include "Core/system/Clock.h"
#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/Random.h"
#include "Core/system/System.h"
#include "Core/system/Timer.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
std::vector<std::string> g_order;
int (*g_probes[])() = {Random_IsInitialised, Clock_IsInitialised, Timer_IsInitialised, Heap_IsInitialised,
                       System_IsInitialised};
const char *g_names[] = {"Random", "Clock", "Timer", "Heap", "System"};
// Pushed between the inits: records which modules are still up when it runs.
void Probe()
{
    std::string up;
    for (size_t i = 0; i < sizeof(g_names) / sizeof(g_names[0]); i++)
        if (g_probes[i]()) up += std::string(g_names[i]) + " ";
    g_order.push_back(up);
}
} // namespace

TEST(EngineStart, GameCapacitiesAndReverseShutdown)
{
    g_order.clear();
    Destruct_Init(nullptr);
    SystemParams sp;
    System_GetDefaults(&sp);
    System_Init(&sp);
    HeapParams hp;
    Heap_GetDefaults(&hp);
    hp.arenaSize = 0x8000000;
    hp.alignMode = 0;
    Heap_Init(&hp);
    Destruct_Push(Destruct_GetMainStack(), Probe);
    TimerParams tp;
    Timer_GetDefaults(&tp);
    tp.timerCount = 16;
    Timer_Init(&tp);
    Clock_Init(0);
    Destruct_Push(Destruct_GetMainStack(), Probe);
    Random_Init(nullptr);

    EXPECT_EQ(Heap_GetStats(0, 1)->usableSize, 0x8000000u);
    EXPECT_EQ(Timer_GetStats()->timerCount, 16);
    EXPECT_NE(Timer_Create(), nullptr);

    Destruct_Run(Destruct_GetMainStack());
    // The later probe runs after Random went down but while Clock, Timer,
    // Heap and System are up; the earlier one sees only Heap and System.
    EXPECT_EQ(g_order, (std::vector<std::string>{"Clock Timer Heap System ", "Heap System "}));
    for (auto probe : g_probes) EXPECT_EQ(probe(), 0);
    EXPECT_FALSE(Destruct_IsInitialised());
}
