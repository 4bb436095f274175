/*
 * Lets the player rearrange a controller configuration by swapping the slots of two rows.
 * ContConfig_Bind stores the screen in the shared state `s`, finds the row gadgets and installs
 * the handlers, so it has to run before entry. ContConfig_ReloadConfig points `s.config` at the
 * bytes of the chosen configuration, ReadActions turns their slots into labels, and
 * ContConfig_RefreshRows sets texts and colours from those. A swap or a restore writes straight
 * into the bytes and ends in a refresh.
 */
#include "game/screens/ContConfig.h"

#include "Core/file/LittleEndian.h"
#include "Core/text/Language.h"
#include "game/data/Competition.h"
#include "game/data/GameSettings.h"
#include "game/data/SaveGame.h"
#include "game/screens/InMatch.h"
#include "game/screens/SaveFlow.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/gadgets/SettingButton.h"
#include "game/ui/gadgets/Tooltip.h"
#include "game/ui/menu/PadMap.h"

#include <cstring>
#include <initializer_list>

namespace {

// Indexed by action label. Several labels share the text NONE yet remain separate values, so that
// label 7 still converts back to code 0 and label 10 to code 3.
const char *const kLabelKeys[CONTCONFIG_LABELS] = {"NONE", "KICK",      "PASS",      "NONE",  "SPRINT", "NONE",
                                                   "NONE", "NONE",      "NONE",      "NONE",  "NONE",   "PLAYERDIR",
                                                   "GKCONTROL", "PAUSE", "SUBS", "INSTANT_REPLAY"};
// The order fixes the row numbers, counted from row 4: BlueBut is row 4, GreenBut row 7, LeftStick
// row 8 and RightStick row 9. The stick row constants and the input filter rely on it.
const char *const kRowGadgets[CONTCONFIG_GADGET_ROWS] = {"BlueBut", "YellowBut", "RedBut",
                                                         "GreenBut", "LeftStick", "RightStick"};

struct Row {
    SelectableButton *gadget;
    // The button's colour as FindRows met it. It has to be recorded before the first refresh,
    // which overwrites the gadget's own colour; RowColour falls back on this copy.
    uint32_t scriptedColour;
    int action;
};

struct ContConfigState {
    Screen *screen;
    Row rows[CONTCONFIG_ROWS];
    int selected;
    int modal;
    int shown;        // the configuration kind shown (0..4)
    uint8_t *config;  // its bytes, null when not there
    uint8_t backup[CONTCONFIG_LIVE_CONFIGS][GAMESETTINGS_CONTROLLER_BYTES];
};
ContConfigState s = {nullptr, {}, CONTCONFIG_NO_ROW, 0, 0, nullptr, {}};

Panel *FindPanel(const char *name) { return s.screen ? s.screen->FindPanel(name) : nullptr; }

SettingButton *SettingGadget()
{
    Panel *setup = FindPanel("Setup");
    return setup ? dynamic_cast<SettingButton *>(setup->FindGadget("Setting")) : nullptr;
}

bool RowOk(int row) { return row >= 0 && row < CONTCONFIG_ROWS; }

// The configured slot of entry `row` in the configuration shown.
int EntrySlot(int row)
{
    if (!s.config || row < 0 || row >= CONTCONFIG_ENTRIES) return -1;
    // The slot is the little-endian word in bytes 4 to 7 of the 8-byte entry; for row 5 it starts
    // at byte 44. The cast through int32_t keeps negative slots negative, which ReadActions shows
    // as NONE.
    return (int)(int32_t)LittleEndian_U32(s.config + row * CONTCONFIG_ENTRY_BYTES + 4);
}

void ReadActions()
{
    for (int row = 0; row < CONTCONFIG_ROWS; row++) {
        const int slot = EntrySlot(row);
        s.rows[row].action = slot < 0 ? CONTCONFIG_LABEL_NONE : ContConfig_CodeToLabel(PadMap_FindActionId(slot));
    }
}

bool InPortPanel(const Gadget *gadget)
{
    Panel *active = s.screen ? s.screen->GetPortPanelRecord(0) : nullptr;
    if (!active || !gadget) return false;
    for (int i = 0; i < active->gadgetCount; i++)
        if (active->GetGadget(i) == gadget) return true;
    return false;
}

// The tests run in order of precedence. Sticks are grey even when selected, then comes the
// selected row's own colour. While a row is selected, only rows in port 0's panel are highlighted
// and the rest keep their idle colour; pause and replay then change from grey to menu colour 1.
// Labels 7 to 10 read NONE as text but take the scripted colour when idle.
uint32_t RowColour(int row)
{
    const Row &r = s.rows[row];
    if (row == CONTCONFIG_LEFT_STICK_ROW || row == CONTCONFIG_RIGHT_STICK_ROW) return CONTCONFIG_GREY_COLOUR;
    if (row == s.selected) return CONTCONFIG_SELECTED_COLOUR;
    if (s.selected == CONTCONFIG_NO_ROW || !InPortPanel(r.gadget)) {
        switch (r.action) {
        case CONTCONFIG_LABEL_NONE:
        case CONTCONFIG_LABEL_NONE_3:
        case CONTCONFIG_LABEL_NONE_5: return FrontEnd_GetMenuColour1();
        case CONTCONFIG_LABEL_PAUSE:
        case CONTCONFIG_LABEL_INSTANT_REPLAY: return CONTCONFIG_GREY_COLOUR;
        default: return r.scriptedColour;
        }
    }
    switch (r.action) {
    case CONTCONFIG_LABEL_PAUSE:
    case CONTCONFIG_LABEL_INSTANT_REPLAY: return FrontEnd_GetMenuColour1();
    default: return CONTCONFIG_HIGHLIGHT_COLOUR;
    }
}

void SetTooltipLine(int32_t lineIndex, int key, const char *text)
{
    if (const char **line = Tooltip_GetLine(lineIndex)) line[key] = text;
}

void FindRows(Screen *screen)
{
    // Each row is cleared first, so pointers from an earlier screen cannot survive. Rows 0 to 3
    // and 10 to 15 have no gadget name; they stay null and the refresh skips them.
    for (Row &r : s.rows) r = Row{nullptr, 0, CONTCONFIG_LABEL_NONE};
    for (int i = 0; i < CONTCONFIG_GADGET_ROWS; i++) {
        Gadget *g = screen->FindGadget(kRowGadgets[i]);
        SelectableButton *b = g ? Gadget_AsSelectable(g) : nullptr;
        Row &r = s.rows[CONTCONFIG_FIRST_GADGET_ROW + i];
        r.gadget = b;
        if (!b) continue;
        r.scriptedColour = b->colour;
        b->selectHandler = ContConfig_OnRow;
    }
}

void Leave() { ScreenStack_GoBack("Options"); }
void SaveDone(int device, SaveFolderList *, int) { SaveFlow_SaveSettings(device, Leave); }

void OnEnterItem(PanelItem *item) { ContConfig_OnEnter(static_cast<Screen *>(item)); }
void OnResumeItem(PanelItem *item) { ContConfig_OnResume(static_cast<Screen *>(item)); }
void OnTickItem(PanelItem *item, int, float) { ContConfig_UpdateTooltip(static_cast<Screen *>(item)); }
void OnExitItem(PanelItem *) {}
void OnSettingChanged()
{
    ContConfig_ReloadConfig();
    ContConfig_RefreshRows();
}

} // namespace

