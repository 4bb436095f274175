/*
 * Runs the custom career's hub, which shows the chosen team's squad with a 3D player preview
 * beside either the team ranking or the trophy cabinet. Entering looks up the team record and the
 * gadgets, builds the trophy list and then toggles into the wanted view. Toggling sets the page
 * range and redraws, and the arrows page within that range. A tick keeps the preview in step with
 * the focused squad row. All of this works on one file-wide state, so entry has to run before the
 * other handlers have anything useful to show.
 */
#include "game/screens/ManageCust.h"

#include "Core/graphics/Graphics.h"
#include "Core/text/Language.h"
#include "game/common/FeString.h"
#include "game/characters/Kit.h"
#include "game/common/ConfigPc.h"
#include "game/data/CustomSquad.h"
#include "game/data/EditTables.h"
#include "game/data/WorldDb.h"
#include "game/presentation/audio/Audio.h"
#include "game/screens/CustPlayEd.h"
#include "game/screens/CustomTeam.h"
#include "game/screens/FePreview.h"
#include "game/screens/InMatch.h"
#include "game/screens/KitEditor.h"
#include "game/screens/LoadCust.h"
#include "game/screens/SquadList.h"
#include "game/screens/SquadSelect.h"
#include "game/screens/TestScreen.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/gadgets/Background.h"
#include "game/ui/gadgets/GameGadget.h"
#include "game/ui/gadgets/SelectableButton.h"
#include "game/ui/gadgets/TextBox.h"
#include "game/ui/gadgets/Tooltip.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {
// The competition table's career entries.
constexpr uint32_t kCountryBase = 1176, kCountryBytes = 1844, kCareerCountAt = 20, kCareerBase = 24, kCareerBytes = 184;
// Byte offsets inside one career entry. The club ids are 4 bytes each, so 32 of them fill bytes 36
// to 163 of the 184-byte entry.
constexpr uint32_t kCareerName = 4, kCareerTeamCount = 20, kCareerClubs = 36;
// Upper limits for what is read from an entry: the name is cut at 15 characters, and the club
// count is clamped to the size of the local array that receives the ids.
constexpr int kCareerNameChars = 15, kCareerMaxClubs = 32;
constexpr int kTextChars = 48;
// Indexed by country in the same order as the competition table and the trophy counters, so
// reordering it would show a country's trophies with another country's picture.
const char *const kGroupSprites[CUSTOMCAREER_COUNTRIES] = {"EurCups", "EngCups", "FraCups", "GerCups", "HolCups",
                                                            "ItaCups", "PorCups", "ScoCups", "SpaCups"};

// One instance serves the whole screen. The gadget pointers are looked up again on each entry and
// may be null when the layout lacks a gadget, which is why the helpers below test for it.
struct State {
    Screen *screen = nullptr;
    int32_t team = CUSTOMTEAM_NONE_SELECTED;
    // Points into the custom squad data and is null when the selected id has no team. It is
    // fetched anew on entry, and the readers here treat null as an empty name, zero trophies and
    // zero stars.
    uint8_t *record = nullptr;
    // The rank counts from 1, and 0 means that the team is not in the table. The entries are the
    // number of table rows that the ranking may show.
    int rank = 0, entries = 0;
    // Pages count from 0 and lastPage is inclusive. In the trophy view a page is one trophy, so an
    // empty cabinet gives lastPage -1.
    int page = 0, lastPage = 0;
    ManageCustTrophy trophies[MANAGECUST_TROPHIES];
    int trophyCount = 0;
    int view = MANAGECUST_VIEW_TROPHIES;
    // Set only while OnResume calls OnEnter, to tell the shared entry code to keep the current
    // view.
    int resuming = 0;
    // kitRebuild asks the next preview update to build the kit again, and kitStrip is 0 until it
    // has been built since entry. keeperColours mirrors the mode last given to the kit code, so a
    // change can be noticed.
    int kitRebuild = 0, kitStrip = 0, keeperColours = 0;
    Gadget *text = nullptr, *trophy = nullptr, *bg = nullptr;
    Gadget *data[MANAGECUST_PAGE_ROWS] = {}, *trophyData[MANAGECUST_PAGE_ROWS] = {};
    Gadget *numbers[MANAGECUST_PAGE_ROWS] = {}, *stars[MANAGECUST_PAGE_ROWS] = {};
    Gadget *timesWon[MANAGECUST_TIMES_WON_ROWS] = {}, *compStars[MANAGECUST_COMP_STARS] = {};
    Gadget *leftArrow = nullptr, *rightArrow = nullptr;
    Gadget *unlockText[4] = {}, *unlockStars = nullptr, *unlockSpr = nullptr;
    Panel *squadPanel = nullptr;
    // The split list's rows in this screen's own panel: players 1-8, 9-16.
    Gadget *nameRows[SQUADLIST_ROWS] = {}, *numberRows[SQUADLIST_ROWS] = {}, *categoryRows[SQUADLIST_ROWS] = {};
    TooltipBar bar;
    char teamName[MANAGECUST_NAME_CHARS];
    char rowNumbers[MANAGECUST_PAGE_ROWS][12];
    char unlockLines[2][kTextChars];
    char values[MANAGECUST_TIMES_WON_ROWS][12];
};
State s;

