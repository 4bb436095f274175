#include "game/ui/menu/MenuInput.h"
#include <cstdint>

#include "Core/input/Mouse.h"

namespace {
int s_cursor;
int32_t s_lastX = -1, s_lastY = -1;
} // namespace

void MenuInput_Init()
{
    s_cursor = 0;
    s_lastX = s_lastY = -1;
}

void MenuInput_PollMouse(MenuMouse *out)
{
    if (!out) return;
    *out = MenuMouse{320.0f, 256.0f, 0, 0, 0};
    if (!Mouse_IsInitialised()) return;
    int32_t x = Mouse_GetX(), y = Mouse_GetY();
    out->x = (float)x;
    out->y = (float)y;
    out->moved = (s_lastX >= 0 && (x != s_lastX || y != s_lastY)) ? 1 : 0;
    s_lastX = x;
    s_lastY = y;
    out->leftClick = Mouse_IsButtonPressed(0);
    out->rightClick = Mouse_IsButtonPressed(1);
}

void MenuInput_SetCursor(int image) { s_cursor = image; }
int MenuInput_GetCursor() { return s_cursor; }
