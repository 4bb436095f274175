// The panel layers' tweens: steps from the duration, show and hide, replaced
// tweens, the end frame and its alpha snap, offsets.
#include "game/ui/layout/PanelTween.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The end callbacks take no arguments, so they report through this global: 1 for DoneA and 2 for
// DoneB, in the order they ran. No clock is involved; the tests call PanelTween_Update once per
// frame and then compare this record with the layer's alpha, offset and flags.
std::vector<int> g_done;
void DoneA() { g_done.push_back(1); }
void DoneB() { g_done.push_back(2); }

// Enabling the tweens and clearing the record gives each test the same start. The tests count on
// layers being active at that point.
class PanelTweenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PanelTween_Enable();
        g_done.clear();
    }
};

TEST_F(PanelTweenTest, ShowOnAHiddenLayerFadesInSevenStepsAndEndsOnTheEighthFrame)
{
    PanelTween_HideLayerNow(4);
    // Reading an offset rounds, so 12.75 would read as 13. The 12 at the end therefore shows that
    // the tween really moved it.
    PanelTween_SetX(4, 12.75f);
    EXPECT_EQ(PanelTween_Show(4, DoneA), 4);
    EXPECT_EQ(PanelTween_IsLayerActive(4), 1); // at once
    EXPECT_FLOAT_EQ(PanelTween_GetAlpha(4), 0.0f);
    // Seven updates bring the alpha to its target, but the tween still counts as running and has
    // not reported. The eighth update ends it.
    for (int frame = 1; frame <= 7; frame++) {
        PanelTween_Update();
        EXPECT_NEAR(PanelTween_GetAlpha(4), frame / 7.0f, 1e-5f) << frame;
        EXPECT_TRUE(g_done.empty());
        EXPECT_EQ(PanelTween_IsRunning(4), 1);
    }
    PanelTween_Update();
    EXPECT_EQ(g_done, std::vector<int>{1});
    // Compared exactly, because adding sevenths leaves a rounding error that the snap on the end
    // frame removes.
    EXPECT_EQ(PanelTween_GetAlpha(4), 1.0f); // snapped exactly
    EXPECT_EQ(PanelTween_IsRunning(4), 0);
    // The offset moved to its truncated self: 12.75 -> 12 over 7 steps.
    EXPECT_EQ(PanelTween_GetX(4), 12);
}

TEST_F(PanelTweenTest, ShowAndHideOnLayersAlreadyThereStartNothing)
{
    // Show answers 1 here and not the slot number 3, because the layer is already active and no
    // tween starts.
    EXPECT_EQ(PanelTween_Show(3, DoneA), 1);
    EXPECT_EQ(PanelTween_IsRunning(3), 0);
    PanelTween_SetLayerActive(3, 0);
    EXPECT_EQ(PanelTween_Hide(3, DoneA), 0);
    EXPECT_EQ(PanelTween_IsRunning(3), 0);
    // Out of range.
    EXPECT_EQ(PanelTween_Show(32, DoneA), 0);
    EXPECT_EQ(PanelTween_Show(-1, DoneA), 0);
    EXPECT_EQ(PanelTween_Hide(32, DoneA), 0);
    // Hide of an active layer: inactive at once, alpha falls to 0.
    PanelTween_SetLayerActive(3, 1);
    EXPECT_EQ(PanelTween_Hide(3, DoneB), 3);
    // The active flag drops when the hide starts, while the layer is still fading; code that needs
    // the end of the fade has to use the callback.
    EXPECT_EQ(PanelTween_IsLayerActive(3), 0);
    for (int i = 0; i < 8; i++) PanelTween_Update();
    EXPECT_EQ(PanelTween_GetAlpha(3), 0.0f);
    EXPECT_EQ(PanelTween_IsVisible(3), 0);
    // Only the 2 is recorded, so the calls with DoneA above neither started a tween nor reported
    // an end.
    EXPECT_EQ(g_done, std::vector<int>{2});
}

