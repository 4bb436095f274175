// The data editor's working copy of every club name, player name and
// competition name: a 223240-byte little-endian record that is saved raw and
// written back into the world database and the competition table.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int DATAEDIT_BYTES = 223240;
constexpr int DATAEDIT_NAME_SLOTS = 128;
constexpr int DATAEDIT_CLUBS = 512;
constexpr int DATAEDIT_CLUB_BYTES = 428;
constexpr int DATAEDIT_PLAYER_BYTES = 24;
constexpr int DATAEDIT_CLUB_BASE = 4104;

// The front end's record (null until it hands one over).
uint8_t *DataEdit_GetRecord();
void DataEdit_SetRecord(uint8_t *record);
// The competition table image; null when the edit tables do not exist.
uint8_t *DataEdit_GetCompsTable();
// 0 when a stored record can be used: 1 for another size, 2 for a name
// count above 128 or a name without its terminating zero.
int DataEdit_CheckRecord(const uint8_t *record, size_t size);
// The club's entry among the first (database club count) entries; null.
uint8_t *DataEdit_FindClubEntry(uint8_t *record, int32_t clubId);
// Stores the id and text (at most 19 characters) in a 24-byte player
// entry; the position after the text.
uint8_t *DataEdit_SetEntry(uint8_t *playerEntry, int32_t playerId, const char *text);
void DataEdit_SetPlayerEntry(uint8_t *clubEntry, int index, const uint8_t *playerEntry);
// A 16-character name slot (index 0..127); null outside.
uint8_t *DataEdit_GetHeadNameSlot(uint8_t *record, int index);
uint8_t *DataEdit_GetCompNameSlot(uint8_t *record, int index);
// Copies at most 15 characters and a zero; the position after the text.
uint8_t *DataEdit_SetHeadName(uint8_t *record, int index, const char *text);
uint8_t *DataEdit_SetCompName(uint8_t *record, int index, const char *text);
// index + the club competition counts of the countries before it.
int DataEdit_GetCompNameIndex(int country, int index);
// Fills the record from the competition table and the world database.
void DataEdit_LoadFromDatabase(uint8_t *record);
// Writes the record's names back; entries made against another database
// (a club or player id that differs) are skipped.
void DataEdit_ApplyToDatabase(uint8_t *record);
