// What follows a decision and what the referee shows: removals pending after
// a card or an injury, the ball's goal flag, the second half's sprint top-up,
// the corner ball, the period end held back by a card, the tie-break rule
// the match takes from its competition, and the debug item and display.
#include "game/rules/BallOut.h"
#include "game/rules/FoulReport.h"
#include "game/rules/Offside.h"
#include "game/rules/PenaltyKick.h"
#include "game/rules/PeriodEnd.h"
#include "game/rules/RefDecision.h"
#include "game/rules/RefereeHooks.h"
#include "game/rules/Restart.h"
#include "tests/game/rules/RefereeFixture.h"

#include "game/common/Tweak.h"
#include "game/data/Competition.h"
#include "game/data/MatchInfo.h"
#include "game/data/MatchPlayer.h"
#include "game/common/DebugMenu.h"
#include "game/match/Ball.h"
#include "game/match/BallTypes.h"
#include "game/match/Condition.h"
#include "game/match/Footballer.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "game/match/TeamStats.h"

#include "tests/support/TestRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Feeds fouls, ball positions, clock times and competition data to the referee code by hand, then
// reads back what it leaves pending, places or draws. The fixture routes the debug-text hook into
// g_lines, one TextLine for each call, and FoulFrame runs one frame in which a reported foul
// becomes a decision. Several tests loop over a table of cases and put back the state the next
// case depends on.
struct TextLine {
    int font;
    float x, y;
    uint32_t colour;
    std::string text;
};
std::vector<TextLine> g_lines;

class RefereeFollowUpTest : public RefereeFixture {
protected:
    void SetUp() override
    {
        RefereeFixture::SetUp();
        TestRecord_Start();
        g_lines.clear();
        RefereeHooks hooks = {};
        // Captures nothing and so writes to the global list. The text is copied into a
        // std::string, so the comparison doesn't depend on the caller's buffer.
        hooks.drawDebugText = [](int font, float x, float y, uint32_t colour, const char *text) {
            g_lines.push_back(TextLine{font, x, y, colour, text});
        };
        RefereeHooks_Set(&hooks);
    }
    void TearDown() override
    {
        RefereeHooks_Set(nullptr);
        MatchInfo_SetFixture(-1, nullptr);
        TestRecord_Stop();
        MatchPlayer_Reset();
    }

    // One referee frame in which the challenge code reports a foul.
    static void FoulFrame(ManRef offender, ManRef victim, int card, int injury)
    {
        // Frame start comes before the report and Restart_Update after it, since that gathers the
        // foul into a decision. RefDecision_Update then turns the decision into the code the tests
        // read.
        Restart_FrameStart();
        FoulReport_Set(MatchEntities_GetMan(offender.team, offender.slot),
                       MatchEntities_GetMan(victim.team, victim.slot), injury);
        FoulReport_SetCard(card);
        Restart_Update();
        Offside_Update();
        RefDecision_Update();
    }
};

TEST_F(RefereeFollowUpTest, ARedOrSecondYellowLeavesTheOffenderPendingRemoval)
{
    // Cards 2 and 3 leave a sending-off pending, 0 and 1 do not. The injury is tracked apart from
    // the card: {3, 1} leaves both pending, {0, 1} only the injury.
    struct Case {
        int card, injury;
        int sendOff, injured;
    } cases[] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 1, 0}, {3, 0, 1, 0}, {3, 1, 1, 1}, {0, 1, 0, 1}};
    for (const Case &c : cases) {
        // A fresh match for each case, so a removal left pending can't reach the next one.
        SetUp();
        FoulFrame(ManRef{1, 4}, ManRef{0, 9}, c.card, c.injury);
        ASSERT_EQ(RefDecision_GetCode(), 4) << c.card; // a free kick
        EXPECT_EQ(Restart_IsSendingOffPending(), c.sendOff) << c.card;
        EXPECT_EQ(Restart_IsInjuryPending(), c.injured) << c.card;
    }
    // The sent-off man leaves the pitch once presentation has shown it.
    SetUp();
    FoulFrame(ManRef{1, 4}, ManRef{0, 9}, 2, 0);
    Restart_RemoveSentOffMan();
    EXPECT_EQ(MatchEntities_IsManActive(1, 4), 0);
    EXPECT_EQ(MatchEntities_IsManActive(0, 9), 1);
}

