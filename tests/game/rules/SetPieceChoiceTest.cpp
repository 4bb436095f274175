/*
 * Checks who takes a restart, who receives it and which man of the other team is named with them.
 * The fixture gives all 22 men known spots and depths, and a test then moves a few spots, sets the
 * restart type, the ball and the taker, and runs the choice. Inputs and most results pass through
 * the shared SetPieceState, so the type and the ball have to be set before a choice, and the taker
 * before a receiver is looked for. Many x values are multiplied by team 0's attack sign, so those
 * tests hold whichever way the team plays.
 */
#include "Core/system/CRand.h"
#include "game/ai/TeamShape.h"
#include "game/data/MatchInfo.h"
#include "game/data/MatchPlayer.h"
#include "game/data/TeamSheet.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/SetPieceState.h"
#include "game/rules/SetPieceChoice.h"
#include "game/rules/SetPiecePos.h"

#include <gtest/gtest.h>

namespace {

// The id the query below hands out for either side. A test changes it between calls to switch the
// attribute rule on or off, and SetUp puts it back to 0.
int32_t s_teamId = 0;
int32_t SideTeam(int) { return s_teamId; }

class SetPieceChoiceTest : public testing::Test {
protected:
    // Team 0's attack sign. sign0 * x lies toward the goal it attacks and -sign0 * x toward its
    // own.
    int sign0 = 1;

    void SetUp() override
    {
        TeamSheet_ResetDefaults();
        MatchInfo_ResetPorts();
        // A fixed seed keeps the match set-up the same from run to run.
        CRand_Seed(3);
        MatchEntities_InitMatch();
        MatchPhase_Reset();
        TeamShape_Init();
        // The curves are saved before the loop below replaces them, so that TearDown can put them
        // back for later tests.
        for (int g = 0; g <= SHAPE_GROUP_ATT; g++) TeamShape_GetDepthCurve(g, saved[g]);
        MatchEntities_SetFormation(0, 0, 0);
        MatchEntities_SetFormation(1, 0, 0);
        TeamShape_InitRecords();
        // Depth by position group: the higher the group, the further up.
        for (int g = 0; g <= SHAPE_GROUP_ATT; g++) {
            // Group 0 gets -0.9 and group 2 gets -0.6, so the order of the men up the pitch
            // follows from their groups.
            const float d = -0.9f + 0.15f * (float)g;
            const float curve[8] = {d, d, d, d, d, d, -1.0f, 1.0f};
            TeamShape_SetDepthCurve(g, curve);
        }
        for (int t = 0; t < 2; t++)
            for (int s = 0; s < 11; s++) {
                MatchEntities_SetManActive(ManRef{t, s}, 1);
                // Spots in a line along z, 3 m apart, at x = 10.
                SetTarget(t, s, 10.0f, -15.0f + 3.0f * (float)s);
            }
        // The list is built from the active flags, so it has to come after the loop that sets
        // them.
        MatchEntities_BuildActiveList();
        SetPieceState_Reset();
        SetPieceState_SetTeam(0);
        s_teamId = 0;
        SetPieceChoice_SetSideTeamQuery(SideTeam);
        // Read after the match is initialised, since the sign belongs to the match state.
        sign0 = MatchEntities_GetAttackSign(0);
    }
    void TearDown() override
    {
        // Takes the query out again, so that nothing run after this test calls it.
        SetPieceChoice_SetSideTeamQuery(nullptr);
        for (int g = 0; g <= SHAPE_GROUP_ATT; g++) TeamShape_SetDepthCurve(g, saved[g]);
    }
    float saved[SHAPE_GROUP_ATT + 1][8];

