/*
 * Runs the menu module through its life cycle on a test engine: mode changes, match results,
 * music, rendering, model lists and squad pickers. Most tests push notices on queue 0, call
 * Menu_Update() to consume them, then read the mode, the screen stack and the requests posted on
 * queue 1. The fixture starts in menu mode on StartScrn, so a test of game mode goes through
 * ToGameMode() first. Simulated time is read back from the start screen's opening progress.
 */
#include "game/characters/BodyLoad.h"
#include "game/characters/HeadLoad.h"
#include "game/common/Platform.h"
#include "game/data/Competition.h"
#include "game/data/EventQueue.h"
#include "game/data/GameData.h"
#include "game/data/MatchInfo.h"
#include "game/data/SquadPick.h"
#include "game/common/DebugMenu.h"
#include "game/presentation/cutscene/Cutscene.h"
#include "game/screens/PauseMen.h"
#include "game/shell/FrontEndFlow.h"
#include "game/shell/GameHooks.h"
#include "game/ui/layout/Layout.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/menu/FeMusic.h"
#include "game/ui/menu/Menu.h"
#include "game/ui/menu/MenuResources.h"
#include "game/shell/StateRender.h"
#include "tests/game/presentation/audio/AudioTestSupport.h"
#include "tests/support/TestCutscene.h"
#include "tests/support/FrontEndFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
constexpr int kNotices = 0, kRequests = 1;

// The render hooks are lambdas without captures, so they reach their shared record through this
// function and not through a local of the test.
std::vector<int> &Order()
{
    static std::vector<int> order;
    return order;
}

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestEngine_Start();
        GameHooks_Install();
        GameData::Init();
        fixture = new FrontEndFixture();
        Menu_Init();
        FrontEnd_Init();
        Cutscene_LoadArchive(0);
        Competition_Reset();
        Layout_SetActivePort(0);
    }
    void TearDown() override
    {
        // Set at the end of StartSound(), so a start that failed an assertion before Audio_Init()
        // is not shut down here.
        if (soundStarted) Audio_DeInit();
        // Some tests have already called this themselves, so Menu_Shutdown() has to tolerate a
        // second call.
        Menu_Shutdown();
        FrontEnd_Shutdown();
        delete fixture;
        GameData::DeInit();
        TestEngine_Stop();
    }
    // Empties the queue as it reads, so a later call returns only events posted since.
    static std::vector<EventPair> Drain(int queue)
    {
        std::vector<EventPair> out;
        while (EventQueue_HasEvents(queue)) {
            EventPair p = {0, 0};
            EventQueue_Pop(queue, &p);
            out.push_back(p);
        }
        return out;
    }
    // Back in game mode with the start screen settled.
    static void ToGameMode()
    {
        // This leaves the mode at closing and posts request 5; the update completes the change to
        // game mode, and the drain drops that request so a test counts only its own.
        Menu_ReturnToGame(5);
        Menu_Update();
        Drain(kRequests);
    }
    // Time left of the start screen's opening, from its progress.
    static float StartTimer() { return (1.0f - Screen_FindByName("StartScrn")->progress) / PANELITEM_PLAIN_RATE; }
    // The front end's music banks on the null sound device, so a track
    // really plays.
    void StartSound()
    {
        // A failed ASSERT in this helper returns from the helper only; the calling test carries on
        // without sound.
        ASSERT_EQ(AudioDevice_SetBackend(AUDIO_BACKEND_NULL), AUDIO_OK);
        ASSERT_EQ(Sound_Init(nullptr), 1);
        SndStream_Init(nullptr);
        Stream_Init(nullptr);
        if (!BigFile_IsInitialised()) BigFile_Init(nullptr);
        const std::string res = AudioTest_SoundArchive();
        ASSERT_TRUE(TestWriteFile(fixture->dir.File("audio/snd_res.big"), res.data(), res.size()));
        Audio::Audio_Init();
        soundStarted = true;
        Audio_SetGameMode(AUDIO_MODE_FRONT_END, -1, -1);
    }
    FrontEndFixture *fixture = nullptr;
    bool soundStarted = false;
};
} // namespace

