/*
 * Runs the standings screen between matches, for a whole league or one group of a tournament at a
 * time. League_Bind finds the panels and installs the handlers, and entering or resuming reloads
 * the competition data. League_ShowByState then picks the next fixture and the table to draw, and
 * FillTable lays out the visible rows, boxes and arrows. The arrow handlers move the first row or
 * the group and redraw, while League_OnContinue decides where the player goes next. Everything
 * shares the one state object, whose limits must be set before the tables are drawn.
 */
#include "game/screens/League.h"

#include "Core/text/Language.h"
#include "game/common/Util.h"
#include "game/data/Competition.h"
#include "game/data/GameData.h"
#include "game/data/WorldDb.h"
#include "game/presentation/audio/Audio.h"
#include "game/screens/Commiser.h"
#include "game/screens/Congrats.h"
#include "game/screens/Fixtures.h"
#include "game/screens/InMatch.h"
#include "game/screens/PresetRule.h"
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
constexpr float kPopupX = 320.0f, kPopupY = 256.0f;
constexpr int kAlphaFull = 255, kAlphaDim = 128;
constexpr float kBoxInset = 8.0f, kBoxPadding = 16.0f;
// Offsets of a box's shadow from the box, which itself starts 8 units up and left of its column's
// first gadget.
constexpr float kShadowX = -15.0f, kShadowY = -14.0f, kShadowTaller = 30.0f;
constexpr float kUpY = -22.0f, kArrowHalf = 5.0f, kDownGap = 8.0f, kDownLift = 30.0f;
constexpr float kSideX = -28.0f, kSideHalf = 26.0f, kRightGap = 8.0f, kRightWidth = 52.0f;
// Language keys of the number columns, in the same order as the values array in FillTable; change
// both together.
const char *const kHeaders[LEAGUE_COLUMNS] = {"PL", "W", "D", "L", "F", "A", "PTS"};
const char *const kNumberFont = "Swiss_15";

// Everything the handlers share. The character arrays live here because text boxes keep a pointer
// to their text, so it has to outlast the call that set it.
struct LeagueState {
    Screen *screen;
    Panel *nextMatch;
    Panel *table;
    Panel *buttons;
    // The table panel's resting height on screen, taken once in League_Bind before FillTable
    // starts moving the panel.
    float tableY;
    Competition *competition;
    // The fixture the continue button plays; null when the league is completed or the tournament
    // is in its knockout stage.
    const uint8_t *next;
    // The scroll offset runs from 0 to rowMax, and the group below from 0 to groupMax.
    int firstRow, rowMax;
    int group, groupMax;
    int32_t origin, displayType;
    int32_t humans[FIXTURES_MAX_HUMANS];
    int humanCount;
    char subtitle[LEAGUE_TITLE_CHARS];
    char roundTitle[LEAGUE_TITLE_CHARS];
    char groupTitle[LEAGUE_TITLE_CHARS];
    char positions[LEAGUE_NUMBER_CELLS][LEAGUE_CELL_CHARS];
    char cells[LEAGUE_CELLS][LEAGUE_CELL_CHARS];
    TooltipBar bar;
};
LeagueState s;

const char *Text(const char *key) { return Language_GetString(key, LANGUAGE_FRONTEND); }
Gadget *Find(Panel *panel, const char *name) { return panel ? panel->FindGadget(name) : nullptr; }
// Gives null for a missing gadget and also for one that isn't a text box, so callers check a
// single result.
TextBox *Box(Panel *panel, const char *name) { return dynamic_cast<TextBox *>(Find(panel, name)); }

// Cell (column, row) of a column's grid; (0, 0) is the column's own gadget.
TextBox *Cell(const char *column, int c, int r)
{
    // Column 3, row 5 of "Table2" is the gadget "Table2_03_05". Row 0 holds the headers, so data
    // rows start at 1.
    if (!s.table) return nullptr;
    if (c == 0 && r == 0) return Box(s.table, column);
    char name[48];
    std::snprintf(name, sizeof name, "%s_%02d_%02d", column, c, r);
    return Box(s.table, name);
}

bool IsHuman(int32_t club) { return Fixtures_IsHumanClub(s.humans, s.humanCount, club) != 0; }

void HideArrow(Gadget *arrow, bool hidden)
{
    if (!arrow) return;
    arrow->SetHidden(hidden);
    // A hidden arrow must not keep the focus, so the panel is asked to settle it elsewhere, for
    // instance after scrolling to the last row.
    if (hidden && s.table && s.table->GetFocused() == arrow) s.table->EnsureFocus();
}

