// The competition hub screens on worlds of 8 to 32 clubs: the league table
// (columns, groups, scrolling, highlighting, the ways on), the fixtures
// (ties, legs, scrolling, the ways on, saving and quitting), the cup's
// opening and results, the rules summary and the top scorers.
#include "Core/text/Language.h"
#include "Core/system/CRand.h"
#include "game/data/ClubNameTable.h"
#include "game/data/Competition.h"
#include "game/data/GameData.h"
#include "game/data/WorldDb.h"
#include "game/screens/Commiser.h"
#include "game/screens/Congrats.h"
#include "game/screens/CustomTeam.h"
#include "game/screens/CupIntro.h"
#include "game/screens/CupScore.h"
#include "game/screens/Fixtures.h"
#include "game/screens/League.h"
#include "game/screens/PresetRule.h"
#include "game/screens/SaveFlow.h"
#include "game/screens/TopScorers.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Popup.h"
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

// The size of the test world: 32 club name entries saved and restored, 32 clubs made, and 16
// players for each, so player ids run from 0 to 511. The biggest cup played here takes all 32
// clubs.
constexpr int kClubs = 32;

// Tests pick clubs by their place in the name table, while the competition and the screens work
// with club ids. This turns the one into the other.
int32_t Club(int entry) { return ClubNameTable_GetEntry(entry)->clubId; }

// Every key is its own text, so the tests read keys.
const char *Lookup(const char *key, int) { return key; }

// Gives an empty string when the stack has no screen, so a string comparison against it fails with
// a readable message and is never handed a null.
const char *Current()
{
    Screen *s = ScreenStack_GetCurrentScreen();
    return s ? s->name : "";
}

// A table cell's box in the human colour (its alpha is the cell's own).
bool IsHumanColour(const Gadget *g) { return (g->colour & 0xFFFFFFu) == (FIXTURES_HUMAN_COLOUR & 0xFFFFFFu); }

// The first cell of a column bears the bare column name; the others add column and row, two digits
// each, column first. CellName("Table1", 0, 0) is "Table1" and CellName("Table2", 6, 9) is
// "Table2_06_09". MakeScreens builds the gadgets with the same function the tests look them up
// with.
std::string CellName(const char *column, int c, int r)
{
    if (c == 0 && r == 0) return column;
    char name[48];
    std::snprintf(name, sizeof name, "%s_%02d_%02d", column, c, r);
    return name;
}