TEST_F(RefereeFollowUpTest, AGoalSetsTheBallsGoalFlagAMissDoesNot)
{
    // Height and z stay the same across the goal line. A height of 2.4 still passes under the bar
    // and 2.8 does not; a z of -3.6 is inside the post and 4.0 is not.
    struct Case {
        float y, z;
        int flag;
    } cases[] = {{1.0f, 0.0f, 1}, {2.4f, -3.6f, 1}, {2.8f, 0.0f, 0}, {1.0f, 4.0f, 0}};
    for (const Case &c : cases) {
        BallState *ball = MatchEntities_GetBall();
        ball->netWord = 0;
        Vector4 from = {a0 * 52.3f, c.y, c.z, 1}, to = {a0 * 53.0f, c.y, c.z, 1};
        Ball_Place(ball, &from);
        // Makes the inside point the previous position. Detection compares it with the current
        // one, so the save has to fall between the two placements.
        Ball_SavePosition(ball);
        Ball_Place(ball, &to);
        BallOut_ClearFlag();
        BallOut_Update();
        EXPECT_EQ(BallOut_IsOut(), 1);
        EXPECT_EQ(Ball_GetStateWord(ball), c.flag) << c.y << " " << c.z;
    }
}

TEST_F(RefereeFollowUpTest, SecondHalvesTopUpSprintEnergyToTheInitialStamina)
{
    const float tweak = g_tweak.v36SprintEnergyTopUp;
    // Periods 2 and 4 add the tweak's amount, capped at the initial stamina: 50 + 25 gives 75,
    // while 90 + 25 would be 115 and stops at 100. Periods 3 and 5 add nothing.
    struct Case {
        int period;
        float topUp, before, after;
    } cases[] = {{2, 25, 50, 75}, {4, 25, 90, 100}, {2, 10, 50, 60}, {3, 25, 50, 50}, {5, 25, 50, 50}};
    MatchPlayer_Reset();
    for (int side = 0; side < 2; side++)
        for (int slot = 0; slot < 16; slot++) MatchPlayer_Fill(side, slot, side * 16 + slot);
    TeamStats_Reset(); // squads of 16
    for (const Case &c : cases) {
        Condition_Reset();
        ASSERT_EQ(Condition_GetInitialStamina(1, 7), 100);
        g_tweak.v36SprintEnergyTopUp = c.topUp;
        Condition_SetSprintEnergy(1, 7, c.before);
        Condition_SetSprintEnergy(0, 2, 100.0f);
        MatchPhase_SetPeriod(c.period);
        Restart_PrepareNextPeriod();
        EXPECT_FLOAT_EQ(Condition_GetSprintEnergy(1, 7), c.after) << c.period;
        EXPECT_FLOAT_EQ(Condition_GetSprintEnergy(0, 2), 100.0f) << c.period;
    }
    g_tweak.v36SprintEnergyTopUp = tweak;
}

TEST_F(RefereeFollowUpTest, CornerBallLiesOneMetreFromTheFlag)
{
    const float r = Ball_GetRadius();
    // The pitch's half sizes are 52.46 and 34.8025. The taker's foot picks the line: in quadrant
    // 0, foot 1 puts the ball on the goal line at z = 34.8025 - 1 = 33.8025, foot 0 on the
    // touchline at x = 52.46 - 1 = 51.46. The other coordinate is drawn in by the radius. In
    // quadrant 1 the feet swap lines. Quadrants 4 and -1 are out of range and give the centre.
    struct Case {
        int foot, quadrant;
        float x, z;
    } cases[] = {
        {1, 0, 52.46f - r, 33.8025f},   {0, 0, 51.46f, 34.8025f - r},  {2, 2, -(52.46f - r), -33.8025f},
        {1, 1, 51.46f, -(34.8025f - r)}, {0, 1, 52.46f - r, -33.8025f}, {0, 3, -(52.46f - r), 33.8025f},
        {1, 4, 0.0f, 0.0f},              {1, -1, 0.0f, 0.0f},
    };
    for (const Case &c : cases) {
        MatchPlayer_SetFoot(0, 7, c.foot);
        Restart_PlaceCornerBall(7, 0, c.quadrant);
        Vector4 spot;
        SetPieceState_GetBallSpot(&spot);
        EXPECT_FLOAT_EQ(spot.x, c.x) << c.foot << " " << c.quadrant;
        EXPECT_FLOAT_EQ(spot.y, r);
        EXPECT_FLOAT_EQ(spot.z, c.z) << c.foot << " " << c.quadrant;
    }
}

TEST_F(RefereeFollowUpTest, ACardedFoulHoldsBackTheEndOfThePeriod)
{
    const int32_t half = MatchClock_GetClockLengthMs() / 2;
    MatchClock_Start();
    MatchClock_SetElapsedMs(half + 10);
    MatchClock_Tick(); // stoppage time drawn
    ASSERT_EQ(MatchClock_IsInStoppageTime(), 1);
    MatchClock_SetElapsedMs(half + MatchClock_GetStoppageMs() + 20000);
    // Only the card differs between passes. Card 0 does raise the flag, which shows that the time
    // and the ball allowed the end and the card alone held it back.
    for (int card : {1, 2, 0}) {
        PeriodEnd_ClearFlag();
        FoulReport_Set(MatchEntities_GetMan(1, 4), MatchEntities_GetMan(0, 9), 0);
        FoulReport_SetCard(card);
        PeriodEnd_Update();
        EXPECT_EQ(PeriodEnd_IsFlagged(), card == 0 ? 1 : 0) << card;
    }
}

