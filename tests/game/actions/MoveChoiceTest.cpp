// The move choice's tables and move types, and the turn and step choices
// of the receive executor, on the small bank.
#include "game/actions/ActionAnim.h"
#include "game/actions/ActionExec.h"
#include "game/match/ActionPlan.h"
#include "game/actions/ActionRequest.h"
#include "game/characters/AnimInfo.h"
#include "game/match/Angle.h"
#include "game/ai/PlayerAI.h"
#include "game/match/Condition.h"
#include "game/match/MatchClock.h"
#include "game/rules/FoulSource.h"
#include "game/rules/Offside.h"
#include "game/rules/RefSource.h"
#include "game/rules/Restart.h"
#include "game/rules/PlayerRuns.h"
#include "Core/system/CRand.h"
#include "game/characters/ManAnim.h"
#include "game/actions/AnimProp.h"
#include "game/actions/ManAction.h"
#include "game/actions/MoveChoice.h"
#include "game/actions/Run.h"
#include "game/characters/AnimFlags.h"
#include "game/common/Tweak.h"
#include "game/control/ActiveMan.h"
#include "game/control/PadSlot.h"
#include "game/data/MatchInfo.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "tests/support/ActionScene.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kDeg = kPi / 180.0f;

void RouteMove(int move, int slot, int mirrored = 0)
{
    AnimMoveRow row = *AnimFlags_GetMoveRow(move);
    row.animId = ActionScene::Anim(slot);
    row.mirrored = mirrored;
    AnimFlags_SetMoveRow(move, &row);
}

struct MoveChoiceTest : ::testing::Test {
    ActionScene scene;
    void SetUp() override
    {
        SetPieceState_Reset();
        MoveChoice_Init(0);
    }
};

// Strict bounds: the exact band edges give no band and so 340.
TEST_F(MoveChoiceTest, SideStepAngleTable)
{
    struct Case {
        float degrees;
        int anim;
    } cases[] = {{0, 340},    {10, 339},    {-10, 340},   {22.5f, 340}, {45, 348},    {-45, 349},
                 {90, 351},   {-90, 352},   {120, 342},   {-120, 343},  {170, 345},   {-170, 346},
                 {180, 340},  {67.5f, 340}, {-67.4f, 349}};
    for (const Case &c : cases) EXPECT_EQ(MoveChoice_AngleTableAnim(c.degrees * kDeg), c.anim) << c.degrees;
}

TEST_F(MoveChoiceTest, MotionClassTakesTheFirstPropertyInOrder)
{
    const int a = ActionScene::Anim(ACTIONBANK_FLAG3);
    EXPECT_EQ(MoveChoice_MotionClass(a), 0);
    struct Case {
        int property, cls;
    } cases[] = {{9, 1}, {19, 4}, {18, 3}, {17, 2}, {16, 6}, {14, 5}, {13, 7}};
    // Each property added on top of the ones before takes over.
    for (const Case &c : cases) {
        ActionBank::SetProperty(ACTIONBANK_FLAG3, c.property);
        EXPECT_EQ(MoveChoice_MotionClass(a), c.cls) << c.property;
    }
}

// Move types at their distance bounds for a man in a plain animation (the
// small bank's step is animation 1, so the run limits K34 and K52 are two
// steps; the other distances measure 0).
TEST_F(MoveChoiceTest, MoveTypesAtTheirBounds)
{
    Footballer *f = ActionScene::Man(0, 4);
    ASSERT_NEAR(MoveChoice_GetDistance(MOVECHOICE_K34), 1.2f, 1e-3f);
    ASSERT_NEAR(MoveChoice_GetDistance(MOVECHOICE_K52), 1.2f, 1e-3f);
    struct Case {
        int m;
        float d, t, ball, ballDistance;
        int type;
    } cases[] = {
        {0, 4.01f, 0, 0, 20, 5},  {0, 4.0f, 0, 0, 20, 0},    {0, 4.0f, 0, 0, 15, 1},   {1, 3.0f, 0, 0, 15.01f, 0},
        {4, 1.21f, 0, 0, 20, 5},  {4, 1.19f, 0, 0, 20, 0},   {6, 10.0f, 0, 0, 20, 0},  {6, 10.5f, 0, 0, 20, 5},
        {5, 1.21f, 0, 0, 20, 5},  {5, 1.19f, 0, 0, 20, 0},
        // Turn back: target behind, ball ahead, between K36 (0) and 4 m.
        {0, 3.0f, 170, 10, 20, 6},
        // Forward walk needs the ball beyond 50 m.
        {0, 3.0f, 10, 0, 60, 2},  {0, 3.0f, 10, 0, 50, 0},
        // Back walk: target behind with the ball far.
        {0, 3.0f, 170, 90, 60, 3},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MoveChoice_MoveType(f, c.m, c.d, c.t * kDeg, c.ball * kDeg, c.ballDistance), c.type)
            << c.m << " " << c.d << " " << c.t << " " << c.ballDistance;
    // A stoppage of an ordinary restart walks everybody.
    MatchPhase_SetState(MATCHSTATE_STOPPAGE);
    SetPieceState_SetRestartType(3);
    EXPECT_EQ(MoveChoice_MoveType(f, 0, 20.0f, 0, 0, 20), 2);
    SetPieceState_SetRestartType(8);
    EXPECT_EQ(MoveChoice_MoveType(f, 0, 20.0f, 0, 0, 20), 5);
}

