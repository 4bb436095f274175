// The friendly team choice: the user picks the home team (team 1) and the
// away team (team 2) by type, region or country, league and team, or lets
// the screen pick both at random; "DONE" starts a two-team competition for
// the match and opens the controller choice. In custom-career mode team 1
// is the user's custom team and cannot be changed.
#pragma once
#include <cstdint>

struct EditTables;
struct Screen;
struct SelectableButton;

// What a caller hands the screen before pushing it.
struct FriendlySetup {
    const char *title;      // plain text, also the competition's name
    const char *headerKey;  // string key shown in the header's title
    int32_t mode;           // callers pass 2; not read
    int32_t unused;         // callers pass 0
    int32_t custom;         // 1 in custom-career mode
    EditTables *editTables; // replaced on entry
};

// A side's five choice words.
struct FriendlySide {
    int32_t teamType; // FriendlyTeamType
    int32_t region;   // row of the national-team table, 0..7
    int32_t country;  // world-database country group, 0..7
    int32_t team;     // index in the side's sorted team list
    int32_t league;   // 0 or 1
};

enum FriendlyTeamType : int32_t {
    FRIENDLY_NATIONAL = 0,
    FRIENDLY_CLUB = 1,
};

constexpr int FRIENDLY_LIST_CAPACITY = 160;
constexpr int FRIENDLY_LIST_ITEMS = 102;
constexpr int32_t FRIENDLY_DEFAULT_HOME = 9003;
constexpr int32_t FRIENDLY_DEFAULT_AWAY = 9016;
constexpr int FRIENDLY_RANDOM_COUNTRIES = 7;
constexpr int32_t FRIENDLY_ARROW_LIGHT_MS = 200;
// The preview camera presets of the two rows and their easing.
constexpr int FRIENDLY_PREVIEW_PRESET_HOME = 6;
constexpr int FRIENDLY_PREVIEW_PRESET_AWAY = 7;
constexpr float FRIENDLY_PREVIEW_EASING = 0.05f;
// The popup whose answer 1 leaves the screen.
constexpr int FRIENDLY_POPUP_LEAVE = 1;

// Copies the set-up and gives the controller choice its match choice
// (title, custom flag as its mode).
void Friendly_Setup(const FriendlySetup *setup);
void Friendly_Bind(Screen *screen);

void Friendly_OnEnter(Screen *screen);
void Friendly_OnResume(Screen *screen);
int Friendly_FilterInput(Screen *screen, int port, int code);
void Friendly_OnPopupResult(Screen *screen, int id, int answer);
void Friendly_DrawPreview(Screen *screen);
void Friendly_OnUpdate(Screen *screen);
void Friendly_UpdatePreviewKits();
void Friendly_OnSettingChanged();
void Friendly_OnSettingSelect(SelectableButton *button);
void Friendly_SetupTooltipBar();
void Friendly_OnRandom(SelectableButton *button);
void Friendly_OnDone(SelectableButton *button);
void Friendly_ResetState();
void Friendly_InitPanels();
void Friendly_SelectLastChoice();
void Friendly_UpdateRegionCountryVisibility();
// side 1 (home) or 2 (away); nothing until the lists are filled.
void Friendly_ShowTeamInfo(int side);
void Friendly_StartCompetition();

// For the screen's callers and tests: a side's words (side 0 or 1), its
// sorted team list and count, the chosen team's id (-1 when none).
const FriendlySide *Friendly_GetSide(int side);
const int32_t *Friendly_GetTeamList(int side, int32_t *count);
int32_t Friendly_GetTeamId(int side);
int Friendly_IsListReady();
