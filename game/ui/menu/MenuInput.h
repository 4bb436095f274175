// Stands in for the menu's mouse input until it is built: the pointer is
// read from the engine's mouse (its window position taken as the layout
// position); the cursor image asked for is kept.
#pragma once
#include <cstdint>

struct MenuMouse {
    float x, y; // in the 640 x 512 layout space
    int moved;
    int leftClick;
    int rightClick;
};

void MenuInput_Init();
// This frame's pointer state; nothing moves or clicks without a mouse.
void MenuInput_PollMouse(MenuMouse *out);
void MenuInput_SetCursor(int image);
int MenuInput_GetCursor();

// One mouse sample of the menus' ring (screen pixels of the client area).
struct MenuMouseSample {
    int32_t x, y;
    int32_t doubleClick; // left press 11 to 174 ms after the previous one
    int32_t buttonDown;  // left or right held
    float dx, dy;        // from the sample before
    int32_t rightClick, leftClick;
};
constexpr int MENUINPUT_RING = 16;

// Once per menu frame: samples the mouse into the ring (clicks, double
// clicks, hold-to-repeat). `nowMs` is the double-click clock.
void MenuInput_ReadMouse(uint64_t nowMs);
const MenuMouseSample *MenuInput_GetSample();
int MenuInput_GetRingIndex();
int32_t MenuInput_GetMouseX(); // 5 less than the sample's x
int32_t MenuInput_GetMouseY();
float MenuInput_GetMouseDX();
float MenuInput_GetMouseDY();
int MenuInput_WasLeftClicked();
int MenuInput_WasRightClicked();
int MenuInput_WasDoubleClicked();
int MenuInput_IsButtonDown();
// Hold-to-repeat on a target (null stops it); the first target starts at 32
// frames, each repeat shrinks the interval by 0.6 down to the minimum.
void MenuInput_StartRepeat(const void *target, float minimumFrames);
float MenuInput_GetRepeatInterval();
