// animobjgen <data folder>: writes the animated objects' archive
// "actions\animobj.b64" and reads it back through the game's own archive
// check before it counts as made. Each bank slot with a table gets the
// objects its animation handles: a celebration holds the cup in the right
// hand and a towel in the left over most of its length; every other
// animation of the generated catalogue handles nothing, so its table holds
// only the terminator.
#include "tools/character/AnimObjWriter.h"

#include "Core/file/BigFile.h"
#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/System.h"
#include "game/characters/AnimIdRuns.h"
#include "game/characters/AnimObjects.h"
#include "tools/datagen/anim/AnimCatalogue.h"

#include <cstdio>
#include <string>

namespace {

constexpr int kLeftHand = 15, kRightHand = 29;
constexpr int kTowelType = 0;

int IdOfSlot(int slot)
{
    for (const AnimIdRun &r : kAnimIdRuns)
        if (slot >= r.slot && slot <= r.slot + (r.last - r.first)) return r.first + (slot - r.slot);
    return -1;
}

std::vector<AnimObjWindow> Windows(int slot)
{
    const int id = IdOfSlot(slot);
    if (id < 0) return {};
    const AnimRole role = AnimCatalogue_MatchRole(id);
    if (role.family != FAM_CELEBRATE) return {};
    // Bank times are milliseconds from the animation's start (its one part
    // starts at frame 0).
    const float length = (float)role.length;
    return {{ANIMOBJECTS_VARIANT_TYPE, kRightHand, 0.1f * length, 0.9f * length},
            {kTowelType, kLeftHand, 0.2f * length, 0.7f * length}};
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: animobjgen <data folder>\n");
        return 2;
    }
    printf("animobjgen: building the animated objects\n");
    std::vector<std::vector<AnimObjWindow>> tables(ANIMOBJWRITER_TABLES);
    int withObjects = 0;
    for (const AnimObjSlotTable &t : AnimObjWriter_SlotTables()) {
        tables[(size_t)(t.entry - 24)] = Windows(t.slot);
        if (!tables[(size_t)(t.entry - 24)].empty()) ++withObjects;
    }
    printf("animobjgen: %d of %zu attachment tables hold objects\n", withObjects, AnimObjWriter_SlotTables().size());
    const std::vector<uint8_t> image = BigWriter_Build(AnimObjWriter_Archive(tables));

    // The blob check relocates a copy of each model on the heap.
    Destruct_Init(nullptr);
    SystemParams sp;
    System_GetDefaults(&sp);
    System_Init(&sp);
    HeapParams hp;
    Heap_GetDefaults(&hp);
    hp.arenaSize = 1u << 20;
    Heap_Init(&hp);
    int entry = -1;
    const int check = AnimObjects_CheckArchive(image.data(), (uint32_t)image.size(), &entry);
    if (check != ANIMOBJECTS_ARCHIVE_OK) {
        fprintf(stderr, "animobjgen: the archive does not pass the check (%d at entry %d)\n", check, entry);
        return 1;
    }
    std::string error;
    if (!BigWriter_WriteFile(std::string(argv[1]) + "/actions/animobj.b64", image, &error)) {
        fprintf(stderr, "animobjgen: actions/animobj.b64: %s\n", error.c_str());
        return 1;
    }
    printf("animobjgen: actions/animobj.b64 written (%u entries)\n",
           BigFile_MemGetCount(image.data(), (uint32_t)image.size()));
    return 0;
}
