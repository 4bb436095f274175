/*
 * Runs the screen where the player picks a competition and marks which of its clubs are human. A
 * setting change updates the choice, and RefreshGrid then reads the chosen entry from the byte
 * table, builds the sorted club list and redraws the boxes, arrows and reward. Clubs and picks are
 * separate lists joined by club id, so paging and sorting do not disturb who is human. Continue
 * turns the picks into competition rules, starts the competition and pushes the next screen. The
 * methods share one static state, and TeamSelect_Setup has to run before entry because its custom
 * flag and mode steer nearly every step.
 */
#include "game/screens/TeamSelect.h"

#include "Core/text/Language.h"
#include "game/data/Competition.h"
#include "game/data/CustomSquad.h"
#include "game/data/DataEdit.h"
#include "game/data/EditTables.h"
#include "game/data/GameData.h"
#include "game/data/WorldDb.h"
#include "game/match/MatchEntities.h"
#include "game/presentation/audio/Audio.h"
#include "game/screens/ContSelect.h"
#include "game/screens/CupIntro.h"
#include "game/screens/CustomTeam.h"
#include "game/screens/FePreview.h"
#include "game/ui/frontend/FeSprite.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Popup.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/gadgets/Background.h"
#include "game/ui/gadgets/GameGadget.h"
#include "game/ui/gadgets/SettingButton.h"
#include "game/ui/gadgets/Tooltip.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {
// Byte layout of the competition table.
constexpr uint32_t kHeadBytes = 196, kHeadId = 16, kHeadName = 20, kHeadCount = 36, kHeadClubs = 48, kHeadRules = 176;
// The head records end where the countries begin: 1176 is 6 * 196. A country's career entries
// start at 24 and its club entries at 944, which leaves (944 - 24) / 184 = 5 career entries, and
// (1844 - 944) / 180 = 5 club entries.
constexpr uint32_t kCountryBase = 1176, kCountryBytes = 1844, kClubCountAt = 16, kCareerCountAt = 20;
// In each entry layout the club ids take 32 * 4 = 128 bytes right before the rules: 36 + 128 = 164
// here, 32 + 128 = 160 for clubs and 48 + 128 = 176 for heads. Changing the number of ids moves
// the rules and the record size too.
constexpr uint32_t kCareerBase = 24, kCareerBytes = 184, kCareerCount = 20, kCareerSlot = 24, kCareerClubs = 36,
                   kCareerRules = 164;
constexpr uint32_t kClubBase = 944, kClubBytes = 180, kClubCount = 20, kClubClubs = 32, kClubRules = 160;
constexpr uint32_t kEntryName = 4, kNameBytes = 16;
constexpr float kPopupX = 320.0f, kPopupY = 256.0f;
// Word indices into LastMatchChoice. The human club ids run from word 2 up to word 33, so 32 of
// them fit before the competition index at 34.
constexpr int kLastIds = 2, kLastComp = 34, kLastType = 35, kLastPlace = 36, kLastCount = 37, kLastValid = 38;
constexpr int kPreviewPreset = 19;

// The one state of the screen. The gadget pointers are borrowed from the screen and looked up
// again on each entry; the lists and counters start over in TeamSelect_ResetState, while the
// choice is reset in TeamSelect_InitChoices.
struct State {
    TeamSelectChoice choice;
    int32_t rules[5]; // group count, teams per group, league legs, qualifiers, other legs
    EditTables *tables;
    const uint8_t *comps;
    LastMatchChoice *last;
    // The sorted clubs behind the grid, with -1 after teamCount. The boxes show one page of them.
    int32_t teams[TEAMSELECT_TEAMS];
    int32_t teamCount;
    // Who plays and who is human, looked up by club id through FindPick. The order need not match
    // teams.
    TeamSelectPick picks[TEAMSELECT_TEAMS];
    // humanCount has to equal the number of picks in the HUMAN state, so code that changes a state
    // adjusts it as well.
    int32_t pickCount, humanCount, required;
    int32_t page;
    float headerY, headerH;
    // The list panel's original y. LayoutList measures from it, so repeated layouts do not drift.
    float listY;
    bool listYKnown;
    Screen *screen;
    Panel *typePanel, *listPanel, *arrowPanel;
    SettingButton *type, *region, *country, *competition;
    SelectableButton *boxes[TEAMSELECT_PAGE];
    StarsBox *stars[TEAMSELECT_PAGE];
    Gadget *upArrow, *downArrow, *unlockSpr;
    // Storage for the names given to the competition setting. It lives here rather than on the
    // stack so the pointers stay valid after FillCompetitions returns.
    char compNames[TEAMSELECT_COUNTRY_COMPS][TEAMSELECT_NAME_CHARS + 1];
    char unlockText[64];
    TooltipBar bar;
};
TeamSelectSetup s_setup;
State s;

bool Custom() { return s_setup.custom == 1; }

// The selected custom team's slot 0..3 (ids -2..-5), -1 when none.
int CustomSlot()
{
    // The ids count down from -2, so -4 gives -2 - (-4) = slot 2.
    const int32_t id = CustomTeam_GetSelectedIndex();
    return id <= -2 && id >= -5 ? -2 - id : -1;
}

// Puts the value together byte by byte, lowest byte first, so the table needs no alignment and
// reads the same on any host byte order.
int32_t Read32(const uint8_t *p)
{
    return (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24);
}

// The lower bound is tested first, so it wins if lo is greater than hi.
int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

SettingButton *Setting(Panel *panel, const char *name)
{
    return panel ? dynamic_cast<SettingButton *>(panel->FindGadget(name)) : nullptr;
}

Gadget *TypeGadget(const char *name) { return s.typePanel ? s.typePanel->FindGadget(name) : nullptr; }

TextBox *TypeText(const char *name) { return dynamic_cast<TextBox *>(TypeGadget(name)); }

void Show(Gadget *g, bool on)
{
    if (g) g->SetHidden(!on);
}

// A missing setting counts as item 0, the same value a fresh choice holds.
int Item(SettingButton *g) { return g ? g->GetSelectedItem() : 0; }

void Select(SettingButton *g, int item)
{
    if (g) g->SetSelectedItem(item);
}

// The grid's boxes by cell: the first by name, the others as the grid named
// them, row by row.
template <class T> void FindGrid(Panel *panel, const char *name, T **out)
{
    for (int i = 0; i < TEAMSELECT_PAGE; i++) {
        const int c = i % TEAMSELECT_COLUMNS, r = i / TEAMSELECT_COLUMNS;
        char cell[48];
        // The column comes before the row in the name: with three columns, box 4 of "TeamBox" is
        // column 1, row 1, "TeamBox_01_01".
        if (i == 0) std::snprintf(cell, sizeof cell, "%s", name);
        else std::snprintf(cell, sizeof cell, "%s_%02d_%02d", name, c, r);
        // A missing gadget, or one of another type, leaves null in its cell, so users of the two
        // grids test each pointer.
        out[i] = panel ? dynamic_cast<T *>(panel->FindGadget(cell)) : nullptr;
    }
}

