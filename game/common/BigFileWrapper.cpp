/*
 * Opens, reads and closes an archive through BigFile, handing small attempt functions and their
 * contexts to FileWrapper's retry calls. One static record ties the calls together: opening
 * decides whether BigFileWrapper_Read goes the asynchronous way and keeps the path for later
 * reports. Such a read still blocks until ReadDone has filled in its result, while
 * BigFileWrapper_ReadWithCallback and BigFileWrapper_OpenAsync leave completion to a callback.
 * BigFileWrapper_Init must come before the rest, as it clears the record. Separate helpers name
 * textures and create them from data in memory.
 */
#include "game/common/BigFileWrapper.h"

#include <cstdio>
#include <cstring>

#include "Core/graphics/Texture.h"
#include "Core/system/Clock.h"
#include "game/common/FileWrapper.h"
#include "game/common/MemCheck.h"
#include "game/common/Platform.h"

namespace {

struct ArchiveState {
    BigFileWrapperParams params;
    char path[FILE_MAX_PATH]; // the archive last opened, for reports
    int32_t async;
    int32_t openPending;
    char pendingPath[FILE_MAX_PATH];
    uint32_t *pendingCount;
    BigFileWrapperOpenCallback pendingCallback;
    volatile int32_t done;
    int32_t result;
};

ArchiveState s;
MemCheckSection s_initSection;
MemCheckSection s_deinitSection;

struct OpenContext {
    const char *path;
    uint32_t *outCount;
    uint32_t flags;
};

int OpenAttempt(void *c)
{
    OpenContext *o = (OpenContext *)c;
    return BigFile_Open(o->path, o->outCount, o->flags);
}

int CloseAttempt(void *) { return BigFile_Close(); }

void ReadDone(void *, uint32_t, FileHandle, int32_t status)
{
    // The result is stored before done is raised, because the waiting side takes done as the sign
    // that result is valid.
    s.result = status;
    s.done = 1;
}

struct ReadContext {
    int32_t entry;
    void *buffer;
    uint32_t offset;
    uint32_t length;
    FileAsyncCallback callback;
};

int ReadAttempt(void *c)
{
    ReadContext *r = (ReadContext *)c;
    if (!s.async)
        return BigFile_Read(r->entry, r->buffer, r->offset, r->length);
    // Cleared on every attempt and before the read starts, so neither an earlier attempt's
    // completion nor an early one of this read is mistaken or wiped out.
    s.done = 0;
    s.result = 0;
    int status = BigFile_ReadAsync(r->entry, r->buffer, r->offset, r->length, ReadDone);
    // A read that would not start is reported at once instead of being waited for.
    if (status != 0)
        return status;
    return FileWrapper_BackgroundWaitFor(&s.done, &s.result, r->length);
}

int ReadWithCallbackAttempt(void *c)
{
    ReadContext *r = (ReadContext *)c;
    // The status covers only the start of the read, so only a failed start is returned to the
    // retry call; the outcome of the transfer goes to the caller's callback.
    return BigFile_ReadAsync(r->entry, r->buffer, r->offset, r->length, r->callback);
}

int OpenAsyncAttempt(void *);

void OpenAsyncDone(void *buffer, uint32_t length, FileHandle handle, int32_t status)
{
    // Cleared before the callback runs, so a callback that asks BigFileWrapper_IsOpenPending gets
    // 0.
    s.openPending = 0;
    if (status != 0) {
        // The asynchronous open failed: open again the plain way, then tell
        // the caller as for a successful open, so it never waits in vain.
        OpenContext o = {s.pendingPath, s.pendingCount, FILE_FLAG_ASYNC};
        FileWrapper_Retry(OpenAttempt, &o, "Open", s.pendingPath, 1);
        status = 0;
    }
    if (s.pendingCallback)
        s.pendingCallback(buffer, length, handle, status);
}

int OpenAsyncAttempt(void *)
{
    return BigFile_OpenAsync(s.pendingPath, s.pendingCount, OpenAsyncDone);
}

// "archive" entry "name", for the report of a read that keeps failing.
void EntryLabel(int32_t entry, char *out, size_t size)
{
    BigFileEntry *e = BigFile_GetEntry(entry);
    char name[BIGFILE_NAME_SIZE + 1] = "?";
    if (e) {
        // The stored name is copied at its full fixed length and ended by hand, so it need not
        // carry an end of its own. An entry that is not found is labelled with a question mark.
        memcpy(name, e->name, BIGFILE_NAME_SIZE);
        name[BIGFILE_NAME_SIZE] = 0;
    }
    // The outer quotes are left off, so that quotes put around the whole label give the path and
    // the entry name each a pair.
    snprintf(out, size, "%s\" entry \"%s", s.path, name);
}

} // namespace

void BigFileWrapper_GetDefaults(BigFileWrapperParams *params) { params->verbose = 1; }

void BigFileWrapper_Init(const BigFileWrapperParams *params)
{
    MemCheck_BeginSection(&s_initSection, "BigFileWrapper_Init");
    memset(&s, 0, sizeof(s));
    if (params)
        s.params = *params;
    else
        BigFileWrapper_GetDefaults(&s.params);
    MemCheck_EndSection(&s_initSection);
}

int BigFileWrapper_DeInit()
{
    MemCheck_BeginSection(&s_deinitSection, "BigFileWrapper_DeInit");
    s.openPending = 0;
    s.async = 0;
    MemCheck_EndSection(&s_deinitSection);
    // The result compares the two memory sections, the one around the start-up and the one around
    // this shut-down.
    return MemCheck_IsBalanced(&s_initSection, &s_deinitSection);
}

