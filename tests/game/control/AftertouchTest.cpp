// Aftertouch: the stick steering a kicked ball through the window, the
// computer's minimum pull, the end checks, deflections, auto-loft zones, the
// human chip and the challenge deflection's advance.
#include "game/control/Aftertouch.h"
#include "game/control/AutoLoft.h"

#include "game/actions/BallContact.h"
#include "game/common/Tweak.h"
#include "game/ai/PlayerAI.h"
#include "game/control/ActiveMan.h"
#include "game/control/PadInput.h"
#include "game/control/PadSlot.h"
#include "game/control/Selection.h"
#include "game/data/MatchInfo.h"
#include "game/match/Ball.h"
#include "game/match/Footballer.h"
#include "game/match/GoalFrame.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchHost.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "game/rules/ChallengeReport.h"
#include "game/world/camera/View.h"
#include "tests/support/ActionScene.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Converts degrees to radians. The aftertouch state holds its angles in degrees (pullAngle 28),
// while the elevation and direction in KickParams are radians, so expected kick values are
// multiplied by this.
constexpr float kDeg = 0.017453292f;

// Sets up one human pad on side 0 and none on side 1, with no set piece running and no aftertouch
// open. The modules under test keep their state outside the fixture, so it is reset both before
// and after a test.
class AftertouchTest : public ::testing::Test {
protected:
    // Declared first so that it is constructed before the two footballer pointers below are
    // fetched from it.
    ActionScene scene;
    // Port 0 drives side 0; its active man is slot 10.
    Footballer *kicker = ActionScene::Man(0, 10);
    // Side 1 gets no port in SetUp, so this man has no pad; his aftertouch reports pad slot -1.
    Footballer *computer = ActionScene::Man(1, 5);
    void SetUp() override
    {
        View_SetCamera(0);
        SetPieceState_Reset();
        MatchInfo_ResetPorts();
        // The port has to be entered before PadSlot_Init and ActiveMan_Init, because the slots and
        // their men are built from the controller table.
        MatchInfo_SetPort(0, 0, 0, 0);
        PadSlot_Init();
        ActiveMan_Init();
        PadInput_Init();
        Aftertouch_Init();
        // Tests begin with a centred stick. A human kick outside a set piece opens no aftertouch
        // that way, so a test that wants one pushes the stick before Aftertouch_Start.
        Stick(0.0f, 0.0f);
    }
    void TearDown() override
    {
        // Closes an aftertouch the test left open, then rebuilds the slots from an empty
        // controller table so the next test inherits neither.
        Aftertouch_Init();
        MatchInfo_ResetPorts();
        PadSlot_Init();
        ActiveMan_Init();
    }
    // The stick in pitch terms: x along +x, z along +z.
    static void Stick(float x, float z)
    {
        // The rest of the record stays zero, so the stick is the only input. The vertical axis
        // runs against z: Stick(0, 1) stores -1 in amount 17.
        MatchPadRecord r{};
        r.amount[16] = x;
        r.amount[17] = -z;
        PadInput_UpdatePad(&r, 0);
    }
    // A flying ball, 10 m a frame... along +x, and the kick applied.
    static KickParams Kick()
    {
        // Power 20 and elevation 0.1 rad. Aftertouch_OnKick may rewrite these values, and the
        // returned copy carries the result for the test to check.
        KickParams k = {20.0f, 0.1f, 0.0f, 0.0f, 0.0f, 0};
        Aftertouch_OnKick(&k);
        BallState *ball = ActionScene::Ball();
        // Set by hand, since Ball_Kick is not called here. The horizontal speed is therefore
        // exactly 0.5, which the elevation check in the first test divides by.
        ball->velocity = Vector4{0.5f, 0.0f, 0.0f, 0.0f};
        return k;
    }
};

