// The pre-match screen, the loading picture and the match-load glue on a
// world of two clubs: the titles, one start request per launch and none
// without a fixture, the ready test, the backgrounds, the hints, the timers
// and hooks of the glue.
#include "Core/text/Language.h"
#include "game/common/RenderState.h"
#include "game/data/Competition.h"
#include "game/data/EventQueue.h"
#include "game/data/GameData.h"
#include "game/data/GameSettings.h"
#include "game/data/TeamSheet.h"
#include "game/data/WorldDb.h"
#include "game/screens/CntConfig2.h"
#include "game/screens/Dummy.h"
#include "game/screens/MatchOverlay.h"
#include "game/screens/MatchScore.h"
#include "game/screens/PauseMen.h"
#include "game/screens/PreMatchV.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/layout/Layout.h"
#include "game/ui/layout/LayoutMenu.h"
#include "game/ui/layout/PanelTween.h"
#include "tests/game/screens/ScreenTestSupport.h"
#include "tests/support/ScriptedPads.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// This variable stands in for the real render state. The two hooks below read and write it, and
// tests also assign it directly to play the part of a loader reaching its next stage.
int g_renderState = 0;
void GetRenderState(int *out) { *out = g_renderState; }
// The hook's second argument is ignored; only the new state is kept.
void SetRenderState(int state, int *) { g_renderState = state; }

// The team preparation comes first: before the render state changes and
// before the start request is posted.
std::vector<std::string> g_steps;
// The order is judged at the moment of the call. If any event already waits on the request queue,
// or the state is already the loading one, the step is stored as "late" instead of "teams". A test
// can then check both the order and the number of calls from one list.
void PrepareTeams()
{
    g_steps.push_back(EventQueue_HasEvents(EVENTQ_REQUESTS) || g_renderState == STATERENDER_LOAD_FOR_MENUS ? "late"
                                                                                                           : "teams");
}

// The start requests waiting on queue 1.
int CountStartRequests()
{
    // Counting empties the queue, so a second call returns 0 unless something new was posted.
    // Other messages are popped and dropped, and a start request counts only when its parameter is
    // -1.
    int n = 0;
    EventPair pair{};
    while (EventQueue_HasEvents(EVENTQ_REQUESTS)) {
        EventQueue_Pop(EVENTQ_REQUESTS, &pair);
        n += pair.message == REQUEST_START_MATCH && pair.parameter == -1;
    }
    return n;
}

