// The engine's only path to the file system.
//
// Every path is resolved against one of five roots (the System module's
// current file root): 0, 1, 2 configured base folders, 3 the user's documents
// folder plus a user folder name (the save root), 4 absolute paths. Roots 0
// to 3 also carry a current sub-folder. Paths use the game's own form
// ("frontend\fonts.big"); on this platform backslashes become "/", a "C:"
// style drive means the current directory, relative folders of root 0 lie
// under the program's data folder, and each path component that is missing
// under its exact name is matched ignoring case.
//
// Up to 8 files are open at once in slots named by a FileHandle (0..7).
// Asynchronous reads and writes are carried out at once but complete (their
// callbacks run, positions move) only in File_PollAsync, once per frame on
// the main thread. The slot and request tables are locked, so the save
// worker thread may open, write and close its own files meanwhile.
//
// Results are the FILE_STATUS codes below (0 for success).
#pragma once
#include <cstdint>

typedef int32_t FileHandle;

enum FileStatus {
    FILE_STATUS_OK = 0,
    FILE_STATUS_BUSY = 1,             // requests pending on the file, or no request slot free
    FILE_STATUS_OPEN_FAILED = 2,      // the system could not open the file
    FILE_STATUS_BAD_FILENAME = 3,     // the path could not be built (too long, no path)
    FILE_STATUS_INVALID_HANDLE = 4,   // (name only)
    FILE_STATUS_CANNOT_GET_SIZE = 5,  // (name only)
    FILE_STATUS_CANNOT_DELETE = 6,
    FILE_STATUS_TOO_MANY_OPEN = 7,    // all 8 file slots or all 4 CRC slots in use
    FILE_STATUS_READ_ERROR = 8,       // fewer bytes read than asked
    FILE_STATUS_WRITE_ERROR = 9,      // fewer bytes written than asked
    FILE_STATUS_SEEK_ERROR = 10,      // target beyond the size, or not reached
    FILE_STATUS_NO_MORE_FILES = 11,   // a search found nothing (more)
    FILE_STATUS_CRC_DIFFER_LATER = 16, // signatures differ after their first word
    FILE_STATUS_CRC_DIFFER_FIRST = 17, // signatures differ in their first word
    FILE_STATUS_FAILED = 18,          // any other failure, or an invalid handle
};

// Open flags of File_Open (one 32-bit word).
constexpr uint32_t FILE_FLAG_READ = 0x80000000u;          // read access
constexpr uint32_t FILE_FLAG_WRITE = 0x40000000u;         // write access; opened or created, kept
constexpr uint32_t FILE_FLAG_ASYNC = 0x20000000u;         // recorded in the slot
constexpr uint32_t FILE_FLAG_CREATE_ALWAYS = 0x10000000u; // created, or truncated when present
constexpr uint32_t FILE_FLAG_SEQUENTIAL = 0x04000000u;    // access hint
constexpr uint32_t FILE_FLAG_RANDOM = 0x02000000u;        // access hint
// This platform's own addition, for saves: with FILE_FLAG_CREATE_ALWAYS the
// bytes go to a temporary file beside the target, and File_Close flushes it
// to disk and renames it over the target, so a crash mid-write never leaves
// a broken or empty file. The target is untouched until that close.
constexpr uint32_t FILE_FLAG_REPLACE_ON_CLOSE = 0x00010000u;

enum FileRoot {
    FILE_ROOT_DATA = 0,     // the program's data ("." = the data folder)
    FILE_ROOT_DRIVE = 1,    // "C:" in the game = the current directory
    FILE_ROOT_LOG = 2,      // "C:" in the game; error.txt lives here
    FILE_ROOT_USER = 3,     // documents folder + user folder name (saves, configpc.ini)
    FILE_ROOT_ABSOLUTE = 4, // paths as given
    FILE_ROOT_COUNT = 5,
};

constexpr int FILE_MAX_PATH = 260;       // every path and folder, terminator included
constexpr int FILE_SLOT_COUNT = 8;       // open files
constexpr int FILE_REQUEST_COUNT = 4;    // asynchronous requests
constexpr int FILE_CRC_SLOT_COUNT = 4;
constexpr int FILE_SIGNATURE_SIZE = 32;  // complemented CRC-32 (4 bytes LE) + 28 zero bytes

// Codes passed to the error callback.
enum FileError {
    FILE_ERR_BAD_FILENAME = 0,
    FILE_ERR_TOO_MANY_OPEN = 1,
    FILE_ERR_OPEN_FAILED = 2,
    FILE_ERR_INVALID_HANDLE = 3,
    FILE_ERR_CLOSE_FAILED = 4,
    FILE_ERR_READ_FAILED = 5,
    FILE_ERR_WRITE_FAILED = 6,
    FILE_ERR_DELETE_FAILED = 7,
    FILE_ERR_SEEK_FAILED = 8,
};