// A full pull adds 0.7 degrees an update, so 40 updates give 40 x 0.7 = 28, the maximum. The 41st
// update must not go past it, and by the 42nd the window has closed.
TEST_F(AftertouchTest, PullingBackLiftsToTheMaximumAndStops)
{
    Stick(1.0f, 0.0f);
    Aftertouch_Start(kicker, 1);
    ASSERT_EQ(Aftertouch_IsActive(), 1);
    EXPECT_EQ(Aftertouch_GetState()->padSlot, 0);
    const KickParams k = Kick();
    // The 0.1 rad passed in (about 5.7 degrees) is replaced by 9 degrees, about 0.157 rad.
    EXPECT_NEAR(k.elevation, 9.0f * kDeg, 1e-6f); // the default loft at the kick
    Stick(-1.0f, 0.0f);
    for (int i = 0; i < 40; i++) Aftertouch_Update();
    EXPECT_NEAR(Aftertouch_GetState()->pullAngle, 28.0f, 1e-3f);
    Aftertouch_Update();
    EXPECT_LE(Aftertouch_GetState()->pullAngle, 28.001f);
    const BallState *ball = ActionScene::Ball();
    // The pull angle ends up as the real climb angle of the ball: with 0.5 horizontally, the
    // upward speed is 0.5 x tan 28, about 0.27.
    EXPECT_NEAR(ball->velocity.y / 0.5f, std::tan(28.0f * kDeg), 1e-3f);
    // The window ran out: the aftertouch ends.
    Aftertouch_Update();
    EXPECT_EQ(Aftertouch_IsActive(), 0);
}

// Order matters here. Five forward updates with no pull before them change nothing. Three pulls
// then give 3 x 0.7 = 2.1 degrees, and the same five forward updates now take that back to 0 and
// build a dip of -25, on average -5 an update.
TEST_F(AftertouchTest, PushingForwardOnlyAfterAPullLowersAndDips)
{
    Stick(1.0f, 0.0f);
    Aftertouch_Start(kicker, 1);
    Kick();
    for (int i = 0; i < 5; i++) Aftertouch_Update(); // forward first: nothing
    EXPECT_FLOAT_EQ(Aftertouch_GetState()->pullAngle, 0.0f);
    EXPECT_FLOAT_EQ(Aftertouch_GetState()->dip, 0.0f);
    Stick(-1.0f, 0.0f);
    for (int i = 0; i < 3; i++) Aftertouch_Update();
    EXPECT_NEAR(Aftertouch_GetState()->pullAngle, 2.1f, 1e-4f);
    Stick(1.0f, 0.0f);
    for (int i = 0; i < 5; i++) Aftertouch_Update();
    EXPECT_FLOAT_EQ(Aftertouch_GetState()->pullAngle, 0.0f); // not below 0
    EXPECT_NEAR(Aftertouch_GetState()->dip, -25.0f, 1e-3f);
}

// A full side push adds 4.75 an update: 10 updates give 47.5, and an eleventh the same way 52.25.
// The ball's sidespin is the bend divided by 5000, here 0.0095 in size.
TEST_F(AftertouchTest, SidePushBendsWithinItsLimits)
{
    Stick(1.0f, 0.0f);
    Aftertouch_Start(kicker, 1);
    Kick();
    Stick(0.0f, 1.0f); // to the left of the kick
    for (int i = 0; i < 10; i++) Aftertouch_Update();
    const float bend = Aftertouch_GetState()->bend;
    // The size alone is checked here; the next line ties the sign of the sidespin to that of the
    // bend.
    EXPECT_NEAR(std::fabs(bend), 47.5f, 1e-3f);
    EXPECT_FLOAT_EQ(ActionScene::Ball()->sidespin, bend / 5000.0f);
    // Beyond one unit a push the other way does not take the bend back.
    Stick(0.0f, -1.0f);
    Aftertouch_Update();
    EXPECT_FLOAT_EQ(Aftertouch_GetState()->bend, bend);
    // More the same way still adds.
    Stick(0.0f, 1.0f);
    Aftertouch_Update();
    EXPECT_NEAR(std::fabs(Aftertouch_GetState()->bend), 47.5f + 4.75f, 1e-3f);
}

