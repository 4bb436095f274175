// The set-piece kick model: power and loft tables, the prediction from the
// restart kick parameters, and the trial record's loft conversion; the kick
// kind each button gives, the kick-shape clamp; and, over the build's
// animation set, the kick chains: the long throw's run-up, the penalty's
// slowed contact, the alignment of the foot on the ball and the thrower's
// place behind the line.
#include "Core/file/File.h"
#include "Core/system/Timer.h"
#include "game/actions/ActionChain.h"
#include "game/characters/AnimBank.h"
#include "game/characters/AnimInfo.h"
#include "game/characters/Man.h"
#include "game/common/FileWrapper.h"
#include "game/data/MatchInfo.h"
#include "game/data/TeamSheet.h"
#include "game/match/ActionPlan.h"
#include "game/match/BallTypes.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/SetPieceState.h"
#include "game/rules/BallInHands.h"
#include "game/rules/SetPieceKick.h"
#include "game/rules/SetPieceTake.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestPaths.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

// One degree in radians, the lowest elevation a free kick may have.
constexpr float DEG1 = 0.0174533f;

// These tests need nothing but the set-piece state: no engine, no animations and no men.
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
    // p is the power input and l the loft, both as fractions. The first case gives 20 + 39 x 0.5 =
    // 39.5 and an elevation of about 0.257 rad, or 14.7 degrees. The throw's 0.200713 is 11.5
    // degrees, and its loft of 1 changes nothing.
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
    // A loft input of -1 stands for a loft fraction of (-1 + 0.2) / 1.2 = -0.667. With no power
    // the table then gives 0.0700 - 0.667 x 0.0845 = 0.0136 rad, and the build lifts that to one
    // degree.
    KickParams k{};
    // 0 means that no style flag is set. The second kind of free kick returns the shot style
    // instead, as a later test shows.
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
    // The elevation output may be null when the power alone is wanted. The two powers differ by
    // 2.5 here, and both are pinned, so making the prediction and the kick share one span would
    // fail this test.
    SetPieceKick_PowerAndElevation(0.5f, 1.0f, SETPIECEKICK_TABLE_GOAL_KICK, &kickPower, nullptr);
    EXPECT_NEAR(predicted.power, 30.0f, 1e-4f); // 5 + 50 x 0.5
    EXPECT_NEAR(kickPower, 27.5f, 1e-4f);       // 5 + 45 x 0.5
}

TEST_F(SetPieceKickModel, PredictionBendAndShotStyleTopspin)
{
    SetPieceState_SetKickParams(SETPIECEKICK_FREE_KICK_SECOND, 0.0f, 0.5f, 0.5f, 0.4f);
    KickParams k{};
    EXPECT_EQ(SetPieceKick_BuildFromState(&k), SETPIECEKICK_SHOT_STYLE);
    // The bend is scaled by a factor read from the control flags, and its sign is turned round: a
    // positive bend gives a negative sidespin.
    EXPECT_NEAR(k.sidespin, -0.5f * SetPieceState_GetControlFlags()->word1, 1e-7f);
    // No taker: the bend attribute reads 0, the topspin is that of attribute 0.
    EXPECT_FLOAT_EQ(k.topspin, -0.001f);
}

TEST_F(SetPieceKickModel, TrialStoresLoftInputAndReadsTheFractionBack)
{
    // Mind the argument order: power, loft, bend, direction. SetPieceState_SetKickParams takes
    // direction, power, bend and the loft input last.
    SetPieceKick_StoreTrial(SETPIECEKICK_CORNER, 0.7f, 0.4f, -0.3f, 1.2f);
    SetPieceKick stored{};
    SetPieceState_GetKickParams(&stored);
    EXPECT_EQ(stored.kind, SETPIECEKICK_CORNER);
    // The loft fraction is stored as 1.2 x loft - 0.2, so 0.4 becomes 0.28. Reading it back gives
    // (0.28 + 0.2) / 1.2 = 0.4. Power, bend and direction are not converted.
    EXPECT_NEAR(stored.shape2, 0.28f, 1e-6f);
    float power, loft, bend, direction;
    SetPieceKick_ReadKickRequest(&power, &loft, &bend, &direction);
    EXPECT_FLOAT_EQ(power, 0.7f);
    EXPECT_NEAR(loft, 0.4f, 1e-6f);
    EXPECT_FLOAT_EQ(bend, -0.3f);
    EXPECT_FLOAT_EQ(direction, 1.2f);

    SetPieceKick request{};
    // Fills a record of the caller's, and has to apply the same loft conversion as the stored
    // trial.
    SetPieceKick_WriteKickRequest(SETPIECEKICK_CORNER, 0.7f, 0.4f, -0.3f, 1.2f, &request);
    EXPECT_EQ(request.kind, stored.kind);
    EXPECT_FLOAT_EQ(request.shape2, stored.shape2);
}

