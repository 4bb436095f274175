// The game's reads from BIGF archives: thin wrappers over the engine's
// archive module with the same retries and background wait as the plain
// file wrappers (a failure that persists ends the program through the fatal
// run-time report naming the archive).
#pragma once
#include <cstdint>

#include "Core/file/BigFile.h"

struct BigFileWrapperParams {
    int32_t verbose; // default 1
};

typedef void (*BigFileWrapperOpenCallback)(void *buffer, uint32_t length, FileHandle handle, int32_t status);

void BigFileWrapper_GetDefaults(BigFileWrapperParams *params);
// Clears the state; null params take the defaults. Own memory section.
void BigFileWrapper_Init(const BigFileWrapperParams *params);
// 1 when the deinit's memory section balanced the init's.
int BigFileWrapper_DeInit();

// Opens the archive (asynchronously while background loading is on); 0.
int BigFileWrapper_Open(const char *path, uint32_t *outCount, uint32_t flags);
int BigFileWrapper_Close();
// Opens an archive the game can do without (the cutscenes): the same bounded
// attempts as BigFileWrapper_Open, but when all of them fail the failure and
// `consequence` go to the error log and its status is returned, nothing
// left open; the caller goes on without the archive. 0 when open.
int BigFileWrapper_OpenOptional(const char *path, uint32_t *outCount, uint32_t flags, const char *consequence);
// Reads `length` bytes from `offset` in entry `entry`; 0.
int BigFileWrapper_Read(int32_t entry, void *buffer, uint32_t offset, uint32_t length);
// Issues an asynchronous read with the caller's completion until accepted; 0.
int BigFileWrapper_ReadWithCallback(int32_t entry, void *buffer, uint32_t offset, uint32_t length,
                                    FileAsyncCallback callback);
// Starts an asynchronous open; its completion calls `callback` once the
// archive is open (after re-opening it synchronously if the asynchronous
// open failed). 0.
int BigFileWrapper_OpenAsync(const char *path, uint32_t *outCount, BigFileWrapperOpenCallback callback);
// Waits on the archive; with flag 0 also while an asynchronous open is pending.
void BigFileWrapper_WaitOpen(int flag);
int BigFileWrapper_IsOpenPending();

struct TextureRecord;

// Makes a texture from an image file held in memory (`size` bytes), in the
// image's own format with the given flags, named `name` or, when that is
// null, by the path's file name without extension; the texture group
// (`textureGroup`, or the platform's default for 0) goes to the platform's
// texture-group hook. Null when no image reader takes the data.
TextureRecord *BigFileWrapper_CreateTexture(const void *data, uint32_t size, int32_t textureGroup, const char *path,
                                            const char *name, int32_t extra, uint32_t flags);

// The texture name for a file: the file name after the last "\" or "/",
// up to the first "."; at most size - 1 characters. Returns out.
char *BigFileWrapper_GetTextureName(const char *path, char *out, int size);
