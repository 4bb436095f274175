// The debug item list: developer switches registered by the modules as a
// line of text with menu actions bound to functions, in two banks of 64.
// The debug menu screen (game/devtools/DebugMenuScreen.h) shows and runs them.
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
// Frees every item and binding of both banks; the texts stay (the
// development lines are built again over them).
void DebugMenu_ClearItems();
