/*
 * Drives the set piece state through its setters and Begin, then reads back steps, angles, the
 * kick record and timers. A test picks a restart type plus the corner, team or ball spot it
 * depends on, and Begin derives the aim from them, so Begin comes after the setters. The state is
 * global, and the fixture starts each test from Init. The z sign and the game camera switch belong
 * to other modules, so a test that changes one also sets it again afterwards.
 */
#include "game/actions/KickExec.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchEntities.h"
#include "game/match/SetPieceState.h"
#include "game/rules/BallOut.h"
#include "game/common/Tweak.h"

#include <gtest/gtest.h>
#include <cmath>

namespace {
constexpr float kPi = 3.14159265358979f;

class SetPieceStateTest : public testing::Test {
protected:
    void SetUp() override
    {
        FrameTiming_Init();
        MatchEntities_Reset();
        SetPieceState_Init();
    }
};
} // namespace

TEST_F(SetPieceStateTest, InitValues)
{
    EXPECT_EQ(SetPieceState_GetTakeStep(), 6);
    EXPECT_EQ(SetPieceState_GetPenaltyStep(), 3);
    EXPECT_EQ(SetPieceState_GetKickOffStep(), 4);
    // Corner 4 is outside the quadrants 0 to 3, so after Init no corner is chosen.
    EXPECT_EQ(SetPieceState_GetCorner(), 4);
    EXPECT_EQ(SetPieceState_GetCameraMode(), 4);
    EXPECT_EQ(SetPieceState_GetKickKind(), 16);
    EXPECT_EQ(SetPieceState_GetKickClass(), 9);
    EXPECT_EQ(SetPieceState_GetTeam(), -1);
    EXPECT_FLOAT_EQ(SetPieceState_GetTweaks()[26], 5.0f);
    EXPECT_FLOAT_EQ(SetPieceState_GetTweaks()[35], 80.0f * kPi / 180.0f);
    EXPECT_EQ(SetPieceState_GetControlFlags()->words[1], 1);
}

// A new match forgets the last match's kick: a computer taker steers his aim
// toward the kick record before he chooses his own kick.
TEST_F(SetPieceStateTest, InitForgetsTheLastMatchsKickAndAim)
{
    SetPieceState_SetKickParams(SETPIECEKICK_NONE, 1.19f, 20.0f, 0.5f, 0.25f);
    SetPieceState_SetAimAngle(1.19f);
    SetPieceState_Init();
    SetPieceKick k{};
    SetPieceState_GetKickParams(&k);
    EXPECT_EQ(k.direction, 0.0f);
    EXPECT_EQ(k.power, 0.0f);
    EXPECT_EQ(k.shape1, 0.0f);
    EXPECT_EQ(SetPieceState_GetAimAngle(), 0.0f);
}

TEST_F(SetPieceStateTest, RestartTypeSetsCameraAndSteps)
{
    struct Case {
        int type, camera, take, penalty;
    } cases[] = {{7, 3, 6, 0}, {5, 0, 0, 3}, {8, 2, 6, 3}, {1, 1, 6, 3}, {10, 1, 6, 3}};
    for (const Case &c : cases) {
        // Reset comes first, so that a step zeroed by one case, such as the penalty step of type
        // 7, does not reach the next, which expects 3.
        SetPieceState_Reset();
        SetPieceState_SetRestartType(c.type);
        EXPECT_EQ(SetPieceState_GetCameraMode(), c.camera) << c.type;
        EXPECT_EQ(SetPieceState_GetTakeStep(), c.take) << c.type;
        EXPECT_EQ(SetPieceState_GetPenaltyStep(), c.penalty) << c.type;
    }
}

TEST_F(SetPieceStateTest, CornerQuadrantsAndUnknownQuadrant)
{
    // 40 degrees is about 0.698 rad. Quadrant 0 has its base at -130 degrees and adds 0.268 rad,
    // giving an aim of about -2.001; quadrant 1 mirrors it at +130 degrees and subtracts.
    // Quadrants 2 and 3 do the same around +50 and -50 degrees.
    float half = 40.0f * kPi / 180.0f;
    struct Case {
        int quadrant;
        float base, aim;
    } cases[] = {{0, -kPi / 2 - half, -kPi / 2 - half + 0.268f},
                 {1, kPi / 2 + half, kPi / 2 + half - 0.268f},
                 {2, kPi / 2 - half, kPi / 2 - half + 0.268f},
                 {3, half - kPi / 2, half - kPi / 2 - 0.268f}};
    for (const Case &c : cases) {
        SetPieceState_SetRestartType(RESTART_CORNER);
        SetPieceState_SetCorner(c.quadrant);
        SetPieceState_Begin();
        EXPECT_FLOAT_EQ(SetPieceState_GetAimBase(), c.base) << c.quadrant;
        EXPECT_FLOAT_EQ(SetPieceState_GetAimAngle(), c.aim) << c.quadrant;
        EXPECT_FLOAT_EQ(SetPieceState_GetAimRange(), half);
        EXPECT_FLOAT_EQ(KickExec_GetSetPieceAim(), c.base);
    }
    // The angle still holds quadrant 3's aim; corner 4 matches no quadrant, so Begin has to leave
    // it alone.
    float before = SetPieceState_GetAimAngle();
    SetPieceState_SetCorner(4);
    SetPieceState_Begin();
    EXPECT_EQ(SetPieceState_GetAimAngle(), before);
}

