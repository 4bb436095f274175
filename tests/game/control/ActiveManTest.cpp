// Active men: slots from the controller table, the initial men, control
// modes, slot cycling, the candidate distances and every switch rule.
#include "game/ai/IdleMen.h"
#include "game/ai/PitchZone.h"
#include "game/ai/PlayerAI.h"
#include "game/characters/ManAnim.h"
#include "game/common/Tweak.h"
#include "game/control/ActiveMan.h"
#include "game/control/PadSlot.h"
#include "game/control/Selection.h"
#include "game/data/MatchInfo.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "game/rules/SetPieceStart.h"
#include "tests/support/ActionScene.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

class ActiveManTest : public ::testing::Test {
protected:
    // Port 0 plays for side 0 (and port 1 too when two are asked for).
    void Start(int side0Pads = 1)
    {
        MatchInfo_ResetPorts();
        for (int p = 0; p < side0Pads; p++) MatchInfo_SetPort(p, 0, 0, 0);
        PadSlot_Init();
        ActiveMan_Init();
    }
    void SetUp() override
    {
        MatchEntities_SetAttackSign(0, 1);
        MatchEntities_SetAttackSign(1, -1);
        SetPieceState_Reset();
        Start();
    }
    void TearDown() override
    {
        MatchInfo_ResetPorts();
        PadSlot_Init();
        ActiveMan_Init();
    }
    static Footballer *Man(int t, int s) { return ActionScene::Man(t, s); }
    static void Ball(float x, float z) { ActionScene::LaunchBall(Vector4{x, 0.11f, z, 1}, Vector4{0, 0, 0, 0}); }
    // Everyone far up the other end, so only the men a test places count.
    static void ClearPitch()
    {
        for (int t = 0; t < 2; t++)
            for (int s = 0; s < 11; s++) ActionScene::Place(Man(t, s), t ? 45.0f : -45.0f, (float)s * 3.0f - 15.0f, 0.0f);
    }
    ActionScene scene;
};

TEST_F(ActiveManTest, InitialSlotsMenAndModes)
{
    EXPECT_EQ(ActiveMan_GetSlotCount(0), 1);
    EXPECT_EQ(ActiveMan_GetSlotCount(1), 1); // a side without pads still has one slot
    EXPECT_EQ(ActiveMan_IsCpuTeam(0), 0);
    EXPECT_EQ(ActiveMan_IsCpuTeam(1), 1);
    EXPECT_EQ(ActiveMan_IsCpuOnlyMatch(), 0);
    EXPECT_EQ(ActiveMan_IsFirstSlotHuman(0), 1);
    EXPECT_EQ(ActiveMan_HasCpuSlot(1), 1);
    EXPECT_EQ(ActiveMan_GetMan(0, 0), 10);
    EXPECT_EQ(ActiveMan_GetMan(1, 0), 10);
    EXPECT_EQ(ActiveMan_GetManOrNone(0, 1), -1);
    EXPECT_EQ(ActiveMan_GetMan(0, 1), 10); // an empty slot still reads man 10
    EXPECT_EQ(ActiveMan_GetControlMode(0, 10), CONTROL_HUMAN);
    EXPECT_EQ(ActiveMan_GetControlMode(1, 10), CONTROL_CPU_SLOT);
    EXPECT_EQ(ActiveMan_GetControlMode(0, 5), CONTROL_CPU);
    EXPECT_EQ(ActiveMan_GetControlMode(1, 0), CONTROL_KEEPER);
    EXPECT_EQ(ActiveMan_IsHumanControlled(0, 10), 1);
    EXPECT_EQ(ActiveMan_IsHumanControlled(1, 10), 0);
    EXPECT_EQ(ActiveMan_IsActive(1, 10), 1);

    // Two pads: men 10 and 9; no pads at all: a computer-only match.
    Start(2);
    EXPECT_EQ(ActiveMan_GetSlotCount(0), 2);
    EXPECT_EQ(ActiveMan_GetMan(0, 1), 9);
    Start(0);
    EXPECT_EQ(ActiveMan_IsCpuOnlyMatch(), 1);
}

