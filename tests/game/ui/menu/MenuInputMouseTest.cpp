#include "Core/input/Mouse.h"
#include "game/ui/layout/Layout.h"
#include "game/ui/layout/PanelTween.h"
#include "game/ui/layout/Text.h"
#include "game/ui/menu/MenuInput.h"
#include "platform/input/InputDevice.h"
#include "platform/input/scripted/InputScripted.h"
#include "tests/Core/graphics/TextureFixture.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestFonts.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Scripted mouse frames through the menus' sampler, on a page of layout
// items built in the test. The blitter is not started: scale 1, so layout
// units are screen pixels (with the readers' 5 taken off x). Text items are
// measured in the test font.
class MenuMouse : public TextureFixture {
protected:
    uint64_t now = 1000;
    TestTempDir dir;

    void SetUp() override
    {
        TextureFixture::SetUp();
        ASSERT_EQ(TestFonts_Start(dir.path), 0);
        Layout_CreateSpriteTable();
        ASSERT_EQ(InputDevice_SelectBackend(INPUT_BACKEND_SCRIPTED), INPUT_OK);
        InputScripted_Reset();
        Mouse_Init(nullptr);
        MenuInput_Init();
        const MenuScreenRect all{0, 0, 640, 512};
        MenuInput_SetHitRect(&all);
        Layout_CreatePage();
        Layout_ResetSprites();
        Text_DeInit();
        PanelTween_ResetAll();
        s_calls.clear();
        // The ring starts where the cursor is, with nothing held.
        Frame(0, 0);
    }
    void TearDown() override
    {
        MenuInput_StartRepeat(nullptr, 0.0f);
        MenuInput_StartDrag(nullptr, 0);
        TestFonts_Stop();
        TextureFixture::TearDown();
        InputDevice_SelectBackend(INPUT_BACKEND_SDL);
    }
    // One menu frame: cursor (layout x, so 5 is added), buttons, the clock step.
    void Frame(int32_t x, int32_t y, int left = 0, int right = 0, uint64_t stepMs = 20)
    {
        InputScripted_SetCursor(x + 5, y);
        InputScripted_SetMouseButton(0, left);
        InputScripted_SetMouseButton(1, right);
        now += stepMs;
        MenuInput_ReadMouseAt(now);
    }
    // A frame, then the layout menu's mouse step.
    void Step(int32_t x, int32_t y, int left = 0)
    {
        Frame(x, y, left);
        MenuInput_UpdateMouse();
    }

    static std::vector<int> s_calls;
    template <int A> static void Record() { s_calls.push_back(A); }
    static void SetHandlers(int32_t key)
    {
        Layout_SetPortActionHandler(key, 0, 0, Record<0>);
        Layout_SetPortActionHandler(key, 0, 1, Record<1>);
        Layout_SetPortActionHandler(key, 0, 2, Record<2>);
        Layout_SetPortActionHandler(key, 0, 3, Record<3>);
        Layout_SetPortActionHandler(key, 0, 6, Record<6>);
    }
    static void Sprite(float x, float y, float w, float h, int32_t group)
    {
        ASSERT_GE(Layout_AddSprite(nullptr, 0, x, y, w, h, 0, 0, group, 0, 0, LAYOUT_NO_INSTANCE), 0);
    }
    // A text item of block `key`, row n, at (x, y).
    static void TextAt(int32_t key, int n, float x, float y, int alignment, const char *text)
    {
        Text_EnsureItem(key, n);
        Text_SetItemPosition(key, n, x, y);
        Text_SetItemAlignment(key, n, alignment);
        Text_SetItemText(key, n, text, 0, 0);
    }
    // An item whose elements are sprites of groups 100.. laid out as given.
    LayoutItem *AddItem(int32_t key, int type, std::vector<std::pair<int, MenuRect>> elements, int visibleRows = 0)
    {
        std::vector<int32_t> pairs;
        for (auto &e : elements) {
            int32_t group = 20100 + (int32_t)pairs.size() / 2 + key * 10;
            Sprite(e.second.x, e.second.y, e.second.w, e.second.h, group);
            pairs.push_back(e.first);
            pairs.push_back(group);
        }
        EXPECT_EQ(Layout_AddItemFromRecord(key, type, 0, visibleRows, 0, 0, 0, (int)elements.size(), pairs.data()), 0);
        LayoutItem *item = Layout_GetItem(key);
        item->mouseEnabled = 1;
        // The mouse is measured against the sprites as placed here: the
        // item's own visuals (scroll bar thumbs) must not move them.
        item->changeCallback = nullptr;
        SetHandlers(key);
        return item;
    }
};
std::vector<int> MenuMouse::s_calls;

