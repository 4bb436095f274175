/*
 * Turns a fixture's packed events into the result screen: two scorer lists, a score line per team
 * and rows of scorer text. MatchScore_OnEnter does this in one pass: it finds the fixture, writes
 * entered goals into it if that tool is armed, decodes the events, then fills the home panel and
 * the away panel. Everything sits in the one static state, and both panels draw from its line
 * pool, so the pool's counter must be reset before the first fill. MatchScore_OnFrame holds the
 * button bar closed until the menus are up over the match, and MatchScore_Continue picks the next
 * screen from the competition's state.
 */
#include "game/screens/MatchScore.h"

#include "Core/text/Language.h"
#include "game/common/RenderState.h"
#include "game/common/Util.h"
#include "game/data/Competition.h"
#include "game/data/GameData.h"
#include "game/data/MatchPlayer.h"
#include "game/data/WorldDb.h"
#include "game/match/MatchEntities.h"
#include "game/presentation/audio/Audio.h"
#include "game/screens/ContSelect.h"
#include "game/screens/TestScreen.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Panel.h"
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
constexpr int kTeamChars = 64;
// Rows stand in filling order, not top to bottom: home rows 0 to 2 step down from 200 by 16, then
// rows 3 and 4 go above them at 148 and 132. The away panel likewise uses 264, above its others,
// last.
const float kHomeRows[MATCHSCORE_ROWS] = {200.0f, 216.0f, 232.0f, 148.0f, 132.0f};
const float kAwayRows[MATCHSCORE_ROWS] = {324.0f, 340.0f, 356.0f, 372.0f, 264.0f};

// One decoded goal or scored kick. The side is not stored here; it follows from which of the two
// event arrays holds it.
struct ScoreEvent {
    int32_t playerId;
    int32_t minute;
    uint8_t penalty;
    uint8_t ownGoal;
};

// Lives as long as the program, so values of an earlier visit remain until MatchScore_OnEnter or a
// setter replaces them.
struct ScoreState {
    MatchScoreRecord record;
    int32_t entered[2];
    int ready;
    int shootout;
    MatchScorerList lists[2];
    char lines[MATCHSCORE_LINES][MATCHSCORE_LINE_CHARS];
    int lineCount;
    char teams[2][kTeamChars];
    TooltipBar bar;
};
ScoreState s;

const char *Text(const char *key) { return Language_GetString(key, LANGUAGE_FRONTEND); }

// Zeroing alone would leave player id 0 in unused entries, while readers stop at -1, so the ids
// are set afterwards.
void ClearList(MatchScorerList *list)
{
    std::memset(list, 0, sizeof *list);
    for (MatchScorer &e : list->entries) e.playerId = -1;
}

// One scorer's goals together, in the order of their first goal.
void GroupByScorer(ScoreEvent *events, int n)
{
    // Room for 32 events: n must not exceed that, which MatchScore_BuildScorerLists ensures by
    // capping its counts. Players 7, 9, 7 come out as 7, 7, 9, and MakeEntries relies on this
    // because it merges neighbours only.
    ScoreEvent sorted[MATCHSCORE_SCORERS];
    uint8_t taken[MATCHSCORE_SCORERS] = {};
    int out = 0;
    for (int i = 0; i < n; i++) {
        if (taken[i]) continue;
        for (int j = i; j < n; j++)
            if (!taken[j] && events[j].playerId == events[i].playerId) {
                sorted[out++] = events[j];
                taken[j] = 1;
            }
    }
    std::memcpy(events, sorted, sizeof(ScoreEvent) * (size_t)n);
}

