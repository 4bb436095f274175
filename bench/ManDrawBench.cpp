// The men's frame on the recording (null) device: the level-of-detail pass
// (visibility, the six-and-six budget, counters, placement and skeleton
// poses) over a match's 41 men, and the CPU side of drawing 22 of them with
// their one-light shadows under the stencil; beside the naive budget that
// sorts every man by distance and hands out the levels by rank. Bodies come
// from a body archive written with the character archive writer.
#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "Core/graphics/DDS_Parser.h"
#include "Core/graphics/Graphics.h"
#include "Core/graphics/Palette.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Shader.h"
#include "Core/graphics/Texture.h"
#include "Core/graphics/Viewport.h"
#include "Core/scene/Camera.h"
#include "Core/scene/Light.h"
#include "Core/scene/Material.h"
#include "Core/scene/NodeModel.h"
#include "Core/scene/PreProc.h"
#include "Core/scene/Skin.h"
#include "Core/scene/Smodel.h"
#include "Core/scene/TSshape.h"
#include "game/characters/BodyLoad.h"
#include "game/characters/Man.h"
#include "game/characters/ManSkeleton.h"
#include "game/characters/Morph.h"
#include "game/common/FileWrapper.h"
#include "game/data/MatchInfo.h"
#include "game/shell/FloorHooks.h"
#include "game/world/environment/Environment.h"
#include "game/world/environment/LightingSetup.h"
#include "platform/gpu/null/GpuNull.h"
#include "tools/character/CharacterWriter.h"

#include "BenchEngine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kMen = 41, kDrawn = 22;

struct Scene {
    std::string folder;
    GpuDevice *gpu = nullptr;
    std::vector<Man *> men;

