// Locomotion on the generated animation set: a man sent to a spot gets
// there by root motion through the move choice and code 119; the run codes
// move a man along his direction at his pace; a pass to a man is received
// with the receive table's animation.
#include "game/actions/Action.h"
#include "game/actions/ActionAnim.h"
#include "game/actions/ActionExec.h"
#include "game/match/ActionPlan.h"
#include "game/actions/KickAction.h"
#include "game/actions/AnimProp.h"
#include "game/actions/ManAction.h"
#include "game/actions/MoveChoice.h"
#include "game/actions/Run.h"
#include "game/characters/AnimInfo.h"
#include "game/characters/ManAnim.h"
#include "game/control/ActiveMan.h"
#include "game/control/PadSlot.h"
#include "game/match/Footballer.h"
#include "game/match/FootballerAnim.h"
#include "game/common/Tweak.h"
#include "game/match/Angle.h"
#include "game/match/Ball.h"
#include "game/match/BallPath.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"
#include "tests/support/ActionScene.h"

#include <cmath>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

struct DefaultSetScene : ::testing::Test {
    ActionScene scene{true};
    void SetUp() override
    {
        ASSERT_TRUE(scene.bank.loaded);
        PadSlot_Init();
        ActiveMan_Init();
        for (int t = 0; t < 2; t++) ActiveMan_SetSlots(t, 0, 0);
        MoveChoice_Init(0);
        Run_InitStepTables();
    }
    static float Distance(const Footballer *f, const Vector4 &p)
    {
        const Vector4 *q = Footballer_GetPosition(f);
        return std::hypot(q->x - p.x, q->z - p.z);
    }
};

TEST_F(DefaultSetScene, ManSentToASpotGetsThere)
{
    Footballer *f = ActionScene::Man(0, 4);
    ActionScene::Place(f, -20.0f, 10.0f, 0.0f);
    const Vector4 spot = {-5.0f, 0.0f, -2.0f, 1.0f};
    Footballer_SetTargetPosition(f, &spot);
    const float start = Distance(f, spot);
    float best = start;
    for (int tick = 0; tick < 400; tick++) {
        ManAction_FrameReset(f);
        if (MoveChoice_ChooseMove(f)) ManAction_PostAction(f, 119);
        ActionExec_Update(ActionScene::Ball(), f);
        ActionScene::AnimStep(f);
        best = std::min(best, Distance(f, spot));
    }
    // He runs on while more than 4 m away, then settles on the standing
    // animation: by root motion, not by being placed.
    EXPECT_LT(Distance(f, spot), 4.0f) << start;
    EXPECT_NEAR(Distance(f, spot), best, 0.5f);
    EXPECT_EQ(ManAnim_GetAnimId(Footballer_GetMan(f)), AnimProp_ResolveId(0));
}

// The move choice's side steps carry him sideways, toward the side of the
// target angle they are chosen for, and the distances measured from them
// are real steps: a side step's band lies between its two bounds.
TEST_F(DefaultSetScene, SideStepsStepTowardTheirSide)
{
    struct Case {
        int move, sign;
    } cases[] = {{254, 1}, {264, 1}, {266, 1}, {255, -1}, {265, -1}, {267, -1}};
    for (const Case &c : cases) {
        AnimInfoCopy copy;
        ASSERT_TRUE(AnimBank_CopyInfo(&copy, AnimProp_ResolveId(c.move))) << c.move;
        AnimInfo_SetMirrored(&copy, AnimProp_IsMirroredMove(c.move));
        Vector4 d;
        AnimInfo_GetDisplacement(&d, &copy);
        EXPECT_GT(d.z * (float)c.sign, 0.3f) << c.move;
        EXPECT_LT(std::fabs(d.x), 0.1f) << c.move;
    }
    EXPECT_GT(MoveChoice_GetDistance(MOVECHOICE_K47), 0.3f);
    EXPECT_GT(MoveChoice_GetDistance(MOVECHOICE_K48), MoveChoice_GetDistance(MOVECHOICE_K47));
    EXPECT_GT(MoveChoice_GetDistance(MOVECHOICE_K51), MoveChoice_GetDistance(MOVECHOICE_K50));
}

