#include "Core/graphics/Cursor.h"

namespace {
int s_visible = 0;
}

int Cursor_Show(int show)
{
    int previous = s_visible;
    s_visible = show ? 1 : 0;
    return previous;
}

int Cursor_IsVisible() { return s_visible; }