TEST(SetPieceTakeChoice, KickKindPerButtonAndType)
{
    // One row per restart type and one kind per button. SETPIECEKICK_NONE means the button has no
    // kick there, which for a penalty is so for all three.
    struct Case {
        int type, pass, bar, alt;
    } cases[] = {
        {RESTART_GOAL_KICK, SETPIECEKICK_GOAL_KICK_PASS, SETPIECEKICK_GOAL_KICK, SETPIECEKICK_NONE},
        {RESTART_CORNER, SETPIECEKICK_CORNER_SHORT, SETPIECEKICK_CORNER, SETPIECEKICK_CORNER},
        {RESTART_THROW_IN, SETPIECEKICK_THROW_IN_SHORT, SETPIECEKICK_THROW_IN_LONG, SETPIECEKICK_NONE},
        {RESTART_FREE_KICK_NEAR, SETPIECEKICK_FREE_KICK_PASS, SETPIECEKICK_FREE_KICK, SETPIECEKICK_FREE_KICK_SECOND},
        {RESTART_FREE_KICK, SETPIECEKICK_FREE_KICK_PASS, SETPIECEKICK_FREE_KICK, SETPIECEKICK_FREE_KICK_SECOND},
        {RESTART_PENALTY, SETPIECEKICK_NONE, SETPIECEKICK_NONE, SETPIECEKICK_NONE},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(SetPieceTake_KickKindFor(c.type, SETPIECETAKE_BUTTON_PASS), c.pass) << "type " << c.type;
        EXPECT_EQ(SetPieceTake_KickKindFor(c.type, SETPIECETAKE_BUTTON_KICK), c.bar) << "type " << c.type;
        EXPECT_EQ(SetPieceTake_KickKindFor(c.type, SETPIECETAKE_BUTTON_ALT), c.alt) << "type " << c.type;
    }
}

TEST(BallInHandsZone, KeeperSafeZone)
{
    // The zone exists at both ends, so the sign of x does not matter. Its near edge lies between
    // 37.0 and 37.33, its far edge between 52.46 and 52.6, and its side between 18.72 and 18.8. A
    // result of 1 means outside.
    struct Case {
        float x, z;
        int outside;
    } cases[] = {
        {-45.0f, 0.0f, 0},  {45.0f, 18.72f, 0}, {37.33f, -10.0f, 0}, {-52.46f, 5.0f, 0},
        {-37.0f, 0.0f, 1},  {45.0f, 18.8f, 1},  {-52.6f, 0.0f, 1},   {0.0f, 0.0f, 1},
    };
    for (const Case &c : cases) {
        const Vector4 p = {c.x, 0.0f, c.z, 1.0f};
        EXPECT_EQ(BallInHands_IsOutsideSafeZone(&p), c.outside) << c.x << ", " << c.z;
    }
}

TEST(SetPieceTakeChoice, AltKickWithoutAKindKeepsTheKind)
{
    SetPieceState_Reset();
    SetPieceState_Init();
    SetPieceState_SetRestartType(RESTART_THROW_IN);
    SetPieceState_SetKickKind(SETPIECEKICK_THROW_IN_SHORT);
    // A throw-in has no kick for this button, so the short throw stays. The take still moves on to
    // the step where the kick is chosen.
    SetPieceTake_ChooseAltBarKick();
    EXPECT_EQ(SetPieceState_GetKickKind(), SETPIECEKICK_THROW_IN_SHORT);
    EXPECT_EQ(SetPieceState_GetTakeStep(), TAKESTEP_KICK_CHOSEN);
}

