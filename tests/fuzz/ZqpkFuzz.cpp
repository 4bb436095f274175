// Block decompressor against arbitrary bytes: the block is refused or
// expands within its declared size, never reading past the input.
#include "Core/file/Decompress.h"
#include "Core/system/Heap.h"
#include "platform/os/LittleEndian.h"
#include "tests/support/TestEngine.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Each input goes into a heap copy of its own size, is expanded, and has its output summed; the
// run aborts if the output length passes the size word at offset 8 or the heap's used-block count
// changes.
void Start()
{
    static bool started = false;
    if (started) return;
    started = true;
    TestEngine_Start(32u << 20);
    Decompress_Init(nullptr);
}

volatile uint32_t g_sink;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Start();
    // malloc(0) may return null, so an empty input gets one byte.
    uint8_t *block = static_cast<uint8_t *>(malloc(size ? size : 1));
    if (size) memcpy(block, data, size);
    uint32_t used = Heap_GetStats(0, 1)->usedBlocks;
    uint32_t len = 0;
    uint8_t *out = Decompress_Block(block, (uint32_t)size, &len);
    if (out) {
        if (size < 20 || len > LittleEndian_U32(block + 8)) abort();
        uint32_t sum = 0;
        for (uint32_t i = 0; i < len; i++) sum += out[i];
        // The volatile store keeps the reads of the output from being dropped.
        g_sink = sum;
        Heap_Free(out);
    }
    if (Heap_GetStats(0, 1)->usedBlocks != used) abort();
    free(block);
    return 0;
}