// Gives the cell of a gadget in the name grid, or -1 for null and for gadgets outside it, which
// lets callers pass whatever has the focus.
int BoxIndex(const Gadget *g)
{
    for (int i = 0; i < TEAMSELECT_PAGE; i++)
        if (g && s.boxes[i] == g) return i;
    return -1;
}

// Looks up every panel and gadget by name. A missing panel leaves null for the gadgets under it,
// and the rest of the code skips those.
void FindGadgets(Screen *screen)
{
    s.typePanel = screen ? screen->FindPanel("TeamSelType") : nullptr;
    s.listPanel = screen ? screen->FindPanel("TeamList") : nullptr;
    s.arrowPanel = screen ? screen->FindPanel("ArrowUpDown") : nullptr;
    s.type = Setting(s.typePanel, "TeamType");
    s.region = Setting(s.typePanel, "Region");
    s.country = Setting(s.typePanel, "Country");
    s.competition = Setting(s.typePanel, "Competition");
    FindGrid<SelectableButton>(s.listPanel, "TeamBox", s.boxes);
    FindGrid<StarsBox>(s.listPanel, "StarBox", s.stars);
    s.upArrow = s.arrowPanel ? s.arrowPanel->FindGadget("UpArrow") : nullptr;
    s.downArrow = s.arrowPanel ? s.arrowPanel->FindGadget("DownArrow") : nullptr;
    s.unlockSpr = TypeGadget("UnlockSpr");
}

// The chosen entry of the table, by the choice.
bool ChosenEntry(TeamSelectEntry *out)
{
    // National choices use the region as the index of a head entry, so the country argument is
    // unused there. Club choices index the career entries in custom mode and the club entries
    // otherwise.
    const TeamSelectChoice &c = s.choice;
    if (c.teamType == TEAMSELECT_NATIONAL) return TeamSelect_ReadEntry(s.comps, EDITTABLES_COMP_HEAD, 0, c.region, out);
    return TeamSelect_ReadEntry(s.comps, Custom() ? EDITTABLES_COMP_CAREER : EDITTABLES_COMP_CLUB, c.country,
                                c.competition, out);
}

void FillRegions()
{
    if (!s.region) return;
    s.region->itemCount = 0;
    for (int i = 0; s.comps && i < TEAMSELECT_HEADS; i++) {
        // Static, so the key pointers handed to the setting outlive this call. The extra byte
        // holds a terminator, because a key may fill its 16 table bytes completely.
        static char keys[TEAMSELECT_HEADS][kNameBytes + 1];
        std::memcpy(keys[i], s.comps + i * kHeadBytes, kNameBytes);
        keys[i][kNameBytes] = 0;
        s.region->AddItemByKey(keys[i]);
    }
}

// Works like FillRegions but also selects the first country, so the setting agrees with a choice
// reset to country 0. Callers restoring a saved country select it afterwards.
void FillCountries()
{
    if (!s.country) return;
    s.country->itemCount = 0;
    static char keys[TEAMSELECT_COUNTRIES][kNameBytes + 1];
    for (int i = 0; s.comps && i < TEAMSELECT_COUNTRIES; i++) {
        std::memcpy(keys[i], s.comps + kCountryBase + i * kCountryBytes, kNameBytes);
        keys[i][kNameBytes] = 0;
        s.country->AddItemByKey(keys[i]);
    }
    s.country->SetSelectedItem(0);
}

// Rebuilds the list from the team type and the region or country in s.choice, so those must be set
// first. It ends on item 0, and a caller that wants another item selects it after this call.
void FillCompetitions()
{
    if (!s.competition) return;
    s.competition->itemCount = 0;
    s.competition->SetTextByKey("COMPETITION");
    TeamSelectEntry e;
    if (s.choice.teamType == TEAMSELECT_NATIONAL) {
        // A region has a single head entry, so the national list holds at most one item.
        if (TeamSelect_ReadEntry(s.comps, EDITTABLES_COMP_HEAD, 0, s.choice.region, &e)) {
            std::snprintf(s.compNames[0], sizeof s.compNames[0], "%s", e.name);
            s.competition->AddItem(s.compNames[0]);
        }
    } else {
        const int kind = Custom() ? EDITTABLES_COMP_CAREER : EDITTABLES_COMP_CLUB;
        // The count is already limited to TEAMSELECT_COUNTRY_COMPS, which keeps i inside
        // compNames.
        const int n = TeamSelect_CountryEntryCount(s.comps, kind, s.choice.country);
        for (int i = 0; i < n; i++) {
            if (!TeamSelect_ReadEntry(s.comps, kind, s.choice.country, i, &e)) continue;
            std::snprintf(s.compNames[i], sizeof s.compNames[i], "%s", e.name);
            s.competition->AddItem(s.compNames[i]);
        }
    }
    s.competition->SetSelectedItem(0);
}

// Country and region exclude each other: club and custom choices show the country, national ones
// the region.
void Visibility()
{
    const bool club = s.choice.teamType == TEAMSELECT_CLUB || Custom();
    Show(s.country, club);
    Show(s.region, !club);
}

int FindPick(int32_t id)
{
    for (int i = 0; i < s.pickCount && i < TEAMSELECT_TEAMS; i++)
        if (s.picks[i].clubId == id) return i;
    return -1;
}

int32_t AverageStars(int32_t clubId)
{
    // Negative ids are custom teams, whose squads come from CustomSquad instead of the world
    // database.
    if (clubId < 0) {
        const uint8_t *team = CustomSquad_GetTeam(clubId);
        return team ? EditTables_GetSquadAverageStars(team) : 0;
    }
    int32_t squad[WORLDDB_SQUAD_SIZE];
    for (int32_t &id : squad) id = -1;
    WorldDb_GetClubPlayerIds(clubId, squad);
    int32_t sum = 0;
    int n = 0;
    // The ids are read up to the first -1, so players after a gap would not count. Filling the
    // array with -1 beforehand makes slots the database leaves alone end the list.
    while (n < WORLDDB_SQUAD_SIZE && squad[n] != -1) {
        const int32_t stars = EditTables_GetPlayerStars(squad[n++]);
        // A negative rating adds nothing to the sum, but the player still counts in the divisor.
        sum += stars > 0 ? stars : 0;
    }
    // Integer division rounds down: ratings of 3, 4 and 4 sum to 11 and give 3. An empty squad
    // gives 0 rather than dividing by zero.
    return n ? sum / n : 0;
}

