// One frame of the match environment's own work on the default stadium
// (stadium 0, day, fine): the update (scoreboard, wear step), the three
// passes (lights, cull and sort, drawing through a device that is not there)
// and the light pick for the 22 men and the ball. Beside it the light pick
// alone, against a plain double-precision bilinear lookup of the same map.
// The data folder is the build's (TW_DATA_DIR) when given; without the
// stadium's archive the environment builds without condition data.
#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "Core/file/INIFile.h"
#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/System.h"
#include "Core/system/Timer.h"
#include "game/common/BigFileWrapper.h"
#include "game/common/FileWrapper.h"
#include "game/world/environment/Environment.h"
#include "game/world/environment/LightingSetup.h"
#include "game/world/environment/Stadium.h"

#include "BenchEngine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr uint32_t kMapSize = 256;
std::vector<uint8_t> g_texels;
uint32_t g_palette[256];
Vector4 g_positions[23];

void Start()
{
    static bool started = false;
    if (started) return;
    started = true;
    if (const char *data = getenv("TW_DATA_DIR")) File_SetDataFolder(data);
    BenchEngine_StartHeap(64u << 20, 0);
    FileParams fp;
    File_GetDefaults(&fp);
    File_Init(&fp);
    TimerParams tp;
    Timer_GetDefaults(&tp);
    Timer_Init(&tp);
    FileWrapperParams wp;
    FileWrapper_GetDefaults(&wp);
    wp.retryAttempts = 1;
    FileWrapper_Init(&wp);
    BigFileParams bp;
    BigFile_GetDefaults(&bp);
    BigFile_Init(&bp);
    BigFileWrapper_Init(nullptr);
    INIFile_Init(nullptr);
    LightingSetupParams lp = {32, 512};
    LightingSetup_Startup(&lp);

    EnvironmentParams p;
    Environment_GetDefaultParams(&p);
    Environment_Init(&p);
    // A sun for the light pick to scale, whatever the data folder held.
    if (LightingSetup_GetDirectionalCount() == 0) {
        LightingLight sun{};
        sun.kind = LIGHTING_DIRECTIONAL;
        sun.direction = {0.3f, -0.8f, 0.5f, 0};
        sun.colour = 0xFFF0E0D0u;
        sun.magnitude = 1.0f;
        LightingSetup_AddDirectional(&sun, 1);
    }
    // A stadium-sized shadow map: a stand's shadow across a quarter of it.
    g_texels.resize(kMapSize * kMapSize);
    for (uint32_t z = 0; z < kMapSize; z++)
        for (uint32_t x = 0; x < kMapSize; x++) g_texels[z * kMapSize + x] = (uint8_t)(x < kMapSize / 4 ? 200 : x % 7);
    for (int i = 0; i < 256; i++) g_palette[i] = (uint32_t)i << 24;
    StadiumShadowMap map{};
    map.minimum = {-80, 0, -60, 1};
    map.maximum = {80, 30, 60, 1};
    map.width = map.height = kMapSize;
    map.texels = g_texels.data();
    map.palette = g_palette;
    map.paletteCount = 256;
    Environment_InitShadowMapFrom(&map);
    for (int i = 0; i < 23; i++) g_positions[i] = {-52.0f + 4.7f * (float)i, 0.9f, -34.0f + 3.1f * (float)i, 1};
}

void BM_EnvironmentFrame(benchmark::State &state)
{
    Start();
    for (auto _ : state) {
        Environment_Update();
        Environment_RenderOpaque();
        float light = 0;
        for (const Vector4 &p : g_positions) light += Environment_LightObject(&p);
        Environment_RenderMen();
        Environment_RenderTransparent();
        benchmark::DoNotOptimize(light);
    }
}
BENCHMARK(BM_EnvironmentFrame);

void BM_LightPick(benchmark::State &state)
{
    Start();
    for (auto _ : state) {
        float shade = 0;
        for (const Vector4 &p : g_positions) shade += Environment_SampleShadowMap(&p);
        benchmark::DoNotOptimize(shade);
    }
}
BENCHMARK(BM_LightPick);

// The same lookup written plainly: doubles, floor and clamp per texel.
double NaiveSample(const Vector4 &p)
{
    const double minX = -80, maxX = 80, minZ = -60, maxZ = 60;
    double fx = (p.x - minX) * kMapSize / (maxX - minX);
    double fz = (maxZ - p.z) * kMapSize / (maxZ - minZ);
    double gx = std::floor(fx), gz = std::floor(fz);
    auto at = [](double x, double z) {
        int cx = std::clamp((int)x, 0, (int)kMapSize - 1), cz = std::clamp((int)z, 0, (int)kMapSize - 1);
        return (double)(g_palette[g_texels[(size_t)cz * kMapSize + (size_t)cx]] >> 24);
    };
    double tx = fx - gx, tz = fz - gz;
    double v = ((1 - tx) * at(gx, gz) + tx * at(gx + 1, gz)) * (1 - tz) +
               (tx * at(gx + 1, gz + 1) + (1 - tx) * at(gx, gz + 1)) * tz;
    return std::min(v, 128.0) / 128.0;
}

void BM_LightPickNaive(benchmark::State &state)
{
    Start();
    for (auto _ : state) {
        double shade = 0;
        for (const Vector4 &p : g_positions) shade += NaiveSample(p);
        benchmark::DoNotOptimize(shade);
    }
}
BENCHMARK(BM_LightPickNaive);

} // namespace
