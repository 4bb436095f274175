// The layout sprites and lines: the table and its limits, groups, mirroring,
// depth, copies, hit tests, panel groups, the panel layers' viewports, the
// focus pulse, the items' visuals, scroll bars, sliders and bar handles.
#include "Core/graphics/Blitter2D.h"
#include "game/ui/layout/Layout.h"
#include "game/ui/layout/LayoutBarHandle.h"
#include "game/ui/layout/LayoutItem.h"
#include "game/ui/layout/PanelTween.h"
#include "game/ui/layout/Text.h"
#include "tests/Core/graphics/TextureFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Every test here runs against real layout tables on a texture of 64 x 32 texels. SetUp builds the
// sprite table, viewports and page, and sets the highlight mode, the tweens and the text to known
// states, because these are globals that a previous test may have changed. Tests add sprites with
// Add, bind them to an item with Item, call one operation or item event, and read the result back
// through getters. Sprites are found by slot or by group id plus row, so the order of the Add
// calls decides which slots the checks expect.
class LayoutSprites : public TextureFixture {
protected:
    TextureRecord *tex = nullptr;
    void SetUp() override
    {
        // The base fixture goes up first and comes down last, so the texture and the layout tables
        // live entirely inside its lifetime.
        TextureFixture::SetUp();
        std::vector<uint32_t> px(64 * 32, 0xFFFFFFFFu);
        tex = Texture_Create("layout_test", 64, 32, GPU_FMT_A8R8G8B8, 1, 0);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null
        // texture; TearDown is still called.
        ASSERT_NE(tex, nullptr);
        Layout_CreateSpriteTable();
        Layout_InitLayerViewports();
        Layout_CreatePage();
        // Mode 0 lets focused sprites follow the pulse. The item visuals test switches to mode 2
        // on the way, so the mode is set afresh here.
        Layout_SetHighlightMode(0);
        PanelTween_Enable();
        Text_Init();
    }
    void TearDown() override
    {
        Layout_DestroyLayerViewports();
        Layout_FreeSpriteTable();
        TextureFixture::TearDown();
    }
    // Returns the new slot, or -1 when the table takes no more. The 32 x 16 texels are half the
    // texture on both axes, so an unmirrored sprite ends at u 0.5 and v 0.5 whatever size it is
    // drawn at.
    int Add(float x, float y, float w, float h, int32_t group, int drawLayer = 0, int panelLayer = 0)
    {
        return Layout_AddSprite(tex, 0, x, y, w, h, 32, 16, group, drawLayer, panelLayer, LAYOUT_NO_INSTANCE);
    }
    // The pairs are a flat list of element kind, then group id (a text id for kind 6). The record
    // takes the number of pairs, which is half the vector's size, so the list must have an even
    // length.
    static LayoutItem *Item(int32_t key, int type, std::vector<int32_t> pairs, int visibleRows = 0)
    {
        EXPECT_EQ(Layout_AddItemFromRecord(key, type, 0, visibleRows, 0, 0, 0, (int)pairs.size() / 2, pairs.data()), 0);
        return Layout_GetItem(key);
    }
};

TEST_F(LayoutSprites, AddsStopAtTheLimitAndGroupsKeepTheirFirstSprite)
{
    // The second argument of Layout_GetSpriteIndex counts on from the group's first slot, so these
    // two adds become rows 0 and 1 of group 20000.
    EXPECT_EQ(Add(0, 0, 1, 1, 20000), 0);
    EXPECT_EQ(Add(0, 0, 1, 1, 20000), 1);
    EXPECT_EQ(Layout_GetSpriteIndex(20000, 0), 0);
    EXPECT_EQ(Layout_GetSpriteIndex(20000, 1), 1);
    // 27961 is the last id the group table holds; it has no sprite yet, which reads as -1 just
    // like an id outside the table.
    EXPECT_EQ(Layout_GetSpriteIndex(27961, 0), -1);
    // Ids outside the table name no group.
    for (int32_t id : {19999, 27962, -5, 900, 0x7FFFFFFF}) {
        // The sprite is still created and uses up a slot, only without a group to find it by. The
        // five ids take slots 2 to 6, which is why group 27961 starts at slot 7 below.
        EXPECT_GE(Add(0, 0, 1, 1, id), 0);
        EXPECT_EQ(Layout_GetSpriteIndex(id, 0), -1) << id;
    }
    while (Layout_GetSpriteCount() < LAYOUT_SPRITE_ADD_LIMIT) ASSERT_GE(Add(0, 0, 1, 1, 27961), 0);
    EXPECT_EQ(Add(0, 0, 1, 1, 20001), -1); // the 1,880th
    // A copy needs a free slot as well, so it is refused at the same limit as an add.
    EXPECT_EQ(Layout_CopySprite(0, -1), -1);
    EXPECT_EQ(Layout_GetSpriteIndex(27961, 0), 7);
    // The reset has to clear the group index along with the slots, or group 20000 would still
    // point at slot 0, which the next add gives to group 20001.
    Layout_ResetSprites();
    EXPECT_EQ(Layout_GetSpriteIndex(20000, 0), -1);
    EXPECT_EQ(Add(0, 0, 1, 1, 20001), 0);
}

