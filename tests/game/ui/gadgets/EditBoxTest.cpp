// The edit buffer and the two edit gadgets.
#include "game/ui/frontend/FrontEnd.h"
#include "game/ui/gadgets/EditableBox.h"
#include "game/ui/gadgets/Tooltip.h"
#include "tests/game/ui/gadgets/GadgetTestSupport.h"

#include <string>

namespace {
void Type(EditBuffer &b, const std::string &text)
{
    for (char c : text) b.TypeCharacter(c);
}

std::string Trimmed(const EditBuffer &b)
{
    std::string s = b.GetText();
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}
} // namespace

TEST(EditBufferTest, TypingAppliesTheCharacterRulesAndCase)
{
    struct Case {
        const char *typed, *result;
    } cases[] = {
        {"o'neil", "Oneil"},         // the apostrophe is not allowed; first letter capital, the rest small
        {"van dyke", "Van Dyke"},    // auto case: capital after a space
        {"MCDONALD", "Mcdonald"},
        {"a1-b", "Ab"},              // digits and hyphens are not allowed by default
        {"ab\bc", "Abc"},            // backspace deletes at the cursor (the space after b)
    };
    for (const Case &c : cases) {
        EditableBox box;
        box.buffer.SetEditing(true);
        Type(box.buffer, c.typed);
        EXPECT_EQ(Trimmed(box.buffer), c.result) << c.typed;
    }
}

TEST(EditBufferTest, FlagsAllowCharacterKinds)
{
    struct Case {
        uint32_t flags;
        uint8_t c;
        bool allowed;
    } cases[] = {
        {0, 'q', true},          {0, 'Q', true},       {0, '5', false},      {EDITCHAR_DIGITS, '5', true},
        {0, ' ', false},         {EDITCHAR_SPACE, ' ', true}, {EDITCHAR_UNDERSCORE, '_', true},
        {EDITCHAR_HYPHEN, '-', true}, {0, 233, false},  {EDITCHAR_ACCENTED_SMALL, 233, true},
        {EDITCHAR_ACCENTED_SMALL, 247, false}, {EDITCHAR_ACCENTED_CAPITALS, 201, true},
        {EDITCHAR_ACCENTED_CAPITALS, 215, false}, {EDITCHAR_ANY, '!', true}, {EDITCHAR_ANY, 0, false},
    };
    for (const Case &c : cases) EXPECT_EQ(EditBuffer::IsCharAllowed(c.flags, c.c), c.allowed) << c.flags << " " << (int)c.c;
}

TEST(EditBufferTest, DeleteCursorAndFixedCharacters)
{
    EditableBox box;
    EditBuffer &b = box.buffer;
    b.SetText("Abc");
    b.SetEditing(true);
    b.DeleteAtCursor(); // at position 0
    EXPECT_STREQ(b.GetText(), "Bc");

    EditBuffer f;
    f.SetText("A.BC");
    f.SetChar('.', 1);
    f.SetEditing(true);
    EXPECT_TRUE(f.CursorRight());
    EXPECT_EQ(f.cursor, 2); // the fixed full stop is skipped
    EXPECT_TRUE(f.CursorLeft());
    EXPECT_EQ(f.cursor, 0);
    f.DeleteAtCursor();
    EXPECT_STREQ(f.GetText(), "B.C"); // the text closes up past the fixed character
    f.cursor = 3;
    f.DeleteAtCursor(); // past the end: becomes a space
    EXPECT_STREQ(f.GetText(), "B.C ");
    EXPECT_EQ(f.cursor, 3);

    // The cursor stops at the last position; moving onto the end adds a space.
    EditBuffer e;
    e.SetMaxLength(3);
    e.SetText("ab");
    e.SetEditing(true);
    e.CursorRight();
    e.CursorRight();
    EXPECT_EQ(e.cursor, 2);
    EXPECT_STREQ(e.GetText(), "ab ");
    e.CursorRight();
    EXPECT_EQ(e.cursor, 2);
    // Not editing: moves report false.
    EditBuffer idle;
    EXPECT_FALSE(idle.CursorLeft());
    EXPECT_FALSE(idle.CursorRight());
    EXPECT_FALSE(idle.NextChar());
}

TEST(EditBufferTest, CyclingSkipsWhatIsNotAllowed)
{
    struct Case {
        uint32_t flags;
        char start;
        bool up;
        char result;
    } cases[] = {
        {EDITCHAR_DIGITS, 'Z', true, 'a'},
        {EDITCHAR_DIGITS, 'z', true, '0'}, // wraps through 255 and 0
        {EDITCHAR_DIGITS, '0', false, 'z'},
        {0, 'a', false, 'Z'},
    };
    for (const Case &c : cases) {
        EditBuffer b;
        b.SetCharFlags(c.flags);
        b.SetEditing(true);
        b.display[0] = c.start;
        EXPECT_TRUE(c.up ? b.NextChar() : b.PreviousChar());
        EXPECT_EQ(b.display[0], c.result) << c.start;
    }
    // With auto case a position after a space cycles through capitals.
    EditableBox box;
    box.buffer.SetEditing(true);
    Type(box.buffer, "a b");
    box.buffer.cursor = 2;
    box.buffer.NextChar();
    EXPECT_STREQ(box.buffer.GetText(), "A C ");
}

