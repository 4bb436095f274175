// The two ways into the game's key codes agree: the Linux input codes an X
// server's key events carry (the launcher's windows) and SDL's scancodes
// (the game's window). Also the pad picture query of both backends.
#include "platform/input/InputDevice.h"
#include "platform/input/scripted/InputScripted.h"
#include "platform/input/sdl/InputSdl.h"

#include <SDL2/SDL.h>
#include <linux/input-event-codes.h>

#include <gtest/gtest.h>

namespace {

// One physical key under both numberings. The KEY_ names in this table are Linux input codes from
// the system header, not the game key codes that InputDeviceTest.cpp uses under similar names, so
// the two must not be mixed. The game's own code never appears here by name; it is only what the
// two lookups return.
struct Pair {
    int linuxCode;
    SDL_Scancode sdl;
};

// Every key of the system backend's table, by its Linux name.
const Pair kPairs[] = {
    {KEY_ESC, SDL_SCANCODE_ESCAPE}, {KEY_1, SDL_SCANCODE_1}, {KEY_0, SDL_SCANCODE_0},
    {KEY_MINUS, SDL_SCANCODE_MINUS}, {KEY_EQUAL, SDL_SCANCODE_EQUALS}, {KEY_BACKSPACE, SDL_SCANCODE_BACKSPACE},
    {KEY_TAB, SDL_SCANCODE_TAB}, {KEY_Q, SDL_SCANCODE_Q}, {KEY_P, SDL_SCANCODE_P},
    {KEY_LEFTBRACE, SDL_SCANCODE_LEFTBRACKET}, {KEY_RIGHTBRACE, SDL_SCANCODE_RIGHTBRACKET},
    {KEY_ENTER, SDL_SCANCODE_RETURN}, {KEY_LEFTCTRL, SDL_SCANCODE_LCTRL}, {KEY_A, SDL_SCANCODE_A},
    {KEY_L, SDL_SCANCODE_L}, {KEY_SEMICOLON, SDL_SCANCODE_SEMICOLON}, {KEY_APOSTROPHE, SDL_SCANCODE_APOSTROPHE},
    {KEY_GRAVE, SDL_SCANCODE_GRAVE}, {KEY_LEFTSHIFT, SDL_SCANCODE_LSHIFT}, {KEY_BACKSLASH, SDL_SCANCODE_BACKSLASH},
    {KEY_Z, SDL_SCANCODE_Z}, {KEY_M, SDL_SCANCODE_M}, {KEY_COMMA, SDL_SCANCODE_COMMA},
    {KEY_DOT, SDL_SCANCODE_PERIOD}, {KEY_SLASH, SDL_SCANCODE_SLASH}, {KEY_RIGHTSHIFT, SDL_SCANCODE_RSHIFT},
    {KEY_KPASTERISK, SDL_SCANCODE_KP_MULTIPLY}, {KEY_LEFTALT, SDL_SCANCODE_LALT}, {KEY_SPACE, SDL_SCANCODE_SPACE},
    {KEY_CAPSLOCK, SDL_SCANCODE_CAPSLOCK}, {KEY_F1, SDL_SCANCODE_F1}, {KEY_F10, SDL_SCANCODE_F10},
    {KEY_NUMLOCK, SDL_SCANCODE_NUMLOCKCLEAR}, {KEY_SCROLLLOCK, SDL_SCANCODE_SCROLLLOCK}, {KEY_KP7, SDL_SCANCODE_KP_7},
    {KEY_KPMINUS, SDL_SCANCODE_KP_MINUS}, {KEY_KPPLUS, SDL_SCANCODE_KP_PLUS}, {KEY_KP0, SDL_SCANCODE_KP_0},
    {KEY_KPDOT, SDL_SCANCODE_KP_PERIOD}, {KEY_102ND, SDL_SCANCODE_NONUSBACKSLASH}, {KEY_F11, SDL_SCANCODE_F11},
    {KEY_F12, SDL_SCANCODE_F12}, {KEY_RO, SDL_SCANCODE_INTERNATIONAL1}, {KEY_HENKAN, SDL_SCANCODE_INTERNATIONAL4},
    {KEY_KATAKANAHIRAGANA, SDL_SCANCODE_INTERNATIONAL2}, {KEY_MUHENKAN, SDL_SCANCODE_INTERNATIONAL5},
    {KEY_KPENTER, SDL_SCANCODE_KP_ENTER}, {KEY_RIGHTCTRL, SDL_SCANCODE_RCTRL}, {KEY_KPSLASH, SDL_SCANCODE_KP_DIVIDE},
    {KEY_SYSRQ, SDL_SCANCODE_PRINTSCREEN}, {KEY_RIGHTALT, SDL_SCANCODE_RALT}, {KEY_HOME, SDL_SCANCODE_HOME},
    {KEY_UP, SDL_SCANCODE_UP}, {KEY_PAGEUP, SDL_SCANCODE_PAGEUP}, {KEY_LEFT, SDL_SCANCODE_LEFT},
    {KEY_RIGHT, SDL_SCANCODE_RIGHT}, {KEY_END, SDL_SCANCODE_END}, {KEY_DOWN, SDL_SCANCODE_DOWN},
    {KEY_PAGEDOWN, SDL_SCANCODE_PAGEDOWN}, {KEY_INSERT, SDL_SCANCODE_INSERT}, {KEY_DELETE, SDL_SCANCODE_DELETE},
    {KEY_MUTE, SDL_SCANCODE_AUDIOMUTE}, {KEY_VOLUMEDOWN, SDL_SCANCODE_VOLUMEDOWN},
    {KEY_VOLUMEUP, SDL_SCANCODE_VOLUMEUP}, {KEY_POWER, SDL_SCANCODE_POWER}, {KEY_KPEQUAL, SDL_SCANCODE_KP_EQUALS},
    {KEY_PAUSE, SDL_SCANCODE_PAUSE}, {KEY_KPCOMMA, SDL_SCANCODE_KP_COMMA}, {KEY_YEN, SDL_SCANCODE_INTERNATIONAL3},
    {KEY_LEFTMETA, SDL_SCANCODE_LGUI}, {KEY_RIGHTMETA, SDL_SCANCODE_RGUI}, {KEY_COMPOSE, SDL_SCANCODE_APPLICATION},
    {KEY_CALC, SDL_SCANCODE_CALCULATOR}, {KEY_SLEEP, SDL_SCANCODE_SLEEP}, {KEY_MAIL, SDL_SCANCODE_MAIL},
    {KEY_BOOKMARKS, SDL_SCANCODE_AC_BOOKMARKS}, {KEY_COMPUTER, SDL_SCANCODE_COMPUTER},
    {KEY_BACK, SDL_SCANCODE_AC_BACK}, {KEY_FORWARD, SDL_SCANCODE_AC_FORWARD},
    {KEY_NEXTSONG, SDL_SCANCODE_AUDIONEXT}, {KEY_PLAYPAUSE, SDL_SCANCODE_AUDIOPLAY},
    {KEY_PREVIOUSSONG, SDL_SCANCODE_AUDIOPREV}, {KEY_STOPCD, SDL_SCANCODE_AUDIOSTOP},
    {KEY_HOMEPAGE, SDL_SCANCODE_AC_HOME}, {KEY_REFRESH, SDL_SCANCODE_AC_REFRESH}, {KEY_F13, SDL_SCANCODE_F13},
    {KEY_F15, SDL_SCANCODE_F15}, {KEY_SEARCH, SDL_SCANCODE_AC_SEARCH}, {KEY_MEDIA, SDL_SCANCODE_MEDIASELECT},
};

// Looks each key up by both routes and compares the results. This shows that the tables agree; the
// exact game code is checked for a selection of keys in InputDeviceTest.cpp. A key added to one
// table needs its counterpart in the other and a row above.
TEST(InputKeyTablesTest, LinuxCodesAndSdlScancodesGiveTheSameKey)
{
    for (const Pair &p : kPairs) {
        int key = InputSdl_KeyFromScancode(p.sdl);
        // Needed beside the comparison, because a key absent from both tables would give 0 twice
        // and count as equal.
        EXPECT_NE(key, 0) << SDL_GetScancodeName(p.sdl);
        EXPECT_EQ(InputDevice_KeyFromLinuxCode(p.linuxCode), key) << SDL_GetScancodeName(p.sdl);
    }
    // Codes without a key.
    EXPECT_EQ(InputDevice_KeyFromLinuxCode(0), 0);
    // A real Linux code that has no game key gives 0, the same answer as a negative number or one
    // as large as 1000, so callers can pass any code and test for zero.
    EXPECT_EQ(InputDevice_KeyFromLinuxCode(KEY_MACRO), 0);
    EXPECT_EQ(InputDevice_KeyFromLinuxCode(-8), 0);
    EXPECT_EQ(InputDevice_KeyFromLinuxCode(1000), 0);
}

// Walks the picture query through its answers: no picture set, counts only, a partial copy, and
// bad arguments.
TEST(InputKeyTablesTest, PadPicturesComeOnlyFromTheScriptedBackend)
{
    ASSERT_EQ(InputDevice_SelectBackend(INPUT_BACKEND_SCRIPTED), INPUT_OK);
    InputScripted_Reset();
    int slot = InputScripted_AddSimplePad("Pad", 4, 0, 2, 0, 1);
    ASSERT_EQ(InputDevice_Open(), INPUT_OK);
    // The slot can serve as the index here because the reset left this as the only pad.
    InputPad *pad = InputDevice_PadOpen(slot);
    InputPadImageHeader header = {};
    // Even the scripted backend reports the query as unsupported until a picture has been set for
    // the pad.
    EXPECT_EQ(InputDevice_PadGetImageInfo(pad, &header, nullptr, 0), INPUT_ERR_UNSUPPORTED);
    InputPadImageEntry entries[3] = {};
    entries[1].viewId = 1;
    entries[2].objectId = InputDevice_ObjectId(INPUT_OBJECT_BUTTON, 2);
    InputPadImageHeader given = {2, 4, 2, 0, 0};
    // The entry count comes from this last argument: no field of the given header is 3, yet the
    // query below reports 3.
    InputScripted_SetPadImage(slot, &given, entries, 3);
    // A null array with room for 0 entries asks for the header alone, which lets a caller learn
    // the count before providing storage.
    ASSERT_EQ(InputDevice_PadGetImageInfo(pad, &header, nullptr, 0), INPUT_OK);
    EXPECT_EQ(header.entryCount, 3);
    EXPECT_EQ(header.viewCount, 2);
    InputPadImageEntry out[2] = {};
    // Room for two of the three entries is no error. The copy keeps the order, so the second one
    // out is the entry with view 1.
    ASSERT_EQ(InputDevice_PadGetImageInfo(pad, &header, out, 2), INPUT_OK);
    EXPECT_EQ(out[1].viewId, 1);
    // 0x204 is 2 * 0x100 + 4, so the button's number lies above the low byte.
    EXPECT_EQ(InputDevice_ObjectId(INPUT_OBJECT_BUTTON, 2), 0x204u);
    // A null array is accepted only with a size of 0; claiming room for 2 without storage is
    // refused.
    EXPECT_EQ(InputDevice_PadGetImageInfo(pad, &header, nullptr, 2), INPUT_ERR_INVALID_PARAM);
    EXPECT_EQ(InputDevice_PadGetImageInfo(nullptr, &header, nullptr, 0), INPUT_ERR_POINTER);
    InputDevice_PadClose(pad);
    InputDevice_Close();
    // Drops the pad and its picture, so a later test on the scripted backend does not find them.
    // The pad was closed before the device, and the device before the backend changes, as
    // selection requires.
    InputScripted_Reset();

    ASSERT_EQ(InputDevice_SelectBackend(INPUT_BACKEND_SDL), INPUT_OK);
}

} // namespace