typedef void (*FileErrorCallback)(int32_t code, int32_t userValue);

// Completion of an asynchronous request, called from File_PollAsync with
// (buffer, length, handle, 0). BigFile_OpenAsync uses the same shape to
// report (0, 0, archive handle, status).
typedef void (*FileAsyncCallback)(void *buffer, uint32_t length, FileHandle handle, int32_t status);

struct FileParams {
    int32_t tag;
    char root0Folder[FILE_MAX_PATH];  // default "."
    char root2Folder[FILE_MAX_PATH];  // default "."
    char root1Folder[FILE_MAX_PATH];  // default "."
    char userFolder[FILE_MAX_PATH];   // root 3's folder under the documents folder; default "."
    FileErrorCallback errorCallback;  // default none; File_Init ignores it (File_SetErrorCallback)
    int32_t userValue;
    int32_t findCount;                // find records; default 10
};

// Attribute bits of FileFindInfo.
constexpr uint32_t FILE_ATTR_FOLDER = 1u;
constexpr uint32_t FILE_ATTR_READONLY = 2u;
constexpr uint32_t FILE_ATTR_HIDDEN = 4u;

struct FileFindInfo {
    char name[FILE_MAX_PATH];
    char shortName[FILE_MAX_PATH]; // this platform has no short names: the name again
    uint64_t size;
    int32_t day, month, year, hour, minute, second; // last write, universal time
    uint32_t attributes;           // FILE_ATTR_*
};

// A search in progress (File_FindFirst .. File_FindClose).
struct FileFindRecord;
typedef FileFindRecord *FileFindContext;

// ---- lifecycle ------------------------------------------------------------

// Fills the defaults and the module's tag; returns the tag.
int32_t File_GetDefaults(FileParams *params);
// Resolves root 3, copies the base folders (one trailing backslash dropped;
// an empty or missing root 2 becomes the current directory), clears the
// tables and sub-folders, builds the find-record pool, pushes File_DeInit.
void File_Init(FileParams *params);
// Frees the find records, clears the flag; open files are not closed.
void File_DeInit();
int File_IsInitialised();
void File_SetErrorCallback(FileErrorCallback callback, int32_t userValue);

// The program's data folder that relative folders of root 0 lie under.
// Default: $TW_DATA_DIR when set, else the folder "data" beside the
// executable. The game's command line sets it; null or "" restores the
// default. Returned without a trailing "/".
void File_SetDataFolder(const char *folder);
const char *File_GetDataFolder();

// ---- open files -----------------------------------------------------------

// 0 with the handle and (when size is not null) the size; 3 when the path
// cannot be built (too long), 7 when all slots are taken, 2 when the system
// refuses (a folder, a missing file without a write flag); a failure leaves
// no slot taken. Without a write flag the file must exist.
int File_Open(FileHandle *outHandle, const char *path, uint32_t *outSize, uint32_t flags);
// The same in the given root, whatever the current root is (for the save
// worker thread, which must not switch the main thread's root).
int File_OpenInRoot(FileHandle *outHandle, int root, const char *path, uint32_t *outSize, uint32_t flags);
// The full path (game form) of the last open.
const char *File_GetLastPath();
// 0; 1 while requests are pending; 18 for an invalid handle or a failed close.
int File_Close(FileHandle handle);
// 0 (position += length); 8 when fewer bytes came; 18 on failure or invalid handle.
int File_Read(FileHandle handle, void *buffer, uint32_t length);
// 0 (position += length, size = max(size, position)); 9 when fewer bytes
// went; 18 on failure, invalid handle or a file opened without write access.
int File_Write(FileHandle handle, const void *buffer, uint32_t length);
// Queued: 0; 1 when all 4 request slots are busy; 8 / 9 when fewer bytes
// moved; 18 on failure or invalid handle. The callback runs from the next
// File_PollAsync, never from here.
int File_ReadAsync(FileHandle handle, void *buffer, uint32_t length, FileAsyncCallback callback);
int File_WriteAsync(FileHandle handle, const void *buffer, uint32_t length, FileAsyncCallback callback);
// Completes every request that was done when the poll began (a request
// queued by a callback completes at the following poll). Main thread.
void File_PollAsync();
// 0 when no request of the file is pending; with onlyAsk = 1 returns 1 while
// some are, otherwise polls until none is.
int File_WaitAsync(FileHandle handle, int onlyAsk);
// The same over all files.
int File_WaitAllAsync(int onlyAsk);
enum FileSeekMode { FILE_SEEK_START = 0, FILE_SEEK_CURRENT = 1, FILE_SEEK_END = 2 };
// Seeks with a FileSeekMode (from the end: size + offset).
// 0; 1 while requests are pending; 10 when the target lies beyond the size
// (the position still moves); 18 when the seek failed (negative target).
// The target is written to outPosition (when not null).
int File_Seek(FileHandle handle, int32_t offset, int mode, uint32_t *outPosition);
// 0 with the size; 18 for an invalid handle.
int File_GetSize(FileHandle handle, uint32_t *outSize);
// The recorded position (0 for an invalid handle).
uint32_t File_GetPosition(FileHandle handle);
int File_IsOpen(FileHandle handle);
// The system's descriptor of an open file, -1 when none.
int File_GetOsHandle(FileHandle handle);
// Flushes the file to disk: 0, or 18.
int File_Flush(FileHandle handle);

