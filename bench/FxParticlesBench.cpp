// One frame of the crowd's confetti at its fullest: 512 living confetti
// particles updated (kinds turned, particles moved and faded) and submitted
// as camera-facing quads in batches of 32 through the recording device.
// Beside it the naive alternative: the same 512 quads, already built,
// submitted as one batch. Budget: under 0.3 ms a frame.
#include "Core/graphics/Blitter3D.h"
#include "Core/math/MathFunctions.h"
#include "Core/scene/Camera.h"
#include "Core/system/CRand.h"
#include "Core/system/Timer.h"
#include "game/world/fx/FxCrowd.h"
#include "game/world/fx/FxManager.h"
#include "game/world/fx/FxParticles.h"

#include "BenchEngine.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

FxParticleSystem *g_confetti;
Vector4 g_points[32];

void Start()
{
    static bool started = false;
    if (started) return;
    started = true;
    BenchEngineParams b;
    b.mathLibrary = 1;
    BenchEngine_Start(b);
    TimerParams tp;
    Timer_GetDefaults(&tp);
    Timer_Init(&tp);
    Camera_Init(nullptr);
    Blitter3D_Init(nullptr);
    CRand_Seed(7);
    FxManager_Init();
    FxParticlesParams p = {2, 32};
    FxParticles_Init(&p);
    for (int i = 0; i < 32; i++) g_points[i] = Vector4{(float)i * 3.0f - 48.0f, 6.0f, 45.0f, 1.0f};
    FxParticleTemplate t = *FxCrowd_GetConfettiTemplate();
    t.spawn = nullptr; // spawn anywhere: the camera rule would refuse some
    t.lifeBase = 1000.0f; // none dies during the run
    g_confetti = FxParticles_Create(&t, g_points, nullptr);
    FxParticles_Start(g_confetti);
    FxParticles_SetBurst(g_confetti, 512);
    FxParticles_Update(g_confetti);
    FxParticles_Stop(g_confetti);
}

void BM_ConfettiUpdateAndSubmit(benchmark::State &state)
{
    Start();
    for (auto _ : state) {
        FxParticles_Update(g_confetti);
        FxParticles_Render(g_confetti);
    }
    state.counters["living"] = g_confetti->living;
}
BENCHMARK(BM_ConfettiUpdateAndSubmit)->Unit(benchmark::kMicrosecond);

void BM_ConfettiOneBatch(benchmark::State &state)
{
    Start();
    std::vector<Blitter3DQuad> quads(512);
    for (size_t i = 0; i < quads.size(); i++) {
        Blitter3DQuad &q = quads[i];
        for (int c = 0; c < 4; c++) {
            q.corner[c][0] = (float)i * 0.1f + (float)(c & 1) * 0.3f;
            q.corner[c][1] = 6.0f + (float)(c >> 1) * 0.3f;
            q.corner[c][2] = 45.0f;
            q.corner[c][3] = 1.0f;
            q.colour[c] = 0x8CBEB9CDu;
            q.u[c] = (float)(c & 1), q.v[c] = (float)(c >> 1);
        }
    }
    for (auto _ : state) Blitter3D_DrawQuads(quads.data(), (uint32_t)quads.size());
}
BENCHMARK(BM_ConfettiOneBatch)->Unit(benchmark::kMicrosecond);

} // namespace
