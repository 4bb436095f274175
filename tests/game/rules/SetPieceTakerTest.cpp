// The computer set-piece taker's choices: state orders, release timing,
// corner chances, free-kick options, throw-in angles and stolen yards,
// penalty power and look time, the keeper's choice window, difficulty
// errors, the bend pick and bend safety.
#include "game/ai/Difficulty.h"
#include "game/data/MatchPlayer.h"
#include "game/match/MatchPhase.h"
#include "game/match/SetPieceState.h"
#include "game/rules/SetPieceTake.h"
#include "game/rules/SetPieceTaker.h"
#include "tests/game/rules/SetPieceAIFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using SetPieceTakerTest = SetPieceAIFixture;

TEST_F(SetPieceTakerTest, StateOrders)
{
    const std::vector<std::pair<int, std::vector<int>>> orders = {
        {RESTART_GOAL_KICK, {0, 2, 3, 4, 5, 6, 10, 11, 12}},
        {RESTART_CORNER, {0, 2, 3, 4, 5, 6, 8, 7, 10, 11, 12}},
        {RESTART_FREE_KICK_NEAR, {0, 2, 3, 4, 5, 6, 8, 7, 10, 11, 12}},
        {RESTART_FREE_KICK, {0, 2, 3, 4, 5, 6, 8, 7, 10, 11, 12}},
        {RESTART_THROW_IN, {0, 2, 3, 9, 6, 4, 5, 10, 11, 12}},
        {RESTART_PENALTY, {0, 2, 3, 4, 10, 11, 12}},
        {RESTART_KEEPER_HOLDS, {0, 1, 2, 3, 4, 5, 10, 11, 12}},
        {RESTART_KICKOFF_PERIOD, {0, 10, 12}},
    };
    for (const auto &[type, order] : orders) {
        for (size_t i = 0; i + 1 < order.size(); i++)
            EXPECT_EQ(SetPieceTaker_NextState(type, order[i]), order[i + 1]) << "type " << type << " state " << order[i];
        EXPECT_EQ(SetPieceTaker_NextState(type, order.back()), SPTAKER_IDLE);
    }
    EXPECT_EQ(SetPieceTaker_NextState(RESTART_PENALTY, SPTAKER_AIM), SPTAKER_IDLE) << "not in the order";
    EXPECT_EQ(SetPieceTaker_NextState(RESTART_KICKOFF_AFTER_GOAL, SPTAKER_START), SPTAKER_IDLE);
}