TEST_F(MenuMouse, RingWrapsAndDeltasReferToTheSampleBefore)
{
    int start = MenuInput_GetRingIndex();
    for (int i = 1; i <= MENUINPUT_RING; i++) Frame(10 * i, 3 * i);
    EXPECT_EQ(MenuInput_GetRingIndex(), start);
    Frame(500, 100);
    EXPECT_EQ(MenuInput_GetRingIndex(), (start + 1) % MENUINPUT_RING);
    // The newest sample overwrote the oldest; its deltas come from sample 16.
    EXPECT_EQ(MenuInput_GetSample()->x, 505);
    EXPECT_EQ(MenuInput_GetMouseX(), 500);
    EXPECT_EQ(MenuInput_GetMouseY(), 100);
    EXPECT_EQ(MenuInput_GetMouseDX(), 500.0f - 160.0f);
    EXPECT_EQ(MenuInput_GetMouseDY(), 100.0f - 48.0f);
}

TEST_F(MenuMouse, DoubleClickWindowEdges)
{
    struct Case {
        uint64_t gapMs;
        int doubleClick;
    };
    const Case cases[] = {{5, 0}, {10, 0}, {11, 1}, {100, 1}, {174, 1}, {175, 0}, {200, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.gapMs);
        Frame(50, 50, 0, 0, 1000); // well apart from any press before
        Frame(50, 50, 1);
        EXPECT_EQ(MenuInput_WasLeftClicked(), 1);
        EXPECT_EQ(MenuInput_WasDoubleClicked(), 0);
        Frame(50, 50, 0, 0, 1);
        Frame(50, 50, 1, 0, c.gapMs - 1);
        EXPECT_EQ(MenuInput_WasDoubleClicked(), c.doubleClick);
    }
}

TEST_F(MenuMouse, APressAtClockZeroCounts)
{
    MenuInput_Init(); // no press seen yet
    InputScripted_SetMouseButton(0, 1);
    MenuInput_ReadMouseAt(0);
    EXPECT_EQ(MenuInput_WasDoubleClicked(), 0);
    InputScripted_SetMouseButton(0, 0);
    MenuInput_ReadMouseAt(50);
    InputScripted_SetMouseButton(0, 1);
    MenuInput_ReadMouseAt(100);
    EXPECT_EQ(MenuInput_WasDoubleClicked(), 1);
}

TEST_F(MenuMouse, MovedFlagFollowsPositionAndButtons)
{
    Frame(40, 40);
    Frame(40, 40);
    EXPECT_EQ(MenuInput_HasMoved(), 0);
    Frame(41, 40);
    EXPECT_EQ(MenuInput_HasMoved(), 1);
    EXPECT_EQ(MenuInput_GetMoved(), 1);
    Frame(41, 40, 0, 1); // still, but a button is down
    EXPECT_EQ(MenuInput_HasMoved(), 1);
    MenuInput_SetMoved(0);
    EXPECT_EQ(MenuInput_GetMoved(), 0);
    Frame(41, 40);
    EXPECT_EQ(MenuInput_GetMoved(), 0);
}

TEST_F(MenuMouse, HeldArrowStepsAtOnceThenAtShrinkingIntervalsDownToTheMinimum)
{
    LayoutItem *spinner = AddItem(7, 1, {{2, {100, 100, 20, 20}}});
    Layout_SetCounterMax(7, 100);
    Step(110, 110, 1);
    EXPECT_EQ(Layout_GetCounterValue(7), 1);
    std::vector<int> gaps;
    int since = 0;
    for (int frame = 0; frame < 100 && gaps.size() < 6; frame++) {
        Step(110, 110, 1);
        since++;
        if (MenuInput_WasLeftClicked()) {
            gaps.push_back(since);
            since = 0;
        }
    }
    // 32 frames, then x 0.6 each time (19.2, 11.52, 6.9, 4.1) down to 4.
    EXPECT_EQ(gaps, (std::vector<int>{33, 20, 12, 7, 5, 5}));
    EXPECT_EQ(Layout_GetCounterValue(7), 7);
    EXPECT_EQ(s_calls, std::vector<int>(7, 1));
    // Letting go stops the repeat; the next hold starts at 32 frames again.
    Step(110, 110, 0);
    MenuInput_StartRepeat(spinner, 4.0f);
    EXPECT_EQ(MenuInput_GetRepeatInterval(), 32.0f);
}

