/*
 * Tests the front end's reward selection, lookup by key, stored progress and remembered record.
 * The fixture hand-builds a binary competition table, hands it to the shared edit tables and
 * resets the rewards, so each fixture test starts with nothing selected. The tests then select a
 * reward and read the kind, key, value or name of that current selection, in places checking the
 * raw unlock and progress blocks too. A last test without the fixture covers the answers when the
 * game data is not initialised.
 */
#include "game/data/EditTables.h"
#include "game/data/GameData.h"
#include "game/ui/frontend/FrontEnd.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {
void Put32(uint8_t *p, int32_t v) { std::memcpy(p, &v, 4); }

// A competition table with two top entries, group 1 with two first-list
// entries and three second-list entries.
class Rewards : public ::testing::Test {
protected:
    std::vector<uint8_t> comps = std::vector<uint8_t>(EDITTABLES_COMPS_BYTES, 0);
    // Six top entries of 196 bytes after the 16-byte header end at 16 + 6 * 196 = 1192, which is
    // where group 0 starts.
    uint8_t *Top(int i) { return comps.data() + 16 + i * 196; }
    uint8_t *Group(int g) { return comps.data() + 1192 + g * 1844; }
    uint8_t *First(int g, int i) { return Group(g) + 928 + i * 180; }
    // Five entries of 184 bytes from offset 8 end at 928, where the group's first list begins, so
    // an index above 4 would overwrite that list.
    uint8_t *Second(int g, int i) { return Group(g) + 8 + i * 184; }
    void SetUp() override
    {
        TestEngine_Start();
        GameData::Init();
        // The buffer is zero-filled, so unused top entries would otherwise carry key 0.
        for (int i = 0; i < 6; i++) Put32(Top(i), -1);
        // The word at +24 selects the kind and the one at +28 the number in the name: 4 and 3 give
        // "BALL_3".
        Put32(Top(0), 100), Put32(Top(0) + 24, 4), Put32(Top(0) + 28, 3); // BALL_3
        Put32(Top(1), 101), Put32(Top(1) + 24, 0), Put32(Top(1) + 28, 7); // SHIRT_7
        Put32(Group(1), 2);
        Put32(Group(1) + 4, 3);
        Put32(First(1, 0), 200), Put32(First(1, 0) + 24, 3), Put32(First(1, 0) + 28, 1); // PITCH_1
        Put32(First(1, 1), 201), Put32(First(1, 1) + 24, 5), Put32(First(1, 1) + 28, 2); // HAIRSTYLE_2
        for (int i = 0; i < 3; i++) Put32(Second(1, i), 300 + i);
        Put32(Second(1, 2) + 28, 77);
        Second(1, 2)[32] = 9;
        std::vector<uint8_t> spu(EDITTABLES_SPU_BYTES, 0);
        ASSERT_EQ(EditTables_SetImages(EditTables_Get(), nullptr, 0, spu.data(), spu.size(), comps.data(), comps.size()), 1);
        ASSERT_NE(FrontEnd_GetUnlockBlock(), nullptr);
        FrontEnd_ResetRewards();
    }
    void TearDown() override
    {
        EditTables_Construct(EditTables_Get());
        GameData::DeInit();
        TestEngine_Stop();
    }
};
} // namespace

TEST_F(Rewards, SelectionsByKeyGiveKindKeyAndName)
{
    EXPECT_EQ(FrontEnd_GetRewardKind(), REWARD_NONE);
    EXPECT_EQ(FrontEnd_GetRewardKey(), -1);
    EXPECT_EQ(FrontEnd_GetRewardValue(), 0);
    struct Case {
        int32_t key;
        int32_t kind;
        const char *name;
    } cases[] = {{100, REWARD_BALL, "BALL_3"}, {101, REWARD_SHIRT, "SHIRT_7"}, {201, REWARD_HAIRSTYLE, "HAIRSTYLE_2"}};
    for (const Case &c : cases) {
        FrontEnd_SelectRewardByKey(c.key);
        EXPECT_EQ(FrontEnd_GetRewardKey(), c.key);
        EXPECT_EQ(FrontEnd_GetRewardKind(), c.kind) << c.key;
        EXPECT_STREQ(FrontEnd_GetRewardNameByKey(c.key), c.name);
    }
    EXPECT_EQ(FrontEnd_GetRewardNameByKey(999), nullptr);
    EXPECT_STREQ(FrontEnd_GetRewardName(1, 0, 0), "PITCH_1");
    EXPECT_STREQ(FrontEnd_GetRewardName(0, 0, 1), "BALL_3");
}

