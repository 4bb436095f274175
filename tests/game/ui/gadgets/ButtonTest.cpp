// Selectable and list buttons, the factory, and the setting buttons.
#include "Core/system/Timer.h"
#include "game/common/FeString.h"
#include "game/ui/gadgets/EditableBox.h"
#include "game/ui/gadgets/GadgetFactory.h"
#include "game/ui/gadgets/GameGadget.h"
#include "game/ui/gadgets/SettingButton.h"
#include "game/ui/gadgets/Tooltip.h"
#include "tests/game/ui/gadgets/GadgetTestSupport.h"

#include <string>
#include <vector>

namespace {
// Drives the gadget classes directly: the tests build gadgets on the stack or through the factory,
// feed them keywords, presses, steps or bound variables, and compare their fields afterwards.
// Tables of cases run one step or query over combinations of wrapping, limits and item counts. The
// two callbacks append a letter to one shared string, which shows whether and how often they ran,
// so a test clears it just before the action it measures. Tests that read script keywords or load
// sprites run on the GadgetTest fixture.
std::string g_calls;
void Handler(SelectableButton *) { g_calls += 'h'; }
void Changed() { g_calls += 'c'; }
} // namespace

TEST_F(GadgetTest, SelectableKeywordsComeFirstAndTheRestGoDown)
{
    SelectableButton b;
    // The lines already stored are counted first. A new line goes on the end, so its index equals
    // the old count, whatever was stored before.
    const int32_t lines = Tooltip_GetLineCount();
    Key(b, "tooltips", "{{'select', 'A'}, {'BACK', 'B'}}");
    EXPECT_EQ(b.GetTooltipLine(), lines);
    // Text is no number and leaves the result at 0; below, 3.7 loses its fraction and gives 3.
    Key(b, "popupresult", "'yes'");
    EXPECT_EQ(b.GetPopupResult(), 0);
    Key(b, "popupresult", "3.7");
    EXPECT_EQ(b.GetPopupResult(), 3);
    Key(b, "branch", "'Options'");
    Key(b, "up", "'U'");
    Key(b, "down", "'D'");
    Key(b, "left", "'L'");
    Key(b, "right", "'R'");
    // Size is neither a link, a branch nor a result. That it still sets the width shows that such
    // keywords reach the general box reader.
    Key(b, "wh", "{90, 20}");
    // Branch and links are kept as hashes of the names, not as text, so whatever looks them up has
    // to hash with the same function.
    EXPECT_EQ(b.branchId, (uint32_t)FeString_Hash("Options"));
    EXPECT_EQ(b.GetUpId(), (uint32_t)FeString_Hash("U"));
    EXPECT_EQ(b.GetDownId(), (uint32_t)FeString_Hash("D"));
    EXPECT_EQ(b.GetLeftId(), (uint32_t)FeString_Hash("L"));
    EXPECT_EQ(b.GetRightId(), (uint32_t)FeString_Hash("R"));
    EXPECT_FLOAT_EQ(b.width, 90.0f);
    EXPECT_TRUE(b.IsSelectable());
    EXPECT_FALSE(b.IsEditBox());

    // A list button reads no links, branch, popup result or tooltip line.
    ListButton list;
    Key(list, "up", "'U'");
    Key(list, "popupresult", "2");
    Key(list, "tooltips", "{{'BACK', 'B'}}");
    // This keyword does take effect, so the ones before it were passed over by the list button and
    // not lost in a reader that failed.
    Key(list, "textformat", "'clip'");
    EXPECT_EQ(list.upId, 0u);
    EXPECT_EQ(list.GetPopupResult(), 0);
    // -1 means no tooltip line, since 0 can be the index of a real one.
    EXPECT_EQ(list.GetTooltipLine(), -1);
    EXPECT_EQ(list.textFormat, TEXTBOX_FORMAT_CLIP);
}

