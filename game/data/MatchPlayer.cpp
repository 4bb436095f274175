/*
 * Keeps a fixed pool of player records for the match, filled from the world database and the
 * competition's fitness values. Callers name a player by side and slot; a map turns that into a
 * record index, so players can trade places without their data moving. Side -1 skips the map and
 * takes the slot as the record index. MatchPlayer_Reset comes before the fills of a new match, and
 * the getters then answer from the records, with a default for a missing record or, in many cases,
 * a value out of range.
 */
#include "game/data/MatchPlayer.h"

#include <cstdio>
#include <cstring>

#include "game/data/Competition.h"
#include "game/data/WorldDb.h"

namespace {
// The names are pointers and not copies, so the strings they point to must outlive the record.
struct Record {
    int32_t playerId;
    const char *firstName;
    const char *surname;
    const char *shortName;
    int32_t age;
    int32_t shirt;
    int32_t borrowedKey;
    int32_t goalkeeper;
    int32_t present;
    int32_t foot;
    int8_t positions[2][4];
    int32_t speciality[2];
    int32_t slots[13];
    int32_t spare;
    int32_t height;
    int32_t appearance[MATCHPLAYER_APPEARANCE_WORDS];
};

const char s_empty[1] = {0};
// Maps an attribute to its place in Record::slots. Attributes 0 to 5 use slots 7 to 12; 6 to 12
// and 13 to 18 both start at slot 0, so attributes 6 and 13 share one slot.
const int kAttributeSlot[MATCHPLAYER_ATTRIBUTES] = {7, 8, 9, 10, 11, 12, 0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 4, 5};
// Fill value, then the valid range (lo > hi: any value).
struct Appearance {
    int32_t fill, lo, hi;
};
// Word 0, for instance, starts at 50 and accepts 0 to 100, while word 4 has lo 1 and hi 0 and so
// accepts any value.
const Appearance kAppearance[MATCHPLAYER_APPEARANCE_WORDS] = {
    {50, 0, 100}, {50, 0, 100}, {1, 0, 5},   {1, 0, 5},   {0, 1, 0},   {1, 0, 5},   {1, 0, 5},   {1, 0, 5},
    {1, 0, 5},    {50, 0, 100}, {50, 0, 100}, {50, 0, 100}, {50, 0, 100}, {50, 0, 100}, {0, 1, 0}, {3, 0, 6},
    {(int32_t)0xFF0000FFu, 1, 0}, {32, 0, 64}, {32, 0, 64}, {32, 0, 64}, {32, 0, 64}, {32, 0, 64}, {32, 0, 64}, {32, 0, 64}};

Record s_records[MATCHPLAYER_RECORDS];
// Set by a fill, by record index; it does not follow a swap.
int32_t s_used[MATCHPLAYER_RECORDS];
int32_t s_map[2][16];
int32_t s_ready;
int32_t s_readyOther;
bool s_mapSet;

// Builds the starting map once, on first use. The sides interleave: position 3 is record 6 for
// side 0 and record 7 for side 1.
void EnsureMap()
{
    if (s_mapSet) return;
    s_mapSet = true;
    for (int side = 0; side < 2; side++)
        for (int p = 0; p < 16; p++) s_map[side][p] = side + 2 * p;
}

// The common gate for side and slot: anything out of range gives -1, which At turns into null.
int32_t Resolve(int side, int slot)
{
    EnsureMap();
    if (side == -1) return (slot >= 0 && slot < MATCHPLAYER_RECORDS) ? slot : -1;
    if (side < 0 || side > 1 || slot < 0 || slot > 15) return -1;
    int32_t r = s_map[side][slot];
    return (r >= 0 && r < MATCHPLAYER_RECORDS) ? r : -1;
}

Record *At(int side, int slot)
{
    int32_t r = Resolve(side, slot);
    return r < 0 ? nullptr : &s_records[r];
}

// An out-of-range value gives the fallback and not the nearest limit: an age of 50 reads as 26,
// not 47.
int32_t Clamped(int32_t v, int32_t lo, int32_t hi, int32_t fallback) { return (v >= lo && v <= hi) ? v : fallback; }

// Attributes 0 to 5 apply to everyone, 6 to 12 to outfield players and 13 upwards to goalkeepers.
// Since the last two groups share slots, this test keeps one from being read or written as the
// other.
bool Applies(const Record &r, int attribute)
{
    if (attribute < 0 || attribute >= MATCHPLAYER_ATTRIBUTES) return false;
    if (attribute <= 5) return true;
    return r.goalkeeper ? attribute >= 13 : attribute <= 12;
}
} // namespace

void MatchPlayer_Reset()
{
    // The records go too: a slot the next fill does not reach must not keep
    // the player of an earlier match (or of an earlier fill without data).
    std::memset((void *)s_records, 0, sizeof s_records);
    // Dropping the flag makes EnsureMap rebuild the map, which undoes the swaps of an earlier
    // match.
    s_mapSet = false;
    EnsureMap();
    for (int32_t &u : s_used) u = 0;
    s_ready = 1;
    s_readyOther = 0;
}

