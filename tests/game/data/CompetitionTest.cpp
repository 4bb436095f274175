// The competition's match rules: setters refuse values out of range, and the
// tie-break to apply at a minute of a fixture.
#include "game/data/Competition.h"

#include "game/data/GameData.h"
#include "game/data/SaveGame.h"
#include "tests/support/TestRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

class CompetitionTest : public testing::Test {
protected:
    void SetUp() override
    {
        TestRecord_Start();
        ASSERT_EQ(Competition_IsAvailable(), 1);
        Competition_SetSkillLevel(2);
        Competition_SetMatchLength(4);
        Competition_SetExtraTimeRule(0);
    }
    void TearDown() override { TestRecord_Stop(); }
};

// A reset starts a fresh, unsaved competition at the middle length; the
// skill level and extra-time rule are the player's and stay.
TEST_F(CompetitionTest, ResetGivesAFreshUnsavedCompetition)
{
    Competition_SetKind(COMPETITION_LEAGUE);
    Competition_SetMatchLength(4);
    Competition_SetChangedFlag(0);
    Competition_SetSkillLevel(5);
    Competition_SetExtraTimeRule(3);
    Competition_Reset();
    EXPECT_EQ(Competition_GetKind(), COMPETITION_NONE);
    EXPECT_EQ(Competition_GetMatchLength(), 2);
    EXPECT_EQ(Competition_GetChangedFlag(), 1);
    EXPECT_EQ(Competition_GetSkillLevel(), 5);
    EXPECT_EQ(Competition_GetExtraTimeRule(), 3);
    EXPECT_EQ(Competition_GetTeamCount(), 0);
}

TEST_F(CompetitionTest, SettersKeepTheOldValueOutOfRange)
{
    struct Case {
        int (*set)(int32_t);
        int32_t (*get)();
        int32_t value;
        int accepted;
    };
    auto setLength = [](int32_t v) { return Competition_SetMatchLength(v); };
    auto getLength = []() -> int32_t { return Competition_GetMatchLength(); };
    const Case cases[] = {
        {Competition_SetSkillLevel, Competition_GetSkillLevel, 0, 1},
        {Competition_SetSkillLevel, Competition_GetSkillLevel, 5, 1},
        {Competition_SetSkillLevel, Competition_GetSkillLevel, 6, 0},
        {Competition_SetSkillLevel, Competition_GetSkillLevel, -1, 0},
        {setLength, getLength, 0, 1},
        {setLength, getLength, 4, 1},
        {setLength, getLength, 5, 0},
        {setLength, getLength, -1, 0},
        {Competition_SetExtraTimeRule, Competition_GetExtraTimeRule, 0, 1},
        {Competition_SetExtraTimeRule, Competition_GetExtraTimeRule, 5, 1},
        {Competition_SetExtraTimeRule, Competition_GetExtraTimeRule, 6, 0},
        {Competition_SetExtraTimeRule, Competition_GetExtraTimeRule, -1, 0},
    };
    for (const Case &c : cases) {
        c.set(1);
        EXPECT_EQ(c.set(c.value), c.accepted) << c.value;
        EXPECT_EQ(c.get(), c.accepted ? c.value : 1) << c.value;
    }
}


// Rounds: 0 a single match, 1 a league week, 2 a single-leg cup tie, 3 and
// 4 the first and second legs of a tie (first leg 7 v 9 ended 2-1).
void MakeTieBreakRounds()
{
    ASSERT_EQ(Competition_InitRounds(5), 1);
    const uint8_t bytes[5][3] = {{ROUND_SINGLE_MATCH, STAGE_GROUP, LEG_SINGLE},
                                 {ROUND_LEAGUE, STAGE_LEAGUE_WEEK, LEG_SINGLE},
                                 {ROUND_CUP, STAGE_FINAL, LEG_SINGLE},
                                 {ROUND_CUP, STAGE_SEMI_FINAL, LEG_FIRST},
                                 {ROUND_CUP, STAGE_SEMI_FINAL, LEG_SECOND}};
    for (int i = 0; i < 5; i++) {
        uint8_t *round = Competition_GetRound(i);
        std::memcpy(round, bytes[i], 3);
        ASSERT_EQ(Competition_AddFixture(round, i == 4 ? 9 : 7, i == 4 ? 7 : 9), 1);
    }
    uint8_t *first = Competition_GetRoundFixture(Competition_GetRound(3), 0);
    first[FIXTURE_HOME_GOALS] = 2;
    first[FIXTURE_AWAY_GOALS] = 1;
}

