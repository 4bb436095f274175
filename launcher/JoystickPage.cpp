/*
 * Assigns a pad's buttons and axes to eight fields, six for buttons and two for axes, and keeps
 * the result in the settings store or a text file. JoystickPage_Prepare must run first, as
 * JoystickPage_Init works from the device index, GUIDs and name it records. Init loads the stored
 * map, lays defaults over it when the settings were reset to them, and acquires the pad.
 * JoystickPage_Tick then turns pad input into values for the armed fields, comparing axes with a
 * reference state shared through the Pads module. JoystickPage_Ok settles the vibration choice and
 * closes the page, while JoystickPage_SaveMap is a separate step.
 */
#include "launcher/JoystickPage.h"

#include "launcher/ActionMappingDialog.h"
#include "launcher/Launcher.h"
#include "launcher/Pads.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Rows 11 to 14 are spelt in lower case; the comparison is exact, so they
// never match a pad (the GUID text is upper case).
const JoystickPreset kPresets[JOYSTICKPAGE_PRESETS] = {
    {"{C211046D-0000-0000-0000-504944564944}", {0, 3, 7, 5, 6, 2, 22, 23}, 1},
    {"{C218046D-0000-0000-0000-504944564944}", {1, 0, 5, 3, 4, 6, 20, 23}, 1},
    {"{010906A3-0000-0000-0000-504944564944}", {2, 3, 7, 1, 6, 0, 20, 23}, 1},
    {"{0027045E-0000-0000-0000-504944564944}", {0, 2, 5, 3, 4, 1, -1, -1}, 1},
    {"{FF0C06A3-0000-0000-0000-504944564944}", {2, 0, 7, 10, 6, 5, 23, 24}, 1},
    {"{028E045E-0000-0000-0000-504944564944}", {0, 2, 5, 3, 4, 6, 19, 20}, 0},
    {"{11903427-0000-0000-0000-504944564944}", {2, 3, 7, 0, 6, 8, 24, 27}, 1},
    {"{16880925-0000-0000-0000-504944564944}", {0, 2, 4, 3, 5, 1, 20, 23}, 1},
    {"{046406A3-0000-0000-0000-504944564944}", {1, 0, 10, 11, 7, 9, 23, 20}, 1},
    {"{C20C046D-0000-0000-0000-504944564944}", {0, 2, 5, 3, 4, 1, -1, -1}, 1},
    {"{C20A046D-0000-0000-0000-504944564944}", {0, 1, 7, 4, 6, 5, 20, 21}, 1},
    {"{020907b5-0000-0000-0000-504944564944}", {0, 1, 7, 4, 6, 5, 20, 21}, 1},
    {"{00030b43-0000-0000-0000-504944564944}", {2, 1, 7, 0, 3, 8, 27, 24}, 1},
    {"{040c06a3-0000-0000-0000-504944564944}", {1, 2, 5, 3, 4, 8, 22, 25}, 1},
    {"{c216046d-0000-0000-0000-504944564944}", {0, 1, 7, 4, 6, 5, 20, 21}, 1},
};

// The action names' string keys and defaults; the two axis names are "%s H"
// and "%s V" of the goalkeeper's name.
struct ActionName {
    const char *key;
    const char *fallback;
};
const ActionName kActionNames[JOYSTICKPAGE_BUTTON_FIELDS] = {
    {"PASS", "Pass"},       {"KICK", "Kick"},      {"STR_SPRINT", "Sprint"},
    {"SUBS", "Bench"},      {"GKCONTROL", "GoalKeeper Control"}, {"STR_REPLAY", "Replay"},
};

// Indexed directly by the set-up result, so the texts must stay in the order of the result codes.
const char *const kSetupTexts[] = {
    "",
    "Couldn't set directinput co-op level",
    "Couldn't set directinput data format",
    "Couldn't determine Joystick capabilities",
};

