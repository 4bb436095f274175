// The in-match overlay on a screen built in code over a world of two clubs:
// the clock and score texts under both display options, the scorer lines,
// the score panel's rise, the end-of-period box by kind and language, the
// incident pop-ups by scene and the management requests that hand over to
// the in-match squad screen.
#include "Core/text/Language.h"
#include "game/data/GameSettings.h"
#include "game/data/MatchInfo.h"
#include "game/data/MatchPlayer.h"
#include "game/data/WorldDb.h"
#include "game/match/MatchPhase.h"
#include "game/match/SetPieceState.h"
#include "game/match/TeamStats.h"
#include "game/screens/Dummy.h"
#include "game/screens/MatchOverlay.h"
#include "game/screens/Options.h"
#include "game/screens/Penalty.h"
#include "game/screens/SquadSelect.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/gadgets/TextBox.h"
#include "game/ui/menu/PadMap.h"
#include "tests/game/screens/ScreenTestSupport.h"
#include "tests/support/ScriptedPads.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Gives short texts for the words the clock and scorer lines are built from, with singular and
// plural kept apart; other keys come back unchanged and can be compared as they are.
const char *Lookup(const char *key, int)
{
    if (!std::strcmp(key, "MINUTE_SIN")) return "min";
    if (!std::strcmp(key, "MINUTE_PLURAL")) return "mins";
    if (!std::strcmp(key, "PENALTY_P")) return "P";
    if (!std::strcmp(key, "OWN_GOAL_SHORTENED_FORM")) return "OG";
    return key;
}

// The hooks are plain functions without a context argument, so what they report and count is kept
// in globals that SetUp puts back.
int g_gameState = 0, g_frontEndOverMatch = 0, g_running = 0;
int GameState() { return g_gameState; }
// Counts the call and also moves the state on, so that later GameState calls answer as they would
// once the menus cover the match.
void FrontEndOverMatch()
{
    g_frontEndOverMatch++;
    g_gameState = DUMMY_GAMESTATE_FRONT_END_OVER_MATCH;
}
void MatchRunning() { g_running++; }
// Time moves only when a test sets this, which lets the score panel's limit be hit to the
// millisecond.
uint64_t g_nowMs = 0;
uint64_t Now() { return g_nowMs; }

