/*
 * Tests the running front end through its public calls: the screen stack, popups, input, typed
 * characters, side choices, menu colours and the launch of a match. The fixture tests start it on
 * scripted screens and step the transitions by hand, so a check can fall before, during or after a
 * fade. Handlers put on the screens write to one shared log, from which a test reads the steps a
 * screen went through. Much of the state is global and outlives a test, which is why counters are
 * compared with an earlier reading and several tests put their choices back.
 */
#include "Core/system/Heap.h"
#include "game/common/Tweak.h"
#include "game/data/Competition.h"
#include "tests/support/TestRecord.h"
#include "game/data/MatchInfo.h"
#include "game/screens/GmeScTool.h"
#include "game/screens/MatchOverlay.h"
#include "game/data/SquadPick.h"
#include "game/ui/frontend/Popup.h"
#include "game/world/environment/BallModel.h"
#include "game/world/environment/Pitch2.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/frontend/ScriptHost.h"
#include "tests/support/FrontEndFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// Brings up the engine, then the scripted data, then the front end that reads it, and takes them
// down in the opposite order so that the front end stops while its data still exists.
class FrontEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestEngine_Start();
        fixture = new FrontEndFixture();
        FrontEnd_Init();
    }
    void TearDown() override
    {
        FrontEnd_Shutdown();
        delete fixture;
        // SetUp does not start the record; only a test that stores a fixture does. This call
        // therefore also runs after tests that never started it.
        TestRecord_Stop();
        TestEngine_Stop();
    }
    // Steps every transition to its end.
    static void Settle()
    {
        for (int i = 0; i < 30; i++) Screen_UpdateAll(FRONTEND_STEP);
    }
    // The handler steps each screen received, watched through handlers
    // the test installs on every screen.
    enum Step { ENTER = 1, EXIT_DONE, COVER_DONE, RESUME };
    // Static because the handlers are plain function pointers and cannot carry the test object.
    // Entries stay from one test to the next until ClearCalls empties the list.
    static std::vector<std::pair<const PanelItem *, int>> &Log()
    {
        static std::vector<std::pair<const PanelItem *, int>> log;
        return log;
    }
    // Replaces whatever handlers the screens had, so their own behaviour on these four steps no
    // longer runs. Call it after Settle to keep the start screen's own opening out of the log.
    static void Watch()
    {
        for (int i = 0; i < Screen_GetCount(); i++) {
            Screen *screen = Screen_GetByIndex(i);
            screen->enterHandler = [](PanelItem *item) { Log().push_back({item, ENTER}); };
            screen->exitDoneHandler = [](PanelItem *item) { Log().push_back({item, EXIT_DONE}); };
            screen->coverDoneHandler = [](PanelItem *item) { Log().push_back({item, COVER_DONE}); };
            screen->resumeHandler = [](PanelItem *item) { Log().push_back({item, RESUME}); };
        }
    }
    // Picks one screen's steps in the order they happened; the order between two screens is not
    // visible in the result. A failed check prints the numbers, 1 for ENTER up to 4 for RESUME.
    static std::vector<int> Calls(const PanelItem *item)
    {
        std::vector<int> steps;
        for (auto &e : Log())
            if (e.first == item) steps.push_back(e.second);
        return steps;
    }
    static void ClearCalls() { Log().clear(); }
    FrontEndFixture *fixture = nullptr;
};
} // namespace


TEST_F(FrontEndTest, StartsFromTheScriptsWithTheStartScreenAsBaseAndTheInterpreterClosed)
{
    EXPECT_EQ(FrontEnd_IsRunning(), 1);
    EXPECT_EQ(ScriptHost_IsOpen(), 0);
    EXPECT_EQ(Screen_GetCount(), 6);
    EXPECT_EQ(ScreenStack_GetDepth(), 1);
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("StartScrn"));
    ScreenStack_Pop(1); // the base is never popped
    EXPECT_EQ(ScreenStack_GetDepth(), 1);
    // A second start only brings the start screen back.
    Settle();
    // Raises the depth to 2, so the 1 found after the second start shows that the stack was cut
    // back and no further base was added.
    ScreenStack_Push("Second");
    FrontEnd_Init();
    EXPECT_EQ(ScreenStack_GetDepth(), 1);
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("StartScrn"));
}

