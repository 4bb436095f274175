// The competition hubs as a player meets them, through the game's own start
// on the offscreen GL device, by the keyboard: an 8-club league with one
// human club (started as the selection screens start one) on its table,
// with the score-entry switch on its first round's squads confirmed with
// Shift held, the result typed in on the score-entry screen that this
// opens in place of the match,
// the table again and "CONTINUE" into the controller choice; then an 8-club
// cup: its opening, the fixtures, the rules summary, the top scorers and
// back, the results after the human's win, the semi-finals, and the
// commiserations after the human's defeat, his club highlighted among the
// clubs out. Each screen's frame is read
// back and looked at.
#include "Core/text/Language.h"
#include "game/data/ClubNameTable.h"
#include "game/data/Competition.h"
#include "game/data/GameData.h"
#include "game/data/WorldDb.h"
#include "game/screens/Commiser.h"
#include "game/screens/CupIntro.h"
#include "game/screens/ContSelect.h"
#include "game/screens/CupScore.h"
#include "game/screens/Fixtures.h"
#include "game/screens/League.h"
#include "game/screens/PresetRule.h"
#include "game/screens/SquadSelect.h"
#include "game/screens/StartScrn.h"
#include "game/screens/TestScreen.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/gadgets/SettingButton.h"
#include "game/ui/gadgets/TextBox.h"
#include "platform/input/InputKeys.h"
#include "tests/support/GlFixture.h"
#include "tests/support/KeyWalk.h"
#include "tests/support/GlFrontEndRun.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr const char *kLeagueName = "Harbour League";
constexpr const char *kCupName = "Harbour Cup";

const char *Current()
{
    Screen *s = ScreenStack_GetCurrentScreen();
    return s ? s->name : "";
}

void Save(const char *name)
{
    if (::testing::Test::HasFailure() || getenv("TW_SAVE_FE_GRABS"))
        GlFixture_SaveBitmap(TestPaths_BuildFile(std::string("test-output/") + name));
}

std::string Upper(const char *text)
{
    std::string s = text;
    for (char &c : s) c = (char)std::toupper((unsigned char)c);
    return s;
}

TextBox *Text(Screen *s, const char *panel, const std::string &gadget)
{
    return dynamic_cast<TextBox *>(s->FindPanelGadget(panel, gadget.c_str()));
}
std::string Cell(const char *column, int c, int r)
{
    if (c == 0 && r == 0) return column;
    char name[48];
    std::snprintf(name, sizeof name, "%s_%02d_%02d", column, c, r);
    return name;
}
bool Shows(TextBox *t) { return t && !t->IsHidden() && t->GetText() && t->GetText()[0]; }

// Every text and setting item the screen shows has been found.
void ExpectNoMissingTexts(Screen *s)
{
    const char *missing = "!!String Not Found!!";
    for (int i = 0; i < s->panelRecordCount; i++) {
        Panel *p = s->panels[i];
        for (int g = 0; g < p->gadgetCount; g++) {
            if (TextBox *t = dynamic_cast<TextBox *>(p->gadgets[g]))
                if (t->GetText() && !t->IsHidden()) {
                    EXPECT_STRNE(t->GetText(), missing) << s->name << " " << p->name;
                }
            if (SettingButton *b = dynamic_cast<SettingButton *>(p->gadgets[g]))
                for (int k = 0; k < b->GetItemCount(); k++) {
                    EXPECT_STRNE(b->items[k], missing) << s->name << " " << p->name;
                }
        }
    }
}

int32_t Club(int entry) { return ClubNameTable_GetEntry(entry)->clubId; }

// A competition of the first eight clubs of the name table, entry 0 human,
// as the selection screens start one.
void StartCompetition(int kind, const char *name)
{
    CompetitionRules rules;
    Competition_InitRules(&rules);
    rules.kind = kind;
    rules.teamCount = 8;
    rules.legs = 1;
    rules.groupCount = 1;
    rules.qualifiers = 1;
    rules.displayType = 1;
    std::snprintf(rules.name, sizeof rules.name, "%s", name);
    for (int i = 0; i < 8; i++) rules.teams[i] = {Club(i), i == 0 ? 1 : 0};
    EXPECT_EQ(Competition_Start(GameData::GetCompetition(), &rules), COMPSTART_OK);
    Competition_DestroyRules(&rules);
    Competition_SetDisplayType(1);
    GameData::GetCompetition()->rules.nextHumanClub = Club(0);
}

