/*
 * Packs the names of clubs, squad players and competitions into one flat record for editing, and
 * carries the edited names back. DataEdit_LoadFromDatabase fills the record and
 * DataEdit_ApplyToDatabase reads it again; both walk the competition table and the clubs in the
 * same order, so a slot's position ties a name to its owner. In between, single slots are changed
 * through the find, get and set functions. Ids stored beside the club and player names let the
 * apply step pass over entries that no longer match. Only the pointer to the record is kept here.
 */
#include "game/data/DataEdit.h"

#include <cstdio>
#include <cstring>

#include "Core/file/LittleEndian.h"
#include "game/data/EditTables.h"
#include "game/data/WorldDb.h"

namespace {
uint8_t *s_record;

// Byte offsets in the record: 128 slots of 16 bytes fill 0 to 2047, their count follows at 2048,
// and a second block of 128 slots starts at 2052 and ends at its own count, 2052 + 2048 = 4100.
constexpr int kCompCount = 2048, kHeadNames = 2052, kHeadCount = 4100;

int32_t Get32(const uint8_t *p) { return (int32_t)LittleEndian_U32(p); }
void Put32(uint8_t *p, int32_t v) { LittleEndian_Put32(p, (uint32_t)v); }

// Copies at most capacity - 1 characters and zeroes the rest of the slot, so old text does not
// linger behind a shorter name. Returns the position of the terminator. Capacity must be at least
// 1; a null text empties the slot.
uint8_t *CopyText(uint8_t *slot, size_t capacity, const char *text)
{
    size_t n = text ? strnlen(text, capacity - 1) : 0;
    std::memcpy(slot, text ? text : "", n);
    std::memset(slot + n, 0, capacity - n);
    return slot + n;
}

// The count comes straight from the table image, so it is held to the entries a country has room
// for before a loop uses it.
int ClampCount(int32_t n) { return n < 0 ? 0 : (n > EDITTABLES_COUNTRY_COMPS ? EDITTABLES_COUNTRY_COMPS : n); }

uint8_t *Country(uint8_t *comps, int c) { return comps + EDITTABLES_COUNTRY_BASE + c * EDITTABLES_COUNTRY_BYTES; }

int ClubEntries()
{
    const int32_t n = WorldDb_GetClubCount();
    return n < 0 ? 0 : (n > DATAEDIT_CLUBS ? DATAEDIT_CLUBS : n);
}

uint8_t *ClubEntry(uint8_t *record, int i) { return record + DATAEDIT_CLUB_BASE + i * DATAEDIT_CLUB_BYTES; }

// Builds the initial, a dot and the surname, cut to 19 characters. A missing first name becomes a
// space, so the surname starts at index 2 either way; DataEdit_ApplyToDatabase relies on that.
void PlayerText(char out[20], int32_t playerId)
{
    const char *first = WorldDb_GetPlayerFirstName(playerId);
    const char *surname = WorldDb_GetPlayerSurname(playerId);
    std::snprintf(out, 20, "%c.%s", (first && first[0]) ? first[0] : ' ', surname ? surname : "");
}

// A name of at most 15 characters, terminated, from a 16-byte slot.
void SlotName(char out[16], const uint8_t *slot)
{
    std::memcpy(out, slot, 15);
    out[15] = 0;
}
} // namespace

uint8_t *DataEdit_GetRecord() { return s_record; }
void DataEdit_SetRecord(uint8_t *record) { s_record = record; }

// EditTables_Free clears only the loaded flag, so that flag is tested here before the image is
// handed out. The const is cast away because names are edited in place.
uint8_t *DataEdit_GetCompsTable()
{
    EditTables *t = EditTables_Get();
    return t->loaded ? (uint8_t *)EditTables_GetCompsTable(t) : nullptr;
}

