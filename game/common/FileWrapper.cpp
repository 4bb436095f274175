/*
 * Repeats engine file calls until they succeed or the attempts run out, and runs queued callbacks
 * while a large asynchronous read is in flight. Open, close, read and seek pack their arguments
 * into a context struct and pass a small attempt function to FileWrapper_Retry, which loops in
 * Attempt. A read on an asynchronous handle is completed by ReadDone, which fills the per-handle
 * slots that FileWrapper_BackgroundWaitFor watches. These parts share the state s, which
 * FileWrapper_Init wipes, so it must run before files are opened or tasks queued.
 */
#include "game/common/FileWrapper.h"

#include <cstdio>
#include <cstring>

#include "Core/system/Clock.h"
#include "Core/system/FileLog.h"
#include "Core/system/Heap.h"
#include "Core/system/NodePool.h"
#include "Core/system/Runtime.h"
#include "Core/system/Timer.h"
#include "game/common/FileTable.h"
#include "game/common/MemCheck.h"

namespace {

struct TaskNode {
    TaskNode *next;
    FileWrapperTask callback;
    void *data;
};

struct WrapperState {
    FileWrapperParams params;
    int32_t async[FILE_SLOT_COUNT];
    volatile int32_t done[FILE_SLOT_COUNT];
    int32_t result[FILE_SLOT_COUNT];
    int32_t backgroundOn;
    uint32_t threshold;
    NodePool taskPool;
    TaskNode taskMemory[FILEWRAPPER_TASKS];
    int32_t trace[FILEWRAPPER_TRACE_SWITCHES];
    char path[FILE_SLOT_COUNT][FILE_MAX_PATH]; // of each open handle, for reports
};

WrapperState s;
// Kept outside s so that the memset in FileWrapper_Init does not drop the installed callback.
FileWrapperQuitCheck s_quitCheck;
MemCheckSection s_initSection;
MemCheckSection s_deinitSection;

const char *const kTraceNames[FILEWRAPPER_TRACE_SWITCHES] = {
    "dump_filename_lookup", "dump_file_open", "dump_file_close", "dump_memory_alloc",
    "dump_bigfile_open", "dump_bigfile_close", "dump_bigfile_item_process", "onscreen_file_failures",
};

int ValidHandle(FileHandle h) { return h >= 0 && h < FILE_SLOT_COUNT; }

void ReadDone(void *, uint32_t, FileHandle handle, int32_t status)
{
    if (!ValidHandle(handle))
        return;
    // The status goes in before the done flag, because a waiter takes the result as soon as it
    // sees the flag.
    s.result[handle] = status;
    s.done[handle] = 1;
}

void RunOneTask()
{
    TaskNode *node = (TaskNode *)NodePool_First(&s.taskPool);
    if (!node)
        return;
    // The node is copied out and freed before the call, so the callback can queue a task even when
    // all 32 nodes were taken, and a wait inside the callback does not find the same task at the
    // head again.
    FileWrapperTask callback = node->callback;
    void *data = node->data;
    NodePool_Free(&s.taskPool, node);
    if (callback)
        callback(data);
}

} // namespace

void FileWrapper_GetDefaults(FileWrapperParams *params)
{
    params->verbose = 1;
    params->retryAttempts = 300;
    params->retryDelayMs = 10;
}

void FileWrapper_Init(const FileWrapperParams *params)
{
    MemCheck_BeginSection(&s_initSection, "FileWrapper_Init");
    memset(&s, 0, sizeof(s));
    if (params)
        s.params = *params;
    else
        FileWrapper_GetDefaults(&s.params);
    // A caller's 0 becomes a single attempt here; without this, Attempt would read 0 as unset and
    // use 300.
    if (s.params.retryAttempts < 1)
        s.params.retryAttempts = 1;
    if (s.params.retryDelayMs < 0)
        s.params.retryDelayMs = 0;
    s.threshold = FILEWRAPPER_BACKGROUND_THRESHOLD;
    NodePool_Init(&s.taskPool, FILEWRAPPER_TASKS, sizeof(TaskNode), s.taskMemory, 0);
    MemCheck_EndSection(&s_initSection);
}