// A man on his target has target angle 0: a walk in a stoppage keeps his
// heading; a target to his side turns the walk by at most 60 degrees.
TEST_F(MoveChoiceTest, WalkTurnsTowardTheTargetAndNotForAManOnIt)
{
    RouteMove(371, ACTIONBANK_STEP);
    MatchPhase_SetState(MATCHSTATE_STOPPAGE);
    SetPieceState_SetRestartType(3);
    Footballer *f = ActionScene::Man(0, 4);
    ActionScene::Place(f, 5.0f, 5.0f, 0.0f);
    struct Case {
        Vector4 target;
        float turn;
    } cases[] = {{{5.0f, 0, 5.0f, 1}, 0.0f}, {{5.0f, 0, 15.0f, 1}, 60.0f * kDeg}, {{10.0f, 0, 6.0f, 1}, 0.1974f}};
    for (const Case &c : cases) {
        Footballer_SetTargetPosition(f, &c.target);
        ASSERT_EQ(MoveChoice_ChooseMove(f), 1);
        const ActionPlan *plan = MoveChoice_GetPlan(0, 4);
        ASSERT_NE(plan->flags & ACTIONPLAN_PARAMS, 0);
        // Working copies keep turns as negated headings.
        EXPECT_NEAR(-AnimInfo_GetTurn(&plan->params.anim), c.turn, 1e-3f) << c.target.z;
        ActionPlan exec{};
        EXPECT_EQ(AnimProp_ResolveId(MoveChoice_Exec(&exec, f)), ActionScene::Anim(ACTIONBANK_STEP));
        EXPECT_EQ(std::memcmp(&exec, plan, sizeof exec), 0);
    }
}

// A restart of type 11 moves every target to the centre line's x, 40 m away
// from the ball's side.
TEST_F(MoveChoiceTest, RestartElevenMovesTargetsAcross)
{
    Footballer *f = ActionScene::Man(1, 3);
    SetPieceState_SetInProgress(1);
    SetPieceState_SetRestartType(11);
    struct Case {
        float ballZ, want;
    } cases[] = {{-5.0f, 42.0f}, {5.0f, -38.0f}};
    for (const Case &c : cases) {
        ActionScene::LaunchBall(Vector4{0, 0.11f, c.ballZ, 1}, Vector4{0, 0, 0, 0});
        const Vector4 t = {12.0f, 0, 2.0f, 1};
        Footballer_SetTargetPosition(f, &t);
        MoveChoice_ChooseMove(f);
        EXPECT_FLOAT_EQ(Footballer_GetTargetPosition(f)->x, 0.0f);
        EXPECT_FLOAT_EQ(Footballer_GetTargetPosition(f)->z, c.want);
    }
}

// The turn on the spot: straight ahead and exactly pi/16 give the idle
// turn; beyond, the small and then the wide turns.
TEST_F(MoveChoiceTest, TurnOnTheSpotThresholds)
{
    RouteMove(0, ACTIONBANK_STAND);
    RouteMove(353, ACTIONBANK_TURN);
    RouteMove(354, ACTIONBANK_TURN, 1);
    RouteMove(355, ACTIONBANK_STEP, 1);
    RouteMove(356, ACTIONBANK_STEP);
    struct Case {
        float a;
        int slot;
        float storedTurn;
    } cases[] = {{0.0f, ACTIONBANK_STAND, 0.0f},       {kPi / 16, ACTIONBANK_STAND, -kPi / 16},
                 {kPi / 16 + 0.01f, ACTIONBANK_STEP, -(kPi / 16 + 0.01f)},
                 {-kPi / 8, ACTIONBANK_STEP, -kPi / 8}, {kPi / 8 + 0.01f, ACTIONBANK_TURN, -(kPi / 8 + 0.01f)},
                 {-2.0f, ACTIONBANK_TURN, -2.0f}};
    for (const Case &c : cases) {
        RunMoveState state{};
        state.heading = 0.3f;
        state.directionToTarget = 0.3f + c.a;
        ActionPlan plan{};
        EXPECT_EQ(AnimProp_ResolveId(Run_ChooseTurnOnSpot(&state, &plan)), ActionScene::Anim(c.slot)) << c.a;
        EXPECT_NE(plan.params.anim.runtimeFlags & ANIMINFO_TURN_SET, 0u);
        // The turn is set on the copy before the mirror rule applies.
        EXPECT_NEAR(plan.params.anim.info.turn.y, c.storedTurn, 1e-4f)
            << c.a;
    }
}

TEST_F(MoveChoiceTest, TurningRadiusOfAMoveWithoutTurnIsNone)
{
    RouteMove(203, ACTIONBANK_STEP);
    EXPECT_EQ(Run_TurnRadius(203), 0.0f);
    RouteMove(203, ACTIONBANK_TURN);
    EXPECT_NEAR(Run_TurnRadius(203), 0.3f / 0.5f, 2e-3f);
    EXPECT_EQ(Run_TurnRadius(1452), 0.0f);
}

