// The do-it-yourself cup's rules: its name, the number of teams and whether
// ties are played over one leg or two (a final of two teams has one).
#pragma once

struct Screen;
struct SelectableButton;

constexpr int DIYCUP_TEAM_ITEMS = 5;
constexpr int DIYCUP_ENTRY_TEAMS_ITEM = 2; // "8"
constexpr float DIYCUP_BUTTON_PERCENT = 0.5f;

void DIYCup_SetCustom(int custom);
void DIYCup_Bind(Screen *screen);
void DIYCup_OnEnter(Screen *screen);
void DIYCup_OnUpdate(Screen *screen);
// Two teams allow one leg only; more allow one or two.
void DIYCup_OnTeamCountChanged();
void DIYCup_OnRandom(SelectableButton *button);
void DIYCup_OnDone(SelectableButton *button);
