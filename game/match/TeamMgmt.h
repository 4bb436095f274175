// The team-management tables of a match, per side (0 home, 1 away): the
// sixteen players in display order with their shirt numbers (rows 0..10 the
// eleven on the pitch in formation order, 11..15 the bench), the formation in
// use, three substitution entries, the marking pairs, the row states and a
// sorted list of the eleven with the count still able to play. The referee,
// the squad picker, the presentation director and the shell read and rebuild
// them; the same module draws the development substitution board.
//
// The team sheets, the world database, the formations, the team shape and
// the text drawing sit above the match: the game installs them at start-up
// (TeamMgmt_SetHooks). Until then every sheet entry is empty, the sheet's
// formation is 0 and nothing is drawn or written.
#pragma once
#include <cstdint>

constexpr int TEAMMGMT_ROWS = 16;
constexpr int TEAMMGMT_PITCH_ROWS = 11;
constexpr int TEAMMGMT_FIRST_BENCH_ROW = 11;
constexpr int TEAMMGMT_SUB_ENTRIES = 3;
// Formations with a row order of their own; the custom formation (12) is
// replaced by its base formation, and every other value reads formation 0's.
constexpr int TEAMMGMT_FORMATIONS = 12;
constexpr int TEAMMGMT_CUSTOM_FORMATION = 12;
// The entry mode in which the in-match steps are left out (the tables edited
// as outside a match).
constexpr int TEAMMGMT_ENTRY_MODE_OUTSIDE_MATCH = 2;
constexpr int TEAMMGMT_LAST_ENTRY_MODE = 7;
// A team sheet's row states: suspension state 2 is sent off, injury state 2
// injured.
constexpr int TEAMMGMT_SENT_OFF = 2;
constexpr int TEAMMGMT_INJURED = 2;
constexpr int32_t TEAMMGMT_NO_PLAYER = -1;

enum TeamMgmtEntryState {
    TEAMMGMT_ENTRY_FREE = 0,
    TEAMMGMT_ENTRY_PENDING = 1,
};

// A substitution entry: the row going off, the row coming on, the state.
struct TeamMgmtSubEntry {
    int32_t offRow;
    int32_t onRow;
    int32_t state;
};

// A marking pair: the player's own id and the opponent he marks (-1 none).
struct TeamMgmtMarkPair {
    int16_t own;
    int16_t marked;
};

// What the tables read and write above the match floor. A null entry keeps
// the default answer (no player, formation 0, state 0) or does nothing.
struct TeamMgmtHooks {
    // 1 while a match is loaded (the in-match steps apply).
    int (*isMatchLoaded)();
    // The team sheet.
    int32_t (*sheetPlayer)(int side, int index);
    int32_t (*sheetEntryCount)(int side);
    void (*sheetSetPlayer)(int side, int index, int32_t playerId);
    int32_t (*sheetFormation)(int side);
    int32_t (*sheetBaseFormation)(int side);
    int (*sheetSetFormation)(int side, int32_t formation);
    void (*sheetSetBaseFormation)(int side, int32_t formation);
    int (*sheetSuspensionState)(int side, int index);
    int (*sheetInjuryState)(int side, int index);
    int32_t (*sheetSlotPairOwn)(int side, int slot);
    int32_t (*sheetSlotPairMarked)(int side, int slot);
    void (*sheetSetSlotRoleOption)(int side, int formation, int slot, int32_t value);
    int32_t (*sheetRoutine)(int side, int i);
    int32_t (*sheetSetRoutine)(int side, int i, int32_t value);
    int32_t (*sheetAltFormation)(int side, int i);
    int32_t (*sheetSetAltFormation)(int side, int i, int32_t formation);
    void (*sheetSyncBench)(int side);
    void (*sheetRebuildShape)(int side);
    void (*sheetSetSubstitution)(int side, int i, int32_t row, int32_t value, int32_t state);
    // The world database's player record.
    int32_t (*playerShirt)(int32_t playerId);
    int32_t (*playerAttribute)(int32_t playerId, int attribute);
    int (*playerPosition)(int32_t playerId, int k);
    const char *(*playerFirstName)(int32_t playerId);
    const char *(*playerSurname)(int32_t playerId);
    // The formations' names.
    const char *(*formationName)(int formation);
    // The team shape: the man standing in a slot (-1 none), a man put into
    // a slot, the shape rebuilt.
    int (*shapeManInSlot)(int side, int slot);
    void (*shapeSetSlot)(int side, int man, int slot);
    void (*shapeRebuild)(int side);
    // The player a match record of the side holds.
    int32_t (*matchPlayerId)(int side, int slot);
    // Text in a font of the string tables at (x, y) with the font's flags.
    void (*drawText)(int font, float x, float y, uint32_t flags, uint32_t colour, const char *text);
    // The board's back: the board's open switch off and the match running.
    void (*closeBoard)();
};
void TeamMgmt_SetHooks(const TeamMgmtHooks *hooks);

