// The data editor's team-name grid (panel template "TeamName"): up to 24
// editable club names in three columns, each with its average stars, for
// one national region or club league, and the front-end preview wearing
// the home kit of the club whose box has the focus.
#pragma once
#include <cstdint>

struct Gadget;
struct Panel;
struct PanelItem;
struct SelectableButton;

constexpr int TEAMNAME_BOXES = 24;
constexpr int TEAMNAME_COLUMNS = 3;
// The ids the grid keeps; a longer list is cut here.
constexpr int TEAMNAME_IDS = 32;
constexpr int TEAMNAME_NAME_CHARS = 14;
constexpr uint32_t TEAMNAME_FIRST_CHAR_FLAGS = 0x84;
// The mode in which entering the panel takes over the editor's panels.
constexpr int TEAMNAME_MODE_TAKE_OVER = 0;
constexpr const char *TEAMNAME_PLACEHOLDER = "W.W";

void TeamName_SetMode(int mode);
int TeamName_GetMode();
void TeamName_RequestRefresh();
int TeamName_GetRefresh();
// The club of the panel's focused name box; -1 when none has the focus or
// it is beyond the shown list.
int32_t TeamName_GetFocusedClub(Panel *panel);
// Each name box becomes an editable text of at most 14 characters.
void TeamName_InitEditBoxes();
// Each name box that shows a text copies it into its edit buffer.
void TeamName_LoadEditTexts();
// Shows national region `index` (national 1) or league `list` of country
// `index` sorted by name; the first 24 clubs show.
void TeamName_FillGrid(int index, int list, int national);
// Stores the boxes' texts into the data-edit entries of the shown clubs of
// that list, with the change mark.
void TeamName_StoreNames(int index, int list, int national, int mark);
// The shown clubs (up to 32 kept) and their count.
const int32_t *TeamName_GetClubs(int *count);
// The club whose kit the preview shows (-1 none).
int32_t TeamName_GetPreviewClub();

// Takes the panel's boxes (none for null); the editor attaches its panel
// on entry so no boxes of an earlier screen are kept.
void TeamName_Attach(Panel *panel);
void TeamName_OnEnter(PanelItem *panel);
void TeamName_OnUpdate(PanelItem *panel, int active, float value);
void TeamName_OnBoxEdited(SelectableButton *box);
