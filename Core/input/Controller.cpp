/*
 * Turns keyboard, mouse and DirectInput pad readings into calibrated values and pressed, held and
 * released flags, kept in one fixed table of records. Controller_Init fills the table in a set
 * order: keyboard, mouse, emulated keyboard, then pads. Controller_Update stores fresh raw
 * readings in the records in use, scales them with Convert and derives flags with UpdateFlags,
 * both for elements and for the actions of an attached map. The accessors report what the last
 * update stored and do not read a device. Pads can drop out and come back during updates, and
 * Controller_DeInit releases effects, devices and action maps.
 */
#include "Core/input/Controller.h"

#include "Core/input/Keyboard.h"
#include "Core/input/Mouse.h"
#include "Core/system/Clock.h"
#include "Core/system/Destruct.h"
#include "Core/system/Heap.h"
#include "Core/system/NodePool.h"
#include "Core/system/Runtime.h"
#include "Core/system/System.h"
#include "platform/input/InputDevice.h"
#include "platform/input/InputKeys.h"

#include <cstdio>
#include <cstring>

namespace {
// Records 0, 1 and 2 are the keyboard, the mouse and the built-in emulated keyboard, so pads start
// at 3.
constexpr int FIRST_PAD = 3;
// Elements 16 and 17, 18 and 19 of a pad are its two sticks.
constexpr int STICK_FIRST = 16;
constexpr int STICK_LAST = 19;

// For buttons and keys: raw 0 gives 0, while raw 255 scales to 65536, is cut to 64000 and comes
// out as 32767.
constexpr ControllerCalibration kDigital = {0, 0, 8000, 0, 64000, 0, 100, 0};
// The offset of 32767 moves the middle of the 0 to 65536 scale to zero, so raw 0 gives -32767 and
// raw 255 gives 32767.
constexpr ControllerCalibration kStick = {32767, -8000, 8000, -32000, 32000, 0, 100, 0};
// One half of an axis read as a positive amount. The inverted flag turns the -32767 of raw 0 into
// 32767 - (-32767) - 32767 = 32767, and the centre and the other half into 0.
constexpr ControllerCalibration kHalfLow = {32767, -8000, 0, -32000, 0, 0, 100, 1};
constexpr ControllerCalibration kHalfHigh = {32767, 0, 8000, 0, 32000, 0, 100, 0};

// Entry k is the key that drives element k of the built-in emulated record; Controller_Init copies
// the whole array into keyTable1.
const int32_t kEmulatedKeys[16] = {
    KEY_F1, KEY_F2, KEY_KEYPAD_1, KEY_KEYPAD_2, KEY_RETURN, KEY_ESCAPE, KEY_KEYPAD_4, KEY_KEYPAD_5,
    KEY_KEYPAD_7, KEY_KEYPAD_8, KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT, KEY_KEYPAD_0, KEY_KEYPAD_PERIOD,
};

// The module's only state block. Pointers from Controller_Get lead into records, so callers share
// it with the update.
struct ControllerState {
    ControllerParams params;
    int initialised;
    ControllerRecord records[CONTROLLER_RECORDS];
    // Records in use, counted from index 0. Update and DeInit stop here, whereas Controller_Get
    // and Controller_FindByGuid cover the whole table.
    int32_t count;
    NodePool mapPool;
    // One heap block holding every action map. Null means that no maps can be created, either
    // because none were asked for or because the allocation failed.
    void *mapMemory;
};

ControllerState s_ctl;

// ---- Record set-up -----------------------------------------------------------------------------

void CopyName(ControllerRecord *c, const char *name)
{
    // Bounded by the field's size, so a long device name is cut and still ends in a zero.
    snprintf(c->name, sizeof c->name, "%s", name);
}

int32_t MouseElementCount() { return Mouse_GetButtonCount() + Mouse_GetAxisCount(); }

// Gives the leading digital elements the button preset and the rest the stick preset. It reads
// c->kind and the counts, so both must be set before the call. A pad with 10 buttons and one hat
// has 10 + 4 = 14 digital elements, 0 to 13.
void ResetCalibration(ControllerRecord *c)
{
    int32_t digital;
    switch (c->kind) {
    case CONTROLLER_KIND_KEYBOARD:
    case CONTROLLER_KIND_EMULATED: digital = c->elementCount; break;
    case CONTROLLER_KIND_MOUSE: digital = Mouse_GetButtonCount(); break;
    default: digital = c->buttonCount + 4 * c->hatCount; break;
    }
    for (int32_t i = 0; i < c->elementCount && i < CONTROLLER_ELEMENTS; i++) {
        c->elements[i].reset = 1;
        c->elements[i].calibration = i < digital ? kDigital : kStick;
    }
}

// Besides readings this wipes kinds, calibrations, flags and convert callbacks, so settings made
// by callers do not outlive a reconnect.
void ClearElements(ControllerRecord *c) { memset(c->elements, 0, sizeof c->elements); }

int32_t AxisKindOfSlot(int32_t slot)
{
    // The axis slots before the sliders must run in the same order as the element kinds from X on,
    // because FillPad subtracts CONTROLLER_ELEMENT_X to get the slot back. All slider slots share
    // one kind.
    return slot < INPUT_AXIS_SLIDER0 ? CONTROLLER_ELEMENT_X + slot : CONTROLLER_ELEMENT_SLIDER;
}

// Lays out a pad's elements as buttons, then six per hat (four directions and two axes), then
// axes. Ten buttons, one hat and four axes give 10 + 6 + 4 = 20 elements, with the axes at 16 to
// 19. The elements must have been cleared first, as only their kinds are written here.
void SetupPad(ControllerRecord *c)
{
    InputPadInfo info;
    memset(&info, 0, sizeof info);
    // A failed query may leave info partly filled, so it is cleared again; the pad then comes up
    // with no elements.
    if (!c->device || InputDevice_PadGetInfo(c->device, &info) < 0) memset(&info, 0, sizeof info);
    info.name[sizeof info.name - 1] = 0;
    CopyName(c, info.name);
    memcpy(c->guid, info.instanceId, 16);
    // The reported counts are forced into range because they drive the writes below.
    // CONTROLLER_ELEMENTS must hold the maximum buttons, six elements for each possible hat and
    // the maximum axes.
    int32_t b = info.buttonCount < 0 ? 0 : (info.buttonCount > INPUT_PAD_MAX_BUTTONS ? INPUT_PAD_MAX_BUTTONS : info.buttonCount);
    int32_t h = info.hatCount < 0 ? 0 : (info.hatCount > INPUT_PAD_MAX_HATS ? INPUT_PAD_MAX_HATS : info.hatCount);
    int32_t a = info.axisCount < 0 ? 0 : (info.axisCount > INPUT_PAD_MAX_AXES ? INPUT_PAD_MAX_AXES : info.axisCount);
    c->buttonCount = b;
    c->hatCount = h;
    c->axisCount = a;
    // Hats directly follow the buttons, so this index is also the button count; DecodeHat and the
    // mapping calls rely on it.
    c->firstHat = b;
    int32_t e = 0;
    for (int32_t i = 0; i < b; i++) c->elements[e++].kind = CONTROLLER_ELEMENT_BUTTON;
    for (int32_t i = 0; i < h; i++) {
        for (int k = 0; k < 4; k++) c->elements[e++].kind = CONTROLLER_ELEMENT_HAT_DIRECTION;
        c->elements[e++].kind = CONTROLLER_ELEMENT_HAT_AXIS;
        c->elements[e++].kind = CONTROLLER_ELEMENT_HAT_AXIS;
    }
    for (int32_t i = 0; i < a; i++) {
        // A slot outside the axis array is treated as X, which keeps the later index into the
        // state's axes in bounds.
        int32_t slot = info.axisSlot[i] < 0 || info.axisSlot[i] >= INPUT_PAD_MAX_AXES ? INPUT_AXIS_X : info.axisSlot[i];
        c->elements[e++].kind = AxisKindOfSlot(slot);
    }
    c->elementCount = e;
}

// Changes what a record stands for, resetting name, element count, status and calibration to suit.
// The device pointer, GUID and action map are left alone, which lets UpdateRecord acquire a lost
// pad again through the same record.
void SetKind(ControllerRecord *c, int32_t kind)
{
    // Asking for the current kind does nothing, so calibrations set by callers survive such a
    // call.
    if (c->kind == kind) return;
    switch (kind) {
    case CONTROLLER_KIND_DISCONNECTED:
    case CONTROLLER_KIND_INITIALISING:
        ClearElements(c);
        CopyName(c, kind == CONTROLLER_KIND_DISCONNECTED ? "<Disconnected>" : "<Controller Initialising>");
        c->elementCount = 0;
        c->status = kind == CONTROLLER_KIND_DISCONNECTED ? CONTROLLER_STATUS_NOT_PRESENT : CONTROLLER_STATUS_INITIALISING;
        break;
    case CONTROLLER_KIND_KEYBOARD:
        ClearElements(c);
        CopyName(c, "Keyboard");
        c->elementCount = CONTROLLER_ELEMENTS;
        c->status = CONTROLLER_STATUS_ACTIVE;
        break;
    case CONTROLLER_KIND_MOUSE:
        CopyName(c, "Mouse");
        c->elementCount = MouseElementCount();
        c->status = CONTROLLER_STATUS_ACTIVE;
        break;
    case CONTROLLER_KIND_PAD:
        ClearElements(c);
        SetupPad(c);
        c->status = CONTROLLER_STATUS_ACTIVE;
        break;
    case CONTROLLER_KIND_EMULATED:
        CopyName(c, "standard emulated");
        c->elementCount = CONTROLLER_ELEMENTS;
        c->status = CONTROLLER_STATUS_ACTIVE;
        break;
    default:
        // An unlisted kind is stored as unknown; its status and elements stay as they were, and
        // UpdateRecord ignores it.
        kind = CONTROLLER_KIND_UNKNOWN;
        CopyName(c, "<Unknown>");
        break;
    }
    // The kind has to be stored before the reset, which chooses its presets by it.
    c->kind = kind;
    ResetCalibration(c);
}

// Fills in the default rumble description and creates the effect only when the pad has force axes.
// Without an effect rumble stays null, and the rumble calls return 1. The description is kept
// because later changes send all of it again.
void InitRumble(ControllerRecord *c)
{
    c->rumble = nullptr;
    memset(&c->rumbleDesc, 0, sizeof c->rumbleDesc);
    c->rumbleDesc.type = FF_TYPE_CONSTANT;
    c->rumbleDesc.w[0] = 0;     // attack time
    c->rumbleDesc.w[1] = 0;     // attack level
    c->rumbleDesc.w[2] = 200;   // fade time
    c->rumbleDesc.w[3] = 0;     // fade level
    c->rumbleDesc.w[4] = 0;     // direction
    c->rumbleDesc.w[5] = 10000; // magnitude
    c->rumbleDesc.duration = 300;
    c->rumbleDesc.startDelay = 0;
    if (c->forceAxes) ForceFeedback_CreateEffect(&c->rumble, c, &c->rumbleDesc);
}

// ---- Conversion and flags --------------------------------------------------------------------------

int IsPadStick(const ControllerRecord *c, int32_t element)
{
    // The indices are fixed, so a pad's axes fall here when 16 elements precede them, as with 10
    // buttons and one hat.
    return c->kind == CONTROLLER_KIND_PAD && element >= STICK_FIRST && element <= STICK_LAST;
}

// Takes 64 bits so that a large intermediate result is limited before it is narrowed, not after.
int32_t Clamp(int64_t v, int32_t lo, int32_t hi)
{
    if (v < lo) return lo;
    if (v > hi) return hi;
    return (int32_t)v;
}

// Scales raw from 0..255 to 0..65536, subtracts the offset, limits the result to the calibration's
// range and stretches what lies outside the dead zone to -32767..32767. With kStick, raw 200 gives
// 51400 - 32767 = 18633. On a pad stick that becomes 18633 * 32767 / 32000 = 19079; on any other
// element the dead zone is taken off first, giving 10633 * 32767 / 24000 = 14517.
int32_t Convert(const ControllerCalibration &cal, int32_t raw, int stick)
{
    int inverted = cal.flags & 1;
    // Raw 127 is the centre mark that StickDeadZones writes. Scaled normally with kStick it would
    // give 32639 - 32767 = -128 and end as -131, so a stick at rest would count as held.
    if (stick && raw == 127) return inverted ? 32767 - cal.offset : 0;
    int64_t s = (int64_t)raw * 65536 / 255;
    int64_t h = s - cal.offset;
    if (h < cal.minimum) h = cal.minimum;
    if (h > cal.maximum) h = cal.maximum;
    // Pad sticks skip the per-axis dead zone here because StickDeadZones has already applied a
    // round one to both axes together.
    int64_t low = stick ? 0 : cal.deadLow;
    int64_t high = stick ? 0 : cal.deadHigh;
    int64_t v = 0;
    // A calibration whose ends meet its dead zone has no range to scale into.
    if (h < low && cal.minimum != low)
        v = (low - h) * 32767 / (cal.minimum - low);
    else if (h > high && cal.maximum != high)
        v = (h - high) * 32767 / (cal.maximum - high);
    // Subtracting the offset again brings the centre of kHalfLow to 32767 - 0 - 32767 = 0.
    if (inverted) v = 32767 - v - cal.offset;
    return Clamp(v, INT32_MIN, INT32_MAX);
}

// Works out this update's flags from the new value and the previous flags. Pressed and released
// are dropped at the start, so each lasts a single update. Any non-zero value counts as down,
// including negative stick values.
void UpdateFlags(int32_t value, int32_t *flags, uint64_t *time, const ControllerCalibration &cal, uint64_t now)
{
    int32_t f = *flags & ~(CONTROLLER_FLAG_PRESSED | CONTROLLER_FLAG_RELEASED);
    if (value != 0 && !(f & CONTROLLER_FLAG_HELD)) {
        f = CONTROLLER_FLAG_PRESSED | CONTROLLER_FLAG_FIRST_REPEAT | CONTROLLER_FLAG_HELD;
        *time = now;
    } else if (value != 0 && cal.firstDelay != 0) {
        // Auto-repeat: the first repeat waits for firstDelay and later ones for interval, while a
        // firstDelay of 0 turns repeating off. With 500 and 100, a press at 1000 ms fires again at
        // the first update after 1500; if that comes at 1510, the next one is due after 1610.
        uint32_t wait = (uint32_t)((f & CONTROLLER_FLAG_FIRST_REPEAT) ? cal.firstDelay : cal.interval);
        if ((uint32_t)(now - *time) > wait) {
            // Leaving out the first-repeat flag here is what switches later waits to the shorter
            // or longer interval value.
            f = CONTROLLER_FLAG_PRESSED | CONTROLLER_FLAG_HELD;
            *time = now;
        }
    } else if (value == 0 && (f & CONTROLLER_FLAG_HELD)) {
        // Released replaces held, so the next update at zero clears the flags completely.
        f = CONTROLLER_FLAG_RELEASED;
    }
    *flags = f;
}

// Radial dead zone of a pad's sticks: a stick resting inside the circle of
// the first element's dead-zone bound reads exactly centred.
void StickDeadZones(ControllerRecord *c)
{
    for (int32_t first = STICK_FIRST; first < STICK_LAST; first += 2) {
        // A pad with too few elements for both axes of a pair is skipped, as half a stick has no
        // radius.
        if (first + 1 >= c->elementCount) break;
        ControllerElement &ex = c->elements[first];
        ControllerElement &ey = c->elements[first + 1];
        const ControllerCalibration &cal = ex.calibration;
        // Both axes use the first one's calibration, and the scaling matches Convert so that the
        // radius is in the same units. With kStick, raw 140 on both axes is 3213 each, inside the
        // 8000 circle. Raw 150 on both is 5783 each, a distance of about 8178, and passes.
        int64_t x = Clamp((int64_t)ex.raw * 65536 / 255 - cal.offset, cal.minimum, cal.maximum);
        int64_t y = Clamp((int64_t)ey.raw * 65536 / 255 - cal.offset, cal.minimum, cal.maximum);
        int64_t r = cal.deadHigh;
        if (x * x + y * y < r * r) {
            // Overwriting raw, not value, makes the centring reach the actions too, since they
            // convert from the same raw numbers. Controller_GetButtonRaw also returns 127 then.
            ex.raw = 127;
            ey.raw = 127;
        }
    }
}

// Computes each action from its element's raw reading with the action's own calibration. The
// element's calibration and convert callback play no part, and flags and repeat times are kept per
// action.
void ConvertActions(ControllerRecord *c, uint64_t now)
{
    ControllerActionMap *map = c->actionMap;
    if (!map) return;
    for (int a = 0; a < CONTROLLER_ACTIONS; a++) {
        int32_t e = map->element[a];
        // New maps hold -1 for actions without an element, so this check also guards the index
        // below.
        if (e < 0 || e >= CONTROLLER_ELEMENTS) {
            map->value[a] = 0;
            continue;
        }
        map->value[a] = Convert(map->calibration[a], c->elements[e].raw, IsPadStick(c, e));
        UpdateFlags(map->value[a], &map->flags[a], &map->time[a], map->calibration[a], now);
    }
}

// Dead zones must come before the loop, because Convert expects resting sticks to read 127
// already.
void ConvertElements(ControllerRecord *c, uint64_t now)
{
    if (c->kind == CONTROLLER_KIND_PAD) StickDeadZones(c);
    for (int32_t i = 0; i < c->elementCount && i < CONTROLLER_ELEMENTS; i++) {
        ControllerElement &el = c->elements[i];
        // A callback replaces the whole calibration step, but its result still drives the flags
        // and repeat timing.
        if (el.convert)
            el.value = el.convert(c, i, el.raw);
        else
            el.value = Convert(el.calibration, el.raw, IsPadStick(c, i));
        UpdateFlags(el.value, &el.flags, &el.time, el.calibration, now);
    }
}

// ---- Reading devices ---------------------------------------------------------------------------------

void DecodeHat(ControllerRecord *c, int32_t hat, int32_t value)
{
    // Each hat owns six consecutive elements, so with 10 buttons the second hat starts at 10 + 6 =
    // 16.
    int32_t base = c->firstHat + 6 * hat;
    if (base + 5 >= c->elementCount) return;
    ControllerElement *el = &c->elements[base];
    enum { LEFT = 0, RIGHT = 1, UP = 2, DOWN = 3, HX = 4, HY = 5 };
    // DirectInput reports a centred hat as -1, which some drivers deliver as 65535 in the low word
    // only.
    if (value < 0 || value == 0xFFFF) {
        // Centring clears this hat's own directions.
        for (int k = 0; k < 4; k++) el[k].raw = 0;
        // Hat axes rest at 128, which scales to 32896; that is 129 above kStick's offset and
        // inside its dead zone, so it converts to 0.
        el[HX].raw = 128;
        el[HY].raw = 128;
        return;
    }
    // Hat angles are hundredths of a degree clockwise from up. 9000 / 4500 = 2 means right and
    // 13500 / 4500 = 3 means right and down; angles in between round down. From 36000 upwards the
    // reading is ignored and the last direction stays.
    int32_t octant = value / 4500;
    if (octant >= 8) return;
    static const struct {
        uint8_t dirs[2];
        int32_t x, y;
    } kOctants[8] = {
        {{UP, 0xFF}, 128, 0},   {{UP, RIGHT}, 255, 0},  {{RIGHT, 0xFF}, 255, 128}, {{RIGHT, DOWN}, 255, 255},
        {{DOWN, 0xFF}, 128, 255}, {{DOWN, LEFT}, 0, 255}, {{LEFT, 0xFF}, 0, 128},    {{LEFT, UP}, 0, 0},
    };
    // The old directions go first, so turning from up to right does not leave up pressed.
    for (int k = 0; k < 4; k++) el[k].raw = 0;
    for (uint8_t d : kOctants[octant].dirs)
        if (d != 0xFF) el[d].raw = 255;
    el[HX].raw = kOctants[octant].x;
    el[HY].raw = kOctants[octant].y;
}

// Copies one device state into the raw fields according to the element kinds that SetupPad
// assigned. Hat elements fall through to the default case and are filled by DecodeHat afterwards.
void FillPad(ControllerRecord *c, const InputPadState &st)
{
    int32_t slider = 0, hat = 0;
    for (int32_t i = 0; i < c->elementCount; i++) {
        ControllerElement &el = c->elements[i];
        switch (el.kind) {
        case CONTROLLER_ELEMENT_BUTTON:
            // Buttons are the first elements, so the element index is also the button index.
            // DirectInput marks a pressed button with the high bit.
            if (i < INPUT_PAD_MAX_BUTTONS) el.raw = (st.buttons[i] & 0x80) ? 255 : 0;
            break;
        case CONTROLLER_ELEMENT_X:
        case CONTROLLER_ELEMENT_Y:
        case CONTROLLER_ELEMENT_Z:
        case CONTROLLER_ELEMENT_RX:
        case CONTROLLER_ELEMENT_RY:
        case CONTROLLER_ELEMENT_RZ: el.raw = st.axes[el.kind - CONTROLLER_ELEMENT_X]; break;
        case CONTROLLER_ELEMENT_SLIDER:
            // Sliders share one kind, so they are told apart by order: the first found reads slot
            // 0 and the second slot 1.
            if (slider < 2) el.raw = st.axes[INPUT_AXIS_SLIDER0 + slider];
            slider++;
            break;
        default: break;
        }
    }
    for (hat = 0; hat < c->hatCount; hat++) DecodeHat(c, hat, st.hats[hat]);
}

// Decides whether a key table entry may index the keyboard's elements. -1 and 65535 mean no key,
// and a missing or deactivated keyboard makes every code invalid.
int ValidEmulatedCode(const ControllerRecord *kb, int32_t code)
{
    if (!kb || code == -1 || code == 65535 || code < 0) return 0;
    if (kb->status == CONTROLLER_STATUS_NOT_PRESENT || kb->status == CONTROLLER_STATUS_INITIALISING ||
        kb->status == CONTROLLER_STATUS_INACTIVE)
        return 0;
    return code < kb->elementCount && code < 256;
}

// Reads one record's device and converts the result. It branches on kind and not on status, so a
// deactivated record is still read and only the accessors that check status refuse it.
void UpdateRecord(ControllerRecord *c, const ControllerRecord *keyboard, uint64_t now)
{
    int poll = INPUT_OK;
    if (c->kind != CONTROLLER_KIND_KEYBOARD && c->kind != CONTROLLER_KIND_MOUSE && c->kind != CONTROLLER_KIND_EMULATED)
        poll = c->device ? InputDevice_PadPoll(c->device) : INPUT_ERR_NOT_INITIALISED;

    switch (c->kind) {
    case CONTROLLER_KIND_DISCONNECTED:
        // A lost pad is tried again on each update. Once acquired it is set up afresh, and its
        // first readings arrive with the next update.
        if (c->device && InputDevice_PadAcquire(c->device) >= 0) SetKind(c, CONTROLLER_KIND_PAD);
        return;
    case CONTROLLER_KIND_KEYBOARD:
        // Element k is key code k, which is why emulated key tables can index these elements
        // directly.
        for (int32_t k = 0; k < c->elementCount; k++) c->elements[k].raw = Keyboard_IsKeyDown(k) ? 255 : 0;
        break;
    case CONTROLLER_KIND_MOUSE: {
        // Mouse elements are the buttons, then X movement, Y movement and the wheel.
        int32_t buttons = Mouse_GetButtonCount();
        for (int32_t i = 0; i < c->elementCount; i++) {
            int32_t raw;
            if (i < buttons)
                raw = Mouse_IsButtonDown(i) ? 255 : 0;
            else if (i == buttons)
                raw = Mouse_GetMoveX();
            else if (i == buttons + 1)
                raw = Mouse_GetMoveY();
            else
                raw = Mouse_GetWheel();
            c->elements[i].raw = raw;
        }
        // The mouse's own values and flags are left as they are.
        ConvertActions(c, now);
        return;
    }
    case CONTROLLER_KIND_PAD:
        // DirectInput's Poll answers with the no-effect code for devices that need no polling, so
        // that counts as success. On a real failure the pad is acquired again and this update
        // converts the previous raw values once more.
        if (poll != INPUT_OK && poll != INPUT_NO_EFFECT) {
            InputDevice_PadAcquire(c->device);
        } else {
            InputPadState st;
            int r = InputDevice_PadRead(c->device, &st);
            if (r == INPUT_ERR_INPUT_LOST || r == INPUT_ERR_UNPLUGGED) {
                // This clears the elements and returns before any conversion, so buttons held at
                // that moment produce no released flag.
                SetKind(c, CONTROLLER_KIND_DISCONNECTED);
                return;
            }
            if (r >= 0) FillPad(c, st);
        }
        break;
    case CONTROLLER_KIND_EMULATED:
        // Elements beyond the key table have no source and stay 0.
        for (int32_t i = 0; i < c->elementCount; i++) c->elements[i].raw = 0;
        for (int k = 0; k < CONTROLLER_EMULATED_KEYS; k++) {
            // Either of two keys can drive an element, and the first table wins when both are
            // down. The raw values are this update's, because the keyboard record comes earlier in
            // the table.
            int32_t r1 = ValidEmulatedCode(keyboard, c->keyTable1[k]) ? keyboard->elements[c->keyTable1[k]].raw : 0;
            int32_t r2 = ValidEmulatedCode(keyboard, c->keyTable2[k]) ? keyboard->elements[c->keyTable2[k]].raw : 0;
            c->elements[k].raw = r1 ? r1 : r2;
        }
        break;
    default: return;
    }
    ConvertElements(c, now);
    ConvertActions(c, now);
}

// ---- Accessor checks ---------------------------------------------------------------------------------

int CheckStatus(const ControllerRecord *c)
{
    if (c->status == CONTROLLER_STATUS_NOT_PRESENT || c->status == CONTROLLER_STATUS_INITIALISING)
        return CR_CONTROLLER_NOT_PRESENT;
    if (c->status == CONTROLLER_STATUS_INACTIVE) return CR_CONTROLLER_NOT_ACTIVE;
    return CR_OK;
}

int CheckElement(const ControllerRecord *c, int32_t element)
{
    int r = CheckStatus(c);
    if (r) return r;
    if (element < 0 || element >= c->elementCount || element >= CONTROLLER_ELEMENTS) return CR_INVALID_AXIS;
    return CR_OK;
}

// Like CheckElement but accepts a deactivated record, so calibration and callbacks can be changed
// while it is inactive.
int CheckPresentElement(const ControllerRecord *c, int32_t element)
{
    if (c->status == CONTROLLER_STATUS_NOT_PRESENT || c->status == CONTROLLER_STATUS_INITIALISING)
        return CR_CONTROLLER_NOT_PRESENT;
    if (element < 0 || element >= c->elementCount || element >= CONTROLLER_ELEMENTS) return CR_INVALID_AXIS;
    return CR_OK;
}

int GuidEqual(const uint8_t *a, const uint8_t *b) { return memcmp(a, b, 16) == 0 ? 1 : 0; }

int ReadFlag(ControllerRecord *c, int32_t element, int32_t *out, int32_t bit)
{
    if (!c || !out) return CR_BAD_PARAMETER;
    int r = CheckElement(c, element);
    if (r) return r;
    *out = (c->elements[element].flags & bit) ? 1 : 0;
    return CR_OK;
}

void ReleaseMaps()
{
    if (!s_ctl.mapMemory) return;
    // The maps live inside the block freed next, so every record must let go of its map first.
    for (int i = 0; i < CONTROLLER_RECORDS; i++) s_ctl.records[i].actionMap = nullptr;
    Heap_Free(s_ctl.mapMemory);
    s_ctl.mapMemory = nullptr;
    memset(&s_ctl.mapPool, 0, sizeof s_ctl.mapPool);
}
} // namespace

