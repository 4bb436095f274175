/*
 * Lets the user pick the two teams of a single match, or only the second one in custom mode.
 * Friendly_Setup stores the mode and titles first; Friendly_OnEnter then finds the gadgets, fills
 * their lists and restores the last choice. Each side keeps its choice as words (type, region,
 * country, league, team), and the gadgets mirror them: a changed gadget is copied into the words
 * by CheckSide, which rebuilds whatever depends on it. The team word is a position in the side's
 * sorted list, and Friendly_GetTeamId turns it into an id. Friendly_OnDone starts a one-match
 * competition from those ids and moves on to controller selection.
 */
#include "game/screens/Friendly.h"

#include "Core/system/CRand.h"
#include "game/characters/Kit.h"
#include "game/characters/Man.h"
#include "game/data/Competition.h"
#include "game/data/EditTables.h"
#include "game/data/GameData.h"
#include "game/data/WorldDb.h"
#include "game/presentation/audio/Audio.h"
#include "game/screens/ContSelect.h"
#include "game/screens/CustomTeam.h"
#include "game/screens/FePreview.h"
#include "game/screens/PreMatchV.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/gadgets/Background.h"
#include "game/ui/gadgets/GameGadget.h"
#include "game/ui/gadgets/SettingButton.h"
#include "game/ui/gadgets/Tooltip.h"

#include <cstdio>
#include <initializer_list>
#include <cstdlib>
#include <cstring>

