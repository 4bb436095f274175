// The preset competition team selection: the user picks one of the
// competitions of the competition table, sees its teams in a grid of team
// boxes with star ratings (24 a page), marks the teams humans play, sees
// what winning it unlocks, and starts it. A league goes on to "League",
// any other kind to "CupIntro". In custom-career mode the user's custom
// team is always in and always human.
#pragma once
#include <cstdint>

struct Competition;
struct Screen;
struct SelectableButton;
struct Panel;
struct Gadget;

// What a caller hands the screen before pushing it.
struct TeamSelectSetup {
    const char *title;        // plain text
    const char *headerKey;    // string key of the header's title
    Competition *competition; // set when the competition starts
    int32_t mode;             // TeamSelectMode
    int32_t word4;            // callers pass 1; not read
    int32_t working[13];      // overwritten by the screen's working state
    int32_t custom;           // 1 in custom-career mode
};

enum TeamSelectMode : int32_t {
    TEAMSELECT_MODE_PRESET = 1,
};

enum TeamSelectTeamType : int32_t {
    TEAMSELECT_NATIONAL = 0,
    TEAMSELECT_CLUB = 1,
};

enum TeamSelectPickState : int32_t {
    TEAMSELECT_HUMAN = 0,
    TEAMSELECT_COMPUTER = 1,
    TEAMSELECT_EMPTY = 2,
};

// Kind codes of the competition table's entries.
enum TeamSelectKindCode : int32_t {
    TEAMSELECT_CODE_CUP = 0,
    TEAMSELECT_CODE_CUP_TOO = 1,
    TEAMSELECT_CODE_LEAGUE = 2,
};

constexpr int TEAMSELECT_TEAMS = 32;
constexpr int TEAMSELECT_PAGE = 24;
constexpr int TEAMSELECT_COLUMNS = 3;
constexpr int TEAMSELECT_ROWS = 8;
constexpr int TEAMSELECT_HEADS = 6;
constexpr int TEAMSELECT_COUNTRIES = 9;
constexpr int TEAMSELECT_COUNTRY_COMPS = 5;
constexpr int TEAMSELECT_NAME_CHARS = 15;
constexpr uint32_t TEAMSELECT_HUMAN_COLOUR = 0xFF255277u;
constexpr int TEAMSELECT_POPUP_ONE_HUMAN = 24;
constexpr int TEAMSELECT_POPUP_LEAVE = 23;
constexpr int TEAMSELECT_SECTION = 1;
constexpr int TEAMSELECT_CAREER_SECTION = 6;
constexpr int TEAMSELECT_BAR_CONTINUE = 1;
constexpr int TEAMSELECT_BAR_CLEAR = 2;
constexpr int TEAMSELECT_TOOLTIP_SELECT_LINE = 10;
constexpr int TEAMSELECT_TOOLTIP_TOGGLE_LINE = 1;
constexpr int TEAMSELECT_TOOLTIP_CLEAR_LINE = 2;
// The grid panel's offset per row of boxes shown.
constexpr float TEAMSELECT_LAYOUT_TOP = 64.0f;
constexpr float TEAMSELECT_LAYOUT_ROW = 8.0f;

// The reward sprite's frame per reward kind (one more when it is won).
enum TeamSelectRewardFrame : int32_t {
    TEAMSELECT_FRAME_BOOTS = 0,
    TEAMSELECT_FRAME_PITCH = 2,
    TEAMSELECT_FRAME_SHIRT = 4,
    TEAMSELECT_FRAME_BALL = 6,
    TEAMSELECT_FRAME_SHORTS = 8,
    TEAMSELECT_FRAME_HAIR = 10,
};

// One pick of the grid.
struct TeamSelectPick {
    int32_t clubId;
    int32_t state; // TeamSelectPickState
};

// The competition table's view of one entry.
struct TeamSelectEntry {
    int32_t id;
    char name[TEAMSELECT_NAME_CHARS + 1];
    int32_t teamCount; // kept within 0..32
    int32_t clubs[TEAMSELECT_TEAMS];
    int32_t kindCode, groupCount, teamsPerGroup, qualifiers, legs;
    int32_t customSlot; // career entries: the club the custom team replaces, -1 none
};

// Copies the set-up and gives the controller choice its match choice
// (title, custom flag as its mode, this screen's mode).
void TeamSelect_Setup(const TeamSelectSetup *setup);
const TeamSelectSetup *TeamSelect_GetSetup();

void TeamSelect_Bind(Screen *screen);
void TeamSelect_OnEnter(Screen *screen);
void TeamSelect_OnResume(Screen *screen);
int TeamSelect_FilterInput(Screen *screen, int port, int code);
void TeamSelect_OnPopupResult(Screen *screen, int id, int answer);
void TeamSelect_OnUpdate(Screen *screen);
void TeamSelect_OnExitDone(Screen *screen);
void TeamSelect_DrawPreview(Screen *screen);
void TeamSelect_UpdateFocusTooltip(Panel *panel, Gadget *gadget);

void TeamSelect_ResetState();
void TeamSelect_InitChoices();
void TeamSelect_RestoreLastChoice();
void TeamSelect_OnSettingChanged();
void TeamSelect_OnSettingSelect(SelectableButton *button);
// Team list and picks (all computer picks when autopick), grid, arrows and
// reward.
void TeamSelect_RefreshGrid(int autopick);
void TeamSelect_TogglePick(int index);
// A press on a team box of the grid (outside custom mode).
void TeamSelect_OnTeamPressed(SelectableButton *button);
void TeamSelect_PageUp(SelectableButton *button);
void TeamSelect_PageDown(SelectableButton *button);
void TeamSelect_OnClear(SelectableButton *button);
void TeamSelect_OnContinue(SelectableButton *button);
void TeamSelect_ShowReward();
// Builds the rules from the chosen entry and the picks and starts the
// game's competition. A Competition_Start result.
int TeamSelect_StartCompetition();

// Reads one entry of the competition table: kind EDITTABLES_COMP_HEAD
// (index 0..5), _CAREER or _CLUB (country 0..8, index 0..4). False when
// the table or the entry is missing.
bool TeamSelect_ReadEntry(const uint8_t *comps, int kind, int country, int index, TeamSelectEntry *out);
// The number of club (or career) entries of a country, within 0..5.
int TeamSelect_CountryEntryCount(const uint8_t *comps, int kind, int country);
// The competition kind a kind code starts.
int32_t TeamSelect_KindFromCode(int32_t code);

// For callers and tests.
struct TeamSelectChoice {
    int32_t teamType, region, country, competition;
};
const TeamSelectChoice *TeamSelect_GetChoice();
const int32_t *TeamSelect_GetTeamList(int32_t *count);
const TeamSelectPick *TeamSelect_GetPicks(int32_t *count, int32_t *humans);
int32_t TeamSelect_GetPage();
