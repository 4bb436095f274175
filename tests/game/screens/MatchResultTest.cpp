// The screens after a match on a world of two clubs: the statistics screen
// (bars, score with the shoot-out mark, the continue delay, the replay
// question's answers) and the result screen (scorer lists and their lines,
// the rows they flow into, the team lines, the ways "CONTINUE" leads on).
#include "Core/text/Language.h"
#include "game/common/RenderState.h"
#include "game/data/Competition.h"
#include "game/data/EventQueue.h"
#include "game/data/GameData.h"
#include "game/data/MatchInfo.h"
#include "game/data/MatchPlayer.h"
#include "game/data/TeamSheet.h"
#include "game/data/WorldDb.h"
#include "game/match/MatchEntities.h"
#include "game/match/TeamStats.h"
#include "game/screens/Dummy.h"
#include "game/screens/GmeScTool.h"
#include "game/screens/MatchOverlay.h"
#include "game/screens/MatchScore.h"
#include "game/screens/MatchStats.h"
#include "game/screens/PauseMen.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/gadgets/SelectableButton.h"
#include "game/ui/gadgets/SettingButton.h"
#include "game/ui/gadgets/TextBox.h"
#include "tests/game/screens/ScreenTestSupport.h"
#include "tests/support/ScriptedPads.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {
// Expected texts are fetched by key just as the screens fetch theirs, so with Lookup installed
// "PENALTY_P" gives "P" and "CONTINUE" stays "CONTINUE".
std::string S(const char *key) { return Language_GetString(key, LANGUAGE_FRONTEND); }

// The marks as the English table has them; every other key is itself.
const char *Lookup(const char *key, int)
{
    if (!std::strcmp(key, "PENALTY_P")) return "P";
    if (!std::strcmp(key, "OWN_GOAL_SHORTENED_FORM")) return "OG";
    return key;
}

// Render state held by the tests and served through the two hooks below. A test writes it directly
// to imitate the match side changing state between two frames.
int g_renderState = 0;
void GetRenderState(int *out) { *out = g_renderState; }
void SetRenderState(int state, int *) { g_renderState = state; }
// Call counters for the overlay hooks. SetUp zeroes them before each test, so a test can expect
// exact numbers.
int g_frontEndOverMatch = 0, g_matchRunning = 0;
void FrontEndOverMatch() { g_frontEndOverMatch++; }
void MatchRunning() { g_matchRunning++; }

// Empties the request queue and returns the message numbers in the order they were popped. A
// second call therefore shows only what was posted since the first, which the tests use to check
// that nothing was sent too early.
std::vector<int> Requests()
{
    std::vector<int> out;
    EventPair pair{};
    while (EventQueue_HasEvents(EVENTQ_REQUESTS)) {
        EventQueue_Pop(EVENTQ_REQUESTS, &pair);
        out.push_back(pair.message);
    }
    return out;
}

// An empty screen stack gives "" instead of null, so callers always compare real strings.
const char *Current()
{
    Screen *s = ScreenStack_GetCurrentScreen();
    return s ? s->name : "";
}