TEST_F(CompetitionTest, TieBreakAtMinuteByRoundGoalsAndMinute)
{
    MakeTieBreakRounds();
    // Second-leg scores (home 9, away 7): 1-0 levels the aggregate at 2-2
    // but 7's away goal counts double; 2-1 is level on both counts.
    struct Case {
        int round, rule, home, away, minute, action;
    } cases[] = {
        {0, 2, 1, 1, 0, 2},   // a single match: the rule at any minute
        {0, 3, 2, 1, 95, 3},
        {1, 2, 1, 1, 0, 0},   // league weeks never
        {1, 2, 1, 1, 95, 0},
        {2, 2, 2, 1, 0, 2},   // cup tie: the rule at minute 0 whatever the score
        {2, 2, 1, 1, 89, 0},
        {2, 2, 1, 1, 90, 2},
        {2, 1, 1, 1, 120, 4}, // penalties at 120 for every rule
        {2, 3, 1, 1, 130, 4},
        {2, 2, 2, 1, 95, 0},
        {3, 2, 1, 1, 95, 0},  // a first leg never
        {4, 2, 0, 0, 0, 2},   // second leg: the rule at minute 0
        {4, 2, 1, 0, 95, 0},  // level on aggregate, not on away goals
        {4, 2, 2, 1, 95, 2},
        {4, 2, 2, 1, 120, 4},
        {4, 2, 2, 1, 60, 0},
        {-1, 2, 1, 1, 0, 0},  // no such round
        {9, 2, 1, 1, 0, 0},
    };
    for (const Case &c : cases) {
        Competition_SetExtraTimeRule(c.rule);
        const uint8_t *round = Competition_GetRound(c.round);
        uint8_t fixture[96];
        std::memset(fixture, 0, sizeof fixture);
        if (round) std::memcpy(fixture, Competition_GetRoundFixture(round, 0), sizeof fixture);
        fixture[FIXTURE_HOME_GOALS] = (uint8_t)c.home;
        fixture[FIXTURE_AWAY_GOALS] = (uint8_t)c.away;
        EXPECT_EQ(Competition_GetTieBreakAtMinute(round, fixture, c.minute), c.action)
            << "round " << c.round << " rule " << c.rule << " minute " << c.minute << " " << c.home << "-" << c.away;
    }
    EXPECT_EQ(Competition_GetTieBreakAtMinute(Competition_GetRound(2), nullptr, 95), 0);
    int home = -9, away = -9;
    EXPECT_EQ(Competition_GetFirstLegScores(Competition_GetRound(4), Competition_GetRoundFixture(Competition_GetRound(4), 0),
                                            &home, &away),
              1);
    EXPECT_EQ(home, 2);
    EXPECT_EQ(away, 1);
    EXPECT_EQ(Competition_GetFirstLegScores(Competition_GetRound(2), Competition_GetRoundFixture(Competition_GetRound(2), 0),
                                            &home, &away),
              0);
}

} // namespace

// ---- match events ---------------------------------------------------------------