// An acquire that keeps answering lost input is given up after this many tries.
constexpr int kAcquireTries = 8;

// Any answer other than lost input ends the loop, be it success or another failure. Callers ignore
// the outcome, because the next tick polls the pad again.
void AcquireLost(InputPad *pad)
{
    for (int i = 0; i < kAcquireTries; i++) {
        if (InputDevice_PadAcquire(pad) != INPUT_ERR_INPUT_LOST)
            return;
    }
}

bool StartsWith(const char *line, const char *prefix) { return std::strncmp(line, prefix, std::strlen(prefix)) == 0; }

void ResetFields(JoystickPage *page)
{
    // Fields 0, 1 and 2 get buttons 0, 1 and 2, and the rest become unassigned.
    for (int f = 0; f < JOYSTICKPAGE_FIELDS; f++)
        ButtonAssignField_SetValue(&page->fields[f], f <= 2 ? f : -1);
}

void FileError(const char *fileName)
{
    char text[600];
    std::snprintf(text, sizeof(text), "A file error occurred while accessing %s.", fileName ? fileName : "");
    Launcher_Message(text, LAUNCHER_ICON_ERROR);
}

// The whole file, or false when it cannot be read or is too large; a
// missing file reads as empty when `missingIsEmpty`.
bool ReadWholeFile(const char *fileName, std::string *out, bool missingIsEmpty)
{
    out->clear();
    if (!fileName)
        return false;
    FILE *f = std::fopen(fileName, "rb");
    // Only a file that does not exist may count as empty; one that exists but cannot be opened
    // still fails, so an export does not take it for a new file.
    if (!f)
        return missingIsEmpty && errno == ENOENT;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0) {
        out->append(buffer, n);
        // Checked after each block of at most 4096 bytes, so the text never outgrows the limit by
        // more than one block.
        if (out->size() > JOYSTICKPAGE_MAX_MAPPING_FILE) {
            std::fclose(f);
            return false;
        }
    }
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// Skips to the line that closes the block: false at the end of the text.
bool SkipBlock(const char *text, uint32_t length, uint32_t *pos)
{
    // The caller's position moves along with the reading, so after success it stands on the line
    // after the closing brace.
    char line[512];
    while (Launcher_ReadLine(text, length, pos, line, sizeof(line))) {
        if (line[0] == '}')
            return true;
    }
    return false;
}

} // namespace

// ---- ButtonAssignField -------------------------------------------------------

void ButtonAssignField_SetValue(ButtonAssignField *field, int32_t value)
{
    // The value is stored even before the field is created; JoystickPage_Init sets it again after
    // marking the field created, which is when its text first appears.
    field->value = value;
    if (!field->created)
        return;
    // A value set while armed shows at once: the user sees the capture.
    if (value == -1)
        std::snprintf(field->text, sizeof(field->text), "%s", Launcher_Text("STR_PC_UNASSIGNED"));
    else
        std::snprintf(field->text, sizeof(field->text), "%s %d", Launcher_Text("STR_PC_ASSIGNEDBUTTON"), value);
}

void ButtonAssignField_SetArmed(ButtonAssignField *field, int32_t armed)
{
    // Disarming sets the field's own value again, which replaces the prompt with the assignment
    // text. The value itself does not change.
    field->armed = armed ? 1 : 0;
    if (field->armed && field->created)
        std::snprintf(field->text, sizeof(field->text), "%s", Launcher_Text("STR_PC_PRESSBUTTON"));
    else
        ButtonAssignField_SetValue(field, field->value);
}

int32_t ButtonAssignField_SetFontWeight(int32_t, int32_t normal) { return normal ? 400 : 900; }

// ---- presets and set-up ------------------------------------------------------

const JoystickPreset *JoystickPage_GetPreset(int row)
{
    return row >= 0 && row < JOYSTICKPAGE_PRESETS ? &kPresets[row] : nullptr;
}

