/*
 * Covers three pieces of a Man's animation playing: the ring that queues entries, the angle
 * difference taken the short way round, and the step that works out an entry's play parameters.
 * The ring tests fill one queue, drain it and reset it in sequence, so each expectation rests on
 * the pushes and pops before it. The parameter tests give Prepare an entry whose working info
 * stays the same while the runtime flags change, which shows the fields each flag brings into
 * play.
 */
#include "game/characters/ManAnim.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

AnimQueueEntry Entry(int slot, int mode)
{
    AnimQueueEntry e;
    e.slot = slot;
    e.mode = mode;
    AnimPlayParams_Init(&e.params);
    return e;
}

TEST(AnimQueueTest, RingOfEightWithHighWaterMark)
{
    AnimQueue q;
    ManAnim_ResetQueue(&q);
    EXPECT_TRUE(AnimQueue_IsEmpty(&q));
    EXPECT_EQ(AnimQueue_Peek(&q), nullptr);
    for (int i = 0; i < ANIMQUEUE_SIZE; i++) {
        // The slot holds the push order, so a popped slot tells which entry came out.
        AnimQueueEntry e = Entry(i, 5);
        EXPECT_EQ(AnimQueue_Push(&e, &q), 1);
    }
    AnimQueueEntry extra = Entry(99, 5);
    EXPECT_TRUE(AnimQueue_IsFull(&q));
    EXPECT_EQ(AnimQueue_Push(&extra, &q), 0);
    // The refused ninth push leaves the mark at the eight entries really held.
    EXPECT_EQ(q.highWater, 8);
    AnimQueueEntry out;
    for (int i = 0; i < 3; i++) ASSERT_EQ(AnimQueue_Pop(&out, &q), 1);
    EXPECT_EQ(out.slot, 2);
    EXPECT_EQ(AnimQueue_Push(&extra, &q), 1); // wraps to index 0
    // Eight pushes brought the write index round to 0, so the ninth accepted one fills index 0 and
    // leaves 1.
    EXPECT_EQ(q.writeIndex, 1);
    EXPECT_EQ(AnimQueue_Peek(&q)->slot, 3);
    // Drains slots 3 to 7 and then 99. The pop that finds the ring empty ends the loop and leaves
    // out as it was, so 99 can still be read from it.
    while (AnimQueue_Pop(&out, &q)) {
    }
    EXPECT_EQ(out.slot, 99);
    EXPECT_EQ(AnimQueue_Pop(&out, &q), 0);
    // A play's reset empties the ring without rewriting its entries; what
    // was pushed before never comes back out.
    AnimQueue_Push(&extra, &q);
    AnimQueue_Reset(&q);
    EXPECT_EQ(q.highWater, 8); // only the Man's reset clears it
    EXPECT_TRUE(AnimQueue_IsEmpty(&q));
    EXPECT_EQ(q.readIndex, 0);
    EXPECT_EQ(q.writeIndex, 0);
    EXPECT_EQ(AnimQueue_Peek(&q), nullptr);
    EXPECT_EQ(AnimQueue_Pop(&out, &q), 0);
    AnimQueueEntry fresh = Entry(7, 5);
    ASSERT_EQ(AnimQueue_Push(&fresh, &q), 1);
    ASSERT_EQ(AnimQueue_Pop(&out, &q), 1);
    EXPECT_EQ(out.slot, 7);
    // The Man's reset at allocation clears every entry as well.
    ManAnim_ResetQueue(&q);
    EXPECT_EQ(q.entries[0].slot, -1);
    EXPECT_EQ(q.entries[5].slot, -1);
    EXPECT_EQ(q.highWater, 0);
    // With 1 as first argument index 7 wraps to 0; with 0 the answer is -1, whatever room lies
    // after index 3.
    EXPECT_EQ(AnimQueue_NextIndex(1, 7), 0);
    EXPECT_EQ(AnimQueue_NextIndex(0, 3), -1);
}

