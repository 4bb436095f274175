#include "Core/system/CRand.h"
#include "game/ai/PlayerAI.h"
#include "game/ai/TeamShape.h"
#include "game/match/Attributes.h"
#include "game/data/MatchInfo.h"
#include "game/data/TeamSheet.h"
#include "game/match/Footballer.h"
#include "game/match/FrameTiming.h"
#include "game/match/MatchEntities.h"
#include "game/common/Tweak.h"
#include "game/match/Ball.h"
#include "game/match/BallPath.h"
#include "game/match/MatchPhase.h"
#include "game/match/Possession.h"
#include "tests/Core/math/MathTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The shape tables as written down, row by row.
const char *kRoles[12] = {
    "0 1 3 3 1 7 6 6 7 9 9",   "0 1 3 3 1 6 6 10 9 9 10", "0 1 3 3 1 6 6 8 10 9 10", "0 1 3 3 1 7 6 6 7 8 9",
    "0 3 3 3 5 5 7 6 7 9 9",   "0 1 3 3 1 2 7 6 6 7 9",   "0 3 3 3 7 6 6 7 10 9 10", "0 1 3 3 3 1 2 6 6 6 9",
    "0 1 3 3 1 2 6 6 10 9 10", "0 1 3 3 1 2 6 6 8 9 9",   "0 1 3 1 2 7 6 6 7 9 9",   "0 3 3 3 5 5 8 10 9 9 10",
};
const char *kGroups[12] = {
    "0 3 2 2 3 7 6 6 7 10 10", "0 3 2 2 3 6 6 9 10 10 9", "0 3 2 2 3 6 6 8 9 10 9",  "0 3 2 2 3 7 6 6 7 8 10",
    "0 2 2 2 5 5 7 6 7 10 10", "0 3 2 2 3 1 7 6 6 7 10",  "0 2 2 2 7 6 6 7 9 10 9",  "0 3 2 2 2 3 1 6 6 6 10",
    "0 3 2 2 3 1 6 6 9 10 9",  "0 3 2 2 3 1 6 6 8 10 10", "0 3 2 3 1 7 6 6 7 10 10", "0 2 2 2 5 5 8 9 10 10 9",
};
const char *kLines[12] = {
    "0: 0; 2: 1 2 3 4; 3: 1 2 3 4; 6: 5 6 7 8; 7: 5 6 7 8; 10: 9 10",
    "0: 0; 2: 1 2 3 4; 3: 1 2 3 4; 6: 5 6; 9: 7 8 9 10; 10: 7 8 9 10",
    "0: 0; 2: 1 2 3 4; 3: 1 2 3 4; 6: 5 6; 8: 7; 9: 8 9 10; 10: 8 9 10",
    "0: 0; 2: 2 3 4 1; 3: 2 3 4 1; 6: 6 7 8 5; 7: 6 7 8 5; 8: 9; 10: 10",
    "0: 0; 2: 1 2 3; 5: 6 4 7 5 8; 6: 6 4 7 5 8; 7: 6 4 7 5 8; 10: 9 10",
    "0: 0; 1: 1 2 5 3 4; 2: 1 2 5 3 4; 3: 1 2 5 3 4; 6: 6 7 8 9; 7: 6 7 8 9; 10: 10",
    "0: 0; 2: 1 2 3; 6: 4 5 6 7; 7: 4 5 6 7; 9: 8 9 10; 10: 8 9 10",
    "0: 0; 1: 1 2 3 6 4 5; 2: 1 2 3 6 4 5; 3: 1 2 3 6 4 5; 6: 7 8 9; 9: 10; 10: 10",
    "0: 0; 1: 1 2 5 3 4; 2: 1 2 5 3 4; 3: 1 2 5 3 4; 6: 6 7; 9: 8 9 10; 10: 8 9 10",
    "0: 0; 1: 1 2 5 3 4; 2: 1 2 5 3 4; 3: 1 2 5 3 4; 6: 6 7; 7: 6 7; 8: 8; 10: 9 10",
    "0: 0; 1: 4; 2: 1 2 3; 3: 1 2 3; 6: 5 6 7 8; 7: 5 6 7 8; 10: 9 10",
    "0: 0; 2: 1 2 3; 5: 4 5; 8: 6; 9: 7 8 9 10; 10: 7 8 9 10",
};

std::vector<int> Ints(const std::string &text)
{
    std::istringstream in(text);
    std::vector<int> out;
    int v;
    while (in >> v) out.push_back(v);
    return out;
}