TEST_F(MenuMouse, CursorsInsideAndOutsideTheHitRectangle)
{
    AddItem(3, 0, {{0, {100, 100, 50, 20}}});
    const MenuScreenRect view{50, 50, 400, 300};
    MenuInput_SetHitRect(&view);
    MenuScreenRect got{};
    MenuInput_GetHitRect(&got);
    EXPECT_EQ(got.w, 400);

    Step(20, 20); // outside the viewport: the cross, nothing hovered
    EXPECT_EQ(MenuInput_GetCursorImage(), 5);
    EXPECT_EQ(MenuInput_GetHoverKey(), LAYOUT_NONE_KEY);
    Step(300, 300); // inside, over nothing: the pointer
    EXPECT_EQ(MenuInput_GetCursorImage(), 0);
    Step(120, 110); // over the button: the finger, focus moves there
    EXPECT_EQ(MenuInput_GetCursorImage(), 1);
    EXPECT_EQ(MenuInput_GetHoverKey(), 3);
    EXPECT_TRUE(s_calls.empty());
    Step(120, 110, 1);
    EXPECT_EQ(s_calls, (std::vector<int>{6}));

    // A button partly outside the hit rectangle is not hit there.
    const MenuScreenRect narrow{0, 0, 110, 512};
    MenuInput_SetHitRect(&narrow);
    Step(130, 110);
    EXPECT_EQ(MenuInput_GetHoverKey(), LAYOUT_NONE_KEY);
    EXPECT_EQ(MenuInput_GetCursorImage(), 5);
}

TEST_F(MenuMouse, ElementRectanglesFromTextItemsAndSprites)
{
    struct Case {
        int alignment;
        float dx, dy; // in widths and heights of the text
    };
    // A text at (200, 100) by the text items' print flags: 18 centred, 20
    // right-aligned, 0x20 and 0x40 middle and bottom.
    const Case cases[] = {{17, 0, 0}, {18, -0.5f, 0}, {20, -1, 0}, {0x21, 0, -0.5f}, {0x41, 0, -1}, {0x44, -1, -1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.alignment);
        TextAt(10055, 1, 200, 100, c.alignment, "WIDE TEXT");
        float w = 0, h = 0;
        Text_GetItemExtent(10055, 1, &w, &h);
        ASSERT_GT(w, 20.0f);
        ASSERT_GT(h, 0.0f);
        MenuRect r;
        MenuInput_GetElementRect(6u | 10055u << 16, 1, &r);
        EXPECT_EQ(r.x, 200 + c.dx * w);
        EXPECT_EQ(r.y, 100 + c.dy * h);
        EXPECT_EQ(r.w, w);
        EXPECT_EQ(r.h, h);
    }
    // Zero sizes become 10 (an empty text still has a line's height); a
    // sprite element's row picks the group's nth sprite.
    TextAt(10056, 0, 5, 6, 17, "");
    MenuRect r;
    MenuInput_GetElementRect(22u | 10056u << 16, 0, &r);
    EXPECT_EQ(r.w, 10.0f);
    Sprite(1, 2, 3, 4, 20900);
    Sprite(11, 12, 13, 0, 20900);
    MenuInput_GetElementRect(16u | 20900u << 16, 1, &r);
    EXPECT_EQ(r.x, 11.0f);
    EXPECT_EQ(r.y, 12.0f);
    EXPECT_EQ(r.w, 13.0f);
    EXPECT_EQ(r.h, 10.0f);
}

TEST_F(MenuMouse, HitTestsIncludeTheBoundsAndTheSideTestNamesEachSide)
{
    const MenuRect rect{100, 100, 50, 20};
    struct Case {
        int32_t x, y;
        int in, side;
    };
    const Case cases[] = {{100, 100, 1, 0}, {150, 120, 1, 0}, {99, 110, 0, 4}, {151, 110, 0, 8},
                          {120, 99, 0, 1},  {120, 121, 0, 2}, {90, 130, 0, 6}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        Frame(c.x, c.y);
        EXPECT_EQ(MenuInput_IsMouseIn(&rect), c.in);
        EXPECT_EQ(MenuInput_GetMouseSide(&rect), c.side);
    }
}

