// The front end's string tables: arbitrary bytes as each ".loc" member of
// "frontend\strings\lang.big", decoded from UTF-16 into the fixed tables and
// looked up by key. Every text handed out lies in the tables and ends.
#include "Core/file/BigFile.h"
#include "Core/file/File.h"
#include "Core/system/Heap.h"
#include "Core/system/System.h"
#include "Core/text/Language.h"
#include "game/common/FeString.h"
#include "tools/common/BigWriter.h"
#include "tests/support/TestEngine.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string s_folder;

void Start()
{
    static bool started = false;
    if (started) return;
    started = true;
    static TestTempDir dir;
    s_folder = dir.path;
    TestEngine_Start(32u << 20);
    File_SetDataFolder(s_folder.c_str());
    File_Init(nullptr);
    BigFile_Init(nullptr);
    System_SetFileRoot(FILE_ROOT_DATA);
    if (Language_Init(nullptr) != 0) abort();
}

// Keys to ask for: fixed ones, and the first key-like run of the input.
void Ask(const char *key)
{
    for (int table = -1; table <= 3; table++) {
        const char *text = FeString_Lookup(FeString_GetTables(), key, table);
        if (text) {
            volatile size_t n = strlen(text);
            (void)n;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Start();
    if (size > 1 << 18) return 0;
    std::string member(reinterpret_cast<const char *>(data), size);
    // The same bytes in every table; the second half alone in FRONTEND so the
    // tables differ.
    std::string half = member.substr(size / 2);
    std::vector<uint8_t> image =
        BigWriter_Build({{"engGLOBAL.loc", member}, {"engFRONTEND.loc", half}, {"engPLATFORM.loc", member}});
    if (image.empty() || !TestWriteFile(s_folder + "/frontend/strings/lang.big", image.data(), image.size())) abort();
    uint32_t used = Heap_GetStats(0, 1)->usedBlocks;
    FeString_LoadTables();
    Ask("");
    Ask("STR_YES");
    Ask(" ");
    char key[32] = {};
    for (size_t i = 0; i + 1 < sizeof key && 4 + 2 * i < size; i++) key[i] = (char)data[4 + 2 * i];
    Ask(key);
    FeString_FreeTables();
    if (Heap_GetStats(0, 1)->usedBlocks != used) abort();
    // The decoder alone, into a block smaller than any table's.
    static char block[512];
    uint32_t count = 0;
    if (FeString_Decode(block, sizeof block, data, (uint32_t)size, 50, &count) == FESTRING_OK) {
        const char *p = block + 4;
        for (uint32_t i = 0; i < 2 * count; i++) p += strlen(p) + 1;
        if (p > block + sizeof block) abort();
    }
    return 0;
}