// ---- Module ------------------------------------------------------------------------------------------------

int32_t Controller_GetDefaults(ControllerParams *params)
{
    int32_t tag = System_GetModuleTag("Controller.cpp");
    if (params) {
        params->tag = tag;
        params->maxActionMaps = 8;
    }
    return tag;
}

// Builds the table, opens the attached pads and allocates the map pool. A null params selects the
// defaults. It starts by wiping all records, so maps and extra emulated keyboards have to be added
// afterwards.
void Controller_Init(ControllerParams *params)
{
    if (params)
        s_ctl.params = *params;
    else
        Controller_GetDefaults(&s_ctl.params);
    memset(s_ctl.records, 0, sizeof s_ctl.records);

    SetKind(&s_ctl.records[0], CONTROLLER_KIND_KEYBOARD);
    SetKind(&s_ctl.records[1], CONTROLLER_KIND_MOUSE);
    ControllerRecord *emu = &s_ctl.records[2];
    SetKind(emu, CONTROLLER_KIND_EMULATED);
    // Only the first key table is filled; keyTable2 keeps the zeros from the memset.
    memcpy(emu->keyTable1, kEmulatedKeys, sizeof kEmulatedKeys);
    for (int i = FIRST_PAD; i < CONTROLLER_RECORDS; i++) {
        ControllerRecord *c = &s_ctl.records[i];
        c->kind = CONTROLLER_KIND_DISCONNECTED;
        c->status = CONTROLLER_STATUS_NOT_PRESENT;
        CopyName(c, "<Disconnected>");
    }
    s_ctl.count = FIRST_PAD;

    if (!InputDevice_IsOpen())
        Runtime_Report("DirectInput has not successfully initialised.\nQuitting application", RUNTIME_FATAL);

    int32_t attached = InputDevice_PadCount();
    // A pad that fails to open still takes up a record, with a null device. Pads beyond the
    // table's size are left out.
    for (int32_t i = 0; i < attached && s_ctl.count < CONTROLLER_RECORDS; i++)
        s_ctl.records[s_ctl.count++].device = InputDevice_PadOpen(i);

    for (int32_t i = FIRST_PAD; i < s_ctl.count; i++) {
        ControllerRecord *c = &s_ctl.records[i];
        if (!c->device) continue; // a pad that could not be opened stays disconnected
        InputPadInfo info;
        if (InputDevice_PadGetInfo(c->device, &info) >= 0 && info.effectCount > 0) {
            c->forceFeedback = 1;
            // Any pad with effects gets one or two force axes: a report of 0 becomes 1, and 3 or
            // more becomes 2. InitRumble needs this value, so it has to be set before the last
            // loop.
            c->forceAxes = info.forceAxes <= 0 ? 1 : (info.forceAxes >= 3 ? 2 : info.forceAxes);
        }
        if (c->kind != CONTROLLER_KIND_PAD) SetKind(c, CONTROLLER_KIND_PAD);
        c->vibrationCapable = 0;
    }

    // A count of zero or less, like a failed allocation, leaves the module working without maps;
    // Controller_CreateActionMap then refuses.
    int32_t maps = s_ctl.params.maxActionMaps < 0 ? 0 : s_ctl.params.maxActionMaps;
    s_ctl.mapMemory = maps ? Heap_Alloc((uint32_t)(sizeof(ControllerActionMap) * (size_t)maps)) : nullptr;
    if (s_ctl.mapMemory)
        NodePool_Init(&s_ctl.mapPool, (uint32_t)maps, sizeof(ControllerActionMap), s_ctl.mapMemory, 0);
    else
        memset(&s_ctl.mapPool, 0, sizeof s_ctl.mapPool);
    Destruct_Push(Destruct_GetMainStack(), Controller_DeInit);
    s_ctl.initialised = 1;

    for (int32_t i = FIRST_PAD; i < s_ctl.count; i++)
        if (s_ctl.records[i].device) InitRumble(&s_ctl.records[i]);
}

