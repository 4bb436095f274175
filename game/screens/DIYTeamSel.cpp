/*
 * Lets the player fill a competition's grid with teams, each run by a human or the computer. The
 * setting buttons write their choice into the shared DIY setup, from which DIYTeamSel_Refresh
 * rebuilds the sorted club list and redraws the list page and the mini grid of picks. Presses in
 * either grid change the pick array and then refresh. DIYTeamSel_Bind must run before entry, since
 * it finds the gadgets. The done handler checks the picks and passes them on to start the
 * competition.
 */
#include "game/screens/DIYTeamSel.h"

#include "Core/system/Random.h"
#include "Core/text/Language.h"
#include "game/data/Competition.h"
#include "game/data/CustomSquad.h"
#include "game/data/EditTables.h"
#include "game/data/GameData.h"
#include "game/data/WorldDb.h"
#include "game/presentation/audio/Audio.h"
#include "game/screens/CustomTeam.h"
#include "game/screens/DIY.h"
#include "game/screens/PreMatchV.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Popup.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/gadgets/Background.h"
#include "game/ui/gadgets/GameGadget.h"
#include "game/ui/gadgets/SettingButton.h"
#include "game/ui/gadgets/Tooltip.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace {
constexpr float kPopupX = 320.0f, kPopupY = 256.0f;
constexpr int kTooltipSelectLine = 10, kTooltipToggleLine = 1, kTooltipRandomLine = 2;
constexpr float kListTop = 88.0f, kListRow = 8.0f;

// One static state serves all the handlers. The picks are packed: entries 0 to pickCount - 1 are
// in use, and humanCount equals the number of them in the human state. Code that changes a pick
// has to keep both counts in step.
struct State {
    int32_t clubs[DIYTEAMSEL_LIST_CAPACITY];
    int32_t clubCount;
    DiyGridPick picks[DIYTEAMSEL_PICKS];
    int32_t pickCount;
    int32_t humanCount;
    int32_t page;
    // Ticks since the arrows were last refreshed; when it runs over its top, DIYTeamSel_OnUpdate
    // puts the normal arrow sprites back.
    int32_t arrowCounter;
    int32_t countdown;
    bool shown;
    Gadget *lastFocus;
    // Resting positions taken in DIYTeamSel_Bind. Later moves start from these and not from the
    // current position, so repeated moves do not add up.
    float headerY, headerH, listY;
    Screen *screen;
    Panel *list, *type, *mini, *button;
    SelectableButton *boxes[DIYTEAMSEL_PAGE];
    StarsBox *stars[DIYTEAMSEL_PAGE];
    SelectableButton *minis[DIYTEAMSEL_MINI_SLOTS];
    SettingButton *teamType, *region, *country, *league;
    Gadget *upArrow, *downArrow;
    // Room for three letters and a terminator for each mini box.
    char miniText[DIYTEAMSEL_MINI_SLOTS][4];
    char title[96];
    TooltipBar bar;
};
State s;

DiySetup *Setup() { return DIY_GetSetup(); }
bool Custom() { return Setup()->custom == 1; }
// Clamps the team count to 0..DIYTEAMSEL_PICKS, so the rest of the code can compare it with
// pickCount without asking for more picks than the array holds.
int Required() { return Setup()->teamCount < 0 ? 0 : Setup()->teamCount > DIYTEAMSEL_PICKS ? DIYTEAMSEL_PICKS : Setup()->teamCount; }

void Show(Gadget *g, bool on)
{
    if (g) g->SetHidden(!on);
}

int Item(SettingButton *g) { return g ? g->GetSelectedItem() : 0; }

template <class T> void FindGrid(Panel *panel, const char *name, T **out, int count)
{
    for (int i = 0; i < count; i++) {
        char cell[48];
        // The first cell carries the bare name and the others a column and row suffix, counted row
        // by row. With three columns, index 4 of "TeamBox" is "TeamBox_01_01". Cells that are
        // missing or of another type become null, which the users of the grid check for.
        if (i == 0) std::snprintf(cell, sizeof cell, "%s", name);
        else std::snprintf(cell, sizeof cell, "%s_%02d_%02d", name, i % DIYTEAMSEL_COLUMNS, i / DIYTEAMSEL_COLUMNS);
        out[i] = panel ? dynamic_cast<T *>(panel->FindGadget(cell)) : nullptr;
    }
}

// The mini grid fills column by column: its boxes by slot.
void FindMini(Panel *panel)
{
    for (int i = 0; i < DIYTEAMSEL_MINI_SLOTS; i++) {
        // With 11 rows, slot 12 is column 1, row 1, hence "SmallBox_01_01".
        const int c = i / DIYTEAMSEL_ROWS, r = i % DIYTEAMSEL_ROWS;
        char cell[48];
        if (i == 0) std::snprintf(cell, sizeof cell, "SmallBox");
        else std::snprintf(cell, sizeof cell, "SmallBox_%02d_%02d", c, r);
        s.minis[i] = panel ? Gadget_AsSelectable(panel->FindGadget(cell)) : nullptr;
    }
}