namespace {
constexpr int kSides = 2;
constexpr int kFriendlySection = 0;
constexpr int kCareerSection = 6;
constexpr int kDisabled = GADGET_STATE_DISABLED;
// Settings are switched between these two gadget states by FillLeagues and Friendly_OnEnter.
constexpr int kEnabled = GADGET_STATE_NORMAL;
constexpr int kBarRandom = 2;
constexpr int kBarDone = 1;
constexpr int kSingleMatch = 0;

// One side's gadgets, looked up again on each enter. Any of them may be null when the layout lacks
// it, so the helpers below test before use.
struct SidePanel {
    Panel *panel;
    SettingButton *type, *region, *country, *team, *league;
    TextBox *sbLeague;
    TextBox *label;
};

// Everything the screen works on between handlers. `lists` and `counts` are derived from `sides`
// by BuildTeamList and must be rebuilt when type, region, country or league changes.
struct State {
    Competition *competition;
    LastMatchChoice *last;
    FriendlySide sides[kSides];
    int32_t lists[kSides][FRIENDLY_LIST_CAPACITY];
    int32_t counts[kSides];
    // 0 while enter is filling the lists. Friendly_ShowTeamInfo does nothing until it is 1.
    int listsReady;
    SidePanel panels[kSides];
    Screen *screen;
    TooltipBar bar;
};

// Kept apart from `s` because it is given before the screen is entered and must outlive
// Friendly_ResetState.
FriendlySetup s_setup;
State s;

const char *const kPanelNames[kSides] = {"FrieSelType1", "FrieSelType2"};
const char *const kLabelPanels[kSides] = {"TeamLabel_1", "TeamLabel_2"};
// Indexed by side, like the two tables above: 0 is the home team and 1 the away team.
const char *const kLabelKeys[kSides] = {"TEAM_1", "TEAM_2"};

bool Custom() { return s_setup.custom == 1; }
// Team 1 in custom mode: the user's custom team, never changed here.
bool CustomSide(int side) { return side == 0 && Custom(); }

SettingButton *Setting(Panel *panel, const char *name)
{
    return panel ? dynamic_cast<SettingButton *>(panel->FindGadget(name)) : nullptr;
}

TextBox *Text(Panel *panel, const char *name)
{
    return panel ? dynamic_cast<TextBox *>(panel->FindGadget(name)) : nullptr;
}

void FindGadgets(Screen *screen)
{
    for (int i = 0; i < kSides; i++) {
        SidePanel &p = s.panels[i];
        // A null screen clears the pointers, so none is left over from an earlier visit.
        p.panel = screen ? screen->FindPanel(kPanelNames[i]) : nullptr;
        p.type = Setting(p.panel, "TeamType");
        p.region = Setting(p.panel, "Region");
        p.country = Setting(p.panel, "Country");
        p.team = Setting(p.panel, "Team");
        p.league = Setting(p.panel, "League");
        p.sbLeague = Text(p.panel, "SB_League");
        p.label = screen ? dynamic_cast<TextBox *>(screen->FindPanelGadget(kLabelPanels[i], "TeamLabel")) : nullptr;
    }
}

SettingButton *const *Settings(int side, int *count)
{
    // One static array serves both sides, so a result is good only until the next call.
    static SettingButton *list[5];
    const SidePanel &p = s.panels[side];
    list[0] = p.type, list[1] = p.region, list[2] = p.country, list[3] = p.team, list[4] = p.league;
    *count = 5;
    return list;
}

void Show(Gadget *g, bool on)
{
    // Takes "visible" where SetHidden takes "hidden", hence the negation.
    if (g) g->SetHidden(!on);
}

void Select(SettingButton *g, int item)
{
    if (g) g->SetSelectedItem(item);
}

// A missing gadget reads as item 0. CheckSide tests the pointer first, so it does not take that 0
// for a choice.
int Item(SettingButton *g) { return g ? g->GetSelectedItem() : 0; }

void FillRegions(int side)
{
    SettingButton *g = s.panels[side].region;
    if (!g) return;
    // Emptied before refilling; otherwise the new items would be added after the old ones.
    g->itemCount = 0;
    if (CustomSide(side)) g->AddItemByKey("CUSTOM");
    else
        for (int r = 0; r < NATIONAL_REGIONS; r++) g->AddItemByKey(PreMatchV_GetNationalRegion(r)->name);
    g->SetSelectedItem(0);
}

void FillCountries(int side)
{
    SettingButton *g = s.panels[side].country;
    if (!g) return;
    g->itemCount = 0;
    if (CustomSide(side)) g->AddItemByKey("CUSTOM");
    else
        for (int c = 0; c < TEAMCHOICE_COUNTRIES; c++) g->AddItemByKey(WorldDb_GetCountryName(c));
    g->SetSelectedItem(0);
}

void FillLeagues(int side)
{
    SidePanel &p = s.panels[side];
    // Enabled first, so that leaving the national type undoes the disabling below.
    if (p.league) p.league->SetState(kEnabled);
    Show(p.sbLeague, true);
    if (!p.league) return;
    p.league->itemCount = 0;
    if (CustomSide(side)) {
        p.league->AddItemByKey("CUSTOM");
    } else if (s.sides[side].teamType == FRIENDLY_NATIONAL) {
        // National teams have no leagues: one fixed item stands in, the button is disabled and its
        // caption hidden, and the league word stays 0.
        p.league->AddItemByKey("ALL");
        p.league->SetState(kDisabled);
        Show(p.sbLeague, false);
    } else {
        p.league->AddItemByKey("LEAGUE1");
        p.league->AddItemByKey("LEAGUE2");
    }
    p.league->SetSelectedItem(0);
}

// The side's team list, sorted by name, cut to the list's capacity.
void BuildTeamList(int side)
{
    int32_t *list = s.lists[side];
    // Unused places hold -1, the value for no team.
    for (int i = 0; i < FRIENDLY_LIST_CAPACITY; i++) list[i] = -1;
    int n = 0;
    // The list is built from the stored words and not from the gadgets, so callers must set the
    // words first.
    const FriendlySide &w = s.sides[side];
    if (CustomSide(side)) {
        // The custom side's list holds one team, so position 0 is the user's own.
        list[n++] = CustomTeam_GetSelectedIndex();
    } else if (w.teamType == FRIENDLY_CLUB) {
        const int count = WorldDb_GetGroupClubCount(w.country, w.league);
        for (int i = 0; i < count && n < FRIENDLY_LIST_CAPACITY; i++) list[n++] = WorldDb_GetGroupClub(w.country, w.league, i);
    } else if (const NationalRegion *row = PreMatchV_GetNationalRegion(w.region)) {
        // A region's row ends at the first -1 or when it is full.
        for (int i = 0; i < NATIONAL_REGION_TEAMS && row->teams[i] != -1; i++) list[n++] = row->teams[i];
    }
    s.counts[side] = n;
    // Sorts just the filled part, so the -1 entries stay at the end. Positions in the sorted list
    // no longer match those in the source tables.
    std::qsort(list, (size_t)n, sizeof(int32_t), FrontEnd_CompareClubNames);
}

void FillTeams(int side)
{
    BuildTeamList(side);
    if (SettingButton *g = s.panels[side].team) {
        g->itemCount = 0;
        // Items follow the list's order, so an item number can be used directly as a list
        // position. The button may hold fewer items than the list has teams.
        for (int i = 0; i < s.counts[side] && i < FRIENDLY_LIST_ITEMS; i++) g->AddItem(WorldDb_GetClubName(s.lists[side][i]));
        g->SetSelectedItem(0);
    }
    // Sides are counted from 0 here but from 1 in Friendly_ShowTeamInfo.
    Friendly_ShowTeamInfo(side + 1);
}

// The refills leave each of these gadgets on its first item. Callers with other words stored must
// follow with SelectFromWords.
void FillAll(int side)
{
    FillRegions(side);
    FillCountries(side);
    FillLeagues(side);
    FillTeams(side);
}

// Items from the stored words, after the lists were refilled.
void SelectFromWords(int side)
{
    const FriendlySide &w = s.sides[side];
    const SidePanel &p = s.panels[side];
    Select(p.type, w.teamType);
    Select(p.region, w.region);
    Select(p.country, w.country);
    Select(p.league, w.league);
    // Sets the gadgets only; the words and the lists are not touched.
    Select(p.team, w.team);
}

int FindInList(int side, int32_t id)
{
    for (int i = 0; i < s.counts[side] && i < FRIENDLY_LIST_CAPACITY; i++)
        if (s.lists[side][i] == id) return i;
    // -1 means the id is not in this side's current list, which depends on the type, region,
    // country and league words.
    return -1;
}

// Finds the id among the national regions, then the clubs; false when
// neither holds it.
bool PlaceTeam(int side, int32_t id)
{
    FriendlySide &w = s.sides[side];
    // Regions are searched before clubs, so an id found in both counts as a national team. The
    // words are written only on success.
    for (int r = 0; r < NATIONAL_REGIONS; r++) {
        const NationalRegion *row = PreMatchV_GetNationalRegion(r);
        for (int i = 0; i < NATIONAL_REGION_TEAMS && row->teams[i] != -1; i++) {
            if (row->teams[i] != id) continue;
            w.teamType = FRIENDLY_NATIONAL;
            w.region = r;
            w.league = 0;
            return true;
        }
    }
    const int32_t group = WorldDb_GetClubGroup(id);
    const int32_t list = WorldDb_GetClubList(id);
    // A club can be offered only if it has a place in its list, its group is one of the countries
    // on the button and its list is 0 or 1, matching the two league items.
    if (WorldDb_GetClubListIndex(id) == -1 || group < 0 || group >= TEAMCHOICE_COUNTRIES || list < 0 || list > 1)
        return false;
    w.teamType = FRIENDLY_CLUB;
    w.country = group;
    w.league = list;
    return true;
}

void ChooseTeam(int side, int32_t id)
{
    // An id that cannot be placed leaves the side exactly as it was.
    if (!PlaceTeam(side, id)) return;
    FriendlySide &w = s.sides[side];
    const SidePanel &p = s.panels[side];
    Select(p.type, w.teamType);
    if (w.teamType == FRIENDLY_NATIONAL) {
        // Each fill puts its gadget back on item 0, so the stored word is selected after the fill,
        // never before.
        FillRegions(side);
        Select(p.region, w.region);
    } else {
        FillCountries(side);
        Select(p.country, w.country);
    }
    FillLeagues(side);
    Select(p.league, w.league);
    BuildTeamList(side);
    // The list has to exist before the id can be turned into a position, since sorting decides
    // where the team lands.
    FillTeams(side);
    // An id the sorted list does not hold leaves the first team chosen.
    const int index = FindInList(side, id);
    w.team = index < 0 ? 0 : index;
    Select(p.team, w.team);
}

void FocusTeamOne()
{
    SidePanel &p = s.panels[0];
    if (p.panel && p.team) p.panel->SetFocus(p.team);
}

// Checks one side's gadgets against its words; only the first difference
// counts.
void CheckSide(int side)
{
    FriendlySide &w = s.sides[side];
    const SidePanel &p = s.panels[side];
    if (p.type && Item(p.type) != w.teamType) {
        w.teamType = Item(p.type);
        // Cleared before the refill, because the lists are built from these words and the refilled
        // gadgets start at item 0. Words and gadgets agree again afterwards, so no second
        // difference is left to handle.
        w.region = w.country = w.league = w.team = 0;
        FillAll(side);
    } else if (p.country && Item(p.country) != w.country) {
        w.country = Item(p.country);
        // A new country keeps the type but restarts league and team from the first item.
        w.league = w.team = 0;
        FillLeagues(side);
        FillTeams(side);
    } else if (p.region && Item(p.region) != w.region) {
        w.region = Item(p.region);
        w.league = w.team = 0;
        FillLeagues(side);
        FillTeams(side);
    } else if (p.league && Item(p.league) != w.league) {
        w.league = Item(p.league);
        // The region and country still apply, so only the team list has to be rebuilt.
        w.team = 0;
        FillTeams(side);
    } else if (p.team && Item(p.team) != w.team) {
        w.team = Item(p.team);
        // The list is unchanged; just the name, stars and kit follow the new position.
        Friendly_ShowTeamInfo(side + 1);
    }
}

void RandomSide(int side)
{
    FriendlySide &w = s.sides[side];
    if (CustomSide(side)) {
        // The custom team cannot be drawn at random: its words return to the single "CUSTOM" item.
        w.region = w.country = w.team = w.league = 0;
        return;
    }
    const SidePanel &p = s.panels[side];
    // The team type is not drawn; the side stays national or club as the user set it.
    if (w.teamType == FRIENDLY_NATIONAL) {
        w.region = CRand_Next() % NATIONAL_REGIONS;
        const NationalRegion *row = PreMatchV_GetNationalRegion(w.region);
        // Draws again until the region's row has a team at that place, so every region needs at
        // least one positive id. The number is then used as a position in the sorted list, so the
        // team shown may be another one of the same region.
        do w.team = CRand_Next() % NATIONAL_REGION_TEAMS;
        while (row->teams[w.team] <= 0);
        w.league = 0;
        Show(p.region, true);
        Show(p.country, false);
    } else {
        // Clubs are drawn from the first FRIENDLY_RANDOM_COUNTRIES countries and either of the two
        // leagues.
        w.country = CRand_Next() % FRIENDLY_RANDOM_COUNTRIES;
        w.league = CRand_Next() % 2;
        const int n = WorldDb_GetGroupClubCount(w.country, w.league);
        // The test avoids a remainder by zero for a group without clubs; the position is then 0.
        w.team = n > 0 ? CRand_Next() % n : 0;
        Show(p.region, false);
        Show(p.country, true);
    }
    const int32_t team = w.team;
    FillAll(side);
    // FillAll has put the gadgets on their first items, so the drawn team is written again and
    // SelectFromWords moves the gadgets to the drawn words.
    w.team = team;
    SelectFromWords(side);
}

void OnTick(PanelItem *, int, float) { Friendly_OnUpdate(s.screen); }
void OnEnterItem(PanelItem *item) { Friendly_OnEnter(static_cast<Screen *>(item)); }
void OnResumeItem(PanelItem *item) { Friendly_OnResume(static_cast<Screen *>(item)); }
} // namespace

