#include "tests/game/shell/ShellTestSupport.h"

#include "game/data/SquadPick.h"
#include "game/data/TeamSheet.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Substitution.h"
#include "game/match/TeamStats.h"
#include "game/presentation/audio/AudioDirector.h"
#include "game/presentation/cutscene/Cutscene.h"
#include "game/presentation/hud/Hud.h"
#include "game/characters/Man.h"
#include "game/match/TeamMgmt.h"
#include "game/world/camera/View.h"
#include "game/world/screen/Transition.h"
#include "game/shell/StateRender.h"
#include "game/ui/menu/PadMap.h"
#include "game/ui/frontend/FrontEnd.h"
#include "tests/support/TestCutscene.h"
#include "tests/support/FrontEndFixture.h"
#include "tests/support/TestPaths.h"
#include "game/screens/PauseMen.h"
#include "game/ui/menu/Menu.h"
#include "Core/file/File.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using MatchFlowTest = ShellTest;

// The first active man's character, made invisible; the match render shows
// every active man again.
Man *HideFirstMan()
{
    ManIterator it;
    Footballer *f = MatchEntities_FirstActiveMan(&it);
    Man *man = f ? Footballer_GetMan(f) : nullptr;
    if (man)
        man->visible = 0;
    return man;
}

TEST_F(MatchFlowTest, StartsInFrontEndAfterInit)
{
    EXPECT_EQ(MatchFlow_GetState(), MATCHFLOW_FRONT_END);
    EXPECT_EQ(MatchFlow_IsInitialised(), 1);
    EXPECT_EQ(MatchFlow_GetPausePort(), 0);
    MatchFlow_ClearInitialised();
    EXPECT_EQ(MatchFlow_IsInitialised(), 0);
}

TEST_F(MatchFlowTest, FrontEndWithoutRequestsBuildsAndStepsNoMatch)
{
    MatchFlow_Update();
    EXPECT_EQ(MatchFlow_GetState(), MATCHFLOW_FRONT_END);
    EXPECT_EQ(Handler_IsBuilt(), 0);
}

TEST_F(MatchFlowTest, StartAndResumeRequestsAreBothHandledBeforeTheMatchUpdate)
{
    EventQueue_Post(EVENTQ_REQUESTS, REQUEST_START_MATCH);
    EventQueue_Post(EVENTQ_REQUESTS, REQUEST_RESUME);
    MatchFlow_Update();

    // The start builds the match; the match state then takes the resume
    // (nothing to resume in a running match) and steps the match once.
    EXPECT_EQ(MatchFlow_GetState(), MATCHFLOW_MATCH_RUNNING);
    EXPECT_EQ(EventQueue_HasEvents(EVENTQ_REQUESTS), 0);
    EXPECT_EQ(Handler_IsBuilt(), 1);
    EXPECT_EQ(MatchSteps(), 9999 + 1);
    EXPECT_EQ(AudioDirector_IsActive(), 1);
    EXPECT_EQ(AudioDirector_IsPaused(), 0);
    // The start reset the HUD's state and filled its match information.
    EXPECT_EQ(Hud_GetDesiredState(), 4);
    float x = 0.0f, y = 0.0f;
    Hud_GetSafeAreaMax(&x, &y);
    EXPECT_EQ(x, 620.0f);
    EXPECT_EQ(y, 460.0f);
}

TEST_F(MatchFlowTest, SeveralFrontEndRequestsAreHandledInOneFrame)
{
    StartRunningMatch();
    const int steps = MatchSteps();
    AllowUserReplays();
    AudioDirector_Pause();
    MatchFlow_SetFrontEndOverMatch();
    EventQueue_Post(EVENTQ_REQUESTS, 99);                      // dropped
    EventQueue_Post(EVENTQ_REQUESTS, REQUEST_RESUME_PLAIN);    // back into the match
    EventQueue_Post(EVENTQ_REQUESTS, REQUEST_USER_REPLAY);     // taken by the match state
    MatchFlow_Update();
    EXPECT_EQ(EventQueue_HasEvents(EVENTQ_REQUESTS), 0);
    EXPECT_EQ(AudioDirector_IsPaused(), 0);
    EXPECT_EQ(Replay_IsActive(), 2);
    EXPECT_EQ(MatchSteps(), steps); // the replay request ends the frame's work
    EXPECT_EQ(MatchFlow_GetState(), MATCHFLOW_MATCH_RUNNING);
}