// Codes 75 and 79 with a direction: he runs along it, and sprints farther
// in the same time; a slower pace covers less ground.
TEST_F(DefaultSetScene, RunAndSprintAlongTheDirectionAtHisPace)
{
    auto covered = [](int code, float master) {
        g_tweak.masterPaceTweak = master;
        Footballer *f = ActionScene::Man(0, 7);
        ActionScene::Place(f, -30.0f, 0.0f, 0.0f);
        const Vector4 dir = {1.0f, 0.0f, 0.0f, 0.0f};
        for (int tick = 0; tick < 90; tick++) {
            ManAction_FrameReset(f);
            ManAction_PostAction(f, code);
            ManAction_SetDirection(f, &dir);
            ActionExec_Update(ActionScene::Ball(), f);
            ActionScene::AnimStep(f);
        }
        const Vector4 *p = Footballer_GetPosition(f);
        EXPECT_LT(std::fabs(p->z), 1.0f) << code;
        return p->x + 30.0f;
    };
    const float run = covered(75, 0.75f);
    EXPECT_GT(run, 5.0f);
    const float sprint = covered(79, 0.75f);
    EXPECT_GT(sprint, run * 1.1f);
    EXPECT_LT(covered(75, 0.4f), run * 0.8f);
}

// A defender posted his run turn every frame toward a target inside the
// turn radius turns on the spot the short way round, to either side and
// from nearly behind, until he faces it.
TEST_F(DefaultSetScene, DefenderRunTurnTurnsTheShortWayToHisTarget)
{
    const float offsets[] = {1.2f, -1.2f, 0.6f, -0.6f, 2.6f, -2.6f};
    int slot = 1;
    for (const float offset : offsets) {
        Footballer *f = ActionScene::Man(1, slot++);
        const float heading = 0.4f;
        ActionScene::Place(f, 10.0f, 5.0f * (float)slot, heading);
        for (int tick = 0; tick < 5; tick++) ActionScene::Frame(f);
        ASSERT_NEAR(Footballer_GetHeading(f), heading, 1e-3f);
        const Vector4 *p = Footballer_GetPosition(f);
        const Vector4 target = {p->x + 0.6f * std::cos(heading + offset), 0.0f, p->z + 0.6f * std::sin(heading + offset),
                                1.0f};
        float widest = 0.0f, closest = 10.0f;
        for (int tick = 0; tick < 60; tick++) {
            FootballerAnim_ResetFrame(f);
            ManAction_FrameReset(f);
            Footballer_SetTargetPosition(f, &target);
            Footballer_SetActionForced(f, 1);
            ManAction_PostAction(f, ACTION_DEFENDER_RUN_TURN);
            ActionExec_Update(ActionScene::Ball(), f);
            ActionScene::AnimStep(f);
            const Vector4 *q = Footballer_GetPosition(f);
            if (std::hypot(target.x - q->x, target.z - q->z) < 0.3f) break;
            const float bearing = std::atan2(target.z - q->z, target.x - q->x);
            const float off = std::fabs(Angle_Wrap(bearing - Footballer_GetHeading(f)));
            widest = std::max(widest, off);
            closest = std::min(closest, off);
        }
        EXPECT_LT(widest, std::fabs(offset) + 0.3f) << "turned away from a target at " << offset << " rad";
        EXPECT_LT(closest, 0.3f) << "never faced a target at " << offset << " rad";
    }
}

