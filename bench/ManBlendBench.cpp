// The per-frame morph of the level-0 heads: six Men with 134-point heads
// from a head archive written with the character archive writer, each
// playing eight animation morph tracks, against the naive way of blending
// every one of the 35 animation targets in floats over the whole shape.
#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "Core/graphics/DDS_Parser.h"
#include "Core/graphics/Graphics.h"
#include "Core/graphics/Palette.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Shader.h"
#include "Core/graphics/Texture.h"
#include "Core/scene/Material.h"
#include "Core/scene/NodeModel.h"
#include "Core/scene/PreProc.h"
#include "Core/scene/Skin.h"
#include "Core/scene/Smodel.h"
#include "Core/scene/TSshape.h"
#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/System.h"
#include "game/characters/HeadLoad.h"
#include "game/characters/Man.h"
#include "game/characters/ManBlend.h"
#include "game/characters/Morph.h"
#include "game/characters/MorphTrack.h"
#include "game/characters/Shape.h"
#include "game/common/FileWrapper.h"
#include "platform/gpu/null/GpuNull.h"
#include "tools/character/CharacterWriter.h"

#include "BenchEngine.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kMen = 6;

// Packs eight tracks, for targets 0 to 7, as raw bytes in the machine's own byte order. Each is a
// target number, a key count and three keys of four 16-bit numbers, 2 + 2 + 24 = 28 bytes, so the
// whole string is 224 bytes.
std::string Tracks()
{
    std::string s;
    for (uint16_t target = 0; target < 8; ++target) {
        const int16_t keys[3][4] = {{0, 0, 0, 64}, {20, 400, -64, 64}, {40, 100, 0, 0}};
        const int16_t n = 3;
        s.append(reinterpret_cast<const char *>(&target), 2);
        s.append(reinterpret_cast<const char *>(&n), 2);
        s.append(reinterpret_cast<const char *>(keys), sizeof keys);
    }
    return s;
}

// Holds the engine's data folder, the tracks and the men for both benchmarks. The men keep a
// pointer to set, so a Scene must stay at one address for as long as they are used.
struct Scene {
    std::string folder;
    std::string tracks = Tracks();
    MorphTrackSet set{};
    std::vector<Man *> men;
    std::vector<void *> shapes;

