// What the front end draws, seen on the recording drawing device.
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "tests/Core/graphics/GraphicsFixture.h"
#include "tests/support/FrontEndFixture.h"

#include <string>
#include <vector>

namespace {
// Render state numbers of the device.
constexpr uint32_t kZWrite = 14, kSrcBlend = 19, kDestBlend = 20, kBlendOp = 171;
const char *const kDepthClear = "Clear 0 6 4278190080 1 0"; // depth and stencil, opaque black

struct Seen {
    std::string screen;
    uint32_t zWrite, srcBlend, destBlend, blendOp;
};
std::vector<Seen> g_seen;
GpuDevice *g_gpu;

uint32_t DeviceState(uint32_t state)
{
    uint32_t v = 0;
    g_gpu->GetRenderState(state, &v);
    return v;
}

void NoteDraw(Screen *screen)
{
    g_seen.push_back({screen->name, DeviceState(kZWrite), DeviceState(kSrcBlend), DeviceState(kDestBlend),
                      DeviceState(kBlendOp)});
}

class FrontEndRenderTest : public GraphicsFixture {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        Start();
        g_gpu = gpu;
        g_seen.clear();
        fixture = new FrontEndFixture();
        FrontEnd_Init();
        for (int i = 0; i < Screen_GetCount(); i++) Screen_GetByIndex(i)->preDraw = NoteDraw;
        // States the front end must change and put back.
        RenderState_SetZWriteEnable(1);
        RenderState_SetSrcBlend(2);
        RenderState_SetDestBlend(1);
        RenderState_SetBlendOp(3);
        GpuNull_ClearLog(gpu);
    }
    void TearDown() override
    {
        FrontEnd_Shutdown();
        delete fixture;
        GraphicsFixture::TearDown();
    }
    static void Settle()
    {
        for (int i = 0; i < 30; i++) Screen_UpdateAll(FRONTEND_STEP);
    }
    std::vector<std::string> Drawn()
    {
        std::vector<std::string> names;
        for (const Seen &s : g_seen) names.push_back(s.screen);
        return names;
    }
    FrontEndFixture *fixture = nullptr;
};
} // namespace

TEST_F(FrontEndRenderTest, ScreensAreBlendedWithoutZWritesAndTheStatesPutBack)
{
    FrontEnd_Render();
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].screen, "StartScrn");
    EXPECT_EQ(g_seen[0].zWrite, 0u);
    EXPECT_EQ(g_seen[0].srcBlend, 5u);  // source alpha
    EXPECT_EQ(g_seen[0].destBlend, 6u); // inverse source alpha
    EXPECT_EQ(g_seen[0].blendOp, 1u);   // add
    EXPECT_EQ(DeviceRenderState(kZWrite), 1u);
    EXPECT_EQ(DeviceRenderState(kSrcBlend), 2u);
    EXPECT_EQ(DeviceRenderState(kDestBlend), 1u);
    EXPECT_EQ(DeviceRenderState(kBlendOp), 3u);
    // A depth clear before the screens and one before each screen's top pass;
    // the colour already drawn (the match under the menus) is kept.
    EXPECT_EQ(GpuNull_GetLog(gpu)[0], kDepthClear);
    EXPECT_EQ(Count("Clear"), 2);
    EXPECT_EQ(Count("Clear 0 6 "), 2);
}

TEST_F(FrontEndRenderTest, EveryVisibleScreenDrawsInTableOrderIncludingOnesFadingOut)
{
    Settle();
    ScreenStack_Push("Third");
    ScreenStack_Push("Second"); // StartScrn and Third fade out while Second fades in
    FrontEnd_Render();
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"StartScrn", "Second", "Third"}));
    g_seen.clear();
    Settle();
    FrontEnd_Render();
    EXPECT_EQ(Drawn(), std::vector<std::string>{"Second"});
}

TEST_F(FrontEndRenderTest, NothingIsDrawnWhenStoppedOrWithoutACurrentScreen)
{
    ScreenStack_Reset();
    FrontEnd_Render();
    EXPECT_TRUE(g_seen.empty());
    EXPECT_EQ(Count("Clear"), 0);

    ScreenStack_Replace("StartScrn");
    FrontEnd_Shutdown();
    FrontEnd_Render();
    EXPECT_TRUE(g_seen.empty());
    EXPECT_EQ(Count("Clear"), 0);
    FrontEnd_Init(); // so the tear-down has a front end to stop
}
