#include "tests/support/TestCutscene.h"

#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "Core/system/System.h"
#include "game/presentation/cutscene/Cutscene.h"
#include "game/presentation/cutscene/CutsceneScript.h"
#include "tests/support/TestEngine.h"
#include "tools/common/BigWriter.h"

#include <cstring>

namespace {

constexpr int32_t kEndMs = 10 * 60 * 1000;

std::string Archive()
{
    std::string node(CUTSCRIPT_NODE_BYTES, '\0');
    const int32_t fields[3] = {CUTELEM_SCRIPT, CUTNODE_END, kEndMs};
    memcpy(&node[12], fields, sizeof fields);
    const std::vector<uint8_t> image = BigWriter_Build({{"01_01.cut", node}});
    return std::string(image.begin(), image.end());
}

void StartFiles()
{
    if (!File_IsInitialised()) File_Init(nullptr);
    if (!BigFile_IsInitialised()) BigFile_Init(nullptr);
}

} // namespace

bool TestCutscene_WriteArchive(const std::string &dataFolder)
{
    const std::string image = Archive();
    return TestWriteFile(dataFolder + "/cutscene/cutscene.big", image.data(), image.size());
}

bool TestCutscene_Load()
{
    if (Cutscene_IsArchiveLoaded()) return true;
    StartFiles();
    if (Cutscene_LoadArchive(1) == 0) return true;
    static TestTempDir own;
    static const bool written = TestCutscene_WriteArchive(own.path);
    if (!written) return false;
    const char *folder = File_GetDataFolder();
    const std::string previous = folder ? folder : "";
    File_SetDataFolder(own.path.c_str());
    const int root = System_GetFileRoot();
    System_SetFileRoot(FILE_ROOT_DATA);
    const int loaded = Cutscene_LoadArchive(1);
    System_SetFileRoot(root);
    File_SetDataFolder(folder ? previous.c_str() : nullptr);
    return loaded == 0;
}

bool TestCutscene_Play(int loop)
{
    if (!TestCutscene_Load()) return false;
    if (Cutscene_Play(TESTCUTSCENE_CATEGORY, TESTCUTSCENE_VARIANT, nullptr, loop) != 1) return false;
    for (int i = 0; i < 100 && Cutscene_IsLoading(); i++) {
        File_PollAsync();
        Cutscene_Update();
    }
    return Cutscene_IsPlaying() == 1;
}
