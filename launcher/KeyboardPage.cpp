/*
 * Edits one player's key bindings as a grid of action rows by two key sets, between a settings
 * store addressed by device GUID and the capture fields. Init builds the key names and loads the
 * stored codes into the fields; after that, window key events fill a state array, and the timer
 * step copies a held key into the focused field. Row names are shared by all pages, and a row with
 * an empty name is skipped by focus, capture, defaults, loading and saving. Nothing reaches the
 * store until SaveKeys is called, which OK does not do itself.
 */
#include "launcher/KeyboardPage.h"

#include "launcher/Launcher.h"

#include "Core/input/Keyboard.h"
#include "platform/input/InputKeys.h"

#include <cstdio>
#include <cstring>

namespace {

struct RowInfo {
    const char *key;
    const char *fallback;
    int slot;
};
// The index here is also the row index of the page's fields and of the shared names, so the order
// has to match the KeyboardRow values.
const RowInfo kRows[KEYBOARDPAGE_ROWS] = {
    {"STR_PC_LEFT", "Left", SETTINGS_SLOT_LEFT},
    {"STR_PC_RIGHT", "Right", SETTINGS_SLOT_RIGHT},
    {"STR_PC_UP", "Up", SETTINGS_SLOT_UP},
    {"STR_PC_DOWN", "Down", SETTINGS_SLOT_DOWN},
    {"PASS", "Pass", SETTINGS_SLOT_PASS},
    {"KICK", "Kick", SETTINGS_SLOT_KICK},
    {"STR_SPRINT", "Sprint", SETTINGS_SLOT_SPRINT},
    {"SUBS", "Bench", SETTINGS_SLOT_BENCH},
    {"STR_GOALIE", "GoalKeeper Control", SETTINGS_SLOT_KEEPER},
    {"STR_REPLAY", "Replay", SETTINGS_SLOT_REPLAY},
};

// Keys the game's own names leave blank (it names keys as the menus show
// them): a capture field must still show which key it holds.
struct ExtraName {
    int32_t code;
    const char *name;
};
const ExtraName kExtraNames[] = {
    {KEY_SPACE, "Space"},           {KEY_LEFT_SHIFT, "Left Shift"},     {KEY_RIGHT_SHIFT, "Right Shift"},
    {KEY_LEFT_CONTROL, "Left Ctrl"}, {KEY_RIGHT_CONTROL, "Right Ctrl"}, {KEY_LEFT_ALT, "Left Alt"},
    {KEY_RIGHT_ALT, "Right Alt"},   {KEY_CAPS_LOCK, "Caps Lock"},       {KEY_NUM_LOCK, "Num Lock"},
    {KEY_KEYPAD_ENTER, "Num Enter"}, {KEY_KEYPAD_DIVIDE, "Num /"},      {KEY_LEFT_WINDOWS, "Left Windows"},
    {KEY_RIGHT_WINDOWS, "Right Windows"}, {KEY_APPLICATION, "Application"},
};

char s_rowNames[KEYBOARDPAGE_ROWS][KEYBOARDPAGE_NAME];
bool s_namesSet = false;

// Fills in the English fallbacks only if no names were set before, so texts already fetched by
// RefreshNames are not overwritten.
void EnsureNames()
{
    if (s_namesSet)
        return;
    for (int r = 0; r < KEYBOARDPAGE_ROWS; r++)
        std::snprintf(s_rowNames[r], KEYBOARDPAGE_NAME, "%s", kRows[r].fallback);
    s_namesSet = true;
}

bool Named(int row) { return s_rowNames[row][0] != '\0'; }

// The row of a settings slot; -1 for a slot without an action.
int RowOfSlot(int slot)
{
    for (int r = 0; r < KEYBOARDPAGE_ROWS; r++) {
        if (kRows[r].slot == slot)
            return r;
    }
    return -1;
}

} // namespace

// The text is a copy taken now, so the owner and its key names must be set first; without an
// owner, or with code -1, the field shows nothing.
void KeyCaptureField_SetCode(KeyCaptureField *field, int32_t code)
{
    field->code = code;
    const char *name = code >= 0 && code <= 255 && field->owner ? field->owner->keyNames[code] : "";
    std::snprintf(field->text, sizeof(field->text), "%s", name);
}

void KeyboardPage_RefreshNames()
{
    // Setting the flag keeps a later EnsureNames from putting fallbacks over these texts,
    // including ones left empty to hide a row.
    s_namesSet = true;
    for (int r = 0; r < KEYBOARDPAGE_ROWS; r++)
        std::snprintf(s_rowNames[r], KEYBOARDPAGE_NAME, "%s", Launcher_Text(kRows[r].key));
}

const char *KeyboardPage_GetRowName(int row)
{
    EnsureNames();
    return row >= 0 && row < KEYBOARDPAGE_ROWS ? s_rowNames[row] : "";
}

int KeyboardPage_GetRowSlot(int row) { return row >= 0 && row < KEYBOARDPAGE_ROWS ? kRows[row].slot : -1; }

