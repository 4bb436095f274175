// One frame's pitch and stadium work on the generated stadium (null drawing
// device): the wear step with its palette commit, spread over frames three
// entries at a time, beside the naive rebuild of all 256 entries every
// frame; and the stadium's cull and sort of its groups with the draw calls.
#include "Core/file/BigFile.h"
#include "Core/scene/Camera.h"
#include "game/world/environment/Pitch2.h"
#include "game/world/environment/Stadium.h"
#include "tests/support/NullScene.h"
#include "tests/support/TestEngine.h"
#include "tools/datagen/environ/EnvironGen.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

struct World {
    TestTempDir data;
    std::vector<uint8_t> conditions;
    World()
    {
        NullScene_Start(data);
        Pitch2_Reset();
        Pitch2_Init(0, 0, 0);
        conditions = EnvironGen_ConditionArchive();
        uint8_t *resident = (uint8_t *)BigFile_MemGetData(conditions.data(), (uint32_t)conditions.size(), 0);
        const uint32_t size = BigFile_MemGetSize(conditions.data(), (uint32_t)conditions.size(), 0);
        StadiumParams p;
        memset(&p, 0, sizeof(p));
        p.boardSet = 3;
        Stadium_Reset(&p);
        Stadium_SetSources(BigFile_MemGetData(resident, size, 0), BigFile_MemGetSize(resident, size, 0), nullptr, 0);
        Stadium_Load(1);
        CameraRecord *camera = Camera_GetCurrent();
        Vector4 pos{0, 70, -100, 1}, dir{0, -0.75f, 1, 0}, up{0, 1, 0, 0};
        Camera_SetView(camera, &pos, &dir, &up);
        Camera_Select(camera);
    }
};

World &TheWorld()
{
    static World w;
    return w;
}

// A match minute that moves a little each frame: three entries an update.
void BM_WearStep(benchmark::State &state)
{
    TheWorld();
    Pitch2_SetWearOverride(-1);
    int minute = 0;
    for (auto _ : state) {
        Pitch2_Update(minute);
        minute = (minute + 1) % 90;
    }
}
BENCHMARK(BM_WearStep);

// The naive way: every entry of both palettes rebuilt every frame.
void BM_WearFullRebuild(benchmark::State &state)
{
    TheWorld();
    int percent = 0;
    for (auto _ : state) {
        Pitch2_SetWearOverride(percent);
        Pitch2_Update(0);
        percent = (percent + 1) % 70;
    }
    Pitch2_SetWearOverride(-1);
}
BENCHMARK(BM_WearFullRebuild);

void BM_StadiumCullAndDraw(benchmark::State &state)
{
    TheWorld();
    for (auto _ : state) {
        Stadium_Cull(0);
        for (int g = 0; g < 3; ++g) Stadium_RenderGroup(g);
        Stadium_RenderSpecialSurfaces();
    }
}
BENCHMARK(BM_StadiumCullAndDraw);

// One frame's pitch and stadium work together.
void BM_Frame(benchmark::State &state)
{
    TheWorld();
    int minute = 0;
    for (auto _ : state) {
        Pitch2_Update(minute);
        minute = (minute + 1) % 90;
        Stadium_Update();
        Stadium_Cull(0);
        for (int layer = 0; layer < 4; ++layer) Pitch2_RenderLayer(layer);
        for (int g = 0; g < 3; ++g) Stadium_RenderGroup(g);
        Stadium_RenderSpecialSurfaces();
    }
}
BENCHMARK(BM_Frame);

} // namespace
