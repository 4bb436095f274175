#include "game/match/PitchGrid.h"

#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"

#include <gtest/gtest.h>

namespace {

class PitchGridTest : public testing::Test {
protected:
    void SetUp() override
    {
        MatchEntities_Reset();
        // Every man 9 m from the next, well away from the ball.
        for (int t = 0; t < 2; t++)
            for (int s = 0; s < 11; s++)
                Footballer_Reset(Man(t, s), ManRef{t, s}, -50.0f + 9.0f * (float)s, 0.0f, -30.0f + 20.0f * (float)t);
        Vector4 ball = {0, 0.11f, 33.0f, 1};
        Ball_Reset(MatchEntities_GetBall(), &ball);
        PitchGrid_Init();
    }

    static Footballer *Man(int team, int slot) { return MatchEntities_GetMan(team, slot); }

    static void Place(int team, int slot, float x, float z)
    {
        Vector4 p = {x, 0.0f, z, 1.0f};
        Footballer_SetPosition(Man(team, slot), &p);
    }
};

} // namespace

TEST_F(PitchGridTest, CellsAtThePitchEdges)
{
    struct Case {
        float x, z;
        int valid, i, j;
    } cases[] = {
        {52.46f, 0.0f, 1, 20, 6},      {52.5f, 0.0f, 0, 0, 0},        {-52.46f, -34.8025f, 1, 0, 0},
        {-52.47f, 0.0f, 0, 0, 0},      {0.0f, 34.8025f, 1, 10, 13},   {0.0f, 34.9f, 0, 0, 0},
        {0.0f, 0.0f, 1, 10, 6},        {-47.46f, -29.8025f, 1, 1, 1}, {52.46f, 34.8025f, 1, 20, 13},
    };
    for (const Case &c : cases) {
        Vector4 p = {c.x, 0.0f, c.z, 1.0f};
        PitchGridCell cell;
        PitchGrid_CellOf(&p, &cell);
        EXPECT_EQ(cell.valid, c.valid) << c.x << ", " << c.z;
        if (c.valid) {
            EXPECT_EQ(cell.i, c.i) << c.x;
            EXPECT_EQ(cell.j, c.j) << c.z;
        }
    }
    Vector4 origin = PitchGrid_GetCorner(0, 0);
    EXPECT_FLOAT_EQ(origin.x, -52.46f);
    EXPECT_FLOAT_EQ(origin.z, -34.8025f);
    Vector4 last = PitchGrid_GetCorner(20, 13);
    EXPECT_FLOAT_EQ(last.x, -52.46f + 100.0f);
    EXPECT_FLOAT_EQ(last.z, -34.8025f + 65.0f);
}

TEST_F(PitchGridTest, NeighboursFoundColumnsThenRowsThenListOrder)
{
    // Man (0, 0) in cell (10, 6); three men within 1 m of him: one further
    // down his own cell's column (row 6), one in row 7 of his column, one in
    // column 11. The column-11 man is found last and left out.
    Place(0, 0, 2.3f, -1.0f);
    Place(1, 5, 2.9f, -1.0f); // column 11, row 6
    Place(1, 3, 2.0f, 0.3f);  // column 10, row 7
    Place(1, 4, 1.9f, -1.5f); // column 10, row 6
    PitchGrid_Update();

    ManRef me = {0, 0};
    ASSERT_EQ(PitchGrid_GetNeighbourCount(me), 2);
    EXPECT_EQ(PitchGrid_GetNeighbour(me, 0).slot, 4);
    EXPECT_EQ(PitchGrid_GetNeighbour(me, 0).team, 1);
    EXPECT_EQ(PitchGrid_GetNeighbour(me, 1).slot, 3);
    EXPECT_EQ(PitchGrid_GetNeighbour(me, 2).slot, -1);

    // In one cell, the list order (the active list's) decides.
    Place(0, 0, -20.0f, 10.0f);
    Place(1, 2, -20.5f, 10.0f);
    Place(0, 7, -19.5f, 10.0f);
    Place(1, 1, -20.0f, 9.6f);
    PitchGrid_Update();
    ASSERT_EQ(PitchGrid_GetNeighbourCount(me), 2);
    EXPECT_EQ(PitchGrid_GetNeighbour(me, 0).team, 0);
    EXPECT_EQ(PitchGrid_GetNeighbour(me, 0).slot, 7);
    EXPECT_EQ(PitchGrid_GetNeighbour(me, 1).team, 1);
    EXPECT_EQ(PitchGrid_GetNeighbour(me, 1).slot, 1);
    // Nobody counts himself, and 1.5 m is not close.
    Place(0, 3, 40.0f, 0.0f);
    Place(0, 4, 41.5f, 0.0f);
    PitchGrid_Update();
    EXPECT_EQ(PitchGrid_GetNeighbourCount(ManRef{0, 3}), 0);
}

