// Save execution on the generated animation set: the distance bands and
// their hysteresis, the rush classes, the approach kinds by the previous
// kind, the holder point, the aim geometry, the hold and the re-posting of
// an unchanged direction move.
#include "game/actions/ActionAnimData.h"
#include "game/actions/AnimProp.h"
#include "game/actions/ActionChain.h"
#include "game/actions/ManAction.h"
#include "game/characters/AnimInfo.h"
#include "game/characters/Man.h"
#include "game/characters/ManAnim.h"
#include "game/keeper/GKAttr.h"
#include "game/keeper/GKCover.h"
#include "game/keeper/GKIntercept.h"
#include "game/keeper/GKSave.h"
#include "game/keeper/GKShotWatch.h"
#include "game/keeper/GKState.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"
#include "tests/support/ActionScene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class GKSaveTest : public ::testing::Test {
protected:
    ActionScene scene{true};
    int sign = 1;
    void SetUp() override
    {
        ASSERT_TRUE(scene.bank.loaded);
        AnimProp_Init();
        ActionAnimData_Init();
        Possession_Init();
        GKShotWatch_Init();
        GKAttr_Init();
        GKIntercept_Init();
        GKState_Init();
        GKCover_Init();
        GKSave_Init();
        sign = MatchEntities_GetAttackSign(0);
        ActionScene::Place(ActionScene::Man(0, 0), -sign * 50.0f, 0.0f, sign > 0 ? 0.0f : 3.1415927f);
    }
    static SaveSituation Sit(std::initializer_list<int> on)
    {
        SaveSituation s{};
        for (int i : on) s.s[i] = 1;
        s.s[GKSIT_STATE] = MATCHSTATE_IN_PLAY;
        return s;
    }
};

TEST_F(GKSaveTest, DistanceBandsMoveWithTheLastClass)
{
    const struct {
        int last;
        float d;
        int cls;
    } cases[] = {
        {0, 0.38f, 0}, {1, 0.38f, 1}, {3, 0.38f, 1}, {5, 0.38f, 1}, {0, 0.40f, 0}, {0, 19.5f, 4},
        {1, 19.5f, 5}, {4, 19.5f, 5}, {0, 20.0f, 4}, {0, 25.0f, 5}, {4, 1.8f, 3},  {2, 2.25f, 3},
    };
    for (const auto &c : cases) {
        GKSave_SetDistanceClass(0, c.last);
        EXPECT_EQ(GKSave_DistanceClass(0, GKSAVEKIND_BALL, c.d), c.cls) << c.last << " " << c.d;
        EXPECT_EQ(GKSave_GetDistanceClass(0), c.cls);
    }
    // Out of his area the keeper keeps class 0, unless he rushes.
    GKCover_GetRecord(0)->outOfArea = 1;
    EXPECT_EQ(GKSave_DistanceClass(0, GKSAVEKIND_BALL, 10.0f), 0);
    EXPECT_EQ(GKSave_DistanceClass(0, GKSAVEKIND_RUSH, 0.5f), 0);
    GKCover_GetRecord(0)->outOfArea = 0;
}

TEST_F(GKSaveTest, RushClassesAndCodes)
{
    EXPECT_EQ(GKSave_DistanceClass(0, GKSAVEKIND_RUSH, 1.19f), 0);
    const int far = GKSave_DistanceClass(0, GKSAVEKIND_RUSH, 1.2f);
    EXPECT_EQ(far, MatchEntities_GetKeeperMode(0) == 1 ? 2 : 5);
    const struct {
        float ball;
        int code;
    } cases[] = {{1.1f, 10}, {1.2f, 9}, {4.99f, 9}, {5.0f, 8}};
    for (const auto &c : cases) EXPECT_EQ(GKSave_MoveCode(0, GKSAVEKIND_RUSH, 0, 0, 3.0f, c.ball), c.code) << c.ball;
}

