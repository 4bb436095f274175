// The front-end preview's rows: the same player is not taken twice, the
// camera presets and their easing, the idles by preset.
#include "Core/system/CRand.h"
#include "game/screens/CustPlayEd.h"
#include "game/screens/FePreview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Drives the preview module through its global functions, which keep some state per row, such as
// the player, camera and blink, and some shared by the rows, such as the last camera preset. The
// fixture starts the module before each of its cases and shuts it down afterwards, so a case
// begins from a freshly initialised module. Cases that depend on random draws seed CRand
// themselves, because the generator lives outside the module. The look test needs no fixture: it
// only fills an array that the caller owns.
class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override { FePreview_Init(); }
    void TearDown() override { FePreview_Shutdown(); }
};

TEST_F(PreviewTest, TheSamePlayerIsNotTakenAgainUntilAReset)
{
    FePreview_SetPlayer(0, 7);
    // Read after the first take, so the checks below compare differences and do not depend on the
    // count that initialisation leaves.
    const int taken = FePreview_GetRebuildCount(0);
    FePreview_SetPlayer(0, 7);
    EXPECT_EQ(FePreview_GetRebuildCount(0), taken);
    FePreview_SetPlayer(0, 8);
    EXPECT_EQ(FePreview_GetRebuildCount(0), taken + 1);
    EXPECT_EQ(FePreview_GetPlayer(0), 8);
    // The reset forgets the player but keeps the count: taking 8 again counts as new and moves it
    // from taken + 1 to taken + 2.
    FePreview_Reset();
    FePreview_SetPlayer(0, 8);
    EXPECT_EQ(FePreview_GetRebuildCount(0), taken + 2);
    // The other row is its own.
    EXPECT_EQ(FePreview_GetPlayer(1), FEPREVIEW_NO_PLAYER);
    FePreview_SetPlayer(5, 1);
    EXPECT_EQ(FePreview_GetPlayer(5), FEPREVIEW_NO_PLAYER);
}

TEST_F(PreviewTest, PresetsJumpOrEaseTowardsTheirValues)
{
    const FePreviewPreset *p6 = FePreview_GetPreset(6);
    // An assert rather than an expect, as the next lines read through the pointer.
    ASSERT_NE(p6, nullptr);
    EXPECT_FLOAT_EQ(p6->distance, 15.86f);
    EXPECT_FLOAT_EQ(p6->offsets[0], -4.98f);
    EXPECT_FLOAT_EQ(FePreview_GetPreset(2)->flags[0], 1.0f);
    EXPECT_FLOAT_EQ(FePreview_GetPreset(2)->flags[1], 0.0f);
    EXPECT_FLOAT_EQ(FePreview_GetPreset(0)->spare, 0.0f);
    EXPECT_FLOAT_EQ(FePreview_GetPreset(4)->spare, 0.22f);
    EXPECT_EQ(FePreview_GetPreset(22), nullptr);

    FePreview_SetCameraPreset(0, 6, 0, 0.05f);
    // Fetched once and read after every later call, so it has to point at the row's live camera
    // and not at a copy.
    const FePreviewCamera *c = FePreview_GetCamera(0);
    EXPECT_FLOAT_EQ(c->distance, 15.86f);
    EXPECT_EQ(FePreview_GetLastPreset(), 6);
    // Eased: each step moves (c + t k) / (1 + k).
    FePreview_SetCameraPreset(0, 1, 1, 0.05f);
    // An eased preset only sets the target; the camera does not move before the first update.
    EXPECT_FLOAT_EQ(c->distance, 15.86f);
    FePreview_UpdateCamera(0);
    // With the target 2 and k = 0.05 this is 15.96 / 1.05 = 15.2.
    EXPECT_FLOAT_EQ(c->distance, (15.86f + 2.0f * 0.05f) / 1.05f);
    // Each step divides the remaining gap by 1.05, from 13.86 to 13.2 on the first, so it nears
    // the target without overshooting; hence the tolerance below.
    for (int i = 0; i < 2000; i++) FePreview_UpdateCamera(0);
    EXPECT_NEAR(c->distance, 2.0f, 1e-3f);
    EXPECT_NEAR(c->offsets[1], 0.8f, 1e-3f);
    // A preset out of range changes nothing.
    FePreview_SetCameraPreset(0, 40, 0, 0.05f);
    EXPECT_EQ(FePreview_GetLastPreset(), 1);
}