TEST_F(LayoutSprites, SizesTexelsMirroringAndDepth)
{
    // Edges and texture coordinates expected for one signed size. A negative width or height puts
    // the sprite on the other side of its origin and swaps the coordinates of that axis: x 10 with
    // width -40 covers -30 to 10, with u running from 0.5 to 0.
    struct Case {
        float w, h;
        float x0, x1, y0, y1, u0, u1, v0, v1;
    };
    // 32 x 16 texels of a 64 x 32 texture: u to 0.5 and v to 0.5.
    const Case cases[] = {{40, 20, 10, 50, 5, 25, 0, 0.5f, 0, 0.5f},
                          {-40, 20, -30, 10, 5, 25, 0.5f, 0, 0, 0.5f},
                          {40, -20, 10, 50, -15, 5, 0, 0.5f, 0.5f, 0},
                          {-40, -20, -30, 10, -15, 5, 0.5f, 0, 0.5f, 0}};
    // The index picks both the size case and the draw layer, so the layers are 0, 10, 20 and 30
    // and the depths 0.9, 0.65, 0.4 and 0.15. A higher layer has a smaller z.
    for (int layer = 0; layer < 4; layer++) {
        const Case &c = cases[layer];
        SCOPED_TRACE(layer);
        const int slot = Layout_AddSprite(tex, 0, 10, 5, c.w, c.h, 32, 16, 20010, layer * 10, 3, LAYOUT_NO_INSTANCE);
        const LayoutSprite *s = Layout_GetSprite(slot);
        EXPECT_EQ(s->draw.xLeft, c.x0);
        EXPECT_EQ(s->draw.xRight, c.x1);
        EXPECT_EQ(s->draw.yTop, c.y0);
        EXPECT_EQ(s->draw.yBottom, c.y1);
        EXPECT_EQ(s->draw.uLeft, c.u0);
        EXPECT_EQ(s->draw.uRight, c.u1);
        EXPECT_EQ(s->draw.vTop, c.v0);
        EXPECT_EQ(s->draw.vBottom, c.v1);
        EXPECT_FLOAT_EQ(s->draw.z, 0.9f - layer * 10 * 0.025f);
        EXPECT_EQ(Layout_GetSpriteDrawLayer(slot), layer * 10);
        EXPECT_EQ(Layout_GetSpritePanelLayer(slot), 3);
        EXPECT_EQ(s->draw.colour[0], LAYOUT_UNLOADED_COLOUR);
    }
    // The same formula at layer 31: 0.9 - 31 x 0.025 = 0.125, still above zero.
    EXPECT_NEAR(Layout_GetLayerDepth(31), 0.125f, 1e-6f);
    // Slot numbers outside the table read as -1 for both kinds of layer.
    EXPECT_EQ(Layout_GetSpriteDrawLayer(1880), -1);
    EXPECT_EQ(Layout_GetSpritePanelLayer(-1), -1);
}

TEST_F(LayoutSprites, CopiesHitTestsAndImages)
{
    // The squares overlap from 120 to 150 on both axes, so (130, 130) lies in both. The first
    // sprite has the higher draw layer, so the hit must follow the layers and not the slot order.
    const int a = Add(100, 100, 50, 50, 20100, 2);
    const int b = Add(120, 120, 50, 50, 20101, 1);
    int layer, pos, inst, inst2;
    // The last visible sprite in draw-list order holding the point.
    EXPECT_EQ(Layout_HitTestSprites(130, 130, &layer, &pos, &inst, &inst2), a);
    EXPECT_EQ(layer, 2);
    EXPECT_EQ(inst, LAYOUT_NO_INSTANCE);
    // The second argument is the copy's draw layer. The copy lands at the same place as its source
    // but on layer 5, above both originals, so it takes over the hit.
    const int c = Layout_CopySprite(b, 5);
    EXPECT_EQ(c, 2);
    EXPECT_FLOAT_EQ(Layout_GetSprite(c)->draw.z, Layout_GetLayerDepth(5));
    EXPECT_EQ(Layout_HitTestSprites(130, 130, &layer, &pos, &inst, &inst2), c);
    EXPECT_EQ(layer, 5);
    EXPECT_EQ(pos, 0);
    // With the copy hidden and the layer 2 sprite freed, the hit falls through to the sprite on
    // layer 1: the test passes over invisible sprites and free slots.
    Layout_SetSpriteVisible(c, 0);
    Layout_FreeSprite(a);
    EXPECT_EQ(Layout_HitTestSprites(130, 130, &layer, &pos, &inst, &inst2), b);
    EXPECT_EQ(Layout_HitTestSprites(400, 400, &layer, &pos, &inst, &inst2), -1);
    // A miss overwrites the outputs with -1, so values from the hit before it do not linger.
    EXPECT_EQ(layer, -1);
    EXPECT_EQ(pos, -1);
    EXPECT_EQ(inst2, -1);
    // An image takes the first free slot (the freed one) at the texture's size.
    const int img = Layout_AddImageWithAlpha(tex, 128, 7, 8, 3, 4);
    // Slots are reused, so a slot number kept after Layout_FreeSprite may later name a different
    // sprite.
    EXPECT_EQ(img, a);
    float w, h;
    Layout_GetSpriteSize(img, &w, &h);
    EXPECT_EQ(w, 64.0f);
    EXPECT_EQ(h, 32.0f);
    // The alpha is the top byte of the colour: 128 is 0x80, over white.
    EXPECT_EQ(Layout_GetSpriteColour(img), 0x80FFFFFFu);
    EXPECT_EQ(Layout_GetSpriteAlpha(img), 128);
    // Texture copies go by group.
    Layout_SetSpriteTexture(b, nullptr);
    // The source group comes first, the target second. The target's texture was cleared just
    // before, so finding the texture on it again proves the copy.
    Layout_CopySpriteTexture(20100, 20101);
    EXPECT_EQ(Layout_GetSpriteTexture(b), tex);
}

