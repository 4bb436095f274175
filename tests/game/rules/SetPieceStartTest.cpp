// The set-piece start's camera choice, the taker's head look, the replay
// wait and what the kick's taking does at a penalty.
#include "game/shell/MatchHooks.h"
#include "game/actions/ManAction.h"
#include "game/common/Tweak.h"
#include "game/control/ActiveMan.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/SetPieceState.h"
#include "game/rules/PenaltyKick.h"
#include "game/rules/PenaltyTake.h"
#include "game/rules/SetPieceKickSnapshot.h"
#include "game/rules/SetPieceStart.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

// One entry per camera selection, in call order, so a test can check both how many cameras were
// chosen and which zoom followed each.
struct CameraCall {
    int preset;
    float zoom;
};
std::vector<CameraCall> s_cameras;
int s_replayActive = 0, s_replayAsked = 0;

int SetCamera(int preset)
{
    // The entry starts with zoom 0 and SetZoom fills it in afterwards. A camera selected without a
    // later zoom call therefore keeps 0 and fails the 1.0 and 1.8 checks.
    s_cameras.push_back({preset, 0.0f});
    return 1;
}
void SetZoom(float zoom)
{
    // The zoom belongs to the latest camera, and one that arrives before any camera is dropped.
    if (!s_cameras.empty()) s_cameras.back().zoom = zoom;
}
int ReplayActive()
{
    // Counts the queries as well as answering them, so a test can tell "no replay running" from
    // "never asked".
    s_replayAsked++;
    return s_replayActive;
}
void NoAim(float) {}
int ThrowSide() { return 1; }

class SetPieceStartTest : public testing::Test {
protected:
    const Vector4 ball = {30.0f, 0.11f, 10.0f, 1.0f};
    // Copied when the fixture is constructed, before SetUp and the test body, so it holds the
    // values from before this test's own changes.
    TweakVars saved = g_tweak;

    void SetUp() override
    {
        s_cameras.clear();
        s_replayActive = s_replayAsked = 0;
        // Zero-initialised, so the hooks not assigned below are null. The same goes for the start
        // hooks further down.
        SetPieceStateHooks state = {};
        state.kickExecSetSetPieceAim = NoAim;
        state.ballOutZSign = ThrowSide;
        SetPieceState_SetHooks(&state);
        SetPieceStartHooks hooks = {};
        hooks.viewSetCamera = SetCamera;
        hooks.viewSetZoom = SetZoom;
        hooks.replayIsActive = ReplayActive;
        SetPieceStart_SetHooks(&hooks);
        MatchEntities_Reset();
        for (int t = 0; t < 2; t++)
            for (int s = 0; s < 11; s++) {
                // Slot s gets -30 + 3s as its last coordinate: -30 for slot 0, -9 for slot 7, 0
                // for slot 10. Team-mates never share a spot, though the two teams' values match
                // slot for slot.
                Footballer_Reset(MatchEntities_GetMan(t, s), ManRef{t, s}, 0.0f, 0.0f, -30.0f + 3.0f * (float)s);
                MatchEntities_SetManActive(ManRef{t, s}, 1);
            }
        MatchEntities_BuildActiveList();
        ManAction_ResetAll();
        MatchPhase_Reset();
        SetPieceStart_Init();
        PenaltyKick_Reset();
    }
    void TearDown() override
    {
        // The camera tests write to the global g_tweak, which would otherwise carry over into
        // later tests.
        g_tweak = saved;
        SetPieceStart_SetHooks(nullptr);
        // The game's hooks back, as the test main installed them: later
        // tests in this process run set-piece code through them.
        MatchHooks_Install();
    }
    // A restart of the type begun for team 0, taker 7; the cover slot says
    // whether a pad drives him.
    void Begin(int type, int padSlot)
    {
        // Tests call Begin several times, in loops or one restart after another, so each call
        // starts from a reset state.
        SetPieceState_Reset();
        SetPieceState_SetRestartType(type);
        SetPieceState_SetTeam(0);
        SetPieceState_SetTaker(7);
        SetPieceState_SetReceiver(-1);
        SetPieceState_SetBallSpot(&ball);
        SetPieceState_SetCorner(0);
        SetPieceState_Begin();
        SetPieceState_SetCoverSlot(padSlot);
        // Cleared last, so a request seen by a test was raised by the placing call it makes after
        // Begin.
        SetPieceState_ClearCameraRequest();
    }
};

