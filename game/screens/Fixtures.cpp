/*
 * Draws and drives the hub screen from one file-level record, `s`. Fixtures_Bind finds the panels
 * and installs the handlers; Fixtures_OnEnter, also run on resume, then reads the running
 * competition into `s` and rebuilds the footer, the next match, the round title and the table. The
 * button handlers act on what that pass stored: a non-null `s.next` sends continue into a match, a
 * null one simulates the round. Scrolling changes `s.scroll` and redraws the arrows and the table
 * from the competition's upcoming list. The functions without a screen argument that lay out the
 * footer, start a fixture, save or leave take what they need as parameters or from the
 * competition, so another screen can call them.
 */
#include "game/screens/Fixtures.h"

#include "Core/text/Language.h"
#include "game/common/Util.h"
#include "game/data/Competition.h"
#include "game/data/GameData.h"
#include "game/data/SaveGame.h"
#include "game/data/WorldDb.h"
#include "game/presentation/audio/Audio.h"
#include "game/screens/ContSelect.h"
#include "game/screens/CupScore.h"
#include "game/screens/CustomTeam.h"
#include "game/screens/GmeScTool.h"
#include "game/screens/InMatch.h"
#include "game/screens/Load.h"
#include "game/screens/MatchCond.h"
#include "game/screens/MatchScore.h"
#include "game/screens/PresetRule.h"
#include "game/screens/SaveFlow.h"
#include "game/screens/SquadSelect.h"
#include "game/screens/TopScorers.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Popup.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/gadgets/Background.h"
#include "game/ui/gadgets/SelectableButton.h"
#include "game/ui/gadgets/TextBox.h"
#include "game/ui/gadgets/Tooltip.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {
constexpr int kTitleChars = 64;
constexpr float kPopupX = 320.0f, kPopupY = 256.0f;
// Taken off an arrow's x to centre it on the table box, and off the down arrow's y as well.
constexpr float kArrowHalf = 26.0f;
constexpr float kArrowTop = -22.0f;
constexpr float kArrowBottomGap = 8.0f;
constexpr float kShadowX = -15.0f, kShadowY = -14.0f, kShadowTaller = 30.0f;
constexpr float kBoxInset = 8.0f, kBoxPadding = 16.0f;
constexpr float kButtonInset = 20.0f, kQuitShift = 40.0f;
constexpr int kAlphaTitle = 191, kAlphaDim = 128;

// What the screen remembers between handlers. Apart from the panels and `tableY`, which
// Fixtures_Bind sets, the values are refreshed by Fixtures_OnEnter, so they are current as of the
// last enter or resume.
struct FixturesState {
    Screen *screen;
    Panel *nextMatch;
    Panel *table;
    // The table panel's y as found at bind time. Fixtures_ShowTable offsets from it instead of
    // from the current y, so repeated redraws do not add up.
    float tableY;
    Competition *competition;
    // The fixture that continue will play, or null when there is none. Fixtures_ShowNextMatch is
    // where it is looked up.
    const uint8_t *next;
    int32_t origin;
    int32_t displayType;
    int32_t humans[FIXTURES_MAX_HUMANS];
    int humanCount;
    // First visible list entry and its highest allowed value. Fixtures_ShowTable keeps 0 <= scroll
    // <= scrollMax.
    int scroll, scrollMax;
    char subtitle[kTitleChars];
    char roundTitle[kTitleChars];
    TooltipBar bar;
};
FixturesState s;

const char *Text(const char *key) { return Language_GetString(key, LANGUAGE_FRONTEND); }

TextBox *Box(Panel *panel, const char *name)
{
    // A missing panel, a missing gadget and a gadget of another type all come back as null, so
    // callers need a single test.
    return panel ? dynamic_cast<TextBox *>(panel->FindGadget(name)) : nullptr;
}
Gadget *Find(Panel *panel, const char *name) { return panel ? panel->FindGadget(name) : nullptr; }

// A column's cell: the first is the column's own gadget, the others its
// grid's.
Gadget *Cell(Panel *panel, const char *column, int row)
{
    // Row 0 is the column gadget itself; row 3 of "Table1" is looked up as "Table1_00_03".
    if (!panel) return nullptr;
    if (row == 0) return panel->FindGadget(column);
    char name[48];
    std::snprintf(name, sizeof name, "%s_%02d_%02d", column, 0, row);
    return panel->FindGadget(name);
}

