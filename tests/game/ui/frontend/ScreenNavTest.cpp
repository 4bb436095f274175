#include "Core/graphics/Blitter2D.h"
#include "game/common/FeString.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/menu/PadMap.h"
#include "game/ui/gadgets/GadgetFactory.h"
#include "game/ui/gadgets/GameGadget.h"
#include "game/ui/gadgets/SelectableButton.h"
#include "game/ui/gadgets/Tooltip.h"
#include "tests/support/FrontEndFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {
// A button that can use a direction, back or delete itself (as an edit box
// does while editing) and may claim input codes.
struct TestButton : SelectableButton {
    bool usesDirections = false;
    bool usesBack = false;
    int claimedCode = -1;
    int deletes = 0;
    int backs = 0;
    // Value arrows' hit boxes (x, y, w, h); none when the width is 0.
    float leftArrow[4] = {}, rightArrow[4] = {};
    int steps = 0; // -1 per step left, +1 per step right
    std::string selects; // "p" per press, "s" per select, in order
    void Press() override { selects += 'p'; }
    void OnSelect() override { selects += 's'; }
    bool OnUpPressed() override { return usesDirections; }
    bool OnDownPressed() override { return usesDirections; }
    bool OnLeftPressed() override { return usesDirections; }
    bool OnRightPressed() override { return usesDirections; }
    bool OnDelete() override { return ++deletes, true; }
    bool OnBack() override { return ++backs, usesBack; }
    bool ClaimsInput(int code) override { return code == claimedCode; }
    // The link operations of left and right are where value steps happen.
    uint32_t GetLeftId() override { return steps--, 0u; }
    uint32_t GetRightId() override { return steps++, 0u; }
    static int Rect(const float *r, float *x, float *y, float *w, float *h)
    {
        if (r[2] <= 0) return 0;
        *x = r[0], *y = r[1], *w = r[2], *h = r[3];
        return 1;
    }
    int GetLeftArrowRect(float *x, float *y, float *w, float *h) override { return Rect(leftArrow, x, y, w, h); }
    int GetRightArrowRect(float *x, float *y, float *w, float *h) override { return Rect(rightArrow, x, y, w, h); }
};

// Two panels side by side and one below: "Left" holds a column a, b, c
// (b hidden), "Right" one button r, "Low" one button l.
struct NavScreen {
    Screen screen{};
    Panel left, right, low, dead;
    TestButton a, b, c, r, l;

    NavScreen()
    {
        Panel *ps[] = {&left, &right, &low, &dead};
        const char *names[] = {"Left", "Right", "Low", "Dead"};
        for (int i = 0; i < 4; i++) {
            ps[i]->Clear();
            ps[i]->SetName(names[i]);
            screen.AddPanel(ps[i]);
        }
        a.SetName("a");
        b.SetName("b");
        c.SetName("c");
        r.SetName("r");
        l.SetName("l");
        a.SetLink(SELECTLINK_DOWN, "b");
        b.SetLink(SELECTLINK_DOWN, "c");
        c.SetLink(SELECTLINK_UP, "b");
        b.SetLink(SELECTLINK_UP, "a");
        b.SetHidden(true);
        left.AddGadget(&a);
        left.AddGadget(&b);
        left.AddGadget(&c);
        right.AddGadget(&r);
        low.AddGadget(&l);
        left.SetLink(PANELDIR_RIGHT, "Right");
        right.SetLink(PANELDIR_LEFT, "Left");
        // Down from the left panel passes the unfocusable "Dead" to "Low".
        left.SetLink(PANELDIR_DOWN, "Dead");
        dead.SetLink(PANELDIR_DOWN, "Low");
        dead.unfocusable = 1;
        left.SetFocus(&a);
        right.SetFocus(&r);
        low.SetFocus(&l);
        EXPECT_EQ(screen.SetPortPanel(&left, 0), 0);
    }
    const char *PortPanel(int port) { return screen.portPanels[port] ? screen.portPanels[port]->name : "-"; }
    const char *NameOf(const Gadget *g)
    {
        const TestButton *all[] = {&a, &b, &c, &r, &l};
        const char *names[] = {"a", "b", "c", "r", "l"};
        for (int i = 0; i < 5; i++)
            if (g == all[i]) return names[i];
        return g ? "?" : nullptr;
    }
    const char *Focus(Panel &p) { return p.GetFocused() ? NameOf(p.GetFocused()) : "-"; }
};
} // namespace