TEST_F(PanelTweenTest, StepsComeFromTheDuration)
{
    // The end frame is the step count plus one: 150 ms gives 7.5, cut to 7 steps, and ends on
    // frame 8; 19 ms gives no step and ends on frame 1.
    struct Case {
        int ms;
        int endFrame; // the frame whose update ends the tween
    };
    // 0.05 steps per ms, truncated; under 20 ms no steps; over 255 steps cut.
    const Case cases[] = {{150, 8}, {20, 2}, {19, 1}, {0, 1}, {-40, 1}, {100, 6}, {5100, 256}, {20000, 256}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ms);
        // The case before may have left the offset at 100, while the cases without steps expect 0.
        PanelTween_ResetSlot(2);
        PanelTweenRequest r;
        PanelTween_InitRequest(&r);
        r.slot = 2;
        r.startAlpha = 0.25f;
        r.targetAlpha = 0.75f;
        r.targetX = 100;
        r.durationMs = c.ms;
        EXPECT_EQ(PanelTween_Start(&r), 2);
        int frame = 0;
        // The longest tween ends on frame 256, so the limit of 400 only stops a tween that would
        // not end.
        while (PanelTween_IsRunning(2) && frame < 400) {
            PanelTween_Update();
            frame++;
        }
        EXPECT_EQ(frame, c.endFrame);
        // The target alpha is set on the end frame even when there were no steps to get there.
        EXPECT_EQ(PanelTween_GetAlpha(2), 0.75f);
        // Without steps nothing moves; with them the offset reaches the target.
        EXPECT_EQ(PanelTween_GetX(2), c.endFrame == 1 ? 0 : 100);
    }
}

TEST_F(PanelTweenTest, ARequestDefaultsAndBadSlotsAreIgnored)
{
    PanelTweenRequest r;
    PanelTween_InitRequest(&r);
    EXPECT_EQ(r.slot, PANELTWEEN_NO_SLOT);
    EXPECT_EQ(r.startAlpha, 1.0f);
    EXPECT_EQ(r.targetAlpha, 1.0f);
    EXPECT_EQ(r.durationMs, 0);
    EXPECT_EQ(r.onDone, nullptr);
    r.durationMs = 150;
    r.onDone = DoneA;
    PanelTween_Start(&r); // slot 32: nothing
    // A tween of 150 ms would have ended within these ten updates, so the empty record shows that
    // none was started.
    for (int i = 0; i < 10; i++) PanelTween_Update();
    EXPECT_TRUE(g_done.empty());
    PanelTween_SetX(40, 3);
    EXPECT_EQ(PanelTween_GetX(40), 0);
}

TEST_F(PanelTweenTest, AReplacedTweenReportsItsEndWithoutTheAlphaSnap)
{
    PanelTweenRequest r;
    PanelTween_InitRequest(&r);
    r.slot = 5;
    r.startAlpha = 0.0f;
    r.targetAlpha = 1.0f;
    r.durationMs = 150;
    r.onDone = DoneA;
    PanelTween_Start(&r);
    PanelTween_Update();
    r.startAlpha = 0.5f;
    r.targetAlpha = 0.0f;
    r.onDone = DoneB;
    PanelTween_Start(&r);
    // Starting the second tween reports the first one's end at once, before any update, so whoever
    // waits for the first is not left hanging.
    EXPECT_EQ(g_done, std::vector<int>{1});
    EXPECT_EQ(PanelTween_GetAlpha(5), 0.5f); // the new start, not the old target
    for (int i = 0; i < 8; i++) PanelTween_Update();
    // Each callback ran once: the first was not repeated when the second tween ended.
    EXPECT_EQ(g_done, (std::vector<int>{1, 2}));
    EXPECT_EQ(PanelTween_GetAlpha(5), 0.0f);
}