void Hide(Gadget *g, bool on)
{
    if (g) g->SetHidden(on);
}

// Answers from the list copied at enter, so it does not follow later changes to the rules until
// the next enter or resume.
bool IsHuman(int32_t club) { return Fixtures_IsHumanClub(s.humans, s.humanCount, club) != 0; }

void SetName(TextBox *box, int32_t club)
{
    if (!box) return;
    const char *name = WorldDb_GetClubName(club);
    // A club without a name gives an empty box, which also clears the text of whichever club used
    // the box before.
    box->SetText(name ? name : "");
}

// A table cell's box: the human colour for a human club's row.
void SetCellColour(Gadget *cell, int32_t club, uint32_t other)
{
    if (cell) cell->SetColourRaw(IsHuman(club) ? FIXTURES_HUMAN_COLOUR : other);
}

// The focus leaves an arrow that is hidden.
void HideArrow(Panel *panel, Gadget *arrow, Gadget *other, bool hidden)
{
    if (!arrow) return;
    // The arrow is hidden first, then the focus is moved if this arrow held it. The other arrow is
    // preferred when it is visible; otherwise the panel picks a focus itself.
    arrow->SetHidden(hidden);
    if (!hidden || !panel || panel->GetFocused() != arrow) return;
    if (other && !other->IsHidden()) panel->SetFocus(other);
    else panel->EnsureFocus();
}

// Handlers receive a PanelItem. The downcast holds because Fixtures_Bind installs these on a
// Screen.
void OnEnterItem(PanelItem *item) { Fixtures_OnEnter(static_cast<Screen *>(item)); }
void OnTick(PanelItem *item, int, float) { Fixtures_OnFrame(static_cast<Screen *>(item)); }
} // namespace

// ---- shared with the league screen

float Fixtures_QuitButtonX(float buttonWidth, int language)
{
    // For a button width of 100, x0 is 299 - (100 + 38) - 15 = 146. The three long-text languages
    // then get 166 and the others 106.
    const float x0 = FIXTURESBAR_RIGHT - (buttonWidth + FIXTURESBAR_EDGE) - FIXTURESBAR_GAP;
    const bool longTexts =
        language == FIXTURESLANG_FRENCH || language == FIXTURESLANG_SPANISH || language == FIXTURESLANG_GERMAN;
    return longTexts ? x0 + kButtonInset : x0 - kQuitShift;
}

float Fixtures_SaveButtonX(int language)
{
    const bool longTexts =
        language == FIXTURESLANG_FRENCH || language == FIXTURESLANG_SPANISH || language == FIXTURESLANG_GERMAN;
    // In the long-text languages save stands at 385, the same x as the rules button above it;
    // otherwise it stands 60 further right.
    return longTexts ? FIXTURESBAR_SAVE_X_LONG : FIXTURESBAR_SAVE_X;
}

void Fixtures_LayoutTooltipBar(TooltipBar *bar)
{
    if (!bar) return;
    // Indexed by FixturesBarButton, so the order must stay quit, continue, save, rules.
    const char *texts[TOOLTIPBAR_BUTTONS] = {"QUIT_COMP", "CONTINUE", "SAVE_COMP", "COMP_RULES_TT"};
    for (int i = 0; i < TOOLTIPBAR_BUTTONS; i++) {
        bar->ShowButton(i);
        bar->SetButtonText(i, texts[i]);
    }
    // The continue button's width sets the x of both continue and quit. Without that button the
    // width counts as 0.
    const SelectableButton *first = bar->Button(FIXTURESBAR_CONTINUE);
    const float w = first ? first->width : 0.0f;
    const int language = Language_GetLanguageId();
    const float x0 = FIXTURESBAR_RIGHT - (w + FIXTURESBAR_EDGE) - FIXTURESBAR_GAP;
    bar->SetButtonPosition(FIXTURESBAR_CONTINUE, x0 + kButtonInset, FIXTURESBAR_TOP_Y);
    // Quit and save get a new x but keep the y they already have; continue and rules are placed on
    // the fixed top line.
    bar->SetButtonPosition(FIXTURESBAR_QUIT, Fixtures_QuitButtonX(w, language), bar->GetButtonY(FIXTURESBAR_QUIT));
    bar->SetButtonPosition(FIXTURESBAR_SAVE, Fixtures_SaveButtonX(language), bar->GetButtonY(FIXTURESBAR_SAVE));
    bar->SetButtonPosition(FIXTURESBAR_RULES, FIXTURESBAR_RULES_X, FIXTURESBAR_TOP_Y);
    // A separate loop, run once the buttons above have been given their final positions.
    for (int i = 0; i < TOOLTIPBAR_BUTTONS; i++) bar->PlaceEdges(i);
    // Continue and rules on top, quit and save below.
    bar->LinkButton(FIXTURESBAR_CONTINUE, -1, FIXTURESBAR_QUIT, -1, FIXTURESBAR_RULES);
    // After the button itself, the four arguments are its neighbours up, down, left and right,
    // with -1 for none. Links are set in pairs: rules leads left to continue, and continue leads
    // right to rules.
    bar->LinkButton(FIXTURESBAR_RULES, -1, FIXTURESBAR_SAVE, FIXTURESBAR_CONTINUE, -1);
    bar->LinkButton(FIXTURESBAR_QUIT, FIXTURESBAR_CONTINUE, -1, -1, FIXTURESBAR_SAVE);
    bar->LinkButton(FIXTURESBAR_SAVE, FIXTURESBAR_RULES, -1, FIXTURESBAR_QUIT, -1);
}

