// Reading the set-piece AI section: widths, clamps, the one-in and count
// rules, degrees, the stolen-yards limit, missing keys, the derived grids
// and bend tables, and the shipped section's values.
#include "tests/game/rules/SetPieceAIFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Each test goes through Read with the keys it wants changed, then compares the stored tuning and
// the derived tables with numbers worked out by hand. The keys it leaves out keep their shipped
// values.
class TuningReadTest : public testing::Test {
protected:
    SettingsFolder settings;
    // Takes down the settings before the engine, the reverse of the order Read brings them up in.
    // It runs once per test, so a test that calls Read twice has to make both stops itself in
    // between.
    void TearDown() override
    {
        settings.Stop();
        TestEngine_Stop();
    }
    // The shipped section with some keys replaced (or removed: value "").
    int Read(std::initializer_list<std::pair<const char *, const char *>> changes)
    {
        std::string text = SettingsFolder::Shipped();
        for (const auto &[key, value] : changes) {
            // The newline in front and the equals sign behind make the search match a whole key,
            // not the tail or the head of a longer one. It also means that a key on the very first
            // line of the text would not be found.
            const std::string k = std::string("\n") + key + "=";
            const size_t at = text.find(k);
            EXPECT_NE(at, std::string::npos) << key;
            // The expectation above does not end the test, so the loop has to step past an unknown
            // key here. Calling replace with npos as the position would throw.
            if (at == std::string::npos) continue;
            const size_t end = text.find('\n', at + 1);
            // The replaced span starts at the newline before the key and stops short of the next
            // one, so a new value keeps the line and an empty value takes the whole line out. On a
            // last line without a newline, end is npos and replace stops at the end of the text.
            text.replace(at, end - at, *value ? k + value : std::string());
        }
        TestEngine_Start();
        settings.Start(text);
        const int missing = SetPieceAITuning_Read();
        // Derive comes after the read because the grids and bend tables are built from the fields
        // the read has just filled. The missing count is kept from before it.
        SetPieceAITuning_Derive();
        return missing;
    }
};

TEST_F(TuningReadTest, ReadingRules)
{
    // The count is 0 although many of these values are out of range: a value that gets cut or
    // clamped still counts as a present key.
    ASSERT_EQ(Read({{"CornerKickBendWeighting3", "300"},
                    {"CornerKickWeightingX2", "257"},
                    {"KickCrossingHeight", "5.0"},
                    {"KickUpfieldHeight", "-1.0"},
                    {"RandomCornerMinPower", "-0.5"},
                    {"RandomFreeKickMaxBend", "1.5"},
                    {"GKGoalKickLongMaxPower", "1.2"},
                    {"GKKickShort1In", "0"},
                    {"LongThrow1In", "0"},
                    {"LoosingShortPassFromCorner1In", "0"},
                    {"FreeKickShotOneInChance", "0"},
                    {"PenaltyLowChanceOneIn", "256"},
                    {"NumberCornerKickGridWeightingsX", "12"},
                    {"NumberCornerKickGridWeightingsY", "-1"},
                    {"NumberFreeKickGridWeightingsX", "9"},
                    {"TimeToIndicateNearingEndOfMatch", "65621"},
                    {"ThrowInShortAngleAttackLimit", "30"},
                    {"ThrowInShortAngleDefendLimit", "45"},
                    {"ThrowInShortAngleStolenYardsDefendLimit", "40"}}),
              0);
    const SetPieceAITuning *t = SetPieceAITuning_Get();
    EXPECT_EQ(t->cornerBendWeight[3], 44.0f); // low byte of 300
    // 257 is 256 + 1, so the low byte kept is 1, as with the 300 above.
    EXPECT_EQ(t->cornerWeightX[2], 1);
    // The height is held to an upper limit of 3, and the next line shows its neighbour held to a
    // lower limit of 0.
    EXPECT_EQ(t->kickCrossingHeight, 3.0f);
    EXPECT_EQ(t->kickUpfieldHeight, 0.0f);
    EXPECT_EQ(t->randomCornerMinPower, 0.0f);
    EXPECT_EQ(t->randomFreeKickMaxBend, 1.0f);
    EXPECT_EQ(t->gkGoalKickLongMaxPower, 1.0f);
    // A one-in value of 0 is raised to 1, here and in the three checks that follow.
    EXPECT_EQ(t->gkKickShort1In, 1);
    EXPECT_EQ(t->longThrow1In, 1);
    EXPECT_EQ(t->loosingShortPassFromCorner1In, 1);
    EXPECT_EQ(t->freeKickShotOneInChance, 1);
    EXPECT_EQ(t->penaltyLowChanceOneIn, 1); // low byte 0, then the one-in rule
    EXPECT_EQ(t->numberCornerGridX, 10);
    // The -1 is taken as a large unsigned number, so it ends at the upper limit of 10 and not at
    // 0. The 9 below is within the limit and stays.
    EXPECT_EQ(t->numberCornerGridY, 10);
    EXPECT_EQ(t->numberFreeKickGridX, 9);
    // 65621 is 65536 + 85, and the part above 16 bits is lost.
    EXPECT_EQ(t->timeToIndicateNearingEndOfMatch, 85);
    // The settings hold degrees and the fields radians: 30 x pi / 180 = 0.5235988.
    EXPECT_NEAR(t->throwInShortAngleAttackLimit, 0.5235988f, 1e-6f);
    EXPECT_NEAR(t->throwInShortAngleDefendLimit, 0.7853982f, 1e-6f);
    // Going over the limit drops the value to 0, not down to the limit. The defend limit of 45
    // plays no part, as 40 would have passed it.
    EXPECT_EQ(t->throwInShortAngleStolenYardsDefendLimit, 0.0f); // 40 degrees over the 30 of the attack limit
    const SetPieceAITuningDerived *d = SetPieceAITuning_GetDerived();
    EXPECT_EQ(d->cornerGrid.columns, 10u);
    // This compares addresses: the grid points at the tuning's own weight array and holds no copy
    // of it.
    EXPECT_EQ(d->cornerGrid.columnWeights, t->cornerWeightX);
    EXPECT_EQ(d->cornerGrid.minX, t->cornerAreaMinX);
    EXPECT_EQ(d->freeKickGrid.maxY, t->freeKickAreaMaxY);
}

