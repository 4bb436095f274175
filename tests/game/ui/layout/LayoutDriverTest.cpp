// The layout menu driver: actions reach the page only with a screen callback
// table, the ports' suppress flags, the frame callback's re-entry guard, the
// layered drawing with record instances, contexts and their limit, close and
// unload.
#include "Core/graphics/Blitter2D.h"
#include "Core/graphics/Texture.h"
#include "game/ui/layout/Layout.h"
#include "game/ui/layout/PanelTween.h"
#include "game/ui/layout/Text.h"
#include "game/ui/menu/MenuNav.h"
#include "tests/Core/graphics/TextureFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> g_calls;
template <int N> void Record() { g_calls.push_back(N); }
int g_frames;
void ReEnter()
{
    g_frames++;
    Layout_UpdateMenu();
}

class LayoutDriver : public TextureFixture {
protected:
    TextureRecord *tex = nullptr;
    LayoutScreenCallbacks table{};

    void SetUp() override
    {
        TextureFixture::SetUp();
        ASSERT_EQ(Blitter2D_Init(nullptr), 0);
        tex = Texture_Create("driver_test", 8, 8, GPU_FMT_A8R8G8B8, 1, 0);
        Text_Init();
        PanelTween_Enable();
        Layout_Init();
        Layout_ResetDriver();
        PanelTween_ResetAll();
        PanelTween_ShowAllNow();
        PanelTween_ActivateAll();
        g_calls.clear();
        g_frames = 0;
        table = LayoutScreenCallbacks{};
    }
    void TearDown() override
    {
        Layout_CloseMenu();
        Layout_Shutdown();
        Text_DeInit();
        Blitter2D_DeInit();
        TextureFixture::TearDown();
    }
    int Draws() { return GpuNull_Count(gpu, "DrawIndexedPrimitive") + GpuNull_Count(gpu, "DrawPrimitive"); }
};

TEST_F(LayoutDriver, ActionsReachThePageOnlyWithATable)
{
    // Nothing pressed: without a table every port's suppress flag is 0; with
    // one an idle frame leaves the flag to the navigation.
    ASSERT_EQ(Layout_AddItemFromRecord(1, 0, 0, 0, 0, 0, 0, 0, nullptr), 0);
    Layout_LinkPage(1, 0, 1, 1);
    Layout_SetPortFocus(0, 1);
    for (int p = 0; p < LAYOUT_PORTS; p++) MenuNav_SetSuppress(p, 1);
    Layout_UpdateMenu();
    for (int p = 0; p < LAYOUT_PORTS; p++) {
        EXPECT_EQ(MenuNav_GetSuppress(p), 0) << p;
        EXPECT_EQ(Layout_GetFrameAction(p), LAYOUT_ACTION_NONE);
    }
    EXPECT_EQ(Layout_GetLastAction(), LAYOUT_ACTION_NONE);
    table.entries[LAYOUT_SCREEN_CB_FRAME] = Record<5>;
    Layout_SetScreenCallbacks(&table);
    MenuNav_SetSuppress(0, 1);
    Layout_UpdateMenu();
    EXPECT_EQ(MenuNav_GetSuppress(0), 1);
    EXPECT_EQ(g_calls, std::vector<int>{5});
}

TEST_F(LayoutDriver, AFrameCallbackThatReEntersRunsOncePerFrame)
{
    Layout_SetFrameCallback(ReEnter);
    Layout_UpdateMenu();
    EXPECT_EQ(g_frames, 1);
    Layout_UpdateMenu();
    EXPECT_EQ(g_frames, 2);
}

TEST_F(LayoutDriver, RenderDrawsEachInstanceOnItsLayerThenTheCallbacks)
{
    Layout_AddSprite(tex, 0, 10, 10, 20, 20, 8, 8, 20001, 3, 0, -1);
    GpuNull_ClearLog(gpu);
    Layout_RenderMenu();
    const int plain = Draws();
    EXPECT_GT(plain, 0);
    // One sprite of instance 0 on panel layer 5, placed on layers 2 and 7.
    Layout_AddSprite(tex, 0, 50, 10, 20, 20, 8, 8, 20002, 4, 5, 0);
    GpuNull_ClearLog(gpu);
    Layout_RenderMenu();
    EXPECT_EQ(Draws(), plain); // no instance placed: never drawn
    table.entries[LAYOUT_SCREEN_CB_DRAWN] = Record<6>;
    Layout_SetScreenCallbacks(&table);
    Layout_SetDrawCallback(Record<9>);
    Layout_SetLayerDrawCallback(Record<2>, 2);
    Layout_SetLayerDrawCallback(Record<7>, 7);
    Layout_SetLayerDrawCallback(Record<7>, 32); // no such layer
    // Record instances are kept by the resources: none loaded here, so the
    // draw count of two placements is checked through the instance lists of
    // a loaded file in the GL test; the order of the callbacks here.
    GpuNull_ClearLog(gpu);
    Layout_RenderMenu();
    EXPECT_EQ(g_calls, (std::vector<int>{2, 7, 6, 9}));
}

