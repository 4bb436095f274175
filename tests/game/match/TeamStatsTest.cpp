/*
 * Feeds hand-made match events to TeamStats and checks the totals and entries it keeps for teams,
 * men and controller slots. In a typical shot test a man is given a controller slot, his kick is
 * recorded, a touch names who last met the ball, TeamStats_Update judges the frame and
 * TeamStats_AddGoal settles the credit. That order matters, because later calls work from what the
 * earlier ones left in global match modules. For the same reason a new match is started before
 * each test. A second fixture adds real ball motion, so that a shot can be judged by its predicted
 * path instead of a straight line between two positions.
 */
#include "game/match/TeamStats.h"
#include "game/data/TeamSheet.h"

#include "game/match/Ball.h"
#include "game/match/BallGuide.h"
#include "game/match/BallParams.h"
#include "game/match/BallPath.h"
#include "game/match/FrameTiming.h"
#include "game/presentation/replay/Replay.h"
#include "game/rules/ChallengeReport.h"
#include "game/rules/FoulReport.h"
#include "game/common/Tweak.h"
#include "game/control/ActiveMan.h"
#include "tests/Core/math/MathTestSupport.h"
#include "tests/game/match/StatsMatch.h"
#include "tests/support/TestEngine.h"
#include "game/match/Condition.h"
#include "game/match/Footballer.h"
#include "game/match/MatchClock.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/MatchStats.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"

#include <gtest/gtest.h>

namespace {

// Has no data members: the helpers write straight into the global match modules, so whatever a
// test sets stays there until Fresh or TearDown deals with it.
class TeamStatsTest : public testing::Test {
protected:
    void SetUp() override { Fresh(); }
    // Kept apart from SetUp so that a table-driven test can start a new match between cases;
    // without it the totals of one case would add to the next. The two reports are cleared because
    // TeamStats_Update counts from them.
    void Fresh()
    {
        StatsMatch_Start();
        ChallengeReport_Clear();
        FoulReport_Clear();
    }
    // Control assigns active men in a global module, so ActiveMan_Init is run here as well as the
    // two report clears, to keep assignments from reaching a later test.
    void TearDown() override
    {
        ChallengeReport_Clear();
        FoulReport_Clear();
        ActiveMan_Init();
    }

