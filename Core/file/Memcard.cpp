/*
 * Serves memory-card style save devices from folders below the user save root. Device and slot
 * numbers index fixed tables, and one critical section guards them. Memcard_Init must come first.
 * Callers either work on files directly or post one request at a time to a worker thread, which
 * runs the same direct functions and hands back a reply. Memcard_PollReply takes that reply and
 * runs the callback on the polling thread. Transfers on asynchronous slots take a second route:
 * the file layer ends them in AsyncDone. Pending counts tie both routes together, so that a slot
 * is not closed under a running transfer.
 */
#include "Core/file/Memcard.h"

#include "Core/system/Destruct.h"
#include "Core/system/System.h"
#include "platform/os/OsClock.h"
#include "platform/os/OsCriticalSection.h"
#include "platform/os/OsSemaphore.h"
#include "platform/os/OsThread.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

struct MemcardDevice {
    int32_t present;
    // Set when the device is added and cleared by the first Memcard_GetStatus that reports it, so
    // a new device is announced once.
    int32_t isNew;
    int32_t lastError;
    char drive[2];
    // Relative to the save root, without the leading backslash that RootPath adds; empty means the
    // save root itself.
    char saveFolder[FILE_MAX_PATH];
    // Sum over the device's slots, kept by AddPending so that Memcard_GetStatus need not walk the
    // slot table.
    int32_t pending;
};

// A slot goes from free to taken (inUse), to open, to closing, and back to all zeroes. GetOpenSlot
// accepts just the open stage, so a slot whose file is still opening or already closing takes no
// new work.
struct MemcardSlot {
    int32_t inUse;   // taken (also while opening)
    int32_t open;    // the file is open
    int32_t closing; // a close is under way
    FileHandle handle;
    int32_t port;
    int32_t slot;
    int32_t root;
    int32_t asynchronous;
    // Posted writes the worker has not finished plus asynchronous transfers not yet completed.
    // Memcard_Close refuses while this is above zero.
    int32_t pending;
    int32_t replaces; // created always: written beside the target until closed
};

// Remembers the callback of one asynchronous transfer, a write as well as a read, because the file
// layer's completion brings back just the buffer, length and handle. The table is shared by all
// slots.
struct ReadRecord {
    int32_t inUse;
    int32_t slot;
    MemcardIoCallback callback;
    void *buffer;
    uint32_t length;
};

enum Command { CMD_OPEN = 1, CMD_CLOSE = 2, CMD_WRITE = 3, CMD_QUIT = 4 };

// Copied whole into the mailbox. The name travels by value, but buffer is just a pointer, so the
// caller's data must stay valid until the write is done.
struct Request {
    int32_t command;
    int32_t device;
    char name[FILE_MAX_PATH];
    int32_t kind;
    int32_t asynchronous;
    MemcardOpenCallback openCallback;
    MemcardCloseCallback closeCallback;
    int32_t slot;
    MemcardIoCallback writeCallback;
    const void *buffer;
    uint32_t length;
    int32_t counted; // the write was counted as pending on its slot
};

// What the worker hands back: the callback from the request together with the arguments it will be
// called with. Which fields count depends on command.
struct Reply {
    int32_t command;
    int32_t status;
    MemcardOpenCallback openCallback;
    int32_t slot;
    uint32_t size;
    MemcardCloseCallback closeCallback;
    MemcardIoCallback writeCallback;
    void *buffer;
    uint32_t length;
    int32_t device;
};

// One message, one direction: the empty-semaphore (1/1) is taken to fill
// it, the full-semaphore (0/1) to empty it.
template <typename Message>
struct SaveMailbox {
    OsSemaphore *empty;
    OsSemaphore *full;
    Message message;
};

// When one semaphore cannot be made, the other stays in the box; Memcard_DestroyMailbox copes with
// such a half-made box.
template <typename Message>
bool Memcard_CreateMailbox(SaveMailbox<Message> &box)
{
    box.empty = OsSemaphore_Create(1, 1);
    box.full = OsSemaphore_Create(0, 1);
    memset(&box.message, 0, sizeof box.message);
    return box.empty && box.full;
}

template <typename Message>
void Memcard_DestroyMailbox(SaveMailbox<Message> &box)
{
    if (box.empty) OsSemaphore_Destroy(box.empty);
    if (box.full) OsSemaphore_Destroy(box.full);
    box.empty = box.full = nullptr;
}

// Blocks until the previous message has been taken. The worker hands over its replies this way, so
// it stands still while an earlier reply waits to be polled.
template <typename Message>
void Memcard_PostToMailbox(SaveMailbox<Message> &box, const Message &m)
{
    OsSemaphore_Wait(box.empty, OS_WAIT_INFINITE);
    // Between taking one semaphore and releasing the other, this thread alone owns the message, so
    // the copy needs no further lock.
    box.message = m;
    OsSemaphore_Release(box.full);
}

template <typename Message>
void Memcard_ReceiveFromMailbox(SaveMailbox<Message> &box, Message *out)
{
    OsSemaphore_Wait(box.full, OS_WAIT_INFINITE);
    *out = box.message;
    OsSemaphore_Release(box.empty);
}

// Takes a message if one is there and returns at once either way. The null test covers a box that
// was never created or is already destroyed.
template <typename Message>
bool Memcard_TryReceiveFromMailbox(SaveMailbox<Message> &box, Message *out)
{
    if (!box.full || !OsSemaphore_Wait(box.full, 0)) return false;
    *out = box.message;
    OsSemaphore_Release(box.empty);
    return true;
}

struct MemcardState {
    int32_t tag;
    MemcardDevice devices[MEMCARD_DEVICE_COUNT];
    MemcardSlot slots[MEMCARD_SLOT_COUNT];
    ReadRecord reads[MEMCARD_READ_RECORD_COUNT];
    SaveMailbox<Request> requests;
    SaveMailbox<Reply> replies;
    OsThread *worker;
    int initialised;
};