TEST_F(MenuTest, EachNoticeInGameMode)
{
    struct Case {
        int message, parameter;
        int mode;                  // after the call
        std::vector<int> requests; // posted on queue 1
        bool pauseMenu;
        int activePort;
    };
    // Messages 6 and 9 make their parameter the active port, while 3 leaves the port at 0 and
    // opens the pause menu. 7, 8 and 20 also post request 1. 42 changes nothing, yet must still
    // leave the queue.
    const Case cases[] = {
        {1, -1, MENU_MODE_GAME, {}, false, 0},
        {2, -1, MENU_MODE_MENU, {}, false, 0},
        {3, 2, MENU_MODE_MENU, {}, true, 0},
        {6, 3, MENU_MODE_MENU, {}, false, 3},
        {7, -1, MENU_MODE_MENU, {1}, false, 0},
        {8, -1, MENU_MODE_MENU, {1}, false, 0},
        {20, -1, MENU_MODE_MENU, {1}, false, 0},
        {9, 2, MENU_MODE_MENU, {}, false, 2},
        // Handing back completes within the same call.
        {10, -1, MENU_MODE_GAME, {3}, false, 0},
        {19, -1, MENU_MODE_GAME, {}, false, 0},
        {42, -1, MENU_MODE_GAME, {}, false, 0},
    };
    for (const Case &c : cases) {
        // Each case starts from the same screen, port and mode. Without this the pause menu pushed
        // by message 3 would still be current when message 6 expects none.
        ScreenStack_GoBackOrPush("StartScrn");
        Layout_SetActivePort(0);
        ToGameMode();
        ASSERT_EQ(Menu_GetMode(), MENU_MODE_GAME);
        EventQueue_Push(kNotices, c.message, c.parameter);
        Menu_Update();
        EXPECT_EQ(Menu_GetMode(), c.mode) << c.message;
        EXPECT_EQ(Platform_GetMenuInputMode(), c.mode == MENU_MODE_GAME ? 0 : 1) << c.message;
        std::vector<int> got;
        for (const EventPair &p : Drain(kRequests)) got.push_back(p.message);
        EXPECT_EQ(got, c.requests) << c.message;
        EXPECT_EQ(ScreenStack_IsCurrentScreenNamed("PauseMen"), c.pauseMenu ? 1 : 0) << c.message;
        EXPECT_EQ(Layout_GetActivePort(), c.activePort) << c.message;
        EXPECT_EQ(EventQueue_HasEvents(kNotices), 0) << c.message;
    }
}

TEST_F(MenuTest, EachNoticeInMenuModeIsConsumed)
{
    // These include the notices that open a menu or post a request from game mode; in menu mode
    // they only leave the queue.
    for (int message : {2, 3, 6, 7, 8, 9, 10, 20, 42}) {
        EventQueue_Push(kNotices, message, 1);
        EXPECT_EQ(Menu_Update(), 1);
        EXPECT_EQ(Menu_GetMode(), MENU_MODE_MENU) << message;
        EXPECT_TRUE(Drain(kRequests).empty()) << message;
        EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("StartScrn")) << message;
    }
    // 19 resets the layout menu in both modes.
    Layout_SetActivePort(3);
    EventQueue_Push(kNotices, 19, -1);
    Menu_Update();
    EXPECT_EQ(Layout_GetActivePort(), 0);
}

TEST_F(MenuTest, EachQueuedNoticeCostsOneFrontEndStep)
{
    EventQueue_Push(kNotices, 2, 0);
    // 42 has no effect of its own but costs a step like the others, so the time spent follows the
    // number of notices handled.
    EventQueue_Push(kNotices, 42, 0);
    EventQueue_Push(kNotices, 2, 0);
    float before = StartTimer();
    EXPECT_EQ(Menu_Update(), 1);
    EXPECT_NEAR(before - StartTimer(), 4.0f * FRONTEND_STEP, 1e-5f); // three notices, then the empty queue
    // Message 1 ends the frame at once, leaving the rest for the next frame.
    EventQueue_Push(kNotices, 1, 0);
    EventQueue_Push(kNotices, 2, 0);
    before = StartTimer();
    EXPECT_EQ(Menu_Update(), 1);
    EXPECT_NEAR(before - StartTimer(), FRONTEND_STEP, 1e-5f);
    EXPECT_EQ(EventQueue_HasEvents(kNotices), 1);
}

