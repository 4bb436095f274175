/*
 * Drives one screen that edits competition, team or player names, according to a mode set before
 * entry. Four buttons (type, region, competition, team) make up a choice held in the file-level
 * state; changing one stores the new choice, rebuilds what depends on it and refills the list
 * where the mode needs it. Entry does the whole set-up from an all-zero choice, and resuming runs
 * entry again before putting the remembered choice and focus back. Continue and save hand the
 * record to DataEdit_ApplyToDatabase; going back does not, and asks first when the changed flag is
 * set.
 */
#include "game/screens/DataEditor.h"

#include "Core/text/Language.h"
#include "game/data/Competition.h"
#include "game/data/DataEdit.h"
#include "game/presentation/audio/Audio.h"
#include "game/screens/CompName.h"
#include "game/screens/FePreview.h"
#include "game/screens/InMatch.h"
#include "game/screens/NameEdit.h"
#include "game/screens/PauseMen.h"
#include "game/screens/SaveFlow.h"
#include "game/screens/TeamName.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Popup.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/gadgets/EditableBox.h"
#include "game/ui/gadgets/SettingButton.h"
#include "game/ui/gadgets/Tooltip.h"

#include <cstring>

namespace {
constexpr float kPopupX = 320.0f, kPopupY = 256.0f;
// Byte offset of the name within a club's entry; the text is read from there as a C string.
constexpr int kEntryName = 4;
// Which setting buttons a mode shows and the panel it edits in.
struct ModeRow {
    const char *subtitle;
    const char *panel;
    // How many setting buttons the mode shows: type and region, then competition, then team. The
    // background's height is worked out from it.
    int rows;
    int listMode;
};
// Indexed by mode, so the rows must stand in the order of the DATAEDITOR_MODE_ values.
const ModeRow kModes[DATAEDITOR_MODES] = {
    {"COMPETITION_NAMES", "CompEdit", 2, DATAEDITOR_LIST_COMPETITIONS},
    {"TEAM_NAMES", "TeamEdit", 3, DATAEDITOR_LIST_TEAMS},
    {"PLAYER_NAMES", "DataEdit", 4, DATAEDITOR_LIST_PLAYERS},
};

struct State {
    int mode;
    // Decides whether going back asks first. Other code sets it through DataEditor_SetChanged;
    // entry and a refill of the competition list clear it.
    int changed;
    Screen *screen;
    Panel *typePanel;
    SettingButton *type, *region, *competition, *team;
    Gadget *sbCompetition, *sbTeam;
    Gadget *background, *shadowbox;
    // The background's height before entry shrinks it, measured once after a bind. Measuring it
    // again on a later entry would shrink the box further each time.
    float scriptedHeight;
    float rowHeight;
    // Where the user was when the save began; DataEditor_OnResume takes both pointers and clears
    // them.
    Panel *savedPanel;
    Gadget *savedGadget;
    TeamChoice choice;
    TooltipBar bar;
    // NameEdit is given this field's address, so it has to stay in storage that lives as long as
    // the program.
    int showStars;
};
State s{};

bool Valid(int mode) { return mode >= 0 && mode < DATAEDITOR_MODES; }

SettingButton *Setting(const char *name)
{
    return s.typePanel ? dynamic_cast<SettingButton *>(s.typePanel->FindGadget(name)) : nullptr;
}

Panel *FindPanel(const char *name) { return s.screen ? s.screen->FindPanel(name) : nullptr; }

void Show(Gadget *g, bool on)
{
    if (g) g->SetHidden(!on);
}

void ShowPanel(const char *name, bool on)
{
    if (on) Panel_Show(FindPanel(name));
    else Panel_KeepClosed(FindPanel(name));
}

void Colour(Gadget *g, uint32_t colour)
{
    if (g) g->SetColourRaw(colour);
}

// Looks at the stored choice, not at the buttons, so s.choice must be up to date before the call.
bool National() { return s.choice.teamType == TEAMCHOICE_NATIONAL; }

void FindGadgets(Screen *screen)
{
    s.screen = screen;
    s.typePanel = screen ? screen->FindPanel("TeamSelType") : nullptr;
    s.type = Setting("TeamType");
    s.region = Setting("Region");
    s.competition = Setting("Competition");
    s.team = Setting("Team");
    s.sbCompetition = s.typePanel ? s.typePanel->FindGadget("SB_Competition") : nullptr;
    s.sbTeam = s.typePanel ? s.typePanel->FindGadget("SB_Team") : nullptr;
    s.background = s.typePanel ? s.typePanel->FindGadget("Background") : nullptr;
    s.shadowbox = s.typePanel ? s.typePanel->FindGadget("Shadowbox") : nullptr;
    if (s.background && s.scriptedHeight <= 0.0f) s.scriptedHeight = s.background->height;
    if (s.type) s.rowHeight = s.type->height;
}

// Applies the choice to the four buttons and fills their items; the
// competition items only when asked.
void ApplyChoice(const TeamChoice &choice, bool leagues)
{
    // Stored first, because the calls below get a pointer to s.choice and
    // DataEditor_ShowEditedTeamNames reads it as well.
    s.choice = choice;
    PreMatchV_FillTeamChoiceItems(s.typePanel, &s.choice);
    if (leagues) PreMatchV_FillLeagueItems(s.competition, s.choice.teamType);
    PreMatchV_SetTeamChoice(s.typePanel, &s.choice);
    // Comes last, since it writes the edited names over team items that are already filled in.
    DataEditor_ShowEditedTeamNames();
}

void FillPlayerNames()
{
    PauseMen_FillPlayerNames(DataEditor_GetSelectedClub());
    PauseMen_ClearPlayerNames();
}

void FillTeamNames()
{
    TeamName_FillGrid(s.choice.region, s.choice.competition, National() ? 1 : 0);
    TeamName_RequestRefresh();
}

void FillCompetitions()
{
    s.changed = 0;
    CompName_FillList(s.choice.region, DataEdit_GetCompsTable());
}

// What a changed setting refills in the editor's mode.
void RefillForMode()
{
    if (s.mode == DATAEDITOR_MODE_PLAYERS) FillPlayerNames();
    else if (s.mode == DATAEDITOR_MODE_TEAMS) FillTeamNames();
    else {
        FillCompetitions();
        CompName_RefreshGraphic(0);
    }
}

// Compares pointers without following the one looked for, so a remembered panel that the screen no
// longer holds is simply not found. A null panel gives false.
bool HoldsPanel(const Screen *screen, const Panel *panel)
{
    for (int i = 0; panel && i < screen->panelRecordCount; i++)
        if (screen->panels[i] == panel) return true;
    return false;
}

// Follows panel, so call it only once HoldsPanel has confirmed that panel.
bool HoldsGadget(const Panel *panel, const Gadget *gadget)
{
    for (int i = 0; gadget && i < panel->gadgetCount; i++)
        if (panel->gadgets[i] == gadget) return true;
    return false;
}

// With fewer than two items there is nothing to change to, so the setting handlers return early. A
// missing button counts the same.
bool HasChoices(const SettingButton *b) { return b && b->GetItemCount() >= 2; }

void StyleCompetitionBoxes()
{
    Gadget *boxes[COMPNAME_BOXES];
    DataEditor_FindGrid(FindPanel("CompEdit"), "TeamBox", boxes, COMPNAME_BOXES);
    for (Gadget *g : boxes) {
        EditableBox *b = dynamic_cast<EditableBox *>(g);
        // Slots the grid search left null and gadgets of another type both fail the cast and are
        // skipped.
        if (!b) continue;
        b->buffer.SetCharFlags(DATAEDITOR_NAME_CHAR_FLAGS);
        // A name's first letter keeps the case it is typed in.
        b->buffer.SetCharFlagsAt(EDITCHAR_CAPITAL, 0);
        b->SetMaxTextWidth(DATAEDITOR_COMP_FIELD_LIMIT);
        b->buffer.SetMaxLength(COMPNAME_NAME_CHARS);
        b->buffer.SetCursor(0);
        b->SetColourRaw(FrontEnd_GetMenuColour2());
    }
}

// The gadget entered in the player list starts at its first character and
// out of edit mode, its trailing spaces gone.
void OnEnterGadget(Panel *, Gadget *gadget)
{
    if (EditableBox *b = dynamic_cast<EditableBox *>(gadget)) {
        b->buffer.SetEditing(false);
        b->buffer.SetCursor(0);
        FrontEnd_SetTextEditing(0);
    }
    DataEditor_UpdateTooltip(gadget);
    EditableBox_UpdateTooltips(dynamic_cast<EditableBox *>(gadget));
}

void SetupBar()
{
    s.bar.Attach("Tooltip");
    s.bar.HideButton(0);
    s.bar.HideButton(3);
    s.bar.SetButtonText(DATAEDITOR_BAR_CONTINUE, "CONTINUE");
    s.bar.SetButtonHandler(DATAEDITOR_BAR_CONTINUE, DataEditor_Continue);
    s.bar.SelectButton(DATAEDITOR_BAR_CONTINUE, 0);
    s.bar.SetButtonText(DATAEDITOR_BAR_SAVE, "SAVE_AND_EXIT");
    s.bar.SetButtonHandler(DATAEDITOR_BAR_SAVE, DataEditor_SaveAndExit);
    s.bar.LinkButtons();
    s.bar.Layout();
}

void PopOne() { ScreenStack_Pop(1); }
// Passed to SaveFlow_Start as its callback. Only the device is used, and PopOne goes along to
// close one screen afterwards.
void SaveDone(int device, SaveFolderList *, int) { SaveFlow_SaveDataEdit(device, PopOne); }

void OnEnterItem(PanelItem *item) { DataEditor_OnEnter(static_cast<Screen *>(item)); }
void OnResumeItem(PanelItem *item) { DataEditor_OnResume(static_cast<Screen *>(item)); }
void OnTick(PanelItem *item, int, float) { DataEditor_OnUpdate(static_cast<Screen *>(item)); }
} // namespace

