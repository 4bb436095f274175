// The numbered file table: game code names every data file by a FileId
// (0 to 168) and never spells a data path; paths are relative to the
// current file root, in the game's own form ("ini\tw.ini").
#pragma once
#include <cstdint>

#include "Core/file/BigFile.h"
#include "Core/file/File.h"

typedef int32_t FileId;

constexpr int FILETABLE_COUNT = 169;

enum : FileId {
    FILEID_TW_INI = 0,
    FILEID_TW_INI_LOCAL = 1,
    FILEID_CONFIG_INI = 2,
    FILEID_VIEW_INI = 3,
    FILEID_VIDEO_STING = 27,
    FILEID_VIDEO_ATTRACT = 28,
    FILEID_POINTER = 162,
    FILEID_CONFIGPC_INI = 168,
};

// The path of a file id; null outside 0 to 168.
const char *FileTable_GetName(FileId id);
// Loads the file whole (FileWrapper_LoadFile, normal / top of the arena);
// null for an id without a path, an empty file or a full arena.
void *FileTable_LoadFile(FileId id, uint32_t *outSize);
void *FileTable_LoadFileHigh(FileId id, uint32_t *outSize);
// 1 when the file opens for reading (a single attempt, no retry).
int FileTable_Exists(FileId id);

// Archives by number, through the archive wrapper.
int FileTable_OpenArchive(FileId id, uint32_t *outCount);
int FileTable_OpenArchiveFlags(FileId id, uint32_t *outCount, uint32_t flags);
int FileTable_CloseArchive();
// Reads `length` bytes from the start of an entry of the open archive.
int FileTable_ReadEntry(int32_t entry, void *buffer, uint32_t length);
// 0 with the entry's size, or 18.
int FileTable_GetEntrySize(int32_t entry, uint32_t *outSize);
BigFileEntry *FileTable_GetEntry(int32_t entry);
// Entries of the open archive; 0 when none is open.
uint32_t FileTable_GetEntryCount();

struct TextureRecord;

// Textures from data files: the file (or archive entry) is read whole into
// a block at the top of the arena, the texture is named by the file name
// without extension, and the block is freed again. Null when the image
// cannot be made into a texture.
TextureRecord *FileTable_LoadTexture(const char *path);
TextureRecord *FileTable_LoadTextureById(FileId id);
TextureRecord *FileTable_LoadEntryTexture(int32_t entry, uint32_t format, uint32_t flags, int32_t extra);

// The file status as text: "FILE_STATUS_OK" ... "FILE_STATUS_FAILED",
// "UNKNOWN" for codes without a name.
const char *FileTable_GetStatusName(int code);