// Builds the overlay screen gadget by gadget over a world of two clubs, with scripted pads and
// hooks standing in for the running match.
class OverlayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        world.Start(2);
        Language_SetLookup(Lookup);
        ScriptedPads_Install();
        MatchPlayer_Reset();
        // Fills 16 slots a side with records counted straight through: home slot 3 is record 3,
        // away slot 2 is 1 * 16 + 2 = 18. The expected names "P3" and "P18" rest on this.
        for (int side = 0; side < 2; side++)
            for (int slot = 0; slot < 16; slot++) MatchPlayer_Fill(side, slot, side * 16 + slot);
        TeamStats_Reset();
        MatchPhase_Reset();
        MatchOverlayHooks hooks = {};
        hooks.getGameState = GameState;
        hooks.setFrontEndOverMatch = FrontEndOverMatch;
        hooks.setMatchRunning = MatchRunning;
        MatchOverlay_SetHooks(&hooks);
        g_gameState = DUMMY_GAMESTATE_MATCH_RUNNING;
        g_frontEndOverMatch = g_running = 0;
        GameSettings_SetLanguage(DUMMY_LANGUAGE_ENGLISH);

        // Besides the overlay itself, these are screens it can hand over to; "SquadSelect" and
        // "Penalty" are expected on top of the stack in later tests.
        screens.Make({"Dummy", "SquadSelect", "ReplayMenu", "Penalty"});
        Panel *clock = screens.AddPanel("Dummy", "ClockPan");
        screens.Add<TextBox>(clock, "Clock");
        Panel *bar = screens.AddPanel("Dummy", "ClockPan2");
        // "Score" exists both here and in "ScorePan", so a gadget must be looked up by panel and
        // name together, as Box does.
        for (const char *n : {"ClockBox", "Score"}) screens.Add<TextBox>(bar, n);
        score = screens.AddPanel("Dummy", "ScorePan");
        // The resting height the rise is measured from. Set before the bind, and the expected 349
        // and 366 depend on it.
        score->y = 400.0f;
        for (const char *n : {"Score", "Team1", "Team2"}) screens.Add<TextBox>(score, n);
        for (const char *n : {"Kit1", "Kit2"}) screens.Add<PlainBox>(score, n);
        for (const char *first : {"Scorers1", "Scorers2"})
            for (int i = 0; i < DUMMY_SCORER_LINES; i++) {
                char name[32];
                // The first line carries the bare name and the others a two-digit number, so the
                // series runs "Scorers1", "Scorers1_00_01", "Scorers1_00_02" and so on.
                if (i == 0) std::snprintf(name, sizeof name, "%s", first);
                else std::snprintf(name, sizeof name, "%s_00_%02d", first, i);
                screens.Add<TextBox>(score, name);
            }
        Panel *period = screens.AddPanel("Dummy", "TimePeriod");
        for (const char *n : {"LMainText", "RMainText", "RSubText", "LMainTextB", "RSubTextB"}) {
            TextBox *t = screens.Add<TextBox>(period, n);
            // A known starting position, from which the period box test expects a shift to 21 in
            // extra time.
            t->x = 10.0f;
        }
        // These sizes, like the 200 by 90 of the back box, are the normal ones; the period test
        // expects 70 and 125 in extra time.
        for (const char *n : {"BackBoxSpr", "BackBoxSprB"}) screens.Add<PlainBox>(period, n)->SetSize(48.0f, 48.0f);
        screens.Add<PlainBox>(screens.AddPanel("Dummy", "PeriodBack"), "BackBox")->SetSize(200.0f, 90.0f);
        Panel *out = screens.AddPanel("Dummy", "OutOfPlay");
        for (const char *side : {"H", "A"})
            for (const char *n : {"OutOfPlayText", "OutOfPlayPlayer", "OffSideGraphic", "RedCard", "YellowCard", "InjuryGraphic"}) {
                const std::string name = std::string(n) + side;
                // The first nine letters pick out the two text gadgets of each side; cards and
                // graphics become plain boxes. The side letter at the end gives names such as
                // "YellowCardH".
                if (!std::strncmp(n, "OutOfPlay", 9)) screens.Add<TextBox>(out, name.c_str());
                else screens.Add<PlainBox>(out, name.c_str());
            }
        for (const char *n : {"SubsPanelHome", "SubsPanelAway", "BlkScreen", "Tooltip"}) screens.AddPanel("Dummy", n);
        screen = Screen_FindByName("Dummy");
        // State 0 means that nothing covers the match; it is set before entering so that a state
        // left at 1 cannot stop the texts from being written.
        Dummy_SetState(0);
        Dummy_Bind(screen);
        Dummy_OnEnter(screen);
    }
    void TearDown() override
    {
        screens.Free();
        MatchOverlay_SetHooks(nullptr);
        ScriptedPads_Remove();
        Language_SetLookup(nullptr);
        GameSettings_SetScoreDisplay(0);
        GameSettings_SetLanguage(DUMMY_LANGUAGE_ENGLISH);
        // Requests outlast the screen. Toggling the port that made one takes it back, and -1 means
        // there is none to undo.
        for (int side = 0; side < 2; side++)
            if (Dummy_GetManagementRequest(side) >= 0) Dummy_ToggleSideMarker(Dummy_GetManagementRequest(side));
        world.Stop();
    }
    // Gives null when the gadget is missing or is no text box; the callers use the result at once,
    // so the names must match SetUp.
    TextBox *Box(const char *panel, const char *gadget)
    {
        return dynamic_cast<TextBox *>(screen->FindPanelGadget(panel, gadget));
    }
    // Counts a panel that is on its way out as gone already, but one still opening as showing.
    // That lets a test see the decision on the very frame it is taken.
    static bool IsShowing(const Panel *p)
    {
        return p->state != PANELITEM_CLOSED && p->state != PANELITEM_CLOSING && p->state != PANELITEM_TIMED_CLOSING;
    }
    // Asks about the gadget's own hidden flag only, not the state of its panel. The gadget must
    // exist.
    bool Shown(const char *panel, const char *gadget) { return !screen->FindPanelGadget(panel, gadget)->IsHidden(); }
    // The arguments take penalty before own goal, while the entry holds own goal first. The
    // player's record is looked up from side and slot, as the scorer lines name players by record.
    static GoalEntry Goal(int side, int slot, int minute, int penalty = 0, int ownGoal = 0)
    {
        return GoalEntry{ownGoal, penalty, side, slot, MatchPlayer_GetRecordIndex(side, slot), minute, 0, 0.0f};
    }
    TestClubWorld world;
    ScreenSet screens;
    Screen *screen = nullptr;
    Panel *score = nullptr;
};

