// The debug menu: the development lines it adds to the item list of
// game/common/DebugMenu.h, and the "DEBUG MENU" screen that shows a bank and
// runs the selected item's bindings.
#pragma once
#include "game/common/DebugMenu.h"

// Marks the list active and builds the development lines.
void DebugMenuScreen_Start();
int DebugMenuScreen_IsActive();
// Clears both banks and adds the development lines: the tool line, fly view,
// match reset, development buttons, the edition line and the others.
void DebugMenuScreen_BuildDevItems();
// The tool line's choice, 0 to 7 (7 "< Match >").
int DebugMenuScreen_GetToolChoice();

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
