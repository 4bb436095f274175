// The custom career hub: the selected custom team's squad in the split list
// with a preview of the focused player, the team's ranking among all teams
// (five a page, its own row red) or its trophy cabinet (one trophy a page),
// and the way to its kit, its players and a new competition.
#pragma once
#include <cstdint>

struct Screen;
struct SelectableButton;

constexpr int MANAGECUST_PAGE_ROWS = 5;
constexpr int MANAGECUST_TIMES_WON_ROWS = 3;
constexpr int MANAGECUST_COMP_STARS = 2;
constexpr int MANAGECUST_TROPHIES = 46;
constexpr int MANAGECUST_NAME_CHARS = 16;
constexpr int MANAGECUST_SPRITE_CHARS = 48;
constexpr int MANAGECUST_POPUP_LEAVE = 6;
constexpr int MANAGECUST_CAMERA_PRESET = 13;
constexpr float MANAGECUST_CAMERA_EASING = 0.05f;
constexpr int32_t MANAGECUST_KEEPER_CATEGORY = 20;
constexpr uint32_t MANAGECUST_OWN_ROW_COLOUR = 0x80FF0000u; // (255, 0, 0, 128)
constexpr uint32_t MANAGECUST_TROPHY_COLOUR = 0xFFFFFFFFu;
constexpr float MANAGECUST_ARROW_FLASH_PERIOD = 0.5f;
constexpr uint32_t MANAGECUST_ARROW_FLASH = 0x66FFFFFFu;
constexpr float MANAGECUST_VIEW_BUTTON_Y = -25.0f;
constexpr float MANAGECUST_NARROW_DISPLAY = 640.0f;

enum ManageCustView : int { MANAGECUST_VIEW_RANKING = 0, MANAGECUST_VIEW_TROPHIES = 1 };
enum ManageCustBar : int {
    MANAGECUST_BAR_KIT = 0,
    MANAGECUST_BAR_VIEW = 1,
    MANAGECUST_BAR_COMPETITION = 2,
    MANAGECUST_BAR_UNUSED = 3,
};

struct ManageCustTrophy {
    char name[MANAGECUST_NAME_CHARS];
    int32_t stars;
    int32_t timesWon;
    char sprite[MANAGECUST_SPRITE_CHARS];
    int32_t frame;
};

void ManageCust_Bind(Screen *screen);
void ManageCust_OnEnter(Screen *screen);
void ManageCust_OnResume(Screen *screen);
// Left/right page while `BG` has the focus (consumed then); back (5) goes
// to "LoadCust"; other codes pass.
int ManageCust_FilterInput(Screen *screen, int port, int code);
void ManageCust_OnPopupResult(Screen *screen, int id, int answer);
void ManageCust_OnUpdate(Screen *screen);
// The trophy list from the team's counters.
void ManageCust_BuildTrophies();
// Switches between the ranking and the trophies, then draws.
void ManageCust_ToggleView();
void ManageCust_Draw();
void ManageCust_PreviousPage();
void ManageCust_NextPage();
// Name row r (0..15): hands the custom player editor the row in career mode.
void ManageCust_OnPlayer(SelectableButton *button);
void ManageCust_UpdatePreview();

int ManageCust_GetView();
int ManageCust_GetPage();
int ManageCust_GetLastPage();
int ManageCust_GetRank();
int ManageCust_GetTrophyCount();
const ManageCustTrophy *ManageCust_GetTrophy(int index);
