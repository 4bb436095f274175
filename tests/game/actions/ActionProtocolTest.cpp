// The action protocol: attribute rows, posting and the frame reset, the plan
// reset, contact events, start rules and the executor.
#include "game/actions/KickExec.h"
#include "game/actions/Action.h"
#include "game/actions/ActionAttr.h"
#include "game/actions/ActionChain.h"
#include "game/actions/ActionExec.h"
#include "game/match/ActionPlan.h"
#include "game/actions/ActionRequest.h"
#include "game/actions/ActionTimer.h"
#include "game/actions/AnimProp.h"
#include "game/actions/ManAction.h"
#include "game/actions/Run.h"
#include "game/actions/KickAction.h"
#include "game/common/Tweak.h"
#include "game/match/FootballerAnim.h"
#include "game/characters/AnimBank.h"
#include "game/characters/AnimFlags.h"
#include "game/characters/Man.h"
#include "game/characters/ManAnim.h"
#include "game/control/ActiveMan.h"
#include "game/control/PowerBar.h"
#include "game/match/Footballer.h"
#include "game/match/Possession.h"
#include "tests/support/ActionScene.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

TEST(ActionAttrTest, RowsByGroup)
{
    ActionAttr_Build();
    struct Case {
        int code, rule, oneShot, startMode;
    } cases[] = {
        {3, 0, 0, 0},   {8, 0, 0, 0},   {54, 0, 0, 0},  {91, 0, 0, 0},  {76, 0, 1, 1},  {150, 0, 1, 1},
        {262, 0, 1, 0}, {12, 1, 0, 0},  {75, 1, 1, 0},  {133, 1, 1, 0}, {137, 1, 1, 0}, {255, 1, 1, 0},
        {1, 2, 0, 0},   {25, 2, 0, 0},  {38, 2, 0, 0},  {57, 2, 0, 0},  {2, 2, 1, 0},   {74, 2, 1, 0},
        {246, 2, 1, 0}, {264, 2, 1, 0}, {101, 3, 1, 0}, {116, 3, 1, 0}, {118, 4, 1, 0},
    };
    for (const Case &c : cases) {
        const int row = ActionAttr_GetRow(c.code);
        ASSERT_GE(row, 0) << c.code;
        EXPECT_EQ(ActionAttr_GetStartRule(row), c.rule) << c.code;
        EXPECT_EQ(ActionAttr_IsOneShot(row), c.oneShot) << c.code;
        EXPECT_EQ(ActionAttr_HasStartMode(row), c.startMode) << c.code;
    }
    int rows = 0;
    for (int code = 0; code < ACTIONATTR_CODES; code++) rows += ActionAttr_GetRow(code) >= 0;
    EXPECT_EQ(rows, ACTIONATTR_ROWS);
    for (int code : {0, 48, 52, 62, 92, 93, 94, 265, -1}) {
        const int row = ActionAttr_GetRow(code);
        EXPECT_EQ(row, -1) << code;
        EXPECT_EQ(ActionAttr_GetStartRule(row), 5);
        EXPECT_EQ(ActionAttr_IsOneShot(row), 1);
        EXPECT_EQ(ActionAttr_HasStartMode(row), 0);
    }
    EXPECT_EQ(ActionAttr_IsActive(), 1);
    ActionAttr_Reset();
    EXPECT_EQ(ActionAttr_IsActive(), 0);
}

class ActionProtocolTest : public ::testing::Test {
protected:
    ActionScene scene;
    Footballer *man = ActionScene::Man(0, 5);
    ::Man *Body() { return Footballer_GetMan(man); }
    // A new Man in place of the footballer's (the pool hands the same record back).
    ::Man *FreshBody()
    {
        Man_Destroy(Body());
        ManDesc desc;
        Man_InitDesc(&desc);
        ::Man *m = Man_Create(&desc);
        Footballer_SetMan(man, m);
        return m;
    }
    void PlayUntilFinishing()
    {
        for (int i = 0; i < 100 && !ManAnim_IsFinishing(Body()); i++) Man_Update(Body());
        ASSERT_EQ(ManAnim_IsFinishing(Body()), 1);
    }
};