    // Moves the spot a man is given for the set piece, not the man himself. The nearest-man
    // searches measure to these spots.
    static void SetTarget(int team, int slot, float x, float z)
    {
        const Vector4 v = {x, 0.0f, z, 1.0f};
        SetPiecePos_SetManTarget(&v, team, slot);
    }
    static void SetBall(float x, float z)
    {
        const Vector4 v = {x, 0.11f, z, 1.0f};
        SetPieceState_SetBallSpot(&v);
    }
    // Clears the flag and rebuilds the active list in one step, as the list would otherwise still
    // hold the man.
    static void Inactive(int team, int slot)
    {
        MatchEntities_SetManActive(ManRef{team, slot}, 0);
        MatchEntities_BuildActiveList();
    }
};

TEST_F(SetPieceChoiceTest, KeeperTakesGoalKicksAndBallInHandsWithNoReceiver)
{
    for (int type : {RESTART_GOAL_KICK, RESTART_KEEPER_HOLDS}) {
        // Taker 7 and receiver 4 are left-over values on purpose: the choice has to overwrite
        // both, the receiver with -1 for none.
        SetPieceState_SetTaker(7);
        SetPieceState_SetReceiver(4);
        SetPieceState_SetRestartType(type);
        SetPieceChoice_ChooseTaker();
        EXPECT_EQ(SetPieceState_GetTaker(), 0) << type;
        EXPECT_EQ(SetPieceState_GetReceiver(), -1) << type;
    }
}

TEST_F(SetPieceChoiceTest, TypesWithoutARuleLeaveTakerAndReceiverAlone)
{
    for (int type : {RESTART_NONE, RESTART_NEVER_SET, RESTART_KICKOFF_PERIOD_2}) {
        SetPieceState_SetTaker(7);
        SetPieceState_SetReceiver(4);
        // The same left-over 7 and 4 as in the test above, but here they have to survive the call.
        SetPieceState_SetRestartType(type);
        SetPieceChoice_ChooseTaker();
        EXPECT_EQ(SetPieceState_GetTaker(), 7) << type;
        EXPECT_EQ(SetPieceState_GetReceiver(), 4) << type;
    }
}

TEST_F(SetPieceChoiceTest, ReceiverTypes)
{
    // The types are given as plain numbers, so renumbering the restart types breaks this table.
    const struct {
        int type, has;
    } cases[] = {{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 0}, {8, 0}, {9, 0}, {10, 0}, {11, 0}};
    for (const auto &c : cases) EXPECT_EQ(SetPieceChoice_HasReceiver(c.type), c.has) << c.type;
}

TEST_F(SetPieceChoiceTest, AttackSideFollowsTheAttackSignAndNeverHoldsOnTheLongAxis)
{
    // The side is read from z. With a positive sign team 0 holds z = 5 and team 1 holds z = -5,
    // and a negative sign swaps them. z = 0 belongs to neither.
    const Vector4 plus = {0, 0, 5, 1}, minus = {0, 0, -5, 1}, axis = {0, 0, 0, 1};
    EXPECT_EQ(SetPieceChoice_IsAttackSide(0, &plus), sign0 > 0 ? 1 : 0);
    EXPECT_EQ(SetPieceChoice_IsAttackSide(0, &minus), sign0 > 0 ? 0 : 1);
    EXPECT_EQ(SetPieceChoice_IsAttackSide(1, &plus), sign0 > 0 ? 0 : 1);
    EXPECT_EQ(SetPieceChoice_IsAttackSide(0, &axis), 0);
    EXPECT_EQ(SetPieceChoice_IsAttackSide(1, &axis), 0);
}

TEST_F(SetPieceChoiceTest, NearestBySpotSkipsTakerKeeperAndInactiveMenAsAsked)
{
    SetTarget(0, 0, 30.0f, 0.0f);
    SetTarget(0, 4, 29.0f, 0.0f);
    SetTarget(0, 6, 29.0f, 0.0f); // a tie with 4: the first scanned wins
    const Vector4 point = {30.0f, 0.0f, 0.0f, 1.0f};
    // The last two arguments let the keeper count and leave the taker out. The keeper's spot is on
    // the point itself, so he wins as soon as he is let in.
    EXPECT_EQ(SetPieceChoice_NearestBySpot(&point, 0, 1, 0), 0);
    EXPECT_EQ(SetPieceChoice_NearestBySpot(&point, 0, 0, 0), 4);
    SetPieceState_SetTaker(4);
    EXPECT_EQ(SetPieceChoice_NearestBySpot(&point, 0, 0, 1), 6);
    EXPECT_EQ(SetPieceChoice_NearestBySpot(&point, 0, 0, 0), 4) << "the taker counts unless skipped";
    Inactive(0, 6);
    EXPECT_EQ(SetPieceChoice_NearestBySpot(&point, 0, 0, 1), 6) << "inactive men count in the plain form";
    // Man 4 is skipped as the taker and man 6 is inactive, so the choice falls to the men left in
    // the line at x = 10.
    const int active = SetPieceChoice_NearestActiveBySpot(&point, 0, 0, 1);
    EXPECT_NE(active, 6);
    EXPECT_NE(active, 4);
    EXPECT_EQ(SetPieceChoice_NearestActiveBySpot(nullptr, 0, 0, 0), -1);
}

TEST_F(SetPieceChoiceTest, FarFreeKickInOwnBoxIsTheKeepersOutsideItTheNearestMans)
{
    SetPieceState_SetRestartType(RESTART_FREE_KICK);
    // Own box: 40 m toward the team's own goal, 10 m off the axis.
    SetBall(-sign0 * 40.0f, 10.0f);
    // Man 3 is 1 m from the ball and would be the nearest outfield man, yet the keeper takes it.
    SetTarget(0, 3, -sign0 * 40.0f, 9.0f);
    SetPieceChoice_ChooseTaker();
    EXPECT_EQ(SetPieceState_GetTaker(), 0);
    s_teamId = 9000; // the attribute rule never applies to the keeper
    SetPieceChoice_ChooseTaker();
    EXPECT_EQ(SetPieceState_GetTaker(), 0);
    s_teamId = 0;
    // 30 m is short of the box's front edge, which lies between 35.8 and 35.83, so the nearest-man
    // rule applies.
    SetBall(-sign0 * 30.0f, 10.0f);
    SetTarget(0, 3, -sign0 * 30.0f, 9.0f);
    SetPieceChoice_ChooseTaker();
    EXPECT_EQ(SetPieceState_GetTaker(), 3);
    // Choosing the taker names no receiver for this type. That is the work of
    // SetPieceChoice_ChooseReceiver.
    EXPECT_EQ(SetPieceState_GetReceiver(), -1);
}

TEST_F(SetPieceChoiceTest, OwnBoxRegionEdges)
{
    const struct {
        float x, z;
        int in;
    } cases[] = {{35.83f, 0, 1}, {35.8f, 0, 0}, {52.0f, 16.63f, 1}, {52.0f, -16.7f, 0}, {-40.0f, 0, 0}};
    for (const auto &c : cases) {
        // A positive x in the table means toward the team's own goal. The last case lies at the
        // other end of the pitch and is therefore outside.
        const Vector4 p = {-sign0 * c.x, 0, c.z, 1};
        EXPECT_EQ(SetPieceChoice_IsInOwnBox(0, &p), c.in) << c.x << " " << c.z;
    }
}

TEST_F(SetPieceChoiceTest, AttributeRuleOnlyForAttributeLedTeamIds)
{
    // Attributes are stored by side and not by team, so the team is translated first.
    const int side = MatchEntities_TeamToSide(0);
    for (int slot = 1; slot <= 10; slot++)
        for (int a : {CHOICEATTR_FREE_KICK, CHOICEATTR_CROSSING, CHOICEATTR_FINISHING})
            MatchPlayer_SetAttribute(side, slot, a, 10);
    MatchPlayer_SetAttribute(side, 8, CHOICEATTR_CROSSING, 90);
    MatchPlayer_SetAttribute(side, 8, CHOICEATTR_FINISHING, 91); // mean 90 (truncated)
    MatchPlayer_SetAttribute(side, 5, CHOICEATTR_CROSSING, 91);
    MatchPlayer_SetAttribute(side, 5, CHOICEATTR_FINISHING, 90); // mean 90 too: 5 comes first
    // Ids from 0 to 8999 give back the fallback slot passed in, here 2. From 9000 up, and for
    // negative ids, the best mean decides.
    const struct {
        int32_t id;
        int expected;
    } cases[] = {{0, 2}, {8999, 2}, {9000, 5}, {123456, 5}, {-1, 5}, {-100, 5}};
    for (const auto &c : cases) {
        s_teamId = c.id;
        EXPECT_EQ(SetPieceChoice_ByAttributes(0, 2, CHOICEATTR_CROSSING, CHOICEATTR_FINISHING), c.expected) << c.id;
    }
    s_teamId = 9000;
    Inactive(0, 5);
    EXPECT_EQ(SetPieceChoice_ByAttributes(0, 2, CHOICEATTR_CROSSING, CHOICEATTR_FINISHING), 8) << "active men only";
}

TEST_F(SetPieceChoiceTest, KickOffTakersAreTheTwoFurthestForwardActiveMen)
{
    SetPieceState_SetRestartType(RESTART_KICKOFF_AFTER_GOAL);
    SetPieceChoice_ChooseTaker();
    const int taker = SetPieceState_GetTaker(), receiver = SetPieceState_GetReceiver();
    ASSERT_GE(taker, 1);
    ASSERT_GE(receiver, 1);
    EXPECT_NE(taker, receiver);
    const Vector4 centre = {0, 0, 0, 1};
    Vector4 t, r;
    TeamShape_GetSpot(&t, &centre, 0, taker, SHAPESPOT_SET_PIECE);
    TeamShape_GetSpot(&r, &centre, 0, receiver, SHAPESPOT_SET_PIECE);
    for (int slot = 0; slot < 11; slot++) {
        if (slot == taker || slot == receiver) continue;
        Vector4 s;
        TeamShape_GetSpot(&s, &centre, 0, slot, SHAPESPOT_SET_PIECE);
        // Compares plain x without sign0, so it relies on a larger x being further forward for
        // team 0. Ties are allowed.
        EXPECT_LE(s.x, r.x) << "slot " << slot;
    }
    EXPECT_GE(t.x, r.x);
    // Without the taker the receiver moves up and somebody else joins him.
    Inactive(0, taker);
    SetPieceChoice_ChooseTaker();
    // The second furthest man steps up to taker, and a new outfield man has to fill his place.
    EXPECT_EQ(SetPieceState_GetTaker(), receiver);
    EXPECT_NE(SetPieceState_GetReceiver(), receiver);
    EXPECT_NE(SetPieceState_GetReceiver(), taker);
    EXPECT_GE(SetPieceState_GetReceiver(), 1);
}

TEST_F(SetPieceChoiceTest, KickOffWithOneOutfieldManLeftHasNoReceiver)
{
    for (int slot = 0; slot < 11; slot++)
        if (slot != 9) MatchEntities_SetManActive(ManRef{0, slot}, 0);
    MatchEntities_BuildActiveList();
    // -2 is neither a slot nor the -1 for none, so the checks show that the call writes both
    // values.
    int taker = -2, receiver = -2;
    SetPieceChoice_KickOffTakers(0, &taker, &receiver);
    EXPECT_EQ(taker, 9);
    EXPECT_EQ(receiver, -1);
}

TEST_F(SetPieceChoiceTest, NearFreeKickReceiverStandsInForAnInactiveNearestMan)
{
    SetPieceState_SetRestartType(RESTART_FREE_KICK_NEAR);
    SetBall(sign0 * 30.0f, 0.0f);
    SetPieceState_SetTaker(9);
    // Man 7 is 1 m from the ball and man 6 is 5 m away. The rest stay on the line at x = 10,
    // further off.
    SetTarget(0, 7, sign0 * 29.0f, 0.0f);
    SetTarget(0, 6, sign0 * 25.0f, 0.0f);
    SetPieceChoice_ChooseReceiver(0);
    EXPECT_EQ(SetPieceState_GetReceiver(), 7);
    Inactive(0, 7);
    SetPieceChoice_ChooseReceiver(0);
    EXPECT_EQ(SetPieceState_GetReceiver(), 6);
    Vector4 target;
    SetPiecePos_GetManTarget(&target, 0, 6);
    EXPECT_FLOAT_EQ(target.x, sign0 * 29.0f) << "he takes the inactive man's spot";
}

TEST_F(SetPieceChoiceTest, CornerAndThrowInReceiverAndSecondManOfTheOtherTeam)
{
    for (int type : {RESTART_CORNER, RESTART_THROW_IN}) {
        SetPieceState_SetRestartType(type);
        SetBall(sign0 * 51.0f, 33.0f);
        SetPieceState_SetTaker(3);
        // The taker's spot is on the ball, so a search that forgot to skip him would name him as
        // receiver.
        SetTarget(0, 3, sign0 * 51.0f, 33.0f);
        SetTarget(0, 5, sign0 * 45.0f, 30.0f);
        SetTarget(1, 0, sign0 * 50.0f, 33.0f); // the other keeper never counts
        // He is the nearest outfield man of team 1 by either measure: about 7.6 m from the ball
        // and 1 m from the receiver.
        SetTarget(1, 2, sign0 * 44.0f, 30.0f);
        SetPieceChoice_ChooseReceiver(0);
        EXPECT_EQ(SetPieceState_GetReceiver(), 5) << type;
        EXPECT_EQ(SetPieceState_GetSecondTaker(), 2) << type;
    }
}

TEST_F(SetPieceChoiceTest, FarFreeKickReceiverIsNearestTheShiftedPoint)
{
    SetPieceState_SetRestartType(RESTART_FREE_KICK);
    SetBall(0.0f, 10.0f);
    SetPieceState_SetTaker(2);
    // 3 m forward and 3 m toward the axis: (3 sign, 7).
    SetTarget(0, 4, sign0 * 3.0f, 7.0f);
    // Man 5 is half a metre from the ball but about 4.6 m from the shifted point, so he would win
    // if the search went from the ball. The taker shares man 4's spot and has to be skipped.
    SetTarget(0, 5, 0.0f, 10.5f);
    SetTarget(0, 2, sign0 * 3.0f, 7.0f);
    SetPieceChoice_ChooseReceiver(0);
    EXPECT_EQ(SetPieceState_GetReceiver(), 4);
}

} // namespace
