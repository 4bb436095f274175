/*
 * Tests where men off the ball are sent, both through the target query for one man and through the
 * frame update that posts a locomotion for the men it moves. The query cases pin an order of
 * precedence: a run's target first, then the idle time of a deselected man, then the positioning
 * target. The update cases clear pending actions, run one update and look at what is pending, so a
 * move they see comes from that update. Spots are updated before positions throughout, ahead of
 * the call under test.
 */
#include "tests/game/ai/OffBallFixture.h"

namespace {

class IdleMenTest : public OffBallTest {
protected:
    // A locomotion posted this frame.
    static bool Moved(int team, int man)
    {
        // The action code is checked as well, so a pending action of another kind does not count
        // as a move.
        return ManAction_IsActionPending(Man(team, man)) && ManAction_GetActionCode(Man(team, man)) == ACTION_LOCOMOTION;
    }
    static void ClearActions()
    {
        for (int t = 0; t < 2; t++)
            for (int m = 0; m < 11; m++) ManAction_ClearPending(Man(t, m));
    }
    // Fills the output with 99s first, so a caller can tell an untouched vector from a written
    // target.
    static int Query(int team, int man, Vector4 *out)
    {
        *out = V(99.0f, 99.0f);
        return IdleMen_GetTarget(out, team, man);
    }
};

} // namespace

TEST_F(IdleMenTest, RunsComeBeforeThePositioningTarget)
{
    Hold(0, 5);
    PlayerRuns_Update();
    TeamShape_UpdateSpots(0);
    TeamPosition_Update();
    const Vector4 runTo = V(30.0f, 8.0f);
    ASSERT_EQ(PlayerRuns_Start(7, &runTo, RUNPHASE_RUNNING, 3), 1);
    IdleMen_SetDeselected(0, 7, 1);
    Vector4 out;
    ASSERT_EQ(Query(0, 7, &out), 1);
    EXPECT_FLOAT_EQ(out.x, 30.0f);
    EXPECT_FLOAT_EQ(out.z, 8.0f);
    EXPECT_EQ(IdleMen_IsDeselected(0, 7), 0) << "a run claims him at once";
    // Any run slot counts, waiting ones too.
    const Vector4 later = V(25.0f, -4.0f);
    ASSERT_EQ(PlayerRuns_Start(8, &later, RUNPHASE_WAITING, 3), 1);
    ASSERT_EQ(Query(0, 8, &out), 1);
    EXPECT_FLOAT_EQ(out.x, 25.0f);
    Vector4 pos;
    TeamPosition_GetTarget(&pos, 0, 6);
    ASSERT_EQ(Query(0, 6, &out), 1);
    EXPECT_FLOAT_EQ(out.x, pos.x);
    EXPECT_FLOAT_EQ(out.z, pos.z);
}

TEST_F(IdleMenTest, ADeselectedManIdlesForTheTweakTime)
{
    ActiveMan_SetSlots(0, 1, 1); // a human on side 0: assistance applies
    const int ms = FrameTiming_GetMsPerFrame();
    ASSERT_GT(ms, 0);
    struct Case {
        int idleMs;
        // Queries answered with 0 before he is released. With a 16 ms frame, 1000 ms gives 62 + 1
        // = 63 and 100 ms gives 6 + 1 = 7; a time of 0 still costs one query.
        int idleFrames;
    } cases[] = {{0, 1}, {1000, 1000 / ms + 1}, {100, 100 / ms + 1}};
    for (const Case &c : cases) {
        g_tweak.deSelectedPlayerIdleTimeMs = c.idleMs;
        IdleMen_SetDeselected(0, 7, 1);
        int zeros = 0;
        Vector4 out;
        // The count is capped, so a man who is never released fails the comparison below instead
        // of hanging the test.
        while (Query(0, 7, &out) == 0 && zeros < 1000) {
            EXPECT_FLOAT_EQ(out.x, 99.0f) << "out untouched while idle";
            zeros++;
        }
        EXPECT_EQ(zeros, c.idleFrames) << c.idleMs;
        EXPECT_EQ(IdleMen_IsDeselected(0, 7), 0);
    }
    // On a side with no human the flag does not hold him.
    g_tweak.deSelectedPlayerIdleTimeMs = 1000;
    IdleMen_SetDeselected(1, 7, 1);
    Vector4 out;
    EXPECT_EQ(Query(1, 7, &out), 1);
}

TEST_F(IdleMenTest, OpenPlayMovesComputerMenButNeverTheReceiverOfAPass)
{
    Hold(0, 5);
    TeamShape_UpdateSpots(0);
    TeamShape_UpdateSpots(1);
    TeamPosition_Update();
    Possession_StartPass(ManRef{0, 5}, ManRef{0, 7}, 1);
    ASSERT_EQ(Possession_IsPassInFlight(), 1);
    ClearActions();
    IdleMen_Update();
    EXPECT_FALSE(Moved(0, 7)) << "the receiver is left to meet the pass";
    EXPECT_TRUE(Moved(0, 8));
    EXPECT_TRUE(Moved(1, 7)) << "a pass to side 0 leaves side 1's man 7 alone";
    EXPECT_FALSE(Moved(0, 0)) << "keepers are the keeper positioning's";
    Vector4 target;
    IdleMen_GetMoveTarget(&target, 0, 8);
    // The target handed to the man must agree with the one the module keeps for him.
    EXPECT_FLOAT_EQ(Footballer_GetTargetPosition(Man(0, 8))->x, target.x);
    // A computer slot's man is not moved, nor a side in a shoot-out.
    ActiveMan_SetSlots(1, 1, 0);
    ActiveMan_Assign(1, 0, 8);
    MatchEntities_SetShootOutMode(0, 1);
    ClearActions();
    IdleMen_Update();
    EXPECT_FALSE(Moved(1, 8));
    EXPECT_TRUE(Moved(1, 9));
    EXPECT_FALSE(Moved(0, 8));
}

TEST_F(IdleMenTest, NobodyIsMovedWhileARestartIsPlaced)
{
    TeamShape_UpdateSpots(0);
    TeamPosition_Update();
    // Play stops, then the restart becomes pending: the sequence's placed
    // stage.
    SetPieceSeq_Init();
    MatchPhase_SetState(MATCHSTATE_STOPPAGE);
    // The sequence is updated once per match state; setting both states before a single update
    // would skip the stoppage.
    SetPieceSeq_Update();
    MatchPhase_SetState(MATCHSTATE_RESTART_PENDING);
    SetPieceSeq_Update();
    ASSERT_EQ(SetPieceSeq_GetStage(), SETPIECESEQ_PLACED);
    ClearActions();
    IdleMen_Update();
    for (int t = 0; t < 2; t++)
        for (int m = 0; m < 11; m++) EXPECT_FALSE(Moved(t, m)) << t << " " << m;
    IdleMen_ResetTargets();
    Vector4 target;
    IdleMen_GetMoveTarget(&target, 0, 8);
    EXPECT_EQ(target.x, 0.0f);
    EXPECT_EQ(target.w, 1.0f);
}