MemcardState s_mc;
// Set by the worker as its last act. Memcard_DeInit watches it instead of going straight to the
// join, because it has to keep emptying the reply box until the worker is out.
std::atomic<int> s_workerEnded{0};
// Slots, devices and read records are shared with the worker thread.
OsCriticalSection *s_lock;

// Holds the table lock for a scope, so early returns release it too. s_lock must already exist.
// File calls and user callbacks are kept outside such scopes, so slow disk work does not hold up
// the other thread.
struct Lock {
    Lock() { OsCriticalSection_Enter(s_lock); }
    ~Lock() { OsCriticalSection_Leave(s_lock); }
    Lock(const Lock &) = delete;
    Lock &operator=(const Lock &) = delete;
};

// Main-thread operations on paths run in the save root; the worker never
// switches roots (it opens through File_OpenInRoot).
struct InSaveRoot {
    int32_t previous;
    InSaveRoot() : previous(System_GetFileRoot()) { System_SetFileRoot(FILE_ROOT_USER); }
    ~InSaveRoot() { System_SetFileRoot(previous); }
    InSaveRoot(const InSaveRoot &) = delete;
    InSaveRoot &operator=(const InSaveRoot &) = delete;
};

// Returns a pointer into the shared table, so the caller must hold the lock for as long as it uses
// the result.
MemcardDevice *GetDevice(int32_t device)
{
    if (device < 0 || device >= MEMCARD_DEVICE_COUNT || !s_mc.devices[device].present) return nullptr;
    return &s_mc.devices[device];
}

// The caller must hold the lock. Once it is released, only a pending count or the closing mark
// keeps the slot from changing hands.
MemcardSlot *GetOpenSlot(int32_t slot)
{
    if (slot < 0 || slot >= MEMCARD_SLOT_COUNT) return nullptr;
    MemcardSlot *s = &s_mc.slots[slot];
    return (s->inUse && s->open && !s->closing) ? s : nullptr;
}

// Inverse of the split made in Memcard_Open: device 3 is stored as port 1, slot 1, and 1 * 2 + 1
// gives 3 again.
int32_t SlotDevice(const MemcardSlot *s) { return s->port * 2 + s->slot; }

// Moves the slot's and the device's count together; changing one alone would leave
// Memcard_GetStatus and Memcard_Close disagreeing. The caller must hold the lock.
void AddPending(MemcardSlot *s, int delta)
{
    s->pending += delta;
    int32_t d = SlotDevice(s);
    if (d >= 0 && d < MEMCARD_DEVICE_COUNT) s_mc.devices[d].pending += delta;
}

// Checks an snprintf result: negative is an error, and n equal to size already means a cut text,
// since the terminator needs a place. With size 8, seven characters fit and eight do not.
bool Fits(int n, int size) { return n >= 0 && n < size; }

// A path below the save root, with a leading backslash so that root 3's
// current sub-folder does not apply: "\folder\name" or "\name".
bool RootPath(const char *folder, const char *name, char *out)
{
    if (!name) return false;
    // One leading backslash is dropped, so "\B.sav" and "B.sav" name the same file. With folder
    // "A" both give "\A\B.sav".
    if (name[0] == '\\') name++;
    // Joined by hand: every save file's open comes through here.
    const size_t folderLength = folder && folder[0] ? strlen(folder) : 0;
    const size_t nameLength = strlen(name);
    // For folder "A" and name "B.sav" this is 1 + (1 + 1) + 5 = 8 characters. The test below adds
    // the terminator, so nothing is written to out unless the whole path fits.
    const size_t total = 1 + (folderLength ? folderLength + 1 : 0) + nameLength;
    if (total + 1 > (size_t)FILE_MAX_PATH) return false;
    char *at = out;
    *at++ = '\\';
    if (folderLength) {
        memcpy(at, folder, folderLength);
        at += folderLength;
        *at++ = '\\';
    }
    // The extra byte copies the terminator along with the name.
    memcpy(at, name, nameLength + 1);
    return true;
}

// The device's save path of a name (the device is known to be present).
bool DevicePath(int32_t device, const char *name, char *out)
{
    char folder[FILE_MAX_PATH];
    {
        Lock l;
        MemcardDevice *d = GetDevice(device);
        if (!d) return false;
        // The folder is copied out under the lock because the other thread may change it while the
        // path is being joined.
        memcpy(folder, d->saveFolder, sizeof folder);
    }
    return RootPath(folder, name, out);
}

// Like DevicePath but for the save folder itself, without a trailing backslash; an empty folder
// gives "\".
bool FolderPath(int32_t device, char *out)
{
    char folder[FILE_MAX_PATH];
    {
        Lock l;
        MemcardDevice *d = GetDevice(device);
        if (!d) return false;
        memcpy(folder, d->saveFolder, sizeof folder);
    }
    int n = folder[0] ? snprintf(out, FILE_MAX_PATH, "\\%s", folder) : snprintf(out, FILE_MAX_PATH, "\\");
    return Fits(n, FILE_MAX_PATH);
}

// One relative folder name below the save root: not empty, not absolute,
// no drive, no "." or ".." parts (and no empty parts but a trailing one).
bool IsSafeRelativeName(const char *name)
{
    if (!name || !name[0] || name[0] == '\\' || name[0] == '/' || strchr(name, ':')) return false;
    const char *p = name;
    while (*p) {
        const char *end = p;
        while (*end && *end != '\\' && *end != '/') end++;
        size_t n = (size_t)(end - p);
        // An empty part comes from doubled separators, as in "a\\b". A single trailing one, as in
        // "a\", passes because the loop ends at the terminator before measuring the empty tail.
        if (n == 0) return false;
        if ((n == 1 && p[0] == '.') || (n == 2 && p[0] == '.' && p[1] == '.')) return false;
        if (!*end) break;
        p = end + 1;
    }
    return true;
}

