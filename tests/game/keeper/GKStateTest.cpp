// The keeper AI switch: the five enable bits, and the plan reset that a
// change of the enabled state (and only a change) brings.
#include "game/keeper/GKPlan.h"
#include "game/keeper/GKState.h"
#include "tests/support/ActionScene.h"

#include <gtest/gtest.h>

namespace {

class GKStateTest : public ::testing::Test {
protected:
    ActionScene scene;
    void SetUp() override
    {
        GKPlan_Init();
        GKState_Init();
    }
    // Marks the plan so that a reset shows.
    static void Mark(int team) { GKPlan_GetPlan(team)->decisionKind = 5; }
    static bool WasReset(int team) { return GKPlan_GetPlan(team)->decisionKind == 0; }
};

TEST_F(GKStateTest, InitEnablesEveryTeamAndSetsTheFlags)
{
    for (int t = 0; t < 2; t++) {
        EXPECT_EQ(GKState_GetMask(t), GKSTATE_ALL);
        EXPECT_EQ(GKState_IsAIEnabled(t), 1);
    }
    EXPECT_EQ(GKState_GetFlag(0, GKSTATE_FLAG_INITIALISED), 1);
    EXPECT_EQ(GKState_GetFlag(0, GKSTATE_FLAG_READY), 1);
    EXPECT_EQ(GKState_GetFlag(0, GKSTATE_FLAG_NONE), 0);
    GKState_Reset();
    EXPECT_EQ(GKState_GetFlag(1, GKSTATE_FLAG_INITIALISED), 0);
    EXPECT_EQ(GKState_GetFlag(1, GKSTATE_FLAG_READY), 0);
    EXPECT_EQ(GKState_IsAIEnabled(2), 0);
}

TEST_F(GKStateTest, OnlyAChangeOfTheEnabledStateResetsThePlan)
{
    const struct {
        void (*fn)(int, int);
        int bits;
        int enabled;
        bool reset;
    } steps[] = {
        {GKState_DisableBits, GKSTATE_BIT_PENALTY_DIVE, 0, true}, // 0x1f -> 0x1b: off
        {GKState_DisableBits, GKSTATE_BIT_SHOOTOUT, 0, false},    // still off
        {GKState_EnableBits, GKSTATE_BIT_PENALTY_DIVE, 0, false}, // bit 1 still clear
        {GKState_EnableBits, GKSTATE_BIT_SHOOTOUT, 1, true},      // back on
        {GKState_EnableBits, GKSTATE_BIT_PLANNER, 1, false},      // already set
    };
    for (const auto &s : steps) {
        Mark(0);
        s.fn(0, s.bits);
        EXPECT_EQ(GKState_IsAIEnabled(0), s.enabled) << s.bits;
        EXPECT_EQ(WasReset(0), s.reset) << s.bits;
    }
    // SetBits is the same with an explicit value; ChangeBits never resets.
    Mark(1);
    GKState_SetBits(1, GKSTATE_BIT_4, 0);
    EXPECT_TRUE(WasReset(1));
    Mark(1);
    GKState_ChangeBits(1, GKSTATE_BIT_4, 1);
    EXPECT_EQ(GKState_IsAIEnabled(1), 1);
    EXPECT_FALSE(WasReset(1));
    // EnableAll always resets.
    Mark(1);
    GKState_EnableAll(1);
    EXPECT_TRUE(WasReset(1));
    EXPECT_EQ(GKState_CombineBits(1, 0x20), 0x3f);
}

} // namespace
