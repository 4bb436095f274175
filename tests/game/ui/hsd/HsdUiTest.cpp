// The HSD element layer: scene loading, group placement, on-demand elements
// and the search by key, mirrored elements moved and scaled, layer clip,
// offset and alpha in drawing, and layer transitions.
#include "HsdFixture.h"

#include "game/ui/layout/LayoutData.h"

#include <gtest/gtest.h>

namespace {

using HsdUiTest = HsdFixture;

const uint32_t UNLOADED_RGB = LAYOUT_UNLOADED_COLOUR & 0x00FFFFFFu;

TEST_F(HsdUiTest, LoadingBuildsTheSceneWithGroupOffsetsAndLayers)
{
    // Built: the group's bar and the scene's box, mirrored box (the high
    // bucket is refused); the on-demand ones are not.
    EXPECT_EQ(HsdUi_GetElementCount(), 3);
    const int bar = HsdUi_FindElement(KEY_GROUP_BAR);
    ASSERT_GE(bar, 0);
    float l, r, t, b;
    HsdUi_GetElementRect(bar, &l, &r, &t, &b);
    EXPECT_EQ(l, 110.0f); // 10 + the reference's 100
    EXPECT_EQ(r, 140.0f);
    EXPECT_EQ(t, 70.0f);
    EXPECT_EQ(b, 82.0f);
    float x, y;
    HsdUi_GetElementPosition(bar, &x, &y); // the design position
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(y, 20.0f);
    EXPECT_EQ(HsdUi_FindElement(KEY_ON_DEMAND), -1);
    EXPECT_EQ(HsdUi_FindElement(KEY_GROUP_ON_DEMAND), -1);
    EXPECT_EQ(HsdUi_FindElement(KEY_HIGH_BUCKET), -1);
    // Only layer 0 shows: the group's bar is on the reference's layer 4.
    EXPECT_EQ(HsdUi_GetLayer(0)->visible, 1);
    for (int layer = 1; layer < HSD_LAYERS; layer++) EXPECT_EQ(HsdUi_GetLayer(layer)->visible, 0) << layer;
    Blitter2DShadedSprite s;
    EXPECT_EQ(HsdUi_GetElementSprite(bar, &s), 0);
    HsdUi_ShowLayer(4);
    EXPECT_EQ(HsdUi_GetElementSprite(bar, &s), 1);
    // Corners from colour entry 0: the colour set's colour with each corner's alpha.
    const int box = HsdUi_FindElement(KEY_BOX);
    EXPECT_EQ(HsdUi_GetElementCornerColour(box, 0), UNLOADED_RGB | 200u << 24);
    EXPECT_EQ(HsdUi_GetElementCornerColour(box, 1), UNLOADED_RGB | 100u << 24);
    EXPECT_EQ(HsdUi_GetElementAlpha(box), 200);
    // Texts of the scene and of the group are built too.
    EXPECT_NE(HsdText_FindByKey(KEY_TITLE), HSD_NO_TEXT);
    const uint16_t groupText = HsdText_FindByKey(KEY_GROUP_TEXT);
    ASSERT_NE(groupText, HSD_NO_TEXT);
    HsdText_GetCurrentPosition(groupText, &x, &y);
    EXPECT_EQ(x, 105.0f);
    EXPECT_EQ(y, 56.0f);
}

TEST_F(HsdUiTest, SceneNumbersOutsideTheRegisteredOnesAreIgnored)
{
    HsdUi_ShowLayer(5);
    for (int s : {15, -1, 99}) {
        HsdUi_LoadScene(s);
        EXPECT_EQ(HsdUi_GetCurrentScene(), 1) << s;
        EXPECT_EQ(HsdUi_GetLayer(5)->visible, 1) << s; // nothing was reset
    }
    // A file that registers no scene has nothing to load.
    std::vector<uint8_t> bad = file;
    bad[0] = 'X';
    HsdUi_ParseLayout(bad.data(), (uint32_t)bad.size());
    HsdUi_LoadScene(1);
    EXPECT_EQ(HsdUi_GetCurrentScene(), 1);
}

TEST_F(HsdUiTest, OnDemandElementsAndTheSearchByKey)
{
    const int a = HsdUi_CreateElement(KEY_ON_DEMAND, HSD_DEFINITION_TEXTURE);
    EXPECT_EQ(a, 3);
    const int g = HsdUi_CreateElement(KEY_GROUP_ON_DEMAND, HSD_DEFINITION_TEXTURE);
    EXPECT_EQ(g, 4);
    float l, r, t, b;
    HsdUi_GetElementRect(g, &l, &r, &t, &b);
    EXPECT_EQ(l, 101.0f); // placed by the group reference
    EXPECT_EQ(t, 52.0f);
    // A key only in a group the scene does not place, an unknown key, and a
    // definition in bucket 20: nothing is made.
    EXPECT_EQ(HsdUi_CreateElement(KEY_UNPLACED, HSD_DEFINITION_TEXTURE), -1);
    EXPECT_EQ(HsdUi_CreateElement(999, HSD_DEFINITION_TEXTURE), -1);
    EXPECT_EQ(HsdUi_CreateElement(KEY_HIGH_BUCKET, HSD_DEFINITION_TEXTURE), -1);
    // A failed creation takes no index: the next one follows on, and the
    // search by key still reaches it.
    const int c = HsdUi_CreateElement(KEY_ON_DEMAND_TWO, HSD_DEFINITION_TEXTURE);
    EXPECT_EQ(c, 5);
    EXPECT_EQ(HsdUi_FindElement(KEY_ON_DEMAND_TWO), c);
    EXPECT_EQ(HsdUi_FindElement(KEY_ON_DEMAND), a);
    // A new scene load empties the table.
    HsdUi_LoadScene(1);
    EXPECT_EQ(HsdUi_FindElement(KEY_ON_DEMAND), -1);
    EXPECT_EQ(HsdUi_GetElementCount(), 3);
    float x, y, w, h;
    EXPECT_EQ(HsdUi_GetDefinitionRect(KEY_GROUP_BAR, &x, &y, &w, &h), 1);
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(w, 30.0f);
    EXPECT_EQ(HsdUi_GetDefinitionRect(999, &x, &y, &w, &h), 0);
}

TEST_F(HsdUiTest, TheElementTableAndTheBucketsHaveTheirLimits)
{
    int made = HsdUi_GetElementCount();
    while (HsdUi_CreateElement(KEY_ON_DEMAND_TWO, HSD_DEFINITION_TEXTURE) >= 0) made++;
    // Bucket 0 of the scene holds 600 nodes: the box, the mirrored box, the
    // title text and 597 more (the group's bar is the third element).
    EXPECT_EQ(made, HSD_BUCKET_NODES);
    EXPECT_EQ(HsdUi_GetElementCount(), made);
    // Elements on the group's bucket 0 still fit, up to the table's 1,024.
    while (HsdUi_CreateElement(KEY_GROUP_ON_DEMAND, HSD_DEFINITION_TEXTURE) >= 0) made++;
    EXPECT_EQ(made, HSD_ELEMENTS);
    EXPECT_EQ(HsdUi_FindElement(KEY_GROUP_ON_DEMAND), HSD_BUCKET_NODES);
}

TEST_F(HsdUiTest, TheSceneBlockRefusesWhatDoesNotFit)
{
    // 80 placements of a group whose element sits in its own bucket each
    // take a bucket record: more than the 256 KB block holds.
    HsdWriterFile f = FixtureFile();
    HsdWriterGroupRef ref;
    ref.group = 0;
    f.scenes[1].refs.assign(80, ref);
    Use(f);
    EXPECT_LE(HsdUi_GetBlockUsed(), HSD_BLOCK_SIZE);
    EXPECT_GT(HsdUi_GetBlockUsed(), HSD_BLOCK_SIZE - (uint32_t)sizeof(HsdBucket) - 1024);
    EXPECT_LT(HsdUi_GetElementCount(), 80 + 3);
    // Creation goes on while records fit, then fails cleanly, taking no index.
    int made = 0;
    while (HsdUi_CreateElement(KEY_ON_DEMAND, HSD_DEFINITION_TEXTURE) >= 0) made++;
    EXPECT_LT(made, 64);
    EXPECT_LE(HsdUi_GetBlockUsed(), HSD_BLOCK_SIZE);
    const int count = HsdUi_GetElementCount();
    EXPECT_EQ(HsdUi_CreateElement(KEY_ON_DEMAND, HSD_DEFINITION_TEXTURE), -1);
    EXPECT_EQ(HsdUi_GetElementCount(), count);
    if (made) {
        EXPECT_GE(HsdUi_FindElement(KEY_ON_DEMAND), 0);
    }
    HsdUi_ShowLayer(4);
    HsdUi_Render();
    // The next load starts from an empty block.
    Use(FixtureFile());
    EXPECT_LT(HsdUi_GetBlockUsed(), HSD_BLOCK_SIZE / 4);
    EXPECT_GE(HsdUi_CreateElement(KEY_ON_DEMAND, HSD_DEFINITION_TEXTURE), 0);
}

TEST_F(HsdUiTest, MirroredElementsKeepTheirMirroringWhenMovedAndScaled)
{
    const int m = HsdUi_FindElement(KEY_MIRRORED);
    float l, r, t, b;
    HsdUi_GetElementRect(m, &l, &r, &t, &b);
    EXPECT_EQ(l, 200.0f);
    EXPECT_EQ(r, 170.0f);
    HsdUi_SetElementPosition(m, 100.0f, 50.0f);
    HsdUi_GetElementRect(m, &l, &r, &t, &b);
    EXPECT_EQ(l, 130.0f); // still mirrored, the smaller edge at x
    EXPECT_EQ(r, 100.0f);
    EXPECT_EQ(t, 50.0f);
    EXPECT_EQ(b, 66.0f);
    EXPECT_EQ(HsdUi_GetElementWidth(m), -30.0f);
    // Centred scale about the definition-sized rectangle at the position.
    HsdUi_SetElementScale(m, 0.5f, HSD_SCALE_CENTRED);
    HsdUi_GetElementRect(m, &l, &r, &t, &b);
    EXPECT_EQ(l, 92.5f);
    EXPECT_EQ(r, 77.5f);
    EXPECT_EQ(t, 54.0f);
    EXPECT_EQ(b, 62.0f);
    const int box = HsdUi_FindElement(KEY_BOX);
    HsdUi_SetElementScale(box, 0.5f, HSD_SCALE_CENTRED);
    HsdUi_GetElementRect(box, &l, &r, &t, &b);
    EXPECT_EQ(l, 45.0f);
    EXPECT_EQ(r, 55.0f);
    EXPECT_EQ(t, 42.5f);
    EXPECT_EQ(b, 47.5f);
    // Down from the top: the position moves to the top-left.
    HsdUi_SetElementScale(box, 2.0f, HSD_SCALE_DOWN_FROM_TOP);
    HsdUi_GetElementRect(box, &l, &r, &t, &b);
    EXPECT_EQ(t, 42.5f);
    EXPECT_EQ(b, 62.5f);
    HsdUi_SetElementWidth(box, 8.0f);
    HsdUi_GetElementRect(box, &l, &r, &t, &b);
    EXPECT_EQ(r, 53.0f); // x is now 45
    HsdUi_SetElementScale(box, 3.0f, 2); // no such mode
    HsdUi_GetElementRect(box, &l, &r, &t, &b);
    EXPECT_EQ(b, 62.5f);
}

TEST_F(HsdUiTest, ColoursAndAlpha)
{
    const int box = HsdUi_FindElement(KEY_BOX);
    HsdUi_SetElementPaletteColour(box, 63);
    for (int c = 0; c < 4; c++) EXPECT_EQ(HsdUi_GetElementCornerColour(box, c), HSD_NO_PALETTE_COLOUR);
    HsdUi_SetElementPaletteColour(box, 62);
    EXPECT_EQ(HsdUi_GetElementCornerColour(box, 3), Layout_GetPaletteColour(62));
    HsdUi_SetElementColour(box, 0x80112233u);
    HsdUi_SetElementAlpha(box, 0x40);
    EXPECT_EQ(HsdUi_GetElementCornerColour(box, 2), 0x40112233u);
    EXPECT_EQ(HsdUi_GetElementAlpha(box), 200); // the stored alpha stays
    HsdUi_SetLayerAlpha(0, 128);
    HsdUi_SetLayerAlpha(0, 256); // ignored
    EXPECT_EQ(HsdUi_GetLayer(0)->alpha, 128);
    Blitter2DShadedSprite s;
    ASSERT_EQ(HsdUi_GetElementSprite(box, &s), 1);
    EXPECT_EQ(s.colour[0], 0x20112233u); // 64 x 128 / 256
    HsdUi_HideElement(box);
    EXPECT_EQ(HsdUi_GetElementSprite(box, &s), 0);
    EXPECT_EQ(HsdUi_ShowElement(box), box);
    EXPECT_EQ(HsdUi_GetElementSprite(box, &s), 1);
}

TEST_F(HsdUiTest, DrawingShiftsByTheLayerOffsetLessTheClipOrigin)
{
    const int box = HsdUi_FindElement(KEY_BOX);
    HsdUi_SetLayerOffset(0, 5.0f, 7.0f);
    HsdUi_SetLayerClip(0, 1, 20.0f, 120.0f, 30.0f, 80.0f);
    const HsdLayer *l = HsdUi_GetLayer(0);
    ASSERT_NE(l->viewport, nullptr);
    int32_t x, y, w, h;
    Viewport_GetRect(l->viewport, &x, &y, &w, &h);
    EXPECT_EQ(x, 20);
    EXPECT_EQ(y, 30);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 50);
    Blitter2DShadedSprite s;
    ASSERT_EQ(HsdUi_GetElementSprite(box, &s), 1);
    EXPECT_EQ(s.xLeft, 40.0f + 5.0f - 20.0f);
    EXPECT_EQ(s.xRight, 60.0f + 5.0f - 20.0f);
    EXPECT_EQ(s.yTop, 40.0f + 7.0f - 30.0f);
    // Two elements on layer 0, one bucket of the group on hidden layer 4:
    // two draws, the layer's viewport selected once.
    GpuNull_ClearLog(gpu);
    HsdUi_Render();
    EXPECT_EQ(Count("DrawIndexedPrimitive"), 2);
    EXPECT_EQ(Count("SetViewport 20 30 100 50"), 1);
    EXPECT_EQ(Viewport_GetCurrent(), Viewport_GetDefault()); // nothing after is clipped
    HsdUi_ShowLayer(4);
    GpuNull_ClearLog(gpu);
    HsdUi_Render();
    EXPECT_EQ(Count("DrawIndexedPrimitive"), 3);
    // The size is cut back into the layout space; off, the origin is 0.
    HsdUi_SetLayerClip(0, 1, 600.0f, 700.0f, 500.0f, 520.0f);
    Viewport_GetRect(l->viewport, &x, &y, &w, &h);
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 12);
    HsdUi_SetLayerClip(0, 0, 600.0f, 700.0f, 500.0f, 520.0f);
    EXPECT_EQ(l->viewport, nullptr);
    ASSERT_EQ(HsdUi_GetElementSprite(box, &s), 1);
    EXPECT_EQ(s.xLeft, 45.0f);
    // Layer numbers of 32 or more are ignored.
    HsdUi_SetLayerOffset(32, 1.0f, 1.0f);
    HsdUi_ShowLayer(32);
    EXPECT_EQ(HsdUi_GetLayer(32), nullptr);
}