void Controller_DeInit()
{
    for (int32_t i = 0; i < s_ctl.count; i++) {
        ControllerRecord *c = &s_ctl.records[i];
        // Effects belong to the device, so they are released before it is unacquired and closed.
        if (c->rumble) ForceFeedback_ReleaseEffect(c->rumble);
        c->rumble = nullptr;
        if (c->device) {
            InputDevice_PadUnacquire(c->device);
            InputDevice_PadClose(c->device);
        }
        c->device = nullptr;
    }
    // Frees the memory of every action map, so map pointers held by callers are invalid from here
    // on.
    ReleaseMaps();
    s_ctl.count = 0;
    s_ctl.initialised = 0;
}

int Controller_IsInitialised() { return s_ctl.initialised; }

void Controller_Update()
{
    if (!s_ctl.initialised) return;
    // One time is shared by all records, so repeat timing agrees between them within an update.
    uint64_t now = Clock_GetMilliseconds();
    const ControllerRecord *keyboard = nullptr;
    for (int32_t i = 0; i < s_ctl.count; i++) {
        ControllerRecord *c = &s_ctl.records[i];
        // Emulated records read this pointer, so a keyboard must precede them in the table; record
        // 0 ensures that.
        if (c->kind == CONTROLLER_KIND_KEYBOARD) keyboard = c;
        UpdateRecord(c, keyboard, now);
    }
}