void OnEnterItem(PanelItem *item) { ManageCust_OnEnter(static_cast<Screen *>(item)); }
void OnResumeItem(PanelItem *item) { ManageCust_OnResume(static_cast<Screen *>(item)); }
void OnTick(PanelItem *item, int, float) { ManageCust_OnUpdate(static_cast<Screen *>(item)); }

// Resets the remembered flag together with the kit mode. If only one of them changed,
// UpdatePreview would compare against a stale value and miss the next switch.
void KeeperColoursOff()
{
    s.keeperColours = 0;
    Kit_SetKeeperColourMode(0, 0);
}
void ResetPreview(PanelItem *)
{
    KeeperColoursOff();
    FePreview_Reset();
}

void Draw(Screen *screen)
{
    // The preview is left out while a popup is open. Otherwise the depth buffer is cleared first,
    // so that what was drawn earlier cannot hide parts of the model.
    if (!screen || screen->popupCount > 0) return;
    FrontEnd_ClearDepth();
    FePreview_Draw(0, 0);
}

int32_t Read32(const uint8_t *p)
{
    // Assembles a little-endian value byte by byte, so the address needs no alignment. Widening to
    // unsigned before the shifts keeps the top byte out of the sign bit until the final cast: the
    // bytes FE FF FF FF give -2.
    return (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24);
}

void SetText(Gadget *g, const char *text)
{
    // A dynamic_cast of null gives null, so a missing gadget and one of another type are both
    // skipped without a separate test. SetKey and SetStars rely on the same.
    if (TextBox *t = dynamic_cast<TextBox *>(g)) t->SetText(text);
}
void SetKey(Gadget *g, const char *key)
{
    if (TextBox *t = dynamic_cast<TextBox *>(g)) t->SetText(Language_GetString(key, LANGUAGE_FRONTEND));
}
void SetStars(Gadget *g, int32_t stars)
{
    if (StarsBox *b = dynamic_cast<StarsBox *>(g)) b->SetValue((float)stars);
}
void Hide(Gadget *g, bool hidden)
{
    if (g) g->SetHidden(hidden);
}
// N is deduced from the array, so lists of different lengths can be passed without a count that
// might get out of step.
template <int N> void HideAll(Gadget *(&list)[N], bool hidden)
{
    for (Gadget *g : list) Hide(g, hidden);
}

void FlashArrow(Gadget *g)
{
    if (g) g->Flash(true, MANAGECUST_ARROW_FLASH_PERIOD * 10.0f, false, MANAGECUST_ARROW_FLASH);
}

void OnEditKit(SelectableButton *)
{
    Audio_PlaySound(AUDIO_SOUND_PRESS);
    // The mode is set before the push, so it is already in place when the editor opens.
    KitEditor_SetMode(KITEDITOR_MODE_CAREER);
    ScreenStack_Push("KitEditor");
}
void OnToggle(SelectableButton *) { ManageCust_ToggleView(); }
void OnNewCompetition(SelectableButton *)
{
    Audio_PlaySound(AUDIO_SOUND_PRESS);
    ScreenStack_Push("CustomSel");
}
void OnLeftArrow(SelectableButton *) { ManageCust_PreviousPage(); }
void OnRightArrow(SelectableButton *) { ManageCust_NextPage(); }

int32_t TrophyCounter(int counter)
{
    // The counters are 4 bytes each, so counter 7 lies 28 bytes into the trophy block. Without a
    // team record the result is 0, which reads as never won.
    return s.record ? Read32(s.record + CUSTOMSQUAD_T_TROPHIES + 4u * (uint32_t)counter) : 0;
}

