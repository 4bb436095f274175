// The player-name panel of the data editor (panel template "NameEdit"): the
// sixteen players of one club in two columns of eight, each with number,
// editable name ("I.Surname"), playing category and stars; edited names go
// into the club's data-edit entry.
#pragma once
#include <cstdint>

struct Gadget;
struct Panel;
struct PanelItem;
struct SelectableButton;

constexpr int NAMEEDIT_ROWS = 16;
constexpr int NAMEEDIT_COLUMN_ROWS = 8;
// A name is an initial, a fixed full stop and the surname: 16 characters.
constexpr int NAMEEDIT_NAME_CHARS = 16;
constexpr int NAMEEDIT_STOP_AT = 1;
constexpr int NAMEEDIT_TEXT_LIMIT = 17;
constexpr int NAMEEDIT_BUFFER_CHARS = 50;
// The mode in which entering the panel takes over the editor's panels.
constexpr int NAMEEDIT_MODE_MENU = 1;
constexpr const char *NAMEEDIT_TYPE_PLACEHOLDER = "WW";

void NameEdit_SetMode(int mode);
int NameEdit_GetMode();
void NameEdit_SetClub(int32_t club);
int32_t NameEdit_GetClub();
void NameEdit_SetRefresh(int flag);
int NameEdit_GetRefresh();
// Stars show only while *flag is set (null: never).
void NameEdit_SetStarsSwitch(const int *flag);
// Changes the menu section and asks for a refresh.
void NameEdit_SetSection(int section);

// The club's names into the 16 boxes: the data-edit entry's names when the
// club has one, else "%c.%s" of the database (a blank for no first name);
// then the focus on the first box and the preview in the club's home kit.
void NameEdit_FillPlayerNames(int32_t club);
// Every name box reloads its edit text.
void NameEdit_ClearPlayerNames();
// The 16 boxes' edit buffers: flags, the fixed full stop, 16 characters.
void NameEdit_PrepareBoxes();
void NameEdit_SetTextLimits();
// Only for a club with a data-edit entry: its players' ids and the rows'
// texts (at most 16 characters) and the change mark.
void NameEdit_StoreNames(int32_t club, int flag);
// A row's name box text (null outside 0..15 or without the box).
const char *NameEdit_GetRowText(int row);

// Takes the panel's rows (none for null); the editor attaches its panel on
// entry so no rows of an earlier screen are kept.
void NameEdit_Attach(Panel *panel);
void NameEdit_OnEnter(PanelItem *panel);
void NameEdit_OnUpdate(PanelItem *panel, int kind, float value);
void NameEdit_OnNameEdited(SelectableButton *box);