TEST_F(ActionProtocolTest, PostingAndFrameReset)
{
    ManAction_PostRequest(man, 0);
    EXPECT_EQ(ManAction_IsRequestPending(man), 0);
    ManAction_PostAction(man, 140);
    ManAction_PostAction(man, 0);
    EXPECT_EQ(ManAction_IsActionPending(man), 1);
    EXPECT_EQ(ManAction_GetPreviousCode(man), 140);
    ManAction_PostAction(man, 75);
    ManAction_PostAction(man, 75);
    EXPECT_EQ(ManAction_GetPreviousCode(man), 75);

    EXPECT_EQ(ManAction_PostButtonRequest(man, 13), 13);
    EXPECT_EQ(ManAction_GetRequestWord(man), 1);
    EXPECT_EQ(ManAction_IsCrossRequested(man), 1);
    ManAction_SetRequestPending(man, 1);
    EXPECT_EQ(ManAction_GetRequestWord(man), 0);

    struct Case {
        int request, action;
        int requestKept, actionKept;
    } cases[] = {
        {13, 75, 1, 0},  // a kept cross stays, a one-shot run goes
        {2, 15, 0, 1},   // one-shot pass, kept shot
        {48, 92, 1, 1},  // codes without a row are left alone
    };
    for (const Case &c : cases) {
        ManAction_PostRequest(man, c.request);
        ManAction_PostAction(man, c.action);
        Vector4 dir = {1, 0, 0, 0};
        ManAction_SetDirection(man, &dir);
        ManAction_SetVectorB(man, &dir);
        ActionParamBlock block{};
        ManAction_SetParams(man, &block, 1);
        ManAction_FrameReset(man);
        EXPECT_EQ(ManAction_IsRequestPending(man), c.requestKept) << c.request;
        EXPECT_EQ(ManAction_IsActionPending(man), c.actionKept) << c.action;
        EXPECT_EQ(ManAction_GetRequestCode(man), c.request);
        EXPECT_EQ(ManAction_GetDirection(man)->x, 0.0f);
        EXPECT_EQ(ManAction_GetDirection(man)->w, 1.0f);
        EXPECT_EQ(ManAction_GetVectorB(man)->w, 1.0f);
        EXPECT_EQ(ManAction_HasParams(man), 0);
    }

    ManAction_SetHoldTime(man, 50.0f);
    ManAction_ResetAll();
    EXPECT_EQ(ManAction_IsRequestPending(man), 0);
    EXPECT_EQ(ManAction_GetHoldTime(man), 0.0f);
    EXPECT_EQ(ManAction_GetPrevStick(man)->w, 1.0f);
}

TEST_F(ActionProtocolTest, TakeParamsOnlyWhenPresent)
{
    ActionPlan plan{};
    EXPECT_EQ(ManAction_TakeParams(&plan, man), nullptr);
    EXPECT_EQ(plan.flags & ACTIONPLAN_PARAMS, 0);
    ActionParamBlock block{};
    block.animId = 77;
    ManAction_SetParams(man, &block, 1);
    EXPECT_EQ(ManAction_TakeParams(&plan, man), &plan);
    EXPECT_EQ(plan.flags & ACTIONPLAN_PARAMS, ACTIONPLAN_PARAMS);
    EXPECT_EQ(plan.params.animId, 77);
    EXPECT_EQ(ManAction_HasParams(man), 0);
}

TEST_F(ActionProtocolTest, PlanResetBits)
{
    ActionPlan plan{};
    plan.flags = 0xffff;
    plan.kickClass = 4;
    plan.touchValue = 3;
    plan.fitWanted = 1;
    plan.handlerWords[0] = plan.handlerWords[1] = 7;
    plan.chain.count = 3;
    plan.chain.built = 1;
    plan.params.anim.runtimeFlags = 0x20;
    plan.spare = 5;
    plan.kick.power = 1.0f;
    KickAction_ResetActionPlan(&plan);
    EXPECT_EQ(plan.flags, 0xffe0);
    EXPECT_EQ(plan.kickClass, 0);
    EXPECT_EQ(plan.touchValue, 0);
    EXPECT_EQ(plan.fitWanted, 0);
    EXPECT_EQ(plan.resetNine, 9);
    EXPECT_EQ(plan.handlerWords[0], 0);
    EXPECT_EQ(plan.handlerWords[1], 7);
    EXPECT_EQ(plan.chain.count, 0);
    EXPECT_EQ(plan.chain.built, 0);
    EXPECT_EQ(plan.params.anim.runtimeFlags, 0u);
    EXPECT_EQ(plan.spare, 0);
    EXPECT_EQ(plan.kick.power, 0.0f);
}