// A test first calls Start for the competition, then MakeScreens, then pushes a screen and reads
// its gadgets back through Shown or the row helpers. A test that goes through several set-ups
// calls screens.Free before it makes the screens again, because they come back under the same
// names.
class CompetitionHubTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The club name table is global and outlives the fixture, so its first 32 entries are
        // copied out before the world is built and the clubs renamed. TearDown writes them back.
        for (int i = 0; i < kClubs; i++) savedNames[i] = *ClubNameTable_GetEntry(i);
        TestWorld_MakePlayers(&attrib, &names, 16 * kClubs, {});
        TestWorld_AddClubs(&attrib, kClubs);
        // Seventeen letters, so that with the initial part "F5." in front the full name comes to
        // 20 characters and has to be cut. It must be in the spec before world.Start takes it.
        names.surnames[5] = "Fitzwilliamsonxyz";
        world.Start(&attrib, &names);
        // With this lookup a heading shows as its key, which is why the tests expect texts such as
        // "NO_GAMES" or "STR_MATCHROUND_SEMIFINAL".
        Language_SetLookup(Lookup);
        ScriptedPads_Install();
        Competition_Construct(GameData::GetCompetition());
        // A fixed seed, so that whatever draws on this generator comes out the same on each run.
        CRand_Seed(7);
        // Entries 0 to 7 become "Club A" to "Club H". Entry 0 is the human club unless a test says
        // otherwise, so tests find the human's row by looking for "Club A".
        for (int i = 0; i < 8; i++) {
            char name[32];
            std::snprintf(name, sizeof name, "Club %c", 'A' + i);
            WorldDb_RenameClub(Club(i), name);
        }
    }
    void TearDown() override
    {
        // The screens go first, while the competition and the world they display still exist. The
        // saved names go back last, after world.Stop, so that no earlier step of the teardown can
        // overwrite them.
        screens.Free();
        ScriptedPads_Remove();
        Competition_Reset();
        Language_SetLookup(nullptr);
        Language_SetLanguageId(0);
        world.Stop();
        for (int i = 0; i < kClubs; i++) *ClubNameTable_GetEntry(i) = savedNames[i];
    }
    // A competition of the first clubs; `humans` lists the human entries.
    void Start(int kind, int teams, int legs = 1, int groups = 1, std::vector<int> humans = {0}, int qualifiers = 1)
    {
        // InitRules fills the whole record before the fields a test cares about are overwritten,
        // and DestroyRules ends its life once the competition has started from it.
        CompetitionRules rules;
        Competition_InitRules(&rules);
        rules.kind = kind;
        rules.teamCount = teams;
        rules.legs = legs;
        rules.groupCount = groups;
        rules.qualifiers = qualifiers;
        std::snprintf(rules.name, sizeof rules.name, "%s", "Harbour Cup");
        for (int i = 0; i < teams; i++) {
            bool human = false;
            // An entry is human when it appears anywhere in the list: {0, 1, 2, 3} makes the first
            // four clubs human, and an empty list leaves every club to the computer.
            for (int h : humans) human = human || h == i;
            rules.teams[i] = {Club(i), human ? 1 : 0};
        }
        ASSERT_EQ(Competition_Start(GameData::GetCompetition(), &rules), COMPSTART_OK);
        Competition_DestroyRules(&rules);
        // Written into the running competition after the start: the club of the first listed
        // human, or -1 when there is none. Competition_GetNextFixture and the screens are then
        // used without a test having to choose the human itself.
        GameData::GetCompetition()->rules.nextHumanClub = humans.empty() ? -1 : Club(humans[0]);
    }

    // Every hub screen with its panels built in code, as the scripts have them.
    void MakeScreens()
    {
        // The last four, "TestScreen" and "ManageCust" get no panels below. They exist as places
        // to arrive at, so that the tests can check by name where a continue or a quit leads.
        screens.Make({"TestScreen", "ManageCust", "League", "Fixtures", "CupIntro", "CupScore", "PresetRule",
                      "TopScorers", "ContSelect", "Congrats", "Commiser", "Load"});
        // Needed by the quitting test, which opens a "Popup_YN" request.
        screens.MakePopups();
        for (const char *screen : {"League", "Fixtures", "CupIntro", "CupScore", "PresetRule", "TopScorers"}) {
            Panel *header = screens.AddPanel(screen, "Header");
            for (const char *n : {"TitleText", "HyphenText", "SubtitleText"}) screens.Add<TextBox>(header, n);
            screens.Add<PlainBox>(header, "TitleBox");
            Panel *bar = screens.AddPanel(screen, "Tooltip");
            for (const char *n : {"T0", "T1", "T2", "T3"}) {
                SelectableButton *b = screens.Add<SelectableButton>(bar, n);
                // The width matters: the tooltip test works out the expected button places from
                // the width of T1.
                b->SetSize(100.0f, 26.0f);
            }
        }
        for (const char *screen : {"League", "Fixtures", "PresetRule"}) AddNextMatch(screen, "NextMatch");
        // The same set of gadgets as on the other screens, but the scorers screen has its panel
        // under another name.
        AddNextMatch("TopScorers", "NextUp");

        Panel *league = screens.AddPanel("League", "LeagueTable");
        // Row 0 of each league column is the heading, so the clubs start at row 1. Table2 is the
        // one block with several columns: its total cell count divided by the columns gives the
        // rows.
        AddColumn(league, "Numbers", 1, LEAGUE_NUMBER_CELLS);
        AddColumn(league, "Table1", 1, LEAGUE_NAME_CELLS);
        AddColumn(league, "Table2", LEAGUE_COLUMNS, LEAGUE_CELLS / LEAGUE_COLUMNS);
        for (const char *n : {"TableBox", "SB_TableBox", "NumbersBox", "SB_NumbersBox"}) screens.Add<PlainBox>(league, n);
        for (const char *n : {"UpArrow", "DownArrow", "LeftArrow", "RightArrow"}) screens.Add<SelectableButton>(league, n);
        screens.AddPanel("League", "LeagueBut");

        Panel *fixt = screens.AddPanel("Fixtures", "FixtTable");
        // Table1 holds the home club and Table3 the away club, which is why the highlighting test
        // looks at these two.
        for (const char *c : {"Table1", "Table2", "Table3"}) AddColumn(fixt, c, 1, FIXTURES_ROWS);
        for (const char *n : {"TableBox", "SB_TableBox"}) screens.Add<PlainBox>(fixt, n);
        for (const char *n : {"UpArrow", "DownArrow"}) screens.Add<SelectableButton>(fixt, n);

        screens.Add<TextBox>(screens.AddPanel("CupIntro", "CpIntroPnl"), "Text");

        screens.Add<TextBox>(screens.AddPanel("CupScore", "CSTitle"), "TitleBox");
        Panel *scores = screens.AddPanel("CupScore", "Scores");
        for (const char *n : {"TableBox", "ShadowBox"}) screens.Add<PlainBox>(scores, n);
        // Two cells a row in both blocks: Table1 has the home and the away club, Table2 their two
        // scores. There is no heading here, so results begin at row 0.
        AddColumn(scores, "Table1", 2, CUPSCORE_ROWS);
        AddColumn(scores, "Table2", 2, CUPSCORE_ROWS);
        for (const char *n : {"UpArrow", "DownArrow"}) screens.Add<SelectableButton>(scores, n);

        screens.Add<TextBox>(screens.AddPanel("PresetRule", "RuleTitle"), "Title");
        Panel *rules = screens.AddPanel("PresetRule", "RuleList");
        for (const char *n : {"TableBox", "SB_TableBox"}) screens.Add<PlainBox>(rules, n);
        // These boxes are numbered from 1 while the setting rows count from 0, so the box behind
        // row r is "SB_Table1_" followed by r + 1.
        for (int i = 1; i <= PRESETRULE_ROWS; i++)
            screens.Add<PlainBox>(rules, ("SB_Table1_" + std::to_string(i)).c_str());
        for (int r = 0; r < PRESETRULE_ROWS; r++) screens.Add<SettingButton>(rules, CellName("Table1", 0, r).c_str());

        Panel *scorers = screens.AddPanel("TopScorers", "ScorersList");
        AddColumn(scorers, "Table1", 1, TOPSCORERS_ROWS);
        AddColumn(scorers, "Table2", 1, TOPSCORERS_ROWS);
        for (const char *n : {"TableBox", "ShadowBox"}) screens.Add<PlainBox>(scorers, n);
        screens.Add<TextBox>(scorers, "NoGames");

        // Binding comes last, when the panels and gadgets of all six screens are in place. A
        // gadget a screen needs has to be added above this point.
        League_Bind(Screen_FindByName("League"));
        Fixtures_Bind(Screen_FindByName("Fixtures"));
        CupIntro_Bind(Screen_FindByName("CupIntro"));
        CupScore_Bind(Screen_FindByName("CupScore"));
        PresetRule_Bind(Screen_FindByName("PresetRule"));
        TopScorers_Bind(Screen_FindByName("TopScorers"));
    }
    // The panel's name is a parameter because it differs between the screens; the gadgets inside
    // bear the same names on each of them.
    void AddNextMatch(const char *screen, const char *panelName)
    {
        Panel *p = screens.AddPanel(screen, panelName);
        for (const char *n : {"Team1", "Team2", "Versus", "NextUp", "GameType"}) screens.Add<TextBox>(p, n);
        for (const char *n : {"SB_NextU", "SB_Team1", "SB_Team2", "SB_Group"}) screens.Add<PlainBox>(p, n);
    }
    void AddColumn(Panel *panel, const char *column, int columns, int rows)
    {
        for (int r = 0; r < rows; r++)
            for (int c = 0; c < columns; c++) {
                // Cells go in row by row. Each is 60 by 18 on a grid of 70 by 20 starting at (10,
                // 10), so column 2 of row 3 lies at (150, 70) and neighbours never overlap within
                // a block.
                TextBox *t = screens.Add<TextBox>(panel, CellName(column, c, r).c_str());
                t->SetSize(60.0f, 18.0f);
                t->SetPosition(10.0f + 70.0f * (float)c, 10.0f + 20.0f * (float)r);
            }
    }
    TextBox *Text(const char *screen, const char *panel, const std::string &gadget)
    {
        // Null when the gadget does not exist or is not a text box. The screen itself must exist,
        // as its pointer is used unchecked.
        return dynamic_cast<TextBox *>(Screen_FindByName(screen)->FindPanelGadget(panel, gadget.c_str()));
    }
    Gadget *G(const char *screen, const char *panel, const char *gadget)
    {
        return Screen_FindByName(screen)->FindPanelGadget(panel, gadget);
    }
    std::string Shown(const char *screen, const char *panel, const std::string &gadget)
    {
        // A missing gadget, one of another type and a hidden one all read "<hidden>", while a
        // visible box without text reads as an empty string. The row helpers rely on the
        // difference to tell the end of a table from an empty cell.
        TextBox *t = Text(screen, panel, gadget);
        if (!t || t->IsHidden()) return "<hidden>";
        return t->GetText() ? t->GetText() : "";
    }
    // The league table as shown: one line per visible row, "pos name pl w d l f a pts".
    std::vector<std::string> LeagueRows()
    {
        std::vector<std::string> out;
        // Starts at 1 to skip the headings and stops at the first hidden name, so the number of
        // lines is the number of visible rows counted from the top. A new league's first line
        // might be "1 Club A 0 0 0 0 0 0 0".
        for (int r = 1; r < LEAGUE_NAME_CELLS; r++) {
            if (Shown("League", "LeagueTable", CellName("Table1", 0, r)) == "<hidden>") break;
            std::string line = Shown("League", "LeagueTable", CellName("Numbers", 0, r)) + " " +
                               Shown("League", "LeagueTable", CellName("Table1", 0, r));
            for (int c = 0; c < LEAGUE_COLUMNS; c++) line += " " + Shown("League", "LeagueTable", CellName("Table2", c, r));
            out.push_back(line);
        }
        return out;
    }
    std::vector<std::string> CupResults()
    {
        std::vector<std::string> out;
        // One line per visible result, built as home club, home score, " - ", away score, away
        // club, for example "Club A 3 - 1 Club B". The tests search for the " - " to tell which
        // side a mark belongs to.
        for (int r = 0; r < CUPSCORE_ROWS; r++) {
            const std::string home = Shown("CupScore", "Scores", CellName("Table1", 0, r));
            if (home == "<hidden>") break;
            out.push_back(home + " " + Shown("CupScore", "Scores", CellName("Table2", 0, r)) + " - " +
                          Shown("CupScore", "Scores", CellName("Table2", 1, r)) + " " +
                          Shown("CupScore", "Scores", CellName("Table1", 1, r)));
        }
        return out;
    }
    // Looks up the fixture anew on each call, so it follows the competition as rounds are played.
    // Callers take null to mean that the human has no match to play.
    static uint8_t *HumanFixture() { return Competition_GetNextFixture(Competition_FindNextUserRound()); }
    // The human's next fixture given that score from the human's side.
    static void PlayHuman(int own, int other)
    {
        // The result is entered as home goals and away goals, so the two numbers are swapped when
        // the human club plays away: PlayHuman(0, 4) then enters 4 and 0. The tests also count on
        // the other matches of the round being played along with it.
        const uint8_t *f = HumanFixture();
        ASSERT_NE(f, nullptr);
        if (Competition_GetUserOfTeam(Competition_GetFixtureHome(f)) != -1) Competition_EnterResult(own, other);
        else Competition_EnterResult(other, own);
    }

    // world.Start is given pointers to both specs, so they are members. Being declared before the
    // world and the screens, they are also destroyed after them.
    WorldAttribSpec attrib;
    WorldNamesSpec names;
    TestWorld world;
    ScreenSet screens;
    ClubNameEntry savedNames[kClubs];
};

