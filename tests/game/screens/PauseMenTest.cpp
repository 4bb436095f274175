// The pause menu and the match options over a paused match on a world of
// two clubs: the minute and score texts, names moved out by long scores,
// the buttons with and without "Replay", the questions and their answers,
// only the pausing port acting, and the match options' volume steps,
// change detection, discard and apply.
#include "Core/text/Language.h"
#include "game/data/Competition.h"
#include "game/data/EventQueue.h"
#include "game/data/GameData.h"
#include "game/data/GameSettings.h"
#include "game/data/MatchInfo.h"
#include "game/data/WorldDb.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchEntities.h"
#include "game/match/TeamStats.h"
#include "game/presentation/audio/CrowdAtmosphere.h"
#include "game/presentation/cutscene/Cutscene.h"
#include "game/screens/Dummy.h"
#include "game/screens/InMatch.h"
#include "game/screens/Options.h"
#include "game/screens/PauseMen.h"
#include "game/screens/TestScreen.h"
#include "game/ui/frontend/Popup.h"
#include "game/ui/gadgets/SettingButton.h"
#include "game/ui/menu/Menu.h"
#include "game/ui/menu/PadMap.h"
#include "tests/game/screens/ScreenTestSupport.h"
#include "Core/file/File.h"
#include "tests/support/TestCutscene.h"
#include "tests/support/ScriptedPads.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Drains the request queue and returns the message of each pair in the order popped; the pair's
// other contents are dropped. A second call right after finds nothing, so a test that needs the
// list more than once must keep the returned vector, as the concede test does. SetUp calls it only
// for the draining, because several tests compare the whole list, not just one entry.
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

// Gives an empty name when no screen is on the stack, so a string comparison fails with a readable
// message instead of receiving a null pointer.
const char *Current()
{
    Screen *s = ScreenStack_GetCurrentScreen();
    return s ? s->name : "";
}

// Scripted geometry of the buttons and boxes.
constexpr float kButtonH = 30.0f, kOptionsY = 96.0f, kTableY = 26.0f, kTableH = 175.0f, kFrontY = 18.0f,
                kFrontH = 167.0f;
// Distance between the tops of two neighbouring buttons. SetUp starts the column at y 20 and
// Options is third, so 20 + 2 * kPitch equals kOptionsY (96) when the gap is 8 and the pitch 38.
// Changing the gap or the button height means changing kOptionsY too.
constexpr float kPitch = kButtonH + PAUSEMEN_BUTTON_GAP;