TEST_F(PreviewTest, LongCyclePresetsPlayTheLongIdleOthersLoopTheFirst)
{
    FePreview_SetCameraPreset(1, 3, 0, 0.05f);
    // Fifty calls go well past 24, the longest count a long-cycle preset can draw, so a wrongly
    // chosen long idle would show.
    for (int i = 0; i < 50; i++) EXPECT_EQ(FePreview_NextIdle(1), FEPREVIEW_ANIM_IDLE);
    for (int preset : {6, 7, 13, 19}) {
        SCOPED_TRACE(preset);
        CRand_Seed(11);
        FePreview_Reset();
        FePreview_SetCameraPreset(0, preset, 0, 0.05f);
        // Predicts the module's own draw, 15 to 24, from the same seed. This holds only while the
        // reset and the preset change take no random number. With n = 18 the first 17 calls give
        // the plain idle and the 18th the look.
        const int n = CRand_Next() % 10 + 15;
        CRand_Seed(11);
        // Both rows follow the module's last preset.
        for (int row = 0; row < 2; row++) {
            CRand_Seed(11);
            int plays = 0;
            int idle = FePreview_NextIdle(row);
            while (idle == FEPREVIEW_ANIM_IDLE) plays++, idle = FePreview_NextIdle(row);
            EXPECT_EQ(plays, n - 1);
            EXPECT_EQ(idle, FEPREVIEW_ANIM_IDLE_LOOK);
            EXPECT_EQ(FePreview_NextIdle(row), FEPREVIEW_ANIM_IDLE_END);
            EXPECT_EQ(FePreview_NextIdle(row), FEPREVIEW_ANIM_IDLE);
        }
    }
}

TEST_F(PreviewTest, ResetPutsTheEditorsTurnBack)
{
    FePreview_Reset();
    // The turn belongs to the player editor, so the reset reaches beyond the preview's own state.
    EXPECT_FLOAT_EQ(CustPlayEd_GetTurn(), CUSTPLAYED_DEFAULT_TURN);
    EXPECT_EQ(FePreview_IsRunning(), 1);
    EXPECT_EQ(FePreview_GetModel(0), nullptr);
}

TEST(PreviewLook, EachLookFillsTheFourTintWordsOfTheSixColourGroups)
{
    const struct {
        int look;
        int16_t values[4];
    } cases[] = {{0, {0, 10, 25, 100}}, {4, {3, 74, 94, 40}}, {8, {97, 100, 80, 87}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.look);
        int16_t head[FEPREVIEW_HEAD_PARAMS];
        // Every word gets its own negative value, head[6] being -7 for instance. The looks' values
        // are never negative, so any written word differs from its fill.
        for (int i = 0; i < FEPREVIEW_HEAD_PARAMS; i++) head[i] = (int16_t)(-1 - i);
        FePreview_ApplyLook(head, c.look);
        int changed = 0;
        for (int first : {6, 15, 20, 26, 31, 36})
            for (int k = 0; k < 4; k++) EXPECT_EQ(head[first + k], c.values[k]) << first + k;
        for (int i = 0; i < FEPREVIEW_HEAD_PARAMS; i++) changed += head[i] != (int16_t)(-1 - i);
        EXPECT_EQ(changed, 24); // nothing outside the groups' tints
    }
    int16_t head[FEPREVIEW_HEAD_PARAMS] = {};
    // One step outside each end of the looks 0 to 8. Clamping to the nearest look would leave
    // non-zero words behind.
    for (int look : {-1, 9}) FePreview_ApplyLook(head, look);
    for (int16_t v : head) EXPECT_EQ(v, 0);
    FePreview_ApplyLook(nullptr, 0);
}