TEST_F(MatchFlowTest, PendingLaunchWaitsForTheNextFrameInsteadOfSpinning)
{
    FrontEndFixture frontEnd;
    FrontEnd_Init();
    // The match then reads the built data set.
    File_SetDataFolder(TestPaths_BuildFile("bin/data").c_str());
    ASSERT_NE(ScreenStack_GetCurrentScreen(), nullptr);
    Screen_SetLaunchPending(ScreenStack_GetCurrentScreen(), 1);
    EventQueue_Post(EVENTQ_REQUESTS, REQUEST_START_MATCH);
    MatchFlow_Update();

    EXPECT_EQ(MatchFlow_GetState(), MATCHFLOW_FRONT_END);
    EXPECT_EQ(Handler_IsBuilt(), 0);
    auto requests = Drain(EVENTQ_REQUESTS);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].message, REQUEST_START_MATCH);

    // The next frame finds the screen ready and starts the match.
    EventQueue_Post(EVENTQ_REQUESTS, REQUEST_START_MATCH);
    Screen_SetLaunchPending(ScreenStack_GetCurrentScreen(), 0);
    MatchFlow_Update();
    EXPECT_EQ(MatchFlow_GetState(), MATCHFLOW_MATCH_RUNNING);
    EXPECT_EQ(Handler_IsBuilt(), 1);
    EXPECT_EQ(MatchSteps(), 9999 + 1);
    FrontEnd_Shutdown();
}

TEST_F(MatchFlowTest, UnknownRequestsAreConsumedWithoutEffect)
{
    AllowUserReplays();
    EventQueue_Push(EVENTQ_REQUESTS, 99, 0);
    EventQueue_Push(EVENTQ_REQUESTS, REQUEST_USER_REPLAY, 0); // only meaningful in a match
    MatchFlow_Update();
    EXPECT_EQ(MatchFlow_GetState(), MATCHFLOW_FRONT_END);
    EXPECT_EQ(EventQueue_HasEvents(EVENTQ_REQUESTS), 0);
    EXPECT_EQ(Replay_IsActive(), 0);
    EXPECT_EQ(EventQueue_HasEvents(EVENTQ_NOTICES), 0);
}

TEST_F(MatchFlowTest, LeaveRequestInMatchTearsDownAndNotifies)
{
    StateRender_Init();
    StartRunningMatch();
    PadMap_SetPortInUse(1, 1);
    GameSettings_SetDirty(1);
    EventQueue_Post(EVENTQ_REQUESTS, REQUEST_LEAVE_MATCH);
    MatchFlow_Update();

    EXPECT_EQ(MatchFlow_GetState(), MATCHFLOW_FRONT_END);
    EXPECT_EQ(Handler_IsBuilt(), 0);
    EXPECT_EQ(PadMap_IsPortInUse(1), 0);
    // The post-match step ran and the loading picture stays up.
    int renderState = -1;
    StateRender_GetState(&renderState);
    EXPECT_EQ(renderState, 4);
    StateRender_DeInit();
    EXPECT_EQ(GameSettings_IsDirty(), 0);
    auto notices = Drain(EVENTQ_NOTICES);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].message, NOTICE_LEFT_MATCH);
    EXPECT_EQ(notices[0].parameter, -1);
}

TEST_F(MatchFlowTest, LeavingStateSetByAScreenIsTornDownAtTheEndOfTheFrame)
{
    StartRunningMatch();
    MatchFlow_SetLeavingMatch();
    MatchFlow_Update();
    EXPECT_EQ(MatchFlow_GetState(), MATCHFLOW_FRONT_END);
    EXPECT_EQ(Handler_IsBuilt(), 0);
    auto notices = Drain(EVENTQ_NOTICES);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].message, NOTICE_LEFT_MATCH);
}

TEST_F(MatchFlowTest, UserReplayRequestInMatchSkipsThatFramesMatchUpdate)
{
    StartRunningMatch();
    const int steps = MatchSteps();
    AllowUserReplays();
    Replay_SetRequest(1);
    EventQueue_Post(EVENTQ_REQUESTS, REQUEST_USER_REPLAY);
    MatchFlow_Update();
    EXPECT_EQ(Replay_IsActive(), 2);
    EXPECT_EQ(Replay_GetStartPort(), 0); // the primary port
    EXPECT_EQ(Replay_GetRequest(), 0);
    EXPECT_EQ(MatchSteps(), steps);
}

