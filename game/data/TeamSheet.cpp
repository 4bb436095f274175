/*
 * Keeps the team sheets of both sides as raw little-endian byte records and reads and writes their
 * fields through offsets, so a sheet can be checked, loaded or backed up as one block. At match
 * set-up the side's SquadPick is bound to the club, fills the line-up and names captain and
 * takers. During a match, substitutions swap sheet entries and hand on the roles of the man who
 * left. The team shape and the team management screens are reached through installed hooks, with
 * defaults when there are none. Accessors check side and index first, and the side check also sets
 * up the storage on first use.
 */
#include "game/data/TeamSheet.h"

#include <cstring>

#include "Core/file/LittleEndian.h"
#include "game/data/MatchPlayer.h"
#include "game/data/SaveGame.h"
#include "game/data/WorldDb.h"
#include "game/data/Competition.h"
#include "game/data/Formation.h"
#include "game/data/SquadPick.h"
#include "game/match/Condition.h"
#include "game/match/FootballerModels.h"
#include "game/match/MatchEntities.h"
#include "game/data/MatchScenario.h"
#include "game/match/Substitution.h"

namespace {
// Starts with null members, so until hooks are installed the wrappers below answer -1 or do
// nothing.
TeamSheetShapeHooks s_shape;
}

// The struct is copied, so the caller's need not outlive the call; null puts the empty hooks back.
void TeamSheet_SetShapeHooks(const TeamSheetShapeHooks *hooks) { s_shape = hooks ? *hooks : TeamSheetShapeHooks{}; }

namespace {
// The -1 given without a hook is the same answer as an empty slot, so callers need only one test
// for "no man".
int ManInSlot(int side, int slot) { return s_shape.manInSlot ? s_shape.manInSlot(side, slot) : -1; }
int LineFirstMan(int side, int group) { return s_shape.lineFirstMan ? s_shape.lineFirstMan(side, group) : -1; }
int LineLastMan(int side, int group) { return s_shape.lineLastMan ? s_shape.lineLastMan(side, group) : -1; }
void SetSlot(int side, int man, int slot)
{
    if (s_shape.setSlot) s_shape.setSlot(side, man, slot);
}
void RebuildShape(int side)
{
    if (s_shape.rebuild) s_shape.rebuild(side);
}
} // namespace

namespace {
// Byte offsets of the stored sheet.
enum : int {
    OFS_CLUB = 0,
    OFS_CAPTAIN = 2,
    OFS_LINEUP = 4,
    OFS_COUNT = 36,
    OFS_TAKERS = 38,
    OFS_PLAYS = 48,
    OFS_ALT = 52,
    OFS_FORMATION = 54,
    OFS_BASE = 55,
    OFS_CLUBFORMATION = 56,
    OFS_TACTIC_A = 57,
    OFS_TACTIC_B = 68,
    OFS_PAIRS = 80,
    OFS_ROLEOPTIONS = 124,
    OFS_END = 267,
};
// 13 formations of 11 slots take 143 bytes, and 124 + 143 = 267. A moved offset or a changed array
// size stops the build here instead of shifting the stored fields.
static_assert(OFS_ROLEOPTIONS + 13 * 11 == OFS_END && OFS_END + 1 == TEAMSHEET_BYTES, "team sheet layout");
static_assert(OFS_PAIRS + 11 * 4 == OFS_ROLEOPTIONS, "slot pairs");


// Held in stored form, so loading, backing up and restoring are plain memory copies. Multi-byte
// fields must go through Get16 and Put16.
uint8_t s_sheet[2][TEAMSHEET_BYTES];
uint8_t s_backup[2][TEAMSHEET_BYTES];
SaveBuffer s_save[2];
bool s_allocated;
int s_sheetValid[2];
int s_inMatch;
int32_t s_teamMgmtWord;
// Set per substitution by TeamSheet_ApplySubstitution and cleared by TeamSheet_ResetDefaults;
// TeamSheet_ResetMatchFlags leaves these flags alone.
int s_substitutionDone[2][3];
TeamSheetHooks s_hooks;

// The cast to a signed type matters: an empty entry is stored as 0xFFFF and has to come back as
// -1, not 65535.
int16_t Get16(int side, int at) { return (int16_t)LittleEndian_U16(&s_sheet[side][at]); }
// Keeps only the low 16 bits, so player and club ids must fit a signed 16-bit value to be read
// back unchanged.
void Put16(int side, int at, int32_t v) { LittleEndian_Put16(&s_sheet[side][at], (uint16_t)(int16_t)v); }

// Runs its body once. Apart from formation 4 the sheets start as zeros, so until a line-up is
// written the entries read as player 0, not as empty.
void Allocate()
{
    if (s_allocated) return;
    s_allocated = true;
    for (int s = 0; s < 2; s++) {
        std::memset(s_sheet[s], 0, TEAMSHEET_BYTES);
        s_sheet[s][OFS_FORMATION] = 4;
        // The buffer points at the live sheet, so later edits show through it without a copy.
        s_save[s] = SaveBuffer{1, s_sheet[s], TEAMSHEET_BYTES, s_sheet[s], TEAMSHEET_BYTES};
        for (int &done : s_substitutionDone[s]) done = 0;
    }
}

// Besides checking the side it makes sure the storage is set up, which is why accessors work even
// when TeamSheet_Init was not called first.
bool SideOk(int side)
{
    Allocate();
    return side == 0 || side == 1;
}
bool SlotOk(int slot) { return slot >= 0 && slot < 11; }

// Copies the current formation into both alternatives, so it has to run after the formation is
// settled.
void ClearPlan(int side)
{
    for (int i = 0; i < 4; i++) s_sheet[side][OFS_PLAYS + i] = (uint8_t)i;
    s_sheet[side][OFS_ALT] = s_sheet[side][OFS_ALT + 1] = s_sheet[side][OFS_FORMATION];
    // The 22 bytes are both tactic arrays at once, 11 slots each at offsets 57 and 68; they must
    // stay adjacent for this.
    std::memset(&s_sheet[side][OFS_TACTIC_A], 0, 22);
    std::memset(&s_sheet[side][OFS_ROLEOPTIONS], 0, 13 * 11);
}

void ClearPairs(int side)
{
    for (int slot = 0; slot < 11; slot++) TeamSheet_SetSlotPair(side, slot, 0, -1);
}

void StoreTactic(int side, int base, int slot, float value)
{
    // The range test is written as a negation so that NaN, which fails every comparison, is
    // rejected too.
    if (!SideOk(side) || !SlotOk(slot) || !(value >= -1.0f && value <= 1.0f)) return;
    // Scales -1..1 to a signed byte and cuts towards zero: 0.5 gives 63.5, is stored as 63 and
    // reads back as about 0.496. -1 is stored as -127.
    s_sheet[side][base + slot] = (uint8_t)(int8_t)(int)(value * 127.0f);
}

float ReadTactic(int side, int base, int slot)
{
    if (!SideOk(side) || !SlotOk(slot)) return 0.0f;
    // The factor is about 1/127, the inverse of the scale in StoreTactic. The byte must be made
    // signed first, or negative values would read as large positive ones.
    return (int8_t)s_sheet[side][base + slot] * 0.007874016f;
}

// A man is a goalkeeper when his first position is line 0.
bool IsGoalkeeper(int32_t playerId) { return playerId >= 0 && WorldDb_GetPlayerPosition(playerId, 0) == 0; }
} // namespace

