/*
 * Gives the program numbered file handles, asynchronous requests, root-relative paths, folder
 * searches and checksum slots on top of the OsFiles and OsPath calls. A caller's path is joined to
 * the base and sub folder of a root, turned into a system path, and then opened, tested, renamed
 * or removed. All tables sit in g_file under g_lock; a separate reader thread does queued reads
 * under its own lock. Queued requests complete, and their callbacks run, only inside
 * File_PollAsync, so a caller must keep polling or wait. File_Init has to run before searches can
 * be opened, and File_DeInit stops the thread and ends the searches.
 */
#include "Core/file/File.h"

#include "Core/file/Crc.h"
#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/NodePool.h"
#include "Core/system/System.h"
#include "platform/os/LittleEndian.h"
#include "platform/os/OsLibrary.h"
#include "platform/os/OsFiles.h"
#include "platform/os/OsPath.h"

#include <condition_variable>
#include <cstdio>
#include <cstddef>
#include <cstring>
#include <string>
#include <ctime>
#include <initializer_list>
#include <mutex>
#include <thread>

// One open search, handed to callers as the FileFindContext. The records live in the memory behind
// g_file.findPool, so they are gone once File_Init or File_DeInit frees it.
struct FileFindRecord {
    FileFindRecord *link;
    int32_t spare;
    OsFind *search;
};

