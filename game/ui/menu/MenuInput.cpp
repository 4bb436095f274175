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

namespace {
MenuMouseSample s_ring[MENUINPUT_RING];
int s_index;
uint64_t s_lastPress;
int s_pressSeen;
const void *s_repeatTarget;
int s_repeatCount;
float s_repeatInterval = 32.0f, s_repeatMinimum;
} // namespace

void MenuInput_ReadMouse(uint64_t nowMs)
{
    if (Mouse_IsInitialised()) Mouse_Update();
    const MenuMouseSample &previous = s_ring[s_index];
    s_index = (s_index + 1) % MENUINPUT_RING;
    MenuMouseSample &m = s_ring[s_index];
    bool ready = Mouse_IsInitialised() != 0;
    // SDL reports client-area positions: no window offset to add.
    m.x = ready ? Mouse_GetX() : previous.x;
    m.y = ready ? Mouse_GetY() : previous.y;
    m.leftClick = ready ? Mouse_IsButtonPressed(0) : 0;
    m.rightClick = ready ? Mouse_IsButtonPressed(1) : 0;
    m.doubleClick = 0;
    if (m.leftClick) {
        uint64_t since = nowMs - s_lastPress;
        if (s_pressSeen && since > 10 && since < 175) m.doubleClick = 1;
        s_lastPress = nowMs;
        s_pressSeen = 1;
    }
    m.buttonDown = ready && (Mouse_IsButtonDown(0) || Mouse_IsButtonDown(1)) ? 1 : 0;
    m.dx = (float)(m.x - previous.x);
    m.dy = (float)(m.y - previous.y);
    if (s_repeatTarget && m.buttonDown) {
        if (++s_repeatCount > (int)s_repeatInterval) {
            float shrunk = s_repeatInterval * 0.6f;
            s_repeatInterval = shrunk > s_repeatMinimum ? shrunk : s_repeatMinimum;
            m.leftClick = 1;
            s_repeatCount = 0;
        }
    } else {
        s_repeatTarget = nullptr;
        s_repeatCount = 0;
    }
}

const MenuMouseSample *MenuInput_GetSample() { return &s_ring[s_index]; }
int MenuInput_GetRingIndex() { return s_index; }
int32_t MenuInput_GetMouseX() { return s_ring[s_index].x - 5; }
int32_t MenuInput_GetMouseY() { return s_ring[s_index].y; }
float MenuInput_GetMouseDX() { return s_ring[s_index].dx; }
float MenuInput_GetMouseDY() { return s_ring[s_index].dy; }
int MenuInput_WasLeftClicked() { return s_ring[s_index].leftClick; }
int MenuInput_WasRightClicked() { return s_ring[s_index].rightClick; }
int MenuInput_WasDoubleClicked() { return s_ring[s_index].doubleClick; }
int MenuInput_IsButtonDown() { return s_ring[s_index].buttonDown; }

void MenuInput_StartRepeat(const void *target, float minimumFrames)
{
    if (target && !s_repeatTarget) {
        s_repeatInterval = 32.0f;
        s_repeatMinimum = minimumFrames;
    }
    s_repeatTarget = target;
    s_repeatCount = 0;
}

float MenuInput_GetRepeatInterval() { return s_repeatInterval; }