// Each test starts with port 1 having paused a single match: "Dummy" lies at the bottom of the
// stack and "PauseMen" on top of it. Tests then either call the screen's handlers directly, as a
// button or popup would, or send input through a port. Much of the state behind this is global, so
// TearDown has to put back whatever SetUp or a test changes.
class PauseMenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        world.Start(2, {"Varrow Rovers", "Kelmond Town"});
        MatchInfo_SetHomeClub(TestWorld_Club(0));
        MatchInfo_SetAwayClub(TestWorld_Club(1));
        ScriptedPads_Install();
        for (int p = 0; p < 4; p++) ScriptedPads_Connect(p, 1);
        TeamStats_Reset();
        // Requests and popups live outside the fixture, so what an earlier test left waiting is
        // taken out here. Otherwise it would show up in this test's request list or in
        // Popup_IsPending.
        Requests();
        Popup_OpenPending();
        Competition_Construct(GameData::GetCompetition());
        // With this kind the pause menu shows "Replay"; the layout test switches to a league to
        // see it hidden.
        StartCompetition(COMPETITION_SINGLE_MATCH);

        screens.Make({"TestScreen", "Dummy", "PauseMen", "InMatch"});
        screens.MakePopups();
        // The screens find their gadgets by panel and gadget name, so these names must match the
        // ones the tests and the bound screens look up.
        Panel *clock = screens.AddPanel("PauseMen", "ClockPan");
        screens.Add<TextBox>(clock, "Clock");
        Panel *score = screens.AddPanel("PauseMen", "ScorePan");
        for (const char *n : {"Score", "Team1", "Team2", "Scorers1", "Scorers2"}) screens.Add<TextBox>(score, n);
        for (const char *n : {"Kit1", "Kit2"}) screens.Add<PlainBox>(score, n);
        buttons = screens.AddPanel("PauseMen", "PauseButt");
        for (const char *n : {"TableBox", "Shadowbox"}) screens.Add<PlainBox>(buttons, n)->SetPosition(0.0f, kTableY);
        for (const char *n : {"TableBoxFront", "ShadowboxFront"}) screens.Add<PlainBox>(buttons, n)->SetPosition(0.0f, kFrontY);
        // Only the table boxes get a height. The tests expect the shadow boxes to end up 32 taller
        // than these, a height that entering the menu has to work out.
        buttons->FindGadget("TableBox")->SetHeight(kTableH);
        buttons->FindGadget("TableBoxFront")->SetHeight(kFrontH);
        float y = 20.0f;
        // Top to bottom order matters: when "Replay" is hidden, the buttons after it move up by
        // one pitch. With a pitch of 38 the tops are 20, 58, 96 and 134.
        for (const char *n : {"Concede", "Replay", "Options", "Continue"}) {
            SelectableButton *b = screens.Add<SelectableButton>(buttons, n);
            b->SetPosition(20.0f, y);
            b->SetSize(200.0f, kButtonH);
            y += kPitch;
        }
        options = screens.AddPanel("InMatch", "OptButt");
        screens.Add<PlainBox>(options, "Back");
        for (const char *n : {"Options", "Options_00_01", "Options_00_02", "Options_00_03"})
            screens.Add<SettingButton>(options, n);
        screens.Add<SelectableButton>(options, "Continue");
        pause = Screen_FindByName("PauseMen");
        inMatch = Screen_FindByName("InMatch");
        // Binding comes after all gadgets are added and before the first push, so that the screens
        // are complete when they are entered.
        PauseMen_Bind(pause);
        InMatch_Bind(inMatch);
        // The screen that continuing or backing out of the pause must uncover.
        ScreenStack_Push("Dummy");
        // The pause reloads the cutscene archive from the data folder.
        ASSERT_NE(File_GetDataFolder(), nullptr);
        ASSERT_TRUE(TestCutscene_WriteArchive(File_GetDataFolder()));
        // The tests rely on port 1 being the pausing one: they look at portPanels[1] and send the
        // accepted input through port 1.
        Pause(1);
    }
    void TearDown() override
    {
        // A question a test left pending is opened while the screens it belongs to still exist;
        // after the next line it would have nothing to open on.
        Popup_OpenPending();
        screens.Free();
        ScriptedPads_Remove();
        PadMap_ResetPorts();
        Competition_Reset();
        // These values outlive the fixture. Tests set the Dummy state, the pause result and the
        // career flag by hand, and a leftover would change how the next test leaves the pause
        // menu.
        Dummy_SetState(0);
        PauseMen_SetResult(0);
        PauseMen_SetReturnToCareer(0);
        Cutscene_LoadArchive(0);
        GameSettings_Reset();
        MatchClock_Setup(0, 0, 1);
        world.Stop();
    }
    // Starts the smallest competition of the given kind: the world's two clubs, one group, one
    // leg. The rules are initialised before they are filled and destroyed once the start has used
    // them. A test that changes kind calls Competition_Reset first, as the layout test does.
    static void StartCompetition(int kind)
    {
        CompetitionRules rules;
        Competition_InitRules(&rules);
        rules.kind = kind;
        rules.teamCount = 2;
        rules.legs = 1;
        rules.groupCount = 1;
        rules.qualifiers = 1;
        std::snprintf(rules.name, sizeof rules.name, "%s", "Shield");
        rules.teams[0] = {TestWorld_Club(0), 1};
        rules.teams[1] = {TestWorld_Club(1), 0};
        EXPECT_EQ(Competition_Start(GameData::GetCompetition(), &rules), 0);
        Competition_DestroyRules(&rules);
    }
    // The pause notice from that port as the menu driver acts on it.
    void Pause(int port)
    {
        // The port has to be set before the push, because the push enters the screen and entry
        // gives the button panel to that port.
        PauseMen_SetFlag(port);
        ScreenStack_Push("PauseMen");
    }
    // The minute shown for that many seconds of match time.
    static void SetClockSeconds(int seconds)
    {
        // 5400000 ms is 90 minutes, so the largest case used, 5400 seconds, lands exactly on the
        // full length. Setup comes first and the elapsed time is put on top of it.
        MatchClock_Setup(5400000, 5400000, 1);
        MatchClock_SetElapsedMs(seconds * 1000);
        MatchClock_Tick();
    }
    // Yields null when the gadget is missing or is no TextBox. Callers use the result unchecked,
    // so the names must be among those SetUp adds.
    TextBox *Text(Screen *s, const char *panel, const char *gadget)
    {
        return dynamic_cast<TextBox *>(s->FindPanelGadget(panel, gadget));
    }
    SelectableButton *PauseButton(const char *name) { return dynamic_cast<SelectableButton *>(buttons->FindGadget(name)); }
    void Goals(int side, int n)
    {
        // Goals add up within a test; nothing but TeamStats_Reset in SetUp takes them back.
        for (int i = 0; i < n; i++) TeamStats_AddGoal(side, 0, 0, 0);
    }

    TestClubWorld world;
    ScreenSet screens;
    // Looked up once in SetUp and usable until TearDown frees the screens.
    Screen *pause = nullptr, *inMatch = nullptr;
    Panel *buttons = nullptr, *options = nullptr;
};