// Fits the list panel, its background and shadow, and the arrows to the number of boxes shown on
// this page. Fewer rows place the panel lower, since each row takes TEAMSELECT_LAYOUT_ROW off its
// y.
void LayoutList(int shown)
{
    if (!s.listPanel) return;
    // Adding 2 rounds up for a grid three columns wide: 7 boxes give 9 / 3 = 3 rows, and 0 boxes
    // give 0.
    int rows = (shown + 2) / TEAMSELECT_COLUMNS;
    if (rows > TEAMSELECT_ROWS) rows = TEAMSELECT_ROWS;
    if (!s.listYKnown) {
        s.listY = s.listPanel->y;
        s.listYKnown = true;
    }
    s.listPanel->SetPosition(s.listPanel->x, s.listY + TEAMSELECT_LAYOUT_TOP - TEAMSELECT_LAYOUT_ROW * (float)rows);
    Gadget *first = s.boxes[0];
    Gadget *bg = s.listPanel->FindGadget("BGBox");
    if (!first || !bg) return;
    bg->SetPosition(first->x - 8.0f, first->y - 8.0f);
    // Row heights, a gap of 2 between rows and a margin of 8 above and below. Four rows of height
    // 30 give 120 + 8 - 2 + 16 = 142.
    bg->SetSize(bg->width, (float)rows * first->height + 2.0f * (float)rows - 2.0f + 16.0f);
    if (Gadget *shadow = s.listPanel->FindGadget("Shadowbox")) {
        shadow->SetPosition(first->x - 24.0f, first->y - 24.0f);
        // The shadow starts 16 beyond the background at the left and top, so the added 32 of width
        // leaves 16 on the right and the added 48 of height leaves 32 below.
        shadow->SetSize(bg->width + 32.0f, bg->height + 48.0f);
    }
    if (s.upArrow) s.upArrow->SetPosition(bg->width / 2.0f, -8.0f);
    if (s.downArrow) s.downArrow->SetPosition(bg->width / 2.0f, bg->height + 8.0f);
}

void ShowArrows()
{
    const bool up = s.page > 0;
    // There is a further page when the first slot after this one still holds a club. A list that
    // exactly fills the page shows no down arrow.
    const bool down = s.page * TEAMSELECT_PAGE + TEAMSELECT_PAGE < s.teamCount;
    Show(s.upArrow, up);
    Show(s.downArrow, down);
    if (s.arrowPanel) {
        Gadget *focused = s.arrowPanel->GetFocused();
        // An arrow that has just been hidden must not keep the focus, so it passes to the other
        // arrow if that one is visible.
        if (!up && focused == s.upArrow && s.downArrow && down) s.arrowPanel->SetFocus(s.downArrow);
        if (!down && focused == s.downArrow && s.upArrow && up) s.arrowPanel->SetFocus(s.upArrow);
    }
}

void FocusFirstBox()
{
    if (s.listPanel && s.boxes[0]) s.listPanel->SetFocus(s.boxes[0]);
}

void UpdateClearLine()
{
    if (!s.screen) return;
    const char **line = Tooltip_GetLine(s.screen->tooltipLine);
    // A null entry removes the hint. It appears only while there is a human pick to clear, and
    // custom mode has no clearing at all.
    if (line) line[TEAMSELECT_TOOLTIP_CLEAR_LINE] = s.humanCount > 0 && !Custom() ? "CLEAR" : nullptr;
}

void OnTick(PanelItem *item, int, float) { TeamSelect_OnUpdate(static_cast<Screen *>(item)); }
void OnEnterItem(PanelItem *item) { TeamSelect_OnEnter(static_cast<Screen *>(item)); }
void OnResumeItem(PanelItem *item) { TeamSelect_OnResume(static_cast<Screen *>(item)); }
void OnExitItem(PanelItem *item) { TeamSelect_OnExitDone(static_cast<Screen *>(item)); }

void OnBarContinue(SelectableButton *)
{
    if (s.arrowPanel) {
        // When port 0 is on an arrow, the press belongs to that arrow. Returning here keeps a page
        // turn from also starting the competition.
        Gadget *focused = s.screen ? s.screen->GetPortPanelRecord(0) == s.arrowPanel ? s.arrowPanel->GetFocused() : nullptr
                                   : nullptr;
        if (focused && (focused == s.upArrow || focused == s.downArrow)) return;
    }
    Show(TypeGadget("StarGraphic"), false);
    FeSprite_UnloadTexture("UpgradeStars");
    TeamSelect_OnContinue(nullptr);
}

void SetupBar()
{
    s.bar.Attach("Tooltip");
    s.bar.HideButton(0);
    s.bar.HideButton(3);
    s.bar.SetButtonText(TEAMSELECT_BAR_CONTINUE, "CONTINUE");
    s.bar.SetButtonHandler(TEAMSELECT_BAR_CONTINUE, OnBarContinue);
    // In custom mode the human team is fixed, so the clear button is hidden and gets no handler.
    if (Custom()) {
        s.bar.HideButton(TEAMSELECT_BAR_CLEAR);
    } else {
        s.bar.SetButtonText(TEAMSELECT_BAR_CLEAR, "CLEAR");
        s.bar.SetButtonHandler(TEAMSELECT_BAR_CLEAR, TeamSelect_OnClear);
    }
    s.bar.LinkButtons();
    s.bar.Layout();
    s.bar.SelectButton(TEAMSELECT_BAR_CONTINUE, 0);
}
} // namespace

// ---- the competition table