TEST_F(GKSaveTest, MoveCodesByClassAndAngle)
{
    KeeperArcRecord *arc = GKCover_GetRecord(0);
    // Kind 3 gives the candidate code itself; angle class 0 for kind 3,
    // except that a class-3 point beside him is stepped to (see
    // MovingToHisSpotHeKeepsFacingThePlay).
    const struct {
        float d;
        int code;
    } toPoint[] = {{0.3f, 10}, {0.6f, 8}, {1.0f, 8}, {2.0f, 8}, {10.0f, 0}, {30.0f, 2}};
    for (const auto &c : toPoint) {
        GKSave_SetDistanceClass(0, 0);
        EXPECT_EQ(GKSave_MoveCode(0, GKSAVEKIND_TO_POINT, 0, 2.0f, c.d, 5.0f), c.code) << c.d;
        EXPECT_EQ(arc->raceBlocked, 1);
    }
    // Other kinds follow the arc record: held there, its movement kind.
    GKSave_SetDistanceClass(0, 0);
    EXPECT_EQ(GKSave_MoveCode(0, GKSAVEKIND_BALL, 0, 0, 30.0f, 5.0f), GKCOVER_MOVE_HELD);
    EXPECT_EQ(arc->raceBlocked, 0);
    arc->moveKind = GKCOVER_MOVE_TO_SPOT;
    EXPECT_EQ(GKSave_MoveCode(0, GKSAVEKIND_BALL, 0, 0, 30.0f, 5.0f), GKCOVER_MOVE_TO_SPOT);
    arc->atPosition = 1;
    EXPECT_EQ(GKSave_MoveCode(0, GKSAVEKIND_BALL, 0, 0, 30.0f, 5.0f), GKSAVEMOVE_READY);
    // The arc's own positioning turns any kind into a move to a point.
    arc->atPosition = 0;
    arc->aiPositioning = 1;
    GKSave_SetDistanceClass(0, 0);
    EXPECT_EQ(GKSave_MoveCode(0, GKSAVEKIND_BALL, 0, 2.5f, 30.0f, 5.0f), 4);
    EXPECT_EQ(arc->raceBlocked, 1);
    EXPECT_EQ(GKSave_AngleClass(0.5235988f), 0);
    EXPECT_EQ(GKSave_AngleClass(-2.0f), 1);
    EXPECT_EQ(GKSave_AngleClass(2.1f), 2);
}

TEST_F(GKSaveTest, KindsByThePreviousKind)
{
    const struct {
        int pk;
        std::initializer_list<int> on;
        int kind;
    } cases[] = {
        {0, {GKSIT_BALL_AHEAD, GKSIT_NEAR_POSTS}, 0},
        {1, {GKSIT_TARGET_VERY_NEAR}, 0},
        {0, {GKSIT_IN_OWN_AREA, GKSIT_BALL_BEYOND_CUT, GKSIT_HELD, GKSIT_CUT_OFF_CLOSE}, 2},
        {0, {GKSIT_CUT_OFF_CLOSE}, 1},
        {0, {}, 3},
        {2, {GKSIT_NEAR_POSTS, GKSIT_NEAR_LINE}, 0},
        {2, {GKSIT_CUT_OFF_CLOSE, GKSIT_BALL_BEYOND_CUT, GKSIT_HELD}, 2},
        {2, {GKSIT_CUT_OFF_CLOSE}, 3},
        {3, {GKSIT_NEAR_LINE, GKSIT_NEAR_POSTS, GKSIT_IN_OWN_AREA}, 5},
        {4, {GKSIT_NEAR_LINE, GKSIT_NEAR_POSTS, GKSIT_IN_OWN_AREA, GKSIT_CUT_OFF_CLOSE}, 0},
        {3, {GKSIT_NEAR_LINE, GKSIT_NEAR_POSTS, GKSIT_IN_OWN_AREA, GKSIT_CUT_OFF_CLOSE, GKSIT_OWN_HELD}, 5},
        {3, {}, 3},
        {3, {GKSIT_CUT_OFF_CLOSE, GKSIT_IN_OWN_AREA, GKSIT_BALL_BEYOND_CUT, GKSIT_HELD}, 2},
        {3, {GKSIT_CUT_OFF_CLOSE, GKSIT_OWN_HELD}, 3},
        {4, {GKSIT_CUT_OFF_CLOSE}, 0},
        {5, {GKSIT_BALL_AHEAD}, 0},
        {5, {}, 5},
        {7, {GKSIT_CUT_OFF_CLOSE}, 0},
    };
    for (const auto &c : cases) {
        const SaveSituation s = Sit(c.on);
        EXPECT_EQ(GKSave_ChooseKindByPrevious(&s, c.pk), c.kind) << c.pk << " " << c.kind;
    }
}