namespace {

// One open file; its index in the table is the caller's handle. The two path buffers must stay the
// last members, because ClearSlot wipes by offset up to tempPath.
struct FileSlot {
    int inUse;
    int fd;
    int root;
    uint32_t flags;
    uint32_t size;
    uint32_t position;    // advanced by synchronous calls and at completion
    // Runs ahead of position while requests are pending: after queueing two 100-byte reads from
    // the start, osPosition is 200 and position is still 0 until a poll completes them.
    uint64_t osPosition;  // where the next system read or write happens
    // Requests queued on this file and not yet completed by a poll. While it is above zero,
    // File_Close and File_Seek answer busy.
    int pending;
    int replace;          // written to a temporary file, renamed at close
    int damaged;          // a write failed: a replacement never goes in place
    char tempPath[OS_PATH_MAX];
    char targetPath[OS_PATH_MAX];
};

// A queued request from the moment it is accepted until its callback has returned. Its index is
// also the index of its job in g_reader.jobs, if the work went to the reader thread.
struct FileRequest {
    int inUse;
    FileHandle handle;
    FileAsyncCallback callback;
    void *buffer;
    uint32_t length;
    // Set as soon as the request is accepted, also for a read still on its way from the disk;
    // ReaderFinish is what waits for the bytes.
    int done;
    uint64_t position;
};

// A running checksum, held between File_CrcBegin and File_CrcEnd.
struct CrcSlot {
    uint32_t value;
    int inUse;
};

struct FileState {
    int initialised;
    FileParams params;
    // The base folder of each of the four roots, kept without a trailing separator because
    // BuildGamePath adds its own.
    char base[4][FILE_MAX_PATH];
    // The sub folder of each root, put between base and path; an empty text means there is none.
    char sub[4][FILE_MAX_PATH];
    FileSlot slots[FILE_SLOT_COUNT];
    FileRequest requests[FILE_REQUEST_COUNT];
    CrcSlot crc[FILE_CRC_SLOT_COUNT];
    NodePool findPool;
    void *findMemory;
    char lastPath[FILE_MAX_PATH];
    FileErrorCallback errorCallback;
    int32_t userValue;
};

// Static storage starts zeroed, so the first File_Init finds no slot in use and no search memory
// to free.
FileState g_file;
// The save worker opens, writes and closes files while the main thread
// works: every table of this module is changed under this lock.
std::recursive_mutex g_lock;
typedef std::lock_guard<std::recursive_mutex> Guard;

// Queued reads are done by a reader thread so a slow disk never stalls a
// frame. It has its own lock, never held across a read and never taken
// together with g_lock by the reader, so file calls on other threads do not
// wait for the disk. Jobs share the request slots' indices.
enum JobState { JOB_NONE = 0, JOB_QUEUED, JOB_READING, JOB_DONE };
// The reader's own copy of what a read needs, so the thread never has to look into g_file or take
// g_lock.
struct ReadJob {
    int state;
    int fd;
    void *buffer;
    uint32_t length;
    uint64_t at;
    // A rising number that keeps reads in the order they were queued, since slot indices are
    // reused and say nothing about age.
    uint64_t order;
    // Bytes read, or a negative value on failure; meaningful once state is JOB_DONE.
    int64_t moved;
};
struct Reader {
    std::mutex lock;
    std::condition_variable wake;   // a job was queued, or stop
    std::condition_variable done;   // a job finished
    std::thread thread;
    int running;
    int stop;
    uint64_t nextOrder;
    ReadJob jobs[FILE_REQUEST_COUNT];
    // A program that ends without File_DeInit still ends the thread.
    ~Reader()
    {
        // Destroying a std::thread that is still joinable ends the program, so a running thread
        // must be joined here; one never started or already joined needs nothing.
        if (!thread.joinable()) return;
        {
            std::lock_guard<std::mutex> lk(lock);
            stop = 1;
            wake.notify_all();
        }
        thread.join();
    }
};
Reader g_reader;

// Takes the oldest queued job, reads it with the lock released, then stores the result and wakes
// the waiters. It runs until stop is set.
void ReaderMain()
{
    std::unique_lock<std::mutex> lk(g_reader.lock);
    for (;;) {
        ReadJob *next = nullptr;
        for (ReadJob &j : g_reader.jobs)
            if (j.state == JOB_QUEUED && (!next || j.order < next->order)) next = &j;
        // Tested on every pass before waiting, so a stop set during a read is seen right after it,
        // and jobs still queued are left undone.
        if (g_reader.stop) return;
        if (!next) {
            // A wake-up promises nothing by itself: the loop scans the jobs again, so a spurious
            // wake-up does no harm.
            g_reader.wake.wait(lk);
            continue;
        }
        // Marks the job as taken before the lock is released. The copy lets the read run unlocked
        // while other slots are being filled.
        next->state = JOB_READING;
        ReadJob job = *next;
        lk.unlock();
        // The lock is free during the read, so new jobs can be queued meanwhile. A negative result
        // is kept as it is and judged by File_PollAsync.
        int64_t moved = job.length ? OsFiles_ReadAt(job.fd, job.buffer, job.length, job.at) : 0;
        lk.lock();
        next->moved = moved;
        next->state = JOB_DONE;
        g_reader.done.notify_all();
    }
}

// Does nothing when the thread already runs, as assigning over a joinable std::thread would end
// the program.
void ReaderStart()
{
    std::lock_guard<std::mutex> lk(g_reader.lock);
    if (g_reader.running) return;
    g_reader.stop = 0;
    g_reader.running = 1;
    g_reader.thread = std::thread(ReaderMain);
}

// Stops the thread after the read in hand; queued jobs are dropped.
void ReaderStop()
{
    {
        std::lock_guard<std::mutex> lk(g_reader.lock);
        if (!g_reader.running) return;
        g_reader.stop = 1;
        g_reader.wake.notify_all();
    }
    // Joined without the lock: the thread needs it to store its last result and to see stop, so
    // holding it here would deadlock.
    g_reader.thread.join();
    std::lock_guard<std::mutex> lk(g_reader.lock);
    g_reader.running = 0;
    // Empty jobs let the slots be used afresh when the reader is started again.
    for (ReadJob &j : g_reader.jobs) j = ReadJob{};
}

// Fills the job of a request slot. The caller must own that slot and hold its file open, since the
// descriptor and the buffer are used later by the thread. QueueRequest calls this with g_lock
// held, so the order is g_lock first, then the reader's lock.
void ReaderQueue(int slot, int fd, void *buffer, uint32_t length, uint64_t at)
{
    std::lock_guard<std::mutex> lk(g_reader.lock);
    g_reader.jobs[slot] = ReadJob{JOB_QUEUED, fd, buffer, length, at, g_reader.nextOrder++, 0};
    g_reader.wake.notify_all();
}

// Waits for the slot's job, if it has one; the bytes it moved (its length
// when the request had no job: done at once).
int64_t ReaderFinish(int slot, uint32_t length)
{
    std::unique_lock<std::mutex> lk(g_reader.lock);
    ReadJob &j = g_reader.jobs[slot];
    // Requests carried out directly by QueueRequest never get a job and are only accepted when
    // whole, so their full length is the right answer.
    if (j.state == JOB_NONE) return length;
    g_reader.done.wait(lk, [&] { return j.state == JOB_DONE; });
    int64_t moved = j.moved;
    // Back to JOB_NONE, so that a later request in this slot without a job is not taken for this
    // one. The count is copied out first because j refers to the job itself.
    j = ReadJob{};
    return moved;
}

// Most callers hold g_lock here; as it is recursive, the callback may call file functions on the
// same thread, while other threads wait until it returns.
void ReportError(int code)
{
    if (g_file.errorCallback) g_file.errorCallback(code, g_file.userValue);
}

// Copies src into a FILE_MAX_PATH buffer; false (dst untouched) when it does not fit.
bool CopyPath(char *dst, const char *src)
{
    size_t n = std::strlen(src);
    // The terminator counts: a text of FILE_MAX_PATH - 1 characters is the longest that fits.
    if (n + 1 > (size_t)FILE_MAX_PATH) return false;
    std::memcpy(dst, src, n + 1);
    return true;
}

// Removes one separator at most: "saves\" becomes "saves", and a lone "\" becomes an empty text.
void DropTrailingBackslash(char *s)
{
    size_t n = std::strlen(s);
    if (n > 0 && (s[n - 1] == '\\' || s[n - 1] == '/')) s[n - 1] = 0;
}

bool ValidRoot(int root) { return root >= 0 && root < FILE_ROOT_COUNT; }

// The game form of a path in a root: "base\sub\path" or "base\path".
// The parts one after another into a FILE_MAX_PATH buffer; false when they
// do not fit with the terminator. Every open builds its path this way.
bool JoinPath(char *out, std::initializer_list<const char *> parts)
{
    size_t n = 0;
    for (const char *part : parts) {
        const size_t length = std::strlen(part);
        // Checked before each copy, with room kept for the terminator. On failure the earlier
        // parts are already in out without a terminator, so callers must not use it.
        if (n + length + 1 > (size_t)FILE_MAX_PATH) return false;
        std::memcpy(out + n, part, length);
        n += length;
    }
    out[n] = 0;
    return true;
}

// Builds the game form of a path. With base "." and sub folder "maps", "a.dat" gives
// ".\maps\a.dat", while "\a.dat" gives ".\a.dat": a leading backslash means from the base, past
// the sub folder. The absolute root takes the path unchanged.
int BuildGamePath(int root, const char *path, char *out)
{
    if (!path || !ValidRoot(root)) return FILE_STATUS_BAD_FILENAME;
    bool fits;
    if (root == FILE_ROOT_ABSOLUTE) {
        fits = JoinPath(out, {path});
    } else {
        bool lead = path[0] == '\\';
        if (lead) path++;
        if (!lead && g_file.sub[root][0])
            fits = JoinPath(out, {g_file.base[root], "\\", g_file.sub[root], "\\", path});
        else
            fits = JoinPath(out, {g_file.base[root], "\\", path});
    }
    return fits ? FILE_STATUS_OK : FILE_STATUS_BAD_FILENAME;
}

// Relative folders of root 0 lie under the program's data folder; all
// other relative paths under the current directory.
int ToNative(int root, const char *gamePath, char *out, size_t size)
{
    const char *relBase = root == FILE_ROOT_DATA ? OsPath_GetDataFolder() : nullptr;
    return OsPath_ToNative(gamePath, relBase, out, size) ? FILE_STATUS_OK : FILE_STATUS_BAD_FILENAME;
}

// Game form first, then system form. gameOut needs FILE_MAX_PATH bytes and nativeOut OS_PATH_MAX;
// both are only usable when the result is FILE_STATUS_OK.
int ResolveIn(int root, const char *path, char *gameOut, char *nativeOut)
{
    int st = BuildGamePath(root, path, gameOut);
    if (st != FILE_STATUS_OK) return st;
    return ToNative(root, gameOut, nativeOut, OS_PATH_MAX);
}

// Works in the root currently selected in System, so the same path can mean another file after the
// root has changed.
int Resolve(const char *path, char *nativeOut)
{
    char game[FILE_MAX_PATH];
    return ResolveIn(System_GetFileRoot(), path, game, nativeOut);
}

// Turns a handle into its slot, or null for one out of range or not open. The pointer is good only
// while the caller holds g_lock, since another thread could close the file and reuse the slot.
FileSlot *GetSlot(FileHandle h)
{
    if (h < 0 || h >= FILE_SLOT_COUNT || !g_file.slots[h].inUse) return nullptr;
    return &g_file.slots[h];
}

bool CanWrite(const FileSlot *s) { return (s->flags & FILE_FLAG_WRITE) != 0; }

// Every field but the two paths' tails, which nothing reads past their
// terminators: clearing them whole cost 8 KB of writes per open and close.
void ClearSlot(FileSlot *s)
{
    std::memset(s, 0, offsetof(FileSlot, tempPath));
    // Zero is a valid descriptor, so an empty slot is marked with -1.
    s->fd = -1;
    s->tempPath[0] = 0;
    s->targetPath[0] = 0;
}

// Fills the caller's record from a directory entry; names too long for the fields are cut. Both
// name fields get the same text.
void FillFindInfo(FileFindInfo *info, const OsFindEntry &e)
{
    if (!info) return;
    std::memset(info, 0, sizeof(*info));
    std::snprintf(info->name, sizeof(info->name), "%s", e.name);
    std::snprintf(info->shortName, sizeof(info->shortName), "%s", e.name);
    info->size = e.size;
    time_t t = (time_t)e.mtime;
    struct tm tmv;
    // The time is in UTC. Months count from 0 and years from 1900, so tm_mon 0 and tm_year 124
    // become month 1 of 2024. If the conversion fails, the date fields stay zero.
    if (gmtime_r(&t, &tmv)) {
        info->day = tmv.tm_mday;
        info->month = tmv.tm_mon + 1;
        info->year = tmv.tm_year + 1900;
        info->hour = tmv.tm_hour;
        info->minute = tmv.tm_min;
        info->second = tmv.tm_sec;
    }
    info->attributes = (e.isDir ? FILE_ATTR_FOLDER : 0) | (e.readOnly ? FILE_ATTR_READONLY : 0) |
                       (e.hidden ? FILE_ATTR_HIDDEN : 0);
}

// Shared by File_ReadAsync and File_WriteAsync. It needs a free request slot, and then either
// hands the read to the reader thread or does the work at once; in both cases the callback waits
// for a poll. Without a free slot it returns busy and reports no error, so the caller can poll and
// try again.
int QueueRequest(FileHandle handle, void *buffer, uint32_t length, FileAsyncCallback callback, bool write)
{
    Guard g(g_lock);
    FileSlot *s = GetSlot(handle);
    if (!s) {
        ReportError(FILE_ERR_INVALID_HANDLE);
        return FILE_STATUS_FAILED;
    }
    int free = -1;
    for (int i = 0; i < FILE_REQUEST_COUNT; i++)
        if (!g_file.requests[i].inUse) { free = i; break; }
    if (free < 0) return FILE_STATUS_BUSY;
    if (write && !CanWrite(s)) {
        ReportError(FILE_ERR_WRITE_FAILED);
        return FILE_STATUS_FAILED;
    }
    // The start is fixed at queueing time, so several requests queued in a row follow each other
    // in the file. With size 1000 and start 900, a read of 100 goes to the thread, while one of
    // 101 is done here and comes back short.
    uint64_t at = s->osPosition;
    // A read that lies within the file goes to the reader thread; the
    // caller hears of it at the next poll. Writes, and reads running past
    // the end (reported short at once), are carried out now.
    if (!write && length && at + length <= (uint64_t)s->size) {
        if (!g_reader.running) ReaderStart();
        FileRequest &r = g_file.requests[free];
        r.inUse = 1;
        r.handle = handle;
        r.callback = callback;
        r.buffer = buffer;
        r.length = length;
        r.done = 1;
        r.position = at;
        // Keeps the file from being closed or moved while the thread uses its descriptor.
        s->pending++;
        // Moved on before the bytes arrive, so the next request starts where this one ends.
        s->osPosition += length;
        ReaderQueue(free, s->fd, buffer, length, at);
        return FILE_STATUS_OK;
    }
    // A zero length skips the system call but still takes a request slot, so its callback comes at
    // a poll like any other.
    int64_t moved = length ? (write ? OsFiles_WriteAt(s->fd, buffer, length, at)
                                    : OsFiles_ReadAt(s->fd, buffer, length, at))
                           : 0;
    if (moved < 0) {
        ReportError(write ? FILE_ERR_WRITE_FAILED : FILE_ERR_READ_FAILED);
        return FILE_STATUS_FAILED;
    }
    s->osPosition += (uint64_t)moved;
    if ((uint64_t)moved < length) {
        ReportError(write ? FILE_ERR_WRITE_FAILED : FILE_ERR_READ_FAILED);
        return write ? FILE_STATUS_WRITE_ERROR : FILE_STATUS_READ_ERROR;
    }
    // The bytes are already moved; the request is recorded only to deliver the callback and to
    // advance position at the poll.
    FileRequest &r = g_file.requests[free];
    r.inUse = 1;
    r.handle = handle;
    r.callback = callback;
    r.buffer = buffer;
    r.length = length;
    r.done = 1;
    r.position = at;
    s->pending++;
    return FILE_STATUS_OK;
}

} // namespace

