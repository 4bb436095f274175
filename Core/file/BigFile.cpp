/*
 * Gives access by name or index to the entries of an archive that begins with BIGF, either in an
 * open file or as an image in memory. The file side keeps a single archive in g_big: opening
 * checks the header, loads the directory into a heap block and decodes it there, after which an
 * index from BigFile_Find serves the size, offset and read calls. The asynchronous open does this
 * in two chained reads, and lookups fail until the second has been handled. The BigFile_Mem
 * functions keep no state and check the image again on each call.
 */
#include "Core/file/BigFile.h"

#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/System.h"
#include "platform/os/LittleEndian.h"

#include <cctype>
#include <cstring>

namespace {

struct BigFileState {
    int initialised;
    BigFileErrorCallback errorCallback;
    int32_t userValue;
    int open;
    int opening;                 // asynchronous open in progress
    FileHandle handle;
    uint32_t fileSize;
    // Part of the state because an asynchronous read fills it after BigFile_OpenAsync has
    // returned.
    uint8_t header[BIGFILE_SECTOR]; // first 36 bytes: the header
    uint32_t count;
    uint32_t dataBase;
    BigFileEntry *directory;     // count entries, native records
    // Begins with the directory after a plain open, but with the file header after an asynchronous
    // one. This is the pointer to free, not directory.
    void *block;                 // the arena block holding the directory
    // Belongs to the caller and is written when the open completes, so it must stay valid until
    // then.
    uint32_t *countPointer;      // asynchronous open
    FileAsyncCallback callback;
};

BigFileState g_big;

bool HasMagic(const uint8_t *p) { return p[0] == 'B' && p[1] == 'I' && p[2] == 'G' && p[3] == 'F'; }

// The cast matters: tolower is undefined for negative values other than EOF, and a plain char can
// be negative.
char Lower(char c) { return (char)std::tolower((unsigned char)c); }

void LowerName(char *name)
{
    for (uint32_t i = 0; i < BIGFILE_NAME_SIZE && name[i]; i++) name[i] = Lower(name[i]);
}

// A stored name (16 bytes, terminated only when shorter) against a query,
// ignoring case.
bool NameMatches(const char *stored, const char *query)
{
    uint32_t i = 0;
    for (; i < BIGFILE_NAME_SIZE; i++) {
        // The query is read no further than its own terminator, which either ends the match or
        // differs from the stored character.
        char a = Lower(stored[i]), b = Lower(query[i]);
        if (a != b) return false;
        if (!a) return true;
    }
    // A stored name that fills the field matches only if the query ends here too; a query with a
    // 17th character fails.
    return query[i] == 0;
}

// Turns the directory bytes (count x 24, little-endian) into native records
// in place, checking that every entry's bytes lie inside the file.
bool DecodeDirectory(uint8_t *bytes, uint32_t count, uint32_t dataBase, uint64_t fileSize)
{
    for (uint32_t i = 0; i < count; i++) {
        uint8_t *p = bytes + (uint64_t)i * BIGFILE_ENTRY_SIZE;
        // Both values are taken out before either is written, because the native record lies over
        // the same bytes. The name stays where it is.
        uint32_t size = LittleEndian_U32(p + 16);
        uint32_t offset = LittleEndian_U32(p + 20);
        // Summed in 64 bits: base 0x20, offset 0xFFFFFFF0 and size 0x20 come to 0x100000030, which
        // in 32 bits would wrap to 0x30 and pass. On failure earlier entries are already
        // converted, so both callers drop the whole block.
        if ((uint64_t)dataBase + offset + size > fileSize) return false;
        BigFileEntry *e = reinterpret_cast<BigFileEntry *>(p);
        e->size = size;
        e->offset = offset;
    }
    return true;
}

// Closes and frees nothing: the handle and the block have to be dealt with first, or the last
// reference to them is lost.
void ClearOpenState()
{
    g_big.open = 0;
    g_big.opening = 0;
    g_big.handle = -1;
    g_big.fileSize = 0;
    g_big.count = 0;
    g_big.dataBase = 0;
    g_big.directory = nullptr;
    g_big.block = nullptr;
    g_big.countPointer = nullptr;
    g_big.callback = nullptr;
}

void FreeBlock()
{
    if (g_big.block) Heap_Free(g_big.block);
    g_big.block = nullptr;
    g_big.directory = nullptr;
}

// open is raised as soon as an asynchronous open is queued, so it does not mean on its own that
// the directory can be used.
bool Ready() { return g_big.open && !g_big.opening; }

// Index lookups in the open archive pass through here. Null while an open is under way, for an
// index outside the directory and for an empty archive.
const BigFileEntry *EntryAt(int32_t index)
{
    if (!Ready() || index < 0 || (uint32_t)index >= g_big.count || !g_big.directory) return nullptr;
    return &g_big.directory[index];
}

// Checks the header in the buffer against the file size; 0, 2 (not BIGF)
// or the status for a directory that does not fit.
int CheckHeader()
{
    if (!HasMagic(g_big.header)) return FILE_STATUS_OPEN_FAILED;
    uint32_t count = LittleEndian_U32(g_big.header + 4);
    // With a 36-byte header and 24 bytes an entry, 10 entries need a file of at least 276 bytes.
    // The 64-bit product keeps a huge count from wrapping to a small size.
    uint64_t dirEnd = BIGFILE_HEADER_SIZE + (uint64_t)count * BIGFILE_ENTRY_SIZE;
    if (dirEnd > g_big.fileSize) return FILE_STATUS_READ_ERROR;
    g_big.count = count;
    g_big.dataBase = LittleEndian_U32(g_big.header + 8);
    return FILE_STATUS_OK;
}

// ---- asynchronous open ------------------------------------------------------

void AsyncFail(int status, int error)
{
    // Copied first, since ClearOpenState wipes both and the callback still needs them.
    FileHandle h = g_big.handle;
    FileAsyncCallback cb = g_big.callback;
    File_Close(h);
    FreeBlock();
    ClearOpenState();
    // Comes after the state is cleared, so both callbacks find the archive closed and may open
    // another. The handle passed on below is already closed.
    BigFile_ReportError(error);
    if (cb) cb(nullptr, 0, h, status);
}

void AsyncDirectoryDone(void *, uint32_t, FileHandle, int32_t)
{
    if (!g_big.opening) return;
    uint8_t *bytes = static_cast<uint8_t *>(g_big.block);
    if (g_big.count && !DecodeDirectory(bytes + BIGFILE_HEADER_SIZE, g_big.count, g_big.dataBase, g_big.fileSize)) {
        AsyncFail(FILE_STATUS_FAILED, BIGFILE_ERR_DIRECTORY);
        return;
    }
    g_big.directory = g_big.count ? reinterpret_cast<BigFileEntry *>(bytes + BIGFILE_HEADER_SIZE) : nullptr;
    if (g_big.countPointer) *g_big.countPointer = g_big.count;
    // Lowered before the callback runs, which can then look up and read entries. The callback is
    // copied and cleared as well, so it runs once and may itself close the archive.
    g_big.opening = 0;
    FileAsyncCallback cb = g_big.callback;
    g_big.callback = nullptr;
    g_big.countPointer = nullptr;
    if (cb) cb(nullptr, 0, g_big.handle, 0);
}

// First step of the asynchronous open: checks the header and queues the read that ends in
// AsyncDirectoryDone. Failures go through AsyncFail, because the caller already has its return
// value.
void AsyncHeaderDone(void *, uint32_t, FileHandle, int32_t)
{
    if (!g_big.opening) return;
    int st = CheckHeader();
    if (st == FILE_STATUS_OPEN_FAILED) {
        AsyncFail(FILE_STATUS_OPEN_FAILED, BIGFILE_ERR_NOT_BIGF);
        return;
    }
    if (st != FILE_STATUS_OK) {
        AsyncFail(st, BIGFILE_ERR_DIRECTORY);
        return;
    }
    // Header and directory again, in whole sectors; only what the file
    // holds is read.
    uint64_t need = BIGFILE_HEADER_SIZE + (uint64_t)g_big.count * BIGFILE_ENTRY_SIZE;
    // If a sector were 2048 bytes, 100 entries would need 36 + 2400 = 2436, rounded up to 4096.
    // From a file of 3000 bytes only 3000 are asked for, while the block still has 4096.
    uint64_t rounded = (need + BIGFILE_SECTOR - 1) / BIGFILE_SECTOR * BIGFILE_SECTOR;
    uint64_t toRead = rounded < g_big.fileSize ? rounded : g_big.fileSize;
    if (rounded > 0xFFFFFFFFull) {
        AsyncFail(FILE_STATUS_FAILED, BIGFILE_ERR_DIRECTORY);
        return;
    }
    g_big.block = Heap_AllocHigh((uint32_t)rounded);
    if (!g_big.block) {
        AsyncFail(FILE_STATUS_FAILED, BIGFILE_ERR_DIRECTORY);
        return;
    }
    // The header read moved the file position, and this read starts over from the beginning.
    st = File_Seek(g_big.handle, 0, FILE_SEEK_START, nullptr);
    if (st == FILE_STATUS_OK) st = File_ReadAsync(g_big.handle, g_big.block, (uint32_t)toRead, AsyncDirectoryDone);
    if (st != FILE_STATUS_OK) AsyncFail(st, BIGFILE_ERR_DIRECTORY);
}

} // namespace

