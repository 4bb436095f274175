// The joystick page: maps a pad's buttons to the six button actions and two
// of its axes to the goalkeeper's horizontal and vertical control, switches
// vibration, and knows presets for fifteen pads by product GUID. Capture is
// live: an armed field takes the next button pressed (or stick moved) on the
// pad, which the page's 100 ms step polls. Also the mapping text file that
// exchanges pad mappings. The window is a view over this record.
#pragma once
#include "launcher/DeviceImage.h"
#include "launcher/Settings.h"

#include <cstdint>

constexpr int JOYSTICKPAGE_FIELDS = 8;
constexpr int JOYSTICKPAGE_BUTTON_FIELDS = 6;
constexpr int JOYSTICKPAGE_NAME = 256;
constexpr int JOYSTICKPAGE_PRESETS = 15;
// Axis movement from the rest position that counts as a capture (axes read
// 0..255: 4,000 of a 65,535 range).
constexpr int32_t JOYSTICKPAGE_AXIS_THRESHOLD = 16;
// Buttons the page reads (the joystick state's 32).
constexpr int32_t JOYSTICKPAGE_MAX_BUTTONS = 32;
constexpr int JOYSTICKPAGE_TIMER_MS = 100;
// A mapping file larger than this is refused as a file error.
constexpr uint32_t JOYSTICKPAGE_MAX_MAPPING_FILE = 1u << 20;

// The eight pad actions in field order.
enum JoystickAction {
    JOYSTICK_ACTION_PASS = 0,
    JOYSTICK_ACTION_KICK = 1,
    JOYSTICK_ACTION_SPRINT = 2,
    JOYSTICK_ACTION_BENCH = 3,
    JOYSTICK_ACTION_KEEPER = 4,
    JOYSTICK_ACTION_REPLAY = 5,
    JOYSTICK_ACTION_KEEPER_H = 6,
    JOYSTICK_ACTION_KEEPER_V = 7,
};

// Controls of the page (field controls are 1 to 8).
enum JoystickPageControl {
    JOYSTICKPAGE_FIELD_FIRST = 1,
    JOYSTICKPAGE_FIELD_PASS = 1,
    JOYSTICKPAGE_FIELD_SPRINT = 3,
    JOYSTICKPAGE_FIELD_BENCH = 4,
    JOYSTICKPAGE_CAPTION = 1033,
    JOYSTICKPAGE_STICKS = 1055,
    JOYSTICKPAGE_OK = 1056,
    JOYSTICKPAGE_SET_DEFAULTS = 1057,
    JOYSTICKPAGE_CANCEL = 1066,
    JOYSTICKPAGE_VIBRATION = 1073,
};

// The notification code of a click (a field's click is its command).
constexpr int32_t JOYSTICKPAGE_COMMAND_CLICKED = 0;

// Set-up failures of the pad, each with its text.
enum JoystickSetupResult {
    JOYSTICK_SETUP_OK = 0,
    JOYSTICK_SETUP_COOP_LEVEL = 1,
    JOYSTICK_SETUP_DATA_FORMAT = 2,
    JOYSTICK_SETUP_CAPABILITIES = 3,
};
const char *JoystickPage_SetupText(int result);
// Sets the pad up for reading (acquired, capabilities read): a
// JoystickSetupResult. Shared with the action-mapping dialog.
int JoystickPage_SetupDevice(int32_t deviceIndex, InputPadInfo *caps);

struct ButtonAssignField {
    int32_t value = -1;
    int32_t armed = 0;
    int32_t created = 0;
    char text[JOYSTICKPAGE_NAME + 16] = {};
};
// The value and, when the field exists, its text ("Button 3" or the
// unassigned text).
void ButtonAssignField_SetValue(ButtonAssignField *field, int32_t value);
// Arms (focus gained: the press-a-button text) or disarms (focus lost: the
// value's text) the field.
void ButtonAssignField_SetArmed(ButtonAssignField *field, int32_t armed);
// Weight 400 (normal) or 900 (heavy) for a control's font.
int32_t ButtonAssignField_SetFontWeight(int32_t control, int32_t normal);