int DataEdit_CheckRecord(const uint8_t *record, size_t size)
{
    if (!record || size != DATAEDIT_BYTES) return 1;
    const int32_t comps = Get32(record + kCompCount), heads = Get32(record + kHeadCount);
    if (comps < 0 || comps > DATAEDIT_NAME_SLOTS || heads < 0 || heads > DATAEDIT_NAME_SLOTS) return 2;
    for (int i = 0; i < DATAEDIT_NAME_SLOTS; i++)
        if (!std::memchr(record + 16 * i, 0, 16) || !std::memchr(record + kHeadNames + 16 * i, 0, 16)) return 2;
    // All 512 entries are checked, even those beyond the clubs in use, so that strlen and strcmp
    // on a name in an accepted record stop inside its slot.
    for (int c = 0; c < DATAEDIT_CLUBS; c++) {
        const uint8_t *entry = record + DATAEDIT_CLUB_BASE + c * DATAEDIT_CLUB_BYTES;
        if (!std::memchr(entry + 4, 0, 32)) return 2;
        for (int k = 0; k < 16; k++)
            if (!std::memchr(entry + 36 + k * DATAEDIT_PLAYER_BYTES + 4, 0, 20)) return 2;
    }
    return 0;
}

uint8_t *DataEdit_FindClubEntry(uint8_t *record, int32_t clubId)
{
    if (!record) return nullptr;
    for (int i = 0; i < ClubEntries(); i++)
        if (Get32(ClubEntry(record, i)) == clubId) return ClubEntry(record, i);
    return nullptr;
}

uint8_t *DataEdit_SetEntry(uint8_t *playerEntry, int32_t playerId, const char *text)
{
    if (!playerEntry) return nullptr;
    Put32(playerEntry, playerId);
    return CopyText(playerEntry + 4, 20, text);
}

void DataEdit_SetPlayerEntry(uint8_t *clubEntry, int index, const uint8_t *playerEntry)
{
    if (clubEntry && playerEntry && index >= 0 && index < 16)
        std::memcpy(clubEntry + 36 + index * DATAEDIT_PLAYER_BYTES, playerEntry, DATAEDIT_PLAYER_BYTES);
}

uint8_t *DataEdit_GetHeadNameSlot(uint8_t *record, int index)
{
    return (record && index >= 0 && index < DATAEDIT_NAME_SLOTS) ? record + kHeadNames + 16 * index : nullptr;
}

uint8_t *DataEdit_GetCompNameSlot(uint8_t *record, int index)
{
    return (record && index >= 0 && index < DATAEDIT_NAME_SLOTS) ? record + 16 * index : nullptr;
}

uint8_t *DataEdit_SetHeadName(uint8_t *record, int index, const char *text)
{
    uint8_t *slot = DataEdit_GetHeadNameSlot(record, index);
    return slot ? CopyText(slot, 16, text) : nullptr;
}

uint8_t *DataEdit_SetCompName(uint8_t *record, int index, const char *text)
{
    uint8_t *slot = DataEdit_GetCompNameSlot(record, index);
    return slot ? CopyText(slot, 16, text) : nullptr;
}

// Club competition names are packed without gaps, country after country. With counts 3 and 2 in
// the first two countries, index 1 of country 2 is name 1 + 3 + 2 = 6. Without a table the index
// comes back unchanged.
int DataEdit_GetCompNameIndex(int country, int index)
{
    uint8_t *comps = DataEdit_GetCompsTable();
    int n = index;
    for (int c = 0; comps && c < country && c < EDITTABLES_COUNTRIES; c++) n += ClampCount(Get32(Country(comps, c) + 16));
    return n;
}

void DataEdit_LoadFromDatabase(uint8_t *record)
{
    if (!record) return;
    // Both counts are zeroed first, so a record filled without a competition table claims no
    // names.
    Put32(record + kCompCount, 0);
    Put32(record + kHeadCount, 0);
    if (uint8_t *comps = DataEdit_GetCompsTable()) {
        int n = 0;
        for (int c = 0; c < EDITTABLES_COUNTRIES; c++) {
            uint8_t *country = Country(comps, c);
            for (int i = 0; i < ClampCount(Get32(country + 16)) && n < DATAEDIT_NAME_SLOTS; i++) {
                uint8_t *name = country + 944 + i * EDITTABLES_CLUBCOMP_BYTES + 4;
                // Terminates the name in the table itself, so that it can be read as a string.
                name[15] = 0;
                DataEdit_SetCompName(record, n++, (const char *)name);
            }
        }
        Put32(record + kCompCount, n);
        for (int h = 0; h < EDITTABLES_HEAD_COMPS; h++) {
            uint8_t *name = comps + h * EDITTABLES_HEAD_BYTES + 20;
            name[15] = 0;
            DataEdit_SetHeadName(record, h, (const char *)name);
        }
        Put32(record + kHeadCount, EDITTABLES_HEAD_COMPS);
    }
    for (int i = 0; i < ClubEntries(); i++) {
        uint8_t *entry = ClubEntry(record, i);
        const int32_t clubId = WorldDb_GetClubIdAt(i);
        Put32(entry, clubId);
        CopyText(entry + 4, 32, WorldDb_GetClubName(clubId));
        int32_t squad[WORLDDB_SQUAD_SIZE];
        // Without a squad the entry keeps its new id and club name, and its player entries stay as
        // they were.
        if (!WorldDb_GetClubPlayerIds(clubId, squad)) continue;
        for (int k = 0; k < 16; k++) {
            char text[20] = "";
            if (squad[k] != -1) PlayerText(text, squad[k]);
            DataEdit_SetEntry(entry + 36 + k * DATAEDIT_PLAYER_BYTES, squad[k], text);
        }
    }
}

