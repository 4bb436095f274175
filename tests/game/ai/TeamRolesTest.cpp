// Team role pairs: links along and between the shape's lines, the wider
// support links, pairs by role and the flags of each man, rebuilt at match
// init and at restarts only.
#include "Core/system/CRand.h"
#include "game/ai/TeamRoles.h"
#include "game/ai/TeamShape.h"
#include "game/data/MatchInfo.h"
#include "game/data/TeamSheet.h"
#include "game/match/MatchEntities.h"
#include "game/match/MatchPhase.h"

#include <gtest/gtest.h>
#include <set>
#include <utility>
#include <vector>

namespace {

using Pairs = std::set<std::pair<int, int>>;

class TeamRolesTest : public testing::Test {
protected:
    void SetUp() override
    {
        TeamSheet_ResetDefaults();
        MatchInfo_ResetPorts();
        CRand_Seed(3);
        MatchEntities_InitMatch();
        MatchPhase_Reset();
        TeamShape_Init();
        SetFormation(0);
    }
    static void SetFormation(int formation)
    {
        MatchEntities_SetFormation(0, formation, 0);
        MatchEntities_SetFormation(1, formation, 0);
        TeamShape_InitRecords();
        TeamRoles_Init();
    }
    // The set entries of a matrix as (a, b) pairs with a < b; a one-way
    // entry shows as itself.
    static Pairs Matrix(int (*entry)(int, int, int), int team = 0)
    {
        Pairs out;
        for (int a = 0; a < 11; a++)
            for (int b = 0; b < 11; b++)
                if (entry(team, a, b)) out.insert(a < b || !entry(team, b, a) ? std::make_pair(a, b) : std::make_pair(b, a));
        return out;
    }
    static Pairs Of(std::initializer_list<std::pair<int, int>> list) { return Pairs(list); }
};

TEST(TeamRolesLinks, TableOfFacingPlaces)
{
    struct Case {
        int b, h, g, k, linked;
    } cases[] = {
        {1, 1, 1, 1, 1}, {1, 4, 1, 1, 0}, {1, 4, 1, 2, 1}, {4, 1, 1, 1, 0}, {4, 1, 2, 1, 1},
        {4, 4, 1, 3, 0}, {4, 4, 2, 3, 1}, {5, 5, 5, 5, 1}, {5, 5, 1, 3, 0}, {3, 4, 3, 5, 0}, // place beyond the line
        {6, 3, 1, 1, 0}, {3, 6, 1, 1, 0}, {0, 1, 1, 1, 0}, {2, 2, 0, 1, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TeamRoles_LineLink(c.b, c.h, c.g, c.k), c.linked) << c.b << " " << c.h << " " << c.g << "-" << c.k;
}

TEST_F(TeamRolesTest, ShapeZeroLinksItsLinesPlaceByPlace)
{
    // Neighbours along the back four, the midfield four and the forwards,
    // then back four to midfield (4 and 4) and midfield to forwards (4 and 2);
    // the groups that share a line make no links with each other.
    const Pairs links = Of({{1, 2}, {2, 3}, {3, 4}, {5, 6}, {6, 7}, {7, 8}, {9, 10},
                            {1, 5}, {1, 6}, {2, 5}, {2, 6}, {2, 7}, {3, 6}, {3, 7}, {3, 8}, {4, 7}, {4, 8},
                            {5, 9}, {6, 9}, {6, 10}, {7, 9}, {7, 10}, {8, 10}});
    EXPECT_EQ(Matrix(TeamRoles_IsLinked), links);
    EXPECT_EQ(Matrix(TeamRoles_IsSupport), links);
    EXPECT_EQ(Matrix(TeamRoles_IsLinked, 1), links);
    // Lists run in man order, without the man himself, -1 padded.
    int out[11];
    EXPECT_EQ(TeamRoles_ListLinked(out, 0, 6), 7);
    EXPECT_EQ(std::vector<int>(out, out + 11), (std::vector<int>{1, 2, 3, 5, 7, 9, 10, -1, -1, -1, -1}));
}

TEST_F(TeamRolesTest, ManFlagsMarkLineEndsTheBackLineAndTheAttackers)
{
    struct Case {
        int man, attacker, backLine, first, last;
    } cases[] = {
        {0, 0, 1, 1, 1},  // keeper: his own line
        {1, 0, 0, 1, 0},  // full-back leading the back four
        {2, 0, 1, 0, 0},  // centre-back
        {4, 0, 0, 0, 1},  // the other full-back ends it
        {5, 0, 0, 1, 0},  // wide midfielder
        {6, 0, 0, 0, 0},
        {9, 1, 0, 1, 0},  // strikers
        {10, 1, 0, 0, 1},
    };
    for (const Case &c : cases) {
        const TeamRolesManFlags f = TeamRoles_GetManFlags(0, c.man);
        EXPECT_EQ(f.attacker, c.attacker) << c.man;
        EXPECT_EQ(f.backLine, c.backLine) << c.man;
        EXPECT_EQ(f.firstInLine, c.first) << c.man;
        EXPECT_EQ(f.lastInLine, c.last) << c.man;
    }
    EXPECT_EQ(TeamRoles_GetManFlags(2, 0).backLine, 0);
    EXPECT_EQ(TeamRoles_GetManFlags(0, 11).backLine, 0);
}

TEST_F(TeamRolesTest, KeeperDefendersAndWideMenPairByRole)
{
    // Shape 0: keeper 0, full-backs 1 and 4, centre-backs 2 and 3, wide
    // midfielders 5 and 8, central 6 and 7, strikers 9 and 10.
    int out[11];
    EXPECT_EQ(TeamRoles_ListRolePairs(out, 0, 0), 6);
    EXPECT_EQ(std::vector<int>(out, out + 6), (std::vector<int>{5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(TeamRoles_ListRolePairs(out, 0, 2), 4);
    EXPECT_EQ(std::vector<int>(out, out + 4), (std::vector<int>{5, 8, 9, 10}));
    EXPECT_EQ(TeamRoles_ListRolePairs(out, 0, 5), 1);
    EXPECT_EQ(out[0], 8);
    EXPECT_EQ(TeamRoles_ListRolePairs(out, 0, 6), 0);
    // Pairs by role run one way: the striker is no defender's partner back.
    EXPECT_EQ(TeamRoles_IsRolePair(0, 2, 9), 1);
    EXPECT_EQ(TeamRoles_IsRolePair(0, 9, 2), 0);
    EXPECT_EQ(TeamRoles_IsRolePair(0, 0, 0), 0);
}

TEST_F(TeamRolesTest, LineOfSixGetsNoTableLinksButSupportsAnUnevenLine)
{
    // Shape 7: back line 1 2 3 6 4 5 (six men), midfield 7 8 9, one striker
    // 10 standing in both forward groups.
    SetFormation(7);
    const Pairs neighbours = Of({{1, 2}, {2, 3}, {3, 6}, {6, 4}, {4, 5}, {7, 8}, {8, 9}});
    const Pairs midToStriker = Of({{7, 10}, {8, 10}, {9, 10}});
    Pairs links = neighbours;
    links.insert(midToStriker.begin(), midToStriker.end());
    Pairs normalised;
    for (auto p : links) normalised.insert(p.first < p.second ? p : std::make_pair(p.second, p.first));
    EXPECT_EQ(Matrix(TeamRoles_IsLinked), normalised);
    // Six against three: every back man supports every midfielder.
    Pairs support = normalised;
    for (int b : {1, 2, 3, 4, 5, 6})
        for (int m : {7, 8, 9}) support.insert({b, m});
    EXPECT_EQ(Matrix(TeamRoles_IsSupport), support);
}

TEST_F(TeamRolesTest, AttackingMidfielderLinksTheMidfieldToTheForwards)
{
    // Shape 3: midfield 6 7 8 5, attacking midfielder 9, a lone striker 10:
    // every midfielder supports him.
    SetFormation(3);
    for (int m : {5, 6, 7, 8}) {
        EXPECT_EQ(TeamRoles_IsSupport(0, m, 10), 1) << m;
        EXPECT_EQ(TeamRoles_IsSupport(0, 10, m), 1) << m;
    }
    EXPECT_EQ(TeamRoles_IsLinked(0, 5, 10), 0);
    // Shape 2: midfield 5 6 against forwards 8 9 10 by the table (2 and 3).
    SetFormation(2);
    const Pairs table = Of({{5, 8}, {5, 9}, {6, 9}, {6, 10}});
    for (auto p : table) EXPECT_EQ(TeamRoles_IsSupport(0, p.first, p.second), 1) << p.first << "-" << p.second;
    EXPECT_EQ(TeamRoles_IsSupport(0, 5, 10), 0);
    EXPECT_EQ(TeamRoles_IsSupport(0, 6, 8), 0);
    // The midfield meets the attacking midfielder 7, and he the forwards.
    for (int m : {5, 6, 8, 9, 10}) EXPECT_EQ(TeamRoles_IsLinked(0, 7, m), 1) << m;
}

TEST_F(TeamRolesTest, AManWhoIsNotActiveTakesNoPart)
{
    MatchEntities_SetManActive(ManRef{0, 6}, 0);
    TeamShape_InitRecords();
    TeamRoles_Tick();
    for (int m = 0; m < 11; m++) {
        EXPECT_EQ(TeamRoles_IsLinked(0, 6, m) + TeamRoles_IsLinked(0, m, 6), 0) << m;
        EXPECT_EQ(TeamRoles_IsSupport(0, 6, m) + TeamRoles_IsRolePair(0, m, 6), 0) << m;
    }
    EXPECT_EQ(TeamRoles_GetManFlags(0, 6).firstInLine, 0);
    // The midfield now has three men against the back four.
    EXPECT_EQ(TeamRoles_IsLinked(0, 1, 5), 1);
    EXPECT_EQ(TeamRoles_IsLinked(0, 4, 8), 1);
    // The other team keeps all its pairs.
    EXPECT_EQ(TeamRoles_IsLinked(1, 6, 7), 1);
}

TEST_F(TeamRolesTest, PairsChangeOnlyWhenRebuilt)
{
    const Pairs before = Matrix(TeamRoles_IsLinked);
    MatchEntities_SetFormation(0, 7, 0);
    TeamShape_InitRecords();
    EXPECT_EQ(Matrix(TeamRoles_IsLinked), before);
    TeamRoles_Tick(); // the restart reset
    EXPECT_NE(Matrix(TeamRoles_IsLinked), before);
    TeamRoles_Reset();
    EXPECT_EQ(TeamRoles_IsInitialised(), 0);
    TeamRoles_Init();
    EXPECT_EQ(TeamRoles_IsInitialised(), 1);
}

} // namespace