// ---- pause menu

TEST_F(PauseMenTest, TheMinuteSaysMinOnlyForOneAndTheScoreAndClubsShow)
{
    // Minutes are cut down, not rounded: 59 seconds are still 0 and 119 still 1. Each threshold is
    // tested on both sides, and 0 takes the plural.
    const struct {
        int seconds;
        const char *text;
    } cases[] = {{0, "0 mins"}, {59, "0 mins"}, {60, "1 min"}, {119, "1 min"}, {120, "2 mins"}, {5400, "90 mins"}};
    Goals(0, 2);
    Goals(1, 1);
    for (const auto &c : cases) {
        SetClockSeconds(c.seconds);
        // The texts are written on entry, so the screen is entered again after each clock change.
        PauseMen_OnEnter(pause);
        EXPECT_STREQ(Text(pause, "ClockPan", "Clock")->GetText(), c.text) << c.seconds;
    }
    EXPECT_STREQ(Text(pause, "ScorePan", "Score")->GetText(), "2 - 1");
    EXPECT_STREQ(Text(pause, "ScorePan", "Team1")->GetText(), "Varrow Rovers");
    EXPECT_STREQ(Text(pause, "ScorePan", "Team2")->GetText(), "Kelmond Town");
    // The scorer boxes stay hidden even though three goals have been added.
    EXPECT_TRUE(Text(pause, "ScorePan", "Scorers1")->IsHidden());
    EXPECT_TRUE(Text(pause, "ScorePan", "Scorers2")->IsHidden());
    EXPECT_EQ(pause->portPanels[1], buttons);
    EXPECT_EQ(buttons->GetFocused(), PauseButton("Continue"));
}

TEST_F(PauseMenTest, LongScoresMoveTheNamesAndShirtsOutwards)
{
    // The offset follows the number of digits: none for one, 15 for two, 35 for three. Home
    // gadgets move left and away gadgets right, so 10 goals put Team1 at 70 - 15 = 55 and Team2 at
    // 570 + 15 = 585. Positions are absolute, so calling again for the next case does not add to
    // the last offset.
    const struct {
        int goals;
        float offset;
    } cases[] = {{0, 0.0f}, {9, 0.0f}, {10, 15.0f}, {99, 15.0f}, {100, 35.0f}, {250, 35.0f}};
    Panel *score = pause->FindPanel("ScorePan");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.goals);
        PauseMen_PlaceTeamNames(0, c.goals);
        PauseMen_PlaceTeamNames(1, c.goals);
        EXPECT_FLOAT_EQ(score->FindGadget("Team1")->x, 70.0f - c.offset);
        EXPECT_FLOAT_EQ(score->FindGadget("Kit1")->x, 235.0f - c.offset);
        EXPECT_FLOAT_EQ(score->FindGadget("Team2")->x, 570.0f + c.offset);
        EXPECT_FLOAT_EQ(score->FindGadget("Kit2")->x, 375.0f + c.offset);
    }
    // Entry places each side by its own goals.
    Goals(0, 10);
    PauseMen_OnEnter(pause);
    EXPECT_FLOAT_EQ(score->FindGadget("Team1")->x, 55.0f);
    // The loop left Team2 at 605 for 250 goals; with no away goals, entry must bring it back to
    // its base.
    EXPECT_FLOAT_EQ(score->FindGadget("Team2")->x, 570.0f);
}

