// The layout text items: blocks, short and long slots, set and change, the
// case rule, spans, hit tests, removal and the per-layer draw lists. Texts
// are measured in the test font (6 units a glyph, 8 high).
#include "Core/text/Font.h"
#include "game/ui/TextResource.h"
#include "game/ui/layout/Layout.h"
#include "game/ui/layout/PanelTween.h"
#include "game/ui/layout/Text.h"
#include "tests/Core/graphics/TextureFixture.h"
#include "tests/support/TestFonts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class TextItems : public TextureFixture {
protected:
    TestTempDir dir;
    void SetUp() override
    {
        TextureFixture::SetUp();
        ASSERT_EQ(TestFonts_Start(dir.path), 0);
        PanelTween_Enable();
        Layout_InitLayerViewports();
        Text_Init();
    }
    void TearDown() override
    {
        Text_DeInit();
        TestFonts_Stop();
        TextureFixture::TearDown();
    }
    static int Add(int32_t key, float x, float y, int alignment = TEXT_ALIGN_LEFT_TOP, int drawLayer = 0, int panelLayer = 0)
    {
        return Text_AddFromLayout(key, alignment, 0, 0, 0, 100.0f, 0, x, y, drawLayer, panelLayer, 0x00FF0001u, -1, 0);
    }
    static std::string Get(int32_t key, int n)
    {
        char buffer[TEXT_LONG_CHARS + 1];
        Text_GetItemText(key, n, buffer, sizeof buffer);
        return buffer;
    }
};

TEST_F(TextItems, FirstUseReservesTenItemsAndKeysOutsideTheTableAreIgnored)
{
    Text_SetItemText(10500, 0, "a", 0, 0);
    EXPECT_EQ(Text_GetItemCount(), 10);
    EXPECT_EQ(Text_GetItemIndex(10500, 9), 9);
    EXPECT_EQ(Text_GetItemIndex(10500, 10), -1); // beyond the table: no item
    Text_SetItemText(10501, 3, "b", 0, 0);
    EXPECT_EQ(Text_GetItemIndex(10501, 0), 10);
    EXPECT_EQ(Text_GetItemCount(), 20);
    for (int32_t key : {9999, 11885, 11886, -1, 40000}) {
        Text_SetItemText(key, 0, "x", 0, 0);
        EXPECT_EQ(Text_EnsureItem(key, 0), 0) << key;
        EXPECT_EQ(Text_GetItemRecord(key, 0), nullptr);
        EXPECT_EQ(Text_GetItemX(key, 0), 0.0f);
    }
    EXPECT_EQ(Text_GetItemCount(), 20);
    // A block is not reserved when fewer than 10 records are left.
    int32_t key = 10600;
    while (Text_GetItemCount() + TEXT_BLOCK_RESERVE <= TEXT_ITEMS) ASSERT_EQ(Text_EnsureBlock(key++), 1);
    EXPECT_EQ(Text_GetItemCount(), TEXT_ITEMS);
    EXPECT_EQ(Text_EnsureBlock(key), 0);
}

// A layout entry keyed outside the block table (the start-up loading line,
// 952) makes a block found by its key; keys no entry made stay ignored, and
// the key goes with the block's last item.
TEST_F(TextItems, LayoutEntriesOutsideTheTableAreAddressedByTheirKey)
{
    EXPECT_EQ(Add(952, 320, 268), 0);
    EXPECT_EQ(Add(10100, 1, 2), 1);
    Text_SetItemText(952, 0, "Loading", 0, 0);
    EXPECT_EQ(Get(952, 0), "LOADING");
    EXPECT_EQ(Text_GetItemX(952, 0), 320.0f); // the entry's own item, not a reservation
    EXPECT_EQ(Text_GetItemIndex(952, 0), 0);
    EXPECT_EQ(Text_GetItemCount(), 2);
    // Item 1 belongs to the next block: addressed under 952 it is not 952's.
    EXPECT_EQ(Text_GetItemRecord(952, 1)->blockKey, 10100);
    for (int32_t key : {951, 953, 11885}) {
        Text_SetItemText(key, 0, "x", 0, 0);
        EXPECT_EQ(Text_GetItemRecord(key, 0), nullptr) << key;
    }
    EXPECT_EQ(Add(11885, 0, 0), 2); // "no text" never becomes a block
    EXPECT_EQ(Text_GetItemRecord(11885, 0), nullptr);
    EXPECT_EQ(Text_GetItemCount(), 3);
    // Removal: the later blocks move down; the key goes with its item.
    Text_RemoveItemAt(952, 0);
    EXPECT_EQ(Text_GetItemIndex(10100, 0), 0);
    EXPECT_EQ(Text_GetItemRecord(952, 0), nullptr);
    // A full set of outside keys: one more stays unaddressed.
    for (int i = 0; i < TEXT_EXTRA_BLOCKS; i++) ASSERT_GE(Add(900 + i, 0, 0), 0);
    EXPECT_GE(Add(900 + TEXT_EXTRA_BLOCKS, 0, 0), 0);
    EXPECT_NE(Text_GetItemRecord(900 + TEXT_EXTRA_BLOCKS - 1, 0), nullptr);
    EXPECT_EQ(Text_GetItemRecord(900 + TEXT_EXTRA_BLOCKS, 0), nullptr);
    // A reset forgets them.
    Text_Reset();
    EXPECT_EQ(Text_GetItemRecord(900, 0), nullptr);
}