TEST_F(ActionProtocolTest, ContactEventPerKickClass)
{
    struct Case {
        int kickClass;
        int hasBall;
        uint16_t flags;
        int pending, kind;
    } cases[] = {
        {1, 1, 0, 1, 10}, {1, 0, 0, 0, 0}, {1, 0, ACTIONPLAN_TOUCH_ANYWAY, 1, 10}, {3, 0, 0, 1, 1}, {4, 0, 0, 1, 1},
        {9, 0, 0, 1, 1},  {5, 0, 0, 1, 5}, {6, 0, 0, 1, 8},  {7, 0, 0, 1, 9},  {8, 0, 0, 1, 6},  {10, 0, 0, 1, 2},
        {13, 0, 0, 1, 7}, {14, 0, 0, 1, 11}, {0, 0, 0, 0, 0}, {2, 0, 0, 0, 0}, {11, 0, 0, 0, 0}, {15, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        Footballer_SetContactEvent(man, 0, 0);
        if (c.hasBall) Footballer_SetHasBall(man);
        else Footballer_ClearHasBall(man);
        ActionPlan plan{};
        plan.kickClass = c.kickClass;
        plan.flags = c.flags;
        plan.touchValue = 42;
        plan.kick.direction = 0.75f;
        ActionTimer_SetContactEvent(man, &plan);
        EXPECT_EQ(Footballer_IsContactEventPending(man), c.pending) << c.kickClass;
        EXPECT_EQ(Footballer_GetContactEventKind(man), c.kind) << c.kickClass;
        if (c.kind == 10) {
            EXPECT_EQ(Footballer_GetContactValue(man), 42);
            EXPECT_EQ(Footballer_GetContactDirection(man), 0.75f);
        }
    }
    // Class 12 hands over the targets and keeps the pending flag as it was.
    Footballer_SetContactEvent(man, 0, 0);
    ActionPlan plan{};
    plan.kickClass = 12;
    plan.params.eventA = 4;
    plan.params.eventB = 9;
    ActionTimer_SetContactEvent(man, &plan);
    EXPECT_EQ(Footballer_IsContactEventPending(man), 0);
    EXPECT_EQ(Footballer_GetContactEventKind(man), 4);
    EXPECT_EQ(Footballer_GetEventTargets(man)[0], 4);
    EXPECT_EQ(Footballer_GetEventTargets(man)[1], 9);
}

// The start decision of each rule on a fresh man (nothing plays, so he
// counts as finishing), on a man in the middle of an animation with or
// without properties 3 and 4, and on a finishing man.
TEST_F(ActionProtocolTest, StartRulesAgainstProperties)
{
    enum State { FRESH, PLAIN, FLAG3, FLAG4, FINISHING };
    struct Case {
        State state;
        int decisions[6]; // rules 0..5
    } cases[] = {
        {FRESH, {1, 1, 0, 1, 1, 2}},     {PLAIN, {2, 2, 0, 2, 2, 2}},     {FLAG3, {0, 2, 0, 0, 2, 2}},
        {FLAG4, {2, 1, 0, 2, 2, 2}},     {FINISHING, {1, 1, 0, 1, 1, 2}},
    };
    for (const Case &c : cases) {
        ::Man *body = FreshBody();
        ASSERT_EQ(body, Body());
        const int slot = c.state == FLAG3 ? ACTIONBANK_FLAG3 : c.state == FLAG4 ? ACTIONBANK_FLAG4 : ACTIONBANK_STAND;
        if (c.state != FRESH) {
            ASSERT_EQ(ManAnim_Play(body, MANANIM_MODE_NOW, ActionScene::Anim(slot), nullptr), 1);
            Man_Update(body);
        }
        if (c.state == FINISHING) PlayUntilFinishing();
        for (int rule = 0; rule <= 5; rule++)
            EXPECT_EQ(AnimFlags_GetTransitionClass(body, rule), c.decisions[rule]) << c.state << " rule " << rule;
    }
    // Something queued: not finishing.
    ASSERT_EQ(ManAnim_Play(Body(), MANANIM_MODE_QUEUE, ActionScene::Anim(ACTIONBANK_STEP), nullptr), 1);
    EXPECT_EQ(ManAnim_IsFinishing(Body()), 0);
    EXPECT_EQ(AnimProp_IsCurrentFlag4OrFresh(nullptr), 1);
    EXPECT_EQ(AnimFlags_ModeForFlag(0), 1);
    EXPECT_EQ(AnimFlags_ModeForFlag(1), 5);
    EXPECT_EQ(AnimFlags_ModeForFlag(2), 0);
}

TEST_F(ActionProtocolTest, PlayQueuesEight)
{
    const int stand = ActionScene::Anim(ACTIONBANK_STAND);
    // A fresh Man takes the first request at once whatever its mode.
    ASSERT_EQ(ManAnim_Play(Body(), MANANIM_MODE_QUEUE, stand, nullptr), 1);
    EXPECT_EQ(ManAnim_IsFresh(Body()), 0);
    EXPECT_EQ(ManAnim_GetAnimId(Body()), -1); // starts at the next update
    Man_Update(Body());
    EXPECT_EQ(ManAnim_GetAnimId(Body()), stand);
    EXPECT_EQ(ManAnim_GetQueued(Body()), 0);
    for (int i = 0; i < MANANIM_QUEUE; i++)
        EXPECT_EQ(ManAnim_Play(Body(), MANANIM_MODE_QUEUE, ActionScene::Anim(ACTIONBANK_STEP), nullptr), 1);
    EXPECT_EQ(ManAnim_Play(Body(), MANANIM_MODE_QUEUE, stand, nullptr), 0);
    EXPECT_EQ(ManAnim_GetQueued(Body()), MANANIM_QUEUE);
    EXPECT_EQ(ManAnim_Play(Body(), MANANIM_MODE_NOW, -5, nullptr), 0); // not loaded
    // The 340 ms stand ends inside the tenth 34 ms update: the first queued
    // step starts there and the stand's channel is released at the next.
    for (int i = 0; i < 8; i++) Man_Update(Body());
    EXPECT_EQ(ManAnim_GetAnimId(Body()), stand);
    Man_Update(Body());
    EXPECT_EQ(ManAnim_GetAnimId(Body()), ActionScene::Anim(ACTIONBANK_STEP));
    EXPECT_EQ(ManAnim_HasStarted(Body()), 1);
    EXPECT_EQ(ManAnim_GetQueued(Body()), MANANIM_QUEUE - 1);
    Man_Update(Body());
    EXPECT_EQ(ManAnim_GetPrevAnimId(Body()), stand);
    // A request other than mode 5 empties the queue.
    EXPECT_EQ(ManAnim_Play(Body(), 3, stand, nullptr), 1);
    EXPECT_EQ(ManAnim_GetQueued(Body()), 1);
}

TEST_F(ActionProtocolTest, BlockedRequestLetsPendingActionStart)
{
    // Code 140 answers move 404; here it plays the kick.
    AnimMoveRow row = *AnimFlags_GetMoveRow(404);
    row.animId = ActionScene::Anim(ACTIONBANK_KICK);
    row.mirrored = 0;
    AnimFlags_SetMoveRow(404, &row);
    // In the middle of a plain animation a rule-1 request waits, a rule-2
    // action starts at once.
    ASSERT_EQ(ManAnim_Play(Body(), MANANIM_MODE_NOW, ActionScene::Anim(ACTIONBANK_STEP), nullptr), 1);
    Man_Update(Body());
    Man_Update(Body());
    ManAction_PostRequest(man, 12);
    ManAction_PostAction(man, 140);
    ActionExec_Update(ActionScene::Ball(), man);
    EXPECT_EQ(ManAction_IsRequestPending(man), 1);
    EXPECT_EQ(ManAction_IsActionPending(man), 0);
    // A single move goes over as the action's move and its animation's
    // play record; no chain is handed over.
    EXPECT_EQ(Footballer_GetActionCode(man), 404);
    EXPECT_EQ(Footballer_GetChain(man)->count, 0);
    EXPECT_EQ(ManAnim_GetAnimId(Body()), ActionScene::Anim(ACTIONBANK_STEP));
    // The begin step resolves the move and the animation starts as the
    // playing one lets it in.
    const int want = ActionScene::Anim(ACTIONBANK_KICK);
    ActionScene::PlaceMan(man);
    int updates = 0;
    while (ManAnim_GetAnimId(Body()) != want && updates < 200) {
        Man_Update(Body());
        updates++;
    }
    EXPECT_EQ(ManAnim_GetAnimId(Body()), want);
    // The start is not repeated by a later begin step of the same frame.
    ActionScene::PlaceMan(man);
    EXPECT_EQ(ManAnim_GetQueued(Body()), 0);
}

TEST_F(ActionProtocolTest, EachRuleStartsAtOnceAtTheEndOrHolds)
{
    const int step = ActionScene::Anim(ACTIONBANK_STEP);
    struct Case {
        int code;
        int flag3; // the current animation has property 3
        int pendingAfterFirst; // held while the step plays
    } cases[] = {
        {140, 0, 0}, // rule 2: at once
        {76, 0, 1},  // rule 0 without property 3: at the end
        {76, 1, 0},  // rule 0 with property 3: at once
        {75, 0, 1},  // rule 1: at the end
        {101, 0, 1}, // rule 3: at the end
        {118, 0, 1}, // rule 4: at the end
        {48, 0, 1},  // no row: never
    };
    for (const Case &c : cases) {
        ActionBank::SetProperty(ACTIONBANK_STEP, 3, c.flag3 != 0);
        ASSERT_EQ(ManAnim_Play(Body(), MANANIM_MODE_NOW, step, nullptr), 1);
        Man_Update(Body());
        ManAction_ClearPending(man);
        ManAction_PostAction(man, c.code);
        ActionExec_Update(ActionScene::Ball(), man);
        EXPECT_EQ(ManAction_IsActionPending(man), c.pendingAfterFirst) << c.code << " " << c.flag3;
        PlayUntilFinishing();
        ActionExec_Update(ActionScene::Ball(), man);
        EXPECT_EQ(ManAction_IsActionPending(man), c.code == 48 ? 1 : 0) << c.code;
    }
    ActionBank::SetProperty(ACTIONBANK_STEP, 3, false);
}

TEST_F(ActionProtocolTest, StartModes)
{
    // Code 76 records its start mode: property 3 gives decision 0 (mode 1),
    // finishing gives decision 1 (mode 5, queued behind the finishing one).
    ActionBank::SetProperty(ACTIONBANK_STEP, 3, true);
    ASSERT_EQ(ManAnim_Play(Body(), MANANIM_MODE_NOW, ActionScene::Anim(ACTIONBANK_STEP), nullptr), 1);
    Man_Update(Body());
    ActionPlan plan{};
    plan.flags = ACTIONPLAN_HAS_MODE | (1 << 5);
    EXPECT_EQ(ActionPlan_GetStartMode(&plan), 1);
    ActionStartCheck check;
    ManAction_PostAction(man, 76);
    ManAction_CheckAction(&check, man);
    EXPECT_EQ(check.allowed, 1);
    EXPECT_EQ(check.decision, 0);
    ActionBank::SetProperty(ACTIONBANK_STEP, 3, false);
    PlayUntilFinishing();
    ManAction_CheckAction(&check, man);
    EXPECT_EQ(check.decision, 1);
    ManAction_ClearPending(man);
    ManAction_CheckAction(&check, man);
    EXPECT_EQ(check.allowed, 0);
}

TEST_F(ActionProtocolTest, NoAnimationWithAndWithoutChain)
{
    // 145 starts nothing (its handler builds nothing yet); 144 keeps the
    // chain but the challenge report holds no animation: nothing starts.
    ManAction_PostAction(man, 145);
    ActionExec_Update(ActionScene::Ball(), man);
    EXPECT_EQ(ManAction_IsActionPending(man), 0);
    EXPECT_EQ(ManAnim_GetAnimId(Body()), -1);

    // A plan with a chain starts the chain even with animation 1452.
    ActionPlan plan{};
    KickAction_ResetActionPlan(&plan);
    ASSERT_EQ(ActionChain_AddAnimAtRate(&plan.chain, ActionScene::Move(ACTIONBANK_STEP), 1.0f), 1);
    ASSERT_EQ(ActionChain_AddAnimAtRate(&plan.chain, ActionScene::Move(ACTIONBANK_STAND), 1.0f), 1);
    Footballer_StartActionChain(man, &plan);
    FootballerAnim_StartPlan(man, &plan);
    // Nothing plays before the footballer's animation step.
    EXPECT_EQ(ManAnim_GetQueued(Body()), 0);
    ActionScene::PlaceMan(man);
    EXPECT_EQ(ManAnim_GetQueued(Body()), 2);
    Man_Update(Body());
    EXPECT_EQ(ManAnim_GetAnimId(Body()), ActionScene::Anim(ACTIONBANK_STEP));
    EXPECT_EQ(ManAnim_GetQueued(Body()), 1);
    EXPECT_EQ(Footballer_GetActionAnimId(man), ActionScene::Anim(ACTIONBANK_STEP));
}

} // namespace