TEST_F(ActiveManTest, InitialMenSkipInactiveMenButNeverTakeTheKeeper)
{
    MatchEntities_SetManActive(ManRef{0, 10}, 0);
    MatchEntities_BuildActiveList();
    Start(2);
    EXPECT_EQ(ActiveMan_GetMan(0, 0), 9);
    EXPECT_EQ(ActiveMan_GetMan(0, 1), 8);
    EXPECT_EQ(ActiveMan_GetControlMode(0, 10), CONTROL_INACTIVE);
    // An inactive man is never assigned.
    ActiveMan_Assign(0, 0, 10);
    EXPECT_EQ(ActiveMan_GetMan(0, 0), 9);
    MatchEntities_SetManActive(ManRef{0, 10}, 1);
    MatchEntities_BuildActiveList();
}

TEST_F(ActiveManTest, AssignMovesAManBetweenSlots)
{
    Start(2);
    ActiveMan_Assign(0, 1, 10); // man 10 leaves slot 0
    EXPECT_EQ(ActiveMan_GetManOrNone(0, 1), 10);
    EXPECT_EQ(ActiveMan_GetManOrNone(0, 0), -1);
    EXPECT_EQ(ActiveMan_GetSlotOfMan(0, 10), 1);
    EXPECT_EQ(ActiveMan_GetSlotOfMan(0, 9), -1);
    EXPECT_EQ(ActiveMan_IsSlotChanged(0, 0), 1);
    EXPECT_EQ(ActiveMan_GetControlMode(0, 9), CONTROL_CPU);
    int slot = -1;
    EXPECT_EQ(ActiveMan_GetSlotOfFootballer(Man(0, 10), &slot), 1);
    EXPECT_EQ(slot, 1);
    EXPECT_EQ(ActiveMan_GetSlotOfFootballer(Man(0, 9), &slot), 0);
    // The selection record of the slot follows.
    EXPECT_EQ(Selection_GetSelectedFootballer(1), Man(0, 10));
    ActiveMan_SwapSlots(0, 0, 1);
    EXPECT_EQ(ActiveMan_GetManOrNone(0, 0), 10);
    EXPECT_EQ(ActiveMan_GetManOrNone(0, 1), -1);
}

TEST_F(ActiveManTest, SlotCyclingAndTheSlotToReplace)
{
    Start(2);
    EXPECT_EQ(ActiveMan_NextSlot(0), 0);
    EXPECT_EQ(ActiveMan_NextSlot(0), 1);
    EXPECT_EQ(ActiveMan_NextSlot(0), 0);
    // With two slots the one whose man is farther from the ball is replaced.
    ClearPitch();
    Ball(0.0f, 0.0f);
    ActionScene::Place(Man(0, 10), 2.0f, 0.0f, 0.0f);
    ActionScene::Place(Man(0, 9), 30.0f, 0.0f, 0.0f);
    EXPECT_EQ(ActiveMan_PickSlotToReplace(0), 1);
    ActionScene::Place(Man(0, 10), 40.0f, 0.0f, 0.0f);
    EXPECT_EQ(ActiveMan_PickSlotToReplace(0), 0);
    // The set-piece cycle also moves the ordinary one.
    EXPECT_EQ(ActiveMan_NextSetPieceSlot(0), 0);
    EXPECT_EQ(ActiveMan_NextSetPieceSlot(0), 1);
    EXPECT_EQ(ActiveMan_NextSlot(0), 0);
}

TEST_F(ActiveManTest, DistancesBySituation)
{
    ClearPitch();
    Ball(0.0f, 0.0f);
    // Side 0 attacks +x. Situation 3: a man behind the ball counts twice
    // along the pitch.
    ActionScene::Place(Man(0, 5), -6.0f, 8.0f, 0.0f);
    ActionScene::Place(Man(0, 6), 6.0f, 8.0f, 0.0f);
    EXPECT_NEAR(ActiveMan_Distance(0, 5, 3), 14.4222f, 1e-3f); // sqrt(12^2 + 8^2)
    EXPECT_NEAR(ActiveMan_Distance(0, 6, 3), 10.0f, 1e-4f);
    // Situation 0 (the holder as target): a man ahead of it counts double.
    Possession_GiveBallTo(Man(1, 3));
    ActionScene::Place(Man(1, 3), 0.0f, 0.0f, 0.0f);
    EXPECT_NEAR(ActiveMan_Distance(0, 5, 0), 10.0f, 1e-4f);
    EXPECT_NEAR(ActiveMan_Distance(0, 6, 0), 20.0f, 1e-4f);
    EXPECT_EQ(ActiveMan_GetSituation(0), 0);
    EXPECT_EQ(ActiveMan_GetSituation(1), 3);
}

