/*
 * Runs the team management page, where two sides each drive one list on their own port.
 * TeamMgmt_Init loads rows, formation and roles from the team sheets and opens a first panel per
 * side; TeamMgmt_SwitchPanel is the way from one panel to another, leaving the old before entering
 * the new. List handlers turn presses into edits of the row model and of SideState, which for the
 * most part reach the sheets only in Commit, while the custom formation pages write theirs at
 * once. TeamMgmt_Update refreshes the lists, waits until the sides with a port are ready, then
 * commits on the following update.
 */
#include "game/screens/TeamMgmt.h"

#include "Core/text/Language.h"
#include "game/data/Competition.h"
#include "game/data/CustomSquad.h"
#include "game/data/MatchInfo.h"
#include "game/data/MatchPlayer.h"
#include "game/data/TeamSheet.h"
#include "game/data/WorldDb.h"
#include "game/match/Condition.h"
#include "game/match/TeamMgmt.h"
#include "game/presentation/audio/Audio.h"
#include "game/screens/MatchOverlay.h"
#include "game/screens/TeamMgmtKeys.h"
#include "game/ui/layout/Layout.h"
#include "game/ui/layout/LayoutData.h"
#include "game/ui/layout/LayoutDriver.h"
#include "game/ui/layout/PanelTween.h"
#include "game/ui/layout/Text.h"
#include "game/ui/menu/Menu.h"
#include "game/ui/menu/PadMap.h"
#include "game/world/camera/View.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

constexpr int kSides = TMKEYS_SIDES;
constexpr int kDirections = 4;
constexpr int kAltEntry = 7; // set-play entries 7 and 8 switch to the alternative formations
constexpr int kCustomFormation = 12;
constexpr int kFormationItemOffset = 2; // formation list item = formation + 2
constexpr int kCustomItem = 1;
constexpr int kClubItem = 0;
constexpr int kCustomBaseEntries = 13;
constexpr int kCustomPageEntries = 3;
// The custom formation's per-player position values (the sheet's slot
// tactics, in force only in formation 12) as its positions entry clears them.
constexpr float kCustomPositionCleared = 0.0f;
constexpr int kConfirmEntries = 3;
constexpr int kWarningEntries = 5;
constexpr int kWarningRevert = 3, kWarningReturn = 4;
// One entry per kind of taker and a last one that goes back.
constexpr int kTakersPageEntries = TEAMMGMT_TAKER_KINDS + 1;
constexpr int kPitchRows = TEAMMGMT_PITCH_ROWS;
constexpr int kRows = TEAMMGMT_ROWS;
constexpr int kLayers = 32;
constexpr int kStickX = 16, kStickY = 17; // the action slots of the analogue stick
constexpr int kActionSeven = 7;
// The whole name is one initial, a dot and up to 15 surname characters, which makes 17; the two
// limits belong together.
constexpr int kSurnameChars = 15, kNameChars = 17;
// Palette colours of the rows and marks.
constexpr int kColourPitch = 34, kColourBench = 28, kColourPast = 27;
constexpr int kColourWaiting = 1;
constexpr int kColourInjured = 30, kColourBooked = 23, kColourSentOff = 36;
constexpr int kBooked = 1;
// One colour per substitution entry, shared by the player leaving and the one coming on, so that
// the pair can be matched in the list.
constexpr int kEntryColours[TEAMMGMT_SUB_ENTRIES] = {30, 31, 33};
constexpr int kAlphaOn = 255, kAlphaOff = 170;
constexpr int kWaitingFont = 4;
constexpr float kWaitingScale = 77.0f;
constexpr int kRoutinePitch = 14;
constexpr int kReadyPanelHeight = 20, kPlayerPanelHeight = 159, kListExtra = 4;
constexpr int kMenuRowsShown = 11, kSetPlayRowsShown = 10;

// Player details: the attribute numbers shown for an outfield player and for
// a goalkeeper (-1: a blank place), the value from which a value takes the
// strong colour, and the edition-club positions whose values stay blank.
constexpr int kOutfieldAttributes[TMKEYS_DETAIL_BARS] = {11, 12, 8, 10, 6, 7, 9, 4, 0, 1, 2};
constexpr int kKeeperAttributes[TMKEYS_DETAIL_BARS] = {16, 15, 18, 17, 13, 14, -1, 4, 0, 1, 2};
constexpr int kPositionKeeper = 0;
constexpr int kStrongValue = 80, kColourStrong = 55, kColourPlain = 1;
constexpr int kHiddenEditionA = 1, kHiddenEditionB = 3;
constexpr int32_t kFirstCustomPlayer = -81, kLastCustomPlayer = -2;
constexpr float kBarShift = 27.0f;
constexpr int kDetailAge = 0, kDetailHeight = 1, kDetailFirstAttribute = 2;
// The platform hook's notice when the confirmation page ends the management.
constexpr int kNoticeInMatch = 5, kNoticeOutside = 6;

// Layer codes of a panel's entry: show the layer and its texts, hide them,
// or leave the layer as it is.
enum { LAYER_SHOW = 0, LAYER_HIDE = 1, LAYER_KEEP = 2 };

// What one side is doing. Row fields hold list rows, not team-sheet indices, and -1 in firstPick,
// markPick and waiting means that nothing is picked. The whole struct is reset by TeamMgmt_Init.
struct SideState {
    int port = TEAMMGMT_NO_PORT;
    int panel = TEAMMGMT_PANEL_NONE;
    // Entering the ready panel sets reached for either side, but ready and commitMark only for a
    // side with a port. Leaving that panel clears reached and ready; commitMark stays until the
    // state is closed or started again.
    int reached = 0, ready = 0, commitMark = 0;
    int firstPick = -1;
    // 1 while back in the formation panel restores the kept choice instead of leaving the panel.
    int formBack = 0;
    int choiceKept = 0; // the formation choice the formation panel keeps
    int subState = TEAMMGMT_SUB_MAIN;
    // 1 until the menu panel has been entered once; it decides where the cursor starts.
    int firstEntry = 1;
    int cameFrom = TEAMMGMT_PANEL_NONE;
    int captainRow = 0;
    // Rows of the takers by kind. LoadSideExtras converts them from sheet indices and CommitMenu
    // converts them back.
    int takerRows[TEAMMGMT_TAKER_KINDS] = {};
    int takerKind = 0;
    // The own row waiting for an opponent to mark. While it is set the marking page lists the
    // other side's players.
    int markPick = -1;
    // The set-play entry waiting for a stick direction.
    int waiting = -1;
    // The base formation in force when its page was opened, which back writes to the sheet again.
    int baseKept = 0;
    int subReturn = TEAMMGMT_SUB_MAIN;
    // The team-sheet index each row was loaded from; a swap carries it with
    // the row's player, a formation change leaves it.
    int sheetIndex[kRows] = {};
    char club[64] = {};
};

struct State {
    SideState side[kSides];
    int active = 0;
    // Set when the sides are ready; the commit follows on the next update. From then on
    // TeamMgmt_SwitchPanel refuses to change panels.
    int commitFlag = 0;
    int initDone = 0;
    int inMatch = 0;
    int entryMode = TEAMMGMT_MODE_DEFAULT;
} s;

const LayoutScreenCallbacks kCallbacks = {};

bool ValidSide(int side) { return side == 0 || side == 1; }
const char *Str(const char *key) { return Language_GetString(key, LANGUAGE_FRONTEND); }
// The texts of the global table (done, cancel, back, warning, the empty text).
const char *StrG(const char *key) { return Language_GetString(key, LANGUAGE_GLOBAL); }
// True when a pitch and bench pair must become a pending substitution instead of a plain swap. The
// outside-match entry mode turns this off even if a match is on.
bool InMatchSteps() { return s.inMatch && s.entryMode != TEAMMGMT_MODE_OUTSIDE_MATCH; }
bool Pitch(int row) { return row >= 0 && row < kPitchRows; }
bool Bench(int row) { return row >= kPitchRows && row < kRows; }
bool SentOff(int side, int row) { return TeamMgmt_GetRowSuspension(side, row) == TEAMMGMT_SENT_OFF; }
bool Injured(int side, int row) { return TeamMgmt_GetRowInjury(side, row) == TEAMMGMT_INJURED; }
bool Created(int side, int row) { return TeamMgmt_GetRowPlayer(side, row) == TEAMMGMT_CREATED_PLAYER; }
// A pitch row goes through the slot map, since its place depends on the formation; a bench row is
// its own sheet index.
int SheetIndexOfRow(int side, int row) { return Pitch(row) ? TeamMgmt_SlotToRow(side, row) : row; }
int RowOfSheetIndex(int side, int index)
{
    // Searches for the row because the map is only read one way here. An index found on no row
    // gives 0, which a caller cannot tell from a true row 0.
    for (int row = 0; row < kRows; row++)
        if (SheetIndexOfRow(side, row) == index) return row;
    return 0;
}

// The sheet index of every row as the rows are loaded from the team sheet.
void LoadSheetIndices(int side)
{
    for (int row = 0; row < kRows; row++) s.side[side].sheetIndex[row] = SheetIndexOfRow(side, row);
}

// Whether the row takes part in a substitution still pending. With `incomingOnly` just the player
// coming on counts, so a pitch row due to leave is not reported.
bool PendingRow(int side, int row, bool incomingOnly)
{
    for (int e = 0; e < TEAMMGMT_SUB_ENTRIES; e++) {
        const TeamMgmtSubEntry *entry = TeamMgmt_GetSubstitutionEntry(side, e);
        if (!entry || entry->state != TEAMMGMT_ENTRY_PENDING) continue;
        if (entry->onRow == row || (!incomingOnly && entry->offRow == row)) return true;
    }
    return false;
}

// ---- selectable rows ---------------------------------------------------------------

bool InMatchSelectable(int side, int p, int r)
{
    // p is the row picked first and r the candidate. Without a pick each row can start one, except
    // a created player in the practice competition.
    if (p < 0) return !(Created(side, r) && Competition_GetKind() == TEAMMGMT_KIND_PRACTICE);
    // The picked player is injured: he may not go to row 0, nor come from the bench to the pitch.
    // The next line is its counterpart for an injured candidate on the bench, who can only change
    // places with another bench row.
    if (Injured(side, p) && (r == 0 || (Bench(p) && Pitch(r)))) return false;
    if (Bench(r) && Injured(side, r) && !Bench(p)) return false;
    // A sent-off player cannot be replaced from the bench or moved to row 0, whichever of the two
    // was picked first; the two lines test the same rule from both ends.
    if ((p == 0 || Bench(p)) && SentOff(side, r)) return false;
    if (SentOff(side, p) && (Bench(r) || r == 0)) return false;
    // A bench player already due to come on cannot be paired with a second pitch player. Again
    // both orders of picking are covered, while swaps within the bench stay open.
    if (Bench(r) && PendingRow(side, r, true) && Pitch(p)) return false;
    if (Bench(p) && PendingRow(side, p, true) && !Bench(r)) return false;
    if (p == 0 && (SentOff(side, r) || Injured(side, r) || Created(side, r))) return false;
    if (Created(side, p) && r == 0) return false;
    return true;
}

