// Input devices: the system keyboard and mouse, game pads, their
// force-feedback effects and the text clipboard, behind one interface with
// two backends chosen at run time.
//
// SDL backend (the default):
//  - It never pumps or takes events from SDL's queue: the window module pumps
//    them as usual and this backend reads *state*. Keyboard keys and Caps Lock
//    come from SDL_GetKeyboardState / SDL_GetModState, the cursor from
//    SDL_GetMouseState, so they are as fresh as the window's last pump.
//  - Mouse movement, wheel and buttons are seen through an SDL event watch
//    (SDL_AddEventWatch), which observes each event as it is queued without
//    removing it; the watch keeps absolute totals and a small event buffer.
//  - Pads are refreshed with SDL_JoystickUpdate when polled. A pad that SDL's
//    controller database knows is presented in a fixed layout (10 buttons:
//    A, B, X, Y, left and right shoulder, back, start, left and right stick;
//    the d-pad as one hat, left stick X/Y, right stick Z/Z-rotation, the two
//    triggers as sliders that rest at 128 and read 255 fully pulled); any
//    other joystick as its own buttons, hats and axes. Besides SDL's own
//    database, "gamecontrollerdb.txt" in the working folder is loaded when
//    present, then the user's own file of that name in the program's
//    configuration folder (OsPath_GetConfigFolder; later mappings win).
//  - A pad's instance identity is stable across unplugging: vendor, product,
//    a hash of SDL's device GUID and serial number, and an ordinal that tells
//    identical pads without serial numbers apart. An unplugged pad is taken
//    back by the first attached pad with the same device GUID (and serial).
//  - Force feedback goes through SDL's haptic devices; a pad with only rumble
//    motors plays constant and periodic effects as rumble.
//  - The clipboard is SDL's (UTF-8 converted to and from Latin-1); without a
//    running video subsystem it is kept inside the process.
//
// Scripted backend: tests set device states frame by frame
// (platform/input/scripted/InputScripted.h).
//
// Key codes are those of InputKeys.h. Pad axes read 0..255, buttons carry bit
// 7 when down, hats are hundredths of a degree clockwise from up (-1 centred).
// Main thread only (the event watch locks what it shares).
#pragma once
#include <cstdint>

enum InputBackendKind {
    INPUT_BACKEND_SDL = 0,
    INPUT_BACKEND_SCRIPTED = 1,
};

// Results of device operations. Non-negative values are successes.
enum InputResult {
    INPUT_OK = 0,
    INPUT_NO_EFFECT = 1,            // success with nothing to do (also buffer overflow)
    INPUT_POLLED_DEVICE = 2,
    INPUT_DOWNLOAD_SKIPPED = 3,
    INPUT_EFFECT_RESTARTED = 4,
    INPUT_TRUNCATED = 5,
    INPUT_SETTINGS_NOT_SAVED = 6,
    INPUT_TRUNCATED_AND_RESTARTED = 7,
    INPUT_WRITE_PROTECT = 8,
    INPUT_ERR_PENDING = -1,
    INPUT_ERR_UNSUPPORTED = -2,
    INPUT_ERR_NO_INTERFACE = -3,
    INPUT_ERR_POINTER = -4,
    INPUT_ERR_GENERIC = -5,
    INPUT_ERR_NO_AGGREGATION = -6,
    INPUT_ERR_DEVICE_NOT_REGISTERED = -7,
    INPUT_ERR_DEVICE_FULL = -8,
    INPUT_ERR_MORE_DATA = -9,
    INPUT_ERR_NOT_DOWNLOADED = -10,
    INPUT_ERR_HAS_EFFECTS = -11,
    INPUT_ERR_NOT_EXCLUSIVE_ACQUIRED = -12,
    INPUT_ERR_INCOMPLETE_EFFECT = -13,
    INPUT_ERR_NOT_BUFFERED = -14,
    INPUT_ERR_EFFECT_PLAYING = -15,
    INPUT_ERR_UNPLUGGED = -16,
    INPUT_ERR_REPORT_FULL = -17,
    INPUT_ERR_NOT_FOUND = -18,
    INPUT_ERR_READ_ONLY = -19,
    INPUT_ERR_HANDLE = -20,
    INPUT_ERR_NOT_ACQUIRED = -21,
    INPUT_ERR_OUT_OF_MEMORY = -22,
    INPUT_ERR_NOT_INITIALISED = -23,
    INPUT_ERR_INPUT_LOST = -24,
    INPUT_ERR_INVALID_PARAM = -25,
    INPUT_ERR_BAD_DRIVER_VERSION = -26,
    INPUT_ERR_ACQUIRED = -27,
    INPUT_ERR_OLD_VERSION = -28,
    INPUT_ERR_BETA_VERSION = -29,
    INPUT_ERR_ALREADY_INITIALISED = -30,
};