TEST_F(MenuMouse, SliderClickAndDragFollowTheBar)
{
    // Bar from x 100 to 300; ten values.
    AddItem(4, 3, {{1, {80, 100, 10, 10}}, {9, {100, 100, 200, 10}}, {3, {310, 100, 10, 10}}});
    Layout_SetCounterMax(4, 10);
    Step(150, 105, 1); // a quarter along
    EXPECT_EQ(Layout_GetCounterValue(4), 2);
    EXPECT_EQ(MenuInput_GetCursorImage(), 2);
    int32_t key = 0, element = 0;
    MenuInput_GetDragKey(&key, &element);
    EXPECT_EQ(key, 4);
    EXPECT_EQ(element, 1);
    Step(250, 105, 1); // drag on: three quarters
    EXPECT_EQ(Layout_GetCounterValue(4), 7);
    Step(600, 105, 1); // past the end: the last value
    EXPECT_EQ(Layout_GetCounterValue(4), 9);
    MenuRect drag;
    MenuInput_GetDragRect(&drag);
    EXPECT_EQ(drag.x, 155.0f); // where the drag started (screen x with the 5)
    EXPECT_EQ(drag.w, 450.0f);
    Step(600, 105, 0); // letting go ends it
    MenuInput_GetDragKey(&key, &element);
    EXPECT_EQ(key, LAYOUT_NONE_KEY);
    // The right arrow steps, clamped at the last value.
    Step(315, 105, 1);
    EXPECT_EQ(Layout_GetCounterValue(4), 9);
}

TEST_F(MenuMouse, ListThumbDragScrollsWithinRange)
{
    // 20 rows, 5 visible: scroll offsets 0..15 over a 100-unit track with a 20-unit thumb.
    LayoutItem *list = AddItem(5, 4, {{13, {400, 100, 10, 100}}, {16, {400, 100, 10, 20}}}, 5);
    list->rowCount = 20;
    Step(405, 110, 1);
    EXPECT_EQ(MenuInput_GetCursorImage(), 3);
    Step(405, 150, 1); // 40 of 80 units: half way
    EXPECT_EQ(Layout_GetListTop(5), 7);
    Step(405, 500, 1);
    EXPECT_EQ(Layout_GetListTop(5), 15);
    Step(405, 0, 1);
    EXPECT_EQ(Layout_GetListTop(5), 0);
    Step(405, 0, 0);
}

TEST_F(MenuMouse, DragsNeverDivideByZeroOrLeaveTheRange)
{
    // Fewer rows than visible: the list cannot scroll at all.
    LayoutItem *list = AddItem(5, 4, {{13, {400, 100, 10, 100}}, {16, {400, 100, 10, 20}}}, 5);
    list->rowCount = 3;
    Step(405, 110, 1);
    Step(405, 190, 1);
    EXPECT_EQ(Layout_GetListTop(5), 0);
    Step(405, 190, 0);
    // A spinner whose track is no longer than its thumb keeps its index.
    AddItem(6, 1, {{13, {100, 300, 20, 10}}, {16, {100, 300, 20, 10}}});
    Layout_SetCounterMax(6, 10);
    Layout_SetCounterValue(6, 4);
    Step(105, 305, 1);
    Step(300, 305, 1);
    EXPECT_EQ(Layout_GetCounterValue(6), 4);
}

TEST_F(MenuMouse, SpinnerThumbDragMovesTheIndexByTheTrack)
{
    // Track 120 wide, thumb 20: 100 units for 10 values.
    AddItem(6, 1, {{13, {100, 300, 120, 10}}, {16, {100, 300, 20, 10}}});
    Layout_SetCounterMax(6, 10);
    Layout_SetCounterValue(6, 2);
    Step(105, 305, 1);
    Step(135, 305, 1);
    EXPECT_EQ(Layout_GetCounterValue(6), 5);
    EXPECT_EQ(s_calls.back(), 1);
    Step(0, 305, 1);
    EXPECT_EQ(Layout_GetCounterValue(6), 0);
    EXPECT_EQ(s_calls.back(), 0);
    Step(900, 305, 1);
    EXPECT_EQ(Layout_GetCounterValue(6), 9);
}