void DataEdit_ApplyToDatabase(uint8_t *record)
{
    if (!record || DataEdit_CheckRecord(record, DATAEDIT_BYTES) != 0) return;
    if (uint8_t *comps = DataEdit_GetCompsTable()) {
        int n = 0;
        for (int c = 0; c < EDITTABLES_COUNTRIES; c++) {
            uint8_t *country = Country(comps, c);
            // n advances exactly as in DataEdit_LoadFromDatabase, so each name returns to the
            // entry it came from; the record's stored count plays no part in the loop.
            for (int i = 0; i < ClampCount(Get32(country + 16)) && n < DATAEDIT_NAME_SLOTS; i++, n++) {
                uint8_t *name = country + 944 + i * EDITTABLES_CLUBCOMP_BYTES + 4;
                // The old name is copied before anything is overwritten, since the career entries
                // are matched against it.
                char current[16], renamed[16];
                SlotName(current, name);
                SlotName(renamed, DataEdit_GetCompNameSlot(record, n));
                // The career entries that share the name follow the rename.
                for (int e = 0; e < EDITTABLES_COUNTRY_COMPS; e++) {
                    uint8_t *career = country + 24 + e * EDITTABLES_CAREER_BYTES + 4;
                    char other[16];
                    SlotName(other, career);
                    if (std::strcmp(other, current) == 0) CopyText(career, 16, renamed);
                }
                CopyText(name, 16, renamed);
            }
        }
        for (int h = 0; h < EDITTABLES_HEAD_COMPS; h++) {
            char renamed[16];
            SlotName(renamed, DataEdit_GetHeadNameSlot(record, h));
            CopyText(comps + h * EDITTABLES_HEAD_BYTES + 20, 16, renamed);
        }
    }
    for (int i = 0; i < ClubEntries(); i++) {
        const uint8_t *entry = ClubEntry(record, i);
        const int32_t clubId = WorldDb_GetClubIdAt(i);
        int32_t squad[WORLDDB_SQUAD_SIZE];
        // An entry made against another database names another club.
        if (Get32(entry) != clubId || !WorldDb_GetClubPlayerIds(clubId, squad)) continue;
        const char *name = (const char *)entry + 4;
        const char *current = WorldDb_GetClubName(clubId);
        if (!current || std::strcmp(name, current) != 0) WorldDb_RenameClub(clubId, name);
        for (int k = 0; k < 16; k++) {
            const uint8_t *player = entry + 36 + k * DATAEDIT_PLAYER_BYTES;
            const int32_t id = squad[k];
            if (id == -1 || Get32(player) != id) continue;
            const char *text = (const char *)player + 4;
            const char *surname = WorldDb_GetPlayerSurname(id);
            // The text begins with the initial and the dot, so the surname is at text + 2. The
            // length test keeps that inside the string and leaves the stored surname alone when
            // the entry has none.
            if (std::strlen(text) > 2 && (!surname || std::strcmp(text + 2, surname) != 0))
                WorldDb_SetPlayerSurname(id, text + 2);
            // A space stands for no first name, as PlayerText writes it, and turns back into an
            // empty string.
            const char letter[2] = {text[0] == ' ' ? '\0' : text[0], '\0'};
            const char *first = WorldDb_GetPlayerFirstName(id);
            if (!first || std::strcmp(letter, first) != 0) WorldDb_SetPlayerFirstName(id, letter);
        }
    }
}