// Returns -1 for a null gadget even though the list may hold null entries, so a missing focus
// never matches a missing box.
int IndexOf(SelectableButton *const *list, int n, const Gadget *g)
{
    for (int i = 0; i < n; i++)
        if (g && list[i] == g) return i;
    return -1;
}

// Returns the index of the club's pick, or -1. Callers use it before AppendPick to keep a club
// from being picked twice.
int FindPick(int32_t id)
{
    for (int i = 0; i < s.pickCount; i++)
        if (s.picks[i].clubId == id) return i;
    return -1;
}

void RemovePick(int i)
{
    if (i < 0 || i >= s.pickCount) return;
    // The last pick of custom mode is the custom team: never removed.
    if (Custom() && s.pickCount <= 1) return;
    // Counted down before the shift below overwrites this entry's state.
    if (s.picks[i].state == DIYPICK_HUMAN) s.humanCount--;
    // Closing the gap keeps the picks packed and in order, so the mini grid shows no hole.
    // Removing index 1 of four moves 2 and 3 to 1 and 2 and then clears index 3.
    for (int k = i; k + 1 < s.pickCount; k++) s.picks[k] = s.picks[k + 1];
    s.picks[--s.pickCount] = {-1, DIYPICK_EMPTY};
}

// Drops the pick silently when the array is full, and does not look for duplicates itself.
void AppendPick(int32_t id, int32_t state)
{
    if (s.pickCount >= DIYTEAMSEL_PICKS) return;
    s.picks[s.pickCount++] = {id, state};
    if (state == DIYPICK_HUMAN) s.humanCount++;
}

// A press on a pick: computer to human, human out (custom mode: computer
// out, the custom team stays).
void PressPick(int i)
{
    // The index must be that of a pick in use; both callers make sure of it.
    DiyGridPick &p = s.picks[i];
    if (Custom()) {
        if (p.state == DIYPICK_COMPUTER) RemovePick(i);
        return;
    }
    if (p.state == DIYPICK_COMPUTER) {
        p.state = DIYPICK_HUMAN;
        s.humanCount++;
    } else {
        RemovePick(i);
    }
}

void FillRegions()
{
    if (!s.region) return;
    s.region->itemCount = 0;
    for (int r = 0; r < NATIONAL_REGIONS; r++) s.region->AddItemByKey(PreMatchV_GetNationalRegion(r)->name);
    s.region->SetSelectedItem(DIYTEAMSEL_EUROPE);
    // The setup is set along with the button, since DIYTeamSel_OnChoiceChanged compares the two
    // and would otherwise see a change the player did not make.
    Setup()->region = DIYTEAMSEL_EUROPE;
}

void FillCountries()
{
    if (!s.country) return;
    s.country->itemCount = 0;
    for (int c = 0; c < DIYTEAMSEL_RANDOM_REGIONS; c++) s.country->AddItem(WorldDb_GetCountryName(c));
    s.country->SetSelectedItem(0);
}

// The item index is used directly as the league number in the club lookup, so the order of the two
// club items matters. National teams have the single item "ALL".
void FillLeagues()
{
    if (!s.league) return;
    s.league->itemCount = 0;
    s.league->SetTextByKey("LEAGUE");
    if (Setup()->teamType == DIY_TEAMTYPE_CLUB || Custom()) {
        s.league->AddItemByKey("LEAGUE1");
        s.league->AddItemByKey("LEAGUE2");
    } else {
        s.league->AddItemByKey("ALL");
    }
    s.league->SetSelectedItem(0);
}

// Country and region exclude each other: clubs are listed by country and national teams by region.
void Visibility()
{
    const bool club = Setup()->teamType == DIY_TEAMTYPE_CLUB || Custom();
    Show(s.country, club);
    Show(s.region, !club);
}

// The chosen list's ids, at most the 32 the list holds, sorted by name.
void BuildList()
{
    // A longer list is sorted whole and its first 32 by name are kept.
    static int32_t all[DIYTEAMSEL_SORT_CAPACITY];
    int n = 0;
    const DiySetup *d = Setup();
    if (d->teamType == DIY_TEAMTYPE_CLUB || Custom()) {
        const int count = WorldDb_GetGroupClubCount(d->country, d->league);
        for (int i = 0; i < count && n < DIYTEAMSEL_SORT_CAPACITY; i++) all[n++] = WorldDb_GetGroupClub(d->country, d->league, i);
    } else if (const NationalRegion *row = PreMatchV_GetNationalRegion(d->region)) {
        // A region's row ends at the first -1, or at its full length when it has none.
        for (int i = 0; i < NATIONAL_REGION_TEAMS && row->teams[i] != -1; i++) all[n++] = row->teams[i];
    }
    // Sorting comes before the cut to the list's capacity; cutting first would keep whichever
    // clubs came first in the data.
    std::qsort(all, (size_t)n, sizeof(int32_t), FrontEnd_CompareClubNames);
    for (int32_t &id : s.clubs) id = -1;
    s.clubCount = n < DIYTEAMSEL_LIST_CAPACITY ? n : DIYTEAMSEL_LIST_CAPACITY;
    for (int i = 0; i < s.clubCount; i++) s.clubs[i] = all[i];
}

