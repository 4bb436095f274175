// The penalty shoot-out: the decision rule, the kick watch, the recorded
// results and the referee's decisions, and the kicker orders.
#include "game/data/MatchPlayer.h"
#include "game/match/FrameTiming.h"
#include "game/match/TeamMgmt.h"
#include "game/rules/BallOut.h"
#include "game/rules/FoulSource.h"
#include "game/rules/Shootout.h"
#include "game/shell/MatchHooks.h"
#include "tests/game/rules/RefereeFixture.h"

#include <cstring>

namespace {

class ShootoutTest : public RefereeFixture {
protected:
    void SetUp() override
    {
        RefereeFixture::SetUp();
        FrameTiming_Init();
        RefereeDecision d{};
        Shootout_SetUpFirstKick(&d);
        first = d;
    }

    // One kick by the kicking team, ended by the ball going out: into the
    // goal when `goal`, else over the line for a goal kick.
    RefereeDecision Kick(bool goal)
    {
        Shootout_ClearFrame();
        BallOut_SetFlag(1);
        BallOut_SetType(goal ? BALLOUT_GOAL : BALLOUT_GOAL_KICK);
        Shootout_WatchKick();
        RefereeDecision d{};
        Shootout_GatherDecision(&d);
        BallOut_ClearFlag();
        return d;
    }
    // Kicks alternating from team 1: 'G' a goal, 'M' a miss. The number of
    // kicks after which the shoot-out was decided, 0 when it was not.
    int Play(const char *kicks)
    {
        for (int i = 0; kicks[i]; i++) {
            Kick(kicks[i] == 'G');
            if (Shootout_IsOver()) return i + 1;
        }
        return 0;
    }

