/*
 * Loads one archive of morph tracks and hands out a track set per bank slot. A load drops whatever
 * was held, reads the file and passes the heap block to the parser, which either keeps it with the
 * indexed sets in one static state or refuses it whole. Lookups return pointers into that state,
 * so a later free or reload changes what they show.
 */
#include "game/characters/AnimMorph.h"

#include "Core/file/BigFile.h"
#include "Core/file/LittleEndian.h"
#include "Core/system/Heap.h"

#include <cstring>

namespace {

constexpr FileId kMorphFile[2] = {94, 99};

struct State {
    void *morphImage;
    MorphTrackSet morph[ANIMBANK_SLOTS];
};
State s;

} // namespace

int AnimMorph_Parse(void *image, uint32_t size, const char *name)
{
    AnimMorph_Free();
    uint32_t entries = image ? BigFile_MemGetCount(image, size) : 0;
    const char *bad = nullptr;
    const uint8_t *index = entries ? static_cast<const uint8_t *>(BigFile_MemGetData(image, size, 0)) : nullptr;
    uint32_t indexSize = entries ? BigFile_MemGetSize(image, size, 0) : 0;
    uint32_t n = 0;
    if (entries == 0) bad = "not an archive";
    else if (!index || indexSize < 4) bad = "index entry too short";
    else if ((n = LittleEndian_U32(index)) > (uint32_t)ANIMBANK_SLOTS) bad = "more morph slots than the bank has";
    else if (4ull + 4ull * n > indexSize) bad = "index lists more slots than it holds";
    for (uint32_t i = 0; !bad && i < n; i++) {
        int32_t r = (int32_t)LittleEndian_U32(index + 4 + 4 * i);
        if (r == -1) continue;
        // Entry 0 is the index itself, so value r names entry r + 1. In a file of 5 entries r = 3
        // reads entry 4, while r = 4 is refused.
        if (r < 0 || (uint32_t)r + 1 >= entries) { bad = "slot names an entry not in the file"; break; }
        const void *data = BigFile_MemGetData(image, size, r + 1);
        if (MorphTrack_Index(&s.morph[i], data, data ? BigFile_MemGetSize(image, size, r + 1) : 0) != MORPHTRACK_OK)
            bad = "morph track past its entry";
    }
    // One bad slot refuses the file: the sets indexed so far are cleared, so none outlives the
    // image.
    if (bad) {
        memset(s.morph, 0, sizeof(s.morph));
        if (image) Heap_Free(image);
        return AnimBank_Refuse(name, bad);
    }
    s.morphImage = image;
    return 0;
}

int AnimMorph_Load(int frontEnd)
{
    AnimMorph_Free();
    uint32_t size;
    FileId id = kMorphFile[frontEnd ? 1 : 0];
    void *image = AnimBank_LoadFile(id, &size, 0);
    if (!image) return 1;
    return AnimMorph_Parse(image, size, FileTable_GetName(id));
}

void AnimMorph_Free()
{
    if (s.morphImage) Heap_Free(s.morphImage);
    s.morphImage = nullptr;
    memset(s.morph, 0, sizeof(s.morph));
}

const MorphTrackSet *AnimMorph_Get(int slot)
{
    if (slot < 0 || slot >= AnimBank_GetSlotCount() || slot >= ANIMBANK_SLOTS) return nullptr;
    return &s.morph[slot];
}
