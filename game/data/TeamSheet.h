// The two team sheets of the current match (side 0 home, side 1 away): the
// club, sixteen players in line-up order (0..10 the eleven by formation
// slot, 11..15 the substitutes), captain, takers, set plays, formations,
// per-slot tactics, marking pairs and role options. A sheet is a 268-byte
// little-endian record that the competition stores raw, so every field is
// read and written through its byte offset.
#pragma once
#include <cstddef>
#include <cstdint>

struct SaveBuffer;

constexpr int TEAMSHEET_BYTES = 268;
constexpr int TEAMSHEET_ENTRIES = 16;

// Allocates each side's sheet when it does not exist yet (formation 4).
void TeamSheet_Init();
// Default sheets for set-up code and tests: formation 0, alternatives 1 and
// 2, set plays 0..3, players side x 100 + index, slot pairs {player, -1},
// takers 1..5, no substitutions.
void TeamSheet_ResetDefaults();

// ---- fields (side 0..1; setters ignore out-of-range arguments) --------------
int TeamSheet_GetClubId(int side);
int32_t TeamSheet_GetPlayer(int side, int index);
void TeamSheet_SetPlayer(int side, int index, int32_t playerId);
// Writes / reads all 16 entries.
void TeamSheet_SetLineup(int side, const int32_t lineup[TEAMSHEET_ENTRIES]);
void TeamSheet_GetLineup(int side, int32_t lineup[TEAMSHEET_ENTRIES]);
int32_t TeamSheet_GetEntryCount(int side);
// First index holding the player; -1.
int32_t TeamSheet_FindPlayer(int side, int32_t playerId);
// Highest index holding the player; -1.
int32_t TeamSheet_IndexOf(int side, int32_t playerId);
// First squad position 0..15 whose match record holds the player; -1.
int32_t TeamSheet_FindMatchPlayer(int side, int32_t playerId);
void TeamSheet_SwapPlayers(int side, int a, int b);
void TeamSheet_SwapEntries(int side, int a, int b);
// The player id at the captain index (-1 when the index names no entry).
int32_t TeamSheet_GetCaptain(int side);
int32_t TeamSheet_GetCaptainIndex(int side);
void TeamSheet_SetCaptainIndex(int side, int index);
// Set-piece takers: free kicks and corners have one per side of the pitch.
enum TeamSheetTaker {
    TAKER_FREE_KICK_1 = 0,
    TAKER_FREE_KICK_2 = 1,
    TAKER_CORNER_1 = 2,
    TAKER_CORNER_2 = 3,
    TAKER_PENALTY = 4,
};
// The taker of a TeamSheetTaker kind; -1 out of range.
int32_t TeamSheet_GetTaker(int side, int kind);
void TeamSheet_SetTaker(int side, int kind, int index);
int32_t TeamSheet_GetRoutine(int side, int i);
// Returns the value.
int32_t TeamSheet_SetRoutine(int side, int i, int32_t value);
int32_t TeamSheet_GetAltFormation(int side, int i);
int32_t TeamSheet_SetAltFormation(int side, int i, int32_t formation);
int32_t TeamSheet_GetFormation(int side);
// 0 and nothing changed outside 0..12; else 1.
int TeamSheet_SetFormation(int side, int32_t formation);
int32_t TeamSheet_GetBaseFormation(int side);
void TeamSheet_SetBaseFormation(int side, int32_t formation);
int32_t TeamSheet_GetClubFormation(int side);
// The slot's marking pair {own player id, marked opponent id (-1 none)}
// inside the sheet: two little-endian int16 words. Null out of range.
uint8_t *TeamSheet_GetSlotPairPtr(int side, int slot);
int32_t TeamSheet_GetSlotPairOwn(int side, int slot);
int32_t TeamSheet_GetSlotPairMarked(int side, int slot);
void TeamSheet_SetSlotPair(int side, int slot, int32_t own, int32_t marked);
// Value / 127; 0 out of range.
float TeamSheet_GetSlotTacticA(int side, int slot);
float TeamSheet_GetSlotTacticB(int side, int slot);
// Stores value x 127 truncated; values outside -1..1 are ignored.
void TeamSheet_SetSlotTacticA(int side, int slot, float value);
void TeamSheet_SetSlotTacticB(int side, int slot, float value);
int32_t TeamSheet_GetSlotRoleOption(int side, int formation, int slot);
void TeamSheet_SetSlotRoleOption(int side, int formation, int slot, int32_t value);
void TeamSheet_SetInMatch(int inMatch);
int TeamSheet_IsInMatch();
// A line-up entry's discipline: in a match 2 when the man is sent off or has
// two or more bookings, 1 with one booking, else 0; outside a match 2 when the
// player is suspended in the competition, else 0. An empty entry gives 0.
int TeamSheet_GetSuspensionState(int side, int index);
// In a match the man's injury state when it is 1 or 2, else 0; outside a
// match 2 when the player is injured in the competition, else 0.
int TeamSheet_GetInjuryState(int side, int index);
int TeamSheet_IsSheetValid(int side);
// The side's sheet as a save buffer (the competition copies sheets in and
// out through its payload); null for another side.
SaveBuffer *TeamSheet_GetSaveBuffer(int side);
void TeamSheet_SetTeamMgmtWord(int32_t value);
int32_t TeamSheet_GetTeamMgmtWord();