TEST(EditBufferTest, LengthsEditingAndCancel)
{
    EditBuffer b;
    b.SetMaxLength(40);
    EXPECT_EQ(b.maxLength, EDITBUFFER_MAX_LENGTH);
    b.SetMaxLength(5);
    b.SetText("Longer name");
    EXPECT_STREQ(b.GetText(), "Long");
    b.SetText("Five5");
    EXPECT_STREQ(b.GetText(), "Five5");
    EXPECT_FALSE(b.CancelEdit());
    b.SetEditing(true);
    EXPECT_STREQ(EditBuffer_GetSaveBuffer(), "Five5");
    b.SetText("X   ");
    EXPECT_TRUE(b.CancelEdit());
    EXPECT_STREQ(b.GetText(), "Five5");
    EXPECT_EQ(b.editing, 0);
    b.SetEditing(true);
    b.SetText("X   ");
    b.SetEditing(false);
    EXPECT_STREQ(b.GetText(), "X"); // trailing spaces go
    EditBuffer empty;
    empty.SetEditing(true);
    EXPECT_STREQ(empty.GetText(), " ");
    // A width of 0 or less cuts nothing.
    b.SetText("Abcd");
    b.FitWidth(nullptr, 0.0f);
    b.FitWidth(nullptr, -3.0f);
    EXPECT_STREQ(b.GetText(), "Abcd");
    // The cursor character is left out in the second half of each blink.
    b.SetEditing(true);
    b.cursor = 2;
    EXPECT_EQ(b.HiddenCursorAt(true, 100), -1);
    EXPECT_EQ(b.HiddenCursorAt(true, 300), 2);
    EXPECT_EQ(b.HiddenCursorAt(false, 300), -1);
}

TEST_F(GadgetTest, EditBoxPressTypeBackAndClaims)
{
    static int backs = 0;
    EditableBox box;
    box.SetText("Rovers");
    box.LoadEditText();
    box.backCallback = [](EditableBox *) { backs++; };
    EXPECT_FALSE(box.ClaimsInput(EDITBOX_CLAIM_BACK));
    EXPECT_FALSE(box.OnBack()); // not editing: the screen goes back
    EXPECT_EQ(backs, 1);
    box.Press();
    EXPECT_TRUE(box.IsEditing());
    EXPECT_EQ(FrontEnd_IsTextEditing(), 1);
    EXPECT_TRUE(box.ClaimsInput(EDITBOX_CLAIM_BACK));
    EXPECT_TRUE(box.ClaimsInput(EDITBOX_CLAIM_F2));
    EXPECT_FALSE(box.ClaimsInput(4));
    for (char c : std::string("city")) FrontEnd_PushChar(c);
    for (int i = 0; i < 4; i++) box.UpdateFocused();
    EXPECT_STREQ(box.buffer.GetText(), "Cityrs"); // typing replaces in place
    EXPECT_TRUE(box.OnDelete());
    EXPECT_TRUE(box.OnBack()); // cancels the edit and keeps the screen
    EXPECT_EQ(backs, 2);
    EXPECT_STREQ(box.buffer.GetText(), "Rovers");
    EXPECT_FALSE(box.OnDelete());
    EXPECT_FALSE(box.OnLeftPressed());
    box.Press();
    box.Press(); // select again ends the edit and keeps the text
    EXPECT_FALSE(box.IsEditing());
    EXPECT_EQ(FrontEnd_IsTextEditing(), 0);
    EXPECT_TRUE(box.IsEditBox());
}

TEST_F(GadgetTest, EditableSettingButtonEditsItsValueAndTooltipsFollow)
{
    static int ends = 0;
    EditableSettingButton b;
    b.AddItem("Alpha");
    b.AddItem("Beta");
    b.SetEditEndCallback([](EditableSettingButton *) { ends++; });
    b.StepRight();
    EXPECT_STREQ(b.editBox.buffer.GetText(), "Beta");
    EXPECT_EQ(b.editedItem, -1);
    b.Press();
    EXPECT_TRUE(b.IsEditing());
    EXPECT_TRUE(b.OnRightPressed()); // the edit box takes the directions while editing
    b.editBox.buffer.TypeCharacter('x');
    b.Press();
    EXPECT_FALSE(b.IsEditing());
    EXPECT_STREQ(b.savedName, "Bxta");
    EXPECT_EQ(b.edited, 1);
    EXPECT_EQ(b.editedItem, 1);
    EXPECT_FALSE(b.OnBack());
    EXPECT_EQ(ends, 1);

    // The tooltip line changes in place; a gadget without a line is left alone.
    EditableBox_UpdateTooltips(&b.editBox);
    Key(b.editBox, "tooltips", "{{'SELECT', 'PLAY'}}");
    const int32_t line = b.editBox.GetTooltipLine();
    ASSERT_GE(line, 0);
    b.editBox.Press();
    EditableBox_UpdateTooltips(&b.editBox);
    const char **entries = Tooltip_GetLine(line);
    ASSERT_NE(entries, nullptr);
    EXPECT_NE(entries[TOOLTIPKEY_SELECT], nullptr);
    EXPECT_NE(entries[TOOLTIPKEY_BACK], nullptr);
    EXPECT_NE(entries[TOOLTIPKEY_F2], nullptr);
    b.editBox.Press();
    EditableBox_UpdateTooltips(&b.editBox);
    EXPECT_EQ(entries[TOOLTIPKEY_BACK], nullptr);
    EXPECT_EQ(entries[TOOLTIPKEY_F2], nullptr);
    EXPECT_NE(entries[TOOLTIPKEY_SELECT], nullptr);
}