// The stick is centred when this aftertouch starts, yet it opens, unlike for a human. Ten updates
// leave the pull at 1.5 degrees, so the minimum is a fixed level and does not build up.
TEST_F(AftertouchTest, ComputerKickGetsOnlyTheMinimumPull)
{
    Aftertouch_Start(computer, 1);
    ASSERT_EQ(Aftertouch_IsActive(), 1);
    EXPECT_EQ(Aftertouch_GetState()->padSlot, -1);
    Kick();
    Stick(-1.0f, 1.0f); // the human's stick does nothing to it
    for (int i = 0; i < 10; i++) Aftertouch_Update();
    EXPECT_FLOAT_EQ(Aftertouch_GetState()->pullAngle, 1.5f);
    EXPECT_FLOAT_EQ(Aftertouch_GetState()->bend, 0.0f);
    EXPECT_FLOAT_EQ(Aftertouch_GetState()->dip, 0.0f);
}

// SetUp has cleared the set-piece state and centred the stick, so for the human kicker the window
// stays shut.
TEST_F(AftertouchTest, CentredStickOpensNothingOutsideASetPiece)
{
    Aftertouch_Start(kicker, 1);
    EXPECT_EQ(Aftertouch_IsActive(), 0);
}

TEST_F(AftertouchTest, EndsWhenAnotherManTakesTheBall)
{
    Stick(1.0f, 0.0f);
    Aftertouch_Start(kicker, 1);
    Kick();
    // One update with the window still open shows that the later end comes from the change of
    // possession and not from a window that never opened.
    Aftertouch_Update();
    ASSERT_EQ(Aftertouch_IsActive(), 1);
    // Taking the ball needs two steps: the request has to be accepted first, then
    // Possession_GainControl carries it out.
    ASSERT_EQ(Possession_RequestControl(computer, 1, 0, 1), 1);
    Possession_GainControl();
    Aftertouch_Update();
    EXPECT_EQ(Aftertouch_IsActive(), 0);
}

TEST_F(AftertouchTest, EndsWhenTheBallHitsTheGoalFrame)
{
    Stick(1.0f, 0.0f);
    Aftertouch_Start(kicker, 1);
    Kick();
    Aftertouch_Update();
    ASSERT_EQ(Aftertouch_IsActive(), 1);
    // A ball running along the goal line into the post.
    BallState b{};
    // One frame's travel, from z 4.5 to 3.5 with the post in between. The velocity of -1 along z
    // set below matches that distance.
    const Vector4 from{52.3f, 0.0f, 4.5f, 1.0f}, to{52.3f, 0.0f, 3.5f, 1.0f};
    Ball_Reset(&b, &from);
    b.atRest = 0;
    b.onGround = 0;
    // The start of the travel has to be stored while the ball is still at its old position, before
    // position is moved to the end point.
    GoalFrame_StoreBallStart(&b);
    b.referencePosition = from;
    b.position = to;
    b.velocity = Vector4{0.0f, 0.0f, -1.0f, 0.0f};
    // The ball tested is a local one, not the scene's. The aftertouch learns of the hit through
    // the record GoalFrame keeps, which is why the update below still ends.
    GoalFrame_Test(&b);
    ASSERT_TRUE(GoalFrame_WasHitThisFrame());
    Aftertouch_Update();
    EXPECT_EQ(Aftertouch_IsActive(), 0);
    GoalFrame_Init(); // the hit stays recorded until the next test
}