void FlashArrow(const char *name)
{
    if (Gadget *g = Find(s.table, name))
        g->Flash(true, FIXTURES_ARROW_FLASH_PERIOD * 10.0f, false, FIXTURES_ARROW_FLASH);
}

void SetTitleBoxColour()
{
    Gadget *box = s.screen ? s.screen->FindPanelGadget("Header", "TitleBox") : nullptr;
    if (!box) return;
    // Custom career competitions take the career section's colour; others use the current menu
    // colour.
    box->SetColourRaw(s.origin == ORIGIN_CUSTOM_CAREER ? FrontEnd_GetSectionColour(FIXTURES_CAREER_SECTION, 0)
                                                        : FrontEnd_GetMenuColour());
    box->SetColourSet(true);
}

void SetBackground()
{
    Background_SetArchive(FrontEnd_GetSectionArchive());
    if (s.screen) s.screen->SetBackgroundName("group_stats");
}

void ShowNextMatch()
{
    Panel *p = s.nextMatch;
    const char *names[2] = {"Team1", "Team2"};
    // Without a fixture the names and their boxes are hidden, as text from an earlier match could
    // still be in them.
    if (!s.next) {
        for (const char *n : {"Team1", "Team2", "Versus", "SB_Team1", "SB_Team2"})
            if (Gadget *g = Find(p, n)) g->SetHidden(true);
        return;
    }
    const int32_t clubs[2] = {Competition_GetFixtureHome(s.next), Competition_GetFixtureAway(s.next)};
    for (int side = 0; side < 2; side++)
        if (TextBox *t = Box(p, names[side])) {
            const char *name = WorldDb_GetClubName(clubs[side]);
            t->SetText(name ? name : "");
            // Clubs run by a human player stand out in their own colour, as they do in the table
            // rows.
            t->SetTextColourRaw(IsHuman(clubs[side]) ? FIXTURES_HUMAN_COLOUR : FIXTURES_CPU_NEXT_COLOUR);
            t->SetHidden(false);
        }
    for (const char *n : {"Versus", "SB_Team1", "SB_Team2"})
        if (Gadget *g = Find(p, n)) g->SetHidden(false);
}

void HideNextMatch()
{
    for (const char *n : {"Team1", "Team2", "Versus", "SB_Group", "SB_Team1", "SB_Team2"})
        if (Gadget *g = Find(s.nextMatch, n)) g->SetHidden(true);
}

void SetRowMax()
{
    // Twenty teams give a last offset of 11, so rows 12 to 20 fill the nine lines; nine teams or
    // fewer don't scroll. Only the league branch calls this, so group tables keep the 0 set on
    // entry.
    const int teams = Competition_GetTeamCount();
    s.rowMax = teams > LEAGUE_SHOWN ? teams - LEAGUE_SHOWN : 0;
}

// A cell's text on its box; the box carries the row's colour.
void StyleCell(TextBox *t, const char *text, int alpha, uint32_t colour)
{
    if (!t) return;
    t->SetText(text);
    t->SetColourRaw(colour);
    t->SetAlpha(alpha);
    t->SetHidden(false);
}

void StyleHeader(TextBox *t, const char *text, uint32_t colour)
{
    StyleCell(t, text, kAlphaFull, colour);
    if (t) t->SetTextColourRaw(0xFFFFFFFFu);
}

