/*
 * Tests the controller records over scripted devices: keyboard, mouse, emulated pads and real
 * pads. A test adds its devices, calls StartInput(), changes a key, button, hat or axis, and runs
 * Frame(), which has the records read the devices. It then checks the raw reading, the calibrated
 * value, or the pressed, held and released state. Pressed and released describe one frame, so the
 * number of Frame() calls between a change and its check matters. The remaining tests cover result
 * names, default calibrations and the reading of several devices in one frame.
 */
#include "Core/system/Runtime.h"
#include "tests/Core/input/InputFixture.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

std::string Name(ControllerRecord *c)
{
    const char *n = nullptr;
    EXPECT_EQ(Controller_GetName(c, &n), CR_OK);
    // A null name becomes an empty string, as building a std::string from null is undefined.
    return n ? n : "";
}

int32_t Status(ControllerRecord *c)
{
    // The result code is not checked, so this works for disconnected records too; -1 remains if
    // nothing was written.
    int32_t s = -1;
    Controller_GetStatus(c, &s);
    return s;
}

int32_t Kind(ControllerRecord *c)
{
    int32_t k = -1;
    Controller_GetDeviceKind(c, &k);
    return k;
}

// A pad of 10 buttons, one hat and the axes X, Y, Z, Z-rotation: the sticks
// land on elements 16 to 19.
class PadTest : public InputTest {
protected:
    // The tests change the scripted device through slot and read the outcome through pad.
    int slot = -1;
    ControllerRecord *pad = nullptr;
    void SetUp() override
    {
        InputTest::SetUp();
        slot = InputScripted_AddSimplePad("Test Pad", 10, 1, 4, 0, 7);
        StartInput();
        pad = Controller_Get(3);
    }
};

TEST_F(InputTest, InitialRecords)
{
    // Five buttons and three axes give the mouse its 8 elements: buttons on 0 to 4, axes on 5 to
    // 7. The caps are set before the start so that the record is built from them.
    InputScripted_SetMouseCaps(5, 3);
    StartInput();
    // Three fixed records and 15 places for pads. Unused places still have a record, so
    // Controller_Get gives null only outside 0 to 17.
    EXPECT_EQ(Controller_GetCount(), 18);
    const struct {
        int index;
        const char *name;
        int32_t kind, status, elements;
    } rows[] = {
        {0, "Keyboard", CONTROLLER_KIND_KEYBOARD, CONTROLLER_STATUS_ACTIVE, 256},
        {1, "Mouse", CONTROLLER_KIND_MOUSE, CONTROLLER_STATUS_ACTIVE, 8},
        {2, "standard emulated", CONTROLLER_KIND_EMULATED, CONTROLLER_STATUS_ACTIVE, 256},
        {3, "<Disconnected>", CONTROLLER_KIND_DISCONNECTED, CONTROLLER_STATUS_NOT_PRESENT, 0},
        {17, "<Disconnected>", CONTROLLER_KIND_DISCONNECTED, CONTROLLER_STATUS_NOT_PRESENT, 0},
    };
    for (const auto &r : rows) {
        ControllerRecord *c = Controller_Get(r.index);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(Name(c), r.name);
        EXPECT_EQ(Kind(c), r.kind);
        EXPECT_EQ(Status(c), r.status);
        EXPECT_EQ(c->elementCount, r.elements);
    }
    EXPECT_EQ(Controller_Get(18), nullptr);
    EXPECT_EQ(Controller_Get(-1), nullptr);
    int32_t n = 0;
    EXPECT_EQ(Controller_GetElementCount(Controller_Get(5), &n), CR_CONTROLLER_NOT_PRESENT);
    // Mouse buttons digital, axes stick.
    EXPECT_EQ(Controller_Get(1)->elements[4].calibration.offset, 0);
    EXPECT_EQ(Controller_Get(1)->elements[5].calibration.offset, 32767);
}

TEST_F(InputTest, InitWithoutInputInterfaceIsFatal)
{
    // The statement runs in a child process, so the exit doesn't end the test run. StartInput() is
    // left out on purpose, which leaves Controller_Init without an input interface.
    EXPECT_EXIT(
        {
            ForceFeedback_Init(nullptr);
            Controller_Init(nullptr);
        },
        ::testing::ExitedWithCode(RUNTIME_EXIT_CODE), "DirectInput has not successfully initialised");
}