// Steps toward a point: short, long, and the long-step vector beyond the
// step sum; a ball at rest leaves the man's heading alone.
TEST_F(MoveChoiceTest, StepTowardsByDistance)
{
    for (int m : {351, 352}) RouteMove(m, ACTIONBANK_STEP);
    for (int m : {335, 336}) RouteMove(m, ACTIONBANK_TURN);
    Run_InitStepTables();
    const float split = Run_GetStepSplit(), sum = Run_GetStepSum();
    ASSERT_NEAR(sum, 0.9f, 1e-3f);  // 0.6 + 0.3
    ASSERT_NEAR(split, 0.45f, 1e-3f);
    Footballer *f = ActionScene::Man(0, 2);
    struct Case {
        float dz;
        int slot;
        float dispX;
    } cases[] = {{0.3f, ACTIONBANK_TURN, 0.3f}, {0.7f, ACTIONBANK_STEP, 0.7f}, {5.0f, ACTIONBANK_STEP, 0.6f}};
    for (const Case &c : cases) {
        ActionScene::Place(f, 0.0f, 0.0f, kPi / 2);
        ActionScene::LaunchBall(Vector4{0, 0.11f, 10.0f, 1}, Vector4{0, 0, 0, 0});
        const Vector4 t = {0.0f, 0, c.dz, 1};
        Footballer_SetTargetPosition(f, &t);
        ActionPlan plan{};
        EXPECT_EQ(AnimProp_ResolveId(ActionAnim_ChooseStepTowards(&plan, f, 1)), ActionScene::Anim(c.slot)) << c.dz;
        EXPECT_FLOAT_EQ(Footballer_GetHeading(f), kPi / 2) << "a ball at rest has no approach";
        Vector4 d;
        AnimInfo_GetDisplacement(&d, &plan.params.anim);
        EXPECT_NEAR(d.x, c.dispX, 1e-3f) << c.dz;
        EXPECT_EQ(ActionPlan_GetStartMode(&plan), 1);
    }
    // A ball rolling in along -x: he faces where it comes from.
    ActionScene::Place(f, 0.0f, 0.0f, 0.0f);
    ActionScene::LaunchBall(Vector4{10, 0.11f, 0, 1}, Vector4{-0.3f, 0, 0, 0});
    ActionPlan plan{};
    ActionAnim_ChooseStepTowards(&plan, f, 1);
    EXPECT_NEAR(Footballer_GetHeading(f), 0.0f, 1e-4f);
    ActionScene::LaunchBall(Vector4{-10, 0.11f, 0, 1}, Vector4{0.3f, 0, 0, 0});
    ActionAnim_ChooseStepTowards(&plan, f, 1);
    EXPECT_NEAR(std::fabs(Footballer_GetHeading(f)), kPi, 1e-4f);
}

// Auto home aims at most the tuned number of frames ahead, and never past
// the predicted path's end.
TEST_F(MoveChoiceTest, AutoHomeFramesStayInThePath)
{
    struct Case {
        int tuning;
        float d;
        int k;
    } cases[] = {{20, 0.0f, 1}, {20, 5.0f, 10}, {20, 10.0f, 20}, {20, 50.0f, 20}, {300, 10.0f, 127}, {0, 10.0f, 0}};
    for (const Case &c : cases) {
        g_tweak.oppositionHomeFutureFrames = c.tuning;
        EXPECT_EQ(Run_AutoHomeFrames(c.d), c.k) << c.tuning << " " << c.d;
    }
}

TEST_F(MoveChoiceTest, AutoHomeOnlyForTheSelectedDefender)
{
    Footballer *f = ActionScene::Man(1, 6);
    ActionScene::Place(f, 2.0f, 0.0f, 0.0f);
    const Vector4 stick = {-1, 0, 0, 0};
    ManAction_SetStick(f, &stick);
    // Nobody selects him and nobody is in possession: no auto home.
    EXPECT_EQ(Run_ShouldAutoHome(f), 0);
    Possession_GiveBallTo(f);
    Possession_EndFrame();
    EXPECT_EQ(Run_ShouldAutoHome(f), 0) << "his own side has the ball";
}

// The player AI's ball-meeting runs: kinds 12 to 15 need sprint energy and
// fall back to 8 or 9 without it; slide-tackle style requests survive.
TEST_F(MoveChoiceTest, ExecuteMoveRunsOnlyWithSprintEnergy)
{
    Condition_Reset();
    Footballer *f = ActionScene::Man(0, 8);
    ActionScene::Place(f, 0.0f, 0.0f, 0.0f);
    const Vector4 target = {6.0f, 0.0f, 8.0f, 1.0f};
    struct Case {
        int kind;
        float energy;
        int code;
    } cases[] = {{14, 50.0f, 106}, {12, 50.0f, 106}, {13, 50.0f, 107}, {15, 50.0f, 108},
                 {14, 0.0001f, 100}, {12, 0.0f, 100}, {13, 0.0f, 101}, {15, 0.00005f, 101},
                 {8, 0.0f, 100},     {9, 50.0f, 101},  {17, 50.0f, 0}};
    for (const Case &c : cases) {
        ManAction_FrameReset(f);
        Condition_SetSprintEnergy(0, 8, c.energy);
        EXPECT_EQ(PlayerAI_ExecuteMove(f, c.kind, &target, 0.0f), c.code) << c.kind << " " << c.energy;
        if (c.code == 0) continue;
        EXPECT_EQ(ManAction_GetActionCode(f), c.code) << c.kind;
        EXPECT_FLOAT_EQ(Footballer_GetTargetPosition(f)->x, 6.0f);
        const Vector4 *d = ManAction_GetDirection(f);
        EXPECT_FLOAT_EQ(d->x, 6.0f);
        EXPECT_FLOAT_EQ(d->z, 8.0f);
    }
    for (int request : {53, 2}) {
        ManAction_PostRequest(f, request);
        PlayerAI_ExecuteMove(f, 14, &target, 0.0f);
        EXPECT_EQ(ManAction_IsRequestPending(f), request == 53 ? 1 : 0) << request;
        ManAction_SetRequestPending(f, 0);
    }
}