// ---- lifecycle ------------------------------------------------------------

int32_t File_GetDefaults(FileParams *params)
{
    int32_t tag = System_GetModuleTag("File.cpp");
    if (!params) return tag;
    std::memset(params, 0, sizeof(*params));
    params->tag = tag;
    std::strcpy(params->root0Folder, ".");
    std::strcpy(params->root2Folder, ".");
    std::strcpy(params->root1Folder, ".");
    std::strcpy(params->userFolder, ".");
    params->errorCallback = nullptr;
    params->userValue = 0;
    // How many searches can be open at once.
    params->findCount = 10;
    return tag;
}

void File_Init(FileParams *params)
{
    // The thread may be reading through a descriptor that is closed below, so it is stopped before
    // any slot is touched.
    ReaderStop();
    Guard g(g_lock);
    FileParams p;
    if (params) {
        p = *params;
        // The records come from callers: make sure every text ends.
        p.root0Folder[FILE_MAX_PATH - 1] = 0;
        p.root1Folder[FILE_MAX_PATH - 1] = 0;
        p.root2Folder[FILE_MAX_PATH - 1] = 0;
        p.userFolder[FILE_MAX_PATH - 1] = 0;
    } else {
        File_GetDefaults(&p);
    }

    // File_DeInit sets findMemory to null, so memory it has already freed is not freed again here.
    if (g_file.initialised && g_file.findMemory) Heap_Free(g_file.findMemory);
    // Files left open by an earlier run of the engine in this process.
    for (int i = 0; i < FILE_SLOT_COUNT; i++) {
        FileSlot &s = g_file.slots[i];
        if (s.inUse && s.fd >= 0) {
            OsFiles_Close(s.fd);
            // An unfinished replacement is thrown away and its target file is left as it was.
            if (s.replace) OsFiles_Remove(s.tempPath);
        }
    }
    // Wipes all tables, paths and callbacks; the parameters were copied to p beforehand and are
    // stored again after it.
    std::memset(&g_file, 0, sizeof(g_file));
    // Zeroed slots would hold descriptor 0; this sets them to -1.
    for (int i = 0; i < FILE_SLOT_COUNT; i++) ClearSlot(&g_file.slots[i]);
    g_file.params = p;

    // Root 3: the documents folder and the user folder name under it.
    char docs[OS_PATH_MAX];
    if (!OsPath_GetDocumentsFolder(docs, sizeof(docs))) std::strcpy(docs, ".");
    // snprintf returns the length it wanted to write, so a result of FILE_MAX_PATH or more means a
    // cut path. Then the user folder goes under the current directory, and if that is too long as
    // well, the base is just ".".
    int n = std::snprintf(g_file.base[3], FILE_MAX_PATH, "%s\\%s", docs, p.userFolder);
    if (n < 0 || n >= FILE_MAX_PATH) {
        n = std::snprintf(g_file.base[3], FILE_MAX_PATH, ".\\%s", p.userFolder);
        if (n < 0 || n >= FILE_MAX_PATH) std::strcpy(g_file.base[3], ".");
    }
    DropTrailingBackslash(g_file.base[3]);

    // These always fit: the parameter texts were ended at FILE_MAX_PATH - 1 above.
    CopyPath(g_file.base[0], p.root0Folder);
    CopyPath(g_file.base[1], p.root1Folder);
    CopyPath(g_file.base[2], p.root2Folder);
    for (int r = 0; r < 3; r++) DropTrailingBackslash(g_file.base[r]);

    // The log root must exist: otherwise the current directory.
    char native[OS_PATH_MAX];
    if (!g_file.base[2][0] || !OsPath_ToNative(g_file.base[2], nullptr, native, sizeof(native)) ||
        !OsFiles_IsDir(native)) {
        char cwd[OS_PATH_MAX];
        if (OsPath_GetCurrentDir(cwd, sizeof(cwd)) && !CopyPath(g_file.base[2], cwd)) std::strcpy(g_file.base[2], ".");
    }

    // A negative count is taken as zero. Without records, whether by request or because the
    // allocation failed, the pool is set up empty.
    int count = p.findCount > 0 ? p.findCount : 0;
    if (count) {
        g_file.findMemory = Heap_Alloc((uint32_t)(count * sizeof(FileFindRecord)));
        if (!g_file.findMemory) count = 0;
    }
    NodePool_Init(&g_file.findPool, (uint32_t)count, sizeof(FileFindRecord), g_file.findMemory, 0);

    Destruct_Push(Destruct_GetMainStack(), File_DeInit);
    g_file.initialised = 1;
}

