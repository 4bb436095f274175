// The do-it-yourself team grid: fills the slots of the competition whose
// rules the rules screens put into the set-up. The user browses clubs or
// national teams in a grid of up to 33 boxes, adds teams (computer first, a
// second press makes a team human, a third removes it), sees the picks in a
// mini grid, can fill the empty slots at random, and starts the
// competition. In custom-career mode the user's custom team is always in,
// as a human team.
#pragma once
#include <cstdint>

struct Screen;
struct SelectableButton;

constexpr int DIYTEAMSEL_LIST_CAPACITY = 32;
constexpr int DIYTEAMSEL_PICKS = 32;
// Ids a chosen world list is sorted over before its first 32 are kept.
constexpr int DIYTEAMSEL_SORT_CAPACITY = 512;
constexpr int DIYTEAMSEL_PAGE = 33;
constexpr int DIYTEAMSEL_COLUMNS = 3;
constexpr int DIYTEAMSEL_ROWS = 11;
constexpr int DIYTEAMSEL_MINI_SLOTS = 33;
constexpr int DIYTEAMSEL_TITLE_FRAMES = 80;
constexpr int DIYTEAMSEL_ARROW_COUNTER_START = 33;
constexpr int DIYTEAMSEL_ARROW_COUNTER_TOP = 100;
constexpr int DIYTEAMSEL_EUROPE = 4;
constexpr int DIYTEAMSEL_RANDOM_COUNTRIES = 7;
constexpr int DIYTEAMSEL_RANDOM_REGIONS = 8;
constexpr int DIYTEAMSEL_RANDOM_TEAMS = 20;
// Draws before "RANDOM" gives up on a slot (every list drawn from may be
// full of picks already).
constexpr int DIYTEAMSEL_RANDOM_TRIES = 4096;
constexpr int DIYTEAMSEL_POPUP_LEAVE = 12;
constexpr int DIYTEAMSEL_POPUP_DONE = 13;
constexpr int DIYTEAMSEL_BAR_DONE = 1;
constexpr int DIYTEAMSEL_BAR_RANDOM = 2;
constexpr uint32_t DIYTEAMSEL_COMPUTER_COLOUR = 0xC8C80000u;
constexpr uint32_t DIYTEAMSEL_HUMAN_COLOUR = 0xFF255277u;

enum DiyPickState : int32_t {
    DIYPICK_HUMAN = 0,
    DIYPICK_COMPUTER = 1,
    DIYPICK_EMPTY = 2,
};

struct DiyGridPick {
    int32_t clubId;
    int32_t state; // DiyPickState
};

// Empties the club list and the picks, clears the set-up's list choice and
// gives it the edit tables.
void DIYTeamSel_ResetState();
void DIYTeamSel_Bind(Screen *screen);
void DIYTeamSel_OnEnter(Screen *screen);
void DIYTeamSel_OnUpdate(Screen *screen);
int DIYTeamSel_FilterInput(Screen *screen, int port, int code);
void DIYTeamSel_OnPopupResult(Screen *screen, int id, int answer);
void DIYTeamSel_OnSettingSelect(SelectableButton *button);
void DIYTeamSel_OnChoiceChanged();
void DIYTeamSel_Refresh();
void DIYTeamSel_OnTeamPressed(SelectableButton *button);
void DIYTeamSel_OnMiniPressed(SelectableButton *button);
// A mini box's slot to the pick it shows (the skip of a two-column grid).
int DIYTeamSel_MiniSlotToPick(int slot, int teamCount);
// Mini grid shape for a team count: columns and rows.
void DIYTeamSel_MiniShape(int teamCount, int *columns, int *rows);
void DIYTeamSel_FillRandom(SelectableButton *button);
void DIYTeamSel_UpdateTooltip();
void DIYTeamSel_OnDone(SelectableButton *button);

const DiyGridPick *DIYTeamSel_GetPicks(int32_t *count, int32_t *humans);
const int32_t *DIYTeamSel_GetClubList(int32_t *count);
int32_t DIYTeamSel_GetPage();
int32_t DIYTeamSel_GetTitleCountdown();
