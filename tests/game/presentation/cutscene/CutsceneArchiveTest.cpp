// Sizing the cutscene archive: slots per type and their largest members
// over every cutscene, and the archives that are refused.
#include "game/presentation/cutscene/CutsceneArchive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks how a list of archive members, in order, becomes slot counts and sizes that fit any one
// of its cutscenes. A .cut script opens a cutscene and the members after it belong to it until the
// next script. Within a cutscene the n-th member of a type takes that type's n-th slot, and a slot
// is as big as the largest member any cutscene puts there.
struct Member {
    std::string name;
    uint32_t size;
};

int Size(const std::vector<Member> &members, CutsceneSizing *out)
{
    // These pointers borrow the strings inside members, which must stay unchanged until the sizing
    // call returns.
    std::vector<const char *> names;
    std::vector<uint32_t> sizes;
    for (const Member &m : members) {
        names.push_back(m.name.c_str());
        sizes.push_back(m.size);
    }
    return CutsceneArchive_Size(names.data(), sizes.data(), (int)members.size(), out);
}

TEST(CutsceneArchiveTest, TypesByExtension)
{
    // Case is ignored, and type 5 takes whatever is left: "cut" without a dot is no script.
    const struct {
        const char *name;
        int type;
    } cases[] = {{"33_01.cut", 0}, {"33_01.CAK", 1}, {"33_01.mok", 2}, {"33_01.kfe", 3},
                 {"33_01.kfc", 4}, {"33_01.dat", 5}, {"cut", 5},      {"", 5}};
    for (const auto &c : cases) EXPECT_EQ(CutsceneArchive_TypeOf(c.name), c.type) << c.name;
}

TEST(CutsceneArchiveTest, EachSlotTakesItsLargestMemberOverAllCutscenes)
{
    const std::vector<Member> archive = {
        {"11_01.cut", 88 * 10}, {"11_01.cak", 500}, {"11_01.cak", 300}, {"11_01.kfe", 40}, {"11_01.dat", 7},
        {"33_01.cut", 88 * 30}, {"33_01.cak", 200}, {"33_01.cak", 900}, {"33_01.cak", 50}, {"33_01.kfc", 12},
        {"34_01.cut", 88 * 2},  {"34_01.mok", 0},
    };
    CutsceneSizing s{};
    ASSERT_EQ(Size(archive, &s), CUTSIZE_OK);
    EXPECT_EQ(s.cutscenes, 3);
    EXPECT_EQ(s.largestScript, 88u * 30);
    // Counts are the highest in one cutscene, not totals: 11_01 has two clips, 33_01 three and
    // 34_01 none, so type 1 needs 3 slots, not 5.
    const int slots[CUTSCENE_MEMBER_TYPES] = {1, 3, 1, 1, 1, 1};
    for (int t = 0; t < CUTSCENE_MEMBER_TYPES; t++) EXPECT_EQ(s.slots[t], slots[t]) << t;
    // Slot 0 of the clips is the larger first clip, slot 1 the larger second.
    EXPECT_EQ(s.slotSize[1][0], 500u);
    // Clips keep their archive order: slot 1 is the larger of 300 and 900. Sorted by size first,
    // slot 0 would need 900 and slot 1 only 300.
    EXPECT_EQ(s.slotSize[1][1], 900u);
    EXPECT_EQ(s.slotSize[1][2], 50u);
    EXPECT_EQ(s.slotSize[3][0], 40u);
    EXPECT_EQ(s.slotSize[4][0], 12u);
    EXPECT_EQ(s.slotSize[5][0], 7u);
    // An empty member still takes its slot.
    EXPECT_EQ(s.slotSize[2][0], 0u);
}

TEST(CutsceneArchiveTest, BadArchivesAreRefusedAndLeaveNoSizing)
{
    std::vector<Member> tooMany = {{"05_01.cut", 88}};
    // The <= adds one clip more than the slots allow.
    for (int i = 0; i <= CUTSCENE_MAX_SLOTS; i++) tooMany.push_back({"05_01.cak", 4});
    // Script sizes must be non-zero multiples of 88, in later cutscenes too, and a clip ahead of
    // the first script is refused even when a script follows.
    const struct {
        std::vector<Member> members;
        int result;
    } cases[] = {
        {{}, CUTSIZE_NO_SCRIPT},
        {{{"05_01.cak", 4}}, CUTSIZE_ORPHAN},
        {{{"05_01.cak", 4}, {"05_01.cut", 88}}, CUTSIZE_ORPHAN},
        {{{"05_01.cut", 0}}, CUTSIZE_BAD_SCRIPT},
        {{{"05_01.cut", 87}}, CUTSIZE_BAD_SCRIPT},
        {{{"05_01.cut", 88}, {"06_01.cut", 100}}, CUTSIZE_BAD_SCRIPT},
        {tooMany, CUTSIZE_TOO_MANY},
    };
    for (const auto &c : cases) {
        CutsceneSizing s{};
        // Starting from 99 shows that a refusal clears the result rather than leaving it
        // untouched.
        s.cutscenes = 99;
        EXPECT_EQ(Size(c.members, &s), c.result) << c.members.size();
        EXPECT_EQ(s.cutscenes, 0);
        EXPECT_EQ(s.largestScript, 0u);
    }
}

} // namespace