TEST_F(FrontEndTest, StackAppliesTransitionsInOrder)
{
    Screen *a = Screen_FindByName("StartScrn");
    Screen *b = Screen_FindByName("Second");
    Settle();
    Watch();
    ClearCalls();
    ScreenStack_Push("Second");
    Settle();
    // The covered screen gets its step once its fade has ended, and it gets no EXIT_DONE because
    // it stays on the stack.
    EXPECT_EQ(Calls(a), (std::vector<int>{COVER_DONE}));
    EXPECT_EQ(Calls(b), (std::vector<int>{ENTER}));
    ScreenStack_Pop(1);
    Settle();
    // The log was not cleared after the push, so both lists still begin with the steps seen above.
    EXPECT_EQ(Calls(b), (std::vector<int>{ENTER, EXIT_DONE}));
    EXPECT_EQ(Calls(a), (std::vector<int>{COVER_DONE, RESUME}));

    // Replace exits down to the newest screen and enters the new one.
    ScreenStack_Push("Second");
    ClearCalls();
    EXPECT_EQ(ScreenStack_Replace("Third"), Screen_FindByName("Third"));
    // No update has run since the replace, so Second is caught in its closing fade although it has
    // already left the stack. The depth of 2 is StartScrn with Third on top.
    EXPECT_EQ(b->exiting, 1);
    EXPECT_EQ(b->state, PANELITEM_CLOSING);
    EXPECT_EQ(ScreenStack_GetDepth(), 2);

    // Go back pops with an immediate finish, then resumes.
    ScreenStack_Push("Second");
    ClearCalls();
    // The stack is StartScrn, Third, Second, so one call takes off two screens. The steps are
    // checked without Settle: EXIT_DONE has to arrive during the call and not after a fade.
    EXPECT_EQ(ScreenStack_GoBack("StartScrn"), a);
    EXPECT_EQ(Calls(b), (std::vector<int>{EXIT_DONE}));
    EXPECT_EQ(Calls(a), (std::vector<int>{RESUME}));
    EXPECT_EQ(ScreenStack_GetDepth(), 1);
}

// Both calls return to a screen that is on the stack. For one that is not, GoBack keeps what is
// there and adds to it (depth 2 to 3), while GoBackOrPush empties the stack first, even of the
// base that a plain pop leaves alone.
TEST_F(FrontEndTest, GoBackAndGoBackOrPushDifferOffTheStack)
{
    ScreenStack_Push("Second");
    EXPECT_EQ(ScreenStack_GoBack("Third"), Screen_FindByName("Third")); // pushed on top
    EXPECT_EQ(ScreenStack_GetDepth(), 3);
    ScreenStack_GoBackOrPush("PauseMen"); // not on the stack: emptied, then pushed
    EXPECT_EQ(ScreenStack_GetDepth(), 1);
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("PauseMen"));
    // Unknown names.
    EXPECT_EQ(ScreenStack_Push("Nowhere"), nullptr);
    EXPECT_EQ(ScreenStack_Replace("Nowhere"), nullptr);
    EXPECT_EQ(ScreenStack_GoBack("Nowhere"), nullptr);
    EXPECT_EQ(ScreenStack_GetDepth(), 1);
    ScreenStack_Push("Second");
    ScreenStack_GoBackOrPush("Nowhere"); // pops everything, pushes nothing
    EXPECT_EQ(ScreenStack_GetDepth(), 0);
}

TEST_F(FrontEndTest, AFullStackRefusesAndReportsThePush)
{
    int refused = ScreenStack_GetRefusedPushes();
    // Counts from 1 because the start screen already holds a slot. Only two names are used in
    // turn, so from i = 3 on the pushed screen is already on the stack.
    for (int i = 1; i < SCREENSTACK_CAPACITY; i++) ASSERT_NE(ScreenStack_Push(i % 2 ? "Second" : "Third"), nullptr);
    EXPECT_EQ(ScreenStack_GetDepth(), SCREENSTACK_CAPACITY);
    EXPECT_EQ(ScreenStack_Push("Second"), nullptr);
    EXPECT_EQ(ScreenStack_GetDepth(), SCREENSTACK_CAPACITY);
    EXPECT_EQ(ScreenStack_GetRefusedPushes(), refused + 1);
}