void TeamSheet_Init() { Allocate(); }

// Fills both sheets with placeholder ids that do not overlap: 0..15 for side 0 and 100..115 for
// side 1. Takers become entries 1 to 5 and the captain entry 0.
void TeamSheet_ResetDefaults()
{
    Allocate();
    for (int s = 0; s < 2; s++) {
        std::memset(s_sheet[s], 0, TEAMSHEET_BYTES);
        ClearPlan(s);
        // Replaces the alternatives ClearPlan has just set, which would both be formation 0 after
        // the clearing above.
        s_sheet[s][OFS_ALT] = 1;
        s_sheet[s][OFS_ALT + 1] = 2;
        s_sheet[s][OFS_COUNT] = TEAMSHEET_ENTRIES;
        for (int i = 0; i < TEAMSHEET_ENTRIES; i++) Put16(s, OFS_LINEUP + 2 * i, s * 100 + i);
        for (int i = 0; i < 11; i++) TeamSheet_SetSlotPair(s, i, s * 100 + i, -1);
        for (int k = 0; k < 5; k++) Put16(s, OFS_TAKERS + 2 * k, k + 1);
        for (int &done : s_substitutionDone[s]) done = 0;
    }
}

int TeamSheet_GetClubId(int side) { return SideOk(side) ? Get16(side, OFS_CLUB) : 0; }

int32_t TeamSheet_GetPlayer(int side, int index)
{
    // A bad side or index gives -1, the same value as an empty entry.
    return (SideOk(side) && index >= 0 && index < TEAMSHEET_ENTRIES) ? Get16(side, OFS_LINEUP + 2 * index) : -1;
}

void TeamSheet_SetPlayer(int side, int index, int32_t playerId)
{
    if (SideOk(side) && index >= 0 && index < TEAMSHEET_ENTRIES) Put16(side, OFS_LINEUP + 2 * index, playerId);
}

void TeamSheet_SetLineup(int side, const int32_t lineup[TEAMSHEET_ENTRIES])
{
    if (!SideOk(side) || !lineup) return;
    for (int i = 0; i < TEAMSHEET_ENTRIES; i++) TeamSheet_SetPlayer(side, i, lineup[i]);
    // Called once after the whole line-up is in place, so the tactics are not loaded from a
    // half-written sheet.
    MatchEntities_LoadTeamTactics();
}

void TeamSheet_GetLineup(int side, int32_t lineup[TEAMSHEET_ENTRIES])
{
    if (!lineup) return;
    for (int i = 0; i < TEAMSHEET_ENTRIES; i++) lineup[i] = TeamSheet_GetPlayer(side, i);
}

