// The per-frame action updates in a headless scene: requests validated,
// buffered and posted again, the pass and the power bar through the
// requesters and the per-man update, recoveries, the set-piece flag layer,
// the rotation gesture and the per-team helpers.
#include "game/actions/ActionExec.h"
#include "game/actions/ActionRequest.h"
#include "game/actions/ActionTimer.h"
#include "game/actions/ActionUpdate.h"
#include "game/actions/AnimProp.h"
#include "game/actions/ManAction.h"
#include "game/actions/ManFlags.h"
#include "game/actions/PassChoice.h"
#include "game/actions/Situation.h"
#include "game/actions/KickAction.h"
#include "game/characters/ManAnim.h"
#include "game/data/MatchInfo.h"
#include "game/common/Tweak.h"
#include "game/control/ActiveMan.h"
#include "game/control/PadSlot.h"
#include "game/control/PowerBar.h"
#include "game/control/Selection.h"
#include "game/control/TackleOutcome.h"
#include "game/ai/CallForBall.h"
#include "game/ai/PlayerAI.h"
#include "game/data/CustomSquad.h"
#include "game/data/MatchPlayer.h"
#include "game/keeper/GKMode.h"
#include "game/keeper/GKPosition.h"
#include "game/match/Ball.h"
#include "game/data/CareerPlayer.h"
#include "game/match/MatchClock.h"
#include "game/match/ActionPlan.h"
#include "game/match/BallPath.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"
#include "game/rules/SetPieceStart.h"
#include "tests/support/ActionScene.h"

#include "game/match/Angle.h"

#include <gtest/gtest.h>
#include <cmath>
#include <vector>

namespace {

class ActionUpdateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ActiveMan_Init();
        PowerBar_Init();
        ActionRequest_Init();
        ActionTimer_Init();
        ASSERT_EQ(ManFlags_Start(), 0);
        ActionUpdate_Init();
    }
    void TearDown() override
    {
        ActionUpdate_Reset();
        ManFlags_Stop();
        ActionRequest_BufferReset();
        MatchInfo_ResetPorts();
        PadSlot_Init();
        ActiveMan_Init();
    }
    // Team 0's man 7 driven by a human pad (slot 0, selected by controller
    // port 0's record) and holding the ball.
    Footballer *HumanHolder()
    {
        MatchInfo_ResetPorts();
        MatchInfo_SetPort(0, 0, 0, 0);
        PadSlot_Init();
        ActiveMan_Init();
        ActiveMan_SetSlots(0, 1, 1);
        ActiveMan_Assign(0, 0, 7);
        Footballer *f = ActionScene::Man(0, 7);
        Possession_GiveBallTo(f);
        const Vector4 dir = {1, 0, 0, 0};
        ManAction_SetDirection(f, &dir);
        return f;
    }
    // Starts a plain stand with time left, so that a code whose start rule
    // waits on the current animation has to wait (a man playing nothing is
    // finishing).
    static void BeBusy(Footballer *f)
    {
        ASSERT_EQ(ManAnim_Play(Footballer_GetMan(f), MANANIM_MODE_NOW, ActionScene::Anim(ACTIONBANK_STAND), nullptr), 1);
        ActionScene::AnimStep(f);
        ASSERT_EQ(ManAnim_IsFinishing(Footballer_GetMan(f)), 0);
    }
    ActionScene scene;
};

TEST_F(ActionUpdateTest, TappedPassBecomesRequest2InTheSameFrame)
{
    Footballer *f = HumanHolder();
    ActionRequest_BuildSituation(f);
    ActionRequest_SetButtonDown(6);
    EXPECT_EQ(ActionRequest_DispatchPressed(0, 6, ActionScene::Ball(), f), 0); // 38 needs a charging bar
    ActionRequest_ClearButtonDown(6);
    EXPECT_EQ(ActionRequest_DispatchReleased(0, 6, ActionScene::Ball(), f), 1);
    EXPECT_EQ(ManAction_GetRequestCode(f), 1);
    EXPECT_EQ(ActionRequest_GetModuleWord(0), 150);
    ActionUpdate_UpdateAll();
    EXPECT_EQ(ActionTimer_IsPassDeferred(), 1);
    EXPECT_EQ(ManAction_IsRequestPending(f), 0);
    ActionUpdate_UpdateTeams();
    EXPECT_EQ(ActionTimer_IsPassDeferred(), 0);
    EXPECT_EQ(ManAction_IsRequestPending(f), 1);
    EXPECT_EQ(ManAction_GetRequestCode(f), 2);
    // The executor takes it in the same frame.
    ActionExec_Update(ActionScene::Ball(), f);
    EXPECT_EQ(ManAction_IsRequestPending(f), 0);
}

