#include "game/devtools/ValueMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/math/MathFunctions.h"
#include "game/ui/menu/PadMap.h"
#include "tests/support/TestEngine.h"

namespace {

class ValueMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestEngine_Start();
        ValueMenu_Init();
    }
    void TearDown() override
    {
        ValueMenu_DeInit();
        TestEngine_Stop();
    }

    static std::vector<std::string> Lines()
    {
        // Text that ends in a newline gives one extra empty entry: "a\nb\n" becomes "a", "b" and
        // "".
        std::vector<std::string> lines;
        std::string text = ValueMenu_Format(), line;
        for (char c : text) {
            if (c == '\n') {
                lines.push_back(line);
                line.clear();
            } else {
                line += c;
            }
        }
        lines.push_back(line); // after the final newline: empty
        return lines;
    }
};

TEST_F(ValueMenuTest, FortyRowsShowTwentyEightWithTheCursorMark)
{
    static const char *names[40];
    std::vector<std::string> storage;
    // The names array keeps pointers into these strings. Without the reserve, a growing vector
    // would move the strings and leave earlier pointers dangling.
    storage.reserve(40);
    for (int i = 0; i < 40; ++i) {
        storage.push_back("row" + std::to_string(i));
        names[i] = storage.back().c_str();
    }
    ValueMenu menu;
    // The fifth argument goes with the kind of row array: 4 for plain names here, 24 for
    // ValueMenuItem rows in the next test.
    ValueMenu_SetupMenu(&menu, "Rows", names, 40, 4, 0);
    EXPECT_EQ(menu.visibleRows, 28);
    menu.selected = 2;
    ValueMenu_Push(&menu);

    std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 1u + 28u + 1u);
    EXPECT_EQ(lines[0].size(), 80u);
    EXPECT_EQ(lines[0].substr(0, 6), "=Rows ");
    EXPECT_EQ(lines[1], "  row0");
    EXPECT_EQ(lines[3], ">>row2");
    // The name of five characters is filled up to eight, after the two of the cursor mark; "row0"
    // already has four and gets no padding.
    EXPECT_EQ(lines[28], "  row27   ") << "names padded to a multiple of four";
    EXPECT_EQ(lines[29], "");
}

TEST_F(ValueMenuTest, ValueRowsPadTheNameAndShowTheValueOrATilde)
{
    int32_t n = -7;
    float f = 0.5f;
    ValueMenuItem items[3] = {
        {"speed", ValueMenu_EditFloat, &f, {0, 0}, ValueMenu_FormatFloat},
        {"count", ValueMenu_EditS32, nullptr, {0, 0}, ValueMenu_FormatS32},
        {"n", ValueMenu_EditS32, &n, {0, 0}, ValueMenu_FormatS32},
    };
    ValueMenu menu;
    ValueMenu_SetupMenu(&menu, "V", items, 3, 24, 0);
    ValueMenu_Push(&menu);
    std::vector<std::string> lines = Lines();
    // "speed" is padded from 5 to 8 characters and one space separates it from the value, which
    // makes four spaces. "n" is padded from 1 to 4 and also ends up with four.
    EXPECT_EQ(lines[1], ">>speed    0.5000");
    // A row whose value pointer is null shows a tilde in place of a number.
    EXPECT_EQ(lines[2], "  count    ~");
    EXPECT_EQ(lines[3], "  n    -7");
}

TEST_F(ValueMenuTest, LongRowsAreCutAtTheLineWidth)
{
    std::string longName(200, 'a');
    const char *names[1] = {longName.c_str()};
    ValueMenu menu;
    ValueMenu_SetupMenu(&menu, "L", names, 1, 4, 0);
    ValueMenu_Push(&menu);
    // The two characters of the cursor mark count towards the 80, so 78 of the 200 letters remain.
    EXPECT_EQ(Lines()[1].size(), 80u);
}