// The name row that has the focus, -1 when none.
int FocusedNameRow()
{
    Gadget *focused = s.squadPanel ? s.squadPanel->GetFocused() : nullptr;
    // The loop needs a non-null focus: rows missing from the layout are null too, and a null focus
    // would otherwise match the first of them.
    for (int r = 0; focused && r < SQUADLIST_ROWS; r++)
        if (s.nameRows[r] == focused) return r;
    return -1;
}

void FindGadgets(Screen *screen)
{
    Panel *sub = screen->FindPanel("SubPanel");
    s.text = sub ? sub->FindGadget("Text") : nullptr;
    s.trophy = sub ? sub->FindGadget("Trophy") : nullptr;
    s.bg = sub ? sub->FindGadget("BG") : nullptr;
    SquadList_TakeRun(sub, "Data", s.data, MANAGECUST_PAGE_ROWS);
    SquadList_TakeRun(sub, "TrophyData", s.trophyData, MANAGECUST_PAGE_ROWS);
    SquadList_TakeRun(sub, "Numbers", s.numbers, MANAGECUST_PAGE_ROWS);
    SquadList_TakeRun(sub, "TimesWon", s.timesWon, MANAGECUST_TIMES_WON_ROWS);
    SquadList_TakeRun(sub, "Stars", s.stars, MANAGECUST_PAGE_ROWS);
    SquadList_TakeRun(sub, "CompStars", s.compStars, MANAGECUST_COMP_STARS);
    s.leftArrow = screen->FindPanelGadget("Arrows", "LeftArrow");
    s.rightArrow = screen->FindPanelGadget("Arrows", "RightArrow");
    if (SelectableButton *b = Gadget_AsSelectable(s.leftArrow)) b->selectHandler = OnLeftArrow;
    if (SelectableButton *b = Gadget_AsSelectable(s.rightArrow)) b->selectHandler = OnRightArrow;
    const char *const unlockNames[4] = {"UnlockText1", "UnlockText2", "UnlockText3", "UnlockText4"};
    for (int i = 0; i < 4; i++) s.unlockText[i] = screen->FindPanelGadget("TeamList", unlockNames[i]);
    s.unlockStars = screen->FindPanelGadget("TeamList", "UnlockStars");
    s.unlockSpr = screen->FindPanelGadget("TeamList", "UnlockSpr");
    s.squadPanel = screen->FindPanel("SquadListPanel");
    const struct {
        const char *first, *second;
        Gadget **rows;
    } kRuns[] = {{"NamesBox", "NamesBox2", s.nameRows},
                 {"NumbersBox", "NumbersBox2", s.numberRows},
                 {"PlayerTypeBox", "PlayerTypeBox2", s.categoryRows}};
    // The list is split over two boxes per column. The second box goes into the upper half of the
    // same array, so that one row index runs through both halves and names, numbers and categories
    // share it. UpdatePreview turns that index into a player id, so the order matters.
    for (const auto &run : kRuns) {
        SquadList_TakeRun(s.squadPanel, run.first, run.rows, SPLITLIST_COLUMN_ROWS);
        SquadList_TakeRun(s.squadPanel, run.second, run.rows + SPLITLIST_COLUMN_ROWS, SPLITLIST_COLUMN_ROWS);
    }
}

void SetUpBar()
{
    s.bar.Attach("Tooltip");
    s.bar.ShowButton(MANAGECUST_BAR_KIT);
    s.bar.SetButtonText(MANAGECUST_BAR_KIT, "EDIT_KIT");
    s.bar.SetButtonHandler(MANAGECUST_BAR_KIT, OnEditKit);
    s.bar.SelectButton(MANAGECUST_BAR_KIT, 0);
    s.bar.ShowButton(MANAGECUST_BAR_VIEW);
    s.bar.SetButtonText(MANAGECUST_BAR_VIEW, "VIEW_TROPHIES");
    s.bar.SetButtonHandler(MANAGECUST_BAR_VIEW, OnToggle);
    s.bar.SetButtonPosition(MANAGECUST_BAR_VIEW, s.bar.GetButtonX(MANAGECUST_BAR_VIEW), MANAGECUST_VIEW_BUTTON_Y);
    s.bar.ShowButton(MANAGECUST_BAR_COMPETITION);
    s.bar.SetButtonText(MANAGECUST_BAR_COMPETITION, "NEW_COMPETITION");
    s.bar.SetButtonHandler(MANAGECUST_BAR_COMPETITION, OnNewCompetition);
    s.bar.SelectButton(MANAGECUST_BAR_COMPETITION, 0);
    s.bar.HideButton(MANAGECUST_BAR_UNUSED);
    // The links are made last, after the buttons have been shown or hidden.
    s.bar.LinkButtons();
    // The English texts fit a narrow display only with the edges moved in.
    const float width = (float)Graphics_GetDisplayWidth();
    // The branch needs an exact width match, so the quotient below is 1 and the right edge moves
    // in by one unit: a button at x 100 with width 50 gets its edge at 149.
    if (width == MANAGECUST_NARROW_DISPLAY && ConfigPc_GetRegistryLanguage() == 0)
        for (int i : {MANAGECUST_BAR_KIT, MANAGECUST_BAR_COMPETITION})
            if (SelectableButton *b = s.bar.Button(i))
                s.bar.PlaceRightEdge(i, b->x + b->width - MANAGECUST_NARROW_DISPLAY / width);
}