TEST_F(ActionUpdateTest, HeldPassGoesOnTheFifteenthFrameAndNotOnRelease)
{
    Footballer *f = HumanHolder();
    BallState *ball = ActionScene::Ball();
    ActionRequest_BuildSituation(f);
    ActionRequest_DispatchPressed(0, 6, ball, f);
    EXPECT_EQ(ActionRequest_GetModuleWord(1), 15);
    for (int frame = 1; frame < 15; frame++) EXPECT_EQ(ActionRequest_DispatchDown(0, 6, ball, f), 0) << frame;
    EXPECT_EQ(ActionRequest_DispatchDown(0, 6, ball, f), 1);
    ManAction_ClearPending(f);
    EXPECT_EQ(ActionRequest_DispatchReleased(0, 6, ball, f), 0);
    EXPECT_EQ(ManAction_IsRequestPending(f), 0);
}

TEST_F(ActionUpdateTest, PassReleaseThatDoesNotFitPosts89)
{
    Footballer *f = HumanHolder();
    MatchPhase_SetState(MATCHSTATE_STOPPAGE); // nothing is live
    ActionRequest_BuildSituation(f);
    EXPECT_EQ(ActionRequest_DispatchReleased(0, 6, ActionScene::Ball(), f), 89);
    g_tweak.disablePass = 1;
    ManAction_ClearPending(f);
    EXPECT_EQ(ActionRequest_DispatchReleased(0, 6, ActionScene::Ball(), f), 0);
    EXPECT_EQ(ActionRequest_DispatchPressed(0, 6, ActionScene::Ball(), f), 0);
    g_tweak.disablePass = 0;
}

TEST_F(ActionUpdateTest, ValidationConvertsKeepsAndDrops)
{
    Footballer *holder = HumanHolder();
    Footballer *mate = ActionScene::Man(0, 3);
    // A pass asked by a man who does not control the ball but is in play
    // (a brain state) becomes first-time; one who is out of it is dropped.
    Footballer_SetBrainState(mate, 4);
    ManAction_PostRequest(mate, 1);
    Footballer *idle = ActionScene::Man(0, 2);
    ManAction_PostRequest(idle, 1);
    // A code above 94 is left as posted.
    Footballer *other = ActionScene::Man(0, 4);
    ManAction_PostRequest(other, 140);
    // A slide (54) does not fit while his team holds the ball, but its start
    // rule says wait: kept.
    Footballer *slider = ActionScene::Man(0, 5);
    BeBusy(slider);
    ManAction_PostRequest(slider, 54);
    ActionStartCheck check;
    ManAction_CheckRequest(&check, slider);
    ASSERT_EQ(check.decision, 2);
    ActionRequest_ValidateAll();
    EXPECT_EQ(ManAction_IsRequestPending(idle), 0);
    EXPECT_EQ(ManAction_GetRequestCode(mate), 41);
    EXPECT_EQ(ManAction_IsRequestPending(mate), 1);
    EXPECT_EQ(ManAction_GetRequestCode(other), 140);
    EXPECT_EQ(ManAction_IsRequestPending(other), 1);
    EXPECT_EQ(ManAction_IsRequestPending(slider), 1);
    EXPECT_EQ(ManAction_GetRequestCode(slider), 54);
    // The holder's own 41 turns back into the normal pass.
    ManAction_PostRequest(holder, 41);
    ActionRequest_ValidateAll();
    EXPECT_EQ(ManAction_GetRequestCode(holder), 1);
}

TEST_F(ActionUpdateTest, ButtonRequestIsBufferedAndRetried)
{
    Footballer *f = HumanHolder();
    ManAction_PostButtonRequest(f, 36);
    ActionRequest_UpdateBuffered();
    const BufferedRequest *r = ActionRequest_GetBuffered(0, 0);
    EXPECT_EQ(r->state, 1);
    EXPECT_EQ(r->code, 15); // a charge is remembered as the shot
    ManAction_ClearPending(f);
    ActionRequest_UpdateBuffered();
    EXPECT_EQ(r->state, 2); // a stored shot is armed
    // Armed: the charged post restarts the bar and posts the shot.
    PowerBar_SetPower(0, 0.0f);
    ActionRequest_UpdateBuffered();
    EXPECT_EQ(PowerBar_IsCharging(0), 1);
    EXPECT_FLOAT_EQ(PowerBar_GetPower(0), 0.5f);
    EXPECT_EQ(ManAction_GetRequestCode(f), 15);
    EXPECT_EQ(r->state, 1); // stored again with the posted code
}

TEST_F(ActionUpdateTest, ArmedPassTakesItsFallbackForAHighBall)
{
    Footballer *f = HumanHolder();
    ActionRequest_StoreBuffered(0, 7, 0, 1);
    ActionRequest_ArmCode(1, 0, 7);
    ActionScene::Ball()->position.y = 2.0f;
    ActionRequest_UpdateBuffered();
    EXPECT_EQ(ManAction_GetRequestCode(f), 89);
    EXPECT_EQ(ActionRequest_GetBuffered(0, 0)->code, 89);
}

