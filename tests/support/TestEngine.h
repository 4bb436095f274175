// Starts the bottom of the engine for a test (shutdown stack, system module,
// arena) and shuts it down again through the shutdown stack, so every module
// a test initialises afterwards is deinitialised in reverse order.
#pragma once
#include <cstdint>
#include <string>

// Destruct_Init, System_Init and Heap_Init with a 16-byte unit.
void TestEngine_Start(uint32_t arenaSize = 16u << 20);
// Runs the main shutdown stack (every pushed deinit, newest first).
void TestEngine_Stop();

// A fresh empty folder under the system temp folder, removed by the
// destructor with everything in it.
struct TestTempDir {
    TestTempDir();
    ~TestTempDir();
    TestTempDir(const TestTempDir &) = delete;
    TestTempDir &operator=(const TestTempDir &) = delete;
    std::string path;
    // path + "/" + name
    std::string File(const std::string &name) const;
};

// Writes `size` bytes to `path` (creating folders); true on success.
bool TestWriteFile(const std::string &path, const void *data, size_t size);
// Reads a whole file; empty when it cannot be read.
std::string TestReadFile(const std::string &path);
