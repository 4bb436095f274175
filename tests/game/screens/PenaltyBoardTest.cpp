// The shoot-out board on a screen built in code over a world of two clubs:
// which side fills the first row, each result marked once, the sudden-death
// marks after ten kicks, the deciding kick and the "SD" text's fallback.
#include "Core/system/Timer.h"
#include "Core/text/Language.h"
#include "game/data/MatchInfo.h"
#include "game/data/WorldDb.h"
#include "game/match/SetPieceState.h"
#include "game/match/ShootoutQuery.h"
#include "game/screens/Penalty.h"
#include "game/shell/MatchHooks.h"
#include "game/ui/gadgets/TextBox.h"
#include "tests/game/screens/ScreenTestSupport.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// What the board sees as the match's state. The query's functions capture nothing, so tests steer
// them through these globals, which SetUp resets before each test.
int g_result = SHOOTOUTKICK_NONE, g_overAlt = 0;
const char *g_sd = "SD";
const ShootoutQuery kQuery = {[] { return g_result; }, [] { return g_overAlt; }};

// Stands in for the language tables. "SD" is read from g_sd so that a test can change it between
// entries; a key not listed comes back as its own text.
const char *Lookup(const char *key, int)
{
    if (!std::strcmp(key, "SD")) return g_sd;
    if (!std::strcmp(key, "PENALTY")) return "PENALTIES";
    return key;
}

// The board runs without a match: Enter picks the side that kicks first, Kick feeds a result
// through the query and runs frames, and Row turns the marks into a string that tests can compare.
// The tests run one frame with no result after Enter and before the first Kick, which lets the
// board settle whose kick is expected.
class PenaltyBoardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        world.Start(2);
        MatchInfo_SetHomeClub(TestWorld_Club(0));
        MatchInfo_SetAwayClub(TestWorld_Club(1));
        TimerParams timers;
        Timer_GetDefaults(&timers);
        // The board holds a timer while it is open, so the timers must be set up before any test
        // enters it.
        timers.timerCount = 4;
        Timer_Init(&timers);
        Language_SetLookup(Lookup);
        ShootoutQuery_Set(&kQuery);
        g_result = SHOOTOUTKICK_NONE;
        g_overAlt = 0;
        g_sd = "SD";

        // "Bare" gets one panel with a name the board does not use, for the test without the
        // board's panels.
        screens.Make({"Dummy", "Penalty", "Bare"});
        screens.AddPanel("Bare", "Body");
        Panel *title = screens.AddPanel("Penalty", "Title");
        for (const char *n : {"NameText", "TextSlot1", "TextSlot2", "TextSlot3", "TextSlot4", "TextSlot5", "SDTxt"})
            screens.Add<TextBox>(title, n);
        screens.Add<PlainBox>(title, "SDBg");
        for (const char *row : {"Home", "Away"}) {
            Panel *p = screens.AddPanel("Penalty", row);
            screens.Add<TextBox>(p, "NameText");
            for (const char *n : {"PictureBox", "SDTick", "SDCross", "SDBg"}) screens.Add<PlainBox>(p, n);
            // Five tick and five cross boxes per row, numbered from 1; a slot shows one of the
            // pair or neither.
            for (int k = 1; k <= 5; k++)
                for (const char *base : {"TickSlot", "CrossSlot"}) {
                    char name[16];
                    std::snprintf(name, sizeof name, "%s%d", base, k);
                    screens.Add<PlainBox>(p, name);
                }
        }
        screen = Screen_FindByName("Penalty");
        Penalty_Bind(screen);
    }
    void TearDown() override
    {
        // The board is closed while its screen still exists, before the gadgets are freed.
        Penalty_OnClosed(screen);
        screens.Free();
        MatchHooks_Install();
        Language_SetLookup(nullptr);
        world.Stop();
    }
    void Enter(int firstTeam)
    {
        // The first kicker is set before entry, since entry fills the rows' names from it.
        SetPieceState_SetTeam(firstTeam);
        Penalty_OnEnter(screen);
    }
    // One kick's result, seen on three frames in a row.
    void Kick(int result)
    {
        g_result = result;
        // The result stays set after these frames, so the board keeps seeing it until the next
        // call changes it.
        for (int i = 0; i < 3; i++) Penalty_OnFrame(screen);
    }
    Gadget *G(const char *panel, const char *name) { return screen->FindPanelGadget(panel, name); }
    // "T", "X" or "-" per slot of a row.
    std::string Row(const char *panel)
    {
        std::string out;
        for (int k = 1; k <= 5; k++) {
            char tick[16], cross[16];
            std::snprintf(tick, sizeof tick, "TickSlot%d", k);
            std::snprintf(cross, sizeof cross, "CrossSlot%d", k);
            const bool t = !G(panel, tick)->IsHidden(), x = !G(panel, cross)->IsHidden();
            // A slot with both marks showing becomes "?", which matches no expected string and so
            // fails the test.
            out += t && x ? '?' : t ? 'T' : x ? 'X' : '-';
        }
        return out;
    }
    TestClubWorld world;
    ScreenSet screens;
    Screen *screen = nullptr;
};

