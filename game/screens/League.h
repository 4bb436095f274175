// The hub of a league between matches and the table view of a tournament's
// group stage: the standings (whole, or a group at a time), the user's next
// match and the fixtures screen's four footer buttons. A finished league
// sends a human champion to the congratulations; a tournament's knockout
// stage goes back to the fixtures or to the commiserations.
#pragma once
#include <cstdint>

struct Screen;
struct SelectableButton;

constexpr int LEAGUE_NAME_CELLS = 12;  // header + 11 rows
constexpr int LEAGUE_NUMBER_CELLS = 12;
constexpr int LEAGUE_COLUMNS = 7;
constexpr int LEAGUE_CELLS = 84; // 7 columns x 12 rows
constexpr int LEAGUE_SHOWN = 9;
constexpr int LEAGUE_POPUP_QUIT = 5;
constexpr int LEAGUE_CELL_CHARS = 12;
constexpr int LEAGUE_TITLE_CHARS = 64;
constexpr int LEAGUE_MAX_ROWS = 48;

void League_Bind(Screen *screen);
void League_OnEnter(Screen *screen);
void League_OnResume(Screen *screen);
// Back (5) asks the quit question and is consumed (0); others pass (1).
int League_FilterInput(Screen *screen, int port, int code);
// Popup 5 answered 1 leaves the competition.
void League_OnPopupResult(Screen *screen, int id, int answer);
void League_OnFrame(Screen *screen);

void League_ShowByState();
void League_ShowRoundTitle();
void League_ShowTable();
void League_ShowGroupTable();
void League_ShowArrows();
void League_ScrollUp(SelectableButton *button);
void League_ScrollDown(SelectableButton *button);
void League_GroupLeft(SelectableButton *button);
void League_GroupRight(SelectableButton *button);
void League_AskQuit(SelectableButton *button);
void League_OnContinue(SelectableButton *button);
void League_OnRules(SelectableButton *button);

int League_GetFirstRow();
int League_GetRowMax();
int League_GetGroup();
int League_GetGroupMax();
const uint8_t *League_GetNextFixture();