TEST(SetPieceTakeChoice, KickShapeClamp)
{
    // Y is held between -0.2 and 1 before the length is looked at. In the first case that gives
    // (0.9, 1) and then about (0.669, 0.743), where scaling (0.9, 1.15) directly would give
    // (0.616, 0.787). The last pair has length 0.5 and is left as it is.
    struct Case {
        float x, y, wantX, wantY;
    } cases[] = {
        // (0.9, 0.9) nudged up by a step: y first held at 1, then the pair
        // scaled to unit length.
        {0.9f, 1.15f, 0.9f / std::sqrt(1.81f), 1.0f / std::sqrt(1.81f)},
        {0.0f, -0.5f, 0.0f, -0.2f},
        {-1.0f, -0.2f, -1.0f / std::sqrt(1.04f), -0.2f / std::sqrt(1.04f)},
        {0.3f, 0.4f, 0.3f, 0.4f},
    };
    for (const Case &c : cases) {
        float x = c.x, y = c.y;
        SetPieceTake_ClampKickShape(&x, &y);
        EXPECT_NEAR(x, c.wantX, 1e-6f) << c.x << ", " << c.y;
        EXPECT_NEAR(y, c.wantY, 1e-6f) << c.x << ", " << c.y;
        EXPECT_LE(x * x + y * y, 1.0f + 1e-6f);
    }
}

// The build's animation set and a match's men: team 0's man 5 takes.
class SetPieceKickChains : public ::testing::Test {
  protected:
    void SetUp() override
    {
        const std::string data = TestPaths_BuildFile("bin/data");
        // Checked first, so that a build without animations fails with a clear message. A fatal
        // failure here skips the test body, but TearDown still runs.
        ASSERT_FALSE(TestReadFile(data + "/actions/anim44.b64").empty()) << "the build did not make the animations";
        File_SetDataFolder(data.c_str());
        TestEngine_Start(64u << 20);
        FileParams fp;
        File_GetDefaults(&fp);
        File_Init(&fp);
        TimerParams tp;
        Timer_GetDefaults(&tp);
        tp.timerCount = 4;
        Timer_Init(&tp);
        FileWrapper_Init(nullptr);
        // The bank reads its animations through the file layer, so the data folder, the engine,
        // the files and the wrapper all have to be up before this.
        ASSERT_EQ(AnimBank_Load(0), 0);
        TeamSheet_ResetDefaults();
        MatchInfo_ResetPorts();
        MatchEntities_InitMatch();
        // The signs are fixed by hand, so team 0 attacks toward +x in all these tests.
        MatchEntities_SetAttackSign(0, 1);
        MatchEntities_SetAttackSign(1, -1);
        SetPieceState_Reset();
        SetPieceState_Init();
        SetPieceState_SetTeam(0);
        SetPieceState_SetTaker(kTaker);
    }
    void TearDown() override
    {
        // The bank goes while the wrapper and the engine are still running, and the rest follows
        // in the reverse of the order it came up in.
        AnimBank_Unload();
        FileWrapper_DeInit();
        TestEngine_Stop();
        File_SetDataFolder(nullptr);
    }
    static constexpr int kTaker = 5;
    static Footballer *Taker() { return MatchEntities_GetMan(0, kTaker); }
    // Sets the restart type, puts the ball on the spot and stands the taker at the same x and z,
    // on the ground. The heading is in radians.
    static void Restart(int type, float x, float z, float heading)
    {
        SetPieceState_SetRestartType(type);
        const Vector4 spot = {x, 0.11f, z, 1.0f};
        SetPieceState_SetBallSpot(&spot);
        const Vector4 at = {x, 0.0f, z, 1.0f};
        Footballer_SetPosition(Taker(), &at);
        Footballer_SetHeading(Taker(), heading);
    }
};