// True when `rootPath` (relative to the save root) resolves, links
// followed, to a folder strictly inside the save root.
bool ResolvesInsideSaveRoot(const char *rootPath)
{
    char native[4096], rootNative[4096];
    if (File_GetOsPath(rootPath, native, sizeof native) != FILE_STATUS_OK) return false;
    if (File_GetOsPath("\\", rootNative, sizeof rootNative) != FILE_STATUS_OK) return false;
    // realpath follows links and yields null for a path that does not exist, so a missing folder
    // counts as not inside. Both results are allocated by it and freed below, where null is
    // harmless.
    char *target = realpath(native, nullptr);
    char *root = realpath(rootNative, nullptr);
    bool inside = false;
    if (target && root) {
        size_t n = strlen(root);
        // The separator test keeps a neighbour out: with root "/d/save", the target "/d/save2"
        // shares the prefix but has '2' where '/' must stand. The last test excludes the root
        // itself.
        inside = strncmp(target, root, n) == 0 && target[n] == '/' && target[n + 1] != 0;
        // A root of "/" already ends in the separator, so the test above would look one character
        // too far; anything longer than "/" is inside.
        if (n == 1 && root[0] == '/') inside = target[1] != 0;
    }
    free(target);
    free(root);
    return inside;
}

// Turns an open kind into file-layer flags; false for an unknown kind, with out left untouched.
bool KindFlags(int32_t kind, int32_t asynchronous, uint32_t *out)
{
    uint32_t f;
    switch (kind) {
    case MEMCARD_OPEN_READ: f = FILE_FLAG_READ; break;
    case MEMCARD_OPEN_WRITE: f = FILE_FLAG_WRITE; break;
    case MEMCARD_OPEN_READ_WRITE: f = FILE_FLAG_READ | FILE_FLAG_WRITE; break;
    case MEMCARD_OPEN_CREATE: f = FILE_FLAG_CREATE_ALWAYS; break;
    case MEMCARD_OPEN_WRITE_CREATE: f = FILE_FLAG_WRITE | FILE_FLAG_CREATE_ALWAYS; break;
    case MEMCARD_OPEN_READ_WRITE_CREATE: f = FILE_FLAG_READ | FILE_FLAG_WRITE | FILE_FLAG_CREATE_ALWAYS; break;
    default: return false;
    }
    // A save being rewritten goes to a file beside it and replaces it at
    // close: a crash mid-save leaves the old save whole.
    if (f & FILE_FLAG_CREATE_ALWAYS) f |= FILE_FLAG_REPLACE_ON_CLOSE;
    if (asynchronous) f |= FILE_FLAG_ASYNC | FILE_FLAG_SEQUENTIAL;
    *out = f;
    return true;
}

// Completion of an asynchronous read or write, from the file layer's poll
// on the main thread.
void AsyncDone(void *buffer, uint32_t length, FileHandle handle, int32_t)
{
    MemcardIoCallback callback = nullptr;
    int32_t slotIndex = -1, device = 0;
    {
        Lock l;
        for (int i = 0; i < MEMCARD_SLOT_COUNT; i++) {
            MemcardSlot &s = s_mc.slots[i];
            // The handle is the only link back to the slot. It stays unique here because a slot
            // with a pending transfer cannot be closed and its handle reused.
            if (!s.inUse || !s.open || s.handle != handle) continue;
            slotIndex = i;
            device = SlotDevice(&s);
            // Counted down before the callback runs, so the callback can already close the slot if
            // this was its last transfer.
            AddPending(&s, -1);
            break;
        }
        if (slotIndex < 0) return;
        for (ReadRecord &r : s_mc.reads) {
            // Transfers are told apart by slot, buffer and length. The record is emptied before
            // the callback is called, so the callback can queue the next transfer into it.
            if (r.inUse && r.slot == slotIndex && r.buffer == buffer && r.length == length) {
                callback = r.callback;
                memset(&r, 0, sizeof r);
                break;
            }
        }
    }
    if (callback) callback(buffer, length, slotIndex, device, 0);
}

// An asynchronous transfer on an asynchronous slot: 18, 19 or 11.
int QueueTransfer(int32_t slot, void *buffer, uint32_t length, MemcardIoCallback callback, bool write)
{
    FileHandle handle;
    ReadRecord *rec = nullptr;
    {
        Lock l;
        MemcardSlot *s = GetOpenSlot(slot);
        if (!s) return MEMCARD_FAILED;
        for (ReadRecord &r : s_mc.reads) {
            if (!r.inUse) {
                rec = &r;
                break;
            }
        }
        // Every record is taken by transfers still under way; the caller can try again once one
        // has completed.
        if (!rec) return MEMCARD_BUSY;
        rec->inUse = 1;
        rec->slot = slot;
        rec->callback = callback;
        rec->buffer = buffer;
        rec->length = length;
        handle = s->handle;
        // Counted before the request exists, so its completion never comes first.
        AddPending(s, 1);
    }
    int st = write ? File_WriteAsync(handle, buffer, length, AsyncDone) : File_ReadAsync(handle, buffer, length, AsyncDone);
    if (st == FILE_STATUS_OK) return MEMCARD_ACCEPTED;
    // The file layer refused the request, so no completion will come: the record and the count are
    // given back here. The slot is still open, since its pending count kept Memcard_Close away.
    Lock l;
    memset(rec, 0, sizeof *rec);
    if (MemcardSlot *s = GetOpenSlot(slot)) AddPending(s, -1);
    return st == FILE_STATUS_BUSY ? MEMCARD_BUSY : MEMCARD_FAILED;
}