TEST(ManAnimTest, WrapAngleDiffThroughBinaryAngle)
{
    // 3 - (-3) is 6, more than half a turn, so a full turn comes off and about -0.283 is left.
    EXPECT_NEAR(ManAnim_WrapAngleDiff(3.0f, -3.0f), 6.0f - 6.2831853f, 1e-4f);
    EXPECT_NEAR(ManAnim_WrapAngleDiff(0.5f, 0.25f), 0.25f, 1e-5f);
    EXPECT_NEAR(ManAnim_WrapAngleDiff(-3.0f, 3.0f), 6.2831853f - 6.0f, 1e-4f);
    // Far outside one turn the difference still wraps rather than overflowing.
    EXPECT_NEAR(ManAnim_WrapAngleDiff(1000.0f * 6.2831853f + 0.5f, 0.0f), 0.5f, 2e-3f);
    // A NaN angle must come out as exactly 0, so that it cannot spread into the facing.
    EXPECT_EQ(ManAnim_WrapAngleDiff(NAN, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(ManAnim_GetMaxBlendTime(), 80.0f);
    EXPECT_EQ(ManAnim_IsBlendEnabled(), 1);
}

// Without a loaded bank the bank description is the reset one: zero
// distance, displacement and turn.
TEST(AnimPlayParamsTest, PreparePerRuntimeFlag)
{
    struct Case {
        uint32_t flags;
        float x, z, turn, raise, time, shiftX, shiftZ;
    } cases[] = {
        {0, 1, 1, 0, 0, 1, 0, 0},
        {ANIMINFO_DISPLACEMENT_SET, 0, 0, 0, 0, 1, 0, 0},
        {ANIMINFO_DISTANCE_SCALED, 1, 1, 0, 0, 1, 0, 0}, // bank distance 0
        {ANIMINFO_DISPLACEMENT_SCALED, 1, 1, 0, 0, 1, 0, 0},
        {ANIMINFO_DISPLACEMENT_SCALED | ANIMINFO_DISPLACEMENT_SET, 2, 3, 0, 0, 1, 0, 0},
        {ANIMINFO_DISPLACEMENT_SCALED | ANIMINFO_DISPLACEMENT_SET | ANIMINFO_MIRRORED, 2, -3, 0, 0, 1, 0, 0},
        {ANIMINFO_RAISED, 1, 1, 0, 25, 1, 0, 0},
        {ANIMINFO_TURN_SET, 1, 1, 0.75f, 0, 1, 0, 0},
        {ANIMINFO_TURN_SET | ANIMINFO_TURN_ADJUSTED, 1, 1, -0.3f, 0, 1, 0, 0},
        {ANIMINFO_CONTACT_ALIGNED, 1, 1, 0, 0, 1, 1.5f, 2.5f},
        {ANIMINFO_CONTACT_ALIGNED | ANIMINFO_MIRRORED, 1, 1, 0, 0, 1, 1.5f, -2.5f},
        {ANIMINFO_FRAMES_SET, 1, 1, 0, 0, 0, 0, 0}, // bank frame count 0
    };
    for (const Case &c : cases) {
        AnimQueueEntry e = Entry(50, 1);
        // Only the flags differ between cases. Displacement (2, 3) reaches the scales only under
        // both displacement flags, mirroring negates the z values, and a raise of 0.25 comes out
        // as 25.
        e.params.working.runtimeFlags = c.flags;
        e.params.working.info.displacement = {2, 0, 3, 1};
        e.params.working.info.raise = 0.25f;
        e.params.working.info.turn = {0, 0.75f, 0, 1};
        e.params.working.info.turnAdjustment = -0.3f;
        e.params.working.info.contact1 = {1.5f, 0, 2.5f, 1};
        e.params.working.info.frameCount = 40;
        e.params.xScale = 9; // overwritten
        AnimPlayParams_Prepare(&e);
        EXPECT_FLOAT_EQ(e.params.xScale, c.x) << c.flags;
        EXPECT_FLOAT_EQ(e.params.zScale, c.z) << c.flags;
        EXPECT_NEAR(e.params.turnDelta, c.turn, 1e-5f) << c.flags;
        EXPECT_FLOAT_EQ(e.params.raise, c.raise) << c.flags;
        EXPECT_FLOAT_EQ(e.params.timeScale, c.time) << c.flags;
        EXPECT_FLOAT_EQ(e.params.contactShiftX, c.shiftX) << c.flags;
        EXPECT_FLOAT_EQ(e.params.contactShiftZ, c.shiftZ) << c.flags;
    }
    // A working frame count of 0 keeps the normal rate instead of dividing by it.
    AnimQueueEntry e = Entry(50, 1);
    e.params.working.runtimeFlags = ANIMINFO_FRAMES_SET;
    e.params.working.info.frameCount = 0;
    AnimPlayParams_Prepare(&e);
    EXPECT_FLOAT_EQ(e.params.timeScale, 1.0f);
}

} // namespace
