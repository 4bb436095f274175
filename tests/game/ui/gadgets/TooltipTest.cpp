// Tooltip lines, their merge and both layouts, the result map, and the
// footer bar.
#include "game/common/FeString.h"
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/frontend/Panel.h"
#include "game/ui/frontend/Screen.h"
#include "game/ui/frontend/ScreenStack.h"
#include "game/ui/gadgets/SelectableButton.h"
#include "game/ui/gadgets/Tooltip.h"
#include "tests/game/ui/gadgets/GadgetTestSupport.h"
#include "tests/support/FrontEndFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace {
// Feeds the tooltip code with Lua tables and hand-built panels, then checks the lines, sprites,
// gadget positions and links that come out. ReadLine turns a table literal into a line index, and
// TooltipPanel supplies the named gadgets that the layouts show, hide and place. The GadgetTest
// cases work on these directly, starting with Tooltip_Init where a line index or key sprite
// matters. The FooterBar cases run a whole front end, because the bar finds its panel by name and
// a refresh gathers its lines from the screen.
int32_t ReadLine(const std::string &value)
{
    lua_State *L = ScriptHost_GetState();
    const std::string chunk = "__line = " + value;
    EXPECT_TRUE(DoScript(chunk.c_str(), -1, "line"));
    lua_getglobal(L, "__line");
    const int32_t line = Tooltip_ReadLine(1);
    lua_pop(L, 1);
    return line;
}

// A "Tooltip" panel: an icon and a text gadget for every key.
struct TooltipPanel {
    Panel panel;
    // Owns the gadgets, since the panel is handed bare pointers. Moving a unique_ptr into the
    // vector leaves the gadget where it is, so those pointers stay good when the vector grows.
    std::vector<std::unique_ptr<Gadget>> gadgets;
    TooltipPanel()
    {
        panel.Clear();
        panel.SetName("Tooltip");
        // Key 0 has plain names, "Icon" and "Text"; the others carry their number, so key 10 gets
        // "Icon_10_00". The format for key 0 takes no argument and the extra i is ignored.
        for (int i = 0; i < TOOLTIPKEY_COUNT; i++) {
            char name[32];
            auto icon = std::make_unique<PlainBox>();
            auto text = std::make_unique<TextBox>();
            std::snprintf(name, sizeof name, i ? "Icon_%02d_00" : "Icon", i);
            icon->SetName(name);
            std::snprintf(name, sizeof name, i ? "Text_%02d_00" : "Text", i);
            text->SetName(name);
            icon->y = text->y = 490;
            panel.AddGadget(icon.get());
            panel.AddGadget(text.get());
            gadgets.push_back(std::move(icon));
            gadgets.push_back(std::move(text));
        }
    }
    // Looked up through the tooltip code and not through the vector, so the naming scheme is
    // tested along with the layouts.
    Gadget *Icon(int i) { return Tooltip_GetIconGadget(&panel, i); }
    Gadget *Text(int i) { return Tooltip_GetTextGadget(&panel, i); }
};
} // namespace

TEST_F(GadgetTest, LinesAreReadByKeyNameIgnoringCaseAndMergeInOrder)
{
    Tooltip_Init();
    EXPECT_EQ(Tooltip_GetLineCount(), 0);
    // The entry without a text and the bare number are passed over without failing the line, which
    // still gets index 0.
    const int32_t a = ReadLine("{{'back', 'KEY_A'}, {'Select', 'KEY_B'}, {'START', 'KEY_C'}, {'F1'}, 7}");
    const int32_t b = ReadLine("{{'SELECT', 'KEY_D'}, {'PADUD', 'KEY_E'}}");
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    const char **la = Tooltip_GetLine(a);
    ASSERT_NE(la, nullptr);
    EXPECT_NE(la[TOOLTIPKEY_BACK], nullptr);
    EXPECT_NE(la[TOOLTIPKEY_SELECT], nullptr);
    EXPECT_EQ(la[TOOLTIPKEY_F1], nullptr);
    EXPECT_EQ(Tooltip_GetLine(-1), nullptr);
    EXPECT_EQ(Tooltip_GetLine(2), nullptr);

    static const char *texts[] = {"back", "one", "two", "select"};
    const char **lb = Tooltip_GetLine(b);
    // Known strings replace whatever the text keys gave, so the merge checks below compare fixed
    // words. The pointers returned by Tooltip_GetLine write straight into the table.
    la[TOOLTIPKEY_BACK] = texts[0], la[TOOLTIPKEY_SELECT] = texts[3];
    lb[TOOLTIPKEY_SELECT] = texts[1];
    Tooltip_ClearLine(Tooltip_GetCurrent());
    Tooltip_MergeLine(a);
    // A line index of -1 stands for no line and must leave the merged entries as they are.
    Tooltip_MergeLine(-1);
    Tooltip_MergeLine(b); // later lines win
    EXPECT_STREQ(Tooltip_GetCurrent()[TOOLTIPKEY_SELECT], "one");
    EXPECT_STREQ(Tooltip_GetCurrent()[TOOLTIPKEY_BACK], "back");
    // SELECT is in both lines but counts once: a merge overwrites the slot of its key.
    EXPECT_EQ(Tooltip_CountCurrent(), 3);
}

