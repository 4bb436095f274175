// Every input device as one uniform record: record 0 the keyboard, 1 the
// mouse, 2 a pad emulated on keyboard keys, 3 to 17 the game pads found at
// start-up. Each record lists up to 256 elements (buttons, hat directions,
// axes) with a raw reading 0..255, a calibrated value and edge flags,
// refreshed once per frame by Controller_Update. Action maps let a program
// read numbered actions instead of elements.
#pragma once
#include <cstdint>

#include "Core/input/ForceFeedback.h"

struct InputPad;
struct ControllerRecord;
struct ControllerActionMap;

constexpr int CONTROLLER_RECORDS = 18;
constexpr int CONTROLLER_ELEMENTS = 256;
constexpr int CONTROLLER_ACTIONS = 256;
constexpr int CONTROLLER_NAME_SIZE = 64;
constexpr int CONTROLLER_EMULATED_KEYS = 20;

enum ControllerResult {
    CR_OK = 0,
    CR_ERROR = 1,
    CR_BAD_PARAMETER = 2,
    CR_NO_VIBRATION_CAPS = 3,
    CR_INVALID_AXIS = 4,
    CR_CONTROLLER_NOT_PRESENT = 5,
    CR_CONTROLLER_NOT_ACTIVE = 6,
    CR_NO_ACTION_MAP = 7,
    CR_CANT_FIND_ACTION = 8,
    CR_CANT_CREATE_ACTION_MAP = 9,
    CR_ACTION_MAP_STILL_USED = 10,
    CR_ACTION_MAP_ALREADY_USED = 11,
};

enum ControllerStatus {
    CONTROLLER_STATUS_NOT_PRESENT = 0,
    CONTROLLER_STATUS_INITIALISING = 1,
    CONTROLLER_STATUS_INACTIVE = 3,
    CONTROLLER_STATUS_ACTIVE = 4,
};

enum ControllerKind {
    CONTROLLER_KIND_DISCONNECTED = 0,
    CONTROLLER_KIND_INITIALISING = 1,
    CONTROLLER_KIND_UNKNOWN = 2,
    CONTROLLER_KIND_KEYBOARD = 3,
    CONTROLLER_KIND_MOUSE = 4,
    CONTROLLER_KIND_PAD = 5,
    CONTROLLER_KIND_EMULATED = 6,
};

enum ControllerElementKind {
    CONTROLLER_ELEMENT_BUTTON = 0,
    CONTROLLER_ELEMENT_X = 1,
    CONTROLLER_ELEMENT_Y = 2,
    CONTROLLER_ELEMENT_Z = 3,
    CONTROLLER_ELEMENT_RX = 4,
    CONTROLLER_ELEMENT_RY = 5,
    CONTROLLER_ELEMENT_RZ = 6,
    CONTROLLER_ELEMENT_SLIDER = 7,
    CONTROLLER_ELEMENT_HAT_AXIS = 8,
    CONTROLLER_ELEMENT_HAT_DIRECTION = 9,
};

// Element and action flags.
enum ControllerFlag {
    CONTROLLER_FLAG_PRESSED = 1,      // this frame, or auto-repeated
    CONTROLLER_FLAG_FIRST_REPEAT = 2, // the first repeat is still to come
    CONTROLLER_FLAG_RELEASED = 4,     // this frame
    CONTROLLER_FLAG_HELD = 8,
};

enum ControllerCalibrationKind {
    CONTROLLER_CALIBRATION_DIGITAL = 0,
    CONTROLLER_CALIBRATION_STICK = 1,
};

struct ControllerCalibration {
    int32_t offset;
    int32_t deadLow, deadHigh;
    int32_t minimum, maximum;
    int32_t firstDelay; // ms; 0 = no auto-repeat
    int32_t interval;   // ms
    int32_t flags;      // bit 0 inverted
};

// Replaces the calibration of one element: returns the value for a raw reading.
typedef int32_t (*ControllerConvertCallback)(ControllerRecord *controller, int32_t element, int32_t raw);

struct ControllerElement {
    int32_t reset;  // set to 1 by the calibration reset
    int32_t raw;    // 0..255
    int32_t value;  // -32767..32767
    int32_t flags;  // ControllerFlag
    uint64_t time;  // ms of the last press or repeat
    int32_t kind;   // ControllerElementKind
    ControllerConvertCallback convert;
    ControllerCalibration calibration;
};