// Several codes share a label: 16 and 17 both give 11, while 7 and 12 to 15 give 0. The way back
// yields a single code, so 16 becomes label 11 and then code 17.
int ContConfig_CodeToLabel(int code)
{
    // Indexed by the pad map's action code.
    static const int kCodeLabels[PADMAP_ACTIONS] = {
        CONTCONFIG_LABEL_NONE_7,    CONTCONFIG_LABEL_NONE_8,         CONTCONFIG_LABEL_NONE_9,
        CONTCONFIG_LABEL_NONE_10,   CONTCONFIG_LABEL_SUBS,           CONTCONFIG_LABEL_KICK,
        CONTCONFIG_LABEL_PASS,      CONTCONFIG_LABEL_NONE,           CONTCONFIG_LABEL_INSTANT_REPLAY,
        CONTCONFIG_LABEL_PAUSE,     CONTCONFIG_LABEL_NONE_5,         CONTCONFIG_LABEL_SPRINT,
        CONTCONFIG_LABEL_NONE,      CONTCONFIG_LABEL_NONE,           CONTCONFIG_LABEL_NONE,
        CONTCONFIG_LABEL_NONE,      CONTCONFIG_LABEL_PLAYERDIR,      CONTCONFIG_LABEL_PLAYERDIR,
        CONTCONFIG_LABEL_GKCONTROL, CONTCONFIG_LABEL_GKCONTROL,
    };
    return code >= 0 && code < PADMAP_ACTIONS ? kCodeLabels[code] : CONTCONFIG_LABEL_NONE;
}

