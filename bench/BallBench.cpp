// The ball's hot paths: one physics step of the real ball (run once per
// frame) and one 128-point path prediction (up to 127 steps on a copy, every
// frame).
#include "Core/math/MathFunctions.h"
#include "game/match/Ball.h"
#include "game/match/BallPath.h"
#include "game/match/MatchEntities.h"

#include "BenchEngine.h"

#include <benchmark/benchmark.h>

namespace {

// A lob with bend and dip, as just kicked.
BallState Kicked()
{
    BallState b{};
    Vector4 spot = {0, Ball_GetRadius(), 0, 1};
    Ball_Reset(&b, &spot);
    b.onGround = 1;
    KickParams k = {24.0f, 0.4f, 0.3f, 0.01f, -0.004f, 0};
    Ball_Kick(&b, &k);
    return b;
}

void BM_BallUpdate(benchmark::State &state)
{
    if (!BenchEngine_StartMatchMath()) {
        state.SkipWithError("no math library");
        return;
    }
    BallState start = Kicked();
    BallState b = start;
    Ball_SetNoGuide(&b, 1);
    int frame = 0;
    for (auto _ : state) {
        // Keep it flying, bouncing and rolling rather than at rest.
        if (++frame == 150) {
            b = start;
            Ball_SetNoGuide(&b, 1);
            frame = 0;
        }
        Ball_Update(&b);
        benchmark::DoNotOptimize(b.position);
    }
}
BENCHMARK(BM_BallUpdate);

void BM_BallPathPredict(benchmark::State &state)
{
    if (!BenchEngine_StartMatchMath()) {
        state.SkipWithError("no math library");
        return;
    }
    BallState *ball = MatchEntities_GetBall();
    *ball = Kicked();
    for (auto _ : state) {
        BallPath_Predict(ball);
        benchmark::DoNotOptimize(BallPath_GetPoints()[127].position);
    }
}
BENCHMARK(BM_BallPathPredict);

} // namespace