TEST_F(GadgetTest, PressShowsThreeDrawsAndSelectRunsTheHandlerThenTheBranch)
{
    SelectableButton b;
    b.Press();
    b.Press();
    b.Press(); // three presses in a row: still three draws
    for (int i = 3; i > 0; i--) {
        // Press sets the counter to 3 instead of adding to it, and each Draw takes one off: 3, 2,
        // 1, then 0.
        EXPECT_EQ(b.pressCounter, i);
        b.Draw(GADGET_STATE_FOCUSED, 0, 0, 0, 1, 1, 1, 0);
    }
    EXPECT_EQ(b.pressCounter, 0);
    // A draw at 0 must leave the counter there and not count on to -1.
    b.Draw(GADGET_STATE_FOCUSED, 0, 0, 0, 1, 1, 1, 0);
    EXPECT_EQ(b.pressCounter, 0);
    b.Press();
    // Hiding drops a press still being shown, so it cannot reappear when the button is shown
    // again.
    b.SetHidden(true);
    EXPECT_EQ(b.pressCounter, 0);
    EXPECT_TRUE(b.IsHidden());

    // A branch that names no loaded screen still runs the handler.
    g_calls.clear();
    b.selectHandler = Handler;
    b.branchId = (uint32_t)FeString_Hash("NoSuchScreen");
    b.OnSelect();
    EXPECT_EQ(g_calls, "h");
}

TEST(FePulse, ClimbsAndFallsBySixteenInTheSecondHalfOfEachPeriod)
{
    FePulse p;
    // The first half of a 50 ms window leaves the value alone.
    EXPECT_EQ(p.StepAt(0), 0);
    // 25 still belongs to the first half; the value moves only after it.
    EXPECT_EQ(p.StepAt(25), 0);
    std::vector<int> seen;
    // 30 lies in the second half, and each call there takes one step even though the time passed
    // in stays the same.
    for (int i = 0; i < 30; i++) seen.push_back(p.StepAt(30));
    std::vector<int> expected;
    // The turning points are uneven: the climb begins at 32 both from the initial 0 and after 15,
    // and 240 is followed by 223. That gives 14 values up, 14 down and 2 of the next climb, 30 in
    // all.
    for (int v = 32; v <= 240; v += 16) expected.push_back(v);
    for (int v = 223; v >= 15; v -= 16) expected.push_back(v);
    expected.push_back(32);
    expected.push_back(48);
    // Keeps the index below in range if the number of steps is changed. The -1 ends the
    // comparison, as no pulse value is negative; with 30 steps nothing is added.
    expected.resize(seen.size(), -1);
    for (size_t i = 0; i < seen.size() && expected[i] >= 0; i++) EXPECT_EQ(seen[i], expected[i]) << i;
}

TEST_F(GadgetTest, TheSharedPulseLivesWhileButtonsDo)
{
    // Only differences from this count are tested, because other gadgets may already be using the
    // shared pulse.
    const int32_t before = FePulse_Get()->users;
    {
        SelectableButton a;
        SettingButton b;
        EXPECT_EQ(FePulse_Get()->users, before + 2);
        a.Release();
        a.Release(); // a second release gives nothing back twice
        EXPECT_EQ(FePulse_Get()->users, before + 1);
    }
    // The destructor of a has run after two explicit releases and that of b after none, yet the
    // count is back at its start: each gadget gives up its use exactly once.
    EXPECT_EQ(FePulse_Get()->users, before);
}