int32_t TeamSheet_GetEntryCount(int side) { return SideOk(side) ? s_sheet[side][OFS_COUNT] : 0; }

// Searches from the front and so gives the lowest entry when an id occurs twice, as -1 does with
// several empty entries. TeamSheet_IndexOf searches from the back and gives the highest.
int32_t TeamSheet_FindPlayer(int side, int32_t playerId)
{
    for (int i = 0; i < TEAMSHEET_ENTRIES; i++)
        if (SideOk(side) && TeamSheet_GetPlayer(side, i) == playerId) return i;
    return -1;
}

int32_t TeamSheet_IndexOf(int side, int32_t playerId)
{
    for (int i = TEAMSHEET_ENTRIES - 1; i >= 0; i--)
        if (SideOk(side) && TeamSheet_GetPlayer(side, i) == playerId) return i;
    return -1;
}

// Searches the match's player records, not the sheet. The two orders can differ, since
// TeamSheet_SwapPlayers changes only the sheet.
int32_t TeamSheet_FindMatchPlayer(int side, int32_t playerId)
{
    if (!SideOk(side)) return -1;
    for (int i = 0; i < TEAMSHEET_ENTRIES; i++)
        if (MatchPlayer_GetPlayerId(side, i) == playerId) return i;
    return -1;
}

void TeamSheet_SwapPlayers(int side, int a, int b)
{
    if (!SideOk(side) || a < 0 || b < 0 || a >= TEAMSHEET_ENTRIES || b >= TEAMSHEET_ENTRIES) return;
    int32_t pa = TeamSheet_GetPlayer(side, a);
    TeamSheet_SetPlayer(side, a, TeamSheet_GetPlayer(side, b));
    TeamSheet_SetPlayer(side, b, pa);
}

void TeamSheet_SwapEntries(int side, int a, int b) { TeamSheet_SwapPlayers(side, a, b); }

int32_t TeamSheet_GetCaptainIndex(int side) { return SideOk(side) ? Get16(side, OFS_CAPTAIN) : -1; }
// A bad side gives captain index -1, which TeamSheet_GetPlayer turns into player -1, so no check
// is needed here.
int32_t TeamSheet_GetCaptain(int side) { return TeamSheet_GetPlayer(side, TeamSheet_GetCaptainIndex(side)); }

void TeamSheet_SetCaptainIndex(int side, int index)
{
    // Only starters, entries 0..10, are accepted; another index leaves the stored captain as he
    // is.
    if (SideOk(side) && SlotOk(index)) Put16(side, OFS_CAPTAIN, index);
}

int32_t TeamSheet_GetTaker(int side, int kind)
{
    return (SideOk(side) && kind >= 0 && kind < 5) ? Get16(side, OFS_TAKERS + 2 * kind) : -1;
}

void TeamSheet_SetTaker(int side, int kind, int index)
{
    if (SideOk(side) && kind >= 0 && kind < 5 && SlotOk(index)) Put16(side, OFS_TAKERS + 2 * kind, index);
}

int32_t TeamSheet_GetRoutine(int side, int i) { return (SideOk(side) && i >= 0 && i < 4) ? s_sheet[side][OFS_PLAYS + i] : -1; }

// Returns the value passed in whether or not it was stored, so the result does not tell a caller
// that it was accepted. TeamSheet_SetAltFormation behaves the same way.
int32_t TeamSheet_SetRoutine(int side, int i, int32_t value)
{
    if (SideOk(side) && i >= 0 && i < 4 && value >= 0 && value <= 8) s_sheet[side][OFS_PLAYS + i] = (uint8_t)value;
    return value;
}

int32_t TeamSheet_GetAltFormation(int side, int i) { return (SideOk(side) && i >= 0 && i < 2) ? s_sheet[side][OFS_ALT + i] : -1; }

int32_t TeamSheet_SetAltFormation(int side, int i, int32_t formation)
{
    if (SideOk(side) && i >= 0 && i < 2 && formation >= 0 && formation <= 12) s_sheet[side][OFS_ALT + i] = (uint8_t)formation;
    return formation;
}

int32_t TeamSheet_GetFormation(int side) { return SideOk(side) ? s_sheet[side][OFS_FORMATION] : 0; }

// Returns 1 when the formation was stored and 0 when the side or the range 0..12 was wrong.
int TeamSheet_SetFormation(int side, int32_t formation)
{
    if (!SideOk(side) || formation < 0 || formation > 12) return 0;
    s_sheet[side][OFS_FORMATION] = (uint8_t)formation;
    return 1;
}

int32_t TeamSheet_GetBaseFormation(int side) { return SideOk(side) ? s_sheet[side][OFS_BASE] : 0; }

void TeamSheet_SetBaseFormation(int side, int32_t formation)
{
    // Stops at 11 where the formation itself may be 12, because the base stands in for
    // FORMATION_CUSTOM when the picker needs a formation.
    if (SideOk(side) && formation >= 0 && formation <= 11) s_sheet[side][OFS_BASE] = (uint8_t)formation;
}