// A defender of a computer side standing on his line steps up when a runner
// of the other side stands offside: once per 300 ms for the whole match.
TEST_F(MoveChoiceTest, OffsideStepAgainstAnOffsideRunner)
{
    const float s0 = MatchEntities_GetAttackSign(0) >= 0 ? 1.0f : -1.0f;
    for (int s = 0; s < 11; s++) {
        ActionScene::Place(ActionScene::Man(0, s), -s0 * (s == 0 ? 50.0f : 10.0f), -20.0f + 4.0f * (float)s, 0.0f);
        ActionScene::Place(ActionScene::Man(1, s), -s0 * 5.0f, -20.0f + 4.0f * (float)s, 0.0f);
    }
    Footballer *defender = ActionScene::Man(0, 4);
    Footballer *other = ActionScene::Man(0, 5);
    ActionScene::Place(defender, -s0 * 30.0f, 0.0f, 0.0f);
    ActionScene::Place(other, -s0 * 31.0f, 6.0f, 0.0f);
    ActionScene::Place(ActionScene::Man(1, 9), -s0 * 40.0f, 0.0f, 0.0f);
    Offside_UpdateLines();
    ASSERT_NEAR(Offside_GetDefenceLineX(0), -s0 * 31.0f, 1.01f);
    ASSERT_TRUE(Offside_IsInOffsidePosition(1, 9));
    // The running animation the step follows, and the step itself.
    ActionBank::SetProperty(ACTIONBANK_RATE, 14);
    for (Footballer *f : {defender, other}) {
        AnimInfoCopy copy;
        ASSERT_TRUE(AnimBank_CopyInfo(&copy, ActionScene::Anim(ACTIONBANK_RATE)));
        ManAnim_Play(Footballer_GetMan(f), MANANIM_MODE_NOW, ActionScene::Anim(ACTIONBANK_RATE), &copy);
        ActionScene::AnimStep(f);
    }
    ActionScene::Place(defender, -s0 * 30.0f, 0.0f, 0.0f);
    ActionScene::Place(other, -s0 * 31.0f, 6.0f, 0.0f);
    RouteMove(1103, ACTIONBANK_STEP);
    for (Footballer *f : {defender, other}) Footballer_SetTargetPosition(f, Footballer_GetPosition(f));
    // A seed whose first draw is below 6553 (the step's one in five).
    uint32_t seed = 1;
    for (;; seed++) {
        CRand_Seed(seed);
        if (CRand_Next() < 6553) break;
    }
    auto step = [&](Footballer *f) {
        CRand_Seed(seed);
        MoveChoice_ChooseMove(f);
        const ManRef id = Footballer_GetId(f);
        return MoveChoice_IsScriptedRun(id.team, id.slot);
    };
    PlayerRuns_Reset();
    EXPECT_EQ(step(defender), 0) << "nobody runs";
    Possession_GiveBallTo(ActionScene::Man(1, 6));
    Possession_EndFrame();
    PlayerRuns_Update();
    const Vector4 runTarget = {-s0 * 45.0f, 0.0f, 0.0f, 1.0f};
    ASSERT_EQ(PlayerRuns_Start(9, &runTarget, 1, 0), 1);
    ASSERT_EQ(PlayerRuns_HasRun(1, 9), 1);
    EXPECT_EQ(step(defender), 1);
    EXPECT_EQ(MoveChoice_GetChosenAnim(0, 4), 1103);
    // The same match millisecond: no second step, for him or another man.
    EXPECT_EQ(step(other), 0);
    MoveChoice_Init(0);
    EXPECT_EQ(step(other), 1);
}

// Any side steps up while the referee's offside decision for it is pending
// (an offside given against the other side): the decision comes through the
// referee's query, no run is needed. One step per 300 ms of match clock.
TEST_F(MoveChoiceTest, OffsideStepOnTheRefereesOffsideDecision)
{
    const float s0 = MatchEntities_GetAttackSign(0) >= 0 ? 1.0f : -1.0f;
    for (int s = 0; s < 11; s++) {
        ActionScene::Place(ActionScene::Man(0, s), -s0 * (s == 0 ? 50.0f : 10.0f), -20.0f + 4.0f * (float)s, 0.0f);
        ActionScene::Place(ActionScene::Man(1, s), -s0 * 5.0f, -20.0f + 4.0f * (float)s, 0.0f);
    }
    Footballer *defender = ActionScene::Man(0, 4);
    Footballer *other = ActionScene::Man(0, 5);
    Footballer *far = ActionScene::Man(0, 6);
    ActionScene::Place(defender, -s0 * 30.0f, 0.0f, 0.0f);
    ActionScene::Place(other, -s0 * 31.0f, 6.0f, 0.0f);
    ActionScene::Place(far, -s0 * 26.0f, -6.0f, 0.0f);
    Offside_UpdateLines();
    ASSERT_NEAR(Offside_GetDefenceLineX(0), -s0 * 31.0f, 1.01f);
    // A standing man (property 9) steps up with the chain 1105.
    ActionBank::SetProperty(ACTIONBANK_STAND, 9);
    for (Footballer *f : {defender, other, far}) {
        AnimInfoCopy copy;
        ASSERT_TRUE(AnimBank_CopyInfo(&copy, ActionScene::Anim(ACTIONBANK_STAND)));
        ManAnim_Play(Footballer_GetMan(f), MANANIM_MODE_NOW, ActionScene::Anim(ACTIONBANK_STAND), &copy);
        const Vector4 at = *Footballer_GetPosition(f);
        ActionScene::AnimStep(f);
        Footballer_SetPosition(f, &at);
        Footballer_SetTargetPosition(f, &at);
    }
    RouteMove(1105, ACTIONBANK_STEP);
    uint32_t seed = 1;
    for (;; seed++) {
        CRand_Seed(seed);
        if (CRand_Next() < 6553) break;
    }
    auto step = [&](Footballer *f) {
        CRand_Seed(seed);
        MoveChoice_ChooseMove(f);
        const ManRef id = Footballer_GetId(f);
        return MoveChoice_IsScriptedRun(id.team, id.slot);
    };
    MatchClock_InitQuiet();
    MatchClock_Start();
    PlayerRuns_Reset();
    RefSource_Reset();
    FoulSource_Reset();
    Restart_Reset();
    EXPECT_EQ(step(defender), 0) << "no decision";
    // The referee's source reports the foul; an offside is held for its
    // delay before the decision is made. An offside by side 1 gives side 0
    // the free kick.
    auto decide = [](int foulType, int team) {
        RefSource_Reset();
        FoulSource_Reset();
        Restart_Reset();
        FoulSource_SetFlag(1);
        FoulSource_SetType(foulType);
        FoulSource_SetTeam(team);
        Restart_GatherDecision();
        EXPECT_EQ(RefSource_IsHeld(), foulType == 3 ? 1 : 0);
        for (int t = 0; t < 500 && !Restart_HasDecision(); t++) {
            MatchClock_Tick();
            Restart_UpdateHeldDecision();
        }
        ASSERT_TRUE(Restart_HasDecision());
        Offside_UpdateLines();
    };
    decide(1, 0);
    EXPECT_EQ(step(defender), 0) << "a foul that is not offside";
    decide(3, 1);
    EXPECT_EQ(step(defender), 0) << "the decision is the other side's";
    decide(3, 0);
    EXPECT_EQ(step(far), 0) << "more than 2.5 m from his line";
    EXPECT_EQ(step(defender), 1);
    EXPECT_EQ(MoveChoice_GetChosenAnim(0, 4), 1105);
    // Within 300 ms of the step nobody else steps; after it the next may.
    for (int t = 0; t < 15; t++) MatchClock_Tick();
    EXPECT_EQ(step(other), 0);
    MatchClock_Tick();
    EXPECT_EQ(step(other), 1);
    Restart_Reset();
}