TEST_F(GadgetTest, TheLineTableRefusesLinesPastItsCapacity)
{
    Tooltip_Init();
    for (int i = 0; i < TOOLTIP_MAX_LINES; i++) ASSERT_EQ(Tooltip_ReadLine(0), i);
    // A full table answers -1 and keeps its count, so callers can pass the result on to
    // Tooltip_MergeLine as "no line".
    EXPECT_EQ(Tooltip_ReadLine(0), -1);
    EXPECT_EQ(Tooltip_GetLineCount(), TOOLTIP_MAX_LINES);
    Tooltip_Init();
    EXPECT_EQ(Tooltip_ReadLine(0), 0);
}

TEST_F(GadgetTest, FullAndCompactLayouts)
{
    LoadSprites();
    // A flat list of key and sprite name in turn. F1 names a sprite that does not exist and ends
    // up with none; SIDEWAYS is no key, and its pair must not upset the others.
    Global("ToolTipSprites = {'BACK', 'Star', 'SELECT', 'Tick', 'F1', 'NoSuchSprite', 'SIDEWAYS', 'Cross'}");
    Tooltip_Init();
    EXPECT_EQ(Tooltip_GetKeySprite(TOOLTIPKEY_BACK), FeSprite_Find("Star"));
    EXPECT_EQ(Tooltip_GetKeySprite(TOOLTIPKEY_F1), nullptr);
    TooltipPanel t;
    const char **current = Tooltip_GetCurrent();
    Tooltip_ClearLine(current);
    current[TOOLTIPKEY_BACK] = "Back";
    current[TOOLTIPKEY_F1] = "Help";
    current[TOOLTIPKEY_SELECT] = "Go";
    Tooltip_LayoutFull(&t.panel);
    // n = 3: each text takes a = (640 - 44 - 48) / 3 = 182.67.
    const float a = (640.0f - 44 - 48) / 3;
    EXPECT_FALSE(t.Icon(0)->IsHidden());
    EXPECT_FLOAT_EQ(t.Icon(0)->x, 32.0f);
    EXPECT_FLOAT_EQ(t.Text(0)->x, 40.0f); // after the 8-wide icon
    EXPECT_FLOAT_EQ(t.Text(0)->width, a + 10);
    // Without an icon the text takes the start of its slot: 40 + 182.67 = 222.67, with no 8 added.
    EXPECT_TRUE(t.Icon(1)->IsHidden()); // text but no sprite
    EXPECT_FLOAT_EQ(t.Text(1)->x, 40.0f + a);
    EXPECT_TRUE(t.Text(2)->IsHidden());
    // Two steps from the first text: 40 + 2 * 182.67 = 405.33 for the icon, and its width of 8
    // puts the text at 413.33.
    EXPECT_FLOAT_EQ(t.Icon(10)->x, 40.0f + 2 * a);
    EXPECT_FLOAT_EQ(t.Text(10)->x, 48.0f + 2 * a);
    // The cast holds because TooltipPanel makes every text gadget a TextBox.
    EXPECT_STREQ(static_cast<TextBox *>(t.Text(10))->GetText(), "Go");
    EXPECT_EQ(t.Text(0)->y, 490.0f);

    // Compact: only BACK and SELECT; texts of width 0 take 17 and move 21.
    Tooltip_LayoutCompact(&t.panel);
    // F1 still has a text in the current line, but this layout hides it and gives it no room.
    EXPECT_TRUE(t.Text(1)->IsHidden());
    EXPECT_FLOAT_EQ(t.Text(0)->x, 40.0f);
    EXPECT_FLOAT_EQ(t.Text(0)->width, 17.0f);
    // The first text starts at 40 and moves the position on by 21, to 61; the 8-wide icon then
    // puts the text at 69.
    EXPECT_FLOAT_EQ(t.Icon(10)->x, 61.0f);
    EXPECT_FLOAT_EQ(t.Text(10)->x, 69.0f);
}