TEST_F(TuningReadTest, BendTablesTakeTheirCount)
{
    // One count in range and one negative. The free kick count serves three tables, the corner
    // count its own.
    Read({{"NumberFreeKickBendWeightings", "4"}, {"NumberCornerBendWeightings", "-3"}});
    const SetPieceAITuning *t = SetPieceAITuning_Get();
    const SetPieceAITuningDerived *d = SetPieceAITuning_GetDerived();
    struct Case {
        const BendPickTable *table;
        const float *weights;
        int count;
        float min, max;
    } cases[] = {
        {&d->freeKickHighBend, t->freeKickBendWeight, 4, t->minBendOnFreeKickHigh, t->maxBendOnFreeKickHigh},
        {&d->shotOverBend, t->freeKickShotOverBendWeight, 4, t->minBendOnFreeKickShotOver, t->maxBendOnFreeKickShotOver},
        {&d->shotAroundBend, t->freeKickShotAroundBendWeight, 4, t->minBendOnFreeKickShotAround,
         t->maxBendOnFreeKickShotAround},
        {&d->cornerBend, t->cornerBendWeight, 10, t->minBendOnCorner, t->maxBendOnCorner}, // -3 unsigned
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.table->count, c.count);
        float sum = 0.0f;
        // Adds up the weights below the count alone, so a total that took in the whole array would
        // fail wherever a later weight is not zero.
        for (int i = 0; i < c.count; i++) sum += c.weights[i];
        EXPECT_FLOAT_EQ(c.table->total, sum);
        EXPECT_EQ(c.table->min, c.min);
        EXPECT_EQ(c.table->max, c.max);
    }
}

TEST_F(TuningReadTest, MissingKeysReadAsZeroWithTheRules)
{
    // The four removed keys are the four the read reports.
    EXPECT_EQ(Read({{"FKMaxShotDistance", ""}, {"GKKickShort1In", ""}, {"NumberFreeKickGridWeightingsY", ""},
                    {"ThrowInShortAngleAttackLimit", ""}}),
              4);
    const SetPieceAITuning *t = SetPieceAITuning_Get();
    EXPECT_EQ(t->fkMaxShotDistance, 0.0f);
    // The missing key reads as 0 first, and the one-in rule then lifts it to 1. The grid count
    // below has no such lower limit and stays 0.
    EXPECT_EQ(t->gkKickShort1In, 1);
    EXPECT_EQ(t->numberFreeKickGridY, 0);
    EXPECT_EQ(t->throwInShortAngleAttackLimit, 0.0f);
    // The stolen-yards limit now exceeds the attack limit.
    EXPECT_EQ(t->throwInShortAngleStolenYardsDefendLimit, 0.0f);
    // A second read with the keys back leaves nothing stale.
    settings.Stop();
    // Both have to be down before Read starts them again. TearDown then stops the second run.
    TestEngine_Stop();
    EXPECT_EQ(Read({}), 0);
    EXPECT_GT(SetPieceAITuning_Get()->fkMaxShotDistance, 0.0f);
}