int FileWrapper_DeInit()
{
    MemCheck_BeginSection(&s_deinitSection, "FileWrapper_DeInit");
    // Tasks still queued are not run here; FileWrapper_EndBackground must come first if their work
    // matters.
    s.backgroundOn = 0;
    NodePool_Reset(&s.taskPool);
    MemCheck_EndSection(&s_deinitSection);
    return MemCheck_IsBalanced(&s_initSection, &s_deinitSection);
}

namespace {
// The attempts of one call: 0 at the first success, else the last failure.
int Attempt(FileWrapperAttempt attempt, void *context, const char *what, const char *path)
{
    // The state is all zero before FileWrapper_Init, so a count of 0 means 300 here. With the
    // default pause of 10 ms a lasting failure costs 299 pauses, about 3 seconds, plus the calls
    // themselves.
    int attempts = s.params.retryAttempts > 0 ? s.params.retryAttempts : 300;
    int status = 0;
    for (int n = 1;; n++) {
        status = attempt(context);
        if (status == 0)
            return 0;
        if (n >= attempts)
            return status;
        // Asked to end: a failure is not waited out. Busy (requests still
        // pending) clears as they complete, so that one is still waited for.
        if (status != FILE_STATUS_BUSY && s_quitCheck && s_quitCheck())
            return status;
        // Only the first failure is noted, otherwise one stuck file could print 299 lines.
        if (s.params.verbose && n == 1) {
            char note[FILE_MAX_PATH + 96];
            snprintf(note, sizeof(note), "%s \"%s\": %s, retrying\n", what, path ? path : "",
                     FileTable_GetStatusName(status));
            FileLog_DebugOutput(note);
        }
        File_PollAsync();
        if (s.params.retryDelayMs > 0)
            Clock_Sleep((uint32_t)s.params.retryDelayMs);
    }
}
} // namespace

int FileWrapper_Retry(FileWrapperAttempt attempt, void *context, const char *what, const char *path, int isFilePath)
{
    const int status = Attempt(attempt, context, what, path);
    if (status == 0)
        return 0;
    // Name the file as the game knows it and where it was looked for.
    char where[FILE_MAX_PATH + 16] = "";
    char osPath[FILE_MAX_PATH];
    if (isFilePath && path && File_GetOsPath(path, osPath, sizeof(osPath)) == 0)
        snprintf(where, sizeof(where), "\n%s", osPath);
    char message[2 * FILE_MAX_PATH + 160];
    snprintf(message, sizeof(message), "%s failed for data file \"%s\" (%s)%s", what, path ? path : "",
             FileTable_GetStatusName(status), where);
    Runtime_Report(message, RUNTIME_FATAL);
    return status;
}

int FileWrapper_RetryOptional(FileWrapperAttempt attempt, void *context, const char *what, const char *path,
                              const char *consequence)
{
    const int status = Attempt(attempt, context, what, path);
    if (status == 0)
        return 0;
    char message[FILE_MAX_PATH + 192];
    snprintf(message, sizeof(message), "%s failed for data file \"%s\" (%s): %s\n", what, path ? path : "",
             FileTable_GetStatusName(status), consequence ? consequence : "going on without it");
    FileLog_Write(message);
    return status;
}

void FileWrapper_SetQuitCheck(FileWrapperQuitCheck check) { s_quitCheck = check; }

