// The hub of a cup or tournament between matches: the current round's
// fixtures, the user's next match, and the four footer buttons "CONTINUE"
// (play the next human fixture, or simulate a round without one),
// "SAVE_COMP", "COMP_RULES_TT" and "QUIT_COMP". The league screen shares
// its footer, its save, its quit and its way into a match.
#pragma once
#include <cstdint>

struct Screen;
struct SelectableButton;
struct TooltipBar;

constexpr int FIXTURES_ROWS = 12;     // cells of each column
constexpr int FIXTURES_SHOWN = 9;     // fixtures shown at once
constexpr int FIXTURES_MAX_HUMANS = 32;
constexpr int FIXTURES_POPUP_QUIT = 9;
constexpr float FIXTURES_ROW_SHIFT = 8.0f; // the panel's drop per missing row
constexpr uint32_t FIXTURES_HUMAN_COLOUR = 0xFF255277u;
constexpr uint32_t FIXTURES_CPU_NEXT_COLOUR = 0x80FFFFFFu;
constexpr uint32_t FIXTURES_ARROW_FLASH = 0x66FFFFFFu;
constexpr float FIXTURES_ARROW_FLASH_PERIOD = 0.5f;
constexpr int FIXTURES_CAREER_SECTION = 6;

// The footer's buttons.
enum FixturesBarButton {
    FIXTURESBAR_QUIT = 0,
    FIXTURESBAR_CONTINUE = 1,
    FIXTURESBAR_SAVE = 2,
    FIXTURESBAR_RULES = 3,
};
// Display types that choose the preset and the do-it-yourself menu sections.
enum FixturesDisplayType {
    FIXTURESDISPLAY_PRESET = 1,
    FIXTURESDISPLAY_DIY = 2,
    FIXTURESDISPLAY_DIY_FIRST_EXTRA = 8,
    FIXTURESDISPLAY_DIY_LAST_EXTRA = 10,
};
constexpr int FIXTURES_SECTION_PRESET = 1;
constexpr int FIXTURES_SECTION_DIY = 2;
// Footer placement.
constexpr float FIXTURESBAR_RIGHT = 299.0f;
constexpr float FIXTURESBAR_EDGE = 38.0f;
constexpr float FIXTURESBAR_GAP = 15.0f;
constexpr float FIXTURESBAR_TOP_Y = -25.0f;
constexpr float FIXTURESBAR_RULES_X = 385.0f;
constexpr float FIXTURESBAR_SAVE_X_LONG = 385.0f;
constexpr float FIXTURESBAR_SAVE_X = 445.0f;
// Languages whose longer texts move the quit and save buttons.
enum FixturesLanguage { FIXTURESLANG_FRENCH = 1, FIXTURESLANG_SPANISH = 3, FIXTURESLANG_GERMAN = 4 };

// Installs the handlers and finds the two panels.
void Fixtures_Bind(Screen *screen);
// Also the resume handler.
void Fixtures_OnEnter(Screen *screen);
// Back (5) asks the quit question and is consumed (0); others pass (1).
int Fixtures_FilterInput(Screen *screen, int port, int code);
// Popup 9 answered 1 quits the competition.
void Fixtures_OnPopupResult(Screen *screen, int id, int answer);
void Fixtures_OnFrame(Screen *screen);

void Fixtures_ScrollUp(SelectableButton *button);
void Fixtures_ScrollDown(SelectableButton *button);
void Fixtures_ShowNextMatch();
void Fixtures_ShowRoundTitle();
void Fixtures_ShowTable();
void Fixtures_ShowArrows();
void Fixtures_SetupTooltipBar();
void Fixtures_AskQuit(SelectableButton *button);
void Fixtures_Quit();
void Fixtures_OnContinue(SelectableButton *button);
void Fixtures_OnSave(SelectableButton *button);
void Fixtures_OnRules(SelectableButton *button);

int Fixtures_GetScroll();
int Fixtures_GetScrollMax();
// The next human fixture the screen shows (null when none).
const uint8_t *Fixtures_GetNextFixture();

// ---- shared with the league screen
// The footer's texts, places and links on an attached bar (the handlers are
// the caller's).
void Fixtures_LayoutTooltipBar(TooltipBar *bar);
// The quit button's x for the bar's button width and the language.
float Fixtures_QuitButtonX(float buttonWidth, int language);
float Fixtures_SaveButtonX(int language);
// The active rules' human clubs in team-list order; their count.
int Fixtures_GetHumanClubs(int32_t out[FIXTURES_MAX_HUMANS]);
int Fixtures_IsHumanClub(const int32_t *clubs, int count, int32_t clubId);
// The fixture's sides, their human controls and whose fixture it is, then
// "ContSelect".
void Fixtures_PlayFixture(const uint8_t *fixture);
// The save return kind for the origin and the selected custom team.
int Fixtures_SaveReturnKind(int32_t origin, int32_t selectedCustomTeam);
// Saves the running competition (the save flow).
void Fixtures_SaveCompetition();
// The computer's fixtures of the round in hand are played and the round
// advances (nothing without a round in hand).
void Fixtures_PlayCpuRound();
// Opens the rules summary over a hub screen (`fromFixtures` 1 for Fixtures,
// 0 for League) with the next human fixture for the scorers' view.
void Fixtures_OpenRules(const uint8_t *nextFixture, int fromFixtures);
// The competition reset, back to the custom career or the main menu.
void Fixtures_LeaveCompetition(int32_t origin);
// The menu section a display type chooses; -1 leaves it.
int Fixtures_SectionForDisplay(int32_t displayType);
