#include "game/ui/menu/MenuInput.h"

namespace {
int s_cursor;
}

void MenuInput_Init() { s_cursor = 0; }

void MenuInput_PollMouse(MenuMouse *out)
{
    if (out) *out = MenuMouse{320.0f, 256.0f, 0, 0, 0};
}

void MenuInput_SetCursor(int image) { s_cursor = image; }
int MenuInput_GetCursor() { return s_cursor; }