TEST_F(PitchGridTest, CrowdedCellKeepsNineAndTheLast)
{
    // Team 0's eleven men in cell (10, 6): slot 9 in its far corner, the
    // others bunched in the near corner.
    for (int s = 0; s < 11; s++) Place(0, s, -2.3f + 0.02f * (float)s, -4.7f + 0.02f * (float)s);
    Place(0, 9, 2.4f, 0.0f);
    Place(1, 0, 2.9f, 0.5f); // cell (11, 7), 0.7 m from slot 9
    PitchGrid_Update();

    EXPECT_EQ(PitchGrid_GetCellCount(10, 6), 11);
    for (int k = 0; k < 9; k++) EXPECT_EQ(PitchGrid_GetCellMan(10, 6, k).slot, k);
    EXPECT_EQ(PitchGrid_GetCellMan(10, 6, 9).slot, 10);
    // Slot 9 was overwritten in the list: the man beside him does not see
    // him, while he, searching from his own cell, sees that man.
    EXPECT_EQ(PitchGrid_GetNeighbourCount(ManRef{1, 0}), 0);
    ASSERT_EQ(PitchGrid_GetNeighbourCount(ManRef{0, 9}), 1);
    EXPECT_EQ(PitchGrid_GetNeighbour(ManRef{0, 9}, 0).team, 1);
    EXPECT_EQ(PitchGrid_GetNeighbourCount(ManRef{0, 4}), 2);
}

TEST_F(PitchGridTest, NearBallSkipsTheHolderAndTheToucher)
{
    Vector4 ball = {0, 0.11f, 0, 1};
    Ball_Place(MatchEntities_GetBall(), &ball);
    Place(0, 1, 1.0f, 0.0f);
    Footballer_SetHasBall(Man(0, 1));
    Place(0, 2, 0.0f, 1.0f);
    Footballer_SetTouchedBall(Man(0, 2), 1);
    Place(1, 1, -1.0f, -1.0f);
    Place(1, 2, 2.5f, 0.0f); // exactly 2.5 m: not near
    Place(1, 3, -2.47f, 0.0f); // next column, within 2.5 m
    PitchGrid_Update();

    EXPECT_EQ(PitchGrid_IsNearBall(ManRef{0, 1}), 0);
    EXPECT_EQ(PitchGrid_IsNearBall(ManRef{0, 2}), 0);
    EXPECT_EQ(PitchGrid_IsNearBall(ManRef{1, 1}), 1);
    EXPECT_EQ(PitchGrid_IsNearBall(ManRef{1, 2}), 0);
    EXPECT_EQ(PitchGrid_IsNearBall(ManRef{1, 3}), 1);

    // The flags are rebuilt each tick; a ball off the grid flags nobody.
    Vector4 out = {60.0f, 0.11f, 0, 1};
    Ball_Place(MatchEntities_GetBall(), &out);
    PitchGrid_Update();
    EXPECT_EQ(PitchGrid_IsNearBall(ManRef{1, 1}), 0);
}

TEST_F(PitchGridTest, ManOffTheGridKeepsHisLastCell)
{
    Place(0, 5, 10.0f, 10.0f);
    PitchGrid_Update();
    int i = -1, j = -1;
    ASSERT_EQ(PitchGrid_GetManCell(ManRef{0, 5}, &i, &j), 1);
    EXPECT_EQ(i, 12);
    EXPECT_EQ(j, 8);
    EXPECT_EQ(PitchGrid_GetCellCount(12, 8), 1);

    Place(0, 5, 53.0f, 10.0f);
    PitchGrid_Update();
    PitchGrid_GetManCell(ManRef{0, 5}, &i, &j);
    EXPECT_EQ(i, 12);
    EXPECT_EQ(j, 8);
    EXPECT_EQ(PitchGrid_GetCellCount(12, 8), 0);
    EXPECT_EQ(PitchGrid_GetNeighbourCount(ManRef{5, 0}), 0);
    EXPECT_EQ(PitchGrid_GetCellCount(21, 0), 0);
}