bool TeamSelect_ReadEntry(const uint8_t *comps, int kind, int country, int index, TeamSelectEntry *out)
{
    // A false return leaves out untouched, so callers must check the result before reading the
    // entry.
    if (!comps || !out) return false;
    const uint8_t *e = nullptr;
    uint32_t idAt = 0, nameAt = kEntryName, countAt = 0, clubsAt = 0, rulesAt = 0;
    int32_t slot = -1;
    if (kind == EDITTABLES_COMP_HEAD) {
        if (index < 0 || index >= TEAMSELECT_HEADS) return false;
        e = comps + (uint32_t)index * kHeadBytes;
        idAt = kHeadId, nameAt = kHeadName, countAt = kHeadCount, clubsAt = kHeadClubs, rulesAt = kHeadRules;
    } else {
        if (country < 0 || country >= TEAMSELECT_COUNTRIES) return false;
        // The index is checked against the country's own stored count, not just the table's
        // capacity, so unused entries cannot be read.
        if (index < 0 || index >= TeamSelect_CountryEntryCount(comps, kind, country)) return false;
        const uint8_t *c = comps + kCountryBase + (uint32_t)country * kCountryBytes;
        if (kind == EDITTABLES_COMP_CAREER) {
            e = c + kCareerBase + (uint32_t)index * kCareerBytes;
            countAt = kCareerCount, clubsAt = kCareerClubs, rulesAt = kCareerRules;
            // Only career entries have this field; the other kinds report -1. RefreshGrid compares
            // it with club ids: it names the club whose place the custom team takes, not a
            // position in the list.
            slot = Read32(e + kCareerSlot);
        } else {
            e = c + kClubBase + (uint32_t)index * kClubBytes;
            countAt = kClubCount, clubsAt = kClubClubs, rulesAt = kClubRules;
        }
    }
    out->id = Read32(e + idAt);
    // The name may fill its field without a terminator, so one is written after the copy.
    std::memcpy(out->name, e + nameAt, TEAMSELECT_NAME_CHARS);
    out->name[TEAMSELECT_NAME_CHARS] = 0;
    // A damaged count stays within the 32 ids the entry holds.
    out->teamCount = Clamp(Read32(e + countAt), 0, TEAMSELECT_TEAMS);
    for (int i = 0; i < TEAMSELECT_TEAMS; i++) out->clubs[i] = Read32(e + clubsAt + 4u * (uint32_t)i);
    // Five consecutive words. Qualifiers come before legs here, whereas s.rules in
    // TeamSelect_StartCompetition holds legs first.
    out->kindCode = Read32(e + rulesAt);
    out->groupCount = Read32(e + rulesAt + 4);
    out->teamsPerGroup = Read32(e + rulesAt + 8);
    out->qualifiers = Read32(e + rulesAt + 12);
    out->legs = Read32(e + rulesAt + 16);
    out->customSlot = slot;
    return true;
}

int TeamSelect_CountryEntryCount(const uint8_t *comps, int kind, int country)
{
    // Head entries belong to no country, so asking for their count gives 0, as does a country out
    // of range.
    if (!comps || country < 0 || country >= TEAMSELECT_COUNTRIES || kind == EDITTABLES_COMP_HEAD) return 0;
    const uint8_t *c = comps + kCountryBase + (uint32_t)country * kCountryBytes;
    return Clamp(Read32(c + (kind == EDITTABLES_COMP_CAREER ? kCareerCountAt : kClubCountAt)), 0, TEAMSELECT_COUNTRY_COMPS);
}

// Two different codes both mean a cup. An unknown code gives COMPETITION_NONE instead of a guessed
// kind.
int32_t TeamSelect_KindFromCode(int32_t code)
{
    switch (code) {
    case TEAMSELECT_CODE_CUP:
    case TEAMSELECT_CODE_CUP_TOO: return COMPETITION_CUP;
    case TEAMSELECT_CODE_LEAGUE: return COMPETITION_LEAGUE;
    default: return COMPETITION_NONE;
    }
}

// ---- the screen

void TeamSelect_Setup(const TeamSelectSetup *setup)
{
    // Null keeps the earlier setup. Otherwise the struct is copied, and its title, custom flag and
    // mode are passed on to the continent screen.
    if (!setup) return;
    s_setup = *setup;
    ContSelectChoice choice{};
    choice.title = s_setup.title;
    choice.mode = s_setup.custom;
    choice.displayType = s_setup.mode;
    ContSelect_SetMatchChoice(&choice);
}

const TeamSelectSetup *TeamSelect_GetSetup() { return &s_setup; }

// Connects the handlers and records the header's and list's positions. The lists and picks are not
// built here; that happens on entry.
void TeamSelect_Bind(Screen *screen)
{
    if (!screen) return;
    s.screen = screen;
    screen->enterHandler = OnEnterItem;
    screen->resumeHandler = OnResumeItem;
    screen->inputFilter = TeamSelect_FilterInput;
    screen->popupClosedHandler = TeamSelect_OnPopupResult;
    screen->tickHandler = OnTick;
    screen->exitDoneHandler = OnExitItem;
    screen->midDraw = TeamSelect_DrawPreview;
    if (Panel *header = screen->FindPanel("Header")) {
        // The header position is measured here and applied in TeamSelect_OnEnter, where a height
        // above 0 shows that a header was found.
        s.headerY = header->y - 10.0f;
        s.headerH = header->GetBoundsHeight() + 10.0f;
    }
    FindGadgets(screen);
    if (s.listPanel) {
        s.listPanel->focusChangedHandler = TeamSelect_UpdateFocusTooltip;
        s.listPanel->focusRestoredHandler = TeamSelect_UpdateFocusTooltip;
        s.listY = s.listPanel->y;
        s.listYKnown = true;
    }
    for (SettingButton *g : {s.type, s.region, s.country, s.competition}) {
        if (!g) continue;
        g->selectHandler = TeamSelect_OnSettingSelect;
        g->SetChangeCallback(TeamSelect_OnSettingChanged);
    }
    if (s.type) {
        s.type->itemCount = 0;
        s.type->AddItemByKey("INTERNATIONAL");
        s.type->AddItemByKey("CLUB");
    }
    if (SelectableButton *up = Gadget_AsSelectable(s.upArrow)) up->selectHandler = TeamSelect_PageUp;
    if (SelectableButton *down = Gadget_AsSelectable(s.downArrow)) down->selectHandler = TeamSelect_PageDown;
    for (SelectableButton *b : s.boxes)
        if (b) b->selectHandler = TeamSelect_OnTeamPressed;
    screen->SetBackgroundName("team_sel");
}

// Empties picks, clubs and counters and fetches the tables again. It runs first on entry, since
// filling the settings and the grid reads s.comps and s.last.
void TeamSelect_ResetState()
{
    FePreview_Reset();
    for (TeamSelectPick &p : s.picks) p = {-1, TEAMSELECT_EMPTY};
    for (int32_t &id : s.teams) id = -1;
    s.pickCount = s.humanCount = s.required = s.teamCount = 0;
    s.page = 0;
    s.tables = GameData::GetEditTables();
    s.comps = EditTables_GetCompsTable(s.tables);
    s.last = GameData::GetLastMatchChoice();
}

