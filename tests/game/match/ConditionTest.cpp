#include "game/match/Condition.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/shell/ServiceLog.h"

#include <gtest/gtest.h>

namespace {
class ConditionTest : public testing::Test {
protected:
    void SetUp() override
    {
        MatchEntities_Reset();
        Condition_Reset();
        was = ServiceLog_SetEnabled(1);
        ServiceLog_Clear();
    }
    void TearDown() override
    {
        ServiceLog_Clear();
        ServiceLog_SetEnabled(was);
    }
    int was = 0;
};
} // namespace

TEST_F(ConditionTest, BookingsBecomeCards)
{
    Condition_Book(1, 4);
    EXPECT_EQ(ServiceLog_CountOf("TeamStats_AddCaution"), 1);
    EXPECT_EQ(Condition_GetAvailableCount(1), 11);
    Condition_Book(1, 4);
    EXPECT_EQ(ServiceLog_CountOf("TeamStats_AddSecondCaution"), 1);
    EXPECT_EQ(ServiceLog_CountOf("TeamStats_AddRedCard"), 1);
    EXPECT_TRUE(Condition_IsSentOff(1, 4));
    EXPECT_EQ(Condition_GetAvailableCount(1), 10);
    // A third booking counts as a caution again and nothing more.
    Condition_Book(1, 4);
    EXPECT_EQ(Condition_GetBookings(1, 4), 3);
    EXPECT_EQ(ServiceLog_CountOf("TeamStats_AddCaution"), 2);
    EXPECT_EQ(ServiceLog_CountOf("TeamStats_AddRedCard"), 1);
    EXPECT_EQ(Condition_GetAvailableCount(1), 10);
    Condition_SendOff(1, 5);
    EXPECT_EQ(Condition_GetAvailableCount(1), 9);
}

TEST_F(ConditionTest, FitPlayersSkipInjuryThreeAndTheSentOff)
{
    Condition_SetInjury(0, 2, 1);
    Condition_SetInjury(0, 3, 2);
    Condition_SetInjury(0, 4, 3);
    Condition_SetInjury(0, 5, 1);
    Condition_SendOff(0, 5);
    EXPECT_EQ(Condition_CountFitPlayers(0), 10 - 2);
    EXPECT_EQ(Condition_CountFitPlayers(1), 11);
}

TEST_F(ConditionTest, EnergiesSwapAndBounds)
{
    Footballer f;
    Footballer_Reset(&f, ManRef{0, 6}, 0, 0, 0);
    Condition_SetSprintEnergy(0, 6, 0.00009f);
    EXPECT_FALSE(Condition_HasSprintEnergy(&f));
    Condition_SetSprintEnergy(0, 6, 0.0001f);
    EXPECT_TRUE(Condition_HasSprintEnergy(&f));
    Condition_SetStamina(0, 6, 73.9f);
    EXPECT_EQ(Condition_GetStaminaPercent(0, 6), 73);
    Condition_SetEntryMinute(0, 12, 60);
    Condition_Swap(0, 6, 12);
    EXPECT_EQ(Condition_GetEntryMinute(0, 6), 60);
    EXPECT_FLOAT_EQ(Condition_GetStamina(0, 12), 73.9f);
    // Outside the table: refused.
    Condition_Book(2, 0);
    Condition_SetInjury(0, 16, 1);
    EXPECT_EQ(Condition_GetBookings(0, -1), 0);
    EXPECT_EQ(Condition_Get(0, 16), nullptr);
}
