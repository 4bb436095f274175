// Save storage: the layer under the game's save files. Storage is shown as
// numbered devices (device = port x 2 + slot; 0..7 memory-unit style, 8 the
// hard disk, the only one set up here), whose files and folders live in the
// file layer's root 3 (the save root: the documents folder plus the user
// folder name), each device with a current save folder below it.
//
// Up to 8 save files are open at once in save slots. Writes go to a worker
// thread through two one-slot mailboxes (requests in, replies out); the
// reply's callback runs on the main thread when Memcard_PollReply takes it.
// A file opened with a create-always kind is written beside its target and
// put in place when closed, so a crash mid-save leaves the old save whole.
//
// Results are the MEMCARD_ codes below.
#pragma once
#include <cstdint>

#include "Core/file/File.h"

enum MemcardStatus {
    MEMCARD_OK = 0,
    MEMCARD_NEW_DEVICE = 1,    // the device is new (reported once)
    MEMCARD_NO_DEVICE = 6,
    MEMCARD_UNUSABLE = 7,      // the device is there but cannot be used (not reported by this storage)
    MEMCARD_NOT_FOUND = 8,     // file not found or not removable
    MEMCARD_EXISTS = 9,
    MEMCARD_NOT_EMPTY = 10,    // folder not empty
    MEMCARD_FAILED = 11,       // any other failure
    MEMCARD_OPEN_FAILED = 13,  // the file could not be opened, or the folder exists
    MEMCARD_NO_SLOT = 15,      // no free save slot
    MEMCARD_FOLDER_FAILED = 16,
    MEMCARD_NONE_FOUND = 17,   // nothing (more) found
    MEMCARD_ACCEPTED = 18,     // request accepted: the result comes later
    MEMCARD_BUSY = 19,         // the mailbox or the slot has work in progress
};

// Open kinds.
enum MemcardOpenKind {
    MEMCARD_OPEN_READ = 1,
    MEMCARD_OPEN_WRITE = 2,             // opened or created, kept
    MEMCARD_OPEN_READ_WRITE = 3,
    MEMCARD_OPEN_CREATE = 512,          // created, or truncated
    MEMCARD_OPEN_WRITE_CREATE = 514,
    MEMCARD_OPEN_READ_WRITE_CREATE = 515,
};

// Kinds of Memcard_CreateSaveFolder.
enum MemcardFolderKind {
    MEMCARD_FOLDER_CREATE = 1,         // create; 9 when it exists
    MEMCARD_FOLDER_CHECK = 3,          // only check; 11 when missing
    MEMCARD_FOLDER_CREATE_MISSING = 4, // create when missing
};

constexpr int MEMCARD_DEVICE_COUNT = 9;
constexpr int MEMCARD_HARD_DISK = 8;
constexpr int MEMCARD_SLOT_COUNT = 8;
constexpr int MEMCARD_READ_RECORD_COUNT = 16;
constexpr uint32_t MEMCARD_BLOCK_SIZE = 16384;

// The save folder the game's saves live in.
constexpr const char *MEMCARD_MAIN_SAVE_FOLDER = "Main Game Save";

// Callbacks, all called on the main thread; Memcard_PollReply returns what
// they return. Open: (status, slot, size). Close: (status). Read and write:
// (buffer, length, slot, device or 0, status).
typedef int (*MemcardOpenCallback)(int32_t status, int32_t slot, uint32_t size);
typedef int (*MemcardCloseCallback)(int32_t status);
typedef int (*MemcardIoCallback)(void *buffer, uint32_t length, int32_t slot, int32_t device, int32_t status);

int32_t Memcard_GetDefaults(int32_t *outTag);
// After File_Init: clears devices and slots, makes the mailboxes, starts the
// worker, pushes Memcard_DeInit, sets up device 8 (present, new, empty save
// folder).
void Memcard_Init(int32_t *tag);
// Ends the worker (replies it still holds are dropped without their
// callbacks), waits for the slots' pending operations, closes open slots
// except unfinished create-always saves, which never replace the old save.
void Memcard_DeInit();
int Memcard_IsInitialised();

// Devices.
void Memcard_AddDevice(int32_t port, int32_t slot);
void Memcard_RemoveDevice(int32_t port, int32_t slot);
// 0, or 6 when absent.
int Memcard_IsDevicePresent(int32_t device);
// 6 absent; 19 while it has pending operations; 1 once after set-up; else 0.
int Memcard_GetStatus(int32_t device);
// Empty text and 11 (6 when absent): these devices have no names.
int Memcard_GetDeviceName(int32_t device, char *out);
// Bytes available to the user on the volume of the device's save path: 0, or 11.
int Memcard_GetFreeSpace(int32_t device, uint64_t *outAvailable);
// Used, available and total bytes of the device's volume / save path: 0, or 11.
int Memcard_GetDeviceSpace(int32_t device, uint64_t *outUsed, uint64_t *outAvailable, uint64_t *outTotal);
int Memcard_GetFolderSpace(int32_t device, uint64_t *outUsed, uint64_t *outAvailable, uint64_t *outTotal);
uint32_t Memcard_GetBlockSize();
// 1 for 0..7.
int Memcard_IsValidDevice(int32_t index);