void Friendly_Setup(const FriendlySetup *setup)
{
    // A null setup keeps the previous one.
    if (!setup) return;
    // Copied by value, so the caller's struct need not live on, though the texts it points to must
    // while the screen uses them.
    s_setup = *setup;
    ContSelectChoice choice{};
    choice.title = s_setup.title;
    choice.mode = s_setup.custom;
    ContSelect_SetMatchChoice(&choice);
}

void Friendly_Bind(Screen *screen)
{
    if (!screen) return;
    screen->enterHandler = OnEnterItem;
    // Resume has a handler of its own, unlike a plain re-enter, so the chosen teams survive a
    // visit to the next screen.
    screen->resumeHandler = OnResumeItem;
    screen->inputFilter = Friendly_FilterInput;
    screen->popupClosedHandler = Friendly_OnPopupResult;
    screen->midDraw = Friendly_DrawPreview;
    screen->tickHandler = OnTick;
    s.screen = screen;
}

void Friendly_ResetState()
{
    // Clears the words and lists but not the gadget pointers, which Friendly_OnEnter has already
    // found by then.
    for (int side = 0; side < kSides; side++) {
        for (int32_t &id : s.lists[side]) id = -1;
        s.counts[side] = 0;
        s.sides[side] = FriendlySide{};
    }
    s.competition = GameData::GetCompetition();
    s.last = GameData::GetLastMatchChoice();
}