// Scans the rules' team table and stops at FIXTURES_MAX_HUMANS, so `out` is never overrun. Entries
// past the returned count are left untouched. Without a competition or a buffer the count is 0.
int Fixtures_GetHumanClubs(int32_t out[FIXTURES_MAX_HUMANS])
{
    int n = 0;
    const Competition *c = GameData::GetCompetition();
    if (!c || !out) return 0;
    for (int i = 0; i < RULES_MAX_TEAMS && n < FIXTURES_MAX_HUMANS; i++)
        if (c->rules.teams[i].human == 1) out[n++] = c->rules.teams[i].clubId;
    return n;
}

int Fixtures_IsHumanClub(const int32_t *clubs, int count, int32_t clubId)
{
    // A null list or a count of 0 answers no.
    for (int i = 0; clubs && i < count; i++)
        if (clubs[i] == clubId) return 1;
    return 0;
}

void Fixtures_PlayFixture(const uint8_t *fixture)
{
    if (!fixture) return;
    const int32_t home = Competition_GetFixtureHome(fixture), away = Competition_GetFixtureAway(fixture);
    // A team with no user answers -1, which is what makes a side computer-controlled here.
    const bool homeHuman = Competition_GetUserOfTeam(home) != -1, awayHuman = Competition_GetUserOfTeam(away) != -1;
    // With two human sides the home club is recorded; the away club is recorded whenever home is
    // not human.
    if (Competition *c = GameData::GetCompetition()) c->rules.nextHumanClub = homeHuman ? home : away;
    FrontEnd_SetSideControl(0, homeHuman ? 1 : 0);
    FrontEnd_SetSideControl(1, awayHuman ? 1 : 0);
    FrontEnd_SetSideTeam(0, home);
    FrontEnd_SetSideTeam(1, away);
    // The sides, their control and the next human club are in place before the next screen is
    // pushed.
    ScreenStack_Push("ContSelect");
}

int Fixtures_SaveReturnKind(int32_t origin, int32_t selected)
{
    // Competitions of another origin have no custom team to return to, so `selected` is ignored
    // for them.
    if (origin != ORIGIN_CUSTOM_CAREER) return SAVEFLOW_TEAM_NONE;
    // The first three custom teams have save kinds of their own; any other
    // takes the last.
    const int32_t index = WORLDDB_CUSTOM_TEAM_FIRST - selected;
    // Custom team ids count downwards: one below WORLDDB_CUSTOM_TEAM_FIRST gives index 1 and the
    // second custom kind. An id above the first gives a negative index and so takes the last kind.
    return index >= 0 && index < 3 ? SAVEFLOW_TEAM_CUSTOM_FIRST + index : SAVEFLOW_TEAM_CUSTOM_LAST;
}