TEST_F(OverlayTest, TheClockReadsMinutesWhileTheBallIsDeadAndMinutesAndSecondsAlways)
{
    // In the dead-ball form seconds are dropped, not rounded, so 1:59 is "1 min", and 0 takes the
    // plural. The other form pads to two digits but lets minutes grow to three, as in "120:59".
    struct Case {
        int display, minutes, seconds;
        const char *text;
    } cases[] = {
        {DUMMY_SCORE_DEADBALLS, 0, 30, "0 mins"}, {DUMMY_SCORE_DEADBALLS, 1, 59, "1 min"},
        {DUMMY_SCORE_DEADBALLS, 45, 0, "45 mins"}, {DUMMY_SCORE_ALWAYS_ON, 1, 5, "01:05"},
        {DUMMY_SCORE_ALWAYS_ON, 90, 0, "90:00"},   {DUMMY_SCORE_ALWAYS_ON, 120, 59, "120:59"},
    };
    char text[DUMMY_TEXT_CHARS];
    for (const Case &c : cases) {
        Dummy_FormatClock(c.display, c.minutes, c.seconds, text);
        EXPECT_STREQ(text, c.text) << c.minutes;
    }
    TeamStats_AddGoal(0, 0, 0, 0);
    TeamStats_AddGoal(1, 0, 0, 0);
    TeamStats_AddGoal(1, 0, 0, 0);
    Dummy_FormatScore(DUMMY_SCORE_DEADBALLS, text);
    EXPECT_STREQ(text, "1 - 2");
    Dummy_FormatScore(DUMMY_SCORE_ALWAYS_ON, text);
    // The text for the bar has more around the score, so only the middle part with its spacing is
    // looked for.
    EXPECT_NE(std::strstr(text, "  1 - 2  "), nullptr) << text;
}

TEST_F(OverlayTest, TheDisplayOptionChoosesTheBarOrTheDeadBallPanels)
{
    // Always on: the bar shows, the large score panel never does.
    GameSettings_SetScoreDisplay(0);
    // Entered again after each change of the option, so that the panels are chosen afresh before
    // the frame runs.
    Dummy_OnEnter(screen);
    Dummy_OnFrame(screen);
    EXPECT_TRUE(screen->FindPanel("ClockPan2")->IsVisible());
    EXPECT_FALSE(screen->FindPanel("ScorePan")->IsVisible());
    EXPECT_STREQ(Box("ClockPan2", "ClockBox")->GetText(), "00:00");
    // While the ball is dead: the bar goes, the clock and score panels show.
    GameSettings_SetScoreDisplay(1);
    Dummy_OnEnter(screen);
    Dummy_OnFrame(screen);
    EXPECT_FALSE(screen->FindPanel("ClockPan2")->IsVisible());
    EXPECT_TRUE(screen->FindPanel("ClockPan")->IsVisible());
    EXPECT_TRUE(score->IsVisible());
    EXPECT_STREQ(Box("ClockPan", "Clock")->GetText(), "0 mins");
    EXPECT_STREQ(Box("ScorePan", "Score")->GetText(), "0 - 0");
    // Not while the statistics screen covers the match.
    Dummy_SetState(1);
    // A marker text: if the frame wrote the score while covered, "0 - 0" would replace it.
    Box("ScorePan", "Score")->SetText("kept");
    Dummy_OnFrame(screen);
    EXPECT_STREQ(Box("ScorePan", "Score")->GetText(), "kept");
    Dummy_SetState(0);
}