// A pass played to a man: with his target where the ball arrives and a
// receive code posted, he plays the receive table's animation.
TEST_F(DefaultSetScene, PassToAManPlaysTheReceiveAnimation)
{
    Footballer *f = ActionScene::Man(1, 6);
    ActionScene::Place(f, 10.0f, 0.0f, 3.1415927f);
    ActionScene::LaunchBall(Vector4{0.0f, 0.11f, 0.0f, 1.0f}, Vector4{0, 0, 0, 0});
    KickParams kick{};
    kick.power = 12.0f;
    kick.direction = 0.0f;
    Ball_Kick(ActionScene::Ball(), &kick);
    BallPath_Predict(ActionScene::Ball());
    const Vector4 arrive = {9.0f, 0.0f, 0.0f, 1.0f};
    Footballer_SetTargetPosition(f, &arrive);
    Footballer_SetTargetHeading(f, 3.1415927f);
    ManAction_FrameReset(f);
    ManAction_PostAction(f, 99);
    ActionPlan plan{};
    KickAction_ResetActionPlan(&plan);
    // The executor answers a move; the footballer plays its animation.
    const int move = ActionAnim_ExecReceive(&plan, f, 99);
    ASSERT_NE(move, ACTION_NO_ANIM);
    const int expected = AnimProp_ResolveId(move);
    ASSERT_GE(expected, 0);
    EXPECT_EQ(plan.kickClass, 1);
    ActionExec_Update(ActionScene::Ball(), f);
    ActionScene::AnimStep(f);
    EXPECT_EQ(ManAnim_GetAnimId(Footballer_GetMan(f)), expected);
}

// An opponent at the shoulder of a man running straight on turns the run
// the receive choice gives into its contact variant. The move stays the
// executor's answer and the variant's animation rides in the parameters, so
// the footballer plays the variant, not what the move table names.
TEST_F(DefaultSetScene, OpponentAtTheShoulderPlaysTheRunsContactVariant)
{
    Footballer *f = ActionScene::Man(0, 7);
    for (int s = 0; s < 11; s++) ActionScene::Place(ActionScene::Man(1, s), 40.0f, -30.0f + 3.0f * (float)s, 0.0f);
    ActionScene::Place(f, -30.0f, 0.0f, 0.0f);
    const Vector4 dir = {1.0f, 0.0f, 0.0f, 0.0f};
    for (int tick = 0; tick < 12; tick++) {
        ManAction_FrameReset(f);
        ManAction_PostAction(f, 75);
        ManAction_SetDirection(f, &dir);
        ActionExec_Update(ActionScene::Ball(), f);
        ActionScene::AnimStep(f);
    }
    const Vector4 p = *Footballer_GetPosition(f);
    const float h = Footballer_GetHeading(f);
    const Vector4 ahead = {p.x + 40.0f * std::cos(h), 0.0f, p.z + 40.0f * std::sin(h), 1.0f};
    Footballer_SetTargetPosition(f, &ahead);
    Footballer_SetTargetHeading(f, h);
    auto receive = [&](ActionPlan *plan) {
        *plan = ActionPlan{};
        KickAction_ResetActionPlan(plan);
        return ActionAnim_ExecReceive(plan, f, 99);
    };
    ActionPlan alone;
    const int plain = receive(&alone);
    const int run = AnimProp_ResolveId(plain);
    ASSERT_GE(run, 1222) << plain;
    ASSERT_LE(run, 1229) << plain;
    EXPECT_FALSE(alone.params.anim.runtimeFlags & ANIMINFO_ANIM_REPLACED);

    // The opponent 0.8 m away, 10 degrees off his heading to the left: band 0
    // (or its mirror band 6, by side).
    Footballer *o = ActionScene::Man(1, 5);
    const float a = h + 10.0f / 57.29578f;
    ActionScene::Place(o, p.x + 0.8f * std::cos(a), p.z + 0.8f * std::sin(a), 0.0f);
    ASSERT_NE(Run_OpponentBand(f), 12);
    ActionPlan plan;
    const int move = receive(&plan);
    EXPECT_EQ(move, plain);
    ASSERT_TRUE(plan.params.anim.runtimeFlags & ANIMINFO_ANIM_REPLACED);
    const int variant = plan.params.animId;
    EXPECT_GE(variant, 1274);
    EXPECT_LE(variant, 1345);
    EXPECT_EQ(plan.params.requestedId, move);

    // Posted as the AI would, each tick, with the opponent keeping at his
    // shoulder: the footballer plays the variant once his run lets it start.
    const int before = ManAnim_GetAnimId(Footballer_GetMan(f));
    int next = before;
    for (int tick = 0; tick < 40 && next == before; tick++) {
        const Vector4 *q = Footballer_GetPosition(f);
        const float b = Footballer_GetHeading(f) + 10.0f / 57.29578f;
        ActionScene::Place(o, q->x + 0.8f * std::cos(b), q->z + 0.8f * std::sin(b), 0.0f);
        Footballer_SetTargetPosition(f, &ahead);
        ManAction_FrameReset(f);
        ManAction_PostAction(f, 99);
        ActionExec_Update(ActionScene::Ball(), f);
        ActionScene::AnimStep(f);
        next = ManAnim_GetAnimId(Footballer_GetMan(f));
    }
    EXPECT_EQ(next, variant);
}

