// BIGF archives: a 36-byte header ('B','I','G','F', entry count N, data
// base, 24 unused bytes), a directory of N 24-byte entries (16-character
// name, size, offset from the data base), then the entries' bytes; all
// integers unsigned 32-bit little-endian.
//
// One archive on disk is open at a time (its directory in the arena); its
// entries are read synchronously or through the file layer's asynchronous
// requests. The BigFile_Mem functions work on a whole archive image already
// in memory and keep no state.
//
// Names are matched ignoring case; a lookup lowercases the stored names it
// passes, so names read after a lookup come back in lower case. A stored
// name is terminated only when shorter than 16 characters.
//
// Every count, offset and size in an archive is checked against the file
// (or image) before use: an archive whose directory or entries lie outside
// it is refused, never read past.
#pragma once
#include "Core/file/File.h"

#include <cstdint>

struct BigFileEntry {
    char name[16];
    uint32_t size;
    uint32_t offset; // from the data base
};
static_assert(sizeof(BigFileEntry) == 24, "a directory entry is 24 bytes");

constexpr uint32_t BIGFILE_HEADER_SIZE = 36;
constexpr uint32_t BIGFILE_ENTRY_SIZE = 24;
constexpr uint32_t BIGFILE_NAME_SIZE = 16;
constexpr uint32_t BIGFILE_SECTOR = 2048;   // unit of the asynchronous open's reads
constexpr uint32_t BIGFILE_OPEN_FLAGS_ASYNC = 0xA8000000u; // read | async | sequential

enum BigFileError {
    BIGFILE_ERR_OPEN = 0,        // open refused, or the file could not be opened
    BIGFILE_ERR_HEADER = 1,      // header not read
    BIGFILE_ERR_NOT_BIGF = 2,    // not a BIGF file
    BIGFILE_ERR_DIRECTORY = 3,   // directory not read (or outside the file)
    BIGFILE_ERR_CLOSE = 4,       // close refused or failed
    BIGFILE_ERR_READ = 5,        // entry read failed
};

typedef void (*BigFileErrorCallback)(int32_t code, int32_t userValue);

struct BigFileParams {
    int32_t tag;
    BigFileErrorCallback errorCallback; // default none
    int32_t userValue;
};

int32_t BigFile_GetDefaults(BigFileParams *params);
// Clears the state, pushes BigFile_DeInit (which closes the archive).
void BigFile_Init(BigFileParams *params);
void BigFile_DeInit();
int BigFile_IsInitialised();
void BigFile_SetErrorCallback(BigFileErrorCallback callback, int32_t userValue);
// Calls the error callback (when set) with the code.
void BigFile_ReportError(int32_t code);

// 1 while an archive is open (or opening).
int BigFile_IsOpen();
// The open archive's file (for reading an entry in place), -1 when none.
FileHandle BigFile_GetFileHandle();
// Opens the archive in the current root (File_Open with flags | read) and
// reads its header and directory (with FILE_FLAG_ASYNC through one
// asynchronous read and a wait). 0 with the count (when not null); 2 when an
// archive is open already, or the magic is wrong (nothing stays open); a
// file status when the open or a read fails; 8 when the directory does not
// fit in the file; 18 when an entry lies outside the file or there is no
// memory for the directory.
int BigFile_Open(const char *path, uint32_t *outCount, uint32_t flags);
// Starts an open that completes over the next two File_PollAsync calls;
// then the count is written through countPointer and the callback called
// with (0, 0, archive handle, 0), or, on failure, with the failing status
// (2 for a wrong magic) and nothing left open. 0 when started; 2 when an
// archive is open already; a file status when the file cannot be opened or
// the first read is refused.
int BigFile_OpenAsync(const char *path, uint32_t *countPointer, FileAsyncCallback callback);
// 0; 18 when nothing is open; 1 while the archive has pending reads (it
// stays open); otherwise the file's close status.
int BigFile_Close();
// 0 with the count, or 18 when nothing is open.
int BigFile_GetCount(uint32_t *outCount);
// Index of the first entry named `name` ignoring case, or -1 (also when
// nothing is open).
int32_t BigFile_Find(const char *name);
// The directory entry, or null when out of range or nothing is open.
BigFileEntry *BigFile_GetEntry(int32_t index);
// 0 with the value, or 18.
int BigFile_GetSize(int32_t index, uint32_t *outSize);
// Data base + entry offset.
int BigFile_GetFileOffset(int32_t index, uint32_t *outOffset);
int BigFile_GetArchiveSize(uint32_t *outSize);
// Reads `length` bytes from `offset` in the entry: 0; a failed seek's or
// read's status; 18 when nothing is open or the index is out of range.
int BigFile_Read(int32_t index, void *buffer, uint32_t offset, uint32_t length);
// The same through File_ReadAsync: the callback gets (buffer, length,
// handle, 0) from File_PollAsync.
int BigFile_ReadAsync(int32_t index, void *buffer, uint32_t offset, uint32_t length, FileAsyncCallback callback);
// 18 when nothing is open; otherwise File_WaitAsync on the archive; with
// onlyAsk = 0 it also polls until an asynchronous open has finished.
int BigFile_Wait(int onlyAsk);

// ---- archive images in memory ------------------------------------------------
// `imageSize` is the number of bytes at `image`. An image whose directory
// does not fit counts as not a BIGF image; an entry whose bytes lie outside
// the image has no data (null, size 0).

// N, or 0 when the image is not a (whole) BIGF image.
uint32_t BigFile_MemGetCount(const void *image, uint32_t imageSize);
// image + data base + offset, or null.
void *BigFile_MemGetData(void *image, uint32_t imageSize, int32_t index);
// The entry's name (lowercased in place; up to 16 characters, terminated
// only when shorter), or null.
const char *BigFile_MemGetName(void *image, uint32_t imageSize, int32_t index);
// The entry's size, or 0.
uint32_t BigFile_MemGetSize(const void *image, uint32_t imageSize, int32_t index);
// Index of the first entry named `name` ignoring case, or -1; a name of 16
// characters or more is never found.
int32_t BigFile_MemFind(void *image, uint32_t imageSize, const char *name);
// 1 when the image is a BIGF image with at least one entry and every entry's
// bytes lie inside it; a loader that reads only some entries uses it to tell
// a cut or damaged archive from a whole one.
int BigFile_MemIsWhole(const void *image, uint32_t imageSize);