TEST_F(ActiveManTest, WideInTheAttackingEndTheTargetIsPulledHalfwayIn)
{
    ClearPitch();
    // Side 0 attacks +x; the ball is out wide near the far corner.
    const float x = PitchZone_GetWideX() + 5.0f;
    Ball(x, 20.0f);
    ActionScene::Place(Man(0, 6), x + 4.0f, 4.0f, 0.0f);
    EXPECT_NEAR(ActiveMan_DistanceInPossession(0, 6), std::sqrt(16.0f + 36.0f), 1e-3f);
    // Level with the middle of the pitch the ball counts where it is.
    Ball(0.0f, 20.0f);
    ActionScene::Place(Man(0, 6), 4.0f, 4.0f, 0.0f);
    EXPECT_NEAR(ActiveMan_DistanceInPossession(0, 6), std::sqrt(16.0f + 256.0f), 1e-3f);
}

TEST_F(ActiveManTest, ClearlyBetterUsesTheSituationsMargin)
{
    ClearPitch();
    Ball(0.0f, 0.0f);
    Possession_GiveBallTo(Man(1, 3));
    ActionScene::Place(Man(1, 3), 0.0f, 0.0f, 0.0f);
    ActionScene::Place(Man(0, 5), -10.0f, 0.0f, 0.0f);
    struct Case {
        float x;
        int better;
    } cases[] = {{-4.6f, 0}, {-4.4f, 1}};
    for (const Case &c : cases) {
        ActionScene::Place(Man(0, 6), c.x, 0.0f, 0.0f);
        EXPECT_EQ(ActiveMan_IsClearlyBetter(Man(0, 5), Man(0, 6)), c.better) << c.x;
    }
}

TEST_F(ActiveManTest, ChooseCandidateTakesTheNearestFreeOutfieldMan)
{
    ClearPitch();
    Ball(0.0f, 0.0f);
    ActionScene::Place(Man(0, 0), 0.5f, 0.0f, 0.0f); // the keeper is never chosen
    ActionScene::Place(Man(0, 10), 1.0f, 0.0f, 0.0f); // already a slot's man
    ActionScene::Place(Man(0, 4), 3.0f, 0.0f, 0.0f);
    ActionScene::Place(Man(0, 7), 5.0f, 0.0f, 0.0f);
    EXPECT_EQ(ActiveMan_FindBestCandidate(0), 4);
    // Goal-side preference: man 7 between the ball and his own goal.
    ActionScene::Place(Man(0, 7), -5.0f, 0.0f, 0.0f);
    EXPECT_EQ(ActiveMan_IsGoalSide(Man(0, 7)), 1);
    EXPECT_EQ(ActiveMan_IsGoalSide(Man(0, 4)), 0);
    EXPECT_EQ(Footballer_GetSlot(ActiveMan_ChooseCandidate(0, 2)), 7);
    // During a set piece nobody is suitable.
    SetPieceState_SetInProgress(1);
    EXPECT_EQ(ActiveMan_FindBestCandidate(0), -1);
    SetPieceState_SetInProgress(0);
}

TEST_F(ActiveManTest, TheHolderBecomesActive)
{
    ClearPitch();
    Ball(0.0f, 0.0f);
    ActionScene::Place(Man(1, 4), 0.0f, 0.0f, 0.0f);
    Possession_GiveBallTo(Man(1, 4));
    ActiveMan_Update();
    EXPECT_EQ(ActiveMan_GetMan(1, 0), 4);
    EXPECT_EQ(ActiveMan_GetControlMode(1, 4), CONTROL_CPU_SLOT);
    EXPECT_EQ(ActiveMan_GetControlMode(1, 10), CONTROL_CPU);
    // Not outside play.
    ActionScene::Place(Man(0, 3), 0.0f, 0.0f, 0.0f);
    Possession_GiveBallTo(Man(0, 3));
    MatchPhase_SetState(MATCHSTATE_STOPPAGE);
    ActiveMan_Update();
    EXPECT_EQ(ActiveMan_GetMan(0, 0), 10);
    MatchPhase_SetState(MATCHSTATE_IN_PLAY);
}