namespace {

// A fixture whose home line-up is players 1..16 and away line-up 101..116.
void MakeFixture(uint8_t *f, int16_t home = 7, int16_t away = 9)
{
    std::memset(f, 0, 96);
    const uint32_t ids = (uint32_t)(home & 0x7fff) | (uint32_t)(away & 0x7fff) << 15;
    for (int i = 0; i < 4; i++) f[i] = (uint8_t)(ids >> (8 * i));
    for (int side = 0; side < 2; side++)
        for (int slot = 0; slot < 16; slot++) {
            const int id = side * 100 + slot + 1;
            f[14 + (side * 16 + slot) * 2] = (uint8_t)id;
            f[15 + (side * 16 + slot) * 2] = (uint8_t)(id >> 8);
        }
}

int Bits(const uint8_t *e) { return e[0] | e[1] << 8; }
int Minute(const uint8_t *e) { return Bits(e) & 0x7f; }
int Side(const uint8_t *e) { return (Bits(e) >> 7) & 1; }
int Kind(const uint8_t *e) { return (Bits(e) >> 8) & 0xf; }
int Slot(const uint8_t *e) { return Bits(e) >> 12; }

} // namespace

TEST_F(CompetitionTest, EventsArePackedWithTheirLineUpSlot)
{
    uint8_t f[96];
    MakeFixture(f);
    struct Case {
        int side;
        int32_t player;
        int minute, kind;
        int stored;
        int slot;
    } cases[] = {
        {0, 10, 33, 0, 1, 9},     // goal
        {1, 112, 140, 1, 1, 11},  // penalty goal; the minute keeps 7 bits
        {0, 105, 50, 2, 1, 4},    // own goal: the scorer stands in the other line-up
        {0, 105, 51, 0, 0, -1},   // ...but a goal needs its own side's man
        {1, 3, 60, 7, 1, -1},     // booking: accepted, not stored
        {1, 3, 61, 10, 1, -1},    // substituted on: accepted, not stored
        {0, 999, 70, 6, 0, -1},   // nobody of the line-up
        {2, 10, 70, 0, 0, -1},    // no such side
        {0, 10, 70, 11, 0, -1},   // no such kind
    };
    int stored = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.player * 100 + c.kind);
        EXPECT_EQ(Competition_AddFixtureEvent(f, c.side, c.player, c.minute, c.kind), c.stored);
        if (c.stored && c.slot >= 0) {
            const uint8_t *e = Competition_GetLastFixtureEvent(f);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(Slot(e), c.slot);
            EXPECT_EQ(Side(e), c.side);
            EXPECT_EQ(Kind(e), c.kind);
            EXPECT_EQ(Minute(e), c.minute & 0x7f);
            EXPECT_EQ(Competition_GetEventPlayerId(f, e), c.player);
            stored++;
        }
    }
    EXPECT_EQ(f[6], stored);
    EXPECT_EQ(Competition_GetEventCount(), stored);
    EXPECT_EQ(Competition_GetFixtureEvent(f, stored), nullptr);
    EXPECT_EQ(Competition_GetFixtureEvent(f, -1), nullptr);
}

TEST_F(CompetitionTest, FixturesGetContiguousEventsThatCommitOrRollBack)
{
    uint8_t a[96], b[96];
    MakeFixture(a);
    MakeFixture(b, 9, 7);
    ASSERT_EQ(Competition_AddFixtureEvent(a, 0, 1, 10, 0), 1);
    ASSERT_EQ(Competition_AddFixtureEvent(a, 0, 2, 20, 0), 1);
    Competition_CommitEvents();
    // The second fixture starts after the first's committed events...
    ASSERT_EQ(Competition_AddFixtureEvent(b, 1, 101, 5, 0), 1);
    EXPECT_EQ(b[78] | b[79] << 8, 2);
    // ...and the first may no longer receive any: they would interleave.
    EXPECT_EQ(Competition_AddFixtureEvent(a, 0, 3, 30, 0), 0);
    // A restarted match drops what it added since the commit.
    Competition_RollbackEvents();
    b[6] = 0;
    EXPECT_EQ(Competition_GetEventCount(), 2);
    EXPECT_EQ(Competition_GetCommittedEventCount(), 2);
    ASSERT_EQ(Competition_AddFixtureEvent(b, 0, 4, 7, 0), 1);
    EXPECT_EQ(Competition_GetEventPlayerId(b, Competition_GetFixtureEvent(b, 0)), 4);
    EXPECT_EQ(Competition_GetEventPlayerId(a, Competition_GetFixtureEvent(a, 1)), 2);
    // Team events take the side from the home club.
    EXPECT_EQ(Competition_AddTeamEvent(b, 7, 101, 8, 0), 1);
    EXPECT_EQ(Side(Competition_GetLastFixtureEvent(b)), 1);
    EXPECT_EQ(Competition_AddTeamEvent(b, 9, 5, 9, 0), 1);
    EXPECT_EQ(Side(Competition_GetLastFixtureEvent(b)), 0);
}

