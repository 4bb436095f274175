#include "Core/system/CRand.h"
#include "game/ai/TeamShape.h"
#include "game/data/MatchInfo.h"
#include "game/data/TeamSheet.h"
#include "game/match/Footballer.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"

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

TEST_F(TeamShapeTest, SpotsMirrorWithTheAttackSign)
{
    // Team 0 attacks +x, team 1 -x, both in shape 0.
    for (int m = 0; m < 11; m++) {
        Vector4 a, b;
        TeamShape_GetSpot(&a, 0, m);
        TeamShape_GetSpot(&b, 1, m);
        EXPECT_FLOAT_EQ(a.x, -b.x) << m;
        EXPECT_FLOAT_EQ(a.z, -b.z) << m;
        EXPECT_LT(a.x, 0.0f) << m; // every spot in the own half
    }
    Vector4 keeper, back, striker;
    TeamShape_GetSpot(&keeper, 0, 0);
    TeamShape_GetSpot(&back, 0, 2);
    TeamShape_GetSpot(&striker, 0, 9);
    EXPECT_LT(keeper.x, back.x);
    EXPECT_LT(back.x, striker.x);
    // The back four spread across the pitch in line order.
    Vector4 first, last;
    TeamShape_GetSpot(&first, 0, 1);
    TeamShape_GetSpot(&last, 0, 4);
    EXPECT_LT(first.z, last.z);
}