TEST(SelectableCopy, LinksAndTooltipLineButNotBranchResultOrHandler)
{
    SelectableButton a, b;
    a.SetLink(SELECTLINK_UP, "U");
    a.SetLink(SELECTLINK_RIGHT, "R");
    // Each field gets a value other than its default, so that one left out of the copy shows up as
    // the default in b.
    a.tooltipLine = 4;
    a.branchId = 9;
    a.popupResult = 2;
    a.selectHandler = Handler;
    a.dimmed = 1;
    a.SetText("Play");
    b.CopyFrom(&a);
    EXPECT_EQ(b.upId, a.upId);
    EXPECT_EQ(b.rightId, a.rightId);
    EXPECT_EQ(b.GetTooltipLine(), 4);
    EXPECT_EQ(b.branchId, 0u);
    EXPECT_EQ(b.GetPopupResult(), 0);
    EXPECT_EQ(b.selectHandler, nullptr);
    EXPECT_EQ(b.dimmed, 0);
    EXPECT_STREQ(b.GetText(), "Play");
    // A dimmed button shows no highlight; without a highlight sprite there is none.
    EXPECT_TRUE(a.DrawHighlight(0, 1, 1, 0, 0, nullptr));
    // Both calls pass no sprite, but the dimmed button returns true and this one false. A true
    // result therefore does not prove that anything was drawn.
    EXPECT_FALSE(b.DrawHighlight(0, 1, 1, 0, 0, nullptr));
    // A list copy takes the box only.
    ListButton l;
    l.CopyFrom(&a);
    EXPECT_EQ(l.upId, 0u);
    EXPECT_EQ(l.GetText(), nullptr);
    EXPECT_EQ(l.count, 0);
    l.Previous();
    // An empty list has no valid index, so the result is -1 and must not be used to look up an
    // item.
    EXPECT_EQ(l.GetIndex(), -1);
}

TEST_F(GadgetTest, FactoryKnowsItsFamiliesFirstAndAsksTheHookForTheRest)
{
    // Static, because the hook lambda captures nothing and can still reach a variable of static
    // storage.
    static std::vector<std::string> asked;
    // The hook is global. It is put back at the end, or later gadgets would still be made through
    // this recorder.
    GadgetFactoryHook old = Gadget_GetFactoryHook();
    Gadget_SetFactoryHook([](const char *family) {
        asked.push_back(family);
        return GameGadget_Create(family);
    });
    struct Case {
        const char *family;
        // Compares the exact type, since a dynamic_cast would also accept a derived class. It
        // dereferences the pointer, so the null check has to come first.
        bool (*is)(Gadget *);
        bool hook;
    } cases[] = {
        {"SelectableButton", [](Gadget *g) { return typeid(*g) == typeid(SelectableButton); }, false},
        {"ListButton", [](Gadget *g) { return typeid(*g) == typeid(ListButton); }, false},
        {"TextBox", [](Gadget *g) { return typeid(*g) == typeid(TextBox); }, false},
        {"PlainBox", [](Gadget *g) { return typeid(*g) == typeid(PlainBox); }, false},
        {"SettingButton", [](Gadget *g) { return typeid(*g) == typeid(SettingButton); }, false},
        {"StarsBox", [](Gadget *g) { return typeid(*g) == typeid(StarsBox); }, true},
        {"TeamBox", [](Gadget *g) { return typeid(*g) == typeid(TeamBox); }, true},
        {"EditableBox", [](Gadget *g) { return typeid(*g) == typeid(EditableBox); }, true},
        {"EditableSettingButton", [](Gadget *g) { return typeid(*g) == typeid(EditableSettingButton); }, true},
        {"SettingButtonDualImage", [](Gadget *g) { return typeid(*g) == typeid(SettingButtonDualImage); }, true},
        {"ColourSettingButton", [](Gadget *g) { return typeid(*g) == typeid(ColourSettingButton); }, true},
        {"ProgressBar", [](Gadget *g) { return typeid(*g) == typeid(ProgressBar); }, true},
        {"listbutton", nullptr, true},
    };
    for (const Case &c : cases) {
        asked.clear();
        Gadget *g = Gadget_Create(c.family);
        // Built-in families must not reach the hook at all, and the others reach it exactly once.
        // "listbutton" goes there too, because family names are matched with their case.
        EXPECT_EQ(asked.size(), c.hook ? 1u : 0u) << c.family;
        if (c.is) {
            ASSERT_NE(g, nullptr) << c.family;
            EXPECT_TRUE(c.is(g)) << c.family;
        } else {
            EXPECT_EQ(g, nullptr) << c.family;
        }
        // g is null for the unknown family, so Gadget_Destroy has to accept null.
        Gadget_Destroy(g);
    }
    // A new setting button has stepped its empty list once each way: both
    // arrows lit, nothing selected.
    SettingButton *s = static_cast<SettingButton *>(Gadget_Create("SettingButton"));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->arrowsLit, 1);
    // An empty setting button reports 0, which is also the index of a first item; only the item
    // count tells the two apart.
    EXPECT_EQ(s->GetSelectedItem(), 0);
    Gadget_Destroy(s);
    Gadget_SetFactoryHook(old);
}