// Expects a cleared list and appends to it. Each run of neighbouring events with the same player
// becomes one entry.
void MakeEntries(const ScoreEvent *events, int n, MatchScorerList *list)
{
    MatchScorer *entry = nullptr;
    for (int i = 0; i < n; i++) {
        const ScoreEvent &e = events[i];
        if (entry && i > 0 && events[i - 1].playerId == e.playerId) {
            entry->goals++;
            // Goals go on counting past 16, but only the first 16 minutes are kept, so goals may
            // exceed minuteCount.
            if (entry->minuteCount < MATCHSCORE_MINUTES) {
                entry->minutes[entry->minuteCount] = e.minute;
                entry->penalty[entry->minuteCount++] = e.penalty;
            }
            continue;
        }
        if (list->count >= MATCHSCORE_SCORERS) break;
        entry = &list->entries[list->count++];
        entry->playerId = e.playerId;
        const char *surname = WorldDb_GetPlayerSurname(e.playerId);
        // A longer surname is cut to 15 characters plus the terminator; an unknown one becomes an
        // empty string.
        std::snprintf(entry->surname, sizeof entry->surname, "%s", surname ? surname : "");
        entry->goals = 1;
        entry->minuteCount = 1;
        entry->minutes[0] = e.minute;
        entry->penalty[0] = e.penalty;
        entry->ownGoal = e.ownGoal;
    }
}

// Appends when the line keeps room for its terminator.
void Append(char *line, const char *piece)
{
    // A piece that does not fit is dropped whole, never cut. With 40 characters in the line a
    // piece of 7 fits (47, terminator last of the 48), a piece of 8 does not.
    const size_t n = std::strlen(line), p = std::strlen(piece);
    if (n + p < MATCHSCORE_LINE_CHARS) std::memcpy(line + n, piece, p + 1);
}

// Index 0 is plain "Scorers", index 1 is "Scorers_01_00", index 2 "Scorers_02_00" and so on.
Gadget *ScorerGadget(Panel *panel, int i)
{
    if (!panel) return nullptr;
    char name[32];
    if (i == 0) std::snprintf(name, sizeof name, "Scorers");
    else std::snprintf(name, sizeof name, "Scorers_%02d_%02d", i, 0);
    return panel->FindGadget(name);
}

// Null for a missing screen, and also when the gadget is absent or not a text box; callers have to
// allow for that.
TextBox *Box(Screen *screen, const char *panel, const char *gadget)
{
    return screen ? dynamic_cast<TextBox *>(screen->FindPanelGadget(panel, gadget)) : nullptr;
}

// Allocates only while the box does not own its text. The 64 characters cover the largest buffers
// passed in, the team lines; the title needs 32.
void SetOwnedText(TextBox *box, const char *text)
{
    if (!box) return;
    if (!box->OwnsText()) box->AllocateText(kTeamChars);
    box->SetText(text);
}

// Counts scored kicks of one side; the first null event ends the list.
int CountShootoutGoals(const uint8_t *fixture, int side)
{
    int n = 0;
    for (int i = 0; const uint8_t *ev = Competition_GetFixtureEvent(fixture, i); i++) {
        // The event word is stored low byte first and is put together by bytes, so neither
        // alignment nor the machine's byte order matters.
        const uint32_t e = (uint32_t)ev[0] | ((uint32_t)ev[1] << 8);
        const int kind = (int)((e >> MATCHSCORE_EVENT_KIND_SHIFT) & MATCHSCORE_EVENT_KIND_MASK);
        if (kind == FIXTUREEVENT_SHOOTOUT_SCORED && (int)((e >> MATCHSCORE_EVENT_SIDE_SHIFT) & 1) == side) n++;
    }
    return n;
}

