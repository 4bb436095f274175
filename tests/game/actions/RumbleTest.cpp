// Controller rumble: the challenge table by severity and outcome, the 2.5 s
// gap that drops a challenge, only human-driven men rumbling, and the long
// rumble of goals by the ports' sides.
#include "game/actions/Rumble.h"
#include "game/control/ActiveMan.h"
#include "game/control/PadSlot.h"
#include "game/data/MatchInfo.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchStats.h"
#include "game/rules/ChallengeEval.h"
#include "game/rules/ChallengeReport.h"
#include "tests/support/ActionScene.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<int, int>> g_started; // port, kind
uint64_t g_now;

void Record(int port, int kind) { g_started.emplace_back(port, kind); }
uint64_t Now() { return g_now; }

using Started = std::vector<std::pair<int, int>>;

class RumbleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Ports({0});
        const RumbleHooks hooks = {Record, Now};
        Rumble_SetHooks(&hooks);
        g_now = 100000;
        g_started.clear();
        MatchStats_Reset();
        Rumble_Init();
    }
    void TearDown() override
    {
        Rumble_DeInit();
        Rumble_SetHooks(nullptr);
        MatchEntities_SetKeeperPractice(0);
        MatchStats_Reset();
        MatchInfo_ResetPorts();
        PadSlot_Init();
        ActiveMan_Init();
    }
    // Ports 0.. play for the sides given (-1: not playing).
    static void Ports(std::initializer_list<int> sides)
    {
        MatchInfo_ResetPorts();
        int port = 0;
        for (int side : sides) {
            if (side >= 0) MatchInfo_SetPort(port, side, 0, 0);
            port++;
        }
        PadSlot_Init();
        ActiveMan_Init();
    }
    // The active man of the side's first controller slot.
    static Footballer *Human(int side) { return MatchEntities_GetMan(side, ActiveMan_GetManOrNone(side, 0)); }
    // A man of side 1 that no controller drives.
    static Footballer *Computer() { return MatchEntities_GetMan(1, 3); }
    // The challenge after the gap has passed, and what it started.
    static Started Challenge(Footballer *other, Footballer *challenger, int contact, int second, int kind)
    {
        g_now += 3000;
        g_started.clear();
        Rumble_OnChallenge(other, challenger, contact, second, kind);
        Rumble_Update();
        return g_started;
    }
    ActionScene scene;
};

TEST_F(RumbleTest, KindsBySeverityAndOutcomeForTheChallengerAndTheOtherMan)
{
    struct Case {
        int kind, contact, second;
        int challengerKind, otherKind;
    };
    const Case cases[] = {
        {1, 0, 0, 2, 2}, {2, 1, 0, 3, 2}, {3, 1, 1, 5, 2}, {5, 0, 1, 5, 2}, {6, 1, 0, 3, 2}, // severity 1
        {7, 0, 0, 3, 3}, {8, 1, 0, 5, 3}, {7, 0, 1, 7, 3},                                  // severity 2
        {4, 0, 0, 3, 3}, {4, 1, 0, 5, 3}, {4, 1, 1, 7, 3},                                  // severity 3
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Challenge(Computer(), Human(0), c.contact, c.second, c.kind), (Started{{0, c.challengerKind}}))
            << "kind " << c.kind << " contact " << c.contact << " second " << c.second;
        EXPECT_EQ(Challenge(Human(0), Computer(), c.contact, c.second, c.kind), (Started{{0, c.otherKind}}))
            << "kind " << c.kind << " contact " << c.contact << " second " << c.second;
    }
}

TEST_F(RumbleTest, AKindOutsideOneToEightLeavesNothingPending)
{
    for (int kind : {0, 9, -1, 64}) {
        EXPECT_TRUE(Challenge(Computer(), Human(0), 1, 1, kind).empty()) << kind;
        EXPECT_EQ(Rumble_GetPendingOutcome(), -1);
    }
    Rumble_OnChallenge(Computer(), Human(0), 1, 0, 7);
    EXPECT_EQ(Rumble_GetPendingOutcome(), 1);
    EXPECT_EQ(Rumble_GetPendingSeverity(), 2);
}

TEST_F(RumbleTest, AChallengeInsideTheGapIsDroppedNotDelayed)
{
    ASSERT_EQ(Challenge(Human(0), Computer(), 0, 0, 1).size(), 1u);
    const uint64_t first = g_now;
    const uint64_t later[] = {2000, 2500}; // "more than 2.5 s" is needed
    for (uint64_t dt : later) {
        g_now = first + dt;
        g_started.clear();
        Rumble_OnChallenge(Human(0), Computer(), 0, 0, 4);
        Rumble_Update();
        EXPECT_TRUE(g_started.empty()) << dt;
    }
    // Once the gap has passed, the dropped one does not come back...
    g_now = first + 2600;
    Rumble_Update();
    EXPECT_TRUE(g_started.empty());
    // ...but a new challenge rumbles.
    Rumble_OnChallenge(Human(0), Computer(), 0, 0, 4);
    Rumble_Update();
    EXPECT_EQ(g_started, (Started{{0, 3}}));
}

