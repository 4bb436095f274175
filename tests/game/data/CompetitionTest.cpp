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