// Goes through the current map, so after a swap it fills the record now mapped to that slot.
// Returns the record index, or -1 with nothing changed.
int32_t MatchPlayer_Fill(int side, int slot, int32_t playerId)
{
    int32_t index = Resolve(side, slot);
    if (index < 0) return -1;
    Record &r = s_records[index];
    std::memset(&r, 0, sizeof r);
    r.playerId = playerId;
    const char *first = WorldDb_GetPlayerFirstName(playerId);
    r.firstName = first ? first : s_empty;
    r.surname = WorldDb_GetPlayerSurname(playerId);
    r.shortName = WorldDb_GetPlayerShortName(playerId);
    r.age = WorldDb_GetPlayerAge(playerId);
    r.shirt = WorldDb_GetPlayerShirt(playerId);
    // Custom players borrow a database key; the custom squads are disabled.
    r.borrowedKey = 10;
    // First position 0 marks a goalkeeper; the flag later decides which attributes can be read and
    // set.
    r.goalkeeper = WorldDb_GetPlayerPosition(playerId, 0) == 0 ? 1 : 0;
    r.present = 1;
    r.foot = WorldDb_GetPlayerFoot(playerId);
    for (int k = 0; k < 2; k++) {
        // Element 0 holds the position and elements 1 to 3 its flags.
        r.positions[k][0] = (int8_t)WorldDb_GetPlayerPosition(playerId, k);
        for (int j = 0; j < 3; j++) r.positions[k][1 + j] = (int8_t)WorldDb_GetPlayerPositionFlag(playerId, k, j);
        r.speciality[k] = WorldDb_GetPlayerSpeciality(playerId, k);
    }
    for (int a = 0; a < MATCHPLAYER_ATTRIBUTES; a++)
        if (WorldDb_IsAttributeApplicable(playerId, a))
            r.slots[kAttributeSlot[a]] = WorldDb_GetPlayerAttribute(playerId, a);
    // Must follow the attribute loop: slot 10 is also where attribute 3 lands, and fitness has to
    // replace it. A negative fitness becomes 100.
    int32_t fitness = Competition_GetPlayerFitness(playerId);
    r.slots[10] = fitness < 0 ? 100 : fitness;
    r.height = WorldDb_GetPlayerHeight(playerId);
    for (int w = 0; w < MATCHPLAYER_APPEARANCE_WORDS; w++) r.appearance[w] = kAppearance[w].fill;
    s_used[index] = 1;
    return index;
}

int32_t MatchPlayer_GetRecordIndex(int side, int slot) { return Resolve(side, slot); }

// Changes one position only; the position that held this record before still points at it, so a
// caller moving players must set both or use MatchPlayer_SwapSlots.
void MatchPlayer_SetRecordIndex(int side, int position, int32_t record)
{
    EnsureMap();
    if (side < 0 || side > 1 || position < 0 || position > 15) return;
    if (record < 0 || record >= MATCHPLAYER_RECORDS) return;
    s_map[side][position] = record;
}

// Exchanges two map entries; the records stay in place, so record indices held elsewhere still
// name the same players.
void MatchPlayer_SwapSlots(int side, int positionA, int positionB)
{
    EnsureMap();
    if (side < 0 || side > 1 || positionA < 0 || positionA > 15 || positionB < 0 || positionB > 15) return;
    int32_t t = s_map[side][positionA];
    s_map[side][positionA] = s_map[side][positionB];
    s_map[side][positionB] = t;
}

int32_t MatchPlayer_GetSquadIndex(int side, int slot)
{
    if (side == -1) return (slot >= 0 && slot < MATCHPLAYER_RECORDS) ? slot / 2 : -1;
    int32_t r = Resolve(side, slot);
    // Reverses the starting map: record 7 on side 1 gives (7 - 1) / 2 = 3. After a swap it
    // therefore tells the original squad place, not the current position.
    return r < 0 ? -1 : (r - side) / 2;
}

// Moves the player data itself and leaves the map and the used flags alone, so a record index now
// names the other player.
void MatchPlayer_SwapRecords(int side, int slotA, int slotB)
{
    Record *a = At(side, slotA);
    Record *b = At(side, slotB);
    if (!a || !b) return;
    Record t = *a;
    *a = *b;
    *b = t;
}

// Returns a record index, to be used with side -1. Cleared records hold id 0, so a search for 0
// can find an empty one.
int32_t MatchPlayer_FindRecord(int32_t playerId)
{
    for (int i = 0; i < MATCHPLAYER_RECORDS; i++)
        if (s_records[i].playerId == playerId) return i;
    return -1;
}

// The records stay readable; only the count of filled ones starts again.
void MatchPlayer_ClearUsed()
{
    for (int32_t &u : s_used) u = 0;
}

int32_t MatchPlayer_CountUsed()
{
    int32_t n = 0;
    for (int32_t u : s_used) n += u ? 1 : 0;
    return n;
}