void SetTeamLine(TextBox *box, char *buffer, const uint8_t *fixture, int side, int wonShootout)
{
    const int32_t club = side == 0 ? Competition_GetFixtureHome(fixture) : Competition_GetFixtureAway(fixture);
    const char *name = WorldDb_GetClubName(club);
    // The goals byte is read as signed, so a stored 0xFF means -1 and is shown as 0.
    int goals = (int8_t)fixture[side == 0 ? FIXTURE_HOME_GOALS : FIXTURE_AWAY_GOALS];
    if (goals < 0) goals = 0;
    if (wonShootout) std::snprintf(buffer, kTeamChars, "%s   %i (%s)", name ? name : "", goals, Text("PENALTY_P"));
    else std::snprintf(buffer, kTeamChars, "%s   %i", name ? name : "", goals);
    // Runs after formatting, so the shoot-out winner's mark is changed along with the club name.
    Util_ToUpperLatin1(buffer);
    SetOwnedText(box, buffer);
}

// Outside a single match the fixture is found through nextHumanClub, which MatchScore_Continue
// moves on to the next human fixture; the lookup therefore belongs before that step. Null when the
// club has no round yet.
uint8_t *ResultFixture()
{
    if (Competition_GetKind() != COMPETITION_SINGLE_MATCH) {
        const int32_t club = GameData::GetCompetition() ? GameData::GetCompetition()->rules.nextHumanClub : -1;
        if (!Competition_FindClubLatestRound(club)) return nullptr;
        return Competition_FindTeamFixture(club);
    }
    return Competition_GetRoundFixture(Competition_GetLastPlayedRound(), 0);
}

// The downcasts hold because MatchScore_Bind installs these two handlers on a Screen only.
void OnEnterItem(PanelItem *item) { MatchScore_OnEnter(static_cast<Screen *>(item)); }
void OnTick(PanelItem *item, int, float) { MatchScore_OnFrame(static_cast<Screen *>(item)); }
} // namespace

void MatchScore_Bind(Screen *screen)
{
    if (!screen) return;
    s.record.screen = screen;
    screen->enterHandler = OnEnterItem;
    screen->inputFilter = MatchScore_InputFilter;
    screen->popupClosedHandler = MatchScore_OnPopupResult;
    screen->tickHandler = OnTick;
}