void Fixtures_SaveCompetition()
{
    Audio_PlaySound(AUDIO_SOUND_PRESS);
    // Save mode is set before the save flow starts.
    Load_SetMode(LOAD_MODE_SAVE);
    const int kind = Fixtures_SaveReturnKind(Competition_GetOrigin(), CustomTeam_GetSelectedIndex());
    SaveFlow_Start(SAVEFLOW_SAVE, SAVEFLOW_RETURN_HIDE_AND_RETURN, SAVEKIND_TOURNAMENTS, 1, kind, nullptr,
                   Competition_GetKind());
}

// The origin is passed by value because the destination is chosen after the reset, when the
// competition can no longer be relied on to tell where it came from.
void Fixtures_LeaveCompetition(int32_t origin)
{
    Competition_Reset();
    ScreenStack_GoBack(origin == ORIGIN_CUSTOM_CAREER ? "ManageCust" : "TestScreen");
}

// Types 2 and 8 to 10 give the do-it-yourself section, type 1 the preset one. Type 5, for example,
// gives -1, and Fixtures_OnEnter then keeps the current section.
int Fixtures_SectionForDisplay(int32_t type)
{
    if (type == FIXTURESDISPLAY_PRESET) return FIXTURES_SECTION_PRESET;
    if (type == FIXTURESDISPLAY_DIY || (type >= FIXTURESDISPLAY_DIY_FIRST_EXTRA && type <= FIXTURESDISPLAY_DIY_LAST_EXTRA))
        return FIXTURES_SECTION_DIY;
    return -1;
}

// ---- the screen

void Fixtures_Bind(Screen *screen)
{
    if (!screen) return;
    s.screen = screen;
    s.nextMatch = screen->FindPanel("NextMatch");
    s.table = screen->FindPanel("FixtTable");
    s.tableY = s.table ? s.table->y : 0.0f;
    screen->enterHandler = OnEnterItem;
    // Resume shares the enter handler, so coming back from a match or a simulated round rebuilds
    // the whole screen, including `s.next`.
    screen->resumeHandler = OnEnterItem;
    screen->inputFilter = Fixtures_FilterInput;
    screen->popupClosedHandler = Fixtures_OnPopupResult;
    screen->tickHandler = OnTick;
    const struct {
        const char *name;
        SelectableHandler handler;
    } arrows[] = {{"UpArrow", Fixtures_ScrollUp}, {"DownArrow", Fixtures_ScrollDown}};
    // Arrows that are missing or not selectable are skipped, leaving the rest of the screen
    // usable.
    for (const auto &a : arrows)
        if (SelectableButton *b = Gadget_AsSelectable(Find(s.table, a.name))) {
            b->SetColourRaw(0xFFFFFFFFu);
            b->selectHandler = a.handler;
            b->SetState(GADGET_STATE_NORMAL);
        }
}

void Fixtures_OnEnter(Screen *screen)
{
    s.screen = screen;
    // The screen pointer is stored even when null, but nothing else is refreshed in that case.
    if (!screen) return;
    s.competition = GameData::GetCompetition();
    s.humanCount = Fixtures_GetHumanClubs(s.humans);
    Background_SetArchive(FrontEnd_GetSectionArchive());
    screen->SetBackgroundName("group_stats");

    s.displayType = Competition_GetDisplayType();
    s.origin = Competition_GetOrigin();
    const int section = Fixtures_SectionForDisplay(s.displayType);
    if (section >= 0) FrontEnd_SetMenuSection(section);
    // Asked for a second time because the section may have changed since the call above.
    Background_SetArchive(FrontEnd_GetSectionArchive());
    if (Gadget *box = screen->FindPanelGadget("Header", "TitleBox")) {
        box->SetColourRaw(s.origin == ORIGIN_CUSTOM_CAREER ? FrontEnd_GetSectionColour(FIXTURES_CAREER_SECTION, 0)
                                                            : FrontEnd_GetMenuColour());
        box->SetColourSet(true);
    }

    Fixtures_SetupTooltipBar();
    // Reset before the table is drawn, so each enter or resume starts at the top of the list;
    // Fixtures_ShowTable then works out the real maximum.
    s.scroll = s.scrollMax = 0;
    Fixtures_ShowNextMatch();
    // Must follow Fixtures_ShowNextMatch: it puts the two team boxes back on their normal colour
    // after that call gave them the menu colour.
    Fixtures_ShowRoundTitle();

    // The name is copied because the upper-casing below works in place. Names longer than 63
    // characters are cut.
    std::snprintf(s.subtitle, sizeof s.subtitle, "%s", Competition_GetName());
    Util_ToUpperLatin1(s.subtitle);
    screen->subtitle = s.subtitle;
    InMatch_SetHeaderTitles(screen);

    // The origin is handed to the six screens that can follow on every enter, so each works for
    // this competition and not for an earlier one.
    MatchCond_SetCompetition(s.origin);
    MatchScore_SetCompetition(s.origin);
    CupScore_SetOrigin(s.origin);
    GmeScTool_SetCompetition(s.origin);
    SquadSelect_SetCompetition(s.origin);
    ContSelect_SetMode(s.origin);
}

