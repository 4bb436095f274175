// The layout menu runtime: the key registry and its slots, the builders'
// defaults, linking, focus across ports, actions per item type and what they
// consume, navigation sounds, history, group refresh, text areas and the
// screen-id history.
#include "game/presentation/Audio.h"
#include "game/ui/layout/Layout.h"
#include "game/ui/layout/LayoutItem.h"
#include "game/ui/layout/PanelTween.h"
#include "game/ui/layout/Text.h"
#include "tests/Core/graphics/TextureFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Exercises the layout menu runtime through its public calls and never draws. A test adds items by
// key, links the page so the items get their order and neighbours, then sets a focus or sends
// action codes and reads the result through getters or straight from the item's fields. Linking
// has to come after the adds and before navigation, because the neighbours are worked out from the
// positions. The runtime's state outlives a single test, so SetUp puts the settings back and tests
// that loop over cases start each one with a new page. Handlers and callbacks report through two
// global vectors, which SetUp empties.
std::vector<int> g_calls;
// Handlers are plain functions without arguments, so each number instantiates its own function and
// the value pushed tells which handler ran.
template <int N> void Record() { g_calls.push_back(N); }
std::vector<std::pair<int32_t, int>> g_callbacks;
// Stores the item's key instead of its pointer, so expected sequences can be written as plain
// {key, code} pairs.
void Note(LayoutItem *item, int code) { g_callbacks.push_back({Layout_GetItemKey(item), code}); }

class LayoutMenu : public TextureFixture {
protected:
    // The base fixture comes up first because everything after it runs inside its lifetime. The
    // setters that follow undo what other tests leave behind, such as list wrap, port 0's paging
    // switch and a default focus index of 1.
    void SetUp() override
    {
        TextureFixture::SetUp();
        Layout_Init();
        Layout_SetActivePort(0);
        Layout_SetListWrap(0);
        Layout_SetNavSounds(1);
        for (int p = 0; p < LAYOUT_PORTS; p++) Layout_SetListPaging(p, 1);
        Layout_SetDefaultFocusIndex(0);
        PanelTween_Enable();
        PanelTween_ResetAll();
        PanelTween_ActivateAll();
        Text_Init();
        g_calls.clear();
        g_callbacks.clear();
    }
    // Layout and text shut down before the base fixture, which was set up first and so goes last.
    void TearDown() override
    {
        Layout_Shutdown();
        Text_DeInit();
        TextureFixture::TearDown();
    }
    // The assertion needs a void function and on failure leaves only this helper, so the calling
    // test goes on; the key in the message tells which add was refused.
    static void Add(int32_t key, int type, float x, float y, int visibleRows = 0, int layer = 0)
    {
        ASSERT_EQ(Layout_AddItemFromRecord(key, type, 0, visibleRows, layer, x, y, 0, nullptr), 0) << key;
    }
    // A 52-byte page element record.
    static std::vector<uint8_t> Element(int32_t key, int type, int group, int layer, int x, int y, int code = 0,
                                        int width = 0, int height = 0)
    {
        // Starts from zeros, so the words not written below read as 0.
        std::vector<uint8_t> r(52, 0);
        // Copies through memcpy because the byte buffer need not be aligned for a 32-bit store.
        auto put = [&](int at, uint32_t v) { std::memcpy(r.data() + at, &v, 4); };
        // The key is cut to 17 bits, so -3 is stored as 0x1FFFD; the reader has to extend the sign
        // to get -3 back.
        put(0, (uint32_t)key & 0x1FFFFu);
        // Type takes bits 0 to 3, group bits 4 to 9 and layer the bits from 10 up. Nothing is
        // masked here, so a group above 63 would run into the layer.
        put(4, (uint32_t)type | (uint32_t)group << 4 | (uint32_t)layer << 10);
        // Positions are 11-bit two's complement, which gives a range of -1024 to 1023; x = -20 is
        // stored as 0x7EC. The code sits above them from bit 22.
        put(8, ((uint32_t)x & 0x7FFu) | ((uint32_t)y & 0x7FFu) << 11 | (uint32_t)code << 22);
        // Height fills the low 10 bits and width starts at bit 10, so a height above 1023 would
        // spill into the width.
        put(32, (uint32_t)height | (uint32_t)width << 10);
        return r;
    }
};

