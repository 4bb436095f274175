// Zones of the men: rectangles round the shape spots, bounded sideways by
// linked men of compatible lines and lengthways by linked men of other
// lines, opened at the edges of the team.
#include "Core/system/CRand.h"
#include "game/ai/TeamRoles.h"
#include "game/ai/TeamShape.h"
#include "game/ai/ZoneAI.h"
#include "game/common/Tweak.h"
#include "game/data/MatchInfo.h"
#include "game/data/TeamSheet.h"
#include "game/match/Ball.h"
#include "game/match/BallPath.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"
#include "tests/Core/math/MathTestSupport.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr float kHalfLength = 52.46f;
constexpr float kHalfWidth = 34.8025f;

struct Box {
    float xMin, xMax, zMin, zMax;
};

class ZoneAITest : public testing::Test {
protected:
    void SetUp() override
    {
        MathTest_Start();
        TeamSheet_ResetDefaults();
        MatchInfo_ResetPorts();
        CRand_Seed(3);
        MatchEntities_InitMatch();
        for (int t = 0; t < 2; t++)
            if (MatchEntities_GetActiveRoutine(t)) MatchEntities_ApplyRoutine(t, MatchEntities_GetActiveRoutine(t));
        MatchPhase_Reset();
        TeamShape_Init();
        halvek = g_tweak.halvekFormations;
        g_tweak.halvekFormations = 0;
        FrameTiming_Init();
        Possession_Init();
        BallPath_Init();
        MatchPhase_SetState(MATCHSTATE_IN_PLAY);
        for (int i = 0; i < 1000 && Possession_GetLooseTime() <= 1000; i++) Possession_Update();
        MatchEntities_SetFormation(0, 0, 0);
        MatchEntities_SetFormation(1, 0, 0);
        TeamShape_InitRecords();
        PlaceBall(0.0f, 0.0f);
        TeamRoles_Init();
        ZoneAI_Init();
    }
    void TearDown() override
    {
        g_tweak.halvekFormations = halvek;
        Possession_Init();
        MatchPhase_Reset();
        TestEngine_Stop();
    }
    // The ball at a point and every man on his spot for it.
    static void PlaceBall(float x, float z)
    {
        BallState *ball = MatchEntities_GetBall();
        ball->position = Vector4{x, 0.11f, z, 1.0f};
        ball->velocity = Vector4{0.0f, 0.0f, 0.0f, 0.0f};
        BallPath_Predict(ball);
        // The reaction gates let a man's spot move only 0.05 from him a pass.
        for (int pass = 0; pass < 60; pass++)
            for (int t = 0; t < 2; t++) {
                TeamShape_Rebuild(t);
                for (int m = 0; m < 11; m++) {
                    Vector4 spot = Spot(t, m);
                    Footballer_SetPosition(MatchEntities_GetMan(t, m), &spot);
                }
            }
    }
    static Vector4 Spot(int team, int man)
    {
        Vector4 s;
        TeamShape_GetManSpot(&s, team, man);
        s.y = 0.0f;
        return s;
    }
    static Box Zone(int team, int man)
    {
        Vector4 a, d;
        ZoneAI_GetCorner(&a, team, man, ZONEAI_CORNER_XMAX_ZMAX);
        ZoneAI_GetCorner(&d, team, man, ZONEAI_CORNER_XMIN_ZMIN);
        return Box{d.x, a.x, d.z, a.z};
    }
    int halvek = 0;
};

TEST(ZoneAILines, CompatibilityByGroupRunsOneWay)
{
    struct Case {
        int g, h, compatible;
    } cases[] = {
        {2, 3, 1}, {3, 2, 0}, {2, 2, 1}, {3, 3, 1}, {1, 4, 1}, {2, 6, 0},  // the back line
        {4, 2, 1}, {4, 6, 1}, {4, 3, 0}, {6, 4, 1}, {7, 5, 1}, {5, 8, 0},  // wing-backs and midfield
        {8, 8, 1}, {8, 10, 0}, {9, 10, 1}, {10, 9, 1}, {10, 8, 0},          // attack
        {0, 0, 1}, {0, 2, 0}, {11, 11, 1},
    };
    for (const Case &c : cases) EXPECT_EQ(ZoneAI_AreLinesCompatible(c.g, c.h), c.compatible) << c.g << " " << c.h;
}

TEST_F(ZoneAITest, CentreBackReachesHisNeighboursAndTheMidfieldInFront)
{
    // Shape 0, team 0 attacking +x: centre-back 2 between full-back 1 (a
    // compatible line for him) and centre-back 3, midfielders 5, 6 and 7 in
    // front, his own goal line behind.
    const Box z = Zone(0, 2);
    const Vector4 s = Spot(0, 2);
    EXPECT_FLOAT_EQ(z.zMax, Spot(0, 1).z);
    EXPECT_FLOAT_EQ(z.zMin, Spot(0, 3).z);
    EXPECT_FLOAT_EQ(z.xMax, std::min({Spot(0, 5).x, Spot(0, 6).x, Spot(0, 7).x}));
    EXPECT_FLOAT_EQ(z.xMin, -kHalfLength);
    EXPECT_GT(z.xMax, s.x);
    EXPECT_EQ(ZoneAI_IsManInOwnZone(0, 2), 1);
    const Vector4 edge = {z.xMax, 0.0f, z.zMin, 1.0f};
    EXPECT_EQ(ZoneAI_IsInZone(&edge, 0, 2), 1);
    const Vector4 past = {z.xMax + 0.01f, 0.0f, s.z, 1.0f};
    EXPECT_EQ(ZoneAI_IsInZone(&past, 0, 2), 0);
}