// The only writer of s.mode. An unknown mode becomes the competition mode, so entry can index
// kModes without a check of its own.
void DataEditor_SetMode(int mode) { s.mode = Valid(mode) ? mode : DATAEDITOR_MODE_COMPETITIONS; }
int DataEditor_GetMode() { return s.mode; }
const char *DataEditor_GetSubtitleKey(int mode) { return Valid(mode) ? kModes[mode].subtitle : nullptr; }
int DataEditor_GetRowCount(int mode) { return Valid(mode) ? kModes[mode].rows : 0; }
// An unknown mode gives the team list here, unlike DataEditor_SetMode, which falls back to
// competitions.
int DataEditor_GetListMode(int mode) { return Valid(mode) ? kModes[mode].listMode : DATAEDITOR_LIST_TEAMS; }
void DataEditor_SetChanged(int flag) { s.changed = flag; }
int DataEditor_IsChanged() { return s.changed; }
SettingButton *DataEditor_GetTypeButton() { return s.type; }
SettingButton *DataEditor_GetRegionButton() { return s.region; }
SettingButton *DataEditor_GetCompetitionButton() { return s.competition; }
SettingButton *DataEditor_GetTeamButton() { return s.team; }

// Reads the buttons as they stand now; the stored choice serves only when the type panel was not
// found. A null target is left alone.
void DataEditor_GetTeamChoice(TeamChoice *out)
{
    if (!out) return;
    if (s.typePanel) PreMatchV_GetTeamChoice(s.typePanel, out);
    else *out = s.choice;
}

