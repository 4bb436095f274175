// The recovery's requests as the planner and the penalty dive arm them:
// each kept per team until cleared, with its steps as bytes.
#include "game/actions/ActionChain.h"
#include "game/keeper/GKRecover.h"
#include "game/match/ActionPlan.h"
#include "tests/support/ActionScene.h"

#include <gtest/gtest.h>

namespace {

TEST(GKRecoverTest, RequestsAreKeptPerTeamUntilCleared)
{
    GKRecover_ClearRequests();
    const Vector4 a{1, 2, 3, 1}, b{4, 5, 6, 1};
    GKRecover_SetHoldCheck(1, GKRECOVER_MODE_ALWAYS, &a);
    GKRecover_SetCatchWindow(1, 3, 12, &b);
    GKRecover_SetContactCheck(0, GKRECOVER_MODE_CHECK, &a, 4, 10);
    EXPECT_EQ(GKRecover_GetRequestActive(1, GKRECOVER_HOLD_CHECK), 1);
    EXPECT_EQ(GKRecover_GetRequestActive(1, GKRECOVER_CATCH_WINDOW), 1);
    EXPECT_EQ(GKRecover_GetRequestActive(1, GKRECOVER_CONTACT_CHECK), 0);
    EXPECT_EQ(GKRecover_GetRequestActive(0, GKRECOVER_CONTACT_CHECK), 1);
    EXPECT_EQ(GKRecover_GetRequestActive(0, GKRECOVER_HOLD_CHECK), 0);
    EXPECT_EQ(GKRecover_GetHoldCheck(1)->mode, GKRECOVER_MODE_ALWAYS);
    EXPECT_FLOAT_EQ(GKRecover_GetHoldCheck(1)->target.z, 3.0f);
    // The catch window keeps its look-ahead as end - start.
    EXPECT_EQ(GKRecover_GetCatchWindow(1)->startStep, 3);
    EXPECT_EQ(GKRecover_GetCatchWindow(1)->pathIndex, 9);
    EXPECT_FLOAT_EQ(GKRecover_GetCatchWindow(1)->target.x, 4.0f);
    EXPECT_EQ(GKRecover_GetContactCheck(0)->startStep, 4);
    EXPECT_EQ(GKRecover_GetContactCheck(0)->span, 10);

    GKRecover_ClearCatchWindow(1);
    EXPECT_EQ(GKRecover_GetRequestActive(1, GKRECOVER_CATCH_WINDOW), 0);
    EXPECT_EQ(GKRecover_GetRequestActive(1, GKRECOVER_HOLD_CHECK), 1);
    // A cleared check returns to its reset mode.
    GKRecover_ClearHoldCheck(1);
    EXPECT_EQ(GKRecover_GetHoldCheck(1)->active, 0);
    EXPECT_EQ(GKRecover_GetHoldCheck(1)->mode, GKRECOVER_MODE_NEVER);
    GKRecover_ClearAll(0);
    EXPECT_EQ(GKRecover_GetRequestActive(0, GKRECOVER_CONTACT_CHECK), 0);
    EXPECT_EQ(GKRecover_GetContactCheck(0)->mode, GKRECOVER_MODE_NEVER);
}

TEST(GKRecoverTest, BadTeamsRequestsAndStepsAreRefusedOrClamped)
{
    GKRecover_ClearRequests();
    const Vector4 a{1, 2, 3, 1};
    for (int team : {-1, 2}) {
        GKRecover_SetHoldCheck(team, 0, &a);
        GKRecover_SetCatchWindow(team, 0, 1, &a);
        GKRecover_SetContactCheck(team, 0, &a, 0, 1);
        GKRecover_ClearAll(team);
        EXPECT_EQ(GKRecover_GetHoldCheck(team), nullptr);
        EXPECT_EQ(GKRecover_GetRequestActive(team, GKRECOVER_HOLD_CHECK), 0);
        EXPECT_EQ(GKRecover_IsRecovering(team), 0);
    }
    for (int t = 0; t < 2; t++)
        for (int r = 0; r < 3; r++) EXPECT_EQ(GKRecover_GetRequestActive(t, r), 0) << t << r;
    EXPECT_EQ(GKRecover_GetRequestActive(0, 3), 0);
    // Steps are bytes: out-of-range values are clamped, not wrapped; no
    // target is the origin.
    GKRecover_SetCatchWindow(0, -5, 400, nullptr);
    EXPECT_EQ(GKRecover_GetCatchWindow(0)->startStep, 0);
    EXPECT_EQ(GKRecover_GetCatchWindow(0)->pathIndex, 255);
    EXPECT_FLOAT_EQ(GKRecover_GetCatchWindow(0)->target.x, 0.0f);
    GKRecover_SetContactCheck(0, 0, nullptr, 300, -1);
    EXPECT_EQ(GKRecover_GetContactCheck(0)->startStep, 255);
    EXPECT_EQ(GKRecover_GetContactCheck(0)->span, 0);
    GKRecover_ClearRequests();
}

TEST(GKRecoverTest, TakeChainHandsOverAnEmptyChainAndClearsTheModeBit)
{
    ActionScene scene;
    GKRecover_Init();
    ActionPlan plan{};
    plan.flags = 0xffff;
    plan.chain.count = 3;
    GKRecover_TakeChain(&plan, ActionScene::Man(1, 0));
    EXPECT_EQ(plan.chain.count, 0);
    EXPECT_EQ(plan.flags, (uint16_t)(0xffff & ~ACTIONPLAN_HAS_MODE));
    GKRecover_TakeChain(nullptr, ActionScene::Man(1, 0)); // ignored
}

} // namespace