TEST_F(PadTest, LayoutOfAPad)
{
    EXPECT_EQ(Name(pad), "Test Pad");
    EXPECT_EQ(Kind(pad), CONTROLLER_KIND_PAD);
    EXPECT_EQ(Status(pad), CONTROLLER_STATUS_ACTIVE);
    int32_t count = 0, buttons = 0;
    EXPECT_EQ(Controller_GetElementCount(pad, &count), CR_OK);
    EXPECT_EQ(count, 10 + 6 + 4);
    EXPECT_EQ(Controller_GetPadButtonCount(pad, &buttons), CR_OK);
    EXPECT_EQ(buttons, 10);
    // In element order: ten buttons, the hat's four directions, its X and Y, then the four axes.
    // Elements are numbered in this order, so one more button or hat moves all that follow.
    const int32_t kinds[20] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 9, 9, 9, 8, 8, 1, 2, 3, 6};
    for (int e = 0; e < 20; e++) {
        int32_t k = -1;
        EXPECT_EQ(Controller_GetElementKind(pad, e, &k), CR_OK);
        EXPECT_EQ(k, kinds[e]) << e;
        // Buttons and hat directions digital, the rest stick.
        EXPECT_EQ(pad->elements[e].calibration.offset, e < 14 ? 0 : 32767) << e;
        EXPECT_EQ(pad->elements[e].reset, 1);
    }
    uint8_t guid[16];
    EXPECT_EQ(Controller_GetGuid(pad, guid), CR_OK);
    int32_t index = -5;
    EXPECT_EQ(Controller_FindByGuid(guid, &index), CR_OK);
    EXPECT_EQ(index, 3);
    // One changed byte is enough for no match, and the index is then set to -1 and doesn't keep
    // the 3 found before.
    guid[9] ^= 0x55;
    EXPECT_EQ(Controller_FindByGuid(guid, &index), CR_ERROR);
    EXPECT_EQ(index, -1);
    int32_t v = 0;
    // Element 20 is the first one past this pad's 20, so a read is checked against the record's
    // own count.
    EXPECT_EQ(Controller_GetButtonValue(pad, 20, &v), CR_INVALID_AXIS);
    EXPECT_EQ(Controller_GetElementKind(pad, 256, &v), CR_INVALID_AXIS);
    EXPECT_EQ(Controller_GetButtonValue(pad, -1, &v), CR_INVALID_AXIS);
}

TEST_F(InputTest, CalibrationAtEndsAndCentre)
{
    // Two hats: the axes sit on elements 22 to 25, clear of the stick pairs.
    int s = InputScripted_AddSimplePad("Wheel", 10, 2, 4, 0, 1);
    StartInput();
    ControllerRecord *c = Controller_Get(3);
    // Raw 64 is 64 * 257 = 16448. As a stick: 16448 - 32767 = -16319, less the dead zone -8319,
    // and -8319 * 32767 / 24000 gives -11357. As digital: (16448 - 8000) * 32767 / 56000 gives
    // 4943. The divisors are the distances from dead zone to range end, 32000 - 8000 and 64000 -
    // 8000.
    const struct {
        int32_t raw, stick, digital;
    } rows[] = {
        {0, -32767, 0}, {1, -32767, 0}, {64, -11357, 4943}, {127, 0, 14416},
        {128, 0, 14567}, {200, 14517, 25394}, {254, 32767, 32767}, {255, 32767, 32767},
    };
    ControllerCalibration digital;
    Controller_GetAxisDefaults(CONTROLLER_CALIBRATION_DIGITAL, &digital);
    // Elements 22 and 23 get the same raw input, so each row compares the two calibrations
    // directly.
    ASSERT_EQ(Controller_SetCalibration(c, 23, &digital), CR_OK); // a trigger-like axis
    for (const auto &r : rows) {
        InputScripted_SetPadAxis(s, INPUT_AXIS_X, r.raw);
        InputScripted_SetPadAxis(s, INPUT_AXIS_Y, r.raw);
        Frame();
        EXPECT_EQ(Value(c, 22), r.stick) << r.raw;
        EXPECT_EQ(Value(c, 23), r.digital) << r.raw;
    }
}