// ---- paths, folders and searches (relative to the current root) ------------

// 1 when the file opens for reading.
int File_Exists(const char *path);
// 1 when the folder exists.
int File_DirExists(const char *path);
// 0, or 6.
int File_Delete(const char *path);
// 0, or 18 (also when it exists already). Missing parent folders are made.
int File_CreateDir(const char *path);
// Deletes the folder with everything in it: 0, or 18.
int File_DeleteDir(const char *path);
// Removes the temporaries that files written whole (replace on close) left
// in the folder when the program died mid-write; files still being written
// stay. Returns how many went.
int File_RemoveStaleTemps(const char *folder);
// Renames a file or folder within the current root, replacing an existing
// file: 0, or 18.
int File_Rename(const char *fromPath, const char *toPath);
// The system path an operation on `path` would use now (for messages and
// tests): 0, or 3 when it cannot be built.
int File_GetOsPath(const char *path, char *out, int outSize);
// The folder of the running program with a trailing "/" (a root 4 path):
// 1, or 0 with "" when it is unknown or does not fit.
int File_GetProgramFolder(char *out, int outSize);

// The base folder of the current root (root 3: the documents path with the
// user folder; root 4: ""). Setting on root 4 does nothing.
void File_SetRootFolder(const char *folder);
const char *File_GetRootFolder();
// The current root's sub-folder: one leading and one trailing backslash dropped.
void File_SetSubFolder(const char *folder);
const char *File_GetSubFolder();
// "" does nothing, "\" clears, ".." drops the last component, anything else
// is appended after a backslash (a trailing backslash dropped).
void File_ChangeSubFolder(const char *step);
// The same two for a given root (thread-safe use from the save worker).
void File_SetRootSubFolder(int root, const char *folder);
const char *File_GetRootSubFolder(int root);

// Pattern relative to the current root and sub-folder ("saves\*.*"); "*" and
// "?" match ignoring case; entries come in name order, "." and ".." included.
// 0 with the first entry and the context; 11 when nothing matches (or no
// find record is free; the context is then null).
int File_FindFirst(FileFindContext *outContext, FileFindInfo *info, const char *pattern);
// 0 with the next entry, or 11.
int File_FindNext(FileFindContext context, FileFindInfo *info);
// 0; 18 when the context is null.
int File_FindClose(FileFindContext context);

// Free space of the volume holding `folder` (current root's rules): used =
// total - available to the caller. Any out may be null. 0, or 18.
int File_GetDiskSpace(const char *folder, uint64_t *outUsed, uint64_t *outAvailable, uint64_t *outTotal);
// The same for the current root's drive (its volume) and for its folder.
int File_GetDriveSpace(uint64_t *outUsed, uint64_t *outAvailable, uint64_t *outTotal);
int File_GetFolderSpace(uint64_t *outUsed, uint64_t *outAvailable, uint64_t *outTotal);
// 2048 on root 0; root 1: the volume's block size; other roots 0 and 18.
int File_GetSectorSize(uint32_t *outSize);

// Copies the text after the last "\", "/" or ":" (the whole path when there
// is none), without the extension (from the last ".") when noExtension is
// set, at most dstSize - 1 characters, terminated. Returns dst.
char *File_GetNamePart(char *dst, const char *path, int dstSize, int noExtension);

// The status as text ("FILE_STATUS_OK" ...; "UNKNOWN" for any other value).
const char *File_GetStatusName(int status);

// ---- file signatures ------------------------------------------------------

// 0 with a slot (running value 0xFFFFFFFF); 7 with slot -1 when all four are taken.
int File_CrcBegin(int32_t *outSlot);
// Feeds all bytes of the run but the last one (runs of 0 or 1 byte add
// nothing); stored signatures depend on exactly this. 0, or 18 for a bad slot.
int File_CrcAdd(int32_t slot, const void *data, uint32_t length);
// Writes the 32-byte signature (complemented value, little-endian, then 28
// zero bytes) and frees the slot. 0, or 18 for a bad slot.
int File_CrcEnd(int32_t slot, uint8_t *signature);
// 17 when the first 4-byte words differ, 16 when any of the next eight
// differ, else 0.
int File_CrcCompare(const uint8_t *a, const uint8_t *b);