int32_t TeamSheet_GetClubFormation(int side) { return SideOk(side) ? s_sheet[side][OFS_CLUBFORMATION] : 0; }

// Points straight into the sheet at four bytes: own id in the first two, marked id in the last
// two, both little-endian. Writes through it change the sheet without a range check.
uint8_t *TeamSheet_GetSlotPairPtr(int side, int slot)
{
    return (SideOk(side) && SlotOk(slot)) ? &s_sheet[side][OFS_PAIRS + 4 * slot] : nullptr;
}

int32_t TeamSheet_GetSlotPairOwn(int side, int slot) { return (SideOk(side) && SlotOk(slot)) ? Get16(side, OFS_PAIRS + 4 * slot) : 0; }

int32_t TeamSheet_GetSlotPairMarked(int side, int slot)
{
    return (SideOk(side) && SlotOk(slot)) ? Get16(side, OFS_PAIRS + 4 * slot + 2) : -1;
}

void TeamSheet_SetSlotPair(int side, int slot, int32_t own, int32_t marked)
{
    if (!SideOk(side) || !SlotOk(slot)) return;
    Put16(side, OFS_PAIRS + 4 * slot, own);
    Put16(side, OFS_PAIRS + 4 * slot + 2, marked);
}

float TeamSheet_GetSlotTacticA(int side, int slot) { return ReadTactic(side, OFS_TACTIC_A, slot); }
float TeamSheet_GetSlotTacticB(int side, int slot) { return ReadTactic(side, OFS_TACTIC_B, slot); }
void TeamSheet_SetSlotTacticA(int side, int slot, float value) { StoreTactic(side, OFS_TACTIC_A, slot, value); }
void TeamSheet_SetSlotTacticB(int side, int slot, float value) { StoreTactic(side, OFS_TACTIC_B, slot, value); }

int32_t TeamSheet_GetSlotRoleOption(int side, int formation, int slot)
{
    if (!SideOk(side) || formation < 0 || formation > 12 || !SlotOk(slot)) return 0;
    // The options are stored formation by formation: formation 2, slot 3 is at 124 + 2 * 11 + 3 =
    // 149.
    return s_sheet[side][OFS_ROLEOPTIONS + formation * 11 + slot];
}

void TeamSheet_SetSlotRoleOption(int side, int formation, int slot, int32_t value)
{
    if (!SideOk(side) || formation < 0 || formation > 12 || !SlotOk(slot) || value < 0 || value > 4) return;
    s_sheet[side][OFS_ROLEOPTIONS + formation * 11 + slot] = (uint8_t)value;
}

// Decides where suspension and injury states come from: the running match when set, the
// competition records otherwise.
void TeamSheet_SetInMatch(int inMatch) { s_inMatch = inMatch ? 1 : 0; }
int TeamSheet_IsInMatch() { return s_inMatch; }

namespace {
// The match's man of a line-up entry: starters by the slot they play in,
// substitutes by their entry.
int ManOfEntry(int side, int index) { return index <= 10 ? ManInSlot(side, index) : index; }
} // namespace

// Returns 2 for a man who may not play, 1 for one booking and 0 otherwise. The value 1 occurs only
// in a match, because outside it the competition gives just a yes or no.
int TeamSheet_GetSuspensionState(int side, int index)
{
    if (!SideOk(side) || index < 0 || index >= TEAMSHEET_ENTRIES) return 0;
    const int32_t id = TeamSheet_GetPlayer(side, index);
    if (id == -1) return 0;
    if (!s_inMatch) return Competition_IsPlayerSuspended(id) ? 2 : 0;
    const int man = ManOfEntry(side, index);
    if (man < 0) return 0;
    const int32_t bookings = Condition_GetBookings(side, man);
    // Two bookings count as a sending-off even when the sent-off mark is not set.
    if (Condition_IsSentOff(side, man) || bookings >= 2) return 2;
    return bookings == 1 ? 1 : 0;
}

int TeamSheet_GetInjuryState(int side, int index)
{
    if (!SideOk(side) || index < 0 || index >= TEAMSHEET_ENTRIES) return 0;
    const int32_t id = TeamSheet_GetPlayer(side, index);
    if (id == -1) return 0;
    if (!s_inMatch) return Competition_IsPlayerInjured(id) ? INJURY_BAD : INJURY_NONE;
    const int man = ManOfEntry(side, index);
    if (man < 0) return 0;
    const int32_t injury = Condition_GetInjury(side, man);
    // Lesser grades of injury are reported as none, so callers see only INJURY_INJURED and
    // INJURY_BAD.
    return (injury == INJURY_INJURED || injury == INJURY_BAD) ? injury : INJURY_NONE;
}
int TeamSheet_IsSheetValid(int side) { return SideOk(side) ? s_sheetValid[side] : 0; }
SaveBuffer *TeamSheet_GetSaveBuffer(int side) { return SideOk(side) ? &s_save[side] : nullptr; }
void TeamSheet_SetTeamMgmtWord(int32_t value) { s_teamMgmtWord = value; }
int32_t TeamSheet_GetTeamMgmtWord() { return s_teamMgmtWord; }