// Stops the reader, ends open searches and frees their memory. File slots are left alone: files
// still open keep their descriptors until they are closed or File_Init runs again.
void File_DeInit()
{
    ReaderStop();
    Guard g(g_lock);
    // Searches still open are ended with their records.
    for (void *n = NodePool_First(&g_file.findPool); n; n = NodePool_Next(n)) {
        FileFindRecord *rec = static_cast<FileFindRecord *>(n);
        OsFiles_FindClose(rec->search);
        rec->search = nullptr;
    }
    if (g_file.findMemory) Heap_Free(g_file.findMemory);
    g_file.findMemory = nullptr;
    std::memset(&g_file.findPool, 0, sizeof(g_file.findPool));
    g_file.initialised = 0;
}

int File_IsInitialised() { return g_file.initialised; }

// The value is handed back unchanged with each error code; a null callback turns reporting off.
void File_SetErrorCallback(FileErrorCallback callback, int32_t userValue)
{
    Guard g(g_lock);
    g_file.errorCallback = callback;
    g_file.userValue = userValue;
}

void File_SetDataFolder(const char *folder) { OsPath_SetDataFolder(folder); }
const char *File_GetDataFolder() { return OsPath_GetDataFolder(); }

// ---- open files -----------------------------------------------------------

namespace {

// A temporary another open file is still writing (the lock is held).
int IsOpenTemp(const char *native)
{
    for (int i = 0; i < FILE_SLOT_COUNT; i++) {
        const FileSlot &s = g_file.slots[i];
        if (s.inUse && s.replace && std::strcmp(s.tempPath, native) == 0) return 1;
    }
    return 0;
}

// Removes the temporaries left beside `native` (a file's system path).
void RemoveStaleTempsOf(const char *native)
{
    const char *slash = std::strrchr(native, '/');
    if (!slash) {
        OsFiles_RemoveStaleTemps(".", native, IsOpenTemp);
        return;
    }
    // For "/a/b.sav" the folder is "/a" and the name "b.sav". For "/b.sav" the slash is the first
    // character and is kept, as the folder would otherwise be empty.
    std::string folder(native, slash == native ? 1 : (size_t)(slash - native));
    OsFiles_RemoveStaleTemps(folder.c_str(), slash + 1, IsOpenTemp);
}

} // namespace

// Resolves the path, picks the lowest free slot, opens the file or a temporary beside it, and
// claims the slot only after the open and the size check succeeded. On failure the slot is cleared
// again and the outputs are not written.
int File_OpenInRoot(FileHandle *outHandle, int root, const char *path, uint32_t *outSize, uint32_t flags)
{
    Guard g(g_lock);
    char game[FILE_MAX_PATH];
    char native[OS_PATH_MAX];
    if (ResolveIn(root, path, game, native) != FILE_STATUS_OK) {
        ReportError(FILE_ERR_BAD_FILENAME);
        return FILE_STATUS_BAD_FILENAME;
    }
    // Stored before the open is tried, so File_GetLastPath also names a file that failed to open.
    std::memcpy(g_file.lastPath, game, sizeof(game));

    int index = -1;
    for (int i = 0; i < FILE_SLOT_COUNT; i++)
        if (!g_file.slots[i].inUse) { index = i; break; }
    if (index < 0) {
        ReportError(FILE_ERR_TOO_MANY_OPEN);
        return FILE_STATUS_TOO_MANY_OPEN;
    }
    FileSlot *s = &g_file.slots[index];
    ClearSlot(s);

    int readAccess = (flags & FILE_FLAG_READ) != 0;
    int writeAccess = (flags & (FILE_FLAG_WRITE | FILE_FLAG_CREATE_ALWAYS)) != 0;
    // Creating wins over plain writing. Writing opens the file or creates it if it is missing;
    // reading alone requires that it exists.
    int mode = (flags & FILE_FLAG_CREATE_ALWAYS) ? OS_CREATE_ALWAYS
             : (flags & FILE_FLAG_WRITE)         ? OS_OPEN_ALWAYS
                                                 : OS_OPEN_EXISTING;
    int fd;
    int64_t size = -1;
    // Replacing at close only applies together with creating; with any other flags the file itself
    // is opened and changed in place.
    if ((flags & FILE_FLAG_REPLACE_ON_CLOSE) && (flags & FILE_FLAG_CREATE_ALWAYS)) {
        // A folder of that name could not be replaced by a file at close, so the open fails now
        // instead of after everything was written.
        if (OsFiles_IsDir(native)) {
            fd = -1;
        } else {
            // A save killed mid-write left its temporary behind; this one
            // replaces it.
            RemoveStaleTempsOf(native);
            fd = OsFiles_CreateTempBeside(native, s->tempPath, sizeof(s->tempPath));
        }
        if (fd >= 0) {
            s->replace = 1;
            std::memcpy(s->targetPath, native, sizeof(native));
        }
    } else {
        // In the user's folder (saves, settings) a link put in a file's
        // place is refused rather than followed.
        fd = OsFiles_OpenFile(native, readAccess, writeAccess, mode, root == FILE_ROOT_USER, &size);
    }
    // A fresh temporary comes without a size, which is still -1 here and is asked for separately.
    if (fd >= 0 && size < 0) size = OsFiles_GetSize(fd);
    // Sizes and positions are kept in 32 bits, so a file of 4 GiB or more is refused and whatever
    // was opened is undone.
    if (fd < 0 || size < 0 || size > 0xFFFFFFFFll) {
        if (fd >= 0) {
            OsFiles_Close(fd);
            if (s->replace) OsFiles_Remove(s->tempPath);
        }
        ClearSlot(s);
        ReportError(FILE_ERR_OPEN_FAILED);
        return FILE_STATUS_OPEN_FAILED;
    }
    s->inUse = 1;
    s->fd = fd;
    s->root = root;
    s->flags = flags;
    s->size = (uint32_t)size;
    if (outHandle) *outHandle = index;
    if (outSize) *outSize = s->size;
    return FILE_STATUS_OK;
}

int File_Open(FileHandle *outHandle, const char *path, uint32_t *outSize, uint32_t flags)
{
    return File_OpenInRoot(outHandle, System_GetFileRoot(), path, outSize, flags);
}

// Points at a shared buffer in game form, which the next open with a valid path overwrites.
const char *File_GetLastPath() { return g_file.lastPath; }