int ContConfig_LabelToCode(int label)
{
    // The pad map's action code of each label (both directions of the
    // sticks read back as their second code).
    static const struct {
        int label, code;
    } kLabelCodes[] = {
        {CONTCONFIG_LABEL_NONE, 7},       {CONTCONFIG_LABEL_KICK, 5},      {CONTCONFIG_LABEL_PASS, 6},
        {CONTCONFIG_LABEL_SPRINT, 11},    {CONTCONFIG_LABEL_NONE_5, 10},   {CONTCONFIG_LABEL_NONE_7, 0},
        {CONTCONFIG_LABEL_NONE_8, 1},     {CONTCONFIG_LABEL_NONE_9, 2},    {CONTCONFIG_LABEL_NONE_10, 3},
        {CONTCONFIG_LABEL_PLAYERDIR, 17}, {CONTCONFIG_LABEL_GKCONTROL, 19}, {CONTCONFIG_LABEL_PAUSE, 9},
        {CONTCONFIG_LABEL_SUBS, 4},       {CONTCONFIG_LABEL_INSTANT_REPLAY, 8},
    };
    // Labels 3 and 6 are not in the table and end in 20, just past the highest code listed, 19.
    for (const auto &e : kLabelCodes)
        if (e.label == label) return e.code;
    return CONTCONFIG_NO_CODE;
}

const char *ContConfig_GetLabelKey(int label)
{
    return label >= 0 && label < CONTCONFIG_LABELS ? kLabelKeys[label] : kLabelKeys[CONTCONFIG_LABEL_NONE];
}

int ContConfig_GetRowOfGadget(const Gadget *gadget)
{
    if (!gadget) return CONTCONFIG_NO_ROW;
    for (int row = 0; row < CONTCONFIG_ROWS; row++)
        if (s.rows[row].gadget && static_cast<const Gadget *>(s.rows[row].gadget) == gadget) return row;
    return CONTCONFIG_NO_ROW;
}

const char *ContConfig_GetRowTooltip(int row)
{
    if (s.selected == CONTCONFIG_NO_ROW) return "SELECT_TT";
    return row == s.selected ? "DESELECT_TT" : "SWAP_TT";
}

// Compares whole configurations byte by byte, so swapping two rows and swapping them back counts
// as unchanged again. Kind 4 is not looked at, and a kind whose live or default bytes are null is
// passed over.
int ContConfig_AnyChanged()
{
    for (int kind = 0; kind < CONTCONFIG_LIVE_CONFIGS; kind++) {
        const uint8_t *live = GameSettings_GetControllerConfig(kind);
        const uint8_t *def = GameSettings_GetDefaultControllerConfig(kind);
        if (live && def && std::memcmp(live, def, GAMESETTINGS_CONTROLLER_BYTES) != 0) return 1;
    }
    return 0;
}