// Averages the stars of a squad in whole numbers, rounding down: 4, 3 and 4 give 11 / 3 = 3.
// Negative ids are taken from the custom squads instead, giving 0 when no team is found. An empty
// squad also gives 0.
int32_t AverageStars(int32_t clubId)
{
    if (clubId < 0) {
        const uint8_t *team = CustomSquad_GetTeam(clubId);
        return team ? EditTables_GetSquadAverageStars(team) : 0;
    }
    int32_t squad[WORLDDB_SQUAD_SIZE];
    // Filled with -1 beforehand so that the loop below stops at the first entry that was not
    // filled.
    for (int32_t &id : squad) id = -1;
    WorldDb_GetClubPlayerIds(clubId, squad);
    int32_t sum = 0;
    int n = 0;
    while (n < WORLDDB_SQUAD_SIZE && squad[n] != -1) {
        const int32_t stars = EditTables_GetPlayerStars(squad[n++]);
        // A player with negative stars adds nothing but still counts in the divisor: -1 and 4 give
        // 4 / 2 = 2.
        sum += stars > 0 ? stars : 0;
    }
    return n ? sum / n : 0;
}

// A negative index means the club is not picked and gives the neutral menu colour.
uint32_t PickColour(int pick)
{
    if (pick < 0) return FrontEnd_GetMenuColour2();
    return s.picks[pick].state == DIYPICK_HUMAN ? DIYTEAMSEL_HUMAN_COLOUR : DIYTEAMSEL_COMPUTER_COLOUR;
}

// A null key clears the line. Nothing happens without a button or without tooltip lines for it.
void SetLine(SelectableButton *b, int line, const char *key)
{
    const char **l = b ? Tooltip_GetLine(b->tooltipLine) : nullptr;
    if (l) l[line] = key;
}

void OnEnterItem(PanelItem *item) { DIYTeamSel_OnEnter(static_cast<Screen *>(item)); }
void OnTick(PanelItem *item, int, float) { DIYTeamSel_OnUpdate(static_cast<Screen *>(item)); }
void OnExitDone(PanelItem *) {}

void PageUp(SelectableButton *)
{
    if (s.page > 0) s.page--;
    // The highlight is temporary: the refresh below restarts the arrow counter, and
    // DIYTeamSel_OnUpdate restores the plain sprite when it runs out.
    if (s.upArrow) s.upArrow->SetSprite(GADGET_STATE_NORMAL, "UpArrowHighlight");
    DIYTeamSel_Refresh();
}

void PageDown(SelectableButton *)
{
    // Moves on only if at least one club lies beyond the current page, so a list that exactly
    // fills the page has no next one.
    if (s.page * DIYTEAMSEL_PAGE + DIYTEAMSEL_PAGE < s.clubCount) s.page++;
    if (s.downArrow) s.downArrow->SetSprite(GADGET_STATE_NORMAL, "DownArrowHighlight");
    DIYTeamSel_Refresh();
}
} // namespace

// Clears the picks, the club list and the setup's choices, but keeps the gadgets found by
// DIYTeamSel_Bind. Entering the screen does not clear the picks, so a fresh selection depends on
// this call.
void DIYTeamSel_ResetState()
{
    for (int32_t &id : s.clubs) id = -1;
    for (DiyGridPick &p : s.picks) p = {-1, DIYPICK_EMPTY};
    s.clubCount = s.pickCount = s.humanCount = s.page = 0;
    DiySetup *setup = DIY_GetSetup();
    setup->teamType = setup->region = setup->country = setup->league = 0;
    setup->unused = 0;
    setup->editTables = GameData::GetEditTables();
}