void TeamSelect_OnEnter(Screen *screen)
{
    s.screen = screen;
    TeamSelect_ResetState();
    if (!screen) return;
    FindGadgets(screen);
    if (s.typePanel) screen->SetPortPanel(s.typePanel, 0);
    if (s.typePanel && s.competition) s.typePanel->SetFocus(s.competition);
    FrontEnd_SetMenuSection(TEAMSELECT_SECTION);
    SetupBar();
    Background_SetArchive(FrontEnd_GetSectionArchive());
    screen->SetColourRaw(FrontEnd_GetMenuColour1());
    if (Gadget *box = screen->FindPanelGadget("Header", "TitleBox")) {
        box->SetColourRaw(Custom() ? FrontEnd_GetSectionColour(TEAMSELECT_CAREER_SECTION, 0) : FrontEnd_GetMenuColour());
        box->SetColourSet(true);
    }
    for (const char *name : {"UnlockPic", "UnlockBox"})
        if (Gadget *g = TypeGadget(name)) g->SetColourRaw(FrontEnd_GetMenuColour1());
    if (SelectableButton *first = s.boxes[0])
        if (const char **line = Tooltip_GetLine(first->tooltipLine)) line[TEAMSELECT_TOOLTIP_SELECT_LINE] = "Toggle Human or CPU Team";
    if (Panel *header = screen->FindPanel("Header")) {
        if (s.headerH > 0.0f) header->SetPosition(header->x, s.headerY);
    }
    if (TextBox *title = dynamic_cast<TextBox *>(screen->FindPanelGadget("Header", "TitleText")))
        if (s_setup.headerKey) title->SetTextByKey(s_setup.headerKey);

    // The settings are filled before the last choice is restored, and the grid is built only after
    // both, because it reads the final s.choice.
    TeamSelect_InitChoices();
    if (!Custom()) TeamSelect_RestoreLastChoice();
    Show(TypeGadget("CupGraphic"), false);
    // Builds the picks with every listed club as computer. The saved human clubs are marked only
    // after this, as another call with autopick would wipe them.
    TeamSelect_RefreshGrid(1);
    const int32_t *w = s.last ? s.last->words : nullptr;
    if (s_setup.mode == TEAMSELECT_MODE_PRESET && !Custom() && w && w[kLastValid] == 1 && w[kLastComp] != -1) {
        const int n = Clamp(w[kLastCount], 0, TEAMSELECT_TEAMS);
        for (int i = 0; i < n; i++) {
            // Saved ids are looked up again in the new picks, so a club no longer in the
            // competition is skipped. With a saved count of 2, words 2 and 3 are read.
            const int p = FindPick(w[kLastIds + i]);
            if (p >= 0) TeamSelect_TogglePick(p);
        }
    }
    Visibility();
    // Called without autopick: it recolours the boxes for the restored humans and keeps the picks.
    TeamSelect_RefreshGrid(0);
    screen->SetBackgroundName("team_sel");
    if (FeSpriteRecord *stars = FeSprite_Find("UpgradeStars"))
        if (Gadget *g = TypeGadget("StarGraphic")) g->sprites[GADGET_STATE_NORMAL] = stars;
    TeamSelect_OnUpdate(screen);
}

// On returning from a screen above, the choice and picks stay as they were; only the preview, star
// sprite and reward are set up again.
void TeamSelect_OnResume(Screen *screen)
{
    s.screen = screen;
    FePreview_Reset();
    if (FeSpriteRecord *stars = FeSprite_Find("UpgradeStars"))
        if (Gadget *g = TypeGadget("StarGraphic")) g->sprites[GADGET_STATE_NORMAL] = stars;
    TeamSelect_ShowReward();
    TeamSelect_OnUpdate(screen);
}

void TeamSelect_InitChoices()
{
    if (s.type) {
        s.type->itemCount = 0;
        // Outside custom mode the item index is used directly as the team type, so the order of
        // these two items must match TEAMSELECT_NATIONAL and TEAMSELECT_CLUB.
        if (!Custom()) s.type->AddItemByKey("INTERNATIONAL");
        s.type->AddItemByKey("CLUB");
        s.type->SetItemAlpha(255);
        s.type->SetSelectedItem(0);
    }
    for (SettingButton *g : {s.region, s.country, s.competition}) {
        if (!g) continue;
        g->SetColourRaw(FrontEnd_GetMenuColour());
        g->SetItemColour(FrontEnd_GetMenuColour2());
        g->SetItemAlpha(255);
    }
    s.choice = TeamSelectChoice{};
    // In custom mode the single item is the club list.
    if (Custom()) s.choice.teamType = TEAMSELECT_CLUB;
    FillRegions();
    FillCountries();
    FillCompetitions();
}

void TeamSelect_RestoreLastChoice()
{
    const int32_t *w = s.last ? s.last->words : nullptr;
    TeamSelectChoice &c = s.choice;
    // Both the valid mark and a competition other than -1 are needed; otherwise the screen starts
    // on the first national entry.
    if (w && w[kLastValid] == 1 && w[kLastComp] != -1) {
        c.teamType = w[kLastType] == TEAMSELECT_CLUB ? TEAMSELECT_CLUB : TEAMSELECT_NATIONAL;
        Select(s.type, c.teamType);
        if (c.teamType == TEAMSELECT_CLUB) {
            FillCountries();
            // Saved indices are limited to the table, since they are used as offsets into it.
            c.country = Clamp(w[kLastPlace], 0, TEAMSELECT_COUNTRIES - 1);
            Select(s.country, c.country);
        } else {
            FillRegions();
            c.region = Clamp(w[kLastPlace], 0, TEAMSELECT_HEADS - 1);
            Select(s.region, c.region);
        }
        FillCompetitions();
        const int n = s.competition ? s.competition->itemCount : 1;
        // The competition can be limited only after its list is filled for the restored place. A
        // saved index of 4 in a list of 3 becomes 2, and an empty list gives 0.
        c.competition = Clamp(w[kLastComp], 0, n > 0 ? n - 1 : 0);
        Select(s.competition, c.competition);
    } else {
        c.teamType = TEAMSELECT_NATIONAL;
        Select(s.type, c.teamType);
        FillRegions();
        Select(s.region, c.region);
        FillCompetitions();
        c.competition = 0;
    }
}

// One callback serves all four settings and finds the changed one by comparing each with s.choice.
// Type is tested first because it resets the others, then country and region, which refill the
// competitions.
void TeamSelect_OnSettingChanged()
{
    TeamSelectChoice &c = s.choice;
    // In custom mode the type setting's only item is the club list.
    const int type = Custom() ? TEAMSELECT_CLUB : Item(s.type);
    if (s.type && type != c.teamType) {
        c.teamType = type;
        c.region = c.country = c.competition = 0;
        FillRegions();
        Select(s.region, 0);
        FillCountries();
        FillCompetitions();
    } else if (s.country && Item(s.country) != c.country) {
        c.country = Item(s.country);
        c.competition = 0;
        FillCompetitions();
    } else if (s.region && Item(s.region) != c.region) {
        c.region = Item(s.region);
        c.competition = 0;
        FillCompetitions();
    } else if (s.competition && Item(s.competition) != c.competition) {
        c.competition = Item(s.competition);
    }
    // The new list may be shorter than the old one, so paging starts again at the top.
    s.page = 0;
    if (s_setup.mode == TEAMSELECT_MODE_PRESET) {
        s.pickCount = 0;
        s.humanCount = 0;
    }
    Visibility();
    // Rebuilds the picks, so humans marked for the previous competition are dropped in every mode.
    TeamSelect_RefreshGrid(1);
    FocusFirstBox();
}