int32_t BigFile_GetDefaults(BigFileParams *params)
{
    int32_t tag = System_GetModuleTag("BigFile.cpp");
    if (!params) return tag;
    params->tag = tag;
    params->errorCallback = nullptr;
    params->userValue = 0;
    return tag;
}

// Clears the state without closing anything, so an open archive has to be closed before a repeated
// call.
void BigFile_Init(BigFileParams *params)
{
    BigFileParams p;
    if (params) p = *params;
    else BigFile_GetDefaults(&p);
    std::memset(&g_big, 0, sizeof(g_big));
    // Needed after the memset because a closed archive has handle -1, not 0.
    ClearOpenState();
    g_big.errorCallback = p.errorCallback;
    g_big.userValue = p.userValue;
    Destruct_Push(Destruct_GetMainStack(), BigFile_DeInit);
    g_big.initialised = 1;
}

void BigFile_DeInit()
{
    if (g_big.open) {
        // Nothing may complete into freed memory: finish what is queued.
        if (File_IsOpen(g_big.handle)) File_WaitAsync(g_big.handle, 0);
        // Asked again because waiting can run the completion functions, and a failed asynchronous
        // open closes and clears everything itself.
        if (g_big.open) {
            File_Close(g_big.handle);
            FreeBlock();
        }
        ClearOpenState();
    }
    g_big.initialised = 0;
}