TEST_F(SetPieceStateTest, GoalKickAndPenaltyAimByAttackSign)
{
    for (int team = 0; team < 2; team++) {
        SetPieceState_SetTeam(team);
        SetPieceState_SetRestartType(RESTART_GOAL_KICK);
        SetPieceState_Begin();
        float expected = team == 0 ? 0.0f : -kPi; // sector 4 is +x, sector 12 is -x
        // pi and -pi are the same direction, so only the size is compared.
        EXPECT_NEAR(std::fabs(SetPieceState_GetAimAngle()), std::fabs(expected), 1e-5f) << team;
        SetPieceState_SetRestartType(RESTART_PENALTY);
        SetPieceState_Begin();
        EXPECT_FLOAT_EQ(SetPieceState_GetAimAngle(), team == 0 ? 0.0f : kPi);
        EXPECT_EQ(SetPieceState_GetKickClass(), 7);
        EXPECT_FLOAT_EQ(SetPieceState_GetCountdown(), 3.0f);
        SetPiecePenalty p;
        SetPieceState_GetPenaltyRecord(&p);
        EXPECT_EQ(p.keeperTeam, 1 - team);
        EXPECT_EQ(p.attackSign, team == 0 ? 1 : -1);
    }
}

TEST_F(SetPieceStateTest, ThrowInAimsAtGoalWithTheSideBase)
{
    SetPieceState_SetTeam(0);
    // The spot lies 10 short of x = 52.46 and 10 to the side of z = 0, so the line to that point
    // has dx = 10 and dz = -10, and the aim is atan2(-10, 10) = -pi/4.
    Vector4 spot = {52.46f - 10.0f, 0, 10.0f, 1};
    SetPieceState_SetBallSpot(&spot);
    BallOut_SetZSign(1);
    SetPieceState_SetRestartType(RESTART_THROW_IN);
    SetPieceState_Begin();
    EXPECT_NEAR(SetPieceState_GetAimAngle(), -kPi / 4, 1e-5f);
    EXPECT_NEAR(SetPieceState_GetAimBase(), -kPi / 2, 1e-5f); // sector 8
    float a, b;
    SetPieceState_GetKickShape(&a, &b);
    EXPECT_EQ(b, 1.0f);
    SetPieceState_GetKickShapeNormalised(&a, &b);
    EXPECT_FLOAT_EQ(a, 1.0f / 2.1f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    BallOut_SetZSign(0);
}

TEST_F(SetPieceStateTest, AimSmoothingGoesTheShortWayRoundPi)
{
    SetPieceState_SetRestartType(RESTART_FREE_KICK);
    SetPieceState_Begin();
    // The next three calls leave the target at -3.0 and the angle at 3.0. The short way across pi
    // is 2 * pi - 6, about 0.283 rad; the long way through zero is 6.
    SetPieceState_SetAimAngle(-3.0f); // angle and target, with the game camera on
    g_tweak.useGameCamera = 0;
    SetPieceState_SetAimAngle(3.0f); // the angle alone
    g_tweak.useGameCamera = 1;
    bool movedUp = false;
    for (int i = 0; i < 200; i++) {
        SetPieceState_TickElapsed();
        float a = SetPieceState_GetAimAngle();
        ASSERT_TRUE(a >= 3.0f - 1e-4f || a <= -3.0f + 1e-4f) << "through zero at tick " << i << ": " << a;
        // Catches smoothing that jumps to the target instead of passing through the values between
        // 3.0 and pi.
        if (a > 3.0f) movedUp = true;
    }
    EXPECT_TRUE(movedUp);
    EXPECT_NEAR(SetPieceState_GetAimAngle(), -3.0f, 0.01f);
    EXPECT_FLOAT_EQ(KickExec_GetSetPieceAim(), -3.0f);
}

TEST_F(SetPieceStateTest, DelaysAndCountdown)
{
    SetPieceState_SetDelay(0);
    EXPECT_FALSE(SetPieceState_IsDelayActive());
    // A delay is rounded up to whole frames: 1 ms lasts one tick, and 57 ms, just over two frames,
    // lasts three.
    SetPieceState_SetDelay(1);
    EXPECT_TRUE(SetPieceState_IsDelayActive());
    SetPieceState_TickDelay();
    EXPECT_FALSE(SetPieceState_IsDelayActive());
    SetPieceState_SetDelay(57); // 3 frames of 28 ms
    SetPieceState_TickDelay();
    SetPieceState_TickDelay();
    EXPECT_TRUE(SetPieceState_IsDelayActive());
    SetPieceState_TickDelay();
    EXPECT_FALSE(SetPieceState_IsDelayActive());

    // 0.05 s less 0.028 is 0.022, then -0.006. The countdown may end below zero by less than a
    // frame, and once it is there a further tick changes nothing.
    SetPieceState_SetCountdown(0.05f);
    SetPieceState_TickCountdown();
    float c = SetPieceState_TickCountdown();
    EXPECT_LT(c, 0.0f);
    EXPECT_GT(c, -0.028f - 1e-6f);
    EXPECT_EQ(SetPieceState_TickCountdown(), c);
}

TEST_F(SetPieceStateTest, KickStylesAndFlaggedMen)
{
    const int styles[12] = {0, 0, 1, 0, 1, 1, 4, 4, 0, 0, 0, 3};
    for (int t = 0; t < 12; t++) EXPECT_EQ(SetPieceState_KickStyleForType(t), styles[t]) << t;
    SetPieceState_FlagManA(4);
    EXPECT_TRUE(SetPieceState_IsFlaggedMan(4));
    EXPECT_FALSE(SetPieceState_IsFlaggedMan(5));
    SetPieceState_ClearFlaggedMen();
    EXPECT_FALSE(SetPieceState_IsFlaggedMan(4));
    EXPECT_FALSE(SetPieceState_IsPenaltySituation());
    SetPieceState_SetRestartType(RESTART_PENALTY);
    SetPieceState_SetInProgress(1);
    EXPECT_TRUE(SetPieceState_IsPenaltySituation());
    EXPECT_FALSE(SetPieceState_CanAim()); // "Show ball" is off
}
