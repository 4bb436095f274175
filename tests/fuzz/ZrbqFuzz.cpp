// Chunk-file reader against arbitrary bytes: header checks, every chunk by
// index and by cursor, searches and tag walks, and the string-table walk.
// Every byte of every chunk handed out is read, so a chunk that leaves the
// image shows as a read past the buffer.
#include "Core/file/TagImporter.h"
#include "tests/support/TestEngine.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void Start()
{
    static bool started = false;
    if (started) return;
    started = true;
    TestEngine_Start();
    TagImporter_Init(nullptr);
}

volatile uint32_t g_sink;

void Touch(const TagChunk &c)
{
    uint32_t sum = c.tag ^ c.version;
    for (uint32_t i = 0; i < c.size; i++) sum += c.data[i];
    g_sink = sum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Start();
    uint8_t *image = static_cast<uint8_t *>(malloc(size ? size : 1));
    if (size) memcpy(image, data, size);
    TagImporter im;
    TagImporter_Begin(&im, image, (uint32_t)size);
    TagImporter_IsValid(&im);
    uint32_t n = TagImporter_GetCount(&im);
    if (n && (uint64_t)16 + 16ull * n > size) abort();
    TagChunk c;
    for (uint32_t i = 0; i < n && i < 4096; i++)
        if (TagImporter_GetChunk(&im, &c, i)) Touch(c);
    TagImporter_GetChunk(&im, &c, n);
    for (TagImporter_Rewind(&im); !TagImporter_AtEnd(&im) && im.cursor < 4096; TagImporter_Next(&im))
        if (TagImporter_GetCurrent(&im, &c)) Touch(c);
    for (uint32_t tag = 0; tag < 16; tag++) {
        if (TagImporter_FindChunk(&im, &c, tag)) Touch(c);
        TagImporter_Rewind(&im);
        for (int steps = 0; !TagImporter_AtEnd(&im) && steps < 4096; steps++) TagImporter_NextWithTag(&im, tag);
    }
    TagImporter_WalkStringTables(&im);
    TagImporter_WalkTag7Chunks(&im);
    g_sink = (uint32_t)(TagImporter_GetTableEnd(&im) - image);
    free(image);
    return 0;
}