int BigFile_IsInitialised() { return g_big.initialised; }

void BigFile_SetErrorCallback(BigFileErrorCallback callback, int32_t userValue)
{
    g_big.errorCallback = callback;
    g_big.userValue = userValue;
}

void BigFile_ReportError(int32_t code)
{
    if (g_big.errorCallback) g_big.errorCallback(code, g_big.userValue);
}

int BigFile_IsOpen() { return g_big.open; }
FileHandle BigFile_GetFileHandle() { return g_big.open ? g_big.handle : -1; }

// Has the directory in memory before it returns. open is raised last, so a failure only has to
// close the handle, free any block and clear the state; the error is reported after that.
int BigFile_Open(const char *path, uint32_t *outCount, uint32_t flags)
{
    if (g_big.open) {
        BigFile_ReportError(BIGFILE_ERR_OPEN);
        return FILE_STATUS_OPEN_FAILED;
    }
    FileHandle h = -1;
    uint32_t size = 0;
    int st = File_Open(&h, path, &size, flags | FILE_FLAG_READ);
    if (st != FILE_STATUS_OK) {
        BigFile_ReportError(BIGFILE_ERR_OPEN);
        return st;
    }
    g_big.handle = h;
    g_big.fileSize = size;

    // A file opened for asynchronous use gets its header through a queued read without a callback,
    // waited for at once.
    if (flags & FILE_FLAG_ASYNC) {
        st = File_ReadAsync(h, g_big.header, BIGFILE_HEADER_SIZE, nullptr);
        if (st == FILE_STATUS_OK) File_WaitAsync(h, 0);
    } else {
        st = File_Read(h, g_big.header, BIGFILE_HEADER_SIZE);
    }
    if (st != FILE_STATUS_OK) {
        File_Close(h);
        ClearOpenState();
        BigFile_ReportError(BIGFILE_ERR_HEADER);
        return st;
    }
    st = CheckHeader();
    if (st == FILE_STATUS_OPEN_FAILED) {
        File_Close(h);
        ClearOpenState();
        BigFile_ReportError(BIGFILE_ERR_NOT_BIGF);
        return FILE_STATUS_OPEN_FAILED;
    }
    if (st != FILE_STATUS_OK) {
        File_Close(h);
        ClearOpenState();
        BigFile_ReportError(BIGFILE_ERR_DIRECTORY);
        return st;
    }

    uint32_t dirBytes = g_big.count * BIGFILE_ENTRY_SIZE; // fits: checked against the file size
    // An empty archive is valid: it has no block, and directory stays null.
    if (dirBytes) {
        g_big.block = Heap_AllocHigh(dirBytes);
        if (!g_big.block) {
            File_Close(h);
            ClearOpenState();
            BigFile_ReportError(BIGFILE_ERR_DIRECTORY);
            return FILE_STATUS_FAILED;
        }
        st = File_Read(h, g_big.block, dirBytes);
        if (st == FILE_STATUS_OK &&
            !DecodeDirectory(static_cast<uint8_t *>(g_big.block), g_big.count, g_big.dataBase, g_big.fileSize))
            st = FILE_STATUS_FAILED;
        if (st != FILE_STATUS_OK) {
            File_Close(h);
            FreeBlock();
            ClearOpenState();
            BigFile_ReportError(BIGFILE_ERR_DIRECTORY);
            return st;
        }
        g_big.directory = static_cast<BigFileEntry *>(g_big.block);
    }
    g_big.open = 1;
    if (outCount) *outCount = g_big.count;
    return FILE_STATUS_OK;
}