namespace {

// Each accessor against the fixture's rows.
TEST(AnimPropTest, AccessorsAgainstFixtureRows)
{
    ActionBank bank;
    AnimPropRow row = *AnimFlags_GetRow(ACTIONBANK_STEP);
    AnimFlags_SetRowFlag(&row, 80, 1);
    row.rate81 = 0.75f;
    AnimFlags_SetRow(ACTIONBANK_STEP, &row);
    const int step = ActionBank::Anim(ACTIONBANK_STEP);
    struct Case {
        const char *what;
        int (*query)(int);
        int slot;
        int expect;
    } cases[] = {
        {"3", AnimProp_Flag3, ACTIONBANK_FLAG3, 1},     {"3 absent", AnimProp_Flag3, ACTIONBANK_STAND, 0},
        {"4", AnimProp_Flag4, ACTIONBANK_FLAG4, 1},     {"4 absent", AnimProp_Flag4, ACTIONBANK_FLAG3, 0},
        {"8", AnimProp_Flag8, ACTIONBANK_KICK8, 1},     {"8 absent", AnimProp_Flag8, ACTIONBANK_KICK, 0},
        {"30", AnimProp_Flag30, ACTIONBANK_TIMED, 1},   {"30 absent", AnimProp_Flag30, ACTIONBANK_STEP, 0},
        {"99", AnimProp_Flag99, ACTIONBANK_TURN, 1},    {"101 absent", AnimProp_Flag101, ACTIONBANK_TIMED, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.query(ActionBank::Anim(c.slot)), c.expect) << c.what;
    }
    EXPECT_EQ(AnimProp_Flag3(-1), 0); // not loaded
    float rate = 0.0f;
    EXPECT_EQ(AnimProp_GetFixedRate(&rate, ActionBank::Anim(ACTIONBANK_RATE)), 1);
    EXPECT_EQ(rate, 2.0f);
    rate = 0.0f;
    EXPECT_EQ(AnimProp_GetFixedRate(&rate, step), 0);
    EXPECT_EQ(rate, 0.0f);
    float scale = 0.0f;
    EXPECT_EQ(AnimProp_GetScale80(&scale, step), 1);
    EXPECT_EQ(scale, 0.75f);
    EXPECT_EQ(AnimProp_ResolveId(ActionScene::Move(ACTIONBANK_KICK)), ActionBank::Anim(ACTIONBANK_KICK));
    EXPECT_EQ(AnimProp_ResolveId(-3), -1);
    EXPECT_EQ(AnimProp_ResolveId(100000), -1);
    EXPECT_EQ(AnimProp_IsMirroredMove(ACTIONBANK_MIRROR_MOVE), 1);
    EXPECT_EQ(AnimProp_IsMirroredMove(ActionScene::Move(ACTIONBANK_TURN)), 0);
}

} // namespace