TEST(ScreenNav, FocusFollowsGadgetLinksSkippingHiddenThenMovesToNeighbourPanels)
{
    struct Step {
        int code;
        const char *panel; // port 0's panel after the step
        const char *focus; // that panel's focus
    };
    const Step steps[] = {
        {SCREENINPUT_DOWN, "Left", "c"},  // b is hidden: skipped
        {SCREENINPUT_UP, "Left", "a"},    // and again on the way up
        {SCREENINPUT_UP, "Left", "a"},    // no link, no up neighbour
        {SCREENINPUT_RIGHT, "Right", "r"}, // no link: on to the right neighbour
        {SCREENINPUT_RIGHT, "Right", "r"},
        {SCREENINPUT_LEFT, "Left", "a"},
        {SCREENINPUT_DOWN, "Left", "c"},
        {SCREENINPUT_DOWN, "Low", "l"},   // "Dead" refuses the port: passed over
    };
    NavScreen n;
    for (const Step &s : steps) {
        n.screen.Input(0, s.code);
        EXPECT_STREQ(n.PortPanel(0), s.panel) << "code " << s.code;
        EXPECT_STREQ(n.Focus(*n.screen.portPanels[0]), s.focus) << "code " << s.code;
    }
    EXPECT_STREQ(n.PortPanel(1), "-"); // only port 0 moved
}

// Select presses, then selects, the focused gadget of the port's panel; a
// popup result means nothing outside a popup.
TEST(ScreenNav, SelectPressesThenSelectsTheFocusedGadget)
{
    NavScreen n;
    n.a.popupResult = 4;
    n.screen.Input(0, SCREENINPUT_SELECT);
    EXPECT_EQ(n.screen.selectPressed, 1);
    EXPECT_EQ(n.a.selects, "ps");
    EXPECT_EQ(n.left.result, -1);
    EXPECT_EQ(n.left.state, PANELITEM_CLOSED);
    // Port 1 has no panel: only the flag.
    n.screen.Input(1, SCREENINPUT_SELECT);
    EXPECT_EQ(n.a.selects, "ps");
    EXPECT_EQ(n.r.selects, "");
    // An inline popup answers with the gadget's result and exits.
    n.left.inlinePopup = 1;
    n.left.state = PANELITEM_OPEN;
    n.screen.Input(0, SCREENINPUT_SELECT);
    EXPECT_EQ(n.a.selects, "psps");
    EXPECT_EQ(n.left.result, 4);
    EXPECT_EQ(n.left.exiting, 1);
    // A gadget without a result leaves the popup open.
    n.left.Clear();
    n.left.inlinePopup = 1;
    n.left.AddGadget(&n.c);
    n.left.SetFocus(&n.c);
    n.left.Select();
    EXPECT_EQ(n.c.selects, "ps");
    EXPECT_EQ(n.left.result, -1);
    EXPECT_EQ(n.left.exiting, 0);
    // Nothing focused: nothing happens.
    Panel empty;
    empty.Clear();
    empty.Select();
}

TEST(GadgetFactory, FamiliesByExactNameAndTheHookForTheRest)
{
    struct Case {
        const char *family;
        int made;       // 0 none, 1 a plain gadget, 2 a selectable one
        int hookAsked;  // the registered hook was asked for it
    } cases[] = {
        {"SelectableButton", 2, 0}, {"ListButton", 2, 0}, {"TextBox", 1, 0}, {"PlainBox", 1, 0},
        {"SettingButton", 2, 0},    {"listbutton", 0, 1}, {"TeamBox", 2, 1}, {"StarsBox", 1, 1},
        {"EditableBox", 2, 1},      {"EditableSettingButton", 2, 1}, {"SettingButtonDualImage", 2, 1},
        {"ColourSettingButton", 2, 1}, {"ProgressBar", 1, 1}, {"Unknown", 0, 1}, {"", 0, 1},
    };
    static int asked;
    TestEngine_Start();
    GadgetFactoryHook old = Gadget_GetFactoryHook();
    Gadget_SetFactoryHook([](const char *family) { return asked++, GameGadget_Create(family); });
    for (const Case &c : cases) {
        asked = 0;
        Gadget *g = Gadget_Create(c.family);
        EXPECT_EQ(g ? (g->IsSelectable() ? 2 : 1) : 0, c.made) << c.family;
        EXPECT_EQ(asked, c.hookAsked) << c.family;
        Gadget_Destroy(g);
    }
    // Without a hook, unknown names make nothing; the framework still works.
    Gadget_SetFactoryHook(nullptr);
    EXPECT_EQ(Gadget_Create("TeamBox"), nullptr);
    EXPECT_EQ(Gadget_Create(nullptr), nullptr);
    Gadget *list = Gadget_Create("ListButton");
    ASSERT_NE(list, nullptr);
    Gadget_Destroy(list);
    Gadget_SetFactoryHook(old);
    TestEngine_Stop();
}

