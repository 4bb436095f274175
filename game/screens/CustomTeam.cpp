/*
 * Runs the editing of one custom team, from the choice of its slot to saving or discarding it.
 * CustomTeam_Bind hangs the handlers on the screen, and they share the one State record below. The
 * team must be selected before the screen is entered, because entering fetches the team's record
 * from the selected id. Names, squad types and player edits then go straight into that live
 * record, and the changed flag tells Back to ask first. Answering yes there reverts or recreates
 * the team; saving marks it in use and hands over to the save flow.
 */
#include "game/screens/CustomTeam.h"

#include "game/characters/Kit.h"
#include "game/common/FeString.h"
#include "game/data/CustomSquad.h"
#include "game/data/EditTables.h"
#include "game/data/SaveGame.h"
#include "game/presentation/audio/Audio.h"
#include "game/screens/CustPlayEd.h"
#include "game/screens/DIY.h"
#include "game/screens/FePreview.h"
#include "game/screens/KitEditor.h"
#include "game/screens/SaveFlow.h"
#include "game/screens/SquadList.h"
#include "game/screens/SquadSelect.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Popup.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/gadgets/Background.h"
#include "game/ui/gadgets/EditableBox.h"
#include "game/ui/gadgets/GameGadget.h"
#include "game/ui/gadgets/SettingButton.h"
#include "game/ui/gadgets/TextBox.h"
#include "game/ui/gadgets/Tooltip.h"

#include <cstdio>
#include <cstring>

// The order must match CustomTeamSquadType: the keys become the setting's items, and the index of
// the chosen item is passed on as the squad type.
const char *const CUSTOMTEAM_SQUAD_TYPE_KEYS[CUSTOMTEAM_SQUAD_TYPES] = {
    "ST_NORMAL", "ST_DEFENSIVE", "ST_AGGRESSIVE", "ST_WORKHORSE", "ST_ALLROUNDER", "ST_FLAIR", "ST_WIDEBOY", "ST_ATTACKING"};