// ---- League

TEST_F(CompetitionHubTest, ALeagueStartsWithEveryClubAtZeroAndTheHumanRowHighlightedInEveryColumn)
{
    // Eight clubs fit on one page of nine rows, so the same set-up also shows the table without
    // scrolling.
    Start(COMPETITION_LEAGUE, 8);
    MakeScreens();
    ScreenStack_Push("League");
    EXPECT_EQ(Shown("League", "LeagueTable", "Table1"), "TEAM");
    EXPECT_EQ(Shown("League", "LeagueTable", "Numbers"), "POS");
    const char *headers[] = {"PL", "W", "D", "L", "F", "A", "PTS"};
    for (int c = 0; c < LEAGUE_COLUMNS; c++) EXPECT_EQ(Shown("League", "LeagueTable", CellName("Table2", c, 0)), headers[c]);
    const std::vector<std::string> rows = LeagueRows();
    ASSERT_EQ(rows.size(), 8u);
    for (int i = 0; i < 8; i++) {
        // The position comes first and has one digit here, so the first two characters must be the
        // row's number and a space. The seven zeros that follow are played, won, drawn, lost,
        // goals for, goals against and points.
        EXPECT_EQ(rows[i].substr(0, 2), std::to_string(i + 1) + " ");
        EXPECT_NE(rows[i].find(" 0 0 0 0 0 0 0"), std::string::npos) << rows[i];
    }
    // The human club's row is in the human colour in every column; others are not.
    int humanRows = 0;
    for (int r = 1; r <= 8; r++) {
        const bool human = Shown("League", "LeagueTable", CellName("Table1", 0, r)) == "Club A";
        humanRows += human;
        // The name, the position and the seven figures of one row are gathered together, so a
        // highlight that misses a single cell, or spills into another club's row, is caught.
        std::vector<TextBox *> cells = {Text("League", "LeagueTable", CellName("Table1", 0, r)),
                                        Text("League", "LeagueTable", CellName("Numbers", 0, r))};
        for (int c = 0; c < LEAGUE_COLUMNS; c++) cells.push_back(Text("League", "LeagueTable", CellName("Table2", c, r)));
        for (TextBox *t : cells) EXPECT_EQ(IsHumanColour(t), human) << r;
    }
    // Without this count the loop would also pass for a table in which "Club A" does not appear
    // and nothing is highlighted.
    EXPECT_EQ(humanRows, 1);
    // Nothing past the eighth row, no scrolling, one group: no arrows.
    EXPECT_EQ(Shown("League", "LeagueTable", CellName("Table1", 0, 9)), "<hidden>");
    // Column 6 is the points, the last one, so the row is hidden from its name to its far end.
    EXPECT_EQ(Shown("League", "LeagueTable", CellName("Table2", 6, 9)), "<hidden>");
    EXPECT_EQ(League_GetRowMax(), 0);
    for (const char *a : {"UpArrow", "DownArrow", "LeftArrow", "RightArrow"})
        EXPECT_TRUE(G("League", "LeagueTable", a)->IsHidden()) << a;
    // The next match: the human's fixture.
    const uint8_t *next = League_GetNextFixture();
    // An ASSERT, since the pointer is read just below. The same goes for the other fixture
    // pointers in these tests.
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(Shown("League", "NextMatch", "Team1"), WorldDb_GetClubName(Competition_GetFixtureHome(next)));
    EXPECT_EQ(Shown("League", "NextMatch", "Team2"), WorldDb_GetClubName(Competition_GetFixtureAway(next)));
    EXPECT_TRUE(Competition_GetFixtureHome(next) == Club(0) || Competition_GetFixtureAway(next) == Club(0));
    // The competition's name was given as "Harbour Cup"; the screen puts it in capitals.
    EXPECT_EQ(std::string(Screen_FindByName("League")->subtitle), "HARBOUR CUP");
}

TEST_F(CompetitionHubTest, AfterARoundEveryClubHasPlayedOnceAndPointsFollowTheResults)
{
    Start(COMPETITION_LEAGUE, 8);
    MakeScreens();
    ScreenStack_Push("League");
    PlayHuman(3, 1);
    // The result went straight into the competition while the table was on show. Covering the
    // league with another screen and popping that one makes it build its rows again.
    ScreenStack_Push("ContSelect");
    ScreenStack_Pop(1); // resumes the table
    const std::vector<std::string> rows = LeagueRows();
    ASSERT_EQ(rows.size(), 8u);
    // The rows on screen are compared with the table in its own order, so this checks the sorting
    // of the display as well as the figures.
    const CompetitionTableRow *table = Competition_GetLeagueTable();
    for (int i = 0; i < 8; i++) {
        const CompetitionTableRow &t = table[i];
        EXPECT_EQ(t.won + t.drawn + t.lost, 1);
        EXPECT_EQ(t.points, 3 * t.won + t.drawn);
        char expect[96];
        // The played column is a fixed 1 after one round. A club leading after a 3-1 win reads "1
        // Club A 1 1 0 0 3 1 3": position, name, played, won, drawn, lost, for, against, points.
        std::snprintf(expect, sizeof expect, "%d %s 1 %d %d %d %d %d %d", i + 1, t.name, t.won, t.drawn, t.lost,
                      t.goalsFor, t.goalsAgainst, t.points);
        EXPECT_EQ(rows[i], expect);
    }
}

TEST_F(CompetitionHubTest, TablesOfNineOrFewerNeverScrollLargerOnesScrollOneRowAtATime)
{
    for (int teams : {4, 8}) {
        SCOPED_TRACE(teams);
        Start(COMPETITION_LEAGUE, teams);
        MakeScreens();
        ScreenStack_Push("League");
        EXPECT_EQ(League_GetRowMax(), 0);
        // With a maximum of 0 a press must leave the first row where it is.
        League_ScrollDown(nullptr);
        EXPECT_EQ(League_GetFirstRow(), 0);
        screens.Free();
    }
    Start(COMPETITION_LEAGUE, 12);
    MakeScreens();
    ScreenStack_Push("League");
    // Twelve clubs less the nine rows of a page leave three steps.
    EXPECT_EQ(League_GetRowMax(), 3);
    EXPECT_EQ(LeagueRows().size(), 9u);
    EXPECT_TRUE(G("League", "LeagueTable", "UpArrow")->IsHidden());
    EXPECT_FALSE(G("League", "LeagueTable", "DownArrow")->IsHidden());
    League_ScrollDown(nullptr);
    EXPECT_EQ(League_GetFirstRow(), 1);
    EXPECT_EQ(LeagueRows()[0].substr(0, 2), "2 ");
    EXPECT_FALSE(G("League", "LeagueTable", "UpArrow")->IsHidden());
    // The first press moved to row 1; five more would reach 6 but stop at 3. From there the page
    // shows positions 4 to 12, which is why the last line begins with "12 ".
    for (int i = 0; i < 5; i++) League_ScrollDown(nullptr);
    EXPECT_EQ(League_GetFirstRow(), 3);
    EXPECT_TRUE(G("League", "LeagueTable", "DownArrow")->IsHidden());
    EXPECT_EQ(LeagueRows().back().substr(0, 3), "12 ");
    for (int i = 0; i < 5; i++) League_ScrollUp(nullptr);
    EXPECT_EQ(League_GetFirstRow(), 0);
    EXPECT_TRUE(G("League", "LeagueTable", "UpArrow")->IsHidden());
}