// ---- The shared input interface -----------------------------------------

// Chooses the backend; refused (INPUT_ERR_ACQUIRED) while the interface is open.
int InputDevice_SelectBackend(int kind);
int InputDevice_GetBackend();
// Opens the interface on first use and counts the references; INPUT_OK or an error.
int InputDevice_Open();
// Drops one reference; the last closes every device of the backend.
void InputDevice_Close();
int InputDevice_IsOpen();

// ---- Keyboard ---------------------------------------------------------------

int InputDevice_KeyboardAcquire();
// Fills 256 bytes, one per key code, non-zero while the key is down.
int InputDevice_KeyboardRead(uint8_t keys[256]);
// 1 while Caps Lock is toggled on.
int InputDevice_KeyboardCapsLock();

// ---- Mouse ------------------------------------------------------------------

enum InputMouseOffset {
    INPUT_MOUSE_X = 0,
    INPUT_MOUSE_Y = 1,
    INPUT_MOUSE_Z = 2,      // the wheel, 120 units a notch
    INPUT_MOUSE_BUTTON0 = 3, // buttons 0 to 7 follow: left, right, middle, then extra buttons
};

struct InputMouseState {
    int32_t x, y, z;     // absolute totals since the interface opened
    uint8_t buttons[8];  // bit 7 while down
};

struct InputMouseEvent {
    int32_t offset;      // InputMouseOffset
    int32_t data;        // the axis's new absolute total, or 0x80 / 0 for a button
};

int InputDevice_MouseAcquire();
void InputDevice_MouseGetCaps(int32_t *buttons, int32_t *axes);
int InputDevice_MouseReadState(InputMouseState *out);
// Takes up to max buffered events, oldest first; INPUT_NO_EFFECT when events
// were lost since the last read because the buffer overflowed.
int InputDevice_MouseReadEvents(InputMouseEvent *out, int32_t max, int32_t *count);
// The cursor in the window's client area.
void InputDevice_GetCursorPos(int32_t *x, int32_t *y);
void InputDevice_SetCursorPos(int32_t x, int32_t y);

// ---- Pads -------------------------------------------------------------------

struct InputPad;     // an opened pad; stays valid while unplugged
struct InputEffect;  // a force-feedback effect on a pad

constexpr int INPUT_PAD_MAX_BUTTONS = 128;
constexpr int INPUT_PAD_MAX_HATS = 4;
constexpr int INPUT_PAD_MAX_AXES = 8;

// Where an axis lands in InputPadState::axes.
enum InputAxisSlot {
    INPUT_AXIS_X = 0,
    INPUT_AXIS_Y = 1,
    INPUT_AXIS_Z = 2,
    INPUT_AXIS_RX = 3,
    INPUT_AXIS_RY = 4,
    INPUT_AXIS_RZ = 5,
    INPUT_AXIS_SLIDER0 = 6,
    INPUT_AXIS_SLIDER1 = 7,
};

struct InputPadInfo {
    char name[64];            // product name
    uint8_t instanceId[16];   // stable per physical pad; identical pads differ
    uint8_t productId[16];    // built from the vendor and product ids
    uint16_t vendor, product;
    int32_t buttonCount;      // at most INPUT_PAD_MAX_BUTTONS
    int32_t hatCount;         // at most INPUT_PAD_MAX_HATS
    int32_t axisCount;        // at most INPUT_PAD_MAX_AXES
    int32_t axisSlot[INPUT_PAD_MAX_AXES]; // InputAxisSlot of each axis, in enumeration order
    int32_t effectCount;      // force-feedback effect kinds offered; 0 without force feedback
    int32_t forceAxes;        // force-feedback actuator axes
};

struct InputPadState {
    int32_t axes[INPUT_PAD_MAX_AXES]; // by InputAxisSlot, 0..255
    int32_t hats[INPUT_PAD_MAX_HATS]; // hundredths of a degree, -1 centred
    uint8_t buttons[INPUT_PAD_MAX_BUTTONS]; // bit 7 while down
};