void MatchPlayer_ClearReady() { s_ready = 0; }
int MatchPlayer_IsReady() { return s_ready; }

// "John" with short name "Smith" gives "J. Smith"; an empty or single-space first name gives
// "Smith". Output is cut to 64 characters plus the terminator. Neither getter returns null, so
// first[0] can be read directly.
void MatchPlayer_FormatShortName(char out[65], int side, int slot)
{
    const char *first = MatchPlayer_GetFirstName(side, slot);
    const char *shortName = MatchPlayer_GetShortName(side, slot);
    if (first[0] == 0 || (first[0] == ' ' && first[1] == 0)) std::snprintf(out, 65, "%s", shortName);
    else std::snprintf(out, 65, "%c. %s", first[0], shortName);
}

int32_t MatchPlayer_GetPlayerId(int side, int slot)
{
    const Record *r = At(side, slot);
    return r ? r->playerId : -1;
}

const char *MatchPlayer_GetFirstName(int side, int slot)
{
    const Record *r = At(side, slot);
    return (r && r->firstName) ? r->firstName : s_empty;
}

const char *MatchPlayer_GetSurname(int side, int slot)
{
    const Record *r = At(side, slot);
    return (r && r->surname) ? r->surname : s_empty;
}

const char *MatchPlayer_GetShortName(int side, int slot)
{
    const Record *r = At(side, slot);
    return (r && r->shortName) ? r->shortName : s_empty;
}

int32_t MatchPlayer_GetAge(int side, int slot)
{
    const Record *r = At(side, slot);
    return r ? Clamped(r->age, 17, 47, 26) : 26;
}

int32_t MatchPlayer_GetShirtNumber(int side, int slot)
{
    const Record *r = At(side, slot);
    return r ? Clamped(r->shirt, 0, 100, 9) : 9;
}

void MatchPlayer_SetShirtNumber(int side, int slot, int32_t number)
{
    if (Record *r = At(side, slot)) r->shirt = number;
}

int32_t MatchPlayer_GetBorrowedKey(int side, int slot)
{
    const Record *r = At(side, slot);
    return r ? Clamped(r->borrowedKey, 0, 10000, 10) : 10;
}

int MatchPlayer_IsGoalkeeper(int side, int slot)
{
    const Record *r = At(side, slot);
    return r ? r->goalkeeper : 0;
}

int MatchPlayer_IsPresent(int side, int slot)
{
    const Record *r = At(side, slot);
    return r ? r->present : 0;
}

int32_t MatchPlayer_GetFoot(int side, int slot)
{
    const Record *r = At(side, slot);
    return r ? Clamped(r->foot, 0, 2, 2) : 2;
}

void MatchPlayer_SetFoot(int side, int slot, int32_t foot)
{
    if (Record *r = At(side, slot)) r->foot = foot;
}

int32_t MatchPlayer_GetPosition(int side, int slot, int k)
{
    const Record *r = At(side, slot);
    // An invalid k, a missing record and a stored position outside 0 to 3 all read as 1.
    return (r && k >= 0 && k <= 1) ? Clamped(r->positions[k][0], 0, 3, 1) : 1;
}

int32_t MatchPlayer_GetPositionFlag(int side, int slot, int k, int j)
{
    const Record *r = At(side, slot);
    return (r && k >= 0 && k <= 1 && j >= 0 && j <= 2) ? r->positions[k][1 + j] : 0;
}

int32_t MatchPlayer_GetSpeciality(int side, int slot, int k)
{
    const Record *r = At(side, slot);
    return (r && k >= 0 && k <= 1) ? Clamped(r->speciality[k], 0, 7, 0) : 0;
}

int32_t MatchPlayer_GetAttribute(int side, int slot, int attribute)
{
    const Record *r = At(side, slot);
    // Applies also checks the attribute's range, so it must run before the table is indexed.
    // Attribute 3 reads slot 10, which holds the fitness after a fill.
    if (!r || !Applies(*r, attribute)) return 10;
    return r->slots[kAttributeSlot[attribute]];
}

void MatchPlayer_SetAttribute(int side, int slot, int attribute, int32_t value)
{
    Record *r = At(side, slot);
    // An attribute that does not apply is ignored; setting 6 on a goalkeeper would otherwise
    // change attribute 13.
    if (r && Applies(*r, attribute)) r->slots[kAttributeSlot[attribute]] = value;
}

int32_t MatchPlayer_GetHeight(int side, int slot)
{
    const Record *r = At(side, slot);
    return r ? Clamped(r->height, 150, 211, 185) : 185;
}

int32_t MatchPlayer_GetAppearance(int side, int slot, int word)
{
    if (word < 0 || word >= MATCHPLAYER_APPEARANCE_WORDS) return 0;
    const Appearance &a = kAppearance[word];
    const Record *r = At(side, slot);
    if (!r) return a.fill;
    // An inverted range has to be handled before Clamped, which would reject every value and
    // return the fill.
    if (a.lo > a.hi) return r->appearance[word];
    return Clamped(r->appearance[word], a.lo, a.hi, a.fill);
}
