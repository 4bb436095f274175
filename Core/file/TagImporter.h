// Reader of "ZRBQ" tagged chunk files held whole in memory: a 16-byte header
// (magic, format version 100, chunk count), a table of 16-byte chunk
// descriptions (tag, version, offset from the file start, size) and the
// chunks' bytes. Chunks are handed out as TagChunk descriptions pointing into
// the image; nothing is copied. Every count, offset and size is checked
// against the image size: a chunk or table that does not lie wholly inside
// the image is never handed out.
#pragma once
#include <cstdint>

constexpr uint32_t TAGIMPORTER_VERSION = 100;
constexpr uint32_t TAGIMPORTER_HEADER_SIZE = 16;
constexpr uint32_t TAGIMPORTER_ENTRY_SIZE = 16;
constexpr uint32_t TAGIMPORTER_TAG_STRINGS = 4; // string-table chunks
constexpr uint32_t TAGIMPORTER_TAG_7 = 7;

struct TagChunk {
    uint32_t tag;
    uint32_t version;
    uint32_t size;
    uint8_t *data; // inside the image
};

struct TagImporter {
    uint8_t *image;
    uint8_t *table;   // image + 16
    uint32_t cursor;  // index of the current chunk
    uint32_t imageSize;
};

struct TagImporterParams {
    int32_t spare;
    int32_t tag;
};

int32_t TagImporter_GetDefaults(TagImporterParams *params);
// Pushes TagImporter_DeInit.
void TagImporter_Init(TagImporterParams *params);
void TagImporter_DeInit();
int TagImporter_IsInitialised();

// Starts reading an image of imageSize bytes: table = image + 16, cursor 0.
void TagImporter_Begin(TagImporter *importer, uint8_t *image, uint32_t imageSize);
// All fields 0.
void TagImporter_Clear(TagImporter *importer);
// 1 when the image starts with "ZRBQ", version 100, and its chunk table lies
// inside the image.
int TagImporter_IsValid(const TagImporter *importer);
// The chunk count N; 0 when the header or the table does not fit the image
// (whatever the magic and version say).
uint32_t TagImporter_GetCount(const TagImporter *importer);
// 1 when the cursor is at (or past) the count.
int TagImporter_AtEnd(const TagImporter *importer);
void TagImporter_Next(TagImporter *importer);
void TagImporter_Rewind(TagImporter *importer);
// The chunk at the cursor / at an index: 1, or 0 with a zeroed chunk when
// the index is not below the count or the chunk's bytes leave the image.
int TagImporter_GetCurrent(const TagImporter *importer, TagChunk *out);
int TagImporter_GetChunk(const TagImporter *importer, TagChunk *out, uint32_t index);
// 1 with the first chunk of that tag in table order; 0 when there is none,
// or when that chunk's bytes leave the image.
int TagImporter_FindChunk(const TagImporter *importer, TagChunk *out, uint32_t tag);
// Moves the cursor forward by one, then on to the next chunk of that tag or
// to the end.
void TagImporter_NextWithTag(TagImporter *importer, uint32_t tag);
// The address right after the chunk table (image + 16 + 16 x N).
uint8_t *TagImporter_GetTableEnd(const TagImporter *importer);

// Walk every string-table chunk (tag 4, version 100): a 32-bit item count,
// then per item 8 bytes and a zero-terminated name, the next item at the
// next multiple of 4 after the terminator (from the item start). Changes
// nothing. 0; 1 when an item runs past its chunk (the walk stops there).
int TagImporter_WalkStringTables(const TagImporter *importer);
// Walk every chunk of tag 7, version 100. Changes nothing; 0.
int TagImporter_WalkTag7Chunks(const TagImporter *importer);

// Names in a string-table chunk (laid out as the walk above reads it): the
// name of item `index`, or null when the index is not below the item count
// or an item up to it does not lie inside the chunk (a name is returned only
// with its terminator inside the chunk).
const char *Chunk_GetName(const TagChunk *chunk, uint32_t index);
// The name of item 0.
const char *Chunk_GetFirst(const TagChunk *chunk);
