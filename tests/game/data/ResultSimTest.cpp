// The result simulation's arithmetic against hand-computed values: the
// fitness factor, the ratings and suitability, role ratings, penalty and
// free-kick values, fatigue, interpolation, the chance table, and who is on
// the field for a slot at a minute.
#include "game/data/ResultSim.h"

#include "game/data/Formation.h"
#include "tests/support/TestRecord.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A central midfielder who can also play up front: every attribute 50
// except finishing 80, kicking 60 and stamina 70; penalty specialist first,
// free-kick specialist second. Id -1 keeps the world database out of it.
ResultSimPlayer Midfielder(int fitness = 100)
{
    ResultSimPlayer p;
    std::memset(&p, 0, sizeof p);
    p.id = 7;
    p.position[0] = 2;
    p.position[1] = 3;
    p.sides[0][1] = 1; // centre only
    for (int32_t &a : p.attribute) a = 50;
    p.attribute[6] = 80;
    p.attribute[7] = 60;
    p.attribute[2] = 70;
    p.attribute[3] = fitness;
    p.special[0] = SIMSKILL_PENALTY;
    p.special[1] = SIMSKILL_FREE_KICK;
    p.role = ROLE_CENTRAL_MIDFIELDER;
    p.side = 1;
    p.replacement = -1;
    p.left = 90;
    return p;
}

class ResultSimTest : public testing::Test {
protected:
    void SetUp() override { TestRecord_Start(); }
    void TearDown() override { TestRecord_Stop(); }
};

} // namespace

TEST_F(ResultSimTest, FitnessFactor)
{
    const struct {
        int fitness, factor;
    } cases[] = {{100, 100}, {99, 98}, {80, 60}, {51, 2}, {50, 0}, {20, 0}};
    for (const auto &c : cases) {
        const ResultSimPlayer p = Midfielder(c.fitness);
        EXPECT_EQ(ResultSim_FitnessFactor(&p), c.factor) << c.fitness;
    }
}

TEST_F(ResultSimTest, RatingsByRoleAndSide)
{
    const ResultSimPlayer p = Midfielder();
    // A for role 6: (5x50 + 5x70 + 10x50 + 10x50 + 70x50) / 100 = 51, suited 100.
    EXPECT_EQ(ResultSim_RatingA(&p, ROLE_CENTRAL_MIDFIELDER, 1), 51);
    // Off his side: suited 90.
    EXPECT_EQ(ResultSim_PositionSuitability(ROLE_CENTRAL_MIDFIELDER, &p, 0), 90);
    EXPECT_EQ(ResultSim_RatingA(&p, ROLE_CENTRAL_MIDFIELDER, 0), 51 * 90 / 100);
    // C for a striker (his secondary line, not his side): 6150/100 x 70/100.
    EXPECT_EQ(ResultSim_PositionSuitability(ROLE_STRIKER, &p, 1), 70);
    EXPECT_EQ(ResultSim_PositionSuitability(ROLE_STRIKER, &p, RESULTSIM_BENCH_SIDE), 80);
    EXPECT_EQ(ResultSim_RatingC(&p, ROLE_STRIKER, 1), 42);
    // Neither line: both outfield 50; a goalkeeper's role 10.
    EXPECT_EQ(ResultSim_PositionSuitability(ROLE_CENTRE_BACK, &p, 1), 50);
    EXPECT_EQ(ResultSim_PositionSuitability(ROLE_GOALKEEPER, &p, 1), 10);
    // Goalkeeping: 100 weight points x 50 / 100 = 50, by position factor.
    EXPECT_EQ(ResultSim_GoalkeepingRating(&p), 5);
    ResultSimPlayer keeper = p;
    keeper.position[0] = 0;
    EXPECT_EQ(ResultSim_GoalkeepingRating(&keeper), 50);
    EXPECT_EQ(ResultSim_PositionSuitability(ROLE_GOALKEEPER, &keeper, 0), 100);
    keeper.position[0] = 2;
    keeper.position[1] = 0;
    EXPECT_EQ(ResultSim_GoalkeepingRating(&keeper), 40);
    // Role rating for role 6: (30 A + 50 B + 20 C) / 100 = (1530 + 2500 + 1240) / 100.
    EXPECT_EQ(ResultSim_RatingB(&p, ROLE_CENTRAL_MIDFIELDER, 1), 50);
    EXPECT_EQ(ResultSim_RatingC(&p, ROLE_CENTRAL_MIDFIELDER, 1), 62);
    EXPECT_EQ(ResultSim_RoleRating(&p, ROLE_CENTRAL_MIDFIELDER, 1), 52);
    EXPECT_EQ(ResultSim_RoleRating(&p, 11, 1), 0);
    // Fitness 80 scales every rating by 60 %.
    const ResultSimPlayer tired = Midfielder(80);
    EXPECT_EQ(ResultSim_RatingA(&tired, ROLE_CENTRAL_MIDFIELDER, 1), 51 * 60 / 100);
}

TEST_F(ResultSimTest, SetPieceValues)
{
    ResultSimPlayer p = Midfielder();
    // (80x20 + 60x80) / 100 = 64, x 60 / 100 = 38, + 40 as first skill.
    EXPECT_EQ(ResultSim_PenaltyValue(&p), 78);
    // (60x60 + 80x40) / 200 = 34, + 30 as second skill.
    EXPECT_EQ(ResultSim_FreeKickValue(&p), 64);
    EXPECT_EQ(ResultSim_SetPieceValue(&p), 34);
    p.special[0] = 0;
    p.special[1] = SIMSKILL_PENALTY;
    EXPECT_EQ(ResultSim_PenaltyValue(&p), 58);
    // A goalkeeper's kicking counts for a tenth: 6400 / 1000 = 6, x 60 / 100 = 3.
    p.position[0] = 0;
    p.special[1] = 0;
    EXPECT_EQ(ResultSim_PenaltyValue(&p), 3);
}