TEST_F(ActionUpdateTest, HumanBarChargesReleasesAndIsTaken)
{
    Footballer *f = HumanHolder();
    ManAction_PostRequest(f, 34);
    ActionUpdate_UpdateAll();
    EXPECT_EQ(PowerBar_IsCharging(0), 1);
    EXPECT_EQ(PowerBar_GetButton(0), 5);
    EXPECT_EQ(ManAction_IsRequestPending(f), 0); // a charge has had its effect
    // Held: the charge goes on while the requester posts 38.
    for (int i = 0; i < 3; i++) {
        ManAction_PostRequest(f, 38);
        ActionUpdate_UpdateAll();
        PowerBar_Update();
    }
    EXPECT_EQ(PowerBar_IsCharging(0), 1);
    EXPECT_NEAR(PowerBar_GetPower(0), 3 * 1.4f * 0.05f, 1e-5f);
    // Without a charge request the bar is dropped.
    ActionUpdate_UpdateAll();
    EXPECT_EQ(PowerBar_GetState(0), POWERBAR_IDLE);
    // A kick code releases button 5; the bar stays released while the kick
    // waits to start.
    BeBusy(f);
    ManAction_PostRequest(f, 34);
    ActionUpdate_UpdateAll();
    ManAction_PostRequest(f, 8);
    ActionUpdate_UpdateAll();
    EXPECT_EQ(PowerBar_IsReleased(0), 1);
    // Once no kick is pending the released bar is dropped.
    ManAction_ClearPending(f);
    ActionUpdate_UpdateAll();
    EXPECT_EQ(PowerBar_GetState(0), POWERBAR_IDLE);
}

TEST_F(ActionUpdateTest, ComputerPadPressWithFitting90PostsOnly90)
{
    ActiveMan_SetSlots(1, 1, 0);
    ActiveMan_Assign(1, 0, 6);
    Footballer *f = ActionScene::Man(1, 6);
    ActionScene::Ball()->position.y = 2.0f; // high ball: the fallbacks fit
    Possession_GiveBallTo(f);
    ActionRequest_BuildSituation(f);
    EXPECT_EQ(ActionRequest_DispatchPressed(2, 5, ActionScene::Ball(), f), 1);
    EXPECT_EQ(ManAction_GetRequestCode(f), 90);
    EXPECT_EQ(ManAction_GetRequestWord(f), 1);
}

TEST_F(ActionUpdateTest, PassiveButtonsPostNothing)
{
    Footballer *f = HumanHolder();
    ActionRequest_BuildSituation(f);
    for (int b : {8, 13})
        for (int edge = 0; edge < 3; edge++) {
            const int r = edge == 0   ? ActionRequest_DispatchPressed(0, b, ActionScene::Ball(), f)
                          : edge == 1 ? ActionRequest_DispatchDown(0, b, ActionScene::Ball(), f)
                                      : ActionRequest_DispatchReleased(0, b, ActionScene::Ball(), f);
            EXPECT_EQ(r, 0) << b << " " << edge;
        }
    EXPECT_EQ(ActionRequest_DispatchDown(0, 12, ActionScene::Ball(), f), 0);
    EXPECT_EQ(ActionRequest_DispatchReleased(0, 12, ActionScene::Ball(), f), 0);
    EXPECT_EQ(ManAction_IsRequestPending(f), 0);
}

TEST_F(ActionUpdateTest, MovementCodes)
{
    Footballer *f = ActionScene::Man(0, 2);
    const Vector4 pushed = {1, 0, 0, 0}, centred = {0, 0, 0, 0};
    EXPECT_EQ(ActionRequest_DispatchMove(0, ActionScene::Ball(), f, &pushed, nullptr, nullptr, nullptr, 0), 75);
    EXPECT_EQ(ActionRequest_DispatchMove(0, ActionScene::Ball(), f, &centred, nullptr, nullptr, nullptr, 0), 74);
    Possession_GiveBallTo(f);
    EXPECT_EQ(ActionRequest_DispatchMove(0, ActionScene::Ball(), f, &pushed, nullptr, nullptr, nullptr, 0), 77);
    EXPECT_EQ(ActionRequest_DispatchMove(0, ActionScene::Ball(), f, &centred, nullptr, nullptr, nullptr, 0), 73);
    EXPECT_EQ(ManAction_GetActionCode(f), 73);
    // A short tap (held under 200 ms) keeps the dribble the previous way.
    ActionUpdate_ActionTransitions(f);
    EXPECT_EQ(ManAction_GetActionCode(f), 77);
    EXPECT_FLOAT_EQ(ManAction_GetDirection(f)->x, 1.0f);
}