// Stricter than the rule in a match: an injured or sent-off player can neither be picked nor be
// the partner of a pick. Created players are kept out of row 0 in both orders of picking.
bool OutsideSelectable(int side, int p, int r)
{
    const bool unfit = SentOff(side, r) || Injured(side, r);
    if (p < 0) return !unfit;
    if (SentOff(side, p) || Injured(side, p)) return false;
    if (unfit) return false;
    if (Created(side, p) && r == 0) return false;
    if (p == 0 && Created(side, r)) return false;
    return true;
}

// The flags depend on firstPick as well as on the rows, so this has to run again after a pick is
// made or dropped and after rows change. Otherwise the list would accept or refuse rows by the
// previous pick.
void ComputeSelectable(int side)
{
    const int p = s.side[side].firstPick;
    for (int r = 0; r < kRows; r++)
        TeamMgmt_SetRowSelectable(side, r, InMatchSteps() ? InMatchSelectable(side, p, r) : OutsideSelectable(side, p, r));
}

// ---- the list ------------------------------------------------------------------------

// Rows of a list excluded from the cursor: row 0 of the takers, marking and
// positions lists, and the warning page's first three entries.
bool Excluded(const SideState &st, int row)
{
    if (st.panel != TEAMMGMT_PANEL_MENU) return false;
    switch (st.subState) {
    case TEAMMGMT_SUB_POSITIONS:
    case TEAMMGMT_SUB_CUSTOM_PLAYERS:
    case TEAMMGMT_SUB_TAKER_LIST: return row == 0;
    // Row 0 is barred only while the own player is being chosen; once one is picked the rows are
    // opponents and row 0 may be marked.
    case TEAMMGMT_SUB_MARKING: return st.markPick < 0 && row == 0;
    case TEAMMGMT_SUB_WARNING: return row < kWarningRevert;
    case TEAMMGMT_SUB_MAIN: return row == TEAMMGMT_MENU_MARKING && Competition_GetKind() == TEAMMGMT_KIND_PRACTICE;
    default: return false;
    }
}

// Number of entries in what the side is looking at. The ready panel and no panel give 0, and the
// menu's pages of players fall to the default, the pitch rows.
int ListCount(int side)
{
    const SideState &st = s.side[side];
    switch (st.panel) {
    case TEAMMGMT_PANEL_LINEUP: return kRows;
    case TEAMMGMT_PANEL_FORMATION: return TEAMMGMT_FORMATION_ENTRIES;
    case TEAMMGMT_PANEL_SET_PLAYS: return TEAMMGMT_SET_PLAY_ENTRIES;
    case TEAMMGMT_PANEL_ORDER: return kPitchRows;
    case TEAMMGMT_PANEL_MENU: break;
    default: return 0;
    }
    switch (st.subState) {
    case TEAMMGMT_SUB_MAIN: return TEAMMGMT_MENU_ENTRIES;
    case TEAMMGMT_SUB_CUSTOM: return kCustomPageEntries;
    case TEAMMGMT_SUB_CUSTOM_BASE: return kCustomBaseEntries;
    case TEAMMGMT_SUB_TAKERS: return kTakersPageEntries;
    case TEAMMGMT_SUB_CONFIRM: return kConfirmEntries;
    case TEAMMGMT_SUB_WARNING: return kWarningEntries;
    default: return kPitchRows;
    }
}

// Item 0 resolves to the club's own formation number and item 1 to 12; the rest are shifted by
// two, so item 5 is formation 3.
int FormationOfItem(int side, int item)
{
    if (item == kClubItem) return TeamSheet_GetClubFormation(side);
    if (item == kCustomItem) return kCustomFormation;
    return item - kFormationItemOffset;
}

// Not a full inverse of FormationOfItem: the club item is never returned. If the club plays
// formation 3, choosing item 0 keeps 3, and the cursor is later put on item 5.
int ItemOfFormation(int formation) { return formation == kCustomFormation ? kCustomItem : formation + kFormationItemOffset; }

// The palette's own alpha is masked off and replaced by the one given.
uint32_t Argb(int colour, int alpha) { return (uint32_t)alpha << 24 | (Layout_GetPaletteColour(colour) & 0xFFFFFFu); }

// Measures by writing the text into the item and reading the item's width, so the item is left
// with the last text tried. The item key travels in the context pointer as a plain integer and is
// not an address.
float MeasureItem(const char *text, void *context)
{
    const int32_t key = (int32_t)(intptr_t)context;
    Text_SetItemText(key, 0, text, 0, 1);
    return Text_GetItemWidth(key, 0);
}

void PlayerName(int32_t id, char *out, int size)
{
    TeamMgmt_FormatRowName(WorldDb_GetPlayerFirstName(id), WorldDb_GetPlayerSurname(id), out, size);
}

// The texts of one list entry: its name, number and second column.
void EntryTexts(int side, int entry, char *name, char *number, char *second, int size)
{
    const SideState &st = s.side[side];
    name[0] = number[0] = second[0] = '\0';
    const int other = 1 - side;
    auto player = [&](int row) {
        const int32_t id = TeamMgmt_GetRowPlayer(side, row);
        if (id == TEAMMGMT_NO_PLAYER) return;
        PlayerName(id, name, size);
        // Only the line-up panel blanks the number of a pending, sent-off or injured player; the
        // other lists of players show it.
        const bool blank = st.panel == TEAMMGMT_PANEL_LINEUP && (PendingRow(side, row, false) || SentOff(side, row) || Injured(side, row));
        if (!blank) std::snprintf(number, (size_t)size, "%02d", (int)TeamMgmt_GetRowShirt(side, row));
        // The position text: a hyphen for a fit outfield player.
        const bool keeper = WorldDb_GetPlayerPosition(id, 0) == kPositionKeeper;
        if (!keeper && !SentOff(side, row) && !Injured(side, row)) std::snprintf(second, (size_t)size, "%s-", "");
    };
    static const char *const kMenuKeys[TEAMMGMT_MENU_ENTRIES] = {
        "STR_TM_LINEUP", "STR_TM_FORMATION", "STR_CUSTOMFORMATION", "STR_TM_SETPLAYS", "STR_TM_POSITIONS", "STR_TM_CAPTAIN",
        "STR_TM_TAKERS", "STR_TM_MARKING",   "STR_TM_FINISH",       "STR_TM_REVERT",   "STR_TM_READY"};
    static const char *const kTakerKeys[kTakersPageEntries] = {"STR_TM_FREEKICK_1", "STR_TM_FREEKICK_2", "STR_TM_CORNER_1",
                                                               "STR_TM_CORNER_2",   "STR_TM_PENALTY",    "STR_BACK"};
    switch (st.panel) {
    case TEAMMGMT_PANEL_LINEUP:
    case TEAMMGMT_PANEL_ORDER: player(entry); return;
    case TEAMMGMT_PANEL_FORMATION:
        if (entry == kClubItem) std::snprintf(name, (size_t)size, "%s", st.club);
        else if (entry == kCustomItem) std::snprintf(name, (size_t)size, "%s", Str("STR_CUSTOMFORMATION"));
        else std::snprintf(name, (size_t)size, "%s", TeamMgmt_GetFormationName(FormationOfItem(side, entry)));
        return;
    case TEAMMGMT_PANEL_SET_PLAYS:
        // Entries 7 and 8 show the side's alternative formations 0 and 1, the entries before them
        // a set play numbered from 1.
        if (entry >= kAltEntry)
            std::snprintf(name, (size_t)size, "  %s", TeamMgmt_GetFormationName(TeamMgmt_GetAltFormation(side, entry - kAltEntry)));
        else std::snprintf(name, (size_t)size, "%s %d", Str("STR_TM_SETPLAY"), entry + 1);
        return;
    case TEAMMGMT_PANEL_MENU: break;
    default: return;
    }
    switch (st.subState) {
    case TEAMMGMT_SUB_MAIN: std::snprintf(name, (size_t)size, "%s", Str(kMenuKeys[entry])); return;
    case TEAMMGMT_SUB_CUSTOM: {
        static const char *const keys[kCustomPageEntries] = {"STR_TM_POSITIONS", "STR_TM_BASE", "STR_BACK"};
        std::snprintf(name, (size_t)size, "%s", entry == kCustomPageEntries - 1 ? StrG(keys[entry]) : Str(keys[entry]));
        return;
    }
    case TEAMMGMT_SUB_CUSTOM_BASE: {
        // Entry 0 is the base formation kept when the page was opened; entries 1 to 12 are
        // formations 0 to 11. OnMove uses the same mapping when it applies the row.
        const int f = entry == 0 ? st.baseKept : entry - 1;
        std::snprintf(name, (size_t)size, "%s", TeamMgmt_GetFormationName(f));
        return;
    }
    case TEAMMGMT_SUB_TAKERS:
        std::snprintf(name, (size_t)size, "%s", entry == TEAMMGMT_TAKER_KINDS ? StrG(kTakerKeys[entry]) : Str(kTakerKeys[entry]));
        if (entry < TEAMMGMT_TAKER_KINDS)
            std::snprintf(number, (size_t)size, "%02d", (int)TeamMgmt_GetRowShirt(side, st.takerRows[entry]));
        return;
    case TEAMMGMT_SUB_CONFIRM: {
        static const char *const keys[kConfirmEntries] = {"STR_TM_FINISH_SAVE", "STR_TM_FINISH", "STR_BACK"};
        std::snprintf(name, (size_t)size, "%s", entry == kConfirmEntries - 1 ? StrG(keys[entry]) : Str(keys[entry]));
        return;
    }
    case TEAMMGMT_SUB_WARNING: {
        static const char *const keys[kWarningEntries] = {"STR_WARNING", "STR_TM_REVERT_ASK", "STR_NULL", "STR_TM_REVERT", "STR_BACK"};
        static const int tables[kWarningEntries] = {LANGUAGE_GLOBAL, LANGUAGE_FRONTEND, LANGUAGE_GLOBAL, LANGUAGE_FRONTEND,
                                                    LANGUAGE_GLOBAL};
        std::snprintf(name, (size_t)size, "%s", Language_GetString(keys[entry], tables[entry]));
        return;
    }
    case TEAMMGMT_SUB_MARKING:
        // With an own player picked, the entries are the other side's players, without number or
        // second column.
        if (st.markPick >= 0) {
            const int32_t id = TeamMgmt_GetRowPlayer(other, entry);
            if (id != TEAMMGMT_NO_PLAYER) PlayerName(id, name, size);
            return;
        }
        player(entry);
        second[0] = '\0'; // the opponent marked, in place of the position
        if (const TeamMgmtMarkPair *pair = TeamMgmt_GetMarkPair(side, entry))
            if (pair->marked != TEAMMGMT_NO_PLAYER) PlayerName(pair->marked, second, size);
        return;
    default: player(entry); return;
    }
}