TEST_F(SetPieceStartTest, TheSetPieceCameraIsChosenOnlyWithTheGameCameraOff)
{
    // The first two rows have the game camera on and expect nothing, with or without a pad. With
    // it off, the restart type picks the preset, and for a throw-in the pad slot also decides
    // whether there is one.
    struct Case {
        int type, padSlot, useGameCamera;
        int preset; // -1: none selected
    } cases[] = {
        {RESTART_FREE_KICK, -1, 1, -1},      {RESTART_CORNER, 0, 1, -1},
        {RESTART_FREE_KICK, -1, 0, 21},      {RESTART_GOAL_KICK, -1, 0, 21},
        {RESTART_CORNER, -1, 0, 24},         {RESTART_THROW_IN, 0, 0, 23},
        {RESTART_THROW_IN, -1, 0, -1}, // a computer thrower: no camera
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " pad " << c.padSlot << " game camera " << c.useGameCamera);
        s_cameras.clear();
        g_tweak.useGameCamera = c.useGameCamera;
        Begin(c.type, c.padSlot);
        SetPieceStart_PlaceAtBall();
        int32_t a = -1, b = -1;
        if (c.preset < 0) {
            EXPECT_TRUE(s_cameras.empty());
            // Checks both outlets: no hook call was recorded and no request is left pending in the
            // set-piece state.
            EXPECT_EQ(SetPieceState_GetCameraRequest(&a, &b), 0);
            continue;
        }
        // An assertion rather than an expectation, because the lines below index the first entry,
        // which must exist.
        ASSERT_EQ(s_cameras.size(), 1u);
        EXPECT_EQ(s_cameras[0].preset, c.preset);
        EXPECT_FLOAT_EQ(s_cameras[0].zoom, 1.0f);
        EXPECT_EQ(SetPieceState_GetCameraRequest(&a, &b), 1);
        EXPECT_EQ(a, c.preset);
    }
}

TEST_F(SetPieceStartTest, APenaltyPutsTakerAndKeeperInPlaceAndItsCameraZoomsIn)
{
    g_tweak.penaltyUseGameCamera = 0;
    Begin(RESTART_PENALTY, -1);
    SetPieceStart_PlacePenalty(0);
    ASSERT_EQ(s_cameras.size(), 1u);
    EXPECT_EQ(s_cameras[0].preset, kSetPiecePenaltyCameraPreset);
    EXPECT_FLOAT_EQ(s_cameras[0].zoom, 1.8f);
    const float aim = SetPieceState_GetAimAngle();
    const Vector4 *taker = Footballer_GetLocation(MatchEntities_GetMan(0, 7));
    // The taker stands one unit behind the ball along the aim. With the ball at (30, 10) and an
    // aim of 0 he would be at x 29, z 10.
    EXPECT_NEAR(taker->x, ball.x - std::cos(aim), 1e-4f);
    EXPECT_NEAR(taker->z, ball.z - std::sin(aim), 1e-4f);
    const Vector4 *keeper = Footballer_GetLocation(MatchEntities_GetMan(1, 0));
    // Only the distance from the centre is checked, so either end of the pitch passes. Across the
    // pitch the keeper must be exactly central.
    EXPECT_NEAR(std::fabs(keeper->x), 52.46f, 1e-4f);
    EXPECT_FLOAT_EQ(keeper->z, 0.0f);
}

// The dive reads the keeper's zone word only when the penalty names the
// pad slot of a human keeper: his button's pick stands, else his stick at
// the kick gives the zone; a computer keeper's penalty names none.
TEST_F(SetPieceStartTest, AHumanKeepersZoneReachesTheKick)
{
    const Vector4 left = {0.0f, 0.0f, -1.0f, 0.0f}, right = {0.0f, 0.0f, 1.0f, 0.0f};
    // If both sticks gave the same zone, the cases below could not tell a kept pick from the stick
    // read at the kick.
    ASSERT_NE(PenaltyTake_ZoneOfStick(&left), PenaltyTake_ZoneOfStick(&right));
    struct Case {
        int humanKeeper, pressed;
        int aux, zone; // zone -1: not checked
    } cases[] = {
        {1, 1, 0, PenaltyTake_ZoneOfStick(&left)},  // picked left, then only moved the stick
        {1, 0, 0, PenaltyTake_ZoneOfStick(&right)}, // no pick: the stick at the kick
        {0, 0, -1, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "human " << c.humanKeeper << " pressed " << c.pressed);
        // Set before the penalty is placed, since the aux slot is checked straight after placing:
        // 0 for a human keeper, -1 for the computer's.
        ActiveMan_SetSlots(1, 1, c.humanKeeper);
        Begin(RESTART_PENALTY, -1);
        SetPieceStart_PlacePenalty(0);
        EXPECT_EQ(SetPieceState_GetAuxSlot(), c.aux);
        Footballer *keeper = MatchEntities_GetMan(1, 0);
        // The order matters: the pick is made while the stick points left, then the stick moves
        // right before the kick. A pressed pick must still give the left zone, and an unpressed
        // one the right.
        Footballer_SetStickInput(keeper, &left);
        if (c.pressed) PenaltyTake_KeeperPickZone(keeper);
        Footballer_SetStickInput(keeper, &right);
        SetPieceState_SetInProgress(1);
        SetPieceStart_OnTaken();
        if (c.zone >= 0) {
            EXPECT_EQ(SetPieceState_GetZone(), c.zone);
        }
    }
    // SetUp does not set these slots itself, so the last case's values are replaced here.
    ActiveMan_SetSlots(1, 0, 0);
}

