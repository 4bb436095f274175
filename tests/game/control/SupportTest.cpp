// Support men and the ball into space: spots behind a human holder, the
// nearest-man and interceptor searches with their margins, the selection
// switch, the sides that get none, the home frame index and the five
// ball-into-space candidates.
#include "game/ai/HolderWatch.h"
#include "game/common/Tweak.h"
#include "game/control/ActiveMan.h"
#include "game/control/PadSlot.h"
#include "game/control/Selection.h"
#include "game/control/Support.h"
#include "game/data/MatchInfo.h"
#include "game/match/BallPath.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"
#include "game/match/SetPieceState.h"
#include "tests/support/ActionScene.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr float kPi = 3.14159265358979f;

class SupportTest : public ::testing::Test {
protected:
    // `pads` ports play for side 0.
    void Start(int pads = 1)
    {
        MatchInfo_ResetPorts();
        for (int p = 0; p < pads; p++) MatchInfo_SetPort(p, 0, 0, 0);
        PadSlot_Init();
        ActiveMan_Init();
    }
    void SetUp() override
    {
        MatchEntities_SetAttackSign(0, 1);
        MatchEntities_SetAttackSign(1, -1);
        SetPieceState_Reset();
        Start();
        MatchPhase_SetState(MATCHSTATE_IN_PLAY);
        ClearPitch();
        Possession_ClearHolder();
    }
    void TearDown() override
    {
        Possession_ClearHolder();
        for (int t = 0; t < 2; t++) Support_ClearTeam(t);
        MatchInfo_ResetPorts();
        PadSlot_Init();
        ActiveMan_Init();
        Tweak_ResetValues();
    }
    static Footballer *Man(int t, int s) { return ActionScene::Man(t, s); }
    static void Ball(float x, float z, float vx = 0.0f, float vz = 0.0f)
    {
        ActionScene::LaunchBall(Vector4{x, 0.11f, z, 1}, Vector4{vx, 0, vz, 0});
    }
    // Everyone far away in a row, so only the men a test places count.
    static void ClearPitch()
    {
        for (int t = 0; t < 2; t++)
            for (int s = 0; s < 11; s++)
                ActionScene::Place(Man(t, s), t ? 45.0f : -45.0f, (float)s * 3.0f - 15.0f, 0.0f);
    }
    // Side 0's man `slot` holds the ball at (x, z), facing `heading`.
    static void Holder(int slot, float x, float z, float heading)
    {
        ActionScene::Place(Man(0, slot), x, z, heading);
        Ball(x + 0.3f * std::cos(heading), z + 0.3f * std::sin(heading));
        Possession_GiveBallTo(Man(0, slot));
    }
    ActionScene scene;
};

// With the defaults the two spots lie 4.572 m from the holder, 30 degrees
// either side of straight behind him, and the nearest computer men take them.
TEST_F(SupportTest, HolderGetsTwoSpotsBehindHimAndTheNearestMenTakeThem)
{
    ActiveMan_Assign(0, 0, 9);
    Holder(9, 0.0f, 0.0f, 0.0f); // facing +x
    const float d = 5.0f * 0.9144f;
    const float a0 = -(30.0f * kPi / 180.0f + kPi), a1 = -a0;
    const Vector4 spot0{d * std::cos(a0), 0.2f, d * std::sin(a0), 1}, spot1{d * std::cos(a1), 0.2f, d * std::sin(a1), 1};
    ActionScene::Place(Man(0, 4), spot0.x - 1.0f, spot0.z, 0.0f);
    ActionScene::Place(Man(0, 5), spot1.x - 1.0f, spot1.z, 0.0f);
    Support_UpdateGrid();
    const SupportRecord *r0 = Support_GetRecord(0, 0), *r1 = Support_GetRecord(0, 1);
    ASSERT_EQ(r0->active, 1);
    ASSERT_EQ(r1->active, 1);
    EXPECT_EQ(r0->slot, 4);
    EXPECT_EQ(r1->slot, 5);
    EXPECT_NEAR(r0->spot.x, -3.9596f, 1e-3f);
    EXPECT_NEAR(std::fabs(r0->spot.z), 2.286f, 1e-3f);
    EXPECT_NEAR(r0->spot.z, -r1->spot.z, 1e-4f);
    EXPECT_FLOAT_EQ(r0->spot.y, 0.2f);
    EXPECT_NEAR(r0->distance, 1.0f, 1e-4f);
    EXPECT_EQ(Support_IsSupporter(0, 4), 1);
    EXPECT_EQ(Support_IsSupporter(0, 9), 0);
    EXPECT_EQ(Support_IsSupporterSlot(0), 4);
    // Each man reads the spot of his side's nearer record only.
    Vector4 spot{};
    EXPECT_EQ(Support_GetSpotForMan(Man(0, 4), &spot), 1);
    EXPECT_FLOAT_EQ(spot.z, r0->spot.z);
    EXPECT_EQ(Support_GetSpotForMan(Man(0, 5), &spot), 0);
    // The computer side gets nobody.
    EXPECT_EQ(Support_IsSupporterSlot(1), -1);
}

