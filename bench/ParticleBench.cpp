// Particle frames on the recording device: 2,000 particles of one bank
// updated and drawn as sorted camera-facing quads in batches, beside the same
// particles drawn with a blitter call each; and 512 unsorted particles. The
// "draws" counter is the device's draw calls per frame. A sorted frame should
// stay under 1 ms with at least ten times fewer draws than one call per
// particle; the unsorted one under 0.3 ms.
#include "BenchEngine.h"
#include "Core/graphics/Blitter3D.h"
#include "Core/graphics/Particle.h"
#include "Core/math/MathFunctions.h"
#include "Core/scene/Camera.h"
#include "Core/system/Random.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

const char kFacingCode[] = "void main() { gl_Position = c[2]; }";

// The engine with a camera at the origin looking down +z, the blitter and
// `count` particles of one system scattered in front of the camera.
ParticleSystem *Start(benchmark::State &state, uint32_t count, int sorted)
{
    BenchEngineParams engine;
    engine.mathLibrary = 1;
    if (!BenchEngine_Open(state, engine, "no device")) return nullptr;
    GpuNull_SetLogging(Graphics_GetDevice(), 0);
    Camera_Init(nullptr);
    CameraRecord *camera = Camera_Create();
    Vector4 pos{0, 0, 0, 1}, dir{0, 0, 1, 0}, up{0, 1, 0, 0};
    Camera_SetView(camera, &pos, &dir, &up);
    Camera_Select(camera);
    Blitter3DParams b;
    Blitter3D_GetDefaults(&b);
    b.pShaderData = kFacingCode;
    b.shaderDataSize = sizeof kFacingCode;
    Blitter3D_Init(&b);
    ParticleParams p;
    Particle_GetDefaults(&p);
    p.particlesPerBank = (int32_t)count;
    Particle_Init(&p);
    ParticleSystemDesc d{count, (uint32_t)sorted};
    ParticleSystem *sys = Particle_CreateSystem(&d, nullptr);
    Particle_SetLife(sys, 3600, 0);
    Particle_SetFixedStep(sys, 0.02f, 1);
    Particle_SetSpeed(sys, 0, 0);
    Particle_SetShapeGizmo(sys, 0);
    Particle_SetDrawFacing(sys, nullptr);
    Random_Seed(0, 7);
    for (uint32_t i = 0; i < count; ++i) {
        const Vector4 at{(float)(Random_Get(0) % 200) * 0.1f - 10, (float)(Random_Get(0) % 100) * 0.1f - 5,
                         (float)(Random_Get(0) % 400) * 0.1f + 2, 1};
        Particle_SpawnAt(sys, &at);
    }
    return sys;
}

// Device draw calls of one call of `frame`.
template <typename F> double DrawsOfOneFrame(F frame)
{
    GpuDevice *d = Graphics_GetDevice();
    GpuNull_SetLogging(d, 1);
    GpuNull_ClearLog(d);
    frame();
    const int n = GpuNull_Count(d, "DrawIndexedPrimitive") + GpuNull_Count(d, "DrawPrimitive");
    GpuNull_ClearLog(d);
    GpuNull_SetLogging(d, 0);
    return (double)n;
}

void BM_SortedQuads2000(benchmark::State &state)
{
    if (!Start(state, 2000, 1)) return;
    auto frame = [] {
        Particle_UpdateAll();
        Particle_Render();
    };
    state.counters["draws"] = DrawsOfOneFrame(frame);
    for (auto _ : state) frame();
    BenchEngine_Stop();
}
BENCHMARK(BM_SortedQuads2000)->Unit(benchmark::kMicrosecond);

// The naive way: the same update, then every particle sorted and drawn with
// a blitter call of its own.
void BM_OneCallPerParticle2000(benchmark::State &state)
{
    if (!Start(state, 2000, 1)) return;
    std::vector<ParticleSlot *> order;
    auto frame = [&order] {
        Particle_UpdateAll();
        ParticleBank *bank = Particle_GetBankRecord(0);
        order.clear();
        for (uint32_t i = 0; i < 2000; ++i)
            if (bank->slots[i].state != PARTICLE_FREE && bank->slots[i].drawn.z > 0) order.push_back(&bank->slots[i]);
        std::sort(order.begin(), order.end(),
                  [](const ParticleSlot *a, const ParticleSlot *b) { return a->drawn.z > b->drawn.z; });
        Blitter3D_SetSorting(0);
        Blitter3D_SetFacingBasis(nullptr);
        for (ParticleSlot *p : order) {
            Blitter3DFacingQuad q{};
            q.centre[0] = p->drawn.x, q.centre[1] = p->drawn.y, q.centre[2] = p->drawn.z, q.centre[3] = 1;
            const float s = p->size;
            const float c[4][2] = {{-s, s}, {s, s}, {-s, -s}, {s, -s}};
            for (int k = 0; k < 4; ++k) q.offset[k][0] = c[k][0], q.offset[k][1] = c[k][1], q.offset[k][3] = 1;
            q.u2 = q.v2 = 1;
            q.colour = p->colour;
            q.angle = p->spin;
            Blitter3D_DrawFacingQuads(&q, 1);
        }
        Blitter3D_SetSorting(1);
    };
    state.counters["draws"] = DrawsOfOneFrame(frame);
    for (auto _ : state) frame();
    BenchEngine_Stop();
}
BENCHMARK(BM_OneCallPerParticle2000)->Unit(benchmark::kMicrosecond);

void BM_UnsortedQuads512(benchmark::State &state)
{
    if (!Start(state, 512, 0)) return;
    auto frame = [] {
        Particle_UpdateAll();
        Particle_Render();
    };
    state.counters["draws"] = DrawsOfOneFrame(frame);
    for (auto _ : state) frame();
    BenchEngine_Stop();
}
BENCHMARK(BM_UnsortedQuads512)->Unit(benchmark::kMicrosecond);

} // namespace
