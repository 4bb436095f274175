// The game's reads of plain data files: thin wrappers over the engine's file
// module that absorb transient failures (a busy device, a disc being read)
// by repeating the call, and that use the wait of a large asynchronous read
// during a match build to run queued background tasks.
//
// A failure that persists through every attempt (a missing or unreadable
// data file) ends the program through the fatal run-time report naming the
// file, instead of stalling the game without a word.
#pragma once
#include <cstdint>

#include "Core/file/File.h"

struct FileWrapperParams {
    int32_t verbose;        // 1: retries are noted on the debugger output
    int32_t retryAttempts;  // attempts of one call before the fatal report (default 300)
    int32_t retryDelayMs;   // pause between two attempts (default 10)
};

constexpr int FILEWRAPPER_TASKS = 32;
constexpr uint32_t FILEWRAPPER_BACKGROUND_THRESHOLD = 0x8000;
constexpr int FILEWRAPPER_TRACE_SWITCHES = 8;

typedef void (*FileWrapperTask)(void *data);

void FileWrapper_GetDefaults(FileWrapperParams *params);
// Clears the handle flags and the background state; null params take the
// defaults. Bracketed by its own memory-check section.
void FileWrapper_Init(const FileWrapperParams *params);
// Returns 1 when the deinit's memory section balanced the init's.
int FileWrapper_DeInit();

// Opens (adding the asynchronous flag while background loading is on),
// retrying; 0. Ends the program when the file cannot be opened.
int FileWrapper_Open(FileHandle *outHandle, const char *path, uint32_t *outSize, uint32_t flags);
int FileWrapper_Close(FileHandle handle);
// Reads synchronously, or asynchronously with the background wait; 0.
int FileWrapper_Read(FileHandle handle, void *buffer, uint32_t length);
int FileWrapper_Seek(FileHandle handle, int32_t offset, int mode, uint32_t *outPosition);
// Writes the whole block to `path` (created or replaced); 1 when written,
// 0 for a zero length or when the file cannot be written.
int FileWrapper_WriteFile(const char *path, const void *data, uint32_t length);
// Reads the whole file into a 32-byte-aligned arena block (where 0 normal,
// 1 top of the arena); null for an empty file or when the arena is full.
void *FileWrapper_LoadFile(const char *path, uint32_t *outSize, int where);

// Background loading around a match build.
void FileWrapper_BeginBackground();
// Queues a task (run during large reads, or at the end); while background
// loading is off, or when all 32 task nodes are taken, the task runs at once.
// Returns 0 when queued, 1 when it ran at once.
int FileWrapper_AddBackgroundTask(FileWrapperTask callback, void *data);
int FileWrapper_IsBackground();
// Runs every queued task in order, then clears the on flag.
void FileWrapper_EndBackground();
// Tasks waiting in the queue.
int FileWrapper_GetQueuedTaskCount();

// The wait after an accepted asynchronous read of `length` bytes on
// `handle`: below the threshold (or with no task queued) a plain wait;
// otherwise queued tasks run in 20 ms slices between polls until the read
// completes. Returns the read's result.
int FileWrapper_BackgroundWait(FileHandle handle, uint32_t length);
// The same wait for a read whose completion sets *done and *result (the
// archive wrapper's reads); *done must be cleared before the read is issued.
int FileWrapper_BackgroundWaitFor(volatile int32_t *done, const int32_t *result, uint32_t length);

// The file-trace switches of the developer settings section "res"; they
// serve diagnostics only.
const char *FileWrapper_GetTraceSwitchName(int index);
void FileWrapper_SetTraceSwitch(int index, int value);
int FileWrapper_GetTraceSwitch(int index);

// The shared retry loop of the file and archive wrappers: calls `attempt`
// until it returns 0, polling the file module between attempts; after the
// configured number of attempts, the fatal run-time report names `what`
// and `path` with the last status (and, when `isFilePath` is 1, the system
// path it stands for).
// A pending quit (FileWrapper_SetQuitCheck) ends the retries after the
// attempt that failed: the failure is reported at once instead of holding
// the quit for the whole run of attempts. A busy file (requests pending)
// is still waited for.
typedef int (*FileWrapperAttempt)(void *context);
int FileWrapper_Retry(FileWrapperAttempt attempt, void *context, const char *what, const char *path, int isFilePath);
// The same attempts for data the game can do without: when every attempt
// fails, the failure and `consequence` ("no cutscenes") go to the error log
// and the last status is returned; the program goes on. 0 on success.
int FileWrapper_RetryOptional(FileWrapperAttempt attempt, void *context, const char *what, const char *path,
                              const char *consequence);
// The program's "asked to end" question (1 when a quit is pending), asked
// between two attempts; null: never (the default). Kept across inits.
typedef int (*FileWrapperQuitCheck)();
void FileWrapper_SetQuitCheck(FileWrapperQuitCheck check);