// Pressing a setting moves it one item on and wraps at the end: with 4 items, item 3 leads to 0.
// An empty setting is left alone.
void TeamSelect_OnSettingSelect(SelectableButton *button)
{
    SettingButton *g = dynamic_cast<SettingButton *>(button);
    if (!g || g->GetItemCount() <= 0) return;
    const int next = g->GetSelectedItem() + 1;
    g->SetSelectedItem(next >= g->GetItemCount() ? 0 : next);
    TeamSelect_OnSettingChanged();
}

// Rebuilds the club list from the chosen entry and redraws the page. A nonzero autopick also
// replaces the picks; pass 0 after toggling or paging to keep them.
void TeamSelect_RefreshGrid(int autopick)
{
    TeamSelectEntry e;
    const bool have = ChosenEntry(&e);
    int n = 0;
    for (int32_t &id : s.teams) id = -1;
    // Without a chosen custom team the career's entry is played as listed.
    const int32_t custom = Custom() ? CustomTeam_GetSelectedIndex() : CUSTOMTEAM_NONE_SELECTED;
    const bool withCustom = custom != CUSTOMTEAM_NONE_SELECTED;
    for (int i = 0; have && i < e.teamCount && n < TEAMSELECT_TEAMS; i++) {
        int32_t id = e.clubs[i];
        // The custom team takes over the place of the club named by the entry's slot, so the
        // number of teams stays the same.
        if (withCustom && e.customSlot != -1 && id == e.customSlot) id = custom;
        s.teams[n++] = id;
    }
    // The custom team joins as a further team when it takes no club's
    // place, while the list has room.
    if (withCustom && have && e.customSlot == -1) {
        if (n < TEAMSELECT_TEAMS) s.teams[n++] = custom;
        else std::fprintf(stderr, "TeamSelect: the competition is full, the custom team is not added\n");
    }
    s.teamCount = n;
    // Sorting moves clubs to new positions, which is why picks are found by id and not by their
    // place in this list.
    std::qsort(s.teams, (size_t)n, sizeof(int32_t), FrontEnd_CompareClubNames);

    if (autopick) {
        // Each listed club starts as computer and the rest of the array is emptied, so no pick
        // from a longer earlier list remains.
        for (int i = 0; i < TEAMSELECT_TEAMS; i++) s.picks[i] = {i < n ? s.teams[i] : -1, i < n ? TEAMSELECT_COMPUTER : TEAMSELECT_EMPTY};
        s.pickCount = s.required = n;
        s.humanCount = 0;
        if (withCustom) {
            const int p = FindPick(custom);
            if (p >= 0) TeamSelect_TogglePick(p);
            else if (s.pickCount < TEAMSELECT_TEAMS) {
                s.picks[s.pickCount++] = {custom, TEAMSELECT_HUMAN};
                s.humanCount++;
            }
        }
    }

    int shown = 0;
    for (int i = 0; i < TEAMSELECT_PAGE; i++) {
        // On page 1, box 2 stands for slot TEAMSELECT_PAGE + 2. Slots past teamCount hide their
        // box, and their club is not looked up.
        const int slot = s.page * TEAMSELECT_PAGE + i;
        const bool on = slot < s.teamCount;
        const int p = on ? FindPick(s.teams[slot]) : -1;
        const bool human = p >= 0 && s.picks[p].state == TEAMSELECT_HUMAN;
        // The colour is more than decoration: TeamSelect_UpdateFocusTooltip reads it back to tell
        // human from computer.
        const uint32_t colour = human ? TEAMSELECT_HUMAN_COLOUR : FrontEnd_GetMenuColour2();
        if (StarsBox *st = s.stars[i]) {
            st->SetHidden(!on);
            if (on) st->SetValue((float)AverageStars(s.teams[slot]));
            st->SetColourRaw(colour);
        }
        if (SelectableButton *b = s.boxes[i]) {
            b->SetHidden(!on);
            if (on) b->SetText(WorldDb_GetClubName(s.teams[slot]));
            b->SetColourRaw(colour);
        }
        shown += on ? 1 : 0;
    }
    ShowArrows();
    LayoutList(shown);
    TeamSelect_ShowReward();
    UpdateClearLine();
}

// Switches a pick between human and computer and keeps humanCount in step. An index of -1 from
// FindPick is ignored.
void TeamSelect_TogglePick(int index)
{
    if (index < 0 || index >= s.pickCount || index >= TEAMSELECT_TEAMS) return;
    TeamSelectPick &p = s.picks[index];
    if (Custom()) {
        // In custom mode only the selected custom team can become human, and it cannot be switched
        // back, so repeated calls count it once.
        if (p.clubId == CustomTeam_GetSelectedIndex() && p.state != TEAMSELECT_HUMAN) {
            p.state = TEAMSELECT_HUMAN;
            s.humanCount++;
        }
        return;
    }
    if (p.state == TEAMSELECT_HUMAN) {
        p.state = TEAMSELECT_COMPUTER;
        s.humanCount--;
    } else {
        p.state = TEAMSELECT_HUMAN;
        s.humanCount++;
    }
}

void TeamSelect_OnTeamPressed(SelectableButton *button)
{
    if (Custom()) return;
    const int i = BoxIndex(button);
    const int slot = i + s.page * TEAMSELECT_PAGE;
    // A button outside the grid gives i = -1; the return here comes before the slot is used.
    if (i < 0 || slot >= s.teamCount) return;
    Audio_PlaySound(AUDIO_SOUND_PRESS);
    TeamSelect_TogglePick(FindPick(s.teams[slot]));
    TeamSelect_RefreshGrid(0);
    // Must follow the refresh, since the hint is taken from the box's new colour.
    TeamSelect_UpdateFocusTooltip(s.listPanel, button);
}

void TeamSelect_PageUp(SelectableButton *)
{
    if (s.page <= 0) return;
    s.page--;
    TeamSelect_RefreshGrid(0);
}

void TeamSelect_PageDown(SelectableButton *)
{
    if (s.page * TEAMSELECT_PAGE + TEAMSELECT_PAGE >= s.teamCount) return;
    s.page++;
    TeamSelect_RefreshGrid(0);
}