TEST_F(TextItems, LayoutEntriesMakeRunsAndStopAt1279)
{
    EXPECT_EQ(Add(10100, 1, 2), 0);
    EXPECT_EQ(Add(10100, 3, 4), 1);
    EXPECT_EQ(Text_GetItemX(10100, 1), 3.0f);
    const LayoutTextItem *t = Text_GetItemRecord(10100, 0);
    EXPECT_TRUE(t->flags & TEXT_FLAG_VISIBLE);
    EXPECT_EQ(t->override[3], 0xFF); // the reference's alpha
    EXPECT_EQ(t->override[0], 0xFF); // the colour set's red
    while (Text_GetItemCount() < TEXT_ADD_LIMIT) ASSERT_GE(Add(10101, 0, 0), 0);
    EXPECT_EQ(Add(10102, 0, 0), -1);
}

TEST_F(TextItems, ShortAndLongSlots)
{
    const std::string s47(47, 'q'), s48(48, 'q'), s1600(1600, 'z');
    Text_SetItemText(10200, 0, s47.c_str(), 0, 1);
    EXPECT_FALSE(Text_GetItemRecord(10200, 0)->flags & TEXT_FLAG_LONG);
    Text_SetItemText(10200, 1, s48.c_str(), 0, 1);
    const LayoutTextItem *t = Text_GetItemRecord(10200, 1);
    EXPECT_TRUE(t->flags & TEXT_FLAG_LONG);
    EXPECT_EQ(Get(10200, 1), s48);
    int slot = -1;
    ASSERT_EQ(Text_FindFreeLongSlot(&slot), 1);
    EXPECT_EQ(slot, 1);
    // A longer text reuses its slot; a short one gives it back.
    Text_SetItemText(10200, 1, (s48 + "r").c_str(), 0, 1);
    Text_FindFreeLongSlot(&slot);
    EXPECT_EQ(slot, 1);
    Text_SetItemText(10200, 1, "short", 0, 1);
    EXPECT_FALSE(t->flags & TEXT_FLAG_LONG);
    Text_FindFreeLongSlot(&slot);
    EXPECT_EQ(slot, 0);
    EXPECT_EQ(Get(10200, 1), "short");
    // 1,500 characters and more are cut to 1,499.
    Text_SetItemText(10200, 2, s1600.c_str(), 0, 0);
    EXPECT_EQ(Get(10200, 2), std::string(1499, 'Z'));
    // With all 16 slots taken a long text keeps the old text.
    for (int n = 3; n < 10; n++) Text_SetItemText(10200, n, s48.c_str(), 0, 1);
    for (int n = 0; n < 8; n++) Text_SetItemText(10201, n, s48.c_str(), 0, 1);
    EXPECT_EQ(Text_FindFreeLongSlot(&slot), 0);
    Text_SetItemText(10201, 8, "kept", 0, 1);
    Text_SetItemText(10201, 8, s48.c_str(), 0, 1);
    EXPECT_EQ(Get(10201, 8), "kept");
    Text_ReleaseLongSlots();
    EXPECT_EQ(Text_FindFreeLongSlot(&slot), 1);
    EXPECT_EQ(Get(10200, 1), "short");
    // A small buffer is always terminated.
    char small[4];
    Text_GetItemText(10200, 0, small, sizeof small);
    EXPECT_STREQ(small, "qqq");
}