TEST_F(CompetitionHubTest, AGroupedTournamentShowsOneGroupAtATimeBehindTheSideArrows)
{
    // Eight clubs in two groups, so four to a group. The highest group index is then 1.
    Start(COMPETITION_CUP, 8, 1, 2, {0}, 1);
    MakeScreens();
    ScreenStack_Push("League");
    EXPECT_EQ(League_GetGroupMax(), 1);
    // The draw decides which group the human club is in, so the test reads the group and takes the
    // one arrow that leads away from it. Assuming group A would tie the test to one draw.
    const int first = League_GetGroup();
    char header[32];
    std::snprintf(header, sizeof header, "GROUP %c", 'A' + first);
    EXPECT_EQ(Shown("League", "LeagueTable", "Table1"), header);
    EXPECT_EQ(LeagueRows().size(), 4u);
    // The human's group comes first; the arrows lead to the other.
    EXPECT_EQ(Competition_GetTeamGroup(Club(0)), first);
    if (first == 0) {
        EXPECT_TRUE(G("League", "LeagueTable", "LeftArrow")->IsHidden());
        League_GroupRight(nullptr);
    } else {
        EXPECT_TRUE(G("League", "LeagueTable", "RightArrow")->IsHidden());
        League_GroupLeft(nullptr);
    }
    std::snprintf(header, sizeof header, "GROUP %c", 'A' + (1 - first));
    EXPECT_EQ(Shown("League", "LeagueTable", "Table1"), header);
    EXPECT_EQ(LeagueRows().size(), 4u);
    // The human club belongs to the first group shown, so a row with its name here would mean the
    // clubs had not changed with the heading.
    for (const std::string &row : LeagueRows()) EXPECT_EQ(row.find("Club A"), std::string::npos);
    EXPECT_EQ(G("League", "LeagueTable", "LeftArrow")->IsHidden(), League_GetGroup() == 0);
    EXPECT_EQ(G("League", "LeagueTable", "RightArrow")->IsHidden(), League_GetGroup() == 1);
}

TEST_F(CompetitionHubTest, LeagueContinuePlaysTheHumanFixtureOrSimulatesARoundWithoutOne)
{
    // Case 3: a human fixture: its sides and controls, then the controller choice.
    Start(COMPETITION_LEAGUE, 8);
    MakeScreens();
    ScreenStack_Push("League");
    // Taken before the continue, as the sides set by it are checked against this fixture.
    const uint8_t *next = League_GetNextFixture();
    ASSERT_NE(next, nullptr);
    League_OnContinue(nullptr);
    EXPECT_STREQ(Current(), "ContSelect");
    EXPECT_EQ(FrontEnd_GetSideTeam(0), Competition_GetFixtureHome(next));
    EXPECT_EQ(FrontEnd_GetSideTeam(1), Competition_GetFixtureAway(next));
    // Control is 1 for the human's side and 0 for the computer's, whichever of the two is at home.
    EXPECT_EQ(FrontEnd_GetSideControl(0), Competition_GetFixtureHome(next) == Club(0) ? 1 : 0);
    EXPECT_EQ(FrontEnd_GetSideControl(1), Competition_GetFixtureAway(next) == Club(0) ? 1 : 0);
    screens.Free();

    // Case 4: no human fixture: the round is simulated and the table follows.
    Start(COMPETITION_LEAGUE, 8, 1, 1, {});
    MakeScreens();
    ScreenStack_Push("League");
    // The round is remembered by its pointer; a different one afterwards shows that the
    // competition moved on.
    const uint8_t *round = Competition_GetCurrentRound();
    League_OnContinue(nullptr);
    EXPECT_STREQ(Current(), "League");
    EXPECT_NE(Competition_GetCurrentRound(), round);
    // A row that has not played has no " 1 " in it: the leader's position stands at the very start
    // of the line, without a space before it. After one match the played column supplies the
    // match.
    for (const std::string &row : LeagueRows()) EXPECT_NE(row.find(" 1 "), std::string::npos) << row;
}

TEST_F(CompetitionHubTest, AFinishedLeagueCongratulatesAHumanChampionAndOtherwiseEndsQuietly)
{
    for (bool humanLeads : {true, false}) {
        SCOPED_TRACE(humanLeads);
        // Every club human, or none: the leader is one or the other.
        Start(COMPETITION_LEAGUE, 4, 1, 1, humanLeads ? std::vector<int>{0, 1, 2, 3} : std::vector<int>{});
        // Plays the league to its end whoever the clubs belong to, so that the continue meets a
        // completed competition.
        Competition_SimulateRemaining();
        ASSERT_TRUE(Competition_IsCompleted());
        MakeScreens();
        ScreenStack_Push("League");
        // Read before the continue, because the quiet ending leaves no competition to ask.
        const int32_t leader = Competition_GetLeader();
        League_OnContinue(nullptr);
        if (humanLeads) {
            EXPECT_STREQ(Current(), "Congrats");
            EXPECT_EQ(Congrats_GetWinner(), leader);
        } else {
            EXPECT_STREQ(Current(), "TestScreen");
            // The quiet ending also clears the competition, beyond going back to the first screen.
            EXPECT_EQ(Competition_GetKind(), COMPETITION_NONE);
        }
        screens.Free();
    }
}

TEST_F(CompetitionHubTest, ATournamentKnockoutRoundGoesBackToTheFixturesOrToTheCommiserations)
{
    // Two groups with two qualifiers each send four clubs on, so the knockout stage opens with the
    // semi-finals.
    Start(COMPETITION_CUP, 8, 1, 2, {0}, 2);
    // Through the group stage: the human club wins every match.
    for (int guard = 0; guard < 10 && !Competition_IsCurrentRoundKnockout(); guard++) {
        // A 5-0 in each match brings the human club through its group for certain. The loop's
        // limit of ten rounds keeps a group stage that never ended from hanging the test, and the
        // assertion after it reports that case.
        if (HumanFixture()) PlayHuman(5, 0);
        else {
            // A round without a human match has no result to enter, so it is simulated and then
            // advanced by hand.
            Competition_SimulateCpuFixtures(0);
            Competition_AdvanceRound(GameData::GetCompetition());
        }
    }
    ASSERT_TRUE(Competition_IsCurrentRoundKnockout());
    MakeScreens();
    // The fixtures lie below the league, as the continue is expected to go back to them.
    ScreenStack_Push("Fixtures");
    ScreenStack_Push("League");
    // In a knockout round the league screen has no next match to show; the fixtures screen has it.
    EXPECT_TRUE(Text("League", "NextMatch", "Team1")->IsHidden());
    League_OnContinue(nullptr);
    EXPECT_STREQ(Current(), "Fixtures");
    // Beaten in the semi-final: no fixture left for the human.
    PlayHuman(0, 4);
    ScreenStack_Push("League");
    League_OnContinue(nullptr);
    EXPECT_STREQ(Current(), "Commiser");
}

TEST_F(CompetitionHubTest, QuittingAsksFirstAndNoKeepsTheCompetition)
{
    for (int origin : {0, ORIGIN_CUSTOM_CAREER}) {
        for (const char *screen : {"League", "Fixtures"}) {
            SCOPED_TRACE(screen);
            // strcmp gives 0 for a match, so "League" runs with a league and "Fixtures" with a
            // cup.
            Start(std::strcmp(screen, "League") ? COMPETITION_CUP : COMPETITION_LEAGUE, 8);
            Competition_SetOrigin(origin);
            MakeScreens();
            ScreenStack_Push(screen);
            Screen *s = Screen_FindByName(screen);
            // The back key returns 0 from the filter and raises a question. The screen stays up
            // until the answer comes.
            EXPECT_EQ(s->inputFilter(s, 0, SCREENINPUT_BACK), 0);
            ASSERT_TRUE(Popup_IsPending());
            EXPECT_STREQ(Popup_GetRequestLayout(), "Popup_YN");
            // The kind is read while the request is still pending, then passed to the handler
            // below as the popup's id.
            const int id = Popup_GetRequestKind();
            EXPECT_EQ(id, std::strcmp(screen, "League") ? FIXTURES_POPUP_QUIT : LEAGUE_POPUP_QUIT);
            Popup_OpenPending();
            // The handler is called directly in place of a press. Answer 2 is no and must change
            // nothing; answer 1 is yes and ends the competition. No is tried first, since after a
            // yes there would be nothing left to keep.
            s->popupClosedHandler(s, id, 2);
            EXPECT_STREQ(Current(), screen);
            EXPECT_NE(Competition_GetKind(), COMPETITION_NONE);
            s->popupClosedHandler(s, id, 1);
            EXPECT_STREQ(Current(), origin == ORIGIN_CUSTOM_CAREER ? "ManageCust" : "TestScreen");
            EXPECT_EQ(Competition_GetKind(), COMPETITION_NONE);
            screens.Free();
        }
    }
}