// Ends the file and, for a replacement, puts the temporary in the target's place. A busy result
// leaves the file open, so the caller must wait for its requests and close again. After any other
// result for an open file the handle is gone, even on failure, and may soon belong to another
// file.
int File_Close(FileHandle handle)
{
    Guard g(g_lock);
    FileSlot *s = GetSlot(handle);
    if (!s) {
        ReportError(FILE_ERR_INVALID_HANDLE);
        return FILE_STATUS_FAILED;
    }
    if (s->pending) return FILE_STATUS_BUSY;
    int ok = 1;
    if (s->replace) {
        // The new contents reach the disk before they replace the old file.
        ok = !s->damaged && OsFiles_Sync(s->fd) == 0;
        // The close stands first in the expression so that it happens even when the sync failed.
        ok = (OsFiles_Close(s->fd) == 0) && ok;
        if (ok) ok = OsFiles_Rename(s->tempPath, s->targetPath) == 0;
        // On any failure the temporary goes and the old file stays as it was.
        if (!ok) OsFiles_Remove(s->tempPath);
    } else {
        ok = OsFiles_Close(s->fd) == 0;
    }
    ClearSlot(s);
    if (!ok) {
        ReportError(FILE_ERR_CLOSE_FAILED);
        return FILE_STATUS_FAILED;
    }
    return FILE_STATUS_OK;
}

// Reads at osPosition and moves both positions by what arrived. A short read is an error but keeps
// its bytes: in a file of 100 at position 80, asking for 50 stores 20, leaves the position at 100
// and returns FILE_STATUS_READ_ERROR.
int File_Read(FileHandle handle, void *buffer, uint32_t length)
{
    Guard g(g_lock);
    FileSlot *s = GetSlot(handle);
    if (!s) {
        ReportError(FILE_ERR_INVALID_HANDLE);
        return FILE_STATUS_FAILED;
    }
    if (length == 0) return FILE_STATUS_OK;
    if (!buffer) {
        ReportError(FILE_ERR_READ_FAILED);
        return FILE_STATUS_FAILED;
    }
    int64_t got = OsFiles_ReadAt(s->fd, buffer, length, s->osPosition);
    if (got < 0) {
        ReportError(FILE_ERR_READ_FAILED);
        return FILE_STATUS_FAILED;
    }
    s->osPosition += (uint64_t)got;
    s->position += (uint32_t)got;
    if ((uint64_t)got < length) {
        ReportError(FILE_ERR_READ_FAILED);
        return FILE_STATUS_READ_ERROR;
    }
    return FILE_STATUS_OK;
}

int File_Write(FileHandle handle, const void *buffer, uint32_t length)
{
    Guard g(g_lock);
    FileSlot *s = GetSlot(handle);
    if (!s) {
        ReportError(FILE_ERR_INVALID_HANDLE);
        return FILE_STATUS_FAILED;
    }
    if (!CanWrite(s) || (!buffer && length)) {
        ReportError(FILE_ERR_WRITE_FAILED);
        return FILE_STATUS_FAILED;
    }
    if (length == 0) return FILE_STATUS_OK;
    int64_t put = OsFiles_WriteAt(s->fd, buffer, length, s->osPosition);
    if (put < 0) {
        // File_Close sees this and keeps the old file instead of putting an incomplete one in its
        // place.
        s->damaged = 1;
        ReportError(FILE_ERR_WRITE_FAILED);
        return FILE_STATUS_FAILED;
    }
    s->osPosition += (uint64_t)put;
    s->position += (uint32_t)put;
    // Writing inside the file leaves the size alone; 5 bytes written at position 8 of a 10-byte
    // file make it 13.
    if (s->position > s->size) s->size = s->position;
    if ((uint64_t)put < length) {
        s->damaged = 1;
        ReportError(FILE_ERR_WRITE_FAILED);
        return FILE_STATUS_WRITE_ERROR;
    }
    return FILE_STATUS_OK;
}

// The buffer must stay valid until the callback, as the reader thread may fill it at any time
// before. If the read fails or comes up short, no callback comes.
int File_ReadAsync(FileHandle handle, void *buffer, uint32_t length, FileAsyncCallback callback)
{
    if (!buffer && length) return FILE_STATUS_FAILED;
    return QueueRequest(handle, buffer, length, callback, false);
}

int File_WriteAsync(FileHandle handle, const void *buffer, uint32_t length, FileAsyncCallback callback)
{
    if (!buffer && length) return FILE_STATUS_FAILED;
    // The cast only lets reads and writes share one request type; with write set, QueueRequest
    // does not store into the buffer.
    return QueueRequest(handle, const_cast<void *>(buffer), length, callback, true);
}

// Completes requests in the order of their slots: waits for the bytes, moves the file's position,
// runs the callback, then frees the request. g_lock is taken in short steps and is not held during
// the wait or the callback.
void File_PollAsync()
{
    // Only what was done when the poll began: a request queued by one of the
    // callbacks below completes at the next poll.
    unsigned ready = 0;
    {
        Guard g(g_lock);
        // Each request has one bit of ready, so FILE_REQUEST_COUNT must not exceed the 32 bits of
        // an unsigned.
        for (int i = 0; i < FILE_REQUEST_COUNT; i++)
            if (g_file.requests[i].inUse && g_file.requests[i].done) ready |= 1u << i;
    }
    for (int i = 0; i < FILE_REQUEST_COUNT; i++) {
        if (!(ready & (1u << i))) continue;
        FileRequest r;
        {
            Guard g(g_lock);
            r = g_file.requests[i];
        }
        // A read still on the disk is waited for: it completes at this poll
        // as it always has. It has had a frame to get done.
        int64_t moved = ReaderFinish(i, r.length);
        // A failed read gives a negative count and a shrunken file a smaller one; neither equals
        // the length.
        bool whole = moved == (int64_t)r.length;
        {
            Guard g(g_lock);
            FileSlot *s = GetSlot(r.handle);
            if (s) {
                if (whole) {
                    s->position += r.length;
                    if ((s->flags & FILE_FLAG_WRITE) && s->position > s->size) s->size = s->position;
                }
                // Lowered for failed requests too, or the file could never be closed. It happens
                // before the callback, so a callback may close or seek the file if this was its
                // last request.
                if (s->pending > 0) s->pending--;
            }
        }
        if (!whole) {
            // The file shrank or the disk failed under the read: no
            // completion, as when a read fails at once.
            ReportError(FILE_ERR_READ_FAILED);
            Guard g(g_lock);
            std::memset(&g_file.requests[i], 0, sizeof(FileRequest));
            continue;
        }
        // Outside the lock: a callback may call back into this module, and
        // the worker thread must not wait on it.
        if (r.callback) r.callback(r.buffer, r.length, r.handle, 0);
        // Freed only after the callback has returned: a request queued inside the callback
        // therefore takes another slot and is not wiped by this line.
        Guard g(g_lock);
        std::memset(&g_file.requests[i], 0, sizeof(FileRequest));
    }
}

// Polls until the file has no pending requests; with onlyAsk it just tells whether there are some.
// The polls complete requests of all files, so callbacks of other files can run in here too. The
// lock is released before each poll.
int File_WaitAsync(FileHandle handle, int onlyAsk)
{
    for (;;) {
        {
            Guard g(g_lock);
            FileSlot *s = GetSlot(handle);
            if (!s) return FILE_STATUS_FAILED;
            if (s->pending == 0) return FILE_STATUS_OK;
        }
        if (onlyAsk) return FILE_STATUS_BUSY;
        File_PollAsync();
    }
}