void Fixtures_SetupTooltipBar()
{
    // The bar must be attached before it is laid out, since the layout reads and moves its
    // buttons.
    s.bar.Attach("Tooltip");
    Fixtures_LayoutTooltipBar(&s.bar);
    s.bar.SetButtonHandler(FIXTURESBAR_QUIT, Fixtures_AskQuit);
    s.bar.SetButtonHandler(FIXTURESBAR_CONTINUE, Fixtures_OnContinue);
    s.bar.SetButtonHandler(FIXTURESBAR_SAVE, Fixtures_OnSave);
    s.bar.SetButtonHandler(FIXTURESBAR_RULES, Fixtures_OnRules);
    // Continue is the preselected button each time the screen is entered or resumed.
    s.bar.SelectButton(FIXTURESBAR_CONTINUE, 0);
}

void Fixtures_ShowNextMatch()
{
    // The next round with a user in it is found first, then the fixture in it; `s.next` stays null
    // when there is none.
    s.next = Competition_GetNextFixture(Competition_FindNextUserRound());
    Panel *p = s.nextMatch;
    if (s.next) {
        Panel_Show(p);
        const uint32_t box = FrontEnd_GetMenuColour1();
        const int32_t clubs[2] = {Competition_GetFixtureHome(s.next), Competition_GetFixtureAway(s.next)};
        const char *names[2] = {"Team1", "Team2"};
        for (int side = 0; side < 2; side++)
            if (TextBox *t = Box(p, names[side])) {
                SetName(t, clubs[side]);
                // Human clubs stand out in their own colour, here and in the table; a computer
                // opponent gets a half-transparent white.
                t->SetTextColourRaw(IsHuman(clubs[side]) ? FIXTURES_HUMAN_COLOUR : FIXTURES_CPU_NEXT_COLOUR);
                t->SetColourRaw(box);
                t->SetHidden(false);
            }
        for (const char *n : {"Versus", "SB_NextU", "SB_Team1", "SB_Team2"}) Hide(Find(p, n), false);
    } else {
        // The panel itself stays up without a next match, because Fixtures_ShowRoundTitle still
        // writes the round's name into its "GameType" box.
        for (const char *n : {"Team1", "Team2", "Versus", "SB_Team1", "SB_Team2"}) Hide(Find(p, n), true);
    }
    // The table comes before the arrows, since it computes the scroll limit that decides which
    // arrows show.
    Fixtures_ShowTable();
    Fixtures_ShowArrows();
}

void Fixtures_ShowRoundTitle()
{
    Panel *p = s.nextMatch;
    if (Gadget *g = Find(p, "NextUp")) g->SetAlpha(kAlphaTitle);
    for (const char *n : {"Team1", "Team2"})
        if (Gadget *g = Find(p, n)) g->SetColourRaw(g->normalColour);
    if (Gadget *g = Find(p, "Versus")) g->SetAlpha(kAlphaDim);
    TextBox *type = Box(p, "GameType");
    if (!type) return;
    type->SetAlpha(kAlphaDim);
    const uint8_t *round = Competition_GetCurrentRound();
    const char *name = Competition_GetRoundName(round);
    if (!name) name = "";
    // The leg is added for two-legged rounds other than the final. A round named "Semi-final" with
    // the word "Leg" becomes "SEMI-FINAL - LEG 2" in its second leg.
    if (round && Competition_GetLegs() == 2 && round[ROUND_BYTE_STAGE] != STAGE_FINAL)
        std::snprintf(s.roundTitle, sizeof s.roundTitle, "%s - %s %d", name, Text("LEG"),
                      round[ROUND_BYTE_LEG] == LEG_FIRST ? 1 : 2);
    else
        std::snprintf(s.roundTitle, sizeof s.roundTitle, "%s", name);
    Util_ToUpperLatin1(s.roundTitle);
    type->SetText(s.roundTitle);
}