// FILE_STATUS_OK only means that the first read is queued; the outcome comes through the callback,
// with status 0 for success. Failures met before that are returned and do not reach the callback.
int BigFile_OpenAsync(const char *path, uint32_t *countPointer, FileAsyncCallback callback)
{
    if (g_big.open) {
        BigFile_ReportError(BIGFILE_ERR_OPEN);
        return FILE_STATUS_OPEN_FAILED;
    }
    // Set before the read is queued, because the completion functions ignore a call that finds it
    // at 0.
    g_big.opening = 1;
    FileHandle h = -1;
    uint32_t size = 0;
    int st = File_Open(&h, path, &size, BIGFILE_OPEN_FLAGS_ASYNC);
    if (st != FILE_STATUS_OK) {
        ClearOpenState();
        BigFile_ReportError(BIGFILE_ERR_OPEN);
        return st;
    }
    g_big.handle = h;
    g_big.fileSize = size;
    // The first sector, or the whole file when it is shorter.
    uint32_t first = size < BIGFILE_SECTOR ? size : BIGFILE_SECTOR;
    // In a file shorter than the header, the bytes it lacks read as zero instead of as remains of
    // an earlier archive.
    std::memset(g_big.header, 0, sizeof(g_big.header));
    st = File_ReadAsync(h, g_big.header, first, AsyncHeaderDone);
    if (st != FILE_STATUS_OK) {
        File_Close(h);
        ClearOpenState();
        BigFile_ReportError(BIGFILE_ERR_HEADER);
        return st;
    }
    g_big.callback = callback;
    g_big.countPointer = countPointer;
    g_big.open = 1;
    return FILE_STATUS_OK;
}

// A busy file leaves the archive open and intact, so the caller can try again. Any other result of
// File_Close drops the directory and the state, even when an error is returned.
int BigFile_Close()
{
    if (!g_big.open) {
        BigFile_ReportError(BIGFILE_ERR_CLOSE);
        return FILE_STATUS_FAILED;
    }
    if (File_WaitAsync(g_big.handle, 1) != FILE_STATUS_OK) {
        BigFile_ReportError(BIGFILE_ERR_CLOSE);
        return FILE_STATUS_BUSY;
    }
    int st = File_Close(g_big.handle);
    if (st == FILE_STATUS_BUSY) {
        BigFile_ReportError(BIGFILE_ERR_CLOSE);
        return st;
    }
    FreeBlock();
    ClearOpenState();
    if (st != FILE_STATUS_OK) BigFile_ReportError(BIGFILE_ERR_CLOSE);
    return st;
}

int BigFile_GetCount(uint32_t *outCount)
{
    if (!Ready()) return FILE_STATUS_FAILED;
    if (outCount) *outCount = g_big.count;
    return FILE_STATUS_OK;
}