// Returns 0 when loaded, 1 for a bad side, null data or wrong size, and 2 for a field out of
// range. The copy comes after the last check, so refused data leaves the current sheet untouched.
int TeamSheet_LoadRaw(int side, const uint8_t *data, size_t size)
{
    if (!SideOk(side) || !data || size != TEAMSHEET_BYTES) return 1;
    if (data[OFS_COUNT] > TEAMSHEET_ENTRIES || data[OFS_FORMATION] > 12 || data[OFS_BASE] > 11 || data[OFS_ALT] > 12 ||
        data[OFS_ALT + 1] > 12)
        return 2;
    for (int i = 0; i < 4; i++)
        if (data[OFS_PLAYS + i] > 8) return 2;
    for (int i = 0; i < 13 * 11; i++)
        if (data[OFS_ROLEOPTIONS + i] > 4) return 2;
    int16_t captain = (int16_t)LittleEndian_U16(&data[OFS_CAPTAIN]);
    // Wider than TeamSheet_SetCaptainIndex: stored sheets may name a substitute, entries 11..15,
    // as captain, and the takers below are treated alike.
    if (captain < 0 || captain >= TEAMSHEET_ENTRIES) return 2;
    for (int k = 0; k < 5; k++) {
        int16_t taker = (int16_t)LittleEndian_U16(&data[OFS_TAKERS + 2 * k]);
        if (taker < 0 || taker >= TEAMSHEET_ENTRIES) return 2;
    }
    // -1 is allowed as an empty entry; anything lower is refused.
    for (int i = 0; i < TEAMSHEET_ENTRIES; i++)
        if ((int16_t)LittleEndian_U16(&data[OFS_LINEUP + 2 * i]) < -1) return 2;
    std::memcpy(s_sheet[side], data, TEAMSHEET_BYTES);
    return 0;
}

// ---- operations --------------------------------------------------------------

void TeamSheet_SetHooks(const TeamSheetHooks *hooks) { s_hooks = hooks ? *hooks : TeamSheetHooks{}; }

int TeamSheet_GetActiveFormation(int side)
{
    if (s_hooks.activePanel) {
        const int f = s_hooks.activePanel(side);
        // A negative answer means the panel has no formation to offer, and the sheet's own is
        // used.
        if (f >= 0) return f;
    }
    return TeamSheet_GetFormation(side);
}

int32_t TeamSheet_GetRowPlayer(int side, int row)
{
    if (s_hooks.rowPlayer) return s_hooks.rowPlayer(side, row);
    return TeamSheet_GetPlayer(side, row);
}

void TeamSheet_NotifySubstitution(int side, int offRow, int onRow)
{
    if (s_hooks.addSubstitution && SideOk(side)) s_hooks.addSubstitution(side, offRow, onRow);
}

// Binds the picker to side and club before selecting, since TeamSheet_AutoSelect fetches the same
// picker and relies on its candidates. A scenario keeps the sheet's formation; otherwise a stored
// user sheet is tried first, and the picker chooses a formation only when none was restored.
void TeamSheet_SetupForClub(int side, int32_t clubId)
{
    if (!SideOk(side)) return;
    SquadPick *pick = SquadPick_ForSide(side);
    SquadPick_Reset(pick, side);
    SquadPick_BindClub(pick, clubId);
    const bool scenario = MatchScenario_IsActive() != 0;
    int restored = 0;
    if (scenario) {
        TeamSheet_AutoSelect(side, clubId, 1, 0);
    } else {
        restored = Competition_RestoreUserTeamSheet(clubId, side);
        TeamSheet_AutoSelect(side, clubId, 0, restored);
    }
    // A restored sheet keeps its own plan. Otherwise the plan is cleared after the selection,
    // because ClearPlan copies the formation chosen there.
    if (scenario || !restored) ClearPlan(side);
    ClearPairs(side);
    s_teamMgmtWord = 0;
    s_sheetValid[side] = 1;
}

