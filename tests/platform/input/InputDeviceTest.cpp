/*
 * Exercises the input device layer through its public calls, which return status codes and fill
 * buffers owned by the caller. The device is state shared by the whole process: a backend is
 * selected while it is closed, then it is opened, read and closed. A test that opens it therefore
 * has to balance its closes, and the ones that pick the scripted backend put SDL back at the end.
 * The SDL tests push made-up events into SDL's queue and check what the next reads report. The
 * text and scancode tests call plain conversions and need no open device.
 */
#include <gtest/gtest.h>

#include "platform/input/InputDevice.h"
#include "platform/input/InputKeys.h"
#include "platform/input/scripted/InputScripted.h"
#include "platform/input/sdl/InputSdl.h"

#include <SDL2/SDL.h>

#include <cstring>
#include <string>

namespace {

// Each row converts whole, and whatever has no Latin-1 byte becomes a single question mark per
// sequence, not per byte. C3 A9 carries the bits 0x03 << 6 | 0x29 = 0xE9 and so fits, while the
// three bytes of the euro sign give one mark.
TEST(InputText, Utf8ToLatin1)
{
    const struct {
        const char *utf8;
        const char *latin1;
    } rows[] = {
        {"plain", "plain"},
        {"caf\xC3\xA9", "caf\xE9"},
        {"\xC2\xA3" "5", "\xA3" "5"},
        {"\xE2\x82\xAC", "?"},          // euro sign: not Latin-1
        {"\xF0\x9F\x98\x80x", "?x"},    // four-byte sequence
        {"a\x80" "b", "a?b"},           // stray continuation byte
        {"\xC3", "?"},                  // cut short
    };
    for (const auto &r : rows) {
        char out[32];
        InputDevice_Utf8ToLatin1(r.utf8, out, sizeof out);
        EXPECT_STREQ(out, r.latin1) << r.utf8;
    }
    // Four bytes hold three characters and the terminator. The result counts characters written,
    // without the terminator, so a cut text returns 3 and not the 6 of its source.
    char small[4];
    EXPECT_EQ(InputDevice_Utf8ToLatin1("abcdef", small, sizeof small), 3);
    EXPECT_STREQ(small, "abc");
}

TEST(InputText, Latin1ToUtf8)
{
    char out[16];
    // One byte for the letter and two for each character from 0x80 up: 1 + 2 + 2 = 5, again
    // without the terminator.
    EXPECT_EQ(InputDevice_Latin1ToUtf8("a\xE9\xFF", out, sizeof out), 5);
    EXPECT_STREQ(out, "a\xC3\xA9\xC3\xBF");
    // A two-byte character that does not fit is left out whole.
    char tight[3];
    // Both characters would need 1 + 2 + 1 = 4 bytes with the terminator. Writing half of the pair
    // would leave broken UTF-8, so the text ends after one byte.
    EXPECT_EQ(InputDevice_Latin1ToUtf8("a\xE9", tight, sizeof tight), 1);
    EXPECT_STREQ(tight, "a");
}

// Opens are counted. Two opens need two closes before the device is closed, and while it is open a
// change of backend is refused with its own error, distinct from the one for an unknown backend
// number.
TEST(InputBackend, ChosenOnlyWhileClosed)
{
    ASSERT_EQ(InputDevice_SelectBackend(INPUT_BACKEND_SCRIPTED), INPUT_OK);
    EXPECT_EQ(InputDevice_SelectBackend(7), INPUT_ERR_INVALID_PARAM);
    ASSERT_EQ(InputDevice_Open(), INPUT_OK);
    ASSERT_EQ(InputDevice_Open(), INPUT_OK);
    EXPECT_EQ(InputDevice_SelectBackend(INPUT_BACKEND_SDL), INPUT_ERR_ACQUIRED);
    InputDevice_Close();
    // The first close only takes the count from 2 to 1.
    EXPECT_EQ(InputDevice_IsOpen(), 1);
    InputDevice_Close();
    EXPECT_EQ(InputDevice_IsOpen(), 0);
    EXPECT_EQ(InputDevice_SelectBackend(INPUT_BACKEND_SDL), INPUT_OK);
}

// Relies on earlier tests having closed everything they opened. The answer without a device
// depends on the call: a status, a null pad or a length of -1.
TEST(InputBackend, ClosedInterfaceAnswersNotInitialised)
{
    ASSERT_EQ(InputDevice_IsOpen(), 0);
    uint8_t keys[256];
    EXPECT_EQ(InputDevice_KeyboardRead(keys), INPUT_ERR_NOT_INITIALISED);
    EXPECT_EQ(InputDevice_PadOpen(0), nullptr);
    // The null pointers are reported ahead of the closed device, so this is not the
    // not-initialised error.
    EXPECT_EQ(InputDevice_PadRead(nullptr, nullptr), INPUT_ERR_POINTER);
    char text[8];
    EXPECT_EQ(InputDevice_ClipboardGet(text, sizeof text), -1);
}

// Slots and indexes differ. The script addresses pads by the slot that AddSimplePad returned,
// while PadOpen takes an index among the pads now plugged in. With the first pad gone, index 0 is
// the pad named B, whose slot stays valid for the script.
TEST(InputScripted, PadUnplugAndReplug)
{
    ASSERT_EQ(InputDevice_SelectBackend(INPUT_BACKEND_SCRIPTED), INPUT_OK);
    InputScripted_Reset();
    int a = InputScripted_AddSimplePad("A", 4, 1, 2, 0, 1);
    int b = InputScripted_AddSimplePad("B", 4, 1, 2, 0, 2);
    ASSERT_EQ(InputDevice_Open(), INPUT_OK);
    InputScripted_UnplugPad(a);
    EXPECT_EQ(InputDevice_PadCount(), 1);
    InputPad *pb = InputDevice_PadOpen(0);
    ASSERT_NE(pb, nullptr);
    InputPadInfo info;
    ASSERT_EQ(InputDevice_PadGetInfo(pb, &info), INPUT_OK);
    EXPECT_STREQ(info.name, "B");
    InputScripted_SetPadButton(b, 3, 1);
    InputPadState st;
    // No acquire is needed for the first read after opening. A button held down reads 0x80 and a
    // hat that is not pushed reads -1.
    ASSERT_EQ(InputDevice_PadRead(pb, &st), INPUT_OK);
    EXPECT_EQ(st.buttons[3], 0x80);
    EXPECT_EQ(st.hats[0], -1);
    InputScripted_UnplugPad(b);
    // The handle outlives the unplugging: reads report the loss, acquiring fails, and after the
    // replug the same pointer works again once it has been acquired.
    EXPECT_EQ(InputDevice_PadRead(pb, &st), INPUT_ERR_INPUT_LOST);
    EXPECT_LT(InputDevice_PadAcquire(pb), 0);
    InputScripted_ReplugPad(b);
    EXPECT_EQ(InputDevice_PadAcquire(pb), INPUT_OK);
    EXPECT_EQ(InputDevice_PadRead(pb, &st), INPUT_OK);
    InputDevice_Close();
    // Has to follow the close, since an open device refuses the change.
    InputDevice_SelectBackend(INPUT_BACKEND_SDL);
}

TEST(InputSdl, ScancodesTranslateToKeyCodes)
{
    const struct {
        int sdl;
        int key;
    } rows[] = {
        {SDL_SCANCODE_ESCAPE, KEY_ESCAPE}, {SDL_SCANCODE_A, KEY_A}, {SDL_SCANCODE_1, KEY_1},
        {SDL_SCANCODE_0, KEY_0}, {SDL_SCANCODE_RETURN, KEY_RETURN}, {SDL_SCANCODE_LSHIFT, KEY_LEFT_SHIFT},
        {SDL_SCANCODE_RSHIFT, KEY_RIGHT_SHIFT}, {SDL_SCANCODE_LCTRL, KEY_LEFT_CONTROL},
        {SDL_SCANCODE_RCTRL, KEY_RIGHT_CONTROL}, {SDL_SCANCODE_SPACE, KEY_SPACE}, {SDL_SCANCODE_F1, KEY_F1},
        {SDL_SCANCODE_F12, KEY_F12}, {SDL_SCANCODE_KP_1, KEY_KEYPAD_1}, {SDL_SCANCODE_KP_PERIOD, KEY_KEYPAD_PERIOD},
        {SDL_SCANCODE_KP_ENTER, KEY_KEYPAD_ENTER}, {SDL_SCANCODE_KP_DIVIDE, KEY_KEYPAD_DIVIDE},
        {SDL_SCANCODE_UP, KEY_UP}, {SDL_SCANCODE_DOWN, KEY_DOWN}, {SDL_SCANCODE_LEFT, KEY_LEFT},
        {SDL_SCANCODE_RIGHT, KEY_RIGHT}, {SDL_SCANCODE_HOME, KEY_HOME}, {SDL_SCANCODE_END, KEY_END},
        {SDL_SCANCODE_INSERT, KEY_INSERT}, {SDL_SCANCODE_DELETE, KEY_DELETE},
        {SDL_SCANCODE_NONUSBACKSLASH, KEY_BACKSLASH}, {SDL_SCANCODE_NONUSHASH, KEY_HASH},
        {SDL_SCANCODE_BACKSLASH, KEY_HASH}, {SDL_SCANCODE_GRAVE, KEY_GRAVE}, {SDL_SCANCODE_PAUSE, KEY_PAUSE},
        {SDL_SCANCODE_PRINTSCREEN, KEY_PRINT_SCREEN}, {SDL_SCANCODE_UNKNOWN, 0}, {SDL_SCANCODE_F24, 0},
    };
    for (const auto &r : rows) EXPECT_EQ(InputSdl_KeyFromScancode(r.sdl), r.key) << r.sdl;
    // No two scancodes share a key code, bar the two names of the key beside Return.
    int seen[256] = {};
    // Walks the full scancode range, so a duplicate outside the rows above is found too. Zero
    // means no key and may repeat. The post-increment compares the count before this hit: 0 for
    // the first scancode of a key, 1 and a failure for a second.
    for (int sc = 0; sc < SDL_NUM_SCANCODES; sc++) {
        int k = InputSdl_KeyFromScancode(sc);
        if (k && k != KEY_HASH) {
            EXPECT_EQ(seen[k]++, 0) << "key " << k;
        }
    }
}

// Opens the SDL backend for each test and closes it afterwards, also when the body skips itself.
// Selection comes first because it is only accepted while closed.
class SdlBackend : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(InputDevice_SelectBackend(INPUT_BACKEND_SDL), INPUT_OK);
        ASSERT_EQ(InputDevice_Open(), INPUT_OK);
    }
    void TearDown() override { InputDevice_Close(); }
};

