// The do-it-yourself tournament's rules: its name, the number of groups,
// teams per group (never more than 32 teams in all), legs and qualifiers
// per group. Every entry starts again at 4 groups of 4 with 2 qualifiers.
#pragma once
#include <cstdint>

struct Screen;
struct SelectableButton;

constexpr int DIYTOUR_SETTINGS = 5;
constexpr int DIYTOUR_MAX_TEAMS = 32;
constexpr int DIYTOUR_ENTRY_GROUPS_ITEM = 1;     // "4"
constexpr int DIYTOUR_ENTRY_PER_GROUP_ITEM = 1;  // "4"
constexpr int DIYTOUR_ENTRY_QUALIFIERS_ITEM = 1; // "2"
constexpr int32_t DIYTOUR_START_GROUPS = 4;
constexpr int32_t DIYTOUR_START_PER_GROUP = 4;
// How much a greyed setting's colours are dimmed and lightened.
constexpr int DIYTOUR_GREY_STEP = 100;

void DIYTour_SetCustom(int custom);
void DIYTour_Bind(Screen *screen);
void DIYTour_OnEnter(Screen *screen);
void DIYTour_OnUpdate(Screen *screen);
// Rebuilds the teams-per-group items for the chosen group count.
void DIYTour_OnGroupsChanged();
void DIYTour_OnPerGroupChanged();
// Settings of at most one item are shown disabled, the others enabled.
void DIYTour_GreySingleSettings();
void DIYTour_OnRandom(SelectableButton *button);
void DIYTour_OnDone(SelectableButton *button);
// The current numbers and the product text the first setting shows.
int32_t DIYTour_GetGroups();
int32_t DIYTour_GetPerGroup();
const char *DIYTour_GetProductText();