TEST_F(GadgetTest, ResultMapTakesTheFourKeysThatAnswer)
{
    PanelItem item{};
    // Filled with -1 because 0 could be taken for a real result; a slot that still holds -1 was
    // not written.
    for (int32_t &r : item.resultMap) r = -1;
    Global("__map = {{'back', '3'}, {'SELECT', '9'}, {'F2', '12'}, {'F3', '1'}, {'NOPE', '2'}}");
    lua_State *L = ScriptHost_GetState();
    lua_getglobal(L, "__map");
    Tooltip_ReadResultMap(&item);
    lua_pop(L, 1);
    EXPECT_EQ(item.resultMap[TOOLTIP_RESULT_BACK], 3);
    EXPECT_EQ(item.resultMap[TOOLTIP_RESULT_SELECT], 9);
    EXPECT_EQ(item.resultMap[TOOLTIP_RESULT_F2], 12);
    EXPECT_EQ(item.resultMap[TOOLTIP_RESULT_F1], -1);
    // Counting the changed slots shows that F3 and NOPE were stored nowhere, not even in a slot
    // the checks above leave out.
    int set = 0;
    for (int32_t r : item.resultMap) set += r != -1;
    EXPECT_EQ(set, 3);
}

// The footer bar on a screen of the running front end.
class FooterBar : public ::testing::Test {
protected:
    std::unique_ptr<FrontEndFixture> fixture;
    Screen *screen = nullptr;
    Panel panel;
    // The panel points at these members without owning them. The fourth button is never named or
    // added, so the bar has to cope with its absence.
    SelectableButton buttons[4];
    PlainBox lefts[4], rights[4];
    void SetUp() override
    {
        // Engine, fixture, front end, then a screen: each step builds on the one before, and
        // TearDown undoes them in reverse.
        TestEngine_Start();
        fixture = std::make_unique<FrontEndFixture>();
        FrontEnd_Init();
        screen = ScreenStack_Push("Second");
        ASSERT_NE(screen, nullptr);
        panel.Clear();
        panel.SetName("Footer");
        // T3 and T1's edges are missing.
        for (int i = 0; i < 3; i++) {
            char name[32];
            std::snprintf(name, sizeof name, "T%d", i);
            buttons[i].SetName(name);
            // The buttons start at 100, 250 and 400, each 100 wide; the layout checks count from
            // these.
            buttons[i].SetPosition(100.0f + 150 * i, 480);
            buttons[i].SetSize(100, 20);
            panel.AddGadget(&buttons[i]);
            if (i == 1) continue;
            std::snprintf(name, sizeof name, "T%d_LeftEdge", i);
            lefts[i].SetName(name);
            lefts[i].SetSize(6, 20);
            std::snprintf(name, sizeof name, "T%d_RightEdge", i);
            rights[i].SetName(name);
            panel.AddGadget(&lefts[i]);
            panel.AddGadget(&rights[i]);
        }
        // 0 means success and is not an index: the refresh test gets it for a second panel too.
        ASSERT_EQ(screen->AddPanel(&panel), 0);
    }
    void TearDown() override
    {
        // A port may still point at this test's own panel, put there by SelectButton or
        // SetPortPanel. The screen belongs to the front end, so this comes before the shutdown.
        for (Panel *&p : screen->portPanels) p = nullptr;
        FrontEnd_Shutdown();
        fixture.reset();
        TestEngine_Stop();
    }
};

