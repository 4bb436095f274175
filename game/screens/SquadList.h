// The two squad list templates that screens place in their scripts to show a
// club's sixteen players with row number, name, rating category and stars:
// "SquadList" (one column of sixteen rows) and "SplitList" (two columns of
// eight). The template dispatcher binds a panel of either template to its
// enter handler (builds the rows with width placeholders) and its per-frame
// handler (fills them from the club when asked). Each template keeps one
// state; the custom career and custom team screens choose the club and ask
// for a refresh through the setters (the split list's through the squad
// selection's names).
#pragma once
#include <cstdint>

struct EditTables;
struct Gadget;
struct PanelItem;

constexpr int32_t SQUADLIST_DEFAULT_CLUB = 6144;
constexpr int SQUADLIST_ROWS = 16;
constexpr int SPLITLIST_COLUMN_ROWS = 8;
constexpr int SPLITLIST_COLUMNS = 2;
constexpr int SQUADLIST_MAX_STARS = 5;
constexpr int SPLITLIST_BACKGROUNDS = 4;
// The background box sits this much inside the shadow box.
constexpr float SQUADLIST_BG_INSET = 16.0f;
// Width placeholders shown until a club's players are filled in.
constexpr const char *SQUADLIST_NAME_PLACEHOLDER = "W.Wwwwwwwwwwwwww";
constexpr const char *SQUADLIST_CATEGORY_PLACEHOLDER = "WW";
constexpr int SQUADLIST_NAME_CHARS = 40;
constexpr int SQUADLIST_NUMBER_CHARS = 4;

// ---- "SquadList"

void SquadList_OnEnter(PanelItem *panel);
void SquadList_OnUpdate(PanelItem *panel, int kind, float value);
void SquadList_SetStarsShown(int shown);
void SquadList_SetRefresh(int refresh);
void SquadList_SetTeam(int32_t clubId);
// Sets the menu section and asks for a refresh.
void SquadList_SetMenuSection(int section);
int32_t SquadList_GetTeam();
int SquadList_GetRefresh();
// Row 1..16; null outside or when the panel has no such gadget.
Gadget *SquadList_GetRowCategory(int row);
Gadget *SquadList_GetRowNumber(int row);
Gadget *SquadList_GetRowName(int row);
Gadget *SquadList_GetRowStars(int row);

// ---- "SplitList"

void SplitList_OnEnter(PanelItem *panel);
void SplitList_OnUpdate(PanelItem *panel, int kind, float value);
// The edit tables the list reads its stars through, taken when bound.
void SplitList_SetEditTables(EditTables *tables);
EditTables *SplitList_GetEditTables();
void SplitList_SetRefresh(int32_t refresh);
int32_t SplitList_GetRefresh();
void SplitList_SetTeam(int32_t clubId);
int32_t SplitList_GetTeam();
void SplitList_SetMenuSection(int section);
void SplitList_SetStarsShown(int shown);
// Row 0..15 (0..7 the first column, 8..15 the second); null outside.
Gadget *SplitList_GetRowCategory(int row);
Gadget *SplitList_GetRowNumber(int row);
Gadget *SplitList_GetRowName(int row);
Gadget *SplitList_GetRowStars(int row);

struct Panel;
// The named gadget of the panel and the `count - 1` gadgets that follow it
// in the panel's list (a script's grid); missing ones are null.
void SquadList_TakeRun(Panel *panel, const char *name, Gadget **out, int count);

// A row's shown name: "%s.%s" of first name and surname for a player of the
// world database, else the surname alone.
void SquadList_FormatName(int32_t playerId, char out[SQUADLIST_NAME_CHARS]);
