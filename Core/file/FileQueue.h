// Background loading in the frame loop. A queue holds load requests; each
// names a file on disk or an entry of a BIGF archive, a part of it, and two
// callbacks: prepare supplies the destination buffer, completion is told the
// result. FileQueue_Poll, called once per frame after File_PollAsync,
// advances every queue by at most one step of its first request, so loading
// never blocks a frame. Consecutive requests on the same file or archive keep
// it open between them; all queues share the one open archive.
//
// Request states: 0 open -> 1 read -> 2 close -> 3 done -> removed (or back
// to 0 when a callback asks). Statuses are the file layer's codes, plus 2
// for another archive in use, 10 for an offset beyond the entry and 18 for a
// missing entry; both callbacks see them and decide. Main thread only.
#pragma once
#include "Core/file/File.h"
#include "Core/system/NodePool.h"

#include <cstdint>

struct FileQueueParams {
    int32_t queueCount; // default 4
    int32_t tag;
};

// What a callback answers.
enum FileQueueAnswer {
    FILEQUEUE_GO_ON = 0,          // completion: remove the request
    FILEQUEUE_AGAIN = 1,          // open again from state 0
    FILEQUEUE_GO_ON_AND_STOP = 2, // as 0, and deactivate the queue
};

// Prepare: called once the request's file is open and its length known;
// must set *outBuffer (room for readLength bytes). readLength is the length
// to read, fileSize the file's (or entry's) size. Returns 0 go on, 1 open
// again (the request restarts at state 0), 2 go on and deactivate the queue.
typedef int (*FileQueuePrepareCallback)(uint32_t readLength, const char *name, void *userData, void **outBuffer,
                                        uint32_t fileSize, int32_t status);
// Completion: name is the file (or entry) name, archivePath the archive
// ("" for plain files). Returns 0 remove the request, 1 run it again from
// state 0, 2 remove it and deactivate the queue.
typedef int (*FileQueueCompleteCallback)(const char *name, const char *archivePath, void *userData, void *buffer,
                                         uint32_t length, int32_t status);

// The caller's description of one request (copied into the queue).
struct FileQueueDesc {
    int32_t fromArchive;              // non-zero: fileName is an entry of archivePath
    char fileName[FILE_MAX_PATH];
    char archivePath[FILE_MAX_PATH];
    uint32_t offset;                  // in the file or entry
    int32_t length;                   // bytes; -1 to the end
    FileQueuePrepareCallback prepare;
    FileQueueCompleteCallback complete;
    void *userData;
};

enum FileQueueState {
    FILEQUEUE_STATE_OPEN = 0,
    FILEQUEUE_STATE_READ = 1,
    FILEQUEUE_STATE_CLOSE = 2,
    FILEQUEUE_STATE_DONE = 3,
    FILEQUEUE_STATE_NONE = 4, // no such request
};

// A request in a queue.
struct FileQueueRequest {
    FileQueueRequest *link;
    int32_t number;
    FileQueueDesc desc;
    int32_t state;        // FileQueueState 0..3
    int32_t status;       // a file status
    int32_t entryIndex;   // -1 when none
    FileHandle handle;
    uint32_t size;        // file or entry size
    uint32_t readLength;
    void *buffer;
};

struct FileQueue;

struct FileQueueStats {
    int32_t mostRequests;
    int32_t requests;
    int32_t capacity;
    int32_t active;
    int32_t pause;
};

struct FileQueueModuleStats {
    int32_t queuesInUse;
    int32_t activeQueues;
    int32_t mostActive;
    int32_t mostQueues;
};

int32_t FileQueue_GetDefaults(FileQueueParams *params);
void FileQueue_Init(FileQueueParams *params);
int FileQueue_IsInitialised();
// Destroys every queue (stopping active ones first) and frees the memory.
void FileQueue_DeInit();

// A queue with room for `capacity` requests (mode 0, inactive, nothing
// open), or null when all queues are in use.
FileQueue *FileQueue_Create(int32_t capacity);
// Stops it when active, frees its request memory, returns it.
void FileQueue_Destroy(FileQueue *queue);
// Mode 1 groups requests on the same file or archive; anything else appends.
void FileQueue_SetMode(FileQueue *queue, int32_t mode);
int32_t FileQueue_GetMode(FileQueue *queue);
// 0 with the request's number (when not null), or 18 when the queue is full.
int FileQueue_Add(FileQueue *queue, int32_t *outNumber, const FileQueueDesc *desc);
// 18 when fewer than count places are free; otherwise adds them in order.
int FileQueue_AddMany(FileQueue *queue, int32_t *outNumbers, const FileQueueDesc *descs, int32_t count);
// 0 removed; 1 when the request has started; 4 when not found.
int FileQueue_Remove(FileQueue *queue, int32_t number);
// 18 when the queue holds no request; 1 while active; else 0, all dropped.
int FileQueue_Clear(FileQueue *queue);
// 0, or 18 when already active.
int FileQueue_Start(FileQueue *queue);
// Marks the queue inactive and unpaused, finishes the request in progress,
// releases what the queue has open and drops the rest. 18 when not active
// or when no request was left to drop, else 0.
int FileQueue_Stop(FileQueue *queue);
// 0, or 18 when the queue is not active. A non-zero value holds the queue.
int FileQueue_Pause(FileQueue *queue, int32_t value);
// 0 with the value, or 18 with 0 when not active.
int FileQueue_GetPause(FileQueue *queue, int32_t *outValue);
// The first request's state, or 4 when the queue is empty.
int32_t FileQueue_GetHeadState(FileQueue *queue);
// The request's state, or 4 when there is none.
int32_t FileQueue_GetState(FileQueue *queue, int32_t number);
FileQueueRequest *FileQueue_FindRequest(FileQueue *queue, int32_t number);
int32_t FileQueue_GetCount(FileQueue *queue);
int32_t FileQueue_GetCapacity(FileQueue *queue);
// The last request in the queue, or null.
FileQueueRequest *FileQueue_GetLastRequest(FileQueue *queue);
// 1 when the queue has no request memory.
int FileQueue_HasNoMemory(FileQueue *queue);
void FileQueue_GetQueueStats(FileQueue *queue, FileQueueStats *out);
// Null when the module is not initialised.
FileQueueModuleStats *FileQueue_GetStats();

// One step of every queue, in creation order: -1 when a step ended with a
// non-zero status, else the number of requests waiting in all queues.
int FileQueue_Poll();