// Redraws the rows from the upcoming list, then fits the panel, the box, its shadow and the arrows
// to the number of rows shown. It also sets the scroll limit, so it has to run after any change of
// competition or round.
void Fixtures_ShowTable()
{
    Panel *p = s.table;
    const CompetitionListEntry *list = Competition_GetUpcomingList();
    // The list ends at an away id of -1 or at its capacity, whichever comes first.
    int count = 0;
    while (list && count < COMPETITION_LIST_ENTRIES && list[count].away != -1) count++;
    const uint8_t *round = Competition_GetCurrentRound();
    // Both legs are listed; a first leg shows each tie once.
    if (Competition_GetLegs() == 2 && round && round[ROUND_BYTE_LEG] == LEG_FIRST) count /= 2;
    // Twelve fixtures give a maximum of 3, so the last page shows entries 3 to 11; nine or fewer
    // give 0 and no scrolling.
    s.scrollMax = count > FIXTURES_SHOWN ? count - FIXTURES_SHOWN : 0;
    if (s.scroll > s.scrollMax) s.scroll = s.scrollMax;
    // Returns after the limit is set, so the scroll values are valid even without a table panel.
    if (!p) return;
    const uint32_t other = FrontEnd_GetMenuColour2();
    int shown = 0;
    // Runs over all 12 cells though at most 9 are used, so the spare ones are hidden too.
    for (int row = 0; row < FIXTURES_ROWS; row++) {
        const int i = s.scroll + row;
        const bool used = row < FIXTURES_SHOWN && i < count;
        TextBox *home = dynamic_cast<TextBox *>(Cell(p, "Table1", row));
        TextBox *away = dynamic_cast<TextBox *>(Cell(p, "Table3", row));
        Gadget *mid = Cell(p, "Table2", row);
        Hide(home, !used);
        Hide(away, !used);
        Hide(mid, !used);
        if (!used) continue;
        // Six rows shown put the panel (9 - 6) * 8 = 24 below its bind-time y; a full page puts it
        // back exactly there.
        shown++;
        SetName(home, list[i].home);
        SetName(away, list[i].away);
        SetCellColour(home, list[i].home, other);
        SetCellColour(away, list[i].away, other);
        if (mid) mid->SetColourRaw(other);
    }
    // The panel drops as rows go missing, and the boxes fit the rows.
    p->y = shown <= FIXTURES_SHOWN - 1 ? s.tableY + (float)(FIXTURES_SHOWN - shown) * FIXTURES_ROW_SHIFT : s.tableY;
    Gadget *first = Cell(p, "Table1", 0);
    const float rowH = first ? first->height : 0.0f;
    // Rows are separated by gaps of 2, one fewer than the rows, with 16 of padding. Six rows of
    // height 20 give 120 + 12 - 2 + 16 = 146.
    const float height = (float)shown * rowH + 2.0f * (float)shown - 2.0f + kBoxPadding;
    Gadget *box = Find(p, "TableBox");
    if (box && first) {
        box->SetHeight(height);
        // Placed from the first cell, with half of the padding above it and half left below the
        // last row.
        box->SetPosition(first->x - kBoxInset, first->y - kBoxInset);
        box->SetColourRaw(FrontEnd_GetMenuColour1());
    }
    if (Gadget *shadow = Find(p, "SB_TableBox"); shadow && first) {
        // The shadow starts 14 above the box and is 30 taller, so it reaches 16 below the box.
        shadow->SetHeight(height + kShadowTaller);
        shadow->SetPosition(first->x - kBoxInset + kShadowX, first->y - kBoxInset + kShadowY);
    }
    // Read after the resize above, so the down arrow follows the box's new bottom edge.
    const float bw = box ? box->width : 0.0f, bh = box ? box->height : 0.0f;
    if (Gadget *up = Find(p, "UpArrow")) up->SetPosition(bw / 2 - kArrowHalf, kArrowTop);
    if (Gadget *down = Find(p, "DownArrow")) down->SetPosition(bw / 2 - kArrowHalf, bh + kArrowBottomGap - kArrowHalf);
}