TEST_F(ZoneAITest, WithoutACompatibleNeighbourTheZoneHasNoWidthOnThatSide)
{
    // Full-back 1 counts centre-back 2 as another line: the touchline side is
    // open (first in line), the inside stops at his own spot.
    const Box z = Zone(0, 1);
    const Vector4 s = Spot(0, 1);
    EXPECT_FLOAT_EQ(z.zMax, kHalfWidth);
    EXPECT_FLOAT_EQ(z.zMin, s.z);
    // Centre-back 3 is bounded on both sides (2 and 4); full-back 4 ends the
    // line at the other touchline.
    EXPECT_FLOAT_EQ(Zone(0, 4).zMin, -kHalfWidth);
    EXPECT_FLOAT_EQ(Zone(0, 4).zMax, Spot(0, 4).z);
    const Vector4 inside = {s.x, 0.0f, s.z - 0.01f, 1.0f};
    EXPECT_EQ(ZoneAI_IsInZone(&inside, 0, 1), 0);
}

TEST_F(ZoneAITest, EdgesOfTheTeamOpenToTheGoalLines)
{
    // Strikers reach the attacked goal line, the keeper and back line their
    // own; for team 1, attacking -x, the same in mirror.
    EXPECT_FLOAT_EQ(Zone(0, 9).xMax, kHalfLength);
    EXPECT_FLOAT_EQ(Zone(0, 0).xMin, -kHalfLength);
    EXPECT_FLOAT_EQ(Zone(1, 9).xMin, -kHalfLength);
    EXPECT_FLOAT_EQ(Zone(1, 0).xMax, kHalfLength);
    // Team 1's shape is team 0's turned round: so are the zones, with the
    // first corner still the largest x and z.
    for (int m = 0; m < 11; m++) {
        const Box a = Zone(0, m), b = Zone(1, m);
        EXPECT_NEAR(a.xMax, -b.xMin, 1e-3f) << m;
        EXPECT_NEAR(a.xMin, -b.xMax, 1e-3f) << m;
        EXPECT_NEAR(a.zMax, -b.zMin, 1e-3f) << m;
        EXPECT_NEAR(a.zMin, -b.zMax, 1e-3f) << m;
        EXPECT_LE(b.xMin, b.xMax) << m;
        EXPECT_LE(b.zMin, b.zMax) << m;
        EXPECT_EQ(ZoneAI_IsManInOwnZone(1, m), 1) << m;
    }
}

TEST_F(ZoneAITest, StrikerZoneOnOneSideStretchesToTheAxis)
{
    // With the ball near the touchline both strikers' spots lie at z > 0:
    // the first is bounded inside by the second, and stretched to z = 0.
    PlaceBall(0.0f, 30.0f);
    ZoneAI_Init();
    ASSERT_GT(Spot(0, 10).z, 0.0f);
    ASSERT_GT(Spot(0, 9).z, Spot(0, 10).z);
    EXPECT_FLOAT_EQ(Zone(0, 9).zMin, 0.0f);
    EXPECT_FLOAT_EQ(Zone(0, 9).zMax, kHalfWidth);
    EXPECT_FLOAT_EQ(Zone(0, 10).zMin, -kHalfWidth);
    EXPECT_FLOAT_EQ(Zone(0, 10).zMax, Spot(0, 9).z);
    // A midfielder's zone is not stretched.
    EXPECT_GT(Zone(0, 5).zMin, 0.0f);
}

TEST_F(ZoneAITest, UpdateRebuildsOneTeamPerFrame)
{
    const Box before0 = Zone(0, 6), before1 = Zone(1, 6);
    PlaceBall(30.0f, -20.0f);
    ASSERT_EQ(ZoneAI_GetNextTeam(), 0);
    ZoneAI_Update();
    EXPECT_NE(Zone(0, 6).xMax, before0.xMax);
    EXPECT_EQ(Zone(1, 6).xMax, before1.xMax);
    EXPECT_EQ(ZoneAI_GetNextTeam(), 1);
    ZoneAI_Update();
    EXPECT_NE(Zone(1, 6).xMax, before1.xMax);
    EXPECT_EQ(ZoneAI_GetNextTeam(), 0);
    // A man who is not active keeps the zone of his last build.
    const Box kept = Zone(0, 7);
    MatchEntities_SetManActive(ManRef{0, 7}, 0);
    TeamShape_InitRecords();
    PlaceBall(-30.0f, 20.0f);
    ZoneAI_Update();
    EXPECT_EQ(Zone(0, 7).xMax, kept.xMax);
    EXPECT_EQ(Zone(0, 7).zMin, kept.zMin);
}

} // namespace