void SetTooltipLine2(const char *key)
{
    // Changes the F2 entry of the tooltip line that this screen uses. Nothing happens before the
    // first entry or when the screen has no such line.
    if (const char **line = s.screen ? Tooltip_GetLine(s.screen->tooltipLine) : nullptr) line[TOOLTIPKEY_F2] = key;
}

} // namespace


int ManageCust_GetView() { return s.view; }
int ManageCust_GetPage() { return s.page; }
int ManageCust_GetLastPage() { return s.lastPage; }
int ManageCust_GetRank() { return s.rank; }
int ManageCust_GetTrophyCount() { return s.trophyCount; }
const ManageCustTrophy *ManageCust_GetTrophy(int index)
{
    // The pointer leads into the shared list, whose contents change when the trophies are built
    // again. An index outside the filled part gives null.
    return index >= 0 && index < s.trophyCount ? &s.trophies[index] : nullptr;
}

void ManageCust_Bind(Screen *screen)
{
    if (!screen) return;
    screen->enterHandler = OnEnterItem;
    screen->resumeHandler = OnResumeItem;
    screen->inputFilter = ManageCust_FilterInput;
    screen->popupClosedHandler = ManageCust_OnPopupResult;
    screen->tickHandler = OnTick;
    screen->midDraw = Draw;
    // Leaving the screen and being covered by another both reset the preview and the keeper
    // colours, so neither carries over to the next screen.
    screen->exitDoneHandler = ResetPreview;
    screen->coverDoneHandler = ResetPreview;
}