int g_ends;
int g_frames;
void CountEnd(void *user) { *static_cast<int *>(user) += 1; }
void CountFrame() { g_frames++; }

TEST_F(HsdUiTest, TransitionsEaseTheOffsetAndEndWithTheirCallback)
{
    g_ends = g_frames = 0;
    HsdTransitionDesc d;
    HsdUi_InitTransitionDesc(&d);
    EXPECT_EQ(d.duration, 1000.0f);
    EXPECT_EQ(d.targetAlpha, 255);
    EXPECT_EQ(d.targetClipLeft, -1.0f);
    d.layer = 3;
    d.targetOffsetX = 100.0f;
    d.targetOffsetY = -50.0f;
    d.duration = 280.0f;
    d.perFrame = CountFrame;
    d.onEnd = CountEnd;
    d.user = &g_ends;
    HsdUi_StartTransition(&d);
    HsdUi_Update(); // 28 of 280 ms: f = 0.1, eased 0.01
    EXPECT_FLOAT_EQ(HsdUi_GetLayer(3)->offsetX, 1.0f);
    EXPECT_FLOAT_EQ(HsdUi_GetLayer(3)->offsetY, -0.5f);
    EXPECT_EQ(HsdUi_GetLayer(3)->alpha, 255); // target equals start: untouched
    for (int i = 0; i < 4; i++) HsdUi_Update();
    EXPECT_FLOAT_EQ(HsdUi_GetLayer(3)->offsetX, 25.0f); // f = 0.5
    for (int i = 0; i < 4; i++) HsdUi_Update();
    EXPECT_EQ(g_ends, 0);
    HsdUi_Update(); // the tenth frame reaches the duration
    EXPECT_FLOAT_EQ(HsdUi_GetLayer(3)->offsetX, 100.0f);
    EXPECT_EQ(g_ends, 1);
    EXPECT_EQ(g_frames, 10);
    EXPECT_EQ(HsdUi_GetActiveTransitionCount(), 0);
    HsdUi_Update();
    EXPECT_EQ(g_ends, 1);
}