TEST_F(PauseMenTest, OutsideAFriendlyReplayIsHiddenAndTheBoxesAreOnePitchShorter)
{
    PauseMen_OnEnter(pause);
    EXPECT_FALSE(PauseButton("Replay")->IsHidden());
    // Even with "Replay" shown, entry lifts the table box by 12 and leaves the front box where it
    // is.
    EXPECT_FLOAT_EQ(buttons->FindGadget("TableBox")->y, kTableY - 12.0f);
    EXPECT_FLOAT_EQ(buttons->FindGadget("TableBox")->height, kTableH);
    EXPECT_FLOAT_EQ(buttons->FindGadget("Shadowbox")->height, kTableH + 32.0f);
    EXPECT_FLOAT_EQ(buttons->FindGadget("TableBoxFront")->y, kFrontY);
    EXPECT_FLOAT_EQ(PauseButton("Options")->y, kOptionsY);
    EXPECT_FLOAT_EQ(PauseButton("Continue")->y, kOptionsY + kPitch);

    // The single match from SetUp is dropped before the league takes its place.
    Competition_Reset();
    StartCompetition(COMPETITION_LEAGUE);
    ASSERT_NE(Competition_GetKind(), PAUSEMEN_KIND_FRIENDLY);
    PauseMen_OnEnter(pause);
    EXPECT_TRUE(PauseButton("Replay")->IsHidden());
    // Losing one button shortens the boxes by a whole pitch and moves them up by half of one. With
    // a pitch of 38 the table box goes to 26 - 19 - 12 = -5 and its height from 175 to 137, while
    // its shadow is 175 + 32 - 38 = 169 high.
    EXPECT_FLOAT_EQ(buttons->FindGadget("TableBox")->y, kTableY - kPitch * 0.5f - 12.0f);
    EXPECT_FLOAT_EQ(buttons->FindGadget("TableBox")->height, kTableH - kPitch);
    EXPECT_FLOAT_EQ(buttons->FindGadget("Shadowbox")->y, kTableY - kPitch * 0.5f - 12.0f);
    EXPECT_FLOAT_EQ(buttons->FindGadget("Shadowbox")->height, kTableH + 32.0f - kPitch);
    EXPECT_FLOAT_EQ(buttons->FindGadget("TableBoxFront")->y, kFrontY - kPitch * 0.5f);
    EXPECT_FLOAT_EQ(buttons->FindGadget("ShadowboxFront")->height, kFrontH + 32.0f - kPitch);
    // Options takes the place of the hidden "Replay", and Continue the one Options had.
    EXPECT_FLOAT_EQ(PauseButton("Options")->y, kOptionsY - kPitch);
    EXPECT_FLOAT_EQ(PauseButton("Continue")->y, kOptionsY);
    // Entered again, the layout comes from the scripted geometry, not from
    // where the last entry left the gadgets.
    PauseMen_OnEnter(pause);
    EXPECT_FLOAT_EQ(PauseButton("Continue")->y, kOptionsY);
}

TEST_F(PauseMenTest, TheConcedeQuestionAbandonsACompetitionOrQuitsAFriendly)
{
    PauseMen_OnConcede(nullptr);
    ASSERT_EQ(Popup_IsPending(), 1);
    EXPECT_STREQ(Popup_GetRequestLayout(), "Popup_MYN");
    EXPECT_EQ(Popup_GetRequestKind(), PAUSEMEN_POPUP_CONCEDE);
    // The question is only a request until this call puts the popup on the stack.
    Popup_OpenPending();
    PanelItem *popup = ScreenStack_GetTop();
    ASSERT_TRUE(popup && popup->stackedPopup);
    // The popup is the pausing port's.
    EXPECT_EQ(pause->GetPortPanel(1), popup);
    // Only closes the popup; no answer is delivered by the pop here, so the answers below are
    // passed by hand.
    ScreenStack_Pop(1);

    PauseMen_OnReplay(nullptr);
    EXPECT_EQ(Popup_GetRequestKind(), PAUSEMEN_POPUP_REPLAY);
    Popup_OpenPending();
    ScreenStack_Pop(1);

    // Any other answer leaves the menu as it was.
    PauseMen_OnPopupResult(pause, PAUSEMEN_POPUP_CONCEDE, 2);
    PauseMen_OnPopupResult(pause, PAUSEMEN_POPUP_REPLAY, 0);
    PauseMen_OnPopupResult(pause, 12, 1);
    EXPECT_STREQ(Current(), "PauseMen");
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(Competition_GetKind(), COMPETITION_SINGLE_MATCH);
}