class TeamShapeTest : public testing::Test {
protected:
    void SetUp() override
    {
        TeamSheet_ResetDefaults();
        MatchInfo_ResetPorts();
        CRand_Seed(3);
        MatchEntities_InitMatch();
        // A routine left on by an earlier test would bend every spot.
        for (int t = 0; t < 2; t++)
            if (MatchEntities_GetActiveRoutine(t)) MatchEntities_ApplyRoutine(t, MatchEntities_GetActiveRoutine(t));
        MatchPhase_Reset();
        TeamShape_Init();
        SetFormation(0, 0);
        SetFormation(1, 0);
    }
    static void SetFormation(int team, int formation)
    {
        MatchEntities_SetFormation(team, formation, 0);
        TeamShape_InitRecords();
    }
};

} // namespace

TEST(TeamShapeTables, MatchTheWrittenShapes)
{
    for (int shape = 0; shape < 12; shape++) {
        EXPECT_EQ(std::vector<int>(kShapeRoleTable[shape], kShapeRoleTable[shape] + 11), Ints(kRoles[shape])) << shape;
        EXPECT_EQ(std::vector<int>(kShapeRoleTable[12 + shape], kShapeRoleTable[12 + shape] + 11), Ints(kGroups[shape]))
            << shape;
        int expected[11][6];
        for (auto &g : expected)
            for (int &v : g) v = -1;
        std::istringstream in(kLines[shape]);
        std::string part;
        while (std::getline(in, part, ';')) {
            auto colon = part.find(':');
            int group = std::stoi(part.substr(0, colon));
            std::vector<int> slots = Ints(part.substr(colon + 1));
            for (size_t i = 0; i < slots.size(); i++) expected[group][i] = slots[i];
        }
        for (int g = 0; g < 11; g++)
            for (int i = 0; i < 6; i++) EXPECT_EQ(kShapeLineTable[shape][g][i], expected[g][i]) << shape << " " << g;
        // Every role belongs to one group in every shape.
        const int groupOfRole[11] = {0, 3, 1, 2, -1, 5, 6, 7, 8, 10, 9};
        for (int slot = 0; slot < 11; slot++)
            EXPECT_EQ(kShapeRoleTable[12 + shape][slot], groupOfRole[kShapeRoleTable[shape][slot]]) << shape << slot;
    }
}

TEST_F(TeamShapeTest, LineEndsFollowTheShapesOrder)
{
    SetFormation(0, 3);
    // Shape 3's back line lists slots 2, 3, 4, 1.
    EXPECT_EQ(TeamShape_GetLineFirstMan(0, 2), TeamShape_GetManInSlot(0, 2));
    EXPECT_EQ(TeamShape_GetLineLastMan(0, 2), TeamShape_GetManInSlot(0, 1));
    EXPECT_EQ(TeamShape_CountLineMen(0, 2), 4);
    EXPECT_EQ(TeamShape_GetShapeLineFirst(3, 2), 2);
    EXPECT_EQ(TeamShape_GetShapeLineLast(3, 2), 1);
    EXPECT_EQ(TeamShape_CountShapeLine(3, 2), 4);
    EXPECT_EQ(TeamShape_CountShapeLine(3, 4), 0);
    EXPECT_EQ(TeamShape_GetLineFirstMan(0, 4), -1);
}

TEST_F(TeamShapeTest, ASentOffManLeavesEveryLine)
{
    EXPECT_EQ(TeamShape_CountLineMen(0, 2), 4);
    MatchEntities_SetManActive(ManRef{0, 2}, 0);
    TeamShape_InitRecords();
    EXPECT_EQ(TeamShape_CountLineMen(0, 2), 3);
    EXPECT_EQ(TeamShape_CountLineMen(0, 3), 3);
    int line[6];
    TeamShape_GetLine(line, 0, 2);
    EXPECT_EQ(std::vector<int>(line, line + 6), (std::vector<int>{1, -1, 3, 4, -1, -1}));
    EXPECT_EQ(TeamShape_GetActiveRole(0, 2), kTeamShapeNoRole);
    EXPECT_EQ(TeamShape_GetRole(0, 2), 3);
    EXPECT_EQ(TeamShape_CountDefenders(0), 3);
    EXPECT_EQ(TeamShape_CountMidfielders(0), 4);
    // The index counts partners, so it skips the gap; the next and previous
    // men are read at that index in the line as stored.
    EXPECT_EQ(TeamShape_GetLineIndex(0, 3), 2);
    EXPECT_EQ(TeamShape_GetPreviousInLine(0, 3), 1);
    EXPECT_EQ(TeamShape_GetNextInLine(0, 1), -1);
}

