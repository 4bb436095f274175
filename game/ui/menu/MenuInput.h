// Stands in for the menu's mouse input until it is built: the pointer is
// read from the engine's mouse (its window position taken as the layout
// position); the cursor image asked for is kept.
#pragma once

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
