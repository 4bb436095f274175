/*
 * Appends messages to the log by opening, seeking to the end, writing and closing the file for
 * each one, so no handle stays open between messages. FileLog_Init empties the file first. Each
 * file access switches the current file root to the log root and puts the caller's root back
 * afterwards.
 */
#include "Core/system/FileLog.h"

#include "Core/file/File.h"
#include "Core/system/Destruct.h"
#include "Core/system/System.h"
#include "platform/os/OsProcess.h"

#include <cstring>

namespace {

const char *const kLogName = "error.txt";

struct FileLogState {
    FileLogParams params;
    FileHandle handle;
    int writing;
    int initialised;
};

FileLogState g_log = {{1, 0}, -1, 0, 0};

} // namespace

int32_t FileLog_GetDefaults(FileLogParams *params)
{
    int32_t tag = System_GetModuleTag("FileLog.cpp");
    if (params) {
        params->enabled = 1;
        params->tag = tag;
    }
    return tag;
}

void FileLog_Init(FileLogParams *params)
{
    if (params) g_log.params = *params;
    else FileLog_GetDefaults(&g_log.params);
    int32_t root = System_GetFileRoot();
    System_SetFileRoot(FILE_ROOT_LOG);
    FileHandle h = -1;
    // Opening with create-always and closing at once is enough to empty the log; a failed open is
    // ignored.
    if (File_Open(&h, kLogName, nullptr, FILE_FLAG_WRITE | FILE_FLAG_CREATE_ALWAYS) == FILE_STATUS_OK) File_Close(h);
    System_SetFileRoot(root);
    g_log.handle = -1;
    g_log.writing = 0;
    Destruct_Push(Destruct_GetMainStack(), FileLog_DeInit);
    g_log.initialised = 1;
}

int FileLog_IsInitialised() { return g_log.initialised; }

void FileLog_DeInit() { g_log.initialised = 0; }

void FileLog_Write(const char *text)
{
    // Tested here as well as in FileLog_WriteFileOnly, so a message raised during a write does not
    // reach stderr either.
    if (g_log.writing || !text) return;
    // Every entry is an error report: it also goes to stderr, where a user
    // running from a terminal (or a log collector) sees it.
    OsProcess_ErrorOutput(text);
    FileLog_WriteFileOnly(text);
}

void FileLog_WriteFileOnly(const char *text)
{
    if (g_log.writing || !text) return;
    g_log.writing = 1;

    int32_t root = System_GetFileRoot();
    System_SetFileRoot(FILE_ROOT_LOG);
    if (File_Open(&g_log.handle, kLogName, nullptr, FILE_FLAG_WRITE) == FILE_STATUS_OK) {
        File_Seek(g_log.handle, 0, FILE_SEEK_END, nullptr);
        // Line ends as the log's readers expect them: CR LF.
        const char *run = text;
        // For "a\n\nb" the writes are "a", CR LF, CR LF, "b"; the lf > run test avoids a
        // zero-length write between the two line feeds.
        while (const char *lf = std::strchr(run, '\n')) {
            if (lf > run) File_Write(g_log.handle, run, (uint32_t)(lf - run));
            File_Write(g_log.handle, "\r\n", 2);
            run = lf + 1;
        }
        if (*run) File_Write(g_log.handle, run, (uint32_t)std::strlen(run));
        File_Flush(g_log.handle);
        File_Close(g_log.handle);
        g_log.handle = -1;
    }
    System_SetFileRoot(root);
    g_log.writing = 0;
}

void FileLog_DebugOutput(const char *text) { OsProcess_DebugOutput(text); }
