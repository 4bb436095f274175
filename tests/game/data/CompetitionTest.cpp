// The competition's match rules: setters refuse values out of range, and the
// tie-break to apply at a minute of a fixture.
#include "game/data/Competition.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class CompetitionTest : public testing::Test {
protected:
    void SetUp() override
    {
        Competition_Reset();
        Competition_SetSkillLevel(2);
        Competition_SetMatchLength(4);
        Competition_SetExtraTimeRule(0);
    }
    void TearDown() override { SetUp(); }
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

TEST_F(CompetitionTest, MatchRulesGoThroughTheCheckingSetters)
{
    Competition_SetMatchRules(3, 1, 2);
    EXPECT_EQ(Competition_GetSkillLevel(), 3);
    EXPECT_EQ(Competition_GetMatchLength(), 1);
    EXPECT_EQ(Competition_GetExtraTimeRule(), 2);
    // A scenario's bad words leave each setting as it was.
    Competition_SetMatchRules(9, -3, 77);
    EXPECT_EQ(Competition_GetSkillLevel(), 3);
    EXPECT_EQ(Competition_GetMatchLength(), 1);
    EXPECT_EQ(Competition_GetExtraTimeRule(), 2);
}

TEST_F(CompetitionTest, TieBreakAtMinuteByCompetitionGoalsAndMinute)
{
    uint8_t level[96] = {}, ahead[96] = {};
    level[4] = 1, level[5] = 1;
    ahead[4] = 2, ahead[5] = 1;
    struct Case {
        int kind, rule, round;
        const uint8_t *fixture;
        int minute, action;
    } cases[] = {
        {8, 2, 0, level, 0, 0},     // no competition
        {0, 2, 0, level, 0, 2},     // a single match: the rule at any minute
        {0, 3, 0, ahead, 95, 3},
        {2, 2, 0, level, 0, 0},     // league rounds never
        {2, 2, 0, level, 95, 0},
        {3, 2, 0, ahead, 0, 2},     // cup: the rule at minute 0 whatever the score
        {3, 2, 0, level, 89, 0},
        {3, 2, 0, level, 90, 2},
        {3, 2, 0, level, 95, 2},
        {3, 1, 0, level, 120, 4},   // penalties at 120 for every rule
        {3, 3, 0, level, 130, 4},
        {3, 2, 0, ahead, 95, 0},
        {3, 2, 0, nullptr, 95, 0},  // no fixture, no goals to compare
        {3, 2, -1, level, 0, 0},    // no such round
        {3, 2, 8, level, 0, 0},
        {0, 2, 99, level, 0, 0},
    };
    for (const Case &c : cases) {
        Competition_SetKind(c.kind);
        Competition_SetExtraTimeRule(c.rule);
        EXPECT_EQ(Competition_GetTieBreakAtMinute(c.round, c.fixture, c.minute), c.action)
            << "kind " << c.kind << " rule " << c.rule << " round " << c.round << " minute " << c.minute;
    }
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

int Minute(const uint16_t *e) { return *e & 0x7f; }
int Side(const uint16_t *e) { return (*e >> 7) & 1; }
int Kind(const uint16_t *e) { return (*e >> 8) & 0xf; }
int Slot(const uint16_t *e) { return *e >> 12; }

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
            const uint16_t *e = Competition_GetLastFixtureEvent(f);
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