// Returns 0 for input it has handled and 1 for the rest. Up and down at the edge of the grid turn
// the page, and back leaves the screen.
int TeamSelect_FilterInput(Screen *screen, int port, int code)
{
    Panel *active = screen ? screen->GetPortPanelRecord(port) : nullptr;
    const int box = active && active == s.listPanel ? BoxIndex(active->GetFocused()) : -1;
    if (code == SCREENINPUT_UP && box >= 0 && box < TEAMSELECT_COLUMNS && s.upArrow && !s.upArrow->IsHidden()) {
        TeamSelect_PageUp(nullptr);
        // Lands in the same column of the bottom row, so moving up seems to run on across pages. A
        // page before the last is full, so that box is showing.
        const int target = (TEAMSELECT_ROWS - 1) * TEAMSELECT_COLUMNS + box;
        if (s.boxes[target]) s.listPanel->SetFocus(s.boxes[target]);
        return 0;
    }
    if (code == SCREENINPUT_DOWN && box >= TEAMSELECT_PAGE - TEAMSELECT_COLUMNS && s.downArrow && !s.downArrow->IsHidden()) {
        TeamSelect_PageDown(nullptr);
        const int target = box % TEAMSELECT_COLUMNS;
        // The next page may be short, so the box in the same column gets the focus only if it is
        // visible.
        if (s.boxes[target] && !s.boxes[target]->IsHidden()) s.listPanel->SetFocus(s.boxes[target]);
        return 0;
    }
    if (code != SCREENINPUT_BACK) return 1;
    Show(TypeGadget("StarGraphic"), false);
    FeSprite_UnloadTexture("UpgradeStars");
    Audio_PlaySound(AUDIO_SOUND_BACK);
    ScreenStack_Pop(1);
    return 0;
}

// Acts only on a confirmed leave popup; closing the one-human message needs no action.
void TeamSelect_OnPopupResult(Screen *, int id, int answer)
{
    if (id == TEAMSELECT_POPUP_LEAVE && answer == 1) ScreenStack_Pop(1);
}

void TeamSelect_UpdateFocusTooltip(Panel *, Gadget *gadget)
{
    SelectableButton *b = Gadget_AsSelectable(gadget);
    const char **line = b ? Tooltip_GetLine(b->tooltipLine) : nullptr;
    if (!line) return;
    // Custom mode cannot toggle teams, so the hint is removed. Otherwise it names the state a
    // press would switch to, not the current one.
    if (Custom()) line[TEAMSELECT_TOOLTIP_TOGGLE_LINE] = nullptr;
    else line[TEAMSELECT_TOOLTIP_TOGGLE_LINE] = b->colour == TEAMSELECT_HUMAN_COLOUR ? "SET_AS_AI" : "SET_AS_PLAYER";
}

void TeamSelect_OnUpdate(Screen *)
{
    if (Custom()) {
        FePreview_SetPlayer(0, 0);
        FePreview_SetCameraPreset(0, kPreviewPreset, 0, 0.0f);
    }
    s.bar.UpdateHighlight();
    UpdateClearLine();
}

void TeamSelect_OnClear(SelectableButton *)
{
    if (Custom()) return;
    // Only the used picks become computer; the slots after them stay EMPTY.
    for (int i = 0; i < s.pickCount && i < TEAMSELECT_TEAMS; i++) s.picks[i].state = TEAMSELECT_COMPUTER;
    s.humanCount = 0;
    Visibility();
    TeamSelect_RefreshGrid(0);
    if (s.listPanel) TeamSelect_UpdateFocusTooltip(s.listPanel, s.listPanel->GetFocused());
}

// Selects the reward for the current choice in the front end and shows it in the unlock panel.
// TeamSelect_DrawPreview later reads that same selection, so this must run whenever the choice
// changes.
void TeamSelect_ShowReward()
{
    TeamSelectEntry e;
    const bool have = ChosenEntry(&e);
    if (s.choice.teamType == TEAMSELECT_NATIONAL && !Custom()) FrontEnd_SelectTopReward(s.choice.region);
    else if (Custom()) FrontEnd_SelectPlayerReward(s.choice.country, s.choice.competition, CustomSlot());
    else FrontEnd_SelectGroupReward(s.choice.country, s.choice.competition);
    // Read after the selection above, which decides what these calls report. Without an entry the
    // kind is forced to REWARD_NONE.
    const int32_t kind = have ? FrontEnd_GetRewardKind() : REWARD_NONE;
    const bool won = FrontEnd_GetRewardValue() != 0;
    TextBox *t1 = TypeText("UnlockText1"), *t2 = TypeText("UnlockText2"), *t4 = TypeText("UnlockText4");
    TextBox *t5 = TypeText("UnlockText5");
    Show(TypeText("UnlockText3"), false);
    Show(t5, false);
    Show(TypeGadget("StarGraphic"), false);
    Show(TypeGadget("UnlockStars"), false);
    const struct {
        const char *key;
        // Indexed directly by reward kind, so the rows must follow the order of the REWARD values
        // from shirt to hair.
        int32_t frame;
    } kRewards[REWARD_PLAYER] = {{"SHIRT", TEAMSELECT_FRAME_SHIRT}, {"SHORTS", TEAMSELECT_FRAME_SHORTS},
                                 {"BOOTS", TEAMSELECT_FRAME_BOOTS}, {"PITCH", TEAMSELECT_FRAME_PITCH},
                                 {"BALL", TEAMSELECT_FRAME_BALL},   {"HAIR", TEAMSELECT_FRAME_HAIR}};
    if (kind >= REWARD_SHIRT && kind < REWARD_PLAYER) {
        if (t1) {
            t1->SetTextByKey(won ? "WON" : "WIN_REWARD");
            t1->SetHidden(false);
        }
        if (t2) {
            t2->SetTextByKey(kRewards[kind].key);
            t2->SetHidden(false);
        }
        if (t4) {
            const char *key = FrontEnd_GetRewardNameByKey(e.id);
            std::snprintf(s.unlockText, sizeof s.unlockText, "%s", key ? Language_GetString(key, LANGUAGE_FRONTEND) : "");
            t4->SetText(s.unlockText);
            t4->SetHidden(false);
        }
        if (s.unlockSpr) {
            s.unlockSpr->SetHidden(false);
            // Frames come in pairs: the base frame for a reward still to be won and the next one
            // for a reward already won.
            s.unlockSpr->currentFrame = (int16_t)(kRewards[kind].frame + (won ? 1 : 0));
        }
        return;
    }
    // A player reward has no item sprite. Before it is won the star gadgets show; afterwards the
    // cup does, its frame being the selected competition's index.
    if (kind == REWARD_PLAYER) {
        Show(s.unlockSpr, false);
        Show(t2, false);
        Show(TypeGadget("CupGraphic"), false);
        if (!won) {
            if (t1) {
                t1->SetTextByKey("WIN_REWARD");
                t1->SetHidden(false);
            }
            Show(t4, true);
            Show(TypeGadget("StarGraphic"), true);
            Show(TypeGadget("UnlockStars"), true);
        } else {
            Show(t1, false);
            Show(t4, false);
            if (t5) {
                t5->SetTextByKey("WON");
                t5->SetHidden(false);
            }
            if (Gadget *cup = TypeGadget("CupGraphic")) {
                cup->SetHidden(false);
                cup->currentFrame = (int16_t)Item(s.competition);
            }
        }
        return;
    }
    // No reward: the texts are emptied as well as hidden, and the sprite goes back to frame 0, so
    // nothing of the previous choice remains.
    for (TextBox *t : {t1, t2, t4}) {
        if (!t) continue;
        t->SetText("");
        t->SetHidden(true);
    }
    Show(s.unlockSpr, false);
    if (s.unlockSpr) s.unlockSpr->currentFrame = 0;
}

