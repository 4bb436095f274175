// The 32 match-player records of the current match (two sides of 16:
// eleven starters and five substitutes), copied out of the world database
// before the match so that the match reads fixed-size, clamped values. A
// slot map tells which record a side's squad position holds; substitutions
// swap map entries, not records.
//
// Addressing of every accessor: (side, slot). For side 0 or 1 the slot is a
// squad position 0..15 read through the slot map; for side -1 the slot is
// the record index 0..31 itself. After a reset, record = side + 2 x position.
#pragma once
#include <cstdint>

constexpr int MATCHPLAYER_RECORDS = 32;
constexpr int MATCHPLAYER_ATTRIBUTES = 19;
constexpr int MATCHPLAYER_APPEARANCE_WORDS = 24;

// Slot map to its reset value, used flags cleared, ready flag set.
void MatchPlayer_Reset();
// Fills the addressed record from the world database for `playerId`, marks
// it used; the record index, -1 when the address is out of range.
int32_t MatchPlayer_Fill(int side, int slot, int32_t playerId);
// The record index that (side, slot) addresses; -1 out of range.
int32_t MatchPlayer_GetRecordIndex(int side, int slot);
void MatchPlayer_SetRecordIndex(int side, int position, int32_t record);
// Exchanges two map entries of a side (substitutions).
void MatchPlayer_SwapSlots(int side, int positionA, int positionB);
// The squad position the addressed record was filled for; -1 out of range.
int32_t MatchPlayer_GetSquadIndex(int side, int slot);
// Exchanges the whole contents of two records.
void MatchPlayer_SwapRecords(int side, int slotA, int slotB);
// The first record holding the player; -1.
int32_t MatchPlayer_FindRecord(int32_t playerId);
void MatchPlayer_ClearUsed();
int32_t MatchPlayer_CountUsed();
void MatchPlayer_ClearReady();
int MatchPlayer_IsReady();
// "%c. %s" of the first name's letter and the short name, or the short name
// alone when the first name is empty or " "; at most 64 characters.
void MatchPlayer_FormatShortName(char out[65], int side, int slot);

// Getters answer the default when the stored value is out of range (or the
// address is); setters do nothing out of range.
int32_t MatchPlayer_GetPlayerId(int side, int slot);          // -1
const char *MatchPlayer_GetFirstName(int side, int slot);     // ""
const char *MatchPlayer_GetSurname(int side, int slot);       // ""
const char *MatchPlayer_GetShortName(int side, int slot);     // ""
int32_t MatchPlayer_GetAge(int side, int slot);               // 17..47, 26
int32_t MatchPlayer_GetShirtNumber(int side, int slot);       // 0..100, 9
void MatchPlayer_SetShirtNumber(int side, int slot, int32_t number);
int32_t MatchPlayer_GetBorrowedKey(int side, int slot);       // 0..10000, 10
int MatchPlayer_IsGoalkeeper(int side, int slot);
int MatchPlayer_IsPresent(int side, int slot);
int32_t MatchPlayer_GetFoot(int side, int slot);              // 0..2, 2
void MatchPlayer_SetFoot(int side, int slot, int32_t foot);
int32_t MatchPlayer_GetPosition(int side, int slot, int k);   // 0..3, 1
int32_t MatchPlayer_GetPositionFlag(int side, int slot, int k, int j);
int32_t MatchPlayer_GetSpeciality(int side, int slot, int k); // 0..7, 0
// Attribute 0..18 through the slot layout; 10 when it does not apply to the
// player's kind (goalkeeper: 0..5 and 13..18; outfield: 0..12).
int32_t MatchPlayer_GetAttribute(int side, int slot, int attribute);
// Written only when the attribute applies.
void MatchPlayer_SetAttribute(int side, int slot, int attribute, int32_t value);
int32_t MatchPlayer_GetHeight(int side, int slot);            // 150..211, 185
// Appearance word 0..23 with its fill value as default.
int32_t MatchPlayer_GetAppearance(int side, int slot, int word);