TEST_F(PauseMenTest, ConcedingLeavesTheMatchForTheMainMenuWithNoCompetitionLeft)
{
    PauseMen_SetReturnToCareer(1);
    PauseMen_OnPopupResult(pause, PAUSEMEN_POPUP_CONCEDE, PAUSEMEN_ANSWER_YES);
    const std::vector<int> r = Requests();
    // Looks for the request anywhere in the list, so further requests sent while leaving do not
    // fail the test.
    EXPECT_NE(std::find(r.begin(), r.end(), (int)REQUEST_LEAVE_MATCH), r.end());
    EXPECT_EQ(Competition_GetKind(), COMPETITION_NONE);
    EXPECT_STREQ(Current(), "TestScreen");
    EXPECT_EQ(TestScreen_GetMenuMode(), 1);
    EXPECT_EQ(TestScreen_GetReturnToCareer(), 1);
    // TearDown does not reset these two, so the test undoes them itself.
    TestScreen_SetMenuMode(0);
    TestScreen_SetReturnToCareer(0);
}

TEST_F(PauseMenTest, ReplayingRestartsTheMatchUnderTheOverlay)
{
    // Starts from a state other than 0, so the check below proves that the replay reset it.
    Dummy_SetState(1);
    PauseMen_OnPopupResult(pause, PAUSEMEN_POPUP_REPLAY, PAUSEMEN_ANSWER_YES);
    EXPECT_EQ(Requests(), std::vector<int>{REQUEST_RESTART});
    EXPECT_STREQ(Current(), "Dummy");
    EXPECT_EQ(Dummy_GetState(), 0);
    EXPECT_EQ(Cutscene_IsArchiveLoaded(), 1);
}

TEST_F(PauseMenTest, ContinueResumesAndReloadsTheCutscenesOnlyWhenThePauseUnloadedThem)
{
    for (int unloaded : {0, 1}) {
        SCOPED_TRACE(unloaded);
        // Starting without the archive means that a loaded one at the end can only come from the
        // continue.
        Cutscene_LoadArchive(0);
        PauseMen_SetResult(unloaded);
        // The first round still has the pause menu from SetUp; continuing closes it, so the second
        // round must pause again.
        if (!ScreenStack_IsCurrentScreenNamed("PauseMen")) Pause(1);
        PauseMen_OnContinue(nullptr);
        EXPECT_EQ(Requests(), std::vector<int>{REQUEST_RESUME});
        EXPECT_STREQ(Current(), "Dummy");
        EXPECT_EQ(Cutscene_IsArchiveLoaded(), unloaded);
    }
}

TEST_F(PauseMenTest, OnlyThePausingPortMovesTheFocusOrBacksOut)
{
    PauseMen_OnEnter(pause);
    EXPECT_EQ(pause->portPanels[1], buttons);
    for (int other : {0, 2, 3}) EXPECT_EQ(pause->portPanels[other], nullptr) << other;
    // Continue has the focus, so an accepted select or back would resume the match and close the
    // menu, and an accepted up would move the focus. The checks after the loop would show any of
    // these.
    for (int other : {0, 2, 3}) {
        pause->Input(other, SCREENINPUT_UP);
        pause->Input(other, SCREENINPUT_SELECT);
        pause->Input(other, SCREENINPUT_BACK);
    }
    EXPECT_STREQ(Current(), "PauseMen");
    EXPECT_EQ(buttons->GetFocused(), PauseButton("Continue"));
    EXPECT_TRUE(Requests().empty());
    // For the pausing port, back does the same as Continue: it resumes, uncovers "Dummy" and has
    // the cutscenes loaded.
    pause->Input(1, SCREENINPUT_BACK);
    EXPECT_STREQ(Current(), "Dummy");
    EXPECT_EQ(Requests(), std::vector<int>{REQUEST_RESUME});
    EXPECT_EQ(Cutscene_IsArchiveLoaded(), 1);
}