// The colour of the mark beside a row: its pending substitution entry's,
// else its status (injured, booked, sent off); -1 for none.
int RowMarkColour(int side, int row)
{
    // The substitution is looked for first, so an injured player who is due to leave shows the
    // entry's colour and not the injury's.
    for (int e = 0; e < TEAMMGMT_SUB_ENTRIES; e++) {
        const TeamMgmtSubEntry *entry = TeamMgmt_GetSubstitutionEntry(side, e);
        if (entry && entry->state == TEAMMGMT_ENTRY_PENDING && (entry->offRow == row || entry->onRow == row))
            return kEntryColours[e];
    }
    if (Injured(side, row)) return kColourInjured;
    if (SentOff(side, row)) return kColourSentOff;
    if (TeamMgmt_GetRowSuspension(side, row) == kBooked) return kColourBooked;
    return -1;
}

// Writes the visible rows of the side's list.
void RefreshList(int side)
{
    SideState &st = s.side[side];
    const int32_t key = TmKeys_List(side);
    const int count = ListCount(side);
    // The count is set on each refresh because the same list item serves panels and pages of
    // different lengths.
    Layout_SetListCount(key, count);
    const int top = Layout_GetListTop(key);
    for (int v = 0; v < TMKEYS_LIST_ROWS; v++) {
        // v is the place on screen and entry the place in the list: scrolled to 3, the third shown
        // row (v = 2) is entry 5. Places past the end are written as empty texts, which clears
        // what a longer list left there.
        const int entry = top + v;
        char name[64], number[16], second[64];
        if (entry < count) EntryTexts(side, entry, name, number, second, (int)sizeof name);
        else name[0] = number[0] = second[0] = '\0';
        // Fitting comes before the texts are written, since measuring uses the row's own item as
        // scratch space and would otherwise leave a trial text on it.
        if (st.panel == TEAMMGMT_PANEL_LINEUP || st.panel == TEAMMGMT_PANEL_ORDER)
            TeamMgmt_FitName(name, TEAMMGMT_NAME_WIDTH, MeasureItem, (void *)(intptr_t)TmKeys_RowName(side, v));
        if (second[0]) TeamMgmt_FitName(second, TEAMMGMT_OPPONENT_WIDTH, MeasureItem, (void *)(intptr_t)TmKeys_RowSecond(side, v));
        Text_SetItemText(TmKeys_RowName(side, v), 0, name, 0, 1);
        Text_SetItemText(TmKeys_RowNumber(side, v), 0, number, 0, 1);
        Text_SetItemText(TmKeys_RowSecond(side, v), 0, second, 0, 1);
        const bool players = st.panel == TEAMMGMT_PANEL_LINEUP || st.panel == TEAMMGMT_PANEL_ORDER;
        const int colour = !players ? kColourWaiting : entry < kPitchRows ? kColourPitch : entry < kRows ? kColourBench : kColourPast;
        // Player rows are dimmed when they cannot be chosen, using the flags left by
        // ComputeSelectable; other lists are dimmed only where Excluded bars the entry.
        const bool on = !players || (TeamMgmt_IsRowSelectable(side, entry) && !SentOff(side, entry) && !Injured(side, entry));
        Text_SetItemOverrideColour(TmKeys_RowName(side, v), 0, Argb(colour, on && !Excluded(st, entry) ? kAlphaOn : kAlphaOff));
        const int mark = Layout_GetSpriteIndex((int32_t)TmKeys_RowMark(side, v), 0);
        // A layout without the mark gives a negative sprite index and the row simply goes without
        // it.
        if (mark >= 0) {
            const int markColour = players && entry < count ? RowMarkColour(side, entry) : -1;
            Layout_SetSpriteVisible(mark, markColour >= 0);
            if (markColour >= 0) Layout_SetSpriteColour(mark, Argb(markColour, kAlphaOn));
        }
    }
    // The panel background: two halves over the shown rows.
    const int shown = count < TMKEYS_LIST_ROWS ? count : TMKEYS_LIST_ROWS;
    // The height follows the number of shown rows, then the line-up and ready panels replace it
    // with fixed heights, and the menu and set-play lists are capped so the box does not grow past
    // their own limits.
    int height = shown * TMKEYS_ROW_PITCH + kListExtra;
    if (st.panel == TEAMMGMT_PANEL_LINEUP) height = kPlayerPanelHeight;
    if (st.panel == TEAMMGMT_PANEL_READY) height = kReadyPanelHeight;
    if (st.panel == TEAMMGMT_PANEL_MENU && shown > kMenuRowsShown) height = kMenuRowsShown * TMKEYS_ROW_PITCH + kListExtra;
    if (st.panel == TEAMMGMT_PANEL_SET_PLAYS && shown > kSetPlayRowsShown) height = kSetPlayRowsShown * TMKEYS_ROW_PITCH + kListExtra;
    const int top0 = Layout_GetSpriteIndex((int32_t)TmKeys_BackTop(side), 0);
    const int bottom = Layout_GetSpriteIndex((int32_t)TmKeys_BackBottom(side), 0);
    // Each half takes half the height and the lower one starts where the upper ends: for the
    // line-up's 159 both are 79.5 high and the lower sits 79.5 below the list's top.
    if (top0 >= 0 && bottom >= 0) {
        Layout_SetSpriteSize(top0, TMKEYS_PANEL_WIDTH, (float)height * 0.5f);
        Layout_SetSpriteSize(bottom, TMKEYS_PANEL_WIDTH, (float)height * 0.5f);
        Layout_SetSpritePosition(bottom, (float)TmKeys_PanelX(side), (float)TMKEYS_LIST_Y + (float)height * 0.5f);
    }
}

// The list's cursor is its highlighted row (the runtime moves it); the
// chosen row follows it, and the top row keeps it in view.
int CursorOf(int side) { return Layout_GetItemValue(TmKeys_List(side)); }

// Sets the highlighted and the chosen row together, so the two cannot drift apart, and scrolls
// only as far as needed: with 11 visible rows and the top at 0, row 12 moves the top to 12 - 11 +
// 1 = 2. A missing list item is ignored.
void PlaceCursor(int side, int row)
{
    const int32_t key = TmKeys_List(side);
    LayoutItem *item = Layout_GetItem(key);
    if (!item) return;
    item->value = (int8_t)row;
    item->chosenRow = (int8_t)row;
    const int visible = Layout_GetListRows(key) > 0 ? Layout_GetListRows(key) : TMKEYS_LIST_ROWS;
    if (row < item->topRow) item->topRow = (int8_t)row;
    else if (row >= item->topRow + visible) item->topRow = (int8_t)(row - visible + 1);
}

// For a change of page: the scroll offset left by the previous list is dropped before the cursor
// is placed. Use PlaceCursor when the same list stays on show.
void SetCursor(int side, int row)
{
    Layout_SetListTop(TmKeys_List(side), 0);
    PlaceCursor(side, row);
}

void SetHeader(int side, const char *text) { Text_SetItemText(TmKeys_Header(side), 0, text, 0, 0); }

void ShowPrompt(int side, const char *key) { Text_SetItemText(TmKeys_Prompt(side), 0, StrG(key), 0, 0); }

// ---- panel layers ------------------------------------------------------------------

int LayerCode(int panel, int side, int layer)
{
    // Gives the code for one of the layers when `side` enters `panel`. A layer that is not this
    // side's falls through to LAYER_KEEP, so one side changing panels does not disturb the other.
    // The ready panel leaves the frame as it is.
    if (layer == TmKeys_FrameLayer(side)) return panel == TEAMMGMT_PANEL_READY ? LAYER_KEEP : LAYER_SHOW;
    if (layer == TmKeys_DetailsLayer(side)) return LAYER_HIDE;
    for (int p = 0; p < TMKEYS_PANELS; p++)
        if (layer == TmKeys_PanelLayer(p, side)) return p == panel ? LAYER_SHOW : LAYER_HIDE;
    return LAYER_KEEP;
}

// A layer's texts have a visibility of their own, so both must be switched or the texts would stay
// behind on a hidden panel.
void SetLayer(int layer, int on)
{
    if (on) PanelTween_ShowLayerNow(layer);
    else PanelTween_HideLayerNow(layer);
    Text_SetVisibleByLayer(layer, on);
}

void ApplyLayers(int panel, int side)
{
    for (int layer = 0; layer < kLayers; layer++) {
        const int code = LayerCode(panel, side, layer);
        if (code == LAYER_SHOW) SetLayer(layer, 1);
        else if (code == LAYER_HIDE) SetLayer(layer, 0);
    }
    // This has to follow the loop, which has just hidden the side's own details layer. Outside a
    // match the menu shows the details layers of both sides.
    if (panel == TEAMMGMT_PANEL_MENU && !s.inMatch)
        for (int layer = TMKEYS_DETAILS_LAYER; layer < TMKEYS_DETAILS_LAYER + kSides; layer++) SetLayer(layer, 1);
}

// ---- player details ------------------------------------------------------------------

bool ShowsPlayers(const SideState &st)
{
    // Whether the cursor stands on one of the side's own players, which is what RefreshDetails
    // looks up. The second step of marking lists opponents and therefore answers false.
    if (st.panel == TEAMMGMT_PANEL_LINEUP || st.panel == TEAMMGMT_PANEL_ORDER) return true;
    if (st.panel != TEAMMGMT_PANEL_MENU) return false;
    switch (st.subState) {
    case TEAMMGMT_SUB_POSITIONS:
    case TEAMMGMT_SUB_CUSTOM_PLAYERS:
    case TEAMMGMT_SUB_CAPTAIN:
    case TEAMMGMT_SUB_TAKER_LIST: return true;
    case TEAMMGMT_SUB_MARKING: return st.markPick < 0;
    default: return false;
    }
}

// Only the width changes; the height is read back from the sprite and kept. The width is rounded
// down to a whole unit, and a sprite missing from the layout is skipped.
void SetBar(uint32_t key, float x, float y, float width, int visible)
{
    const int sprite = Layout_GetSpriteIndex((int32_t)key, 0);
    if (sprite < 0) return;
    float w = 0.0f, h = 0.0f;
    Layout_GetSpriteSize(sprite, &w, &h);
    Layout_SetSpriteSize(sprite, std::floor(width), h);
    Layout_SetSpritePosition(sprite, x, y);
    Layout_SetSpriteVisible(sprite, visible);
}