TEST_F(MatchFlowTest, RestartRequestRebuildsSidesThenAsksTheHandlerToRestart)
{
    StartRunningMatch();
    for (int frame = 0; frame < 3; frame++)
        MatchFlow_Update();
    ASSERT_GT(MatchSteps(), 9999 + 1);
    Substitution_AddPending(0, 3, 12);
    Substitution_AddPending(1, 5, 14);
    // The selection the squad screen stored is committed again.
    for (int side = 0; side < 2; side++) {
        SquadPick *pick = FrontEnd_GetSquadPick(side);
        for (int i = 0; i < 11; i++) pick->eleven[i] = 500 + 20 * side + i;
        for (int i = 0; i < 5; i++) pick->subs[i] = 511 + 20 * side + i;
        SquadPick_StorePending(pick);
        for (int32_t &id : pick->eleven) id = -1;
    }
    MatchFlow_SetFrontEndOverMatch();
    EventQueue_Post(EVENTQ_REQUESTS, REQUEST_RESTART);
    MatchFlow_Update();

    EXPECT_EQ(MatchFlow_GetState(), MATCHFLOW_MATCH_RUNNING);
    EXPECT_EQ(Substitution_CountPending(0), 0);
    EXPECT_EQ(Substitution_CountPending(1), 0);
    for (int side = 0; side < 2; side++) {
        const SquadPick *pick = FrontEnd_GetSquadPick(side);
        for (int i = 0; i < 11; i++) EXPECT_EQ(pick->eleven[i], 500 + 20 * side + i) << side << " " << i;
    }
    // The screen transition was started, as a stoppage's pause step would.
    EXPECT_NE(Transition_GetState(), TRANSITION_IDLE);
    // The handler restarted the match in place within the frame.
    EXPECT_EQ(Handler_GetFrameMode(), 0);
    EXPECT_EQ(MatchSteps(), 9999 + 1);
}

TEST_F(MatchFlowTest, ResumeIntoReplayStartsItForThePausePort)
{
    StartRunningMatch();
    Restart_SetFirstKickOff(1);
    PressOnPort(2, PADACTION_PAUSE);
    Frame();
    ASSERT_EQ(MatchFlow_GetPausePort(), 2);
    ASSERT_EQ(AudioDirector_IsPaused(), 1);
    ScriptedPads_ClearActions();

    AllowUserReplays();
    EventQueue_Post(EVENTQ_REQUESTS, REQUEST_RESUME_REPLAY);
    MatchFlow_Update();
    EXPECT_EQ(Replay_IsActive(), 2);
    EXPECT_EQ(Replay_GetStartPort(), 2);
    EXPECT_EQ(AudioDirector_IsPaused(), 0);
}

TEST_F(MatchFlowTest, ResumeStopsARunningReplayAndTheMatchRunsOn)
{
    StartRunningMatch();
    MatchFlow_SetFrontEndOverMatch();
    AllowUserReplays();
    Replay_StartUserReplay(0);
    ASSERT_EQ(Replay_IsActive(), 2);
    EventQueue_Post(EVENTQ_REQUESTS, REQUEST_RESUME);
    MatchFlow_Update();
    EXPECT_EQ(Replay_IsActive(), 0);
    // Outside the replay viewer a stopped replay gives the match back: the
    // front end hears nothing.
    EXPECT_EQ(MatchFlow_GetState(), MATCHFLOW_MATCH_RUNNING);
    EXPECT_TRUE(Drain(EVENTQ_NOTICES).empty());
}