TEST_F(SetPieceKickChains, HumanLongThrowRunsUpFromHalfPower)
{
    // The run-up starts at exactly 0.5, so the two cases sit on either side of that edge. A -1
    // marks a chain of one move.
    struct Case {
        float power;
        int moves[2];
    } cases[] = {
        {0.49f, {SETPIECEKICK_MOVE_THROW, -1}},
        {0.5f, {SETPIECEKICK_MOVE_THROW_RUN, SETPIECEKICK_MOVE_THROW_AFTER_RUN}},
    };
    for (const Case &c : cases) {
        Restart(RESTART_THROW_IN, 10.0f, 34.7f, -1.5707964f);
        // Cover slot 0 makes this a human's throw, where power decides on the run-up. The
        // computer's test below sets -1.
        SetPieceState_SetCoverSlot(0);
        SetPieceState_SetKickParams(SETPIECEKICK_THROW_IN_LONG, -1.2f, c.power, 0.0f, 1.0f);
        ActionPlan plan{};
        SetPieceKick_Kick(&plan);
        const int count = c.moves[1] < 0 ? 1 : 2;
        ASSERT_EQ(plan.chain.count, count) << c.power;
        for (int i = 0; i < count; i++) EXPECT_EQ(plan.chain.entries[i].requestedId, c.moves[i]) << c.power;
        EXPECT_EQ(plan.kickClass, KICKCLASS_KICK);
        EXPECT_EQ(plan.actionKind, KICKKIND_THROW_IN);
        // This gives 24.7 for 0.49 and 25 for 0.5: the run-up changes the moves, while the power
        // stays on one straight line.
        EXPECT_NEAR(plan.kick.power, 10.0f + 30.0f * c.power, 1e-4f);
        EXPECT_NEAR(plan.kick.elevation, 0.200713f, 1e-5f);
        EXPECT_FLOAT_EQ(plan.kick.direction, -1.2f);
        EXPECT_FLOAT_EQ(Footballer_GetHeading(Taker()), -1.2f) << "turned to the throw";
    }
}

// The kick-off pass is a pass: its plan carries the pass's kick class, or
// the ball's contact reads it as no kick and the taker keeps the ball.
TEST_F(SetPieceKickChains, KickOffPassIsPlayedAsAPass)
{
    Restart(RESTART_KICKOFF_AFTER_GOAL, 0.0f, 0.0f, 1.5707964f);
    SetPieceState_SetCoverSlot(0);
    SetPieceState_SetKickFromAim(SETPIECEKICK_KICKOFF_PASS);
    ActionPlan plan{};
    SetPieceKick_Kick(&plan);
    ASSERT_EQ(plan.chain.count, 1);
    EXPECT_EQ(plan.chain.entries[0].requestedId, SETPIECEKICK_MOVE_KICKOFF);
    EXPECT_EQ(plan.kickClass, KICKCLASS_PASS);
    EXPECT_EQ(plan.actionKind, KICKKIND_RESTART_PASS);
    EXPECT_FLOAT_EQ(plan.kick.power, 5.0f);
    // The pass is flat: the one-degree floor of the free kick does not reach it.
    EXPECT_FLOAT_EQ(plan.kick.elevation, 0.0f);
}

TEST_F(SetPieceKickChains, ComputerThrowStyleChoosesTheRunUp)
{
    for (int style : {0, 1}) {
        Restart(RESTART_THROW_IN, 10.0f, -34.7f, 1.5707964f);
        SetPieceState_SetCoverSlot(-1);
        SetPieceState_SetThrowStyle(style);
        // The power of 0.1 is well below the half that a human needs for a run-up, so the two-move
        // chain for style 0 can come from the style alone.
        SetPieceState_SetKickParams(SETPIECEKICK_THROW_IN_LONG, 1.2f, 0.1f, 0.0f, 1.0f);
        ActionPlan plan{};
        SetPieceKick_Kick(&plan);
        EXPECT_EQ(plan.chain.count, style == 0 ? 2 : 1) << style;
    }
}

TEST_F(SetPieceKickChains, QuickPenaltyContactIsSlowedToFrame23)
{
    ActionChain chain{};
    ASSERT_EQ(ActionChain_AddAnim(&chain, SETPIECEKICK_MOVE_PENALTY_HARD_A, 0), 1);
    ChainMeasure m{};
    ActionChain_Measure(&m, &chain, 1.8f);
    // The search below looks for a contact frame, which is pointless if the move has no contact.
    ASSERT_GT(m.contactFrames, 0);
    // Played at the length that brings the contact on frame 20.
    ActionChainEntry &e = chain.entries[0];
    // A copy of the entry as the bank gave it. The loop goes back to it before each try, because
    // setting a frame count changes the entry in place and the changes would otherwise build on
    // one another.
    const AnimInfoCopy bank = e.anim;
    // Tries longer and longer lengths until the contact falls on frame 20 or later, giving up at
    // eight times the bank's length. The break leaves the entry at the length found.
    for (uint32_t f = 2; f < 8u * bank.info.frameCount; f++) {
        e.anim = bank;
        AnimInfo_SetFrameCount(&e.anim, f);
        ActionChain_Measure(&m, &chain, 1.8f);
        if (m.contactFrames >= 20) break;
    }
    // The loop stops at 20 or beyond, so this makes sure that a step in length has not jumped past
    // 20.
    ASSERT_EQ(m.contactFrames, 20);
    EXPECT_EQ(SetPieceKick_SlowPenaltyChain(&chain, 1.8f), 23);
    ActionChain_Measure(&m, &chain, 1.8f);
    EXPECT_EQ(m.contactFrames, 23);
    // One that is slow enough is left alone.
    const uint32_t before = e.anim.info.frameCount;
    // The contact is now at 23, so a second call returns the same number and must not stretch the
    // animation further.
    EXPECT_EQ(SetPieceKick_SlowPenaltyChain(&chain, 1.8f), 23);
    EXPECT_EQ(e.anim.info.frameCount, before);
}