TEST_F(TuningReadTest, ShippedSectionIsSound)
{
    // Fatal, because a missing key reads as 0 and the checks below would then judge a value the
    // section does not hold.
    ASSERT_EQ(Read({}), 0) << "every key present";
    const SetPieceAITuning *t = SetPieceAITuning_Get();
    // The casts give the list a single element type, which the braces need.
    for (int v : {t->normalShortPassFromCorner1In, t->loosingShortPassFromCorner1In, t->winningShortPassFromCorner1In,
                  (int)t->longThrow1In, t->freeKickShotOneInChance, t->freeKickFarLowPassOneInChance,
                  (int)t->penaltyLowChanceOneIn, (int)t->gkLongThrow1In, (int)t->gkRollRatherThanDropKick,
                  (int)t->gkDropKickCentre1In, (int)t->gkKickShort1In, (int)t->belowMinThresholdStart1In,
                  (int)t->aboveMinThresholdStart1In, (int)t->newRunStartChance1In})
        EXPECT_GE(v, 1);
    // Minimum first, maximum second. An equal pair passes, which gives a fixed value.
    const float pairs[][2] = {{t->randomCornerMinBend, t->randomCornerMaxBend},
                              {t->randomCornerMinPower, t->randomCornerMaxPower},
                              {t->randomCornerMinAngle, t->randomCornerMaxAngle},
                              {t->randomCornerMinDirection, t->randomCornerMaxDirection},
                              {t->minBendOnCorner, t->maxBendOnCorner},
                              {t->cornerAttackMinRelaxTime, t->cornerAttackMaxRelaxTime},
                              {t->cornerDefendMinRelaxTime, t->cornerDefendMaxRelaxTime},
                              {t->minBendOnFreeKickHigh, t->maxBendOnFreeKickHigh},
                              {t->minBendOnFreeKickShotOver, t->maxBendOnFreeKickShotOver},
                              {t->minBendOnFreeKickShotAround, t->maxBendOnFreeKickShotAround},
                              {t->randomFreeKickMinBend, t->randomFreeKickMaxBend},
                              {t->randomFreeKickMinPower, t->randomFreeKickMaxPower},
                              {t->randomFreeKickMinAngle, t->randomFreeKickMaxAngle},
                              {t->randomFreeKickMinDirection, t->randomFreeKickMaxDirection},
                              {t->gkGoalKickLongMinPower, t->gkGoalKickLongMaxPower},
                              {t->throwInStealNone, t->throwInStealMax},
                              {(float)t->incidentalMinPlayTime, (float)t->incidentalMaxPlayTime},
                              {(float)t->setpieceFrameMinDelayBeforeMark, (float)t->setpieceFrameMaxDelayBeforeMark}};
    for (const auto &p : pairs) EXPECT_GE(p[1], p[0]);
    for (int l = 0; l < SETPIECEAI_PENALTY_LEVELS; l++) EXPECT_GE(t->penaltyPowerMax[l], t->penaltyPowerMin[l]);
    for (float r : {t->cornerAttackRelaxRadius, t->cornerDefendRelaxRadius, t->gkTargetPointRadius,
                    t->setpieceFreeKickBallRadius})
        EXPECT_GT(r, 0.0f);
    // The lower bound is the one that matters here: the read caps a grid count at 10 but lets a 0
    // through.
    for (int n : {t->numberCornerBendWeightings, t->numberFreeKickBendWeightings, t->numberCornerGridX,
                  t->numberCornerGridY, t->numberFreeKickGridX, t->numberFreeKickGridY}) {
        EXPECT_GE(n, 1);
        EXPECT_LE(n, 10);
    }
    // Both areas lie in front of the attacked goal (the grid frame's +x),
    // inside the pitch.
    for (const TargetGrid *g : {&SetPieceAITuning_GetDerived()->cornerGrid, &SetPieceAITuning_GetDerived()->freeKickGrid}) {
        EXPECT_GE(g->minX, 0.0f);
        EXPECT_LT(g->minX, g->maxX);
        EXPECT_LE(g->maxX, 52.46f);
        // The strict comparison rules out an area of no width. Y may lie on either side of the
        // long axis, so it is bounded both ways.
        EXPECT_LT(g->minY, g->maxY);
        EXPECT_GE(g->minY, -34.8025f);
        EXPECT_LE(g->maxY, 34.8025f);
    }
    // The shot aim lines land inside the posts (u x 7.32 - 3.72 within 3.66).
    for (float u : {t->freeKickShotAimPointLineNegative, t->freeKickShotAimPointLinePositive})
        EXPECT_LT(std::fabs(u * 7.32f - 3.72f), 3.66f);
    // Relax times are milliseconds.
    EXPECT_GE(t->cornerAttackMinRelaxTime, 100.0f);
    EXPECT_GE(t->cornerDefendMinRelaxTime, 100.0f);
}

} // namespace