TEST_F(SdlBackend, ReadsWithoutAWindow)
{
    uint8_t keys[256];
    // Filling with 0xAA shows that the read writes all 256 entries; one it left alone would still
    // be nonzero.
    memset(keys, 0xAA, sizeof keys);
    EXPECT_EQ(InputDevice_KeyboardRead(keys), INPUT_OK);
    for (int k = 0; k < 256; k++) EXPECT_EQ(keys[k], 0) << k;
    EXPECT_GE(InputDevice_PadCount(), 0);
    int32_t buttons = 0, axes = 0;
    InputDevice_MouseGetCaps(&buttons, &axes);
    EXPECT_EQ(buttons, 5);
    EXPECT_EQ(axes, 3);
}

// A key pressed and released before the next read (a tap during a slow
// frame) reads as down once, then up; a held key reads down every time
// through SDL's own state.
TEST_F(SdlBackend, AKeyTappedBetweenTwoReadsIsReadOnce)
{
    if (!SDL_WasInit(SDL_INIT_EVENTS)) GTEST_SKIP() << "no SDL events";
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    uint8_t keys[256];
    ASSERT_EQ(InputDevice_KeyboardRead(keys), INPUT_OK);
    EXPECT_EQ(keys[KEY_ESCAPE], 0);
    // Pushed events do not alter SDL's own keyboard state, so the tap can only be known from the
    // events themselves.
    for (Uint32 type : {(Uint32)SDL_KEYDOWN, (Uint32)SDL_KEYUP}) {
        SDL_Event e;
        memset(&e, 0, sizeof e);
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
        e.key.keysym.sym = SDLK_ESCAPE;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    // A repeat of a key already down is not a new tap.
    SDL_Event repeat;
    memset(&repeat, 0, sizeof repeat);
    repeat.type = SDL_KEYDOWN;
    repeat.key.repeat = 1;
    repeat.key.keysym.scancode = SDL_SCANCODE_RETURN;
    ASSERT_EQ(SDL_PushEvent(&repeat), 1);
    // Emptying the queue before the read means the press must have been noted as it was pushed,
    // not searched for in the queue later.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    ASSERT_EQ(InputDevice_KeyboardRead(keys), INPUT_OK);
    EXPECT_EQ(keys[KEY_ESCAPE], 0x80) << "the tap is lost";
    EXPECT_EQ(keys[KEY_RETURN], 0);
    ASSERT_EQ(InputDevice_KeyboardRead(keys), INPUT_OK);
    EXPECT_EQ(keys[KEY_ESCAPE], 0) << "the tap is read twice";
}

// Motion is reported as a running total per axis: 5, then 5 + 4 = 9, then 9 + 1 = 10. The 9 gives
// way to the 10 right after it, but the 5 stays because a Y entry lies between. One wheel step
// counts 120, so 2 gives 240. A zero yrel adds no Y entry.
TEST_F(SdlBackend, MouseEventsAreObservedNotTaken)
{
    if (!SDL_WasInit(SDL_INIT_EVENTS)) GTEST_SKIP() << "no SDL events";
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event ev;
    memset(&ev, 0, sizeof ev);
    ev.type = SDL_MOUSEWHEEL;
    ev.wheel.y = 2;
    ev.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    ASSERT_EQ(SDL_PushEvent(&ev), 1);
    memset(&ev, 0, sizeof ev);
    ev.type = SDL_MOUSEMOTION;
    ev.motion.xrel = 5;
    ev.motion.yrel = -3;
    ASSERT_EQ(SDL_PushEvent(&ev), 1);
    ev.motion.xrel = 4;
    ev.motion.yrel = 0;
    ASSERT_EQ(SDL_PushEvent(&ev), 1);
    ev.motion.xrel = 1;
    ASSERT_EQ(SDL_PushEvent(&ev), 1);
    memset(&ev, 0, sizeof ev);
    ev.type = SDL_MOUSEBUTTONDOWN;
    ev.button.button = SDL_BUTTON_RIGHT;
    ASSERT_EQ(SDL_PushEvent(&ev), 1);

    InputMouseEvent events[16];
    int32_t n = 0;
    ASSERT_EQ(InputDevice_MouseReadEvents(events, 16, &n), INPUT_OK);
    const InputMouseEvent expected[] = {
        {INPUT_MOUSE_Z, 240}, {INPUT_MOUSE_X, 5}, {INPUT_MOUSE_Y, -3},
        {INPUT_MOUSE_X, 10}, // the newest X reading replaced the unread one before it
        {INPUT_MOUSE_BUTTON0 + 1, 0x80},
    };
    ASSERT_EQ(n, 5);
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(events[i].offset, expected[i].offset) << i;
        EXPECT_EQ(events[i].data, expected[i].data) << i;
    }
    InputMouseState st;
    // Reading the buffered events does not use up the totals that the state reports.
    ASSERT_EQ(InputDevice_MouseReadState(&st), INPUT_OK);
    EXPECT_EQ(st.x, 10);
    EXPECT_EQ(st.z, 240);
    // The events are still in SDL's queue for the window.
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_MOUSEMOTION, SDL_MOUSEWHEEL), 5);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