const char *JoystickPage_SetupText(int result)
{
    // The range is checked before the table is indexed; success and unknown codes both give an
    // empty text.
    return result > JOYSTICK_SETUP_OK && result <= JOYSTICK_SETUP_CAPABILITIES ? kSetupTexts[result] : "";
}

int JoystickPage_SetupDevice(int32_t deviceIndex, InputPadInfo *caps)
{
    // Pads are read shared: the exclusive level and the data format have no
    // counterpart, so acquiring stands for the first and reading the facts
    // for the capabilities.
    InputPad *pad = Pads_GetDevice(deviceIndex);
    // A pad that passes stays acquired, and JoystickPage_Close gives it back.
    if (!pad || InputDevice_PadAcquire(pad) < 0)
        return JOYSTICK_SETUP_COOP_LEVEL;
    InputPadInfo info;
    // The caller may pass null when only the result matters; the facts then go into the local
    // structure and are dropped.
    if (InputDevice_PadGetInfo(pad, caps ? caps : &info) < 0)
        return JOYSTICK_SETUP_CAPABILITIES;
    return JOYSTICK_SETUP_OK;
}

// ---- the page ----------------------------------------------------------------

void JoystickPage_Prepare(JoystickPage *page, int32_t deviceIndex)
{
    // The index only means something against an enumerated pad list, so the list is built before
    // the GUIDs and name are looked up.
    if (!Pads_IsEnumerated())
        Pads_Enumerate();
    page->deviceIndex = deviceIndex;
    page->instanceGuid = Pads_GetInstanceGuid(deviceIndex);
    page->productGuid = Pads_GetProductGuid(deviceIndex);
    const InputPadInfo *info = Pads_GetInfo(deviceIndex);
    std::snprintf(page->productName, sizeof(page->productName), "%s", info ? info->name : "");
}

const SettingsGuid *JoystickPage_GetInstanceGuid(const JoystickPage *page) { return &page->instanceGuid; }
const char *JoystickPage_GetProductName(const JoystickPage *page) { return page->productName; }
void JoystickPage_SetDevice(JoystickPage *page, const SettingsGuid *guid)
{
    // Only the instance GUID changes, which is the key for loading the stored map and for finding
    // the pad's block in a mapping file. The device index, product GUID and name stay as
    // JoystickPage_Prepare left them.
    if (guid)
        page->instanceGuid = *guid;
}

void JoystickPage_Init(JoystickPage *page)
{
    // Players count from 0 inside the page and from 1 in the title, so player 0 is shown as 1.
    std::snprintf(page->title, sizeof(page->title), "%s ( %s %d )", page->productName, Launcher_Text("STR_PC_PLAYER"),
                  page->player + 1);
    for (int a = 0; a < JOYSTICKPAGE_BUTTON_FIELDS; a++) {
        const char *text = Launcher_Text(kActionNames[a].key);
        std::snprintf(page->actionNames[a], JOYSTICKPAGE_NAME, "%s", text ? text : kActionNames[a].fallback);
    }
    std::snprintf(page->actionNames[JOYSTICK_ACTION_KEEPER_H], JOYSTICKPAGE_NAME, "%s H", Launcher_Text("GOALKEEPER"));
    std::snprintf(page->actionNames[JOYSTICK_ACTION_KEEPER_V], JOYSTICKPAGE_NAME, "%s V", Launcher_Text("GOALKEEPER"));
    page->timerRunning = 0;
    // The first tick that can read the pad stores that reading as the rest position instead of
    // looking for input.
    Pads_SetReferenceRequested(1);
    // The picture must be loaded before the defaults are applied, since those write action names
    // into its callouts.
    DeviceImage_Load(&page->image, Pads_GetDevice(page->deviceIndex));
    page->vibrationEnabled = Pads_GetVibrationAllowed(page->deviceIndex);
    page->vibrationChecked = 0;
    // Both the defaults and the tick walk this list, so it is built ahead of them.
    JoystickPage_BuildAxisList(page);
    for (ButtonAssignField &field : page->fields) {
        field.armed = 0;
        field.created = 1;
        ButtonAssignField_SetValue(&field, field.value);
    }
    // The stored map comes first so that defaults, when asked for, overwrite it. Defaults can also
    // tick the vibration box, which LoadMap would otherwise set back to the stored choice.
    JoystickPage_LoadMap(page, &page->instanceGuid);
    if (Settings_DefaultsApplied == 1)
        JoystickPage_ApplyDefaults(page);
    // The timer flag was cleared above and is set again only if the pad can be acquired.
    JoystickPage_Acquire(page);
}