TEST(GadgetFactory, ListButtonCyclesItsIndexAndKeepsTheFocus)
{
    struct Case {
        int count, index, previous, next;
    } cases[] = {{3, 0, 2, 1}, {3, 1, 0, 2}, {3, 2, 1, 0}, {1, 0, 0, 0}, {0, 0, -1, 0}};
    for (const Case &c : cases) {
        ListButton b;
        b.count = c.count;
        b.index = c.index;
        b.Previous();
        EXPECT_EQ(b.GetIndex(), c.previous) << c.count << " " << c.index;
        b.index = c.index;
        b.Next();
        EXPECT_EQ(b.GetIndex(), c.next) << c.count << " " << c.index;
    }
    // Left and right step the index in place of a link: in a panel without
    // side neighbours the focus stays on it.
    NavScreen n;
    ListButton list;
    list.SetName("list");
    list.count = 2;
    n.low.AddGadget(&list);
    n.low.SetFocus(&list);
    ASSERT_EQ(n.screen.SetPortPanel(&n.low, 0), 0);
    n.screen.Input(0, SCREENINPUT_RIGHT);
    EXPECT_EQ(list.GetIndex(), 1);
    EXPECT_STREQ(n.PortPanel(0), "Low");
    n.screen.Input(0, SCREENINPUT_LEFT);
    EXPECT_EQ(list.GetIndex(), 0);
    EXPECT_EQ(n.low.GetFocused(), &list);
}

TEST(ScreenNav, SidewaysMovesRecordThePortAndNoPanelMovesKeepsTheFocusInThePanel)
{
    NavScreen n;
    Screen_ResetLastSidewaysPort();
    EXPECT_EQ(Screen_GetLastSidewaysPort(), -1);
    n.screen.MoveUp(0);
    EXPECT_EQ(Screen_GetLastSidewaysPort(), -1);
    ASSERT_EQ(n.screen.SetPortPanel(&n.left, 2), 0);
    n.screen.noPanelMoves = 1;
    n.screen.Input(2, SCREENINPUT_RIGHT);
    EXPECT_EQ(Screen_GetLastSidewaysPort(), 2);
    EXPECT_STREQ(n.PortPanel(2), "Left");
    // A gadget that uses the direction keeps the focus where it is.
    n.screen.noPanelMoves = 0;
    n.a.usesDirections = true;
    n.screen.Input(2, SCREENINPUT_DOWN);
    n.screen.Input(2, SCREENINPUT_RIGHT);
    EXPECT_STREQ(n.PortPanel(2), "Left");
    EXPECT_STREQ(n.Focus(n.left), "a");
}

TEST(ScreenNav, RingsOfHiddenGadgetsOrRefusingPanelsEndTheMove)
{
    NavScreen n;
    // c <-> b both ways, with c focused and b hidden, then c hidden too.
    n.b.SetLink(SELECTLINK_DOWN, "c");
    n.c.SetLink(SELECTLINK_DOWN, "b");
    n.left.SetFocus(&n.c);
    n.c.SetHidden(true);
    n.dead.SetLink(PANELDIR_DOWN, "Dead");
    n.screen.MoveDown(0); // would walk b, c, b, ... and Dead, Dead, ... for ever
    EXPECT_STREQ(n.PortPanel(0), "Left");
}