// The details of the player on the row at the cursor: age, height, eleven
// attribute values with their bars, and the stamina bar.
void RefreshDetails(int side)
{
    SideState &st = s.side[side];
    const int row = CursorOf(side);
    // Lists that do not show own players are treated like an empty row: the texts are emptied and
    // the bars hidden.
    const int32_t id = ShowsPlayers(st) ? TeamMgmt_GetRowPlayer(side, row) : TEAMMGMT_NO_PLAYER;
    const bool shown = id != TEAMMGMT_NO_PLAYER;
    const int32_t club = side == 0 ? MatchInfo_GetHomeClub() : MatchInfo_GetAwayClub();
    const int32_t edition = WorldDb_GetEditionClubIndex(club);
    const bool ownPlayer = CustomSquad_IsCreatedPlayer(id) || (id >= kFirstCustomPlayer && id <= kLastCustomPlayer);
    // Players of two edition clubs have their attribute values left blank, but created players and
    // ids from -81 to -2 are shown even there. Age, height and stamina do not depend on this.
    const bool blank = !shown || ((edition == kHiddenEditionA || edition == kHiddenEditionB) && !ownPlayer);
    const bool keeper = shown && WorldDb_GetPlayerPosition(id, 0) == kPositionKeeper;
    char text[16];
    std::snprintf(text, sizeof text, "%d", shown ? (int)WorldDb_GetPlayerAge(id) : 0);
    Text_SetItemText(TmKeys_Detail(side, kDetailAge), 0, shown ? text : "", 0, 1);
    std::snprintf(text, sizeof text, "%d", shown ? (int)WorldDb_GetPlayerHeight(id) : 0);
    Text_SetItemText(TmKeys_Detail(side, kDetailHeight), 0, shown ? text : "", 0, 1);
    const float barX = (float)(TmKeys_PanelX(side) + TMKEYS_BAR_X) - (shown ? kBarShift : 0.0f);
    for (int n = 0; n < TMKEYS_DETAIL_BARS; n++) {
        // The keeper table holds -1 at one place; it is read as value 0, with an empty text and a
        // hidden bar, so the places after it keep their positions.
        const int attribute = keeper ? kKeeperAttributes[n] : kOutfieldAttributes[n];
        const int value = shown && attribute >= 0 ? (int)WorldDb_GetPlayerAttribute(id, attribute) : 0;
        const int32_t key = TmKeys_Detail(side, kDetailFirstAttribute + n);
        std::snprintf(text, sizeof text, "%d", value);
        Text_SetItemText(key, 0, blank || attribute < 0 ? "" : text, 0, 1);
        Text_SetItemOverrideColour(key, 0, Argb(value >= kStrongValue ? kColourStrong : kColourPlain, kAlphaOn));
        // The value is taken as a percentage of the full bar: 80 fills 0.8 of its width. 80 is
        // also the first value in the strong colour, while 79 stays plain.
        SetBar(TmKeys_Bar(side, n), barX, (float)(TMKEYS_BAR_Y + TMKEYS_BAR_PITCH * n),
               (float)value * 0.01f * (float)TMKEYS_BAR_WIDTH, shown && !blank && attribute >= 0);
    }
    float stamina = 0.0f;
    if (shown) {
        // Match stamina is looked up by the sheet index the player was loaded from, which travels
        // with him in a swap. The current row would give another player's stamina once two rows
        // have changed places. Outside a match the fitness is found by player id and needs no
        // index.
        const int index = s.side[side].sheetIndex[row];
        stamina = s.inMatch ? Condition_GetStamina(side, index) : (float)Competition_GetPlayerFitness(id);
    }
    SetBar(TmKeys_StaminaBar(side), barX, (float)(TMKEYS_BAR_Y + TMKEYS_BAR_PITCH * TMKEYS_DETAIL_BARS),
           stamina * 0.01f * (float)TMKEYS_BAR_WIDTH, shown);
}

// ---- set plays ---------------------------------------------------------------------

void PlaceSlotMarks(int side)
{
    // Puts one mark per stick direction beside the set play assigned to it. Marks step 10 units to
    // the left per direction and 14 down per set play, so direction 2 on set play 3 is 40 units in
    // from the panel's right edge and 42 below the list's top. A mark is hidden while its set play
    // waits for a new direction, because DrawWaiting shows a sign there.
    for (int slot = 0; slot < kDirections; slot++) {
        const int sprite = Layout_GetSpriteIndex((int32_t)TmKeys_SlotMark(side, slot), 0);
        if (sprite < 0) continue;
        const int routine = TeamMgmt_GetRoutine(side, slot);
        Layout_SetSpritePosition(sprite, (float)(TmKeys_PanelX(side) + TMKEYS_PANEL_WIDTH - 20 - 10 * slot),
                                 (float)(TMKEYS_LIST_Y + kRoutinePitch * routine));
        Layout_SetSpriteVisible(sprite, s.side[side].waiting == routine ? 0 : 1);
    }
}

// Gives the waiting set play to a direction and hands the displaced one to the direction that held
// it. With direction 0 on set play 2 and direction 3 on 5, assigning 5 to direction 0 leaves
// direction 3 with 2, so a swap creates no duplicate. The caller has checked that something is
// waiting.
void AssignRoutine(int side, int slot)
{
    SideState &st = s.side[side];
    const int previous = TeamMgmt_GetRoutine(side, slot);
    for (int d = 0; d < kDirections; d++)
        if (d != slot && TeamMgmt_GetRoutine(side, d) == st.waiting) TeamMgmt_SetRoutine(side, d, previous);
    TeamMgmt_SetRoutine(side, slot, st.waiting);
    st.waiting = -1;
    Audio_PlaySound(AUDIO_SOUND_PRESS);
    PlaceSlotMarks(side);
}

// ---- line-up -------------------------------------------------------------------------

void SwapRows(int side, int a, int b)
{
    SideState &st = s.side[side];
    TeamMgmt_SwapRows(side, a, b);
    // The sheet index moves with the player, as stamina is read through it. The range check keeps
    // a bad row from reaching the array.
    if (a >= 0 && b >= 0 && a < kRows && b < kRows) std::swap(st.sheetIndex[a], st.sheetIndex[b]);
    // Captain and takers are stored as rows, so they must follow a player who moves within the
    // pitch. Takers are left alone when row 0 is involved: the duty then stays with the row. Swaps
    // with the bench change no role.
    if (Pitch(a) && Pitch(b)) {
        if (st.captainRow == a) st.captainRow = b;
        else if (st.captainRow == b) st.captainRow = a;
        if (a != 0 && b != 0)
            for (int &t : st.takerRows) {
                if (t == a) t = b;
                else if (t == b) t = a;
            }
    }
    // Both lists are written again because the other side's marking page may be showing these
    // players.
    RefreshList(0);
    RefreshList(1);
}

bool HasFreeEntry(int side) { return TeamMgmt_CountPendingSubstitutions(side) < TEAMMGMT_SUB_ENTRIES; }

// The first accepted select remembers a row and the second acts on the pair, after which the pick
// is dropped whether or not anything changed. A refused row keeps the pick and sends the cursor
// back to it.
void LineUpSelect(int side, int a)
{
    SideState &st = s.side[side];
    if (!TeamMgmt_IsRowSelectable(side, a)) {
        Audio_PlaySound(AUDIO_SOUND_POPUP);
        if (st.firstPick >= 0) PlaceCursor(side, st.firstPick);
        return;
    }
    Audio_PlaySound(AUDIO_SOUND_PRESS);
    const int p = st.firstPick;
    if (p < 0) {
        st.firstPick = a;
    } else if (!InMatchSteps()) {
        SwapRows(side, p, a);
        st.firstPick = -1;
    } else {
        const bool pPending = PendingRow(side, p, false), aPending = PendingRow(side, a, false);
        // One pitch and one bench row become a pending substitution, with the pitch row passed
        // first as the one leaving, whichever was picked first. If either is already pending, or
        // no entry is free, nothing is added. Two rows of the same area swap at once.
        if (Pitch(p) && Bench(a) && !pPending && !aPending) {
            if (HasFreeEntry(side)) TeamMgmt_AddSubstitutionEntry(side, p, a);
        } else if (Bench(p) && Pitch(a) && !pPending && !aPending) {
            if (HasFreeEntry(side)) TeamMgmt_AddSubstitutionEntry(side, a, p);
        } else if (Pitch(p) == Pitch(a)) {
            SwapRows(side, p, a);
        }
        st.firstPick = -1;
    }
    // Runs after the pick has been set or cleared, since the flags are computed from it.
    ComputeSelectable(side);
    RefreshList(side);
}

// ---- loading and reverting --------------------------------------------------------------

void LoadSideExtras(int side)
{
    // Turns the sheet's captain and takers into rows. It needs the rows and their slot map loaded
    // first, which is why TeamMgmt_Init and RevertSide call it after TeamMgmt_UpdateSide.
    SideState &st = s.side[side];
    st.captainRow = RowOfSheetIndex(side, TeamSheet_GetCaptainIndex(side));
    for (int k = 0; k < TEAMMGMT_TAKER_KINDS; k++) st.takerRows[k] = RowOfSheetIndex(side, TeamSheet_GetTaker(side, k));
    st.choiceKept = TeamMgmt_GetActivePanel(side);
}

// The sheet keeps marking pairs by slot and the page keeps them by row, so the position is
// translated on the way in. CommitMenu uses the same translation on the way out; change both
// together.
void LoadMarkPairs(int side)
{
    for (int slot = 0; slot < kPitchRows; slot++)
        TeamMgmt_SetMarkPair(side, TeamMgmt_RowToSlot(side, slot), TeamSheet_GetSlotPairOwn(side, slot),
                             TeamSheet_GetSlotPairMarked(side, slot));
}

// Loads the side's formation, rows, roles and selectable flags from the team sheet again in place
// of the page's edits. Indices and roles are derived from the rows and so come after the reload,
// and the selectable flags come last.
void RevertSide(int side)
{
    TeamMgmt_SetActivePanel(side, TeamSheet_GetFormation(side));
    TeamMgmt_LoadFormation(side);
    TeamMgmt_ResetSide(side);
    TeamMgmt_LoadSideFromTeamSheet(side);
    LoadSheetIndices(side);
    TeamMgmt_UpdateSide(side);
    LoadSideExtras(side);
    ComputeSelectable(side);
}

// ---- commit ---------------------------------------------------------------------------------

void CommitMenu(int side)
{
    const SideState &st = s.side[side];
    // Roles go back as sheet indices, the reverse of LoadSideExtras. A row written directly would
    // name the wrong player wherever the formation's map moves the pitch rows.
    for (int k = 0; k < TEAMMGMT_TAKER_KINDS; k++) TeamSheet_SetTaker(side, k, SheetIndexOfRow(side, st.takerRows[k]));
    TeamSheet_SetCaptainIndex(side, SheetIndexOfRow(side, st.captainRow));
    for (int slot = 0; slot < kPitchRows; slot++)
        if (const TeamMgmtMarkPair *pair = TeamMgmt_GetMarkPair(side, TeamMgmt_RowToSlot(side, slot)))
            TeamSheet_SetSlotPair(side, slot, pair->own, pair->marked);
}