TEST_F(GKSaveTest, KindsByStateRushAndNearness)
{
    SaveSituation s = Sit({});
    s.s[GKSIT_STATE] = 1;
    EXPECT_EQ(GKSave_ChooseKind(&s, 0, 0), GKSAVEKIND_STOPPED);
    s.s[GKSIT_STATE] = 2;
    EXPECT_EQ(GKSave_ChooseKind(&s, 3, 0), GKSAVEKIND_BALL);
    s = Sit({GKSIT_RUSH, GKSIT_WAITING});
    EXPECT_EQ(GKSave_ChooseKind(&s, 0, 0), GKSAVEKIND_RUSH);
    // Near: waiting with a valid situation, keeper between or not.
    s = Sit({GKSIT_WAITING, GKSIT_SITUATION_VALID});
    EXPECT_EQ(GKSave_ChooseKindNear(&s), 1);
    s = Sit({GKSIT_WAITING, GKSIT_SITUATION_VALID, GKSIT_KEEPER_BETWEEN});
    EXPECT_EQ(GKSave_ChooseKindNear(&s), 0);
    s = Sit({GKSIT_TARGET_NEAR});
    EXPECT_EQ(GKSave_ChooseKindNear(&s), -1); // no valid situation, target not very near
    s = Sit({GKSIT_TARGET_NEAR, GKSIT_TARGET_VERY_NEAR});
    EXPECT_EQ(GKSave_ChooseKindNear(&s), 0);
    s = Sit({GKSIT_GOALWARD});
    EXPECT_EQ(GKSave_ChooseKindNear(&s), -1);
    // Undecided near: the previous kind's table, then the arc's positioning.
    EXPECT_EQ(GKSave_ChooseKind(&s, 0, 0), 3);
    s = Sit({GKSIT_TARGET_VERY_NEAR});
    GKCover_GetRecord(0)->aiPositioning = 1;
    EXPECT_EQ(GKSave_ChooseKind(&s, 0, 0), 3);
}

TEST_F(GKSaveTest, ArcPositioningAimsAtTheSpotOverANearKind)
{
    // The near test decides (kind 1 at the ball point, kind 0 at the
    // ball); while the arc positions the keeper his kind is the move to the
    // spot all the same, so the move he starts is chosen by the spot's
    // bearing and not the ball point's. A rush stays a rush.
    GKCover_GetRecord(0)->aiPositioning = 1;
    const struct {
        std::initializer_list<int> on;
        int kind;
    } cases[] = {
        {{GKSIT_WAITING, GKSIT_SITUATION_VALID}, GKSAVEKIND_TO_POINT},
        {{GKSIT_WAITING, GKSIT_SITUATION_VALID, GKSIT_KEEPER_BETWEEN}, GKSAVEKIND_TO_POINT},
        {{GKSIT_TARGET_NEAR, GKSIT_TARGET_VERY_NEAR}, GKSAVEKIND_TO_POINT},
        {{GKSIT_RUSH, GKSIT_WAITING, GKSIT_SITUATION_VALID}, GKSAVEKIND_RUSH},
    };
    for (const auto &c : cases) {
        const SaveSituation s = Sit(c.on);
        EXPECT_EQ(GKSave_ChooseKind(&s, 0, 0), c.kind) << c.kind;
    }
    // Without the arc's positioning the near kind stands.
    GKCover_GetRecord(0)->aiPositioning = 0;
    const SaveSituation s = Sit({GKSIT_WAITING, GKSIT_SITUATION_VALID});
    EXPECT_EQ(GKSave_ChooseKind(&s, 0, 0), GKSAVEKIND_BALL_POINT);
}

