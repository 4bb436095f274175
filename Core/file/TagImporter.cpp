/*
 * Reads a tagged chunk image in place, keeping its position in the caller's TagImporter; s_tag
 * holds just the module's parameters and init flag. TagImporter_Begin sets the image and its size,
 * after which chunks are reached by cursor, index or tag. These paths go through
 * TagImporter_GetCount, which gives 0 unless the whole table fits, so a loop bounded by it can
 * read table entries without checking again. A chunk's own bytes are checked later, in ReadEntry.
 * Chunk data and names point into the image, so the image must outlive them.
 */
#include "Core/file/TagImporter.h"

#include "Core/system/Destruct.h"
#include "Core/system/System.h"
#include "platform/os/LittleEndian.h"

#include <cstring>

namespace {

struct TagImporterState {
    TagImporterParams params;
    int initialised;
};

TagImporterState s_tag;

bool HeaderFits(const TagImporter *im)
{
    return im && im->image && im->imageSize >= TAGIMPORTER_HEADER_SIZE;
}

uint32_t DeclaredCount(const TagImporter *im) { return LittleEndian_U32(im->image + 8); }

bool TableFits(const TagImporter *im)
{
    if (!HeaderFits(im)) return false;
    // Summed in 64 bits because the count comes from the file: 0x10000000 entries of 16 bytes
    // would wrap to 0 in 32 bits, and a 16-byte image would seem to hold them.
    uint64_t end = TAGIMPORTER_HEADER_SIZE + (uint64_t)TAGIMPORTER_ENTRY_SIZE * DeclaredCount(im);
    return end <= im->imageSize;
}

// Reads table entry `index` (known to be inside the table). 0 when the
// chunk's bytes do not lie inside the image.
int ReadEntry(const TagImporter *im, uint32_t index, TagChunk *out)
{
    const uint8_t *e = im->image + TAGIMPORTER_HEADER_SIZE + (size_t)index * TAGIMPORTER_ENTRY_SIZE;
    uint32_t offset = LittleEndian_U32(e + 8);
    uint32_t size = LittleEndian_U32(e + 12);
    // The 64-bit sum stops a wrap: offset 0xFFFFFFF0 with size 0x20 would come out as 0x10. A
    // chunk ending exactly at the image's end is accepted.
    if ((uint64_t)offset + size > im->imageSize) return 0;
    out->tag = LittleEndian_U32(e);
    out->version = LittleEndian_U32(e + 4);
    out->size = size;
    out->data = im->image + offset;
    return 1;
}

uint32_t EntryTag(const TagImporter *im, uint32_t index)
{
    return LittleEndian_U32(im->image + TAGIMPORTER_HEADER_SIZE + (size_t)index * TAGIMPORTER_ENTRY_SIZE);
}

// One string table: 0 when every item lies inside the chunk.
int WalkStringTable(const TagChunk &c)
{
    if (c.size < 4) return 1;
    uint32_t count = LittleEndian_U32(c.data);
    uint32_t pos = 4;
    for (uint32_t i = 0; i < count; i++) {
        uint32_t itemStart = pos;
        // pos never exceeds c.size here, so the unsigned subtraction cannot wrap; the check on
        // used below keeps that true for the next item.
        if (c.size - pos < 8) return 1;
        pos += 8;
        const void *nul = memchr(c.data + pos, 0, c.size - pos);
        if (!nul) return 1;
        uint32_t afterName = (uint32_t)(static_cast<const uint8_t *>(nul) - c.data) + 1;
        // Bytes from the item's start, rounded up to 4. An item at 4 with the name "abcd" has its
        // name at 12 and terminator at 16, so afterName is 17, 13 rounds up to 16 and the next
        // item starts at 20.
        uint32_t used = ((afterName - itemStart) + 3u) & ~3u;
        if (used > c.size - itemStart) {
            // The padding of the last item may end with the chunk.
            if (i + 1 < count) return 1;
            break;
        }
        pos = itemStart + used;
    }
    return 0;
}

} // namespace

// Items vary in length, so the walk starts from item 0 on each call, and a damaged earlier item
// makes the later ones unreachable.
const char *Chunk_GetName(const TagChunk *chunk, uint32_t index)
{
    if (!chunk || !chunk->data || chunk->size < 4) return nullptr;
    const TagChunk &c = *chunk;
    const uint32_t count = LittleEndian_U32(c.data);
    if (index >= count) return nullptr;
    uint32_t pos = 4;
    for (uint32_t i = 0;; i++) {
        const uint32_t itemStart = pos;
        if (c.size - pos < 8) return nullptr;
        pos += 8;
        const void *nul = memchr(c.data + pos, 0, c.size - pos);
        if (!nul) return nullptr;
        // Returned before the padding is checked, so a last name whose padding is cut off by the
        // chunk's end is still found, as WalkStringTable allows.
        if (i == index) return reinterpret_cast<const char *>(c.data + pos);
        const uint32_t afterName = (uint32_t)(static_cast<const uint8_t *>(nul) - c.data) + 1;
        const uint32_t used = ((afterName - itemStart) + 3u) & ~3u;
        if (used > c.size - itemStart) return nullptr;
        pos = itemStart + used;
    }
}

