/*
 * Reads an archive of morph tracks into an array with one record per entry, and looks the records
 * up by number. CutsceneMorph_Load fetches the file and passes it to CutsceneMorph_Parse, which
 * takes over the image whether it succeeds or not. Image and records are held together and freed
 * together by CutsceneMorph_Free.
 */
#include "game/characters/CutsceneMorph.h"

#include "Core/file/BigFile.h"
#include "Core/file/LittleEndian.h"
#include "Core/system/Heap.h"

#include <cstdio>

namespace {

constexpr FileId kCutsceneFile = 95;
const char *const kCutsceneNames[ANIMBANK_CUTSCENE_MORPHS] = {
    "ANG_00_MOK", "ANG_01_MOK", "BLK_00_MOK", "BLK_01_MOK", "BLK_02_MOK", "HAP_00_MOK", "HAP_01_MOK",
    "HAP_02_MOK", "HAP_03_MOK", "SAD_00_MOK", "SAD_01_MOK", "SPC_00_MOK", "SPC_01_MOK"};

struct State {
    void *cutsceneImage;
    MorphTrackSet *cutscene;
    uint32_t cutsceneCount;
};
State s;

} // namespace

int CutsceneMorph_Parse(void *image, uint32_t size, const char *name)
{
    // The previous set goes first, even if the new image is then refused, so the image passed in
    // must not be the one already held.
    CutsceneMorph_Free();
    uint32_t entries = image ? BigFile_MemGetCount(image, size) : 0;
    if (entries == 0) {
        if (image) Heap_Free(image);
        return AnimBank_Refuse(name, "not an archive");
    }
    MorphTrackSet *records = static_cast<MorphTrackSet *>(Heap_Alloc(entries * sizeof(MorphTrackSet)));
    if (!records) {
        Heap_Free(image);
        return AnimBank_Refuse(name, "no memory for the morph records");
    }
    for (uint32_t i = 0; i < entries; i++) {
        const void *data = BigFile_MemGetData(image, size, (int32_t)i);
        // One bad entry refuses the whole archive; the state is set only after every entry was
        // indexed.
        if (MorphTrack_Index(&records[i], data, data ? BigFile_MemGetSize(image, size, (int32_t)i) : 0) !=
            MORPHTRACK_OK) {
            char why[64];
            snprintf(why, sizeof(why), "entry %u: morph track past its entry", i);
            Heap_Free(records);
            Heap_Free(image);
            return AnimBank_Refuse(name, why);
        }
    }
    s.cutsceneImage = image;
    s.cutscene = records;
    s.cutsceneCount = entries;
    return 0;
}

int CutsceneMorph_Load()
{
    // Freed before loading, so the old and new images are not on the heap at the same time.
    CutsceneMorph_Free();
    uint32_t size;
    void *image = AnimBank_LoadFile(kCutsceneFile, &size, 0);
    if (!image) return 1;
    return CutsceneMorph_Parse(image, size, FileTable_GetName(kCutsceneFile));
}

void CutsceneMorph_Free()
{
    if (s.cutscene) Heap_Free(s.cutscene);
    if (s.cutsceneImage) Heap_Free(s.cutsceneImage);
    s.cutscene = nullptr;
    s.cutsceneImage = nullptr;
    s.cutsceneCount = 0;
}

int CutsceneMorph_GetCount() { return ANIMBANK_CUTSCENE_MORPHS; }

int CutsceneMorph_GetIndex(int i) { return (i >= 0 && i < ANIMBANK_CUTSCENE_MORPHS) ? i : -1; }

const char *CutsceneMorph_GetName(int i) { return CutsceneMorph_GetIndex(i) < 0 ? nullptr : kCutsceneNames[i]; }

const MorphTrackSet *CutsceneMorph_Get(int i)
{
    // The name table has a fixed length but the archive may hold fewer entries, so the index has
    // to be within both.
    if (CutsceneMorph_GetIndex(i) < 0 || (uint32_t)i >= s.cutsceneCount) return nullptr;
    return &s.cutscene[i];
}