// Rebuilds the whole screen on each entry. A null screen still replaces the kept one, then nothing
// else happens.
void MatchScore_OnEnter(Screen *screen)
{
    s.record.screen = screen;
    if (!screen) return;
    s.bar.Attach("Tooltip");
    for (int b : {0, 2, 3}) s.bar.HideButton(b);
    s.bar.ShowButton(MATCHSCORE_BAR_CONTINUE);
    s.bar.SetButtonPosition(MATCHSCORE_BAR_CONTINUE, MATCHSCORE_CONTINUE_X, s.bar.GetButtonY(MATCHSCORE_BAR_CONTINUE));
    s.bar.SetButtonText(MATCHSCORE_BAR_CONTINUE, "CONTINUE");
    s.bar.SetButtonHandler(MATCHSCORE_BAR_CONTINUE, MatchScore_Continue);
    s.bar.SelectButton(MATCHSCORE_BAR_CONTINUE, 1);
    if (Panel *bar = s.bar.GetPanel()) screen->SetPortPanel(bar, 0);

    // Back to not ready, so the bar stays closed on this visit until MatchScore_OnFrame sees the
    // menus over the match.
    s.ready = 0;
    s.record.displayType = Competition_GetDisplayType();
    FrontEnd_SetMenuSection(s.record.displayType);
    Background_SetArchive(FrontEnd_GetSectionArchive());
    screen->SetBackgroundName(Competition_GetKind() == COMPETITION_CUP ? "post_mat_cp" : "post_match");

    uint8_t *fixture = ResultFixture();
    // Must come before the team lines, which read these bytes. Only the low byte of each entered
    // value is stored, and the events stay as they are, so the scorer lists do not follow the
    // entered goals.
    if (FrontEnd_IsScoreEntryArmed()) {
        if (fixture) {
            fixture[FIXTURE_HOME_GOALS] = (uint8_t)s.entered[0];
            fixture[FIXTURE_AWAY_GOALS] = (uint8_t)s.entered[1];
        }
        // The entered result is shown: the next launch plays its match.
        FrontEnd_DisarmScoreEntry();
    }

    for (const char *name : {"TitleText", "HyphenText", "SubtitleText"})
        if (Gadget *g = screen->FindPanelGadget("Header", name)) g->SetHidden(true);
    if (TextBox *title = Box(screen, "PMTeams", "Title")) {
        if (Competition_GetKind() != COMPETITION_SINGLE_MATCH) {
            const char *round = Competition_GetRoundName(Competition_FindClubLatestRound(
                GameData::GetCompetition() ? GameData::GetCompetition()->rules.nextHumanClub : -1));
            // Cut to 31 characters if the competition and round names together are longer; a
            // missing round name leaves the part after the dash empty.
            std::snprintf(s.record.title, sizeof s.record.title, "%s - %s", Competition_GetName(), round ? round : "");
            Util_ToUpperLatin1(s.record.title);
            SetOwnedText(title, s.record.title);
        } else {
            title->SetTextByKey("FRIENDLY_CAPS");
        }
    }

    // Called for a null fixture too: it then empties both lists, so the panels below hide the
    // scorers of an earlier visit.
    s.shootout = MatchScore_BuildScorerLists(fixture, &s.lists[0], &s.lists[1]);
    if (fixture) {
        const int homeKicks = CountShootoutGoals(fixture, 0), awayKicks = CountShootoutGoals(fixture, 1);
        // The comparison is strict, so level kicks mark neither team.
        SetTeamLine(Box(screen, "PMTeams", "Team1"), s.teams[0], fixture, 0, s.shootout && homeKicks > awayKicks);
        SetTeamLine(Box(screen, "PMTeams", "Team2"), s.teams[1], fixture, 1, s.shootout && awayKicks > homeKicks);
    }
    // The home panel takes lines from 0 and the away panel continues behind it. At 16 lines each
    // they use at most 32 of the 64.
    s.lineCount = 0;
    MatchScore_FillScorerPanel(screen->FindPanel("TopScorers"), &s.lists[0], 0, s.shootout);
    MatchScore_FillScorerPanel(screen->FindPanel("BottomScorers"), &s.lists[1], 1, s.shootout);
}

int MatchScore_InputFilter(Screen *, int, int code) { return code == SCREENINPUT_BACK ? 0 : 1; }

void MatchScore_OnPopupResult(Screen *, int id, int answer)
{
    if (id == MATCHSCORE_POPUP_LEAVE && answer == 1) ScreenStack_Pop(1);
}

void MatchScore_OnFrame(Screen *)
{
    int state = -1;
    RenderState_Get(&state);
    // Latched: once set it stays 1 until the next entry, even if the render state changes again.
    if (state == STATERENDER_MATCH_AND_MENUS) s.ready = 1;
    Panel *panel = s.bar.GetPanel();
    if (!panel) return;
    if (!s.ready) {
        Panel_KeepClosed(panel);
        return;
    }
    Panel_Show(panel);
    s.bar.UpdateHighlight();
    // Focus is put back on the button each frame while the bar is shown.
    if (SelectableButton *b = s.bar.Button(MATCHSCORE_BAR_CONTINUE)) panel->SetFocus(b);
}

int MatchScore_IsReady() { return s.ready; }

