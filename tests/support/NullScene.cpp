/*
 * Writes the generated world files into a temporary folder, points the file layer at it and starts
 * the engine's modules in one straight pass. The render state, shader, palette and texture modules
 * come first, then graphics on a null device, the scene modules, and last the files, timers and
 * file wrappers.
 */
#include "tests/support/NullScene.h"

#include "Core/file/File.h"
#include "Core/file/INIFile.h"
#include "Core/graphics/DDS_Parser.h"
#include "Core/graphics/Graphics.h"
#include "Core/graphics/Palette.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Shader.h"
#include "Core/graphics/Texture.h"
#include "Core/graphics/Viewport.h"
#include "Core/scene/Camera.h"
#include "Core/scene/FModel.h"
#include "Core/scene/Light.h"
#include "Core/scene/Material.h"
#include "Core/scene/NodeModel.h"
#include "Core/scene/PreProc.h"
#include "Core/scene/TSshape.h"
#include "Core/system/Timer.h"
#include "game/common/BigFileWrapper.h"
#include "game/common/FileWrapper.h"
#include "platform/gpu/null/GpuNull.h"
#include "tools/datagen/environ/EnvironGen.h"

void NullScene_Start(const TestTempDir &data)
{
    for (const EnvironFile &f : EnvironGen_All()) TestWriteFile(data.File(f.path), f.data.data(), f.data.size());
    File_SetDataFolder(data.path.c_str());
    TestEngine_Start(64u << 20);
    RenderState_Init(nullptr);
    Shader_Init(nullptr);
    Palette_Init(nullptr);
    Texture_Init(nullptr);
    GpuNullConfig config;
    GpuNull_GetDefaultConfig(&config);
    // The null device is handed over before Graphics_CreateDirect3D and Graphics_Init, so it is
    // already in place when graphics comes up.
    GpuDevice *gpu = GpuNull_Create(&config);
    GpuNull_SetLogging(gpu, 0);
    Graphics_UseDeviceObject(gpu);
    Graphics_CreateDirect3D();
    GraphicsParams params;
    Graphics_GetDefaults(&params);
    params.windowed = 1;
    params.windowedUsesSize = 1;
    Graphics_Init(&params);
    Viewport_Init(nullptr);
    Camera_Init(nullptr);
    Light_Init(nullptr);
    PreProc_Init(nullptr);
    Material_Init(nullptr);
    TSshape_Init(nullptr);
    NodeModel_Init(nullptr);
    FModel_Init(nullptr);
    // Each parameter block is filled with the module's defaults first; a field set before that
    // call could be overwritten. Only the timer count is changed here, to 4.
    FileParams fp;
    File_GetDefaults(&fp);
    File_Init(&fp);
    TimerParams tp;
    Timer_GetDefaults(&tp);
    tp.timerCount = 4;
    Timer_Init(&tp);
    FileWrapper_Init(nullptr);
    BigFileWrapper_Init(nullptr);
    DDS_Parser_Init(nullptr);
    INIFile_Init(nullptr);
}