TEST(ScreenNav, PortPanelRefusesUnfocusableClosedAndGadgetlessPanels)
{
    NavScreen n;
    Panel empty;
    empty.Clear();
    empty.SetName("Empty");
    struct Case {
        Panel *panel;
        int port;
        int result;
    };
    n.low.closed = 1;
    n.l.SetState(GADGET_STATE_DISABLED);
    const Case cases[] = {
        {&n.dead, 1, 1}, {&n.low, 1, 1}, {&empty, 1, 1}, {&n.right, 4, 2}, {&n.right, -1, 2},
        {nullptr, 0, 0}, {&n.right, 1, 0},
    };
    for (const Case &c : cases) EXPECT_EQ(n.screen.SetPortPanel(c.panel, c.port), c.result) << (c.panel ? c.panel->name : "null");
    EXPECT_STREQ(n.PortPanel(0), "-");
    EXPECT_STREQ(n.PortPanel(1), "Right");
    // A panel whose focused gadget became hidden moves its focus on.
    n.a.SetHidden(true);
    EXPECT_EQ(n.screen.SetPortPanel(&n.left, 3), 0);
    EXPECT_STREQ(n.Focus(n.left), "c");
}

TEST(ScreenNav, DeleteGoesToPort0sFocusedGadgetAndAClaimedCodeBypassesTheFilter)
{
    NavScreen n;
    n.screen.Input(1, SCREENINPUT_DELETE); // any port: port 0's gadget
    EXPECT_EQ(n.a.deletes, 1);
    n.screen.inputFilter = [](Screen *, int, int) { return 0; };
    n.screen.Input(0, SCREENINPUT_DELETE);
    EXPECT_EQ(n.a.deletes, 1); // swallowed by the filter
    n.a.claimedCode = SCREENINPUT_DELETE;
    n.screen.Input(0, SCREENINPUT_DELETE);
    EXPECT_EQ(n.a.deletes, 2);
}

TEST(ScreenNav, InputRefreshesTheTooltipLineUnlessTheScreenKeepsIt)
{
    NavScreen n;
    Tooltip_Refresh(1);
    n.screen.Input(0, 8); // a code without default handling still refreshes
    EXPECT_EQ(Tooltip_IsCompact(), 0);
    Tooltip_Refresh(1);
    n.screen.keepTooltip = 1;
    n.screen.Input(0, SCREENINPUT_DOWN);
    EXPECT_EQ(Tooltip_IsCompact(), 1);
}

TEST(ScreenNav, ThePointerFocusesTheSelectableGadgetUnderIt)
{
    NavScreen n;
    n.c.x = 100, n.c.y = 100, n.c.width = 50, n.c.height = 20;
    n.r.x = 300, n.r.y = 100, n.r.width = 50, n.r.height = 20;
    n.b.x = 100, n.b.y = 200, n.b.width = 50, n.b.height = 20; // hidden
    struct Case {
        float x, y;
        const char *hit; // null: nothing
        const char *panel;
    };
    const Case cases[] = {
        {120, 110, "c", "Left"}, {349, 119, "r", "Right"}, {350, 110, nullptr, "Right"},
        {120, 210, nullptr, "Right"}, {0, 0, nullptr, "Right"},
    };
    for (const Case &c : cases) {
        Gadget *g = n.screen.MouseHitTest(c.x, c.y);
        EXPECT_STREQ(n.NameOf(g), c.hit) << c.x << "," << c.y;
        EXPECT_STREQ(n.PortPanel(0), c.panel) << c.x << "," << c.y;
    }
    EXPECT_STREQ(n.Focus(n.left), "c");
    n.screen.selectPressed = 0;
    EXPECT_EQ(n.screen.MouseSelect(10, 10), 0);
    EXPECT_EQ(n.screen.selectPressed, 0);
    EXPECT_EQ(n.screen.MouseSelect(120, 110), 1);
    EXPECT_EQ(n.screen.selectPressed, 1);
}

