// Shared set-up of the shell's tests: the engine bottom, the game data's
// event queues, a fresh game state and the service log switched on.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/EventQueue.h"
#include "game/data/GameData.h"
#include "game/shell/GameHooks.h"
#include "game/shell/MatchFlow.h"
#include "game/shell/ServiceLog.h"
#include "tests/support/TestEngine.h"

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestEngine_Start();
        GameHooks_Install();
        GameData::Init();
        Match::Init();
        ServiceLog_SetEnabled(1);
        ServiceLog_Clear();
    }
    void TearDown() override
    {
        ServiceLog_Clear();
        ServiceLog_SetEnabled(0);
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

    // Index of the first record of `name`, -1 when none.
    static int At(const char *name, int from = 0) { return ServiceLog_IndexOf(name, from); }
    static int Count(const char *name) { return ServiceLog_CountOf(name); }

    // A match that is running, with the log emptied afterwards.
    static void StartRunningMatch()
    {
        EventQueue_Post(EVENTQ_REQUESTS, REQUEST_START_MATCH);
        MatchFlow_Update();
        ASSERT_EQ(MatchFlow_GetState(), MATCHFLOW_MATCH_RUNNING);
        ServiceLog_Clear();
    }

    // Scripts a port: connected, its slot playing, and the action pressed.
    static void PressOnPort(int port, int action)
    {
        ServiceLog_SetAnswer("PadMap_IsPortConnected", port, 1);
        ServiceLog_SetAnswer("PadSlot_IsActive", port, 1);
        ServiceLog_SetAnswer("PadMap.pressed", port * 100 + action, 1);
    }
};