// Collects n gadgets that follow one another in the panel, starting with the named one. If that is
// at index 7 and n is 3, the slots get 7, 8 and 9; in a panel of 9 gadgets the last slot stays
// null. The grid's gadgets must therefore stand together in the panel, and callers must check each
// slot.
void DataEditor_FindGrid(Panel *panel, const char *name, Gadget **out, int n)
{
    for (int i = 0; i < n; i++) out[i] = nullptr;
    Gadget *first = panel ? panel->FindGadget(name) : nullptr;
    if (!first) return;
    int start = -1;
    for (int i = 0; i < panel->gadgetCount && start < 0; i++)
        if (panel->gadgets[i] == first) start = i;
    for (int i = 0; start >= 0 && i < n && start + i < panel->gadgetCount; i++) out[i] = panel->gadgets[start + i];
}

void DataEditor_Bind(Screen *screen)
{
    if (!screen) return;
    screen->enterHandler = OnEnterItem;
    screen->resumeHandler = OnResumeItem;
    screen->inputFilter = DataEditor_FilterInput;
    screen->popupClosedHandler = DataEditor_OnPopupResult;
    screen->midDraw = DataEditor_Draw;
    screen->tickHandler = OnTick;
    screen->SetBackgroundName("data_ed_bg");
    // Zero means not yet measured, so the FindGadgets call below takes the height afresh.
    s.scriptedHeight = 0.0f;
    s.savedPanel = nullptr, s.savedGadget = nullptr;
    // The player list shows its stars from its first entry on.
    s.showStars = 1;
    NameEdit_SetStarsSwitch(&s.showStars);
    FindGadgets(screen);
}