TEST_F(SetPieceTakerTest, ReleaseTiming)
{
    struct Case {
        int kind;
        float ms;
        int men, want;
    } cases[] = {
        {SPRELEASE_AT_ONCE, 1000.0f, 0, 0},           {SPRELEASE_AT_ONCE, 1001.0f, 0, 1},
        {SPRELEASE_LATE, 2500.0f, 0, 0},              {SPRELEASE_LATE, 2501.0f, 0, 1},
        {SPRELEASE_MATE_NEARER, 2000.0f, 0, 0},       {SPRELEASE_MATE_NEARER, 2000.0f, 1, 1},
        {SPRELEASE_MATE_NEARER, 900.0f, 1, 0},        {SPRELEASE_MATE_AT_TARGET, 3000.0f, 0, 0},
        {SPRELEASE_MATE_AT_TARGET, 3001.0f, 0, 1},    {SPRELEASE_RECEIVER_IN_LINE, 3001.0f, 0, 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SetPieceTaker_IsReleaseDue(c.kind, c.ms, c.men), c.want) << "kind " << c.kind << " at " << c.ms;
}

TEST_F(SetPieceTakerTest, ShortCornerChances)
{
    SetPieceAITuning *t = Tuning();
    t->normalShortPassFromCorner1In = 8;
    t->loosingShortPassFromCorner1In = 20;
    t->winningShortPassFromCorner1In = 3;
    EXPECT_EQ(SetPieceTaker_CornerShortDivisor(0, 0), 8);
    EXPECT_EQ(SetPieceTaker_CornerShortDivisor(0, 1), 8);
    EXPECT_EQ(SetPieceTaker_CornerShortDivisor(1, 0), 20) << "late and level counts as not winning";
    EXPECT_EQ(SetPieceTaker_CornerShortDivisor(1, 1), 3);
}

TEST_F(SetPieceTakerTest, FreeKickOptions)
{
    SetPieceAITuning *t = Tuning();
    t->fkMaxShotDistance = 32.0f;
    t->freeKickNoShotAngleCutOff = 20.0f;
    t->freeKickNoShotPossibleDistance = 27.0f;
    t->freeKickNoShotPossibleSkillCutOff = 60;
    t->freeKickShotOneInChance = 1000000; // a weak far taker never shoots
    t->freeKickFarLowPassOneInChance = 1000000;
    for (int a : {4, 7}) MatchPlayer_SetAttribute(0, 5, a, 90);
    struct Case {
        int type, sign;
        float x, z;
        int want;
    } cases[] = {
        {RESTART_FREE_KICK_NEAR, 1, 32.46f, 0.0f, SPFK_SHOT},        // central, 20 m out
        {RESTART_FREE_KICK, -1, -32.46f, 2.0f, SPFK_SHOT},           // the other way
        {RESTART_FREE_KICK_NEAR, 1, 51.0f, 28.0f, SPFK_CROSS},       // 30 m at a sharp angle
        {RESTART_FREE_KICK, 1, -20.0f, 5.0f, SPFK_SHORT_PASS},       // own half
        {RESTART_FREE_KICK, 1, 5.0f, 5.0f, SPFK_SHORT_PASS},         // between, the far low pass unlikely
        {RESTART_FREE_KICK, 1, 19.0f, 25.0f, SPFK_CROSS},            // attacking third, out of range
    };
    for (const Case &c : cases) {
        const Vector4 ball = {c.x, 0, c.z, 1};
        EXPECT_EQ(SetPieceTaker_ChooseFreeKickOption(c.type, 0, 5, &ball, c.sign), c.want) << c.x << ", " << c.z;
    }
    // A weak taker far out declines the shot (option 3 or 4 by type)...
    for (int a : {4, 7}) MatchPlayer_SetAttribute(0, 5, a, 30);
    const Vector4 far = {52.46f - 29.0f, 0, 0, 1};
    ASSERT_EQ(MatchPlayer_GetAttribute(0, 5, 4), 30);
    EXPECT_EQ(SetPieceTaker_ChooseFreeKickOption(RESTART_FREE_KICK_NEAR, 0, 5, &far, 1), SPFK_RECEIVER);
    EXPECT_EQ(SetPieceTaker_ChooseFreeKickOption(RESTART_FREE_KICK, 0, 5, &far, 1), SPFK_PASS_IN_FRONT);
    // ... unless one skill reaches the cut-off, or he is inside the distance.
    MatchPlayer_SetAttribute(0, 5, 7, 60);
    EXPECT_EQ(SetPieceTaker_ChooseFreeKickOption(RESTART_FREE_KICK, 0, 5, &far, 1), SPFK_SHOT);
    MatchPlayer_SetAttribute(0, 5, 7, 30);
    const Vector4 near = {52.46f - 25.0f, 0, 0, 1};
    EXPECT_EQ(SetPieceTaker_ChooseFreeKickOption(RESTART_FREE_KICK, 0, 5, &near, 1), SPFK_SHOT);
    // With a one-in of 1 the far low pass is always chosen between the thirds.
    t->freeKickFarLowPassOneInChance = 1;
    const Vector4 mid = {5.0f, 0, 5.0f, 1};
    EXPECT_EQ(SetPieceTaker_ChooseFreeKickOption(RESTART_FREE_KICK_NEAR, 0, 5, &mid, 1), SPFK_RECEIVER);
}

TEST_F(SetPieceTakerTest, ShortThrowLimits)
{
    SetPieceAITuning *t = Tuning();
    t->throwInShortAngleAttackLimit = 1.0f;
    t->throwInShortAngleDefendLimit = 0.6f;
    t->throwInShortAngleStolenYardsDefendLimit = 0.3f;
    struct Case {
        float x;
        int sign, steal;
        float fwd, back;
    } cases[] = {
        {42.46f, 1, 0, std::asin(0.5f), 0.6f},  // attacking half, 10 m from the goal line
        {52.46f, 1, 0, 0.0f, 0.6f},             // on the goal line: asin(0)
        {20.0f, 1, 0, 1.0f, 0.6f},              // 32 m out: asin capped at pi/2, then the limit
        {-42.46f, 1, 0, 1.0f, std::asin(0.5f)}, // own half, 10 m out: the backward limit min(e, 0.6)
        {-47.46f, 1, 0, 1.0f, std::asin(0.25f)}, // own half, 5 m out
        {42.46f, 1, 1, std::asin(0.5f), -0.3f}, // stolen yards: at least 0.3 forward
        {51.46f, 1, 1, std::asin(0.05f), 0.0f}, // forward limit below it: backward 0
        {-42.46f, -1, 0, std::asin(0.5f), 0.6f}, // attacking toward -x
    };
    for (const Case &c : cases) {
        const Vector4 ball = {c.x, 0, 34.8f, 1};
        float f = 0, b = 0;
        SetPieceTaker_ShortThrowLimits(&ball, c.sign, c.steal, &f, &b);
        EXPECT_NEAR(f, c.fwd, 1e-5f) << c.x;
        EXPECT_NEAR(b, c.back, 1e-5f) << c.x;
    }
}

TEST_F(SetPieceTakerTest, StolenYardsNeverNearTheAttackedGoalLine)
{
    SetPieceAITuning *t = Tuning();
    t->throwInStealMax = 4.0f;
    t->throwInStealNone = 1.0f;
    int taken = 0;
    for (int i = 0; i < 200; i++) {
        const Vector4 close = {48.0f, 0, 34.8f, 1};
        float r = -1.0f;
        EXPECT_EQ(SetPieceTaker_StealYards(&close, 1, &r), 0);
        EXPECT_EQ(r, 0.0f);
        const Vector4 away = {0.0f, 0, 34.8f, 1};
        if (SetPieceTaker_StealYards(&away, 1, &r)) {
            taken++;
            EXPECT_GT(r, 0.0f);
            EXPECT_LE(r, 4.0f);
        }
    }
    EXPECT_GT(taken, 100); // 4 parts in 5
    EXPECT_LT(taken, 200);
}

// The run-up aim is 25 degrees off straight upfield, toward the touchline
// the throw is taken from.
TEST_F(SetPieceTakerTest, RunUpDirectionLeansTowardTheTouchline)
{
    constexpr float a = 0.436332f, pi = 3.14159265f;
    struct Case {
        int attackSign, zSign;
        float want;
    } cases[] = {{1, 1, a}, {1, -1, -a}, {-1, 1, pi - a}, {-1, -1, a - pi}};
    for (const Case &c : cases)
        EXPECT_NEAR(SetPieceTaker_RunUpDirection(c.attackSign, c.zSign), c.want, 1e-5f) << c.attackSign << " " << c.zSign;
}

// A computer thrower who steals yards walks his run-up first, his aim held
// off upfield; the throw is aimed only once he has covered the distance and
// stands ready again with the aim there.
TEST_F(SetPieceTakerTest, AComputerThrowerWalksHisRunUpBeforeTheThrowIsAimed)
{
    Tuning()->throwInStealMax = 4.0f;
    Tuning()->throwInStealNone = 0.0f;
    SetPieceState_SetThrowerPlacedAtContact(0);
    Restart(RESTART_THROW_IN, 0, 0.0f, 34.8f);
    const Vector4 ball = {0.0f, 0.11f, 34.8f, 1.0f};
    Ball_Place(MatchEntities_GetBall(), &ball);
    SetPieceState_SetTaker(5);
    SetPieceState_SetReceiver(-1);
    SetPieceState_Begin();
    SetPieceState_SetInProgress(1);
    SetPieceState_SetCoverSlot(-1);
    MatchPhase_SetState(MATCHSTATE_RESTART_PENDING);
    SetPieceTaker_Reset();
    SetPieceTakerView v{};
    for (int f = 0; f < 5 && v.state != SPTAKER_THROW_RUN_UP; f++) {
        SetPieceTaker_Update();
        SetPieceTaker_GetView(&v);
    }
    ASSERT_EQ(v.state, SPTAKER_THROW_RUN_UP);
    const float distance = SetPieceState_GetRunUpDistance();
    ASSERT_GT(distance, 0.0f) << "the stolen yards are the run-up";
    const float runUp = SetPieceTaker_RunUpDirection(1, 1);
    EXPECT_FLOAT_EQ(SetPieceState_GetKickParamsPtr()->direction, runUp);
    struct Step {
        float walked;
        int takeStep, aimThere, leaves;
    } steps[] = {
        {0.0f, TAKESTEP_AIM, 1, 0},          // not walked yet
        {distance, TAKESTEP_THROW_RUN_UP, 1, 0}, // walked, still in his run-up
        {distance, TAKESTEP_AIM, 0, 0},      // ready, the aim not there yet
        {distance, TAKESTEP_AIM, 1, 1},
    };
    for (const Step &st : steps) {
        SCOPED_TRACE(testing::Message() << "walked " << st.walked << " step " << st.takeStep << " aim " << st.aimThere);
        const float more = st.walked - SetPieceState_GetAccumulator();
        if (more > 0.0f) SetPieceState_AddAccumulator(more);
        SetPieceState_SetTakeStep(st.takeStep);
        SetPieceState_SetAimAngle(st.aimThere ? SetPieceTake_ClampAim(runUp) : SetPieceTake_ClampAim(runUp) - 1.0f);
        EXPECT_EQ(SetPieceTake_IsRunUpDone(), st.takeStep != TAKESTEP_THROW_RUN_UP);
        // A finished state gives way to the next in the following frame.
        SetPieceTaker_Update();
        SetPieceTaker_Update();
        SetPieceTaker_GetView(&v);
        EXPECT_EQ(v.state != SPTAKER_THROW_RUN_UP, st.leaves == 1);
    }
}

TEST_F(SetPieceTakerTest, PenaltyPowerAndLookTime)
{
    struct Level {
        int a6, a7, want;
    } levels[] = {{0, 0, 1}, {20, 20, 2}, {60, 60, 4}, {79, 80, 4}, {80, 80, 5}, {100, 100, 5}};
    for (const Level &l : levels) EXPECT_EQ(SetPieceTaker_PenaltyLevel(l.a6, l.a7), l.want) << l.a6 << "," << l.a7;
    const float base[3] = {0.19166666f, 0.375f, 0.5583333f};
    for (int zone = 0; zone < SPPENALTY_ZONES; zone++)
        EXPECT_FLOAT_EQ(SetPieceTaker_PenaltyBasePower(zone), base[zone % 3]) << zone;
    struct Look {
        int difficulty, attribute;
        float want;
    } looks[] = {{0, 0, 0.0f}, {0, 100, 0.5f}, {2, 50, 0.65f}, {4, 100, 1.2f}, {3, 0, 0.5f}};
    for (const Look &l : looks)
        EXPECT_NEAR(SetPieceTaker_PenaltyLookTime(l.difficulty, l.attribute), l.want, 1e-5f);
}

TEST_F(SetPieceTakerTest, KeeperChoiceWindow)
{
    EXPECT_FALSE(SetPieceTaker_KeeperMayChoose(0.4f, 1));
    EXPECT_TRUE(SetPieceTaker_KeeperMayChoose(0.5f, 1));
    EXPECT_FALSE(SetPieceTaker_KeeperMayChoose(0.9f, 0));
    EXPECT_TRUE(SetPieceTaker_KeeperMayChoose(1.0f, 0));
}

TEST_F(SetPieceTakerTest, DifficultyErrorsStayInTheirTables)
{
    // Strongest side, accurate or not: at most 3 % power, and the direction
    // error B of 0.0872665 times 3 for a corner cross.
    Difficulty_SetLevel(0, DIFFICULTY_STRONGEST);
    for (int use : {SPERROR_FREE_KICK_PASS, SPERROR_FREE_KICK_SHOT, SPERROR_CORNER_CROSS}) {
        const float limit = use == SPERROR_CORNER_CROSS ? 0.0872665f * 3.0f
                            : use == SPERROR_FREE_KICK_SHOT ? 0.0174533f * 3.0f
                                                            : 0.0174533f;
        int changed = 0;
        for (int i = 0; i < 100; i++) {
            KickTrial t{0.5f, 0.5f, 2.0f, 0.0f, {0, 0, 0, 1}};
            SetPieceTaker_ApplyErrors(&t, use, 0, 5, 1.0f);
            EXPECT_LE(std::fabs(t.power - 0.5f), 0.03f + 1e-6f);
            EXPECT_LE(std::fabs(t.direction - 2.0f), limit + 1e-5f);
            changed += t.direction != 2.0f;
        }
        EXPECT_GT(changed, 50);
    }
    // Power stays in 0..1.
    KickTrial full{1.0f, 0.5f, 0.0f, 0.0f, {0, 0, 0, 1}};
    for (int i = 0; i < 50; i++) {
        SetPieceTaker_ApplyErrors(&full, SPERROR_CORNER_CROSS, 0, 5, 0.0f);
        EXPECT_LE(full.power, 1.0f);
    }
}

// A corner cross turned over the goal line by the taker's error keeps the
// searched direction (the power error stands); an error that leaves the
// ball in play is kept whole.
TEST_F(SetPieceTakerTest, CrossErrorThatPutsTheBallOutKeepsTheSearchedDirection)
{
    SetPieceState_SetKickKind(SETPIECEKICK_CORNER);
    const Vector4 target{46.31f, 2.2f, 1.11f, 1.0f};
    const KickTrial searched{0.531f, 0.495f, -1.753f, 0.0f, {52.35f, 0.11f, 33.80f, 1.0f}};
    KickTrial out = searched;
    out.power = 0.712f;
    out.direction = -1.476f;
    EXPECT_EQ(SetPieceTaker_KeepCrossInPlay(&out, &searched, SETPIECEKICK_TABLE_CORNER, &target), 1);
    EXPECT_EQ(out.direction, searched.direction);
    EXPECT_EQ(out.power, 0.712f);
    KickTrial in = searched;
    in.direction = -1.9f;
    EXPECT_EQ(SetPieceTaker_KeepCrossInPlay(&in, &searched, SETPIECEKICK_TABLE_CORNER, &target), 0);
    EXPECT_EQ(in.direction, -1.9f);
    EXPECT_EQ(SetPieceTaker_KeepCrossInPlay(nullptr, &searched, SETPIECEKICK_TABLE_CORNER, &target), 0);
}

TEST_F(SetPieceTakerTest, BendPick)
{
    BendPickTable table{};
    const float w[10] = {0, 0, 1, 0};
    SetPieceAITuning_BuildBendPick(&table, w, 4, 0.2f, 1.0f);
    Difficulty_SetLevel(0, DIFFICULTY_MIDDLE);
    MatchPlayer_SetFoot(0, 5, 1);
    for (int i = 0; i < 50; i++) {
        // Band 2 of 4 over [0, max - min]: the minimum is not added.
        const float bend = SetPieceTaker_PickBend(0, 5, &table);
        EXPECT_GE(bend, 0.4f);
        EXPECT_LE(bend, 0.6f);
    }
    MatchPlayer_SetFoot(0, 5, 0);
    EXPECT_LT(SetPieceTaker_PickBend(0, 5, &table), 0.0f) << "a left-footed taker bends the other way";
    Difficulty_SetLevel(0, 1);
    EXPECT_EQ(SetPieceTaker_PickBend(0, 5, &table), 0.0f);
}

TEST_F(SetPieceTakerTest, BendSafety)
{
    Tuning()->applyNoDangerousBendZoneLength = 1.5f;
    const Vector4 ball = {0, 0, 30.0f, 1}, target = {20, 0, 30.0f, 1};
    // Along +x a positive bend curls toward +z: the touchline 4.8 m away.
    EXPECT_EQ(SetPieceTaker_IsBendSafe(&ball, &target, 0.5f, 2.0f, 2.0f), 1);
    EXPECT_EQ(SetPieceTaker_IsBendSafe(&ball, &target, 0.5f, 4.0f, 0.0f), 0);
    EXPECT_EQ(SetPieceTaker_IsBendSafe(&ball, &target, -0.5f, 4.0f, 4.0f), 1) << "curling away from the line";
    EXPECT_EQ(SetPieceTaker_IsBendSafe(&ball, &target, 0.0f, 40.0f, 40.0f), 1);
}

TEST_F(SetPieceTakerTest, LongThrowOnlyInTheAttackingThird)
{
    Tuning()->longThrow1In = 1;
    const Vector4 third = {30.0f, 0, 34.8f, 1}, middle = {10.0f, 0, 34.8f, 1};
    EXPECT_EQ(SetPieceTaker_ChooseLongThrow(0, &third), 1);
    EXPECT_EQ(SetPieceState_IsThrowerPlacedAtContact(), 1);
    EXPECT_EQ(SetPieceTaker_ChooseLongThrow(0, &middle), 0);
    EXPECT_EQ(SetPieceState_IsThrowerPlacedAtContact(), 0);
    EXPECT_EQ(SetPieceTaker_ChooseLongThrow(1, &third), 0) << "team 1 attacks -x";
}

} // namespace
