// The marker lists: wall men and corner men kept out of the marker set,
// and men out of play made up for by spare active men.
#include "game/rules/SetPieceSupport.h"
#include "tests/game/rules/SetPiecePosFixture.h"

#include "game/ai/TeamShape.h"
#include "game/match/SetPieceState.h"

#include <gtest/gtest.h>

namespace {

class SetPieceSupportTest : public SetPiecePosFixture {
protected:
    void SetUp() override
    {
        SetPiecePosFixture::SetUp();
        // Team 1 defends; its men's target x grows with the slot, so the
        // spare lists run in slot order.
        for (int s = 0; s < 11; s++) SetTarget(1, s, -50.0f + 2.0f * (float)s, (float)s);
    }
};

TEST_F(SetPieceSupportTest, WithEveryManActiveTheWallPassesThroughAndOnlyItsMenLoseTheirFlag)
{
    const int in[11] = {0, 1, 1, 1, 1, 1, 1, 0, 0, 1, 0};
    const int wall[3] = {6, 4, 5};
    int out[11], list[11], count = -1;
    SetPieceSupport_FilterWallList(1, in, wall, 3, out, list, &count);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(list[0], 6);
    EXPECT_EQ(list[1], 4);
    EXPECT_EQ(list[2], 5);
    const int expected[11] = {0, 1, 1, 1, 0, 0, 0, 0, 0, 1, 0};
    for (int s = 0; s < 11; s++) EXPECT_EQ(out[s], expected[s]) << s;
}

TEST_F(SetPieceSupportTest, AnInactiveWallManIsReplacedByTheNearestSpareUnflaggedMan)
{
    SetInactive(1, 4);
    const int in[11] = {0, 1, 1, 1, 1, 1, 1, 0, 0, 1, 0};
    const int wall[3] = {6, 4, 5};
    int out[11], list[11], count = -1;
    SetPieceSupport_FilterWallList(1, in, wall, 3, out, list, &count);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(list[0], 6);
    EXPECT_EQ(list[1], 5);
    EXPECT_EQ(list[2], 7); // unflagged, active, smallest target x
    // The flagged men stay markers; the wall men carry no flag.
    const int expected[11] = {0, 1, 1, 1, 0, 0, 0, 0, 0, 1, 0};
    for (int s = 0; s < 11; s++) EXPECT_EQ(out[s], expected[s]) << s;
    // With no unflagged man to spare, a flagged one joins the wall.
    const int allFlagged[11] = {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    SetPieceSupport_FilterWallList(1, allFlagged, wall, 3, out, list, &count);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(list[2], 1);
    EXPECT_EQ(out[1], 0);
}

TEST_F(SetPieceSupportTest, AnInactiveMarkerHandsHisPlaceToASpareMan)
{
    SetInactive(1, 9);
    const Vector4 missing = Target(1, 9);
    const int in[11] = {0, 1, 1, 0, 0, 0, 0, 0, 0, 1, 0};
    const int wall[2] = {5, 6};
    int out[11], list[11], count = -1;
    SetPieceSupport_FilterWallList(1, in, wall, 2, out, list, &count);
    ASSERT_EQ(count, 2);
    // Markers: the flagged active men, then one spare unflagged man for the
    // inactive marker; man 9 himself is dropped.
    const int expected[11] = {0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
    for (int s = 0; s < 11; s++) EXPECT_EQ(out[s], expected[s]) << s;
    EXPECT_FLOAT_EQ(Target(1, 3).x, missing.x);
    EXPECT_FLOAT_EQ(Target(1, 3).z, missing.z);
}

TEST_F(SetPieceSupportTest, CornerMenAreTheMenOfSlotsOneAndTwoOrTheirStandIns)
{
    const int man1 = TeamShape_GetManInSlot(1, 1), man2 = TeamShape_GetManInSlot(1, 2);
    ASSERT_GE(man1, 1);
    ASSERT_GE(man2, 1);
    int in[11] = {};
    for (int s = 1; s < 11; s++) in[s] = 1;
    int out[11];
    SetPieceState_ClearFlaggedMen();
    SetPieceSupport_AssignCornerMen(1, in, out);
    EXPECT_TRUE(SetPieceState_IsFlaggedMan(man1));
    EXPECT_TRUE(SetPieceState_IsFlaggedMan(man2));
    EXPECT_EQ(out[man1], 0);
    EXPECT_EQ(out[man2], 0);
    for (int s = 1; s < 11; s++)
        if (s != man1 && s != man2) EXPECT_EQ(out[s], 1) << s;

    // Slot 2's man out of play: the first spare unflagged active man (the
    // smallest target x) stands in his place as the second corner man.
    SetInactive(1, man2);
    const Vector4 place = Target(1, man2);
    int in2[11] = {};
    for (int s = 5; s < 11; s++) in2[s] = 1;
    SetPieceState_ClearFlaggedMen();
    SetPieceSupport_AssignCornerMen(1, in2, out);
    int standIn = -1;
    for (int s = 1; s < 11 && standIn < 0; s++)
        if (s != man1 && s != man2 && !in2[s]) standIn = s;
    ASSERT_GE(standIn, 1);
    EXPECT_TRUE(SetPieceState_IsFlaggedMan(man1));
    EXPECT_TRUE(SetPieceState_IsFlaggedMan(standIn));
    EXPECT_FALSE(SetPieceState_IsFlaggedMan(man2));
    EXPECT_FLOAT_EQ(Target(1, standIn).x, place.x);
    EXPECT_FLOAT_EQ(Target(1, standIn).z, place.z);
    EXPECT_EQ(out[standIn], 0);
}

} // namespace
