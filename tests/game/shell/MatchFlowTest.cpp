#include "tests/game/shell/ShellTestSupport.h"

#include "game/match/MatchPhase.h"
#include "game/match/TeamStats.h"
#include "game/ui/PadMap.h"

namespace {

using MatchFlowTest = ShellTest;

TEST_F(MatchFlowTest, StartsInFrontEndAfterInit)
{
    EXPECT_EQ(MatchFlow_GetState(), MATCHFLOW_FRONT_END);
    EXPECT_EQ(MatchFlow_IsInitialised(), 1);
    EXPECT_EQ(MatchFlow_GetPausePort(), 0);
    MatchFlow_ClearInitialised();
    EXPECT_EQ(MatchFlow_IsInitialised(), 0);
}

TEST_F(MatchFlowTest, FrontEndWithoutRequestsOnlyUpdatesHud)
{
    MatchFlow_Update();
    EXPECT_EQ(MatchFlow_GetState(), MATCHFLOW_FRONT_END);
    EXPECT_EQ(Count("Hud_Update"), 1);
    EXPECT_EQ(Count("Handler_Update"), 0);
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
    EXPECT_EQ(Count("Handler_Init"), 1);
    EXPECT_EQ(Count("Handler_Update"), 1);
    int init = At("Handler_Init");
    EXPECT_LT(init, At("AudioDirector_Resume"));
    EXPECT_LT(At("AudioDirector_Resume"), At("Handler_Update"));
    // The start request stepped the front end with the polled menu actions.
    EXPECT_LT(At("MenuNav_PollPorts"), At("FrontEnd_Update"));
    EXPECT_LT(At("FrontEnd_Update"), init);
    EXPECT_LT(init, At("Hud_ResetState"));
    EXPECT_LT(At("Hud_ResetState"), At("Hud_InitMatchInfo"));
}

TEST_F(MatchFlowTest, SeveralFrontEndRequestsAreHandledInOneFrame)
{
    StartRunningMatch();
    MatchFlow_SetFrontEndOverMatch();
    EventQueue_Post(EVENTQ_REQUESTS, 99);                      // dropped
    EventQueue_Post(EVENTQ_REQUESTS, REQUEST_RESUME_PLAIN);    // back into the match
    EventQueue_Post(EVENTQ_REQUESTS, REQUEST_USER_REPLAY);     // taken by the match state
    MatchFlow_Update();
    EXPECT_EQ(EventQueue_HasEvents(EVENTQ_REQUESTS), 0);
    EXPECT_EQ(Count("AudioDirector_Resume"), 1);
    EXPECT_EQ(Count("Replay_StartUserReplay"), 1);
    EXPECT_EQ(Count("Handler_Update"), 0); // the replay request ends the frame's work
    EXPECT_EQ(MatchFlow_GetState(), MATCHFLOW_MATCH_RUNNING);
}

TEST_F(MatchFlowTest, PendingLaunchWaitsForTheNextFrameInsteadOfSpinning)
{
    ServiceLog_SetAnswer("Screen_IsLaunchPending", 0, 1);
    EventQueue_Post(EVENTQ_REQUESTS, REQUEST_START_MATCH);
    MatchFlow_Update();

    EXPECT_EQ(MatchFlow_GetState(), MATCHFLOW_FRONT_END);
    EXPECT_EQ(Count("FrontEnd_Update"), 1);
    EXPECT_EQ(Count("Handler_Init"), 0);
    auto requests = Drain(EVENTQ_REQUESTS);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].message, REQUEST_START_MATCH);

    // The next frame finds the screen ready and starts the match.
    EventQueue_Post(EVENTQ_REQUESTS, REQUEST_START_MATCH);
    ServiceLog_Clear();
    ServiceLog_SetAnswer("Screen_IsLaunchPending", 0, 0);
    MatchFlow_Update();
    EXPECT_EQ(MatchFlow_GetState(), MATCHFLOW_MATCH_RUNNING);
    EXPECT_EQ(Count("Handler_Init"), 1);
    EXPECT_EQ(Count("Handler_Update"), 1);
}

TEST_F(MatchFlowTest, UnknownRequestsAreConsumedWithoutEffect)
{
    EventQueue_Push(EVENTQ_REQUESTS, 99, 0);
    EventQueue_Push(EVENTQ_REQUESTS, REQUEST_USER_REPLAY, 0); // only meaningful in a match
    MatchFlow_Update();
    EXPECT_EQ(MatchFlow_GetState(), MATCHFLOW_FRONT_END);
    EXPECT_EQ(EventQueue_HasEvents(EVENTQ_REQUESTS), 0);
    EXPECT_EQ(Count("Replay_StartUserReplay"), 0);
    EXPECT_EQ(EventQueue_HasEvents(EVENTQ_NOTICES), 0);
}