struct ControllerRecord {
    int32_t status;
    int32_t vibration;
    int32_t vibrationValues[8];
    ControllerElement elements[CONTROLLER_ELEMENTS];
    ControllerActionMap *actionMap;
    int32_t elementCount;
    int32_t vibrationCapable;
    int32_t forceFeedback;
    int32_t forceAxes;
    int32_t kind;
    char name[CONTROLLER_NAME_SIZE];
    int32_t buttonCount, axisCount, hatCount;
    InputPad *device;
    ForceFeedbackEffect *rumble;
    ForceFeedbackDesc rumbleDesc;
    int32_t keyTable1[256];
    int32_t keyTable2[256];
    uint8_t guid[16];
    int32_t firstHat;
};

struct ControllerActionMap {
    void *link;
    ControllerRecord *owner;
    int32_t element[CONTROLLER_ACTIONS]; // -1 unmapped
    ControllerCalibration calibration[CONTROLLER_ACTIONS];
    int32_t value[CONTROLLER_ACTIONS];
    int32_t flags[CONTROLLER_ACTIONS];
    uint64_t time[CONTROLLER_ACTIONS];
};

struct ControllerParams {
    int32_t tag;
    int32_t maxActionMaps; // default 8
};

// ---- Module -------------------------------------------------------------------------

int32_t Controller_GetDefaults(ControllerParams *params);
// Sets up the keyboard, mouse and emulated records, opens every attached pad
// (at most 15), allocates the action-map pool, pushes Controller_DeInit and
// gives each pad with force feedback its rumble effect. A fatal report when
// the input interface is not open (Keyboard_Init or Mouse_Init open it).
void Controller_Init(ControllerParams *params);
void Controller_DeInit();
int Controller_IsInitialised();
// Once per frame: reads every record in use, converts and updates the flags
// of its elements and of its action map's actions; notices unplugged pads and
// takes them back when they return.
void Controller_Update();
// The size of the table (18).
int32_t Controller_GetCount();
// Any index below 18 (unused records read as disconnected); null otherwise.
ControllerRecord *Controller_Get(int32_t index);

// ---- Accessors --------------------------------------------------------------------------
// "Checked" below: status 0 or 1 answers CR_CONTROLLER_NOT_PRESENT, status 3
// CR_CONTROLLER_NOT_ACTIVE, an element not below the element count
// CR_INVALID_AXIS. A null record or out pointer answers CR_BAD_PARAMETER.

int Controller_GetStatus(ControllerRecord *c, int32_t *out);
int Controller_GetDeviceKind(ControllerRecord *c, int32_t *out);
int Controller_GetName(ControllerRecord *c, const char **out);
int Controller_GetGuid(ControllerRecord *c, uint8_t out[16]);
// Index of the first record with this identity; CR_ERROR and -1 when none.
int Controller_FindByGuid(const uint8_t guid[16], int32_t *outIndex);
int Controller_GetDevice(ControllerRecord *c, InputPad **out);
// Checked (status only).
int Controller_GetElementCount(ControllerRecord *c, int32_t *out);
// Checked (status only): the number of the pad's buttons (its first hat element).
int Controller_GetPadButtonCount(ControllerRecord *c, int32_t *out);
// Checked (status only; elements outside the table answer CR_INVALID_AXIS).
int Controller_GetElementKind(ControllerRecord *c, int32_t element, int32_t *out);
// Checked.
int Controller_GetButtonValue(ControllerRecord *c, int32_t element, int32_t *out);
int Controller_GetButtonRaw(ControllerRecord *c, int32_t element, int32_t *out);
int Controller_IsButtonHeld(ControllerRecord *c, int32_t element, int32_t *out);
int Controller_IsButtonPressed(ControllerRecord *c, int32_t element, int32_t *out);
int Controller_IsButtonReleased(ControllerRecord *c, int32_t element, int32_t *out);
// The default calibration of a kind; other kinds fill only delay, interval and flags.
int Controller_GetAxisDefaults(int32_t kind, ControllerCalibration *out);
// Status 0 or 1 answers CR_CONTROLLER_NOT_PRESENT, a bad element CR_INVALID_AXIS.
int Controller_SetCalibration(ControllerRecord *c, int32_t element, const ControllerCalibration *calibration);
int Controller_GetCalibration(ControllerRecord *c, int32_t element, ControllerCalibration *out);
int Controller_SetConvertCallback(ControllerRecord *c, int32_t element, ControllerConvertCallback callback);
// Status 0 or 1 answers CR_CONTROLLER_NOT_PRESENT; otherwise status 4, respectively 3.
int Controller_Activate(ControllerRecord *c);
int Controller_Deactivate(ControllerRecord *c);
// Vibration words: CR_NO_VIBRATION_CAPS unless the record is vibration-capable.
int Controller_HasVibration(ControllerRecord *c, int32_t *out);
int Controller_GetVibration(ControllerRecord *c, int32_t *out);
int Controller_SetVibration(ControllerRecord *c, int32_t on);
int Controller_GetVibrationValue(ControllerRecord *c, int32_t index, int32_t *out);
// 0 while vibration is off or the record is active, else CR_CONTROLLER_NOT_ACTIVE.
int Controller_GetVibrationStatus(ControllerRecord *c);
// Checked (status only).
int Controller_HasForceFeedback(ControllerRecord *c, int32_t *out);
int Controller_GetForceFeedbackAxes(ControllerRecord *c, int32_t *out);
// Rumble: 1 when the record has no rumble effect or the device refuses, else 0.
int Controller_StartRumble(ControllerRecord *c);
int Controller_SetRumbleDuration(ControllerRecord *c, int32_t milliseconds);
int Controller_SetRumbleMagnitude(ControllerRecord *c, int32_t magnitude);
// Takes the next free record as a pad emulated on keyboard keys and copies
// `count` (at most 20) codes of each row of `keys`. CR_ERROR with index -1
// when the table is full; CR_BAD_PARAMETER for a count above 20.
int Controller_AddEmulatedKeyboard(int32_t count, const int32_t keys[2][CONTROLLER_EMULATED_KEYS],
                                   int32_t *outIndex, void *unused);