    RefereeDecision first{};
};

TEST_F(ShootoutTest, FirstKickIsTeamOnesPenalty)
{
    EXPECT_TRUE(Shootout_IsActive());
    EXPECT_FALSE(Shootout_IsOver());
    EXPECT_EQ(first.team, 1);
    EXPECT_EQ(first.restartType, RESTART_PENALTY);
    EXPECT_EQ(Shootout_GetKickingTeam(), 1);
    EXPECT_EQ(Shootout_GetKicker(), 1);
    EXPECT_EQ(SetPieceState_GetTeam(), 1);
}

TEST_F(ShootoutTest, DecidedByTheRule)
{
    struct Case {
        const char *kicks; // from team 1, alternating
        int decidedAfter;
        int lastResult;
        int goals0, goals1;
    } cases[] = {
        // 3-0 after three each: the trailing side has two kicks left.
        {"GMGMGM", 6, SHOOTOUT_DECIDED_TEAM1, 0, 3},
        {"MGMGMG", 6, SHOOTOUT_DECIDED_TEAM0, 3, 0},
        // 4-3 to team 0 after five each.
        {"GGGGGGMMMG", 10, SHOOTOUT_DECIDED_TEAM0, 4, 3},
        // Level after five: team 1 scores and team 0 misses in sudden death.
        {"GGGGGGGGGGGM", 12, SHOOTOUT_DECIDED_TEAM1, 5, 6},
        // Sudden death goes on while both score or both miss.
        {"GGGGGGGGGGMMGGGM", 16, SHOOTOUT_DECIDED_TEAM1, 6, 7},
        // A side that cannot be caught with its own kick still to come.
        {"GMGMGMG", 6, SHOOTOUT_DECIDED_TEAM1, 0, 3},
        {"GGGGGGGG", 0, SHOOTOUT_GOAL_TEAM0, 4, 4},
    };
    for (const Case &c : cases) {
        SetUp();
        SCOPED_TRACE(c.kicks);
        EXPECT_EQ(Play(c.kicks), c.decidedAfter);
        EXPECT_EQ(Shootout_GetLastResult(), c.lastResult);
        EXPECT_EQ(Shootout_GetGoals(0), c.goals0);
        EXPECT_EQ(Shootout_GetGoals(1), c.goals1);
        EXPECT_EQ(Shootout_GetStateFlag(), Shootout_GetKicksTaken(0) >= 5 && Shootout_GetKicksTaken(1) >= 5);
    }
}

TEST_F(ShootoutTest, EachKickRecordsItsResultAndAsksForTheNextPenalty)
{
    const int sign0 = MatchEntities_GetAttackSign(0);
    struct Step {
        bool goal;
        int result, nextTeam;
    } steps[] = {
        {true, SHOOTOUT_GOAL_TEAM1, 0},
        {false, SHOOTOUT_MISS_TEAM0, 1},
        {false, SHOOTOUT_MISS_TEAM1, 0},
        {true, SHOOTOUT_GOAL_TEAM0, 1},
    };
    int kick = 0;
    for (const Step &s : steps) {
        const RefereeDecision d = Kick(s.goal);
        EXPECT_EQ(Shootout_GetLastResult(), s.result) << kick;
        EXPECT_EQ(d.made, 1);
        EXPECT_EQ(d.kind, DECISION_FOUL);
        EXPECT_EQ(d.foulType, FOULTYPE_PENALTY);
        EXPECT_EQ(d.team, s.nextTeam);
        EXPECT_EQ(Shootout_GetKickingTeam(), s.nextTeam);
        EXPECT_TRUE(Shootout_IsRecorded());
        // The ends swap so the next side shoots at the same goal.
        EXPECT_EQ(MatchEntities_GetAttackSign(0), (kick % 2 == 0) ? -sign0 : sign0);
        kick++;
    }
    EXPECT_EQ(Shootout_GetKickResult(1, 0), 1);
    EXPECT_EQ(Shootout_GetKickResult(0, 0), 0);
    EXPECT_EQ(Shootout_GetKickResult(1, 1), 0);
    EXPECT_EQ(Shootout_GetKickResult(0, 1), 1);
    EXPECT_EQ(Shootout_GetKickResult(0, 7), 1) << "beyond five: the latest kick";
    EXPECT_EQ(TeamStats_GetShootoutGoals(0), 1);
    EXPECT_EQ(TeamStats_GetShootoutGoals(1), 1);
    ManRef last;
    Shootout_GetLastKicker(&last);
    EXPECT_EQ(last.team, 0);
}

TEST_F(ShootoutTest, NothingIsGatheredUntilTheKickIsOver)
{
    Shootout_ClearFrame();
    RefereeDecision d{};
    Shootout_GatherDecision(&d);
    EXPECT_EQ(d.made, 0);
    EXPECT_EQ(Shootout_GetKicksTaken(1), 0);
    Shootout_Reset();
    Kick(true);
    EXPECT_EQ(Shootout_GetKicksTaken(1), 0) << "inactive: nothing recorded";
}

TEST_F(ShootoutTest, DecisionEndsTheShootout)
{
    Play("GMGMGM");
    EXPECT_TRUE(Shootout_IsOver());
    EXPECT_TRUE(Shootout_IsOverAlt());
    for (int t = 0; t < 2; t++) {
        EXPECT_EQ(MatchEntities_IsShootOutMode(t), 0);
        for (int s = 0; s < 11; s++) EXPECT_EQ(Footballer_IsExcluded(MatchEntities_GetMan(t, s)), 0);
    }
}

TEST_F(ShootoutTest, KickWatchTimes)
{
    const int step = FrameTiming_GetMsPerFrame();
    ASSERT_GT(step, 0);
    struct Case {
        const char *what;
        float vx; // toward team 1's goal when it has the sign team 1 attacks
        int endsAfterMs;
    } cases[] = {
        {"still moving toward goal", 1.0f, SHOOTOUT_KICK_MS},
        {"stopped (saved and held)", 0.0f, SHOOTOUT_STOPPED_MS},
        {"coming back out", -1.0f, SHOOTOUT_STOPPED_MS},
    };
    for (const Case &c : cases) {
        SetUp();
        Ball_GetVelocity(MatchEntities_GetBall())->x = c.vx * (float)MatchEntities_GetAttackSign(1);
        int frames = 0;
        do {
            Shootout_ClearFrame();
            Shootout_WatchKick();
            frames++;
        } while (!Shootout_IsKickFinished() && frames < 1000);
        EXPECT_EQ(frames, c.endsAfterMs / step + 1) << c.what;
        EXPECT_GT(Shootout_GetElapsed(), c.endsAfterMs) << c.what;
    }
}

TEST_F(ShootoutTest, BallOutEndsTheKickAtOnce)
{
    Ball_GetVelocity(MatchEntities_GetBall())->x = (float)MatchEntities_GetAttackSign(1);
    Shootout_ClearFrame();
    Shootout_WatchKick();
    EXPECT_FALSE(Shootout_IsKickFinished());
    BallOut_SetFlag(1);
    BallOut_SetType(BALLOUT_GOAL_KICK);
    Shootout_ClearFrame();
    Shootout_WatchKick();
    EXPECT_TRUE(Shootout_IsKickFinished());
}

// A side sheet behind the team management's hooks: squad ids 40 + slot
// (side 1: 70 + slot), sorted by an attribute equal to the id.
int g_sentOff[2][16];
TeamMgmtHooks SheetHooks()
{
    TeamMgmtHooks h{};
    h.sheetPlayer = [](int side, int i) { return int32_t(i >= 0 && i < 16 ? (side ? 70 : 40) + i : -1); };
    h.sheetSuspensionState = [](int side, int i) { return i >= 0 && i < 16 ? g_sentOff[side][i] : 0; };
    h.playerAttribute = [](int32_t id, int) { return id; };
    h.playerPosition = [](int32_t id, int) { return (id == 40 || id == 70) ? 0 : 5; };
    return h;
}
const TeamMgmtHooks kHooks = SheetHooks();

class ShootoutOrderTest : public ShootoutTest {
protected:
    void SetUp() override
    {
        ShootoutTest::SetUp();
        std::memset(g_sentOff, 0, sizeof g_sentOff);
        MatchPlayer_Reset();
        for (int side = 0; side < 2; side++)
            for (int slot = 0; slot < 11; slot++) MatchPlayer_Fill(side, slot, (side ? 70 : 40) + slot);
        TeamMgmt_SetHooks(&kHooks);
    }
    void TearDown() override { MatchHooks_Install(); }
    void Sort()
    {
        for (int side = 0; side < 2; side++) TeamMgmt_SortAvailable(side, 0);
    }
};

TEST_F(ShootoutOrderTest, EightPlayersTakeKicksInAnOrderThatWraps)
{
    // Three of team 1 sent off: 8 able to kick, best first, keeper last.
    for (int slot : {3, 5, 9}) g_sentOff[1][slot] = TEAMMGMT_SENT_OFF;
    Sort();
    ASSERT_EQ(TeamMgmt_GetAvailableCount(1), 8);
    Shootout_BuildOrders();
    const int expected[8] = {10, 8, 7, 6, 4, 2, 1, 0};
    for (int k = 0; k < 10; k++) {
        const int kicker = Shootout_GetNextKicker(1);
        EXPECT_EQ(kicker, expected[k % 8]) << "kick " << k;
        Shootout_SetUpKick(1, kicker);
        Shootout_RecordKick(1);
    }
    // Team 0 has all eleven.
    EXPECT_EQ(Shootout_GetNextKicker(0), 10);
}

TEST_F(ShootoutOrderTest, NoOrderFallsBackToSlotOne)
{
    // No one of team 0 able to play as far as the order knows.
    for (int slot = 0; slot < 16; slot++) g_sentOff[0][slot] = TEAMMGMT_SENT_OFF;
    Sort();
    ASSERT_EQ(TeamMgmt_GetAvailableCount(0), 0);
    Shootout_BuildOrders();
    for (int k = 0; k < 3; k++) {
        EXPECT_EQ(Shootout_GetNextKicker(0), SHOOTOUT_DEFAULT_KICKER);
        Shootout_SetUpKick(0, SHOOTOUT_DEFAULT_KICKER);
        Shootout_RecordKick(0);
    }
    EXPECT_EQ(Shootout_GetNextKicker(5), SHOOTOUT_DEFAULT_KICKER);
}

} // namespace
