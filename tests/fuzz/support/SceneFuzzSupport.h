// Starts the scene modules once on the recording device for the model
// readers' fuzz targets, and runs a target over a valid seed and every
// one-byte change of it.
#pragma once
#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "Core/graphics/DDS_Parser.h"
#include "Core/graphics/Graphics.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Shader.h"
#include "Core/graphics/Texture.h"
#include "Core/graphics/Viewport.h"
#include "Core/file/TagImporter.h"
#include "Core/scene/Camera.h"
#include "Core/scene/Light.h"
#include "Core/scene/Material.h"
#include "Core/scene/PreProc.h"
#include "Core/scene/Skin.h"
#include "Core/scene/Smodel.h"
#include "Core/scene/TSshape.h"
#include "Core/system/System.h"
#include "platform/gpu/null/GpuNull.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestPaths.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

inline void SceneFuzz_Start()
{
    static bool started = false;
    if (started) return;
    started = true;
    TestEngine_Start(64u << 20);
    RenderState_Init(nullptr);
    Shader_Init(nullptr);
    Texture_Init(nullptr);
    GpuNullConfig config;
    GpuNull_GetDefaultConfig(&config);
    Graphics_UseDeviceObject(GpuNull_Create(&config));
    Graphics_CreateDirect3D();
    GraphicsParams params;
    Graphics_GetDefaults(&params);
    params.windowed = 1;
    params.windowedUsesSize = 1;
    if (Graphics_Init(&params) != 0) abort();
    Viewport_Init(nullptr);
    Camera_Init(nullptr);
    Light_Init(nullptr);
    PreProc_Init(nullptr);
    Material_Init(nullptr);
    TSshape_Init(nullptr);
    TagImporter_Init(nullptr);
    Texture_Create("grass", 4, 4, GPU_FMT_A8R8G8B8, 1, 0);
}

// Then, for the skinned-model targets: the build's default data (its shaders
// and ramps, so drawing does not look for them again at every draw), the
// picture reader, the skinned models and the toon resources.
inline void SceneFuzz_StartSkinned()
{
    File_SetDataFolder(TestPaths_BuildFile("bin/data").c_str());
    File_Init(nullptr);
    BigFile_Init(nullptr);
    System_SetFileRoot(FILE_ROOT_DATA);
    DDS_Parser_Init(nullptr);
    Smodel_Init(nullptr);
    if (!Skin_LoadToonResources()) abort();
}

// Each byte of the seed in turn replaced by a few telling values.
template <class Fn> void SceneFuzz_Mutations(const std::vector<uint8_t> &seed, Fn run)
{
    run(seed.data(), seed.size());
    std::vector<uint8_t> b = seed;
    for (size_t i = 0; i < b.size(); ++i) {
        uint8_t keep = b[i];
        for (uint8_t v : {(uint8_t)0x00, (uint8_t)0xFF, (uint8_t)(keep + 1), (uint8_t)0x80}) {
            if (v == keep) continue;
            b[i] = v;
            run(b.data(), b.size());
        }
        b[i] = keep;
    }
    for (size_t cut = 0; cut < seed.size(); cut += 4) run(seed.data(), cut);
}