// "Low" holds l with value arrows beside it and a plain frame (not
// selectable) that widens the panel's content to take in the left arrow
// only; the right arrow lies outside the content and is never found.
TEST(ScreenNav, ThePointerFindsArrowsInsideTheContentOfHitTestablePanels)
{
    NavScreen n;
    Gadget frame;
    frame.x = 290, frame.y = 290, frame.width = 100, frame.height = 40;
    n.low.AddGadget(&frame);
    n.l.x = 320, n.l.y = 300, n.l.width = 60, n.l.height = 20;
    const float leftBox[4] = {300, 302, 8, 16}, rightBox[4] = {392, 302, 8, 16};
    std::copy(leftBox, leftBox + 4, n.l.leftArrow);
    std::copy(rightBox, rightBox + 4, n.l.rightArrow);
    n.r.x = 300, n.r.y = 100, n.r.width = 50, n.r.height = 20;
    n.r.leftArrow[0] = 330, n.r.leftArrow[1] = 105, n.r.leftArrow[2] = 8, n.r.leftArrow[3] = 16;
    struct Case {
        float x, y;
        const char *hit;
        int left, right, steps;
        const char *panel;
    };
    const Case cases[] = {
        {304, 305, "l", 1, 0, -1, "Low"},        // left arrow, inside the frame's content
        {350, 305, "l", 0, 0, 0, "Low"},         // the button itself
        {395, 305, nullptr, 0, 0, 0, "Low"},     // right arrow beyond the content
        {289, 305, nullptr, 0, 0, 0, "Low"},     // left of every rectangle
        {333, 110, "r", 0, 0, 0, "Right"},       // the plain hit beats r's own arrow
    };
    for (const Case &c : cases) {
        n.l.steps = n.r.steps = 0;
        n.screen.selectPressed = 0;
        int left = -1, right = -1;
        Gadget *g = n.screen.MouseHitTest(c.x, c.y, &left, &right);
        EXPECT_STREQ(n.NameOf(g), c.hit) << c.x << "," << c.y;
        EXPECT_EQ(left, c.left) << c.x << "," << c.y;
        EXPECT_EQ(right, c.right) << c.x << "," << c.y;
        EXPECT_STREQ(n.PortPanel(0), c.panel) << c.x << "," << c.y;
        // A click on an arrow steps the value instead of selecting.
        EXPECT_EQ(n.screen.MouseSelect(c.x, c.y), c.hit ? 1 : 0);
        EXPECT_EQ(n.l.steps + n.r.steps, c.steps) << c.x << "," << c.y;
        EXPECT_EQ(n.screen.selectPressed, c.hit && !c.left && !c.right ? 1 : 0) << c.x << "," << c.y;
    }
    // A right arrow inside the content is found after the left arrows.
    n.l.rightArrow[0] = 382;
    int left = -1, right = -1;
    EXPECT_EQ(n.screen.MouseHitTest(385, 305, &left, &right), &n.l);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(right, 1);
    EXPECT_EQ(n.screen.MouseSelect(385, 305), 1);
    EXPECT_EQ(n.l.steps, 1);

    // A panel that is not hit-testable is passed over.
    n.low.hitTestable = 0;
    EXPECT_EQ(n.screen.MouseHitTest(350, 305), nullptr);
    EXPECT_STREQ(n.PortPanel(0), "Low");
    n.low.hitTestable = 1;
    EXPECT_EQ(n.screen.MouseHitTest(350, 305), &n.l);
}

TEST(ScreenNav, ContentBoundsAreTheUnionOfTheGadgetRectangles)
{
    Panel p;
    p.Clear();
    EXPECT_EQ(p.hitTestable, 1);
    float r, l, b, t;
    p.GetContentBounds(&r, &l, &b, &t);
    EXPECT_EQ(l, 1000.0f);
    EXPECT_EQ(r, -1000.0f);
    EXPECT_FALSE(p.ContentContains(0, 0));
    Gadget g1, g2;
    g1.x = 10, g1.y = 50, g1.width = 20, g1.height = 5;
    g2.x = 40, g2.y = 20, g2.width = 10, g2.height = 10;
    g2.SetHidden(true); // hidden gadgets count as well
    p.AddGadget(&g1);
    p.AddGadget(&g2);
    p.GetContentBounds(&r, &l, &b, &t);
    EXPECT_EQ(l, 10.0f);
    EXPECT_EQ(r, 50.0f);
    EXPECT_EQ(t, 20.0f);
    EXPECT_EQ(b, 55.0f);
    EXPECT_TRUE(p.ContentContains(45, 52)); // in no gadget, inside the union
    EXPECT_FALSE(p.ContentContains(51, 30));
}