TEST_F(MenuMouse, ListRowsSelectOnAReleaseNearThePress)
{
    // Rows 0..2 are text items 20 units apart (8 high, 78 wide); the list
    // shows 3 of 10 rows from row 4.
    for (int row = 0; row < 3; row++) TextAt(10077, row, 100, 100 + 20.0f * row, 17, "ABCDEFGHIJKLM");
    ASSERT_GT(Text_GetItemWidth(10077, 0), 60.0f);
    std::vector<int32_t> pairs{6, 10077};
    ASSERT_EQ(Layout_AddItemFromRecord(9, 4, 0, 3, 0, 0, 0, 1, pairs.data()), 0);
    LayoutItem *list = Layout_GetItem(9);
    list->mouseEnabled = 1;
    list->rowCount = 10;
    list->topRow = 4;
    SetHandlers(9);

    Step(120, 125, 1); // press on row 1
    EXPECT_EQ(MenuInput_GetHoverElement(), 0);
    Step(125, 125, 0); // released 5 units away: row 1 + 4
    EXPECT_EQ(Layout_GetItemValue(9), 5);
    EXPECT_TRUE(s_calls.empty());

    Frame(0, 0, 0, 0, 1000); // long after: no double clicks below
    Step(120, 145, 1); // press on row 2 ...
    Step(120, 145, 1);
    Step(150, 125, 0); // ... released on another row: nothing
    EXPECT_EQ(Layout_GetItemValue(9), 5);

    Frame(0, 0, 0, 0, 1000);
    Step(120, 105, 1); // row 0, then a second press soon after: a double click
    Step(120, 105, 0);
    EXPECT_EQ(Layout_GetItemValue(9), 4);
    Frame(120, 105, 1);
    EXPECT_EQ(MenuInput_WasDoubleClicked(), 1);
    MenuInput_UpdateMouse();
    EXPECT_EQ(s_calls, (std::vector<int>{6}));
}

TEST_F(MenuMouse, AnExclusiveItemHoldsTheMouseFromLaterItemsThatAreNotMouseEnabled)
{
    LayoutItem *a = AddItem(1, 0, {{0, {100, 100, 50, 50}}});
    LayoutItem *b = AddItem(2, 0, {{0, {100, 100, 50, 50}}});
    a->mouseEnabled = 0;
    b->mouseEnabled = 0;
    Layout_SetItemFlag2(1, 1);
    Layout_SetItemFlag2(2, 1);
    Step(120, 120, 1);
    EXPECT_EQ(MenuInput_GetHoverKey(), 1);
    EXPECT_EQ(s_calls, (std::vector<int>{6}));
    EXPECT_EQ(Layout_GetPortFocus(Layout_GetActivePort()), 1);
    // On an inactive layer an exclusive item without the mouse is passed over.
    s_calls.clear();
    PanelTween_SetLayerActive(0, 0);
    Step(120, 120, 0);
    Step(120, 120, 1);
    EXPECT_TRUE(s_calls.empty());
    EXPECT_EQ(MenuInput_GetHoverKey(), LAYOUT_NONE_KEY);
    // A mouse-enabled item after the exclusive one still runs.
    PanelTween_SetLayerActive(0, 1);
    b->mouseEnabled = 1;
    Step(120, 120, 0);
    Step(120, 120, 1);
    EXPECT_EQ(MenuInput_GetHoverKey(), 2);
    EXPECT_EQ(s_calls, (std::vector<int>{6, 6}));
}

TEST_F(MenuMouse, ClearingAnItemsMouseEndsItsDragUnlessItIsExclusive)
{
    AddItem(4, 3, {{9, {100, 100, 200, 10}}});
    Layout_SetCounterMax(4, 10);
    Step(150, 105, 1);
    int32_t key = 0;
    MenuInput_GetDragKey(&key, nullptr);
    ASSERT_EQ(key, 4);
    Layout_SetItemFlag2(4, 1);
    MenuInput_SetItemMouse(4, 0);
    MenuInput_GetDragKey(&key, nullptr);
    EXPECT_EQ(key, 4);
    Layout_SetItemFlag2(4, 0);
    MenuInput_SetItemMouse(4, 0);
    MenuInput_GetDragKey(&key, nullptr);
    EXPECT_EQ(key, LAYOUT_NONE_KEY);
}

TEST_F(MenuMouse, WarpPutsTheCursorOnTheArrowsCentre)
{
    LayoutItem *spinner = AddItem(8, 1, {{1, {0, 0, 10, 10}}, {2, {200, 100, 20, 10}}, {18, {240, 100, 20, 10}}});
    MenuInput_WarpToArrows(spinner);
    EXPECT_EQ(Mouse_GetX() - 5, 230);
    EXPECT_EQ(Mouse_GetY(), 105);
}

TEST_F(MenuMouse, RememberedActionIgnoresNone)
{
    MenuInput_RememberAction(3);
    MenuInput_RememberAction(22);
    EXPECT_EQ(MenuInput_GetRememberedAction(), 3);
}

} // namespace
