// The squad selection: both teams side by side (home left, away right), each
// eleven placed on a small pitch in the shape of its formation, the five
// substitutes below, the names of the player leaving and the one coming on,
// and a confirm box. A human side changes its formation and exchanges
// players; a computer side waits. Before a match it follows the match
// conditions and, once both sides confirmed, opens the pre-match screen.
// During a match it serves for substitutions: each side opens its half, and
// when both halves are closed the changes go to the team sheets and the
// match runs again. The line-ups live in the front end's two squad pickers.
#pragma once
#include <cstdint>

struct Gadget;
struct Panel;
struct Screen;
struct SelectableButton;
struct SquadPick;

constexpr int SQUADSELECT_OPTION_WORDS = 9;
enum SquadSelectOptionWord : int {
    SQUADSELECT_OPT_IN_MATCH = 5, // 1 while a match is paused under the screen
    SQUADSELECT_OPT_ORIGIN = 6,   // 1 custom-team career
    SQUADSELECT_OPT_DISPLAY = 7,  // the competition display type, set on entry
    SQUADSELECT_OPT_OPENED = 8,   // byte 0 home opened, byte 1 away opened
};

constexpr int SQUADSELECT_SIDES = 2;
constexpr int SQUADSELECT_ELEVEN = 11;
constexpr int SQUADSELECT_SUBS = 5;
constexpr int SQUADSELECT_ROWS = SQUADSELECT_ELEVEN + SQUADSELECT_SUBS;
constexpr int SQUADSELECT_FORMATIONS = 12;
constexpr int SQUADSELECT_COLUMNS = 10;
constexpr int SQUADSELECT_MAX_SUBSTITUTIONS = 3;

// The column gadgets of a "Player" row, in this order.
enum SquadSelectColumn : int {
    SQUADCOL_NUMBER = 0, // PNum
    SQUADCOL_NAME,       // PName
    SQUADCOL_TYPE,       // PType
    SQUADCOL_STARS,      // PStars
    SQUADCOL_RED1,       // PRed1
    SQUADCOL_RED2,       // PRed2
    SQUADCOL_RED3,       // PRed3
    SQUADCOL_YELLOW,     // PYellow
    SQUADCOL_INJURY,     // PInjury
    SQUADCOL_ON_OFF,     // OnOff
};

enum SquadSelectPopup : int {
    SQUADSELECT_POPUP_CANCEL_HOME = 1,
    SQUADSELECT_POPUP_CANCEL_AWAY = 2,
    SQUADSELECT_POPUP_INJURY_HOME = 3,
    SQUADSELECT_POPUP_INJURY_AWAY = 4,
};
constexpr float SQUADSELECT_POPUP_HOME_X = 168.0f;
constexpr float SQUADSELECT_POPUP_AWAY_X = 472.0f;
constexpr float SQUADSELECT_POPUP_Y = 240.0f;

// Row offsets from the pitch box's middle.
constexpr float SQUADSELECT_HOME_OFFSET_Y = -7.0f;
constexpr float SQUADSELECT_AWAY_OFFSET_X = -20.0f;
constexpr float SQUADSELECT_AWAY_OFFSET_Y = -11.0f;
// The neighbour search weighs the distance across the direction by this.
constexpr float SQUADSELECT_ACROSS_WEIGHT = 1.05f;
// Grey of a row whose player is injured, booked or suspended.
constexpr uint32_t SQUADSELECT_GREY = 0xFF808080u;
// In a match, the home back box spanning both pitches.
constexpr float SQUADSELECT_WIDE_BACK_WIDTH = 700.0f;
constexpr float SQUADSELECT_WIDE_BACK_X = 660.0f;
// The club name's length in the formation panel.
constexpr int SQUADSELECT_CLUB_NAME_CHARS = 14;
// The team-management action in a controller configuration.
constexpr int SQUADSELECT_TEAM_MGMT_ACTION = 4;
// Shift keys that arm the score entry.
constexpr int SQUADSELECT_KEY_LSHIFT = 42;
constexpr int SQUADSELECT_KEY_RSHIFT = 54;

// Status byte of a picker entry.
constexpr uint8_t SQUADSTATUS_INJURED = 0x01;
constexpr int SQUADSTATUS_DISMISSAL_SHIFT = 1; // 2 bits: 0 free, else sent off or suspended
constexpr int SQUADSTATUS_BOOKINGS_SHIFT = 3;  // 2 bits
constexpr uint8_t SQUADSTATUS_OFF = 0x20;      // substituted off