// The human's next fixture entered with that score from its side.
void PlayHuman(int own, int other)
{
    const uint8_t *f = Competition_GetNextFixture(Competition_FindNextUserRound());
    ASSERT_NE(f, nullptr);
    if (Competition_GetFixtureHome(f) == Club(0)) Competition_EnterResult(own, other);
    else Competition_EnterResult(other, own);
}

int CountShown(Screen *s, const char *panel, const char *column, int columns, int rows, int c)
{
    int n = 0;
    for (int r = 0; r < rows; r++) n += Shows(Text(s, panel, Cell(column, c, r)));
    (void)columns;
    return n;
}

TEST(CompetitionHubWalkGl, LeagueAndCupHubsByKeyboard)
{
    enum Step {
        WAIT_START, MENU, LEAGUE, TO_CONTSELECT, PLACED, ARROWS, CONDITIONS, SQUADS, ENTRY, ENTRY_RIGHT, ENTRY_CHOSEN, ENTERED, LEAGUE_AGAIN, CONTSELECT, CUPINTRO, FIXTURES, ON_RULES, RULES,
        SCORERS, BACK_ON_FIXTURES, RESULTS, SEMIS, RESULTS_LOST, DONE
    };
    constexpr int kScreenFrames = 3, kKeyFrames = 1;
    int step = WAIT_START, wait = 0, settled = 0, need = kScreenFrames;
    std::vector<uint32_t> previous;
    std::string expectedName;
    int32_t nextHome = -1, nextAway = -1, entryHome = -1, entryAway = -1;
    const uint8_t *entryFixture = nullptr;
    int humanSide = 0;
    bool shiftHeld = false;
    auto press = [&](int key, int settle) {
        GlFrontEndRun_HoldKeys({key});
        wait = 1;
        settled = 0;
        need = settle;
    };
    auto settle = [&](int frames) {
        settled = 0;
        need = frames;
    };
    // Each screen: drawn, unlike the one before, the competition's name in
    // the header (the cup's opening hides the header and shows the name
    // itself).
    auto look = [&](Screen *s, const char *grab, bool header = true) {
        const std::vector<uint32_t> px = GlFixture_ReadBackBuffer();
        EXPECT_GT(KeyWalk_Lit(px), 0.2) << Current();
        EXPECT_NE(px, previous) << Current();
        if (header) {
            EXPECT_EQ(std::string(s->subtitle ? s->subtitle : ""), expectedName) << Current();
            TextBox *sub = Text(s, "Header", "SubtitleText");
            EXPECT_TRUE(sub && sub->GetText() && expectedName == sub->GetText()) << Current();
            // The subtitle stands on the title's line, after the title.
            if (sub) {
                const int x0 = (int)sub->x, x1 = std::min(640, (int)(sub->x + sub->textWidth));
                EXPECT_GT(KeyWalk_LinePixels(px, x0, x1, 24, 46), 20) << Current();
            }
        }
        ExpectNoMissingTexts(s);
        previous = px;
        Save(grab);
    };
    auto focusedName = [](Screen *s) -> std::string {
        Panel *p = s->GetPortPanelRecord(0);
        Gadget *g = p ? p->GetFocused() : nullptr;
        if (!g) return "";
        for (int i = 0; i < p->gadgetCount; i++)
            if (p->gadgets[i] == g) return std::string(p->name) + "." + std::to_string(i);
        return p->name;
    };
    (void)focusedName;
    std::string error;
    GlFrontEndRun_UseKeyboard();
    GlFrontEndRunResult r = GlFrontEndRun_Play(3000, [&](int, int after) {
        if (!after) {
            if (wait == 1) wait = 2;
            else if (wait == 2) {
                if (shiftHeld) GlFrontEndRun_HoldKeys({KEY_LEFT_SHIFT});
                else GlFrontEndRun_HoldKeys({});
                wait = 0;
            }
            return true;
        }
        Screen *s = ScreenStack_GetCurrentScreen();
        if (!s || wait || ScreenStack_IsCurrentScreenBusy() || ++settled < need) return true;
        switch (step) {
        case WAIT_START:
            if (std::strcmp(Current(), "StartScrn") != 0 || StartScrn_GetFrameCount() <= STARTSCRN_TEXT_FRAMES) return true;
            previous = GlFixture_ReadBackBuffer();
            press(KEY_RETURN, kScreenFrames);
            step = MENU;
            return true;
        case MENU:
            if (std::strcmp(Current(), "TestScreen") != 0) return true;
            StartCompetition(COMPETITION_LEAGUE, kLeagueName);
            expectedName = Upper(kLeagueName);
            ScreenStack_Push("League");
            settle(kScreenFrames);
            step = LEAGUE;
            return true;
        case LEAGUE: {
            EXPECT_STREQ(Current(), "League");
            look(s, "hub-league.bmp");
            EXPECT_EQ(CountShown(s, "LeagueTable", "Table1", 1, 12, 0), 9); // header and eight clubs
            int human = 0;
            for (int row = 1; row <= 8; row++) {
                TextBox *name = Text(s, "LeagueTable", Cell("Table1", 0, row));
                EXPECT_TRUE(Shows(name)) << row;
                EXPECT_EQ(std::string(Text(s, "LeagueTable", Cell("Numbers", 0, row))->GetText()), std::to_string(row));
                for (int c = 0; c < 7; c++) EXPECT_STREQ(Text(s, "LeagueTable", Cell("Table2", c, row))->GetText(), "0");
                if (name && (name->colour & 0xFFFFFFu) == (FIXTURES_HUMAN_COLOUR & 0xFFFFFFu)) {
                    human++;
                    EXPECT_STREQ(name->GetText(), WorldDb_GetClubName(Club(0)));
                }
            }
            EXPECT_EQ(human, 1);
            const uint8_t *next = League_GetNextFixture();
            EXPECT_NE(next, nullptr);
            if (!next) return false;
            EXPECT_STREQ(Text(s, "NextMatch", "Team1")->GetText(), WorldDb_GetClubName(Competition_GetFixtureHome(next)));
            EXPECT_STREQ(Text(s, "NextMatch", "Team2")->GetText(), WorldDb_GetClubName(Competition_GetFixtureAway(next)));
            // The result goes in on the score-entry screen: with the switch
            // on, the squads confirmed with Shift held open it in place of
            // the match.
            entryFixture = next;
            entryHome = Competition_GetFixtureHome(next);
            entryAway = Competition_GetFixtureAway(next);
            ScoreEntrySwitch = 1;
            EXPECT_EQ(FrontEnd_IsScoreEntryArmed(), 0);
            press(KEY_RETURN, kScreenFrames); // "CONTINUE" has the focus
            step = TO_CONTSELECT;
            return true;
        }
        case TO_CONTSELECT:
            EXPECT_STREQ(Current(), "ContSelect");
            if (std::strcmp(Current(), "ContSelect") != 0) return false;
            EXPECT_EQ(FrontEnd_GetSideTeam(0), entryHome);
            EXPECT_EQ(FrontEnd_GetSideTeam(1), entryAway);
            humanSide = entryHome == Club(0) ? 0 : 1;
            EXPECT_EQ(FrontEnd_GetSideControl(humanSide), 1);
            press(humanSide == 0 ? KEY_LEFT : KEY_RIGHT, kKeyFrames);
            step = PLACED;
            return true;
        case PLACED:
            EXPECT_EQ(ContSelect_GetPortPlace(0), humanSide == 0 ? CONTPLACE_HOME_1 : CONTPLACE_AWAY_1);
            press(KEY_RETURN, kKeyFrames);
            step = ARROWS;
            return true;
        case ARROWS:
            press(KEY_RETURN, kScreenFrames);
            step = CONDITIONS;
            return true;
        case CONDITIONS: {
            EXPECT_STREQ(Current(), "MatchCond");
            if (std::strcmp(Current(), "MatchCond") != 0) return false;
            Panel *footer = s->FindPanel("Tooltip");
            EXPECT_NE(footer, nullptr);
            if (!footer) return false;
            EXPECT_EQ(s->SetPortPanel(footer, 0), 0);
            footer->SetFocus(footer->FindGadget("T1")); // "DONE"
            press(KEY_RETURN, kScreenFrames);
            step = SQUADS;
            return true;
        }
        case SQUADS: {
            EXPECT_STREQ(Current(), "SquadSelect");
            if (std::strcmp(Current(), "SquadSelect") != 0) return false;
            EXPECT_EQ(SquadSelect_IsSideDone(1 - humanSide), 1); // the computer's squad
            Gadget *ok = SquadSelect_GetConfirmBox(humanSide);
            Panel *info = nullptr;
            for (int i = 0; ok && i < s->panelRecordCount; i++)
                for (int g = 0; g < s->panels[i]->gadgetCount; g++)
                    if (s->panels[i]->gadgets[g] == ok) info = s->panels[i];
            EXPECT_NE(info, nullptr);
            if (!info) return false;
            EXPECT_EQ(s->SetPortPanel(info, 0), 0);
            info->SetFocus(ok);
            // Return on the confirm box with Shift held until the squads
            // are done.
            shiftHeld = true;
            GlFrontEndRun_HoldKeys({KEY_LEFT_SHIFT, KEY_RETURN});
            wait = 1;
            settle(kScreenFrames);
            step = ENTRY;
            return true;
        }
        case ENTRY: {
            EXPECT_STREQ(Current(), "GmeScTool");
            if (std::strcmp(Current(), "GmeScTool") != 0) return false;
            shiftHeld = false;
            GlFrontEndRun_HoldKeys({});
            look(s, "hub-score-entry.bmp", false);
            EXPECT_STREQ(Text(s, "GamScores", "HomeTeamName")->GetText(), WorldDb_GetClubName(entryHome));
            EXPECT_STREQ(Text(s, "GamScores", "AwayTeamName")->GetText(), WorldDb_GetClubName(entryAway));
            for (const char *name : {"Team1Score", "Team2Score"}) {
                SettingButton *list = dynamic_cast<SettingButton *>(s->FindPanelGadget("GamScores", name));
                EXPECT_TRUE(list && list->GetItemCount() == 100 && !std::strcmp(list->items[0], "  0") &&
                            !std::strcmp(list->items[99], " 99"))
                    << name;
            }
            // The home list has the focus: two steps right make it 2.
            EXPECT_EQ(s->GetFocusedGadget(), s->FindPanelGadget("GamScores", "Team1Score"));
            press(KEY_RIGHT, kKeyFrames);
            step = ENTRY_RIGHT;
            return true;
        }
        case ENTRY_RIGHT:
            press(KEY_RIGHT, kKeyFrames);
            step = ENTRY_CHOSEN;
            return true;
        case ENTRY_CHOSEN:
            press(KEY_RETURN, kScreenFrames);
            step = ENTERED;
            return true;
        case ENTERED: {
            EXPECT_STREQ(Current(), "MatchScore");
            const uint8_t *played = entryFixture;
            if (played) {
                EXPECT_EQ(played[FIXTURE_HOME_GOALS], 2);
                EXPECT_EQ(played[FIXTURE_AWAY_GOALS], 0);
            }
            EXPECT_EQ(FrontEnd_IsScoreEntryArmed(), 0);
            // The result screen shows the entered score beside the clubs.
            for (int side = 0; side < 2; side++) {
                TextBox *line = Text(s, "PMTeams", side == 0 ? "Team1" : "Team2");
                const std::string expected =
                    Upper(WorldDb_GetClubName(side == 0 ? entryHome : entryAway)) + "   " + (side == 0 ? "2" : "0");
                EXPECT_TRUE(line && line->GetText() && expected == line->GetText()) << side;
            }
            ScreenStack_GoBack("League");
            settle(kScreenFrames);
            step = LEAGUE_AGAIN;
            return true;
        }
        case LEAGUE_AGAIN: {
            EXPECT_STREQ(Current(), "League");
            look(s, "hub-league-round1.bmp");
            const CompetitionTableRow *table = Competition_GetLeagueTable();
            for (int row = 1; row <= 8; row++) {
                const CompetitionTableRow &t = table[row - 1];
                EXPECT_STREQ(Text(s, "LeagueTable", Cell("Table1", 0, row))->GetText(), t.name);
                EXPECT_STREQ(Text(s, "LeagueTable", Cell("Table2", 0, row))->GetText(), "1") << row;
                EXPECT_EQ(std::string(Text(s, "LeagueTable", Cell("Table2", 6, row))->GetText()),
                          std::to_string(3 * t.won + t.drawn))
                    << row;
            }
            // The entered 2-0 on the two clubs' lines: won, lost, goals for
            // and against, points.
            int linesSeen = 0;
            for (int row = 1; row <= 8; row++) {
                const char *name = Text(s, "LeagueTable", Cell("Table1", 0, row))->GetText();
                const bool home = !std::strcmp(name, WorldDb_GetClubName(entryHome));
                if (!home && std::strcmp(name, WorldDb_GetClubName(entryAway)) != 0) continue;
                linesSeen++;
                const char *expected[7] = {"1", home ? "1" : "0", "0", home ? "0" : "1", home ? "2" : "0", home ? "0" : "2",
                                           home ? "3" : "0"};
                for (int c = 0; c < 7; c++)
                    EXPECT_STREQ(Text(s, "LeagueTable", Cell("Table2", c, row))->GetText(), expected[c]) << name << " " << c;
            }
            EXPECT_EQ(linesSeen, 2);
            const uint8_t *next = League_GetNextFixture();
            EXPECT_NE(next, nullptr);
            if (!next) return false;
            nextHome = Competition_GetFixtureHome(next);
            nextAway = Competition_GetFixtureAway(next);
            press(KEY_RETURN, kScreenFrames); // "CONTINUE" has the focus
            step = CONTSELECT;
            return true;
        }
        case CONTSELECT:
            EXPECT_STREQ(Current(), "ContSelect");
            EXPECT_EQ(FrontEnd_GetSideTeam(0), nextHome);
            EXPECT_EQ(FrontEnd_GetSideTeam(1), nextAway);
            EXPECT_EQ(FrontEnd_GetSideControl(0), nextHome == Club(0) ? 1 : 0);
            EXPECT_EQ(FrontEnd_GetSideControl(1), nextAway == Club(0) ? 1 : 0);
            previous = GlFixture_ReadBackBuffer();
            // The cup, started as its selection screen starts it.
            ScreenStack_GoBack("TestScreen");
            StartCompetition(COMPETITION_CUP, kCupName);
            expectedName = Upper(kCupName);
            CupIntro_SetGoToLeague(Competition_IsGroupRoundPlayed() != 0);
            CupIntro_SetCustom(0);
            CupIntro_SetSection(1);
            ScreenStack_Push("CupIntro");
            settle(kScreenFrames);
            step = CUPINTRO;
            return true;
        case CUPINTRO: {
            EXPECT_STREQ(Current(), "CupIntro");
            look(s, "hub-cupintro.bmp", false);
            TextBox *name = Text(s, "CpIntroPnl", "Text");
            EXPECT_TRUE(name && name->GetText() && expectedName == name->GetText());
            EXPECT_FALSE(s->FindPanel("Header")->IsVisible());
            press(KEY_RETURN, kScreenFrames);
            step = FIXTURES;
            return true;
        }
        case FIXTURES: {
            EXPECT_STREQ(Current(), "Fixtures");
            look(s, "hub-fixtures.bmp");
            EXPECT_EQ(CountShown(s, "FixtTable", "Table1", 1, 12, 0), 4);
            EXPECT_TRUE(Shows(Text(s, "NextMatch", "Team1")));
            EXPECT_TRUE(Shows(Text(s, "NextMatch", "Team2")));
            press(KEY_RIGHT, kKeyFrames); // continue -> rules
            step = ON_RULES;
            return true;
        }
        case ON_RULES:
            EXPECT_EQ(s->GetPortPanelRecord(0) ? s->GetPortPanelRecord(0)->GetFocused() : nullptr,
                      s->FindPanelGadget("Tooltip", "T3"));
            press(KEY_RETURN, kScreenFrames);
            step = RULES;
            return true;
        case RULES: {
            EXPECT_STREQ(Current(), "PresetRule");
            look(s, "hub-rules.bmp");
            EXPECT_EQ(PresetRule_GetRowCount(), 2);
            SettingButton *second =
                dynamic_cast<SettingButton *>(s->FindPanelGadget("RuleList", Cell("Table1", 0, 1).c_str()));
            EXPECT_TRUE(second && second->GetText() &&
                        std::string(second->GetText()) == Language_GetString("KNOCK_OUT", LANGUAGE_FRONTEND));
            press(KEY_RETURN, kScreenFrames); // "STANDING" has the focus
            step = SCORERS;
            return true;
        }
        case SCORERS:
            EXPECT_STREQ(Current(), "TopScorers");
            look(s, "hub-scorers.bmp");
            EXPECT_TRUE(Shows(Text(s, "ScorersList", "NoGames")));
            press(KEY_RETURN, kScreenFrames); // "VIEW_TABLES" has the focus
            step = BACK_ON_FIXTURES;
            return true;
        case BACK_ON_FIXTURES:
            EXPECT_STREQ(Current(), "Fixtures");
            look(s, "hub-fixtures-again.bmp");
            // The quarter-final won, entered as the score-entry screen enters
            // one; the result screen leads on to the round's results.
            PlayHuman(3, 0);
            ScreenStack_Push("CupScore");
            settle(kScreenFrames);
            step = RESULTS;
            return true;
        case RESULTS:
            EXPECT_STREQ(Current(), "CupScore");
            look(s, "hub-results.bmp");
            EXPECT_EQ(CupScore_GetResultCount(), 4);
            EXPECT_EQ(CountShown(s, "Scores", "Table1", 2, 12, 0), 4);
            press(KEY_RETURN, kScreenFrames);
            step = SEMIS;
            return true;
        case SEMIS:
            EXPECT_STREQ(Current(), "Fixtures");
            look(s, "hub-semis.bmp");
            EXPECT_EQ(CountShown(s, "FixtTable", "Table1", 1, 12, 0), 2);
            PlayHuman(0, 2);
            ScreenStack_Push("CupScore");
            settle(kScreenFrames);
            step = RESULTS_LOST;
            return true;
        case RESULTS_LOST:
            EXPECT_STREQ(Current(), "CupScore");
            look(s, "hub-results-lost.bmp");
            EXPECT_EQ(CupScore_GetResultCount(), 2);
            press(KEY_RETURN, kScreenFrames);
            step = DONE;
            return true;
        case DONE: {
            EXPECT_STREQ(Current(), "Commiser");
            look(s, "hub-commiser.bmp", false);
            // His club among the clubs out, in the human colour.
            int highlighted = 0, shown = 0;
            for (int r = 0; r < COMMISER_ROWS; r++) {
                TextBox *row = Text(s, "OutBox", r == 0 ? std::string("Table1") : Cell("Table1", 0, r));
                if (!Shows(row)) continue;
                shown++;
                if (row->textColour != COMMISER_HUMAN_COLOUR) continue;
                highlighted++;
                EXPECT_STREQ(row->GetText(), WorldDb_GetClubName(Club(0)));
            }
            EXPECT_EQ(shown, 2) << "the two semi-finals' losers";
            EXPECT_EQ(highlighted, 1);
            EXPECT_EQ(Text(s, "OutBox", "CupName")->GetText(), std::string(kCupName));
            return false;
        }
        }
        return true;
    }, &error);
    ScoreEntrySwitch = 0;
    ASSERT_EQ(r.engineStarted, 1) << error;
    EXPECT_EQ(step, DONE) << "stopped at step " << step << " on " << Current();
}

} // namespace