void ManageCust_OnEnter(Screen *screen)
{
    if (!screen) return;
    s.screen = screen;
    // The hub opens on the ranking; a resume keeps the view it had.
    if (!s.resuming) s.view = MANAGECUST_VIEW_RANKING;
    // The hub is where a pending return to the career leads: it is done. A
    // flag left standing (a career match's result sets it on the way to the
    // competition's own screens) would send the main menu back here the
    // next time the user leaves the career.
    TestScreen_SetReturnToCareer(0);
    s.team = CustomTeam_GetSelectedIndex();
    s.record = CustomSquad_GetTeam(s.team);
    // Forces the UpdatePreview call at the end of entry to build the kit, because the team or its
    // kit may have changed since the last visit.
    s.kitRebuild = 1;
    s.kitStrip = 0;
    KeeperColoursOff();
    FePreview_Reset();
    FrontEnd_SetMenuSection(CUSTOMCAREER_SECTION);
    Background_SetArchive(FrontEnd_GetSectionArchive());
    screen->SetBackgroundName("manage_tm");
    screen->colour = FrontEnd_GetMenuColour1();
    SetUpBar();

    // The precision limits the read to the name field, so a name that fills it without a
    // terminator does not run on into the next field. A missing record gives an empty title.
    std::snprintf(s.teamName, sizeof s.teamName, "%.*s", CUSTOMSQUAD_TEAM_NAME_CHARS,
                  s.record ? reinterpret_cast<const char *>(s.record + CUSTOMSQUAD_T_NAME) : "");
    screen->subtitle = s.teamName;
    InMatch_SetHeaderTitles(screen);
    if (Gadget *box = screen->FindPanelGadget("Header", "TitleBox")) {
        box->SetColourRaw(FrontEnd_GetMenuColour());
        box->SetColourSet(true);
    }
    // Has to come before the colouring, the row handlers and the toggle below, which all use the
    // pointers it fills.
    FindGadgets(screen);
    for (Gadget *g : s.timesWon)
        if (g) g->SetColourRaw(FrontEnd_GetMenuColour2());
    if (s.bg) s.bg->SetColourRaw(FrontEnd_GetMenuColour1());

    SquadSelect_SetMenuSection(CUSTOMCAREER_SECTION);
    SquadSelect_SetTeam(s.team);
    for (int r = 0; r < SQUADLIST_ROWS; r++)
        if (SelectableButton *b = Gadget_AsSelectable(s.nameRows[r])) {
            b->selectHandler = ManageCust_OnPlayer;
            // The branch id names the player editor as the row's target. The select handler only
            // prepares the context for it.
            b->branchId = (uint32_t)FeString_Hash("CustPlayEd");
        }

    int32_t count = 0;
    const EditTablesTeamEntry *table = EditTables_GetTeamTable(&count);
    s.entries = EditTables_CountSelectableTeams();
    // The selectable count is cut to the real table size, so the search and the drawing cannot
    // pass its end. Without a table the ranking is empty.
    if (!table || s.entries > count) s.entries = table ? count : 0;
    s.rank = 0;
    // The first matching entry decides the rank: a team at index 4 is ranked 5. Without a match
    // the rank stays 0.
    for (int i = 0; i < s.entries; i++)
        if (table[i].clubId == s.team) {
            s.rank = i + 1;
            break;
        }
    s.page = s.rank / MANAGECUST_PAGE_ROWS;
    s.lastPage = s.entries / MANAGECUST_PAGE_ROWS;
    Hide(s.rightArrow, s.lastPage == 0);

    // Comes before the toggle, which takes the trophy view's page range from the finished count.
    ManageCust_BuildTrophies();
    // The toggle goes to the ranking when the ranking rows are hidden: set
    // them so that it lands on the chosen view, not on the other one each
    // time the screen comes back.
    HideAll(s.data, s.view == MANAGECUST_VIEW_RANKING);
    ManageCust_ToggleView();
    // Sets up the model's kit at once instead of waiting for the first tick.
    ManageCust_UpdatePreview();
}

// Resuming repeats the full entry, since the team's name, kit or trophies may have changed under
// another screen. The flag is raised only around that call, so a later fresh entry opens on the
// ranking again.
void ManageCust_OnResume(Screen *screen)
{
    KeeperColoursOff();
    s.resuming = 1;
    ManageCust_OnEnter(screen);
    s.resuming = 0;
}

void ManageCust_BuildTrophies()
{
    s.trophyCount = 0;
    const uint8_t *comps = FrontEnd_GetCompsTable();
    // Without a competition table the loop is skipped, but the custom cups below can still be
    // listed.
    for (int g = 0; comps && g < CUSTOMCAREER_COUNTRIES; g++) {
        // Countries are fixed-size blocks. For g = 2 the block starts at 1176 + 2 * 1844 = 4864,
        // and its first career entry 24 bytes later at 4888.
        const uint8_t *country = comps + kCountryBase + (uint32_t)g * kCountryBytes;
        int32_t n = Read32(country + kCareerCountAt);
        // Clamped to 0..5 because each country owns five counters; a larger count would read the
        // counters of the next country.
        n = n < 0 ? 0 : n > CUSTOMCAREER_COUNTRY_COMPS ? CUSTOMCAREER_COUNTRY_COMPS : n;
        for (int j = 0; j < n; j++) {
            // Country 2, competition 3 uses counter 5 * 2 + 3 = 13.
            const int32_t won = TrophyCounter(CUSTOMCAREER_COUNTRY_COMPS * g + j);
            // Competitions that were not won take no place in the list, so a list index says
            // nothing about the counter it came from. Once the list is full, further wins are left
            // out.
            if (won == 0 || s.trophyCount >= MANAGECUST_TROPHIES) continue;
            const uint8_t *entry = country + kCareerBase + (uint32_t)j * kCareerBytes;
            ManageCustTrophy &t = s.trophies[s.trophyCount++];
            std::snprintf(t.name, sizeof t.name, "%.*s", kCareerNameChars,
                          reinterpret_cast<const char *>(entry + kCareerName));
            int32_t clubs[kCareerMaxClubs];
            int32_t teams = Read32(entry + kCareerTeamCount);
            // Keeps a damaged or oversized count from writing past the 32 local club ids.
            teams = teams < 0 ? 0 : teams > kCareerMaxClubs ? kCareerMaxClubs : teams;
            for (int i = 0; i < teams; i++) clubs[i] = Read32(entry + kCareerClubs + 4u * (uint32_t)i);
            // The grade of the competition is the average star rating of the clubs taking part in
            // it.
            t.stars = EditTables_GetAverageStars(clubs, teams);
            t.timesWon = won;
            std::snprintf(t.sprite, sizeof t.sprite, "%s", kGroupSprites[g]);
            // The country picks the sprite and the competition's place within the country picks
            // the frame, so the frame is j and not the list index.
            t.frame = j;
        }
    }
    // All custom cups share one counter and so appear as a single last entry. It has no list of
    // clubs to average, hence its zero stars.
    const int32_t cups = TrophyCounter(CUSTOMSQUAD_TROPHY_CUSTOM_CUPS);
    if (cups > 0 && s.trophyCount < MANAGECUST_TROPHIES) {
        ManageCustTrophy &t = s.trophies[s.trophyCount++];
        std::snprintf(t.name, sizeof t.name, "DIY Cup");
        t.stars = 0;
        t.timesWon = cups;
        std::snprintf(t.sprite, sizeof t.sprite, "DIYCups");
        t.frame = 0;
    }
}

