/*
 * Brings up the modules other test helpers stand on and offers temporary folders and whole-file
 * reads and writes. Start and Stop work as a pair around the main shutdown stack.
 */
#include "tests/support/TestEngine.h"

#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/System.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

void TestEngine_Start(uint32_t arenaSize)
{
    // The shutdown stack has to exist before the modules whose deinits are pushed onto it.
    Destruct_Init(nullptr);
    SystemParams sp;
    System_GetDefaults(&sp);
    System_Init(&sp);
    HeapParams hp;
    Heap_GetDefaults(&hp);
    hp.arenaSize = arenaSize;
    hp.alignMode = 0;
    Heap_Init(&hp);
}

void TestEngine_Stop()
{
    if (Destruct_IsInitialised())
        Destruct_Run(Destruct_GetMainStack());
}

TestTempDir::TestTempDir()
{
    namespace fs = std::filesystem;
    std::random_device rd;
    for (;;) {
        fs::path p = fs::temp_directory_path() / ("tw_test_" + std::to_string(rd()));
        std::error_code ec;
        // Creation yields false for a folder that already exists, so a name in use is never
        // shared; another random number is tried.
        if (fs::create_directory(p, ec)) {
            path = p.string();
            break;
        }
    }
}

TestTempDir::~TestTempDir()
{
    std::error_code ec;
    // The error_code overload reports failure without throwing, which a destructor must not do.
    std::filesystem::remove_all(path, ec);
}

std::string TestTempDir::File(const std::string &name) const { return path + "/" + name; }

bool TestWriteFile(const std::string &path, const void *data, size_t size)
{
    std::error_code ec;
    // The error is ignored here because a missing folder makes the open below fail.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(static_cast<const char *>(data), (std::streamsize)size);
    return (bool)out;
}

std::string TestReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
