/*
 * Checks the leak counters that compare heap use at the start and the end of a section, and with
 * them the allocation entry points and the heap dump. A section is a caller-owned record that goes
 * from state 0 to 1 when opened and to 2 when closed, keeping the change in blocks and bytes.
 * Records are also linked into a shared list for lookup by name. An init and a deinit section
 * balance when their changes cancel out, and counting has to be switched on first.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "Core/file/File.h"
#include "Core/system/Heap.h"
#include "Core/system/System.h"
#include "game/common/Mem.h"
#include "game/common/MemCheck.h"
#include "tests/support/TestEngine.h"

namespace {

class MemCheckTest : public ::testing::Test {
protected:
    void SetUp() override { TestEngine_Start(); }
    void TearDown() override
    {
        // The list links to records that were locals of the test body. It must forget them before
        // another test opens a section.
        MemCheck_ResetList();
        // The switch outlives a test, and the off-by-default test relies on finding it off.
        MemCheck_SetEnabled(0);
        TestEngine_Stop();
    }
};

TEST_F(MemCheckTest, OffByDefaultSectionsDoNothingAndEverythingBalances)
{
    MemCheckSection init = {}, deinit = {};
    EXPECT_EQ(MemCheck_BeginSection(&init, "Leaky_Init"), 0);
    // Left allocated across both sections on purpose: with counting off even this must not upset
    // the balance.
    void *p = Heap_Alloc(100);
    EXPECT_EQ(MemCheck_EndSection(&init), 0);
    EXPECT_EQ(init.state, 0);
    EXPECT_EQ(init.name, nullptr);
    MemCheck_BeginSection(&deinit, "Leaky_DeInit");
    MemCheck_EndSection(&deinit);
    EXPECT_EQ(MemCheck_IsBalanced(&init, &deinit), 1);
    EXPECT_EQ(MemCheck_GetBytesDelta(&init), 0);
    EXPECT_EQ(MemCheck_IsAtLeast(&init, -1000), 1);
    Heap_Free(p);
}

// A module whose deinit frees `freed` of the `taken` blocks its init took.
struct BalanceCase {
    // At most 8, the size of the blocks array in the test, and never below freed.
    int taken;
    int freed;
    int balanced;
};

class MemCheckBalanceTest : public MemCheckTest, public ::testing::WithParamInterface<BalanceCase> {};

TEST_P(MemCheckBalanceTest, DeinitMustGiveBackWhatInitTook)
{
    const BalanceCase c = GetParam();
    MemCheck_SetEnabled(1);
    MemCheckSection init = {}, deinit = {};
    void *blocks[8] = {};
    MemCheck_BeginSection(&init, "Module_Init");
    for (int i = 0; i < c.taken; i++)
        blocks[i] = Heap_Alloc(64);
    // Ending a section returns its change in blocks, so three allocations give 3 and, further
    // down, two frees give -2.
    EXPECT_EQ(MemCheck_EndSection(&init), c.taken);
    EXPECT_EQ(init.state, 2);
    // Checks the sign of the byte count and not its size: above 0 when blocks were taken, and at
    // least 0 when none were.
    EXPECT_GT(MemCheck_GetBytesDelta(&init), c.taken > 0 ? 0 : -1);

    MemCheck_BeginSection(&deinit, "Module_DeInit");
    for (int i = 0; i < c.freed; i++)
        Heap_Free(blocks[i]);
    EXPECT_EQ(MemCheck_EndSection(&deinit), -c.freed);
    EXPECT_EQ(MemCheck_GetBlocksDelta(&deinit), -c.freed);
    // Took 3 and freed 2 leaves 3 - 2 = 1 block, so that case is unbalanced.
    EXPECT_EQ(MemCheck_IsBalanced(&init, &deinit), c.balanced);
    // Frees what the case held back, after both sections are closed, so the counts above are not
    // affected.
    for (int i = c.freed; i < c.taken; i++)
        Heap_Free(blocks[i]);
}

INSTANTIATE_TEST_SUITE_P(Cases, MemCheckBalanceTest,
                         ::testing::Values(BalanceCase{3, 3, 1}, BalanceCase{3, 2, 0}, BalanceCase{0, 0, 1},
                                           BalanceCase{1, 0, 0}),
                         [](const ::testing::TestParamInfo<BalanceCase> &info) {
                             // Builds names such as Took3Freed2. They must differ between cases
                             // and hold only letters, digits and underscores.
                             return "Took" + std::to_string(info.param.taken) + "Freed" +
                                    std::to_string(info.param.freed);
                         });

TEST_F(MemCheckTest, SameBlockCountButDifferentBytesIsUnbalanced)
{
    MemCheck_SetEnabled(1);
    void *before = Heap_Alloc(4096); // taken before both sections
    MemCheckSection init = {}, deinit = {};
    MemCheck_BeginSection(&init, "A_Init");
    void *a = Heap_Alloc(256);
    MemCheck_EndSection(&init);
    MemCheck_BeginSection(&deinit, "A_DeInit");
    Heap_Free(a);
    Heap_Shrink(before, 64); // gives back bytes, but no block
    MemCheck_EndSection(&deinit);
    // One block taken and one freed cancel out, but the shrink inside the second section leaves
    // the bytes uneven. A check on block counts alone would call this balanced.
    EXPECT_EQ(init.blocksDelta + deinit.blocksDelta, 0);
    EXPECT_NE(init.bytesDelta + deinit.bytesDelta, 0);
    EXPECT_EQ(MemCheck_IsBalanced(&init, &deinit), 0);
    Heap_Free(before);
}

TEST_F(MemCheckTest, SectionsNestAndAnOpenSectionIsNotReopened)
{
    MemCheck_SetEnabled(1);
    MemCheckSection outer = {}, inner = {};
    EXPECT_EQ(MemCheck_BeginSection(&outer, "Outer"), 0);
    // Taken after outer opens and before inner does, so it counts for outer (1 block) and not for
    // inner (0).
    void *p = Heap_Alloc(32);
    // Opening returns the nesting depth: 0 for outer, then 1 while outer is still open.
    EXPECT_EQ(MemCheck_BeginSection(&inner, "Inner"), 1);
    // Recorded before p was allocated. Had the second opening taken a new reading, this figure
    // would change and p would drop out of outer's count.
    uint32_t openBytes = outer.bytesAtOpen;
    EXPECT_EQ(MemCheck_BeginSection(&outer, "Again"), 0); // untouched
    EXPECT_STREQ(outer.name, "Outer");
    EXPECT_EQ(outer.bytesAtOpen, openBytes);
    EXPECT_EQ(outer.state, 1);
    MemCheck_EndSection(&inner);
    MemCheck_EndSection(&outer);
    EXPECT_EQ(outer.depth, 0);
    // The depth stays in the record after closing, until the section is opened again.
    EXPECT_EQ(inner.depth, 1);
    EXPECT_EQ(MemCheck_GetBlocksDelta(&outer), 1);
    EXPECT_EQ(MemCheck_GetBlocksDelta(&inner), 0);
    // A closed section can be opened again at the current depth.
    EXPECT_EQ(MemCheck_BeginSection(&inner, "Inner"), 0);
    MemCheck_EndSection(&inner);
    // Reopening must not link the record a second time; inner would then point to itself and a
    // walk through the list would not end.
    EXPECT_EQ(outer.next, &inner);
    EXPECT_EQ(inner.next, nullptr);
    Heap_Free(p);
}

TEST_F(MemCheckTest, EndingASectionThatIsNotOpenDoesNothing)
{
    MemCheck_SetEnabled(1);
    MemCheckSection s = {};
    EXPECT_EQ(MemCheck_EndSection(&s), 0);
    EXPECT_EQ(s.state, 0);
    MemCheckSection other = {};
    // Had the stray end lowered the depth counter, this would not be 0.
    EXPECT_EQ(MemCheck_BeginSection(&other, "Other"), 0); // depth unchanged by the stray end
    MemCheck_EndSection(&other);
}

TEST_F(MemCheckTest, AllocationEntryPointsUseTheArena)
{
    void *a = Mem_New(40);
    void *b = Mem_NewArray(40);
    void *top = Mem_NewFromHeap(40, 0);
    void *bottom = Mem_NewFromHeap(40, 1);
    for (void *p : {a, b, top, bottom})
        EXPECT_TRUE(Heap_Contains(p));
    // The last argument picks the end of the heap: 0 gives the higher address and 1 the lower. The
    // casts are there because ordering pointers to separate blocks is not defined.
    EXPECT_GT((uintptr_t)top, (uintptr_t)bottom);
    Mem_Delete(a);
    Mem_DeleteArray(b);
    Mem_Delete(top);
    Mem_Delete(bottom);
}

TEST_F(MemCheckTest, HeapDumpGoesBesideTheErrorLogAndKeepsTheCurrentRoot)
{
    // Two separate folders, so that a dump written to the wrong root is found in dataDir by the
    // check for emptiness.
    TestTempDir logDir, dataDir;
    FileParams p;
    File_GetDefaults(&p);
    std::snprintf(p.root2Folder, sizeof(p.root2Folder), "%s", logDir.path.c_str());
    File_Init(&p);
    File_SetDataFolder(dataDir.path.c_str());
    // Makes the data root current, so the dump has to switch to another root and then put this one
    // back.
    System_SetFileRoot(FILE_ROOT_DATA);
    // An unusual size that is easy to find in the dump. The block must stay allocated until the
    // dump is written.
    void *block = Heap_Alloc(123);
    ASSERT_EQ(MemCheck_DumpHeap(), 0);
    EXPECT_EQ(System_GetFileRoot(), FILE_ROOT_DATA);
    // Numbered per call in the process: take whichever dump is there.
    std::string dump;
    for (const auto &e : std::filesystem::directory_iterator(logDir.path))
        if (e.path().filename().string().rfind("Heap", 0) == 0) dump = TestReadFile(e.path().string());
    // A match at position 0 means that the dump begins with this header.
    EXPECT_EQ(dump.rfind("Size\tFile\tLine\n", 0), 0u) << dump;
    EXPECT_NE(dump.find("\n123\t\t0\n"), std::string::npos) << dump;
    EXPECT_TRUE(std::filesystem::is_empty(dataDir.path));
    Heap_Free(block);
    File_SetDataFolder(nullptr);
}

} // namespace

namespace {

TEST_F(MemCheckTest, SectionsAreFoundByNameOnceOpened)
{
    MemCheck_SetEnabled(1);
    MemCheckSection a = {}, b = {}, again = {};
    MemCheck_BeginSection(&a, "Module_Init");
    MemCheck_EndSection(&a);
    MemCheck_BeginSection(&b, "Module_DeInit");
    MemCheck_EndSection(&b);
    // A later section of the same name does not hide the first.
    MemCheck_BeginSection(&again, "Module_Init");
    MemCheck_EndSection(&again);
    // Closed sections stay in the list, and the search gives the one opened first: a, not again.
    EXPECT_EQ(MemCheck_FindSection("Module_Init"), &a);
    EXPECT_EQ(MemCheck_FindSection("Module_DeInit"), &b);
    EXPECT_EQ(MemCheck_FindSection("Other_Init"), nullptr);
    EXPECT_EQ(MemCheck_FindSection(nullptr), nullptr);
    MemCheck_ResetList();
    EXPECT_EQ(MemCheck_FindSection("Module_Init"), nullptr);
}

} // namespace