TEST_F(TeamShapeTest, LineNeighboursAndPartners)
{
    EXPECT_EQ(TeamShape_GetLineIndex(0, 1), 1);
    EXPECT_EQ(TeamShape_GetPreviousInLine(0, 1), -1);
    EXPECT_EQ(TeamShape_GetNextInLine(0, 1), 2);
    EXPECT_EQ(TeamShape_GetLineIndex(0, 3), 3);
    EXPECT_EQ(TeamShape_GetPreviousInLine(0, 3), 2);
    EXPECT_EQ(TeamShape_GetNextInLine(0, 4), -1);
    EXPECT_EQ(TeamShape_AreLineNeighbours(0, 2, 3), 1);
    EXPECT_EQ(TeamShape_AreLineNeighbours(0, 1, 3), 0);
    int out[6];
    EXPECT_EQ(TeamShape_ListGroupPartners(out, 0, 5), 1); // slots 5 and 8 are wide midfielders
    EXPECT_EQ(out[0], 8);
    EXPECT_EQ(TeamShape_ListGroupMen(out, 0, 5), 2);
    EXPECT_EQ(TeamShape_ArePartners(0, 1, 1), 1);
    MatchEntities_SetManActive(ManRef{0, 4}, 0);
    TeamShape_InitRecords();
    EXPECT_EQ(TeamShape_ArePartners(0, 1, 4), 0);
}

TEST_F(TeamShapeTest, SlotMapRefusesOutOfRangeValues)
{
    const int bad[][3] = {{2, 0, 5}, {0, 11, 5}, {-1, 0, 5}, {0, -1, 5}, {0, 0, -1}, {0, 0, 11}};
    for (const auto &b : bad) {
        TeamShape_SetSlot(b[0], b[1], b[2]);
        for (int t = 0; t < 2; t++)
            for (int m = 0; m < 11; m++) EXPECT_EQ(TeamShape_GetSlot(t, m), m);
    }
    EXPECT_EQ(TeamShape_GetSlot(-1, 0), -1);
    EXPECT_EQ(TeamShape_GetSlot(0, -1), -1);
    EXPECT_EQ(TeamShape_GetManInSlot(0, -1), -1);
    EXPECT_EQ(TeamShape_GetManInSlot(-1, 0), -1);
    TeamShape_SwapSlots(0, 1, 9);
    EXPECT_EQ(TeamShape_GetSlot(0, 1), 9);
    EXPECT_EQ(TeamShape_GetManInSlot(0, 1), 9);
    EXPECT_EQ(TeamShape_GetRole(0, 1), 9);
    EXPECT_EQ(TeamShape_GetActiveRole(0, 9), 1);
}

TEST_F(TeamShapeTest, AFormationOutsideTheTablesReadsAsShapeZero)
{
    for (int formation : {12, 13, -1, 99}) {
        SetFormation(1, formation);
        EXPECT_EQ(TeamShape_GetShapeIndex(1), 0) << formation;
        for (int m = 0; m < 11; m++) {
            EXPECT_EQ(TeamShape_GetRole(1, m), kShapeRoleTable[0][m]);
            EXPECT_EQ(TeamShape_GetPositionGroup(1, m), kShapeRoleTable[12][m]);
        }
        EXPECT_EQ(TeamShape_CountLineMen(1, 10), 2);
    }
}

TEST_F(TeamShapeTest, ListsMenByRoleAndTheWidestDefenders)
{
    int out[11];
    EXPECT_EQ(TeamShape_ListMenWithRole(out, 9, 0), 2);
    EXPECT_EQ(out[0], 9);
    EXPECT_EQ(out[1], 10);
    EXPECT_EQ(out[2], -1);
    EXPECT_TRUE(TeamShape_IsDefenderRole(4));
    EXPECT_FALSE(TeamShape_IsDefenderRole(5));
    EXPECT_TRUE(TeamShape_IsMidfieldRole(5));
    EXPECT_TRUE(TeamShape_IsForwardRole(10));
    // Shape 4: slots 4 and 5 are defensive midfielders (role 5), in the scan.
    SetFormation(0, 4);
    const float zs[11] = {0, 1, 2, -3, 20, -25, 30, 0, 0, 0, 0};
    for (int m = 0; m < 11; m++) {
        Vector4 p = {-20.0f, 0.0f, zs[m], 1.0f};
        Footballer_SetPosition(MatchEntities_GetMan(0, m), &p);
    }
    TeamShape_FindWidestDefenders(0);
    EXPECT_EQ(TeamShape_GetWidestDefender(0, 0), 4);
    EXPECT_EQ(TeamShape_GetWidestDefender(0, 1), 5);
    // With nobody wide of the middle, the old values stay.
    for (int m = 0; m < 11; m++) {
        Vector4 p = {-20.0f, 0.0f, 0.0f, 1.0f};
        Footballer_SetPosition(MatchEntities_GetMan(0, m), &p);
    }
    TeamShape_FindWidestDefenders(0);
    EXPECT_EQ(TeamShape_GetWidestDefender(0, 0), 4);
    EXPECT_EQ(TeamShape_GetWidestDefender(0, 1), 5);
}