// ---- Fixtures

TEST_F(CompetitionHubTest, ACupsFixturesListItsTiesAndTheNextMatch)
{
    Start(COMPETITION_CUP, 8);
    MakeScreens();
    ScreenStack_Push("Fixtures");
    // Counts over all the rows the table has, so a stray extra line anywhere would show. Eight
    // clubs make four ties.
    int shown = 0;
    for (int r = 0; r < FIXTURES_ROWS; r++)
        if (Shown("Fixtures", "FixtTable", CellName("Table1", 0, r)) != "<hidden>") shown++;
    EXPECT_EQ(shown, 4);
    EXPECT_EQ(Fixtures_GetScrollMax(), 0);
    EXPECT_TRUE(G("Fixtures", "FixtTable", "UpArrow")->IsHidden());
    EXPECT_TRUE(G("Fixtures", "FixtTable", "DownArrow")->IsHidden());
    const uint8_t *next = Fixtures_GetNextFixture();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(Shown("Fixtures", "NextMatch", "Team1"), WorldDb_GetClubName(Competition_GetFixtureHome(next)));
    EXPECT_EQ(Shown("Fixtures", "NextMatch", "Team2"), WorldDb_GetClubName(Competition_GetFixtureAway(next)));
    EXPECT_EQ(Shown("Fixtures", "NextMatch", "GameType"), "STR_MATCHROUND_QUARTERFINAL");
    // The human's club is in its colour wherever it stands.
    for (int r = 0; r < 4; r++)
        for (const char *c : {"Table1", "Table3"}) {
            // The human club may be drawn at home or away, so both name columns are checked by
            // their text.
            TextBox *t = Text("Fixtures", "FixtTable", CellName(c, 0, r));
            EXPECT_EQ(IsHumanColour(t), std::string(t->GetText()) == "Club A");
        }
}

TEST_F(CompetitionHubTest, ATwoLeggedFirstLegListsEachTieOnceAndNamesTheLeg)
{
    // Two legs give the four ties eight matches, but the list must have one line per tie.
    Start(COMPETITION_CUP, 8, 2);
    MakeScreens();
    ScreenStack_Push("Fixtures");
    int shown = 0;
    std::vector<std::string> homes;
    for (int r = 0; r < FIXTURES_ROWS; r++) {
        const std::string h = Shown("Fixtures", "FixtTable", CellName("Table1", 0, r));
        if (h != "<hidden>") homes.push_back(h), shown++;
    }
    EXPECT_EQ(shown, 4);
    // Compares each pair of home clubs once, so a tie listed twice in place of another is noticed
    // even though the count stays at four.
    for (size_t i = 0; i < homes.size(); i++)
        for (size_t j = i + 1; j < homes.size(); j++) EXPECT_NE(homes[i], homes[j]);
    EXPECT_EQ(Shown("Fixtures", "NextMatch", "GameType"), "STR_MATCHROUND_QUARTERFINAL - LEG 1");
}

TEST_F(CompetitionHubTest, ThirtyTwoClubsScrollOneFixtureAtATimeAndTheArrowsLeaveAtTheEnds)
{
    Start(COMPETITION_CUP, 32);
    MakeScreens();
    ScreenStack_Push("Fixtures");
    // Thirty-two clubs make 16 first-round fixtures; what does not fit on a page is left to
    // scroll.
    EXPECT_EQ(Fixtures_GetScrollMax(), 16 - FIXTURES_SHOWN);
    Panel *table = Screen_FindByName("Fixtures")->FindPanel("FixtTable");
    Gadget *up = table->FindGadget("UpArrow"), *down = table->FindGadget("DownArrow");
    EXPECT_TRUE(up->IsHidden());
    EXPECT_FALSE(down->IsHidden());
    const std::string firstHome = Shown("Fixtures", "FixtTable", "Table1");
    const std::string secondHome = Shown("Fixtures", "FixtTable", CellName("Table1", 0, 1));
    // The focus is put on the arrow that is going to vanish, so that the later check can tell
    // whether the screen moved it away.
    table->SetFocus(down);
    Fixtures_ScrollDown(nullptr);
    EXPECT_EQ(Fixtures_GetScroll(), 1);
    EXPECT_EQ(Shown("Fixtures", "FixtTable", "Table1"), secondHome);
    EXPECT_FALSE(up->IsHidden());
    // More presses than there are steps, so the scroll has to stop at its maximum.
    for (int i = 0; i < 20; i++) Fixtures_ScrollDown(nullptr);
    EXPECT_EQ(Fixtures_GetScroll(), Fixtures_GetScrollMax());
    EXPECT_TRUE(down->IsHidden());
    EXPECT_NE(table->GetFocused(), down); // the focus left the hidden arrow
    for (int i = 0; i < 20; i++) Fixtures_ScrollUp(nullptr);
    EXPECT_EQ(Fixtures_GetScroll(), 0);
    EXPECT_TRUE(up->IsHidden());
    EXPECT_EQ(Shown("Fixtures", "FixtTable", "Table1"), firstHome);
    EXPECT_EQ(Shown("Fixtures", "FixtTable", CellName("Table1", 0, 9)), "<hidden>");
}

TEST_F(CompetitionHubTest, FixturesContinueSetsTheSidesOrSimulatesTheRoundIntoTheResults)
{
    Start(COMPETITION_CUP, 8);
    MakeScreens();
    ScreenStack_Push("Fixtures");
    const uint8_t *next = Fixtures_GetNextFixture();
    ASSERT_NE(next, nullptr);
    Fixtures_OnContinue(nullptr);
    EXPECT_STREQ(Current(), "ContSelect");
    EXPECT_EQ(GameData::GetCompetition()->rules.nextHumanClub, Club(0));
    EXPECT_EQ(FrontEnd_GetSideTeam(0), Competition_GetFixtureHome(next));
    // The sum is 1 when exactly one side is human, wherever the draw put it.
    EXPECT_EQ(FrontEnd_GetSideControl(0) + FrontEnd_GetSideControl(1), 1);
    screens.Free();

    Start(COMPETITION_CUP, 8, 1, 1, {});
    MakeScreens();
    ScreenStack_Push("Fixtures");
    // With no human club there is no next fixture and the panel is empty. The continue then
    // simulates the round and opens its four results.
    EXPECT_EQ(Fixtures_GetNextFixture(), nullptr);
    EXPECT_TRUE(Text("Fixtures", "NextMatch", "Team1")->IsHidden());
    Fixtures_OnContinue(nullptr);
    EXPECT_STREQ(Current(), "CupScore");
    EXPECT_EQ(CupResults().size(), 4u);
}

TEST_F(CompetitionHubTest, TheSaveReturnKindFollowsTheOriginAndTheCustomTeam)
{
    // Origin 0 gives no team whatever is selected. With origin 1 the selections -2 to -5 give 3 to
    // 6, which is 1 less the selection: 1 - (-4) = 5. With no team selected the kind is 6 as well.
    const struct {
        int origin, selected, kind;
    } cases[] = {{0, -2, SAVEFLOW_TEAM_NONE}, {0, CUSTOMTEAM_NONE_SELECTED, SAVEFLOW_TEAM_NONE},
                 {1, -2, 3},                 {1, -3, 4},
                 {1, -4, 5},                 {1, -5, 6},
                 {1, CUSTOMTEAM_NONE_SELECTED, 6}};
    for (const auto &c : cases)
        EXPECT_EQ(Fixtures_SaveReturnKind(c.origin, c.selected), c.kind) << c.origin << " " << c.selected;
}