TEST_F(OverlayTest, ScorerLinesGroupAPlayersGoalsWithTheirMarks)
{
    char lines[DUMMY_SCORER_LINES][DUMMY_SCORER_LINE_CHARS];
    // Out of order: sorted by minute; P3 twice, the second from the spot;
    // an own goal by the away side's P18 counts here; an awarded goal is
    // nobody's.
    GoalEntry awarded = Goal(0, 0, 5);
    // No player is attached to this goal, so it must yield no line, although at minute 5 it would
    // sort first.
    awarded.player = -1;
    // By minute these are 12 (P3), 20 (P5), 40 (P3) and 70 (P18). The 40 joins the line P3 opened
    // at 12, so lines follow each player's first goal and four goals make three lines.
    const GoalEntry goals[] = {Goal(0, 3, 40, 1), Goal(0, 5, 20), Goal(0, 3, 12), Goal(1, 2, 70, 0, 1), awarded};
    ASSERT_EQ(Dummy_FormatScorerLines(goals, 5, lines), 3);
    EXPECT_STREQ(lines[0], "P3 12, 40 (P)");
    EXPECT_STREQ(lines[1], "P5 20");
    EXPECT_STREQ(lines[2], "P18 70 OG");

    // At most 20 lines, each under 100 characters.
    std::vector<GoalEntry> many;
    // Thirty different scorers, 16 at home and 14 away, would need thirty lines and are cut to the
    // limit.
    for (int i = 0; i < 30; i++) many.push_back(Goal(i / 16, i % 16, i + 1));
    EXPECT_EQ(Dummy_FormatScorerLines(many.data(), (int)many.size(), lines), DUMMY_SCORER_LINES);
    std::vector<GoalEntry> one;
    // Sixty penalties by one man would take more than 400 characters written out, far beyond one
    // line.
    for (int i = 0; i < 60; i++) one.push_back(Goal(0, 7, i + 1, 1));
    ASSERT_EQ(Dummy_FormatScorerLines(one.data(), (int)one.size(), lines), 1);
    // Strictly less, since the closing zero needs a place in the buffer too.
    EXPECT_LT(std::strlen(lines[0]), (size_t)DUMMY_SCORER_LINE_CHARS);
    EXPECT_EQ(std::strncmp(lines[0], "P7 1 (P), 2 (P)", 15), 0) << lines[0];
    // A null list gives no lines even though the count says 3, so the count alone must not lead to
    // a read.
    EXPECT_EQ(Dummy_FormatScorerLines(nullptr, 3, lines), 0);
}

TEST_F(OverlayTest, TheScorePanelRisesSeventeenALineOfTheLongerSide)
{
    EXPECT_FLOAT_EQ(Dummy_GetScorePanelY(0), 400.0f);
    // Three lines on one side and one on the other: 51 units up.
    EXPECT_FLOAT_EQ(Dummy_GetScorePanelY(3), 349.0f);
    for (float n : {0.0f, 1.0f, 2.0f}) EXPECT_FLOAT_EQ(Dummy_GetNameOffset((int)n), 0.0f);
    const int goals[] = {9, 10, 99, 100};
    // The offset goes by the number of digits, not by the goals: 9 needs none, 10 and 99 need 15,
    // 100 needs 35. The third digit adds 20, so it is no plain multiple.
    const float offsets[] = {0.0f, 15.0f, 15.0f, 35.0f};
    for (int i = 0; i < 4; i++) EXPECT_FLOAT_EQ(Dummy_GetNameOffset(goals[i]), offsets[i]) << goals[i];
}