namespace {

struct OpenContext {
    FileHandle *outHandle;
    const char *path;
    uint32_t *outSize;
    uint32_t flags;
};

int OpenAttempt(void *c)
{
    OpenContext *o = (OpenContext *)c;
    return File_Open(o->outHandle, o->path, o->outSize, o->flags);
}

struct HandleContext {
    FileHandle handle;
    void *buffer;
    uint32_t length;
    int32_t offset;
    int mode;
    uint32_t *outPosition;
};

int CloseAttempt(void *c) { return File_Close(((HandleContext *)c)->handle); }

int ReadAttempt(void *c)
{
    HandleContext *h = (HandleContext *)c;
    // The mode was fixed when the handle was opened, so a handle opened during background loading
    // still reads asynchronously after that loading ends.
    if (!ValidHandle(h->handle) || !s.async[h->handle])
        return File_Read(h->handle, h->buffer, h->length);
    // Cleared before the request is issued: a flag left from the previous read would end the wait
    // at once, and clearing it later could wipe out a completion that had already arrived.
    s.done[h->handle] = 0;
    s.result[h->handle] = 0;
    int status = File_ReadAsync(h->handle, h->buffer, h->length, ReadDone);
    if (status != 0)
        return status;
    // A read that was accepted but completes with an error returns that status here, so the retry
    // loop issues it again.
    return FileWrapper_BackgroundWait(h->handle, h->length);
}

int SeekAttempt(void *c)
{
    HandleContext *h = (HandleContext *)c;
    return File_Seek(h->handle, h->offset, h->mode, h->outPosition);
}

// The path of an open handle, for the report of a failure that persists.
const char *PathOf(FileHandle handle) { return ValidHandle(handle) ? s.path[handle] : ""; }

} // namespace

int FileWrapper_Open(FileHandle *outHandle, const char *path, uint32_t *outSize, uint32_t flags)
{
    if (s.backgroundOn)
        flags |= FILE_FLAG_ASYNC;
    OpenContext o = {outHandle, path, outSize, flags};
    FileWrapper_Retry(OpenAttempt, &o, "Open", path, 1);
    if (ValidHandle(*outHandle)) {
        s.async[*outHandle] = (flags & FILE_FLAG_ASYNC) ? 1 : 0;
        // Copied because later close, read and seek calls get only the handle, and their failure
        // reports need a name.
        snprintf(s.path[*outHandle], sizeof(s.path[0]), "%s", path ? path : "");
    }
    return 0;
}

int FileWrapper_Close(FileHandle handle)
{
    HandleContext h = {handle, nullptr, 0, 0, 0, nullptr};
    FileWrapper_Retry(CloseAttempt, &h, "Close", PathOf(handle), 1);
    if (ValidHandle(handle))
        s.async[handle] = 0;
    return 0;
}

int FileWrapper_Read(FileHandle handle, void *buffer, uint32_t length)
{
    HandleContext h = {handle, buffer, length, 0, 0, nullptr};
    FileWrapper_Retry(ReadAttempt, &h, "Read", PathOf(handle), 1);
    return 0;
}

int FileWrapper_Seek(FileHandle handle, int32_t offset, int mode, uint32_t *outPosition)
{
    HandleContext h = {handle, nullptr, 0, offset, mode, outPosition};
    FileWrapper_Retry(SeekAttempt, &h, "Seek", PathOf(handle), 1);
    return 0;
}

int FileWrapper_WriteFile(const char *path, const void *data, uint32_t length)
{
    if (length == 0 || !data)
        return 0;
    // A file that cannot be written is a result for the caller (the
    // developer settings' write-back), never a reason to stop the game.
    FileHandle handle = -1;
    uint32_t flags = FILE_FLAG_READ | FILE_FLAG_WRITE | FILE_FLAG_CREATE_ALWAYS | FILE_FLAG_REPLACE_ON_CLOSE;
    if (File_Open(&handle, path, nullptr, flags) != 0)
        return 0;
    int written = File_Write(handle, data, length) == 0;
    // The file is closed even after a failed write, and a failed close also counts as not written,
    // since the flags ask for the replacement to happen on close.
    if (File_Close(handle) != 0)
        written = 0;
    return written;
}

