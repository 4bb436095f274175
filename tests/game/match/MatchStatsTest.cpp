/*
 * Checks the per-man event tallies of a match by driving the ball, possession, phase and restart
 * modules and reading the counts back. Events come in directly, through a delayed post, or out of
 * MatchStats_Update, which looks at the kick record and the match phase once a frame. A test
 * therefore prepares that shared state first, calls Update, and then reads counts, frame events or
 * frame counters. The state is global and outlives a test, so the fixture puts it back to a known
 * start before each one.
 */
#include "game/match/MatchStats.h"

#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "game/presentation/cutscene/Cutscene.h"
#include "game/presentation/replay/Replay.h"
#include "game/rules/Restart.h"
#include "game/shell/FloorHooks.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestCutscene.h"

#include <gtest/gtest.h>

namespace {

class MatchStatsTest : public testing::Test {
protected:
    void SetUp() override
    {
        TestEngine_Start(); // the cutscene archive's directory and buffers
        FloorHooks_Install();
        MatchEntities_Reset();
        // Spreads the 22 men over two lines: x runs from -50 for slot 0 to 40 for slot 10, with
        // team 0 at z = -30 and team 1 at z = -10. NearestOpponent relies on these places being
        // well away from the origin.
        for (int t = 0; t < 2; t++)
            for (int s = 0; s < 11; s++)
                Footballer_Reset(Man(t, s), ManRef{t, s}, -50.0f + 9.0f * (float)s, 0.0f, -30.0f + 20.0f * (float)t);
        Vector4 centre = {0, 0.11f, 0, 1};
        Ball_Reset(MatchEntities_GetBall(), &centre);
        *MatchEntities_GetKickRecord(0) = KickRecord{};
        MatchPhase_Reset();
        MatchPhase_ClearEnteredFlags();
        SetPieceState_Reset();
        Possession_Init();
        MatchStats_Reset();
        Restart_Init();
    }
    void TearDown() override
    {
        // A cutscene or replay left running would make the next test's events be refused, so both
        // end here, while the engine is still up.
        Cutscene_DeInit();
        Replay_Reset();
        Restart_Init();
        TestEngine_Stop();
    }

    static Footballer *Man(int team, int slot) { return MatchEntities_GetMan(team, slot); }
    // Returns void because ASSERT_TRUE needs it and because the function is stored as a start
    // callback below. A failed assert leaves this helper but not the test that called it.
    static void PlayCutscene()
    {
        ASSERT_TRUE(TestCutscene_Play());
    }
};

} // namespace

TEST_F(MatchStatsTest, EventsBookedToTheLastContact)
{
    // Nobody in contact yet: team 0, slot 0.
    EXPECT_EQ(MatchStats_AddBallEvent(59), 0);
    EXPECT_EQ(MatchStats_GetCount(0, 0, 59), 1);

    Possession_RecordLastContact(Man(1, 4));
    // A negative slot or a negative team hands the event to the last contact, here team 1 slot 4.
    // That happens before the range check, so the impossible team 3 does no harm. The return value
    // is the team that was booked.
    EXPECT_EQ(MatchStats_AddEvent(MatchEvent{3, -1, 59}), 1);
    EXPECT_EQ(MatchStats_AddEvent(MatchEvent{-1, 7, 59}), 1);
    EXPECT_EQ(MatchStats_GetCount(1, 4, 59), 2);
    // The slot 7 that came with team -1 is dropped rather than combined with the last contact's
    // team.
    EXPECT_EQ(MatchStats_GetCount(1, 7, 59), 0);

    // Its own man when both are given.
    EXPECT_EQ(MatchStats_AddEvent(MatchEvent{0, 9, 59}), 0);
    EXPECT_EQ(MatchStats_GetCount(0, 9, 59), 1);

    // A cleared last contact books to team 0, slot 0 again.
    Possession_ClearLastToucher();
    MatchStats_AddBallEvent(59);
    EXPECT_EQ(MatchStats_GetCount(0, 0, 59), 2);

    // A man or kind outside the tables is not counted.
    EXPECT_EQ(MatchStats_AddEvent(MatchEvent{3, 2, 59}), -1);
    EXPECT_EQ(MatchStats_AddEvent(MatchEvent{0, 11, 59}), -1);
    // Kind 68 is the first one refused; 67 is still counted, as FramesSinceEachKind shows.
    EXPECT_EQ(MatchStats_AddEvent(MatchEvent{0, 2, 68}), -1);
    // Team 0 has two events on slot 0 and one on slot 9; team 1 has two on slot 4. The refused
    // events add nothing.
    EXPECT_EQ(MatchStats_GetTeamCount(0, 59), 3);
    EXPECT_EQ(MatchStats_GetTeamCount(1, 59), 2);
}