// Runs one request after another through the functions callers can also use directly, so requests
// finish in the order posted. With reply 1 unpolled, the worker waits holding reply 2, request 3
// fits in the box, and request 4 gets MEMCARD_BUSY.
void WorkerMain(void *)
{
    for (;;) {
        Request r;
        Memcard_ReceiveFromMailbox(s_mc.requests, &r);
        Reply reply;
        memset(&reply, 0, sizeof reply);
        reply.command = r.command;
        switch (r.command) {
        case CMD_OPEN:
            reply.slot = -1;
            reply.status = Memcard_Open(&reply.slot, r.device, r.name, &reply.size, r.kind, r.asynchronous);
            reply.openCallback = r.openCallback;
            break;
        case CMD_CLOSE:
            reply.status = Memcard_Close(r.slot);
            reply.closeCallback = r.closeCallback;
            break;
        case CMD_WRITE:
            // On an asynchronous slot this only queues the transfer: the reply then carries
            // MEMCARD_ACCEPTED, and the completion reaches the same callback through AsyncDone.
            reply.status = Memcard_WriteDirect(r.slot, r.buffer, r.length, r.writeCallback);
            // Gives back the count from PostRequest. A queued transfer has added its own count by
            // now, so the slot never looks idle in between. counted also proves r.slot is in
            // range, since GetOpenSlot accepted it.
            if (r.counted) {
                Lock l;
                MemcardSlot &s = s_mc.slots[r.slot];
                if (s.inUse) AddPending(&s, -1);
            }
            reply.slot = r.slot;
            reply.writeCallback = r.writeCallback;
            reply.buffer = const_cast<void *>(r.buffer);
            reply.length = r.length;
            reply.device = 0;
            break;
        // Ends without a reply; Memcard_DeInit waits on the flag instead.
        case CMD_QUIT:
            s_workerEnded.store(1);
            return;
        default:
            continue;
        }
        Memcard_PostToMailbox(s_mc.replies, reply);
    }
}

// Posts a request without waiting: 18, or 19 when the box is full.
int PostRequest(Request &r)
{
    // Taking the empty-semaphore with no wait reserves the box. It comes before the counting
    // below, so a refused request leaves no count behind. The worker is null when its mailboxes or
    // thread could not be made.
    if (!s_mc.initialised || !s_mc.worker || !OsSemaphore_Wait(s_mc.requests.empty, 0)) return MEMCARD_BUSY;
    if (r.command == CMD_WRITE) {
        Lock l;
        if (MemcardSlot *s = GetOpenSlot(r.slot)) {
            // The slot stays busy until the worker has written.
            AddPending(s, 1);
            r.counted = 1;
        }
    }
    s_mc.requests.message = r;
    OsSemaphore_Release(s_mc.requests.full);
    return MEMCARD_ACCEPTED;
}

// Throws waiting replies away without running their callbacks; used at shutdown to unblock the
// worker.
void DropReplies()
{
    Reply r;
    while (Memcard_TryReceiveFromMailbox(s_mc.replies, &r)) {
    }
}

// Sees writes and asynchronous transfers only; a posted open or close adds no count.
bool AnyPending()
{
    Lock l;
    for (const MemcardSlot &s : s_mc.slots)
        if (s.inUse && s.pending > 0) return true;
    return false;
}

} // namespace

// ---- lifecycle ----------------------------------------------------------------

// Saves killed mid-write leave their temporaries in the save root and the
// save folders below it; they are cleared at start-up (the kept saves are
// never touched). Links are not followed out of the save root.
static void RemoveStaleTempsBelow(const char *folder, int depth)
{
    File_RemoveStaleTemps(folder);
    if (depth <= 0) return;
    char pattern[FILE_MAX_PATH];
    // The root "\" is replaced by an empty text, giving "\*" rather than a doubled backslash; a
    // folder "\A" gives "\A\*".
    int n = snprintf(pattern, sizeof pattern, "%s\\*", folder[0] == '\\' && !folder[1] ? "" : folder);
    if (!Fits(n, FILE_MAX_PATH)) return;
    FileFindContext ctx = nullptr;
    FileFindInfo e;
    if (File_FindFirst(&ctx, &e, pattern) != FILE_STATUS_OK) return;
    do {
        if (!(e.attributes & FILE_ATTR_FOLDER) || !strcmp(e.name, ".") || !strcmp(e.name, "..")) continue;
        char sub[FILE_MAX_PATH];
        n = snprintf(sub, sizeof sub, "%s\\%s", folder[0] == '\\' && !folder[1] ? "" : folder, e.name);
        // The link check comes before going down, so a folder that links elsewhere is neither
        // cleaned nor searched.
        if (Fits(n, FILE_MAX_PATH) && ResolvesInsideSaveRoot(sub)) RemoveStaleTempsBelow(sub, depth - 1);
    } while (File_FindNext(ctx, &e) == FILE_STATUS_OK);
    File_FindClose(ctx);
}

int32_t Memcard_GetDefaults(int32_t *outTag)
{
    int32_t tag = System_GetModuleTag("Memcard.cpp");
    if (outTag) *outTag = tag;
    return tag;
}

void Memcard_Init(int32_t *tag)
{
    // Created once and kept after Memcard_DeInit, so a later call can still lock and simply finds
    // no device. A null s_lock elsewhere means the module was never started.
    if (!s_lock) s_lock = OsCriticalSection_Create();
    {
        Lock l;
        memset(s_mc.devices, 0, sizeof s_mc.devices);
        memset(s_mc.slots, 0, sizeof s_mc.slots);
        memset(s_mc.reads, 0, sizeof s_mc.reads);
    }
    s_mc.tag = tag ? *tag : Memcard_GetDefaults(nullptr);
    s_workerEnded.store(0);
    s_mc.worker = nullptr;
    // If either step fails the worker stays null: posted requests then return MEMCARD_BUSY, while
    // the direct functions still work.
    if (Memcard_CreateMailbox(s_mc.requests) && Memcard_CreateMailbox(s_mc.replies))
        s_mc.worker = OsThread_Create(WorkerMain, nullptr);
    Destruct_Push(Destruct_GetMainStack(), Memcard_DeInit);
    s_mc.initialised = 1;
    if (File_IsInitialised()) {
        InSaveRoot root;
        RemoveStaleTempsBelow("\\", 3);
    }
    // Splits the device number into port and slot, which Memcard_AddDevice joins again.
    Memcard_AddDevice(MEMCARD_HARD_DISK / 2, MEMCARD_HARD_DISK % 2);
}

