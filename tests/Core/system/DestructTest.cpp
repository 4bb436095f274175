/*
 * Checks the order in which shutdown callbacks run from a main stack and its sub stacks, and the
 * counters kept on them. The callbacks append their names to g_log, which is compared with the
 * expected order after a run. The stacks are global state, so each test starts with Destruct_Init
 * and later runs the main stack, which also shuts the module down and lets the next test start
 * fresh.
 */
#include "Core/system/Destruct.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
std::vector<std::string> g_log;
DestructStack *g_subA;
void M1() { g_log.push_back("m1"); }
void M2() { g_log.push_back("m2"); }
void A1() { g_log.push_back("a1"); }
void A2() { g_log.push_back("a2"); }
void B1() { g_log.push_back("b1"); }
void Late() { g_log.push_back("late"); }
void PushesLate()
{
    g_log.push_back("pusher");
    Destruct_Push(Destruct_GetMainStack(), Late);
}
} // namespace

TEST(Destruct, MainStackStartsWithTheSubStackUnwinder)
{
    Destruct_Init(nullptr);
    EXPECT_TRUE(Destruct_IsInitialised());
    EXPECT_EQ(Destruct_GetCount(Destruct_GetMainStack()), 1u);
    Destruct_Run(Destruct_GetMainStack());
    EXPECT_FALSE(Destruct_IsInitialised());
}

TEST(Destruct, SubStacksUnwindFirstLowerIndexFirstEachFromItsTop)
{
    g_log.clear();
    Destruct_Init(nullptr);
    DestructStack *main = Destruct_GetMainStack();
    Destruct_Push(main, M1);
    Destruct_Push(main, M2);
    g_subA = Destruct_CreateStack();
    DestructStack *b = Destruct_CreateStack();
    ASSERT_NE(g_subA, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(g_subA->subIndex, 0);
    EXPECT_EQ(b->subIndex, 1);
    Destruct_Push(b, B1);
    Destruct_Push(g_subA, A1);
    Destruct_Push(g_subA, A2);
    Destruct_Run(main);
    // B1 was pushed before A1 and A2 but sits on index 1, so it waits for index 0: the index
    // decides, not the time of the push.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a2", "a1", "b1", "m2", "m1"}));
    EXPECT_EQ(Destruct_FindFreeStack(), 0);
    EXPECT_FALSE(Destruct_IsInitialised());
}

TEST(Destruct, CallbackPushingDuringARunIsRunInTheSamePass)
{
    g_log.clear();
    Destruct_Init(nullptr);
    DestructStack *main = Destruct_GetMainStack();
    Destruct_Push(main, M1);
    Destruct_Push(main, PushesLate);
    Destruct_Run(main);
    EXPECT_EQ(g_log, (std::vector<std::string>{"pusher", "late", "m1"}));
    // Three entries are the unwinder, M1 and PushesLate. Late does not raise the mark to four,
    // because PushesLate had left the stack before it was called.
    EXPECT_EQ(main->highWater, 3u);
}

TEST(Destruct, SubStackLifecycleRunToAndStats)
{
    g_log.clear();
    Destruct_Init(nullptr);
    DestructStack *stacks[DESTRUCT_SUBSTACKS];
    for (auto &st : stacks) ASSERT_NE(st = Destruct_CreateStack(), nullptr);
    EXPECT_EQ(Destruct_CreateStack(), nullptr);
    EXPECT_EQ(Destruct_FindFreeStack(), -1);
    Destruct_ReleaseStack(stacks[3]);
    EXPECT_EQ(Destruct_FindFreeStack(), 3);
    EXPECT_EQ(Destruct_GetStats()->takenCount, 7);

    Destruct_Push(stacks[0], A1);
    Destruct_Push(stacks[0], A2);
    Destruct_Push(stacks[0], B1);
    // Runs from the top until one entry is left: B1 and A2 go, and A1 stays for the final run. The
    // high-water mark keeps its 3.
    Destruct_RunTo(stacks[0], 1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"b1", "a2"}));
    EXPECT_EQ(Destruct_GetStats()->entries[0].highWater, 3u);
    EXPECT_EQ(Destruct_GetStats()->entries[0].count, 1u);
    Destruct_Run(Destruct_GetMainStack());
    EXPECT_EQ(g_log.back(), "a1");
    EXPECT_EQ(Destruct_GetStats(), nullptr);
}

TEST(Destruct, FullStackRefusesAPush)
{
    Destruct_Init(nullptr);
    DestructStack *st = Destruct_CreateStack();
    // Null entries are accepted and use up capacity, and the closing run has to step over them.
    for (int i = 0; i < DESTRUCT_CAPACITY; i++) ASSERT_EQ(Destruct_Push(st, nullptr), 0);
    EXPECT_NE(Destruct_Push(st, M1), 0);
    EXPECT_EQ(Destruct_GetCount(st), (uint32_t)DESTRUCT_CAPACITY);
    Destruct_Run(Destruct_GetMainStack());
}
