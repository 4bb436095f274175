/*
 * Checks how a player's stored attribute becomes the value play uses, and the random draws built
 * around it. The fixture starts a world of 32 players, copies them into both sides' match slots,
 * then initialises the attribute code and seeds the generator, in that order. Tests change single
 * stored values and read them back through a ManRef, by way of the global switch, the goalkeeper
 * inversion, the blend and the stamina factor. The digit sequence is tested without the fixture,
 * as it needs nothing but its own reset.
 */
#include "Core/system/CRand.h"
#include "game/data/MatchPlayer.h"
#include "game/match/Attributes.h"
#include "game/match/GameRandom.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {
class AttributesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Players side x 16 + slot, every attribute 50; slot 0 keeps goal.
        WorldAttribSpec attrib;
        WorldNamesSpec names;
        TestWorld_MakePlayers(&attrib, &names, 32, {0, 16});
        world.Start(&attrib, &names);
        MatchPlayer_Reset();
        for (int side = 0; side < 2; side++)
            for (int slot = 0; slot < 16; slot++) MatchPlayer_Fill(side, slot, side * 16 + slot);
        Attributes_Init();
        // A fixed seed makes the range tests repeat the same draws on every run.
        CRand_Seed(5);
    }
    void TearDown() override { world.Stop(); }
    TestWorld world;
};
} // namespace

TEST_F(AttributesTest, SwitchedOffEverythingIsFixed)
{
    Attributes_SetDisabled(1);
    // The stored value is 50, so 100 can only come from the switch.
    EXPECT_EQ(Attributes_Get(ManRef{1, 3}, 7, 0), 100);
    EXPECT_TRUE(Attributes_RollChance(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(Attributes_Jitter(2.5f, 1.0f, 9.0f), 2.5f);
    EXPECT_EQ(Attributes_JitterSigned(2.5f, 1.0f, 9.0f), 2.5f);
    EXPECT_EQ(Attributes_Blend(10, 20, 50), 0.0f);
    // The stamina read takes the stored value past the switch.
    EXPECT_EQ(Attributes_GetWithStamina(ManRef{1, 3}, 0, 1, 50), 47); // 95% of 50
    Attributes_ToggleEnabled();
    EXPECT_FALSE(Attributes_IsDisabled());
}

TEST_F(AttributesTest, GoalkeeperInversionAndStamina)
{
    MatchPlayer_SetAttribute(0, 0, 3, 80);
    MatchPlayer_SetAttribute(0, 4, 0, 80);
    EXPECT_EQ(Attributes_Get(ManRef{0, 0}, 7, 1), 100 - MatchPlayer_GetAttribute(0, 0, 7));
    // At 80 an inverted read would show 20.
    EXPECT_EQ(Attributes_Get(ManRef{0, 0}, 3, 1), 80); // attributes 0..5 are not inverted
    EXPECT_EQ(Attributes_Get(ManRef{0, 0}, 7, 0), MatchPlayer_GetAttribute(0, 0, 7));
    EXPECT_EQ(Attributes_GetWithStamina(ManRef{0, 4}, 0, 1, 50), 76); // 95% of 80
    EXPECT_EQ(Attributes_GetWithStamina(ManRef{0, 4}, 0, 0, 50), 80); // flag 0: as read
    // Attribute 1 blends with attribute 11 first: (w + 2v) / 3.
    MatchPlayer_SetAttribute(0, 4, 1, 90);
    MatchPlayer_SetAttribute(0, 4, 11, 60);
    // (60 + 2 * 90) / 3 = 80, and stamina 100 takes nothing off.
    EXPECT_EQ(Attributes_GetWithStamina(ManRef{0, 4}, 1, 1, 100), 80);
}

TEST_F(AttributesTest, DrawsStayInTheirRanges)
{
    EXPECT_EQ(GameRandom_Float(3.0f, 3.0f), 3.0f);
    for (int i = 0; i < 200; i++) {
        float d = Attributes_BestOfDraws(1.0f, 2.0f, 0.0f, 1);
        ASSERT_GE(d, 1.0f);
        ASSERT_LE(d, 2.0f);
        // The offset of 1 to 2 goes either way, so no result falls within 1 of the base 10.
        float j = Attributes_JitterSigned(10.0f, 1.0f, 2.0f);
        ASSERT_TRUE((j >= 11.0f && j <= 12.0f) || (j >= 8.0f && j <= 9.0f)) << j;
    }
    // With no draws the result is target 5 plus upper bound 2, outside the range.
    EXPECT_EQ(Attributes_BestOfDraws(1.0f, 2.0f, 5.0f, 0), 7.0f);
    // More draws land closer to the target.
    float close = Attributes_BestOfDraws(0.0f, 1.0f, 0.5f, 64);
    EXPECT_NEAR(close, 0.5f, 0.1f);
}

TEST_F(AttributesTest, TuningTableAndClass)
{
    EXPECT_FLOAT_EQ(Attributes_GetFixedValue(0), 0.1f);
    EXPECT_FLOAT_EQ(Attributes_GetFixedValue(16), 0.5f);
    // 4 degrees in radians, about 0.07.
    EXPECT_FLOAT_EQ(Attributes_GetFixedValue(31), 4.0f * 3.14159265f / 180.0f);
    EXPECT_FLOAT_EQ(Attributes_GetFixedValue(55), 1.5f);
    EXPECT_FLOAT_EQ(Attributes_GetFixedValue(97), 10.0f);
    EXPECT_FLOAT_EQ(Attributes_GetFixedValue(98), 0.0f);
    MatchPlayer_SetFoot(1, 2, 1);
    EXPECT_EQ(Attributes_GetClass(ManRef{1, 2}), 1);
    EXPECT_EQ(Attributes_GetClass(ManRef{1, 3}), 4);
}

TEST(GameRandomSequence, FixedDigits)
{
    GameRandom_ResetSequence();
    // Ten digits, each of 0 to 9 once; the eleventh value shows the sequence starting over.
    const int expected[11] = {3, 6, 0, 1, 8, 9, 5, 2, 7, 4, 3};
    for (int e : expected) EXPECT_EQ(GameRandom_NextSequenceValue(), e);
    GameRandom_ResetSequence();
    // The first digit after a reset is 3, so 10 + 3 = 13.
    EXPECT_EQ(GameRandom_SequenceRange(10, 20), 13);
}