TEST_F(LayoutSprites, PanelGroupsMoveGrowAndPlaceSpritesAndLines)
{
    const int s = Add(100, 50, 20, 10, 20200, 0, 6);
    const int other = Add(0, 0, 5, 5, 20201, 0, 7);
    // The line runs from x 90 to 150 at y 70 and joins panel layer 6 with the first sprite. The
    // other sprite sits on layer 7 to show that the calls leave neighbours alone.
    const int line = Layout_AddOpaqueLine(3, 90, 150, 70, 70, 0, 6);
    ASSERT_GE(line, 0);
    // Offset and growth add up. The sprite goes to (105, 45) and then from 20 x 10 to 30 x 12.
    Layout_OffsetPanel(6, 5, -5);
    Layout_GrowPanel(6, 10, 2);
    float x, y, w, h;
    Layout_GetSpritePosition(s, &x, &y);
    Layout_GetSpriteSize(s, &w, &h);
    EXPECT_EQ(x, 105.0f);
    EXPECT_EQ(y, 45.0f);
    EXPECT_EQ(w, 30.0f);
    EXPECT_EQ(h, 12.0f);
    // This pointer is read again after later panel calls, so the test relies on them editing the
    // line record in place.
    const LayoutLine *l = Layout_GetLine(line);
    EXPECT_EQ(l->draw.x0, 95.0f);
    // A line has no size of its own, so growth moves its far end: 150 + 5 + 10 = 165 in x and 70 -
    // 5 + 2 = 67 in y.
    EXPECT_EQ(l->draw.x1, 165.0f);
    EXPECT_EQ(l->draw.y1, 67.0f);
    // The group's smallest corner goes to (10, 20): the line's x and the sprite's y.
    Layout_MovePanelTo(6, 10, 20);
    // The smallest x is the line's 95 and the smallest y the sprite's 45, so the whole group
    // shifts by (-85, -25). The sprite goes from 105 to 20 in x and stays 10 to the right of the
    // line.
    Layout_GetSpritePosition(s, &x, &y);
    EXPECT_EQ(x, 20.0f);
    EXPECT_EQ(y, 20.0f);
    EXPECT_EQ(l->draw.x0, 10.0f);
    Layout_SetPanelPosition(6, 300, 300);
    Layout_GetSpritePosition(s, &x, &y);
    Layout_GetSpriteSize(s, &w, &h);
    EXPECT_EQ(x, 300.0f);
    EXPECT_EQ(w, 30.0f);
    EXPECT_EQ(l->draw.x1 - l->draw.x0, 70.0f);
    Layout_SetPanelVisible(6, 0);
    EXPECT_FALSE(Layout_GetSprite(s)->word0 & LAYOUT_SPRITE_VISIBLE);
    EXPECT_FALSE(l->flags & LAYOUT_LINE_VISIBLE);
    EXPECT_TRUE(Layout_GetSprite(other)->word0 & LAYOUT_SPRITE_VISIBLE);
    Layout_GetSpritePosition(other, &x, &y);
    EXPECT_EQ(x, 0.0f);
}