// The pointer arrives in screen pixels; the engine's 2D scale brings it
// into the layout space before the panels are searched.
TEST(ScreenNav, ThePointerIsScaledIntoTheLayoutSpace)
{
    NavScreen n;
    n.c.x = 100, n.c.y = 100, n.c.width = 50, n.c.height = 20;
    Blitter2D_SetScale(2.0f, 2.0f);
    EXPECT_EQ(n.screen.MouseHitTest(120, 110), nullptr);
    EXPECT_EQ(n.screen.MouseHitTest(240, 220), &n.c);
    Blitter2D_SetScale(1.0f, 1.0f);
    EXPECT_EQ(n.screen.MouseHitTest(120, 110), &n.c);
}

namespace {
class ScreenNavStack : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestEngine_Start();
        fixture = new FrontEndFixture();
        FrontEnd_Init();
        for (int i = 0; i < 30; i++) Screen_UpdateAll(FRONTEND_STEP);
    }
    void TearDown() override
    {
        FrontEnd_Shutdown();
        delete fixture;
        TestEngine_Stop();
    }
    FrontEndFixture *fixture = nullptr;
};
} // namespace

TEST_F(ScreenNavStack, BackUsedByTheFocusedGadgetKeepsTheScreen)
{
    Screen *second = ScreenStack_Push("Second");
    ASSERT_NE(second, nullptr);
    Panel panel;
    panel.Clear();
    panel.SetName("Edit");
    TestButton box;
    box.SetName("Box");
    box.usesBack = true;
    panel.AddGadget(&box);
    panel.SetFocus(&box);
    ASSERT_EQ(second->AddPanel(&panel), 0);
    ASSERT_EQ(second->SetPortPanel(&panel, 0), 0);
    second->Input(0, SCREENINPUT_BACK);
    EXPECT_EQ(box.backs, 1);
    EXPECT_EQ(ScreenStack_GetCurrentScreen(), second);
    box.usesBack = false;
    second->Input(0, SCREENINPUT_BACK);
    EXPECT_EQ(ScreenStack_GetCurrentScreen(), Screen_FindByName("StartScrn"));
    // With a popup over it, the panels are not asked and the tooltip line is compact.
    Screen *start = Screen_FindByName("StartScrn");
    ASSERT_EQ(start->AddPanel(&panel), 0);
    ASSERT_EQ(start->SetPortPanel(&panel, 0), 0);
    ASSERT_NE(ScreenStack_PushPopup("Popup_YN", 0, 0), nullptr);
    start->Input(0, SCREENINPUT_DELETE);
    EXPECT_EQ(box.deletes, 0);
    EXPECT_EQ(Tooltip_IsCompact(), 1);
    for (Panel *&p : start->portPanels) p = nullptr;
    for (Panel *&p : second->portPanels) p = nullptr;
}

// A stacked popup panel answers with the selected gadget's result and leaves
// the stack; the front end's start registers the game's gadget families.
TEST_F(ScreenNavStack, SelectInAStackedPopupAnswersAndPops)
{
    EXPECT_EQ(Gadget_GetFactoryHook(), &GameGadget_Create);
    Screen *second = ScreenStack_Push("Second");
    ASSERT_NE(second, nullptr);
    Panel popup;
    popup.Clear();
    popup.SetName("Ask");
    popup.stackedPopup = 1;
    TestButton yes;
    yes.SetName("Yes");
    yes.popupResult = 2;
    popup.AddGadget(&yes);
    popup.SetFocus(&yes);
    ASSERT_EQ(second->AddPanel(&popup), 0);
    ASSERT_EQ(second->SetPortPanel(&popup, 0), 0);
    second->Input(0, SCREENINPUT_SELECT);
    EXPECT_EQ(yes.selects, "ps");
    EXPECT_EQ(popup.result, 2);
    EXPECT_EQ(ScreenStack_GetCurrentScreen(), Screen_FindByName("StartScrn"));
    for (Panel *&p : second->portPanels) p = nullptr;
}

