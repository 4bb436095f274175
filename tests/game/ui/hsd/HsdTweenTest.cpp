// HSD tweens: started one frame late, clamped at the end, chained through
// end callbacks, the values a kill leaves, and the arena's reset and limits.
#include "HsdFixture.h"

#include <gtest/gtest.h>

namespace {

using HsdTweenTest = HsdFixture;

struct Ends {
    int count = 0;
    int elapsedAtEnd = -1;
    int slot = -1;
};

void Record(void *user)
{
    Ends *e = static_cast<Ends *>(user);
    e->count++;
}

TEST_F(HsdTweenTest, ADelayStartsTheFrameAfterAndEndsClamped)
{
    Ends ends;
    const int slot = HsdTween_CreateDelay(1000, Record, &ends);
    ASSERT_GE(slot, 0);
    HsdUi_Update(); // not started: no advance
    EXPECT_EQ(HsdTween_GetElapsed(slot), 0);
    HsdTween_Start(slot); // frame n
    HsdUi_Update();
    EXPECT_EQ(HsdTween_GetElapsed(slot), 0); // running from the end of this update
    EXPECT_EQ(HsdTween_IsRunning(slot), 1);
    for (int i = 1; i <= 35; i++) {
        HsdUi_Update();
        EXPECT_EQ(HsdTween_GetElapsed(slot), 28 * i);
    }
    EXPECT_EQ(ends.count, 0);
    HsdUi_Update(); // the 36th advance: 1,008 clamped to 1,000
    EXPECT_EQ(ends.count, 1);
    EXPECT_EQ(HsdTween_IsLive(slot), 0);
    EXPECT_EQ(HsdTween_GetLiveCount(), 0);
}

// A chain: the delay's end starts a fade in of the box.
void StartFade(void *user)
{
    Ends *e = static_cast<Ends *>(user);
    e->count++;
    e->slot = HsdTween_CreateFade(HSD_TWEEN_ELEMENT, KEY_BOX, HSD_FADE_IN, 56, Record, user);
    HsdTween_Start(e->slot);
}

TEST_F(HsdTweenTest, EndCallbacksChainTheNextTween)
{
    const int box = HsdUi_FindElement(KEY_BOX);
    Ends ends;
    HsdTween_Start(HsdTween_CreateDelay(28, StartFade, &ends));
    HsdUi_Update(); // started
    HsdUi_Update(); // the delay ends; the fade is made in the slot just visited and starts
    EXPECT_EQ(ends.count, 1);
    ASSERT_GE(ends.slot, 0);
    EXPECT_EQ(HsdTween_IsRunning(ends.slot), 1);
    EXPECT_EQ(HsdUi_GetElementCornerColour(box, 1) >> 24, 100u);
    HsdUi_Update(); // 28 of 56: eased 0.25 of the stored 200
    EXPECT_EQ(HsdUi_GetElementCornerColour(box, 1) >> 24, 50u);
    HsdUi_Update();
    EXPECT_EQ(HsdUi_GetElementCornerColour(box, 1) >> 24, 200u);
    EXPECT_EQ(ends.count, 2);
}

TEST_F(HsdTweenTest, AnUnstartedFadeInHoldsItsTargetTransparent)
{
    const int box = HsdUi_FindElement(KEY_BOX);
    const int slot = HsdTween_CreateFade(HSD_TWEEN_ELEMENT, KEY_BOX, HSD_FADE_IN, 280, nullptr, nullptr);
    ASSERT_GE(slot, 0);
    for (int i = 0; i < 20; i++) {
        HsdUi_SetElementAlpha(box, 255);
        HsdUi_Update();
        EXPECT_EQ(HsdUi_GetElementCornerColour(box, 0) >> 24, 0u);
    }
    EXPECT_EQ(HsdTween_GetElapsed(slot), 0);
}

TEST_F(HsdTweenTest, KillsLeaveTheEndValuesAndRunTheCallbacks)
{
    Ends ends;
    const int box = HsdUi_FindElement(KEY_BOX);
    const int fade = HsdTween_CreateFade(HSD_TWEEN_ELEMENT, KEY_BOX, HSD_FADE_OUT, 1000, Record, &ends);
    HsdTween_Start(fade);
    HsdUi_Update();
    HsdUi_Update();
    HsdTween_Kill(fade);
    EXPECT_EQ(ends.count, 1);
    EXPECT_EQ(HsdUi_GetElementCornerColour(box, 0) >> 24, 0u);
    // Position: the box slides in x from the mirrored element's design
    // position; killed, it stands at its own.
    const int move = HsdTween_CreatePosition(HSD_TWEEN_ELEMENT, KEY_BOX, KEY_MIRRORED, HSD_TWEEN_X, 1000, Record, &ends);
    float l, r, t, b;
    HsdUi_GetElementRect(box, &l, &r, &t, &b);
    EXPECT_EQ(l, 40.0f); // created: nothing applied yet
    HsdUi_Update();
    HsdUi_GetElementRect(box, &l, &r, &t, &b);
    EXPECT_EQ(l, 200.0f); // held at the start
    EXPECT_EQ(t, 40.0f);  // y is not tweened: the end y
    HsdTween_KillAll();
    EXPECT_EQ(ends.count, 2);
    HsdUi_GetElementRect(box, &l, &r, &t, &b);
    EXPECT_EQ(l, 40.0f);
    EXPECT_EQ(HsdTween_IsLive(move), 0);
    // Reversed: from its own position out to the other's.
    HsdTween_CreatePosition(HSD_TWEEN_ELEMENT, KEY_BOX, KEY_MIRRORED, HSD_TWEEN_X | HSD_TWEEN_Y | HSD_TWEEN_REVERSE,
                            1000, nullptr, nullptr);
    HsdTween_KillAll();
    HsdUi_GetElementRect(box, &l, &r, &t, &b);
    EXPECT_EQ(l, 200.0f);
    EXPECT_EQ(t, 60.0f);
}

TEST_F(HsdTweenTest, GrowTweensOpenAlongOneAxis)
{
    const int box = HsdUi_FindElement(KEY_BOX);
    const int grow = HsdTween_CreateGrow(KEY_BOX, KEY_MIRRORED, HSD_TWEEN_X, 56, nullptr, nullptr);
    HsdTween_Start(grow);
    HsdUi_Update(); // held at the start: x of the other, width 0
    float l, r, t, b;
    HsdUi_GetElementRect(box, &l, &r, &t, &b);
    EXPECT_EQ(l, 200.0f);
    EXPECT_EQ(r, 200.0f);
    HsdUi_Update(); // eased 0.25
    HsdUi_GetElementRect(box, &l, &r, &t, &b);
    EXPECT_FLOAT_EQ(l, 200.0f * 0.75f + 40.0f * 0.25f);
    EXPECT_FLOAT_EQ(r - l, 5.0f);
    HsdUi_Update();
    HsdUi_GetElementRect(box, &l, &r, &t, &b);
    EXPECT_EQ(l, 40.0f);
    EXPECT_EQ(r, 60.0f);
    EXPECT_EQ(b, 50.0f);
    // Reversed vertically: shrinks to nothing at the other's y.
    HsdTween_CreateGrow(KEY_BOX, KEY_MIRRORED, HSD_TWEEN_REVERSE, 56, nullptr, nullptr);
    HsdTween_KillAll();
    HsdUi_GetElementRect(box, &l, &r, &t, &b);
    EXPECT_EQ(t, 60.0f);
    EXPECT_EQ(b, 60.0f);
}

TEST_F(HsdTweenTest, TheArenaIsResetOnceNoTweenIsLeft)
{
    const int a = HsdTween_CreateDelay(28, nullptr, nullptr);
    const int b = HsdTween_CreateDelay(56, nullptr, nullptr);
    EXPECT_EQ(HsdTween_GetArenaOffset(a), 0);
    EXPECT_GT(HsdTween_GetArenaOffset(b), 0);
    HsdTween_Start(a);
    HsdTween_Start(b);
    HsdUi_Update();
    HsdUi_Update(); // a ends; b holds its place in the arena
    const uint32_t used = HsdTween_GetArenaUsed();
    const int c = HsdTween_CreateDelay(28, nullptr, nullptr);
    EXPECT_EQ(c, a); // the first empty slot
    EXPECT_EQ(HsdTween_GetArenaOffset(c), (int)used);
    HsdTween_Kill(c);
    HsdUi_Update(); // b ends: nothing is left
    EXPECT_EQ(HsdTween_GetLiveCount(), 0);
    EXPECT_EQ(HsdTween_GetArenaUsed(), 0u);
    EXPECT_EQ(HsdTween_GetArenaOffset(HsdTween_CreateDelay(28, nullptr, nullptr)), 0);
}

TEST_F(HsdTweenTest, AFullArenaRefusesCreationWithMinusOne)
{
    // Grow tweens fill the 16 KB before the 256 slots run out.
    int made = 0;
    while (HsdTween_CreateGrow(KEY_BOX, KEY_MIRRORED, HSD_TWEEN_X, 1000, nullptr, nullptr) >= 0) made++;
    EXPECT_LT(made, HSD_TWEEN_SLOTS);
    EXPECT_EQ(HsdTween_GetLiveCount(), made);
    EXPECT_EQ(HsdTween_IsLive(made), 0);
    EXPECT_LE(HsdTween_GetArenaUsed(), HSD_TWEEN_ARENA);
    // Delays are smaller and still fit for a while; then slots run out.
    HsdTween_KillAll();
    made = 0;
    while (HsdTween_CreateDelay(1000, nullptr, nullptr) >= 0) made++;
    EXPECT_EQ(made, HSD_TWEEN_SLOTS);
    EXPECT_EQ(HsdTween_CreateDelay(1000, nullptr, nullptr), -1);
}

TEST_F(HsdTweenTest, EmptiedSlotsDropTheirPendingStartRequests)
{
    const int a = HsdTween_CreateDelay(1000, nullptr, nullptr);
    HsdTween_Start(a);
    HsdTween_KillAll();
    const int b = HsdTween_CreateDelay(1000, nullptr, nullptr);
    EXPECT_EQ(b, a);
    HsdUi_Update();
    EXPECT_EQ(HsdTween_IsRunning(b), 0);
    // Starting an empty slot or a number outside the table does nothing.
    HsdTween_Start(7);
    HsdTween_Start(-1);
    HsdTween_Start(HSD_TWEEN_SLOTS);
    HsdUi_Update();
    EXPECT_EQ(HsdTween_IsLive(7), 0);
}

TEST_F(HsdTweenTest, TweensOnTextsAndOnMissingTargets)
{
    const uint16_t title = HsdText_FindByKey(KEY_TITLE);
    ASSERT_NE(title, HSD_NO_TEXT);
    const int fade = HsdTween_CreateFade(HSD_TWEEN_TEXT, KEY_TITLE, HSD_FADE_OUT, 56, nullptr, nullptr);
    HsdTween_Start(fade);
    HsdUi_Update();
    EXPECT_EQ(HsdText_GetColour(title) >> 24, 180u); // the definition's alpha
    HsdUi_Update();
    EXPECT_EQ(HsdText_GetColour(title) >> 24, 135u);
    // A text position tween from another text's design position.
    HsdTween_CreatePosition(HSD_TWEEN_TEXT, KEY_TITLE, KEY_GROUP_TEXT, HSD_TWEEN_FROM_TEXT | HSD_TWEEN_X | HSD_TWEEN_Y,
                            280, nullptr, nullptr);
    HsdUi_Update();
    float x, y;
    HsdText_GetCurrentPosition(title, &x, &y);
    EXPECT_EQ(x, 5.0f);
    EXPECT_EQ(y, 6.0f);
    // Targets that name nothing only run their time and callbacks.
    Ends ends;
    HsdTween_Start(HsdTween_CreateFade(HSD_TWEEN_TEXT, 9999, HSD_FADE_IN, 28, Record, &ends));
    HsdTween_Start(HsdTween_CreateFade(HSD_TWEEN_ELEMENT, 9999, HSD_FADE_IN, 28, Record, &ends));
    HsdTween_Start(HsdTween_CreateGrow(9999, 9998, 0, 28, Record, &ends));
    HsdUi_Update();
    HsdUi_Update();
    EXPECT_EQ(ends.count, 3);
}

} // namespace