void ManageCust_ToggleView()
{
    Audio_PlaySound(AUDIO_SOUND_PRESS);
    // The direction comes from whether the first ranking row is hidden, not from s.view. OnEnter
    // uses this by setting the rows' visibility beforehand. If that row is missing, the trophy
    // view is chosen.
    const bool toRanking = s.data[0] && s.data[0]->IsHidden();
    // The tooltip and the button name the view that the next press will open, which is the
    // opposite of the one now being shown.
    SetTooltipLine2(toRanking ? "VIEW_TROPHIES" : "VIEW_RANKING");
    if (toRanking) {
        s.view = MANAGECUST_VIEW_RANKING;
        s.page = s.rank / MANAGECUST_PAGE_ROWS;
        s.lastPage = s.entries / MANAGECUST_PAGE_ROWS;
        Hide(s.rightArrow, s.lastPage == 0);
        HideAll(s.data, false), HideAll(s.numbers, false), HideAll(s.stars, false);
        HideAll(s.trophyData, true), HideAll(s.timesWon, true), HideAll(s.compStars, true);
        Hide(s.trophy, true);
        SetKey(s.text, "TEAM_RANKING");
        s.bar.SetButtonText(MANAGECUST_BAR_VIEW, "VIEW_TROPHIES");
    } else {
        s.view = MANAGECUST_VIEW_TROPHIES;
        s.page = 0;
        // One trophy fills a page, so three trophies give pages 0 to 2.
        s.lastPage = s.trophyCount - 1;
        Hide(s.rightArrow, s.trophyCount <= 1);
        HideAll(s.data, true), HideAll(s.numbers, true), HideAll(s.stars, true);
        HideAll(s.compStars, false), HideAll(s.trophyData, false), HideAll(s.timesWon, false);
        Hide(s.trophy, false);
        SetKey(s.text, "TROPHIES_CABINET");
        s.bar.SetButtonText(MANAGECUST_BAR_VIEW, "VIEW_RANKING");
    }
    // The page and range are set by now, so the redraw can fill the rows and correct both arrows.
    ManageCust_Draw();
}

