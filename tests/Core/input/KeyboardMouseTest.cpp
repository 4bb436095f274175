/*
 * Tests the keyboard and mouse modules one update at a time: a test changes the scripted device,
 * calls Update, and then asks the module. Pressed and released answers compare one update with the
 * one before, so the number of Update calls is part of what is tested. The two fixtures start only
 * their own module on top of InputTest. The character and name tables at KeyboardChars and
 * KeyboardNames run without a fixture, as those lookups need no device.
 */
#include "tests/Core/input/InputFixture.h"

#include <string>

namespace {

class KeyboardTest : public InputTest {
protected:
    void SetUp() override
    {
        // The base SetUp selects the scripted backend, so it has to run before the module opens
        // its device.
        InputTest::SetUp();
        Keyboard_Init(nullptr);
    }
};

TEST_F(KeyboardTest, PressedAndReleasedOnlyInTheirFrames)
{
    InputScripted_SetKey(KEY_A, 1);
    Keyboard_Update();
    EXPECT_EQ(Keyboard_IsKeyDown(KEY_A), 1);
    EXPECT_EQ(Keyboard_IsKeyPressed(KEY_A), 1);
    EXPECT_EQ(Keyboard_IsKeyReleased(KEY_A), 0);
    // Nothing changed on the device. This second read alone ends the pressed state, while the key
    // remains down.
    Keyboard_Update();
    EXPECT_EQ(Keyboard_IsKeyDown(KEY_A), 1);
    EXPECT_EQ(Keyboard_IsKeyPressed(KEY_A), 0);
    InputScripted_SetKey(KEY_A, 0);
    Keyboard_Update();
    EXPECT_EQ(Keyboard_IsKeyDown(KEY_A), 0);
    EXPECT_EQ(Keyboard_IsKeyReleased(KEY_A), 1);
    Keyboard_Update();
    EXPECT_EQ(Keyboard_IsKeyReleased(KEY_A), 0);
}

// Keys are sampled at each update and not queued, so a press that begins and ends between two
// reads leaves no trace.
TEST_F(KeyboardTest, KeyDownAndUpBetweenUpdatesIsNeverSeen)
{
    Keyboard_Update();
    InputScripted_SetKey(KEY_B, 1);
    InputScripted_SetKey(KEY_B, 0);
    Keyboard_Update();
    EXPECT_EQ(Keyboard_IsKeyDown(KEY_B), 0);
    EXPECT_EQ(Keyboard_IsKeyPressed(KEY_B), 0);
}

// During the failed read the key state stays as it was, so C still counts as down although the
// device has it up. The pressed and released answers are cleared for all 256 codes, including C,
// which was pressed one update earlier.
TEST_F(KeyboardTest, FailedReadAndReacquireFreezesTheKeys)
{
    InputScripted_SetKey(KEY_C, 1);
    Keyboard_Update();
    ASSERT_EQ(Keyboard_IsKeyPressed(KEY_C), 1);
    InputScripted_SetKeyboardFailure(1, 1);
    InputScripted_SetKey(KEY_C, 0);
    InputScripted_SetKey(KEY_D, 1);
    Keyboard_Update();
    EXPECT_EQ(Keyboard_IsKeyDown(KEY_C), 1);
    for (int k = 0; k < 256; k++) {
        EXPECT_EQ(Keyboard_IsKeyPressed(k), 0) << k;
        EXPECT_EQ(Keyboard_IsKeyReleased(k), 0) << k;
    }
    // A failed read that re-acquires reads again at once.
    InputScripted_SetKeyboardFailure(0, 0);
    Keyboard_Update();
    // The first good read is compared with the frozen state, so changes made during the failure
    // arrive late but are not lost.
    EXPECT_EQ(Keyboard_IsKeyReleased(KEY_C), 1);
    EXPECT_EQ(Keyboard_IsKeyPressed(KEY_D), 1);
}

TEST_F(KeyboardTest, OutOfRangeCodesAnswerZero)
{
    EXPECT_EQ(Keyboard_IsKeyDown(-1), 0);
    EXPECT_EQ(Keyboard_IsKeyDown(256), 0);
    EXPECT_EQ(Keyboard_IsKeyPressed(1000), 0);
    EXPECT_EQ(Keyboard_KeyToChar(-5, 0, 0), 0);
    // Code 230 lies inside the 0 to 255 range of key states and still has no character, whatever
    // shift and caps lock say.
    EXPECT_EQ(Keyboard_KeyToChar(230, 1, 1), 0);
}

TEST_F(KeyboardTest, CapsLockFollowsTheDevice)
{
    EXPECT_EQ(Keyboard_IsCapsLockOn(), 0);
    InputScripted_SetCapsLock(1);
    // No update comes between the change and the question, so caps lock is asked from the device
    // directly, unlike the sampled keys.
    EXPECT_EQ(Keyboard_IsCapsLockOn(), 1);
}

struct CharCase {
    int32_t key;
    int shift, caps;
    // Zero means the key gives no character. An int keeps codes above 127, such as 0xA3, from
    // turning negative.
    int expected;
};

TEST(KeyboardChars, KeyToCharWithShiftAndCapsLock)
{
    // Caps lock acts on letters only and is undone by shift: A with both gives 'a', while 1 with
    // caps lock stays '1'. The punctuation follows a British layout, with a double quote on shift
    // 2 and '@' on shift apostrophe. Keypad keys ignore shift.
    const CharCase cases[] = {
        {KEY_A, 0, 0, 'a'}, {KEY_A, 1, 0, 'A'}, {KEY_A, 0, 1, 'A'}, {KEY_A, 1, 1, 'a'},
        {KEY_1, 0, 1, '1'}, {KEY_1, 1, 0, '!'}, {KEY_1, 1, 1, '!'}, {KEY_3, 1, 0, 0xA3},
        {KEY_2, 1, 0, '"'}, {KEY_0, 1, 0, ')'}, {KEY_MINUS, 1, 0, '_'}, {KEY_EQUALS, 1, 0, '+'},
        {KEY_LEFT_BRACKET, 1, 0, '{'}, {KEY_RIGHT_BRACKET, 0, 0, ']'}, {KEY_SEMICOLON, 1, 0, ':'},
        {KEY_APOSTROPHE, 1, 0, '@'}, {KEY_HASH, 0, 0, '#'}, {KEY_HASH, 1, 0, '~'},
        {KEY_COMMA, 1, 0, '<'}, {KEY_PERIOD, 1, 0, '>'}, {KEY_SLASH, 1, 0, '?'},
        {KEY_BACKSLASH, 0, 0, '\\'}, {KEY_BACKSLASH, 1, 0, '|'}, {KEY_RETURN, 0, 0, '\n'},
        {KEY_SPACE, 1, 1, ' '}, {KEY_KEYPAD_7, 1, 0, '7'}, {KEY_KEYPAD_0, 0, 0, '0'},
        {KEY_KEYPAD_MULTIPLY, 0, 0, '*'}, {KEY_KEYPAD_MINUS, 1, 0, '-'}, {KEY_KEYPAD_PLUS, 0, 0, '+'},
        {KEY_KEYPAD_PERIOD, 0, 0, '.'}, {KEY_KEYPAD_COMMA, 0, 0, ','}, {KEY_KEYPAD_DIVIDE, 1, 0, '/'},
        {KEY_M, 0, 1, 'M'}, {KEY_Z, 1, 0, 'Z'}, {KEY_ESCAPE, 0, 0, 0}, {KEY_F1, 1, 0, 0},
        {KEY_LEFT_SHIFT, 0, 0, 0}, {KEY_GRAVE, 0, 0, 0}, {KEY_WEB_HOME, 0, 0, 0},
    };
    for (const CharCase &c : cases)
        EXPECT_EQ(Keyboard_KeyToChar(c.key, c.shift, c.caps), c.expected)
            << "key " << c.key << " shift " << c.shift << " caps " << c.caps;
}

TEST(KeyboardNames, KeyNames)
{
    // Keys that type a character are mostly named by it, unshifted. Return is an exception: its
    // character is a newline, so it has a word. A key without a name answers 0 but still fills the
    // buffer with "[?]".
    const struct {
        int32_t key;
        const char *name;
        int result;
    } cases[] = {
        {KEY_RETURN, "Return", 1}, {KEY_SPACE, " ", 1}, {KEY_A, "a", 1}, {KEY_1, "1", 1},
        {KEY_ESCAPE, "Esc", 1}, {KEY_BACKSPACE, "BackSpc", 1}, {KEY_TAB, "TAB", 1}, {KEY_F1, "F1", 1},
        {KEY_F10, "F10", 1}, {KEY_F11, "F11", 1}, {KEY_F12, "F12", 1}, {KEY_SCROLL_LOCK, "ScrollLock", 1},
        {KEY_PRINT_SCREEN, "PrintScrn", 1}, {KEY_PAUSE, "Pause", 1}, {KEY_HOME, "Home", 1}, {KEY_UP, "Up", 1},
        {KEY_PAGE_UP, "PgUp", 1}, {KEY_LEFT, "Left", 1}, {KEY_RIGHT, "Right", 1}, {KEY_END, "End", 1},
        {KEY_DOWN, "Down", 1}, {KEY_PAGE_DOWN, "PgDn", 1}, {KEY_INSERT, "Insert", 1}, {KEY_DELETE, "Del", 1},
        {KEY_KEYPAD_5, "5", 1}, {KEY_KEYPAD_DIVIDE, "/", 1},
        {KEY_LEFT_SHIFT, "[?]", 0}, {KEY_CAPS_LOCK, "[?]", 0}, {KEY_LEFT_WINDOWS, "[?]", 0},
        {255, "[?]", 0}, {-1, "[?]", 0},
    };
    for (const auto &c : cases) {
        // The buffer starts with other text so that a call that writes nothing fails the
        // comparison.
        char out[32] = "garbage";
        EXPECT_EQ(Keyboard_GetKeyName(c.key, out), c.result) << c.key;
        EXPECT_STREQ(out, c.name) << c.key;
    }
}

class MouseTest : public InputTest {
protected:
    void SetUp() override
    {
        InputTest::SetUp();
        // The button and axis counts are set before Mouse_Init, since the module reports what it
        // found then.
        InputScripted_SetMouseCaps(3, 3);
        InputScripted_MoveMouse(500, -200); // before init: not movement
        Mouse_Init(nullptr);
    }
};

TEST_F(MouseTest, CountsAndFlagFromInit)
{
    EXPECT_EQ(Mouse_GetButtonCount(), 3);
    EXPECT_EQ(Mouse_GetAxisCount(), 3);
    EXPECT_EQ(Mouse_GetFlag(), 1);
    Mouse_SetFlag(0);
    EXPECT_EQ(Mouse_GetFlag(), 0);
}

// Movement adds up over updates and is not a per-frame step: 10 and then -3 gives 7. The shift of
// (500, -200) made before Mouse_Init belongs to the origin, so the first update reads 0.
TEST_F(MouseTest, MovementIsMeasuredFromTheOrigin)
{
    Mouse_Update();
    EXPECT_EQ(Mouse_GetMoveX(), 0);
    EXPECT_EQ(Mouse_GetMoveY(), 0);
    InputScripted_MoveMouse(10, 5);
    Mouse_Update();
    InputScripted_MoveMouse(-3, 0);
    Mouse_Update();
    EXPECT_EQ(Mouse_GetMoveX(), 7);
    EXPECT_EQ(Mouse_GetMoveY(), 5);
}

TEST_F(MouseTest, WheelInWholeNotches)
{
    // One notch is 120 device units. The wheel is a running total too, so turning back by the same
    // amount returns it to 0.
    InputScripted_TurnWheel(3 * 120);
    Mouse_Update();
    EXPECT_EQ(Mouse_GetWheel(), 3);
    InputScripted_TurnWheel(-3 * 120);
    Mouse_Update();
    EXPECT_EQ(Mouse_GetWheel(), 0);
    // -420 / 120 is -3.5. Integer division goes toward zero and gives -3, where rounding down
    // would give -4.
    InputScripted_TurnWheel(-3 * 120 - 60);
    Mouse_Update();
    EXPECT_EQ(Mouse_GetWheel(), -3); // truncated
    Mouse_SetWheel(5);
    EXPECT_EQ(Mouse_GetWheel(), 5);
}

TEST_F(MouseTest, ButtonsPressedAndReleasedOnce)
{
    InputScripted_SetMouseButton(0, 1);
    Mouse_Update();
    EXPECT_EQ(Mouse_IsButtonDown(0), 1);
    EXPECT_EQ(Mouse_IsButtonPressed(0), 1);
    Mouse_Update();
    EXPECT_EQ(Mouse_IsButtonPressed(0), 0);
    EXPECT_EQ(Mouse_IsButtonDown(0), 1);
    InputScripted_SetMouseButton(0, 0);
    Mouse_Update();
    EXPECT_EQ(Mouse_IsButtonReleased(0), 1);
    // Asking for button 8 is allowed on a three-button mouse and answers 0.
    EXPECT_EQ(Mouse_IsButtonDown(8), 0);
    // The non-zero value 7 is stored as 1, so the answers stay 0 or 1.
    EXPECT_EQ(Mouse_SetButton(1, 7), 1);
    EXPECT_EQ(Mouse_IsButtonDown(1), 1);
    EXPECT_EQ(Mouse_SetButton(1, 0), 0);
}

// When the device reports an overflow, its movement is not used in that update: the 40 units do
// not show. The buttons are still refreshed, so a press is not missed.
TEST_F(MouseTest, OverflowRefreshesOnlyTheButtons)
{
    InputScripted_MoveMouse(40, 0);
    InputScripted_SetMouseButton(1, 1);
    InputScripted_OverflowMouse();
    Mouse_Update();
    EXPECT_EQ(Mouse_IsButtonPressed(1), 1);
    EXPECT_EQ(Mouse_GetMoveX(), 0);
}

TEST_F(MouseTest, CursorPosition)
{
    InputScripted_SetCursor(320, 240);
    Mouse_Update();
    EXPECT_EQ(Mouse_GetX(), 320);
    EXPECT_EQ(Mouse_GetY(), 240);
    Mouse_SetPosition(10, 20);
    // The new position is visible at once, without an update.
    EXPECT_EQ(Mouse_GetX(), 10);
    Mouse_Update();
    EXPECT_EQ(Mouse_GetY(), 20); // the device was moved too
}

// The keyboard and mouse share one device interface. Closing the first module must leave it open
// for the other, and only the last DeInit closes it. TearDown later stops an engine whose modules
// are already closed.
TEST_F(MouseTest, InterfaceClosesWithTheLastModule)
{
    Keyboard_Init(nullptr);
    EXPECT_EQ(InputDevice_IsOpen(), 1);
    Keyboard_DeInit();
    EXPECT_EQ(InputDevice_IsOpen(), 1);
    Mouse_DeInit();
    EXPECT_EQ(InputDevice_IsOpen(), 0);
}

} // namespace
