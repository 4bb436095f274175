#include "game/data/ClubNameTable.h"

namespace {
// The entries come from the world generator, with the world they name.
ClubNameEntry s_entries[] = {
#include "generated/ClubNameTableData.inc"
};
constexpr int kCount = (int)(sizeof s_entries / sizeof s_entries[0]);
static_assert(kCount == 368, "the club-name table holds 368 entries");
} // namespace

int ClubNameTable_GetCount() { return kCount; }
ClubNameEntry *ClubNameTable_GetEntry(int index) { return (index >= 0 && index < kCount) ? &s_entries[index] : nullptr; }

ClubNameEntry *ClubNameTable_Find(int32_t clubId)
{
    for (ClubNameEntry &e : s_entries)
        if (e.clubId == clubId) return &e;
    return nullptr;
}