namespace {

// There is one copy for the whole program. The gadget pointers belong to the screen last entered
// and are looked up again on each entry; any of them may be null when the layout lacks the gadget,
// so users test them first.
struct State {
    // Outlives the screen, since other screens choose the team through it. It holds an id from -2
    // to -5, or -100.
    int32_t selected = CUSTOMTEAM_NONE_SELECTED;
    Screen *screen;
    // The live record, not a working copy: what is written through it needs no copying back, and
    // undoing it takes CustomSquad_RevertTeam or a rebuild.
    uint8_t *team;
    int changed;
    // The type the squad was last generated for. -1 equals no item, so it forces the next update
    // to generate.
    int appliedType = -1;
    int trophies;
    // Asks UpdatePreview to load the kit once; cleared there after the load.
    int rebuildKit;
    // Mirrors the mode last given to the kit code, so UpdatePreview can tell when it has to flip.
    int keeperColours;
    SettingButton *squadType;
    EditableSettingButton *name;
    Panel *top;
    Panel *list;
    // Rows 0 to 7 are the first column and 8 to 15 the second; the same index finds the player in
    // the team record.
    SelectableButton *rows[CUSTOMTEAM_PLAYERS];
    Gadget *numbers[CUSTOMTEAM_PLAYERS], *categories[CUSTOMTEAM_PLAYERS];
    TextBox *unlockText[4];
    StarsBox *stars;
    Gadget *unlockSpr;
    TooltipBar bar;
    char teamName[CUSTOMTEAM_STORED_NAME_CHARS + 2];
    char texts[4][48];
};
State s;

// Assembles a little-endian word byte by byte, so the address needs no alignment. The bytes FF FF
// FF FF read as -1.
int32_t Read32(const uint8_t *p)
{
    return (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24);
}

// Ids run downwards while slots run upwards: -2 gives 0, -4 gives -2 - -4 = 2, and -5 gives 3. An
// id outside that range, such as -100, gives -1.
int SlotOf(int32_t id) { return id <= CUSTOMTEAM_FIRST_ID && id >= CUSTOMTEAM_LAST_ID ? CUSTOMTEAM_FIRST_ID - id : -1; }

// Changes the flag and the kit mode together; setting one alone would make the comparison in
// UpdatePreview miss a switch. It does not reload the kit, so the caller raises rebuildKit.
void SetKeeperColours(int on)
{
    s.keeperColours = on;
    Kit_SetKeeperColourMode(0, on);
}

// The team's name as stored (at most 14 characters).
void CopyName()
{
    s.teamName[0] = 0;
    if (s.team) CustomSquad_CopyTeamName(SlotOf(s.selected), s.teamName);
}

void SetText(int line, const char *text)
{
    if (TextBox *t = s.unlockText[line]) t->SetText(text);
}

// The rank is the team's position in the table, counted from 0, plus one: entry 0 shows as 1. It
// depends on the squad's strength, so it is shown again after a squad is generated.
void ShowRankAndStars()
{
    int32_t count = 0;
    EditTables_GetTeamTable(&count);
    const int index = EditTables_FindTeamEntry(s.selected);
    std::snprintf(s.texts[2], sizeof s.texts[2], "%s %i", DIY_LookupTitle("RANKING"), index + 1);
    SetText(2, s.texts[2]);
    if (s.stars && s.team) s.stars->SetValue((float)EditTables_GetSquadAverageStars(s.team));
}

// The split list fills the rows from the team again.
void RefreshList() { SquadSelect_SetMode(1); }

int FocusedRow()
{
    Gadget *focus = s.list ? s.list->GetFocused() : nullptr;
    // The test of focus matters because a missing row is null too, and without it an unfocused
    // list would match that row.
    for (int r = 0; r < CUSTOMTEAM_PLAYERS; r++)
        if (focus && focus == s.rows[r]) return r;
    return -1;
}

// Runs on entry, on resume and on each update. The kit is loaded only when rebuildKit is raised,
// so moving between outfield players changes the model's player and camera but not its kit. With
// no row focused, the player shown last stays.
void UpdatePreview()
{
    const int r = FocusedRow();
    if (r >= 0) {
        // Rows map to the preview's numbers downwards from -2: row 0 gives -2 and row 15 gives
        // -17.
        FePreview_SetPlayer(0, -r - 2);
        FePreview_SetCameraPreset(0, CUSTOMTEAM_CAMERA_PRESET, 0, CUSTOMTEAM_CAMERA_EASING);
        const uint8_t *category = s.team ? s.team + r * CUSTOMSQUAD_PLAYER_BYTES + CUSTOMSQUAD_P_CATEGORY : nullptr;
        const int keeper = CustomSquad_GetStoredCategory(category) == CUSTOMTEAM_KEEPER_CATEGORY ? 1 : 0;
        // Moving between a keeper and an outfield player flips the colours. The mode is set before
        // the kit is loaded below, so one load in the same call picks it up.
        if (keeper != s.keeperColours) {
            SetKeeperColours(keeper);
            s.rebuildKit = 1;
        }
    }
    if (s.rebuildKit) {
        FePreview_SetHomeKit(FePreview_GetModel(0), s.selected);
        s.rebuildKit = 0;
    }
}

void OnTypeChanged() { s.changed = 1; }

// Steps to the next item and wraps: with 8 items, item 7 leads to 8, which becomes 0. The squad is
// not generated here; the next update notices that the item differs from appliedType.
void NextType(SelectableButton *button)
{
    SettingButton *b = dynamic_cast<SettingButton *>(button);
    if (!b || b->itemCount <= 0) return;
    const int next = b->selectedItem + 1;
    b->SetSelectedItem(next >= b->itemCount ? 0 : next);
    s.changed = 1;
}

void OnEditKit(SelectableButton *)
{
    Audio_PlaySound(AUDIO_SOUND_PRESS);
    KitEditor_SetMode(KITEDITOR_MODE_TEAM);
    ScreenStack_Push("KitEditor");
}

// Only asks the question. The save itself starts in CustomTeam_OnPopupResult once the answer is
// yes.
void OnSave(SelectableButton *)
{
    Popup_Request(CUSTOMTEAM_POPUP_X, CUSTOMTEAM_POPUP_Y, "Popup_YN", CUSTOMTEAM_POPUP_SAVE, "SAVE_CUST_SQUAD", nullptr,
                  "Yes", 0, 0, 0);
}

void SaveDone(int device, SaveFolderList *, int) { SaveFlow_SaveCustomTeam(device); }

// The keeper mode lives in the kit code and would stay on after this screen, so it is put back
// when the exit is done.
void OnLeave(PanelItem *)
{
    SetKeeperColours(0);
    FePreview_Reset();
}

// The split list's rows: names, numbers and categories, eight a column.
void FindRows()
{
    const struct {
        const char *first, *second;
        Gadget **rows;
    } runs[] = {{"NamesBox", "NamesBox2", nullptr}, {"NumbersBox", "NumbersBox2", s.numbers},
                {"PlayerTypeBox", "PlayerTypeBox2", s.categories}};
    // The names go through a local array because rows holds SelectableButton pointers. A gadget of
    // another type becomes null in the cast at the end.
    Gadget *names[CUSTOMTEAM_PLAYERS] = {};
    for (const auto &run : runs) {
        Gadget **rows = run.rows ? run.rows : names;
        SquadList_TakeRun(s.list, run.first, rows, CUSTOMTEAM_ROWS_PER_COLUMN);
        SquadList_TakeRun(s.list, run.second, rows + CUSTOMTEAM_ROWS_PER_COLUMN, CUSTOMTEAM_ROWS_PER_COLUMN);
    }
    for (int r = 0; r < CUSTOMTEAM_PLAYERS; r++) s.rows[r] = dynamic_cast<SelectableButton *>(names[r]);
}

// The casts rely on these handlers being installed on a Screen, as CustomTeam_Bind does.
void OnEnterItem(PanelItem *item) { CustomTeam_OnEnter(static_cast<Screen *>(item)); }
void OnResumeItem(PanelItem *item) { CustomTeam_OnResume(static_cast<Screen *>(item)); }
void OnTick(PanelItem *item, int, float) { CustomTeam_OnUpdate(static_cast<Screen *>(item)); }
// Returning 1 lets a code pass on to the normal navigation. Back returns 0, since CustomTeam_Back
// has already dealt with it, either by popping the screen or by opening the question.
int OnInput(Screen *, int, int code)
{
    if (code != SCREENINPUT_BACK) return 1;
    CustomTeam_Back();
    return 0;
}
} // namespace