TEST_F(MenuTest, ReturnToGameHandsBackWithinOneCall)
{
    Menu_ReturnToGame(5);
    // The request goes out at once, but the mode stays at closing until the next Menu_Update().
    EXPECT_EQ(Menu_GetMode(), MENU_MODE_CLOSING);
    std::vector<EventPair> requests = Drain(kRequests);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].message, 5);
    float before = StartTimer();
    EXPECT_EQ(Menu_Update(), 1);
    EXPECT_EQ(Menu_GetMode(), MENU_MODE_GAME);
    EXPECT_EQ(Platform_GetMenuInputMode(), 0);
    EXPECT_NEAR(before - StartTimer(), FRONTEND_STEP, 1e-5f); // one pause-flow step ran too
}

TEST_F(MenuTest, PauseNoticePushesThePauseMenuOnceAndUnloadsCutscenes)
{
    ToGameMode();
    // Asserted so that the zero from Cutscene_IsArchiveLoaded() below shows an unload and not an
    // archive that was never there.
    ASSERT_TRUE(TestCutscene_Load());
    EventQueue_Push(kNotices, 3, 2);
    Menu_Update();
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("PauseMen"));
    // The notice's parameter, 2, arrives as the pause menu's flag.
    EXPECT_EQ(PauseMen_GetFlag(), 2);
    EXPECT_EQ(PauseMen_GetResult(), 1);
    EXPECT_EQ(Cutscene_IsArchiveLoaded(), 0);
    Menu_ReturnToGameDefault();
    Menu_Update();
    // The default return posts request 6, where Menu_ReturnToGame() posts the number it is given.
    EXPECT_EQ(Drain(kRequests).back().message, 6);

    // Over the statistics screen no pause menu is pushed.
    ScreenStack_Push("MatchStats");
    int depth = ScreenStack_GetDepth();
    EventQueue_Push(kNotices, 3, 0);
    Menu_Update();
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("MatchStats"));
    // The name alone would not reveal a second MatchStats pushed on top of the first, so the depth
    // is compared too.
    EXPECT_EQ(ScreenStack_GetDepth(), depth);
    EXPECT_EQ(PauseMen_GetResult(), 0);
}

TEST_F(MenuTest, MatchResultsAreRecordedByCompetitionKind)
{
    struct Case {
        int kind;
        int recorded;
        int roundsAdvanced;
    };
    // Kinds 0, 2 and 8 record the result and move to the next round; 1 and 7 do neither and only
    // ask to leave the match.
    const Case cases[] = {{0, 1, 1}, {1, 0, 0}, {2, 1, 1}, {7, 0, 0}, {8, 1, 1}};
    // Two rounds; the first one's fixture, 300 v 301, was played 2-0.
    ASSERT_EQ(Competition_InitRounds(2), 1);
    Competition_AddTeam(300);
    Competition_AddTeam(301);
    uint8_t *round = Competition_GetRound(0);
    ASSERT_EQ(Competition_AddFixture(round, 300, 301), 1);
    uint8_t *played = Competition_GetRoundFixture(round, 0);
    played[FIXTURE_HOME_GOALS] = 2;
    played[FIXTURE_AWAY_GOALS] = 0;
    for (const Case &c : cases) {
        Competition_SetKind(c.kind);
        // An advancing kind leaves the index at 1, so it goes back to the first of the two rounds
        // before the next case.
        Competition_ResetRoundIndex();
        MatchInfo_SetFixture(0, played);
        // Wins add up over the cases, since nothing resets the teams between them. The test
        // therefore compares the count before and after: a recorded 2-0 adds one win for team 300,
        // a skipped one adds none.
        int recorded = Competition_GetWon(300);
        Menu_RecordMatchResult();
        EXPECT_EQ(Competition_GetWon(300) - recorded, c.recorded) << c.kind;
        EXPECT_EQ(Competition_GetRoundIndex(Competition_GetCurrentRound()), c.roundsAdvanced) << c.kind;
        std::vector<EventPair> requests = Drain(kRequests);
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].message, 1); // leave the match in every case
    }
}

