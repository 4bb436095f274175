/*
 * Drives the set-piece sequence through its stages on a hand-built match: from play or a stoppage
 * to men placed at once or left to walk, then to men set and back to play. SetUp fills the shared
 * match state, Arm stores the restart type and starts the shape before arming the sequence, and
 * the tests then step it with SetPieceSeq_Update and read back stages, positions, headings and
 * action codes. That state sits behind free functions, not in the fixture, so SetUp has to rebuild
 * it in order before each test.
 */
#include "game/actions/ManAction.h"
#include "game/control/Selection.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/SetPieceState.h"
#include "game/rules/SetPiecePos.h"
#include "game/rules/SetPieceSeq.h"
#include "game/rules/SetPieceShape.h"
#include "game/rules/StoppageReaction.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// 22 active men standing along the halfway line; every man's set-piece
// target 20 m away from where he stands; the ball spot at (30, 0, 10).
class SetPieceSeqTest : public testing::Test {
protected:
    const Vector4 ball = {30.0f, 0.11f, 10.0f, 1.0f};

    void SetUp() override
    {
        MatchEntities_Reset();
        for (int t = 0; t < 2; t++)
            for (int s = 0; s < 11; s++) {
                // Slot s of both teams starts at x 0, z -30 + 3s, while his target lies at x -20
                // or +20. A man who was placed therefore can't be mistaken for one who stayed.
                Footballer_Reset(MatchEntities_GetMan(t, s), ManRef{t, s}, 0.0f, 0.0f, -30.0f + 3.0f * (float)s);
                // A start heading that differs from the direction to the ball, so a test can tell
                // a man who was turned from one who was left alone.
                Footballer_SetHeading(MatchEntities_GetMan(t, s), 0.25f);
                MatchEntities_SetManActive(ManRef{t, s}, 1);
                const Vector4 target = {-20.0f + 40.0f * (float)t, 0.0f, -15.0f + 3.0f * (float)s, 1.0f};
                SetPiecePos_SetManTarget(&target, t, s);
            }
        MatchEntities_BuildActiveList();
        ManAction_ResetAll();
        MatchEntities_SetKeeperPractice(0);
        SetPieceState_Reset();
        SetPieceState_SetTeam(0);
        SetPieceState_SetTaker(7);
        SetPieceState_SetReceiver(-1);
        SetPieceState_SetBallSpot(&ball);
        // The taker spot is 0.1 m from the ball along x, so a taker turned to the ball there would
        // have heading 0.
        const Vector4 takerSpot = {29.9f, 0.0f, 10.0f, 1.0f};
        SetPieceState_SetTakerSpot(&takerSpot);
        const Vector4 targetSpot = {20.0f, 0.0f, 5.0f, 1.0f};
        SetPieceState_SetTargetSpot(&targetSpot);
        SetPieceShape_End();
        StoppageReaction_Init();
        MatchPhase_Reset();
        MatchPhase_SetState(MATCHSTATE_RESTART_PENDING);
        SetPieceSeq_Init();
    }
    static const Vector4 &At(int t, int s) { return *Footballer_GetLocation(MatchEntities_GetMan(t, s)); }
    static float Heading(int t, int s) { return Footballer_GetHeading(MatchEntities_GetMan(t, s)); }
    // The angle runs from +x toward +z. From the receiver's spot (20, 5) to the ball (30, 10) it
    // is atan2(5, 10), about 0.46.
    float HeadingToBall(const Vector4 &p) const { return std::atan2(ball.z - p.z, ball.x - p.x); }
    void Arm(int type)
    {
        // SetPieceSeq_Arm takes no type, so the type has to be in the set-piece state before the
        // call.
        SetPieceState_SetRestartType(type);
        SetPieceShape_Start(0, type);
        SetPieceSeq_Arm();
    }
};

TEST_F(SetPieceSeqTest, StartsInPlay)
{
    EXPECT_EQ(SetPieceSeq_GetStage(), SETPIECESEQ_IN_PLAY);
    EXPECT_EQ(SetPieceSeq_IsActive(), 0);
    EXPECT_EQ(SetPieceSeq_GetPlacement(), SETPIECESEQ_PLACEMENT_AT_ONCE);
}