TEST_F(GKSaveTest, HolderPointAheadOfTheHolder)
{
    // Nobody holds the ball: the ball itself.
    ActionScene::LaunchBall(Vector4{3, 0.11f, 4, 1}, Vector4{0, 0, 0, 0});
    const Vector4 b = GKSave_HolderPoint();
    EXPECT_FLOAT_EQ(b.x, 3.0f);
    EXPECT_FLOAT_EQ(b.z, 4.0f);
    // A holder standing (neither property 40 nor 41): half a metre ahead
    // of him along his end heading.
    Footballer *holder = ActionScene::Man(1, 9);
    ActionScene::Place(holder, 10.0f, 5.0f, 0.0f);
    Possession_GiveBallTo(holder);
    ASSERT_TRUE(Possession_HasHolder());
    const float h = Footballer_GetEndHeading(holder);
    const Vector4 p = GKSave_HolderPoint();
    EXPECT_NEAR(p.x, 10.0f + 0.5f * std::cos(h), 1e-4f);
    EXPECT_NEAR(p.z, 5.0f + 0.5f * std::sin(h), 1e-4f);
}

TEST_F(GKSaveTest, AimAtTheKeeperTakesHisHeading)
{
    Footballer *keeper = ActionScene::Man(0, 0);
    ActionScene::Place(keeper, -sign * 50.0f, 1.0f, 0.7f);
    const Vector4 A = *Footballer_GetPosition(keeper);
    const Vector4 zero{0, 0, 0, 0};
    SaveGeometry g{};
    GKSave_Geometry(&A, 0, &A, &zero, &g);
    EXPECT_FLOAT_EQ(g.aimDistance, 0.0f);
    EXPECT_FLOAT_EQ(g.aimAngle, Footballer_GetHeading(keeper));
    // An aim 2 m to his left (local +z).
    const float h = Footballer_GetHeading(keeper);
    const Vector4 left{A.x - 2.0f * std::sin(h), 0, A.z + 2.0f * std::cos(h), 1};
    GKSave_Geometry(&left, 0, &A, &zero, &g);
    EXPECT_NEAR(g.aimDistance, 2.0f, 1e-4f);
    EXPECT_NEAR(g.aimAngle, 1.5707963f, 1e-3f);
}

TEST_F(GKSaveTest, HoldIsChainedAndTakenWithTheExecutorFlags)
{
    GKSave_RequestHold(0);
    GKSave_Update();
    const ActionChain *c = GKSave_GetPreparedChain(0);
    ASSERT_EQ(c->count, 1);
    EXPECT_EQ(c->entries[0].animId, GKSAVE_ANIM_HOLD);
    EXPECT_EQ(c->entries[0].requestedId, GKSAVETABLE_REQUEST_ID);
    EXPECT_EQ(GKSave_IsHoldRequested(0), 0); // cleared at the end of the frame
    ActionPlan plan{};
    plan.flags = 0xffff;
    GKSave_TakeChain(&plan, ActionScene::Man(0, 0));
    EXPECT_EQ(plan.chain.count, 1);
    EXPECT_EQ(plan.flags, (uint16_t)((0xffff & 0xE03F) | 0x30));
    EXPECT_EQ(GKSave_GetPreparedChain(0)->count, 0);
}

TEST_F(GKSaveTest, PendingRequestIsConsumedAndExecuted)
{
    KeeperMoveRequest r{};
    GKSave_InitMoveRequest(&r);
    EXPECT_EQ(r.team, -1);
    const Vector4 *k = Footballer_GetPosition(ActionScene::Man(0, 0));
    r.target = Vector4{k->x, 0, k->z + 3.0f, 1};
    r.rushTarget = r.rushLookPoint = r.target;
    r.rushVelocity = Vector4{0, 0, 0, 0};
    GKSave_SubmitMoveRequest(0, &r);
    EXPECT_EQ(GKSave_HasPendingRequest(0), 1);
    GKSave_Update();
    EXPECT_EQ(GKSave_HasPendingRequest(0), 0);
    // A fresh keeper is ready: a selection was posted with a move code.
    EXPECT_GE(GKSave_GetLastMoveCode(0), 0);
    EXPECT_EQ(GKSave_GetPreparedChain(0)->count, 1);
}