void MatchScore_Continue(SelectableButton *)
{
    Audio_PlaySound(AUDIO_SOUND_PRESS);
    TestScreen_SetReturnToCareer(s.record.origin);
    const int kind = Competition_GetKind();
    if (kind == COMPETITION_SINGLE_MATCH) {
        Competition_Reset();
        ScreenStack_GoBack(s.record.origin == MATCHSCORE_ORIGIN_CAREER ? "ManageCust" : "TestScreen");
        return;
    }
    uint8_t *round = Competition_GetLastPlayedRound();
    // Null when there is no last round, when the users' fixtures in it are done, or when no next
    // fixture is found; all three lead to the results screens.
    const uint8_t *next = round && !Competition_IsUserRoundComplete(round) ? Competition_GetNextFixture(round) : nullptr;
    if (!next) {
        if (kind == COMPETITION_LEAGUE || (kind == COMPETITION_CUP && Competition_IsLatestRoundGroup()))
            ScreenStack_GoBack("League");
        else
            ScreenStack_Push("CupScore");
        return;
    }
    const int32_t home = Competition_GetFixtureHome(next), away = Competition_GetFixtureAway(next);
    // With users on both teams the home club is taken, while both sides below still get human
    // control.
    if (Competition *c = GameData::GetCompetition())
        c->rules.nextHumanClub = Competition_GetUserOfTeam(home) != -1 ? home : away;
    FrontEnd_SetSideControl(0, Competition_GetUserOfTeam(home) != -1 ? 1 : 0);
    FrontEnd_SetSideControl(1, Competition_GetUserOfTeam(away) != -1 ? 1 : 0);
    FrontEnd_SetSideTeam(0, home);
    FrontEnd_SetSideTeam(1, away);
    ContSelect_SetRestoreFlag(0);
    ScreenStack_GoBack("ContSelect");
}

// MatchScore_Continue reads this value to return a single match to "ManageCust" or "TestScreen".
void MatchScore_SetCompetition(int32_t origin) { s.record.origin = origin; }

// Only held here; the values reach a fixture on the next entry with score entry armed.
void MatchScore_SetEnteredScore(int32_t home, int32_t away)
{
    s.entered[0] = home;
    s.entered[1] = away;
}

MatchScoreRecord *MatchScore_GetRecord() { return &s.record; }

void MatchScore_SetRecord(const MatchScoreRecord *record)
{
    if (record) s.record = *record;
}

// Reads the events twice, since the whole list must be searched for a kick before it is known
// whether ordinary goals count. Either output list may be null and is then skipped.
int MatchScore_BuildScorerLists(const uint8_t *fixture, MatchScorerList *home, MatchScorerList *away)
{
    MatchScorerList *lists[2] = {home, away};
    for (MatchScorerList *l : lists)
        if (l) ClearList(l);
    if (!fixture) return 0;
    int shootout = 0;
    for (int i = 0; const uint8_t *ev = Competition_GetFixtureEvent(fixture, i); i++) {
        const uint32_t e = (uint32_t)ev[0] | ((uint32_t)ev[1] << 8);
        const int kind = (int)((e >> MATCHSCORE_EVENT_KIND_SHIFT) & MATCHSCORE_EVENT_KIND_MASK);
        // A missed kick counts as well, so a shoot-out is recognised even if nobody scored in it.
        if (kind == FIXTUREEVENT_SHOOTOUT_SCORED || kind == FIXTUREEVENT_SHOOTOUT_MISSED) shootout = 1;
    }
    ScoreEvent events[2][MATCHSCORE_SCORERS];
    int counts[2] = {0, 0};
    for (int i = 0; const uint8_t *ev = Competition_GetFixtureEvent(fixture, i); i++) {
        // Bits 0-6 minute, 7 side, 8-11 kind, 12-15 slot. Bytes AD 32 give 0x32AD: minute 45, side
        // 1, kind 2, slot 3.
        const uint32_t e = (uint32_t)ev[0] | ((uint32_t)ev[1] << 8);
        const int minute = (int)(e & MATCHSCORE_EVENT_MINUTE_MASK);
        const int side = (int)((e >> MATCHSCORE_EVENT_SIDE_SHIFT) & 1);
        const int kind = (int)((e >> MATCHSCORE_EVENT_KIND_SHIFT) & MATCHSCORE_EVENT_KIND_MASK);
        const int slot = (int)(e >> MATCHSCORE_EVENT_SLOT_SHIFT);
        ScoreEvent out{-1, minute, 0, 0};
        if (shootout) {
            if (kind != FIXTUREEVENT_SHOOTOUT_SCORED) continue;
            // For kicks the slot is looked up in the match's line-up, whereas goals are resolved
            // through the fixture.
            out.playerId = MatchPlayer_GetPlayerId(side, slot);
        } else {
            if (kind != FIXTUREEVENT_GOAL && kind != FIXTUREEVENT_PENALTY_GOAL && kind != FIXTUREEVENT_OWN_GOAL)
                continue;
            // An own goal is the other line-up's player, listed for the
            // side it profited.
            out.playerId = Competition_GetEventPlayerId(fixture, ev);
            out.penalty = kind == FIXTUREEVENT_PENALTY_GOAL;
            out.ownGoal = kind == FIXTUREEVENT_OWN_GOAL;
        }
        // Events past a side's 32nd are dropped, which keeps both this array and GroupByScorer's
        // copy in bounds.
        if (counts[side] < MATCHSCORE_SCORERS) events[side][counts[side]++] = out;
    }
    for (int side = 0; side < 2; side++) {
        if (!lists[side]) continue;
        // Shoot-out kicks are left ungrouped so that they stay in the order they were taken.
        if (!shootout) GroupByScorer(events[side], counts[side]);
        MakeEntries(events[side], counts[side], lists[side]);
    }
    return shootout;
}