TEST_F(PauseMenTest, OptionsOpensTheMatchOptionsAndTheirReturnEntersThePauseMenuAgain)
{
    PauseMen_OnOptions(nullptr);
    EXPECT_STREQ(Current(), "InMatch");
    EXPECT_EQ(inMatch->portPanels[1], options);
    EXPECT_EQ(inMatch->portPanels[0], nullptr);
    // Scored while the options cover the menu, so the new score can only appear if uncovering the
    // menu enters it again.
    Goals(1, 3);
    ScreenStack_Pop(1);
    EXPECT_STREQ(Current(), "PauseMen");
    EXPECT_STREQ(Text(pause, "ScorePan", "Score")->GetText(), "0 - 3");
}

// ---- match options

TEST(OptionsSteps, VolumesShowAsStepsAndStepsStoreVolumes)
{
    // Above zero, a step is (volume + 1) / 10 cut down, and it is stored as 10 * step - 1: 79
    // gives 8 and 8 gives 79 again. A volume between steps does not survive the round trip: 78
    // gives 7, which stores 69. Zero and the negative values tested pass through unchanged.
    const struct {
        int volume, step;
    } toStep[] = {{79, 8}, {78, 7}, {69, 7}, {9, 1}, {8, 0}, {0, 0}, {-3, -3}};
    for (const auto &c : toStep) EXPECT_EQ(Options_VolumeToStep(c.volume), c.step) << c.volume;
    const struct {
        int step, volume;
    } toVolume[] = {{8, 79}, {1, 9}, {0, 0}, {-1, -1}};
    for (const auto &c : toVolume) EXPECT_EQ(Options_StepToVolume(c.step), c.volume) << c.step;
}

TEST_F(PauseMenTest, TheRowsStartFromTheSettingsAndAVolumeIsHeardAtOnce)
{
    // Volumes exactly on a step, so stepping away and back returns the same number: 49 is step 5
    // and 79 is step 8.
    GameSettings_SetCrowdVolume(49);
    GameSettings_SetSfxVolume(79);
    GameSettings_SetScoreDisplay(1);
    GameSettings_SetPortVibration(0, 0);
    ScreenStack_Push("InMatch");
    SettingButton *crowd = InMatch_GetRow(INMATCH_ROW_CROWD);
    SettingButton *display = InMatch_GetRow(INMATCH_ROW_DISPLAY);
    ASSERT_TRUE(crowd && display && InMatch_GetRow(INMATCH_ROW_SFX) && InMatch_GetRow(INMATCH_ROW_VIBRATION));
    EXPECT_EQ(InMatch_GetSnapshot()->crowdStep, 5);
    EXPECT_EQ(InMatch_GetSnapshot()->sfxStep, 8);
    EXPECT_EQ(display->GetItemCount(), 2);
    EXPECT_EQ(display->GetSelectedItem(), 1);
    EXPECT_EQ(options->GetFocused(), display);
    EXPECT_EQ(crowd->changeSound, 0);
    EXPECT_STREQ(crowd->GetText(), Language_GetString("CROWDVOL", LANGUAGE_FRONTEND));

    // The layers are stopped first, so finding them started afterwards shows that the step itself
    // started them.
    CrowdAtmosphere_StopLayers();
    crowd->StepRight();
    EXPECT_EQ(GameSettings_GetCrowdVolume(), 59);
    EXPECT_EQ(CrowdAtmosphere_AreLayersStarted(), 1);
    InMatch_GetRow(INMATCH_ROW_SFX)->StepLeft();
    EXPECT_EQ(GameSettings_GetSfxVolume(), 69);
    // Stepped back to where they started: nothing to ask.
    crowd->StepLeft();
    InMatch_GetRow(INMATCH_ROW_SFX)->StepRight();
    // Changes are judged by the values against those at entry, not by whether a row was touched.
    EXPECT_EQ(InMatch_HasChanges(), 0);
    inMatch->Input(1, SCREENINPUT_BACK);
    EXPECT_EQ(Popup_IsPending(), 0);
    EXPECT_STREQ(Current(), "PauseMen");
}