TEST_F(OverlayTest, ThePeriodBoxShowsOncePerKindInTheLayoutOfTheLanguage)
{
    struct Case {
        int language, kind;
        bool twoPart;
        const char *main, *sub;
    } cases[] = {
        {DUMMY_LANGUAGE_ENGLISH, DUMMY_PERIOD_HALF_TIME, true, "HALF", ""},
        {DUMMY_LANGUAGE_ENGLISH, DUMMY_PERIOD_EXTRA_FIRST, true, "EXTRA", "1ST"},
        {1, DUMMY_PERIOD_FULL_TIME, false, "FULL TIME", ""},
        {DUMMY_LANGUAGE_GERMAN, DUMMY_PERIOD_HALF_TIME, true, "HALF", ""},
        {DUMMY_LANGUAGE_GERMAN, DUMMY_PERIOD_EXTRA_SECOND, false, "EXTRA TIME", "2ND"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language * 10 + c.kind);
        GameSettings_SetLanguage(c.language);
        // The remainder always differs from the kind itself. Showing another kind first matters
        // because a repeated kind is ignored, and the box would then keep the layout of an earlier
        // language.
        Dummy_ShowPeriodBox(DUMMY_PERIOD_NONE == c.kind ? 0 : (c.kind + 1) % 4); // another kind first
        Dummy_ShowPeriodBox(c.kind);
        EXPECT_EQ(Dummy_GetShownPeriodBox(), c.kind);
        // Exactly one of the two layouts may be visible. German uses both: two parts for half
        // time, but one text, "EXTRA TIME", for extra time.
        EXPECT_EQ(Shown("TimePeriod", "LMainText"), c.twoPart);
        EXPECT_EQ(Shown("TimePeriod", "LMainTextB"), !c.twoPart);
        EXPECT_STREQ(Box("TimePeriod", c.twoPart ? "LMainText" : "LMainTextB")->GetText(), c.main);
        EXPECT_STREQ(Box("TimePeriod", c.twoPart ? "RSubText" : "RSubTextB")->GetText(), c.sub);
        // The larger sizes apply to extra time in either layout. As the cases switch back and
        // forth, this also shows that the growth starts from the normal size each time and does
        // not add up.
        const bool extra = c.kind >= DUMMY_PERIOD_EXTRA_FIRST;
        EXPECT_FLOAT_EQ(screen->FindPanelGadget("TimePeriod", "BackBoxSpr")->width, extra ? 70.0f : 48.0f);
        EXPECT_FLOAT_EQ(screen->FindPanelGadget("PeriodBack", "BackBox")->height, extra ? 125.0f : 90.0f);
        EXPECT_FLOAT_EQ(Box("TimePeriod", "LMainText")->x, extra ? 21.0f : 10.0f);
    }
    // The same kind again changes nothing: the box stays as it was left.
    Panel *box = screen->FindPanel("TimePeriod");
    // Closed by hand, so that any reopening by the next call would show. The last case left the
    // second extra period as the kind shown.
    box->state = PANELITEM_CLOSED;
    Dummy_ShowPeriodBox(DUMMY_PERIOD_EXTRA_SECOND);
    EXPECT_EQ(box->state, PANELITEM_CLOSED);
    // A different kind does open the box again, in the state that closes by itself after a time.
    Dummy_ShowPeriodBox(DUMMY_PERIOD_HALF_TIME);
    EXPECT_EQ(box->state, PANELITEM_TIMED_OPENING);
}

