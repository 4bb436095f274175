/*
 * Tests a string dictionary that keeps its pairs sorted by key. Keys are added out of order, then
 * the tests read the pairs array directly to check the order and go through the lookup functions
 * to check the search that depends on it. The case mode given at Init governs both the order and
 * the matching. Each test runs on a freshly started engine and destroys its dictionary before the
 * fixture stops that engine.
 */
#include "Core/system/Heap.h"
#include "game/common/StringDict.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class StringDictTest : public ::testing::Test {
protected:
    void SetUp() override { TestEngine_Start(1u << 20); }
    void TearDown() override { TestEngine_Stop(); }
    // Reads the array itself and not the lookup functions, so a wrong order shows even where a
    // search would still succeed.
    static std::vector<std::string> Keys(const StringDict &d)
    {
        std::vector<std::string> out;
        for (int32_t i = 0; i < d.count; ++i) out.push_back(d.pairs[i].key);
        return out;
    }
};

TEST_F(StringDictTest, OrderFollowsTheCaseMode)
{
    struct Case {
        int32_t caseSensitive;
        std::vector<std::string> expect;
    } cases[] = {
        {0, {"A", "b", "c", "\xE9"}},
        {1, {"A", "Z", "b", "c", "\xE9"}}, // bytes as unsigned: 'Z' before 'b', 0xE9 last
    };
    for (const Case &c : cases) {
        StringDict d;
        ASSERT_EQ(StringDict_Init(&d, 8, c.caseSensitive), 0);
        // Each key is stored as its own value, so a lookup's result tells which entry was hit: "B"
        // must return the text "b".
        for (const char *k : {"b", "\xE9", "A", "c"}) ASSERT_EQ(StringDict_Add(&d, k, k), 0);
        if (c.caseSensitive) StringDict_Add(&d, "Z", "Z");
        EXPECT_EQ(Keys(d), c.expect) << c.caseSensitive;
        // Case-insensitive: "B" finds "b"; case-sensitive it does not.
        const char *found = StringDict_Lookup(&d, "B");
        if (c.caseSensitive) EXPECT_EQ(found, nullptr);
        else EXPECT_STREQ(found, "b");
        for (const std::string &k : c.expect) EXPECT_NE(StringDict_Find(&d, k.c_str()), nullptr) << k;
        StringDict_Destroy(&d);
    }
}

TEST_F(StringDictTest, DuplicatesStandTogetherAndFindAllCountsThem)
{
    StringDict d;
    ASSERT_EQ(StringDict_Init(&d, 8, 0), 0);
    StringDict_AddInt(&d, "k", 1);
    StringDict_AddInt(&d, "a", 2);
    StringDict_AddInt(&d, "K", 3);
    StringDict_AddInt(&d, "z", 4);
    int32_t n = 0;
    StringDictPair *first = StringDict_FindAll(&d, "k", &n);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(n, 2);
    // The sorted keys are "a", the two spellings of "k", then "z", so the run starts at index 1.
    // FindAll must return the start of the run, whichever of the two its search meets first.
    EXPECT_EQ(first - d.pairs, 1);
    EXPECT_EQ(StringDict_FindAll(&d, "q", &n), nullptr);
    EXPECT_EQ(n, 0);
    // Set replaces an existing value and adds a new key.
    EXPECT_EQ(StringDict_Set(&d, "z", 40), 0);
    EXPECT_EQ(StringDict_LookupInt(&d, "Z"), 40);
    EXPECT_EQ(d.count, 4);
    EXPECT_EQ(StringDict_Set(&d, "m", 5), 0);
    EXPECT_EQ(d.count, 5);
    StringDict_Destroy(&d);
}

TEST_F(StringDictTest, EmptyOneEntryFullAndRemove)
{
    StringDict d;
    ASSERT_EQ(StringDict_Init(&d, 2, 0), 0);
    EXPECT_EQ(StringDict_Find(&d, "x"), nullptr);
    EXPECT_EQ(StringDict_Find(&d, nullptr), nullptr);
    StringDict_Remove(&d, "x"); // nothing there: nothing happens
    StringDict_Add(&d, "only", "1");
    EXPECT_STREQ(StringDict_Lookup(&d, "ONLY"), "1");
    StringDict_Add(&d, "b", "2");
    EXPECT_EQ(StringDict_Add(&d, "c", "3"), 1); // full: refused
    EXPECT_EQ(d.count, 2);
    StringDict_Remove(&d, "b");
    EXPECT_EQ(d.count, 1);
    EXPECT_EQ(StringDict_Find(&d, "b"), nullptr);
    EXPECT_STREQ(StringDict_Lookup(&d, "only"), "1");
    StringDict_Remove(&d, "missing");
    EXPECT_EQ(d.count, 1);
    StringDict_Destroy(&d);
}

TEST_F(StringDictTest, BorrowedArrayIsLeftToItsOwner)
{
    StringDictPair pairs[3];
    StringDict d;
    // Counted before InitBorrowed, so a block taken by the dictionary and not given back would
    // show at the end. The pairs live on the stack, so Destroy must not hand them to the heap.
    uint32_t used = Heap_GetStats(0, 1)->usedBlocks;
    StringDict_InitBorrowed(&d, pairs, 3, 1);
    StringDict_Add(&d, "b", "2");
    StringDict_Add(&d, "a", "1");
    EXPECT_STREQ(pairs[0].key, "a");
    StringDict_Destroy(&d);
    EXPECT_EQ(Heap_GetStats(0, 1)->usedBlocks, used);
}

TEST_F(StringDictTest, ManyKeysAreAllFound)
{
    // Enough keys that the halving search takes several steps.
    std::vector<std::string> keys;
    // 7919 shares no factor with 1000, so the 300 numbers differ, and they come unsorted: 0, 919,
    // 838 and so on. Insertion therefore has to place keys in the middle and not just append them.
    for (int i = 0; i < 300; ++i) keys.push_back("KEY_" + std::to_string((i * 7919) % 1000));
    StringDict d;
    ASSERT_EQ(StringDict_Init(&d, 300, 0), 0);
    for (const std::string &k : keys) StringDict_Add(&d, k.c_str(), k.c_str());
    for (int32_t i = 1; i < d.count; ++i) EXPECT_LE(StringDict_Compare(&d, d.pairs[i - 1].key, d.pairs[i].key), 0);
    for (const std::string &k : keys) {
        std::string lower = k;
        for (char &c : lower) c = (char)tolower((unsigned char)c);
        // The stored value keeps its capitals, so finding it by the lower-case key shows that the
        // match ignored case.
        EXPECT_STREQ(StringDict_Lookup(&d, lower.c_str()), k.c_str());
    }
    StringDict_Destroy(&d);
}

} // namespace