// Looks at the request slots rather than at the files, so it also waits until the callbacks have
// returned.
int File_WaitAllAsync(int onlyAsk)
{
    for (;;) {
        bool any = false;
        {
            Guard g(g_lock);
            for (int i = 0; i < FILE_REQUEST_COUNT; i++)
                if (g_file.requests[i].inUse) any = true;
        }
        if (!any) return FILE_STATUS_OK;
        if (onlyAsk) return FILE_STATUS_BUSY;
        File_PollAsync();
    }
}

// Sets both positions for the next read or write. A target past the end is still taken over but
// reported: in a file of 100, seeking to 120 leaves the position at 120 and returns
// FILE_STATUS_SEEK_ERROR. A negative target, one beyond 32 bits or an unknown mode changes
// nothing.
int File_Seek(FileHandle handle, int32_t offset, int mode, uint32_t *outPosition)
{
    Guard g(g_lock);
    FileSlot *s = GetSlot(handle);
    if (!s) {
        ReportError(FILE_ERR_INVALID_HANDLE);
        return FILE_STATUS_FAILED;
    }
    // With requests pending, osPosition is ahead of position, and completing them would move
    // position away from the new target.
    if (s->pending) return FILE_STATUS_BUSY;
    int64_t target;
    switch (mode) {
    case FILE_SEEK_START: target = offset; break;
    // Computed in 64 bits so that a large position plus an offset cannot wrap round before the
    // range check.
    case FILE_SEEK_CURRENT: target = (int64_t)s->position + offset; break;
    case FILE_SEEK_END: target = (int64_t)s->size + offset; break;
    default: target = -1; break;
    }
    if (target < 0 || target > 0xFFFFFFFFll) {
        ReportError(FILE_ERR_SEEK_FAILED);
        return FILE_STATUS_FAILED;
    }
    if (outPosition) *outPosition = (uint32_t)target;
    s->position = (uint32_t)target;
    s->osPosition = (uint64_t)target;
    if ((uint64_t)target > s->size) {
        ReportError(FILE_ERR_SEEK_FAILED);
        return FILE_STATUS_SEEK_ERROR;
    }
    return FILE_STATUS_OK;
}

// The size kept in the slot, not asked from the system: it grows with File_Write, and with queued
// writes only when they complete.
int File_GetSize(FileHandle handle, uint32_t *outSize)
{
    Guard g(g_lock);
    FileSlot *s = GetSlot(handle);
    if (!s) return FILE_STATUS_FAILED;
    if (outSize) *outSize = s->size;
    return FILE_STATUS_OK;
}

// Zero is also the answer for an invalid handle; File_IsOpen tells the two apart.
uint32_t File_GetPosition(FileHandle handle)
{
    Guard g(g_lock);
    FileSlot *s = GetSlot(handle);
    return s ? s->position : 0;
}

int File_IsOpen(FileHandle handle)
{
    Guard g(g_lock);
    return GetSlot(handle) ? 1 : 0;
}

// The descriptor stays owned by the slot and must not be closed by the caller; -1 for an invalid
// handle.
int File_GetOsHandle(FileHandle handle)
{
    Guard g(g_lock);
    FileSlot *s = GetSlot(handle);
    return s ? s->fd : -1;
}

// Queued writes are covered too, since QueueRequest writes them before it returns.
int File_Flush(FileHandle handle)
{
    Guard g(g_lock);
    FileSlot *s = GetSlot(handle);
    if (!s || OsFiles_Sync(s->fd) != 0) return FILE_STATUS_FAILED;
    return FILE_STATUS_OK;
}

// ---- paths, folders and searches --------------------------------------------

int File_Exists(const char *path)
{
    Guard g(g_lock);
    char native[OS_PATH_MAX];
    if (Resolve(path, native) != FILE_STATUS_OK) return 0;
    return OsFiles_IsFile(native);
}

int File_DirExists(const char *path)
{
    Guard g(g_lock);
    char native[OS_PATH_MAX];
    if (Resolve(path, native) != FILE_STATUS_OK) return 0;
    return OsFiles_IsDir(native);
}

int File_Delete(const char *path)
{
    Guard g(g_lock);
    char native[OS_PATH_MAX];
    if (Resolve(path, native) != FILE_STATUS_OK || OsFiles_Remove(native) != 0) {
        ReportError(FILE_ERR_DELETE_FAILED);
        return FILE_STATUS_CANNOT_DELETE;
    }
    return FILE_STATUS_OK;
}

int File_CreateDir(const char *path)
{
    Guard g(g_lock);
    char native[OS_PATH_MAX];
    if (Resolve(path, native) != FILE_STATUS_OK || OsFiles_MakeDir(native) != 0) return FILE_STATUS_FAILED;
    return FILE_STATUS_OK;
}

int File_DeleteDir(const char *path)
{
    Guard g(g_lock);
    char native[OS_PATH_MAX];
    if (Resolve(path, native) != FILE_STATUS_OK || OsFiles_RemoveTree(native) != 0) return FILE_STATUS_FAILED;
    return FILE_STATUS_OK;
}

// Passing null for the name covers the whole folder instead of the temporaries of one file. Those
// of files still open are kept through IsOpenTemp.
int File_RemoveStaleTemps(const char *folder)
{
    Guard g(g_lock);
    char native[OS_PATH_MAX];
    if (Resolve(folder, native) != FILE_STATUS_OK || !OsFiles_IsDir(native)) return 0;
    return OsFiles_RemoveStaleTemps(native, nullptr, IsOpenTemp);
}

// Both paths are resolved in the current root, so this cannot move a file from one root to another
// unless the absolute root is selected.
int File_Rename(const char *fromPath, const char *toPath)
{
    Guard g(g_lock);
    char from[OS_PATH_MAX], to[OS_PATH_MAX];
    if (Resolve(fromPath, from) != FILE_STATUS_OK || Resolve(toPath, to) != FILE_STATUS_OK) return FILE_STATUS_FAILED;
    return OsFiles_Rename(from, to) == 0 ? FILE_STATUS_OK : FILE_STATUS_FAILED;
}

int File_GetOsPath(const char *path, char *out, int outSize)
{
    Guard g(g_lock);
    char native[OS_PATH_MAX];
    if (!out || outSize <= 0 || Resolve(path, native) != FILE_STATUS_OK) return FILE_STATUS_BAD_FILENAME;
    size_t n = std::strlen(native);
    // A path that does not fit is refused rather than cut, and out stays untouched.
    if (n + 1 > (size_t)outSize) return FILE_STATUS_BAD_FILENAME;
    std::memcpy(out, native, n + 1);
    return FILE_STATUS_OK;
}

void File_SetRootFolder(const char *folder)
{
    Guard g(g_lock);
    int root = System_GetFileRoot();
    if (!folder || root < 0 || root > 3) return;
    // Prepared in a local buffer so that a folder that is too long leaves the old base in place.
    char tmp[FILE_MAX_PATH];
    if (!CopyPath(tmp, folder)) return;
    DropTrailingBackslash(tmp);
    std::memcpy(g_file.base[root], tmp, sizeof(tmp));
}

// The pointer leads into the live table, so its text changes with the next File_SetRootFolder for
// this root.
const char *File_GetRootFolder()
{
    int root = System_GetFileRoot();
    if (root < 0 || root > 3) return "";
    return g_file.base[root];
}