void CommitPanel(int panel, int side)
{
    switch (panel) {
    case TEAMMGMT_PANEL_LINEUP: TeamMgmt_ApplyLineUp(side); break;
    case TEAMMGMT_PANEL_FORMATION: TeamMgmt_ApplyFormation(side); break;
    case TEAMMGMT_PANEL_SET_PLAYS: TeamMgmt_ApplySetPlays(side); break;
    case TEAMMGMT_PANEL_ORDER: TeamMgmt_CaptureSlotOrder(side); break;
    case TEAMMGMT_PANEL_MENU: CommitMenu(side); break;
    default: break;
    }
}

// Writes the page's edits to the team sheets and hands control back to the menu or the game. The
// order mode stores nothing but the slot order.
void Commit()
{
    if (s.entryMode == TEAMMGMT_MODE_ORDER) {
        for (int side = 0; side < kSides; side++)
            if (s.side[side].commitMark) TeamMgmt_CaptureSlotOrder(side);
    } else {
        // Each panel is committed whether or not the player opened it, and both sides finish one
        // panel before the next begins. Only sides with commitMark are written, so a side without
        // a port keeps its sheet.
        for (int panel = 0; panel < TMKEYS_PANELS; panel++)
            for (int side = 0; side < kSides; side++)
                if (s.side[side].commitMark) CommitPanel(panel, side);
        // Outside a match the match players are filled from the rows of both sides, marked or not.
        // During a match they are left as they are.
        if (!s.inMatch)
            for (int side = 0; side < kSides; side++)
                for (int row = 0; row < kRows; row++)
                    MatchPlayer_Fill(side, SheetIndexOfRow(side, row), TeamMgmt_GetRowPlayer(side, row));
    }
    // Cleared before the menu is told, so TeamMgmt_Update does not commit a second time.
    s.active = 0;
    TeamSheet_SetTeamMgmtWord(0);
    if (s.entryMode >= TEAMMGMT_MODE_RETURN_FIRST && s.entryMode <= TEAMMGMT_MODE_RETURN_LAST)
        Menu_ReturnToGame(TEAMMGMT_RETURN_RESULT);
    else Menu_OnTeamMgmtClose();
}

// A ready side shows the other side's port, counted from 1: with ports 0 and 1, side 0 shows 2. A
// side that is not ready gets the table's null text.
void StatusLines()
{
    for (int side = 0; side < kSides; side++) {
        const SideState &st = s.side[side];
        char text[64];
        if (st.ready) std::snprintf(text, sizeof text, "%s %d", "", s.side[1 - side].port + 1);
        else std::snprintf(text, sizeof text, "%s", StrG("STR_NULL"));
        Text_SetItemText(TmKeys_Status(side), 0, text, 0, 1);
    }
}

// ---- the handlers the runtime calls -----------------------------------------------------------

void MainPageSelect(int side, int entry);

void MenuSelect(int side, int row)
{
    SideState &st = s.side[side];
    const bool playerList = st.subState == TEAMMGMT_SUB_CAPTAIN || st.subState == TEAMMGMT_SUB_TAKER_LIST ||
                            st.subState == TEAMMGMT_SUB_MARKING || st.subState == TEAMMGMT_SUB_POSITIONS ||
                            st.subState == TEAMMGMT_SUB_CUSTOM_PLAYERS;
    // Lists of own players refuse excluded, unselectable and sent-off rows. The test is skipped
    // once markPick is set, because the row is then an opponent and the own side's flags say
    // nothing about him.
    if (playerList && st.markPick < 0 && (Excluded(st, row) || !TeamMgmt_IsRowSelectable(side, row) || SentOff(side, row))) {
        Audio_PlaySound(AUDIO_SOUND_POPUP);
        return;
    }
    switch (st.subState) {
    case TEAMMGMT_SUB_MAIN: MainPageSelect(side, row); return;
    // The choice is stored but the page stays open; it is left with back or with action seven.
    case TEAMMGMT_SUB_CAPTAIN:
        Audio_PlaySound(AUDIO_SOUND_PRESS);
        st.captainRow = row;
        break;
    case TEAMMGMT_SUB_TAKERS:
        if (row >= TEAMMGMT_TAKER_KINDS) {
            st.subState = TEAMMGMT_SUB_MAIN;
            SetCursor(side, TEAMMGMT_MENU_TAKERS);
            break;
        }
        // The kind is remembered for the list that follows, whose cursor starts on the player who
        // holds the duty now.
        st.takerKind = row;
        st.subState = TEAMMGMT_SUB_TAKER_LIST;
        SetCursor(side, st.takerRows[row]);
        break;
    case TEAMMGMT_SUB_TAKER_LIST:
        Audio_PlaySound(AUDIO_SOUND_PRESS);
        st.takerRows[st.takerKind] = row;
        break;
    case TEAMMGMT_SUB_MARKING:
        Audio_PlaySound(AUDIO_SOUND_PRESS);
        if (st.markPick < 0) {
            st.markPick = row;
            ShowPrompt(side, "STR_CANCEL");
        } else {
            const int32_t opponent = TeamMgmt_GetRowPlayer(1 - side, row);
            // An opponent is marked by one player at most: if row 3 marks him and row 5 is picked,
            // row 3 loses its mark before row 5 gets it.
            for (int r = 0; r < kPitchRows; r++)
                if (const TeamMgmtMarkPair *pair = TeamMgmt_GetMarkPair(side, r))
                    if (pair->marked == opponent) TeamMgmt_SetMarkPair(side, r, pair->own, TEAMMGMT_NO_PLAYER);
            TeamMgmt_SetMarkPair(side, st.markPick, TeamMgmt_GetRowPlayer(side, st.markPick), opponent);
            SetCursor(side, st.markPick);
            st.markPick = -1;
            ShowPrompt(side, "STR_DONE");
        }
        break;
    case TEAMMGMT_SUB_POSITIONS:
    case TEAMMGMT_SUB_CUSTOM_PLAYERS:
        // The pitch editing is the platform's; it changes nothing here.
        Audio_PlaySound(AUDIO_SOUND_PRESS);
        break;
    case TEAMMGMT_SUB_CUSTOM:
        if (row == 0) {
            // The eleven start from their formation spots again.
            for (int slot = 0; slot < kPitchRows; slot++) {
                TeamSheet_SetSlotTacticA(side, slot, kCustomPositionCleared);
                TeamSheet_SetSlotTacticB(side, slot, kCustomPositionCleared);
            }
            st.subState = TEAMMGMT_SUB_CUSTOM_PLAYERS;
            SetCursor(side, 1);
        } else if (row == 1) {
            // Moving through the base list writes each formation to the sheet as a preview, so the
            // value to return to must be saved before the page opens.
            st.baseKept = TeamSheet_GetBaseFormation(side);
            st.subState = TEAMMGMT_SUB_CUSTOM_BASE;
            SetCursor(side, 0);
        } else {
            st.subState = TEAMMGMT_SUB_MAIN;
            SetCursor(side, TEAMMGMT_MENU_CUSTOM);
        }
        break;
    case TEAMMGMT_SUB_CUSTOM_BASE:
        Audio_PlaySound(AUDIO_SOUND_PRESS);
        // The highlighted base is already in the sheet from the preview; taking it as the kept one
        // is what makes it final.
        st.baseKept = TeamSheet_GetBaseFormation(side);
        st.subState = TEAMMGMT_SUB_CUSTOM;
        SetCursor(side, 1);
        break;
    case TEAMMGMT_SUB_CONFIRM:
        if (row == kConfirmEntries - 1) {
            st.subState = TEAMMGMT_SUB_MAIN;
            SetCursor(side, TEAMMGMT_MENU_CONFIRM);
            break;
        }
        MatchOverlay_SetIntroWords(row == 0 ? 1 : 0, side);
        // Entering the ready panel is what sets commitMark for a side with a port, so both sides
        // are switched there before the commit. Commit then runs directly, without waiting for the
        // other side to declare itself ready.
        for (int other = 0; other < kSides; other++) TeamMgmt_SwitchPanel(other, TEAMMGMT_PANEL_READY);
        if (s.active) Commit();
        Menu_OnTeamMgmtNotice(s.inMatch ? kNoticeInMatch : kNoticeOutside);
        return;
    case TEAMMGMT_SUB_WARNING:
        // Only the revert entry reloads the side; both usable entries return to the main page.
        if (row == kWarningRevert) RevertSide(side);
        st.subState = TEAMMGMT_SUB_MAIN;
        SetCursor(side, TEAMMGMT_MENU_WARNING);
        break;
    default: break;
    }
    RefreshList(side);
}

// Opens what a main page entry stands for. Entries with a panel of their own return at once,
// because TeamMgmt_SwitchPanel already refreshes the list; the others change the page inside the
// menu panel and refresh below.
void MainPageSelect(int side, int entry)
{
    SideState &st = s.side[side];
    Audio_PlaySound(AUDIO_SOUND_PRESS);
    switch (entry) {
    case TEAMMGMT_MENU_LINEUP: TeamMgmt_SwitchPanel(side, TEAMMGMT_PANEL_LINEUP); return;
    case TEAMMGMT_MENU_FORMATION: TeamMgmt_SwitchPanel(side, TEAMMGMT_PANEL_FORMATION); return;
    case TEAMMGMT_MENU_SET_PLAYS: TeamMgmt_SwitchPanel(side, TEAMMGMT_PANEL_SET_PLAYS); return;
    case TEAMMGMT_MENU_READY: TeamMgmt_SwitchPanel(side, TEAMMGMT_PANEL_READY); return;
    case TEAMMGMT_MENU_CUSTOM:
        // Formation 12 takes effect as soon as the entry is chosen, and choiceKept follows so that
        // the formation panel does not put the former choice back.
        TeamMgmt_SetActivePanel(side, kCustomFormation);
        st.choiceKept = kCustomFormation;
        st.subState = TEAMMGMT_SUB_CUSTOM;
        SetCursor(side, 0);
        break;
    // The cursor starts on 1 because Excluded bars row 0 of this list.
    case TEAMMGMT_MENU_POSITIONS: st.subState = TEAMMGMT_SUB_POSITIONS; SetCursor(side, 1); break;
    case TEAMMGMT_MENU_CAPTAIN: st.subState = TEAMMGMT_SUB_CAPTAIN; SetCursor(side, st.captainRow); break;
    case TEAMMGMT_MENU_TAKERS: st.subState = TEAMMGMT_SUB_TAKERS; SetCursor(side, 0); break;
    case TEAMMGMT_MENU_MARKING: st.subState = TEAMMGMT_SUB_MARKING; st.markPick = -1; SetCursor(side, 1); break;
    case TEAMMGMT_MENU_CONFIRM: st.subState = TEAMMGMT_SUB_CONFIRM; SetCursor(side, 0); break;
    case TEAMMGMT_MENU_WARNING:
        st.subState = TEAMMGMT_SUB_WARNING;
        SetHeader(side, StrG("STR_WARNING"));
        // Starting on the way back means a second select straight away leaves the page without
        // reverting.
        SetCursor(side, kWarningReturn);
        break;
    default: break;
    }
    RefreshList(side);
}

