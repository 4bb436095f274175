/*
 * Works through queues of file reads in small steps, so that loading is spread over many polls. A
 * request passes through open, read, close and done, and FileQueue_Poll gives the first request of
 * each queue at most one step. Reads are started asynchronously and completed by File_PollAsync,
 * which must run between polls; until then StepQueue holds back. All queues share one open
 * archive, counted by its users in g_fq, while plain files belong to the queue that opened them.
 * FileQueue_Init comes first, then create, add and start.
 */
#include "Core/file/FileQueue.h"

#include "Core/file/BigFile.h"
#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/System.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

struct FileQueue {
    FileQueue *link;
    void *requestMemory;
    NodePool requests;       // in request order
    int32_t capacity;
    int32_t mode;
    // Gates only the open step: a request already past it still runs to its end when this is 0.
    int32_t active;
    // Non-zero holds back every step, even in the middle of a request.
    int32_t pause;
    char openName[FILE_MAX_PATH];
    int32_t openIsArchive;
    // Set while the queue holds something open; openIsArchive then tells whether that is a share
    // in the common archive or the file in openHandle.
    int32_t openFlag;
    FileHandle openHandle;
    int32_t nextNumber;
};

namespace {

struct FileQueueModule {
    int initialised;
    FileQueueParams params;
    void *queueMemory;
    NodePool queues;          // in creation order
    char archiveName[FILE_MAX_PATH];
    // How many queues hold the archive open; archiveName counts only while this is above 0.
    int32_t archiveUsers;
    FileQueueModuleStats stats;
};

FileQueueModule g_fq;

// Ignores case, as path lookup on this platform does, so two spellings of one path count as the
// same source.
bool SameName(const char *a, const char *b) { return strcasecmp(a, b) == 0; }

FileQueueRequest *Head(FileQueue *q) { return static_cast<FileQueueRequest *>(NodePool_First(&q->requests)); }

FileQueueRequest *NextOf(FileQueueRequest *r) { return r->link; }

// ---- the one archive the queues share -----------------------------------------

int AcquireArchive(const char *path)
{
    // A second queue on the same archive only raises the count. A different archive is refused
    // rather than waited for, so that request fails with FILE_STATUS_OPEN_FAILED.
    if (g_fq.archiveUsers > 0) {
        if (!SameName(g_fq.archiveName, path)) return FILE_STATUS_OPEN_FAILED; // another archive in use
        g_fq.archiveUsers++;
        return FILE_STATUS_OK;
    }
    uint32_t count = 0;
    int st = BigFile_Open(path, &count, FILE_FLAG_ASYNC);
    if (st != FILE_STATUS_OK) return st;
    std::snprintf(g_fq.archiveName, sizeof(g_fq.archiveName), "%s", path);
    g_fq.archiveUsers = 1;
    return FILE_STATUS_OK;
}

int ReleaseArchive()
{
    if (g_fq.archiveUsers <= 0) return FILE_STATUS_OK;
    // With two queues on the archive the count goes 2, 1, 0, and only the last release closes it.
    if (--g_fq.archiveUsers > 0) return FILE_STATUS_OK;
    g_fq.archiveName[0] = 0;
    return BigFile_Close();
}

// Releases (archive) or closes (file) what the queue has open.
int ReleaseOpen(FileQueue *q)
{
    int st = FILE_STATUS_OK;
    if (q->openFlag) {
        st = q->openIsArchive ? ReleaseArchive() : File_Close(q->openHandle);
    }
    // The fields are cleared even when the close failed, so a second call finds nothing open and
    // returns 0.
    q->openFlag = 0;
    q->openIsArchive = 0;
    q->openHandle = -1;
    q->openName[0] = 0;
    return st;
}

// True when request b works on what request a has open.
bool SameSource(const FileQueueRequest *a, const FileQueueRequest *b)
{
    // The last request has no successor, which counts as a different source and makes StepClose
    // release what is open.
    if (!a || !b) return false;
    if (a->desc.fromArchive && b->desc.fromArchive) return SameName(a->desc.archivePath, b->desc.archivePath);
    if (!a->desc.fromArchive && !b->desc.fromArchive) return SameName(a->desc.fileName, b->desc.fileName);
    return false;
}

void RemoveRequest(FileQueue *q, FileQueueRequest *r) { NodePool_Free(&q->requests, r); }

void SetActive(FileQueue *q, int active)
{
    // Without this check a repeated call would count the same queue twice in activeQueues.
    if (q->active == active) return;
    q->active = active;
    if (active) {
        g_fq.stats.activeQueues++;
        if (g_fq.stats.activeQueues > g_fq.stats.mostActive) g_fq.stats.mostActive = g_fq.stats.activeQueues;
    } else {
        g_fq.stats.activeQueues--;
        // A pause does not outlive the active period, so the next start begins unpaused.
        q->pause = 0;
    }
}

// ---- one step ---------------------------------------------------------------

void StepOpen(FileQueue *q, FileQueueRequest *r)
{
    // The results are reset here because a callback answering FILEQUEUE_AGAIN sends the same
    // request through this step again.
    r->status = FILE_STATUS_OK;
    r->entryIndex = -1;
    r->size = 0;
    r->readLength = 0;
    const FileQueueDesc &d = r->desc;
    if (d.fromArchive) {
        // True when the previous request left this archive open for its successor (see StepClose).
        bool have = q->openFlag && q->openIsArchive && SameName(q->openName, d.archivePath);
        if (!have) {
            // Must come before AcquireArchive: if this queue is the sole user of another archive,
            // its own share would make the new one be refused.
            ReleaseOpen(q);
            r->status = AcquireArchive(d.archivePath);
            if (r->status == FILE_STATUS_OK) {
                q->openFlag = 1;
                q->openIsArchive = 1;
                std::snprintf(q->openName, sizeof(q->openName), "%s", d.archivePath);
            }
        }
        if (r->status == FILE_STATUS_OK) {
            r->entryIndex = BigFile_Find(d.fileName);
            if (r->entryIndex < 0) r->status = FILE_STATUS_FAILED;
            else {
                BigFile_GetSize(r->entryIndex, &r->size);
                // An offset equal to the size is accepted and, with a negative length, gives a
                // read of 0 bytes.
                if (r->size < d.offset) r->status = FILE_STATUS_SEEK_ERROR;
            }
        }
    } else {
        bool have = q->openFlag && !q->openIsArchive && SameName(q->openName, d.fileName);
        if (!have) {
            ReleaseOpen(q);
            FileHandle h = -1;
            r->status = File_Open(&h, d.fileName, nullptr, FILE_FLAG_READ | FILE_FLAG_ASYNC);
            if (r->status == FILE_STATUS_OK) {
                q->openFlag = 1;
                q->openIsArchive = 0;
                q->openHandle = h;
                std::snprintf(q->openName, sizeof(q->openName), "%s", d.fileName);
            }
        }
        if (r->status == FILE_STATUS_OK) {
            r->handle = q->openHandle;
            File_GetSize(r->handle, &r->size);
            r->status = File_Seek(r->handle, (int32_t)d.offset, FILE_SEEK_START, nullptr);
            // File_Seek takes a signed offset, so anything above 0x7FFFFFFF would arrive as a
            // negative number; the request fails whatever the seek returned.
            if (d.offset > 0x7FFFFFFFu) r->status = FILE_STATUS_SEEK_ERROR;
        }
    }
    if (r->status != FILE_STATUS_OK) {
        ReleaseOpen(q);
    } else if (d.length < 0) {
        // A negative length means the rest of the data: size 1000 and offset 200 give 800 bytes.
        r->readLength = r->size - d.offset;
    } else {
        // An explicit length is not cut to the size; for a plain file, running past the end makes
        // File_ReadAsync return FILE_STATUS_READ_ERROR.
        r->readLength = (uint32_t)d.length;
    }
    // A failed open goes on to the read step too, so that prepare and complete both get to see the
    // status.
    r->state = FILEQUEUE_STATE_READ;
}

void StepRead(FileQueue *q, FileQueueRequest *r)
{
    void *buffer = nullptr;
    int answer = FILEQUEUE_GO_ON;
    // The caller supplies the buffer here, once the length and size are known. It is also called
    // after a failed open, with the status as last argument.
    if (r->desc.prepare)
        answer = r->desc.prepare(r->readLength, r->desc.fileName, r->desc.userData, &buffer, r->size, r->status);
    r->buffer = buffer;
    if (answer == FILEQUEUE_AGAIN) {
        // Open again: nothing is read into a buffer the caller gave up.
        r->state = FILEQUEUE_STATE_OPEN;
        return;
    }
    if (r->status == FILE_STATUS_OK) {
        int st;
        // A null buffer is accepted only for a read of 0 bytes.
        if (!buffer && r->readLength) st = FILE_STATUS_FAILED;
        else if (r->desc.fromArchive)
            st = BigFile_ReadAsync(r->entryIndex, buffer, r->desc.offset, r->readLength, nullptr);
        else
            st = File_ReadAsync(r->handle, buffer, r->readLength, nullptr);
        if (st != FILE_STATUS_OK) {
            r->status = st;
            ReleaseOpen(q);
        }
    }
    // Stops the queue from opening its next request; this one still closes and completes, as those
    // steps do not look at active.
    if (answer == FILEQUEUE_GO_ON_AND_STOP) SetActive(q, 0);
    r->state = FILEQUEUE_STATE_CLOSE;
}

void StepClose(FileQueue *q, FileQueueRequest *r)
{
    // The source stays open when the next request uses it too, which saves closing and reopening
    // it. After an error it is released in any case.
    if (!(r->status == FILE_STATUS_OK && SameSource(r, NextOf(r)))) {
        int st = ReleaseOpen(q);
        // A close error is reported only when no earlier error is recorded.
        if (r->status == FILE_STATUS_OK) r->status = st;
    }
    r->state = FILEQUEUE_STATE_DONE;
}

// Returns 1 when the request was removed.
int StepDone(FileQueue *q, FileQueueRequest *r)
{
    int answer = FILEQUEUE_GO_ON;
    if (r->desc.complete)
        answer = r->desc.complete(r->desc.fileName, r->desc.fromArchive ? r->desc.archivePath : "", r->desc.userData,
                                  r->buffer, r->readLength, r->status);
    // The request keeps its place at the head and starts over from the open step, provided the
    // queue is active.
    if (answer == FILEQUEUE_AGAIN) {
        r->state = FILEQUEUE_STATE_OPEN;
        return 0;
    }
    // r must not be used after this; its node is back in the pool.
    RemoveRequest(q, r);
    if (answer == FILEQUEUE_GO_ON_AND_STOP) SetActive(q, 0);
    return 1;
}

// One step of the queue's first request: 0 nothing done, 1 done with status
// 0, -1 done with another status.
int StepQueue(FileQueue *q)
{
    if (q->pause) return 0;
    // Looks at the pending requests of all files, not just this queue's. A read started by one
    // queue therefore also holds back the queues after it in the same poll.
    if (File_WaitAllAsync(1) != FILE_STATUS_OK) return 0;
    FileQueueRequest *r = Head(q);
    if (!r) return 0;
    int32_t status;
    switch (r->state) {
    case FILEQUEUE_STATE_OPEN:
        // A stopped queue begins no new request.
        if (!q->active) return 0;
        StepOpen(q, r);
        status = r->status;
        break;
    case FILEQUEUE_STATE_READ:
        StepRead(q, r);
        status = r->status;
        break;
    case FILEQUEUE_STATE_CLOSE:
        StepClose(q, r);
        status = r->status;
        break;
    default:
        // Read before StepDone, which may remove the request.
        status = r->status;
        StepDone(q, r);
        break;
    }
    // The status stays with the request, so a failed open gives -1 again at its read, close and
    // done steps.
    return status == FILE_STATUS_OK ? 1 : -1;
}

void DropAll(FileQueue *q) { NodePool_Reset(&q->requests); }

FileQueueRequest *FindNumber(FileQueue *q, int32_t number)
{
    for (FileQueueRequest *r = Head(q); r; r = NextOf(r))
        if (r->number == number) return r;
    return nullptr;
}

// Where a new request goes in mode 1 (null: at the end).
FileQueueRequest *GroupedPlace(FileQueue *q, const FileQueueDesc *d)
{
    if (d->fromArchive) {
        // The result is the request to insert after. The same file in the same archive wins, so
        // both reads of it come one after the other.
        for (FileQueueRequest *r = Head(q); r; r = NextOf(r))
            if (r->desc.fromArchive && SameName(r->desc.archivePath, d->archivePath) &&
                SameName(r->desc.fileName, d->fileName))
                return r;
        // After the run of requests on the same archive.
        for (FileQueueRequest *r = Head(q); r; r = NextOf(r)) {
            if (!r->desc.fromArchive || !SameName(r->desc.archivePath, d->archivePath)) continue;
            // With requests on archives A, A, B, a new one for A goes after the second A. Since a
            // place is always behind an existing request, the one in progress stays at the head.
            while (NextOf(r) && NextOf(r)->desc.fromArchive && SameName(NextOf(r)->desc.archivePath, d->archivePath))
                r = NextOf(r);
            return r;
        }
    } else {
        for (FileQueueRequest *r = Head(q); r; r = NextOf(r))
            if (!r->desc.fromArchive && SameName(r->desc.fileName, d->fileName)) return r;
    }
    return nullptr;
}

} // namespace