int32_t CustomTeam_GetSelectedIndex() { return s.selected; }
// An id outside the custom range is stored as -100, so SlotOf on the stored id gives a real slot
// or -1.
void CustomTeam_SetSelectedIndex(int32_t id) { s.selected = SlotOf(id) >= 0 ? id : CUSTOMTEAM_NONE_SELECTED; }

void CustomTeam_Recreate(int32_t id)
{
    const int slot = SlotOf(id);
    // Leaves before the head archive is opened, so each open below is paired with its close.
    if (slot < 0) return;
    CustomSquad_OpenHeadArchive();
    CustomSquad_CreateDefaultTeam(slot);
    CustomSquad_CloseHeadArchive();
}

// Counts competitions, not wins: a counter of 3 adds one. Without a competitions table the career
// part is skipped and just the custom cup counter can add to the result; a team without counters
// gives 0.
int CustomTeam_CountTrophies(uint8_t *team, const uint8_t *comps)
{
    const uint8_t *counters = CustomSquad_GetTrophyCounters(team);
    if (!counters) return 0;
    int count = 0;
    for (int c = 0; comps && c < EDITTABLES_COUNTRIES; c++) {
        int32_t n = Read32(comps + EDITTABLES_COUNTRY_BASE + c * EDITTABLES_COUNTRY_BYTES + CUSTOMTEAM_CAREER_COUNT_AT);
        // The entry count comes from table data, so it is held between 0 and the counters each
        // country has; a larger one would run into the next country's counters.
        n = n < 0 ? 0 : n > EDITTABLES_COUNTRY_COMPS ? EDITTABLES_COUNTRY_COMPS : n;
        // Counters lie country after country. With five each, entry 3 of country 2 is counter 5 *
        // 2 + 3 = 13, at byte 52.
        for (int e = 0; e < n; e++) count += Read32(counters + 4 * (EDITTABLES_COUNTRY_COMPS * c + e)) > 0 ? 1 : 0;
    }
    return count + (Read32(counters + 4 * CUSTOMTEAM_CUSTOM_CUP_COUNTER) > 0 ? 1 : 0);
}