// A click quicker than a frame: the read that holds its press ends before
// its release, so the button is seen down once, then up with the next read.
TEST_F(SdlBackend, AClickBetweenTwoReadsIsSeenPressedThenReleased)
{
    if (!SDL_WasInit(SDL_INIT_EVENTS)) GTEST_SKIP() << "no SDL events";
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    InputMouseEvent events[16];
    int32_t n = 0;
    // Flushing SDL's queue does not cover entries the backend may already hold, so reads go on
    // until one returns none.
    while (InputDevice_MouseReadEvents(events, 16, &n) == INPUT_OK && n > 0) {
    }
    SDL_Event ev;
    memset(&ev, 0, sizeof ev);
    ev.type = SDL_MOUSEBUTTONUP; // an earlier press's release reads with the press before it
    ev.button.button = SDL_BUTTON_RIGHT;
    ASSERT_EQ(SDL_PushEvent(&ev), 1);
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEBUTTONDOWN}) {
        memset(&ev, 0, sizeof ev);
        ev.type = type;
        ev.button.button = SDL_BUTTON_LEFT;
        ASSERT_EQ(SDL_PushEvent(&ev), 1);
    }
    // Four events are waiting: right up, left down, left up, left down. The right release passes
    // since its press is not in this read, and the read stops before the left release. The second
    // read starts with that release and can also take the next press.
    ASSERT_EQ(InputDevice_MouseReadEvents(events, 16, &n), INPUT_OK);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(events[0].offset, INPUT_MOUSE_BUTTON0 + 1);
    EXPECT_EQ(events[0].data, 0);
    EXPECT_EQ(events[1].offset, INPUT_MOUSE_BUTTON0);
    EXPECT_EQ(events[1].data, 0x80);
    ASSERT_EQ(InputDevice_MouseReadEvents(events, 16, &n), INPUT_OK);
    ASSERT_EQ(n, 2) << "the release and the second press";
    EXPECT_EQ(events[0].data, 0);
    EXPECT_EQ(events[1].data, 0x80);
    ASSERT_EQ(InputDevice_MouseReadEvents(events, 16, &n), INPUT_OK);
    EXPECT_EQ(n, 0);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

TEST_F(SdlBackend, ClipboardWithoutVideoStaysInProcess)
{
    if (SDL_WasInit(SDL_INIT_VIDEO)) GTEST_SKIP() << "video is running";
    ASSERT_EQ(InputDevice_ClipboardSet("caf\xE9"), INPUT_OK);
    char out[16];
    // The length is 4 Latin-1 bytes; the same text in UTF-8 would take 5.
    EXPECT_EQ(InputDevice_ClipboardGet(out, sizeof out), 4);
    EXPECT_STREQ(out, "caf\xE9");
}

} // namespace
