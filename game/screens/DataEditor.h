// The data editor: renames competitions, clubs and players. The screen
// "DataEditor" opens in one of three modes (chosen on the name-editor menu),
// fills the data-edit record from the world database on entry, shows the
// competition list, the team-name grid or a club's player names beside the
// team-choice settings, writes the record back into the database on
// "CONTINUE", and also saves it on "SAVE_AND_EXIT".
#pragma once
#include <cstdint>

#include "game/screens/PreMatchV.h"

struct Gadget;
struct Panel;
struct Screen;
struct SelectableButton;
struct SettingButton;

enum DataEditorMode : int {
    DATAEDITOR_MODE_COMPETITIONS = 0,
    DATAEDITOR_MODE_TEAMS = 1,
    DATAEDITOR_MODE_PLAYERS = 2,
};
constexpr int DATAEDITOR_MODES = 3;
// The list mode each editor mode gives the list panels (their own mode
// words): the panel of the editor's mode takes the port and focus.
enum DataEditorListMode : int {
    DATAEDITOR_LIST_TEAMS = 0,
    DATAEDITOR_LIST_PLAYERS = 1,
    DATAEDITOR_LIST_COMPETITIONS = 2,
};
constexpr int DATAEDITOR_POPUP_BACK = 17;
constexpr int DATAEDITOR_ANSWER_YES = 1;
// Footer buttons.
constexpr int DATAEDITOR_BAR_CONTINUE = 1;
constexpr int DATAEDITOR_BAR_SAVE = 2;
// The preview camera preset and its easing.
constexpr int DATAEDITOR_PREVIEW_PRESET = 17;
constexpr float DATAEDITOR_PREVIEW_EASING = 0.05f;
// Setting rows shown by mode, and the gap between rows.
constexpr int DATAEDITOR_ROWS_MAX = 4;
constexpr float DATAEDITOR_ROW_GAP = 4.0f;
constexpr float DATAEDITOR_SHADOW_EXTRA = 30.0f;
// The save request of "SAVE_AND_EXIT".
constexpr int DATAEDITOR_SAVE_FOLDER = 1;
// Edit flags of the name boxes.
constexpr uint32_t DATAEDITOR_NAME_CHAR_FLAGS = 0x112;
constexpr float DATAEDITOR_COMP_FIELD_LIMIT = 260.0f;
// Where a club entry keeps its change mark (its spare words).
constexpr int DATAEDITOR_ENTRY_MARK = 420;
// The tooltip line entry of the editable boxes' "CONTINUE".
constexpr int DATAEDITOR_TOOLTIP_LINE = 1;

// Set by the name-editor menu before the screen is pushed.
void DataEditor_SetMode(int mode);
int DataEditor_GetMode();
// The subtitle key and the setting rows of a mode (2, 3 or 4); null/0 outside.
const char *DataEditor_GetSubtitleKey(int mode);
int DataEditor_GetRowCount(int mode);
int DataEditor_GetListMode(int mode);

void DataEditor_Bind(Screen *screen);
void DataEditor_OnEnter(Screen *screen);
void DataEditor_OnResume(Screen *screen);
// Back (5) goes through DataEditor_Back and is consumed; others pass (1).
int DataEditor_FilterInput(Screen *screen, int port, int code);
void DataEditor_OnPopupResult(Screen *screen, int id, int answer);
void DataEditor_Draw(Screen *screen);
void DataEditor_OnUpdate(Screen *screen);
// Leaves at once without edits; after one asks "DATABACKASK_UN".
void DataEditor_Back();
// "CONTINUE": nothing while a name box is being typed into; otherwise the
// record goes into the database and the screen is popped.
void DataEditor_Continue(SelectableButton *button);
// "SAVE_AND_EXIT": the record into the database, then the save flow.
void DataEditor_SaveAndExit(SelectableButton *button);
// Selects the setting's next item (wrapping) and runs its change handler;
// a setting with fewer than 2 items does nothing.
void DataEditor_CycleSetting(SelectableButton *button);
void DataEditor_OnTypeChanged();
void DataEditor_OnRegionChanged();
void DataEditor_OnCompetitionChanged();
void DataEditor_OnTeamChanged();

// The edited club: mode 2 the club of the team choice, mode 1 the club of
// the focused team-name box, mode 0 -1.
int32_t DataEditor_GetSelectedClub();
// Tooltip line entry 1 shows "CONTINUE" unless the gadget is an editable
// box being typed into.
void DataEditor_UpdateTooltip(Gadget *gadget);
void DataEditor_SetChanged(int flag);
int DataEditor_IsChanged();
SettingButton *DataEditor_GetTypeButton();
SettingButton *DataEditor_GetRegionButton();
SettingButton *DataEditor_GetCompetitionButton();
SettingButton *DataEditor_GetTeamButton();
// The current item indices of the four settings.
void DataEditor_GetTeamChoice(TeamChoice *out);
// Refills the `Team` items, showing edited club names.
void DataEditor_ShowEditedTeamNames();

// The panel's first gadget of the name and the ones that follow it in the
// panel, up to n (the rest null); a missing first gadget leaves all null.
void DataEditor_FindGrid(Panel *panel, const char *name, Gadget **out, int n);
