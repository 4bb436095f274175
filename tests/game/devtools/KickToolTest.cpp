// The kick tool: the kick from a target, the target from the kick, bends,
// power, modes, the input delay, and firing or cancelling the kick.
#include "game/devtools/KickTool.h"

#include <cmath>

#include "game/match/Possession.h"
#include "game/presentation/BallPathDisplay.h"
#include "game/world/camera/View.h"
#include "tests/game/devtools/TestBedFixture.h"

namespace {

constexpr float kPi = 3.1415927f;

int g_finishes;
// SetUp stores -1, which tells "never called" apart from the 0 or 1 that the tool may report.
int g_lastExecuted;
void OnFinish(int executed)
{
    g_finishes++;
    g_lastExecuted = executed;
}

class KickToolTest : public TestBedTest {
protected:
    // The ball is placed before the tool starts. Its spot, the origin at height 0.11, is the point
    // from which the tests below work out their distances and angles.
    void SetUp() override
    {
        TestBedTest::SetUp();
        g_finishes = 0;
        g_lastExecuted = -1;
        const Vector4 spot = {0.0f, 0.11f, 0.0f, 1.0f};
        Ball_Place(ActionScene::Ball(), &spot);
        KickTool_Startup();
    }
    // A test may end in the middle of editing, so the tool is shut down first, then the fly camera
    // is stopped, and the scene goes last.
    void TearDown() override
    {
        KickTool_Shutdown();
        View_StopDebugFly();
        TestBedTest::TearDown();
    }
    // Starts editing and lets the input delay run out.
    void StartEditing()
    {
        KickTool_StartWithCallback(OnFinish);
        const PadActionRecord idle{};
        // The steps carry an empty record, so the delay runs out without moving the target or
        // changing the mode.
        for (int i = 0; i < KICKTOOL_INPUT_DELAY; i++) KickTool_PadStep(&idle);
    }
    void Step(std::initializer_list<int> pressed, std::initializer_list<int> held = {})
    {
        const PadActionRecord pad = Pad(pressed, held);
        KickTool_PadStep(&pad);
    }
};

TEST_F(KickToolTest, StartPlacesTheFlyCameraAndSwitchesThePathDisplayOn)
{
    // Gives the pad to the fly camera beforehand, so the later check shows the tool taking it
    // away.
    View_SetDebugFlyHasPad(1);
    KickTool_StartWithCallback(OnFinish);
    EXPECT_EQ(KickTool_IsActive(), 1);
    // The fly camera itself starts only with the developer setting on; the
    // tool takes the pad from it and places it all the same.
    EXPECT_EQ(View_IsDebugFlyOn(), 0);
    EXPECT_EQ(View_DebugFlyHasPad(), 0);
    const Vector4 fly = View_GetDebugFlyState()->position;
    EXPECT_FLOAT_EQ(fly.y, 5.0f);
    // The camera stands 15 units behind the ball on z, at a height of 5.
    EXPECT_FLOAT_EQ(fly.z, KickTool_GetBallStart()->z - 15.0f);
    EXPECT_EQ(BallPathDisplay_IsEnabled(), 1);
    EXPECT_EQ(*DevMenu_GetCurrentSlot(), KickTool_GetEditorMenu());
    EXPECT_EQ(DevMenu_IsVisible(), 0);
    const KickParams *kick = KickTool_GetKick();
    EXPECT_FLOAT_EQ(kick->power, 1.0f);
    EXPECT_EQ(KickTool_IsBallOverride(), 1);
}

// Power is twice the straight distance from ball to target, direction is the angle in the ground
// plane from +x towards +z, and elevation is the angle above the ground. The targets at height
// 0.11 are level with the ball and give elevation 0. The last one is 10 away and 10 up: the
// distance is 14.142, the power 28.284 and the elevation 45 degrees. Straight back is expected as
// -pi, and EXPECT_NEAR would not accept +pi for it.
TEST_F(KickToolTest, KickFromTarget)
{
    struct Case {
        Vector4 target;
        float power, direction, elevation;
    };
    const Case cases[] = {
        {{10.0f, 0.11f, 0.0f, 1.0f}, 20.0f, 0.0f, 0.0f},
        {{0.0f, 0.11f, 10.0f, 1.0f}, 20.0f, kPi / 2, 0.0f},
        {{-10.0f, 0.11f, 0.0f, 1.0f}, 20.0f, -kPi, 0.0f},
        {{10.0f, 10.11f, 0.0f, 1.0f}, 2.0f * std::sqrt(200.0f), 0.0f, kPi / 4},
    };
    KickTool_StartWithCallback(OnFinish);
    for (const Case &c : cases) {
        *KickTool_GetTarget() = c.target;
        KickTool_RecomputeFromTarget();
        const KickParams *kick = KickTool_GetKick();
        EXPECT_NEAR(kick->power, c.power, 1e-4f);
        EXPECT_NEAR(kick->direction, c.direction, 1e-5f);
        EXPECT_NEAR(kick->elevation, c.elevation, 1e-5f);
    }
}

// The two calculations must be inverses of each other. The third target is 10 away on the ground
// and 2.89 up, so its power is about 20.82, and half of that along the direction and elevation
// leads back to it.
TEST_F(KickToolTest, TargetFromKickReturnsTheTargetItCameFrom)
{
    const Vector4 targets[] = {{10.0f, 0.11f, 0.0f, 1.0f}, {0.0f, 0.11f, 10.0f, 1.0f}, {-6.0f, 3.0f, -8.0f, 1.0f}};
    KickTool_StartWithCallback(OnFinish);
    for (const Vector4 &t : targets) {
        *KickTool_GetTarget() = t;
        KickTool_RecomputeFromTarget();
        *KickTool_GetTarget() = Vector4{};
        // The target was zeroed just before, so matching values can come only from the kick
        // parameters.
        KickTool_ParametersToTarget();
        EXPECT_NEAR(KickTool_GetTarget()->x, t.x, 1e-3f);
        EXPECT_NEAR(KickTool_GetTarget()->y, t.y, 1e-3f);
        EXPECT_NEAR(KickTool_GetTarget()->z, t.z, 1e-3f);
    }
}

TEST_F(KickToolTest, PadIsIgnoredForTheFirstHundredSteps)
{
    KickTool_StartWithCallback(OnFinish);
    // Presses during the delay are dropped, not stored: action 5 is in every one of these records,
    // yet the mode has not changed at the end.
    for (int i = 0; i < KICKTOOL_INPUT_DELAY; i++) Step({5});
    EXPECT_EQ(KickTool_GetMode(), KICKTOOL_TARGET_MOVE);
    EXPECT_EQ(KickTool_GetInputDelay(), 0);
    Step({5});
    EXPECT_EQ(KickTool_GetMode(), KICKTOOL_BEND_MOVE);
    // Action 5 goes round three modes, from target to bend to ball and back to target, so two more
    // presses complete the circle.
    Step({5});
    Step({5});
    EXPECT_EQ(KickTool_GetMode(), KICKTOOL_TARGET_MOVE);
}

TEST_F(KickToolTest, TargetMovesAlongTheViewAndStaysAboveTheGround)
{
    StartEditing();
    *KickTool_GetTarget() = Vector4{0.0f, 0.02f, 0.0f, 1.0f};
    // The view looks along +z: forward is +z, its side is -x.
    Step({}, {2});
    EXPECT_NEAR(KickTool_GetTarget()->z, 0.05f, 1e-6f);
    Step({}, {0});
    EXPECT_NEAR(KickTool_GetTarget()->x, -0.05f, 1e-6f);
    Step({}, {6});
    EXPECT_FLOAT_EQ(KickTool_GetTarget()->y, KICKTOOL_MIN_TARGET_HEIGHT);
    // A second step down from the limit must not go below it.
    Step({}, {6});
    EXPECT_FLOAT_EQ(KickTool_GetTarget()->y, KICKTOOL_MIN_TARGET_HEIGHT);
    // A move makes the next simulation step aim the kick at the target.
    KickTool_Simulate();
    // The target is now 0.05 off on x and on z and 0.1 below the ball's height of 0.11. That makes
    // a distance of 0.1225 and a power of about 0.245.
    EXPECT_NEAR(KickTool_GetKick()->power, 2.0f * std::sqrt(0.05f * 0.05f * 2 + 0.1f * 0.1f), 1e-3f);
}

// With 7 held, actions 2 and 3 change the power by 1 instead of moving the target: 1 goes up to 2,
// then down twice to 0. The target's z is compared because the same actions would move it without
// the modifier.
TEST_F(KickToolTest, PowerStepsWithTheModifierAndTheTargetStays)
{
    StartEditing();
    const Vector4 before = *KickTool_GetTarget();
    Step({}, {7, 2});
    EXPECT_FLOAT_EQ(KickTool_GetKick()->power, 2.0f);
    Step({}, {7, 3});
    Step({}, {7, 3});
    EXPECT_FLOAT_EQ(KickTool_GetKick()->power, 0.0f);
    EXPECT_FLOAT_EQ(KickTool_GetTarget()->z, before.z);
}

TEST_F(KickToolTest, BendValuesGiveTheSpinsAndClampAtTheirRange)
{
    StartEditing();
    Step({5});
    ASSERT_EQ(KickTool_GetMode(), KICKTOOL_BEND_MOVE);
    // The bends are whole numbers, so even a step of 1 reaches the limit after 100 of these 130
    // steps, and the rest press against the clamp. The loop further down has 200 units to cross
    // and again leaves 30 to spare.
    for (int i = 0; i < 130; i++) Step({}, {0, 3});
    int h = 0, v = 0;
    KickTool_GetBend(&h, &v);
    EXPECT_EQ(h, 100);
    EXPECT_EQ(v, 100);
    KickTool_Simulate();
    // The spins have the opposite sign to the bends: sidespin is -h * 0.0002 and topspin is -v *
    // 0.001, so 100 gives -0.02 and -0.1. The displayed bend is -h.
    EXPECT_FLOAT_EQ(KickTool_GetKick()->sidespin, -0.02f);
    EXPECT_FLOAT_EQ(KickTool_GetKick()->topspin, -0.1f);
    EXPECT_FLOAT_EQ(KickTool_GetBendDisplay(), -100.0f);
    for (int i = 0; i < 230; i++) Step({}, {1, 2});
    KickTool_GetBend(&h, &v);
    EXPECT_EQ(h, -100);
    EXPECT_EQ(v, -100);
    KickTool_Simulate();
    EXPECT_FLOAT_EQ(KickTool_GetKick()->sidespin, 0.02f);
    EXPECT_FLOAT_EQ(KickTool_GetKick()->topspin, 0.1f);
}

TEST_F(KickToolTest, BallMoveOverridesTheBallAndRaiseTakesItBack)
{
    StartEditing();
    // Two presses lead from target through bend to ball movement.
    Step({5});
    Step({5});
    ASSERT_EQ(KickTool_GetMode(), KICKTOOL_BALL_MOVE);
    Step({}, {2});
    EXPECT_NEAR(KickTool_GetBallStart()->z, 0.05f, 1e-6f);
    EXPECT_EQ(KickTool_IsBallOverride(), 1);
    // Action 4 drops the moved start and takes the real ball's place again.
    Step({}, {4});
    EXPECT_FLOAT_EQ(KickTool_GetBallStart()->z, Ball_GetPosition(ActionScene::Ball())->z);
}

TEST_F(KickToolTest, PreviewKicksTheBallFromItsStartEveryStep)
{
    StartEditing();
    *KickTool_GetTarget() = Vector4{10.0f, 0.11f, 0.0f, 1.0f};
    // The held move is needed after the target is written, as it makes the next simulation step
    // aim the kick at the target.
    Step({}, {2});
    KickTool_Simulate();
    BallState *ball = ActionScene::Ball();
    // The preview puts the ball back on its start and then kicks it, so after the step it has a
    // forward velocity but has not moved yet.
    EXPECT_FLOAT_EQ(Ball_GetPosition(ball)->x, KickTool_GetBallStart()->x);
    EXPECT_GT(Ball_GetVelocity(ball)->x, 0.0f);
    EXPECT_GT(BallPathDisplay_GetLineCount(), 0);
    ASSERT_NE(BallPathDisplay_GetLine(0), nullptr);
    EXPECT_EQ(BallPathDisplay_GetLine(0)->colour1, BALLPATHDISPLAY_COLOUR);
}

TEST_F(KickToolTest, ExecuteFiresTheKickAndFinishesOnceTheMenuIsGone)
{
    StartEditing();
    Footballer *holder = ActionScene::Man(0, 6);
    // Gives the ball to a man first, so the test can see the kick take possession away, both in
    // the possession state and on the man himself.
    Possession_GiveBallTo(holder);
    *KickTool_GetTarget() = Vector4{10.0f, 0.11f, 0.0f, 1.0f};
    Step({}, {2});
    KickTool_Simulate();
    // The menu must be visible when the kick is executed, since the tool treats a hidden menu as
    // the sign to finish.
    DevMenu_SetVisible(1);
    KickTool_ExecuteKick();
    EXPECT_EQ(KickTool_WasExecuted(), 1);
    EXPECT_EQ(Possession_GetHolder(), nullptr);
    EXPECT_EQ(Footballer_HasBall(holder), 0);
    EXPECT_EQ(*DevMenu_GetCurrentSlot(), KickTool_GetDoneMenu());
    const Vector4 velocity = *Ball_GetVelocity(ActionScene::Ball());
    EXPECT_GT(velocity.x, 0.0f);
    // While the done menu shows, the fired ball is left alone.
    Ball_Step(ActionScene::Ball());
    const float flown = Ball_GetPosition(ActionScene::Ball())->x;
    // Earlier steps put the ball back on its start. After the kick that must stop, so the position
    // reached by Ball_Step has to survive this call, and the finish callback must not have run
    // yet.
    KickTool_Simulate();
    EXPECT_EQ(g_finishes, 0);
    EXPECT_FLOAT_EQ(Ball_GetPosition(ActionScene::Ball())->x, flown);
    DevMenu_SetVisible(0);
    KickTool_Simulate();
    EXPECT_EQ(g_finishes, 1);
    EXPECT_EQ(g_lastExecuted, 1);
    EXPECT_EQ(KickTool_IsActive(), 0);
    EXPECT_EQ(View_IsDebugFlyOn(), 0);
}

TEST_F(KickToolTest, CancelPutsTheBallBackAtRestAndReturnsToTheMenu)
{
    // A menu without rows is enough, because only its address is compared. It is a local that the
    // tool points to, so it must live until the kick is cancelled.
    DevMenu parent = DevMenu_Build("Owner", nullptr, nullptr, nullptr, 0);
    KickTool_StartWithMenu(&parent);
    KickTool_Simulate();
    KickTool_CancelKick();
    EXPECT_EQ(KickTool_IsActive(), 0);
    EXPECT_EQ(KickTool_IsFinished(), 1);
    EXPECT_EQ(*DevMenu_GetCurrentSlot(), &parent);
    EXPECT_EQ(Ball_IsPlaced(ActionScene::Ball()), 1);
    // This start names a menu to return to instead of a callback, so the counter must stay at 0.
    EXPECT_EQ(g_finishes, 0);
}

TEST_F(KickToolTest, ParametersMenuDrivesTheSpinsWhileOverriding)
{
    StartEditing();
    KickTool_OverrideParameters();
    EXPECT_EQ(*DevMenu_GetCurrentSlot(), KickTool_GetParametersMenu());
    DevMenu_SetVisible(1);
    // "Bend" is the fourth row: 50 gives sidespin 0.01 and h -50.
    DevMenuItem *bend = &KickTool_GetParametersMenu()->items[3];
    *static_cast<float *>(bend->value.pointer) = 50.0f;
    // The value was written through the row's own pointer, as an edit in the menu would do. The
    // step turns it into spin, 50 * 0.0002 = 0.01, and stores the bend with the opposite sign. The
    // index 3 and the float cast depend on the order of the rows in that menu.
    KickTool_Simulate();
    EXPECT_FLOAT_EQ(KickTool_GetKick()->sidespin, 0.01f);
    int h = 0, v = 0;
    KickTool_GetBend(&h, &v);
    EXPECT_EQ(h, -50);
    // Back leaves the override.
    const PadActionRecord back = Pad({0});
    // The record goes straight to the menu, whose back action must return to the editor menu.
    DevMenu_Update(&back);
    EXPECT_EQ(*DevMenu_GetCurrentSlot(), KickTool_GetEditorMenu());
}

} // namespace