TEST_F(CompetitionTest, EventListAndFixtureLimitsAreRefused)
{
    uint8_t f[96];
    MakeFixture(f);
    for (int i = 0; i < COMPETITION_MAX_FIXTURE_EVENTS; i++) ASSERT_EQ(Competition_AddFixtureEvent(f, 0, 1, i, 0), 1);
    EXPECT_EQ(Competition_AddFixtureEvent(f, 0, 1, 0, 0), 0); // a 128th event of one fixture
    Competition_CommitEvents();
    // Fill the list to 3000 with fresh fixtures of up to 127 events each.
    while (Competition_GetEventCount() < COMPETITION_MAX_EVENTS) {
        MakeFixture(f);
        for (int i = 0; i < COMPETITION_MAX_FIXTURE_EVENTS && Competition_GetEventCount() < COMPETITION_MAX_EVENTS; i++)
            ASSERT_EQ(Competition_AddFixtureEvent(f, 0, 1, 1, 0), 1);
        Competition_CommitEvents();
    }
    MakeFixture(f);
    EXPECT_EQ(Competition_AddFixtureEvent(f, 0, 1, 1, 0), 0); // a 3001st event
    EXPECT_EQ(Competition_GetEventCount(), COMPETITION_MAX_EVENTS);
    Competition_Reset();
    EXPECT_EQ(Competition_GetEventCount(), 0);
    EXPECT_EQ(Competition_GetCommittedEventCount(), 0);
}

// ---- the record ----------------------------------------------------------------------

namespace {

int32_t Word(const uint8_t *r, uint32_t at) { return r[at] | r[at + 1] << 8 | r[at + 2] << 16 | r[at + 3] << 24; }
void PutWord(uint8_t *r, uint32_t at, uint32_t v)
{
    for (int i = 0; i < 4; i++) r[at + i] = (uint8_t)(v >> (8 * i));
}
void PutHalf(uint8_t *r, uint32_t at, uint16_t v)
{
    r[at] = (uint8_t)v;
    r[at + 1] = (uint8_t)(v >> 8);
}

} // namespace

TEST(CompetitionRecordTest, WithoutTheRecordEveryOperationAnswersTheDefaults)
{
    ASSERT_EQ(Competition_IsAvailable(), 0);
    EXPECT_EQ(Competition_GetRecord(), nullptr);
    EXPECT_EQ(Competition_GetKind(), COMPETITION_NONE);
    EXPECT_EQ(Competition_GetSkillLevel(), 5);
    EXPECT_EQ(Competition_GetMatchLength(), 4);
    EXPECT_EQ(Competition_GetTeamCount(), 0);
    EXPECT_EQ(Competition_GetQualifiers(), -1);
    EXPECT_EQ(Competition_GetDisplayType(), 11);
    EXPECT_EQ(Competition_GetPrizeId(), -1);
    EXPECT_EQ(Competition_GetOrigin(), -1);
    EXPECT_EQ(Competition_GetTeamId(0), -1);
    EXPECT_EQ(Competition_GetCurrentRound(), nullptr);
    EXPECT_EQ(Competition_GetPlayerFitness(5), 100);
    EXPECT_EQ(Competition_SetKind(0), 0);
    EXPECT_EQ(Competition_AddTeam(7), 0);
    EXPECT_EQ(Competition_InitRounds(1), 0);
    Competition_Reset(); // nothing to reset, nothing touched
}