// ---- setting buttons

namespace {
struct Bound {
    int32_t toggle = 0, integer = 0;
    float value = 0.0f;
};
} // namespace

TEST(SettingSteps, ItemsWithAndWithoutWrap)
{
    // With 3 items, a right step from 2 wraps to 0, or stays at 2 with the arrows unlit when
    // noWrap is set. The change callback runs even for that stopped step, but not for an empty
    // list.
    struct Case {
        int count, selected;
        bool noWrap, right;
        int after;
        bool lit;
        const char *calls;
    } cases[] = {
        {3, 2, false, true, 0, true, "c"},  {3, 2, true, true, 2, false, "c"}, {3, 0, false, false, 2, true, "c"},
        {3, 0, true, false, 0, false, "c"}, {3, 1, true, false, 0, true, "c"}, {0, 0, false, true, 0, true, ""},
    };
    for (const Case &c : cases) {
        SettingButton b;
        for (int i = 0; i < c.count; i++) b.AddItem("item");
        b.SetSelectedItem(c.selected);
        b.noWrap = c.noWrap;
        b.SetChangeCallback(Changed);
        // Cleared after the setup, so that only the step itself is recorded.
        g_calls.clear();
        EXPECT_EQ(c.right ? b.StepRight() : b.StepLeft(), 0u);
        EXPECT_EQ(b.GetSelectedItem(), c.after) << c.count << " " << c.selected << " " << c.noWrap;
        EXPECT_EQ(b.arrowsLit, c.lit ? 1 : 0) << c.count << " " << c.selected << " " << c.noWrap;
        EXPECT_EQ(g_calls, c.calls);
    }
}

TEST(SettingSteps, BoundFloatIntegerAndToggle)
{
    // The limit is checked against the value before the step. With range 0 to 1 and step 0.5, 0.25
    // goes left to -0.25; that is already below the minimum, so the next left wraps to 1, and a
    // right from 1 wraps to 0.
    struct Case {
        const char *kind; // f, i, t
        float start;
        bool noWrap;
        const char *moves; // L or R per step
        std::vector<float> after;
    } cases[] = {
        {"f", 0.25f, false, "LLR", {-0.25f, 1.0f, 0.0f}}, // the step is not clamped; then wraps
        {"f", 0.0f, true, "LR", {0.0f, 0.5f}},
        {"i", 3, false, "LLLR", {1, -1, 5, 0}},          // steps of trunc(2.7) = 2
        {"i", 5, true, "RL", {5, 3}},
        {"t", 0, true, "RRLL", {1, 0, 0, 0}},            // right flips both ways, left only turns 1 off
        {"t", 0, false, "L", {1}},
    };
    for (const Case &c : cases) {
        Bound v;
        SettingButton b;
        if (c.kind[0] == 'f') {
            v.value = c.start;
            // The pointer that is not null decides which kind of value is bound.
            b.BindValue(0, 1, 0.5f, nullptr, &v.value, nullptr, nullptr);
        } else if (c.kind[0] == 'i') {
            v.integer = (int32_t)c.start;
            b.BindValue(0, 5, 2.7f, nullptr, nullptr, &v.integer, nullptr);
        } else {
            v.toggle = (int32_t)c.start;
            b.BindValue(0, 1, 1, &v.toggle, nullptr, nullptr, nullptr);
        }
        b.noWrap = c.noWrap;
        // The same index reads both moves and after, so a case needs one expected value for each
        // letter.
        for (size_t i = 0; c.moves[i]; i++) {
            c.moves[i] == 'L' ? b.StepLeft() : b.StepRight();
            const float got = c.kind[0] == 'f' ? v.value : c.kind[0] == 'i' ? (float)v.integer : (float)v.toggle;
            EXPECT_FLOAT_EQ(got, c.after[i]) << c.kind << " " << c.start << " step " << i;
        }
        // The float and integer cases end away from their start and must count as changed. A
        // toggle may end where it began, as in 0, 1, 0, 0, 0, so it is left out.
        EXPECT_FALSE(b.IsBoundValueUnchanged() && c.kind[0] != 't') << c.kind;
        b.RestoreBoundValues();
        EXPECT_TRUE(b.IsBoundValueUnchanged());
    }
}