TEST_F(OverlayTest, PopUpsShowTheIncidentOfTheirScene)
{
    // A booking of home's man in slot 3; away's man in slot 2 is offside.
    Dummy_SetIncident(DUMMY_INCIDENT_YELLOW, 0, 3);
    // Both sides have an incident waiting, but the scene run next is about bookings only.
    Dummy_SetIncident(DUMMY_INCIDENT_OFFSIDE, 1, 2);
    Dummy_RunPopup(DUMMY_SCENE_BOOKING);
    EXPECT_EQ(Dummy_IsPopupShown(), 1);
    EXPECT_TRUE(Shown("OutOfPlay", "YellowCardH"));
    EXPECT_STREQ(Box("OutOfPlay", "OutOfPlayTextH")->GetText(), "YEL_CARD");
    EXPECT_STREQ(Box("OutOfPlay", "OutOfPlayPlayerH")->GetText(), MatchPlayer_GetSurname(0, 3));
    // The offside is not a booking scene's; every incident is used up.
    EXPECT_FALSE(Shown("OutOfPlay", "OffSideGraphicA"));
    // The offside is dropped as well, though it was not shown; it cannot turn up late in a later
    // scene.
    EXPECT_EQ(Dummy_GetIncidentKind(0), DUMMY_INCIDENT_NONE);
    EXPECT_EQ(Dummy_GetIncidentKind(1), DUMMY_INCIDENT_NONE);

    // Set again because the booking scene used up the first one.
    Dummy_SetIncident(DUMMY_INCIDENT_OFFSIDE, 1, 2);
    Dummy_RunPopup(DUMMY_SCENE_OFFSIDE);
    EXPECT_TRUE(Shown("OutOfPlay", "OffSideGraphicA"));
    // A new pop-up first clears the old one, so the card of the earlier scene is gone.
    EXPECT_FALSE(Shown("OutOfPlay", "YellowCardH"));
    EXPECT_STREQ(Box("OutOfPlay", "OutOfPlayTextA")->GetText(), "OFFSIDE");
    // Scene 19 only clears.
    Dummy_RunPopup(DUMMY_SCENE_CLEAR);
    EXPECT_FALSE(Shown("OutOfPlay", "OffSideGraphicA"));
    // Red card and injury pop-ups.
    Dummy_SetIncident(DUMMY_INCIDENT_RED, 0, 4);
    Dummy_SetIncident(DUMMY_INCIDENT_INJURY, 1, 5);
    // A booking scene shows red cards and injuries too, and serves both sides at once.
    Dummy_RunPopup(DUMMY_SCENE_BOOKING);
    EXPECT_TRUE(Shown("OutOfPlay", "RedCardH"));
    EXPECT_TRUE(Shown("OutOfPlay", "InjuryGraphicA"));
}

TEST_F(OverlayTest, ARequestHandsOverToTheSquadScreenOnceTheBallIsDead)
{
    // Port 0 plays for home and port 1 for away, which is why toggling port 1 concerns request 1.
    MatchInfo_SetPort(0, 0, 1, 0);
    MatchInfo_SetPort(1, 1, 1, 0);
    // Pressed twice before the ball goes dead: no request.
    Dummy_ToggleSideMarker(1);
    Dummy_ToggleSideMarker(1);
    // A second press on the same port withdraws the request; otherwise the value would be the port
    // number.
    EXPECT_EQ(Dummy_GetManagementRequest(1), -1);
    Dummy_ToggleSideMarker(0);
    EXPECT_EQ(Dummy_GetManagementRequest(0), 0);
    // Ball dead, a throw-in to take: the squad screen opens for home.
    SetPieceState_SetRestartType(0);
    Dummy_RunManagementWatch(screen);
    EXPECT_STREQ(ScreenStack_GetCurrentScreen()->name, "SquadSelect");
    EXPECT_EQ(Dummy_IsManagementOpen(), 1);
    EXPECT_EQ(g_frontEndOverMatch, 1);
    const int32_t *options = SquadSelect_GetOptions();
    EXPECT_EQ(options[SQUADSELECT_OPT_IN_MATCH], 1);
    // Only the low 16 bits are compared, where the 1 stands for home as the side opened.
    EXPECT_EQ(options[SQUADSELECT_OPT_OPENED] & 0xFFFF, 1);
    EXPECT_EQ(SquadSelect_IsSideOpened(0), 1);
    // Not again while it is open.
    Dummy_RunManagementWatch(screen);
    // The count staying at 1 shows that the open squad screen holds off a second hand-over,
    // although the ball is still dead.
    EXPECT_EQ(g_frontEndOverMatch, 1);
}

