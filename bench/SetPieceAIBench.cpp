// One frame of the computer set-piece AI (the taker, the kick executor, the
// cross, shot and short-pass machines) while the executor works on a cross:
// its cost is one aim-search iteration, measured beside the plain 128-point
// path prediction in the same run; the frame should stay within 1.5 times
// that prediction.
#include "Core/math/MathFunctions.h"
#include "game/match/Ball.h"
#include "game/match/BallParams.h"
#include "game/match/BallPath.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchEntities.h"
#include "game/match/SetPieceState.h"
#include "game/rules/KickAim.h"
#include "game/rules/SetPieceExec.h"
#include "game/rules/SetPieceKick.h"
#include "game/rules/SetPieceShortPass.h"
#include "game/rules/SetPieceTaker.h"
#include "game/shell/FloorHooks.h"

#include "BenchEngine.h"

#include <benchmark/benchmark.h>

namespace {

void BM_BallPathPredict128(benchmark::State &state) { BenchEngine_PlainPrediction128(state); }
BENCHMARK(BM_BallPathPredict128);

// A cross from the corner flag to the far post at 2.2 m, passing over the
// near-post line; a request that ends is made again outside the timing.
void BM_SetPieceAIFrame(benchmark::State &state)
{
    if (!BenchEngine_StartSetPieceMath()) {
        state.SkipWithError("no math library");
        return;
    }
    SetPieceTaker_Reset();
    SetPieceExec_Init();
    SetPieceShortPass_Init();
    KickAim_ClearSearches();
    const Vector4 from = {52.0f, 0.0f, 34.0f, 1.0f}, to = {45.0f, 2.2f, -3.0f, 1.0f};
    const Vector4 a = {50.0f, 0.0f, 10.0f, 1.0f}, b = {50.0f, 0.0f, 0.0f, 1.0f};
    auto request = [&] {
        SetPieceExec_Reset();
        SetPieceExec_SetCrossingLine(&a, &b, 2.0f);
        SetPieceExec_Request(SETPIECEEXEC_PASS_OVER_LINE, SETPIECEKICK_TABLE_CORNER, &from, &to, 0.5f, 1.0f);
    };
    request();
    for (auto _ : state) {
        SetPieceTaker_Update();
        SetPieceExec_Update();
        SetPieceTaker_UpdateCross();
        SetPieceTaker_UpdateShot();
        SetPieceShortPass_Update();
        int done = 0;
        SetPieceExec_GetResult(&done, nullptr, nullptr);
        if (done) {
            state.PauseTiming();
            request();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_SetPieceAIFrame);

} // namespace