// With keep set the sheet's formation stays, but the sixteen players are still picked afresh.
// Without it, mode 0 lets the picker choose the formation and mode 1 uses the one on the sheet,
// with the base in place of a custom one.
void TeamSheet_AutoSelect(int side, int32_t clubId, int mode, int keep)
{
    if (!SideOk(side)) return;
    SquadPick *pick = SquadPick_ForSide(side);
    Put16(side, OFS_CLUB, clubId);
    s_sheet[side][OFS_CLUBFORMATION] = (uint8_t)WorldDb_GetClubStyleByte(clubId, 0);
    int formation = s_sheet[side][OFS_FORMATION];
    if (!keep && mode == 1) {
        if (formation == FORMATION_CUSTOM) formation = s_sheet[side][OFS_BASE];
    } else if (!keep && mode == 0) {
        formation = SquadPick_ChooseBestFormation(pick);
        if (formation >= 0 && formation <= 12) s_sheet[side][OFS_FORMATION] = (uint8_t)formation;
    }

    int32_t squad[WORLDDB_SQUAD_SIZE];
    for (int32_t &id : squad) id = -1;
    WorldDb_GetClubPlayerIds(clubId, squad);
    int last = -1;
    for (int i = 0; i < WORLDDB_SQUAD_SIZE; i++)
        if (squad[i] >= 0) last = i;
    // Counts up to the last filled place, gaps included: ids at places 0, 1 and 3 give a count of
    // 4, and an empty squad gives 0.
    s_sheet[side][OFS_COUNT] = (uint8_t)(last + 1);

    if (keep) {
        formation = s_sheet[side][OFS_FORMATION];
        if (formation == FORMATION_CUSTOM) formation = s_sheet[side][OFS_BASE];
        SquadPick_SetFormation(pick, SquadPick_MapFormation(formation));
    }
    // Sheet and picker number their formations differently, so the number must be mapped before it
    // reaches the picker.
    const int pickerFormation = SquadPick_MapFormation(formation);
    pick->formation = pickerFormation;
    SquadPick_Run(pick, pickerFormation, 1, 0);
    for (int i = 0; i < 11; i++) TeamSheet_SetPlayer(side, i, pick->eleven[i]);
    for (int i = 0; i < 5; i++) TeamSheet_SetPlayer(side, 11 + i, pick->subs[i]);
    // When the sheet is kept, -1 skips the club's preferred players and leaves the picker's own
    // choices.
    TeamSheet_ApplyPickerTakers(side, keep ? -1 : clubId);
    ClearPairs(side);
}

void TeamSheet_ApplyPickerTakers(int side, int32_t clubId)
{
    if (!SideOk(side)) return;
    SquadPick *pick = SquadPick_ForSide(side);
    // The picker's choices, over the sheet's own eleven.
    int32_t leaders[6], kept[11];
    // The picker chooses from its own eleven, so the sheet's is lent to it for the call and the
    // old one put back after. The indices it returns then refer to sheet entries.
    if (pick) {
        std::memcpy(kept, pick->eleven, sizeof kept);
        for (int i = 0; i < 11; i++) pick->eleven[i] = TeamSheet_GetPlayer(side, i);
    }
    SquadPick_ChooseLeaders(pick, leaders);
    if (pick) std::memcpy(pick->eleven, kept, sizeof kept);
    // The picker lists captain, penalties, two free kicks, two corners; the sheet wants free kicks
    // at 0 and 1, corners at 2 and 3 and penalties at 4.
    int32_t captain = leaders[0], takers[5] = {leaders[2], leaders[3], leaders[4], leaders[5], leaders[1]};
    // Preferred player k (0 captain, 1 penalties, 2 free kicks, 3 and 4
    // corners) counts only when he starts outside goal.
    for (int k = 0; k < 5 && clubId != -1; k++) {
        int32_t id = WorldDb_GetClubSpecialPlayer(clubId, k);
        int index = id >= 0 ? TeamSheet_FindPlayer(side, id) : -1;
        if (index < 1 || index > 10) continue;
        switch (k) {
        case CLUBPLAYER_CAPTAIN: captain = index; break;
        case CLUBPLAYER_PENALTY_TAKER: takers[TAKER_PENALTY] = index; break;
        case CLUBPLAYER_FREE_KICK_TAKER: takers[TAKER_FREE_KICK_1] = takers[TAKER_FREE_KICK_2] = index; break;
        case CLUBPLAYER_CORNER_TAKER: takers[TAKER_CORNER_1] = index; break;
        case CLUBPLAYER_CORNER_TAKER_2: takers[TAKER_CORNER_2] = index; break;
        }
    }
    // Nobody to choose: the stored index stays.
    if (captain >= 0) Put16(side, OFS_CAPTAIN, captain);
    for (int k = 0; k < 5; k++)
        if (takers[k] >= 0) Put16(side, OFS_TAKERS + 2 * k, takers[k]);
}

// Sheet entry i becomes match record i, so both orders agree right after this call.
void TeamSheet_FillMatchPlayers()
{
    MatchPlayer_Reset();
    for (int side = 0; side < 2; side++)
        for (int i = 0; i < TEAMSHEET_ENTRIES; i++) MatchPlayer_Fill(side, i, TeamSheet_GetPlayer(side, i));
}

// Saves the sheet bytes of both sides only; the valid flags, the substitution flags and the team
// management word are not part of it.
void TeamSheet_BackupBoth()
{
    Allocate();
    std::memcpy(s_backup, s_sheet, sizeof s_sheet);
}

void TeamSheet_RestoreBoth()
{
    Allocate();
    std::memcpy(s_sheet, s_backup, sizeof s_sheet);
}

// The in-match flag and the management word are shared by both sides and are cleared whatever the
// side; only the valid flag belongs to the side given.
void TeamSheet_ResetMatchFlags(int side)
{
    s_inMatch = 0;
    s_teamMgmtWord = 0;
    if (SideOk(side)) s_sheetValid[side] = 0;
}

