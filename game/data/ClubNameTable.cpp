#include "game/data/ClubNameTable.h"

namespace {
// Until the data generator writes the full table, a handful of clubs.
ClubNameEntry s_entries[] = {
    {1, "KORVALA", "", 0, {}},
    {2, "DUMERINTO", "", 0, {}},
    {3, "BALOSTEN", "", 0, {}},
    {4, "ARVENDOLA", "", 0, {}},
    {5, "MIRASKO", "", 0, {}},
    {6, "TELVARINE", "", 0, {}},
    {7, "OSKADEMO", "", 0, {}},
    {8, "FERUNDALE", "", 0, {}},
};
constexpr int kCount = (int)(sizeof s_entries / sizeof s_entries[0]);
} // namespace

int ClubNameTable_GetCount() { return kCount; }
ClubNameEntry *ClubNameTable_GetEntry(int index) { return (index >= 0 && index < kCount) ? &s_entries[index] : nullptr; }

ClubNameEntry *ClubNameTable_Find(int32_t clubId)
{
    for (ClubNameEntry &e : s_entries)
        if (e.clubId == clubId) return &e;
    return nullptr;
}
