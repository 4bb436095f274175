// The launcher's reader of "configpc.ini": arbitrary text into the settings
// store. Whatever the text, the store keeps at most eight records, the
// scratch document and every arena block are released, and a file read as
// complete renders to a text that reads back complete and renders the same.
#include "Core/file/INIFile.h"
#include "Core/system/Heap.h"
#include "launcher/Settings.h"
#include "tests/support/TestEngine.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Start()
{
    static bool started = false;
    if (started) return;
    started = true;
    TestEngine_Start(32u << 20);
    INIFile_Init(nullptr);
}

void Check(bool ok)
{
    if (!ok) abort();
}

std::string Render()
{
    uint32_t length = 0;
    char *text = Settings_Render(&length);
    Check(text != nullptr);
    std::string out(text, length);
    Heap_Free(text);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Start();
    if (size > 1 << 16) return 0;
    Settings_Reset();
    uint32_t used = Heap_GetStats(0, 1)->usedBlocks;
    int result = Settings_LoadText(reinterpret_cast<const char *>(data), (uint32_t)size);
    Check(result == SETTINGS_LOAD_OK || result == SETTINGS_LOAD_CORRUPT);
    Check(Settings_GetIni() == nullptr);
    Check(Heap_GetStats(0, 1)->usedBlocks == used);
    Check(Settings_GetControllerCount() >= 0 && Settings_GetControllerCount() <= SETTINGS_MAX_CONTROLLERS);
    if (result == SETTINGS_LOAD_OK) {
        std::string first = Render();
        Settings_Reset();
        Check(Settings_LoadText(first.data(), (uint32_t)first.size()) == SETTINGS_LOAD_OK);
        Check(Render() == first);
    }
    Settings_Reset();
    return 0;
}