// Common ground for all the screen tests here: a world of four clubs, hooks that record into the
// globals above, and helpers that start a competition and build the result screen. Everything
// global that SetUp installs must be taken back in TearDown, or it would leak into the next test.
class MatchResultTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Four clubs are created but only the first two get fixed names; these are the ones the
        // text checks rely on.
        world.Start(kClubs, {"Varrow Rovers", "Kelmond Town"});
        Language_SetLookup(Lookup);
        TeamSheet_Init();
        ScriptedPads_Install();
        Competition_Construct(GameData::GetCompetition());
        const RenderStateHooks render = {SetRenderState, GetRenderState};
        RenderState_SetHooks(&render);
        g_renderState = 0;
        MatchOverlayHooks hooks = {};
        hooks.setFrontEndOverMatch = FrontEndOverMatch;
        hooks.setMatchRunning = MatchRunning;
        MatchOverlay_SetHooks(&hooks);
        g_frontEndOverMatch = g_matchRunning = 0;
        MatchPlayer_Reset();
        // Player ids run on across the sides: home has 0 to 15 and away 16 to 31, so id 20 is side
        // 1, slot 4. Start writes matching ids into the fixture's line-ups.
        for (int side = 0; side < 2; side++)
            for (int slot = 0; slot < 16; slot++) MatchPlayer_Fill(side, slot, side * 16 + slot);
        TeamStats_Reset();
        // Called for its side effect: requests left over from an earlier test are thrown away.
        Requests();
        // A zeroed record clears the origin and display type an earlier test may have set, since
        // these help decide where "CONTINUE" leads.
        MatchScoreRecord record = {};
        MatchScore_SetRecord(&record);
    }
    // The screens go first, while the hooks and the world they were used with are still in place;
    // the world goes last.
    void TearDown() override
    {
        screens.Free();
        MatchOverlay_SetHooks(nullptr);
        RenderState_SetHooks(nullptr);
        ScriptedPads_Remove();
        Competition_Reset();
        Dummy_SetState(0);
        Language_SetLookup(nullptr);
        world.Stop();
    }
    // A competition of that kind between the first clubs (two, or one per
    // human flag) whose first fixture of club 0 has both clubs' players as
    // its line-ups; that fixture.
    uint8_t *Start(int kind, int display, std::vector<int> humans = {1, 0})
    {
        CompetitionRules rules;
        Competition_InitRules(&rules);
        rules.kind = kind;
        // The size of the list sets the number of clubs, and each entry is that club's human flag.
        // The default {1, 0} is human club 0 against computer club 1.
        rules.teamCount = (int)humans.size();
        rules.legs = 1;
        rules.groupCount = 1;
        rules.qualifiers = 1;
        std::snprintf(rules.name, sizeof rules.name, "%s", "Shield");
        for (size_t i = 0; i < humans.size(); i++) rules.teams[i] = {TestWorld_Club((int)i), humans[i]};
        rules.displayType = display;
        EXPECT_EQ(Competition_Start(GameData::GetCompetition(), &rules), 0);
        // The local rules are released once the competition has started; from here on the
        // competition's own rules are used, as two lines below.
        Competition_DestroyRules(&rules);
        Competition_SetDisplayType(display);
        GameData::GetCompetition()->rules.nextHumanClub = TestWorld_Club(0);
        uint8_t *fixture = Competition_FindClubNextFixture(TestWorld_Club(0));
        EXPECT_NE(fixture, nullptr);
        // A function that returns a value cannot use ASSERT, so the failure is recorded above and
        // null returned. The callers stop the test with their own ASSERT_NE.
        if (!fixture) return nullptr;
        // Club 0 need not be the home side, so both club ids are read back from the fixture before
        // the line-ups are filled.
        const int32_t clubs[2] = {Competition_GetFixtureHome(fixture), Competition_GetFixtureAway(fixture)};
        for (int side = 0; side < 2; side++)
            for (int slot = 0; slot < 16; slot++) {
                // Finds the club's position in the test world, from which its player ids follow.
                // The search stops at the last club, so an id that matches none of the others ends
                // up there.
                int entry = 0;
                while (entry < kClubs - 1 && TestWorld_Club(entry) != clubs[side]) entry++;
                const int id = entry * 16 + slot;
                // Each line-up entry takes two bytes, the id in the first. With four clubs of 16
                // players the highest id is 3 * 16 + 15 = 63, so the second byte is always 0. If
                // club 1 is away, its slot 4 has id 20, stored at offset (16 + 4) * 2 = 40.
                fixture[FIXTURE_LINEUPS + (side * 16 + slot) * 2] = (uint8_t)id;
                fixture[FIXTURE_LINEUPS + (side * 16 + slot) * 2 + 1] = 0;
            }
        return fixture;
    }
    // Writes only the two goal bytes. Scorers come from fixture events, which a test has to add
    // itself if it wants the lists to agree with the score.
    static void Play(uint8_t *fixture, int home, int away)
    {
        fixture[FIXTURE_HOME_GOALS] = (uint8_t)home;
        fixture[FIXTURE_AWAY_GOALS] = (uint8_t)away;
    }
    // The result screen with its panels built in code.
    Screen *MakeScoreScreen()
    {
        // Besides the result screen this makes the screens "CONTINUE" can lead to, so that the
        // tests can tell the ways apart by the current screen's name.
        screens.Make({"TestScreen", "ManageCust", "League", "ContSelect", "CupScore", "Dummy", "MatchScore", "GmeScTool"});
        Panel *teams = screens.AddPanel("MatchScore", "PMTeams");
        for (const char *n : {"Title", "Team1", "Team2"}) screens.Add<TextBox>(teams, n);
        for (const char *p : {"TopScorers", "BottomScorers"}) {
            Panel *panel = screens.AddPanel("MatchScore", p);
            for (int i = 0; i < MATCHSCORE_PANEL_GADGETS; i++) {
                char name[32];
                // The first gadget has the bare name and the later ones a two-digit number:
                // "Scorers", "Scorers_01_00", "Scorers_02_00" and so on.
                if (i == 0) std::snprintf(name, sizeof name, "Scorers");
                else std::snprintf(name, sizeof name, "Scorers_%02d_00", i);
                screens.Add<TextBox>(panel, name);
            }
        }
        Panel *bar = screens.AddPanel("MatchScore", "Tooltip");
        for (const char *n : {"T0", "T1", "T2", "T3"}) screens.Add<SelectableButton>(bar, n);
        Screen *screen = Screen_FindByName("MatchScore");
        // Binding comes last, when all the panels and gadgets it may look up exist.
        MatchScore_Bind(screen);
        return screen;
    }
    // The screen must have been made before. A gadget that is not a text box gives null.
    TextBox *Text(const char *screen, const char *panel, const char *gadget)
    {
        return dynamic_cast<TextBox *>(Screen_FindByName(screen)->FindPanelGadget(panel, gadget));
    }
    // Collects the texts in gadget order and skips hidden gadgets, so the result is what a player
    // would read in that panel.
    std::vector<std::string> VisibleScorers(const char *panel)
    {
        std::vector<std::string> out;
        Panel *p = Screen_FindByName("MatchScore")->FindPanel(panel);
        for (int i = 0; i < p->gadgetCount; i++) {
            TextBox *t = dynamic_cast<TextBox *>(p->gadgets[i]);
            if (t && !t->IsHidden()) out.push_back(t->GetText());
        }
        return out;
    }
    TestClubWorld world;
    ScreenSet screens;
    // Four clubs make two fixtures in a league round, which the test with a second human fixture
    // depends on.
    static constexpr int kClubs = 4;
};

// ---- result screen: scorer lists

TEST_F(MatchResultTest, AHatTrickWithAPenaltyIsOneLineAndAnOwnGoalCountsForTheSideThatProfited)
{
    uint8_t *f = Start(COMPETITION_SINGLE_MATCH, 0);
    ASSERT_NE(f, nullptr);
    // Home: P3 at 10, P5 at 20, P3 (penalty) at 30, P3 at 70; the away
    // side profits from home's P7 at 50 and scores through P20 at 80.
    ASSERT_EQ(Competition_AddFixtureEvent(f, 0, 3, 10, FIXTUREEVENT_GOAL), 1);
    ASSERT_EQ(Competition_AddFixtureEvent(f, 0, 5, 20, FIXTUREEVENT_GOAL), 1);
    ASSERT_EQ(Competition_AddFixtureEvent(f, 0, 3, 30, FIXTUREEVENT_PENALTY_GOAL), 1);
    // The side passed is the one that profits, while the player belongs to the other team: side 1
    // with home's player 7. This is how P7 gets into the away list.
    ASSERT_EQ(Competition_AddFixtureEvent(f, 1, 7, 50, FIXTUREEVENT_OWN_GOAL), 1);
    ASSERT_EQ(Competition_AddFixtureEvent(f, 0, 3, 70, FIXTUREEVENT_GOAL), 1);
    ASSERT_EQ(Competition_AddFixtureEvent(f, 1, 20, 80, FIXTUREEVENT_GOAL), 1);
    // Bookings and missed penalties are no goals.
    ASSERT_EQ(Competition_AddFixtureEvent(f, 1, 21, 85, FIXTUREEVENT_PENALTY_MISSED), 1);
    MatchScorerList home, away;
    // The result says whether the lists hold shoot-out kicks: 0 here, 1 in the shoot-out test
    // below.
    EXPECT_EQ(MatchScore_BuildScorerLists(f, &home, &away), 0);
    // Four home goals give two entries. P3's later goals join the entry made at minute 10, so P3
    // stays ahead of P5.
    ASSERT_EQ(home.count, 2);
    EXPECT_STREQ(home.entries[0].surname, "P3");
    EXPECT_EQ(home.entries[0].goals, 3);
    EXPECT_STREQ(home.entries[1].surname, "P5");
    // The entry after the last used one is marked with player id -1, so a reader can also stop
    // there instead of using the count.
    EXPECT_EQ(home.entries[2].playerId, -1);
    ASSERT_EQ(away.count, 2);
    EXPECT_EQ(away.entries[0].playerId, 7);
    EXPECT_EQ(away.entries[0].ownGoal, 1);
    EXPECT_EQ(away.entries[1].playerId, 20);

    char line[MATCHSCORE_LINE_CHARS];
    // The penalty mark sits directly behind its minute in brackets, while the own goal mark
    // follows the whole line after a space.
    const std::string pen = "(" + S("PENALTY_P") + ")", og = " " + S("OWN_GOAL_SHORTENED_FORM");
    // The second argument is the flag the list builder returned: 0 writes the minutes, 1 leaves
    // the name alone.
    MatchScore_FormatScorerLine(&home.entries[0], 0, line);
    EXPECT_EQ(std::string(line), "P3 10, 30" + pen + ", 70");
    MatchScore_FormatScorerLine(&away.entries[0], 0, line);
    EXPECT_EQ(std::string(line), "P7 50" + og);
    MatchScore_FormatScorerLine(&away.entries[1], 0, line);
    EXPECT_STREQ(line, "P20 80");
}