TEST_F(SetPieceSeqTest, PlacementAtOncePutsEveryManOnHisSpotFacingTheBall)
{
    // Without this, man 4 would go to his own target at (-20, -3). The target spot at (20, 5) has
    // to win over it.
    SetPieceState_SetReceiver(4);
    Arm(RESTART_FREE_KICK);
    EXPECT_EQ(SetPieceSeq_GetStage(), SETPIECESEQ_PLACED);
    EXPECT_EQ(SetPieceSeq_IsPlaced(), 1);
    EXPECT_NEAR(At(0, 7).x, 29.9f, 1e-5f) << "taker on the taker spot";
    EXPECT_NEAR(At(0, 4).x, 20.0f, 1e-5f) << "receiver on the target spot";
    EXPECT_NEAR(At(0, 4).z, 5.0f, 1e-5f);
    for (int t = 0; t < 2; t++)
        for (int s = 0; s < 11; s++) {
            // These two stand on the taker spot and the target spot, not on their stored targets,
            // and are checked separately.
            if (t == 0 && (s == 7 || s == 4)) continue;
            Vector4 target;
            SetPiecePos_GetManTarget(&target, t, s);
            EXPECT_NEAR(At(t, s).x, target.x, 1e-5f) << t << "/" << s;
            EXPECT_NEAR(At(t, s).z, target.z, 1e-5f) << t << "/" << s;
            EXPECT_NEAR(Heading(t, s), HeadingToBall(At(t, s)), 1e-5f) << t << "/" << s;
            EXPECT_EQ(ManAction_GetActionCode(MatchEntities_GetMan(t, s)), ACTION_SET_PIECE_IDLE) << t << "/" << s;
        }
    EXPECT_NEAR(Heading(0, 4), HeadingToBall(At(0, 4)), 1e-5f);
    // The next step starts the shape and sets the men; play resuming ends it.
    SetPieceSeq_Update();
    // One update is not enough: the stage still reads placed after the first and becomes set on
    // the second.
    EXPECT_EQ(SetPieceSeq_GetStage(), SETPIECESEQ_PLACED);
    SetPieceSeq_Update();
    EXPECT_EQ(SetPieceSeq_GetStage(), SETPIECESEQ_SET);
    EXPECT_EQ(SetPieceShape_IsBegun(), 1);
    MatchPhase_SetState(MATCHSTATE_IN_PLAY);
    SetPieceSeq_Update();
    EXPECT_EQ(SetPieceSeq_GetStage(), SETPIECESEQ_IN_PLAY);
    EXPECT_EQ(SetPieceSeq_GetPlacement(), SETPIECESEQ_PLACEMENT_NONE);
    EXPECT_EQ(SetPieceSeq_IsPlaced(), 0);
    EXPECT_EQ(Selection_GetDisallowReason(MatchEntities_GetMan(0, 7)), kSetPieceSeqFreeKickDisallowReason)
        << "the free kick's taker is kept from the human's selection";
}

TEST_F(SetPieceSeqTest, PenaltyLeavesTheDefendingKeeperAlone)
{
    // At returns a reference to the live location. The copy keeps the old value; a reference would
    // follow the man and compare him with himself.
    const Vector4 keeper = At(1, 0);
    const float heading = Heading(1, 0);
    Arm(RESTART_PENALTY);
    // The comparison is exact, with no tolerance, because the defending keeper must not be moved
    // at all.
    EXPECT_EQ(At(1, 0).x, keeper.x);
    EXPECT_EQ(At(1, 0).z, keeper.z);
    EXPECT_EQ(Heading(1, 0), heading);
    EXPECT_NEAR(At(0, 0).x, -20.0f, 1e-5f) << "the taking side's keeper is placed";
    EXPECT_EQ(ManAction_GetActionCode(MatchEntities_GetMan(0, 7)), ACTION_PENALTY_TAKER_READY);
    EXPECT_EQ(ManAction_GetActionCode(MatchEntities_GetMan(1, 0)), ACTION_PLAY_STEP);
}

TEST_F(SetPieceSeqTest, ThrowInTakerKeepsHisHeading)
{
    Arm(RESTART_THROW_IN);
    EXPECT_NEAR(At(0, 7).x, 29.9f, 1e-5f);
    // Turned to the ball he would read 0 here, so 0.25 shows that he was placed but not turned.
    EXPECT_EQ(Heading(0, 7), 0.25f);
    EXPECT_NEAR(Heading(0, 8), HeadingToBall(At(0, 8)), 1e-5f);
}