void DIYTeamSel_Bind(Screen *screen)
{
    if (!screen) return;
    s.screen = screen;
    screen->enterHandler = OnEnterItem;
    screen->resumeHandler = OnEnterItem;
    screen->inputFilter = DIYTeamSel_FilterInput;
    screen->popupClosedHandler = DIYTeamSel_OnPopupResult;
    screen->tickHandler = OnTick;
    screen->exitDoneHandler = OnExitDone;
    if (Panel *header = screen->FindPanel("Header")) {
        // Saved as an absolute position that each entry applies again: a header found at 40 is put
        // at 30 every time instead of creeping upwards.
        s.headerY = header->y - 10.0f;
        // Also serves as the sign that a header was found, since entry moves it only when this
        // height is above zero.
        s.headerH = header->GetBoundsHeight() + 10.0f;
    }
    s.list = screen->FindPanel("TeamList");
    s.type = screen->FindPanel("DIYSelType");
    s.mini = screen->FindPanel("DIYMiniBox");
    s.button = screen->FindPanel("DIYButton");
    if (s.list) s.listY = s.list->y;
    FindGrid<SelectableButton>(s.list, "TeamBox", s.boxes, DIYTEAMSEL_PAGE);
    FindGrid<StarsBox>(s.list, "StarBox", s.stars, DIYTEAMSEL_PAGE);
    FindMini(s.mini);
    s.teamType = s.type ? dynamic_cast<SettingButton *>(s.type->FindGadget("TeamType")) : nullptr;
    s.region = s.type ? dynamic_cast<SettingButton *>(s.type->FindGadget("Region")) : nullptr;
    s.country = s.type ? dynamic_cast<SettingButton *>(s.type->FindGadget("Country")) : nullptr;
    s.league = s.type ? dynamic_cast<SettingButton *>(s.type->FindGadget("Competition")) : nullptr;
    s.upArrow = s.list ? s.list->FindGadget("UpArrow") : nullptr;
    s.downArrow = s.list ? s.list->FindGadget("DownArrow") : nullptr;
    if (s.teamType) {
        s.teamType->itemCount = 0;
        s.teamType->AddItemByKey("INTERNATIONAL");
        s.teamType->AddItemByKey("CLUB");
    }
    // The comma joins both assignments under the one null check, so splitting them needs braces.
    for (SettingButton *g : {s.teamType, s.region, s.country, s.league})
        if (g) g->selectHandler = DIYTeamSel_OnSettingSelect, g->SetChangeCallback(DIYTeamSel_OnChoiceChanged);
    for (SelectableButton *b : s.boxes)
        if (b) b->selectHandler = DIYTeamSel_OnTeamPressed;
    for (SelectableButton *b : s.minis)
        if (b) b->selectHandler = DIYTeamSel_OnMiniPressed;
    if (SelectableButton *up = Gadget_AsSelectable(s.upArrow)) up->selectHandler = PageUp;
    if (SelectableButton *down = Gadget_AsSelectable(s.downArrow)) down->selectHandler = PageDown;
    if (SelectableButton *cont = s.button ? Gadget_AsSelectable(s.button->FindGadget("ContBut")) : nullptr)
        cont->selectHandler = DIYTeamSel_OnDone;
    screen->SetBackgroundName("team_sel");
}

// Serves both entry and resume, so everything in it has to stand being run again while picks
// exist.
void DIYTeamSel_OnEnter(Screen *screen)
{
    s.screen = screen;
    if (!screen) return;
    if (s.list) {
        screen->SetPortPanel(s.list, 0);
        if (s.boxes[0]) s.list->SetFocus(s.boxes[0]);
    }
    const int kind = Setup()->kind;
    if (kind == DIY_KIND_CUP || kind == DIY_KIND_LEAGUE || kind == DIY_KIND_TOURNAMENT) {
        FrontEnd_SetMenuSection(DIY_SECTION);
        Background_SetArchive(FrontEnd_GetSectionArchive());
        screen->SetColourRaw(FrontEnd_GetMenuColour1());
        if (Gadget *box = screen->FindPanelGadget("Header", "TitleBox")) {
            box->SetColourRaw(Custom() ? FrontEnd_GetSectionColour(DIY_CAREER_SECTION, 0) : FrontEnd_GetMenuColour());
            box->SetColourSet(true);
        }
        if (Gadget *g = s.mini ? s.mini->FindGadget("GridBox") : nullptr) g->SetColourRaw(FrontEnd_GetMenuColour1());
        if (Gadget *g = s.type ? s.type->FindGadget("ButtonBox") : nullptr) g->SetColourRaw(FrontEnd_GetMenuColour1());
        if (Gadget *g = s.list ? s.list->FindGadget("BGBox") : nullptr) g->SetColourRaw(FrontEnd_GetMenuColour1());
        if (Gadget *g = s.button ? s.button->FindGadget("Backbox") : nullptr) g->SetColourRaw(FrontEnd_GetMenuColour());
    }
    s.bar.Attach("Tooltip");
    s.bar.HideButton(0);
    s.bar.HideButton(3);
    s.bar.SetButtonText(DIYTEAMSEL_BAR_RANDOM, "RANDOM");
    s.bar.SetButtonHandler(DIYTEAMSEL_BAR_RANDOM, DIYTeamSel_FillRandom);
    s.bar.SetButtonText(DIYTEAMSEL_BAR_DONE, "DONE");
    s.bar.SetButtonHandler(DIYTEAMSEL_BAR_DONE, DIYTeamSel_OnDone);
    s.bar.LinkButtons();
    s.bar.Layout();
    s.bar.SelectButton(DIYTEAMSEL_BAR_DONE, 0);
    // The title reads as the fill text, the number of teams needed and the teams text. It stays
    // visible until the countdown ends.
    if (TextBox *title = s.button ? dynamic_cast<TextBox *>(s.button->FindGadget("Title")) : nullptr) {
        std::snprintf(s.title, sizeof s.title, "%s %d %s", Language_GetString("FILL_GRID", LANGUAGE_FRONTEND), Required(),
                      Language_GetString("TEAMS", LANGUAGE_FRONTEND));
        title->SetText(s.title);
        title->SetHidden(false);
    }
    for (const char *name : {"ContBut", "Backbox", "ShadowboxBut", "Shadowbox"})
        Show(s.button ? s.button->FindGadget(name) : nullptr, false);
    if (Panel *header = screen->FindPanel("Header"))
        if (s.headerH > 0.0f) header->SetPosition(header->x, s.headerY);
    if (Setup()->headerKey && Setup()->headerKey[0])
        if (TextBox *t = dynamic_cast<TextBox *>(screen->FindPanelGadget("Header", "TitleText"))) t->SetTextByKey(Setup()->headerKey);

    // Built again on each entry because the custom flag may differ from the one at binding. In
    // custom mode "CLUB" is the only item and so has index 0, which is why
    // DIYTeamSel_OnChoiceChanged does not use the index there.
    if (s.teamType) {
        s.teamType->itemCount = 0;
        if (!Custom()) s.teamType->AddItemByKey("INTERNATIONAL");
        s.teamType->AddItemByKey("CLUB");
        s.teamType->SetItemAlpha(255);
        s.teamType->SetSelectedItem(0);
    }
    for (SettingButton *g : {s.region, s.country, s.league}) {
        if (!g) continue;
        g->SetColourRaw(FrontEnd_GetMenuColour());
        g->SetItemColour(FrontEnd_GetMenuColour2());
        g->SetItemAlpha(255);
    }
    // Set before any choice is handled; otherwise the first one would look like a change of team
    // type and reset the country and league.
    if (Custom()) Setup()->teamType = DIY_TEAMTYPE_CLUB;
    FillRegions();
    FillCountries();
    FillLeagues();
    const int32_t custom = CustomTeam_GetSelectedIndex();
    // The search keeps a resume from adding the custom team again. Added to an empty array it
    // takes index 0, the pick that the mini grid refuses to change in custom mode.
    if (Custom() && custom != CUSTOMTEAM_NONE_SELECTED && FindPick(custom) < 0) AppendPick(custom, DIYPICK_HUMAN);
    Visibility();
    DIYTeamSel_Refresh();
    screen->SetBackgroundName("team_sel");
    // The panels stay closed while the title is shown; DIYTeamSel_OnUpdate opens them when the
    // countdown set below reaches zero.
    if (s.list) Panel_KeepClosed(s.list);
    if (s.type) Panel_KeepClosed(s.type);
    s.shown = false;
    s.lastFocus = nullptr;
    s.countdown = DIYTEAMSEL_TITLE_FRAMES;
}