TEST_F(MatchResultTest, AfterAShootOutOnlyTheScoredKicksAreListedWithoutMinutes)
{
    uint8_t *f = Start(COMPETITION_SINGLE_MATCH, 0);
    ASSERT_NE(f, nullptr);
    // These two goals from normal play must vanish from the lists as soon as the fixture has
    // shoot-out kicks.
    ASSERT_EQ(Competition_AddFixtureEvent(f, 0, 3, 10, FIXTUREEVENT_GOAL), 1);
    ASSERT_EQ(Competition_AddFixtureEvent(f, 1, 20, 60, FIXTUREEVENT_GOAL), 1);
    ASSERT_EQ(Competition_AddFixtureEvent(f, 0, 9, 120, FIXTUREEVENT_SHOOTOUT_SCORED), 1);
    ASSERT_EQ(Competition_AddFixtureEvent(f, 1, 25, 120, FIXTUREEVENT_SHOOTOUT_MISSED), 1);
    ASSERT_EQ(Competition_AddFixtureEvent(f, 0, 8, 120, FIXTUREEVENT_SHOOTOUT_SCORED), 1);
    ASSERT_EQ(Competition_AddFixtureEvent(f, 1, 26, 120, FIXTUREEVENT_SHOOTOUT_SCORED), 1);
    MatchScorerList home, away;
    // Of the four kicks P25's miss is dropped. That leaves P9 and P8 for home, in the order they
    // were taken, and P26 for away.
    EXPECT_EQ(MatchScore_BuildScorerLists(f, &home, &away), 1);
    ASSERT_EQ(home.count, 2);
    EXPECT_STREQ(home.entries[0].surname, "P9");
    EXPECT_STREQ(home.entries[1].surname, "P8");
    ASSERT_EQ(away.count, 1);
    EXPECT_STREQ(away.entries[0].surname, "P26");
    char line[MATCHSCORE_LINE_CHARS];
    MatchScore_FormatScorerLine(&home.entries[0], 1, line);
    EXPECT_STREQ(line, "P9");
}

TEST_F(MatchResultTest, AScorerLineStopsItsMinutesBeforeTheLimit)
{
    MatchScorer scorer = {};
    // A name of 15 characters makes the sums easy to follow: the first two-digit minute adds 3
    // characters and each later one 4.
    std::snprintf(scorer.surname, sizeof scorer.surname, "%s", "Abcdefghijklmno");
    // All the minute slots are filled, more than one line can show, so the formatter has to cut
    // the list itself.
    scorer.minuteCount = MATCHSCORE_MINUTES;
    scorer.goals = MATCHSCORE_MINUTES;
    for (int i = 0; i < MATCHSCORE_MINUTES; i++) scorer.minutes[i] = 10 + i;
    char line[MATCHSCORE_LINE_CHARS];
    MatchScore_FormatScorerLine(&scorer, 0, line);
    // 15 + " 10" + 7 x ", nn" = 46.
    EXPECT_STREQ(line, "Abcdefghijklmno 10, 11, 12, 13, 14, 15, 16, 17");
    EXPECT_LE(std::strlen(line), (size_t)MATCHSCORE_LINE_MINUTES_MAX);
    // A penalty mark still fits after 42 characters...
    scorer.minuteCount = 7;
    // Seven minutes take 15 + 3 + 6 * 4 = 42 characters, and "(P)" brings the line to 45.
    scorer.penalty[6] = 1;
    MatchScore_FormatScorerLine(&scorer, 0, line);
    EXPECT_STREQ(line, "Abcdefghijklmno 10, 11, 12, 13, 14, 15, 16(P)");
    // ...not after 44.
    scorer.minuteCount = 6;
    scorer.penalty[6] = 0;
    scorer.penalty[5] = 1;
    // Six three-digit minutes take 15 + 4 + 5 * 5 = 44 characters. With "(P)" it would be 47, so
    // the mark is left out although the minute itself stays.
    for (int i = 0; i < 6; i++) scorer.minutes[i] = 100 + i;
    MatchScore_FormatScorerLine(&scorer, 0, line);
    EXPECT_STREQ(line, "Abcdefghijklmno 100, 101, 102, 103, 104, 105");
    for (int i = 0; i < MATCHSCORE_MINUTES; i++) scorer.penalty[i] = 0;
    scorer.minuteCount = 1;
    scorer.penalty[0] = 1;
    // With both marks set on a short line, the penalty mark comes with its minute and the own goal
    // mark at the very end.
    scorer.ownGoal = 1;
    MatchScore_FormatScorerLine(&scorer, 0, line);
    EXPECT_STREQ(line, "Abcdefghijklmno 100(P) OG");
}