// A man on a set-piece run ahead of his own holder, facing the attacked
// half, far from his target and clear of opponents, runs the support run in
// place of the plain run the movement handler chose: 1101 straight ahead of
// the holder, 1103 off to the side (the ball behind him on his right).
TEST_F(MoveChoiceTest, SetPieceRunReplacesThePlainRun)
{
    const float s = MatchEntities_GetAttackSign(0) >= 0 ? 1.0f : -1.0f;
    const float heading = s > 0.0f ? 0.0f : kPi;
    for (int k = 0; k < 11; k++) {
        ActionScene::Place(ActionScene::Man(0, k), -s * 30.0f, -20.0f + 4.0f * (float)k, heading);
        ActionScene::Place(ActionScene::Man(1, k), -s * 45.0f, -20.0f + 4.0f * (float)k, heading);
    }
    Footballer *holder = ActionScene::Man(0, 6);
    Footballer *runner = ActionScene::Man(0, 8);
    ActionScene::Place(holder, 0.0f, 0.0f, heading);
    ActionScene::LaunchBall(Vector4{0.3f * s, 0.11f, 0.0f, 1.0f}, Vector4{0, 0, 0, 0});
    for (int m = 1101; m <= 1104; m++) RouteMove(m, ACTIONBANK_STEP);
    Possession_GiveBallTo(holder);
    PlayerRuns_Reset();
    PlayerRuns_Update();
    const Vector4 target = {s * 40.0f, 0.0f, 0.0f, 1.0f};
    auto choose = [&](float x, float z) {
        ActionScene::Place(runner, x, z, heading);
        Vector4 t = target;
        t.z = z;
        Footballer_SetTargetPosition(runner, &t);
        MoveChoice_ChooseMove(runner);
        return MoveChoice_GetChosenAnim(0, 8);
    };
    // The plain run the handler chooses for him; in the original set it
    // plays one of the plain runs 79 and 80.
    const int plain = choose(s * 3.0f, s * 0.5f);
    ASSERT_NE(plain, ACTION_NO_ANIM);
    AnimMoveRow row = *AnimFlags_GetMoveRow(plain);
    row.animId = 79;
    AnimFlags_SetMoveRow(plain, &row);
    EXPECT_EQ(choose(s * 3.0f, s * 0.5f), plain) << "no set-piece run";
    ASSERT_EQ(PlayerRuns_Start(8, &target, 1, 4), 1);
    ASSERT_EQ(PlayerRuns_HasSetPieceRun(0, 8), 1);
    EXPECT_EQ(choose(s * 3.0f, s * 0.5f), 1101);
    EXPECT_EQ(choose(s * 3.0f, s * 3.0f), 1103);
    // Behind the holder, or an opponent within 5 m: the plain run.
    EXPECT_EQ(choose(-s * 3.0f, s * 0.5f), plain);
    ActionScene::Place(ActionScene::Man(1, 3), s * 5.0f, s * 2.0f, heading);
    EXPECT_EQ(choose(s * 3.0f, s * 0.5f), plain);
}

// A slot's man steers by the stick; when the slot takes another man the
// stick goes with it and a copy stays on the man it left. The computer's
// move choice for a man nobody drives drops that copy (a keeper who took a
// restart followed it off the pitch); the slot's own man keeps his.
TEST_F(MoveChoiceTest, TheComputersChoiceDropsAStickLeftOnAManNobodyDrives)
{
    // Side 0 has a pad on port 0.
    MatchInfo_ResetPorts();
    MatchInfo_SetPort(0, 0, 0, 0);
    PadSlot_Init();
    ActiveMan_Init();
    const int side = MatchEntities_TeamToSide(0);
    Footballer *keeper = ActionScene::Man(0, 0), *mate = ActionScene::Man(0, 7);
    ActionScene::Place(keeper, -40.0f, 0.0f, 0.0f);
    ActionScene::Place(mate, -20.0f, 0.0f, 0.0f);
    ActiveMan_Assign(side, 0, 0);
    const Vector4 stick = {0.0f, 0.0f, 1.0f, 0.0f};
    ManAction_SetStick(keeper, &stick);
    ActiveMan_Assign(side, 0, 7);
    ASSERT_EQ(ActiveMan_GetManOrNone(side, 0), 7);
    ASSERT_EQ(ManAction_GetStick(mate)->z, 1.0f) << "the stick goes with the control";
    ASSERT_EQ(ManAction_GetStick(keeper)->z, 1.0f) << "a copy stays on the keeper";
    for (Footballer *f : {keeper, mate}) {
        Vector4 t = *Footballer_GetPosition(f);
        t.x += 10.0f;
        Footballer_SetTargetPosition(f, &t);
        MoveChoice_ChooseMove(f);
    }
    EXPECT_EQ(ManAction_GetStick(keeper)->x, 0.0f);
    EXPECT_EQ(ManAction_GetStick(keeper)->z, 0.0f) << "the keeper still steers by the stick he was left";
    EXPECT_EQ(ManAction_GetStick(mate)->z, 1.0f) << "the slot's man lost his stick";
    MatchInfo_ResetPorts();
    PadSlot_Init();
    ActiveMan_Init();
}

