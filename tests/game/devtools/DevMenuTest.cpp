/*
 * Drives the developer menu through its public calls and checks what lands in the edited
 * variables, the selection and the row texts. A test builds items over local variables, wraps them
 * in a menu, makes it current and visible, and feeds it one hand-filled pad record per
 * DevMenu_Update. The current menu, its visibility and the allocations behind the menus are
 * global, so the fixture opens the menu system before a test and closes it afterwards. Items keep
 * pointers to the variables they edit, so those variables have to outlive the updates.
 */
#include "game/devtools/DevMenu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "game/ui/menu/PadMap.h"
#include "tests/support/ActionScene.h"
#include "tests/support/TestEngine.h"

namespace {

class DevMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestEngine_Start();
        DevMenu_Open();
    }
    void TearDown() override
    {
        DevMenu_Close();
        TestEngine_Stop();
    }

    // Builds one frame of input from action numbers: `pressed` holds what went down in this frame,
    // `held` the modifiers. Everything not listed stays zero because the record is
    // value-initialised.
    static PadActionRecord Pad(std::initializer_list<int> pressed, std::initializer_list<int> held = {})
    {
        PadActionRecord pad{};
        for (int a : pressed) pad.pressed[a] = 1;
        for (int a : held) pad.held[a] = 1;
        return pad;
    }

    // A one-row menu over `item`, current and visible.
    DevMenu OneRow(const DevMenuItem &item)
    {
        // Callers pass temporaries that are gone before Press runs, so they rely on DevMenu_Build
        // keeping its own copy of the row.
        DevMenu menu = DevMenu_Build("Edit", nullptr, nullptr, &item, 1);
        return menu;
    }

    // Sets the current menu and visibility again before the update, so an earlier press that hid
    // the menu or moved to another one cannot affect this one. A test that wants to see where the
    // previous press led must call DevMenu_Update directly.
    void Press(DevMenu *menu, std::initializer_list<int> pressed, std::initializer_list<int> held = {})
    {
        DevMenu_SetCurrent(menu);
        DevMenu_SetVisible(1);
        PadActionRecord pad = Pad(pressed, held);
        DevMenu_Update(&pad);
    }

    static std::string Row(const DevMenuItem &item)
    {
        char text[256];
        DevMenu_FormatRow(&item, text, sizeof text);
        return text;
    }
};

// Indices into PadActionRecord::pressed. The modifiers in `held` are written as plain numbers in
// the tests; UP or DOWN without one moves the selection, with one it edits the row.
constexpr int UP = 2, DOWN = 3, BACK = 0, ACTIVATE = 1, VISIBLE = 8;

// Ints and floats stop at their bounds, while an angle that would leave its range keeps its old
// value: 359.5 degrees stays 359.5 instead of becoming 360. The modifier sets the step, and for a
// float the width of the range does too: with 6 held, 0 becomes 0.01 in a range of 0 to 1 but 1 in
// a range of 0 to 10. The unsigned row going down from 0 ends at 100, as wrapped unsigned
// arithmetic gives a huge number that the upper bound then catches.
TEST_F(DevMenuTest, NumericEditsStepClampAndRefuse)
{
    struct Case {
        const char *what;
        int kind; // 0 int, 1 float, 2 angle (degrees), 3 unsigned
        float start, minimum, maximum;
        int action, modifier;
        float expect;
    };
    const Case cases[] = {
        {"int held 6 clamps to the top", 0, 0, 0, 1, UP, 6, 1},
        {"int held 4 steps 1000", 0, 5, -5000, 5000, DOWN, 4, -995},
        {"int held 10 before 11", 0, 0, 0, 1e6f, UP, 10, 10000},
        {"float narrow range steps a hundredth", 1, 0, 0, 1, UP, 6, 0.01f},
        {"float wide range steps whole", 1, 0, 0, 10, UP, 6, 1},
        {"float clamps at the bottom", 1, 0.05f, 0, 10, DOWN, 5, 0},
        {"angle past 360 keeps its value", 2, 359.5f, 0, 0, UP, 6, 359.5f},
        {"angle inside steps", 2, 10, 0, 0, DOWN, 7, 0},
        {"unsigned below zero lands on the top", 3, 0, 0, 100, DOWN, 5, 100},
        {"unsigned steps up", 3, 3, 0, 100, UP, 6, 13},
    };
    for (const Case &c : cases) {
        int32_t i = static_cast<int32_t>(c.start);
        // Runs for the signed kinds as well, so no case may start at -1 or below: converting such
        // a float to uint32_t is undefined. The bounds may be negative, because they are cast
        // inside the switch for their own kind.
        uint32_t u = static_cast<uint32_t>(c.start);
        float f = c.start;
        // Cases give angles in degrees but the item edits radians, so the value is scaled by
        // pi/180 here and back by 180/pi before the comparison. The tolerance of 1e-3 absorbs the
        // rounding of that round trip.
        float angle = c.start * 0.017453292f;
        DevMenuItem item;
        switch (c.kind) {
        case 0: item = DevMenu_ItemInt("v", &i, static_cast<int32_t>(c.minimum), static_cast<int32_t>(c.maximum)); break;
        case 1: item = DevMenu_ItemFloat("v", &f, c.minimum, c.maximum); break;
        case 2: item = DevMenu_ItemAngle("v", &angle); break;
        default: item = DevMenu_ItemUnsigned("v", &u, static_cast<uint32_t>(c.minimum), static_cast<uint32_t>(c.maximum)); break;
        }
        DevMenu menu = OneRow(item);
        Press(&menu, {c.action}, {c.modifier});
        float got = c.kind == 0 ? static_cast<float>(i)
                    : c.kind == 1 ? f
                    : c.kind == 2 ? angle * 57.29578f
                                  : static_cast<float>(u);
        EXPECT_NEAR(got, c.expect, 1e-3f) << c.what;
    }
}