TEST_F(InputTest, InvertedCalibration)
{
    int s = InputScripted_AddSimplePad("Wheel", 10, 2, 4, 0, 1);
    StartInput();
    ControllerRecord *c = Controller_Get(3);
    ControllerCalibration cal;
    Controller_GetAxisDefaults(CONTROLLER_CALIBRATION_STICK, &cal);
    // Raw 255 would read 32767 with the stick defaults; this flag turns it into -32767.
    cal.flags = 1;
    ASSERT_EQ(Controller_SetCalibration(c, 22, &cal), CR_OK);
    InputScripted_SetPadAxis(s, INPUT_AXIS_X, 255);
    Frame();
    EXPECT_EQ(Value(c, 22), 32767 - 32767 - 32767);
}

TEST_F(PadTest, StickRadialDeadZone)
{
    // Both axes decide together whether a stick rests. Raw 148 is 5269 off centre, and on the
    // diagonal 5269 * 1.414 is about 7451, still under 8000. Raw 160 is 8353 off, so the stick is
    // outside and both axes are converted without a dead zone: 8353 * 32767 / 32000 = 8553, and
    // the Y offset of 129 gives 132.
    const struct {
        int32_t x, y, vx, vy;
    } rows[] = {
        {127, 127, 0, 0},        // exact rest
        {148, 148, 0, 0},        // inside the circle on a diagonal
        {148, 128, 0, 0},        // inside on one axis
        {160, 128, 8553, 132},   // outside: no per-axis dead zone on a stick
        {255, 0, 32767, -32767}, // full deflection
        {0, 127, -32767, 0},
    };
    for (const auto &r : rows) {
        InputScripted_SetPadAxis(slot, INPUT_AXIS_X, r.x);
        InputScripted_SetPadAxis(slot, INPUT_AXIS_Y, r.y);
        // Z and Z-rotation get the same input as X and Y, so the second stick on elements 18 and
        // 19 must give the same values.
        InputScripted_SetPadAxis(slot, INPUT_AXIS_Z, r.x);
        InputScripted_SetPadAxis(slot, INPUT_AXIS_RZ, r.y);
        Frame();
        EXPECT_EQ(Value(pad, 16), r.vx) << r.x << "," << r.y;
        EXPECT_EQ(Value(pad, 17), r.vy) << r.x << "," << r.y;
        EXPECT_EQ(Value(pad, 18), r.vx) << r.x << "," << r.y;
        EXPECT_EQ(Value(pad, 19), r.vy) << r.x << "," << r.y;
    }
}