void KeyboardPage_Init(KeyboardPage *page)
{
    EnsureNames();
    for (int code = 0; code < 256; code++) {
        char name[32];
        // A name starting with a space counts as blank, which leaves the entry free for the extra
        // names below.
        if (Keyboard_GetKeyName(code, name) && name[0] != ' ')
            std::snprintf(page->keyNames[code], KEYBOARDPAGE_NAME, "%s", name);
        else
            page->keyNames[code][0] = '\0';
    }
    for (const ExtraName &extra : kExtraNames) {
        // Only gaps are filled; a name the game supplies wins.
        if (!page->keyNames[extra.code][0])
            std::snprintf(page->keyNames[extra.code], KEYBOARDPAGE_NAME, "%s", extra.name);
    }
    page->timerRunning = 1;
    static const char *const kTitles[4] = {"STR_PC_P1KEYBOARDCONFIG", "STR_PC_P2KEYBOARDCONFIG",
                                           "STR_PC_P3KEYBOARDCONFIG", "STR_PC_P4KEYBOARDCONFIG"};
    int player = page->player >= 0 && page->player < 4 ? page->player : 0;
    std::snprintf(page->title, sizeof(page->title), "%s", Launcher_Text(kTitles[player]));
    // Forgets keys held before the page opened, so none of them is captured by the first step.
    std::memset(page->keys, 0, sizeof(page->keys));
    page->focusedRow = page->focusedSet = -1;
    for (int r = 0; r < KEYBOARDPAGE_ROWS; r++) {
        for (int s = 0; s < KEYBOARDPAGE_SETS; s++) {
            KeyCaptureField *field = &page->fields[r][s];
            field->owner = page;
            field->focused = 0;
            // Code 0 marks a field as unassigned. Loading skips a stored -1, so such a field keeps
            // this 0, and OK asks about it if it is in the first set.
            KeyCaptureField_SetCode(field, 0);
        }
    }
    KeyboardPage_LoadKeys(page, &page->device);
}

void KeyboardPage_KeyEvent(KeyboardPage *page, int32_t code, int down)
{
    // Code 0 is refused because the step uses 0 for no key pressed.
    if (code > 0 && code < 256)
        page->keys[code] = down ? 0x80 : 0;
}

// Scans from 255 down, so with 30 and 57 both held, 57 is taken. A key that stays down is assigned
// again on each step, with the same result.
void KeyboardPage_Tick(KeyboardPage *page)
{
    int32_t pressed = 0;
    for (int32_t code = 255; code > 0; code--) {
        if (page->keys[code] & 0x80) {
            pressed = code;
            break;
        }
    }
    if (page->focusedRow < 0 || pressed == 0)
        return;
    // One code is never in two fields: the holder gives it up.
    for (int r = 0; r < KEYBOARDPAGE_ROWS; r++) {
        for (int s = 0; s < KEYBOARDPAGE_SETS; s++) {
            // The focused field may itself be the holder; it is cleared here and gets the code
            // back after the loop.
            if (Named(r) && page->fields[r][s].code == pressed)
                KeyCaptureField_SetCode(&page->fields[r][s], -1);
        }
    }
    KeyCaptureField_SetCode(&page->fields[page->focusedRow][page->focusedSet], pressed);
}

void KeyboardPage_SetFocus(KeyboardPage *page, int row, int set, int focused)
{
    if (row < 0 || row >= KEYBOARDPAGE_ROWS || set < 0 || set >= KEYBOARDPAGE_SETS || !Named(row))
        return;
    page->fields[row][set].focused = focused ? 1 : 0;
    if (focused) {
        page->focusedRow = row;
        // Only a loss reported by the current field clears the focus. If field B gains it before
        // field A reports its loss, B stays the capture target.
        page->focusedSet = set;
    } else if (page->focusedRow == row && page->focusedSet == set) {
        page->focusedRow = page->focusedSet = -1;
    }
}

int KeyboardPage_Ok(KeyboardPage *page)
{
    for (int r = 0; r < KEYBOARDPAGE_ROWS; r++) {
        // Only the assigned set is checked, as an alternate key is optional. The first empty row
        // asks the question once for the whole page; answering No returns with the timer flag
        // still set.
        if (Named(r) && page->fields[r][0].code == 0) {
            if (!Launcher_Ask(Launcher_Text("STR_PC_KEYCONF_INCOMPLETE"), LAUNCHER_ICON_WARNING))
                return -1;
            break;
        }
    }
    page->timerRunning = 0;
    return LAUNCHER_DIALOG_OK;
}

// Overwrites both sets of the visible rows in the page only; the stored codes stay as they are
// until a save.
void KeyboardPage_ApplyDefaults(KeyboardPage *page, int table)
{
    for (int r = 0; r < KEYBOARDPAGE_ROWS; r++) {
        if (!Named(r))
            continue;
        for (int s = 0; s < KEYBOARDPAGE_SETS; s++)
            KeyCaptureField_SetCode(&page->fields[r][s], Settings_GetDefaultKey(table, kRows[r].slot, s));
    }
}

void KeyboardPage_LoadKeys(KeyboardPage *page, const SettingsGuid *guid)
{
    EnsureNames();
    for (int s = 0; s < KEYBOARDPAGE_SETS; s++) {
        for (int slot = 0; slot < SETTINGS_KEY_SLOTS; slot++) {
            int32_t code = Settings_GetKeyCode(guid, slot, s);
            // The store is indexed by slot and the page by row, so each slot is mapped back; slots
            // with no row are passed over.
            int row = RowOfSlot(slot);
            if (code == -1 || row < 0 || !Named(row))
                continue;
            page->fields[row][s].owner = page;
            KeyCaptureField_SetCode(&page->fields[row][s], code);
        }
    }
}

void KeyboardPage_SaveKeys(const KeyboardPage *page, const SettingsGuid *guid)
{
    EnsureNames();
    for (int s = 0; s < KEYBOARDPAGE_SETS; s++) {
        for (int slot = 0; slot < SETTINGS_KEY_SLOTS; slot++) {
            int row = RowOfSlot(slot);
            // A row left off the page keeps what the store has.
            if (row >= 0 && !Named(row))
                continue;
            // A slot that belongs to no row is written as -1 in both sets, clearing whatever the
            // store held there.
            Settings_SetKeyCode(guid, slot, row >= 0 ? page->fields[row][s].code : -1, s);
        }
    }
}
