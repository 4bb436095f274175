// The launcher settings as the game reads them: arbitrary text as
// "configpc.ini" through ConfigPc_Load. Whatever the text, the players hold
// known device kinds and key ids, and no arena block is left behind.
#include "Core/file/File.h"
#include "Core/file/Registry.h"
#include "Core/system/Heap.h"
#include "Core/system/System.h"
#include "game/common/ConfigPc.h"
#include "tests/support/TestEngine.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string s_userDir;

void Start()
{
    static bool started = false;
    if (started) return;
    started = true;
    static TestTempDir dir;
    setenv("TW_DOCUMENTS_DIR", dir.File("docs").c_str(), 1);
    setenv("TW_CONFIG_DIR", dir.File("config").c_str(), 1);
    s_userDir = dir.File("docs") + "/Turfwise Soccer 2006";
    TestEngine_Start(32u << 20);
    File_SetDataFolder(dir.File("data").c_str());
    FileParams fp;
    File_GetDefaults(&fp);
    std::snprintf(fp.userFolder, sizeof(fp.userFolder), "%s", "Turfwise Soccer 2006");
    File_Init(&fp);
    Registry_Init(nullptr);
    System_SetFileRoot(FILE_ROOT_DATA);
}

void Check(bool ok)
{
    if (!ok) abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Start();
    if (size > 1 << 16) return 0;
    Check(TestWriteFile(s_userDir + "/configpc.ini", data, size));
    uint32_t used = Heap_GetStats(0, 1)->usedBlocks;
    ConfigPc_Load();
    Check(Heap_GetStats(0, 1)->usedBlocks == used);
    Check(System_GetFileRoot() == FILE_ROOT_DATA);
    // The controller count is kept as the file gives it; only the players
    // built from it must make sense.
    const PlayerConfig *players = ConfigPc_GetPlayers();
    for (int p = 0; p < CONFIGPC_PLAYERS; p++) {
        const PlayerConfig &pl = players[p];
        Check(pl.kind == CONFIGPC_KIND_NONE || pl.kind == CONFIGPC_KIND_KEYBOARD || pl.kind == CONFIGPC_KIND_PAD);
        Check(pl.vibration == 0 || pl.vibration == 1);
        if (pl.kind == CONFIGPC_KIND_KEYBOARD)
            for (int r = 0; r < CONFIGPC_KEY_ROWS; r++)
                for (int a = 0; a < CONFIGPC_KEY_ACTIONS; a++)
                    Check(pl.map.keyIds[r][a] == CONFIGPC_NO_KEY || (pl.map.keyIds[r][a] >= 0 && pl.map.keyIds[r][a] < 256));
    }
    const DisplayConfig *display = ConfigPc_GetDisplay();
    Check(display != nullptr);
    return 0;
}