// ---- live tables -------------------------------------------------------------
// Formation in use := the sheet's formation, or its base when that is 12.
void TeamMgmt_LoadFormation(int side);
// Clears the side's panel state and marks its list for rebuilding; frees its
// substitution entries unless a match is running (entry mode not 2).
void TeamMgmt_ResetSide(int side);
// Reads the sheet's players and their shirt numbers: sheet index i goes to
// row TeamMgmt_RowToSlot(side, i), the bench rows stay as they are; the
// marking pairs come with them.
void TeamMgmt_LoadSideFromTeamSheet(int side);
void TeamMgmt_MarkSideDirty(int side);
int TeamMgmt_IsSideDirty(int side);
// Re-sorts the eleven when dirty, refreshes the rows' states and marks the
// side active.
void TeamMgmt_UpdateSide(int side);
void TeamMgmt_ClearSideActive(int side);
int TeamMgmt_IsSideActive(int side);
// Sorts the sheet's eleven, fit players first (by two attributes, keepers
// key 2), then the injured, then those sent off; with apply set the rows
// 0..10 take the sorted order and the unavailable last rows are made not
// selectable. Clears the dirty mark.
void TeamMgmt_SortAvailable(int side, int apply);
// The eleven sorted ids (null for another side) and how many can play.
const int32_t *TeamMgmt_GetSortedSlots(int side);
int TeamMgmt_GetAvailableCount(int side);
// Records the player of each of the eleven slots.
void TeamMgmt_CaptureSlotOrder(int side);
int32_t TeamMgmt_GetCapturedSlotPlayer(int side, int slot);
// A pending substitution in the side's first free entry; nothing when all
// three are in use.
void TeamMgmt_AddSubstitutionEntry(int side, int offRow, int onRow);
// The entry (null out of range).
const TeamMgmtSubEntry *TeamMgmt_GetSubstitutionEntry(int side, int entry);
int TeamMgmt_CountPendingSubstitutions(int side);
// The player on a row; -1 out of range.
int32_t TeamMgmt_GetRowPlayer(int side, int row);
int32_t TeamMgmt_GetRowShirt(int side, int row);
int TeamMgmt_IsRowSelectable(int side, int row);
// The row's states as last refreshed (2 sent off / injured).
int TeamMgmt_GetRowSuspension(int side, int row);
int TeamMgmt_GetRowInjury(int side, int row);
// The marking pair of a pitch row (null out of range).
const TeamMgmtMarkPair *TeamMgmt_GetMarkPair(int side, int row);
// The team-management game state's entry mode (0..7). Nothing in play sets
// it, so it stays 0; modes 4 to 7 hand control back to the game after the
// commit.
int TeamMgmt_GetEntryMode();
void TeamMgmt_SetEntryMode(int mode);
// Row selectability as the team-management game state computes it.
void TeamMgmt_SetRowSelectable(int side, int row, int on);
// Frees the pending entry that names the row going off or coming on; 1 when
// one was freed.
int TeamMgmt_FreeSubstitutionRow(int side, int row);
// A marking pair of a pitch row set directly (ids as 16-bit values).
void TeamMgmt_SetMarkPair(int side, int row, int32_t own, int32_t marked);
// The routine of a stick direction (0..3) and the alternative formations
// (0..1) that the set-play commit writes; -1 / nothing out of range.
int TeamMgmt_GetRoutine(int side, int direction);
void TeamMgmt_SetRoutine(int side, int direction, int routine);
int TeamMgmt_GetAltFormation(int side, int i);
void TeamMgmt_SetAltFormation(int side, int i, int formation);
// Exchanges two rows: players, shirts and the substitution entries that name
// them; the marking pairs follow (a swap with row 0 or the bench clears the
// opponents the moved players had and the other side's pairs marking them).
void TeamMgmt_SwapRows(int side, int rowA, int rowB);
// The side's formation choice 0..12 (the team sheet's formation until a
// formation is applied); -1 for another side.
int TeamMgmt_GetActivePanel(int side);
void TeamMgmt_SetActivePanel(int side, int formation);
// The formation in use (0..11).
int TeamMgmt_GetFormation(int side);
// The slot shown on a row by the side's formation (rows above 10 unchanged);
// the row that shows a slot (slots above 10 unchanged).
int TeamMgmt_RowToSlot(int side, int row);
int TeamMgmt_SlotToRow(int side, int slot);
// The row of the slot holding the role in the side's formation; 0 when none.
int TeamMgmt_FindRowOfRole(int side, int role);
const char *TeamMgmt_GetFormationName(int formation);
// The line-up commit: formation and rows to the match and the sheet, and in
// a match the shape rebuilt and the substitution entries handed over.
void TeamMgmt_ApplyLineUp(int side);
// The formation commit and the set-play commit.
void TeamMgmt_ApplyFormation(int side);
void TeamMgmt_ApplySetPlays(int side);
// Clears the board, empties the match's substitution slots and frees both
// sides' entries (a restart of the match).
void TeamMgmt_ResetSubstitutions();

// ---- substitution board ------------------------------------------------------
enum TeamMgmtBoardPage {
    TEAMMGMT_BOARD_CLOSED = -1,
    TEAMMGMT_BOARD_SUBSTITUTES = 0,
    TEAMMGMT_BOARD_FORMATIONS = 1,
    TEAMMGMT_BOARD_TAKE_OFF = 2,
};
constexpr int TEAMMGMT_BOARD_DELAY_FRAMES = 5;
// Draws the board of the side and steps it with the port's actions (once
// per frame while the match's board switches are on).
void TeamMgmt_DrawSubstitutionBoard(int side, int rightHand, int port);
int TeamMgmt_GetBoardPage();
int TeamMgmt_GetBoardCursor(int page);