void JoystickPage_LoadMap(JoystickPage *page, const SettingsGuid *guid)
{
    for (int f = 0; f < JOYSTICKPAGE_FIELDS; f++)
        ButtonAssignField_SetValue(&page->fields[f], Settings_GetPadMapEntry(guid, f));
    // Loading fills the check box, while JoystickPage_SaveMap writes `vibration`. JoystickPage_Ok
    // copies one to the other, so a save without it would store an older choice.
    page->vibrationChecked = Settings_GetVibration(guid) ? 1 : 0;
}

void JoystickPage_SaveMap(const JoystickPage *page, const SettingsGuid *guid)
{
    for (int f = 0; f < JOYSTICKPAGE_FIELDS; f++)
        Settings_SetPadMapEntry(guid, f, page->fields[f].value);
    Settings_SetVibration(guid, page->vibration);
}

void JoystickPage_BuildAxisList(JoystickPage *page)
{
    int n = 0;
    for (int a = PADS_AXIS_X; a <= PADS_AXIS_SLIDER && n < JOYSTICKPAGE_FIELDS; a++) {
        if (Pads_HasAxis(page->deviceIndex, a))
            page->axisList[n++] = a;
    }
    // The unused tail is -1, and readers stop at the first negative entry. With axes 0, 1 and 5
    // present the list is 0, 1, 5, -1 and so on.
    for (; n < JOYSTICKPAGE_FIELDS; n++)
        page->axisList[n] = -1;
}

// Picks one of three sources in turn: the preset row of this product, a plain count for a pad with
// fewer than 8 buttons, or a fixed layout that also labels the picture. The first two return
// early, so they leave the callout texts alone.
void JoystickPage_ApplyDefaults(JoystickPage *page)
{
    char text[40];
    DeviceGuid_Format(&page->productGuid, text);
    const InputPadInfo *info = Pads_GetInfo(page->deviceIndex);
    int32_t buttons = info ? info->buttonCount : 0;
    for (const JoystickPreset &row : kPresets) {
        if (std::strcmp(text, row.productGuid) != 0)
            continue;
        for (int f = 0; f < JOYSTICKPAGE_FIELDS; f++)
            ButtonAssignField_SetValue(&page->fields[f], row.fields[f]);
        if (Pads_HasForceFeedback(page->deviceIndex)) {
            // Vibration is refused first and allowed again only when the preset asks for it, so an
            // earlier permission does not survive a preset without it.
            Pads_SetVibrationAllowed(page->deviceIndex, 0);
            if (row.vibration == 1) {
                Pads_SetVibrationAllowed(page->deviceIndex, 1);
                page->vibrationChecked = 1;
            }
        }
        return;
    }
    if (buttons < 8) {
        // With 6 buttons, fields 0 to 5 get buttons 0 to 5 and fields 6 and 7 become -1. A pad
        // without info counts as having no buttons, so every field is unassigned.
        for (int f = 0; f < JOYSTICKPAGE_FIELDS; f++)
            ButtonAssignField_SetValue(&page->fields[f], f < buttons ? f : -1);
        return;
    }
    for (int f = 0; f < JOYSTICKPAGE_FIELDS; f++)
        ButtonAssignField_SetValue(&page->fields[f], f < JOYSTICKPAGE_BUTTON_FIELDS ? f : f - JOYSTICKPAGE_BUTTON_FIELDS);
    for (int f = 0; f < JOYSTICKPAGE_BUTTON_FIELDS; f++)
        DeviceImage_SetCalloutText(&page->image, InputDevice_ObjectId(INPUT_OBJECT_BUTTON, (uint32_t)f),
                                   page->actionNames[f]);
    // The first two listed axes, by their instance among the pad's axes.
    for (int k = 0; k < 2 && info; k++) {
        int32_t axis = page->axisList[k];
        if (axis < 0)
            break;
        for (int32_t i = 0; i < info->axisCount && i < INPUT_PAD_MAX_AXES; i++) {
            // The second slider is compared as the first, so a pad whose slider sits in either
            // slot can match the same list entry.
            int32_t slot = info->axisSlot[i] == INPUT_AXIS_SLIDER1 ? INPUT_AXIS_SLIDER0 : info->axisSlot[i];
            if (slot == axis) {
                // The callout id needs the axis's position among the pad's own axes, not its slot.
                // If the pad's slots are 0 and 2, listed axis 2 is instance 1.
                DeviceImage_SetCalloutText(&page->image, InputDevice_ObjectId(INPUT_OBJECT_ABSOLUTE_AXIS, (uint32_t)i),
                                           page->actionNames[JOYSTICK_ACTION_KEEPER_H + k]);
                break;
            }
        }
    }
}