TEST_F(OverlayTest, NoHandOverAfterAGoalOrInPlay)
{
    MatchInfo_SetPort(0, 0, 1, 0);
    Dummy_ToggleSideMarker(0);
    // The request stands, but neither this restart nor the kick-off of a period opens the squad
    // screen, unlike the restart type 0 of the test before.
    SetPieceState_SetRestartType(RESTART_KICKOFF_AFTER_GOAL);
    Dummy_RunManagementWatch(screen);
    EXPECT_STREQ(ScreenStack_GetCurrentScreen()->name, "Dummy");
    SetPieceState_SetRestartType(RESTART_KICKOFF_PERIOD);
    Dummy_RunManagementWatch(screen);
    EXPECT_STREQ(ScreenStack_GetCurrentScreen()->name, "Dummy");
    // The marker shows the request meanwhile.
    EXPECT_EQ(screen->FindPanel("SubsPanelHome")->state, PANELITEM_TIMED_OPENING);
    EXPECT_EQ(g_frontEndOverMatch, 0);
}

TEST_F(OverlayTest, LinesAreMadeAgainOnlyWhenTheGoalsChange)
{
    GoalEntry home[2] = {Goal(0, 3, 12), Goal(0, 4, 30)};
    GoalEntry away[1] = {Goal(1, 2, 70)};
    // The lists are passed by pointer, so the edit below changes the goals without a new address
    // or count. An update that compared only those would miss it.
    const GoalEntry *lists[2] = {home, away};
    int counts[2] = {2, 1};
    // The result is 2, not the sum of 3 over both sides.
    EXPECT_EQ(Dummy_UpdateScorerLines(lists, counts), 2);
    EXPECT_STREQ(Dummy_GetScorerLine(0, 1), "P4 30");
    EXPECT_STREQ(Dummy_GetScorerLine(1, 0), "P18 70");
    // Same count, another minute: made again.
    home[1].minute = 31;
    EXPECT_EQ(Dummy_UpdateScorerLines(lists, counts), 2);
    EXPECT_STREQ(Dummy_GetScorerLine(0, 1), "P4 31");
    counts[0] = 1;
    EXPECT_EQ(Dummy_UpdateScorerLines(lists, counts), 1);
    // The line of the removed goal is gone rather than left over from the longer list; a side
    // outside 0 and 1 gives null too.
    EXPECT_EQ(Dummy_GetScorerLine(0, 1), nullptr);
    EXPECT_EQ(Dummy_GetScorerLine(2, 0), nullptr);
}