    static Footballer *Man(int team, int slot) { return MatchEntities_GetMan(team, slot); }
    // Sets only the position along the pitch and leaves the man on its centre line. In these tests
    // team 0 attacks towards +x, so a positive x puts its man in the attacking half.
    static void Place(int team, int slot, float x)
    {
        Vector4 p = {x, 0.0f, 0.0f, 1.0f};
        Footballer_SetPosition(Man(team, slot), &p);
    }
    // The man is the active man of controller slot `line`.
    static void Control(int team, int slot, int line) { ActiveMan_Assign(team, line, slot); }
    // Sets both the last toucher and the last contact man. Called for a defender after the
    // shooter's kick, it makes a deflection.
    static void Touch(int team, int slot)
    {
        Possession_RecordLastToucher(Man(team, slot));
        Possession_RecordLastContact(Man(team, slot));
    }
    // Gives the ball two positions one frame apart, which is what the straight-line shot test
    // needs. Height and width are the same in both, so the line runs parallel to the x axis.
    static void BallMoving(float x0, float x1, float y, float z)
    {
        BallState *b = MatchEntities_GetBall();
        b->previousPosition = Vector4{x0, y, z, 1};
        b->position = Vector4{x1, y, z, 1};
    }
};

// Pins the values that mean "nothing yet": kick kind 32 and shot state 3. The later tests see
// state 1 for a shot judged on target and 0 for one judged off.
TEST_F(TeamStatsTest, ResetLeavesUnsetValuesAndSettledShot)
{
    EXPECT_EQ(TeamStats_GetLastKickKind(), 32);
    EXPECT_EQ(TeamStats_GetShotState(), 3);
    EXPECT_EQ(TeamStats_GetLastKickerRef().team, TEAMSTATS_UNSET);
    EXPECT_EQ(TeamStats_GetControllerRecord(1, 3)[TSC_POSSESSION_PERCENT], -1);
    EXPECT_EQ(TeamStats_GetSendingOffEntry(0, 4)->player, TEAMSTATS_UNSET);
    EXPECT_EQ(TeamStats_GetSquadSize(0), 16);
    // The outputs start at 0, a valid index and team, so the -1 results prove that the call writes
    // them even when there is no goal.
    GoalEntry e{};
    int index = 0, team = 0;
    TeamStats_GetLastGoal(&e, &index, &team);
    EXPECT_EQ(e.player, -1);
    EXPECT_EQ(e.minute, -1);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(team, -1);
}

// A corner (a cross, no shot kind) that goes straight in still counts as a
// shot attempted and on target for the kicker's team.
TEST_F(TeamStatsTest, GoalStraightFromCornerCountsShot)
{
    // The controller slot must be assigned before the kick, or the cross and the shot would have
    // no controller record to go to.
    Control(0, 7, 1);
    Place(0, 7, 50.0f);
    TeamStats_AddRestart(0, RESTART_CORNER);
    TeamStats_RecordKick(Man(0, 7), 7);
    Touch(0, 7);
    TeamStats_AddGoal(0, 0, 1, 1);
    EXPECT_EQ(TeamStats_GetGoals(0), 1);
    EXPECT_EQ(TeamStats_GetShotsAttempted(0), 1);
    EXPECT_EQ(TeamStats_GetShotsOnTarget(0), 1);
    EXPECT_EQ(TeamStats_GetRestartCount(0, RESTART_CORNER), 1);
    EXPECT_EQ(TeamStats_GetControllerRecord(0, 1)[TSC_SHOTS], 1);
    EXPECT_EQ(TeamStats_GetControllerRecord(0, 1)[TSC_SHOTS_ON_TARGET], 1);
    EXPECT_EQ(TeamStats_GetControllerRecord(0, 1)[TSC_GOALS], 1);
    EXPECT_EQ(TeamStats_GetControllerRecord(0, 1)[TSC_CROSSES], 1);
    const int32_t *p = TeamStats_GetPlayerRecord(0, 7);
    EXPECT_EQ(p[TSP_GOALS], 1);
    EXPECT_EQ(p[TSP_SHOTS], 1);
    EXPECT_EQ(p[TSP_SHOTS_ON_TARGET], 1);
    const GoalEntry *g = TeamStats_GetGoalEntry(0, 0);
    EXPECT_EQ(g->ownGoal, 0);
    EXPECT_EQ(g->team, 0);
    EXPECT_EQ(g->slot, 7);
    EXPECT_EQ(g->player, 14); // record index: side + 2 x position
    EXPECT_EQ(MatchStats_GetCount(0, 7, 65), 1);
}

// Shot counts for the kinds of the last kick: a shot from the attacking half
// by a controlled man counts one attempt at the kick and one on target at the
// goal; a shot from his own half counts only the goal's on-target.
TEST_F(TeamStatsTest, ShotCountsByKickAndPlace)
{
    struct Case {
        int kind;
        float x;
        int controlled;
        int attempted, onTarget;
    } cases[] = {
        {13, 30.0f, 1, 1, 1},
        {13, -30.0f, 1, 0, 1},
        {13, 30.0f, 0, 0, 1},
        {3, 30.0f, 1, 1, 1},  // a pass that goes in counts a shot too
        {16, 30.0f, 1, 1, 1}, // a free kick kind outside restart type 5: no shot kind
    };
    for (const Case &c : cases) {
        // Every case expects totals counted from zero.
        Fresh();
        if (c.controlled) Control(0, 9, 0);
        Place(0, 9, c.x);
        TeamStats_RecordKick(Man(0, 9), c.kind);
        Touch(0, 9);
        TeamStats_AddGoal(0, 0, 1, 0);
        EXPECT_EQ(TeamStats_GetShotsAttempted(0), c.attempted) << c.kind << " " << c.x;
        EXPECT_EQ(TeamStats_GetShotsOnTarget(0), c.onTarget) << c.kind << " " << c.x;
        // The man's own record gets its on-target shot in every case, even where he has no
        // controller or shoots from his own half.
        EXPECT_EQ(TeamStats_GetPlayerRecord(0, 9)[TSP_SHOTS_ON_TARGET], 1);
    }
}

// Kinds 16 and 17 depend on the restart type, and 18 stays outside even at type 5, so the upper
// end of the range is checked too.
TEST_F(TeamStatsTest, FreeKickKindsAreShotsOnlyAtDirectFreeKicks)
{
    EXPECT_EQ(TeamStats_IsShotKind(16), 0);
    SetPieceState_SetRestartType(5);
    EXPECT_EQ(TeamStats_IsShotKind(16), 1);
    EXPECT_EQ(TeamStats_IsShotKind(17), 1);
    EXPECT_EQ(TeamStats_IsShotKind(18), 0);
    EXPECT_EQ(TeamStats_IsShotKind(12), 1);
    EXPECT_EQ(TeamStats_IsShotKind(15), 1);
}

// The shot is judged on target (straight form, after the defender's touch),
// then goes in off the defender: the goal is the shooter's.
TEST_F(TeamStatsTest, DeflectedShotJudgedOnTargetIsCreditedToShooter)
{
    Control(0, 9, 0);
    Place(0, 9, 40.0f);
    TeamStats_RecordKick(Man(0, 9), 13);
    // The touch comes after the kick and before the update, so the shot is judged with a defender
    // as last toucher.
    Touch(1, 4);
    BallMoving(49.9f, 50.0f, 1.0f, 0.5f);
    TeamStats_Update();
    EXPECT_EQ(TeamStats_GetShotState(), 1);
    // A deflected shot judged by the straight form adds nothing on the spot.
    EXPECT_EQ(TeamStats_GetShotsOnTarget(0), 0);
    TeamStats_AddGoal(0, 0, 1, 1);
    const GoalEntry *g = TeamStats_GetGoalEntry(0, 0);
    EXPECT_EQ(g->ownGoal, 0);
    EXPECT_EQ(g->team, 0);
    EXPECT_EQ(g->slot, 9);
    EXPECT_EQ(TeamStats_GetPlayerRecord(0, 9)[TSP_GOALS], 1);
    // The defender touched the ball last, yet gets no goal, because the shot was already judged on
    // target.
    EXPECT_EQ(TeamStats_GetPlayerRecord(1, 4)[TSP_GOALS], 0);
    EXPECT_EQ(MatchStats_GetCount(0, 9, 65), 1);
}

// Judged off target before the touch: the defender's own goal.
TEST_F(TeamStatsTest, DeflectionOfShotOffTargetIsOwnGoal)
{
    Place(0, 9, 40.0f);
    TeamStats_RecordKick(Man(0, 9), 13);
    Touch(1, 4);
    BallMoving(49.9f, 50.0f, 1.0f, 8.0f); // wide of the post
    TeamStats_Update();
    EXPECT_EQ(TeamStats_GetShotState(), 0);
    TeamStats_AddGoal(0, 0, 1, 1);
    // An own goal is stored in the table of the team that gains from it, here team 0, while the
    // entry's team and slot name the defender of team 1.
    const GoalEntry *g = TeamStats_GetGoalEntry(0, 0);
    EXPECT_EQ(g->ownGoal, 1);
    EXPECT_EQ(g->team, 1);
    EXPECT_EQ(g->slot, 4);
    EXPECT_EQ(MatchStats_GetCount(1, 4, 64), 1);
    EXPECT_EQ(TeamStats_GetPlayerRecord(1, 4)[TSP_GOALS], 0);
}

TEST_F(TeamStatsTest, StraightLineTestNeedsBarAndPosts)
{
    struct Case {
        float y, z;
        int answer;
    } cases[] = {{1.0f, 0.0f, 1}, {2.49f, 3.7f, 1}, {2.6f, 0.0f, 0}, {1.0f, -3.8f, 0}};
    for (const Case &c : cases) {
        BallMoving(49.9f, 50.0f, c.y, c.z);
        // Starts at a value that is no team, so the check below proves the side is written for
        // misses as well as hits.
        int side = -7;
        EXPECT_EQ(TeamStats_TestShotLine(&side), c.answer) << c.y << " " << c.z;
        EXPECT_EQ(side, 1); // team 1 defends +x
    }
    BallMoving(0.0f, 0.1f, 1.0f, 0.0f); // nowhere near a goal line
    int side = 0;
    EXPECT_EQ(TeamStats_TestShotLine(&side), 0);
    EXPECT_EQ(side, TEAMSTATS_UNSET);
}

// With 0 as its third argument TeamStats_AddGoal credits nobody: player and minute stay unset, but
// the goal is still stored and is found as the team's last goal.
TEST_F(TeamStatsTest, AwardedGoalHasNoScorer)
{
    TeamStats_AddGoal(1, 0, 0, 1);
    const GoalEntry *g = TeamStats_GetGoalEntry(0, 1);
    EXPECT_EQ(g->ownGoal, 0);
    EXPECT_EQ(g->team, 1);
    EXPECT_EQ(g->player, TEAMSTATS_UNSET);
    EXPECT_EQ(g->minute, TEAMSTATS_UNSET);
    EXPECT_EQ(g->distance, 0);
    GoalEntry last{};
    int index = -5, team = -5;
    TeamStats_GetLastGoal(&last, &index, &team);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(team, 1);
}

// The total and the table part ways at 100 goals: the 101st raises the count, but the last stored
// index stays 99 and index 100 gives null. A null entry pointer is accepted when only index and
// team are wanted.
TEST_F(TeamStatsTest, GoalsBeyondTheTableAreCountedButNotStored)
{
    for (int i = 0; i < 101; i++) TeamStats_AddGoal(0, 0, 0, 0);
    EXPECT_EQ(TeamStats_GetGoals(0), 101);
    int index = 0, team = 0;
    TeamStats_GetLastGoal(nullptr, &index, &team);
    EXPECT_EQ(index, 99);
    EXPECT_EQ(TeamStats_GetGoalEntry(100, 0), nullptr);
}

// A completed cross followed by a goal gives the crosser an assist.
TEST_F(TeamStatsTest, CompletedCrossThenGoalIsAnAssist)
{
    Control(0, 7, 2);
    Place(0, 7, 45.0f);
    Place(0, 9, 48.0f);
    TeamStats_RecordKick(Man(0, 7), 8);
    ASSERT_EQ(Possession_RequestControl(Man(0, 9), 0, 0, 1), 1); // the contact man
    // The cross is completed in the update, which finds a team-mate of the crosser as contact man.
    // It has to run before the next kick is recorded.
    TeamStats_Update();
    EXPECT_EQ(TeamStats_GetPlayerRecord(0, 7)[TSP_CROSSES_COMPLETED], 1);
    EXPECT_EQ(TeamStats_GetControllerRecord(0, 2)[TSC_CROSSES_COMPLETED], 1);
    EXPECT_EQ(TeamStats_GetPlayerRecord(0, 9)[TSP_CONTACT_FRAMES], 1);
    TeamStats_RecordKick(Man(0, 9), 13);
    // The scorer must also be the last toucher, since the goal is credited through the touch as
    // well as the kick.
    Touch(0, 9);
    TeamStats_AddGoal(0, 0, 1, 0);
    EXPECT_EQ(TeamStats_GetPlayerRecord(0, 7)[TSP_ASSISTS], 1);
    EXPECT_EQ(TeamStats_GetControllerRecord(0, 2)[TSC_ASSISTS], 1);
}

TEST_F(TeamStatsTest, PossessionAndTerritoryCountOnlyInPlay)
{
    ASSERT_EQ(Possession_RequestControl(Man(1, 3), 1, 0, 1), 1);
    Possession_GainControl();
    // Four frames in play and then one in stoppage: the frame counts below must be 4, not 5, and
    // team 1's share is 4 of 4, or 100 percent.
    for (int i = 0; i < 4; i++) TeamStats_Update();
    MatchPhase_SetState(MATCHSTATE_STOPPAGE);
    TeamStats_Update();
    EXPECT_EQ(TeamStats_GetRecord(1)->possessionFrames, 4);
    EXPECT_EQ(TeamStats_GetPossessionPercent(1), 100);
    EXPECT_EQ(TeamStats_GetPossessionPercent(0), 0);
    EXPECT_EQ(TeamStats_GetPlayerRecord(1, 3)[TSP_POSSESSION_FRAMES], 4);
    EXPECT_EQ(TeamStats_GetTerritoryFrames(1), 4); // the ball is at the centre
}

// A holder who keeps the ball for more than 50 frames through a challenge
// keeps a possession spell; a won tackle and a foul are counted for the
// challenger.
TEST_F(TeamStatsTest, ChallengesAndPossessionSpells)
{
    Control(1, 2, 1);
    ASSERT_EQ(Possession_RequestControl(Man(0, 6), 1, 0, 1), 1);
    Possession_GainControl();
    // One update before the challenge, one with it and 49 after make 51, just past the 50 frames a
    // kept spell needs. The running frame count is then back at 0.
    TeamStats_Update();
    ChallengeReport_Set(Man(1, 2), Man(0, 6), 0);
    TeamStats_Update();
    // Without this the report would still stand during the 49 quiet frames that follow.
    ChallengeReport_Clear();
    for (int i = 0; i < 49; i++) TeamStats_Update();
    EXPECT_EQ(TeamStats_GetPlayerRecord(0, 6)[TSP_SPELLS_KEPT], 1);
    EXPECT_EQ(TeamStats_GetPlayerRecord(0, 6)[TSP_SPELL_FRAMES], 0);
    EXPECT_EQ(TeamStats_GetPlayerRecord(1, 2)[TSP_TACKLES], 1);
    EXPECT_EQ(TeamStats_GetControllerRecord(1, 1)[TSC_TACKLES], 1);

    ChallengeReport_Set(Man(1, 2), Man(0, 6), 1);
    TeamStats_Update();
    EXPECT_EQ(TeamStats_GetPlayerRecord(1, 2)[TSP_TACKLES_WON], 1);
    EXPECT_EQ(TeamStats_GetControllerRecord(1, 1)[TSC_TACKLES_WON], 1);

    // The won challenge is not cleared by the test first, yet tackles won stays at 1. Tackles
    // reach 3: the first challenge, the won one and the foul.
    FoulReport_Set(Man(1, 2), Man(0, 6), 1);
    TeamStats_Update();
    EXPECT_EQ(TeamStats_GetPlayerRecord(1, 2)[TSP_TACKLES], 3);
    EXPECT_EQ(TeamStats_GetPlayerRecord(1, 2)[TSP_TACKLES_WON], 1); // a foul wins nothing
    // Both start at -1 so that the checks show GetRecord writes the man's team and slot.
    int team = -1, slot = -1;
    EXPECT_EQ(MatchStats_GetRecord(4, &team, &slot), 1);
    EXPECT_EQ(team, 0);
    EXPECT_EQ(slot, 6);
    EXPECT_EQ(MatchStats_GetRecord(6, &team, &slot), 1);
    EXPECT_EQ(team, 1);
    EXPECT_EQ(slot, 2);
}

// Every booking in stoppage time is recorded at the period's end minute.
TEST_F(TeamStatsTest, BookingsInStoppageTimeGetThePeriodEndMinute)
{
    // The clock is 5400000 ms, or 90 minutes, long, so the half ends at 2700000 ms. Setting it 20
    // ms past that and ticking once brings on stoppage time.
    MatchClock_Setup(5400000, 5400000, 0);
    MatchClock_Start();
    MatchClock_SetElapsedMs(2700000 + 20);
    MatchClock_Tick();
    ASSERT_EQ(MatchClock_IsInStoppageTime(), 1);
    struct Case {
        int period;
        int32_t minute;
    } cases[] = {{1, 45}, {2, 90}, {3, 105}, {4, 120}, {5, TEAMSTATS_UNSET}};
    for (const Case &c : cases) {
        MatchPhase_SetPeriod(c.period);
        // The minute passed in, 46, is ignored during stoppage time; the period alone decides the
        // answer, and period 5 has no end minute.
        EXPECT_EQ(TeamStats_GetPeriodEndMinute(46), c.minute);
    }
    // The loop left the period at 5, which would give the card an unset minute.
    MatchPhase_SetPeriod(1);
    TeamStats_AddRedCard(0, 5);
    EXPECT_EQ(TeamStats_GetSendingOffEntry(0, 0)->minute, 45);
    EXPECT_EQ(TeamStats_GetSendingOffEntry(0, 0)->player, 2 * 5);
}

// Outside stoppage time the answer is the argument plus one: with 0 full minutes played, an event
// belongs to minute 1.
TEST_F(TeamStatsTest, EventMinuteOutsideStoppageIsTheNextMinute)
{
    EXPECT_EQ(TeamStats_GetPeriodEndMinute(0), 1);
    EXPECT_EQ(TeamStats_GetPeriodEndMinute(44), 45);
}

// The first caution makes yellow cards 1 and bookings 1; the second takes the yellow back to 0 and
// makes bookings 2. It adds no red card itself, so a dismissal for two cautions needs the
// TeamStats_AddRedCard call too.
TEST_F(TeamStatsTest, CardsCountWithSecondCautionTakingOneAway)
{
    Control(1, 2, 3);
    TeamStats_AddCaution(1, 2);
    TeamStats_AddSecondCaution(1, 2);
    TeamStats_AddRedCard(1, 2);
    EXPECT_EQ(TeamStats_GetYellowCards(1), 0);
    EXPECT_EQ(TeamStats_GetBookings(1), 2);
    EXPECT_EQ(TeamStats_GetRedCards(1), 1);
    const int32_t *c = TeamStats_GetControllerRecord(1, 3);
    EXPECT_EQ(c[TSC_YELLOW_CARDS], 0);
    EXPECT_EQ(c[TSC_BOOKINGS], 2);
    EXPECT_EQ(c[TSC_RED_CARDS], 1);
    EXPECT_EQ(TeamStats_GetPlayerRecord(1, 2)[TSP_BOOKINGS], 2);
    EXPECT_EQ(TeamStats_GetPlayerRecord(1, 2)[TSP_SENDINGS_OFF], 1);
    EXPECT_EQ(MatchStats_GetCount(1, 2, 60), 2);
    EXPECT_EQ(MatchStats_GetCount(1, 2, 61), 1);
}

// The counters behave differently once a table is full. Red cards and substitutions go on
// counting, while the penalty count stops with its table.
TEST_F(TeamStatsTest, EntryTablesStopAtTheirCapacity)
{
    for (int i = 0; i < 7; i++) TeamStats_AddRedCard(0, i);
    EXPECT_EQ(TeamStats_GetRedCards(0), 7);
    // The fifth card keeps its entry; the sixth and seventh do not overwrite it.
    EXPECT_EQ(TeamStats_GetSendingOffEntry(0, 4)->player, 2 * 4);
    for (int i = 0; i < 55; i++) TeamStats_AddPenaltyKick(1, 9, i % 2, 60);
    EXPECT_EQ(TeamStats_GetRecord(1)->penaltyKicks, 50);
    // Odd kicks score, so the 50 stored ones hold 25 goals. Counting all 55 would give 27, which
    // shows that goals past the table are dropped as well.
    EXPECT_EQ(TeamStats_GetRecord(1)->penaltiesScored, 25);
    for (int i = 0; i < 4; i++) TeamStats_RecordSubstitution(0, 11 + i, i + 1);
    EXPECT_EQ(TeamStats_GetRecord(0)->substitutions, 4);
    // The third call brings on slot 13 for slot 3, and team 0's record index is twice the slot: 26
    // and 6.
    EXPECT_EQ(TeamStats_GetSubstitutionEntry(0, 2)->playerOn, 2 * 13);
    EXPECT_EQ(TeamStats_GetSubstitutionEntry(0, 2)->playerOff, 2 * 3);
    EXPECT_EQ(TeamStats_GetSubstitutionEntry(0, 3), nullptr);
}

// The 33rd shoot-out kick overwrites entry 31; every goal still counts.
TEST_F(TeamStatsTest, ShootoutKicksPastTheTableReuseTheLastEntry)
{
    // All 32 are misses, and the last, by slot 31 % 11 = 9, leaves player 18 in entry 31. The next
    // kick must replace that with player 6 and a goal.
    for (int i = 0; i < 32; i++) TeamStats_AddShootoutKick(0, i % 11, 0);
    TeamStats_AddShootoutKick(0, 3, 1);
    const TeamStatsShootoutKick *k = TeamStats_GetShootoutEntry(0, 31);
    EXPECT_EQ(k->scored, 1);
    EXPECT_EQ(k->player, 2 * 3);
    // The kick number follows the entry's index, not the running count, which is 33 by now.
    EXPECT_EQ(k->kick, 31);
    EXPECT_EQ(TeamStats_GetShootoutEntry(0, 30)->kick, 30);
    EXPECT_EQ(TeamStats_GetShootoutGoals(0), 1);
    EXPECT_EQ(TeamStats_GetRecord(0)->shootoutKicks, 33);
}

// The first man is the offender and the second the one fouled. A {-1, -1} second man means there
// is none, and the offence still counts; an unknown kind adds nothing.
TEST_F(TeamStatsTest, InfringementsCountAgainstTheOffender)
{
    Control(0, 4, 0);
    Control(1, 6, 1);
    TeamStats_AddInfringement(ManRef{0, 4}, ManRef{1, 6}, 0);
    TeamStats_AddInfringement(ManRef{0, 8}, ManRef{-1, -1}, 1);
    TeamStats_AddInfringement(ManRef{0, 8}, ManRef{-1, -1}, 2); // no such kind
    EXPECT_EQ(TeamStats_GetInfringementCount(0, 0), 1);
    EXPECT_EQ(TeamStats_GetInfringementCount(0, 1), 1);
    EXPECT_EQ(TeamStats_GetInfringementCount(1, 0), 0);
    EXPECT_EQ(TeamStats_GetControllerRecord(0, 0)[TSC_FOULS_COMMITTED], 1);
    EXPECT_EQ(TeamStats_GetControllerRecord(1, 1)[TSC_FOULS_SUFFERED], 1);
    EXPECT_EQ(TeamStats_GetPlayerRecord(0, 4)[TSP_FOULS], 1);
}

// Bad arguments are dropped by the recording calls, while the getters answer 0 or null. The limits
// tested are two teams, 16 slots and 4 controller slots.
TEST_F(TeamStatsTest, TeamAndIndexArgumentsAreChecked)
{
    TeamStats_AddGoal(2, 0, 0, 0);
    TeamStats_AddCaution(-1, 0);
    TeamStats_AddRestart(0, 12);
    TeamStats_AddShootoutKick(5, 0, 1);
    EXPECT_EQ(TeamStats_GetGoals(2), 0);
    EXPECT_EQ(TeamStats_GetGoalEntry(-1, 0), nullptr);
    EXPECT_EQ(TeamStats_GetPlayerRecord(0, 16), nullptr);
    EXPECT_EQ(TeamStats_GetControllerRecord(0, 4), nullptr);
    EXPECT_EQ(TeamStats_GetRestartCount(0, 12), 0);
    TeamStats_RecordKick(nullptr, 13);
    // Neither the null man nor the uncounted kind may replace the last kick, so it keeps its reset
    // value of 32.
    TeamStats_RecordKick(Man(0, 1), 24); // not a counted kind
    EXPECT_EQ(TeamStats_GetLastKickKind(), 32);
}

// The path form judges a shot by the predicted ball path; a shot judged on
// target counts once, at the judging, and not again when it goes in.
class TeamStatsPathTest : public TeamStatsTest {
protected:
    // The ball, guide and path modules are set up before the base SetUp starts the match, so the
    // path form begins with no guide, path or contact from an earlier test.
    void SetUp() override
    {
        MathTest_Start();
        Tweak_ResetValues();
        FrameTiming_Init();
        Ball_ComputePhysicsConstants();
        BallParams_Reset();
        BallGuide_Init();
        BallPath_Init();
        *Replay_GetBallContactRecord() = ReplayBallContact{};
        TeamStatsTest::SetUp();
    }
    // Undoes the setup from the inside out: the guide first, then the match state, and the engine
    // last, once nothing here needs it.
    void TearDown() override
    {
        BallGuide_Cancel();
        TeamStatsTest::TearDown();
        TestEngine_Stop();
    }
    // Records and plays a ground shot at the goal on the +x side. A direction of 0 goes straight
    // at it, and 0.6 turns the ball wide.
    void Shoot(float direction)
    {
        BallState *ball = MatchEntities_GetBall();
        // The centre of the ball is one radius up, so it rests on the ground, in keeping with
        // onGround.
        Vector4 spot = {42.0f, Ball_GetRadius(), 0.0f, 1.0f};
        Ball_Place(ball, &spot);
        ball->onGround = 1;
        Control(0, 9, 0);
        Place(0, 9, 41.5f);
        TeamStats_RecordKick(Man(0, 9), 13);
        Touch(0, 9);
        KickParams k = {25.0f, 0.05f, direction, 0.0f, 0.0f, 0};
        Ball_Kick(ball, &k);
        // The prediction has to follow Ball_Kick, since it is the kicked ball's motion that it
        // projects.
        BallPath_Predict(ball);
    }
};

TEST_F(TeamStatsPathTest, ShotOnTargetCountsOnceWhenJudgedByThePath)
{
    Shoot(0.0f);
    int side = 0;
    ASSERT_EQ(TeamStats_TestShotPath(&side), 1);
    EXPECT_EQ(side, 1);
    // The attempt was counted at the kick; the on-target shot is added here. That differs from a
    // deflected shot judged by the straight form, which adds nothing at this point.
    TeamStats_Update();
    EXPECT_EQ(TeamStats_GetShotState(), 1);
    EXPECT_EQ(TeamStats_GetShotsAttempted(0), 1);
    EXPECT_EQ(TeamStats_GetShotsOnTarget(0), 1);
    EXPECT_EQ(TeamStats_GetControllerRecord(0, 0)[TSC_SHOTS_ON_TARGET], 1);
    TeamStats_AddGoal(0, 0, 1, 0);
    // Still 1 after the goal: a shot already counted at the judging must not be counted again by
    // TeamStats_AddGoal.
    EXPECT_EQ(TeamStats_GetShotsOnTarget(0), 1);
    EXPECT_EQ(TeamStats_GetPlayerRecord(0, 9)[TSP_SHOTS_ON_TARGET], 1);
    EXPECT_EQ(TeamStats_GetGoalEntry(0, 0)->distance, 10);
}

// The opposite outcome by the same route: the predicted path misses the goal, so the update
// settles the state at 0 and the team's on-target count does not move.
TEST_F(TeamStatsPathTest, WideShotIsJudgedOffTarget)
{
    Shoot(0.6f);
    TeamStats_Update();
    EXPECT_EQ(TeamStats_GetShotState(), 0);
    EXPECT_EQ(TeamStats_GetShotsOnTarget(0), 0);
}

} // namespace