TEST_F(PenaltyBoardTest, TheAwaySideKickingFirstFillsTheFirstRow)
{
    Enter(1);
    // "Home" is the first row, not the home club: it belongs to whoever kicks first, here club 1.
    EXPECT_STREQ(dynamic_cast<TextBox *>(G("Home", "NameText"))->GetText(), WorldDb_GetClubName(TestWorld_Club(1)));
    EXPECT_STREQ(dynamic_cast<TextBox *>(G("Away", "NameText"))->GetText(), WorldDb_GetClubName(TestWorld_Club(0)));
    EXPECT_STREQ(dynamic_cast<TextBox *>(G("Title", "TextSlot3"))->GetText(), "3");
    EXPECT_EQ(Row("Home"), "-----");
    Penalty_OnFrame(screen); // no result yet: the kick is the away side's
    EXPECT_EQ(Penalty_GetExpectedSide(), 1);
    Kick(SHOOTOUTKICK_SCORED_TEAM1);
    Kick(SHOOTOUTKICK_MISSED_TEAM0);
    Kick(SHOOTOUTKICK_MISSED_TEAM1);
    // Kicks alternate, so the first and third result fill the first row and the second fills the
    // other.
    EXPECT_EQ(Row("Home"), "TX---");
    EXPECT_EQ(Row("Away"), "X----");
    EXPECT_EQ(Penalty_GetKickCounter(), 3);
}

TEST_F(PenaltyBoardTest, AResultIsCountedOnceAndOnlyForTheSideExpected)
{
    Enter(0);
    Penalty_OnFrame(screen);
    Kick(SHOOTOUTKICK_SCORED_TEAM1); // not the home side's kick: ignored
    EXPECT_EQ(Penalty_GetKickCounter(), 0);
    g_result = SHOOTOUTKICK_SCORED_TEAM0;
    // After the first of these frames the board expects side 1, so the unchanged result for team 0
    // no longer matches and is not counted again.
    for (int i = 0; i < 20; i++) Penalty_OnFrame(screen);
    EXPECT_EQ(Penalty_GetKickCounter(), 1);
    EXPECT_EQ(Penalty_GetExpectedSide(), 1);
    EXPECT_EQ(Row("Home"), "T----");
}

TEST_F(PenaltyBoardTest, AfterTenKicksOnlyTheSuddenDeathMarksChange)
{
    Enter(0);
    Penalty_OnFrame(screen);
    // Five rounds of two kicks fill all ten slots.
    for (int k = 0; k < 5; k++) {
        Kick(SHOOTOUTKICK_SCORED_TEAM0);
        Kick(SHOOTOUTKICK_SCORED_TEAM1);
    }
    EXPECT_EQ(Penalty_GetKickIndex(), 10);
    EXPECT_TRUE(G("Title", "SDTxt")->IsHidden());
    // Stands for the shoot-out having gone past its regular kicks; from here results go to the
    // sudden-death marks.
    g_overAlt = 1;
    Kick(SHOOTOUTKICK_MISSED_TEAM0);
    EXPECT_EQ(Row("Home"), "TTTTT");
    EXPECT_EQ(Row("Away"), "TTTTT");
    // The index stays at 10 after the eleventh kick, and the filled rows keep their marks.
    EXPECT_EQ(Penalty_GetKickIndex(), 10);
    EXPECT_FALSE(G("Home", "SDCross")->IsHidden());
    EXPECT_TRUE(G("Home", "SDTick")->IsHidden());
    for (const char *panel : {"Title", "Home", "Away"}) EXPECT_FALSE(G(panel, "SDBg")->IsHidden()) << panel;
    EXPECT_FALSE(G("Title", "SDTxt")->IsHidden());
    Kick(SHOOTOUTKICK_SCORED_TEAM1);
    EXPECT_FALSE(G("Away", "SDTick")->IsHidden());
}