// Operations write the file format: the record compared whole against a
// copy changed by hand at the documented offsets.
TEST_F(CompetitionTest, OperationsWriteTheLayoutAtItsOffsets)
{
    std::vector<uint8_t> expected(TOURNAMENT_BYTES);
    Competition_CopyRecordOut(expected.data());

    ASSERT_EQ(Competition_AddTeam(0x1234), 1);
    PutWord(expected.data(), 0x44, 0x1234);                  // team id 0
    PutWord(expected.data(), 0x2808, 0x1234);                // table row 0's club
    PutHalf(expected.data(), 0x108, 0x1234);                 // team entry 0: club
    PutHalf(expected.data(), 0x10A, 0);                      //   goals against
    PutWord(expected.data(), 0x10C, 0);                      //   results
    for (int p = 0; p < 16; p++) {                           // 16 fresh slots, no world players
        uint8_t *slot = expected.data() + 0x408 + 12 * p;
        const uint8_t fresh[12] = {0xFF, 0xFF, 0, 10, 0, 0, 0, 0, 0, 100, 0, slot[11]};
        std::memcpy(slot, fresh, 12);
    }
    PutWord(expected.data(), 0x30, 1);                       // team count
    ASSERT_EQ(Competition_AddWin(0x1234), 1);
    ASSERT_EQ(Competition_AddGoalsFor(0x1234, 3), 1);
    ASSERT_EQ(Competition_AddDraw(0x1234), 1);
    ASSERT_EQ(Competition_AddLoss(0x1234), 1);
    PutWord(expected.data(), 0x10C, 1 | 1 << 7 | 1 << 14 | 3 << 21);
    ASSERT_EQ(Competition_AddUserTeam(3, 0x1234), 1);
    PutWord(expected.data(), 0x12010, 1);
    PutWord(expected.data(), 0x12014, 0x1234);
    PutWord(expected.data(), 0x12018, 3);
    PutWord(expected.data(), 0x12114, 0x1234);
    ASSERT_EQ(Competition_SetName("Spring Cup"), 1);
    std::memcpy(expected.data() + 0x14, "Spring Cup", 10);
    ASSERT_EQ(Competition_SetPrizeId(6), 1);
    PutWord(expected.data(), 0x14398, 6);
    ASSERT_EQ(Competition_InitRounds(2), 1);
    expected[0x3288 + 3] = 0;                                // round 0 numbered
    expected[0x3288 + 36 + 3] = 1;
    ASSERT_EQ(Competition_AddFixture(Competition_GetRound(1), 0x1234, 77), 1);
    PutHalf(expected.data(), 0x3288 + 36 + 4, 0);            // round 1, slot 0: fixture 0
    PutWord(expected.data(), 0x3990, 0x1234 | 77u << 15);
    PutWord(expected.data(), 0x12000, 1);
    std::vector<uint8_t> actual(TOURNAMENT_BYTES);
    Competition_CopyRecordOut(actual.data());
    for (uint32_t at = 0; at < TOURNAMENT_BYTES; at++)
        ASSERT_EQ(actual[at], expected[at]) << "offset 0x" << std::hex << at;
    // A reset clears the rounds (all 0xFF) and fixtures (empty teams, not played).
    EXPECT_EQ(actual[0x3990 + 96 + 4], 0xFF);
    EXPECT_EQ(Word(actual.data(), 0x3990 + 96), 0x3FFFFFFF);
    EXPECT_EQ(actual[0x3288 + 2 * 36 + 3], 0xFF);
}

TEST_F(CompetitionTest, ResetKeepsThePlayersSettingsAndClearsTheCompetition)
{
    Competition_SetLegs(2);
    Competition_SetName("Kept");
    Competition_SetQualifiers(2);
    Competition_SetOrigin(1);
    Competition_SetDisplayType(4);
    Competition_AddTeam(3);
    Competition_AddUserTeam(0, 3);
    Competition_InitRounds(3);
    Competition_AddPlayerGoals(-1, 1, 0); // no slot: no goal record
    Competition_Reset();
    EXPECT_EQ(Competition_GetLegs(), 2);
    EXPECT_STREQ(Competition_GetName(), "Kept");
    EXPECT_EQ(Competition_GetQualifiers(), 2);
    EXPECT_EQ(Competition_GetOrigin(), 1);
    EXPECT_EQ(Competition_GetDisplayType(), 11);
    EXPECT_EQ(Competition_GetTeamCount(), 0);
    EXPECT_EQ(Competition_GetUserTeamCount(), 0);
    EXPECT_EQ(Competition_GetUserOfTeam(3), -1);
    EXPECT_EQ(Competition_CountRounds(), 0);
    EXPECT_EQ(Competition_GetFixtureCount(), 0);
    EXPECT_EQ(Competition_GetGoalRecordCount(), 0);
    EXPECT_EQ(Competition_FindTeamEntry(3), nullptr);
}