TEST_F(RumbleTest, OnlyHumanDrivenMenRumbleAndAComputerChallengeStampsNoTime)
{
    // Two computer men: nobody rumbles, and the gap is not restarted.
    ASSERT_EQ(Challenge(Human(0), Computer(), 1, 0, 4).size(), 1u);
    const uint64_t first = g_now;
    g_now = first + 2600;
    g_started.clear();
    Rumble_OnChallenge(MatchEntities_GetMan(1, 2), Computer(), 1, 0, 4);
    Rumble_Update();
    EXPECT_TRUE(g_started.empty());
    g_now = first + 2700;
    Rumble_OnChallenge(Human(0), Computer(), 1, 0, 4);
    Rumble_Update();
    EXPECT_EQ(g_started, (Started{{0, 3}}));
    // A human on each side: each port with its man's kind.
    Ports({0, 1});
    EXPECT_EQ(Challenge(Human(1), Human(0), 1, 1, 7), (Started{{0, 7}, {1, 3}}));
    // A man of a human side who is no slot's active man does not rumble.
    int idle = 1;
    while (ActiveMan_GetSlotOfMan(0, idle) >= 0) idle++;
    EXPECT_EQ(Challenge(MatchEntities_GetMan(0, idle), Human(1), 0, 0, 2), (Started{{1, 2}}));
}

TEST_F(RumbleTest, TheChallengeReportHandsItsChallengeOn)
{
    ChallengeReport_SetChallenge(Computer(), Human(0), 8, 1, 0);
    EXPECT_EQ(ChallengeReport_GetKind(), 8);
    EXPECT_EQ(ChallengeReport_GetChallenger(), Computer());
    EXPECT_EQ(ChallengeReport_HasContact(), 1);
    Rumble_Update();
    EXPECT_EQ(g_started, (Started{{0, 3}}));
    ChallengeReport_Clear();
    EXPECT_EQ(ChallengeReport_GetKind(), CHALLENGE_KIND_NONE);
}

TEST_F(RumbleTest, GoalsRumbleThePortsOfTheSideTheEventNames)
{
    // Ports 0 and 2 for side 0, port 1 for side 1, port 3 not playing.
    Ports({0, 1, 0, -1});
    struct Case {
        int team, kind;
        Started ports;
    };
    const Case cases[] = {
        {0, MATCHEVENT_GOAL, {{0, 1}, {2, 1}}},
        {1, MATCHEVENT_GOAL, {{1, 1}}},
        {0, MATCHEVENT_OWN_GOAL, {{1, 1}}},
        {1, MATCHEVENT_OWN_GOAL, {{0, 1}, {2, 1}}},
        {1, MATCHEVENT_SHOOTOUT_KICK, {{1, 1}}},
        {0, 10, {}},
    };
    for (const Case &c : cases) {
        MatchStats_Reset();
        ASSERT_EQ(MatchStats_AddEvent(MatchEvent{c.team, 9, c.kind}), c.team);
        MatchStats_Update(); // the frame's top event becomes the latest
        g_started.clear();
        Rumble_Update();
        EXPECT_EQ(g_started, c.ports) << "team " << c.team << " kind " << c.kind;
        // Each event rumbles once.
        MatchStats_Update();
        g_started.clear();
        Rumble_Update();
        EXPECT_TRUE(g_started.empty());
    }
}

TEST_F(RumbleTest, KeeperPracticeHasNoEventRumbleAndNothingRumblesOutsideAMatch)
{
    MatchEntities_SetKeeperPractice(1);
    MatchStats_AddEvent(MatchEvent{0, 9, MATCHEVENT_GOAL});
    MatchStats_Update();
    Rumble_Update();
    EXPECT_TRUE(g_started.empty());
    // Challenges still do.
    EXPECT_EQ(Challenge(Human(0), Computer(), 0, 0, 1), (Started{{0, 2}}));
    MatchEntities_SetKeeperPractice(0);

    Rumble_DeInit();
    EXPECT_EQ(Rumble_IsActive(), 0);
    MatchStats_AddEvent(MatchEvent{0, 9, MATCHEVENT_GOAL});
    MatchStats_Update();
    EXPECT_TRUE(Challenge(Human(0), Computer(), 0, 0, 1).empty());
}

} // namespace
