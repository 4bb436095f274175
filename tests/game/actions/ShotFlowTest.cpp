// The computer's holder shooting, chipping and power-kicking through the
// executor as the brain posts the codes: the kick animation plays and the
// ball leaves at its contact along the aimed kick.
#include "game/actions/ActionAttr.h"
#include "game/actions/ActionExec.h"
#include "game/actions/BallContact.h"
#include "game/actions/KickAction.h"
#include "game/actions/KickExec.h"
#include "game/actions/ManAction.h"
#include "game/actions/PowerKick.h"
#include "game/actions/RestartKick.h"
#include "game/control/ActiveMan.h"
#include "game/control/Aftertouch.h"
#include "game/control/PadSlot.h"
#include "game/control/PowerBar.h"
#include "game/control/ShotAim.h"
#include "game/data/MatchInfo.h"
#include "game/match/Attributes.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchEntities.h"
#include "game/match/Mechanics.h"
#include "game/match/Possession.h"
#include "tests/support/ActionScene.h"
#include "tests/support/TestPaths.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>
#include <gtest/gtest.h>

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kDeg = 0.017453292f;

class ShotFlowTest : public ::testing::Test {
protected:
    ActionScene scene;
    KickRecord *Record() { return MatchEntities_GetKickRecord(0); }
    void SetUp() override
    {
        MatchInfo_ResetPorts(); // both sides the computer's
        PadSlot_Init();
        ActiveMan_Init();
        Attributes_Init();
        KickExec_Init();
        KickAction_Init();
        ShotAim_Init();
        PowerKick_Init();
        RestartKick_Init();
        Aftertouch_Init();
        BallContact_Init(Record());
        MatchEntities_SetAttackSign(0, 1);
        MatchEntities_SetAttackSign(1, -1);
        ActionBank::RouteKicks(ACTIONBANK_KICK);
        std::ifstream in(TestPaths_BuildFile("bin/data/mech/distance.bin"), std::ios::binary);
        ASSERT_TRUE(in.good()) << "the kick table was not built";
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_EQ(Mechanics_LoadDistanceBytes(bytes.data(), (uint32_t)bytes.size()), 0);
    }
    void TearDown() override { Mechanics_FreeDistanceTable(); }
    // Every other man out of the way; the holder with the ball at his feet.
    static void Hold(Footballer *f, float x, float z, float heading)
    {
        for (int t = 0; t < 2; t++)
            for (int s = 0; s < 11; s++)
                ActionScene::Place(ActionScene::Man(t, s), -5.0f + (float)s, 30.0f + (float)t, 0.0f);
        ActionScene::Place(f, x, z, heading);
        Footballer_SetEndHeading(f, heading);
        ActionScene::LaunchBall(Vector4{x + 0.5f * std::cos(heading), Ball_GetRadius(), z + 0.5f * std::sin(heading), 1},
                                Vector4{0, 0, 0, 0});
        ASSERT_EQ(Possession_RequestControl(f, 1, 0, 1), 1);
        Possession_GainControl();
    }
    // Frames until the ball is kicked: the frame's index, -1 never. A
    // request the start rule holds back is posted again each frame; one that
    // starts at once (a second stage, code 9) only once, or it would start
    // over every frame.
    int PlayUntilKicked(Footballer *f, int code)
    {
        const bool again = ActionAttr_GetStartRule(ActionAttr_GetRow(code)) != 2;
        ManAction_PostRequest(f, code);
        for (int i = 0; i < 60; i++) {
            if (again && i > 0 && Footballer_GetActionCode(f) != code) ManAction_PostRequest(f, code);
            ActionScene::Frame(f);
            const Vector4 *b = &ActionScene::Ball()->position, *p = Footballer_GetPosition(f);
            Footballer_SetBallDistance(f, std::hypot(b->x - p->x, b->z - p->z));
            BallContact_Update(Record(), ActionScene::Ball());
            const int phase = BallContact_GetLastContext()->phase;
            if (phase == BALLCONTACT_KICK || phase == BALLCONTACT_TRAP_THEN_KICK) return i;
        }
        return -1;
    }
    // Where the ball's ground line reaches the goal line it attacks.
    static float ZAtGoalLine(int sign)
    {
        const BallState *b = ActionScene::Ball();
        const float gx = (float)sign * 52.46f;
        return b->position.z + b->velocity.z * (gx - b->position.x) / b->velocity.x;
    }
};

