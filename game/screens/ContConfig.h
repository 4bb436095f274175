// The controller button set-up screen: the buttons and sticks of a pad, each
// labelled with the match action its entry of the configuration shown
// performs; selecting two rows exchanges their entries in that
// configuration. The live configurations can be restored to their defaults,
// stored in the settings record, or stored and saved.
#pragma once
#include <cstdint>

struct Gadget;
struct Screen;
struct SelectableButton;

constexpr int CONTCONFIG_ROWS = 16;
constexpr int CONTCONFIG_NO_ROW = 16;
constexpr int CONTCONFIG_FIRST_GADGET_ROW = 4;
constexpr int CONTCONFIG_GADGET_ROWS = 6;
constexpr int CONTCONFIG_LEFT_STICK_ROW = 8;
constexpr int CONTCONFIG_RIGHT_STICK_ROW = 9;
constexpr int CONTCONFIG_ENTRIES = 20;
constexpr int CONTCONFIG_ENTRY_BYTES = 8;
constexpr int CONTCONFIG_CONFIGS = 5; // the four live port tables, then the record's copy
constexpr int CONTCONFIG_LIVE_CONFIGS = 4;
constexpr int CONTCONFIG_LABELS = 16;
constexpr int CONTCONFIG_NO_CODE = 20;
constexpr int CONTCONFIG_POPUP_RESTORE = 20;
constexpr int CONTCONFIG_ANSWER_YES = 1;
// Extra input codes the screen reads.
constexpr int CONTCONFIG_INPUT_STORE = 6;
constexpr int CONTCONFIG_INPUT_SAVE = 7;
// The save request: the settings into the main game folder.
constexpr int CONTCONFIG_SAVE_DIRECTION = 0;
constexpr int CONTCONFIG_SAVE_RETURN = 1;
constexpr int CONTCONFIG_SAVE_FOLDER = 1;
constexpr int CONTCONFIG_SAVE_TEAM_NONE = 2;

// Action label indices with a meaning of their own.
enum ContConfigLabel : int {
    CONTCONFIG_LABEL_NONE = 0,
    CONTCONFIG_LABEL_KICK = 1,
    CONTCONFIG_LABEL_PASS = 2,
    CONTCONFIG_LABEL_NONE_3 = 3,
    CONTCONFIG_LABEL_SPRINT = 4,
    CONTCONFIG_LABEL_NONE_5 = 5,
    CONTCONFIG_LABEL_NONE_7 = 7, // the four labels of pad actions 0..3
    CONTCONFIG_LABEL_NONE_8 = 8,
    CONTCONFIG_LABEL_NONE_9 = 9,
    CONTCONFIG_LABEL_NONE_10 = 10,
    CONTCONFIG_LABEL_PLAYERDIR = 11,
    CONTCONFIG_LABEL_GKCONTROL = 12,
    CONTCONFIG_LABEL_PAUSE = 13,
    CONTCONFIG_LABEL_SUBS = 14,
    CONTCONFIG_LABEL_INSTANT_REPLAY = 15,
};

// Colours (ARGB).
constexpr uint32_t CONTCONFIG_SELECTED_COLOUR = 0xFF10BE10u;    // {16, 190, 16, 255}
constexpr uint32_t CONTCONFIG_HIGHLIGHT_COLOUR = 0xFF007000u;   // {0, 112, 0, 255}
constexpr uint32_t CONTCONFIG_GREY_COLOUR = 0xFF808080u;        // {128, 128, 128, 255}

void ContConfig_Bind(Screen *screen);
void ContConfig_OnEnter(Screen *screen);
void ContConfig_OnResume(Screen *screen);
// Tooltip line 0 (the back key): "RESTORE_CONFIG" while a live configuration
// differs from its default, else "EXIT".
void ContConfig_UpdateTooltip(Screen *screen);
int ContConfig_InputFilter(Screen *screen, int port, int code);
// Popup 20 answered 1: the default over the configuration shown.
void ContConfig_OnPopupResult(Screen *screen, int id, int answer);
// A row's gadget activated: select, deselect or exchange with the selected row.
void ContConfig_OnRow(SelectableButton *button);
// Every row's text and colour from the configuration shown and the selection.
void ContConfig_RefreshRows();
// The configuration chosen by the "Setting" gadget, fetched again.
void ContConfig_ReloadConfig();
// Clears the selection, stores the live configurations in the settings
// record; with `save` the settings are then saved and the stack goes back to
// "Options", else the screen pops.
void ContConfig_Store(int save);

// The pad map's action code to an action label index (0 for other codes),
// and back (20 for labels without a code).
int ContConfig_CodeToLabel(int code);
int ContConfig_LabelToCode(int label);
// The label text key of an action label index ("NONE" outside 0..15).
const char *ContConfig_GetLabelKey(int label);
// The row of a gadget, CONTCONFIG_NO_ROW when it is none of the rows'.
int ContConfig_GetRowOfGadget(const Gadget *gadget);
// The select-key tooltip of a row: "DESELECT_TT" on the selected row,
// "SWAP_TT" on another while one is selected, else "SELECT_TT".
const char *ContConfig_GetRowTooltip(int row);
// 1 while any of the four live configurations differs from its default.
int ContConfig_AnyChanged();

// Observers.
int ContConfig_GetSelectedRow();
int ContConfig_GetRowAction(int row);
int ContConfig_GetShownConfig();