TEST_F(CompetitionHubTest, TooltipButtonsMoveForTheLanguagesWithLongerTexts)
{
    Start(COMPETITION_CUP, 8);
    for (int language : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(language);
        // Set before the screen is built and entered, so that the layout is made for this
        // language. Each pass frees its screens and starts afresh.
        Language_SetLanguageId(language);
        MakeScreens();
        ScreenStack_Push("Fixtures");
        Panel *bar = Screen_FindByName("Fixtures")->FindPanel("Tooltip");
        const float w = bar->FindGadget("T1")->width;
        // With a width of 100 this is 299 - 138 - 15 = 146. T1 then stands at 166, and T0 at 166
        // for the longer languages or 106 for the others.
        const float x0 = 299.0f - (w + 38.0f) - 15.0f;
        // The languages with ids 1, 3 and 4 have the buttons lined up in two columns: T0 moves
        // right under T1, and T2 moves left from 445 to 385 under T3.
        const bool longer = language == 1 || language == 3 || language == 4;
        EXPECT_FLOAT_EQ(bar->FindGadget("T1")->x, x0 + 20.0f);
        EXPECT_FLOAT_EQ(bar->FindGadget("T1")->y, -25.0f);
        EXPECT_FLOAT_EQ(bar->FindGadget("T0")->x, longer ? x0 + 20.0f : x0 - 40.0f);
        EXPECT_FLOAT_EQ(bar->FindGadget("T2")->x, longer ? 385.0f : 445.0f);
        EXPECT_FLOAT_EQ(bar->FindGadget("T3")->x, 385.0f);
        EXPECT_EQ(bar->GetFocused(), bar->FindGadget("T1"));
        // Continue over quit, rules over save.
        auto *t1 = Gadget_AsSelectable(bar->FindGadget("T1"));
        auto *t3 = Gadget_AsSelectable(bar->FindGadget("T3"));
        // The links are checked by gadget id, as they decide where the pad moves the focus. They
        // stay the same in each language although the buttons move.
        EXPECT_EQ(t1->downId, bar->FindGadget("T0")->id);
        EXPECT_EQ(t1->rightId, bar->FindGadget("T3")->id);
        EXPECT_EQ(t3->downId, bar->FindGadget("T2")->id);
        screens.Free();
    }
}

// ---- CupIntro

TEST_F(CompetitionHubTest, TheCupIntroShowsTheNameWithoutAHeaderAndLeadsToTablesOrFixtures)
{
    Start(COMPETITION_CUP, 8);
    for (int toLeague : {0, 1}) {
        MakeScreens();
        // The flags are set before the screen is pushed; this one decides where its continue
        // leads.
        CupIntro_SetGoToLeague(toLeague);
        CupIntro_SetCustom(0);
        CupIntro_SetSection(1);
        ScreenStack_Push("CupIntro");
        EXPECT_EQ(Shown("CupIntro", "CpIntroPnl", "Text"), "HARBOUR CUP");
        Panel *header = Screen_FindByName("CupIntro")->FindPanel("Header");
        // MakeScreens gives this screen the same header as the others, so it is the screen that
        // has to hide it.
        EXPECT_FALSE(header->IsVisible());
        CupIntro_OnContinue(nullptr);
        EXPECT_STREQ(Current(), toLeague ? "League" : "Fixtures");
        screens.Free();
    }
}

// ---- CupScore

TEST_F(CompetitionHubTest, EachSideHasFourScoreFormats)
{
    // The aggregate in brackets appears for a second leg only, and "(P)" whenever penalties are
    // flagged. The sides differ in one case: the away score with an aggregate and no mark ends in
    // a space.
    const struct {
        int side, secondLeg, penalties;
        const char *text;
    } cases[] = {{0, 0, 0, "2"},         {0, 0, 1, "2 (P)"},     {0, 1, 0, "2 (5)"},  {0, 1, 1, "2 (5)(P)"},
                 {1, 0, 0, "2"},         {1, 0, 1, "2 (P)"},     {1, 1, 0, "2 (5) "}, {1, 1, 1, "2 (5)(P)"}};
    for (const auto &c : cases) {
        char out[CUPSCORE_SCORE_CHARS];
        CupScore_FormatScore(out, c.side, 2, 5, c.secondLeg, c.penalties);
        EXPECT_STREQ(out, c.text) << c.side << c.secondLeg << c.penalties;
    }
}

TEST_F(CompetitionHubTest, ResultsShowOnlyTheLatestLegAndMarkAShootOutOnlyWhenOneWasPlayed)
{
    Start(COMPETITION_CUP, 8, 2);
    MakeScreens();
    // The first legs: no aggregates, no marks.
    PlayHuman(1, 1);
    ScreenStack_Push("CupScore");
    // After a first leg an aggregate would only repeat the score, so no bracket may appear in any
    // row.
    std::vector<std::string> rows = CupResults();
    ASSERT_EQ(rows.size(), 4u);
    for (const std::string &r : rows) {
        EXPECT_EQ(r.find("("), std::string::npos) << r;
    }
    // The second legs: aggregates; the human's tie decided on penalties by hand.
    PlayHuman(1, 1);
    // Two draws of 1-1 leave the tie at 2-2. The test needs this fixture's record itself, to write
    // a shoot-out score into it.
    uint8_t *f = Competition_FindTeamFixture(Club(0));
    ASSERT_NE(f, nullptr);
    const bool humanHome = Competition_GetFixtureHome(f) == Club(0);
    // The human club gets 4 and its opponent 3, each in the byte for the side it plays on in this
    // leg.
    f[FIXTURE_HOME_SHOOTOUT] = humanHome ? 4 : 3;
    f[FIXTURE_AWAY_SHOOTOUT] = humanHome ? 3 : 4;
    // The results are already on show, so entering the screen again by hand makes it read the
    // changed bytes.
    CupScore_OnEnter(Screen_FindByName("CupScore"));
    rows = CupResults();
    ASSERT_EQ(rows.size(), 4u);
    int marked = 0;
    for (const std::string &r : rows) {
        EXPECT_NE(r.find(") - "), std::string::npos) << r; // both sides carry an aggregate
        if (r.find("(P)") != std::string::npos) {
            marked++;
            EXPECT_NE(r.find("Club A"), std::string::npos) << r;
            // The human side won it: the mark is on its side only.
            if (humanHome) {
                // At home the human's score stands before the dash, as in "Club A 1 (2)(P) - ".
                // Away, it is followed directly by the club's name.
                EXPECT_NE(r.find("(2)(P) - "), std::string::npos) << r;
            } else {
                EXPECT_NE(r.find("(2)(P) Club A"), std::string::npos) << r;
            }
        }
    }
    // Makes sure that the checks inside the loop ran, and for one tie alone.
    EXPECT_EQ(marked, 1);
}

TEST_F(CompetitionHubTest, SixteenResultsShowTwelveRowsAndScrollTheRest)
{
    Start(COMPETITION_CUP, 32, 1, 1, {});
    // With no human the round is simulated and advanced here, so the results screen opens on a
    // finished round of 16 matches. Twelve rows fit, which leaves four steps.
    Competition_SimulateCpuFixtures(0);
    Competition_AdvanceRound(GameData::GetCompetition());
    MakeScreens();
    ScreenStack_Push("CupScore");
    EXPECT_EQ(CupScore_GetResultCount(), 16);
    EXPECT_EQ(CupScore_GetScrollMax(), 4);
    EXPECT_EQ(CupResults().size(), 12u);
    Gadget *up = G("CupScore", "Scores", "UpArrow"), *down = G("CupScore", "Scores", "DownArrow");
    EXPECT_TRUE(up->IsHidden());
    EXPECT_FALSE(down->IsHidden());
    const std::string second = CupResults()[1];
    CupScore_ScrollDown(nullptr);
    // One step down brings the second result to the top, so the list moves by single rows and not
    // by pages.
    EXPECT_EQ(CupResults()[0], second);
    for (int i = 0; i < 10; i++) CupScore_ScrollDown(nullptr);
    EXPECT_TRUE(down->IsHidden());
    EXPECT_FALSE(up->IsHidden());
    // At the end of the list the page is still full: the scroll stops with the last result on the
    // bottom row.
    EXPECT_EQ(CupResults().size(), 12u);
    // Back does nothing here.
    Screen *s = Screen_FindByName("CupScore");
    // Returns 0 like the league's and the fixtures' filter, but without raising a question; the
    // continue is the way on.
    EXPECT_EQ(s->inputFilter(s, 0, SCREENINPUT_BACK), 0);
    EXPECT_STREQ(Current(), "CupScore");
    EXPECT_FALSE(Popup_IsPending());
}

