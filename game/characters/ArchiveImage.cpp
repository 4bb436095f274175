/*
 * Reads entries of an in-memory archive by index and makes named textures from them, treating a
 * null image as one without entries.
 */
#include "game/characters/ArchiveImage.h"

#include "game/common/BigFileWrapper.h"

#include <cstring>

void *ArchiveImage_Entry(void *image, uint32_t imageSize, int index, uint32_t *size)
{
    *size = image ? BigFile_MemGetSize(image, imageSize, index) : 0;
    return image ? BigFile_MemGetData(image, imageSize, index) : nullptr;
}

void ArchiveImage_EntryName(void *image, uint32_t imageSize, int index, char out[BIGFILE_NAME_SIZE + 1])
{
    const char *name = image ? BigFile_MemGetName(image, imageSize, index) : nullptr;
    // The buffer is one byte longer than the longest copy, so clearing it first leaves a
    // terminator even when the name fills all BIGFILE_NAME_SIZE characters.
    memset(out, 0, BIGFILE_NAME_SIZE + 1);
    if (name) memcpy(out, name, strnlen(name, BIGFILE_NAME_SIZE));
}

TextureRecord *ArchiveImage_Texture(void *image, uint32_t imageSize, int index)
{
    uint32_t size = 0;
    void *data = ArchiveImage_Entry(image, imageSize, index, &size);
    if (!data) return nullptr;
    char name[BIGFILE_NAME_SIZE + 1];
    ArchiveImage_EntryName(image, imageSize, index, name);
    return BigFileWrapper_CreateTexture(data, size, 0, nullptr, name, 0, 0);
}
