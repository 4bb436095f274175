// Archive reader against arbitrary bytes: the in-memory functions on the
// image, and the on-disk reader (plain, with the asynchronous flag, and the
// asynchronous open) on the same bytes as a file. Nothing may read past the
// input; a broken archive must be refused and leave nothing open.
#include "Core/file/BigFile.h"
#include "Core/system/System.h"
#include "tests/support/TestEngine.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

void Start()
{
    static bool started = false;
    if (started) return;
    started = true;
    TestEngine_Start(32u << 20);
    File_Init(nullptr);
    BigFile_Init(nullptr);
    System_SetFileRoot(FILE_ROOT_ABSOLUTE);
}

void OnOpen(void *, uint32_t, FileHandle, int32_t) {}

void ExerciseOpenArchive()
{
    uint32_t count = 0;
    if (BigFile_GetCount(&count) != FILE_STATUS_OK) return;
    uint32_t archiveSize = 0;
    BigFile_GetArchiveSize(&archiveSize);
    std::vector<uint8_t> buffer;
    for (uint32_t i = 0; i < count && i < 256; i++) {
        BigFileEntry *e = BigFile_GetEntry((int32_t)i);
        if (!e) std::abort();
        uint32_t size = 0, offset = 0;
        BigFile_GetSize((int32_t)i, &size);
        BigFile_GetFileOffset((int32_t)i, &offset);
        // The directory was checked: every entry lies inside the file.
        if ((uint64_t)offset + size > archiveSize) std::abort();
        uint32_t length = size < 4096 ? size : 4096;
        buffer.assign(length + 1, 0);
        if (BigFile_Read((int32_t)i, buffer.data(), 0, length) != FILE_STATUS_OK) std::abort();
        char name[17] = {};
        std::memcpy(name, e->name, 16);
        if (name[0] && BigFile_Find(name) < 0) std::abort();
    }
    BigFile_Find("no such entry");
}

// The bytes as a file the file layer can open by an absolute path.
std::string AsFile(const uint8_t *data, size_t size, int *fd)
{
    *fd = memfd_create("bigfuzz", 0);
    if (*fd < 0) return "";
    if (size && write(*fd, data, size) != (ssize_t)size) {
        close(*fd);
        *fd = -1;
        return "";
    }
    return "/proc/self/fd/" + std::to_string(*fd);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Start();
    if (size > (1u << 20)) return 0;

    // In memory (the functions lowercase names in place: work on a copy).
    std::vector<uint8_t> image(data, data + size);
    uint32_t imageSize = (uint32_t)size;
    uint32_t count = BigFile_MemGetCount(image.data(), imageSize);
    for (uint32_t i = 0; i < count && i < 1024; i++) {
        uint8_t *entry = static_cast<uint8_t *>(BigFile_MemGetData(image.data(), imageSize, (int32_t)i));
        uint32_t entrySize = BigFile_MemGetSize(image.data(), imageSize, (int32_t)i);
        if (entry) {
            if (entry < image.data() || entry + entrySize > image.data() + size) std::abort();
            volatile uint8_t sum = 0;
            for (uint32_t k = 0; k < entrySize; k++) sum = sum + entry[k];
        }
        const char *name = BigFile_MemGetName(image.data(), imageSize, (int32_t)i);
        if (name) {
            char copy[17] = {};
            std::memcpy(copy, name, strnlen(name, 16));
            BigFile_MemFind(image.data(), imageSize, copy);
        }
    }
    BigFile_MemFind(image.data(), imageSize, "fonts.pcf");
    BigFile_MemGetData(image.data(), imageSize, (int32_t)count);

    // On disk.
    int fd = -1;
    std::string path = AsFile(data, size, &fd);
    if (path.empty()) return 0;
    for (uint32_t flags : {0u, FILE_FLAG_ASYNC}) {
        uint32_t n = 0;
        if (BigFile_Open(path.c_str(), &n, flags) == FILE_STATUS_OK) {
            ExerciseOpenArchive();
            if (BigFile_Close() != FILE_STATUS_OK) std::abort();
        }
        if (BigFile_IsOpen()) std::abort();
    }
    uint32_t n = 0;
    if (BigFile_OpenAsync(path.c_str(), &n, OnOpen) == FILE_STATUS_OK) {
        BigFile_Wait(0);
        if (BigFile_IsOpen()) {
            ExerciseOpenArchive();
            if (BigFile_Close() != FILE_STATUS_OK) std::abort();
        }
    }
    if (BigFile_IsOpen()) std::abort();
    for (FileHandle h = 0; h < FILE_SLOT_COUNT; h++)
        if (File_IsOpen(h)) std::abort();
    close(fd);
    return 0;
}