// Gives the table's size, not the number of records in use; unused ones report that they are not
// present.
int32_t Controller_GetCount() { return CONTROLLER_RECORDS; }

ControllerRecord *Controller_Get(int32_t index)
{
    if (index < 0 || index >= CONTROLLER_RECORDS) return nullptr;
    return &s_ctl.records[index];
}

// ---- Accessors ---------------------------------------------------------------------------------------------

int Controller_GetStatus(ControllerRecord *c, int32_t *out)
{
    if (!c || !out) return CR_BAD_PARAMETER;
    *out = c->status;
    return CR_OK;
}

int Controller_GetDeviceKind(ControllerRecord *c, int32_t *out)
{
    if (!c || !out) return CR_BAD_PARAMETER;
    *out = c->kind;
    return CR_OK;
}

int Controller_GetName(ControllerRecord *c, const char **out)
{
    if (!c || !out) return CR_BAD_PARAMETER;
    *out = c->name;
    return CR_OK;
}

int Controller_GetGuid(ControllerRecord *c, uint8_t out[16])
{
    if (!c || !out) return CR_BAD_PARAMETER;
    memcpy(out, c->guid, 16);
    return CR_OK;
}

int Controller_FindByGuid(const uint8_t guid[16], int32_t *outIndex)
{
    if (!guid || !outIndex) return CR_BAD_PARAMETER;
    // Takes the first match over the whole table. A disconnected pad keeps its GUID and can still
    // be found.
    for (int32_t i = 0; i < CONTROLLER_RECORDS; i++)
        if (GuidEqual(s_ctl.records[i].guid, guid)) {
            *outIndex = i;
            return CR_OK;
        }
    *outIndex = -1;
    return CR_ERROR;
}

