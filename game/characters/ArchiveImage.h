// Entries of an archive image held whole in memory, as the character loaders
// read them: bytes, texture names and textures by entry index.
#pragma once
#include <cstdint>

#include "Core/file/BigFile.h"

struct TextureRecord;

// The entry's bytes and size; null and 0 without an image or for an entry
// it does not have.
void *ArchiveImage_Entry(void *image, uint32_t imageSize, int index, uint32_t *size);
// The entry's name as a texture name: at most 16 characters, terminated
// (empty when the entry has none).
void ArchiveImage_EntryName(void *image, uint32_t imageSize, int index, char out[BIGFILE_NAME_SIZE + 1]);
// A texture made from the entry and named by it; null when the entry is
// absent or its picture unreadable.
TextureRecord *ArchiveImage_Texture(void *image, uint32_t imageSize, int index);