int32_t FileQueue_GetDefaults(FileQueueParams *params)
{
    int32_t tag = System_GetModuleTag("FileQueue.cpp");
    if (!params) return tag;
    params->queueCount = 4;
    params->tag = tag;
    return tag;
}

void FileQueue_Init(FileQueueParams *params)
{
    FileQueueParams p;
    if (params) p = *params;
    else FileQueue_GetDefaults(&p);
    std::memset(&g_fq, 0, sizeof(g_fq));
    g_fq.params = p;
    uint32_t count = p.queueCount > 0 ? (uint32_t)p.queueCount : 0;
    if (count) {
        g_fq.queueMemory = Heap_Alloc(count * (uint32_t)sizeof(FileQueue));
        // Without memory the module still starts, but with a pool of 0 queues.
        if (!g_fq.queueMemory) count = 0;
    }
    NodePool_Init(&g_fq.queues, count, sizeof(FileQueue), g_fq.queueMemory, 0);
    Destruct_Push(Destruct_GetMainStack(), FileQueue_DeInit);
    g_fq.initialised = 1;
}

int FileQueue_IsInitialised() { return g_fq.initialised; }

// FileQueue_Destroy takes the queue out of the pool, so asking for the first one again walks
// through them all.
void FileQueue_DeInit()
{
    while (FileQueue *q = static_cast<FileQueue *>(NodePool_First(&g_fq.queues))) FileQueue_Destroy(q);
    if (g_fq.queueMemory) Heap_Free(g_fq.queueMemory);
    g_fq.queueMemory = nullptr;
    std::memset(&g_fq.queues, 0, sizeof(g_fq.queues));
    g_fq.initialised = 0;
}

