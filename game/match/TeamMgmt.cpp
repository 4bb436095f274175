/*
 * Keeps an editable copy of each side's line-up and writes it back to the team sheet, the team
 * shape and the match when it is applied. TeamMgmt_LoadFormation comes first, because
 * TeamMgmt_LoadSideFromTeamSheet uses the resolved formation to decide which row a sheet entry
 * lands in. Edits such as TeamMgmt_SwapRows touch the copy alone, and TeamMgmt_ApplyLineUp,
 * TeamMgmt_ApplyFormation and TeamMgmt_ApplySetPlays commit it. The substitution board at the end
 * is a small page machine that draws, reads one pad and drives the same calls. Missing hooks fall
 * back to neutral values.
 */
#include "game/match/TeamMgmt.h"

#include "game/match/MatchEntities.h"
#include "game/match/MatchHost.h"
#include "game/match/Substitution.h"

#include <algorithm>
#include <cstdio>

namespace {

// Display row -> formation slot, per formation 0..11.
constexpr int8_t kRowOrder[TEAMMGMT_FORMATIONS][TEAMMGMT_PITCH_ROWS] = {
    {0, 4, 1, 6, 2, 3, 8, 7, 9, 10, 5}, {0, 4, 1, 5, 2, 3, 10, 6, 8, 9, 7}, {0, 4, 1, 6, 2, 3, 7, 8, 9, 10, 5},
    {0, 4, 1, 6, 2, 3, 9, 8, 10, 7, 5}, {0, 8, 4, 1, 2, 3, 7, 6, 9, 10, 5}, {0, 5, 1, 2, 3, 4, 9, 7, 10, 8, 6},
    {0, 7, 4, 1, 2, 3, 8, 5, 9, 6, 10}, {0, 4, 1, 6, 2, 3, 8, 7, 9, 10, 5}, {0, 4, 1, 6, 2, 3, 8, 7, 9, 10, 5},
    {0, 4, 1, 6, 2, 3, 8, 7, 9, 10, 5}, {0, 4, 1, 6, 2, 3, 8, 7, 9, 10, 5}, {0, 4, 1, 6, 2, 3, 8, 7, 9, 10, 5},
};

// Formation and index -> formation role (formations 8..11 hold none but 0).
constexpr int8_t kRoleOrder[TEAMMGMT_FORMATIONS][TEAMMGMT_PITCH_ROWS] = {
    {0, 1, 2, 4, 5, 3, 6, 7, 10, 8, 9}, {0, 1, 2, 4, 5, 3, 7, 6, 8, 9, 10}, {0, 1, 2, 4, 5, 3, 6, 10, 7, 8, 9},
    {0, 1, 2, 4, 5, 6, 3, 7, 10, 8, 9}, {0, 1, 2, 4, 5, 3, 6, 7, 9, 10, 8}, {0, 3, 4, 5, 1, 2, 6, 7, 10, 8, 9},
    {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 8}, {0, 3, 4, 5, 1, 2, 7, 9, 6, 8, 10}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

// Sort keys: a fit keeper, injured, sent off.
constexpr int KEY_KEEPER = 2;
// Injured and sent-off men get the lowest keys so that the descending sort puts them in the last
// places, injured before sent off.
constexpr int KEY_INJURED = 1;
constexpr int KEY_SENT_OFF = 0;
// The two attributes whose mean ranks a fit outfield player.
constexpr int ATTRIBUTE_SORT_A = 6;
constexpr int ATTRIBUTE_SORT_B = 7;
// Position byte 0 of a goalkeeper.
constexpr int POSITION_KEEPER = 0;
constexpr int SET_PLAY_DIRECTIONS = 4;
constexpr int ALT_FORMATIONS = 2;

// The working copy for one team. rows, shirts, selectable, suspension, injury and pairs go by row,
// captured goes by sheet index and sorted by rank. formation is a valid index into the tables,
// while choice may also be the custom value that stands for the base formation.
struct Side {
    int formation = 0;   // in use, 0..11
    int choice = 0;      // the formation choice, 0..12
    int entryCount = 0;  // valid ids read from the sheet
    int32_t rows[TEAMMGMT_ROWS];
    int32_t shirts[TEAMMGMT_ROWS];
    uint8_t selectable[TEAMMGMT_ROWS];
    uint8_t suspension[TEAMMGMT_ROWS];
    uint8_t injury[TEAMMGMT_ROWS];
    TeamMgmtSubEntry entries[TEAMMGMT_SUB_ENTRIES];
    TeamMgmtMarkPair pairs[TEAMMGMT_PITCH_ROWS];
    int32_t sorted[TEAMMGMT_PITCH_ROWS];
    int available = TEAMMGMT_PITCH_ROWS;
    int dirty = 0;
    int active = 0;
    int rebuildList = 0;
    // A row swap moved the goalkeeper's row during the match; the line-up
    // commit asks the match for the keeper swap.
    int keeperChange = 0;
    int32_t captured[TEAMMGMT_PITCH_ROWS];
    int routines[SET_PLAY_DIRECTIONS] = {0, 1, 2, 3};
    int altFormations[ALT_FORMATIONS] = {0, 0};
};

Side MakeSide()
{
    Side s;
    for (int r = 0; r < TEAMMGMT_ROWS; r++) {
        s.rows[r] = TEAMMGMT_NO_PLAYER;
        s.shirts[r] = 0;
        s.selectable[r] = 1;
        s.suspension[r] = 0;
        s.injury[r] = 0;
    }
    for (TeamMgmtSubEntry &e : s.entries) e = {-1, -1, TEAMMGMT_ENTRY_FREE};
    for (int r = 0; r < TEAMMGMT_PITCH_ROWS; r++) {
        s.pairs[r] = {static_cast<int16_t>(TEAMMGMT_NO_PLAYER), static_cast<int16_t>(TEAMMGMT_NO_PLAYER)};
        s.sorted[r] = TEAMMGMT_NO_PLAYER;
        s.captured[r] = TEAMMGMT_NO_PLAYER;
    }
    return s;
}

Side s_sides[2] = {MakeSide(), MakeSide()};
// The game state's entry mode: nothing sets it, so it keeps 0.
int s_entryMode = 0;

struct Board {
    int page = TEAMMGMT_BOARD_CLOSED;
    // One cursor per page, indexed by the page value, so returning to a page finds its cursor
    // where it was left. The closed page is turned away before the cursors are indexed.
    int cursor[3] = {0, 0, 0};
    int benchRows[5] = {0, 0, 0, 0, 0};
    int benchCount = 0;
    int delay = 0;
};
Board s_board;

TeamMgmtHooks s_hooks = {};

Side *Get(int side) { return (side == 0 || side == 1) ? &s_sides[side] : nullptr; }

bool InMatchSteps()
{
    // True once a match is loaded and the entry mode is not the one for outside a match. Without
    // the hook no match counts as loaded, so the in-match steps are skipped.
    return s_hooks.isMatchLoaded && s_hooks.isMatchLoaded() && s_entryMode != TEAMMGMT_ENTRY_MODE_OUTSIDE_MATCH;
}

int32_t SheetPlayer(int side, int i) { return s_hooks.sheetPlayer ? s_hooks.sheetPlayer(side, i) : TEAMMGMT_NO_PLAYER; }
int32_t SheetFormation(int side) { return s_hooks.sheetFormation ? s_hooks.sheetFormation(side) : 0; }
int32_t SheetBase(int side) { return s_hooks.sheetBaseFormation ? s_hooks.sheetBaseFormation(side) : 0; }
int Suspension(int side, int i) { return s_hooks.sheetSuspensionState ? s_hooks.sheetSuspensionState(side, i) : 0; }
int Injury(int side, int i) { return s_hooks.sheetInjuryState ? s_hooks.sheetInjuryState(side, i) : 0; }
int32_t Shirt(int32_t id) { return s_hooks.playerShirt ? s_hooks.playerShirt(id) : 0; }
int32_t Attribute(int32_t id, int a) { return s_hooks.playerAttribute ? s_hooks.playerAttribute(id, a) : 0; }
bool IsKeeper(int32_t id) { return s_hooks.playerPosition && s_hooks.playerPosition(id, 0) == POSITION_KEEPER; }
const char *Text(const char *t) { return t ? t : ""; }
const char *FirstName(int32_t id) { return Text(s_hooks.playerFirstName ? s_hooks.playerFirstName(id) : nullptr); }
const char *Surname(int32_t id) { return Text(s_hooks.playerSurname ? s_hooks.playerSurname(id) : nullptr); }

// A formation as the tables read it: 12 is the base formation, anything
// outside 0..11 reads formation 0.
int TableFormation(int formation, int base)
{
    // The base gets the same range test: the custom choice with base 5 reads 5, with base -1 it
    // reads 0.
    if (formation == TEAMMGMT_CUSTOM_FORMATION) formation = base;
    return (formation >= 0 && formation < TEAMMGMT_FORMATIONS) ? formation : 0;
}

// The index k whose row order entry is `value` (the inverse lookup).
int InverseRow(int formation, int value)
{
    for (int k = 0; k < TEAMMGMT_PITCH_ROWS; k++)
        if (kRowOrder[formation][k] == value) return k;
    return value;
}

int16_t Id16(int32_t id) { return static_cast<int16_t>(id); }

// Every pair of the other side marking one of the two players loses its
// opponent.
void ForgetMarkedBy(int side, int32_t a, int32_t b)
{
    Side *other = Get(1 - side);
    for (TeamMgmtMarkPair &p : other->pairs)
        if (p.marked != TEAMMGMT_NO_PLAYER && (p.marked == Id16(a) || p.marked == Id16(b)))
            p.marked = Id16(TEAMMGMT_NO_PLAYER);
}

void FreeEntries(Side *s)
{
    for (TeamMgmtSubEntry &e : s->entries) e = {-1, -1, TEAMMGMT_ENTRY_FREE};
}

// Reads the rows' states; a pitch row found sent off loses its role options
// and its marking pair's opponent.
void RefreshRowStates(int side)
{
    Side *s = Get(side);
    const int sheetFormation = SheetFormation(side), base = SheetBase(side);
    const int f = TableFormation(sheetFormation, base);
    const bool inMatch = InMatchSteps();
    for (int r = 0; r < TEAMMGMT_ROWS; r++) {
        int index = r;
        if (r < TEAMMGMT_PITCH_ROWS) {
            // TeamMgmt_LoadSideFromTeamSheet puts sheet index i into row kRowOrder[f][i], so the
            // state is read through the inverse: with formation 0, row 4 reads sheet index 1.
            // During a match the shape may have another man in that slot, and his index is used
            // instead.
            const int slot = InverseRow(f, r);
            index = slot;
            if (inMatch && s_hooks.shapeManInSlot) {
                const int man = s_hooks.shapeManInSlot(side, slot);
                if (man >= 0) index = man;
            }
        }
        s->suspension[r] = static_cast<uint8_t>(Suspension(side, index));
        s->injury[r] = static_cast<uint8_t>(Injury(side, index));
        if (r < TEAMMGMT_PITCH_ROWS && s->suspension[r] == TEAMMGMT_SENT_OFF) {
            if (s_hooks.sheetSetSlotRoleOption) {
                // The same row belongs to different slots in different formations, so the option
                // is cleared through each formation's own inverse lookup. Row 5 is slot 10 in
                // formation 0 but slot 3 in formation 1.
                for (int formation = 0; formation < TEAMMGMT_FORMATIONS; formation++)
                    s_hooks.sheetSetSlotRoleOption(side, formation, InverseRow(formation, r), 0);
                s_hooks.sheetSetSlotRoleOption(side, TEAMMGMT_CUSTOM_FORMATION, InverseRow(TableFormation(base, 0), r), 0);
            }
            s->pairs[r].marked = Id16(TEAMMGMT_NO_PLAYER);
        }
    }
}

} // namespace

void TeamMgmt_SetHooks(const TeamMgmtHooks *hooks) { s_hooks = hooks ? *hooks : TeamMgmtHooks{}; }

void TeamMgmt_LoadFormation(int side)
{
    Side *s = Get(side);
    if (!s) return;
    // formation gets the table index and choice the sheet's raw value, so a custom choice stays
    // custom when it is written back.
    s->formation = TableFormation(SheetFormation(side), SheetBase(side));
    s->choice = SheetFormation(side);
}

void TeamMgmt_ResetSide(int side)
{
    Side *s = Get(side);
    if (!s) return;
    for (uint8_t &f : s->selectable) f = 1;
    // During a match the entries stay, since they carry the substitutions already asked for.
    if (!InMatchSteps()) FreeEntries(s);
    s->rebuildList = 1;
}

void TeamMgmt_LoadSideFromTeamSheet(int side)
{
    Side *s = Get(side);
    if (!s) return;
    int count = s_hooks.sheetEntryCount ? s_hooks.sheetEntryCount(side) : 0;
    count = std::clamp(count, 0, TEAMMGMT_ROWS);
    int32_t ids[TEAMMGMT_ROWS];
    s->entryCount = 0;
    for (int i = 0; i < TEAMMGMT_ROWS; i++) {
        // Places past the sheet's entry count become empty, so no player from an earlier load
        // stays behind. entryCount counts real ids, so a gap in the sheet is not included.
        ids[i] = i < count ? SheetPlayer(side, i) : TEAMMGMT_NO_PLAYER;
        if (ids[i] != TEAMMGMT_NO_PLAYER) s->entryCount++;
    }
    // The set plays and alternative formations the set-play commit writes
    // back.
    for (int i = 0; i < SET_PLAY_DIRECTIONS; i++)
        if (s_hooks.sheetRoutine) s->routines[i] = s_hooks.sheetRoutine(side, i);
    for (int i = 0; i < ALT_FORMATIONS; i++)
        if (s_hooks.sheetAltFormation) s->altFormations[i] = s_hooks.sheetAltFormation(side, i);
    for (int i = 0; i < TEAMMGMT_ROWS; i++) {
        // The sheet index goes through the row order: with formation 0, entry 1 lands in row 4,
        // and TeamMgmt_ApplyLineUp sends row 4 back to index 1. Bench entries map to themselves.
        // s->formation must be set before this runs.
        const int row = TeamMgmt_RowToSlot(side, i);
        s->rows[row] = ids[i];
        s->shirts[row] = ids[i] == TEAMMGMT_NO_PLAYER ? 0 : Shirt(ids[i]);
        if (i < TEAMMGMT_PITCH_ROWS) {
            const int32_t own = s_hooks.sheetSlotPairOwn ? s_hooks.sheetSlotPairOwn(side, i) : ids[i];
            const int32_t marked = s_hooks.sheetSlotPairMarked ? s_hooks.sheetSlotPairMarked(side, i) : TEAMMGMT_NO_PLAYER;
            s->pairs[row] = {Id16(own), Id16(marked)};
        }
    }
}

void TeamMgmt_MarkSideDirty(int side)
{
    if (Side *s = Get(side)) s->dirty = 1;
}

int TeamMgmt_IsSideDirty(int side)
{
    const Side *s = Get(side);
    return s ? s->dirty : 0;
}

void TeamMgmt_UpdateSide(int side)
{
    Side *s = Get(side);
    if (!s) return;
    // The sort runs just when the side was marked dirty, and it clears the mark itself. The row
    // states are read again on every call.
    if (s->dirty) TeamMgmt_SortAvailable(side, 1);
    RefreshRowStates(side);
    s->rebuildList = 0;
    s->active = 1;
}

void TeamMgmt_ClearSideActive(int side)
{
    if (Side *s = Get(side)) s->active = 0;
}

int TeamMgmt_IsSideActive(int side)
{
    const Side *s = Get(side);
    return s ? s->active : 0;
}

void TeamMgmt_SortAvailable(int side, int apply)
{
    Side *s = Get(side);
    if (!s) return;
    struct Keyed {
        int32_t id;
        int key;
    } eleven[TEAMMGMT_PITCH_ROWS];
    int unavailable = 0;
    for (int i = 0; i < TEAMMGMT_PITCH_ROWS; i++) {
        const int32_t id = SheetPlayer(side, i);
        int key;
        // Sent off is tested before injured, so a man who is both counts once, as sent off.
        if (Suspension(side, i) == TEAMMGMT_SENT_OFF) {
            key = KEY_SENT_OFF;
            unavailable++;
        } else if (Injury(side, i) != 0) {
            key = KEY_INJURED;
            unavailable++;
        } else if (IsKeeper(id)) {
            key = KEY_KEEPER;
        } else {
            // Integer mean, so 70 and 75 give 72. A fit keeper's fixed key of 2 places him behind
            // every outfield man whose mean is above 2, but ahead of the injured and sent off.
            key = (Attribute(id, ATTRIBUTE_SORT_A) + Attribute(id, ATTRIBUTE_SORT_B)) / 2;
        }
        eleven[i] = {id, key};
    }
    // Stable, so men with equal keys keep their sheet order and repeated sorts do not shuffle
    // them.
    std::stable_sort(eleven, eleven + TEAMMGMT_PITCH_ROWS, [](const Keyed &a, const Keyed &b) { return a.key > b.key; });
    for (int i = 0; i < TEAMMGMT_PITCH_ROWS; i++) s->sorted[i] = eleven[i].id;
    s->available = TEAMMGMT_PITCH_ROWS - unavailable;
    if (apply) {
        // Locks as many rows at the bottom of the eleven as there are unavailable men: two of them
        // lock rows 10 and 9. TeamMgmt_ResetSide unlocks the rows again.
        for (int k = 0; k < unavailable; k++) s->selectable[TEAMMGMT_PITCH_ROWS - 1 - k] = 0;
        // Place i gets its sorted player by a swap with the later row that holds him, so places
        // already handled are not disturbed. Going through TeamMgmt_SwapRows carries shirts and
        // pending entries along and keeps the marking pairs in step. A player not found in the
        // later rows leaves place i as it is.
        for (int i = 0; i < TEAMMGMT_PITCH_ROWS; i++) {
            if (s->rows[i] == s->sorted[i]) continue;
            for (int j = i + 1; j < TEAMMGMT_PITCH_ROWS; j++)
                if (s->rows[j] == s->sorted[i]) {
                    TeamMgmt_SwapRows(side, i, j);
                    break;
                }
        }
    }
    s->dirty = 0;
}

const int32_t *TeamMgmt_GetSortedSlots(int side)
{
    const Side *s = Get(side);
    return s ? s->sorted : nullptr;
}

int TeamMgmt_GetAvailableCount(int side)
{
    const Side *s = Get(side);
    return s ? s->available : 0;
}

void TeamMgmt_CaptureSlotOrder(int side)
{
    Side *s = Get(side);
    if (!s) return;
    // A snapshot of the players by sheet index: later swaps change rows but not captured, so the
    // earlier order stays available.
    for (int slot = 0; slot < TEAMMGMT_PITCH_ROWS; slot++) s->captured[slot] = s->rows[TeamMgmt_RowToSlot(side, slot)];
}

int32_t TeamMgmt_GetCapturedSlotPlayer(int side, int slot)
{
    const Side *s = Get(side);
    return s && slot >= 0 && slot < TEAMMGMT_PITCH_ROWS ? s->captured[slot] : TEAMMGMT_NO_PLAYER;
}

void TeamMgmt_AddSubstitutionEntry(int side, int offRow, int onRow)
{
    Side *s = Get(side);
    if (!s) return;
    for (TeamMgmtSubEntry &e : s->entries)
        if (e.state == TEAMMGMT_ENTRY_FREE) {
            e = {offRow, onRow, TEAMMGMT_ENTRY_PENDING};
            return;
        }
}

const TeamMgmtSubEntry *TeamMgmt_GetSubstitutionEntry(int side, int entry)
{
    const Side *s = Get(side);
    return s && entry >= 0 && entry < TEAMMGMT_SUB_ENTRIES ? &s->entries[entry] : nullptr;
}

int TeamMgmt_CountPendingSubstitutions(int side)
{
    const Side *s = Get(side);
    if (!s) return 0;
    int n = 0;
    for (const TeamMgmtSubEntry &e : s->entries)
        if (e.state == TEAMMGMT_ENTRY_PENDING) n++;
    return n;
}

int32_t TeamMgmt_GetRowPlayer(int side, int row)
{
    const Side *s = Get(side);
    return s && row >= 0 && row < TEAMMGMT_ROWS ? s->rows[row] : TEAMMGMT_NO_PLAYER;
}

int32_t TeamMgmt_GetRowShirt(int side, int row)
{
    const Side *s = Get(side);
    return s && row >= 0 && row < TEAMMGMT_ROWS ? s->shirts[row] : 0;
}

int TeamMgmt_IsRowSelectable(int side, int row)
{
    const Side *s = Get(side);
    return s && row >= 0 && row < TEAMMGMT_ROWS ? s->selectable[row] : 0;
}

int TeamMgmt_GetRowSuspension(int side, int row)
{
    const Side *s = Get(side);
    return s && row >= 0 && row < TEAMMGMT_ROWS ? s->suspension[row] : 0;
}

int TeamMgmt_GetRowInjury(int side, int row)
{
    const Side *s = Get(side);
    return s && row >= 0 && row < TEAMMGMT_ROWS ? s->injury[row] : 0;
}

const TeamMgmtMarkPair *TeamMgmt_GetMarkPair(int side, int row)
{
    const Side *s = Get(side);
    return s && row >= 0 && row < TEAMMGMT_PITCH_ROWS ? &s->pairs[row] : nullptr;
}

void TeamMgmt_SwapRows(int side, int a, int b)
{
    Side *s = Get(side);
    if (!s || a < 0 || b < 0 || a >= TEAMMGMT_ROWS || b >= TEAMMGMT_ROWS || a == b) return;
    // With a as the smaller index, a == 0 is the one test needed for the keeper's row, and in a
    // swap between pitch and bench the bench row is always b.
    if (a > b) std::swap(a, b);
    const int32_t idA = s->rows[a], idB = s->rows[b];
    std::swap(s->rows[a], s->rows[b]);
    std::swap(s->shirts[a], s->shirts[b]);
    // Pending entries name rows, not players, so they are renamed to follow the men: swapping rows
    // 4 and 7 turns an entry 4 to 12 into 7 to 12. The else matters, as two plain tests would
    // change 4 to 7 and straight back.
    for (TeamMgmtSubEntry &e : s->entries) {
        if (e.state != TEAMMGMT_ENTRY_PENDING) continue;
        if (e.offRow == a) e.offRow = b;
        else if (e.offRow == b) e.offRow = a;
        if (e.onRow == a) e.onRow = b;
        else if (e.onRow == b) e.onRow = a;
    }
    if (a == 0 && InMatchSteps()) s->keeperChange = 1;
    const bool aPitch = a < TEAMMGMT_PITCH_ROWS, bPitch = b < TEAMMGMT_PITCH_ROWS;
    if (aPitch && bPitch && a != 0) {
        // Each player keeps the opponent he marks.
        std::swap(s->pairs[a], s->pairs[b]);
        return;
    }
    if (aPitch && bPitch) {
        // The keeper's row is involved: neither row keeps an opponent.
        s->pairs[a] = {Id16(s->rows[a]), Id16(TEAMMGMT_NO_PLAYER)};
        s->pairs[b] = {Id16(s->rows[b]), Id16(TEAMMGMT_NO_PLAYER)};
    } else if (aPitch) {
        // The man coming in from the bench starts without an opponent; a bench row has no pair to
        // update.
        s->pairs[a] = {Id16(s->rows[a]), Id16(TEAMMGMT_NO_PLAYER)};
    }
    // idA and idB were read before the swap. Both are cleared from the other side's pairs, as
    // either man may have been marked there.
    if (aPitch) ForgetMarkedBy(side, idA, idB);
}

int TeamMgmt_GetEntryMode() { return s_entryMode; }

void TeamMgmt_SetEntryMode(int mode)
{
    if (mode >= 0 && mode <= TEAMMGMT_LAST_ENTRY_MODE) s_entryMode = mode;
}

void TeamMgmt_SetRowSelectable(int side, int row, int on)
{
    Side *s = Get(side);
    if (s && row >= 0 && row < TEAMMGMT_ROWS) s->selectable[row] = on ? 1 : 0;
}

int TeamMgmt_FreeSubstitutionRow(int side, int row)
{
    Side *s = Get(side);
    if (!s) return 0;
    for (TeamMgmtSubEntry &e : s->entries)
        if (e.state == TEAMMGMT_ENTRY_PENDING && (e.offRow == row || e.onRow == row)) {
            e = {-1, -1, TEAMMGMT_ENTRY_FREE};
            return 1;
        }
    return 0;
}

void TeamMgmt_SetMarkPair(int side, int row, int32_t own, int32_t marked)
{
    Side *s = Get(side);
    if (s && row >= 0 && row < TEAMMGMT_PITCH_ROWS) s->pairs[row] = {Id16(own), Id16(marked)};
}

int TeamMgmt_GetRoutine(int side, int direction)
{
    const Side *s = Get(side);
    return s && direction >= 0 && direction < SET_PLAY_DIRECTIONS ? s->routines[direction] : -1;
}

void TeamMgmt_SetRoutine(int side, int direction, int routine)
{
    Side *s = Get(side);
    if (s && direction >= 0 && direction < SET_PLAY_DIRECTIONS) s->routines[direction] = routine;
}

int TeamMgmt_GetAltFormation(int side, int i)
{
    const Side *s = Get(side);
    return s && i >= 0 && i < ALT_FORMATIONS ? s->altFormations[i] : -1;
}

void TeamMgmt_SetAltFormation(int side, int i, int formation)
{
    Side *s = Get(side);
    if (s && i >= 0 && i < ALT_FORMATIONS) s->altFormations[i] = formation;
}

int TeamMgmt_GetActivePanel(int side)
{
    const Side *s = Get(side);
    return s ? s->choice : -1;
}

void TeamMgmt_SetActivePanel(int side, int formation)
{
    Side *s = Get(side);
    if (!s || formation < 0 || formation > TEAMMGMT_CUSTOM_FORMATION) return;
    // Changes the formation but moves no player: rows keep their men, and what changes is the
    // sheet index TeamMgmt_ApplyLineUp writes each pitch row to.
    s->choice = formation;
    s->formation = TableFormation(formation, SheetBase(side));
}

int TeamMgmt_GetFormation(int side)
{
    const Side *s = Get(side);
    return s ? s->formation : 0;
}

int TeamMgmt_RowToSlot(int side, int row)
{
    const Side *s = Get(side);
    if (!s || row < 0 || row >= TEAMMGMT_PITCH_ROWS) return row;
    return kRowOrder[s->formation][row];
}

int TeamMgmt_SlotToRow(int side, int slot)
{
    const Side *s = Get(side);
    if (!s || slot < 0 || slot >= TEAMMGMT_PITCH_ROWS) return slot;
    return InverseRow(s->formation, slot);
}

int TeamMgmt_FindRowOfRole(int side, int role)
{
    const Side *s = Get(side);
    if (!s) return 0;
    // Finds the table index of the role, then its row: in formation 0 role 3 is at index 5, and
    // the row order holds 5 at index 10, so the answer is 10. Row 0 is also the answer for a role
    // the formation lacks.
    for (int k = 0; k < TEAMMGMT_PITCH_ROWS; k++)
        if (kRoleOrder[s->formation][k] == role) return TeamMgmt_SlotToRow(side, k);
    return 0;
}

const char *TeamMgmt_GetFormationName(int formation)
{
    return Text(s_hooks.formationName ? s_hooks.formationName(formation) : nullptr);
}

void TeamMgmt_ApplyLineUp(int side)
{
    Side *s = Get(side);
    if (!s) return;
    MatchEntities_SetFormation(side, s->choice, 1);
    MatchEntities_SetBaseFormation(side, SheetBase(side));
    const bool inMatch = InMatchSteps();
    if (inMatch && s_hooks.sheetSyncBench) s_hooks.sheetSyncBench(side);
    if (s_hooks.sheetSetPlayer)
        for (int row = 0; row < TEAMMGMT_ROWS; row++) {
            // The inverse of the mapping used when loading, so an unedited line-up goes back to
            // the same indices as long as the formation is unchanged.
            const int index = row < TEAMMGMT_PITCH_ROWS ? TeamMgmt_SlotToRow(side, row) : row;
            s_hooks.sheetSetPlayer(side, index, s->rows[row]);
        }
    // Outside a match there is no shape, keeper swap or running substitution to update, so the
    // work ends with the sheet.
    if (!inMatch) return;
    if (s_hooks.sheetRebuildShape) s_hooks.sheetRebuildShape(side);
    if (s->keeperChange && s_hooks.shapeManInSlot) {
        s->keeperChange = 0;
        // Example: the shape has man 5 in slot 0 and man 0 in slot 7. The request names 5, then
        // man 0 is put back into slot 0 and man 5 into slot 7. The characters themselves trade
        // places later, in Substitution_ExecuteAll.
        const int inSlot0 = s_hooks.shapeManInSlot(side, 0);
        Substitution_RequestKeeperSwap(side, inSlot0);
        // Man 0 goes back into slot 0; the man who stood there takes man 0's
        // former slot.
        int formerSlotOfMan0 = -1;
        // The former slot has to be found before anything is written, because the first
        // shapeSetSlot call puts man 0 elsewhere.
        for (int slot = 0; slot < TEAMMGMT_PITCH_ROWS; slot++)
            if (s_hooks.shapeManInSlot(side, slot) == 0) formerSlotOfMan0 = slot;
        if (s_hooks.shapeSetSlot && formerSlotOfMan0 >= 0 && inSlot0 >= 0) {
            s_hooks.shapeSetSlot(side, 0, 0);
            s_hooks.shapeSetSlot(side, inSlot0, formerSlotOfMan0);
        }
        if (s_hooks.shapeRebuild) s_hooks.shapeRebuild(side);
    }
    // The entries go over by index, free ones included, so a cancelled entry replaces what was
    // sent for it before.
    if (s_hooks.sheetSetSubstitution)
        for (int i = 0; i < TEAMMGMT_SUB_ENTRIES; i++)
            s_hooks.sheetSetSubstitution(side, i, s->entries[i].offRow, s->entries[i].onRow, s->entries[i].state);
}

void TeamMgmt_ApplyFormation(int side)
{
    const Side *s = Get(side);
    if (!s) return;
    if (s_hooks.sheetSetFormation) s_hooks.sheetSetFormation(side, s->choice);
    if (s_hooks.sheetSetBaseFormation) s_hooks.sheetSetBaseFormation(side, SheetBase(side));
}

void TeamMgmt_ApplySetPlays(int side)
{
    Side *s = Get(side);
    if (!s) return;
    // Writes back the values TeamMgmt_LoadSideFromTeamSheet cached. Applied before a load, this
    // would store the built-in defaults instead.
    if (s_hooks.sheetSetRoutine)
        for (int i = 0; i < SET_PLAY_DIRECTIONS; i++) s_hooks.sheetSetRoutine(side, i, s->routines[i]);
    if (s_hooks.sheetSetAltFormation)
        for (int i = 0; i < ALT_FORMATIONS; i++) s_hooks.sheetSetAltFormation(side, i, s->altFormations[i]);
}

void TeamMgmt_ResetSubstitutions()
{
    // A fresh Board also sends all cursors to 0 and ends any running delay. The match's slots (-1
    // means both teams) and the entries here are freed together, because the board fills both
    // lists and they must agree.
    s_board = Board{};
    s_board.page = TEAMMGMT_BOARD_SUBSTITUTES;
    Substitution_ResetSlots(-1);
    FreeEntries(&s_sides[0]);
    FreeEntries(&s_sides[1]);
}

// ---- substitution board ------------------------------------------------------

namespace {

constexpr int BOARD_FONT = 1;
constexpr uint32_t BOARD_LEFT = 33, BOARD_RIGHT = 36, BOARD_CENTRED = 34;
constexpr uint32_t BOARD_HIGHLIGHT = 0xFFFFFF00u, BOARD_NORMAL = 0xFFFFFFFFu;
constexpr float BOARD_LEFT_X = 16.0f, BOARD_RIGHT_X = 600.0f, BOARD_LIST_X = 350.0f;
// Lines are 24 apart, so the manager line at 350 sits directly above the first substitute at 374;
// the third substitute is at 374 + 48 = 422.
constexpr float BOARD_MANAGER_Y = 350.0f, BOARD_SUBS_Y = 374.0f, BOARD_LIST_Y = 100.0f, BOARD_LINE = 24.0f;
constexpr int BOARD_MAX_MEN = 16;
// The port's menu actions the board reads.
constexpr int BOARD_ACTION_UP = 2, BOARD_ACTION_DOWN = 3, BOARD_ACTION_BACK = 5, BOARD_ACTION_SELECT = 6;

void Draw(float x, float y, uint32_t flags, bool highlight, const char *text)
{
    if (s_hooks.drawText) s_hooks.drawText(BOARD_FONT, x, y, flags, highlight ? BOARD_HIGHLIGHT : BOARD_NORMAL, text);
}

void JoinName(int32_t id, char *out, size_t size) { std::snprintf(out, size, "%s.%s", FirstName(id), Surname(id)); }

// The bench rows still able to come on: not already named as the incoming
// row of an entry.
void FillBench(int side)
{
    const Side *s = Get(side);
    s_board.benchCount = 0;
    for (int row = TEAMMGMT_FIRST_BENCH_ROW; row < TEAMMGMT_ROWS; row++) {
        bool named = false;
        for (const TeamMgmtSubEntry &e : s->entries)
            if (e.state == TEAMMGMT_ENTRY_PENDING && e.onRow == row) named = true;
        // Packed without gaps, so a board line is not a fixed bench row: once the first bench row
        // is named in an entry, the first substitute line shows the second.
        if (!named) s_board.benchRows[s_board.benchCount++] = row;
    }
}

int LineCount(int side)
{
    switch (s_board.page) {
    case TEAMMGMT_BOARD_SUBSTITUTES:
        return Substitution_GetRemaining(side) >= 1 ? s_board.benchCount + 1 : 1;
    case TEAMMGMT_BOARD_FORMATIONS:
        return TEAMMGMT_FORMATIONS;
    case TEAMMGMT_BOARD_TAKE_OFF:
        return std::min(MatchEntities_GetMenCount(side), BOARD_MAX_MEN);
    default:
        return 0;
    }
}

void ApplyBoardFormation(int side, int formation)
{
    // Reloads the side from the sheet under the formation held so far and only then switches. The
    // men keep their rows, and the commit writes each to the index his row has in the new
    // formation.
    TeamMgmt_ResetSide(side);
    TeamMgmt_LoadSideFromTeamSheet(side);
    TeamMgmt_SetActivePanel(side, formation);
    TeamMgmt_ApplyLineUp(side);
    TeamMgmt_ApplyFormation(side);
    TeamMgmt_ApplySetPlays(side);
}

void StepBoard(int side, int port)
{
    // While the delay runs no button is read at all, select and back included, so a held direction
    // moves one line per delay period.
    if (s_board.delay > 0) {
        s_board.delay--;
        return;
    }
    const MatchHost *host = MatchHost_Get();
    if (!host->isPortConnected(port)) return;
    MatchPadRecord pad;
    host->getPortRecord(port, &pad);
    int &cursor = s_board.cursor[s_board.page];
    if (pad.pressed[BOARD_ACTION_SELECT]) {
        if (s_board.page == TEAMMGMT_BOARD_SUBSTITUTES) {
            s_board.page = cursor == 0 ? TEAMMGMT_BOARD_FORMATIONS : TEAMMGMT_BOARD_TAKE_OFF;
        } else if (s_board.page == TEAMMGMT_BOARD_FORMATIONS) {
            ApplyBoardFormation(side, cursor);
            s_board.page = TEAMMGMT_BOARD_SUBSTITUTES;
        } else {
            const int pick = s_board.cursor[TEAMMGMT_BOARD_SUBSTITUTES] - 1;
            if (pick >= 0 && pick < s_board.benchCount) {
                const int onRow = s_board.benchRows[pick];
                Substitution_AddPending(side, cursor, onRow);
                // Recorded in both lists: the match's slot is carried out at once, while the entry
                // here stays pending and keeps FillBench from offering the man again.
                TeamMgmt_AddSubstitutionEntry(side, cursor, onRow);
                Substitution_ExecuteTeam(side);
            }
            s_board.page = TEAMMGMT_BOARD_SUBSTITUTES;
        }
        return;
    }
    if (pad.pressed[BOARD_ACTION_BACK]) {
        s_board.page = TEAMMGMT_BOARD_SUBSTITUTES;
        if (s_hooks.closeBoard) s_hooks.closeBoard();
        return;
    }
    const int up = pad.held[BOARD_ACTION_UP] != 0, down = pad.held[BOARD_ACTION_DOWN] != 0;
    if (up == down) return;
    const int last = std::max(LineCount(side) - 1, 0);
    cursor = up ? std::min(cursor + 1, last) : std::max(cursor - 1, 0);
    s_board.delay = TEAMMGMT_BOARD_DELAY_FRAMES;
}

} // namespace

void TeamMgmt_DrawSubstitutionBoard(int side, int rightHand, int port)
{
    const Side *s = Get(side);
    if (!s || s_board.page == TEAMMGMT_BOARD_CLOSED) return;
    const float x = rightHand ? BOARD_RIGHT_X : BOARD_LEFT_X;
    const uint32_t align = rightHand ? BOARD_RIGHT : BOARD_LEFT;
    char line[160], name[96];
    // Has to run before drawing and input: the substitute lines, LineCount and the pick in
    // StepBoard all rely on benchRows and benchCount.
    FillBench(side);
    Draw(x, BOARD_MANAGER_Y, align, s_board.cursor[TEAMMGMT_BOARD_SUBSTITUTES] == 0, "MANAGER");
    if (s_board.page == TEAMMGMT_BOARD_SUBSTITUTES) {
        if (Substitution_GetRemaining(side) >= 1) {
            for (int i = 0; i < s_board.benchCount; i++) {
                const int row = s_board.benchRows[i];
                const int32_t id = s->rows[row];
                JoinName(id, name, sizeof name);
                const bool out = s->suspension[row] == TEAMMGMT_SENT_OFF || s->injury[row] == TEAMMGMT_INJURED;
                char position[8] = "";
                if (!out && !IsKeeper(id)) std::snprintf(position, sizeof position, "%s-", "");
                if (rightHand) std::snprintf(line, sizeof line, "%s %s SUB %d", position, name, i + 1);
                else std::snprintf(line, sizeof line, "SUB %d %s %s", i + 1, name, position);
                Draw(x, BOARD_SUBS_Y + BOARD_LINE * static_cast<float>(i), align,
                     s_board.cursor[TEAMMGMT_BOARD_SUBSTITUTES] == i + 1, line);
            }
        } else {
            // With no substitution left the bench lines are not drawn, so the cursor goes back to
            // the manager line.
            s_board.cursor[TEAMMGMT_BOARD_SUBSTITUTES] = 0;
        }
    } else if (s_board.page == TEAMMGMT_BOARD_FORMATIONS) {
        for (int f = 0; f < TEAMMGMT_FORMATIONS; f++)
            Draw(BOARD_LIST_X, BOARD_LIST_Y + BOARD_LINE * static_cast<float>(f), BOARD_CENTRED,
                 s_board.cursor[TEAMMGMT_BOARD_FORMATIONS] == f, TeamMgmt_GetFormationName(f));
    } else {
        const int men = std::min(MatchEntities_GetMenCount(side), BOARD_MAX_MEN);
        for (int m = 0; m < men; m++) {
            const int32_t id = s_hooks.matchPlayerId ? s_hooks.matchPlayerId(side, m) : TEAMMGMT_NO_PLAYER;
            JoinName(id, name, sizeof name);
            Draw(BOARD_LIST_X, BOARD_LIST_Y + BOARD_LINE * static_cast<float>(m), BOARD_CENTRED,
                 s_board.cursor[TEAMMGMT_BOARD_TAKE_OFF] == m, name);
        }
    }
    // Input comes last, so a button pressed now shows in the next frame's drawing.
    StepBoard(side, port);
}

int TeamMgmt_GetBoardPage() { return s_board.page; }

int TeamMgmt_GetBoardCursor(int page)
{
    return page >= 0 && page < 3 ? s_board.cursor[page] : 0;
}