TEST_F(ActiveManTest, ThePassReceiverBecomesActiveWithThePassSwitch)
{
    ClearPitch();
    Ball(0.0f, 0.0f);
    Possession_StartPass(ManRef{0, 10}, ManRef{0, 6}, 0);
    Possession_OnTouch(Man(0, 10));
    ASSERT_EQ(Possession_IsTouchedSincePass(), 1);
    ActiveMan_Update();
    EXPECT_EQ(ActiveMan_GetMan(0, 0), 6);
    EXPECT_EQ(ActiveMan_GetControlMode(0, 6), CONTROL_HUMAN);
}

TEST_F(ActiveManTest, KickFlagMovesTheSlotOnUnlessTheKickerHoldsTheBall)
{
    ClearPitch();
    Ball(0.0f, 0.0f);
    ActionScene::Place(Man(0, 10), 0.0f, 0.0f, 0.0f);
    ActionScene::Place(Man(0, 4), 8.0f, 0.0f, 0.0f);
    Possession_GiveBallTo(Man(0, 10));
    ActiveMan_LockSlot(Man(0, 10));
    EXPECT_EQ(ActiveMan_IsSlotLocked(0, 0), 1);
    ActiveMan_Update();
    EXPECT_EQ(ActiveMan_IsSlotLocked(0, 0), 0);
    EXPECT_EQ(ActiveMan_GetMan(0, 0), 10); // he still holds it

    // Loose ball, the kicker goal-side of it: the nearest man takes over.
    Possession_Init();
    Ball(0.0f, 0.0f);
    ActionScene::Place(Man(0, 10), -1.0f, 0.0f, 0.0f);
    ActiveMan_LockSlot(Man(0, 10));
    ActiveMan_Update();
    EXPECT_EQ(ActiveMan_GetMan(0, 0), 4);
    EXPECT_EQ(ActiveMan_GetPassSwitch(0, 0), 1);
}

TEST_F(ActiveManTest, BackPassKeeperStaysOnAHumanSideOnly)
{
    ClearPitch();
    Ball(-40.0f, 0.0f);
    ActionScene::Place(Man(0, 0), -40.0f, 0.0f, 0.0f);
    ActionScene::Place(Man(1, 0), 40.0f, 0.0f, 0.0f);
    ActiveMan_Assign(0, 0, 0);
    ActiveMan_Assign(1, 0, 0);
    ActiveMan_Update();
    EXPECT_EQ(ActiveMan_GetMan(0, 0), 0);
    EXPECT_EQ(ActiveMan_GetControlMode(0, 0), CONTROL_HUMAN);
    // The computer side lets him go at once (the slot stays empty when no
    // one is clearly nearer).
    EXPECT_NE(ActiveMan_GetManOrNone(1, 0), 0);
    // With the tweak off the human side lets him go too.
    g_tweak.keeperSelectOnPass = 0;
    ActiveMan_Update();
    EXPECT_NE(ActiveMan_GetManOrNone(0, 0), 0);
    g_tweak.keeperSelectOnPass = 1;
}

TEST_F(ActiveManTest, SwitchToTheFanCandidateWhenTheOpponentsHaveTheBall)
{
    ClearPitch();
    Ball(0.0f, 0.0f);
    ActionScene::Place(Man(1, 4), 0.0f, 0.0f, 0.0f);
    Possession_GiveBallTo(Man(1, 4));
    // Man 10 of side 0 far away; man 3 right by the ball.
    ActionScene::Place(Man(0, 10), -40.0f, 20.0f, 0.0f);
    ActionScene::Place(Man(0, 3), -1.5f, 0.0f, 0.0f);
    // The first selection waits out the selection-change time: 400 ms at
    // 20 per frame.
    for (int frame = 1; frame <= 20; frame++) {
        Selection_UpdateArrows();
        ActiveMan_Update();
        EXPECT_EQ(Selection_GetCandidateOfSlot(0, 0), 3);
        EXPECT_EQ(ActiveMan_GetMan(0, 0), frame < 20 ? 10 : 3) << frame;
    }
}