TEST_F(MatchResultTest, AListTakesAtMostThirtyTwoGoalsAndAnEntrySixteenMinutes)
{
    uint8_t *f = Start(COMPETITION_SINGLE_MATCH, 0);
    ASSERT_NE(f, nullptr);
    // Forty goals by one player, at minutes 1 to 40, go past both limits at once: the goals taken
    // into a list and the minutes kept in an entry.
    for (int i = 0; i < 40; i++) ASSERT_EQ(Competition_AddFixtureEvent(f, 0, 3, i + 1, FIXTUREEVENT_GOAL), 1);
    MatchScorerList home, away;
    MatchScore_BuildScorerLists(f, &home, &away);
    ASSERT_EQ(home.count, 1);
    // The goal count runs on to the list's limit although the entry keeps only half as many
    // minutes, so goals and minuteCount may differ. Loops over the minutes must use minuteCount.
    EXPECT_EQ(home.entries[0].goals, MATCHSCORE_SCORERS);
    EXPECT_EQ(home.entries[0].minuteCount, MATCHSCORE_MINUTES);
    EXPECT_EQ(away.count, 0);
    // Without a fixture the lists are still emptied: home held one entry from the call before and
    // must now have none.
    EXPECT_EQ(MatchScore_BuildScorerLists(nullptr, &home, &away), 0);
    EXPECT_EQ(home.count, 0);
}

// ---- result screen: rows

TEST_F(MatchResultTest, ScorerGadgetsFlowIntoCentredRowsAndTheRestIsHidden)
{
    // A row is centred on a width of 640: a lone gadget of 100 starts at (640 - 100) / 2 = 270.
    // For 100 and 200 the row starts at (640 - 316) / 2 = 162 and the second gadget at 162 + 100 +
    // 16 = 278. Row -1 with x 0 stands for a hidden gadget.
    struct Case {
        std::vector<float> widths;
        std::vector<int> rows;
        std::vector<float> xs;
    } cases[] = {
        // One gadget, centred.
        {{100}, {0}, {270}},
        // Two on a row: 100 + 16 + 200 = 316 wide.
        {{100, 200}, {0, 0}, {162, 278}},
        // The second would reach 620: next row.
        {{300, 304}, {0, 1}, {170, 168}},
        // Six rows' worth: the sixth is hidden.
        {{600, 600, 600, 600, 600, 600}, {0, 1, 2, 3, 4, -1}, {20, 20, 20, 20, 20, 0}},
        // Too wide for any row: hidden, the next still placed.
        {{700, 50}, {-1, 0}, {0, 295}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.widths.size());
        std::vector<int> rows(c.widths.size());
        std::vector<float> xs(c.widths.size());
        // The caller supplies both output arrays, with one element for each width.
        MatchScore_FlowRows(c.widths.data(), (int)c.widths.size(), rows.data(), xs.data());
        EXPECT_EQ(rows, c.rows);
        for (size_t i = 0; i < xs.size(); i++) EXPECT_FLOAT_EQ(xs[i], c.xs[i]) << i;
    }
    // The rows are not filled from top to bottom. Home goes down from 200 to 232 in steps of 16,
    // then uses 148 and 132 above; away goes down from 324 to 372 and puts its fifth row at 264.
    const float home[] = {200, 216, 232, 148, 132}, away[] = {324, 340, 356, 372, 264};
    for (int r = 0; r < MATCHSCORE_ROWS; r++) {
        EXPECT_FLOAT_EQ(MatchScore_GetRowY(0, r), home[r]);
        EXPECT_FLOAT_EQ(MatchScore_GetRowY(1, r), away[r]);
    }
}

TEST_F(MatchResultTest, TheResultScreenShowsTheScoreAndTheScorersOfAFriendly)
{
    Screen *screen = MakeScoreScreen();
    uint8_t *f = Start(COMPETITION_SINGLE_MATCH, 0);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(Competition_AddFixtureEvent(f, 0, 3, 10, FIXTUREEVENT_GOAL), 1);
    ASSERT_EQ(Competition_AddFixtureEvent(f, 0, 5, 20, FIXTUREEVENT_GOAL), 1);
    ASSERT_EQ(Competition_AddFixtureEvent(f, 1, 20, 80, FIXTUREEVENT_GOAL), 1);
    // The goal bytes are set to agree with the three events: the team lines show the score, the
    // panels below the scorers.
    Play(f, 2, 1);
    // Pushing the screen fills it, so the fixture, its events and its score all have to be in
    // place by now.
    ASSERT_EQ(ScreenStack_Push("MatchScore"), screen);
    EXPECT_STREQ(Text("MatchScore", "PMTeams", "Title")->GetText(), S("FRIENDLY_CAPS").c_str());
    EXPECT_STREQ(Text("MatchScore", "PMTeams", "Team1")->GetText(), "VARROW ROVERS   2");
    EXPECT_STREQ(Text("MatchScore", "PMTeams", "Team2")->GetText(), "KELMOND TOWN   1");
    // Every line but the last ends with a comma.
    EXPECT_EQ(VisibleScorers("TopScorers"), (std::vector<std::string>{"P3 10,", "P5 20"}));
    EXPECT_EQ(VisibleScorers("BottomScorers"), (std::vector<std::string>{"P20 80"}));
    Gadget *first = Screen_FindByName("MatchScore")->FindPanelGadget("TopScorers", "Scorers");
    // A single row of home scorers takes row 0, whose y is 200.
    EXPECT_FLOAT_EQ(first->y, 200.0f);
    EXPECT_STREQ(screen->GetBackgroundName(), "post_match");
    // The filter returns 0 for an input it keeps to itself and 1 for one that may go on, so "Back"
    // cannot leave the result screen.
    EXPECT_EQ(MatchScore_InputFilter(screen, 0, SCREENINPUT_BACK), 0);
    EXPECT_EQ(MatchScore_InputFilter(screen, 0, SCREENINPUT_SELECT), 1);

    // "CONTINUE" only once the match has handed over.
    MatchScore_OnFrame(screen);
    EXPECT_EQ(MatchScore_IsReady(), 0);
    g_renderState = STATERENDER_MATCH_AND_MENUS;
    MatchScore_OnFrame(screen);
    EXPECT_EQ(MatchScore_IsReady(), 1);
    SelectableButton *button = dynamic_cast<SelectableButton *>(screen->FindPanelGadget("Tooltip", "T1"));
    ASSERT_NE(button, nullptr);
    EXPECT_STREQ(button->GetText(), S("CONTINUE").c_str());
    EXPECT_FLOAT_EQ(button->x, MATCHSCORE_CONTINUE_X);
    // A friendly with no career origin returns to "TestScreen" and ends its competition, hence the
    // kind NONE.
    MatchScore_Continue(button);
    EXPECT_STREQ(Current(), "TestScreen");
    EXPECT_EQ(Competition_GetKind(), COMPETITION_NONE);
}