TEST_F(GKSaveTest, FitFlagsByRoomInFrontOfTheLine)
{
    for (int i = 0; i < 4; i++) EXPECT_GT(GKSave_GetFitThreshold(i), 0.0f) << i;
    Footballer *keeper = ActionScene::Man(0, 0);
    ActionScene::Place(keeper, -sign * 52.4f, 0.0f, 0.0f);
    GKSave_UpdateFitFlags(0);
    for (int i = 0; i < 4; i++) EXPECT_EQ(GKSave_GetFitFlag(0, i), 0) << i;
    ActionScene::Place(keeper, -sign * 45.0f, 0.0f, 0.0f);
    GKSave_UpdateFitFlags(0);
    for (int i = 0; i < 4; i++) EXPECT_EQ(GKSave_GetFitFlag(0, i), 1) << i;
}

TEST_F(GKSaveTest, HoldIsReChainedOnlyWhenItFinishes)
{
    Footballer *keeper = ActionScene::Man(0, 0);
    Man *man = Footballer_GetMan(keeper);
    // Already holding, mid-way: nothing is chained or posted.
    ManAnim_PlayDefault(man, MANANIM_MODE_NOW, GKSAVE_ANIM_HOLD);
    ActionScene::AnimStep(keeper);
    ActionScene::AnimStep(keeper);
    ASSERT_EQ(ManAnim_GetAnimId(man), GKSAVE_ANIM_HOLD);
    ASSERT_EQ(ManAnim_IsFinishing(man), 0);
    ManAction_ClearPending(keeper);
    GKSave_PlayHold(0);
    EXPECT_EQ(GKSave_GetPreparedChain(0)->count, 0);
    EXPECT_EQ(ManAction_IsActionPending(keeper), 0);
    // As it finishes, the hold is chained again and posted.
    for (int i = 0; i < 200 && !ManAnim_IsFinishing(man); i++) ActionScene::AnimStep(keeper);
    ASSERT_EQ(ManAnim_GetAnimId(man), GKSAVE_ANIM_HOLD);
    ASSERT_EQ(ManAnim_IsFinishing(man), 1);
    GKSave_PlayHold(0);
    ASSERT_EQ(GKSave_GetPreparedChain(0)->count, 1);
    EXPECT_EQ(GKSave_GetPreparedChain(0)->entries[0].animId, GKSAVE_ANIM_HOLD);
    EXPECT_EQ(ManAction_GetActionCode(keeper), ACTION_KEEPER_SAVE);
    // Any other animation gives way to the hold at once.
    GKSave_Init();
    ManAction_ClearPending(keeper);
    ManAnim_PlayDefault(man, MANANIM_MODE_NOW, GKSAVE_ANIM_DEFAULT);
    ActionScene::AnimStep(keeper);
    ActionScene::AnimStep(keeper);
    GKSave_PlayHold(0);
    EXPECT_EQ(GKSave_GetPreparedChain(0)->count, 1);
    EXPECT_EQ(ManAction_IsActionPending(keeper), 1);
}