// The order matters: the worker goes first because it uses the mailboxes and slots, then the
// mailboxes, then the outstanding transfers, then the files, and the tables last.
void Memcard_DeInit()
{
    if (!s_mc.initialised) return;
    if (s_mc.worker) {
        // The worker may be waiting to hand over a reply nobody will poll:
        // replies are dropped until it has taken the quit request and ended.
        while (!OsSemaphore_Wait(s_mc.requests.empty, 5)) DropReplies();
        // The box has just been reserved, so any request posted earlier was already taken by the
        // worker and is finished before it sees the quit.
        Request quit;
        memset(&quit, 0, sizeof quit);
        quit.command = CMD_QUIT;
        s_mc.requests.message = quit;
        OsSemaphore_Release(s_mc.requests.full);
        while (!s_workerEnded.load()) {
            DropReplies();
            OsClock_Sleep(1);
        }
        OsThread_Join(s_mc.worker);
        s_mc.worker = nullptr;
    }
    Memcard_DestroyMailbox(s_mc.requests);
    Memcard_DestroyMailbox(s_mc.replies);
    // Asynchronous requests finish at the file layer's poll.
    for (int tries = 0; tries < 100 && AnyPending(); tries++) {
        // Completions run AsyncDone, so user callbacks can still arrive here; what they post is
        // refused because the worker is gone. The wait gives up after 100 rounds, so a transfer
        // that never ends cannot hang the shutdown.
        File_PollAsync();
        if (AnyPending()) OsClock_Sleep(10);
    }
    // A save still open here was never finished: closing it would put it in
    // place of the old save, so it is left unclosed and its temporary file
    // never replaces anything. Other files are closed.
    for (int i = 0; i < MEMCARD_SLOT_COUNT; i++) {
        MemcardSlot &s = s_mc.slots[i];
        if (s.inUse && s.open && !s.replaces) File_Close(s.handle);
    }
    Lock l;
    memset(s_mc.devices, 0, sizeof s_mc.devices);
    memset(s_mc.slots, 0, sizeof s_mc.slots);
    memset(s_mc.reads, 0, sizeof s_mc.reads);
    s_mc.initialised = 0;
}

int Memcard_IsInitialised() { return s_mc.initialised; }

// ---- devices ------------------------------------------------------------------

void Memcard_AddDevice(int32_t port, int32_t slot)
{
    int32_t device = port * 2 + slot;
    if (!s_lock || port < 0 || port > 4 || slot < 0 || slot > 1 || device >= MEMCARD_DEVICE_COUNT) return;
    char drive = 0;
    {
        InSaveRoot root;
        drive = File_GetRootFolder()[0];
    }
    Lock l;
    MemcardDevice &d = s_mc.devices[device];
    memset(&d, 0, sizeof d);
    d.present = 1;
    d.isNew = 1;
    d.drive[0] = drive;
}

// Clears the device record only. Slots already open on it keep their files and must still be
// closed; new opens on the device fail.
void Memcard_RemoveDevice(int32_t port, int32_t slot)
{
    int32_t device = port * 2 + slot;
    if (!s_lock || port < 0 || port > 4 || slot < 0 || slot > 1 || device >= MEMCARD_DEVICE_COUNT) return;
    Lock l;
    memset(&s_mc.devices[device], 0, sizeof(MemcardDevice));
}

int Memcard_IsDevicePresent(int32_t device)
{
    if (!s_lock) return MEMCARD_NO_DEVICE;
    Lock l;
    return GetDevice(device) ? MEMCARD_OK : MEMCARD_NO_DEVICE;
}

int Memcard_GetStatus(int32_t device)
{
    if (!s_lock) return MEMCARD_NO_DEVICE;
    Lock l;
    MemcardDevice *d = GetDevice(device);
    if (!d) return MEMCARD_NO_DEVICE;
    // Tested before isNew, so a busy device keeps its new mark and reports it on a later call.
    if (d->pending > 0) return MEMCARD_BUSY;
    if (d->isNew) {
        d->isNew = 0;
        return MEMCARD_NEW_DEVICE;
    }
    return MEMCARD_OK;
}

int Memcard_GetDeviceName(int32_t device, char *out)
{
    if (out) out[0] = 0;
    return Memcard_IsDevicePresent(device) == MEMCARD_OK ? MEMCARD_FAILED : MEMCARD_NO_DEVICE;
}

// Asks about the save folder first and falls back to the whole drive; fails when the device is
// absent.
int Memcard_GetFreeSpace(int32_t device, uint64_t *outAvailable)
{
    char path[FILE_MAX_PATH];
    if (!FolderPath(device, path)) return MEMCARD_FAILED;
    InSaveRoot root;
    uint64_t avail = 0;
    // A save folder not made yet lies on the save root's volume.
    if (File_GetDiskSpace(path, nullptr, &avail, nullptr) != FILE_STATUS_OK &&
        File_GetDriveSpace(nullptr, &avail, nullptr) != FILE_STATUS_OK)
        return MEMCARD_FAILED;
    if (outAvailable) *outAvailable = avail;
    return MEMCARD_OK;
}

int Memcard_GetDeviceSpace(int32_t device, uint64_t *outUsed, uint64_t *outAvailable, uint64_t *outTotal)
{
    if (Memcard_IsDevicePresent(device) != MEMCARD_OK) return MEMCARD_FAILED;
    InSaveRoot root;
    return File_GetDriveSpace(outUsed, outAvailable, outTotal) == FILE_STATUS_OK ? MEMCARD_OK : MEMCARD_FAILED;
}

// Unlike Memcard_GetFreeSpace there is no fallback to the drive, so the call fails when the
// folder's space cannot be read.
int Memcard_GetFolderSpace(int32_t device, uint64_t *outUsed, uint64_t *outAvailable, uint64_t *outTotal)
{
    char path[FILE_MAX_PATH];
    if (!FolderPath(device, path)) return MEMCARD_FAILED;
    InSaveRoot root;
    return File_GetDiskSpace(path, outUsed, outAvailable, outTotal) == FILE_STATUS_OK ? MEMCARD_OK : MEMCARD_FAILED;
}

uint32_t Memcard_GetBlockSize() { return MEMCARD_BLOCK_SIZE; }