TEST_F(SetPieceStartTest, TheTakerGlancesSideThenDownWithPausesBetween)
{
    Begin(RESTART_FREE_KICK, -1);
    // Minus 45 degrees of aim offset. The first pose expected below is a yaw of -10 degrees and a
    // pitch of +5.
    SetPieceState_SetAimOffset(-0.7853982f);
    SetPieceStart_SetUpHeadLook();
    ASSERT_EQ(SetPieceStart_IsHeadLookActive(), 1);
    float yaw = 0, pitch = 0;
    SetPieceStart_GetHeadLook(&yaw, &pitch);
    EXPECT_FLOAT_EQ(yaw, -0.17453292f);
    EXPECT_FLOAT_EQ(pitch, 0.08726646f);
    const float scale = FrameTiming_GetFrameScale();
    ASSERT_GT(scale, 0.0f);
    // At the first pose already: the 60-frame pause, then the move down to
    // the second pose at 0.03 a frame, then the 140-frame pause.
    SetPieceStart_UpdateHeadLook();
    // The pause is counted in scaled frames: 60 updates at a scale of 1, 30 at a scale of 2.
    const int pause = (int)std::ceil(60.0f / scale);
    for (int i = 0; i < pause; i++) SetPieceStart_UpdateHeadLook();
    SetPieceStart_GetHeadLook(&yaw, &pitch);
    EXPECT_FLOAT_EQ(yaw, -0.17453292f) << "still paused";
    int frames = 0;
    float lastYaw = yaw, lastPitch = pitch;
    // The bound ends the loop if the second pose, yaw 0 and pitch -15 degrees, is never reached.
    while (frames < 100) {
        SetPieceStart_UpdateHeadLook();
        frames++;
        SetPieceStart_GetHeadLook(&yaw, &pitch);
        // The speed limit applies to yaw and pitch together, as a straight-line distance, not to
        // each axis separately.
        const float step = std::hypot(yaw - lastYaw, pitch - lastPitch);
        EXPECT_LE(step, 0.03f * scale + 1e-5f);
        lastYaw = yaw;
        lastPitch = pitch;
        if (std::fabs(yaw) < 1e-4f && std::fabs(pitch + 0.2617994f) < 1e-4f) break;
    }
    const float distance = std::hypot(0.17453292f, 0.08726646f + 0.2617994f);
    // The distance is about 0.3903, so at a scale of 1 it takes 13.01 steps of 0.03, rounded up to
    // 14 frames. The small subtraction stops rounding error from adding a frame when the division
    // comes out whole.
    EXPECT_EQ(frames, (int)std::ceil(distance / (0.03f * scale) - 1e-4f));
    // Held down for the longer pause.
    for (int i = 0; i < (int)(140.0f / scale) - 1; i++) SetPieceStart_UpdateHeadLook();
    SetPieceStart_GetHeadLook(&yaw, &pitch);
    EXPECT_NEAR(pitch, -0.2617994f, 1e-4f);
}

TEST_F(SetPieceStartTest, RestartsWithoutTheHeadLookLeaveTheHeadAlone)
{
    Begin(RESTART_THROW_IN, -1);
    SetPieceStart_SetUpHeadLook();
    EXPECT_EQ(SetPieceStart_IsHeadLookActive(), 0);
}

TEST_F(SetPieceStartTest, TheTakeWaitsForAReplayOnlyWhereTheRestartAsks)
{
    s_replayActive = 1;
    Begin(RESTART_CORNER, -1);
    // With the take step at 0, the replay is the only thing left that can make the take busy.
    SetPieceState_SetTakeStep(0);
    EXPECT_EQ(SetPieceStart_IsTakeBusy(), 1);
    s_replayActive = 0;
    EXPECT_EQ(SetPieceStart_IsTakeBusy(), 0);
    SetPieceState_SetTakeStep(TAKESTEP_POWER_BAR);
    // Without a replay the result is the take step itself, not just a 1.
    EXPECT_EQ(SetPieceStart_IsTakeBusy(), TAKESTEP_POWER_BAR);
    // A kick-off never waits for a replay.
    s_replayActive = 1;
    Begin(RESTART_KICKOFF_AFTER_GOAL, -1);
    SetPieceState_SetTakeStep(0);
    // Zeroed after the set-up calls, so the count covers only the busy check. A count of 0 shows
    // that the kick-off does not even query the replay.
    s_replayAsked = 0;
    EXPECT_EQ(SetPieceStart_IsTakeBusy(), 0);
    EXPECT_EQ(s_replayAsked, 0);
}