void Friendly_OnEnter(Screen *screen)
{
    // Holds back Friendly_ShowTeamInfo during the fills below, when words and lists do not yet
    // match.
    s.listsReady = 0;
    FePreview_Reset();
    s_setup.editTables = GameData::GetEditTables();
    s.screen = screen;
    if (!screen) return;
    // Must come first of the set-up steps, as those below reach the gadgets through `s.panels`.
    FindGadgets(screen);
    FrontEnd_SetMenuSection(kFriendlySection);
    Background_SetArchive(FrontEnd_GetSectionArchive());
    screen->SetBackgroundName("team_sel");

    screen->SetColourRaw(FrontEnd_GetMenuColour1());
    if (Gadget *box = screen->FindPanelGadget("Header", "TitleBox")) {
        box->SetColourRaw(Custom() ? FrontEnd_GetSectionColour(kCareerSection, 0) : FrontEnd_GetMenuColour());
        box->SetColourSet(true);
    }
    for (int side = 0; side < kSides; side++) {
        SidePanel &p = s.panels[side];
        if (Gadget *g = p.panel ? p.panel->FindGadget("ButtonBox") : nullptr) g->SetColourRaw(FrontEnd_GetMenuColour1());
        if (Gadget *g = p.panel ? p.panel->FindGadget("UnlockBox") : nullptr) g->SetColourRaw(FrontEnd_GetMenuColour1());
        int n = 0;
        SettingButton *const *list = Settings(side, &n);
        for (int i = 0; i < n; i++) {
            if (!list[i]) continue;
            // The same callback serves the five settings of both sides; it finds out by comparison
            // which one changed.
            list[i]->SetChangeCallback(Friendly_OnSettingChanged);
            list[i]->selectHandler = Friendly_OnSettingSelect;
            list[i]->SetItemColour(FrontEnd_GetMenuColour2());
            list[i]->arrowLightTime = FRIENDLY_ARROW_LIGHT_MS;
        }
        if (p.label) p.label->SetTextByKey(kLabelKeys[side]);
    }

    // Before Friendly_InitPanels, because the fills there read the side words that this clears.
    Friendly_ResetState();
    TextBox *title = dynamic_cast<TextBox *>(screen->FindPanelGadget("Header", "TitleText"));
    if (title && s_setup.headerKey) title->SetTextByKey(s_setup.headerKey);

    for (int side = 0; side < kSides; side++) {
        // Hidden for now; Friendly_ShowTeamInfo shows "UnlockText3" again as the rating caption.
        Show(Text(s.panels[side].panel, "UnlockText1"), false);
        Show(Text(s.panels[side].panel, "UnlockText3"), false);
    }
    Friendly_InitPanels();

    int n = 0;
    SettingButton *const *list = Settings(0, &n);
    // After Friendly_InitPanels, whose league fill enables the button, so that the custom side
    // ends up disabled. It is also before Friendly_SelectLastChoice, which disables the league
    // again for a national team.
    for (int i = 0; i < n; i++)
        if (list[i]) list[i]->SetState(Custom() ? kDisabled : kEnabled);
    for (const char *name : {"SB_TeamType", "SB_Region", "SB_Country", "SB_League", "SB_Team"})
        Show(Text(s.panels[0].panel, name), !Custom());

    Friendly_SelectLastChoice();
    // The type may have changed while the last choice was restored, so region and country are
    // switched after it.
    Friendly_UpdateRegionCountryVisibility();
    // From here on the words and lists agree, and the two calls below show the team details for
    // the first time on this visit.
    s.listsReady = 1;
    Friendly_ShowTeamInfo(2);
    Friendly_ShowTeamInfo(1);

    screen->SetPortPanel(s.panels[Custom() ? 1 : 0].panel, 0);
    // Team 2's panel stands under team 1's: up leads there, unless team 1
    // is the custom team, which cannot be changed.
    if (Panel *away = s.panels[1].panel) away->SetUpLink(Custom() ? nullptr : kPanelNames[0]);
    Friendly_SetupTooltipBar();
    // Takes over port 0 from the team panel set above, so the screen starts on the footer when the
    // bar is found.
    if (Panel *bar = s.bar.GetPanel()) screen->SetPortPanel(bar, 0);
    Friendly_UpdatePreviewKits();
}