TEST_F(ValueMenuTest, EditorsWrapInTheirWidthAndTakeTheLastHeldModifier)
{
    // Builds one record: a negative action leaves nothing pressed, and the held list only sets
    // flags, so its order is lost.
    auto pad = [](int action, std::initializer_list<int> held) {
        PadActionRecord p{};
        if (action >= 0) p.pressed[action] = 1;
        for (int h : held) p.held[h] = 1;
        return p;
    };
    uint8_t u8 = 0;
    // Action 3 steps down, 2 steps up, and holding 5 makes the step 1. In eight bits 0 - 1 wraps
    // to 255, and 127 + 1 wraps to -128 in the signed case.
    PadActionRecord down5 = pad(3, {5});
    ValueMenu_EditU8(&u8, &down5);
    EXPECT_EQ(u8, 255);

    int8_t s8 = 127;
    PadActionRecord up5 = pad(2, {5});
    ValueMenu_EditS8(&s8, &up5);
    EXPECT_EQ(s8, -128);

    int32_t s32 = 0;
    PadActionRecord up56 = pad(2, {5, 6, 4}); // 4 comes after 5 and 6: 1000
    ValueMenu_EditS32(&s32, &up56);
    EXPECT_EQ(s32, 1000);

    // Holding 13 makes the step 100000, so down from 1000 gives -99000.
    PadActionRecord both = pad(2, {13});
    both.pressed[3] = 1; // down wins
    ValueMenu_EditS32(&s32, &both);
    EXPECT_EQ(s32, 1000 - 100000);

    PadActionRecord none = pad(2, {});
    ValueMenu_EditS32(&s32, &none);
    EXPECT_EQ(s32, 1000 - 100000) << "no modifier, no step";

    int32_t flag = 0;
    PadActionRecord up7 = pad(2, {7});
    ValueMenu_EditBool(&flag, &up7);
    EXPECT_EQ(flag, 1);

    float f = 1.0f;
    PadActionRecord down11 = pad(3, {11});
    ValueMenu_EditFloat(&f, &down11);
    EXPECT_FLOAT_EQ(f, 0.99f);
}

TEST_F(ValueMenuTest, Formatters)
{
    int8_t s8 = -3;
    uint16_t u16 = 65535;
    uint32_t hex = 0xBEEF;
    int64_t big = int64_t{1} << 40;
    int32_t yes = 5;
    float f = 2.0f;
    Vector4 v{1, 2, 3, 4};
    const void *null = nullptr;
    const char *text = "abcdefghijklmnopqrstuvwxyz";
    struct Case {
        ValueMenuFormatter format;
        const void *value;
        const char *expect;
    };
    const Case cases[] = {
        {ValueMenu_FormatS8, &s8, "-3"},
        {ValueMenu_FormatU16, &u16, "65535"},
        {ValueMenu_FormatHex32, &hex, "$beef"},
        {ValueMenu_FormatS64, &big, "1099511627776"},
        {ValueMenu_FormatBool, &yes, "TRUE"},
        {ValueMenu_FormatFloat, &f, "2.0000"},
        {ValueMenu_FormatVector, &v, "(1.000000,2.000000,3.000000)[4.000000]"},
        {ValueMenu_FormatPointer, &null, "NULL"},
        {ValueMenu_FormatShortText, text, "abcdefghijklmno"},
    };
    for (const Case &c : cases) {
        char out[VALUEMENU_VALUE_TEXT];
        c.format(out, sizeof out, c.value);
        EXPECT_STREQ(out, c.expect);
    }
}

TEST_F(ValueMenuTest, StackPushPopAndTheVectorEditor)
{
    const char *names[1] = {"a"};
    ValueMenu root, first;
    ValueMenu_SetupMenu(&root, "Root", names, 1, 4, 0);
    ValueMenu_SetupMenu(&first, "First", names, 1, 4, 0);
    ValueMenu_SetRoot(&root);
    ValueMenu_Push(&root);
    ValueMenu_Push(&first);
    // A pushed menu is linked to the one below it, so the list runs from the top down to the root,
    // whose link stays null.
    EXPECT_EQ(first.next, &root);
    EXPECT_EQ(root.next, nullptr) << "the root is never linked over";

    Vector4 a{1, 2, 3, 4}, b{5, 6, 7, 8};
    ValueMenu_EditVector4(&a);
    ValueMenu_EditVector4(&b);
    std::vector<std::string> lines = Lines();
    EXPECT_EQ(lines[0].substr(0, 13), "=Vector4 Edit");
    EXPECT_EQ(lines[1], ">>x    5.0000") << "each call edits the vector it is given";
    EXPECT_EQ(lines[4], "  w    8.0000");

    // Enabled by hand so that the last check shows the empty stack switching it off. The first pop
    // already reaches "First", which means the two vector edits put only one menu on the stack.
    ValueMenu_SetEnabled(1);
    ValueMenu_Pop();
    EXPECT_EQ(ValueMenu_GetTop(), &first);
    ValueMenu_Pop();
    ValueMenu_Pop();
    EXPECT_EQ(ValueMenu_GetTop(), nullptr);
    EXPECT_FALSE(ValueMenu_IsEnabled()) << "an empty stack disables the library";
}

} // namespace