// The spot tests run with the ball loose for more than a second (every man
// may follow the shape) and no formation targets.
class TeamShapeSpotTest : public TeamShapeTest {
protected:
    void SetUp() override
    {
        MathTest_Start();
        TeamShapeTest::SetUp();
        halvek = g_tweak.halvekFormations;
        g_tweak.halvekFormations = 0;
        FrameTiming_Init();
        Possession_Init();
        BallPath_Init(); // no predicted path: the shapes follow the ball itself
        MatchPhase_SetState(MATCHSTATE_IN_PLAY);
        LooseFor(1000);
    }
    // Frames of a loose ball until more than `ms` have passed.
    static void LooseFor(int ms)
    {
        for (int i = 0; i < 1000 && Possession_GetLooseTime() <= ms; i++) Possession_Update();
        ASSERT_GT(Possession_GetLooseTime(), ms);
    }
    void TearDown() override
    {
        g_tweak.halvekFormations = halvek;
        TeamShape_SetAttackOverride(0, 0);
        Possession_Init();
        MatchPhase_Reset();
        TestEngine_Stop();
    }
    static void PlaceBall(float x, float z)
    {
        BallState *ball = MatchEntities_GetBall();
        ball->position = Vector4{x, 0.11f, z, 1.0f};
        ball->velocity = Vector4{0.0f, 0.0f, 0.0f, 0.0f};
        BallPath_Predict(ball);
    }
    static void Place(int team, int man, float x, float z)
    {
        Vector4 p = {x, 0.0f, z, 1.0f};
        Footballer_SetPosition(MatchEntities_GetMan(team, man), &p);
    }
    // Every man stands on his spot, so no gap or distance skews the shape.
    static void Settle()
    {
        // The reaction gates let a man's spot move only 0.05 from him a pass.
        for (int pass = 0; pass < 60; pass++)
            for (int t = 0; t < 2; t++) {
                TeamShape_Rebuild(t);
                for (int m = 0; m < 11; m++) {
                    Vector4 spot;
                    TeamShape_GetManSpot(&spot, t, m);
                    Place(t, m, spot.x, spot.z);
                }
            }
    }
    int halvek = 0;
};

TEST(TeamShapeCurves, DepthCurvesAtTheirPoints)
{
    TeamShape_Init();
    struct Case {
        int group, out;
        float u, depth;
    } cases[] = {
        {2, 1, 0.0f, -0.87f},          // -1 from the curve, up to the group's minimum
        {6, 0, 0.75f, 0.538124275f},   // halfway from c1 to c2, inside the maximum 0.55
        {6, 0, 1.0f, 0.55f},           // c2 cut to the maximum
        {3, 0, 0.5f, -0.0368757173f},  // c1
        {5, 1, 0.5f, -0.311f},         // c1 without the ball
        {10, 1, 0.0f, -0.25f},         // c0 -0.45 up to the minimum
        {0, 0, 0.25f, -0.95f},         // keeper: halfway from c0 to c1
    };
    for (const Case &c : cases)
        EXPECT_NEAR(TeamShape_GetCurveDepth(c.group, c.out, c.u), c.depth, 1e-5f) << c.group << " " << c.u;
    const float changed[8] = {0, 0, 0, 0.5f, 0.5f, 0.5f, -1, 1};
    TeamShape_SetDepthCurve(6, changed);
    EXPECT_FLOAT_EQ(TeamShape_GetCurveDepth(6, 1, 0.3f), 0.5f);
    TeamShape_Init(); // the defaults come back
    EXPECT_NEAR(TeamShape_GetCurveDepth(6, 0, 0.75f), 0.538124275f, 1e-5f);
}

TEST_F(TeamShapeSpotTest, BackLineDropsToItsMinimumWithTheBallOnItsGoalLineForBothEnds)
{
    // Team 0 attacks +x, team 1 -x: the ball on each one's own goal line.
    for (int team = 0; team < 2; team++) {
        const float sign = MatchEntities_GetAttackSign(team) > 0 ? 1.0f : -1.0f;
        PlaceBall(-52.46f * sign, 0.0f);
        Settle();
        Vector4 spot;
        TeamShape_GetManSpot(&spot, team, 2); // shape 0, slot 2: a centre-back
        EXPECT_NEAR(spot.x, -45.64f * sign, 0.01f) << team;
        EXPECT_LT(std::fabs(spot.z), 34.8025f * 0.7f + 0.01f) << team;
    }
}

