// The computer slot man's pad while he does not have the ball: the checks
// (goal-side, depth bands, chase, block, slide) and the decision tree from
// brain state, possession and checks to the pad and the code.
#include "game/ai/CpuDefend.h"
#include "game/ai/CpuPad.h"
#include "game/ai/Difficulty.h"
#include "game/ai/PlayerAI.h"
#include "game/ai/PossessorBrain.h"
#include "game/common/Tweak.h"
#include "game/control/ActiveMan.h"
#include "game/control/OnBallEval.h"
#include "game/control/PadSlot.h"
#include "game/match/Condition.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/Heading.h"
#include "game/match/Possession.h"
#include "game/match/Angle.h"
#include "tests/support/ActionScene.h"
#include <cmath>
#include <gtest/gtest.h>

namespace {

// The man in side 0's computer slot. The scenes give the ball to men 3 or 9, so he holds it only
// where a test hands it to him.
constexpr int kSlotMan = 7;

enum Ball { LOOSE, MATE_HOLDS, OPPONENT_HOLDS };

// Sets up the whole defending scene in its constructor. The scene member is built before the
// constructor body runs, so the men and the ball exist by the time the modules are initialised and
// the man is placed.
struct Defender {
    ActionScene scene;
    Defender(float x, float z, int32_t brain, Ball ball)
    {
        Possession_ClearHolder();
        PadSlot_Init();
        ActiveMan_Init();
        // Both sides are given a slot, but only side 0's is assigned a man. Side 1's stays empty,
        // which the test of men without a pad relies on.
        for (int t = 0; t < 2; t++) ActiveMan_SetSlots(t, 1, 0);
        ActiveMan_Assign(0, 0, kSlotMan);
        Difficulty_Init();
        OnBallEval_Init();
        // The small bank has no entry animations to measure the height limit from.
        OnBallEval_SetTuning(CPUDEFEND_HEIGHT_TUNING, 0.5f);
        Difficulty_SetLevel(0, DIFFICULTY_STRONGEST);
        PossessorBrain_Init();
        CpuDefend_Init();
        CpuPad_Init();
        Condition_Reset();
        g_tweak.allowBallUpdate = 1;
        ActionScene::Place(Man(), x, z, 0.0f);
        Footballer_SetBrainState(Man(), brain);
        // The holders are man 3 of either side, never the slot man; LOOSE gives the ball to nobody
        // and keeps the cleared holder.
        if (ball == MATE_HOLDS) Possession_GiveBallTo(ActionScene::Man(0, 3));
        if (ball == OPPONENT_HOLDS) Possession_GiveBallTo(ActionScene::Man(1, 3));
        Possession_EndFrame();
        Possession_EndFrame();
    }
    static Footballer *Man() { return ActionScene::Man(0, kSlotMan); }
    // Reads the pad stored for the slot man, so it shows a decision only after CpuDefend_UpdateAll
    // has run.
    static const VirtualPad &Pad() { return *CpuPad_GetManPad(0, kSlotMan); }
};

struct Case {
    const char *what;
    float x, z;
    int32_t brain;
    Ball ball;
    int code;
    int32_t sprint; // button 11
};

TEST(CpuDefendTest, TheSlotMansPadForEachBallAndBrainState)
{
    const Case cases[] = {
        {"a loose ball nobody is set on", -20.0f, 10.0f, BRAIN_NONE, LOOSE, CPUDEFEND_RUN_AT_BALL, kPadHeld},
        {"set on a loose ball without a reach plan", -20.0f, 10.0f, BRAIN_HUMAN_CHASER, LOOSE,
         CPUDEFEND_RUN_AT_BALL, kPadHeld},
        {"on the short list, no reach plan", -20.0f, 10.0f, BRAIN_SHORT_LIST, LOOSE, CPUDEFEND_RUN_AT_BALL,
         kPadHeld},
        {"a team-mate holds it", -20.0f, 10.0f, BRAIN_NONE, MATE_HOLDS, CPUDEFEND_RUN_AT_BALL, kPadHeld},
        {"off the pitch: no room to sprint", 70.0f, 10.0f, BRAIN_NONE, LOOSE, CPUDEFEND_RUN_AT_BALL, kPadIdle},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene for each row, so the code and pad read below come from this row's position,
        // brain state and ball.
        Defender d(c.x, c.z, c.brain, c.ball);
        CpuDefend_UpdateAll();
        EXPECT_EQ(CpuDefend_GetCode(0, kSlotMan), c.code);
        const Vector4 &ball = ActionScene::Ball()->position;
        const Vector4 *man = Footballer_GetPosition(Defender::Man());
        // Never a blank pad: the stick points at the ball.
        EXPECT_FLOAT_EQ(Defender::Pad().stick.x, ball.x - man->x);
        // The stick is the plain offset from man to ball, not a unit vector: for a ball at the
        // origin and the man at (-20, 10) it would be (20, -10).
        EXPECT_FLOAT_EQ(Defender::Pad().stick.z, ball.z - man->z);
        EXPECT_EQ(Defender::Pad().button11, c.sprint);
    }
}

TEST(CpuDefendTest, AManInTheAirRaceFollowsTheBrainsPad)
{
    Defender d(-20.0f, 10.0f, BRAIN_AIR, LOOSE);
    CpuDefend_UpdateAll();
    EXPECT_EQ(CpuDefend_GetCode(0, kSlotMan), CPUDEFEND_FOLLOW_BRAIN);
    // The expected pad is side 0's brain pad, compared exactly because the man's pad should repeat
    // its values, not work out a direction of its own.
    VirtualPad brain;
    PossessorBrain_GetPad(&brain, 0);
    EXPECT_EQ(Defender::Pad().stick.x, brain.stick.x);
    EXPECT_EQ(Defender::Pad().stick.z, brain.stick.z);
    EXPECT_EQ(Defender::Pad().button11, brain.button11);
}

TEST(CpuDefendTest, TheHolderAndMenOffTheSlotGetNoPad)
{
    Defender d(-20.0f, 10.0f, BRAIN_NONE, LOOSE);
    // The scene starts with a loose ball and the slot man is made the holder afterwards, so he is
    // still in his slot and only possession takes the pad away.
    Possession_GiveBallTo(Defender::Man());
    Possession_EndFrame();
    CpuDefend_UpdateAll();
    EXPECT_EQ(CpuDefend_GetCode(0, kSlotMan), CPUDEFEND_NONE);
    // Side 1's slot is empty: nobody of that side is built a pad.
    for (int m = 0; m < 11; m++) EXPECT_EQ(CpuDefend_GetCode(1, m), CPUDEFEND_NONE) << m;
}

TEST(CpuDefendTest, GoalSideNeedsMoreThanTheOneMetreMargin)
{
    // With sign 1 his goal lies toward -x, with sign -1 toward +x. Against a point at 0, a man at
    // -2 is goal-side for sign 1, but one at -1 is not: exactly one metre is not enough.
    struct Case {
        float px, mx;
        int sign, goalSide;
    } cases[] = {
        {0.0f, -2.0f, 1, 1}, {0.0f, -1.0f, 1, 0}, {0.0f, 2.0f, 1, 0},
        {0.0f, 2.0f, -1, 1}, {0.0f, 1.0f, -1, 0}, {0.0f, -2.0f, -1, 0},
    };
    for (const Case &c : cases) {
        const Vector4 p{c.px, 0.0f, 0.0f, 1.0f}, m{c.mx, 0.0f, 0.0f, 1.0f};
        EXPECT_EQ(CpuDefend_IsGoalSide(&p, &m, c.sign), c.goalSide) << c.mx << " " << c.sign;
    }
}

TEST(CpuDefendTest, DepthBandsCountTheThresholdsFromHisOwnGoalLine)
{
    // Pairs such as 16.49 and 16.51 sit just either side of a threshold. The last row, 104.92, is
    // twice 52.46, so it is the far goal line and still in band 5.
    struct Case {
        float fromLine;
        int band;
    } cases[] = {
        {0.0f, 0}, {16.49f, 0}, {16.51f, 1}, {32.89f, 1}, {32.91f, 2}, {49.41f, 3},
        {69.91f, 4}, {87.39f, 4}, {87.41f, 5}, {104.92f, 5},
    };
    for (const Case &c : cases) {
        // The same depth is measured from both ends. For 16.51 the points are x = -35.95 with sign
        // 1 and x = 35.95 with sign -1, and both must give band 1.
        const Vector4 up{-52.46f + c.fromLine, 0.0f, 3.0f, 1.0f}, down{52.46f - c.fromLine, 0.0f, -3.0f, 1.0f};
        EXPECT_EQ(CpuDefend_GetDepthBand(&up, 1), c.band) << c.fromLine;
        EXPECT_EQ(CpuDefend_GetDepthBand(&down, -1), c.band) << c.fromLine;
    }
}

TEST(CpuDefendTest, SlideRollRangeGrowsWithTheSquareOfTheAngle)
{
    EXPECT_EQ(CpuDefend_SlideRollRange(0.0f), 50);
    // 50 plus 500 times the angle squared: 0.5 gives 50 + 125 = 175, and squaring makes -0.5 give
    // the same. The product is cut to a whole number, so a half turn gives 50 + 4934 = 4984.
    EXPECT_EQ(CpuDefend_SlideRollRange(0.5f), 175);
    EXPECT_EQ(CpuDefend_SlideRollRange(-0.5f), 175);
    EXPECT_EQ(CpuDefend_SlideRollRange(3.1415927f), 50 + (int)(500.0f * 3.1415927f * 3.1415927f));
}

// Side 1's holder with the ball; side 0's slot man placed against it.
struct HolderScene : Defender {
    // Starts from the loose-ball scene and then hands the ball to side 1's man 9. Everyone stands
    // on z = 0, so distances are differences in x.
    HolderScene(float manX, float ballX, float holderHeading) : Defender(manX, 0.0f, BRAIN_NONE, LOOSE)
    {
        Footballer *h = ActionScene::Man(1, 9);
        // The holder stands 0.3 m behind the ball along his heading. With the ball at -41 and a
        // heading of pi he is at -40.7, running toward -x, the goal side 0 defends.
        const float hx = ballX - 0.3f * std::cos(holderHeading);
        ActionScene::Place(h, hx, 0.0f, holderHeading);
        HeadingRecord *r = Footballer_GetHeadingRecord(h);
        // Start, end and current sector are all set to the same heading, so the record shows a man
        // facing one way and not in the middle of a turn.
        r->sector = r->startSector = r->endSector = Angle_ToSector16(holderHeading);
        ActionScene::LaunchBall(Vector4{ballX, 0.11f, 0.0f, 1.0f}, Vector4{0, 0, 0, 0});
        Possession_GiveBallTo(h);
        Possession_EndFrame();
        Possession_EndFrame();
        // The checks run without a frame update, so the man's ball distance is stored by hand: a
        // man at -45 and a ball at -41 give 4.
        Footballer_SetBallDistance(Man(), std::fabs(ballX - manX));
    }
};

// Band 0 (7.46 m from his line), goal-side of the ball, the holder running
// at his goal: no chase at 4 m (reach 5), a chase at 6 m; a holder turned
// away from his goal always makes him chase.
TEST(CpuDefendTest, ChaseByDistanceBandAndTheHoldersHeading)
{
    struct Case {
        float ballX, heading;
        int chase;
    } cases[] = {
        {-41.0f, 3.1415927f, 0},
        {-39.0f, 3.1415927f, 1},
        {-41.0f, 0.0f, 1},
    };
    for (const Case &c : cases) {
        HolderScene s(-45.0f, c.ballX, c.heading);
        DefendChecks k;
        CpuDefend_RunChecks(Defender::Man(), &k);
        // The third row has the same 4 m as the first, so the holder's heading alone turns the
        // answer to a chase.
        EXPECT_EQ(k.chase, c.chase) << c.ballX << " " << c.heading;
    }
}

// Between the ball and his goal, the block window is his band's: (1, 10) m
// in band 5, (1, 3.5) m in band 3.
TEST(CpuDefendTest, BlockWindowByDepthBand)
{
    // The ball is put at manX + dist. A man at 40 with 7 m has it at 47, which is 99.46 m from his
    // line and allowed; from 45 it is at 52, or 104.46 m, and the block is refused although 7 m
    // fits the window.
    struct Case {
        float manX, dist;
        int block;
    } cases[] = {
        {40.0f, 7.0f, 1}, {35.0f, 9.9f, 1}, {35.0f, 10.5f, 0}, {40.0f, 0.8f, 0},
        {45.0f, 7.0f, 0}, // the ball 100 m or more from his goal line
        {0.0f, 3.0f, 1}, {0.0f, 4.0f, 0},
    };
    for (const Case &c : cases) {
        HolderScene s(c.manX, c.manX + c.dist, 3.1415927f);
        DefendChecks k;
        CpuDefend_RunChecks(Defender::Man(), &k);
        EXPECT_EQ(k.block, c.block) << c.manX << " " << c.dist;
    }
    // Beside the ball, out of the sector toward his goal: no block.
    HolderScene s(40.0f, 40.0f, 3.1415927f);
    ActionScene::Place(Defender::Man(), 40.0f, 5.0f, 0.0f);
    // The constructor stored a distance of 0, so it is written again after the move. Five metres
    // is inside band 5's window, which leaves the direction as the reason for no block.
    Footballer_SetBallDistance(Defender::Man(), 5.0f);
    ActionScene::LaunchBall(Vector4{40.0f, 0.11f, 0.0f, 1.0f}, Vector4{0, 0, 0, 0});
    DefendChecks k;
    CpuDefend_RunChecks(Defender::Man(), &k);
    EXPECT_EQ(k.block, 0);
}

// A holder inside the penalty area he attacks makes any man hold off; a
// loose challenge needs a loose ball.
TEST(CpuDefendTest, HoldOffInTheBoxAndNoLooseChallengeOnAHeldBall)
{
    struct Case {
        float manX, ballX;
        int holdOff;
    } cases[] = {
        {-45.0f, -40.0f, 1}, // the holder (side 1) in the box at the -x end
        {-45.0f, -20.0f, 0}, // outside it, the man goal-side of him
    };
    for (const Case &c : cases) {
        HolderScene s(c.manX, c.ballX, 3.1415927f);
        // The scene gives him no brain state. He gets the loose one here, so that the held ball is
        // what rules out the loose challenge.
        Footballer_SetBrainState(Defender::Man(), BRAIN_LOOSE);
        DefendChecks k;
        CpuDefend_RunChecks(Defender::Man(), &k);
        EXPECT_EQ(k.holdOff, c.holdOff) << c.ballX;
        EXPECT_EQ(k.looseChallenge, 0) << c.ballX;
    }
}

TEST(CpuDefendTest, NoSlideBeyondTheSlideDistanceWhateverTheChance)
{
    HolderScene s(0.0f, 12.5f, 3.1415927f);
    // With both ends of the chance at 100 the roll should not be what prevents a slide, so the
    // distance of 12.5 m has to. The checks are repeated 50 times in case a roll decides
    // otherwise.
    g_tweak.randomChanceOfSlideMin = g_tweak.randomChanceOfSlideMax = 100;
    for (int i = 0; i < 50; i++) {
        DefendChecks k;
        CpuDefend_RunChecks(Defender::Man(), &k);
        ASSERT_EQ(k.slide, 0);
    }
    // The tweak values are global and outlive the scene, so they are put back for the tests that
    // follow.
    Tweak_ResetValues();
}

// The decision tree from the checks: brain state 0 against a non-zero one,
// block against slide, and the press variants.
TEST(CpuDefendTest, DecisionTreeGivesThePadAndTheCode)
{
    // Each check has its own bit, so a row can ask for several at once: HOLD | CHASE is 24.
    enum { NONE = 0, SLIDE = 1, LOOSE_CH = 2, BLOCK = 4, CHASE = 8, HOLD = 16, SECOND = 32, COVER = 64 };
    struct Case {
        const char *what;
        int32_t brain;
        Ball ball;
        // Stands for having a reach plan. The cover row and the row after it differ only in this,
        // and the answer changes from following the brain to running at the ball.
        int reachable;
        int checks;
        int code;
        int32_t b5, b6, b7, b10, b13;
    } cases[] = {
        {"own side's ball: run at it whatever the checks", BRAIN_NONE, MATE_HOLDS, 0, SLIDE | BLOCK | HOLD,
         CPUDEFEND_RUN_AT_BALL, kPadIdle, kPadIdle, kPadIdle, kPadIdle, kPadIdle},
        {"block beats slide in state 0", BRAIN_NONE, OPPONENT_HOLDS, 0, SLIDE | BLOCK, CPUDEFEND_RUN_AT_BALL, kPadIdle,
         kPadIdle, kPadIdle, kPadIdle, kPadHeld},
        {"slide", BRAIN_NONE, OPPONENT_HOLDS, 0, SLIDE, CPUDEFEND_CHALLENGE, kPadPressed, kPadIdle, kPadIdle, kPadIdle,
         kPadIdle},
        {"press", BRAIN_NONE, OPPONENT_HOLDS, 0, NONE, CPUDEFEND_PRESS, kPadIdle, kPadHeld, kPadIdle, kPadIdle, kPadIdle},
        {"press and chase", BRAIN_NONE, OPPONENT_HOLDS, 0, CHASE, CPUDEFEND_PRESS_CHASE, kPadIdle, kPadHeld, kPadIdle,
         kPadIdle, kPadIdle},
        {"hold off", BRAIN_NONE, OPPONENT_HOLDS, 0, HOLD, CPUDEFEND_HOLD_OFF, kPadIdle, kPadHeld, kPadHeld, kPadIdle,
         kPadIdle},
        {"hold off while chasing", BRAIN_NONE, OPPONENT_HOLDS, 0, HOLD | CHASE, CPUDEFEND_HOLD_OFF_CHASE, kPadIdle,
         kPadHeld, kPadHeld, kPadIdle, kPadIdle},
        {"second man before hold off", BRAIN_NONE, OPPONENT_HOLDS, 0, HOLD | SECOND, CPUDEFEND_PRESS, kPadIdle, kPadHeld,
         kPadIdle, kPadPressed, kPadIdle},
        {"slide beats block with a brain state", BRAIN_LOOSE, OPPONENT_HOLDS, 1, SLIDE | BLOCK, CPUDEFEND_CHALLENGE,
         kPadPressed, kPadIdle, kPadIdle, kPadIdle, kPadIdle},
        {"loose challenge", BRAIN_LOOSE, LOOSE, 1, LOOSE_CH, CPUDEFEND_CHALLENGE, kPadPressed, kPadIdle, kPadIdle,
         kPadIdle, kPadIdle},
        {"block with a brain state", BRAIN_LOOSE, LOOSE, 1, BLOCK, CPUDEFEND_RUN_AT_BALL, kPadIdle, kPadIdle, kPadIdle,
         kPadIdle, kPadHeld},
        {"cover: hold position", BRAIN_LOOSE, LOOSE, 1, COVER, CPUDEFEND_FOLLOW_BRAIN, kPadIdle, kPadIdle, kPadIdle,
         kPadHeld, kPadIdle},
        {"no reach plan: run at the ball", BRAIN_LOOSE, LOOSE, 0, COVER, CPUDEFEND_RUN_AT_BALL, kPadIdle, kPadIdle,
         kPadIdle, kPadIdle, kPadIdle},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Defender d(-20.0f, 10.0f, c.brain, c.ball);
        PlayerAI_SetReachable(Defender::Man(), c.reachable);
        // The checks are filled in from the row's bits and CpuDefend_RunChecks is not called, so
        // the tree is tested apart from the geometry. For 24, masking with HOLD leaves 16, and the
        // comparison with 0 makes it 1.
        DefendChecks k{};
        k.slide = (c.checks & SLIDE) != 0;
        k.looseChallenge = (c.checks & LOOSE_CH) != 0;
        k.block = (c.checks & BLOCK) != 0;
        k.chase = (c.checks & CHASE) != 0;
        k.holdOff = (c.checks & HOLD) != 0;
        k.secondMan = (c.checks & SECOND) != 0;
        k.cover = (c.checks & COVER) != 0;
        VirtualPad pad;
        // Decide is handed a reset pad, so buttons it does not touch keep their reset value and
        // can be compared with the row.
        VirtualPad_Reset(&pad);
        EXPECT_EQ(CpuDefend_Decide(Defender::Man(), &k, &pad), c.code);
        EXPECT_EQ(pad.button5, c.b5);
        EXPECT_EQ(pad.button6, c.b6);
        EXPECT_EQ(pad.button7, c.b7);
        EXPECT_EQ(pad.button10, c.b10);
        EXPECT_EQ(pad.button13, c.b13);
        // The chase variants are left out because only the plain codes promise a neutral stick.
        // The second-man row also ends in a plain press and is checked here.
        if (c.code == CPUDEFEND_PRESS || c.code == CPUDEFEND_HOLD_OFF) {
            // A press without the chase keeps a neutral stick.
            EXPECT_EQ(pad.stick.x, 0.0f);
            EXPECT_EQ(pad.stick.z, 0.0f);
        }
        if (c.b13 == kPadHeld) EXPECT_EQ(pad.button11, kPadIdle) << "a block walks";
        // The flag is set back to 0 so that a reach plan does not carry over to later rows or
        // tests.
        PlayerAI_SetReachable(Defender::Man(), 0);
    }
}

} // namespace
