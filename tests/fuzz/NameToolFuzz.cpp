// The name tool against arbitrary world files: the input is a little-endian
// u32 length, that many bytes of AttribNw.bin and the rest as NamesNw.bin.
// A pair the tool accepts gives records inside the images and a variant of
// every surname that ends inside its entry; a small one is rewritten, and
// the files written are accepted by the game's readers.
#include "game/data/NameTool.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Core/file/File.h"
#include "Core/system/Heap.h"
#include "game/data/WorldDb.h"
#include "tests/support/TestEngine.h"

namespace {

void Check(bool ok)
{
    if (!ok) abort();
}

TestTempDir &Data()
{
    // Removed with its files when the program ends.
    static TestTempDir dir;
    static bool started = false;
    if (!started) {
        started = true;
        TestEngine_Start(32u << 20);
        FileParams fp;
        File_GetDefaults(&fp);
        File_Init(&fp);
    }
    return dir;
}

void CheckVariant(const char *surname)
{
    char out[NAMETOOL_ENTRY_BYTES];
    std::memset(out, 'Z', sizeof out);
    Check(NameTool_MakeVariant(0, surname, out) == out);
    Check(std::memchr(out, 0, sizeof out) != nullptr);
    Check(std::strlen(out) == std::strlen(surname) || std::strlen(out) == NAMETOOL_NAME_LENGTH);
}

// The game's readers over a file the tool wrote.
void CheckReadable(const std::string &path, int (*read)(WorldDb *, uint8_t *, uint32_t))
{
    const std::string bytes = TestReadFile(path);
    Check(!bytes.empty());
    uint8_t *image = (uint8_t *)Heap_Alloc((uint32_t)bytes.size());
    Check(image != nullptr);
    std::memcpy(image, bytes.data(), bytes.size());
    WorldDb db{};
    Check(read(&db, image, (uint32_t)bytes.size()) == WORLDDB_OK);
    Heap_Free(image);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TestTempDir &dir = Data();
    if (size < 4) return 0;
    uint32_t split = (uint32_t)data[0] | (uint32_t)data[1] << 8 | (uint32_t)data[2] << 16 | (uint32_t)data[3] << 24;
    data += 4;
    size -= 4;
    if (split > size) split = (uint32_t)size;
    const std::string attribPath = dir.File("worlddat/AttribNw.bin"), namesPath = dir.File("worlddat/NamesNw.bin");
    Check(TestWriteFile(attribPath, data, split));
    Check(TestWriteFile(namesPath, data + split, size - split));

    const uint32_t heapBefore = Heap_GetStats(0, 1)->bytesInUse;
    NameTool tool = {};
    if (NameTool_Load(&tool, dir.path.c_str())) {
        const WorldDb &db = tool.db;
        const uint8_t *end = db.attribImage + db.attribSize;
        for (int32_t i = 0; i < db.playerCount; i++) {
            const uint8_t *p = NameTool_GetPlayer(i, &tool);
            Check(p && p + 44 <= end);
            CheckVariant(WorldDb_NameEntryText(&db, (int16_t)(p[6] | p[7] << 8)));
        }
        for (int32_t i = 0; i < db.clubCount; i++) {
            const uint8_t *c = NameTool_GetClub(i, &tool);
            Check(c && c + 236 <= end);
            CheckVariant(WorldDb_NameEntryText(&db, (int16_t)(c[10] | c[11] << 8)));
        }
        Check(!NameTool_GetPlayer(db.playerCount, &tool) && !NameTool_GetClub(db.clubCount, &tool));
        // A small database goes through the whole rewrite.
        if (db.playerCount + db.clubCount <= 64 && NameTool_Run(&tool)) {
            CheckReadable(attribPath, WorldDb_ReadAttrib);
            CheckReadable(namesPath, WorldDb_ReadNames);
            Check(tool.loaded && tool.db.poolSize == 0 && tool.db.nameCount == tool.nameCount);
        }
    }
    NameTool_Free(&tool);
    Check(Heap_GetStats(0, 1)->bytesInUse == heapBefore);
    return 0;
}