TEST_F(MatchResultTest, AnAwayWinOnPenaltiesMarksTheAwayTeam)
{
    MakeScoreScreen();
    uint8_t *f = Start(COMPETITION_SINGLE_MATCH, 0);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(Competition_AddFixtureEvent(f, 0, 3, 10, FIXTUREEVENT_GOAL), 1);
    ASSERT_EQ(Competition_AddFixtureEvent(f, 1, 20, 60, FIXTUREEVENT_GOAL), 1);
    // Home misses and away scores, so the 1:1 is decided for away and only Team2 gets the mark.
    ASSERT_EQ(Competition_AddFixtureEvent(f, 0, 9, 120, FIXTUREEVENT_SHOOTOUT_MISSED), 1);
    ASSERT_EQ(Competition_AddFixtureEvent(f, 1, 25, 120, FIXTUREEVENT_SHOOTOUT_SCORED), 1);
    Play(f, 1, 1);
    ASSERT_NE(ScreenStack_Push("MatchScore"), nullptr);
    EXPECT_STREQ(Text("MatchScore", "PMTeams", "Team1")->GetText(), "VARROW ROVERS   1");
    EXPECT_EQ(std::string(Text("MatchScore", "PMTeams", "Team2")->GetText()), "KELMOND TOWN   1 (" + S("PENALTY_P") + ")");
    // Home's one kick was a miss and its goal at 10 is not listed after a shoot-out, so the top
    // panel is empty.
    EXPECT_TRUE(VisibleScorers("TopScorers").empty());
    EXPECT_EQ(VisibleScorers("BottomScorers"), (std::vector<std::string>{"P25"}));
}

TEST_F(MatchResultTest, ACareerFriendlyGoesBackToTheCareer)
{
    MakeScoreScreen();
    uint8_t *f = Start(COMPETITION_SINGLE_MATCH, 0);
    ASSERT_NE(f, nullptr);
    Play(f, 0, 0);
    // The origin is set before the push and is what sets this test apart from the plain friendly,
    // which goes to "TestScreen".
    MatchScore_SetCompetition(MATCHSCORE_ORIGIN_CAREER);
    ASSERT_NE(ScreenStack_Push("MatchScore"), nullptr);
    // Null is enough here: this call does without the button that would normally pass itself in.
    MatchScore_Continue(nullptr);
    EXPECT_STREQ(Current(), "ManageCust");
}

TEST_F(MatchResultTest, ALeagueRoundPlayedOutGoesToTheTableAndACupToItsResults)
{
    for (int kind : {COMPETITION_LEAGUE, COMPETITION_CUP}) {
        SCOPED_TRACE(kind);
        MakeScoreScreen();
        uint8_t *f = Start(kind, 2);
        ASSERT_NE(f, nullptr);
        Play(f, 1, 0);
        ASSERT_NE(ScreenStack_Push("MatchScore"), nullptr);
        EXPECT_STREQ(Screen_FindByName("MatchScore")->GetBackgroundName(), kind == COMPETITION_CUP ? "post_mat_cp" : "post_match");
        MatchScore_Continue(nullptr);
        // A cup can also be in a group round, and that has a table of its own. The expected screen
        // is therefore worked out from the round and not from the kind alone.
        const bool table = kind == COMPETITION_LEAGUE || Competition_IsLatestRoundGroup();
        EXPECT_STREQ(Current(), table ? "League" : "CupScore");
        // Screens and competition are cleared so that the next kind can build screens of the same
        // names and start afresh.
        screens.Free();
        Competition_Reset();
    }
}

TEST_F(MatchResultTest, AnotherHumanFixtureOfTheRoundGoesToTheControllerChoice)
{
    MakeScoreScreen();
    // Four human clubs: the round's other fixture is a human one too.
    uint8_t *f = Start(COMPETITION_LEAGUE, 2, {1, 1, 1, 1});
    ASSERT_NE(f, nullptr);
    Play(f, 1, 1);
    ASSERT_NE(ScreenStack_Push("MatchScore"), nullptr);
    uint8_t *round = Competition_GetLastPlayedRound();
    ASSERT_NE(round, nullptr);
    // One of the round's two human fixtures is still open. This is the condition that sends
    // "CONTINUE" to the controller choice instead of the table.
    ASSERT_EQ(Competition_IsUserRoundComplete(round), 0);
    const uint8_t *next = Competition_GetNextFixture(round);
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next, f);
    // Side 1 is set to 0 first, so that the 1 expected below can only come from the call to
    // MatchScore_Continue.
    FrontEnd_SetSideControl(1, 0);
    MatchScore_Continue(nullptr);
    EXPECT_STREQ(Current(), "ContSelect");
    EXPECT_EQ(FrontEnd_GetSideTeam(0), Competition_GetFixtureHome(next));
    EXPECT_EQ(FrontEnd_GetSideTeam(1), Competition_GetFixtureAway(next));
    EXPECT_EQ(FrontEnd_GetSideControl(0), 1);
    EXPECT_EQ(FrontEnd_GetSideControl(1), 1);
    EXPECT_EQ(GameData::GetCompetition()->rules.nextHumanClub, Competition_GetFixtureHome(next));
    // When that round is played out too, the table.
    Play(const_cast<uint8_t *>(next), 0, 2);
    // The first "CONTINUE" moved on to "ContSelect", so the result screen is pushed again for the
    // second match.
    ScreenStack_Push("MatchScore");
    MatchScore_Continue(nullptr);
    EXPECT_STREQ(Current(), "League");
}

// ---- statistics screen