TEST_F(FooterBar, AttachSkipsMissingGadgetsAndLaysOutTwoButtonsAboutTheMiddle)
{
    TooltipBar bar;
    bar.Attach("NoSuchPanel");
    EXPECT_EQ(bar.GetPanel(), nullptr);
    bar.Attach("Footer");
    ASSERT_EQ(bar.GetPanel(), &panel);
    EXPECT_EQ(bar.Button(0), &buttons[0]);
    EXPECT_EQ(bar.Button(3), nullptr);
    EXPECT_EQ(bar.leftEdges[1], nullptr);
    EXPECT_TRUE(buttons[0].IsColourSet());
    EXPECT_EQ(buttons[0].colour >> 24, 0xFFu);
    EXPECT_EQ(panel.GetFocused(), &buttons[0]); // no T3 to focus: the first button keeps it

    // Three visible buttons stay where the script put them.
    bar.Layout();
    EXPECT_FLOAT_EQ(buttons[0].x, 100.0f);
    EXPECT_FLOAT_EQ(buttons[2].x, 400.0f);
    // The left edge ends where its button begins, 100 - 6 = 94, and the right one starts where it
    // ends, 100 + 100 = 200.
    EXPECT_FLOAT_EQ(lefts[0].x, 94.0f);
    EXPECT_FLOAT_EQ(rights[0].x, 200.0f);
    // Two: either side of x = 320.
    bar.HideButton(1);
    EXPECT_TRUE(buttons[1].IsHidden());
    bar.Layout();
    // Each button stands 53 from the middle: 320 - 53 - 100 = 167 on the left and 320 + 53 = 373
    // on the right.
    EXPECT_FLOAT_EQ(buttons[0].x, 167.0f);
    EXPECT_FLOAT_EQ(buttons[2].x, 373.0f);
    EXPECT_FLOAT_EQ(lefts[2].x, 367.0f);
    // The second argument is a gap added after the button's end: 167 + 100 + 3 = 270.
    bar.PlaceRightEdge(0, 3);
    EXPECT_FLOAT_EQ(rights[0].x, 270.0f);

    // Links skip the hidden button.
    bar.LinkButtons();
    EXPECT_EQ(buttons[0].rightId, buttons[2].id);
    EXPECT_EQ(buttons[2].leftId, buttons[0].id);
    EXPECT_EQ(buttons[0].leftId, 0u);
    bar.LinkButton(0, 2, -1, -1, 9);
    EXPECT_EQ(buttons[0].upId, buttons[2].id);
    EXPECT_EQ(buttons[0].rightId, buttons[2].id); // no button 9: kept

    // Selecting makes the bar port 0's panel; the focused button's edges light.
    bar.SelectButton(2, 0);
    EXPECT_EQ(screen->GetPortPanelRecord(0), &panel);
    EXPECT_EQ(panel.GetFocused(), &buttons[2]);
    // Selecting only moves the focus; the edges follow when the highlight is updated.
    bar.UpdateHighlight();
    EXPECT_EQ(lefts[2].GetState(), GADGET_STATE_PRESSED);
    EXPECT_EQ(rights[2].GetState(), GADGET_STATE_PRESSED);
    EXPECT_EQ(lefts[0].GetState(), GADGET_STATE_NORMAL);
    bar.SelectButton(7, 1); // no such button: nothing
    EXPECT_EQ(panel.GetFocused(), &buttons[2]);
    // With the pointer moved there too.
    screen->SetPortPanel(nullptr, 0);
    bar.SelectButton(0, 1);
    EXPECT_EQ(screen->GetPortPanelRecord(0), &panel);
    EXPECT_EQ(panel.GetFocused(), &buttons[0]);
    bar.UpdateHighlight();
    EXPECT_EQ(rights[0].GetState(), GADGET_STATE_PRESSED);
    EXPECT_EQ(rights[2].GetState(), GADGET_STATE_NORMAL);
}

// The current line: the screen's own, then port 0's panel, then its focused
// gadget, later ones overwriting; compact leaves the screen's out.
TEST_F(FooterBar, RefreshMergesScreenPanelAndFocusedGadgetLines)
{
    ScriptHost_Open();
    TooltipPanel tip;
    ASSERT_EQ(screen->AddPanel(&tip.panel), 0);
    static const char *texts[] = {"screen back", "screen select", "panel select", "button select", "panel F1"};
    // Declarators are evaluated from left to right, so if the last read got a slot, the two before
    // it did as well.
    const int32_t s = Tooltip_ReadLine(0), p = Tooltip_ReadLine(0), g = Tooltip_ReadLine(0);
    ASSERT_GE(g, 0);
    // BACK is only in the screen's line, F1 only in the panel's and SELECT in all three, so each
    // check below points to one source.
    Tooltip_GetLine(s)[TOOLTIPKEY_BACK] = texts[0];
    Tooltip_GetLine(s)[TOOLTIPKEY_SELECT] = texts[1];
    Tooltip_GetLine(p)[TOOLTIPKEY_SELECT] = texts[2];
    Tooltip_GetLine(p)[TOOLTIPKEY_F1] = texts[4];
    Tooltip_GetLine(g)[TOOLTIPKEY_SELECT] = texts[3];
    // Screen and panel need their flag set as well as the index; the button has only its index
    // set.
    screen->hasTooltipLine = 1, screen->tooltipLine = s;
    panel.hasTooltipLine = 1, panel.tooltipLine = p;
    buttons[0].tooltipLine = g;
    panel.SetFocus(&buttons[0]);
    ASSERT_EQ(screen->SetPortPanel(&panel, 0), 0);
    Tooltip_Refresh(0);
    const char **current = Tooltip_GetCurrent();
    EXPECT_STREQ(current[TOOLTIPKEY_BACK], "screen back");
    EXPECT_STREQ(current[TOOLTIPKEY_F1], "panel F1");
    EXPECT_STREQ(current[TOOLTIPKEY_SELECT], "button select");
    EXPECT_FALSE(tip.Text(TOOLTIPKEY_F1)->IsHidden());
    Tooltip_Refresh(1);
    // Seen through the pointer taken before the second refresh, which rebuilds the current line in
    // the same array. BACK goes because only the screen's line had it.
    EXPECT_EQ(current[TOOLTIPKEY_BACK], nullptr);
    EXPECT_TRUE(tip.Text(TOOLTIPKEY_F1)->IsHidden());
    EXPECT_FALSE(tip.Text(TOOLTIPKEY_SELECT)->IsHidden());
    screen->hasTooltipLine = 0;
    ScriptHost_Close();
}
