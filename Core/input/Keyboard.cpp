/*
 * Keeps two snapshots of 256 key states in s_kb and answers questions about keys by comparing
 * them. Keyboard_Init has to come first, because Keyboard_Update does nothing until it has run;
 * each update moves the current snapshot to the previous one and then reads the device. A key set
 * in only one of the two went down or up between them. Separate from that state, a constant
 * character table for a UK layout serves Keyboard_KeyToChar and Keyboard_GetKeyName, which
 * therefore work before init as well.
 */
#include "Core/input/Keyboard.h"

#include "Core/system/Destruct.h"
#include "Core/system/System.h"
#include "platform/input/InputDevice.h"
#include "platform/input/InputKeys.h"

#include <cstring>

namespace {
// Codes from 212 up have no entry, so a code must be checked against this size before it indexes
// the table.
constexpr int CHAR_TABLE_SIZE = 212;

struct KeyboardState {
    KeyboardParams params;
    int opened; // holds a reference on the shared input interface
    // Keyboard_Update stores 0xFF or 0 here; the queries test only for non-zero.
    uint8_t current[256];
    uint8_t previous[256];
    int initialised;
};

KeyboardState s_kb;

// Unshifted and shifted character of each key on a UK keyboard.
struct CharTable {
    unsigned char c[CHAR_TABLE_SIZE][2];
    constexpr CharTable() : c{}
    {
        const char *digits = "1234567890";
        // 0xA3 is the pound sign in Latin-1, written as a number so that the table does not depend
        // on the encoding of the source.
        const unsigned char shiftedDigits[] = {'!', '"', 0xA3, '$', '%', '^', '&', '*', '(', ')'};
        // Relies on the codes running on from KEY_1 with the 0 key last: i = 9 stores '0' and ')'.
        // The letter rows below rely on consecutive codes in the same way.
        for (int i = 0; i < 10; i++) Set(KEY_1 + i, (unsigned char)digits[i], shiftedDigits[i]);
        Set(KEY_MINUS, '-', '_');
        Set(KEY_EQUALS, '=', '+');
        const char *row1 = "qwertyuiop";
        for (int i = 0; i < 10; i++) Letter(KEY_Q + i, row1[i]);
        Set(KEY_LEFT_BRACKET, '[', '{');
        Set(KEY_RIGHT_BRACKET, ']', '}');
        Set(KEY_RETURN, '\n', '\n');
        const char *row2 = "asdfghjkl";
        for (int i = 0; i < 9; i++) Letter(KEY_A + i, row2[i]);
        Set(KEY_SEMICOLON, ';', ':');
        Set(KEY_APOSTROPHE, '\'', '@');
        Set(KEY_HASH, '#', '~');
        const char *row3 = "zxcvbnm";
        for (int i = 0; i < 7; i++) Letter(KEY_Z + i, row3[i]);
        Set(KEY_COMMA, ',', '<');
        Set(KEY_PERIOD, '.', '>');
        Set(KEY_SLASH, '/', '?');
        Set(KEY_KEYPAD_MULTIPLY, '*', '*');
        Set(KEY_SPACE, ' ', ' ');
        // The keypad codes are listed singly, in the order of padChars; the two lists must stay in
        // step.
        const int pad[] = {KEY_KEYPAD_7, KEY_KEYPAD_8, KEY_KEYPAD_9, KEY_KEYPAD_4, KEY_KEYPAD_5,
                           KEY_KEYPAD_6, KEY_KEYPAD_1, KEY_KEYPAD_2, KEY_KEYPAD_3, KEY_KEYPAD_0};
        const char *padChars = "7894561230";
        for (int i = 0; i < 10; i++) Set(pad[i], (unsigned char)padChars[i], (unsigned char)padChars[i]);
        Set(KEY_KEYPAD_MINUS, '-', '-');
        Set(KEY_KEYPAD_PLUS, '+', '+');
        Set(KEY_KEYPAD_PERIOD, '.', '.');
        Set(KEY_BACKSLASH, '\\', '|');
        // The keypad's comma and divide keys type their own characters.
        Set(KEY_KEYPAD_COMMA, ',', ',');
        Set(KEY_KEYPAD_DIVIDE, '/', '/');
    }
    constexpr void Set(int key, unsigned char plain, unsigned char shifted)
    {
        c[key][0] = plain;
        c[key][1] = shifted;
    }
    // Lower and upper case lie 32 apart: 'q' is 113, and 113 - 32 = 81 is 'Q'.
    constexpr void Letter(int key, char lower) { Set(key, (unsigned char)lower, (unsigned char)(lower - 32)); }
};

// Being constexpr, the table is filled by the compiler, so a Set with a key code outside it fails
// to build instead of writing past the end.
constexpr CharTable kChars;

// Indexes the table without a check; the caller must have ruled out codes outside 0..211.
int IsLetterKey(int code)
{
    unsigned char c = kChars.c[code][0];
    return c >= 'a' && c <= 'z';
}

int ValidCode(int32_t code) { return code >= 0 && code < 256; }
} // namespace

