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
    // Tables and lists look names up for every row: an index by the 15-bit
    // club id, built on first use (the ids never change, only the names).
    static int16_t index[1 << 15];
    static bool built = false;
    if (!built) {
        for (int i = kCount - 1; i >= 0; i--) index[(uint32_t)s_entries[i].clubId & 0x7FFFu] = (int16_t)(i + 1);
        built = true;
    }
    const int at = index[(uint32_t)clubId & 0x7FFFu] - 1;
    if (at >= 0 && s_entries[at].clubId == clubId) return &s_entries[at];
    for (ClubNameEntry &e : s_entries)
        if (e.clubId == clubId) return &e;
    return nullptr;
}