// Turns the chosen entry and the picks into rules and starts the competition. Outside custom mode
// it also saves the human clubs for the next visit.
int TeamSelect_StartCompetition()
{
    TeamSelectEntry e;
    if (!ChosenEntry(&e)) e = TeamSelectEntry{};
    CompetitionRules rules;
    std::memset(&rules, 0, sizeof rules);
    Competition_InitRules(&rules);
    // In preset mode the name is the one the competition setting shows, or the entry's own name
    // without that setting; other modes use the title from the setup.
    const char *name = s_setup.mode == TEAMSELECT_MODE_PRESET ? (s.competition ? s.competition->FormatValue(true) : e.name)
                                                             : s_setup.title;
    // The name may have been typed in the data editor: copied, never a format.
    std::snprintf(rules.name, sizeof rules.name, "%s", name ? name : "");
    rules.kind = TeamSelect_KindFromCode(e.kindCode);
    // Places 2 and 4 both take the entry's legs, so choosing between them by kind below gives the
    // same number for leagues and cups.
    s.rules[0] = e.groupCount, s.rules[1] = e.teamsPerGroup, s.rules[2] = e.legs, s.rules[3] = e.qualifiers,
    s.rules[4] = e.legs;
    // The picks decide who takes part, not the grid's list, because a custom team may be present
    // only among the picks.
    const int n = Clamp(s.pickCount, 0, RULES_MAX_TEAMS);
    rules.teamCount = n;
    // Zero or a negative group count becomes one group.
    rules.groupCount = s.rules[0] > 0 ? s.rules[0] : 1;
    rules.legs = rules.kind == COMPETITION_LEAGUE ? s.rules[2] : s.rules[4];
    rules.qualifiers = s.rules[3];
    rules.teamsPerGroup = s.rules[1];
    int humans = 0;
    for (int i = 0; i < n; i++) {
        const bool human = s.picks[i].state == TEAMSELECT_HUMAN;
        rules.teams[i] = {s.picks[i].clubId, human ? 1 : 0};
        // Human ids are stored without gaps: humans at picks 0 and 5 go to words 2 and 3. The
        // limit keeps them clear of the competition index at word 34.
        if (human && !Custom() && s.last && humans < TEAMSELECT_TEAMS) s.last->words[kLastIds + humans++] = s.picks[i].clubId;
    }
    if (!Custom() && s.last) {
        s.last->words[kLastCount] = humans;
        // Marks the saved choice as usable. The type, place and competition were written just
        // before by TeamSelect_OnContinue.
        s.last->words[kLastValid] = 1;
    }
    rules.displayType = s_setup.mode;
    rules.prizeId = e.id;
    rules.origin = s_setup.custom;
    Competition *competition = GameData::GetCompetition();
    const int result = Competition_Start(competition, &rules);
    // The rules are released only after the start has read them. The competition is then published
    // through the setup, where TeamSelect_GetSetup exposes it.
    Competition_DestroyRules(&rules);
    s_setup.competition = competition;
    return result;
}

void TeamSelect_OnContinue(SelectableButton *)
{
    Audio_PlaySound(AUDIO_SOUND_PRESS);
    // Only preset mode insists on a human team; other modes may start with computer teams alone.
    if (s_setup.mode == TEAMSELECT_MODE_PRESET && s.humanCount <= 0) {
        Popup_Request(kPopupX, kPopupY, "Popup_OK", TEAMSELECT_POPUP_ONE_HUMAN, "ONE_HUMAN", nullptr, nullptr, 0, 0, 0);
        return;
    }
    if (!Custom() && s.last) {
        s.last->words[kLastType] = s.choice.teamType;
        // One word holds either the country or the region, so it can be read back only together
        // with the saved type.
        s.last->words[kLastPlace] = s.choice.teamType == TEAMSELECT_CLUB ? s.choice.country : s.choice.region;
        s.last->words[kLastComp] = s.choice.competition;
    }
    TeamSelect_StartCompetition();
    // The kind is asked for after the start. A league opens its table directly, and anything else
    // goes through the cup introduction.
    if (Competition_GetKind() == COMPETITION_LEAGUE) {
        ScreenStack_Push("League");
        return;
    }
    // The introduction's settings are made before the push, so they are in place when that screen
    // is entered.
    CupIntro_SetGoToLeague(Competition_IsGroupRoundPlayed() != 0 ? 1 : 0);
    CupIntro_SetCustom(s_setup.custom);
    CupIntro_SetSection(TEAMSELECT_SECTION);
    ScreenStack_Push("CupIntro");
}

// Reloads the data editor's record from the database on leaving, if the front end has one.
void TeamSelect_OnExitDone(Screen *)
{
    if (uint8_t *record = FrontEnd_GetDataEditPayload()) DataEdit_LoadFromDatabase(record);
}

void TeamSelect_DrawPreview(Screen *)
{
    if (!Custom()) return;
    // Clears the depth left by what was drawn earlier, so it cannot hide the model.
    FrontEnd_ClearDepth();
    // The model stands for a player reward still to be won. Once won, the cup graphic from
    // TeamSelect_ShowReward takes its place.
    if (FrontEnd_GetRewardKind() == REWARD_PLAYER && FrontEnd_GetRewardValue() == 0) FePreview_Draw(0, 0);
}

const TeamSelectChoice *TeamSelect_GetChoice() { return &s.choice; }

// Returns the live list, not a copy: the next refresh rewrites and sorts it again. A null count is
// allowed.
const int32_t *TeamSelect_GetTeamList(int32_t *count)
{
    if (count) *count = s.teamCount;
    return s.teams;
}

// The picks are also the live array, valid up to count; either output may be null.
const TeamSelectPick *TeamSelect_GetPicks(int32_t *count, int32_t *humans)
{
    if (count) *count = s.pickCount;
    if (humans) *humans = s.humanCount;
    return s.picks;
}

int32_t TeamSelect_GetPage() { return s.page; }
