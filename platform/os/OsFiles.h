// Files and folders on this system (POSIX): descriptors with explicit
// offsets, folder operations, searches and free space. Paths are system
// paths (see OsPath_ToNative).
#pragma once
#include <cstddef>
#include <cstdio>
#include <cstdint>

enum OsOpenMode {
    OS_OPEN_EXISTING = 0,     // must exist
    OS_OPEN_ALWAYS = 1,       // opened, or created when absent; kept
    OS_CREATE_ALWAYS = 2,     // created, or truncated when present
};

// A descriptor, or -1. Anything but a plain file (a folder, a named pipe, a
// device, a socket) is refused without waiting on it; errno then says EISDIR
// or EINVAL. A descriptor that may write is blocking; one that only reads
// keeps the non-blocking flag the refusal needed, which changes nothing for
// a plain file and spares a call on every open (OsFiles_ReadAt clears it,
// should a read ever answer that it would block). Every reader of files goes
// through this or OsFiles_OpenStream.
int OsFiles_Open(const char *path, int readAccess, int writeAccess, int mode);
// The same, with the file's size from the one status read the check makes
// (sizeOut may be null); with `noLinks` a link in the file's place is
// refused (EINVAL) rather than followed.
int OsFiles_OpenFile(const char *path, int readAccess, int writeAccess, int mode, int noLinks, int64_t *sizeOut);
// The same check for readers that want a C stream: a "rb" stream over an
// existing plain file, or null (errno as for OsFiles_Open). fclose closes it.
FILE *OsFiles_OpenStream(const char *path);
// A new empty file beside `target` ("<target>.tmpXXXXXX"), open for reading
// and writing; its path goes to tempOut. -1 on failure.
int OsFiles_CreateTempBeside(const char *target, char *tempOut, size_t tempSize);
// 1 when `name` (a bare file name) is one CreateTempBeside makes for a
// target named `base`, or for any target when `base` is null.
int OsFiles_IsTempName(const char *name, const char *base);
// Removes the plain files in `folder` that CreateTempBeside left there
// (for the target named `base`, or for any target when null), except those
// `inUse` (may be null) says are being written. Returns how many went.
int OsFiles_RemoveStaleTemps(const char *folder, const char *base, int (*inUse)(const char *path));
// 0, or -1.
int OsFiles_Close(int fd);
// Bytes moved at `offset` (short only at the end of the file), -1 on failure.
int64_t OsFiles_ReadAt(int fd, void *buffer, size_t length, uint64_t offset);
int64_t OsFiles_WriteAt(int fd, const void *buffer, size_t length, uint64_t offset);
// Test disk: while set, every OsFiles_ReadAt first calls the hook on the
// thread doing the read (a test stands a slow disk in with it). Null: off.
typedef void (*OsFilesReadHook)(int fd);
void OsFiles_SetReadHook(OsFilesReadHook hook);
// The same before every OsFiles_WriteAt (a test holds a writer with it).
typedef void (*OsFilesWriteHook)(int fd);
void OsFiles_SetWriteHook(OsFilesWriteHook hook);
// Flushes to disk: 0, or -1.
int OsFiles_Sync(int fd);
// The size of an open file, or -1.
int64_t OsFiles_GetSize(int fd);

int OsFiles_IsFile(const char *path);   // 1 when a plain file that opens for reading
int OsFiles_IsDir(const char *path);    // 1 when the folder exists
// Removes a file (not a folder): 0, or -1.
int OsFiles_Remove(const char *path);
// Makes a folder and any missing parent; -1 when it exists already or fails.
int OsFiles_MakeDir(const char *path);
// Removes a folder with everything in it: 0, or -1.
int OsFiles_RemoveTree(const char *path);
// Renames, replacing an existing file: 0, or -1. The folder holding the
// new name is flushed so the rename survives a crash.
int OsFiles_Rename(const char *from, const char *to);

// Free space of the volume holding `path` (or its nearest existing parent
// when `nearest` is set): 0, or -1.
int OsFiles_GetSpace(const char *path, int nearest, uint64_t *available, uint64_t *total);
// The volume's block size, or 0.
uint32_t OsFiles_GetBlockSize(const char *path);

// Searches: the entries of `folder` whose names match `pattern` ("*", "?",
// ignoring case), in name order, "." and ".." included.
struct OsFind;
struct OsFindEntry {
    char name[256];
    uint64_t size;
    int64_t mtime;      // seconds since 1970, universal time
    int isDir;
    int readOnly;
    int hidden;
};
// Null when nothing matches or the folder cannot be read.
OsFind *OsFiles_FindOpen(const char *folder, const char *pattern);
// 1 with the next entry, 0 at the end.
int OsFiles_FindNext(OsFind *find, OsFindEntry *out);
void OsFiles_FindClose(OsFind *find);
