// Stands in for the match-player records of the current match (2 sides x
// 16 squad slots) until the game data builds them: a plain store that set-up
// code and tests fill; every attribute reads 50 and the foot 2 until set,
// record index = side x 16 + squad slot, and all 32 records count as used.
#pragma once
#include <cstdint>

constexpr int MATCHPLAYER_ATTRIBUTES = 19;

// Attribute 0 to 18 of the player in (side, slot); 13 to 18 read 10 for
// outfield players, 6 to 12 read 10 for goalkeepers (slot 0).
int32_t MatchPlayer_GetAttribute(int side, int slot, int attribute);
void MatchPlayer_SetAttribute(int side, int slot, int attribute, int32_t value);
// Preferred foot 0 to 2; 2 when out of range.
int32_t MatchPlayer_GetFoot(int side, int slot);
void MatchPlayer_SetFoot(int side, int slot, int32_t foot);
void MatchPlayer_ResetAll();

// Exchanges two slot-map entries (0 to 15) of a side: each slot then reads
// the other's record.
void MatchPlayer_SwapSlots(int side, int slotA, int slotB);
// The database player id in (side, slot); side x 100 + slot until changed,
// -1 out of range.
int32_t MatchPlayer_GetPlayerId(int side, int slot);
void MatchPlayer_SetPlayerId(int side, int slot, int32_t playerId);

// ---- record indices ---------------------------------------------------------
// The match-player record index 0 to 31 in (side, slot); -1 out of range.
int32_t MatchPlayer_GetRecordIndex(int side, int slot);
// The squad position 0 to 15 of the record in (side, slot); -1 out of range.
int32_t MatchPlayer_GetSquadIndex(int side, int slot);
// The number of used match-player records.
int32_t MatchPlayer_CountUsed();

// Marks every record unused before the match's records are filled.
void MatchPlayer_ClearUsed();