// A range test only; whether the device is there is answered by Memcard_IsDevicePresent.
int Memcard_IsValidDevice(int32_t index) { return (index >= 0 && index < 8) ? 1 : 0; }

// Walks the folder like a change-directory command: "\" returns to the root, ".." drops the last
// part, other text is appended. From "A\B", ".." gives "A" and another ".." gives the empty root.
int Memcard_SetSaveFolder(int32_t device, const char *step)
{
    if (!s_lock) return MEMCARD_NO_DEVICE;
    Lock l;
    MemcardDevice *d = GetDevice(device);
    if (!d) return MEMCARD_NO_DEVICE;
    if (!step || !step[0]) return MEMCARD_OK;
    char *folder = d->saveFolder;
    if (strcmp(step, "\\") == 0) {
        folder[0] = 0;
    } else if (strcmp(step, "..") == 0) {
        char *cut = strrchr(folder, '\\');
        if (cut) *cut = 0;
        else folder[0] = 0;
    } else {
        char tmp[FILE_MAX_PATH];
        int n = folder[0] ? snprintf(tmp, sizeof tmp, "%s\\%s", folder, step) : snprintf(tmp, sizeof tmp, "%s", step);
        if (!Fits(n, FILE_MAX_PATH)) return MEMCARD_FAILED;
        // A trailing backslash would double up when RootPath joins the name, so "A" plus step "C\"
        // is stored as "A\C".
        if (n > 0 && tmp[n - 1] == '\\') tmp[n - 1] = 0;
        // Copied only after the length check, so a step that is too long leaves the old folder in
        // place.
        memcpy(folder, tmp, sizeof tmp);
    }
    return MEMCARD_OK;
}

// The pointer leads into the device record: a later Memcard_SetSaveFolder changes the text behind
// it. Copy it to keep it.
const char *Memcard_GetSaveFolder(int32_t device)
{
    if (!s_lock) return "";
    Lock l;
    MemcardDevice *d = GetDevice(device);
    return d ? d->saveFolder : "";
}

// Joins the root folder and the relative path, whose leading backslash is the separator. When out
// is too small the result is MEMCARD_FAILED and out holds a cut text that must not be used.
int Memcard_MakePath(int32_t device, const char *name, char *out, int outSize)
{
    char rel[FILE_MAX_PATH];
    if (!out || outSize <= 0 || !DevicePath(device, name, rel)) return MEMCARD_FAILED;
    const char *base;
    {
        InSaveRoot root;
        base = File_GetRootFolder();
    }
    int n = snprintf(out, (size_t)outSize, "%s%s", base, rel);
    return Fits(n, outSize) ? MEMCARD_OK : MEMCARD_FAILED;
}

// ---- save folders -------------------------------------------------------------

int Memcard_CreateSaveFolder(int32_t device, const char *folder, char *outPath, int32_t, int32_t kind)
{
    if (Memcard_IsDevicePresent(device) != MEMCARD_OK || !IsSafeRelativeName(folder)) return MEMCARD_FAILED;
    char path[FILE_MAX_PATH];
    if (!RootPath(nullptr, folder, path)) return MEMCARD_FAILED;
    if (outPath) snprintf(outPath, FILE_MAX_PATH, "%s", folder);
    InSaveRoot root;
    bool exists = File_DirExists(path) != 0;
    switch (kind) {
    case MEMCARD_FOLDER_CREATE:
        if (exists) return MEMCARD_EXISTS;
        return File_CreateDir(path) == FILE_STATUS_OK ? MEMCARD_OK : MEMCARD_FOLDER_FAILED;
    case MEMCARD_FOLDER_CHECK:
        return exists ? MEMCARD_OK : MEMCARD_FAILED;
    case MEMCARD_FOLDER_CREATE_MISSING:
        if (exists) return MEMCARD_OK;
        return File_CreateDir(path) == FILE_STATUS_OK ? MEMCARD_OK : MEMCARD_FOLDER_FAILED;
    default:
        return MEMCARD_FAILED;
    }
}

int Memcard_DeleteSaveFolder(int32_t device, const char *folder)
{
    // Deleting takes everything below the folder: only a folder that is
    // really inside the save root may go.
    if (Memcard_IsDevicePresent(device) != MEMCARD_OK || !IsSafeRelativeName(folder)) return MEMCARD_FAILED;
    char path[FILE_MAX_PATH];
    if (!RootPath(nullptr, folder, path)) return MEMCARD_FAILED;
    InSaveRoot root;
    // The name check cannot see links, so the real location is tested as well, with the folder's
    // existence checked first.
    if (!File_DirExists(path) || !ResolvesInsideSaveRoot(path)) return MEMCARD_FAILED;
    return File_DeleteDir(path) == FILE_STATUS_OK ? MEMCARD_OK : MEMCARD_FAILED;
}

// Skips entries until a folder with the main save name turns up, ignoring case. The test needs the
// entry, hence the local record when the caller passes none.
int Memcard_FindNextSave(FileFindContext context, FileFindInfo *info)
{
    if (!context) return MEMCARD_FAILED;
    FileFindInfo local;
    FileFindInfo *e = info ? info : &local;
    for (;;) {
        if (File_FindNext(context, e) != FILE_STATUS_OK) return MEMCARD_NONE_FOUND;
        if ((e->attributes & FILE_ATTR_FOLDER) && strcasecmp(e->name, MEMCARD_MAIN_SAVE_FOLDER) == 0)
            return MEMCARD_OK;
    }
}