// Toggle, three-state and choice rows wrap round, whereas colour channels clamp.
TEST_F(DevMenuTest, ToggleThreeStateChoiceAndColourEdits)
{
    int32_t toggle = 0, three = 0, index = 0;
    DevMenuChoiceList *list = DevMenu_NewChoiceList(&index, 3);
    ASSERT_NE(list, nullptr);
    uint32_t colour = 0x80FF0010u;

    DevMenu t = OneRow(DevMenu_ItemToggle("t", &toggle));
    Press(&t, {DOWN}, {5});
    EXPECT_EQ(toggle, 1);

    DevMenu s = OneRow(DevMenu_ItemThreeState("s", &three));
    std::vector<int> ups, downs;
    for (int n = 0; n < 3; ++n) {
        Press(&s, {UP}, {5});
        ups.push_back(three);
    }
    // The three ups have brought the value back to 0, so the downs start from the same state and
    // walk the cycle backwards: 2, 1, 0.
    for (int n = 0; n < 3; ++n) {
        Press(&s, {DOWN}, {5});
        downs.push_back(three);
    }
    EXPECT_EQ(ups, (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(downs, (std::vector<int>{2, 1, 0}));

    DevMenu c = OneRow(DevMenu_ItemChoice("c", list));
    // Down from index 0 of three choices wraps to 2, and up from 2 wraps to 0.
    Press(&c, {DOWN}, {5});
    EXPECT_EQ(index, 2);
    Press(&c, {UP}, {5});
    EXPECT_EQ(index, 0);

    DevMenu k = OneRow(DevMenu_ItemColour("k", &colour));
    // On a colour row 5, 6 and 7 pick the channel, and 10 and 11 set the size of the step. Here
    // byte 0 goes from 0x10 (16) to 36, which is 0x24, and the other bytes must stay as they are.
    Press(&k, {UP}, {6, 10}); // byte 0 +20
    EXPECT_EQ(colour, 0x80FF0024u);
    Press(&k, {UP}, {5}); // byte 2 (red) already 255: clamped
    EXPECT_EQ(colour, 0x80FF0024u);
    Press(&k, {DOWN}, {7, 11}); // alpha -200: clamped at 0
    EXPECT_EQ(colour, 0x00FF0024u);
    Press(&k, {UP}, {10}); // no channel chosen: no change
    EXPECT_EQ(colour, 0x00FF0024u);
}

TEST_F(DevMenuTest, SelectionWrapsPastHeadingsAndStaysVisible)
{
    int32_t v = 0;
    std::vector<DevMenuItem> items;
    items.push_back(DevMenu_ItemHeading("Top"));
    for (int n = 0; n < 18; ++n) items.push_back(DevMenu_ItemInt("v", &v, 0, 9));
    items.push_back(DevMenu_ItemHeading("Bottom"));
    DevMenu menu = DevMenu_Build("List", nullptr, nullptr, items.data(), static_cast<int32_t>(items.size()));
    // Rows 0 and 19 are headings and 1 to 18 can be selected, so starting on row 1 makes one press
    // up cross both headings.
    menu.selected = 1;

    Press(&menu, {UP}); // from row 1 past the top heading to the wrap, past the bottom heading
    EXPECT_EQ(menu.selected, 18);
    // The window shows 13 rows, so with row 18 at its bottom the first visible row is 6. After the
    // press down, row 1 lies above that window and becomes its top row.
    EXPECT_EQ(menu.firstVisible, 18 - 12);
    Press(&menu, {DOWN});
    EXPECT_EQ(menu.selected, 1);
    EXPECT_EQ(menu.firstVisible, 1);
    EXPECT_EQ(v, 0) << "moving never edits";

    // Every row a heading: gives up and rests on one.
    DevMenuItem headings[2] = {DevMenu_ItemHeading("a"), DevMenu_ItemHeading("b")};
    DevMenu all = DevMenu_Build("H", nullptr, nullptr, headings, 2);
    // With nothing selectable the search for the next row must still end. The result is checked
    // just for being a valid index, not for a particular row.
    Press(&all, {DOWN});
    EXPECT_GE(all.selected, 0);
    EXPECT_LT(all.selected, 2);
}

// The callbacks are lambdas without captures, so they can count only through variables with static
// storage. The test sets both back to zero because the values outlast it.
int g_backCalls = 0;
int g_actionCalls = 0;

TEST_F(DevMenuTest, BackActivateAndVisibility)
{
    g_backCalls = g_actionCalls = 0;
    DevMenuItem leaf = DevMenu_ItemAction("go", [] { ++g_actionCalls; });
    DevMenu child = DevMenu_Build("Child", nullptr, nullptr, &leaf, 1);
    DevMenuItem rows[1] = {DevMenu_ItemSubMenu("child", &child)};
    DevMenu root = DevMenu_Build("Root", nullptr, nullptr, rows, 1);
    // The parent link is set last because the two menus refer to each other: the root's row needs
    // the child's address, and the child needs the root's.
    child.parent = &root;

    Press(&root, {ACTIVATE});
    EXPECT_EQ(*DevMenu_GetCurrentSlot(), &child);
    // Updates directly from here, since Press would make a menu current itself and hide where the
    // activation led.
    PadActionRecord pad = Pad({ACTIVATE});
    DevMenu_Update(&pad);
    EXPECT_EQ(g_actionCalls, 1);
    pad = Pad({BACK});
    DevMenu_Update(&pad);
    EXPECT_EQ(*DevMenu_GetCurrentSlot(), &root);

    // No parent, no callback: hidden, framework still open.
    Press(&root, {BACK});
    EXPECT_FALSE(DevMenu_IsVisible());
    EXPECT_TRUE(DevMenu_IsOpen());

    DevMenu withBack = DevMenu_Build("B", nullptr, [] { ++g_backCalls; }, rows, 1);
    // A back callback takes the place of hiding, so the menu is still visible afterwards.
    Press(&withBack, {BACK});
    EXPECT_EQ(g_backCalls, 1);
    EXPECT_TRUE(DevMenu_IsVisible());

    // Action 8 flips visibility and, when it hides, nothing else happens.
    Press(&root, {VISIBLE, ACTIVATE});
    EXPECT_FALSE(DevMenu_IsVisible());
    EXPECT_EQ(*DevMenu_GetCurrentSlot(), &root);
}

TEST_F(DevMenuTest, RowTexts)
{
    float f = 1.5f, angle = 3.14159265f / 2;
    // 7 is none of the three states and must give the error text instead of a name.
    int32_t on = 1, three = 7, i = -4, index = 1;
    uint32_t colour = 0x04030201u;
    int16_t ids[2] = {11, 22};
    DevMenuChoiceList *list = DevMenu_NewChoiceList(&index, 2);
    // The first name given to a choice stays, and an index outside the two choices is ignored, so
    // the row reads "Second (1)".
    DevMenu_SetChoiceName(list, 1, "Second");
    DevMenu_SetChoiceName(list, 1, "Ignored");
    DevMenu_SetChoiceName(list, 5, "Outside");
    // Made by hand from a heading: the pointer leads to an array of 16-bit ids and `second` is the
    // index into it, so the row shows ids[1], which is 22.
    DevMenuItem anim16 = DevMenu_ItemHeading("");
    anim16.kind = DEVMENU_ANIM16;
    std::strcpy(anim16.label, "Id");
    anim16.value.pointer = ids;
    anim16.second = 1;

    struct Case {
        DevMenuItem item;
        const char *text;
    };
    // For the colour 0x04030201 the text takes R from byte 2, G from byte 0, B from byte 1 and A
    // from byte 3.
    const Case cases[] = {
        {DevMenu_ItemHeading("Title"), "Title"},
        {DevMenu_ItemFloat("Speed", &f, 0, 10), "Speed = 1.500000"},
        {DevMenu_ItemToggle("Flag", &on), "Flag = ON"},
        {DevMenu_ItemThreeState("Three", &three), "Three = ERROR!!!"},
        {DevMenu_ItemInt("Int", &i, -10, 10), "Int = -4"},
        {DevMenu_ItemAngle("Turn", &angle), "Turn = 90.000000 deg"},
        {DevMenu_ItemColour("Col", &colour), "Col = R3, G1, B2, A4"},
        {DevMenu_ItemChoice("Pick", list), "Pick = Second (1)"},
        {anim16, "Id = 22"},
    };
    for (const Case &c : cases) EXPECT_EQ(Row(c.item), c.text);
}

// Thirteen rows fit and need no bar. With fourteen, the thumb covers 13/14 of a track 258 long
// that starts at 121: 239.57 + 121 is cut to 360. Scrolling by one row moves its top by 258/14, to
// 139.43, cut to 139.
TEST_F(DevMenuTest, ScrollBarFromFourteenRows)
{
    int32_t v = 0;
    std::vector<DevMenuItem> items(14, DevMenu_ItemInt("v", &v, 0, 1));
    DevMenu thirteen = DevMenu_Build("13", nullptr, nullptr, items.data(), 13);
    DevMenu fourteen = DevMenu_Build("14", nullptr, nullptr, items.data(), 14);
    int32_t top = 0, bottom = 0;
    EXPECT_FALSE(DevMenu_GetScrollThumb(&thirteen, &top, &bottom));
    ASSERT_TRUE(DevMenu_GetScrollThumb(&fourteen, &top, &bottom));
    EXPECT_EQ(top, 121);
    EXPECT_EQ(bottom, static_cast<int32_t>(121 + 13.0f / 14 * 258));
    fourteen.firstVisible = 1;
    DevMenu_GetScrollThumb(&fourteen, &top, &bottom);
    EXPECT_EQ(top, static_cast<int32_t>(1.0f / 14 * 258 + 121));
}

TEST_F(DevMenuTest, BuildersClampAndCloseFreesEverything)
{
    int32_t i = 50;
    uint32_t u = 0;
    float angle = 7.0f; // about 401 degrees
    // The returned items are dropped because building one already clamps the variable behind it:
    // 50 becomes 10, 0 becomes 5 and 401 degrees become 360.
    DevMenu_ItemInt("i", &i, 0, 10);
    DevMenu_ItemUnsigned("u", &u, 5, 9);
    DevMenu_ItemAngle("a", &angle);
    EXPECT_EQ(i, 10);
    EXPECT_EQ(u, 5u);
    EXPECT_NEAR(angle * 57.29578f, 360.0f, 1e-3f);

    // Opening again keeps what is built; closing frees it (the leak check
    // of the sanitised build sees the rest).
    DevMenuItem row = DevMenu_ItemHeading("x");
    DevMenu menu = DevMenu_Build("Kept", nullptr, nullptr, &row, 1);
    DevMenu_Open();
    EXPECT_STREQ(menu.title, "Kept");
    // One close ends the session although the menus were opened twice, so opens are not counted.
    // TearDown closes once more, which has to be tolerated.
    DevMenu_Close();
    EXPECT_FALSE(DevMenu_IsOpen());
    EXPECT_EQ(DevMenu_NewChoiceList(&i, 2), nullptr) << "nothing is allocated while closed";
}

TEST(DevMenuAnimTest, AnimationRowsStepBySlotWithinTheRange)
{
    ActionBank bank;
    ASSERT_TRUE(bank.loaded);
    DevMenu_Open();
    int32_t id = ActionBank::Anim(ACTIONBANK_RATE);
    // The range runs from STEP to KICK, and the starting id lies outside it, so building the item
    // moves the id to KICK. Later edits behave differently: a step that would leave the range is
    // refused, not clamped.
    DevMenuItem item = DevMenu_ItemAnim("anim", &id, ACTIONBANK_STEP, ACTIONBANK_KICK);
    EXPECT_EQ(id, ActionBank::Anim(ACTIONBANK_KICK)) << "a slot past the range takes the nearer bound";

    DevMenu menu = DevMenu_Build("A", nullptr, nullptr, &item, 1);
    DevMenu_SetCurrent(&menu);
    DevMenu_SetVisible(1);
    PadActionRecord pad{};
    pad.pressed[DOWN] = 1;
    pad.held[5] = 1;
    DevMenu_Update(&pad);
    EXPECT_EQ(id, ActionBank::Anim(ACTIONBANK_TURN));
    // The pressed DOWN stays set in the record and counts again at the next update, so just the
    // modifier is exchanged.
    pad.held[5] = 0;
    pad.held[6] = 1; // ten slots down: outside, so no change
    DevMenu_Update(&pad);
    EXPECT_EQ(id, ActionBank::Anim(ACTIONBANK_TURN));
    // There is no fixture here, so the test has to close what it opened.
    DevMenu_Close();
}

} // namespace