// Item i of the team button stands for club i of the list given by the stored type, region and
// competition, so the two must be filled from the same choice. Clubs without an entry in the
// record keep their item.
void DataEditor_ShowEditedTeamNames()
{
    if (!s.team) return;
    uint8_t *record = DataEdit_GetRecord();
    for (int i = 0; i < s.team->GetItemCount(); i++) {
        const int32_t club = PreMatchV_GetListClub(National() ? 1 : 0, s.choice.region, s.choice.competition, i);
        if (const uint8_t *entry = DataEdit_FindClubEntry(record, club))
            s.team->SetItem(i, reinterpret_cast<const char *>(entry + kEntryName));
    }
}

void DataEditor_OnEnter(Screen *screen)
{
    FePreview_Reset();
    FindGadgets(screen);
    if (!screen) return;
    SetupBar();
    SettingButton *buttons[4] = {s.type, s.region, s.competition, s.team};
    const SettingChangeCallback handlers[4] = {DataEditor_OnTypeChanged, DataEditor_OnRegionChanged,
                                               DataEditor_OnCompetitionChanged, DataEditor_OnTeamChanged};
    for (int i = 0; i < 4; i++) {
        if (!buttons[i]) continue;
        // A press moves the button to its next item and then calls the change handler set on the
        // line below.
        buttons[i]->selectHandler = DataEditor_CycleSetting;
        buttons[i]->SetChangeCallback(handlers[i]);
    }
    if (Panel *dataEdit = FindPanel("DataEdit")) dataEdit->focusChangedHandler = OnEnterGadget;
    CompName_Attach(FindPanel("CompEdit"));
    TeamName_Attach(FindPanel("TeamEdit"));
    NameEdit_Attach(FindPanel("DataEdit"));

    s.changed = 0;
    DataEdit_LoadFromDatabase(DataEdit_GetRecord());
    TeamName_InitEditBoxes();
    NameEdit_PrepareBoxes();
    NameEdit_SetTextLimits();
    // Starts with the first item of every button. DataEditor_OnResume counts on this being only a
    // start and applies its remembered choice afterwards.
    ApplyChoice(TeamChoice{0, 0, 0, 0}, true);
    TeamName_FillGrid(s.choice.region, s.choice.competition, National() ? 1 : 0);
    PauseMen_FillPlayerNames(DataEditor_GetSelectedClub());
    if (s.mode == DATAEDITOR_MODE_COMPETITIONS) {
        CompName_FillList(0, DataEdit_GetCompsTable());
        StyleCompetitionBoxes();
    }

    const uint32_t colour1 = FrontEnd_GetMenuColour1(), colour2 = FrontEnd_GetMenuColour2();
    for (SettingButton *b : buttons) {
        if (!b) continue;
        b->SetColourRaw(colour1);
        b->SetItemColour(colour2);
    }
    Colour(screen->FindPanelGadget("Header", "TitleBox"), colour1);
    Colour(s.background, colour1);
    Colour(screen->FindPanelGadget("DataEdit", "BGBox"), colour1);
    Colour(screen->FindPanelGadget("TeamList", "UnlockBox"), colour1);
    Colour(screen->FindPanelGadget("TeamList", "UnlockPic"), colour1);

    screen->subtitle = Language_GetString(kModes[s.mode].subtitle, LANGUAGE_FRONTEND);
    InMatch_SetHeaderTitles(screen);

    Gadget *unlockSpr = screen->FindPanelGadget("TeamList", "UnlockSpr");
    const bool players = s.mode == DATAEDITOR_MODE_PLAYERS, teams = s.mode == DATAEDITOR_MODE_TEAMS;
    Show(unlockSpr, !players && !teams);
    // These four lines must agree with the row counts in kModes: competition shows in the modes of
    // three and four rows, team only in that of four.
    Show(s.competition, players || teams);
    Show(s.sbCompetition, players || teams);
    Show(s.team, players);
    Show(s.sbTeam, players);
    // The current mode's row is recognised by its address, so exactly one of the panels is shown
    // and the others are kept closed.
    for (const ModeRow &m : kModes) ShowPanel(m.panel, &m == &kModes[s.mode]);

    const int rows = kModes[s.mode].rows;
    // Each row fewer takes off one row height and one gap, so the competition mode with 2 rows
    // ends two rows and two gaps above the player mode with 4. It starts from the measured height,
    // not the current one, so repeated entries give the same result.
    const float height = s.scriptedHeight - (DATAEDITOR_ROWS_MAX - rows) * s.rowHeight -
                         (DATAEDITOR_ROWS_MAX - 1 - rows) * DATAEDITOR_ROW_GAP;
    if (s.background) s.background->SetHeight(height);
    if (s.shadowbox) s.shadowbox->SetHeight(height + DATAEDITOR_SHADOW_EXTRA);
    if (Panel *tooltip = FindPanel("Tooltip")) tooltip->SetDownLink(kModes[s.mode].panel);

    // The list panels took port 0 as they entered, before the footer's
    // selected button: the mode's list keeps it.
    if (Panel *list = FindPanel(kModes[s.mode].panel)) screen->SetPortPanel(list, 0);
    FePreview_SetCameraPreset(0, DATAEDITOR_PREVIEW_PRESET, 0, DATAEDITOR_PREVIEW_EASING);
}