// The rows from the first shown one; rows are the table's, or one group's.
void FillTable(const CompetitionTableRow *rows, int count, const char *nameHeader)
{
    // Draws headers, then up to nine rows starting at s.firstRow, hides the unused lines and
    // refits the boxes and arrows. Callers clamp s.firstRow first and pass a count that covers
    // only valid rows; with a count of 0 the rows pointer isn't read.
    if (!s.table) return;
    const uint32_t other = FrontEnd_GetMenuColour2();
    StyleHeader(Cell("Table1", 0, 0), nameHeader, other);
    StyleHeader(Cell("Numbers", 0, 0), Text("POS"), other);
    for (int c = 0; c < LEAGUE_COLUMNS; c++) {
        TextBox *t = Cell("Table2", c, 0);
        StyleHeader(t, Text(kHeaders[c]), other);
        if (t) t->SetFont(kNumberFont);
    }
    int shown = 0;
    for (int r = 0; r < LEAGUE_SHOWN && s.firstRow + r < count; r++) {
        const CompetitionTableRow &row = rows[s.firstRow + r];
        const uint32_t colour = IsHuman(row.clubId) ? FIXTURES_HUMAN_COLOUR : other;
        const int line = r + 1;
        StyleCell(Cell("Table1", 0, line), row.name ? row.name : "", kAlphaDim, colour);
        // The position comes from the place in the list, not from the row's data: with firstRow 11
        // the top line reads 12.
        std::snprintf(s.positions[line], LEAGUE_CELL_CHARS, "%i", s.firstRow + r + 1);
        StyleCell(Cell("Numbers", 0, line), s.positions[line], kAlphaDim, colour);
        // Matches played isn't read from the row but added up: 5 won, 3 drawn and 2 lost show 10.
        const int32_t values[LEAGUE_COLUMNS] = {row.won + row.drawn + row.lost, row.won,          row.drawn,
                                                row.lost,                       row.goalsFor,     row.goalsAgainst,
                                                row.points};
        for (int c = 0; c < LEAGUE_COLUMNS; c++) {
            char *text = s.cells[line * LEAGUE_COLUMNS + c];
            std::snprintf(text, LEAGUE_CELL_CHARS, "%i", (int)values[c]);
            TextBox *t = Cell("Table2", c, line);
            StyleCell(t, text, kAlphaDim, colour);
            if (t && c == LEAGUE_COLUMNS - 1) t->SetFont(kNumberFont);
        }
        shown++;
    }
    for (int line = shown + 1; line < LEAGUE_NAME_CELLS; line++) {
        if (TextBox *t = Cell("Table1", 0, line)) t->SetHidden(true);
        if (TextBox *t = Cell("Numbers", 0, line)) t->SetHidden(true);
        for (int c = 0; c < LEAGUE_COLUMNS; c++)
            if (TextBox *t = Cell("Table2", c, line)) {
                t->SetHidden(true);
                t->SetText("");
            }
    }

    // The boxes fit the rows shown, the header included; the panel drops by
    // half a row per missing one.
    const int b = shown + 1;
    Gadget *first = Cell("Table1", 0, 0);
    const float rowH = first ? first->height : 0.0f;
    // Worked out from the resting position, not from the current one, so repeated redraws don't
    // push the panel further down.
    s.table->y = b < LEAGUE_SHOWN ? s.tableY + (float)(LEAGUE_SHOWN - b) * rowH * 0.5f : s.tableY;
    const float height = (float)b * rowH + 2.0f * (float)b - 2.0f + kBoxPadding;
    auto size = [&](const char *boxName, const char *shadowName, Gadget *column) {
        if (!column) return;
        if (Gadget *box = Find(s.table, boxName)) {
            box->SetHeight(height);
            box->SetPosition(column->x - kBoxInset, column->y - kBoxInset);
        }
        if (Gadget *shadow = Find(s.table, shadowName)) {
            shadow->SetHeight(height + kShadowTaller);
            shadow->SetPosition(column->x - kBoxInset + kShadowX, column->y - kBoxInset + kShadowY);
        }
    };
    // The boxes are sized before the arrows are placed, because the arrow positions below read the
    // shadow's new height.
    size("TableBox", "SB_TableBox", first);
    size("NumbersBox", "SB_NumbersBox", Cell("Numbers", 0, 0));
    Gadget *shadow = Find(s.table, "SB_TableBox");
    Gadget *numbers = Find(s.table, "SB_NumbersBox");
    const float w = shadow ? shadow->width : 0.0f, h = shadow ? shadow->height : 0.0f;
    const float n = numbers ? numbers->width : 0.0f;
    const struct {
        const char *name;
        float x, y;
    } arrows[] = {{"UpArrow", w / 2 - kArrowHalf, kUpY},
                  {"DownArrow", w / 2 - kArrowHalf, h + kDownGap - kDownLift},
                  {"LeftArrow", kSideX, h / 2 - kSideHalf},
                  {"RightArrow", n + w + kRightGap - kRightWidth, h / 2 - kSideHalf}};
    // Arrows centre on the table's shadow. A shadow 300 high puts the down arrow at 300 + 8 - 30 =
    // 278 and the side arrows at 150 - 26 = 124.
    for (const auto &a : arrows)
        if (Gadget *g = Find(s.table, a.name)) {
            g->SetPosition(a.x, a.y);
            g->SetColourRaw(0xFFFFFFFFu);
        }
}