// The device's save folder, relative to the save root: "\" clears it, ".."
// drops its last component, anything else is appended after a backslash (a
// trailing backslash dropped). 0; 6 no device; 11 when it would not fit.
int Memcard_SetSaveFolder(int32_t device, const char *step);
// The folder ("" when none or no device).
const char *Memcard_GetSaveFolder(int32_t device);
// The full path (game form) of a name in the device's save folder: save
// root, "\" and the folder when not empty, "\" and the name. 0, or 11.
int Memcard_MakePath(int32_t device, const char *name, char *out, int outSize);

// Folders directly under the save root. `folder` is one relative name (no
// "." or ".." parts). Create kinds: see MemcardFolderKind; the folder is
// copied to outPath (FILE_MAX_PATH bytes, may be null). 0, 9, 16 or 11.
int Memcard_CreateSaveFolder(int32_t device, const char *folder, char *outPath, int32_t unused, int32_t kind);
// Removes the folder with its contents: 0 when it existed and went, else 11.
// Refuses an empty name, absolute names, "." and ".." parts, and any folder
// that resolves outside the save root.
int Memcard_DeleteSaveFolder(int32_t device, const char *folder);
// The folders named "Main Game Save" in the save root, one by one: 0 with
// the entry; 17 when there is none (more); 11 on other failures. The search
// is ended with File_FindClose (a search that found nothing is already
// closed and its context null).
int Memcard_FindFirstSave(int32_t device, FileFindContext *outContext, FileFindInfo *info);
int Memcard_FindNextSave(FileFindContext context, FileFindInfo *info);
// The next entry of any kind: 0, 17 or 11.
int Memcard_FindNext(FileFindContext context, FileFindInfo *info);

// Save files in the device's save folder (root 3's sub-folder is left set
// to it). 0 with the slot and size; 15 when no slot is free; 13 when the
// file cannot be opened (or the kind is unknown).
int Memcard_Open(int32_t *outSlot, int32_t device, const char *name, uint32_t *outSize, int32_t kind,
                 int32_t asynchronous);
// Posted to the worker: 18, or 19 when the request mailbox is full. The
// callback gets (status, slot, size).
int Memcard_OpenAsync(int32_t device, const char *name, int32_t kind, int32_t asynchronous,
                      MemcardOpenCallback callback);
// 19 while operations are pending; else the file is closed (a create-always
// file is flushed and put in place) and the slot freed: 0, or 11.
int Memcard_Close(int32_t slot);
// Posted: 18 or 19; the callback gets (status).
int Memcard_CloseAsync(int32_t slot, MemcardCloseCallback callback);
// 19 while the slot has pending operations, else 0.
int Memcard_IsSlotBusy(int32_t slot);
// 0; 19 when the file layer reports busy; 11 otherwise.
int Memcard_Seek(int32_t slot, int32_t offset, int32_t mode, uint32_t *outPosition);
// Synchronous slot: a plain read, 0 or 11. Asynchronous slot: 18 queued
// (the callback gets (buffer, length, slot, device, 0) from the file
// layer's poll), 19 when all 16 read records are taken, 11 when refused.
int Memcard_Read(int32_t slot, void *buffer, uint32_t length, MemcardIoCallback callback);
// Posted to the worker: 18, or 19 when the request mailbox is full. The
// data must stay untouched until the callback (buffer, length, slot, 0,
// status) has run from Memcard_PollReply.
int Memcard_Write(int32_t slot, const void *data, uint32_t length, MemcardIoCallback callback);
// The worker's write: synchronous slot: 0 or 11; asynchronous slot: as
// Memcard_Read, writing.
int Memcard_WriteDirect(int32_t slot, const void *data, uint32_t length, MemcardIoCallback callback);
// Takes a waiting reply, frees the reply mailbox and calls the callback of
// its command; returns what the callback returns (the status when there is
// none). Returns 19 at once when no reply is waiting. Main thread.
int Memcard_PollReply();
// onlyAsk non-zero: 19 while any open slot has pending operations, else 0.
// onlyAsk 0: sleeps in steps of 10 ms until none has.
int Memcard_IsBusy(int32_t onlyAsk);

// Files and folders in the device's save folder: 0 or 8; 0 or 8; 0, 9
// (exists) or 11; 0, 8 (not found), 10 (not empty) or 11.
int Memcard_Delete(int32_t device, const char *name);
int Memcard_GetFileSize(int32_t device, const char *name, uint32_t *outSize);
int Memcard_CreateDir(int32_t device, const char *name);
int Memcard_RemoveDir(int32_t device, const char *name);