const char *Chunk_GetFirst(const TagChunk *chunk) { return Chunk_GetName(chunk, 0); }

int32_t TagImporter_GetDefaults(TagImporterParams *params)
{
    int32_t tag = System_GetModuleTag("TagImporter.cpp");
    if (params) {
        params->spare = 0;
        params->tag = tag;
    }
    return tag;
}

void TagImporter_Init(TagImporterParams *params)
{
    if (params) s_tag.params = *params;
    else TagImporter_GetDefaults(&s_tag.params);
    Destruct_Push(Destruct_GetMainStack(), TagImporter_DeInit);
    s_tag.initialised = 1;
}

void TagImporter_DeInit() { s_tag.initialised = 0; }

int TagImporter_IsInitialised() { return s_tag.initialised; }

void TagImporter_Begin(TagImporter *importer, uint8_t *image, uint32_t imageSize)
{
    importer->image = image;
    importer->table = image ? image + TAGIMPORTER_HEADER_SIZE : nullptr;
    importer->cursor = 0;
    // A null image gets size 0, so the count is 0 whatever size was passed.
    importer->imageSize = image ? imageSize : 0;
}

void TagImporter_Clear(TagImporter *importer) { memset(importer, 0, sizeof *importer); }

int TagImporter_IsValid(const TagImporter *importer)
{
    // Must come first: it proves that the 16 header bytes can be read before the magic and version
    // are looked at.
    if (!TableFits(importer)) return 0;
    return memcmp(importer->image, "ZRBQ", 4) == 0 && LittleEndian_U32(importer->image + 4) == TAGIMPORTER_VERSION;
}

uint32_t TagImporter_GetCount(const TagImporter *importer)
{
    return TableFits(importer) ? DeclaredCount(importer) : 0;
}

int TagImporter_AtEnd(const TagImporter *importer) { return importer->cursor >= TagImporter_GetCount(importer); }

void TagImporter_Next(TagImporter *importer) { importer->cursor++; }

void TagImporter_Rewind(TagImporter *importer) { importer->cursor = 0; }

int TagImporter_GetChunk(const TagImporter *importer, TagChunk *out, uint32_t index)
{
    memset(out, 0, sizeof *out);
    if (index >= TagImporter_GetCount(importer)) return 0;
    if (!ReadEntry(importer, index, out)) {
        memset(out, 0, sizeof *out);
        return 0;
    }
    return 1;
}

int TagImporter_GetCurrent(const TagImporter *importer, TagChunk *out)
{
    return TagImporter_GetChunk(importer, out, importer->cursor);
}

int TagImporter_FindChunk(const TagImporter *importer, TagChunk *out, uint32_t tag)
{
    uint32_t n = TagImporter_GetCount(importer);
    // The first match decides: if its bytes leave the image the result is 0, even when a later
    // chunk has the same tag. The cursor is not moved.
    for (uint32_t i = 0; i < n; i++)
        if (EntryTag(importer, i) == tag) return TagImporter_GetChunk(importer, out, i);
    memset(out, 0, sizeof *out);
    return 0;
}

// The current chunk is skipped even if it has the tag. With tags 4, 7, 4 and the cursor at 0,
// asking for 4 moves it to 2, and asking again moves it to 3, the end.
void TagImporter_NextWithTag(TagImporter *importer, uint32_t tag)
{
    uint32_t n = TagImporter_GetCount(importer);
    if (importer->cursor >= n) {
        // TagImporter_Next can push the cursor past the count; this brings it back to the end.
        importer->cursor = n;
        return;
    }
    importer->cursor++;
    while (importer->cursor < n && EntryTag(importer, importer->cursor) != tag) importer->cursor++;
}

uint8_t *TagImporter_GetTableEnd(const TagImporter *importer)
{
    if (!importer->image) return nullptr;
    // When the table does not fit, the count is 0 and the result is the header's end, image + 16.
    return importer->image + TAGIMPORTER_HEADER_SIZE + (size_t)TAGIMPORTER_ENTRY_SIZE * TagImporter_GetCount(importer);
}

int TagImporter_WalkStringTables(const TagImporter *importer)
{
    uint32_t n = TagImporter_GetCount(importer);
    for (uint32_t i = 0; i < n; i++) {
        TagChunk c;
        if (EntryTag(importer, i) != TAGIMPORTER_TAG_STRINGS) continue;
        // A string table whose bytes leave the image fails the whole walk, while one of another
        // version is passed over.
        if (!TagImporter_GetChunk(importer, &c, i)) return 1;
        if (c.version != TAGIMPORTER_VERSION) continue;
        if (WalkStringTable(c)) return 1;
    }
    return 0;
}

int TagImporter_WalkTag7Chunks(const TagImporter *importer)
{
    uint32_t n = TagImporter_GetCount(importer);
    for (uint32_t i = 0; i < n; i++) {
        TagChunk c;
        if (EntryTag(importer, i) != TAGIMPORTER_TAG_7) continue;
        if (!TagImporter_GetChunk(importer, &c, i)) continue;
    }
    return 0;
}