TEST(SettingSteps, HugeStepsHoldTheIntegerInRange)
{
    int32_t v = -5;
    SettingButton b;
    // -5 - 1e30 does not fit an int32_t, and converting such a float is undefined in C++, so the
    // limit has to be applied before the conversion.
    b.BindValue(-1e30f, 1e30f, 1e30f, nullptr, nullptr, &v, nullptr);
    b.StepLeft();
    EXPECT_EQ(v, INT32_MIN);
    // Written behind the button's back without binding again: each step starts from what the
    // variable holds at that moment.
    v = 5;
    b.StepRight();
    EXPECT_EQ(v, INT32_MAX);
}

TEST(SettingArrows, WhichArrowsShowAndWhereThePointerHitsThem)
{
    // An arrow shows only if a step that way can lead somewhere. One item, or a range with equal
    // limits, shows none; noWrap hides the arrow at the end reached; bothArrows shows the pair
    // even with no items.
    struct Case {
        int count, selected;
        bool noWrap, both, bound;
        float value, min, max;
        bool left, right;
    } cases[] = {
        {3, 0, false, false, false, 0, 0, 0, true, true},   {1, 0, false, false, false, 0, 0, 0, false, false},
        {3, 0, true, false, false, 0, 0, 0, false, true},   {3, 2, true, false, false, 0, 0, 0, true, false},
        {0, 0, false, true, false, 0, 0, 0, true, true},    {0, 0, false, false, true, 1, 1, 1, false, false},
        {0, 0, true, false, true, 0, 0, 1, false, true},    {0, 0, false, false, true, 0, 0, 1, true, true},
    };
    for (const Case &c : cases) {
        SettingButton b;
        // A copy for each case, because the button is given a pointer it can write through and the
        // case is const.
        float value = c.value;
        for (int i = 0; i < c.count; i++) b.AddItem("x");
        b.SetSelectedItem(c.selected);
        b.noWrap = c.noWrap;
        b.bothArrows = c.both;
        if (c.bound) b.BindValue(c.min, c.max, 1, nullptr, &value, nullptr, nullptr);
        bool l = false, r = false;
        b.GetArrowsAllowed(&l, &r);
        EXPECT_EQ(l, c.left) << c.count << c.selected << c.noWrap << c.both << c.bound;
        EXPECT_EQ(r, c.right) << c.count << c.selected << c.noWrap << c.both << c.bound;
    }

    SettingButton b;
    b.SetPosition(100, 50);
    b.SetSize(200, 30);
    b.SetButtonPercent(0.05f); // outside 0.1..0.9: the default share
    // The inner boxes are laid out from the position, size and share, so those have to be set
    // before this call.
    b.Prepare();
    EXPECT_FLOAT_EQ(b.itemBox.width, 0.44444445f * 200);
    EXPECT_FLOAT_EQ(b.itemBox.height, 24.0f);
    EXPECT_EQ(b.itemBox.justifyH, GADGET_JUSTIFY_RIGHT);
    EXPECT_EQ(b.arrowBox.layer, b.layer + 2);
    // The item box ends 2 short of the button's right edge at 300. Its width is about 88.9, which
    // puts its left edge near 209.1.
    const float left = 298 - 0.44444445f * 200;
    float x, y, w, h;
    ASSERT_EQ(b.GetLeftArrowRect(&x, &y, &w, &h), 1);
    EXPECT_FLOAT_EQ(x, left + 8);
    // The item box's top at 54 plus half its height of 24, less 4, gives 62.
    EXPECT_FLOAT_EQ(y, 54 + 12 - 4);
    EXPECT_FLOAT_EQ(w + h, 24.0f);
    ASSERT_EQ(b.GetRightArrowRect(&x, &y, &w, &h), 1);
    EXPECT_FLOAT_EQ(x, 298 - 8);
    // Arrows that are not shown have no rectangle, so the pointer cannot hit them.
    b.arrowsShown = 0;
    EXPECT_EQ(b.GetLeftArrowRect(&x, &y, &w, &h), 0);
    EXPECT_EQ(b.GetRightArrowRect(&x, &y, &w, &h), 0);
}

