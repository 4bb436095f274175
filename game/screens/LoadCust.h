// The custom career's first screen: start a new custom team, or load the
// saved custom teams and go on to the team slot screen. Starting anew resets
// every custom career; a load does the same once it has read the saved teams.
#pragma once
#include <cstdint>

struct Screen;
struct SelectableButton;

// Menu section of the custom career screens.
constexpr int CUSTOMCAREER_SECTION = 6;
constexpr int CUSTOMCAREER_SLOTS = 4;
// The trophy counters of a custom team: 5 per country for its career
// competitions, then the custom cups.
constexpr int CUSTOMCAREER_COUNTRIES = 9;
constexpr int CUSTOMCAREER_COUNTRY_COMPS = 5;
// A custom slot's competition in progress lives in tournament slot 7 + slot.
constexpr int LOADCUST_POPUP_CAREER = 35;
constexpr int LOADCUST_ANSWER_YES = 1;
constexpr int LOADCUST_ANSWER_NO = 2;

void LoadCust_Bind(Screen *screen);
void LoadCust_OnEnter(Screen *screen);
// Back (5): back sound and back to the main menu; other codes pass.
int LoadCust_FilterInput(Screen *screen, int port, int code);
void LoadCust_OnPopupResult(Screen *screen, int id, int answer);
// Every custom team recreated with default content and not in use, the
// career flags of the four custom slots and the custom-career progress
// words cleared.
void LoadCust_ResetCareers();
// "NewCustomTeam": reset the careers, select custom team -2, open the team
// editor.
void LoadCust_New(SelectableButton *button);
// "LoadCustomTeam": the save flow loads the custom teams and goes on to
// "NwCstGame"; the careers are reset only once that load has read them.
void LoadCust_Load(SelectableButton *button);
// Loads the career competition of team slot code 3..6 (custom slot 0..3)
// through the save flow.
void LoadCust_LoadCareer(int teamSlotCode);
