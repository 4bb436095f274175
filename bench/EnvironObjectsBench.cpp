// One tick of the crowd, the goal nets (with two impacts rippling) and the
// ball model on the generated data (null drawing device), beside the same
// tick with a naive ripple that moves every net vertex, pinned ones too.
// The budget is 50 microseconds a tick.
#include "Core/file/BigFile.h"
#include "Core/scene/Camera.h"
#include "Core/scene/FModel.h"
#include "Core/scene/TSshape.h"
#include "game/match/FrameTiming.h"
#include "game/world/environment/BallModel.h"
#include "game/world/environment/Crowd.h"
#include "game/world/environment/GoalNets.h"
#include "game/world/environment/Stadium.h"
#include "tests/support/NullScene.h"
#include "tests/support/TestEngine.h"
#include "tools/datagen/environ/EnvironGen.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

struct World {
    TestTempDir data;
    std::vector<uint8_t> stadium, stands;
    World()
    {
        NullScene_Start(data);
        FrameTiming_Init();
        stadium = EnvironGen_StadiumPack();
        Stadium_Reset(nullptr);
        Stadium_SetSources(stadium.data(), (uint32_t)stadium.size(), nullptr, 0);
        Stadium_Load(0);
        GoalNets_Init();
        stands = EnvironGen_StandsModel();
        Crowd_SetSources(stands.data(), (uint32_t)stands.size(), nullptr, 0);
        CrowdParams cp{0, 0};
        Crowd_Init(&cp);
        BallModel_Load();
        CameraRecord *camera = Camera_GetCurrent();
        Vector4 pos{0, 20, -60, 1}, dir{0, -0.3f, 1, 0}, up{0, 1, 0, 0};
        Camera_SetView(camera, &pos, &dir, &up);
        Camera_Select(camera);
        const Vector4 ball{10, 0.11f, 5, 1};
        BallModel_SetPosition(&ball);
    }
};

World &TheWorld()
{
    static World w;
    return w;
}

// Keeps two impacts on the back net at the positive end.
void KeepTwoImpacts()
{
    while (GoalNets_GetImpactCount() < 2) {
        const Vector4 at{54.4f, 1.0f + 0.3f * (float)GoalNets_GetImpactCount(), 0.5f, 1}, v{3, 0, 0, 0};
        GoalNets_AddImpact(&at, &v);
    }
}

void BM_EnvironObjectsTick(benchmark::State &state)
{
    TheWorld();
    for (auto _ : state) {
        KeepTwoImpacts();
        Crowd_Update();
        GoalNets_Update();
        BallModel_Update();
    }
}
BENCHMARK(BM_EnvironObjectsTick);

// The naive ripple: every vertex of the goal's four parts moved from its
// rest position by both impacts, whatever its flag.
void NaiveRipple(float age)
{
    for (int part = 0; part < GOALNETS_PARTS; ++part) {
        FModelRecord *model = Stadium_GetNetPart(1, part);
        TSshape *mesh = model ? FModel_GetShape(model) : nullptr;
        if (!mesh || TSshape_LockVertices(mesh) != 0) continue;
        int axis = 0;
        float sign = 1.0f;
        GoalNets_GetPartAxis(1, part, &axis, &sign);
        for (uint32_t i = 0; i < TSshape_GetVertexCount(); ++i) {
            TSshapeSourceVertex v;
            if (TSshape_GetVertex(&v, i) != 0) break;
            float c[3] = {v.x, v.y, v.z};
            for (int k = 0; k < 2; ++k) {
                const float m = fabsf(c[0] - 54.4f) + fabsf(c[1] - 1.0f) + fabsf(c[2] - 0.5f);
                const float r = 3.0f * (age + 1.0f), u = (r - m) / r;
                if (u > 0.0f) c[axis] += (0.5f * cosf(10.0f * (m + age)) + cosf(m + 8.0f * age)) * 0.001f * sign * u;
            }
            v.x = c[0], v.y = c[1], v.z = c[2];
            TSshape_SetVertex(i, &v);
        }
        TSshape_UnlockVertices();
    }
}

void BM_EnvironObjectsTickNaiveRipple(benchmark::State &state)
{
    TheWorld();
    float age = 0.0f;
    for (auto _ : state) {
        Crowd_Update();
        NaiveRipple(age);
        BallModel_Update();
        age = age > 7.0f ? 0.0f : age + 0.028f;
    }
}
BENCHMARK(BM_EnvironObjectsTickNaiveRipple);

} // namespace