// Back inside the menu panel.
void MenuBack(int side)
{
    SideState &st = s.side[side];
    Audio_PlaySound(AUDIO_SOUND_BACK);
    switch (st.subState) {
    case TEAMMGMT_SUB_MAIN:
        // Back on the main page takes two presses: the first moves the cursor to the ready entry,
        // the second opens the ready panel.
        if (CursorOf(side) != TEAMMGMT_MENU_READY) SetCursor(side, TEAMMGMT_MENU_READY);
        else TeamMgmt_SwitchPanel(side, TEAMMGMT_PANEL_READY);
        return;
    case TEAMMGMT_SUB_MARKING:
        // Drops only the picked player and stays on the page; the next back leaves it.
        if (st.markPick >= 0) {
            SetCursor(side, st.markPick);
            st.markPick = -1;
            ShowPrompt(side, "STR_DONE");
            RefreshList(side);
            return;
        }
        break;
    case TEAMMGMT_SUB_TAKER_LIST:
        st.subState = TEAMMGMT_SUB_TAKERS;
        SetCursor(side, st.takerKind);
        RefreshList(side);
        return;
    case TEAMMGMT_SUB_CUSTOM_BASE:
        // Undoes the preview: the kept base goes back to the sheet, and the formation choice is
        // then set to its own value so that its setter runs with the restored base.
        TeamSheet_SetBaseFormation(side, st.baseKept);
        TeamMgmt_SetActivePanel(side, TeamMgmt_GetActivePanel(side));
        st.subState = TEAMMGMT_SUB_CUSTOM;
        SetCursor(side, 1);
        RefreshList(side);
        return;
    case TEAMMGMT_SUB_CUSTOM_PLAYERS:
        st.subState = TEAMMGMT_SUB_CUSTOM;
        SetCursor(side, 0);
        RefreshList(side);
        return;
    default: break;
    }
    // The page number doubles as the row of the main page entry that opened it, so the cursor
    // lands where the player came from. The custom page is mapped by hand; a new page needs a
    // matching number or a case here.
    const int entry = st.subState == TEAMMGMT_SUB_CUSTOM ? TEAMMGMT_MENU_CUSTOM : st.subState;
    st.subState = TEAMMGMT_SUB_MAIN;
    SetHeader(side, "");
    SetCursor(side, entry);
    RefreshList(side);
}

// Returns the item at hand to an earlier value. The captain and taker come back from the sheet,
// and a marking row loses its opponent. On the main page it acts only on the marking entry and
// reloads the side's marking pairs. Pages without such a value do nothing.
void MenuActionSeven(int side)
{
    SideState &st = s.side[side];
    const int row = CursorOf(side);
    switch (st.subState) {
    case TEAMMGMT_SUB_CAPTAIN:
        st.captainRow = RowOfSheetIndex(side, TeamSheet_GetCaptainIndex(side));
        st.subState = TEAMMGMT_SUB_MAIN;
        SetCursor(side, TEAMMGMT_MENU_CAPTAIN);
        break;
    case TEAMMGMT_SUB_TAKER_LIST:
        st.takerRows[st.takerKind] = RowOfSheetIndex(side, TeamSheet_GetTaker(side, st.takerKind));
        SetCursor(side, st.takerRows[st.takerKind]);
        break;
    case TEAMMGMT_SUB_MARKING:
        if (st.markPick < 0)
            if (const TeamMgmtMarkPair *pair = TeamMgmt_GetMarkPair(side, row))
                TeamMgmt_SetMarkPair(side, row, pair->own, TEAMMGMT_NO_PLAYER);
        break;
    case TEAMMGMT_SUB_MAIN:
        if (row == TEAMMGMT_MENU_MARKING) LoadMarkPairs(side);
        break;
    default: return;
    }
    RefreshList(side);
}

// The cursor skips after a move: excluded rows step on in the move's
// direction (the warning page's cursor rests only on its last two entries).
void SkipExcluded(int side)
{
    SideState &st = s.side[side];
    const int count = ListCount(side);
    int row = CursorOf(side);
    if (st.panel == TEAMMGMT_PANEL_MENU && st.subState == TEAMMGMT_SUB_WARNING) {
        // Rows 3 and 4 are the only resting places. Moving up into the texts goes to 4 and moving
        // down goes to 3, so the cursor wraps between the two.
        if (row < kWarningRevert) PlaceCursor(side, Layout_GetLastAction() == LAYOUT_ACTION_UP ? kWarningReturn : kWarningRevert);
        return;
    }
    const int step = Layout_GetLastAction() == LAYOUT_ACTION_UP ? -1 : 1;
    // The guard limits the search to one pass of the list, so a page with nothing but excluded
    // rows cannot loop for ever.
    for (int guard = 0; guard < count && Excluded(st, row); guard++) {
        row += step;
        if (row < 0 || row >= count) {
            // Stepping off an end turns back past the barred row: up from row 0 gives -1, which
            // becomes 1. If that is outside too, as in a list of one entry, the cursor stays where
            // it is.
            row = step < 0 ? row + 2 : row - 2;
            if (row < 0 || row >= count) break;
        }
    }
    if (row >= 0 && row < count) PlaceCursor(side, row);
}

// Runs after the runtime has moved the cursor, so it corrects the position first and reads the row
// afterwards. Moves in the formation and base lists take effect at once as a preview, which back
// can undo.
void OnMove(int side)
{
    SideState &st = s.side[side];
    SkipExcluded(side);
    const int row = CursorOf(side);
    if (st.panel == TEAMMGMT_PANEL_FORMATION) {
        TeamMgmt_SetActivePanel(side, FormationOfItem(side, row)); // preview
        st.formBack = 1;
    } else if (st.panel == TEAMMGMT_PANEL_MENU && st.subState == TEAMMGMT_SUB_CUSTOM_BASE) {
        TeamSheet_SetBaseFormation(side, row == 0 ? st.baseKept : row - 1);
        TeamMgmt_SetActivePanel(side, TeamMgmt_GetActivePanel(side));
    }
    RefreshList(side);
}

void OnSelect(int side) { TeamMgmt_SelectRow(side, CursorOf(side)); }

// The per-row undo. In the line-up it frees the row from its pending substitution, which changes
// who may be chosen, hence the new flags. In the formation panel it returns to the formation
// stored in the team sheet.
void OnSeven(int side)
{
    SideState &st = s.side[side];
    const int row = CursorOf(side);
    switch (st.panel) {
    case TEAMMGMT_PANEL_LINEUP:
        if (!TeamMgmt_IsRowSelectable(side, row)) {
            Audio_PlaySound(AUDIO_SOUND_POPUP);
            return;
        }
        Audio_PlaySound(AUDIO_SOUND_PRESS);
        TeamMgmt_FreeSubstitutionRow(side, row);
        ComputeSelectable(side);
        RefreshList(side);
        return;
    case TEAMMGMT_PANEL_FORMATION:
        st.choiceKept = TeamSheet_GetFormation(side);
        TeamMgmt_SetActivePanel(side, st.choiceKept);
        SetCursor(side, ItemOfFormation(st.choiceKept));
        RefreshList(side);
        return;
    case TEAMMGMT_PANEL_MENU: MenuActionSeven(side); return;
    default: return;
    }
}

// Left and right change only the alternative formations, entries 7 and 8 of the set plays. The
// value wraps over 0 to 12: one step up from 12 gives 0 and one down from 0 gives 12.
void OnStep(int side, int delta)
{
    SideState &st = s.side[side];
    const int row = CursorOf(side);
    if (st.panel != TEAMMGMT_PANEL_SET_PLAYS || row < kAltEntry) return;
    int f = TeamMgmt_GetAltFormation(side, row - kAltEntry) + delta;
    if (f < 0) f = kCustomFormation;
    if (f > kCustomFormation) f = 0;
    TeamMgmt_SetAltFormation(side, row - kAltEntry, f);
    Audio_PlaySound(AUDIO_SOUND_CHANGE);
    RefreshList(side);
}

// The runtime's handlers take no arguments, so the side is built into the function as a template
// parameter, one instance for each side.
template <int S> void HandleSelect() { OnSelect(S); }
template <int S> void HandleBack() { TeamMgmt_Back(S); }
template <int S> void HandleSeven() { OnSeven(S); }
template <int S> void HandleMove() { OnMove(S); }
template <int S> void HandleLeft() { OnStep(S, -1); }
template <int S> void HandleRight() { OnStep(S, 1); }

// Handlers are tied to the side's own port, so a pad acts on its own list only. Up and down share
// one handler, which reads the direction from the last action where it matters. A side without a
// port gets none.
void BindHandlers(int side)
{
    const int port = s.side[side].port;
    if (port < 0) return;
    const int32_t key = TmKeys_List(side);
    const bool first = side == 0;
    Layout_SetPortActionHandler(key, port, LAYOUT_ACTION_SELECT, first ? HandleSelect<0> : HandleSelect<1>);
    Layout_SetPortActionHandler(key, port, LAYOUT_ACTION_UP, first ? HandleMove<0> : HandleMove<1>);
    Layout_SetPortActionHandler(key, port, LAYOUT_ACTION_DOWN, first ? HandleMove<0> : HandleMove<1>);
    Layout_SetPortActionHandler(key, port, LAYOUT_ACTION_LEFT, first ? HandleLeft<0> : HandleLeft<1>);
    Layout_SetPortActionHandler(key, port, LAYOUT_ACTION_RIGHT, first ? HandleRight<0> : HandleRight<1>);
    Layout_SetPortActionHandler(key, port, kActionSeven, first ? HandleSeven<0> : HandleSeven<1>);
}

void BindBack(int side)
{
    const int port = s.side[side].port;
    if (port < 0) return;
    Layout_SetPortActionHandler(TmKeys_List(side), port, LAYOUT_ACTION_BACK, side == 0 ? HandleBack<0> : HandleBack<1>);
}

// ---- the panel operations ---------------------------------------------------------------