int JoystickPage_Acquire(JoystickPage *page)
{
    page->setup = JoystickPage_SetupDevice(page->deviceIndex, nullptr);
    // On failure the user is told why and the timer flag is left untouched, so no capture is
    // started.
    if (page->setup != JOYSTICK_SETUP_OK) {
        Launcher_Message(JoystickPage_SetupText(page->setup), LAUNCHER_ICON_WARNING);
        return 0;
    }
    page->timerRunning = 1;
    return 1;
}

// Frees a value before it is given to another field, so that a capture does not leave it on two
// actions. Only the first holder is cleared, searching button and axis fields alike. -1 means
// unassigned and has no holder to clear.
void JoystickPage_ClearValue(JoystickPage *page, int32_t value)
{
    if (value == -1)
        return;
    for (int f = 0; f < JOYSTICKPAGE_FIELDS; f++) {
        if (page->fields[f].value == value) {
            ButtonAssignField_SetValue(&page->fields[f], -1);
            return;
        }
    }
}

// One step of the capture, run repeatedly while the page is open. Each step does a single thing:
// recover a lost pad, take a new reference, capture a button, or capture an axis. Every early
// return leaves the rest to a later step.
void JoystickPage_Tick(JoystickPage *page)
{
    InputPad *pad = Pads_GetDevice(page->deviceIndex);
    if (!pad)
        return;
    if (InputDevice_PadPoll(pad) < 0) {
        AcquireLost(pad);
        return;
    }
    InputPadState *reference = Pads_GetReferenceState();
    if (Pads_GetReferenceRequested()) {
        // The request stays set until a read succeeds, so axes are not compared with a reference
        // that was never taken. The step ends either way.
        int r = InputDevice_PadRead(pad, reference);
        if (r == INPUT_OK)
            Pads_SetReferenceRequested(0);
        else
            AcquireLost(pad);
        return;
    }
    InputPadState state;
    InputPadInfo caps;
    int r = InputDevice_PadRead(pad, &state);
    if (r < 0) {
        // A pad that lost its acquisition is taken back for the next step.
        AcquireLost(pad);
        return;
    }
    if (InputDevice_PadGetInfo(pad, &caps) < 0)
        return;
    // Capped so that a pad reporting more buttons does not lead the loop beyond the page's limit.
    int32_t buttons = caps.buttonCount < JOYSTICKPAGE_MAX_BUTTONS ? caps.buttonCount : JOYSTICKPAGE_MAX_BUTTONS;
    for (int32_t b = 0; b < buttons; b++) {
        // The high bit marks a button that is held down.
        if (!(state.buttons[b] & 0x80))
            continue;
        // The lowest-numbered held button wins and goes to each armed button field. The return
        // below also means that axes are not examined while a button is held.
        for (int f = 0; f < JOYSTICKPAGE_BUTTON_FIELDS; f++) {
            if (page->fields[f].armed) {
                // Clearing must come first: if the armed field already holds this button it is
                // emptied and then filled again, whereas the other order would leave it
                // unassigned.
                JoystickPage_ClearValue(page, b);
                ButtonAssignField_SetValue(&page->fields[f], b);
            }
        }
        return;
    }
    int32_t code = -1;
    for (int i = 0; i < JOYSTICKPAGE_FIELDS && page->axisList[i] >= 0; i++) {
        int32_t axis = page->axisList[i];
        // Measured from the stored rest position rather than from zero, so an axis that rests off
        // centre does not count as moved.
        int32_t d = state.axes[axis] - reference->axes[axis];
        if (d > JOYSTICKPAGE_AXIS_THRESHOLD || d < -JOYSTICKPAGE_AXIS_THRESHOLD) {
            // Axis codes start above the button numbers so that the two cannot be confused in a
            // field: on a pad with 10 buttons, axis 1 becomes 1 + 10 + 6 = 17. If several axes
            // moved, the last one in the list is kept.
            code = axis + caps.buttonCount + 6;
            // The next readable state becomes the new reference, so a stick held in place is not
            // captured again on every step.
            Pads_SetReferenceRequested(1);
        }
    }
    if (code < 0)
        return;
    // Axis movement reaches only the last two fields; an armed button field ignores it.
    for (int f = JOYSTICKPAGE_BUTTON_FIELDS; f < JOYSTICKPAGE_FIELDS; f++) {
        if (page->fields[f].armed) {
            JoystickPage_ClearValue(page, code);
            ButtonAssignField_SetValue(&page->fields[f], code);
        }
    }
}

