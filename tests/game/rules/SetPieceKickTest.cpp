// The set-piece kick model: power and loft tables, the prediction from the
// restart kick parameters, and the trial record's loft conversion.
#include "game/match/BallTypes.h"
#include "game/match/SetPieceState.h"
#include "game/rules/SetPieceKick.h"

#include <gtest/gtest.h>

namespace {

constexpr float DEG1 = 0.0174533f;

class SetPieceKickModel : public ::testing::Test {
  protected:
    void SetUp() override
    {
        SetPieceState_Reset();
        SetPieceState_Init();
    }
};

TEST_F(SetPieceKickModel, TablesGivePowerAndElevation)
{
    struct Case {
        int table;
        float p, l, power, elevation;
    } cases[] = {
        // Free kick: 20 + 39 p; elevation from loft and power.
        {SETPIECEKICK_TABLE_FREE_KICK, 0.5f, 0.5f, 39.5f, 0.0699877f + 0.0845437f * 0.5f + 0.289986f * 0.5f},
        // Corner: "Min/Max Kick Power" 5 + 50 p.
        {SETPIECEKICK_TABLE_CORNER, 1.0f, 0.0f, 55.0f, 0.0699877f + 0.261799f},
        // Goal kick: the corner table with span 45.
        {SETPIECEKICK_TABLE_GOAL_KICK, 1.0f, 1.0f, 50.0f, 0.261799f + 0.261799f},
        // Throw: 10 + 30 p at a fixed elevation.
        {SETPIECEKICK_TABLE_THROW, 0.5f, 1.0f, 25.0f, 0.200713f},
    };
    for (const Case &c : cases) {
        float power = 0.0f, elevation = 0.0f;
        SetPieceKick_PowerAndElevation(c.p, c.l, c.table, &power, &elevation);
        EXPECT_NEAR(power, c.power, 1e-4f) << "table " << c.table;
        EXPECT_NEAR(elevation, c.elevation, 1e-4f) << "table " << c.table;
    }
}

TEST_F(SetPieceKickModel, FreeKickElevationNeverBelowOneDegree)
{
    // The lowest shape (loft input -1) would give about 0.8 degrees.
    SetPieceState_SetKickParams(SETPIECEKICK_FREE_KICK, 0.3f, 0.0f, 0.0f, -1.0f);
    KickParams k{};
    EXPECT_EQ(SetPieceKick_BuildFromState(&k), 0);
    EXPECT_NEAR(k.elevation, DEG1, 1e-6f);
    EXPECT_FLOAT_EQ(k.direction, 0.3f);
    EXPECT_FLOAT_EQ(k.topspin, -0.004f);
}

TEST_F(SetPieceKickModel, GoalKickPredictionUsesTheCornerTable)
{
    SetPieceState_SetKickParams(SETPIECEKICK_GOAL_KICK, 0.0f, 0.5f, 0.0f, 1.0f);
    KickParams predicted{};
    SetPieceKick_BuildFromState(&predicted);
    float kickPower = 0.0f;
    SetPieceKick_PowerAndElevation(0.5f, 1.0f, SETPIECEKICK_TABLE_GOAL_KICK, &kickPower, nullptr);
    EXPECT_NEAR(predicted.power, 30.0f, 1e-4f); // 5 + 50 x 0.5
    EXPECT_NEAR(kickPower, 27.5f, 1e-4f);       // 5 + 45 x 0.5
}

TEST_F(SetPieceKickModel, PredictionBendAndShotStyleTopspin)
{
    SetPieceState_SetKickParams(SETPIECEKICK_FREE_KICK_SECOND, 0.0f, 0.5f, 0.5f, 0.4f);
    KickParams k{};
    EXPECT_EQ(SetPieceKick_BuildFromState(&k), SETPIECEKICK_SHOT_STYLE);
    EXPECT_NEAR(k.sidespin, -0.5f * SetPieceState_GetControlFlags()->word1, 1e-7f);
    // No taker: the bend attribute reads 0, the topspin is that of attribute 0.
    EXPECT_FLOAT_EQ(k.topspin, -0.001f);
}

TEST_F(SetPieceKickModel, TrialStoresLoftInputAndReadsTheFractionBack)
{
    SetPieceKick_StoreTrial(SETPIECEKICK_CORNER, 0.7f, 0.4f, -0.3f, 1.2f);
    SetPieceKick stored{};
    SetPieceState_GetKickParams(&stored);
    EXPECT_EQ(stored.kind, SETPIECEKICK_CORNER);
    EXPECT_NEAR(stored.shape2, 0.28f, 1e-6f);
    float power, loft, bend, direction;
    SetPieceKick_ReadKickRequest(&power, &loft, &bend, &direction);
    EXPECT_FLOAT_EQ(power, 0.7f);
    EXPECT_NEAR(loft, 0.4f, 1e-6f);
    EXPECT_FLOAT_EQ(bend, -0.3f);
    EXPECT_FLOAT_EQ(direction, 1.2f);

    SetPieceKick request{};
    SetPieceKick_WriteKickRequest(SETPIECEKICK_CORNER, 0.7f, 0.4f, -0.3f, 1.2f, &request);
    EXPECT_EQ(request.kind, stored.kind);
    EXPECT_FLOAT_EQ(request.shape2, stored.shape2);
}

} // namespace
