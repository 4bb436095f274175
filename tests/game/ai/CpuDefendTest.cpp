// The computer slot man's pad while he does not have the ball: a loose ball
// is fetched whether or not the player AI has set him on it, the opponents'
// ball is closed down, and a man with nothing steering him never stands on a
// blank pad.
#include "game/ai/CpuDefend.h"
#include "game/ai/CpuPad.h"
#include "game/ai/Difficulty.h"
#include "game/ai/PossessorBrain.h"
#include "game/common/Tweak.h"
#include "game/control/ActiveMan.h"
#include "game/control/PadSlot.h"
#include "game/match/Condition.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"
#include "tests/support/ActionScene.h"
#include <gtest/gtest.h>

namespace {

constexpr int kSlotMan = 7;

enum Ball { LOOSE, MATE_HOLDS, OPPONENT_HOLDS };

struct Defender {
    ActionScene scene;
    Defender(float x, float z, int32_t brain, Ball ball)
    {
        PadSlot_Init();
        ActiveMan_Init();
        for (int t = 0; t < 2; t++) ActiveMan_SetSlots(t, 1, 0);
        ActiveMan_Assign(0, 0, kSlotMan);
        Difficulty_Init();
        Difficulty_SetLevel(0, DIFFICULTY_STRONGEST);
        PossessorBrain_Init();
        CpuDefend_Init();
        CpuPad_Init();
        Condition_Reset();
        g_tweak.allowBallUpdate = 1;
        ActionScene::Place(Man(), x, z, 0.0f);
        Footballer_SetBrainState(Man(), brain);
        if (ball == MATE_HOLDS) Possession_GiveBallTo(ActionScene::Man(0, 3));
        if (ball == OPPONENT_HOLDS) Possession_GiveBallTo(ActionScene::Man(1, 3));
        Possession_EndFrame();
        Possession_EndFrame();
    }
    static Footballer *Man() { return ActionScene::Man(0, kSlotMan); }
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
        {"the opponents hold it", -20.0f, 10.0f, BRAIN_NONE, OPPONENT_HOLDS, CPUDEFEND_PRESS_CHASE, kPadIdle},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Defender d(c.x, c.z, c.brain, c.ball);
        CpuDefend_UpdateAll();
        EXPECT_EQ(CpuDefend_GetCode(0, kSlotMan), c.code);
        const Vector4 &ball = ActionScene::Ball()->position;
        const Vector4 *man = Footballer_GetPosition(Defender::Man());
        // Never a blank pad: the stick points at the ball.
        EXPECT_FLOAT_EQ(Defender::Pad().stick.x, ball.x - man->x);
        EXPECT_FLOAT_EQ(Defender::Pad().stick.z, ball.z - man->z);
        EXPECT_EQ(Defender::Pad().button11, c.sprint);
    }
}

TEST(CpuDefendTest, AManInTheAirRaceFollowsTheBrainsPad)
{
    Defender d(-20.0f, 10.0f, BRAIN_AIR, LOOSE);
    CpuDefend_UpdateAll();
    EXPECT_EQ(CpuDefend_GetCode(0, kSlotMan), CPUDEFEND_FOLLOW_BRAIN);
    VirtualPad brain;
    PossessorBrain_GetPad(&brain, 0);
    EXPECT_EQ(Defender::Pad().stick.x, brain.stick.x);
    EXPECT_EQ(Defender::Pad().stick.z, brain.stick.z);
    EXPECT_EQ(Defender::Pad().button11, brain.button11);
}

TEST(CpuDefendTest, TheHolderAndMenOffTheSlotGetNoPad)
{
    Defender d(-20.0f, 10.0f, BRAIN_NONE, LOOSE);
    Possession_GiveBallTo(Defender::Man());
    Possession_EndFrame();
    CpuDefend_UpdateAll();
    EXPECT_EQ(CpuDefend_GetCode(0, kSlotMan), CPUDEFEND_NONE);
    // Side 1's slot is empty: nobody of that side is built a pad.
    for (int m = 0; m < 11; m++) EXPECT_EQ(CpuDefend_GetCode(1, m), CPUDEFEND_NONE) << m;
}

} // namespace