// Linear search that gives the first of equal names, or -1. Names passed on the way are
// lower-cased in the directory itself, so BigFile_GetEntry shows them that way afterwards.
int32_t BigFile_Find(const char *name)
{
    if (!Ready() || !name) return -1;
    for (uint32_t i = 0; i < g_big.count; i++) {
        BigFileEntry *e = &g_big.directory[i];
        LowerName(e->name);
        if (NameMatches(e->name, name)) return (int32_t)i;
    }
    return -1;
}

// Points into the directory block, so it is good only until the archive is closed.
BigFileEntry *BigFile_GetEntry(int32_t index) { return const_cast<BigFileEntry *>(EntryAt(index)); }

// A null outSize turns this into a plain test of the index.
int BigFile_GetSize(int32_t index, uint32_t *outSize)
{
    const BigFileEntry *e = EntryAt(index);
    if (!e) return FILE_STATUS_FAILED;
    if (outSize) *outSize = e->size;
    return FILE_STATUS_OK;
}

int BigFile_GetFileOffset(int32_t index, uint32_t *outOffset)
{
    const BigFileEntry *e = EntryAt(index);
    if (!e) return FILE_STATUS_FAILED;
    if (outOffset) *outOffset = g_big.dataBase + e->offset; // inside the file: checked at open
    return FILE_STATUS_OK;
}

// Needs only the handle, so it can be asked during an asynchronous open too.
int BigFile_GetArchiveSize(uint32_t *outSize)
{
    if (!g_big.open) return FILE_STATUS_FAILED;
    return File_GetSize(g_big.handle, outSize);
}

namespace {

// Seeks the archive to `offset` bytes into an entry.
int SeekEntry(const BigFileEntry *e, uint32_t offset)
{
    uint64_t target = (uint64_t)g_big.dataBase + e->offset + offset;
    // File_Seek is given a signed 32-bit position, so data starting beyond 0x7FFFFFFF is refused
    // instead of being cut to a wrong place.
    if (target > 0x7FFFFFFFull) return FILE_STATUS_SEEK_ERROR;
    return File_Seek(g_big.handle, (int32_t)target, FILE_SEEK_START, nullptr);
}

} // namespace

// Entries share one file position, so a read seeks first and does not depend on where the one
// before ended.
int BigFile_Read(int32_t index, void *buffer, uint32_t offset, uint32_t length)
{
    const BigFileEntry *e = EntryAt(index);
    if (!e) {
        BigFile_ReportError(BIGFILE_ERR_READ);
        return FILE_STATUS_FAILED;
    }
    int st = SeekEntry(e, offset);
    if (st == FILE_STATUS_OK) st = File_Read(g_big.handle, buffer, length);
    if (st != FILE_STATUS_OK) BigFile_ReportError(BIGFILE_ERR_READ);
    return st;
}

// buffer has to stay valid until the read completes. Only a bad index goes to the error callback;
// the seek and queueing statuses are just returned.
int BigFile_ReadAsync(int32_t index, void *buffer, uint32_t offset, uint32_t length, FileAsyncCallback callback)
{
    const BigFileEntry *e = EntryAt(index);
    if (!e) {
        BigFile_ReportError(BIGFILE_ERR_READ);
        return FILE_STATUS_FAILED;
    }
    int st = SeekEntry(e, offset);
    if (st != FILE_STATUS_OK) return st;
    return File_ReadAsync(g_big.handle, buffer, length, callback);
}

int BigFile_Wait(int onlyAsk)
{
    if (!g_big.open) return FILE_STATUS_FAILED;
    int st = File_WaitAsync(g_big.handle, onlyAsk);
    if (onlyAsk) return st;
    // The header's completion queues a second read, so one wait may not cover the whole open.
    // Polling goes on until opening drops, by success or failure.
    while (g_big.opening) {
        File_PollAsync();
    }
    // A failed open has closed its handle by now, which leaves nothing to wait for.
    return g_big.open ? File_WaitAsync(g_big.handle, 0) : FILE_STATUS_OK;
}

// ---- archive images in memory ------------------------------------------------