void CustomTeam_Bind(Screen *screen)
{
    if (!screen) return;
    s.screen = screen;
    screen->enterHandler = OnEnterItem;
    screen->resumeHandler = OnResumeItem;
    screen->tickHandler = OnTick;
    screen->inputFilter = OnInput;
    screen->popupClosedHandler = CustomTeam_OnPopupResult;
    screen->midDraw = CustomTeam_Draw;
    screen->exitDoneHandler = OnLeave;
}

void CustomTeam_OnEnter(Screen *screen)
{
    s.screen = screen;
    s.changed = 0;
    // Makes the UpdatePreview call at the end load this team's kit, even when no row has the
    // focus.
    s.rebuildKit = 1;
    SetKeeperColours(0);
    FePreview_Reset();
    s.team = CustomSquad_GetTeam(s.selected);
    CopyName();

    FrontEnd_SetMenuSection(CUSTOMTEAM_SECTION);
    Background_SetArchive(FrontEnd_GetSectionArchive());
    if (screen) screen->SetBackgroundName("generic");

    Panel *top = screen ? screen->FindPanel("ButtonsTop") : nullptr;
    s.top = top;
    s.squadType = top ? dynamic_cast<SettingButton *>(top->FindGadget("SquadType")) : nullptr;
    s.name = top ? dynamic_cast<EditableSettingButton *>(top->FindGadget("TeamName")) : nullptr;
    if (SettingButton *b = s.squadType) {
        b->SetChangeCallback(OnTypeChanged);
        b->selectHandler = NextType;
        b->SetColourRaw(FrontEnd_GetMenuColour());
        b->SetItemColour(FrontEnd_GetMenuColour2());
        // The gadget may still hold items from an earlier entry; emptying it first keeps the list
        // at eight.
        b->itemCount = 0;
        for (const char *key : CUSTOMTEAM_SQUAD_TYPE_KEYS) b->AddItem(DIY_LookupTitle(key));
        b->SetSelectedItem(0);
    }
    // Item 0 now differs from the applied type, so the first update with a team generates the
    // squad for it and refreshes the list, rank and stars.
    s.appliedType = -1;

    s.bar.Attach("Tooltip");
    s.bar.HideButton(0);
    s.bar.HideButton(3);
    s.bar.SetButtonText(CUSTOMTEAM_BAR_KIT, "EDIT_KIT");
    s.bar.SetButtonHandler(CUSTOMTEAM_BAR_KIT, OnEditKit);
    s.bar.SetButtonText(CUSTOMTEAM_BAR_SAVE, "SAVE_AND_CONTINUE");
    s.bar.SetButtonHandler(CUSTOMTEAM_BAR_SAVE, OnSave);
    s.bar.SetButtonPosition(CUSTOMTEAM_BAR_KIT, CUSTOMTEAM_KIT_X, s.bar.GetButtonY(CUSTOMTEAM_BAR_KIT));
    s.bar.SetButtonPosition(CUSTOMTEAM_BAR_SAVE, CUSTOMTEAM_SAVE_X, s.bar.GetButtonY(CUSTOMTEAM_BAR_SAVE));
    s.bar.LinkButtons();
    s.bar.SelectButton(CUSTOMTEAM_BAR_SAVE, 0);

    if (EditableSettingButton *b = s.name) {
        b->SetItemColour(FrontEnd_GetMenuColour2());
        b->SetColour(FrontEnd_GetMenuColour());
        b->SetTextByKey("TEAM_NAME");
        b->itemCount = 0;
        b->AddItem(s.teamName);
        b->SetSelectedItem(0);
        EditBuffer &buffer = b->editBox.buffer;
        buffer.SetCharFlags(CUSTOMTEAM_NAME_CHAR_FLAGS);
        // The automatic case would lower the name's first letter: it keeps
        // the case it is typed in, as in every other name box.
        buffer.SetCharFlagsAt(EDITCHAR_CAPITAL, 0);
        buffer.SetMaxLength(CUSTOMTEAM_NAME_CHARS);
        buffer.SetCursor(0);
        b->editBox.SetWidth(CUSTOMTEAM_NAME_WIDTH);
        // Drops a flag left from an earlier visit, which the first update would take for a newly
        // typed name.
        b->edited = 0;
        b->RefreshEditText();
    }

    SquadSelect_SetTeam(s.selected);
    s.list = screen ? screen->FindPanel("TeamList") : nullptr;
    FindRows();
    if (s.list && screen) {
        screen->SetPortPanel(s.list, 0);
        if (s.rows[0]) s.list->SetFocus(s.rows[0]);
    }
    // A press does two things: CustomTeam_OnPlayer hands the player over, and the branch id names
    // the screen to open. The handler itself pushes nothing.
    for (SelectableButton *row : s.rows) {
        if (!row) continue;
        row->selectHandler = CustomTeam_OnPlayer;
        row->branchId = (uint32_t)FeString_Hash("CustPlayEd");
    }

    s.trophies = CustomTeam_CountTrophies(s.team, FrontEnd_GetCompsTable());
    Panel *details = screen ? screen->FindPanel("TeamDetails") : nullptr;
    for (int i = 0; i < 4; i++) {
        char name[16];
        std::snprintf(name, sizeof name, "UnlockText%d", i + 1);
        s.unlockText[i] = details ? dynamic_cast<TextBox *>(details->FindGadget(name)) : nullptr;
    }
    s.stars = details ? dynamic_cast<StarsBox *>(details->FindGadget("UnlockStars")) : nullptr;
    s.unlockSpr = details ? details->FindGadget("UnlockSpr") : nullptr;
    SetText(0, s.teamName);
    if (s.unlockText[1]) s.unlockText[1]->SetTextByKey("RATING");
    std::snprintf(s.texts[3], sizeof s.texts[3], "%s %i", DIY_LookupTitle("TROPHIES_WON"), s.trophies);
    SetText(3, s.texts[3]);
    ShowRankAndStars();
    if (s.unlockSpr) s.unlockSpr->SetHidden(true);
    UpdatePreview();
}