// On MEMCARD_OK the caller owns the context and has to close it. On any other result the search is
// already closed and *outContext is null.
int Memcard_FindFirstSave(int32_t device, FileFindContext *outContext, FileFindInfo *info)
{
    if (outContext) *outContext = nullptr;
    if (!outContext || Memcard_IsDevicePresent(device) != MEMCARD_OK) return MEMCARD_FAILED;
    FileFindInfo local;
    FileFindInfo *e = info ? info : &local;
    FileFindContext ctx = nullptr;
    {
        InSaveRoot root;
        if (File_FindFirst(&ctx, e, "\\*") != FILE_STATUS_OK) return MEMCARD_NONE_FOUND;
    }
    if ((e->attributes & FILE_ATTR_FOLDER) && strcasecmp(e->name, MEMCARD_MAIN_SAVE_FOLDER) == 0) {
        *outContext = ctx;
        return MEMCARD_OK;
    }
    int st = Memcard_FindNextSave(ctx, e);
    if (st != MEMCARD_OK) {
        File_FindClose(ctx);
        return st;
    }
    *outContext = ctx;
    return MEMCARD_OK;
}

int Memcard_FindNext(FileFindContext context, FileFindInfo *info)
{
    if (!context) return MEMCARD_FAILED;
    return File_FindNext(context, info) == FILE_STATUS_OK ? MEMCARD_OK : MEMCARD_NONE_FOUND;
}

// ---- save files ----------------------------------------------------------------

int Memcard_Open(int32_t *outSlot, int32_t device, const char *name, uint32_t *outSize, int32_t kind,
                 int32_t asynchronous)
{
    if (outSize) *outSize = 0;
    if (outSlot) *outSlot = -1;
    uint32_t flags = 0;
    if (!s_lock || !KindFlags(kind, asynchronous, &flags)) return MEMCARD_OPEN_FAILED;
    char folder[FILE_MAX_PATH];
    int32_t index = -1;
    {
        Lock l;
        MemcardDevice *d = GetDevice(device);
        if (!d) return MEMCARD_OPEN_FAILED;
        memcpy(folder, d->saveFolder, sizeof folder);
        for (int i = 0; i < MEMCARD_SLOT_COUNT; i++) {
            if (!s_mc.slots[i].inUse) {
                index = i;
                break;
            }
        }
        if (index < 0) return MEMCARD_NO_SLOT;
        memset(&s_mc.slots[index], 0, sizeof(MemcardSlot));
        s_mc.slots[index].inUse = 1; // taken while the file opens
    }
    char path[FILE_MAX_PATH];
    FileHandle handle = -1;
    uint32_t size = 0;
    // Names the root explicitly instead of switching it, because this code also runs on the worker
    // while the main thread may be using another root.
    int st = RootPath(folder, name, path) ? File_OpenInRoot(&handle, FILE_ROOT_USER, path, &size, flags)
                                          : FILE_STATUS_BAD_FILENAME;
    File_SetRootSubFolder(FILE_ROOT_USER, folder);
    Lock l;
    MemcardSlot &s = s_mc.slots[index];
    if (st != FILE_STATUS_OK) {
        // Gives the reserved slot back; without this each failed open would use one up for good.
        memset(&s, 0, sizeof s);
        return MEMCARD_OPEN_FAILED;
    }
    s.open = 1;
    s.handle = handle;
    s.port = device / 2;
    s.slot = device % 2;
    s.root = FILE_ROOT_USER;
    s.asynchronous = asynchronous ? 1 : 0;
    s.pending = 0;
    // Tells Memcard_DeInit that closing this file would put it in place of the old save.
    s.replaces = (flags & FILE_FLAG_CREATE_ALWAYS) ? 1 : 0;
    if (outSlot) *outSlot = index;
    if (outSize) *outSize = size;
    return MEMCARD_OK;
}

int Memcard_OpenAsync(int32_t device, const char *name, int32_t kind, int32_t asynchronous,
                      MemcardOpenCallback callback)
{
    Request r;
    memset(&r, 0, sizeof r);
    r.command = CMD_OPEN;
    r.device = device;
    if (name) snprintf(r.name, sizeof r.name, "%s", name);
    r.kind = kind;
    r.asynchronous = asynchronous;
    r.openCallback = callback;
    return PostRequest(r);
}

// MEMCARD_BUSY leaves the slot open, and the caller must try again. Any other result from the file
// layer frees the slot, even a failure, so the slot number is dead afterwards.
int Memcard_Close(int32_t slot)
{
    if (!s_lock) return MEMCARD_FAILED;
    FileHandle handle;
    {
        Lock l;
        MemcardSlot *s = GetOpenSlot(slot);
        if (!s) return MEMCARD_FAILED;
        if (s->pending > 0) return MEMCARD_BUSY;
        // Set under the lock that checked pending, so no transfer can start between that check and
        // the file's close.
        s->closing = 1;
        handle = s->handle;
    }
    int st = File_Close(handle);
    Lock l;
    MemcardSlot &s = s_mc.slots[slot];
    if (st == FILE_STATUS_BUSY) {
        s.closing = 0;
        return MEMCARD_BUSY;
    }
    memset(&s, 0, sizeof s);
    return st == FILE_STATUS_OK ? MEMCARD_OK : MEMCARD_FAILED;
}

// The busy rule of Memcard_Close applies when the worker gets to the request, so the callback may
// receive MEMCARD_BUSY and the close must then be posted again.
int Memcard_CloseAsync(int32_t slot, MemcardCloseCallback callback)
{
    Request r;
    memset(&r, 0, sizeof r);
    r.command = CMD_CLOSE;
    r.slot = slot;
    r.closeCallback = callback;
    return PostRequest(r);
}

int Memcard_IsSlotBusy(int32_t slot)
{
    if (!s_lock || slot < 0 || slot >= MEMCARD_SLOT_COUNT) return MEMCARD_OK;
    Lock l;
    const MemcardSlot &s = s_mc.slots[slot];
    return (s.inUse && s.pending > 0) ? MEMCARD_BUSY : MEMCARD_OK;
}

int Memcard_Seek(int32_t slot, int32_t offset, int32_t mode, uint32_t *outPosition)
{
    if (!s_lock) return MEMCARD_FAILED;
    FileHandle handle;
    {
        Lock l;
        MemcardSlot *s = GetOpenSlot(slot);
        if (!s) return MEMCARD_FAILED;
        handle = s->handle;
    }
    int st = File_Seek(handle, offset, mode, outPosition);
    if (st == FILE_STATUS_OK) return MEMCARD_OK;
    return st == FILE_STATUS_BUSY ? MEMCARD_BUSY : MEMCARD_FAILED;
}