void JoystickPage_SetFocus(JoystickPage *page, int field, int focused)
{
    if (field >= 0 && field < JOYSTICKPAGE_FIELDS)
        ButtonAssignField_SetArmed(&page->fields[field], focused);
}

int JoystickPage_Ok(JoystickPage *page)
{
    // Copied before the question, so the choice is recorded even if the user goes back to the
    // page.
    page->vibration = page->vibrationChecked ? 1 : 0;
    bool incomplete = false;
    for (const ButtonAssignField &field : page->fields)
        incomplete = incomplete || field.value == -1;
    // The question appears only if some field is unassigned. Declining returns -1 without closing,
    // so the pad stays acquired and capturing can go on.
    if (incomplete && !Launcher_Ask(Launcher_Text("STR_PC_PADCONF_INCOMPLETE"), LAUNCHER_ICON_WARNING))
        return -1;
    JoystickPage_Close(page);
    return LAUNCHER_DIALOG_OK;
}

void JoystickPage_Close(JoystickPage *page)
{
    page->timerRunning = 0;
    // The flag is cleared directly rather than through ButtonAssignField_SetArmed, so the field
    // texts are not rewritten while the page closes.
    for (ButtonAssignField &field : page->fields)
        field.armed = 0;
    if (InputPad *pad = Pads_GetDevice(page->deviceIndex))
        InputDevice_PadUnacquire(pad);
}