int Controller_GetDevice(ControllerRecord *c, InputPad **out)
{
    if (!c || !out) return CR_BAD_PARAMETER;
    *out = c->device;
    return CR_OK;
}

int Controller_GetElementCount(ControllerRecord *c, int32_t *out)
{
    if (!c || !out) return CR_BAD_PARAMETER;
    if (int r = CheckStatus(c)) return r;
    *out = c->elementCount;
    return CR_OK;
}

int Controller_GetPadButtonCount(ControllerRecord *c, int32_t *out)
{
    if (!c || !out) return CR_BAD_PARAMETER;
    if (int r = CheckStatus(c)) return r;
    *out = c->firstHat;
    return CR_OK;
}

int Controller_GetElementKind(ControllerRecord *c, int32_t element, int32_t *out)
{
    if (!c || !out) return CR_BAD_PARAMETER;
    if (int r = CheckStatus(c)) return r;
    // Checked against the table size and not the record's own element count. Only SetupPad writes
    // kinds, so elements of the other devices hold no meaningful one.
    if (element < 0 || element >= CONTROLLER_ELEMENTS) return CR_INVALID_AXIS;
    *out = c->elements[element].kind;
    return CR_OK;
}

int Controller_GetButtonValue(ControllerRecord *c, int32_t element, int32_t *out)
{
    if (!c || !out) return CR_BAD_PARAMETER;
    if (int r = CheckElement(c, element)) return r;
    *out = c->elements[element].value;
    return CR_OK;
}