TEST(SettingItems, TheCountStopsAtTheSlotsHeld)
{
    SettingButton b;
    // Only item 127 has its own text. Finding it in the last slot proves that 128 are held and
    // that the 72 later calls neither replaced nor moved it.
    for (int i = 0; i < 200; i++) b.AddItem(i == 127 ? "last" : "x");
    EXPECT_EQ(b.GetItemCount(), SETTING_MAX_ITEMS);
    b.SetSelectedItem(b.GetItemCount() - 1);
    EXPECT_STREQ(b.FormatValue(false), "last");
    b.StepRight();
    EXPECT_EQ(b.GetSelectedItem(), 0);
    // An index past the slots is ignored, while one in range replaces the text, here that of the
    // selected item.
    b.SetItem(500, "ignored");
    b.SetItem(0, "first");
    EXPECT_STREQ(b.FormatValue(false), "first");
    b.AddItemByKey("");
    EXPECT_EQ(b.GetItemCount(), SETTING_MAX_ITEMS);
    // Bound values show as numbers; a toggle as "On"/"Off" when literal.
    int32_t toggle = 1, integer = -7;
    float value = 0.5f;
    SettingButton t;
    t.BindValue(0, 1, 1, &toggle, nullptr, nullptr, nullptr);
    EXPECT_STREQ(t.FormatValue(true), "On");
    // With several values bound at once the integer is shown before the float, and the float
    // before the toggle.
    t.BindValue(0, 1, 1, &toggle, &value, nullptr, nullptr);
    EXPECT_STREQ(t.FormatValue(true), "0.500000");
    t.BindValue(0, 1, 1, &toggle, &value, &integer, nullptr);
    EXPECT_STREQ(t.FormatValue(true), "-7");
}