FileQueue *FileQueue_Create(int32_t capacity)
{
    FileQueue *q = static_cast<FileQueue *>(NodePool_Alloc(&g_fq.queues, g_fq.queues.usedTail));
    if (!q) return nullptr;
    // The pool has already linked the node, so the link must survive the clearing.
    FileQueue *link = q->link;
    std::memset(q, 0, sizeof(*q));
    q->link = link;
    q->openHandle = -1;
    q->capacity = capacity > 0 ? capacity : 0;
    if (q->capacity) {
        q->requestMemory = Heap_Alloc((uint32_t)q->capacity * (uint32_t)sizeof(FileQueueRequest));
        // The queue is still returned, but holds no requests; FileQueue_HasNoMemory then answers
        // 1.
        if (!q->requestMemory) q->capacity = 0;
    }
    NodePool_Init(&q->requests, (uint32_t)q->capacity, sizeof(FileQueueRequest), q->requestMemory, 0);
    g_fq.stats.queuesInUse++;
    if (g_fq.stats.queuesInUse > g_fq.stats.mostQueues) g_fq.stats.mostQueues = g_fq.stats.queuesInUse;
    return q;
}

void FileQueue_Destroy(FileQueue *queue)
{
    if (!queue) return;
    // Stopping runs the request in progress onwards, so its callbacks may be called from here.
    if (queue->active) FileQueue_Stop(queue);
    ReleaseOpen(queue);
    if (queue->requestMemory) Heap_Free(queue->requestMemory);
    queue->requestMemory = nullptr;
    NodePool_Free(&g_fq.queues, queue);
    if (g_fq.stats.queuesInUse > 0) g_fq.stats.queuesInUse--;
}