TEST_F(RefereeFollowUpTest, TheTieBreakRuleComesFromTheCompetitionFixture)
{
    // The match's round: none (-1), a single match (0), a single-leg cup
    // tie (1) or a league week (2).
    struct Case {
        // With no round, or in a league week, the rule is 5 whatever the setting. Otherwise the
        // setting is mapped as in RefDecision_TieBreakFromAction: 0 gives 5, 2 to 4 give
        // themselves, 5 gives 0.
        int roundKind, extraTime, rule;
    } cases[] = {{-1, 2, 5}, {0, 0, 5}, {0, 2, 2}, {0, 3, 3}, {1, 4, 4}, {2, 1, 5}, {0, 5, 0}};
    for (const Case &c : cases) {
        Competition_InitRounds(c.roundKind < 0 ? 0 : 1);
        if (uint8_t *round = Competition_GetRound(0)) {
            round[ROUND_BYTE_KIND] = (uint8_t)c.roundKind;
            round[ROUND_BYTE_LEG] = LEG_SINGLE;
            Competition_AddFixture(round, 3, 4);
        }
        uint8_t fixture[96] = {};
        MatchInfo_SetFixture(0, fixture);
        Competition_SetExtraTimeRule(c.extraTime);
        // The rule is taken at init, so the round, fixture and setting must be in place before.
        RefDecision_Init();
        EXPECT_EQ(RefDecision_GetTieBreakRule(), c.rule) << c.kind << " " << c.extraTime;
    }
}

TEST_F(RefereeFollowUpTest, DebugItemSwitchesTheDisplayAndItsText)
{
    int32_t item = -1;
    // Searches the second bank only, and by the text's beginning, because its end changes between
    // Enabled and Disabled.
    for (int32_t i = DEBUGMENU_ITEMS_PER_BANK; i < 2 * DEBUGMENU_ITEMS_PER_BANK && item < 0; i++)
        if (DebugMenu_IsItemInUse(i) && std::string(DebugMenu_GetItemText(i)).rfind("Last referee decision info", 0) == 0)
            item = i;
    ASSERT_GE(item, 0);
    RefDecision_Init(); // a second match adds no second item
    int count = 0;
    for (int32_t i = DEBUGMENU_ITEMS_PER_BANK; i < 2 * DEBUGMENU_ITEMS_PER_BANK; i++)
        count += DebugMenu_IsItemInUse(i) && std::string(DebugMenu_GetItemText(i)).rfind("Last referee", 0) == 0;
    EXPECT_EQ(count, 1);
    for (int i = 0; i < 2; i++) {
        const int was = RefDecision_IsDisplayOn();
        EXPECT_EQ(DebugMenu_RunAction(item, 6), 1);
        EXPECT_EQ(RefDecision_IsDisplayOn(), !was);
        EXPECT_STREQ(DebugMenu_GetItemText(item),
                     was ? "Last referee decision info (Disabled)" : "Last referee decision info (Enabled)");
    }
}

TEST_F(RefereeFollowUpTest, DebugDisplayDrawsTheLastSafeEvaluation)
{
    const int32_t half = MatchClock_GetClockLengthMs() / 2;
    MatchClock_SetElapsedMs(half + MatchClock_GetStoppageMs() + 20000);
    BallState *ball = MatchEntities_GetBall();
    Vector4 p = {5.0f, 0.11f, -3.0f, 1};
    Ball_Place(ball, &p);
    ball->velocity = Vector4{0.25f, 0.0f, 0.5f, 0.0f};
    PeriodEnd_ClearFlag();
    PeriodEnd_NoteBallOut();
    ASSERT_EQ(PeriodEnd_IsSafeToEnd(), 1);
    // Draws the values kept from the last PeriodEnd_IsSafeToEnd, so that call has to come first.
    PeriodEnd_DrawDebug();
    // Position and velocity show x and z without y. The third entry is null because the old
    // position isn't set here; only its prefix is checked.
    const char *expected[] = {"Last play end",  "over = 20 (30 60 360)", nullptr, "newb 5.000000, -3.000000",
                              "v=0.250000, 0.500000", "or=0.000000", "t=-1, close=0, press=0", "oop=1"};
    ASSERT_EQ(g_lines.size(), 8u);
    for (size_t i = 0; i < g_lines.size(); i++) {
        EXPECT_EQ(g_lines[i].font, 3);
        EXPECT_FLOAT_EQ(g_lines[i].x, 330.0f);
        EXPECT_FLOAT_EQ(g_lines[i].y, 210.0f + 20.0f * (float)i);
        EXPECT_EQ(g_lines[i].colour, 0xFFF0F0F0u);
        if (expected[i]) {
            EXPECT_EQ(g_lines[i].text, expected[i]) << i;
        }
    }
    EXPECT_EQ(g_lines[2].text.rfind("oldb ", 0), 0u);
}

} // namespace