void Friendly_OnResume(Screen *screen)
{
    s.screen = screen;
    // The footer is attached and its handlers set again, while the words, lists and settings stay
    // as they were left.
    Friendly_SetupTooltipBar();
    if (Panel *bar = s.bar.GetPanel()) {
        if (screen) screen->SetPortPanel(bar, 0);
    }
    FePreview_Reset();
    Friendly_UpdatePreviewKits();
}

int Friendly_FilterInput(Screen *screen, int port, int code)
{
    if (code == SCREENINPUT_LEFT || code == SCREENINPUT_RIGHT) {
        // Left and right step a team setting and stop there: the default
        // navigation would also carry the focus on to the other team's panel
        // (the setting answers no neighbour), changing a team by the way.
        Panel *active = screen ? screen->GetPortPanelRecord(port) : nullptr;
        const bool teamPanel = active && (active == s.panels[0].panel || active == s.panels[1].panel);
        // Other panels, the footer among them, yield null here and keep the default navigation.
        SettingButton *g = teamPanel ? dynamic_cast<SettingButton *>(active->GetFocusedSelectable()) : nullptr;
        // A hidden or disabled setting does not take the key, so the default navigation can move
        // past it.
        if (g && !g->IsHidden() && !g->IsDisabled()) {
            active->FocusMove(code == SCREENINPUT_LEFT ? PANELDIR_LEFT : PANELDIR_RIGHT);
            return 0;
        }
        return 1;
    }
    if (code != SCREENINPUT_BACK) return 1;
    Audio_PlaySound(AUDIO_SOUND_BACK);
    // Back leaves at once, with no question: the competition is reset and this screen popped.
    // Returning 0 consumes the key, so it is not handled twice.
    Competition_Reset();
    ScreenStack_Pop(1);
    return 0;
}