const MatchScorerList *MatchScore_GetScorers(int side) { return side == 0 || side == 1 ? &s.lists[side] : nullptr; }

void MatchScore_FormatScorerLine(const MatchScorer *scorer, int shootout, char out[MATCHSCORE_LINE_CHARS])
{
    out[0] = 0;
    if (!scorer) return;
    std::snprintf(out, MATCHSCORE_LINE_CHARS, "%s", scorer->surname);
    if (shootout) return;
    char piece[MATCHSCORE_LINE_CHARS];
    for (int i = 0; i < scorer->minuteCount && i < MATCHSCORE_MINUTES; i++) {
        std::snprintf(piece, sizeof piece, i == 0 ? " %d" : ", %d", scorer->minutes[i]);
        // Stopping at 46 leaves room for the comma MatchScore_FillScorerPanel may add and the
        // terminator. From 42 characters ", 90" still fits (46); from 43 it ends the line.
        if (std::strlen(out) + std::strlen(piece) > (size_t)MATCHSCORE_LINE_MINUTES_MAX) break;
        Append(out, piece);
        // A mark goes in whole or not at all.
        if (scorer->penalty[i] && std::strlen(out) <= (size_t)MATCHSCORE_LINE_PENALTY_MAX) {
            std::snprintf(piece, sizeof piece, "(%s)", Text("PENALTY_P"));
            Append(out, piece);
        }
        // The flag belongs to the entry, so the mark follows each minute that leaves room for it.
        if (scorer->ownGoal && std::strlen(out) <= (size_t)MATCHSCORE_LINE_OWN_GOAL_MAX) {
            std::snprintf(piece, sizeof piece, " %s", Text("OWN_GOAL_SHORTENED_FORM"));
            Append(out, piece);
        }
    }
}