TEST_F(MatchStatsTest, CutscenesAndReplaysIgnoreAllButTheCutsceneEvent)
{
    struct Source {
        const char *name;
        void (*start)();
        void (*stop)();
    } sources[] = {
        {"cutscene", PlayCutscene, Cutscene_Stop},
        {"replay", [] { Replay_StartGoal(1); }, Replay_Reset},
    };
    for (const Source &source : sources) {
        SCOPED_TRACE(source.name);
        // Clears the event accepted at the end of the previous source, so that the zero count and
        // the 9999 below hold for both.
        MatchStats_Reset();
        source.start();
        EXPECT_EQ(MatchStats_AddEvent(MatchEvent{1, 3, 65}), -1);
        EXPECT_EQ(MatchStats_AddEvent(MatchEvent{1, 3, 46}), 1);
        EXPECT_EQ(MatchStats_GetCount(1, 3, 65), 0);
        EXPECT_EQ(MatchStats_GetCount(1, 3, 46), 1);
        // A refused event must not restart its frame counter either, so kind 65 still reads the
        // "never" value.
        EXPECT_EQ(MatchStats_GetFramesSince(65), 9999);
        EXPECT_EQ(MatchStats_GetFramesSince(46), 0);
        source.stop();
        // The same event is taken once the source has stopped, which shows that the refusal came
        // from the playback and not from the event.
        EXPECT_EQ(MatchStats_AddEvent(MatchEvent{1, 3, 65}), 1);
    }
}

TEST_F(MatchStatsTest, HighestKindOfAFrame)
{
    MatchStats_AddEvent(MatchEvent{1, 9, 65});
    MatchStats_AddEvent(MatchEvent{0, 2, 2}); // later but lower
    ManRef man = {-1, -1};
    // The current frame's event is the highest kind seen, not the latest: 65 stays although 2 came
    // after it.
    EXPECT_EQ(MatchStats_GetCurrentFrameEvent(&man), 65);
    // Update hands the current event and its man over to the finished frame and starts the new one
    // at 0. With nothing added, a second Update therefore leaves the finished frame at 0 as well.
    MatchStats_Update();
    EXPECT_EQ(MatchStats_GetFrameEvent(&man), 65);
    EXPECT_EQ(man.team, 1);
    EXPECT_EQ(man.slot, 9);
    EXPECT_EQ(MatchStats_GetCurrentFrameEvent(nullptr), 0);
    MatchStats_Update();
    EXPECT_EQ(MatchStats_GetFrameEvent(nullptr), 0);
}

TEST_F(MatchStatsTest, FramesSinceEachKind)
{
    EXPECT_EQ(MatchStats_GetFramesSince(0), 9999);
    EXPECT_EQ(MatchStats_GetFramesSince(66), 9999);
    // Kinds 0 to 66 have a frame counter; past them the answer is -1, not 9999.
    EXPECT_EQ(MatchStats_GetFramesSince(67), -1);
    MatchStats_AddBallEvent(5);
    MatchStats_AddBallEvent(67); // counted, but has no counter of its own
    EXPECT_EQ(MatchStats_GetFramesSince(5), 0);
    EXPECT_EQ(MatchStats_GetTeamCount(0, 67), 1);
    MatchStats_Update();
    MatchStats_Update();
    EXPECT_EQ(MatchStats_GetFramesSince(5), 2);
    // The counters start at 9999 and are not capped there: two updates without the event give 9999
    // + 2 = 10001.
    EXPECT_EQ(MatchStats_GetFramesSince(6), 10001);
}