TEST_F(GKSaveTest, MovingToHisSpotHeKeepsFacingThePlay)
{
    // Kind 3 at the spot (class 0): he stands while the ball is within 30
    // degrees of his facing, otherwise he turns; other kinds are untouched.
    KeeperArcRecord *arc = GKCover_GetRecord(0);
    arc->aiPositioning = 1;
    const struct {
        float ballAngle;
        int code;
    } cases[] = {{0.0f, GKSAVEMOVE_STAND},  {0.5f, GKSAVEMOVE_STAND},  {-0.5f, GKSAVEMOVE_STAND},
                 {0.6f, GKSAVEMOVE_TURN},   {-1.5707964f, GKSAVEMOVE_TURN}, {3.1f, GKSAVEMOVE_TURN}};
    for (const auto &c : cases) {
        GKSave_SetDistanceClass(0, 0);
        EXPECT_EQ(GKSave_MoveCode(0, GKSAVEKIND_TO_POINT, c.ballAngle, 0, 0.1f, 10.0f), c.code) << c.ballAngle;
    }
    // Away from the spot the step is taken as before; a rush at the ball
    // keeps its stand.
    GKSave_SetDistanceClass(0, 0);
    EXPECT_EQ(GKSave_MoveCode(0, GKSAVEKIND_TO_POINT, 2.0f, 2.0f, 1.0f, 10.0f), GKSAVEMOVE_DIRECTION);
    // A point 1.3 to 2.45 m off (class 3): straight ahead he walks there;
    // beside or behind him he steps there still facing the play, instead
    // of turning his back on it. Farther, he turns and goes.
    const struct {
        float aimAngle, aimDistance;
        int code;
    } shortMoves[] = {{0.0f, 2.0f, GKSAVEMOVE_1},         {0.5f, 2.0f, GKSAVEMOVE_1},
                      {1.5707964f, 2.0f, GKSAVEMOVE_DIRECTION}, {3.1f, 1.3f, GKSAVEMOVE_DIRECTION},
                      {3.1f, 10.0f, GKSAVEMOVE_0}};
    for (const auto &c : shortMoves) {
        GKSave_SetDistanceClass(0, 0);
        EXPECT_EQ(GKSave_MoveCode(0, GKSAVEKIND_TO_POINT, 0.0f, c.aimAngle, c.aimDistance, 10.0f), c.code)
            << c.aimAngle << " at " << c.aimDistance;
    }
    arc->aiPositioning = 0;
    EXPECT_EQ(GKSave_MoveCode(0, GKSAVEKIND_RUSH, 2.0f, 0, 0.5f, 1.0f), GKSAVEMOVE_STAND);
    GKSave_SetDistanceClass(0, 0);
    EXPECT_EQ(GKSave_MoveCode(0, GKSAVEKIND_BALL, 2.0f, 0, 0.1f, 10.0f), GKCOVER_MOVE_HELD);
}

