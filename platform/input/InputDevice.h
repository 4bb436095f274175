// Input devices: the system keyboard and mouse, game pads, their
// force-feedback effects and the text clipboard, behind one interface with
// two backends chosen at run time.
//
// System backend (the default): reads the keyboard, mouse and pads the
// window system gives the program's window; what it does in detail is told
// in platform/input/sdl/InputSdl.h.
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

// ---- Pad pictures -----------------------------------------------------------
//
// Some pads describe themselves as pictures: one picture per view, and per
// control an overlay picture, a callout line and a callout box. Paths are
// picture files (PNG) the caller reads.

constexpr int INPUT_IMAGE_PATH = 260;
constexpr int INPUT_IMAGE_LINE_POINTS = 5;

// What an entry describes (flags).
enum InputImageFlag {
    INPUT_IMAGE_VIEW = 0x01,    // a view's picture
    INPUT_IMAGE_OVERLAY = 0x02, // a control's overlay, line and box
};

// Control ids: the instance number in bits 8 to 23, the type in the low byte.
enum InputObjectType {
    INPUT_OBJECT_RELATIVE_AXIS = 0x01,
    INPUT_OBJECT_ABSOLUTE_AXIS = 0x02,
    INPUT_OBJECT_BUTTON = 0x04,
    INPUT_OBJECT_HAT = 0x10,
};
constexpr uint32_t InputDevice_ObjectId(uint32_t type, uint32_t instance) { return (instance & 0xFFFF) << 8 | type; }

// Text alignment bits of a callout box (left and top when clear).
enum InputImageAlign {
    INPUT_IMAGE_ALIGN_RIGHT = 0x02,
    INPUT_IMAGE_ALIGN_BOTTOM = 0x08,
};

struct InputRect {
    int32_t left, top, right, bottom;
};

struct InputPadImageEntry {
    char path[INPUT_IMAGE_PATH]; // the view's or the overlay's picture; may be empty
    uint32_t flags;              // InputImageFlag
    int32_t viewId;
    InputRect overlayRect;
    uint32_t objectId;           // the control (overlay entries)
    uint32_t lineCount;
    int32_t line[INPUT_IMAGE_LINE_POINTS][2];
    InputRect calloutRect;
    uint32_t textAlign;          // InputImageAlign
};

struct InputPadImageHeader {
    int32_t viewCount;
    int32_t buttons, axes, hats;
    int32_t entryCount; // entries the pad offers
};

// The pad's picture description: the header, and up to `capacity` entries
// (entries may be null with capacity 0 to learn the count).
// INPUT_ERR_UNSUPPORTED when the pad has none (always on the system backend:
// Linux has no source of pad pictures).
int InputDevice_PadGetImageInfo(InputPad *pad, InputPadImageHeader *header, InputPadImageEntry *entries,
                                int32_t capacity);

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
// The key code (InputKeys.h) of a Linux input key code (an X server's key
// code less 8); 0 for keys the game has no code for. Agrees with the system
// backend's own table for every key.
int InputDevice_KeyFromLinuxCode(int32_t code);
