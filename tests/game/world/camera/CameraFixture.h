// The camera system on the recording drawing device: the engine's cameras
// and viewports, the math library, the file modules over a temporary data
// folder holding the test's "ini\View.ini", and the tweak values at their
// start values.
#pragma once
#include "Core/file/File.h"
#include "Core/file/INIFile.h"
#include "Core/system/System.h"
#include "game/common/Tweak.h"
#include "game/world/camera/CameraPreset.h"
#include "game/world/camera/CameraView.h"
#include "game/world/camera/View.h"
#include "tests/Core/math/MathTestSupport.h"
#include "tests/Core/scene/SceneFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class CameraFixture : public SceneFixture {
protected:
    TestTempDir tmp;
    std::string dataDir;
    bool viewsStarted = false;

    void SetUp() override
    {
        SceneFixture::SetUp();
        // The game's pool: every preset, the debug view and the cutscene's own.
        Camera_DeInit();
        CameraParams cameras;
        Camera_GetDefaults(&cameras);
        cameras.count = 48;
        ASSERT_NE(Camera_Init(&cameras), nullptr);
        MathFunctionsParams math;
        MathTest_FillParams(&math, 1, MathTest_LibraryFolder());
        ASSERT_EQ(MathFunctions_Init(&math), 0);
        dataDir = tmp.File("data");
        File_SetDataFolder(dataDir.c_str());
        FileParams fp;
        File_GetDefaults(&fp);
        File_Init(&fp);
        System_SetFileRoot(FILE_ROOT_DATA);
        INIFile_Init(nullptr);
        Tweak_ResetValues();
    }

    void TearDown() override
    {
        if (viewsStarted) View_DeInit();
        SceneFixture::TearDown();
        File_SetDataFolder(nullptr);
        Tweak_ResetValues();
    }

    void WriteViewIni(const std::string &text)
    {
        ASSERT_TRUE(TestWriteFile(dataDir + "/ini/View.ini", text.data(), text.size()));
    }
    std::string ReadViewIni() { return TestReadFile(dataDir + "/ini/View.ini"); }

    // Start-up as the game does it, over the given file ("" leaves it out).
    void StartViews(const std::string &ini)
    {
        if (!ini.empty()) WriteViewIni(ini);
        View_PreInit();
        View_Init();
        View_BuildPresets();
        viewsStarted = true;
    }

    static void SetTarget(const char *name, Vector4 position, Vector4 orientation = Vector4{0, 0, 0, 0})
    {
        const Vector4 data[2] = {position, orientation};
        View_SetTarget(View_FindTarget(name), data);
    }

    static CameraView *PresetView(int index) { return CameraPreset_GetView(View_GetPreset(index)); }
    static Vector4 Position(int index)
    {
        Vector4 p;
        CameraView_GetPosition(PresetView(index), &p);
        return p;
    }
};

// One section: "[name]" and its lines, then every slot name key the lines
// leave out as "None" (the loader expects all sixteen).
inline std::string Section(const std::string &name, const std::vector<std::string> &lines)
{
    std::string out = "[" + name + "]\r\n";
    for (const std::string &l : lines) out += l + "\r\n";
    for (int d = 0; d < 16; d++) {
        const std::string key = "Behaviour" + std::to_string(d) + "Name=";
        bool found = false;
        for (const std::string &l : lines) found = found || l.rfind(key, 0) == 0;
        if (!found) out += key + "None\r\n";
    }
    return out + "\r\n";
}

// The lines of a slot holding a kind with its models and parameters.
inline std::vector<std::string> Slot(int d, const std::string &kind, const std::vector<std::pair<std::string, std::string>> &models,
                                     const std::vector<std::pair<std::string, float>> &params)
{
    const std::string b = "Behaviour" + std::to_string(d);
    std::vector<std::string> out = {b + "Name=" + kind};
    for (const auto &m : models) out.push_back(b + "Model" + m.first + "=" + m.second);
    for (const auto &p : params) out.push_back(b + "Parameter" + p.first + "=" + std::to_string(p.second));
    return out;
}

inline std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> out;
    for (const auto &p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
