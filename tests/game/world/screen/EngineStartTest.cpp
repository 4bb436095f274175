// The engine's start loads the shader variants from the data set and makes
// set 0 current (in a child process: the start opens the program's window).
#include "Core/graphics/ShaderManager.h"
#include "game/shell/Core.h"
#include "game/world/screen/ShaderUtils.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

void StartEngineAndCheckTheSets(const std::string &folder)
{
    if (chdir(folder.c_str()) != 0) _exit(90);
    CoreStartup startup = {};
    std::snprintf(startup.appName, sizeof startup.appName, "%s", "Turfwise Soccer");
    if (!Core_Initialise(&startup)) _exit(91);
    int bad = 0;
    ShaderSet *sets[SHADERUTILS_SETS] = {};
    for (int i = 0; i < SHADERUTILS_SETS; i++) {
        ShaderUtils_GetSet(i, &sets[i]);
        if (!sets[i]) bad |= 1 << i;
    }
    if (ShaderManager_GetCurrentSet() != sets[0] || !sets[0]) bad |= 16;
    if (sets[0] && sets[0]->added != 15) bad |= 32;
    if (ShaderUtils_IsInitialised() != 1) bad |= 64;
    std::fprintf(stderr, "sets %d\n", bad);
    std::fflush(stderr);
    // _exit: the system's GL driver keeps a block of its own to the end.
    _exit(bad ? 1 : 0);
}

TEST(EngineStart, TheFourVariantSetsExistAndSetZeroIsCurrent)
{
    const std::string bin = TestPaths_BuildFile("bin");
    const std::string data = bin + "/data";
    ASSERT_TRUE(std::filesystem::is_directory(data + "/shaders")) << "the build makes " << data;
    ASSERT_EQ(access((bin + "/libVectaCPU.so").c_str(), R_OK), 0) << "the build makes it";
    TestTempDir dir;
    setenv("TW_VECTA_DIR", bin.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", dir.path.c_str(), 1);
    setenv("XDG_CONFIG_HOME", dir.path.c_str(), 1);
    setenv("TW_DOCUMENTS_DIR", dir.path.c_str(), 1);
    setenv("TW_DATA_DIR", data.c_str(), 1);
    if (!getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    EXPECT_EXIT(StartEngineAndCheckTheSets(dir.path), ::testing::ExitedWithCode(0), "sets 0");
    unsetenv("TW_DATA_DIR");
    unsetenv("TW_DOCUMENTS_DIR");
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_RUNTIME_DIR");
    unsetenv("TW_VECTA_DIR");
}

} // namespace