TEST_F(SetPieceSeqTest, BallInHandsAndPeriodKickOffWalk)
{
    const Vector4 before = At(0, 3);
    Arm(RESTART_KEEPER_HOLDS);
    EXPECT_EQ(SetPieceSeq_GetStage(), SETPIECESEQ_WALKING);
    EXPECT_EQ(SetPieceSeq_GetPlacement(), SETPIECESEQ_PLACEMENT_WALK);
    EXPECT_EQ(At(0, 3).x, before.x) << "nobody is put anywhere";
    EXPECT_EQ(ManAction_IsActionPending(MatchEntities_GetMan(0, 3)), 0);
    // Armed again straight from the walking stage, without going back to play first.
    Arm(RESTART_KICKOFF_PERIOD);
    EXPECT_EQ(SetPieceSeq_GetStage(), SETPIECESEQ_WALKING);
}

TEST_F(SetPieceSeqTest, PeriodKickOffHoldsTheWalkUntilItsTypeChanges)
{
    Arm(RESTART_KICKOFF_PERIOD);
    MatchPhase_SetState(MATCHSTATE_IN_PLAY);
    for (int i = 0; i < 5; i++) SetPieceSeq_Update();
    EXPECT_EQ(SetPieceSeq_GetStage(), SETPIECESEQ_WALKING) << "play resuming is not noticed while the type is 10";
    // The match has been in play for five updates already. Changing the type is what lets the next
    // update see it.
    SetPieceState_SetRestartType(RESTART_KICKOFF_AFTER_GOAL);
    SetPieceSeq_Update();
    EXPECT_EQ(SetPieceSeq_GetStage(), SETPIECESEQ_IN_PLAY);
    EXPECT_EQ(SetPieceShape_IsBegun(), 0) << "the men never got set: the shape never began";
}

TEST_F(SetPieceSeqTest, WalkingMenInPlaceStartTheShape)
{
    Arm(RESTART_KEEPER_HOLDS);
    // Everybody on his spot (the keeper as taker on the taker spot).
    for (int t = 0; t < 2; t++)
        for (int s = 0; s < 11; s++) {
            Vector4 target;
            SetPiecePos_GetManTarget(&target, t, s);
            Footballer_SetPosition(MatchEntities_GetMan(t, s), &target);
        }
    // This must follow the loop, which has just put man 7 on his ordinary target. The ball is 0.1
    // m from his taker spot, and that still counts as in place.
    Footballer_SetPosition(MatchEntities_GetMan(0, 7), &ball);
    SetPieceSeq_Update();
    SetPieceSeq_Update();
    EXPECT_EQ(SetPieceSeq_GetStage(), SETPIECESEQ_SET);
    EXPECT_EQ(SetPieceShape_IsBegun(), 1);
}

TEST_F(SetPieceSeqTest, StoppageCycleHandsOutReactionsUnlessKeeperPractice)
{
    for (int practice : {0, 1}) {
        // The first pass ends in the placed stage, so the second needs a fresh start before it can
        // enter the stoppage.
        SetPieceSeq_Init();
        MatchEntities_SetKeeperPractice(practice);
        StoppageReaction_Clear();
        MatchPhase_SetState(MATCHSTATE_STOPPAGE);
        SetPieceSeq_Update();
        EXPECT_EQ(SetPieceSeq_GetStage(), SETPIECESEQ_STOPPED);
        EXPECT_EQ(StoppageReaction_IsEnabled(), practice ? 0 : 1);
        EXPECT_EQ(SetPieceSeq_GetPlacement(), SETPIECESEQ_PLACEMENT_NONE);
        SetPieceSeq_Update();
        EXPECT_EQ(SetPieceSeq_GetStage(), SETPIECESEQ_STOPPED) << "waits for restart pending";
        MatchPhase_SetState(MATCHSTATE_RESTART_PENDING);
        SetPieceSeq_Update();
        EXPECT_EQ(SetPieceSeq_GetStage(), SETPIECESEQ_PLACED);
        EXPECT_EQ(StoppageReaction_IsEnabled(), 0);
    }
    // The practice flag is shared state that outlives this test, so it is put back to 0.
    MatchEntities_SetKeeperPractice(0);
}

} // namespace