TEST_F(OverlayTest, TheScorePanelLeavesFiveSecondsAfterTheBallWentDeadOrAtAPress)
{
    // Puts the test's own clock in place of the real one, so no waiting is needed.
    PadMap_SetClock(Now);
    GameSettings_SetScoreDisplay(1);
    Dummy_OnEnter(screen);
    ScriptedPads_Connect(0, 1);
    // Port 0 is home's first player and -1 leaves the second place empty. With home taking the
    // restart, a press on port 0 is one that counts.
    FrontEnd_SetSidePlayerPort(0, 0, 0);
    FrontEnd_SetSidePlayerPort(0, 1, -1);
    SetPieceState_SetTeam(0);
    // The first run lets the time pass, the second presses a button. Running them in one test also
    // shows that a new dead ball brings the panel back after it was dismissed.
    for (int run = 0; run < 2; run++) {
        SCOPED_TRACE(run);
        g_nowMs = 1000;
        // Play has to come first: the panel's time is counted from the change to a dead ball.
        MatchPhase_ApplyTransition(MATCHTRANSITION_TO_PLAY);
        Dummy_OnFrame(screen);
        EXPECT_FALSE(IsShowing(score));
        MatchPhase_ApplyTransition(MATCHTRANSITION_TO_STOPPAGE);
        // The stoppage alone is not enough; one step on, the match waits for the restart, and the
        // next frame shows the panel.
        MatchPhase_Advance();
        ASSERT_EQ(MatchPhase_GetState(), MATCHSTATE_RESTART_PENDING);
        Dummy_OnFrame(screen);
        EXPECT_TRUE(IsShowing(score));
        if (run == 0) {
            // The limit itself still shows the panel and one millisecond more closes it: with five
            // seconds from 1000, 6000 shows and 6001 does not.
            g_nowMs = 1000 + DUMMY_SCORE_PANEL_MS;
            Dummy_OnFrame(screen);
            EXPECT_TRUE(IsShowing(score));
            g_nowMs += 1;
        } else {
            // A press on the port of the side taking the restart.
            ScriptedPads_Press(0, 3);
            // The scripted press reaches the overlay only through this update. The clock still
            // reads 1000 in this run, so time cannot be what closes the panel.
            PadMap_Update();
        }
        Dummy_OnFrame(screen);
        EXPECT_FALSE(IsShowing(score));
        // Gone for the rest of the dead ball (a long wait for a human
        // kick-off): not shown again only to be closed again.
        // Its fade ends; it is not shown again only to be closed again (the
        // screen would never stop fading).
        ScriptedPads_ClearActions();
        PadMap_Update();
        // Finishes the fade by hand, as no frame of the panel's own animation is run here.
        score->state = PANELITEM_CLOSED;
        score->progress = 0.0f;
        // In the second run the clock reads just 1020 to 1060, well inside the limit, so the
        // dismissal itself must be remembered until the next dead ball.
        for (int frame = 0; frame < 3; frame++) {
            g_nowMs += 20;
            Dummy_OnFrame(screen);
            EXPECT_EQ(score->state, PANELITEM_CLOSED) << frame;
        }
    }
    PadMap_SetClock(nullptr);
}

TEST_F(OverlayTest, TheShootOutHandsOverToItsBoardWithTheShirtFrames)
{
    // No kit records in this match: frame 0, never -1.
    EXPECT_EQ(Dummy_GetKitFrame(0), 0);
    EXPECT_EQ(screen->FindPanelGadget("ScorePan", "Kit2")->currentFrame, 0);
    MatchPhase_SetPeriod(MATCHPERIOD_SHOOTOUT);
    EXPECT_EQ(Dummy_IsShootoutPeriod(), 1);
    // Values that differ from 0, so that the zeros read below prove that the hand-over passed its
    // own frames on.
    Penalty_SetKitFrames(5, 6);
    Dummy_OnFrame(screen);
    EXPECT_STREQ(ScreenStack_GetCurrentScreen()->name, "Penalty");
    EXPECT_EQ(Penalty_GetKitFrame(0), 0);
    EXPECT_EQ(Penalty_GetKitFrame(1), 0);
    // Leaves the shoot-out, since the period is kept outside the fixture and the rest of the test
    // is about normal play.
    MatchPhase_SetPeriod(MATCHPERIOD_FIRST_HALF);
    // The score panel's rest for two lines, and the box hidden at once.
    Dummy_SetScorePanelLines(2);
    // 400 - 2 * 17 = 366.
    EXPECT_FLOAT_EQ(score->y, 366.0f);
    Dummy_ShowPeriodBox(DUMMY_PERIOD_HALF_TIME);
    Dummy_HidePeriodBox();
    // Hiding goes straight to closed without a fade and also forgets the kind, so the same kind
    // counts as new when it is shown next.
    EXPECT_EQ(Dummy_GetShownPeriodBox(), DUMMY_PERIOD_NONE);
    EXPECT_EQ(screen->FindPanel("TimePeriod")->state, PANELITEM_CLOSED);
}

} // namespace