// Fills rows left to right, then centres them. Widths 300, 280, 200: the second ends at 300 + 16 +
// 280 = 596, the third would pass 620 and opens row 1. Centring adds (640 - 596) / 2 = 22 to row
// 0, giving x 22 and 338, and 220 to row 1.
void MatchScore_FlowRows(const float *widths, int count, int *outRow, float *outX)
{
    float rowWidth[MATCHSCORE_ROWS] = {};
    int rowItems[MATCHSCORE_ROWS] = {};
    int row = 0;
    for (int i = 0; i < count; i++) {
        const float w = widths[i] < 0.0f ? 0.0f : widths[i];
        // Moves on only from a row that already holds something, so an overwide gadget does not
        // use up an empty row.
        if (row < MATCHSCORE_ROWS && rowItems[row] > 0 && rowWidth[row] + MATCHSCORE_ROW_GAP + w >= MATCHSCORE_ROW_LIMIT)
            row++;
        // The gap is counted even in an empty row, so a gadget must be narrower than 604 to be
        // shown. The row test comes first and guards the array once all five rows are used.
        if (row >= MATCHSCORE_ROWS || rowWidth[row] + MATCHSCORE_ROW_GAP + w >= MATCHSCORE_ROW_LIMIT) {
            // Fits no row: hidden; a later, narrower gadget may still fit.
            outRow[i] = -1;
            outX[i] = 0.0f;
            continue;
        }
        outRow[i] = row;
        outX[i] = rowWidth[row] + (rowItems[row] > 0 ? MATCHSCORE_ROW_GAP : 0.0f);
        rowWidth[row] = outX[i] + w;
        rowItems[row]++;
    }
    // Needs a second pass because a row's final width is known only after its last gadget is
    // placed.
    for (int i = 0; i < count; i++)
        if (outRow[i] >= 0) outX[i] += (MATCHSCORE_SCREEN_WIDTH - rowWidth[outRow[i]]) * 0.5f;
}

float MatchScore_GetRowY(int side, int row)
{
    // A row out of range gives 0; a side other than 0 is treated as away.
    if (row < 0 || row >= MATCHSCORE_ROWS) return 0.0f;
    return side == 0 ? kHomeRows[row] : kAwayRows[row];
}

// Returns the lines taken from the pool, including those whose gadget is missing or fits no row.
int MatchScore_FillScorerPanel(Panel *panel, const MatchScorerList *list, int side, int shootout)
{
    if (!panel || !list) return 0;
    TextBox *boxes[MATCHSCORE_PANEL_GADGETS] = {};
    // All 16 gadgets are hidden first, so a shorter list leaves no names of the previous one
    // visible.
    for (int i = 0; i < MATCHSCORE_PANEL_GADGETS; i++) {
        Gadget *g = ScorerGadget(panel, i);
        if (g) g->SetHidden(true);
        boxes[i] = dynamic_cast<TextBox *>(g);
    }
    int used = 0;
    char *previous = nullptr;
    for (int e = 0; e < list->count && e < MATCHSCORE_PANEL_GADGETS && s.lineCount < MATCHSCORE_LINES; e++) {
        if (list->entries[e].playerId == -1) break;
        char *line = s.lines[s.lineCount++];
        MatchScore_FormatScorerLine(&list->entries[e], shootout, line);
        // The comma is added once a following entry is certain, so the last line has none, and
        // before measuring, so the widths include it.
        if (previous) Append(previous, ",");
        previous = line;
        used++;
    }
    float widths[MATCHSCORE_PANEL_GADGETS] = {};
    for (int i = 0; i < used; i++) {
        if (!boxes[i]) continue;
        // This call's lines are the last ones in the pool: after 3 home lines and 2 away lines the
        // away panel starts at 5 - 2 = 3.
        boxes[i]->SetText(s.lines[s.lineCount - used + i]);
        boxes[i]->MeasureText();
        widths[i] = boxes[i]->textWidth;
    }
    int rows[MATCHSCORE_PANEL_GADGETS];
    float xs[MATCHSCORE_PANEL_GADGETS];
    MatchScore_FlowRows(widths, used, rows, xs);
    for (int i = 0; i < used; i++) {
        if (!boxes[i] || rows[i] < 0) continue;
        boxes[i]->SetHidden(false);
        boxes[i]->SetWidth(widths[i]);
        // Flow positions are screen coordinates while the gadget's are relative to its panel, so
        // the panel's origin is subtracted: row y 200 on a panel at y 120 becomes 80.
        boxes[i]->SetPosition(xs[i] - panel->x, MatchScore_GetRowY(side, rows[i]) - panel->y);
    }
    return used;
}