TEST_F(ActionUpdateTest, SlideRecoveryLockoutMatchesItsAnimation)
{
    // The lockout and the recovery animation run on one count of frames.
    Footballer *f = ActionScene::Man(0, 4);
    const float t = Selection_DisallowMan(f, 1);
    ASSERT_GT(t, 0.0f);
    const int frames = Selection_GetDisallowFrames(t);
    EXPECT_EQ(ActionUpdate_RecoveryMs(t), frames * FrameTiming_GetFrameMsInt());
    for (int i = 0; i < frames - 1; i++) Selection_UpdateDisallowed();
    EXPECT_EQ(Selection_IsUnselectable(f), 1);
    Selection_UpdateDisallowed();
    EXPECT_EQ(Selection_IsUnselectable(f), 0);
    // A recovery of a man in no recovery animation only locks him out for a header.
    ActionPlan plan{};
    ActionUpdate_Recover(&plan, ActionScene::Man(0, 5), ActionScene::Anim(ACTIONBANK_STAND));
    EXPECT_EQ(Selection_GetDisallowReason(ActionScene::Man(0, 5)), 5);
    EXPECT_EQ(plan.kickClass, 0);
}

TEST_F(ActionUpdateTest, SetPieceLayerSwitchesFlagsOffAndBack)
{
    EXPECT_EQ(ManFlags_TestEffective(0, 4, 9), 1);
    PowerBar_Press(0, 5, nullptr);
    SetPieceStart_Start();
    EXPECT_EQ(PowerBar_GetState(0), POWERBAR_IDLE);
    EXPECT_EQ(ManFlags_TestEffective(0, 4, 9), 0);
    EXPECT_EQ(ManFlags_TestMatch(12), 1);
    EXPECT_EQ(ManFlags_TestMatch(22), 1);
    EXPECT_EQ(ManFlags_TestTeamRow(1, 0), 0);
    SetPieceStart_OnTaken();
    EXPECT_EQ(ManFlags_TestEffective(0, 4, 9), 1);
    EXPECT_EQ(ManFlags_TestTeamRow(1, 0), 1);
    EXPECT_EQ(ManFlags_GetLayerCount(), 0);
}

TEST_F(ActionUpdateTest, BackOntoPitchBesideTheGoal)
{
    Footballer *f = ActionScene::Man(1, 3);
    const Vector4 behind = {54.0f, 0, 0.0f, 1};
    Footballer_SetPosition(f, &behind);
    ActionUpdate_BackOntoPitch(f);
    EXPECT_EQ(ManAction_GetActionCode(f), 99);
    EXPECT_FLOAT_EQ(Footballer_GetTargetPosition(f)->x, 52.46f);
    EXPECT_FLOAT_EQ(Footballer_GetTargetPosition(f)->z, 4.72f);
    // A human's man is left to his stick.
    ManAction_ClearPending(f);
    ActiveMan_SetSlots(1, 1, 1);
    ActiveMan_Assign(1, 0, 3);
    ManAction_PostAction(f, 0);
    ManAction_SetActionPending(f, 0);
    ActionUpdate_BackOntoPitch(f);
    EXPECT_EQ(ManAction_IsActionPending(f), 0);
}

TEST_F(ActionUpdateTest, NearestManAndPathBeyondItsEnd)
{
    int found = 1, slot = 0;
    const Vector4 p = {-7.0f, 0, 0.0f, 1};
    ActionUpdate_FindNearestMan(0, &p, &found, &slot, 0);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(slot, 5); // man 5 stands at (-5, 0), man 3 at (-7, -6)
    ActionUpdate_FindNearestMan(2, &p, &found, &slot, 0);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(slot, -1);
    // Steps past the predicted path use its last point.
    ActionScene::LaunchBall(Vector4{0, 0.11f, 0, 1}, Vector4{0.2f, 0, 0, 0});
    const int length = BallPath_GetLength();
    ASSERT_GT(length, 0);
    Vector4 far;
    ActionUpdate_PathPoint(383, &far);
    EXPECT_FLOAT_EQ(far.x, BallPath_GetPoint(length - 1)->position.x);
}

struct RotationCase {
    std::vector<int> sectors; // 8-way sectors of the stick, one per frame
    int done, count;
};

Vector4 StickOfSector(int s)
{
    // The gesture negates z before it takes the sector.
    const float a = 3.14159265f / 8.0f * (float)(4 - s);
    return Vector4{std::cos(a), 0, -std::sin(a), 0};
}

TEST_F(ActionUpdateTest, RotationGesture)
{
    const RotationCase cases[] = {
        {{0, 2, 4, 6}, 1, 4},  // four steps the same way
        {{0, 2, 0}, 0, 2},     // back again restarts
        {{0, 6}, 0, 1},        // three sectors between frames: restart
        {{0, 4, 6}, 1, 4},     // a jump of two steps counts twice
    };
    for (const RotationCase &c : cases) {
        ActionUpdate_WatchRotation(1);
        EXPECT_EQ(ActionUpdate_IsWatchedPad(1), 1);
        for (int s : c.sectors) {
            const Vector4 v = StickOfSector(s);
            ActionUpdate_TrackRotation(&v, nullptr);
        }
        ActionRotation r;
        ActionUpdate_ReadRotation(&r);
        EXPECT_EQ(ActionUpdate_IsWatchedPad(1), 0);
        SCOPED_TRACE(c.sectors.size());
        EXPECT_EQ(r.done, c.done);
        EXPECT_EQ(r.count, c.count);
    }
    // A computer's gesture reads back its direction's sector.
    const Vector4 d = {0, 0, 1, 0};
    ActionUpdate_RandomRotation(&d);
    ActionRotation r;
    ActionUpdate_ReadRotation(&r);
    EXPECT_EQ(r.done, 1);
    EXPECT_EQ(r.startSector, Angle_VectorToSector(&d, 16));
}