    Scene()
    {
        folder = (std::filesystem::temp_directory_path() / ("mandraw-bench-" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(folder + "/players/body");
        const std::vector<uint8_t> image = BigWriter_Build(CharWriter_BodyArchive());
        std::ofstream(folder + "/players/body/body44.b64", std::ios::binary)
            .write((const char *)image.data(), (std::streamsize)image.size());
        // The toon ramps and shaders of the build's default data, as the game
        // has them loaded before any man is drawn.
        const std::filesystem::path built = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "../bin/data";
        for (const char *sub : {"toon", "shaders"}) {
            std::error_code ec;
            std::filesystem::copy(built / sub, folder + "/" + sub, std::filesystem::copy_options::recursive, ec);
        }
        BenchEngine_StartHeap(64u << 20, 0);
        File_SetDataFolder(folder.c_str());
        File_Init(nullptr);
        BigFile_Init(nullptr);
        FileWrapper_Init(nullptr);
        RenderState_Init(nullptr);
        Shader_Init(nullptr);
        Palette_Init(nullptr);
        Texture_Init(nullptr);
        GpuNullConfig config;
        GpuNull_GetDefaultConfig(&config);
        gpu = GpuNull_Create(&config);
        Graphics_UseDeviceObject(gpu);
        Graphics_CreateDirect3D();
        GraphicsParams gp;
        Graphics_GetDefaults(&gp);
        gp.windowed = 1;
        gp.windowedUsesSize = 1;
        gp.useVertexShaders = 1;
        gp.usePixelShaders = 1;
        Graphics_Init(&gp);
        Viewport_Init(nullptr);
        Viewport_SetRect(nullptr, 0, 0, 640, 480);
        Camera_Init(nullptr);
        Light_Init(nullptr);
        PreProc_Init(nullptr);
        Material_Init(nullptr);
        TSshape_Init(nullptr);
        DDS_Parser_Init(nullptr);
        Smodel_Init(nullptr);
        NodeModel_Init(nullptr);
        Morph_AllocWork();
        Skin_LoadToonResources();
        BodyLoad_Init();
        MatchInfo_Create();
        FloorHooks_Install(); // the men's drawing reaches the lighting through them
        EnvironmentParams env{};
        env.playerShadowOn = 1;
        Environment_Init(&env);
        LightingSetup_Startup(nullptr);
        LightingLight sun{};
        sun.kind = LIGHTING_DIRECTIONAL;
        sun.direction = Vector4{-0.4f, -1.0f, 0.3f, 0.0f};
        sun.colour = 0xFFFFFFFFu;
        sun.magnitude = 1.0f;
        LightingSetup_AddDirectional(&sun, 1);
        ManLoadParams p;
        Man_GetDefaultLoadParams(&p);
        Man_Load(&p);
        BodyLoad_OpenArchive();
        BodyLoad_LoadShared();
        // The match camera's view: from the side of the pitch, over its middle.
        CameraRecord *camera = Camera_Create();
        Vector4 position{0, 25, -75, 1}, direction{0, -0.35f, 1, 0}, up{0, 1, 0, 0};
        Camera_SetView(camera, &position, &direction, &up);
        Camera_SetLens(camera, 0.8f, 0.5f, 500.0f);
        Camera_Select(camera);
        for (int i = 0; i < kMen; ++i) {
            ManDesc d;
            Man_InitDesc(&d);
            d.kind = (i & 1) * 2;
            d.height = 1.85f;
            Man *m = Man_Create(&d);
            // Spread over the half of the pitch the camera sees, some near it.
            Man_SetPosition(m, -24.0f + 1.2f * (float)i, 0.0f, -25.0f + 1.3f * (float)(i % 23));
            men.push_back(m);
        }
    }
    ~Scene() { std::filesystem::remove_all(folder); }
    void Show(int count)
    {
        for (int i = 0; i < kMen; ++i) Man_SetVisible(men[(size_t)i], i < count);
    }
};

Scene &GetScene()
{
    static Scene scene;
    return scene;
}

void BM_UpdateAllDetail41(benchmark::State &state)
{
    Scene &s = GetScene();
    s.Show(kMen);
    for (auto _ : state) {
        Man_UpdateAllDetail();
        benchmark::DoNotOptimize(s.men[0]->lod);
    }
}
BENCHMARK(BM_UpdateAllDetail41);

// The frame's men with their shadows: the level pass, the shadow pass under
// the stencil and the bodies, on the recording device (its log emptied each
// frame, as a frame's calls would be consumed).
void BM_RenderAll22WithShadows(benchmark::State &state)
{
    Scene &s = GetScene();
    s.Show(kDrawn);
    for (auto _ : state) {
        Man_RenderAll();
        GpuNull_ClearLog(s.gpu);
    }
    // How many device calls one frame records (most of the time above is
    // the recording device formatting them).
    Man_RenderAll();
    state.counters["deviceCalls"] = (double)GpuNull_GetLog(s.gpu).size();
    GpuNull_ClearLog(s.gpu);
    ManDetailCounters n;
    Man_GetDetailCounters(&n);
    state.counters["inView"] = (double)(n.inViewAtLevel[0] + n.inViewAtLevel[1] + n.inViewAtLevel[2]);
    s.Show(kMen);
}
BENCHMARK(BM_RenderAll22WithShadows);

// The naive budget: every man's visibility, then all men sorted by distance
// and the first six given level 0, the next six level 1, then the same
// placement.
void BM_NaiveSortedBudget41(benchmark::State &state)
{
    Scene &s = GetScene();
    s.Show(kMen);
    CameraRecord *camera = Camera_GetCurrent();
    Vector4 c;
    Camera_GetPosition(camera, &c);
    const float fov = Camera_GetFov(camera);
    std::vector<Man *> order;
    for (auto _ : state) {
        order.clear();
        for (Man *m = Man_GetFirst(); m; m = m->next) {
            if (!m->visible) continue;
            Man_UpdateVisibility(m, &c, fov);
            if (m->inView) order.push_back(m);
        }
        std::sort(order.begin(), order.end(),
                  [](const Man *a, const Man *b) { return a->viewDistance < b->viewDistance; });
        for (size_t i = 0; i < order.size(); ++i) {
            const int byRank = i < 6 ? 0 : (i < 12 ? 1 : 2);
            order[i]->lod = std::max(order[i]->lod, byRank);
        }
        for (Man *m = Man_GetFirst(); m; m = m->next)
            if (m->visible) ManSkeleton_Update(m);
        benchmark::DoNotOptimize(order.data());
    }
}
BENCHMARK(BM_NaiveSortedBudget41);

} // namespace
