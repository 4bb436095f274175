// The custom team editor "CustomTeam": a custom team's name, its squad type
// (which generates the sixteen players), its kit (through the kit editor)
// and its players (through the custom player editor). It also keeps the
// custom team the whole custom career works on.
#pragma once
#include <cstdint>

struct Screen;
struct SelectableButton;

constexpr int32_t CUSTOMTEAM_NONE_SELECTED = -100;
constexpr int32_t CUSTOMTEAM_FIRST_ID = -2; // custom slot 0
constexpr int32_t CUSTOMTEAM_LAST_ID = -5;  // custom slot 3
constexpr int CUSTOMTEAM_SECTION = 6;
constexpr int CUSTOMTEAM_POPUP_CANCEL = 27;
constexpr int CUSTOMTEAM_POPUP_SAVE = 28;
constexpr int CUSTOMTEAM_ANSWER_YES = 1;
constexpr float CUSTOMTEAM_POPUP_X = 320.0f, CUSTOMTEAM_POPUP_Y = 256.0f;
constexpr int CUSTOMTEAM_BAR_KIT = 1;
constexpr int CUSTOMTEAM_BAR_SAVE = 2;
constexpr int CUSTOMTEAM_PLAYERS = 16;
constexpr int CUSTOMTEAM_ROWS_PER_COLUMN = 8;
constexpr int CUSTOMTEAM_NAME_CHARS = 13;       // typed
constexpr int CUSTOMTEAM_STORED_NAME_CHARS = 14; // stored
constexpr uint32_t CUSTOMTEAM_NAME_CHAR_FLAGS = 282;
constexpr float CUSTOMTEAM_NAME_WIDTH = 140.0f;
constexpr int CUSTOMTEAM_CAMERA_PRESET = 14;
constexpr float CUSTOMTEAM_CAMERA_EASING = 0.05f;
constexpr int CUSTOMTEAM_KEEPER_CATEGORY = 20;
// Trophy counters of the team record: five per country, then the custom cups.
constexpr int CUSTOMTEAM_CUSTOM_CUP_COUNTER = 45;
constexpr int CUSTOMTEAM_CAREER_COUNT_AT = 20; // in a country record

// The squad types, in `SquadType` item order.
enum CustomTeamSquadType {
    CUSTOMTEAM_ST_NORMAL = 0,
    CUSTOMTEAM_ST_DEFENSIVE,
    CUSTOMTEAM_ST_AGGRESSIVE,
    CUSTOMTEAM_ST_WORKHORSE,
    CUSTOMTEAM_ST_ALLROUNDER,
    CUSTOMTEAM_ST_FLAIR,
    CUSTOMTEAM_ST_WIDEBOY,
    CUSTOMTEAM_ST_ATTACKING,
    CUSTOMTEAM_SQUAD_TYPES,
};
extern const char *const CUSTOMTEAM_SQUAD_TYPE_KEYS[CUSTOMTEAM_SQUAD_TYPES];

// -2 to -5 for custom slots 0 to 3; -100 while none is chosen.
int32_t CustomTeam_GetSelectedIndex();
// The custom career screens choose the team (-2..-5, or -100 for none).
void CustomTeam_SetSelectedIndex(int32_t id);
// Rebuilds the custom team -2..-5 with default content; other ids: nothing.
void CustomTeam_Recreate(int32_t id);
// Trophies the team record counts: career competitions won at least once
// (the table's career entries of each country) and, once, the custom cups.
int CustomTeam_CountTrophies(uint8_t *team, const uint8_t *comps);

void CustomTeam_Bind(Screen *screen);
void CustomTeam_OnEnter(Screen *screen);
void CustomTeam_OnResume(Screen *screen);
void CustomTeam_OnUpdate(Screen *screen);
void CustomTeam_Back();
void CustomTeam_OnPopupResult(Screen *screen, int id, int answer);
void CustomTeam_OnNameEntered();
void CustomTeam_UpdateTooltip();
// A squad row: the custom player editor gets the row's player.
void CustomTeam_OnPlayer(SelectableButton *row);
void CustomTeam_Draw(Screen *screen);

int CustomTeam_IsChanged();
int CustomTeam_GetTrophyCount();
// The squad type last applied (-1 before the first).
int CustomTeam_GetAppliedType();