TEST_F(LayoutSprites, LinesTakeTheFirstFreeRecordAndRemovalShiftsTheRest)
{
    const int a = Layout_AddLine(1, 90, 0, 10, 5, 5, 2, 0);
    const int b = Layout_AddLine(1, 90, 0, 10, 6, 8, 2, 0);
    const int c = Layout_AddLine(1, 90, 0, 10, 7, 7, 2, 0);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(c, 2);
    // The second argument is the line's alpha and ends up in the top byte of its colour.
    EXPECT_EQ(Layout_GetLine(a)->draw.colour0 >> 24, 90u);
    EXPECT_FLOAT_EQ(Layout_GetLine(a)->draw.z0, Layout_GetLayerDepth(2));
    // The new y is for the first end; the second end moves by the same amount, so the height of 2
    // (6 to 8) is kept as 20 to 22.
    Layout_SetLineY(b, 20);
    EXPECT_EQ(Layout_GetLine(b)->draw.y0, 20.0f);
    EXPECT_EQ(Layout_GetLine(b)->draw.y1, 22.0f);
    // Freeing leaves a hole and the other lines keep their indexes; the next add fills that hole.
    Layout_FreeLine(a);
    EXPECT_EQ(Layout_AddOpaqueLine(1, 0, 1, 0, 1, 0, 0), a);
    // Removing closes the gap instead, so an index held for a later line is off by one afterwards.
    Layout_RemoveLine(b);
    EXPECT_EQ(Layout_GetLine(b)->draw.y0, 7.0f); // c moved down
    EXPECT_FALSE(Layout_GetLine(LAYOUT_LINE_SLOTS - 1)->flags & LAYOUT_LINE_IN_USE);
    const uint8_t red[4] = {255, 0, 0, 128};
    // The bytes come in as red, green, blue, alpha, and are stored with alpha on top: {255, 0, 0,
    // 128} gives 0x80FF0000.
    Layout_SetLineColour(a, red);
    EXPECT_EQ(Layout_GetLine(a)->draw.colour1, 0x80FF0000u);
    // Two lines are in use already, so this loop asks for more than fits and leaves the table full
    // whatever its size.
    for (int i = 0; i < LAYOUT_LINE_SLOTS; i++) Layout_AddLine(1, 255, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(Layout_AddLine(1, 255, 0, 0, 0, 0, 0, 0), -1);
}

TEST_F(LayoutSprites, ViewportsScaleTruncateAndScroll)
{
    ASSERT_EQ(Blitter2D_Init(nullptr), 0);
    // Layout units are now two per pixel, so a viewport's origin and size come back halved and cut
    // to whole pixels: 101 becomes 50 and 301 becomes 150.
    Blitter2D_SetScale(0.5f, 0.5f);
    struct Case {
        float x, y, w, h;
        bool made;
        int px, py, pw, ph;
    };
    // A size that scales to 0 keeps its own value; one still 0 makes nothing.
    const Case cases[] = {{101, 51, 301, 99, true, 50, 25, 150, 49},
                          {10, 10, 1, 1, true, 5, 5, 1, 1},
                          {10, 10, 0, 40, false, 0, 0, 0, 0},
                          {10, 10, 40, -6, false, 0, 0, 0, 0}};
    for (const Case &c : cases) {
        // The previous case's viewport has to go first, so that a size which makes nothing leaves
        // the layer without one, reading 0 for origin and size.
        Layout_DestroyLayerViewport(3);
        Layout_CreateLayerViewport(3, c.x, c.y, c.w, c.h, LAYOUT_VIEWPORT_CLIP);
        EXPECT_EQ(Layout_GetLayerViewport(3) != nullptr, c.made) << c.w;
        int x, y, w, h;
        Layout_GetLayerViewportOrigin(3, &x, &y);
        Layout_GetLayerViewportSize(3, &w, &h);
        EXPECT_EQ(x, c.px);
        EXPECT_EQ(y, c.py);
        EXPECT_EQ(w, c.pw);
        EXPECT_EQ(h, c.ph);
    }
    // Mode 1: moving the viewport scrolls its content by the same pixels.
    const LayoutRect r{100, 100, 200, 100};
    // At half scale the rectangle gives a viewport of 100 x 50 pixels at (50, 50).
    Layout_CreateLayerViewportFromRect(4, &r, LAYOUT_VIEWPORT_SCROLL);
    // The step is in pixels and is not scaled, while Layout_MoveLayerViewportTo takes layout
    // units. The scroll adds up over both moves: 50 to 30 gives -20 in x and 50 to 25 gives -25 in
    // y.
    Layout_MoveLayerViewportBy(4, 3, -2);
    Layout_MoveLayerViewportTo(4, 60, 50); // to (30, 25) pixels from (53, 48)
    int sx, sy, x, y;
    Layout_GetLayerScroll(4, &sx, &sy);
    Layout_GetLayerViewportOrigin(4, &x, &y);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 25);
    EXPECT_EQ(sx, -20);
    EXPECT_EQ(sy, -25);
    EXPECT_EQ(Layout_GetLayerViewportMode(4), LAYOUT_VIEWPORT_SCROLL);
    // Growth is in layout units, so 20 adds 10 pixels to each side length: 100 x 50 becomes 110 x
    // 60.
    Layout_GrowLayerViewport(4, 20, 20);
    int w, h;
    Layout_GetLayerViewportSize(4, &w, &h);
    EXPECT_EQ(w, 110);
    EXPECT_EQ(h, 60);
    // Mode 2 clips without scrolling.
    Layout_CreateLayerViewportFromRect(5, &r, LAYOUT_VIEWPORT_CLIP);
    Layout_MoveLayerViewportBy(5, 3, 3);
    Layout_GetLayerScroll(5, &sx, &sy);
    EXPECT_EQ(sx, 0);
    // Caps: clamped to 0..255; a layer above 31 reads 0.
    Layout_SetLayerAlphaCap(4, 300);
    EXPECT_EQ(Layout_GetLayerAlphaCap(4), 255);
    Layout_SetLayerAlphaCap(4, 128);
    EXPECT_EQ(Layout_GetLayerAlphaCap(4), 128);
    EXPECT_EQ(Layout_GetLayerAlphaCap(32), 0);
    // Without its own viewport a layer uses the default one.
    Layout_SetDefaultLayerViewport(Layout_GetLayerViewport(5));
    EXPECT_EQ(Layout_GetLayerViewport(9), Layout_GetLayerViewport(5));
    // The default has to be cleared before the next check, or layer 4 would fall back to it and
    // not read as null after its viewport is destroyed.
    Layout_SetDefaultLayerViewport(nullptr);
    Layout_DestroyLayerViewport(4);
    EXPECT_EQ(Layout_GetLayerViewport(4), nullptr);
    // Destroying the viewport also puts the layer's settings back: the mode returns from scroll to
    // clip and the alpha cap from 128 to 255.
    EXPECT_EQ(Layout_GetLayerViewportMode(4), LAYOUT_VIEWPORT_CLIP);
    EXPECT_EQ(Layout_GetLayerAlphaCap(4), 255);
    Blitter2D_DeInit();
}