int Controller_GetButtonRaw(ControllerRecord *c, int32_t element, int32_t *out)
{
    if (!c || !out) return CR_BAD_PARAMETER;
    if (int r = CheckElement(c, element)) return r;
    *out = c->elements[element].raw;
    return CR_OK;
}

int Controller_IsButtonHeld(ControllerRecord *c, int32_t element, int32_t *out)
{
    return ReadFlag(c, element, out, CONTROLLER_FLAG_HELD);
}

int Controller_IsButtonPressed(ControllerRecord *c, int32_t element, int32_t *out)
{
    return ReadFlag(c, element, out, CONTROLLER_FLAG_PRESSED);
}

int Controller_IsButtonReleased(ControllerRecord *c, int32_t element, int32_t *out)
{
    return ReadFlag(c, element, out, CONTROLLER_FLAG_RELEASED);
}

int Controller_GetAxisDefaults(int32_t kind, ControllerCalibration *out)
{
    if (!out) return CR_BAD_PARAMETER;
    if (kind == CONTROLLER_CALIBRATION_DIGITAL) {
        *out = kDigital;
    } else if (kind == CONTROLLER_CALIBRATION_STICK) {
        *out = kStick;
    } else {
        // For any other kind only the repeat timing and flags are written; the caller's offset,
        // dead zone and range stay as they were.
        out->firstDelay = kDigital.firstDelay;
        out->interval = kDigital.interval;
        out->flags = kDigital.flags;
    }
    return CR_OK;
}

int Controller_SetCalibration(ControllerRecord *c, int32_t element, const ControllerCalibration *calibration)
{
    if (!c || !calibration) return CR_BAD_PARAMETER;
    if (int r = CheckPresentElement(c, element)) return r;
    // Lasts until the record changes kind, since SetKind restores the presets.
    c->elements[element].calibration = *calibration;
    return CR_OK;
}

int Controller_GetCalibration(ControllerRecord *c, int32_t element, ControllerCalibration *out)
{
    if (!c || !out) return CR_BAD_PARAMETER;
    if (int r = CheckPresentElement(c, element)) return r;
    *out = c->elements[element].calibration;
    return CR_OK;
}

int Controller_SetConvertCallback(ControllerRecord *c, int32_t element, ControllerConvertCallback callback)
{
    if (!c) return CR_BAD_PARAMETER;
    if (int r = CheckPresentElement(c, element)) return r;
    // Null removes the callback and brings back the calibrated conversion.
    c->elements[element].convert = callback;
    return CR_OK;
}

int Controller_Activate(ControllerRecord *c)
{
    if (!c) return CR_BAD_PARAMETER;
    if (c->status == CONTROLLER_STATUS_NOT_PRESENT || c->status == CONTROLLER_STATUS_INITIALISING)
        return CR_CONTROLLER_NOT_PRESENT;
    c->status = CONTROLLER_STATUS_ACTIVE;
    return CR_OK;
}

int Controller_Deactivate(ControllerRecord *c)
{
    if (!c) return CR_BAD_PARAMETER;
    if (c->status == CONTROLLER_STATUS_NOT_PRESENT || c->status == CONTROLLER_STATUS_INITIALISING)
        return CR_CONTROLLER_NOT_PRESENT;
    // Values go on being updated; the flag and value accessors for elements answer
    // CR_CONTROLLER_NOT_ACTIVE until Controller_Activate.
    c->status = CONTROLLER_STATUS_INACTIVE;
    return CR_OK;
}

int Controller_HasVibration(ControllerRecord *c, int32_t *out)
{
    if (!c) return CR_BAD_PARAMETER;
    // Here out is optional, because the result code alone answers the question.
    if (out) *out = c->vibrationCapable;
    return c->vibrationCapable ? CR_OK : CR_NO_VIBRATION_CAPS;
}

int Controller_GetVibration(ControllerRecord *c, int32_t *out)
{
    if (!c || !out) return CR_BAD_PARAMETER;
    if (!c->vibrationCapable) return CR_NO_VIBRATION_CAPS;
    *out = c->vibration;
    return CR_OK;
}

int Controller_SetVibration(ControllerRecord *c, int32_t on)
{
    if (!c) return CR_BAD_PARAMETER;
    if (!c->vibrationCapable) return CR_NO_VIBRATION_CAPS;
    c->vibration = on;
    return CR_OK;
}

int Controller_GetVibrationValue(ControllerRecord *c, int32_t index, int32_t *out)
{
    if (!c || !out) return CR_BAD_PARAMETER;
    if (!c->vibrationCapable) return CR_NO_VIBRATION_CAPS;
    // An index outside 0 to 7 leaves out untouched and still returns CR_OK.
    if (index >= 0 && index < 8) *out = c->vibrationValues[index];
    return CR_OK;
}

int Controller_GetVibrationStatus(ControllerRecord *c)
{
    if (!c) return CR_BAD_PARAMETER;
    if (!c->vibration) return CR_OK;
    return c->status == CONTROLLER_STATUS_ACTIVE ? CR_OK : CR_CONTROLLER_NOT_ACTIVE;
}

int Controller_HasForceFeedback(ControllerRecord *c, int32_t *out)
{
    if (!c || !out) return CR_BAD_PARAMETER;
    if (int r = CheckStatus(c)) return r;
    *out = c->forceFeedback;
    return CR_OK;
}

int Controller_GetForceFeedbackAxes(ControllerRecord *c, int32_t *out)
{
    if (!c || !out) return CR_BAD_PARAMETER;
    if (int r = CheckStatus(c)) return r;
    *out = c->forceAxes;
    return CR_OK;
}

int Controller_StartRumble(ControllerRecord *c)
{
    // The rumble calls return 0 for success and 1 for failure, not CR_ codes.
    if (!c || !c->rumble) return 1;
    return ForceFeedback_StartEffect(c->rumble) == FF_OK ? 0 : 1;
}

int Controller_SetRumbleDuration(ControllerRecord *c, int32_t milliseconds)
{
    if (!c) return 1;
    // The duration is stored even without an effect, whereas Controller_SetRumbleMagnitude changes
    // nothing in that case.
    c->rumbleDesc.duration = milliseconds;
    if (!c->rumble) return 1;
    return ForceFeedback_UpdateEffect(c->rumble, &c->rumbleDesc) == FF_OK ? 0 : 1;
}

int Controller_SetRumbleMagnitude(ControllerRecord *c, int32_t magnitude)
{
    if (!c || !c->rumble) return 1;
    // Only the low 16 bits are kept, so 70000 is stored as 4464.
    c->rumbleDesc.w[5] = (uint16_t)(int16_t)magnitude;
    return ForceFeedback_UpdateEffect(c->rumble, &c->rumbleDesc) == FF_OK ? 0 : 1;
}