TEST_F(FrontEndTest, PopupsCloseByResultMapAndBackButNeverResumeTheScreen)
{
    Screen *start = Screen_FindByName("StartScrn");
    Settle();
    Watch();
    ClearCalls();
    // A pending request opens at the input pass, in the middle of the screen.
    Popup_Request(5, 7, "Popup_YN", 0, "t", nullptr, nullptr, 0, 0, 0);
    // The 5 and 7 passed to the request do not show up here; it holds the middle of the screen
    // instead.
    EXPECT_EQ(Popup_GetRequestX(), 320.0f);
    EXPECT_EQ(Popup_GetRequestY(), 256.0f);
    FrontEnd_ReadInput();
    EXPECT_FALSE(Popup_IsPending());
    PanelItem *popup = ScreenStack_GetTop();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->IsScreen());
    EXPECT_EQ(ScreenStack_GetCurrentScreen(), start); // popups never count
    // Input is given to the screen, which passes it to the popup on top of it. The popup is read
    // again afterwards, when it has already left the stack.
    start->Input(2, SCREENINPUT_SELECT); // "SELECT" maps to 1
    EXPECT_EQ(popup->result, 1);
    EXPECT_EQ(ScreenStack_GetDepth(), 1);
    EXPECT_EQ(Calls(start), std::vector<int>{}); // not resumed

    // Kind 32 ignores back when its map has no back entry.
    PanelItem *waiting = ScreenStack_PushPopup("Popup_OK", 32, 0);
    ASSERT_NE(waiting, nullptr);
    // Sets every entry to -1, so the map has no answer for back and the kind alone decides what
    // back does.
    for (int &r : waiting->resultMap) r = -1;
    start->Input(0, SCREENINPUT_BACK);
    EXPECT_EQ(ScreenStack_GetTop(), waiting);
    // Another kind leaves with back.
    waiting->resultKind = 0;
    start->Input(0, SCREENINPUT_BACK);
    EXPECT_EQ(ScreenStack_GetDepth(), 1);
    EXPECT_EQ(ScreenStack_PushPopup("NoSuchLayout", 0, 0), nullptr);
}

TEST_F(FrontEndTest, NoInputReachesAScreenInTransition)
{
    Settle();
    ScreenStack_Push("Second"); // fading in
    Popup_Request(0, 0, "Popup_OK", 0, nullptr, nullptr, nullptr, 0, 0, 0);
    // The request is held and not dropped: this pass finds Second still fading in, and the same
    // call after Settle opens the popup.
    FrontEnd_ReadInput();
    EXPECT_TRUE(Popup_IsPending()); // waits for the screen to settle
    Settle();
    FrontEnd_ReadInput();
    EXPECT_FALSE(Popup_IsPending());
    EXPECT_FALSE(ScreenStack_GetTop()->IsScreen());
}