TEST_F(LayoutSprites, ThePulseFollowsItsClock)
{
    // A clock time in milliseconds and the brightness expected there. At 0 the formula gives 2 -
    // 2.5 = -0.5, clamped to 0; at 375 it gives 2, clamped to 1; at 100 it gives about 0.656.
    struct Case {
        int clock;
        float pulse;
    };
    // p = (clock mod 750) / 750 - 0.5; value 2 - 10 p^2 in 0..1.
    const Case cases[] = {{0, 0.0f}, {375, 1.0f}, {750, 0.0f}, {1125, 1.0f}, {100, 2 - 10 * (100 / 750.0f - 0.5f) * (100 / 750.0f - 0.5f)},
                          {40, 2 - 10 * (40 / 750.0f - 0.5f) * (40 / 750.0f - 0.5f)}, {30, 0.0f}};
    for (const Case &c : cases) {
        Layout_RestartPulse(-1); // clock 200
        // The restart leaves the clock at 200, so the step subtracts that. The extra period keeps
        // the step positive for small clocks and does not change the phase: clock 0 needs a step
        // of 550 and ends at 750.
        Layout_AdvancePulse(c.clock + LAYOUT_PULSE_PERIOD_MS - LAYOUT_PULSE_RESTART_MS);
        EXPECT_NEAR(Layout_GetPulse(0), c.pulse, 1e-4f) << c.clock;
    }
    Layout_RestartPulse(2);
    // At 200 the formula gives about 1.46, so after a restart the pulse begins at full brightness.
    EXPECT_EQ(Layout_GetPulse(2), 1.0f); // clock 200
    Layout_SetActivePort(2);
    // Port -1 stands for the active port when the pulse is read.
    EXPECT_EQ(Layout_GetPulse(-1), 1.0f);
    Layout_SetActivePort(0);
}