TEST_F(MatchFlowTest, LeaveRequestInMatchTearsDownAndNotifies)
{
    StartRunningMatch();
    EventQueue_Post(EVENTQ_REQUESTS, REQUEST_LEAVE_MATCH);
    MatchFlow_Update();

    EXPECT_EQ(MatchFlow_GetState(), MATCHFLOW_FRONT_END);
    EXPECT_EQ(Count("Handler_DeInit"), 1);
    EXPECT_EQ(Count("Handler_Update"), 0);
    EXPECT_LT(At("PadMap_ClearPortsInUse"), At("Handler_DeInit"));
    EXPECT_EQ(ServiceLog_GetArgument(At("StateRender_SetState")), 3);
    EXPECT_EQ(ServiceLog_GetArgument(At("GameSettings_SetDirty")), 0);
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
    EXPECT_EQ(Count("Handler_DeInit"), 1);
    EXPECT_EQ(Count("Handler_Update"), 0);
    auto notices = Drain(EVENTQ_NOTICES);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].message, NOTICE_LEFT_MATCH);
}

TEST_F(MatchFlowTest, UserReplayRequestInMatchSkipsThatFramesMatchUpdate)
{
    StartRunningMatch();
    EventQueue_Post(EVENTQ_REQUESTS, REQUEST_USER_REPLAY);
    MatchFlow_Update();
    EXPECT_EQ(Count("Replay_StartUserReplay"), 1);
    EXPECT_EQ(ServiceLog_GetArgument(At("Replay_StartUserReplay")), 0); // the primary port
    EXPECT_EQ(Count("Replay_ClearRequest"), 1);
    EXPECT_EQ(Count("Handler_Update"), 0);
}

TEST_F(MatchFlowTest, RestartRequestRebuildsSidesThenAsksTheHandlerToRestart)
{
    StartRunningMatch();
    MatchFlow_SetFrontEndOverMatch();
    EventQueue_Post(EVENTQ_REQUESTS, REQUEST_RESTART);
    MatchFlow_Update();

    EXPECT_EQ(MatchFlow_GetState(), MATCHFLOW_MATCH_RUNNING);
    int sub0 = At("Substitution_ResetSlots");
    int sub1 = At("Substitution_ResetSlots", sub0 + 1);
    EXPECT_EQ(ServiceLog_GetArgument(sub0), 0);
    EXPECT_EQ(ServiceLog_GetArgument(sub1), 1);
    int apply0 = At("SquadPick_ApplyToTeamSheet");
    int apply1 = At("SquadPick_ApplyToTeamSheet", apply0 + 1);
    EXPECT_EQ(ServiceLog_GetArgument(apply0), 0 * 10 + 1);
    EXPECT_EQ(ServiceLog_GetArgument(apply1), 1 * 10 + 1);
    EXPECT_LT(At("SquadPick_CommitSelection"), apply0);
    EXPECT_LT(apply1, At("Competition_Restart"));
    EXPECT_LT(At("Competition_Restart"), At("Handler_SetFrameMode"));
    EXPECT_EQ(ServiceLog_GetArgument(At("Handler_SetFrameMode")), 1);
    EXPECT_EQ(ServiceLog_GetArgument(At("Presentation_Request")), 3);
    EXPECT_LT(At("Handler_SetFrameMode"), At("Handler_Update"));
}

TEST_F(MatchFlowTest, ResumeIntoReplayStartsItForThePausePort)
{
    StartRunningMatch();
    ServiceLog_SetAnswer("RefDecision_HasFirstKickOff", 0, 1);
    PressOnPort(2, PADACTION_PAUSE);
    MatchFlow_Update();
    ASSERT_EQ(MatchFlow_GetPausePort(), 2);
    ServiceLog_Clear();

    EventQueue_Post(EVENTQ_REQUESTS, REQUEST_RESUME_REPLAY);
    MatchFlow_Update();
    EXPECT_EQ(ServiceLog_GetArgument(At("Replay_StartUserReplay")), 2);
    EXPECT_LT(At("AudioDirector_Resume"), At("Replay_StartUserReplay"));
}