// The casts in these adapters hold because League_Bind installs them only on a Screen.
void OnEnterItem(PanelItem *item) { League_OnEnter(static_cast<Screen *>(item)); }
void OnResumeItem(PanelItem *item) { League_OnResume(static_cast<Screen *>(item)); }
void OnTick(PanelItem *item, int, float) { League_OnFrame(static_cast<Screen *>(item)); }

void SetupTooltipBar()
{
    // Runs on both entry and resume, so the four buttons get this screen's handlers back after
    // another screen, and continue is selected again.
    s.bar.Attach("Tooltip");
    Fixtures_LayoutTooltipBar(&s.bar);
    s.bar.SetButtonHandler(FIXTURESBAR_QUIT, League_AskQuit);
    s.bar.SetButtonHandler(FIXTURESBAR_CONTINUE, League_OnContinue);
    s.bar.SetButtonHandler(FIXTURESBAR_SAVE, [](SelectableButton *) { Fixtures_SaveCompetition(); });
    s.bar.SetButtonHandler(FIXTURESBAR_RULES, League_OnRules);
    s.bar.SelectButton(FIXTURESBAR_CONTINUE, 0);
}
} // namespace

void League_Bind(Screen *screen)
{
    if (!screen) return;
    s.screen = screen;
    s.nextMatch = screen->FindPanel("NextMatch");
    s.table = screen->FindPanel("LeagueTable");
    s.buttons = screen->FindPanel("LeagueBut");
    // Must be read before the first FillTable, which moves the panel; binding again after that
    // would take a shifted position as the resting one.
    s.tableY = s.table ? s.table->y : 0.0f;
    screen->enterHandler = OnEnterItem;
    screen->resumeHandler = OnResumeItem;
    screen->inputFilter = League_FilterInput;
    screen->popupClosedHandler = League_OnPopupResult;
    screen->tickHandler = OnTick;
    const struct {
        const char *name;
        SelectableHandler handler;
    } arrows[] = {{"UpArrow", League_ScrollUp},
                  {"DownArrow", League_ScrollDown},
                  {"LeftArrow", League_GroupLeft},
                  {"RightArrow", League_GroupRight}};
    // An arrow that is missing or can't be selected is skipped, leaving the rest of the screen
    // working.
    for (const auto &a : arrows)
        if (SelectableButton *b = Gadget_AsSelectable(Find(s.table, a.name))) b->selectHandler = a.handler;
}

void League_OnEnter(Screen *screen)
{
    s.screen = screen;
    if (!screen) return;
    s.competition = GameData::GetCompetition();
    s.humanCount = Fixtures_GetHumanClubs(s.humans);
    s.displayType = Competition_GetDisplayType();
    s.origin = Competition_GetOrigin();
    SetBackground();
    // A negative section means the display type has none of its own, and the current menu section
    // stays.
    const int section = Fixtures_SectionForDisplay(s.displayType);
    if (section >= 0) FrontEnd_SetMenuSection(section);
    SetupTooltipBar();
    s.group = 0;
    const int32_t groups = Competition_GetGroupCount();
    // Group limits and the scroll offset are set before League_ShowByState, since ShowUserGroup
    // checks the group against groupMax. Four groups give 3; no groups give 0.
    s.groupMax = groups > 0 ? groups - 1 : 0;
    s.firstRow = s.rowMax = 0;
    // Copied into the state so that it can be put in capitals in place and stay alive while the
    // screen points to it.
    std::snprintf(s.subtitle, sizeof s.subtitle, "%s", Competition_GetName());
    Util_ToUpperLatin1(s.subtitle);
    screen->subtitle = s.subtitle;
    InMatch_SetHeaderTitles(screen);
    SetTitleBoxColour();
    League_ShowByState();
    SetBackground();
    League_ShowRoundTitle();
    if (Panel *bar = s.bar.GetPanel()) screen->SetPortPanel(bar, 0);
}

void League_OnResume(Screen *screen)
{
    s.screen = screen;
    if (!screen) return;
    s.competition = GameData::GetCompetition();
    s.humanCount = Fixtures_GetHumanClubs(s.humans);
    // The scroll offset and the limits are kept from entry, so a league reopens at the row last
    // shown; a tournament goes back to the user's group.
    s.group = 0;
    SetTitleBoxColour();
    League_ShowByState();
    SetBackground();
    League_ShowRoundTitle();
    SetupTooltipBar();
}