TEST_F(TeamShapeSpotTest, SpotsMirrorWithTheAttackSign)
{
    // The ball on the centre spot: team 1's shape is team 0's turned round.
    PlaceBall(0.0f, 0.0f);
    Settle();
    for (int m = 0; m < 11; m++) {
        Vector4 a, b;
        TeamShape_GetManSpot(&a, 0, m);
        TeamShape_GetManSpot(&b, 1, m);
        EXPECT_NEAR(a.x, -b.x, 0.01f) << m;
        EXPECT_NEAR(a.z, -b.z, 0.01f) << m;
    }
    Vector4 keeper, back, striker;
    TeamShape_GetManSpot(&keeper, 0, 0);
    TeamShape_GetManSpot(&back, 0, 2);
    TeamShape_GetManSpot(&striker, 0, 9);
    EXPECT_LT(keeper.x, back.x);
    EXPECT_LT(back.x, striker.x);
    // The back four spread in line order: the first man takes the +z end.
    Vector4 first, last;
    TeamShape_GetManSpot(&first, 0, 1);
    TeamShape_GetManSpot(&last, 0, 4);
    EXPECT_GT(first.z, last.z);
}

TEST_F(TeamShapeSpotTest, PlaceInLineGivesTheWidth)
{
    const Vector4 centre = {0.0f, 0.0f, 0.0f, 1.0f};
    // A line of two (shape 0's forwards) stands at 2/5 and 3/5.
    EXPECT_FLOAT_EQ(TeamShape_GetWidth(&centre, 10, 0, 0.0f, 1, 0, 9, 0, 0), 0.4f);
    EXPECT_FLOAT_EQ(TeamShape_GetWidth(&centre, 10, 0, 0.0f, 1, 0, 10, 0, 0), 0.6f);
    // A line of six (shape 7's back line 1 2 3 6 4 5): its third and fourth
    // men share the middle.
    SetFormation(0, 7);
    EXPECT_FLOAT_EQ(TeamShape_GetWidth(&centre, 1, 0, 0.0f, 1, 0, 3, 0, 0), 0.5f);
    EXPECT_FLOAT_EQ(TeamShape_GetWidth(&centre, 1, 0, 0.0f, 1, 0, 6, 0, 0), 0.5f);
    EXPECT_FLOAT_EQ(TeamShape_GetWidth(&centre, 1, 0, 0.0f, 1, 0, 1, 0, 0), 1.0f / 7.0f);
    // The ball's side bends the line towards it: w - w(1 - w)k.
    const Vector4 wide = {0.0f, 0.0f, 34.8025f, 1.0f};
    EXPECT_FLOAT_EQ(TeamShape_GetWidth(&wide, 1, 0, 0.0f, 1, 0, 3, 0, 0), 0.25f);
}

TEST_F(TeamShapeSpotTest, WideMidfielderOnTheBallSideTakesTheForwardsDepth)
{
    PlaceBall(0.0f, 34.8025f);
    Settle();
    TeamShape_SetAttackOverride(1, 1); // every team counts as in possession
    const Vector4 r = {0.0f, 0.0f, 34.8025f, 1.0f};
    // Man 5 leads shape 0's wide-midfield line and so stands at +z, the
    // ball's side: the forwards' curve at u = 0.5. Man 8 is away from it.
    EXPECT_NEAR(TeamShape_GetDepth(&r, 7, 0, 0, 5, 0, 1), 0.375f, 1e-5f);
    EXPECT_NEAR(TeamShape_GetDepth(&r, 7, 0, 0, 8, 0, 1), 0.113124289f, 1e-5f);
    // Out of possession the far wide man drops halfway to the attacking
    // midfielders' curve.
    TeamShape_SetAttackOverride(1, 0);
    EXPECT_NEAR(TeamShape_GetDepth(&r, 7, 1, 0, 8, 0, 1), (-0.269f - 0.025f) * 0.5f, 1e-5f);
}