// The five-step estimate through the turn tables, pinned to the results it
// gave before it was made faster: the same steps, times, directions and
// positions for men facing every way, both kinds and short limits.
TEST_F(DefaultSetScene, TurnEstimatesKeepTheirResults)
{
    ActionScene::Place(ActionScene::Man(0, 0), 0.0f, 0.0f, 0.0f);
    Run_BuildTurnTables();
    ASSERT_TRUE(Run_HasTurnTables());
    Footballer *f = ActionScene::Man(0, 5);
    struct Case {
        float heading, tx, tz, limit;
        int code;
        int result;
        float time, direction, x, z;
    } cases[] = {
#include "TurnEstimateCases.inc"
    };
    for (const Case &c : cases) {
        ActionScene::Place(f, 0.0f, 0.0f, c.heading);
        const Vector4 target = {c.tx, 0.0f, c.tz, 1.0f};
        TurnEstimate e{};
        const int r = Run_EstimateTurnTime(f, &target, &e, c.limit, c.code);
        if (getenv("TW_PRINT_ESTIMATES"))
            printf("        {%af, %af, %af, %af, %d, %d, %af, %af, %af, %af},\n", (double)c.heading, (double)c.tx, (double)c.tz,
                   (double)c.limit, c.code, r, (double)e.time, (double)e.direction, (double)e.position.x, (double)e.position.z);
        EXPECT_EQ(r, c.result) << c.heading << " " << c.tx << " " << c.tz << " " << c.code;
        EXPECT_EQ(e.time, c.time) << c.heading << " " << c.tx << " " << c.tz << " " << c.code;
        EXPECT_EQ(e.direction, c.direction) << c.heading << " " << c.tx << " " << c.tz << " " << c.code;
        EXPECT_EQ(e.position.x, c.x) << c.heading << " " << c.tx << " " << c.tz << " " << c.code;
        EXPECT_EQ(e.position.z, c.z) << c.heading << " " << c.tx << " " << c.tz << " " << c.code;
    }
}

// A ball rolling to a man: code 109 plays the trap the receive module
// chooses, facing his heading's sector, and the footballer plays it.
TEST_F(DefaultSetScene, RollingBallIsTrapped)
{
    Footballer *f = ActionScene::Man(0, 8);
    ActionScene::Place(f, -10.0f, 0.0f, 0.0f);
    ActionScene::LaunchBall(Vector4{-8.0f, 0.11f, 0.0f, 1.0f}, Vector4{-3.0f, 0.0f, 0.0f, 0.0f});
    ActionPlan trap{};
    KickAction_ResetActionPlan(&trap);
    const int move = Run_ReceiveTrap(&trap, ActionScene::Ball(), f);
    ASSERT_NE(move, ACTION_NO_ANIM);
    ASSERT_EQ(trap.chain.count, 1);
    EXPECT_EQ(trap.kickClass, 1);
    EXPECT_TRUE(trap.chain.entries[0].anim.runtimeFlags & ANIMINFO_FACING_OVERRIDE);
    ManAction_FrameReset(f);
    ManAction_PostAction(f, 109);
    ActionExec_Update(ActionScene::Ball(), f);
    ActionScene::AnimStep(f);
    EXPECT_EQ(ManAnim_GetAnimId(Footballer_GetMan(f)), trap.chain.entries[0].animId);
}

} // namespace