TEST_F(TextItems, CaseRuleAndTheChangeEffect)
{
    Text_SetItemText(10300, 0, "caf\xe9 ole", 0, 0);
    EXPECT_EQ(Get(10300, 0), "CAF\xc9 OLE");
    Text_SetItemText(10300, 0, "caf\xe9", 0, 1);
    EXPECT_EQ(Get(10300, 0), "caf\xe9");

    Text_SetItemText(10300, 1, "PLAY", 0, 0);
    Text_ChangeItemText(10300, 1, nullptr, "play");
    EXPECT_EQ(Text_IsItemChanging(10300, 1), 0); // equal ignoring case
    Text_ChangeItemText(10300, 1, nullptr, "stop");
    EXPECT_EQ(Text_IsItemChanging(10300, 1), -1);
    EXPECT_EQ(Get(10300, 1), "STOP");
    // A long new text is set at once, without the effect.
    const std::string s60(60, 'k');
    Text_ChangeItemText(10300, 2, nullptr, s60.c_str());
    EXPECT_EQ(Text_IsItemChanging(10300, 2), 0);
    EXPECT_EQ(Get(10300, 2), std::string(60, 'K'));
    // The effect runs 7 drawn frames.
    Text_SetItemDrawLayer(10300, 1, 3);
    Text_SetItemVisible(10300, 1, 1);
    for (int frame = 0; frame < 7; frame++) {
        EXPECT_EQ(Text_IsItemChanging(10300, 1), -1) << frame;
        Text_BuildDrawLists();
        Text_DrawLayer(3, -1);
    }
    EXPECT_EQ(Text_IsItemChanging(10300, 1), 0);
}

TEST_F(TextItems, SpansByAlignmentAndPlacement)
{
    struct Case {
        int alignment;
        float left;
    };
    const Case cases[] = {{TEXT_ALIGN_LEFT_TOP, 200}, {TEXT_ALIGN_CENTRE, 182}, {TEXT_ALIGN_RIGHT, 164}, {0, 200}};
    for (const Case &c : cases) {
        Add(10400, 200, 50, c.alignment);
        const int n = Text_GetItemCount() - 1;
        Text_SetItemText(10400, n, "abcdef", 0, 0);
        EXPECT_EQ(Text_GetItemWidth(10400, n), 36.0f);
        float l, r;
        Text_GetItemSpan(10400, n, &l, &r);
        EXPECT_EQ(l, c.left) << c.alignment;
        EXPECT_EQ(r, c.left + 36.0f);
    }
    // Twice the scale, twice the width; an item follows another 5 units on.
    Text_SetItemScale(10400, 0, 200.0f);
    EXPECT_EQ(Text_GetItemWidth(10400, 0), 72.0f);
    Text_PlaceAfterItem(10400, 0, 10401, 0);
    EXPECT_EQ(Text_GetItemX(10401, 0), 277.0f);
    EXPECT_EQ(Text_GetItemY(10401, 0), 50.0f);
    float w, h;
    Text_GetItemExtent(10400, 1, &w, &h);
    EXPECT_EQ(h, 8.0f);
    EXPECT_EQ(Text_GetItemAlignment(10400, 3), 0);
    Text_SetItemAlignment(10400, 3, -2);
    EXPECT_EQ(Text_GetItemAlignment(10400, 3), -2); // a signed field
}

TEST_F(TextItems, HitTestWalksTheDrawListsByTheBlocksFirstText)
{
    Add(10450, 100, 100);
    Add(10450, 100, 200);
    Text_SetItemText(10450, 0, "wide wide", 0, 0);
    Text_SetItemText(10450, 1, "x", 0, 0);
    Text_BuildDrawLists();
    EXPECT_EQ(Text_HitTest(150, 104), 10450);
    EXPECT_EQ(Text_HitTest(150, 204), 10450); // row 1 measured by row 0's text
    EXPECT_EQ(Text_HitTest(150, 150), TEXT_NO_BLOCK);
    // Hidden items and items of invisible layers are not listed.
    Text_SetItemVisible(10450, 0, 0);
    PanelTween_HideLayerNow(0);
    Text_BuildDrawLists();
    EXPECT_EQ(Text_HitTest(150, 104), TEXT_NO_BLOCK);
    EXPECT_EQ(Text_GetDrawListCount(0), 0);
}

