// The debug item list: developer switches registered by the modules as a
// line of text with menu actions bound to functions, in two banks of 64.
#pragma once
#include <cstdint>

typedef void (*DebugMenuCallback)();

struct DebugMenuBinding {
    int32_t item;   // -1 when free
    int32_t action; // menu action 0 to 21
    DebugMenuCallback callback;
};

constexpr int DEBUGMENU_ITEMS_PER_BANK = 64;
constexpr int DEBUGMENU_BINDINGS_PER_BANK = 128;

// The lowest free item of the bank with the text ("No heading specified"
// when empty); -1 when the bank is full.
int32_t DebugMenu_AddItem(int bank, const char *text);
// Frees the item and every binding that names it (the text stays).
void DebugMenu_RemoveItem(int32_t item);
// First free binding of the item's bank; nothing when all are taken.
void DebugMenu_BindButton(int32_t item, int32_t action, DebugMenuCallback callback);
void DebugMenu_SetItemText(int32_t item, const char *text);
int DebugMenu_IsItemInUse(int32_t item);
const char *DebugMenu_GetItemText(int32_t item);
DebugMenuBinding *DebugMenu_GetBindings(int bank);
// Runs the callbacks bound to (item, action); returns how many ran.
int DebugMenu_RunAction(int32_t item, int32_t action);
// Empties both banks (start of a test or a fresh program).
void DebugMenu_Reset();
// The bank's 64 texts (64 characters each); null for a bank other than 0 or 1.
const char (*DebugMenu_GetTexts(int bank))[64];
// Items of the bank in use, counted over its marks.
int DebugMenu_CountInUse(int bank);

// Marks the list active and builds the development lines.
void DebugMenu_Start();
int DebugMenu_IsActive();
// Clears both banks and adds the development lines: the tool line, fly view,
// match reset, development buttons, the edition line and the others.
void DebugMenu_BuildDevItems();
// The tool line's choice, 0 to 7 (7 "< Match >").
int DebugMenu_GetToolChoice();

// The "DEBUG MENU" screen over one bank, on the current layout page: rows of
// item texts around a cursor row whose menu actions run the selected item's
// bindings.
void DebugMenuScreen_OpenBank0();
void DebugMenuScreen_OpenBank1();
// The layout handlers the screen installs.
void DebugMenuScreen_Close();
void DebugMenuScreen_Next();
void DebugMenuScreen_Previous();
void DebugMenuScreen_PageDown();
void DebugMenuScreen_PageUp();
// The per-frame refresh while the screen is open (nothing when closed).
void DebugMenuScreen_Refresh();
int DebugMenuScreen_IsOpen();
// The selected item, 0-based within the bank.
int DebugMenuScreen_GetSelected();
// The row text shown on visible row r, and the counter text.
const char *DebugMenuScreen_GetRowText(int row);
const char *DebugMenuScreen_GetCounterText();