// A pause in a scripted match reaches the menu driver on queue 0, which
// opens the pause menu; the menu's hand-back on queue 1 resumes the match.
TEST_F(MatchFlowTest, PauseNoticeOpensThePauseMenuAndTheHandBackResumes)
{
    FrontEndFixture frontEnd;
    Menu_Init();
    FrontEnd_Init();
    File_SetDataFolder(TestPaths_BuildFile("bin/data").c_str());
    StartRunningMatch();
    Menu_ReturnToGame(REQUEST_RESUME_PLAIN); // the front end hands the match its input
    Menu_Update();
    Drain(EVENTQ_REQUESTS);
    ASSERT_EQ(Menu_GetMode(), MENU_MODE_GAME);

    Restart_SetFirstKickOff(1);
    PressOnPort(0, PADACTION_PAUSE);
    Frame();
    ASSERT_EQ(EventQueue_HasEvents(EVENTQ_NOTICES), 1);
    Menu_Update();
    EXPECT_EQ(Menu_GetMode(), MENU_MODE_MENU);
    EXPECT_EQ(ScreenStack_IsCurrentScreenNamed("PauseMen"), 1);
    EXPECT_EQ(PauseMen_GetFlag(), 0);

    Menu_ReturnToGame(REQUEST_RESUME);
    Menu_Update();
    EXPECT_EQ(Menu_GetMode(), MENU_MODE_GAME);
    ScriptedPads_ClearActions();
    Frame();
    EXPECT_EQ(MatchFlow_GetState(), MATCHFLOW_MATCH_RUNNING);
    Menu_Shutdown();
    FrontEnd_Shutdown();
}

TEST_F(MatchFlowTest, PauseOnTwoPortsInOneFramePausesForTheLowerPortOnly)
{
    StartRunningMatch();
    const int steps = MatchSteps();
    Restart_SetFirstKickOff(1);
    PressOnPort(3, PADACTION_PAUSE);
    PressOnPort(1, PADACTION_PAUSE);
    // Port 3 plays, so the match set-up has it in use already; the pause
    // leaves its mark alone.
    const int port3InUse = PadMap_IsPortInUse(3);
    Frame();

    auto notices = Drain(EVENTQ_NOTICES);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].message, NOTICE_PAUSE_MENU);
    EXPECT_EQ(notices[0].parameter, 1);
    EXPECT_EQ(MatchFlow_GetPausePort(), 1);
    EXPECT_EQ(AudioDirector_IsPaused(), 1);
    EXPECT_EQ(PadMap_IsPortInUse(1), 1);
    EXPECT_EQ(PadMap_IsPortInUse(3), port3InUse);
    // Paused during the frame; the next frame sees the front end over the match.
    EXPECT_EQ(MatchFlow_GetState(), MATCHFLOW_FRONT_END_OVER_MATCH);
    // The match step of the pausing frame still runs.
    EXPECT_EQ(MatchSteps(), steps + 1);
}

TEST_F(MatchFlowTest, PauseCheckWaitsForTheFirstKickOffOrMatchTool7)
{
    StartRunningMatch();
    PressOnPort(0, PADACTION_PAUSE);
    Frame();
    EXPECT_EQ(EventQueue_HasEvents(EVENTQ_NOTICES), 0);
    EXPECT_EQ(MatchFlow_GetState(), MATCHFLOW_MATCH_RUNNING);

    MatchDevTool_SetTool(7);
    Frame();
    EXPECT_EQ(Drain(EVENTQ_NOTICES).size(), 1u);
}

TEST_F(MatchFlowTest, NoPauseWhileAReplayRuns)
{
    StartRunningMatch();
    Restart_SetFirstKickOff(1);
    Replay_StartGoal(0);
    PressOnPort(0, PADACTION_PAUSE);
    Frame();
    EXPECT_EQ(EventQueue_HasEvents(EVENTQ_NOTICES), 0);
}

TEST_F(MatchFlowTest, PauseIsRefusedDuringCutsceneButStillHandlesThePort)
{
    StartRunningMatch();
    Restart_SetFirstKickOff(1);
    ASSERT_TRUE(TestCutscene_Play());
    PressOnPort(0, PADACTION_PAUSE);
    PressOnPort(1, PADACTION_PAUSE);
    Frame();
    EXPECT_EQ(EventQueue_HasEvents(EVENTQ_NOTICES), 0);
    EXPECT_EQ(MatchFlow_GetState(), MATCHFLOW_MATCH_RUNNING);
}

TEST_F(MatchFlowTest, UnpluggedPadOfAPlayingSlotPausesWithThatPort)
{
    StartRunningMatch();
    Restart_SetFirstKickOff(1);
    PlayOnPort(2, 0); // port 2 plays but has no device
    Frame();
    auto notices = Drain(EVENTQ_NOTICES);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].message, NOTICE_PAUSE_MENU);
    EXPECT_EQ(notices[0].parameter, 2);
    EXPECT_EQ(MatchFlow_GetState(), MATCHFLOW_FRONT_END_OVER_MATCH);
}