namespace {
// The first human team's group (the first group when none), within the
// groups there are.
void ShowUserGroup()
{
    s.group = Competition_GetUserTeamGroup();
    // The lookup can give a number outside the groups, for instance when no human takes part, so
    // it falls back to the first group.
    if (s.group < 0 || s.group > s.groupMax) s.group = 0;
    League_ShowGroupTable();
}
} // namespace

void League_ShowByState()
{
    // Chooses s.next first, since ShowNextMatch reads it. A league looks for the next round with a
    // user's match, while a group stage takes the current round. A completed league or a knockout
    // stage has no next match here. The arrows come last, as they depend on the row and group
    // limits.
    const int kind = Competition_GetKind();
    if (kind == COMPETITION_LEAGUE) {
        if (Competition_IsCompleted()) {
            s.next = nullptr;
            SetRowMax();
            HideNextMatch();
        } else {
            s.next = Competition_GetNextFixture(Competition_FindNextUserRound());
            SetRowMax();
            League_ShowRoundTitle();
            ShowNextMatch();
        }
        League_ShowTable();
    } else if (Competition_IsCurrentRoundKnockout()) {
        s.next = nullptr;
        HideNextMatch();
        ShowUserGroup();
    } else {
        s.next = Competition_GetNextFixture(Competition_GetCurrentRound());
        League_ShowRoundTitle();
        ShowNextMatch();
        ShowUserGroup();
    }
    League_ShowArrows();
}

void League_ShowRoundTitle()
{
    TextBox *type = Box(s.nextMatch, "GameType");
    const int kind = Competition_GetKind();
    // A league is over once completed, but a tournament's table is over as soon as the knockout
    // rounds begin; then the match panel is kept closed.
    const bool over = kind == COMPETITION_LEAGUE ? Competition_IsCompleted() != 0 : Competition_IsCurrentRoundKnockout() != 0;
    if (over) {
        Panel_KeepClosed(s.nextMatch);
        if (type) type->SetText("");
        return;
    }
    Panel_Show(s.nextMatch);
    if (!type) return;
    type->SetAlpha(kAlphaDim);
    const char *name = Competition_GetRoundName(Competition_GetCurrentRound());
    std::snprintf(s.roundTitle, sizeof s.roundTitle, "%s", name ? name : "");
    Util_ToUpperLatin1(s.roundTitle);
    type->SetText(s.roundTitle);
}

void League_ShowTable()
{
    // Counts rows up to the first with club -1, the number of teams or 48, whichever comes first;
    // a null table counts as empty.
    const CompetitionTableRow *rows = Competition_GetLeagueTable();
    int count = 0;
    const int teams = Competition_GetTeamCount();
    while (rows && count < teams && count < LEAGUE_MAX_ROWS && rows[count].clubId != -1) count++;
    // Keeps the offset within the limit, in case the limit shrank since the last scroll.
    if (s.firstRow > s.rowMax) s.firstRow = s.rowMax;
    FillTable(rows, count, Text("TEAM"));
}

void League_ShowGroupTable()
{
    // FillTable needs the rows side by side, so the group's rows are gathered here in table order.
    // Positions therefore count within the group, starting at 1.
    static CompetitionTableRow groupRows[LEAGUE_MAX_ROWS];
    const CompetitionTableRow *rows = Competition_GetGroupTable();
    int count = 0;
    const int teams = Competition_GetTeamCount();
    for (int i = 0; rows && i < teams && i < LEAGUE_MAX_ROWS; i++)
        if (rows[i].clubId != -1 && rows[i].group == s.group) groupRows[count++] = rows[i];
    if (s.firstRow > s.rowMax) s.firstRow = s.rowMax;
    // Group 0 is A, so group 2 reads as the language's word for group followed by C.
    std::snprintf(s.groupTitle, sizeof s.groupTitle, "%s %c", Text("GROUP"), (char)('A' + s.group));
    FillTable(groupRows, count, s.groupTitle);
}

void League_ShowArrows()
{
    // Each arrow hides under the same condition that makes its handler return early. With 20
    // teams, offset 0 hides the up arrow and offset 11 the down arrow.
    HideArrow(Find(s.table, "UpArrow"), s.firstRow <= 0);
    HideArrow(Find(s.table, "DownArrow"), s.firstRow >= s.rowMax);
    HideArrow(Find(s.table, "RightArrow"), s.group >= s.groupMax);
    HideArrow(Find(s.table, "LeftArrow"), s.group <= 0);
}