TEST_F(CompetitionTest, CapacitiesRefuseTheNextEntry)
{
    for (int t = 0; t < 48; t++) ASSERT_EQ(Competition_AddTeam(100 + t), 1);
    EXPECT_EQ(Competition_AddTeam(999), 0); // the 49th team
    EXPECT_EQ(Competition_GetTeamCount(), 48);
    for (int h = 0; h < 32; h++) ASSERT_EQ(Competition_AddUserTeam(h, 100 + h), 1);
    EXPECT_EQ(Competition_AddUserTeam(32, 140), 0); // the 33rd human
    EXPECT_EQ(Competition_GetClubOfUser(31), 131);

    ASSERT_EQ(Competition_InitRounds(50), 1);
    EXPECT_EQ(Competition_InitRounds(51), 0);
    uint8_t *round = Competition_GetRound(0);
    for (int i = 0; i < 16; i++) ASSERT_EQ(Competition_AddFixture(round, 1, 2), 1);
    EXPECT_EQ(Competition_AddFixture(round, 1, 2), 0); // the 17th in a round
    EXPECT_EQ(Competition_CountFixtures(round), 16);
    for (int r = 1; r < 50 && Competition_GetFixtureCount() < 552; r++)
        for (int i = 0; i < 16 && Competition_GetFixtureCount() < 552; i++)
            ASSERT_EQ(Competition_AddFixture(Competition_GetRound(r), 1, 2), 1);
    ASSERT_EQ(Competition_GetFixtureCount(), 552);
    EXPECT_EQ(Competition_AddFixture(Competition_GetRound(49), 1, 2), 0); // the 553rd
}

