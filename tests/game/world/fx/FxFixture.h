// The effect layer's modules on the recording device, with a data folder a
// test fills with its own effect archive and rain shader.
#pragma once
#include "tests/game/world/environment/EnvironmentFixture.h"

#include "Core/file/BigFile.h"
#include "Core/graphics/Blitter2D.h"
#include "Core/graphics/Blitter3D.h"
#include "Core/system/CRand.h"
#include "Core/system/Random.h"
#include "game/common/DebugMenu.h"
#include "game/data/MatchInfo.h"
#include "game/rules/RefDecision.h"
#include "game/rules/RefSource.h"
#include "game/rules/Restart.h"
#include "game/world/fx/FxCrowd.h"
#include "game/world/fx/FxEditor.h"
#include "game/world/fx/FxLights.h"
#include "game/world/fx/FxMain.h"
#include "game/world/fx/FxManager.h"
#include "game/world/fx/FxParticles.h"
#include "game/world/fx/FxWeather.h"
#include "tests/Core/math/MathTestSupport.h"
#include "tools/common/DdsWriter.h"

#include <cstring>
#include <vector>

class FxFixture : public EnvironmentFixture {
protected:
    void SetUp() override
    {
        EnvironmentFixture::SetUp();
        MathFunctionsParams math;
        MathTest_FillParams(&math, 1, MathTest_LibraryFolder());
        ASSERT_EQ(MathFunctions_Init(&math), 0);
        BigFileParams bp;
        BigFile_GetDefaults(&bp);
        BigFile_Init(&bp);
        ASSERT_EQ(Blitter3D_Init(nullptr), 0);
        ASSERT_EQ(Blitter2D_Init(nullptr), 0);
        RandomParams rp;
        Random_GetDefaults(&rp);
        Random_Init(&rp);
        Random_Seed(0, 1234);
        CRand_Seed(99);
        DebugMenu_Reset();
        MatchInfo_Create();
        MatchInfo_SetVenue(1, 0, 0);
        // No referee decision left over from a match played earlier in
        // this process: the effect update reads this frame's code.
        RefSource_ReleaseHold();
        Restart_FrameStart();
        RefDecision_Update();
        ASSERT_EQ(RefDecision_GetCode(), REFCODE_NONE);
        FxEditor_SetHooks(nullptr);
        PointCamera({0, 10, -100, 1}, {0, 0, 1, 0});
    }
    void TearDown() override
    {
        if (FxMain_IsInitialised()) FxMain_DeInit();
        if (FxManager_IsInitialised()) FxManager_DeInit();
        FxManager_DeInit();
        MatchInfo_Free();
        EnvironmentFixture::TearDown();
    }

    // The current camera at `at` looking along `dir`.
    void PointCamera(Vector4 at, Vector4 dir)
    {
        CameraRecord *camera = Camera_GetCurrent();
        if (!camera) return;
        Vector4 up = {0, 1, 0, 0};
        Camera_SetView(camera, &at, &dir, &up);
        Camera_SetLens(camera, 1.0f, 0.5f, 1000.0f);
        Camera_Select(camera);
    }

    // An effect archive of `count` small plain textures named "t<i>.dds",
    // then "rain1" to "rain5".
    void WriteEffectArchive(int count = 10, const char *longName = nullptr)
    {
        std::vector<BigWriterEntry> entries;
        uint32_t pixels[16];
        for (uint32_t &p : pixels) p = 0xFFFFFFFF;
        std::vector<uint8_t> dds = DdsWriter_Write(GPU_FMT_A8R8G8B8, 4, 4, pixels, 1, 1);
        std::string image(dds.begin(), dds.end());
        for (int i = 0; i < count; i++) {
            std::string name = (i == 0 && longName) ? longName : "t" + std::to_string(i) + ".dds";
            entries.push_back({name, image});
        }
        for (int i = 1; i <= 5; i++) entries.push_back({"rain" + std::to_string(i) + ".dds", image});
        std::vector<uint8_t> big = BigWriter_Build(entries);
        ASSERT_TRUE(TestWriteFile(data.File("Specfx/fx_std.big"), big.data(), big.size()));
    }
};