TEST(FrontEndInput, MenuActionsMapToScreenInputCodes)
{
    // The index is the menu action and the value its screen input code, with -1 for no code. The
    // two numberings drift apart after 3: action 4 gives 7, 6 gives 4 and 7 gives 6.
    const int expected[23] = {0, 1, 2, 3, 7, 5, 4, 6, -1, 8, 10, 9, -1, 11, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    for (int a = 0; a < 23; a++) EXPECT_EQ(FrontEnd_MapMenuAction(a), expected[a]) << a;
    EXPECT_EQ(FrontEnd_MapMenuAction(-1), -1);
    EXPECT_EQ(FrontEnd_MapMenuAction(99), -1);
}

TEST(FrontEndChars, TypedCharactersComeOutInTypingOrderKeepingThe128Newest)
{
    FrontEnd_ClearChars();
    char c = 0;
    EXPECT_FALSE(FrontEnd_PopChar(&c));
    for (char k : {'a', 'b', 'c'}) FrontEnd_PushChar(k);
    std::string got;
    while (FrontEnd_PopChar(&c)) got += c;
    EXPECT_EQ(got, "abc");
    // Pushes 0 to 128, one more than the queue holds, so the oldest character gives way to the
    // newest.
    for (int i = 0; i < 129; i++) FrontEnd_PushChar(i);
    ASSERT_TRUE(FrontEnd_PopChar(&c));
    EXPECT_EQ((uint8_t)c, 1); // 0 was overwritten
    // Starts at 1 for the character popped just above; 1 to 128 remain, which makes 128.
    int n = 1;
    while (FrontEnd_PopChar(&c)) n++;
    EXPECT_EQ(n, 128);
}

TEST(FrontEndChoices, AccessorsRangeCheckSideSlotAndPort)
{
    FrontEnd_SetSidePlayerPort(0, 1, 3);
    EXPECT_EQ(FrontEnd_GetSidePlayerPort(0, 1), 3);
    // A bad side, a bad slot and a bad port in turn. Such writes are dropped, not clamped, so the
    // 3 stored above is still there.
    FrontEnd_SetSidePlayerPort(2, 0, 1);
    FrontEnd_SetSidePlayerPort(0, 2, 1);
    FrontEnd_SetSidePlayerPort(0, 1, 4);
    EXPECT_EQ(FrontEnd_GetSidePlayerPort(0, 1), 3);
    EXPECT_EQ(FrontEnd_GetSidePlayerPort(-1, 0), -1);
    FrontEnd_SetSideTeam(5, 9);
    EXPECT_EQ(FrontEnd_GetSideTeam(5), -1);
    FrontEnd_SetSideControl(1, 0x101);
    EXPECT_EQ(FrontEnd_GetSideControl(1), 1); // the low byte
    // Screens read the record as words: port configs at word 25 + port.
    FrontEnd_SetPortControllerConfig(7, 2);
    FrontEnd_SetPortControllerConfig(9, 4);
    const int32_t *words = reinterpret_cast<const int32_t *>(FrontEnd_GetSideChoices());
    // The setter takes the config first and the port second: 7 for port 2 lands in word 25 + 2 =
    // 27.
    EXPECT_EQ(words[27], 7);
    FrontEnd_SetSidePlayerPort(0, 1, -1);
}

TEST(FrontEndSections, ArchivesAndColourPackingWithMissingGlobals)
{
    TestEngine_Start();
    ScriptHost_Construct();
    ScriptHost_Open();
    ASSERT_TRUE(DoScript("MENUCOLOUR_DIYCOMP = {1, 0.5, 0, 1} MENUCOLOUR_DIYCOMP_2 = {2, -1, 0.25}"
                         " MENUCOLOUR_FRIENDLY_3 = {0, 0, 1, 0.5}",
                         -1, "colours"));
    // Copies the colours out of the script globals, so they can still be read after the
    // interpreter is closed.
    FrontEnd_LoadMenuColours();
    ScriptHost_Close();
    // Packed as alpha, red, green, blue, each clamped to 0..1, multiplied by 255 and cut to a
    // whole number: 0.5 gives 127 (7F) and 0.25 gives 63 (3F). The plain global name is colour 0
    // and a suffix such as _2 is the colour's index.
    EXPECT_EQ(FrontEnd_GetSectionColour(2, 0), 0xFFFF7F00u);
    EXPECT_EQ(FrontEnd_GetSectionColour(2, 2), 0x00FF003Fu); // clamped; missing alpha is 0
    EXPECT_EQ(FrontEnd_GetSectionColour(0, 0), 0u);         // missing global
    EXPECT_EQ(FrontEnd_GetSectionColour(0, 3), 0x7F0000FFu);
    FrontEnd_SetMenuSection(9);
    EXPECT_STREQ(FrontEnd_GetSectionArchive(), "frontend\\diy.big");
    EXPECT_EQ(FrontEnd_GetMenuColour(), 0xFFFF7F00u);
    FrontEnd_SetMenuSection(3);
    EXPECT_STREQ(FrontEnd_GetSectionArchive(), "");
    FrontEnd_SetMenuSection(11);
    EXPECT_EQ(FrontEnd_GetMenuColour(), 0u);
    TestEngine_Stop();
}

namespace {
// A single match between the clubs, the home club a user's.
void StoreFixture(int32_t home, int32_t away)
{
    // The launch test comes through here once per case but stops the record only once, so a
    // repeated start has to be harmless.
    TestRecord_Start();
    Competition_InitRounds(1);
    uint8_t *round = Competition_GetRound(0);
    round[ROUND_BYTE_KIND] = ROUND_SINGLE_MATCH;
    // Makes the round a user's round, which a launch needs; without one it is refused with -1.
    Competition_AddUserTeam(0, home);
    Competition_AddFixture(round, home, away);
}
} // namespace

TEST(FrontEndLaunch, ALaunchWithoutAUserRoundIsRefused)
{
    Competition_Reset();
    int loads = MatchOverlay_GetLoadCount();
    EXPECT_EQ(FrontEnd_LaunchMatch(), -1);
    EXPECT_EQ(MatchOverlay_GetLoadCount(), loads);
}

// Club ids are stored in 15 bits, so bit 14 is the sign: -2 is kept as 0x7FFE and has to come back
// as -2. The cases include both ends of the range, 16383 (0x3FFF) and -16384 (0x4000).
TEST(FrontEndLaunch, FixtureIdsSignExtendAndTheSkillFollowsSide1)
{
    struct Case {
        int32_t home, away;
        int side1Port;
        float rating;
        int skill;
    };
    // Side 1 human: always 3. Without a human a weak side 1 lowers it to 2.
    const Case cases[] = {{6144, 6176, 2, 0.0f, 3}, {-2, 16383, -1, 0.0f, 2}, {-16384, 5, -1, 1000.0f, 3}};
    MatchInfo_Create(); // the launch writes the clubs into the match record
    for (const Case &c : cases) {
        Tweak_SetTeamRating(1, c.rating);
        // Clears the previous case's round and teams, which would otherwise still be there for the
        // launch to find.
        Competition_Reset();
        StoreFixture(c.home, c.away);
        FrontEnd_SetSidePlayerPort(0, 0, 0);
        FrontEnd_SetSidePlayerPort(1, 0, c.side1Port);
        // The second slots are emptied so that side 1 counts as human only through the port of the
        // case.
        FrontEnd_SetSidePlayerPort(0, 1, -1);
        FrontEnd_SetSidePlayerPort(1, 1, -1);
        // Derived from the port so that the values change between cases: port 2 gives surface 9
        // and ball 5, port -1 gives 6 and 2.
        FrontEnd_SetSurface(c.side1Port + 7);
        FrontEnd_SetBall(c.side1Port + 3);
        int loads = MatchOverlay_GetLoadCount();
        ASSERT_EQ(FrontEnd_LaunchMatch(), 0);
        EXPECT_EQ(MatchInfo_GetHomeClub(), c.home);
        EXPECT_EQ(MatchInfo_GetAwayClub(), c.away);
        EXPECT_EQ(Competition_GetSkillLevel(), c.skill) << c.home;
        EXPECT_EQ(MatchOverlay_GetLoadCount(), loads + 1);
        EXPECT_EQ(MatchInfo_GetPortEntry(0)->side, 0);
        EXPECT_EQ(Pitch2_GetPattern(), c.side1Port + 7);
        EXPECT_EQ(BallModel_GetDesign(), c.side1Port + 3);
    }
    FrontEnd_SetSidePlayerPort(0, 0, -1);
    FrontEnd_SetSidePlayerPort(1, 0, -1);
    MatchInfo_Free();
    TestRecord_Stop();
}

// Armed by the squad screen, a launch hands the fixture to the score entry
// screen instead of loading the match.
TEST_F(FrontEndTest, ScoreEntryTakesTheLaunchInsteadOfTheMatchLoad)
{
    Competition_Reset();
    // This test needs the running front end, since the launch has to bring up a screen on the
    // stack. The negative home id also has to reach that screen with its sign.
    StoreFixture(-3, 40);
    GmeScTool_SetCompetition(1);
    FrontEnd_SetScoreEntryWord(17);
    EXPECT_EQ(FrontEnd_IsScoreEntryArmed(), 1);
    int loads = MatchOverlay_GetLoadCount();
    ASSERT_EQ(FrontEnd_LaunchMatch(), 0);
    EXPECT_EQ(MatchOverlay_GetLoadCount(), loads);
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("GmeScTool"));
    const GmeScToolMatch *match = GmeScTool_GetMatch();
    EXPECT_EQ(match->homeId, -3);
    EXPECT_EQ(match->awayId, 40);
    EXPECT_EQ(match->origin, 1);
    EXPECT_EQ(match->displayType, 17);
    // Once done, the next launch loads the match.
    FrontEnd_DisarmScoreEntry();
    // Launches the same stored fixture again: the first launch neither used it up nor disarmed the
    // score entry by itself.
    ASSERT_EQ(FrontEnd_LaunchMatch(), 0);
    EXPECT_EQ(MatchOverlay_GetLoadCount(), loads + 1);
    GmeScTool_SetCompetition(0);
}