TEST_F(SetPieceKickChains, AlignmentPutsTheContactOnTheBall)
{
    const Vector4 spot = {20.0f, 0.11f, -12.0f, 1.0f};
    for (float direction : {0.0f, 1.0f, -2.5f, 3.0f}) {
        Restart(RESTART_FREE_KICK, spot.x, spot.z, 0.0f);
        ActionChain chain{};
        const int move = SetPieceKick_ChooseKickMove(0.6f, 0.0f);
        ASSERT_EQ(ActionChain_AddAnimAtRate(&chain, move, 1.0f), 1);
        // Writes a start position and a facing into the chain's first entry, which are read back
        // below.
        SetPieceKick_AlignKick(&chain, direction);
        const AnimInfoCopy &first = chain.entries[0].anim;
        Vector4 start;
        AnimInfo_GetTarget(&start, &first);
        const float facing = AnimInfo_GetFacingOverride(&first);
        // Facing is the negated heading: the kick's direction off by the
        // contact angle.
        const float heading = direction + SetPieceKick_GetContactAngleOffset();
        // The remainder folds the difference to the nearest full turn, so angles that differ by 2
        // pi count as equal. A direction of 3.0 can need this once the contact offset is added.
        EXPECT_NEAR(std::remainder(-facing - heading, 6.2831853f), 0.0f, 1e-5f) << direction;
        // Where the chain's contact lands from that start, so turned.
        ChainMeasure m{};
        const Man *man = Footballer_GetMan(Taker());
        ActionChain_MeasureDisplacement(&m, &chain, man ? Man_GetHeight(man) : 1.8f);
        // The contact has to be more than 0.1 m from the start. With almost no displacement, a
        // wrong turn would still land on the ball and the test would prove nothing.
        ASSERT_GT(m.contactDisplacement.x * m.contactDisplacement.x + m.contactDisplacement.z * m.contactDisplacement.z,
                  0.01f);
        // Turns the displacement from the animation's frame into the pitch's. With a heading of pi
        // / 2, c is 0 and s is -1, so a displacement of (1, 0) comes out as (0, 1), along +z.
        const float c = std::cos(-heading), s = std::sin(-heading);
        const float x = start.x + m.contactDisplacement.x * c + m.contactDisplacement.z * s;
        const float z = start.z + m.contactDisplacement.z * c - m.contactDisplacement.x * s;
        EXPECT_NEAR(x, spot.x, 1e-4f) << direction;
        EXPECT_NEAR(z, spot.z, 1e-4f) << direction;
        // The ball's spot is at a height of 0.11, but the taker has to start on the ground.
        EXPECT_FLOAT_EQ(start.y, 0.0f);
    }
}

TEST_F(SetPieceKickChains, ThrowerStandsBehindTheLine)
{
    // One throw from each touchline, so that outward has to follow the sign of z.
    for (float z : {34.69f, -34.69f}) {
        Restart(RESTART_THROW_IN, -8.0f, z, 0.0f);
        Vector4 p;
        SetPieceKick_PlaceThrower(1, &p);
        EXPECT_FLOAT_EQ(p.y, 0.0f);
        // Outward, off the pitch, on his side of the ball.
        EXPECT_GT(std::fabs(p.z), std::fabs(z)) << z;
        // He may stand up to half a metre along the line from the ball, but no more.
        EXPECT_NEAR(p.x, -8.0f, 0.5f) << z;
    }
}

} // namespace