TEST_F(AftertouchTest, TheEndMakesTheBallChasersReplan)
{
    // Brain states 16, 256 and 2048 lose their plan when the aftertouch ends; 32, 1 and 0 keep it.
    // Slot 5 is also the man who takes the ball further down, and he keeps his plan too.
    struct Case {
        int slot, brain;
        bool replans;
    } cases[] = {{1, 16, true}, {2, 256, true}, {3, 2048, true}, {4, 32, false}, {5, 1, false}, {6, 0, false}};
    const Vector4 look{10.0f, 0.0f, 0.0f, 1.0f};
    for (const Case &c : cases) {
        Footballer *f = ActionScene::Man(1, c.slot);
        Footballer_SetBrainState(f, c.brain);
        PlayerAI_SetPlanKind(f, 5);
        PlayerAI_SetReachable(f, 1);
        PlayerAI_SetLookTarget(f, &look);
    }
    Stick(1.0f, 0.0f);
    Aftertouch_Start(kicker, 1);
    Kick();
    Aftertouch_Update();
    for (const Case &c : cases) {
        const Footballer *f = ActionScene::Man(1, c.slot);
        ASSERT_EQ(PlayerAI_GetPlanKind(f), 5) << "nothing re-plans while the window is open";
    }
    ASSERT_EQ(Possession_RequestControl(computer, 1, 0, 1), 1);
    Possession_GainControl();
    Aftertouch_Update();
    ASSERT_EQ(Aftertouch_IsActive(), 0);
    for (const Case &c : cases) {
        Footballer *f = ActionScene::Man(1, c.slot);
        EXPECT_EQ(PlayerAI_GetPlanKind(f), c.replans ? 0 : 5) << c.brain;
        EXPECT_EQ(PlayerAI_IsReachable(f), c.replans ? 0 : 1) << c.brain;
        // Passing a null pointer asks only whether a look target is set, without fetching it.
        EXPECT_EQ(PlayerAI_GetLookTarget(f, nullptr), c.replans ? 0 : 1) << c.brain;
        Footballer_SetBrainState(f, 0);
        PlayerAI_ResetForState(f, 1);
    }
}

// The stick points 150 degrees away from the start direction of 0, so the direction is held at 60.
// The expected power is 10 x 0.325 = 3.25, not 30 x 0.325 = 9.75: the incoming 30 counts as 10
// before the factor is applied.
TEST_F(AftertouchTest, DeflectionKindsSteerOnce)
{
    // A tackle deflection steered 150 degrees off: clamped to 60, power x 0.325.
    Footballer_SetStartMoveDir(kicker, 0.0f);
    Aftertouch_Arm(1, kicker);
    Stick(std::cos(150.0f * kDeg), std::sin(150.0f * kDeg));
    Aftertouch_Start(kicker, 3);
    ASSERT_EQ(Aftertouch_GetKind(), 3);
    EXPECT_FLOAT_EQ(Aftertouch_GetState()->window, 2.0f);
    KickParams k = {30.0f, 0.0f, 0.0f, 0, 0, 0};
    Aftertouch_OnKick(&k);
    EXPECT_NEAR(k.direction, 60.0f * kDeg, 1e-4f);
    EXPECT_NEAR(k.power, 10.0f * 0.325f, 1e-4f);
    KickParams again = {30.0f, 0.0f, 0.0f, 0, 0, 0};
    // The second kick in the same aftertouch goes through unchanged, so its power stays 30.
    Aftertouch_OnKick(&again); // once per aftertouch
    EXPECT_FLOAT_EQ(again.power, 30.0f);
}