TEST_F(LayoutDriver, ContextsMoveWithThePageHistory)
{
    Layout_SetMenuContext(3, 0, 0, 0);
    ASSERT_EQ(Layout_PushContext(LAYOUT_CONTEXT_KEEP, 0), 0);
    EXPECT_EQ(Layout_GetHistoryIndex(), 0);
    Layout_SetMenuContext(10, 0, 0, 0);
    Layout_SetFrameCallback(Record<1>);
    Layout_PopContext(0);
    EXPECT_EQ(Layout_GetMenuContext(), 3);
    EXPECT_EQ(Layout_GetHistoryIndex(), -1);
    Layout_UpdateMenu();
    EXPECT_TRUE(g_calls.empty()); // the pop cleared the frame callback
    // Kind 1: the pop function runs; the saved context is 15, so the current stays.
    ASSERT_EQ(Layout_PushContext(LAYOUT_CONTEXT_WITH_POP, reinterpret_cast<intptr_t>(&Record<4>)), 0);
    Layout_SetMenuContext(10, 0, 0, 0);
    Layout_PopContext(1);
    EXPECT_EQ(Layout_GetMenuContext(), 10);
    EXPECT_EQ(g_calls, std::vector<int>{4});
    // Another kind stores no page record.
    ASSERT_EQ(Layout_PushContext(2, 0), 0);
    EXPECT_EQ(Layout_GetHistoryIndex(), -1);
    Layout_DropContext();
    EXPECT_EQ(Layout_GetContextDepth(), 0);
    // Twelve, then a thirteenth is refused and the page history is untouched.
    for (int i = 0; i < LAYOUT_CONTEXTS; i++) ASSERT_EQ(Layout_PushContext(LAYOUT_CONTEXT_KEEP, 0), 0);
    EXPECT_EQ(Layout_PushContext(LAYOUT_CONTEXT_KEEP, 0), 1);
    EXPECT_EQ(Layout_GetHistoryIndex(), 11);
    EXPECT_EQ(Layout_GetContextDepth(), 12);
    Layout_ResetContexts();
    EXPECT_EQ(Layout_GetContextDepth(), 0);
    EXPECT_EQ(Layout_GetHistoryIndex(), -1);
    Layout_PopContext(1); // empty: nothing
    EXPECT_EQ(Layout_GetMenuContext(), 10);
}

TEST_F(LayoutDriver, CloseClearsDrawingCallbacksAndContext)
{
    Layout_AddSprite(tex, 0, 10, 10, 20, 20, 8, 8, 20001, 3, 0, -1);
    Text_AddFromLayout(10001, 0, 0, 0, 0, 100.0f, 0, 0, 0, 0, 0, 0, -1, 0);
    table.entries[LAYOUT_SCREEN_CB_CLOSE] = Record<3>;
    Layout_SetScreenCallbacks(&table);
    Layout_SetFrameCallback(Record<1>);
    Layout_SetMenuContext(3, 0, 0, 0);
    Layout_CloseMenu();
    EXPECT_EQ(g_calls, std::vector<int>{3});
    EXPECT_EQ(Layout_GetScreenCallbacks(), nullptr);
    EXPECT_EQ(Layout_GetMenuContext(), LAYOUT_CONTEXT_NONE);
    EXPECT_EQ(Layout_GetSpriteCount(), 0);
    EXPECT_EQ(Text_GetItemCount(), 0);
    Layout_UpdateMenu();
    EXPECT_EQ(g_calls.size(), 1u);
    // Unload: the page, the navigation and the packs' mark go.
    Layout_UnloadMenuData();
    EXPECT_EQ(Layout_IsPageValid(), 0);
    EXPECT_EQ(Layout_IsMenuDataLoaded(), 0);
    EXPECT_EQ(Layout_ArePacksLoaded(), 0);
    EXPECT_EQ(MenuNav_IsInitialised(), 0);
}

} // namespace