void ContConfig_Bind(Screen *screen)
{
    if (!screen) return;
    s.screen = screen;
    screen->enterHandler = OnEnterItem;
    screen->resumeHandler = OnResumeItem;
    screen->tickHandler = OnTickItem;
    screen->exitDoneHandler = OnExitItem;
    screen->inputFilter = ContConfig_InputFilter;
    screen->popupClosedHandler = ContConfig_OnPopupResult;
    FindRows(screen);
    if (SettingButton *setting = SettingGadget()) setting->SetChangeCallback(OnSettingChanged);
}

void ContConfig_ReloadConfig()
{
    const SettingButton *setting = SettingGadget();
    const int value = setting ? setting->GetSelectedItem() : 0;
    // A value outside 0..4 falls back to configuration 0, as does a missing gadget.
    s.shown = value >= 0 && value < CONTCONFIG_CONFIGS ? value : 0;
    s.config = GameSettings_GetControllerConfig(s.shown);
    ReadActions();
}

void ContConfig_RefreshRows()
{
    // The actions are read again here, so callers that have just swapped or restored bytes need no
    // separate step.
    ReadActions();
    for (int row = 0; row < CONTCONFIG_ROWS; row++) {
        SelectableButton *b = s.rows[row].gadget;
        if (!b) continue;
        b->SetTextByKey(ContConfig_GetLabelKey(s.rows[row].action));
        b->SetColourRaw(RowColour(row));
        b->SetColourSet(true);
    }
}

void ContConfig_OnEnter(Screen *screen)
{
    if (!screen) return;
    s.screen = screen;
    s.selected = CONTCONFIG_NO_ROW;
    s.modal = 0;
    for (int kind = 0; kind < CONTCONFIG_LIVE_CONFIGS; kind++)
        if (const uint8_t *live = GameSettings_GetControllerConfig(kind))
            std::memcpy(s.backup[kind], live, GAMESETTINGS_CONTROLLER_BYTES);
    ContConfig_ReloadConfig();
    if (Gadget *bg = screen->FindPanelGadget("Setup", "BG")) {
        bg->SetColourRaw(FrontEnd_GetMenuColour1());
        bg->SetColourSet(true);
    }
    if (SettingButton *setting = SettingGadget()) {
        setting->SetColourRaw(FrontEnd_GetMenuColour2());
        setting->SetColourSet(true);
        setting->SetTextByKey("CONTROLSETUP_XBX");
    }
    ContConfig_RefreshRows();
    screen->title = Language_GetString("CONFIG_CONT", LANGUAGE_FRONTEND);
    InMatch_SetHeaderTitles(screen);
    for (const char *name : {"Buttons", "Sticks"})
        if (Panel *p = FindPanel(name))
            if (p->hasTooltipLine) SetTooltipLine(p->tooltipLine, TOOLTIPKEY_SELECT, Language_GetString("SELECT_TT", LANGUAGE_FRONTEND));
}

void ContConfig_OnResume(Screen *) { ContConfig_RefreshRows(); }

// Runs on each tick, so the back key's text follows edits without the editing code having to
// update it.
void ContConfig_UpdateTooltip(Screen *screen)
{
    if (!screen) screen = s.screen;
    if (!screen || !screen->hasTooltipLine) return;
    SetTooltipLine(screen->tooltipLine, TOOLTIPKEY_BACK,
                   Language_GetString(ContConfig_AnyChanged() ? "RESTORE_CONFIG" : "EXIT", LANGUAGE_FRONTEND));
}

void ContConfig_OnRow(SelectableButton *button)
{
    const int row = ContConfig_GetRowOfGadget(button);
    if (!RowOk(row)) return;
    if (row == s.selected) {
        s.selected = CONTCONFIG_NO_ROW;
    } else if (s.selected == CONTCONFIG_NO_ROW) {
        s.selected = row;
        s.modal = 1;
    } else {
        // The two entries exchange their configured slots in the
        // configuration shown, so what is stored is what the rows show.
        if (s.config && s.selected < CONTCONFIG_ENTRIES && row < CONTCONFIG_ENTRIES) {
            // Only bytes 4 to 7 of each entry change places; bytes 0 to 3 stay with their row.
            // Swapping rows 4 and 7 exchanges bytes 36 to 39 with bytes 60 to 63.
            uint8_t *a = s.config + s.selected * CONTCONFIG_ENTRY_BYTES + 4;
            uint8_t *b = s.config + row * CONTCONFIG_ENTRY_BYTES + 4;
            uint8_t t[4];
            std::memcpy(t, a, 4);
            std::memcpy(a, b, 4);
            std::memcpy(b, t, 4);
        }
        s.selected = CONTCONFIG_NO_ROW;
    }
    ContConfig_RefreshRows();
}