// Pads attached now.
int32_t InputDevice_PadCount();
// Opens attached pad `index` (0 .. count-1); null on failure.
InputPad *InputDevice_PadOpen(int32_t index);
void InputDevice_PadClose(InputPad *pad);
int InputDevice_PadGetInfo(InputPad *pad, InputPadInfo *out);
// Refreshes the pad's readings.
int InputDevice_PadPoll(InputPad *pad);
// INPUT_OK once the pad is attached again (an unplugged pad is looked for
// among the attached pads of the same product).
int InputDevice_PadAcquire(InputPad *pad);
int InputDevice_PadUnacquire(InputPad *pad);
// INPUT_ERR_INPUT_LOST once the pad has been unplugged.
int InputDevice_PadRead(InputPad *pad, InputPadState *out);

// ---- Force feedback -----------------------------------------------------------

enum InputEffectType {
    INPUT_EFFECT_CONSTANT = 0,
    INPUT_EFFECT_RAMP = 1,
    INPUT_EFFECT_SINE = 2,
    INPUT_EFFECT_SQUARE = 3,
    INPUT_EFFECT_TRIANGLE = 4,
    INPUT_EFFECT_SAWTOOTH_UP = 5,
    INPUT_EFFECT_SAWTOOTH_DOWN = 6,
    INPUT_EFFECT_SPRING = 7,
    INPUT_EFFECT_DAMPER = 8,
};

constexpr uint32_t INPUT_INFINITE = 0xFFFFFFFFu;

struct InputCondition {
    int32_t offset;
    int32_t positiveCoefficient, negativeCoefficient;
    uint32_t positiveSaturation, negativeSaturation;
    int32_t deadBand;
};

struct InputEffectParams {
    int32_t type;               // InputEffectType
    uint32_t durationUs;        // INPUT_INFINITE for endless
    uint32_t samplePeriodUs;
    uint32_t gain;              // 0..10000
    int32_t triggerButton;      // -1 none
    uint32_t triggerRepeatUs;
    uint32_t startDelayUs;
    int32_t axisCount;          // 1 or 2: X, then Y
    int32_t direction[2];       // Cartesian
    int32_t hasEnvelope;
    uint32_t attackLevel, attackTimeUs, fadeLevel, fadeTimeUs;
    int32_t magnitude;          // constant force, periodic
    int32_t rampStart, rampEnd;
    int32_t offset;             // periodic
    uint32_t phase;             // periodic, hundredths of a degree
    uint32_t periodUs;          // periodic
    InputCondition conditions[2];
};

enum InputDeviceCommand {
    INPUT_COMMAND_RESET = 0,
    INPUT_COMMAND_PAUSE = 1,
    INPUT_COMMAND_CONTINUE = 2,
};

int InputDevice_EffectCreate(InputPad *pad, const InputEffectParams *params, InputEffect **out);
// Sends new parameters (all but the axes) without restarting a playing effect.
int InputDevice_EffectSetParams(InputEffect *effect, const InputEffectParams *params);
int InputDevice_EffectStart(InputEffect *effect, uint32_t iterations);
int InputDevice_EffectStop(InputEffect *effect);
int InputDevice_EffectUnload(InputEffect *effect);
void InputDevice_EffectRelease(InputEffect *effect);

int InputDevice_PadSetAutoCenter(InputPad *pad, int32_t on);
int InputDevice_PadGetAutoCenter(InputPad *pad, int32_t *on);
int InputDevice_PadSetGain(InputPad *pad, int32_t gain);
int InputDevice_PadGetGain(InputPad *pad, int32_t *gain);
int InputDevice_PadSendCommand(InputPad *pad, int32_t command);

// ---- Clipboard (Latin-1 text) ------------------------------------------------

int InputDevice_ClipboardSet(const char *text);
// Copies at most size - 1 characters and a terminator; the length copied, -1 when empty.
int32_t InputDevice_ClipboardGet(char *out, int32_t size);

// ---- Helpers shared by the backends -------------------------------------------

// UTF-8 to Latin-1: characters beyond Latin-1 become '?'. Returns the length.
int32_t InputDevice_Utf8ToLatin1(const char *utf8, char *out, int32_t size);
// Latin-1 to UTF-8. Returns the length.
int32_t InputDevice_Latin1ToUtf8(const char *latin1, char *out, int32_t size);