void ManageCust_Draw()
{
    // The team summary is the same in both views and is therefore filled before they part ways.
    SetText(s.unlockText[0], s.teamName);
    SetKey(s.unlockText[1], "RATING");
    std::snprintf(s.unlockLines[0], sizeof s.unlockLines[0], "%s %i", Language_GetString("RANKING", LANGUAGE_FRONTEND),
                  s.rank);
    SetText(s.unlockText[2], s.unlockLines[0]);
    std::snprintf(s.unlockLines[1], sizeof s.unlockLines[1], "%s %i",
                  Language_GetString("TROPHIES_WON", LANGUAGE_FRONTEND), s.trophyCount);
    SetText(s.unlockText[3], s.unlockLines[1]);
    SetStars(s.unlockStars, s.record ? EditTables_GetSquadAverageStars(s.record) : 0);
    Hide(s.unlockSpr, true);

    if (s.view == MANAGECUST_VIEW_TROPHIES) {
        if (s.trophyCount == 0) {
            Hide(s.leftArrow, true), Hide(s.rightArrow, true);
            if (s.trophy) {
                s.trophy->SetSprite(GADGET_STATE_NORMAL, "NoTrophy");
                s.trophy->SetColourRaw(MANAGECUST_TROPHY_COLOUR);
            }
            // Only the first row carries the message. The others are blanked so that texts from an
            // earlier drawing do not remain.
            for (int i = 0; i < MANAGECUST_PAGE_ROWS; i++)
                if (i == 0) SetKey(s.trophyData[i], "NO_TROPHIES");
                else SetText(s.trophyData[i], "");
            for (Gadget *g : s.timesWon) SetText(g, "");
            for (Gadget *g : s.compStars) SetStars(g, 0);
            return;
        }
        // Clamps a local copy of the page, so the index into the list is valid even if the page is
        // out of range. The empty list has already returned above.
        const int p = s.page < 0 ? 0 : s.page >= s.trophyCount ? s.trophyCount - 1 : s.page;
        const ManageCustTrophy &t = s.trophies[p];
        Hide(s.rightArrow, s.trophyCount < 2 || p >= s.lastPage);
        Hide(s.leftArrow, p == 0);
        if (s.trophy) {
            s.trophy->SetSprite(GADGET_STATE_NORMAL, t.sprite);
            // Setting the first, last and current frame to the same number holds the sprite on
            // this competition's picture.
            s.trophy->currentFrame = s.trophy->firstFrame = s.trophy->lastFrame = (int16_t)t.frame;
            s.trophy->SetColourRaw(MANAGECUST_TROPHY_COLOUR);
        }
        for (Gadget *g : s.compStars) SetStars(g, t.stars);
        SetText(s.trophyData[0], t.name);
        SetKey(s.trophyData[1], "COMP_GRADE");
        SetKey(s.trophyData[2], "TIMES_WON");
        for (int i = 3; i < MANAGECUST_PAGE_ROWS; i++) SetText(s.trophyData[i], "");
        // The values sit one row higher in their own list than their labels: value 0 belongs to
        // label row 1, the grade, and value 1 to label row 2, the wins.
        std::snprintf(s.values[0], sizeof s.values[0], "%i", t.stars);
        std::snprintf(s.values[1], sizeof s.values[1], "%i", t.timesWon);
        SetText(s.timesWon[0], s.values[0]);
        SetText(s.timesWon[1], s.values[1]);
        SetText(s.timesWon[2], "");
        return;
    }
    int32_t count = 0;
    const EditTablesTeamEntry *table = EditTables_GetTeamTable(&count);
    for (int i = 0; i < MANAGECUST_PAGE_ROWS; i++) {
        const int at = MANAGECUST_PAGE_ROWS * s.page + i;
        // The table is fetched again here, so a row must lie within both the count stored on entry
        // and the current one. Rows beyond either are blanked and lose their stars, which leaves a
        // partly filled page tidy.
        const bool on = table && at < s.entries && at < count;
        // Shown from 1, to agree with the rank in the team summary.
        std::snprintf(s.rowNumbers[i], sizeof s.rowNumbers[i], "%i", at + 1);
        SetText(s.numbers[i], on ? s.rowNumbers[i] : "");
        SetText(s.data[i], on ? WorldDb_GetClubName(table[at].clubId) : "");
        SetStars(s.stars[i], on ? table[at].averageStars : 0);
        Hide(s.stars[i], !on);
        // The player's own team stands out in its own colour. The colour is set for each row on
        // each drawing, because the same gadgets show other teams after paging.
        const uint32_t colour = on && table[at].clubId == s.team ? MANAGECUST_OWN_ROW_COLOUR : FrontEnd_GetMenuColour2();
        for (Gadget *g : {s.data[i], s.numbers[i], s.stars[i]})
            if (g) g->SetColourRaw(colour);
    }
    Hide(s.leftArrow, s.page == 0);
    Hide(s.rightArrow, s.page >= s.lastPage);
}

void ManageCust_PreviousPage()
{
    FlashArrow(s.leftArrow);
    if (s.page > 0) {
        s.page--;
        ManageCust_Draw();
        // Having stepped back, there is a later page to return to.
        Hide(s.rightArrow, false);
    }
    if (s.page == 0) {
        Hide(s.leftArrow, true);
        // On the first page the left arrow is hidden, so the focus is moved within the arrow panel
        // instead of staying on it. NextPage does the same in the other direction.
        if (Panel *arrows = s.screen ? s.screen->FindPanel("Arrows") : nullptr) arrows->FocusDown();
    }
}