TEST_F(MatchFlowTest, UnpluggedPadDuringTransitionDoesNotPause)
{
    StartRunningMatch();
    Restart_SetFirstKickOff(1);
    PlayOnPort(0, 0);
    Transition_Start();
    PressOnPort(3, PADACTION_PAUSE); // handled stops the scan before port 3
    Frame();
    EXPECT_EQ(EventQueue_HasEvents(EVENTQ_NOTICES), 0);
    EXPECT_EQ(MatchFlow_GetState(), MATCHFLOW_MATCH_RUNNING);
}

TEST_F(MatchFlowTest, OverlayActionsToggleTheOptionAndTheSideMarker)
{
    StartRunningMatch();
    Restart_SetFirstKickOff(1);
    PressOnPort(1, PADACTION_OVERLAY_TOGGLE);
    ScriptedPads_Press(1, PADACTION_SIDE_MARKER);
    ASSERT_EQ(Dummy_GetManagementRequest(1), -1);
    Frame();
    EXPECT_EQ(GameSettings_GetOptionAt8(), 1);
    EXPECT_EQ(Dummy_GetManagementRequest(1), 1); // port 1 plays away
    EXPECT_EQ(EventQueue_HasEvents(EVENTQ_NOTICES), 0);
}

TEST_F(MatchFlowTest, ReleasedReplayActionStartsAUserReplayWhenAllowed)
{
    StartRunningMatch();
    Restart_SetFirstKickOff(1);
    PlayOnPort(0);
    ScriptedPads_Release(0, PADACTION_USER_REPLAY);
    Frame();
    EXPECT_EQ(Replay_IsActive(), 0); // the replay module refuses

    AllowUserReplays();
    Frame();
    EXPECT_EQ(Replay_IsActive(), 2);
    EXPECT_EQ(Replay_GetStartPort(), 0);
    EXPECT_EQ(MatchFlow_GetState(), MATCHFLOW_MATCH_RUNNING);
}

struct EndCase {
    int homeGoals;
    int awayGoals;
    int shootoutHome;
    int shootoutAway;
    int expected;
};

class MatchFlowEndTest : public ShellTest, public ::testing::WithParamInterface<EndCase> {
protected:
    void TearDown() override
    {
        MatchPhase_ClearMatchOver();
        TeamStats_Reset();
        ShellTest::TearDown();
    }
};

TEST_P(MatchFlowEndTest, EndOfMatchNoticeCarriesTheDrawnFlag)
{
    const EndCase c = GetParam();
    StartRunningMatch();
    const int steps = MatchSteps();
    TeamStats_Reset();
    for (int i = 0; i < c.homeGoals; i++)
        TeamStats_AddGoal(0, 0, 0, 0);
    for (int i = 0; i < c.awayGoals; i++)
        TeamStats_AddGoal(1, 0, 0, 0);
    for (int i = 0; i < c.shootoutHome; i++)
        TeamStats_AddShootoutKick(0, 0, 1);
    for (int i = 0; i < c.shootoutAway; i++)
        TeamStats_AddShootoutKick(1, 0, 1);
    MatchPhase_SetMatchOver();
    MatchFlow_Update();

    auto notices = Drain(EVENTQ_NOTICES);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].message, NOTICE_END_OF_MATCH);
    EXPECT_EQ(notices[0].parameter, c.expected);
    // The last match step ran, then the audio paused and the end camera 28 came.
    EXPECT_EQ(MatchSteps(), steps + 1);
    EXPECT_EQ(AudioDirector_IsPaused(), 1);
    int camera = -1;
    View_GetCameraIndex(&camera);
    EXPECT_EQ(camera, 28);
    EXPECT_EQ(MatchFlow_GetState(), MATCHFLOW_FRONT_END_OVER_MATCH);
}

INSTANTIATE_TEST_SUITE_P(Results, MatchFlowEndTest,
                         ::testing::Values(EndCase{1, 0, 0, 0, 0},   // home won
                                           EndCase{0, 2, 0, 0, 0},   // away won
                                           EndCase{1, 1, 0, 0, 1},   // level, no shoot-out
                                           EndCase{2, 2, 4, 4, 1},   // level shoot-out goals
                                           EndCase{0, 0, 5, 4, 0},   // shoot-out decided
                                           EndCase{1, 1, 3, 5, 0}),
                         [](const ::testing::TestParamInfo<EndCase> &info) {
                             const EndCase &c = info.param;
                             return "Score" + std::to_string(c.homeGoals) + "To" + std::to_string(c.awayGoals) +
                                    "Shootout" + std::to_string(c.shootoutHome) + "To" +
                                    std::to_string(c.shootoutAway);
                         });