// Strips one backslash at either end, as BuildGamePath adds them: "\maps\" is stored as "maps". An
// empty text removes the sub folder.
void File_SetRootSubFolder(int root, const char *folder)
{
    Guard g(g_lock);
    if (!folder || root < 0 || root > 3) return;
    if (folder[0] == '\\') folder++;
    char tmp[FILE_MAX_PATH];
    if (!CopyPath(tmp, folder)) return;
    size_t n = std::strlen(tmp);
    if (n > 0 && tmp[n - 1] == '\\') tmp[n - 1] = 0;
    std::memcpy(g_file.sub[root], tmp, sizeof(tmp));
}

const char *File_GetRootSubFolder(int root)
{
    if (root < 0 || root > 3) return "";
    return g_file.sub[root];
}

void File_SetSubFolder(const char *folder) { File_SetRootSubFolder(System_GetFileRoot(), folder); }

const char *File_GetSubFolder() { return File_GetRootSubFolder(System_GetFileRoot()); }

// Moves the current root's sub folder like a change of directory: "\" goes back to the base, ".."
// drops the last part, anything else is appended. From "a\b", ".." gives "a" and another ".."
// gives an empty text.
void File_ChangeSubFolder(const char *step)
{
    Guard g(g_lock);
    int root = System_GetFileRoot();
    if (!step || !*step || root < 0 || root > 3) return;
    char *sub = g_file.sub[root];
    if (std::strcmp(step, "\\") == 0) {
        sub[0] = 0;
    } else if (std::strcmp(step, "..") == 0) {
        char *cut = std::strrchr(sub, '\\');
        if (cut) *cut = 0;
        else sub[0] = 0;
    } else {
        // sub is both source and destination, so the new text is built aside; if it does not fit,
        // the old sub folder stays.
        char tmp[FILE_MAX_PATH];
        int n = sub[0] ? std::snprintf(tmp, sizeof(tmp), "%s\\%s", sub, step)
                       : std::snprintf(tmp, sizeof(tmp), "%s", step);
        if (n < 0 || n >= FILE_MAX_PATH) return;
        DropTrailingBackslash(tmp);
        std::memcpy(sub, tmp, sizeof(tmp));
    }
}

// Splits the pattern into folder and name part, opens a search and returns its first match. On
// success the caller owns the context and must give it to File_FindClose, or its record stays
// taken from the pool.
int File_FindFirst(FileFindContext *outContext, FileFindInfo *info, const char *pattern)
{
    Guard g(g_lock);
    if (outContext) *outContext = nullptr;
    char game[FILE_MAX_PATH];
    int root = System_GetFileRoot();
    if (!pattern || BuildGamePath(root, pattern, game) != FILE_STATUS_OK) return FILE_STATUS_NO_MORE_FILES;
    // Folder part and name pattern.
    char *cut = nullptr;
    // The last separator of either kind divides the two: ".\maps\*.dat" becomes folder ".\maps"
    // and name pattern "*.dat".
    for (char *c = game; *c; c++)
        if (*c == '\\' || *c == '/') cut = c;
    const char *namePattern = game;
    char folder[FILE_MAX_PATH] = "";
    if (cut) {
        *cut = 0;
        // The extra byte is the terminator just written at the cut.
        std::memcpy(folder, game, (size_t)(cut - game) + 1);
        namePattern = cut + 1;
    }
    // A separator at the very start leaves the folder empty although the top folder was meant.
    if (cut && !folder[0]) std::strcpy(folder, "\\");
    char native[OS_PATH_MAX];
    if (folder[0]) {
        if (ToNative(root, folder, native, sizeof(native)) != FILE_STATUS_OK) return FILE_STATUS_NO_MORE_FILES;
    } else {
        // Reached only in the absolute root, since the other roots always put a backslash into the
        // path.
        if (ToNative(root, ".", native, sizeof(native)) != FILE_STATUS_OK) return FILE_STATUS_NO_MORE_FILES;
    }
    FileFindRecord *rec = static_cast<FileFindRecord *>(NodePool_Alloc(&g_file.findPool, nullptr));
    if (!rec) return FILE_STATUS_NO_MORE_FILES;
    rec->spare = 0;
    rec->search = OsFiles_FindOpen(native, namePattern);
    OsFindEntry e;
    // The first entry is fetched here, so a pattern without a match fails at once and its record
    // goes back to the pool.
    if (!rec->search || !OsFiles_FindNext(rec->search, &e)) {
        OsFiles_FindClose(rec->search);
        rec->search = nullptr;
        NodePool_Free(&g_file.findPool, rec);
        return FILE_STATUS_NO_MORE_FILES;
    }
    FillFindInfo(info, e);
    if (outContext) *outContext = rec;
    else {
        // Without a context the caller could never close the search, so it ends here and only the
        // first match is delivered.
        OsFiles_FindClose(rec->search);
        NodePool_Free(&g_file.findPool, rec);
    }
    return FILE_STATUS_OK;
}

// Reaching the end does not release the search; File_FindClose is still needed.
int File_FindNext(FileFindContext context, FileFindInfo *info)
{
    Guard g(g_lock);
    if (!context || !context->search) return FILE_STATUS_NO_MORE_FILES;
    OsFindEntry e;
    if (!OsFiles_FindNext(context->search, &e)) return FILE_STATUS_NO_MORE_FILES;
    FillFindInfo(info, e);
    return FILE_STATUS_OK;
}

// Gives the record back to the pool, where another search may take it, so the context must not be
// used afterwards.
int File_FindClose(FileFindContext context)
{
    Guard g(g_lock);
    if (!context) return FILE_STATUS_FAILED;
    OsFiles_FindClose(context->search);
    context->search = nullptr;
    NodePool_Free(&g_file.findPool, context);
    return FILE_STATUS_OK;
}

namespace {

// Used is total minus available: 100 and 30 give 70. Null outputs are skipped, and on failure none
// is written.
int SpaceOf(const char *native, int nearest, uint64_t *outUsed, uint64_t *outAvailable, uint64_t *outTotal)
{
    uint64_t avail = 0, total = 0;
    if (OsFiles_GetSpace(native, nearest, &avail, &total) != 0) return FILE_STATUS_FAILED;
    if (outUsed) *outUsed = total - avail;
    if (outAvailable) *outAvailable = avail;
    if (outTotal) *outTotal = total;
    return FILE_STATUS_OK;
}

// The system path of the current root's base folder.
int RootNative(char *native)
{
    int root = System_GetFileRoot();
    if (!ValidRoot(root)) return FILE_STATUS_FAILED;
    const char *base = root == FILE_ROOT_ABSOLUTE ? "" : g_file.base[root];
    // The absolute root has no base folder of its own, so it stands for the current directory, as
    // does an empty base.
    if (!*base) return OsPath_GetCurrentDir(native, OS_PATH_MAX) ? FILE_STATUS_OK : FILE_STATUS_FAILED;
    return ToNative(root, base, native, OS_PATH_MAX) == FILE_STATUS_OK ? FILE_STATUS_OK : FILE_STATUS_FAILED;
}

} // namespace

int File_GetDiskSpace(const char *folder, uint64_t *outUsed, uint64_t *outAvailable, uint64_t *outTotal)
{
    Guard g(g_lock);
    char native[OS_PATH_MAX];
    if (!folder || Resolve(folder, native) != FILE_STATUS_OK) return FILE_STATUS_FAILED;
    return SpaceOf(native, 0, outUsed, outAvailable, outTotal);
}