// Radius 0: both spots straight behind; 180: level with him on either side.
TEST_F(SupportTest, SupportRadiusPlacesTheSpots)
{
    struct Case {
        float radius, x0, z0, x1, z1;
    } cases[] = {
        {0.0f, -4.572f, 0.0f, -4.572f, 0.0f},
        {180.0f, 0.0f, 4.572f, 0.0f, -4.572f},
    };
    ActiveMan_Assign(0, 0, 9);
    for (const Case &c : cases) {
        g_tweak.turfoSupportRadius = c.radius;
        Holder(9, 0.0f, 0.0f, 0.0f);
        Support_UpdateGrid();
        EXPECT_NEAR(Support_GetRecord(0, 0)->aimPoint.x, c.x0, 1e-3f) << c.radius;
        EXPECT_NEAR(Support_GetRecord(0, 0)->aimPoint.z, c.z0, 1e-3f) << c.radius;
        EXPECT_NEAR(Support_GetRecord(0, 1)->aimPoint.x, c.x1, 1e-3f) << c.radius;
        EXPECT_NEAR(Support_GetRecord(0, 1)->aimPoint.z, c.z1, 1e-3f) << c.radius;
    }
}

// No support men: a keeper holding the ball, a side with exactly two ports,
// play stopped; and a spot off the pitch leaves its record empty.
TEST_F(SupportTest, SidesAndStatesWithoutSupportMen)
{
    ActiveMan_Assign(0, 0, 9);
    Holder(0, -40.0f, 0.0f, 0.0f);
    Support_UpdateGrid();
    EXPECT_EQ(Support_IsSupporterSlot(0), -1);

    Holder(9, 0.0f, 0.0f, 0.0f);
    MatchPhase_SetState(MATCHSTATE_STOPPAGE);
    Support_UpdateGrid();
    EXPECT_EQ(Support_IsSupporterSlot(0), -1);
    MatchPhase_SetState(MATCHSTATE_IN_PLAY);

    Start(2);
    Holder(9, 0.0f, 0.0f, 0.0f);
    Support_UpdateGrid();
    EXPECT_EQ(Support_IsSupporterSlot(0), -1);

    // Running along the touchline, the spots level with him: the one on the
    // outside is off the pitch.
    Start(1);
    ActiveMan_Assign(0, 0, 9);
    Holder(9, 0.0f, 34.0f, 0.0f);
    g_tweak.turfoSupportRadius = 180.0f;
    Support_UpdateGrid();
    EXPECT_EQ(Support_GetRecord(0, 0)->active + Support_GetRecord(0, 1)->active, 1);
}

