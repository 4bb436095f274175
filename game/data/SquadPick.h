// The squad picker of a side: chooses the starting eleven, five substitutes,
// captain and set-piece takers from the club's 16-man squad, picks the
// formation that suits the squad best, and during a match is the computer
// manager that substitutes and changes formation at stoppages. It numbers
// formations from the most defensive (0 "6-3-1") to the most attacking
// (11 "3-3-4"); 12 is none and 13 not set.
#pragma once
#include <cstdint>

struct EditTables;

constexpr int SQUADPICK_KINDS = 13;
constexpr int SQUADPICK_NO_KIND = 13;

// The picker's slot kinds.
enum SquadPickKind {
    PICKKIND_GOALKEEPER = 0,
    PICKKIND_LEFT_BACK = 1,
    PICKKIND_CENTRE_BACK = 2,
    PICKKIND_RIGHT_BACK = 3,
    PICKKIND_SWEEPER = 4,
    PICKKIND_HOLDING_MIDFIELDER = 5,
    PICKKIND_LEFT_MIDFIELDER = 6,
    PICKKIND_CENTRAL_MIDFIELDER = 7,
    PICKKIND_RIGHT_MIDFIELDER = 8,
    PICKKIND_ATTACKING_MIDFIELDER = 9,
    PICKKIND_LEFT_FORWARD = 10,
    PICKKIND_CENTRE_FORWARD = 11,
    PICKKIND_RIGHT_FORWARD = 12,
};
constexpr int SQUADPICK_NO_FORMATION = 13;

struct SquadPick {
    int32_t squad[16];
    int32_t count; // slots filled by the last run
    int32_t clubId;
    int32_t side;
    int32_t bound;
    int32_t eleven[11];
    int32_t subs[5];
    int32_t pendingEleven[11];
    int32_t pendingSubs[5];
    int32_t pendingFormation;
    int32_t savedEleven[11];
    int32_t savedSubs[5];
    int32_t savedFormation;
    int32_t keeperIndex; // where the swaps moved the entry that started in slot 0
    EditTables *tables;
    int32_t formation;
    // Per entry: bit 0 injured, bits 1-2 suspension state, bits 3-4
    // bookings, bit 5 substituted off.
    uint8_t status[16];
    // Per slot kind, up to 16 candidates: id in bits 0-19 (signed), score in
    // bits 20-30 (signed), used mark in bit 31.
    uint32_t candidates[SQUADPICK_KINDS][16];
    int32_t pendingStored; // 1 once a selection was stored as pending
};

// ---- formations and tables --------------------------------------------------
// Team-sheet formation of a picker formation (12 outside 0..11) and back (13
// outside 0..11).
int SquadPick_MapToSheet(int pickerFormation);
int SquadPick_MapFormation(int sheetFormation);
// The slot kind of a slot in a picker formation; 13 outside.
int SquadPick_GetSlotKind(int pickerFormation, int slot);
// The candidate word's fields.
int32_t SquadPick_WordPlayer(uint32_t word);
int32_t SquadPick_WordScore(uint32_t word);
int SquadPick_WordUsed(uint32_t word);

// ---- life ----------------------------------------------------------------------
void SquadPick_Init(SquadPick *pick);
void SquadPick_Destroy(SquadPick *pick);
// Binds the picker to the side: bound, count 0, candidate table all -1.
void SquadPick_Reset(SquadPick *pick, int side);
// Takes the club's squad and builds the candidate table.
void SquadPick_BindClub(SquadPick *pick, int32_t clubId);
void SquadPick_BuildCandidates(SquadPick *pick);
// The side's picker: the front end's when it installed its source, else
// one kept here.
SquadPick *SquadPick_ForSide(int side);
typedef SquadPick *(*SquadPickSource)(int side);
void SquadPick_SetSource(SquadPickSource source);
// The team shape's slot map, kept by the team AI above the game data: the
// game installs it at start-up. With none installed no slot holds a man and
// nothing is moved.
struct SquadPickShapeHooks {
    int (*manInSlot)(int side, int slot); // -1 when none
    int (*slotOf)(int side, int man);     // -1 when none
    void (*setSlot)(int side, int man, int slot);
    void (*rebuild)(int side);
};
void SquadPick_SetShapeHooks(const SquadPickShapeHooks *hooks);

// ---- picking -----------------------------------------------------------------
// Fills the eleven for the picker formation; 1 when all eleven were filled.
int SquadPick_Run(SquadPick *pick, int formation, int withSubs, int keepSubs);
void SquadPick_PickSubstitutes(SquadPick *pick);
void SquadPick_MarkUsed(SquadPick *pick, int32_t playerId);
// Tries every formation; returns the team-sheet formation chosen.
int SquadPick_ChooseBestFormation(SquadPick *pick);
// out: captain, penalty taker, free-kick taker twice, corner taker twice as
// indices 0..10 of the eleven, -1 when none.
void SquadPick_ChooseLeaders(SquadPick *pick, int32_t out[6]);
// Writes the selection into the side's team sheet (in a match, changed
// starters become queued substitutions unless noSubstitution is set).
void SquadPick_ApplyToTeamSheet(SquadPick *pick, int noSubstitution);
void SquadPick_SetFormation(SquadPick *pick, int formation);
int SquadPick_GetFormation(const SquadPick *pick);
// Moves the eleven (with status bytes) between formations by their slot
// correspondence; nothing when either formation is not 0..11.
void SquadPick_RemapFormation(SquadPick *pick, int from, int to);