namespace {

TEST_F(ActionProtocolTest, PostingWrappers)
{
    Action_Request221(man);
    EXPECT_EQ(ManAction_IsActionPending(man), 1);
    EXPECT_EQ(ManAction_GetActionCode(man), 221);
    Action_Request16(man);
    EXPECT_EQ(ManAction_IsRequestPending(man), 1);
    EXPECT_EQ(ManAction_GetRequestCode(man), 16);

    // 68: forced, posted as a request, the direction stored after posting.
    const Vector4 dir = {0, 0, 1, 0};
    Action_Request68(man, &dir);
    EXPECT_EQ(Footballer_GetActionForced(man), 1);
    EXPECT_EQ(ManAction_GetRequestCode(man), 68);
    EXPECT_EQ(ManAction_GetDirection(man)->z, 1.0f);

    // 145 clears both pending flags first; the request is gone.
    Action_Request145(man);
    EXPECT_EQ(ManAction_IsRequestPending(man), 0);
    EXPECT_EQ(ManAction_GetActionCode(man), 145);

    // 144 stores its parameter block and clears the brain state.
    Footballer_SetBrainState(man, 4);
    ActionParamBlock block{};
    Action_Request144(man, &block, 1);
    EXPECT_EQ(ManAction_HasParams(man), 1);
    EXPECT_EQ(Footballer_GetBrainState(man), 0);
}

TEST(ActionRequestTest, MoveClassOfCodes)
{
    struct Case {
        int code, cls;
    } cases[] = {{68, 5}, {79, 5}, {105, 5}, {109, 5}, {132, 5}, {71, 3}, {130, 3}, {81, 0},
                 {110, 0}, {97, 6},  {111, 2}, {112, 2},  {75, 4},  {0, 4},   {264, 4}};
    for (const Case &c : cases) EXPECT_EQ(ActionRequest_MoveClassOf(c.code), c.cls) << c.code;
}

} // namespace