TEST_F(GadgetTest, SettingKeywordsAndTheImageVariants)
{
    LoadSprites();
    SettingButton b;
    EXPECT_EQ(b.textJustifyH, GADGET_JUSTIFY_LEFT);
    // The empty entry is skipped, so three entries make two items.
    Key(b, "items", "{'A', '', 'B'}");
    EXPECT_EQ(b.GetItemCount(), 2);
    Key(b, "titlepos", "'vertical'");
    EXPECT_EQ(b.horizontal, 0);
    // An unknown word keeps the earlier setting. 'vertical' was read first so that a fall back to
    // another value would be noticed.
    Key(b, "titlepos", "'diagonal'");
    EXPECT_EQ(b.horizontal, 0);
    Key(b, "buttonperc", "0.3");
    EXPECT_FLOAT_EQ(b.GetButtonPercent(), 0.3f);
    Key(b, "itemfont", "'NoSuchFont'");
    EXPECT_EQ(b.itemFontGiven, 0);
    Key(b, "up", "'U'");
    EXPECT_EQ(b.upId, (uint32_t)FeString_Hash("U"));

    SettingButtonDualImage d;
    Key(d, "itemfont", "'Star'"); // "ite...": an item sprite named like the font
    EXPECT_EQ(d.itemSprites[0], FeSprite_Find("Star"));
    // This variant shows sprites in place of texts, so a list of texts adds no items.
    Key(d, "items", "{'A'}");
    EXPECT_EQ(d.GetItemCount(), 0);
    Key(d, "itemspriteset", "{'Tick', 'Cross'}");
    EXPECT_EQ(d.itemSprites[1], FeSprite_Find("Cross"));
    Key(d, "colour", "{1, 0, 0, 1}");
    EXPECT_EQ(d.buttonColour, 0xFFFF0000u);
    // The item box takes the same colour at half alpha: 255 / 2 gives 127, or 0x7F.
    EXPECT_EQ(d.itemBoxColour, 0x7FFF0000u);
    d.SetSize(300, 20);
    d.SetState(GADGET_STATE_FOCUSED);
    d.Prepare();
    EXPECT_FLOAT_EQ(d.gap, 10.0f);
    EXPECT_FLOAT_EQ(d.GetButtonPercent(), 0.5f);
    // Prepare changes the width itself: 300 at a share of 0.5 leaves 150 for the button and 150
    // for the item box. It also resets the focused state to normal.
    EXPECT_FLOAT_EQ(d.width, 150.0f);
    EXPECT_FLOAT_EQ(d.itemBox.width, 150.0f);
    EXPECT_EQ(d.GetState(), GADGET_STATE_NORMAL);

    SettingButtonDualImage copy;
    copy.CopyFrom(&d);
    EXPECT_EQ(copy.itemSprites[0], d.itemSprites[0]);
    // Only the first item sprite and the colours are copied; the second sprite has to be set again
    // on a copy.
    EXPECT_EQ(copy.itemSprites[1], nullptr);
    EXPECT_EQ(copy.buttonColour, d.buttonColour);
    EXPECT_EQ(copy.GetItemCount(), 0);
}

TEST_F(GadgetTest, ASteppedArrowLightsUntilItsTimeIsUp)
{
    LoadSprites();
    // Timers are set up only if none are running yet, as the lit arrow is timed by one of them.
    if (!Timer_IsInitialised()) {
        TimerParams timers;
        Timer_GetDefaults(&timers);
        timers.timerCount = 16;
        Timer_Init(&timers);
    }
    SettingButton b;
    b.AddItem("a");
    b.AddItem("b");
    // A minute cannot run out during the test, however slow the machine. Setting it to 0 later
    // ends the light without waiting.
    b.arrowLightTime = 60000;
    // With two items the step wraps from 0 to 1, so it counts as a move and lights the arrow; only
    // the stepped side changes its sprite.
    b.StepLeft();
    EXPECT_EQ(b.arrowsLit, 1);
    EXPECT_EQ(b.leftArrow, FeSprite_Find("LeftArrowHighlight"));
    EXPECT_EQ(b.rightArrow, FeSprite_Find("RightArrow"));
    b.UpdateArrowHighlight();
    EXPECT_EQ(b.arrowsLit, 1);
    EXPECT_TRUE(SettingButton_IsArrowTimerRunning(60000));
    b.arrowLightTime = 0; // the time is up: the arrows go back and the timer goes
    b.UpdateArrowHighlight();
    EXPECT_EQ(b.arrowsLit, 0);
    EXPECT_EQ(b.leftArrow, FeSprite_Find("LeftArrow"));
    // Asked with the long time again, which has not passed, so false means that the timer was
    // given up and not merely that it ran out.
    EXPECT_FALSE(SettingButton_IsArrowTimerRunning(60000));
}