TEST_F(MatchResultTest, ABarIsTheHomeShareAndHalfWhenBothAreNil)
{
    // The width is full * home / (home + away): 1 against 3 gives 100 * 1 / 4 = 25. With 0 against
    // 0 there is nothing to divide by and the bar stands at half; -2 against 0 gives half as well.
    struct Case {
        int home, away;
        float width;
    } cases[] = {{0, 0, 50}, {1, 0, 100}, {0, 3, 0}, {1, 3, 25}, {60, 40, 60}, {-2, 0, 50}};
    for (const Case &c : cases) EXPECT_FLOAT_EQ(MatchStats_BarWidth(100.0f, c.home, c.away), c.width) << c.home << c.away;
}

// Adds the statistics screen, built in code, to the common set-up. The tests drive it by pushing
// it and then calling its frame and button functions directly, without a running game loop.
class MatchStatsScreenTest : public MatchResultTest {
protected:
    void SetUp() override
    {
        MatchResultTest::SetUp();
        screens.Make({"Dummy", "Penalty", "MatchStats"});
        // The replay question of a friendly opens as a popup, so the popups have to exist too.
        screens.MakePopups();
        stats = Screen_FindByName("MatchStats");
        Panel *title = screens.AddPanel("MatchStats", "Title");
        for (const char *n : {"Score", "TeamL", "TeamR"}) screens.Add<TextBox>(title, n);
        background = screens.Add<PlainBox>(title, "Background");
        background->SetWidth(600.0f);
        Panel *pitch = screens.AddPanel("MatchStats", "PitchPanel");
        for (const char *n : {"PercLInner", "PercCInner", "PercRInner"}) screens.Add<TextBox>(pitch, n);
        // The eight statistics panels share this one template. MatchStats_FindStatsPanel accepts a
        // panel only with a template, so a panel without it would stay unfilled.
        Screen_SetItemName(&statsTemplate, "StatsPnl");
        for (const char *p : {"Possession", "ShotsAttempted", "ShotsOnTarget", "CornersWon", "OffsidesAgainst",
                              "FoulsAgainst", "YellowCards", "RedCards"}) {
            Panel *panel = screens.AddPanel("MatchStats", p);
            panel->panelTemplate = &statsTemplate;
            for (const char *n : {"Text", "TextL", "TextR"}) screens.Add<TextBox>(panel, n);
            for (const char *n : {"PicL", "PicR", "GraphBase", "GraphInner"}) {
                PlainBox *g = screens.Add<PlainBox>(panel, n);
                // At a width of 100 a bar's width in the tests reads directly as a percentage.
                g->SetSize(100.0f, 20.0f);
            }
        }
        Panel *bar = screens.AddPanel("MatchStats", "Tooltip");
        for (const char *n : {"T0", "T1", "T2", "T3"}) screens.Add<SelectableButton>(bar, n);
        // Binding already narrows the card pictures, so the gadgets must have their sizes before
        // this call.
        MatchStats_Bind(stats);
    }
    void Run(int frames)
    {
        for (int i = 0; i < frames; i++) MatchStats_OnFrame(stats);
    }
    // On this screen the button is the first of the bar, T0, whereas the result screen uses T1.
    SelectableButton *Continue() { return dynamic_cast<SelectableButton *>(stats->FindPanelGadget("Tooltip", "T0")); }
    Screen *stats = nullptr;
    PlainBox *background = nullptr;
    // The panels hold a pointer to this template, so it is a member and not a local of SetUp.
    // TearDown frees the panels before it goes.
    PanelTemplate statsTemplate = {};
};

TEST_F(MatchStatsScreenTest, ThePanelsShowBothTeamsValuesAndTheBars)
{
    Start(COMPETITION_SINGLE_MATCH, 0);
    // Three corners against one give a bar of 100 * 3 / 4 = 75.
    for (int i = 0; i < 3; i++) TeamStats_AddRestart(0, MATCHSTATS_RESTART_CORNER);
    TeamStats_AddRestart(1, MATCHSTATS_RESTART_CORNER);
    ASSERT_EQ(ScreenStack_Push("MatchStats"), stats);
    // Pushing the screen has effects outside it as well: "Dummy" changes to state 1 and the
    // overlay hook is called exactly once.
    EXPECT_EQ(Dummy_GetState(), 1);
    EXPECT_EQ(g_frontEndOverMatch, 1);
    Panel *corners = stats->FindPanel("CornersWon");
    EXPECT_STREQ(dynamic_cast<TextBox *>(corners->FindGadget("TextL"))->GetText(), "3");
    EXPECT_STREQ(dynamic_cast<TextBox *>(corners->FindGadget("TextR"))->GetText(), "1");
    EXPECT_STREQ(dynamic_cast<TextBox *>(corners->FindGadget("Text"))->GetText(), S("MS_CORNERSWON").c_str());
    EXPECT_FLOAT_EQ(corners->FindGadget("GraphInner")->width, 75.0f);
    // No shots yet: half a bar.
    EXPECT_FLOAT_EQ(stats->FindPanelGadget("ShotsAttempted", "GraphInner")->width, 50.0f);
    EXPECT_STREQ(dynamic_cast<TextBox *>(stats->FindPanelGadget("Possession", "TextL"))->GetText(),
                 (std::to_string(TeamStats_GetPossessionPercent(0)) + "%").c_str());
    // The card pictures are narrowed once, at binding.
    EXPECT_FLOAT_EQ(stats->FindPanelGadget("YellowCards", "PicL")->width, 60.0f);
    EXPECT_FLOAT_EQ(stats->FindPanelGadget("RedCards", "PicR")->height, 20.0f);
    EXPECT_FLOAT_EQ(stats->FindPanelGadget("FoulsAgainst", "PicL")->width, 100.0f);
    EXPECT_STREQ(dynamic_cast<TextBox *>(stats->FindPanelGadget("Title", "Score"))->GetText(), "0 - 0");
    EXPECT_STREQ(dynamic_cast<TextBox *>(stats->FindPanelGadget("PitchPanel", "PercCInner"))->GetText(),
                 (std::to_string(TeamStats_GetTerritoryPercent(1)) + "%").c_str());
    EXPECT_EQ(MatchStats_InputFilter(stats, 0, SCREENINPUT_BACK), 0);
}

TEST_F(MatchStatsScreenTest, OnlyStatsPanelTemplatesAreFilled)
{
    Panel *corners = stats->FindPanel("CornersWon");
    EXPECT_EQ(MatchStats_FindStatsPanel(stats, "CornersWon"), corners);
    // The same panel under the same name is refused once its template is gone, so the name alone
    // does not decide.
    corners->panelTemplate = nullptr;
    EXPECT_EQ(MatchStats_FindStatsPanel(stats, "CornersWon"), nullptr);
    EXPECT_EQ(MatchStats_FindStatsPanel(stats, "Title"), nullptr);
    EXPECT_EQ(MatchStats_FindStatsPanel(stats, "Missing"), nullptr);
}