TEST_F(TextItems, DrawListsHold256ItemsALayer)
{
    for (int i = 0; i < 300; i++) Add(10460, 0, 0, TEXT_ALIGN_LEFT_TOP, 4);
    Add(10461, 0, 0, TEXT_ALIGN_LEFT_TOP, 5);
    Text_BuildDrawLists();
    EXPECT_EQ(Text_GetDrawListCount(4), TEXT_LIST_SIZE);
    EXPECT_EQ(Text_GetDrawListCount(5), 1);
    Text_SetVisibleByLayer(0, 0);
    Text_BuildDrawLists();
    EXPECT_EQ(Text_GetDrawListCount(4), 0);
}

TEST_F(TextItems, RemovalKeepsBlocksAndLongTextOwnersRight)
{
    const std::string longA(50, 'a'), longB(50, 'b');
    Add(10700, 0, 0);               // index 0, alone in its block
    Add(10701, 0, 0);               // 1
    Add(10701, 0, 10);              // 2
    Text_SetItemText(10701, 1, longB.c_str(), 0, 1);
    Text_SetItemText(10700, 0, longA.c_str(), 0, 1);
    Text_RemoveItem(0);
    EXPECT_EQ(Text_GetItemCount(), 2);
    EXPECT_EQ(Text_GetItemIndex(10701, 0), 0);
    EXPECT_EQ(Get(10701, 1), longB);
    EXPECT_EQ(Text_GetItemY(10701, 1), 10.0f);
    // The removed item's long slot is free again; the other is still owned.
    int slot = -1;
    ASSERT_EQ(Text_FindFreeLongSlot(&slot), 1);
    EXPECT_EQ(slot, 1);
    Text_ReleaseLongSlots(); // gives item 1's slot back through its new index
    EXPECT_FALSE(Text_GetItemRecord(10701, 1)->flags & TEXT_FLAG_LONG);
    // The removed block has no items now: its next use reserves afresh.
    EXPECT_EQ(Text_GetItemIndex(10700, 0), 2);
    Text_RemoveItemAt(10701, 0);
    EXPECT_EQ(Text_GetItemIndex(10701, 0), 0);
    EXPECT_EQ(Text_GetItemY(10701, 0), 10.0f);
}

TEST_F(TextItems, OverrideColourAndPanelOperations)
{
    Add(10800, 10, 10, TEXT_ALIGN_LEFT_TOP, 0, 6);
    Text_ClearItemOverride(10800, 0);
    Text_SetItemRed(10800, 0, 1);
    EXPECT_TRUE(Text_GetItemRecord(10800, 0)->flags & TEXT_FLAG_OVERRIDE);
    Text_SetItemOverrideColour(10800, 0, 0x80102030u);
    EXPECT_EQ(Text_GetItemRed(10800, 0), 0x10);
    EXPECT_EQ(Text_GetItemGreen(10800, 0), 0x20);
    EXPECT_EQ(Text_GetItemBlue(10800, 0), 0x30);
    EXPECT_EQ(Text_GetItemAlpha(10800, 0), 0x80);
    Text_SetItemColour(10800, 0, 7);
    uint32_t bytes = 0;
    Text_GetItemColourBytes(10800, 0, &bytes);
    const uint8_t *b = (const uint8_t *)&bytes;
    EXPECT_EQ(b[0], 0x10);
    EXPECT_EQ(b[3], 7);
    Text_OffsetPanel(6, 5, -5);
    EXPECT_EQ(Text_GetItemX(10800, 0), 15.0f);
    EXPECT_EQ(Text_GetItemY(10800, 0), 5.0f);
    Text_OffsetPanel(7, 5, 5);
    EXPECT_EQ(Text_GetItemX(10800, 0), 15.0f);
    Text_SetItemPanelLayer(9, 10800, 0);
    EXPECT_EQ(Text_GetItemPanelLayer(10800, 0), 9);
    Text_SetItemFont(10800, 0, 3);
    EXPECT_EQ(Text_GetItemFont(10800, 0), 3);
    EXPECT_EQ(Text_ApplyItemFontScale(10800, 0), 3);
}

} // namespace