TEST_F(CompetitionTest, RoundsAreFoundByNumberUpToTheEndMarker)
{
    ASSERT_EQ(Competition_InitRounds(3), 1);
    EXPECT_EQ(Competition_CountRounds(), 3);
    uint8_t *first = Competition_GetRound(0), *last = Competition_GetRound(2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(Competition_GetRound(3), nullptr); // beyond the end marker
    EXPECT_EQ(Competition_GetRound(200), nullptr);
    EXPECT_EQ(Competition_NextRound(first), Competition_GetRound(1));
    EXPECT_EQ(Competition_NextRound(last), nullptr);
    EXPECT_EQ(Competition_PreviousRound(first), nullptr);
    EXPECT_EQ(Competition_GetRoundIndex(last), 2);
    EXPECT_EQ(Competition_GetCurrentRound(), first);
    Competition_GetRecord()[TOURNAMENT_ROUND_INDEX] = 3;
    EXPECT_EQ(Competition_GetCurrentRound(), nullptr);
    uint8_t stray[36];
    EXPECT_EQ(Competition_AddFixture(stray, 1, 2), 0); // not a round of the record
}

TEST_F(CompetitionTest, ClubIdsHoldFifteenBitsInAFixture)
{
    ASSERT_EQ(Competition_InitRounds(1), 1);
    uint8_t *round = Competition_GetRound(0);
    ASSERT_EQ(Competition_AddFixture(round, 16383, 12), 1);
    ASSERT_EQ(Competition_AddFixture(round, 16384, -1), 1);
    EXPECT_EQ(Competition_GetFixtureHome(Competition_GetRoundFixture(round, 0)), 16383);
    EXPECT_EQ(Competition_GetFixtureAway(Competition_GetRoundFixture(round, 0)), 12);
    EXPECT_NE(Competition_GetFixtureHome(Competition_GetRoundFixture(round, 1)), 16384);
    EXPECT_EQ(Competition_GetFixtureAway(Competition_GetRoundFixture(round, 1)), -1);
    // The flag bits survive a rewrite of the ids.
    uint8_t *f = Competition_GetRoundFixture(round, 0);
    EXPECT_EQ(f[3] & 0xC0, 0);
}

TEST_F(CompetitionTest, TeamEntryCountersStopAtTheirFields)
{
    ASSERT_EQ(Competition_AddTeam(5), 1);
    for (int i = 0; i < 127; i++) ASSERT_EQ(Competition_AddWin(5), 1);
    EXPECT_EQ(Competition_AddWin(5), 0);
    EXPECT_EQ(Competition_GetWon(5), 127);
    EXPECT_EQ(Competition_GetLost(5), 0); // nothing spilled into the next field
    EXPECT_EQ(Competition_AddGoalsFor(5, 2047), 1);
    EXPECT_EQ(Competition_AddGoalsFor(5, 1), 0);
    EXPECT_EQ(Competition_GetGoalsFor(5), 2047);
    EXPECT_EQ(Competition_AddGoalsAgainst(5, 32767), 1);
    EXPECT_EQ(Competition_AddGoalsAgainst(5, 1), 0);
    EXPECT_EQ(Competition_GetGoalsAgainst(5), 32767);
    EXPECT_EQ(Competition_AddGoalsFor(5, -1), 0);
    EXPECT_EQ(Competition_AddDraw(5), 1);
    EXPECT_EQ(Competition_GetPoints(5), 3 * 127 + 1);
    EXPECT_EQ(Competition_AddWin(6), 0); // no such team
    // Form: results fill the first empty byte, a value the last filled one.
    EXPECT_EQ(Competition_SetRowResult(5, 2, 1), 1);
    EXPECT_EQ(Competition_SetRowResult(5, 0, 0), 1);
    EXPECT_EQ(Competition_SetRowValue(5, 9), 1);
    const uint8_t *row = Competition_FindTableRow(5);
    EXPECT_EQ(row[4], 2);
    EXPECT_EQ(row[5], 1 | 9 << 3);
    EXPECT_EQ(row[6], 3);
}

// ---- events ----

TEST_F(CompetitionTest, EventsLiveInTheRecord)
{
    ASSERT_EQ(Competition_InitRounds(1), 1);
    uint8_t *round = Competition_GetRound(0);
    ASSERT_EQ(Competition_AddFixture(round, 7, 9), 1);
    uint8_t *f = Competition_GetRoundFixture(round, 0);
    PutHalf(f, FIXTURE_LINEUPS + 2 * 3, 55);       // home slot 3
    PutHalf(f, FIXTURE_LINEUPS + 2 * (16 + 5), 66); // away slot 5
    ASSERT_EQ(Competition_AddFixtureEvent(f, 1, 55, 44, FIXTUREEVENT_OWN_GOAL), 1);
    const uint8_t *r = Competition_GetRecord();
    EXPECT_EQ(r[TOURNAMENT_EVENTS] | r[TOURNAMENT_EVENTS + 1] << 8, 44 | 1 << 7 | 2 << 8 | 3 << 12);
    EXPECT_EQ(Word(r, TOURNAMENT_EVENT_COUNT), 1);
    EXPECT_EQ(f[FIXTURE_EVENT_COUNT], 1);
    EXPECT_EQ(Competition_GetEventPlayerId(f, Competition_GetLastFixtureEvent(f)), 55);
    EXPECT_EQ(Competition_AddFixtureEvent(f, 1, 55, 45, FIXTUREEVENT_GOAL), 0); // not in the away line-up
    EXPECT_EQ(Competition_AddTeamEvent(f, 9, 66, 50, FIXTUREEVENT_GOAL), 1);
    EXPECT_EQ(Side(Competition_GetLastFixtureEvent(f)), 1);
}