int Controller_AddEmulatedKeyboard(int32_t count, const int32_t keys[2][CONTROLLER_EMULATED_KEYS], int32_t *outIndex,
                                   void *)
{
    // The index is set to -1 first, so it is valid only when the call returns CR_OK.
    if (outIndex) *outIndex = -1;
    if (!keys || count < 0 || count > CONTROLLER_EMULATED_KEYS) return CR_BAD_PARAMETER;
    // The table is fixed: with every record taken the request is refused.
    if (s_ctl.count >= CONTROLLER_RECORDS) return CR_ERROR;
    // Takes the next record after the pads and keeps it until DeInit, as nothing else lowers the
    // count.
    int32_t index = s_ctl.count++;
    ControllerRecord *c = &s_ctl.records[index];
    if (c->kind != CONTROLLER_KIND_EMULATED) SetKind(c, CONTROLLER_KIND_EMULATED);
    // Copies the first count entries of both tables; the rest keep what the record already held.
    memcpy(c->keyTable1, keys[0], sizeof(int32_t) * (size_t)count);
    memcpy(c->keyTable2, keys[1], sizeof(int32_t) * (size_t)count);
    if (outIndex) *outIndex = index;
    return CR_OK;
}

namespace {
ControllerPortInputQuery s_portInputQuery;
}

void Controller_SetPortInputQuery(ControllerPortInputQuery query) { s_portInputQuery = query; }

int Controller_AnyInput()
{
    // The query is optional and comes first. After it only keyboard keys with codes from KEY_1 to
    // KEY_INSERT count, and only when newly pressed.
    if (s_portInputQuery && s_portInputQuery()) return 1;
    for (int32_t k = KEY_1; k <= KEY_INSERT; k++)
        if (Keyboard_IsKeyPressed(k)) return 1;
    return 0;
}

const char *Controller_GetResultName(int32_t code)
{
    // Indexed directly by code, so the names must stay in the order of the CR_ values.
    static const char *const names[] = {
        "CR_OK", "CR_ERROR", "CR_BAD_PARAMETER", "CR_NO_VIBRATION_CAPS", "CR_INVALID_AXIS",
        "CR_CONTROLLER_NOT_PRESENT", "CR_CONTROLLER_NOT_ACTIVE", "CR_NO_ACTION_MAP", "CR_CANT_FIND_ACTION",
        "CR_CANT_CREATE_ACTION_MAP", "CR_ACTION_MAP_STILL_USED", "CR_ACTION_MAP_ALREADY_USED",
    };
    if (code < 0 || code >= (int32_t)(sizeof names / sizeof names[0])) return "Unknown Control Result";
    return names[code];
}

const char *Controller_GetDirectInputErrorName(int32_t code)
{
    switch (code) {
    case INPUT_OK: return "DI_OK";
    // Several DirectInput names share one numeric value, so a single case has to list them all.
    case INPUT_NO_EFFECT: return "DI_BUFFEROVERFLOW or DI_NOEFFECT or DI_PROPNOEFFECT or DI_NOTATTACHED";
    case INPUT_POLLED_DEVICE: return "DI_POLLEDDEVICE";
    case INPUT_DOWNLOAD_SKIPPED: return "DI_DOWNLOADSKIPPED";
    case INPUT_EFFECT_RESTARTED: return "DI_EFFECTRESTARTED";
    case INPUT_TRUNCATED: return "DI_TRUNCATED";
    case INPUT_SETTINGS_NOT_SAVED: return "DI_SETTINGSNOTSAVED";
    case INPUT_TRUNCATED_AND_RESTARTED: return "DI_TRUNCATEDANDRESTARTED";
    case INPUT_WRITE_PROTECT: return "DI_WRITEPROTECT";
    case INPUT_ERR_PENDING: return "E_PENDING";
    case INPUT_ERR_UNSUPPORTED: return "DIERR_UNSUPPORTED";
    case INPUT_ERR_NO_INTERFACE: return "DIERR_NOINTERFACE";
    case INPUT_ERR_POINTER: return "E_POINTER";
    case INPUT_ERR_GENERIC: return "DIERR_GENERIC";
    case INPUT_ERR_NO_AGGREGATION: return "DIERR_NOAGGREGATION";
    case INPUT_ERR_DEVICE_NOT_REGISTERED: return "DIERR_DEVICENOTREG";
    case INPUT_ERR_DEVICE_FULL: return "DIERR_DEVICEFULL";
    case INPUT_ERR_MORE_DATA: return "DIERR_MOREDATA";
    case INPUT_ERR_NOT_DOWNLOADED: return "DIERR_NOTDOWNLOADED";
    case INPUT_ERR_HAS_EFFECTS: return "DIERR_HASEFFECTS";
    case INPUT_ERR_NOT_EXCLUSIVE_ACQUIRED: return "DIERR_NOTEXCLUSIVEACQUIRED";
    case INPUT_ERR_INCOMPLETE_EFFECT: return "DIERR_INCOMPLETEEFFECT";
    case INPUT_ERR_NOT_BUFFERED: return "DIERR_NOTBUFFERED";
    case INPUT_ERR_EFFECT_PLAYING: return "DIERR_EFFECTPLAYING";
    case INPUT_ERR_UNPLUGGED: return "DIERR_UNPLUGGED";
    case INPUT_ERR_REPORT_FULL: return "DIERR_REPORTFULL";
    case INPUT_ERR_NOT_FOUND: return "DIERR_NOTFOUND or DIERR_OBJECTNOTFOUND";
    case INPUT_ERR_READ_ONLY: return "DIERR_HANDLEEXISTS or DIERR_OTHERAPPHASPRIO or DIERR_READONLY";
    case INPUT_ERR_HANDLE: return "E_HANDLE";
    case INPUT_ERR_NOT_ACQUIRED: return "DIERR_NOTACQUIRED";
    case INPUT_ERR_OUT_OF_MEMORY: return "DIERR_OUTOFMEMORY";
    case INPUT_ERR_NOT_INITIALISED: return "DIERR_NOTINITIALIZED";
    case INPUT_ERR_INPUT_LOST: return "DIERR_INPUTLOST";
    case INPUT_ERR_INVALID_PARAM: return "DIERR_INVALIDPARAM";
    case INPUT_ERR_BAD_DRIVER_VERSION: return "DIERR_BADDRIVERVER";
    case INPUT_ERR_ACQUIRED: return "DIERR_ACQUIRED";
    case INPUT_ERR_OLD_VERSION: return "DIERR_OLDDIRECTINPUTVERSION";
    case INPUT_ERR_BETA_VERSION: return "DIERR_BETADIRECTINPUTVERSION";
    case INPUT_ERR_ALREADY_INITIALISED: return "DIERR_ALREADYINITIALIZED";
    default: return "GENERIC ERROR";
    }
}

// ---- Action maps -----------------------------------------------------------------------------------------

int Controller_CreateActionMap(ControllerActionMap **out)
{
    if (!out) return CR_BAD_PARAMETER;
    *out = nullptr;
    if (!s_ctl.initialised || !s_ctl.mapMemory) return CR_CANT_CREATE_ACTION_MAP;
    ControllerActionMap *map = (ControllerActionMap *)NodePool_Alloc(&s_ctl.mapPool, nullptr);
    if (!map) return CR_CANT_CREATE_ACTION_MAP;
    // The link field is carried across the clearing because it is set before the map reaches this
    // code, not here.
    void *link = map->link;
    memset(map, 0, sizeof *map);
    map->link = link;
    // Zero would mean element 0, so unmapped actions are marked with -1.
    for (int a = 0; a < CONTROLLER_ACTIONS; a++) map->element[a] = -1;
    *out = map;
    return CR_OK;
}