void Friendly_OnPopupResult(Screen *, int id, int answer)
{
    if (id == FRIENDLY_POPUP_LEAVE && answer == 1) ScreenStack_Pop(1);
}

void Friendly_DrawPreview(Screen *)
{
    // Cleared before the two previews, so depth values from earlier drawing cannot hide them.
    FrontEnd_ClearDepth();
    FePreview_Draw(0, 0);
    FePreview_Draw(1, 0);
}

void Friendly_OnUpdate(Screen *)
{
    s.bar.UpdateHighlight();
    // Repeated each tick, so a change of strip reaches the preview without a handler of its own.
    Friendly_UpdatePreviewKits();
}

void Friendly_UpdatePreviewKits()
{
    const int presets[kSides] = {FRIENDLY_PREVIEW_PRESET_HOME, FRIENDLY_PREVIEW_PRESET_AWAY};
    for (int row = 0; row < kSides; row++) {
        FePreview_SetPlayer(row, row);
        // Only a strip change rebuilds the kit here: a team change rebuilds
        // it as the team's details are shown.
        Man *man = FePreview_GetModel(row);
        // The strip is set first, and its result tells whether a rebuild is needed. A preview
        // without a model is passed over.
        if (man && Kit_SetStrip(Man_GetKit(man), 1)) FePreview_SetHomeKit(man, Friendly_GetTeamId(row));
        FePreview_SetCameraPreset(row, presets[row], 0, FRIENDLY_PREVIEW_EASING);
    }
}

