// The action scene with the player AI's records fresh, no brain states and
// no controllers, unless a test gives side 0 a human pad (its active man is
// then man 10).
#pragma once
#include "game/ai/PlayerAI.h"
#include "game/common/Tweak.h"
#include "game/control/ActiveMan.h"
#include "game/control/PadSlot.h"
#include "game/data/MatchInfo.h"
#include "game/match/Footballer.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "tests/support/ActionScene.h"

#include <gtest/gtest.h>

struct PlayerAIFixture : ::testing::Test {
    ActionScene scene;
    void SetUp() override
    {
        Tweak_ResetValues();
        SetPieceState_Reset();
        Possession_Init();
        Controllers(false);
        for (int t = 0; t < 2; t++)
            for (int s = 0; s < 11; s++) {
                Footballer_SetBrainState(Man(t, s), 0);
                ActionScene::Place(Man(t, s), t ? 30.0f : -30.0f, (float)s * 3.0f - 15.0f, 0.0f);
            }
        PlayerAI_InitAll();
        Ball(0.0f, 0.0f);
    }
    void TearDown() override
    {
        for (int t = 0; t < 2; t++)
            for (int s = 0; s < 11; s++) Footballer_SetBrainState(Man(t, s), 0);
        Controllers(false);
        PlayerAI_InitAll();
        MatchPhase_Reset();
    }
    // Side 0 gets one human pad (port 0) or nobody plays.
    static void Controllers(bool humanSide0)
    {
        MatchInfo_ResetPorts();
        if (humanSide0) MatchInfo_SetPort(0, 0, 0, 0);
        PadSlot_Init();
        ActiveMan_Init();
    }
    static Footballer *Man(int t, int s) { return ActionScene::Man(t, s); }
    // A ball lying still at (x, z), or at a height.
    static void Ball(float x, float z, float y = 0.11f)
    {
        ActionScene::LaunchBall(Vector4{x, y, z, 1.0f}, Vector4{0.0f, 0.0f, 0.0f, 0.0f});
    }
};