// The sprint test needs all three of a support man, his side's selection
// flag 9 and sprint energy. A sprinter sprints at the ball (type 7) while
// his side is not in possession and runs (type 5) while it is, ahead of
// every other type but a stoppage's walk. The support query's stand-in names
// nobody, so the match's own test never sprints.
TEST_F(MoveChoiceTest, SprintBranchForASupportMan)
{
    struct Sprintable {
        int supporter, flag9;
        float energy;
        int result;
    } tests[] = {{1, 1, 0.5f, 1}, {0, 1, 0.5f, 0}, {1, 0, 0.5f, 0}, {1, 1, 0.0001f, 0}, {1, 1, 0.0f, 0}};
    for (const Sprintable &c : tests)
        EXPECT_EQ(MoveChoice_IsSprintable(c.supporter, c.flag9, c.energy), c.result)
            << c.supporter << c.flag9 << " " << c.energy;

    Footballer *f = ActionScene::Man(0, 4);
    // Near his target and the ball: a plain man would settle (type 1); a
    // side-step distance and angle would side-step (type 4).
    const float side = 90.0f * kDeg;
    const float k47 = MoveChoice_GetDistance(MOVECHOICE_K47), k48 = MoveChoice_GetDistance(MOVECHOICE_K48);
    const float sideD = k48 > k47 ? (k47 + k48) * 0.5f : -1.0f;
    Possession_Init();
    EXPECT_EQ(MoveChoice_MoveTypeFor(f, 0, 2.0f, 0.0f, 0.0f, 10.0f, 0), 1);
    EXPECT_EQ(MoveChoice_MoveTypeFor(f, 0, 2.0f, 0.0f, 0.0f, 10.0f, 1), 7) << "nobody in possession";
    if (sideD > 0.0f) {
        EXPECT_EQ(MoveChoice_MoveTypeFor(f, 0, sideD, side, 0.0f, 10.0f, 0), 4);
        EXPECT_EQ(MoveChoice_MoveTypeFor(f, 0, sideD, side, 0.0f, 10.0f, 1), 7);
    }
    Possession_GiveBallTo(ActionScene::Man(1, 6));
    EXPECT_EQ(MoveChoice_MoveTypeFor(f, 0, 2.0f, 0.0f, 0.0f, 10.0f, 1), 7) << "the other side holds it";
    Possession_GiveBallTo(ActionScene::Man(0, 6));
    EXPECT_EQ(MoveChoice_MoveTypeFor(f, 0, 2.0f, 0.0f, 0.0f, 10.0f, 1), 5) << "his side holds it";
    // The match's own test asks the support query: nobody is a support man.
    EXPECT_EQ(MoveChoice_MoveType(f, 0, 2.0f, 0.0f, 0.0f, 10.0f), 1);
    MatchPhase_SetState(MATCHSTATE_STOPPAGE);
    EXPECT_EQ(MoveChoice_MoveTypeFor(f, 0, 2.0f, 0.0f, 0.0f, 10.0f, 1), 2) << "a stoppage walks";
    MatchPhase_SetState(MATCHSTATE_IN_PLAY);
}

// A pace at or below 0 (an injury tweak of 0) leaves the step's length.
TEST_F(MoveChoiceTest, SpeedOverrideKeepsALengthForAZeroPace)
{
    Footballer *f = ActionScene::Man(0, 1);
    const int anim = ActionScene::Anim(ACTIONBANK_STEP);
    struct Case {
        float pace;
        uint32_t frames;
    } cases[] = {{2.0f, 170}, {0.0f, 340}, {-1.0f, 340}, {0.5f, 680}};
    for (const Case &c : cases) {
        ActionPlan plan{};
        Footballer_SetAnimSpeed(f, c.pace);
        Run_ApplyAnimSpeedOverride(&plan, f, anim);
        EXPECT_EQ(plan.params.anim.info.frameCount, c.frames) << c.pace;
        EXPECT_NE(plan.flags & ACTIONPLAN_PARAMS, 0);
        EXPECT_EQ(Footballer_HasAnimSpeed(f), 0);
    }
}

} // namespace