void DataEditor_OnResume(Screen *screen)
{
    // Copied before DataEditor_OnEnter runs, which sets the stored choice to zeros.
    const TeamChoice remembered = s.choice;
    Panel *panel = s.savedPanel;
    Gadget *gadget = s.savedGadget;
    // Remembered once, for the return from the save.
    s.savedPanel = nullptr, s.savedGadget = nullptr;
    DataEditor_OnEnter(screen);
    if (!screen) return;
    // Entry has filled the lists for the zero choice, so buttons and list are both filled again
    // for the remembered one.
    ApplyChoice(remembered, true);
    if (s.mode == DATAEDITOR_MODE_PLAYERS) FillPlayerNames();
    else if (s.mode == DATAEDITOR_MODE_TEAMS) FillTeamNames();
    else CompName_FillList(s.choice.region, DataEdit_GetCompsTable());
    // The graphic follows only a changed type or region.
    CompName_RefreshGraphic(0);
    // After the refill, which focuses the list's first box.
    if (HoldsPanel(screen, panel)) {
        screen->SetPortPanel(panel, 0);
        if (HoldsGadget(panel, gadget)) panel->SetFocus(gadget);
    }
}

// In player mode the club comes from the buttons, in team mode from the focused box of the grid.
// Competition mode has no club and gives -1.
int32_t DataEditor_GetSelectedClub()
{
    if (s.mode == DATAEDITOR_MODE_PLAYERS) {
        TeamChoice c{};
        DataEditor_GetTeamChoice(&c);
        return PreMatchV_GetListClub(c.teamType == TEAMCHOICE_NATIONAL ? 1 : 0, c.region, c.competition, c.team);
    }
    if (s.mode == DATAEDITOR_MODE_TEAMS) return TeamName_GetFocusedClub(FindPanel("TeamEdit"));
    return -1;
}

void DataEditor_UpdateTooltip(Gadget *gadget)
{
    SelectableButton *b = Gadget_AsSelectable(gadget);
    const char **line = b ? Tooltip_GetLine(b->GetTooltipLine()) : nullptr;
    if (!line) return;
    EditableBox *box = dynamic_cast<EditableBox *>(gadget);
    // The entry is null while a box is being edited, in step with DataEditor_Continue, which does
    // nothing then.
    line[DATAEDITOR_TOOLTIP_LINE] = box && box->IsEditing() ? nullptr : "CONTINUE";
}

void DataEditor_CycleSetting(SelectableButton *button)
{
    SettingButton *b = dynamic_cast<SettingButton *>(button);
    if (!HasChoices(b)) return;
    const int next = b->GetSelectedItem() + 1;
    // Wraps round: with 3 items, item 2 is followed by item 0.
    b->SetSelectedItem(next >= b->GetItemCount() ? 0 : next);
    // Called after the new item is set, because the change handlers read the selection from the
    // button.
    if (b->changeCallback) b->changeCallback();
}

void DataEditor_OnTypeChanged()
{
    if (!HasChoices(s.type)) return;
    // A new type starts again at the first region, competition and team.
    ApplyChoice(TeamChoice{s.type->GetSelectedItem(), 0, 0, 0}, true);
    RefillForMode();
}

void DataEditor_OnRegionChanged()
{
    if (!HasChoices(s.region)) return;
    const int competition = s.competition ? s.competition->GetSelectedItem() : 0;
    // Keeps the competition index but goes back to the first team, as the team list differs by
    // region.
    ApplyChoice(TeamChoice{s.choice.teamType, s.region->GetSelectedItem(), competition, 0}, true);
    RefillForMode();
}