TEST_F(ShotFlowTest, ComputerShotsAndChipsGoAtTheGoalMouth)
{
    struct Case {
        const char *what;
        int team, code, kind;
        float x, z, minElevationDeg, maxElevationDeg;
    } cases[] = {
        {"shot, attacking +x", 0, 15, 12, 32.0f, 4.0f, 0.0f, 30.0f},
        {"shot, attacking -x", 1, 15, 12, -32.0f, -4.0f, 0.0f, 30.0f},
        {"chip, attacking +x", 0, 17, 13, 36.0f, 2.0f, 40.0f, 60.0f},
        {"chip, attacking -x", 1, 17, 13, -36.0f, 2.0f, 40.0f, 60.0f},
    };
    for (const Case &c : cases) {
        const int sign = c.team == 0 ? 1 : -1;
        Footballer *f = ActionScene::Man(c.team, 9);
        Hold(f, c.x, c.z, c.team == 0 ? 0.0f : -kPi);
        PowerBar_SetPower(c.team, 0.6f);
        ASSERT_GE(PlayUntilKicked(f, c.code), 0) << c.what;
        EXPECT_EQ(Record()->lastKickKind, c.kind) << c.what;
        const BallState *ball = ActionScene::Ball();
        const float h = std::hypot(ball->velocity.x, ball->velocity.z);
        ASSERT_GT(h, 0.0f) << c.what;
        EXPECT_GT(ball->velocity.x * (float)sign, 0.0f) << c.what;
        // The aim, its error and the contact correction keep it in the mouth.
        EXPECT_LT(std::fabs(ZAtGoalLine(sign)), 3.72f + 1.0f) << c.what;
        const float elevation = std::atan2(ball->velocity.y, h) / kDeg;
        EXPECT_GE(elevation, c.minElevationDeg) << c.what;
        EXPECT_LE(elevation, c.maxElevationDeg) << c.what;
        Possession_ClearHolder();
        Possession_ClearContact();
        for (int i = 0; i < 20; i++) ActionScene::Frame(f);
    }
}

// A human holder's chip: a fixed bar of 0.65, through shots aim along the
// attack, and the contact correction takes it from where the ball is met.
TEST_F(ShotFlowTest, HumanChipGoesAtTheGoalMouthForBothAttackDirections)
{
    for (int team = 0; team < 2; team++) {
        MatchInfo_ResetPorts();
        MatchInfo_SetPort(0, team, 0, 0);
        PadSlot_Init();
        ActiveMan_Init();
        const int sign = team == 0 ? 1 : -1;
        Footballer *f = ActionScene::Man(team, 9);
        Hold(f, (float)sign * 34.0f, 1.5f, team == 0 ? 0.0f : -kPi);
        ActiveMan_Assign(team, 0, 9);
        ASSERT_TRUE(ActiveMan_IsHumanControlled(team, 9));
        PowerBar_SetPower(team, 0.1f); // not read for a human's chip
        ASSERT_GE(PlayUntilKicked(f, 17), 0) << team;
        EXPECT_EQ(Record()->lastKickKind, 13) << team;
        const BallState *ball = ActionScene::Ball();
        EXPECT_GT(ball->velocity.x * (float)sign, 0.0f) << team;
        EXPECT_LT(std::fabs(ZAtGoalLine(sign)), 3.72f) << team;
        // The chip's power at bar 0.65, 18 m out, whatever the attribute.
        const float h = std::hypot(ball->velocity.x, ball->velocity.z);
        const float speed = std::hypot(h, ball->velocity.y) / FrameTiming_GetDt();
        EXPECT_GE(speed, 4.0f) << team;
        EXPECT_LE(speed, 20.0f * 1.2f) << team;
        Possession_ClearHolder();
        Possession_ClearContact();
        for (int i = 0; i < 20; i++) ActionScene::Frame(f);
    }
    MatchInfo_ResetPorts();
    PadSlot_Init();
    ActiveMan_Init();
}

// Code 8 (the charging request) and code 9 (the kick) both play the power
// kick, for either attack direction.
TEST_F(ShotFlowTest, ComputerPowerKickReachesItsReceiver)
{
    for (int code : {8, 9})
        for (int team = 0; team < 2; team++) {
            SCOPED_TRACE(::testing::Message() << "code " << code << ", team " << team);
            const int sign = team == 0 ? 1 : -1;
            Footballer *f = ActionScene::Man(team, 6);
            Hold(f, (float)sign * -20.0f, 0.0f, team == 0 ? 0.0f : -kPi);
            Footballer *mate = ActionScene::Man(team, 9);
            ActionScene::Place(mate, (float)sign * 5.0f, 6.0f, 0.0f);
            PowerBar_SetPower(team, 0.4f);
            ASSERT_GE(PlayUntilKicked(f, code), 0);
            EXPECT_EQ(Record()->lastKickKind, 4);
            EXPECT_EQ(PowerKick_GetReceiver().slot, 9);
            EXPECT_EQ(Possession_GetPassTargetSlot(), 9);
            const BallState *ball = ActionScene::Ball();
            const float heading = std::atan2(ball->velocity.z, ball->velocity.x);
            const Vector4 *p = Footballer_GetPosition(f), *r = Footballer_GetPosition(mate);
            // Toward him, led up to 6 m along the attack.
            const float lo = std::atan2(r->z - p->z, r->x - p->x);
            const float hi = std::atan2(r->z - p->z, r->x - p->x + 6.0f * (float)sign);
            const float margin = 6.0f * kDeg;
            const float a = std::fmin(lo, hi) - margin, b = std::fmax(lo, hi) + margin;
            EXPECT_TRUE(heading >= a && heading <= b) << heading << " in " << a << ".." << b;
            Possession_ClearHolder();
            Possession_ClearContact();
            Possession_ClearPassState();
            for (int i = 0; i < 20; i++) ActionScene::Frame(f);
        }
}

} // namespace
