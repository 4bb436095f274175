// The front-end preview's rows: the same player is not taken twice, the
// camera presets and their easing, the idles by preset.
#include "Core/system/CRand.h"
#include "game/screens/CustPlayEd.h"
#include "game/screens/FePreview.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override { FePreview_Init(); }
    void TearDown() override { FePreview_Shutdown(); }
};

TEST_F(PreviewTest, TheSamePlayerIsNotTakenAgainUntilAReset)
{
    FePreview_SetPlayer(0, 7);
    const int taken = FePreview_GetRebuildCount(0);
    FePreview_SetPlayer(0, 7);
    EXPECT_EQ(FePreview_GetRebuildCount(0), taken);
    FePreview_SetPlayer(0, 8);
    EXPECT_EQ(FePreview_GetRebuildCount(0), taken + 1);
    EXPECT_EQ(FePreview_GetPlayer(0), 8);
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
    ASSERT_NE(p6, nullptr);
    EXPECT_FLOAT_EQ(p6->distance, 15.86f);
    EXPECT_FLOAT_EQ(p6->offsets[0], -4.98f);
    EXPECT_FLOAT_EQ(FePreview_GetPreset(2)->flags[0], 1.0f);
    EXPECT_FLOAT_EQ(FePreview_GetPreset(2)->flags[1], 0.0f);
    EXPECT_FLOAT_EQ(FePreview_GetPreset(0)->spare, 0.0f);
    EXPECT_FLOAT_EQ(FePreview_GetPreset(4)->spare, 0.22f);
    EXPECT_EQ(FePreview_GetPreset(22), nullptr);

    FePreview_SetCameraPreset(0, 6, 0, 0.05f);
    const FePreviewCamera *c = FePreview_GetCamera(0);
    EXPECT_FLOAT_EQ(c->distance, 15.86f);
    EXPECT_EQ(FePreview_GetLastPreset(), 6);
    // Eased: each step moves (c + t k) / (1 + k).
    FePreview_SetCameraPreset(0, 1, 1, 0.05f);
    EXPECT_FLOAT_EQ(c->distance, 15.86f);
    FePreview_UpdateCamera(0);
    EXPECT_FLOAT_EQ(c->distance, (15.86f + 2.0f * 0.05f) / 1.05f);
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
    for (int i = 0; i < 50; i++) EXPECT_EQ(FePreview_NextIdle(1), FEPREVIEW_ANIM_IDLE);
    for (int preset : {6, 7, 13, 19}) {
        SCOPED_TRACE(preset);
        CRand_Seed(11);
        FePreview_Reset();
        FePreview_SetCameraPreset(0, preset, 0, 0.05f);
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
    EXPECT_FLOAT_EQ(CustPlayEd_GetTurn(), CUSTPLAYED_DEFAULT_TURN);
    EXPECT_EQ(FePreview_IsRunning(), 1);
    EXPECT_EQ(FePreview_GetModel(0), nullptr);
}

} // namespace