int Controller_DestroyActionMap(ControllerActionMap *map)
{
    if (!map) return CR_BAD_PARAMETER;
    // A map must be detached before it goes back to the pool, or its record would keep pointing at
    // a freed node.
    if (map->owner) return CR_ACTION_MAP_STILL_USED;
    NodePool_Free(&s_ctl.mapPool, map);
    return CR_OK;
}

int Controller_AttachActionMap(ControllerRecord *c, ControllerActionMap *map)
{
    if (!c || !map) return CR_BAD_PARAMETER;
    // A record has at most one map and a map at most one record, so both ends must be free.
    if (c->actionMap || map->owner) return CR_ACTION_MAP_ALREADY_USED;
    c->actionMap = map;
    map->owner = c;
    return CR_OK;
}

int Controller_DetachActionMap(ControllerRecord *c, ControllerActionMap *map)
{
    if (!c || !map) return CR_BAD_PARAMETER;
    if (!c->actionMap || !map->owner) return CR_NO_ACTION_MAP;
    // Both ends are cleared, after which the map can be destroyed or attached again; its elements
    // and calibrations remain.
    c->actionMap = nullptr;
    map->owner = nullptr;
    return CR_OK;
}

int Controller_GetActionMap(ControllerRecord *c, ControllerActionMap **out)
{
    if (!c || !out) return CR_BAD_PARAMETER;
    *out = nullptr;
    if (c->status == CONTROLLER_STATUS_NOT_PRESENT || c->status == CONTROLLER_STATUS_INITIALISING)
        return CR_CONTROLLER_NOT_PRESENT;
    *out = c->actionMap;
    return c->actionMap ? CR_OK : CR_NO_ACTION_MAP;
}

int Controller_MapAction(ControllerActionMap *map, int32_t element, int32_t action)
{
    // The map must be attached first, because the owner's kind and layout choose the calibration.
    if (!map || !map->owner) return CR_ERROR;
    if (element < 0 || element >= CONTROLLER_ELEMENTS || action < 0 || action >= CONTROLLER_ACTIONS)
        return CR_INVALID_AXIS;
    const ControllerRecord *c = map->owner;
    // Mapping again replaces the element of that action, and one element may serve several
    // actions. For mouse and emulated owners the calibration is left alone; on a new map it is all
    // zeros, which converts everything to 0 until Controller_SetActionCalibration is called.
    map->element[action] = element;
    if (c->kind == CONTROLLER_KIND_PAD)
        // Hat directions read like buttons, as in the pad's own calibration.
        map->calibration[action] = element >= c->firstHat + 4 * c->hatCount ? kStick : kDigital;
    else if (c->kind == CONTROLLER_KIND_KEYBOARD)
        map->calibration[action] = kDigital;
    return CR_OK;
}

int Controller_MapActionHalfAxis(ControllerActionMap *map, int32_t element, int32_t action, int32_t direction)
{
    if (!map || !map->owner) return CR_ERROR;
    if (element < 0 || element >= CONTROLLER_ELEMENTS || action < 0 || action >= CONTROLLER_ACTIONS)
        return CR_INVALID_AXIS;
    const ControllerRecord *c = map->owner;
    if (c->kind == CONTROLLER_KIND_PAD) {
        // Pad buttons have no halves. The refusal comes before the element is stored, so the old
        // mapping survives.
        if (element < c->firstHat) return CR_INVALID_AXIS;
        // Direction 1 selects the half below the centre and any other value the half above; both
        // come out as 0 to 32767. Two actions can thus share one axis.
        map->calibration[action] = direction == 1 ? kHalfLow : kHalfHigh;
    } else if (c->kind == CONTROLLER_KIND_KEYBOARD) {
        map->calibration[action] = kDigital;
    }
    map->element[action] = element;
    return CR_OK;
}

int Controller_FindAction(ControllerActionMap *map, int32_t element, int32_t *out)
{
    if (!out) return CR_BAD_PARAMETER;
    *out = -1;
    if (!map) return CR_ERROR;
    if (element < 0 || element >= CONTROLLER_ELEMENTS) return CR_INVALID_AXIS;
    // When several actions use the element, the lowest action number is returned.
    for (int32_t a = 0; a < CONTROLLER_ACTIONS; a++)
        if (map->element[a] == element) {
            *out = a;
            return CR_OK;
        }
    return CR_CANT_FIND_ACTION;
}

int Controller_SetActionCalibration(ControllerActionMap *map, int32_t action, const ControllerCalibration *calibration)
{
    if (!map || !calibration) return CR_BAD_PARAMETER;
    if (action < 0 || action >= CONTROLLER_ACTIONS) return CR_INVALID_AXIS;
    // Overrides the preset chosen by the mapping calls; mapping the action again on a pad or
    // keyboard puts the preset back.
    map->calibration[action] = *calibration;
    return CR_OK;
}

int Controller_GetActionCalibration(ControllerActionMap *map, int32_t action, ControllerCalibration *out)
{
    if (!map || !out) return CR_BAD_PARAMETER;
    if (action < 0 || action >= CONTROLLER_ACTIONS) return CR_INVALID_AXIS;
    *out = map->calibration[action];
    return CR_OK;
}

namespace {
// Shared check for the action accessors. It looks at the map and not at the record's status, so
// actions stay readable on a deactivated record.
int CheckAction(ControllerRecord *c, int32_t action)
{
    if (!c->actionMap) return CR_NO_ACTION_MAP;
    if (action < 0 || action >= CONTROLLER_ACTIONS) return CR_ERROR;
    if (c->actionMap->element[action] < 0) return CR_CANT_FIND_ACTION;
    return CR_OK;
}

int ReadActionFlag(ControllerRecord *c, int32_t action, int32_t *out, int32_t bit)
{
    // After the null check the result is 0 even on failure, so a caller that ignores the code sees
    // the action as not set.
    if (!c || !out) return CR_BAD_PARAMETER;
    *out = 0;
    if (int r = CheckAction(c, action)) return r;
    *out = (c->actionMap->flags[action] & bit) ? 1 : 0;
    return CR_OK;
}
} // namespace

int Controller_GetActionValue(ControllerRecord *c, int32_t action, int32_t *out)
{
    if (!c || !out) return CR_BAD_PARAMETER;
    // Unlike the flag readers this leaves out untouched when the check fails.
    if (int r = CheckAction(c, action)) return r;
    *out = c->actionMap->value[action];
    return CR_OK;
}

int Controller_IsActionHeld(ControllerRecord *c, int32_t action, int32_t *out)
{
    return ReadActionFlag(c, action, out, CONTROLLER_FLAG_HELD);
}

int Controller_IsActionPressed(ControllerRecord *c, int32_t action, int32_t *out)
{
    return ReadActionFlag(c, action, out, CONTROLLER_FLAG_PRESSED);
}

int Controller_IsActionReleased(ControllerRecord *c, int32_t action, int32_t *out)
{
    return ReadActionFlag(c, action, out, CONTROLLER_FLAG_RELEASED);
}
