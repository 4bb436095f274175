// Shared set-up of the shell's tests: the engine bottom, the game data's
// event queues, a fresh game state, scripted controller ports and the
// neighbouring modules back at their start.
#pragma once
#include "game/match/MatchPhase.h"
#include "game/match/SetPieceState.h"
#include <gtest/gtest.h>

#include <vector>

#include "game/control/PadSlot.h"
#include "game/data/EventQueue.h"
#include "game/data/GameData.h"
#include "game/data/GameSettings.h"
#include "game/data/MatchInfo.h"
#include "game/common/MatchDevTool.h"
#include "game/loop/Handler.h"
#include "game/match/MatchStats.h"
#include "game/presentation/Presentation.h"
#include "game/presentation/replay/Replay.h"
#include "game/rules/Restart.h"
#include "game/screens/Dummy.h"
#include "game/shell/FloorHooks.h"
#include "game/shell/GameHooks.h"
#include "game/shell/MatchFlow.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/menu/PadMap.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/world/screen/Transition.h"
#include "tests/support/ScriptedPads.h"
#include "tests/support/TestEngine.h"

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestEngine_Start();
        // A test before may have left screens of its arena on the stack.
        ScreenStack_Reset();
        GameHooks_Install();
        FloorHooks_Install();
        GameData::Init();
        Match::Init();
        ScriptedPads_Install();
        PadMap_Init(nullptr);
        PadMap_ClearPortsInUse();
        MatchInfo_ResetPorts();
        FrontEnd_FreeSquadPicks();
        FrontEnd_CreateSquadPicks();
        Screen_SetLaunchPending(ScreenStack_GetCurrentScreen(), 0);
        Dummy_SetState(0);
        GameSettings_SetOptionAt8(0);
        GameSettings_SetDirty(0);
        Transition_Init();
        Replay_Reset();
        Replay_SetUserReplayRule(nullptr);
        MatchDevTool_SetTool(0);
    }
    void TearDown() override
    {
        if (Handler_IsBuilt())
            Handler_DeInit();
        MatchDevTool_SetTool(0);
        Replay_SetUserReplayRule(nullptr);
        ScriptedPads_Remove();
        GameData::DeInit();
        TestEngine_Stop();
    }

    // Every pair of a queue, oldest first (the queue is emptied).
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

    // A match that is running.
    static void StartRunningMatch()
    {
        EventQueue_Post(EVENTQ_REQUESTS, REQUEST_START_MATCH);
        MatchFlow_Update();
        ASSERT_EQ(MatchFlow_GetState(), MATCHFLOW_MATCH_RUNNING);
        ASSERT_EQ(Handler_IsBuilt(), 1);
        // Every match opens uncovering from black; pausing waits for it.
        for (int i = 0; i < 40 && Transition_GetState() != TRANSITION_IDLE; i++) Transition_Update();
        ASSERT_EQ(Transition_GetState(), TRANSITION_IDLE);
    }

    // The match statistics count the frames since each kind of event;
    // every match step adds one (9999 after their reset).
    static int MatchSteps() { return MatchStats_GetFramesSince(0); }

    // One frame of the game state as the main loop runs it: the controller
    // ports are read first.
    static void Frame()
    {
        PadMap_Update();
        MatchFlow_Update();
    }

    // The port's pad plays for a side (even ports home, odd ports away);
    // with connected 0 its pad has been unplugged.
    static void PlayOnPort(int port, int connected = 1)
    {
        const int side = port % 2;
        MatchInfo_SetPort(port, side, side, port / 2);
        PadSlot_Reset();
        ScriptedPads_Connect(port, connected);
    }

    // A playing port with the action pressed.
    static void PressOnPort(int port, int action)
    {
        PlayOnPort(port);
        ScriptedPads_Press(port, action);
    }

    // The front end allows user replays and play is running (no user
    // replay starts while a restart is pending or a period's kick-off waits).
    static void AllowUserReplays()
    {
        Replay_SetUserReplayRule([] { return 1; });
        MatchPhase_SetState(MATCHSTATE_IN_PLAY);
        SetPieceState_SetRestartType(RESTART_NONE);
        // A replay needs two stored frames to play (with fewer it ends at once).
        static ReplayCapture blank;
        for (int i = 0; i < 2 && ReplayStore_GetFrameCount() < 2; i++) ReplayStore_StoreFrame(&blank);
    }
};