void DIYTeamSel_OnUpdate(Screen *screen)
{
    s.bar.UpdateHighlight();
    if (++s.arrowCounter > DIYTEAMSEL_ARROW_COUNTER_TOP) {
        s.arrowCounter = 0;
        if (s.upArrow) s.upArrow->SetSprite(GADGET_STATE_NORMAL, "UpArrow");
        if (s.downArrow) s.downArrow->SetSprite(GADGET_STATE_NORMAL, "DownArrow");
    }
    // Counted down before the test, so a countdown of 3 opens the panels on the third tick. The
    // shown flag makes the opening happen once per entry.
    if (s.countdown > 0) s.countdown--;
    if (s.countdown == 0 && !s.shown) {
        s.shown = true;
        Panel_Show(s.list);
        Panel_Show(s.type);
        Show(s.button ? s.button->FindGadget("Title") : nullptr, false);
    }
    Panel *active = screen ? screen->GetPortPanelRecord(0) : nullptr;
    Gadget *focused = active ? active->GetFocused() : nullptr;
    // Tooltips are rewritten only when the focus moves. A press that changes a pick under an
    // unchanged focus therefore has to call DIYTeamSel_UpdateTooltip itself.
    if (focused != s.lastFocus) {
        s.lastFocus = focused;
        DIYTeamSel_UpdateTooltip();
    }
}

int DIYTeamSel_FilterInput(Screen *, int, int code)
{
    if (code != SCREENINPUT_BACK) return 1;
    Audio_PlaySound(AUDIO_SOUND_BACK);
    ScreenStack_Pop(1);
    return 0;
}

void DIYTeamSel_OnPopupResult(Screen *, int id, int answer)
{
    if (id == DIYTEAMSEL_POPUP_LEAVE && answer == 1) ScreenStack_Pop(1);
}

void DIYTeamSel_OnSettingSelect(SelectableButton *button)
{
    SettingButton *g = dynamic_cast<SettingButton *>(button);
    if (!g || g->GetItemCount() <= 0) return;
    const int next = g->GetSelectedItem() + 1;
    // Steps to the next item and wraps round: with two items, 1 goes back to 0.
    g->SetSelectedItem(next >= g->GetItemCount() ? 0 : next);
    DIYTeamSel_OnChoiceChanged();
}