void Fixtures_ShowArrows()
{
    Gadget *up = Find(s.table, "UpArrow"), *down = Find(s.table, "DownArrow");
    // Up disappears at the top and down at the limit. A list that fits on one page hides both, and
    // HideArrow then lets the panel choose another focus.
    HideArrow(s.table, up, down, s.scroll == 0);
    HideArrow(s.table, down, up, s.scroll >= s.scrollMax);
}

void Fixtures_ScrollDown(SelectableButton *)
{
    // At the limit the press does nothing, not even a sound.
    if (s.scroll >= s.scrollMax) return;
    Audio_PlaySound(AUDIO_SOUND_MOVE);
    s.scroll++;
    // Scrolling by one cannot change the limit, so the arrows may be updated before the table is
    // redrawn.
    Fixtures_ShowArrows();
    if (Gadget *g = Find(s.table, "DownArrow"))
        g->Flash(true, FIXTURES_ARROW_FLASH_PERIOD * 10.0f, false, FIXTURES_ARROW_FLASH);
    Fixtures_ShowTable();
}

void Fixtures_ScrollUp(SelectableButton *)
{
    // Mirrors Fixtures_ScrollDown: silent at the top, otherwise one entry back.
    if (s.scroll <= 0) return;
    Audio_PlaySound(AUDIO_SOUND_MOVE);
    s.scroll--;
    Fixtures_ShowArrows();
    if (Gadget *g = Find(s.table, "UpArrow"))
        g->Flash(true, FIXTURES_ARROW_FLASH_PERIOD * 10.0f, false, FIXTURES_ARROW_FLASH);
    Fixtures_ShowTable();
}

int Fixtures_FilterInput(Screen *, int, int code)
{
    if (code != SCREENINPUT_BACK) return 1;
    // Back does not leave by itself. The popup's answer arrives in Fixtures_OnPopupResult, which
    // decides.
    Fixtures_AskQuit(nullptr);
    return 0;
}

void Fixtures_OnPopupResult(Screen *, int id, int answer)
{
    if (id == FIXTURES_POPUP_QUIT && answer == 1) Fixtures_Quit();
}

void Fixtures_OnFrame(Screen *) { s.bar.UpdateHighlight(); }

void Fixtures_AskQuit(SelectableButton *)
{
    // The id passed here is the one Fixtures_OnPopupResult compares, so the two must stay the
    // same.
    Popup_Request(kPopupX, kPopupY, "Popup_YN", FIXTURES_POPUP_QUIT, "EXIT_COMP_QUEST", nullptr, "No", 0, 0, 0);
}

void Fixtures_Quit()
{
    // With no humans left, IsHuman answers no until the next enter fills the list again.
    s.humanCount = 0;
    Fixtures_LeaveCompetition(s.origin);
}

void Fixtures_OnContinue(SelectableButton *)
{
    // `s.next` is left as it is on both paths; the resume handler looks it up again when the
    // screen returns.
    if (s.next) {
        Fixtures_PlayFixture(s.next);
        return;
    }
    // The round is simulated before "CupScore" is pushed, so the results exist when that screen
    // opens.
    Fixtures_PlayCpuRound();
    ScreenStack_Push("CupScore");
}

void Fixtures_OnSave(SelectableButton *) { Fixtures_SaveCompetition(); }

void Fixtures_OnRules(SelectableButton *) { Fixtures_OpenRules(s.next, 1); }

void Fixtures_PlayCpuRound()
{
    if (!Competition_GetCurrentRound()) return;
    Competition_SimulateCpuFixtures(0);
    // Must come after the simulation, because advancing moves the competition on from the round
    // just played.
    Competition_AdvanceRound(GameData::GetCompetition());
}

void Fixtures_OpenRules(const uint8_t *nextFixture, int fromFixtures)
{
    // Zero-initialised, so a field not set below is zero instead of indeterminate.
    PresetRuleSetup setup = {};
    setup.competition = GameData::GetCompetition();
    setup.nextFixture = nextFixture;
    setup.fromFixtures = fromFixtures;
    PresetRule_Setup(&setup);
    TopScorers_SetNextFixture(nextFixture);
    ScreenStack_Push("PresetRule");
}

int Fixtures_GetScroll() { return s.scroll; }
int Fixtures_GetScrollMax() { return s.scrollMax; }
const uint8_t *Fixtures_GetNextFixture() { return s.next; }
