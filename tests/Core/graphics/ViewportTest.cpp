/*
 * Checks what viewport calls send to a null device, through its log or by reading the device's
 * viewport back. A test first sets rectangles, parents or render targets on records, and
 * Viewport_Select then sends the resulting rectangle out. ViewportTest starts graphics in SetUp,
 * while tests on ScreenTargetTest call Start() themselves. The last test runs whole frames and
 * searches the log for repeated state values.
 */
#include "GraphicsFixture.h"

#include <map>
#include <string>

namespace {

constexpr uint32_t kRenderTargetTexture = 0x02; // texture creation flag

class ViewportTest : public GraphicsFixture {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        Start();
    }
    GpuViewport DeviceViewport()
    {
        GpuViewport v{};
        gpu->GetViewport(&v);
        return v;
    }
};

TEST_F(ViewportTest, RectangleIsLimitedToTheScreen)
{
    ViewportRecord *v = Viewport_Create();
    Viewport_SetRect(v, 600, 400, 100, 100);
    Viewport_Select(v);
    // The rectangle is cut at the 640 by 480 screen edge: 640 - 600 leaves a width of 40 and 480 -
    // 400 a height of 80.
    EXPECT_TRUE(Has("SetViewport 600 400 40 80 0 1"));
}

TEST_F(ViewportTest, ChildIsClippedToItsParentOnlyWhenAsked)
{
    ViewportRecord *parent = Viewport_Create();
    Viewport_SetRect(parent, 100, 100, 200, 100);
    ViewportRecord *child = Viewport_Create();
    Viewport_SetRect(child, 50, 150, 200, 200);
    struct Case { int32_t clip; GpuViewport expect; };
    // The parent spans x 100 to 300 and y 100 to 200, the child x 50 to 250 and y 150 to 350.
    // Their overlap is 150 by 50 at (100, 150). Unclipped, the child's rectangle goes out as set,
    // not shifted by the parent's origin.
    const Case cases[] = {{1, {100, 150, 150, 50, 0, 1}}, {0, {50, 150, 200, 200, 0, 1}}};
    for (const Case &c : cases) {
        Viewport_SetParent(child, parent, c.clip);
        Viewport_Select(child);
        GpuViewport got = DeviceViewport();
        EXPECT_EQ(got.x, c.expect.x);
        EXPECT_EQ(got.y, c.expect.y);
        EXPECT_EQ(got.width, c.expect.width);
        EXPECT_EQ(got.height, c.expect.height);
    }
    int32_t x, y, w, h;
    Viewport_GetRect(child, &x, &y, &w, &h);
    EXPECT_EQ(w, 200); // the record keeps its own rectangle
}

TEST_F(ViewportTest, ChildLeftOfTheScreenClipsToZero)
{
    ViewportRecord *child = Viewport_Create();
    Viewport_SetRect(child, -50, -20, 100, 100);
    // With a null parent the screen clips. The part beyond 0 is cut off, not moved: x -50 to 50
    // leaves 50, y -20 to 80 leaves 80.
    Viewport_SetParent(child, nullptr, 1);
    Viewport_Select(child);
    GpuViewport got = DeviceViewport();
    EXPECT_EQ(got.x, 0u);
    EXPECT_EQ(got.y, 0u);
    EXPECT_EQ(got.width, 50u);
    EXPECT_EQ(got.height, 80u);
}

TEST_F(ViewportTest, SelectingTwiceChangesNothing)
{
    ViewportRecord *v = Viewport_Create();
    Viewport_SetRect(v, 10, 10, 100, 100);
    Viewport_Select(v);
    // Drops the first selection's lines, so whatever the log holds afterwards comes from the
    // second.
    GpuNull_ClearLog(gpu);
    Viewport_Select(v);
    EXPECT_EQ(GpuNull_GetLog(gpu).size(), 0u);
}

TEST_F(ViewportTest, ClearFlags)
{
    struct Case { uint32_t flags; const char *line; };
    // Flag 2 reaches the device as 6 (2 and 4 together); the other values pass through unchanged.
    const Case cases[] = {
        {1, "Clear 0 1 4278190335 1 0"},
        {2, "Clear 0 6 4278190335 1 0"},
        {4, "Clear 0 4 4278190335 1 0"},
        {7, "Clear 0 7 4278190335 1 0"},
    };
    for (const Case &c : cases) {
        GpuNull_ClearLog(gpu);
        Viewport_Clear(c.flags, 0xFF0000FFu);
        EXPECT_TRUE(Has(c.line)) << c.flags;
    }
    GpuNull_ClearLog(gpu);
    Viewport_ClearAll(0);
    EXPECT_TRUE(Has("Clear 0 7 0 1 0"));
}