// Mode 1 groups requests by source as they are added, other values append them. Requests already
// queued are not moved.
void FileQueue_SetMode(FileQueue *queue, int32_t mode) { queue->mode = mode; }
int32_t FileQueue_GetMode(FileQueue *queue) { return queue->mode; }

int FileQueue_Add(FileQueue *queue, int32_t *outNumber, const FileQueueDesc *desc)
{
    if (!queue || !desc || NodePool_GetFreeCount(&queue->requests) == 0) return FILE_STATUS_FAILED;
    FileQueueRequest *after = queue->mode == 1 ? GroupedPlace(queue, desc) : nullptr;
    if (!after) after = static_cast<FileQueueRequest *>(queue->requests.usedTail);
    FileQueueRequest *r = static_cast<FileQueueRequest *>(NodePool_Alloc(&queue->requests, after));
    if (!r) return FILE_STATUS_FAILED;
    // As in FileQueue_Create, the pool's link is kept across the clearing.
    FileQueueRequest *link = r->link;
    std::memset(r, 0, sizeof(*r));
    r->link = link;
    // Numbers start at 0 for each queue and are not reset when it is emptied, so they show the
    // order of adding even where mode 1 changes the order of work.
    r->number = queue->nextNumber++;
    r->desc = *desc;
    // The names are later compared and copied up to their terminator, so one is forced even if the
    // caller filled the whole array.
    r->desc.fileName[FILE_MAX_PATH - 1] = 0;
    r->desc.archivePath[FILE_MAX_PATH - 1] = 0;
    r->state = FILEQUEUE_STATE_OPEN;
    r->entryIndex = -1;
    r->handle = -1;
    if (outNumber) *outNumber = r->number;
    return FILE_STATUS_OK;
}

