// The move executor (kind table, assistance, sprint fallback), the play
// options, their commit and the hand-over of an evaluated option.
#include "game/actions/ActionChain.h"
#include "game/actions/ActionExec.h"
#include "game/actions/ActionRequest.h"
#include "game/actions/ManAction.h"
#include "game/actions/KickAction.h"
#include "game/ai/PlayerAI.h"
#include "game/control/OnBallEval.h"
#include "game/match/Condition.h"
#include "game/match/MatchEntities.h"
#include "tests/game/ai/PlayerAIFixture.h"
#include "tests/support/PassScene.h"

namespace {

using PlayerAIMoveTest = PlayerAIFixture;

constexpr float kPi = 3.1415927f;
const Vector4 kTarget = {-24.0f, 0.0f, 3.0f, 1.0f};

// Man (0, 6) stands at (-30, 3) facing +x.
Footballer *Mover() { return PlayerAIFixture::Man(0, 6); }

void Fresh(Footballer *f)
{
    ManAction_FrameReset(f);
    ManAction_ClearPending(f);
    ManAction_PostAction(f, 0);
    ManAction_SetActionPending(f, 0);
    Footballer_SetMoveSpeedScale(f, 0.5f);
    Footballer_SetMoveScale2(f, 0.5f);
    Footballer_SetTargetHeading(f, -2.0f);
    const Vector4 away = {9.0f, 0.0f, 9.0f, 1.0f};
    Footballer_SetTargetPosition(f, &away);
}

enum Dir { NONE, ZERO, TO_TARGET };

// Kind -> code, with what each kind sets besides.
TEST_F(PlayerAIMoveTest, KindTable)
{
    Condition_Reset();
    Footballer *f = Mover();
    const PlayerAIMoveScales scales = {1, 0.75f, 1.25f};
    struct Case {
        int kind, code;
        bool target, heading;
        float speed, second; // move scales after the move
        Dir dir;
    } cases[] = {
        {1, 118, true, true, 0.5f, 0.5f, NONE},       {2, 113, true, false, 0.5f, 0.5f, NONE},
        {3, 113, true, false, 0.5f, 0.5f, NONE},      {4, 115, true, true, 0.5f, 0.5f, NONE},
        {5, 116, true, true, 0.5f, 0.5f, NONE},       {6, 111, true, false, 0.75f, 1.25f, ZERO},
        {7, 112, true, false, 0.75f, 1.25f, ZERO},    {8, 100, true, false, 0.75f, 1.25f, TO_TARGET},
        {9, 101, true, false, 0.75f, 1.25f, TO_TARGET}, {10, 102, true, true, 1.0f, 1.0f, NONE},
        {11, 103, true, true, 1.0f, 1.0f, NONE},      {12, 106, true, false, 0.75f, 1.25f, TO_TARGET},
        {13, 107, true, false, 0.75f, 1.25f, TO_TARGET}, {14, 106, true, false, 0.75f, 1.25f, TO_TARGET},
        {15, 108, true, false, 0.75f, 1.25f, TO_TARGET}, {16, 109, false, false, 0.5f, 0.5f, TO_TARGET},
        {0, 0, false, false, 0.5f, 0.5f, NONE},       {17, 0, false, false, 0.5f, 0.5f, NONE},
        {18, 0, false, false, 0.5f, 0.5f, NONE},
    };
    for (const Case &c : cases) {
        Fresh(f);
        EXPECT_EQ(PlayerAI_ExecuteMove(f, c.kind, &kTarget, 0.5f, &scales, 3), c.code) << c.kind;
        EXPECT_EQ(ManAction_IsActionPending(f), c.code ? 1 : 0) << c.kind;
        if (c.code) {
            EXPECT_EQ(ManAction_GetActionCode(f), c.code) << c.kind;
        }
        EXPECT_EQ(Footballer_GetTargetPosition(f)->x, c.target ? kTarget.x : 9.0f) << c.kind;
        EXPECT_EQ(Footballer_GetTargetHeading(f), c.heading ? 0.5f : -2.0f) << c.kind;
        EXPECT_EQ(Footballer_GetMoveSpeedScale(f), c.speed) << c.kind;
        EXPECT_EQ(Footballer_GetMoveScale2(f), c.second) << c.kind;
        const Vector4 *d = ManAction_GetDirection(f);
        if (c.dir == TO_TARGET) {
            EXPECT_FLOAT_EQ(d->x, 6.0f) << c.kind;
            EXPECT_FLOAT_EQ(d->z, 0.0f) << c.kind;
        } else if (c.dir == ZERO) {
            EXPECT_EQ(d->x, 0.0f) << c.kind;
            EXPECT_EQ(d->z, 0.0f) << c.kind;
        }
    }
    // Kind 3 steps first, then walks on: 114 before 113.
    Fresh(f);
    PlayerAI_ExecuteMove(f, 3, &kTarget, 0.0f);
    EXPECT_EQ(ManAction_GetPreviousCode(f), 114);
    // Scales that are not set are not applied.
    Fresh(f);
    const PlayerAIMoveScales unset = {0, 0.75f, 1.25f};
    PlayerAI_ExecuteMove(f, 8, &kTarget, 0.0f, &unset);
    EXPECT_EQ(Footballer_GetMoveSpeedScale(f), 0.5f);
}

// Slide-tackle style requests survive a move, unless the kind itself
// clears the pending request (1, 3, 16); every other request is dropped.
TEST_F(PlayerAIMoveTest, PendingRequestsAcrossAMove)
{
    Footballer *f = Mover();
    struct Case {
        int request, kind;
        int pending;
    } cases[] = {{53, 8, 1},  {54, 12, 1}, {56, 2, 1},  {260, 6, 1}, {53, 17, 1}, {53, 1, 0},
                 {54, 3, 0},  {260, 16, 0}, {2, 8, 0},   {15, 17, 0}, {80, 4, 0}};
    for (const Case &c : cases) {
        Fresh(f);
        ManAction_PostRequest(f, c.request);
        PlayerAI_ExecuteMove(f, c.kind, &kTarget, 0.0f);
        EXPECT_EQ(ManAction_IsRequestPending(f), c.pending) << c.request << " kind " << c.kind;
    }
}

// Without sprint energy, or on a side a human selects without the sprint
// flag, the sprinting kinds run instead.
TEST_F(PlayerAIMoveTest, SprintKindsNeedEnergyAndTheSprintFlag)
{
    Condition_Reset();
    Footballer *f = Mover();
    struct Case {
        int kind;
        float energy;
        int code;
    } cases[] = {{12, 0.0f, 100}, {14, 0.0001f, 100}, {13, 0.00005f, 101}, {15, 0.0f, 101}, {15, 0.0002f, 108}};
    for (const Case &c : cases) {
        Fresh(f);
        Condition_SetSprintEnergy(0, 6, c.energy);
        EXPECT_EQ(PlayerAI_ExecuteMove(f, c.kind, &kTarget, 0.0f), c.code) << c.kind << " " << c.energy;
    }
    Condition_SetSprintEnergy(0, 6, 100.0f);
    Controllers(true);
    Fresh(f);
    EXPECT_EQ(PlayerAI_ExecuteMove(f, 13, &kTarget, 0.0f), 101) << "a human side without flag 9";
    Fresh(Man(1, 6));
    EXPECT_EQ(PlayerAI_ExecuteMove(Man(1, 6), 13, &kTarget, 0.0f), 107) << "the computer side";
}

// The human's own man far from the ball, with no stick: the AI only sets
// his target and heading for the kinds that meet the ball.
TEST_F(PlayerAIMoveTest, HumanChaserUnderAssistanceIsLeftToHisPlayer)
{
    Controllers(true);
    Footballer *human = Man(0, 10);
    ASSERT_EQ(ActiveMan_IsHumanControlled(0, 10), 1);
    ActionScene::Place(human, -10.0f, 0.0f, 0.0f);
    Ball(10.0f, 0.0f);
    struct Case {
        int kind, brain;
        int code;
    } cases[] = {{8, 0, 0}, {9, 2, 0}, {6, 16, 0}, {10, 0, 0}, {16, 0, 0},
                 {2, 0, 113}, {5, 0, 116}, {8, 512, 100}};
    for (const Case &c : cases) {
        Fresh(human);
        Footballer_SetBrainState(human, c.brain);
        EXPECT_EQ(PlayerAI_ExecuteMove(human, c.kind, &kTarget, 0.5f), c.code) << c.kind << " " << c.brain;
        EXPECT_EQ(ManAction_IsActionPending(human), c.code ? 1 : 0) << c.kind;
        EXPECT_EQ(Footballer_GetTargetPosition(human)->x, kTarget.x) << c.kind;
        if (c.code == 0) {
            EXPECT_EQ(Footballer_GetTargetHeading(human), 0.5f) << c.kind;
        }
    }
    Footballer_SetBrainState(human, 0);

    // The ball within his radius: assistance does not apply.
    Ball(-12.0f, 0.0f);
    Fresh(human);
    EXPECT_EQ(PlayerAI_ExecuteMove(human, 8, &kTarget, 0.5f), 100);
    // His team on the ball: assistance flags are set, the AI moves him.
    Ball(10.0f, 0.0f);
    Possession_GiveBallTo(Man(0, 5));
    Possession_EndFrame();
    ASSERT_NE(PlayerAI_GetAssistFlags(human) & 0x10, 0);
    Fresh(human);
    EXPECT_EQ(PlayerAI_ExecuteMove(human, 8, &kTarget, 0.5f), 100);
    // A computer man of the same side is never left alone.
    Possession_Init();
    Fresh(Mover());
    EXPECT_EQ(PlayerAI_ExecuteMove(Mover(), 8, &kTarget, 0.5f), 100);
}

TEST_F(PlayerAIMoveTest, AssistanceFlags)
{
    Footballer *f = Man(0, 4);
    EXPECT_EQ(PlayerAI_GetAssistFlags(f), 0) << "no pads: never computed";
    Controllers(true);
    EXPECT_EQ(PlayerAI_GetAssistFlags(f), 0);
    EXPECT_EQ(PlayerAI_GetAssistFlags(Man(1, 4)), 0) << "the side without a pad";
    // A loose ball in the air that has not bounced.
    Ball(0.0f, 0.0f, 3.0f);
    EXPECT_EQ(PlayerAI_GetAssistFlags(f), 0x8);
    EXPECT_EQ(PlayerAI_GetAssistFlags(Man(1, 4)), 0);
    // His team on the ball; its receiver.
    Ball(0.0f, 0.0f);
    Possession_GiveBallTo(Man(0, 9));
    Possession_EndFrame();
    EXPECT_EQ(PlayerAI_GetAssistFlags(f), 0x10);
    Footballer_SetBrainState(f, 1);
    EXPECT_EQ(PlayerAI_GetAssistFlags(f), 0x11);
    Footballer_SetBrainState(f, 0);
}

TEST_F(PlayerAIMoveTest, PlayOptions)
{
    Footballer *computer = Man(1, 9);
    ActionScene::Place(computer, -20.0f, 0.0f, kPi);
    Ball(-20.5f, 0.0f);
    struct Case {
        int option;
        bool human;
        bool returnsAnim;
        int kickClass, actionKind;
    } cases[] = {
        {2, false, true, 10, 12},  // aimed shot, normal style
        {9, false, true, 10, 12},
        {3, false, true, 10, 13},  // aimed shot, style 2
        {16, false, true, 10, 12}, // power shot
        {17, false, false, 0, -1}, // nothing
        {2, true, false, 10, 12},  // the human's power shot: no animation
    };
    for (const Case &c : cases) {
        Controllers(c.human);
        Footballer *f = c.human ? Man(0, 10) : computer;
        if (c.human) ActionScene::Place(f, 20.0f, 0.0f, 0.0f);
        if (c.human) Ball(20.5f, 0.0f);
        Footballer_SetPlayOption(f, c.option);
        ActionPlan plan{};
        KickAction_ResetActionPlan(&plan);
        plan.actionKind = -1;
        const int anim = PlayerAI_ExecutePlayOption(&plan, f);
        EXPECT_EQ(anim != 0, c.returnsAnim) << c.option << " human " << c.human;
        EXPECT_EQ(plan.kickClass, c.kickClass) << c.option;
        EXPECT_EQ(plan.actionKind, c.actionKind) << c.option;
    }
    ActionPlan plan{};
    EXPECT_EQ(PlayerAI_ExecutePlayOption(&plan, nullptr), 0);
}

// What a played option leaves behind: the queued pass started, the team's
// chaser and keeper-mode flags cleared, the play state ended.
TEST_F(PlayerAIMoveTest, CommitPerPlayOption)
{
    Footballer *f = Man(0, 8);
    struct Case {
        int option, playState, remembered;
        int passTo; // slot of the pass in flight, -1 none
        bool flagsCleared;
    } cases[] = {
        {0, 2, 7, 7, true},   // to the receiver remembered for his team
        {0, 2, -1, -1, true}, // no receiver: nothing in flight
        {12, 2, 7, -1, true}, // a cross clears the pass state
        {17, 2, 7, -1, true},
        {0, 1, 7, -1, false}, // not playing yet: only the stale play dropped
        {0, 0, 7, -1, false},
    };
    for (const Case &c : cases) {
        Possession_Init();
        Possession_StartPass(ManRef{0, 8}, ManRef{0, 3}, 0); // a stale pass
        PlayerAI_SetPassReceiver(0, c.remembered);
        MatchEntities_SetChaserFlag(0);
        MatchEntities_SetKeeperMode(0, 2);
        Footballer_ClearPlayState(f, 0);
        if (c.playState >= 1) Footballer_StartPlay(f);
        if (c.playState == 2) Footballer_AdvancePlayState(f);
        Footballer_SetPlayOption(f, c.option);
        ActionPlan plan{};
        KickAction_ResetActionPlan(&plan);
        PlayerAI_CommitPlay(f, &plan);
        if (c.passTo >= 0) {
            EXPECT_EQ(Possession_IsPassInFlight(), 1) << c.option;
            EXPECT_EQ(Possession_GetPassTargetSlot(), c.passTo) << c.option;
        } else if (c.flagsCleared) {
            EXPECT_EQ(Possession_IsPassInFlight(), 0) << c.option << " " << c.remembered;
        }
        EXPECT_EQ(MatchEntities_HasChaser(0), c.flagsCleared ? 0 : 1) << c.option << " " << c.playState;
        EXPECT_EQ(MatchEntities_HasKeeperMode(0), c.flagsCleared ? 0 : 1) << c.option << " " << c.playState;
        EXPECT_EQ(Footballer_GetPlayState(f), 0) << c.option << " " << c.playState;
        EXPECT_EQ(Footballer_GetPlayOption(f), 17);
    }
    Possession_Init();
    MatchEntities_ClearChaserFlag(0);
    MatchEntities_ClearKeeperMode(0);
}

// An about-to-play man keeps his play while his buffered request for it
// is armed; otherwise the play is dropped.
TEST_F(PlayerAIMoveTest, StalePlayKeptOnlyWhenItsBufferedRequestTakes)
{
    Controllers(true);
    ActionRequest_BufferInit();
    Footballer *human = Man(0, 10);
    const int option = 3;
    for (bool stored : {true, false}) {
        ActionRequest_BufferInit();
        if (stored) ActionRequest_StoreBuffered(0, 10, 0, ActionRequest_CodeOfPlayOption(option));
        Footballer_ClearPlayState(human, 0);
        Footballer_StartPlay(human);
        Footballer_SetPlayOption(human, option);
        PlayerAI_DropStalePlay(human);
        EXPECT_EQ(Footballer_GetPlayState(human), stored ? 1 : 0) << stored;
    }
    // A held play (state 3) is not kept.
    Footballer_HoldPlayState(human);
    PlayerAI_DropStalePlay(human);
    EXPECT_EQ(Footballer_GetPlayState(human), 0);
    ActionRequest_BufferInit();
}

TEST_F(PlayerAIMoveTest, HandOverOfAnEvaluatedOption)
{
    Footballer *f = Man(1, 7);
    PlayerAIRecord *r = PlayerAI_GetRecord(f);
    Footballer_StartPlay(f);
    Footballer_SetPlayOption(f, 17);
    r->plan.flags = 0xFFFF;
    // Nobody has been evaluated: the planned animation is none.
    OnBallEval_Init();
    PlayerAI_StoreEvaluatedPlan(f, r, 0);
    EXPECT_EQ(r->plannedAnim, 1452);
    EXPECT_EQ(r->plan.chain.count, 0);
    EXPECT_EQ(r->plan.flags, 0xE03F);
    EXPECT_EQ(Footballer_GetPlayState(f), 2) << "about to play becomes playing";

    ManAction_PostRequest(f, 53);
    ActionPlan plan{};
    PlayerAI_HandOverEvaluated(f, &plan);
    EXPECT_EQ(ManAction_IsRequestPending(f), 0);
    EXPECT_EQ(ManAction_IsActionPending(f), 1);
    EXPECT_EQ(ManAction_GetActionCode(f), 261);
    EXPECT_EQ(Footballer_GetPlayState(f), 0) << "the play is committed";
}

TEST_F(PlayerAIMoveTest, ApproachAnimationByKindAndHeightClass)
{
    struct Case {
        int kind, heightClass, anim;
    } cases[] = {{1, 0, 584}, {3, 1, 602}, {5, 2, 600}, {10, 3, 590}, {11, 4, 586}, {2, 5, 584},
                 {8, 0, 574}, {9, 1, 640}, {12, 2, 636}, {16, 3, 634}, {6, 4, 632}, {14, 5, 574},
                 {0, 1, 640}, {17, 5, 574}};
    for (const Case &c : cases) EXPECT_EQ(PlayerAI_ApproachAnim(c.kind, c.heightClass), c.anim) << c.kind << " " << c.heightClass;

    PlayerAIRecord *r = PlayerAI_GetRecord(Man(0, 3));
    r->planKind = 4;
    r->heightClass = 3;
    EXPECT_EQ(PlayerAI_AddApproachAnim(r), 590);
    EXPECT_EQ(r->plan.chain.built, 1);
    EXPECT_EQ(PlayerAI_AddApproachAnim(nullptr), 1452);
}

TEST_F(PlayerAIMoveTest, BrainStateQueries)
{
    Footballer_SetBrainState(Man(1, 4), 256);
    Footballer_SetBrainState(Man(1, 2), 2);
    EXPECT_EQ(PlayerAI_AnyInState(1, 256), 1);
    EXPECT_EQ(PlayerAI_AnyInState(1, 16), 0);
    EXPECT_EQ(PlayerAI_AnyInMask(1, 16 | 256), 1);
    EXPECT_EQ(PlayerAI_FindFirstInMask(1, 2 | 256), Man(1, 2));
    EXPECT_EQ(PlayerAI_FindFirstInMask(1, 4), nullptr);
    EXPECT_EQ(PlayerAI_AnyHasState(1), 1);
    EXPECT_EQ(PlayerAI_AnyHasState(0), 0);
    EXPECT_EQ(PlayerAI_AnyInMask(0, ~0), 0);
}

} // namespace