TEST_F(LayoutSprites, ItemVisualsByElementKind)
{
    // One sprite per element kind, groups 21000 + kind; a text block for kind 6.
    std::vector<int32_t> pairs;
    for (int kind : {0, 1, 2, 3, 5, 7, 8, 9}) {
        Add(0, 0, 10, 10, 21000 + kind);
        // Kind 8 starts visible and the others hidden, so a sprite that shows up later was
        // switched on by an event. A sprite that was hidden from the start proves less.
        Layout_SetSpriteVisible(Layout_GetSpriteIndex(21000 + kind, 0), kind == 8 ? 1 : 0);
        pairs.push_back(kind);
        pairs.push_back(21000 + kind);
    }
    Add(0, 0, 10, 10, 21004); // row 0 and row 1 of kind 4
    Add(0, 20, 10, 10, 21004);
    pairs.push_back(4);
    pairs.push_back(21004);
    // Kind 6 names a text block and not a sprite group, so the block must exist before the events
    // set its override flag.
    Text_EnsureItem(10500, 0);
    pairs.push_back(6);
    pairs.push_back(10500);
    LayoutItem *item = Item(7, LAYOUT_ITEM_COUNTER, pairs);
    // The maximum is a count, not the last value: with 5 the counter runs from 0 to 4, and 4 is
    // its end.
    item->counterMax = 5;
    item->counterValue = 0;
    Layout_SetSpriteVisible(Layout_GetSpriteIndex(21004, 0), 0);
    Layout_SetSpriteVisible(Layout_GetSpriteIndex(21004, 1), 0);
    // Looks the sprite up by kind and row each time and reads its visible bit.
    auto shown = [](int kind, int row = 0) {
        return (Layout_GetSprite(Layout_GetSpriteIndex(21000 + kind, row))->word0 & LAYOUT_SPRITE_VISIBLE) != 0;
    };
    Layout_RestartPulse(-1);
    Layout_AdvancePulse(175); // clock 375: pulse 1
    LayoutItem_OnCounterEvent(item, LAYOUT_CHANGE_FOCUSED);
    // At value 0 of 5: back is dark, forward lit; dimmed markers always shown.
    EXPECT_FALSE(shown(0));
    EXPECT_TRUE(shown(1));
    EXPECT_TRUE(shown(2));
    EXPECT_TRUE(shown(3));
    EXPECT_TRUE(shown(5));
    EXPECT_TRUE(shown(7));
    EXPECT_TRUE(shown(4, 0));
    EXPECT_FALSE(shown(4, 1)); // row 1 untouched by a row-0 update
    // The override flag marks the text as highlighted while the item is focused and pulsing; the
    // steady and the unfocused events below clear it.
    EXPECT_TRUE(Text_GetItemRecord(10500, 0)->flags & TEXT_FLAG_OVERRIDE);
    EXPECT_EQ(Layout_GetSpriteAlpha(Layout_GetSpriteIndex(21002, 0)), 255);

    // Late in the cycle (clock 660) the lit sprites take the pulse's alpha.
    Layout_AdvancePulse(285);
    // At clock 660 the pulse is 2 - 10 x 0.38^2 = 0.556, which gives an alpha of 141 after the
    // cut.
    const int alpha = (int)(Layout_GetPulse(0) * 255.0f);
    // The checks below tell a pulsing sprite from a steady one by its alpha, which works only
    // while the pulse is below 255.
    ASSERT_LT(alpha, 255);
    item->counterValue = 4; // at the end: back lit, forward dark
    LayoutItem_OnCounterEvent(item, LAYOUT_CHANGE_FOCUSED);
    EXPECT_TRUE(shown(0));
    EXPECT_FALSE(shown(2));
    EXPECT_EQ(Layout_GetSpriteAlpha(Layout_GetSpriteIndex(21000, 0)), alpha);
    // A wrapping counter lights both ends; a steady item does not pulse.
    item->word0 = (item->word0 & ~(0xFFu << 17)) | (uint32_t)LAYOUT_ITEM_WRAP_COUNTER << 17;
    // The clock still stands at 660, so an alpha of 255 after this event can only come from the
    // steady flag.
    item->flags |= LAYOUT_ITEM_STEADY_FLAG;
    LayoutItem_OnCounterEvent(item, LAYOUT_CHANGE_FOCUSED);
    EXPECT_TRUE(shown(2));
    EXPECT_EQ(Layout_GetSpriteAlpha(Layout_GetSpriteIndex(21002, 0)), 255);
    EXPECT_FALSE(Text_GetItemRecord(10500, 0)->flags & TEXT_FLAG_OVERRIDE);

    // The flag is cleared first, so the dark markers and the cleared text override below are due
    // to the lost focus.
    item->flags &= ~LAYOUT_ITEM_STEADY_FLAG;
    LayoutItem_OnCounterEvent(item, LAYOUT_CHANGE_UNFOCUSED);
    EXPECT_FALSE(shown(0));
    EXPECT_FALSE(shown(2));
    EXPECT_FALSE(shown(7));
    // Kind 8 is the counterpart of kind 7: one is shown without focus, the other with it.
    EXPECT_TRUE(shown(8));
    EXPECT_FALSE(shown(5));
    EXPECT_FALSE(Text_GetItemRecord(10500, 0)->flags & TEXT_FLAG_OVERRIDE);

    // Knob and track colours follow the pulse only in modes 0 and 1.
    Layout_SetSpriteColour(Layout_GetSpriteIndex(21009, 0), 0x12345678u);
    // The odd colour set just before acts as a marker: it must survive a focus event in mode 2 and
    // be overwritten by the same event in mode 0.
    Layout_SetHighlightMode(2);
    LayoutItem_OnCounterEvent(item, LAYOUT_CHANGE_FOCUSED);
    EXPECT_EQ(Layout_GetSpriteColour(Layout_GetSpriteIndex(21009, 0)), 0x12345678u);
    EXPECT_EQ(Layout_GetSpriteAlpha(Layout_GetSpriteIndex(21002, 0)), 255); // steady in mode 2
    Layout_SetHighlightMode(0);
    LayoutItem_OnCounterEvent(item, LAYOUT_CHANGE_FOCUSED);
    EXPECT_EQ(Layout_GetSpriteColour(Layout_GetSpriteIndex(21009, 0)), LAYOUT_UNLOADED_COLOUR);
}