// Coming back from the kit or player editor counts as a change whether or not something was
// altered there, so Back will ask. The kit is reloaded for the same reason, and the preview is
// reset unless the player editor asked to keep it.
void CustomTeam_OnResume(Screen *)
{
    s.changed = 1;
    s.rebuildKit = 1;
    SetKeeperColours(0);
    if (!CustPlayEd_IsKeepPreview()) FePreview_Reset();
    CustPlayEd_ClearKeepPreview();
    RefreshList();
    UpdatePreview();
}

void CustomTeam_OnUpdate(Screen *)
{
    // A name typed and confirmed.
    if (s.name && s.name->edited) {
        s.name->edited = 0;
        CustomTeam_OnNameEntered();
    }
    // Without the setting the type falls back to the applied one, so nothing is generated.
    const int type = s.squadType ? s.squadType->GetSelectedItem() : s.appliedType;
    if (s.squadType && type != s.appliedType && s.team) {
        // Replaces the squad in the live record. appliedType is set right after it; otherwise each
        // update would generate the squad again.
        EditTables_GenerateSquad(s.team, type);
        s.appliedType = type;
        RefreshList();
        ShowRankAndStars();
    }
    UpdatePreview();
    s.bar.UpdateHighlight();
    if (s.name && s.top && s.top->GetFocused() == s.name) CustomTeam_UpdateTooltip();
}

void CustomTeam_Back()
{
    if (s.changed) {
        Popup_Request(CUSTOMTEAM_POPUP_X, CUSTOMTEAM_POPUP_Y, "Popup_YN", CUSTOMTEAM_POPUP_CANCEL, "OPTCANCELASK", nullptr,
                      "No", 0, 0, 0);
        return;
    }
    ScreenStack_Pop(1);
}

