// Stands in for the menu's mouse input until it is built: the pointer never
// moves or clicks; the cursor image asked for is kept.
#pragma once

struct MenuMouse {
    float x, y; // in the 640 x 512 layout space
    int moved;
    int leftClick;
    int rightClick;
};

void MenuInput_Init();
// This frame's pointer state.
void MenuInput_PollMouse(MenuMouse *out);
void MenuInput_SetCursor(int image);
int MenuInput_GetCursor();
