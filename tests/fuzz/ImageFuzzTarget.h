// Shared body of the image-reader fuzz targets: the graphics modules on the
// recording device, started once; each input goes through Texture_Load with
// a few format and flag choices, and every texture made is set on a stage
// (which converts and uploads it) and destroyed again.
#pragma once
#include "Core/graphics/DDS_Parser.h"
#include "Core/graphics/Graphics.h"
#include "Core/graphics/Palette.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Shader.h"
#include "Core/graphics/Texture.h"
#include "Core/graphics/Tif_Parser.h"
#include "Core/graphics/Tim2_Parser.h"
#include "platform/gpu/null/GpuNull.h"
#include "tests/support/TestEngine.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

inline void ImageFuzz_Start(int refuseP8)
{
    static bool started = false;
    if (started) return;
    started = true;
    TestEngine_Start(64u << 20);
    RenderState_Init(nullptr);
    Shader_Init(nullptr);
    Palette_Init(nullptr);
    Texture_Init(nullptr);
    GpuNullConfig config;
    GpuNull_GetDefaultConfig(&config);
    if (refuseP8) config.refusedFormats[0] = GPU_FMT_P8;
    GpuDevice *gpu = GpuNull_Create(&config);
    Graphics_UseDeviceObject(gpu);
    Graphics_CreateDirect3D();
    GraphicsParams params;
    Graphics_GetDefaults(&params);
    params.windowed = 1;
    params.windowedUsesSize = 1;
    Graphics_Init(&params);
    Tif_Parser_Init(nullptr);
    Tim2_Parser_Init(nullptr);
    DDS_Parser_Init(nullptr);
}

inline int ImageFuzz_Run(TextureReader reader, const uint8_t *data, size_t size)
{
    ImageFuzz_Start(1); // like the OpenGL device: no P8 textures
    // A copy of exactly the input's size, so a read past it is caught.
    uint8_t *image = static_cast<uint8_t *>(malloc(size ? size : 1));
    if (size) memcpy(image, data, size);
    static const uint32_t kFormats[] = {0, GPU_FMT_A8R8G8B8, GPU_FMT_A4R4G4B4, GPU_FMT_P8, GPU_FMT_A32B32G32R32F};
    static const uint32_t kFlags[] = {0, TEXTURE_KEEP_COPIES | TEXTURE_TIM2_FILTERS, TEXTURE_NO_PIXELS};
    uint32_t pick = size ? data[0] ^ (uint32_t)size : 0;
    for (int round = 0; round < 3; ++round) {
        uint32_t format = round == 0 ? 0 : kFormats[(pick + round) % 5];
        uint32_t flags = kFlags[(pick / 5 + round) % 3];
        TextureRecord *t = reader(image, (uint32_t)size, "fuzz", format, flags, (int32_t)(pick % 300) - 20);
        TextureRecord *viaLoad =
            Texture_Load(image, (uint32_t)size, "fuzz2", format, flags | TEXTURE_ALLOW_DUPLICATE, 0);
        for (TextureRecord *x : {t, viaLoad}) {
            if (!x) continue;
            Texture_Set(x, 0);
            if (PaletteRecord *p = Texture_GetPalette(x)) {
                Palette_SetEntry(p, 1, 0x12345678u);
                Texture_Set(x, 0);
            }
            Texture_Set(nullptr, 0);
            Texture_Destroy(x);
        }
    }
    free(image);
    return 0;
}