// The human's own active man is never a support man, even when nearest.
TEST_F(SupportTest, TheHumansOwnManIsNeverASupportMan)
{
    ActiveMan_Assign(0, 0, 3);
    ASSERT_EQ(ActiveMan_GetControlMode(0, 3), CONTROL_HUMAN);
    // Nobody holds the ball; the ball runs towards man 3.
    ActionScene::Place(Man(0, 3), 10.0f, 0.0f, kPi);
    Ball(0.0f, 0.0f, 0.12f, 0.0f); // metres a frame
    Support_UpdateGrid();
    EXPECT_EQ(Support_IsSupporter(0, 3), 0);
}

// Nearest-man search: the keeper is never taken, ties go to the lower slot,
// a support man keeps a 5 % margin on squared distance.
TEST_F(SupportTest, NearestMateSearchTiesAndMargins)
{
    const Vector4 point{0.0f, 0.2f, 0.0f, 1};
    ActionScene::Place(Man(0, 0), 0.0f, 0.0f, 0.0f);
    ActionScene::Place(Man(0, 6), 2.0f, 0.0f, 0.0f);
    ActionScene::Place(Man(0, 7), -2.0f, 0.0f, 0.0f);
    int found = 0, slot = -1;
    float distance = 0.0f;
    Support_FindNearestMate(0, &point, nullptr, &found, &slot, &distance);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(slot, 6);
    EXPECT_FLOAT_EQ(distance, 2.0f);
    // The given man is skipped.
    Support_FindNearestMate(0, &point, Man(0, 6), &found, &slot, &distance);
    EXPECT_EQ(slot, 7);

    // Man 7 a support man 2.05 m away beats man 6 at 2 m (4.2025 x 0.95 < 4).
    ActiveMan_Assign(0, 0, 9);
    Holder(9, 4.572f, 0.0f, 0.0f);
    g_tweak.turfoSupportRadius = 0.0f;
    ActionScene::Place(Man(0, 6), 2.0f, 0.0f, 0.0f);
    ActionScene::Place(Man(0, 7), -2.05f, 0.0f, 0.0f);
    // Frame 1: record 0 takes man 6, whose 5 % then makes him record 1's too.
    Support_UpdateGrid();
    EXPECT_EQ(Support_GetRecord(0, 0)->slot, 6);
    EXPECT_EQ(Support_GetRecord(0, 1)->slot, 6);
}

// Without a holder the first interceptor on the predicted path is taken and
// aimed at his intercept point; the searches ignore the keeper.
TEST_F(SupportTest, LooseBallGoesToTheFirstInterceptor)
{
    ActiveMan_Assign(0, 0, 10);
    ActionScene::Place(Man(0, 4), 12.0f, 0.0f, kPi);
    Ball(0.0f, 0.0f, 0.2f, 0.0f); // metres a frame
    for (int t = 0; t < 2; t++)
        for (int s = 0; s < 11; s++) Footballer_SetBallDistance(Man(t, s), 50.0f);
    Support_UpdateGrid();
    const SupportRecord *r = Support_GetRecord(0, 0);
    int found = 0, slot = -1;
    float ballDistance = 0.0f;
    const int index = Support_FindFirstInterceptor(0, &found, &slot, &ballDistance);
    ASSERT_EQ(found, 1);
    ASSERT_LT(index, 120);
    EXPECT_EQ(r->active, 1);
    EXPECT_EQ(r->slot, slot);
    EXPECT_NE(slot, 0);
    // Aimed at his point on the path, his spot where the ball will be.
    EXPECT_FLOAT_EQ(r->aimPoint.x, BallPath_GetPoint(index)->position.x);
    EXPECT_FLOAT_EQ(r->spot.x, BallPath_GetPoint(18)->position.x);
}