// Loads a stored sheet into a side after checking it: 0 on success, 1 when
// the size is not 268 bytes, 2 when a formation, count or index is out of
// range (the side is then unchanged).
int TeamSheet_LoadRaw(int side, const uint8_t *data, size_t size);

// ---- operations ------------------------------------------------------------
// Builds a fresh sheet for the club: eleven, substitutes, best formation,
// captain and takers; default set plays, tactics and marking.
void TeamSheet_SetupForClub(int side, int32_t clubId);
// Picks line-up, captain and takers. Mode 1 keeps the sheet's formation,
// mode 0 picks the best one; with keep set the sheet's formation holds and
// the club's preferred players are not used.
void TeamSheet_AutoSelect(int side, int32_t clubId, int mode, int keep);
// Captain and takers from the club's preferred players or the picker's
// rules.
void TeamSheet_ApplyPickerTakers(int side, int32_t clubId);
// Fills all 32 match records from both sheets' 16 entries.
void TeamSheet_FillMatchPlayers();
// Copies both sheets to / from their backups.
void TeamSheet_BackupBoth();
void TeamSheet_RestoreBoth();
// Clears the in-match flag, the team-management word and the side's
// sheet-valid flag.
void TeamSheet_ResetMatchFlags(int side);
// Lists up to three starters not in the new eleven and up to three of the
// new eleven not among the starters (-1 fills); 1 when there is any.
int TeamSheet_DiffLineup(int side, const int32_t eleven[11], int32_t leaving[3], int32_t entering[3]);
// The number of starters not in the given eleven.
int TeamSheet_CountChanges(int side, const int32_t eleven[11]);
// When side 0 carries more than eleven entries, puts the first substitute
// goalkeeper found among side 1's entries 11.. into side 1's goal.
void TeamSheet_EnsureGoalkeepers();

// The match's substitution entry i (0..2) of the side as the team
// management sees it: the row of the man going off, the bench position
// coming on, the state (0 free, 1 pending, 2 done).
struct TeamSheetSubstitution {
    int32_t row;
    int32_t value;
    int32_t state;
};
void TeamSheet_GetSubstitution(int side, int i, TeamSheetSubstitution *out);
void TeamSheet_SetSubstitution(int side, int i, const TeamSheetSubstitution *entry);
// The match's substitution counts of the side.
int TeamSheet_CountPending(int side);
int TeamSheet_CountDone(int side);
int TeamSheet_GetRemaining(int side);
// Carries a pending match substitution into the sheet: swaps the outgoing
// man's entry with the incoming one, picks new takers and captain if he was
// one, reloads the team tactics.
void TeamSheet_ApplySubstitution(int side, int substitutionSlot);
// 1 once the entry's substitution has been applied to the sheet.
int TeamSheet_IsSubstitutionDone(int side, int entry);

// After the man at the index left (sent off or substituted): each taker
// kind he held goes to the first / last forward still playing, else to the
// best man by two attributes.
void TeamSheet_ReassignTakers(int side, int index);
// When he was captain: the oldest man still playing.
void TeamSheet_ReassignCaptain(int side, int index);
// Points the team shape's slots at the side's match records and rebuilds it.
void TeamSheet_RebuildShape(int side);
// Brings the bench rows 11..14 into the team management's order (slot map,
// condition records, sheet entries and bench models together).
void TeamSheet_SyncBench(int side);

// What the front end's team management answers: the side's current
// formation choice and the player on a row; and where it hears of a
// substitution queued for it. Installed at start-up; until then the sheet's
// formation and its own row order answer, and nobody is told.
struct TeamSheetHooks {
    int (*activePanel)(int side);
    int32_t (*rowPlayer)(int side, int row);
    void (*addSubstitution)(int side, int offRow, int onRow);
};
void TeamSheet_SetHooks(const TeamSheetHooks *hooks);
// The team shape (slot map and lines), kept by the team AI above the game
// data: the game installs it at start-up. With none installed no slot or
// line holds a man and nothing is moved.
struct TeamSheetShapeHooks {
    int (*manInSlot)(int side, int slot);       // -1 when none
    int (*lineFirstMan)(int side, int group);   // -1 when none
    int (*lineLastMan)(int side, int group);    // -1 when none
    void (*setSlot)(int side, int man, int slot);
    void (*rebuild)(int side);
};
void TeamSheet_SetShapeHooks(const TeamSheetShapeHooks *hooks);
int TeamSheet_GetActiveFormation(int side);
int32_t TeamSheet_GetRowPlayer(int side, int row);
// Tells the team management of a substitution queued for the side.
void TeamSheet_NotifySubstitution(int side, int offRow, int onRow);