void Enter(int side, int panel)
{
    SideState &st = s.side[side];
    // The order panel keeps the layers as they stand; the others switch theirs on entry.
    if (panel != TEAMMGMT_PANEL_ORDER) ApplyLayers(panel, side);
    switch (panel) {
    case TEAMMGMT_PANEL_LINEUP:
        st.firstPick = -1;
        ComputeSelectable(side);
        SetCursor(side, 0);
        break;
    case TEAMMGMT_PANEL_FORMATION:
        st.choiceKept = TeamMgmt_GetActivePanel(side);
        SetCursor(side, ItemOfFormation(st.choiceKept));
        st.formBack = 1;
        break;
    case TEAMMGMT_PANEL_SET_PLAYS:
        st.waiting = -1;
        SetCursor(side, 0);
        PlaceSlotMarks(side);
        break;
    case TEAMMGMT_PANEL_READY:
        Text_SetItemText(TmKeys_Status(side), 0, StrG("STR_NULL"), 0, 1);
        SetHeader(side, "");
        st.reached = 1;
        // A side without a port reaches the panel but does not become ready, so it neither
        // triggers the commit nor has its sheet written.
        if (st.port >= 0) st.ready = st.commitMark = 1;
        {
            char text[32];
            std::snprintf(text, sizeof text, "%s %d", "", s.side[1 - side].port + 1);
            Text_SetItemText(TmKeys_Status(side), 0, text, 0, 1);
        }
        break;
    case TEAMMGMT_PANEL_ORDER:
        // Sorting is done only for a side marked dirty, which TeamMgmt_Init does when the page is
        // opened in the order mode. The update follows in either case.
        if (TeamMgmt_IsSideDirty(side)) TeamMgmt_SortAvailable(side, 1);
        TeamMgmt_UpdateSide(side);
        SetCursor(side, 0);
        break;
    case TEAMMGMT_PANEL_MENU: {
        char header[64];
        std::snprintf(header, sizeof header, "%s %02d", Str("STR_PLAYER"), st.port + 1);
        SetHeader(side, header);
        st.subState = TEAMMGMT_SUB_MAIN;
        // The cursor goes back to the entry of the formation or set-play panel just left. On the
        // first visit it starts on the line-up in a match and on ready outside one; later visits
        // default to the line-up.
        int cursor = TEAMMGMT_MENU_LINEUP;
        if (st.cameFrom == TEAMMGMT_PANEL_FORMATION) cursor = TEAMMGMT_MENU_FORMATION;
        else if (st.cameFrom == TEAMMGMT_PANEL_SET_PLAYS) cursor = TEAMMGMT_MENU_SET_PLAYS;
        else if (st.firstEntry) cursor = s.inMatch ? TEAMMGMT_MENU_LINEUP : TEAMMGMT_MENU_READY;
        st.firstEntry = 0;
        SetCursor(side, cursor);
        break;
    }
    default: break;
    }
}

void Leave(int side, int panel)
{
    SideState &st = s.side[side];
    switch (panel) {
    case TEAMMGMT_PANEL_LINEUP:
        st.firstPick = -1;
        // The flags are shared with the menu's captain, taker and marking lists, so restrictions
        // from a half-made pick must not outlive the panel.
        for (int r = 0; r < kRows; r++) TeamMgmt_SetRowSelectable(side, r, 1);
        break;
    case TEAMMGMT_PANEL_FORMATION:
        // A formation that was only previewed gives way to the kept choice when the cursor is
        // still on another item.
        if (CursorOf(side) != ItemOfFormation(st.choiceKept)) TeamMgmt_SetActivePanel(side, st.choiceKept);
        st.formBack = 0;
        break;
    case TEAMMGMT_PANEL_SET_PLAYS:
        st.waiting = -1;
        PlaceSlotMarks(side);
        break;
    case TEAMMGMT_PANEL_READY: st.reached = st.ready = 0; break;
    default: break;
    }
}

// Decides what back means: non-zero if the panel has something of its own to undo, 0 if back
// should leave it. The menu panel always handles back itself.
int Validate(int side)
{
    const SideState &st = s.side[side];
    switch (st.panel) {
    case TEAMMGMT_PANEL_LINEUP: return st.firstPick >= 0;
    case TEAMMGMT_PANEL_FORMATION: return st.formBack;
    case TEAMMGMT_PANEL_MENU: return 1;
    default: return 0;
    }
}

// Undoes one step inside the panel without leaving it. Clearing firstPick or formBack makes the
// next Validate return 0, so a second back goes to another panel.
void PanelBack(int side)
{
    SideState &st = s.side[side];
    switch (st.panel) {
    case TEAMMGMT_PANEL_LINEUP:
        Audio_PlaySound(AUDIO_SOUND_BACK);
        st.firstPick = -1;
        ComputeSelectable(side);
        RefreshList(side);
        break;
    case TEAMMGMT_PANEL_FORMATION:
        Audio_PlaySound(AUDIO_SOUND_BACK);
        TeamMgmt_SetActivePanel(side, st.choiceKept);
        SetCursor(side, ItemOfFormation(st.choiceKept));
        st.formBack = 0;
        RefreshList(side);
        break;
    case TEAMMGMT_PANEL_MENU: MenuBack(side); break;
    default: break;
    }
}

// Shows a question mark on the row of the set play that waits for a direction, where its own mark
// has been hidden. It runs before each render and hides the sign again once nothing waits.
void DrawWaiting(int side)
{
    const SideState &st = s.side[side];
    const int32_t key = TmKeys_Waiting(side);
    if (st.panel != TEAMMGMT_PANEL_SET_PLAYS || st.waiting < 0) {
        Text_SetItemVisible(key, 0, 0);
        return;
    }
    Text_SetItemText(key, 0, "?", 0, 1);
    Text_SetItemFont(key, 0, kWaitingFont);
    Text_SetItemScale(key, 0, kWaitingScale);
    Text_SetItemOverrideColour(key, 0, Argb(kColourWaiting, kAlphaOn));
    Text_SetItemPosition(key, 0, (float)(TmKeys_PanelX(side) + TMKEYS_PANEL_WIDTH - 60),
                         (float)(TMKEYS_LIST_Y + kRoutinePitch * st.waiting));
    Text_SetItemVisible(key, 1, 0);
}

// The stick is polled on each update, as it has no list handler here. It is read only while a set
// play is waiting.
void UpdatePanel(int side)
{
    SideState &st = s.side[side];
    if (st.panel != TEAMMGMT_PANEL_SET_PLAYS || st.waiting < 0 || st.port < 0) return;
    PadActionRecord r{};
    PadMap_GetActionRecord(&r, st.port);
    TeamMgmt_PushStick(side, r.amount[kStickX], r.amount[kStickY]);
}

// Finds the port that drives a side. With a port word of 0 there is one player: port 0 for the
// home side and none for the away side. Otherwise the port that opened the menu is preferred if it
// belongs to the side, then the lowest other port that does.
int FindPort(int side)
{
    if (MatchInfo_GetPortWord() == 0) return side == 0 ? 0 : TEAMMGMT_NO_PORT;
    const int menuPort = Layout_GetActivePort();
    const MatchPortEntry *entry = MatchInfo_GetPortEntry(menuPort);
    if (entry && entry->side == side) return menuPort;
    for (int port = 0; port < PADMAP_PORTS; port++) {
        const MatchPortEntry *e = MatchInfo_GetPortEntry(port);
        if (e && e->side == side && port != menuPort) return port;
    }
    return TEAMMGMT_NO_PORT;
}

} // namespace

// ---- public ------------------------------------------------------------------------------

void TeamMgmt_FormatRowName(const char *firstName, const char *surname, char *out, int size)
{
    if (!out || size <= 0) return;
    char last[kSurnameChars + 1];
    std::snprintf(last, sizeof last, "%s", surname ? surname : "");
    // Upper-cases by byte value in the Latin-1 layout: 0xE9 becomes 0xC9. 0xF7 is the division
    // sign and 0xFF has no capital in that set, so both are left alone.
    for (char *c = last; *c; c++)
        if (*c >= 'a' && *c <= 'z') *c = (char)(*c - 'a' + 'A');
        else if ((unsigned char)*c >= 0xE0 && (unsigned char)*c != 0xF7 && (unsigned char)*c != 0xFF) *c = (char)((unsigned char)*c - 0x20);
    char whole[kNameChars + 1];
    // "John" and "Smith" give "J.SMITH"; an empty or blank first name gives "SMITH". Buffers bound
    // each step, so long surnames are cut at 15 characters and the result at the caller's size.
    if (!firstName || firstName[0] == '\0' || firstName[0] == ' ') std::snprintf(whole, sizeof whole, "%s", last);
    else std::snprintf(whole, sizeof whole, "%c.%s", firstName[0], last);
    std::snprintf(out, (size_t)size, "%s", whole);
}

// Shortens the name in place until it fits, each round dropping one character and turning the last
// one left into a dot: "J.SMITH" becomes "J.SMI.", then "J.SM.". It stops at two characters even
// if that is still too wide.
void TeamMgmt_FitName(char *name, float width, float (*measure)(const char *text, void *context), void *context)
{
    if (!name || !measure) return;
    int len = (int)std::strlen(name);
    while (len > 2 && measure(name, context) > width) {
        len--;
        name[len] = '\0';
        name[len - 1] = '.';
    }
}

// Maps a stick position to a direction: 0 for positive y, 1 for negative x, 2 for positive x, 3
// for negative y. The larger axis decides and a tie goes to x, so (-0.9, 0.5) gives 1 when past
// the threshold. With both axes at or below the threshold the answer is -1.
int TeamMgmt_StickSlot(float x, float y)
{
    const float ax = std::fabs(x), ay = std::fabs(y);
    if (ax <= TEAMMGMT_STICK_THRESHOLD && ay <= TEAMMGMT_STICK_THRESHOLD) return -1;
    if (ax >= ay) return x < 0.0f ? 1 : 2;
    return y > 0.0f ? 0 : 3;
}

// Returns the direction used, or -1 if the side is invalid, no set play is waiting or the stick is
// near its centre. Assigning clears the waiting entry, so holding the stick does not assign again.
int TeamMgmt_PushStick(int side, float x, float y)
{
    if (!ValidSide(side)) return -1;
    const SideState &st = s.side[side];
    if (st.panel != TEAMMGMT_PANEL_SET_PLAYS || st.waiting < 0) return -1;
    const int slot = TeamMgmt_StickSlot(x, y);
    if (slot >= 0) AssignRoutine(side, slot);
    return slot;
}