TEST_F(Rewards, PlayerRewardsStoreTheSubIndexComplementedAndCountTheSecondListByItsOwnWord)
{
    // Group 1's first list has two entries, its second list three: the
    // third player entry is found by the second list's own count.
    EXPECT_EQ(FrontEnd_IsPlayerRewardKey(302), 1);
    // Key 302 is entry 2 of group 1, and sub-index 2 is stored as ~2 = -3.
    FrontEnd_SelectPlayerRewardByKey(302, 2);
    int32_t words[4];
    std::memcpy(words, FrontEnd_GetUnlockBlock(), sizeof words);
    EXPECT_EQ(words[0], REWARDSEL_PLAYER);
    EXPECT_EQ(words[1], 1);
    EXPECT_EQ(words[2], 2);
    EXPECT_EQ(words[3], -3);
    EXPECT_EQ(FrontEnd_GetRewardKind(), REWARD_PLAYER);
    uint8_t byte = 0;
    int32_t word = 0;
    FrontEnd_GetPlayerRewardInfo(&byte, &word);
    EXPECT_EQ(byte, 9);
    EXPECT_EQ(word, 77);
    // With a selection that is not a player reward, the info call overwrites both outputs with 255
    // and -1.
    FrontEnd_SelectTopReward(0);
    FrontEnd_GetPlayerRewardInfo(&byte, &word);
    EXPECT_EQ(byte, 255);
    EXPECT_EQ(word, -1);
}

TEST_F(Rewards, ProgressWordsFollowTheSelectionAndUnlockAllSetsThemAll)
{
    FrontEnd_SelectGroupReward(1, 1);
    FrontEnd_SetRewardValue(1);
    int32_t w = 0;
    // Six top words come first, then 30 per group, with the group rewards after 25 player words:
    // group 1, entry 1 is word 6 + 30 + 25 + 1 = 62.
    std::memcpy(&w, FrontEnd_GetProgressBlock() + 4 * (6 + 30 * 1 + 25 + 1), 4);
    EXPECT_EQ(w, 1);
    FrontEnd_SelectPlayerReward(1, 2, 4);
    EXPECT_EQ(FrontEnd_GetRewardValue(), 0);
    FrontEnd_UnlockAll();
    // The unary plus turns each lambda into a plain function pointer, giving the list one element
    // type.
    for (auto select : {+[] { FrontEnd_SelectTopReward(5); }, +[] { FrontEnd_SelectGroupReward(8, 4); },
                        +[] { FrontEnd_SelectPlayerReward(8, 4, 4); }, +[] { FrontEnd_SelectPlayerReward(0, 0, 0); }}) {
        select();
        EXPECT_EQ(FrontEnd_GetRewardValue(), 1);
    }
    FrontEnd_ResetRewards();
    EXPECT_EQ(FrontEnd_GetRewardKind(), REWARD_NONE);
    FrontEnd_SelectTopReward(5);
    EXPECT_EQ(FrontEnd_GetRewardValue(), 0);
    // The remembered record.
    const int32_t saved[3] = {4, 5, 6};
    FrontEnd_SaveRewardRecord(saved);
    int32_t loaded[3] = {};
    FrontEnd_LoadRewardRecord(loaded);
    EXPECT_EQ(loaded[2], 6);
}

TEST(RewardsUnloaded, WithoutTheSettingsEverythingAnswersNone)
{
    // Makes the outcome independent of which tests ran before.
    GameData::DeInit();
    FrontEnd_SelectTopReward(0);
    EXPECT_EQ(FrontEnd_GetRewardKind(), REWARD_NONE);
    EXPECT_EQ(FrontEnd_GetRewardValue(), 0);
    int32_t loaded[3] = {};
    FrontEnd_LoadRewardRecord(loaded);
    EXPECT_EQ(loaded[0], -1);
}
