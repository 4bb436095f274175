/*
 * Tests the text edit boxes by pressing scripted keys and reading back the text, cursor, selection
 * and clipboard. Type turns text into keys, Tap presses and releases one key over two calls to
 * Step, and Step runs the keyboard, then the boxes, then the clock. SetUp makes one active box of
 * 16 by 3, and the pool holds two, so a test can add one more. Active boxes all listen to the same
 * keyboard, so tests that type into a second box first make the fixture's box inactive.
 */
#include "tests/Core/input/InputFixture.h"

#include "Core/input/TextEdit.h"

#include <string>
#include <vector>

namespace {

// The callbacks are lambdas that capture nothing, so they report through these globals. SetUp
// resets them, or counts would carry over from one test to the next.
int g_changes = 0;
int g_enters = 0;
int g_tabs = 0;
std::string g_enteredText;

class TextEditTest : public InputTest {
protected:
    TextEditBox *box = nullptr;
    void SetUp() override
    {
        InputTest::SetUp();
        g_changes = g_enters = g_tabs = 0;
        g_enteredText.clear();
        Keyboard_Init(nullptr);
        TextEdit_Init(nullptr);
        box = Make(16, 3, 0);
    }
    // A created box starts inactive and would take no keys, so it is activated here. The check is
    // EXPECT because a googletest ASSERT cannot be used in a function that returns a value; the
    // null return then avoids using the missing box.
    TextEditBox *Make(int32_t width, int32_t rows, int32_t flags)
    {
        TextEditBox *b = TextEdit_Create(width, rows, flags, [](TextEditBox *) { g_tabs++; });
        EXPECT_NE(b, nullptr);
        if (!b) return nullptr;
        TextEdit_SetInactive(b, 0);
        TextEdit_SetChangeCallback(b, [](TextEditBox *) { g_changes++; });
        TextEdit_SetEnterCallback(b, [](TextEditBox *bx) {
            g_enters++;
            // The callback runs before Enter clears row 0, so the entered text can still be read
            // here.
            g_enteredText = TextEdit_GetLine(bx, 0);
        });
        return b;
    }
    // The keyboard has to be read first, or the box would act on the keys of the previous step.
    // The clock moves last, so a key is handled at the time it went down.
    void Step(uint64_t ms = 10)
    {
        Keyboard_Update();
        TextEdit_Update();
        OsClock_AdvanceFake(ms);
    }
    void Tap(int32_t key)
    {
        InputScripted_SetKey(key, 1);
        Step();
        // The step with the key up is needed so that tapping the same key again counts as a new
        // press.
        InputScripted_SetKey(key, 0);
        Step();
    }
    void Type(const char *text)
    {
        for (const char *p = text; *p; p++) {
            int32_t key = 0;
            int shift = 0;
            // Searches the key codes for the first one that gives the character, trying it without
            // shift first. Code 0 is left out because key == 0 means not found. Where two keys
            // give the same character, such as a digit on the keypad, the lower code wins.
            for (int k = 1; k < 212 && !key; k++) {
                if (Keyboard_KeyToChar(k, 0, 0) == (unsigned char)*p) key = k;
                else if (Keyboard_KeyToChar(k, 1, 0) == (unsigned char)*p) {
                    key = k;
                    shift = 1;
                }
            }
            ASSERT_NE(key, 0) << *p;
            // Shift goes down without a step of its own, so the same keyboard read sees both it
            // and the key.
            if (shift) InputScripted_SetKey(KEY_LEFT_SHIFT, 1);
            Tap(key);
            if (shift) InputScripted_SetKey(KEY_LEFT_SHIFT, 0);
        }
    }
    void With(int32_t modifier, int32_t key)
    {
        // The modifier is held for a full step before the key goes down and is let go only after
        // the key is up.
        InputScripted_SetKey(modifier, 1);
        Step();
        Tap(key);
        InputScripted_SetKey(modifier, 0);
        Step();
    }
    std::string Line(int32_t row = 0) { return TextEdit_GetLine(box, row); }
    int32_t Cursor() { return TextEdit_GetState(box).cursor; }
};

TEST_F(TextEditTest, TypesWithShiftAndCapsLock)
{
    Type("Hi 5!");
    EXPECT_EQ(Line(), "Hi 5!");
    EXPECT_EQ(Cursor(), 5);
    InputScripted_SetCapsLock(1);
    Tap(KEY_A);
    Tap(KEY_1);
    EXPECT_EQ(Line(), "Hi 5!A1");
    // The change callback runs once for each character: five typed, then two more with caps lock
    // on.
    EXPECT_EQ(g_changes, 7);
}

TEST_F(TextEditTest, WidthLimitsTyping)
{
    TextEditBox *narrow = Make(8, 1, 0);
    TextEdit_SetInactive(box, 1);
    for (int i = 0; i < 10; i++) Tap(KEY_Q);
    // A row of width 8 holds 7 characters, so the last three of the ten taps are dropped.
    EXPECT_STREQ(TextEdit_GetLine(narrow, 0), "qqqqqqq");
    EXPECT_EQ(TextEdit_GetState(narrow).cursor, 7);
    EXPECT_EQ(Line(), ""); // an inactive box takes no keys
}

TEST_F(TextEditTest, HoldingLeftRepeatsAfterHalfASecondThenEvery50ms)
{
    TextEdit_SetLine(box, "abcdefghijklmno", 0);
    // The state is given as insert mode, then cursor; 15 is the end of the text.
    TextEdit_SetState(box, {1, 15});
    Step();
    InputScripted_SetKey(KEY_LEFT, 1);
    std::vector<int> moves;
    int32_t last = Cursor();
    for (int t = 0; t <= 650; t += 10) {
        Step(10);
        if (Cursor() != last) moves.push_back(t);
        last = Cursor();
    }
    // The press moves the cursor at once. At 500 ms exactly it does not yet repeat, so the first
    // repeat comes one 10 ms step later, at 510. From there the repeats follow at 50 ms, giving
    // 560 and 610.
    EXPECT_EQ(moves, (std::vector<int>{0, 510, 560, 610}));
}

TEST_F(TextEditTest, ShiftHomeSelectsAndTypingReplaces)
{
    Type("hello");
    InputScripted_SetKey(KEY_LEFT_SHIFT, 1);
    Step();
    Tap(KEY_HOME);
    TextEditSelection sel;
    TextEdit_GetSelection(&sel, box);
    // The flag is inverted: 0 means something is selected. The end is exclusive, so 0 to 5 covers
    // all of "hello".
    EXPECT_EQ(sel.noSelection, 0);
    EXPECT_EQ(sel.start, 0);
    EXPECT_EQ(sel.end, 5);
    InputScripted_SetKey(KEY_LEFT_SHIFT, 0);
    Step();
    Tap(KEY_X);
    EXPECT_EQ(Line(), "x");
    EXPECT_EQ(Cursor(), 1);
    TextEdit_GetSelection(&sel, box);
    EXPECT_EQ(sel.noSelection, 1);
}

TEST_F(TextEditTest, ShiftArrowsExtendAndPlainArrowsDrop)
{
    Type("abcdef");
    Tap(KEY_LEFT);
    InputScripted_SetKey(KEY_RIGHT_SHIFT, 1);
    Step();
    Tap(KEY_LEFT);
    Tap(KEY_LEFT);
    InputScripted_SetKey(KEY_RIGHT_SHIFT, 0);
    Step();
    TextEditSelection sel;
    TextEdit_GetSelection(&sel, box);
    EXPECT_EQ(sel.noSelection, 0);
    // The cursor goes from 6 to 5, then with shift to 3. The start is the smaller end although the
    // selection grew to the left, and it covers "de". Letting go of shift does not drop it.
    EXPECT_EQ(sel.start, 3);
    EXPECT_EQ(sel.end, 5);
    Tap(KEY_DELETE);
    EXPECT_EQ(Line(), "abcf");
    EXPECT_EQ(Cursor(), 3);
    Tap(KEY_END);
    EXPECT_EQ(Cursor(), 4);
    TextEdit_GetSelection(&sel, box);
    EXPECT_EQ(sel.noSelection, 1);
}

TEST_F(TextEditTest, ControlArrowsJumpWords)
{
    // The words start at 0, 5 and 9, and the text ends at 14. Left jumps to the start of a word
    // and stays at 0; right jumps to the next start, or to the end after the last word. The double
    // space counts as one gap.
    TextEdit_SetLine(box, "one  two three", 0);
    TextEdit_SetState(box, {1, 14});
    const struct {
        int32_t key;
        int32_t cursor;
    } steps[] = {{KEY_LEFT, 9}, {KEY_LEFT, 5}, {KEY_LEFT, 0}, {KEY_LEFT, 0},
                 {KEY_RIGHT, 5}, {KEY_RIGHT, 9}, {KEY_RIGHT, 14}};
    InputScripted_SetKey(KEY_LEFT_CONTROL, 1);
    Step();
    for (const auto &s : steps) {
        Tap(s.key);
        EXPECT_EQ(Cursor(), s.cursor) << s.key;
    }
}

TEST_F(TextEditTest, BackspaceDeleteEscapeAndInsertMode)
{
    Type("abcd");
    Tap(KEY_BACKSPACE);
    EXPECT_EQ(Line(), "abc");
    Tap(KEY_HOME);
    Tap(KEY_DELETE);
    EXPECT_EQ(Line(), "bc");
    EXPECT_EQ(Cursor(), 0);
    int before = g_changes;
    Tap(KEY_END);
    Tap(KEY_DELETE); // nothing at the end
    // Delete at the end of the text removes nothing, so the change callback must not run.
    EXPECT_EQ(g_changes, before);
    Tap(KEY_HOME);
    Tap(KEY_INSERT);
    EXPECT_EQ(TextEdit_GetState(box).insertMode, 0);
    // In overwrite mode with the cursor at 0, "xy" replaces "bc" and does not push it along.
    Type("xy");
    EXPECT_EQ(Line(), "xy");
    Type("z");
    EXPECT_EQ(Line(), "xyz"); // overwriting at the end extends the text
    Tap(KEY_ESCAPE);
    EXPECT_EQ(Line(), "");
    EXPECT_EQ(Cursor(), 0);
}

// Row 0 is the line being edited and the rows below it are the history, newest first. Each Enter
// moves the lines down one row, so with three rows only two entries survive and "one" is lost.
TEST_F(TextEditTest, HistoryRecallStopsAtTheLastRow)
{
    Type("one");
    Tap(KEY_RETURN);
    Type("two");
    Tap(KEY_RETURN);
    Type("three");
    Tap(KEY_RETURN);
    EXPECT_EQ(g_enters, 3);
    EXPECT_EQ(g_enteredText, "three");
    EXPECT_EQ(Line(0), "");
    EXPECT_EQ(Line(1), "three");
    EXPECT_EQ(Line(2), "two");
    Tap(KEY_UP);
    EXPECT_EQ(Line(), "three");
    EXPECT_EQ(Cursor(), 5);
    Tap(KEY_UP);
    EXPECT_EQ(Line(), "two");
    int before = g_changes;
    // Already at the oldest row: the text stays and no change is reported.
    Tap(KEY_UP);
    EXPECT_EQ(Line(), "two");
    EXPECT_EQ(g_changes, before);
    Tap(KEY_DOWN);
    EXPECT_EQ(Line(), "three");
    Tap(KEY_DOWN);
    EXPECT_EQ(Line(), "");
}

// The box has room for two entries but only one was made, so the second Up must stop there and not
// recall the empty row.
TEST_F(TextEditTest, UpRecallsOnlyLinesEntered)
{
    Type("only");
    Tap(KEY_RETURN);
    Tap(KEY_UP);
    EXPECT_EQ(Line(), "only");
    Tap(KEY_UP);
    EXPECT_EQ(Line(), "only");
}

TEST_F(TextEditTest, EnterKeepsTheLineWhenAsked)
{
    TextEditBox *keep = Make(16, 2, TEXTEDIT_KEEP_AFTER_ENTER);
    TextEdit_SetInactive(box, 1);
    Type("stay");
    Tap(KEY_RETURN);
    EXPECT_STREQ(TextEdit_GetLine(keep, 0), "stay");
    // With this flag Enter still copies the line into the history but leaves row 0 as it was.
    EXPECT_STREQ(TextEdit_GetLine(keep, 1), "stay");
    Tap(KEY_TAB);
    EXPECT_EQ(g_tabs, 1);
}

// Two moves left take the cursor from 3 to 1, where the character is "b". Copying leaves the text
// alone.
TEST_F(TextEditTest, CopyWithoutSelectionTakesTheCharacterUnderTheCursor)
{
    Type("abc");
    Tap(KEY_LEFT);
    Tap(KEY_LEFT);
    With(KEY_LEFT_CONTROL, KEY_C);
    EXPECT_STREQ(InputScripted_GetClipboard(), "b");
    EXPECT_EQ(Line(), "abc");
}

TEST_F(TextEditTest, CutAndPaste)
{
    Type("hello world");
    InputScripted_SetKey(KEY_LEFT_SHIFT, 1);
    Step();
    for (int i = 0; i < 5; i++) Tap(KEY_LEFT);
    InputScripted_SetKey(KEY_LEFT_SHIFT, 0);
    Step();
    With(KEY_RIGHT_CONTROL, KEY_X);
    EXPECT_STREQ(InputScripted_GetClipboard(), "world");
    EXPECT_EQ(Line(), "hello ");
    EXPECT_EQ(Cursor(), 6);
    Tap(KEY_HOME);
    With(KEY_LEFT_CONTROL, KEY_V);
    EXPECT_EQ(Line(), "worldhello ");
    EXPECT_EQ(Cursor(), 5);
    // Insert stops at the width: 15 characters fit a row of 16.
    With(KEY_LEFT_CONTROL, KEY_V);
    // 11 characters are present and the limit is 15, so only four of the five in "world" go in.
    // The text after the cursor is kept and the paste is cut short.
    EXPECT_EQ(Line(), "worldworlhello ");
}

TEST_F(TextEditTest, PasteInOverwriteStopsAtTheEndOfTheText)
{
    InputDevice_ClipboardSet("WXYZ");
    TextEdit_SetLine(box, "abcde", 0);
    TextEdit_SetState(box, {0, 3});
    TextEdit_Paste(box);
    // From position 3 only "d" and "e" can be overwritten, so "YZ" is dropped. Typing differs
    // here, as in overwrite mode it extends the text at its end.
    EXPECT_EQ(Line(), "abcWX");
}

TEST_F(TextEditTest, PasteReplacesTheSelection)
{
    InputDevice_ClipboardSet("Q");
    TextEdit_SetLine(box, "abcde", 0);
    // The values are the no-selection flag, then start and end. They are given in reverse, 4
    // before 1, and must still select "bcd".
    TextEdit_SetSelection(box, {0, 4, 1});
    TextEdit_Paste(box);
    EXPECT_EQ(Line(), "aQe");
}

TEST_F(TextEditTest, SetLineAndStateStayInsideTheBox)
{
    TextEdit_SetLine(box, "a very long line of text", 0);
    // The 24 characters are cut to the 15 that fit.
    EXPECT_EQ(Line(), "a very long lin");
    TextEdit_SetState(box, {1, 15});
    TextEdit_SetLine(box, "abc", 0);
    // A shorter line pulls the cursor back from 15 to its new end, so the cursor never lies beyond
    // the text.
    EXPECT_EQ(Cursor(), 3);
    // Valid rows are 0 to 2. Writing outside them does nothing, and reading row 3 gives null.
    TextEdit_SetLine(box, "ignored", 3);
    TextEdit_SetLine(box, "ignored", -1);
    EXPECT_EQ(TextEdit_GetLine(box, 3), nullptr);
    TextEdit_SetLine(box, "", 0);
    EXPECT_EQ(Line(), "");
    TextEdit_SetState(box, {1, 99});
    EXPECT_EQ(Cursor(), 0);
    // A stale selection beyond the text removes only what exists.
    TextEdit_SetLine(box, "abc", 0);
    TextEdit_SetSelection(box, {0, 1, 50});
    Tap(KEY_DELETE);
    EXPECT_EQ(Line(), "a");
}

TEST_F(TextEditTest, ClearResetsEverything)
{
    Type("abc");
    Tap(KEY_RETURN);
    Tap(KEY_INSERT);
    TextEdit_Clear(box);
    EXPECT_EQ(Line(0), "");
    EXPECT_EQ(Line(1), "");
    // The Insert key had switched the mode to 0, so 1 shows that Clear restores the default.
    EXPECT_EQ(TextEdit_GetState(box).insertMode, 1);
    // The history is gone as well: Up would otherwise bring back "abc".
    Tap(KEY_UP);
    EXPECT_EQ(Line(), "");
}

TEST_F(TextEditTest, PoolOfTwoBoxes)
{
    TextEditBox *second = TextEdit_Create(4, 1, 0, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(TextEdit_IsInactive(second), 1);
    // The fixture's box and the second one fill the pool, so a third create returns null.
    // Destroying one frees its place for the next.
    EXPECT_EQ(TextEdit_Create(4, 1, 0, nullptr), nullptr);
    TextEdit_Destroy(second);
    EXPECT_NE(TextEdit_Create(4, 1, 0, nullptr), nullptr);
    EXPECT_EQ(TextEdit_Create(0, 1, 0, nullptr), nullptr);
}

} // namespace