TEST_F(TeamShapeSpotTest, SpotSlidesFromTheMansDepthAfterAGainOfPossession)
{
    PlaceBall(0.0f, 0.0f);
    Settle();
    Place(0, 9, -10.0f, 0.0f);
    Possession_GiveBallTo(MatchEntities_GetMan(0, 1));
    TeamShape_SetSettledTeam(0);
    const Vector4 r = {0.0f, 0.0f, 0.0f, 1.0f};
    const float own = -10.0f / 52.46f;
    const float target = 0.375f; // the forwards' in-possession c1
    EXPECT_NEAR(TeamShape_GetDepth(&r, 10, 0, 0, 9, 0, 1), own, 1e-5f);
    for (int i = 0; i < 10 && Possession_GetHoldTime() < 100; i++) Possession_Update();
    const float t = Possession_GetHoldTime() * 0.005f;
    ASSERT_LT(t, 1.0f);
    EXPECT_NEAR(TeamShape_GetDepth(&r, 10, 0, 0, 9, 0, 1), own + t * (target - own), 1e-5f);
    for (int i = 0; i < 10 && Possession_GetHoldTime() < 200; i++) Possession_Update();
    EXPECT_NEAR(TeamShape_GetDepth(&r, 10, 0, 0, 9, 0, 1), target, 1e-5f);
}

TEST_F(TeamShapeSpotTest, ReactionGateHoldsAManAfterTheBallGoesLoose)
{
    Possession_Init(); // loose for no time at all
    EXPECT_EQ(TeamShape_MayReact(6, 0, 6, 1, 0.5f), 0);
    LooseFor(1000);
    EXPECT_EQ(TeamShape_MayReact(6, 0, 6, 1, 0.5f), 1);
    // Forwards out of possession hold in open play; back and holding
    // midfielders hold in possession for small changes only.
    EXPECT_EQ(TeamShape_MayReact(10, 0, 9, 1, 0.5f), 0);
    EXPECT_EQ(TeamShape_MayReact(2, 0, 2, 0, 0.05f), 0);
    EXPECT_EQ(TeamShape_MayReact(2, 0, 2, 0, 0.2f), 1);
}

TEST_F(TeamShapeSpotTest, ForwardsOfRoutineOneStayInTheAttackedHalf)
{
    // With the ball deep in team 0's half its forwards' spots come back past
    // the centre line; routine 1 stops them there.
    PlaceBall(-50.0f, 0.0f);
    Settle();
    Vector4 spot;
    TeamShape_GetManSpot(&spot, 0, 9);
    ASSERT_LT(spot.x, 0.0f);
    const int slot = MatchEntities_FindRoutineSlot(0, 1);
    ASSERT_GE(slot, 0) << "the default team sheet holds routine 1";
    MatchEntities_ApplyRoutineSlot(0, slot);
    ASSERT_TRUE(MatchEntities_IsActiveRoutine(0, 1));
    TeamShape_Rebuild(0);
    TeamShape_GetManSpot(&spot, 0, 9);
    EXPECT_FLOAT_EQ(spot.x, 0.0f);
}

TEST_F(TeamShapeSpotTest, RoutineSevenSwapsTheForwardsEndsOrMiddle)
{
    // In possession (every team, by the override) the forwards follow the
    // shape at once. Two forwards (shape 0): first and last change spots.
    TeamShape_SetAttackOverride(1, 1);
    PlaceBall(10.0f, 5.0f);
    Settle();
    Vector4 a, b, a7, b7;
    TeamShape_GetManSpot(&a, 0, 9);
    TeamShape_GetManSpot(&b, 0, 10);
    MatchEntities_ApplyRoutine(0, 7);
    ASSERT_TRUE(MatchEntities_IsActiveRoutine(0, 7));
    TeamShape_Rebuild(0);
    TeamShape_GetManSpot(&a7, 0, 9);
    TeamShape_GetManSpot(&b7, 0, 10);
    EXPECT_FLOAT_EQ(a7.x, b.x);
    EXPECT_FLOAT_EQ(a7.z, b.z);
    EXPECT_FLOAT_EQ(b7.x, a.x);
    EXPECT_FLOAT_EQ(b7.z, a.z);
    // Four forwards (shape 1's line 7 8 9 10): the two in the middle swap,
    // the ends keep theirs.
    MatchEntities_ApplyRoutine(0, 7); // off again
    SetFormation(0, 1);
    TeamShape_SetAttackOverride(1, 1); // the records' init cleared it
    Settle();
    Vector4 before[11], after[11];
    for (int m = 7; m <= 10; m++) TeamShape_GetManSpot(&before[m], 0, m);
    MatchEntities_ApplyRoutine(0, 7);
    TeamShape_Rebuild(0);
    for (int m = 7; m <= 10; m++) TeamShape_GetManSpot(&after[m], 0, m);
    EXPECT_FLOAT_EQ(after[8].z, before[9].z);
    EXPECT_FLOAT_EQ(after[9].z, before[8].z);
    EXPECT_FLOAT_EQ(after[7].z, before[7].z);
    EXPECT_FLOAT_EQ(after[10].z, before[10].z);
}

