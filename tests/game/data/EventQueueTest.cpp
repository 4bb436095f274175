/*
 * Pushes, posts and pops message/parameter pairs on the numbered event queues and checks order,
 * capacity and refused input. The queues live in the game data, so the fixture starts the engine,
 * then loads the data, and takes both down in reverse, which gives its tests fresh, empty queues.
 * The final test stands outside the fixture because it has to call the queue functions before the
 * data is loaded.
 */
#include <gtest/gtest.h>

#include "game/data/EventQueue.h"
#include "game/data/GameData.h"
#include "tests/support/TestEngine.h"

namespace {

class EventQueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestEngine_Start();
        GameData::Init();
    }
    void TearDown() override
    {
        GameData::DeInit();
        TestEngine_Stop();
    }
};

TEST_F(EventQueueTest, PairsComeOutOldestFirst)
{
    EventQueue_Push(1, 2, 7);
    EventQueue_Push(1, 19, 3);
    EventPair p = {0, 0};
    EventQueue_Pop(1, &p);
    EXPECT_EQ(p.message, 2);
    EXPECT_EQ(p.parameter, 7);
    EventQueue_Pop(1, &p);
    EXPECT_EQ(p.message, 19);
    EXPECT_EQ(p.parameter, 3);
    EXPECT_EQ(EventQueue_HasEvents(1), 0);
}

TEST_F(EventQueueTest, PostStoresParameterMinusOne)
{
    EventQueue_Post(2, 11);
    EventPair p = {0, 0};
    EventQueue_Pop(2, &p);
    EXPECT_EQ(p.message, 11);
    EXPECT_EQ(p.parameter, -1);
}

TEST_F(EventQueueTest, HundredAndFirstPushIsDroppedUntilOnePops)
{
    // Messages 0 to 99 bring queue 0 exactly to its capacity, so the next push finds no room.
    for (int i = 0; i < EVENTQUEUE_CAPACITY; i++)
        EventQueue_Push(0, i, i);
    EventQueue_Push(0, 1000, 1000); // dropped
    EXPECT_EQ(EventQueue_Get()->counts[0], 100);
    EventPair p = {0, 0};
    EventQueue_Pop(0, &p);
    EXPECT_EQ(p.message, 0);
    EventQueue_Push(0, 2000, 5); // kept again
    // The drain should give 1 to 99 and then 2000, because a freed place goes to the back of the
    // order.
    int last = -1;
    while (EventQueue_HasEvents(0)) {
        EventQueue_Pop(0, &p);
        EXPECT_NE(p.message, 1000);
        last = p.message;
    }
    EXPECT_EQ(last, 2000);
}

TEST_F(EventQueueTest, QueuesAreIndependent)
{
    EventQueue_Push(0, 7, 0);
    EventQueue_Push(4, 9, 1);
    EXPECT_EQ(EventQueue_HasEvents(1), 0);
    EXPECT_EQ(EventQueue_HasEvents(2), 0);
    EventPair p = {0, 0};
    EventQueue_Pop(4, &p);
    EXPECT_EQ(p.message, 9);
    EXPECT_EQ(EventQueue_HasEvents(0), 1);
}

TEST_F(EventQueueTest, PopOfEmptyQueueLeavesPairUnchanged)
{
    // The 42 and 43 are markers: if an empty pop wrote to the pair, they would be gone.
    EventPair p = {42, 43};
    EventQueue_Pop(3, &p);
    EXPECT_EQ(p.message, 42);
    EXPECT_EQ(p.parameter, 43);
}

TEST_F(EventQueueTest, QueueNumbersOutsideRangeAreIgnored)
{
    EventQueue_Push(5, 1, 1);
    EventQueue_Push(-1, 1, 1);
    EXPECT_EQ(EventQueue_HasEvents(5), 0);
    EXPECT_EQ(EventQueue_HasEvents(-1), 0);
    EventPair p = {8, 8};
    EventQueue_Pop(5, &p);
    EXPECT_EQ(p.message, 8);
    // A refused push must not have landed in one of the valid queues instead.
    for (int q = 0; q < EVENTQUEUE_COUNT; q++)
        EXPECT_EQ(EventQueue_HasEvents(q), 0);
}

TEST(EventQueueNoData, NothingHappensWhileGameDataIsNotLoaded)
{
    TestEngine_Start();
    EXPECT_EQ(EventQueue_Get(), nullptr);
    EventQueue_Push(1, 2, 3);
    EXPECT_EQ(EventQueue_HasEvents(1), 0);
    EventPair p = {5, 6};
    EventQueue_Pop(1, &p);
    EXPECT_EQ(p.message, 5);

    // Loading makes fresh, empty queues; unloading drops them again.
    GameData::Init();
    EXPECT_NE(EventQueue_Get(), nullptr);
    EXPECT_EQ(EventQueue_HasEvents(1), 0);
    EventQueue_Push(1, 2, 3);
    GameData::DeInit();
    EXPECT_EQ(EventQueue_HasEvents(1), 0);
    TestEngine_Stop();
}

} // namespace