TEST_F(LayoutSprites, ScrollBarThumbFollowsTheTopRow)
{
    const int track = Add(300, 0, 8, 100, 22013);
    // The thumb is built from two caps of 5 and a middle piece that stretches between them, so its
    // length is the middle's length plus 10.
    const int start = Add(300, 0, 8, 5, 22014);
    const int end = Add(300, 0, 8, 5, 22015);
    const int middle = Add(300, 0, 8, 5, 22016);
    const int marks[4] = {Add(0, 0, 4, 4, 22000), Add(0, 0, 4, 4, 22001), Add(0, 0, 4, 4, 22002), Add(0, 0, 4, 4, 22003)};
    (void)track;
    // Kinds 13 to 16 are the track, the start cap, the end cap and the middle; kinds 0 to 3 are
    // the back and forward markers, each lit and dimmed. The last argument makes 4 rows visible.
    LayoutItem *list = Item(9, LAYOUT_ITEM_LIST,
                            {13, 22013, 14, 22014, 15, 22015, 16, 22016, 0, 22000, 1, 22001, 2, 22002, 3, 22003}, 4);
    auto y = [](int slot) {
        float x, yy;
        Layout_GetSpritePosition(slot, &x, &yy);
        return yy;
    };
    auto shown = [](int slot) { return (Layout_GetSprite(slot)->word0 & LAYOUT_SPRITE_VISIBLE) != 0; };
    // One list state with the thumb and markers it should give. For 10 rows and top row 3 the
    // thumb is 100 x 4/10 = 40 long, leaving 60 of travel, and starts at 60 x 3/6 = 30.
    struct Case {
        int rows, top;
        float start, middle, middleLength, end;
        bool back, backDim, forward, forwardDim;
    };
    // 4 of 10 rows: thumb 40 long; at the end the thumb sits at 60..100.
    const Case cases[] = {{10, 6, 60, 65, 30, 95, true, false, false, true},
                          {10, 0, 0, 5, 30, 35, false, true, true, false},
                          {10, 3, 30, 35, 30, 65, false, true, true, false}, // markers kept from before
                          {3, 0, 0, 5, 90, 95, false, true, false, true},    // everything fits
                          {100, 48, 45, 50, 1, 51, false, true, false, true}}; // thumb 2 caps + 1: travel 89 / 2 rounds up
    // The order of the cases matters. Between the ends the markers are not touched, so top row 3
    // shows what the case at the top left behind, and the 100-row case shows what the short list
    // left.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.top);
        // Rows are held in signed bytes, so no case may go above 127.
        list->rowCount = (int8_t)c.rows;
        list->topRow = (int8_t)c.top;
        Layout_UpdateScrollBar(list);
        EXPECT_EQ(y(start), c.start);
        EXPECT_EQ(y(middle), c.middle);
        float w, h;
        Layout_GetSpriteSize(middle, &w, &h);
        EXPECT_EQ(h, c.middleLength);
        EXPECT_EQ(y(end), c.end);
        EXPECT_EQ(shown(marks[0]), c.back);
        EXPECT_EQ(shown(marks[1]), c.backDim);
        EXPECT_EQ(shown(marks[2]), c.forward);
        EXPECT_EQ(shown(marks[3]), c.forwardDim);
    }
    // Nothing to show: left as it is.
    list->rowCount = 0;
    // With no rows the call leaves the thumb alone, so the start cap stays at 45 from the 100-row
    // case.
    Layout_UpdateScrollBar(list);
    EXPECT_EQ(y(start), 45.0f);
}

TEST_F(LayoutSprites, HorizontalScrollBarsAndSliderKnobs)
{
    Add(100, 300, 200, 8, 23013);
    const int start = Add(0, 300, 4, 8, 23014);
    Add(0, 300, 4, 8, 23015);
    Add(0, 300, 4, 8, 23016);
    LayoutItem *counter = Item(11, LAYOUT_ITEM_COUNTER, {13, 23013, 14, 23014, 15, 23015, 16, 23016});
    // A counter uses the same bar as a list with one visible row: the maximum is the row count and
    // the value the top row.
    counter->counterMax = 5;
    counter->counterValue = 2;
    // Losing focus also places the thumb, so the bar is right for items that are not selected.
    LayoutItem_OnCounterEvent(counter, LAYOUT_CHANGE_UNFOCUSED);
    // 1 of 5: thumb 40 wide, travel (200 - 40) x 2/4 = 80 from x 100.
    float x, y;
    Layout_GetSpritePosition(start, &x, &y);
    EXPECT_EQ(x, 180.0f);
    EXPECT_EQ(y, 300.0f);

    // The track is 101 wide, so the knob has 100 to travel and 11 values lie exactly 10 apart:
    // value 5 is at 50 + 50 = 100.
    const int track = Add(50, 400, 101, 6, 23110);
    const int knob = Add(0, 398, 8, 10, 23109);
    LayoutItem *slider = Item(12, LAYOUT_ITEM_SLIDER, {9, 23109, 10, 23110});
    struct Case {
        int max, value;
        float x;
    };
    // x = track x + value / (max - 1) x (track width - 1); a maximum of 1 or
    // less keeps the knob at the track's start.
    const Case cases[] = {{11, 5, 100}, {11, 10, 150}, {11, 0, 50}, {1, 0, 50}, {0, 3, 50}};
    // The last two cases would divide by zero or by a negative number if the maximum were used as
    // it is.
    for (const Case &c : cases) {
        slider->counterMax = (int16_t)c.max;
        slider->counterValue = (int16_t)c.value;
        LayoutItem_OnSliderEvent(slider, LAYOUT_CHANGE_FOCUSED);
        Layout_GetSpritePosition(knob, &x, &y);
        EXPECT_EQ(x, c.x) << c.max << " " << c.value;
    }
    (void)track;
}