TEST_F(MatchStatsScreenTest, TheShootOutWinnerIsMarkedBesideTheScore)
{
    Start(COMPETITION_SINGLE_MATCH, 0);
    const std::string p = S("PENALTY_P");
    // The arguments are the side, the kick's place in that side's order and whether it went in.
    // Away leads 1:0 here, and the mark goes to the right of the score.
    TeamStats_AddShootoutKick(1, 0, 1);
    ASSERT_EQ(ScreenStack_Push("MatchStats"), stats);
    EXPECT_EQ(std::string(dynamic_cast<TextBox *>(stats->FindPanelGadget("Title", "Score"))->GetText()), "0 - 0 (" + p + ")");
    // Two home kicks scored turn it into 2:1 for home, so the mark must move to the left side.
    TeamStats_AddShootoutKick(0, 0, 1);
    TeamStats_AddShootoutKick(0, 1, 1);
    // The score text is made when the screen is pushed, so it has to be popped and pushed again to
    // show the new kicks.
    ScreenStack_Pop(1);
    ASSERT_EQ(ScreenStack_Push("MatchStats"), stats);
    EXPECT_EQ(std::string(dynamic_cast<TextBox *>(stats->FindPanelGadget("Title", "Score"))->GetText()), "(" + p + ") 0 - 0");
}

TEST_F(MatchStatsScreenTest, ATeamNameWidthIsNeverNegative)
{
    // A background of 2 leaves no room beside the score. The width left for a name must then end
    // at zero or more, not below.
    background->SetWidth(2.0f);
    ASSERT_EQ(ScreenStack_Push("MatchStats"), stats);
    TextBox *team = dynamic_cast<TextBox *>(stats->FindPanelGadget("Title", "TeamL"));
    EXPECT_GE(team->maxTextWidth, 0.0f);
}

TEST_F(MatchStatsScreenTest, ACompetitionResumesAfterTheDelay)
{
    Start(COMPETITION_LEAGUE, 2);
    ASSERT_EQ(ScreenStack_Push("MatchStats"), stats);
    // One frame short of the delay a press must do nothing: the same screen stays up and the hook
    // has not been called.
    Run(MATCHSTATS_CONTINUE_DELAY - 1);
    MatchStats_OnContinue(Continue());
    EXPECT_STREQ(Current(), "MatchStats");
    EXPECT_EQ(g_matchRunning, 0);
    Run(1);
    EXPECT_EQ(MatchStats_GetContinueDelay(), 0);
    // The same press now works. A league match goes straight on, without the replay question a
    // friendly asks.
    MatchStats_OnContinue(Continue());
    EXPECT_EQ(g_matchRunning, 1);
    EXPECT_STREQ(Current(), "Dummy");
    EXPECT_EQ(Dummy_GetState(), 0);
}

TEST_F(MatchStatsScreenTest, AFriendlyAsksToReplayAndTheAnswersRestartOrResume)
{
    // Each answer of the popup is paired with the one request it must lead to: 1 restarts the
    // match, 2 resumes it.
    struct Case {
        int answer;
        int request;
    } cases[] = {{1, REQUEST_RESTART}, {2, REQUEST_RESUME}};
    Start(COMPETITION_SINGLE_MATCH, 0);
    PauseMen_SetFlag(0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        ASSERT_EQ(ScreenStack_Push("MatchStats"), stats);
        Run(MATCHSTATS_CONTINUE_DELAY);
        MatchStats_OnContinue(Continue());
        // The button is hidden while the question is open, so it cannot be pressed a second time
        // behind the popup.
        EXPECT_TRUE(Continue()->IsHidden());
        PanelItem *top = ScreenStack_GetTop();
        ASSERT_NE(top, nullptr);
        EXPECT_STREQ(top->name, "Popup_MYN");
        // Opening the question must not post anything yet; the request depends on the answer.
        EXPECT_TRUE(Requests().empty());
        // The answer comes back as the popup closes.
        static_cast<Panel *>(top)->result = c.answer;
        ScreenStack_Pop(1);
        // The popup needs some updates to close, and only then is its answer handled. Sixty steps
        // of 0.1 allow 6 seconds, and the bound ends the loop even if the popup never goes away.
        for (int i = 0; i < 60 && stats->popupCount > 0; i++) stats->Update(0.1f);
        EXPECT_EQ(Requests(), std::vector<int>{c.request});
        EXPECT_STREQ(Current(), "Dummy");
        EXPECT_EQ(Dummy_GetState(), 0);
    }
    // Other popups are not its own.
    ASSERT_EQ(ScreenStack_Push("MatchStats"), stats);
    MatchStats_OnPopupResult(stats, 1, 1);
    EXPECT_STREQ(Current(), "MatchStats");
}

TEST_F(MatchStatsScreenTest, TheResumeIsPostedWhenThePadLostPictureEnds)
{
    ASSERT_EQ(ScreenStack_Push("MatchStats"), stats);
    // With the render state at 0 from the start, frames alone post nothing: the pad-lost state
    // must have been seen first.
    Run(3);
    EXPECT_TRUE(Requests().empty());
    g_renderState = STATERENDER_PAD_LOST;
    Run(2);
    EXPECT_TRUE(Requests().empty());
    g_renderState = STATERENDER_MATCH_AND_MENUS;
    // Two frames run after the state has changed back, yet one request is expected, so the screen
    // must forget the pad-lost state once it has posted.
    Run(2);
    EXPECT_EQ(Requests(), std::vector<int>{REQUEST_RESUME});
}

} // namespace

// ---- developer score entry