namespace {

class PlayerAIPassTest : public PassScene {
protected:
    void SetUp() override
    {
        PassScene::SetUp();
        PlayerAI_InitAll();
    }
};

// Option 0 remembers the receiver of the computer's pass for his team (-1
// without one); the commit then passes to him. Both targeting variants.
TEST_F(PlayerAIPassTest, PassOptionRemembersItsReceiverForTheCommit)
{
    for (int through : {1, 0}) {
        g_tweak.throughReceivers = through;
        Footballer *f = Holder(9, 0.0f, 0.0f, 0.0f);
        Put(0, 7, 15.0f, 0.0f);
        MatchEntities_BuildActiveList();
        Footballer_SetPlayOption(f, 0);
        ActionPlan plan{};
        KickAction_ResetActionPlan(&plan);
        EXPECT_NE(PlayerAI_ExecutePlayOption(&plan, f), 0) << through;
        EXPECT_EQ(PlayerAI_GetPassReceiver(0), 7) << through;

        Footballer_StartPlay(f);
        Footballer_AdvancePlayState(f);
        PlayerAI_CommitPlay(f, &plan);
        EXPECT_EQ(Possession_IsPassInFlight(), 1) << through;
        EXPECT_EQ(Possession_GetPassTargetSlot(), 7) << through;
        EXPECT_EQ(Footballer_GetPlayState(f), 0);

        // Nobody to pass to: the team's remembered receiver is cleared.
        MatchEntities_SetManActive(ManRef{0, 7}, 0);
        MatchEntities_BuildActiveList();
        Footballer_SetPlayOption(f, 10);
        KickAction_ResetActionPlan(&plan);
        PlayerAI_ExecutePlayOption(&plan, f);
        EXPECT_EQ(PlayerAI_GetPassReceiver(0), -1) << through;
    }
    g_tweak.throughReceivers = 1;
}

} // namespace
