// A save file of any kind as it lies on disk, read through the save layer
// (the first input byte picks the kind, the rest is the file): a file it
// accepts has its kind's length and a matching signature, and its block is
// what the file holds; a file it refuses leaves the caller's buffer as it
// was.
#include "Core/file/Crc.h"
#include "Core/file/File.h"
#include "Core/file/LittleEndian.h"
#include "Core/file/Memcard.h"
#include "game/data/SaveGame.h"
#include "tests/support/TestEngine.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
std::string s_folder;

void Check(bool ok)
{
    if (!ok) abort();
}

void Start()
{
    static bool started = false;
    if (started) return;
    started = true;
    static TestTempDir dir;
    setenv("TW_DOCUMENTS_DIR", dir.File("docs").c_str(), 1);
    TestEngine_Start(32u << 20);
    FileParams fp;
    File_GetDefaults(&fp);
    std::strcpy(fp.userFolder, "Turfwise Soccer 2006");
    File_Init(&fp);
    Memcard_Init(nullptr);
    s_folder = dir.File("docs") + "/Turfwise Soccer 2006/Main Game Save";
    fs::create_directories(s_folder);
    Memcard_SetSaveFolder(MEMCARD_HARD_DISK, "\\");
    Memcard_SetSaveFolder(MEMCARD_HARD_DISK, "Main Game Save");
}

const int kKinds[] = {SAVEKIND_SETTINGS,     SAVEKIND_SAVEINFO,  SAVEKIND_TOURNAMENTS, SAVEKIND_CUSTOM_SQUAD,
                      SAVEKIND_CUSTOM_SQUAD_RESERVED, SAVEKIND_DATA_EDIT, SAVEKIND_REPLAYS};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Start();
    if (size < 1 || size > (1u << 20)) return 0;
    const int kind = kKinds[data[0] % (sizeof kKinds / sizeof kKinds[0])];
    const uint8_t *file = data + 1;
    const size_t fileSize = size - 1;
    SaveSlot slot;
    SaveGame_ResetSlot(&slot);
    slot.saveKind = kind;
    slot.folderKind = SAVEFOLDER_MAIN;
    slot.device = MEMCARD_HARD_DISK;
    std::strcpy(slot.folderName, "Main Game Save");
    char name[SAVEGAME_NAME_SIZE];
    SaveGame_MakeFileName(&slot, name);
    {
        std::ofstream out(s_folder + "/" + name, std::ios::binary | std::ios::trunc);
        out.write((const char *)file, (std::streamsize)fileSize);
    }
    Check(SaveGame_AllocBuffer(&slot.buffer, SAVEGAME_PAYLOAD_BYTES[kind]) == 0);
    const uint32_t blockSize = slot.buffer.blockSize;
    std::memset(slot.buffer.block, 0xA5, blockSize);
    const int result = SaveGame_Read(&slot, 1, nullptr);
    if (result == 0) {
        Check(fileSize == blockSize + 36u);
        Check(LittleEndian_U32(file) == fileSize);
        Check(LittleEndian_U32(file + 4) == ~Crc_Update(0xFFFFFFFFu, file + 36, blockSize - 1));
        Check(std::memcmp(slot.buffer.block, file + 36, blockSize) == 0);
    } else {
        Check(result == 18 || result == 6 || result == 8);
        for (uint32_t i = 0; i < blockSize; i++) Check(slot.buffer.block[i] == 0xA5);
    }
    SaveGame_FreeBuffer(&slot.buffer);
    return 0;
}