TEST_F(MenuTest, QuitMatchToMenuPostsTwoAndMarksTheCompetition)
{
    // Cleared first, so the 1 read below can only come from quitting.
    Competition_SetChangedFlag(0);
    Menu_QuitMatchToMenu();
    // No Menu_Update() has run since the quit, so the mode is still closing.
    EXPECT_EQ(Menu_GetMode(), MENU_MODE_CLOSING);
    EXPECT_EQ(Competition_GetChangedFlag(), 1);
    EXPECT_EQ(Drain(kRequests).back().message, 2);
}

TEST_F(MenuTest, StartUpReadiesTheLoadersAndFlowRecordShutdownStopsTheLayout)
{
    EXPECT_EQ(HeadLoad_IsInitialised(), 1);
    EXPECT_EQ(BodyLoad_IsInitialised(), 1);
    const FrontEndFlowRecord *flow = FrontEndFlow_Get();
    EXPECT_EQ(flow->active, 1);
    EXPECT_EQ(flow->screenCode, 15);
    EXPECT_EQ(flow->leaveRequested, 0);
    // The music's debug item: R3 stops the track.
    EXPECT_EQ(FeMusic_IsInitialised(), 1);
    int32_t item = FeMusic_GetDebugItem();
    ASSERT_GE(item, 0);
    EXPECT_STREQ(DebugMenu_GetItemText(item), FEMUSIC_DEBUG_HEADING);
    // With real playback on the null device, FeMusic_IsPlaying() can become 1, which the stop
    // through button 15 needs in order to show.
    StartSound();
    FeMusic_Play(1);
    // The return value tells that the button is bound, not that it had an effect: 13 returns 1 and
    // the track plays on.
    EXPECT_EQ(DebugMenu_RunAction(item, 13), 1); // bound, does nothing
    EXPECT_EQ(FeMusic_IsPlaying(), 1);
    EXPECT_EQ(DebugMenu_RunAction(item, 15), 1);
    EXPECT_EQ(FeMusic_IsPlaying(), 0);
    for (int button : {12, 7, 5}) EXPECT_EQ(DebugMenu_RunAction(item, button), 1) << button;
    // Starting the music again (a later front-end start) keeps its one item.
    const int inUse = DebugMenu_CountInUse(1);
    FeMusic_Init();
    EXPECT_EQ(FeMusic_GetDebugItem(), item);
    EXPECT_EQ(DebugMenu_CountInUse(1), inUse);
    EXPECT_EQ(DebugMenu_RunAction(item, 15), 1) << "bound once";
    // Started here so that the zero from Layout_IsInitialised() below shows the shutdown stopping
    // it.
    Layout_Init();
    Menu_Shutdown();
    EXPECT_EQ(FeMusic_IsInitialised(), 0);
    EXPECT_EQ(Layout_IsInitialised(), 0);
    EXPECT_EQ(Menu_IsInitialised(), 0);
}

TEST_F(MenuTest, ARecordedResultSetsTheShellsLeaveFlagAndTheReturnClearsIt)
{
    StartSound();
    // Silenced first, so the playing track seen at the end was started by the return notice.
    FeMusic_Stop();
    Menu_RecordMatchResult();
    EXPECT_EQ(FrontEndFlow_IsLeaveRequested(), 1);
    EXPECT_EQ(Drain(kRequests).size(), 1u); // one leave request, not two

    // The shell's notice that the match was left brings the front end back.
    EventQueue_Post(kNotices, 19);
    Menu_Update();
    EXPECT_EQ(FrontEndFlow_IsLeaveRequested(), 0);
    int renderState = -1;
    StateRender_GetState(&renderState);
    EXPECT_EQ(renderState, 5); // 8, then 10, both end drawing the menus
    EXPECT_EQ(FeMusic_IsPlaying(), 1);

    // Without the shell's hooks the request still reaches the game.
    Menu_SetHooks(nullptr);
    Menu_RecordMatchResult();
    std::vector<EventPair> requests = Drain(kRequests);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].message, 1);
    EXPECT_EQ(FrontEndFlow_IsLeaveRequested(), 0);
}