void Friendly_OnSettingChanged()
{
    // The callback does not say which gadget changed, so both sides are compared with their words;
    // an unchanged side costs a few comparisons.
    CheckSide(1);
    CheckSide(0);
    // After the checks, since a new team type swaps the region button for the country button.
    Friendly_UpdateRegionCountryVisibility();
}

void Friendly_OnSettingSelect(SelectableButton *button)
{
    SettingButton *g = dynamic_cast<SettingButton *>(button);
    if (!g || g->GetItemCount() <= 0) return;
    const int next = g->GetSelectedItem() + 1;
    // Steps to the next item and wraps: with 3 items, item 2 leads to 3, which becomes 0.
    g->SetSelectedItem(next >= g->GetItemCount() ? 0 : next);
    Friendly_OnSettingChanged();
}

void Friendly_SetupTooltipBar()
{
    s.bar.Attach("Tooltip");
    // Buttons 0 and 3 are not used here; random and done take 2 and 1.
    s.bar.HideButton(0);
    s.bar.HideButton(3);
    s.bar.SetButtonText(kBarRandom, "RANDOM");
    s.bar.SetButtonHandler(kBarRandom, Friendly_OnRandom);
    s.bar.SetButtonText(kBarDone, "DONE");
    s.bar.SetButtonHandler(kBarDone, Friendly_OnDone);
    // Linked and laid out once the unused buttons are hidden and the texts are set.
    s.bar.LinkButtons();
    s.bar.Layout();
    s.bar.SelectButton(kBarDone, 0);
}

void Friendly_InitPanels()
{
    for (int side = 0; side < kSides; side++) {
        if (SettingButton *g = s.panels[side].type) {
            g->itemCount = 0;
            if (CustomSide(side)) g->AddItemByKey("CUSTOM");
            else {
                // The order matters: CheckSide stores the item number as the team type, so item 0
                // must be FRIENDLY_NATIONAL and item 1 FRIENDLY_CLUB.
                g->AddItemByKey("INTERNATIONAL");
                g->AddItemByKey("CLUB");
            }
            g->SetSelectedItem(0);
        }
        // Outside the test above, so the other lists are filled even without a type button.
        FillAll(side);
    }
}

void Friendly_SelectLastChoice()
{
    if (Custom()) {
        FriendlySide &w = s.sides[0];
        // In custom mode side 1 is not touched here and keeps the first entries that
        // Friendly_InitPanels gave it.
        w.region = w.country = w.team = w.league = 0;
    } else {
        int32_t home = FRIENDLY_DEFAULT_HOME, away = FRIENDLY_DEFAULT_AWAY;
        const int32_t *words = s.last ? s.last->words : nullptr;
        // The remembered pair is used only when its flag is 1 and the home id is set; otherwise
        // both defaults stand. The two ids are taken together, never mixed.
        if (words && words[CONTSELECT_CHOICE_REMEMBERED] == 1 && words[0] != -1) home = words[0], away = words[1];
        ChooseTeam(0, home);
        ChooseTeam(1, away);
    }
    // During enter these calls return at once, as the lists are not marked ready yet.
    Friendly_ShowTeamInfo(2);
    Friendly_ShowTeamInfo(1);
    FocusTeamOne();
}

void Friendly_UpdateRegionCountryVisibility()
{
    for (int side = 0; side < kSides; side++) {
        // National sides choose by region and club sides by country, so exactly one of the two
        // buttons is shown.
        const bool club = s.sides[side].teamType == FRIENDLY_CLUB;
        Show(s.panels[side].country, club);
        Show(s.panels[side].region, !club);
    }
}