TEST_F(LayoutSprites, ListRowsLightTheHighlightedRowAndMarkTheChosenOne)
{
    // Each group's rows are consecutive slots.
    for (int g : {24004, 24005})
        for (int r = 0; r < 3; r++) Add(0, 20.0f * r, 100, 18, g);
    Add(0, 0, 5, 5, 24007);
    Add(0, 0, 5, 5, 24008);
    // Kinds 4 and 5 have one sprite per visible row; kinds 7 and 8 have one for the whole item.
    LayoutItem *list = Item(13, LAYOUT_ITEM_LIST, {4, 24004, 5, 24005, 7, 24007, 8, 24008}, 3);
    // The item stores list rows while the sprites stand for visible rows, so the top row is
    // subtracted: row 3 lights sprite 3 - 2 = 1 and row 4 marks sprite 4 - 2 = 2.
    list->rowCount = 8;
    list->topRow = 2;
    list->value = 3;     // highlighted: visible row 1
    list->chosenRow = 4; // chosen: visible row 2
    auto shown = [](int32_t group, int row) {
        return (Layout_GetSprite(Layout_GetSpriteIndex(group, row))->word0 & LAYOUT_SPRITE_VISIBLE) != 0;
    };
    LayoutItem_OnListEvent(list, LAYOUT_CHANGE_FOCUSED);
    EXPECT_FALSE(shown(24004, 0));
    EXPECT_TRUE(shown(24004, 1));
    EXPECT_FALSE(shown(24004, 2));
    EXPECT_FALSE(shown(24005, 1));
    EXPECT_TRUE(shown(24005, 2));
    EXPECT_TRUE(shown(24007, 0));
    EXPECT_FALSE(shown(24008, 0));
    // Without focus the highlight goes out, but the chosen row keeps its mark, since it shows a
    // setting and not the cursor.
    LayoutItem_OnListEvent(list, LAYOUT_CHANGE_UNFOCUSED);
    EXPECT_FALSE(shown(24004, 1));
    EXPECT_TRUE(shown(24005, 2));
    EXPECT_FALSE(shown(24007, 0));
    EXPECT_TRUE(shown(24008, 0));
    // The callback depends on the item's type. The wrapping counter shares the plain counter's
    // function, and a type without visuals of its own gives null.
    EXPECT_EQ(LayoutItem_GetChangeCallback(LAYOUT_ITEM_LIST), LayoutItem_OnListEvent);
    EXPECT_EQ(LayoutItem_GetChangeCallback(LAYOUT_ITEM_WRAP_COUNTER), LayoutItem_OnCounterEvent);
    EXPECT_EQ(LayoutItem_GetChangeCallback(5), nullptr);
}

TEST_F(LayoutSprites, BarHandlesShowTheLeftPartOfTheirImage)
{
    const int s = Add(10, 10, 80, 8, 25000);
    LayoutBarHandle bar;
    // Init finds the group's first sprite and remembers its full width and u range, which Restore
    // needs after a fill has overwritten them.
    LayoutBarHandle_Init(&bar, 25000);
    EXPECT_EQ(bar.slot, s);
    // Width and right u shrink by the same factor, 80 to 20 and 0.5 to 0.125, so the image is cut
    // off at the right and not squeezed.
    LayoutBarHandle_SetFill(&bar, 0.25f);
    float w, h, u0, v0, u1, v1;
    Layout_GetSpriteSize(s, &w, &h);
    Layout_GetSpriteUV(s, &u0, &v0, &u1, &v1);
    EXPECT_EQ(w, 20.0f);
    EXPECT_EQ(h, 8.0f);
    EXPECT_EQ(u1, 0.125f);
    LayoutBarHandle_Restore(&bar);
    Layout_GetSpriteSize(s, &w, &h);
    Layout_GetSpriteUV(s, &u0, &v0, &u1, &v1);
    EXPECT_EQ(w, 80.0f);
    EXPECT_EQ(u1, 0.5f);
}

} // namespace