void *FileWrapper_LoadFile(const char *path, uint32_t *outSize, int where)
{
    FileHandle handle = -1;
    uint32_t size = 0;
    FileWrapper_Open(&handle, path, &size, FILE_FLAG_READ);
    void *block = nullptr;
    if (size > 0) {
        block = where == 1 ? Heap_AllocHighAligned(size, 32) : Heap_AllocAligned(size, 32);
        if (block)
            FileWrapper_Read(handle, block, size);
    }
    FileWrapper_Close(handle);
    // Size and pointer agree: without a block the size is 0, even if the file had contents and
    // only the allocation failed.
    if (outSize)
        *outSize = block ? size : 0;
    return block;
}

void FileWrapper_BeginBackground()
{
    // The queue restarts empty, so tasks left from an earlier round are lost unless
    // FileWrapper_EndBackground ran them.
    NodePool_Init(&s.taskPool, FILEWRAPPER_TASKS, sizeof(TaskNode), s.taskMemory, 0);
    s.threshold = FILEWRAPPER_BACKGROUND_THRESHOLD;
    s.backgroundOn = 1;
}

int FileWrapper_AddBackgroundTask(FileWrapperTask callback, void *data)
{
    TaskNode *node = nullptr;
    if (s.backgroundOn)
        node = (TaskNode *)NodePool_Alloc(&s.taskPool, s.taskPool.usedTail);
    // A task that finds the pool full runs now, ahead of the 32 that were queued before it, so
    // tasks must not depend on strict order. A queued task's data must stay valid until it runs.
    if (!node) {
        if (callback)
            callback(data);
        return 1;
    }
    node->callback = callback;
    node->data = data;
    return 0;
}

int FileWrapper_IsBackground() { return s.backgroundOn; }

void FileWrapper_EndBackground()
{
    // The on flag stays set during the loop, so a task queued by a running task joins the queue
    // and is run here too.
    while (NodePool_First(&s.taskPool))
        RunOneTask();
    s.backgroundOn = 0;
}

int FileWrapper_GetQueuedTaskCount() { return (int)NodePool_GetUsedCount(&s.taskPool); }

int FileWrapper_BackgroundWait(FileHandle handle, uint32_t length)
{
    if (!ValidHandle(handle))
        return FILE_STATUS_FAILED;
    return FileWrapper_BackgroundWaitFor(&s.done[handle], &s.result[handle], length);
}

int FileWrapper_BackgroundWaitFor(volatile int32_t *done, const int32_t *result, uint32_t length)
{
    if (length < s.threshold || !NodePool_First(&s.taskPool)) {
        File_WaitAllAsync(0);
        return *result;
    }
    TimerRecord *timer = Timer_IsInitialised() ? Timer_Create() : nullptr;
    // The limit is counted from the timer's start, not per round, and moves on by 20 ms each time.
    // If the first task takes 50 ms, the round with the 40 ms limit runs no task and only polls,
    // and tasks resume in the round with the 60 ms limit. A running task is not cut short.
    uint64_t sliceEnd = 20000;
    while (!*done) {
        // Without a timer the tasks simply run one after another.
        while (NodePool_First(&s.taskPool) &&
               (!timer || Timer_GetElapsed(timer, TIMER_MICROSECONDS) < sliceEnd))
            RunOneTask();
        if (!NodePool_First(&s.taskPool)) {
            if (!*done)
                File_WaitAllAsync(0);
            break;
        }
        File_PollAsync();
        sliceEnd += 20000;
    }
    if (timer)
        Timer_Destroy(&timer);
    return *result;
}

const char *FileWrapper_GetTraceSwitchName(int index)
{
    return index >= 0 && index < FILEWRAPPER_TRACE_SWITCHES ? kTraceNames[index] : "";
}

void FileWrapper_SetTraceSwitch(int index, int value)
{
    // Out-of-range indices are ignored here and read back as 0. FileWrapper_Init clears the
    // switches, so set them after it.
    if (index >= 0 && index < FILEWRAPPER_TRACE_SWITCHES)
        s.trace[index] = value;
}

int FileWrapper_GetTraceSwitch(int index)
{
    return index >= 0 && index < FILEWRAPPER_TRACE_SWITCHES ? s.trace[index] : 0;
}
