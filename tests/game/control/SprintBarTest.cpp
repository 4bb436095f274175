// The sprint bar above a selected man who holds the sprint button, drawn
// through the recording device.
#include "Core/graphics/Blitter2D.h"
#include "Core/graphics/Graphics.h"
#include "Core/graphics/RenderState.h"
#include "Core/graphics/Shader.h"
#include "Core/graphics/ShaderManager.h"
#include "Core/graphics/Texture.h"
#include "Core/graphics/Viewport.h"
#include "Core/scene/Camera.h"
#include "game/actions/ActionRequest.h"
#include "game/control/ActiveMan.h"
#include "game/control/PadInput.h"
#include "game/control/PadSlot.h"
#include "game/control/Selection.h"
#include "game/data/MatchInfo.h"
#include "game/match/Condition.h"
#include "game/match/MatchHost.h"
#include "game/world/camera/View.h"
#include "platform/gpu/null/GpuNull.h"
#include "tests/support/ActionScene.h"

#include <gtest/gtest.h>

namespace {

// Sends made-up pad input through the selection code and counts the draw calls that a null
// graphics device logs. SetUp brings up the graphics modules on that device, aims a camera and
// places one man. Each test sets his energy, then Frame feeds the pad, updates the selection and
// renders, in that order. Draws reads the log, which accumulates until it is cleared.
class SprintBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GpuNullConfig config{};
        GpuNull_GetDefaultConfig(&config);
        GraphicsParams params{};
        Graphics_GetDefaults(&params);
        params.windowed = 1;
        params.windowedUsesSize = 1;
        RenderState_Init(nullptr);
        // A failed ASSERT leaves SetUp at once and googletest skips the test body, but TearDown
        // still runs, so TearDown must not rely on gpu being set.
        ASSERT_EQ(Shader_Init(nullptr), 0);
        ASSERT_EQ(ShaderManager_Init(nullptr), 0);
        ASSERT_EQ(Texture_Init(nullptr), 0);
        gpu = GpuNull_Create(&config);
        Graphics_UseDeviceObject(gpu);
        ASSERT_EQ(Graphics_CreateDirect3D(), 0);
        ASSERT_EQ(Graphics_Init(&params), 0);
        ASSERT_EQ(Viewport_Init(nullptr), 0);
        Blitter2DParams bp;
        Blitter2D_GetDefaults(&bp);
        ASSERT_EQ(Blitter2D_Init(&bp), 0);
        CameraRecord *camera = Camera_Init(nullptr);
        ASSERT_NE(camera, nullptr);
        // Looking down the pitch from behind side 0's goal line.
        const Vector4 eye = {-30.0f, 8.0f, 0.0f, 1.0f}, dir = {1.0f, -0.2f, 0.0f, 0.0f}, up = {0, 1, 0, 0};
        // The line of sight falls 0.2 per unit of x, so from height 8 it meets the ground at x =
        // -30 + 8 / 0.2 = 10. The man at the origin is 30 units ahead of the eye.
        Camera_SetView(camera, &eye, &dir, &up);
        Camera_Select(camera);

        View_SetCamera(0);
        MatchInfo_ResetPorts();
        MatchInfo_SetPort(0, 0, 0, 0);
        PadSlot_Init();
        ActiveMan_Init();
        PadInput_Init();
        Condition_Reset();
        ActionScene::Place(ActionScene::Man(0, 10), 0.0f, 0.0f, 0.0f);
        GpuNull_ClearLog(gpu);
    }
    void TearDown() override
    {
        MatchInfo_ResetPorts();
        PadSlot_Init();
        ActiveMan_Init();
    }
    // A frame with the sprint button (slot 11) held or not and the stick
    // pushed right, then the selection update and the render.
    void Frame(bool sprint)
    {
        MatchPadRecord r{};
        r.amount[16] = 1.0f;
        r.held[11] = sprint ? 1 : 0;
        PadInput_UpdatePad(&r, 0);
        Selection_UpdateArrows();
        // Cleared this late so that Draws counts just the render below.
        GpuNull_ClearLog(gpu);
        Selection_Render(0);
    }
    int Draws() { return GpuNull_Count(gpu, "DrawIndexedPrimitive"); }
    ActionScene scene;
    GpuDevice *gpu = nullptr;
};

TEST_F(SprintBarTest, DrawnWhileTheSprintButtonIsHeld)
{
    Condition_SetSprintEnergy(0, 10, 80.0f);
    Frame(false);
    // Energy is already 80 here, so the draws in the next frame can only come from the button.
    EXPECT_EQ(Draws(), 0);
    Frame(true);
    EXPECT_EQ(Selection_GetFlag9(ActionScene::Man(0, 10)), 1);
    EXPECT_GT(Draws(), 0);
    // Pass 1 draws no bars.
    GpuNull_ClearLog(gpu);
    // Without the clear above, the bar drawn inside Frame would still be counted.
    Selection_Render(1);
    EXPECT_EQ(Draws(), 0);
    // No energy, no bar.
    Condition_SetSprintEnergy(0, 10, 0.05f);
    // The button stays held, and 0.05 shows that a small remainder counts as empty, not just zero.
    Frame(true);
    EXPECT_EQ(Draws(), 0);
    // Released: gone.
    Condition_SetSprintEnergy(0, 10, 80.0f);
    // Energy is back at 80 first, so the missing bar is due to the release.
    Frame(false);
    EXPECT_EQ(Selection_GetFlag9(ActionScene::Man(0, 10)), 0);
    EXPECT_EQ(Draws(), 0);
}

TEST_F(SprintBarTest, NothingBehindTheCamera)
{
    Condition_SetSprintEnergy(0, 10, 80.0f);
    // The eye is at x = -30 looking towards +x, so x = -45 is 15 units behind it.
    ActionScene::Place(ActionScene::Man(0, 10), -45.0f, 0.0f, 0.0f);
    Frame(true);
    // The flag is still set, so the lack of draws comes from his position and not from lost input.
    EXPECT_EQ(Selection_GetFlag9(ActionScene::Man(0, 10)), 1);
    EXPECT_EQ(Draws(), 0);
}

} // namespace