void JoystickPage_OnCommand(JoystickPage *page, int32_t control, int32_t code)
{
    if (code != JOYSTICKPAGE_COMMAND_CLICKED)
        return;
    // Only these three fields open the capture dialog; clicks on other controls are ignored.
    switch (control) {
    case JOYSTICKPAGE_FIELD_PASS: JoystickPage_CaptureAction(page, JOYSTICK_ACTION_PASS); break;
    case JOYSTICKPAGE_FIELD_SPRINT: JoystickPage_CaptureAction(page, JOYSTICK_ACTION_SPRINT); break;
    case JOYSTICKPAGE_FIELD_BENCH: JoystickPage_CaptureAction(page, JOYSTICK_ACTION_BENCH); break;
    default: break;
    }
}

void JoystickPage_CaptureAction(JoystickPage *page, int action)
{
    if (action < 0 || action >= JOYSTICKPAGE_BUTTON_FIELDS)
        return;
    // The dialog takes the focus: no field of the page stays armed under it.
    for (int f = 0; f < JOYSTICKPAGE_FIELDS; f++) {
        // Going through JoystickPage_SetFocus also puts the assignment text back in place of the
        // prompt.
        if (page->fields[f].armed)
            JoystickPage_SetFocus(page, f, 0);
    }
    // The pads are listed afresh before the dialog runs. The page holds an index rather than a pad
    // pointer, so later calls look the device up again.
    Pads_Release();
    Pads_Enumerate();
    ActionMappingDialog dialog;
    if (ActionMappingDialog_Run(&dialog, page->deviceIndex) != LAUNCHER_DIALOG_OK)
        return;
    int32_t button = ActionMappingDialog_GetButton(&dialog);
    // A button that already serves an action is not moved: the dialog's answer is dropped and the
    // map stays as it was. This differs from JoystickPage_Tick, which takes the button away from
    // its old field.
    for (int f = 0; f < JOYSTICKPAGE_BUTTON_FIELDS; f++) {
        if (page->fields[f].value == button)
            return;
    }
    ButtonAssignField *field = &page->fields[action];
    field->value = button;
    std::snprintf(field->text, sizeof(field->text), "Button %d", button);
}

// ---- the mapping text file -------------------------------------------------------

void JoystickPage_FormatMapping(const JoystickPage *page, char *out, int outSize)
{
    if (outSize <= 0)
        return;
    char guid[40];
    DeviceGuid_Format(&page->instanceGuid, guid);
    // snprintf returns the length the text would have needed, so n reaching outSize means the
    // output was cut, and the checks below then write nothing more.
    int n = std::snprintf(out, (size_t)outSize, "{\r\nJID %s (%s)\r\n", guid, page->productName);
    for (int f = 0; f < JOYSTICKPAGE_FIELDS && n >= 0 && n < outSize; f++) {
        // Axis lines count from 0 again, as JoystickPage_ParseMapping expects: field 7 with value
        // 17 is written as "1 -> 17", followed by the action's name as a remark.
        int index = f < JOYSTICKPAGE_BUTTON_FIELDS ? f : f - JOYSTICKPAGE_BUTTON_FIELDS;
        n += std::snprintf(out + n, (size_t)(outSize - n), "%d -> %d // %s\r\n", index, page->fields[f].value,
                           page->actionNames[f]);
    }
    if (n >= 0 && n < outSize)
        std::snprintf(out + n, (size_t)(outSize - n), "}\r\n");
}