void ContConfig_Store(int save)
{
    s.selected = CONTCONFIG_NO_ROW;
    // The record takes the live configurations before either way out, so a save that follows works
    // on current settings.
    GameSettings_StoreControllerConfigs();
    if (!save) {
        ScreenStack_Pop(1);
        return;
    }
    // The screen does not pop here: leaving is up to SaveDone, through Leave.
    SaveFlow_Start(CONTCONFIG_SAVE_DIRECTION, CONTCONFIG_SAVE_RETURN, SAVEKIND_SETTINGS, CONTCONFIG_SAVE_FOLDER,
                   CONTCONFIG_SAVE_TEAM_NONE, SaveDone, Competition_GetKind());
}

int ContConfig_InputFilter(Screen *screen, int, int code)
{
    if (!screen) screen = s.screen;
    const Gadget *focused = screen ? screen->GetFocusedGadget() : nullptr;
    switch (code) {
    case SCREENINPUT_UP:
        // Up from the right stick goes to the last face button; the left
        // stick's way up leads to a row without a gadget.
        if (focused && focused == s.rows[CONTCONFIG_RIGHT_STICK_ROW].gadget)
            if (Panel *buttons = FindPanel("Buttons"))
                if (Gadget *green = buttons->FindGadget("GreenBut")) buttons->SetFocus(green);
        return 1;
    case SCREENINPUT_DOWN:
        // Row 4 + 3 = 7 is GreenBut, so this mirrors the way up from the right stick.
        if (focused && focused == s.rows[CONTCONFIG_FIRST_GADGET_ROW + 3].gadget)
            if (Panel *sticks = FindPanel("Sticks"))
                if (Gadget *right = sticks->FindGadget("RightStick")) sticks->SetFocus(right);
        return 1;
    case SCREENINPUT_BACK:
        // Back leaves only while the live configurations match their defaults. Otherwise it is
        // consumed and the screen stays.
        if (!ContConfig_AnyChanged()) {
            s.selected = CONTCONFIG_NO_ROW;
            ScreenStack_Pop(1);
        }
        return 0;
    case CONTCONFIG_INPUT_STORE: ContConfig_Store(0); return 0;
    case CONTCONFIG_INPUT_SAVE: ContConfig_Store(1); return 0;
    default: return 1;
    }
}

void ContConfig_OnPopupResult(Screen *, int id, int answer)
{
    if (id != CONTCONFIG_POPUP_RESTORE || answer != CONTCONFIG_ANSWER_YES) return;
    const uint8_t *def = GameSettings_GetDefaultControllerConfig(s.shown);
    // Only the configuration shown is restored, so another one may still keep
    // ContConfig_AnyChanged at 1. The pointer test avoids a memcpy of a block onto itself, which
    // is undefined.
    if (s.config && def && def != s.config) std::memcpy(s.config, def, GAMESETTINGS_CONTROLLER_BYTES);
    s.selected = CONTCONFIG_NO_ROW;
    ContConfig_RefreshRows();
}

int ContConfig_GetSelectedRow() { return s.selected; }
// The range check matters because CONTCONFIG_NO_ROW is 16, one past the last row, and is what
// ContConfig_GetSelectedRow returns when nothing is selected.
int ContConfig_GetRowAction(int row) { return RowOk(row) ? s.rows[row].action : CONTCONFIG_LABEL_NONE; }
int ContConfig_GetShownConfig() { return s.shown; }