// The opponents hold the ball: a man of ours within 1 m of where the ball
// will be in 18 frames takes control (a 600 ms switch) instead of becoming a
// support man.
TEST_F(SupportTest, AManAtTheBallsPointTakesControlInstead)
{
    ActiveMan_Assign(0, 0, 10);
    ActionScene::Place(Man(1, 9), 0.0f, 0.0f, 0.0f);
    ActionScene::LaunchBall(Vector4{0.3f, 0.11f, 0.0f, 1}, Vector4{0, 0, 0, 0});
    Possession_GiveBallTo(Man(1, 9));
    const Vector4 ahead = BallPath_GetPoint(18)->position;
    ActionScene::Place(Man(0, 6), ahead.x + 0.5f, ahead.z, kPi);
    ActionScene::Place(Man(0, 10), ahead.x + 20.0f, ahead.z, kPi);
    Support_UpdateGrid();
    EXPECT_EQ(ActiveMan_GetMan(0, 0), 6);
    EXPECT_EQ(Support_GetRecord(0, 0)->active, 0);
    EXPECT_EQ(Support_IsSupporter(0, 6), 0);

    // Farther than 1 m he is the support man, aimed down the path.
    ActiveMan_Assign(0, 0, 10);
    ActionScene::Place(Man(0, 6), ahead.x + 3.0f, ahead.z, kPi);
    Support_UpdateGrid();
    EXPECT_EQ(ActiveMan_GetMan(0, 0), 10);
    EXPECT_EQ(Support_IsSupporter(0, 6), 1);
}

// The home frame index: 1 at the ball, F at R metres or more, always
// within the path, and R = 0 gives 1.
TEST_F(SupportTest, HomeFrameIndexStaysOnThePath)
{
    struct Case {
        float radius;
        int frames;
        float distance;
        int expect;
    } cases[] = {
        {10.0f, 20, 0.0f, 1},  {10.0f, 20, 5.0f, 10},   {10.0f, 20, 10.0f, 20}, {10.0f, 20, 40.0f, 20},
        {0.0f, 20, 5.0f, 1},   {10.0f, 300, 40.0f, 127}, {10.0f, 0, 5.0f, 1},
    };
    Footballer *f = Man(0, 5);
    for (const Case &c : cases) {
        g_tweak.autoHomeRadius = c.radius;
        g_tweak.oppositionHomeFutureFrames = c.frames;
        Footballer_SetBallDistance(f, c.distance);
        EXPECT_EQ(Support_HomeFrameIndex(f), c.expect) << c.radius << " " << c.frames << " " << c.distance;
    }
}

TEST(SupportCandidates, FiveFixedPointsMirroredInXOnly)
{
    const float xs[5] = {36, 31, 31, 30, 30}, zs[5] = {0, -10, 10, -20, 20};
    for (int c = 0; c < 5; c++) {
        for (int s : {1, -1}) {
            const Vector4 p = Support_BallIntoSpaceCandidate(c, s);
            EXPECT_FLOAT_EQ(p.x, s * xs[c]);
            EXPECT_FLOAT_EQ(p.z, zs[c]);
            EXPECT_FLOAT_EQ(p.y, 0.2f);
        }
    }
}

// The ball into space needs a computer holder in the band between the
// "Max Ball Into Space Distance" and 27.5 m, facing forward.
TEST_F(SupportTest, BallIntoSpaceOnlyForAComputerHolderInTheBand)
{
    Start(0); // computer against computer
    struct Case {
        float x, heading;
        bool may;
    } cases[] = {
        {27.6f, 0.0f, false}, {4.9f, 0.0f, false}, {20.0f, 1.6f, false}, {-10.0f, 0.0f, false}, {20.0f, 0.0f, true},
    };
    for (const Case &c : cases) {
        Holder(9, c.x, 0.0f, c.heading);
        HolderWatch_Update();
        Vector4 p{};
        const bool got = Support_BallIntoSpaceTarget(&p);
        if (!c.may) {
            EXPECT_FALSE(got) << c.x << " " << c.heading;
        } else if (got) {
            // Never a candidate within 8 m of the ball.
            const Vector4 *ball = &ActionScene::Ball()->position;
            EXPECT_GT(std::hypot(p.x - ball->x, p.z - ball->z), 8.0f);
        }
    }
}

} // namespace