// `side` counts from 1: side 2 reads `panels[1]`. Other values are ignored.
void Friendly_ShowTeamInfo(int side)
{
    if (!s.listsReady || side < 1 || side > kSides) return;
    Panel *panel = s.panels[side - 1].panel;
    // May be -1 when the side's list is empty or its position lies outside it.
    const int32_t id = Friendly_GetTeamId(side - 1);
    if (TextBox *name = Text(panel, "UnlockText2")) {
        name->SetText(WorldDb_GetClubName(id));
        name->SetHidden(false);
    }
    if (TextBox *rating = Text(panel, "UnlockText3")) {
        rating->SetTextByKey("RATING");
        rating->SetHidden(false);
    }
    if (StarsBox *stars = panel ? dynamic_cast<StarsBox *>(panel->FindGadget("UnlockStars")) : nullptr) {
        stars->SetValue((float)EditTables_GetClubAverageStars(id));
        stars->SetHidden(false);
    }
    // Rebuilds the preview kit for the new team; Friendly_UpdatePreviewKits covers just the strip
    // changes.
    FePreview_SetHomeKit(FePreview_GetModel(side - 1), id);
}

void Friendly_StartCompetition()
{
    CompetitionRules rules;
    // Zeroed before Competition_InitRules, so a field neither sets nor later lines fill is 0.
    std::memset(&rules, 0, sizeof rules);
    Competition_InitRules(&rules);
    // The title is the user-visible name, copied as text (never a format).
    std::snprintf(rules.name, sizeof rules.name, "%s", s_setup.title ? s_setup.title : "");
    rules.kind = kSingleMatch;
    rules.teamCount = 2;
    rules.groupCount = 1;
    // Both entries get 1 as their second value, in custom mode too. Which side a person controls
    // is set in Friendly_OnDone.
    rules.teams[0] = {Friendly_GetTeamId(0), 1};
    rules.teams[1] = {Friendly_GetTeamId(1), 1};
    rules.displayType = 0;
    // The mode doubles as the competition's origin.
    rules.origin = s_setup.custom;
    Competition_Start(GameData::GetCompetition(), &rules);
    // The local rules are released only after Competition_Start has used them.
    Competition_DestroyRules(&rules);
}

void Friendly_OnRandom(SelectableButton *)
{
    Audio_PlaySound(AUDIO_SOUND_PRESS);
    for (int side = 0; side < kSides; side++) RandomSide(side);
    // Away first and home second, as on enter, after both sides have their final words.
    Friendly_ShowTeamInfo(2);
    Friendly_ShowTeamInfo(1);
    FocusTeamOne();
}

void Friendly_OnDone(SelectableButton *)
{
    Audio_PlaySound(AUDIO_SOUND_PRESS);
    Friendly_StartCompetition();
    const int32_t home = Friendly_GetTeamId(0), away = Friendly_GetTeamId(1);
    // Written after the start, on the running competition, because the local rules are gone by
    // then.
    GameData::GetCompetition()->rules.nextHumanClub = home;
    FrontEnd_SetSideTeam(0, home);
    FrontEnd_SetSideTeam(1, away);
    // Custom matches are not remembered, so the last ordinary pair survives them.
    // Friendly_SelectLastChoice reads these words on the next enter.
    if (!Custom()) {
        if (LastMatchChoice *last = GameData::GetLastMatchChoice()) {
            last->words[0] = home;
            last->words[1] = away;
            last->words[CONTSELECT_CHOICE_REMEMBERED] = 1;
        }
    }
    FrontEnd_SetSideControl(0, 1);
    // In custom mode the away side is left to the computer; otherwise both sides start under human
    // control.
    FrontEnd_SetSideControl(1, Custom() ? 0 : 1);
    ScreenStack_Push("ContSelect");
}

const FriendlySide *Friendly_GetSide(int side) { return side >= 0 && side < kSides ? &s.sides[side] : nullptr; }

const int32_t *Friendly_GetTeamList(int side, int32_t *count)
{
    // An invalid side returns null and leaves `count` unwritten.
    if (side < 0 || side >= kSides) return nullptr;
    if (count) *count = s.counts[side];
    return s.lists[side];
}

int32_t Friendly_GetTeamId(int side)
{
    if (side < 0 || side >= kSides) return -1;
    const int32_t i = s.sides[side].team;
    // Checked against both the filled count and the capacity. -1 means no team, which is also the
    // answer for an empty list.
    return i >= 0 && i < s.counts[side] && i < FRIENDLY_LIST_CAPACITY ? s.lists[side][i] : -1;
}

int Friendly_IsListReady() { return s.listsReady; }
