// Stands in for the two team sheets of the current match (formation,
// routines, line-up, marking, tactics, takers) until the game data builds
// them: a plain store of default sheets that set-up code and the match read
// and set, with the three substitution entries of each side. Backup,
// restore and the per-match fills do nothing; the club of a side answers 0.
#pragma once
#include <cstdint>

struct TeamSheetSide {
    int32_t formation;     // 0 to 12
    int32_t baseFormation; // 0 to 11
    int32_t altFormation[2];
    int32_t routine[4];    // set-play choices 0 to 8
    int16_t slotPair[11][2];
    int32_t player[16];
    int8_t tacticA[11], tacticB[11];
    uint8_t roleOption[13][11];
    int32_t taker[5];
};

// The store of a side (0 or 1), for set-up code and tests; null otherwise.
TeamSheetSide *TeamSheet_GetSide(int side);
// Default sheets: formation 0, routines 0..3, players side x 100 + index.
void TeamSheet_ResetDefaults();

int32_t TeamSheet_GetFormation(int side);
void TeamSheet_SetFormation(int side, int32_t formation);
int32_t TeamSheet_GetBaseFormation(int side);
int32_t TeamSheet_GetAltFormation(int side, int i);
int32_t TeamSheet_GetRoutine(int side, int i);
void TeamSheet_SetRoutine(int side, int i, int32_t value);
int16_t *TeamSheet_GetSlotPairPtr(int side, int slot);
int32_t TeamSheet_GetPlayer(int side, int index);
float TeamSheet_GetSlotTacticA(int side, int slot);
float TeamSheet_GetSlotTacticB(int side, int slot);
int32_t TeamSheet_GetSlotRoleOption(int side, int formation, int slot);
int32_t TeamSheet_GetTaker(int side, int kind);

// A side's substitution entry (0 to 2): the line-up indices of the player
// going off and of the one coming on (-1 none), as the team management hands
// them over; the default sheets have none.
void TeamSheet_SetSubstitution(int side, int entry, int32_t off, int32_t on);
// Applies a carried-out substitution: swaps the entry's two line-up entries
// and marks the substitution done.
void TeamSheet_ApplySubstitution(int side, int substitutionSlot);
// 1 once the entry's substitution has been applied.
int TeamSheet_IsSubstitutionDone(int side, int entry);

// The sheets' backup and restore around a match.
void TeamSheet_Backup();
void TeamSheet_Restore();
// The in-match flag (1 while a match uses the sheets).
void TeamSheet_SetInMatch(int inMatch);
int TeamSheet_IsInMatch();
void TeamSheet_ResetMatchFlags(int side);
void TeamSheet_EnsureGoalkeepers();
// Fills the 32 match-player records from the two sheets' 16 players.
void TeamSheet_FillMatchPlayers();
// The club id of a side.
int TeamSheet_GetClubId(int side);
