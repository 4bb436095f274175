// The keyboard page: for one player, an assigned and an alternate key for
// each of the ten keyboard actions, captured while held. The page keeps its
// own 256-byte key state fed from its window's key events (the game's input
// layer sees no keys while another toolkit's window has the focus), and its
// 20 ms step reads that state.
#pragma once
#include "launcher/Settings.h"

#include <cstdint>

constexpr int KEYBOARDPAGE_ROWS = 10;
constexpr int KEYBOARDPAGE_SETS = 2; // 0 assigned, 1 alternate
constexpr int KEYBOARDPAGE_NAME = 256;
constexpr int KEYBOARDPAGE_TIMER_MS = 20;

// The ten action rows.
enum KeyboardRow {
    KEYBOARD_ROW_LEFT = 0,
    KEYBOARD_ROW_RIGHT = 1,
    KEYBOARD_ROW_UP = 2,
    KEYBOARD_ROW_DOWN = 3,
    KEYBOARD_ROW_PASS = 4,
    KEYBOARD_ROW_KICK = 5,
    KEYBOARD_ROW_SPRINT = 6,
    KEYBOARD_ROW_BENCH = 7,
    KEYBOARD_ROW_KEEPER = 8,
    KEYBOARD_ROW_REPLAY = 9,
};

enum KeyboardPageControl {
    KEYBOARDPAGE_OK = 1055,
    KEYBOARDPAGE_CANCEL = 1035,
    KEYBOARDPAGE_LEFT_HANDED = 1056,
    KEYBOARDPAGE_RIGHT_HANDED = 1057,
};

struct KeyboardPage;

struct KeyCaptureField {
    KeyboardPage *owner = nullptr;
    int32_t code = -1;
    int32_t focused = 0;
    char text[KEYBOARDPAGE_NAME] = {};
};
// Stores the code and shows its name (empty outside 0..255).
void KeyCaptureField_SetCode(KeyCaptureField *field, int32_t code);

struct KeyboardPage {
    char keyNames[256][KEYBOARDPAGE_NAME] = {};
    KeyCaptureField fields[KEYBOARDPAGE_ROWS][KEYBOARDPAGE_SETS];
    int32_t player = 0;
    SettingsGuid device = {};
    int32_t focusedRow = -1, focusedSet = -1; // the field with the focus
    uint8_t keys[256] = {};                   // bit 7 while down
    int32_t timerRunning = 0;
    char title[KEYBOARDPAGE_NAME] = {};
};

// Refreshes the ten row names from their string keys (an empty text leaves
// its row out of the page).
void KeyboardPage_RefreshNames();
const char *KeyboardPage_GetRowName(int row);
// The settings slot of an action row; -1 outside.
int KeyboardPage_GetRowSlot(int row);
// The page's opening: key names, title, fields at 0 then the stored codes.
void KeyboardPage_Init(KeyboardPage *page);
// A key event of the page's window (a key code of InputKeys.h).
void KeyboardPage_KeyEvent(KeyboardPage *page, int32_t code, int down);
// The 20 ms step: the highest pressed key goes to the focused field.
void KeyboardPage_Tick(KeyboardPage *page);
// Focus gained or lost by a field.
void KeyboardPage_SetFocus(KeyboardPage *page, int row, int set, int focused);
// OK: LAUNCHER_DIALOG_OK to end the page, or -1 to keep it open (after the
// incomplete question was answered No).
int KeyboardPage_Ok(KeyboardPage *page);
// Default key table 0 (left handed) or 1 (right handed) into the fields.
void KeyboardPage_ApplyDefaults(KeyboardPage *page, int table);
void KeyboardPage_LoadKeys(KeyboardPage *page, const SettingsGuid *guid);
void KeyboardPage_SaveKeys(const KeyboardPage *page, const SettingsGuid *guid);
