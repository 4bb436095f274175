/*
 * Checks the per-player record of bookings, injuries, energy and entry minutes, addressed by side
 * and slot. The calls work on state kept outside the fixture, and a booking also writes to the
 * team statistics, so each test starts by resetting the match entities, the condition table and
 * the statistics.
 */
#include "game/match/Condition.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/TeamStats.h"

#include <gtest/gtest.h>

namespace {
class ConditionTest : public testing::Test {
protected:
    void SetUp() override
    {
        MatchEntities_Reset();
        Condition_Reset();
        TeamStats_Reset();
    }
};
} // namespace

TEST_F(ConditionTest, BookingsBecomeCards)
{
    // The team statistics count a caution as a yellow card and a booking; a
    // second caution takes the yellow card back and adds a booking.
    Condition_Book(1, 4);
    EXPECT_EQ(TeamStats_GetYellowCards(1), 1);
    EXPECT_EQ(TeamStats_GetBookings(1), 1);
    EXPECT_EQ(TeamStats_GetRedCards(1), 0);
    // One caution leaves the player available; the second sends him off, so the count falls from
    // 11 to 10.
    EXPECT_EQ(Condition_GetAvailableCount(1), 11);
    Condition_Book(1, 4);
    EXPECT_EQ(TeamStats_GetYellowCards(1), 0);
    EXPECT_EQ(TeamStats_GetBookings(1), 2);
    EXPECT_EQ(TeamStats_GetRedCards(1), 1);
    EXPECT_TRUE(Condition_IsSentOff(1, 4));
    EXPECT_EQ(Condition_GetAvailableCount(1), 10);
    // A third booking counts as a caution again and nothing more.
    Condition_Book(1, 4);
    EXPECT_EQ(Condition_GetBookings(1, 4), 3);
    EXPECT_EQ(TeamStats_GetYellowCards(1), 1);
    EXPECT_EQ(TeamStats_GetBookings(1), 3);
    EXPECT_EQ(TeamStats_GetRedCards(1), 1);
    EXPECT_EQ(TeamStats_GetYellowCards(0) + TeamStats_GetBookings(0) + TeamStats_GetRedCards(0), 0);
    EXPECT_EQ(Condition_GetAvailableCount(1), 10);
    // A direct sending-off needs no booking first and lowers the count in the same way.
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
    // The limit is inclusive: 0.0001 is enough to sprint, anything just below it is not.
    Condition_SetSprintEnergy(0, 6, 0.00009f);
    EXPECT_FALSE(Condition_HasSprintEnergy(&f));
    Condition_SetSprintEnergy(0, 6, 0.0001f);
    EXPECT_TRUE(Condition_HasSprintEnergy(&f));
    // The percentage drops the fraction, so 73.9 reads as 73 and not 74.
    Condition_SetStamina(0, 6, 73.9f);
    EXPECT_EQ(Condition_GetStaminaPercent(0, 6), 73);
    Condition_SetEntryMinute(0, 12, 60);
    // Values move both ways: minute 60 goes from slot 12 to 6, stamina 73.9 from 6 to 12.
    Condition_Swap(0, 6, 12);
    EXPECT_EQ(Condition_GetEntryMinute(0, 6), 60);
    EXPECT_FLOAT_EQ(Condition_GetStamina(0, 12), 73.9f);
    // Outside the table: refused.
    Condition_Book(2, 0);
    // Slot 16 is the first index past the end of a side.
    Condition_SetInjury(0, 16, 1);
    EXPECT_EQ(Condition_GetBookings(0, -1), 0);
    EXPECT_EQ(Condition_Get(0, 16), nullptr);
}