// A finished spin curls one shot: it waits unread across frames, reads the
// same for everything in the frame it is read in, and is gone the next
// frame, so a later power bar or shot does not turn to it.
TEST_F(ActionUpdateTest, AReadGestureIsUsedUpByTheNextFrame)
{
    const Vector4 d = {0, 0, 1, 0};
    ActionUpdate_RandomRotation(&d);
    ActionUpdate_UpdateAll();
    ActionRotation first;
    ActionUpdate_ReadRotation(&first);
    ASSERT_EQ(first.done, 1);
    ActionRotation again;
    ActionUpdate_ReadRotation(&again);
    EXPECT_EQ(again.done, 1);
    EXPECT_EQ(again.startSector, first.startSector);

    ActionUpdate_UpdateAll();
    ActionUpdate_ReadRotation(&again);
    EXPECT_EQ(again.done, 0);
    EXPECT_EQ(again.count, 0);
    // A man with no stick takes his own heading, not the old spin's.
    Footballer *f = ActionScene::Man(1, 4);
    const Vector4 still = {0, 0, 0, 0};
    ManAction_SetStick(f, &still);
    ASSERT_NE(Angle_FromSector(first.startSector), Footballer_GetEndMoveDir(f));
    PowerBar_TakeHeading(f);
    EXPECT_EQ(PowerBar_GetHeading(), Footballer_GetEndMoveDir(f));

    // A watched spin the same way; watching again starts afresh.
    ActionUpdate_WatchRotation(1);
    for (int s : {0, 2, 4, 6}) {
        const Vector4 v = StickOfSector(s);
        ActionUpdate_TrackRotation(&v, nullptr);
    }
    ActionUpdate_ReadRotation(&first);
    EXPECT_EQ(first.done, 1);
    ActionUpdate_UpdateAll();
    ActionUpdate_ReadRotation(&again);
    EXPECT_EQ(again.done, 0);
}

} // namespace

namespace {

TEST_F(ActionUpdateTest, RecoveryKindsByAnimationProperty)
{
    Footballer *f = ActionScene::Man(0, 6);
    struct Case {
        int slot;
        std::vector<int> properties;
        int kind;
    } cases[] = {
        {ACTIONBANK_STAND, {}, 0},
        {ACTIONBANK_FLAG3, {20}, 2},
        {ACTIONBANK_FLAG4, {30, 21}, 1},
        {ACTIONBANK_STEP, {30}, 0},
    };
    for (const Case &c : cases) {
        for (int p : c.properties) ActionBank::SetProperty(c.slot, p);
        int kind = -1, mirrored = -1;
        ActionUpdate_ClassifyRecovery(f, &kind, &mirrored, ActionScene::Anim(c.slot));
        EXPECT_EQ(kind, c.kind) << c.slot;
        EXPECT_EQ(mirrored, 0);
        for (int p : c.properties) ActionBank::SetProperty(c.slot, p, false);
    }
}

// The kinds that go by the animation id were once a chain of comparisons;
// the table must give the same for every id, the property rules included.
TEST_F(ActionUpdateTest, RecoveryKindsByIdMatchTheComparisons)
{
    Footballer *f = ActionScene::Man(0, 6);
    ActionBank::SetProperty(ACTIONBANK_FLAG3, 20);
    auto byComparisons = [](int anim) {
        if (AnimProp_HasFlag(anim, 20)) return 2;
        if (anim == 302 || anim == 313 || anim == 317) return 5;
        if (anim == 305 || anim == 1059 || anim == 1268 || anim == 2103) return 6;
        if (anim == 306) return 4;
        if (AnimProp_HasFlag(anim, 30) && AnimProp_HasFlag(anim, 21)) return 1;
        return 0;
    };
    for (int anim = 0; anim <= 2117; anim++) {
        int kind = -1, mirrored = -1;
        ActionUpdate_ClassifyRecovery(f, &kind, &mirrored, anim);
        EXPECT_EQ(kind, byComparisons(anim)) << anim;
    }
    EXPECT_EQ(byComparisons(1059), 6);
    ActionBank::SetProperty(ACTIONBANK_FLAG3, 20, false);
}

TEST_F(ActionUpdateTest, OneTwoEndings)
{
    struct Case {
        int mode;
        ManRef toucher;
        int ended, returned;
    } cases[] = {
        {1, {0, 9}, 0, 0}, // the receiver: goes on
        {1, {0, 4}, 0, 0}, // the passer: goes on
        {1, {1, 3}, 1, 0}, // anybody else ends it
        {2, {0, 9}, 0, 0},
        {2, {0, 4}, 1, 1}, // back to the passer
        {2, {1, 3}, 1, 0},
    };
    for (const Case &c : cases) {
        PassChoice_SetOneTwo(ManRef{0, 4}, ManRef{0, 9});
        PassChoice_StampNow();
        Footballer *t = ActionScene::Man(c.toucher.team, c.toucher.slot);
        Possession_GiveBallTo(t);
        Possession_RecordLastToucher(t);
        Possession_EndFrame(); // the gain is now last frame's
        MatchEntities_SetTouchMode(c.mode);
        ActionUpdate_UpdateOneTwo();
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.toucher.team << "/" << c.toucher.slot);
        EXPECT_EQ(MatchEntities_GetTouchMode() == 0, c.ended == 1);
        EXPECT_EQ(ActionUpdate_GetReturnedToPasser(), c.returned);
    }
    // A passer out by the goal line ends it whoever touched last.
    Footballer *passer = ActionScene::Man(0, 4);
    const Vector4 out = {51.0f, 0, 0, 1};
    Footballer_SetPosition(passer, &out);
    MatchEntities_SetTouchMode(1);
    ActionUpdate_UpdateOneTwo();
    EXPECT_EQ(MatchEntities_GetTouchMode(), 0);
}