TEST_F(CompetitionHubTest, CupScoreContinueGoesOnEndsOrCommiserates)
{
    // A human side beaten after a first leg still goes back to the fixtures.
    Start(COMPETITION_CUP, 8, 2);
    MakeScreens();
    // The continue goes back to this screen, so it must be on the stack before the results.
    ScreenStack_Push("Fixtures");
    PlayHuman(0, 3);
    ScreenStack_Push("CupScore");
    CupScore_OnContinue(nullptr);
    EXPECT_STREQ(Current(), "Fixtures");
    // Out after the second leg: the commiserations.
    PlayHuman(0, 3);
    // The human has lost both legs by now and has no fixture left, which is what separates this
    // continue from the one before.
    ScreenStack_Push("CupScore");
    CupScore_OnContinue(nullptr);
    EXPECT_STREQ(Current(), "Commiser");
    screens.Free();

    // A single-leg win goes on to the semi-finals.
    Start(COMPETITION_CUP, 8);
    MakeScreens();
    ScreenStack_Push("Fixtures");
    // The quarter-final. With the two wins further down the human club plays three rounds: eight
    // clubs, then four, then two.
    PlayHuman(3, 0);
    ScreenStack_Push("CupScore");
    CupScore_OnContinue(nullptr);
    EXPECT_STREQ(Current(), "Fixtures");
    EXPECT_EQ(Shown("Fixtures", "NextMatch", "GameType"), "STR_MATCHROUND_SEMIFINAL");
    // Winning the final: the congratulations.
    PlayHuman(3, 0);
    // The first of these two wins is the semi-final, this one the final.
    PlayHuman(3, 0);
    ScreenStack_Push("CupScore");
    CupScore_OnContinue(nullptr);
    EXPECT_STREQ(Current(), "Congrats");
    EXPECT_EQ(Congrats_GetWinner(), Club(0));
    screens.Free();

    // A computer winner while no human was ever knocked out ends quietly.
    Start(COMPETITION_CUP, 2, 1, 1, {});
    // A cup of two clubs has a single match, so one simulated round gives the winner.
    Competition_SimulateCpuFixtures(0);
    Competition_AdvanceRound(GameData::GetCompetition());
    ASSERT_NE(Competition_GetWinner(), -1);
    // With this origin the ending leads to "ManageCust", where a competition with origin 0 goes
    // back to "TestScreen".
    Competition_SetOrigin(ORIGIN_CUSTOM_CAREER);
    MakeScreens();
    ScreenStack_Push("CupScore");
    CupScore_OnContinue(nullptr);
    EXPECT_STREQ(Current(), "ManageCust");
    EXPECT_EQ(Competition_GetKind(), COMPETITION_NONE);
}

// ---- PresetRule and TopScorers