TEST_F(GKSaveTest, OnHisSpotHeFacesTheBallNotTheSpotUnderHisFeet)
{
    // The keeper stands 2 cm from his spot with the ball 20 m in front of
    // the goal. Facing along the goal line he gets a move that turns him
    // toward the ball by far more than the stance's few degrees; nearly
    // facing it, he stands and whatever small turn the stance makes goes
    // toward the ball, not toward the bearing of the spot.
    Footballer *keeper = ActionScene::Man(0, 0);
    KeeperArcRecord *arc = GKCover_GetRecord(0);
    const float gx = -(float)sign * 51.66f;
    Vector4 ball{-(float)sign * 32.0f, Ball_GetRadius(), 0.0f, 1};
    Ball_Place(MatchEntities_GetBall(), &ball);
    const float facingBall = sign > 0 ? 0.0f : 3.1415927f;
    MatchPhase_SetState(MATCHSTATE_IN_PLAY); // in play the arc's positioning makes the aim kind 3
    const struct {
        float offBall; // his heading away from facing the ball
        float spotZ;   // where the spot lies beside him
        int code;
        float minTurn, maxTurn;
    } cases[] = {
        {1.5707964f, 0.02f, GKSAVEMOVE_TURN, 0.5f, 3.2f},
        {-1.5707964f, -0.02f, GKSAVEMOVE_TURN, 0.5f, 3.2f},
        // Facing away: the first step off his stance is a short transition
        // that may turn 1.5 degrees a frame, still several times the stance's.
        {3.0f, 0.02f, GKSAVEMOVE_TURN, 0.3f, 3.2f},
        {0.35f, 0.02f, GKSAVEMOVE_STAND, 0.0f, 0.35f},
        {0.35f, -0.02f, GKSAVEMOVE_STAND, 0.0f, 0.35f},
        {-0.35f, 0.02f, GKSAVEMOVE_STAND, 0.0f, 0.35f},
        {-0.35f, -0.02f, GKSAVEMOVE_STAND, 0.0f, 0.35f},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.offBall << " spot " << c.spotZ);
        ManAnim_PlayDefault(Footballer_GetMan(keeper), MANANIM_MODE_NOW, GKSAVE_ANIM_HOLD);
        ActionScene::Place(keeper, gx, 0.0f, facingBall + c.offBall);
        ActionScene::AnimStep(keeper);
        ActionScene::Place(keeper, gx, 0.0f, facingBall + c.offBall);
        arc->aiPositioning = 1;
        arc->shotStruck = 1; // aim at the request's target: his spot
        arc->moveNeeded = 0;
        GKSave_SetDistanceClass(0, 0);
        KeeperMoveRequest r{};
        GKSave_InitMoveRequest(&r);
        r.team = 0;
        r.target = Vector4{gx, 0, c.spotZ, 1};
        r.rushTarget = r.rushLookPoint = r.target;
        int code = -1;
        SaveChainData d{};
        GKSave_Select(GKSAVE_ANIM_HOLD, 0, &r, &code, &d);
        EXPECT_EQ(code, c.code);
        // A chain's turn of the same sign as offBall takes him back toward
        // the ball, at most to facing it squarely (and a little).
        const float towardBall = d.turn * (c.offBall > 0 ? 1.0f : -1.0f);
        EXPECT_GE(towardBall, c.minTurn) << "turn " << d.turn;
        EXPECT_LE(towardBall, c.maxTurn) << "turn " << d.turn;
    }
}

TEST_F(GKSaveTest, AnUnchangedDirectionMoveIsNotPostedAgain)
{
    // The arc asks for the direction move (code 8) while the keeper, neither
    // fresh nor finishing, stands: the first selection is posted; the same
    // again is not; one whose mirroring differs from what he plays is.
    Footballer *keeper = ActionScene::Man(0, 0);
    Man *man = Footballer_GetMan(keeper);
    ManAnim_PlayDefault(man, MANANIM_MODE_NOW, GKSAVE_ANIM_DEFAULT);
    ActionScene::AnimStep(keeper);
    ActionScene::AnimStep(keeper);
    ASSERT_EQ(ManAnim_IsFinishing(man), 0);
    KeeperArcRecord *arc = GKCover_GetRecord(0);
    const Vector4 *k = Footballer_GetPosition(keeper);
    auto execute = [&](int mirrored) {
        arc->moveKind = GKCOVER_MOVE_TO_SPOT;
        arc->atPosition = 0;
        arc->aiPositioning = 0;
        arc->midRange = 0;
        KeeperMoveRequest r{};
        GKSave_InitMoveRequest(&r);
        r.team = 0;
        r.target = Vector4{k->x, 0, k->z + 3.0f, 1};
        r.rushTarget = r.rushLookPoint = r.target;
        ManAction_ClearPending(keeper);
        GKSave_Execute(GKSAVE_ANIM_DEFAULT, &r, mirrored);
        return ManAction_IsActionPending(keeper);
    };
    EXPECT_EQ(execute(0), 1);
    ASSERT_EQ(GKSave_GetLastMoveCode(0), GKSAVEMOVE_DIRECTION);
    const ActionChain first = *GKSave_GetPreparedChain(0);
    ASSERT_EQ(first.count, 1);
    const int mirrored = (first.entries[0].anim.runtimeFlags & ANIMINFO_MIRRORED) ? 1 : 0;
    EXPECT_EQ(execute(mirrored), 0) << "the same move again";
    // The chain is rewritten even so.
    EXPECT_EQ(GKSave_GetPreparedChain(0)->count, 1);
    EXPECT_EQ(execute(1 - mirrored), 1) << "the other mirroring";
}

} // namespace