// Any answer but yes leaves the screen as it is, with the edits still in place.
void CustomTeam_OnPopupResult(Screen *, int id, int answer)
{
    if (answer != CUSTOMTEAM_ANSWER_YES) return;
    const int slot = SlotOf(s.selected);
    if (id == CUSTOMTEAM_POPUP_CANCEL) {
        // Every edit since entry goes: the team is what was last saved. A
        // team never saved has default content and is not in use.
        if (slot >= 0 && CustomSquad_HasSaved()) {
            CustomSquad_RevertTeam(slot);
        } else if (slot >= 0) {
            CustomTeam_Recreate(s.selected);
            if (uint8_t *team = CustomSquad_GetTeam(s.selected)) team[CUSTOMSQUAD_TEAM_IN_USE] = 0;
        }
        Audio_PlaySound(AUDIO_SOUND_BACK);
        ScreenStack_Pop(1);
        return;
    }
    if (id == CUSTOMTEAM_POPUP_SAVE) {
        // Set before the save flow starts, so the record being saved already carries the mark.
        if (s.team) s.team[CUSTOMSQUAD_TEAM_IN_USE] = 1;
        SaveFlow_Start(SAVEFLOW_SAVE, SAVEFLOW_RETURN_HIDE_AND_RETURN, SAVEKIND_CUSTOM_SQUAD, SAVEFOLDER_MAIN,
                       SAVEFLOW_TEAM_NONE, SaveDone, SAVEFLOW_GROUP_NONE);
        FePreview_Reset();
    }
}

void CustomTeam_OnNameEntered()
{
    EditableSettingButton *b = s.name;
    if (!b) return;
    // Cuts the text to 14 characters; with the terminator that fits the 16-byte buffer.
    std::snprintf(s.teamName, sizeof s.teamName, "%.*s", CUSTOMTEAM_STORED_NAME_CHARS, b->editBox.buffer.GetText());
    // The edit box leaves a blank where its cursor stood.
    for (size_t n = std::strlen(s.teamName); n > 0 && s.teamName[n - 1] == ' '; n--) s.teamName[n - 1] = 0;
    // The list is rebuilt with a single item, so an older index above 0 falls back to 0.
    const int item = b->GetSelectedItem();
    b->itemCount = 0;
    b->AddItem(s.teamName);
    b->SetSelectedItem(item < b->itemCount ? item : 0);
    CustomSquad_SetTeamName(SlotOf(s.selected), s.teamName);
    SetText(0, s.teamName);
    s.changed = 1;
    CustomTeam_UpdateTooltip();
}

// Two tooltip lines change together. While the name is typed, the screen's line loses its save
// hint and the box's line offers "OK"; otherwise they show the save hint and the edit hint.
void CustomTeam_UpdateTooltip()
{
    EditableSettingButton *b = s.name;
    if (!b) return;
    const bool editing = b->IsEditing();
    if (s.screen)
        if (const char **line = Tooltip_GetLine(s.screen->tooltipLine))
            line[1] = editing ? nullptr : DIY_LookupTitle("SAVE_AND_CONTINUE");
    // Runs before the box's first entry is written, so the text chosen below is the one that
    // stays.
    EditableSettingButton_UpdateTooltips(b);
    if (const char **line = Tooltip_GetLine(b->tooltipLine)) line[0] = DIY_LookupTitle(editing ? "OK" : "EDIT_NAME_TT");
}

void CustomTeam_OnPlayer(SelectableButton *row)
{
    int r = -1;
    // A null row is refused, as it would match the entry of a missing row.
    for (int i = 0; i < CUSTOMTEAM_PLAYERS; i++)
        if (row && row == s.rows[i]) r = i;
    if (r < 0) return;
    const TextBox *second = dynamic_cast<const TextBox *>(s.categories[r]);
    const TextBox *number = dynamic_cast<const TextBox *>(s.numbers[r]);
    CustPlayEd_SetContext(row->GetText(), second ? second->GetText() : nullptr, number ? number->GetText() : nullptr,
                          s.team, CUSTPLAYED_MODE_TEAM);
    FePreview_Reset();
}

// Drawn between the screen's own layers. The depth is cleared first so that depth values already
// written cannot hide the model, and nothing is drawn while a popup is open.
void CustomTeam_Draw(Screen *screen)
{
    if (screen && screen->popupCount > 0) return;
    FrontEnd_ClearDepth();
    FePreview_Draw(0, 0);
}

int CustomTeam_IsChanged() { return s.changed; }
int CustomTeam_GetTrophyCount() { return s.trophies; }
int CustomTeam_GetAppliedType() { return s.appliedType; }