TEST_F(PadTest, ButtonPressedAndReleasedOnlyInTheirFrames)
{
    // A first frame with the button up, so that the press below is a change from a known state.
    Frame();
    InputScripted_SetPadButton(slot, 2, 1);
    std::vector<int> pressed, released, held;
    for (int f = 0; f < 5; f++) {
        Frame();
        pressed.push_back(Pressed(pad, 2));
        released.push_back(Released(pad, 2));
        held.push_back(Held(pad, 2));
    }
    InputScripted_SetPadButton(slot, 2, 0);
    for (int f = 0; f < 2; f++) {
        Frame();
        pressed.push_back(Pressed(pad, 2));
        released.push_back(Released(pad, 2));
        held.push_back(Held(pad, 2));
    }
    // Entries 0 to 4 are the frames with the button down, 5 and 6 those after its release. Pressed
    // shows only in frame 0 and released only in frame 5, while held covers the whole time.
    EXPECT_EQ(pressed, (std::vector<int>{1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(released, (std::vector<int>{0, 0, 0, 0, 0, 1, 0}));
    EXPECT_EQ(held, (std::vector<int>{1, 1, 1, 1, 1, 0, 0}));
    EXPECT_EQ(Value(pad, 2), 0);
}

TEST_F(PadTest, AutoRepeatTiming)
{
    ControllerCalibration cal;
    Controller_GetAxisDefaults(CONTROLLER_CALIBRATION_DIGITAL, &cal);
    // The delays are in the same unit as the step passed to Frame().
    cal.firstDelay = 300;
    cal.interval = 100;
    ASSERT_EQ(Controller_SetCalibration(pad, 0, &cal), CR_OK);
    InputScripted_SetPadButton(slot, 0, 1);
    std::vector<int> at;
    for (int t = 0; t <= 650; t += 10) {
        Frame(10);
        if (Pressed(pad, 0)) at.push_back(t);
    }
    // A repeat comes only once more than the delay has passed. With steps of 10, the first follows
    // the press by 310 and not 300, and the later ones are 110 apart and not 100.
    EXPECT_EQ(at, (std::vector<int>{0, 310, 420, 530, 640}));
}

TEST_F(PadTest, AxesCountAsPressedWhileDeflected)
{
    // An axis has no button of its own; leaving the rest position counts as a press and returning
    // to it as a release.
    InputScripted_SetPadAxis(slot, INPUT_AXIS_X, 255);
    Frame();
    EXPECT_EQ(Pressed(pad, 16), 1);
    Frame();
    EXPECT_EQ(Held(pad, 16), 1);
    InputScripted_SetPadAxis(slot, INPUT_AXIS_X, 127);
    Frame();
    EXPECT_EQ(Released(pad, 16), 1);
}

TEST_F(PadTest, HatDirectionsByOctant)
{
    // Elements: 10 left, 11 right, 12 up, 13 down, 14 hat X, 15 hat Y.
    const struct {
        // The angle is cut down to steps of 4500: 4499 is still step 0 and shows up alone, 4500 is
        // step 1 and shows up with right, and 35999 is step 7, up with left. An angle of -1 is a
        // centred hat, with both axes at 128.
        int32_t hundredths;
        int l, r, u, d;
        int32_t x, y;
    } rows[] = {
        {-1, 0, 0, 0, 0, 128, 128},     {0, 0, 0, 1, 0, 128, 0},        {4500, 0, 1, 1, 0, 255, 0},
        {9000, 0, 1, 0, 0, 255, 128},   {13500, 0, 1, 0, 1, 255, 255},  {18000, 0, 0, 0, 1, 128, 255},
        {22500, 1, 0, 0, 1, 0, 255},    {27000, 1, 0, 0, 0, 0, 128},    {31500, 1, 0, 1, 0, 0, 0},
        {4499, 0, 0, 1, 0, 128, 0},     {35999, 1, 0, 1, 0, 0, 0},
    };
    for (const auto &r : rows) {
        InputScripted_SetPadHat(slot, 0, r.hundredths);
        Frame();
        int32_t raw = 0;
        const int expect[4] = {r.l, r.r, r.u, r.d};
        for (int k = 0; k < 4; k++) {
            Controller_GetButtonRaw(pad, 10 + k, &raw);
            // Directions have a raw reading of 255 or 0 like buttons, whereas the hat's X and Y
            // can also take the middle value 128.
            EXPECT_EQ(raw, expect[k] ? 255 : 0) << r.hundredths << " dir " << k;
            EXPECT_EQ(Value(pad, 10 + k) != 0, expect[k] != 0) << r.hundredths;
        }
        Controller_GetButtonRaw(pad, 14, &raw);
        EXPECT_EQ(raw, r.x) << r.hundredths;
        Controller_GetButtonRaw(pad, 15, &raw);
        EXPECT_EQ(raw, r.y) << r.hundredths;
    }
    // 36000 and above change nothing.
    InputScripted_SetPadHat(slot, 0, 36000);
    Frame();
    // The last row left the hat at up and left, so elements 10 and 12 must both still read 255.
    int32_t raw = 0;
    Controller_GetButtonRaw(pad, 10, &raw);
    EXPECT_EQ(raw, 255);
    Controller_GetButtonRaw(pad, 12, &raw);
    EXPECT_EQ(raw, 255);
}

TEST_F(PadTest, HatFromUpToRightShowsOnlyRight)
{
    InputScripted_SetPadHat(slot, 0, 0);
    Frame();
    InputScripted_SetPadHat(slot, 0, 9000);
    Frame();
    EXPECT_EQ(Held(pad, 11), 1);
    EXPECT_EQ(Pressed(pad, 11), 1);
    // Turning the hat must also clear the direction it leaves. Otherwise up would stay held next
    // to right without ever being released.
    EXPECT_EQ(Held(pad, 12), 0);
    EXPECT_EQ(Released(pad, 12), 1);
}

TEST_F(InputTest, CentringOneHatLeavesTheOtherAlone)
{
    int s = InputScripted_AddSimplePad("Two Hats", 4, 2, 2, 0, 1);
    StartInput();
    ControllerRecord *c = Controller_Get(3);
    InputScripted_SetPadHat(s, 0, 0);  // first hat up
    // A centred hat clears its directions, and that must touch only its own six elements, 10 to
    // 15, not the first hat's 4 to 9.
    InputScripted_SetPadHat(s, 1, -1); // second centred
    Frame();
    Frame();
    // First hat: elements 4..9; up is element 6.
    EXPECT_EQ(Held(c, 6), 1);
    EXPECT_EQ(Value(c, 6), 32767);
}

TEST_F(PadTest, UnplugShowsDisconnectedAndReplugTheProductName)
{
    // The button stays down in the script through unplug and replug, which the last check relies
    // on.
    InputScripted_SetPadButton(slot, 1, 1);
    Frame();
    ASSERT_EQ(Held(pad, 1), 1);
    InputScripted_UnplugPad(slot);
    Frame();
    // The pad pointer stays usable after the unplug. The record itself changes to disconnected,
    // and reads are refused instead of giving the last values.
    EXPECT_EQ(Name(pad), "<Disconnected>");
    EXPECT_EQ(Kind(pad), CONTROLLER_KIND_DISCONNECTED);
    EXPECT_EQ(Status(pad), CONTROLLER_STATUS_NOT_PRESENT);
    int32_t v = 0;
    EXPECT_EQ(Controller_GetButtonValue(pad, 1, &v), CR_CONTROLLER_NOT_PRESENT);
    EXPECT_EQ(Controller_GetElementCount(pad, &v), CR_CONTROLLER_NOT_PRESENT);
    // A further frame without the device must leave the record disconnected.
    Frame();
    EXPECT_EQ(Name(pad), "<Disconnected>");

    InputScripted_ReplugPad(slot);
    Frame(); // taken back
    EXPECT_EQ(Name(pad), "Test Pad");
    EXPECT_EQ(Kind(pad), CONTROLLER_KIND_PAD);
    EXPECT_EQ(Status(pad), CONTROLLER_STATUS_ACTIVE);
    EXPECT_EQ(pad->elementCount, 20);
    // The frame above only takes the device back. This one brings its first reading, where the
    // button that is still down counts as a new press.
    Frame();
    EXPECT_EQ(Pressed(pad, 1), 1);
}

TEST_F(PadTest, FailedPollReadsNothing)
{
    Frame();
    // A failed poll must stop before the device is read, so the read count may not move and the
    // new press stays unseen.
    int32_t reads = InputScripted_GetPadReadCount(slot);
    InputScripted_SetPadPollResult(slot, INPUT_ERR_NOT_ACQUIRED);
    InputScripted_SetPadButton(slot, 0, 1);
    Frame();
    EXPECT_EQ(InputScripted_GetPadReadCount(slot), reads);
    EXPECT_EQ(Held(pad, 0), 0);
    // This result counts as a successful poll, so the press set earlier is now read.
    InputScripted_SetPadPollResult(slot, INPUT_NO_EFFECT);
    Frame();
    EXPECT_EQ(Pressed(pad, 0), 1);
    // A frame without a reading does not report the press a second time.
    InputScripted_SetPadPollResult(slot, INPUT_ERR_INPUT_LOST);
    Frame();
    EXPECT_EQ(Pressed(pad, 0), 0);
    // Without a reading the button keeps its last state: still held, but no longer newly pressed.
    EXPECT_EQ(Held(pad, 0), 1);
}

TEST_F(InputTest, SixteenthPadIsNotOpenedAndTheTableRefusesMore)
{
    // Records 3 to 17 have room for 15 pads, so "Pad 14" takes the last one and "Pad 15" gets
    // none.
    for (int i = 0; i < 16; i++) InputScripted_AddSimplePad(("Pad " + std::to_string(i)).c_str(), 4, 0, 2, 0, i);
    StartInput();
    EXPECT_EQ(Name(Controller_Get(3)), "Pad 0");
    EXPECT_EQ(Name(Controller_Get(17)), "Pad 14");
    // Identical pads still have their own identities.
    EXPECT_NE(memcmp(Controller_Get(3)->guid, Controller_Get(4)->guid, 16), 0);

    const int32_t keys[2][CONTROLLER_EMULATED_KEYS] = {};
    int32_t index = 99;
    // The table is full, so the call fails, sets the index to -1 and must not replace the pad in
    // record 17.
    EXPECT_EQ(Controller_AddEmulatedKeyboard(20, keys, &index, nullptr), CR_ERROR);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(Name(Controller_Get(17)), "Pad 14");
}

TEST_F(InputTest, StandardEmulatedPadReadsItsKeys)
{
    StartInput();
    ControllerRecord *emu = Controller_Get(2);
    const struct {
        int32_t key;
        int element;
    } rows[] = {{KEY_F1, 0}, {KEY_F2, 1}, {KEY_KEYPAD_1, 2}, {KEY_RETURN, 4}, {KEY_ESCAPE, 5},
                {KEY_UP, 10}, {KEY_RIGHT, 13}, {KEY_KEYPAD_PERIOD, 15}};
    for (const auto &r : rows) {
        // Each key is released before the next one is tried, so a press can't come from a key of
        // an earlier row.
        InputScripted_SetKey(r.key, 1);
        Frame();
        EXPECT_EQ(Pressed(emu, r.element), 1) << r.key;
        EXPECT_EQ(Value(emu, r.element), 32767) << r.key;
        InputScripted_SetKey(r.key, 0);
        Frame();
        EXPECT_EQ(Released(emu, r.element), 1) << r.key;
    }
}

TEST_F(InputTest, AddedEmulatedPadUsesBothKeyTables)
{
    StartInput();
    int32_t keys[2][CONTROLLER_EMULATED_KEYS] = {};
    // After this fill only A and B on element 0 and C on element 1 are real keys. Either table can
    // drive an element, and the 65535 in the first one must not keep the second from working.
    for (int k = 0; k < CONTROLLER_EMULATED_KEYS; k++) keys[0][k] = keys[1][k] = -1;
    keys[0][0] = KEY_A;
    keys[1][0] = KEY_B;
    keys[0][1] = 65535;
    keys[1][1] = KEY_C;
    int32_t index = -1;
    ASSERT_EQ(Controller_AddEmulatedKeyboard(20, keys, &index, nullptr), CR_OK);
    // The new record takes the first free place after the three fixed ones.
    EXPECT_EQ(index, 3);
    ControllerRecord *c = Controller_Get(3);
    EXPECT_EQ(Name(c), "standard emulated");
    EXPECT_EQ(Kind(c), CONTROLLER_KIND_EMULATED);
    const struct {
        int32_t key;
        int element;
    } rows[] = {{KEY_A, 0}, {KEY_B, 0}, {KEY_C, 1}};
    for (const auto &r : rows) {
        InputScripted_SetKey(r.key, 1);
        Frame();
        EXPECT_EQ(Held(c, r.element), 1) << r.key;
        InputScripted_SetKey(r.key, 0);
        Frame();
        EXPECT_EQ(Held(c, r.element), 0) << r.key;
    }
    // An inactive keyboard feeds no emulated pad.
    Controller_Deactivate(Controller_Get(0));
    InputScripted_SetKey(KEY_A, 1);
    Frame();
    EXPECT_EQ(Held(c, 0), 0);
    // The first argument was accepted as 20 above; 21 is refused as a bad parameter, not for lack
    // of room.
    EXPECT_EQ(Controller_AddEmulatedKeyboard(21, keys, &index, nullptr), CR_BAD_PARAMETER);
}

TEST_F(InputTest, KeyboardRecordFollowsTheKeys)
{
    StartInput();
    ControllerRecord *kb = Controller_Get(0);
    InputScripted_SetKey(KEY_SPACE, 1);
    Frame();
    EXPECT_EQ(Pressed(kb, KEY_SPACE), 1);
    EXPECT_EQ(Value(kb, KEY_SPACE), 32767);
    EXPECT_EQ(Controller_AnyInput(), 1);
    Frame();
    EXPECT_EQ(Pressed(kb, KEY_SPACE), 0);
    // The key is still down, but Controller_AnyInput counts new presses only.
    EXPECT_EQ(Controller_AnyInput(), 0);
}

TEST_F(InputTest, AnyInputIgnoresEscapeAndKeysAboveInsert)
{
    StartInput();
    InputScripted_SetKey(KEY_ESCAPE, 1);
    InputScripted_SetKey(KEY_DELETE, 1);
    // Both keys go down in the same frame, so a result of 0 shows that neither of them counts.
    Frame();
    EXPECT_EQ(Controller_AnyInput(), 0);
}

namespace {
// The query takes no arguments, so the test passes its answer through this global.
int g_portPressed;
int PortQuery() { return g_portPressed; }
} // namespace

TEST_F(InputTest, AnyInputAsksTheGamesPortsToo)
{
    StartInput();
    Frame();
    g_portPressed = 1;
    Controller_SetPortInputQuery(PortQuery);
    EXPECT_EQ(Controller_AnyInput(), 1);
    // No Frame() runs between the two checks, so the query must be asked on every call and its
    // answer not stored.
    g_portPressed = 0;
    EXPECT_EQ(Controller_AnyInput(), 0);
    // Takes the query out again so that it can't affect later tests.
    Controller_SetPortInputQuery(nullptr);
}

TEST_F(InputTest, MouseRecordCarriesRawMovement)
{
    // With three buttons the axes begin at element 3: movement in X and Y on 3 and 4, the wheel on
    // 5.
    InputScripted_SetMouseCaps(3, 3);
    StartInput();
    ControllerRecord *m = Controller_Get(1);
    InputScripted_MoveMouse(12, -4);
    InputScripted_TurnWheel(240);
    InputScripted_SetMouseButton(0, 1);
    Frame();
    int32_t raw = 0;
    Controller_GetButtonRaw(m, 0, &raw);
    EXPECT_EQ(raw, 255);
    Controller_GetButtonRaw(m, 3, &raw);
    EXPECT_EQ(raw, 12);
    Controller_GetButtonRaw(m, 4, &raw);
    EXPECT_EQ(raw, -4);
    Controller_GetButtonRaw(m, 5, &raw);
    // The wheel is counted in notches of 120, so 240 reads as 2.
    EXPECT_EQ(raw, 2);
    // The raw reading of this button is 255, yet its value stays 0: the mouse record is filled
    // with raw readings only.
    EXPECT_EQ(Value(m, 0), 0); // not converted
}

TEST_F(InputTest, ActivateAndDeactivate)
{
    StartInput();
    ControllerRecord *kb = Controller_Get(0);
    EXPECT_EQ(Controller_Deactivate(kb), CR_OK);
    EXPECT_EQ(Status(kb), CONTROLLER_STATUS_INACTIVE);
    int32_t v = 0;
    // An inactive record gives a different result from a missing one, so callers can tell the two
    // apart.
    EXPECT_EQ(Controller_GetButtonValue(kb, 1, &v), CR_CONTROLLER_NOT_ACTIVE);
    EXPECT_EQ(Controller_IsButtonHeld(kb, 1, &v), CR_CONTROLLER_NOT_ACTIVE);
    // Activating restores reads at once, without a frame in between.
    EXPECT_EQ(Controller_Activate(kb), CR_OK);
    EXPECT_EQ(Controller_GetButtonValue(kb, 1, &v), CR_OK);
    // Record 9 has no device; neither call can bring it to life.
    EXPECT_EQ(Controller_Activate(Controller_Get(9)), CR_CONTROLLER_NOT_PRESENT);
    EXPECT_EQ(Controller_Deactivate(Controller_Get(9)), CR_CONTROLLER_NOT_PRESENT);
}

TEST_F(InputTest, NoRecordHasVibration)
{
    InputScripted_AddSimplePad("Rumbler", 10, 1, 4, 2, 1);
    StartInput();
    // Runs over all 18 records, connected or not, as the answer has to be the same for each.
    for (int i = 0; i < 18; i++) {
        ControllerRecord *c = Controller_Get(i);
        // Set to 5 so that the 0 written along with the error result can be seen.
        int32_t v = 5;
        EXPECT_EQ(Controller_SetVibration(c, 1), CR_NO_VIBRATION_CAPS) << i;
        EXPECT_EQ(Controller_HasVibration(c, &v), CR_NO_VIBRATION_CAPS) << i;
        EXPECT_EQ(v, 0);
        EXPECT_EQ(Controller_HasVibration(c, nullptr), CR_NO_VIBRATION_CAPS);
        EXPECT_EQ(Controller_GetVibration(c, &v), CR_NO_VIBRATION_CAPS);
        EXPECT_EQ(Controller_GetVibrationValue(c, 0, &v), CR_NO_VIBRATION_CAPS);
        EXPECT_EQ(Controller_GetVibrationStatus(c), CR_OK);
    }
}

TEST_F(InputTest, ConvertCallbackReplacesCalibration)
{
    StartInput();
    ControllerRecord *kb = Controller_Get(0);
    ASSERT_EQ(Controller_SetConvertCallback(kb, KEY_Q,
                                            [](ControllerRecord *, int32_t element, int32_t raw) {
                                                // Returning the element number shows that the
                                                // callback was used and got the right element; the
                                                // normal calibration would give 32767 for a key that
                                                // is down.
                                                return raw ? element : 0;
                                            }),
              CR_OK);
    InputScripted_SetKey(KEY_Q, 1);
    Frame();
    EXPECT_EQ(Value(kb, KEY_Q), KEY_Q);
    EXPECT_EQ(Controller_SetConvertCallback(Controller_Get(4), 0, nullptr), CR_CONTROLLER_NOT_PRESENT);
}

TEST(ControllerNames, ResultAndDeviceNames)
{
    // The position in this array is the numeric result code, so the order here has to match the
    // values of the CR_ results.
    const char *names[] = {"CR_OK", "CR_ERROR", "CR_BAD_PARAMETER", "CR_NO_VIBRATION_CAPS", "CR_INVALID_AXIS",
                           "CR_CONTROLLER_NOT_PRESENT", "CR_CONTROLLER_NOT_ACTIVE", "CR_NO_ACTION_MAP",
                           "CR_CANT_FIND_ACTION", "CR_CANT_CREATE_ACTION_MAP", "CR_ACTION_MAP_STILL_USED",
                           "CR_ACTION_MAP_ALREADY_USED"};
    for (int i = 0; i < 12; i++) EXPECT_STREQ(Controller_GetResultName(i), names[i]);
    EXPECT_STREQ(Controller_GetResultName(12), "Unknown Control Result");
    EXPECT_STREQ(Controller_GetResultName(-1), "Unknown Control Result");
    EXPECT_STREQ(Controller_GetDirectInputErrorName(INPUT_OK), "DI_OK");
    // One name stands for several results here, so it can't be used to tell them apart.
    EXPECT_STREQ(Controller_GetDirectInputErrorName(INPUT_NO_EFFECT),
                 "DI_BUFFEROVERFLOW or DI_NOEFFECT or DI_PROPNOEFFECT or DI_NOTATTACHED");
    EXPECT_STREQ(Controller_GetDirectInputErrorName(INPUT_ERR_INPUT_LOST), "DIERR_INPUTLOST");
    EXPECT_STREQ(Controller_GetDirectInputErrorName(12345), "GENERIC ERROR");
}

TEST(ControllerDefaults, AxisDefaults)
{
    ControllerCalibration c;
    EXPECT_EQ(Controller_GetAxisDefaults(CONTROLLER_CALIBRATION_DIGITAL, &c), CR_OK);
    // memcmp compares the whole structure, so every field counts, including the repeat delays and
    // the flags.
    const ControllerCalibration digital = {0, 0, 8000, 0, 64000, 0, 100, 0};
    EXPECT_EQ(memcmp(&c, &digital, sizeof c), 0);
    EXPECT_EQ(Controller_GetAxisDefaults(CONTROLLER_CALIBRATION_STICK, &c), CR_OK);
    const ControllerCalibration stick = {32767, -8000, 8000, -32000, 32000, 0, 100, 0};
    EXPECT_EQ(memcmp(&c, &stick, sizeof c), 0);
    // Kind 7 is neither digital nor stick. The call still succeeds, but it resets only the last
    // three fields to 0, 100 and 0 and leaves the first five as they were.
    ControllerCalibration other = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(Controller_GetAxisDefaults(7, &other), CR_OK);
    const ControllerCalibration expect = {1, 2, 3, 4, 5, 0, 100, 0};
    EXPECT_EQ(memcmp(&other, &expect, sizeof other), 0);
}

} // namespace

namespace {

// What the game does each frame: keyboard first, then every controller; the
// first pad and the keyboard are read in the same frame.
TEST_F(InputTest, KeyboardAndFirstPadInOneFrame)
{
    int s = InputScripted_AddSimplePad("First Pad", 10, 1, 4, 0, 1);
    StartInput();
    ControllerRecord *kb = Controller_Get(0);
    ControllerRecord *pad = Controller_Get(3);
    InputScripted_SetKey(KEY_RETURN, 1);
    InputScripted_SetPadButton(s, 0, 1);
    InputScripted_SetPadAxis(s, INPUT_AXIS_Y, 0);
    // A single frame has to bring in all three changes, since a press would no longer be reported
    // as new in a second one.
    Frame();
    EXPECT_EQ(Pressed(kb, KEY_RETURN), 1);
    EXPECT_EQ(Pressed(pad, 0), 1);
    EXPECT_EQ(Value(pad, 17), -32767);
    EXPECT_EQ(Pressed(Controller_Get(2), 4), 1); // Return on the emulated pad too
}

} // namespace