namespace {

// A kick code whose handler fits nothing (no kick animation is loaded): the
// failed fit releases the holder, and no animation starts.
TEST_F(ActionProtocolTest, KickCodeWithAFailedFitReleasesTheHolder)
{
    for (int i = 0; i < KICKEXEC_ROWS; i++) {
        const int move = KickExec_GetRow(i)->anim;
        AnimMoveRow row = *AnimFlags_GetMoveRow(move);
        row.animId = -1;
        AnimFlags_SetMoveRow(move, &row);
    }
    ASSERT_EQ(Possession_RequestControl(man, 1, 0, 1), 1);
    Possession_GainControl();
    ASSERT_EQ(Possession_GetHolder(), man);
    const int stand = ActionScene::Anim(ACTIONBANK_STAND);
    ASSERT_EQ(ManAnim_Play(Body(), MANANIM_MODE_NOW, stand, nullptr), 1);
    Man_Update(Body());
    ManAction_PostRequest(man, 10);
    ActionExec_Update(ActionScene::Ball(), man); // a cross waits for the end
    EXPECT_EQ(ManAction_IsRequestPending(man), 1);
    PlayUntilFinishing();
    ActionExec_Update(ActionScene::Ball(), man);
    EXPECT_EQ(ManAction_IsRequestPending(man), 0);
    EXPECT_EQ(Possession_HasHolder(), 0);
    EXPECT_EQ(ManAnim_GetAnimId(Body()), stand);
    EXPECT_EQ(ManAnim_GetQueued(Body()), 0);
}

} // namespace