void ManageCust_NextPage()
{
    FlashArrow(s.rightArrow);
    // With an empty cabinet lastPage is -1, so the test fails and only the arrow is hidden.
    if (s.page < s.lastPage) {
        s.page++;
        ManageCust_Draw();
        Hide(s.leftArrow, false);
    }
    if (s.page >= s.lastPage) {
        Hide(s.rightArrow, true);
        if (Panel *arrows = s.screen ? s.screen->FindPanel("Arrows") : nullptr) arrows->FocusUp();
    }
}

int ManageCust_FilterInput(Screen *screen, int port, int code)
{
    // True only when the panel used by this port has its focus on the list background. The port is
    // checked against 0..3 before it indexes the panels.
    const bool onBg = s.bg && screen && port >= 0 && port < 4 && screen->portPanels[port] &&
                      screen->portPanels[port]->GetFocused() == s.bg;
    if (code == SCREENINPUT_LEFT || code == SCREENINPUT_RIGHT) {
        // Left and right turn pages only from the list background. Elsewhere 1 passes them on to
        // the normal focus movement, while 0 marks a code as used up here.
        if (!onBg) return 1;
        if (code == SCREENINPUT_LEFT) ManageCust_PreviousPage();
        else ManageCust_NextPage();
        return 0;
    }
    if (code == SCREENINPUT_BACK) {
        Audio_PlaySound(AUDIO_SOUND_BACK);
        ScreenStack_GoBack("LoadCust");
        return 0;
    }
    return 1;
}

void ManageCust_OnPopupResult(Screen *, int id, int answer)
{
    // Only answer 1 to the leave popup goes to the main menu; other popups and answers change
    // nothing.
    if (id != MANAGECUST_POPUP_LEAVE || answer != 1) return;
    Audio_PlaySound(AUDIO_SOUND_BACK);
    ScreenStack_GoBack("TestScreen");
}

void ManageCust_OnUpdate(Screen *)
{
    ManageCust_UpdatePreview();
    s.bar.UpdateHighlight();
}

void ManageCust_OnPlayer(SelectableButton *button)
{
    for (int r = 0; button && r < SQUADLIST_ROWS; r++) {
        // The row is found by comparing pointers, and the same index then gives the matching
        // category and number. A null button ends the search at once.
        if (s.nameRows[r] != button) continue;
        const TextBox *name = dynamic_cast<const TextBox *>(s.nameRows[r]);
        const TextBox *second = dynamic_cast<const TextBox *>(s.categoryRows[r]);
        const TextBox *number = dynamic_cast<const TextBox *>(s.numberRows[r]);
        // The editor receives the texts as the rows show them, with null for a row that is not a
        // text box, along with the team record.
        CustPlayEd_SetContext(name ? name->GetText() : nullptr, second ? second->GetText() : nullptr,
                              number ? number->GetText() : nullptr, s.record, CUSTPLAYED_MODE_CAREER);
        return;
    }
}

void ManageCust_UpdatePreview()
{
    const int r = FocusedNameRow();
    if (r >= 0) {
        // Row 0 is player -2 and row 15 is player -17, continuing through both halves of the split
        // list.
        const int32_t player = -r - 2;
        FePreview_SetPlayer(0, player);
        FePreview_SetCameraPreset(0, MANAGECUST_CAMERA_PRESET, 0, MANAGECUST_CAMERA_EASING);
        const int keeper = EditTables_GetPlayerCategory(player) == MANAGECUST_KEEPER_CATEGORY ? 1 : 0;
        // The keeper mode affects the kit, so it is switched only when the focus moves between a
        // keeper and an outfield player, and a rebuild is requested with it. With no row focused,
        // the last player and colours stay.
        if (keeper != s.keeperColours) {
            s.keeperColours = keeper;
            Kit_SetKeeperColourMode(0, keeper);
            s.kitRebuild = 1;
        }
    }
    // Building the kit on each tick would be wasted work, so it happens only on the first update
    // after entry or on request. It comes after the keeper check, so a change of mode is applied
    // in the same tick.
    if (s.kitStrip != 1 || s.kitRebuild) {
        s.kitStrip = 1;
        s.kitRebuild = 0;
        FePreview_SetHomeKit(FePreview_GetModel(0), s.team);
    }
}
