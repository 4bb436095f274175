// The graphics modules on the recording device plus palettes, textures and
// the three image readers, with helpers to read a device texture level back.
#pragma once
#include "GraphicsFixture.h"

#include "Core/graphics/DDS_Parser.h"
#include "Core/graphics/Palette.h"
#include "Core/graphics/Tif_Parser.h"
#include "Core/graphics/Tim2_Parser.h"
#include "Core/system/System.h"
#include "tools/common/DdsWriter.h"

#include <vector>

class TextureFixture : public GraphicsFixture {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        Start();
        ASSERT_EQ(Palette_Init(nullptr), 0);
        Tif_Parser_Init(nullptr);
        Tim2_Parser_Init(nullptr);
        DDS_Parser_Init(nullptr);
        GpuNull_ClearLog(gpu);
    }
    // Makes the recording device refuse P8 textures, as the OpenGL one does.
    void RefuseP8() { config.refusedFormats[0] = GPU_FMT_P8; }

    // The device texture's level as the device holds it (32-bit pixels).
    std::vector<uint32_t> DeviceLevel32(TextureRecord *t, int level = 0)
    {
        GpuLockedBox box{};
        std::vector<uint32_t> out;
        if (gpu->LockTexture(t->deviceTexture, 0, level, nullptr, &box, 0) != GPU_OK) return out;
        uint32_t w = t->width >> level ? t->width >> level : 1, h = t->height >> level ? t->height >> level : 1;
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x)
                out.push_back(((const uint32_t *)((const uint8_t *)box.bits + y * box.rowPitch))[x]);
        gpu->UnlockTexture(t->deviceTexture, 0, level);
        return out;
    }
    TextureRecord *LoadImage(const std::vector<uint8_t> &file, const char *name, uint32_t format = 0,
                             uint32_t flags = 0, int32_t extra = -1)
    {
        return Texture_Load(file.data(), (uint32_t)file.size(), name, format, flags, extra);
    }
};