TEST_F(LayoutMenu, KeysUsedBeforeTheirItemsFollowTheirSlotsThroughLinking)
{
    // A screen sets a handler on a key no builder has filled yet.
    Layout_SetPortActionHandler(30, 0, 6, Record<30>);
    // The y values 40, 20 and 30 make linking move every item, so a key still tied to its old
    // position would show up in the checks below.
    Add(10, 0, 50, 40);
    Add(20, 0, 50, 20);
    Add(30, 0, 50, 30);
    Layout_LinkPage(1, 0, 1, 1);
    for (int32_t key : {10, 20, 30}) {
        ASSERT_NE(Layout_GetItem(key), nullptr);
        EXPECT_EQ(Layout_GetItemKey(Layout_GetItem(key)), key);
    }
    // Sorted by y: 20, 30, 10; the registry follows the slots.
    EXPECT_EQ(Layout_GetItemKey(Layout_GetItemByIndex(0)), 20);
    EXPECT_EQ(Layout_GetItemKey(Layout_GetItemByIndex(2)), 10);
    // The builder cleared the handler as it filled the slot.
    EXPECT_EQ(Layout_GetActionHandler(30, 6), nullptr);
    // A key first used by a screen keeps what the screen gave it.
    Layout_SetCounterMax(77, 9);
    EXPECT_EQ(Layout_GetCounterMax(77), 9);
    // The none key never takes a slot; sixteen keys fill the registry and a
    // seventeenth is refused.
    EXPECT_EQ(Layout_GetItem(LAYOUT_NONE_KEY), nullptr);
    // Looking up an unknown key claims a free slot, so the lookup itself fills the registry. With
    // 10, 20, 30 and 77 already held, keys 100 to 111 fit and 112 ends the loop.
    for (int32_t k = 100; Layout_GetItem(k); k++) {}
    EXPECT_EQ(Layout_GetItem(5000), nullptr);
    // A new page starts a new registry.
    Layout_CreatePage();
    // The same key was refused just above, so getting an item now shows that the new page released
    // the slots.
    EXPECT_NE(Layout_GetItem(5000), nullptr);
}