TEST_F(PanelTweenTest, OffsetsRoundHalfAwayFromZeroAndProgressCounts)
{
    // Halves in both directions tell this rounding apart from truncation, which would turn -2.5
    // into -2.
    const float in[] = {-2.5f, 2.5f, -2.4f, 2.49f, 0.5f, -0.5f};
    const int out[] = {-3, 3, -2, 2, 1, -1};
    for (int i = 0; i < 6; i++) {
        PanelTween_SetX(1, in[i]);
        PanelTween_SetY(1, in[i]);
        EXPECT_EQ(PanelTween_GetX(1), out[i]) << in[i];
        EXPECT_EQ(PanelTween_GetY(1), out[i]) << in[i];
    }
    PanelTweenRequest r;
    PanelTween_InitRequest(&r);
    r.slot = 6;
    r.durationMs = 200; // 10 steps
    PanelTween_Start(&r);
    EXPECT_EQ(PanelTween_GetProgress(6), 0.0f);
    for (int i = 0; i < 4; i++) PanelTween_Update();
    // Progress is the steps done over the steps in total, here 4 of 10.
    EXPECT_FLOAT_EQ(PanelTween_GetProgress(6), 0.4f);
    EXPECT_EQ(PanelTween_GetAlpha255(6), 255);
}

TEST_F(PanelTweenTest, WholeSetOperations)
{
    PanelTween_SetX(9, 7);
    // This leaves a hide running, so the next call has a tween to stop.
    PanelTween_Hide(9, DoneA);
    PanelTween_ShowAllNow(); // stops without callback, keeps offsets
    EXPECT_EQ(PanelTween_IsRunning(9), 0);
    EXPECT_EQ(PanelTween_GetAlpha(9), 1.0f);
    EXPECT_EQ(PanelTween_IsLayerActive(9), 1);
    EXPECT_EQ(PanelTween_GetX(9), 7);
    PanelTween_HideAllNow();
    EXPECT_EQ(PanelTween_IsVisible(0), 0);
    EXPECT_EQ(PanelTween_IsLayerActive(31), 0);
    // More updates than a hide needs, so a callback that had survived the stop would show up.
    for (int i = 0; i < 10; i++) PanelTween_Update();
    EXPECT_TRUE(g_done.empty());

    int32_t saved[PANELTWEEN_LAYERS];
    PanelTween_ActivateAll();
    // One layer is switched off before saving, so restoring has to bring back a mixed set and not
    // just activate everything.
    PanelTween_SetLayerActive(12, 0);
    PanelTween_SaveActive(saved);
    PanelTween_DeactivateAll();
    EXPECT_EQ(PanelTween_IsLayerActive(3), 0);
    PanelTween_RestoreActive(saved);
    EXPECT_EQ(PanelTween_IsLayerActive(3), 1);
    EXPECT_EQ(PanelTween_IsLayerActive(12), 0);

    // A slot reset keeps the active flag; the full reset activates everything.
    PanelTween_ResetSlot(12);
    EXPECT_EQ(PanelTween_IsLayerActive(12), 0);
    EXPECT_EQ(PanelTween_GetAlpha(12), 1.0f);
    // Resetting slot 12 leaves layer 9 and its offset alone.
    EXPECT_EQ(PanelTween_GetX(9), 7);
    PanelTween_ResetAll();
    EXPECT_EQ(PanelTween_IsLayerActive(12), 1);
    EXPECT_EQ(PanelTween_GetX(9), 0);

    PanelTween_SetLayerOpaque(2, 0);
    // The layer is still active here, so being visible takes more than the active flag.
    EXPECT_EQ(PanelTween_IsVisible(2), 0);
    PanelTween_ShowLayerNow(2);
    EXPECT_EQ(PanelTween_IsVisible(2), 1);
    PanelTween_Disable();
    EXPECT_EQ(PanelTween_IsEnabled(), 0);
    PanelTween_Enable();
    EXPECT_EQ(PanelTween_IsEnabled(), 1);
}

} // namespace