struct SquadSelectPoint {
    float x, y;
};

// Copies the nine option words (the match conditions' "DONE", the in-match
// overlay) before "SquadSelect" is pushed.
void SquadSelect_SetOptions(const int32_t words[SQUADSELECT_OPTION_WORDS]);
const int32_t *SquadSelect_GetOptions();
// Word 6, the origin.
void SquadSelect_SetCompetition(int32_t origin);

// Finds the panels, installs the row, confirm and focus handlers and the
// screen's handlers.
void SquadSelect_Bind(Screen *screen);
void SquadSelect_OnEnter(Screen *screen);
int SquadSelect_InputFilter(Screen *screen, int port, int code);
void SquadSelect_OnPopupResult(Screen *screen, int id, int answer);
void SquadSelect_OnFrame(Screen *screen);
// The confirm box of a side was activated.
void SquadSelect_OnConfirm(SelectableButton *button);
void SquadSelect_ConfirmSide(int side);
// In a match: opens the side's half.
void SquadSelect_OpenSide(int side);
// Activation of a row: `sub` 0 for the eleven (row 0..10), 1 for the
// substitutes (row 0..4).
void SquadSelect_ActivateRow(int side, int sub, int row);
// "CHANGE_FORMATION" of the side.
void SquadSelect_ChangeFormation(int side);

// Row layout: the eleven rows at the side's formation points in a w x h box.
void SquadSelect_LayoutRows(int side);
// The formation points (layout units) of formation 0..11; null outside.
const SquadSelectPoint *SquadSelect_GetFormationPoints(int formation);
// Name shown for formation 0..11 ("6-3-1" ... "3-3-4"); "" outside.
const char *SquadSelect_GetFormationName(int formation);
// The formation after `formation` (11 wraps to 0).
int SquadSelect_NextFormation(int formation);
// The row's point for a side in a w x h box: normalised, the away side
// mirrored, then the side's offset.
SquadSelectPoint SquadSelect_RowPoint(int side, int formation, int entry, float w, float h);
// Neighbours among eleven points: out[i][dir] is the neighbour index in
// direction dir (0 up, 1 down, 2 left, 3 right), -1 for none.
void SquadSelect_FindNeighbours(const SquadSelectPoint points[SQUADSELECT_ELEVEN], int out[SQUADSELECT_ELEVEN][4]);
// Each x, then each y, becomes its rank among the distinct values / their count.
void SquadSelect_NormalisePoints(SquadSelectPoint points[SQUADSELECT_ELEVEN]);
// Rows and marks refreshed from the picker.
void SquadSelect_FillRows(int side);

// Side state.
int SquadSelect_IsSideDone(int side);
int SquadSelect_IsSideOpened(int side);
int SquadSelect_IsSideCancelled(int side);
int SquadSelect_GetSideFormation(int side);
int SquadSelect_GetPickRow(int side);
int SquadSelect_IsAllDone();
// 1 when the side has a human port.
int SquadSelect_IsHuman(int side);
// The side whose port this is; -1 when none.
int SquadSelect_GetPortSide(int port);
// The side's confirm box, row gadget (sub 0 eleven, 1 substitutes) and
// column gadget (null when the script has none).
Gadget *SquadSelect_GetConfirmBox(int side);
SelectableButton *SquadSelect_GetRow(int side, int sub, int row);
Gadget *SquadSelect_GetColumn(int side, int sub, int row, int column);
// The side's popup panel while one is open.
Panel *SquadSelect_GetSidePopup(int side);
// 0 (none) or the popup id the side has open.
int SquadSelect_GetSidePopupId(int side);
// Leave step: pops the screen and, in a match, sets the match running.
void SquadSelect_Leave();
// The controller configuration number of a port of the side choices.
int SquadSelect_GetPortConfig(int port);
// Re-applies the side's formation to its picker (with a new pick when asked).
void SquadSelect_SetFormation(int side, int formation, int pick);

// ---- the split squad list of the custom career and team screens
// The list's refresh word.
void SquadSelect_SetMode(int32_t value);
// The list's club; the rows are refilled.
void SquadSelect_SetTeam(int32_t clubId);
// Sets the menu section; the rows are refilled.
void SquadSelect_SetMenuSection(int section);
void SquadSelect_SetStarsShown(int shown);
// Row 0..15 (0..7 the first column, 8..15 the second): its category gadget
// and its number gadget; null outside.
Gadget *SquadSelect_GetRowGadget(int row);
Gadget *SquadSelect_GetRowWidget(int row);