namespace {

TEST(ContactVariantTest, OpponentBands)
{
    struct Case {
        float degrees;
        int band;
    } cases[] = {{-0.1f, 0},   {-22.5f, 0}, {-22.6f, 1}, {-45.0f, 1},  {-90.0f, 2},  {-135.0f, 3}, {-157.5f, 4}, {-180.0f, 5},
                 {0.0f, 6},    {22.5f, 7},  {45.0f, 12},  {45.2f, 12},  {45.5f, 8},   {90.0f, 9},   {135.0f, 10},
                 {157.5f, 11}, {180.0f, 11}, {200.0f, 11}};
    for (const Case &c : cases) EXPECT_EQ(Run_OpponentBandForAngle(c.degrees), c.band) << c.degrees;
}

TEST(ContactVariantTest, SubstitutionRows)
{
    struct Case {
        int band, cls, run, sprint, side, offset, anim, result;
    } cases[] = {
        {0, 0, 1, 0, 0, 0, 1222, 1274}, {6, 1, 1, 0, 0, 0, 1223, 1275}, {0, 1, 1, 0, 0, 0, 1229, 1276},
        {6, 0, 1, 0, 0, 0, 1222, 1277}, {5, 0, 1, 0, 0, 0, 1222, 1286}, {3, 1, 0, 1, 0, 0, 1222, 1328},
        {4, 0, 1, 0, 1, 0, 1222, 1338}, {1, 1, 0, 1, 1, 0, 1222, 1344}, {9, 1, 1, 0, 1, 0, 1222, 1339},
        // No band, class 2, a sector offset, an animation outside the runs,
        // no flag at all: nothing.
        {12, 0, 1, 0, 0, 0, 1222, 0},   {0, 2, 1, 0, 0, 0, 1222, 0},    {0, 0, 1, 0, 0, 2, 1222, 0},
        {0, 0, 1, 0, 0, 0, 1230, 0},    {0, 0, 0, 0, 0, 0, 1222, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Run_SubstituteForBand(c.band, c.cls, c.run, c.sprint, c.side, c.offset, c.anim), c.result)
            << c.band << " " << c.cls << " " << c.run << c.sprint << c.side;
}

} // namespace

namespace {

// The estimator: a target straight ahead needs no time; otherwise it stops
// after five steps, or once the time limit is reached, and says 0 when the
// man never ends facing the target with a finishing animation.
TEST_F(MoveChoiceTest, EstimatorStops)
{
    RouteMove(206, ACTIONBANK_STEP);
    Run_InitStepTables();
    Footballer *f = ActionScene::Man(0, 3);
    ActionScene::Place(f, 0.0f, 0.0f, 0.0f);
    TurnEstimate e{};
    const Vector4 ahead = {10.0f, 0, 0, 1};
    EXPECT_EQ(Run_EstimateTurnTime(f, &ahead, &e, 5000.0f, 99), 1);
    EXPECT_EQ(e.time, 0.0f);
    const Vector4 behind = {-10.0f, 0, 0, 1};
    EXPECT_EQ(Run_EstimateTurnTime(f, &behind, &e, 1e6f, 99), 0);
    EXPECT_FLOAT_EQ(e.time, 5 * 340.0f);
    EXPECT_NEAR(e.position.x, 5 * 0.6f, 1e-3f);
    EXPECT_EQ(Run_EstimateTurnTime(f, &behind, &e, 700.0f, 99), 0);
    EXPECT_FLOAT_EQ(e.time, 3 * 340.0f);
}

} // namespace

namespace {

// A table step moves the pose by the entry's displacement turned by the
// heading; the heading snaps onto the target when the miss is small or the
// entry's turn was set, keeps the entry's turn otherwise, and an entry with
// a facing override ends facing the target.
TEST_F(MoveChoiceTest, TableStepMovesAndTurnsThePose)
{
    struct Case {
        float heading;
        float negatedTurn;
        uint32_t flags;
        Vector4 target;
        Vector4 origin;
        float endHeading;
    } cases[] = {
        {0.0f, -0.2f, 0, {100, 0, 0, 1}, {1, 0, 0, 0}, 0.0f},
        {0.0f, -1.0f, 0, {100, 0, 0, 1}, {1, 0, 0, 0}, 1.0f},
        {0.0f, -1.0f, ANIMINFO_TURN_SET, {100, 0, 0, 1}, {1, 0, 0, 0}, 0.0f},
        {0.0f, 0.0f, ANIMINFO_FACING_OVERRIDE, {1, 0, 5, 1}, {1, 0, 0, 0}, kPi / 2},
        {kPi / 2, 0.0f, 0, {0, 0, 100, 1}, {0, 0, 1, 0}, kPi / 2},
    };
    for (const Case &c : cases) {
        RunMoveState st{};
        st.heading = c.heading;
        TurnTableEntry e{};
        e.resolved = ActionScene::Anim(ACTIONBANK_STEP);
        e.length = 340;
        e.negatedTurn = c.negatedTurn;
        e.displacementX = 1.0f;
        e.runtimeFlags = c.flags;
        Run_ApplyTableStep(&st, &c.target, &e, 22);
        EXPECT_NEAR(st.origin.x, c.origin.x, 1e-4f) << c.negatedTurn << " " << c.flags;
        EXPECT_NEAR(st.origin.z, c.origin.z, 1e-4f) << c.negatedTurn << " " << c.flags;
        EXPECT_NEAR(st.heading, c.endHeading, 1e-4f) << c.negatedTurn << " " << c.flags;
        EXPECT_EQ(st.currentAnim, e.resolved);
        EXPECT_FLOAT_EQ(st.length, 340.0f);
        // Class bits 22 are property 12's: it also reads as 9 and 15.
        EXPECT_TRUE(st.flag12 && st.flag9 && st.flag15);
        EXPECT_FALSE(st.flag11 || st.flag41);
    }
}

// Without tables the estimator chooses every step for real; once they are
// built (from the first man of team 0) a step outside the turn range is the
// table's entry for the man's class, direction and reception class; the
// step tables' init drops them.
TEST_F(MoveChoiceTest, TurnTablesStandInForTheRealChoice)
{
    RouteMove(206, ACTIONBANK_STEP);
    Run_InitStepTables();
    Footballer *sample = ActionScene::Man(0, 0);
    ActionScene::Place(sample, 0.0f, 0.0f, 0.0f);
    Footballer *f = ActionScene::Man(0, 3);
    ActionScene::Place(f, 0.0f, 0.0f, 0.0f);
    const Vector4 targets[] = {{-10.0f, 0, 0, 1}, {0, 0, 10.0f, 1}, {3.0f, 0, -8.0f, 1}};
    RunMoveState st{};
    EXPECT_EQ(Run_TableStep(&st, 0, 0, nullptr), nullptr);
    for (const Vector4 &target : targets) {
        TurnEstimate tabled{}, chosen{};
        EXPECT_EQ(Run_EstimateTurnTime(f, &target, &tabled, 1e6f, 99),
                  Run_EstimateTurnTimeChosen(f, &target, &chosen, 1e6f, 99));
        EXPECT_FLOAT_EQ(tabled.time, chosen.time) << target.x << " " << target.z;
    }
    Run_BuildTurnTables();
    ASSERT_EQ(Run_HasTurnTables(), 1);
    const Vector4 side = {0, 0, 10.0f, 1};
    const int kind = ActionRequest_MoveClassOf(99);
    Run_GetMoveState(f, &side, &st, kind, 99);
    ASSERT_EQ(ActionAnim_IsWithinTurnRange(&st), 0);
    uint32_t bits = 0;
    const TurnTableEntry *e = Run_TableStep(&st, 0, st.tableSelector ? 0 : 1, &bits);
    ASSERT_NE(e, nullptr);
    TurnEstimate est{};
    Run_EstimateTurnTime(f, &side, &est, 1.0f, 99);
    EXPECT_FLOAT_EQ(est.time, (float)e->length) << "one table step";
    RunMoveState after = st;
    Run_ApplyTableStep(&after, &side, e, bits);
    EXPECT_NEAR(est.position.x, after.origin.x, 1e-4f);
    EXPECT_NEAR(est.position.z, after.origin.z, 1e-4f);
    Run_InitStepTables();
    EXPECT_EQ(Run_HasTurnTables(), 0);
}

} // namespace

namespace {

// The player AI's touch entries: without a stick the touch is the one the
// movement handler would choose from the end headings, with kick class 1;
// the headings given explicitly as those same headings give the same touch.
TEST_F(MoveChoiceTest, PlannedTouchesFollowTheHeadingsGiven)
{
    Footballer *f = ActionScene::Man(0, 6);
    ActionScene::Place(f, 0.0f, 0.0f, 0.0f);
    MoveRecord move;
    Run_SetMoveTarget(&move, f, 75, 0, 0, 0, nullptr);
    ActionPlan plain{};
    const int expected = Run_DribbleTouch(&plain, f, 75, &move);
    ActionPlan planned{};
    EXPECT_EQ(Run_PlanDribbleTouch(f, &planned, nullptr, 75), expected);
    EXPECT_EQ(planned.kickClass, 1);
    EXPECT_EQ(planned.exitSector, plain.exitSector);
    const float from = Angle_FromSector(Footballer_GetEndHeadingSector(f) & 15);
    const float to = Angle_FromSector(Footballer_GetEndMoveSector(f) & 15);
    ActionPlan toward{};
    EXPECT_EQ(Run_PlanTouchToward(f, &toward, nullptr, from, to, 75), expected);
    EXPECT_EQ(toward.exitSector, plain.exitSector);
    EXPECT_EQ(Run_PlanDribbleTouch(f, nullptr, nullptr, 75), ACTION_NO_ANIM);
}

// A chain entry of a move with move property 92 is divided by the sprint
// pace; other moves keep their length.
TEST_F(MoveChoiceTest, SprintEntryScalesOnlyProperty92Moves)
{
    Footballer *f = ActionScene::Man(0, 6);
    AnimMoveRow row = *AnimFlags_GetMoveRow(210);
    row.animId = ActionScene::Anim(ACTIONBANK_STEP);
    row.flags |= 1u << (92 - 88);
    AnimFlags_SetMoveRow(210, &row);
    RouteMove(211, ACTIONBANK_STEP);
    const float pace = Run_GetPaceFactor(f, 1, 0);
    ASSERT_GT(pace, 0.0f);
    ActionChainEntry e{};
    e.anim.info.frameCount = 340;
    Run_ScaleSprintEntry(&e, f, 210);
    EXPECT_EQ(e.anim.info.frameCount, Run_ScaleLength(340, pace));
    EXPECT_NE(e.anim.runtimeFlags & ANIMINFO_FRAMES_SET, 0u);
    ActionChainEntry other{};
    other.anim.info.frameCount = 340;
    Run_ScaleSprintEntry(&other, f, 211);
    EXPECT_EQ(other.anim.info.frameCount, 340);
}

} // namespace

namespace {

// The touch headings: the stick's direction snapped to 16 sectors, except
// for the sprint-turn codes, which keep the end movement sector's angle.
TEST_F(MoveChoiceTest, TouchHeadingsSnapTheStickAndIgnoreItForSprintTurns)
{
    Footballer *f = ActionScene::Man(0, 7);
    ActionScene::Place(f, 0.0f, 0.0f, 0.0f);
    const Vector4 stick = {std::cos(1.6f), 0.0f, std::sin(1.6f), 0.0f};
    const float endMove = Angle_FromSector(Footballer_GetEndMoveSector(f) & 15);
    float start = 0.0f, target = 0.0f;
    Run_TouchHeadings(f, 75, &stick, &start, &target);
    EXPECT_FLOAT_EQ(target, Angle_FromSector(Angle_ToSector16(1.6f)));
    EXPECT_FLOAT_EQ(start, Angle_FromSector(Footballer_GetEndHeadingSector(f) & 15));
    for (int code : {83, 84}) {
        Run_TouchHeadings(f, code, &stick, &start, &target);
        EXPECT_FLOAT_EQ(target, Angle_FromSector(Angle_ToSector16(endMove))) << code;
    }
    Run_TouchHeadings(f, 75, nullptr, &start, &target);
    EXPECT_FLOAT_EQ(target, Angle_FromSector(Angle_ToSector16(endMove)));
}

} // namespace