// Walks the blocks until it finds the JID block of this pad's instance GUID, then reads its eight
// lines into the fields. Returns 0 for a malformed file and also when the text ends without a
// match. Fields are set line by line, so a failure part way leaves the earlier ones changed.
int JoystickPage_ParseMapping(JoystickPage *page, const char *text, uint32_t length)
{
    uint32_t pos = 0;
    char line[512];
    for (;;) {
        if (!Launcher_ReadLine(text, length, &pos, line, sizeof(line)) || line[0] != '{')
            return 0;
        if (!Launcher_ReadLine(text, length, &pos, line, sizeof(line)))
            return 0;
        if (StartsWith(line, "KID")) {
            if (!SkipBlock(text, length, &pos))
                return 0;
            // KID blocks do not describe a pad, so they are stepped over whole.
            continue;
        }
        if (!StartsWith(line, "JID"))
            return 0;
        unsigned int p[11];
        SettingsGuid guid = {};
        // All 11 parts must be read for the GUID to count. A JID line that does not fit the
        // pattern is skipped with its block like another pad's and does not fail the file.
        if (std::sscanf(line, "JID {%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x}", &p[0], &p[1], &p[2], &p[3], &p[4],
                        &p[5], &p[6], &p[7], &p[8], &p[9], &p[10]) == 11) {
            guid.data1 = p[0];
            guid.data2 = (uint16_t)p[1];
            guid.data3 = (uint16_t)p[2];
            for (int i = 0; i < 8; i++)
                guid.data4[i] = (uint8_t)p[3 + i];
            // Leaving the loop here keeps the position on the first assignment line.
            if (DeviceGuid_Equals(&guid, &page->instanceGuid))
                break;
        }
        if (!SkipBlock(text, length, &pos))
            return 0;
    }
    // Six button lines, then two axis lines: an index outside the fields is
    // a damaged file, never a write past them.
    for (int i = 0; i < JOYSTICKPAGE_FIELDS; i++) {
        int action = 0, value = 0;
        if (!Launcher_ReadLine(text, length, &pos, line, sizeof(line)) ||
            std::sscanf(line, "%d -> %d", &action, &value) != 2)
            return 0;
        // The line's place decides its kind, and the number before the arrow picks the field
        // within it: the seventh line with index 1 sets field 6 + 1 = 7.
        bool axis = i >= JOYSTICKPAGE_BUTTON_FIELDS;
        int limit = axis ? JOYSTICKPAGE_FIELDS - JOYSTICKPAGE_BUTTON_FIELDS : JOYSTICKPAGE_BUTTON_FIELDS;
        if (action < 0 || action >= limit)
            return 0;
        ButtonAssignField_SetValue(&page->fields[axis ? JOYSTICKPAGE_BUTTON_FIELDS + action : action], value);
    }
    return 1;
}

int JoystickPage_ImportMapping(JoystickPage *page, const char *fileName)
{
    std::string text;
    if (ReadWholeFile(fileName, &text, false) && JoystickPage_ParseMapping(page, text.data(), (uint32_t)text.size()))
        return 1;
    FileError(fileName);
    // A failed parse may have filled some fields already, so all eight go back to a known state
    // instead of staying a mixture.
    ResetFields(page);
    return 0;
}

int JoystickPage_ExportMapping(const JoystickPage *page, const char *fileName)
{
    std::string text;
    if (!ReadWholeFile(fileName, &text, true)) {
        FileError(fileName);
        return 0;
    }
    uint32_t pos = 0;
    uint32_t length = (uint32_t)text.size();
    char line[512];
    // The whole file is checked block by block before anything is written, so a new block is never
    // added to a damaged file. The contents of the blocks are not examined, only their braces.
    while (Launcher_ReadLine(text.data(), length, &pos, line, sizeof(line))) {
        if (line[0] != '{' || !SkipBlock(text.data(), length, &pos)) {
            FileError(fileName);
            return 0;
        }
    }
    char block[4096];
    JoystickPage_FormatMapping(page, block, sizeof(block));
    // Append mode keeps the blocks already there and creates the file if it is missing.
    FILE *f = std::fopen(fileName, "ab");
    if (!f) {
        FileError(fileName);
        return 0;
    }
    bool ok = true;
    // A last line without its end would swallow the new block's first line.
    if (!text.empty() && text.back() != '\n' && text.back() != '\r')
        ok = std::fputs("\r\n", f) >= 0;
    ok = ok && std::fputs(block, f) >= 0;
    // The file is closed even after a failed write, and a failing close counts as an error too,
    // since buffered text may reach the disk only then.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok)
        FileError(fileName);
    return ok ? 1 : 0;
}