// A synchronous slot reads on the calling thread, returns the result and does not call the
// callback. An asynchronous slot returns MEMCARD_ACCEPTED, and the buffer must stay valid until
// the callback.
int Memcard_Read(int32_t slot, void *buffer, uint32_t length, MemcardIoCallback callback)
{
    if (!s_lock) return MEMCARD_FAILED;
    FileHandle handle;
    {
        Lock l;
        MemcardSlot *s = GetOpenSlot(slot);
        if (!s) return MEMCARD_FAILED;
        // -1 marks the asynchronous route, so the slot record is not touched again after the lock
        // is released.
        if (s->asynchronous) handle = -1;
        else handle = s->handle;
    }
    if (handle < 0) return QueueTransfer(slot, buffer, length, callback, false);
    return File_Read(handle, buffer, length) == FILE_STATUS_OK ? MEMCARD_OK : MEMCARD_FAILED;
}

// Goes through the worker for every slot; the callback comes from Memcard_PollReply. data is not
// copied and must stay unchanged until then, or until the transfer's own completion on an
// asynchronous slot.
int Memcard_Write(int32_t slot, const void *data, uint32_t length, MemcardIoCallback callback)
{
    Request r;
    memset(&r, 0, sizeof r);
    r.command = CMD_WRITE;
    r.slot = slot;
    r.writeCallback = callback;
    r.buffer = data;
    r.length = length;
    return PostRequest(r);
}

int Memcard_WriteDirect(int32_t slot, const void *data, uint32_t length, MemcardIoCallback callback)
{
    if (!s_lock) return MEMCARD_FAILED;
    FileHandle handle;
    {
        Lock l;
        MemcardSlot *s = GetOpenSlot(slot);
        if (!s) return MEMCARD_FAILED;
        if (s->asynchronous) handle = -1;
        else handle = s->handle;
    }
    if (handle < 0) return QueueTransfer(slot, const_cast<void *>(data), length, callback, true);
    return File_Write(handle, data, length) == FILE_STATUS_OK ? MEMCARD_OK : MEMCARD_FAILED;
}

// Call it regularly: the worker cannot go on past one unpolled reply. It handles one reply per
// call and returns the callback's result, or the status when there is none. MEMCARD_BUSY is also
// the answer when no reply is waiting.
int Memcard_PollReply()
{
    Reply r;
    if (!s_mc.initialised || !Memcard_TryReceiveFromMailbox(s_mc.replies, &r)) return MEMCARD_BUSY;
    switch (r.command) {
    case CMD_OPEN: return r.openCallback ? r.openCallback(r.status, r.slot, r.size) : r.status;
    case CMD_CLOSE: return r.closeCallback ? r.closeCallback(r.status) : r.status;
    case CMD_WRITE:
        return r.writeCallback ? r.writeCallback(r.buffer, r.length, r.slot, 0, r.status) : r.status;
    default: return r.status;
    }
}

int Memcard_IsBusy(int32_t onlyAsk)
{
    if (!s_lock) return MEMCARD_OK;
    if (onlyAsk) return AnyPending() ? MEMCARD_BUSY : MEMCARD_OK;
    while (AnyPending()) OsClock_Sleep(10);
    return MEMCARD_OK;
}

// ---- files and folders in the save folder ----------------------------------------

int Memcard_Delete(int32_t device, const char *name)
{
    char path[FILE_MAX_PATH];
    if (!DevicePath(device, name, path)) return MEMCARD_NOT_FOUND;
    InSaveRoot root;
    return File_Delete(path) == FILE_STATUS_OK ? MEMCARD_OK : MEMCARD_NOT_FOUND;
}

// Opens the file for reading just to learn its size, without taking a save slot.
int Memcard_GetFileSize(int32_t device, const char *name, uint32_t *outSize)
{
    char path[FILE_MAX_PATH];
    if (!DevicePath(device, name, path)) return MEMCARD_NOT_FOUND;
    FileHandle h;
    uint32_t size = 0;
    if (File_OpenInRoot(&h, FILE_ROOT_USER, path, &size, FILE_FLAG_READ) != FILE_STATUS_OK) return MEMCARD_NOT_FOUND;
    File_Close(h);
    if (outSize) *outSize = size;
    return MEMCARD_OK;
}

int Memcard_CreateDir(int32_t device, const char *name)
{
    char path[FILE_MAX_PATH];
    if (!DevicePath(device, name, path)) return MEMCARD_FAILED;
    InSaveRoot root;
    if (File_DirExists(path)) return MEMCARD_EXISTS;
    return File_CreateDir(path) == FILE_STATUS_OK ? MEMCARD_OK : MEMCARD_FAILED;
}

// Removes only an empty folder. The listing is needed because File_DeleteDir would take the
// contents along.
int Memcard_RemoveDir(int32_t device, const char *name)
{
    char path[FILE_MAX_PATH], pattern[FILE_MAX_PATH];
    if (!DevicePath(device, name, path)) return MEMCARD_FAILED;
    if (!Fits(snprintf(pattern, sizeof pattern, "%s\\*", path), FILE_MAX_PATH)) return MEMCARD_FAILED;
    InSaveRoot root;
    if (!File_DirExists(path)) return MEMCARD_NOT_FOUND;
    FileFindContext ctx = nullptr;
    FileFindInfo e;
    if (File_FindFirst(&ctx, &e, pattern) == FILE_STATUS_OK) {
        bool empty = true;
        do {
            // The two dot entries do not count as content; the first other entry ends the search.
            if (strcmp(e.name, ".") != 0 && strcmp(e.name, "..") != 0) empty = false;
        } while (empty && File_FindNext(ctx, &e) == FILE_STATUS_OK);
        File_FindClose(ctx);
        if (!empty) return MEMCARD_NOT_EMPTY;
    }
    return File_DeleteDir(path) == FILE_STATUS_OK ? MEMCARD_OK : MEMCARD_FAILED;
}