TEST_F(HsdUiTest, AnUnchangedAlphaIsLeftAloneAndAChangedOneFades)
{
    HsdUi_SetLayerAlpha(2, 100);
    HsdTransitionDesc d;
    HsdUi_InitTransitionDesc(&d);
    d.layer = 2;
    d.targetAlpha = 100;
    d.targetOffsetX = 10.0f;
    d.duration = 56.0f;
    HsdUi_StartTransition(&d);
    HsdUi_SetLayerAlpha(2, 40); // the transition does not write alpha back
    HsdUi_Update();
    EXPECT_EQ(HsdUi_GetLayer(2)->alpha, 40);
    EXPECT_FLOAT_EQ(HsdUi_GetLayer(2)->offsetX, 2.5f);
    d.layer = 5;
    d.targetAlpha = 0;
    d.duration = 56.0f;
    HsdUi_StartTransition(&d); // from 255
    HsdUi_Update();
    EXPECT_EQ(HsdUi_GetLayer(5)->alpha, (int)(0.25f * 0 + 0.75f * 255)); // 191
    HsdUi_Update();
    EXPECT_EQ(HsdUi_GetLayer(5)->alpha, 0);
}

TEST_F(HsdUiTest, ZeroDurationTransitionsWaitUntilStoppedAndTheTableHas32)
{
    g_ends = 0;
    HsdTransitionDesc d;
    HsdUi_InitTransitionDesc(&d);
    d.layer = 1;
    d.duration = 0.0f;
    d.targetOffsetX = 50.0f;
    d.onEnd = CountEnd;
    d.user = &g_ends;
    HsdUi_StartTransition(&d);
    for (int i = 0; i < 5; i++) HsdUi_Update();
    EXPECT_EQ(HsdUi_GetActiveTransitionCount(), 1);
    EXPECT_EQ(HsdUi_GetLayer(1)->offsetX, 0.0f);
    HsdUi_StopTransitions(1);
    EXPECT_EQ(HsdUi_GetActiveTransitionCount(), 0);
    EXPECT_EQ(g_ends, 0);
    // A 33rd transition is dropped and its callback never runs.
    d.duration = 28.0f;
    for (int i = 0; i < HSD_TRANSITIONS + 1; i++) {
        d.layer = i % HSD_LAYERS;
        HsdUi_StartTransition(&d);
    }
    EXPECT_EQ(HsdUi_GetActiveTransitionCount(), HSD_TRANSITIONS);
    HsdUi_Update();
    EXPECT_EQ(g_ends, HSD_TRANSITIONS);
    // A scene load clears the records.
    d.duration = 0.0f;
    HsdUi_StartTransition(&d);
    HsdUi_LoadScene(1);
    EXPECT_EQ(HsdUi_GetActiveTransitionCount(), 0);
}