TEST_F(SetPieceStartTest, APenaltyKickInPlayIsFollowedButNotOneInAShootOut)
{
    for (int period : {MATCHPERIOD_SECOND_HALF, MATCHPERIOD_SHOOTOUT}) {
        SCOPED_TRACE(period);
        // Drops the kick followed in the first pass, which could otherwise still be tracked when
        // the shoot-out is checked.
        PenaltyKick_Reset();
        MatchPhase_SetPeriod(period);
        Begin(RESTART_PENALTY, -1);
        SetPieceState_SetInProgress(1);
        SetPieceStart_OnTaken();
        ManRef kicker{};
        int minute = -1;
        const int tracking = PenaltyKick_IsTracking(&kicker, &minute);
        EXPECT_EQ(tracking, period == MATCHPERIOD_SHOOTOUT ? 0 : 1);
        if (tracking) {
            EXPECT_EQ(kicker.team, 0);
            EXPECT_EQ(kicker.slot, 7);
        }
        // Taking the kick ends the restart in both periods, whether or not the kick is followed.
        EXPECT_EQ(SetPieceState_IsInProgress(), 0);
    }
}

// The long-throw choice is made as the throw-in is awarded, before the
// restart's reset: it lasts through that throw-in and goes with its taking.
TEST_F(SetPieceStartTest, ALongThrowChoiceLastsUntilItsThrowInIsTaken)
{
    EXPECT_EQ(SetPieceState_IsThrowerPlacedAtContact(), 0) << "none chosen at the start of a match";
    // Set before Begin on purpose, so the choice has to survive the state reset that Begin
    // performs.
    SetPieceState_SetThrowerPlacedAtContact(1);
    Begin(RESTART_THROW_IN, -1);
    EXPECT_EQ(SetPieceState_IsThrowerPlacedAtContact(), 1) << "the throw-in's own reset keeps it";
    SetPieceState_SetInProgress(1);
    SetPieceStart_OnTaken();
    EXPECT_EQ(SetPieceState_IsThrowerPlacedAtContact(), 0);
    Begin(RESTART_CORNER, -1);
    EXPECT_EQ(SetPieceState_IsThrowerPlacedAtContact(), 0);
}

TEST_F(SetPieceStartTest, TheKickSnapshotHoldsWhereEveryManStoodAtTheKick)
{
    SetPieceKickSnapshot_Init();
    Begin(RESTART_CORNER, -1);
    SetPieceKickSnapshot_Arm(-1, RESTART_CORNER);
    SetPieceState_SetInProgress(1);
    Vector4 spot;
    EXPECT_EQ(SetPieceKickSnapshot_GetSpot(1, 4, &spot), 0) << "nothing before the kick";
    SetPieceKickSnapshot_Update();
    // An update while the restart is still in progress must leave the snapshot armed; only the
    // taking moves it on.
    EXPECT_EQ(SetPieceKickSnapshot_GetPhase(), SNAPSHOT_ARMED);
    SetPieceStart_OnTaken();
    // The men move on after the kick; the snapshot keeps where they were.
    const Vector4 there = *Footballer_GetLocation(MatchEntities_GetMan(1, 4));
    // Built from a copy of the location, so moving the man 5 units in x does not change the values
    // compared below.
    const Vector4 later = {there.x + 5.0f, 0.0f, there.z, 1.0f};
    Footballer_SetPosition(MatchEntities_GetMan(1, 4), &later);
    // Must succeed before spot is read, since the variable has no initial value.
    ASSERT_EQ(SetPieceKickSnapshot_GetSpot(1, 4, &spot), 1);
    EXPECT_FLOAT_EQ(spot.x, there.x);
    EXPECT_FLOAT_EQ(spot.z, there.z);
    SetPieceKickSnapshot_Update();
    EXPECT_EQ(SetPieceKickSnapshot_GetPhase(), SNAPSHOT_RESUMED);
    EXPECT_EQ(SetPieceKickSnapshot_GetRestartType(), RESTART_CORNER);
    EXPECT_EQ(SetPieceKickSnapshot_GetAttackSign(), -1);
}

} // namespace