void DIYTeamSel_OnChoiceChanged()
{
    DiySetup *d = Setup();
    bool changed = true;
    // Each call handles the first difference found between the buttons and the setup, in the order
    // type, country, region, league. A choice resets the narrower ones below it, so the order of
    // the branches matters.
    const int type = Custom() ? DIY_TEAMTYPE_CLUB : Item(s.teamType);
    if (s.teamType && type != d->teamType) {
        d->teamType = type;
        d->region = d->country = d->league = 0;
        FillRegions();
        // FillRegions has just selected Europe in both places; after a change of type the setup
        // and the button are both put on region 0 instead.
        d->region = 0;
        if (s.region) s.region->SetSelectedItem(0);
        FillCountries();
        FillLeagues();
    } else if (s.country && Item(s.country) != d->country) {
        d->country = Item(s.country);
        // FillLeagues selects item 0, so the setup's league has to go to 0 with it.
        d->league = 0;
        FillLeagues();
    } else if (s.region && Item(s.region) != d->region) {
        d->region = Item(s.region);
        d->league = 0;
        FillLeagues();
    } else if (s.league && Item(s.league) != d->league) {
        d->league = Item(s.league);
    } else {
        changed = false;
    }
    // The new list may be shorter, so an old page number could point past its end.
    s.page = 0;
    Visibility();
    DIYTeamSel_Refresh();
    if (changed && s.list && s.boxes[0]) s.list->SetFocus(s.boxes[0]);
}

// Picks the smallest number of columns that holds n teams: 8 gives one column of 8, 16 gives two
// of 8, 13 gives two of 7, and 24 gives three full columns of 11. Either output may be null.
void DIYTeamSel_MiniShape(int n, int *columns, int *rows)
{
    int c = 3, r = DIYTEAMSEL_ROWS;
    if (n <= DIYTEAMSEL_ROWS) c = 1, r = n;
    else if (n <= 2 * DIYTEAMSEL_ROWS) c = 2, r = (n + 1) / 2;
    if (columns) *columns = c;
    if (rows) *rows = r;
}

// For 16 teams, slots 0 to 7 are picks 0 to 7, slots 8 to 10 give -1, and slot 11 gives 11 - (11 -
// 8) = 8. The result can reach n or more: with 13 teams slot 17 gives 13, so callers have to check
// the upper end. With one or three columns the slot is the pick.
int DIYTeamSel_MiniSlotToPick(int slot, int n)
{
    // Two columns of c rows fill slots 0..c-1 and 11..11+c-1: the second
    // column's picks follow the first's directly.
    if (n >= DIYTEAMSEL_ROWS + 1 && n <= 2 * DIYTEAMSEL_ROWS) {
        const int c = (n + 1) / 2;
        if (slot >= DIYTEAMSEL_ROWS) return slot - (DIYTEAMSEL_ROWS - c);
        if (slot >= c) return -1;
    }
    return slot;
}