// Each test gets a fresh world, script and set of hooks. The hooks are plain function pointers and
// cannot reach the fixture's members, which is why their state lives in globals that SetUp has to
// clear.
class PreMatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        world.Start(2, {"Varrow Rovers", "Kelmond Town"});
        TeamSheet_Init();
        FrontEnd_CreateSquadPicks();
        ScriptedPads_Install();
        Competition_Construct(GameData::GetCompetition());
        // The order in this initialiser matters: the setter comes first, then the getter.
        const RenderStateHooks render = {SetRenderState, GetRenderState};
        RenderState_SetHooks(&render);
        g_renderState = 0;
        // The struct is zeroed so that every hook except prepareTeams stays null.
        MatchOverlayHooks hooks = {};
        hooks.prepareTeams = PrepareTeams;
        MatchOverlay_SetHooks(&hooks);
        g_steps.clear();

        screens.Make({"Base", "PreMatchV", "Dummy", "CntConfig2", "GmeScTool"});
        Panel *teams = screens.AddPanel("PreMatchV", "PMTeams");
        for (const char *n : {"Title", "Team1", "Team2", "Versus"}) {
            TextBox *t = screens.Add<TextBox>(teams, n);
            // The marker text lets a test tell a box the screen wrote from one it left alone. The
            // boxes are stored in the order of this list, so texts[0] is the title, 1 and 2 are
            // the clubs and 3 is the versus text.
            t->SetText("scripted");
            texts.push_back(t);
        }
        hint = screens.Add<TextBox>(screens.AddPanel("PreMatchV", "HintsNTips"), "Text");
        Panel *header = screens.AddPanel("PreMatchV", "Header");
        for (const char *n : {"HyphenText", "SubtitleText"}) screens.Add<TextBox>(header, n);
        screens.Add<PlainBox>(header, "TitleBox");
        screens.Add<TextBox>(screens.AddPanel("CntConfig2", "Tooltip"), "Text");
        screen = Screen_FindByName("PreMatchV");
        // The gadgets are all in place by now, so binding and the later push find them by name.
        PreMatchV_Bind(screen);
        CntConfig2_Bind(Screen_FindByName("CntConfig2"));
        // The result is not used; the call drains start requests left on the queue, so each test
        // counts from zero.
        CountStartRequests();
    }
    // The screens go first, while the hooks and the world they may use are still there. Both hook
    // tables are cleared because they point at this test's functions and would otherwise stay
    // installed for the next test.
    void TearDown() override
    {
        screens.Free();
        MatchOverlay_SetHooks(nullptr);
        RenderState_SetHooks(nullptr);
        ScriptedPads_Remove();
        FrontEnd_FreeSquadPicks();
        Competition_Reset();
        world.Stop();
    }
    // Starts a two-club competition of the given kind and puts the clubs on their sides. It has to
    // return void because ASSERT_EQ leaves the function with a plain return.
    void Start(int kind, int display, const char *name, int legs = 1)
    {
        CompetitionRules rules;
        Competition_InitRules(&rules);
        rules.kind = kind;
        rules.teamCount = 2;
        rules.legs = legs;
        rules.groupCount = 1;
        rules.qualifiers = 1;
        // snprintf cuts a long name to the size of the field and always ends it with a zero.
        std::snprintf(rules.name, sizeof rules.name, "%s", name);
        rules.teams[0] = {TestWorld_Club(0), 1};
        rules.teams[1] = {TestWorld_Club(1), 0};
        rules.displayType = display;
        ASSERT_EQ(Competition_Start(GameData::GetCompetition(), &rules), 0);
        Competition_SetDisplayType(display);
        // This is written after the start and into the running competition's own rules, not the
        // local copy. The league and cup tests look up the next round for this same club.
        GameData::GetCompetition()->rules.nextHumanClub = TestWorld_Club(0);
        FrontEnd_SetSideTeam(0, TestWorld_Club(0));
        FrontEnd_SetSideTeam(1, TestWorld_Club(1));
    }
    TestClubWorld world;
    ScreenSet screens;
    std::vector<TextBox *> texts;
    TextBox *hint = nullptr;
    Screen *screen = nullptr;
};

// The push alone does the launch: no frame has run when the texts, the request and the render
// state are checked.
TEST_F(PreMatchTest, AFriendlyShowsItsClubsAndStartsTheMatchOnce)
{
    Start(COMPETITION_SINGLE_MATCH, 0, "Friendly");
    Competition_SetOrigin(1);
    ASSERT_EQ(ScreenStack_Push("PreMatchV"), screen);
    EXPECT_STREQ(texts[0]->GetText(), Language_GetString("FRIENDLY_CAPS", LANGUAGE_FRONTEND));
    EXPECT_STREQ(texts[1]->GetText(), "VARROW ROVERS");
    EXPECT_STREQ(texts[2]->GetText(), "KELMOND TOWN");
    EXPECT_STREQ(texts[3]->GetText(), Language_GetString("VERSUS", LANGUAGE_FRONTEND));
    EXPECT_EQ(PreMatchV_IsLaunched(), 1);
    // Exactly one request proves that entering the screen does not post twice. The count also
    // empties the queue.
    EXPECT_EQ(CountStartRequests(), 1);
    EXPECT_EQ(MatchOverlay_GetStartConfirmation(), 1);
    // One entry means the teams were prepared once, and its text means this came before both the
    // state change and the request.
    ASSERT_EQ(g_steps.size(), 1u);
    EXPECT_EQ(g_steps[0], "teams");
    EXPECT_EQ(g_renderState, STATERENDER_LOAD_FOR_MENUS);
    EXPECT_STREQ(screen->GetBackgroundName(), "pre_match");
    // The result screen and the pause menu get the origin.
    EXPECT_EQ(MatchScore_GetRecord()->origin, 1);
    EXPECT_EQ(MatchScore_GetRecord()->displayType, 0);
    EXPECT_EQ(PauseMen_GetReturnToCareer(), 1);
    EXPECT_EQ(PreMatchV_GetTicker()->showing, 1);
    EXPECT_STRNE(hint->GetText(), "");
    // Select and back are used up; the screen stays.
    EXPECT_EQ(PreMatchV_InputFilter(screen, 0, SCREENINPUT_SELECT), 0);
    EXPECT_EQ(PreMatchV_InputFilter(screen, 0, SCREENINPUT_BACK), 0);
    EXPECT_EQ(PreMatchV_InputFilter(screen, 0, SCREENINPUT_UP), 1);
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("PreMatchV"));
}