TEST_F(AftertouchTest, TheKickClearsTheKickersChallengeMark)
{
    // A tackle's deflection (the challenge bit is set by the executor first)
    // and a chip, which leaves the kick early: both clear it.
    for (int kind : {3, 1}) {
        SCOPED_TRACE(kind);
        // Closes the aftertouch of the previous pass, which is still open after its kick.
        Aftertouch_Init();
        Selection_MarkChallenge(kicker);
        SelectionView view{};
        ASSERT_EQ(Selection_GetRecord(0, &view), 1);
        // Makes sure the mark is really set beforehand; otherwise the check after the kick would
        // pass without proving anything.
        ASSERT_NE(view.flags & SELECTION_CHALLENGE, 0);
        if (kind == 3) Aftertouch_Arm(1, kicker);
        Stick(1.0f, 0.0f);
        Aftertouch_Start(kicker, kind);
        ASSERT_EQ(Aftertouch_IsActive(), 1);
        KickParams k = {30.0f, 0.0f, 0.0f, 0, 0, 0};
        Aftertouch_OnKick(&k);
        Selection_GetRecord(0, &view);
        EXPECT_EQ(view.flags & SELECTION_CHALLENGE, 0);
    }
    // Another man's mark is left alone.
    Aftertouch_Init();
    Selection_MarkChallenge(kicker);
    Stick(1.0f, 0.0f);
    // The computer's man kicks while the mark belongs to the human kicker, so the mark has to
    // survive.
    Aftertouch_Start(computer, 1);
    KickParams k = {30.0f, 0.0f, 0.0f, 0, 0, 0};
    Aftertouch_OnKick(&k);
    SelectionView view{};
    Selection_GetRecord(0, &view);
    EXPECT_NE(view.flags & SELECTION_CHALLENGE, 0);
}

TEST_F(AftertouchTest, AutoLoftZones)
{
    // Zone 1 is the attacking corner, 0 the own end and -1 no zone. Height counts in the own box:
    // at 0.11 the ball is in zone 0, at 2.0 it is in none. The own wing triangle still answers 0
    // at height 1.0.
    struct Case {
        const char *what;
        float x, y, z;
        int zone;
    } cases[] = {
        {"attacking corner", 51.0f, 0.11f, 33.0f, 1},    {"other attacking corner", 51.0f, 3.0f, -33.0f, 1},
        {"own box on the ground", -50.0f, 0.11f, 0.0f, 0}, {"own box in the air", -50.0f, 2.0f, 0.0f, -1},
        {"own wing triangle", -50.0f, 1.0f, 25.0f, 0},    {"centre", 0.0f, 0.11f, 0.0f, -1},
    };
    for (const Case &c : cases) {
        BallState b{};
        b.position = Vector4{c.x, c.y, c.z, 1};
        EXPECT_EQ(AutoLoft_GetZone(&b), c.zone) << c.what;
    }
    // A kick from the attacking corner starts with the attack loft.
    ActionScene::LaunchBall(Vector4{51.0f, Ball_GetRadius(), 33.0f, 1}, Vector4{0, 0, 0, 0});
    Stick(1.0f, 0.0f);
    Aftertouch_Start(kicker, 1);
    // Zone 1 raises the starting angle to 13 degrees. The own box, checked below, gives 9, the
    // same figure as the default loft.
    EXPECT_FLOAT_EQ(Aftertouch_GetState()->kickAngle, 13.0f);
    Aftertouch_Init();
    ActionScene::LaunchBall(Vector4{-50.0f, Ball_GetRadius(), 0.0f, 1}, Vector4{0, 0, 0, 0});
    Aftertouch_Start(kicker, 1);
    EXPECT_FLOAT_EQ(Aftertouch_GetState()->kickAngle, 9.0f);
}

// With action kind 13 a human's kick becomes 40 degrees at half power, 20 to 10. The computer's
// kick keeps its 0.1 rad and 20, though the kick record notes kind 13 for both.
TEST_F(AftertouchTest, ChipForHumansOnly)
{
    struct Case {
        Footballer *man;
        float elevation, power;
    } cases[] = {{kicker, 40.0f * kDeg, 10.0f}, {computer, 0.1f, 20.0f}};
    for (const Case &c : cases) {
        Aftertouch_Init();
        Footballer_SetActionKind(c.man, 13);
        // The kick is applied to a copy, so the scene's ball is the same for both cases.
        BallState ball = *ActionScene::Ball();
        KickParams k = {20.0f, 0.1f, 0.0f, 0, 0, 0};
        BallContact_ApplyKick(&k, c.man, &ball);
        EXPECT_NEAR(k.elevation, c.elevation, 1e-5f);
        EXPECT_FLOAT_EQ(k.power, c.power);
        EXPECT_EQ(MatchEntities_GetKickRecord(0)->lastKickKind, 13);
    }
}