TEST_F(MenuTest, TheRenderDispatcherDrawsTheMenusOverTheMatch)
{
    // The match inside the scene the shell's hooks open and present.
    std::vector<int> &order = Order();
    // The vector is static and outlives a test, so entries from an earlier run have to go first.
    order.clear();
    StateRenderHooks hooks = {};
    hooks.beginScene = [] { Order().push_back(0); };
    hooks.renderMatch = [] { Order().push_back(1); };
    hooks.endScene = [] { Order().push_back(2); };
    StateRender_SetHooks(&hooks);
    StateRender_Update();
    // Comparing the whole vector checks the order and also that each hook ran exactly once in the
    // update.
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

namespace {
// One counter per test object. Each resource entry points at one of these, so DestroyModel()
// counts how often that object was destroyed.
int g_destroyed[4];
void DestroyModel(void *object) { (*static_cast<int *>(object))++; }
} // namespace

TEST_F(MenuTest, ResourceListsFindByNameWithoutCaseAndAreDestroyedAtShutdown)
{
    for (int &d : g_destroyed) d = 0;
    ASSERT_EQ(MenuResources_Add(0, MENURES_SKINNED, "Trophy_Gold", &g_destroyed[0], 7, 70, DestroyModel), 0);
    ASSERT_EQ(MenuResources_Add(0, MENURES_NODES, "Ball", &g_destroyed[1], 8, 80, DestroyModel), 0);
    // The same name as in set 0, but with other values and in set 4, so the lookup below has two
    // candidates.
    ASSERT_EQ(MenuResources_Add(1 + 3, MENURES_NODES, "Ball", &g_destroyed[2], 9, 90, DestroyModel), 0);
    int32_t value = -1, value2 = -1;
    EXPECT_EQ(MenuResources_FindModel(MENURES_SKINNED, "TROPHY_gold", &value), 1);
    EXPECT_EQ(value, 7);
    // Returns 8 and 80 from set 0, not 9 and 90 from set 4.
    EXPECT_EQ(MenuResources_FindModelValues(MENURES_NODES, "ball", &value, &value2), 1);
    EXPECT_EQ(value, 8);
    EXPECT_EQ(value2, 80);
    // Reset so that the failed lookups can be seen to leave the output untouched.
    value = -1;
    EXPECT_EQ(MenuResources_FindModel(MENURES_NODES, "Trophy_Gold", &value), 0); // another list
    EXPECT_EQ(MenuResources_FindTexture("Ball", &value), 0);
    EXPECT_EQ(value, -1);

    // Bad arguments and a full list are refused, never written past.
    EXPECT_EQ(MenuResources_Add(MENURES_SETS, MENURES_NODES, "x", &g_destroyed[3], 0, 0, DestroyModel), 1);
    EXPECT_EQ(MenuResources_Add(0, MENURES_LISTS, "x", &g_destroyed[3], 0, 0, DestroyModel), 1);
    EXPECT_EQ(MenuResources_Add(0, MENURES_NODES, "x", nullptr, 0, 0, DestroyModel), 1);
    // Starts at 1 because "Ball" already takes one entry, which brings the list to exactly
    // MENURES_CAPACITY.
    for (int i = 1; i < MENURES_CAPACITY; i++)
        ASSERT_EQ(MenuResources_Add(0, MENURES_NODES, "filler", &g_destroyed[3], 0, 0, nullptr), 0);
    EXPECT_EQ(MenuResources_Add(0, MENURES_NODES, "one more", &g_destroyed[3], 0, 0, DestroyModel), 2);

    // A section's set goes alone; the shutdown frees the rest.
    MenuResources_FreeSet(1 + 3);
    EXPECT_EQ(g_destroyed[2], 1);
    EXPECT_EQ(MenuResources_GetCount(1 + 3, MENURES_NODES), 0);
    EXPECT_EQ(MenuResources_GetCount(0, MENURES_NODES), MENURES_CAPACITY);
    Menu_Shutdown();
    EXPECT_EQ(g_destroyed[0], 1);
    EXPECT_EQ(g_destroyed[1], 1);
    EXPECT_EQ(g_destroyed[3], 0); // entries without a destroy function are left
    EXPECT_EQ(MenuResources_GetCount(0, MENURES_SKINNED), 0);
    EXPECT_EQ(MenuResources_FindModel(MENURES_SKINNED, "Trophy_Gold", &value), 0);
}

TEST_F(MenuTest, StartUpMakesFreshSquadPickersBoundToTheSidesAndShutdownDeletesThem)
{
    SquadPick *first[2] = {FrontEnd_GetSquadPick(0), FrontEnd_GetSquadPick(1)};
    for (int side = 0; side < 2; side++) {
        ASSERT_NE(first[side], nullptr);
        // Each picker carries the index it is fetched by as its side.
        EXPECT_EQ(first[side]->side, side);
        EXPECT_EQ(first[side]->bound, 1);
    }
    EXPECT_NE(first[0], first[1]);
    SquadPick extra = {};
    EXPECT_EQ(FrontEnd_SetExtraSquadPick(&extra), &extra);
    // A second start-up replaces the pair (the first is deleted, not lost).
    FrontEnd_CreateSquadPicks();
    ASSERT_NE(FrontEnd_GetSquadPick(0), nullptr);
    EXPECT_EQ(FrontEnd_GetSquadPick(1)->side, 1);
    FrontEnd_FreeSquadPicks();
    EXPECT_EQ(FrontEnd_GetSquadPick(0), nullptr);
    EXPECT_EQ(FrontEnd_GetSquadPick(1), nullptr);
    EXPECT_EQ(FrontEnd_GetSquadPick(2), &extra); // not the front end's to delete
    FrontEnd_FreeSquadPicks();                   // twice is harmless
    // extra is a local, so the front end's pointer to it is cleared before it goes out of scope;
    // TearDown() runs after that.
    FrontEnd_SetExtraSquadPick(nullptr);
}

// A plain TEST without the fixture: nothing here calls Menu_Init(), so these functions have to
// work without it.
TEST(MenuHooks, ValueAdjustersClampThenCallTheCallbackWithTheSameArguments)
{
    struct Case {
        int value, step, minimum, maximum, expected;
    };
    // 9 + 3 = 12 is cut to 10 and 1 - 4 = -3 is raised to 0. The last case adds nothing, yet -3
    // still becomes 0, so the clamp applies even with a zero step.
    const Case cases[] = {{5, 2, 0, 10, 7}, {9, 3, 0, 10, 10}, {1, -4, 0, 10, 0}, {-3, 0, 0, 10, 0}};
    // Static so that the lambda, which captures nothing, can write to it.
    static int seen[4];
    for (const Case &c : cases) {
        int v = c.value;
        // The callback runs after the clamp but gets the step as passed in: for 9 and 3 it sees
        // the value 10 and the step 3, not the 1 actually added.
        Menu_AdjustInt(&v, c.step, c.minimum, c.maximum, [](int *value, int step, int minimum, int maximum) {
            seen[0] = *value, seen[1] = step, seen[2] = minimum, seen[3] = maximum;
        });
        EXPECT_EQ(v, c.expected);
        EXPECT_EQ(seen[0], c.expected);
        EXPECT_EQ(seen[1], c.step);
        EXPECT_EQ(seen[3], c.maximum);
    }
    float f = 0.75f;
    // 0.75 + 0.5 = 1.25 is cut to 1.0. The callback may be null.
    Menu_AdjustFloat(&f, 0.5f, 0.0f, 1.0f, nullptr);
    EXPECT_EQ(f, 1.0f);
    // With a null value pointer there is no result to compare; the call only has to return.
    Menu_AdjustFloat(nullptr, 0.5f, 0.0f, 1.0f, nullptr);
    EXPECT_EQ(Menu_HudQuery(), 0);
    EXPECT_EQ(Menu_StoreCareerStats(), 0);
    EXPECT_STREQ(Menu_GetPlatformName(), "fe_pm_g01");
}