TEST(ScreenNav, SharedModeGivesThePanelToEveryCoveredPort)
{
    NavScreen n;
    n.screen.SetPortPanel(nullptr, 0);
    n.screen.useAllControllers = 1;
    ASSERT_EQ(n.screen.SetPortPanel(&n.right, 2), 0);
    for (int port = 0; port < 4; port++) EXPECT_STREQ(n.PortPanel(port), "Right") << port;
    // Only the ports marked in use, when some are.
    n.screen.useAllControllers = 0;
    n.screen.inUseControllers = 1;
    for (int port = 0; port < 4; port++) PadMap_SetPortInUse(port, port == 1 || port == 3);
    ASSERT_EQ(n.screen.SetPortPanel(&n.left, 0), 0);
    const char *expected[] = {"Right", "Left", "Right", "Left"};
    for (int port = 0; port < 4; port++) EXPECT_STREQ(n.PortPanel(port), expected[port]) << port;
    // A progress popup whose only button is disabled is still taken; an
    // empty panel is not.
    Panel progress, empty;
    progress.Clear();
    progress.SetName("Progress");
    empty.Clear();
    Gadget bar;
    bar.SetName("ProgressBar");
    TestButton cancel;
    cancel.SetState(GADGET_STATE_DISABLED);
    progress.AddGadget(&bar);
    progress.AddGadget(&cancel);
    EXPECT_EQ(n.screen.SetPortPanel(&empty, 0), 1);
    EXPECT_EQ(n.screen.SetPortPanel(&progress, 0), 0);
    EXPECT_STREQ(n.PortPanel(3), "Progress");
    for (int port = 0; port < 4; port++) PadMap_SetPortInUse(port, 0);
}

namespace {
std::string g_drawn;
// A gadget that notes its name when drawn.
struct DrawNote : Gadget {
    const char *note = "";
    void Draw(int32_t, float, float, int32_t, float, float, float, uint32_t) override { g_drawn += note, g_drawn += ' '; }
};
} // namespace

// The screen draws by panel layer, then gadget layer, then panel order; the
// "Tooltip" panel comes last, after the mid-draw step; while a stacked popup
// is open and the screen hides the others, only popups are drawn.
TEST(ScreenDraw, PanelLayersThenGadgetLayersTooltipLastAndPopupsHideTheRest)
{
    Screen screen{};
    Panel back, front, tooltip, pop;
    DrawNote low, high, mid, tip, ask;
    struct Setup {
        Panel *panel;
        const char *name;
        int layer;
    };
    for (const Setup &s : {Setup{&tooltip, "Tooltip", 0}, Setup{&back, "Back", 2}, Setup{&front, "Front", 1}}) {
        s.panel->Clear();
        s.panel->SetName(s.name);
        s.panel->layer = s.layer;
        s.panel->state = PANELITEM_OPEN;
        ASSERT_EQ(screen.AddPanel(s.panel), 0);
    }
    struct Place {
        DrawNote *g;
        const char *note;
        int layer;
        Panel *in;
    };
    for (const Place &p : {Place{&high, "back3", 3, &back}, Place{&low, "back0", 0, &back}, Place{&mid, "front5", 5, &front},
                           Place{&tip, "tip", 0, &tooltip}}) {
        p.g->note = p.note;
        p.g->layer = p.layer;
        p.in->AddGadget(p.g);
    }
    screen.midDraw = [](Screen *) { g_drawn += "| "; };
    g_drawn.clear();
    screen.Draw();
    EXPECT_EQ(g_drawn, "front5 back0 back3 | tip ");

    pop.Clear();
    pop.SetName("Pop");
    pop.layer = 0;
    pop.state = PANELITEM_OPEN;
    ask.note = "popup";
    pop.AddGadget(&ask);
    pop.stackedPopup = 1;
    ASSERT_EQ(screen.AddPanel(&pop), 0);
    screen.popups[screen.popupCount++] = &pop;
    g_drawn.clear();
    screen.Draw();
    EXPECT_EQ(g_drawn, "popup front5 back0 back3 | tip ");
    screen.hideOthersUnderPopup = 1;
    g_drawn.clear();
    screen.Draw();
    EXPECT_EQ(g_drawn, "popup | ");
    // A popup that has closed draws nothing, and still hides the rest.
    pop.state = PANELITEM_CLOSED;
    g_drawn.clear();
    screen.Draw();
    EXPECT_EQ(g_drawn, "| ");
    for (Panel *p : {&back, &front, &tooltip, &pop}) p->gadgetCount = 0; // the gadgets live on the stack
}