// The title is built again here from its parts: name, dash, round, then the cut and the capitals.
TEST_F(PreMatchTest, ACompetitionTitleIsItsNameAndRoundInCapitals)
{
    Start(COMPETITION_LEAGUE, 2, "Northern Counties Senior Shield");
    ASSERT_EQ(ScreenStack_Push("PreMatchV"), screen);
    const char *round = Competition_GetRoundName(Competition_FindClubNextRound(TestWorld_Club(0)));
    // A null round name counts as empty, so the expected title would then end in the dash and its
    // spaces.
    std::string expected = std::string(Competition_GetName()) + " - " + (round ? round : "");
    // One character of the limit is kept for the closing zero, so the visible text has at most
    // PREMATCHV_TITLE_CHARS - 1 characters.
    expected = expected.substr(0, PREMATCHV_TITLE_CHARS - 1);
    // toupper is undefined for negative values, so each character goes through unsigned char
    // first.
    for (char &c : expected) c = (char)std::toupper((unsigned char)c);
    EXPECT_STREQ(texts[0]->GetText(), expected.c_str());
    EXPECT_LE(std::strlen(texts[0]->GetText()), (size_t)PREMATCHV_TITLE_CHARS - 1);
    EXPECT_EQ(CountStartRequests(), 1);
}

// The competition is reset before the push, so the entry finds no match to launch.
TEST_F(PreMatchTest, WithoutAFixtureNothingStartsAndBackLeaves)
{
    Competition_Reset();
    ASSERT_EQ(ScreenStack_Push("PreMatchV"), screen);
    // The marker text is still there, which shows that the boxes were not even cleared.
    for (TextBox *t : texts) EXPECT_STREQ(t->GetText(), "scripted");
    EXPECT_EQ(PreMatchV_IsLaunched(), 0);
    EXPECT_EQ(CountStartRequests(), 0);
    EXPECT_TRUE(g_steps.empty());
    EXPECT_EQ(PreMatchV_InputFilter(screen, 0, SCREENINPUT_SELECT), 0);
    // Back returns 0 here just as it does after a launch. The difference shows only on the stack:
    // with a match launched the screen stays, without one it closes.
    EXPECT_EQ(PreMatchV_InputFilter(screen, 0, SCREENINPUT_BACK), 0);
    EXPECT_FALSE(ScreenStack_IsCurrentScreenNamed("PreMatchV"));
}

TEST_F(PreMatchTest, TheReadyTestGoesBackToTheOverlay)
{
    Start(COMPETITION_SINGLE_MATCH, 0, "Friendly");
    ASSERT_EQ(ScreenStack_Push("PreMatchV"), screen);
    // The state is set to 1 so that the later 0 can only come from the screen handing over.
    Dummy_SetState(1);
    // While the state is still loading, a frame must leave both the stack and the overlay's state
    // as they were.
    g_renderState = STATERENDER_LOADING;
    PreMatchV_OnFrame(screen);
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("PreMatchV"));
    EXPECT_EQ(Dummy_GetState(), 1);
    // Once this state is reached, one frame moves to Dummy, resets its state and clears the hint.
    g_renderState = STATERENDER_MATCH_AND_MENUS;
    PreMatchV_OnFrame(screen);
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("Dummy"));
    EXPECT_EQ(Dummy_GetState(), 0);
    EXPECT_EQ(PreMatchV_GetTicker()->showing, 0);
    EXPECT_STREQ(hint->GetText(), "");
    // The loading picture makes the same test.
    ASSERT_NE(ScreenStack_Push("CntConfig2"), nullptr);
    // The render state is still the finished one from above, so a single frame is enough to leave
    // the picture.
    CntConfig2_OnFrame(Screen_FindByName("CntConfig2"));
    EXPECT_TRUE(ScreenStack_IsCurrentScreenNamed("Dummy"));
}