int File_GetDriveSpace(uint64_t *outUsed, uint64_t *outAvailable, uint64_t *outTotal)
{
    Guard g(g_lock);
    char native[OS_PATH_MAX];
    if (RootNative(native) != FILE_STATUS_OK) return FILE_STATUS_FAILED;
    // The volume, whether or not the root's own folder exists yet.
    return SpaceOf(native, 1, outUsed, outAvailable, outTotal);
}

int File_GetFolderSpace(uint64_t *outUsed, uint64_t *outAvailable, uint64_t *outTotal)
{
    Guard g(g_lock);
    char native[OS_PATH_MAX];
    if (RootNative(native) != FILE_STATUS_OK) return FILE_STATUS_FAILED;
    // The 0 asks about the root's own folder, unlike File_GetDriveSpace, which also accepts one
    // that does not exist yet.
    return SpaceOf(native, 0, outUsed, outAvailable, outTotal);
}

// The data root has a fixed size of 2048 and the drive root asks the system. Other roots fail with
// a size of 0, and so does a drive root whose block size cannot be found.
int File_GetSectorSize(uint32_t *outSize)
{
    Guard g(g_lock);
    int root = System_GetFileRoot();
    uint32_t size = 0;
    int status = FILE_STATUS_FAILED;
    if (root == FILE_ROOT_DATA) {
        size = 2048;
        status = FILE_STATUS_OK;
    } else if (root == FILE_ROOT_DRIVE) {
        char native[OS_PATH_MAX];
        if (RootNative(native) == FILE_STATUS_OK) size = OsFiles_GetBlockSize(native);
        if (size) status = FILE_STATUS_OK;
    }
    if (outSize) *outSize = size;
    return status;
}

// Takes what follows the last separator or colon. Without extension only the last dot counts, so
// "data\a.tar.gz" gives "a.tar", and a name like ".cfg" gives an empty text.
char *File_GetNamePart(char *dst, const char *path, int dstSize, int noExtension)
{
    if (!dst || dstSize <= 0) return dst;
    dst[0] = 0;
    if (!path) return dst;
    const char *start = path;
    for (const char *c = path; *c; c++)
        if (*c == '\\' || *c == '/' || *c == ':') start = c + 1;
    size_t len = std::strlen(start);
    if (noExtension) {
        const char *dot = std::strrchr(start, '.');
        if (dot) len = (size_t)(dot - start);
    }
    // A name too long is cut to fit: "level" in a buffer of 4 becomes "lev".
    if (len > (size_t)(dstSize - 1)) len = (size_t)(dstSize - 1);
    std::memcpy(dst, start, len);
    dst[len] = 0;
    return dst;
}

// Returns constant texts that the caller must not free; a value without a case gives "UNKNOWN".
const char *File_GetStatusName(int status)
{
    switch (status) {
    case FILE_STATUS_OK: return "FILE_STATUS_OK";
    case FILE_STATUS_BUSY: return "FILE_STATUS_BUSY";
    case FILE_STATUS_OPEN_FAILED: return "FILE_STATUS_OPEN_FAILED";
    case FILE_STATUS_BAD_FILENAME: return "FILE_STATUS_BAD_FILENAME";
    case FILE_STATUS_INVALID_HANDLE: return "FILE_STATUS_INVALID_HANDLE";
    case FILE_STATUS_CANNOT_GET_SIZE: return "FILE_STATUS_CANNOT_GET_SIZE";
    case FILE_STATUS_CANNOT_DELETE: return "FILE_STATUS_CANNOT_DELETE";
    case FILE_STATUS_TOO_MANY_OPEN: return "FILE_STATUS_TOO_MANY_OPEN";
    case FILE_STATUS_READ_ERROR: return "FILE_STATUS_READ_ERROR";
    case FILE_STATUS_WRITE_ERROR: return "FILE_STATUS_WRITE_ERROR";
    case FILE_STATUS_SEEK_ERROR: return "FILE_STATUS_SEEK_ERROR";
    case FILE_STATUS_NO_MORE_FILES: return "FILE_STATUS_NO_MORE_FILES";
    case FILE_STATUS_FAILED: return "FILE_STATUS_FAILED";
    default: return "UNKNOWN";
    }
}

// ---- file signatures ------------------------------------------------------

int File_CrcBegin(int32_t *outSlot)
{
    Guard g(g_lock);
    for (int i = 0; i < FILE_CRC_SLOT_COUNT; i++) {
        if (g_file.crc[i].inUse) continue;
        g_file.crc[i].inUse = 1;
        // The checksum starts with all bits set and is inverted in File_CrcEnd, the usual CRC-32
        // convention.
        g_file.crc[i].value = 0xFFFFFFFFu;
        if (outSlot) *outSlot = i;
        return FILE_STATUS_OK;
    }
    if (outSlot) *outSlot = -1;
    return FILE_STATUS_TOO_MANY_OPEN;
}

// How the data is split matters, because each call drops one byte: a single run of 100 counts 99
// bytes, two runs of 50 count 98. Writer and checker must therefore use the same runs.
int File_CrcAdd(int32_t slot, const void *data, uint32_t length)
{
    Guard g(g_lock);
    if (slot < 0 || slot >= FILE_CRC_SLOT_COUNT || !g_file.crc[slot].inUse) return FILE_STATUS_FAILED;
    // The last byte of every run is left out: signatures already on disk
    // were made this way.
    if (length < 2 || !data) return FILE_STATUS_OK;
    g_file.crc[slot].value = Crc_Update(g_file.crc[slot].value, data, length - 1);
    return FILE_STATUS_OK;
}

// Writes the checksum into the first four bytes, lowest byte first, and zeroes the rest:
// 0x12345678 is stored as 78 56 34 12. The slot is freed even when signature is null.
int File_CrcEnd(int32_t slot, uint8_t *signature)
{
    Guard g(g_lock);
    if (slot < 0 || slot >= FILE_CRC_SLOT_COUNT || !g_file.crc[slot].inUse) return FILE_STATUS_FAILED;
    uint32_t v = ~g_file.crc[slot].value;
    if (signature) {
        std::memset(signature, 0, FILE_SIGNATURE_SIZE);
        LittleEndian_Put32(signature, v);
    }
    g_file.crc[slot].inUse = 0;
    g_file.crc[slot].value = 0;
    return FILE_STATUS_OK;
}

// Tells a difference in the four checksum bytes from one in the remaining 28. Two null pointers
// count as equal, a single one as a difference in the first part.
int File_CrcCompare(const uint8_t *a, const uint8_t *b)
{
    if (!a || !b) return a == b ? FILE_STATUS_OK : FILE_STATUS_CRC_DIFFER_FIRST;
    if (std::memcmp(a, b, 4) != 0) return FILE_STATUS_CRC_DIFFER_FIRST;
    // The rest of the 32-byte signature, and nothing past it.
    if (std::memcmp(a + 4, b + 4, FILE_SIGNATURE_SIZE - 4) != 0) return FILE_STATUS_CRC_DIFFER_LATER;
    return FILE_STATUS_OK;
}

// Without a usable buffer the result is 0, which here is not one of the FILE_STATUS values.
int File_GetProgramFolder(char *out, int outSize)
{
    if (!out || outSize <= 0) return 0;
    return OsLibrary_GetProgramFolder(out, (size_t)outSize);
}