namespace {

// The count when the image is a BIGF image whose directory fits, else 0.
uint32_t ImageCount(const void *image, uint32_t imageSize)
{
    if (!image || imageSize < BIGFILE_HEADER_SIZE) return 0;
    const uint8_t *p = static_cast<const uint8_t *>(image);
    if (!HasMagic(p)) return 0;
    uint32_t count = LittleEndian_U32(p + 4);
    if (BIGFILE_HEADER_SIZE + (uint64_t)count * BIGFILE_ENTRY_SIZE > imageSize) return 0;
    return count;
}

// Checks the image anew; a bad one counts as 0 entries, so any index into it gives null.
const uint8_t *ImageEntry(const void *image, uint32_t imageSize, int32_t index)
{
    uint32_t count = ImageCount(image, imageSize);
    if (index < 0 || (uint32_t)index >= count) return nullptr;
    return static_cast<const uint8_t *>(image) + BIGFILE_HEADER_SIZE + (uint64_t)index * BIGFILE_ENTRY_SIZE;
}

// True when the entry's bytes lie inside the image.
bool EntryInside(const void *image, uint32_t imageSize, const uint8_t *entry)
{
    // An image's directory stays little-endian, so size and offset are decoded at each use, not
    // once as in DecodeDirectory.
    uint32_t dataBase = LittleEndian_U32(static_cast<const uint8_t *>(image) + 8);
    return (uint64_t)dataBase + LittleEndian_U32(entry + 20) + LittleEndian_U32(entry + 16) <= imageSize;
}

} // namespace

uint32_t BigFile_MemGetCount(const void *image, uint32_t imageSize) { return ImageCount(image, imageSize); }

// Fails an image cut off before the end of some entry's data. Empty and unrecognised images answer
// 0 as well.
int BigFile_MemIsWhole(const void *image, uint32_t imageSize)
{
    const uint32_t count = ImageCount(image, imageSize);
    for (uint32_t i = 0; i < count; i++)
        if (!EntryInside(image, imageSize, ImageEntry(image, imageSize, (int32_t)i))) return 0;
    return count > 0;
}

// The result points into the image and is no copy, so it lasts only as long as the image does.
void *BigFile_MemGetData(void *image, uint32_t imageSize, int32_t index)
{
    const uint8_t *e = ImageEntry(image, imageSize, index);
    if (!e || !EntryInside(image, imageSize, e)) return nullptr;
    uint32_t dataBase = LittleEndian_U32(static_cast<const uint8_t *>(image) + 8);
    return static_cast<uint8_t *>(image) + dataBase + LittleEndian_U32(e + 20);
}

// Lower-cases the name inside the image, which therefore has to be writable. A name that fills its
// 16 bytes has no terminator, so callers have to bound its length.
const char *BigFile_MemGetName(void *image, uint32_t imageSize, int32_t index)
{
    const uint8_t *e = ImageEntry(image, imageSize, index);
    if (!e) return nullptr;
    char *name = reinterpret_cast<char *>(const_cast<uint8_t *>(e));
    LowerName(name);
    return name;
}

// 0 is also the answer for an entry that is really empty, so it does not by itself show a bad
// index.
uint32_t BigFile_MemGetSize(const void *image, uint32_t imageSize, int32_t index)
{
    const uint8_t *e = ImageEntry(image, imageSize, index);
    if (!e || !EntryInside(image, imageSize, e)) return 0;
    return LittleEndian_U32(e + 16);
}

int32_t BigFile_MemFind(void *image, uint32_t imageSize, const char *name)
{
    if (!name) return -1;
    // The query is held in 16 bytes with its terminator: longer names
    // never match.
    size_t len = strnlen(name, BIGFILE_NAME_SIZE);
    // That makes 15 characters the longest that can match here, whereas BigFile_Find accepts a
    // full 16.
    if (len >= BIGFILE_NAME_SIZE) return -1;
    uint32_t count = ImageCount(image, imageSize);
    // No entries (a null or short image among them): nothing to point into.
    if (count == 0) return -1;
    // ImageCount has shown that the whole directory fits, so the loop walks it without further
    // bounds checks.
    uint8_t *dir = static_cast<uint8_t *>(image) + BIGFILE_HEADER_SIZE;
    for (uint32_t i = 0; i < count; i++) {
        char *stored = reinterpret_cast<char *>(dir + (uint64_t)i * BIGFILE_ENTRY_SIZE);
        LowerName(stored);
        if (NameMatches(stored, name)) return (int32_t)i;
    }
    return -1;
}