int32_t Keyboard_GetDefaults(KeyboardParams *params)
{
    int32_t tag = System_GetModuleTag("Keyboard.cpp");
    if (params) {
        params->tag = tag;
        params->allowWindowsKey = 1;
        params->exclusive = 0;
        params->foreground = 0;
    }
    return tag;
}

void Keyboard_Init(KeyboardParams *params)
{
    if (params)
        s_kb.params = *params;
    else
        Keyboard_GetDefaults(&s_kb.params);
    // The cooperative level has no meaning here: the window module owns focus,
    // and the keys read are those SDL gives the focused window.
    s_kb.opened = InputDevice_Open() == INPUT_OK;
    InputDevice_KeyboardAcquire();
    memset(s_kb.current, 0, sizeof s_kb.current);
    memset(s_kb.previous, 0, sizeof s_kb.previous);
    Destruct_Push(Destruct_GetMainStack(), Keyboard_DeInit);
    s_kb.initialised = 1;
}

void Keyboard_DeInit()
{
    // Closes only what Keyboard_Init managed to open, and clearing the flag keeps a second call
    // from closing again.
    if (s_kb.opened) InputDevice_Close();
    s_kb.opened = 0;
    s_kb.initialised = 0;
}

int Keyboard_IsInitialised() { return s_kb.initialised; }

void Keyboard_Update()
{
    if (!s_kb.initialised) return;
    // Must come before the read: if the read fails, both snapshots are then equal and no key
    // counts as pressed or released.
    memcpy(s_kb.previous, s_kb.current, sizeof s_kb.current);
    // Read into a local buffer so that a failed read cannot leave the current state half
    // overwritten.
    uint8_t keys[256];
    if (InputDevice_KeyboardRead(keys) < 0) {
        // One re-acquire and one more read are tried within the same frame before giving up.
        if (InputDevice_KeyboardAcquire() < 0) return;
        if (InputDevice_KeyboardRead(keys) < 0) return;
    }
    for (int i = 0; i < 256; i++) s_kb.current[i] = keys[i] ? 0xFF : 0;
}

int Keyboard_IsKeyDown(int32_t code) { return ValidCode(code) && s_kb.current[code] ? 1 : 0; }

int Keyboard_IsKeyPressed(int32_t code)
{
    return ValidCode(code) && s_kb.current[code] && !s_kb.previous[code] ? 1 : 0;
}

int Keyboard_IsKeyReleased(int32_t code)
{
    return ValidCode(code) && !s_kb.current[code] && s_kb.previous[code] ? 1 : 0;
}

int Keyboard_IsCapsLockOn() { return InputDevice_KeyboardCapsLock() & 1; }

int Keyboard_KeyToChar(int32_t code, int shift, int capsLock)
{
    if (code < 0 || code >= CHAR_TABLE_SIZE) return 0;
    int upper;
    // For letters shift and caps lock cancel out: both set gives 'a', either one alone gives 'A'.
    // Caps lock alone leaves the 1 key at '1'.
    if (IsLetterKey(code))
        upper = (shift != 0) != (capsLock != 0);
    else
        upper = shift != 0;
    return kChars.c[code][upper ? 1 : 0];
}

int Keyboard_GetKeyName(int32_t code, char *out)
{
    if (!out) return 0;
    const char *name = nullptr;
    // The names here take precedence over the character table. Return needs that, as its table
    // entry is a newline, which would otherwise be written out as the name.
    switch (code) {
    case KEY_RETURN: name = "Return"; break;
    case KEY_ESCAPE: name = "Esc"; break;
    case KEY_BACKSPACE: name = "BackSpc"; break;
    case KEY_TAB: name = "TAB"; break;
    case KEY_SCROLL_LOCK: name = "ScrollLock"; break;
    case KEY_F11: name = "F11"; break;
    case KEY_F12: name = "F12"; break;
    case KEY_PRINT_SCREEN: name = "PrintScrn"; break;
    case KEY_PAUSE: name = "Pause"; break;
    case KEY_HOME: name = "Home"; break;
    case KEY_UP: name = "Up"; break;
    case KEY_PAGE_UP: name = "PgUp"; break;
    case KEY_LEFT: name = "Left"; break;
    case KEY_RIGHT: name = "Right"; break;
    case KEY_END: name = "End"; break;
    case KEY_DOWN: name = "Down"; break;
    case KEY_PAGE_DOWN: name = "PgDn"; break;
    case KEY_INSERT: name = "Insert"; break;
    case KEY_DELETE: name = "Del"; break;
    default: break;
    }
    // Other keys with a character are named by their unshifted one, so letters come out in lower
    // case and keypad 7 reads "7" like the digit key.
    if (!name && code >= 0 && code < CHAR_TABLE_SIZE && kChars.c[code][0]) {
        out[0] = (char)kChars.c[code][0];
        out[1] = 0;
        return 1;
    }
    static const char *const fkeys[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10"};
    // The subtraction needs F1 to F10 to have consecutive codes; F11 and F12 are handled in the
    // switch instead.
    if (!name && code >= KEY_F1 && code <= KEY_F10) name = fkeys[code - KEY_F1];
    if (!name) {
        strcpy(out, "[?]");
        return 0;
    }
    strcpy(out, name);
    return 1;
}