TEST_F(MatchFlowTest, ResumeStopsARunningReplayWhichReturnsToTheFrontEnd)
{
    StartRunningMatch();
    MatchFlow_SetFrontEndOverMatch();
    ServiceLog_SetAnswer("Replay_IsActive", 0, 2);
    EventQueue_Post(EVENTQ_REQUESTS, REQUEST_RESUME);
    MatchFlow_Update();
    EXPECT_EQ(Count("Replay_Stop"), 1);
    // The stopped replay hands control back to the screens over the match.
    EXPECT_EQ(MatchFlow_GetState(), MATCHFLOW_FRONT_END_OVER_MATCH);
    auto notices = Drain(EVENTQ_NOTICES);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].message, NOTICE_REPLAY_STOPPED);
    EXPECT_EQ(notices[0].parameter, 0);
}

TEST_F(MatchFlowTest, PauseOnTwoPortsInOneFramePausesForTheLowerPortOnly)
{
    StartRunningMatch();
    ServiceLog_SetAnswer("RefDecision_HasFirstKickOff", 0, 1);
    ServiceLog_SetAnswer("ActiveMan_IsCpuOnlyMatch", 0, 0);
    PressOnPort(3, PADACTION_PAUSE);
    PressOnPort(1, PADACTION_PAUSE);
    MatchFlow_Update();

    auto notices = Drain(EVENTQ_NOTICES);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].message, NOTICE_PAUSE_MENU);
    EXPECT_EQ(notices[0].parameter, 1);
    EXPECT_EQ(MatchFlow_GetPausePort(), 1);
    EXPECT_EQ(Count("AudioDirector_Pause"), 1);
    EXPECT_EQ(ServiceLog_GetArgument(At("PadMap_SetPortInUse")), 1 * 10 + 1);
    // Paused during the frame; the next frame sees the front end over the match.
    EXPECT_EQ(MatchFlow_GetState(), MATCHFLOW_FRONT_END_OVER_MATCH);
    // The match step of the pausing frame still runs.
    EXPECT_EQ(Count("Handler_Update"), 1);
}

TEST_F(MatchFlowTest, PauseCheckWaitsForTheFirstKickOffOrMatchTool7)
{
    StartRunningMatch();
    PressOnPort(0, PADACTION_PAUSE);
    MatchFlow_Update();
    EXPECT_EQ(EventQueue_HasEvents(EVENTQ_NOTICES), 0);
    EXPECT_EQ(MatchFlow_GetState(), MATCHFLOW_MATCH_RUNNING);

    ServiceLog_SetAnswer("MatchDevTool_IsTool7", 0, 1);
    MatchFlow_Update();
    EXPECT_EQ(Drain(EVENTQ_NOTICES).size(), 1u);
}

TEST_F(MatchFlowTest, NoPauseWhileAReplayRuns)
{
    StartRunningMatch();
    ServiceLog_SetAnswer("RefDecision_HasFirstKickOff", 0, 1);
    ServiceLog_SetAnswer("Replay_IsActive", 0, 2);
    PressOnPort(0, PADACTION_PAUSE);
    MatchFlow_Update();
    EXPECT_EQ(EventQueue_HasEvents(EVENTQ_NOTICES), 0);
}

TEST_F(MatchFlowTest, PauseIsRefusedDuringCutsceneButStillHandlesThePort)
{
    StartRunningMatch();
    ServiceLog_SetAnswer("RefDecision_HasFirstKickOff", 0, 1);
    ServiceLog_SetAnswer("Cutscene_IsPlaying", 0, 1);
    PressOnPort(0, PADACTION_PAUSE);
    PressOnPort(1, PADACTION_PAUSE);
    MatchFlow_Update();
    EXPECT_EQ(EventQueue_HasEvents(EVENTQ_NOTICES), 0);
    EXPECT_EQ(MatchFlow_GetState(), MATCHFLOW_MATCH_RUNNING);
}

TEST_F(MatchFlowTest, UnpluggedPadOfAPlayingSlotPausesWithThatPort)
{
    StartRunningMatch();
    ServiceLog_SetAnswer("RefDecision_HasFirstKickOff", 0, 1);
    ServiceLog_SetAnswer("PadSlot_IsActive", 2, 1); // port 2 plays but has no device
    MatchFlow_Update();
    auto notices = Drain(EVENTQ_NOTICES);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].message, NOTICE_PAUSE_MENU);
    EXPECT_EQ(notices[0].parameter, 2);
    EXPECT_EQ(MatchFlow_GetState(), MATCHFLOW_FRONT_END_OVER_MATCH);
}