void DIYTeamSel_Refresh()
{
    // Rebuilt from the setup on every refresh, so callers only change the setup, the page or the
    // picks and then call this method.
    BuildList();
    for (int i = 0; i < DIYTEAMSEL_PAGE; i++) {
        const int slot = s.page * DIYTEAMSEL_PAGE + i;
        const bool on = slot < s.clubCount;
        const int pick = on ? FindPick(s.clubs[slot]) : -1;
        if (StarsBox *st = s.stars[i]) {
            st->SetHidden(!on);
            if (on) st->SetValue((float)AverageStars(s.clubs[slot]));
            st->SetColourRaw(FrontEnd_GetMenuColour2());
        }
        if (SelectableButton *b = s.boxes[i]) {
            b->SetHidden(!on);
            if (on) b->SetText(WorldDb_GetClubName(s.clubs[slot]));
            b->SetColourRaw(PickColour(pick));
        }
    }
    const bool up = s.page > 0, down = s.page * DIYTEAMSEL_PAGE + DIYTEAMSEL_PAGE < s.clubCount;
    Show(s.upArrow, up);
    Show(s.downArrow, down);
    if (s.list) {
        Gadget *f = s.list->GetFocused();
        // An arrow that has just been hidden must not keep the focus, so it goes to the first box.
        if ((!up && f == s.upArrow) || (!down && f == s.downArrow)) {
            if (s.boxes[0]) s.list->SetFocus(s.boxes[0]);
        }
    }
    s.arrowCounter = DIYTEAMSEL_ARROW_COUNTER_START;
    // The list's backdrop fits the rows shown.
    int shown = s.clubCount - s.page * DIYTEAMSEL_PAGE;
    // Clamped because the count left from this page on can exceed one page.
    shown = shown < 0 ? 0 : shown > DIYTEAMSEL_PAGE ? DIYTEAMSEL_PAGE : shown;
    // Adding 2 rounds up when there are three columns: 7 clubs give 9 / 3 = 3 rows.
    int rows = (shown + 2) / DIYTEAMSEL_COLUMNS;
    if (rows > DIYTEAMSEL_ROWS) rows = DIYTEAMSEL_ROWS;
    if (s.list) {
        // A short list sits lower: 5 rows shift it by 88 - 8 * 5 = 48. At 11 rows the formula
        // would give no shift, which matches the full list's resting place.
        s.list->SetPosition(s.list->x, rows < DIYTEAMSEL_ROWS ? s.listY + kListTop - kListRow * (float)rows : s.listY);
        Gadget *first = s.boxes[0], *bg = s.list->FindGadget("BGBox");
        if (first && bg) {
            bg->SetPosition(first->x - 8.0f, first->y - 8.0f);
            // Rows plus a gap of 2 between them and a margin of 8 at either end: 5 rows of height
            // 20 give 100 + 10 - 2 + 16 = 124.
            bg->SetSize(bg->width, (float)rows * first->height + 2.0f * (float)rows - 2.0f + 16.0f);
            if (Gadget *shadow = s.list->FindGadget("Shadowbox")) {
                shadow->SetPosition(first->x - 24.0f, first->y - 24.0f);
                shadow->SetSize(bg->width + 32.0f, bg->height + 48.0f);
            }
            // Placed after the backdrop is resized, since both arrows are centred on it and sit 8
            // beyond its upper and lower edges.
            if (s.upArrow) s.upArrow->SetPosition(bg->x + bg->width / 2.0f, bg->y - 8.0f);
            if (s.downArrow) s.downArrow->SetPosition(bg->x + bg->width / 2.0f, bg->y + bg->height + 8.0f);
        }
    }
    // The mini grid, column by column.
    const int n = Required();
    int columns = 0, miniRows = 0;
    DIYTeamSel_MiniShape(n, &columns, &miniRows);
    for (int slot = 0; slot < DIYTEAMSEL_MINI_SLOTS; slot++) {
        SelectableButton *b = s.minis[slot];
        if (!b) continue;
        const int column = slot / DIYTEAMSEL_ROWS, row = slot % DIYTEAMSEL_ROWS;
        const bool inGrid = column < columns && row < miniRows;
        const int pick = inGrid ? DIYTeamSel_MiniSlotToPick(slot, n) : -1;
        // Hides slots outside the shape, slots without a pick, and the spare slot at the end of an
        // odd count. Required slots that are still empty stay visible as blank boxes.
        b->SetHidden(!inGrid || pick < 0 || pick >= n);
        if (b->IsHidden()) continue;
        if (pick < s.pickCount) {
            WorldDb_GetClubAbbrev(s.picks[pick].clubId, s.miniText[slot]);
            // The cast to unsigned char is needed because toupper is undefined for negative
            // character values.
            for (char &c : s.miniText[slot]) c = (char)std::toupper((unsigned char)c);
            // Guarantees a terminator, which limits the text to three letters.
            s.miniText[slot][3] = 0;
            b->SetText(s.miniText[slot]);
            b->SetColourRaw(PickColour(pick));
        } else {
            b->SetText("");
            b->SetColourRaw(FrontEnd_GetMenuColour2());
        }
    }
    if (s.mini && s.minis[0]) {
        const float bw = s.minis[0]->width, bh = s.minis[0]->height;
        // The same sum as for the list, with gaps of 4: two columns of width 40 give 80 + 8 - 4 +
        // 16 = 100.
        if (Gadget *grid = s.mini->FindGadget("GridBox"))
            grid->SetSize((float)columns * bw + 4.0f * (float)columns - 4.0f + 16.0f,
                          (float)miniRows * bh + 4.0f * (float)miniRows - 4.0f + 16.0f);
        if (Gadget *shadow = s.mini->FindGadget("GridShadow"))
            if (Gadget *grid = s.mini->FindGadget("GridBox")) shadow->SetSize(grid->width + 32.0f, grid->height + 32.0f);
    }
}

void DIYTeamSel_OnTeamPressed(SelectableButton *button)
{
    const int i = IndexOf(s.boxes, DIYTEAMSEL_PAGE, button);
    const int slot = i + s.page * DIYTEAMSEL_PAGE;
    // The index is -1 for a button outside the grid; a box past the end of the list is ignored as
    // well.
    if (i < 0 || slot >= s.clubCount) return;
    const int32_t id = s.clubs[slot];
    const int pick = FindPick(id);
    // A new club joins as a computer team if there is room, and a picked one goes through
    // PressPick. Outside custom mode, repeated presses therefore run computer, human, out.
    if (pick >= 0) PressPick(pick);
    else if (s.pickCount < Required()) AppendPick(id, DIYPICK_COMPUTER);
    Visibility();
    DIYTeamSel_Refresh();
    DIYTeamSel_UpdateTooltip();
}

void DIYTeamSel_OnMiniPressed(SelectableButton *button)
{
    const int slot = IndexOf(s.minis, DIYTEAMSEL_MINI_SLOTS, button);
    const int pick = slot < 0 ? -1 : DIYTeamSel_MiniSlotToPick(slot, Required());
    // Covers both an unknown button and a slot that maps to no pick.
    if (pick < 0) return;
    if (Custom() && pick == 0) return;
    // An empty box has no pick to change, so the press only refreshes the screen.
    if (pick < s.pickCount) PressPick(pick);
    Visibility();
    DIYTeamSel_Refresh();
    DIYTeamSel_UpdateTooltip();
}