// 1 when a keyboard key from code 2 to 210 went down this frame.
int Controller_AnyInput();

// "CR_OK" ... ; "Unknown Control Result" for other codes.
const char *Controller_GetResultName(int32_t code);
// The name of an input device result (InputResult); "GENERIC ERROR" for others.
const char *Controller_GetDirectInputErrorName(int32_t code);

// ---- Action maps ------------------------------------------------------------------------------

// CR_CANT_CREATE_ACTION_MAP when the module is not initialised or the pool is empty.
int Controller_CreateActionMap(ControllerActionMap **out);
// CR_ACTION_MAP_STILL_USED while attached.
int Controller_DestroyActionMap(ControllerActionMap *map);
// CR_ACTION_MAP_ALREADY_USED when either side is taken; nothing changes then.
int Controller_AttachActionMap(ControllerRecord *c, ControllerActionMap *map);
// CR_NO_ACTION_MAP when either link is missing.
int Controller_DetachActionMap(ControllerRecord *c, ControllerActionMap *map);
// *out = null first; CR_CONTROLLER_NOT_PRESENT for status 0 or 1; CR_NO_ACTION_MAP when none.
int Controller_GetActionMap(ControllerRecord *c, ControllerActionMap **out);
// CR_ERROR without a map or owner; CR_INVALID_AXIS for an element or action
// outside the tables. Sets the action's calibration by the owner's kind.
int Controller_MapAction(ControllerActionMap *map, int32_t element, int32_t action);
// The action reads half a stick: direction 1 the low half, any other the high
// half, each 0..32767. A pad's button answers CR_INVALID_AXIS.
int Controller_MapActionHalfAxis(ControllerActionMap *map, int32_t element, int32_t action, int32_t direction);
// *out = the lowest action mapped to the element; CR_CANT_FIND_ACTION and -1 when none.
int Controller_FindAction(ControllerActionMap *map, int32_t element, int32_t *out);
int Controller_SetActionCalibration(ControllerActionMap *map, int32_t action, const ControllerCalibration *calibration);
int Controller_GetActionCalibration(ControllerActionMap *map, int32_t action, ControllerCalibration *out);
// CR_NO_ACTION_MAP, CR_ERROR for an action above 255, CR_CANT_FIND_ACTION when unmapped.
int Controller_GetActionValue(ControllerRecord *c, int32_t action, int32_t *out);
int Controller_IsActionHeld(ControllerRecord *c, int32_t action, int32_t *out);
int Controller_IsActionPressed(ControllerRecord *c, int32_t action, int32_t *out);
int Controller_IsActionReleased(ControllerRecord *c, int32_t action, int32_t *out);

// The game's controller ports live above the engine: the game installs a
// query that answers 1 when a connected port's action record shows a press
// this frame; Controller_AnyInput asks it besides the keyboard.
typedef int (*ControllerPortInputQuery)();
void Controller_SetPortInputQuery(ControllerPortInputQuery query);
