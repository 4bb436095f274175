// The system mouse: buttons (current and previous frame), movement since
// init, the wheel and the cursor position in the window.
#pragma once
#include <cstdint>

struct MouseParams {
    int32_t tag;
};

int32_t Mouse_GetDefaults(MouseParams *params);
// Opens the shared input interface when needed, reads the device's counts,
// the cursor and the position taken as the origin of movement; pushes
// Mouse_DeInit on the main shutdown stack.
void Mouse_Init(MouseParams *params);
void Mouse_DeInit();
int Mouse_IsInitialised();

// Once per frame: applies the buffered device events, then reads the cursor.
// After a buffer overflow only the buttons are refreshed this frame.
void Mouse_Update();

// Buttons 0..7 (0 left, 1 right, 2 middle); other numbers answer 0.
int Mouse_IsButtonDown(int32_t button);
int Mouse_IsButtonPressed(int32_t button);
int Mouse_IsButtonReleased(int32_t button);
// Stores 1 (down non-zero) or 0 as the button's current state; returns it.
int Mouse_SetButton(int32_t button, int down);

// The cursor in the window.
int32_t Mouse_GetX();
int32_t Mouse_GetY();
// Moves the cursor and stores the position.
void Mouse_SetPosition(int32_t x, int32_t y);
// Movement since init.
int32_t Mouse_GetMoveX();
int32_t Mouse_GetMoveY();
// The wheel in whole notches (truncated); Mouse_SetWheel stores notches x 120.
int32_t Mouse_GetWheel();
void Mouse_SetWheel(int32_t notches);
int32_t Mouse_GetButtonCount();
int32_t Mouse_GetAxisCount();
// A flag set to 1 at init.
int32_t Mouse_GetFlag();
void Mouse_SetFlag(int32_t flag);
