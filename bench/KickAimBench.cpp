// The set-piece aim search spreads its work over frames: one iteration a
// frame, each one trial flight. Measured beside the plain 128-point path
// prediction it is built on, in the same run: an iteration should cost
// little more than that prediction.
#include "Core/math/MathFunctions.h"
#include "game/match/Ball.h"
#include "game/match/BallPath.h"
#include "game/match/MatchEntities.h"
#include "game/match/SetPieceState.h"
#include "game/rules/KickAim.h"
#include "game/rules/SetPieceKick.h"

#include "BenchEngine.h"

#include <benchmark/benchmark.h>

namespace {

// The plain prediction: a lofted kick of 128 points.
void BM_BallPathPredict128(benchmark::State &state) { BenchEngine_PlainPrediction128(state); }
BENCHMARK(BM_BallPathPredict128);

// One iteration of a running search for a free kick landing 40 m away; a
// search that ends is started again outside the timing.
void BM_AimSearchIteration(benchmark::State &state)
{
    if (!BenchEngine_StartSetPieceMath()) {
        state.SkipWithError("no math library");
        return;
    }
    const Vector4 kick = {-20.0f, 0.0f, 5.0f, 1.0f};
    const Vector4 target = {18.0f, 0.0f, 17.0f, 1.0f};
    KickTrial result{};
    int32_t done = 0, success = 0;
    AimSearchRequest q{};
    q.target = &target;
    q.kickPosition = &kick;
    q.loft = 0.5f;
    q.bend = -0.4f;
    q.maxIterations = 20;
    q.heightMode = AIMSEARCH_LAND_ON_TARGET;
    q.builderKind = SETPIECEKICK_TABLE_FREE_KICK;
    q.result = &result;
    q.done = &done;
    q.success = &success;
    KickAim_ClearSearches();
    if (!KickAim_StartSearch(&q)) {
        state.SkipWithError("the search was refused");
        return;
    }
    for (auto _ : state) {
        if (KickAim_GetSearchCount() == 0) {
            state.PauseTiming();
            KickAim_StartSearch(&q);
            state.ResumeTiming();
        }
        KickAim_UpdateSearches();
        benchmark::DoNotOptimize(result);
    }
    KickAim_ClearSearches();
}
BENCHMARK(BM_AimSearchIteration);

} // namespace