TEST_F(MatchStatsTest, MovingToTheBenchKeepsTeamTotals)
{
    for (int i = 0; i < 2; i++) MatchStats_AddEvent(MatchEvent{0, 3, 59});
    MatchStats_AddEvent(MatchEvent{0, 5, 59});
    // The count moves to the first bench record and the slot starts again at 0 for the substitute.
    // The team total adds both up: 2 on the bench and 1 on slot 5 make 3.
    MatchStats_MoveToBench(0, 3);
    EXPECT_EQ(MatchStats_GetCount(0, 3, 59), 0);
    EXPECT_EQ(MatchStats_GetBenchCount(0, 0, 59), 2);
    EXPECT_EQ(MatchStats_GetTeamCount(0, 59), 3);

    // The first substitute fouls once and is himself replaced.
    MatchStats_AddEvent(MatchEvent{0, 3, 59});
    MatchStats_MoveToBench(0, 3);
    EXPECT_EQ(MatchStats_GetBenchCount(0, 0, 59), 2);
    EXPECT_EQ(MatchStats_GetBenchCount(0, 1, 59), 1);
    EXPECT_EQ(MatchStats_GetTeamCount(0, 59), 4);

    MatchStats_MoveToBench(0, 5);
    // More departures than bench records still keep the totals.
    MatchStats_AddEvent(MatchEvent{0, 5, 59});
    // The last bench record is shared by later departures: slot 5 left with 1 above and leaves
    // with 1 again, so record 2 holds 2. The total is then 2 + 1 + 2 = 5.
    MatchStats_MoveToBench(0, 5);
    EXPECT_EQ(MatchStats_GetBenchCount(0, 2, 59), 2);
    EXPECT_EQ(MatchStats_GetTeamCount(0, 59), 5);
    EXPECT_EQ(MatchStats_GetTeamCount(1, 59), 0);
}

TEST_F(MatchStatsTest, KickKindsSetTheFrameEventWithoutCounting)
{
    struct Case {
        int kick, event;
    } cases[] = {{5, 8},   {6, 8},   {10, 9},  {15, 9},  {1, 12},  {20, 12}, {2, 13},  {3, 13},
                 {4, 15},  {27, 17}, {22, 18}, {7, 19},  {9, 19},  {12, 21}, {13, 22}, {19, 23},
                 {26, 25}, {18, 27}, {0, 0},   {23, 0},  {29, 0}};
    BallState *ball = MatchEntities_GetBall();
    KickRecord *record = MatchEntities_GetKickRecord(0);
    for (const Case &c : cases) {
        // Both flags and the kind are set afresh for each case, so that no case depends on what
        // the previous Update left behind.
        ball->justKicked = 1;
        record->kickFlag = 1;
        record->lastKickKind = c.kick;
        MatchStats_Update();
        // The last cases expect 0 right after kick 18 gave 27, so Update must clear the old event
        // before it looks at the kick.
        EXPECT_EQ(MatchStats_GetCurrentFrameEvent(nullptr), c.event) << "kick " << c.kick;
        if (c.event) {
            EXPECT_EQ(MatchStats_GetTeamCount(0, c.event), 0);
        }
    }
    // Not without the kick flag, nor during a cutscene.
    record->lastKickKind = 4;
    record->kickFlag = 0;
    MatchStats_Update();
    EXPECT_EQ(MatchStats_GetCurrentFrameEvent(nullptr), 0);
    record->kickFlag = 1;
    PlayCutscene();
    MatchStats_Update();
    EXPECT_EQ(MatchStats_GetCurrentFrameEvent(nullptr), 0);
}

TEST_F(MatchStatsTest, FreeKicksByHalfAndDecision)
{
    BallState *ball = MatchEntities_GetBall();
    KickRecord *record = MatchEntities_GetKickRecord(0);
    // Kick kind 17 gives 21 when the decision kind is 3 and the ball is in the half at positive x
    // for team 0 or negative x for team 1. Otherwise it gives 12, and x = 0 counts for neither
    // side.
    struct Case {
        int team;
        float x;
        int decision, event;
    } cases[] = {
        {0, 20.0f, 3, 21}, {0, -20.0f, 3, 12}, {1, -20.0f, 3, 21},
        {1, 20.0f, 3, 12}, {0, 20.0f, 1, 12},  {0, 0.0f, 3, 12},
    };
    for (const Case &c : cases) {
        // A corner request stands for a ball-out decision, a free kick for a foul.
        Restart_Init();
        Restart_Request(c.decision == 1 ? 3 : 1, c.team, 1, 1, nullptr);
        // The request becomes a decision in Restart_Update, so that has to run before the kind is
        // read.
        Restart_Update();
        ASSERT_EQ(Restart_GetDecisionKind(), c.decision);
        SetPieceState_SetTeam(c.team);
        ball->position.x = c.x;
        ball->justKicked = 1;
        record->kickFlag = 1;
        record->lastKickKind = 17;
        MatchStats_Update();
        EXPECT_EQ(MatchStats_GetCurrentFrameEvent(nullptr), c.event) << c.team << " " << c.x << " " << c.decision;
    }
}