// ---- entries and ratings -----------------------------------------------------
int32_t SquadPick_GetEntry(const SquadPick *pick, int index);
const char *SquadPick_GetEntryFirstName(const SquadPick *pick, int index);
const char *SquadPick_GetEntrySurname(const SquadPick *pick, int index);
int32_t SquadPick_GetEntryShirt(const SquadPick *pick, int index);
int SquadPick_GetPlayerCategory(const SquadPick *pick, int32_t playerId);
const char *SquadPick_GetCategoryName(const SquadPick *pick, int32_t playerId);
int32_t SquadPick_GetPlayerStars(const SquadPick *pick, int32_t playerId);
int32_t SquadPick_GetCustomStars(const SquadPick *pick, const uint8_t *record);
float SquadPick_GetWeightedAttribute(const SquadPick *pick, int index, int skill);
int32_t SquadPick_GetSlotScore(const SquadPick *pick, int slot);
int32_t SquadPick_GetSlotStars(const SquadPick *pick, int index);
int32_t SquadPick_GetTeamStars(const SquadPick *pick);

// ---- selections ----------------------------------------------------------------
void SquadPick_SaveSelection(SquadPick *pick);
void SquadPick_RestoreSelection(SquadPick *pick);
int SquadPick_IsUnchanged(const SquadPick *pick);
void SquadPick_StorePending(SquadPick *pick);
// Current := pending (nothing before a selection was stored as pending).
void SquadPick_CommitSelection(SquadPick *pick);
int SquadPick_IsSubstitute(const SquadPick *pick, int index);
int SquadPick_IsInPendingEleven(const SquadPick *pick, int index);
void SquadPick_SwapEleven(SquadPick *pick, int a, int b);
void SquadPick_SwapSubstitutes(SquadPick *pick, int a, int b);
// Refuses (returns the used count) when checked and more than three are
// used; otherwise swaps and returns 0.
int SquadPick_SwapBenchWithSlot(SquadPick *pick, int sub, int slot, int checked);
int SquadPick_CountUsedSubstitutions(const SquadPick *pick);
int SquadPick_CountSubstitutionsLeft(const SquadPick *pick);

// ---- status bytes ----------------------------------------------------------------
void SquadPick_FillStatus(SquadPick *pick, int inMatch);
int SquadPick_GetSlotState(const SquadPick *pick, int index);
int SquadPick_IsSlotFlagged(const SquadPick *pick, int index);
int SquadPick_GetBookings(const SquadPick *pick, int index);
int SquadPick_IsSubstitutedOff(const SquadPick *pick, int index);
void SquadPick_GetStatus(const SquadPick *pick, int index, int *state, int *flagged, int *bookings, int *off);
void SquadPick_SetInjured(SquadPick *pick, int index, int value);
void SquadPick_SetSuspension(SquadPick *pick, int index, int value);
void SquadPick_SetBookings(SquadPick *pick, int index, int value);
void SquadPick_SetSubstitutedOff(SquadPick *pick, int index, int value);
int SquadPick_HasUnplacedEntry(const SquadPick *pick, int n);

// ---- the computer manager --------------------------------------------------------
// One step at a stoppage: substitution and formation change.
void SquadPick_DoAutoSubstitution(SquadPick *pick);
int SquadPick_SubstitutionsLeft(const SquadPick *pick);
int SquadPick_IsEmpty(const SquadPick *pick);
// Reason 0..13 (0 requested, 1 exhausted, 2 sent off, 3..12 by the clock,
// 13 nothing); out man for reasons 0 and 1.
int SquadPick_GetSubstitutionReason(SquadPick *pick, int *outMan);
// 0 (losing by 4 or more) .. 5 (winning by 2 or more).
int SquadPick_GetScoreState(const SquadPick *pick);
// The picker formation a reason and score state lead to, given a roll 0..100.
int SquadPick_ChooseFormation(int current, int reason, int scoreState, int roll);
int SquadPick_PlanSubstitution(SquadPick *pick, int reason, int *inOutMan, int *outBench);
int SquadPick_ChooseReplacement(SquadPick *pick, int formation, int man, int *outBench);
int SquadPick_FindExhaustedMan(const SquadPick *pick, int *outMan);
// The last reason recorded for a side (0 before any).
int SquadPick_GetLastReason(int side);
void SquadPick_ResetLastReasons();
// The change callback of the developer switch "Run new formations setup
// test": when on, notes a sending-off for team 0 and runs one step with a
// temporary picker of team 0.
void SquadPick_RunFormationTest(int32_t on);