TEST_F(PenaltyBoardTest, TheDecidingKickIsMarkedAndReleasesTheTimer)
{
    // The mark goes to the side whose kick it was: a tick if that side is the winner, otherwise a
    // cross. With side 1 kicking first, a decision for team 0 therefore gives a cross in the first
    // row.
    struct Case {
        int first, result;
        const char *row;
    } cases[] = {
        {0, SHOOTOUTKICK_DECIDED_TEAM0, "T----"}, // the kicking side wins
        {0, SHOOTOUTKICK_DECIDED_TEAM1, "X----"}, // the kicking side loses
        {1, SHOOTOUTKICK_DECIDED_TEAM1, "T----"},
        {1, SHOOTOUTKICK_DECIDED_TEAM0, "X----"},
    };
    for (const Case &c : cases) {
        // Closing the board and clearing the result make the next entry a fresh start; entering
        // with a result still set would count as a return and keep the old marks.
        Penalty_OnClosed(screen);
        g_result = SHOOTOUTKICK_NONE;
        Enter(c.first);
        ASSERT_TRUE(Penalty_HasTimer());
        Penalty_OnFrame(screen);
        Kick(c.result);
        EXPECT_EQ(Row("Home"), c.row) << c.result;
        EXPECT_EQ(Penalty_IsEnded(), 1);
        EXPECT_FALSE(Penalty_HasTimer());
        // The deciding kick is marked but not added to the counter.
        EXPECT_EQ(Penalty_GetKickCounter(), 0);
        // Results after the end change nothing, so the second row stays empty.
        Kick(SHOOTOUTKICK_SCORED_TEAM0);
        Kick(SHOOTOUTKICK_SCORED_TEAM1);
        EXPECT_EQ(Row("Away"), "-----");
    }
}

TEST_F(PenaltyBoardTest, AReturnToTheBoardKeepsItsMarks)
{
    Enter(0);
    Penalty_OnFrame(screen);
    Kick(SHOOTOUTKICK_SCORED_TEAM0);
    Penalty_OnEnter(screen); // a result exists and the board was entered
    // The second entry neither clears the row nor counts the result again.
    EXPECT_EQ(Penalty_GetKickCounter(), 1);
    EXPECT_EQ(Row("Home"), "T----");
}

TEST_F(PenaltyBoardTest, TheSuddenDeathTextFallsBackToNotFound)
{
    Enter(0);
    EXPECT_STREQ(dynamic_cast<TextBox *>(G("Title", "SDTxt"))->GetText(), "SD");
    // The text is set on entry, so the board is closed and entered again to pick up the changed
    // g_sd.
    Penalty_OnClosed(screen);
    g_sd = "";
    Enter(0);
    EXPECT_STREQ(dynamic_cast<TextBox *>(G("Title", "SDTxt"))->GetText(), "!!String Not Found!!");
}

TEST_F(PenaltyBoardTest, BackIsSwallowedAndKitFramesSkipOne)
{
    EXPECT_EQ(Penalty_InputFilter(screen, 0, 5), 0);
    EXPECT_EQ(Penalty_InputFilter(screen, 0, 6), 1);
    // Frames up to 20 are kept and later ones come out one lower, so 20 and 21 both give 20 and 30
    // gives 29. A negative frame becomes 0.
    const int cases[][2] = {{0, 0}, {19, 19}, {20, 20}, {21, 20}, {30, 29}, {-1, 0}};
    for (const auto &c : cases) {
        Penalty_SetKitFrames(c[0], c[0]);
        EXPECT_EQ(Penalty_GetKitFrame(0), c[1]) << c[0];
        EXPECT_EQ(Penalty_GetKitFrame(1), c[1]) << c[0];
    }
}

TEST_F(PenaltyBoardTest, TheBoardRunsOnAScriptWithoutItsPanels)
{
    Screen *bare = Screen_FindByName("Bare");
    Penalty_Bind(bare);
    SetPieceState_SetTeam(1);
    Penalty_OnEnter(bare);
    Penalty_OnFrame(bare);
    // Six rounds make twelve results, two more than the ten slots, so running past the last slot
    // is covered as well.
    for (int k = 0; k < 6; k++) {
        Kick(SHOOTOUTKICK_SCORED_TEAM1);
        Kick(SHOOTOUTKICK_MISSED_TEAM0);
    }
    g_overAlt = 1;
    Kick(SHOOTOUTKICK_DECIDED_TEAM1);
    EXPECT_EQ(Penalty_IsEnded(), 1);
    Penalty_OnClosed(bare);
    // Binds the fixture's own screen again, since TearDown closes the board with that one.
    Penalty_Bind(screen);
}

} // namespace