void DataEditor_OnCompetitionChanged()
{
    if (!HasChoices(s.competition)) return;
    // ApplyChoice overwrites s.choice, and TeamName_StoreNames below needs the region, competition
    // and type of the list being left.
    const TeamChoice before = s.choice;
    ApplyChoice(TeamChoice{before.teamType, before.region, s.competition->GetSelectedItem(), 0}, false);
    if (s.mode == DATAEDITOR_MODE_PLAYERS) {
        FillPlayerNames();
    } else if (s.mode == DATAEDITOR_MODE_TEAMS) {
        // The edits of the list being left are kept before it is replaced.
        if (s.changed)
            TeamName_StoreNames(before.region, before.competition, before.teamType == TEAMCHOICE_NATIONAL ? 1 : 0, 1);
        FillTeamNames();
    }
}

void DataEditor_OnTeamChanged()
{
    if (!HasChoices(s.team)) return;
    // No other button depends on the team, so the choice is updated in place without ApplyChoice.
    s.choice.team = s.team->GetSelectedItem();
    if (s.mode != DATAEDITOR_MODE_PLAYERS) return;
    FillPlayerNames();
    DataEditor_ShowEditedTeamNames();
}

void DataEditor_Continue(SelectableButton *)
{
    Gadget *focused = s.screen ? s.screen->GetFocusedGadget() : nullptr;
    // A press during text entry must not close the screen, so nothing happens until the box leaves
    // edit mode.
    if (EditableBox *box = dynamic_cast<EditableBox *>(focused); box && box->IsEditing()) return;
    Audio_PlaySound(AUDIO_SOUND_PRESS);
    DataEdit_ApplyToDatabase(DataEdit_GetRecord());
    ScreenStack_Pop(1);
}

void DataEditor_SaveAndExit(SelectableButton *)
{
    DataEdit_ApplyToDatabase(DataEdit_GetRecord());
    // Panel, gadget and choice are noted before the save flow starts, so that DataEditor_OnResume
    // can bring the user back to the same place.
    s.savedPanel = s.screen ? s.screen->GetPortPanelRecord(0) : nullptr;
    s.savedGadget = s.savedPanel ? s.savedPanel->GetFocused() : nullptr;
    DataEditor_GetTeamChoice(&s.choice);
    SaveFlow_Start(SAVEFLOW_SAVE, SAVEFLOW_RETURN_HIDE_AND_RETURN, SAVEKIND_DATA_EDIT, DATAEDITOR_SAVE_FOLDER,
                   SAVEFLOW_TEAM_NONE, SaveDone, Competition_GetKind());
}

// Returns 0 for the back code, which it deals with itself, and 1 for every other code.
int DataEditor_FilterInput(Screen *, int, int code)
{
    if (code != SCREENINPUT_BACK) return 1;
    DataEditor_Back();
    return 0;
}

void DataEditor_Back()
{
    // The screen stays open behind the question; DataEditor_OnPopupResult closes it on a yes.
    if (s.changed) {
        Popup_Request(kPopupX, kPopupY, "Popup_YN", DATAEDITOR_POPUP_BACK, "DATABACKASK_UN", nullptr, "No", 0, 0, 0);
        return;
    }
    Audio_PlaySound(AUDIO_SOUND_BACK);
    ScreenStack_Pop(1);
}

void DataEditor_OnPopupResult(Screen *, int id, int answer)
{
    // Answers to other popups, and any answer but yes, leave the editor open with its edits.
    if (id != DATAEDITOR_POPUP_BACK || answer != DATAEDITOR_ANSWER_YES) return;
    // The edits stay in the record; the database keeps its names.
    Audio_PlaySound(AUDIO_SOUND_BACK);
    ScreenStack_Pop(1);
}

void DataEditor_Draw(Screen *)
{
    if (s.mode != DATAEDITOR_MODE_TEAMS && s.mode != DATAEDITOR_MODE_PLAYERS) return;
    // Depth left by what was drawn earlier could hide parts of the preview, so it is cleared
    // first.
    FrontEnd_ClearDepth();
    FePreview_Draw(0, 0);
}

void DataEditor_OnUpdate(Screen *)
{
    s.bar.UpdateHighlight();
    // Repeats the camera settings of entry on each tick, so a change made elsewhere does not last.
    FePreview_SetCameraPreset(0, DATAEDITOR_PREVIEW_PRESET, 0, DATAEDITOR_PREVIEW_EASING);
}