TEST_F(ActiveManTest, SetPieceTakerGoesToTheHumanSlot)
{
    Start(2);
    int slot = -1;
    EXPECT_EQ(ActiveMan_SetupSetPieceTaker(0, 6, &slot), 1);
    EXPECT_EQ(slot, 0);
    EXPECT_EQ(ActiveMan_GetMan(0, 0), 6);
    // The taker already in the other slot swaps over.
    EXPECT_EQ(ActiveMan_SetupSetPieceTaker(0, 6, &slot), 1);
    EXPECT_EQ(slot, 1);
    EXPECT_EQ(ActiveMan_GetMan(0, 1), 6);
    // A computer side's taker: its computer slot, result 0.
    EXPECT_EQ(ActiveMan_SetupSetPieceTaker(1, 2, &slot), 0);
    EXPECT_EQ(slot, 0);
    ActiveMan_SetupSetPieceOthers(0, 6, 1);
    EXPECT_EQ(ActiveMan_GetMan(0, 1), 6);
    EXPECT_EQ(ActiveMan_GetMan(0, 0), 10);
    EXPECT_EQ(ActiveMan_GetMan(1, 0), 10);
}

TEST_F(ActiveManTest, SetPieceStartGivesTheTakerAControllerSlot)
{
    struct Case {
        int team, taker, padSlot;
    } cases[] = {{0, 7, 0}, {1, 7, -1}}; // side 1 has no controller
    for (const Case &c : cases) {
        Start();
        SetPieceState_Reset();
        SetPieceState_SetTeam(c.team);
        SetPieceState_SetTaker(c.taker);
        SetPieceStart_Start();
        EXPECT_EQ(SetPieceState_GetTakerPadSlot(), c.padSlot) << c.team;
        EXPECT_EQ(ActiveMan_GetMan(c.team, 0), c.taker) << c.team;
        // Once taken, the slot's next update moves on as after a kick.
        SetPieceStart_OnTaken();
        EXPECT_EQ(ActiveMan_IsSlotLocked(c.team, 0), 1);
    }
}

} // namespace