TEST_F(PauseMenTest, BackingOutOfChangesAsksAndYesRestoresWhatWasHeard)
{
    GameSettings_SetCrowdVolume(79);
    GameSettings_SetScoreDisplay(0);
    ScreenStack_Push("InMatch");
    // Two steps down from 8 give step 6, stored as 59 at once, before anything is confirmed.
    // Discarding therefore has to write the old volume back, not just leave the screen.
    InMatch_GetRow(INMATCH_ROW_CROWD)->StepLeft();
    InMatch_GetRow(INMATCH_ROW_CROWD)->StepLeft();
    EXPECT_EQ(GameSettings_GetCrowdVolume(), 59);
    InMatch_GetRow(INMATCH_ROW_DISPLAY)->StepRight();
    // Another port's back is no answer.
    inMatch->Input(0, SCREENINPUT_BACK);
    EXPECT_EQ(Popup_IsPending(), 0);
    EXPECT_STREQ(Current(), "InMatch");
    inMatch->Input(1, SCREENINPUT_BACK);
    ASSERT_EQ(Popup_IsPending(), 1);
    EXPECT_STREQ(Popup_GetRequestLayout(), "Popup_OYN");
    EXPECT_EQ(Popup_GetRequestKind(), INMATCH_POPUP_CANCEL);
    Popup_OpenPending();
    ScreenStack_Pop(1);
    // "No" keeps the screen.
    InMatch_OnPopupResult(inMatch, INMATCH_POPUP_CANCEL, 2);
    EXPECT_STREQ(Current(), "InMatch");
    InMatch_OnPopupResult(inMatch, INMATCH_POPUP_CANCEL, INMATCH_ANSWER_YES);
    EXPECT_STREQ(Current(), "PauseMen");
    EXPECT_EQ(GameSettings_GetCrowdVolume(), 79);
    EXPECT_EQ(GameSettings_GetScoreDisplay(), 0);
}

TEST_F(PauseMenTest, ContinueKeepsTheChangesAndTheCameraAndOverlaySwitchReturnToZero)
{
    GameSettings_SetScoreDisplay(0);
    GameSettings_SetCameraOption(1);
    GameSettings_SetOptionAt8(1);
    ScreenStack_Push("InMatch");
    // The effects volume is not set in this test; the 69 expected below relies on the settings
    // starting at step 8.
    InMatch_GetRow(INMATCH_ROW_SFX)->StepLeft();
    InMatch_GetRow(INMATCH_ROW_DISPLAY)->StepRight();
    InMatch_OnContinue(nullptr);
    EXPECT_STREQ(Current(), "PauseMen");
    EXPECT_EQ(GameSettings_GetSfxVolume(), 69);
    EXPECT_EQ(GameSettings_GetScoreDisplay(), 1);
    EXPECT_EQ(GameSettings_GetCameraOption(), 0);
    EXPECT_EQ(GameSettings_GetOptionAt8(), 0);
    // The kept values are the new start: no question now.
    ScreenStack_Push("InMatch");
    EXPECT_EQ(InMatch_HasChanges(), 0);
}

TEST_F(PauseMenTest, TheVibrationRowSetsEveryPortOnApply)
{
    for (int p = 0; p < 4; p++) GameSettings_SetPortVibration(p, 0);
    ScreenStack_Push("InMatch");
    InMatch_GetRow(INMATCH_ROW_VIBRATION)->StepRight();
    // The snapshot follows the rows as they are stepped, so it holds the current choice and not
    // the one at entry.
    EXPECT_EQ(InMatch_GetSnapshot()->vibration, 1);
    EXPECT_EQ(InMatch_HasChanges(), 1);
    // One row stands for all four ports, so applying writes its value to each of them.
    InMatch_Apply();
    for (int p = 0; p < 4; p++) EXPECT_EQ(GameSettings_GetPortVibration(p), 1) << p;
}

TEST_F(PauseMenTest, WithoutItsOptionsGadgetTheScreenOnlyContinues)
{
    Screen *bare = inMatch;
    // Leaves the same screen with nothing but Continue. It is bound again because the rows found
    // by the first bind have been destroyed.
    options->DestroyGadgets();
    screens.Add<SelectableButton>(options, "Continue");
    InMatch_Bind(bare);
    GameSettings_SetScoreDisplay(1);
    ScreenStack_Push("InMatch");
    EXPECT_EQ(InMatch_GetRow(INMATCH_ROW_CROWD), nullptr);
    EXPECT_EQ(InMatch_HasChanges(), 0);
    bare->Input(1, SCREENINPUT_BACK);
    EXPECT_STREQ(Current(), "PauseMen");
    ScreenStack_Push("InMatch");
    InMatch_OnContinue(nullptr);
    EXPECT_STREQ(Current(), "PauseMen");
    // With no display row to read, continuing must leave the stored setting alone.
    EXPECT_EQ(GameSettings_GetScoreDisplay(), 1);
}

} // namespace