TEST_F(MatchFlowTest, UnpluggedPadDuringTransitionDoesNotPause)
{
    StartRunningMatch();
    ServiceLog_SetAnswer("RefDecision_HasFirstKickOff", 0, 1);
    ServiceLog_SetAnswer("PadSlot_IsActive", 0, 1);
    ServiceLog_SetAnswer("Transition_GetState", 0, 1);
    PressOnPort(3, PADACTION_PAUSE); // handled stops the scan before port 3
    MatchFlow_Update();
    EXPECT_EQ(EventQueue_HasEvents(EVENTQ_NOTICES), 0);
    EXPECT_EQ(MatchFlow_GetState(), MATCHFLOW_MATCH_RUNNING);
}

TEST_F(MatchFlowTest, OverlayActionsToggleTheOptionAndTheSideMarker)
{
    StartRunningMatch();
    ServiceLog_SetAnswer("RefDecision_HasFirstKickOff", 0, 1);
    PressOnPort(1, PADACTION_OVERLAY_TOGGLE);
    ServiceLog_SetAnswer("PadMap.pressed", 1 * 100 + PADACTION_SIDE_MARKER, 1);
    MatchFlow_Update();
    EXPECT_EQ(ServiceLog_GetArgument(At("GameSettings_SetOptionAt8")), 1);
    EXPECT_EQ(ServiceLog_GetArgument(At("Dummy_ToggleSideMarker")), 1);
    EXPECT_EQ(EventQueue_HasEvents(EVENTQ_NOTICES), 0);
}

TEST_F(MatchFlowTest, ReleasedReplayActionStartsAUserReplayWhenAllowed)
{
    StartRunningMatch();
    ServiceLog_SetAnswer("RefDecision_HasFirstKickOff", 0, 1);
    ServiceLog_SetAnswer("PadMap_IsPortConnected", 0, 1);
    ServiceLog_SetAnswer("PadSlot_IsActive", 0, 1);
    ServiceLog_SetAnswer("PadMap.released", PADACTION_USER_REPLAY, 1);
    MatchFlow_Update();
    EXPECT_EQ(Count("Replay_StartUserReplay"), 0); // the replay module refuses

    ServiceLog_SetAnswer("Replay_CanStartUserReplay", 0, 1);
    MatchFlow_Update();
    EXPECT_EQ(Count("Replay_StartUserReplay"), 1);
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
    EXPECT_LT(At("Handler_Update"), At("AudioDirector_Pause"));
    EXPECT_EQ(ServiceLog_GetArgument(At("View_SetCamera")), 28);
    EXPECT_LT(At("AudioDirector_Pause"), At("View_SetCamera"));
    EXPECT_LT(At("View_SetCamera"), At("View_Update", At("View_SetCamera")));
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

TEST_F(MatchFlowTest, FrontEndOverMatchDoesNotStepTheMatch)
{
    StartRunningMatch();
    MatchFlow_SetFrontEndOverMatch();
    MatchFlow_Update();
    EXPECT_EQ(Count("Handler_Update"), 0);
    EXPECT_EQ(Count("Hud_Update"), 1);
    MatchFlow_RenderMatch();
    EXPECT_EQ(Count("Handler_Render"), 1);
    EXPECT_LT(At("Handler_Render"), At("Hud_Render"));
    EXPECT_LT(At("Hud_Render"), At("Transition_Render"));
}

TEST_F(MatchFlowTest, RenderMatchDrawsNothingInTheFrontEnd)
{
    MatchFlow_RenderMatch();
    EXPECT_EQ(Count("Handler_Render"), 0);
}

TEST_F(MatchFlowTest, PauseNoCheckIgnoresCutscenesAndSendsSix)
{
    StartRunningMatch();
    ServiceLog_SetAnswer("Cutscene_IsPlaying", 0, 1);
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
    MatchFlow_PrepareTeamManagement();
    const char *order[] = {"TeamMgmt_LoadFormation", "TeamMgmt_ResetSide", "TeamMgmt_MarkSideDirty",
                           "TeamMgmt_LoadSideFromTeamSheet", "TeamMgmt_UpdateSide", "TeamMgmt_CaptureSlotOrder",
                           "TeamMgmt_ClearSideActive"};
    ASSERT_EQ(ServiceLog_GetCount(), 14);
    for (int side = 0; side < 2; side++) {
        for (int i = 0; i < 7; i++) {
            EXPECT_STREQ(ServiceLog_GetName(side * 7 + i), order[i]);
            EXPECT_EQ(ServiceLog_GetArgument(side * 7 + i), side);
        }
    }
}

} // namespace