TEST_F(ResultSimTest, FatigueOverTheMatch)
{
    // Role 6 tires to 98: L = 4, b = 96 + 70 x 4 / 100 = 98.
    const struct {
        int fitness, minute, value;
    } cases[] = {{100, 0, 100}, {100, 45, 99}, {100, 90, 98}, {80, 0, 80}, {80, 90, 78}};
    for (const auto &c : cases) {
        const ResultSimPlayer p = Midfielder(c.fitness);
        EXPECT_EQ(ResultSim_FatigueAfter(&p, c.minute), c.value) << c.fitness << " " << c.minute;
    }
}

TEST_F(ResultSimTest, InterpolationAndTheChanceTable)
{
    const struct {
        int d, value;
    } interp[] = {{100, 90}, {20, 78}, {0, 75}, {-1, 74}, {-50, 57}, {-100, 40}};
    for (const auto &c : interp) EXPECT_EQ(ResultSim_Interpolate(90, 75, 40, c.d), c.value) << c.d;
    const struct {
        int d, index;
    } index[] = {{-25, 0}, {-24, 1}, {-15, 1}, {-14, 2}, {0, 5}, {2, 5}, {3, 6}, {25, 9}, {26, 10}, {500, 10}};
    for (const auto &c : index) EXPECT_EQ(ResultSim_ChanceIndex(c.d), c.index) << c.d;
    // Home areas 0 and 1 more than 25 above the away areas 3 and 2: 4 + 17.
    ResultSimTeam home{}, away{};
    home.area[SIMAREA_ATTACK] = 80;
    home.area[SIMAREA_CREATIVE] = 70;
    away.area[SIMAREA_DEFENCE] = 40;
    away.area[SIMAREA_HOLDING] = 30;
    EXPECT_EQ(ResultSim_Chances(&home, &away), 21);
    // The other way round: both differences below -24.
    home.area[SIMAREA_DEFENCE] = 100;
    home.area[SIMAREA_HOLDING] = 100;
    EXPECT_EQ(ResultSim_Chances(&away, &home), 0 + 5);
}

// Slot 5 is replaced at minute 60 by bench slot 12; slot 7 is sent off at
// 30; slot 13 never comes on.
TEST_F(ResultSimTest, WhoIsOnTheFieldForASlot)
{
    ResultSimPlayer players[RESULTSIM_PLAYERS];
    for (int s = 0; s < RESULTSIM_PLAYERS; s++) {
        players[s] = Midfielder();
        players[s].id = 100 + s;
        players[s].entered = s < RESULTSIM_STARTERS ? 0 : RESULTSIM_NO_ENTRY;
    }
    ResultSimTeam team{};
    team.player = players;
    players[5].substituted = 1;
    players[5].left = 60;
    players[5].replacement = 12;
    players[12].entered = 60;
    players[7].sentOff = 1;
    players[7].left = 30;
    players[9].id = -1;
    const struct {
        int slot, minute, at;
    } cases[] = {{5, 59, 5},  {5, 60, 5},   {5, 61, 12}, {7, 30, 7},  {7, 31, -1},
                 {9, 10, -1}, {13, 50, -1}, {12, 70, 12}, {0, 120, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(ResultSim_SlotPlayerAt(&team, c.slot, c.minute), c.at) << c.slot << " at " << c.minute;
    // The replacement sent off in his turn leaves the slot empty.
    players[12].sentOff = 1;
    players[12].left = 80;
    EXPECT_EQ(ResultSim_SlotPlayerAt(&team, 5, 85), -1);
}

// The flag is raised only around a call.
TEST_F(ResultSimTest, ActiveFlag)
{
    EXPECT_EQ(ResultSim_IsActive(), 0);
    ResultSim_Begin();
    EXPECT_EQ(ResultSim_IsActive(), 1);
    ResultSim_End();
    EXPECT_EQ(ResultSim_IsActive(), 0);
}

// Area strengths by hand for 4-4-2 with every man rated 10: area 0 weighs
// the two strikers (share 4000/90) and the two wide midfielders of the
// wide-players family (share 500/90); 4-4-2 has no slot of the other
// weighted classes. Each slot's term is truncated, so 2 x 444 + 2 x 55 =
// 998 gives 9, not 10. A
// formation with no slot of any weighted class (the custom one before it is
// set, all keepers) rates every area 0 instead of dividing by zero.
TEST_F(ResultSimTest, AreaStrengthsByHand)
{
    ResultSimPlayer players[RESULTSIM_PLAYERS];
    for (int s = 0; s < RESULTSIM_PLAYERS; s++) {
        players[s] = Midfielder();
        players[s].id = s < RESULTSIM_STARTERS ? s + 1 : -1;
        players[s].entered = s < RESULTSIM_STARTERS ? 0 : RESULTSIM_NO_ENTRY;
        players[s].ratingA = players[s].ratingB = 10;
    }
    ResultSimTeam team{};
    team.player = players;
    team.formation = 0;
    ResultSim_AreaStrengths(&team, 0, 90);
    EXPECT_EQ(team.area[SIMAREA_ATTACK], 9);
    team.formation = FORMATION_CUSTOM;
    ResultSim_AreaStrengths(&team, 0, 90);
    for (int k = 0; k < 4; k++) EXPECT_EQ(team.area[k], 0) << k;
}