// The human's chip gesture: the stick pushed as the shot's charge starts and
// let go before the kick. The kick itself becomes the chip; a stick still
// pushed at the kick leaves the shot with the aftertouch's kick angle.
TEST_F(AftertouchTest, LettingGoOfTheStickMakesTheShotAChip)
{
    struct Case {
        const char *what;
        bool letGo;
        float elevation, power;
        int kind;
    } cases[] = {{"let go", true, 40.0f * kDeg, 10.0f, 13}, {"still pushed", false, 9.0f * kDeg, 20.0f, 12}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Aftertouch_Init();
        ActionScene::Place(kicker, 0.0f, 0.0f, 0.0f);
        ActionScene::LaunchBall(Vector4{0.5f, Ball_GetRadius(), 0.0f, 1}, Vector4{0, 0, 0, 0});
        Possession_GiveBallTo(kicker);
        ASSERT_EQ(Possession_GetHolder(), kicker);
        Stick(1.0f, 0.0f);
        Aftertouch_Start(kicker, 1);
        ASSERT_EQ(Aftertouch_IsActive(), 1);
        // Let go only after Aftertouch_Start: a stick centred before it would not have opened the
        // window at all. What differs between the two cases is the stick at the moment of the
        // kick.
        if (c.letGo) Stick(0.0f, 0.0f);
        // Set as a shot, kind 12. The kick itself turns it into 13 when it becomes a chip, which
        // the kind check below relies on.
        Footballer_SetActionKind(kicker, 12);
        BallState ball = *ActionScene::Ball();
        KickParams k = {20.0f, 0.1f, 0.0f, 0, 0, 0};
        BallContact_ApplyKick(&k, kicker, &ball);
        EXPECT_NEAR(k.elevation, c.elevation, 1e-5f);
        EXPECT_FLOAT_EQ(k.power, c.power);
        EXPECT_EQ(Footballer_GetActionKind(kicker), c.kind);
        // The ball flies as the kick says.
        EXPECT_NEAR(std::atan2(ball.velocity.y, std::hypot(ball.velocity.x, ball.velocity.z)), c.elevation, 1e-3f);
        // Takes the ball from the kicker again so that the next case hands it over afresh.
        Possession_ClearHolder();
    }
}

// The ball is put at the contact point and, if enough of the frame is left, moved on by the rest
// of it. At fraction 0.5 it gains half a frame of velocity; at 0.95 the remaining 0.05 is skipped
// and it stays at x = 1.
TEST_F(AftertouchTest, ChallengeDeflectionAdvanceThreshold)
{
    struct Case {
        float fraction;
        bool advanced;
    } cases[] = {{0.95f, false}, {0.5f, true}};
    for (const Case &c : cases) {
        ChallengeDeflection d{};
        d.result = 1;
        d.challenger = computer;
        d.holder = kicker;
        d.point = Vector4{1.0f, Ball_GetRadius(), 2.0f, 1.0f};
        d.kick[0] = 10.0f;
        d.fraction = c.fraction;
        ChallengeReport_SetDeflection(&d);
        BallState *ball = ActionScene::Ball();
        BallContact_ApplyChallengeDeflection(MatchEntities_GetKickRecord(0), ball);
        // Applying the deflection uses it up, so it cannot be applied a second time.
        EXPECT_EQ(ChallengeReport_GetDeflection(), nullptr);
        EXPECT_EQ(MatchEntities_GetKickRecord(0)->lastKickKind, 29);
        EXPECT_EQ(Footballer_GetTouchKind(computer), 4);
        const float moved = ball->position.x - 1.0f;
        if (c.advanced) EXPECT_NEAR(moved, ball->velocity.x * (1.0f - c.fraction), 1e-5f);
        else EXPECT_FLOAT_EQ(moved, 0.0f);
        // Without forward speed the advanced case would expect a move of 0 and could not be told
        // from the other one.
        EXPECT_GT(ball->velocity.x, 0.0f);
    }
}

} // namespace

