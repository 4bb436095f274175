// The club-name table built into the program: one entry per club, whose
// name is a key of the language tables; the abbreviation is used once the
// entry has been renamed. Searched linearly by club id.
#pragma once
#include <cstdint>

struct ClubNameEntry {
    int32_t clubId;
    char name[16];
    char abbrev[4];
    uint8_t renamed;
    uint8_t spare[3];
};

// The number of entries and entry i (null out of range).
int ClubNameTable_GetCount();
ClubNameEntry *ClubNameTable_GetEntry(int index);
// The entry of a club id; null when the table has none.
ClubNameEntry *ClubNameTable_Find(int32_t clubId);
