// The scene modules on the recording device with a data folder holding the
// generated match world (or a test's own variant of it).
#pragma once
#include "tests/Core/scene/SceneFixture.h"

#include "Core/file/File.h"
#include "Core/file/INIFile.h"
#include "Core/graphics/DDS_Parser.h"
#include "Core/graphics/Palette.h"
#include "Core/scene/FModel.h"
#include "Core/scene/NodeModel.h"
#include "Core/system/Timer.h"
#include "game/common/BigFileWrapper.h"
#include "game/common/FileWrapper.h"
#include "tools/common/BigWriter.h"
#include "tools/datagen/environ/EnvironGen.h"

class EnvironmentFixture : public SceneFixture {
protected:
    TestTempDir data;

    void SetUp() override
    {
        File_SetDataFolder(data.path.c_str());
        SceneFixture::SetUp();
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
        ASSERT_EQ(Palette_Init(nullptr), 0);
        ASSERT_EQ(NodeModel_Init(nullptr), 0);
        ASSERT_EQ(FModel_Init(nullptr), 0);
        INIFile_Init(nullptr);
    }
    void TearDown() override
    {
        SceneFixture::TearDown();
        File_SetDataFolder(nullptr);
    }
    // Writes every generated file; `replace` swaps in a file of its own.
    void WriteWorld(const std::vector<EnvironFile> &replace = {})
    {
        std::vector<EnvironFile> files = EnvironGen_All();
        for (const EnvironFile &r : replace) {
            bool found = false;
            for (EnvironFile &f : files)
                if (f.path == r.path) f.data = r.data, found = true;
            if (!found) files.push_back(r);
        }
        for (const EnvironFile &f : files) ASSERT_TRUE(TestWriteFile(data.File(f.path), f.data.data(), f.data.size()));
    }
};