TEST_F(PreMatchTest, BackgroundsFollowTheFinalAndTheLanguage)
{
    Start(COMPETITION_CUP, 2, "Cup");
    uint8_t *round = Competition_FindClubNextRound(TestWorld_Club(0));
    ASSERT_NE(round, nullptr);
    // The stage byte is written straight into the round record, which avoids playing the cup up to
    // its final. SetBackground is then called by hand because the screen has not been pushed.
    round[ROUND_BYTE_STAGE] = STAGE_SEMI_FINAL;
    PreMatchV_SetBackground();
    EXPECT_STREQ(screen->GetBackgroundName(), "pre_match");
    round[ROUND_BYTE_STAGE] = STAGE_FINAL;
    PreMatchV_SetBackground();
    EXPECT_STREQ(screen->GetBackgroundName(), "ctf_pre_mat");

    const char *pictures[] = {"DemLoadE", "DemLoadF", "DemLoadI", "DemLoadS", "DemLoadG"};
    for (int l = 0; l < CNTCONFIG2_LANGUAGES; l++) EXPECT_STREQ(CntConfig2_GetBackgroundName(l), pictures[l]);
    // An index outside the table falls back to the first picture.
    EXPECT_STREQ(CntConfig2_GetBackgroundName(9), "DemLoadE");
    Screen *loading = Screen_FindByName("CntConfig2");
    ASSERT_EQ(ScreenStack_Push("CntConfig2"), loading);
    // The expected picture follows the same rule: language 2 gives DemLoadI, and a value outside 0
    // to 4 gives entry 0.
    EXPECT_STREQ(loading->GetBackgroundName(), pictures[GameSettings_GetLanguage() >= 0 && GameSettings_GetLanguage() < 5
                                                            ? GameSettings_GetLanguage()
                                                            : 0]);
    EXPECT_EQ(loading->FindPanel("Tooltip")->state, PANELITEM_CLOSED);
}

// Indexes 0 to 6 map to the same number and 7 to 19 map to one higher, so 7 gives key 8 and 19
// gives key 20. Index 20 is past the end and gives null.
TEST_F(PreMatchTest, TwentyHintsWithoutTheSeventh)
{
    EXPECT_EQ(PreMatchV_CountHints(), 20);
    EXPECT_STREQ(PreMatchV_GetHintKey(0), "HINTS_AND_TIPS0");
    EXPECT_STREQ(PreMatchV_GetHintKey(6), "HINTS_AND_TIPS6");
    EXPECT_STREQ(PreMatchV_GetHintKey(7), "HINTS_AND_TIPS8");
    EXPECT_STREQ(PreMatchV_GetHintKey(19), "HINTS_AND_TIPS20");
    EXPECT_EQ(PreMatchV_GetHintKey(20), nullptr);
    for (int i = 0; i < 20; i++)
        EXPECT_STRNE(Language_GetString(PreMatchV_GetHintKey(i), LANGUAGE_FRONTEND), "") << i;
    // The ticker starts with every field filled, so the zeros after the reset are a real change.
    PreMatchVTicker t{hint, 3, 1};
    PreMatchV_ResetTicker(&t);
    EXPECT_EQ(t.text, nullptr);
    EXPECT_EQ(t.count, 0);
    EXPECT_EQ(t.showing, 0);
    // The screen is not pushed in this test, so the ticker has to be tied to its hint box by hand
    // first.
    PreMatchV_InitTicker(screen);
    // The argument 0 puts a hint in the box but leaves the showing flag at 0, so the text and the
    // flag are separate things.
    PreMatchV_ShowRandomHint(0);
    EXPECT_EQ(PreMatchV_GetTicker()->showing, 0);
    EXPECT_STRNE(hint->GetText(), "");
    PreMatchV_ClearHint(0);
    EXPECT_STREQ(hint->GetText(), "");
}

