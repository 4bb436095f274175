/*
 * Gathers text in one heap buffer and writes it out as a whole, so most appends cost only a memory
 * copy. An append that would come close to the end flushes first, and shutdown flushes what
 * remains. Without a buffer, appends and flushes do nothing.
 */
#include "Core/system/QuickLog.h"

#include "Core/file/File.h"
#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/System.h"

#include <cstdio>
#include <cstring>

namespace {

struct QuickLogState {
    QuickLogParams params;
    char *buffer;
    uint32_t bytes;
    int32_t nextFile;
    int initialised;
};

QuickLogState g_ql;

} // namespace

int32_t QuickLog_GetDefaults(QuickLogParams *params)
{
    int32_t tag = System_GetModuleTag("QuickLog.cpp");
    if (params) {
        params->tag = tag;
        params->bufferSize = 0x100000;
        params->spare = 0;
    }
    return tag;
}

void QuickLog_Init(QuickLogParams *params)
{
    std::memset(&g_ql, 0, sizeof(g_ql));
    if (params) g_ql.params = *params;
    else QuickLog_GetDefaults(&g_ql.params);
    if (g_ql.params.bufferSize) g_ql.buffer = static_cast<char *>(Heap_Alloc(g_ql.params.bufferSize));
    if (g_ql.buffer) g_ql.buffer[0] = 0;
    Destruct_Push(Destruct_GetMainStack(), QuickLog_DeInit);
    g_ql.initialised = 1;
}

int QuickLog_IsInitialised() { return g_ql.initialised; }

void QuickLog_DeInit()
{
    // The flush must come before the free, as it writes from the buffer.
    QuickLog_Flush();
    if (g_ql.buffer) Heap_Free(g_ql.buffer);
    g_ql.buffer = nullptr;
    g_ql.initialised = 0;
}

uint32_t QuickLog_Write(const char *text)
{
    if (!text || !*text || !g_ql.buffer) return 0;
    uint32_t size = g_ql.params.bufferSize;
    size_t length = std::strlen(text);
    // Flushing starts 1000 bytes early. With the default 1,048,576 bytes, 1,040,000 held plus a
    // text of 8,000 reaches 1,049,000 and flushes.
    if ((uint64_t)g_ql.bytes + length + 1000 >= size) QuickLog_Flush();
    // A text larger than the whole buffer keeps what fits.
    if ((uint64_t)g_ql.bytes + length + 1 > size) length = size - g_ql.bytes - 1;
    // length now leaves room for the terminator: in a 16-byte buffer a 48-character text keeps 15.
    std::memcpy(g_ql.buffer + g_ql.bytes, text, length);
    g_ql.bytes += (uint32_t)length;
    g_ql.buffer[g_ql.bytes] = 0;
    return g_ql.bytes;
}

void QuickLog_Flush()
{
    if (!g_ql.buffer) return;
    if (g_ql.bytes > 0 && g_ql.nextFile <= 9999) {
        char name[32];
        std::snprintf(name, sizeof(name), "%s%04d%s", "qlog", (int)g_ql.nextFile, ".txt");
        // The file root is shared by the whole program, so it is saved here and restored whether
        // or not the file opens.
        int32_t root = System_GetFileRoot();
        System_SetFileRoot(FILE_ROOT_LOG);
        FileHandle h = -1;
        if (File_Open(&h, name, nullptr, FILE_FLAG_WRITE | FILE_FLAG_CREATE_ALWAYS) == FILE_STATUS_OK) {
            File_Write(h, g_ql.buffer, g_ql.bytes);
            File_Flush(h);
            File_Close(h);
        }
        System_SetFileRoot(root);
        // The number advances even when the open fails, and the text is dropped below either way,
        // so a failed write is not retried.
        g_ql.nextFile++;
    }
    g_ql.bytes = 0;
    g_ql.buffer[0] = 0;
}