#include "game/match/BallPath.h"

namespace {

// Greatest height on the path as last predicted, so BallPath_Predict has to run first. An empty
// path gives 0.
float PeakOfPath()
{
    float top = 0.0f;
    for (int i = 0; i < BallPath_GetLength(); i++) top = std::fmax(top, BallPath_GetPoint(i)->position.y);
    return top;
}

// The human's stick shows on the predicted path: pulled back the ball flies
// higher, pushed to the side it bends that way. The computer's kick only
// gets the minimum pull.
TEST_F(AftertouchTest, SteeringShowsOnThePredictedPath)
{
    struct Case {
        Footballer *man;
        float stickX, stickZ;
        bool steered;
    } cases[] = {{kicker, -0.9f, 0.45f, true}, {computer, -0.9f, 0.45f, false}};
    for (const Case &c : cases) {
        Aftertouch_Init();
        ActionScene::LaunchBall(Vector4{0, Ball_GetRadius(), 0, 1}, Vector4{0, 0, 0, 0});
        BallState *ball = ActionScene::Ball();
        Stick(1.0f, 0.0f);
        Aftertouch_Start(c.man, 1);
        KickParams k = {20.0f, 0.2f, 0.0f, 0.0f, 0.0f, 0};
        Ball_Kick(ball, &k);
        BallPath_Predict(ball);
        // Peak and side position of the unsteered flight, taken before the stick moves, as the
        // yardstick for the steered one.
        const float peak = PeakOfPath();
        const float sideAtEnd = BallPath_GetPoint(60)->position.z;
        Stick(c.stickX, c.stickZ);
        for (int i = 0; i < 25; i++) {
            // The steering changes the ball first, then the ball moves, then the path is predicted
            // again from its new state. Twenty-five frames are fewer than the 40 updates a full
            // pull needs to reach its maximum.
            Aftertouch_Update();
            Ball_Update(ball);
            BallPath_Predict(ball);
        }
        if (c.steered) {
            EXPECT_GT(PeakOfPath(), peak + 0.5f);
            // The path now starts 25 frames later, so its point 35 is the same moment of flight as
            // point 60 of the first prediction.
            EXPECT_GT(BallPath_GetPoint(60 - 25)->position.z, sideAtEnd + 0.1f); // bent toward +z
        } else {
            EXPECT_FLOAT_EQ(Aftertouch_GetState()->pullAngle, 1.5f);
            EXPECT_FLOAT_EQ(Aftertouch_GetState()->bend, 0.0f);
        }
    }
}

// Aftertouch_CheckEnd is called directly here. It answers 0 and leaves the window open while
// nothing has ended it; once another man has the ball it closes the window itself and answers 1.
TEST_F(AftertouchTest, TheEndCheckStopsTheUpdateOnlyWhenTheWindowEnds)
{
    Stick(1.0f, 0.0f);
    Aftertouch_Start(kicker, 1);
    Kick();
    Aftertouch_Update();
    ASSERT_EQ(Aftertouch_IsActive(), 1);
    EXPECT_EQ(Aftertouch_CheckEnd(), 0);
    EXPECT_EQ(Aftertouch_IsActive(), 1);
    ASSERT_EQ(Possession_RequestControl(computer, 1, 0, 1), 1);
    Possession_GainControl();
    EXPECT_EQ(Aftertouch_CheckEnd(), 1);
    EXPECT_EQ(Aftertouch_IsActive(), 0);
}

} // namespace