TEST_F(MatchStatsTest, RestartAndInPlayEvents)
{
    struct Case {
        int type, event;
    } cases[] = {{1, 7}, {4, 26}, {5, 54}, {6, 54}, {7, 63}, {2, 0}, {8, 0}};
    Possession_RecordLastContact(Man(1, 2));
    for (const Case &c : cases) {
        // Resetting the statistics does not touch the last contact, so team 1 slot 2 stays the man
        // booked in each case.
        MatchStats_Reset();
        SetPieceState_SetRestartType(c.type);
        MatchPhase_SetState(MATCHSTATE_RESTART_PENDING);
        ASSERT_TRUE(MatchPhase_JustEnteredRestart());
        MatchStats_Update();
        if (c.event) {
            EXPECT_EQ(MatchStats_GetCount(1, 2, c.event), 1) << "type " << c.type;
        }
        EXPECT_EQ(MatchStats_GetCurrentFrameEvent(nullptr), c.event) << "type " << c.type;
        // Lowers the flag by hand so that the assert in the next pass proves that SetState raised
        // it again.
        MatchPhase_ClearEnteredFlags();
    }

    // A corner goes to the team in possession and its holder.
    MatchStats_Reset();
    ASSERT_EQ(Possession_RequestControl(Man(0, 8), 0, 0, 0), 1);
    Possession_GainControl();
    // Set after control is gained, so that the last contact and the holder are men of different
    // teams and the count shows which of them was used.
    Possession_RecordLastContact(Man(1, 2));
    SetPieceState_SetRestartType(3);
    MatchPhase_SetState(MATCHSTATE_RESTART_PENDING);
    MatchStats_Update();
    EXPECT_EQ(MatchStats_GetCount(0, 8, 48), 1);
    EXPECT_EQ(MatchStats_GetTeamCount(1, 48), 0);

    // In play every frame books a ball event.
    MatchPhase_ClearEnteredFlags();
    MatchPhase_SetState(MATCHSTATE_IN_PLAY);
    MatchStats_Update();
    MatchStats_Update();
    EXPECT_EQ(MatchStats_GetCount(1, 2, 1), 2);
}

TEST_F(MatchStatsTest, DelayedEventAndPlayerEvents)
{
    // A delay of 2 books the event on the second Update, and once only: the third leaves the count
    // at 1.
    MatchStats_PostDelayed(30, 2);
    MatchStats_Update();
    EXPECT_EQ(MatchStats_GetTeamCount(0, 30), 0);
    MatchStats_Update();
    EXPECT_EQ(MatchStats_GetTeamCount(0, 30), 1);
    MatchStats_Update();
    EXPECT_EQ(MatchStats_GetTeamCount(0, 30), 1);

    MatchStats_NotePlayerEvent(2, 1, 13);
    int team = 0, slot = 0;
    EXPECT_EQ(MatchStats_GetRecord(2, &team, &slot), 1);
    // Slot 13 comes back unchanged, so these records are not limited to the eleven slots on the
    // pitch.
    EXPECT_EQ(team, 1);
    EXPECT_EQ(slot, 13);
    EXPECT_EQ(MatchStats_GetRecord(7, &team, &slot), 0);
    MatchStats_Reset();
    MatchStats_GetRecord(2, &team, &slot);
    EXPECT_EQ(team, -1);
    EXPECT_EQ(slot, -1);
}

TEST_F(MatchStatsTest, NearestOpponent)
{
    Vector4 a = {0, 0, 0, 1}, b = {3, 0, 4, 1}, c = {6, 0, 8, 1};
    Footballer_SetPosition(Man(0, 5), &a);
    Footballer_SetPosition(Man(1, 9), &c);
    Footballer_SetPosition(Man(1, 6), &b);
    Footballer_SetPosition(Man(0, 6), &b); // a team-mate does not count
    ManRef who = {-1, -1};
    // Slot 6 stands at (3, 4) from the man, a distance of 5, and slot 9 at (6, 8), a distance of
    // 10. The rest of team 1 is at z = -10 and so at least 10 away.
    EXPECT_FLOAT_EQ(MatchStats_GetNearestOpponent(ManRef{0, 5}, &who), 5.0f);
    EXPECT_EQ(who.team, 1);
    EXPECT_EQ(who.slot, 6);
    for (int s = 0; s < 11; s++) MatchEntities_SetManActive(ManRef{1, s}, 0);
    // The list is rebuilt after the flags change; with no opponent left in it the search answers
    // 999 and slot -1.
    MatchEntities_BuildActiveList();
    EXPECT_FLOAT_EQ(MatchStats_GetNearestOpponent(ManRef{0, 5}, &who), 999.0f);
    EXPECT_EQ(who.slot, -1);
}
