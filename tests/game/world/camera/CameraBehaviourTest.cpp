// The behaviour kinds: target placement, smoothing and cuts, lookahead,
// end-view zoom, crane and cricket views, bounds, focal-point bounds,
// keeping clear of the ball and the men, user zoom and rotation, the drift.
#include "tests/game/world/camera/CameraFixture.h"

#include "game/characters/Man.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "game/presentation/replay/Replay.h"
#include "game/world/environment/BallModel.h"
#include "game/world/camera/CameraBehaviour.h"

#include <algorithm>
#include <cmath>

namespace {

using Params = std::vector<std::pair<std::string, float>>;

// A "Standard Camera" in slot d on target `position` (axis `axis`).
std::vector<std::string> Camera(int d, const std::string &position, float x, float y, float z, float fov = 1.0f,
                                const std::string &axis = "None", float lookAhead = 0.0f)
{
    return Slot(d, "Standard Camera", {{"Position Relative To", position}, {"Axis Relative To", axis}},
                {{"XOffset", x}, {"YOffset", y}, {"ZOffset", z}, {"Field Of View", fov}, {"Roll", 0},
                 {"Near Clip", 0.5f}, {"Far Clip", 500}, {"LookAhead", lookAhead}});
}

std::vector<std::string> Focal(int d, const std::string &position, float x = 0, float y = 0, float z = 0)
{
    return Slot(d, "Standard Focal Point", {{"Position Relative To", position}, {"Axis Relative To", "None"}},
                {{"XOffset", x}, {"YOffset", y}, {"ZOffset", z}});
}

std::vector<std::string> Bounds(int d, float x0, float x1, float y0, float y1, float z0, float z1, float lead)
{
    return Slot(d, "Camera Bounds", {},
                {{"XMin", x0}, {"XMax", x1}, {"YMin", y0}, {"YMax", y1}, {"ZMin", z0}, {"ZMax", z1},
                 {"X Lead In", lead}, {"Y Lead In", lead}, {"Z Lead In", lead}});
}

class CameraBehaviourTest : public CameraFixture {
protected:
    void SetUp() override
    {
        CameraFixture::SetUp();
        // Lookahead and zoom have tests of their own.
        g_tweak.enableLookahead = 0;
        g_tweak.enableZooming = 0;
        SetPieceState_Reset();
        Replay_Reset();
        const Vector4 ball{0, -50, 0, 1};
        BallModel_SetPosition(&ball); // out of the way
    }
    void TearDown() override
    {
        SetPieceState_Reset();
        Replay_Reset();
        CameraFixture::TearDown();
    }
    // Makes preset `index` current, freshly cut.
    static void Use(int index)
    {
        View_SetCamera(index == 0 ? 1 : 0);
        View_SetCamera(index);
        View_MarkCut();
    }
    static Vector4 Focus(int index)
    {
        Vector4 f;
        CameraView_GetFocalPoint(PresetView(index), &f);
        return f;
    }
};

TEST_F(CameraBehaviourTest, TargetPlacementTurnsTheOffsetByTheAxisTargetAndTheSigns)
{
    StartViews(Section("Default Near", Camera(0, "Ball", 2, 3, 5, 1.0f, "Player")));
    SetTarget("Ball", Vector4{10, 1, -4, 1});
    SetTarget("Player", Vector4{0, 0, 0, 1}, Vector4{0, 0, 0, 0});
    Use(0);
    View_Update();
    Vector4 p = Position(0);
    EXPECT_FLOAT_EQ(p.x, 12.0f);
    EXPECT_FLOAT_EQ(p.y, 4.0f);
    EXPECT_FLOAT_EQ(p.z, 1.0f);
    // The signs mirror the x and z offsets.
    View_SetAxisSigns(1, 1, 0, 0);
    View_MarkCut();
    View_Update();
    p = Position(0);
    EXPECT_FLOAT_EQ(p.x, 8.0f);
    EXPECT_FLOAT_EQ(p.z, -9.0f);
    // A quarter turn about y swaps the x and z offsets; y stays.
    View_SetAxisSigns(0, 0, 0, 0);
    SetTarget("Player", Vector4{0, 0, 0, 1}, Vector4{0, 1.5707964f, 0, 0});
    View_MarkCut();
    View_Update();
    p = Position(0);
    EXPECT_NEAR(p.y, 4.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(p.x - 10.0f), 5.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(p.z + 4.0f), 2.0f, 1e-5f);
}

TEST_F(CameraBehaviourTest, SmoothingFollowsTheTargetAndACutPlacesTheCameraAtOnce)
{
    StartViews(Section("Default Near", Join({Camera(0, "Ball", 0, 10, -20), Focal(1, "Ball", 1, 0.5f, 0)})));
    SetTarget("Ball", Vector4{0, 0, 0, 1});
    Use(0);
    View_Update();
    // Cut: the camera sits at the placed point, S takes the focal point's
    // placed point, the cut is over.
    EXPECT_EQ(View_IsCut(), 0);
    Vector4 p = Position(0);
    EXPECT_FLOAT_EQ(p.y, 10.0f);
    EXPECT_FLOAT_EQ(p.z, -20.0f);
    const Vector4 *s = &CameraBehaviour_GetState()->smoothed;
    EXPECT_FLOAT_EQ(s->x, 1.0f);
    EXPECT_FLOAT_EQ(s->y, 0.5f);
    // The target jumps 11 m: S moves an eleventh of the way each frame.
    SetTarget("Ball", Vector4{12, 0.5f, 0, 1});
    View_Update();
    EXPECT_FLOAT_EQ(s->x, (1.0f * 10 + 12) / 11);
    EXPECT_FLOAT_EQ(s->w, 1.0f);
    p = Position(0);
    EXPECT_FLOAT_EQ(p.x, s->x);
    EXPECT_FLOAT_EQ(p.y, s->y + 10.0f);
    EXPECT_FLOAT_EQ(Focus(0).x, s->x);
    float last = s->x;
    for (int i = 0; i < 200; i++) {
        View_Update();
        EXPECT_GE(s->x, last);
        last = s->x;
    }
    EXPECT_NEAR(s->x, 12.0f, 1e-3f);
    // A preset change cuts: the camera jumps.
    SetTarget("Ball", Vector4{-30, 0, 0, 1});
    View_SetCamera(1);
    View_SetCamera(0);
    View_Update();
    EXPECT_FLOAT_EQ(Position(0).x, -30.0f);
    EXPECT_FLOAT_EQ(s->x, -29.0f);
}

TEST_F(CameraBehaviourTest, ReplayDirectorDrivesTheCameraUnsmoothed)
{
    StartViews(Section("Default Near", Join({Camera(0, "Ball", 0, 10, -20), Focal(1, "Ball", 0, 1, 0)})));
    SetTarget("Ball", Vector4{0, 0, 0, 1});
    Use(0);
    View_Update();
    Replay_StartGoal(0);
    ASSERT_EQ(Replay_UsesDirectorCamera(), 1);
    SetTarget("Ball", Vector4{20, 0, 0, 1});
    View_Update();
    EXPECT_FLOAT_EQ(Position(0).x, 20.0f);
    EXPECT_FLOAT_EQ(Focus(0).x, 20.0f);
    EXPECT_FLOAT_EQ(Focus(0).y, 1.0f);
}

TEST_F(CameraBehaviourTest, BoundsLimitWithLeads)
{
    // Presets 0..2: the camera at x = 6 (and 24 for 3..5) against a box 10..20.
    std::string ini;
    const float leads[] = {0.5f, 0.0f, 1.0f};
    for (int i = 0; i < 3; i++) {
        const char *names[] = {"Default Near", "Default Medium", "Default Far"};
        ini += Section(names[i], Join({Camera(0, "None", 6, 0, 0), Bounds(1, 10, 20, -100, 100, -100, 100, leads[i])}));
        const char *high[] = {"Goal Action Zoom", "Goal Action Near", "Goal Action Medium"};
        ini += Section(high[i], Join({Camera(0, "None", 24, 0, 0), Bounds(1, 10, 20, -100, 100, -100, 100, leads[i])}));
    }
    // Swapped bounds clamp to the same box.
    ini += Section("Goal Action Far", Join({Camera(0, "None", 6, 0, 0), Bounds(1, 20, 10, -100, 100, -100, 100, 0.5f)}));
    StartViews(ini);
    const float low[] = {8.0f, 10.0f, 6.0f}, highX[] = {22.0f, 20.0f, 24.0f};
    for (int i = 0; i < 3; i++) {
        Use(i);
        View_Update();
        EXPECT_NEAR(Position(i).x, low[i], 1e-5f) << "lead " << leads[i];
        Use(3 + i);
        View_Update();
        EXPECT_NEAR(Position(3 + i).x, highX[i], 1e-5f) << "lead " << leads[i];
    }
    Use(6);
    View_Update();
    EXPECT_NEAR(Position(6).x, 8.0f, 1e-5f);
    EXPECT_EQ(View_GetPreset(6)->boundsValid, 1);
    EXPECT_EQ(View_GetPreset(6)->bounds[0], 20.0f); // stored as given
    // Mirrored: sX = -1 turns 10..20 into -10..-20; the camera at -6 goes to -8.
    Use(0);
    View_SetAxisSigns(1, 0, 0, 0);
    View_Update();
    EXPECT_NEAR(Position(0).x, -8.0f, 1e-5f);
    EXPECT_EQ(View_GetPreset(0)->bounds[0], -10.0f);
    EXPECT_EQ(View_GetPreset(0)->bounds[1], -20.0f);
}

TEST_F(CameraBehaviourTest, CricketAndCraneViews)
{
    StartViews(Section("Default Near", Join({Camera(0, "None", 0, 20, 0), Bounds(1, -100, 100, 12, 30, -100, 100, 0)})));
    Use(0);
    g_tweak.cricketCamera = 1;
    View_Update();
    // 14 m lower, and the floor of the box is 1 m instead of 12.
    EXPECT_FLOAT_EQ(Position(0).y, 6.0f);
    EXPECT_EQ(View_GetPreset(0)->bounds[2], 1.0f);
    g_tweak.cricketCamera = 0;
    g_tweak.craneCamera = 1;
    View_MarkCut();
    View_Update();
    // The crane at its 8 m start height and 20 m back; the box has no ceiling below 1000.
    const Vector4 p = Position(0);
    EXPECT_FLOAT_EQ(p.y, 28.0f);
    EXPECT_FLOAT_EQ(p.x, -20.0f);
    EXPECT_EQ(View_GetPreset(0)->bounds[3], 1000.0f);
}

TEST_F(CameraBehaviourTest, FocalPointBoundsClampTheFocalPointAndAim)
{
    StartViews(Section("Default Near", Join({Camera(0, "None", 0, 10, 0), Focal(1, "Ball"),
                                             Slot(2, "Focal Point Bounds", {}, {{"XMin", 25}, {"XMax", -25}, {"YMin", 0}, {"YMax", 2},
                                                                               {"ZMin", -10}, {"ZMax", 10}})})));
    SetTarget("Ball", Vector4{30, 5, -12, 1});
    Use(0);
    View_Update();
    const Vector4 f = Focus(0);
    EXPECT_EQ(f.x, 25.0f);
    EXPECT_EQ(f.y, 2.0f);
    EXPECT_EQ(f.z, -10.0f);
    Vector4 d;
    CameraView_GetDirection(PresetView(0), &d);
    EXPECT_NEAR(d.x / d.z, 25.0f / -10.0f, 1e-5f);
}

TEST_F(CameraBehaviourTest, FocalPointApplyKeepsClearOfTheBall)
{
    StartViews(Section("Default Near", Join({Camera(0, "None", 0.3f, 1, 0), Focal(1, "None", 5, 0, 0), Slot(2, "Focal Point Apply", {}, {})})) +
               Section("Default Medium", Join({Camera(0, "None", 0.01f, 1, 0), Slot(1, "Focal Point Apply", {}, {})})));
    const Vector4 ball{0, 1, 0, 1};
    BallModel_SetPosition(&ball);
    Use(0);
    View_Update();
    Vector4 p = Position(0);
    EXPECT_NEAR(p.x, 0.5f, 1e-6f); // out to 0.5 m along the same line
    EXPECT_FLOAT_EQ(p.y, 1.0f);
    Vector4 d;
    CameraView_GetDirection(PresetView(0), &d);
    EXPECT_NEAR(d.x, 4.5f, 1e-5f);
    // Closer than 0.0316 m: straight up by 0.49 m.
    Use(1);
    View_Update();
    p = Position(1);
    EXPECT_FLOAT_EQ(p.x, 0.01f);
    EXPECT_NEAR(p.y, 1.49f, 1e-5f);
}

TEST_F(CameraBehaviourTest, FocalPointApplyLiftsTheCameraOverDrawnMen)
{
    StartViews(Section("Default Near", Join({Camera(0, "None", 0, 1, 0), Slot(1, "Focal Point Apply", {}, {})})) +
               Section("Default Medium", Join({Camera(0, "None", 0, 3, 0), Slot(1, "Focal Point Apply", {}, {})})));
    Man_Load();
    Man *man = Man_Allocate();
    ASSERT_NE(man, nullptr);
    man->position = Vector4{1, 0, 0, 1};
    man->visible = 0;
    Use(0);
    View_Update();
    EXPECT_FLOAT_EQ(Position(0).y, 1.0f); // not drawn: no effect
    man->visible = 1;
    View_MarkCut();
    View_Update();
    EXPECT_NEAR(Position(0).y, 0.5f + std::sqrt(3.24f - 1.0f), 1e-5f);
    Use(1);
    View_Update();
    EXPECT_FLOAT_EQ(Position(1).y, 3.0f);
    Man_ShutDown();
}

TEST_F(CameraBehaviourTest, UserZoomScalesTheDistanceFromTheFocalPoint)
{
    StartViews(Section("Default Near", Join({Camera(0, "None", 0, 3, -4), Focal(1, "Ball"), Slot(2, "UserZoom", {}, {})})));
    SetTarget("Ball", Vector4{0, 1, 0, 1});
    Use(0);
    View_SetZoom(2.0f);
    View_Update();
    const Vector4 p = Position(0);
    EXPECT_FLOAT_EQ(p.y, 1.0f + 2.0f * 2.0f);
    EXPECT_FLOAT_EQ(p.z, -8.0f);
}

TEST_F(CameraBehaviourTest, UserRotationOrbitsAndRefusesTheBoundsCorners)
{
    const auto rotating = [](float x0, float x1, float z0, float z1) {
        return Join({Camera(0, "None", 10, 5, 0), Focal(1, "None"), Bounds(2, x0, x1, -100, 100, z0, z1, 1.0f),
                     Slot(3, "UserRotation", {}, {})});
    };
    StartViews(Section("Default Near", rotating(-5, 5, -5, 5)) + Section("Default Medium", rotating(0, 0, 0, 0)) +
               Section("Default Far", Join({Camera(0, "None", 10, 5, 0), Focal(1, "None"), Slot(2, "UserRotation", {}, {})})));
    // Outside the corners: placed at the angle on the circle of radius 10.
    Use(0);
    View_SetRotation(3.1415927f);
    View_Update();
    EXPECT_NEAR(Position(0).x, -10.0f, 1e-4f);
    EXPECT_FLOAT_EQ(Position(0).y, 5.0f);
    // Into the corner x > 5, z > 5 while increasing: steps up past 60 degrees.
    View_SetRotation(0.0f);
    View_SetRotation(0.7853982f);
    View_Update();
    float r = View_GetRotation();
    EXPECT_GT(r, 1.0471976f);
    EXPECT_LT(r, 1.0471976f + 0.011f);
    EXPECT_LE(Position(0).x, 5.0f);
    // Decreasing: steps down below 30 degrees.
    View_SetRotation(0.9f);
    View_SetRotation(0.7853982f);
    View_Update();
    r = View_GetRotation();
    EXPECT_LT(r, 0.5235988f);
    EXPECT_GT(r, 0.5235988f - 0.011f);
    // A box of no size makes every angle off the axes a corner: it gives up
    // after 100 steps of 0.01.
    Use(1);
    View_SetRotation(0.1f);
    View_Update();
    EXPECT_NEAR(View_GetRotation(), 1.1f, 1e-4f);
    EXPECT_NEAR(Position(1).x, 10.0f * std::cos(1.09f), 1e-3f);
    // Without a bounds behaviour nothing is refused.
    Use(2);
    View_SetRotation(0.7853982f);
    View_Update();
    EXPECT_FLOAT_EQ(View_GetRotation(), 0.7853982f);
}

// The classic arrangement: a camera 30 m behind the ball along the pitch in a
// soft box, the focal point held inside the pitch, then the orbit. With the
// ball out beside a corner flag the focal point is held off sideways, and the
// orbit at angle 0 must not turn that sideways distance into length past the
// goal line (the end stand's face stands at 61.46).
TEST_F(CameraBehaviourTest, UserRotationCarriesTheCameraNoFartherOutsideItsBounds)
{
    StartViews(Section("Default Near",
                       Join({Camera(0, "Ball", 30, 16, 0), Focal(1, "Ball"), Bounds(2, -52, 52, 3, 70, -45, 45, 0.5f),
                             Slot(3, "Focal Point Bounds", {},
                                  {{"XMin", -50}, {"XMax", 50}, {"YMin", 0}, {"YMax", 5}, {"ZMin", -32}, {"ZMax", 32}}),
                             Slot(4, "UserRotation", {}, {})})));
    struct Case {
        const char *what;
        Vector4 ball;
        float x, z; // where the camera ends
    };
    const Case cases[] = {
        // Inside the pitch the orbit places the camera as before.
        {"open play", Vector4{0, 0, -20, 1}, 30.0f, -20.0f},
        // Past the goal line beside the flag: the box lets the camera out by
        // sqrt(85.57 - 52); the orbit keeps it there instead of 62.5.
        {"beside the corner flag", Vector4{55.57f, 0, -41.8f, 1}, 52.0f + std::sqrt(33.57f), -32.0f},
    };
    for (const Case &c : cases) {
        SetTarget("Ball", c.ball);
        Use(0);
        View_Update();
        const Vector4 p = Position(0);
        EXPECT_NEAR(p.x, c.x, 1e-3f) << c.what;
        EXPECT_NEAR(p.z, c.z, 1e-3f) << c.what;
        EXPECT_LT(p.x, 61.46f) << c.what;
    }
}

TEST_F(CameraBehaviourTest, DriftGrowsTowardTheAttackedGoalAndReturnsInSetPieces)
{
    StartViews(Section("Default Near", Join({Camera(0, "None", 0, 10, 0), Slot(1, "Horisontal Offset", {}, {{"Horisontal Offset", 0.2f}})})) +
               Section("Default Medium", Join({Camera(0, "None", 0, 10, 0), Slot(1, "Horisontal Offset", {}, {{"Horisontal Offset", 1}})})));
    const float sign = MatchEntities_GetAttackSign(Possession_GetTeam()) == 1 ? 1.0f : -1.0f;
    const float *drift = &CameraBehaviour_GetState()->drift;
    Use(0);
    const float grow[] = {0.05f, 0.1f, 0.15f, 0.2f, 0.2f};
    for (float g : grow) {
        View_Update();
        EXPECT_NEAR(*drift, sign * g, 1e-6f);
        EXPECT_NEAR(Position(0).x, sign * g, 1e-6f);
    }
    SetPieceState_SetInProgress(1);
    const float fall[] = {0.175f, 0.15f, 0.125f, 0.1f, 0.075f};
    for (float f : fall) {
        View_Update();
        EXPECT_NEAR(*drift, sign * f, 1e-6f);
    }
    // About 0.05 it snaps to 0 (whether the sixth step lands a hair inside
    // or on the edge is the floats' business) and stays there.
    View_Update();
    EXPECT_LE(std::fabs(*drift), 0.0500001f);
    View_Update();
    EXPECT_EQ(*drift, 0.0f);
    View_Update();
    EXPECT_EQ(*drift, 0.0f);
    SetPieceState_SetInProgress(0);
    View_Update();
    View_Update();
    EXPECT_NEAR(*drift, sign * 0.1f, 1e-6f);
    // Nothing moves during a replay.
    Replay_StartGoal(0);
    View_Update();
    EXPECT_NEAR(*drift, sign * 0.1f, 1e-6f);
    Replay_Reset();
    // Another preset starts from 0; the reset sets it to 0.
    Use(1);
    View_Update();
    EXPECT_NEAR(*drift, sign * 0.05f, 1e-6f);
    View_ResetSideOffset();
    EXPECT_EQ(*drift, 0.0f);
}

TEST_F(CameraBehaviourTest, LookaheadFromTheTargetsMovement)
{
    g_tweak.enableLookahead = 1;
    g_tweak.usePlayerDirection = 0;
    StartViews(Section("Default Near", Camera(0, "Ball", 0, 0, 0, 1.0f, "None", 5.0f)));
    CameraBehaviourState *st = CameraBehaviour_GetState();
    Use(0);
    // Moving along +x: L = (0.8, 0, -0.3) x 10, the accumulator takes 6 % of it.
    SetTarget("Ball", Vector4{1, 0, 0, 1});
    View_MarkCut();
    View_Update();
    EXPECT_NEAR(st->lookAcc[0], 0.48f, 1e-6f);
    EXPECT_NEAR(st->lookAcc[2], -0.18f, 1e-6f);
    EXPECT_NEAR(Position(0).x, 1.48f, 1e-6f);
    EXPECT_NEAR(Position(0).z, -0.18f, 1e-6f);
    // A target that stands still has no direction: no NaN, and the
    // perspective shift alone pulls the accumulator.
    View_MarkCut();
    View_Update();
    for (float a : st->lookAcc) EXPECT_FALSE(std::isnan(a));
    EXPECT_NEAR(st->lookAcc[0], 0.48f - 0.48f * 0.06f, 1e-6f);
    // A kick-off after a goal skips it: the camera sits on the target.
    SetPieceState_SetInProgress(1);
    SetPieceState_SetRestartType(RESTART_KICKOFF_AFTER_GOAL);
    const float before = st->lookAcc[0];
    SetTarget("Ball", Vector4{3, 0, 0, 1});
    View_MarkCut();
    View_Update();
    EXPECT_EQ(st->lookAcc[0], before);
    EXPECT_FLOAT_EQ(Position(0).x, 3.0f);
    SetPieceState_Reset();
}

TEST_F(CameraBehaviourTest, LookaheadDecaysWithoutADirection)
{
    g_tweak.enableLookahead = 1;
    g_tweak.usePlayerDirection = 1; // nobody holds the ball: L = (0, 0, 0) off the end views
    StartViews(Section("Default Near", Camera(0, "Ball", 0, 0, 0, 1.0f, "None", 5.0f)));
    CameraBehaviourState *st = CameraBehaviour_GetState();
    st->lookAcc[0] = 1.0f;
    st->lookAcc[1] = 0.0005f;
    st->lookAcc[2] = -2.0f;
    Use(0);
    View_Update();
    EXPECT_NEAR(st->lookAcc[0], 0.94f, 1e-6f);
    EXPECT_EQ(st->lookAcc[1], 0.0f);
    EXPECT_EQ(st->lookAcc[2], 0.0f); // a negative value goes at once
    // A lookahead amount of 0.1 or less does nothing.
    g_tweak.lookaheadAmountMultiplier = 0.01f;
    View_Update();
    EXPECT_NEAR(st->lookAcc[0], 0.94f, 1e-6f);
}

TEST_F(CameraBehaviourTest, LookaheadAlongTheHoldersHeading)
{
    g_tweak.enableLookahead = 1;
    g_tweak.usePlayerDirection = 1;
    StartViews(Section("Default Near", Camera(0, "Ball", 0, 0, 0, 1.0f, "None", 5.0f)) +
               Section("End View Near", Camera(0, "Ball", 0, 0, 0, 1.0f, "None", 5.0f)));
    Footballer *holder = MatchEntities_GetMan(0, 4);
    ASSERT_NE(holder, nullptr);
    Footballer_SetHeading(holder, 0.6f);
    Possession_GiveBallTo(holder);
    float heading = -1.0f;
    ASSERT_EQ(Possession_GetHolderHeading(&heading), 1);
    CameraBehaviourState *st = CameraBehaviour_GetState();
    // Off the end views: L = (cos h x 0.8, 0, sin h - 0.3) x 10.
    Use(0);
    View_Update();
    EXPECT_NEAR(st->lookAcc[0], 8.0f * std::cos(heading) * 0.06f, 1e-5f);
    EXPECT_NEAR(st->lookAcc[2], (10.0f * std::sin(heading) - 3.0f) * 0.06f, 1e-5f);
    // In an end view the axes swap: L = (cos h - 0.3, 0, sin h x 0.8) x 10.
    for (float &a : st->lookAcc) a = 0.0f;
    Use(7);
    View_Update();
    EXPECT_NEAR(st->lookAcc[0], (10.0f * std::cos(heading) - 3.0f) * 0.06f, 1e-5f);
    EXPECT_NEAR(st->lookAcc[2], 8.0f * std::sin(heading) * 0.06f, 1e-5f);
    Possession_Reset();
}

TEST_F(CameraBehaviourTest, EndViewZoomsOutInSetPiecesGradually)
{
    g_tweak.enableZooming = 1;
    StartViews(Section("End View Near", Camera(0, "Ball", 0, 10, -5, 1.0f)) + Section("Default Near", Camera(0, "Ball", 0, 10, -5, 1.0f)));
    SetTarget("Ball", Vector4{0, 0, 0, 1});
    SetPieceState_SetInProgress(1);
    SetPieceState_SetRestartType(RESTART_CORNER);
    Use(7);
    View_Update();
    // Not at once: the critically damped approach first gathers speed.
    EXPECT_LT(CameraView_GetFov(PresetView(7)), 1.4f);
    View_Update();
    const float second = CameraView_GetFov(PresetView(7));
    EXPECT_GT(second, 1.0f);
    EXPECT_LT(second, 1.4f);
    for (int i = 0; i < 300; i++) View_Update();
    EXPECT_NEAR(CameraView_GetFov(PresetView(7)), 1.4f, 1e-3f);
    // Not an end view: the field of view as given.
    Use(0);
    View_Update();
    EXPECT_EQ(CameraView_GetFov(PresetView(0)), 1.0f);
}

TEST_F(CameraBehaviourTest, EndViewZoomByPosition)
{
    g_tweak.enableZooming = 1;
    struct Case {
        float ballX, cameraZ, posMin, posMax, expected;
    } cases[] = {
        {30, -30, 10, 30, 1.14f},            // all the way: k top
        {-30, -30, 10, 30, 1.16f},           // k bottom
        {10, -20, 10, 30, 1.0f + 0.14f * 0.2f}, // halfway, 10 m of 25
        {30, -5, 10, 30, 1.0f},              // before the ramp
        {30, -12, 10, 10, 1.14f},            // a ramp of no width: no division by zero
    };
    std::string ini = Section("End View Near", Camera(0, "Ball", 0, 10, 0, 1.0f));
    StartViews(ini);
    CameraPreset *p = View_GetPreset(7);
    for (const Case &c : cases) {
        g_tweak.zoomPosMin = c.posMin;
        g_tweak.zoomPosMax = c.posMax;
        CameraPreset_SetParameter(p, CameraPreset_FindParameter(p, 0, "ZOffset"), c.cameraZ);
        SetTarget("Ball", Vector4{c.ballX, 0, 0, 1});
        Use(7);
        for (int i = 0; i < 400; i++) View_Update();
        EXPECT_NEAR(CameraView_GetFov(PresetView(7)), c.expected, 1e-3f) << c.ballX << " " << c.cameraZ;
        EXPECT_NEAR(CameraBehaviour_GetState()->zoomCurrent, c.expected, 1e-3f);
    }
}

TEST_F(CameraBehaviourTest, TrackOverAScriptedBallPathJumpsOnlyAtCuts)
{
    const std::string text = TestReadFile(TestPaths_BuildFile("bin/data/ini/View.ini"));
    ASSERT_FALSE(text.empty()) << "the default camera file was not built";
    g_tweak.enableLookahead = 1;
    g_tweak.enableZooming = 1;
    StartViews(text);
    View_SetMatchCameraStyle(0);
    std::vector<Vector4> track;
    std::vector<int> cutFrames;
    for (int frame = 0; frame < 400; frame++) {
        // A ball running about the pitch, put back on the centre spot at
        // frames 120 (with a cut, as a restart does) and 260 (without).
        const float t = (float)frame;
        Vector4 ball{30.0f * std::sin(t * 0.021f), 0.11f, 25.0f * std::sin(t * 0.013f), 1.0f};
        if (frame >= 120) ball.x -= 35.0f;
        if (frame >= 260) ball.x += 35.0f;
        if (frame == 120 || frame == 0) {
            View_MarkCut();
            cutFrames.push_back(frame);
        }
        SetTarget("Ball", ball);
        SetTarget("Ball Pos Pla", ball);
        BallModel_SetPosition(&ball);
        View_Update();
        track.push_back(Position(29));
    }
    for (size_t i = 1; i < track.size(); i++) {
        const float dx = track[i].x - track[i - 1].x, dy = track[i].y - track[i - 1].y, dz = track[i].z - track[i - 1].z;
        const float step = std::sqrt(dx * dx + dy * dy + dz * dz);
        const bool cut = std::find(cutFrames.begin(), cutFrames.end(), (int)i) != cutFrames.end();
        if (cut) EXPECT_GT(step, 10.0f) << "frame " << i;
        else EXPECT_LT(step, 4.0f) << "frame " << i;
        EXPECT_GT(track[i].y, 2.0f) << "frame " << i;
    }
}

} // namespace
