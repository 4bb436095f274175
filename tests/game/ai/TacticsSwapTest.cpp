// The computer's tactics swapping: the shared decision-minute latch, the
// override pad of a routine slot, the record's states and the teams skipped
// for a human man.
#include "game/ai/TacticsSwap.h"
#include "game/control/ActiveMan.h"
#include "game/control/PadSlot.h"
#include "game/data/MatchInfo.h"
#include "game/data/TeamSheet.h"
#include "game/match/GameRandom.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchEntities.h"
#include "tests/support/ActionScene.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

class TacticsSwapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MatchInfo_ResetPorts();
        PadSlot_Init();
        ActiveMan_Init();
        MatchClock_InitQuiet(); // the shown time 00:00
        TacticsSwap_Init();
    }
    void TearDown() override
    {
        MatchInfo_ResetPorts();
        PadSlot_Init();
        ActiveMan_Init();
        TacticsSwap_Init();
    }
    static std::vector<int> Record(int team)
    {
        int r[7];
        EXPECT_EQ(TacticsSwap_GetRecord(team, r), 1);
        return std::vector<int>(r, r + 7);
    }
    ActionScene scene;
};

TEST_F(TacticsSwapTest, OneDecisionPerMultipleOfFiveMinutes)
{
    // Minute 0: the first ask latches it, every later ask of the minute
    // (the other team's too) gets nothing.
    EXPECT_EQ(TacticsSwap_IsDecisionMinute(), 1);
    EXPECT_EQ(TacticsSwap_IsDecisionMinute(), 0);
    EXPECT_EQ(TacticsSwap_IsDecisionMinute(), 0);
    TacticsSwap_Init();
    EXPECT_EQ(TacticsSwap_IsDecisionMinute(), 1);
}

TEST_F(TacticsSwapTest, OverridePadPointsAlongTheRoutineSlotsAxis)
{
    const float dir[4][2] = {{1, 0}, {0, 1}, {0, -1}, {-1, 0}};
    for (int slot = 0; slot < 4; slot++) {
        TacticsSwap_PressRoutineSlot(slot, 1);
        ASSERT_EQ(TacticsSwap_HasOverride(1), 1);
        VirtualPad pad;
        TacticsSwap_GetOverridePad(&pad, 1);
        EXPECT_EQ(pad.noMove, 1);
        EXPECT_FLOAT_EQ(pad.stick.x, dir[slot][0]) << slot;
        EXPECT_FLOAT_EQ(pad.stick.z, dir[slot][1]) << slot;
        EXPECT_FLOAT_EQ(pad.stick.w, 1.0f);
    }
    EXPECT_EQ(TacticsSwap_HasOverride(0), 0);
    // Slot -1 (no slot holds the routine) and bad teams press nothing.
    TacticsSwap_Init();
    TacticsSwap_PressRoutineSlot(-1, 0);
    TacticsSwap_PressRoutineSlot(0, 2);
    EXPECT_EQ(TacticsSwap_HasOverride(0), 0);
}

TEST_F(TacticsSwapTest, AppliedPadsSwitchTheRecordOnThenOff)
{
    EXPECT_EQ(Record(0), (std::vector<int>{0, 0, 0, -1, -1, -1, -1}));
    TacticsSwap_PressRoutineSlot(2, 0);
    TacticsSwap_OnOverrideApplied(0);
    EXPECT_EQ(Record(0)[1], 1); // in force
    EXPECT_EQ(Record(0)[2], 0); // no longer pending
    EXPECT_EQ(TacticsSwap_HasOverride(0), 0);
    TacticsSwap_PressRoutineSlot(2, 0);
    TacticsSwap_OnOverrideApplied(0);
    EXPECT_EQ(Record(0)[0], 1); // just ended: the next decision minute is skipped
    EXPECT_EQ(Record(0)[1], 0);
    // That skip uses up the decision minute and clears the flag.
    TacticsSwap_Update();
    EXPECT_EQ(Record(0)[0], 0);
    EXPECT_EQ(Record(0)[2], 0);
}

TEST_F(TacticsSwapTest, ATeamWithAHumanManIsLeftAlone)
{
    MatchInfo_SetPort(0, 0, 0, 0);
    PadSlot_Init();
    ActiveMan_Init();
    TacticsSwap_PressRoutineSlot(1, 0);
    TacticsSwap_PressRoutineSlot(1, 1);
    TacticsSwap_Update();
    EXPECT_EQ(TacticsSwap_HasOverride(0), 1); // skipped: its pad stays
    EXPECT_EQ(TacticsSwap_HasOverride(1), 0); // reset before its step
}

TEST_F(TacticsSwapTest, ARoutineInForceIsSwitchedOffOnceItsTimeHasPassed)
{
    int slot = -1;
    for (int r = 0; r < 7 && slot < 0; r++)
        if (r != 7 && MatchEntities_HasRoutine(1, r)) slot = MatchEntities_FindRoutineSlot(1, r);
    ASSERT_GE(slot, 0) << "the default team sheet holds no routine";
    MatchEntities_ApplyRoutineSlot(1, slot);
    TacticsSwap_PressRoutineSlot(slot, 1);
    TacticsSwap_OnOverrideApplied(1); // in force, with no end time yet (-1)
    TacticsSwap_Update();
    ASSERT_EQ(TacticsSwap_HasOverride(1), 1);
    VirtualPad pad;
    TacticsSwap_GetOverridePad(&pad, 1);
    const float dir[4][2] = {{1, 0}, {0, 1}, {0, -1}, {-1, 0}};
    EXPECT_FLOAT_EQ(pad.stick.x, dir[slot][0]);
    EXPECT_FLOAT_EQ(pad.stick.z, dir[slot][1]);
    MatchEntities_ApplyRoutineSlot(1, slot); // off again
}

TEST_F(TacticsSwapTest, ATeamThatHoldsNoRoutineChoosesNothingAndDrawsNothing)
{
    // Only the two alternative formations on the sheet: none of routines 0..6.
    const int side = MatchEntities_TeamToSide(1);
    int kept[4];
    for (int i = 0; i < 4; i++) {
        kept[i] = TeamSheet_GetRoutine(side, i);
        TeamSheet_SetRoutine(side, i, i % 2 ? 8 : 7);
    }
    MatchEntities_LoadTeamTactics();
    for (int r = 0; r < 7; r++) ASSERT_FALSE(MatchEntities_HasRoutine(1, r)) << r;
    GameRandom_SetSequenceIndex(3);
    TacticsSwap_ChooseRoutine(1);
    EXPECT_EQ(TacticsSwap_HasOverride(1), 0);
    // The sequence has not moved.
    const int next = GameRandom_NextSequenceValue();
    GameRandom_SetSequenceIndex(3);
    EXPECT_EQ(next, GameRandom_NextSequenceValue());
    // A team that holds one does choose, with one draw.
    TeamSheet_SetRoutine(side, 0, 2);
    MatchEntities_LoadTeamTactics();
    GameRandom_SetSequenceIndex(3);
    TacticsSwap_ChooseRoutine(1);
    EXPECT_EQ(TacticsSwap_HasOverride(1), 1);
    GameRandom_SetSequenceIndex(4);
    const int afterOneDraw = GameRandom_NextSequenceValue();
    GameRandom_SetSequenceIndex(3);
    GameRandom_NextSequenceValue();
    EXPECT_EQ(GameRandom_NextSequenceValue(), afterOneDraw);
    for (int i = 0; i < 4; i++) TeamSheet_SetRoutine(side, i, kept[i]);
    MatchEntities_LoadTeamTactics();
}

} // namespace