TEST_F(LayoutMenu, BuildersSetTheTypeDefaultsAndStopAtFifteenItems)
{
    struct Case {
        int type;
        uint32_t soundBits; // flag bits 2..6
        int consumedRecord, consumedElement;
    };
    // The two consumed masks differ because the record and element builders have different
    // defaults: type 0 gets 15 from a record and 0 from an element. Type 4 gets 12, bits 2 and 3,
    // from both.
    const Case cases[] = {{0, 0x38, 15, 0}, {1, 0x38, 15, 0}, {3, 0x38, 15, 3}, {4, 0x20, 12, 12},
                          {5, 0x38, 15, 0}, {6, 0x00, 0, 0},  {7, 0x00, 0, 0}};
    for (const Case &c : cases) {
        Layout_CreatePage();
        // Key 1 goes through the record builder and key 2 through the element builder on the same
        // page, so one loop can check both.
        Add(1, c.type, 0, 0);
        const std::vector<uint8_t> e = Element(2, c.type, 5, 3, 10, 20);
        ASSERT_EQ(Layout_AddItemFromElement(e.data(), 0, 0), 0);
        for (int32_t key : {1, 2}) {
            const LayoutItem *item = Layout_GetItem(key);
            EXPECT_EQ(item->flags & 3u, 3u) << c.type;
            // 0x7C selects bits 2 to 6; 0x38 is bits 3, 4 and 5, and 0x20 is bit 5 alone.
            EXPECT_EQ(item->flags & 0x7Cu, c.soundBits) << c.type;
            EXPECT_EQ(Layout_GetConsumedActions(key), key == 1 ? c.consumedRecord : c.consumedElement) << c.type;
            EXPECT_EQ(item->changeCallback != nullptr, c.type < 5) << c.type;
            // Row 0 is a valid choice, so "nothing chosen" has to be -1.
            EXPECT_EQ(item->chosenRow, -1);
        }
    }
    // The element record gives key, group, layer and a signed position.
    Layout_CreatePage();
    const std::vector<uint8_t> e = Element(-3, 1, 9, 17, -20, 30, 5);
    // The last two arguments are an offset added to the record's position: -20 + 100 gives x 80
    // and 30 + 10 gives y 40.
    ASSERT_EQ(Layout_AddItemFromElement(e.data(), 100, 10), 0);
    LayoutItem *item = Layout_GetItem(-3);
    // The group is kept in the top seven bits of word0, and the record's code in flags bits 22 to
    // 27.
    EXPECT_EQ(item->word0 >> 25, 9u);
    EXPECT_EQ(Layout_GetItemLayer(-3), 17);
    EXPECT_EQ(item->flags >> 22 & 0x3Fu, 5u);
    EXPECT_FLOAT_EQ(item->x, 80.0f);
    EXPECT_FLOAT_EQ(item->y, 40.0f);
    // Elements pack {kind, id}; more than 63 keep 63.
    std::vector<int32_t> pairs;
    // Index 33 has kind 33 % 32 = 1 and id 20033, so its packed word holds 1 in the low half and
    // 20033 in the high half.
    for (int i = 0; i < 70; i++) pairs.insert(pairs.end(), {i % 32, 20000 + i});
    ASSERT_EQ(Layout_AddItemFromRecord(4, 0, 0, 0, 0, 0, 0, 70, pairs.data()), 0);
    EXPECT_EQ(Layout_GetElementCount(Layout_GetItem(4)), 63);
    EXPECT_EQ(Layout_GetItem(4)->elements[33], 1u | 20033u << 16);
    // The page already holds -3 and 4, so keys 5 to 17 bring it to fifteen. The refusal of 99 is
    // then the item limit, as the sixteen-key registry still has a slot.
    for (int32_t k = 5; Layout_GetItemCount() < 15; k++) Add(k, 0, 0, 0);
    EXPECT_EQ(Layout_AddItemFromRecord(99, 0, 0, 0, 0, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(Layout_GetItemCount(), 15);
}

TEST_F(LayoutMenu, LinkingSortsRowsAndColumnsWithTheAnyFlags)
{
    // Two rows of two, added out of order, and a static item tied on x.
    Add(4, 0, 200, 100);
    Add(1, 0, 100, 50);
    Add(3, 0, 100, 100);
    Add(2, 0, 200, 50);
    Add(9, 6, 100, 100);
    Add(8, 0, 100, 100);
    Layout_LinkPage(1, 0, 1, 1);
    // Order is by y, then by x. Items 3, 8 and 9 share one position, and the static 9 lands after
    // 8 although it was added before it.
    const int32_t order[6] = {1, 2, 3, 8, 9, 4};
    for (int i = 0; i < 6; i++) EXPECT_EQ(Layout_GetItemKey(Layout_GetItemByIndex(i)), order[i]) << i;
    const LayoutNavEntry *e1 = Layout_FindNavEntry(1), *e2 = Layout_FindNavEntry(2), *e4 = Layout_FindNavEntry(4);
    EXPECT_EQ(e1->right, 2);
    EXPECT_EQ(e1->left, LAYOUT_NONE_KEY); // the last item sits on another row
    // Wrapping back from item 1 reaches item 4, at y 100 instead of 50, and this link call does
    // not let left cross rows.
    EXPECT_EQ(e2->left, 1);
    EXPECT_EQ(e1->up, 4); // wraps through the whole list
    EXPECT_EQ(e2->down, 3);
    EXPECT_EQ(e4->down, 1);
    // Without "any column" a neighbour on the same row is not up or down.
    Layout_LinkPage(1, 1, 1, 0);
    EXPECT_EQ(Layout_FindNavEntry(1)->down, LAYOUT_NONE_KEY);
    EXPECT_EQ(Layout_FindNavEntry(2)->down, 3);
    // The second argument is now 1, so left may leave the row and wraps from the first item to the
    // last.
    EXPECT_EQ(Layout_FindNavEntry(1)->left, 4);
    // Direction 3 is down. A link set by hand replaces the computed one, which was the none key
    // here.
    Layout_SetNavLink(1, 3, 4);
    EXPECT_EQ(Layout_FindNavEntry(1)->down, 4);
}

TEST_F(LayoutMenu, RefreshFocusGivesEachPortItsFirstSelectableItem)
{
    Add(1, 0, 0, 10);
    Add(2, 0, 0, 20);
    Add(3, 0, 0, 30);
    // Items start on port 0, the active port while they were added. Moving 2 and 3 to port 1 and
    // disabling 2 leaves 3 as port 1's first candidate, while port 2 has no item at all.
    Layout_SetItemPort(2, 1);
    Layout_SetItemPort(3, 1);
    Layout_SetItemEnabled(2, 0);
    Layout_LinkPage(1, 0, 1, 1);
    Layout_RefreshFocus();
    EXPECT_EQ(Layout_GetPortFocus(0), 1);
    EXPECT_EQ(Layout_GetPortFocus(1), 3);
    EXPECT_EQ(Layout_GetPortFocus(2), LAYOUT_NONE_KEY);
    // One port only: the default focus index.
    Layout_CreatePage();
    Add(1, 0, 0, 10);
    Add(2, 0, 0, 20);
    Layout_LinkPage(1, 0, 1, 1);
    // The index counts in linked order from 0, so 1 picks the second item, key 2. It takes effect
    // here because all the items are on one port.
    Layout_SetDefaultFocusIndex(1);
    Layout_RefreshFocus();
    EXPECT_EQ(Layout_GetPortFocus(0), 2);
}

TEST_F(LayoutMenu, FocusChangesCallTheCallbacksInOrder)
{
    Add(1, 0, 0, 10);
    Add(2, 0, 0, 20);
    Add(3, 0, 0, 30);
    Layout_LinkPage(1, 0, 1, 1);
    for (int32_t k : {1, 2, 3}) {
        Layout_SetFocusCallback(k, Note);
        Layout_GetItem(k)->changeCallback = Note;
    }
    Layout_SetItemEnabled(3, 0);
    Layout_SetPortFocus(0, 1);
    Layout_SetPortFocus(0, 2);
    // Gaining focus reports 0 from the focus callback and then 2 from the change callback; losing
    // it reports 1 and then 3. The old item hears of its loss before the new one hears of its
    // gain.
    const std::vector<std::pair<int32_t, int>> want = {{1, 0}, {1, 2}, {1, 1}, {1, 3}, {2, 0}, {2, 2}};
    EXPECT_EQ(g_callbacks, want);
    // A key that is not selectable is still the focus, without a focus callback.
    g_callbacks.clear();
    Layout_SetPortFocus(0, 3);
    EXPECT_EQ(Layout_GetPortFocus(0), 3);
    const std::vector<std::pair<int32_t, int>> want2 = {{2, 1}, {2, 3}, {3, 2}};
    EXPECT_EQ(g_callbacks, want2);
    // Asking for the none key leaves the focus alone and returns the key that holds it.
    EXPECT_EQ(Layout_FocusKey(LAYOUT_NONE_KEY), 3);
    EXPECT_EQ(Layout_GetPortFocus(0), 3);
}

TEST_F(LayoutMenu, MovesUseTheSpecialPairsAndSkipWhatCannotTakeFocus)
{
    Add(110, 0, 100, 50);
    Add(111, 0, 200, 50);
    Add(5, 0, 100, 100);
    Add(6, 0, 200, 100, 0, 4);
    Layout_LinkPage(1, 1, 1, 1);
    struct Case {
        int pageId;
        int32_t from;
        int action;
        bool k1Ok;
        int32_t want;
    };
    // Page 26 pairs 110 and 111: left from 111 is 110 when it can take focus.
    const Case cases[] = {{26, 111, 0, true, 110}, {26, 111, 0, false, LAYOUT_NONE_KEY}, {40, 111, 0, false, 6},
                          {26, 110, 1, true, 111}, {26, 5, 1, true, 6}};
    for (const Case &c : cases) {
        Layout_SetItemEnabled(110, c.k1Ok);
        EXPECT_EQ(Layout_SearchFocus(0, c.from, c.action, c.pageId), c.want) << c.pageId << " " << c.from;
    }
    Layout_SetItemEnabled(110, 1);
    // An inactive layer, another port or a cleared selectable bit is skipped.
    PanelTween_SetLayerActive(4, 0);
    // Right from 5 would be 6, but its layer 4 is inactive, so the search carries on and wraps to
    // 110.
    EXPECT_EQ(Layout_SearchFocus(0, 5, 1, 40), 110);
    PanelTween_SetLayerActive(4, 1);
    Layout_SetItemPort(6, 2);
    EXPECT_EQ(Layout_SearchFocus(0, 5, 1, 40), 110);
    // Back on port 0, item 6 can be reached again, so the move below lands on it.
    Layout_SetItemPort(6, 0);
    Layout_SetPortFocus(0, 5);
    Layout_MoveFocus(0, 1, 40);
    EXPECT_EQ(Layout_GetPortFocus(0), 6);
}

TEST_F(LayoutMenu, CountersClampOrWrapAndRunTheirHandlers)
{
    struct Case {
        int type, start, action, want;
    };
    // The maximum of 4 is a number of values, so the counter runs from 0 to 3. Types 1 and 3 stop
    // at the ends, while type 2 goes from 3 to 0 and from 0 to 3.
    const Case cases[] = {{1, 3, 1, 3}, {1, 0, 0, 0}, {1, 1, 1, 2}, {3, 3, 1, 3},
                          {2, 3, 1, 0}, {2, 0, 0, 3}, {2, 2, 1, 3}};
    for (const Case &c : cases) {
        Layout_CreatePage();
        Add(1, c.type, 0, 0);
        Layout_LinkPage(1, 0, 1, 1);
        Layout_SetCounterMax(1, 4);
        Layout_SetCounterValue(1, c.start);
        Layout_SetPortActionHandler(1, 0, c.action, Record<1>);
        Layout_SetPortFocus(0, 1);
        g_calls.clear();
        EXPECT_EQ(Layout_HandleAction(0, c.action, 1.0f, 40, LAYOUT_ACTION_NONE), 0);
        EXPECT_EQ(Layout_GetCounterValue(1), c.want) << c.type << " " << c.start;
        // The handler runs once even when the counter is already at its end and the value does not
        // change.
        EXPECT_EQ(g_calls.size(), 1u);
    }
    // A counter without values stays at 0.
    Layout_SetCounterMax(1, 0);
    Layout_SetCounterValue(1, 0);
    Layout_HandleAction(0, 1, 1.0f, 40, LAYOUT_ACTION_NONE);
    EXPECT_EQ(Layout_GetCounterValue(1), 0);
    // Without focus: not consumed, no handler.
    Layout_SetPortFocus(0, LAYOUT_NONE_KEY);
    g_calls.clear();
    EXPECT_EQ(Layout_HandleAction(0, 1, 1.0f, 40, LAYOUT_ACTION_NONE), 1);
    EXPECT_TRUE(g_calls.empty());
    // The action is recorded as the last one even though no item had the focus to take it.
    EXPECT_EQ(Layout_GetLastAction(), 1);
}

TEST_F(LayoutMenu, ListsMoveWrapAndPage)
{
    struct Case {
        int count, visible, wrap, row, top, action, wantRow, wantTop;
    };
    // Five rows with three visible put the last top row at 5 - 3 = 2. Stepping down from row 2
    // with top 0 leaves the window 0 to 2, so the top becomes 1. Two rows in a window of three
    // keep top 0 when wrapping, not 2 - 3 = -1. Actions 1 and 0 jump to the last and first row.
    const Case cases[] = {
        {5, 3, 0, 4, 2, 3, 4, 2}, {5, 3, 1, 4, 2, 3, 0, 0}, {5, 3, 1, 0, 0, 2, 4, 2}, {2, 3, 1, 0, 0, 2, 1, 0},
        {5, 3, 0, 2, 0, 3, 3, 1}, {5, 3, 0, 1, 1, 2, 0, 0}, {5, 3, 0, 3, 1, 1, 4, 2}, {5, 3, 0, 3, 1, 0, 0, 0},
    };
    for (const Case &c : cases) {
        Layout_CreatePage();
        Add(1, 4, 0, 0, c.visible);
        Layout_LinkPage(1, 0, 1, 1);
        Layout_SetListWrap(c.wrap);
        Layout_SetItemPaging(1, LAYOUT_NONE_KEY);
        LayoutItem *item = Layout_GetItem(1);
        // The rows are written straight into the fields, so each case can start from any state
        // without the cursor setter moving the top row.
        item->rowCount = (int8_t)c.count;
        item->value = (int8_t)c.row;
        item->topRow = (int8_t)c.top;
        Layout_SetPortFocus(0, 1);
        Layout_HandleAction(0, c.action, 1.0f, 40, LAYOUT_ACTION_NONE);
        EXPECT_EQ(item->value, c.wantRow) << c.count << c.visible << c.wrap << c.row << c.action;
        EXPECT_EQ(item->topRow, c.wantTop) << c.count << c.visible << c.wrap << c.row << c.action;
        EXPECT_EQ(Layout_GetPortFocus(0), 1); // lists never move the focus
    }
    // Select takes the row; a port without paging ignores row moves.
    LayoutItem *item = Layout_GetItem(1);
    item->value = 2;
    EXPECT_EQ(Layout_HandleAction(0, 6, 1.0f, 40, LAYOUT_ACTION_NONE), 1);
    EXPECT_EQ(item->chosenRow, 2);
    Layout_SetListPaging(0, 0);
    // The move is still reported as consumed (0) although the row stays where it was.
    EXPECT_EQ(Layout_HandleAction(0, 3, 1.0f, 40, LAYOUT_ACTION_NONE), 0);
    EXPECT_EQ(item->value, 2);
    // The cursor setter shows its row.
    item->shape = (uint16_t)((item->shape & ~0x3Fu) | 3u);
    item->topRow = 1;
    // Row 2 lies in the window 1 to 3, so the top stays at 1. Row 7 lies below it, and the top
    // becomes 7 - 3 + 1 = 5.
    Layout_SetListCursor(1, 2);
    EXPECT_EQ(Layout_GetListTop(1), 1);
    Layout_SetListCursor(1, 7);
    EXPECT_EQ(Layout_GetListTop(1), 5);
}

TEST_F(LayoutMenu, ConsumedActionsAndTheOverride)
{
    Add(1, 5, 0, 0);
    Layout_LinkPage(1, 0, 1, 1);
    Layout_SetPortFocus(0, 1);
    // The record builder gives type 5 the mask 15, so it is cleared first to let the select bit
    // alone decide the results.
    Layout_ClearConsumedActions(1);
    Layout_AddConsumedActions(1, LAYOUT_CONSUME_SELECT);
    struct Case {
        int action, want;
    };
    // The select bit covers actions 16 and 19 as well as 6; the moves and actions 5 and 20 stay
    // unconsumed.
    const Case cases[] = {{16, 0}, {19, 0}, {6, 0}, {0, 1}, {5, 1}, {20, 1}};
    for (const Case &c : cases) EXPECT_EQ(Layout_HandleAction(0, c.action, 1.0f, 40, LAYOUT_ACTION_NONE), c.want) << c.action;
    // The override swaps in the alternative action.
    Layout_SetPortActionHandler(1, 0, 17, Record<17>);
    Layout_SetActionOverride(1, 1);
    // The fifth argument is the alternative: action 2 comes in, but 17 is what gets recorded and
    // reaches the handler.
    Layout_HandleAction(0, 2, 1.0f, 40, 17);
    EXPECT_EQ(Layout_GetLastAction(), 17);
    EXPECT_EQ(g_calls, std::vector<int>{17});
}

TEST_F(LayoutMenu, NavigationSoundsByCase)
{
    Add(1, 0, 0, 10);
    Add(2, 4, 0, 20, 3);
    Add(3, 1, 0, 30);
    Add(4, 5, 0, 40);
    Add(5, 3, 0, 50);
    Layout_LinkPage(1, 0, 1, 1);
    LayoutItem *list = Layout_GetItem(2);
    list->rowCount = 4;
    Layout_SetCounterMax(3, 3);
    Layout_SetCounterMax(5, 3);
    struct Case {
        int32_t key;
        int row; // list row or counter value
        int action;
        int sound, pitch, repeatable;
    };
    // The list has four rows and the counter three values, so row 3 and value 2 are their ends and
    // give sound 2, while a step short of the end gives 0 for the list and 1 for the counter. Left
    // from item 1 has no neighbour on its row and gives -1.
    const Case cases[] = {
        {1, 0, 3, 0, 1, 0}, {4, 0, 2, 6, 1, 0}, {2, 1, 3, 0, 0, 1}, {2, 3, 3, 2, 0, 1}, {2, 0, 2, 2, 0, 1},
        {3, 1, 1, 1, 0, 1}, {3, 2, 1, 2, 0, 1}, {5, 0, 0, 2, 0, 1}, {1, 0, 6, 4, 0, 0}, {1, 0, 0, -1, 0, 0},
    };
    for (const Case &c : cases) {
        LayoutItem *item = Layout_GetItem(c.key);
        // The row is written to both fields because a list reads one and a counter the other.
        item->value = (int8_t)c.row;
        item->counterValue = (int16_t)c.row;
        // Starting at -1 shows that both outputs are written even when no sound is chosen, where 0
        // is expected for each.
        int pitch = -1, repeatable = -1;
        EXPECT_EQ(Layout_ChooseNavSound(item, c.action, 40, &pitch, &repeatable), c.sound) << c.key << " " << c.action;
        EXPECT_EQ(pitch, c.pitch) << c.key << " " << c.action;
        EXPECT_EQ(repeatable, c.repeatable) << c.key << " " << c.action;
    }
    // Flag 2 makes the end of a counter sound like a change; flag 6 wins select.
    Layout_SetItemFlag2(3, 1);
    // Value 2 is the end of a three-value counter and gave sound 2 in the table above; with the
    // flag set it gives 1. The two outputs may be null.
    Layout_GetItem(3)->counterValue = 2;
    EXPECT_EQ(Layout_ChooseNavSound(Layout_GetItem(3), 1, 40, nullptr, nullptr), 1);
    Layout_SetItemFlag6(1, 1);
    EXPECT_EQ(Layout_ChooseNavSound(Layout_GetItem(1), 6, 40, nullptr, nullptr), 2);
    // Without feedback bits: nothing.
    Layout_SetItemFlag4(3, 0);
    EXPECT_EQ(Layout_ChooseNavSound(Layout_GetItem(3), 1, 40, nullptr, nullptr), -1);
}

TEST_F(LayoutMenu, HistoryRestoresFocusRowsAndSelectableBits)
{
    Add(1, 0, 0, 10);
    Add(2, 4, 0, 20, 3);
    Layout_LinkPage(1, 0, 1, 1);
    Layout_SetFocusCallback(2, Note);
    LayoutItem *list = Layout_GetItem(2);
    list->rowCount = 6;
    list->value = 4;
    list->topRow = 2;
    Layout_SetPortFocus(0, 2);
    ASSERT_EQ(Layout_PushHistory(Record<7>), 0);
    EXPECT_EQ(Layout_GetSavedListTop(), 2);
    // Focus, row and top row are all moved away from the saved values, so the checks below can
    // only pass if the record is restored.
    Layout_SetPortFocus(0, 1);
    list->value = 0;
    list->topRow = 0;
    g_callbacks.clear();
    Layout_PopHistoryRestore();
    // The function handed over with the push is the one that runs on the restoring pop.
    EXPECT_EQ(g_calls, std::vector<int>{7});
    EXPECT_EQ(Layout_GetPortFocus(0), 2);
    EXPECT_EQ(list->value, 4);
    EXPECT_EQ(list->topRow, 2);
    EXPECT_EQ(Layout_GetHistoryIndex(), -1);
    // Twelve records, then the thirteenth is refused.
    for (int i = 0; i < LAYOUT_HISTORY_RECORDS; i++) EXPECT_EQ(Layout_PushHistory(nullptr), 0);
    EXPECT_EQ(Layout_PushHistory(nullptr), 1);
    // The index is that of the newest record, so twelve records give 11 and an empty history gives
    // -1.
    EXPECT_EQ(Layout_GetHistoryIndex(), 11);
    // Tracking writes the newest record's selectable bits.
    Layout_SetHistoryTracking(1);
    Layout_SaveItemEnabledInHistory(1, 0);
    Layout_SetItemEnabled(1, 1);
    Layout_PopHistory(0);
    EXPECT_EQ(Layout_GetHistoryIndex(), 10);
    Layout_ClearHistory();
    EXPECT_EQ(Layout_GetHistoryIndex(), -1);
    Layout_PopHistory(1); // empty: nothing
    EXPECT_EQ(Layout_GetHistoryIndex(), -1);
}

TEST_F(LayoutMenu, GroupRefreshCallsOnlyFocusedActiveItemsOfTheGroup)
{
    Add(1, 0, 0, 10);
    Add(2, 0, 0, 20);
    Add(3, 0, 0, 30);
    Layout_LinkPage(1, 0, 1, 1);
    for (int32_t k : {1, 2, 3}) Layout_GetItem(k)->changeCallback = Note;
    Layout_SetPortFocus(0, 1);
    Layout_SetPortFocus(2, 3);
    Layout_SetItemActive(3, 0);
    // Setting the focus above already called the change callbacks, so those entries are dropped
    // before the refresh is measured.
    g_callbacks.clear();
    Layout_RefreshGroup(0, 1);
    Layout_RefreshGroup(1, 1);
    // Key 2 has no focus and key 3, though focused on port 2, is inactive, so key 1 alone is
    // called, with code 2. Refreshing group 1 adds nothing.
    const std::vector<std::pair<int32_t, int>> want = {{1, 2}};
    EXPECT_EQ(g_callbacks, want);
    g_callbacks.clear();
    Layout_RefreshGroup(0, 2);
    EXPECT_TRUE(g_callbacks.empty());
}

TEST_F(LayoutMenu, TextAreasAndScreenIds)
{
    const std::vector<uint8_t> a = Element(12, 6, 3, 7, -10, 20, 0, 300, 40);
    // The offset is added to the signed position: -10 + 100 = 90 and 20 + 5 = 25.
    Layout_AddTextArea(a.data(), 100, 5);
    LayoutTextArea area{};
    ASSERT_EQ(Layout_GetTextArea(12, &area), 1);
    EXPECT_EQ(area.x, 90);
    EXPECT_EQ(area.y, 25);
    EXPECT_EQ(area.width, 300);
    EXPECT_EQ(area.height, 40);
    EXPECT_EQ(area.group, 3);
    EXPECT_EQ(area.layer, 7);
    EXPECT_EQ(Layout_GetTextArea(13, &area), 0);
    // Nineteen more adds make twenty in all, and the count must end at the table's capacity.
    for (int i = 1; i < 20; i++) Layout_AddTextArea(a.data(), 0, 0);
    EXPECT_EQ(Layout_GetTextAreaCount(), LAYOUT_TEXT_AREAS);

    Layout_ClearScreenIds();
    // Popping with nothing stored yields the default id, not an error code.
    EXPECT_EQ(Layout_PopScreenId(0), LAYOUT_DEFAULT_SCREEN_ID);
    for (int i = 0; i < LAYOUT_SCREEN_IDS; i++) EXPECT_EQ(Layout_PushScreenId(), 0);
    EXPECT_EQ(Layout_PushScreenId(), 1);
    EXPECT_EQ(Layout_PeekScreenId(1), Layout_GetScreenId());
    EXPECT_EQ(Layout_PopScreenId(1), Layout_GetScreenId());
    Layout_ClearScreenIds();
    EXPECT_EQ(Layout_PeekScreenId(1), LAYOUT_DEFAULT_SCREEN_ID);
}

TEST_F(LayoutMenu, ActivePortStampsItemsAndHighlightColours)
{
    Add(1, 0, 0, 0);
    // The item was added under port 0; changing the active port restamps items that already exist.
    Layout_SetActivePort(2);
    EXPECT_EQ(Layout_IsItemOnPort(1, 2), 1);
    // Port 7 is not accepted: the active port becomes the primary one and the item keeps its stamp
    // of port 2.
    Layout_SetActivePort(7);
    EXPECT_EQ(Layout_GetActivePort(), Layout_GetPrimaryPort());
    EXPECT_EQ(Layout_IsItemOnPort(1, 2), 1);
    EXPECT_EQ(Layout_GetHighlightColour(4), 6);
    Layout_SetAllHighlightColours();
    EXPECT_EQ(Layout_GetHighlightColour(3), 58);
    // SetUp does not touch the highlight colours, so the test itself sets every port to colour 2
    // before it ends.
    for (int p = 0; p < LAYOUT_PORTS; p++) Layout_SetHighlightColour(p, 2);
}

} // namespace