class ScoreEntryTest : public MatchResultTest {
protected:
    // The result screen is built too, because choosing a score leads on to it and the entry screen
    // hides its team lines. The home and away lists are kept as members so that tests can pick a
    // score.
    Screen *MakeEntryScreen()
    {
        MakeScoreScreen();
        Panel *p = screens.AddPanel("GmeScTool", "GamScores");
        home = screens.Add<SettingButton>(p, "Team1Score");
        away = screens.Add<SettingButton>(p, "Team2Score");
        screens.Add<TextBox>(p, "HomeTeamName");
        screens.Add<TextBox>(p, "AwayTeamName");
        Screen *screen = Screen_FindByName("GmeScTool");
        GmeScTool_Bind(screen);
        return screen;
    }
    // The score-entry state and the competition setting are not part of the screens and would
    // outlast them, so they are undone before the common TearDown.
    void TearDown() override
    {
        FrontEnd_DisarmScoreEntry();
        GmeScTool_SetCompetition(0);
        MatchResultTest::TearDown();
    }
    SettingButton *home = nullptr, *away = nullptr;
};

TEST_F(ScoreEntryTest, TheListsHoldTheScoresRightAlignedAndTheMatchGoesToTheResultRecord)
{
    Screen *screen = MakeEntryScreen();
    const GmeScToolMatch match = {TestWorld_Club(0), TestWorld_Club(1), MATCHSCORE_ORIGIN_CAREER, 2};
    GmeScTool_SetMatch(&match);
    // An old item that must be gone after the push. If the lists were only added to, the count
    // would be one too high and each score would sit one place too far.
    home->AddItem("stale");
    ASSERT_NE(ScreenStack_Push("GmeScTool"), nullptr);
    const struct {
        int score;
        const char *text;
    } cases[] = {{0, "  0"}, {7, "  7"}, {42, " 42"}, {99, " 99"}};
    // The item's index is the score itself, and the text is padded to three characters. The tests
    // below rely on this when they select item 99 to enter 99 goals.
    for (SettingButton *list : {home, away}) {
        ASSERT_EQ(list->GetItemCount(), GMESCTOOL_SCORES);
        for (const auto &c : cases) EXPECT_STREQ(list->items[c.score], c.text);
    }
    // The scores end at 99, and asking for the next one gives null.
    EXPECT_EQ(GmeScTool_GetScoreText(100), nullptr);
    EXPECT_STREQ(home->GetText(), "Home");
    EXPECT_STREQ(away->GetText(), "Away");
    EXPECT_STREQ(Text("GmeScTool", "GamScores", "HomeTeamName")->GetText(), "Varrow Rovers");
    EXPECT_STREQ(Text("GmeScTool", "GamScores", "AwayTeamName")->GetText(), "Kelmond Town");
    // Opening the entry screen also reaches into the result screen and hides its team lines.
    EXPECT_TRUE(Text("MatchScore", "PMTeams", "Team1")->IsHidden());
    EXPECT_TRUE(Text("MatchScore", "PMTeams", "Team2")->IsHidden());
    EXPECT_EQ(MatchScore_GetRecord()->origin, MATCHSCORE_ORIGIN_CAREER);
    EXPECT_EQ(MatchScore_GetRecord()->displayType, 2);
    EXPECT_EQ(PauseMen_GetReturnToCareer(), MATCHSCORE_ORIGIN_CAREER);

    // Back is taken and leaves the screen where it is.
    EXPECT_EQ(GmeScTool_FilterInput(screen, 0, SCREENINPUT_BACK), 0);
    EXPECT_STREQ(Current(), "GmeScTool");
    EXPECT_EQ(GmeScTool_FilterInput(screen, 0, SCREENINPUT_UP), 1);
}

TEST_F(ScoreEntryTest, AChosenScoreGoesIntoTheLeagueAndOnToTheResultScreen)
{
    Screen *screen = MakeEntryScreen();
    uint8_t *fixture = Start(COMPETITION_LEAGUE, 1);
    ASSERT_NE(fixture, nullptr);
    // The clubs are taken from the fixture, as the draw decides who is at home; the points below
    // are checked by these ids.
    const int32_t h = Competition_GetFixtureHome(fixture), a = Competition_GetFixtureAway(fixture);
    FrontEnd_SetScoreEntryWord(1);
    const GmeScToolMatch match = {h, a, 0, 1};
    GmeScTool_SetMatch(&match);
    ASSERT_NE(ScreenStack_Push("GmeScTool"), nullptr);
    home->SetSelectedItem(99);
    away->SetSelectedItem(3);
    // Select is taken by the filter, which stores the two chosen scores in the fixture and moves
    // on to the result screen in the same call.
    EXPECT_EQ(GmeScTool_FilterInput(screen, 0, SCREENINPUT_SELECT), 0);
    EXPECT_STREQ(Current(), "MatchScore");
    EXPECT_EQ(fixture[FIXTURE_HOME_GOALS], 99);
    EXPECT_EQ(fixture[FIXTURE_AWAY_GOALS], 3);
    // The score has gone through the table as well as the fixture: 99:3 gives home the 3 points of
    // a win and away none.
    EXPECT_EQ(Competition_GetPoints(h), 3);
    EXPECT_EQ(Competition_GetPoints(a), 0);
    // The result shown ends the score-entry path.
    EXPECT_EQ(FrontEnd_IsScoreEntryArmed(), 0);
}

TEST_F(ScoreEntryTest, AScoreOutsideACompetitionChangesNothing)
{
    Screen *screen = MakeEntryScreen();
    // With the competition reset there is no fixture the chosen score could belong to.
    Competition_Reset();
    const GmeScToolMatch match = {TestWorld_Club(0), TestWorld_Club(1), 0, 0};
    GmeScTool_SetMatch(&match);
    ASSERT_NE(ScreenStack_Push("GmeScTool"), nullptr);
    // A byte copy of the whole competition, taken after the push so that only the choice of a
    // score lies between the two states. It stays empty if there is no competition object.
    std::vector<uint8_t> before(GameData::GetCompetition() ? sizeof *GameData::GetCompetition() : 0);
    if (!before.empty()) std::memcpy(before.data(), GameData::GetCompetition(), before.size());
    home->SetSelectedItem(2);
    away->SetSelectedItem(2);
    EXPECT_EQ(GmeScTool_FilterInput(screen, 0, SCREENINPUT_SELECT), 0);
    // The way on to the result screen is the same as in a competition; only the storing of the
    // score falls away.
    EXPECT_STREQ(Current(), "MatchScore");
    if (!before.empty()) {
        EXPECT_EQ(std::memcmp(before.data(), GameData::GetCompetition(), before.size()), 0);
    }
    EXPECT_EQ(Competition_GetCurrentRound(), nullptr);
}