TEST_F(PreviewTest, ABlinkWaitsFiftyFramesThenRisesAndFallsOverTwenty)
{
    // Waiting frames draw nothing; a blink may start only past the 50th.
    CRand_Seed(1);
    for (int i = 0; i < FEPREVIEW_BLINK_WAIT; i++) FePreview_BlinkStep(0);
    EXPECT_FLOAT_EQ(FePreview_GetBlinkWeight(0), 0.0f);
    // Past the wait the start is random, so the loop runs until the weight leaves 0; the limit
    // turns a blink that never comes into a failure instead of a hang.
    int waited = 0;
    while (FePreview_GetBlinkWeight(0) == 0.0f && waited < 100000) FePreview_BlinkStep(0), waited++;
    ASSERT_LT(waited, 100000);
    // The first blink frame is 0.1; the weight peaks at 1 on frame 10 and is 0 after frame 20.
    EXPECT_NEAR(FePreview_GetBlinkWeight(0), 0.1f, 1e-6f);
    float peak = 0.0f;
    // Starts at 1 because the loop above has already stepped into the first blink frame; the step
    // that brings the weight back to 0 is counted too.
    int frames = 1;
    while (FePreview_GetBlinkWeight(0) > 0.0f) {
        peak = std::max(peak, FePreview_GetBlinkWeight(0));
        FePreview_BlinkStep(0), frames++;
    }
    EXPECT_NEAR(peak, 1.0f, 1e-6f);
    EXPECT_EQ(frames, FEPREVIEW_BLINK_FRAMES);
    // The other row has not blinked; the wait starts again.
    EXPECT_FLOAT_EQ(FePreview_GetBlinkWeight(1), 0.0f);
    for (int i = 0; i < FEPREVIEW_BLINK_WAIT; i++) FePreview_BlinkStep(0);
    EXPECT_FLOAT_EQ(FePreview_GetBlinkWeight(0), 0.0f);
}

TEST_F(PreviewTest, ScreenOffsetsForEveryRowAndTheCameraOverride)
{
    FePreview_SetCameraPreset(0, 6, 0, 0.05f);
    // Current and target offsets both change. With the old target left in place, the next update
    // would ease the camera away again.
    FePreview_SetScreenOffsets(0.5f, -0.25f);
    for (int row = 0; row < FEPREVIEW_ROWS; row++) {
        EXPECT_FLOAT_EQ(FePreview_GetCamera(row)->offsets[0], 0.5f);
        EXPECT_FLOAT_EQ(FePreview_GetCamera(row)->targetOffsets[1], -0.25f);
    }
    FePreview_ResetScreenOffsets();
    for (int row = 0; row < FEPREVIEW_ROWS; row++) {
        // The reset gives fixed defaults, not the -4.98 that preset 6 had put in row 0.
        EXPECT_FLOAT_EQ(FePreview_GetCamera(row)->offsets[0], -0.2f);
        EXPECT_FLOAT_EQ(FePreview_GetCamera(row)->offsets[1], 0.0f);
    }
    EXPECT_EQ(FePreview_GetFaceLayerPass(), 1);
    FePreview_SetFaceLayerPass(0);
    EXPECT_EQ(FePreview_GetFaceLayerPass(), 0);
    FePreview_SetFaceLayerPass(1);

    FePreviewCameraOverride set = {{1, 2, 3}, {0.5f, -0.5f}, {0.1f, 0.2f}, 7.0f, 1}, got{};
    FePreview_SetCameraOverride(&set);
    FePreview_GetCameraOverride(&got);
    EXPECT_FLOAT_EQ(got.lookAt[2], 3.0f);
    EXPECT_FLOAT_EQ(got.distance, 7.0f);
    EXPECT_EQ(FePreview_GetCameraOverrideFlag(), 1);
    FePreview_SetCameraOverrideFlag(0);
    EXPECT_EQ(FePreview_GetCameraOverrideFlag(), 0);
    FePreview_SetCameraOverride(nullptr);
}

} // namespace