TEST_F(ActionUpdateTest, RequestEffects)
{
    struct Case {
        int code;
        int playOption; // 17: none
        int running, keeperMode;
    } cases[] = {
        {41, 0, 0, 0}, {33, 1, 0, 0}, {91, 9, 0, 0}, {89, 10, 0, 0}, {43, 7, 0, 0},
        {65, 17, 1, 0}, {66, 17, 0, 0}, {61, 17, 0, 3},
    };
    for (const Case &c : cases) {
        MatchEntities_FrameStart();
        Footballer *f = ActionScene::Man(1, 8);
        Footballer_Reset(f, ManRef{1, 8}, 18.0f, 0.0f, 9.0f);
        ManAction_PostRequest(f, c.code);
        ActionUpdate_ApplyRequest(f);
        SCOPED_TRACE(c.code);
        EXPECT_EQ(Footballer_GetPlayOption(f), c.playOption);
        EXPECT_EQ(Footballer_IsRunning(f), c.running);
        EXPECT_EQ(MatchEntities_GetKeeperMode(1), c.keeperMode);
    }
    // 43 also sets the one-two touch mode; 66 asks for support.
    EXPECT_EQ(MatchEntities_GetTouchMode(), 2);
}

} // namespace

namespace {

TEST_F(ActionUpdateTest, BusyKeeperKeepsOnlyHisSaveCodes)
{
    Footballer *keeper = ActionScene::Man(1, 0);
    ActionBank::SetProperty(ACTIONBANK_STAND, 62);
    ManAnim_PlayDefault(Footballer_GetMan(keeper), MANANIM_MODE_NOW, ActionScene::Anim(ACTIONBANK_STAND));
    ActionScene::AnimStep(keeper); // the save starts at his next update
    ManAction_PostRequest(keeper, 1);
    ManAction_PostAction(keeper, 217);
    ActionRequest_ValidateAll();
    EXPECT_EQ(ManAction_IsRequestPending(keeper), 0);
    EXPECT_EQ(ManAction_IsActionPending(keeper), 1);
    EXPECT_EQ(ManAction_GetActionCode(keeper), 217);
    // His situation says he cannot act.
    SituationRecord s;
    Situation_Build(ActionScene::Ball(), keeper, &s);
    EXPECT_EQ(s.canAct, 0);
    EXPECT_EQ(s.keeperProp62, 1);
    ActionBank::SetProperty(ACTIONBANK_STAND, 62, false);
}

TEST_F(ActionUpdateTest, IdleTurnOfAHumansManOnly)
{
    Footballer *f = ActionScene::Man(0, 8);
    ManAnim_PlayDefault(Footballer_GetMan(f), MANANIM_MODE_NOW, ActionScene::Anim(ACTIONBANK_STAND));
    ActionUpdate_IdleTurns(f);
    EXPECT_EQ(ManAction_IsActionPending(f), 0); // the computer's man is left alone
    ActiveMan_SetSlots(0, 1, 1);
    ActiveMan_Assign(0, 0, 8);
    ActionUpdate_IdleTurns(f);
    EXPECT_EQ(ManAction_GetActionCode(f), 228);
    // Nothing while he has a brain state.
    ManAction_ClearPending(f);
    Footballer_SetBrainState(f, 2);
    ActionUpdate_IdleTurns(f);
    EXPECT_EQ(ManAction_IsActionPending(f), 0);
    // Nor while his take is on its way to the ball: a settle would cut it.
    ManAction_ClearPending(f);
    Footballer_SetBrainState(f, BRAIN_NONE);
    ASSERT_EQ(Possession_RequestControl(f, 0, 1, 0), 1);
    ActionUpdate_IdleTurns(f);
    EXPECT_EQ(ManAction_IsActionPending(f), 0);
    // With his take over he is idle again.
    Possession_ClearContact();
    ActionUpdate_IdleTurns(f);
    EXPECT_EQ(ManAction_GetActionCode(f), 228);
}

TEST_F(ActionUpdateTest, SlideConditionsFromTheBall)
{
    // Nobody holds the ball: a man near it may slide unless it is too close
    // or rises too high four steps ahead.
    Footballer *f = ActionScene::Man(1, 5);
    ActionScene::Place(f, 2.0f, 0.0f, 0.0f);
    ActionScene::LaunchBall(Vector4{0, 0.11f, 0, 1}, Vector4{0, 0, 0, 0});
    SituationRecord s;
    Situation_Build(ActionScene::Ball(), f, &s);
    EXPECT_EQ(s.possession, 1);
    EXPECT_EQ(s.slideChance, 1);
    EXPECT_EQ(ActionRequest_CodeFits(&s, 54), 1);
    ActionScene::Place(f, 0.3f, 0.0f, 0.0f);
    Situation_Build(ActionScene::Ball(), f, &s);
    EXPECT_EQ(ActionRequest_CodeFits(&s, 54), 0);
    ActionScene::Place(f, 2.0f, 0.0f, 0.0f);
    ActionScene::LaunchBall(Vector4{0, 0.11f, 0, 1}, Vector4{0, 0.4f, 0, 0});
    Situation_Build(ActionScene::Ball(), f, &s);
    EXPECT_EQ(s.slideBlocked, 1);
    EXPECT_EQ(ActionRequest_CodeFits(&s, 54), 0);
}

// Challenges, slides and tackle animations record the tackle (who, when);
// the challenge and the slide also mark the challenger's selection record.
TEST_F(ActionUpdateTest, TackleCodesRecordTheTackleAndMarkTheChallenger)
{
    struct Case {
        int code, marked;
    } cases[] = {{53, 1}, {54, 1}, {138, 0}};
    for (const Case &c : cases) {
        Footballer *f = HumanHolder();
        Possession_ClearHolder();
        TackleOutcome_Init();
        MatchClock_SetElapsedMs(61000 + c.code);
        ActionPlan plan{};
        KickAction_ResetActionPlan(&plan);
        ActionExec_Execute(&plan, ActionScene::Ball(), f, c.code);
        int team = -1, slot = -1;
        int32_t time = 0;
        ASSERT_EQ(TackleOutcome_GetLastTackle(&team, &slot, &time), 1) << c.code;
        EXPECT_EQ(team, 0);
        EXPECT_EQ(slot, 7);
        EXPECT_EQ(time, 61000 + c.code);
        const int record = Selection_FindRecordOfFootballer(f);
        ASSERT_GE(record, 0);
        SelectionView view;
        ASSERT_EQ(Selection_GetRecord(record, &view), 1);
        EXPECT_EQ((view.flags & SELECTION_CHALLENGE) != 0, c.marked != 0) << c.code;
    }
    // A computer man's challenge is recorded as well; his team has no record.
    TackleOutcome_Reset();
    EXPECT_EQ(TackleOutcome_GetLastTackle(nullptr, nullptr, nullptr), 0);
    ActionPlan plan{};
    KickAction_ResetActionPlan(&plan);
    ActionExec_Execute(&plan, ActionScene::Ball(), ActionScene::Man(1, 4), 54);
    int team = -1, slot = -1;
    EXPECT_EQ(TackleOutcome_GetLastTackle(&team, &slot, nullptr), 1);
    EXPECT_EQ(team, 1);
    EXPECT_EQ(slot, 4);
    MatchClock_SetElapsedMs(0);
}

// The career player's call for the ball shouts one of the four call sounds
// and makes the call; another man's press only sets the pad's call lock.
TEST_F(ActionUpdateTest, CareerPlayersCallShoutsOneOfTheCallSounds)
{
    Footballer *holder = HumanHolder();
    MatchPlayer_Fill(0, 8, CUSTOMSQUAD_CREATED_PLAYER);
    CareerPlayer_Start();
    Footballer *career = ActionScene::Man(0, 8);
    ASSERT_EQ(CareerPlayer_GetMan(), career);
    ASSERT_EQ(CareerPlayer_GetFocusMode(), 1);
    const Vector4 *ball = Ball_GetPosition(ActionScene::Ball());
    ActionScene::Place(career, ball->x + 3.0f, ball->z, 0.0f);
    EXPECT_EQ(ActionRequest_GetLastCallSound(), 90);
    bool seen[4] = {};
    for (int i = 0; i < 64; i++) {
        CallForBall_ClearCaller(0);
        EXPECT_EQ(ActionRequest_DispatchPressed(0, 10, ActionScene::Ball(), career), 0); // posts nothing
        const int sound = ActionRequest_GetLastCallSound();
        ASSERT_GE(sound, 30);
        ASSERT_LE(sound, 33);
        seen[sound - 30] = true;
        EXPECT_EQ(CallForBall_GetCaller(0), 8);
    }
    for (int k = 0; k < 4; k++) EXPECT_TRUE(seen[k]) << 30 + k;
    // The holder is not the career man: his press makes no call.
    CallForBall_ClearCaller(0);
    ActionRequest_DispatchPressed(0, 10, ActionScene::Ball(), holder);
    EXPECT_EQ(CallForBall_GetCaller(0), -1);
    MatchPlayer_Fill(0, 8, 8);
    CareerPlayer_Start();
}

// The per-team update refreshes the keeper-mode values of the frame and refreshes
// the predicted path's facts for the planners.
TEST_F(ActionUpdateTest, TeamsUpdateLatchesKeeperModesAndPathFacts)
{
    GKMode_Init();
    MatchEntities_SetKeeperMode(1, 3);
    ActionScene::LaunchBall(Vector4{0, 0.11f, 0, 1}, Vector4{0.3f, 0.25f, 0, 0});
    ActionUpdate_UpdateTeams();
    EXPECT_EQ(GKPosition_GetKeeperModeValue(0), 0);
    EXPECT_EQ(GKPosition_GetKeeperModeValue(1), 3);
    EXPECT_EQ(GKPosition_GetKeeperModeValue(2), 0);
    EXPECT_EQ(GKPosition_GetKeeperModeValue(-1), 0);
    EXPECT_EQ(PlayerAI_PathRisesAbove2(), 1);
    MatchEntities_ClearKeeperMode(1);
    ActionUpdate_UpdateTeams();
    EXPECT_EQ(GKPosition_GetKeeperModeValue(1), 0);

    // Nobody can intercept inside the path: each team's interception man is
    // the one nearest where the path ends.
    const Vector4 end = BallPath_GetPoint(BallPath_GetLength() - 1)->position;
    ActionScene::Place(ActionScene::Man(1, 9), end.x, end.z + 0.5f, 0.0f);
    ActionScene::Place(ActionScene::Man(0, 2), end.x - 0.5f, end.z, 0.0f);
    ActionUpdate_UpdateTeams();
    EXPECT_EQ(ActionUpdate_GetInterceptMan(1), 9);
    EXPECT_EQ(ActionUpdate_GetInterceptMan(0), 2);
}

// The path facts over real predicted flights: a lob that bounces on the
// pitch, a ball rolled along the ground, and one kicked over the touchline.
TEST_F(ActionUpdateTest, PredictedPathFacts)
{
    // The lob: higher than 2 m, a bounce where the ball lands, usable to the end.
    ActionScene::LaunchBall(Vector4{0, 0.11f, 0, 1}, Vector4{0.3f, 0.25f, 0, 0});
    const int length = BallPath_GetLength();
    ASSERT_GT(length, 10);
    PlayerAI_UpdatePathFacts();
    EXPECT_EQ(PlayerAI_PathRisesAbove2(), 1);
    const int bounce = PlayerAI_GetFirstBounceIndex();
    ASSERT_GT(bounce, 0);
    ASSERT_LT(bounce, length - 1);
    EXPECT_LT(BallPath_GetPoint(bounce)->position.y, 0.5f);
    EXPECT_LT(BallPath_GetPoint(bounce)->velocity.y, 0.0f);
    EXPECT_GE(BallPath_GetPoint(bounce + 1)->velocity.y, 0.0f);
    EXPECT_EQ(PlayerAI_GetLastUsableIndex(), length - 1);

    // Rolled: never above 2 m, no bounce (the default, length - 1).
    ActionScene::LaunchBall(Vector4{0, 0.11f, 0, 1}, Vector4{0.2f, 0, 0, 0});
    PlayerAI_UpdatePathFacts();
    EXPECT_EQ(PlayerAI_PathRisesAbove2(), 0);
    EXPECT_EQ(PlayerAI_GetFirstBounceIndex(), BallPath_GetLength() - 1);

    // Over the touchline: the last usable index is the last one on the pitch.
    ActionScene::LaunchBall(Vector4{0, 0.11f, 33.0f, 1}, Vector4{0, 0, 0.5f, 0});
    PlayerAI_UpdatePathFacts();
    int lastOn = 0;
    for (int i = 1; i < BallPath_GetLength() && std::fabs(BallPath_GetPoint(i)->position.z) < 35.002502f; i++) lastOn = i;
    ASSERT_LT(lastOn, BallPath_GetLength() - 1);
    EXPECT_EQ(PlayerAI_GetLastUsableIndex(), lastOn);

    // Never on the pitch: the last scanned index.
    ActionScene::LaunchBall(Vector4{0, 0.11f, 40.0f, 1}, Vector4{0, 0, 0.3f, 0});
    PlayerAI_UpdatePathFacts();
    EXPECT_EQ(PlayerAI_GetLastUsableIndex(), BallPath_GetLength() - 1);
}

} // namespace