TEST_F(TeamShapeSpotTest, RoutineSixSendsTheFarFullBackIntoMidfield)
{
    // Team 0 holds the ball in the attacked half, left of the axis (z < 0):
    // full-back 1 (first of the line, the +z side) is the far one.
    PlaceBall(0.0f, 0.0f);
    Settle();
    Place(0, 6, 20.0f, -15.0f);
    Possession_GiveBallTo(MatchEntities_GetMan(0, 6));
    TeamShape_SetSettledTeam(0);
    for (int i = 0; i < 20 && Possession_GetHoldTime() <= 200; i++) Possession_Update();
    TeamShape_Rebuild(0);
    Vector4 plain1, plain4;
    TeamShape_GetManSpot(&plain1, 0, 1);
    TeamShape_GetManSpot(&plain4, 0, 4);
    MatchEntities_ApplyRoutine(0, 6);
    ASSERT_TRUE(MatchEntities_IsActiveRoutine(0, 6));
    TeamShape_Rebuild(0);
    Vector4 r, overlap, near;
    TeamShape_GetReferencePoint(&r);
    ASSERT_GT(r.x, 0.0f);
    ASSERT_LT(r.z, 0.0f);
    TeamShape_GetManSpot(&overlap, 0, 1);
    TeamShape_GetManSpot(&near, 0, 4);
    // The midfield's depth at the reference level, and the place of the
    // first of four midfielders: 1 - 2/5 of the half width.
    const Vector4 level = {r.x, r.y, 0.0f, 1.0f};
    EXPECT_FLOAT_EQ(overlap.x, TeamShape_GetDepth(&level, 6, 0, 0, 1, 0, 1) * 52.46f);
    EXPECT_FLOAT_EQ(overlap.z, 0.6f * 34.8025f);
    EXPECT_GT(overlap.x, plain1.x + 5.0f);
    // The full-back on the ball's side keeps his spot.
    EXPECT_FLOAT_EQ(near.x, plain4.x);
    EXPECT_FLOAT_EQ(near.z, plain4.z);
    // In the own half there is no overlap.
    Place(0, 6, -20.0f, -15.0f);
    TeamShape_Rebuild(0);
    TeamShape_GetManSpot(&overlap, 0, 1);
    EXPECT_LT(overlap.z, 0.6f * 34.8025f - 1.0f);
}

TEST_F(TeamShapeSpotTest, PlaceInLineIsWeightedByTheOthersDistanceFromTheirSpots)
{
    // Striker 10 stands 8 m off his spot, striker 9 on his: for 9 the other
    // weighs 1 - 0.8, so his line counts 1.2 men; for 10 both weigh 1.
    PlaceBall(0.0f, 0.0f);
    Settle();
    Vector4 spot;
    TeamShape_GetManSpot(&spot, 0, 10);
    Place(0, 10, spot.x - 8.0f, spot.z);
    TeamShape_Rebuild(0);
    const float d9 = TeamShape_GetSpotDistance(0, 9), d10 = TeamShape_GetSpotDistance(0, 10);
    ASSERT_NEAR(d9, 0.0f, 1e-3f);
    ASSERT_NEAR(d10, 8.0f, 1e-3f);
    const Vector4 centre = {0.0f, 0.0f, 0.0f, 1.0f};
    const float other = 1.0f - (d10 - d9) * 0.1f;
    const float w9 = 1.0f / (1.0f + other + 1.0f); // p = 1 of n = 1 + other, D = n + 1
    EXPECT_NEAR(TeamShape_GetWidth(&centre, 10, 0, 0.0f, 1, 0, 9, 0, 1), 1.0f - 2.0f * w9, 1e-5f);
    // Man 10 sees a full line of two: 3/5.
    EXPECT_NEAR(TeamShape_GetWidth(&centre, 10, 0, 0.0f, 1, 0, 10, 0, 1), 1.0f - 2.0f * 0.6f, 1e-5f);
}