TEST_F(CompetitionHubTest, RulesShowFiveRowsForAGroupedCupAndTwoOtherwise)
{
    const struct {
        int kind, groups, fromFixtures;
        std::vector<std::string> titles;
    } cases[] = {
        {COMPETITION_CUP, 2, 1, {"NUM_OF_TEAMS", "NUM_OF_GROUPS", "TEAMS_PER_GROUP", "PLAY_EACH_TEAM", "QUALIFIERS"}},
        {COMPETITION_CUP, 1, 1, {"NUM_OF_TEAMS", "KNOCK_OUT"}},
        {COMPETITION_LEAGUE, 1, 0, {"NUM_OF_TEAMS", "PLAY_EACH_TEAM"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.titles.size());
        Start(c.kind, 8, 1, c.groups);
        MakeScreens();
        // The rules can be opened from either screen, and each has its own handler for it.
        ScreenStack_Push(c.fromFixtures ? "Fixtures" : "League");
        if (c.fromFixtures) Fixtures_OnRules(nullptr);
        else League_OnRules(nullptr);
        EXPECT_STREQ(Current(), "PresetRule");
        EXPECT_EQ(PresetRule_GetRowCount(), (int)c.titles.size());
        Panel *list = Screen_FindByName("PresetRule")->FindPanel("RuleList");
        for (int r = 0; r < PRESETRULE_ROWS; r++) {
            auto *row = dynamic_cast<SettingButton *>(list->FindGadget(CellName("Table1", 0, r).c_str()));
            const bool shown = r < (int)c.titles.size();
            EXPECT_EQ(row->IsHidden(), !shown);
            // Row r and its box r + 1 must be shown and hidden together.
            EXPECT_EQ(list->FindGadget(("SB_Table1_" + std::to_string(r + 1)).c_str())->IsHidden(), !shown);
            if (shown) {
                EXPECT_STREQ(row->GetText(), c.titles[r].c_str());
            }
        }
        auto *second = dynamic_cast<SettingButton *>(list->FindGadget(CellName("Table1", 0, 1).c_str()));
        // One item means that the setting has nothing to change to: the screen displays the rules
        // of a running competition. The value is the number of groups for a grouped cup and 1 in
        // the other two cases.
        ASSERT_EQ(second->GetItemCount(), 1);
        EXPECT_STREQ(second->items[0], c.groups > 1 ? "2" : "1");
        // Each row is 23 high with 5 between rows, plus 20 for the border. Five rows give 20 + 115
        // + 20 = 155 and two give 5 + 46 + 20 = 71.
        EXPECT_FLOAT_EQ(list->FindGadget("TableBox")->height, (float)(c.titles.size() * 5 - 5 + c.titles.size() * 23 + 20));
        screens.Free();
    }
}

TEST_F(CompetitionHubTest, RulesContinueRunsTheContinueOfTheScreenBelow)
{
    // No human club, so the continue of the fixtures screen has a visible effect of its own: it
    // simulates the round and opens the results.
    Start(COMPETITION_CUP, 8, 1, 1, {});
    MakeScreens();
    ScreenStack_Push("Fixtures");
    Fixtures_OnRules(nullptr);
    PresetRule_OnContinue(nullptr);
    EXPECT_STREQ(Current(), "CupScore"); // the fixtures screen's simulated round
    screens.Free();

    Start(COMPETITION_LEAGUE, 8, 1, 1, {});
    MakeScreens();
    ScreenStack_Push("League");
    League_OnRules(nullptr);
    // The scorers are reached by way of the rules here, and their continue must still end up at
    // the league's.
    PresetRule_OnStanding(nullptr);
    EXPECT_STREQ(Current(), "TopScorers");
    const uint8_t *round = Competition_GetCurrentRound();
    TopScorers_OnContinue(nullptr); // the league's: the round simulated
    EXPECT_NE(Competition_GetCurrentRound(), round);
}

TEST_F(CompetitionHubTest, TopScorersListNamesAndGoalsOrTheNoGamesLine)
{
    Start(COMPETITION_LEAGUE, 8);
    MakeScreens();
    ScreenStack_Push("League");
    League_OnRules(nullptr);
    PresetRule_OnStanding(nullptr);
    EXPECT_STREQ(Current(), "TopScorers");
    // Nobody has scored yet, so the line stands in place of both columns.
    EXPECT_EQ(Shown("TopScorers", "ScorersList", "NoGames"), "NO_GAMES");
    EXPECT_EQ(Shown("TopScorers", "ScorersList", "Table1"), "<hidden>");
    EXPECT_EQ(Shown("TopScorers", "ScorersList", "Table2"), "<hidden>");

    // Goals for a human club's player and a computer club's.
    const int32_t human = 0 * 16 + 9, other = 3 * 16 + 9;
    // Players come 16 to a club, so id 9 belongs to club entry 0, the human's, and id 3 * 16 + 9 =
    // 57 to entry 3, a computer club.
    Competition_AddPlayerGoals(human, 3, STAGE_LEAGUE_WEEK);
    Competition_AddPlayerGoals(other, 2, STAGE_LEAGUE_WEEK);
    // The goals were added while the screen was open; entering it again builds the list from them.
    TopScorers_OnEnter(Screen_FindByName("TopScorers"));
    EXPECT_EQ(Shown("TopScorers", "ScorersList", "NoGames"), "<hidden>");
    char name[TOPSCORERS_NAME_CHARS + 1];
    // The buffer has one character more than the longest name, for the closing zero.
    TopScorers_FormatName(human, name);
    EXPECT_STREQ(name, "F9.P9");
    EXPECT_EQ(Shown("TopScorers", "ScorersList", "Table1"), "F9.P9");
    EXPECT_EQ(Shown("TopScorers", "ScorersList", "Table2"), "3");
    EXPECT_TRUE(IsHumanColour(Text("TopScorers", "ScorersList", "Table1")));
    EXPECT_EQ(Shown("TopScorers", "ScorersList", CellName("Table1", 0, 1)), "F57.P57");
    EXPECT_FALSE(IsHumanColour(Text("TopScorers", "ScorersList", CellName("Table1", 0, 1))));
    EXPECT_EQ(Shown("TopScorers", "ScorersList", CellName("Table1", 0, 2)), "<hidden>");

    // "VIEW_TABLES" goes back once; a second press does nothing.
    TopScorers_OnViewTables(nullptr);
    EXPECT_STREQ(Current(), "League");
    // Pushed straight over the league this time, without going through the rules; the call that
    // follows must leave the scorers on top.
    ScreenStack_Push("TopScorers");
    TopScorers_OnViewTables(nullptr);
    EXPECT_STREQ(Current(), "TopScorers");
}

TEST_F(CompetitionHubTest, AScorerWithAnIdBelowOneIsInTheHumanColourWhateverHisClub)
{
    // Club 0 is the computer's here; its player 0 is an id below 1.
    Start(COMPETITION_LEAGUE, 8, 1, 1, {1});
    // Ids 0 and 1 are both in club entry 0, which is not human here, so the club cannot explain
    // the difference in colour between the two rows.
    Competition_AddPlayerGoals(0, 2, STAGE_LEAGUE_WEEK);
    Competition_AddPlayerGoals(1, 1, STAGE_LEAGUE_WEEK);
    MakeScreens();
    ScreenStack_Push("League");
    League_OnRules(nullptr);
    PresetRule_OnStanding(nullptr);
    EXPECT_EQ(Shown("TopScorers", "ScorersList", "Table1"), "F0.P0");
    EXPECT_TRUE(IsHumanColour(Text("TopScorers", "ScorersList", "Table1")));
    EXPECT_TRUE(IsHumanColour(Text("TopScorers", "ScorersList", "Table2")));
    EXPECT_EQ(Shown("TopScorers", "ScorersList", CellName("Table1", 0, 1)), "F1.P1");
    EXPECT_FALSE(IsHumanColour(Text("TopScorers", "ScorersList", CellName("Table1", 0, 1))));
}

TEST_F(CompetitionHubTest, AScorersNameIsCutAtSeventeenCharactersAndAnUnknownPlayerShowsHisSurnameOnly)
{
    char name[TOPSCORERS_NAME_CHARS + 1];
    TopScorers_FormatName(5, name);
    // The full name would be "F5.Fitzwilliamsonxyz", 20 characters. The first 17 are "F5." and the
    // 14 letters up to the "n".
    EXPECT_STREQ(name, "F5.Fitzwilliamson");
    // No first name for an id the world database does not hold.
    const int32_t unknown = 16 * kClubs + 100;
    // 16 * 32 + 100 is 612, well past the last player, 511. The check makes sure the id really is
    // unknown before the name is judged.
    ASSERT_FALSE(WorldDb_IsValidPlayer(unknown));
    TopScorers_FormatName(unknown, name);
    EXPECT_EQ(std::string(name), WorldDb_GetPlayerSurname(unknown));
    // The dot joins the first name to the surname, so its absence shows that no first part was
    // written.
    EXPECT_EQ(std::string(name).find('.'), std::string::npos);
}

// ---- outside data

TEST_F(CompetitionHubTest, FortyEightTeamsWithPercentNamesStayInTheirCellsAndShowAsText)
{
    Start(COMPETITION_LEAGUE, 32);
    // Names that look like printf formats. Used as a format string they would not come out as
    // written, so finding them letter for letter in the rows shows that they are handled as plain
    // text.
    for (int i = 0; i < kClubs; i++) WorldDb_RenameClub(Club(i), i % 2 ? "%s%n%s" : "100% Rovers %d");
    // Sixteen more teams than a start makes, as a loaded record may hold.
    for (int i = kClubs; i < TOURNAMENT_MAX_TEAMS; i++) ASSERT_EQ(Competition_AddTeam(Club(i)), 1);
    ASSERT_EQ(Competition_GetTeamCount(), TOURNAMENT_MAX_TEAMS);
    // The competition's name gets the same treatment; it is expected in the subtitle in capitals
    // and otherwise unchanged.
    Competition_SetName("%s%s%n 100%");
    MakeScreens();
    ScreenStack_Push("League");
    EXPECT_EQ(League_GetRowMax(), TOURNAMENT_MAX_TEAMS - LEAGUE_SHOWN);
    const std::vector<std::string> rows = LeagueRows();
    ASSERT_EQ(rows.size(), (size_t)LEAGUE_SHOWN);
    for (const std::string &r : rows)
        EXPECT_TRUE(r.find("%s%n%s") != std::string::npos || r.find("100% Rovers %d") != std::string::npos) << r;
    // With 48 teams and nine rows there are 39 steps, so 60 presses run into the end and the last
    // line is position 48.
    for (int i = 0; i < 60; i++) League_ScrollDown(nullptr);
    EXPECT_EQ(League_GetFirstRow(), TOURNAMENT_MAX_TEAMS - LEAGUE_SHOWN);
    EXPECT_EQ(LeagueRows().back().substr(0, 3), "48 ");
    EXPECT_EQ(std::string(Screen_FindByName("League")->subtitle), "%S%S%N 100%");

    // The fixtures of the whole season are more than the list holds.
    ScreenStack_Push("Fixtures");
    // The list stops at a fixed number of entries, so the scroll range follows from that limit and
    // not from the number of fixtures in the season.
    EXPECT_EQ(Fixtures_GetScrollMax(), COMPETITION_LIST_ENTRIES - FIXTURES_SHOWN);
    for (int i = 0; i < 60; i++) Fixtures_ScrollDown(nullptr);
    EXPECT_EQ(Fixtures_GetScroll(), COMPETITION_LIST_ENTRIES - FIXTURES_SHOWN);
    EXPECT_EQ(Shown("Fixtures", "FixtTable", CellName("Table1", 0, FIXTURES_SHOWN)), "<hidden>");

    // Unplayed fixtures give no results; the rules and scorers show what there is.
    ScreenStack_Push("CupScore");
    // No match has been played, so the screen must cope with an empty result list.
    EXPECT_EQ(CupScore_GetResultCount(), 0);
    EXPECT_TRUE(CupResults().empty());
    // The handlers are called directly, one after the other, while the results screen is on top.
    Fixtures_OnRules(nullptr);
    PresetRule_OnStanding(nullptr);
    EXPECT_EQ(Shown("TopScorers", "ScorersList", "NoGames"), "NO_GAMES");
}

} // namespace