namespace {

TEST_F(ActiveManTest, UnsuitableWhileTheAnimationIsNotFree)
{
    ClearPitch();
    Footballer *m = Man(0, 6);
    ActionScene::Place(m, -10.0f, 0.0f, 0.0f);
    EXPECT_EQ(ActiveMan_IsUnsuitable(0, 6, 0), 0);
    // A lock-in animation (property 62) that is not finishing.
    ActionBank::SetProperty(ACTIONBANK_STAND, 62);
    ManAnim_PlayDefault(Footballer_GetMan(m), MANANIM_MODE_NOW, ActionScene::Anim(ACTIONBANK_STAND));
    ActionScene::AnimStep(m);
    const int unsuitable = ActiveMan_IsUnsuitable(0, 6, 0);
    ActionBank::SetProperty(ACTIONBANK_STAND, 62, false);
    EXPECT_EQ(unsuitable, 1);
    // The keeper away from the ball is unsuitable unless his side's keeper
    // is engaged.
    EXPECT_EQ(ActiveMan_IsUnsuitable(0, 0, 0), 1);
}

TEST_F(ActiveManTest, ComputerSideTakesItsReachingMan)
{
    Possession_Init();
    PlayerAI_InitAll();
    ClearPitch();
    Ball(0.0f, 0.0f);
    MatchPhase_SetState(MATCHSTATE_IN_PLAY);
    // Side 1 has no controller. A man in brain state 256 takes the slot only
    // with a reach plan.
    Footballer *reach = Man(1, 6);
    Footballer_SetBrainState(reach, 256);
    ActiveMan_Update();
    EXPECT_EQ(ActiveMan_GetMan(1, 0), 10);
    PlayerAI_SetReachable(reach, 1);
    ActiveMan_Update();
    EXPECT_EQ(ActiveMan_GetMan(1, 0), 6);
    EXPECT_EQ(ActiveMan_GetControlMode(1, 6), CONTROL_CPU_SLOT);
    // The landing-point man (16) is taken first, then the reaching man, so
    // with one slot the reaching man ends in it.
    Footballer_SetBrainState(Man(1, 4), 16);
    ActiveMan_Assign(1, 0, 9);
    ActiveMan_Update();
    EXPECT_EQ(ActiveMan_GetMan(1, 0), 6);
    // A human side never takes them.
    Footballer_SetBrainState(Man(0, 3), 256);
    PlayerAI_SetReachable(Man(0, 3), 1);
    ActiveMan_Update();
    EXPECT_EQ(ActiveMan_GetMan(0, 0), 10);
    Footballer_SetBrainState(reach, 0);
    Footballer_SetBrainState(Man(1, 4), 0);
    Footballer_SetBrainState(Man(0, 3), 0);
    PlayerAI_InitAll();
    MatchPhase_Reset();
}

// A computer side's keeper going for the ball is released from the slot
// and taken back as its reaching man in the same frame: the slot never
// stands empty every other frame while he runs to it.
TEST_F(ActiveManTest, ComputerSideKeepsItsKeeperWhileHeGoesForTheBall)
{
    Possession_Init();
    PlayerAI_InitAll();
    ClearPitch();
    Ball(35.0f, 0.0f);
    ActionScene::Place(Man(1, 0), 50.0f, 0.0f, 0.0f);
    MatchPhase_SetState(MATCHSTATE_IN_PLAY);
    Footballer *keeper = Man(1, 0);
    Footballer_SetBrainState(keeper, 256);
    PlayerAI_SetReachable(keeper, 1);
    for (int frame = 0; frame < 6; frame++) {
        ActiveMan_Update();
        EXPECT_EQ(ActiveMan_GetManOrNone(1, 0), 0) << "frame " << frame;
        EXPECT_EQ(ActiveMan_GetControlMode(1, 0), CONTROL_CPU_SLOT) << "frame " << frame;
    }
    // Once he gives up the chase he is let go.
    Footballer_SetBrainState(keeper, 0);
    ActiveMan_Update();
    EXPECT_NE(ActiveMan_GetManOrNone(1, 0), 0);
    PlayerAI_InitAll();
    MatchPhase_Reset();
}

TEST_F(ActiveManTest, ASwitchMarksTheLeftManDeselectedOnAHumanSide)
{
    IdleMen_Init();
    ActiveMan_Assign(0, 0, 7);
    EXPECT_EQ(IdleMen_IsDeselected(0, 10), 1);
    EXPECT_EQ(IdleMen_IsDeselected(0, 7), 0);
    ActiveMan_Assign(0, 0, 10);
    EXPECT_EQ(IdleMen_IsDeselected(0, 10), 0); // selected again
    EXPECT_EQ(IdleMen_IsDeselected(0, 7), 1);
    // A computer side has no selection record: nothing is noted.
    ActiveMan_Assign(1, 0, 7);
    EXPECT_EQ(IdleMen_IsDeselected(1, 10), 0);
    IdleMen_Init();
}

TEST_F(ActiveManTest, DistancesToTheReceiverAndToTheInterceptPoint)
{
    ClearPitch();
    Ball(0.0f, 0.0f);
    ActionScene::Place(Man(0, 5), -6.0f, 8.0f, 0.0f);
    ActionScene::Place(Man(0, 6), 6.0f, 8.0f, 0.0f);
    // The opponents' pass to their man 6 at (0, 3): ahead of him counts twice.
    ActionScene::Place(Man(1, 6), 0.0f, 3.0f, 0.0f);
    Possession_StartPass(ManRef{1, 10}, ManRef{1, 6}, 0);
    const float near = std::sqrt(36.0f + 25.0f);
    EXPECT_NEAR(ActiveMan_DistanceToReceiver(0, 5), near, 1e-4f);
    EXPECT_NEAR(ActiveMan_DistanceToReceiver(0, 6), 2.0f * near, 1e-4f);
    EXPECT_FLOAT_EQ(ActiveMan_Distance(0, 6, ACTIVEMAN_PASS_TO_MAN), ActiveMan_DistanceToReceiver(0, 6));
    // A ball at rest: his intercept point is the ball; no weighting.
    Possession_Init();
    Ball(0.0f, 0.0f);
    EXPECT_NEAR(ActiveMan_DistanceToIntercept(0, 6), 10.0f, 1e-4f);
    EXPECT_FLOAT_EQ(ActiveMan_Distance(0, 6, ACTIVEMAN_LOOSE), ActiveMan_DistanceToIntercept(0, 6));
    // The contact man and a man racing for the loose ball are at it.
    Possession_SetContactMan(Man(0, 6));
    EXPECT_FLOAT_EQ(ActiveMan_DistanceToIntercept(0, 6), 0.0f);
    Possession_Init();
    Footballer_SetBrainState(Man(0, 5), BRAIN_LOOSE);
    EXPECT_FLOAT_EQ(ActiveMan_DistanceToIntercept(0, 5), 0.0f);
    // ...unless the race to the ball is decided for someone else.
    PlayerAI_ClearBallRace();
    Footballer *rival = Man(1, 6);
    Footballer_SetBrainState(Man(0, 5), BRAIN_CHASER);
    Footballer_SetBrainState(rival, BRAIN_CHASER);
    const auto plan = [](Footballer *f, float x, float time) {
        PlayerAIRecord *r = PlayerAI_GetRecord(f);
        r->reachable = 1;
        r->planKind = 8;
        r->moveTarget = r->reachPoint = Vector4{x, 0.0f, 0.0f, 1.0f};
        r->timeToReach = time;
        r->reachIndex = 10;
        return r;
    };
    PlayerAIRecord *mine = plan(Man(0, 5), 0.0f, 500.0f);
    plan(rival, 3.0f, 200.0f);
    PlayerAI_RunBallRace(Man(0, 5), mine);
    ASSERT_EQ(PlayerAI_GetBallRaceWinner(), rival);
    EXPECT_NEAR(ActiveMan_DistanceToIntercept(0, 5), 10.0f, 1e-4f);
    PlayerAI_ClearBallRace();
    EXPECT_FLOAT_EQ(ActiveMan_DistanceToIntercept(0, 5), 0.0f);
    Footballer_SetBrainState(rival, 0);
    Footballer_SetBrainState(Man(0, 5), 0);
    // A man outside the side answers the farthest distance.
    EXPECT_GT(ActiveMan_DistanceToHolder(0, 11), 100.0f);
    EXPECT_GT(ActiveMan_DistanceInPossession(2, 5), 100.0f);
}

TEST_F(ActiveManTest, SwitchAfterAKickInAndOutOfPossession)
{
    ClearPitch();
    Ball(0.0f, 0.0f);
    Footballer *kicker = Man(0, 10);
    ActionScene::Place(kicker, 5.0f, 0.0f, 0.0f);
    ActionScene::Place(Man(0, 4), 2.0f, 0.0f, 0.0f);  // nearest, not goal-side
    ActionScene::Place(Man(0, 3), -6.0f, 0.0f, 0.0f); // goal-side (side 0 attacks +x)
    // Out of possession, the kicker not goal-side: the goal-side man.
    ActiveMan_SwitchAfterKickOutOfPossession(0, 0, kicker);
    EXPECT_EQ(ActiveMan_GetMan(0, 0), 3);
    EXPECT_EQ(ActiveMan_GetPassSwitch(0, 0), 1);
    // The kicker goal-side of the ball: simply the nearest.
    ActiveMan_Assign(0, 0, 10);
    ActionScene::Place(kicker, -1.0f, 0.0f, 0.0f);
    ActiveMan_SwitchAfterKickOutOfPossession(0, 0, kicker);
    EXPECT_EQ(ActiveMan_GetMan(0, 0), 4);

    // In possession (man 4 holds the ball): no switch while the kicker holds
    // it, receives the pass or waits for a high ball; otherwise the nearest.
    ActiveMan_Assign(0, 0, 10);
    Possession_GiveBallTo(kicker);
    ActiveMan_SwitchAfterKickInPossession(0, 0, kicker);
    EXPECT_EQ(ActiveMan_GetMan(0, 0), 10);
    Possession_GiveBallTo(Man(0, 4));
    Possession_StartPass(ManRef{0, 4}, ManRef{0, 10}, 0);
    ActiveMan_SwitchAfterKickInPossession(0, 0, kicker);
    EXPECT_EQ(ActiveMan_GetMan(0, 0), 10);
    Possession_Init();
    Possession_GiveBallTo(Man(0, 4));
    Footballer_SetBrainState(kicker, BRAIN_AIR);
    ActiveMan_SwitchAfterKickInPossession(0, 0, kicker);
    EXPECT_EQ(ActiveMan_GetMan(0, 0), 10);
    Footballer_SetBrainState(kicker, 0);
    ActiveMan_SwitchAfterKick(0, 0, kicker); // in possession: the same branch
    EXPECT_EQ(ActiveMan_GetMan(0, 0), 4);
    // After a kick-off nothing moves.
    ActiveMan_Assign(0, 0, 10);
    SetPieceState_SetInProgress(1);
    SetPieceState_SetRestartType(RESTART_KICKOFF_AFTER_GOAL);
    ActiveMan_SwitchAfterKickInPossession(0, 0, kicker);
    EXPECT_EQ(ActiveMan_GetMan(0, 0), 10);
    SetPieceState_Reset();
    Possession_Init();
}

} // namespace