void DIYTeamSel_FillRandom(SelectableButton *)
{
    const DiySetup *d = Setup();
    const bool club = d->teamType == DIY_TEAMTYPE_CLUB || Custom();
    // Each slot gets a limited number of draws: when every list drawn from
    // is empty or fully picked the fill stops with a report.
    for (int tries = 0; s.pickCount < Required() && tries < DIYTEAMSEL_RANDOM_TRIES; tries++) {
        int32_t id = -1;
        if (club) {
            const int country = (int)(Random_Get(0) % DIYTEAMSEL_RANDOM_COUNTRIES);
            const int league = (int)(Random_Get(0) & 1);
            const int n = WorldDb_GetGroupClubCount(country, league);
            // Counts as a failed try and also keeps the remainder below from dividing by zero.
            if (n <= 0) continue;
            id = WorldDb_GetGroupClub(country, league, (int)(Random_Get(0) % (uint32_t)n));
        } else {
            // The mask reaches every region only while DIYTEAMSEL_RANDOM_REGIONS is a power of
            // two; any other value would need a remainder.
            const NationalRegion *row = PreMatchV_GetNationalRegion((int)(Random_Get(0) & (DIYTEAMSEL_RANDOM_REGIONS - 1)));
            const int i = (int)(Random_Get(0) % DIYTEAMSEL_RANDOM_TEAMS);
            // The row may hold fewer teams than the range drawn from, so an entry that is not a
            // positive id is drawn again.
            if (!row || row->teams[i] <= 0) continue;
            id = row->teams[i];
        }
        if (FindPick(id) >= 0) continue;
        AppendPick(id, DIYPICK_COMPUTER);
        // The loop's increment turns this into 0, which gives the next slot its full number of
        // tries.
        tries = -1;
    }
    if (s.pickCount < Required()) std::fprintf(stderr, "DIYTeamSel: no unpicked team left to draw\n");
    Visibility();
    DIYTeamSel_Refresh();
}

void DIYTeamSel_UpdateTooltip()
{
    Panel *active = s.screen ? s.screen->GetPortPanelRecord(0) : nullptr;
    SelectableButton *b = active ? Gadget_AsSelectable(active->GetFocused()) : nullptr;
    const bool room = s.pickCount < Required();
    int pick = -1;
    bool mini = false, boxed = false;
    if (int i = IndexOf(s.minis, DIYTEAMSEL_MINI_SLOTS, b); i >= 0) {
        mini = true;
        pick = DIYTeamSel_MiniSlotToPick(i, Required());
        // A mini box whose slot is still unfilled is treated as having no pick.
        if (pick >= s.pickCount) pick = -1;
    } else if (int k = IndexOf(s.boxes, DIYTEAMSEL_PAGE, b); k >= 0) {
        boxed = true;
        const int slot = k + s.page * DIYTEAMSEL_PAGE;
        pick = slot < s.clubCount ? FindPick(s.clubs[slot]) : -1;
    }
    if (mini || boxed) {
        if (pick >= 0) {
            const bool human = s.picks[pick].state == DIYPICK_HUMAN;
            // In custom mode the human pick is the custom team, which cannot be removed, so no
            // deselect hint is shown for it.
            SetLine(b, kTooltipSelectLine, Custom() && human ? nullptr : "DESELECT_TT");
            SetLine(b, kTooltipToggleLine, Custom() ? nullptr : human ? "SET_AS_AI" : "SET_AS_PLAYER");
        } else {
            // Only an unpicked club in the list can be added, and only while there is room; an
            // empty mini box has both lines cleared.
            SetLine(b, kTooltipSelectLine, boxed && room ? "SELECT_TT" : nullptr);
            SetLine(b, kTooltipToggleLine, nullptr);
        }
    }
    if (s.screen) {
        const char **line = Tooltip_GetLine(s.screen->tooltipLine);
        if (line) line[kTooltipRandomLine] = room ? "RANDOM" : nullptr;
    }
}

void DIYTeamSel_OnDone(SelectableButton *)
{
    // The missing human is reported first when both conditions fail. Either way the screen stays
    // open with its picks unchanged.
    if (s.humanCount <= 0 || s.pickCount < Required()) {
        Popup_Request(kPopupX, kPopupY, "Popup_OK", DIYTEAMSEL_POPUP_DONE, s.humanCount <= 0 ? "ONE_HUMAN" : "NOT_ENOUGH_TEAMS",
                      nullptr, nullptr, 0, 0, 0);
        return;
    }
    // AppendPick never lets pickCount exceed this size, so the copy below fits.
    DiyPick picks[DIYTEAMSEL_PICKS];
    for (int i = 0; i < s.pickCount; i++) picks[i] = {s.picks[i].clubId, s.picks[i].state == DIYPICK_HUMAN ? 1 : 0};
    // The picks are handed over before the competition is opened; they live in a local array that
    // ends with this method.
    DIY_StartCompetition(picks, s.pickCount);
    DIY_OpenCompetition();
}

// Returns the live array, not a copy, so later presses change what the caller sees. Only the first
// count entries are picks. Either output may be null.
const DiyGridPick *DIYTeamSel_GetPicks(int32_t *count, int32_t *humans)
{
    if (count) *count = s.pickCount;
    if (humans) *humans = s.humanCount;
    return s.picks;
}

// Also a live array; it is rewritten on each refresh and holds the ids in name order, with -1
// after the last one.
const int32_t *DIYTeamSel_GetClubList(int32_t *count)
{
    if (count) *count = s.clubCount;
    return s.clubs;
}

int32_t DIYTeamSel_GetPage() { return s.page; }
int32_t DIYTeamSel_GetTitleCountdown() { return s.countdown; }
