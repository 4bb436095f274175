#include "Core/system/CRand.h"
#include "Core/system/Random.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <vector>

namespace {
// A textbook MT19937 engine put into the state our seeding rule gives (word
// 0 = seed | 1, word i = word i-1 x 69069), through the engine's text form.
std::mt19937 ReferenceFor(uint32_t seed)
{
    std::ostringstream text;
    uint32_t w = seed | 1u;
    for (int i = 0; i < 624; i++) {
        text << w << ' ';
        w *= 69069u;
    }
    text << 624; // position: reload before the first output
    std::mt19937 ref;
    std::istringstream in(text.str());
    in >> ref;
    return ref;
}

std::vector<uint32_t> Draw(int n, bool masked)
{
    std::vector<uint32_t> out;
    for (int i = 0; i < n; i++) out.push_back(masked ? Random_Get(0) : Random_Next(0));
    return out;
}

class RandomTest : public testing::Test {
protected:
    void SetUp() override { TestEngine_Start(1 << 20); }
    void TearDown() override { TestEngine_Stop(); }
};
} // namespace

TEST_F(RandomTest, DefaultsMatchTheTwisterWithOurSeeding)
{
    Random_Init(nullptr);
    std::mt19937 ref = ReferenceFor(0x12345678u);
    for (int i = 0; i < 1500; i++) ASSERT_EQ(Random_Get(0), ref() & 0xFFFFu) << i;
    EXPECT_EQ(Random_GetMask(0), 0xFFFFu);
}

TEST_F(RandomTest, EvenSeedEqualsNextOddSeed)
{
    Random_Init(nullptr);
    Random_Seed(0, 1000);
    std::vector<uint32_t> even = Draw(700, false);
    Random_Seed(0, 1001);
    EXPECT_EQ(Draw(700, false), even);
}

TEST_F(RandomTest, ReseedRepeatsTheSequence)
{
    Random_Init(nullptr);
    std::vector<uint32_t> first = Draw(10, true);
    Draw(1000, true);
    Random_Reseed(0);
    EXPECT_EQ(Draw(10, true), first);
    Random_SetMask(0, 0xF);
    for (uint32_t v : Draw(50, true)) EXPECT_LE(v, 0xFu);
}

TEST_F(RandomTest, SeveralGeneratorsRunTheirOwnSequences)
{
    RandomParams p;
    Random_GetDefaults(&p);
    p.generatorCount = 3;
    Random_Init(&p);
    uint32_t a = Random_Next(1), b = Random_Next(2);
    EXPECT_NE(a, b);
    EXPECT_EQ(Random_Next(7), 0u); // no such generator
}

TEST(CRand, ClassicSequenceWithin32767)
{
    CRand_Seed(1);
    // The first outputs of the classic generator seeded with 1.
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    for (int e : expected) EXPECT_EQ(CRand_Next(), e);
    CRand_Seed(12345);
    for (int i = 0; i < 10000; i++) {
        int v = CRand_Next();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, CRAND_MAX);
    }
}

// A caller's own sequence steps like the shared one and leaves it alone.
TEST(CRand, OwnStateStepsTheSameSequenceApart)
{
    CRand_Seed(7);
    uint32_t own = 1;
    const int expected[] = {41, 18467, 6334, 26500};
    for (int e : expected) EXPECT_EQ(CRand_NextFrom(&own), e);
    EXPECT_EQ(CRand_GetState(), 7u);
}