namespace {

// The loose-ball dribble step lets the ball go first only for a human man
// without a power bar whose team's loose touch runs, and only with the
// switch on.
TEST_F(ActionProtocolTest, LoseBallRunsReleasesTheBallFirst)
{
    struct Case {
        const char *what;
        int tweak, human, barShown, loose, released;
    } cases[] = {
        {"all hold", 1, 1, 0, 1, 1},      {"switch off", 0, 1, 0, 1, 0}, {"computer man", 1, 0, 0, 1, 0},
        {"bar shown", 1, 1, 1, 1, 0},     {"no loose touch", 1, 1, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ActiveMan_Init();
        PowerBar_Init();
        Run_ResetLooseTouchTimers();
        if (c.human) {
            ActiveMan_SetSlots(0, 1, 1);
            ActiveMan_Assign(0, 0, Footballer_GetSlot(man));
        }
        if (c.barShown) PowerBar_Press(0, 4, nullptr); // charging shows it
        ASSERT_EQ(PowerBar_IsShown(0), c.barShown);
        if (c.loose) {
            Run_MarkLooseTouch(0);
            Run_UpdateLooseTouchTimers();
        }
        g_tweak.turfoLoseBallRuns = c.tweak;
        ASSERT_EQ(Possession_RequestControl(man, 1, 0, 1), 1);
        Possession_GainControl();
        ASSERT_EQ(Possession_GetHolder(), man);
        Action_Request97(man);
        EXPECT_EQ(ManAction_IsActionPending(man), 1);
        EXPECT_EQ(ManAction_GetActionCode(man), 97);
        EXPECT_EQ(Possession_HasHolder(), c.released ? 0 : 1);
    }
    g_tweak.turfoLoseBallRuns = 0;
    ActiveMan_Init();
    PowerBar_Init();
    Run_ResetLooseTouchTimers();
}

TEST(RunTest, LooseTouchTimersRunTwentyFiveTicks)
{
    Run_ResetLooseTouchTimers();
    Run_MarkLooseTouch(1);
    EXPECT_EQ(Run_IsLooseTouchActive(1), 0); // not before the tick's update
    Run_UpdateLooseTouchTimers();
    int ticks = 0;
    while (Run_IsLooseTouchActive(1) && ticks < 100) {
        EXPECT_EQ(Run_IsLooseTouchActive(0), 0);
        Run_UpdateLooseTouchTimers();
        ticks++;
    }
    EXPECT_EQ(ticks, 25);
    // A mark in every tick keeps it running; clearing stops it at once.
    Run_MarkLooseTouch(0);
    Run_UpdateLooseTouchTimers();
    Run_MarkLooseTouch(0);
    Run_UpdateLooseTouchTimers();
    EXPECT_EQ(Run_IsLooseTouchActive(0), 1);
    Run_ClearLooseTouch(0);
    EXPECT_EQ(Run_IsLooseTouchActive(0), 0);
    for (int team : {-1, 2}) {
        Run_MarkLooseTouch(team);
        Run_ClearLooseTouch(team);
        EXPECT_EQ(Run_IsLooseTouchActive(team), 0);
    }
    Run_ResetLooseTouchTimers();
}

} // namespace

namespace {

// The directed fit of the dribble rows takes the plan's start mode and exit
// sector; a failed one releases the holder and leaves the chain as built.
TEST_F(ActionProtocolTest, DirectedRowFitsByThePlanAndReleasesOnFailure)
{
    ActionPlan plan{};
    KickAction_ResetActionPlan(&plan);
    ASSERT_EQ(ActionChain_AddAnimAtRate(&plan.chain, ActionScene::Move(ACTIONBANK_KICK), 1.0f), 1);
    const ActionChain fresh = plan.chain;
    ChainMeasure m;
    ActionChain_Measure(&m, &plan.chain, Man_GetHeight(Body()));
    const Vector4 ball = *ActionChain_GetBallPathPoint(0);
    Footballer_SetEndHeading(man, 0.0f);
    // Standing far off, with his current animation ending behind the ball.
    ActionScene::Place(man, -30.0f, 10.0f, 0.0f);
    *Footballer_GetAnimEndPosition(man) =
        Vector4{ball.x - m.contactDisplacement.x - 0.3f, 0, ball.z - m.contactDisplacement.z, 1};
    plan.exitSector = 4;

    struct Case {
        const char *what;
        int startMode, ok;
    } cases[] = {{"queued: from the animation's end", 5, 1}, {"at once: from where he stands", 1, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        plan.chain = fresh;
        plan.flags = (uint16_t)(c.startMode << 5); // as a run handler writes it
        ASSERT_EQ(Possession_RequestControl(man, 1, 0, 1), 1);
        Possession_GainControl();
        EXPECT_EQ(ActionExec_FitDirected(&m, &plan, man), c.ok);
        EXPECT_EQ(Possession_HasHolder(), c.ok);
        if (!c.ok) EXPECT_EQ(std::memcmp(&plan.chain, &fresh, sizeof fresh), 0);
        else EXPECT_NE(plan.chain.entries[0].anim.runtimeFlags & ANIMINFO_TURN_ADJUSTED, 0u);
    }
}

// The defenders' moves take their parameter block only while "Disable
// Defenders Challange" is on; off, they run as locomotion.
TEST_F(ActionProtocolTest, DefenderMovesTakeParamsOnlyWithTheSwitchOn)
{
    // A finishing animation lets every start rule of these codes start them.
    ASSERT_EQ(ManAnim_Play(Body(), MANANIM_MODE_NOW, ActionScene::Anim(ACTIONBANK_STAND), nullptr), 1);
    for (int i = 0; i < 200 && !ManAnim_IsFinishing(Body()); i++) ActionScene::AnimStep(man);
    ASSERT_TRUE(ManAnim_IsFinishing(Body()));
    for (int on : {1, 0}) {
        for (int code : {128, 129, 131, 132}) {
            SCOPED_TRACE(code);
            g_tweak.disableDefendersChallange = on;
            ActionParamBlock block{};
            ManAction_SetParams(man, &block, 1);
            ManAction_PostAction(man, code);
            ActionExec_Update(ActionScene::Ball(), man);
            EXPECT_EQ(ManAction_IsActionPending(man), 0);
            EXPECT_EQ(ManAction_HasParams(man), on ? 0 : 1);
            ManAction_SetParams(man, &block, 0);
        }
    }
    g_tweak.disableDefendersChallange = 1;
}

} // namespace

namespace {

// The rest of the property family against a fixture row and a move row.
TEST(AnimPropTest, FlagValueAndMoveAccessors)
{
    ActionBank bank;
    AnimPropRow row = *AnimFlags_GetRow(ACTIONBANK_STAND);
    for (int p : {5, 21, 46, 62, 83, 100}) AnimFlags_SetRowFlag(&row, p, 1);
    row.playMode = 7;
    row.pair22 = 11;
    row.pair23 = 13;
    row.direction27 = 3;
    row.direction28 = 9;
    row.value84 = 21;
    AnimFlags_SetRow(ACTIONBANK_STAND, &row);
    const int stand = ActionBank::Anim(ACTIONBANK_STAND), step = ActionBank::Anim(ACTIONBANK_STEP);
    struct Case {
        const char *what;
        int (*query)(int);
        int expect, absent; // the direction values read 16 (none) when not loaded
    } cases[] = {
        {"5", AnimProp_Flag5, 1, 0},           {"21", AnimProp_Flag21, 1, 0},
        {"62", AnimProp_Flag62, 1, 0},         {"83", AnimProp_Flag83, 1, 0},
        {"100", AnimProp_Flag100, 1, 0},       {"41 absent", AnimProp_Flag41, 0, 0},
        {"value 2", AnimProp_Value2, 7, 0},    {"value 22", AnimProp_Value22, 11, 0},
        {"value 23", AnimProp_Value23, 13, 0}, {"value 27", AnimProp_Value27, 3, 16},
        {"value 28", AnimProp_Value28, 9, 16}, {"value 84", AnimProp_Value84, 21, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.query(stand), c.expect) << c.what;
        EXPECT_EQ(c.query(-1), c.absent) << c.what << " not loaded";
    }
    EXPECT_EQ(AnimProp_Value23(step), 0);
    int flag47 = -1;
    EXPECT_EQ(AnimProp_Flag46(stand, &flag47), 1);
    EXPECT_EQ(flag47, 0);
    EXPECT_EQ(AnimProp_Flag46(step, nullptr), 0);

    const int move = ActionScene::Move(ACTIONBANK_KICK);
    AnimMoveRow m = *AnimFlags_GetMoveRow(move);
    m.value86 = 4;
    m.value87 = 6;
    m.flags = (1u << (92 - 88)) | (1u << (97 - 88));
    AnimFlags_SetMoveRow(move, &m);
    EXPECT_EQ(AnimProp_Move86(move), 4);
    EXPECT_EQ(AnimProp_Move87(move), 6);
    EXPECT_EQ(AnimProp_Move92(move), 1);
    EXPECT_EQ(AnimProp_Move97(move), 1);
    EXPECT_EQ(AnimProp_Move95(move), 0);
    EXPECT_EQ(AnimProp_Move97(-5), 0);

    ::Man *slot = nullptr, *body = reinterpret_cast<::Man *>(&slot);
    AnimProp_SetManHandle(&slot, body);
    EXPECT_EQ(AnimProp_GetMan(&slot), body);
    EXPECT_EQ(AnimProp_GetMan(nullptr), nullptr);
    EXPECT_NE(AnimProp_GetKeeperSaveList(), nullptr);
}

} // namespace