int FileQueue_AddMany(FileQueue *queue, int32_t *outNumbers, const FileQueueDesc *descs, int32_t count)
{
    // The room for all requests is checked first, so a lack of space adds none of them.
    if (!queue || count < 0 || NodePool_GetFreeCount(&queue->requests) < (uint32_t)count) return FILE_STATUS_FAILED;
    for (int32_t i = 0; i < count; i++) {
        int st = FileQueue_Add(queue, outNumbers ? &outNumbers[i] : nullptr, &descs[i]);
        if (st != FILE_STATUS_OK) return st;
    }
    return FILE_STATUS_OK;
}

int FileQueue_Remove(FileQueue *queue, int32_t number)
{
    FileQueueRequest *r = FindNumber(queue, number);
    if (!r) return FILEQUEUE_STATE_NONE;
    // A request past its open step has work under way and cannot be taken out.
    if (r->state != FILEQUEUE_STATE_OPEN) return 1;
    RemoveRequest(queue, r);
    return FILE_STATUS_OK;
}

int FileQueue_Clear(FileQueue *queue)
{
    // Checked before active, so an empty queue gives FILE_STATUS_FAILED even while it runs.
    if (NodePool_GetUsedCount(&queue->requests) == 0) return FILE_STATUS_FAILED;
    if (queue->active) return FILE_STATUS_BUSY;
    DropAll(queue);
    return FILE_STATUS_OK;
}

int FileQueue_Start(FileQueue *queue)
{
    if (queue->active) return FILE_STATUS_FAILED;
    // Only sets the flag; the first file is opened by a later FileQueue_Poll.
    SetActive(queue, 1);
    return FILE_STATUS_OK;
}