namespace {
void Redraw()
{
    // Goes straight to the table instead of through League_ShowByState, which would jump back to
    // the user's group and undo a left or right press.
    if (Competition_GetKind() == COMPETITION_LEAGUE) League_ShowTable();
    else League_ShowGroupTable();
    League_ShowArrows();
}
} // namespace

void League_ScrollUp(SelectableButton *)
{
    // The handler checks the limit itself, so a press at the top makes no sound and changes
    // nothing; the other three arrow handlers work alike.
    if (s.firstRow <= 0) return;
    Audio_PlaySound(AUDIO_SOUND_MOVE);
    s.firstRow--;
    FlashArrow("UpArrow");
    Redraw();
}

void League_ScrollDown(SelectableButton *)
{
    if (s.firstRow >= s.rowMax) return;
    Audio_PlaySound(AUDIO_SOUND_MOVE);
    s.firstRow++;
    FlashArrow("DownArrow");
    Redraw();
}

void League_GroupLeft(SelectableButton *)
{
    if (s.group <= 0) return;
    Audio_PlaySound(AUDIO_SOUND_CHANGE);
    s.group--;
    FlashArrow("LeftArrow");
    Redraw();
}

void League_GroupRight(SelectableButton *)
{
    if (s.group >= s.groupMax) return;
    Audio_PlaySound(AUDIO_SOUND_CHANGE);
    s.group++;
    FlashArrow("RightArrow");
    Redraw();
}

int League_FilterInput(Screen *, int, int code)
{
    if (code != SCREENINPUT_BACK) return 1;
    League_AskQuit(nullptr);
    return 0;
}

void League_OnPopupResult(Screen *, int id, int answer)
{
    if (id == LEAGUE_POPUP_QUIT && answer == 1) Fixtures_LeaveCompetition(s.origin);
}

void League_OnFrame(Screen *) { s.bar.UpdateHighlight(); }

void League_AskQuit(SelectableButton *)
{
    // Only asks; the competition is left in League_OnPopupResult, which recognises the answer by
    // this popup number.
    Popup_Request(kPopupX, kPopupY, "Popup_YN", LEAGUE_POPUP_QUIT, "EXIT_COMP_QUEST", nullptr, "No", 0, 0, 0);
}

void League_OnContinue(SelectableButton *)
{
    Audio_PlaySound(AUDIO_SOUND_PRESS);
    const int32_t origin = Competition_GetOrigin();
    // A finished competition is handled first, so no further round can be played from here. A
    // leader with a user goes to the congratulations; user -1 means a computer team won, and the
    // competition is simply left.
    if (Competition_IsCompleted() && Competition_IsFinished() == 1) {
        const int32_t leader = Competition_GetLeader();
        if (Competition_GetUserOfTeam(leader) != -1) {
            // Winner and origin are handed over before the push, so they are in place when the
            // screen opens.
            Congrats_SetWinner(leader);
            Congrats_SetOrigin(origin);
            ScreenStack_Push("Congrats");
        } else {
            Fixtures_LeaveCompetition(origin);
        }
        return;
    }
    if (Competition_GetKind() == COMPETITION_CUP && Competition_IsCurrentRoundKnockout()) {
        // With the knockout stage reached, any user left without a fixture leads to the
        // commiserations; if all still have one, play continues on the fixtures screen.
        if (Competition_CountUsersWithoutFixture() != 0) {
            Commiser_SetOrigin(origin);
            ScreenStack_Push("Commiser");
        } else {
            ScreenStack_GoBack("Fixtures");
        }
        return;
    }
    if (s.next) {
        Fixtures_PlayFixture(s.next);
        return;
    }
    // No user match is waiting, so the computer teams' round is played and the view rebuilt. The
    // rebuild also refreshes s.next, which the following press relies on.
    Fixtures_PlayCpuRound();
    League_ShowByState();
}

void League_OnRules(SelectableButton *) { Fixtures_OpenRules(s.next, 0); }

int League_GetFirstRow() { return s.firstRow; }
int League_GetRowMax() { return s.rowMax; }
int League_GetGroup() { return s.group; }
int League_GetGroupMax() { return s.groupMax; }
const uint8_t *League_GetNextFixture() { return s.next; }
