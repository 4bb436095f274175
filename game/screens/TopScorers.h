// The competition's twelve best scorers with the user's next match;
// "CONTINUE" does what it does on the fixtures or league screen,
// "VIEW_TABLES" goes back to the screen the rules summary was opened from.
#pragma once
#include <cstdint>

struct Screen;
struct SelectableButton;

constexpr int TOPSCORERS_ROWS = 12;
constexpr int TOPSCORERS_NAME_CHARS = 17; // shown at most
constexpr int TOPSCORERS_POPUP_LEAVE = 1;
constexpr int TOPSCORERS_BAR_CONTINUE = 1;
constexpr int TOPSCORERS_BAR_VIEW_TABLES = 2;
constexpr float TOPSCORERS_FULL_DROP = 96.0f;
constexpr float TOPSCORERS_ROW_SHIFT = 8.0f;

void TopScorers_SetFromFixtures(int32_t flag);
// The screen "VIEW_TABLES" returns to (copied; null forgets it).
void TopScorers_SetReturnScreen(const char *name);
const char *TopScorers_GetReturnScreen();
void TopScorers_SetNextFixture(const uint8_t *fixture);

void TopScorers_Bind(Screen *screen);
void TopScorers_OnEnter(Screen *screen);
// Back (5) pops the screen and is consumed.
int TopScorers_FilterInput(Screen *screen, int port, int code);
void TopScorers_OnPopupResult(Screen *screen, int id, int answer);
void TopScorers_OnFrame(Screen *screen);
void TopScorers_OnContinue(SelectableButton *button);
void TopScorers_OnViewTables(SelectableButton *button);
// One scorer's shown name: "%s.%s" of first name and surname for a player
// of the world database, else the surname; cut to 17 characters.
void TopScorers_FormatName(int32_t playerId, char out[TOPSCORERS_NAME_CHARS + 1]);
