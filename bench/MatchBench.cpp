// The standing match-throughput figure: a computer-v-computer match of the
// default length through the real game frame (custom boot, null drawing
// device with its call log off, null sound, the test clock put on 20 ms a
// frame so the present never waits), on one core. Reports ticks per second,
// microseconds per tick (median and 99th percentile) and match seconds per
// wall second. The goal is at least 100x real time.
//
// Run twice on the same seeded match: "tick:first" is the tick as it was
// first built (slot -> id by scanning the id runs, every man posed in full
// at every update, every queue entry rewritten on each play), "tick:now"
// the tick as the game runs it (a slot -> id table, only the root evaluated
// for men nobody draws, a play resetting only the queue's indices). Both
// play the same match; the second should be at least 1.5x faster.
#include "Core/graphics/Graphics.h"
#include "game/characters/AnimBank.h"
#include "game/characters/Man.h"
#include "game/characters/ManAnim.h"
#include "game/match/MatchTick.h"
#include "platform/gpu/null/GpuNull.h"
#include "tests/support/MatchRun.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <sched.h>
#include <vector>

namespace {

void PinToOneCore()
{
    int cpu = sched_getcpu();
    if (cpu < 0) return;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    sched_setaffinity(0, sizeof set, &set);
}

// The first-built tick's three paths on (1) or off (0).
void UseFirstTick(int on)
{
    AnimBank_SetScanLookup(on);
    Man_SetPoseAll(on);
    ManAnim_SetClearQueueOnPlay(on);
}

void BM_Match(benchmark::State &state)
{
    if (MatchRun_BuiltData().empty()) {
        state.SkipWithError("the default data set has not been built");
        return;
    }
    PinToOneCore();
    UseFirstTick(state.range(0) == 0);
    std::vector<double> tickMicros;
    MatchRunResult r{};
    double wall = 0.0;
    for (auto _ : state) {
        tickMicros.clear();
        tickMicros.reserve(20000);
        std::chrono::steady_clock::time_point start;
        uint64_t ticksBefore = 0;
        auto t0 = std::chrono::steady_clock::now();
        r = MatchRun_Play(1234, 0, 200000, [&](int frame, int after) {
            if (!after) {
                if (frame == 0) {
                    GpuDevice *d = Graphics_GetDevice();
                    if (d) GpuNull_SetLogging(d, 0);
                }
                ticksBefore = MatchTick_Get();
                start = std::chrono::steady_clock::now();
                return;
            }
            auto end = std::chrono::steady_clock::now();
            if (MatchTick_Get() != ticksBefore)
                tickMicros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        });
        wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    UseFirstTick(0);
    if (!r.ended || tickMicros.empty()) {
        state.SkipWithError("the match did not run to its end");
        return;
    }
    std::vector<double> sorted = tickMicros;
    std::sort(sorted.begin(), sorted.end());
    double total = 0.0;
    for (double v : tickMicros) total += v;
    state.counters["ticks"] = (double)tickMicros.size();
    state.counters["ticks_per_s"] = (double)tickMicros.size() / (total / 1e6);
    state.counters["us_per_tick_median"] = sorted[sorted.size() / 2];
    state.counters["us_per_tick_p99"] = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
    // Match seconds: one tick stands for one 20 ms frame of play.
    state.counters["match_s_per_wall_s"] = (double)tickMicros.size() * 0.02 / (total / 1e6);
    state.counters["wall_s_with_startup"] = wall;
    state.counters["clock_s"] = r.clockSeconds;
    // Both paths must play the same match.
    state.counters["goals"] = r.goals[0] * 100 + r.goals[1];
}
BENCHMARK(BM_Match)->ArgName("tick")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