TEST_F(MatchFlowTest, PausedStateIsNeverSeenByTheNextFrame)
{
    StartRunningMatch();
    MatchFlow_OpenTeamManagement();
    EXPECT_EQ(MatchFlow_GetState(), MATCHFLOW_MATCH_PAUSED);
    auto notices = Drain(EVENTQ_NOTICES);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].message, NOTICE_TEAM_MANAGEMENT);
    EXPECT_EQ(notices[0].parameter, 0);
    MatchFlow_Update();
    EXPECT_EQ(MatchFlow_GetState(), MATCHFLOW_FRONT_END_OVER_MATCH);
}

TEST_F(MatchFlowTest, FrontEndOverMatchDoesNotStepTheMatchButDrawsIt)
{
    StartRunningMatch();
    const int steps = MatchSteps();
    MatchFlow_SetFrontEndOverMatch();
    MatchFlow_Update();
    EXPECT_EQ(MatchSteps(), steps);
    Man *man = HideFirstMan();
    ASSERT_NE(man, nullptr);
    MatchFlow_RenderMatch();
    EXPECT_EQ(man->visible, 1); // the match render shows the active men
}

TEST_F(MatchFlowTest, RenderMatchDrawsNothingInTheFrontEnd)
{
    StartRunningMatch();
    MatchFlow_Reset(); // the front end with the match still built
    Man *man = HideFirstMan();
    ASSERT_NE(man, nullptr);
    MatchFlow_RenderMatch();
    EXPECT_EQ(man->visible, 0);
}

TEST_F(MatchFlowTest, PauseNoCheckIgnoresCutscenesAndSendsSix)
{
    StartRunningMatch();
    ASSERT_TRUE(TestCutscene_Play());
    MatchFlow_Pause(1);
    EXPECT_EQ(EventQueue_HasEvents(EVENTQ_NOTICES), 0);
    MatchFlow_PauseNoCheck(1);
    auto notices = Drain(EVENTQ_NOTICES);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].message, NOTICE_PAUSE_NO_CHECK);
    EXPECT_EQ(notices[0].parameter, 1);
}

TEST_F(MatchFlowTest, TeamManagementIsPreparedSideBySide)
{
    TeamSheet_ResetDefaults();
    TeamSheet_SetFormation(0, 3);
    TeamSheet_SetFormation(1, 5);
    MatchFlow_PrepareTeamManagement();
    const int formation[2] = {3, 5};
    for (int side = 0; side < 2; side++) {
        EXPECT_EQ(TeamMgmt_GetActivePanel(side), formation[side]) << side;
        // Every sheet entry is on one row; the update sorted the side.
        std::vector<int32_t> rows, entries;
        for (int row = 0; row < 16; row++) {
            rows.push_back(TeamMgmt_GetRowPlayer(side, row));
            entries.push_back(TeamSheet_GetPlayer(side, row));
        }
        std::sort(rows.begin(), rows.end());
        std::sort(entries.begin(), entries.end());
        EXPECT_EQ(rows, entries) << side;
        EXPECT_EQ(TeamMgmt_IsSideDirty(side), 0) << side;
        EXPECT_EQ(TeamMgmt_IsSideActive(side), 0) << side;
    }
}

} // namespace

TEST_F(MatchFlowTest, EveryMatchOpensUncoveringFromBlack)
{
    EventQueue_Post(EVENTQ_REQUESTS, REQUEST_START_MATCH);
    MatchFlow_Update();
    ASSERT_EQ(Handler_IsBuilt(), 1);
    // The build covered the screen; the frame that followed began to lift it.
    EXPECT_EQ(Transition_GetState(), TRANSITION_UNCOVERING);
    EXPECT_GT(Transition_GetValue(), 0.85f);
    EXPECT_EQ(Transition_GetKind(), 0);
    // The match's own frames lift it.
    for (int i = 0; i < 12; i++) Frame();
    EXPECT_EQ(Transition_GetState(), TRANSITION_IDLE);
}