struct JoystickPreset {
    const char *productGuid;
    int32_t fields[JOYSTICKPAGE_FIELDS];
    int32_t vibration;
};
const JoystickPreset *JoystickPage_GetPreset(int row);

struct JoystickPage {
    int32_t deviceIndex = -1;
    SettingsGuid instanceGuid = {};
    SettingsGuid productGuid = {};
    char productName[DEVICEIMAGE_TEXT] = {};
    int32_t player = 0;
    ButtonAssignField fields[JOYSTICKPAGE_FIELDS];
    char actionNames[JOYSTICKPAGE_FIELDS][JOYSTICKPAGE_NAME] = {};
    int32_t axisList[JOYSTICKPAGE_FIELDS] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int32_t vibration = 0;        // taken from the check box at OK
    int32_t vibrationChecked = 0; // the check box
    int32_t vibrationEnabled = 0;
    int32_t timerRunning = 0;
    int32_t setup = JOYSTICK_SETUP_OK; // the last set-up's result
    char title[DEVICEIMAGE_TEXT + 300] = {};
    DeviceImage image;
    int32_t pictureMode = 0; // the page never enters the picture layout
    int32_t showButtons = 1;
    int32_t hovered = -1;
};

// Enumerates when needed; the page's pad is listed pad `deviceIndex`.
void JoystickPage_Prepare(JoystickPage *page, int32_t deviceIndex);
const SettingsGuid *JoystickPage_GetInstanceGuid(const JoystickPage *page);
const char *JoystickPage_GetProductName(const JoystickPage *page);
void JoystickPage_SetDevice(JoystickPage *page, const SettingsGuid *guid);
// The page's opening: title, names, picture description, fields, the stored
// map, the defaults after a settings reset, and the pad set up for capture.
void JoystickPage_Init(JoystickPage *page);
void JoystickPage_LoadMap(JoystickPage *page, const SettingsGuid *guid);
void JoystickPage_SaveMap(const JoystickPage *page, const SettingsGuid *guid);
void JoystickPage_ApplyDefaults(JoystickPage *page);
void JoystickPage_BuildAxisList(JoystickPage *page);
// Sets the pad up and starts the 100 ms step: 1, or 0 after telling the user.
int JoystickPage_Acquire(JoystickPage *page);
// The 100 ms step.
void JoystickPage_Tick(JoystickPage *page);
// Takes a value away from the first field holding it (-1 is never taken).
void JoystickPage_ClearValue(JoystickPage *page, int32_t value);
// Focus gained (armed) or lost by field 0..7.
void JoystickPage_SetFocus(JoystickPage *page, int field, int focused);
// OK: LAUNCHER_DIALOG_OK to end the page, else -1 to keep it open (after
// the incomplete question was answered No).
int JoystickPage_Ok(JoystickPage *page);
// The page ends (OK or Cancel): the step stops, the pad is unacquired.
void JoystickPage_Close(JoystickPage *page);
// Commands of the page: clicks on fields 1, 3 and 4 capture actions 0, 2, 3.
void JoystickPage_OnCommand(JoystickPage *page, int32_t control, int32_t code);
// Waits for a button in the action-mapping dialog (the pads enumerated
// again first) and gives it to the action's field unless a button field
// holds it already.
void JoystickPage_CaptureAction(JoystickPage *page, int action);

// The mapping text file. Import reads the page's block (a file error tells
// the user, resets the fields to 0, 1, 2 and -1 and answers 0); export
// appends the page's block after checking the file's blocks (a missing file
// is created). 1 on success.
int JoystickPage_ImportMapping(JoystickPage *page, const char *fileName);
int JoystickPage_ExportMapping(const JoystickPage *page, const char *fileName);
// Import's parser over a text: 1 with the eight fields filled, 0 for a file
// error (the fields then hold whatever was read before it).
int JoystickPage_ParseMapping(JoystickPage *page, const char *text, uint32_t length);
// The page's block as the file holds it (CR LF line ends).
void JoystickPage_FormatMapping(const JoystickPage *page, char *out, int outSize);