namespace {
// The line-up entry (1..10) with the highest score whose man is still
// playing; -1 when none scores.
int BestEntry(int side, int32_t (*score)(int32_t playerId, const int *attributes), const int *attributes)
{
    int best = -1;
    int32_t bestScore = 0;
    for (int i = 1; i <= 10; i++) {
        const int man = ManInSlot(side, i);
        if (man < 0 || Condition_IsSentOff(side, man)) continue;
        const int32_t id = TeamSheet_GetPlayer(side, i);
        if (id == -1) continue;
        const int32_t v = score(id, attributes);
        // The first man still playing is taken even with a score of 0, and a tie keeps the lower
        // entry.
        if (best < 0 || v > bestScore) best = i, bestScore = v;
    }
    return best;
}

int32_t AttributeSum(int32_t id, const int *a) { return WorldDb_GetPlayerAttribute(id, a[0]) + WorldDb_GetPlayerAttribute(id, a[1]); }
} // namespace

void TeamSheet_ReassignTakers(int side, int index)
{
    if (!SideOk(side)) return;
    for (int k = 0; k < 5; k++) {
        if (TeamSheet_GetTaker(side, k) != index) continue;
        int attributes[2] = {6, 7};
        if (k != 4) {
            // Roles 0 and 2 take the first man of the line and 1 and 3 the last, so the two roles
            // of a pair go to opposite ends when the line has more than one man.
            const int man = (k == 0 || k == 2) ? LineFirstMan(side, 6) : LineLastMan(side, 6);
            if (man >= 0 && !Condition_IsSentOff(side, man)) {
                Put16(side, OFS_TAKERS + 2 * k, man);
                continue;
            }
            // No man left in the midfield line (or he was sent off): the best
            // crosser and striker of the ball among the men still playing.
            attributes[0] = 9;
            attributes[1] = 4;
        }
        const int slot = BestEntry(side, AttributeSum, attributes);
        // BestEntry gives a slot, so the man standing in it is looked up before storing. With no
        // candidate the role stays where it was.
        if (slot >= 0) Put16(side, OFS_TAKERS + 2 * k, ManInSlot(side, slot));
    }
}

// Acts only when the given index is the captain. The oldest man still playing in slots 1..10 takes
// over, the lower slot winning a tie; with no candidate the stored captain stays.
void TeamSheet_ReassignCaptain(int side, int index)
{
    if (!SideOk(side) || TeamSheet_GetCaptainIndex(side) != index) return;
    int best = -1;
    int32_t bestAge = 0;
    for (int i = 1; i <= 10; i++) {
        const int man = ManInSlot(side, i);
        if (man < 0 || Condition_IsSentOff(side, man)) continue;
        const int32_t age = WorldDb_GetPlayerAge(TeamSheet_GetPlayer(side, i));
        if (age > 0 && age > bestAge) best = i, bestAge = age;
    }
    if (best >= 0) Put16(side, OFS_CAPTAIN, ManInSlot(side, best));
}

// Matches sheet and match records by player id: if the player of sheet entry 2 has match record 7,
// man 7 is put in slot 2. The shape is rebuilt once, after the slots are set.
void TeamSheet_RebuildShape(int side)
{
    if (!SideOk(side)) return;
    for (int a = 0; a <= 10; a++) {
        const int32_t id = TeamSheet_GetPlayer(side, a);
        const int i = TeamSheet_FindMatchPlayer(side, id);
        // A player without a match record empties the slot; one whose record is on the bench,
        // above 10, leaves the slot as it was.
        if (i < 0)
            SetSlot(side, -1, a);
        else if (i <= 10)
            SetSlot(side, i, a);
    }
    RebuildShape(side);
}

// Brings the bench into the order of the team management rows. Match record, condition, sheet
// entry and model are indexed by the same bench number, so they are swapped together; otherwise a
// substitute would get another man's condition or model.
void TeamSheet_SyncBench(int side)
{
    if (!SideOk(side)) return;
    // Stops at 14 because once four of the five places are right, the fifth holds the man left
    // over.
    for (int i = 11; i <= 14; i++) {
        const int32_t id = TeamSheet_GetRowPlayer(side, i);
        if (id == -1 || TeamSheet_GetPlayer(side, i) == id) continue;
        for (int j = 11; j <= 15; j++) {
            if (j == i || TeamSheet_GetPlayer(side, j) != id) continue;
            MatchPlayer_SwapSlots(side, i, j);
            Condition_Swap(side, i, j);
            TeamSheet_SwapPlayers(side, i, j);
            // Both models are read before either is written. Model places count from 0, so entry
            // 11 is place 0.
            Man *a = FootballerModels_GetBench(side, i - 11);
            Man *b = FootballerModels_GetBench(side, j - 11);
            FootballerModels_SetBench(side, i - 11, b);
            FootballerModels_SetBench(side, j - 11, a);
            break;
        }
    }
}