TEST_F(TeamShapeSpotTest, ReactionTimeHoldsBothTeamsAfterAGainUnlessTheTeamIsSettled)
{
    PlaceBall(0.0f, 0.0f);
    Settle();
    Possession_GiveBallTo(MatchEntities_GetMan(0, 6));
    TeamShape_SetSettledTeam(-1);
    const int a = Attributes_Get(ManRef{0, 7}, 12, 0);
    const int limit = 150 + (int)(8.5f * (float)(100 - a));
    ASSERT_LT(Possession_GetHoldTime(), limit);
    EXPECT_EQ(TeamShape_MayReact(6, 0, 7, 0, 0.5f), 0);
    EXPECT_EQ(TeamShape_MayReact(6, 1, 7, 1, 0.5f), 0);
    // The team that has held the ball before reacts at once.
    TeamShape_SetSettledTeam(0);
    EXPECT_EQ(TeamShape_MayReact(6, 0, 7, 0, 0.5f), 1);
    EXPECT_EQ(TeamShape_GetSettledTeam(), 0);
    // Otherwise the man waits out his reaction time.
    TeamShape_SetSettledTeam(1);
    while (Possession_GetHoldTime() < limit - 30) Possession_Update();
    EXPECT_EQ(TeamShape_MayReact(6, 0, 7, 0, 0.5f), 0);
    while (Possession_GetHoldTime() < limit) Possession_Update();
    EXPECT_EQ(TeamShape_MayReact(6, 0, 7, 0, 0.5f), 1);
    // Past a second of holding, the update names the holder's team settled.
    while (Possession_GetHoldTime() <= 1000) Possession_Update();
    TeamShape_Update();
    EXPECT_EQ(TeamShape_GetSettledTeam(), 0);
}

TEST_F(TeamShapeSpotTest, ReferencePointTakesTheFirstBrainStateMansTarget)
{
    const int allow = g_tweak.allowBallUpdate;
    g_tweak.allowBallUpdate = 1;
    PlaceBall(-12.0f, 4.0f);
    Footballer *first = MatchEntities_GetMan(0, 8), *later = MatchEntities_GetMan(1, 3);
    Footballer_Reset(first, ManRef{0, 8}, -5.0f, 0.0f, 0.0f);
    Footballer_Reset(later, ManRef{1, 3}, 5.0f, 0.0f, 0.0f);
    Footballer_SetBrainState(first, BRAIN_RECEIVER);
    Footballer_SetBrainState(later, BRAIN_LOOSE);
    PlayerAIRecord *rf = PlayerAI_GetRecord(first), *rl = PlayerAI_GetRecord(later);
    ASSERT_NE(rf, nullptr);
    ASSERT_NE(rl, nullptr);
    rf->reachPoint = Vector4{10.0f, 0.0f, 5.0f, 1.0f};
    rf->reachable = 1;
    rl->reachPoint = Vector4{-30.0f, 0.0f, -5.0f, 1.0f};
    rl->reachable = 1;
    Vector4 r;
    TeamShape_FindReferencePoint();
    TeamShape_GetReferencePoint(&r);
    EXPECT_FLOAT_EQ(r.x, 10.0f);
    EXPECT_FLOAT_EQ(r.z, 5.0f);
    // Team 0's first such man without a valid target hands the lead to team
    // 1's first man; a later man of team 0 is not asked.
    rf->reachable = 0;
    Footballer *second = MatchEntities_GetMan(0, 9);
    Footballer_Reset(second, ManRef{0, 9}, 0.0f, 0.0f, 0.0f);
    Footballer_SetBrainState(second, BRAIN_HOLDER);
    PlayerAI_GetRecord(second)->reachPoint = Vector4{40.0f, 0.0f, 0.0f, 1.0f};
    PlayerAI_GetRecord(second)->reachable = 1;
    TeamShape_FindReferencePoint();
    TeamShape_GetReferencePoint(&r);
    EXPECT_FLOAT_EQ(r.x, -30.0f);
    EXPECT_FLOAT_EQ(r.z, -5.0f);
    // Nobody with a valid target: the ball's path decides.
    rl->reachable = 0;
    TeamShape_FindReferencePoint();
    TeamShape_GetReferencePoint(&r);
    EXPECT_NEAR(r.x, -12.0f, 0.01f);
    EXPECT_NEAR(r.z, 4.0f, 0.01f);
    // A state without a target of its own (the aerial ball's) gives none.
    Footballer_SetBrainState(first, BRAIN_AIR);
    rf->reachable = 1;
    TeamShape_FindReferencePoint();
    TeamShape_GetReferencePoint(&r);
    EXPECT_NEAR(r.x, -12.0f, 0.01f);
    Footballer_SetBrainState(first, BRAIN_NONE);
    Footballer_SetBrainState(second, BRAIN_NONE);
    rl->reachable = 1;
    // A holder comes before all of them.
    Place(0, 6, 3.0f, -2.0f);
    Possession_GiveBallTo(MatchEntities_GetMan(0, 6));
    TeamShape_FindReferencePoint();
    TeamShape_GetReferencePoint(&r);
    EXPECT_GE(r.x, 3.0f);
    EXPECT_NEAR(r.z, -2.0f, 8.0f);
    Footballer_SetBrainState(later, BRAIN_NONE);
    rl->reachable = 0;
    g_tweak.allowBallUpdate = allow;
}