TEST_F(ViewportTest, RenderTargetViewportIsLimitedToItsTexture)
{
    TextureRecord *t = Texture_Create("rt128", 128, 128, GPU_FMT_A8R8G8B8, 1, kRenderTargetTexture);
    ASSERT_NE(t, nullptr);
    ViewportRecord *v = Viewport_Create();
    Viewport_SetRenderTarget(v, t);
    Viewport_SetRect(v, 0, 0, 640, 480);
    EXPECT_FALSE(Viewport_DrawsToScreen(v));
    Viewport_Select(v);
    GpuViewport got = DeviceViewport();
    EXPECT_EQ(got.width, 128u);
    EXPECT_EQ(got.height, 128u);
}

TEST_F(ViewportTest, ViewportFollowsAChangeOfDisplayMode)
{
    // The reset scales the rectangle with the mode: 320 * 800 / 640 = 400 and 480 * 600 / 480 =
    // 600.
    ViewportRecord *half = Viewport_Create();
    Viewport_SetRect(half, 0, 0, 320, 480);
    GraphicsParams p;
    Graphics_GetParams(&p);
    p.width = 800;
    p.height = 600;
    ASSERT_EQ(Graphics_Reset(&p), 0);
    int32_t x, y, w, h;
    Viewport_GetRect(half, &x, &y, &w, &h);
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 600);
    // The surfaces were taken again from the new device.
    EXPECT_EQ(half->colourSurface, Graphics_GetBackBuffer());
}

class ScreenTargetTest : public GraphicsFixture {
protected:
    void Configure() override
    {
        params.useScreenTarget = 1;
        params.screenTargetWidth = 1024;
        params.screenTargetHeight = 512;
    }
};

TEST_F(ScreenTargetTest, DefaultViewportDrawsIntoTheTargetUntilTheCopy)
{
    Start();
    TextureRecord *target = Texture_Find("vp0_rt");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(Graphics_GetScreenTarget(0), target);
    EXPECT_EQ(Graphics_IsScreenTargetCopied(), 0);
    // A null record stands for the default viewport. It has to be selected again after the copy,
    // when it moves from the target to the back buffer.
    Viewport_Select(nullptr);
    EXPECT_EQ(Viewport_GetRenderTarget(nullptr), target);
    EXPECT_NE(Viewport_GetDefault()->colourSurface, Graphics_GetBackBuffer());

    Graphics_CopyScreenTarget(1);
    EXPECT_EQ(Graphics_IsScreenTargetCopied(), 1);
    EXPECT_EQ(Count("DrawPrimitive 5 0 2"), 1);
    Viewport_Select(nullptr);
    EXPECT_EQ(Viewport_GetRenderTarget(nullptr), nullptr);
    EXPECT_EQ(Viewport_GetDefault()->colourSurface, Graphics_GetBackBuffer());
    // The copy puts back every state it changed.
    EXPECT_EQ(RenderState_GetValue(GPU_RS_CULLMODE), (uint32_t)GPU_CULL_CW);
    EXPECT_EQ(RenderState_GetValue(GPU_RS_ZENABLE), 1u);
    EXPECT_EQ(RenderState_GetTextureStageState(0, GPU_TSS_COLOROP), (uint32_t)GPU_TOP_MODULATE);

    // The present makes the target current again for the next frame.
    NextFrame();
    Graphics_Present();
    EXPECT_EQ(Graphics_IsScreenTargetCopied(), 0);
    EXPECT_EQ(Viewport_GetRenderTarget(nullptr), target);
}

} // namespace

namespace {

// No state reaches the device twice in a row with the same value.
void ExpectNoRedundantStateCalls(GpuDevice *gpu)
{
    // Maps a state call without its value to the value last sent. The first call for a key can't
    // fail, as there is nothing to compare it with.
    std::map<std::string, std::string> last;
    for (const std::string &line : GpuNull_GetLog(gpu)) {
        const char *kinds[] = {"SetRenderState ", "SetTextureStageState ", "SetSamplerState "};
        for (const char *kind : kinds) {
            if (line.rfind(kind, 0) != 0) continue;
            // The value is the text after the last space: "SetSamplerState 0 1 2" gives the key
            // "SetSamplerState 0 1" and the value "2".
            size_t cut = line.rfind(' ');
            std::string key = line.substr(0, cut), value = line.substr(cut + 1);
            auto it = last.find(key);
            EXPECT_FALSE(it != last.end() && it->second == value) << "sent again: " << line;
            last[key] = value;
        }
    }
}

TEST_F(ScreenTargetTest, FramesThroughTheCacheSendNoRedundantStates)
{
    Start();
    for (int frame = 0; frame < 3; ++frame) {
        Viewport_Select(nullptr);
        Graphics_BeginScene();
        Viewport_ClearAll(0);
        Texture_Set(Graphics_GetScreenTarget(0), 1);
        Texture_Set(nullptr, 1);
        RenderState_SetCullMode(GPU_CULL_NONE);
        RenderState_SetCullMode(GPU_CULL_CW);
        Graphics_EndScene();
        NextFrame();
        Graphics_Present();
    }
    EXPECT_EQ(Count("Present"), 3);
    // No frame asks for the copy itself, yet each one must draw it exactly once.
    EXPECT_EQ(Count("DrawPrimitive 5 0 2"), 3);
    ExpectNoRedundantStateCalls(gpu);
}

} // namespace