int TeamMgmt_Init()
{
    // The whole state starts afresh, including commitFlag; a flag left set would make
    // TeamMgmt_SwitchPanel refuse the first panels below.
    s = State{};
    s.inMatch = TeamSheet_IsInMatch() ? 1 : 0;
    s.entryMode = TeamMgmt_GetEntryMode();
    for (int side = 0; side < kSides; side++) {
        SideState &st = s.side[side];
        const int32_t club = side == 0 ? MatchInfo_GetHomeClub() : MatchInfo_GetAwayClub();
        std::snprintf(st.club, sizeof st.club, "%s", WorldDb_GetClubName(club));
        for (char *c = st.club; *c; c++)
            if (*c >= 'a' && *c <= 'z') *c = (char)(*c - 'a' + 'A');
        st.port = FindPort(side);
    }
    // The page: the scene's items, both sides' lists on their ports.
    Layout_CreatePage();
    PanelTween_ShowAllNow();
    PanelTween_ActivateAll();
    // Without the page in the layout file the two lists are made bare, so
    // the state still runs (and draws nothing of its own).
    if (Layout_ShowScene(TMKEYS_SCENE) != 0 || !Layout_GetItem(TmKeys_List(0)) ||
        Layout_GetItemType(Layout_GetItem(TmKeys_List(0))) != LAYOUT_ITEM_LIST) {
        Layout_CreatePage();
        for (int side = 0; side < kSides; side++)
            Layout_AddItemFromRecord(TmKeys_List(side), LAYOUT_ITEM_LIST, 0, TMKEYS_LIST_ROWS, TmKeys_FrameLayer(side),
                                     (float)TmKeys_PanelX(side), (float)TMKEYS_LIST_Y, 0, nullptr);
    }
    Layout_SetScreenCallbacks(&kCallbacks);
    for (int side = 0; side < kSides; side++) {
        const int32_t key = TmKeys_List(side);
        Layout_SetListRows(key, TMKEYS_LIST_ROWS);
        Layout_SetListCount(key, TMKEYS_LIST_ENTRIES);
        if (s.side[side].port >= 0) {
            Layout_SetItemPort(key, s.side[side].port);
            Layout_SetPortFocus(s.side[side].port, key);
        }
        BindHandlers(side);
        BindBack(side);
    }
    // Each side's formation and rows must be loaded before its panel opens, because entering a
    // panel places the cursor and fills the list from them. Sheet indices are recorded straight
    // after the rows, before any swap can happen.
    for (int side = 0; side < kSides; side++) {
        TeamMgmt_LoadFormation(side);
        TeamMgmt_SetActivePanel(side, TeamSheet_GetFormation(side));
        TeamMgmt_ResetSide(side);
        TeamMgmt_LoadSideFromTeamSheet(side);
        LoadSheetIndices(side);
        TeamMgmt_UpdateSide(side);
        LoadSideExtras(side);
        Text_SetItemText(TmKeys_ClubName(side), 0, s.side[side].club, 0, 0);
        ShowPrompt(side, "STR_DONE");
    }
    if (s.entryMode >= TEAMMGMT_MODE_ORDER && s.entryMode <= TEAMMGMT_MODE_CAMERA_LAST)
        View_SetCamera(TEAMMGMT_CAMERA_PRESET);
    if (s.entryMode == TEAMMGMT_MODE_ORDER)
        for (int side = 0; side < kSides; side++) TeamMgmt_MarkSideDirty(side);
    for (int side = 0; side < kSides; side++) {
        // A side without a port goes straight to the ready panel; a side with one starts in the
        // order list or the main menu.
        const int start = s.side[side].port < 0 ? TEAMMGMT_PANEL_READY
                          : s.entryMode == TEAMMGMT_MODE_ORDER ? TEAMMGMT_PANEL_ORDER
                                                               : TEAMMGMT_PANEL_MENU;
        TeamMgmt_SwitchPanel(side, start);
    }
    // Hides the layers of the side that is not practising: for side 0 the even layers of the
    // range, for side 1 the odd ones. It has to follow the panel switches above, which show layers
    // again.
    if (Competition_GetKind() == TEAMMGMT_KIND_PRACTICE)
        for (int side = 0; side < kSides; side++) {
            if (s.side[side].port < 0) continue;
            for (int layer = TMKEYS_FRAME_LAYER; layer <= TMKEYS_LAST_SIDE_LAYER; layer++)
                if ((layer % 2 == 1) != (side == 0)) SetLayer(layer, 0);
            Text_SetItemText(TmKeys_PracticeText(side), 0, Str("STR_CUSTOM_PRACTICE"), 0, 0);
        }
    for (int side = 0; side < kSides; side++) RefreshList(side);
    // The state runs until the sides are ready; the commit is the update's
    // once they are (it does not end the init).
    s.initDone = 1;
    s.active = 1;
    TeamSheet_SetTeamMgmtWord(1);
    Menu_OnTeamMgmtOpen();
    return 0;
}

// Input is handled first, then both lists and details are written from the result, so a press
// shows in the same update. The readiness check comes last.
int TeamMgmt_Update()
{
    Layout_UpdateMenu();
    for (int side = 0; side < kSides; side++) UpdatePanel(side);
    for (int side = 0; side < kSides; side++) {
        RefreshList(side);
        RefreshDetails(side);
    }
    if (s.active) {
        // The commit runs one update after the flag is set, which leaves the status lines on
        // screen for a frame in between.
        if (s.commitFlag) {
            Commit();
        } else if (s.side[0].port >= 0 && s.side[1].port >= 0) {
            const bool both = s.side[0].panel == TEAMMGMT_PANEL_READY && s.side[1].panel == TEAMMGMT_PANEL_READY &&
                              s.side[0].reached && s.side[0].ready && s.side[1].reached && s.side[1].ready;
            if (both) {
                s.commitFlag = 1;
                StatusLines();
            }
        } else if ((s.side[0].reached && s.side[0].ready) || (s.side[1].reached && s.side[1].ready)) {
            s.commitFlag = 1;
            StatusLines();
        }
    }
    return 0;
}

int TeamMgmt_Render()
{
    // Set before the menu is rendered, so the sign matches this frame's state.
    for (int side = 0; side < kSides; side++) DrawWaiting(side);
    Layout_RenderMenu();
    return 0;
}

int TeamMgmt_DeInit()
{
    // A second call, or one without a finished init, does nothing, so the menu is not closed
    // twice.
    if (!s.initDone) return 0;
    for (int side = 0; side < kSides; side++) Leave(side, TEAMMGMT_PANEL_READY);
    for (int side = 0; side < kSides; side++) {
        SideState &st = s.side[side];
        st.reached = st.ready = st.commitMark = 0;
        st.firstPick = st.markPick = st.waiting = -1;
        TeamMgmt_ClearSideActive(side);
    }
    Layout_CloseMenu();
    s.initDone = 0;
    return 0;
}

// The one way to change a side's panel. Invalid sides or panels are ignored, and so is any request
// once the commit is pending, which keeps the sides in place until it has run.
void TeamMgmt_SwitchPanel(int side, int panel)
{
    if (!ValidSide(side) || panel < 0 || panel >= TMKEYS_PANELS || s.commitFlag) return;
    SideState &st = s.side[side];
    // The old handlers are taken off except the two back actions, then the full set is bound
    // again, so no handler from elsewhere survives on this list.
    if (st.port >= 0)
        for (int action = 0; action < LAYOUT_ACTIONS; action++)
            if (action != LAYOUT_ACTION_BACK && action != LAYOUT_ACTION_BACK2) Layout_SetPortActionHandler(TmKeys_List(side), st.port, action, nullptr);
    BindHandlers(side);
    BindBack(side);
    const int from = st.panel;
    // Leaving must come before entering: the formation panel's check compares the kept choice with
    // the cursor, which Enter moves for the new list.
    if (from != TEAMMGMT_PANEL_NONE) Leave(side, from);
    st.cameFrom = from;
    st.panel = panel;
    Enter(side, panel);
    RefreshList(side);
}

void TeamMgmt_Back(int side)
{
    if (!ValidSide(side)) return;
    SideState &st = s.side[side];
    // Back is first offered to the panel itself. Only when it has nothing to undo does the side
    // move on: from the order list or the menu to ready, from elsewhere to the list it started
    // with.
    if (Validate(side)) {
        PanelBack(side);
        return;
    }
    Audio_PlaySound(AUDIO_SOUND_BACK);
    if (st.panel == TEAMMGMT_PANEL_ORDER || st.panel == TEAMMGMT_PANEL_MENU) TeamMgmt_SwitchPanel(side, TEAMMGMT_PANEL_READY);
    else TeamMgmt_SwitchPanel(side, s.entryMode == TEAMMGMT_MODE_ORDER ? TEAMMGMT_PANEL_ORDER : TEAMMGMT_PANEL_MENU);
}

// Sends a select to the panel in force. A formation becomes the kept choice at once, and a set
// play starts waiting for a stick direction, which hides its mark. The ready and order panels
// ignore selects.
void TeamMgmt_SelectRow(int side, int row)
{
    if (!ValidSide(side)) return;
    SideState &st = s.side[side];
    switch (st.panel) {
    case TEAMMGMT_PANEL_LINEUP: LineUpSelect(side, row); break;
    case TEAMMGMT_PANEL_FORMATION:
        Audio_PlaySound(AUDIO_SOUND_PRESS);
        st.choiceKept = FormationOfItem(side, row);
        TeamMgmt_SetActivePanel(side, st.choiceKept);
        RefreshList(side);
        break;
    case TEAMMGMT_PANEL_SET_PLAYS:
        if (row < 0 || row >= TEAMMGMT_SET_PLAY_ENTRIES) return;
        Audio_PlaySound(AUDIO_SOUND_PRESS);
        st.waiting = row;
        PlaceSlotMarks(side);
        break;
    case TEAMMGMT_PANEL_MENU: MenuSelect(side, row); break;
    default: break;
    }
}

int TeamMgmt_IsStateActive() { return s.active; }
int TeamMgmt_IsCommitPending() { return s.commitFlag; }
int TeamMgmt_GetSidePort(int side) { return ValidSide(side) ? s.side[side].port : TEAMMGMT_NO_PORT; }
int TeamMgmt_GetSidePanel(int side) { return ValidSide(side) ? s.side[side].panel : TEAMMGMT_PANEL_NONE; }
int TeamMgmt_GetSideSubState(int side) { return ValidSide(side) ? s.side[side].subState : TEAMMGMT_SUB_MAIN; }
int TeamMgmt_GetFirstPick(int side) { return ValidSide(side) ? s.side[side].firstPick : -1; }
int TeamMgmt_IsSideReady(int side) { return ValidSide(side) ? s.side[side].ready : 0; }
// The sheet index the row's player was loaded from, -1 for an invalid side or row. After a swap it
// differs from the index that the row's place would give.
int TeamMgmt_GetRowSheetIndex(int side, int row)
{
    return ValidSide(side) && row >= 0 && row < kRows ? s.side[side].sheetIndex[row] : -1;
}

int TeamMgmt_GetCaptainRow(int side) { return ValidSide(side) ? s.side[side].captainRow : -1; }
int TeamMgmt_GetTakerRow(int side, int kind)
{
    return ValidSide(side) && kind >= 0 && kind < TEAMMGMT_TAKER_KINDS ? s.side[side].takerRows[kind] : -1;
}
int TeamMgmt_GetWaitingRoutine(int side) { return ValidSide(side) ? s.side[side].waiting : -1; }
int32_t TeamMgmt_GetSideList(int side) { return ValidSide(side) ? TmKeys_List(side) : LAYOUT_NONE_KEY; }