// Compares by player id, so men who merely change places do not count. Each list holds up to three
// ids in order of entry and is padded with -1; leaving[0] and entering[0] need not belong to the
// same position.
int TeamSheet_DiffLineup(int side, const int32_t eleven[11], int32_t leaving[3], int32_t entering[3])
{
    int out = 0, in = 0;
    for (int i = 0; i < 3; i++) leaving[i] = entering[i] = -1;
    if (!SideOk(side) || !eleven) return 0;
    for (int i = 0; i < 11; i++) {
        int32_t starter = TeamSheet_GetPlayer(side, i);
        bool kept = false;
        for (int j = 0; j < 11; j++) kept = kept || eleven[j] == starter;
        if (!kept && out < 3) leaving[out++] = starter;
        bool present = false;
        for (int j = 0; j < 11; j++) present = present || TeamSheet_GetPlayer(side, j) == eleven[i];
        if (!present && in < 3) entering[in++] = eleven[i];
    }
    return out > 0 || in > 0;
}

// Counts starters missing from the given eleven and, unlike TeamSheet_DiffLineup, does not stop at
// three.
int TeamSheet_CountChanges(int side, const int32_t eleven[11])
{
    if (!SideOk(side) || !eleven) return 0;
    int changes = 0;
    for (int i = 0; i < 11; i++) {
        bool kept = false;
        for (int j = 0; j < 11; j++) kept = kept || eleven[j] == TeamSheet_GetPlayer(side, i);
        changes += kept ? 0 : 1;
    }
    return changes;
}

void TeamSheet_EnsureGoalkeepers()
{
    Allocate();
    int count = s_sheet[0][OFS_COUNT];
    if (count <= 11) return;
    for (int i = 11; i < count && i < TEAMSHEET_ENTRIES; i++)
        if (IsGoalkeeper(TeamSheet_GetPlayer(1, i))) {
            TeamSheet_SwapPlayers(1, i, 0);
            return;
        }
    // No substitute goalkeeper: the sheet stays as it is.
}

void TeamSheet_GetSubstitution(int side, int i, TeamSheetSubstitution *out)
{
    if (!out) return;
    *out = TeamSheetSubstitution{-1, -1, 0};
    const SubstitutionSlot *slot = SideOk(side) ? Substitution_GetSlot(side, i) : nullptr;
    if (!slot) return;
    // The team management lists players by row; the match keeps formation slots.
    int row = slot->offSlot;
    // Goes from slot to man, to player id, to the row showing that id. If slot 5 holds man 7 and
    // his player is in row 3, the result is row 3; when a step finds nothing, the slot number
    // itself is returned.
    const int man = ManInSlot(side, slot->offSlot);
    const int32_t id = man >= 0 ? TeamSheet_GetPlayer(side, man) : -1;
    for (int r = 0; r < TEAMSHEET_ENTRIES && id != -1; r++)
        if (TeamSheet_GetRowPlayer(side, r) == id) {
            row = r;
            break;
        }
    *out = TeamSheetSubstitution{row, slot->onSlot, slot->state};
}

// The way back from TeamSheet_GetSubstitution: row to player id, to sheet entry, to the slot whose
// man has that number. If no slot is found, the row number is used as the slot.
void TeamSheet_SetSubstitution(int side, int i, const TeamSheetSubstitution *entry)
{
    if (!entry || !SideOk(side) || !Substitution_GetSlot(side, i)) return;
    int slot = entry->row;
    const int32_t id = TeamSheet_GetRowPlayer(side, entry->row);
    const int index = id != -1 ? TeamSheet_FindPlayer(side, id) : -1;
    for (int k = 0; k < 11 && index >= 0; k++)
        if (ManInSlot(side, k) == index) {
            slot = k;
            break;
        }
    // The caller's entry has no extra field, so the stored one is read and passed on unchanged.
    const SubstitutionSlot *old = Substitution_GetSlot(side, i);
    Substitution_SetSlot(side, i, slot, entry->value, entry->state, old->extra);
}

int TeamSheet_CountPending(int side) { return Substitution_CountPending(side); }
int TeamSheet_CountDone(int side) { return Substitution_CountDone(side); }
int TeamSheet_GetRemaining(int side) { return Substitution_GetRemaining(side); }

// Carries a pending substitution into the sheet by swapping the starter with the bench entry; the
// man who left then stands in that bench entry.
void TeamSheet_ApplySubstitution(int side, int index)
{
    const SubstitutionSlot *slot = SideOk(side) ? Substitution_GetSlot(side, index) : nullptr;
    if (!slot || slot->state != SUBSTITUTION_PENDING) return;
    const int off = ManInSlot(side, slot->offSlot);
    // Swaps only a starter, 0..10, with a bench entry, 11..15; anything else leaves the sheet and
    // the done flag unchanged.
    if (off < 0 || off > 10 || slot->onSlot < 11 || slot->onSlot >= TEAMSHEET_ENTRIES) return;
    TeamSheet_SwapPlayers(side, off, slot->onSlot);
    s_substitutionDone[side][index] = 1;
    // Runs after the swap, so the search for new takers and captain reads the changed line-up.
    TeamSheet_ReassignTakers(side, off);
    TeamSheet_ReassignCaptain(side, off);
    MatchEntities_LoadTeamTactics();
}

int TeamSheet_IsSubstitutionDone(int side, int entry)
{
    return (SideOk(side) && entry >= 0 && entry < 3) ? s_substitutionDone[side][entry] : 0;
}