TEST_F(HsdUiTest, ClipTransitionsMoveTheViewport)
{
    HsdUi_SetLayerClip(6, 1, 0.0f, 100.0f, 0.0f, 100.0f);
    HsdTransitionDesc d;
    HsdUi_InitTransitionDesc(&d);
    d.layer = 6;
    d.duration = 56.0f;
    d.targetClipLeft = 100.0f;
    d.targetClipRight = 300.0f;
    d.targetClipTop = 40.0f;
    d.targetClipBottom = 140.0f;
    HsdUi_StartTransition(&d);
    HsdUi_Update(); // eased 0.25
    const HsdLayer *l = HsdUi_GetLayer(6);
    int32_t x, y, w, h;
    Viewport_GetRect(l->viewport, &x, &y, &w, &h);
    EXPECT_EQ(x, 25);
    EXPECT_EQ(y, 10);
    EXPECT_EQ(w, 150 - 25);
    EXPECT_EQ(h, 110 - 10);
    HsdUi_Update();
    Viewport_GetRect(l->viewport, &x, &y, &w, &h);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(w, 200);
    // Resetting the transitions removes the clip of a layer with one running.
    d.duration = 0.0f;
    HsdUi_StartTransition(&d);
    HsdUi_ResetTransitions();
    EXPECT_EQ(l->viewport, nullptr);
    EXPECT_EQ(l->clip, 0);
}

} // namespace