namespace {
// An open's context: asynchronous while background loading is on; the path
// kept for the close's report.
OpenContext StartOpen(const char *path, uint32_t *outCount, uint32_t flags)
{
    // The mode is decided anew for each open and holds for the reads that follow, even if
    // background loading is switched in between.
    s.async = 0;
    if (FileWrapper_IsBackground()) {
        flags |= FILE_FLAG_ASYNC;
        s.async = 1;
    }
    snprintf(s.path, sizeof(s.path), "%s", path ? path : "");
    return OpenContext{path, outCount, flags};
}
} // namespace

int BigFileWrapper_Open(const char *path, uint32_t *outCount, uint32_t flags)
{
    OpenContext o = StartOpen(path, outCount, flags);
    // The retry call's result is not passed on: this function returns 0 whatever it was.
    // BigFileWrapper_OpenOptional is the variant that hands the status back.
    FileWrapper_Retry(OpenAttempt, &o, "Open", path, 1);
    return 0;
}

int BigFileWrapper_OpenOptional(const char *path, uint32_t *outCount, uint32_t flags, const char *consequence)
{
    OpenContext o = StartOpen(path, outCount, flags);
    const int status = FileWrapper_RetryOptional(OpenAttempt, &o, "Open", path, consequence);
    // After a failed optional open no asynchronous archive is in use, so the mode is reset as it
    // is on closing.
    if (status != 0)
        s.async = 0;
    return status;
}

int BigFileWrapper_Close()
{
    FileWrapper_Retry(CloseAttempt, nullptr, "Close", s.path, 1);
    s.async = 0;
    return 0;
}

int BigFileWrapper_Read(int32_t entry, void *buffer, uint32_t offset, uint32_t length)
{
    ReadContext r = {entry, buffer, offset, length, nullptr};
    char label[FILE_MAX_PATH + 24];
    // The label is made before the first attempt and cut to fit its buffer if the path and name
    // are too long together.
    EntryLabel(entry, label, sizeof(label));
    FileWrapper_Retry(ReadAttempt, &r, "Read", label, 0);
    return 0;
}

int BigFileWrapper_ReadWithCallback(int32_t entry, void *buffer, uint32_t offset, uint32_t length,
                                    FileAsyncCallback callback)
{
    ReadContext r = {entry, buffer, offset, length, callback};
    char label[FILE_MAX_PATH + 24];
    EntryLabel(entry, label, sizeof(label));
    FileWrapper_Retry(ReadWithCallbackAttempt, &r, "Read", label, 0);
    return 0;
}

int BigFileWrapper_OpenAsync(const char *path, uint32_t *outCount, BigFileWrapperOpenCallback callback)
{
    // Everything OpenAsyncDone reads is stored before the open starts. There is a single set of
    // pending fields, so a second call before completion replaces the first one's path, count and
    // callback.
    s.openPending = 1;
    snprintf(s.pendingPath, sizeof(s.pendingPath), "%s", path ? path : "");
    snprintf(s.path, sizeof(s.path), "%s", s.pendingPath);
    s.pendingCount = outCount;
    s.pendingCallback = callback;
    s.async = 1;
    FileWrapper_Retry(OpenAsyncAttempt, nullptr, "Open", s.pendingPath, 1);
    return 0;
}

void BigFileWrapper_WaitOpen(int flag)
{
    // A nonzero flag skips the polling below. With flag 0 the loop ends on completion or after
    // 3000 rounds, so the open may still be pending on return and BigFileWrapper_IsOpenPending
    // tells which.
    BigFile_Wait(0);
    // The completion runs from a poll; a few seconds is far beyond any open.
    for (int n = 0; flag == 0 && s.openPending && n < 3000; n++) {
        File_PollAsync();
        // Looked at again after the poll, so that no sleep follows the poll that completed the
        // open.
        if (s.openPending)
            Clock_Sleep(1);
    }
}

int BigFileWrapper_IsOpenPending() { return s.openPending; }

TextureRecord *BigFileWrapper_CreateTexture(const void *data, uint32_t size, int32_t textureGroup, const char *path,
                                            const char *name, int32_t extra, uint32_t flags)
{
    char fileName[BIGFILE_NAME_SIZE + 1];
    if (!name)
        name = BigFileWrapper_GetTextureName(path, fileName, sizeof(fileName));
    TextureRecord *texture = Texture_Load(data, size, name, 0, flags, extra);
    // A textureGroup of 0 stands for the platform's current group. The hook is called whether or
    // not a texture was made.
    Platform_TextureGroupHook(textureGroup ? textureGroup : Platform_GetTextureGroup());
    return texture;
}

// Takes the part after the last slash or backslash, up to its first dot: kits/home.v2.tex gives
// home. The name is cut to size - 1 characters to leave room for the end, and a null path gives an
// empty string.
char *BigFileWrapper_GetTextureName(const char *path, char *out, int size)
{
    if (!out || size <= 0)
        return out;
    out[0] = 0;
    if (!path)
        return out;
    const char *name = path;
    for (const char *p = path; *p; p++)
        if (*p == '\\' || *p == '/')
            name = p + 1;
    int n = 0;
    while (name[n] && name[n] != '.' && n < size - 1) {
        out[n] = name[n];
        n++;
    }
    out[n] = 0;
    return out;
}