    Scene()
    {
        // The process id in the name keeps two runs at the same time out of each other's folder.
        folder = (std::filesystem::temp_directory_path() / ("manblend-bench-" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(folder + "/players/head/gen");
        const std::vector<uint8_t> image = BigWriter_Build(CharWriter_HeadArchive());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the engine starts and the archive is opened.
        std::ofstream(folder + "/players/head/gen/gen.b64", std::ios::binary)
            .write((const char *)image.data(), (std::streamsize)image.size());
        BenchEngineParams b;
        b.dataFolder = folder.c_str();
        b.arenaSize = 64u << 20;
        BenchEngine_Start(b);
        Palette_Init(nullptr);
        PreProc_Init(nullptr);
        Material_Init(nullptr);
        TSshape_Init(nullptr);
        DDS_Parser_Init(nullptr);
        Smodel_Init(nullptr);
        NodeModel_Init(nullptr);
        Morph_AllocWork();
        HeadLoad_Init();
        HeadLoad_OpenArchive();
        HeadLoad_LoadGenericParts();
        ManLoadParams p;
        Man_GetDefaultLoadParams(&p);
        Man_Load(&p);
        MorphTrack_Index(&set, tracks.data(), (uint32_t)tracks.size());
        for (int i = 0; i < kMen; ++i) {
            ManDesc d;
            Man_InitDesc(&d);
            d.noModels = 1;
            ManAppearance a{};
            // Each man gets his own copy of the base shape. The copies have equal point counts,
            // which the naive blend relies on when it sizes its buffer from the first.
            a.headShape = HeadLoad_CopyBaseShape();
            shapes.push_back(a.headShape);
            ManBlend_ClearFace(&a.faceSetting);
            Man *m = Man_Create(&d, &a);
            m->overrideMorph = &set;
            // Times run from 400 to 900, so the men stand at different points of the same tracks.
            // Scaled by 0.025, as the naive blend does, that is 10 to 22.5.
            m->overrideMorphTime = 400.0f + 100.0f * (float)i;
            men.push_back(m);
        }
    }
    ~Scene() { std::filesystem::remove_all(folder); }
};

// The scene is built on the first call and shared afterwards. Both benchmarks fetch it before
// their timed loop, which keeps the setup out of the measurement.
Scene &GetScene()
{
    static Scene scene;
    return scene;
}

void BM_ManBlendUpdateAll(benchmark::State &state)
{
    Scene &s = GetScene();
    for (auto _ : state) {
        ManBlend_UpdateAll();
        benchmark::DoNotOptimize(s.men[0]->morphWeights[0]);
    }
}
BENCHMARK(BM_ManBlendUpdateAll);

// The naive alternative: every target's points blended in floats with its
// weight (zero or not) over a copy of the whole shape, for each Man.
void BM_NaiveFloatBlend(benchmark::State &state)
{
    Scene &s = GetScene();
    const uint32_t n = Shape_GetCount(s.shapes[0]);
    // One buffer of three floats per point, 402 for a 134-point head, is reused for every man, so
    // the loop does not time an allocation.
    std::vector<float> points(3 * n);
    for (auto _ : state) {
        for (Man *m : s.men) {
            // The weights start at zero for each man, because the tracks name just eight of the
            // targets and the rest must add nothing.
            float w[ANIM_MORPHS] = {};
            MorphTrack_Evaluate(m->overrideMorphTime * 0.025f, w, &s.set);
            for (uint32_t i = 0; i < n; ++i) {
                ShapePoint p;
                Shape_GetPoint(m->headShape, i, &p);
                // Shape coordinates are in sixteenths, so a stored 24 becomes 1.5. Starting again
                // from the head shape stops one man's morph from carrying over to the next or to
                // the next frame.
                points[3 * i] = p.x / 16.0f, points[3 * i + 1] = p.y / 16.0f, points[3 * i + 2] = p.z / 16.0f;
            }
            for (int t = 0; t < ANIM_MORPHS; ++t) {
                const void *target = HeadLoad_GetAnimTarget(t);
                // A target lists points with the index of the head point each one moves, so r
                // counts its entries and d.index picks the place in the buffer.
                for (uint32_t r = 0; r < Shape_GetCount(target); ++r) {
                    ShapePoint d;
                    Shape_GetPoint(target, r, &d);
                    // The cast lets one comparison reject both ends: an index of -1 turns into
                    // 65535, which is past the end of the head.
                    if ((uint32_t)(uint16_t)d.index >= n) continue;
                    // Target points are offsets in sixteenths too: a weight of 0.5 and a stored 32
                    // move the point by 1.0.
                    points[3 * d.index] += w[t] * d.x / 16.0f;
                    points[3 * d.index + 1] += w[t] * d.y / 16.0f;
                    points[3 * d.index + 2] += w[t] * d.z / 16.0f;
                }
            }
            SkinRecord *skin = Smodel_GetSkin((SmodelRecord *)m->heads[0], 0);
            // Vertex i takes point i. The loop stops at the shorter of the two counts, so neither
            // array is overrun and vertices beyond the shape's points are left alone.
            for (uint32_t i = 0; i < n && i < skin->vertexCount; ++i) {
                skin->vertices[i].x = points[3 * i];
                skin->vertices[i].y = points[3 * i + 1];
                skin->vertices[i].z = points[3 * i + 2];
            }
        }
        benchmark::DoNotOptimize(points.data());
    }
}
BENCHMARK(BM_NaiveFloatBlend);

} // namespace