int FileQueue_Stop(FileQueue *queue)
{
    if (!queue->active) return FILE_STATUS_FAILED;
    // Done before the loop so that no further request is opened, and because it clears the pause,
    // under which StepQueue would do nothing.
    SetActive(queue, 0);
    queue->pause = 0;
    // Let the request in progress finish through its callbacks.
    for (;;) {
        FileQueueRequest *r = Head(queue);
        if (!r || r->state == FILEQUEUE_STATE_OPEN) break;
        // StepQueue does nothing while a read is pending, so without this poll the loop would not
        // get on.
        File_PollAsync();
        if (StepQueue(queue) < 0) break;
    }
    // Waits until nothing is pending, because File_Close answers FILE_STATUS_BUSY while the file
    // has requests.
    File_WaitAllAsync(0);
    ReleaseOpen(queue);
    // The queue is stopped here in both cases; FILE_STATUS_FAILED means that no requests were left
    // to drop.
    if (NodePool_GetUsedCount(&queue->requests) == 0) return FILE_STATUS_FAILED;
    DropAll(queue);
    return FILE_STATUS_OK;
}

int FileQueue_Pause(FileQueue *queue, int32_t value)
{
    if (!queue->active) return FILE_STATUS_FAILED;
    queue->pause = value;
    return FILE_STATUS_OK;
}

int FileQueue_GetPause(FileQueue *queue, int32_t *outValue)
{
    if (!queue->active) {
        if (outValue) *outValue = 0;
        return FILE_STATUS_FAILED;
    }
    if (outValue) *outValue = queue->pause;
    return FILE_STATUS_OK;
}

int32_t FileQueue_GetHeadState(FileQueue *queue)
{
    FileQueueRequest *r = Head(queue);
    return r ? r->state : FILEQUEUE_STATE_NONE;
}

int32_t FileQueue_GetState(FileQueue *queue, int32_t number)
{
    FileQueueRequest *r = FindNumber(queue, number);
    return r ? r->state : FILEQUEUE_STATE_NONE;
}

// The pointer is good only while the request is queued; its node is reused after removal.
FileQueueRequest *FileQueue_FindRequest(FileQueue *queue, int32_t number) { return FindNumber(queue, number); }

int32_t FileQueue_GetCount(FileQueue *queue) { return (int32_t)NodePool_GetUsedCount(&queue->requests); }

int32_t FileQueue_GetCapacity(FileQueue *queue) { return queue->capacity; }

FileQueueRequest *FileQueue_GetLastRequest(FileQueue *queue)
{
    // Last in working order, which in mode 1 need not be the request added last.
    return static_cast<FileQueueRequest *>(queue->requests.usedTail);
}

// Also 1 for a queue created with capacity 0.
int FileQueue_HasNoMemory(FileQueue *queue) { return queue->requestMemory ? 0 : 1; }

void FileQueue_GetQueueStats(FileQueue *queue, FileQueueStats *out)
{
    if (!queue || !out) return;
    out->mostRequests = (int32_t)queue->requests.highWater;
    out->requests = (int32_t)queue->requests.usedCount;
    out->capacity = queue->capacity;
    out->active = queue->active;
    out->pause = queue->pause;
}

// Points to the live counters, not to a copy.
FileQueueModuleStats *FileQueue_GetStats() { return g_fq.initialised ? &g_fq.stats : nullptr; }

int FileQueue_Poll()
{
    if (!g_fq.initialised) return 0;
    int failed = 0;
    int waiting = 0;
    for (FileQueue *q = static_cast<FileQueue *>(NodePool_First(&g_fq.queues)); q;
         q = static_cast<FileQueue *>(NodePool_Next(q))) {
        // A callback run from this step must not destroy q, which is still needed for the count
        // and for the next queue.
        if (StepQueue(q) < 0) failed = 1;
        waiting += (int)NodePool_GetUsedCount(&q->requests);
    }
    // With 3 and 2 requests left the result is 5, stopped queues included. One failed step turns
    // it into -1 for this poll, though the other queues have had their turn.
    return failed ? -1 : waiting;
}