TEST_F(PreMatchTest, TheRecordIsCopiedWhole)
{
    PreMatchVRecord r{};
    r.origin = 1;
    r.displayType = 4;
    std::snprintf(r.title, sizeof r.title, "X");
    PreMatchV_SetMatchRecord(&r);
    EXPECT_EQ(PreMatchV_GetMatchRecord()->displayType, 4);
    // Changing the origin must touch that field alone; the title from the copied record is checked
    // again afterwards.
    PreMatchV_SetOrigin(0);
    EXPECT_EQ(PreMatchV_GetMatchRecord()->origin, 0);
    EXPECT_STREQ(PreMatchV_GetMatchRecord()->title, "X");
}

// The limit lies between two neighbouring values: 59980 has not expired and 59981 has. The same
// edge is reached once by setting the counter and once by advancing it after a reset, which shows
// that the reset starts from zero.
TEST(MatchOverlayGlue, TimersExpireAfterAMinute)
{
    MatchOverlay_ResetTimers();
    EXPECT_EQ(MatchOverlay_IsTimerRunning(), 1);
    MatchOverlay_SetTimerCounter(59980);
    EXPECT_EQ(MatchOverlay_HasTimerExpired(), 0);
    MatchOverlay_SetTimerCounter(59981);
    EXPECT_EQ(MatchOverlay_HasTimerExpired(), 1);
    MatchOverlay_ResetTimers();
    MatchOverlay_AdvanceTimers(59980);
    EXPECT_EQ(MatchOverlay_HasTimerExpired(), 0);
    MatchOverlay_AdvanceTimers(1);
    EXPECT_EQ(MatchOverlay_HasTimerExpired(), 1);
    // Stopping also ends the expired state, and a stopped timer does not expire even when advanced
    // by 70000, well past the limit.
    MatchOverlay_StopTimers();
    EXPECT_EQ(MatchOverlay_IsTimerRunning(), 0);
    EXPECT_EQ(MatchOverlay_HasTimerExpired(), 0);
    MatchOverlay_AdvanceTimers(70000);
    EXPECT_EQ(MatchOverlay_HasTimerExpired(), 0);
}

// This runs without the fixture, so no hooks have been installed by the test itself.
TEST(MatchOverlayGlue, PlatformHooksAnswerFixedValues)
{
    EXPECT_EQ(MatchOverlay_HookCount(), 10);
    EXPECT_EQ(MatchOverlay_HookTime(), 0.0f);
    EXPECT_EQ(MatchOverlay_HookTest(), 0);
    EXPECT_EQ(MatchOverlay_HookIndex(), -1);
}

TEST(MatchOverlayGlue, TheSaveOverlayLosesItsHandlersAndSlidesOut)
{
    PanelTween_Enable();
    PanelTween_ResetAll();
    // All layers are shown at once first, so the two save layers found inactive later were
    // switched off by the call under test.
    PanelTween_ShowAllNow();
    Layout_Init();
    ASSERT_EQ(Layout_AddItemFromRecord(OVERLAY_ITEM_SAVE, 0, 0, 0, 0, 0, 0, 0, nullptr), 0);
    // Every action gets an empty handler, so the null pointers checked below prove a removal and
    // not just an untouched item.
    for (int action = 0; action < LAYOUT_ACTIONS; action++) Layout_SetActionHandler(OVERLAY_ITEM_SAVE, action, [] {});
    MatchOverlay_ShowSaveOverlay();
    for (int action = 0; action < LAYOUT_ACTIONS; action++)
        EXPECT_EQ(Layout_GetActionHandler(OVERLAY_ITEM_SAVE, action), nullptr) << action;
    EXPECT_EQ(PanelTween_IsLayerActive(OVERLAY_LAYER_SAVE_FRAME), 0);
    EXPECT_EQ(PanelTween_IsLayerActive(OVERLAY_LAYER_SAVE_TITLE), 0);
    EXPECT_EQ(PanelTween_IsLayerActive(OVERLAY_LAYER_PAUSE), 1);
    Layout_Shutdown();
    PanelTween_ResetAll();
}

} // namespace
